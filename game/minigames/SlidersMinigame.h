// SlidersMinigame: the sliders minigame scene. This first form holds its class name and the move lock that
// its move handling sets while a move runs.
#pragma once

#include "game/core/TakeUseGamesBase.h"

namespace Mivo {

class SlidersMinigame : public TakeUseGamesBase {
public:
    SlidersMinigame() = default;
    explicit SlidersMinigame(MivoAppBase* app) : TakeUseGamesBase(app) {}
    ~SlidersMinigame() override = default;

    std::string GetClassName() const override { return "SlidersMinigame"; }
    void StartSceneInit() override {}
    void CloseScene() override { LeaveScreen(); }

    void SetMoveLock(bool locked) { mMoveLocked = locked; }
    bool IsMoveLocked() const { return mMoveLocked; }

private:
    bool mMoveLocked = false;
};

} // namespace Mivo
