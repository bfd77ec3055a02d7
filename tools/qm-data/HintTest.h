// The data of the hint tests: texts of known lengths, a panel text and two notebook texts, and the scene of
// a timed message that shows for two seconds. Test pack only.
#pragma once

#include <string>

#include "tools/qm-data/DataFolder.h"

namespace Mivo {
namespace DataGen {

extern const char* const kHintTestTexts;
extern const char* const kHintTestTimedScene;

// Writes the texts and the scene into the test pack; false with the reason.
bool AddHintTest(DataFolder& out, std::string* error);

} // namespace DataGen
} // namespace Mivo
