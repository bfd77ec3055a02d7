// HintMenu: an in-game menu for the hint tests that notes how the scene locks its buttons, where it puts the
// hole particles and the notes flying to the notebook, and whose question screen a test can open.
// HintMenuSpawner makes them; install it with MenuSpawnerScope.
#pragma once

#include "game/core/MenuWidget.h"

#include <memory>
#include <vector>

namespace Mivo {

class HintMenu : public TMenuWidget {
public:
    struct sHoleParticles {
        float mX;
        float mY;
        bool mShow;
    };

    explicit HintMenu(GamesBase* owner) : TMenuWidget(owner) {}

    bool IsQuestionScreenShown() const override { return mQuestionShown; }
    void SetAllButtonsLocked(bool locked) override { mLocks.push_back(locked); }
    void ShowHoleParticles(float x, float y, bool show) override { mHoleParticles.push_back({x, y, show}); }
    void FlashNote() override { ++mNoteFlashes; }
    void FlyToNotebook(float x, float y) override { mNotesFlown.push_back({x, y, true}); }

    bool IsLocked() const { return !mLocks.empty() && mLocks.back(); }

    bool mQuestionShown = false;
    std::vector<bool> mLocks;
    std::vector<sHoleParticles> mHoleParticles;
    std::vector<sHoleParticles> mNotesFlown;
    int mNoteFlashes = 0;
};

class HintMenuSpawner : public TMenuWidgetSpawner {
public:
    std::shared_ptr<TMenuWidget> Spawn(GamesBase* owner) override
    {
        auto menu = std::make_shared<HintMenu>(owner);
        mLast = menu;
        return menu;
    }
    std::weak_ptr<HintMenu> mLast;
};

} // namespace Mivo
