// The trophy table and the builder that creates a profile's trophies from it.
#include "game/frontend/TrophyTable.h"

#include "app/MivoAppBase.h"
#include "base/System.h"
#include "game/frontend/TrophyRules.h"
#include "game/profile/PlayerProfile.h"
#include "scene/Scene.h"

#include <cfloat>

namespace Mivo {

// Turns the constant table rows into trophy objects for a profile. BuildProfileTrophies loads the
// threshold file into a scene; then, row by row, ReadThresholds collects the numbers, TrophyPoints
// fetches the points and MakeTrophy picks the class, before the finished object is offered to the
// profile. RebuildProfileTrophies clears out the unfinished trophies first and then runs the same
// build. Both entry points do nothing for a null profile.
const char* const kTrophiesFile = "properties\\Trophies.xml";

namespace {

using C = eTrophyClass;
using K = eTrophyKey;

// The values of a row's keys, read from the file.
struct Thresholds {
    // A kind that the row has no key for stays zero. Row 12, for example, has only a Limit key, so
    // mRequired remains 0, and MakeTrophy does not pass it to HoUnderTimeTrophy.
    int mRequired = 0;
    float mLimit = 0.0f;
    int mOccurrences = 0;
};

// Falls back to the row's own default key by key, so a file holding only some of a row's keys
// gives a mix. For row 5 with only TROPHIES_LABIRYNTH_COUNT set to 4, the result is a limit of
// 120, 4 required and 2 occurrences.
Thresholds ReadThresholds(const TrophyTableRow& row, const Scene& scene) {
    Thresholds values;
    for (const TrophyThreshold& threshold : row.mThresholds) {
        // Limits must branch off before the integer path: row 6 has FLT_MAX as its default, and
        // converting that to int would be undefined.
        if (threshold.mKind == K::Limit) {
            scene.GetFloatVar(threshold.mKey, values.mLimit, threshold.mDefault);
            continue;
        }
        // Whatever is neither Limit nor Required lands in mOccurrences, so a further eTrophyKey
        // value needs its own branch here.
        int value = 0;
        scene.GetIntVar(threshold.mKey, value, static_cast<int>(threshold.mDefault));
        (threshold.mKind == K::Required ? values.mRequired : values.mOccurrences) = value;
    }
    return values;
}

// A missing property gives -66, as every property reader of the game does.
int TrophyPoints(const std::string& trophyId) {
    // The cast gives null both when there is no application and when it is of another type, and
    // either way the fallback below is returned.
    if (auto app = std::dynamic_pointer_cast<MivoAppBase>(System::GetApplication()))
        return app->GetPropertyInt(trophyId);
    return -66;
}

// The constructors differ in what they take and in which order: SpeedTrophy wants the title id
// before the points, and only NoMistake and EMUT receive the row's minigame name. For the other
// classes, changing mMinigame in the table has no effect on the trophy built here.
std::shared_ptr<TrophyBase> MakeTrophy(const TrophyTableRow& row, int points, const Thresholds& v) {
    switch (row.mClass) {
    case C::Arch:
        return std::make_shared<ArchTrophy>(points, row.mTitleId, v.mRequired);
    case C::Maya:
        return std::make_shared<MayaTrophy>(points, row.mTitleId, v.mRequired);
    case C::Traces:
        return std::make_shared<TracesTrophy>(points, v.mRequired);
    case C::Sliders:
        return std::make_shared<SlidersTrophy>(points, v.mRequired);
    case C::Fish:
        return std::make_shared<FishTrophy>(points, v.mRequired, v.mOccurrences);
    case C::NoMistake:
        return std::make_shared<NoMistakeTrophy>(points, row.mMinigame, row.mTitleId, v.mRequired);
    case C::AAFA:
        return std::make_shared<AAFATrophy>(points, v.mRequired);
    case C::Speed:
        return std::make_shared<SpeedTrophy>(row.mTitleId, points, v.mLimit, v.mRequired);
    case C::AMUT:
        return std::make_shared<AMUTTrophy>(points, v.mLimit, v.mRequired);
    case C::EMUT:
        return std::make_shared<EMUTTrophy>(points, row.mMinigame, row.mTitleId, v.mLimit, v.mRequired,
                                            v.mOccurrences);
    case C::ELUT:
        return std::make_shared<ELUTTrophy>(points, v.mLimit, v.mRequired, v.mOccurrences);
    case C::HoUnderTime:
        return std::make_shared<HoUnderTimeTrophy>(points, v.mLimit);
    case C::AllHoUnderTime:
        return std::make_shared<AllHoUnderTimeTrophy>(points, v.mLimit, v.mRequired);
    }
    // Reached when a row's class has no case above. The caller skips such a row silently, so a new
    // eTrophyClass value needs a case here to produce a trophy.
    return nullptr;
}

} // namespace

// Built on the first call and kept until the program ends, so references to its rows stay valid.
// The rows are positional, in the field order of TrophyTableRow. A row's index ties it to the
// trophy already stored in a profile, so renumbering rows would match old trophies to the wrong
// entries.
const std::vector<TrophyTableRow>& GetTrophyTable() {
    static const std::vector<TrophyTableRow> table = {
        {0, "JUNIOR_ARCH_TROPHY", C::Arch, "TROPHIES_ARCH1", {{"TROPHIES_ARCH1", K::Required, 7}},
         "TROPHIES_ARCH1_INFO", "IMAGE_TROP_ARCH1", ""},
        {1, "EXPERIENCED_ARCH_TROPHY", C::Arch, "TROPHIES_ARCH2", {{"TROPHIES_ARCH2", K::Required, 14}},
         "TROPHIES_ARCH2_INFO", "IMAGE_TROP_ARCH2", ""},
        {2, "MASTER_ARCH_TROPHY", C::Arch, "TROPHIES_ARCH3", {{"TROPHIES_ARCH3", K::Required, 30}},
         "TROPHIES_ARCH3_INFO", "IMAGE_TROP_ARCH3", ""},
        {3, "TRAP_MASTER_TROPHY", C::AAFA, "TROPHIES_TRAP", {{"TROPHIES_TRAP", K::Required, 2}},
         "TROPHIES_TRAP_INFO", "IMAGE_TROP_TRAP", "TrapMiniGame"},
        {4, "SLIDERS_MASTER_TROPHY", C::Sliders, "TROPHIES_SLIDERS", {{"TROPHIES_SLIDERS", K::Required, 3}},
         "TROPHIES_SLIDERS_INFO", "IMAGE_TROP_SLIDERS", "SlidersMinigame"},
        {5, "LABIRYNTH_MASTER_TROPHY", C::EMUT, "TROPHIES_LABIRYNTH",
         {{"TROPHIES_LABIRYNTH_TIME", K::Limit, 120.0f},
          {"TROPHIES_LABIRYNTH_COUNT", K::Required, 2},
          {"TROPHIES_LABIRYNTH_OCCURS", K::Occurrences, 2}},
         "TROPHIES_LAB_INFO", "IMAGE_TROP_LABIRYNTH", "TLabirynth"},
        {6, "TUBE_DRAFTING_MASTER_TROPHY", C::EMUT, "TROPHIES_TUBE",
         {{"TROPHIES_TUBE_TIME", K::Limit, FLT_MAX},
          {"TROPHIES_TUBE_COUNT", K::Required, 1},
          {"TROPHIES_TUBE_OCCURS", K::Occurrences, 3}},
         "TROPHIES_TUBE_INFO", "IMAGE_TROP_TUBE", "TRotateGame"},
        {7, "RIDDLE_MASTER_TROPHY", C::ELUT, "TROPHIES_RIDDLE",
         {{"TROPHIES_RIDDLE_TIME", K::Limit, 80.0f},
          {"TROPHIES_RIDDLE_COUNT", K::Required, 12},
          {"TROPHIES_RIDDLE_OCCURS", K::Occurrences, 12}},
         "TROPHIES_RIDDLE_INFO", "IMAGE_TROP_RIDDLE", "TRiddleGame"},
        {8, "SOUNDS_MASTER_TROPHY", C::NoMistake, "TROPHIES_SOUNDS", {{"TROPHIES_SOUNDS", K::Required, 11}},
         "TROPHIES_SOUNDS_INFO", "IMAGE_TROP_SOUNDS", "TH1OrderGame"},
        // "CANNOISSEUR": the trophy's id in the profiles and the data.
        {9, "CRYSTAL_CANNOISSEUR_TROPHY", C::NoMistake, "TROPHIES_CRYS", {{"TROPHIES_CRYS", K::Required, 3}},
         "TROPHIES_CRYS_INFO", "IMAGE_TROP_CRYST", "TMemoBoard"},
        {10, "FISH_EXPERT_TROPHY", C::Fish, "TROPHIES_FISH",
         {{"TROPHIES_FISH", K::Required, 8}, {"TROPHIES_FISH_OCCURS", K::Occurrences, 16}}, "TROPHIES_FISH_INFO",
         "IMAGE_TROP_FISH", "TwoMatchingMinigame"},
        {11, "WHEEL_MASTER_TROPHY", C::AMUT, "TROPHIES_WHEEL",
         {{"TROPHIES_WHEEL_TIME", K::Limit, 300.0f}, {"TROPHIES_WHEEL_COUNT", K::Required, 1}},
         "TROPHIES_WHEEL_INFO", "IMAGE_TROP_WHEEL", "TMinigameWheels2D"},
        {12, "JUNIOR_TREASURE_HUNTER_TROPHY", C::HoUnderTime, "TROPHIES_HUNTER1",
         {{"TROPHIES_HUNTER1", K::Limit, 60.0f}}, "TROPHIES_HUNTER1_INFO", "IMAGE_TROP_HUNTER1", ""},
        {13, "MASTER_TREASURE_HUNTER_TROPHY", C::AllHoUnderTime, "TROPHIES_HUNTER2",
         {{"TROPHIES_HUNTER2_TIME", K::Limit, 300.0f}, {"TROPHIES_HUNTER2_COUNT", K::Required, 3}},
         "TROPHIES_HUNTER2_INFO", "IMAGE_TROP_HUNTER2", ""},
        {14, "MAYA_JUNIOR_TROPHY", C::Maya, "TROPHIES_MAYA1", {{"TROPHIES_MAYA1", K::Required, 10}},
         "TROPHIES_MAYA1_INFO", "IMAGE_TROP_MAYA1", ""},
        {15, "MAYA_MASTER_TROPHY", C::Maya, "TROPHIES_MAYA2", {{"TROPHIES_MAYA2", K::Required, 40}},
         "TROPHIES_MAYA2_INFO", "IMAGE_TROP_MAYA2", ""},
        {16, "EAGLE_EYE_TROPHY", C::Traces, "TROPHIES_EAGLE", {{"TROPHIES_EAGLE", K::Required, 4}},
         "TROPHIES_EAGLE_INFO", "IMAGE_TROP_EAGLE", ""},
        {17, "RUNNER_TROPHY", C::Speed, "TROPHIES_RUNNER",
         {{"TROPHIES_RUNNER_TIME", K::Limit, 120.0f}, {"TROPHIES_RUNNER_COUNT", K::Required, 2}},
         "TROPHIES_RUNNER_INFO", "IMAGE_TROP_RUNNER", ""},
        {18, "SPRINTER_TROPHY", C::Speed, "TROPHIES_SPRINTER",
         {{"TROPHIES_SPRINTER_TIME", K::Limit, 300.0f}, {"TROPHIES_SPRINTER_COUNT", K::Required, 5}},
         "TROPHIES_SPRINTER_INFO", "IMAGE_TROP_SPRINTER", ""},
    };
    return table;
}

void BuildProfileTrophies(const std::shared_ptr<PlayerProfile>& profile) {
    if (!profile)
        return;
    // A missing or broken file leaves every key at its default.
    std::shared_ptr<Scene> scene = Scene::Create();
    scene->Load(kTrophiesFile);
    for (const TrophyTableRow& row : GetTrophyTable()) {
        // Thresholds are read and a trophy is constructed for every row, even one whose index the
        // profile already holds; the new object is then simply not kept.
        const Thresholds values = ReadThresholds(row, *scene);
        std::shared_ptr<TrophyBase> trophy = MakeTrophy(row, TrophyPoints(row.mTrophyId), values);
        if (!trophy)
            continue;
        // The constructors do not receive these three values, so they are filled in here. iID has
        // to be set before the trophy is offered, because the profile looks for duplicates by
        // index.
        trophy->sDesc = row.mDescriptionId;
        trophy->sIcoName = row.mIconId;
        trophy->iID = row.mIndex;
        // Kept only when the profile has no trophy of that index: stored thresholds are never updated.
        profile->AddTrophyIfMissing(trophy);
    }
}

// Erasing must come before building, since an unfinished trophy left in the list would still
// occupy its index and block its replacement. If only trophy 3 is finished, it stays as it is and
// the other eighteen are created anew with the current thresholds and no progress carried over.
void RebuildProfileTrophies(const std::shared_ptr<PlayerProfile>& profile) {
    if (!profile)
        return;
    // Held by reference, so the erasures below change the profile's own list.
    std::vector<std::shared_ptr<Trophy>>& trophies = profile->GetTrophies();
    // Runs backwards because erasing shifts only the entries behind i, which have been visited
    // already. Testing before the decrement also keeps the unsigned index from wrapping on an
    // empty list.
    for (size_t i = trophies.size(); i-- > 0;) {
        auto trophy = std::dynamic_pointer_cast<TrophyBase>(trophies[i]);
        // An entry that is null or not a TrophyBase is dropped as well, whatever its state.
        if (!trophy || !trophy->bFinished)
            trophies.erase(trophies.begin() + static_cast<std::ptrdiff_t>(i));
    }
    // The collector keeps the erased trophies as listeners until the profile is next saved or loaded.
    BuildProfileTrophies(profile);
}

} // namespace Mivo
