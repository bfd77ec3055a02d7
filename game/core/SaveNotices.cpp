// The notices about saves still to be shown.
#include "game/core/SaveNotices.h"

#include <algorithm>
#include <deque>

namespace Mivo {

namespace {

// Keeps a first-in, first-out queue of text ids in a function-local static, built on first use,
// which the functions below share.
std::deque<std::string>& Pending()
{
    static std::deque<std::string> pending;
    return pending;
}

} // namespace

void NoteSaveNotice(const std::string& textId)
{
    std::deque<std::string>& pending = Pending();
    // Empty ids are left out because TakeSaveNotice answers an empty string for an empty queue.
    if (!textId.empty() && std::find(pending.begin(), pending.end(), textId) == pending.end())
        pending.push_back(textId);
}

bool HasSaveNotice()
{
    return !Pending().empty();
}

std::string TakeSaveNotice()
{
    std::deque<std::string>& pending = Pending();
    if (pending.empty())
        return std::string();
    // Moved out first, since pop_front destroys the element.
    std::string textId = std::move(pending.front());
    pending.pop_front();
    return textId;
}

void ClearSaveNotices()
{
    Pending().clear();
}

} // namespace Mivo
