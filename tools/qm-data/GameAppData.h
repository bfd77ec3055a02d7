// The game application's own data: the settings dialog's scene "properties\SceneOptions.xml" with the
// pictures of its controls, and the optional "RuntimeProperties.xml".
#pragma once

#include <string>
#include <vector>

#include "tools/qm-data/DataFolder.h"
#include "tools/qm-data/Images.h"

namespace Mivo {
namespace DataGen {

// A placeholder picture of its own PNG file below "images/", in the group "CommonGame1".
struct PlaceholderImage {
    std::string mId;
    std::string mPath; // below "images/", without extension
    int mWidth;
    int mHeight;
    Shape mShape;
};

// The settings dialog's pictures, by id.
std::vector<PlaceholderImage> SettingsDialogImages();

// Adds the settings dialog's scene and "RuntimeProperties.xml" to the main archive.
bool AddGameAppFiles(DataFolder& out, std::string* error);

} // namespace DataGen
} // namespace Mivo
