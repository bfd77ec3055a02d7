// The splash sequence and the cutscenes: "Splashscreen.xml", the cutscene description files, the cutscenes'
// overlay scenes with their Skip button, and the pictures, texts and sound these files use.
#pragma once

#include <string>
#include <vector>

#include "tools/qm-data/DataFolder.h"
#include "tools/qm-data/Images.h"
#include "tools/qm-data/Properties.h"

namespace Mivo {
namespace DataGen {

// A placeholder picture of the cutscenes, in its group and, when one is named, a region of that atlas.
struct CutscenePicture {
    std::string mId;
    std::string mGroup;
    std::string mPath; // below "images/", without extension
    int mWidth;
    int mHeight;
    Shape mShape;
    std::string mAtlas; // empty: a file of its own
};

// The splashes' pictures, in the title group: they show before anything else is loaded.
std::vector<CutscenePicture> SplashPictures();
// The pictures of the cutscenes and their overlay scenes, in the groups their callers load.
std::vector<CutscenePicture> CutscenePictures();
// The atlases the cutscenes' callers name.
std::vector<std::string> CutsceneAtlasFiles();
// The texts the cutscenes show.
PropertyRows CutsceneTexts();
// The sound the cutscenes play.
const char* CutsceneSound();

// Adds "Splashscreen.xml", the cutscene files and the overlay scenes to the main archive.
bool AddCutsceneFiles(DataFolder& out, std::string* error);

} // namespace DataGen
} // namespace Mivo
