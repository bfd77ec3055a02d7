// Zoom manager: fitting, letterbox, clamping, conversions, key listener and animations.
#include "app/WinZoomManager.h"

#include <gtest/gtest.h>

namespace Mivo {
namespace {

// Every zoom test starts from the same 1024 x 768 game area, centred on (512, 384) at zoom 0, so
// the cases differ just in output size and screen mode.
WinZoomManager MakeZoom(int outW, int outH, bool fullScreen) {
    WinZoomManager z;
    z.SetGameSize(1024, 768);
    z.SetCenter(512, 384);
    z.SetZoom(0.0);
    z.SetOutputSize(outW, outH, fullScreen);
    z.Setup();
    return z;
}

// A 1024 x 768 window whose view can zoom into the given close-up of the game area.
WinZoomManager MakeCloseUpZoom(const ZoomRect& closeUp) {
    WinZoomManager z = MakeZoom(1024, 768, false);
    ZoomViewDescription d;
    d.mFull = ZoomRect(0, 0, 1024, 768);
    d.mCloseUp = closeUp;
    z.SetViewTransform(d);
    // The rectangles are read after Recalculate, so the new view description has to be followed by
    // it before a test looks at the result.
    z.Recalculate();
    return z;
}

// The default tolerance covers expected values rounded to three decimals, such as -170.667 for
// -170.6666...
void ExpectRect(const ZoomRect& r, double x, double y, double w, double h, double tol = 0.01) {
    EXPECT_NEAR(r.x, x, tol);
    EXPECT_NEAR(r.y, y, tol);
    EXPECT_NEAR(r.w, w, tol);
    EXPECT_NEAR(r.h, h, tol);
}

TEST(ZoomManager, WindowedGameSizeIsIdentity) {
    WinZoomManager z = MakeZoom(1024, 768, false);
    ExpectRect(z.GetDrawRect(), 0, 0, 1024, 768);
    ExpectRect(z.GetClippedView(), 0, 0, 1024, 768);
    EXPECT_FALSE(z.IsViewClipped());
    const float pts[][2] = {{0, 0}, {100.5f, 200.25f}, {1023, 767}, {512, 384}};
    for (const auto& p : pts) {
        MivoVector2 s = z.WindowToScene(p[0], p[1]);
        EXPECT_FLOAT_EQ(s.x, p[0]);
        EXPECT_FLOAT_EQ(s.y, p[1]);
        MivoVector2 d = z.SceneToDisplay(p[0], p[1]);
        EXPECT_FLOAT_EQ(d.x, p[0]);
        EXPECT_FLOAT_EQ(d.y, p[1]);
        MivoVector2 b = z.DisplayToScene(p[0], p[1]);
        EXPECT_FLOAT_EQ(b.x, p[0]);
        EXPECT_FLOAT_EQ(b.y, p[1]);
    }
    const MivoVector2 t = z.GetViewTransform().TransformPoint(MivoVector2(300, 200));
    EXPECT_FLOAT_EQ(t.x, 300);
    EXPECT_FLOAT_EQ(t.y, 200);
}

TEST(ZoomManager, FullScreenWideLetterboxesWithBars) {
    // The screen's aspect is 16:9, so a height of 768 needs a width of 768 * 16 / 9 = 1365.333.
    // The extra 341.333 is split evenly, which puts the left edge at -170.667.
    WinZoomManager z = MakeZoom(1920, 1080, true);
    // The full rectangle grows to the screen's aspect around the game area, then is cut back to it.
    ExpectRect(z.GetView(), -170.667, 0, 1365.333, 768);
    ExpectRect(z.GetLetterbox(), 0, 0, 1920, 1080);
    EXPECT_TRUE(z.IsViewClipped());
    ExpectRect(z.GetClippedView(), 0, 0, 1024, 768);
    // The scale is 1080 / 768 = 1.40625, so the picture is 1024 * 1.40625 = 1440 wide and each
    // side bar takes (1920 - 1440) / 2 = 240.
    ExpectRect(z.GetDrawRect(), 240, 0, 1440, 1080);
    ExpectRect(z.GetOutputRect(), 240, 0, 1440, 1080);

    // The mouse in a bar lands outside the game area; the picture's centre is the scene's centre.
    EXPECT_LT(z.WindowToScene(100, 540).x, 0.0f);
    EXPECT_GT(z.WindowToScene(1800, 540).x, 1024.0f);
    const MivoVector2 c = z.WindowToScene(960, 540);
    EXPECT_NEAR(c.x, 512, 0.01);
    EXPECT_NEAR(c.y, 384, 0.01);

    // The left bar of 240 plus half the picture's 1440 is its middle, hence scene x 512.
    z.SetMouseWindowPos(240 + 720, 540);
    EXPECT_NEAR(z.GetMouseScenePos().x, 512, 0.01);
    EXPECT_NEAR(z.GetMouseDisplayPos().x, 512, 0.01);
    EXPECT_NEAR(z.GetMouseDisplayPos().y, 384, 0.01);
    z.SetMouseScenePos(0, 0);
    EXPECT_NEAR(z.GetMouseClientPos().x, 240, 0.01);
    EXPECT_NEAR(z.GetMouseClientPos().y, 0, 0.01);

    // Zoom has no effect in full screen: the close-up equals the full rectangle.
    z.SetZoom(1.0);
    z.Recalculate();
    ExpectRect(z.GetView(), -170.667, 0, 1365.333, 768);
}

TEST(ZoomManager, FullScreenTallBarsTopAndBottom) {
    WinZoomManager z = MakeZoom(1280, 1024, true);
    // The width sets the scale here: 1280 / 1024 = 1.25 gives a height of 960, and the remaining
    // 64 rows make two bars of 32. Window y 10 is therefore above the picture.
    ExpectRect(z.GetDrawRect(), 0, 32, 1280, 960);
    const MivoVector2 s = z.WindowToScene(640, 10);
    EXPECT_LT(s.y, 0.0f);
}

TEST(ZoomManager, ZoomAndCentreClamp) {
    WinZoomManager z = MakeZoom(1024, 768, false);
    z.SetZoom(1.5);
    EXPECT_EQ(z.GetZoom(), 1.0);
    z.SetZoom(-0.2);
    EXPECT_EQ(z.GetZoom(), 0.0);

    // A view as wide as the bounds is centred on them.
    z.SetCenter(5000, -5000);
    float cx = 0;
    float cy = 0;
    z.GetCenter(cx, cy);
    EXPECT_FLOAT_EQ(cx, 512);
    EXPECT_FLOAT_EQ(cy, 384);

    // A narrower close-up is held against the bounds' edge.
    ZoomViewDescription d;
    d.mFull = ZoomRect(0, 0, 1024, 768);
    d.mCloseUp = ZoomRect(0, 0, 512, 384);
    z.SetViewTransform(d);
    // The zoom is raised before the centre is set, because the clamp depends on the size of the
    // current view; at zoom 0 the centre would be pinned to (512, 384) again.
    z.SetZoom(1.0);
    z.SetCenter(5000, -5000);
    z.GetCenter(cx, cy);
    // Half of the 512 x 384 view has to fit between the centre and each edge, so x stops at 1024 -
    // 256 = 768 and y at 384 / 2 = 192.
    EXPECT_FLOAT_EQ(cx, 1024 - 256);
    EXPECT_FLOAT_EQ(cy, 192);
    z.Recalculate();
    ExpectRect(z.GetView(), 512, 0, 512, 384);
    // Windowed zoom: window points map into the close-up.
    const MivoVector2 s = z.WindowToScene(1024, 768);
    EXPECT_NEAR(s.x, 1024, 0.01);
    EXPECT_NEAR(s.y, 384, 0.01);
}

TEST(ZoomManager, FrozenIgnoresSettersButAnimationsRun) {
    WinZoomManager z = MakeCloseUpZoom(ZoomRect(256, 192, 512, 384));
    z.Freeze();
    z.SetZoom(1.0);
    z.SetCenter(0, 0);
    EXPECT_EQ(z.GetZoom(), 0.0);

    // Half of the duration of 2 gives zoom 0.5. The next step brings the total to 2.5, past the
    // end, and must stop exactly at the target instead of overshooting.
    z.StartZoomAt(1.0f, 2.0f);
    z.Update(1.0f);
    EXPECT_NEAR(z.GetZoom(), 0.5, 1e-6);
    EXPECT_TRUE(z.IsFrozen());
    z.Update(1.5f);
    EXPECT_NEAR(z.GetZoom(), 1.0, 1e-6);
    EXPECT_FALSE(z.GetAnimation().mActive);
    // The view still surrounds (512, 384), which shows that the frozen SetCenter(0, 0) left no
    // trace. Update has refreshed the rectangle without a call to Recalculate.
    ExpectRect(z.GetView(), 256, 192, 512, 384);
}

TEST(ZoomManager, AnimationsZeroDurationAndPan) {
    WinZoomManager z = MakeCloseUpZoom(ZoomRect(0, 0, 512, 384));
    // A duration of zero must finish on the first Update, even with a time step of zero. The point
    // (300, 300) lies inside the clamp range of the close-up, so it is reached unchanged.
    z.StartZoomTo(300, 300, 1.0f, 0.0f);
    z.Update(0.0f);
    EXPECT_FALSE(z.GetAnimation().mActive);
    float cx = 0;
    float cy = 0;
    z.GetCenter(cx, cy);
    EXPECT_FLOAT_EQ(cx, 300);
    EXPECT_FLOAT_EQ(cy, 300);

    z.StartPanTo(700, 300, 1.0f);
    z.Update(0.25f);
    z.GetCenter(cx, cy);
    EXPECT_NEAR(cx, 400, 1e-3); // linear: a quarter of the way
    EXPECT_EQ(z.GetZoom(), 1.0);
}

TEST(ZoomManager, KeyListenerPansAndZooms) {
    WinZoomManager z = MakeCloseUpZoom(ZoomRect(0, 0, 512, 384));
    WinZoomInputListener keys(&z);
    keys.OnKeyDown(187); // plus
    EXPECT_NEAR(z.GetZoom(), 0.05, 1e-9);
    // These two keys step the zoom up and down by the same amount, so the value returns to 0.05.
    keys.OnKeyDown(107);
    keys.OnKeyDown(109);
    EXPECT_NEAR(z.GetZoom(), 0.05, 1e-9);
    // At full zoom the view is smaller than the bounds, which leaves the centre room to move; at
    // zoom 0 the clamp would hide the key steps.
    z.SetZoom(1.0);
    z.Recalculate();
    float cx = 0;
    float cy = 0;
    z.GetCenter(cx, cy);
    keys.OnKeyDown(37);
    keys.OnKeyDown(40);
    float nx = 0;
    float ny = 0;
    z.GetCenter(nx, ny);
    EXPECT_FLOAT_EQ(nx, cx - 5);
    EXPECT_FLOAT_EQ(ny, cy + 5);
    z.Freeze();
    keys.OnKeyDown(39);
    keys.OnKeyDown(189);
    z.GetCenter(cx, cy);
    EXPECT_FLOAT_EQ(cx, nx);
    EXPECT_EQ(z.GetZoom(), 1.0);
}

TEST(ZoomManager, FitAspectModes) {
    const ZoomRect r(0, 0, 1024, 768);
    ExpectRect(IZoomManager::FitAspect(r, 16.0 / 9.0, true), -170.667, 0, 1365.333, 768);
    // With the last argument false the rectangle shrinks: 1024 / (16 / 9) = 576, centred with (768
    // - 576) / 2 = 96 above it.
    ExpectRect(IZoomManager::FitAspect(r, 16.0 / 9.0, false), 0, 96, 1024, 576);
    ExpectRect(IZoomManager::FitAspect(r, 1.0, true), 0, -128, 1024, 1024);
    ExpectRect(IZoomManager::FitAspect(r, 1.0, false), 128, 0, 768, 768);
    // An aspect this close to the rectangle's own counts as equal. An exact fit would widen it to
    // about 1027.84, well outside the tolerance.
    ExpectRect(IZoomManager::FitAspect(r, 4.0 / 3.0 + 0.005, true), 0, 0, 1024, 768);
}

TEST(ZoomManager, ScreenToGameTransformIsIdentityUntilZoomed) {
    WinZoomManager z = MakeCloseUpZoom(ZoomRect(256, 192, 512, 384));
    const MivoTransform2D& t = z.GetScreenToGameTransform();
    EXPECT_FLOAT_EQ(t.mScaleX, 1.0f);
    EXPECT_FLOAT_EQ(t.TransformPoint(MivoVector2(300, 200)).x, 300.0f);

    z.SetZoom(1.0);
    z.Recalculate();
    // Half the width and height are visible, from the close-up's corner.
    EXPECT_FLOAT_EQ(z.GetScreenToGameTransform().mScaleX, 0.5f);
    // The window's corner is halved to (512, 384) and then moved by the close-up's corner (256,
    // 192), which gives (768, 576).
    const MivoVector2 p = z.GetScreenToGameTransform().TransformPoint(MivoVector2(1024, 768));
    EXPECT_NEAR(p.x, 768, 0.01);
    EXPECT_NEAR(p.y, 576, 0.01);
}

} // namespace
} // namespace Mivo
