// The scene base's smaller parts: the reserved buttons of the scene widget, the in-game menu without its HUD
// (answers of a closed menu, callbacks at once, its saved state), the text boxes' clock and the scene-local
// screens.
#include "bindings/FunctionInfoRecord.h"
#include "bindings/StoredPtr.h"
#include "game/core/GameBaseWidget.h"
#include "game/core/Hint.h"
#include "game/core/ScreensManager.h"
#include "game/frontend/MenuWidget.h"
#include "scene/WidgetFader.h"
#include "support/OutputCapture.h"
#include "support/SceneCoreScreen.h"
#include "widgets/Widget.h"

#include <boost/archive/binary_iarchive.hpp>
#include <boost/archive/binary_oarchive.hpp>

#include <gtest/gtest.h>

#include <sstream>

namespace Mivo {
namespace {

// Notes what the reserved buttons reach and the flags set while they run.
class NotingWidget : public TGameBaseWidget {
public:
    void StartSceneInit() override { mLog.push_back(std::string("start") + (mStarting ? " starting" : "")); }
    void CloseScene() override { mLog.push_back(std::string("close") + (mClosing ? " closing" : "")); }
    void OnEscape() override { mLog.push_back("escape"); }
    std::vector<std::string> mLog;
};

TEST(SceneWidget, ReservedButtonsAndEscape)
{
    NotingWidget widget;
    widget.ButtonDepress(10001);
    widget.ButtonDepress(10002);
    widget.ButtonDepress(10003);
    widget.KeyDown(27);
    widget.KeyDown(13);
    widget.ButtonDepress(10004);
    EXPECT_EQ(widget.mLog, (std::vector<std::string>{"start starting", "close closing", "escape", "escape"}));
    EXPECT_FALSE(widget.IsStarting());
    EXPECT_FALSE(widget.IsClosingInProgress());
    // Without a cover there is nothing to hide or raise.
    widget.HideCover();
    widget.BringCoverToFront();
    EXPECT_EQ(widget.GetCover(), nullptr);
}

TEST(InGameMenu, WithoutItsHudAMenuAnswersClosedAndCallsBackAtOnce)
{
    SceneCoreScreen owner;
    TMenuWidget menu(&owner);
    int calls = 0;
    menu.ChangeMode(1, [&calls] { ++calls; });
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(menu.GetMode(), 1);
    menu.ConfirmWithYesNo([&calls] { ++calls; });
    EXPECT_EQ(calls, 2);
    EXPECT_FALSE(menu.IsMenuOpen());
    EXPECT_FALSE(menu.IsQuestionScreenShown());
    EXPECT_FALSE(menu.IsTrophyPopupShown());
    EXPECT_TRUE(menu.IsTrophyButtonLocked());
    EXPECT_FALSE(menu.IsPausingTime());

    EXPECT_EQ(menu.PopInputBlock(), 0);
    menu.PushInputBlock();
    EXPECT_TRUE(menu.IsInputBlocked());
    EXPECT_EQ(menu.PopInputBlock(), 0);
    EXPECT_EQ(menu.AddPoints(-5), -5);
    EXPECT_EQ(menu.GetPoints(), -5);

    // Mode 2 is refused while the progress bar is off.
    menu.SetProgressVisible(false);
    menu.SetMode(2);
    EXPECT_EQ(menu.GetMode(), 1);

    // The owner took the cover image; a menu of a save has no owner and touches none.
    owner.AddedToManager(nullptr);
    ASSERT_NE(owner.GetCover(), nullptr);
    EXPECT_EQ(owner.GetCover()->GetImageId(), "IMAGE_BLACK_PIXEL");
    TMenuWidget loose;
    EXPECT_EQ(loose.GetOwner(), nullptr);
}

// A mode change's completion, registered so that a save keeps it.
struct ModeDone {
    int mCalls = 0;
    void mDone() { ++mCalls; }
    template <class Archive>
    void serialize(Archive&, const unsigned int)
    {
    }
};

} // namespace
} // namespace Mivo

MIVO_REGISTER_HANDLER(Mivo::ModeDone, mDone);

namespace Mivo {
namespace {

// The menu's state in a save: a running mode change finishes once, at the first update after the load.
class TransitionMenu : public TMenuWidget {
public:
    void StartTransition(int mode, const Callback& done)
    {
        mMode = mode;
        mModeTransition = true;
        mModeDone = done;
    }
};

TEST(InGameMenu, ASavedModeChangeFinishesOnceAfterLoading)
{
    ModeDone done;
    TransitionMenu saved;
    saved.StartTransition(1, nsFunctionInfo::Bind(&ModeDone::mDone, &done));
    std::ostringstream out(std::ios::binary);
    SaveWithoutUnregisteredHandlers([&] {
        boost::archive::binary_oarchive ar(out, boost::archive::no_header);
        ModeDone* owner = &done;
        ar << owner;
        saved.save(ar);
    });

    sStoredPtrScope scope;
    TMenuWidget loaded;
    std::istringstream in(out.str(), std::ios::binary);
    boost::archive::binary_iarchive ar(in, boost::archive::no_header);
    ModeDone* surrogate = nullptr;
    ar >> surrogate;
    std::unique_ptr<ModeDone> owned(surrogate);
    loaded.load(ar);
    ReplaceStoredRawPtrs(surrogate, &done);
    EXPECT_EQ(loaded.GetMode(), 1);
    EXPECT_EQ(done.mCalls, 0);
    loaded.Update(0.01f);
    loaded.Update(0.01f);
    EXPECT_EQ(done.mCalls, 1);
}

TEST(HintClock, ShowHoldFadeAndHide)
{
    Hint hint;
    // Never shown: the clock runs and the alpha rises over the fade time.
    EXPECT_TRUE(hint.IsActive());
    hint.Update(0.4f);
    EXPECT_EQ(hint.GetAlpha(), 127);

    hint.Show(2.0f);
    struct Row {
        float mAt;
        int mAlpha;
        bool mActive;
    } const rows[] = {{0.4f, 127, true}, {1.0f, 255, true}, {2.8f, 255, true}, {3.2f, 127, true}, {3.7f, 0, false}};
    float at = 0.0f;
    for (const Row& row : rows) {
        hint.Update(row.mAt - at);
        at = row.mAt;
        SCOPED_TRACE(row.mAt);
        EXPECT_NEAR(hint.GetAlpha(), row.mAlpha, 1);
        EXPECT_EQ(hint.IsActive(), row.mActive);
    }
    hint.Show(2.0f);
    hint.Hide(true);
    EXPECT_EQ(hint.GetAlpha(), 255);
    EXPECT_TRUE(hint.IsActive());
    hint.Hide(false);
    EXPECT_FALSE(hint.IsActive());

    // A timed box that was never shown is not active.
    Hint box;
    box.SetTimed(true);
    EXPECT_FALSE(box.IsActive());
}

class NotingScreen : public cScreen {
public:
    void Init() override { ++mInits; }
    int mInits = 0;
};

TEST(SceneScreens, ByNameActivationAndItsOneShotHandler)
{
    cScreensManager screens(nullptr);
    auto first = std::make_shared<NotingScreen>();
    auto second = std::make_shared<NotingScreen>();
    EXPECT_EQ(screens.AddScreen("Panel", first), first);
    EXPECT_EQ(screens.AddScreen("Panel", second), first) << "the name keeps its screen";
    EXPECT_EQ(first->mInits, 2);
    EXPECT_EQ(second->mInits, 0);
    EXPECT_EQ(first->mManager, &screens);

    auto widget = std::make_shared<Widget>();
    first->mWidgets.push_back(widget);
    int handled = 0;
    first->SetOnDeactivated([&handled] { ++handled; });
    first->Hide();
    EXPECT_TRUE(widget->mDisabled);
    first->Hide();
    first->Show();
    first->Hide();
    EXPECT_EQ(handled, 1);
    EXPECT_TRUE(widget->mDisabled);
    screens.Clear();
    EXPECT_EQ(first->mManager, nullptr);
    EXPECT_EQ(screens.GetScreen("Panel"), nullptr);
}

} // namespace
} // namespace Mivo
