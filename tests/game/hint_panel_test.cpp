// The hint panel, the reveals and the scene-local screens in the running game: the panel's time and its
// end action, the long message without portrait or dimming, the highlight a closed panel leaves, traces and
// observations with their points, statistics and notes, the notebook's texts, and the screens that wait for
// a click or for their display time.
#include "support/HintSceneFixture.h"

#include "game/core/Highlighting.h"
#include "game/core/SceneOverlays.h"
#include "game/profile/GameStatsCollector.h"
#include "game/profile/NotebookData.h"
#include "game/profile/PlayerProfile.h"
#include "game/profile/ProfileAccess.h"
#include "resources/ResourceManager.h"
#include "scene/Scene.h"
#include "scene/Transform.h"
#include "support/CapturingGraphics.h"
#include "widgets/ButtonEx.h"

#include <algorithm>

namespace Mivo {
namespace {

// Keeps images drawn at a point too, with the point as their translation.
class OverlayGraphics : public CapturingGraphics {
public:
    // With the point turned into a translation, DrawnOverlay can read the place of both kinds of
    // image draw through Translation().
    void SubmitImage(Image* image, float x, float y, const DrawImageParams* params) override
    {
        SubmitImageMatrix(image, MivoMatrix3::MakeTranslation(x, y), params);
    }
};

// Judges a panel by what the scene really draws rather than by its flags, and a reveal by the note
// it leaves in the notebook.
class HintPanelTest : public HintSceneTest {
protected:
    // What the overlay draws: a fill over the whole game area, the portrait in its place.
    struct Drawn {
        bool mDimmed = false;
        bool mPortrait = false;
    };
    // Draws the overlay once into a capture and looks for two marks in it. Both stay false unless
    // a matching draw turns up, so an empty overlay counts as neither dimmed nor with a portrait.
    Drawn DrawnOverlay(SceneCoreScreen& scene)
    {
        OverlayGraphics g;
        scene.DrawOverlay(&g);
        Drawn drawn;
        ResourceManager* resources = GetGlobalResourceManager();
        // Without the manager or the image the height is 0 and nothing is dereferenced; the
        // portrait would then be looked for at y 713. With its height of 190 the place is 768 -
        // 190 - 55 = 523.
        Image* portrait = resources != nullptr ? resources->GetImage("IMAGE_GUI_KESA_FULL") : nullptr;
        const float portraitHeight = portrait != nullptr ? portrait->GetHeight() : 0.0f;
        for (const CapturedDraw& d : g.mDraws) {
            // Only a fill of exactly the whole game area counts, so the dark box behind a text is
            // not taken for dimming. The sizes are whole numbers, which floats hold exactly; the
            // fill's colour is not looked at.
            if (d.mKind == CapturedDraw::FillDraw && d.mWidth == 1024.0f && d.mHeight == 768.0f)
                drawn.mDimmed = true;
            // The portrait stands 55 above the bottom at x 100.
            if (d.mKind == CapturedDraw::ImageDraw && d.Translation().x == 100.0f &&
                d.Translation().y == 768.0f - portraitHeight - 55.0f)
                drawn.mPortrait = true;
        }
        return drawn;
    }

    // Returns the first note of that name, or nullptr if there is none. The pointer leads into the
    // notebook's own list, so look the note up again after adding notes instead of keeping it.
    const NotebookData::sNote* FindNote(const std::string& name)
    {
        for (const NotebookData::sNote& note : App().GetNotebookData()->GetNotes())
            if (note.mName == name)
                return &note;
        return nullptr;
    }
};

TEST_F(HintPanelTest, APanelHidesAfterItsTimeOrWhenClickedAndEndsOnce)
{
    auto scene = ShowStartedScene();
    HintMenu& menu = MenuOf(*scene);
    int ended = 0;
    scene->ShowPanel("TEST_PANEL_TEXT", 5.0f, 0.5f, [&ended] { ++ended; });
    EXPECT_TRUE(menu.IsLocked());
    RunFor(1.0f);
    const Drawn drawn = DrawnOverlay(*scene);
    EXPECT_TRUE(drawn.mDimmed);
    EXPECT_TRUE(drawn.mPortrait);
    // 1.0 + 3.9 = 4.9 s is just short of the panel's 5 s; the next 0.2 s pass it.
    RunFor(3.9f);
    EXPECT_EQ(ended, 0);
    RunFor(0.2f);
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(menu.IsLocked());
    EXPECT_TRUE(IsEnding(*scene->GetPanelHint()));
    // The count must stay at 1 long after the panel has gone.
    RunFor(10.0f);
    EXPECT_EQ(ended, 1);

    // Clicked away after a second: it ends then, and its time ending later changes nothing.
    scene->ShowPanel("TEST_PANEL_TEXT", 5.0f, 0.5f, [&ended] { ++ended; });
    // The counter carries on from the first panel, so 2 means one end for this one.
    RunFor(1.0f);
    Click(300.0f, 500.0f);
    EXPECT_EQ(ended, 2);
    EXPECT_TRUE(IsEnding(*scene->GetPanelHint()));
    // Seven seconds after the panel came up, its 5 s are well past; a clock left running after the
    // click would have raised the count to 3.
    RunFor(6.0f);
    EXPECT_EQ(ended, 2);
}

TEST_F(HintPanelTest, ALongMessageHasNeitherPortraitNorDimmingAndGoesWhenClicked)
{
    auto scene = ShowStartedScene();
    int ended = 0;
    scene->ShowLongMessage("TEST_PANEL_TEXT", [&ended] { ++ended; });
    // The long message goes up in the panel's box, which is why IsPanelShown and GetPanelHint
    // answer for it.
    EXPECT_TRUE(scene->IsPanelShown());
    // The same wait as for the panel with dimming and portrait, so their absence here is not a
    // matter of the fade-in.
    RunFor(1.0f);
    const Drawn drawn = DrawnOverlay(*scene);
    EXPECT_FALSE(drawn.mDimmed);
    EXPECT_FALSE(drawn.mPortrait);
    // 61 s in all: no display time ends a long message, just the click.
    RunFor(60.0f);
    EXPECT_EQ(ended, 0);
    Click(300.0f, 500.0f);
    EXPECT_EQ(ended, 1);
    RunFor(0.5f);
    EXPECT_FALSE(scene->GetPanelHint()->IsActive());
}

TEST_F(HintPanelTest, AClosedPanelHighlightsItsPointForTwoSeconds)
{
    auto scene = ShowStartedScene();
    HintMenu& menu = MenuOf(*scene);
    scene->ShowPanel("TEST_PANEL_TEXT", 5.0f, 0.5f, nullptr);
    // The point is given while the panel is up and comes into use when the panel closes.
    scene->SetPanelHighlightPoint(300.0f, 250.0f);
    // Once the text can be read: coming up, it lets clicks through.
    RunFor(0.3f);
    // Clicked away from the stored point on purpose: a spot at x 300 must come from
    // SetPanelHighlightPoint, not from the mouse at x 600.
    Click(600.0f, 500.0f);
    const std::shared_ptr<Highlighting> highlight = scene->GetHighlighting();
    EXPECT_TRUE(scene->IsObjectZoomActive());
    ASSERT_EQ(highlight->GetSpots().size(), 1u);
    EXPECT_FLOAT_EQ(highlight->GetSpots()[0]->GetTranslation().x, 300.0f);
    EXPECT_EQ(highlight->GetAlpha(), 170);
    // Checked with an assertion, because back() on an empty list is undefined.
    ASSERT_FALSE(menu.mHoleParticles.empty());
    EXPECT_TRUE(menu.mHoleParticles.back().mShow);
    EXPECT_FLOAT_EQ(menu.mHoleParticles.back().mX, 300.0f);

    // The highlight is held at its full 170 until the two seconds are over: 1.9 s is before that,
    // 2.1 s after it. The 0.3 s further on are for the fade.
    RunFor(1.9f);
    EXPECT_TRUE(scene->IsObjectZoomActive());
    EXPECT_EQ(highlight->GetAlpha(), 170);
    RunFor(0.2f);
    EXPECT_FALSE(scene->IsObjectZoomActive()) << "OnModalClick ended it";
    EXPECT_FALSE(menu.mHoleParticles.back().mShow);
    RunFor(0.3f);
    EXPECT_TRUE(highlight->IsDone());
}

// GetHintPosition is called on the class and not on the scene, so the offset is shared. That makes
// its return to 50 as important as the move down.
TEST_F(HintPanelTest, ATraceUnderTheHintBoxMovesThatOneBoxDown)
{
    auto scene = ShowStartedScene();
    float x = 0.0f;
    float y = 0.0f;
    GamesBase::GetHintPosition(x, y);
    ASSERT_EQ(y, 50.0f);
    // At y 100 the trace lies where the box would cover it, so the box goes from 50 to 350, out of
    // its way.
    scene->RevealTrace(512.0f, 100.0f, "A", "TRACE_TOP", "TEST_NOTE1", "TEST_TEXT_10", 0.5f, false);
    GamesBase::GetHintPosition(x, y);
    EXPECT_EQ(y, 350.0f);
    float rx, ry, rw, rh;
    scene->GetHintRect(rx, ry, rw, rh);
    EXPECT_EQ(ry, 350.0f);
    // Outlasts the 3 s text of the trace, so the next message starts with nothing left to avoid
    // and returns to 50.
    RunFor(4.0f);
    scene->ShowMessage("TEST_TEXT_100");
    GamesBase::GetHintPosition(x, y);
    EXPECT_EQ(y, 50.0f);

    // A trace elsewhere leaves the box where it is.
    scene->RevealTrace(512.0f, 600.0f, "A", "TRACE_LOW", "TEST_NOTE1", "TEST_TEXT_10", 0.5f, false);
    GamesBase::GetHintPosition(x, y);
    EXPECT_EQ(y, 50.0f);
}

TEST_F(HintPanelTest, ATraceGivesPointsUnlessToldNotToButAlwaysShowsHighlightsAndNotes)
{
    const std::shared_ptr<PlayerProfile> profile = UseProfile(1);
    ASSERT_NE(profile, nullptr);
    auto scene = ShowStartedScene();
    HintMenu& menu = MenuOf(*scene);
    const std::shared_ptr<GameStatsCollector> stats = CurrentStatsCollector();
    ASSERT_NE(stats, nullptr);
    ASSERT_NE(stats->GetCurrent(), nullptr);
    // If a trace were worth 0 points, the free row and the paid row would expect the same and
    // prove nothing.
    ASSERT_GT(scene->GetTracePoints(), 0);

    struct Row {
        bool mNoPoints;
        const char* mName;
    } const rows[] = {{true, "TRACE_FREE"}, {false, "TRACE_PAID"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.mName);
        // Starting values are read anew in each row, since the first row has already added its
        // note and may have changed the totals.
        const int points = profile->GetPoints();
        const int menuPoints = menu.GetPoints();
        const int traces = stats->GetCurrent()->mTracesFound;
        // Emptied so that the sound found below can come only from this reveal.
        ClearSoundLog();
        const float shown =
            scene->RevealTrace(600.0f, 500.0f, "A", row.mName, "TEST_NOTE1", "TEST_TEXT_10", 0.5f, row.mNoPoints);
        EXPECT_EQ(shown, 3.0f);
        // The flag takes away the points in profile and menu and also the count of traces found;
        // sound, highlight and note are expected in both rows.
        const int gained = row.mNoPoints ? 0 : scene->GetTracePoints();
        EXPECT_EQ(profile->GetPoints(), points + gained);
        EXPECT_EQ(menu.GetPoints(), menuPoints + gained);
        EXPECT_EQ(stats->GetCurrent()->mTracesFound, traces + (row.mNoPoints ? 0 : 1));
        EXPECT_TRUE(scene->GetHintHint()->IsActive());
        EXPECT_TRUE(scene->IsObjectZoomActive());
        EXPECT_EQ(scene->GetHighlighting()->GetSpots().size(), 1u);
        // Asserted first, because the next line dereferences the result. The type tells the notes
        // apart: 2 for a trace, 4 for an observation, 1 for a notebook text.
        ASSERT_NE(FindNote(row.mName), nullptr);
        EXPECT_EQ(FindNote(row.mName)->mType, 2);
        EXPECT_NE(std::find(SoundLog().begin(), SoundLog().end(), "play SND_COMMON_HMMM_01"), SoundLog().end());
        ASSERT_FALSE(menu.mNotesFlown.empty());
        EXPECT_FLOAT_EQ(menu.mNotesFlown.back().mX, 600.0f);
        // The highlight goes with the text.
        RunFor(3.1f);
        EXPECT_FALSE(scene->IsObjectZoomActive());
    }
    // One flash for each of the two reveals, with points or without.
    EXPECT_EQ(menu.mNoteFlashes, 2);
}

TEST_F(HintPanelTest, AnObservationRevealedTwiceGivesItsPointsTwiceAndOneNote)
{
    const std::shared_ptr<PlayerProfile> profile = UseProfile(1);
    // The scene file's pictures first, as every other user of the test scene has them.
    ASSERT_TRUE(LoadResources(SceneCoreScreen::kManifest, SceneCoreScreen::kGroup));
    auto scene = ShowStartedScene();
    // Brings in the Door object, under which the clip of the particles is looked up below.
    ASSERT_TRUE(scene->LoadSceneFile());
    const std::shared_ptr<GameStatsCollector> stats = CurrentStatsCollector();
    ASSERT_NE(stats, nullptr);
    const int points = profile->GetPoints();
    const int observations = stats->GetCurrent()->mObservationsFound;
    ASSERT_GT(scene->GetObservationPoints(), 0);
    // Both reveals use the same name, so the points are added twice while the note must stay
    // single.
    for (int i = 0; i < 2; ++i)
        scene->RevealObservation(300.0f, 400.0f, "A", "Door", "TEST_NOTE2", "TEST_TEXT_10", 0.2f);
    EXPECT_EQ(profile->GetPoints(), points + 2 * scene->GetObservationPoints());
    // Compared with the plain total, as the menu starts from 0 here; the profile is measured
    // against its earlier value.
    EXPECT_EQ(MenuOf(*scene).GetPoints(), 2 * scene->GetObservationPoints());
    EXPECT_EQ(stats->GetCurrent()->mObservationsFound, observations + 2);
    ASSERT_NE(FindNote("Door"), nullptr);
    EXPECT_EQ(FindNote("Door")->mType, 4);
    // Counted over the whole list, because FindNote stops at the first match and would not show a
    // duplicate.
    EXPECT_EQ(std::count_if(App().GetNotebookData()->GetNotes().begin(), App().GetNotebookData()->GetNotes().end(),
                            [](const NotebookData::sNote& note) { return note.mName == "Door"; }),
              1);
    // The particles follow the object: a clip of their own under it.
    EXPECT_NE(scene->GetOwnScene()->GetClip("_root.Door.__ObsParticleClipDoor"), nullptr);
    // No highlight, and the hint box stays where it is.
    EXPECT_FALSE(scene->IsObjectZoomActive());
}

TEST_F(HintPanelTest, NotebookTextsAreCollectedWhileTheyExist)
{
    // The notebook keeps its notes in the current profile.
    ASSERT_NE(UseProfile(1), nullptr);
    auto scene = ShowStartedScene();
    // TEST_NOTE is a stem: the numbers 1 and 2 are appended for as long as a text exists. The note
    // keeps these ids, not the wording behind them.
    scene->AddNotebookTexts("TEST_NOTE", "A");
    const NotebookData::sNote* note = FindNote("TEST_NOTE");
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->mType, 1);
    const std::vector<NotebookLocation>& locations = App().GetNotebookData()->GetLocations();
    // Guards the index below: cast to size_t, -1 would become a huge number and read outside the
    // list.
    ASSERT_GT(note->mLocation, -1);
    EXPECT_EQ(locations[static_cast<size_t>(note->mLocation)].mId, "A");
    EXPECT_EQ(note->mLines, (std::vector<std::string>{"TEST_NOTE1", "TEST_NOTE2"}));
    scene->AddCutsceneNotes("TEST_NONE", "A");
    EXPECT_EQ(FindNote("TEST_NONE"), nullptr) << "nothing found, nothing added";
}

TEST_F(HintPanelTest, ASceneScreenStaysUntilItsInvisibleButtonIsClicked)
{
    auto scene = ShowStartedScene();
    const auto screen = std::make_shared<cFadingSceneScreen>();
    // The manager has to take the screen before the button is asked for, since a screen without a
    // manager gets none.
    ASSERT_EQ(scene->GetScreensManager()->AddScreen("CloseUp", screen), screen);
    ASSERT_NE(screen->GetButton(), nullptr);
    EXPECT_FALSE(screen->IsActive());
    // Put away so that it cannot take the click meant for the screen's button.
    scene->ShowModalLayer(false);
    screen->Show();
    // Far below a scene screen's default display time of 10000 s, so the click is what closes it
    // here.
    RunFor(30.0f);
    EXPECT_TRUE(screen->IsActive());
    EXPECT_FLOAT_EQ(screen->GetAlpha(), 1.0f);
    Click(700.0f, 600.0f);
    EXPECT_TRUE(screen->IsFading());
    // Enough for the half-second fade, after which the screen becomes inactive.
    RunFor(0.6f);
    EXPECT_FALSE(screen->IsActive());
}

TEST_F(HintPanelTest, TheTimedMessageEndsAfterItsDisplayTime)
{
    auto scene = ShowStartedScene();
    const std::shared_ptr<Scene> timed = Scene::Create();
    ASSERT_TRUE(timed->Load("properties/SceneTestTimed.xml"));
    int ended = 0;
    // Registered before the message is shown, so that its end cannot be missed.
    scene->SetTimedMessageCallback([&ended] { ++ended; });
    scene->ShowTimedMessage(timed);
    const std::shared_ptr<cFadingSceneScreen> screen = scene->GetMajorHintScreen();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->GetScene(), timed);
    // The display time is enclosed by 1.9 s and 2.1 s; the 0.6 s after that cover the fade, and
    // the callback must have run once by then.
    RunFor(1.9f);
    EXPECT_TRUE(screen->IsActive());
    EXPECT_FALSE(screen->IsFading());
    RunFor(0.2f);
    EXPECT_TRUE(screen->IsFading());
    RunFor(0.6f);
    EXPECT_FALSE(screen->IsActive());
    EXPECT_EQ(ended, 1);
}

} // namespace
} // namespace Mivo
