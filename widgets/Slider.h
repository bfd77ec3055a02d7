// Slider: a track with a draggable thumb that reports a value between a low and a high end; it
// draws from a three-cell track image and a thumb image when it has them.
#pragma once

#include "base/Color.h"
#include "widgets/Widget.h"

namespace Mivo {

class Font;
class Image;
class SliderListener;

class Slider : public Widget {
public:
    Slider(Image* trackImage, Image* thumbImage, int id, SliderListener* listener);
    ~Slider() override;

    virtual void SetValue(double value);
    virtual void SetRange(double low, double high);
    virtual void SetRangedValue(double rangedValue);
    virtual double GetRangedValue();
    virtual bool HasTransparencies();
    virtual void SetThumbScale(float scale);

    void Draw(Graphics* g) override;
    void MouseLeave() override;
    void MouseMove(int x, int y) override;
    void MouseDown(int x, int y, int clickCode) override;
    void MouseUpAt(int x, int y) override;
    void MouseDrag(int x, int y) override;
    void Scroll(float dx, float dy) override;
    bool IsSlider() override { return true; }

    double GetValue() const { return mVal; }

    double mLow;
    double mHigh;
    bool mDrawOutline;
    bool mDrawValueText;
    Color mOutlineColor;
    Font* mValueFont;
    SliderListener* mListener;
    double mVal;
    int mId;
    Image* mTrackImage;
    Image* mThumbImage;
    bool mDragging;
    int mRelX;
    int mRelY;
    bool mHorizontal;
    float mTrackScale;

private:
    // Where the thumb starts and how long it is along the main axis, in the shifted coordinates.
    int ThumbStart();
    float ThumbLength();
    float Travel();
    // A mouse coordinate along the main axis, shifted by the margin of a scaled track.
    int ShiftedPos(int x, int y);
    bool IsOnThumb(int pos);
    void SetCursor(int id);
    void ChangeValue(double value);
    void DrawTrack(Graphics* g);
};

} // namespace Mivo
