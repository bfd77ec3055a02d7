// Location K's scenes, texts, sounds, particles and pictures. Placeholders throughout: flat rectangles for
// backgrounds, pylons and doors, labelled shapes for the pictures the scenes name. The particles reuse the
// common particle descriptions under K's own ids.
#include "tools/qm-data/SceneK.h"

#include "game/locations/LocationKRows.h"
#include "game/locations/LocationKTexts.h"
#include "game/core/MinigamePointer.h"
#include "tools/qm-data/Hud.h"
#include "tools/qm-data/LocationPictures.h"

#include "tools/qm-data/Atlases.h"
#include "tools/qm-data/Images.h"
#include "tools/qm-data/Properties.h"
#include "tools/qm-data/RowPlaces.h"
#include "tools/qm-data/Scenes.h"
#include "tools/qm-data/Sounds.h"
#include "game/core/SoundIds.h"

#include <cstdio>
#include <map>
#include <vector>

namespace Mivo {
namespace DataGen {

namespace {

using Attributes = SceneWriter::Attributes;

const char* const kK1Atlas = "properties/atlases/Location_K1_atlas.xml";
const char* const kK2Atlas = "properties/atlases/Location_K2_atlas.xml";
const char* const kTextureFolder = "properties/atlases/textures";
const char* const kImageFolder = "images/locationK";
const char* const kSoundFolder = "sounds/locationK";

std::string Num(const char* format, int n)
{
    char text[64];
    std::snprintf(text, sizeof text, format, n);
    return text;
}

std::string Argb(uint32_t colour)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(colour));
    return text;
}

// K1's four essence bowls in a row between the ornaments and the postuments, well away from the HUD's hint dial
// and left of the lightning.
constexpr int kK1EssenceY = 200;
constexpr int K1EssenceX(int i)
{
    return 80 + 70 * (i - 1);
}
static_assert(K1EssenceX(4) + 30 < kK1LightningX - kK1LightningWidth / 2, "K1's essences under the lightning");
static_assert(ClearOfHud(K1EssenceX(1), kK1EssenceY, 60, 60) && ClearOfHud(K1EssenceX(4), kK1EssenceY, 60, 60),
              "K1's essences under the HUD");

// One object of a scene: its names from K's rows, the placeholder's centre and size.
struct sObject {
    std::string mName;
    std::string mDef;
    int mX;
    int mY;
    int mWidth;
    int mHeight;
    // Not empty: the labelled picture the object's clip draws and its hit mask, so a player sees what to click.
    std::string mPicture;
};

// The objects a player must find that the scene draws nothing else for, with their pictures.
std::string ObjectPicture(const std::string& name)
{
    static const std::pair<const char*, const char*> kPictures[] = {
        {"K1Postument1", "IMAGE_MK_POSTUMENT_1"}, {"K1Postument2", "IMAGE_MK_POSTUMENT_2"},
        {"K1Postument3", "IMAGE_MK_POSTUMENT_3"}, {"K1Postument4", "IMAGE_MK_POSTUMENT_4"},
        {"K1Gate", "IMAGE_MK_GATE"},             {"K2Altar", "IMAGE_MK_ALTAR"},
        {"K3Altar", "IMAGE_MK_ALTAR"},           {"K2GotoK1", "IMAGE_MK_WAY_TO_K1"},
        {"K3GotoK1", "IMAGE_MK_WAY_TO_K1"},      {"K1SecretDoor1", "IMAGE_MK_HIDDEN_DOOR_1"},
        {"K1SecretDoor2", "IMAGE_MK_HIDDEN_DOOR_2"},
    };
    for (const auto& [object, picture] : kPictures)
        if (name == object)
            return picture;
    return {};
}

// The words on the pictures of the things a player must find, as K's texts call them; other pictures by their ids.
std::string PictureWords(const std::string& id)
{
    static const std::pair<const char*, const char*> kWords[] = {
        {"IMAGE_MK_POSTUMENT_1", "Pedestal 1"}, {"IMAGE_MK_POSTUMENT_2", "Pedestal 2"},
        {"IMAGE_MK_POSTUMENT_3", "Pedestal 3"}, {"IMAGE_MK_POSTUMENT_4", "Pedestal 4"},
        {"IMAGE_MK_GATE", "Gate"},              {"IMAGE_MK_ALTAR", "Altar"},
        {"IMAGE_MK_WAY_TO_K1", "Way back"},     {"IMAGE_MK_FIRE_ESSENCE", "Fire essence"},
        {"IMAGE_MK_WATER_ESSENCE", "Water essence"}, {"IMAGE_MK_AIR_ESSENCE", "Air essence"},
        {"IMAGE_MK_EARTH_ESSENCE", "Earth essence"}, {"IMAGE_MK_ESSENCE_FIRE", "Fire"},
        {"IMAGE_MK_ESSENCE_WATER", "Water"},    {"IMAGE_MK_ESSENCE_AIR", "Air"},
        {"IMAGE_MK_ESSENCE_EARTH", "Earth"},    {"IMAGE_MK_MACHETE_WIDE", "Machete"},
        {"IMAGE_MK_MACHETE", "Blade"},
        {"IMAGE_MK_HO_HUMAN", "Human figure"},  {"IMAGE_MK_HO_FISH", "Fish figure"},
        {"IMAGE_MK_HO_FIRE", "Fire figure"},    {"IMAGE_MK_HO_BIRD", "Bird figure"},
        {"IMAGE_MK_HEAD", "Stone head"},        {"IMAGE_MK_MOMENT", "The gate hums no more"},
        {"IMAGE_MK_LIGHTNING", "Lightning"},
    };
    for (const auto& [picture, words] : kWords)
        if (id == picture || id == std::string(picture) + "_ICON" || id == std::string(picture) + "_TEX")
            return words;
    if (IsMinigamePointer(id))
        return kPointerWords;
    return id;
}

// What K draws in its shape and colour only: the ways' arrows (they read by their shape), what lies under the
// outlines that name it (the target, the bridge, the kidnapper's hand), the speech balloons and the eyes.
bool KPlain(const std::string& id)
{
    for (const char* plain : {"IMAGE_MK_ARROW", "IMAGE_MK_ARROW_OVER", "IMAGE_MK_BALOON", "IMAGE_MK_TARGET",
                              "IMAGE_MK_TARGET_ANIM", "IMAGE_MK_TARGET_DOWN", "IMAGE_MK_BRIDGE", "IMAGE_MK_HAND",
                              "IMAGE_MK_CATEYES", "IMAGE_MK_DOORWAY"})
        if (id == plain)
            return true;
    return DrawnWithoutWords(id);
}

// An object without a drawn picture of its own is outlined and named over what the hall draws there.
std::string PictureOf(const std::string& name, const std::string& def)
{
    const std::string picture = ObjectPicture(name);
    return picture.empty() ? FoundPictureId("MK", def) : picture;
}

// The hidden doors are frames round the doorways, so that a door sliding open is seen; each is pressed over its
// whole place by the same frame filled.
bool IsHiddenDoorPicture(const std::string& id)
{
    return id == "IMAGE_MK_HIDDEN_DOOR_1" || id == "IMAGE_MK_HIDDEN_DOOR_2";
}

std::string HitPictureOf(const std::string& picture)
{
    return IsHiddenDoorPicture(picture) ? picture + "_HIT" : picture;
}

// The places of K1's rows, keyed to them.
constexpr sRowPlace kK1Places[] = {
    {KRows::K1Ornaments, 620, 110, 60, 40},    {KRows::K1Pylon1, 850, 110, 60, 60},
    {KRows::K1Pylon2, 950, 110, 60, 60},       {KRows::K1Gate, 790, 310, 120, 140},
    {KRows::K1Painting1, 880, 440, 60, 70},    {KRows::K1Painting2, 960, 440, 60, 70},
    {KRows::K1Painting3, 880, 560, 60, 70},    {KRows::K1Painting4, 960, 560, 60, 70},
    {KRows::K1SecretDoor1, 520, 550, 100, 100}, {KRows::K1SecretDoor2, 700, 550, 100, 100},
};

// A family's members in a row: the first at x, each next dx further.
struct sFamilyPlace {
    const sSceneFamily* mFamily;
    int mX;
    int mDx;
    int mY;
    int mWidth;
    int mHeight;
};
const sFamilyPlace kK1FamilyPlaces[] = {
    {&KRows::kHumanDeco, 40, 65, 40, 40, 40},
    {&KRows::kDeco, 60, 70, 110, 40, 40},
    {&KRows::kPostuments, 150, 150, 310, 80, 80},
    {&KRows::kEssences, K1EssenceX(1), K1EssenceX(2) - K1EssenceX(1), kK1EssenceY, 60, 60},
};

// K2's and K3's rows: the passage from either side, K3's altar right (the kidnappers' outline left of it, clear of
// its picture).
struct sPassagePlace {
    int mRow;
    int mK2X;
    int mK3X;
    int mY;
    int mWidth;
    int mHeight;
};
// Below the stone heads' pictures, not over them.
constexpr int kBridgeY = 312;
constexpr sPassagePlace kPassagePlaces[] = {
    {KRows::Altar, 200, 800, 420, 120, 100},  {KRows::Bridge, 512, 512, kBridgeY, 200, 40},
    {KRows::Stairs, 100, 900, 300, 80, 80},   {KRows::BigHead, 330, 330, 160, 80, 80},
    {KRows::BigHead2, 690, 690, 160, 80, 80}, {KRows::Gate, 870, 150, 200, 100, 120},
    {KRows::Target, 512, 512, 150, 80, 80},   {KRows::SecretDoor, 960, 60, 420, 80, 100},
    {KRows::HeadB, 512, 512, 50, 60, 50},     {KRows::Kidnappers, 700, 680, 400, 100, 80},
    {KRows::GotoK1, 60, 960, 400, 80, 120},
};

static_assert(PlacesEachRow(kK1Places, KRows::kK1Count), "a K1 row without a place");
static_assert(PlacesEachRow(kPassagePlaces, KRows::kK23Count), "a K2 or K3 row without a place");
static_assert(kPassagePlaces[KRows::GotoK1].mRow == KRows::GotoK1, "the way back's place out of its row's order");
static_assert(kPassagePlaces[KRows::Kidnappers].mRow == KRows::Kidnappers, "the kidnappers' place out of its row's order");

template <size_t N>
constexpr bool PassageClearOfHud(const sPassagePlace (&places)[N])
{
    for (const sPassagePlace& place : places)
        if (!ClearOfHud(place.mK2X, place.mY, place.mWidth, place.mHeight) ||
            !ClearOfHud(place.mK3X, place.mY, place.mWidth, place.mHeight))
            return false;
    return true;
}
static_assert(PassageClearOfHud(kPassagePlaces), "a K2 or K3 object under the HUD");
static_assert(ClearOfHud(LavaBlowX(1), kLavaBlowY, 60, 2 * (kLavaBottom - kLavaBlowY)) &&
                  ClearOfHud(LavaBlowX(4), kLavaBlowY, 60, 2 * (kLavaBottom - kLavaBlowY)),
              "a lava blow under the HUD");

// Scene 0: K1, 1: K2, 2: K3; every object of K's rows and families.
std::vector<sObject> Objects(int scene)
{
    std::vector<sObject> objects;
    if (scene == 0) {
        for (const sFamilyPlace& place : kK1FamilyPlaces) {
            const sSceneFamily& family = *place.mFamily;
            for (int n = family.mFirst; n <= family.mLast; ++n)
                objects.push_back({FamilyName(family, n), FamilyDef(family, n),
                                   place.mX + place.mDx * (n - family.mFirst), place.mY, place.mWidth,
                                   place.mHeight, PictureOf(FamilyName(family, n), FamilyDef(family, n))});
        }
        for (const sRowPlace& place : kK1Places) {
            const sSceneRow& row = KRows::kK1[place.mRow];
            objects.push_back(
                {row.mName, row.mDef, place.mX, place.mY, place.mWidth, place.mHeight, PictureOf(row.mName, row.mDef)});
        }
        return objects;
    }
    const bool k3 = scene == 2;
    for (const sPassagePlace& place : kPassagePlaces) {
        const sSceneRow& row = (k3 ? KRows::kK3 : KRows::kK2)[place.mRow];
        objects.push_back({row.mName, row.mDef, k3 ? place.mK3X : place.mK2X, place.mY, place.mWidth, place.mHeight,
                           PictureOf(row.mName, row.mDef)});
    }
    return objects;
}

// The machete's and the essences' pictures, wider than K's other items for their names.
const char* const kMachetePicture = "IMAGE_MK_MACHETE_WIDE";
constexpr int kMacheteWidth = 48;
constexpr int kEssenceWidth = 48;

struct sItem {
    const sItemDescriptor& mItem;
    const char* mPicture;
    int mX;
    int mY;
    int mWidth = 40;
};

const sItem kItems[] = {
    {KRows::kFigureItems[0], "IMAGE_MK_HO_HUMAN", 150, 450},
    {KRows::kFigureItems[1], "IMAGE_MK_HO_FISH", 250, 450},
    {KRows::kFigureItems[2], "IMAGE_MK_HO_FIRE", 350, 450},
    {KRows::kFigureItems[3], "IMAGE_MK_HO_BIRD", 450, 450},
    {KRows::kEssenceItems[0], "IMAGE_MK_FIRE_ESSENCE", 0, 0, kEssenceWidth},
    {KRows::kEssenceItems[1], "IMAGE_MK_WATER_ESSENCE", 0, 0, kEssenceWidth},
    {KRows::kEssenceItems[2], "IMAGE_MK_AIR_ESSENCE", 0, 0, kEssenceWidth},
    {KRows::kEssenceItems[3], "IMAGE_MK_EARTH_ESSENCE", 0, 0, kEssenceWidth},
    {ItemRows::kMachete, kMachetePicture, 0, 0, kMacheteWidth},
};

// The essences' pictures of earlier builds, named by their element alone while the bowls and texts say "Fire
// essence": a save made then names them.
const char* const kOldEssencePictures[] = {"IMAGE_MK_ESSENCE_FIRE", "IMAGE_MK_ESSENCE_WATER", "IMAGE_MK_ESSENCE_AIR",
                                           "IMAGE_MK_ESSENCE_EARTH"};

// The machete's pictures of earlier builds, on the 40 px of K's items, where "Machete" does not fit: a save made
// then names them, and holds the size of the one it shows.
const char* const kOldMachetePicture = "IMAGE_MK_MACHETE";

struct sPicture {
    std::string mId;
    const char* mAtlas;
    int mWidth;
    int mHeight;
    Shape mShape;
    // Not empty: an object's outline with these words.
    std::string mWords{};
    // An outline left open in its middle, where what the scene draws under it shows.
    bool mOpen = false;
};

// How far the wall beside a hidden doorway covers its door as it slides open (door 2 goes 58 px).
constexpr int kK1DoorWall = 64;
constexpr int kK1DoorSill = 6;
constexpr int kK1DoorPointerY = kK1DoorY + 20;
static_assert(kK1DoorPointerY - 104 / 2 - int(kPointerBobReach) > 450 + 40 / 2,
              "K1's doors' pointers reach the figures on their bob");
static_assert(ClearOfHud(kK1Door1X - kK1DoorSize / 2 - kK1DoorWall / 2, kK1DoorPointerY, 64, 104),
              "K1's door pointer under the HUD");

// The pictures whose middle holds something else: the pedestals the figures are set on, and the ways the arrows
// stand on. Their words go along their top edge, or in the corner of an outline.
bool WordsOnTop(const std::string& id)
{
    for (const char* top : {"IMAGE_MK_POSTUMENT_1", "IMAGE_MK_POSTUMENT_2", "IMAGE_MK_POSTUMENT_3",
                            "IMAGE_MK_POSTUMENT_4", "IMAGE_MK_WAY_TO_K1", "IMAGE_MK_FIND_K1SECRETDOOR1",
                            "IMAGE_MK_FIND_K1SECRETDOOR2", "IMAGE_MK_LIGHTNING"})
        if (id == top)
            return true;
    return IsHiddenDoorPicture(id) || IsHiddenDoorPicture(id.substr(0, id.rfind('_')));
}

std::vector<sPicture> Pictures()
{
    std::vector<sPicture> pictures = {
        {"IMAGE_MK_PTR", kK1Atlas, 64, 104, Shape::Arrow},
        {"IMAGE_MK_PTR_OVER", kK1Atlas, 64, 104, Shape::Arrow},
        {"IMAGE_MK_PTR_SIDE", kK1Atlas, 104, 64, Shape::Arrow},
        {"IMAGE_MK_PTR_SIDE_OVER", kK1Atlas, 104, 64, Shape::Arrow},
        {"IMAGE_MK_ARROW", kK1Atlas, 48, 48, Shape::Arrow},
        {"IMAGE_MK_ARROW_OVER", kK1Atlas, 48, 48, Shape::Arrow},
        {"IMAGE_MK_GLOW", kK1Atlas, 64, 64, Shape::SoftHole},
        {"IMAGE_MK_MOMENT", kK1Atlas, 300, 120, Shape::Frame},
        {"IMAGE_MK_BALOON", kK2Atlas, 160, 80, Shape::Ellipse},
        {"IMAGE_MK_TARGET", kK2Atlas, 80, 80, Shape::Ellipse},
        {"IMAGE_MK_TARGET_ANIM", kK2Atlas, 80, 80, Shape::Diamond},
        {"IMAGE_MK_TARGET_DOWN", kK2Atlas, 80, 40, Shape::Bar},
        {"IMAGE_MK_BRIDGE", kK2Atlas, 200, 40, Shape::Bar},
        {"IMAGE_MK_HEAD", kK2Atlas, 80, 80, Shape::Rectangle},
        {"IMAGE_MK_HAND", kK2Atlas, 60, 30, Shape::Bar},
        {"IMAGE_MK_CATEYES", kK2Atlas, 60, 20, Shape::Ellipse},
        {"IMAGE_MK_LIGHTNING", kK1Atlas, kK1LightningWidth, kK1LightningHeight, Shape::Rectangle},
        {"IMAGE_MK_DOORWAY", kK1Atlas, kK1DoorSize, kK1DoorSize, Shape::Rectangle},
    };
    // The figures are square, room for "Human figure" on two lines.
    for (const sItem& item : kItems)
        for (const char* suffix : {"", "_ICON", "_TEX"})
            pictures.push_back({std::string(item.mPicture) + suffix, kK1Atlas, item.mWidth, 40,
                                std::string(item.mPicture).rfind("IMAGE_MK_HO_", 0) == 0 ? Shape::Rectangle
                                                                                        : Shape::Ellipse});
    for (const char* old : {kOldMachetePicture, kOldEssencePictures[0], kOldEssencePictures[1],
                            kOldEssencePictures[2], kOldEssencePictures[3]})
        for (const char* suffix : {"", "_ICON", "_TEX"})
            pictures.push_back({std::string(old) + suffix, kK1Atlas, 40, 40, Shape::Ellipse});
    // Each drawn object's picture once, at its object's size (the altars and ways of K2 and K3 are alike).
    for (int scene = 0; scene < 3; ++scene)
        for (const sObject& object : Objects(scene)) {
            if (object.mPicture.empty())
                continue;
            bool known = false;
            for (const sPicture& picture : pictures)
                known = known || picture.mId == object.mPicture;
            const bool door = IsHiddenDoorPicture(object.mPicture);
            const bool outline = door || object.mPicture == FoundPictureId("MK", object.mDef);
            if (known)
                continue;
            pictures.push_back({object.mPicture, kK1Atlas, object.mWidth, object.mHeight, Shape::Rectangle,
                                outline ? KOutlineWords(object.mDef) : std::string(), door});
            if (!door)
                continue;
            pictures.push_back({HitPictureOf(object.mPicture), kK1Atlas, object.mWidth, object.mHeight,
                                Shape::Rectangle, KOutlineWords(object.mDef)});
            // The filled outline that earlier builds drew over the door: their saves name it.
            pictures.push_back({FoundPictureId("MK", object.mDef), kK1Atlas, object.mWidth, object.mHeight,
                                Shape::Rectangle, KOutlineWords(object.mDef)});
        }
    return pictures;
}

// The gate's sound is a common one: J's gate rises with it too.
const char* const kSounds[] = {Snd::SND_MK_CRYSTALS,     Snd::SND_MK_LAVA,
                               Snd::SND_MK_FIGURE_INSERT, Snd::SND_MK_ESSENCE_SPAWN, Snd::SND_MK_CRYSTALS_CRUSH,
                               Snd::SND_MK_STATUTE_MOVE,  Snd::SND_MK_FIRE_BLOW,     Snd::SND_MK_FIRE_TO_LAVA,
                               Snd::SND_MK_WATER_BLOW,    Snd::SND_MK_EARTH_BLOW,    Snd::SND_MK_AIR_BLOW,
                               Snd::SND_MK_BRIDGE_CRUSH,  Snd::SND_MK_CAPTURED};

// K's particle ids over the common descriptions.
const std::pair<const char*, const char*> kParticles[] = {
    {"PARTICLE_MK_ESSENCE_FIRE", "particles/CommonGlimmering.psi"},
    {"PARTICLE_MK_ESSENCE_WATER", "particles/CommonGlimmering.psi"},
    {"PARTICLE_MK_ESSENCE_AIR", "particles/CommonGlimmering.psi"},
    {"PARTICLE_MK_ESSENCE_EARTH", "particles/CommonGlimmering.psi"},
    {"PARTICLE_MK_FIRE", "particles/CommonTrace.psi"},
    {"PARTICLE_MK_SPARKS", "particles/CommonGlimmering.psi"},
};

void Picture(SceneWriter& scene, const std::string& name, const std::string& image, int x, int y, bool visible = true)
{
    Attributes attributes = At(name, x, y, visible ? Attributes{} : Attributes{{"visible", "0"}});
    attributes.emplace_back("Path", image);
    scene.Empty("Image", attributes);
}

void Rect(SceneWriter& scene, const std::string& name, int x, int y, int width, int height, uint32_t colour)
{
    scene.Empty("FilledRect", {{"name", name},
                               {"transx", std::to_string(x)},
                               {"transy", std::to_string(y)},
                               {"width", std::to_string(width)},
                               {"height", std::to_string(height)},
                               {"color", Argb(colour)}});
}

// Particles start paused unless they run from the start.
void Particles(SceneWriter& scene, const std::string& name, const char* id, int x, int y, bool paused = true)
{
    scene.Empty("particle", {{"name", name},
                             {"Path", id},
                             {"transx", std::to_string(x)},
                             {"transy", std::to_string(y)},
                             {"Paused", paused ? "1" : "0"}});
}

// A fader that waits, hidden, for its start; a glowing one pulses on from then.
void Fader(SceneWriter& scene, const std::string& name, const std::string& image, int x, int y, bool glowing = false)
{
    scene.Empty("InfFader", {{"name", name},
                             {"Path", image},
                             {"transx", std::to_string(x)},
                             {"transy", std::to_string(y)},
                             {"visible", "0"},
                             {"fFadeInTime", "0.5"},
                             {"fFadeOutTime", "0.5"},
                             {"Looping", glowing ? "true" : "false"}});
}

void Common(SceneWriter& scene, int which)
{
    const std::vector<sObject> objects = Objects(which);
    for (const sObject& object : objects) {
        Attributes def = {{"name", object.mDef},
                          {"Width", std::to_string(object.mWidth)},
                          {"Height", std::to_string(object.mHeight)}};
        if (!object.mPicture.empty())
            def.emplace_back("HitImage", HitPictureOf(object.mPicture));
        // A pedestal is clicked with nothing in hand too: it says what it is for.
        for (int n = KRows::kPostuments.mFirst; which == 0 && n <= KRows::kPostuments.mLast; ++n)
            if (object.mDef == FamilyDef(KRows::kPostuments, n))
                def.emplace_back("Hint", KTexts::kPostumentHints[n - KRows::kPostuments.mFirst].mId);
        scene.Empty("struct", def);
    }
    for (const sItem& item : kItems)
        scene.Empty("struct", {{"name", item.mItem.mDef},
                               {"Lay", item.mPicture},
                               {"Icon", std::string(item.mPicture) + "_ICON"},
                               {"Tex", std::string(item.mPicture) + "_TEX"}});
    // The warnings every sub-scene may show.
    for (const char* warning : {"MachetePaintingsWarning", "MacheteDeco1Warning", "MachetePedestalWarning",
                                "MacheteGateWarning", "MacheteAltarWarning", "MacheteTargetWarning",
                                "MacheteBigheadWarning", "MacheteHeadsWarning", "DefaultCantUse"})
        Var(scene, warning, std::string("L#K_") + warning);
    Var(scene, "mbNoWalkSnd", "true");
}

void Library(SceneWriter& scene)
{
    LocationLibrary(scene, "IMAGE_MK_GLOW", "IMAGE_MK_PTR", "IMAGE_MK_PTR_SIDE", {{"Arrow", "IMAGE_MK_ARROW"}});
}

void ObjectClips(SceneWriter& scene, int which)
{
    for (const sObject& object : Objects(which)) {
        if (object.mPicture.empty()) {
            Clip(scene, object.mName, object.mX, object.mY);
            continue;
        }
        scene.Open("clip", At(object.mName, object.mX, object.mY));
        scene.Empty("Image", {{"name", "Picture"}, {"Path", object.mPicture}});
        scene.Close();
    }
}

SceneWriter K1()
{
    SceneWriter scene;
    scene.Open("scene").Open("variables");
    Common(scene, 0);
    AskedStartText(scene, KTexts::kK1Start.mId);
    Var(scene, "GateHint2", "L#K1_GATE_HINT2");
    Var(scene, "GateHint3", "L#K1_GATE_HINT3");
    Var(scene, "EssenceDeny", "L#K1_ESSENCE_DENY");
    for (int i = 1; i <= 4; ++i)
        Var(scene, Num("Observation%d", i), Num("L#K1_OBSERVATION_%d", i));
    scene.Close();
    Library(scene);
    scene.Open("root");
    Rect(scene, "Background", 512, 384, 1024, 768, kK1BackgroundColour);
    // The lightning in a clip of its own: a save of an earlier build holds a bare rectangle under its name, which
    // takes the named picture in and hides with it.
    scene.Open("clip", At("Lightning", kK1LightningX, kK1LightningY));
    Picture(scene, "Bolt", "IMAGE_MK_LIGHTNING", 0, 0);
    scene.Close();
    Rect(scene, "Pylon1", 850, 110, 40, 60, 0xFF80FFFFu);
    Rect(scene, "Pylon2", 950, 110, 40, 60, 0xFF80FFFFu);
    Particles(scene, "Pylon1Expl", "PARTICLE_MK_SPARKS", 850, 110);
    Particles(scene, "Pylon2Expl", "PARTICLE_MK_SPARKS", 950, 110);
    // The dark doorways behind the doors, seen as a door slides aside.
    Picture(scene, "Doorway1", "IMAGE_MK_DOORWAY", kK1Door1X, kK1DoorY);
    Picture(scene, "Doorway2", "IMAGE_MK_DOORWAY", kK1Door2X, kK1DoorY);
    Rect(scene, "Door1", 520, 550, 100, 100, kK1DoorColour);
    Rect(scene, "Door2", 700, 550, 100, 100, kK1DoorColour);
    // The wall beside and below the doorways, over what of each door slides aside into it: door 1 goes left,
    // door 2 right, both a little down.
    Rect(scene, "Door1Wall", 520 - 50 - kK1DoorWall / 2, 550, kK1DoorWall, 100, kK1BackgroundColour);
    Rect(scene, "Door2Wall", 700 + 50 + kK1DoorWall / 2, 550, kK1DoorWall, 100, kK1BackgroundColour);
    Rect(scene, "DoorsSill", 610, 600 + kK1DoorSill / 2, 400, kK1DoorSill, kK1BackgroundColour);
    const char* essences[] = {"PARTICLE_MK_ESSENCE_FIRE", "PARTICLE_MK_ESSENCE_WATER", "PARTICLE_MK_ESSENCE_AIR",
                              "PARTICLE_MK_ESSENCE_EARTH"};
    for (int i = 1; i <= 4; ++i)
        Particles(scene, Num("Essence%d", i), essences[i - 1], K1EssenceX(i), kK1EssenceY);
    ObjectClips(scene, 0);
    for (const sItem& item : kItems)
        if (item.mX != 0)
            Clip(scene, item.mItem.mName, item.mX, item.mY);
    Clip(scene, "M1", 900, 250);
    // The doors' pointers stand upright beside them, over the walls the doors slide into, low enough that their
    // slide in and bob stay clear of the doors' words along their top and of the figures lying above.
    Clip(scene, "M2", kK1Door1X - kK1DoorSize / 2 - kK1DoorWall / 2, kK1DoorPointerY);
    Clip(scene, "M3", kK1Door2X + kK1DoorSize / 2 + kK1DoorWall / 2, kK1DoorPointerY);
    // At the hidden doors' foot, clear of their words along their top.
    Clip(scene, "ArrowK2", 520, 550 + 100 / 2 - 48 / 2);
    Clip(scene, "ArrowK3", 700, 550 + 100 / 2 - 48 / 2);
    LocationHudPlaces(scene);
    scene.Close().Close();
    return scene;
}

// K2 and K3: the passage seen from either side.
SceneWriter K23(bool k3)
{
    const int which = k3 ? 2 : 1;
    const int altarX = k3 ? 800 : 200;
    SceneWriter scene;
    scene.Open("scene").Open("variables");
    Common(scene, which);
    AskedStartText(scene, k3 ? KTexts::kK3Start.mId : KTexts::kK2Start.mId);
    if (!k3) {
        Var(scene, "Rotation", "30");
        Var(scene, "Observation1", "L#K2_OBSERVATION_1");
        Var(scene, "Observation2", "L#K2_OBSERVATION_2");
        Var(scene, "NothingHappened", "L#K2_NOTHING_HAPPENED");
    }
    scene.Close();
    Library(scene);
    scene.Open("root");
    Rect(scene, "Background", 512, 384, 1024, 768, k3 ? 0xFF502818u : 0xFF602010u);
    // The lava is the floor's lowest band, wholly above the HUD's bar: its blows puff in sight, not from under the
    // bar.
    Rect(scene, "Lava", 512, (kLavaTop + kLavaBottom) / 2, 1024, kLavaBottom - kLavaTop, kLavaColour);
    Fader(scene, "Bridge", "IMAGE_MK_BRIDGE", 512, kBridgeY);
    Picture(scene, "Target", "IMAGE_MK_TARGET", 512, 150);
    scene.Empty("ImageEx", {{"name", "TargetAnim"},
                            {"Path", "IMAGE_MK_TARGET_ANIM"},
                            {"transx", "512"},
                            {"transy", "150"},
                            {"visible", "0"}});
    Fader(scene, "TargetDown", "IMAGE_MK_TARGET_DOWN", 512, 520);
    Particles(scene, "Splash", "PARTICLE_MK_SPARKS", 512, 560);
    // In the kidnappers' outline, which names it.
    const sPassagePlace& kidnappers = kPassagePlaces[KRows::Kidnappers];
    Picture(scene, "KidnapperHand", "IMAGE_MK_HAND", k3 ? kidnappers.mK3X : kidnappers.mK2X, 380);
    for (int i = 1; i <= 4; ++i)
        Particles(scene, Num("lavaBlow_%d", i), "PARTICLE_MK_FIRE", LavaBlowX(i), kLavaBlowY);
    if (!k3) {
        Fader(scene, "HeadR1", "IMAGE_MK_HEAD", 330, 250);
        Fader(scene, "HeadR2", "IMAGE_MK_HEAD", 690, 250);
        Picture(scene, "HeadL1", "IMAGE_MK_HEAD", 420, 250);
        Particles(scene, "Projectile1", "PARTICLE_MK_FIRE", altarX, 400);
        Particles(scene, "Projectile2", "PARTICLE_MK_FIRE", altarX + 40, 400);
        scene.Empty("BezierPath", {{"name", "Bezier1"},
                                   {"PointsCount", "4"},
                                   {"fTime", "1"},
                                   {"PX0", std::to_string(altarX)},
                                   {"PY0", "400"},
                                   {"PX1", "300"},
                                   {"PY1", "200"},
                                   {"PX2", "500"},
                                   {"PY2", "300"},
                                   {"PX3", "600"},
                                   {"PY3", "650"}});
        for (int i = 1; i <= 3; ++i) {
            Particles(scene, Num("Effect%d", i), "PARTICLE_MK_SPARKS", 512, 150);
            Particles(scene, Num("EffectUp%d", i), "PARTICLE_MK_SPARKS", altarX, 300);
        }
        Particles(scene, "Explosion", "PARTICLE_MK_FIRE", 512, 150);
        Particles(scene, "SnakeFire", "PARTICLE_MK_FIRE", 512, 150);
        for (const char* element : {"Fire", "Water", "Air", "Earth"})
            Particles(scene, std::string(element) + "Particle", "PARTICLE_MK_ESSENCE_FIRE", altarX, 420);
        Picture(scene, "Baloon1", "IMAGE_MK_BALOON", 330, 380, false);
        Picture(scene, "Baloon2", "IMAGE_MK_BALOON", 640, 380, false);
    } else {
        Fader(scene, "HeadL1", "IMAGE_MK_HEAD", 330, 250);
        Fader(scene, "HeadL2", "IMAGE_MK_HEAD", 690, 250);
        Picture(scene, "HeadR1", "IMAGE_MK_HEAD", 600, 250);
        Picture(scene, "Baloon", "IMAGE_MK_BALOON", 640, 380, false);
        Particles(scene, "HeadParticle", "PARTICLE_MK_SPARKS", 512, 100);
        for (int i = 2; i <= 4; ++i)
            Fader(scene, Num("CatEyes%d", i), "IMAGE_MK_CATEYES", 380 + 90 * (i - 2), 90, true);
        Clip(scene, "M1", altarX, 330);
    }
    ObjectClips(scene, which);
    // The arrow stands on the way back it answers for, low enough that as it bobs it stays clear of the words
    // along the way's top.
    const sPassagePlace& way = kPassagePlaces[KRows::GotoK1];
    Clip(scene, "ArrowK1", k3 ? way.mK3X : way.mK2X, way.mY + way.mHeight / 4);
    LocationHudPlaces(scene);
    scene.Close().Close();
    return scene;
}

SceneWriter Moments()
{
    SceneWriter scene;
    scene.Open("scene").Open("variables");
    Var(scene, "DisplayTime", "3");
    scene.Close().Open("root");
    Picture(scene, "Moment", "IMAGE_MK_MOMENT", 512, 384);
    scene.Close().Close();
    return scene;
}

} // namespace

// The words K's texts call its outlined objects by, where their names do not say it.
std::string KOutlineWords(const std::string& def)
{
    static const std::vector<FoundWordsRow> kWords = {
        // Each bowl by the essence it gives: "Bowl 1" left a player to find the fire by trying them all.
        {"K1EssenceB1Def", "Fire essence"}, {"K1EssenceB2Def", "Water essence"}, {"K1EssenceB3Def", "Air essence"},
        {"K1EssenceB4Def", "Earth essence"}, {"K1SecretDoor1Def", "Hidden door 1"}, {"K1SecretDoor2Def", "Hidden door 2"},
        {"K2SecretDoorDef", "Hidden door"}, {"K3SecretDoorDef", "Hidden door"}, {"K2BigHeadDef", "Big head"},
        {"K3BigHeadDef", "Big head"}, {"K2BigHead2Def", "Big head"}, {"K3BigHead2Def", "Big head"},
        {"K2HeadBDef", "Stone head"}, {"K3HeadBDef", "Stone head"},
    };
    if (def.compare(0, 9, "HumanDeco") == 0)
        return "Stone man";
    if (def.compare(0, 4, "Deco") == 0)
        return "Relief";
    return WordsFor(kWords, def);
}

bool AddLocationK(ManifestWriter& manifest, DataFolder& out, std::string* error)
{
    // The rows' names are K's words for its things as much as its texts' ("Air Essence", "Pylon 1").
    std::vector<std::string> names;
    for (const sSceneRow* rows : {KRows::kK1, KRows::kK2, KRows::kK3})
        for (size_t row = 0; row < (rows == KRows::kK1 ? size_t(KRows::kK1Count) : size_t(KRows::kK23Count)); ++row)
            names.push_back(rows[row].mName);
    for (const sItemDescriptor& item : KRows::kEssenceItems)
        names.push_back(item.mName);
    NoteRowNames('K', names);
    std::map<std::string, AtlasBuilder> atlases;
    for (const char* file : {kK1Atlas, kK2Atlas})
        atlases.emplace(file, AtlasBuilder(file, kTextureFolder, 1024, 1024));
    const std::vector<sPicture> pictures = Pictures();
    for (const char* group : {"MacroK1", "MacroK2"}) {
        const char* atlasOfGroup = std::string(group) == "MacroK1" ? kK1Atlas : kK2Atlas;
        manifest.BeginSection(group, "");
        for (const sPicture& picture : pictures) {
            if (picture.mAtlas != atlasOfGroup)
                continue;
            const std::string path = std::string(kImageFolder) + "/" + picture.mId;
            manifest.Add("Image", picture.mId, path);
            AtlasEntry entry;
            entry.mIds = {picture.mId};
            entry.mPath = path;
            // Its words judged with the other places' by their ids and K's texts.
            LocationPictureWords()[picture.mId] = KPlain(picture.mId)       ? std::string()
                                                  : picture.mWords.empty() ? PictureWords(picture.mId)
                                                                           : picture.mWords;
            if (!picture.mWords.empty() || picture.mShape == Shape::Frame)
                OutlinePictures().insert(picture.mId);
            entry.mPicture = picture.mId == "IMAGE_MK_DOORWAY"
                                 ? PixelBuffer(picture.mWidth, picture.mHeight, kK1DoorwayColour)
                             : KPlain(picture.mId)
                                 ? PaintButton(picture.mWidth, picture.mHeight, picture.mShape, picture.mId, "")
                             : WordsOnTop(picture.mId) && picture.mWords.empty()
                                 ? PaintBanded(picture.mWidth, picture.mHeight,
                                               picture.mId == "IMAGE_MK_LIGHTNING"
                                                   ? kK1LightningColour
                                                   : ColourFor(PictureWords(picture.mId)),
                                               picture.mId, PictureWords(picture.mId))
                             : WordsOnTop(picture.mId)
                                 ? PaintCornerOutline(picture.mWidth, picture.mHeight, picture.mWords,
                                                      picture.mOpen ? 0 : kK1DoorColour)
                             : picture.mWords.empty()
                                 ? PaintPlaceholder(picture.mWidth, picture.mHeight, picture.mShape,
                                                    {PictureWords(picture.mId)})
                                 : PaintOutline(picture.mWidth, picture.mHeight, picture.mWords);
            atlases.at(picture.mAtlas).Add(1, std::move(entry));
        }
        if (atlasOfGroup != kK1Atlas)
            continue;
        for (const auto& particle : kParticles)
            manifest.Add("Particle", particle.first, particle.second);
        for (const char* id : kSounds)
            if (!AddToneSound(out, manifest, Archive::Main, kSoundFolder, id, 0.25, error))
                return false;
    }
    if (!manifest.GetError().empty())
        return Fail(error, manifest.GetError());
    for (auto& atlas : atlases)
        if (!atlas.second.Write(out, Archive::Main, error))
            return false;
    if (!out.AddText(Archive::Localized, "properties/localized/K1.xml", WorkbookXml("K1", TextRows(KTexts::kK1))) ||
        !out.AddText(Archive::Localized, "properties/localized/K2.xml", WorkbookXml("K2", TextRows(KTexts::kK2))) ||
        !out.AddText(Archive::Localized, "properties/localized/K3.xml", WorkbookXml("K3", TextRows(KTexts::kK3))))
        return Fail(error, out.GetError());
    return AddScene(out, Archive::Main, KRows::kSceneFiles[0], K1(), error) &&
           AddScene(out, Archive::Main, KRows::kSceneFiles[1], K23(false), error) &&
           AddScene(out, Archive::Main, KRows::kSceneFiles[2], K23(true), error) &&
           AddScene(out, Archive::Main, "properties/CryticMoments/K.xml", Moments(), error);
}

} // namespace DataGen
} // namespace Mivo
