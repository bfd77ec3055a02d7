// The trophies' points, thresholds, texts and icons, generated from the game's trophy table.
#include "tools/qm-data/Trophies.h"

#include <cctype>
#include <cstdio>

#include "game/frontend/TrophyTable.h"
#include "tools/qm-data/Scenes.h"

namespace Mivo {
namespace DataGen {

namespace {

// One trophy's points and English texts. The ids, thresholds and icon come from the TrophyTableRow
// whose mIndex selects the entry, so the order of kTrophies has to follow those indexes.
struct TrophyData {
    int mPoints;
    const char* mTitle;
    const char* mDescription;
};

// By table index.
const TrophyData kTrophies[] = {
    {500, "Junior Archaeologist", "Reveal 7 observations, leaving none behind in the locations you finish."},
    {1000, "Experienced Archaeologist", "Reveal 14 observations, leaving none behind in the locations you finish."},
    {2000, "Master Archaeologist", "Reveal 30 observations, leaving none behind in the locations you finish."},
    {1000, "Trap Master", "Solve the trap puzzle twice without skipping or leaving it."},
    {1000, "Sliders Master", "Solve the sliders puzzle 3 times without skipping or leaving it."},
    {1000, "Labyrinth Master", "Find the way out of the labyrinth twice, each time within two minutes."},
    {1000, "Tube Drafting Master", "Connect the tubes without skipping the puzzle three times."},
    {1500, "Riddle Master", "Answer 12 riddles, each within 80 seconds, without a wrong answer."},
    {1000, "Master of Sounds", "Play 11 notes of the sound puzzle without a mistake."},
    {1000, "Crystal Connoisseur", "Match 3 crystals without a mistake."},
    {1500, "Fish Expert", "Complete 8 stages of the fish puzzle without a wrong move."},
    {1000, "Wheel Master", "Solve the wheels puzzle within five minutes without skipping it."},
    {500, "Junior Treasure Hunter", "Find all hidden objects of a search within one minute."},
    {1500, "Master Treasure Hunter", "Finish 3 hidden-object searches, each within five minutes, giving none up."},
    {500, "Junior Maya", "Use items correctly 10 times in a row."},
    {2000, "Master Maya", "Use items correctly 40 times in a row."},
    {1000, "Eagle Eye", "Reveal 4 traces, leaving none behind in the locations you finish."},
    {1000, "Runner", "Finish 2 locations in a row within two minutes in all."},
    {2000, "Sprinter", "Finish 5 locations in a row within five minutes in all."},
};

// Precondition: row.mIndex lies within kTrophies, as the lookup itself checks no range.
const TrophyData& DataOf(const TrophyTableRow& row) { return kTrophies[row.mIndex]; }

} // namespace

// Writes only the "var" elements, so the caller opens the enclosing element before the call and
// closes it afterwards.
void AddTrophyPoints(SceneWriter& pointsMap)
{
    for (const TrophyTableRow& row : GetTrophyTable())
        pointsMap.Empty("var", {{"name", row.mTrophyId}, {"value", std::to_string(DataOf(row).mPoints)}});
}

bool AddTrophiesScene(DataFolder& out, std::string* error)
{
    const std::vector<TrophyTableRow>& table = GetTrophyTable();
    // Stops before anything is written when a trophy has been added or removed on one side only.
    // Equal counts do not prove equal order.
    if (table.size() != sizeof(kTrophies) / sizeof(kTrophies[0]))
        return Fail(error, "the trophy data does not match the game's trophy table");
    SceneWriter scene;
    scene.Open("scene").Open("variables");
    // The single counts; times and occurrences keep their defaults.
    for (const TrophyTableRow& row : table) {
        // A row passes only with exactly one threshold, of the Required kind; a row with two
        // thresholds is skipped even if one of them is Required.
        if (row.mThresholds.size() != 1 || row.mThresholds[0].mKind != eTrophyKey::Required)
            continue;
        const TrophyThreshold& threshold = row.mThresholds[0];
        // The cast gives whole-number text such as "7", where std::to_string of a floating value
        // would give "7.000000".
        const std::string value = std::to_string(static_cast<int>(threshold.mDefault));
        scene.Empty("var", {{"name", threshold.mKey}, {"value", value}});
    }
    // The first Close ends "variables", so the empty "root" becomes its sibling inside "scene",
    // which the last Close ends.
    scene.Close().Empty("root").Close();
    std::string path = kTrophiesFile;
    // Turns a path such as "properties\Trophies.xml" into "properties/Trophies.xml" for the
    // archive.
    for (char& c : path)
        c = c == '\\' ? '/' : c;
    return AddScene(out, Archive::Main, path, scene, error);
}

// Gives two rows per trophy, title before description, in table order.
PropertyRows TrophyTexts()
{
    PropertyRows rows;
    for (const TrophyTableRow& row : GetTrophyTable()) {
        rows.emplace_back(row.mTitleId, DataOf(row).mTitle);
        rows.emplace_back(row.mDescriptionId, DataOf(row).mDescription);
    }
    return rows;
}

std::string TrophyIconTitle(const std::string& iconId)
{
    // A showcase figure "IMAGE_TROP_FIG_Arch1" carries the title of the icon "IMAGE_TROP_ARCH1" ("Crys": "CRYST").
    const std::string figure = "IMAGE_TROP_FIG_";
    std::string wanted = iconId;
    // An id shorter than the prefix simply compares unequal and keeps its own spelling.
    if (iconId.compare(0, figure.size(), figure) == 0) {
        wanted = "IMAGE_TROP_";
        // The cast to unsigned char is needed because std::toupper is undefined for negative char
        // values.
        for (size_t i = figure.size(); i < iconId.size(); ++i)
            wanted += static_cast<char>(std::toupper(static_cast<unsigned char>(iconId[i])));
    }
    for (const TrophyTableRow& row : GetTrophyTable()) {
        const std::string icon = row.mIconId;
        // An ordinary id must match exactly. A rewritten figure id may also be just the start of
        // an icon's id: "IMAGE_TROP_FIG_Crys" becomes "IMAGE_TROP_CRYS", which begins
        // "IMAGE_TROP_CRYST". The first matching row wins.
        if (icon == wanted || (wanted != iconId && icon.compare(0, wanted.size(), wanted) == 0))
            return DataOf(row).mTitle;
    }
    return std::string();
}

std::vector<std::string> TrophyIconIds()
{
    std::vector<std::string> ids;
    for (const TrophyTableRow& row : GetTrophyTable())
        ids.push_back(row.mIconId);
    return ids;
}

} // namespace DataGen
} // namespace Mivo
