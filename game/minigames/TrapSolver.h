// TrapSolver: every state a trap stage can reach under the game's own board rules, which of them can still be
// won, and the steps that lead from each arrangement of the pieces to a win. The data generator writes the
// dead ends and steps it finds into the level files; the tests walk the same states.
#pragma once

#include "game/minigames/TrapBoard.h"

#include <cstddef>
#include <string>
#include <vector>

namespace Mivo {

// What one arrow press changed once everything it set off has happened.
struct TrapMoveOutcome {
    bool mChanged = false;
    // A statue was pushed from (mPieceFromX, mPieceFromY) to (mPieceToX, mPieceToY).
    bool mPushed = false;
    int mPieceFromX = 0, mPieceFromY = 0;
    int mPieceToX = 0, mPieceToY = 0;
    // The push is one the level marks as a dead end: the game shows its restart notice.
    bool mDeadEnd = false;
    // The pushed statue landed on a bolt and fell.
    bool mFell = false;
};

// The board after one arrow press, as the game leaves it when its moves, falls and shots are over: the
// game's rules in the game's order, without their timing. The steps are matched as in the game.
TrapMoveOutcome ApplySettledMove(TrapBoard& board, int direction);

class TrapSolver {
public:
    struct Edge {
        size_t mTo = 0;
        int mDirection = TRAP_UP;
        TrapMoveOutcome mOutcome;
        // The pushed piece, as the index of its start in GetPieceStarts; -1 for a walk.
        int mPiece = -1;
    };
    struct State {
        TrapBoard mBoard;
        // [x * N + y]: the piece standing there, as an index of GetPieceStarts; -1 for none.
        std::vector<int> mPieces;
        bool mWon = false;
        std::vector<Edge> mEdges;
        // The fewest pushes that lead to a win (walks are free); -1 when the stage cannot be won any more.
        int mPushesToWin = -1;
    };
    struct Step {
        std::string mWhen;
        // 0-based; a step that starts where it ends says that no push is needed.
        int mSx = 0, mSy = 0, mDx = 0, mDy = 0;
    };

    // Explores every state reachable from the stage's start (a board as the level file gives it, with its
    // crystal pairs completed and its heroine placed); false when there are more than `limit` states.
    bool Explore(const TrapBoard& start, size_t limit = 100000);

    const std::vector<State>& GetStates() const { return mStates; }
    const std::vector<std::pair<int, int>>& GetPieceStarts() const { return mPieceStarts; }
    bool IsWinnable(size_t state) const { return mStates[state].mPushesToWin >= 0; }
    // The states reached without a push the level marks as a dead end.
    std::vector<bool> ReachedWithoutNotice() const;
    // For each arrangement of the pieces met in a state reached without a notice that can still be won, the
    // push to make next, good for every such state of that arrangement; false with a message when an
    // arrangement has none.
    bool ArrangementSteps(std::vector<Step>& steps, std::string* error) const;

    // The stage's start board, ready to play: crystal pairs completed and the heroine placed.
    static TrapBoard Prepare(const TrapBoard& level);

private:
    std::string Key(const State& state) const;
    void ComputePushesToWin();

    std::vector<State> mStates;
    std::vector<std::pair<int, int>> mPieceStarts;
};

} // namespace Mivo
