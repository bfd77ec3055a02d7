// The trophies' data, named by the game's trophy table: points in "properties/PointsMap.xml", thresholds
// in "properties\Trophies.xml", titles, descriptions and icons.
#pragma once

#include <string>
#include <vector>

#include "tools/qm-data/DataFolder.h"
#include "tools/qm-data/Properties.h"

namespace Mivo {
namespace DataGen {

class SceneWriter;

// The points of each trophy id, as variables of the points table.
void AddTrophyPoints(SceneWriter& pointsMap);

// "properties/Trophies.xml": some threshold variables; the others keep the table's defaults.
bool AddTrophiesScene(DataFolder& out, std::string* error);

// The title and description texts.
PropertyRows TrophyTexts();

// The icon image ids, in table order.
std::vector<std::string> TrophyIconIds();

// The title that a trophy's icon carries; empty for any other picture.
std::string TrophyIconTitle(const std::string& iconId);

} // namespace DataGen
} // namespace Mivo
