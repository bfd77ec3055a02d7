// HiddenMatchingDriver: plays the hidden matching minigame as a player who remembers every symbol: the cells
// are opened pair by pair, by symbol, through the caller's real clicks on their buttons, waiting each time until
// the game takes clicks again. For the minigame's tests and the walkthroughs of locations E, H and I.
//
//     PlayHiddenMatching(*game, [this](int id) { return ClickWidget(id); }, [this](float s) { RunFor(s); });
#pragma once

#include <functional>

namespace Mivo {

class HiddenMatchingElements;

// Every pair of the board in play; false when a click failed or a pair did not match.
bool SolveHiddenMatchingStage(HiddenMatchingElements& game, const std::function<bool(int)>& clickWidget,
                              const std::function<void(float)>& runFor);

// The stages from the one in play to the win: each board once it is built, then the game's finish.
bool PlayHiddenMatching(HiddenMatchingElements& game, const std::function<bool(int)>& clickWidget,
                        const std::function<void(float)>& runFor);

} // namespace Mivo
