// The front door's data: the main menu's scene "properties\SceneMainMenu.xml", the profile list's
// "properties/ProfilesWidget.xml", the trophy room's two scenes, and their pictures in the groups "CommonGame2",
// "WowScreen" and "Trophies".
#pragma once

#include <string>
#include <vector>

#include "game/frontend/TrophyRoom.h"
#include "tools/qm-data/DataFolder.h"
#include "tools/qm-data/Images.h"
#include "tools/qm-data/Properties.h"

namespace Mivo {
namespace DataGen {

// The profile list: its panel, centred at (512, kProfilesListY), its rows from kProfileRowsY and its four buttons
// in one row at kProfileButtonsY all end above the main menu's bar (its Trophies and Credits from y 690 on), and
// inside the panel's rim with room to spare (the 80 tall Yes and No end 4 above the rim); the delete question is a
// panel around Ok and Exit (its Yes and No) centred at (kDeleteQuestionX, kDeleteQuestionY), the player's name
// written at kDeleteNameY under its question.
constexpr int kProfilesListY = 370;
constexpr int kProfilesListHeight = 640;
constexpr int kProfileRowsY = 140;
constexpr int kProfileButtonsY = 642;
constexpr int kDeleteQuestionX = 600;
constexpr int kDeleteQuestionY = 610;
constexpr int kDeleteQuestionHeight = 160;
constexpr int kDeleteNameY = 582;

// The trophy list's scroll bar drawn behind its thumb: a groove the thumb runs in, from the list's top, and its
// words under the groove, below the band the rows are drawn in.
constexpr int kScrollTrackWidth = 84;
constexpr int kScrollTrackLeft = TTrophyRoom::kSliderX + TTrophyRoom::kSliderWidth / 2 - kScrollTrackWidth / 2;
constexpr int kScrollTrackTop = TTrophyRoom::kListClipTop + 2;
constexpr int kScrollTrackHeight = TTrophyRoom::kSliderY + TTrophyRoom::kSliderHeight + 33 - kScrollTrackTop;

extern const char* const kCommonAtlas2;
extern const char* const kWowScreenAtlas;
extern const char* const kTrophiesAtlas;

struct FrontDoorImage {
    std::string mId;
    std::string mGroup;
    std::string mPath; // below "images/", without extension
    int mWidth;
    int mHeight;
    Shape mShape;
    // Empty: a file of its own.
    std::string mAtlas;
};

std::vector<FrontDoorImage> FrontDoorImages();

// The front door's texts: the notices that a profile could not be loaded or created.
PropertyRows FrontDoorTexts();

// Adds the scenes to the main archive.
bool AddFrontDoorFiles(DataFolder& out, std::string* error);

} // namespace DataGen
} // namespace Mivo
