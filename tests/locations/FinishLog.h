// FinishLog: a statistics listener that notes every location finished, "completed" or "left". It keeps its own
// log, as the collector may hold it past the walk that added it.
#pragma once

#include "game/frontend/GameStatsCollector.h"

#include <string>
#include <vector>

namespace Mivo {

class FinishLog : public StatsListener {
public:
    void OnLocationFinished(sLevelInfo& level) override
    {
        mLog.push_back(level.mClassName + (level.mFailed ? " left" : " completed"));
    }

    std::vector<std::string> mLog;
};

} // namespace Mivo
