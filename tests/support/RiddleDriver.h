// RiddleDriver: spells the chest riddle as a player who knows the answer: for each tooth the clicks needed are
// read from the letter table (how far down its candidates the right letter stands), and each is a real click on
// the tooth's button through the caller. For the riddle's tests and the walkthroughs.
//
//     SolveRiddleChest(*riddle, [this](int id) { return ClickWidget(id); }, [this](float s) { RunFor(s); });
#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace Mivo {

class TRiddleGame;

// The clicks that spell the current riddle, as (button id, clicks) in tooth order; locked teeth and the first
// tooth need none.
std::vector<std::pair<int, int>> RiddleClicksOf(const TRiddleGame& game);

// Spells the current riddle; false when a click failed or the riddle was not solved by the last one.
bool SpellRiddle(TRiddleGame& game, const std::function<bool(int)>& clickWidget);

// The lesson of a profile that has not seen it: its first text clicked away, then the tooth it zooms on clicked
// (the click also turns it). True at once for a profile that has seen it; false when the lesson did not end.
bool PassRiddleLesson(TRiddleGame& game, const std::function<void(float, float)>& click,
                      const std::function<bool(int)>& clickWidget, const std::function<void(float)>& runFor);

// Spells every riddle left in the chest, each once it has come and takes clicks; false as SpellRiddle, when a
// riddle never came, or when the chest did not start opening.
bool SolveRiddleChest(TRiddleGame& game, const std::function<bool(int)>& clickWidget,
                      const std::function<void(float)>& runFor);

} // namespace Mivo
