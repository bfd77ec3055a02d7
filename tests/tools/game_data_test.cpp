// The generated data folder: bin/Game.pak and bin/Game_en.pak hold every manifest, atlas, image,
// sound, font declaration and property that the game looks up, and all of it loads.
#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <cwchar>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "base/PakInterface.h"
#include "game/frontend/TrophyTable.h"
#include "graphics/Image.h"
#include "graphics/NullRenderer.h"
#include "resources/PropertiesParser.h"
#include "resources/ResourceManager.h"
#include "scene/Scene.h"
#include "sound/DSoundManager.h"
#include "support/RecordingRenderer.h"
#include "support/ScopedEnvironment.h"

using namespace Mivo;

namespace {

// What the game names, kept here apart from the generator so that a dropped id fails.
const char* const kManifests[] = {
    "properties/KesaVoran_res.xml", "properties/KesaVoran_res_fonts.xml", "properties/KesaVoran_res_mgBackgr.xml",
    "properties/KesaVoran_res_sounds.xml", "properties/2DGame_res2.xml",
};
const char* const kAtlasFiles[] = {
    "properties/atlases/TitleScreen_atlas.xml", "properties/atlases/Common_atlas_1.xml",
    "properties/atlases/LocalizedRes_atlas.xml", "properties/atlases/FontsRes_atlas.xml",
    "properties/atlases/Minigame_TwoMatching_atlas.xml", "properties/atlases/Credits_atlas.xml",
    "properties/atlases/Cutscene1_atlas.xml", "properties/atlases/Cutscene2_atlas.xml",
    "properties/atlases/Notebook_atlas.xml", "properties/atlases/Location_B_atlas.xml",
    "properties/atlases/Cutscene_9_10_atlas.xml",
};
const char* const kGroups[] = {"TitleScreen", "CommonGame1", "LocalizedRes", "FontsRes", "TwoMatchingMinigame",
                               "Credits", "Cutscene1", "Cutscene2", "Notebook", "EntranceGame", "Cutscene_9_10"};
const char* const kImages[] = {
    // Cursors of the game application.
    "IMAGE_GAME_CURSOR", "IMAGE_HAND_CURSOR", "IMAGE_DRAGGING_CURSOR", "IMAGE_GAME_MAGNIFY_CURSOR",
    "IMAGE_GAME_LEGS_CURSOR",
    // Settings made when the game initialises.
    "IMAGE_GUI_CRUSH_LINE", "IMAGE_GUI_FRAME_CORNER_UPPER_RIGHT", "IMAGE_GUI_FRAME_BORDER_UPPER",
    "IMAGE_GUI_KESA_FULL", "IMAGE_HINTHOLE", "IMAGE_TROP_OK_SIGN", "IMAGE_TROP_FAIL_SIGN", "IMAGE_TROP_BAR",
    "IMAGE_TROP_BAR_BKG",
    // Loading screens and the splash screens.
    "IMAGE_LOAD_SCR_LOGO_BRENNICK", "IMAGE_TITLE_LOAD_SCR_BCKG_WITH_LOGO", "IMAGE_TITLE_LOADING_SCREEN_LOAD_BAR",
    "IMAGE_TITLE_LOADING_SCREEN_LOAD_BAR_BORDER", "IMAGE_LOAD_SCR_BCKG_WITH_LOGO", "IMAGE_LOADING_SCREEN_LOAD_BAR",
    "IMAGE_LOADING_SCREEN_LOAD_BAR_BORDER", "IMAGE_BLACK_PIXEL",
    // Scene base pictures.
    "IMAGE_GUI_MOUSE1", "IMAGE_GUI_MOUSE2", "IMAGE_GUI_MOUSE3", "IMAGE_GUI_POINTING_FRAME", "IMAGE_ARROW",
    // The settings dialog.
    "IMAGE_MM_SLIDERS_BCKG", "IMAGE_MM_SLIDER_THUMB", "IMAGE_MM_CHECKBOX_OFF", "IMAGE_MM_CHECKBOX_ON",
    "IMAGE_GUI_IGM_EXIT", "IMAGE_GUI_IGM_EXIT_O", "IMAGE_GUI_IGM_EXIT_P",
    // The two-matching minigame.
    "IMAGE_MINIGAME_TWOMATCHING_SUPPORT", "IMAGE_MINIGAME_TWOMATCHING_GLOW1",
    "IMAGE_MINIGAME_TWOMATCHING_STAGE_COUNTER_SUPPORT", "IMAGE_MINIGAME_TWOMATCHING_BACKGROUND",
    // The splashes and the cutscenes.
    "IMAGE_SPLASH_STUDIO", "IMAGE_SPLASH_ENGINE", "IMAGE_CUTSCENE_SKIP", "IMAGE_CUTSCENE_SKIP_OVER",
    "IMAGE_CUTSCENE_CLICK_TO_CONTINUE", "IMAGE_CUTSCENE_MAIN_MENU", "IMAGE_CREDITS_TITLE", "IMAGE_CREDITS_TEAM",
    "IMAGE_CREDITS_SKIP", "IMAGE_CREDITS_CLICK_TO_CONTINUE", "IMAGE_CREDITS_STAR", "IMAGE_CUTSCENE_BADGE",
    "IMAGE_CUTSCENE_STAR", "IMAGE_CUTSCENE_1", "IMAGE_CUTSCENE_2", "IMAGE_CUTSCENE_7", "IMAGE_CUTSCENE_9",
    "IMAGE_CUTSCENE_10",
    // The notebook: its pages, arrows, bookmarks, exits and map.
    "IMAGE_NOTE_BACKGROUND", "IMAGE_NOTE_ARROW_LEFT", "IMAGE_NOTE_ARROW_RIGHT", "IMAGE_NOTE_ARROW_GLOW",
    "IMAGE_NOTE_BOOKMARK_NOTES", "IMAGE_NOTE_BOOKMARK_LETTERS", "IMAGE_NOTE_BOOKMARK_MAP", "IMAGE_NOTE_EXIT",
    "IMAGE_NOTE_MAP_GLOW", "IMAGE_NOTE_ICON_GLOW", "IMAGE_NOTE_MAP_1", "IMAGE_NOTE_MAP_8", "IMAGE_NOTE_ICON_A",
    "IMAGE_NOTE_ICON_L",
};
const char* const kSounds[] = {
    "SND_COMMON_HINT", "SND_COMMON_CLICK", "SND_COMMON_MENUCLICK", "SND_COMMON_GUI_OVER", "SND_COMMON_HO_START",
    "SND_COMMON_HO_FINISH", "SND_COMMON_HMMM_01", "SND_COMMON_HMMM_02", "SND_COMMON_NEXT_LOCATION",
    "SND_COMMON_MINIGAME_PTR", "SND_COMMON_LOCATION_PTR", "SND_CUTSCENE_CHIME", "SND_COMMON_NOTEBOOK_PAGE",
    // The minigames.
    "SND_COMMON_MG_START", "SND_COMMON_MG_FINISH", "SND_COMMON_ROCK_OK", "SOUND_MINIGAME_TWOMATCHING_GOOD_MATCH",
    "SOUND_MINIGAME_TWOMATCHING_BAD_MATCH", "SOUND_MINIGAME_TWOMATCHING_END_LEVEL", "SOUND_MINIGAME_TWOMATCHING_DUST",
    // The hidden-object searches.
    "SOUND_PENALTY",
};
const char* const kFonts[] = {
    "FONT_DEFAULT", "FONT_HINT_FONT", "FONT_HIDDEN_LIST", "FONT_ITEM_COUNT", "FONT_NOTEBOOK_BOOKMARKS",
    "FONT_NOTEBOOK_TEXT", "FONT_PLAYER_NAME_CHOOSE", "FONT_PLYER_NAME_TYPE", "FONT_TROPHY_FONT",
    "FONT_TROPHY_LARGE_FONT", "FONT_TROPHY_LIST_FONT", "FONT_DUNGEON_RIDDLE_ANSWER", "FONT_DUNGEON_RIDDLE_QUESTION",
};

// A texture that really decodes its page through the file layer and keeps the pixels.
class DecodingTexture : public ImageTexture {
public:
    bool IsCreated() const override { return true; }
    bool Upload() override { return true; }
    bool CreateEmpty(int w, int h) override
    {
        mWidth = w;
        mHeight = h;
        return true;
    }
    bool LoadDds(const char*, int, int) override { return false; }
    bool LoadImage(const char* path, int w, int h) override
    {
        std::unique_ptr<uint32_t[]> bits;
        int fw = 0, fh = 0;
        if (!LoadImageBits(path, bits, &fw, &fh, false))
            return false;
        // A page must be exactly the size its atlas file gives.
        EXPECT_EQ(fw, w) << path;
        EXPECT_EQ(fh, h) << path;
        mWidth = fw;
        mHeight = fh;
        mPixels.assign(bits.get(), bits.get() + size_t(fw) * size_t(fh));
        mLoaded = true;
        return true;
    }

    std::vector<uint32_t> mPixels;
    bool mLoaded = false;
};

// An image that decodes its own file, or reads its region of a decoded atlas page.
class DecodingImage : public Image {
public:
    bool Apply(int) override { return true; }
    void Unload() override {}
    bool IsTextureCurrent() const override { return mTextureCurrent; }
    std::shared_ptr<ImageTexture> GetTexture() const override { return mTexture; }
    bool SetTexture(std::shared_ptr<ImageTexture> texture) override
    {
        auto* decoded = dynamic_cast<DecodingTexture*>(texture.get());
        mTexture = std::move(texture);
        mTextureCurrent = decoded != nullptr && decoded->mLoaded;
        return true;
    }
    bool LoadFromFile(const char* path, const char* alphaPath) override
    {
        int w = 0, h = 0;
        std::unique_ptr<uint32_t[]> bits = LoadImageWithAlpha(path, alphaPath, &w, &h, false);
        if (!bits)
            return false;
        auto texture = std::make_shared<DecodingTexture>();
        texture->mWidth = w;
        texture->mHeight = h;
        texture->mPixels.assign(bits.get(), bits.get() + size_t(w) * size_t(h));
        texture->mLoaded = true;
        mTexture = texture;
        ClearAtlasPlacement();
        mWidth = w;
        mHeight = h;
        mTextureCurrent = true;
        FinishLoad(std::string(), path);
        return true;
    }
    bool Create(int w, int h) override
    {
        mWidth = w;
        mHeight = h;
        return true;
    }
    bool SetBits(int, int, const uint32_t*) override { return true; }
    bool ReadPixels(int x, int y, int w, int h, uint32_t* out) override
    {
        auto* texture = dynamic_cast<DecodingTexture*>(mTexture.get());
        if (texture == nullptr || x < 0 || y < 0 || x + w > texture->mWidth || y + h > texture->mHeight)
            return false;
        for (int j = 0; j < h; ++j)
            for (int i = 0; i < w; ++i)
                out[size_t(j) * w + i] = texture->mPixels[size_t(y + j) * texture->mWidth + x + i];
        return true;
    }

    std::shared_ptr<ImageTexture> mTexture;
};

class DecodingRenderer : public NullRenderer {
public:
    std::shared_ptr<Image> CreateImage() override { return std::make_shared<DecodingImage>(); }
    std::shared_ptr<ImageTexture> CreateTexture() override { return std::make_shared<DecodingTexture>(); }
};

struct Strings {
    void AddString(const std::string& key, const std::wstring& value) { mValues[key] = value; }
    std::map<std::string, std::wstring> mValues;
};

// Mounts the two archives of bin/ as the game does, in a file layer of the test's own.
class GameDataTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        mPrevious = SetPakInterface(&mPak);
        for (const char* name : {"Game.pak", "Game_en.pak"}) {
            std::string error;
            ASSERT_TRUE(mPak.AddPakFile(std::string(QM_BIN_DIR) + "/" + name, std::string(), &error))
                << name << ": " << error;
        }
        mRm.SetAtlasTexturePath("properties/atlases/textures");
        mRm.SetAtlasFilePath("");
    }
    void TearDown() override { SetPakInterface(mPrevious); }

    // True when the name is an entry of the mounted archives (not a loose file).
    bool InArchive(const std::string& name) const { return mPak.FindRecord(name) != nullptr; }

    void LoadEverything()
    {
        for (const char* manifest : kManifests) {
            ASSERT_TRUE(InArchive(manifest)) << manifest;
            ASSERT_TRUE(mRm.LoadManifest(manifest)) << manifest << ": " << mRm.GetErrorText();
        }
        const size_t declared = mRm.GetImageMap().size();
        for (const char* atlas : kAtlasFiles) {
            ASSERT_TRUE(InArchive(atlas)) << atlas;
            ASSERT_TRUE(mRm.LoadAtlasFile(atlas)) << atlas;
        }
        // An atlas entry whose path or id matched no manifest record would have declared a new one.
        EXPECT_EQ(mRm.GetImageMap().size(), declared);
    }

    PakInterface mPak;
    PakInterface* mPrevious = nullptr;
    DecodingRenderer mRenderer;
    ScopedAppRenderer mScoped{&mRenderer};
    DSoundManager mSounds; // outlives the resource manager, which releases its sounds
    ResourceManager mRm;
};

ImageRes* FindImage(ResourceManager& rm, const std::string& id)
{
    auto found = rm.GetImageMap().find(id);
    return found == rm.GetImageMap().end() ? nullptr : static_cast<ImageRes*>(found->second.get());
}

} // namespace

TEST_F(GameDataTest, EveryManifestAndAtlasFileLoads)
{
    LoadEverything();
    for (const char* group : kGroups)
        EXPECT_FALSE(mRm.GetGroupList(group).empty()) << group;
    // Every page of every atlas file is in the archives and decodes at its stated size.
    std::map<AtlasDesc*, std::string> pages;
    for (const auto& entry : mRm.GetImageMap()) {
        auto* record = static_cast<ImageRes*>(entry.second.get());
        if (record->mAtlasInfo && record->mAtlasInfo->mDesc)
            pages[record->mAtlasInfo->mDesc.get()] = record->mAtlasInfo->mDesc->mPath;
    }
    EXPECT_GE(pages.size(), 4u);
    for (const auto& page : pages) {
        EXPECT_TRUE(InArchive(page.second + ".png")) << page.second;
        DecodingTexture texture;
        EXPECT_TRUE(texture.Load(page.second.c_str(), page.first->mWidth, page.first->mHeight)) << page.second;
    }
}

TEST_F(GameDataTest, EveryImageTheGameNamesLoadsFromTheArchives)
{
    LoadEverything();
    int fromAtlas = 0;
    int rotated = 0;
    std::vector<std::string> ids(std::begin(kImages), std::end(kImages));
    // The trophies' icons, named by the game's trophy table.
    for (const TrophyTableRow& row : GetTrophyTable())
        ids.push_back(row.mIconId);
    for (const std::string& id : ids) {
        SCOPED_TRACE(id);
        ImageRes* record = FindImage(mRm, id);
        ASSERT_NE(record, nullptr) << "not declared";
        const bool inAtlas = record->mAtlasInfo != nullptr;
        if (!inAtlas) {
            EXPECT_TRUE(InArchive(record->mPath + ".png")) << record->mPath;
        }
        fromAtlas += inAtlas;
        rotated += inAtlas && record->mAtlasInfo->mRotated;

        Image* image = mRm.GetImage(id);
        ASSERT_NE(image, nullptr);
        EXPECT_TRUE(image->IsTextureCurrent());
        EXPECT_GT(image->GetWidth(), 0.0f);
        EXPECT_GT(image->GetHeight(), 0.0f);
        EXPECT_EQ(image->mInAtlas, inAtlas);

        // Upright pixels: a turned region read the wrong way would take in mostly empty page.
        const int w = int(image->GetWidth());
        const int h = int(image->GetHeight());
        std::vector<uint32_t> pixels(size_t(w) * size_t(h));
        ASSERT_TRUE(image->GetBits(pixels.data(), int(pixels.size() * 4)));
        size_t opaque = 0;
        for (uint32_t p : pixels)
            opaque += (p >> 24) == 0xFF;
        // Frames are drawn as lines, so that what they frame shows and their sides keep off a message's text; the
        // crossing-out bar is a stroke that leaves the struck-out words readable.
        // The trophies' bar frame and the pointer's arrow carry no words, only their thin shapes.
        const bool lines = id == "IMAGE_GUI_FRAME_CORNER_UPPER_RIGHT" || id == "IMAGE_GUI_FRAME_BORDER_UPPER" ||
                           id == "IMAGE_GUI_POINTING_FRAME" || id == "IMAGE_GUI_CRUSH_LINE" ||
                           id == "IMAGE_TROP_BAR_BKG" || id == "IMAGE_ARROW";
        if (lines)
            EXPECT_GT(opaque * 50, pixels.size()) << "at least a fiftieth of the picture is its lines";
        else
            EXPECT_GT(opaque * 4, pixels.size()) << "at least a quarter of the picture is its shape";
    }
    EXPECT_GE(fromAtlas, 5);
    EXPECT_GE(rotated, 2);
}

TEST_F(GameDataTest, AtlasPicturesAreSharedAndTurnedAsDescribed)
{
    LoadEverything();
    // Each loading screen draws its bar stored turned: the title's on the title page, the later loads' on the
    // common page, which stays loaded when the title group is let go.
    ImageRes* title = FindImage(mRm, "IMAGE_TITLE_LOADING_SCREEN_LOAD_BAR");
    ImageRes* game = FindImage(mRm, "IMAGE_LOADING_SCREEN_LOAD_BAR");
    ASSERT_TRUE(title && game && title->mAtlasInfo && game->mAtlasInfo);
    EXPECT_EQ(title->mGroup, "TitleScreen");
    EXPECT_EQ(game->mGroup, "CommonGame1");
    EXPECT_TRUE(game->mAtlasInfo->mRotated);
    for (const char* id : {"IMAGE_TITLE_LOADING_SCREEN_LOAD_BAR", "IMAGE_GUI_CRUSH_LINE", "IMAGE_GUI_KESA_FULL"}) {
        ImageRes* record = FindImage(mRm, id);
        ASSERT_TRUE(record && record->mAtlasInfo) << id;
        EXPECT_TRUE(record->mAtlasInfo->mRotated) << id;
    }
    Image* bar = mRm.GetImage("IMAGE_TITLE_LOADING_SCREEN_LOAD_BAR");
    ASSERT_NE(bar, nullptr);
    EXPECT_GT(bar->GetWidth(), bar->GetHeight()) << "a bar lies flat once turned back";

    // A plain bar and frame: every pixel of the filled bar is opaque when read back upright.
    const int w = int(bar->GetWidth());
    const int h = int(bar->GetHeight());
    std::vector<uint32_t> pixels(size_t(w) * size_t(h));
    ASSERT_TRUE(bar->GetBits(pixels.data(), int(pixels.size() * 4)));
    int transparent = 0;
    for (uint32_t p : pixels)
        transparent += (p >> 24) == 0;
    EXPECT_EQ(transparent, 0);

    // Each turned picture shows its 2x2 corner mark at the top left only, once turned back.
    for (const char* id : {"IMAGE_TITLE_LOADING_SCREEN_LOAD_BAR", "IMAGE_GUI_CRUSH_LINE", "IMAGE_GUI_KESA_FULL"}) {
        SCOPED_TRACE(id);
        Image* image = mRm.GetImage(id);
        ASSERT_NE(image, nullptr);
        const int iw = int(image->GetWidth());
        const int ih = int(image->GetHeight());
        std::vector<uint32_t> bits(size_t(iw) * size_t(ih));
        ASSERT_TRUE(image->GetBits(bits.data(), int(bits.size() * 4)));
        auto at = [&](int x, int y) { return bits[size_t(y) * iw + x]; };
        EXPECT_EQ(at(0, 0), at(1, 1));
        EXPECT_NE(at(0, 0), at(iw - 1, 0));
        EXPECT_NE(at(0, 0), at(0, ih - 1));
        EXPECT_NE(at(0, 0), at(iw - 1, ih - 1));
        EXPECT_EQ(at(iw - 1, 0), at(0, ih - 1)) << "the other corners are the outline";
    }
}

TEST_F(GameDataTest, GroupsLoadWithTheirSounds)
{
    // The sounds are decoded whether or not a card plays them: the dummy device stands in for one.
    ScopedEnvironment audio;
    audio.Default("SDL_AUDIODRIVER", "dummy");
    ASSERT_TRUE(mSounds.Init());
    mRm.SetSoundManager(&mSounds);
    LoadEverything();
    for (const char* group : {"TitleScreen", "CommonGame1", "LocalizedRes", "TwoMatchingMinigame"})
        EXPECT_TRUE(mRm.LoadGroup(group)) << group << ": " << mRm.GetErrorText();

    bool sawOgg = false;
    bool sawScrambled = false;
    for (const char* id : kSounds) {
        SCOPED_TRACE(id);
        auto found = mRm.GetSoundMap().find(id);
        ASSERT_NE(found, mRm.GetSoundMap().end()) << "not declared";
        const std::string path = found->second->mPath;
        const bool ogg = InArchive(path + ".ogg");
        EXPECT_TRUE(ogg || InArchive(path + ".wav")) << path;
        sawOgg = sawOgg || ogg;
        if (!ogg) {
            PakFile* file = PakFileOpen(path + ".wav", "rb");
            ASSERT_NE(file, nullptr);
            char head[48] = {};
            PakFileRead(head, 1, sizeof head, file);
            PakFileClose(file);
            sawScrambled = sawScrambled || std::memcmp(head + 36, "xor ", 4) == 0;
        }
        const int soundId = mRm.GetSoundId(id);
        ASSERT_GE(soundId, 0);
        EXPECT_GT(mSounds.GetSoundSize(unsigned(soundId)), 1000u);
    }
    EXPECT_TRUE(sawOgg);
    EXPECT_TRUE(sawScrambled);
}

TEST_F(GameDataTest, FontsAreDeclaredInTheirGroup)
{
    LoadEverything();
    for (const char* id : kFonts) {
        SCOPED_TRACE(id);
        auto found = mRm.GetFontMap().find(id);
        ASSERT_NE(found, mRm.GetFontMap().end()) << "not declared";
        EXPECT_EQ(found->second->mGroup, "FontsRes");
        const std::string path = found->second->mPath;
        // Once the font writer makes the descriptor, its image sits beside it as "_<name>".
        if (InArchive(path)) {
            const std::string folder = path.substr(0, path.find_last_of('/') + 1);
            std::string name = path.substr(folder.size());
            name.erase(name.rfind('.'));
            EXPECT_TRUE(InArchive(folder + "_" + name + ".png")) << path;
        }
    }
}

TEST_F(GameDataTest, LocalizedPropertiesHoldTheTitle)
{
    for (const char* name : {"properties/localized/TeamNames.xml", "properties/localized/Common.xml"}) {
        SCOPED_TRACE(name);
        // Localized files come from the language archive only.
        ASSERT_TRUE(InArchive(name));
        const PakRecord* record = mPak.FindRecord(name);
        ASSERT_NE(record, nullptr);
        Strings strings;
        PropertiesParser parser(&strings);
        EXPECT_TRUE(parser.LoadFile(name)) << parser.GetErrorText();
        EXPECT_FALSE(strings.mValues.empty());
        if (std::string(name).find("Common") != std::string::npos) {
            EXPECT_EQ(strings.mValues["TITLE_OF_THE_GAME"], L"Quillmere");
            EXPECT_FALSE(strings.mValues["COMMON_MINIGAME_POINTER_CONTEXT"].empty());
        }
    }
    PakInterface mainOnly;
    ASSERT_TRUE(mainOnly.AddPakFile(std::string(QM_BIN_DIR) + "/Game.pak"));
    EXPECT_EQ(mainOnly.FindRecord("properties/localized/Common.xml"), nullptr);
}

TEST_F(GameDataTest, NotebookTextsCoverEveryChapterAndLessonStep)
{
    const char* const name = "properties/localized/Notebook.xml";
    ASSERT_TRUE(InArchive(name));
    Strings strings;
    PropertiesParser parser(&strings);
    ASSERT_TRUE(parser.LoadFile(name)) << parser.GetErrorText();
    std::vector<std::string> ids = {"NOTE_LETTERS", "NOTE_NOTES", "NOTE_MAP_CONTEXT", "NOTE_EMPTY_PAGE"};
    for (int i = 1; i <= 8; ++i)
        ids.push_back("NOTE_CHAPTER_NAME_" + std::to_string(i));
    for (int i = 1; i <= 4; ++i)
        ids.push_back("TUT_HINT_" + std::to_string(i));
    for (const std::string& id : ids)
        EXPECT_FALSE(strings.mValues[id].empty()) << id;
}

// The notebook shows the notes of every location played before; a game continued in a later location has not
// loaded the earlier locations' files, so each note's text comes with the notebook's own.
TEST_F(GameDataTest, NotebookTextsHoldTheTextOfEveryNote)
{
    Strings strings;
    PropertiesParser parser(&strings);
    ASSERT_TRUE(parser.LoadFile("properties/localized/Notebook.xml")) << parser.GetErrorText();
    for (const char* id : {"A_NOTE_TRACE_1", "A_NOTE_TRACE_2", "A_NOTE_OBS_3", "B_S_CHILDREN_TRACE_NOTE", "D1_TRACE1",
                           "D2_OBSERVATION2", "CUTSCENE3_TEXT1", "E1_S_NOTE_TRACE", "E3_S_NOTE_OBS_1", "CUTSCENE4_TEXT1",
                           "F1_NOTE_OBS", "G2_CHILDREN_TRACE_NOTE1", "H_NOTE_TRACE_1", "I3_NOTE_OBS_1",
                           "J1_OBS_NOTE_RELIEFS", "J_NOTE_TRACE_1", "K1_NOTE_TRACE", "K2_NOTE_TRACE"})
        EXPECT_FALSE(strings.mValues[id].empty()) << id;
}

TEST_F(GameDataTest, HiddenObjectTutorialTextsAreInTheLanguagePack)
{
    const char* const name = "properties/localized/Tutorial.xml";
    ASSERT_TRUE(InArchive(name));
    Strings strings;
    PropertiesParser parser(&strings);
    ASSERT_TRUE(parser.LoadFile(name)) << parser.GetErrorText();
    for (const char* id : {"HO_TUT_LAUNCH", "HO_TUT_LIST", "HO_TUT_FIND", "HO_TUT_FOUND"})
        EXPECT_FALSE(strings.mValues[id].empty()) << id;
}

TEST_F(GameDataTest, CursorImagesCarryTheirHotSpotsAndCells)
{
    LoadEverything();
    // The cursor manager takes images up to 32 x 32 as hardware cursors and draws the rest itself.
    struct Cursor {
        const char* mId;
        int mWidth, mHeight, mHotSpotX, mHotSpotY, mCols;
    };
    const Cursor cursors[] = {
        {"IMAGE_GAME_CURSOR", 32, 32, 2, 2, 1},
        {"IMAGE_HAND_CURSOR", 32, 32, 11, 4, 1},
        {"IMAGE_DRAGGING_CURSOR", 32, 32, 15, 10, 1},
        {"IMAGE_GAME_MAGNIFY_CURSOR", 48, 48, 18, 18, 1},
        {"IMAGE_GAME_LEGS_CURSOR", 160, 40, 20, 36, 4},
    };
    for (const Cursor& c : cursors) {
        SCOPED_TRACE(c.mId);
        ImageRes* record = FindImage(mRm, c.mId);
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->mHotSpotX, c.mHotSpotX);
        EXPECT_EQ(record->mHotSpotY, c.mHotSpotY);
        EXPECT_EQ(record->mCols, c.mCols);
        EXPECT_EQ(record->mAnimation.mType, c.mCols > 1 ? ImageAnimation::kLoop : ImageAnimation::kNone);
        Image* image = mRm.GetImage(c.mId);
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->GetPixelWidth(), c.mWidth);
        EXPECT_EQ(image->GetPixelHeight(), c.mHeight);
    }
}

namespace {

// Words of the data's own names a text never shows: the scene files' misspelt object names.
const char* const kInternalWords[] = {"Statute", "Postument", "Cuby", "Spadle", "Enterance", "Baloon", "Trigg",
                                      "Def"};

// The words of a text that a player would read as an id or an internal name: one with an underscore, a capital
// inside it ("ScaleOkHint1", "PlankTrigg"), letters and digits run together ("E1Stones", "E2:"), or a name above.
std::vector<std::string> IdLikeWords(const std::wstring& text)
{
    std::vector<std::string> words;
    std::string word;
    const auto flush = [&] {
        if (word.empty())
            return;
        bool idLike = word.find('_') != std::string::npos;
        for (size_t i = 1; i < word.size() && !idLike; ++i) {
            const char a = word[i - 1];
            const char b = word[i];
            if (std::islower(static_cast<unsigned char>(a)) && std::isupper(static_cast<unsigned char>(b)))
                idLike = true;
            if ((std::isdigit(static_cast<unsigned char>(a)) && std::isalpha(static_cast<unsigned char>(b))) ||
                (std::isalpha(static_cast<unsigned char>(a)) && std::isdigit(static_cast<unsigned char>(b))))
                idLike = true;
        }
        // "1st", "2nd", "3rd", "4th" are words.
        for (const char* ordinal : {"st", "nd", "rd", "th"})
            if (word.size() >= 3 && std::isdigit(static_cast<unsigned char>(word[0])) &&
                word.compare(word.size() - 2, 2, ordinal) == 0 &&
                word.find_first_not_of("0123456789") == word.size() - 2)
                idLike = false;
        for (const char* internal : kInternalWords)
            if (word.find(internal) != std::string::npos)
                idLike = true;
        if (idLike)
            words.push_back(word);
        word.clear();
    };
    for (size_t i = 0; i < text.size(); ++i) {
        const wchar_t c = text[i];
        // "\n" in a text is its line break.
        if (c == L'\\' && i + 1 < text.size() && text[i + 1] == L'n') {
            flush();
            ++i;
        } else if (c < 128 && (std::isalnum(static_cast<int>(c)) || c == '_')) {
            word += static_cast<char>(c);
        } else {
            flush();
        }
    }
    flush();
    return words;
}

TEST(ShownTextWordsTest, IdsAndInternalNamesAreToldFromWords)
{
    const struct {
        const wchar_t* mText;
        std::vector<std::string> mFlagged;
    } cases[] = {
        {L"E1Stones of E1", {"E1Stones", "E1"}},
        {L"ScaleOkHint1", {"ScaleOkHint1"}},
        {L"The PlankTrigg of the cave.", {"PlankTrigg"}},
        {L"E2: TooHeavyHint", {"E2", "TooHeavyHint"}},
        {L"TROP_CVBUTT", {"TROP_CVBUTT"}},
        {L"The Statute of E3", {"Statute", "E3"}},
        {L"The 2nd door opens. Button 3 glows; 10 stones.", {}},
        {L"Quillmere: the bridge holds again.", {}},
        {L"First line\\nSecond line", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IdLikeWords(c.mText), c.mFlagged);
}

} // namespace

// Every text a location, minigame or screen can show (each use warning, each object's description, each hint, each
// caption) reads as words: no id and no internal object name in the shown string.
TEST_F(GameDataTest, NoShownTextHoldsAnIdOrAnInternalName)
{
    const std::string folder = "properties/localized/";
    int files = 0;
    size_t texts = 0;
    std::ostringstream faults;
    int faultCount = 0;
    for (const auto& collection : mPak.GetCollections())
        for (const PakRecord& record : collection.mEntries) {
            std::string name = record.mName;
            for (char& c : name)
                c = c == '\\' ? '/' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            if (name.compare(0, folder.size(), folder) != 0)
                continue;
            Strings strings;
            PropertiesParser parser(&strings);
            if (!parser.LoadFile(record.mName))
                continue;
            ++files;
            texts += strings.mValues.size();
            for (const auto& [id, text] : strings.mValues) {
                const std::vector<std::string> words = IdLikeWords(text);
                if (words.empty())
                    continue;
                ++faultCount;
                faults << "\n  " << record.mName << " " << id << ": \"" << std::string(text.begin(), text.end())
                       << "\" (";
                for (size_t i = 0; i < words.size(); ++i)
                    faults << (i > 0 ? ", " : "") << words[i];
                faults << ")";
            }
        }
    EXPECT_GT(files, 20);
    EXPECT_GT(texts, 500u);
    EXPECT_EQ(faultCount, 0) << faultCount << " texts show ids or internal names:" << faults.str();
}

// The lessons name each reset button by the word its picture shows, and send the player to nothing the board does
// not draw where they say.
TEST_F(GameDataTest, LessonsNameTheResetButtonsByTheWordOnThem)
{
    const struct {
        const char* mFile;
        const char* mId;
    } resets[] = {{"properties/localized/Wheels2D.xml", "WHEELS2D_TUT_RESET"},
                  {"properties/localized/Sliders.xml", "SLIDERS_TUT_RESET"},
                  {"properties/localized/C.xml", "MEMO_TUT_RESET"}};
    for (const auto& reset : resets) {
        Strings strings;
        PropertiesParser parser(&strings);
        ASSERT_TRUE(parser.LoadFile(reset.mFile)) << parser.GetErrorText();
        const std::wstring text = strings.mValues[reset.mId];
        EXPECT_NE(text.find(L"RESET"), std::wstring::npos) << reset.mId;
        for (const wchar_t* other : {L"knocker", L"wheel again", L"The stone"})
            EXPECT_EQ(text.find(other), std::wstring::npos) << reset.mId << " calls it " << std::string(other, other + std::wcslen(other));
    }
    // The goal's sign glows above the table's middle, where the RESET stone lies.
    Strings wheels;
    PropertiesParser parser(&wheels);
    ASSERT_TRUE(parser.LoadFile("properties/localized/Wheels2D.xml")) << parser.GetErrorText();
    EXPECT_EQ(wheels.mValues["WHEELS2D_TUT_LAUNCH"].find(L"glowing in the middle"), std::wstring::npos);
}

// A use that no object answers says so in every place of every location: once B, D, E, G, H and K said nothing,
// and a player could not tell a refused use from a lost click.
TEST_F(GameDataTest, EveryLocationSaysWhenAUseIsRefused)
{
    std::map<std::string, std::wstring> texts;
    for (const auto& collection : mPak.GetCollections())
        for (const PakRecord& record : collection.mEntries) {
            std::string name = record.mName;
            for (char& c : name)
                c = c == '\\' ? '/' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            if (name.compare(0, 21, "properties/localized/") != 0)
                continue;
            Strings strings;
            PropertiesParser parser(&strings);
            if (parser.LoadFile(record.mName))
                texts.insert(strings.mValues.begin(), strings.mValues.end());
        }
    for (const char* place : {"A", "B", "D1", "D2", "D3", "E1", "E2", "E3", "E4", "E5", "F1", "G1", "G2", "H1", "H2",
                              "H3", "I1", "I2", "I3", "J1", "K1", "K2", "K3", "L1"}) {
        SCOPED_TRACE(place);
        const std::shared_ptr<Scene> scene = Scene::Create();
        ASSERT_TRUE(scene->Load(std::string("properties/Scene") + place + ".xml")) << scene->GetErrorText();
        std::string id;
        ASSERT_TRUE(scene->GetStringVar("DefaultCantUse", id, std::string()));
        if (id.compare(0, 2, "L#") == 0)
            id.erase(0, 2);
        const auto text = texts.find(id);
        ASSERT_NE(text, texts.end()) << id;
        EXPECT_FALSE(text->second.empty()) << id;
    }
}
