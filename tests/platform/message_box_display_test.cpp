// Message boxes on a real X display (runs under Xvfb): a box nobody answers ends after its time limit,
// and a close signal ends it at once and stays pending for the event pump.
#include "platform/MessageBox.h"
#include "platform/SdlVideo.h"
#include "platform/Signals.h"
#include "support/GameProcess.h"
#include "support/XWindows.h"

#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <optional>
#include <thread>

namespace Mivo {
namespace {

const char* const kCaption = "Message box under test";

bool BoxShown(const std::string& scratch)
{
    for (const XWindow& w : TopLevelWindows(scratch))
        if (w.mName == kCaption)
            return true;
    return false;
}

class MessageBoxDisplayTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (std::getenv("DISPLAY") == nullptr)
            GTEST_SKIP() << "no X display";
        ASSERT_TRUE(XToolsPresent()) << "xwininfo is missing (package x11-utils)";
        setenv("SDL_VIDEODRIVER", "x11", 1);
        ASSERT_TRUE(Platform::EnsureVideo());
        ASSERT_TRUE(Platform::HasDisplay());
        mFolder.emplace("qm-message-box-");
        ASSERT_FALSE(mFolder->Path().empty());
        Platform::InstallSessionSignals();
        while (Platform::TakeCloseSignal() || Platform::TakeEndSessionSignal()) {
        }
    }
    void TearDown() override { mFolder.reset(); }

    std::optional<ScratchFolder> mFolder;
};

TEST_F(MessageBoxDisplayTest, ABoxNobodyAnswersEndsAfterItsTimeLimit)
{
    // The limit is long enough for the box to come up; a box that never ended would hang the test.
    std::atomic<bool> seen{false};
    std::atomic<bool> returned{false};
    std::thread watcher([&] {
        while (!returned && !seen) {
            seen = BoxShown(mFolder->Path());
            Pause(20);
        }
    });
    Platform::ShowMessageBox(nullptr, kCaption, "Nobody reads this.", false, 1500);
    returned = true;
    watcher.join();
    EXPECT_TRUE(seen) << "the box never came up";
    EXPECT_FALSE(BoxShown(mFolder->Path()));
    EXPECT_FALSE(Platform::SessionSignalPending());
}

TEST_F(MessageBoxDisplayTest, ASessionSignalEndsTheBoxAndStaysForThePump)
{
    std::atomic<bool> returned{false};
    std::atomic<bool> signalled{false};
    std::thread signaller([&] {
        while (!returned && !BoxShown(mFolder->Path()))
            Pause(20);
        if (!returned) {
            signalled = true;
            std::raise(SIGTERM);
        }
    });
    // Without the signal the box would wait its whole (here very long) limit.
    Platform::ShowMessageBox(nullptr, kCaption, "Closed by a signal.", true, 10 * 60 * 1000);
    returned = true;
    signaller.join();
    ASSERT_TRUE(signalled) << "the box never came up";
    EXPECT_FALSE(BoxShown(mFolder->Path()));
    // SIGTERM ends the session; it is no close request, which would ask.
    EXPECT_TRUE(Platform::TakeEndSessionSignal());
    EXPECT_FALSE(Platform::TakeCloseSignal());

    // A signal that came before the box: no box at all. SIGINT asks to close; a second one ends the session.
    std::raise(SIGINT);
    Platform::ShowMessageBox(nullptr, kCaption, "Never shown.", false, 10 * 60 * 1000);
    EXPECT_TRUE(Platform::TakeCloseSignal());
    EXPECT_FALSE(Platform::TakeEndSessionSignal());
    std::raise(SIGINT);
    EXPECT_TRUE(Platform::TakeEndSessionSignal());
}

} // namespace
} // namespace Mivo
