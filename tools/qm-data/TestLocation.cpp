// The test location's scene files. Places the tests look at: in the room the door's clip at (300, 300) with a
// 120 x 200 area, the chest's at (360, 360) with 100 x 80 (they overlap around (330, 350)), the way to the
// hall at (900, 200), the lock at (700, 300), the key at (150, 500), the gem at (250, 500), the coins at
// (450..550, 500), the inventory strip's corner at (100, 690), the minigame pointer over the chest at
// (430, 250) pointing sideways, the arrow over the way to the hall at (900, 120); in the hall the bell at
// (500, 300) and the way back at (100, 200).
#include "tools/qm-data/TestLocation.h"
#include "tools/qm-data/LocationPictures.h"

#include "tools/qm-data/Manifests.h"
#include "tools/qm-data/Properties.h"
#include "tools/qm-data/Scenes.h"
#include "tools/qm-data/TestPack.h"

namespace Mivo {
namespace DataGen {

const char* const kTestRoomScene = "properties/SceneTestRoom.xml";
const char* const kTestHallScene = "properties/SceneTestHall.xml";
const char* const kTestLocationManifest = "properties/test/SceneTestLocation_res.xml";
const char* const kTestLocationGroup = "SceneTestLocation";
const char* const kTestLocationTexts = "properties/localized/TestLocation.xml";

namespace {

const char* const kSounds[] = {"SND_TL_PICK", "SND_TL_DROP", "SND_TL_START"};

const FlatPicture kPictures[] = {
    {"IMAGE_TL_KEY", "TlKey", 40, 24, 0xFFD04030u},       {"IMAGE_TL_KEY_ICON", "TlKeyIcon", 40, 40, 0xFF30D040u},
    {"IMAGE_TL_KEY_TEX", "TlKeyTex", 32, 32, 0xFF3040D0u}, {"IMAGE_TL_GEM", "TlGem", 30, 30, 0xFFD0D030u},
    {"IMAGE_TL_GEM_ICON", "TlGemIcon", 40, 40, 0xFF30D0D0u}, {"IMAGE_TL_GEM_TEX", "TlGemTex", 24, 24, 0xFFD030D0u},
    {"IMAGE_TL_COIN", "TlCoin", 20, 20, 0xFFC0A020u},      {"IMAGE_TL_COIN_ICON", "TlCoinIcon", 40, 40, 0xFFA0C020u},
    {"IMAGE_TL_COIN_TEX", "TlCoinTex", 20, 20, 0xFF20A0C0u}, {"IMAGE_TL_GLOW", "TlGlow", 64, 64, 0xFFFFFFFFu},
    // The pointers: upright and sideways minigame pointers and the arrow, each away from and under the mouse.
    {"IMAGE_TL_PTR_UP", "TlPtrUp", 64, 104, 0xFF8040C0u},  {"IMAGE_TL_PTR_UP_OVER", "TlPtrUpOver", 64, 104, 0xFFC080F0u},
    {"IMAGE_TL_PTR_SIDE", "TlPtrSide", 104, 64, 0xFF40C080u}, {"IMAGE_TL_PTR_SIDE_OVER", "TlPtrSideOver", 104, 64, 0xFF80F0C0u},
    {"IMAGE_TL_ARROW", "TlArrow", 48, 48, 0xFFC0C040u},    {"IMAGE_TL_ARROW_OVER", "TlArrowOver", 48, 48, 0xFFF0F080u},
};

void Item(SceneWriter& scene, const std::string& name, const std::string& type, const std::string& def, int x, int y)
{
    scene.Empty("item", {{"name", name},
                         {"type", type},
                         {"def", def},
                         {"transx", std::to_string(x)},
                         {"transy", std::to_string(y)}});
}

// A pointer template: the look away from the mouse shown, the one under it hidden.
SceneWriter Room()
{
    SceneWriter scene;
    scene.Open("scene");
    scene.Open("variables");
    Var(scene, "LocationStartHint", "TEST_ROOM_START");
    Var(scene, "MajorHintSnd", "SND_TL_START");
    Var(scene, "MajorHintHighlight", "true");
    Var(scene, "DefaultCantUse", "TEST_CANT_USE");
    Var(scene, "GemDoorWarning", "TEST_GEM_DOOR");
    scene.Empty("struct", {{"name", "HighlightPos"}, {"x", "300"}, {"y", "300"}});
    scene.Empty("struct", {{"name", "DoorDef"}, {"Width", "120"}, {"Height", "200"}, {"Glimmering", "true"}});
    scene.Empty("struct", {{"name", "ChestDef"}, {"Width", "100"}, {"Height", "80"}});
    scene.Empty("struct", {{"name", "ArrowDef"}, {"Width", "80"}, {"Height", "80"}});
    scene.Empty("struct", {{"name", "LockDef"}, {"Width", "64"}, {"Height", "64"}});
    // Outside 0..3: clamped to 3, sideways.
    Var(scene, "_root.PtrChest.Dir", "7");
    TestLocationItemDef(scene, "KeyDef", "IMAGE_TL_KEY");
    TestLocationItemDef(scene, "GemDef", "IMAGE_TL_GEM");
    TestLocationItemDef(scene, "CoinDef", "IMAGE_TL_COIN");
    scene.Close();
    LocationLibrary(scene, "IMAGE_TL_GLOW", "IMAGE_TL_PTR_UP", "IMAGE_TL_PTR_SIDE", {{"Arrow", "IMAGE_TL_ARROW"}});
    scene.Open("root");
    Clip(scene, "Door", 300, 300);
    Clip(scene, "Chest", 360, 360);
    Clip(scene, "ToHall", 900, 200);
    Clip(scene, "Lock", 700, 300);
    Clip(scene, "Gears", 0, 0);
    Clip(scene, "Inventory", 100, 690);
    Clip(scene, "PtrChest", 430, 250);
    Clip(scene, "ArrowToHall", 900, 120);
    Item(scene, "Key", "Key", "KeyDef", 150, 500);
    Item(scene, "Gem", "Gem", "GemDef", 250, 500);
    Item(scene, "Coin1", "Coin", "CoinDef", 450, 500);
    Item(scene, "Coin2", "Coin", "CoinDef", 500, 500);
    Item(scene, "Coin3", "Coin", "CoinDef", 550, 500);
    scene.Close();
    scene.Close();
    return scene;
}

SceneWriter Hall()
{
    SceneWriter scene;
    scene.Open("scene");
    scene.Open("variables");
    Var(scene, "mbNoWalkSnd", "true");
    scene.Empty("struct", {{"name", "BellDef"}, {"Width", "60"}, {"Height", "60"}});
    scene.Empty("struct", {{"name", "ArrowDef"}, {"Width", "80"}, {"Height", "80"}});
    scene.Close();
    scene.Open("root");
    Clip(scene, "Bell", 500, 300);
    Clip(scene, "ToRoom", 100, 200);
    Clip(scene, "ToHO", 800, 300);
    scene.Close();
    scene.Close();
    return scene;
}

} // namespace

void TestLocationItemDef(SceneWriter& scene, const std::string& name, const std::string& picture)
{
    scene.Empty("struct", {{"name", name},
                           {"Lay", picture},
                           {"Icon", picture + "_ICON"},
                           {"Tex", picture + "_TEX"},
                           {"PickSound", "SND_TL_PICK"},
                           {"DropSound", "SND_TL_DROP"}});
}

bool AddTestLocation(DataFolder& out, std::string* error)
{
    ManifestWriter manifest;
    manifest.BeginSection(kTestLocationGroup);
    if (!AddFlatPictures(out, manifest, kPictures, error))
        return false;
    for (const char* id : kSounds)
        if (!AddTestTone(out, manifest, id, 0.2, error))
            return false;
    if (!AddTestManifest(out, manifest, kTestLocationManifest, error))
        return false;
    // Hidden-object entries show their names as the words they are.
    const PropertyRows texts = {
        {"TEST_ROOM_START", "A room with a locked door."},
        {"TEST_HO_START", "Find what the list names."},
        {"TEST_CANT_USE", "That does not work here."},
        {"TEST_GEM_DOOR", "The gem does not open doors."},
        {"Key", "Key"},
        {"Coin", "Coin"},
        {"Cup", "Cup"},
        {"Feather", "Feather"},
        {"Hat", "Hat"},
        {"Lamp", "Lamp"},
        {"Rope", "Rope"},
    };
    if (!out.AddText(Archive::Test, kTestLocationTexts, WorkbookXml("TestLocation", texts)))
        return Fail(error, out.GetError());
    return AddScene(out, Archive::Test, kTestRoomScene, Room(), error) &&
           AddScene(out, Archive::Test, kTestHallScene, Hall(), error);
}

} // namespace DataGen
} // namespace Mivo
