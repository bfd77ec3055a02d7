// RiddleDriver: the clicks read from the letter table.
#include "support/RiddleDriver.h"

#include "game/minigames/RiddleGame.h"
#include "game/profile/ProfileAccess.h"

namespace Mivo {

namespace {
// Game seconds the next riddle may take to come, and the step they are waited in.
constexpr float kRiddlePatience = 60.0f;
constexpr float kRiddlePoll = 0.1f;
} // namespace

std::vector<std::pair<int, int>> RiddleClicksOf(const TRiddleGame& game)
{
    std::vector<std::pair<int, int>> clicks;
    const std::wstring& answer = game.GetAnswer();
    const TRiddleGame::RiddleLetterTable& letters = game.GetLetters();
    for (int p = 1; p < game.GetAnswerLength(); ++p) {
        if (game.IsToothLocked(p))
            continue;
        int turns = 0;
        while (turns < TRiddleGame::kCandidates &&
               letters[static_cast<size_t>(turns)][static_cast<size_t>(p)] != answer[static_cast<size_t>(p)])
            ++turns;
        // A tooth without its letter cannot be spelled; the caller sees the riddle unsolved.
        if (turns > 0 && turns < TRiddleGame::kCandidates)
            clicks.emplace_back(TRiddleGame::kFirstToothId + game.GetFirstSlot() + p, turns);
    }
    return clicks;
}

bool SpellRiddle(TRiddleGame& game, const std::function<bool(int)>& clickWidget)
{
    const int index = game.GetRiddleIndex();
    for (const auto& tooth : RiddleClicksOf(game))
        for (int i = 0; i < tooth.second; ++i)
            if (!clickWidget(tooth.first))
                return false;
    // A riddle that started spelled needs one turn of a tooth that only offers its letter.
    if (game.GetRiddleIndex() == index && game.IsSolved() && game.GetAnswerLength() > 1)
        if (!clickWidget(TRiddleGame::kFirstToothId + game.GetFirstSlot() + 1))
            return false;
    return game.GetRiddleIndex() == index + 1;
}

bool PassRiddleLesson(TRiddleGame& game, const std::function<void(float, float)>& click,
                      const std::function<bool(int)>& clickWidget, const std::function<void(float)>& runFor)
{
    if (ProfileIsGameCompleted(TRiddleGame::kTutorialName))
        return true;
    // The first text is clicked away, unless it has timed out and the lesson zooms on the tooth already.
    if (!game.GetZoomObject()) {
        click(512.0f, 384.0f);
        runFor(1.0f);
    }
    if (!clickWidget(TRiddleGame::kFirstToothId + game.GetFirstSlot() + 1))
        return false;
    runFor(1.0f);
    return ProfileIsGameCompleted(TRiddleGame::kTutorialName);
}

bool SolveRiddleChest(TRiddleGame& game, const std::function<bool(int)>& clickWidget,
                      const std::function<void(float)>& runFor)
{
    while (game.GetRiddleIndex() < TRiddleGame::kRiddles) {
        // The next riddle takes clicks once it has come; a trophy's popup answered meanwhile holds it back.
        for (float waited = 0.0f; game.IsBusy() && waited < kRiddlePatience; waited += kRiddlePoll)
            runFor(kRiddlePoll);
        if (game.IsBusy() || !SpellRiddle(game, clickWidget))
            return false;
    }
    return game.IsBusy();
}

} // namespace Mivo
