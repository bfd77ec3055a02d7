// ButtonWidget: state looks, listener reports and the hit tests of the push button.
#include "widgets/ButtonWidget.h"

#include "graphics/Font.h"
#include "graphics/Graphics.h"
#include "graphics/GuiGraphics.h"
#include "graphics/Image.h"
#include "resources/ResourceManager.h"
#include "widgets/ButtonListener.h"
#include "widgets/HitMask.h"
#include "widgets/WidgetManager.h"

#include <cmath>

namespace Mivo {

// Turns mouse events into listener reports, decides which points belong to the button and draws it
// in its normal, over, down or disabled look. The handlers call the base Widget first, then use
// mIsOver and mIsDown to choose what to report and redraw. SetTransform keeps the turn and scale
// in mHitTransform; while it is set, ContainsInset and IsPointVisible send points back through
// MapPoint before testing. DrawButtonImage builds its transform with the same PictureTransform,
// which ties the hit area to the drawn picture. The listener may be null.
ButtonWidget::ButtonWidget(int id, ButtonListener* listener)
    : mUseHitMask(false), mId(id), mLabelJustify(0), mFont(nullptr), mInverted(false), mBtnNoDraw(false),
      mFrameNoDraw(false), mButtonListener(listener), mLinearFilter(true) {
    mHasAlpha = true;
    static const int kDefaultColors[NUM_COLORS][3] = {{0, 0, 0},       {0, 0, 0},       {0, 0, 0},
                                                      {255, 255, 255}, {132, 132, 132}, {212, 212, 212}};
    SetColorsRGB(kDefaultColors, NUM_COLORS);
}

ButtonWidget::~ButtonWidget() {
    mHitMask.reset();
    mHitTransform.reset();
}

bool ButtonWidget::AppHasFocus() const { return mWidgetManager != nullptr && mWidgetManager->mHasFocus; }

bool ButtonWidget::HaveButtonImage(const std::string& imageId, const IRect& source) const {
    // A look counts as present with either an image id or a source rectangle of nonzero width.
    return !imageId.empty() || source.mWidth != 0;
}

void ButtonWidget::SetFont(Font* font) {
    // Null is ignored, so a font once set cannot be taken away through this call.
    if (font != nullptr)
        mFont = font;
}

// A held button dragged off its area stops counting as down, and counts again when the mouse comes
// back.
bool ButtonWidget::IsButtonDown() { return mIsDown && mIsOver && !mDisabled; }

void ButtonWidget::ResizeTo(float x, float y, int width, int height) {
    // Only a change of size resets the hit rectangle, so a plain move keeps one that was set by
    // hand. The comparison must come before the base call, which takes over the new size.
    const bool resized = width != mWidth || height != mHeight;
    Widget::ResizeTo(x, y, width, height);
    if (resized)
        mHitRect = IRect(0, 0, mWidth, mHeight);
}

namespace {

// The turn and scale a button's picture is drawn with, about its centre.
MivoTransform2D PictureTransform(const MivoTransform2D& placed) {
    // The translation is dropped on purpose: both users, the hit test and the drawing, add the
    // picture's centre themselves.
    MivoTransform2D transform = MivoTransform2D::MakeRotation(placed.GetRotation());
    transform.Scale(placed.mScaleX, placed.mScaleY);
    return transform;
}

} // namespace

void ButtonWidget::SetTransform(const MivoTransform2D& transform) {
    WidgetContainer::SetTransform(transform);
    // A pure translation needs no mapping of points, and a scale of zero has no inverse for
    // MapPoint to use. In both cases the tests fall back to the unturned box.
    if (transform.IsPureTranslation() || transform.mScaleX == 0.0f || transform.mScaleY == 0.0f)
        mHitTransform.reset();
    else
        mHitTransform = std::make_shared<MivoTransform2D>(PictureTransform(transform));
}

void ButtonWidget::SetBounds(int x, int y, int width, int height) {
    ResizeTo(static_cast<float>(x), static_cast<float>(y), width, height);
    // Unlike ResizeTo, this resets the hit rectangle even when the size stays the same.
    mHitRect = IRect(0, 0, mWidth, mHeight);
}

void ButtonWidget::Update() {
    Widget::Update();
    // Reported on each Update while the button is held with the mouse over it, so a listener can
    // repeat an action; it pauses while the mouse is dragged off.
    if (mIsDown && mIsOver && mButtonListener != nullptr)
        mButtonListener->ButtonDownTick(mId);
}

void ButtonWidget::SetDisabled(bool disabled) {
    Widget::SetDisabled(disabled);
    if (HaveButtonImage(mDisabledImageId, mDisabledRect))
        MarkDirty();
}

bool ButtonWidget::OverLookDiffers() {
    // Entering or leaving needs a redraw only when it can change the picture: a held button
    // switches between its down and up looks, and otherwise an over image or a different label
    // colour is needed.
    return mIsDown || HaveButtonImage(mOverImageId, mOverRect) || GetColor(COLOR_LABEL_HILITE) != GetColor(COLOR_LABEL);
}

void ButtonWidget::MouseEnter() {
    Widget::MouseEnter();
    if (OverLookDiffers())
        MarkDirty();
    if (mButtonListener != nullptr)
        mButtonListener->ButtonMouseEnter(mId);
}

void ButtonWidget::MouseLeave() {
    Widget::MouseLeave();
    if (OverLookDiffers())
        MarkDirty();
    if (mButtonListener != nullptr)
        mButtonListener->ButtonMouseLeave(mId);
}

void ButtonWidget::MouseMove(int x, int y) {
    Widget::MouseMove(x, y);
    if (mButtonListener != nullptr)
        mButtonListener->ButtonMouseMove(mId, x, y);
}

void ButtonWidget::MouseDownButton(int x, int y, int button, int clicks) {
    Widget::MouseDownButton(x, y, button, clicks);
    MarkDirty();
    if (mButtonListener != nullptr)
        mButtonListener->ButtonPressButton(mId, button, clicks);
}

void ButtonWidget::MouseUpButton(int x, int y, int button, int clicks) {
    Widget::MouseUpButton(x, y, button, clicks);
    // A release after the mouse left the button is a cancelled click, and so is the one a loss of focus makes. Any
    // other counts, focus or not: the click that brings the window to the front comes before the focus does.
    if (mIsOver && !(mWidgetManager != nullptr && mWidgetManager->IsFocusLossRelease())) {
        MarkDirty();
        if (mButtonListener != nullptr)
            mButtonListener->ButtonDepress(mId);
    }
}

void ButtonWidget::MouseDrag(int x, int y) {
    Widget::MouseDrag(x, y);
    // Drags need focus, unlike the release above, and a button without a widget manager counts as
    // having none.
    if (mIsOver && AppHasFocus()) {
        MarkDirty();
        if (mButtonListener != nullptr)
            mButtonListener->ButtonMouseDrag(mId, x, y);
    }
}

TPoint<float> ButtonWidget::PictureCentre() {
    // The picture turns and scales about its own centre (see DrawButtonImage), which is the box's centre only
    // when the picture fills the box.
    if (mNormalRect.mWidth != 0)
        return TPoint<float>(mNormalRect.mWidth * 0.5f, mNormalRect.mHeight * 0.5f);
    if (!mButtonImageId.empty())
        if (ResourceManager* resources = GetGlobalResourceManager()) {
            std::shared_ptr<Image> image;
            resources->GetSharedImage(image, mButtonImageId);
            if (image && image->GetWidth() > 0 && image->GetHeight() > 0)
                return TPoint<float>(image->GetWidth() * 0.5f, image->GetHeight() * 0.5f);
        }
    // Reached when there is neither a source rectangle nor a loaded picture with a size; the box
    // then stands in for the picture.
    return TPoint<float>(mWidth / 2, mHeight / 2);
}

// Takes a point on the turned or scaled picture back to where it lies on the plain one, in
// coordinates from the button's corner. Set isLocal when the point already counts from that
// corner, and clear it when it is in the same space as mX and mY. For a button at (100, 50) with
// an 80 by 40 picture at scale 2, the local point (0, 0) becomes (100.5, 50.5), lies (-19.75,
// -9.75) from the centre once unscaled, and ends as (20, 10).
void ButtonWidget::MapPoint(int* x, int* y, bool isLocal) {
    if (!mHitTransform)
        return;
    const TPoint<float> centre = PictureCentre();
    const float halfW = centre.mX;
    const float halfH = centre.mY;
    // The pixel's centre, as the renderer decides which pixels a turned picture covers: its corner would shift a
    // half-turned picture's hit area by a pixel against what is drawn.
    MivoVector2 p(static_cast<float>(*x) + 0.5f, static_cast<float>(*y) + 0.5f);
    // A local point counts from the whole pixel the hit test takes the button's corner at.
    if (isLocal) {
        p.x += static_cast<float>(static_cast<int>(mX));
        p.y += static_cast<float>(static_cast<int>(mY));
    }
    MivoTransform2D toCentre = *mHitTransform * MivoTransform2D::MakeTranslation(mX + halfW, mY + halfH);
    toCentre.Invert();
    // The results are rounded down with floor because a cast would turn -0.25 into 0 and count a
    // point just outside the left or top edge as inside.
    const MivoVector2 mapped = toCentre.TransformPoint(p);
    *x = static_cast<int>(std::floor(mapped.x + halfW));
    *y = static_cast<int>(std::floor(mapped.y + halfH));
}

bool ButtonWidget::ContainsInset(int x, int y) {
    if (!mHitTransform)
        return Widget::ContainsInset(x, y);
    // MapPoint moves the point from the parent's space into the button's, so the bounds below
    // start at 0. The right and bottom edges are excluded: without insets, a width of 80 accepts x
    // from 0 to 79.
    MapPoint(&x, &y, false);
    return x >= mMouseInsetLeft && x < mWidth - mMouseInsetRight && y >= mMouseInsetTop &&
           y < mHeight - mMouseInsetBottom;
}

bool ButtonWidget::IsPointVisible(int x, int y) {
    if (mHitTransform)
        MapPoint(&x, &y, true);
    // Both edges of the hit rectangle count.
    if (x < mHitRect.mX || x > mHitRect.mX + mHitRect.mWidth || y < mHitRect.mY ||
        y > mHitRect.mY + mHitRect.mHeight)
        return false;
    // The mask narrows the rectangle and never widens it, and it needs both an image id and the
    // switch. With both set but no mask object, no point is hit.
    if (mHitMaskImageId.empty() || !mUseHitMask)
        return true;
    return mHitMask != nullptr && mHitMask->Test(x, y, mHitMask->mThreshold);
}

void ButtonWidget::DrawLabel(Graphics* g, float x, float y) {
    std::wstring label = mLabel;
    g->DrawString(label, x, y, -1, nullptr);
}

void ButtonWidget::Draw(Graphics* g) {
    if (mBtnNoDraw)
        return;
    Widget::Draw(g);
    // An inverted button swaps its looks: it is drawn pressed at rest and raised while held.
    const bool pressed = IsButtonDown() != mInverted;

    float labelX = 0.0f;
    float labelY = 0.0f;
    if (mFont != nullptr) {
        const float textWidth = mFont->StringWidth(mLabel);
        // 0 centres the label, 1 puts it at the right, and other values leave it at the left edge.
        // A 40 wide text in a 100 wide button starts at 30, 60 or 0.
        if (mLabelJustify == 0)
            labelX = (static_cast<float>(mWidth) - textWidth) * 0.5f;
        else if (mLabelJustify == 1)
            labelX = static_cast<float>(mWidth) - textWidth;
        const float ascent = mFont->GetAscent();
        // Centres the text by its ascent, with a small lift. An ascent of 12 in a height of 30
        // gives (12 + 30 - 2 - 1) / 2 = 19.5.
        labelY = (ascent + static_cast<float>(mHeight) - ascent / 6.0f - 1.0f) * 0.5f;
        g->SetFont(mFont);
    }

    const float w = static_cast<float>(mWidth);
    const float h = static_cast<float>(mHeight);
    const int labelColor = mIsOver ? COLOR_LABEL_HILITE : COLOR_LABEL;

    // Only the normal, over and down ids are asked here. With all three empty the button is drawn
    // from its colours, even if it has a disabled image or source rectangles.
    if (mButtonImageId.empty() && mOverImageId.empty() && mDownImageId.empty()) {
        if (!mFrameNoDraw) {
            g->SetColor(GetColor(COLOR_BKG));
            g->FillRect(0.0f, 0.0f, w, h);
        }
        if (pressed) {
            if (!mFrameNoDraw) {
                // Dark lines at the top and left with light ones at the bottom and right make the
                // button look sunken; the raised look below swaps the two. The medium line lies
                // one pixel inside the dark edge in both.
                g->SetColor(GetColor(COLOR_DARK_OUTLINE));
                g->FillRect(0.0f, 0.0f, w - 1.0f, 1.0f);
                g->FillRect(0.0f, 0.0f, 1.0f, h - 1.0f);
                g->SetColor(GetColor(COLOR_LIGHT_OUTLINE));
                g->FillRect(0.0f, h - 1.0f, w, 1.0f);
                g->FillRect(w - 1.0f, 0.0f, 1.0f, h);
                g->SetColor(GetColor(COLOR_MEDIUM_OUTLINE));
                g->FillRect(1.0f, 1.0f, w - 3.0f, 1.0f);
                g->FillRect(1.0f, 1.0f, 1.0f, h - 3.0f);
            }
            g->SetColor(GetColor(labelColor));
            DrawLabel(g, labelX + 1.0f, labelY + 1.0f);
        } else {
            if (!mFrameNoDraw) {
                g->SetColor(GetColor(COLOR_LIGHT_OUTLINE));
                g->FillRect(0.0f, 0.0f, w - 1.0f, 1.0f);
                g->FillRect(0.0f, 0.0f, 1.0f, h - 1.0f);
                g->SetColor(GetColor(COLOR_DARK_OUTLINE));
                g->FillRect(0.0f, h - 1.0f, w, 1.0f);
                g->FillRect(w - 1.0f, 0.0f, 1.0f, h);
                g->SetColor(GetColor(COLOR_MEDIUM_OUTLINE));
                g->FillRect(1.0f, h - 2.0f, w - 2.0f, 1.0f);
                g->FillRect(w - 2.0f, 1.0f, 1.0f, h - 2.0f);
            }
            g->SetColor(GetColor(labelColor));
            DrawLabel(g, labelX, labelY);
        }
        return;
    }

    if (!pressed) {
        // The first look that exists wins: disabled, then over, then normal. Testing mIsDown as
        // well keeps the over picture on a held button whose mouse has been dragged off.
        if (mDisabled && HaveButtonImage(mDisabledImageId, mDisabledRect))
            DrawButtonImage(g, mDisabledImageId, mDisabledRect, 0, 0);
        else if ((mIsOver || mIsDown) && HaveButtonImage(mOverImageId, mOverRect))
            DrawButtonImage(g, mOverImageId, mOverRect, 0, 0);
        else if (HaveButtonImage(mButtonImageId, mNormalRect))
            DrawButtonImage(g, mButtonImageId, mNormalRect, 0, 0);
        // The label's colour is set after the picture because DrawButtonImage leaves its own white
        // behind when it draws on the same context.
        g->SetColor(GetColor(labelColor));
        DrawLabel(g, labelX, labelY);
    } else {
        if (HaveButtonImage(mDownImageId, mDownRect))
            DrawButtonImage(g, mDownImageId, mDownRect, 0, 0);
        else if (HaveButtonImage(mOverImageId, mOverRect))
            DrawButtonImage(g, mOverImageId, mOverRect, 1, 1);
        else
            DrawButtonImage(g, mButtonImageId, mNormalRect, 1, 1);
        g->SetColor(GetColor(COLOR_LABEL_HILITE));
        DrawLabel(g, labelX + 1.0f, labelY + 1.0f);
    }
}

void ButtonWidget::DrawButtonImage(Graphics* g, const std::string& imageId, const IRect& source, int dx, int dy) {
    ResourceManager* resources = GetGlobalResourceManager();
    if (resources == nullptr)
        return;
    std::shared_ptr<Image> image;
    resources->GetSharedImage(image, imageId);
    if (!image)
        return;

    // The context already stands at the button's top-left corner, however deeply it is nested.
    MivoTransform2D transform = PictureTransform(mTransform);
    // The transform is anchored at the picture's centre, so a turn or scale keeps that centre in
    // place. An 80 by 40 picture shifted by (1, 1) has its centre at (41, 21).
    transform.Translate(static_cast<float>(dx) + image->GetWidth() * 0.5f,
                        static_cast<float>(dy) + image->GetHeight() * 0.5f);

    // Only the picture goes through the GUI context when zoomed; Draw keeps using g for the label.
    Graphics* target = mZoomTransformed ? GuiGraphics::GetInstance(g) : g;
    target->SetColor(Color(255, 255, 255, 255));
    target->SetDrawMode(0);
    target->SetColorizeImages(true);
    target->SetBlendEnabled(true);
    target->SetLinearFilter(mLinearFilter);
    // Snapping is kept for pictures that are neither turned nor scaled.
    target->SetSnapToPixels(transform.IsPureTranslation());
    target->SetWrapMode(1);
    // A width of zero stands for the whole image, the same convention as in HaveButtonImage and
    // PictureCentre.
    if (source.mWidth != 0) {
        const TRect<float> src(static_cast<float>(source.mX), static_cast<float>(source.mY),
                               static_cast<float>(source.mWidth), static_cast<float>(source.mHeight));
        target->DrawImageRegionTransformed(image.get(), transform, src, 0.0f, 0.0f);
    } else {
        target->DrawImageTransformed(image.get(), transform, 0.0f, 0.0f);
    }
}

} // namespace Mivo
