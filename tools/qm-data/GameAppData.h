// The game application's own data: the settings dialog's scene "properties\SceneOptions.xml" with the
// pictures of its controls, and the optional "RuntimeProperties.xml".
#pragma once

#include <string>
#include <vector>

#include "tools/qm-data/DataFolder.h"
#include "tools/qm-data/Images.h"

namespace Mivo {
namespace DataGen {

// The settings dialog's places on the screen: its picture centred, the sliders' tracks centred on kOptionsX with
// their tops at the rows' y, the boxes' top-left corners at (kOptionsBoxX, row).
constexpr int kOptionsX = 512;
constexpr int kOptionsY = 384;
constexpr int kOptionsWidth = 600;
constexpr int kOptionsHeight = 450;
constexpr int kOptionsMusicY = 300;
constexpr int kOptionsSoundY = 360;
constexpr int kOptionsBoxX = 600;
constexpr int kOptionsCursorY = 420;
constexpr int kOptionsWindowY = 470;
constexpr int kOptionsTrackWidth = 300;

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
