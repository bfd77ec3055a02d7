// The two-matching minigame's data. Each level has three to five stages of six elements with exactly one
// pair; across the levels there are elements turned by more and less than 20 degrees, a mirrored one, and a
// stage with a text among its pictures.
#include "tools/qm-data/TwoMatching.h"

#include "tools/qm-data/Atlases.h"
#include "tools/qm-data/Images.h"
#include "tools/qm-data/LocationPictures.h"
#include "tools/qm-data/PixelBuffer.h"
#include "tools/qm-data/Properties.h"
#include "tools/qm-data/Scenes.h"
#include "tools/qm-data/Sounds.h"
#include "game/core/SoundIds.h"
#include "game/minigames/TwoMatchingTexts.h"

#include <cstdio>
#include <vector>

namespace Mivo {
namespace DataGen {

namespace TwoMatchingData {

std::string PictureId(int number)
{
    char id[64];
    std::snprintf(id, sizeof(id), "IMAGE_MINIGAME_TWOMATCHING_ELEM_%02d", number);
    return id;
}

} // namespace TwoMatchingData

namespace {

using namespace TwoMatchingData;

const char* const kGroup = "TwoMatchingMinigame";
const char* const kAtlas = "properties/atlases/Minigame_TwoMatching_atlas.xml";
const char* const kTextureFolder = "properties/atlases/textures";
const char* const kImageFolder = "images/minigames/twomatching";
const char* const kSoundFolder = "sounds/minigames/twomatching";
const char* const kScene = "properties/SceneTwoMatchingMinigame.xml";
const char* const kLevelFolder = "properties/MinigameInstances/TwoMatchingLevels/";
const char* const kProperties = "properties/localized/TwoMatching.xml";

const char* const kSheet = "TwoMatching";

// A flat picture whose words run along a band at its top, so the middle keeps the colour; none, a plain flat.
PixelBuffer LabelledFlat(int width, int height, uint32_t colour, const std::string& id, const std::string& words)
{
    if (NoteBoardWords({kSheet}, id, words).empty())
        return PixelBuffer(width, height, colour);
    return PaintBanded(width, height, colour, id, words);
}

struct sElement {
    int mPicture;
    float mRotate = 0.0f;
    bool mMirrored = false;
};

struct sStage {
    std::vector<sElement> mElements;
    bool mWithText = false;
};

// Six places per stage, around the board's centre.
const float kPlaceX[6] = {-260.0f, 0.0f, 260.0f, -260.0f, 0.0f, 260.0f};
const float kPlaceY[6] = {-120.0f, -120.0f, -120.0f, 120.0f, 120.0f, 120.0f};

std::vector<std::vector<sStage>> Levels()
{
    // Picture numbers; each stage repeats exactly one.
    return {
        // "First": three stages; the second has a text among its pictures.
        {{{{1}, {2}, {3}, {4}, {2}, {5}}},
         {{{6}, {7}, {8}, {6}, {9}, {10}}, true},
         {{{11}, {12}, {1}, {3}, {4}, {12}}}},
        // "Second": four stages; elements turned by 25 and 20 degrees, and a mirrored one.
        {{{{3, 25.0f}, {5, 20.0f}, {7}, {9, 0.0f, true}, {11}, {5}}},
         {{{2}, {4}, {6}, {8}, {10}, {2}}},
         {{{1}, {12}, {11}, {1}, {7}, {3}}},
         {{{9}, {8}, {4}, {6}, {8}, {2}}}},
        // "Third": five stages.
        {{{{4}, {10}, {4}, {12}, {2}, {6}}},
         {{{5, 30.0f}, {1}, {3}, {7}, {9}, {1}}},
         {{{8}, {11}, {2}, {6}, {12}, {11}}},
         {{{10}, {3}, {5, 0.0f, true}, {10}, {7}, {1}}},
         {{{9}, {6}, {4}, {2}, {12}, {9}}}},
        // "Fourth": three stages.
        {{{{7}, {1}, {5}, {3}, {1}, {11}}},
         {{{2, 10.0f}, {12}, {8}, {10}, {4}, {8}}},
         {{{6}, {9}, {11}, {3}, {6}, {5}}}},
    };
}

const char* const kInstances[] = {"First", "Second", "Third", "Fourth"};

SceneWriter LevelScene(const std::vector<sStage>& stages)
{
    SceneWriter scene;
    scene.Open("scene").Empty("variables").Open("root").Open("clip", {{"name", "Board"}});
    int number = 1;
    for (const sStage& stage : stages) {
        scene.Open("clip", {{"name", "Stage" + std::to_string(number++)}, {"transx", "512"}, {"transy", "330"}});
        for (size_t i = 0; i < stage.mElements.size() && i < 6; ++i) {
            const sElement& e = stage.mElements[i];
            SceneWriter::Attributes a = {{"name", "E" + std::to_string(i + 1)},
                                         {"Path", PictureId(e.mPicture)},
                                         {"transx", std::to_string(static_cast<int>(kPlaceX[i]))},
                                         {"transy", std::to_string(static_cast<int>(kPlaceY[i]))}};
            if (e.mRotate != 0.0f)
                a.push_back({"rotate", std::to_string(static_cast<int>(e.mRotate))});
            if (e.mMirrored)
                a.push_back({"scaleX", "-1"});
            scene.Empty("Image", a);
            // A text between the pictures takes no element place.
            if (stage.mWithText && i == 2)
                scene.Empty("text", {{"name", "Note"},
                                     {"sText", TwoMatchingTexts::kTwomatchingNote.mId},
                                     {"transx", "0"},
                                     {"transy", "0"}});
        }
        scene.Close();
    }
    scene.Close().Close().Close();
    return scene;
}

SceneWriter MinigameScene()
{
    SceneWriter scene;
    scene.Open("scene").Empty("variables").Open("root");
    scene.Empty("Image", {{"name", "Background"},
                          {"Path", "IMAGE_MINIGAME_TWOMATCHING_BACKGROUND"},
                          {"align", "left"},
                          {"valign", "top"}});
    scene.Empty("clip", {{"name", "Board"}});
    for (int i = 0; i < kSlotCount; ++i)
        scene.Empty("clip", {{"name", "Slot" + std::to_string(i + 1)},
                             {"transx", std::to_string(static_cast<int>(kSlotX + kSlotStep * i))},
                             {"transy", std::to_string(static_cast<int>(kSlotY))}});
    scene.Empty("clip", {{"name", "Picked"}});
    scene.Empty("clip", {{"name", "Menu"}});
    scene.Close().Close();
    return scene;
}


struct sPictureSpec {
    std::string mId;
    std::string mFile;
    int mWidth;
    int mHeight;
    uint32_t mColour;
    // As the lessons call it: a picture of a pair. The support, glow and counter are scenery no click uses.
    std::string mWords{};
};

std::vector<sPictureSpec> Pictures()
{
    std::vector<sPictureSpec> pictures = {
        {"IMAGE_MINIGAME_TWOMATCHING_SUPPORT", "Support", kSupportSize, kSupportSize, kSupport},
        {"IMAGE_MINIGAME_TWOMATCHING_GLOW1", "Glow1", kGlowSize, kGlowSize, kGlow},
        {"IMAGE_MINIGAME_TWOMATCHING_STAGE_COUNTER_SUPPORT", "StageCounterSupport", kCounterSize, kCounterSize,
         kCounterSupport},
    };
    for (int n = 1; n <= kPictureCount; ++n)
        pictures.push_back({PictureId(n), "Elem" + std::to_string(n), kPictureSize, kPictureSize, PictureColour(n),
                            "Picture " + std::to_string(n)});
    return pictures;
}

const char* const kSounds[] = {
    Snd::SOUND_MINIGAME_TWOMATCHING_GOOD_MATCH,
    Snd::SOUND_MINIGAME_TWOMATCHING_BAD_MATCH,
    Snd::SOUND_MINIGAME_TWOMATCHING_END_LEVEL,
    Snd::SOUND_MINIGAME_TWOMATCHING_DUST,
};

} // namespace

bool AddTwoMatching(ManifestWriter& manifest, DataFolder& out, std::string* error)
{
    manifest.BeginSection(kGroup, kImageFolder);
    // The background has a file of its own; the small pictures share the atlas.
    const std::string background = std::string(kImageFolder) + "/Background";
    manifest.Add("Image", "IMAGE_MINIGAME_TWOMATCHING_BACKGROUND", background);
    if (!out.Add(Archive::Main, background + ".png",
                 EncodePng(LabelledFlat(1024, 768, kBackground, "IMAGE_MINIGAME_TWOMATCHING_BACKGROUND", ""))))
        return Fail(error, out.GetError());
    AtlasBuilder atlas(kAtlas, kTextureFolder, 512, 512);
    for (const sPictureSpec& picture : Pictures()) {
        const std::string path = std::string(kImageFolder) + "/" + picture.mFile;
        manifest.Add("Image", picture.mId, path);
        atlas.Add(picture.mId, path, LabelledFlat(picture.mWidth, picture.mHeight, picture.mColour, picture.mId, picture.mWords));
    }
    if (!atlas.Write(out, Archive::Main, error))
        return false;

    manifest.BeginSection(kGroup, kSoundFolder);
    for (const char* sound : kSounds)
        if (!AddToneSound(out, manifest, Archive::Main, kSoundFolder, sound, 0.25, error))
            return false;
    if (!manifest.GetError().empty())
        return Fail(error, manifest.GetError());

    const PropertyRows texts = TextRows(TwoMatchingTexts::kTexts);
    if (!out.AddText(Archive::Localized, kProperties, WorkbookXml(kSheet, texts)))
        return Fail(error, out.GetError());

    const std::vector<std::vector<sStage>> levels = Levels();
    for (size_t i = 0; i < levels.size(); ++i) {
        if (!AddScene(out, Archive::Main, std::string(kLevelFolder) + kInstances[i] + ".xml", LevelScene(levels[i]),
                      error))
            return false;
    }
    return AddScene(out, Archive::Main, kScene, MinigameScene(), error);
}

} // namespace DataGen
} // namespace Mivo
