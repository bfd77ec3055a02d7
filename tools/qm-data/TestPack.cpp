// The test pack's shared pictures, tones and manifests.
#include "tools/qm-data/TestPack.h"

#include "tools/qm-data/Images.h"
#include "tools/qm-data/Sounds.h"

namespace Mivo {
namespace DataGen {

namespace {

// Adds pictures, tones and the manifest that lists them to the test archive. Pictures and tones
// are entered in the caller's ManifestWriter as they are added, so AddTestManifest has to come
// last.
const char* const kImageFolder = "images/test";
const char* const kSoundFolder = "sounds/test";

} // namespace

bool AddTestPicture(DataFolder& out, ManifestWriter& manifest, const char* id, const char* file,
                    const PixelBuffer& pixels, std::string* error)
{
    const std::string path = std::string(kImageFolder) + "/" + file;
    // The manifest holds the path without its extension, the archive with it: TlhoCup is listed as
    // images/test/TlhoCup and stored as images/test/TlhoCup.png.
    manifest.Add("Image", id, path);
    return out.Add(Archive::Test, path + ".png", EncodePng(pixels)) || Fail(error, out.GetError());
}

bool AddTestTone(DataFolder& out, ManifestWriter& manifest, const std::string& id, double seconds,
                 std::string* error)
{
    return AddToneSound(out, manifest, Archive::Test, kSoundFolder, id, seconds, error);
}

bool AddTestManifest(DataFolder& out, const ManifestWriter& manifest, const std::string& path, std::string* error)
{
    // Entries refused earlier surface here, before the manifest is written.
    if (!manifest.GetError().empty())
        return Fail(error, manifest.GetError());
    return out.AddText(Archive::Test, path, manifest.Xml()) || Fail(error, out.GetError());
}

} // namespace DataGen
} // namespace Mivo
