// Location D's scenes, texts, pictures and sounds. Placeholders throughout: flat pictures where a display test
// looks (rubies in the fires, the gate, the doors and cubbies of D2), labelled shapes elsewhere.
#include "tools/qm-data/SceneD.h"

#include "game/locations/LocationDRows.h"
#include "tools/qm-data/Images.h"
#include "tools/qm-data/LocationPictures.h"
#include "tools/qm-data/PixelBuffer.h"
#include "tools/qm-data/Properties.h"
#include "tools/qm-data/RowPlaces.h"
#include "tools/qm-data/Scenes.h"
#include "game/core/SoundIds.h"
#include "game/locations/LocationDTexts.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace Mivo {
namespace DataGen {

namespace {

const char* const kPick = "SOUND_D_PICK";
const char* const kDrop = "SOUND_D_DROP";

struct sObject {
    std::string mName;
    std::string mDef;
    int mX;
    int mY;
    int mWidth;
    int mHeight;
    std::string mHint;
    // The scene writes the object's clip itself, with its pictures inside.
    bool mOwnClip = false;
};

std::string N(const char* format, int n)
{
    char text[64];
    std::snprintf(text, sizeof text, format, n);
    return text;
}

int FireX(int n)
{
    return kDFireX + (n - 1) * kDFireStep;
}

// Button n of D3: two rows, half of them left of the middle and above it.
// D3's ten buttons in two rows of five; the lower row starts right of the HUD's compass corner.
constexpr int D3ButtonX(int n)
{
    return 220 + ((n - 1) % 5) * 180;
}
constexpr int D3ButtonY(int n)
{
    return n <= 5 ? 180 : 560;
}
static_assert(ClearOfHud(D3ButtonX(6), D3ButtonY(6), 36, 36) && ClearOfHud(D3ButtonX(10), D3ButtonY(10), 36, 36),
              "D3's lower buttons under the HUD");

std::string ButtonPicture(int n)
{
    return N("IMAGE_D3_BUTTON%d", n);
}

// A pressed button's lit look: its number in its place, on a lit fill.
std::string LitButtonPicture(int n)
{
    return ButtonPicture(n) + "_ON";
}
constexpr uint32_t kD3LitButton = 0xFFFFE070u;

// A wheel set on an axis of D1's board, and the glow around it.
constexpr int kD1WheelSize = 50;
constexpr uint32_t kD1WheelGlow = 0xFFFFE890u;

void ButtonPlace(int n, int& x, int& y)
{
    x = D3ButtonX(n);
    y = D3ButtonY(n);
}

// The places, sizes and hints of D's rows, keyed to them.
constexpr sRowPlace kD1Places[] = {
    {DRows::Exit, kDGateX, kDGateY, 140, 200, DTexts::kD1ExitHint.mId},
    {DRows::D1GotoD2, 60, 380, 90, 160, DTexts::kD1GotoD2Hint.mId},
    {DRows::D1GotoD3, 520, 110, 140, 90, DTexts::kD1GotoD3Hint.mId},
    {DRows::Table, 512, 420, 300, 200, DTexts::kD1TableHint.mId},
};
static_assert(PlacesEachRow(kD1Places, DRows::kD1Count), "a D1 row without a place");
constexpr sRowPlace kBoardPlaces[] = {
    // Below the board's words in its corner.
    {DRows::Circle, 512, 360, 40, 30, DTexts::kD1CircleHint.mId},
    {DRows::Circle2, 430, 500, 40, 30, DTexts::kD1CircleHint.mId},
    {DRows::Circle3, 512, 500, 40, 30, DTexts::kD1CircleHint.mId},
    {DRows::Circle4, 594, 500, 40, 30, DTexts::kD1CircleHint.mId},
    {DRows::CentralCircle, 512, 420, 50, 50, DTexts::kD1CentralCircleHint.mId},
    {DRows::Scratch, 720, 170, 90, 60, DTexts::kD1ScratchObjectHint.mId},
    {DRows::Axis1, 440, 385, 50, 50, DTexts::kD1AxisHint.mId},
    {DRows::Axis2, 584, 385, 50, 50, DTexts::kD1AxisHint.mId},
    {DRows::Axis3, 440, 455, 50, 50, DTexts::kD1AxisHint.mId},
    {DRows::Axis4, 584, 455, 50, 50, DTexts::kD1AxisHint.mId},
};
static_assert(PlacesEachRow(kBoardPlaces, DRows::kBoardCount), "a board row without a place");
// The faces stand in a row by their numbers.
constexpr int FaceX(int n)
{
    return 150 + (n - 1) * 180;
}
// The faces' row; the way back stands below the first face, so neither lies over the other.
constexpr int kD2FaceY = 250;
constexpr int kD2FaceHeight = 120;
constexpr int kD2WayY = 400;
constexpr sRowPlace kD2Places[] = {
    {DRows::D2GotoD1, 60, kD2WayY, 90, 160, DTexts::kD2GotoD1Hint.mId},
    {DRows::Skeleton, kDSkeletonX, kDSkeletonY, 180, 90, DTexts::kD2SkeletonObjectHint.mId},
    {DRows::Reliefs, 512, 90, 300, 80, DTexts::kD2ReliefsObjectHint.mId},
    // The plates stand clear of the mouse picture of the lesson that points at the skeleton.
    {DRows::StonyPlate1, 318, 470, 60, 140, DTexts::kD2StonyPlateHint.mId},
    {DRows::StonyPlate2, 706, 470, 60, 140, DTexts::kD2StonyPlateHint.mId},
    {DRows::Cuby1, kDCubby1X, kDDoorsY, 130, 130, DTexts::kD2CubbyHint.mId},
    {DRows::Cuby2, kDCubby2X, kDDoorsY, 130, 130, DTexts::kD2CubbyHint.mId},
    {DRows::Face1, FaceX(1), kD2FaceY, 110, kD2FaceHeight, DTexts::kD2FaceHint.mId},
    {DRows::Face2, FaceX(2), kD2FaceY, 110, kD2FaceHeight, DTexts::kD2FaceHint.mId},
    {DRows::Face3, FaceX(3), kD2FaceY, 110, kD2FaceHeight, DTexts::kD2FaceHint.mId},
    {DRows::Face4, FaceX(4), kD2FaceY, 110, kD2FaceHeight, DTexts::kD2FaceHint.mId},
    {DRows::Face5, FaceX(5), kD2FaceY, 110, kD2FaceHeight, DTexts::kD2FaceHint.mId},
};
static_assert(PlacesEachRow(kD2Places, DRows::kD2Count), "a D2 row without a place");
static_assert(kD2WayY - 160 / 2 >= kD2FaceY + kD2FaceHeight / 2 && ClearOfHud(60, kD2WayY, 90, 160),
              "D2's way back over the first face or under the HUD");
constexpr sRowPlace kD3Places[] = {
    {DRows::D3GotoD1, 960, 380, 90, 160, DTexts::kD3GotoD1Hint.mId},
    {DRows::Cubby, 512, 380, 200, 200, DTexts::kD3CubbyHint.mId},
};
static_assert(PlacesEachRow(kD3Places, DRows::kD3Count), "a D3 row without a place");

template <size_t N>
void AddRowObjects(std::vector<sObject>& objects, const sSceneRow* rows, const sRowPlace (&places)[N])
{
    for (const sRowPlace& place : places)
        objects.push_back({rows[place.mRow].mName, rows[place.mRow].mDef, place.mX, place.mY, place.mWidth,
                           place.mHeight, place.mHint});
}

std::vector<sObject> Objects(int scene)
{
    std::vector<sObject> objects;
    if (scene == 1) {
        AddRowObjects(objects, DRows::kD1, kD1Places);
        AddRowObjects(objects, DRows::kBoard, kBoardPlaces);
        const sSceneFamily& fires = DRows::kFires;
        for (int n = fires.mFirst; n <= fires.mLast; ++n)
            objects.push_back({FamilyName(fires, n), FamilyDef(fires, n), FireX(n), kDFireSlotY, 70, kDFireHeight,
                               DTexts::kD1FireHint.mId, true});
    } else if (scene == 2) {
        AddRowObjects(objects, DRows::kD2, kD2Places);
        for (sObject& object : objects)
            for (DRows::eD2 face : DRows::kFaces)
                if (object.mName == DRows::kD2[face].mName)
                    object.mOwnClip = true;
    } else if (scene == 3) {
        AddRowObjects(objects, DRows::kD3, kD3Places);
        const sSceneFamily& paintings = DRows::kPaintings;
        // Clear of the way back on the right, so its arrow stands over the way alone.
    const int px[4] = {120, 300, 700, 850};
        for (int n = paintings.mFirst; n <= paintings.mLast; ++n)
            objects.push_back({FamilyName(paintings, n), FamilyDef(paintings, n), px[n - paintings.mFirst], 370, 120,
                               100, DTexts::kD3PaintingsHint.mId});
        const sSceneFamily& buttons = DRows::kButtons;
        for (int n = buttons.mFirst; n <= buttons.mLast; ++n) {
            int x = 0;
            int y = 0;
            ButtonPlace(n, x, y);
            objects.push_back({FamilyName(buttons, n), FamilyDef(buttons, n), x, y, 36, 36, "", true});
        }
    }
    return objects;
}

// The warnings every room may show, by scene variable.
const std::pair<const char*, const char*> kWarnings[] = {
    {"UseMacheteFire", DTexts::kDUseMacheteFire.mId},
    {"UseMacheteScratch1", DTexts::kDUseMacheteScratch1.mId},
    {"UseMacheteScratch2", DTexts::kDUseMacheteScratch2.mId},
    {"UseMacheteAxis", DTexts::kDUseMacheteAxis.mId},
    {"UseRubyAxis", DTexts::kDUseRubyAxis.mId},
    {"UseMacheteCircle", DTexts::kDUseMacheteCircle.mId},
    {"UseMacheteCentralCircle", DTexts::kDUseMacheteCentralCircle.mId},
    {"UseMacheteSkeleton", DTexts::kDUseMacheteSkeleton.mId},
    {"UseMacheteReliefs", DTexts::kDUseMacheteReliefs.mId},
    {"UseMacheteStonyPlate", DTexts::kDUseMacheteStonyPlate.mId},
    {"UseMacheteCubby", DTexts::kDUseMacheteCubby.mId},
    {"UseMachetePaintings", DTexts::kDUseMachetePaintings.mId},
};

struct sItem {
    const char* mDef;
    const char* mPicture;
    const char* mHint;
};

const sItem kItems[] = {
    {DRows::kBlackRuby.mDef, "IMAGE_D_BLACK_RUBY", DTexts::kDBlackRubyHint.mId},
    {DRows::kRubies[0].mDef, "IMAGE_D_RUBY", DTexts::kDRubyHint.mId},
    {DRows::kRubies[1].mDef, "IMAGE_D_RUBY", DTexts::kDRubyHint.mId},
    {DRows::kRubies[2].mDef, "IMAGE_D_RUBY", DTexts::kDRubyHint.mId},
    {DRows::kWheel.mDef, "IMAGE_D_WHEEL", DTexts::kDWheelHint.mId},
    {ItemRows::kMachete.mDef, "IMAGE_D_MACHETE", DTexts::kDMacheteHint.mId},
};

void Image(SceneWriter& scene, const std::string& name, const std::string& picture, int x, int y, bool visible)
{
    SceneWriter::Attributes attributes = At(name, x, y, visible ? SceneWriter::Attributes{} : SceneWriter::Attributes{{"visible", "0"}});
    attributes.emplace_back("Path", picture);
    scene.Empty("Image", attributes);
}

// A strip of frames side by side, each a labelled shape, declared as an animation.
bool AddAnimatedPicture(ManifestWriter& manifest, DataFolder& out, const std::string& id, const std::string& path,
                        int width, int height, int frames, std::string* error)
{
    ManifestWriter::Attributes extra;
    if (frames > 1)
        extra = {{"cols", std::to_string(frames)}, {"rows", "1"}, {"anim", "loop"}, {"framedelay", "10"}};
    manifest.Add("Image", id, path, extra);
    // Eyes in the dark and a crawling spider: scenery without words.
    if (!out.Add(Archive::Main, path + ".png", EncodePng(PaintButton(width * frames, height, Shape::Ellipse, id, ""))))
        return Fail(error, out.GetError());
    return true;
}

// The outline and name of an object of the room, over what the room draws in its place; a way's picture, whole,
// under the arrow that points along it.
std::string OutlineOf(int which, const sObject& object)
{
    return FoundPictureId("D" + std::to_string(which), object.mDef);
}

// The objects whose words stand on a plate along their top (or bottom), the middle left open for what is set there (a wheel
// on an axis, rubies in a face's eyes); a filled copy of the outline takes the press over all their place. Saves of
// earlier builds name the outline with its words in the middle, kept under its own id.
bool TopOutlined(const sObject& object)
{
    for (const char* def : {"SmallAxisDef", "AxisDef", "FaceNormalDef", "Face2Def", "Face1Def", "SkeletonDef"})
        if (object.mDef == def)
            return true;
    return false;
}

// The picture an object is drawn by.
std::string DrawnOf(int which, const sObject& object)
{
    return OutlineOf(which, object) + (TopOutlined(object) ? "_TOP" : "");
}

// The picture an object is clicked and used by.
std::string HitOf(int which, const sObject& object)
{
    return TopOutlined(object) ? DrawnOf(which, object) + "_HIT" : OutlineOf(which, object);
}

// The skeleton's lesson points at its middle from the upper right: its words stand along its bottom edge.
bool WordsAtBottom(const sObject& object)
{
    return object.mDef == "SkeletonDef";
}

bool IsWay(const sObject& object)
{
    return object.mName.find("Goto") != std::string::npos;
}

// What the rooms' texts call each definition's objects, written on their pictures.
std::string Words(const std::string& def)
{
    static const std::vector<FoundWordsRow> kWords = {
        {"ExitDef", "Gate"},
        {"D1GotoD2Def", "Passage to the left"},
        {"D1GotoD3Def", "Passage further in"},
        {"TableDef", "Stone board"},
        {"FireSlotDef", "Fire"},
        {"CircleDef", "Stone circle"},
        {"FrontCircleDef", "Stone circle"},
        {"CentralCircleDef", "Central circle"},
        {"ScratchDef", "Scratches"},
        {"SmallAxisDef", "Axis"},
        {"AxisDef", "Axis"},
        {"D2GotoD1Def", "Back to the fires"},
        {"SkeletonDef", "Old bones"},
        {"ReliefsDef", "Reliefs"},
        {"StonyPlateDef", "Stony plate"},
        {"FaceNormalDef", "Stone face"},
        {"Face2Def", "Stone face"},
        {"Face1Def", "Stone face"},
        {"CubyDef", "Cubby"},
        {"D3GotoD1Def", "Back to the fires"},
        {"CubbyDef", "Cubby"},
        {"PaintingsDef", "Paintings"},
        {"ButtonDef", "Button"},
    };
    return WordsFor(kWords, def);
}

// A way's arrow stands at the way's foot, a wide way's at its right end: as it slides in from below and bobs, it
// leaves the way's words alone. D3's stands higher: it slides in from above the lower row of buttons, clear of
// their numbers.
constexpr int kDArrowSize = 48;
constexpr int kDArrowSlide = 100;
void WayArrowPlace(const sObject& way, int& x, int& y)
{
    const bool wide = way.mWidth > way.mHeight;
    x = wide ? way.mX + way.mWidth / 2 - kDArrowSize / 2 - 3 : way.mX;
    y = wide ? way.mY : way.mY + way.mHeight / 2 - kDArrowSize / 2;
    if (way.mName == DRows::kD3[DRows::D3GotoD1].mName)
        y = std::min(y, D3ButtonY(6) - 36 / 2 - 2 - kDArrowSlide - kDArrowSize / 2);
}

// The arrow's clip at the place of the room's way.
void WayArrow(SceneWriter& scene, const char* arrow, int which, const char* way)
{
    for (const sObject& object : Objects(which))
        if (object.mName == way) {
            int x = 0;
            int y = 0;
            WayArrowPlace(object, x, y);
            Clip(scene, arrow, x, y);
        }
}

// The room's ways, each under its arrow: written before the arrows.
void Ways(SceneWriter& scene, int which)
{
    for (const sObject& object : Objects(which))
        if (IsWay(object))
            FoundObjectClip(scene, object.mName, object.mX, object.mY, DrawnOf(which, object));
}

// In an object's own clip, under its own pictures.
void OwnOutline(SceneWriter& scene, int which, const std::string& name)
{
    for (const sObject& object : Objects(which))
        if (object.mName == name)
            scene.Empty("Image", {{"name", "Outline"}, {"Path", DrawnOf(which, object)}});
}

void Head(SceneWriter& scene, int which)
{
    scene.Open("scene").Open("variables");
    for (const auto& warning : kWarnings)
        Var(scene, warning.first, warning.second);
    // The rooms change without the walking sound.
    Var(scene, "mbNoWalkSnd", "true");
    // A use no object answers is told.
    Var(scene, "DefaultCantUse", DTexts::kDCantUse.mId);
    const sTextRow starts[] = {DTexts::kD1Start, DTexts::kD2Start, DTexts::kD3Start};
    AskedStartText(scene, starts[which - 1].mId);
    if (which == 3)
        for (int n = DRows::kButtons.mFirst; n <= DRows::kButtons.mLast; ++n)
            Var(scene, FamilyName(DRows::kButtons, n), N("D3_BUTTON%d", n));
    for (const sObject& object : Objects(which))
        if (!object.mDef.empty())
            FoundObjectDef(scene, object.mDef, object.mWidth, object.mHeight, object.mHint, HitOf(which, object));
    for (const sItem& item : kItems)
        LocationItemDef(scene, item.mDef, item.mPicture, kPick, kDrop, item.mHint);
    scene.Close();
    LocationLibrary(scene, "IMAGE_D_GLOW", "IMAGE_D_PTR", "IMAGE_D_PTR", {{"Arrow", "IMAGE_D_ARROW"}, {"ArrowL", "IMAGE_D_ARROW"}});
    scene.Open("root");
}

void Tail(SceneWriter& scene, int which)
{
    for (const sObject& object : Objects(which)) {
        if (object.mOwnClip || IsWay(object))
            continue;
        if (!object.mDef.empty())
            FoundObjectClip(scene, object.mName, object.mX, object.mY, DrawnOf(which, object));
        else
            Clip(scene, object.mName, object.mX, object.mY);
    }
    Clip(scene, "FlyingBat", 0, 0);
    if (which != 1)
        for (int k = 1; k <= 3; ++k)
            Clip(scene, N("Eyes%d", k), 250 + 260 * (k - 1), which == 2 ? 160 : 120);
    LocationHudPlaces(scene);
    if (which == 3)
        Clip(scene, "List", 157, 690);
    scene.Close().Close();
}

SceneWriter D1()
{
    SceneWriter scene;
    Head(scene, 1);
    Image(scene, "Background", "IMAGE_D1_BACKGROUND", 512, 384, true);
    Image(scene, "Gate", "IMAGE_D1_GATE", kDGateX, kDGateY, true);
    Image(scene, "TablePicture", "IMAGE_D1_TABLE", 512, 420, true);
    const int axes[4][2] = {{440, 385}, {584, 385}, {440, 455}, {584, 455}};
    for (int n = 1; n <= 4; ++n) {
        if (n >= 2)
            LocationFader(scene, N("WheelOnBoard%d", n), "IMAGE_D1_WHEEL_ON_BOARD", axes[n - 1][0], axes[n - 1][1], true);
        LocationFader(scene, N("WheelGlowIns%d", n), "IMAGE_D1_WHEEL_GLOW", axes[n - 1][0], axes[n - 1][1], true);
        LocationFader(scene, N("WheelGlow%d", n), "IMAGE_D1_WHEEL_GLOW", axes[n - 1][0], axes[n - 1][1], true);
        LocationFader(scene, N("Eyes%d", n), "IMAGE_D1_EYE", 462 + (n - 1) * 33, 300, true);
    }
    Image(scene, "SmallWheel", "IMAGE_D1_WHEEL_ON_BOARD", axes[0][0], axes[0][1], true);
    const sSceneFamily& fires = DRows::kFires;
    for (int n = fires.mFirst; n <= fires.mLast; ++n) {
        scene.Open("clip", At(FamilyName(fires, n), FireX(n), kDFireSlotY));
        OwnOutline(scene, 1, FamilyName(fires, n));
        // The flame burns below the ruby's place, so the rubies show over the bare wall; the slot takes both.
        const int ruby = kDFireY - kDFireSlotY;
        Image(scene, "flame", "IMAGE_D1_FIRE", 0, ruby + kDFlameDrop, true);
        Image(scene, "red", "IMAGE_D1_RUBY_RED", 0, ruby, false);
        Image(scene, "black", "IMAGE_D1_RUBY_BLACK", 0, ruby, false);
        scene.Close();
    }
    // Clear of the fires' slots below them.
    const int rubies[3][2] = {{220, 470}, {330, 470}, {720, 470}};
    for (int i = 0; i < 3; ++i) {
        scene.Open("clip", At(N("Ruby%d", i + 1), rubies[i][0], rubies[i][1]));
        Clip(scene, "Ruby", 0, 0);
        scene.Close();
    }
    Image(scene, "GlowWorm", "IMAGE_D1_GLOW_WORM", 1030, 440, true);
    Image(scene, "Shadow", "IMAGE_D1_SHADOW", 620, 0, true);
    Clip(scene, "M1", 512, 330);
    // Each arrow stands on the way it points along, so a click on it goes there.
    Ways(scene, 1);
    Clip(scene, "MacroE", kDGateX + 40, kDGateY - 50);
    WayArrow(scene, "ArrowD2", 1, DRows::kD1[DRows::D1GotoD2].mName);
    WayArrow(scene, "ArrowD3", 1, DRows::kD1[DRows::D1GotoD3].mName);
    Tail(scene, 1);
    return scene;
}

SceneWriter D2()
{
    SceneWriter scene;
    Head(scene, 2);
    Image(scene, "Background", "IMAGE_D2_BACKGROUND", 512, 384, true);
    // Behind the doors: the two cubbies with their locks and the places of their wheels.
    for (int k = 1; k <= 2; ++k) {
        const int x = k == 1 ? kDCubby1X : kDCubby2X;
        Image(scene, N("CubbyPicture%d", k), "IMAGE_D2_CUBBY", x, kDDoorsY, true);
        Image(scene, N("teeth%d", k), "IMAGE_D2_TEETH", x, kDDoorsY, true);
        Clip(scene, N("Wheel%d", k), x, kDDoorsY + 20);
    }
    scene.Open("clip", At("Doors", kDDoorsX, kDDoorsY));
    Image(scene, "Picture", "IMAGE_D2_DOORS", 0, 0, true);
    Image(scene, "Top", "IMAGE_D2_DOORS_TOP", 0, -90, true);
    scene.Close();
    for (int n = 1; n <= 5; ++n) {
        const int x = FaceX(n);
        Image(scene, N("FacePicture%d", n), "IMAGE_D2_FACE", x, 250, true);
        LocationFader(scene, N("GlowEyes%d", n), "IMAGE_D2_EYES_GLOW", x, 230, true);
        LocationFader(scene, N("GlowEyesBig%d", n), "IMAGE_D2_EYES_BIG", x, 230, true);
    }
    for (int n : {2, 4}) {
        const int x = FaceX(n);
        LocationFader(scene, N("GlowEyes%da", n), "IMAGE_D2_EYES_RED", x, 230, true);
    }
    for (int n = 1; n <= 5; ++n) {
        scene.Open("clip", At(DRows::kD2[DRows::kFaces[n - 1]].mName, FaceX(n), 250));
        OwnOutline(scene, 2, DRows::kD2[DRows::kFaces[n - 1]].mName);
        if (n == 2) {
            Image(scene, "red1", "IMAGE_D1_RUBY_RED", -20, -20, false);
            Image(scene, "red2", "IMAGE_D1_RUBY_RED", 20, -20, false);
            Image(scene, "black1", "IMAGE_D1_RUBY_BLACK", -20, -20, false);
            Image(scene, "black2", "IMAGE_D1_RUBY_BLACK", 20, -20, false);
        } else if (n == 4) {
            Image(scene, "red1", "IMAGE_D1_RUBY_RED", 0, -20, false);
            Image(scene, "black1", "IMAGE_D1_RUBY_BLACK", 0, -20, false);
        }
        scene.Close();
    }
    Clip(scene, "Spider", 900, 110);
    Clip(scene, "M1", kDCubby1X, kDDoorsY - 100);
    Clip(scene, "M2", kDCubby2X, kDDoorsY - 100);
    Ways(scene, 2);
    WayArrow(scene, "ArrowD1", 2, DRows::kD2[DRows::D2GotoD1].mName);
    Tail(scene, 2);
    return scene;
}

SceneWriter D3()
{
    SceneWriter scene;
    Head(scene, 3);
    Image(scene, "Background", "IMAGE_D3_BACKGROUND", 512, 384, true);
    Image(scene, "CubbyInside", "IMAGE_D3_CUBBY", 512, 380, true);
    scene.Open("clip", At("Doors", 512, 380));
    Image(scene, "Left", "IMAGE_D3_DOOR", -50, 0, true);
    Image(scene, "Right", "IMAGE_D3_DOOR", 50, 0, true);
    scene.Close();
    const sSceneFamily& buttons = DRows::kButtons;
    for (int n = buttons.mFirst; n <= buttons.mLast; ++n) {
        int x = 0;
        int y = 0;
        ButtonPlace(n, x, y);
        // The glow under the button, around it: the pressed button's number stays in sight.
        scene.Open("clip", At(N("ButtonGlow%d", n), x, y));
        LocationFader(scene, "glow", "IMAGE_D_GLOW", 0, 0, true);
        scene.Close();
        scene.Open("clip", At(FamilyName(buttons, n), x, y));
        // The button's own picture once it takes clicks: its number is its name on the list.
        Image(scene, "off", ButtonPicture(n), 0, 0, true);
        NoteSearchEntry(ButtonPicture(n), N("D3_BUTTON%d", n));
        LocationFader(scene, "on", LitButtonPicture(n), 0, 0, true);
        scene.Close();
    }
    Clip(scene, "Wheel", 512, 400);
    Ways(scene, 3);
    WayArrow(scene, "ArrowD1", 3, DRows::kD3[DRows::D3GotoD1].mName);
    Tail(scene, 3);
    return scene;
}

// Cutscene 3, after the gate of D1: one picture of its own group and two texts.
std::string Cutscene3()
{
    return "<?xml version=\"1.0\"?>\n"
           "<cutscene>\n"
           "  <frame time=\"2\">\n"
           "    <image name=\"IMAGE_CUTSCENE_3\" positionX=\"512\" positionY=\"360\" fadeInTime=\"0.3\" time=\"1.4\" "
           "fadeOutTime=\"0.3\"/>\n"
           "    <text sText=\"L#CUTSCENE_3_1\" positionX=\"512\" positionY=\"640\" fadingTime=\"0.3\" time=\"1.2\"/>\n"
           "    <sound id=\"SND_CUTSCENE_CHIME\" delay=\"0.2\"/>\n"
           "  </frame>\n"
           "  <frame time=\"2\">\n"
           "    <image name=\"IMAGE_CUTSCENE_3\" positionX=\"512\" positionY=\"360\" time=\"2\"/>\n"
           "    <text sText=\"L#CUTSCENE_3_2\" positionX=\"512\" positionY=\"640\"/>\n"
           "  </frame>\n"
           "</cutscene>\n";
}

SceneWriter Moments()
{
    SceneWriter scene;
    scene.Open("scene").Open("variables");
    Var(scene, "DisplayTime", "3");
    scene.Close().Open("root");
    Image(scene, "Moment", "IMAGE_D_MOMENT", 512, 384, true);
    scene.Close().Close();
    return scene;
}


PropertyRows D1Texts()
{
    PropertyRows rows = TextRows(DTexts::kD1);
    for (const auto& row : TextRows(DTexts::kCommon))
        rows.push_back(row);
    for (int n = 1; n <= 3; ++n)
        rows.emplace_back(DTexts::kCutsceneNotes + std::to_string(n),
                          N("The gate opened and the way led on (%d).", n));
    // The cutscene's own texts, apart from the notebook's.
    rows.emplace_back("CUTSCENE_3_1", "Cutscene 3: the gate rises");
    rows.emplace_back("CUTSCENE_3_2", "Cutscene 3: and the way leads on");
    return rows;
}

PropertyRows D2Texts()
{
    PropertyRows rows = TextRows(DTexts::kD2);
    for (const auto& row : TextRows(DTexts::kCommon))
        rows.push_back(row);
    return rows;
}

PropertyRows D3Texts()
{
    PropertyRows rows = TextRows(DTexts::kD3);
    for (int n = 1; n <= 10; ++n)
        rows.emplace_back(N("D3_BUTTON%d", n), N("Button %d", n));
    for (const auto& row : TextRows(DTexts::kCommon))
        rows.push_back(row);
    return rows;
}

LocationGroup Group(int which)
{
    const char* const folders[3] = {"locations/D1", "locations/D2", "locations/D3"};
    const char* const groups[3] = {"MacroD1Game", "MacroD2Game", "MacroD3Game"};
    const char* const atlases[3] = {"properties/atlases/Location_D1_atlas.xml",
                                    "properties/atlases/Location_D2_atlas.xml", ""};
    LocationGroup group{groups[which - 1], folders[which - 1], atlases[which - 1], {}, {}};
    auto& p = group.mPictures;
    const bool atlas = which != 3;
    if (which == 1) {
        p.push_back({"IMAGE_D1_BACKGROUND", 1024, 768, Shape::Rectangle, false, kDD1Background});
        p.push_back({"IMAGE_D1_GATE", 140, 200, Shape::Rectangle, false, kDGateColour});
        p.push_back({"IMAGE_D1_RUBY_RED", 40, 40, Shape::Rectangle, true, kDRedRubyColour});
        p.push_back({"IMAGE_D1_RUBY_BLACK", 40, 40, Shape::Rectangle, true, kDBlackRubyColour});
        for (const LocationPicture& picture :
             {LocationPicture{"IMAGE_D1_TABLE", 300, 200, Shape::Ellipse}, {"IMAGE_D1_FIRE", 70, 70, Shape::Diamond},
              {"IMAGE_D1_WHEEL_ON_BOARD", kD1WheelSize, kD1WheelSize, Shape::Ellipse, false, 0, "Wheel"},
              {"IMAGE_D1_WHEEL_GLOW", kD1WheelSize + 10, kD1WheelSize + 10, Shape::SoftHole},
              {"IMAGE_D1_EYE", 24, 16, Shape::Ellipse}, {"IMAGE_D1_GLOW_WORM", 12, 12, Shape::Ellipse},
              {"IMAGE_D1_SHADOW", 60, 200, Shape::Ellipse}, {"IMAGE_D_PTR", 64, 104, Shape::Arrow},
              {"IMAGE_D_PTR_OVER", 64, 104, Shape::Arrow}, {"IMAGE_D_ARROW", 48, 48, Shape::Arrow},
              {"IMAGE_D_ARROW_OVER", 48, 48, Shape::Arrow}, {"IMAGE_D_GLOW", 48, 48, Shape::SoftHole},
              {"IMAGE_D_MOMENT", 300, 120, Shape::Frame}})
            p.push_back({picture.mId, picture.mWidth, picture.mHeight, picture.mShape, true, 0, picture.mLabel});
        // The shadow that walks past now and then is a soft shade of the wall it crosses: no click uses it, and a
        // solid shape would be taken for a thing to click.
        ShadePictures(group, {{"IMAGE_D1_SHADOW", 0x04080Cu}});
        // A wheel's glow lights around the wheel on its axis, clear over it: its words stay as they are.
        for (LocationPicture& picture : p)
            if (picture.mId == "IMAGE_D1_WHEEL_GLOW") {
                const int margin = (picture.mWidth - kD1WheelSize) / 2;
                picture.mHaloColour = kD1WheelGlow;
                picture.mHaloBox = {margin, margin, kD1WheelSize, kD1WheelSize};
            }
        // Each item says what its hint calls it; round, so two short lines fit inside.
        for (const auto& [item, words] : {std::pair<const char*, const char*>{"IMAGE_D_BLACK_RUBY", "Black ruby"},
                                          {"IMAGE_D_RUBY", "Ruby"},
                                          {"IMAGE_D_WHEEL", "Wheel"},
                                          {"IMAGE_D_MACHETE", ""}})
            for (LocationPicture picture : ItemPictures(item, Shape::Ellipse)) {
                picture.mLabel = words;
                p.push_back(picture);
            }
        group.mSounds = {Snd::SOUND_D_FIRE,           Snd::SOUND_D_RUBY_INTO_FIRE, Snd::SOUND_D_RUBY_FROM_FIRE,
                         Snd::SOUND_D_WHEEL_INTO_AXIS, Snd::SOUND_D_FOOTSTEP,      kPick,
                         kDrop};
    } else if (which == 2) {
        p.push_back({"IMAGE_D2_BACKGROUND", 1024, 768, Shape::Rectangle});
        p.push_back({"IMAGE_D2_CUBBY", 130, 130, Shape::Rectangle, atlas, kDCubbyColour});
        p.push_back({"IMAGE_D2_DOORS", 330, 200, Shape::Rectangle, atlas, kDDoorsColour});
        for (const LocationPicture& picture :
             {LocationPicture{"IMAGE_D2_DOORS_TOP", 330, 40, Shape::Bar}, {"IMAGE_D2_TEETH", 60, 30, Shape::Bar},
              {"IMAGE_D2_FACE", 110, 120, Shape::Ellipse}, {"IMAGE_D2_EYES_GLOW", 60, 20, Shape::Ellipse},
              {"IMAGE_D2_EYES_BIG", 90, 30, Shape::Ellipse}, {"IMAGE_D2_EYES_RED", 60, 20, Shape::Diamond}})
            p.push_back({picture.mId, picture.mWidth, picture.mHeight, picture.mShape, true});
        group.mSounds = {Snd::SOUND_D_RUBY_INTO_MASK};
    } else {
        p.push_back({"IMAGE_D3_BACKGROUND", 1024, 768, Shape::Rectangle});
        for (const LocationPicture& picture :
             {LocationPicture{"IMAGE_D3_CUBBY", 200, 200, Shape::Frame}, {"IMAGE_D3_DOOR", 100, 200, Shape::Rectangle},
              {"IMAGE_D3_BUTTON_ON", 36, 36, Shape::Diamond}})
            p.push_back(picture);
        // The buttons' picture before they showed their numbers, and their lit look that covered the numbers,
        // which saves made then still name.
        p.push_back({"IMAGE_D3_BUTTON", 36, 36, Shape::Rectangle, false, 0, "Button"});
        // Each button is found by the entry that names its number, and shows it, lit too.
        for (int n = DRows::kButtons.mFirst; n <= DRows::kButtons.mLast; ++n) {
            p.push_back({ButtonPicture(n), 36, 36, Shape::Rectangle, false, 0, N("Button %d", n)});
            LocationPicture lit{LitButtonPicture(n), 36, 36, Shape::Rectangle, false, 0, N("Button %d", n)};
            lit.mLit = kD3LitButton;
            p.push_back(lit);
        }
        group.mSounds = {Snd::SOUND_D_HO_BUTTON_PRESS, Snd::SOUND_D_CUBBY_OPEN};
    }
    const std::string prefix = "D" + std::to_string(which);
    for (const sObject& object : Objects(which)) {
        if (object.mDef.empty())
            continue;
        // The ruby in its fire and the doors before the cubbies show in the middles, clear of the words, and the
        // board's circles and axes in the board's. The fire takes the press wherever its flame and ruby are drawn:
        // its inside is the wall's own colour.
        if (object.mDef == "FireSlotDef" || object.mDef == "CubyDef" || object.mDef == "TableDef") {
            AddFoundCornerOutline(p, prefix, object.mDef, object.mWidth, object.mHeight, Words(object.mDef),
                                  object.mDef == "FireSlotDef" ? kDD1Background : 0);
            continue;
        }
        if (TopOutlined(object))
            AddTopOutline(p, DrawnOf(which, object), HitOf(which, object), object.mWidth, object.mHeight,
                          Words(object.mDef), WordsAtBottom(object));
        if (IsWay(object)) {
            // Its words on a band, clear of its arrow's way.
            AddFoundPicture(p, prefix, object.mDef, object.mWidth, object.mHeight);
            for (LocationPicture& picture : p)
                picture.mBand = picture.mBand || picture.mId == FoundPictureId(prefix, object.mDef);
            int x = 0;
            int y = 0;
            WayArrowPlace(object, x, y);
            KeepWordsClear(p, FoundPictureId(prefix, object.mDef),
                           PointerWayOver(x, y, kDArrowSize, kDArrowSize, object.mX, object.mY, object.mWidth,
                                          object.mHeight));
        } else
            AddFoundOutline(p, prefix, object.mDef, object.mWidth, object.mHeight);
        NameFound(p, prefix, object.mDef, Words(object.mDef));
    }
    return group;
}

} // namespace

bool LocationDObjectPosition(const std::string& name, int scene, int& x, int& y)
{
    for (const sObject& object : Objects(scene))
        if (object.mName == name) {
            x = object.mX;
            y = object.mY;
            return true;
        }
    return false;
}

bool AddLocationD(ManifestWriter& manifest, DataFolder& out, std::string* error)
{
    for (int which = 1; which <= 3; ++which)
        if (!AddLocationGroup(manifest, out, Group(which), error))
            return false;
    const LocationGroup cutscene{"Cutscene3",
                                 "cutscenes/3",
                                 "properties/atlases/Cutscene3_atlas.xml",
                                 {{"IMAGE_CUTSCENE_3", 400, 240, Shape::Rectangle, true, 0, "Cutscene 3"}},
                                 {}};
    if (!AddLocationGroup(manifest, out, cutscene, error))
        return false;
    if (!out.AddText(Archive::Main, "properties/Cutscenes/Cutscene3.xml", Cutscene3()))
        return Fail(error, out.GetError());
    // The ambient pictures: the eyes in the dark blink in four frames, the spider crawls in eight.
    manifest.BeginSection("MacroD2Game", "images/locations/D2");
    if (!AddAnimatedPicture(manifest, out, "IMAGE_MACRO_D_EYES", "images/locations/D2/MacroEyes", 48, 20, 4, error) ||
        !AddAnimatedPicture(manifest, out, "IMAGE_MACRO_D_EYES_2", "images/locations/D2/MacroEyesGlow", 48, 20, 1,
                            error) ||
        !AddAnimatedPicture(manifest, out, "IMAGE_MD2_SPIDER", "images/locations/D2/Spider", 40, 60, 8, error))
        return false;
    if (!out.AddText(Archive::Localized, "properties/localized/D1.xml", WorkbookXml("D1", D1Texts())) ||
        !out.AddText(Archive::Localized, "properties/localized/D2.xml", WorkbookXml("D2", D2Texts())) ||
        !out.AddText(Archive::Localized, "properties/localized/D3.xml", WorkbookXml("D3", D3Texts())))
        return Fail(error, out.GetError());
    return AddScene(out, Archive::Main, DRows::kSceneFiles[0], D1(), error) &&
           AddScene(out, Archive::Main, DRows::kSceneFiles[1], D2(), error) &&
           AddScene(out, Archive::Main, DRows::kSceneFiles[2], D3(), error) &&
           AddScene(out, Archive::Main, "properties/CryticMoments/D.xml", Moments(), error);
}

} // namespace DataGen
} // namespace Mivo
