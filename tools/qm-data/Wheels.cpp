// The wheels minigame's data. The table stands in the middle of the screen; seven arms carry the wheels, the
// first four at the angles of the first stage and the other three out of sight until their stage; the centre
// holds the reset button, the goal's symbol and its glow; the signs and eyes of each solved goal, the two
// letters' backgrounds, the lava and the fires lie around it.
#include "tools/qm-data/Wheels.h"

#include <cmath>
#include <cstdio>
#include <map>

#include "tools/qm-data/Atlases.h"
#include "tools/qm-data/Images.h"
#include "tools/qm-data/LocationPictures.h"
#include "tools/qm-data/PixelBuffer.h"
#include "tools/qm-data/Properties.h"
#include "tools/qm-data/Scenes.h"
#include "tools/qm-data/Sounds.h"
#include "game/core/SoundIds.h"
#include "game/minigames/Wheels2DTexts.h"

namespace Mivo {
namespace DataGen {

const char* const kWheelsTestSceneNoVariables = "properties/test/SceneWheels2D_NoVariables.xml";
const char* const kWheelsTestSceneComplexityZero = "properties/test/SceneWheels2D_ComplexityZero.xml";
const char* const kWheelsTestSceneMaxWheelsNine = "properties/test/SceneWheels2D_MaxWheelsNine.xml";

namespace {

const char* const kTextureFolder = "properties/atlases/textures";
const char* const kImageFolder = "images/wheels";
const char* const kSoundFolder = "sounds/wheels";
constexpr int kArms = 7;

using L = WheelsLayout;

std::string Num(double value)
{
    char text[32];
    std::snprintf(text, sizeof(text), "%g", value);
    return text;
}

PixelBuffer PaintRing(int outer, int inner, uint32_t argb)
{
    const int size = outer * 2;
    PixelBuffer picture(size, size, 0);
    const float centre = (size - 1) * 0.5f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float dx = x - centre, dy = y - centre;
            const float r = std::sqrt(dx * dx + dy * dy);
            if (r >= inner && r <= outer)
                picture.Set(x, y, argb);
        }
    return picture;
}

// A disc with the orientation mark on its right, so a turned wheel shows where it points.
PixelBuffer PaintWheel()
{
    PixelBuffer picture = PaintRing(L::kWheelSize / 2, 0, L::kWheelColour);
    const int half = L::kMarkSize / 2;
    const int centre = L::kWheelSize / 2;
    picture.FillRect(centre + L::kMarkOffset - half, centre - half, L::kMarkSize, L::kMarkSize, L::kMarkColour);
    return picture;
}

// The dial fixed round a wheel: a notch for each orientation v, at (v + 0.5) x 90 degrees counter-clockwise from the
// arm's outward way (where the mark points when the wheel shows v), in the colour of goal v.
PixelBuffer PaintDial()
{
    const int size = L::kNotchOuter * 2;
    PixelBuffer picture(size, size, 0);
    const float centre = (size - 1) * 0.5f;
    for (int v = 0; v < 4; ++v) {
        const float radians = (v + 0.5f) * 90.0f * 3.14159265f / 180.0f;
        const float ux = std::cos(radians);
        const float uy = -std::sin(radians);
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                const float dx = x - centre, dy = y - centre;
                const float along = dx * ux + dy * uy;
                const float across = std::fabs(dx * uy - dy * ux);
                if (along >= L::kNotchInner && along <= L::kNotchOuter - 1 && across <= L::kNotchHalfWidth)
                    picture.Set(x, y, L::kGoalColours[v]);
            }
    }
    return picture;
}

struct Picture {
    const char* mId;
    const char* mGroup;
    const char* mAtlas;
    PixelBuffer mPicture;
};

const char* const kWheelsAtlas = "properties/atlases/Minigame_Wheels_atlas.xml";
const char* const kD3Atlas = "properties/atlases/Location_D3_atlas.xml";
const char* const kK3Atlas = "properties/atlases/Location_K3_atlas.xml";

// The board's words are its lessons': the RESET stone. The table, the eyes and the backgrounds are scenery no
// click uses.
PixelBuffer Said(const char* id, int width, int height, Shape shape, const std::string& words = std::string())
{
    return PaintBoardPicture({"Wheels2D"}, id, width, height, shape, words);
}

std::vector<Picture> Pictures()
{
    const char* const G = "WheelsMinigame2D";
    std::vector<Picture> pictures = {
        {"IMAGE_WHEELS2D_TABLE", G, kWheelsAtlas, Said("IMAGE_WHEELS2D_TABLE", 220, 220, Shape::Ellipse)},
        {"IMAGE_WHEELS2D_ARM", G, kWheelsAtlas, PixelBuffer(180, 16, 0xFF8A6A3Au)},
        {"IMAGE_WHEELS2D_WHEEL", G, kWheelsAtlas, PaintWheel()},
        {"IMAGE_WHEELS2D_DIAL", G, kWheelsAtlas, PaintDial()},
        {"IMAGE_WHEELS2D_WHEEL_GLOW", G, kWheelsAtlas, PaintRing(56, 48, 0xC0FFFFFFu)},
        {"IMAGE_WHEELS2D_GOOD_GLOW", G, kWheelsAtlas, PaintRing(L::kGoodGlowOuter, L::kGoodGlowInner, 0xFFFFFFFFu)},
        {"IMAGE_WHEELS2D_SPAWN", G, kWheelsAtlas, PaintRing(60, 30, 0xFFFFF0C0u)},
        {"IMAGE_WHEELS2D_RESET", G, kWheelsAtlas, Said("IMAGE_WHEELS2D_RESET", 72, 72, Shape::Diamond, "RESET")},
        {"IMAGE_WHEELS2D_CENTER_GLOW", G, kWheelsAtlas, PaintRing(100, 76, 0xA0FFFFFFu)},
        {"IMAGE_WHEELS2D_EYES", G, kWheelsAtlas, Said("IMAGE_WHEELS2D_EYES", 96, 32, Shape::Ellipse)},
        {"IMAGE_WHEELS2D_BACKGROUND_D", "MacroD3Game", kD3Atlas,
         Said("IMAGE_WHEELS2D_BACKGROUND_D", 1024, 768, Shape::Rectangle)},
        {"IMAGE_WHEELS2D_BACKGROUND_K", "MacroK3", kK3Atlas,
         Said("IMAGE_WHEELS2D_BACKGROUND_K", 1024, 768, Shape::Rectangle)},
        // A flat glow under the board: a player acts on nothing there, and a label at the board's foot read as a
        // piece of the scene behind it.
        {"IMAGE_WHEELS2D_LAVA", "MacroK3", kK3Atlas, PixelBuffer(1024, 160, 0xFFC8501Eu)},
    };
    // The four goals' symbols, each in its goal's colour.
    const char* const ids[4] = {"IMAGE_WHEELS2D_SYMBOL_1", "IMAGE_WHEELS2D_SYMBOL_2", "IMAGE_WHEELS2D_SYMBOL_3",
                                "IMAGE_WHEELS2D_SYMBOL_4"};
    for (int i = 0; i < 4; ++i)
        pictures.push_back({ids[i], G, kWheelsAtlas, PaintRing(32, 12, L::kGoalColours[i])});
    return pictures;
}

const char* const kSoundIds[] = {
    Snd::SOUND_WHEELS_ROTATE_LOOP, Snd::SOUND_WHEELS_ROTATE_END, Snd::SOUND_WHEELS_MOVE_LOOP,
    Snd::SOUND_WHEELS_MOVE_END,    Snd::SOUND_WHEELS_WHEEL_SPAWN, Snd::SOUND_WHEELS_RESET,
    Snd::SOUND_WHEELS2D_LEVEL_FINISHED,
};

struct Variables {
    const char* mMaxWheels;
    const char* mRotationTime;
    const char* mNextStageTime;
    const char* mComplexity;
    const char* mResetTime;
};

void Var(SceneWriter& scene, const char* name, const char* value)
{
    if (value != nullptr)
        scene.Empty("var", {{"name", name}, {"value", value}});
}

void Particle(SceneWriter& scene, const std::string& name, const char* id, double x, double y, bool paused,
              bool visible = true)
{
    scene.Empty("particle", {{"name", name},
                             {"Path", id},
                             {"transx", Num(x)},
                             {"transy", Num(y)},
                             {"Paused", paused ? "true" : "false"},
                             {"visible", visible ? "true" : "false"}});
}

void Fader(SceneWriter& scene, const std::string& name, const char* image, double x, double y, bool fadeInFirst)
{
    // Hidden until started; then it fades once (in, or out for a flash) and stays.
    scene.Empty("InfFader", {{"name", name},
                             {"Path", image},
                             {"fFadeInTime", "0.6"},
                             {"fFadeOutTime", "0.6"},
                             {"bFadeInFirst", fadeInFirst ? "true" : "false"},
                             {"Looping", "false"},
                             {"visible", "false"},
                             {"transx", Num(x)},
                             {"transy", Num(y)}});
}

void Arm(SceneWriter& scene, int arm)
{
    // The first stage's four arms at 45, 135, 225 and 315 degrees; the others wait at their first angle.
    const int count = arm <= 4 ? 4 : arm;
    const double angle = 360.0 / count * (arm - 0.5);
    scene.Open("clip", {{"name", "Arm" + std::to_string(arm)},
                        {"rotate", Num(angle)},
                        {"visible", arm <= 4 ? "true" : "false"}});
    scene.Empty("Image", {{"name", "Stick"}, {"Path", "IMAGE_WHEELS2D_ARM"}, {"transx", Num(L::kArmLength / 2.0 + 10)}});
    scene.Empty("Image", {{"name", "Dial"}, {"Path", "IMAGE_WHEELS2D_DIAL"}, {"transx", Num(L::kArmLength)}});
    scene.Open("clip", {{"name", "Wheel"}, {"transx", Num(L::kArmLength)}});
    scene.Empty("Image", {{"name", "Img"}, {"Path", "IMAGE_WHEELS2D_WHEEL"}});
    scene.Empty("Image", {{"name", "Glow"}, {"Path", "IMAGE_WHEELS2D_WHEEL_GLOW"}, {"visible", "false"}});
    scene.Empty("Image", {{"name", "GoodGlow"}, {"Path", "IMAGE_WHEELS2D_GOOD_GLOW"}, {"visible", "false"}});
    Particle(scene, "Dust", "PARTICLE_WHEELS2D_DUST", 0, 0, false);
    scene.Close();
    Fader(scene, "WheelFader", "IMAGE_WHEELS2D_SPAWN", L::kArmLength, 0, false);
    Particle(scene, "CreateEffect", "PARTICLE_WHEELS2D_CREATE", L::kArmLength, 0, true);
    scene.Close();
}

SceneWriter WheelsScene(const Variables& vars, char letter = 'D')
{
    SceneWriter scene;
    scene.Open("scene");
    scene.Open("variables");
    Var(scene, "MaxWheels", vars.mMaxWheels);
    Var(scene, "WheelsRotationTime", vars.mRotationTime);
    Var(scene, "NextStageTime", vars.mNextStageTime);
    Var(scene, "Complexity", vars.mComplexity);
    Var(scene, "ResetTime", vars.mResetTime);
    scene.Empty("struct", {{"name", "WheelButtonDef"}, {"Width", "100"}, {"Height", "100"}});
    scene.Empty("struct", {{"name", "ResetButtonDef"}, {"Width", "72"}, {"Height", "72"}});
    scene.Close();

    scene.Open("root");
    // Only the letter's own groups are loaded: the pictures the letter hides are one of its own, so that
    // their clips are there to hide.
    const bool d = letter == 'D';
    const char* const own = d ? "IMAGE_WHEELS2D_BACKGROUND_D" : "IMAGE_WHEELS2D_BACKGROUND_K";
    scene.Empty("Image", {{"name", "background1"}, {"Path", own}, {"align", "left"}, {"valign", "top"}});
    scene.Empty("Image", {{"name", "background2"}, {"Path", own}, {"align", "left"}, {"valign", "top"}});
    scene.Open("clip", {{"name", "lava"}, {"transx", "0"}, {"transy", "688"}});
    scene.Empty("Image", {{"name", "img"}, {"Path", d ? own : "IMAGE_WHEELS2D_LAVA"}, {"align", "left"},
                          {"valign", "top"}});
    Particle(scene, "LavaFire_1", "PARTICLE_WHEELS2D_LAVA_FIRE", 150, 40, true);
    Particle(scene, "LavaFire_2", "PARTICLE_WHEELS2D_LAVA_FIRE", 874, 40, true);
    for (int i = 1; i <= 4; ++i)
        Particle(scene, "LavaBlow_" + std::to_string(i), "PARTICLE_WHEELS2D_LAVA_BLOW", 120 + 240 * (i - 1), 30, true);
    scene.Close();
    for (int i = 1; i <= 12; ++i)
        Particle(scene, "Fire_" + std::to_string(i), "PARTICLE_WHEELS2D_FIRE", i <= 6 ? 40 : 984,
                 100 + 100 * ((i - 1) % 6), true);
    for (int i = 1; i <= 4; ++i)
        Fader(scene, "Eyes" + std::to_string(i), "IMAGE_WHEELS2D_EYES", 212 + 200 * (i - 1), 50, true);

    scene.Open("clip", {{"name", "Table"}, {"transx", Num(L::kTableX)}, {"transy", Num(L::kTableY)}});
    scene.Empty("Image", {{"name", "Top"}, {"Path", "IMAGE_WHEELS2D_TABLE"}});
    for (int arm = 1; arm <= kArms; ++arm)
        Arm(scene, arm);
    scene.Empty("Image", {{"name", "ResetImg"}, {"Path", "IMAGE_WHEELS2D_RESET"}});
    // The first stage's goal (1) shows its sign from the start; each next goal's sign fades in over the one before,
    // in the order the goals come: 1, 2, 3, then 0.
    scene.Empty("Image",
                {{"name", "FirstSign"}, {"Path", "IMAGE_WHEELS2D_SYMBOL_2"}, {"transy", Num(L::kSignY)}});
    for (int symbol : {3, 4, 1}) {
        const std::string id = "IMAGE_WHEELS2D_SYMBOL_" + std::to_string(symbol);
        Fader(scene, "CenterWheel" + std::to_string(symbol), id.c_str(), 0, L::kSignY, true);
    }
    // Goal 1's own fader: no game of at most seven wheels comes round to goal 1 again.
    Fader(scene, "CenterWheel2", "IMAGE_WHEELS2D_SYMBOL_2", 0, L::kSignY, true);
    for (int goal = 1; goal <= 4; ++goal) {
        const std::string n = std::to_string(goal);
        Fader(scene, "CenterGlow" + n, "IMAGE_WHEELS2D_CENTER_GLOW", 0, 0, true);
        const double a = (goal - 1) * 90.0 * 3.14159265 / 180.0;
        for (const char* part : {"a", "b", "c"}) {
            const double spread = (part[0] - 'b') * 0.25;
            Particle(scene, "Sign" + n + part, "PARTICLE_WHEELS2D_SIGN", 95 * std::cos(a + spread),
                     95 * std::sin(a + spread), true);
        }
    }
    scene.Close();

    // The slots the scene fills: the in-game menu, the inventory and the object container.
    scene.Empty("clip", {{"name", "Items"}});
    scene.Empty("clip", {{"name", "Inventory"}});
    scene.Empty("clip", {{"name", "Menu"}});
    scene.Close();
    scene.Close();
    return scene;
}

bool AddImagesAndSounds(ManifestWriter& manifest, DataFolder& out, std::string* error)
{
    std::map<std::string, AtlasBuilder> atlases;
    atlases.emplace(kWheelsAtlas, AtlasBuilder(kWheelsAtlas, kTextureFolder, 1024, 1024));
    // The backgrounds fill the screen, with the packer's margin around them.
    for (const char* file : {kD3Atlas, kK3Atlas})
        atlases.emplace(file, AtlasBuilder(file, kTextureFolder, 2048, 1024));
    const std::vector<Picture> pictures = Pictures();
    for (const char* group : {"WheelsMinigame2D", "MacroD3Game", "MacroK3"}) {
        manifest.BeginSection(group, "");
        for (const Picture& picture : pictures) {
            if (std::string(picture.mGroup) != group)
                continue;
            const std::string path = std::string(kImageFolder) + "/" + picture.mId;
            manifest.Add("Image", picture.mId, path);
            AtlasEntry entry;
            entry.mIds = {picture.mId};
            entry.mPath = path;
            entry.mPicture = picture.mPicture;
            atlases.at(picture.mAtlas).Add(1, std::move(entry));
        }
        if (std::string(group) != "WheelsMinigame2D")
            continue;
        for (const char* id : kSoundIds) {
            const double seconds = std::string(id).find("LOOP") != std::string::npos ? 1.0 : 0.25;
            if (!AddToneSound(out, manifest, Archive::Main, kSoundFolder, id, seconds, error))
                return false;
        }
    }
    if (!manifest.GetError().empty())
        return Fail(error, manifest.GetError());
    for (auto& atlas : atlases)
        if (!atlas.second.Write(out, Archive::Main, error))
            return false;
    return true;
}

} // namespace

bool AddWheelsData(ManifestWriter& manifest, DataFolder& out, std::string* error)
{
    if (!AddImagesAndSounds(manifest, out, error))
        return false;
    const PropertyRows texts = TextRows(WheelsTexts::kTexts);
    if (!out.AddText(Archive::Localized, "properties/localized/Wheels2D.xml", WorkbookXml("Wheels2D", texts)))
        return Fail(error, out.GetError());
    return AddScene(out, Archive::Main, "properties/SceneWheels2D_D.xml", WheelsScene({"7", "0.5", "2.0", "10", "1.0"}),
                    error) &&
           AddScene(out, Archive::Main, "properties/SceneWheels2D_K.xml", WheelsScene({"6", "0.5", "2.0", "12", "1.0"}, 'K'),
                    error) &&
           AddScene(out, Archive::Test, kWheelsTestSceneNoVariables,
                    WheelsScene({nullptr, "abc", nullptr, "12x", nullptr}), error) &&
           AddScene(out, Archive::Test, kWheelsTestSceneComplexityZero, WheelsScene({"5", "0.5", "2.0", "0", "1.0"}),
                    error) &&
           AddScene(out, Archive::Test, kWheelsTestSceneMaxWheelsNine, WheelsScene({"9", "0.5", "2.0", "3", "1.0"}),
                    error);
}

} // namespace DataGen
} // namespace Mivo
