// TH1OrderGame: the order minigame scene. This first form holds its class name and the delayed water
// sparkle where a falling counter meets the water.
#pragma once

#include "game/minigames/MinigameBase.h"

namespace Mivo {

class TH1OrderGame : public TMinigameBase {
public:
    static constexpr const char* kWaterSparkle = "PARTICLE_DIDAZ_H_WATER_SPARKLE";
    // The melodies still to play, 3 down to 0.
    static constexpr const char* kProgressKey = "H1Order";
    static constexpr int kMelodies = 3;

    TH1OrderGame() = default;
    explicit TH1OrderGame(MivoAppBase* app) : TMinigameBase(app, kProgressKey, kMelodies) {}
    ~TH1OrderGame() override;

    std::string GetClassName() const override { return "TH1OrderGame"; }
    // Built by the minigame's own scene steps.
    void InitScene() override {}

    // The sparkle at (x, waterLevel) after the delay (a tracked step).
    void ScheduleWaterSparkle(float delay, float x, float waterLevel);
    // Started at the point and drawn by the particle manager.
    void StartWaterSparkle(float x, float y);
};

} // namespace Mivo
