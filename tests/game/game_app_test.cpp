// The game application's own command manager: stepped by the frame update while the window has focus.
#include "support/AppTestSystem.h"

#include "game/frontend/GameApp.h"

#include <gtest/gtest.h>

namespace Mivo {
namespace {

class GameAppCommandsTest : public ::testing::Test {
protected:
    void SetUp() override {
        mApp = std::make_shared<GameApp>();
        mSystem.MakeApp(mApp);
        mApp->GetCommandManager().AddUpdateCommand([this](float step) { mElapsed += step; }, 10.0f, 0.0f);
        mApp->UpdateFrame(); // starts the frame clock
    }
    // One frame of the main loop, ms milliseconds after the last.
    void Frame(uint32_t ms) {
        mSystem.Advance(ms);
        mApp->UpdateFrame();
    }

    AppTestSystem mSystem;
    std::shared_ptr<GameApp> mApp;
    float mElapsed = 0.0f;
};

TEST_F(GameAppCommandsTest, CommandsRunOnlyWhileTheWindowHasFocus) {
    Frame(50);
    EXPECT_FLOAT_EQ(0.05f, mElapsed);

    // Minimised: the frame update still runs, the commands wait.
    mApp->SetMinimized(true);
    ASSERT_FALSE(mApp->HasFocus());
    Frame(50);
    mApp->UpdateApp(0.05f);
    EXPECT_FLOAT_EQ(0.05f, mElapsed);

    mApp->SetMinimized(false);
    Frame(50);
    EXPECT_FLOAT_EQ(0.1f, mElapsed);

    // Inactive: no frame update at all.
    mApp->SetActive(false);
    Frame(50);
    EXPECT_FLOAT_EQ(0.1f, mElapsed);
    mApp->SetActive(true);
    Frame(30);
    EXPECT_FLOAT_EQ(0.13f, mElapsed);
}

} // namespace
} // namespace Mivo
