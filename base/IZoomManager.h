// IZoomManager: which part of the 1024 x 768 game area is shown and where it lands in the output;
// converts points between window, scene and display coordinates and animates zooming and panning.
#pragma once

#include "base/MivoTransform2D.h"
#include "base/MivoVector.h"

namespace Mivo {

struct ZoomRect {
    double x = 0.0;
    double y = 0.0;
    double w = -1.0;
    double h = -1.0;

    ZoomRect() = default;
    ZoomRect(double ax, double ay, double aw, double ah) : x(ax), y(ay), w(aw), h(ah) {}
};

// A close-up rectangle and a full rectangle, in scene coordinates.
struct ZoomViewDescription {
    ZoomRect mCloseUp;
    ZoomRect mFull;
};

struct ZoomAnimation {
    bool mActive = false;
    float mStartX = 0.0f;
    float mStartY = 0.0f;
    float mTargetX = 0.0f;
    float mTargetY = 0.0f;
    float mStartZoom = 0.0f;
    float mTargetZoom = 0.0f;
    float mDuration = 0.0f;
    float mElapsed = 0.0f;
};

class IZoomManager {
public:
    IZoomManager() = default;
    virtual ~IZoomManager() = default;

    virtual void Setup();
    virtual void Hook() {}
    virtual void GetWindowedSize(int& w, int& h) = 0;
    virtual ZoomViewDescription GetDefaultView() = 0;

    // Set-up.
    void SetGameSize(int w, int h);
    void SetOutputSize(int w, int h, bool fullScreen);
    void SetViewTransform(const ZoomViewDescription& description);
    void Recalculate();

    // View control; SetZoom and SetCenter do nothing while frozen.
    void SetZoom(double zoom);
    double GetZoom() const { return mZoom; }
    void SetCenter(float x, float y);
    void GetCenter(float& x, float& y) const {
        x = mCenterX;
        y = mCenterY;
    }
    void CenterOnGameArea();
    void Freeze() { mFrozen = true; }
    void Unfreeze() { mFrozen = false; }
    bool IsFrozen() const { return mFrozen; }

    // Animation.
    void StartZoomTo(float x, float y, float zoom, float duration);
    void StartZoomAt(float zoom, float duration);
    void StartPanTo(float x, float y, float duration);
    void Update(float dt);
    const ZoomAnimation& GetAnimation() const { return mAnimation; }

    // Conversions.
    MivoVector2 WindowToScene(float x, float y) const;
    // The window point where a scene point is shown through the current view.
    MivoVector2 SceneToWindow(float x, float y) const;
    // A window pixel's position in the scene is its corner; the scene pixel drawn under it is the one at its centre,
    // half a window pixel further on. Given the corner's scene point, answers that centre's.
    MivoVector2 WindowPixelCentre(float sceneX, float sceneY) const;
    virtual MivoVector2 SceneToDisplay(float x, float y);
    MivoVector2 SceneToDisplay(const MivoVector2& p) { return SceneToDisplay(p.x, p.y); }
    MivoVector2 DisplayToScene(float x, float y) const;
    // A clip's translation (anything with GetTranslation/SetTranslation of a float pair) taken as
    // display coordinates and rewritten as scene coordinates, and back.
    template <class Transform> void PlaceClip(Transform& t) {
        const auto p = t.GetTranslation();
        const MivoVector2 s = DisplayToScene(p.x, p.y);
        t.SetTranslation(decltype(p)(s.x, s.y));
    }
    template <class Transform> void UnplaceClip(Transform& t) {
        const auto p = t.GetTranslation();
        const MivoVector2 d = SceneToDisplay(p.x, p.y);
        t.SetTranslation(decltype(p)(d.x, d.y));
    }

    // Mouse record.
    void SetMouseWindowPos(float x, float y);
    void SetMouseScenePos(float x, float y);
    MivoVector2 GetMouseWindowPos() const { return mMouseWindow; }
    MivoVector2 GetMouseClientPos() const { return mMouseClient; }
    MivoVector2 GetMouseScenePos() const { return mMouseScene; }
    MivoVector2 GetMouseDisplayPos() const { return mMouseDisplay; }

    // Rectangles and transform for drawing.
    ZoomRect GetView() const { return mView; }
    ZoomRect GetClippedView() const { return mClippedView; }
    ZoomRect GetLetterbox() const { return mLetterbox; }
    ZoomRect GetDrawRect() const { return mDrawRect; }
    ZoomRect GetOutputRect() const { return mOutputRect; }
    bool IsViewClipped() const { return mViewClipped; }
    virtual MivoTransform2D GetViewTransform() { return mViewTransform; }
    // From positions on the game area's screen to game coordinates: the view's scale, then its origin.
    // Identity while zooming is off.
    const MivoTransform2D& GetScreenToGameTransform() const { return mViewTransform; }
    MivoTransform2D GetInverseViewTransform() const { return mInverseTransform; }

    int GetGameWidth() const { return mGameWidth; }
    int GetGameHeight() const { return mGameHeight; }
    int GetOutputWidth() const { return mOutputWidth; }
    int GetOutputHeight() const { return mOutputHeight; }
    bool IsFullScreen() const { return mFullScreen; }

    // Fits a rectangle to an aspect ratio around its centre: expand grows it, crop shrinks it.
    static ZoomRect FitAspect(const ZoomRect& r, double aspect, bool expand);

protected:
    void ComputeLetterbox();
    void ClampView();
    void BuildTransform();
    void StepAnimation(float dt);
    void ViewSizeFromZoom();
    MivoVector2 WindowToDisplay(float x, float y) const;

    int mGameWidth = -1;
    int mGameHeight = -1;
    int mOutputWidth = -1;
    int mOutputHeight = -1;
    bool mOutputChanged = true;
    float mMinX = 0.0f;
    float mMinY = 0.0f;
    float mMaxX = 0.0f;
    float mMaxY = 0.0f;
    float mCenterX = 0.0f;
    float mCenterY = 0.0f;
    double mZoom = 1.0;
    ZoomRect mFullRect;
    ZoomRect mCloseUpRect;
    ZoomRect mView;
    ZoomRect mClippedView;
    ZoomRect mLetterbox;
    bool mViewClipped = false;
    ZoomRect mDrawRect;
    ZoomRect mOutputRect;
    MivoVector2 mMouseWindow;
    MivoVector2 mMouseClient;
    MivoVector2 mMouseScene;
    MivoVector2 mMouseDisplay;
    bool mTransformEnabled = false;
    MivoTransform2D mViewTransform;
    MivoTransform2D mInverseTransform;
    bool mFrozen = false;
    ZoomViewDescription mDescription;
    bool mFullScreen = false;
    ZoomAnimation mAnimation;
};

} // namespace Mivo
