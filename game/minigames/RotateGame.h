// TRotateGame: the rotating tiles minigame scene. This first form holds its class name and the two callbacks
// the locations set: the win callback of every won stage and the exit callback of every close.
#pragma once

#include "game/minigames/MinigameBase.h"

#include <functional>

namespace Mivo {

class TRotateGame : public TMinigameBase {
public:
    // (stage, all stages done)
    using WinCallback = std::function<void(int, bool)>;

    TRotateGame() = default;
    explicit TRotateGame(MivoAppBase* app) : TMinigameBase(app) {}
    ~TRotateGame() override = default;

    std::string GetClassName() const override { return "TRotateGame"; }
    // Built by the minigame's own scene steps.
    void InitScene() override {}

    void SetWinCallback(const WinCallback& onWin) { mOnWin = onWin; }
    void SetExitCallback(const std::function<void()>& onExit) { mOnExit = onExit; }
    const WinCallback& GetWinCallback() const { return mOnWin; }
    const std::function<void()>& GetExitCallback() const { return mOnExit; }

private:
    WinCallback mOnWin;
    std::function<void()> mOnExit;
};

} // namespace Mivo
