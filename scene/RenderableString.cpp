// TRenderableString: text lookup, layout, alignment, drawing and saved form.
#include "scene/RenderableString.h"

#include "base/IApplication.h"
#include "base/TextUtils.h"
#include "base/Utils.h"
#include "graphics/Font.h"
#include "graphics/Graphics.h"
#include "resources/ArchiveSupport.h"
#include "resources/ExportKeys.h"
#include "resources/ResourceManager.h"
#include "scene/Fader.h"
#include "scene/SceneArchive.h"

#include <boost/serialization/base_object.hpp>
#include <boost/serialization/nvp.hpp>
#include <boost/serialization/shared_ptr.hpp>
#include <boost/serialization/split_member.hpp>
#include <boost/serialization/string.hpp>

#include <cstdint>

namespace Mivo {

namespace {

// The localised text of an id, or the id itself when the table has none; empty for an empty id.
std::wstring LookUpText(const std::string& id)
{
    std::wstring text;
    if (id.empty())
        return text;
    // Without an application there is no table to ask, and the id itself, widened, becomes the
    // text.
    if (IApplication* app = GetCurrentApplication())
        app->LookUpString(id, text);
    else
        text = StringToWString(id);
    return text;
}

// Read once, when a string is constructed; a later change of the application's width does not
// rewrap existing strings.
float DefaultWrapWidth()
{
    IApplication* app = GetCurrentApplication();
    return app != nullptr ? static_cast<float>(app->GetWidth()) : 800.0f;
}

} // namespace

// No layout is done here: the height of 32 stands until the first Relayout or load replaces it.
// With no font set, Draw draws nothing.
TRenderableString::TRenderableString()
    : mBoxWidth(0.0f), mBoxHeight(0.0f), mFont(nullptr), mJustification(kLeft), mVAlign(kTop), mTextIdFlag(false), mXOffset(0.0f),
      mYOffset(0.0f), mWrapWidth(DefaultWrapWidth()), mTextHeight(32.0f), mReserved(-1.0f), mLineMode(0.0f)
{
}

// The font and the text have to be in place before Relayout, which measures one with the other.
TRenderableString::TRenderableString(const std::string& textId, Font* font) : TRenderableString()
{
    mFont = font;
    mTextIdFlag = true;
    if (!textId.empty()) {
        mTextId = textId;
        mText = LookUpText(textId);
    }
    Relayout();
}

TRenderableString* TRenderableString::Clone() const
{
    auto* copy = new TRenderableString(*this);
    // The copy constructor shares the fader, so the copy gets its own here; otherwise fading one
    // string would fade the other.
    copy->mFader.reset(mFader ? mFader->Clone() : nullptr);
    return copy;
}

// The id is kept beside the text because it is what the archive stores.
void TRenderableString::SetTextId(const std::string& id)
{
    mTextId = id;
    mText = LookUpText(id);
    Relayout();
}

// Clearing the id keeps a later load from bringing back the former text. Text set this way is not
// saved, so after loading the string is empty.
void TRenderableString::SetText(const std::wstring& text)
{
    mTextId.clear();
    mText = text;
    Relayout();
}

void TRenderableString::SetWidth(float wrapWidth)
{
    mWrapWidth = wrapWidth;
    Relayout();
    mXOffset = mWrapWidth / 2.0f;
}

// Only stores the box. The offsets still belong to the old one until SetAlign (across) and
// SetVAlign (down), or a Relayout, work them out again.
void TRenderableString::SetSize(float width, float height)
{
    mBoxWidth = width;
    mBoxHeight = height;
}

MivoVector2 TRenderableString::GetSize() const
{
    return MivoVector2(mBoxWidth, mBoxHeight);
}

// Depends on the wrap width, not on the box, and counts all wrapped lines whatever mLineMode says.
float TRenderableString::WrappedHeight() const
{
    return Graphics::GetWordWrappedHeight(mFont, mText, mWrapWidth);
}

// To be run after any change to text, font or wrap width. The text is unescaped in place first, so
// that the height is measured on the characters that are drawn.
void TRenderableString::Relayout()
{
    UnescapeText(mText);
    if (mLineMode < 1.0f)
        mTextHeight = WrappedHeight();
    else
        mTextHeight = mFont != nullptr ? mFont->GetHeight() : 0.0f;
    // SetVAlign below replaces this value, except when mVAlign holds something its switch does not
    // handle.
    mYOffset = mTextHeight / 2.0f;
    ApplyAlignment(mJustification);
    SetVAlign(mVAlign);
}

void TRenderableString::SetAlign(int justification)
{
    mJustification = justification;
    ApplyAlignment(justification);
}

// The offset is the centre of the wrap column, measured from the box's left edge. With a box 400
// wide and a wrap width of 300 it is 150 for left, 200 for centre and 250 for right, so the column
// spans 0 to 300, 50 to 350 or 100 to 400. Other values leave the offset alone.
void TRenderableString::ApplyAlignment(int justification)
{
    switch (justification) {
    case kLeft:
        mXOffset = mWrapWidth / 2.0f;
        break;
    case kCentre:
        mXOffset = mBoxWidth / 2.0f;
        break;
    case kRight:
        mXOffset = mBoxWidth - mWrapWidth / 2.0f;
        break;
    default:
        break;
    }
}

// Sets the middle of the text block within the box: for a text 40 high in a box of 100, 20 at the
// top, 80 at the bottom and 50 in the middle. An unknown alignment changes neither the offset nor
// the stored value.
void TRenderableString::SetVAlign(int alignment)
{
    const float h = WrappedHeight();
    switch (alignment) {
    case kTop:
        mYOffset = h / 2.0f;
        break;
    case kBottom:
        mYOffset = mBoxHeight - h / 2.0f;
        break;
    case kMiddle:
        // A text taller than its box is centred on the clip's origin.
        mYOffset = h < mBoxHeight ? mBoxHeight / 2.0f : 0.0f;
        break;
    default:
        return;
    }
    mVAlign = alignment;
}

void TRenderableString::SetOwnColor(const Color& c)
{
    mColor.SetOwn(c);
}

void TRenderableString::SetColor(const Color& c)
{
    mColor.SetInherited(c);
}

// Made on first request, so callers never get null. The object is shared with the caller, whose
// changes to it show at the next Draw.
std::shared_ptr<TFader> TRenderableString::GetFader()
{
    if (!mFader)
        mFader = std::make_shared<TFader>(std::string());
    return mFader;
}

void TRenderableString::Draw(Graphics* g, const MivoTransform2D& m)
{
    if (mFont == nullptr || mText.empty())
        return;
    // The fader changes only this copy, so mFinal stays whole from frame to frame.
    Color c = mColor.mFinal;
    if (mFader)
        c.mAlpha = FadedAlpha(c.mAlpha, mFader->GetValue());
    g->SetColor(c);
    g->SetFont(mFont);

    const MivoTransform2D inBox = MivoTransform2D::MakeTranslation(mXOffset, mYOffset) * m;
    // Moves from the column's centre to the edge the lines are set against. For the right-aligned
    // column above, 250 + 150 = 400, the box's right edge; centred lines need no shift.
    float lineStart = 0.0f;
    if (mJustification == kLeft)
        lineStart = -mWrapWidth / 2.0f;
    else if (mJustification == kRight)
        lineStart = mWrapWidth / 2.0f;
    // Going up by half the text height undoes the half in mYOffset: top-aligned text 40 high
    // starts at 20 - 20 = 0.
    const MivoTransform2D t = MivoTransform2D::MakeTranslation(lineStart, -mTextHeight / 2.0f) * inBox;
    // The ascent less its padding puts the first line's baseline below the top of the block, so
    // the letters start at that top.
    g->DrawStringWordWrapped(mText, 0.0f, mFont->GetAscent() - mFont->GetAscentPadding(), mWrapWidth,
                             mJustification, &t);
}

template <class Archive>
void TRenderableString::save(Archive& ar, const unsigned int) const
{
    // The box and the text are not saved: the text comes back from its id.
    ar << boost::serialization::base_object<TRenderable>(*this);
    ar << mTextId;
    // The font is stored as a flag and, only if set, its resource id; load relies on the flag to
    // know whether an id follows.
    const uint8_t hasFont = mFont != nullptr ? 1 : 0;
    ar << hasFont;
    if (hasFont != 0)
        ar << mFont->GetResourceId();
    ar << mColor.mOwn;
    ar << mColor.mInherited;
    ar << mColor.mFinal;
    ar << mJustification;
    ar << mVAlign;
    ar << mTextIdFlag;
    ar << mXOffset;
    ar << mYOffset;
    ar << mWrapWidth;
    ar << mTextHeight;
    ar << mReserved;
    ar << mLineMode;
    ar << mFader;
}

template <class Archive>
void TRenderableString::load(Archive& ar, const unsigned int)
{
    ar >> boost::serialization::base_object<TRenderable>(*this);
    ar >> mTextId;
    uint8_t hasFont = 0;
    ar >> hasFont;
    // Cleared first, so that a string saved without a font, or loaded without a resource manager,
    // does not keep an earlier one.
    mFont = nullptr;
    if (hasFont != 0) {
        std::string fontId;
        ar >> fontId;
        if (ResourceManager* resources = GetGlobalResourceManager())
            mFont = resources->FindFont(fontId);
    }
    ar >> mColor.mOwn;
    ar >> mColor.mInherited;
    ar >> mColor.mFinal;
    ar >> mJustification;
    ar >> mVAlign;
    ar >> mTextIdFlag;
    ar >> mXOffset;
    ar >> mYOffset;
    ar >> mWrapWidth;
    ar >> mTextHeight;
    ar >> mReserved;
    ar >> mLineMode;
    ar >> mFader;
    // The saved offsets already include the old box, so no Relayout is run here: against a box of
    // 0, right-aligned text with a wrap width of 300 would move to -150. Set the size before
    // aligning again.
    mBoxWidth = 0.0f;
    mBoxHeight = 0.0f;
    mText = LookUpText(mTextId);
    UnescapeText(mText);
}

template <class Archive>
void TRenderableString::serialize(Archive& ar, const unsigned int version)
{
    boost::serialization::split_member(ar, *this, version);
}

MIVO_SCENE_ARCHIVE_INSTANTIATE(TRenderableString)

} // namespace Mivo

MIVO_EXPORT_IMPLEMENT(Mivo::TRenderableString)
