// TH1OrderGame: the order minigame scene. This first form holds its class name and the delayed water
// sparkle where a falling counter meets the water.
#pragma once

#include "game/core/TakeUseGamesBase.h"

namespace Mivo {

class TH1OrderGame : public TakeUseGamesBase {
public:
    static constexpr const char* kWaterSparkle = "PARTICLE_DIDAZ_H_WATER_SPARKLE";

    TH1OrderGame() = default;
    explicit TH1OrderGame(MivoAppBase* app) : TakeUseGamesBase(app) {}
    ~TH1OrderGame() override;

    std::string GetClassName() const override { return "TH1OrderGame"; }
    void StartSceneInit() override {}
    void CloseScene() override { LeaveScreen(); }

    // The sparkle at (x, waterLevel) after the delay (a tracked step).
    void ScheduleWaterSparkle(float delay, float x, float waterLevel);
    // Started at the point and drawn by the particle manager.
    void StartWaterSparkle(float x, float y);
};

} // namespace Mivo
