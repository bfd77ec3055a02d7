// The particle descriptions: endless and burst systems, the three emitter shapes, two to four colour keys,
// additive and normal drawing, start and end sounds under the artists' "\data\Game\" folder, one
// description in the binary form; white textures that the colour keys tint.
#include "tools/qm-data/Particles.h"

#include <cmath>
#include <sstream>

#include "scene/pyxParticleSystemInfo.h"
#include "tools/qm-data/Images.h"
#include "tools/qm-data/Sounds.h"

namespace Mivo {
namespace DataGen {

namespace {

const char* const kGroup = "CommonGame1";
const char* const kFolder = "particles";
// Where the artists' copy of the data lay; the game reads sound paths from after it.
const char* const kArtistData = "C:\\Quillmere\\data\\Game\\";
const int kSoundRate = 22050;

enum class Texture { Glow, Spark, Dust };

struct TextureSpec {
    Texture mTexture;
    const char* mId;
    const char* mName; // below "particles/textures/", without extension
};

const TextureSpec kTextures[] = {
    {Texture::Glow, "IMAGE_PARTICLE_GLOW", "Glow"},
    {Texture::Spark, "IMAGE_PARTICLE_SPARK", "Spark"},
    {Texture::Dust, "IMAGE_PARTICLE_DUST", "Dust"},
};

struct ParticleSpec {
    const char* mId;
    const char* mFile; // below "particles/", without extension
    Texture mTexture;
    float mLifetime; // -1: endless
    float mParticleLife;
    float mEmission;
    int mShape;
    float mShapeA, mShapeB;
    std::vector<PYX::pyxColor> mKeys;
    bool mAdditive;
    const char* mStartSound; // below "sounds/particles/", or null
    const char* mEndSound;
    bool mBinary;
};

const PYX::pyxColor kGold(1.0f, 0.85f, 0.3f, 1.0f);
const PYX::pyxColor kWhite(1.0f, 1.0f, 1.0f, 1.0f);
const PYX::pyxColor kClear(1.0f, 1.0f, 1.0f, 0.0f);
const PYX::pyxColor kBlue(0.3f, 0.6f, 1.0f, 0.8f);
const PYX::pyxColor kGreen(0.4f, 1.0f, 0.4f, 0.9f);
const PYX::pyxColor kRed(1.0f, 0.3f, 0.2f, 0.6f);

std::vector<ParticleSpec> GameParticles()
{
    return {
        // Idle glimmer on objects: a short burst of a second whose sparks live two.
        {"PARTICLE_COMMON_GLIMMERING", "CommonGlimmering", Texture::Spark, 1.0f, 2.0f, 20.0f, 0, 0, 0,
         {kGold, kClear}, true, nullptr, nullptr, false},
        // The hints' marks live as long as the spiral or circle that carries them (about 6.3 s), then end, and
        // their clips are taken away.
        {"PARTICLE_COMMON_HINT", "CommonHint", Texture::Glow, 5.1f, 1.2f, 40.0f, 1, 30, 30, {kWhite, kGold, kClear},
         true, nullptr, nullptr, false},
        {"PARTICLE_COMMON_HINT_PICK", "CommonHintPick", Texture::Glow, 5.3f, 1.0f, 30.0f, 1, 20, 20,
         {kGreen, kClear}, true, nullptr, nullptr, false},
        {"PARTICLE_COMMON_HINT_ON_MINIGAME", "CommonHintOnMinigame", Texture::Glow, 5.5f, 0.8f, 40.0f, 0, 0, 0,
         {kWhite, kBlue, kClear}, true, nullptr, nullptr, false},
        {"PARTICLE_COMMON_HINT_ON_INVENTORY", "CommonHintOnInventory", Texture::Glow, 5.5f, 0.8f, 40.0f, 0, 0, 0,
         {kGold, kBlue, kClear}, true, nullptr, nullptr, false},
        // Picking up an item: a burst over a rectangle, four keys, with a sound at each end.
        {"PARTICLE_COMMON_ITEM_PICK_UP", "CommonItemPickUp", Texture::Spark, 0.5f, 1.5f, 60.0f, 2, 40, 20,
         {kWhite, kGold, kRed, kClear}, false, "PickUpStart", "PickUpEnd", false},
        {"PARTICLE_COMMON_OBSERVABLE", "CommonObservable", Texture::Glow, 0.8f, 1.0f, 50.0f, 0, 0, 0,
         {kBlue, kWhite, kClear}, true, nullptr, "ObservableEnd", true},
        {"PARTICLE_COMMON_TRACE", "CommonTrace", Texture::Dust, 0.6f, 1.0f, 30.0f, 2, 30, 10, {kWhite, kClear},
         false, nullptr, nullptr, false},
        {"PARTICLE_COMMON_ON_TIME_END", "CommonOnTimeEnd", Texture::Spark, -1.0f, 0.6f, 50.0f, 0, 0, 0,
         {kRed, kGold, kClear}, true, nullptr, nullptr, false},
        // Finite: an item's float ends by itself when nothing stops it.
        {"PARTICLE_ITEM_FLOATING", "ItemFloating", Texture::Dust, 3.0f, 2.0f, 10.0f, 1, 25, 10, {kWhite, kClear},
         false, nullptr, nullptr, false},
        // Location J: a piece set on its statue.
        {"PAR_MACRO_J_ELEMENT_FIT", "MacroJElementFit", Texture::Spark, 0.6f, 0.8f, 60.0f, 1, 20, 20,
         {kWhite, kGold, kClear}, true, nullptr, nullptr, false},
        // The memory board's gems appear behind spiralling lights of about 2.1 s.
        {"PARTICLE_CRYSTALS_APPEAR", "CrystalsAppear", Texture::Glow, 2.2f, 0.6f, 40.0f, 0, 0, 0, {kWhite, kGold, kClear}, true, nullptr, nullptr, false},
        {"PARTICLE_HOLE_HINT", "HoleHint", Texture::Glow, -1.0f, 1.5f, 25.0f, 2, 30, 30,
         {kGreen, kWhite, kGold, kClear}, true, nullptr, nullptr, false},
        // The camp: the chest's jewels and the lit torch.
        {"PARTICLE_JEWEL_SPARKLE", "JewelSparkle", Texture::Spark, 1.0f, 1.0f, 40.0f, 1, 40, 20, {kGold, kClear},
         true, nullptr, nullptr, false},
        {"PARTICLE_A_TORCH", "ATorch", Texture::Glow, -1.0f, 0.8f, 25.0f, 1, 10, 10, {kGold, kRed, kClear},
         true, nullptr, nullptr, false},
        {"PARTICLE_DIDAZ_H_WATER_SPARKLE", "DidazWaterSparkle", Texture::Spark, 1.0f, 1.0f, 40.0f, 1, 50, 15,
         {kWhite, kBlue, kClear}, true, "WaterSparkle", nullptr, false},
        // The wheels minigame: the hint arrow, wheel dust, a new wheel's burst, the goal signs, lava and fires.
        {"PARTICLE_WHEELS2D_ARROW", "Wheels2DArrow", Texture::Spark, -1.0f, 0.5f, 40.0f, 0, 0, 0,
         {kWhite, kGold, kClear}, true, nullptr, nullptr, false},
        {"PARTICLE_WHEELS2D_DUST", "Wheels2DDust", Texture::Dust, -1.0f, 1.5f, 6.0f, 1, 30, 30, {kWhite, kClear},
         false, nullptr, nullptr, false},
        {"PARTICLE_WHEELS2D_CREATE", "Wheels2DCreate", Texture::Spark, 0.4f, 0.8f, 80.0f, 1, 40, 40,
         {kWhite, kGold, kClear}, true, nullptr, nullptr, false},
        {"PARTICLE_WHEELS2D_SIGN", "Wheels2DSign", Texture::Glow, 1.0f, 1.0f, 30.0f, 0, 0, 0,
         {kGold, kWhite, kClear}, true, nullptr, nullptr, false},
        {"PARTICLE_WHEELS2D_LAVA_FIRE", "Wheels2DLavaFire", Texture::Glow, -1.0f, 1.0f, 25.0f, 2, 60, 10,
         {kGold, kRed, kClear}, true, nullptr, nullptr, false},
        {"PARTICLE_WHEELS2D_FIRE", "Wheels2DFire", Texture::Glow, -1.0f, 0.8f, 20.0f, 1, 10, 10,
         {kGold, kRed, kClear}, true, nullptr, nullptr, false},
        {"PARTICLE_WHEELS2D_LAVA_BLOW", "Wheels2DLavaBlow", Texture::Spark, 0.6f, 1.0f, 60.0f, 1, 20, 10,
         {kGold, kRed, kClear}, true, nullptr, nullptr, false},
        // The trap minigame's flames, fireballs, crashes and hint marks.
        {"PARTICLE_TRAP_FIRE_ON_FIGURE", "TrapFireOnFigure", Texture::Glow, -1.0f, 0.6f, 30.0f, 0, 0, 0,
         {kGold, kRed, kClear}, true, nullptr, nullptr, false},
        {"PARTICLE_TRAP_FIRE_FIGURE", "TrapFireFigure", Texture::Glow, 1.0f, 0.5f, 60.0f, 0, 0, 0,
         {kWhite, kGold, kRed, kClear}, true, nullptr, nullptr, false},
        {"PARTICLE_TRAP_KESA_ON_LINE", "TrapKesaOnLine", Texture::Spark, 0.5f, 0.6f, 60.0f, 1, 20, 20,
         {kGold, kRed, kClear}, true, nullptr, nullptr, false},
        {"PARTICLE_TRAP_STATUE_DESTROY", "TrapStatueDestroy", Texture::Dust, 0.5f, 1.0f, 80.0f, 2, 30, 30,
         {kWhite, kClear}, false, nullptr, nullptr, false},
        {"PARTICLE_TRAP_NEW_LEVEL", "TrapNewLevel", Texture::Dust, 0.8f, 1.0f, 40.0f, 2, 30, 30, {kWhite, kClear},
         false, nullptr, nullptr, false},
        {"PARTICLE_TRAP_NEW_BOARD", "TrapNewBoard", Texture::Glow, 1.0f, 1.2f, 80.0f, 2, 240, 240,
         {kWhite, kBlue, kClear}, true, nullptr, nullptr, false},
        {"PARTICLE_TRAP_HINT", "TrapHint", Texture::Glow, 1.0f, 0.8f, 40.0f, 1, 20, 20, {kWhite, kGreen, kClear},
         true, nullptr, nullptr, false},
        // The two-matching minigame: the swoop over a selected element, the sparkle on a flying pair, the dust
        // between stages.
        {"PARTICLE_FIND_TWO_MATCH_ONE_TYPED", "FindTwoMatchOneTyped", Texture::Spark, 1.0f, 0.6f, 60.0f, 0, 0, 0,
         {kGold, kWhite, kClear}, true, nullptr, nullptr, false},
        {"PARTICLE_FIND_TWO_MATCH_TWO_MATCHED", "FindTwoMatchTwoMatched", Texture::Glow, -1.0f, 0.8f, 40.0f, 1, 30,
         30, {kWhite, kGold, kClear}, true, nullptr, nullptr, false},
        {"PARTICLE_FIND_TWO_MATCH_DUST_ENTER_R", "FindTwoMatchDustEnterR", Texture::Dust, 1.2f, 1.5f, 40.0f, 2, 60,
         30, {kWhite, kClear}, false, nullptr, nullptr, false},
        {"PARTICLE_FIND_TWO_MATCH_DUST_ENTER_L", "FindTwoMatchDustEnterL", Texture::Dust, 1.2f, 1.5f, 40.0f, 2, 60,
         30, {kWhite, kClear}, false, nullptr, nullptr, false},
        {"PARTICLE_FIND_TWO_MATCH_DUST_COAT", "FindTwoMatchDustCoat", Texture::Dust, 1.0f, 1.5f, 60.0f, 2, 200, 120,
         {kWhite, kClear}, false, nullptr, nullptr, false},
        {"PARTICLE_FIND_TWO_MATCH_DUST_COAT_SMALL", "FindTwoMatchDustCoatSmall", Texture::Dust, 1.0f, 1.0f, 40.0f, 2,
         100, 60, {kWhite, kClear}, false, nullptr, nullptr, false},
        // The hidden matching minigame: a sealed pair, its points flying to the counter, a lit counter, and the
        // pair hint's mark on a cell.
        {"PARTICLE_HIDDEN_EL_CHEST_MATCH", "HiddenElChestMatch", Texture::Spark, 0.6f, 0.6f, 60.0f, 1, 40, 40,
         {kGold, kWhite, kClear}, true, nullptr, nullptr, false},
        {"PARTICLE_HIDDEN_EL_CHEST_POINTS", "HiddenElChestPoints", Texture::Glow, 1.5f, 0.4f, 60.0f, 0, 0, 0,
         {kWhite, kGold, kClear}, true, nullptr, nullptr, false},
        {"PARTICLE_HIDDEN_EL_CHEST_COUNTER", "HiddenElChestCounter", Texture::Glow, 1.0f, 0.8f, 40.0f, 1, 30, 30,
         {kGold, kWhite, kClear}, true, nullptr, nullptr, false},
        {"PARTICLE_9NC", "HintNineNc", Texture::Glow, 2.0f, 0.8f, 40.0f, 1, 50, 50, {kWhite, kGreen, kClear}, true,
         nullptr, nullptr, false},
        // The rotate minigame: the dust of a rebuilt cell and the glow of the hint trail.
        {"PARTICLE_ROT_RESET", "RotReset", Texture::Dust, 0.5f, 0.8f, 40.0f, 1, 30, 30, {kWhite, kClear}, false,
         nullptr, nullptr, false},
        {"PARTICLE_ROT_HINT", "RotHint", Texture::Glow, 1.0f, 0.8f, 40.0f, 1, 20, 20, {kWhite, kGreen, kClear}, true,
         nullptr, nullptr, false},
        {"PARTICLE_FIND_TWO_MATCH_SHINY_STAR", "FindTwoMatchShinyStar", Texture::Spark, 1.0f, 1.0f, 30.0f, 0, 0, 0,
         {kWhite, kGold, kClear}, true, nullptr, nullptr, false},
        // The sliders minigame: a new board's burst, the glow of a won counter, the reset's knock, the flying key
        // and the hint arrows' trails.
        {"PARTICLE_SLIDERS_CREATE_BOARD", "SlidersCreateBoard", Texture::Dust, 0.6f, 1.0f, 80.0f, 2, 200, 200,
         {kWhite, kClear}, false, nullptr, nullptr, false},
        {"PARTICLE_SLIDERS_KEY_GLOW_1", "SlidersKeyGlow1", Texture::Glow, 1.0f, 1.0f, 30.0f, 1, 20, 20,
         {kGold, kWhite, kClear}, true, nullptr, nullptr, false},
        {"PARTICLE_SLIDERS_KNOCKER", "SlidersKnocker", Texture::Spark, 0.4f, 0.6f, 60.0f, 1, 20, 20,
         {kWhite, kClear}, true, nullptr, nullptr, false},
        {"PARTICLE_SLIDERS_KEY_FLYING_1", "SlidersKeyFlying1", Texture::Spark, -1.0f, 0.5f, 60.0f, 0, 0, 0,
         {kGold, kClear}, true, nullptr, nullptr, false},
        {"PARTICLE_SLIDERS_HINT_ARROW", "SlidersHintArrow", Texture::Glow, -1.0f, 0.6f, 40.0f, 0, 0, 0,
         {kWhite, kGreen, kClear}, true, nullptr, nullptr, false},
        {"PARTICLE_SLIDERS_HINT_ARROW_TAIL", "SlidersHintArrowTail", Texture::Spark, -1.0f, 0.8f, 30.0f, 0, 0, 0,
         {kGreen, kClear}, true, nullptr, nullptr, false},
        // The order minigame: the ring where an icicle sounds, right or wrong.
        {"PARTICLE_DIDAZ_H_SOUND_EFFECT_GOOD", "DidazSoundEffectGood", Texture::Glow, 0.8f, 0.8f, 40.0f, 1, 30, 30,
         {kWhite, kGreen, kClear}, true, nullptr, nullptr, false},
        {"PARTICLE_DIDAZ_H_SOUND_EFFECT_BAD", "DidazSoundEffectBad", Texture::Glow, 0.8f, 0.8f, 40.0f, 1, 30, 30,
         {kWhite, kRed, kClear}, true, nullptr, nullptr, false},
        // The labyrinth: the hint's trail (it stops emitting at the exit), keys coming back and picked up, a used
        // arrow, and the sparkle on the key of the legend when one is missing.
        {"PARTICLE_LAB_ARROW", "LabArrow", Texture::Glow, -1.0f, 0.5f, 40.0f, 0, 0, 0, {kGreen, kWhite, kClear}, true,
         nullptr, nullptr, false},
        {"PARTICLE_LAB_KEY_SPAWN", "LabKeySpawn", Texture::Spark, 0.4f, 0.6f, 60.0f, 1, 12, 12, {kGold, kClear}, true,
         nullptr, nullptr, false},
        {"PARTICLE_LAB_KEY_COLLECT", "LabKeyCollect", Texture::Spark, 0.4f, 0.6f, 60.0f, 1, 12, 12,
         {kWhite, kGold, kClear}, true, nullptr, nullptr, false},
        {"PARTICLE_LAB_ARROW_DISAPPEAR", "LabArrowDisappear", Texture::Dust, 0.3f, 0.5f, 50.0f, 1, 14, 14,
         {kWhite, kClear}, false, nullptr, nullptr, false},
        {"PARTICLE_LAB_KEY_SPARKLE", "LabKeySparkle", Texture::Spark, 0.8f, 0.8f, 40.0f, 1, 16, 16,
         {kGold, kWhite, kClear}, true, nullptr, nullptr, false},
        // The riddle chest: the letters' dust between riddles, a sign's win, and the hint's circling glow (its clip
        // is taken away after half of its 2 s).
        {"PARTICLE_ANCIENT_CHEST_A", "AncientChestA", Texture::Dust, 0.6f, 1.0f, 60.0f, 2, 300, 40,
         {kWhite, kClear}, false, nullptr, nullptr, false},
        {"PARTICLE_ANCIENT_CHEST_X", "AncientChestX", Texture::Spark, 0.6f, 0.8f, 40.0f, 2, 300, 40,
         {kGold, kClear}, true, nullptr, nullptr, false},
        {"PARTICLE_ANCIENT_CHEST_Z", "AncientChestZ", Texture::Glow, 0.6f, 0.8f, 20.0f, 2, 300, 40,
         {kWhite, kGold, kClear}, true, nullptr, nullptr, false},
        {"PARTICLE_ANCIENT_CHEST_SIGN1_WIN", "AncientChestSign1Win", Texture::Spark, 1.0f, 1.0f, 40.0f, 1, 30, 30,
         {kWhite, kGold, kClear}, true, nullptr, nullptr, false},
        {"PARTICLE_ANCIENT_CHEST_SIGN2_WIN", "AncientChestSign2Win", Texture::Spark, 1.0f, 1.0f, 40.0f, 1, 30, 30,
         {kWhite, kGold, kClear}, true, nullptr, nullptr, false},
        {"PARTICLE_ANCIENT_CHEST_SIGN3_WIN", "AncientChestSign3Win", Texture::Spark, 1.0f, 1.0f, 40.0f, 1, 30, 30,
         {kWhite, kGold, kClear}, true, nullptr, nullptr, false},
        {"PARTICLE_ANCIENT_CHEST_SIGN4_WIN", "AncientChestSign4Win", Texture::Spark, 1.0f, 1.0f, 40.0f, 1, 30, 30,
         {kWhite, kGold, kClear}, true, nullptr, nullptr, false},
        {"PARTICLE_ANCIENT_CHEST_HINT", "AncientChestHint", Texture::Glow, 2.0f, 0.8f, 40.0f, 1, 10, 10,
         {kWhite, kGold, kClear}, true, nullptr, nullptr, false},
    };
}

std::string TexturePath(Texture texture)
{
    for (const TextureSpec& spec : kTextures)
        if (spec.mTexture == texture)
            return std::string(kFolder) + "/textures/" + spec.mName;
    return std::string();
}

// White pictures with soft alpha, so that the colour keys decide the colour.
PixelBuffer PaintTexture(Texture texture)
{
    const int size = 16;
    PixelBuffer picture(size, size, 0);
    const float centre = (size - 1) * 0.5f;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const float dx = std::fabs(x - centre) / centre, dy = std::fabs(y - centre) / centre;
            float alpha = 0.0f;
            switch (texture) {
            case Texture::Glow: alpha = 1.0f - std::sqrt(dx * dx + dy * dy); break;
            case Texture::Spark: alpha = 1.0f - (dx + dy); break;
            case Texture::Dust: alpha = dx < 0.7f && dy < 0.7f ? 0.8f : 0.0f; break;
            }
            if (alpha > 0.0f)
                picture.Set(x, y, (uint32_t(std::lround(std::fmin(alpha, 1.0f) * 255.0f)) << 24) | 0xFFFFFFu);
        }
    }
    return picture;
}

PYX::TPyxParticleSystemInfo Describe(const ParticleSpec& spec)
{
    PYX::TPyxParticleSystemInfo info;
    // Relative to the description's own folder.
    info.mTextureName = TexturePath(spec.mTexture).substr(std::string(kFolder).size() + 1) + ".png";
    info.nEmission = spec.mEmission;
    info.fLifetime = spec.mLifetime;
    info.fParticleLifeMin = spec.mParticleLife;
    info.fParticleLifeMax = spec.mParticleLife;
    info.fSpread = 6.2831855f;
    info.fSpeedMin = 0.3f;
    info.fSpeedMax = 1.2f;
    info.fGravityMin = -0.5f;
    info.fGravityMax = 0.5f;
    info.fSizeStart = 0.6f;
    info.fSizeEnd = 1.4f;
    info.fSizeVar = 0.3f;
    info.fSpinEnd = 2.0f;
    info.fSpinVar = 0.5f;
    for (size_t i = 0; i < spec.mKeys.size() && i < 4; ++i)
        info.m_colors[i] = spec.mKeys[i];
    info.m_colTimePeriods[0] = 0.33333334f;
    info.m_colTimePeriods[1] = 0.5f;
    info.m_colorsActive = static_cast<int>(spec.mKeys.size());
    info.fColorVar = 0.1f;
    info.fAlphaVar = 0.1f;
    info.mbAdditiveBlend = spec.mAdditive;
    info.m_emiterShape = spec.mShape;
    info.m_shapeSizeA = spec.mShapeA;
    info.m_shapeSizeB = spec.mShapeB;
    if (spec.mStartSound != nullptr)
        info.m_soundStartPath = std::string(kArtistData) + "sounds\\particles\\" + spec.mStartSound;
    if (spec.mEndSound != nullptr)
        info.m_soundEndPath = std::string(kArtistData) + "sounds\\particles\\" + spec.mEndSound;
    return info;
}

std::vector<uint8_t> Bytes(const std::string& text)
{
    return std::vector<uint8_t>(text.begin(), text.end());
}

} // namespace

bool AddParticles(ManifestWriter& manifest, DataFolder& out, std::string* error)
{
    manifest.BeginSection(kGroup, kFolder);
    for (const TextureSpec& texture : kTextures) {
        const std::string path = TexturePath(texture.mTexture);
        manifest.Add("Image", texture.mId, path);
        if (!out.Add(Archive::Main, path + ".png", EncodePng(PaintTexture(texture.mTexture))))
            return Fail(error, out.GetError());
    }

    std::vector<std::string> sounds;
    for (const ParticleSpec& spec : GameParticles()) {
        const std::string path = std::string(kFolder) + "/" + spec.mFile + ".psi";
        manifest.Add("Particle", spec.mId, path);
        std::ostringstream description(std::ios::binary);
        if (spec.mBinary)
            PYX::SaveInfoBinary(description, Describe(spec));
        else
            PYX::SaveInfoXml(description, Describe(spec));
        if (!out.Add(Archive::Main, path, Bytes(description.str())))
            return Fail(error, out.GetError());
        for (const char* sound : {spec.mStartSound, spec.mEndSound})
            if (sound != nullptr)
                sounds.push_back(sound);
    }
    // Named by path in the descriptions, so not declared.
    for (const std::string& sound : sounds) {
        const std::vector<uint8_t> wav = EncodeWav(MakeTone(PitchFor(sound), 0.2, kSoundRate), kSoundRate);
        if (!out.Add(Archive::Main, "sounds/particles/" + sound + ".wav", wav))
            return Fail(error, out.GetError());
    }
    if (!manifest.GetError().empty())
        return Fail(error, manifest.GetError());
    return true;
}

} // namespace DataGen
} // namespace Mivo
