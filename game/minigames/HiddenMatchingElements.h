// HiddenMatchingElements: the hidden matching minigame scene. This first form holds its class name and the
// busy flag its matching code clears with a delayed call.
#pragma once

#include "game/minigames/MinigameBase.h"

namespace Mivo {

class HiddenMatchingElements : public TMinigameBase {
public:
    HiddenMatchingElements() = default;
    explicit HiddenMatchingElements(MivoAppBase* app) : TMinigameBase(app) {}
    ~HiddenMatchingElements() override = default;

    std::string GetClassName() const override { return "HiddenMatchingElements"; }
    // Built by the minigame's own scene steps.
    void InitScene() override {}

    void ResetFlag() { mBusy = false; }
    void ClearBusy() { ResetFlag(); }
    void SetBusy(bool busy) { mBusy = busy; }
    bool IsBusy() const { return mBusy; }

private:
    bool mBusy = false;
};

} // namespace Mivo
