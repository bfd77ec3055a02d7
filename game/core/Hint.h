// Hint: the fading text box a scene shows its message line, hover texts, hint box and panel text in. Its
// clock fades the box in, holds it and fades it out; its text is laid out in lines or wrapped, beside an
// optional icon, over one of three backgrounds (a stretched image, a dark box, a frame).
#pragma once

#include "base/Color.h"
#include "widgets/HintHost.h"

#include <string>

namespace Mivo {

class Font;
class Graphics;
class Image;

class Hint : public IHintBox {
public:
    Hint();
    ~Hint() override;

    // Starts the clock: shown for the duration, plus a fade-in and a fade-out.
    void Show(float duration) override;
    // Jumps to the start of the fade-out, or with keepFadeOut false to the end.
    void Hide(bool keepFadeOut) override;
    // The localized text of the id (or the text itself), unescaped and laid out. Nothing without the font.
    void SetText(const std::string& text) override;
    // Jumps to the end.
    void Finish();
    // A hint never shown counts as active: its clock runs.
    bool IsActive() const;
    // Active and not yet fading out.
    bool IsShowing() const { return IsActive() && mElapsed < mEnd - mFadeTime; }
    // Shown and fading in, still under half its opacity: nothing a player can read yet.
    bool IsComingUp() const { return mTimed && IsShowing() && mElapsed < mFadeTime * 0.5; }
    void Update(float dt);
    // 0..255: rising over the fade-in, falling over the fade-out.
    int GetAlpha() const;
    // The box with its left near x, pulled inside the game area's right and bottom edges.
    void Draw(Graphics* g, float x, float y);
    // The box with its left near x and its bottom at the bottom, pulled inside the game area's edges.
    void DrawAbove(Graphics* g, float x, float bottom);
    void DrawBox(Graphics* g, float x, float y);
    // The image beside the text; set it before the text, whose layout uses its size.
    void SetIcon(const std::string& imageId);

    const std::string& GetText() const { return mText; }
    const std::wstring& GetWideText() const { return mWideText; }
    void SetStyle(int style) { mStyle = style; }
    int GetStyle() const { return mStyle; }
    void SetFadeTime(float seconds) { mFadeTime = seconds; }
    double GetFadeTime() const { return mFadeTime; }
    void SetWrapWidth(float width) { mWrapWidth = width; }
    float GetWrapWidth() const { return mWrapWidth; }
    void SetTextColor(const Color& color) { mTextColor = color; }
    const Color& GetTextColor() const { return mTextColor; }
    // A timed hint that was never shown is not active; the scene makes its hint boxes so.
    void SetTimed(bool timed) { mTimed = timed; }
    bool IsTimed() const { return mTimed; }
    double GetElapsed() const { return mElapsed; }
    double GetEnd() const { return mEnd; }
    int GetLineCount() const { return mLineCount; }
    float GetTextWidth() const { return mTextWidth; }
    float GetTotalWidth() const { return mTotalWidth; }
    float GetTextHeight() const { return mTextHeight; }
    float GetLineHeight() const { return mLineHeight; }
    float GetIconWidth() const { return mIconWidth; }
    // The alpha of the last draw.
    int GetDrawnAlpha() const { return mAlpha; }
    // The box (background or text) as last drawn, in the coordinates it was drawn in; false before a draw of the
    // current text.
    bool GetDrawnBox(float& x, float& y, float& width, float& height) const;
    // The box Draw would draw for its left and top near x and y (before it is pulled inside the game area).
    void BoxFor(float x, float y, float& boxX, float& boxY, float& width, float& height) const;

    // Class-wide settings, made once by the application at start-up.
    static void SetFont(Font* font);
    static Font* GetFont();
    static void SetBackgroundImage(Image* image);
    static void SetMargins(int horizontal, int vertical);
    static void SetExtraWidth(float width);
    static void SetWrapJustification(int justification);
    static void SetFrameImages(const std::string& borderId, const std::string& cornerId);

private:
    int mAlpha;
    bool mTimed;
    // Background: 1 stretched image, 2 dark box, 3 frame.
    int mStyle;
    double mElapsed;
    double mEnd;
    double mFadeTime;
    std::string mText;
    // Lines separated by NUL characters when the text is not wrapped.
    std::wstring mWideText;
    int mLineCount;
    float mTextWidth;
    float mLineHeight;
    float mTotalWidth;
    float mTextHeight;
    float mTextOffsetY;
    float mIconWidth;
    float mIconHeight;
    float mWrapWidth;
    Color mTextColor;
    Image* mIcon;
    float mDrawnX = 0.0f;
    float mDrawnY = 0.0f;
    float mDrawnWidth = 0.0f;
    float mDrawnHeight = 0.0f;
};

} // namespace Mivo
