// The bat is a four-frame strip of 48 x 32 frames; the sounds are short tones.
#include "tools/qm-data/Ambient.h"

#include "tools/qm-data/Images.h"
#include "tools/qm-data/PixelBuffer.h"
#include "tools/qm-data/Sounds.h"
#include "game/core/SoundIds.h"

namespace Mivo {
namespace DataGen {

namespace {

const char* const kGroup = "CommonGame1";
constexpr int kBatFrames = 4;
const char* const kSounds[] = {Snd::SND_COMMON_NETOPEREK, Snd::SND_COMMON_FISH_JUMP, Snd::SND_COMMON_FISH_JUMP_BACK};

} // namespace

bool AddAmbientImages(ManifestWriter& manifest, DataFolder& out, std::string* error)
{
    manifest.BeginSection(kGroup, "images");
    const std::string path = "images/ambient/Bat";
    manifest.Add("Image", "IMAGE_NETOPEREK", path,
                 {{"cols", std::to_string(kBatFrames)}, {"rows", "1"}, {"anim", "loop"}, {"framedelay", "8"}});
    // A bat flying past is scenery: its shape without words.
    if (!out.Add(Archive::Main, path + ".png",
                 EncodePng(PaintButton(48 * kBatFrames, 32, Shape::Diamond, "IMAGE_NETOPEREK", ""))))
        return Fail(error, out.GetError());
    if (!manifest.GetError().empty())
        return Fail(error, manifest.GetError());
    return true;
}

bool AddAmbientSounds(ManifestWriter& manifest, DataFolder& out, std::string* error)
{
    manifest.BeginSection(kGroup, "sounds");
    for (const char* id : kSounds)
        if (!AddToneSound(out, manifest, Archive::Main, "sounds", id, 0.25, error))
            return false;
    if (!manifest.GetError().empty())
        return Fail(error, manifest.GetError());
    return true;
}

} // namespace DataGen
} // namespace Mivo
