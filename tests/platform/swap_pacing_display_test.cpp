// Vertical sync on real OpenGL under X, on an injected clock: the OpenGL back end's frames and the Direct3D
// stand-in's Present are held a refresh period apart while it is on (always for a Direct3D 8 window), even
// where the driver does not wait, and nothing waits while it is off.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "platform/GlApi.h"
#include "platform/SdlVideo.h"
#include "platform/SwapPacer.h"
#include "support/D3DShapes.h"
#include "support/GlDisplayFixture.h"

namespace Mivo::D3DTest {
namespace {

using std::chrono::nanoseconds;

class SwapPacingDisplayTest : public GlDisplayFixture {
protected:
    void SetUp() override
    {
        GlDisplayFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // Only the pacer's sleeps move this clock: the swaps themselves take no time on it.
        Platform::SetGlSwapClock([this] { return mNow; }, [this](nanoseconds d) { mNow += d; });
    }

    void TearDown() override
    {
        Platform::SetGlSwapClock(Platform::SwapPacer::Clock(), Platform::SwapPacer::Sleep());
        GlDisplayFixture::TearDown();
    }

    // The refresh period of the display the window is on.
    nanoseconds Period() const
    {
        Platform::SwapPacer pacer;
        pacer.SetRefreshRate(Platform::GetRefreshRate(mWindow));
        return pacer.GetPeriod();
    }

    // The time count frames of the OpenGL back end take.
    nanoseconds Frames(int count)
    {
        const nanoseconds start = mNow;
        for (int i = 0; i < count; ++i) {
            EXPECT_TRUE(mRenderer->BeginFrame());
            EXPECT_TRUE(mRenderer->EndFrame());
        }
        return mNow - start;
    }

    // The time count presents of a device take.
    template <class Device>
    nanoseconds Presents(Device* device, int count)
    {
        const nanoseconds start = mNow;
        for (int i = 0; i < count; ++i)
            EXPECT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
        return mNow - start;
    }

    // A device of the given shape on the real OpenGL, on the fixture's window.
    template <class Shape>
    typename Shape::Device* MakeDevice(typename Shape::Object*& d3d, typename Shape::Params& params)
    {
        D3DSetup setup;
        setup.mGl = &Platform::GetSystemGlApi();
        d3d = Shape::Make(setup);
        typename Shape::Device* device = nullptr;
        EXPECT_EQ(Shape::CreateDevice(d3d, mWindow, params, &device), D3D_OK);
        return device;
    }

    nanoseconds mNow{5000000000};
};

TEST_F(SwapPacingDisplayTest, OpenGlFramesHoldToTheRefreshRateWhileVSyncIsOn)
{
    mRenderer->SetVSync(true);
    EXPECT_TRUE(mRenderer->GetVSync()) << "vertical sync holds where the driver cannot wait";
    Frames(1);
    EXPECT_EQ(Frames(10), 10 * Period());

    mRenderer->SetVSync(false);
    EXPECT_FALSE(mRenderer->GetVSync());
    EXPECT_EQ(Frames(10), nanoseconds(0));

    mRenderer->SetVSync(true);
    Frames(1);
    EXPECT_EQ(Frames(3), 3 * Period());
}

TEST_F(SwapPacingDisplayTest, Direct3D9PresentIsPacedAtIntervalOneOnly)
{
    const struct {
        const char* mName;
        uint32_t mInterval;
        int mPeriods;
    } cases[] = {{"ONE", D3DPRESENT_INTERVAL_ONE, 10},
                 {"DEFAULT", D3DPRESENT_INTERVAL_DEFAULT, 10},
                 {"IMMEDIATE", D3DPRESENT_INTERVAL_IMMEDIATE, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mName);
        IDirect3D9* d3d = nullptr;
        D3DPresentParameters9 params = Shape9::MakeParams(mWindow, 256, 192);
        params.presentationInterval = c.mInterval;
        IDirect3DDevice9* device = MakeDevice<Shape9>(d3d, params);
        ASSERT_NE(device, nullptr);
        Presents(device, 1);
        EXPECT_EQ(Presents(device, 10), c.mPeriods * Period());
        SafeRelease(device);
        SafeRelease(d3d);
    }
}

TEST_F(SwapPacingDisplayTest, Direct3D9ResetSwitchesThePacing)
{
    // As the back end switches vertical sync: a reset with the other interval.
    IDirect3D9* d3d = nullptr;
    D3DPresentParameters9 params = Shape9::MakeParams(mWindow, 256, 192);
    IDirect3DDevice9* device = MakeDevice<Shape9>(d3d, params);
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(Presents(device, 5), nanoseconds(0));
    params.presentationInterval = D3DPRESENT_INTERVAL_ONE;
    ASSERT_EQ(device->Reset(&params), D3D_OK);
    Presents(device, 1);
    EXPECT_EQ(Presents(device, 4), 4 * Period());
    params.presentationInterval = D3DPRESENT_INTERVAL_IMMEDIATE;
    ASSERT_EQ(device->Reset(&params), D3D_OK);
    EXPECT_EQ(Presents(device, 5), nanoseconds(0));
    SafeRelease(device);
    SafeRelease(d3d);
}

TEST_F(SwapPacingDisplayTest, Direct3D8InAWindowIsHeldToTheDisplay)
{
    // Direct3D 8 has no presentation interval for windows: its window is paced all the same, as the other
    // back ends' windows are with vertical sync on.
    IDirect3D8* d3d = nullptr;
    D3DPresentParameters8 params = Shape8::MakeParams(mWindow, 256, 192);
    IDirect3DDevice8* device = MakeDevice<Shape8>(d3d, params);
    ASSERT_NE(device, nullptr);
    Presents(device, 1);
    EXPECT_EQ(Presents(device, 10), 10 * Period());
    SafeRelease(device);
    SafeRelease(d3d);
}

} // namespace
} // namespace Mivo::D3DTest
