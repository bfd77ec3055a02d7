// The notebook screen in the running game: the pages of a chapter with their counter, arrows and sketches, the
// bookmarks of notes and letters, the map of the discovered chapters and locations, the one-time lesson, the
// screen opened and closed from the HUD's notebook button, and tuning values that are missing or broken.
#include "support/HudScene.h"

#include "game/core/Hint.h"
#include "game/core/HintArrow.h"
#include "game/frontend/LocationFactory.h"
#include "game/frontend/NotebookScreen.h"
#include "game/profile/NotebookData.h"
#include "game/profile/PlayerProfile.h"
#include "game/profile/ProfileAccess.h"
#include "scene/Clip.h"
#include "scene/Fader.h"
#include "scene/FaderInf.h"
#include "scene/ImageExRenderable.h"
#include "scene/RenderableString.h"
#include "scene/Scene.h"
#include "scene/TransModifiers.h"
#include "scene/Transform.h"
#include "widgets/ButtonEx.h"

#include <gtest/gtest.h>

namespace Mivo {
namespace {

// Drives the real notebook screen with simulated input and reads the result from its getters and
// from the clips of its scene. The tests share one order: choose the profile, put notes, letters
// or discoveries into it, then show the screen, because the opening page, the bookmark and the map
// are expected to reflect what the profile already holds.
class NotebookScreenTest : public HudFixture {
protected:
    // Hands out a reference to the app's own notebook data, so what a test adds here is what the
    // screen shows. The tests that use it choose their profile first.
    NotebookInfo& Notebook() { return *App().GetNotebookData(); }

    // A profile that has seen the lesson, so no message covers the pages.
    void UseTaughtProfile(int number = 1)
    {
        // The profile comes first, so that the lesson record goes into the one the test plays
        // with.
        UseProfile(number);
        // A finished lesson is kept as a completed game under this key; the lesson tests read the
        // same key back.
        ProfileAddCompletedGame(NotebookScreen::kLessonRecord);
    }

    // Shown over the top screen and built; the first page's fades (out, then in) done.
    std::shared_ptr<NotebookScreen> Open(const std::string& sceneFile = std::string())
    {
        auto notebook = std::make_shared<NotebookScreen>(&App());
        // An empty name leaves the screen with the scene file it has by default. Another one has
        // to be set before Show, which starts the build.
        if (!sceneFile.empty())
            notebook->SetSceneFile(sceneFile);
        Show(notebook);
        // The loading is waited for only once the build has succeeded. A failure of either gives
        // null, so callers assert the result before they touch it.
        if (!WaitForBuild(*notebook) || !WaitUntil([&] { return App().IsLoadingSettled(); }))
            return nullptr;
        // One fading time for the old text to go and one for the new to come, plus a margin: with
        // a fading time of 0.3 the wait would be 0.65 seconds.
        RunFor(2.0f * notebook->GetTextFadingTime() + 0.05f);
        return notebook;
    }

    // The right arrow serves as the sign that the screen is built, as it is null until then. The
    // failure is reported with EXPECT and returned as a bool, because gtest's ASSERT macros cannot
    // be used in a function that returns a value; the caller decides whether to stop.
    bool WaitForBuild(NotebookScreen& notebook)
    {
        WaitUntil([&] { return notebook.GetRightArrow() != nullptr; });
        EXPECT_NE(notebook.GetRightArrow(), nullptr) << "the notebook was not built";
        return notebook.GetRightArrow() != nullptr;
    }

    // Three observations of location "A" (chapter "1"), in order.
    void AddThreeNotes()
    {
        // Numbers start at 1, so note i lands on page i and its text names the page. The name
        // matters too: the sketch of "TEST_NOTE_3" is looked for as
        // "IMAGE_NOTE_SKETCH_TEST_NOTE_3".
        for (int i = 1; i <= 3; ++i)
            Notebook().AddNote(NotebookInfo::NoteObservation, "A", "TEST_NOTE_" + std::to_string(i),
                               "TEST_NOTE_TEXT_" + std::to_string(i));
    }

    // Clicks an object through its button and lets one frame pass, so the caller reads the state
    // after the click. A null object, or a button that cannot be clicked, gives false.
    bool ClickObject(const std::shared_ptr<ActiveObject>& object)
    {
        if (!object)
            return false;
        const bool clicked = ClickButton(object->GetButton());
        Step();
        return clicked;
    }

    // The mouse over the button where the hit test finds it; false when no point of it can be hit.
    bool HoverOver(const std::shared_ptr<ActiveObject>& object)
    {
        // A null object ends up as "no point", the same as a button nothing of which can be hit,
        // so one check below covers both.
        const std::optional<TPoint<int>> at = object ? HitPointOf(*object->GetButton()) : std::nullopt;
        if (!at)
            return false;
        // Only moves the mouse, without a step: the tests read glows and wavers straight after it.
        MoveTo(static_cast<float>(at->mX), static_cast<float>(at->mY));
        return true;
    }
    // The mouse on the blank middle of the page, over no button.
    void MoveOffButtons() { MoveTo(100.0f, 400.0f); }

    // Escape, as a player closes the notebook, and until the screen has gone.
    bool CloseByEscape(const std::shared_ptr<NotebookScreen>& notebook)
    {
        PressKey(27);
        // The caller's pointer keeps the closed screen alive, so comparing it with the new top
        // screen stays valid and its getters can still be read afterwards.
        return WaitUntil([&] { return App().GetTopScreen() != notebook; });
    }

    // The lesson's first message comes a moment after the build.
    bool WaitForLesson(NotebookScreen& notebook)
    {
        return WaitUntil([&] { return notebook.GetHintHint()->IsActive(); });
    }

    // The clip's own translation, not its absolute one, so a child such as "BookmarkLetters.image"
    // can be seen moving while its parent tab stays still. The path must exist, as nothing on the
    // way is checked for null.
    static MivoVector2 Place(NotebookScreen& notebook, const std::string& path)
    {
        return notebook.GetNotebookScene()->GetClip(path)->GetTransform()->GetTranslation();
    }

    // Null when the scene has no such picture at the path, which is how a test tells a piece that
    // is absent from one that is merely hidden.
    static std::shared_ptr<TImageExRenderable> Picture(NotebookScreen& notebook, const std::string& path)
    {
        return notebook.GetNotebookScene()->GetContentAs<TImageExRenderable>(path);
    }

    // Chapter "1" gives the path "_root.Map.MAP_1_GLOW". Null when the scene has no glow for the
    // chapter.
    static std::shared_ptr<TFaderInf> Glow(NotebookScreen& notebook, const std::string& chapter)
    {
        return notebook.GetNotebookScene()->GetContentAs<TFaderInf>("_root.Map.MAP_" + chapter + "_GLOW");
    }

    // The chapter's glow counts as lit only when it exists, its fader is running and the fader's
    // lower bound is 0.5. The exact comparison is sound because 0.5 has an exact float value.
    static bool IsGlowing(NotebookScreen& notebook, const std::string& chapter)
    {
        const std::shared_ptr<TFaderInf> glow = Glow(notebook, chapter);
        return glow && glow->IsRunning() && glow->GetMinValue() == 0.5f;
    }
};

TEST_F(NotebookScreenTest, WithoutNotesThePageSaysSoOnChapterOne)
{
    UseTaughtProfile();
    const std::shared_ptr<NotebookScreen> notebook = Open();
    ASSERT_NE(notebook, nullptr);
    EXPECT_EQ(notebook->GetChapter(), "1");
    EXPECT_EQ(notebook->GetPageText(), L"Nothing written here yet.");
    // With no pages the counter is a single space, neither empty nor "0/0".
    EXPECT_EQ(notebook->GetPageCounter(), L" ");
    EXPECT_EQ(notebook->GetChapterTitle(), L"The Harbour");
    EXPECT_FALSE(notebook->GetLeftArrow()->IsActive());
    EXPECT_FALSE(notebook->GetRightArrow()->IsActive());
    // The texts on the page are the ones shown, faded in.
    EXPECT_EQ(notebook->GetPageTextContent()->GetText(), L"Nothing written here yet.");
    EXPECT_FLOAT_EQ(notebook->GetPageTextContent()->GetFader()->GetValue(), 1.0f);
    EXPECT_EQ(notebook->GetCounterContent()->GetText(), L" ");
    EXPECT_FALSE(notebook->IsLettersMode());
    EXPECT_TRUE(notebook->GetMapButtons().empty());
}

// Walks from the last of three pages to the first and back, trying each end once more to see that
// nothing moves there.
TEST_F(NotebookScreenTest, ThreePagesCountAndTheArrowsFollowTheEnds)
{
    UseTaughtProfile();
    AddThreeNotes();
    const std::shared_ptr<NotebookScreen> notebook = Open();
    ASSERT_NE(notebook, nullptr);
    // The newest note's page comes first: the last one.
    EXPECT_EQ(notebook->GetPageCounter(), L"3/3");
    EXPECT_EQ(notebook->GetPageText(), L"TEST_NOTE_TEXT_3");
    EXPECT_TRUE(notebook->GetLeftArrow()->IsActive());
    EXPECT_FALSE(notebook->GetRightArrow()->IsActive());

    // One click on an arrow and the state expected after it. The rows form a sequence: each starts
    // from the page the row before it left, so they cannot be reordered on their own.
    struct Turn {
        bool mLeft;
        const wchar_t* mCounter;
        const wchar_t* mText;
        bool mLeftActive;
        bool mRightActive;
        // Also chooses how the row clicks: 0 means the arrow is disabled and the click goes to the
        // place where it is drawn, 1 means it must be hit and turn the page.
        int mPageSounds;
    };
    // The pages go 3, 3, 2, 1, 1, 2, 3, counting the opening one. The left arrow is off only on
    // page 1 and the right one only on page 3.
    const Turn turns[] = {
        {false, L"3/3", L"TEST_NOTE_TEXT_3", true, false, 0}, // the right arrow is off on the last page
        {true, L"2/3", L"TEST_NOTE_TEXT_2", true, true, 1},
        {true, L"1/3", L"TEST_NOTE_TEXT_1", false, true, 1},
        {true, L"1/3", L"TEST_NOTE_TEXT_1", false, true, 0}, // the left arrow is off on the first page
        {false, L"2/3", L"TEST_NOTE_TEXT_2", true, true, 1},
        {false, L"3/3", L"TEST_NOTE_TEXT_3", true, false, 1},
    };
    for (const Turn& turn : turns) {
        SCOPED_TRACE(std::wstring(turn.mCounter) + (turn.mLeft ? L" after left" : L" after right"));
        // Cleared for each row, so the count below covers this turn alone.
        ClearSoundLog();
        const std::shared_ptr<ActiveObject> arrow = turn.mLeft ? notebook->GetLeftArrow() : notebook->GetRightArrow();
        // A disabled arrow takes no click: where it is drawn, the click finds nothing of it.
        if (turn.mPageSounds == 0) {
            ClickMiddleOf(*arrow->GetButton());
            Step();
        } else {
            ASSERT_TRUE(ClickObject(arrow));
        }
        RunFor(2.0f * notebook->GetTextFadingTime() + 0.05f);
        EXPECT_EQ(notebook->GetPageCounter(), turn.mCounter);
        // The getter above tells the page the screen is on; this tells the text really shown,
        // which changes only as the fade goes on. Both have to agree once the wait is over.
        EXPECT_EQ(notebook->GetCounterContent()->GetText(), turn.mCounter);
        EXPECT_EQ(notebook->GetPageTextContent()->GetText(), turn.mText);
        EXPECT_EQ(notebook->GetLeftArrow()->IsActive(), turn.mLeftActive);
        EXPECT_EQ(notebook->GetRightArrow()->IsActive(), turn.mRightActive);
        EXPECT_EQ(Played("SND_COMMON_NOTEBOOK_PAGE"), turn.mPageSounds);
        if (turn.mPageSounds == 0) {
            EXPECT_TRUE(SoundLog().empty()) << "a disabled direction plays nothing";
        }
    }
}

// The last entry added decides the opening page: letter "TEST_LETTER_2" of location "D1" brings up
// chapter "2", the letters bookmark and page 2 of 2, although chapter "1" has three notes.
TEST_F(NotebookScreenTest, ANewestLetterOpensTheLettersOnItsLastPage)
{
    UseTaughtProfile();
    AddThreeNotes();
    Notebook().AddNoteVariant(NotebookInfo::NoteLetter, "C", "TEST_LETTER_1", {"TEST_LINE_1"});
    // A letter may consist of several lines; these two come out as one page joined by a line
    // break.
    Notebook().AddNoteVariant(NotebookInfo::NoteLetter, "D1", "TEST_LETTER_2", {"TEST_LINE_2", "TEST_LINE_3"});
    const std::shared_ptr<NotebookScreen> notebook = Open();
    ASSERT_NE(notebook, nullptr);
    // Taken before any click, so it is the place of the tab that is not selected.
    const MivoVector2 notesPlace = Place(*notebook, "_root.BookmarkNotes");
    EXPECT_TRUE(notebook->IsLettersMode());
    EXPECT_EQ(notebook->GetChapter(), "2");
    EXPECT_EQ(notebook->GetChapterTitle(), L"The Old Mill");
    EXPECT_EQ(notebook->GetPageCounter(), L"2/2");
    EXPECT_EQ(notebook->GetPageText(), L"TEST_LINE_2\nTEST_LINE_3");
    EXPECT_FALSE(notebook->GetLettersBookmark()->IsActive()) << "the selected bookmark takes no clicks";
    EXPECT_TRUE(notebook->GetNotesBookmark()->IsActive());
    const MivoVector2 lettersPlace = Place(*notebook, "_root.BookmarkLetters");
    // The selected tab is shifted by (-1, -10) from its resting place: 780 becomes 779 and 215
    // becomes 205.
    EXPECT_NEAR(lettersPlace.x, 780.0f - 1.0f, 0.01f);
    EXPECT_NEAR(lettersPlace.y, 215.0f - 10.0f, 0.01f);
    EXPECT_NEAR(notesPlace.y, 215.0f, 0.01f);

    // The notes of the same chapter, from page 1: chapter "2" has none.
    ASSERT_TRUE(ClickObject(notebook->GetNotesBookmark()));
    RunFor(0.7f);
    EXPECT_FALSE(notebook->IsLettersMode());
    EXPECT_EQ(notebook->GetChapter(), "2");
    // The index counts from 0 while the counter counts from 1. For an empty chapter the index is
    // still 0.
    EXPECT_EQ(notebook->GetPageIndex(), 0);
    EXPECT_EQ(notebook->GetPageCounter(), L" ");
    EXPECT_TRUE(notebook->GetLettersBookmark()->IsActive());
    EXPECT_FALSE(notebook->GetNotesBookmark()->IsActive());
    // The two tabs have changed roles: letters is back at 215 and notes now stands at 205.
    EXPECT_NEAR(Place(*notebook, "_root.BookmarkLetters").y, 215.0f, 0.01f);
    EXPECT_NEAR(Place(*notebook, "_root.BookmarkNotes").y, 205.0f, 0.01f);
}

// The letters are added before the notes, so that the notes are the newest and the screen opens on
// them. "A" and "B" both belong to chapter "1", which therefore has two letters.
TEST_F(NotebookScreenTest, SwitchingBookmarksGoesBackToPageOne)
{
    UseTaughtProfile();
    Notebook().AddNoteVariant(NotebookInfo::NoteLetter, "A", "TEST_LETTER_1", {"TEST_LINE_1"});
    Notebook().AddNoteVariant(NotebookInfo::NoteLetter, "B", "TEST_LETTER_2", {"TEST_LINE_2"});
    AddThreeNotes();
    const std::shared_ptr<NotebookScreen> notebook = Open();
    ASSERT_NE(notebook, nullptr);
    EXPECT_EQ(notebook->GetPageCounter(), L"3/3");
    ASSERT_TRUE(ClickObject(notebook->GetLettersBookmark()));
    RunFor(0.7f);
    EXPECT_TRUE(notebook->IsLettersMode());
    EXPECT_EQ(notebook->GetPageCounter(), L"1/2");
    EXPECT_EQ(notebook->GetPageText(), L"TEST_LINE_1");
    // The letters are moved to their second page before switching back. The notes must then show
    // 1/3: neither the 3/3 they were left on nor the index carried over from the letters, which
    // would give 2/3.
    ASSERT_TRUE(ClickObject(notebook->GetRightArrow()));
    RunFor(0.7f);
    EXPECT_EQ(notebook->GetPageCounter(), L"2/2");
    ASSERT_TRUE(ClickObject(notebook->GetNotesBookmark()));
    RunFor(0.7f);
    EXPECT_EQ(notebook->GetPageCounter(), L"1/3");
    EXPECT_EQ(notebook->GetPageText(), L"TEST_NOTE_TEXT_1");
}

// Guards against a slide that starts afresh from wherever the picture is: the picture must end 25
// up and 3 left, where two added slides would make it 50 and 6.
TEST_F(NotebookScreenTest, HoveringABookmarkTwiceMovesItOnce)
{
    UseTaughtProfile();
    const std::shared_ptr<NotebookScreen> notebook = Open();
    ASSERT_NE(notebook, nullptr);
    // The picture inside the tab moves under the mouse; the tab itself is noted separately on the
    // next line to prove that it does not.
    const MivoVector2 start = Place(*notebook, "_root.BookmarkLetters.image");
    const MivoVector2 tab = Place(*notebook, "_root.BookmarkLetters");
    // Onto the bookmark, then on along it while it rises.
    ASSERT_TRUE(HoverOver(notebook->GetLettersBookmark()));
    RunFor(0.1f);
    ASSERT_TRUE(HoverOver(notebook->GetLettersBookmark()));
    RunFor(notebook->GetBookmarkSlideTime() + 0.1f);
    MivoVector2 at = Place(*notebook, "_root.BookmarkLetters.image");
    EXPECT_NEAR(at.x, start.x - 3.0f, 0.01f);
    EXPECT_NEAR(at.y, start.y - 25.0f, 0.01f);
    // Label and picture keep a fixed distance, the label 8 above the picture, so both have risen
    // by the same amount.
    EXPECT_NEAR(Place(*notebook, "_root.BookmarkLetters.text").y - at.y, -8.0f, 0.01f) << "its label rises with it";
    EXPECT_NEAR(Place(*notebook, "_root.BookmarkLetters").y, tab.y, 0.01f) << "the tab's button stays";
    MoveOffButtons();
    // A second move over the blank page mirrors the double hover: the way back must not be added
    // twice either, and the picture has to end exactly where it started.
    MoveTo(110.0f, 410.0f);
    RunFor(notebook->GetBookmarkSlideTime() + 0.1f);
    at = Place(*notebook, "_root.BookmarkLetters.image");
    EXPECT_NEAR(at.x, start.x, 0.01f);
    EXPECT_NEAR(at.y, start.y, 0.01f);
}

TEST_F(NotebookScreenTest, ArrowsGlowAndWaverUnderTheMouse)
{
    UseTaughtProfile();
    // On the last of three pages the left arrow takes the mouse.
    AddThreeNotes();
    const std::shared_ptr<NotebookScreen> notebook = Open();
    ASSERT_NE(notebook, nullptr);
    ASSERT_NE(notebook->GetLeftWaver(), nullptr);
    EXPECT_FALSE(notebook->GetLeftWaver()->mEnabled);
    // The amplitude is already set while the waver is off; hovering only switches it on.
    EXPECT_FLOAT_EQ(notebook->GetLeftWaver()->mAmplitudeY, 4.0f);
    ASSERT_TRUE(HoverOver(notebook->GetLeftArrow()));
    EXPECT_TRUE(notebook->GetLeftWaver()->mEnabled);
    EXPECT_FALSE(notebook->GetRightWaver()->mEnabled);
    EXPECT_TRUE(Picture(*notebook, "_root.ArrowLeft.ArrowClip.glow")->IsVisible());
    MoveOffButtons();
    EXPECT_FALSE(notebook->GetLeftWaver()->mEnabled);
    EXPECT_FALSE(Picture(*notebook, "_root.ArrowLeft.ArrowClip.glow")->IsVisible());
}

TEST_F(NotebookScreenTest, APageWithASketchShowsItAndAPageWithoutFadesItOut)
{
    UseTaughtProfile();
    // Loaded before the screen opens, as the sketches of notes 1 and 3 come from this group. Note
    // 2 has none on purpose.
    ASSERT_TRUE(LoadResources("properties/test/NotebookTest_res.xml", "NotebookTest"));
    AddThreeNotes();
    const std::shared_ptr<NotebookScreen> notebook = Open();
    ASSERT_NE(notebook, nullptr);
    // Fetched again after each page turn, because a new sketch may replace the picture object and
    // an old pointer would then show the wrong one.
    std::shared_ptr<TImageExRenderable> sketch = Picture(*notebook, "_root.Sketch.image");
    ASSERT_NE(sketch, nullptr) << "note 3 has a sketch";
    EXPECT_EQ(sketch->GetResourceId(), "IMAGE_NOTE_SKETCH_TEST_NOTE_3");
    EXPECT_FLOAT_EQ(sketch->GetFader()->GetValue(), 1.0f);
    ASSERT_TRUE(ClickObject(notebook->GetLeftArrow()));
    RunFor(0.7f);
    sketch = Picture(*notebook, "_root.Sketch.image");
    ASSERT_NE(sketch, nullptr);
    EXPECT_EQ(sketch->GetResourceId(), "IMAGE_NOTE_SKETCH_TEST_NOTE_3") << "note 2 has none: the old one stays";
    EXPECT_FLOAT_EQ(sketch->GetFader()->GetValue(), 0.0f);
    ASSERT_TRUE(ClickObject(notebook->GetLeftArrow()));
    RunFor(0.7f);
    sketch = Picture(*notebook, "_root.Sketch.image");
    EXPECT_EQ(sketch->GetResourceId(), "IMAGE_NOTE_SKETCH_TEST_NOTE_1");
    EXPECT_FLOAT_EQ(sketch->GetFader()->GetValue(), 1.0f);
    // After sketch 3 has given way to sketch 1 the clip still has a single child, so replaced
    // pictures do not pile up.
    EXPECT_EQ(notebook->GetNotebookScene()->GetClip("_root.Sketch")->GetChildCount(), 1);
}

TEST_F(NotebookScreenTest, TheMapShowsWhatWasDiscoveredAndItsIconsTurnToTheirChapter)
{
    UseTaughtProfile();
    Notebook().MarkLocationDiscovered("A");
    // Built by hand instead of with Open, whose waiting for the text would use up part of the
    // map's fade before it could be watched.
    auto notebook = std::make_shared<NotebookScreen>(&App());
    Show(notebook);
    ASSERT_TRUE(WaitForBuild(*notebook));
    ASSERT_EQ(notebook->GetMapButtons().size(), 1u);
    EXPECT_EQ(notebook->GetMapButtons()[0]->GetName(), "ICON_A");
    const float fade = notebook->GetMapFadeTime();
    // The checks on the way need a fade of some length; with one near zero the value would already
    // be 1 at the first look.
    ASSERT_GT(fade, 0.1f);
    const auto piece = Picture(*notebook, "_root.Map.MAP_1");
    const auto icon = Picture(*notebook, "_root.Map.ICON_A.icon");
    ASSERT_TRUE(piece && icon);
    EXPECT_TRUE(piece->IsVisible());
    EXPECT_TRUE(icon->IsVisible());
    EXPECT_LT(piece->GetFader()->GetValue(), 0.1f);
    // The fade is linear: after half of its time the value is about 0.5, within 0.05 for the
    // frames already passed. The second half gets a small margin, so it is surely finished.
    RunFor(fade / 2.0f);
    EXPECT_NEAR(piece->GetFader()->GetValue(), 0.5f, 0.05f);
    EXPECT_NEAR(icon->GetFader()->GetValue(), 0.5f, 0.05f);
    RunFor(fade / 2.0f + 0.05f);
    EXPECT_FLOAT_EQ(piece->GetFader()->GetValue(), 1.0f);
    EXPECT_FLOAT_EQ(icon->GetFader()->GetValue(), 1.0f);
    // The piece is in the scene but not visible, unlike a piece the scene lacks, for which Picture
    // gives null.
    EXPECT_FALSE(Picture(*notebook, "_root.Map.MAP_2")->IsVisible()) << "undiscovered chapters stay hidden";
    EXPECT_FALSE(Picture(*notebook, "_root.Map.ICON_B.icon")->IsVisible());
    EXPECT_TRUE(IsGlowing(*notebook, "1"));
    EXPECT_FALSE(Glow(*notebook, "2")->IsRunning());

    // Hovering an icon shows its glow.
    ASSERT_TRUE(HoverOver(notebook->GetMapButtons()[0]));
    EXPECT_TRUE(Picture(*notebook, "_root.Map.ICON_A.glow")->IsVisible());
    MoveOffButtons();
    EXPECT_FALSE(Picture(*notebook, "_root.Map.ICON_A.glow")->IsVisible());
}

TEST_F(NotebookScreenTest, AnIconOfAnotherChapterMovesTheGlowAndShowsItsLastPage)
{
    UseTaughtProfile();
    // The buttons come out in this order: index 1 is "B", which shares chapter "1" with "A", and
    // index 2 is "C" of chapter "2".
    for (const char* id : {"A", "B", "C", "D1"})
        Notebook().MarkLocationDiscovered(id);
    // The traces go in before the three notes, so that chapter "1" is still the one that opens.
    Notebook().AddNote(NotebookInfo::NoteTrace, "C", "TEST_C_1", "TEST_C_TEXT_1");
    Notebook().AddNote(NotebookInfo::NoteTrace, "D1", "TEST_C_2", "TEST_C_TEXT_2");
    AddThreeNotes();
    const std::shared_ptr<NotebookScreen> notebook = Open();
    ASSERT_NE(notebook, nullptr);
    ASSERT_EQ(notebook->GetMapButtons().size(), 4u);
    // Page 2 of 3 is neither the first nor the last page, so a click that wrongly turned the
    // chapter afresh would show in the counter.
    ASSERT_TRUE(ClickObject(notebook->GetLeftArrow()));
    RunFor(0.7f);
    ASSERT_EQ(notebook->GetPageCounter(), L"2/3");

    // An icon of the current chapter changes nothing.
    ASSERT_TRUE(ClickObject(notebook->GetMapButtons()[1]));
    RunFor(0.7f);
    EXPECT_EQ(notebook->GetChapter(), "1");
    EXPECT_EQ(notebook->GetPageCounter(), L"2/3");
    EXPECT_TRUE(IsGlowing(*notebook, "1"));

    ASSERT_TRUE(ClickObject(notebook->GetMapButtons()[2]));
    RunFor(0.7f);
    EXPECT_EQ(notebook->GetChapter(), "2");
    EXPECT_EQ(notebook->GetChapterTitle(), L"The Old Mill");
    EXPECT_EQ(notebook->GetPageCounter(), L"2/2");
    EXPECT_EQ(notebook->GetPageText(), L"TEST_C_TEXT_2");
    EXPECT_FALSE(notebook->IsLettersMode()) << "the bookmark stays";
    EXPECT_TRUE(IsGlowing(*notebook, "2"));
    EXPECT_FALSE(Glow(*notebook, "1")->IsRunning());
    // The old glow must be fully dark as well as stopped; a fader halted halfway would leave
    // chapter "1" faintly lit.
    EXPECT_FLOAT_EQ(Glow(*notebook, "1")->GetValue(), 0.0f);
}

TEST_F(NotebookScreenTest, TheLessonRunsOncePerProfileAndAgainWhenLeftMidway)
{
    UseProfile(1);
    Notebook().MarkLocationDiscovered("A");
    // Closed after the first hint: nothing is recorded.
    std::shared_ptr<NotebookScreen> notebook = Open();
    ASSERT_NE(notebook, nullptr);
    ASSERT_TRUE(WaitForLesson(*notebook));
    EXPECT_EQ(notebook->GetHintHint()->GetText(), "TUT_HINT_1");
    // The same blank spot that MoveOffButtons uses, so the click moves the lesson on without
    // pressing a button of the page.
    Click(100.0f, 400.0f);
    RunFor(0.5f);
    EXPECT_EQ(notebook->GetHintHint()->GetText(), "TUT_HINT_2");
    CloseByEscape(notebook);
    EXPECT_NE(App().GetTopScreen(), notebook);
    EXPECT_FALSE(ProfileIsGameCompleted(NotebookScreen::kLessonRecord));

    // From the start again, through its four steps.
    notebook = Open();
    ASSERT_NE(notebook, nullptr);
    ASSERT_TRUE(WaitForLesson(*notebook));
    // Each hint is checked before the click that dismisses it, and the record has to be absent
    // every time: it is written only after the fourth click.
    for (const char* hint : {"TUT_HINT_1", "TUT_HINT_2", "TUT_HINT_3", "TUT_HINT_4"}) {
        SCOPED_TRACE(hint);
        EXPECT_EQ(notebook->GetHintHint()->GetText(), hint);
        EXPECT_TRUE(notebook->GetHintHint()->IsActive());
        EXPECT_FALSE(ProfileIsGameCompleted(NotebookScreen::kLessonRecord));
        Click(100.0f, 400.0f);
        RunFor(0.5f);
    }
    EXPECT_TRUE(ProfileIsGameCompleted(NotebookScreen::kLessonRecord));
    ASSERT_TRUE(CloseByEscape(notebook));

    // Once is enough.
    notebook = Open();
    ASSERT_NE(notebook, nullptr);
    // The lesson starts a moment after the build, so its absence means something only after a
    // wait.
    RunFor(1.0f);
    EXPECT_FALSE(notebook->GetHintHint()->IsActive());
}

TEST_F(NotebookScreenTest, WithoutAPlaceOnTheMapTheLessonPointsAtFixedSpots)
{
    UseProfile(1);
    const std::shared_ptr<NotebookScreen> notebook = Open();
    ASSERT_NE(notebook, nullptr);
    // With nothing discovered there is no icon on the map for the arrow to point at, which is the
    // case this test is about.
    ASSERT_TRUE(notebook->GetMapButtons().empty());
    ASSERT_NE(notebook->GetPointArrow(), nullptr);
    ASSERT_TRUE(WaitForLesson(*notebook));
    EXPECT_EQ(notebook->GetHintHint()->GetText(), "TUT_HINT_1");
    // Only hints 2 to 4 have a target checked here; the first is checked by its text alone. Each
    // round clicks the hint before away and then looks at the next.
    const struct {
        const char* mHint;
        float mX;
        float mY;
    } points[] = {{"TUT_HINT_2", 333.0f, 240.0f}, {"TUT_HINT_3", 700.0f, 230.0f}, {"TUT_HINT_4", 601.0f, 734.0f}};
    for (const auto& point : points) {
        SCOPED_TRACE(point.mHint);
        Click(100.0f, 400.0f);
        RunFor(0.5f);
        EXPECT_EQ(notebook->GetHintHint()->GetText(), point.mHint);
        EXPECT_NEAR(notebook->GetPointArrow()->GetTargetX(), point.mX, 1.0f);
        EXPECT_NEAR(notebook->GetPointArrow()->GetTargetY(), point.mY, 1.0f);
    }
    Click(100.0f, 400.0f);
    RunFor(0.5f);
    EXPECT_TRUE(ProfileIsGameCompleted(NotebookScreen::kLessonRecord));
}

TEST_F(NotebookScreenTest, TheNotebookButtonOpensItOverTheSceneAndItsExitReleasesTheScene)
{
    UseTaughtProfile();
    const std::shared_ptr<HudScene> scene = ShowHud();
    ASSERT_TRUE(ClickButton(Menu().GetNoteButton()));
    // The scene's HUD is blocked once by the click, stays at one while the notebook is open and
    // must return to zero when it closes. A count left above zero would keep the scene from taking
    // input.
    EXPECT_EQ(Menu().GetInputBlockCount(), 1);
    std::shared_ptr<NotebookScreen> notebook;
    // The cast gives null until the notebook is the top screen, so the condition both waits for it
    // and stores it.
    WaitUntil([&] { return (notebook = std::dynamic_pointer_cast<NotebookScreen>(App().GetTopScreen())) != nullptr; });
    ASSERT_NE(notebook, nullptr) << "pushed after the scene's leave delay";
    ASSERT_TRUE(WaitForBuild(*notebook));
    EXPECT_EQ(Menu().GetInputBlockCount(), 1);
    // The notebook's own HUD is there only for its yes/no question.
    ASSERT_NE(notebook->GetMenu(), nullptr);
    EXPECT_TRUE(notebook->GetMenu()->IsCustomDraw());
    EXPECT_FALSE(notebook->GetMenu()->GetNoteButton()->GetHitTestWhenHidden());
    EXPECT_TRUE(notebook->GetMenu()->IsNoteBusy()) << "its notebook icon does not open";

    // Both exits at once close the notebook alone: quick clicks that a slow frame takes together, before the
    // screen has gone.
    const int screens = App().GetScreenCount();
    ASSERT_TRUE(ClickInOneFrame({notebook->GetExit2()->GetButton(), notebook->GetExit3()->GetButton()}));
    WaitUntil([&] { return App().GetTopScreen() != notebook; });
    // Time for a second close, had one been queued, to take effect before the screens are counted.
    RunFor(0.1f);
    EXPECT_EQ(App().GetTopScreen(), scene);
    EXPECT_EQ(App().GetScreenCount(), screens - 1);
    EXPECT_EQ(Menu().GetInputBlockCount(), 0);

    // Escape closes it too, without opening the notebook's undrawn in-game menu.
    ASSERT_TRUE(ClickButton(Menu().GetNoteButton()));
    notebook.reset();
    WaitUntil([&] { return (notebook = std::dynamic_pointer_cast<NotebookScreen>(App().GetTopScreen())) != nullptr; });
    ASSERT_NE(notebook, nullptr);
    ASSERT_TRUE(WaitForBuild(*notebook));
    PressKey(27);
    WaitUntil([&] { return App().GetTopScreen() != notebook; });
    // The screen has gone from the stack, but the test's pointer still holds it and its HUD can be
    // asked.
    EXPECT_FALSE(notebook->GetMenu()->IsMenuOpen());
    EXPECT_EQ(App().GetTopScreen(), scene);
    EXPECT_EQ(Menu().GetInputBlockCount(), 0);
}

TEST_F(NotebookScreenTest, OpenedFromTheFirstLocationItShowsChapterOneWithItsPlaceOnTheMap)
{
    ASSERT_NE(WaitForMainMenu(), nullptr);
    UseTaughtProfile();
    // The camp, its intro already seen.
    GetCurrentProfile()->SetBool("CutsceneA_completed", true);
    const std::shared_ptr<GamesBase> location = LocationFactory::Create("TLocationA", &App());
    ASSERT_NE(location, nullptr);
    Show(location);
    // The camp's groups load in real time; its HUD's notebook button is clicked once it takes clicks.
    ASSERT_TRUE(WaitUntil([&] { return location->GetMenu() && location->GetMenu()->GetNoteButton() &&
                                       HitPointOf(*location->GetMenu()->GetNoteButton()); }));
    ASSERT_TRUE(ClickButton(location->GetMenu()->GetNoteButton()));
    std::shared_ptr<NotebookScreen> notebook;
    WaitUntil([&] { return (notebook = std::dynamic_pointer_cast<NotebookScreen>(App().GetTopScreen())) != nullptr; });
    ASSERT_NE(notebook, nullptr);
    ASSERT_TRUE(WaitForBuild(*notebook));
    RunFor(notebook->GetMapFadeTime() + 0.1f);
    EXPECT_EQ(notebook->GetChapter(), "1");
    // The test marks nothing as discovered itself: entering the camp is what puts "A" on the map.
    ASSERT_EQ(notebook->GetMapButtons().size(), 1u);
    EXPECT_EQ(notebook->GetMapButtons()[0]->GetName(), "ICON_A");
    EXPECT_FLOAT_EQ(Picture(*notebook, "_root.Map.MAP_1")->GetFader()->GetValue(), 1.0f);
    EXPECT_TRUE(IsGlowing(*notebook, "1"));
}

// Walks the chapters and locations from the notebook data rather than a list of its own, so a
// location added to the data without its picture in the scene fails here, named in the message.
TEST_F(NotebookScreenTest, EveryChapterAndLocationHasItsPlaceInTheScene)
{
    UseTaughtProfile();
    for (const NotebookLocation& location : Notebook().GetLocations())
        Notebook().MarkLocationDiscovered(location.mId);
    const std::shared_ptr<NotebookScreen> notebook = Open();
    ASSERT_NE(notebook, nullptr);
    EXPECT_EQ(notebook->GetMapButtons().size(), Notebook().GetLocations().size());
    for (const std::string& chapter : Notebook().GetChapters()) {
        EXPECT_NE(Picture(*notebook, "_root.Map.MAP_" + chapter), nullptr) << chapter;
        EXPECT_NE(Glow(*notebook, chapter), nullptr) << chapter;
    }
    for (const NotebookLocation& location : Notebook().GetLocations())
        EXPECT_NE(Picture(*notebook, "_root.Map.ICON_" + location.mId + ".icon"), nullptr) << location.mId;
}

TEST_F(NotebookScreenTest, MissingOrBrokenTuningValuesAreReportedAndTakenAsZero)
{
    UseTaughtProfile();
    AddThreeNotes();
    testing::internal::CaptureStderr();
    auto notebook = std::make_shared<NotebookScreen>(&App());
    notebook->SetSceneFile("properties/test/SceneNotebookBroken.xml");
    Show(notebook);
    const bool built = WaitForBuild(*notebook);
    // The capture is ended before the first ASSERT, which would otherwise leave the test with
    // stderr still captured.
    const std::string errors = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(built);
    EXPECT_NE(errors.find("\"TextFadingTime\""), std::string::npos) << errors;
    EXPECT_NE(errors.find("\"BookmarkSlideTime\""), std::string::npos) << errors;
    EXPECT_NE(errors.find("\"MapFadeTime\""), std::string::npos) << errors;
    // The counterpart of the three checks above: this value is not reported, so the messages name
    // just the values at fault.
    EXPECT_EQ(errors.find("\"WaverScale\""), std::string::npos) << errors;
    EXPECT_FLOAT_EQ(notebook->GetTextFadingTime(), 0.0f);
    EXPECT_FLOAT_EQ(notebook->GetBookmarkSlideTime(), 0.0f);
    EXPECT_FLOAT_EQ(notebook->GetMapFadeTime(), 0.0f);
    // Fades and slides of no time happen at once.
    Step();
    EXPECT_EQ(notebook->GetPageTextContent()->GetText(), L"TEST_NOTE_TEXT_3");
    EXPECT_FLOAT_EQ(notebook->GetPageTextContent()->GetFader()->GetValue(), 1.0f);
    // The selected tab is already at 215 - 10 = 205 after a single step, as its slide takes no
    // time.
    EXPECT_NEAR(Place(*notebook, "_root.BookmarkNotes").y, 205.0f, 0.01f);
    ASSERT_TRUE(ClickObject(notebook->GetLeftArrow()));
    Step();
    EXPECT_EQ(notebook->GetPageTextContent()->GetText(), L"TEST_NOTE_TEXT_2");
}

TEST_F(NotebookScreenTest, PlacesMissingFromTheMapAreLeftOut)
{
    UseTaughtProfile();
    for (const char* id : {"A", "B", "C"})
        Notebook().MarkLocationDiscovered(id);
    testing::internal::CaptureStderr();
    auto notebook = std::make_shared<NotebookScreen>(&App());
    notebook->SetSceneFile("properties/test/SceneNotebookBroken.xml");
    Show(notebook);
    const bool built = WaitForBuild(*notebook);
    // Ends the capture and drops the text; the reports are expected here and checked in the test
    // before.
    testing::internal::GetCapturedStderr();
    ASSERT_TRUE(built);
    // B has no place and chapter "2" no piece: the others are there as usual.
    ASSERT_EQ(notebook->GetMapButtons().size(), 2u);
    EXPECT_EQ(notebook->GetMapButtons()[0]->GetName(), "ICON_A");
    EXPECT_EQ(notebook->GetMapButtons()[1]->GetName(), "ICON_C");
    // Null, not hidden: the scene has no piece for chapter "2" at all, although its location "C"
    // is discovered and has its icon.
    EXPECT_EQ(Picture(*notebook, "_root.Map.MAP_2"), nullptr);
    Step();
    EXPECT_TRUE(Picture(*notebook, "_root.Map.MAP_1")->IsVisible());
    EXPECT_TRUE(Picture(*notebook, "_root.Map.ICON_C.icon")->IsVisible());
    // Turning to the chapter without a piece has no glow to move to.
    ASSERT_TRUE(ClickObject(notebook->GetMapButtons()[1]));
    Step();
    EXPECT_EQ(notebook->GetChapter(), "2");
    // The old chapter's glow goes out even though no other one takes its place.
    EXPECT_FALSE(Glow(*notebook, "1")->IsRunning());
}

} // namespace
} // namespace Mivo
