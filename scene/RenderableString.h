// TRenderableString: a localised text drawn in a bitmap font, word-wrapped and aligned inside a text
// box whose top-left corner is the clip's origin, in the clips' colour model and fadable.
#pragma once

#include "base/MivoVector.h"
#include "resources/ExportKeys.h"
#include "scene/ClipContent.h"
#include "scene/ContentColor.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Mivo {

class Font;
class TFader;

class TRenderableString : public TRenderable {
public:
    // Justification codes, as Graphics::DrawString takes them.
    static constexpr int kLeft = -1;
    static constexpr int kCentre = 0;
    static constexpr int kRight = 1;
    // Vertical alignment codes.
    static constexpr int kMiddle = 0;
    static constexpr int kTop = 1;
    static constexpr int kBottom = 2;

    // No text and no font.
    TRenderableString();
    // The text of the id (the id itself when there is none), laid out in the font (not owned).
    TRenderableString(const std::string& textId, Font* font);

    // Copies the fader through its own Clone, so the copy fades on its own.
    TRenderableString* Clone() const override;
    void Draw(Graphics* g, const MivoTransform2D& m) override;
    // The owning clip's final colour.
    void SetColor(const Color& c) override;

    void SetTextId(const std::string& id);
    // Clears the id.
    void SetText(const std::wstring& text);
    // The wrap width; also puts the x offset at half of it.
    void SetWidth(float wrapWidth);
    // The box alone: nothing moves until the next alignment.
    virtual void SetSize(float width, float height);
    virtual MivoVector2 GetSize() const;
    void SetAlign(int justification);
    void ApplyAlignment(int justification);
    void SetVAlign(int alignment);
    void SetOwnColor(const Color& c);
    void SetColorRGBA(int r, int g, int b, int a) { SetOwnColor(Color(r, g, b, a)); }
    void SetFont(Font* font) { mFont = font; }
    // At 1 or more the text is measured as one line of the font's height.
    void SetLineMode(float lineMode) { mLineMode = lineMode; }
    // Made on first request, without an image.
    std::shared_ptr<TFader> GetFader();
    // Unescapes the text, measures it and places it in the box again.
    void Relayout();

    const std::string& GetTextId() const { return mTextId; }
    const std::wstring& GetText() const { return mText; }
    Font* GetFont() const { return mFont; }
    int GetJustification() const { return mJustification; }
    int GetVAlign() const { return mVAlign; }
    float GetXOffset() const { return mXOffset; }
    float GetYOffset() const { return mYOffset; }
    float GetWrapWidth() const { return mWrapWidth; }
    float GetTextHeight() const { return mTextHeight; }
    const Color& GetFinalColor() const { return mColor.mFinal; }

private:
    // Lines x line spacing at the wrap width; 0 without a font.
    float WrappedHeight() const;

    float mBoxWidth;
    float mBoxHeight;
    std::string mTextId;
    std::wstring mText;
    Font* mFont;
    sContentColor mColor;
    int32_t mJustification;
    int32_t mVAlign;
    // Kept and saved only.
    bool mTextIdFlag;
    float mXOffset;
    float mYOffset;
    float mWrapWidth;
    float mTextHeight;
    // Kept and saved only.
    float mReserved;
    float mLineMode;
    std::shared_ptr<TFader> mFader;

    friend class boost::serialization::access;
    template <class Archive>
    void save(Archive& ar, const unsigned int version) const;
    template <class Archive>
    void load(Archive& ar, const unsigned int version);
    template <class Archive>
    void serialize(Archive& ar, const unsigned int version);
};

} // namespace Mivo

MIVO_EXPORT_KEY(Mivo::TRenderableString, "Mivo::TRenderableString")
