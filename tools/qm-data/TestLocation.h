// The scene files of the test location: a room (items, a door, a chest over part of it, a lock and the way
// to the hall) and a hall (a bell and the way back), with the items' pictures and sounds. Test pack only.
#pragma once

#include <string>

#include "tools/qm-data/DataFolder.h"

namespace Mivo {
namespace DataGen {

extern const char* const kTestRoomScene;
extern const char* const kTestHallScene;
extern const char* const kTestLocationManifest;
extern const char* const kTestLocationGroup;
// The texts the test location and its hidden-object scene look up, for the tests to load.
extern const char* const kTestLocationTexts;

class SceneWriter;

// An item definition of the test location's kind: picture, icon and texture, its pick and drop sounds.
void TestLocationItemDef(SceneWriter& scene, const std::string& name, const std::string& picture);

// Writes both scenes, their pictures, sounds and manifest into the test pack; false with the reason.
bool AddTestLocation(DataFolder& out, std::string* error);

} // namespace DataGen
} // namespace Mivo
