// Lessons and clicks in the game's OpenGL frame under X: what a lesson shows as waiting for a click takes that
// click, other clicks meanwhile are answered where they are not acted on, and what is drawn takes the click where
// it is drawn.
#include "support/GameFixture.h"
#include "support/LauncherGroups.h"

#include "game/core/Hint.h"
#include "game/core/HintArrow.h"
#include "game/minigames/RiddleGame.h"
#include "game/profile/ProfileAccess.h"
#include "tools/qm-data/Riddle.h"
#include "widgets/ButtonEx.h"
#include "widgets/ButtonWidget.h"
#include "widgets/WidgetManager.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace Mivo {
namespace {

using Layout = DataGen::RiddleLayout;

class LessonClicksDisplayTest : public GameFixture {
protected:
    bool UseOpenGl() const override { return true; }
    bool StrictLookups() const override { return true; }

    static bool Near(uint32_t pixel, uint32_t rgb, int tolerance)
    {
        for (int shift : {0, 8, 16})
            if (std::abs(static_cast<int>((pixel >> shift) & 0xFF) - static_cast<int>((rgb >> shift) & 0xFF)) >
                tolerance)
                return false;
        return true;
    }

    std::shared_ptr<TRiddleGame> ShownRiddle(bool lessonSeen)
    {
        if (!UseProfile(1))
            return nullptr;
        if (lessonSeen)
            ProfileAddCompletedGame(TRiddleGame::kTutorialName);
        std::srand(5);
        auto game = LaunchedRiddle(&App(), true, "F");
        App().AddString("ANSWER_F_1", L"PIANO");
        Show(game);
        WaitForLoading();
        RunFor(1.5f);
        return game;
    }

    // The letter a tooth of the word shows now.
    static wchar_t LetterOn(const TRiddleGame& game, int p) { return game.GetLetters()[0][static_cast<size_t>(p)]; }
};

// A tooth is drawn about four times as tall as the letter across its top: a click on any part of its picture
// turns it, its middle and its foot as its letter.
TEST_F(LessonClicksDisplayTest, ARiddleToothTurnsWhereverItsPictureShows)
{
    const auto game = ShownRiddle(true);
    ASSERT_NE(game, nullptr);
    ASSERT_EQ(game->GetAnswerLength(), 5);
    // The word's second tooth: the first one's letter is given.
    const int p = 1;
    const int x = Layout::kAnswerX + Layout::kToothWidth * (game->GetFirstSlot() + p) + Layout::kToothWidth / 2;
    const int top = Layout::kTeethY - Layout::kToothHeight / 2;
    for (const int y : {top + 12, Layout::kTeethY + 10, top + Layout::kToothHeight - 24}) {
        SCOPED_TRACE("y " + std::to_string(y));
        DrawFrameNow();
        const std::optional<uint32_t> pixel = FramePixel(x - 20, y);
        ASSERT_TRUE(pixel.has_value());
        EXPECT_TRUE(Near(*pixel, Layout::kToothColour & 0xFFFFFFu, 12)) << "the tooth's picture shows there: #"
                                                                         << std::hex << *pixel;
        const wchar_t before = LetterOn(*game, p);
        Click(static_cast<float>(x - 20), static_cast<float>(y));
        RunFor(0.3f);
        EXPECT_NE(LetterOn(*game, p), before) << "the click turned the tooth";
    }
}

// The riddle's lesson points at the tooth it waits for, its text leaves the question in sight, a click elsewhere is
// answered (the pointer pulses, a sound plays) and leaves the lesson waiting, and the click on the tooth turns it.
TEST_F(LessonClicksDisplayTest, TheRiddlesLessonPointsAtItsToothAndAnswersOtherClicks)
{
    const auto game = ShownRiddle(false);
    ASSERT_NE(game, nullptr);
    // The first text, over the dimmed chest, is clicked away.
    Click(512.0f, 384.0f);
    RunFor(1.0f);
    const int slot = game->GetFirstSlot() + 1;
    const std::shared_ptr<ButtonWidget> tooth = game->GetToothButtons()[static_cast<size_t>(slot)];
    ASSERT_EQ(game->GetZoomObject(), tooth) << "the lesson waits for the first tooth that turns";
    const SeenFrame lesson = DrawFrameNow();
    ASSERT_FALSE(lesson.Empty());

    const std::shared_ptr<HintArrow> arrow = game->GetObjectArrow();
    ASSERT_NE(arrow, nullptr);
    EXPECT_EQ(App().GetWidgetManager()->GetWidgetAt(static_cast<int>(arrow->GetTargetX()),
                                                    static_cast<int>(arrow->GetTargetY()), nullptr, nullptr),
              tooth.get())
        << "the pointer stands on the tooth";

    ClearSoundLog();
    const wchar_t before = LetterOn(*game, 1);
    Click(120.0f, 300.0f);
    Step();
    EXPECT_TRUE(arrow->IsPulsing()) << "the pointer pulses at a click elsewhere";
    EXPECT_NE(std::find(SoundLog().begin(), SoundLog().end(), "play SND_COMMON_CLICK"), SoundLog().end())
        << "and a sound says the click was heard";
    RunFor(1.0f);
    EXPECT_EQ(game->GetZoomObject(), tooth) << "the lesson still waits";
    EXPECT_TRUE(game->GetHintHint()->IsShowing()) << "with its text";
    EXPECT_EQ(LetterOn(*game, 1), before);

    ASSERT_TRUE(ClickWidget(TRiddleGame::kFirstToothId + slot));
    RunFor(1.0f);
    EXPECT_NE(LetterOn(*game, 1), before) << "the tooth turned";
    EXPECT_TRUE(ProfileIsGameCompleted(TRiddleGame::kTutorialName));

    // The question's band, from the top of the chest down to its signs, looks the same with the lesson's text up
    // as after it: the text lay elsewhere.
    const SeenFrame after = DrawFrameNow();
    int differing = 0;
    for (int y = 60; y < 250; y += 2)
        for (int x = 0; x < 1024; x += 2) {
            const std::optional<uint32_t> a = lesson.At(x, y);
            const std::optional<uint32_t> b = after.At(x, y);
            if (a && b && !Near(*a, *b, 24))
                ++differing;
        }
    EXPECT_LT(differing, 20) << "the lesson's text covered the question";
}

} // namespace
} // namespace Mivo
