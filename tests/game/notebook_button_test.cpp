// The HUD's notebook button and trophy popup in the running game: the book icon's opening and closing, the new-note
// flash, the sparks that fly from a find, the popup's guard and its one-time lesson, and the screens the notebook
// and trophies buttons open over the scene.
#include "support/HudScene.h"

#include "game/profile/PlayerProfile.h"
#include "game/profile/ProfileAccess.h"
#include "scene/Clip.h"
#include "scene/FaderInf.h"
#include "scene/PathWalker.h"
#include "scene/RenderableString.h"
#include "scene/Scene.h"
#include "widgets/ButtonEx.h"

#include <cmath>

namespace Mivo {
namespace {

class NotebookButtonTest : public HudFixture {
protected:
    void TearDown() override
    {
        TMenuWidget::SetNotebookMaker(nullptr);
        TMenuWidget::SetTrophyRoomMaker(nullptr);
        HudFixture::TearDown();
    }

    // The screens the buttons open are stand-ins that remember they were made.
    TMenuWidget::ScreenMaker StandInMaker(std::shared_ptr<HudScene>& made)
    {
        return [&made](MivoAppBase* app) {
            made = std::make_shared<HudScene>(app);
            return made;
        };
    }

    // The flash is a fader: shown means running.
    bool IsFlashing() { return Hud().GetContentAs<TFaderInf>("_root.NoteFader")->mRunning; }
};

TEST_F(NotebookButtonTest, TheIconOpensUnderTheMouseAndClosesWhenItLeaves)
{
    ShowHud();
    Menu().OnNoteEnter();
    EXPECT_TRUE(Menu().IsNoteOpen());
    EXPECT_TRUE(Menu().IsNoteAnimating());
    EXPECT_EQ(Played("SND_COMMON_NOTEBOOK_OPEN"), 1);
    EXPECT_TRUE(IsShown("_root.NoteOpen"));
    EXPECT_FALSE(IsShown("_root.Note"));
    EXPECT_FALSE(IsShown("_root.NoteClosed"));

    // Leaving at once lets the opening run to its end; then the icon closes.
    Menu().OnNoteLeave();
    RunFor(1.18f);
    EXPECT_TRUE(Menu().IsNoteAnimating()) << "the opening takes 1.2 s";
    EXPECT_EQ(Played("SND_COMMON_NOTEBOOK_OPEN"), 1);
    RunFor(0.04f);
    EXPECT_EQ(Played("SND_COMMON_NOTEBOOK_OPEN"), 2) << "closing plays the same sound";
    EXPECT_FALSE(Menu().IsNoteOpen());
    EXPECT_TRUE(IsShown("_root.NoteClosed"));
    EXPECT_FALSE(IsShown("_root.NoteOpen"));
    RunFor(0.66f);
    EXPECT_TRUE(Menu().IsNoteAnimating()) << "the closing takes 0.7 s";
    RunFor(0.04f);
    EXPECT_FALSE(Menu().IsNoteAnimating());
    EXPECT_TRUE(IsShown("_root.Note"));
    EXPECT_TRUE(IsShown("_root.NoteOpen"));
    EXPECT_FALSE(IsShown("_root.NoteClosed"));
    EXPECT_FALSE(IsFlashing());

    // Staying over the button keeps the book open.
    Menu().OnNoteEnter();
    RunFor(3.0f);
    EXPECT_TRUE(Menu().IsNoteOpen());
    EXPECT_FALSE(Menu().IsNoteAnimating());
}

TEST_F(NotebookButtonTest, FlashWhileOpenShowsTheFlashAtOnceAndClosingKeepsIt)
{
    ShowHud();
    Menu().OnNoteEnter();
    RunFor(1.3f);
    ASSERT_TRUE(Menu().IsNoteOpen());
    Menu().FlashNote();
    EXPECT_TRUE(Menu().HasNewNote());
    EXPECT_TRUE(IsFlashing());
    EXPECT_FALSE(IsShown("_root.NoteOpen"));
    Menu().OnNoteLeave();
    RunFor(0.8f);
    EXPECT_FALSE(Menu().IsNoteOpen());
    EXPECT_TRUE(IsFlashing()) << "the closed icon flashes while the note waits";
    EXPECT_FALSE(IsShown("_root.NoteOpen"));
}

TEST_F(NotebookButtonTest, FlightTimeFollowsTheDistanceWithinItsLimits)
{
    ShowHud();
    const MivoVector2 note = HudClip("_root.Note")->GetTranslationAbsolute();
    Menu().FlyToNotebook(note.x - 1500.0f, note.y);
    ASSERT_NE(Menu().GetNoteWalkerA(), nullptr);
    EXPECT_FLOAT_EQ(Menu().GetNoteWalkerA()->GetDuration(), 1200.0f / 512.0f);
    EXPECT_FLOAT_EQ(Menu().GetNoteWalkerB()->GetDuration(), 1200.0f / 512.0f);

    // Both sparks end on the icon, then it opens.
    RunFor(1200.0f / 512.0f + 0.05f);
    for (const char* spark : {"_root.ObsParticleA", "_root.ObsParticleB"}) {
        const MivoVector2 at = HudClip(spark)->GetTranslationAbsolute();
        EXPECT_NEAR(at.x, note.x, 0.5f) << spark;
        EXPECT_NEAR(at.y, note.y, 0.5f) << spark;
    }
    EXPECT_TRUE(Menu().IsNoteOpen());
    EXPECT_TRUE(Menu().IsNoteAnimating());
}

TEST_F(NotebookButtonTest, WithoutTheIconClipTheSparksFlyToTheDefaultPlace)
{
    ShowHud();
    ASSERT_TRUE(Hud().GetRoot()->RemoveChild("Note"));
    Menu().FlyToNotebook(110.0f, 730.0f);
    ASSERT_NE(Menu().GetNoteWalkerA(), nullptr);
    EXPECT_FLOAT_EQ(Menu().GetNoteWalkerA()->GetDuration(), 0.0009765625f);
    const MivoVector2 far(900.0f, 100.0f);
    Menu().FlyToNotebook(far.x, far.y);
    const float expected = std::hypot(far.x - 110.0f, far.y - 730.0f) / 512.0f;
    EXPECT_NEAR(Menu().GetNoteWalkerB()->GetDuration(), expected, 1e-4f) << "a find to the upper right";
}

TEST_F(NotebookButtonTest, NotebookClickBlocksInputUntilItsScreenLeaves)
{
    std::shared_ptr<HudScene> notebook;
    TMenuWidget::SetNotebookMaker(StandInMaker(notebook));
    const std::shared_ptr<HudScene> scene = ShowHud();
    Menu().FlashNote();
    ASSERT_TRUE(ClickButton(Menu().GetNoteButton()));
    ASSERT_NE(notebook, nullptr);
    EXPECT_EQ(Menu().GetInputBlockCount(), 1);
    EXPECT_FALSE(Menu().HasNewNote());
    EXPECT_GE(Played("SND_COMMON_MENUCLICK"), 1);
    RunFor(0.05f);
    EXPECT_EQ(App().GetTopScreen(), notebook);
    EXPECT_EQ(Menu().GetInputBlockCount(), 1);
    App().PopScreen();
    RunFor(0.05f);
    EXPECT_EQ(App().GetTopScreen(), scene);
    EXPECT_EQ(Menu().GetInputBlockCount(), 0);
}

TEST_F(NotebookButtonTest, WithoutAScreenToOpenTheClickLeavesNoBlock)
{
    TMenuWidget::SetTrophyRoomMaker(nullptr);
    ShowHud();
    ASSERT_TRUE(ClickButton(Menu().GetResetButton()));
    RunFor(0.05f);
    EXPECT_EQ(Menu().GetInputBlockCount(), 0);
    EXPECT_EQ(App().GetTopScreen(), mScene);
}

// The popup stays up for its first second; a click in it is kept, not lost, and closes the popup when that second is
// over. A click after it closes the popup at once.
TEST_F(NotebookButtonTest, PopupStaysUpForItsFirstSecondAndAClickInItClosesItThen)
{
    UseProfile(1);
    ProfileAddCompletedGame("Trophy");
    ShowHud();
    Menu().ShowTrophyPopup(L"Collector");
    EXPECT_TRUE(Menu().IsTrophyPopupShown());
    EXPECT_EQ(Menu().GetInputBlockCount(), 1);
    EXPECT_EQ(Played("SND_COMMON_NEW_TROPHY"), 1);
    EXPECT_TRUE(IsShown("_root.Trophy.Frame1"));
    EXPECT_EQ(Hud().GetContentAs<TRenderableString>("_root.Trophy.TrophyName")->GetText(), L"Collector");

    RunFor(0.5f);
    EXPECT_TRUE(ClickButton(Menu().GetTrophyLayer()));
    EXPECT_TRUE(Menu().IsTrophyPopupShown()) << "a click at 0.5 s leaves it up";
    // A second popup only changes the name; its guard is not renewed.
    Menu().ShowTrophyPopup(L"Second");
    EXPECT_EQ(Hud().GetContentAs<TRenderableString>("_root.Trophy.TrophyName")->GetText(), L"Second");
    EXPECT_EQ(Menu().GetInputBlockCount(), 1);
    EXPECT_EQ(Played("SND_COMMON_NEW_TROPHY"), 1);
    RunFor(0.4f);
    EXPECT_TRUE(Menu().IsTrophyPopupShown()) << "up for its whole first second";
    RunFor(0.2f);
    EXPECT_FALSE(Menu().IsTrophyPopupShown()) << "the click at 0.5 s closes it once the second is over";
    EXPECT_EQ(Menu().GetInputBlockCount(), 0);

    // A click after the guard closes the next popup at once.
    Menu().ShowTrophyPopup(L"Third");
    RunFor(1.1f);
    EXPECT_TRUE(Menu().IsTrophyPopupShown());
    EXPECT_TRUE(ClickButton(Menu().GetTrophyLayer()));
    EXPECT_FALSE(Menu().IsTrophyPopupShown()) << "a click at 1.1 s closes it";
}

TEST_F(NotebookButtonTest, TheFirstPopupTeachesTheTrophiesButtonOnce)
{
    std::shared_ptr<HudScene> room;
    TMenuWidget::SetTrophyRoomMaker(StandInMaker(room));
    UseProfile(1);
    ShowHud();
    Menu().ShowTrophyPopup(L"First");
    EXPECT_TRUE(Menu().IsTrophyPopupShown());
    EXPECT_TRUE(Menu().IsTrophyTutorialPending());
    EXPECT_FALSE(Menu().GetTrophyLayer()->GetHitTestWhenHidden()) << "the lesson waits for the trophies button";
    EXPECT_FALSE(IsShown("_root.Trophy.Frame1"));
    EXPECT_TRUE(Menu().GetResetButton()->GetHitTestWhenHidden());
    EXPECT_FALSE(Menu().GetNoteButton()->GetHitTestWhenHidden()) << "the zoom locks the other buttons";
    EXPECT_EQ(Menu().GetInputBlockCount(), 1);
    EXPECT_FALSE(ProfileIsGameCompleted("Trophy"));

    ASSERT_TRUE(ClickButton(Menu().GetResetButton()));
    EXPECT_TRUE(ProfileIsGameCompleted("Trophy")) << "recorded when the lesson's callback runs";
    EXPECT_FALSE(Menu().IsTrophyTutorialPending());
    EXPECT_FALSE(Menu().IsTrophyPopupShown());
    ASSERT_NE(room, nullptr);
    EXPECT_EQ(Menu().GetInputBlockCount(), 1) << "the popup's block went, the room's came";
    RunFor(0.05f);
    EXPECT_EQ(App().GetTopScreen(), room);
    App().PopScreen();
    RunFor(0.05f);
    EXPECT_EQ(Menu().GetInputBlockCount(), 0);

    Menu().ShowTrophyPopup(L"Next");
    EXPECT_TRUE(Menu().GetTrophyLayer()->GetHitTestWhenHidden()) << "no lesson the second time";
    EXPECT_TRUE(IsShown("_root.Trophy.Frame1"));
}

} // namespace
} // namespace Mivo
