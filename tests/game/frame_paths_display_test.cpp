// The two ways a frame reaches the window, on each back end, in a 1024x768 window and letterboxed in a larger
// full screen: straight into the window (the frame at rest) and through the screen image scaled into the
// window (as while zoomed) give the same pixels (within filtering where scaled), and the screen image a
// reader asks for after a straight frame holds the 1024x768 frame.
#include "support/GameFixture.h"
#include "support/ThreadCheckedGlApi.h"

#include "base/IZoomManager.h"
#include "base/System.h"
#include "graphics/Image.h"
#include "platform/GlApi.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

namespace Mivo {
namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;

struct FrameCase {
    const char* mBackEnd;
    bool mFullScreen;
};

class FramePathsDisplayTest : public GameFixture, public ::testing::WithParamInterface<FrameCase> {
protected:
    bool UseOpenGl() const override { return true; }
    std::string ExtraCommandLine() const override { return GetParam().mBackEnd; }
    void BeforeBoot() override
    {
        WriteSettings({{"ScreenMode", GetParam().mFullScreen ? 1 : 0}});
        mGl.mBeforeSwap = [this] {
            if (!mCapture)
                return;
            mWindow.assign(size_t(mWindowW) * size_t(mWindowH), 0u);
            Platform::GetSystemGlApi().ReadPixels(0, 0, mWindowW, mWindowH, mWindow.data());
            mCapture = false;
        };
        Platform::SetGameGlApi(&mGl);
    }
    void TearDown() override
    {
        GameFixture::TearDown();
        Platform::SetGameGlApi(nullptr);
    }

    // The window's pixels as the next frame leaves them, as 0xRRGGBB rows from the top.
    std::vector<uint32_t> DrawAndReadWindow()
    {
        if (std::shared_ptr<IZoomManager> zoom = System::GetZoomManager()) {
            mWindowW = zoom->GetOutputWidth();
            mWindowH = zoom->GetOutputHeight();
        }
        mCapture = true;
        App().DrawNow();
        EXPECT_FALSE(mCapture) << "no frame reached the window";
        std::vector<uint32_t> rows(mWindow.size());
        for (int y = 0; y < mWindowH; ++y)
            for (int x = 0; x < mWindowW; ++x) {
                const uint32_t rgba = mWindow[size_t(mWindowH - 1 - y) * size_t(mWindowW) + size_t(x)];
                rows[size_t(y) * size_t(mWindowW) + size_t(x)] =
                    (rgba & 0xFFu) << 16 | (rgba & 0xFF00u) | (rgba >> 16 & 0xFFu);
            }
        return rows;
    }

    ThreadCheckedGlApi mGl{Platform::GetSystemGlApi()};
    std::vector<uint32_t> mWindow;
    int mWindowW = kWidth;
    int mWindowH = kHeight;
    bool mCapture = false;
};

// The pixels where one frame differs from another, as a count and the first few named. Scaled, each image
// is filtered on its own in one frame and the whole frame once in the other: a pixel then only has to lie
// near the range of the other frame's pixels around it.
struct FrameDifference {
    size_t mCount = 0;
    std::string mFirst;
};

FrameDifference Differences(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b, int width, bool scaled)
{
    FrameDifference out;
    const int height = width > 0 ? int(a.size()) / width : 0;
    const int reach = scaled ? 2 : 0;
    const int slack = scaled ? 12 : 1;
    for (int y = 0; y < height && a.size() == b.size(); ++y)
        for (int x = 0; x < width; ++x) {
            const uint32_t pixel = a[size_t(y) * size_t(width) + size_t(x)];
            bool within = true;
            for (int shift : {16, 8, 0}) {
                int lo = 255, hi = 0;
                for (int dy = -reach; dy <= reach; ++dy)
                    for (int dx = -reach; dx <= reach; ++dx) {
                        const int nx = std::clamp(x + dx, 0, width - 1);
                        const int ny = std::clamp(y + dy, 0, height - 1);
                        const int v = int(b[size_t(ny) * size_t(width) + size_t(nx)] >> shift & 0xFFu);
                        lo = std::min(lo, v);
                        hi = std::max(hi, v);
                    }
                const int v = int(pixel >> shift & 0xFFu);
                within = within && v >= lo - slack && v <= hi + slack;
            }
            if (!within && ++out.mCount <= 3) {
                std::ostringstream text;
                text << " (" << x << "," << y << ") is " << std::hex << (pixel & 0xFFFFFFu) << " and "
                     << (b[size_t(y) * size_t(width) + size_t(x)] & 0xFFFFFFu);
                out.mFirst += text.str();
            }
        }
    EXPECT_EQ(a.size(), b.size());
    return out;
}

// Scaled frames part along sprite and glyph edges, where a sprite's own filtering lands an edge a row apart
// (under one pixel in a hundred on the menu); a misplaced, missing or unscaled layer parts far more.
void ExpectSameFrame(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b, int width, bool scaled,
                     const char* what)
{
    const FrameDifference d = Differences(a, b, width, scaled);
    EXPECT_LE(d.mCount, scaled ? a.size() / 50 : 0u) << what << ":" << d.mFirst;
}

TEST_P(FramePathsDisplayTest, StraightAndScreenImageFramesAreTheSame)
{
    ASSERT_NE(WaitForMainMenu(), nullptr);
    ASSERT_TRUE(App().GetScreenImage()) << "the back end draws into no images";

    App().SetScreenImagePassForced(false);
    const std::vector<uint32_t> straight = DrawAndReadWindow();
    EXPECT_FALSE(App().LastFrameUsedScreenImage());
    const bool scaled = mWindowW != kWidth || mWindowH != kHeight;
    EXPECT_EQ(GetParam().mFullScreen, scaled) << mWindowW << "x" << mWindowH << ": the display is not larger";
    App().SetScreenImagePassForced(true);
    const std::vector<uint32_t> throughImage = DrawAndReadWindow();
    EXPECT_TRUE(App().LastFrameUsedScreenImage());
    App().SetScreenImagePassForced(false);
    ExpectSameFrame(straight, throughImage, mWindowW, scaled, "window");
    if (scaled) {
        ExpectSameFrame(throughImage, straight, mWindowW, scaled, "window, the other way");
    }

    // The menu is not one flat colour: the comparison saw a picture.
    size_t colours = 0;
    for (size_t i = 1; i < straight.size() && colours < 8; ++i)
        colours += straight[i] != straight[i - 1] ? 1 : 0;
    EXPECT_GE(colours, 8u);

    // Letterboxed, the bars above and below the game are black in the straight frame.
    if (scaled) {
        const int top = (mWindowH - mWindowW * kHeight / kWidth) / 2;
        ASSERT_GT(top, 0);
        for (int y : {0, top - 1, mWindowH - top, mWindowH - 1})
            for (int x : {0, mWindowW / 2, mWindowW - 1})
                EXPECT_EQ(straight[size_t(y) * size_t(mWindowW) + size_t(x)] & 0xFFFFFFu, 0u)
                    << "bar at (" << x << "," << y << ")";
    }

    // A reader after a straight frame gets the game's 1024x768 frame in the screen image.
    const std::vector<uint32_t> again = DrawAndReadWindow();
    const std::shared_ptr<Image> image = App().GetFrameImage();
    ASSERT_TRUE(image);
    std::vector<uint32_t> pixels(size_t(kWidth) * kHeight);
    ASSERT_TRUE(image->GetBits(pixels.data(), kWidth * kHeight * 4));
    if (!scaled) {
        ExpectSameFrame(again, pixels, kWidth, false, "screen image");
    } else {
        // The same frame the forced pass drew into the image.
        App().SetScreenImagePassForced(true);
        DrawAndReadWindow();
        App().SetScreenImagePassForced(false);
        std::vector<uint32_t> forced(size_t(kWidth) * kHeight);
        ASSERT_TRUE(App().GetFrameImage()->GetBits(forced.data(), kWidth * kHeight * 4));
        ExpectSameFrame(pixels, forced, kWidth, false, "screen image");
    }
}

INSTANTIATE_TEST_SUITE_P(BackEnds, FramePathsDisplayTest,
                         ::testing::Values(FrameCase{"-gl", false}, FrameCase{"-dx9", false}, FrameCase{"-dx8", false},
                                           FrameCase{"-gl", true}, FrameCase{"-dx9", true}, FrameCase{"-dx8", true}),
                         [](const ::testing::TestParamInfo<FrameCase>& info) {
                             return std::string(info.param.mBackEnd + 1) + (info.param.mFullScreen ? "_letterboxed" : "");
                         });

} // namespace
} // namespace Mivo
