// ITrophyNotices: the queue of trophy announcements that the scene base shows through its in-game
// menu. Trophies reach it through QueueTrophyPopup (ProfileAccess.h); the scene base installs itself.
#pragma once

#include <string>

namespace Mivo {

class ITrophyNotices {
public:
    virtual ~ITrophyNotices() = default;
    // Appends an announcement of the trophy with that title. The index is already recorded in the
    // current profile as its newest trophy.
    virtual void QueueNewTrophyNotice(const std::wstring& title, int index) = 0;
    // Drops every announcement still waiting.
    virtual void ClearTrophyNotices() = 0;
};

} // namespace Mivo
