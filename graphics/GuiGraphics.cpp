// GuiGraphics: recording of draw calls with a copy of the state, and their replay at frame end.
#include "graphics/GuiGraphics.h"

namespace Mivo {

namespace {
// Draw calls made on the overlay are stored as commands, each with its own copy of the graphics
// state, and Flush later runs them in recorded order through the base class's drawing code. The
// drawing overrides choose between two paths by mPassThrough: normally they record, and while
// Flush runs they forward to Graphics, so a base routine that calls a virtual submission draws
// instead of recording again. Images and fonts are kept as bare pointers, so they must still exist
// when Flush runs. The shared instance lives in this pointer until ReleaseInstance drops it.
std::shared_ptr<GuiGraphics> gGuiGraphics;
} // namespace

GuiGraphics::GuiGraphics() : mImmediate(false), mPassThrough(false) {}

GuiGraphics::~GuiGraphics() {}

// The caller does not own the result, and the pointer dangles once ReleaseInstance has run. A null
// source leaves the overlay's state as it was; commands already recorded stay in either case.
GuiGraphics* GuiGraphics::GetInstance(Graphics* source) {
    if (!gGuiGraphics)
        gGuiGraphics = std::make_shared<GuiGraphics>();
    if (source != nullptr)
        gGuiGraphics->CopyState(*source);
    return gGuiGraphics.get();
}

void GuiGraphics::ReleaseInstance() { gGuiGraphics.reset(); }

// The commands sit in a list, so the returned reference stays valid while further commands are
// added.
GuiGraphicsCommand& GuiGraphics::RecordCommand() {
    mCommands.emplace_back();
    GuiGraphicsCommand& command = mCommands.back();
    // Only the GraphicsState part of this object is assigned; the state stack and the command list
    // are not copied.
    command.mState = *this;
    return command;
}

void GuiGraphics::DrawString(std::wstring& text, float x, float y, int justify, const MivoTransform2D* transform) {
    if (mPassThrough) {
        Graphics::DrawString(text, x, y, justify, transform);
        return;
    }
    GuiGraphicsCommand& c = RecordCommand();
    c.mKind = GuiGraphicsCommand::TEXT;
    c.mText = text;
    c.mX = x;
    c.mY = y;
    c.mCount = justify;
    // The transform is copied because the caller's may be gone by the time of the replay. With
    // none given the pointer stays null, and the replay passes null on.
    if (transform != nullptr)
        c.mTransform = std::make_shared<MivoTransform2D>(*transform);
}

void GuiGraphics::SubmitImageMatrix(Image* image, const MivoMatrix3& matrix, const DrawImageParams* params) {
    if (mPassThrough) {
        Graphics::SubmitImageMatrix(image, matrix, params);
        return;
    }
    GuiGraphicsCommand& c = RecordCommand();
    c.mKind = GuiGraphicsCommand::IMAGE_MATRIX;
    c.mImage = image;
    c.mMatrix = matrix;
    // Without params the command keeps its default-constructed ones, and the replay passes their
    // address, never null.
    if (params != nullptr)
        c.mParams = *params;
}

void GuiGraphics::SubmitImage(Image* image, float x, float y, const DrawImageParams* params) {
    if (mPassThrough) {
        Graphics::SubmitImage(image, x, y, params);
        return;
    }
    GuiGraphicsCommand& c = RecordCommand();
    c.mKind = GuiGraphicsCommand::IMAGE;
    c.mImage = image;
    c.mX = x;
    c.mY = y;
    if (params != nullptr)
        c.mParams = *params;
}

void GuiGraphics::SubmitFillRectMatrix(const MivoMatrix3& matrix, float w, float h, int argb) {
    if (mPassThrough) {
        Graphics::SubmitFillRectMatrix(matrix, w, h, argb);
        return;
    }
    GuiGraphicsCommand& c = RecordCommand();
    c.mKind = GuiGraphicsCommand::FILL_RECT_MATRIX;
    c.mMatrix = matrix;
    c.mW = w;
    c.mH = h;
    c.mColor = argb;
}

void GuiGraphics::SubmitRect(float x, float y, float w, float h, int argb) {
    if (mPassThrough) {
        Graphics::SubmitRect(x, y, w, h, argb);
        return;
    }
    GuiGraphicsCommand& c = RecordCommand();
    c.mKind = GuiGraphicsCommand::RECT;
    c.mX = x;
    c.mY = y;
    c.mW = w;
    c.mH = h;
    c.mColor = argb;
}

void GuiGraphics::SubmitLine(float x1, float y1, float x2, float y2, int argb) {
    if (mPassThrough) {
        Graphics::SubmitLine(x1, y1, x2, y2, argb);
        return;
    }
    GuiGraphicsCommand& c = RecordCommand();
    c.mKind = GuiGraphicsCommand::LINE;
    c.mX = x1;
    c.mY = y1;
    c.mW = x2;
    c.mH = y2;
    c.mColor = argb;
}

void GuiGraphics::SubmitImageBatchMatrix(Image* image, SpriteMatrixRecord* records, int count) {
    if (mPassThrough) {
        Graphics::SubmitImageBatchMatrix(image, records, count);
        return;
    }
    GuiGraphicsCommand& c = RecordCommand();
    c.mKind = GuiGraphicsCommand::IMAGE_BATCH;
    c.mImage = image;
    // The records are copied, so the caller may reuse its array at once. A null array or a count
    // of zero or less leaves the vector empty, and Flush then skips the command.
    if (records != nullptr && count > 0)
        c.mRecords.assign(records, records + count);
    c.mCount = count;
}

// Plain sprites are kept as matrix sprites centred where the plain ones would be.
void GuiGraphics::SubmitImageBatch(Image* image, SpriteRecord* records, int count) {
    if (mPassThrough) {
        Graphics::SubmitImageBatch(image, records, count);
        return;
    }
    GuiGraphicsCommand& c = RecordCommand();
    c.mKind = GuiGraphicsCommand::IMAGE_BATCH;
    c.mImage = image;
    if (records != nullptr && count > 0) {
        c.mRecords.resize(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i) {
            const SpriteRecord& in = records[i];
            SpriteMatrixRecord& out = c.mRecords[static_cast<size_t>(i)];
            // A matrix sprite is placed by its centre, a plain one by its corner: x 10 with width
            // 40 gives 30, y 20 with height 10 gives 25.
            out.mMatrix = MivoMatrix3::MakeTranslation(in.mX + in.mWidth * 0.5f, in.mY + in.mHeight * 0.5f);
            out.mWidth = in.mWidth;
            out.mHeight = in.mHeight;
            out.mSrcRect = in.mSrcRect;
            out.mColor = in.mColor;
        }
    }
    c.mCount = count;
}

void GuiGraphics::Flush() {
    // Both flags go up before any state is touched: one makes IsImmediate answer true, the other
    // turns the overrides into plain forwards.
    mImmediate = true;
    mPassThrough = true;
    PushState();
    // Taken out first so that anything recorded while replaying cannot disturb the walk.
    std::list<GuiGraphicsCommand> commands;
    commands.swap(mCommands);
    for (GuiGraphicsCommand& c : commands) {
        // This changes only the members, so the blend factors, clip, filter and wrap mode are
        // applied separately below before the command draws.
        CopyState(c.mState);
        if (Renderer* r = GetAppRenderer())
            r->SetBlendFunc(mSrcBlend, mDstBlend);
        SetClipRect(mClipRect);
        SetLinearFilter(mLinearFilter);
        SetWrapMode(mWrapMode);
        switch (c.mKind) {
        case GuiGraphicsCommand::IMAGE:
            Graphics::SubmitImage(c.mImage, c.mX, c.mY, &c.mParams);
            break;
        case GuiGraphicsCommand::IMAGE_MATRIX:
            Graphics::SubmitImageMatrix(c.mImage, c.mMatrix, &c.mParams);
            break;
        case GuiGraphicsCommand::FILL_RECT_MATRIX:
            Graphics::SubmitFillRectMatrix(c.mMatrix, c.mW, c.mH, c.mColor);
            break;
        case GuiGraphicsCommand::RECT:
            Graphics::SubmitRect(c.mX, c.mY, c.mW, c.mH, c.mColor);
            break;
        case GuiGraphicsCommand::LINE:
            Graphics::SubmitLine(c.mX, c.mY, c.mW, c.mH, c.mColor);
            break;
        case GuiGraphicsCommand::IMAGE_BATCH:
            if (!c.mRecords.empty())
                Graphics::SubmitImageBatchMatrix(c.mImage, c.mRecords.data(), static_cast<int>(c.mRecords.size()));
            break;
        case GuiGraphicsCommand::TEXT:
            if (!c.mText.empty())
                Graphics::DrawString(c.mText, c.mX, c.mY, c.mCount, c.mTransform.get());
            break;
        default:
            break;
        }
    }
    // This must come before mImmediate is cleared, so that the restored state is still re-sent to
    // the renderer.
    PopState();
    // Anything recorded during the replay is dropped here and does not carry over to the next
    // Flush.
    mCommands.clear();
    mImmediate = false;
    mPassThrough = false;
}

} // namespace Mivo
