// IZoomManager: fitting the view into the output, clamping, conversions and animation.
#include "base/IZoomManager.h"

#include <algorithm>

namespace Mivo {

// Maps between the game's scene and the output window through a view rectangle that zooms, pans
// and animates. SetOutputSize only records a new size; the next Recalculate refits the view,
// places the letterbox, clips the view to the game area and rebuilds the matrices. SetZoom and
// SetCenter change the zoom and centre but need a Recalculate before conversions and drawing agree
// with them. The conversions all read the rectangles left by that last pass.
void IZoomManager::Setup() {
    SetViewTransform(GetDefaultView());
    Recalculate();
}

void IZoomManager::SetGameSize(int w, int h) {
    mGameWidth = w;
    mGameHeight = h;
    mMinX = 0.0f;
    mMinY = 0.0f;
    mMaxX = static_cast<float>(w);
    mMaxY = static_cast<float>(h);
}

void IZoomManager::SetOutputSize(int w, int h, bool fullScreen) {
    mOutputWidth = w;
    mOutputHeight = h;
    mFullScreen = fullScreen;
    mOutputChanged = true;
}

ZoomRect IZoomManager::FitAspect(const ZoomRect& rect, double aspect, bool expand) {
    ZoomRect r = rect;
    const float ratio = static_cast<float>(r.w / r.h);
    // The 0.01 margin leaves near-equal shapes alone. For a 1024 x 768 rectangle and a 16:9
    // aspect, expanding widens it to 1365.33 with x at -170.67, while shrinking cuts the height to
    // 576 with y at 96.
    if (aspect > ratio + 0.01) {
        if (expand) {
            const double w = r.h * aspect;
            r.x -= (w - r.w) / 2.0;
            r.w = w;
        } else {
            const double h = r.w / aspect;
            r.y += (r.h - h) / 2.0;
            r.h = h;
        }
    } else if (aspect < ratio - 0.01) {
        // The rectangle is too wide here. For 1024 x 768 and an aspect of 1.25, expanding gives a
        // height of 819.2 and shrinking a width of 960.
        if (expand) {
            const double h = r.w / aspect;
            r.y -= (h - r.h) / 2.0;
            r.h = h;
        } else {
            const double w = r.h * aspect;
            r.x += (r.w - w) / 2.0;
            r.w = w;
        }
    }
    return r;
}

void IZoomManager::SetViewTransform(const ZoomViewDescription& description) {
    mDescription = description;
    // SetZoom and SetCenter below do nothing while frozen, so the flag has to go first.
    mFrozen = false;
    // The output height must not be zero here.
    const double aspect = static_cast<double>(mOutputWidth) / static_cast<double>(mOutputHeight);
    mFullRect = FitAspect(description.mFull, aspect, mFullScreen);
    // In full screen both rectangles are the same, so zooming leaves the view size unchanged.
    mCloseUpRect = mFullScreen ? mFullRect : FitAspect(description.mCloseUp, aspect, false);
    mView = mFullRect;
    const ZoomRect& full = description.mFull;
    // Panning is limited by the described area, not by the fitted one, which may reach beyond it.
    mMinX = static_cast<float>(full.x);
    mMinY = static_cast<float>(full.y);
    mMaxX = static_cast<float>(full.x + full.w);
    mMaxY = static_cast<float>(full.y + full.h);
    // The zoom goes first because SetCenter clamps against the view size that it sets.
    SetZoom(0.0);
    SetCenter(static_cast<float>(full.x + full.w / 2.0), static_cast<float>(full.y + full.h / 2.0));
}

void IZoomManager::ViewSizeFromZoom() {
    // Linear between the two fitted rectangles: zoom 0 shows the full one, zoom 1 the close-up.
    mView.w = mFullRect.w + mZoom * (mCloseUpRect.w - mFullRect.w);
    mView.h = mFullRect.h + mZoom * (mCloseUpRect.h - mFullRect.h);
}

void IZoomManager::SetZoom(double zoom) {
    if (mFrozen)
        return;
    mZoom = std::clamp(zoom, 0.0, 1.0);
    ViewSizeFromZoom();
    // This position uses the centre before clamping; Recalculate derives it again from the clamped
    // one.
    mView.x = mCenterX - mView.w / 2.0;
    mView.y = mCenterY - mView.h / 2.0;
    SetCenter(mCenterX, mCenterY);
}

static float ClampCentre(float v, float lo, float hi, double size) {
    // A view at least as large as the range has no room to pan and is centred on it.
    if (hi - lo <= size)
        return (lo + hi) / 2.0f;
    // The centre stays half a view away from each edge: a 512 wide view in 0..1024 keeps it within
    // 256..768.
    const float low = static_cast<float>(lo + size / 2.0);
    const float high = static_cast<float>(hi - size / 2.0);
    if (v < low)
        return low;
    if (v > high)
        return high;
    return v;
}

void IZoomManager::SetCenter(float x, float y) {
    if (mFrozen)
        return;
    mCenterX = ClampCentre(x, mMinX, mMaxX, mView.w);
    mCenterY = ClampCentre(y, mMinY, mMaxY, mView.h);
}

void IZoomManager::CenterOnGameArea() { SetCenter(mGameWidth * 0.5f, mGameHeight * 0.5f); }

void IZoomManager::Recalculate() {
    const bool changed = mOutputChanged;
    // A changed output size starts the view afresh: zoom returns to 0, the centre to the middle,
    // and a freeze is lifted.
    if (changed)
        SetViewTransform(mDescription);
    ViewSizeFromZoom();
    mView.x = mCenterX - mView.w / 2.0;
    mView.y = mCenterY - mView.h / 2.0;
    // The letterbox takes its shape from mView, so it can only be computed once the view size is
    // known.
    if (changed)
        ComputeLetterbox();
    mOutputChanged = false;
    ClampView();
    mOutputRect = mDrawRect;
    BuildTransform();
}

void IZoomManager::ComputeLetterbox() {
    const double a = mView.w / mView.h;
    const double ow = mOutputWidth;
    const double oh = mOutputHeight;
    const double r = ow / oh;
    double w = ow;
    double h = oh;
    // This margin is tighter than that of FitAspect, so small differences left there end up as
    // thin bars. A 4:3 view in 1920 x 1080 would get 1440 x 1080 at x = 240.
    if (a + 0.001 < r) {
        w = oh * a;
        h = oh;
    } else if (r < a - 0.001) {
        w = ow;
        h = ow / a;
    }
    mLetterbox = ZoomRect((ow - w) / 2.0, (oh - h) / 2.0, w, h);
}

namespace {

// One axis of ClampView: the part of the view beyond 0..limit is cut from the clipped view, and the
// matching share of the letterbox from the draw rectangle.
void ClipAxis(double pos, double size, double limit, double letterboxSize, double& clipPos, double& clipSize,
              double& drawPos, double& drawSize, bool& clipped) {
    // For a view 1365.33 wide at -170.67, a limit of 1024 and a 1920 wide letterbox, 170.67 is cut
    // here, which is 240 window pixels, leaving a draw width of 1680.
    if (pos + size > limit + 0.001) {
        clipped = true;
        const double e = pos + size - limit;
        clipSize -= e;
        drawSize -= e * (letterboxSize / size);
    }
    // pos is negative, so adding it shrinks the size and subtracting f moves the draw edge
    // inwards. The same example ends with a clipped view of 0..1024 drawn 1440 wide from 240.
    if (pos < -0.001) {
        clipped = true;
        clipPos = 0.0;
        clipSize += pos;
        const double f = pos * (letterboxSize / size);
        drawPos -= f;
        drawSize += f;
    }
}

} // namespace

void IZoomManager::ClampView() {
    // Both axes cut from these copies, and ClipAxis only ever raises the flag, so all three are
    // reset first.
    mClippedView = mView;
    mDrawRect = mLetterbox;
    mViewClipped = false;
    ClipAxis(mView.x, mView.w, mGameWidth, mLetterbox.w, mClippedView.x, mClippedView.w, mDrawRect.x, mDrawRect.w,
             mViewClipped);
    ClipAxis(mView.y, mView.h, mGameHeight, mLetterbox.h, mClippedView.y, mClippedView.h, mDrawRect.y, mDrawRect.h,
             mViewClipped);
}

void IZoomManager::BuildTransform() {
    mViewTransform.SetIdentity();
    mInverseTransform.SetIdentity();
    if (!mTransformEnabled)
        return;
    mViewTransform.Scale(static_cast<float>(mView.w / mGameWidth), static_cast<float>(mView.h / mGameHeight));
    mViewTransform.Translate(static_cast<float>(mView.x), static_cast<float>(mView.y));
    mInverseTransform = mViewTransform;
    mInverseTransform.Invert();
}

MivoVector2 IZoomManager::WindowToScene(float x, float y) const {
    // The position becomes a share of the letterbox, then of the view. With a letterbox 1920 wide
    // at 0 and a view 1365.33 wide at -170.67, window x 960 gives scene x 512.
    return MivoVector2(static_cast<float>((x - mLetterbox.x) / mLetterbox.w * mView.w + mView.x),
                       static_cast<float>((y - mLetterbox.y) / mLetterbox.h * mView.h + mView.y));
}

MivoVector2 IZoomManager::SceneToWindow(float x, float y) const {
    return MivoVector2(static_cast<float>((x - mView.x) / mView.w * mLetterbox.w + mLetterbox.x),
                       static_cast<float>((y - mView.y) / mView.h * mLetterbox.h + mLetterbox.y));
}

MivoVector2 IZoomManager::WindowPixelCentre(float sceneX, float sceneY) const {
    // Half a window pixel in scene units, for example 0.5 * 1365.33 / 1920 = 0.356; a letterbox
    // without size falls back to half a unit.
    const double halfX = mLetterbox.w > 0.0 ? 0.5 * mView.w / mLetterbox.w : 0.5;
    const double halfY = mLetterbox.h > 0.0 ? 0.5 * mView.h / mLetterbox.h : 0.5;
    return MivoVector2(static_cast<float>(sceneX + halfX), static_cast<float>(sceneY + halfY));
}

MivoVector2 IZoomManager::WindowToDisplay(float x, float y) const {
    // Display coordinates stretch the draw rectangle over the game size: with it 1440 wide at 240,
    // window x 240 gives 0 and 1680 gives 1024.
    return MivoVector2(static_cast<float>((x - mDrawRect.x) / mDrawRect.w * mGameWidth),
                       static_cast<float>((y - mDrawRect.y) / mDrawRect.h * mGameHeight));
}

MivoVector2 IZoomManager::SceneToDisplay(float x, float y) {
    // Chains SceneToWindow and WindowToDisplay, but stays in double in between to avoid an extra
    // rounding to float.
    const double wx = (x - mView.x) / mView.w * mLetterbox.w + mLetterbox.x;
    const double wy = (y - mView.y) / mView.h * mLetterbox.h + mLetterbox.y;
    return MivoVector2(static_cast<float>((wx - mDrawRect.x) / mDrawRect.w * mGameWidth),
                       static_cast<float>((wy - mDrawRect.y) / mDrawRect.h * mGameHeight));
}

MivoVector2 IZoomManager::DisplayToScene(float x, float y) const {
    const double wx = x / static_cast<double>(mGameWidth) * mDrawRect.w + mDrawRect.x;
    const double wy = y / static_cast<double>(mGameHeight) * mDrawRect.h + mDrawRect.y;
    return WindowToScene(static_cast<float>(wx), static_cast<float>(wy));
}

void IZoomManager::SetMouseWindowPos(float x, float y) {
    mMouseWindow = MivoVector2(x, y);
    mMouseClient = mMouseWindow;
    // Scene and display positions are worked out with the current rectangles; Recalculate does not
    // refresh them when the view moves.
    mMouseScene = WindowToScene(x, y);
    mMouseDisplay = WindowToDisplay(x, y);
}

void IZoomManager::SetMouseScenePos(float x, float y) {
    mMouseScene = MivoVector2(x, y);
    mMouseWindow = SceneToWindow(x, y);
    mMouseClient = mMouseWindow;
    mMouseDisplay = WindowToDisplay(mMouseWindow.x, mMouseWindow.y);
}

void IZoomManager::StartZoomTo(float x, float y, float zoom, float duration) {
    // Starting from the current state lets a new animation take over smoothly from one still
    // running.
    mAnimation.mStartX = mCenterX;
    mAnimation.mStartY = mCenterY;
    mAnimation.mStartZoom = static_cast<float>(mZoom);
    mAnimation.mTargetX = x;
    mAnimation.mTargetY = y;
    mAnimation.mTargetZoom = zoom;
    mAnimation.mDuration = duration;
    mAnimation.mElapsed = 0.0f;
    mAnimation.mActive = true;
}

void IZoomManager::StartZoomAt(float zoom, float duration) { StartZoomTo(mCenterX, mCenterY, zoom, duration); }

void IZoomManager::StartPanTo(float x, float y, float duration) {
    StartZoomTo(x, y, static_cast<float>(mZoom), duration);
}

void IZoomManager::Update(float dt) {
    if (!mAnimation.mActive)
        return;
    const bool frozen = mFrozen;
    // A frozen view ignores SetZoom and SetCenter, so the freeze is lifted for the step and then
    // restored; animations therefore run even while it is set.
    mFrozen = false;
    StepAnimation(dt);
    mFrozen = frozen;
}

void IZoomManager::StepAnimation(float dt) {
    ZoomAnimation& a = mAnimation;
    a.mElapsed += dt;
    // A duration of zero ends here on the first step, before the division below.
    if (a.mDuration <= a.mElapsed) {
        // The reset below wipes the targets through the reference, so they are copied first.
        // Setting them directly lands on the end state without overshoot.
        const ZoomAnimation done = a;
        a = ZoomAnimation();
        SetZoom(done.mTargetZoom);
        SetCenter(done.mTargetX, done.mTargetY);
        Recalculate();
        return;
    }
    const float t = a.mElapsed / a.mDuration;
    // A zoom from 0 to 1 over 2 seconds stands at 0.25 after half a second. It is set before the
    // centre, whose clamping depends on the new view size.
    SetZoom(a.mStartZoom + (a.mTargetZoom - a.mStartZoom) * t);
    SetCenter(a.mStartX + t * (a.mTargetX - a.mStartX), a.mStartY + t * (a.mTargetY - a.mStartY));
    Recalculate();
}

} // namespace Mivo
