// TRiddleGame: the riddle minigame scene. This first form holds its class name.
#pragma once

#include "game/minigames/MinigameBase.h"

namespace Mivo {

class TRiddleGame : public TMinigameBase {
public:
    TRiddleGame() = default;
    explicit TRiddleGame(MivoAppBase* app) : TMinigameBase(app) {}
    ~TRiddleGame() override = default;

    std::string GetClassName() const override { return "TRiddleGame"; }
    // Built by the minigame's own scene steps.
    void InitScene() override {}
};

} // namespace Mivo
