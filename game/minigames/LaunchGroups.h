// sLaunchGroups: the resource groups and atlases a launching location hands its minigame, the pictures of its
// own that the minigame's scene shows; the minigame lists them after its own.
#pragma once

#include "widgets/Widget.h"

namespace Mivo {

struct sLaunchGroups {
    Widget::NameList mGroups;
    Widget::NameList mAtlases;

    void AppendTo(Widget::NameList& groups, Widget::NameList& atlases) const
    {
        groups.insert(groups.end(), mGroups.begin(), mGroups.end());
        atlases.insert(atlases.end(), mAtlases.begin(), mAtlases.end());
    }
};

} // namespace Mivo
