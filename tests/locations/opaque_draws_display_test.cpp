// Opaque pictures drawn without blending, on each back end in the game's window: the main menu and location B
// give the same pixels as when every picture is blended, and some of their pixels were drawn unblended.
#include "ChapterLocationFixture.h"

#include "Renderer/Renderer/RendererCommon.h"
#include "base/System.h"
#include "platform/GlApi.h"
#include "support/ThreadCheckedGlApi.h"

#include <sstream>
#include <string>
#include <vector>

namespace Mivo {
namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;

// Counts the triangle draws sent with blending off.
class BlendWatchingGlApi : public ThreadCheckedGlApi {
public:
    using ThreadCheckedGlApi::ThreadCheckedGlApi;
    void Enable(GlEnumValue cap) override
    {
        if (cap == Platform::GlEnum::BLEND)
            mBlend = true;
        ThreadCheckedGlApi::Enable(cap);
    }
    void Disable(GlEnumValue cap) override
    {
        if (cap == Platform::GlEnum::BLEND)
            mBlend = false;
        ThreadCheckedGlApi::Disable(cap);
    }
    void DrawArrays(GlEnumValue mode, int first, int count) override
    {
        if (mode == Platform::GlEnum::TRIANGLES && !mBlend)
            ++mUnblendedDraws;
        ThreadCheckedGlApi::DrawArrays(mode, first, count);
    }

    bool mBlend = false;
    int mUnblendedDraws = 0;
};

class OpaqueDrawsDisplayTest : public ChapterLocationFixture, public ::testing::WithParamInterface<const char*> {
protected:
    bool UseOpenGl() const override { return true; }
    std::string ExtraCommandLine() const override { return GetParam(); }
    void BeforeBoot() override
    {
        ChapterLocationFixture::BeforeBoot();
        WriteSettings({{"ScreenMode", 0}});
        mGl.mBeforeSwap = [this] {
            if (!mCapture)
                return;
            mWindow.assign(size_t(kWidth) * size_t(kHeight), 0u);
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

    RendererCommon* Common() const { return dynamic_cast<RendererCommon*>(System::GetRenderer().get()); }

    // The window as the next frame leaves it, and the draws of that frame sent unblended.
    std::vector<uint32_t> DrawAndReadWindow(int& unblendedDraws)
    {
        mCapture = true;
        const int before = mGl.mUnblendedDraws;
        App().DrawNow();
        unblendedDraws = mGl.mUnblendedDraws - before;
        EXPECT_FALSE(mCapture) << "no frame reached the window";
        return mWindow;
    }

    // The frame drawn with every picture blended, then as the game draws it: the same pixels, and more of
    // the second frame's draws unblended.
    void ExpectSameFrameWithFewerBlends(const char* what)
    {
        SCOPED_TRACE(what);
        RendererCommon* common = Common();
        ASSERT_NE(common, nullptr);
        int blendedRunUnblended = 0, optimisedUnblended = 0;
        common->SetOpaqueDrawsUnblended(false);
        const std::vector<uint32_t> blended = DrawAndReadWindow(blendedRunUnblended);
        common->SetOpaqueDrawsUnblended(true);
        const std::vector<uint32_t> optimised = DrawAndReadWindow(optimisedUnblended);
        ASSERT_EQ(blended.size(), optimised.size());
        size_t differing = 0;
        std::ostringstream first;
        for (size_t i = 0; i < blended.size(); ++i)
            if ((blended[i] & 0xFFFFFFu) != (optimised[i] & 0xFFFFFFu) && ++differing <= 3)
                first << " (" << i % kWidth << "," << kHeight - 1 - int(i / kWidth) << ") " << std::hex
                      << blended[i] << " and " << optimised[i] << std::dec;
        EXPECT_EQ(differing, 0u) << first.str();
        EXPECT_GT(optimisedUnblended, blendedRunUnblended) << "no opaque picture was drawn unblended";
        // The comparison saw a picture, not one flat colour.
        size_t changes = 0;
        for (size_t i = 1; i < optimised.size() && changes < 8; ++i)
            changes += optimised[i] != optimised[i - 1] ? 1 : 0;
        EXPECT_GE(changes, 8u);
    }

    BlendWatchingGlApi mGl{Platform::GetSystemGlApi()};
    std::vector<uint32_t> mWindow;
    bool mCapture = false;
};

TEST_P(OpaqueDrawsDisplayTest, MenuAndLocationLookTheSameAsFullyBlended)
{
    ExpectSameFrameWithFewerBlends("main menu");
    ASSERT_NE(ShowLocation("TLocationB"), nullptr);
    RunFor(1.0f);
    ExpectSameFrameWithFewerBlends("location B");
}

INSTANTIATE_TEST_SUITE_P(BackEnds, OpaqueDrawsDisplayTest, ::testing::Values("-gl", "-dx9", "-dx8"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param + 1); });

} // namespace
} // namespace Mivo
