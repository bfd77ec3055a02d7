// SlidersMinigame: the sliders minigame scene. This first form holds its class name and the move lock that
// its move handling sets while a move runs.
#pragma once

#include "game/minigames/MinigameBase.h"

namespace Mivo {

class SlidersMinigame : public TMinigameBase {
public:
    SlidersMinigame() = default;
    explicit SlidersMinigame(MivoAppBase* app) : TMinigameBase(app) {}
    ~SlidersMinigame() override = default;

    std::string GetClassName() const override { return "SlidersMinigame"; }
    // Built by the minigame's own scene steps.
    void InitScene() override {}

    void SetMoveLock(bool locked) { mMoveLocked = locked; }
    bool IsMoveLocked() const { return mMoveLocked; }

private:
    bool mMoveLocked = false;
};

} // namespace Mivo
