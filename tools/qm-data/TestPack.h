// What the test pack's writers share: flat one-colour pictures and short tones declared in a manifest
// section, and the manifest written into the test pack.
#pragma once

#include <cstdint>
#include <string>

#include "tools/qm-data/DataFolder.h"
#include "tools/qm-data/Manifests.h"
#include "tools/qm-data/PixelBuffer.h"

namespace Mivo {
namespace DataGen {

// A test picture: one flat colour, so a display test can tell it by a single pixel.
struct FlatPicture {
    const char* mId;
    const char* mFile; // below "images/test"
    int mWidth;
    int mHeight;
    uint32_t mColour;
};

bool AddTestPicture(DataFolder& out, ManifestWriter& manifest, const char* id, const char* file,
                    const PixelBuffer& pixels, std::string* error);

template <size_t N>
bool AddFlatPictures(DataFolder& out, ManifestWriter& manifest, const FlatPicture (&pictures)[N], std::string* error)
{
    for (const FlatPicture& picture : pictures)
        if (!AddTestPicture(out, manifest, picture.mId, picture.mFile,
                            PixelBuffer(picture.mWidth, picture.mHeight, picture.mColour), error))
            return false;
    return true;
}

// A tone of its own pitch per id, below "sounds/test".
bool AddTestTone(DataFolder& out, ManifestWriter& manifest, const std::string& id, double seconds,
                 std::string* error);

// Fails on a path the manifest refused, else writes it into the test pack.
bool AddTestManifest(DataFolder& out, const ManifestWriter& manifest, const std::string& path, std::string* error);

} // namespace DataGen
} // namespace Mivo
