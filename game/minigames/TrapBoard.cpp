// TrapBoard: the board's rules that need no scene: passable cells, line searches, fire lines, dead-end
// pushes and the bookkeeping of the solution steps.
#include "game/minigames/TrapBoard.h"

#include <cstdlib>
#include <map>

namespace Mivo {

// Moves the piece's contents, not the square: mCol, mRow, mDistance and mVertical stay as they
// were on both sides. The source is emptied last, so passing the square itself would wipe the
// piece; MoveSquare checks for that before calling.
void Square::TakePieceOf(Square& other)
{
    mKind = other.mKind;
    mNotMovable = other.mNotMovable;
    mDestroyed = other.mDestroyed;
    mBlockFire = other.mBlockFire;
    mBlockFireCells = other.mBlockFireCells;
    mBannedCells = other.mBannedCells;
    other.MakeEmpty();
}

// Leaves mDistance and mVertical alone, so code that turns the cell into or out of a crystal has
// to set them itself, as CompleteCrystalPairs and RemovePiece do.
void Square::MakeEmpty()
{
    mKind = SQUARE_EMPTY;
    mNotMovable = false;
    mDestroyed = false;
    mBlockFire = false;
    mBlockFireCells.clear();
    mBannedCells.clear();
}

// Exact comparison works because small whole numbers have exact float values; a step with a
// fractional coordinate matches no cell.
bool TrapGameHint::StartsAt(int x, int y) const
{
    return mSx == static_cast<float>(x) && mSy == static_cast<float>(y);
}

bool TrapGameHint::EndsAt(int x, int y) const
{
    return mDx == static_cast<float>(x) && mDy == static_cast<float>(y);
}

namespace {

// Copying the step alone would leave its alternatives shared with the source, so they are copied
// recursively. The entries must not be null, and a step must not contain itself.
std::shared_ptr<TrapGameHint> CopyStep(const TrapGameHint& step)
{
    auto copy = std::make_shared<TrapGameHint>(step);
    for (std::shared_ptr<TrapGameHint>& alternative : copy->mAlternatives)
        alternative = CopyStep(*alternative);
    return copy;
}

} // namespace

TrapBoard TrapBoard::Clone() const
{
    // The member-wise copy still points at the original's squares, fires and steps. The loops
    // below replace those pointers one by one, so a move tried on the clone leaves the original
    // position untouched.
    TrapBoard copy(*this);
    for (std::vector<SquarePtr>& column : copy.mBoard)
        for (SquarePtr& square : column)
            square = std::make_shared<Square>(*square);
    for (FirePtr& fire : copy.mFires) {
        fire = std::make_shared<FireFigure>(*fire);
        // The copied figure must not keep a hold on the original figure's idle fire.
        fire->mIdleFire.reset();
    }
    for (HintPtr& step : copy.mHints)
        step = CopyStep(*step);
    for (HintPtr& step : copy.mArrangementHints)
        step = CopyStep(*step);
    return copy;
}

// A value that is not one of the four directions comes back unchanged.
int TrapBoard::OppositeDirection(int direction)
{
    switch (direction) {
    case TRAP_UP:
        return TRAP_DOWN;
    case TRAP_DOWN:
        return TRAP_UP;
    case TRAP_LEFT:
        return TRAP_RIGHT;
    case TRAP_RIGHT:
        return TRAP_LEFT;
    default:
        return direction;
    }
}

// Rows grow downward and columns to the right. An unknown direction leaves the cell where it is,
// so a loop that walks with this must rule such values out or it never ends.
void TrapBoard::StepCell(int direction, int& x, int& y)
{
    switch (direction) {
    case TRAP_UP:
        --y;
        break;
    case TRAP_DOWN:
        ++y;
        break;
    case TRAP_LEFT:
        --x;
        break;
    case TRAP_RIGHT:
        ++x;
        break;
    default:
        break;
    }
}

// Columns are compared first, so a diagonal pair counts as horizontal, and two equal cells give
// TRAP_UP. For example (2,3) to (2,4) is TRAP_DOWN.
int TrapBoard::PushDirection(int fromX, int fromY, int toX, int toY)
{
    if (toX > fromX)
        return TRAP_RIGHT;
    if (toX < fromX)
        return TRAP_LEFT;
    if (toY > fromY)
        return TRAP_DOWN;
    return TRAP_UP;
}

void TrapBoard::ResetBoard(int dimension)
{
    mDimension = dimension;
    mBoard.clear();
    // Left empty until ComputePassable runs; IsPassable answers false for the whole board until
    // then.
    mPassable.clear();
    // The board is stored by column, so a cell is mBoard[x][y]. The new squares do not get their
    // mCol and mRow here.
    for (int x = 0; x < dimension; ++x) {
        std::vector<SquarePtr> column;
        column.reserve(dimension);
        for (int y = 0; y < dimension; ++y)
            column.push_back(std::make_shared<Square>());
        mBoard.push_back(std::move(column));
    }
}

void TrapBoard::Clear()
{
    // Dimension 0 makes IsBuilt false, which turns the lookups and searches below into harmless
    // misses.
    ResetBoard(0);
    mHeroX = kNoCell;
    mHeroY = kNoCell;
    mFires.clear();
    mHints.clear();
    mArrangementHints.clear();
    mStagesLeft = 0;
}

// The board keeps the given object itself and drops the one it held, so a raw pointer taken
// earlier from At for that cell may no longer be valid. A null square or one whose own coordinates
// lie off the board is ignored.
void TrapBoard::PlaceSquare(const SquarePtr& square)
{
    if (square && IsInside(square->mCol, square->mRow))
        mBoard[square->mCol][square->mRow] = square;
}

bool TrapBoard::IsInside(int x, int y) const
{
    return IsBuilt() && x >= 0 && y >= 0 && x < mDimension && y < mDimension;
}

bool TrapBoard::IsBuilt() const
{
    return mDimension > 0 && static_cast<int>(mBoard.size()) == mDimension;
}

Square* TrapBoard::At(int x, int y) const
{
    return IsInside(x, y) ? mBoard[x][y].get() : nullptr;
}

// Gives 0 off the board, which matches no bit of a search mask.
int TrapBoard::KindAt(int x, int y) const
{
    const Square* square = At(x, y);
    return square ? square->mKind : 0;
}

void TrapBoard::ClearCell(int x, int y)
{
    // Checks only the dimension, so mPassable must already have its full size; ComputePassable
    // assigns it before the first call.
    if (x >= 0 && y >= 0 && x < mDimension && y < mDimension)
        mPassable[x][y] = false;
}

void TrapBoard::ComputePassable()
{
    if (!IsBuilt())
        return;
    const int n = mDimension;
    // Everything starts passable and the scan only ever clears cells, so the order in which
    // squares are visited does not matter, and a cell kept by one rule can still be closed by
    // another.
    mPassable.assign(n, std::vector<bool>(n, true));
    const int heroX = mHeroX;
    const int heroY = mHeroY;
    auto isEmpty = [this](int x, int y) { return KindAt(x, y) == SQUARE_EMPTY; };

    for (int x = 0; x < n; ++x) {
        for (int y = 0; y < n; ++y) {
            const Square& square = *mBoard[x][y];
            switch (square.mKind) {
            case SQUARE_FIGURE_FIRE: {
                ClearCell(x, y);
                const FirePtr fire = FindFireFigure(x, y);
                // A fire statue without a matching figure blocks its own cell and nothing else.
                if (!fire)
                    break;
                int cx = x;
                int cy = y;
                while (IsInside(cx, cy)) {
                    // Cleared before the rock test, so the rock statue's cell is closed too. With
                    // fire at (0,2) shooting right and a rock at (3,2), columns 0 to 3 of that row
                    // close and column 4 stays open. Small statues do not end the line.
                    ClearCell(cx, cy);
                    if (KindAt(cx, cy) == SQUARE_FIGURE_WITH_ROCK)
                        break;
                    StepCell(fire->mDirection, cx, cy);
                }
                break;
            }
            case SQUARE_FIGURE_SMALL:
            case SQUARE_FIGURE_WITH_ROCK: {
                // Only one coordinate is compared per case: a statue beside the heroine may be entered (pushed)
                // when the cell beyond it is free or off the board.
                bool keep;
                // PlanMove asks only about a neighbour of the heroine, and for a neighbour exactly
                // the right case applies: one to her left or right shares her row, so both row
                // tests fail first. For statues elsewhere the result is of no use to that
                // question.
                if (heroY == y - 1)
                    keep = y >= n - 1 || isEmpty(x, y + 1);
                else if (heroY == y + 1)
                    keep = y == 0 || isEmpty(x, y - 1);
                else if (heroX == x - 1)
                    keep = x >= n - 1 || isEmpty(x + 1, y);
                else if (heroX == x + 1)
                    keep = x == 0 || isEmpty(x - 1, y);
                else
                    keep = false;
                if (!keep)
                    ClearCell(x, y);
                break;
            }
            case SQUARE_OBSTACLE:
                ClearCell(x, y);
                break;
            case SQUARE_CRYSTALS:
                // Cells past the board's edge are not cleared, so a pair longer than the board ends there.
                for (int k = 0; k <= square.mDistance && k < n; ++k) {
                    // The end with the positive distance closes the whole span, both crystals
                    // included: (1,4) with distance 3, not vertical, closes columns 1 to 4 of row
                    // 4. The other end has a negative distance, so the loop does nothing for it.
                    if (square.mVertical)
                        ClearCell(x, y + k);
                    else
                        ClearCell(x + k, y);
                }
                break;
            default:
                break;
            }
        }
    }
}

// Reports the last ComputePassable, so it goes stale as soon as a piece moves.
bool TrapBoard::IsPassable(int x, int y) const
{
    if (!IsInside(x, y) || static_cast<int>(mPassable.size()) != mDimension)
        return false;
    return mPassable[x][y];
}

// The starting cell is examined too. The wanted kinds are tested before the stopping ones, so a
// cell that matches both is a hit. A stopMask of 0 lets the search pass over everything, and out
// is written only on success.
bool TrapBoard::FindAlongLine(int direction, int x, int y, int wanted, TrapCell& out, int stopMask) const
{
    // StepCell would not move for such a value and the loop below would never end.
    if (direction < TRAP_UP || direction > TRAP_RIGHT)
        return false;
    while (IsInside(x, y)) {
        const int kind = KindAt(x, y);
        if (kind & wanted) {
            out = TrapCell(static_cast<float>(x), static_cast<float>(y));
            return true;
        }
        if (kind & stopMask)
            return false;
        StepCell(direction, x, y);
    }
    return false;
}

bool TrapBoard::CrystalPartner(int x, int y, int& px, int& py) const
{
    const Square* square = At(x, y);
    // A partner farther than the board is wide lies off it (and its cell would not fit an int).
    if (!square || square->mKind != SQUARE_CRYSTALS || square->mDistance == 0 ||
        std::llabs(static_cast<long long>(square->mDistance)) >= mDimension)
        return false;
    // The sign of the distance points to the other end: (2,5) with distance 3, not vertical, gives
    // (5,5), whose -3 leads back. The outputs are written even when the cell turns out to lie off
    // the board.
    px = square->mVertical ? x : x + square->mDistance;
    py = square->mVertical ? y + square->mDistance : y;
    return IsInside(px, py);
}

void TrapBoard::CompleteCrystalPairs()
{
    if (!IsBuilt())
        return;
    for (int x = 0; x < mDimension; ++x) {
        for (int y = 0; y < mDimension; ++y) {
            const Square& square = *mBoard[x][y];
            // Only the end with a positive distance creates its partner. That partner lies later
            // in the scan and gets a negative distance, so it is skipped when the scan reaches it.
            if (square.mKind != SQUARE_CRYSTALS || square.mDistance < 1)
                continue;
            int px = 0;
            int py = 0;
            if (!CrystalPartner(x, y, px, py))
                continue;
            Square& partner = *mBoard[px][py];
            // Whatever stood on the partner's cell is discarded, along with its flags and cell
            // lists.
            partner.MakeEmpty();
            partner.mKind = SQUARE_CRYSTALS;
            partner.mDistance = -square.mDistance;
            partner.mVertical = square.mVertical;
        }
    }
}

// When several cells hold the character, the last one in column order wins. The outputs stay
// untouched when there is none.
bool TrapBoard::FindHeroine(int& x, int& y) const
{
    bool found = false;
    if (!IsBuilt())
        return false;
    for (int cx = 0; cx < mDimension; ++cx) {
        for (int cy = 0; cy < mDimension; ++cy) {
            if (mBoard[cx][cy]->mKind == SQUARE_CHARACTER) {
                x = cx;
                y = cy;
                found = true;
            }
        }
    }
    return found;
}

// Only plans: the pieces end up where they were, but mPassable is recomputed. It starts from
// mHeroX and mHeroY, not from a search for the character's square.
TrapMovePlan TrapBoard::PlanMove(int direction)
{
    TrapMovePlan plan;
    plan.mDirection = direction;
    if (!IsBuilt())
        return plan;
    const int x = mHeroX;
    const int y = mHeroY;
    int tx = x;
    int ty = y;
    StepCell(direction, tx, ty);
    if (!IsInside(tx, ty))
        return plan;
    // Mirrors her cell across the target: from (2,3) to (3,3) the cell beyond is (4,3), where a
    // pushed statue would land.
    const int bx = 2 * tx - x;
    const int by = 2 * ty - y;
    plan.mFromX = x;
    plan.mFromY = y;
    plan.mToX = tx;
    plan.mToY = ty;
    plan.mBeyondX = bx;
    plan.mBeyondY = by;
    const bool beyondFree = IsInside(bx, by) && KindAt(bx, by) == SQUARE_EMPTY;

    ComputePassable();
    const int target = KindAt(tx, ty);
    if (IsPassable(tx, ty)) {
        if (target & SQUARE_PUSHABLE) {
            // ComputePassable also keeps a statue whose far side is the board's edge, so the
            // landing cell has to be checked here before it becomes a push.
            if (beyondFree)
                plan.mKind = TrapMovePlan::kPush;
        } else if (target == SQUARE_EMPTY) {
            plan.mKind = TrapMovePlan::kWalk;
        }
        return plan;
    }
    // Empty yet not passable means a line of fire or a crystal bolt covers the cell.
    if (target == SQUARE_EMPTY) {
        plan.mKind = TrapMovePlan::kRefused;
        return plan;
    }
    if (target == SQUARE_FIGURE_WITH_ROCK && beyondFree) {
        // Would the rock, pushed on, shield the cell it leaves? The passable cells stay those of the trial,
        // so that she may step onto the cell the rock leaves.
        At(tx, ty)->mKind = SQUARE_EMPTY;
        // Example: she is at (2,3), the rock at (3,3), and a statue to the right fires left. The
        // line closes (3,3) while the rock stands there; with the rock at (4,3) the fire ends one
        // cell earlier and (3,3) opens, so this is a shield push.
        At(bx, by)->mKind = SQUARE_FIGURE_WITH_ROCK;
        ComputePassable();
        // Only the kinds were swapped for the trial, so restoring both kinds brings the real
        // position back. It must happen whatever the trial's outcome.
        At(tx, ty)->mKind = SQUARE_FIGURE_WITH_ROCK;
        At(bx, by)->mKind = SQUARE_EMPTY;
        if (IsPassable(tx, ty))
            plan.mKind = TrapMovePlan::kShieldPush;
    }
    return plan;
}

bool TrapBoard::FallsOnBolt(int direction, int x, int y) const
{
    const bool vertical = direction == TRAP_UP || direction == TRAP_DOWN;
    TrapCell crystal;
    // Looks across the direction of movement, to the left or upward, because the first end of a
    // pair lies there. Only the nearest crystal counts.
    if (!FindAlongLine(vertical ? TRAP_LEFT : TRAP_UP, x, y, SQUARE_CRYSTALS, crystal, 0))
        return false;
    const int cx = static_cast<int>(crystal.first);
    const int cy = static_cast<int>(crystal.second);
    const Square* pair = At(cx, cy);
    const long long span = pair != nullptr ? pair->mDistance : 0;
    // The cell must lie strictly between the ends. A horizontal pair from (1,4) with distance 5
    // catches columns 2 to 5. If the nearest crystal is a far end, its negative span can never
    // satisfy the test.
    return pair != nullptr && (vertical ? (!pair->mVertical && cx < x && x < cx + span)
                                        : (pair->mVertical && cy < y && y < cy + span));
}

void TrapBoard::RemovePiece(int x, int y)
{
    Square* square = At(x, y);
    if (!square)
        return;
    if (square->mKind == SQUARE_CRYSTALS) {
        int px = 0;
        int py = 0;
        // The partner must be found while the distance is still set; after it is zeroed the pair
        // can no longer be followed.
        if (CrystalPartner(x, y, px, py)) {
            Square& partner = *At(px, py);
            partner.mKind = SQUARE_EMPTY;
            partner.mDistance = 0;
        }
        square->mDistance = 0;
    }
    square->mKind = SQUARE_EMPTY;
}

// The target's previous contents are overwritten. Nothing happens when either cell is off the
// board or both are the same.
void TrapBoard::MoveSquare(int fromX, int fromY, int toX, int toY)
{
    Square* from = At(fromX, fromY);
    Square* to = At(toX, toY);
    if (from && to && from != to)
        to->TakePieceOf(*from);
}

TrapBoard::FirePtr TrapBoard::FindFireFigure(int x, int y) const
{
    for (const FirePtr& fire : mFires) {
        if (fire->mX == x && fire->mY == y)
            return fire;
    }
    return nullptr;
}

bool TrapBoard::UpdateFireLine(FireFigure& figure, bool reset, bool* hitRock)
{
    // Cleared ahead of the early return, so the caller can read it whatever happens.
    if (hitRock)
        *hitRock = false;
    if (!IsInside(figure.mX, figure.mY))
        return false;
    // The flag describes this call alone; it is set again only if a statue newly cuts the line.
    // With reset the lengths are still updated, but no shot is started.
    figure.mShooting = false;
    if (reset)
        figure.mShots = 0;
    int x = figure.mX;
    int y = figure.mY;
    for (int d = 1;; ++d) {
        StepCell(figure.mDirection, x, y);
        // The direction test ends the loop for values StepCell cannot walk. Running off the edge
        // leaves mReach as it was.
        if (!IsInside(x, y) || (figure.mDirection < TRAP_UP || figure.mDirection > TRAP_RIGHT))
            break;
        const int kind = KindAt(x, y);
        if (kind == SQUARE_FIGURE_WITH_ROCK) {
            // Only a rock nearer than the current reach is a new hit. With reach 6 and a rock at
            // distance 3 the reach drops to 3; on the next call 3 < 3 fails, so the same rock is
            // not shot again.
            if (d < figure.mReach) {
                figure.mHitX = x;
                figure.mHitY = y;
                figure.mHitsRock = true;
                if (!reset)
                    figure.mShooting = true;
                figure.mReach = d;
                if (figure.mVisibleLength > d)
                    figure.mVisibleLength = d;
                if (hitRock)
                    *hitRock = true;
            }
            break;
        }
        if (kind == SQUARE_FIGURE_SMALL) {
            if (!reset && d < figure.mReach && d != figure.mVisibleLength) {
                figure.mShooting = true;
                figure.mVisibleLength = d;
            }
            // A small statue shortens only the visible flame, not the reach, so the walk goes on
            // to look for a rock or crystal behind it.
            continue;
        }
        if (kind == SQUARE_CRYSTALS) {
            // Set outright, so unlike a rock a crystal can also lengthen the line. It starts no
            // shot by itself.
            figure.mReach = d;
            figure.mVisibleLength = d;
            break;
        }
    }
    return figure.mShooting;
}

bool TrapBoard::FindShotCrystal(const FireFigure& figure, int& x, int& y, int& distance) const
{
    TrapCell crystal;
    if (!FindAlongLine(figure.mDirection, figure.mX, figure.mY, SQUARE_CRYSTALS, crystal, SQUARE_FIGURE_WITH_ROCK))
        return false;
    x = static_cast<int>(crystal.first);
    y = static_cast<int>(crystal.second);
    // The line is straight, so only one coordinate differs: from (1,2) to a crystal at (5,2) the
    // distance is 4. A rock statue in between ends the search and the outputs stay unset.
    distance = x != figure.mX ? std::abs(x - figure.mX) : std::abs(y - figure.mY);
    return true;
}

bool TrapBoard::IsOnBolt(int pushDirection, int x, int y) const
{
    // The bolt must cross the push, so the two ends are sought at right angles to it.
    const int across = (pushDirection == TRAP_LEFT || pushDirection == TRAP_RIGHT) ? TRAP_UP : TRAP_LEFT;
    TrapCell a;
    TrapCell b;
    if (!FindAlongLine(across, x, y, SQUARE_CRYSTALS, a, 0) ||
        !FindAlongLine(OppositeDirection(across), x, y, SQUARE_CRYSTALS, b, 0))
        return false;
    const Square* first = At(static_cast<int>(a.first), static_cast<int>(a.second));
    const Square* second = At(static_cast<int>(b.first), static_cast<int>(b.second));
    // One of the two differences is zero, so the sum is the signed distance between the crystals
    // found.
    const long long span = static_cast<long long>((a.first - b.first) + (a.second - b.second));
    // Both must belong to one pair. For a downward push onto (3,4) between (1,4) and (5,4) the
    // span is -4, and the ends hold 4 and -4, which passes. Neighbouring ends of two different
    // pairs with other distances fail.
    return std::llabs(first->mDistance) == std::llabs(span) && first->mVertical == second->mVertical &&
           static_cast<long long>(first->mDistance) == -static_cast<long long>(second->mDistance);
}

bool TrapBoard::IsPushSafe(int fromX, int fromY, int toX, int toY) const
{
    const Square* square = At(fromX, fromY);
    // With no piece or no target cell on the board there is no rule to apply, so the push is not
    // refused.
    if (!square || !IsInside(toX, toY))
        return true;
    const TrapCell to(static_cast<float>(toX), static_cast<float>(toY));
    for (const TrapCell& banned : square->mBannedCells) {
        if (banned == to)
            return false;
    }

    // With mBlockFire set, any statue firing at the target cell refuses the push; otherwise only
    // the statues whose cells are in mBlockFireCells do. The piece still stands on its old cell
    // during these searches, so a rock statue there ends the search in that direction.
    if (square->mBlockFire || !square->mBlockFireCells.empty()) {
        for (int i = TRAP_UP; i <= TRAP_RIGHT; ++i) {
            TrapCell statue;
            if (!FindAlongLine(i, toX, toY, SQUARE_FIGURE_FIRE, statue, SQUARE_FIGURE_WITH_ROCK))
                continue;
            if (!square->mBlockFire) {
                bool listed = false;
                for (const TrapCell& cell : square->mBlockFireCells)
                    listed = listed || cell == statue;
                if (!listed)
                    continue;
            }
            const FirePtr fire = FindFireFigure(static_cast<int>(statue.first), static_cast<int>(statue.second));
            // i leads from the target to the statue, so a statue firing the opposite way shoots at
            // the target: one found to the right and facing left counts. A statue without a figure
            // is treated as firing.
            if (!fire || fire->mDirection == OppositeDirection(i))
                return false;
        }
    }

    const int push = PushDirection(fromX, fromY, toX, toY);
    if (square->mDestroyed && IsOnBolt(push, toX, toY))
        return false;

    if (square->mNotMovable) {
        for (int i = TRAP_UP; i <= TRAP_RIGHT; ++i) {
            TrapCell statue;
            if (!FindAlongLine(i, toX, toY, SQUARE_FIGURE_FIRE, statue, SQUARE_FIGURE_WITH_ROCK))
                continue;
            // Here a missing figure does not count as firing, unlike in the test above.
            const FirePtr fire = FindFireFigure(static_cast<int>(statue.first), static_cast<int>(statue.second));
            if (fire && fire->mDirection == OppositeDirection(i))
                return true;
        }
        if (IsOnBolt(push, toX, toY))
            return true;
        // A piece on the edge can't be pushed back inward, since she would have to stand off the
        // board. This comes after the fire and bolt tests because a piece that lands in either is
        // accepted even at the edge.
        if (toX == 0 || toX == mDimension - 1 || toY == 0 || toY == mDimension - 1)
            return false;
    }
    return true;
}

void TrapBoard::MatchHintMove(int fromX, int fromY, int toX, int toY)
{
    // A step that starts at the right cell but ends elsewhere does not stop the search; a later
    // open step may still match. Only when none does are the steps adjusted to the move.
    for (size_t i = 0; i < mHints.size(); ++i) {
        TrapGameHint& step = *mHints[i];
        if (step.mDone || !step.StartsAt(fromX, fromY))
            continue;
        if (step.EndsAt(toX, toY)) {
            step.mDone = true;
            return;
        }
        for (const HintPtr& alternative : step.mAlternatives) {
            if (!alternative->StartsAt(fromX, fromY) || !alternative->EndsAt(toX, toY))
                continue;
            alternative->mDone = true;
            step.mDone = true;
            // Such an alternative also settles the following step: it is marked done if it has no
            // alternatives, otherwise it takes over the route of its first one.
            if (alternative->mOver && i + 1 < mHints.size()) {
                TrapGameHint& next = *mHints[i + 1];
                if (next.mAlternatives.empty()) {
                    next.mDone = true;
                } else {
                    const TrapGameHint& first = *next.mAlternatives.front();
                    next.mSx = first.mSx;
                    next.mSy = first.mSy;
                    next.mDx = first.mDx;
                    next.mDy = first.mDy;
                }
            }
            return;
        }
    }
    AdjustHints(fromX, fromY, toX, toY);
}

// Keeps the steps usable after a move they did not foresee. Only the first open step starting at
// the piece's old cell is changed.
void TrapBoard::AdjustHints(int fromX, int fromY, int toX, int toY)
{
    for (size_t i = 0; i < mHints.size(); ++i) {
        TrapGameHint& step = *mHints[i];
        if (step.mDone || !step.StartsAt(fromX, fromY))
            continue;
        const bool vertical = step.mDx == static_cast<float>(fromX);
        const bool horizontal = step.mDy == static_cast<float>(fromY);
        // The piece left the step's line, so a step back is put in front. For (3,2) to (3,6), a
        // push to (4,2) inserts (4,2) to (3,2). A push to (3,3) stays on the line and only moves
        // the start to (3,3).
        if ((vertical && static_cast<float>(toX) != step.mDx) ||
            (horizontal && static_cast<float>(toY) != step.mDy)) {
            auto back = std::make_shared<TrapGameHint>();
            back->mSx = static_cast<float>(toX);
            back->mSy = static_cast<float>(toY);
            back->mDx = static_cast<float>(fromX);
            back->mDy = static_cast<float>(fromY);
            mHints.insert(mHints.begin() + static_cast<std::ptrdiff_t>(i), back);
        } else {
            step.mSx = static_cast<float>(toX);
            step.mSy = static_cast<float>(toY);
            for (const HintPtr& alternative : step.mAlternatives) {
                alternative->mSx = static_cast<float>(toX);
                alternative->mSy = static_cast<float>(toY);
            }
        }
        // The insertion shifts the current step to i + 1, so going on would find it again.
        return;
    }
}

bool TrapBoard::CellOf(float value, int& cell) const
{
    // Written as a negation so that NaN is refused too. Values inside are cut to whole cells, so
    // 3.7 gives 3; on failure cell is unchanged.
    if (!(value >= 0.0f && value < static_cast<float>(mDimension)))
        return false;
    cell = static_cast<int>(value);
    return true;
}

std::string TrapBoard::Arrangement() const
{
    std::string text;
    if (!IsBuilt())
        return text;
    for (int x = 0; x < mDimension; ++x) {
        for (int y = 0; y < mDimension; ++y) {
            const int kind = mBoard[x][y]->mKind;
            const char* letter = kind == SQUARE_FIGURE_WITH_ROCK ? "r"
                                 : kind == SQUARE_FIGURE_SMALL   ? "s"
                                 : kind == SQUARE_CRYSTALS       ? "c"
                                                                 : nullptr;
            if (!letter)
                continue;
            if (!text.empty())
                text += ";";
            // Coordinates count from 1, column first: a rock at (0,2) and a small statue at (3,1)
            // give "r1,3;s4,2". The fixed scan order gives equal layouts equal text, which
            // NextHintStep relies on for its comparison.
            text += letter + std::to_string(x + 1) + "," + std::to_string(y + 1);
        }
    }
    return text;
}

TrapBoard::HintPtr TrapBoard::NextHintStep() const
{
    if (!mArrangementHints.empty()) {
        const std::string arrangement = Arrangement();
        for (const HintPtr& step : mArrangementHints) {
            if (step->mWhen != arrangement)
                continue;
            // An entry that starts and ends on the same cell means no hint for this layout, and
            // the ordinary steps are not consulted either.
            if (step->mDx == step->mSx && step->mDy == step->mSy)
                return nullptr;
            return step;
        }
    }
    for (const HintPtr& step : mHints) {
        // Steps without length are passed over; AdjustHints can produce one when a piece reaches
        // the step's end in several moves.
        if (!step->mDone && (step->mDx != step->mSx || step->mDy != step->mSy))
            return step;
    }
    return nullptr;
}

} // namespace Mivo
