// ButtonWidget: the push button. It reports presses, releases, holding and hovering to a
// ButtonListener, draws a bevelled frame with a label or one of four state images, and can limit its
// clickable area to a rectangle, a transform and an image's opaque pixels.
#pragma once

#include "widgets/Widget.h"

#include <memory>
#include <string>

namespace Mivo {

class ButtonListener;
class Font;
class HitMask;

class ButtonWidget : public Widget {
public:
    enum {
        COLOR_LABEL = 0,
        COLOR_LABEL_HILITE = 1,
        COLOR_DARK_OUTLINE = 2,
        COLOR_LIGHT_OUTLINE = 3,
        COLOR_MEDIUM_OUTLINE = 4,
        COLOR_BKG = 5,
        NUM_COLORS = 6
    };

    ButtonWidget(int id, ButtonListener* listener);
    ~ButtonWidget() override;

    void Update() override;
    void Draw(Graphics* g) override;
    void SetDisabled(bool disabled) override;
    void MouseEnter() override;
    void MouseLeave() override;
    void MouseMove(int x, int y) override;
    void MouseDownButton(int x, int y, int button, int clicks) override;
    void MouseUpButton(int x, int y, int button, int clicks) override;
    void MouseDrag(int x, int y) override;
    bool IsPointVisible(int x, int y) override;
    bool ContainsInset(int x, int y) override;
    // A new size makes the whole button the hit rectangle, however the button was sized; a move keeps it.
    void ResizeTo(float x, float y, int width, int height) override;
    // The transform the button is drawn with; its turn and scale also become the hit transform, so a click
    // lands wherever the picture is.
    void SetTransform(const MivoTransform2D& transform) override;

    virtual void DrawButtonImage(Graphics* g, const std::string& imageId, const IRect& source, int dx, int dy);
    virtual void SetFont(Font* font);
    virtual bool IsButtonDown();
    virtual void SetBounds(int x, int y, int width, int height);

    // An image is there for a state when its id is set or its source rectangle has a width.
    bool HaveButtonImage(const std::string& imageId, const IRect& source) const;
    // Maps a point through the inverse hit transform into the unrotated button's own coordinates.
    void MapPoint(int* x, int* y, bool isLocal);
    // Where the normal picture's centre lies in the button's own coordinates: the point it is drawn turned about.
    TPoint<float> PictureCentre();

    IRect mHitRect;
    bool mUseHitMask;
    std::shared_ptr<HitMask> mHitMask;
    std::shared_ptr<MivoTransform2D> mHitTransform;
    std::string mHitMaskImageId;
    int mId;
    std::wstring mLabel;
    // 0 centred, 1 right-aligned, anything else left-aligned.
    int mLabelJustify;
    Font* mFont;
    std::string mButtonImageId;
    std::string mOverImageId;
    std::string mDownImageId;
    std::string mDisabledImageId;
    IRect mNormalRect;
    IRect mOverRect;
    IRect mDownRect;
    IRect mDisabledRect;
    // Swaps the pressed and released looks.
    bool mInverted;
    bool mBtnNoDraw;
    bool mFrameNoDraw;
    ButtonListener* mButtonListener;
    bool mLinearFilter;

protected:
    bool AppHasFocus() const;
    // Whether entering or leaving changes the look, so that the button must be redrawn.
    bool OverLookDiffers();
    void DrawLabel(Graphics* g, float x, float y);
};

} // namespace Mivo
