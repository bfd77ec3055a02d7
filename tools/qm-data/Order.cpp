// The order minigame's data: eight icicles in a row over the water, a background per melody above the water
// line, and the three melodies, each a little longer than the last.
#include "tools/qm-data/Order.h"

#include "tools/qm-data/Atlases.h"
#include "tools/qm-data/Images.h"
#include "tools/qm-data/LocationPictures.h"
#include "tools/qm-data/PixelBuffer.h"
#include "tools/qm-data/Properties.h"
#include "tools/qm-data/Scenes.h"
#include "tools/qm-data/Sounds.h"
#include "game/core/SoundIds.h"
#include "game/minigames/OrderTexts.h"

#include <cstdio>
#include <string>
#include <vector>

namespace Mivo {
namespace DataGen {

namespace OrderData {

// Each string goes unchanged into the scene as "Sequence1" to "Sequence3", in array order. The
// loop in OrderScene counts to the same 3 as this array and its declaration in the header, so a
// fourth melody means changing all of them.
const char* const kMelodies[3] = {
    "0:1.0 2:0.5 1:0.8 3:1.0",
    "4:0.6 1:0.6 6:1.0 2:0.5 5:1.0",
    "0:1.5   2:0.5   1:1   3:0.8   2:0.5   5:1.5   7:1",
};

} // namespace OrderData

namespace {

using namespace OrderData;

const char* const kAtlas = "properties/atlases/Location_H1_atlas.xml";
const char* const kTextureFolder = "properties/atlases/textures";
const char* const kImageFolder = "images/locations/h1";
// Serves both as the folder of the sound section in the manifest and as the folder handed to
// AddToneSound, so the two stay in step.
const char* const kSoundFolder = "sounds/minigames/order";
const char* const kScene = "properties/SceneH_Order.xml";
const char* const kTexts = "properties/localized/Order.xml";

// "%g" keeps six significant digits and drops trailing zeros: 520.0f becomes "520", where
// std::to_string would give "520.000000". A value of a million or more would turn into exponent
// form, such as "1e+06"; the layout values stay far below that.
std::string Num(double value)
{
    char text[32];
    std::snprintf(text, sizeof(text), "%g", value);
    return text;
}

// One picture with the manifest group that declares it. AddOrder moves the pixels out, so an entry
// can be packed only once.
struct sPicture {
    const char* mGroup;
    std::string mId;
    PixelBuffer mPicture;
};

// Builds and paints the whole list anew on each call. AddOrder relies on this: it calls once per
// group and empties the pictures it takes.
std::vector<sPicture> Pictures()
{
    // The three icicle pictures share one size, so exchanging one for another leaves the outline
    // in place.
    std::vector<sPicture> pictures = {
        {"MacroH1", "IMAGE_ORDER_MG_BACKGROUND", PixelBuffer(1024, 768, kBackgroundColour)},
        // Flat, so a display test finds it in its colour, with its name on a band along its top.
        {"MacroHOrder", "IMAGE_ORDER_ICICLE",
         PaintBanded(kIcicleWidth, kIcicleHeight, kIcicleColour, "IMAGE_ORDER_ICICLE",
                     NoteBoardWords({"Order"}, "IMAGE_ORDER_ICICLE", "Icicle"))},
        // A right note lights the icicle green, a wrong one flashes it red: told apart without sound.
        {"MacroHOrder", "IMAGE_ORDER_ICICLE_RIGHT",
         PaintBanded(kIcicleWidth, kIcicleHeight, kIcicleRightColour, "IMAGE_ORDER_ICICLE_RIGHT",
                     NoteBoardWords({"Order"}, "IMAGE_ORDER_ICICLE_RIGHT", "Icicle"))},
        {"MacroHOrder", "IMAGE_ORDER_ICICLE_WRONG",
         PaintBanded(kIcicleWidth, kIcicleHeight, kIcicleWrongColour, "IMAGE_ORDER_ICICLE_WRONG",
                     NoteBoardWords({"Order"}, "IMAGE_ORDER_ICICLE_WRONG", "Icicle"))},
        {"MacroHOrder", "IMAGE_ORDER_MG_MACHETE_CURSOR", PaintPlaceholder(32, 32, Shape::Arrow, {})},
        {"MacroHOrder", "IMAGE_ORDER_WATER", PixelBuffer(1024, 8, 0xFF3070B0u)},
    };
    for (int n = 1; n <= 3; ++n)
        pictures.push_back({"MacroHOrder", "IMAGE_ORDER_MELODY_" + std::to_string(n),
                            PaintBoardPicture({"Order"}, "IMAGE_ORDER_MELODY_" + std::to_string(n), 96, 64,
                                              Shape::Ellipse, "Melody " + std::to_string(n))});
    return pictures;
}

void OrderVar(SceneWriter& scene, const std::string& name, const std::string& value)
{
    scene.Empty("var", {{"name", name}, {"value", value}});
}

// The values are written under "variables" and the objects under "root". The melody backgrounds
// run against their numbers: "Stal1Bkg" shows IMAGE_ORDER_MELODY_3 at x 312 + 200 * 2 = 712, while
// "Stal3Bkg" shows IMAGE_ORDER_MELODY_1 at x 312; all three stand at y 520 - 100 = 420.
SceneWriter OrderScene()
{
    SceneWriter scene;
    scene.Open("scene").Open("variables");
    for (int i = 0; i < 3; ++i)
        OrderVar(scene, "Sequence" + std::to_string(i + 1), kMelodies[i]);
    OrderVar(scene, "OscilationDamping", "0.05");
    OrderVar(scene, "OscilationScale", "5.0");
    OrderVar(scene, "OscilationSpeed", "100.0");
    OrderVar(scene, "IcycleMoveSpeed", "50.0");
    OrderVar(scene, "IcycleMoveTime", "1.0");
    OrderVar(scene, "WaterLevel", Num(kWaterLevel));
    for (int i = 1; i <= 3; ++i)
        OrderVar(scene, "TutorialHint" + std::to_string(i), "ORDER_HINT_" + std::to_string(i));
    // Each area is 40 + 20 = 60 wide, easier to hit than the bare picture, yet narrower than the
    // step of 96, so neighbours do not overlap. The number in the name matches that of the clip
    // "Stal<n>" below.
    for (int n = 1; n <= 8; ++n)
        scene.Empty("struct", {{"name", "Stal" + std::to_string(n) + "Def"},
                               {"Width", std::to_string(kIcicleWidth + 20)},
                               {"Height", std::to_string(kIcicleHeight)}});
    scene.Close().Open("root");
    scene.Empty("Image", {{"name", "Background"}, {"Path", "IMAGE_ORDER_MG_BACKGROUND"}, {"align", "left"},
                          {"valign", "top"}});
    scene.Empty("Image", {{"name", "Water"}, {"Path", "IMAGE_ORDER_WATER"}, {"transx", "512"},
                          {"transy", Num(kWaterLevel)}});
    // The backgrounds of the melodies: the game sinks the third one's first, so it reads "Melody 1" and stands
    // leftmost.
    for (int n = 1; n <= 3; ++n)
        scene.Empty("Image", {{"name", "Stal" + std::to_string(n) + "Bkg"},
                              {"Path", "IMAGE_ORDER_MELODY_" + std::to_string(4 - n)},
                              {"transx", Num(312 + 200 * (3 - n))},
                              {"transy", Num(kWaterLevel - 100)}});
    // The picture and the clip of an icicle take the same x and y and have to be moved together.
    // Icicle 1 stands at 176 and icicle 8 at 176 + 96 * 7 = 848.
    for (int n = 1; n <= 8; ++n) {
        const std::string x = Num(kIcicleX + kIcicleStep * (n - 1));
        scene.Empty("Image", {{"name", "Stal" + std::to_string(n) + "Img"}, {"Path", "IMAGE_ORDER_ICICLE"},
                              {"transx", x}, {"transy", Num(kIcicleY)}});
        scene.Empty("clip", {{"name", "Stal" + std::to_string(n)}, {"transx", x}, {"transy", Num(kIcicleY)}});
    }
    for (const char* slot : {"Items", "Inventory", "Picked", "Menu"})
        scene.Empty("clip", {{"name", slot}});
    scene.Close().Close();
    return scene;
}

} // namespace

// Stops at the first failure and returns false; files added to the folder before that are not
// taken back.
bool AddOrder(ManifestWriter& manifest, DataFolder& out, std::string* error)
{
    // One atlas takes the pictures of both groups, so it is written only after the loop over the
    // groups has ended.
    AtlasBuilder atlas(kAtlas, kTextureFolder, 2048, 1024);
    // The groups are named here again: a picture whose group is not in this list is left out
    // without an error.
    for (const char* group : {"MacroH1", "MacroHOrder"}) {
        manifest.BeginSection(group, "");
        for (sPicture& picture : Pictures()) {
            if (std::string(picture.mGroup) != group)
                continue;
            // The manifest and the atlas get the same id and path, without an extension.
            const std::string path = std::string(kImageFolder) + "/" + picture.mId;
            manifest.Add("Image", picture.mId, path);
            atlas.Add(picture.mId, path, std::move(picture.mPicture));
        }
    }
    if (!atlas.Write(out, Archive::Main, error))
        return false;
    // Opens the "MacroHOrder" group a second time, now for its sounds.
    manifest.BeginSection("MacroHOrder", kSoundFolder);
    std::vector<std::string> sounds = {Snd::SND_ORDER_PLAY_MELODY, Snd::SND_ORDER_BAD_MOVE, Snd::SND_ORDER_COUNTER};
    // One note per icicle, numbered from 1 to 8 like the scene's "Stal" names; the ids in the code
    // carry only the common prefix.
    for (int n = 1; n <= 8; ++n)
        sounds.push_back(Snd::SND_ORDER_SOUND + std::to_string(n));
    for (const std::string& sound : sounds)
        if (!AddToneSound(out, manifest, Archive::Main, kSoundFolder, sound, 0.3, error))
            return false;
    // The results of the single declarations are not looked at above, so this check has to follow
    // the last of them.
    if (!manifest.GetError().empty())
        return Fail(error, manifest.GetError());

    const PropertyRows texts = TextRows(OrderTexts::kTexts);
    if (!out.AddText(Archive::Localized, kTexts, WorkbookXml("Order", texts)))
        return Fail(error, out.GetError());
    return AddScene(out, Archive::Main, kScene, OrderScene(), error);
}

} // namespace DataGen
} // namespace Mivo
