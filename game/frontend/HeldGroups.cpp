// The check of a screen's held groups.
#include "game/frontend/HeldGroups.h"

#include "resources/ResourceGroups.h"

namespace Mivo {

// Answers false at the first named group the widget holds unloaded; null names, null map entries
// and an empty list hold nothing back.
bool AreHeldGroupsLoaded(const Widget& widget, const Widget::NameList& groups)
{
    for (const char* name : groups) {
        if (name == nullptr)
            continue;
        const auto found = widget.mResourceGroups.find(name);
        if (found != widget.mResourceGroups.end() && found->second && !found->second->IsLoaded())
            return false;
    }
    return true;
}

} // namespace Mivo
