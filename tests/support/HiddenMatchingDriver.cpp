// HiddenMatchingDriver: the pairs by symbol and the waits between them.
#include "support/HiddenMatchingDriver.h"

#include "game/minigames/HiddenMatchingElements.h"

namespace Mivo {

namespace {

constexpr float kTick = 0.1f;

// Until the game takes clicks again; false after ten seconds.
bool WaitWhileBusy(HiddenMatchingElements& game, const std::function<void(float)>& runFor)
{
    for (int i = 0; i < 100 && game.IsBusy(); ++i)
        runFor(kTick);
    return !game.IsBusy();
}

// The first unmatched element with this symbol other than the given one; -1 without one.
int TwinOf(const HiddenMatchingElements& game, int index)
{
    const auto& elements = game.GetElements();
    for (int j = 0; j < static_cast<int>(elements.size()); ++j)
        if (j != index && !elements[j]->mMatched && elements[j]->mSymbol == elements[index]->mSymbol)
            return j;
    return -1;
}

} // namespace

bool SolveHiddenMatchingStage(HiddenMatchingElements& game, const std::function<bool(int)>& clickWidget,
                              const std::function<void(float)>& runFor)
{
    while (game.GetPairsLeft() > 0) {
        if (!WaitWhileBusy(game, runFor))
            return false;
        const auto& elements = game.GetElements();
        int first = game.GetOpenCell();
        if (first < 0) {
            for (int i = 0; i < static_cast<int>(elements.size()) && first < 0; ++i)
                if (!elements[i]->mMatched)
                    first = i;
            if (first < 0 || !clickWidget(HiddenMatchingElements::kFirstButtonId + first))
                return false;
        }
        const int second = TwinOf(game, first);
        if (second < 0 || !clickWidget(HiddenMatchingElements::kFirstButtonId + second))
            return false;
        // The pair is judged a second after the click.
        runFor(1.0f + kTick);
        if (!game.GetElements()[first]->mMatched)
            return false;
    }
    return true;
}

bool PlayHiddenMatching(HiddenMatchingElements& game, const std::function<bool(int)>& clickWidget,
                        const std::function<void(float)>& runFor)
{
    for (int stages = 0; stages < 2 && !game.IsWon(); ++stages) {
        // A board between stages has no pairs left until the next one is built.
        for (int i = 0; i < 100 && game.GetPairsLeft() == 0 && !game.IsWon(); ++i)
            runFor(kTick);
        const int stage = game.GetStage();
        if (!SolveHiddenMatchingStage(game, clickWidget, runFor))
            return false;
        for (int i = 0; i < 100 && game.GetStage() == stage; ++i)
            runFor(kTick);
        if (game.GetStage() >= 2)
            break;
    }
    for (int i = 0; i < 100 && !game.IsWon(); ++i)
        runFor(kTick);
    return game.IsWon();
}

} // namespace Mivo
