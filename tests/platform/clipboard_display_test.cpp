// The clipboard on a real X display (runs under Xvfb): non-Latin text survives a round trip.
#include "app/WinServices.h"
#include "platform/Clipboard.h"
#include "platform/SdlVideo.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace Mivo {
namespace {

class ClipboardDisplayTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (std::getenv("DISPLAY") == nullptr)
            GTEST_SKIP() << "no X display";
        // The clipboard lives on the X server; the dummy driver would keep it in-process.
        setenv("SDL_VIDEODRIVER", "x11", 1);
        ASSERT_TRUE(Platform::EnsureVideo());
        ASSERT_TRUE(Platform::HasDisplay());
    }
};

TEST_F(ClipboardDisplayTest, NonLatinTextRoundTrips)
{
    WinServices services;
    const std::string text = "\xC5\xBB\xC3\xB3\xC5\x82w \xC3\xB1 \xE6\x97\xA5\xE6\x9C\xAC"; // Żółw ñ 日本
    ASSERT_EQ(services.SetClipboardText(text), 1);
    EXPECT_EQ(services.GetClipboardText(), L"\u017B\u00F3\u0142w \u00F1 \u65E5\u672C");

    ASSERT_EQ(services.SetClipboardText("abc"), 1);
    EXPECT_EQ(services.GetClipboardText(), L"abc");
    std::string raw;
    ASSERT_TRUE(Platform::GetClipboardUtf8(raw));
    EXPECT_EQ(raw, "abc");
}

TEST_F(ClipboardDisplayTest, ScreenSizeComesFromTheDisplay)
{
    WinServices services;
    EXPECT_GE(services.GetScreenWidth(), 1024);
    EXPECT_GE(services.GetScreenHeight(), 768);
}

} // namespace
} // namespace Mivo
