// TH1OrderGame: the delayed water sparkle.
#include "game/minigames/OrderGame.h"

#include "bindings/BoundCall.h"

namespace Mivo {

TH1OrderGame::~TH1OrderGame() = default;

void TH1OrderGame::ScheduleWaterSparkle(float delay, float x, float waterLevel)
{
    AddTrackedCommand(nsFunctionInfo::Transient([this, x, waterLevel] { StartWaterSparkle(x, waterLevel); }), 0.0f,
                      delay);
}

void TH1OrderGame::StartWaterSparkle(float x, float y)
{
    SpawnParticles(kWaterSparkle, x, y, true);
}

} // namespace Mivo
