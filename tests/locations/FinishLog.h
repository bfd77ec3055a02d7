// FinishLog: the locations finished since it was made (or restarted), "TLocationA completed" or "TLocationB left",
// read from the game fixture's event log, which keeps going over a reboot within the test.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace Mivo {

class FinishLog {
public:
    explicit FinishLog(const std::vector<std::string>& events) : mEvents(&events), mFrom(events.size()) {}

    // Only what comes from now on.
    void Restart() { mFrom = mEvents->size(); }

    std::vector<std::string> Lines() const
    {
        std::vector<std::string> lines;
        for (std::size_t i = mFrom; i < mEvents->size(); ++i) {
            const std::string& line = (*mEvents)[i];
            for (const char* kind : {"completed ", "left "}) {
                const std::string prefix = kind;
                if (line.compare(0, prefix.size(), prefix) == 0)
                    lines.push_back(line.substr(prefix.size()) + " " + prefix.substr(0, prefix.size() - 1));
            }
        }
        return lines;
    }

private:
    const std::vector<std::string>* mEvents;
    std::size_t mFrom;
};

} // namespace Mivo
