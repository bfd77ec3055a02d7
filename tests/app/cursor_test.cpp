// Cursor manager tests: hardware cursors versus drawn ones, the hot spot on both paths, the alpha
// rule, custom cursors on and off, the built-in hands, the arrow outside the picture, visibility and
// the animation frames of an image cursor.
#include "app/WinCursorManager.h"

#include "base/InputManager.h"
#include "base/MivoMatrix.h"
#include "graphics/Graphics.h"
#include "graphics/Image.h"
#include "resources/ResourceRecords.h"
#include "support/RecordingRenderer.h"
#include "support/StandInApp.h"
#include "support/StandInImage.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Mivo {
namespace {

using Platform::CursorHandle;
using Platform::CursorShape;

// What the platform was asked to make and show.
class RecordingCursorPlatform : public Platform::CursorPlatform {
public:
    // One record serves all three creation calls. Fields that a kind does not use keep their
    // defaults, so shape stays -1 for mono and colour cursors and can never equal a system shape.
    struct Made {
        std::string kind; // "system", "mono" or "color"
        int shape = -1;
        int w = 0, h = 0, hotX = 0, hotY = 0;
        std::vector<uint32_t> pixels;
        std::vector<uint8_t> andPlane, xorPlane;
    };

    CursorHandle CreateSystemCursor(CursorShape shape) override {
        Made m;
        m.kind = "system";
        m.shape = int(shape);
        return Add(m);
    }
    CursorHandle CreateMonoCursor(const uint8_t* andPlane, const uint8_t* xorPlane, int w, int h, int hotX,
                                  int hotY) override {
        Made m;
        m.kind = "mono";
        m.w = w, m.h = h, m.hotX = hotX, m.hotY = hotY;
        // One bit per pixel and no padding between rows: 32 x 32 gives 4 * 32 = 128 bytes. The
        // width must be a multiple of 8, or the division would drop the last columns.
        m.andPlane.assign(andPlane, andPlane + (w / 8) * h);
        m.xorPlane.assign(xorPlane, xorPlane + (w / 8) * h);
        return Add(m);
    }
    CursorHandle CreateColorCursor(const uint32_t* pixels, int w, int h, int hotX, int hotY) override {
        Made m;
        m.kind = "color";
        m.w = w, m.h = h, m.hotX = hotX, m.hotY = hotY;
        m.pixels.assign(pixels, pixels + w * h);
        return Add(m);
    }
    // Erasing the entry makes mLive.size() the number of cursors not yet destroyed. mCurrent is
    // left as it is, even if it names the cursor that goes.
    void DestroyCursor(CursorHandle cursor) override {
        if (cursor != nullptr)
            mLive.erase(cursor);
    }
    void SetCursor(CursorHandle cursor) override { mCurrent = cursor; }
    // A counter as in Win32, not a flag: the pointer shows while the count is 0 or more, so each
    // extra show needs a hide of its own. The new count is returned.
    int ShowCursor(bool show) override { return mCount += show ? 1 : -1; }
    // This size decides between the two paths in these tests: 32 x 32 just fits, 48 x 48 does not.
    void GetCursorSize(int& w, int& h) override {
        w = 32;
        h = 32;
    }

    bool Shown() const { return mCount >= 0 && mCurrent != nullptr; }
    // at() throws for a null or destroyed handle, so a test fails instead of reading a made-up
    // record. The reference stays good until that cursor is destroyed, because a std::map does not
    // move its entries.
    const Made& Get(CursorHandle h) { return mLive.at(h); }

    std::map<CursorHandle, Made> mLive;
    CursorHandle mCurrent = nullptr;
    int mCount = 0;

private:
    CursorHandle Add(const Made& m) {
        // Counting up before use makes the first handle 1, so no handle is null. Numbers are not
        // reused, so a cursor made again differs from the one it replaces.
        CursorHandle h = reinterpret_cast<CursorHandle>(++mNext);
        mLive[h] = m;
        return h;
    }
    intptr_t mNext = 0;
};

class CursorRecord : public StandInImageRecord {
public:
    ImageAnimation* GetAnimation() override { return mAnimated ? &mAnimation : nullptr; }
    // One cell per 10 hundredths of a second.
    int GetAnimFrame(int time) override { return mAnimated ? time / 10 : 0; }

    // Governs both overrides: while false there is no animation and the frame is 0 at every time.
    bool mAnimated = false;
    ImageAnimation mAnimation;
};

// A loaded picture of w x h pixels in one colour, with a record giving cell size and hot spot.
class CursorImage : public Image {
public:
    // Fills in what a real load would have set, since the load and create calls below all refuse.
    // The sizes are widened before multiplying, so the product is not computed in int.
    CursorImage(int w, int h, uint32_t argb, const char* name) : mPixels(size_t(w) * size_t(h), argb) {
        mWidth = w;
        mHeight = h;
        mName = name;
        // The cell starts as the whole picture, which makes it a single frame; a strip test
        // shrinks it afterwards.
        mRecord.mCellW = float(w);
        mRecord.mCellH = float(h);
        mResource = &mRecord;
        mTexture = std::make_shared<StandInTexture>();
    }
    bool LoadFromFile(const char*, const char*) override { return false; }
    bool Create(int, int) override { return false; }
    bool SetBits(int, int, const uint32_t*) override { return false; }
    bool Apply(int) override { return false; }
    std::shared_ptr<ImageTexture> GetTexture() const override { return mTexture; }
    // Copies the rectangle row by row into out, tightly packed with w pixels per row. The
    // rectangle must lie inside the picture, as nothing is clipped here.
    bool ReadPixels(int x, int y, int w, int h, uint32_t* out) override {
        for (int row = 0; row < h; ++row)
            for (int col = 0; col < w; ++col)
                out[row * w + col] = mPixels[size_t(y + row) * size_t(mWidth) + size_t(x + col)];
        return true;
    }

    std::vector<uint32_t> mPixels;
    CursorRecord mRecord;
    std::shared_ptr<ImageTexture> mTexture;
};

// An image claiming a loaded size it has no pixels for, counting the reads of its pixels.
class ClaimingImage : public CursorImage {
public:
    // The base gets one pixel, so only that is allocated; the claimed size is written over it
    // afterwards. The huge sizes in the test therefore cost no memory.
    ClaimingImage(int w, int h) : CursorImage(1, 1, 0xFF000000u, "CLAIMING") {
        mWidth = w;
        mHeight = h;
        mRecord.mCellW = float(w);
        mRecord.mCellH = float(h);
    }
    // Must replace the base version, which would index the one-pixel buffer by the claimed size.
    bool ReadPixels(int, int, int, int, uint32_t*) override {
        ++mReads;
        return false;
    }
    int mReads = 0;
};

class SwitchableApp : public StandInApplication {
public:
    bool IsActive() override { return mActive; }
    bool IsMouseInputBlocked() override { return mBlocked; }
    bool mActive = true;
    bool mBlocked = false;
};

class PointerInput : public InputManager {
public:
    bool IsMouseInWindow() override { return mInWindow; }
    bool mInWindow = true;
};

// Puts the two switchable parts where StandInApp keeps its own and holds them by their full type
// too, so a test can flip a flag on the same object in mid-run.
class CursorSystem : public StandInApp {
public:
    CursorSystem()
        : mSwitchable(std::make_shared<SwitchableApp>()), mPointer(std::make_shared<PointerInput>()) {
        mApplication = mSwitchable;
        mInputManager = mPointer;
    }
    std::shared_ptr<SwitchableApp> mSwitchable;
    std::shared_ptr<PointerInput> mPointer;
};

class CursorTest : public ::testing::Test {
protected:
    CursorTest() : platform(std::make_shared<RecordingCursorPlatform>()), cursors(platform) {
        cursors.CreateBuiltInCursors();
    }

    // Declaration order matters: members are built from top to bottom, so the system and the
    // platform exist before the manager that is handed the platform, and they outlive it.
    CursorSystem system;
    std::shared_ptr<RecordingCursorPlatform> platform;
    WinCursorManager cursors;
    CursorImage small{32, 32, 0xFF102030u, "SMALL"};
    CursorImage large{48, 48, 0xFF405060u, "LARGE"};
};

TEST_F(CursorTest, ImageThatFitsBecomesAHardwareCursorALargerOneIsDrawn) {
    cursors.SetCursorImage(CURSOR_POINTER, &small);
    cursors.SetCursorImage(CURSOR_HAND, &large);
    ASSERT_NE(nullptr, cursors.GetHardwareCursor(CURSOR_POINTER));
    EXPECT_EQ(nullptr, cursors.GetHardwareCursor(CURSOR_HAND));

    cursors.SetCursor(CURSOR_POINTER);
    EXPECT_EQ(cursors.GetHardwareCursor(CURSOR_POINTER), platform->mCurrent);
    EXPECT_TRUE(platform->Shown());
    EXPECT_FALSE(cursors.ShouldDrawCustomCursor());

    cursors.SetCursor(CURSOR_HAND);
    // Only the sign is checked, because any count below 0 hides the pointer.
    EXPECT_LT(platform->mCount, 0) << "the system cursor hides so that the drawn one shows";
    EXPECT_TRUE(cursors.ShouldDrawCustomCursor());
    EXPECT_FALSE(cursors.IsSystemCursorShown());
}

// A size larger than any cursor is turned down before a buffer for its pixels exists: 100000 x 100000
// would ask for 40 GB.
TEST_F(CursorTest, ImagesLargerThanACursorAreMeasuredBeforeTheirPixelsAreRead) {
    // Each dimension has to be checked by itself: 33 x 8 has only 264 pixels, far fewer than 32 x
    // 32, yet is one column too wide. The last size is wrong in height alone.
    for (const auto& size : {std::pair<int, int>(100000, 100000), {33, 8}, {8, 2147483647}}) {
        ClaimingImage claiming(size.first, size.second);
        cursors.SetCursorImage(CURSOR_POINTER, &claiming);
        EXPECT_EQ(nullptr, cursors.GetHardwareCursor(CURSOR_POINTER)) << size.first << " x " << size.second;
        EXPECT_EQ(0, claiming.mReads);
        // The image ends with this pass while the manager lives on, so the id is cleared first.
        cursors.SetCursorImage(CURSOR_POINTER, nullptr);
    }
}

TEST_F(CursorTest, HotSpotIsMeasuredFromTheTopLeftOnBothPaths) {
    small.mRecord.mHotX = 5;
    small.mRecord.mHotY = 9;
    large.mRecord.mHotX = 7;
    large.mRecord.mHotY = 30;
    cursors.SetCursorImage(CURSOR_POINTER, &small);
    cursors.SetCursorImage(CURSOR_HAND, &large);

    const auto& made = platform->Get(cursors.GetHardwareCursor(CURSOR_POINTER));
    EXPECT_EQ(5, made.hotX);
    EXPECT_EQ(9, made.hotY);

    RecordingRenderer renderer;
    ScopedAppRenderer scoped(&renderer);
    Graphics g;
    // The hot spot belongs on the pointer, so the picture's corner goes to (200 - 7, 100 - 30) =
    // (193, 70).
    system.Zoom().SetMouseWindowPos(200.0f, 100.0f);
    cursors.SetCursor(CURSOR_HAND);
    // Drops whatever was recorded before, so that the count below covers this one draw.
    renderer.ClearCalls();
    cursors.DrawCustomCursor(&g);
    const std::vector<std::string> draws = renderer.GetCalls({"DrawImageTransformedParams"});
    ASSERT_EQ(1u, draws.size());
    const std::string expected = "DrawImageTransformedParams(LARGE," +
                                 RecordingRenderer::FormatMatrix(MivoMatrix3::MakeTranslation(193.0f, 70.0f)) + ",";
    // find() returning 0 means the call starts with the expected text; the arguments after the
    // matrix are left open, apart from the source rectangle checked next.
    EXPECT_EQ(0u, draws[0].find(expected)) << draws[0];
    EXPECT_NE(std::string::npos, draws[0].find("(0,0,48,48)")) << draws[0];

    // A hardware cursor is never drawn as well.
    cursors.SetCursor(CURSOR_POINTER);
    renderer.ClearCalls();
    cursors.DrawCustomCursor(&g);
    EXPECT_TRUE(renderer.GetCalls({"DrawImageTransformedParams"}).empty());
}

TEST_F(CursorTest, PixelsAboveAlpha60AreOpaqueTheRestTransparent) {
    CursorImage image(4, 1, 0, "ALPHA");
    // 0x3C is 60 and 0x3D is 61, so the first two pixels sit on either side of the limit. The last
    // one has colour but no alpha, and must come out as 0 altogether.
    image.mPixels = {0x3C112233u, 0x3D112233u, 0xFFABCDEFu, 0x00FFFFFFu};
    cursors.SetCursorImage(CURSOR_ITEM, &image);
    const auto& made = platform->Get(cursors.GetHardwareCursor(CURSOR_ITEM));
    // The 4 x 1 picture lies in a cursor of the full 32 x 32. This has to stop the test on
    // failure, because pixel 32, the start of the second row, is read below.
    ASSERT_EQ(32, made.w);
    EXPECT_EQ(0u, made.pixels[0]);
    EXPECT_EQ(0xFF112233u, made.pixels[1]);
    EXPECT_EQ(0xFFABCDEFu, made.pixels[2]);
    EXPECT_EQ(0u, made.pixels[3]);
    EXPECT_EQ(0u, made.pixels[32]) << "outside the image stays transparent";
}

TEST_F(CursorTest, CustomCursorsOffUseSystemShapesAndTheBuiltInHands) {
    // Both ids get a picture that fits, so only the switch keeps these from being used.
    cursors.SetCursorImage(CURSOR_POINTER, &small);
    cursors.SetCursorImage(CURSOR_HAND, &small);
    cursors.SetCustomCursors(false);

    struct Case {
        int id;
        int shape; // -1: a built-in hand
    };
    const std::vector<Case> cases = {{CURSOR_POINTER, int(CursorShape::Arrow)}, {CURSOR_TEXT, int(CursorShape::IBeam)},
                                     {CURSOR_WAIT, int(CursorShape::Wait)},     {CURSOR_SIZE_WE, int(CursorShape::SizeWE)},
                                     {CURSOR_MAGNIFY, int(CursorShape::Help)}};
    for (const Case& c : cases) {
        cursors.SetCursor(c.id);
        cursors.Update(0.01f);
        ASSERT_NE(nullptr, platform->mCurrent) << c.id;
        EXPECT_EQ(c.shape, platform->Get(platform->mCurrent).shape) << c.id;
        EXPECT_TRUE(platform->Shown()) << c.id;
        EXPECT_FALSE(cursors.ShouldDrawCustomCursor()) << c.id;
    }

    cursors.SetCursor(CURSOR_HAND);
    cursors.Update(0.01f);
    EXPECT_EQ(cursors.GetBuiltInHand(), platform->mCurrent);
    cursors.SetCursor(CURSOR_DRAGGING);
    cursors.Update(0.01f);
    EXPECT_EQ(cursors.GetBuiltInDragging(), platform->mCurrent);

    // A system image for the id wins over the built-in hand.
    CursorImage systemHand(16, 16, 0xFF00FF00u, "SYSHAND");
    // The second image is the custom one and the third stands in for it while custom cursors are
    // off.
    cursors.SetCursorImages(CURSOR_HAND, &small, &systemHand);
    cursors.SetCursor(CURSOR_HAND);
    cursors.Update(0.01f);
    EXPECT_EQ(cursors.GetSystemImageCursor(CURSOR_HAND), platform->mCurrent);

    // Switching back on brings the image cursor.
    cursors.SetCustomCursors(true);
    // Checked before and after an Update: the switch works at once, and the next frame does not
    // undo it.
    EXPECT_EQ(cursors.GetHardwareCursor(CURSOR_HAND), platform->mCurrent);
    cursors.Update(0.01f);
    EXPECT_EQ(cursors.GetHardwareCursor(CURSOR_HAND), platform->mCurrent);
}

TEST_F(CursorTest, ArrowShowsOverALetterboxBarWhileInactiveOrBlocked) {
    cursors.SetCursorImage(CURSOR_POINTER, &large);
    cursors.SetCursor(CURSOR_POINTER);
    cursors.Update(0.01f);
    EXPECT_LT(platform->mCount, 0);

    // The null test comes first because Get throws for a null handle. The arrow must be both
    // current and shown, as a current cursor can still be hidden by the count.
    auto arrowShown = [&] {
        return platform->mCurrent != nullptr && platform->Get(platform->mCurrent).shape == int(CursorShape::Arrow) &&
               platform->Shown();
    };
    // Over a bar or outside the window, for longer than any bound on the show count.
    system.mPointer->mInWindow = false;
    // If every frame asked for another show, the count would climb to about 2000 and the hide
    // expected after the return would have all of them to undo.
    for (int frame = 0; frame < 2000; ++frame)
        cursors.Update(0.01f);
    EXPECT_TRUE(arrowShown());
    system.mPointer->mInWindow = true;
    cursors.Update(0.01f);
    EXPECT_LT(platform->mCount, 0) << "back over the picture the drawn cursor returns";
    EXPECT_FALSE(cursors.IsSystemCursorShown());

    system.mSwitchable->mActive = false;
    cursors.Update(0.01f);
    EXPECT_TRUE(arrowShown());
    system.mSwitchable->mActive = true;
    // The application is active again by now, so being blocked is the only reason left for the
    // arrow.
    system.mSwitchable->mBlocked = true;
    cursors.Update(0.01f);
    EXPECT_TRUE(arrowShown());
    system.mSwitchable->mBlocked = false;

    // With nothing else forcing the arrow, hiding must switch off both paths, the platform's
    // pointer and the drawn one.
    cursors.SetCursorVisible(false);
    cursors.Update(0.01f);
    EXPECT_LT(platform->mCount, 0);
    EXPECT_FALSE(cursors.ShouldDrawCustomCursor());
}

TEST_F(CursorTest, AnimatedStripIsDrawnCellByCellAndASingleFrameWhole) {
    CursorImage strip(64, 32, 0xFFFFFFFFu, "STRIP");
    strip.mRecord.mCellW = 16;
    strip.mRecord.mCellH = 16;
    strip.mRecord.mAnimated = true;
    cursors.SetCursorImage(CURSOR_LEGS, &strip);
    EXPECT_EQ(nullptr, cursors.GetHardwareCursor(CURSOR_LEGS)) << "a strip is never one hardware cursor";

    // Frame n shows from n * 0.1 s on; 4 columns and 2 rows.
    struct Case {
        float time;
        TRect<float> cell;
    };
    // At 0.55 s the record gives 55 / 10 = 5, which is column 5 % 4 = 1 and row 5 / 4 = 1, so (16,
    // 16). At 0.85 s it gives 8, past the last of 8 cells, and the manager wraps to the first.
    // Apart from the start, the times fall mid-frame, so float rounding cannot change the cell.
    const std::vector<Case> cases = {{0.0f, {0, 0, 16, 16}},    {0.15f, {16, 0, 16, 16}}, {0.55f, {16, 16, 16, 16}},
                                     {0.75f, {48, 16, 16, 16}}, {0.85f, {0, 0, 16, 16}}};
    WinCursorManager timed(platform);
    float now = 0.0f;
    for (const Case& c : cases) {
        // Update takes the time since the last call, so the steps are 0, 0.15, 0.4, 0.2 and 0.1 s.
        timed.Update(c.time - now);
        now = c.time;
        const TRect<float> got = timed.GetAnimationFrame(&strip);
        EXPECT_EQ(c.cell.mX, got.mX) << c.time;
        EXPECT_EQ(c.cell.mY, got.mY) << c.time;
        EXPECT_EQ(16.0f, got.mWidth);
    }
    // The clock stands at 0.85 s here, but a picture without an animation ignores it.
    const TRect<float> whole = timed.GetAnimationFrame(&small);
    EXPECT_EQ(0.0f, whole.mX);
    EXPECT_EQ(32.0f, whole.mWidth);
}

TEST_F(CursorTest, IdsAbove19AreRefusedAndClearingAnIdDropsItsHardwareCursor) {
    // Setting throws an int for an id outside 0 to 19, while asking for one just returns null.
    EXPECT_THROW(cursors.SetCursorImage(20, &small), int);
    EXPECT_THROW(cursors.SetCursorImage(-1, &small), int);
    EXPECT_EQ(nullptr, cursors.GetCursorImage(20));

    cursors.SetCursorImage(CURSOR_ITEM, &small);
    ASSERT_NE(nullptr, cursors.GetHardwareCursor(CURSOR_ITEM));
    const size_t live = platform->mLive.size();
    cursors.SetCursorImage(CURSOR_ITEM, nullptr);
    EXPECT_EQ(nullptr, cursors.GetHardwareCursor(CURSOR_ITEM));
    // Exactly one fewer: the handle was given back to the platform, not merely forgotten by the
    // manager.
    EXPECT_EQ(live - 1, platform->mLive.size());
    cursors.SetCursor(CURSOR_ITEM);
    EXPECT_FALSE(cursors.ShouldDrawCustomCursor());
}

TEST_F(CursorTest, BuiltInHandsHaveTheirPicturesAndHotSpots) {
    const auto& hand = platform->Get(cursors.GetBuiltInHand());
    const auto& open = platform->Get(cursors.GetBuiltInDragging());
    EXPECT_EQ("mono", hand.kind);
    EXPECT_EQ(32, hand.w);
    EXPECT_EQ(11, hand.hotX);
    EXPECT_EQ(4, hand.hotY);
    EXPECT_EQ(15, open.hotX);
    EXPECT_EQ(10, open.hotY);

    // 0 transparent, 1 black, 2 white.
    auto at = [](const RecordingCursorPlatform::Made& m, int x, int y) {
        // The highest bit is the leftmost pixel. For (11, 4) that is byte 4 * 4 + 1 = 17 and bit
        // 0x80 >> 3 = 0x10.
        const uint8_t bit = uint8_t(0x80 >> (x % 8));
        const bool andBit = (m.andPlane[size_t(y * 4 + x / 8)] & bit) != 0;
        const bool xorBit = (m.xorPlane[size_t(y * 4 + x / 8)] & bit) != 0;
        // A set AND bit counts as transparent whatever the XOR bit says; with it clear, XOR picks
        // white or black.
        return andBit ? 0 : (xorBit ? 2 : 1);
    };
    EXPECT_EQ(1, at(hand, 11, 4));  // the fingertip's outline
    EXPECT_EQ(2, at(hand, 11, 5));
    EXPECT_EQ(0, at(hand, 0, 0));
    EXPECT_EQ(0, at(hand, 10, 4));
    EXPECT_EQ(1, at(hand, 11, 25)); // bottom edge
    EXPECT_EQ(0, at(hand, 10, 25));
    EXPECT_EQ(0, at(hand, 11, 26));

    // hand and open refer to entries that go away here, so all pixels are read before. No image
    // was set in this test, so nothing may remain alive.
    cursors.DestroyBuiltInCursors();
    EXPECT_EQ(nullptr, cursors.GetBuiltInHand());
    EXPECT_EQ(0u, platform->mLive.size());
}

} // namespace
} // namespace Mivo
