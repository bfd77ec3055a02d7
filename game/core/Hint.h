// Hint: the fading text box a scene shows its message line, hover texts, hint box and panel text in. Its
// clock fades the box in, holds it and fades it out; laying out and drawing the box come with the hint box.
#pragma once

#include "graphics/Color.h"
#include "widgets/HintHost.h"

#include <string>

namespace Mivo {

class Graphics;

class Hint : public IHintBox {
public:
    Hint();
    ~Hint() override;

    // Starts the clock: shown for the duration, plus a fade-in and a fade-out.
    void Show(float duration) override;
    // Jumps to the start of the fade-out, or with keepFadeOut false to the end.
    void Hide(bool keepFadeOut) override;
    void SetText(const std::string& text) override;
    // Jumps to the end.
    void Finish();
    // A hint never shown counts as active: its clock runs.
    bool IsActive() const;
    void Update(float dt);
    // 0..255: rising over the fade-in, falling over the fade-out.
    int GetAlpha() const;
    void Draw(Graphics* g, float x, float y);

    const std::string& GetText() const { return mText; }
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
    float GetTextHeight() const { return mTextHeight; }
    float GetLineHeight() const { return mLineHeight; }

private:
    int mAlpha;
    bool mTimed;
    // Background: 1 stretched image, 2 dark box, 3 frame.
    int mStyle;
    double mElapsed;
    double mEnd;
    double mFadeTime;
    std::string mText;
    float mTextHeight;
    float mLineHeight;
    float mWrapWidth;
    Color mTextColor;
};

} // namespace Mivo
