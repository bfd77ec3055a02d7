// The camp's and the entrance's lessons that say in a long message what they wait for, in the OpenGL frame: the
// words stay up past their time and through clicks on them or elsewhere, each such click refused where the player
// sees it (the pointer pulses, a sound plays); the words leave the lesson's object and the words the place draws in
// sight, and a click on the object's picture goes on with the lesson and takes the words away.
#include "SightChecks.h"
#include "TempleEntranceFixture.h"

#include "base/IZoomManager.h"
#include "base/System.h"
#include "game/core/HintArrow.h"
#include "game/core/SoundIds.h"
#include "game/locations/LocationA.h"
#include "widgets/WidgetManager.h"

#include <cmath>
#include <functional>
#include <optional>

namespace Mivo {
namespace {

class LessonMessagesDisplayTest;

struct sLessonCase {
    const char* mName;
    // Starts the location and plays up to its first lesson with a long message; null on a failure.
    std::function<std::shared_ptr<GamesBase>(LessonMessagesDisplayTest&)> mStart;
    // The scene's names of the lessons' messages, in the order they come.
    std::vector<const char*> mTexts;
    // The message's text id by its name in the location's scene.
    std::function<std::string(GamesBase&, const std::string&)> mTextOf;
    // Left through the menu at its first lesson and continued, the location brings that lesson back with its words.
    bool mLeftAndContinued;
};

class LessonMessagesDisplayTest : public SightChecks<TempleEntranceFixture>,
                                  public ::testing::WithParamInterface<sLessonCase> {
public:
    std::shared_ptr<GamesBase> StartCamp()
    {
        GetCurrentProfile()->SetBool(TLocationA::kCutsceneDone, true);
        return ChapterLocationPlayer::Start<TLocationA>("TLocationA");
    }

    // The trace found: its own message goes at a click, and the notebook's lesson comes after it.
    std::shared_ptr<GamesBase> StartEntranceAtTheTrace()
    {
        const std::shared_ptr<TLocationB> entrance = Start();
        if (!entrance)
            return nullptr;
        ClickOn("ChildrenTrace");
        for (int i = 0; i < 4 && !WaitForLesson(*entrance, entrance->EntranceText("TutorialHint6"), 5.0f); ++i)
            ClickAway();
        return entrance;
    }

    // Runs until the location's long message shows that text with its lesson waiting; false after the seconds. A
    // message up that no lesson waits with (a new player's entry text) goes at a click, which starts the lessons.
    bool WaitForLesson(GamesBase& location, const std::string& text, float seconds = 30.0f)
    {
        for (float waited = 0.0f; waited < seconds; waited += 0.25f) {
            const std::shared_ptr<Hint> panel = location.GetPanelHint();
            if (panel->IsShowing() && panel->GetText() == text && location.LessonWaits())
                return true;
            if (panel->IsShowing() && panel->GetText() != text && !location.LessonWaits() && waited >= 2.0f &&
                std::fmod(waited, 2.0f) == 0.0f)
                Click(512.0f, 300.0f);
            RunFor(0.25f);
            if (!App().IsLoadingSettled())
                WaitForLoading();
        }
        return false;
    }

protected:
    bool UseOpenGl() const override { return true; }

    // The message's box as last drawn, the frame drawn now; empty when the message is not up.
    std::optional<TRect<float>> MessageBox(GamesBase& location, const std::string& text)
    {
        DrawFrameNow();
        const std::shared_ptr<Hint> panel = location.GetPanelHint();
        TRect<float> box;
        if (!panel->IsShowing() || panel->GetText() != text ||
            !panel->GetDrawnBox(box.mX, box.mY, box.mWidth, box.mHeight))
            return std::nullopt;
        return box;
    }

    // Where the widget stands on the screen, through the zoom when the zoom moves it.
    static TRect<float> OnScreen(Widget& widget)
    {
        const TPoint<int> at = widget.GetAbsPos();
        TRect<float> r(static_cast<float>(at.mX), static_cast<float>(at.mY), static_cast<float>(widget.mWidth),
                       static_cast<float>(widget.mHeight));
        const std::shared_ptr<IZoomManager> zoom = System::GetZoomManager();
        if (widget.IsZoomTransformed() || !zoom)
            return r;
        const MivoVector2 a = zoom->SceneToDisplay(r.mX, r.mY);
        const MivoVector2 b = zoom->SceneToDisplay(r.mX + r.mWidth, r.mY + r.mHeight);
        return TRect<float>(a.x, a.y, b.x - a.x, b.y - a.y);
    }

    Widget* TopWidgetAt(float x, float y)
    {
        return App().GetWidgetManager()->GetWidgetAt(static_cast<int>(x), static_cast<int>(y), nullptr, nullptr);
    }

    // The click was refused where the player sees it.
    void ExpectRefused(GamesBase& location, const std::function<void()>& click, const std::string& what)
    {
        ClearSoundLog();
        click();
        const std::shared_ptr<HintArrow> arrow = location.GetObjectArrow();
        EXPECT_TRUE(arrow && arrow->IsPulsing()) << what << ": the pointer did not pulse";
        const std::vector<std::string>& sounds = SoundLog();
        EXPECT_NE(std::find(sounds.begin(), sounds.end(), std::string("play ") + Snd::SND_COMMON_CLICK), sounds.end())
            << what << ": no sound";
    }

    // No other text (the description of the object the last step clicked) stands where the player reads.
    static void ExpectNoOtherText(GamesBase& location)
    {
        const std::shared_ptr<Hint> other = location.GetHintHint();
        EXPECT_FALSE(other && other->IsShowing())
            << "the lesson waits under another text, " << (other ? other->GetText() : std::string());
    }

    // The lesson waits with its message up: the message outlives its time and clicks on it and elsewhere, each
    // refused visibly, it covers neither the object nor the pointer, and a click on the object's picture counts.
    void CheckLesson(GamesBase& location, const std::string& text)
    {
        const std::shared_ptr<Widget> object = location.GetZoomObject();
        ASSERT_NE(object, nullptr);
        const std::shared_ptr<Hint> panel = location.GetPanelHint();
        RunFor(1.0f);
        std::optional<TRect<float>> box = MessageBox(location, text);
        ASSERT_TRUE(box.has_value()) << "the lesson waits with no words";
        EXPECT_EQ(location.GetLessonWords(), text);
        ExpectNoOtherText(location);

        // Past the message's time, in the longest frames the game takes whole, as a player away for that long.
        const float step = GetStep();
        SetStep(0.1f);
        RunFor(static_cast<float>(panel->GetEnd() - panel->GetElapsed()) + 5.0f);
        SetStep(step);
        RunFor(0.5f);
        box = MessageBox(location, text);
        ASSERT_TRUE(box.has_value()) << "the words timed out while the lesson waited";
        ExpectNoOtherText(location);
        ASSERT_EQ(location.GetZoomObject(), object);

        const TRect<float> target = OnScreen(*object);
        EXPECT_FALSE(box->Intersects(target)) << "the words (" << box->mX << ", " << box->mY << ", " << box->mWidth
                                              << " x " << box->mHeight << ") cover the object";
        if (const std::shared_ptr<HintArrow> arrow = location.GetObjectArrow()) {
            for (const TRect<float>& area : arrow->GetDrawnAreas()) {
                EXPECT_FALSE(box->Intersects(area)) << "the words cover the pointer";
            }
        }
        // Nor the words on the place's things and its title.
        for (const auto& [what, points] : LessonBoxCovers(location))
            ADD_FAILURE() << what;

        ExpectRefused(
            location, [&] { Click(box->mX + box->mWidth * 0.5f, box->mY + box->mHeight * 0.5f); }, "on the words");
        RunFor(1.0f);
        ASSERT_TRUE(MessageBox(location, text).has_value()) << "a click on the words sent them away";
        ASSERT_EQ(location.GetZoomObject(), object);

        // Elsewhere: a corner of the game area away from the words and the object.
        std::optional<MivoVector2> elsewhere;
        for (const MivoVector2 at : {MivoVector2(30.0f, 120.0f), MivoVector2(990.0f, 120.0f), MivoVector2(30.0f, 520.0f),
                                     MivoVector2(990.0f, 520.0f)})
            if (!elsewhere && !box->Contains(at.x, at.y) && !target.Contains(at.x, at.y) &&
                TopWidgetAt(at.x, at.y) != object.get())
                elsewhere = at;
        ASSERT_TRUE(elsewhere.has_value());
        ExpectRefused(location, [&] { Click(elsewhere->x, elsewhere->y); }, "elsewhere");
        RunFor(1.0f);
        ASSERT_TRUE(MessageBox(location, text).has_value()) << "a click elsewhere sent the words away";
        ASSERT_EQ(location.GetZoomObject(), object) << "a click elsewhere ended the lesson's wait";

        // The object by its picture.
        ASSERT_TRUE(ClickButton(std::dynamic_pointer_cast<ButtonEx>(object)))
            << "the object cannot be clicked where it is drawn";
        RunFor(1.0f);
        EXPECT_NE(location.GetZoomObject(), object) << "the click on the object did not go on with the lesson";
        EXPECT_FALSE(MessageBox(location, text).has_value()) << "the words stayed after the lesson took its click";
    }
};

const sLessonCase kLessons[] = {
    {"Camp", [](LessonMessagesDisplayTest& test) { return test.StartCamp(); }, {"TutorialHint1", "TutorialHint2"},
     [](GamesBase& location, const std::string& name) {
         auto& camp = dynamic_cast<TLocationA&>(location);
         return camp.Camp().mScene ? camp.Camp().mScene->GetString(name, std::string()) : std::string();
     },
     true},
    {"Entrance", [](LessonMessagesDisplayTest& test) { return test.StartEntranceAtTheTrace(); }, {"TutorialHint6"},
     [](GamesBase& location, const std::string& name) {
         return dynamic_cast<TLocationB&>(location).EntranceText(name);
     },
     false},
};

TEST_P(LessonMessagesDisplayTest, TheLessonsWordsStayUntilItsObjectIsClicked)
{
    std::shared_ptr<TLocationBase> location = std::dynamic_pointer_cast<TLocationBase>(GetParam().mStart(*this));
    ASSERT_NE(location, nullptr);
    for (const char* name : GetParam().mTexts) {
        SCOPED_TRACE(name);
        const std::string text = GetParam().mTextOf(*location, name);
        ASSERT_FALSE(text.empty());
        ASSERT_TRUE(WaitForLesson(*location, text)) << "the lesson never waited with its words up";
        if (GetParam().mLeftAndContinued && name == GetParam().mTexts.front()) {
            // Left through the menu with the words up and continued: the lesson comes back with its words.
            location = QuitAndContinue(location);
            ASSERT_NE(location, nullptr);
            ASSERT_TRUE(WaitForLesson(*location, text)) << "the continued lesson waits without its words";
        }
        ASSERT_NO_FATAL_FAILURE(CheckLesson(*location, text));
    }
}

INSTANTIATE_TEST_SUITE_P(Lessons, LessonMessagesDisplayTest, ::testing::ValuesIn(kLessons),
                         [](const ::testing::TestParamInfo<sLessonCase>& info) { return std::string(info.param.mName); });

} // namespace
} // namespace Mivo
