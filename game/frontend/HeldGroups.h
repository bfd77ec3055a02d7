// Whether a screen's resource groups that it holds are loaded: screens whose buttons take their sizes from
// their pictures build themselves only then.
#pragma once

#include "widgets/Widget.h"

namespace Mivo {

// True when every named group the widget holds is loaded; a group it does not hold does not wait.
bool AreHeldGroupsLoaded(const Widget& widget, const Widget::NameList& groups);

} // namespace Mivo
