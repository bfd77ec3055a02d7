// TMemoBoard: the memory board minigame scene. This first form holds its class name and the delayed
// tutorial message about picking up gems.
#pragma once

#include "game/minigames/MinigameBase.h"

namespace Mivo {

class TMemoBoard : public TMinigameBase {
public:
    static constexpr const char* kPickupGemsText = "MEMO_TUT_PICKUP_GEMS";

    TMemoBoard() = default;
    explicit TMemoBoard(MivoAppBase* app) : TMinigameBase(app) {}
    ~TMemoBoard() override;

    std::string GetClassName() const override { return "TMemoBoard"; }
    // Built by the minigame's own scene steps.
    void InitScene() override {}

    // The pickup tutorial's modal message, without a callback, after the delay (a tracked step).
    void SchedulePickupGemsMessage(float delay);
    void ShowPickupGemsMessage();
};

} // namespace Mivo
