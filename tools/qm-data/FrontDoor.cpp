// The front door's scenes and pictures. Main menu layout: the menu column on x 800 with its three entries at
// y 250, 330 and 410; the bottom bar at y 720 with the trophies and credits entries at x 362 and 662; the
// new-profile frame, the quit question and the name-taken warning centred; the player name frame at (200, 110).
// The profile list's rows are centred on x 512 from y 165, 45 apart; its buttons sit at y 680.
#include "tools/qm-data/FrontDoor.h"

#include "tools/qm-data/Scenes.h"

namespace Mivo {
namespace DataGen {

const char* const kCommonAtlas2 = "properties/atlases/Common_atlas_2.xml";
const char* const kWowScreenAtlas = "properties/atlases/WowScreen_atlas.xml";
const char* const kTrophiesAtlas = "properties/atlases/Trophies_atlas.xml";

namespace {

using Attributes = SceneWriter::Attributes;

const char* const kMenuGroup = "CommonGame2";
const char* const kTrophyGroup = "Trophies";

// The figures of the showcase, in its order, with their places.
const char* const kFigures[] = {"Crys",   "Eagle", "Arch2",   "Arch1",  "Arch3",    "Fish",    "Hunter1",
                                "Hunter2", "Labirynth", "Sounds", "Maya1", "Maya2", "Riddle", "Runner",
                                "Sprinter", "Sliders", "Trap",  "Tube",   "Wheel"};

// A figure is wide enough for its trophy's title: the longest word, "Archaeologist", on one line.
constexpr int kFigureSize = 96;

// Frames that open later start hidden.
const Attributes kHidden = {{"visible", "0"}};

void Picture(SceneWriter& scene, const std::string& name, const std::string& image, int x, int y, bool visible = true)
{
    Attributes attributes = At(name, x, y, visible ? Attributes{} : kHidden);
    attributes.emplace_back("Path", image);
    scene.Empty("Image", attributes);
}

void Glow(SceneWriter& scene, const std::string& name, const std::string& image, int x, int y)
{
    Attributes attributes = At(name, x, y);
    for (const auto& extra : Attributes{{"Path", image},
                                        {"fFadeInTime", "0.5"},
                                        {"fFadeOutTime", "0.8"},
                                        {"fMinFade", "0.3"},
                                        {"fMaxFade", "1"},
                                        {"Looping", "true"},
                                        {"bAdditive", "1"}})
        attributes.push_back(extra);
    scene.Empty("InfFader", attributes);
}

void Text(SceneWriter& scene, const std::string& name, int x, int y, const char* colour)
{
    Attributes attributes = At(name, x, y);
    attributes.emplace_back("sFont", "FONT_PLYER_NAME_TYPE");
    attributes.emplace_back("color", colour);
    scene.Empty("text", attributes);
}

// A notice in the name font over a dark shadow, hidden until the menu shows it.
// wrap: the width its lines wrap at (0: the screen's).
void Notice(SceneWriter& scene, const std::string& name, const std::string& textId, int x, int y, int wrap = 0)
{
    scene.Open("clip", At(name, x, y, kHidden));
    for (const auto& part : {std::make_pair("Shadow", "0xFF202020"), std::make_pair("Text", "0xFFFFD040")}) {
        const int offset = part.first == std::string("Shadow") ? 2 : 0;
        Attributes attributes = At(part.first, offset, offset - 8);
        attributes.emplace_back("sText", "L#" + textId);
        attributes.emplace_back("sFont", "FONT_PLYER_NAME_TYPE");
        attributes.emplace_back("color", part.second);
        if (wrap > 0)
            attributes.emplace_back("WordWrap", std::to_string(wrap));
        scene.Empty("text", attributes);
    }
    scene.Close();
}

// Every entry shows the same plain button picture, so the menu writes each one's words on it: a child of the
// button's clip, drawn after the button and shown and moved with it.
void Label(SceneWriter& scene, const std::string& name, const std::string& text, int x, int y)
{
    // The text hangs from its clip's point: lift it by half its height to centre it on the entry.
    Attributes attributes = At(name, x, y - 8);
    attributes.emplace_back("sText", text);
    attributes.emplace_back("sFont", "FONT_PLYER_NAME_TYPE");
    attributes.emplace_back("color", "0xFFFFFFFF");
    scene.Empty("text", attributes);
}

SceneWriter MainMenuScene()
{
    SceneWriter scene;
    scene.Open("scene").Open("root");
    Picture(scene, "Background", "IMAGE_MM_BACKGROUND", 512, 384);
    scene.Open("clip", At("Frame1", 24, 384));
    Picture(scene, "Picture", "IMAGE_MM_FRAME_SIDE", 0, 0);
    scene.Close();
    scene.Open("clip", At("Frame2", 512, 24));
    Picture(scene, "Picture", "IMAGE_MM_FRAME_TOP", 0, 0);
    scene.Close();
    scene.Open("clip", At("Frame3", 1000, 384));
    Picture(scene, "Picture", "IMAGE_MM_FRAME_SIDE", 0, 0);
    scene.Close();

    scene.Open("clip", At("Menu", 800, 330));
    Glow(scene, "menu_glow", "IMAGE_MM_MENU_GLOW", 0, 0);
    Picture(scene, "NewGameImg", "IMAGE_MM_NEW_GAME", 0, -150, false);
    const int entryY[] = {-80, 0, 80};
    const char* const entryNames[] = {"Play", "Options", "Quit"};
    for (int i = 0; i < 3; ++i) {
        Glow(scene, "button" + std::to_string(i + 1) + "_glow", "IMAGE_MM_BUTTON_GLOW", 0, entryY[i]);
        scene.Open("clip", At("button" + std::to_string(i + 1), 0, entryY[i]));
        Label(scene, "label" + std::to_string(i + 1), entryNames[i], 0, 0);
        scene.Close();
    }
    Glow(scene, "button4_glow", "IMAGE_MM_BUTTON_GLOW", -438, 390);
    Glow(scene, "button5_glow", "IMAGE_MM_BUTTON_GLOW", -138, 390);
    scene.Empty("particle", {{"name", "part_above"},
                             {"Path", "PARTICLE_COMMON_GLIMMERING"},
                             {"transx", "0"},
                             {"transy", "-200"},
                             {"optional", "true"}});
    scene.Close();

    scene.Open("clip", At("Bar", 512, 720));
    Picture(scene, "Picture", "IMAGE_MM_BAR", 0, 0);
    scene.Open("clip", At("button4", -150, 0));
    Label(scene, "label4", "Trophies", 0, 0);
    scene.Close();
    scene.Open("clip", At("button5", 150, 0));
    Label(scene, "label5", "Credits", 0, 0);
    scene.Close();
    scene.Close();

    scene.Open("clip", At("PlayerNameFrame", 200, 110, kHidden));
    Picture(scene, "Picture", "IMAGE_MM_PLAYER_FRAME", 0, 0);
    Text(scene, "nameShadow", -61, 9, "0xFF404040");
    Text(scene, "name", -60, 8, "0xFFFFFFFF");
    scene.Empty("clip", At("Button", 110, 0));
    scene.Close();

    scene.Open("clip", At("CreateProfileFrame", 512, 384, kHidden));
    Picture(scene, "Picture", "IMAGE_MM_CREATE_PROFILE", 0, 0);
    scene.Empty("clip", At("EditWidget", -180, -40));
    scene.Empty("clip", At("OKButtH", 120, 70));
    scene.Empty("clip", At("FailButtH", 210, 70));
    scene.Close();
    scene.Open("clip", At("AlreadyCreatedWarning", 512, 560, kHidden));
    Picture(scene, "Picture", "IMAGE_MM_NAME_TAKEN", 0, 0);
    scene.Close();
    Notice(scene, "CreateFailedWarning", "PROFILE_CREATE_FAILED", 512, 600);

    scene.Open("clip", At("YESNO", 512, 384, kHidden));
    Picture(scene, "Picture", "IMAGE_MM_QUIT_QUESTION", 0, 0);
    scene.Open("clip", At("YES_CLIP", -90, 50));
    scene.Empty("clip", At("YesBtn", 0, 0));
    scene.Close();
    scene.Open("clip", At("NO_CLIP", 90, 50));
    scene.Empty("clip", At("NoBtn", 0, 0));
    scene.Close();
    scene.Close();
    scene.Close().Close();
    return scene;
}

SceneWriter ProfilesScene()
{
    SceneWriter scene;
    scene.Open("scene").Open("root");
    Picture(scene, "Background", "IMAGE_MM_PROFILES_LIST", 512, kProfilesListY);
    // The rows' clips are made by the list, 45 apart from this one down.
    scene.Empty("clip", At("ProfileButtons", 512, kProfileRowsY));
    // The delete question comes first, so the Yes and No it stands around are drawn over it. Every button lies on
    // the list's panel, clear of the main menu's bar under it. New and Delete share their picture: each one's
    // words are written on it.
    scene.Open("clip", At("YESNO", kDeleteQuestionX, kDeleteQuestionY, kHidden));
    Picture(scene, "Picture", "IMAGE_MM_DELETE_QUESTION", 0, 0);
    scene.Empty("text", At("Name", 0, kDeleteNameY - kDeleteQuestionY,
                           {{"sFont", "FONT_PLYER_NAME_TYPE"}, {"color", "0xFFFFF0B4"}, {"WordWrap", "360"}}));
    scene.Close();
    scene.Open("clip", At("BUTTONS", 0, 0));
    scene.Open("clip", At("New", 322, kProfileButtonsY));
    Label(scene, "label", "New player", 0, 0);
    scene.Close();
    scene.Open("clip", At("Delete", 508, kProfileButtonsY));
    Label(scene, "label", "Delete", 0, 0);
    scene.Close();
    scene.Close();
    scene.Empty("clip", At("Ok", 662, kProfileButtonsY));
    scene.Empty("clip", At("Exit", 752, kProfileButtonsY));
    // Wrapped inside the panel, between the rows and the buttons.
    Notice(scene, "LoadFailedWarning", "PROFILE_LOAD_FAILED", 512, kProfileRowsY + 456, 560);
    scene.Close().Close();
    return scene;
}

// The two page buttons share their picture: each one's words are written on it.
void PageButtons(SceneWriter& scene)
{
    scene.Open("clip", At("ExitButton", 960, 60));
    Label(scene, "label", "Close", 0, 0);
    scene.Close();
    scene.Open("clip", At("ShowButton", 960, 140));
    Label(scene, "label", "Page", 0, 0);
    scene.Close();
}

SceneWriter ShowcaseScene()
{
    SceneWriter scene;
    scene.Open("scene");
    scene.Open("variables");
    // The figures' objects: the size of a figure, no sparkle.
    for (const char* figure : kFigures)
        scene.Empty("struct", {{"name", std::string(figure) + "D"},
                               {"Lay", std::string("IMAGE_TROP_FIG_") + figure},
                               {"Icon", std::string("IMAGE_TROP_FIG_") + figure},
                               {"Width", std::to_string(kFigureSize)},
                               {"Height", std::to_string(kFigureSize)},
                               {"Glimmering", "false"}});
    scene.Close();
    scene.Open("root");
    Picture(scene, "Background", "IMAGE_TROP_SHOWCASE_BCKG", 512, 384);
    Picture(scene, "glow", "IMAGE_TROP_GLOW", 0, 0, false);
    int i = 0;
    for (const char* figure : kFigures) {
        const int x = 160 + (i % 7) * 110;
        const int y = 200 + (i / 7) * 160;
        Picture(scene, figure, std::string("IMAGE_TROP_FIG_") + figure, x, y, false);
        // Where the figure's object sits.
        scene.Empty("clip", At(std::string(figure) + "C", x, y));
        ++i;
    }
    PageButtons(scene);
    scene.Close().Close();
    return scene;
}

SceneWriter ListScene()
{
    SceneWriter scene;
    scene.Open("scene").Open("root");
    Picture(scene, "Background", "IMAGE_TROP_LIST_BCKG", 512, 384);
    // Behind the slider's thumb, which has no track of its own: the list scrolls, and this says so.
    Picture(scene, "ScrollTrack", "IMAGE_TROP_LIST_TRACK", kScrollTrackLeft + kScrollTrackWidth / 2,
            kScrollTrackTop + kScrollTrackHeight / 2);
    PageButtons(scene);
    scene.Close().Close();
    return scene;
}

} // namespace

std::vector<FrontDoorImage> FrontDoorImages()
{
    const std::string A2 = kCommonAtlas2;
    const std::string AT = kTrophiesAtlas;
    std::vector<FrontDoorImage> images = {
        // The main menu.
        {"IMAGE_MM_BACKGROUND", kMenuGroup, "menu/Background", 1024, 768, Shape::Rectangle, ""},
        {"IMAGE_MM_FRAME_SIDE", kMenuGroup, "menu/FrameSide", 48, 700, Shape::Bar, ""},
        {"IMAGE_MM_FRAME_TOP", kMenuGroup, "menu/FrameTop", 960, 48, Shape::Bar, ""},
        {"IMAGE_MM_BAR", kMenuGroup, "menu/Bar", 900, 80, Shape::Bar, ""},
        {"IMAGE_MM_MENU_GLOW", kMenuGroup, "menu/MenuGlow", 280, 300, Shape::SoftHole, ""},
        {"IMAGE_MM_BUTTON_GLOW", kMenuGroup, "menu/ButtonGlow", 240, 70, Shape::Ellipse, A2},
        {"IMAGE_MM_NEW_GAME", kMenuGroup, "menu/NewGame", 220, 40, Shape::Rectangle, A2},
        {"IMAGE_MM_PLAYER_FRAME", kMenuGroup, "menu/PlayerFrame", 320, 90, Shape::Panel, A2},
        {"IMAGE_MM_CHANGE_PRF", kMenuGroup, "menu/ChangeProfile", 64, 64, Shape::Diamond, A2},
        {"IMAGE_MM_CHANGE_PRF_OVER", kMenuGroup, "menu/ChangeProfileOver", 64, 64, Shape::Diamond, A2},
        {"IMAGE_MM_CHANGE_PRF_ON", kMenuGroup, "menu/ChangeProfileOn", 64, 64, Shape::Diamond, A2},
        {"IMAGE_MM_CREATE_PROFILE", kMenuGroup, "menu/CreateProfile", 520, 240, Shape::Panel, ""},
        {"IMAGE_MM_NAME_TAKEN", kMenuGroup, "menu/NameTaken", 400, 40, Shape::Rectangle, A2},
        {"IMAGE_MM_QUIT_QUESTION", kMenuGroup, "menu/QuitQuestion", 420, 220, Shape::Panel, ""},
        {"IMAGE_OK_SIGN", kMenuGroup, "menu/OkSign", 80, 80, Shape::Ellipse, A2},
        {"IMAGE_OK_SIGN_H", kMenuGroup, "menu/OkSignOver", 80, 80, Shape::Ellipse, A2},
        {"IMAGE_FAIL_SIGN", kMenuGroup, "menu/FailSign", 80, 80, Shape::Diamond, A2},
        {"IMAGE_FAIL_SIGN_H", kMenuGroup, "menu/FailSignOver", 80, 80, Shape::Diamond, A2},
        // The menu entries' and the quit question's pictures are the HUD's.
        // The profile list.
        {"IMAGE_MM_PROFILES_LIST", kMenuGroup, "menu/ProfilesList", 600, kProfilesListHeight, Shape::Panel, ""},
        {"IMAGE_MM_PROFILES_BUTT", kMenuGroup, "menu/ProfileRow", 400, 40, Shape::Rectangle, A2},
        {"IMAGE_MM_PROFILES_BUTT_H", kMenuGroup, "menu/ProfileRowOver", 400, 40, Shape::Rectangle, A2},
        {"IMAGE_MM_PROFILES_BUTT_O", kMenuGroup, "menu/ProfileRowOn", 400, 40, Shape::Rectangle, A2},
        {"IMAGE_MM_PLAYER_BUTT", kMenuGroup, "menu/PlayerButton", 180, 56, Shape::Rectangle, A2},
        {"IMAGE_MM_PLAYER_BUTT_H", kMenuGroup, "menu/PlayerButtonOver", 180, 56, Shape::Rectangle, A2},
        {"IMAGE_MM_PLAYER_BUTT_O", kMenuGroup, "menu/PlayerButtonOn", 180, 56, Shape::Rectangle, A2},
        {"IMAGE_MM_DELETE_QUESTION", kMenuGroup, "menu/DeleteQuestion", 400, kDeleteQuestionHeight, Shape::Panel, A2},
        // The intro screen's group.
        {"IMAGE_WOW_STAR", "WowScreen", "wow/Star", 64, 64, Shape::Diamond, kWowScreenAtlas},
        // The trophy room.
        {"IMAGE_TROP_SHOWCASE_BCKG", kTrophyGroup, "trophyroom/Showcase", 1024, 768, Shape::Rectangle, ""},
        {"IMAGE_TROP_LIST_BCKG", kTrophyGroup, "trophyroom/List", 1024, 768, Shape::Rectangle, ""},
        {"IMAGE_TROP_LIST_LINE", kTrophyGroup, "trophyroom/Line", 660, 4, Shape::Bar, AT},
        {"IMAGE_TROP_LIST_SLID", kTrophyGroup, "trophyroom/Slider", 24, 40, Shape::Rectangle, AT},
        {"IMAGE_TROP_LIST_TRACK", kTrophyGroup, "trophyroom/Track", kScrollTrackWidth, kScrollTrackHeight, Shape::Panel,
         AT},
        {"IMAGE_TROP_CVBUTT", kTrophyGroup, "trophyroom/Button", 80, 60, Shape::Rectangle, AT},
        {"IMAGE_TROP_CVBUTT_H", kTrophyGroup, "trophyroom/ButtonOver", 80, 60, Shape::Rectangle, AT},
        {"IMAGE_TROP_CVBUTT_O", kTrophyGroup, "trophyroom/ButtonOn", 80, 60, Shape::Rectangle, AT},
        // Wider than a figure, so that it shows round the one under the pointer.
        {"IMAGE_TROP_GLOW", kTrophyGroup, "trophyroom/Glow", kFigureSize + 40, kFigureSize + 40, Shape::SoftHole, AT},
    };
    for (const char* figure : kFigures)
        images.push_back({std::string("IMAGE_TROP_FIG_") + figure, kTrophyGroup, std::string("trophyroom/Fig") + figure,
                          kFigureSize, kFigureSize, Shape::Rectangle, AT});
    return images;
}

bool AddFrontDoorFiles(DataFolder& out, std::string* error)
{
    return AddScene(out, Archive::Main, "properties/SceneMainMenu.xml", MainMenuScene(), error) &&
           AddScene(out, Archive::Main, "properties/ProfilesWidget.xml", ProfilesScene(), error) &&
           AddScene(out, Archive::Main, "properties/SceneTrophies1.xml", ShowcaseScene(), error) &&
           AddScene(out, Archive::Main, "properties/SceneTrophies2.xml", ListScene(), error);
}

PropertyRows FrontDoorTexts()
{
    return {
        {"PROFILE_LOAD_FAILED", "This profile cannot be read. Choose another or make a new one."},
        {"PROFILE_CREATE_FAILED", "The profile could not be made."},
        // The main menu's labels name their texts by the words they show.
        {"Play", "Play"},
        {"Options", "Options"},
        {"Quit", "Quit"},
        {"Trophies", "Trophies"},
        {"Credits", "Credits"},
        {"New player", "New player"},
        {"Delete", "Delete"},
        {"Close", "Close"},
        {"Page", "Page"},
    };
}

} // namespace DataGen
} // namespace Mivo
