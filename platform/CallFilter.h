// FilterCalls: the lines of a recorded call log ("Name(args)") picked by call name. The Direct3D stand-in's call log
// uses it, and so do the tests' recording stand-ins.
#pragma once

#include <string>
#include <vector>

namespace Mivo::Platform {

// The recorded calls "Name(args)" whose name is one of the given names, in order.
std::vector<std::string> FilterCalls(const std::vector<std::string>& calls, const std::vector<std::string>& names);

} // namespace Mivo::Platform
