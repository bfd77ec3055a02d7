// TRiddleGame: the riddle minigame scene. This first form holds its class name.
#pragma once

#include "game/core/TakeUseGamesBase.h"

namespace Mivo {

class TRiddleGame : public TakeUseGamesBase {
public:
    TRiddleGame() = default;
    explicit TRiddleGame(MivoAppBase* app) : TakeUseGamesBase(app) {}
    ~TRiddleGame() override = default;

    std::string GetClassName() const override { return "TRiddleGame"; }
    void StartSceneInit() override {}
    void CloseScene() override { LeaveScreen(); }
};

} // namespace Mivo
