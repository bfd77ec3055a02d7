// The two ways a frame reaches a 1024x768 window, on each back end: straight into the window (the frame at
// rest) and through the screen image scaled into the window (as while zoomed) give the same pixels, and the
// screen image a reader asks for after a straight frame holds that frame too.
#include "support/GameFixture.h"
#include "support/ThreadCheckedGlApi.h"

#include "graphics/Image.h"
#include "platform/GlApi.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace Mivo {
namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;

class FramePathsDisplayTest : public GameFixture, public ::testing::WithParamInterface<const char*> {
protected:
    bool UseOpenGl() const override { return true; }
    std::string ExtraCommandLine() const override { return GetParam(); }
    void BeforeBoot() override
    {
        WriteSettings({{"ScreenMode", 0}});
        mGl.mBeforeSwap = [this] {
            if (!mCapture)
                return;
            mWindow.assign(size_t(kWidth) * kHeight, 0u);
            Platform::GetSystemGlApi().ReadPixels(0, 0, kWidth, kHeight, mWindow.data());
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
        mCapture = true;
        App().Draw();
        EXPECT_FALSE(mCapture) << "no frame reached the window";
        std::vector<uint32_t> rows(mWindow.size());
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const uint32_t rgba = mWindow[size_t(kHeight - 1 - y) * kWidth + size_t(x)];
                rows[size_t(y) * kWidth + size_t(x)] =
                    (rgba & 0xFFu) << 16 | (rgba & 0xFF00u) | (rgba >> 16 & 0xFFu);
            }
        return rows;
    }

    ThreadCheckedGlApi mGl{Platform::GetSystemGlApi()};
    std::vector<uint32_t> mWindow;
    bool mCapture = false;
};

// Whether two pixels differ by more than rounding: a blend into an image with alpha and one into the window
// may round a channel apart by one.
bool Apart(uint32_t a, uint32_t b)
{
    for (int shift : {16, 8, 0})
        if (std::abs(int((a >> shift) & 0xFFu) - int((b >> shift) & 0xFFu)) > 1)
            return true;
    return false;
}

// The pixels that differ between two frames, as a count (the first few are named in the failure).
int Differences(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b, const char* what)
{
    int count = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i)
        if (Apart(a[i], b[i]) && ++count <= 3)
            ADD_FAILURE() << what << ": pixel (" << i % kWidth << "," << i / kWidth << ") is " << std::hex
                          << (a[i] & 0xFFFFFFu) << " and " << (b[i] & 0xFFFFFFu);
    return count;
}

TEST_P(FramePathsDisplayTest, StraightAndScreenImageFramesAreTheSame)
{
    ASSERT_NE(WaitForMainMenu(), nullptr);
    ASSERT_TRUE(App().GetScreenImage()) << "the back end draws into no images";

    App().SetScreenImagePassForced(false);
    const std::vector<uint32_t> straight = DrawAndReadWindow();
    EXPECT_FALSE(App().LastFrameUsedScreenImage());
    App().SetScreenImagePassForced(true);
    const std::vector<uint32_t> throughImage = DrawAndReadWindow();
    EXPECT_TRUE(App().LastFrameUsedScreenImage());
    App().SetScreenImagePassForced(false);
    EXPECT_EQ(Differences(straight, throughImage, "window"), 0);

    // The menu is not one flat colour: the comparison saw a picture.
    size_t colours = 0;
    for (size_t i = 1; i < straight.size() && colours < 8; ++i)
        colours += straight[i] != straight[i - 1] ? 1 : 0;
    EXPECT_GE(colours, 8u);

    // A reader after a straight frame gets that frame in the screen image.
    const std::vector<uint32_t> again = DrawAndReadWindow();
    const std::shared_ptr<Image> image = App().GetFrameImage();
    ASSERT_TRUE(image);
    std::vector<uint32_t> pixels(size_t(kWidth) * kHeight);
    ASSERT_TRUE(image->GetBits(pixels.data(), kWidth * kHeight * 4));
    EXPECT_EQ(Differences(again, pixels, "screen image"), 0);
}

INSTANTIATE_TEST_SUITE_P(BackEnds, FramePathsDisplayTest, ::testing::Values("-gl", "-dx9", "-dx8"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param + 1); });

} // namespace
} // namespace Mivo
