// HiddenMatchingElements: the hidden matching minigame scene. This first form holds its class name and the
// busy flag its matching code clears with a delayed call.
#pragma once

#include "game/core/TakeUseGamesBase.h"

namespace Mivo {

class HiddenMatchingElements : public TakeUseGamesBase {
public:
    HiddenMatchingElements() = default;
    explicit HiddenMatchingElements(MivoAppBase* app) : TakeUseGamesBase(app) {}
    ~HiddenMatchingElements() override = default;

    std::string GetClassName() const override { return "HiddenMatchingElements"; }
    void StartSceneInit() override {}
    void CloseScene() override { LeaveScreen(); }

    void ResetFlag() { mBusy = false; }
    void ClearBusy() { ResetFlag(); }
    void SetBusy(bool busy) { mBusy = busy; }
    bool IsBusy() const { return mBusy; }

private:
    bool mBusy = false;
};

} // namespace Mivo
