// The riddle minigame's data. The three chests share one layout: the question at the top, four signs below it,
// the lock's eight teeth with the letter row across them, and the chest's content behind the teeth. The twelve
// answers run from two to eight letters; some repeat a letter and one is written in Greek capitals, which the
// riddle fonts draw as their Latin look-alikes.
#include "tools/qm-data/Riddle.h"

#include "tools/qm-data/Atlases.h"
#include "tools/qm-data/Images.h"
#include "tools/qm-data/LocationPictures.h"
#include "tools/qm-data/PixelBuffer.h"
#include "tools/qm-data/Properties.h"
#include "tools/qm-data/Scenes.h"
#include "tools/qm-data/Sounds.h"
#include "game/core/SoundIds.h"
#include "game/minigames/RiddleGameTexts.h"

namespace Mivo {
namespace DataGen {

namespace {

using L = RiddleLayout;

const char* const kGroup = "RiddleMinigame";
const char* const kAtlas = "properties/atlases/Minigame_Riddle_atlas.xml";
const char* const kTextureFolder = "properties/atlases/textures";
const char* const kImageFolder = "images/minigames/riddle";
const char* const kSoundFolder = "sounds/minigames/riddle";

const char* const kSounds[] = {Snd::SOUND_ANCIENT_CHEST_SWITCH_LETTER, Snd::SOUND_ANCIENT_CHEST_LEVEL_FINISHED,
                               Snd::SOUND_ANCIENT_CHEST_NEW_RIDDLE, Snd::SOUND_ANCIENT_CHEST_TEETH_MOVE};

std::string Num(int value)
{
    return std::to_string(value);
}

// What lies in each chest: its picture's id, and the group and atlas it belongs to.
struct sChest {
    // Selects the riddles and goes into file names and text keys: "D" leads to Riddle_D.xml,
    // SceneRiddle_D.xml and QUEST_D_1.
    const char* mLetter;
    const char* mItemImage;
    // The manifest section and the atlas have to be given together, because AddPictures files a
    // picture only where both match.
    const char* mGroup;
    const char* mAtlas;
};

// The order matters: AddPictures takes F's group and atlas from index 1, so a chest inserted
// before F would leave F's picture out of its atlas.
const sChest kChests[] = {
    {"D", "IMAGE_DUNGEON_RIDDLE_ITEM_D", kGroup, kAtlas},
    {"F", "IMAGE_F_RIDDLE_OIL", "MacroFGame", "properties/atlases/Location_F_atlas.xml"},
    {"G", "IMAGE_G_RIDDLE_CRANK", "MacroG1", "properties/atlases/Location_G_atlas.xml"},
};

// Builds the same scene for each chest; only the picture at "ItemClip" differs. The answer,
// question and letter clips are written without content.
SceneWriter RiddleScene(const sChest& chest)
{
    SceneWriter scene;
    // These two elements stay open for the whole function and are closed by the paired Close calls
    // at the end.
    scene.Open("scene").Open("root");
    scene.Empty("Image", {{"name", "Background"}, {"Path", "IMAGE_DUNGEON_RIDDLE_BACKGROUND"}, {"align", "left"},
                          {"valign", "top"}});
    scene.Empty("Image", At("ItemClip", 512, L::kTeethY, {{"Path", chest.mItemImage}}));
    scene.Open("clip", At("Teeth", 0, 0));
    // Each x is the middle of a tooth's slot: t1 lies half a tooth width right of kAnswerX, and
    // every further tooth one full width on. The names count from 1 while i counts from 0.
    for (int i = 0; i < 8; ++i)
        scene.Empty("Image", At("t" + Num(i + 1), L::kAnswerX + L::kToothWidth * i + L::kToothWidth / 2, L::kTeethY,
                                {{"Path", "IMAGE_DUNGEON_RIDDLE_TOOTH_01"}}));
    scene.Close();
    // The shadow has the answer's position moved by 2 both ways, as the question's shadow below
    // has, so moving one clip means moving its partner too.
    scene.Empty("clip", At("AnswerShadow", L::kAnswerX + 2, L::kAnswerY + 2));
    scene.Empty("clip", At("Answer", L::kAnswerX, L::kAnswerY));
    // The question is centred on its clip and wraps at 510: over the board's middle.
    scene.Empty("clip", At("QuestionShadow", 514, 92));
    scene.Empty("clip", At("Question", 512, 90));
    for (int n = 1; n <= 4; ++n) {
        // Gives 362, 462, 562 and 662, a row whose middle is 512, the same x as the question. The
        // sign and its particle clip share the position.
        const int x = 362 + 100 * (n - 1);
        scene.Empty("InfFader", At("Sign" + Num(n), x, 260,
                                   {{"Path", "IMAGE_DUNGEON_RIDDLE_SIGN"},
                                    {"fFadeInTime", "0.5"},
                                    {"fFadeOutTime", "0.5"},
                                    // A solved riddle's sign fades in once and stays lit.
                                    {"bFadeInFirst", "true"},
                                    {"Looping", "false"},
                                    {"visible", "false"}}));
        scene.Empty("clip", At("SignParticle" + Num(n), x, 260));
    }
    scene.Empty("clip", At("ParticleLetters", 512, L::kAnswerY));
    scene.Empty("clip", At("Menu", 0, 0));
    scene.Close().Close();
    return scene;
}

// A tooth of the lock: a dark plate, labelled at its foot, away from the letter drawn across its top.
PixelBuffer PaintTooth()
{
    PixelBuffer picture(L::kToothWidth, L::kToothHeight, L::kToothColour);
    // Darkens the first and last pixel columns, so that neighbouring teeth stay distinguishable
    // when they stand side by side.
    for (int i = 0; i < L::kToothHeight; ++i) {
        picture.Set(0, i, 0xFF1A140Eu);
        picture.Set(L::kToothWidth - 1, i, 0xFF1A140Eu);
    }
    const PixelBuffer tag = PaintBoardPicture({"Riddle_Common"}, "IMAGE_DUNGEON_RIDDLE_TOOTH_01", 56, 14,
                                              Shape::Rectangle, "Tooth");
    // The tag is 14 rows high and starts 16 above the foot, which leaves two rows of plate below
    // it.
    picture.Blit(tag, 4, L::kToothHeight - 16, false);
    return picture;
}

// One painted picture with its manifest section, atlas and id. The pixels are held by value until
// AddPictures moves them out.
struct sPicture {
    const char* mGroup;
    const char* mAtlas;
    const char* mId;
    PixelBuffer mPicture;
};

// Yields four entries: the tooth, the sign, D's prize and F's oil. The first three share the
// riddle's own group and atlas, while the oil carries F's.
std::vector<sPicture> Pictures()
{
    std::vector<sPicture> pictures = {
        {kGroup, kAtlas, "IMAGE_DUNGEON_RIDDLE_TOOTH_01", PaintTooth()},
        // A solved riddle's sign lights up: no click uses it, and it says what it shows.
        {kGroup, kAtlas, "IMAGE_DUNGEON_RIDDLE_SIGN",
         PaintBoardPicture({"Riddle_Common"}, "IMAGE_DUNGEON_RIDDLE_SIGN", 70, 70, Shape::Diamond, "Solved")},
    };
    // What the open chest shows: F's oil in F's words, D's prize a picture only.
    for (const sChest& chest : kChests)
        if (std::string(chest.mLetter) != "G")
            pictures.push_back({chest.mGroup, chest.mAtlas, chest.mItemImage,
                                PaintBoardPicture({std::string(chest.mLetter) + "1"}, chest.mItemImage, 120, 90,
                                                  Shape::Ellipse, std::string(chest.mLetter) == "F" ? "Oil" : "")});
    return pictures;
}

// Packs the small pictures into two atlases, then adds the background as a PNG of its own and the
// sounds, each under its manifest section. Stops at the first failure.
bool AddPictures(ManifestWriter& manifest, DataFolder& out, std::string* error)
{
    // Not const, because the pixels are moved out below. Each entry matches exactly one pair of
    // atlas and group, so none is moved twice.
    std::vector<sPicture> pictures = Pictures();
    // G's chest picture lies in G's atlas, which location G's writer makes.
    for (const char* atlasFile : {kAtlas, kChests[1].mAtlas}) {
        AtlasBuilder atlas(atlasFile, kTextureFolder, 512, 512);
        for (const char* group : {kGroup, kChests[1].mGroup}) {
            // The section is opened only once a picture matches. Of the four pairs of atlas and
            // group two match nothing, for example the riddle's atlas with F's group, and these
            // open no section.
            bool opened = false;
            for (sPicture& picture : pictures) {
                // Converted to std::string so that the characters are compared and not the
                // pointers.
                if (std::string(picture.mAtlas) != atlasFile || std::string(picture.mGroup) != group)
                    continue;
                if (!opened)
                    manifest.BeginSection(group, kImageFolder);
                opened = true;
                const std::string path = std::string(kImageFolder) + "/" + picture.mId;
                manifest.Add("Image", picture.mId, path);
                // After this the entry's pixels must not be read again.
                atlas.Add(picture.mId, path, std::move(picture.mPicture));
            }
        }
        if (!atlas.Write(out, Archive::Main, error))
            return false;
    }
    // The loop above ends in F's section, so the riddle's group has to be opened again or the
    // background would be declared under F's. At 1024 by 768 the background exceeds the 512 by 512
    // given to the atlases.
    manifest.BeginSection(kGroup, kImageFolder);
    const std::string background = std::string(kImageFolder) + "/Background";
    manifest.Add("Image", "IMAGE_DUNGEON_RIDDLE_BACKGROUND", background);
    if (!out.Add(Archive::Main, background + ".png",
                 EncodePng(PaintBoardPicture({"Riddle_Common"}, "IMAGE_DUNGEON_RIDDLE_BACKGROUND", 1024, 768,
                                             Shape::Rectangle, ""))))
        return Fail(error, out.GetError());
    manifest.BeginSection(kGroup, kSoundFolder);
    for (const char* sound : kSounds)
        if (!AddToneSound(out, manifest, Archive::Main, kSoundFolder, sound, 0.25, error))
            return false;
    // The results of the manifest calls are not looked at one by one; an error the manifest has
    // kept is picked up here.
    if (!manifest.GetError().empty())
        return Fail(error, manifest.GetError());
    return true;
}

} // namespace

// Each pair is the answer first, then the question. The position in the list becomes the riddle's
// number in the text keys, so reordering renumbers them. An unknown letter gives an empty list.
std::vector<std::pair<std::string, std::string>> RiddleTexts(const std::string& letter)
{
    if (letter == "D")
        return {{"FIRE", "I eat and grow, but drink and I die. What am I?"},
                {"PIANO", "I have keys but open no lock. What am I?"},
                {"STEPS", "The more of them you take, the more you leave behind. What are they?"},
                {"BOTTLE", "I have a neck but no head, and I wear a cap. What am I?"}};
    // The last answer is spelled as UTF-8 bytes, two for each Greek letter, so its size in bytes
    // is twice its count of letters.
    if (letter == "F")
        return {{"SILENCE", "Speak my name and I am gone. What am I?"},
                {"AGE", "What goes up and never comes down?"},
                {"CHARCOAL", "Black when you buy me, red when you use me, grey when you throw me away."},
                {"\xCE\x9D\xCE\x99\xCE\x9A\xCE\x97", "The winged goddess of triumph: write her name in her own letters."}};
    if (letter == "G")
        return {{"FUTURE", "What is always in front of you but can never be seen?"},
                {"ON", "The opposite of off."},
                {"ECHO", "I answer every call but never speak first. What am I?"},
                {"COMB", "I have many teeth but cannot bite. What am I?"}};
    return {};
}

// Pairs a Greek capital's code point with the Latin letter of the same shape, not the same sound:
// 0x397, eta, maps to 'H' and 0x3A1, rho, to 'P'. Capitals without a Latin twin, such as gamma,
// have no entry.
std::vector<std::pair<uint32_t, char>> RiddleFontLookAlikes()
{
    return {{0x391, 'A'}, {0x392, 'B'}, {0x395, 'E'}, {0x396, 'Z'}, {0x397, 'H'}, {0x399, 'I'}, {0x39A, 'K'},
            {0x39C, 'M'}, {0x39D, 'N'}, {0x39F, 'O'}, {0x3A1, 'P'}, {0x3A4, 'T'}, {0x3A5, 'Y'}, {0x3A7, 'X'}};
}

// Writes pictures and sounds first, then the common texts, then a workbook and a scene for each
// chest. A failure returns at once, and what was already added to the folder is not taken back
// here.
bool AddRiddleData(ManifestWriter& manifest, DataFolder& out, std::string* error)
{
    if (!AddPictures(manifest, out, error))
        return false;
    const PropertyRows common = TextRows(RiddleGameTexts::kCommon);
    if (!out.AddText(Archive::Localized, "properties/localized/Riddle_Common.xml",
                     WorkbookXml("Riddle_Common", common)))
        return Fail(error, out.GetError());
    for (const sChest& chest : kChests) {
        const std::string letter = chest.mLetter;
        PropertyRows rows;
        // Numbers start at 1 for each chest: F's second riddle becomes QUEST_F_2 with its question
        // and ANSWER_F_2 with "AGE".
        int n = 1;
        for (const auto& riddle : RiddleTexts(letter)) {
            rows.emplace_back("QUEST_" + letter + "_" + Num(n), riddle.second);
            rows.emplace_back("ANSWER_" + letter + "_" + Num(n), riddle.first);
            ++n;
        }
        if (!out.AddText(Archive::Localized, "properties/localized/Riddle_" + letter + ".xml",
                         WorkbookXml("Riddle_" + letter, rows)))
            return Fail(error, out.GetError());
        // The texts go to the localized archive, but the scene holds none of them and goes to the
        // main one.
        if (!AddScene(out, Archive::Main, "properties/SceneRiddle_" + letter + ".xml", RiddleScene(chest), error))
            return false;
    }
    return true;
}

} // namespace DataGen
} // namespace Mivo
