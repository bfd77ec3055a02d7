// Slider: geometry, jumps, dragging, wheel scrolling and drawing of the track-and-thumb control.
#include "widgets/Slider.h"

#include "base/ICursorManager.h"
#include "base/System.h"
#include "base/Utils.h"
#include "graphics/Font.h"
#include "graphics/Graphics.h"
#include "graphics/GuiGraphics.h"
#include "graphics/Image.h"
#include "widgets/SliderListener.h"

#include <algorithm>
#include <string>

namespace Mivo {

namespace {

// Turns pointer and wheel movement into a value from 0 to 1 and draws the matching track and
// thumb. Mouse positions pass through ShiftedPos into coordinates where the scaled track starts at
// 0, and Travel, the room the thumb has to move in, converts between those and the value. Drags
// and scrolls go through ChangeValue, which tells the listener; SetValue and a press on the track
// change the value silently, and the release then reports it. Drawing adds back the margin that
// ShiftedPos takes off.
double Clamp01(double value) { return std::min(1.0, std::max(0.0, value)); }

// Only a positive travel maps pointer movement onto values; a zero or negative one would divide the
// value into nonsense or turn the direction around.
bool HasTravel(float travel) { return travel > 0.0f; }

} // namespace

Slider::Slider(Image* trackImage, Image* thumbImage, int id, SliderListener* listener)
    : mLow(0.0), mHigh(1.0), mDrawOutline(false), mDrawValueText(false), mOutlineColor(255, 255, 255, 255),
      mValueFont(nullptr), mListener(listener), mVal(0.0), mId(id), mTrackImage(trackImage),
      mThumbImage(thumbImage), mDragging(false), mRelX(0), mRelY(0), mHorizontal(true), mTrackScale(1.0f) {}

Slider::~Slider() {}

void Slider::SetValue(double value) {
    // A NaN comes out of the clamp as 0, because its comparison with 0 is false and std::max then
    // keeps its first argument.
    mVal = Clamp01(value);
    MarkDirtyFull();
}

// The stored value is a fraction, so a new range leaves the thumb where it is and changes what
// GetRangedValue returns.
void Slider::SetRange(double low, double high) {
    mLow = low;
    mHigh = high;
}

void Slider::SetRangedValue(double rangedValue) {
    // An empty range has no position to map onto.
    if (mHigh == mLow)
        return;
    // A reversed range works too: with low 10 and high 0, the value 7.5 gives (7.5 - 10) / (0 -
    // 10) = 0.25. Results outside the range are clamped by SetValue.
    SetValue((rangedValue - mLow) / (mHigh - mLow));
}

double Slider::GetRangedValue() { return mLow + (mHigh - mLow) * mVal; }

bool Slider::HasTransparencies() { return true; }

void Slider::SetThumbScale(float scale) { mTrackScale = scale; }

float Slider::ThumbLength() {
    if (mThumbImage == nullptr)
        return 0.0f;
    return mHorizontal ? mThumbImage->GetWidth() : mThumbImage->GetHeight();
}

// The thumb's start, not its centre, covers this distance. A width of 200 at scale 0.5 with a 20
// pixel thumb leaves 100 - 20 = 80. The result is zero or negative when the thumb fills the track,
// so callers test it before dividing.
float Slider::Travel() {
    const float length = static_cast<float>(mHorizontal ? mWidth : mHeight);
    return mTrackScale * length - ThumbLength();
}

int Slider::ThumbStart() { return static_cast<int>(Travel() * mVal); }

int Slider::ShiftedPos(int x, int y) {
    // The margin comes from the width in both orientations.
    const int margin = static_cast<int>(-(1.0f - mTrackScale) * static_cast<float>(mWidth) * 0.5f);
    return (mHorizontal ? x : y) + margin;
}

bool Slider::IsOnThumb(int pos) {
    const int start = ThumbStart();
    // The far edge is excluded. Without a thumb image the length is 0 and no position matches, so
    // such a slider never starts a drag and responds to presses only by jumping.
    return pos >= start && static_cast<float>(pos) < static_cast<float>(start) + ThumbLength();
}

void Slider::SetCursor(int id) {
    if (std::shared_ptr<ICursorManager> cursors = System::GetCursorManager())
        cursors->SetCursor(id);
}

void Slider::ChangeValue(double value) {
    value = Clamp01(value);
    // An unchanged value is dropped, so dragging on past an end, where the clamp gives the same
    // value again, does not repeat the report.
    if (value == mVal)
        return;
    mVal = value;
    if (mListener != nullptr)
        mListener->SliderVal(mId, mVal, GetRangedValue());
    MarkDirtyFull();
}

void Slider::MouseDown(int x, int y, int /*clickCode*/) {
    const int pos = ShiftedPos(x, y);
    if (IsOnThumb(pos)) {
        SetCursor(CURSOR_DRAGGING);
        mDragging = true;
        // Remembers where inside the thumb it was grabbed, so that the first drag keeps it under
        // the pointer instead of snapping its start there.
        const int offset = pos - ThumbStart();
        if (mHorizontal)
            mRelX = offset;
        else
            mRelY = offset;
        return;
    }
    // A track of no length (or a negative one) has no position to jump to.
    const double length = mHorizontal ? static_cast<double>(mWidth) * mTrackScale : static_cast<double>(mHeight);
    if (!(length > 0.0))
        return;
    // The whole length maps to 0 to 1 here, not the travel: position 50 on a length of 100 gives
    // 0.5. No drag begins, and the listener hears of the new value only at MouseUpAt.
    SetValue(pos / length);
}

void Slider::MouseMove(int x, int y) {
    Widget::MouseMove(x, y);
    SetCursor(IsOnThumb(ShiftedPos(x, y)) ? CURSOR_DRAGGING : CURSOR_POINTER);
}

void Slider::MouseDrag(int x, int y) {
    if (!mDragging)
        return;
    // A thumb as long as its track, or longer, cannot move.
    const float travel = Travel();
    if (!HasTravel(travel))
        return;
    const int offset = mHorizontal ? mRelX : mRelY;
    // Taking off the grab offset gives the new thumb start. With a travel of 80, position 70 and
    // offset 10 give 60 / 80 = 0.75.
    ChangeValue(static_cast<double>(ShiftedPos(x, y) - offset) / travel);
}

void Slider::MouseUpAt(int x, int y) {
    Widget::MouseUpAt(x, y);
    mDragging = false;
    SetCursor(CURSOR_POINTER);
    if (mListener != nullptr) {
        // Reported even if nothing moved, since a jump made by MouseDown has not been announced
        // yet. The final value comes before the release notice.
        mListener->SliderVal(mId, mVal, GetRangedValue());
        mListener->SliderReleased(mId);
    }
}

void Slider::MouseLeave() {
    Widget::MouseLeave();
    // A drag that runs off the widget keeps its cursor until the button is released.
    if (!mDragging)
        SetCursor(CURSOR_POINTER);
}

void Slider::Scroll(float dx, float dy) {
    const float travel = Travel();
    if (!HasTravel(travel))
        return;
    // The amount is in the same units as the travel, so 8 on a travel of 80 adds 0.1; ChangeValue
    // clamps the sum.
    ChangeValue(mVal + (mHorizontal ? dx : dy) / travel);
}

void Slider::DrawTrack(Graphics* g) {
    const int pixelWidth = mTrackImage->GetPixelWidth();
    const int pixelHeight = mTrackImage->GetPixelHeight();
    const TRect<float> savedClip = g->GetClipRect();
    if (mHorizontal) {
        const int cw = pixelWidth / 3;
        const int ch = pixelHeight;
        // An image too narrow for three cells has nothing to repeat.
        if (cw <= 0)
            return;
        const float y = static_cast<float>((mHeight - ch) / 2);
        g->DrawImageRegion(mTrackImage, 0.0f, y, TRect<float>(0.0f, 0.0f, float(cw), float(ch)));
        g->ClipRect(float(cw), y, float(mWidth - 2 * cw), float(ch));
        // The middle cell fills the gap between the end cells. With a width of 95 and 10 pixel
        // cells, 8 copies cover 10 to 90 and the clip cuts them at 85, where the last cell starts.
        // The -1 avoids a surplus copy when the width is an exact multiple.
        const int repeats = (mWidth - cw - 1) / cw;
        for (int i = 1; i <= repeats; ++i)
            g->DrawImageRegion(mTrackImage, float(i * cw), y, TRect<float>(float(cw), 0.0f, float(cw), float(ch)));
        // The clip has to be restored before the last cell, which lies wholly outside the middle
        // area.
        g->SetClipRect(savedClip);
        g->DrawImageRegion(mTrackImage, float(mWidth - cw), y,
                           TRect<float>(float(2 * cw), 0.0f, float(cw), float(ch)));
    } else {
        const int cw = pixelWidth;
        const int ch = pixelHeight / 3;
        if (ch <= 0)
            return;
        g->DrawImageRegion(mTrackImage, 0.0f, 0.0f, TRect<float>(0.0f, 0.0f, float(cw), float(ch)));
        g->ClipRect(0.0f, float(ch), float(cw), float(mHeight - 2 * ch));
        const int repeats = (mHeight - ch - 1) / ch;
        for (int i = 1; i <= repeats; ++i)
            g->DrawImageRegion(mTrackImage, 0.0f, float(i * ch), TRect<float>(0.0f, float(ch), float(cw), float(ch)));
        g->SetClipRect(savedClip);
        g->DrawImageRegion(mTrackImage, 0.0f, float(mHeight - ch),
                           TRect<float>(0.0f, float(2 * ch), float(cw), float(ch)));
    }
}

void Slider::Draw(Graphics* g) {
    Graphics* target = mZoomTransformed ? GuiGraphics::GetInstance(g) : g;
    // The base call resets colour, blending and font on the target, so it has to come before any
    // drawing or state set here.
    Widget::Draw(target);

    if (mTrackImage != nullptr)
        DrawTrack(target);

    if (mThumbImage != nullptr) {
        // The margin is half of what the scale leaves free, so the track stays centred. At width
        // 200, scale 0.5, a travel of 80 and value 0.5, the thumb starts at 50 + 40 = 90.
        const float start = (1.0f - mTrackScale) * static_cast<float>(mWidth) * 0.5f +
                            Travel() * static_cast<float>(mVal);
        if (mHorizontal)
            target->DrawImage(mThumbImage, start, (static_cast<float>(mHeight) - mThumbImage->GetHeight()) * 0.5f);
        else
            target->DrawImage(mThumbImage, (static_cast<float>(mWidth) - mThumbImage->GetWidth()) * 0.5f, start);
    }

    if (mDrawOutline) {
        target->SetColor(mOutlineColor);
        target->DrawRect(0.0f, 0.0f, static_cast<float>(mWidth - 1), static_cast<float>(mHeight - 1));
    }

    if (mDrawValueText && mValueFont != nullptr) {
        target->SetColor(mOutlineColor);
        target->SetFont(mValueFont);
        std::string text = StrFormat("%d", static_cast<int>(GetRangedValue()));
        if (text.size() > 32)
            text.resize(32);
        // The format yields only digits and a sign, so widening character by character loses
        // nothing.
        std::wstring wide(text.begin(), text.end());
        target->DrawString(wide, static_cast<float>(mWidth / 2), mValueFont->GetDescent() + static_cast<float>(mHeight / 2),
                           0, nullptr);
    }
}

} // namespace Mivo
