// The riddle chest in the game's OpenGL frame under X, the cover gone: the first letter of the word in the fixed
// letters' yellow on the first tooth the word uses, every other letter white, one tooth apart; a tooth the hint
// fixes turns yellow when its letter lands.
#include "support/GameFixture.h"
#include "support/LauncherGroups.h"

#include "base/Utils.h"
#include "game/core/Hint.h"
#include "game/core/HintArrow.h"
#include "game/minigames/RiddleGame.h"
#include "game/profile/ProfileAccess.h"
#include "scene/WidgetFader.h"
#include "tools/qm-data/Riddle.h"
#include "widgets/ButtonWidget.h"
#include "widgets/WidgetManager.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace Mivo {
namespace {

using Layout = DataGen::RiddleLayout;

class RiddleDisplayTest : public GameFixture {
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

    // Pixels of the colour in the letters' band (below the background's label) between the two x values.
    int Count(const std::vector<uint32_t>& frame, int width, int height, int left, int right, uint32_t rgb)
    {
        int count = 0;
        for (int y = Layout::kAnswerY - 4; y < Layout::kAnswerY + 40 && y < height; ++y)
            for (int x = std::max(0, left); x < right && x < width; ++x)
                count += Near(frame[static_cast<size_t>(y * width + x)], rgb, 6);
        return count;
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

TEST_F(RiddleDisplayTest, TheFirstLetterIsYellowOnTheWordsFirstToothAndTheOthersWhite)
{
    const auto game = ShownRiddle(true);
    ASSERT_NE(game, nullptr);
    ASSERT_NE(game->GetCover(), nullptr);
    EXPECT_FALSE(game->GetCover()->mVisible) << "the cover is gone";
    ASSERT_EQ(game->GetAnswerLength(), 5);
    ASSERT_EQ(game->GetToothWidth(), Layout::kToothWidth);

    int width = 0;
    int height = 0;
    const std::vector<uint32_t> frame = FramePixels(width, height);
    ASSERT_FALSE(frame.empty()) << "no frame to read";
    const uint32_t yellow = 0xFEFE62u;
    const uint32_t white = 0xFFFFFFu;
    // The letters stand one tooth width apart from where the word starts, on slot 1 of 8.
    const int w = Layout::kToothWidth;
    int firstYellow = -1;
    int lastYellow = -1;
    for (int x = 0; x < width; ++x)
        if (Count(frame, width, height, x, x + 1, yellow) > 0) {
            if (firstYellow < 0)
                firstYellow = x;
            lastYellow = x;
        }
    ASSERT_GE(firstYellow, 0) << "no letter in the fixed colour";

    const int slotLeft = Layout::kAnswerX + w * game->GetFirstSlot();
    EXPECT_GT(firstYellow, slotLeft) << "on the word's first tooth";
    EXPECT_LT(lastYellow, slotLeft + w);
    EXPECT_LT(lastYellow - firstYellow, w) << "one letter";
    const int centre = (firstYellow + lastYellow) / 2;
    EXPECT_EQ(Count(frame, width, height, centre - w / 2, centre + w / 2, white), 0) << "the first letter";
    for (int k = 1; k < 5; ++k) {
        const int at = centre + k * w;
        EXPECT_GT(Count(frame, width, height, at - w / 3, at + w / 3, white), 0) << "letter " << k + 1 << " white";
        EXPECT_EQ(Count(frame, width, height, at - w / 2, at + w / 2, yellow), 0) << "letter " << k + 1;
    }

    // A tooth the hint fixes turns yellow when its letter lands, a second later.
    ASSERT_FALSE(game->WrongLetters().empty());
    ASSERT_TRUE(game->ShowHint());
    RunFor(1.2f);
    const std::vector<uint32_t> hinted = FramePixels(width, height);
    int fixed = 0;
    for (int p = 1; p < 5; ++p) {
        const int at = centre + p * w;
        const int yellows = Count(hinted, width, height, at - w / 3, at + w / 3, yellow);
        if (game->IsToothLocked(p)) {
            ++fixed;
            EXPECT_GT(yellows, 0) << "fixed letter " << p + 1;
        } else {
            EXPECT_EQ(yellows, 0) << "letter " << p + 1;
        }
    }
    EXPECT_GE(fixed, 1);
}

// A tooth is drawn about four times as tall as the letter across its top: a click on any part of its picture
// turns it, its middle and its foot as its letter.
TEST_F(RiddleDisplayTest, ARiddleToothTurnsWhereverItsPictureShows)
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
TEST_F(RiddleDisplayTest, TheRiddlesLessonPointsAtItsToothAndAnswersOtherClicks)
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
