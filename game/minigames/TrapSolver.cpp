// TrapSolver: the settled form of one arrow press, and the search over a stage's states built on it.
#include "game/minigames/TrapSolver.h"

#include <algorithm>
#include <deque>
#include <limits>
#include <map>
#include <set>
#include <unordered_map>

namespace Mivo {

namespace {

// The fires that see a statue's new cell look again, as they do when the game moves it.
void TriggerFireLines(TrapBoard& board, int x, int y, bool reset)
{
    // Only fires in the same column or row are asked: a change at (3,5) concerns fires at (3,1)
    // and (0,5), but not one at (2,2).
    for (const TrapBoard::FirePtr& fire : board.GetFires())
        if (fire->mX == x || fire->mY == y)
            board.UpdateFireLine(*fire, reset);
}

// A shooting statue fires again and again: every crystal its shots reach breaks in the end.
void BreakShotCrystals(TrapBoard& board)
{
    // Repeats until a whole pass breaks nothing, since a removed crystal can open the line to
    // another one. It ends because each further pass needs a crystal to have been removed.
    for (bool broke = true; broke;) {
        broke = false;
        for (const TrapBoard::FirePtr& fire : board.GetFires()) {
            int cx = 0;
            int cy = 0;
            int distance = 0;
            if (!fire->mShooting || !board.FindShotCrystal(*fire, cx, cy, distance))
                continue;
            fire->mReach = distance;
            board.RemovePiece(cx, cy);
            broke = true;
        }
    }
}

// The heroine's step as the game's move of her makes it: her cell follows only onto a passable cell.
void StepHeroine(TrapBoard& board, int fromX, int fromY, int toX, int toY)
{
    // Tested and set before the squares change, in the same order as MoveFigure.
    if (board.IsPassable(toX, toY))
        board.SetHeroine(toX, toY);
    board.MoveSquare(fromX, fromY, toX, toY);
}

} // namespace

// Plays one press on the board alone, with the delays of TryMove and MoveFigure left out. The
// order of the calls follows theirs and has to be kept in step with them, or the solver would
// search a different game from the one played.
TrapMoveOutcome ApplySettledMove(TrapBoard& board, int direction)
{
    TrapMoveOutcome outcome;
    const TrapMovePlan plan = board.PlanMove(direction);
    const int last = board.GetDimension() - 1;
    switch (plan.mKind) {
    case TrapMovePlan::kNothing:
    case TrapMovePlan::kRefused:
        // A refused step walks her in and out: nothing changes.
        return outcome;
    case TrapMovePlan::kWalk:
        // A walk wakes no fire and matches no hint, as MoveFigure does both for pieces only.
        StepHeroine(board, plan.mFromX, plan.mFromY, plan.mToX, plan.mToY);
        outcome.mChanged = true;
        return outcome;
    case TrapMovePlan::kPush:
    case TrapMovePlan::kShieldPush:
        break;
    }
    outcome.mChanged = true;
    outcome.mPushed = true;
    // In a push the plan's target cell is where the piece stood, and the cell beyond is where it
    // goes.
    outcome.mPieceFromX = plan.mToX;
    outcome.mPieceFromY = plan.mToY;
    outcome.mPieceToX = plan.mBeyondX;
    outcome.mPieceToY = plan.mBeyondY;
    // Has to be asked while the piece is still in its old cell.
    outcome.mDeadEnd = !board.IsPushSafe(plan.mToX, plan.mToY, plan.mBeyondX, plan.mBeyondY);
    board.MoveSquare(plan.mToX, plan.mToY, plan.mBeyondX, plan.mBeyondY);
    TriggerFireLines(board, plan.mBeyondX, plan.mBeyondY, false);
    board.MatchHintMove(plan.mToX, plan.mToY, plan.mBeyondX, plan.mBeyondY);
    StepHeroine(board, plan.mFromX, plan.mFromY, plan.mToX, plan.mToY);
    // Reaching the last column ends the stage, so the step back and the shots no longer count.
    if (board.GetHeroX() == last)
        return outcome;
    if (plan.mKind == TrapMovePlan::kPush) {
        // Asked before she may step back, as in TryMove. The piece is removed only after that
        // step, because in the game its fall comes half a second later.
        const bool falls = board.FallsOnBolt(direction, plan.mBeyondX, plan.mBeyondY);
        board.ComputePassable();
        if (!board.IsPassable(board.GetHeroX(), board.GetHeroY()))
            StepHeroine(board, board.GetHeroX(), board.GetHeroY(), plan.mFromX, plan.mFromY);
        if (falls) {
            board.RemovePiece(plan.mBeyondX, plan.mBeyondY);
            outcome.mFell = true;
        }
    }
    BreakShotCrystals(board);
    return outcome;
}

// Works on a clone, so the level's own board stays as it was. The fires are set up last, when the
// crystal pairs and the heroine are in place.
TrapBoard TrapSolver::Prepare(const TrapBoard& level)
{
    TrapBoard board = level.Clone();
    board.CompleteCrystalPairs();
    int x = TrapBoard::kNoCell;
    int y = TrapBoard::kNoCell;
    board.FindHeroine(x, y);
    board.SetHeroine(x, y);
    // An unbuilt board gives n = 0, and the loops below do nothing.
    const int n = board.IsBuilt() ? board.GetDimension() : 0;
    for (int cx = 0; cx < n; ++cx)
        for (int cy = 0; cy < n; ++cy)
            if (board.KindAt(cx, cy) == SQUARE_FIGURE_FIRE)
                TriggerFireLines(board, cx, cy, true);
    return board;
}

// Two states with equal keys count as one in Explore, so whatever can make their futures differ
// has to be in here: the kinds, which piece stands where, her cell and the state of each fire. A
// field left out would merge states that play differently.
std::string TrapSolver::Key(const State& state) const
{
    const TrapBoard& board = state.mBoard;
    const int n = board.GetDimension();
    std::string key;
    key.reserve(static_cast<size_t>(n * n * 2 + 64));
    for (int x = 0; x < n; ++x)
        for (int y = 0; y < n; ++y) {
            key += static_cast<char>(board.KindAt(x, y));
            // Shifted by one, so that an empty cell gives 0 and the first piece 1. Two statues of
            // one kind that have changed places give different keys.
            key += static_cast<char>(state.mPieces[static_cast<size_t>(x * n + y)] + 1);
        }
    key += std::to_string(board.GetHeroX()) + "," + std::to_string(board.GetHeroY());
    for (const TrapBoard::FirePtr& fire : board.GetFires())
        key += ";" + std::to_string(fire->mReach) + "," + std::to_string(fire->mVisibleLength) + "," +
               std::to_string(fire->mHitX) + "," + std::to_string(fire->mHitY) + (fire->mHitsRock ? "h" : "") +
               (fire->mShooting ? "s" : "");
    return key;
}

// A breadth-first search in which mStates is both the result and the queue: a state's index is its
// identity, and 0 is the start. An unbuilt board also gives false. After false the pushes to a win
// have not been computed, so IsWinnable must not be relied on.
bool TrapSolver::Explore(const TrapBoard& start, size_t limit)
{
    mStates.clear();
    mPieceStarts.clear();
    State first;
    first.mBoard = Prepare(start);
    if (!first.mBoard.IsBuilt())
        return false;
    const int n = first.mBoard.GetDimension();
    first.mPieces.assign(static_cast<size_t>(n * n), -1);
    for (int x = 0; x < n; ++x)
        for (int y = 0; y < n; ++y)
            if (first.mBoard.KindAt(x, y) & SQUARE_PUSHABLE) {
                // Pieces are numbered in scan order, column by column. With n = 8 the cell (2,3)
                // has the index 2 * 8 + 3 = 19.
                first.mPieces[static_cast<size_t>(x * n + y)] = static_cast<int>(mPieceStarts.size());
                mPieceStarts.emplace_back(x, y);
            }
    first.mWon = first.mBoard.GetHeroX() == n - 1;

    std::unordered_map<std::string, size_t> known;
    // The key is taken before the state is moved into the list.
    known.emplace(Key(first), 0);
    mStates.push_back(std::move(first));
    // The list grows while it is walked, and growing can move its elements. States are therefore
    // reached by index each time, never through a kept reference.
    for (size_t i = 0; i < mStates.size(); ++i) {
        // Play stops at a win, so a won state has no edges.
        if (mStates[i].mWon)
            continue;
        for (int direction = TRAP_UP; direction <= TRAP_RIGHT; ++direction) {
            State next;
            next.mBoard = mStates[i].mBoard.Clone();
            next.mPieces = mStates[i].mPieces;
            Edge edge;
            edge.mDirection = direction;
            edge.mOutcome = ApplySettledMove(next.mBoard, direction);
            if (!edge.mOutcome.mChanged)
                continue;
            if (edge.mOutcome.mPushed) {
                const TrapMoveOutcome& o = edge.mOutcome;
                int& from = next.mPieces[static_cast<size_t>(o.mPieceFromX * n + o.mPieceFromY)];
                edge.mPiece = from;
                // The new cell is written before the old one is cleared, since from refers to the
                // old cell and still holds the piece's number. A fallen piece leaves -1 in both.
                next.mPieces[static_cast<size_t>(o.mPieceToX * n + o.mPieceToY)] = o.mFell ? -1 : from;
                from = -1;
            }
            next.mWon = next.mBoard.GetHeroX() == n - 1;
            const std::string key = Key(next);
            const auto found = known.find(key);
            if (found != known.end()) {
                edge.mTo = found->second;
            } else {
                // Exactly limit states are allowed; only a new one beyond them gives up the
                // search, while moves back to known states still pass.
                if (mStates.size() >= limit)
                    return false;
                edge.mTo = mStates.size();
                known.emplace(key, edge.mTo);
                mStates.push_back(std::move(next));
            }
            mStates[i].mEdges.push_back(edge);
        }
    }
    ComputePushesToWin();
    return true;
}

void TrapSolver::ComputePushesToWin()
{
    // Backwards from the won states; a walk costs nothing, a push one.
    std::vector<std::vector<std::pair<size_t, int>>> into(mStates.size());
    // The edges turned round: for each state, those that lead to it and the cost of the move.
    for (size_t i = 0; i < mStates.size(); ++i)
        for (const Edge& edge : mStates[i].mEdges)
            into[edge.mTo].emplace_back(i, edge.mOutcome.mPushed ? 1 : 0);
    std::deque<size_t> open;
    for (size_t i = 0; i < mStates.size(); ++i) {
        mStates[i].mPushesToWin = mStates[i].mWon ? 0 : -1;
        if (mStates[i].mWon)
            open.push_back(i);
    }
    while (!open.empty()) {
        const size_t state = open.front();
        open.pop_front();
        const int pushes = mStates[state].mPushesToWin;
        for (const auto& from : into[state]) {
            State& before = mStates[from.first];
            const int total = pushes + from.second;
            // Skipped when an equal or shorter way is known already; this also ends the loop on
            // walks that go in circles.
            if (before.mPushesToWin >= 0 && before.mPushesToWin <= total)
                continue;
            before.mPushesToWin = total;
            // Free moves go to the front and pushes to the back, which keeps the queue ordered by
            // pushes. If B walks to a won A and C pushes to B, B gets 0 and C gets 1.
            if (from.second == 0)
                open.push_front(from.first);
            else
                open.push_back(from.first);
        }
    }
}

std::vector<bool> TrapSolver::ReachedWithoutNotice() const
{
    std::vector<bool> reached(mStates.size(), false);
    if (mStates.empty())
        return reached;
    // Starts from state 0, the stage's start. A state that a marked push leads to may still be
    // reached by another way.
    std::deque<size_t> open = {0};
    reached[0] = true;
    while (!open.empty()) {
        const size_t state = open.front();
        open.pop_front();
        for (const Edge& edge : mStates[state].mEdges) {
            if (edge.mOutcome.mDeadEnd || reached[edge.mTo])
                continue;
            reached[edge.mTo] = true;
            open.push_back(edge.mTo);
        }
    }
    return reached;
}

// Groups the reached, unwon, winnable states by the arrangement of their pieces, and for each
// group looks for one push that suits them all, wherever she stands. The steps come out in the
// order of the arrangement strings. On failure the list keeps the steps found before it.
bool TrapSolver::ArrangementSteps(std::vector<Step>& steps, std::string* error) const
{
    steps.clear();
    const std::vector<bool> reached = ReachedWithoutNotice();
    std::map<std::string, std::vector<size_t>> arrangements;
    for (size_t i = 0; i < mStates.size(); ++i)
        if (reached[i] && !mStates[i].mWon && IsWinnable(i))
            arrangements[mStates[i].mBoard.Arrangement()].push_back(i);

    using Push = std::pair<std::pair<int, int>, std::pair<int, int>>;
    for (const auto& arrangement : arrangements) {
        // Per state, the pushes she can walk to, each with the fewest pushes to a win after it.
        std::vector<std::map<Push, int>> pushes;
        bool walkOnly = true;
        std::set<Push> candidates;
        for (size_t state : arrangement.second) {
            walkOnly = walkOnly && mStates[state].mPushesToWin == 0;
            std::map<Push, int> here;
            // Walks are followed as far as they lead, while pushes are noted but not followed. So
            // here holds just the pushes she can make without another push first.
            std::set<size_t> seen = {state};
            std::deque<size_t> open = {state};
            while (!open.empty()) {
                const size_t at = open.front();
                open.pop_front();
                for (const Edge& edge : mStates[at].mEdges) {
                    const TrapMoveOutcome& o = edge.mOutcome;
                    if (o.mPushed) {
                        if (o.mDeadEnd)
                            continue;
                        const Push push{{o.mPieceFromX, o.mPieceFromY}, {o.mPieceToX, o.mPieceToY}};
                        const int after = mStates[edge.mTo].mPushesToWin;
                        if (after < 0)
                            continue;
                        // The same push can be made after different walks; the cheapest outcome is
                        // kept.
                        const auto old = here.find(push);
                        if (old == here.end() || old->second > after)
                            here[push] = after;
                        candidates.insert(push);
                    } else if (seen.insert(edge.mTo).second) {
                        open.push_back(edge.mTo);
                    }
                }
            }
            pushes.push_back(std::move(here));
        }
        Step step;
        // When no state of the group needs a push, the cells stay all 0, a step that starts where
        // it ends.
        step.mWhen = arrangement.first;
        if (!walkOnly) {
            // The push that brings every state of the arrangement nearer to a win, nearest first.
            bool found = false;
            int best = std::numeric_limits<int>::max();
            for (const Push& push : candidates) {
                int total = 0;
                bool good = true;
                for (size_t k = 0; k < arrangement.second.size() && good; ++k) {
                    const auto it = pushes[k].find(push);
                    const int now = mStates[arrangement.second[k]].mPushesToWin;
                    // The push has to lower the count: with 3 pushes left, at most 2 may remain
                    // after it. A state that needs none is counted as 1, so there only a push that
                    // still leaves 0 is accepted.
                    good = it != pushes[k].end() && it->second < std::max(now, 1);
                    if (good)
                        total += it->second;
                }
                // The lowest sum over the group wins. Of equal sums the first in the set's order
                // stays, so the result is the same on each run.
                if (!good || total >= best)
                    continue;
                best = total;
                found = true;
                step.mSx = push.first.first;
                step.mSy = push.first.second;
                step.mDx = push.second.first;
                step.mDy = push.second.second;
            }
            if (!found) {
                if (error)
                    *error = "no one push leads every state of the arrangement " + arrangement.first + " to a win";
                return false;
            }
        }
        steps.push_back(step);
    }
    return true;
}

} // namespace Mivo
