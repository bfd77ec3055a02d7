// TMemoBoard: the pickup tutorial's delayed message.
#include "game/minigames/MemoBoard.h"

#include "bindings/BoundCall.h"

namespace Mivo {

TMemoBoard::~TMemoBoard() = default;

void TMemoBoard::SchedulePickupGemsMessage(float delay)
{
    AddTrackedCommand(nsFunctionInfo::Transient([this] { ShowPickupGemsMessage(); }), 0.0f, delay);
}

void TMemoBoard::ShowPickupGemsMessage()
{
    ShowModalMessage(kPickupGemsText, nullptr);
}

} // namespace Mivo
