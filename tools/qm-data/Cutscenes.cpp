// The splash sequence, the cutscenes and their overlay scenes. Everything here is short, so the game reaches
// its menu quickly: two splashes of about a second each, cutscenes of a few seconds.
#include "tools/qm-data/Cutscenes.h"

#include "tools/qm-data/Scenes.h"
#include "game/core/SoundIds.h"
#include "game/locations/LocationGTexts.h"
#include "game/locations/LocationHTexts.h"
#include "game/locations/LocationITexts.h"

namespace Mivo {
namespace DataGen {

namespace {

const char* const kCreditsAtlas = "properties/atlases/Credits_atlas.xml";
const char* const kCutscene1Atlas = "properties/atlases/Cutscene1_atlas.xml";
const char* const kCutscene2Atlas = "properties/atlases/Cutscene2_atlas.xml";
const char* const kCutscene910Atlas = "properties/atlases/Cutscene_9_10_atlas.xml";
const char* const kSound = "SND_CUTSCENE_CHIME";

// Two splashes; the second on a colour of its own.
std::string SplashFile()
{
    return "<?xml version=\"1.0\"?>\n"
           "<Splashscreens>\n"
           "  <Splashscreen path=\"IMAGE_SPLASH_STUDIO\" FadeIn=\"0.3\" Stay=\"0.6\" FadeOut=\"0.3\" PosX=\"312\" "
           "PosY=\"284\"/>\n"
           "  <Splashscreen path=\"IMAGE_SPLASH_ENGINE\" FadeIn=\"0.3\" Stay=\"0.6\" FadeOut=\"0.3\" PosX=\"362\" "
           "PosY=\"334\" R=\"40\" G=\"60\" B=\"120\"/>\n"
           "</Splashscreens>\n";
}

// The Skip button in the bottom right corner, its hover look above it, and the click prompt.
SceneWriter OverlayScene(const std::string& skipImage, const std::string& promptImage)
{
    SceneWriter scene;
    scene.Open("scene").Open("variables");
    scene.Empty("struct", {{"name", "SkipDef"},
                           {"Width", "120"},
                           {"Height", "48"},
                           {"HintTime", "-1"},
                           {"ClickSound", Snd::SND_COMMON_MENUCLICK},
                           // Found by the picture its clip shows.
                           {"HitImage", skipImage}});
    scene.Close().Open("root");
    scene.Open("clip", {{"name", "Skip"}, {"transx", "940"}, {"transy", "730"}});
    scene.Empty("Image", {{"name", "Picture"}, {"Path", skipImage}});
    scene.Open("clip", {{"name", "skipBtnPress"}, {"visible", "0"}});
    scene.Empty("Image", {{"name", "Picture"}, {"Path", "IMAGE_CUTSCENE_SKIP_OVER"}});
    scene.Close();
    scene.Close();
    scene.Open("clip", {{"name", "ClickToContinue"}, {"transx", "512"}, {"transy", "730"}, {"visible", "0"}});
    scene.Empty("Image", {{"name", "Picture"}, {"Path", promptImage}});
    scene.Close();
    scene.Close().Close();
    return scene;
}

// A cutscene of labelled pictures, texts, a sound and a group that moves, zooms and turns, with skip ranges.
// A picture with times leaves when its fade-in, time and fade-out are over, so each one's time fills its frame.
std::string StoryCutscene(const std::string& number, const std::string& picture)
{
    return "<?xml version=\"1.0\"?>\n"
           "<cutscene>\n"
           "  <defaults frameTime=\"2\"/>\n"
           "  <frame>\n"
           "    <image name=\"" + picture + "\" positionX=\"512\" positionY=\"360\" fadeInTime=\"0.3\" time=\"1.4\" fadeOutTime=\"0.3\"/>\n"
           "    <text sText=\"L#CUTSCENE_" + number + "_1\" positionX=\"512\" positionY=\"640\" fadingTime=\"0.3\" "
           "time=\"1.2\" darkBackground=\"true\"/>\n"
           "    <sound id=\"" + kSound + "\" delay=\"0.2\"/>\n"
           "  </frame>\n"
           "  <frame time=\"2.5\">\n"
           "    <clip positionX=\"300\" positionY=\"380\">\n"
           "      <image name=\"IMAGE_CUTSCENE_STAR\" positionX=\"0\" positionY=\"0\" fadeInTime=\"0.2\" time=\"2.3\"/>\n"
           "      <move speedX=\"120\" accelTime=\"0.5\" time=\"0.5\" slowdownTime=\"0.5\"/>\n"
           "      <zoom scale=\"1.5\" time=\"0.8\"/>\n"
           "      <zoom scale=\"1\" delay=\"1\" time=\"0.8\"/>\n"
           "      <rotate angle=\"180\" time=\"1.5\"/>\n"
           "    </clip>\n"
           "    <text sText=\"L#CUTSCENE_" + number + "_2\" positionX=\"512\" positionY=\"640\" color=\"0xFFFFE0A0\"/>\n"
           "  </frame>\n"
           "  <skipRanges>\n"
           "    <skipRange begTime=\"0.5\" endTime=\"2\"/>\n"
           "  </skipRanges>\n"
           "</cutscene>\n";
}

// Location K's: the kidnappers on the bridge, from its own groups' pictures only.
std::string Cutscene8()
{
    return "<?xml version=\"1.0\"?>\n"
           "<cutscene>\n"
           "  <frame time=\"2\">\n"
           "    <image name=\"IMAGE_CUTSCENE_8\" positionX=\"512\" positionY=\"360\" fadeInTime=\"0.3\" time=\"1.4\" fadeOutTime=\"0.3\"/>\n"
           "    <text sText=\"L#CUTSCENE_8_1\" positionX=\"512\" positionY=\"640\" fadingTime=\"0.3\" time=\"1.2\"/>\n"
           "    <sound id=\"" + std::string(kSound) + "\" delay=\"0.2\"/>\n"
           "  </frame>\n"
           "  <frame time=\"2\">\n"
           "    <image name=\"IMAGE_CUTSCENE_7_BRIDGE\" positionX=\"512\" positionY=\"360\" time=\"2\"/>\n"
           "    <text sText=\"L#CUTSCENE_8_2\" positionX=\"512\" positionY=\"640\"/>\n"
           "  </frame>\n"
           "</cutscene>\n";
}

// Location G's: the tunnel out of the cenote, from G's own groups' pictures only.
std::string Cutscene5()
{
    return "<?xml version=\"1.0\"?>\n"
           "<cutscene>\n"
           "  <frame time=\"2\">\n"
           "    <image name=\"IMAGE_CUTSCENE_5\" positionX=\"512\" positionY=\"360\" fadeInTime=\"0.3\" time=\"1.4\" fadeOutTime=\"0.3\"/>\n"
           "    <text sText=\"L#CUTSCENE_5_1\" positionX=\"512\" positionY=\"640\" fadingTime=\"0.3\" time=\"1.2\"/>\n"
           "    <sound id=\"" + std::string(kSound) + "\" delay=\"0.2\"/>\n"
           "  </frame>\n"
           "  <frame time=\"2\">\n"
           "    <image name=\"IMAGE_G2_TUNNEL\" positionX=\"512\" positionY=\"360\" time=\"2\"/>\n"
           "    <text sText=\"L#CUTSCENE_5_2\" positionX=\"512\" positionY=\"640\"/>\n"
           "  </frame>\n"
           "</cutscene>\n";
}

// Location H's: the gate opens, from its own group's picture only.
std::string Cutscene6()
{
    return "<?xml version=\"1.0\"?>\n"
           "<cutscene>\n"
           "  <frame time=\"2\">\n"
           "    <image name=\"IMAGE_CUTSCENE_6\" positionX=\"512\" positionY=\"360\" fadeInTime=\"0.3\" time=\"1.4\" fadeOutTime=\"0.3\"/>\n"
           "    <text sText=\"L#CUTSCENE_6_1\" positionX=\"512\" positionY=\"640\" fadingTime=\"0.3\" time=\"1.2\"/>\n"
           "    <sound id=\"" + std::string(kSound) + "\" delay=\"0.2\"/>\n"
           "  </frame>\n"
           "  <frame time=\"2\">\n"
           "    <image name=\"IMAGE_CUTSCENE_6\" positionX=\"512\" positionY=\"340\" time=\"2\"/>\n"
           "    <text sText=\"L#CUTSCENE_6_2\" positionX=\"512\" positionY=\"640\"/>\n"
           "  </frame>\n"
           "</cutscene>\n";
}

std::string CreditsCutscene()
{
    return "<?xml version=\"1.0\"?>\n"
           "<cutscene>\n"
           "  <frame time=\"3\">\n"
           "    <image name=\"IMAGE_CREDITS_TITLE\" positionX=\"512\" positionY=\"300\"/>\n"
           "    <text sText=\"L#TEAM_STUDIO\" positionX=\"512\" positionY=\"520\" fadingTime=\"0.5\" time=\"2\"/>\n"
           "  </frame>\n"
           "  <frame time=\"3\">\n"
           "    <image name=\"IMAGE_CREDITS_TEAM\" positionX=\"512\" positionY=\"300\" fadeInTime=\"0.5\" "
           "time=\"2\" fadeOutTime=\"0.5\"/>\n"
           "    <text sText=\"L#TEAM_PROGRAMMING\" positionX=\"512\" positionY=\"520\" fadingTime=\"0.5\" time=\"2\"/>\n"
           "    <text sText=\"L#TEAM_ART\" positionX=\"512\" positionY=\"570\" fadingTime=\"0.5\" time=\"2\"/>\n"
           "  </frame>\n"
           "  <frame time=\"3\">\n"
           "    <text sText=\"L#TEAM_SOUND\" positionX=\"512\" positionY=\"384\" fadingTime=\"0.5\" time=\"2\"/>\n"
           "  </frame>\n"
           "  <skipRanges>\n"
           "    <skipRange begTime=\"0.5\" endTime=\"3\"/>\n"
           "    <skipRange begTime=\"3.5\" endTime=\"6\"/>\n"
           "  </skipRanges>\n"
           "</cutscene>\n";
}

std::string MainMenuCutscene()
{
    return "<?xml version=\"1.0\"?>\n"
           "<cutscene>\n"
           "  <frame time=\"2\">\n"
           "    <image name=\"IMAGE_CUTSCENE_MAIN_MENU\" fadeInTime=\"0.5\" time=\"1.5\"/>\n"
           "    <text sText=\"L#CUTSCENE_MAIN_MENU\" positionX=\"512\" positionY=\"600\" fadingTime=\"0.4\" "
           "time=\"1\"/>\n"
           "  </frame>\n"
           "</cutscene>\n";
}

} // namespace

std::vector<CutscenePicture> SplashPictures()
{
    return {
        {"IMAGE_SPLASH_STUDIO", "TitleScreen", "splash/Studio", 400, 200, Shape::Rectangle, ""},
        {"IMAGE_SPLASH_ENGINE", "TitleScreen", "splash/Engine", 300, 100, Shape::Rectangle, ""},
    };
}

std::vector<CutscenePicture> CutscenePictures()
{
    return {
        // The overlay scenes' pictures and the intro's stay with the common pictures. The credits' pictures are
        // files of their own, so that the credits started from the command line, with no group or atlas loaded,
        // find them. So are the story cutscenes': their callers load groups of their own. The two atlases that
        // callers name hold one picture each.
        {"IMAGE_CUTSCENE_SKIP", "CommonGame1", "cutscenes/Skip", 120, 48, Shape::Rectangle, ""},
        {"IMAGE_CUTSCENE_SKIP_OVER", "CommonGame1", "cutscenes/SkipOver", 120, 48, Shape::Diamond, ""},
        {"IMAGE_CUTSCENE_CLICK_TO_CONTINUE", "CommonGame1", "cutscenes/ClickToContinue", 300, 32, Shape::Bar, ""},
        {"IMAGE_CUTSCENE_MAIN_MENU", "CommonGame1", "cutscenes/MainMenu", 640, 360, Shape::Rectangle, ""},
        {"IMAGE_CREDITS_TITLE", "Credits", "credits/Title", 400, 200, Shape::Rectangle, ""},
        {"IMAGE_CREDITS_TEAM", "Credits", "credits/Team", 300, 150, Shape::Ellipse, ""},
        {"IMAGE_CREDITS_SKIP", "Credits", "credits/Skip", 120, 48, Shape::Rectangle, ""},
        {"IMAGE_CREDITS_CLICK_TO_CONTINUE", "Credits", "credits/ClickToContinue", 300, 32, Shape::Bar, ""},
        {"IMAGE_CUTSCENE_STAR", "Cutscene1", "cutscenes/Star", 96, 96, Shape::Diamond, ""},
        {"IMAGE_CREDITS_STAR", "Credits", "credits/Star", 96, 96, Shape::Diamond, kCreditsAtlas},
        {"IMAGE_CUTSCENE_BADGE", "Cutscene1", "cutscenes/Badge", 96, 96, Shape::Ellipse, kCutscene1Atlas},
        {"IMAGE_CUTSCENE_1", "Cutscene1", "cutscenes/Cutscene1", 400, 240, Shape::Rectangle, ""},
        {"IMAGE_CUTSCENE_2", "Cutscene2", "cutscenes/Cutscene2", 400, 240, Shape::Rectangle, kCutscene2Atlas},
        {"IMAGE_CUTSCENE_7", "Cutscene1", "cutscenes/Cutscene7", 400, 240, Shape::Rectangle, ""},
        // The last two cutscenes' pictures come with location L's group and atlas.
        {"IMAGE_CUTSCENE_9", "Cutscene_9_10", "cutscenes/Cutscene9", 400, 240, Shape::Rectangle, kCutscene910Atlas},
        {"IMAGE_CUTSCENE_10", "Cutscene_9_10", "cutscenes/Cutscene10", 400, 240, Shape::Rectangle, kCutscene910Atlas},
        // Location H's cutscene loads the groups "MacroH2" and "Cutscene6".
        {"IMAGE_CUTSCENE_6", "Cutscene6", "cutscenes/Cutscene6", 400, 240, Shape::Rectangle, ""},
        // Location K's cutscene loads the groups "Cutscene7" and "Cutscene8".
        {"IMAGE_CUTSCENE_8", "Cutscene8", "cutscenes/Cutscene8", 400, 240, Shape::Rectangle, ""},
        {"IMAGE_CUTSCENE_7_BRIDGE", "Cutscene7", "cutscenes/Cutscene7Bridge", 200, 80, Shape::Bar, ""},
        // Location G's cutscene loads G's groups and "Cutscene5".
        {"IMAGE_CUTSCENE_5", "Cutscene5", "cutscenes/Cutscene5", 400, 240, Shape::Rectangle, ""},
    };
}

std::vector<std::string> CutsceneAtlasFiles()
{
    return {kCreditsAtlas, kCutscene1Atlas, kCutscene2Atlas, kCutscene910Atlas};
}

PropertyRows CutsceneTexts()
{
    PropertyRows rows = {{"CUTSCENE_MAIN_MENU", "Quillmere"}};
    // A note for the notebook: its location's prefix and the note's number.
    const auto note = [&rows](const char* prefix, int n, const char* text) {
        rows.emplace_back(prefix + std::to_string(n), text);
    };
    for (const char* number : {"1", "2", "7", "9", "10"}) {
        rows.emplace_back(std::string("CUTSCENE_") + number + "_1", std::string("Cutscene ") + number + ": it begins");
        rows.emplace_back(std::string("CUTSCENE_") + number + "_2", std::string("Cutscene ") + number + ": and goes on");
    }
    rows.emplace_back("CUTSCENE_6_1", "Cutscene 6: the gate of the cave rises");
    rows.emplace_back("CUTSCENE_6_2", "Cutscene 6: and the way goes on into the dark");
    note(HTexts::kCutsceneNotes, 1, "Behind the gate of the cave the trace went on.");
    note(HTexts::kCutsceneNotes, 2, "The children must be close now.");
    rows.emplace_back("CUTSCENE_8_1", "Cutscene 8: the kidnappers cross the bridge");
    rows.emplace_back("CUTSCENE_8_2", "Cutscene 8: and look back at the hall");
    rows.emplace_back("CUTSCENE_5_1", "Cutscene 5: the raft carries the player into the tunnel");
    rows.emplace_back("CUTSCENE_5_2", "Cutscene 5: and out into the caves beyond");
    // The notebook's note of cutscene 5.
    note(GTexts::kCutsceneNotes, 1, "A raft took me through the tunnel behind the cenote.");
    note(GTexts::kCutsceneNotes, 2, "The children's footprints went on into the caves.");
    note(ITexts::kCutsceneNotes, 1, "The raft reached the gate, and the gate let us through.");
    note(ITexts::kCutsceneNotes, 2, "Beyond it the child's trail climbs towards the courtyard.");
    return rows;
}

const char* CutsceneSound()
{
    return kSound;
}

bool AddCutsceneFiles(DataFolder& out, std::string* error)
{
    if (!out.AddText(Archive::Main, "Splashscreen.xml", SplashFile()) ||
        !out.AddText(Archive::Main, "properties/CutsceneMainMenu.xml", MainMenuCutscene()) ||
        !out.AddText(Archive::Main, "properties/Cutscenes/Credits.xml", CreditsCutscene()))
        return Fail(error, out.GetError());
    for (const char* number : {"1", "2", "7", "9", "10"}) {
        const std::string name = std::string("Cutscene") + number;
        if (!out.AddText(Archive::Main, "properties/Cutscenes/" + name + ".xml",
                         StoryCutscene(number, std::string("IMAGE_CUTSCENE_") + number)))
            return Fail(error, out.GetError());
    }
    if (!out.AddText(Archive::Main, "properties/Cutscenes/Cutscene6.xml", Cutscene6()) ||
        !out.AddText(Archive::Main, "properties/Cutscenes/Cutscene8.xml", Cutscene8()) ||
        !out.AddText(Archive::Main, "properties/Cutscenes/Cutscene5.xml", Cutscene5()))
        return Fail(error, out.GetError());
    return AddScene(out, Archive::Main, "properties/SceneCutscene.xml",
                    OverlayScene("IMAGE_CUTSCENE_SKIP", "IMAGE_CUTSCENE_CLICK_TO_CONTINUE"), error) &&
           AddScene(out, Archive::Main, "properties/SceneCutsceneCredits.xml",
                    OverlayScene("IMAGE_CREDITS_SKIP", "IMAGE_CREDITS_CLICK_TO_CONTINUE"), error);
}

} // namespace DataGen
} // namespace Mivo
