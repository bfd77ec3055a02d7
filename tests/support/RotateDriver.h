// RotateDriver: plays a stage of the rotate minigame as a player who knows the way: along the numbered hint
// cells from the entry to the exit, each piece is clicked (through the caller's real click on its button) until
// it is open towards both of its neighbours on the way. For the minigame's tests and the walkthroughs.
//
//     SolveRotateStage(*game, [this](int id) { return ClickWidget(id); }, [this](float s) { RunFor(s); });
#pragma once

#include <functional>
#include <vector>

namespace Mivo {

class TRotateGame;

struct sRotatePathCell {
    int mColumn;
    int mRow;
    // The two sides the piece must be open to (0 up, 1 right, 2 down, 3 left).
    int mIn;
    int mOut;
};

// The hint cells in step order with the sides each needs; empty when the hints do not make a way from the
// entry to the exit.
std::vector<sRotatePathCell> RotatePathOf(TRotateGame& game);

// Clicks along the way until the stage is won; false when a click failed, the way is broken or the stage was not
// won. Waits out each turn before the next click on the same piece.
bool SolveRotateStage(TRotateGame& game, const std::function<bool(int)>& clickWidget,
                      const std::function<void(float)>& runFor);

} // namespace Mivo
