// The catalogue of the game's data and its generation: manifests, atlases with their pages,
// placeholder images, sounds, fonts, the localized properties and the scene files.
#include "tools/qm-data/GameData.h"

#include <map>

#include "tools/qm-data/Atlases.h"
#include "tools/qm-data/Camp.h"
#include "tools/qm-data/Captions.h"
#include "tools/qm-data/TempleEntrance.h"
#include "tools/qm-data/Cutscenes.h"
#include "tools/qm-data/FrontDoor.h"
#include "tools/qm-data/GameAppData.h"
#include "tools/qm-data/HiddenMatching.h"
#include "tools/qm-data/HiddenObjects.h"
#include "tools/qm-data/HintTest.h"
#include "tools/qm-data/Ambient.h"
#include "tools/qm-data/Hud.h"
#include "tools/qm-data/Notebook.h"
#include "tools/qm-data/Images.h"
#include "tools/qm-data/LocationPictures.h"
#include "tools/qm-data/Manifests.h"
#include "tools/qm-data/Music.h"
#include "tools/qm-data/Particles.h"
#include "tools/qm-data/Properties.h"
#include "tools/qm-data/Riddle.h"
#include "tools/qm-data/Rotate.h"
#include "tools/qm-data/SceneContents.h"
#include "tools/qm-data/SceneCoreTest.h"
#include "tools/qm-data/SceneObjectsTest.h"
#include "tools/qm-data/TestLocation.h"
#include "tools/qm-data/TestLocationHO.h"
#include "tools/qm-data/TestFrameLocation.h"
#include "tools/qm-data/TestMinigame.h"
#include "tools/qm-data/Scenes.h"
#include "tools/qm-data/ShowcaseScenes.h"
#include "tools/qm-data/Sounds.h"
#include "tools/qm-data/TrapData.h"
#include "tools/qm-data/Trophies.h"
#include "tools/qm-data/MemoBoardData.h"
#include "tools/qm-data/Order.h"
#include "tools/qm-data/Sliders.h"
#include "tools/qm-data/TwoMatching.h"
#include "tools/qm-data/Labyrinth.h"
#include "tools/qm-data/SceneI.h"
#include "tools/qm-data/SceneJ.h"
#include "tools/qm-data/SceneL.h"
#include "tools/qm-data/SceneD.h"
#include "tools/qm-data/SceneE.h"
#include "tools/qm-data/SceneK.h"
#include "tools/qm-data/SceneG.h"
#include "tools/qm-data/SceneF.h"
#include "tools/qm-data/SceneH.h"
#include "tools/qm-data/Wheels.h"
#include "game/core/SoundIds.h"
#include "game/profile/CommonTexts.h"

namespace Mivo {
namespace DataGen {

namespace {

const char* const kTextureFolder = "properties/atlases/textures";
const char* const kImageFolder = "images";

// Where an image goes: its own PNG file, or a region of an atlas page.
enum class Placement { File, Atlas };

struct ImageSpec {
    std::vector<std::string> mIds; // more than one: the ids share one picture
    std::string mGroup;
    std::string mPath; // below "images/", without extension
    int mWidth;
    int mHeight;
    Shape mShape;
    Placement mPlacement;
    std::string mAtlas; // atlas file, when in an atlas
    int mPage = 1;
    bool mRotated = false;
    int mHotSpotX = 0;
    int mHotSpotY = 0;
    int mFrames = 1; // more than one: an animated strip of that many cells side by side
};

struct AtlasSpec {
    std::string mFile;
    int mPageWidth;
    int mPageHeight;
    bool mMeta;
    Archive mArchive;
};

const char* const kTitleAtlas = "properties/atlases/TitleScreen_atlas.xml";
const char* const kCommonAtlas = "properties/atlases/Common_atlas_1.xml";
const char* const kLocalizedAtlas = "properties/atlases/LocalizedRes_atlas.xml";
const char* const kFontsAtlas = "properties/atlases/FontsRes_atlas.xml";

std::vector<AtlasSpec> Atlases()
{
    std::vector<AtlasSpec> atlases = {
        {kTitleAtlas, 512, 512, false, Archive::Main},
        {kCommonAtlas, 512, 512, false, Archive::Main},
        {kLocalizedAtlas, 256, 256, true, Archive::Localized},
        // The fonts bring their own images; the group's atlas has no pages yet.
        {kFontsAtlas, 256, 256, false, Archive::Main},
        {kCommonAtlas2, 1024, 1024, false, Archive::Main},
        {kWowScreenAtlas, 256, 256, false, Archive::Main},
        {kTrophiesAtlas, 1024, 1024, false, Archive::Main},
        {kNotebookAtlas, 1024, 1024, false, Archive::Main},
    };
    for (const std::string& file : CutsceneAtlasFiles())
        atlases.push_back({file, 1024, 1024, false, Archive::Main});
    return atlases;
}

// The images of the main manifest, by group.
std::vector<ImageSpec> MainImages()
{
    const Placement F = Placement::File;
    const Placement A = Placement::Atlas;
    std::vector<ImageSpec> images = {
        // Shown before anything else: the loading screens of the title load.
        // Smaller than the screen: the loading screen centres it on black.
        {{"IMAGE_LOAD_SCR_LOGO_BRENNICK"}, "TitleScreen", "title/LogoBrennick", 512, 384, Shape::Rectangle, F, ""},
        {{"IMAGE_TITLE_LOAD_SCR_BCKG_WITH_LOGO"}, "TitleScreen", "title/TitleLoadingBackground", 1024, 768,
         Shape::Rectangle, F, ""},
        {{"IMAGE_BLACK_PIXEL"}, "TitleScreen", "title/BlackPixel", 4, 4, Shape::Rectangle, F, ""},
        // The title group is let go after the first load: later loading screens take their bar from the
        // common group, which stays. Each border is a trough the bar fills.
        {{"IMAGE_TITLE_LOADING_SCREEN_LOAD_BAR"}, "TitleScreen", "title/LoadBar", 400, 20, Shape::Bar, A, kTitleAtlas, 1,
         true},
        {{"IMAGE_TITLE_LOADING_SCREEN_LOAD_BAR_BORDER"}, "TitleScreen", "title/LoadBarBorder", 416, 36, Shape::Rectangle, A,
         kTitleAtlas, 1, false},

        {{"IMAGE_LOAD_SCR_BCKG_WITH_LOGO"}, "CommonGame1", "common/LoadingBackground", 1024, 768, Shape::Rectangle, F,
         ""},
        {{"IMAGE_LOADING_SCREEN_LOAD_BAR"}, "CommonGame1", "common/LoadBar", 400, 20, Shape::Bar, A, kCommonAtlas, 3,
         true},
        {{"IMAGE_LOADING_SCREEN_LOAD_BAR_BORDER"}, "CommonGame1", "common/LoadBarBorder", 416, 36, Shape::Rectangle, A,
         kCommonAtlas, 3},
        // Three cursors small enough for hardware cursors, one larger and one animated strip,
        // both of which the game draws itself.
        {{"IMAGE_GAME_CURSOR"}, "CommonGame1", "cursors/GameCursor", 32, 32, Shape::Arrow, F, "", 1, false, 2, 2},
        {{"IMAGE_HAND_CURSOR"}, "CommonGame1", "cursors/HandCursor", 32, 32, Shape::Ellipse, F, "", 1, false, 11, 4},
        {{"IMAGE_DRAGGING_CURSOR"}, "CommonGame1", "cursors/DraggingCursor", 32, 32, Shape::Diamond, F, "", 1, false,
         15, 10},
        {{"IMAGE_GAME_MAGNIFY_CURSOR"}, "CommonGame1", "cursors/MagnifyCursor", 48, 48, Shape::Ellipse, F, "", 1,
         false, 18, 18},
        {{"IMAGE_GAME_LEGS_CURSOR"}, "CommonGame1", "cursors/LegsCursor", 160, 40, Shape::Rectangle, F, "", 1, false,
         20, 36, 4},
        {{"IMAGE_GUI_CRUSH_LINE"}, "CommonGame1", "common/CrushLine", 240, 12, Shape::Bar, A, kCommonAtlas, 1, true},
        {{"IMAGE_GUI_FRAME_CORNER_UPPER_RIGHT"}, "CommonGame1", "common/FrameCornerUpperRight", 48, 48,
         Shape::Rectangle, A, kCommonAtlas, 1},
        {{"IMAGE_GUI_FRAME_BORDER_UPPER"}, "CommonGame1", "common/FrameBorderUpper", 64, 48, Shape::Rectangle, A,
         kCommonAtlas, 1},
        {{"IMAGE_HINTHOLE"}, "CommonGame1", "common/HintHole", 160, 160, Shape::SoftHole, A, kCommonAtlas, 1},
        // The heroine beside a tutorial panel: in the lower left corner, leaving the scene in sight. The game stands
        // her foot 55 above the screen's bottom: no taller, so her head stays below the HUD's "Hint ready".
        {{"IMAGE_GUI_KESA_FULL"}, "CommonGame1", "common/KesaFull", 110, kPortraitHeight, Shape::Rectangle, A, kCommonAtlas, 2,
         true},

        // Pictures with words on them live in the language archive.
        {{"IMAGE_GUI_MOUSE1"}, "LocalizedRes", "localized/Mouse1", 64, 64, Shape::Rectangle, A, kLocalizedAtlas, 1},
        {{"IMAGE_GUI_MOUSE2"}, "LocalizedRes", "localized/Mouse2", 64, 64, Shape::Rectangle, A, kLocalizedAtlas, 1},
        {{"IMAGE_GUI_MOUSE3"}, "LocalizedRes", "localized/Mouse3", 64, 64, Shape::Rectangle, A, kLocalizedAtlas, 1},
        {{"IMAGE_GUI_POINTING_FRAME"}, "LocalizedRes", "localized/PointingFrame", 120, 40, Shape::Frame, A,
         kLocalizedAtlas, 1, true},
        // The lesson's arrow points up before its turn; it is as long as twice its gap to the target, so that its
        // point bobs about the very thing the lesson waits for.
        {{"IMAGE_ARROW"}, "LocalizedRes", "localized/Arrow", 40, 96, Shape::ArrowUp, A, kLocalizedAtlas, 1},
    };
    for (const PlaceholderImage& image : SettingsDialogImages())
        images.push_back({{image.mId}, "CommonGame1", image.mPath, image.mWidth, image.mHeight, image.mShape, F, ""});
    // Declared at start-up: a cutscene named on the command line loads its pictures before the game's
    // initialisation has read the later manifests.
    std::vector<CutscenePicture> pictures = SplashPictures();
    for (const CutscenePicture& picture : CutscenePictures())
        pictures.push_back(picture);
    for (const CutscenePicture& picture : pictures)
        images.push_back({{picture.mId}, picture.mGroup, picture.mPath, picture.mWidth, picture.mHeight,
                          picture.mShape, picture.mAtlas.empty() ? F : A, picture.mAtlas});
    return images;
}

// The images of the manifest loaded when the game initialises.
std::vector<ImageSpec> SecondImages()
{
    const Placement F = Placement::File;
    std::vector<ImageSpec> images = {
        // The signs' marks and the bar's fill stand clear in their pictures: see the pictures' painting.
        {{"IMAGE_TROP_OK_SIGN"}, "TrophiesRes", "trophies/OkSign", 48, 58, Shape::Ellipse, F, ""},
        {{"IMAGE_TROP_FAIL_SIGN"}, "TrophiesRes", "trophies/FailSign", 48, 58, Shape::Diamond, F, ""},
        {{"IMAGE_TROP_BAR"}, "TrophiesRes", "trophies/Bar", 312, 20, Shape::Bar, F, ""},
        // No taller than the bar: the third row's frame ends inside the band the list is drawn in.
        {{"IMAGE_TROP_BAR_BKG"}, "TrophiesRes", "trophies/BarBackground", 308, 20, Shape::Frame, F, ""},
    };
    for (const FrontDoorImage& image : FrontDoorImages())
        images.push_back({{image.mId}, image.mGroup, image.mPath, image.mWidth, image.mHeight, image.mShape,
                          image.mAtlas.empty() ? F : Placement::Atlas, image.mAtlas});
    for (const FrontDoorImage& image : NotebookImages())
        images.push_back({{image.mId}, image.mGroup, image.mPath, image.mWidth, image.mHeight, image.mShape,
                          image.mAtlas.empty() ? F : Placement::Atlas, image.mAtlas});
    // The trophies' icons, beside the pictures of their rows.
    for (const std::string& id : TrophyIconIds())
        images.push_back({{id}, "TrophiesRes", "trophies/" + id.substr(std::string("IMAGE_").size()), 96, 96,
                          Shape::Rectangle, F, ""});
    return images;
}

struct SoundSpec {
    const char* mId;
    enum Format { Wav, Ogg, ScrambledWav } mFormat;
};

// Sounds of the scene base and the front end; a few as Ogg, one scrambled WAVE.
const SoundSpec kSounds[] = {
    {Snd::SND_COMMON_HINT, SoundSpec::Ogg},
    {Snd::SND_COMMON_CLICK, SoundSpec::Wav},
    {Snd::SND_COMMON_MENUCLICK, SoundSpec::Wav},
    {Snd::SND_COMMON_GUI_OVER, SoundSpec::ScrambledWav},
    {Snd::SND_COMMON_HO_START, SoundSpec::Ogg},
    {Snd::SND_COMMON_HO_FINISH, SoundSpec::Wav},
    {Snd::SND_COMMON_HMMM_01, SoundSpec::Wav},
    {Snd::SND_COMMON_HMMM_02, SoundSpec::Wav},
    {Snd::SND_COMMON_NEXT_LOCATION, SoundSpec::Ogg},
    {Snd::SND_COMMON_MINIGAME_PTR, SoundSpec::Wav},
    {Snd::SND_COMMON_LOCATION_PTR, SoundSpec::Wav},
    // The front door's page turn and intro.
    {Snd::SND_COMMON_CHANGE_VIEW, SoundSpec::Wav},
    {Snd::SOUND_LOAD_SCR_GAME_ENTER, SoundSpec::Ogg},
    // The minigames' shared sounds.
    {Snd::SND_COMMON_MG_START, SoundSpec::Wav},
    {Snd::SND_COMMON_MG_FINISH, SoundSpec::Wav},
    {Snd::SND_COMMON_ROCK_OK, SoundSpec::Wav},
    // The gates of J and K rise with it.
    {Snd::SOUND_GATE_MOVE, SoundSpec::Wav},
    // E's root and F's gate key.
    {Snd::SND_COMMON_HAMER_HIT, SoundSpec::Wav},
    {CutsceneSound(), SoundSpec::Wav},
};

const int kSoundRate = 22050;

Archive ArchiveOfGroup(const std::string& group)
{
    return group == "LocalizedRes" ? Archive::Localized : Archive::Main;
}

// Declares the images group by group (in first-seen order) and paints their pictures into
// files or atlas entries.
bool AddImages(const std::vector<ImageSpec>& images, ManifestWriter& manifest, DataFolder& out,
               std::map<std::string, AtlasBuilder>& atlases, std::string* error)
{
    std::vector<std::string> groups;
    for (const ImageSpec& image : images) {
        bool seen = false;
        for (const std::string& g : groups)
            seen = seen || g == image.mGroup;
        if (!seen)
            groups.push_back(image.mGroup);
    }
    for (const std::string& group : groups) {
        manifest.BeginSection(group, kImageFolder);
        for (const ImageSpec& image : images) {
            if (image.mGroup != group)
                continue;
            const std::string path = std::string(kImageFolder) + "/" + image.mPath;
            ManifestWriter::Attributes extra;
            if (image.mHotSpotX != 0 || image.mHotSpotY != 0) {
                extra.emplace_back("HotSpotX", std::to_string(image.mHotSpotX));
                extra.emplace_back("HotSpotY", std::to_string(image.mHotSpotY));
            }
            if (image.mFrames > 1) {
                extra.emplace_back("cols", std::to_string(image.mFrames));
                extra.emplace_back("rows", "1");
                extra.emplace_back("anim", "loop");
                extra.emplace_back("framedelay", "10");
            }
            for (const std::string& id : image.mIds)
                manifest.Add("Image", id, path, extra);

            PixelBuffer picture = image.mIds.front() == "IMAGE_BLACK_PIXEL"
                                      ? PixelBuffer(image.mWidth, image.mHeight, 0xFF000000u)
                                      : PaintGamePicture(image.mIds, image.mWidth, image.mHeight, image.mShape);
            if (image.mPlacement == Placement::File) {
                if (!out.Add(ArchiveOfGroup(group), path + ".png", EncodePng(picture)))
                    return Fail(error, out.GetError());
                continue;
            }
            auto atlas = atlases.find(image.mAtlas);
            if (atlas == atlases.end())
                return Fail(error, "no atlas " + image.mAtlas + " for " + image.mIds.front());
            AtlasEntry entry;
            entry.mIds = image.mIds;
            entry.mPath = path;
            entry.mPicture = std::move(picture);
            entry.mRotated = image.mRotated;
            atlas->second.Add(image.mPage, std::move(entry));
        }
    }
    if (!manifest.GetError().empty())
        return Fail(error, manifest.GetError());
    return true;
}

bool AddSounds(ManifestWriter& manifest, DataFolder& out, std::string* error)
{
    manifest.BeginSection("CommonGame1", "sounds");
    for (const SoundSpec& sound : kSounds) {
        const std::string path = std::string("sounds/") + sound.mId;
        manifest.Add("Sound", sound.mId, path);
        const std::vector<int16_t> tone = MakeTone(PitchFor(sound.mId), 0.25, kSoundRate);
        std::vector<uint8_t> bytes;
        std::string file = path;
        switch (sound.mFormat) {
        case SoundSpec::Ogg:
            bytes = EncodeOgg(tone, kSoundRate);
            file += ".ogg";
            break;
        case SoundSpec::ScrambledWav:
            bytes = EncodeWav(tone, kSoundRate, 0x5A);
            file += ".wav";
            break;
        case SoundSpec::Wav:
            bytes = EncodeWav(tone, kSoundRate);
            file += ".wav";
            break;
        }
        if (bytes.empty())
            return Fail(error, std::string("cannot encode ") + sound.mId);
        if (!out.Add(Archive::Main, file, std::move(bytes)))
            return Fail(error, out.GetError());
    }
    return true;
}

bool AddProperties(DataFolder& out, std::string* error)
{
    PropertyRows common = TextRows(CommonTexts::kCommon);
    for (const auto& row : TextRows(CommonTexts::kNotWritten))
        common.push_back(row);
    for (const auto& row : TextRows(CommonTexts::kNotWrittenOnClose))
        common.push_back(row);
    for (const auto& row : TrophyTexts())
        common.push_back(row);
    for (const auto& row : HudTexts())
        common.push_back(row);
    for (const auto& row : CutsceneTexts())
        common.push_back(row);
    for (const auto& row : FrontDoorTexts())
        common.push_back(row);
    const PropertyRows team = {
        {"TEAM_STUDIO", "Brennick"},
        {"TEAM_PROGRAMMING", "The Quillmere programmers"},
        {"TEAM_ART", "Placeholder art made by qm-data"},
        {"TEAM_SOUND", "Placeholder tones made by qm-data"},
    };
    if (!out.AddText(Archive::Localized, "properties/localized/Common.xml", WorkbookXml("Common", common)) ||
        !out.AddText(Archive::Localized, "properties/localized/TeamNames.xml", WorkbookXml("TeamNames", team)))
        return Fail(error, out.GetError());
    return true;
}

bool AddManifest(DataFolder& out, const std::string& path, const ManifestWriter& manifest, std::string* error)
{
    if (!out.AddText(Archive::Main, path, manifest.Xml()))
        return Fail(error, out.GetError());
    return true;
}

} // namespace

std::vector<FontSpec> GameFonts()
{
    std::vector<FontSpec> fonts = {
        MakeFontSpec("FONT_DEFAULT", "Default", 2),
        MakeFontSpec("FONT_HINT_FONT", "HintFont", 2),
        MakeFontSpec("FONT_HIDDEN_LIST", "HiddenList", 2),
        MakeFontSpec("FONT_ITEM_COUNT", "ItemCount", 1),
        // The front end's and the minigames' fonts.
        MakeFontSpec("FONT_NOTEBOOK_BOOKMARKS", "NotebookBookmarks", 2),
        MakeFontSpec("FONT_NOTEBOOK_TEXT", "NotebookText", 2),
        MakeFontSpec("FONT_PLAYER_NAME_CHOOSE", "PlayerNameChoose", 2),
        MakeFontSpec("FONT_PLYER_NAME_TYPE", "PlayerNameType", 2),
        MakeFontSpec("FONT_TROPHY_FONT", "TrophyFont", 2),
        MakeFontSpec("FONT_TROPHY_LARGE_FONT", "TrophyLargeFont", 3),
        MakeFontSpec("FONT_TROPHY_LIST_FONT", "TrophyListFont", 1),
        MakeFontSpec("FONT_DUNGEON_RIDDLE_ANSWER", "DungeonRiddleAnswer", 2),
        MakeFontSpec("FONT_DUNGEON_RIDDLE_QUESTION", "DungeonRiddleQuestion", 2),
    };
    // The riddles' answers and questions include Greek letters.
    for (FontSpec& font : fonts)
        if (font.mId.rfind("FONT_DUNGEON_RIDDLE_", 0) == 0)
            font.mLookAlikes = RiddleFontLookAlikes();
    return fonts;
}

namespace {

bool NoPictureShowsItsId(std::string* error)
{
    std::string ids;
    for (const std::string& id : IdLabels())
        ids += " " + id;
    if (!ids.empty())
        return Fail(error, "pictures with no words but their ids:" + ids);
    // A location's picture says what the game's texts call the thing, not what its id spells.
    for (const std::string& label : IdMadeLabels())
        ids += "\n  " + label;
    // The boards', the HUD's and the front end's pictures by their own texts.
    for (const std::string& label : IdMadeBoardLabels())
        ids += "\n  " + label;
    // Words painted past both: nothing judged them.
    for (const std::string& line : UnjudgedWords())
        ids += "\n  " + line + " (painted without its id and texts)";
    if (!ids.empty())
        return Fail(error, "pictures whose words are made from their ids:" + ids);
    for (const std::string& id : WordlessClickedOutlines())
        ids += " " + id;
    return ids.empty() || Fail(error, "outlines clicked as objects that carry no words:" + ids);
}

} // namespace

// A search object reads as its list entry: a player who reads "Shell" on the list finds the picture saying
// "Shell", not one saying "ELEM1".
bool SearchObjectsSayTheirEntries(std::string* error)
{
    std::string differing;
    for (const SearchEntry& entry : SearchEntries()) {
        const auto words = LocationPictureWords().find(entry.mPicture);
        const auto text = WrittenProperties().find(entry.mTextId);
        const std::string painted = words == LocationPictureWords().end() ? "(no picture)" : words->second;
        const std::string said = text == WrittenProperties().end() ? "(no text)" : text->second;
        if (painted != said)
            differing += "\n  " + entry.mPicture + " says \"" + painted + "\", its entry " + entry.mTextId + " \"" +
                         said + "\"";
    }
    return differing.empty() || Fail(error, "search objects whose words differ from their list entries:" + differing);
}

bool BuildGameData(DataFolder& out, std::string* error)
{
    std::map<std::string, AtlasBuilder> atlases;
    for (const AtlasSpec& spec : Atlases())
        atlases.emplace(spec.mFile, AtlasBuilder(spec.mFile, kTextureFolder, spec.mPageWidth, spec.mPageHeight, spec.mMeta));

    // The four manifests of start-up, in the order the game loads them, then the one of
    // the game's initialisation.
    ManifestWriter main;
    if (!AddImages(MainImages(), main, out, atlases, error) || !AddParticles(main, out, error) ||
        !AddHudImages(main, out, error) || !AddAmbientImages(main, out, error) ||
        !AddManifest(out, "properties/KesaVoran_res.xml", main, error))
        return false;

    ManifestWriter fonts;
    fonts.BeginSection("FontsRes", "fonts");
    const std::vector<FontSpec> fontSpecs = GameFonts();
    for (const FontSpec& font : fontSpecs)
        fonts.Add("Font", font.mId, font.mDescriptorPath);
    if (!fonts.GetError().empty())
        return Fail(error, fonts.GetError());
    if (!AddManifest(out, "properties/KesaVoran_res_fonts.xml", fonts, error) || !WriteFonts(out, fontSpecs, error))
        return false;

    // No minigame has a background yet; the manifest is read all the same.
    ManifestWriter backgrounds;
    if (!AddManifest(out, "properties/KesaVoran_res_mgBackgr.xml", backgrounds, error))
        return false;

    ManifestWriter sounds;
    if (!AddSounds(sounds, out, error) || !AddHudSounds(sounds, out, error) ||
        !AddAmbientSounds(sounds, out, error) || !AddNotebookSounds(sounds, out, error) ||
        !AddMusic(sounds, out, error) || !AddHiddenObjectSounds(sounds, out, error) ||
        !AddCampSounds(sounds, out, error) ||
        !AddManifest(out, "properties/KesaVoran_res_sounds.xml", sounds, error))
        return false;

    ManifestWriter second;
    if (!AddImages(SecondImages(), second, out, atlases, error) || !AddWheelsData(second, out, error) ||
        !AddTrapMiniGame(second, out, error) || !AddTwoMatching(second, out, error) ||
        !AddSliders(second, out, error) || !AddOrder(second, out, error) ||
        !AddCampData(second, out, error) ||
        !AddTempleEntranceData(second, out, error) ||
        !AddLabyrinth(second, out, error) ||
        !AddRotateData(second, out, error) ||
        !AddHiddenMatching(second, out, error) ||
        !AddLocationD(second, out, error) ||
        !AddLocationK(second, out, error) ||
        !AddLocationG(second, out, error) ||
        !AddLocationH(second, out, error) ||
        !AddLocationE(second, out, error) ||
        !AddLocationF(second, out, error) ||
        !AddLocationI(second, out, error) ||
        !AddRiddleData(second, out, error) ||
        !AddLocationJ(second, out, error) || !AddLocationL(second, out, error) ||
        !AddMemoBoardData(second, out, error) ||
        !AddManifest(out, "properties/2DGame_res2.xml", second, error))
        return false;

    for (const AtlasSpec& spec : Atlases()) {
        if (!atlases.at(spec.mFile).Write(out, spec.mArchive, error))
            return false;
    }
    // One call per area, one per line, so areas added side by side merge cleanly.
    if (!(AddProperties(out, error) &&
           AddScenes(out, error) &&
           AddSceneContents(out, error) &&
           AddShowcaseScenes(out, error) &&
           AddSceneCoreTest(out, error) &&
           AddSceneObjectsTest(out, error) &&
           AddGameAppFiles(out, error) &&
           AddHintTest(out, error) &&
           AddHudScenes(out, error) &&
           AddCutsceneFiles(out, error) &&
           AddTestLocation(out, error) &&
           AddTestLocationHO(out, error) &&
           AddTestMinigame(out, error) &&
           AddTestFrameLocation(out, error) &&
           AddHiddenObjectTexts(out, error) &&
           AddFrontDoorFiles(out, error) &&
           AddNotebookFiles(out, error)))
        return false;
    // A word wider than its picture is cut, and letters off its shape are lost on the scene behind: a player reads
    // half a name, and the data are not written.
    std::string cut;
    for (const std::string& label : CutLabels())
        cut += "\n  " + label;
    if (!cut.empty())
        return Fail(error, "labels with a word wider than their picture or letters out of its shape:" + cut);
    return NoPictureShowsItsId(error) && SearchObjectsSayTheirEntries(error);
}

} // namespace DataGen
} // namespace Mivo
