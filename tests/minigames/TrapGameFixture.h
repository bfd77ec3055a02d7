// TrapGameFixture: the trap minigame opened in the booted game, with its group loaded, and a player that
// moves the heroine with the arrow buttons: walking over passable floor, pushing pieces along the level's
// solution steps, and walking to the last column.
#pragma once

#include "support/GameFixture.h"
#include "support/TrapDriver.h"

#include "game/minigames/TrapMiniGame.h"
#include "resources/ResourceManager.h"

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Mivo {

class TrapGameFixture : public GameFixture {
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        // The atlas first, as a screen's own group loading does: its pictures are regions of the pages.
        ResourceManager* resources = GetGlobalResourceManager();
        ASSERT_NE(resources, nullptr);
        ASSERT_TRUE(resources->LoadAtlasFile(TrapMiniGame::kAtlas));
        ASSERT_TRUE(LoadGroup(TrapMiniGame::kGroup));
    }

    // Opened over the top screen, its stage built and its cover faded.
    std::shared_ptr<TrapMiniGame> Open(const std::string& letter)
    {
        auto game = std::make_shared<TrapMiniGame>(&App(), letter);
        Show(game);
        RunFor(0.5f);
        return game;
    }

    // One press of the arrow button of the direction, and the move's time.
    void Move(int direction, float wait = 0.6f)
    {
        EXPECT_TRUE(ClickWidget(TrapMiniGame::kArrowUpId + direction)) << "arrow " << direction;
        RunFor(wait);
    }

    TrapPlayer Player()
    {
        return TrapPlayer{[this](int id) { return ClickWidget(id); }, [this](float s) { RunFor(s); }};
    }

    template <class Accept>
    bool WalkToFirst(TrapMiniGame& game, Accept accept)
    {
        return Player().WalkToFirst(game, accept);
    }

    bool WalkTo(TrapMiniGame& game, int x, int y) { return Player().WalkTo(game, x, y); }
    bool PushOnce(TrapMiniGame& game, const TrapGameHint& step) { return Player().PushOnce(game, step); }
    bool PlayMainSteps(TrapMiniGame& game) { return Player().PlayMainSteps(game); }
    bool WalkToLastColumn(TrapMiniGame& game) { return Player().WalkToLastColumn(game); }

    // Clicks a text of the tutorial away (a long message, a modal message or a text over a zoomed point).
    void ClickText()
    {
        Click(900.0f, 700.0f);
        RunFor(0.6f);
    }

    // H's first stage: the three texts, the zoom on the right arrow (whose click also moves her) and the last
    // text.
    void ClickThroughFirstTutorial()
    {
        ClickText();
        ClickText();
        ClickText();
        EXPECT_TRUE(ClickWidget(TrapMiniGame::kArrowUpId + TRAP_RIGHT));
        RunFor(0.6f);
        ClickText();
    }

    bool Played(const std::string& sound) const
    {
        for (const std::string& line : SoundLog())
            if (line.rfind("play " + sound, 0) == 0)
                return true;
        return false;
    }
};

} // namespace Mivo
