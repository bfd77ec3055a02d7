// Hint: the show, hide and fade clock, the layout of the text and the drawing of the box.
#include "game/core/Hint.h"

#include "app/MivoAppBase.h"
#include "graphics/Font.h"
#include "graphics/Graphics.h"
#include "graphics/Image.h"
#include "graphics/Renderer.h"
#include "resources/ResourceManager.h"
#include "scene/RectRenderable.h"

#include <algorithm>
#include <cmath>

namespace Mivo {

namespace {

// The width a text without wrapping is laid out in: wide enough never to break a line.
constexpr float kUnwrappedLayoutWidth = 99999.0f;

// Look shared by all hints, set through Hint's static setters. The font and the background are
// plain pointers that are not owned, so they must outlive the hints that draw with them.
struct HintSettings {
    Font* mFont = nullptr;
    Image* mBackground = nullptr;
    int mMarginX = 0;
    int mMarginY = 0;
    // Widens the line that wrapped text is measured and drawn in; the box does not grow with it.
    float mExtraWidth = 0.0f;
    // 0: centred.
    int mJustification = 0;
    std::string mFrameBorder;
    std::string mFrameCorner;
};

// A function-local static is built on first use, so the setters work whatever the order in which
// other statics are initialized.
HintSettings& Settings()
{
    static HintSettings settings;
    return settings;
}

// "\\" becomes one backslash, "\n" and "\N" a line break, two spaces one space.
std::wstring Unescape(const std::wstring& text)
{
    std::wstring out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const wchar_t ch = text[i];
        // Past the end this is NUL, so a single backslash or space at the end of the text is
        // copied as it is.
        const wchar_t next = i + 1 < text.size() ? text[i + 1] : L'\0';
        // Tested before the line break, so two backslashes followed by n give a backslash and an
        // n. Both characters of a pair are consumed, so three spaces become two.
        if (ch == L'\\' && next == L'\\') {
            out += L'\\';
            ++i;
        } else if (ch == L'\\' && (next == L'n' || next == L'N')) {
            out += L'\n';
            ++i;
        } else if (ch == L' ' && next == L' ') {
            out += L' ';
            ++i;
        } else {
            out += ch;
        }
    }
    return out;
}

void GameSize(float& width, float& height)
{
    int w = 0;
    int h = 0;
    GetAppSize(w, h);
    width = static_cast<float>(w);
    height = static_cast<float>(h);
}

// Whether a draw of the hint shows anything (a timed one that ran out does not), with the game area's size.
bool StillShown(const Hint& hint, float& width, float& height)
{
    if (hint.IsTimed() && hint.GetElapsed() >= hint.GetEnd())
        return false;
    GameSize(width, height);
    return true;
}

} // namespace

void Hint::SetFont(Font* font)
{
    Settings().mFont = font;
}

Font* Hint::GetFont()
{
    return Settings().mFont;
}

void Hint::SetBackgroundImage(Image* image)
{
    Settings().mBackground = image;
}

// Margins enlarge the box around the text; DrawBox does not move the text by them.
void Hint::SetMargins(int horizontal, int vertical)
{
    Settings().mMarginX = horizontal;
    Settings().mMarginY = vertical;
}

void Hint::SetExtraWidth(float width)
{
    Settings().mExtraWidth = width;
}

void Hint::SetWrapJustification(int justification)
{
    Settings().mJustification = justification;
}

void Hint::SetFrameImages(const std::string& borderId, const std::string& cornerId)
{
    Settings().mFrameBorder = borderId;
    Settings().mFrameCorner = cornerId;
}

Hint::Hint()
    : mAlpha(255), mTimed(false), mStyle(2), mElapsed(0.0), mEnd(0.0), mFadeTime(0.8f), mLineCount(0),
      mTextWidth(0.0f), mLineHeight(12.0f), mTotalWidth(1.0f), mTextHeight(1.0f), mTextOffsetY(0.0f),
      mIconWidth(0.0f), mIconHeight(0.0f), mWrapWidth(0.0f), mTextColor(255, 255, 255, 255), mIcon(nullptr)
{
}

Hint::~Hint() = default;

// The end is worked out from the fade time at this moment, so SetFadeTime has to come first. A
// fade of 0.8 and a duration of 3 end at 4.6: rising until 0.8, full until 3.8, then falling.
void Hint::Show(float duration)
{
    mTimed = true;
    mEnd = 2.0 * mFadeTime + duration;
    mElapsed = 0.0;
}

// The clock is set and not merely advanced: a hint still fading in jumps to full alpha, and one
// already fading out starts its fade-out again.
void Hint::Hide(bool keepFadeOut)
{
    mElapsed = mEnd - (keepFadeOut ? mFadeTime : 0.0);
}

// An empty or unknown id leaves the hint without an icon and with zero icon sizes, so the text
// starts at the left.
void Hint::SetIcon(const std::string& imageId)
{
    ResourceManager* resources = GetGlobalResourceManager();
    mIcon = nullptr;
    if (!imageId.empty() && resources != nullptr && resources->HasImage(imageId))
        mIcon = resources->GetImage(imageId);
    mIconWidth = mIcon != nullptr ? mIcon->GetWidth() : 0.0f;
    mIconHeight = mIcon != nullptr ? mIcon->GetHeight() : 0.0f;
    mTextOffsetY = 0.0f;
}

// Without a wrap width the line breaks are found here and turned into NULs, which DrawBox later
// splits at. With one, the text stays whole and the breaking is left to the word-wrapping calls.
// Without a font it returns before changing anything, so the former text stays.
void Hint::SetText(const std::string& text)
{
    Font* font = Settings().mFont;
    if (font == nullptr)
        return;
    mText = text;
    // Makes GetDrawnBox return false until the new text has been drawn.
    mDrawnWidth = 0.0f;
    MivoAppBase* app = GetMivoApp();
    mWideText = Unescape(app != nullptr ? app->GetString(text) : std::wstring(text.begin(), text.end()));
    mLineHeight = font->GetLineSpacing();
    mLineCount = 1;
    mTextWidth = 0.0f;

    float layoutWidth = kUnwrappedLayoutWidth;
    if (mWrapWidth != 0.0f) {
        // The full wrap width counts as the text's width, however short the words are.
        mTextWidth = mWrapWidth;
        layoutWidth = mWrapWidth + Settings().mExtraWidth;
    } else {
        float widest = 0.0f;
        float running = 0.0f;
        // Taken by reference because breaks are overwritten in place. With characters 10 wide,
        // "ab", a break and "cde" give widths 20 and 30, so the text is 30 wide with two lines.
        for (wchar_t& ch : mWideText) {
            if (ch == L'\n' || ch == L'\0') {
                widest = std::max(widest, running);
                ch = L'\0';
                ++mLineCount;
                running = 0.0f;
                continue;
            }
            running += font->CharWidth(ch);
        }
        // The last line has no break after it, so its width is compared here.
        mTextWidth = std::max(widest, running);
    }

    // Every line counts towards the height, the ones after a line break too.
    std::wstring measured = mWideText;
    std::replace(measured.begin(), measured.end(), L'\0', L'\n');
    mTextHeight = Graphics::GetWordWrappedHeight(font, measured, layoutWidth);
    mTotalWidth = mIconWidth + mTextWidth;
    // A taller icon sets the height and the text is moved to its middle: an icon of 40 beside text
    // of 24 gives an offset of 8 and a height of 40.
    if (mIconHeight > mTextHeight) {
        mTextOffsetY = (mIconHeight - mTextHeight) / 2.0f;
        mTextHeight = mIconHeight;
    }
}

// Has the effect of Hide(false): a timed hint is inactive at once, while an untimed one still
// counts as active.
void Hint::Finish()
{
    mElapsed = mEnd;
}

bool Hint::IsActive() const
{
    return !mTimed || mElapsed < mEnd;
}

// A timed hint's clock stops at the first step that reaches the end and may overshoot it; GetAlpha
// clamps what that gives.
void Hint::Update(float dt)
{
    if (IsActive())
        mElapsed += dt;
}

// With a fade of 0.8 and an end of 4.6, 0.4 seconds give 127 and 4.4 seconds give 63. The rise is
// tested first, so it wins where the two fades overlap. A fade time of zero avoids the division
// and switches straight between 255 and 0.
int Hint::GetAlpha() const
{
    double a = 0.0;
    const double f = mFadeTime;
    if (f > 0.0) {
        if (mElapsed < f)
            a = mElapsed / f * 255.0;
        else if (mElapsed >= mEnd - f)
            a = (mEnd - mElapsed) / f * 255.0;
        else
            a = 255.0;
    } else {
        a = mElapsed >= mEnd ? 0.0 : 255.0;
    }
    return std::clamp(static_cast<int>(a), 0, 255);
}

void Hint::Draw(Graphics* g, float x, float y)
{
    float width = 0.0f;
    float height = 0.0f;
    if (!StillShown(*this, width, height))
        return;
    mAlpha = GetAlpha();
    // The frame round the text stays on the screen, its margin with it.
    const float right = x + mTextWidth + 4.0f + static_cast<float>(Settings().mMarginX);
    // With a width of 800, x at 700, text 120 wide and a margin of 10, the right edge is 834 and x
    // moves to 666.
    if (right > width)
        x -= right - width;
    const float h = static_cast<float>(mLineCount) * mLineHeight;
    if (y + h + 4.0f > height)
        y = height - (h + 4.0f);
    // DrawBox starts its content 4 right of the x it gets, so that content begins at x here.
    // Taking off half the block's height centres the block on y.
    DrawBox(g, x - 4.0f, y - std::trunc(mLineHeight + mTextHeight) * 0.5f);
}

void Hint::DrawAbove(Graphics* g, float x, float bottom)
{
    float width = 0.0f;
    float height = 0.0f;
    if (!StillShown(*this, width, height))
        return;
    mAlpha = GetAlpha();
    float boxX = 0.0f;
    float boxY = 0.0f;
    float boxWidth = 0.0f;
    float boxHeight = 0.0f;
    // The box DrawBox draws at (0, 0) gives its offsets from the point it is drawn at.
    BoxFor(4.0f, 0.0f, boxX, boxY, boxWidth, boxHeight);
    // A box wider than the game area makes the upper bound 0, so it starts at the left edge and
    // the clamp's range stays valid.
    const float left = std::clamp(x - 4.0f, 0.0f, std::max(0.0f, width - boxWidth));
    const float top = std::max(0.0f, bottom - boxHeight);
    // Undoes the offsets from the probe: with a margin of 10 boxX is -10, so a left of 96 draws at
    // 106, and DrawBox takes the margin off again.
    DrawBox(g, left - boxX, top - boxY);
}

bool Hint::GetDrawnBox(float& x, float& y, float& width, float& height) const
{
    x = mDrawnX;
    y = mDrawnY;
    width = mDrawnWidth;
    height = mDrawnHeight;
    return mDrawnWidth > 0.0f;
}

// Must agree with the box DrawBox records. The x here is the content's left, 4 right of the x
// DrawBox takes, while y is the block's top in both.
void Hint::BoxFor(float x, float y, float& boxX, float& boxY, float& width, float& height) const
{
    const HintSettings& settings = Settings();
    const float px = static_cast<float>(settings.mMarginX);
    const float py = static_cast<float>(settings.mMarginY);
    boxX = x - 4.0f - px;
    boxY = y - py;
    width = mTotalWidth + 2.0f * px + 8.0f;
    height = static_cast<float>(static_cast<int>(mTextHeight + mLineHeight)) + 2.0f * py;
}

// Draws with mAlpha, which Draw and DrawAbove refresh first; a direct call uses the value left
// there, 255 after construction. The settings made on g are not put back.
void Hint::DrawBox(Graphics* g, float x, float y)
{
    const HintSettings& settings = Settings();
    if (g == nullptr || settings.mFont == nullptr || mWideText.empty())
        return;
    g->SetColor(Color(255, 255, 255, mAlpha));
    g->SetDrawMode(0);
    g->SetColorizeImages(mAlpha != 255);
    g->SetBlendEnabled(true);
    g->SetLinearFilter(true);
    g->SetSnapToPixels(false);
    g->SetWrapMode(WRAP_CLAMP);
    g->SetFont(settings.mFont);

    const int block = static_cast<int>(mTextHeight + mLineHeight);
    const float b = static_cast<float>(block);
    const float px = static_cast<float>(settings.mMarginX);
    const float py = static_cast<float>(settings.mMarginY);
    // Whatever the style draws lies within the margins around the text's block.
    mDrawnX = x - px;
    mDrawnY = y - py;
    mDrawnWidth = mTotalWidth + 2.0f * px + 8.0f;
    mDrawnHeight = b + 2.0f * py;
    switch (mStyle) {
    case 1:
        if (settings.mBackground != nullptr)
            g->DrawImageStretched(settings.mBackground, x - px, y - py, mTotalWidth + 2.0f * px, b + 2.0f * py);
        break;
    case 2:
        g->SetColor(Color(0, 0, 0, mAlpha * 96 / 255));
        // Wrapped text gets the whole block darkened. Otherwise the box is the text's height plus
        // 8, centred in the block: with lines of 20 and text of 40 it starts 6 down and is 48 high
        // in a block of 60.
        if (mWrapWidth != 0.0f)
            g->FillRect(x, y, px / 2.0f + mTotalWidth, b);
        else
            g->FillRect(x, y + std::trunc(mLineHeight + mTextHeight) * 0.5f - mTextHeight * 0.5f - 4.0f,
                        mTotalWidth + 8.0f, mTextHeight + 8.0f);
        break;
    case 3: {
        // Centred on the text, whose lines stand 4 right of x: the margins keep them off the frame's border.
        TFrameRenderable frame(mDrawnWidth, mDrawnHeight, settings.mFrameBorder, settings.mFrameCorner);
        frame.SetOwnColor(Color(0, 0, 0, 180));
        frame.SetColor(Color(255, 255, 255, mAlpha));
        frame.Draw(g, MivoTransform2D::MakeTranslation(mDrawnX + mDrawnWidth * 0.5f, mDrawnY + mDrawnHeight * 0.5f));
        break;
    }
    default:
        break;
    }

    // Style 2 leaves its translucent black as the colour, so white is set again before the icon.
    g->SetColor(Color(255, 255, 255, mAlpha));
    if (mIcon != nullptr)
        g->DrawImage(mIcon, x + 4.0f, y + static_cast<float>(block / 2) - mIconHeight * 0.5f);

    // The text colour's own alpha is scaled by the fade: 128 of each gives 64.
    g->SetColor(Color(mTextColor.mRed, mTextColor.mGreen, mTextColor.mBlue, mAlpha * mTextColor.mAlpha / 255));
    if (mWrapWidth != 0.0f) {
        g->DrawStringWordWrapped(mWideText, x + 4.0f + mWrapWidth * 0.5f + mIconWidth,
                                 y + 1.25f * mLineHeight + mTextOffsetY,
                                 mWrapWidth + settings.mExtraWidth, settings.mJustification, nullptr);
        return;
    }
    size_t start = 0;
    // A text ending in a break gives a last empty line with start equal to the size, which substr
    // accepts. After the final line start is one past the size, where substr would throw, so the
    // loop stops.
    for (int line = 0; line < mLineCount && start <= mWideText.size(); ++line) {
        size_t end = mWideText.find(L'\0', start);
        if (end == std::wstring::npos)
            end = mWideText.size();
        std::wstring text = mWideText.substr(start, end - start);
        g->DrawString(text, x + 4.0f + mIconWidth, y + static_cast<float>(line) * mLineHeight + 1.25f * mLineHeight,
                      -1, nullptr);
        start = end + 1;
    }
}

} // namespace Mivo
