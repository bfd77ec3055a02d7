// The hidden-object searches' penalty sound and tutorial texts.
#include "tools/qm-data/HiddenObjects.h"

#include "tools/qm-data/Camp.h"
#include "tools/qm-data/Properties.h"
#include "tools/qm-data/Sounds.h"
#include "game/core/SoundIds.h"
#include "game/core/SearchTexts.h"

namespace Mivo {
namespace DataGen {

const char* const kHiddenObjectTutorial = "properties/localized/Tutorial.xml";

namespace {

const char* const kPenaltySound = Snd::SOUND_PENALTY;

} // namespace

bool AddHiddenObjectSounds(ManifestWriter& manifest, DataFolder& out, std::string* error)
{
    manifest.BeginSection("CommonGame1", "sounds");
    if (!AddToneSound(out, manifest, Archive::Main, "sounds", kPenaltySound, 0.3, error))
        return false;
    return manifest.GetError().empty() || Fail(error, manifest.GetError());
}

bool AddHiddenObjectTexts(DataFolder& out, std::string* error)
{
    PropertyRows rows = TextRows(SearchTexts::kLesson);
    // The file is the tutorials' of the whole game: the camp's join it.
    for (const auto& row : CampTutorialTexts())
        rows.push_back(row);
    if (!out.AddText(Archive::Localized, kHiddenObjectTutorial, WorkbookXml("Tutorial", rows)))
        return Fail(error, out.GetError());
    return true;
}

} // namespace DataGen
} // namespace Mivo
