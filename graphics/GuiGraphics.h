// GuiGraphics: the overlay context that records draw calls during the frame and replays them on top
// of everything else at the end of it.
#pragma once

#include "graphics/Graphics.h"

#include <list>
#include <memory>
#include <string>
#include <vector>

namespace Mivo {

struct GuiGraphicsCommand {
    enum Kind { IMAGE = 0, IMAGE_MATRIX = 1, FILL_RECT_MATRIX = 2, RECT = 3, LINE = 4, IMAGE_BATCH = 5, TEXT = 6 };

    GuiGraphicsCommand()
        : mKind(IMAGE), mImage(nullptr), mColor(0), mCount(0), mX(0.0f), mY(0.0f), mW(0.0f), mH(0.0f) {}

    GraphicsState mState; // the state current when the call was made
    int mKind;
    Image* mImage;
    DrawImageParams mParams;
    MivoMatrix3 mMatrix;
    int mColor;
    std::vector<SpriteMatrixRecord> mRecords;
    int mCount; // record count, or the justification of a text
    float mX, mY; // also x1, y1 of a line
    float mW, mH; // also x2, y2 of a line
    std::shared_ptr<MivoTransform2D> mTransform;
    std::wstring mText;
};

class GuiGraphics : public Graphics {
public:
    GuiGraphics();
    ~GuiGraphics() override;

    // The one overlay, made on first use, with the source's state copied in.
    static GuiGraphics* GetInstance(Graphics* source);
    // Drops the overlay (at exit, and between tests).
    static void ReleaseInstance();

    void Clear() { mCommands.clear(); }
    // Replays the recorded commands, each under its own state, then restores this context's state.
    void Flush();
    GuiGraphicsCommand& RecordCommand();
    size_t GetCommandCount() const { return mCommands.size(); }
    const std::list<GuiGraphicsCommand>& GetCommands() const { return mCommands; }

    void DrawString(std::wstring& text, float x, float y, int justify, const MivoTransform2D* transform) override;
    void SubmitImageMatrix(Image* image, const MivoMatrix3& matrix, const DrawImageParams* params) override;
    void SubmitImage(Image* image, float x, float y, const DrawImageParams* params) override;
    void SubmitFillRectMatrix(const MivoMatrix3& matrix, float w, float h, int argb) override;
    void SubmitRect(float x, float y, float w, float h, int argb) override;
    void SubmitLine(float x1, float y1, float x2, float y2, int argb) override;
    void SubmitImageBatchMatrix(Image* image, SpriteMatrixRecord* records, int count) override;
    void SubmitImageBatch(Image* image, SpriteRecord* records, int count) override;
    bool IsImmediate() override { return mImmediate; }

private:
    std::list<GuiGraphicsCommand> mCommands;
    bool mImmediate;
    bool mPassThrough;
};

} // namespace Mivo
