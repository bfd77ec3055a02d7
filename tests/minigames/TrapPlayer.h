// TrapPlayer: a player of the trap minigame over any game fixture, with the trap's group loaded: it opens the
// game and moves the heroine with the arrow buttons, walking over passable floor, pushing pieces along the level's
// solution steps, and walking to the last column. TrapGameFixture is that player on the plain game fixture.
#pragma once

#include "support/GameFixture.h"

#include "game/minigames/TrapMiniGame.h"
#include "resources/ResourceManager.h"

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Mivo {

// On any fixture of the game: location H's walkthrough plays the trap on the sliders' fixture.
template <class Base>
class TrapPlayer : public Base {
protected:
    void SetUp() override
    {
        Base::SetUp();
        if (this->HasFatalFailure())
            return;
        // The atlas first, as a screen's own group loading does: its pictures are regions of the pages.
        ResourceManager* resources = GetGlobalResourceManager();
        ASSERT_NE(resources, nullptr);
        ASSERT_TRUE(resources->LoadAtlasFile(TrapMiniGame::kAtlas));
        ASSERT_TRUE(this->LoadGroup(TrapMiniGame::kGroup));
    }

    // Opened over the top screen, its stage built and its cover faded.
    std::shared_ptr<TrapMiniGame> Open(const std::string& letter)
    {
        auto game = std::make_shared<TrapMiniGame>(&this->App(), letter);
        this->Show(game);
        this->RunFor(0.5f);
        return game;
    }

    // One press of the arrow button of the direction, and the move's time.
    void Move(int direction, float wait = 0.6f)
    {
        EXPECT_TRUE(this->ClickWidget(TrapMiniGame::kArrowUpId + direction)) << "arrow " << direction;
        this->RunFor(wait);
    }

    // Walks the heroine over empty passable floor to the nearest cell the test accepts; false when there is
    // no way to one.
    template <class Accept>
    bool WalkToFirst(TrapMiniGame& game, Accept accept)
    {
        TrapBoard& board = game.GetBoard();
        board.ComputePassable();
        const int n = board.GetDimension();
        using Cell = std::pair<int, int>;
        const Cell start(board.GetHeroX(), board.GetHeroY());
        std::map<Cell, Cell> cameFrom = {{start, start}};
        std::deque<Cell> open = {start};
        bool found = false;
        Cell goal = start;
        while (!open.empty() && !found) {
            const Cell cell = open.front();
            open.pop_front();
            if (accept(cell.first, cell.second)) {
                found = true;
                goal = cell;
                break;
            }
            for (int d = TRAP_UP; d <= TRAP_RIGHT; ++d) {
                int nx = cell.first;
                int ny = cell.second;
                TrapBoard::StepCell(d, nx, ny);
                if (nx < 0 || ny < 0 || nx >= n || ny >= n || cameFrom.count({nx, ny}))
                    continue;
                if (board.KindAt(nx, ny) != SQUARE_EMPTY || !board.IsPassable(nx, ny))
                    continue;
                cameFrom[{nx, ny}] = cell;
                open.push_back({nx, ny});
            }
        }
        if (!found)
            return false;
        std::vector<Cell> path;
        for (Cell cell = goal; cell != start; cell = cameFrom[cell])
            path.push_back(cell);
        for (auto step = path.rbegin(); step != path.rend(); ++step) {
            const int dx = step->first - board.GetHeroX();
            const int dy = step->second - board.GetHeroY();
            Move(dx > 0 ? TRAP_RIGHT : dx < 0 ? TRAP_LEFT : dy > 0 ? TRAP_DOWN : TRAP_UP);
        }
        return board.GetHeroX() == goal.first && board.GetHeroY() == goal.second;
    }

    bool WalkTo(TrapMiniGame& game, int x, int y)
    {
        return WalkToFirst(game, [x, y](int cx, int cy) { return cx == x && cy == y; });
    }

    // Walks behind the step's statue and pushes it one cell towards the step's destination; false when she
    // cannot get there.
    bool PushOnce(TrapMiniGame& game, const TrapGameHint& step)
    {
        const int direction = step.mDx > step.mSx   ? TRAP_RIGHT
                              : step.mDx < step.mSx ? TRAP_LEFT
                              : step.mDy > step.mSy ? TRAP_DOWN
                                                    : TRAP_UP;
        int bx = static_cast<int>(step.mSx);
        int by = static_cast<int>(step.mSy);
        TrapBoard::StepCell(TrapBoard::OppositeDirection(direction), bx, by);
        if (!WalkTo(game, bx, by))
            return false;
        Move(direction, 1.0f);
        return true;
    }

    // Plays the level's main solution steps in order, one push at a time; false when a push cannot be made.
    bool PlayMainSteps(TrapMiniGame& game)
    {
        const std::vector<TrapBoard::HintPtr> steps = game.GetBoard().GetHints();
        for (const TrapBoard::HintPtr& step : steps) {
            for (int guard = 0; !step->mDone && guard < 16; ++guard)
                if (!PushOnce(game, *step))
                    return false;
            if (!step->mDone)
                return false;
        }
        // Fire and falling crystals take their time.
        this->RunFor(2.0f);
        return true;
    }

    // Walks to the nearest reachable cell of the last column; false when none can be reached.
    bool WalkToLastColumn(TrapMiniGame& game)
    {
        const int last = game.GetBoard().GetDimension() - 1;
        return WalkToFirst(game, [last](int x, int) { return x == last; });
    }

    // Clicks a text of the tutorial away (a long message, a modal message or a text over a zoomed point).
    void ClickText()
    {
        // Above the board and away from the HUD's bar, whose trophies button sits at the lower right.
        this->Click(512.0f, 40.0f);
        this->RunFor(0.6f);
    }

    // H's first stage: two texts, the zoom on the right arrow with the third text up (the arrow's click also moves
    // her) and the last text.
    void ClickThroughFirstTutorial()
    {
        ClickText();
        ClickText();
        EXPECT_TRUE(this->ClickWidget(TrapMiniGame::kArrowUpId + TRAP_RIGHT));
        this->RunFor(0.6f);
        ClickText();
    }

    bool Played(const std::string& sound) const
    {
        for (const std::string& line : this->SoundLog())
            if (line.rfind("play " + sound, 0) == 0)
                return true;
        return false;
    }
};

using TrapGameFixture = TrapPlayer<GameFixture>;

} // namespace Mivo
