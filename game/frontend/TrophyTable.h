// The nineteen trophies every profile carries: their table (ids, classes, texts, icons, threshold keys
// of "properties\Trophies.xml" with their defaults) and the builder that gives a profile those it lacks.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace Mivo {

class PlayerProfile;
class TrophyBase;

enum class eTrophyClass {
    Arch,
    Maya,
    Traces,
    Sliders,
    Fish,
    NoMistake,
    AAFA,
    Speed,
    AMUT,
    EMUT,
    ELUT,
    HoUnderTime,
    AllHoUnderTime,
};

// What a threshold key of the file sets.
enum class eTrophyKey { Required, Limit, Occurrences };

struct TrophyThreshold {
    const char* mKey;
    eTrophyKey mKind;
    // The value without the key in the file; whole numbers for the integer kinds.
    float mDefault;
};

struct TrophyTableRow {
    int mIndex;
    // Also the application property that holds the points.
    const char* mTrophyId;
    eTrophyClass mClass;
    const char* mTitleId;
    // In the order they are read.
    std::vector<TrophyThreshold> mThresholds;
    const char* mDescriptionId;
    const char* mIconId;
    // The watched minigame class, empty where the class has none or names its own.
    const char* mMinigame;
};

// The table in index order, 0 to 18.
const std::vector<TrophyTableRow>& GetTrophyTable();

// The file the thresholds are read from.
extern const char* const kTrophiesFile;

// Creates the trophies of the table that the profile lacks, with thresholds from kTrophiesFile (defaults
// for a missing file or key) and points from the application's properties.
void BuildProfileTrophies(const std::shared_ptr<PlayerProfile>& profile);

// Drops every trophy not achieved and builds them afresh, after the kept ones, in index order.
void RebuildProfileTrophies(const std::shared_ptr<PlayerProfile>& profile);

} // namespace Mivo
