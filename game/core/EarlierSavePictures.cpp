// The pictures of a scene read from an earlier build's save brought to today's: the built scene's clips the save
// lacks, and the built scene's pictures where the save names retired ones.
#include "game/core/EarlierSavePictures.h"

#include "game/core/BaseObject.h"
#include "game/core/Item.h"
#include "game/core/MinigamePointer.h"
#include "scene/Clip.h"
#include "scene/Fader.h"
#include "scene/ImageExRenderable.h"
#include "scene/RectRenderable.h"
#include "scene/Scene.h"
#include "widgets/ButtonEx.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <unordered_set>

namespace Mivo {

namespace {

// Placeholders redrawn under new ids; the scenes and objects of today's build show the new ones in their places.
const char* const kRetiredPictures[] = {
    // D's axes, faces and skeleton: their words now on a plate along the top, over a filled hit picture.
    "IMAGE_D1_FIND_SMALLAXIS", "IMAGE_D1_FIND_AXIS", "IMAGE_D2_FIND_FACENORMAL", "IMAGE_D2_FIND_FACE1",
    "IMAGE_D2_FIND_FACE2", "IMAGE_D2_FIND_SKELETON",
    // D3's buttons each show their own number, lit too.
    "IMAGE_D3_BUTTON", "IMAGE_D3_BUTTON_ON",
    // E1's button is a wide frame with its words at its right end, clear of the rock set on it.
    "IMAGE_E1_FIND_E1BUTTON",
    // F's chest stands inside an outline.
    "IMAGE_MF_FIND_F1CHEST",
    // G1's hollows are frames open below their words, over filled hit pictures.
    "IMAGE_G1_FIND_BIRDSLOT", "IMAGE_G1_FIND_SPIDERSLOT", "IMAGE_G1_FIND_TURTLESLOT",
    // G2's planks and the raft built in their place each name themselves: the outline that named both is gone.
    "IMAGE_G2_FIND_PLANKS",
    // H's gems each carry their kind's words.
    "IMAGE_MH_GEM", "IMAGE_MH_GEM_ICON",
    // I's plank behind the bridge.
    "IMAGE_I2_FIND_PLANKTRIGG",
    // J's gate is an outline over a filled hit picture.
    "IMAGE_J_FIND_J1GATE",
    // L's fence is a ring round the doors, and the doormat's other side carries its words.
    "IMAGE_L_GRILL", "IMAGE_L_MAT2",
    // K's machete is wider, for its name.
    "IMAGE_MK_MACHETE", "IMAGE_MK_MACHETE_ICON", "IMAGE_MK_MACHETE_TEX",
    // K's essences are named as the bowls and texts name them ("Fire essence"), on wider pictures.
    "IMAGE_MK_ESSENCE_FIRE", "IMAGE_MK_ESSENCE_FIRE_ICON", "IMAGE_MK_ESSENCE_FIRE_TEX", "IMAGE_MK_ESSENCE_WATER",
    "IMAGE_MK_ESSENCE_WATER_ICON", "IMAGE_MK_ESSENCE_WATER_TEX", "IMAGE_MK_ESSENCE_AIR", "IMAGE_MK_ESSENCE_AIR_ICON",
    "IMAGE_MK_ESSENCE_AIR_TEX", "IMAGE_MK_ESSENCE_EARTH", "IMAGE_MK_ESSENCE_EARTH_ICON",
    "IMAGE_MK_ESSENCE_EARTH_TEX",
    // K1's hidden doors are frames round their doorways, so that an open door is seen open, over filled hit pictures.
    "IMAGE_MK_FIND_K1SECRETDOOR1", "IMAGE_MK_FIND_K1SECRETDOOR2",
};

// Places earlier builds' scene files gave clips that today's stand elsewhere: a clip saved at one of them was
// never moved there by play (play moves things by steps from today's places too, never onto these). Things,
// scenery, the arrows to other parts, the pointers and the items all take today's place.
struct sRetiredPlace {
    const char* mLocation;
    const char* mPath;
    float mX;
    float mY;
    // Where today's build has the clip in the same state, when that is not where it builds it.
    bool mMoved = false;
    float mTodayX = 0.0f;
    float mTodayY = 0.0f;
};
const sRetiredPlace kRetiredPlaces[] = {
    // The camp's excavations stood lower, under the trophy lesson's mouse picture; the jungle and its pointer higher
    // (twice); the casket's pointer over the casket, where its slide and bob hid the casket's words.
    {"TLocationA", "_root.Excavations", 800.0f, 580.0f},
    {"TLocationA", "_root.Jungle", 920.0f, 260.0f},
    {"TLocationA", "_root.MacroB", 920.0f, 100.0f},
    {"TLocationA", "_root.MacroB", 920.0f, 200.0f},
    {"TLocationA", "_root.M1", 560.0f, 250.0f},
    // B's gate pointer, scale and tooth place, and what stands by them: the snakes' eyes and lit marks, the signs'
    // poles and sparks, the sliders' picture and the stone.
    {"TLocationB", "_root.GateMinigamepointer", 512.0f, 180.0f},
    {"TLocationB", "_root.Scale", 774.0f, 250.0f},
    {"TLocationB", "_root.Tooth_Place", 250.0f, 250.0f},
    {"TLocationB", "_root.SnakeScaleOK", 774.0f, 250.0f},
    {"TLocationB", "_root.SnakeToothOK", 250.0f, 250.0f},
    {"TLocationB", "_root.Snake_1_Eyes_Fader", 250.0f, 260.0f},
    {"TLocationB", "_root.Snake_2_Eyes_Fader", 774.0f, 260.0f},
    {"TLocationB", "_root.Sign_Pole_1", 210.0f, 420.0f},
    {"TLocationB", "_root.Sign_Pole_2", 260.0f, 420.0f},
    {"TLocationB", "_root.Sign_Pole_3", 824.0f, 420.0f},
    {"TLocationB", "_root.Sign_Pole_4", 874.0f, 420.0f},
    {"TLocationB", "_root.Sign_Particle_1", 210.0f, 420.0f},
    {"TLocationB", "_root.Sign_Particle_2", 260.0f, 420.0f},
    {"TLocationB", "_root.Sign_Particle_3", 824.0f, 420.0f},
    {"TLocationB", "_root.Sign_Particle_4", 874.0f, 420.0f},
    {"TLocationB", "_root.sliders", 512.0f, 370.0f},
    {"TLocationB", "_root.MacroC", 512.0f, 270.0f},
    {"TLocationB", "_root.StoneK", 700.0f, 600.0f},
    // D's circle, fires, way back, stony plates and paintings before they made room for their words and lessons;
    // the fires' coals and flames within them, the rubies, the arrows (two earlier builds), the pointer, D3's
    // buttons in their wider rows and its list.
    {"TLocationD", "_root.Circle", 512.0f, 345.0f},
    {"TLocationD", "_root.Fire1", 220.0f, 600.0f},
    {"TLocationD", "_root.Fire2", 300.0f, 600.0f},
    {"TLocationD", "_root.Fire3", 380.0f, 600.0f},
    {"TLocationD", "_root.Fire4", 460.0f, 600.0f},
    {"TLocationD", "_root.Fire5", 540.0f, 600.0f},
    {"TLocationD", "_root.Fire6", 620.0f, 600.0f},
    {"TLocationD", "_root.Fire7", 700.0f, 600.0f},
    {"TLocationD", "_root.Fire8", 780.0f, 600.0f},
    {"TLocationD", "_root.Fire1.black", 0.0f, 0.0f},
    {"TLocationD", "_root.Fire1.red", 0.0f, 0.0f},
    {"TLocationD", "_root.Fire1.flame", 0.0f, 45.0f},
    {"TLocationD", "_root.Fire2.black", 0.0f, 0.0f},
    {"TLocationD", "_root.Fire2.red", 0.0f, 0.0f},
    {"TLocationD", "_root.Fire2.flame", 0.0f, 45.0f},
    {"TLocationD", "_root.Fire3.black", 0.0f, 0.0f},
    {"TLocationD", "_root.Fire3.red", 0.0f, 0.0f},
    {"TLocationD", "_root.Fire3.flame", 0.0f, 45.0f},
    {"TLocationD", "_root.Fire4.black", 0.0f, 0.0f},
    {"TLocationD", "_root.Fire4.red", 0.0f, 0.0f},
    {"TLocationD", "_root.Fire4.flame", 0.0f, 45.0f},
    {"TLocationD", "_root.Fire5.black", 0.0f, 0.0f},
    {"TLocationD", "_root.Fire5.red", 0.0f, 0.0f},
    {"TLocationD", "_root.Fire5.flame", 0.0f, 45.0f},
    {"TLocationD", "_root.Fire6.black", 0.0f, 0.0f},
    {"TLocationD", "_root.Fire6.red", 0.0f, 0.0f},
    {"TLocationD", "_root.Fire6.flame", 0.0f, 45.0f},
    {"TLocationD", "_root.Fire7.black", 0.0f, 0.0f},
    {"TLocationD", "_root.Fire7.red", 0.0f, 0.0f},
    {"TLocationD", "_root.Fire7.flame", 0.0f, 45.0f},
    {"TLocationD", "_root.Fire8.black", 0.0f, 0.0f},
    {"TLocationD", "_root.Fire8.red", 0.0f, 0.0f},
    {"TLocationD", "_root.Fire8.flame", 0.0f, 45.0f},
    {"TLocationD", "_root.D2GotoD1", 60.0f, 380.0f},
    {"TLocationD", "_root.StonyPlate1", 330.0f, 470.0f},
    {"TLocationD", "_root.StonyPlate2", 694.0f, 470.0f},
    {"TLocationD", "_root.Paintings3", 724.0f, 370.0f},
    {"TLocationD", "_root.Paintings4", 904.0f, 370.0f},
    {"TLocationD", "_root.Ruby1", 220.0f, 480.0f},
    {"TLocationD", "_root.Ruby2", 330.0f, 520.0f},
    {"TLocationD", "_root.Ruby3", 720.0f, 520.0f},
    {"TLocationD", "_root.ArrowD1", 60.0f, 380.0f},
    {"TLocationD", "_root.ArrowD1", 60.0f, 280.0f},
    {"TLocationD", "_root.ArrowD1", 960.0f, 280.0f},
    {"TLocationD", "_root.ArrowD2", 60.0f, 280.0f},
    {"TLocationD", "_root.ArrowD3", 520.0f, 40.0f},
    {"TLocationD", "_root.MacroE", 880.0f, 130.0f},
    {"TLocationD", "_root.Button1", 120.0f, 180.0f},
    {"TLocationD", "_root.ButtonGlow1", 120.0f, 180.0f},
    {"TLocationD", "_root.Button2", 310.0f, 180.0f},
    {"TLocationD", "_root.ButtonGlow2", 310.0f, 180.0f},
    {"TLocationD", "_root.Button3", 500.0f, 180.0f},
    {"TLocationD", "_root.ButtonGlow3", 500.0f, 180.0f},
    {"TLocationD", "_root.Button4", 690.0f, 180.0f},
    {"TLocationD", "_root.ButtonGlow4", 690.0f, 180.0f},
    {"TLocationD", "_root.Button5", 880.0f, 180.0f},
    {"TLocationD", "_root.ButtonGlow5", 880.0f, 180.0f},
    {"TLocationD", "_root.Button6", 120.0f, 560.0f},
    {"TLocationD", "_root.ButtonGlow6", 120.0f, 560.0f},
    {"TLocationD", "_root.Button7", 310.0f, 560.0f},
    {"TLocationD", "_root.ButtonGlow7", 310.0f, 560.0f},
    {"TLocationD", "_root.Button8", 500.0f, 560.0f},
    {"TLocationD", "_root.ButtonGlow8", 500.0f, 560.0f},
    {"TLocationD", "_root.Button9", 690.0f, 560.0f},
    {"TLocationD", "_root.ButtonGlow9", 690.0f, 560.0f},
    {"TLocationD", "_root.Button10", 880.0f, 560.0f},
    {"TLocationD", "_root.ButtonGlow10", 880.0f, 560.0f},
    {"TLocationD", "_root.List", 0.0f, 0.0f},
    // D's ways' arrows in the ways' middles, where their slide and bob hid the ways' words.
    {"TLocationD", "_root.ArrowD2", 60.0f, 380.0f},
    {"TLocationD", "_root.ArrowD3", 520.0f, 110.0f},
    {"TLocationD", "_root.ArrowD1", 60.0f, 400.0f},
    {"TLocationD", "_root.ArrowD1", 960.0f, 380.0f},
    // E1's button, up and pressed; the table's lianas, the animal heads down and risen, and the arrows.
    {"TLocationE", "_root.E1Button", 512.0f, 440.0f},
    {"TLocationE", "_root.E1Button", 512.0f, 450.5f, true, 512.0f, 434.5f},
    {"TLocationE", "_root.TableLianas", 512.0f, 450.0f},
    {"TLocationE", "_root.AnimalHead1", 130.0f, 90.0f},
    {"TLocationE", "_root.AnimalHead1", 130.0f, 60.0f, true, 70.0f, 24.0f},
    {"TLocationE", "_root.AnimalHead2", 900.0f, 90.0f},
    {"TLocationE", "_root.AnimalHead2", 900.0f, 60.0f, true, 820.0f, 30.0f},
    {"TLocationE", "_root.AnimalHead1", 110.0f, 100.0f},
    {"TLocationE", "_root.AnimalHead1", 110.0f, 70.0f, true, 110.0f, 30.0f},
    {"TLocationE", "_root.AnimalHead2", 940.0f, 100.0f},
    {"TLocationE", "_root.AnimalHead2", 940.0f, 70.0f, true, 720.0f, 30.0f},
    {"TLocationE", "_root.ArrowE1", 60.0f, 360.0f},
    {"TLocationE", "_root.ArrowE2", 60.0f, 360.0f},
    {"TLocationE", "_root.ArrowE5", 880.0f, 320.0f},
    {"TLocationE", "_root.ArrowG1", 310.0f, 330.0f},
    {"TLocationE", "_root.ArrowG2", 512.0f, 330.0f},
    {"TLocationE", "_root.ArrowG3", 714.0f, 330.0f},
    // The lianas' arrow in their middle, where its slide and bob hid their words.
    {"TLocationE", "_root.ArrowE5", 880.0f, 400.0f},
    // F1's gate, locker, stairs and pointers; locker 1's door shut and raised, and the silver key behind it.
    {"TLocationF", "_root.F1Gate", 600.0f, 400.0f},
    {"TLocationF", "_root.F1Locker1", 300.0f, 260.0f},
    {"TLocationF", "_root.F1Stairs1A", 80.0f, 260.0f},
    {"TLocationF", "_root.F1Stairs2A", 80.0f, 360.0f},
    {"TLocationF", "_root.F1Stairs3A", 80.0f, 460.0f},
    {"TLocationF", "_root.M1", 600.0f, 270.0f},
    {"TLocationF", "_root.M2", 300.0f, 180.0f},
    {"TLocationF", "_root.LockerDoor1", 300.0f, 220.0f, true, 300.0f, 270.0f},
    {"TLocationF", "_root.SilverKey", 300.0f, 260.0f},
    // G's dungeon door; G1's closers before and after the wheel turned them, the wheel's lit mark and the arrows.
    {"TLocationG", "_root.DungeonDoor", 50.0f, 560.0f},
    {"TLocationG", "_root.Closer1", 420.0f, 520.0f},
    {"TLocationG", "_root.Closer2", 560.0f, 520.0f},
    {"TLocationG", "_root.Closer3", 700.0f, 520.0f},
    {"TLocationG", "_root.Closer1", 372.0f, 568.0f, true, 372.0f, 578.0f},
    {"TLocationG", "_root.Closer2", 512.0f, 472.0f, true, 512.0f, 482.0f},
    {"TLocationG", "_root.Closer3", 748.0f, 472.0f, true, 748.0f, 482.0f},
    {"TLocationG", "_root.Wheel.Ok", 0.0f, 0.0f},
    {"TLocationG", "_root.ArrowG1", 50.0f, 250.0f},
    {"TLocationG", "_root.ArrowG1", 50.0f, 470.0f},
    {"TLocationG", "_root.ArrowG2", 930.0f, 290.0f},
    {"TLocationG", "_root.ArrowH1", 760.0f, 40.0f},
    // G1's riddle pointer, whose tip lay on a painting.
    {"TLocationG", "_root.M1", 250.0f, 170.0f},
    // G1's riddle pointer above the doors rather than on them.
    {"TLocationG", "_root.M1", 280.0f, 170.0f},
    // G's ways' arrows in the doors' middles, where their slide and bob hid the doors' words.
    {"TLocationG", "_root.ArrowG1", 50.0f, 340.0f},
    {"TLocationG", "_root.ArrowG2", 930.0f, 420.0f},
    // H1's statues on their pedestals, and the arrows.
    {"TLocationH", "_root.Pedestal1Img", 80.0f, 390.0f},
    {"TLocationH", "_root.Pedestal2Img", 190.0f, 390.0f},
    {"TLocationH", "_root.Pedestal3Img", 300.0f, 390.0f},
    {"TLocationH", "_root.Pedestal4Img", 410.0f, 390.0f},
    {"TLocationH", "_root.ArrowH1", 60.0f, 360.0f},
    {"TLocationH", "_root.ArrowH1", 960.0f, 340.0f},
    {"TLocationH", "_root.ArrowH2", 480.0f, 360.0f},
    {"TLocationH", "_root.ArrowH3", 700.0f, 530.0f},
    {"TLocationH", "_root.ArrowI", 512.0f, 150.0f},
    // H2's chests' pointers over the chests, where their slide and bob hid the chests' words.
    {"TLocationH", "_root.M1", 200.0f, 370.0f},
    {"TLocationH", "_root.M2", 450.0f, 370.0f},
    {"TLocationH", "_root.M3", 800.0f, 120.0f},
    // H1's doors' pointer and the corridor's arrow over the corridor.
    {"TLocationH", "_root.M1", 700.0f, 310.0f},
    {"TLocationH", "_root.ArrowH3", 700.0f, 420.0f},
    // H2's way back lower and square, and H2's and H3's arrows back in their ways' middles, where their slide and
    // bob hid the ways' words.
    {"TLocationH", "_root.Entrance", 60.0f, 440.0f},
    {"TLocationH", "_root.ArrowH1", 60.0f, 440.0f},
    {"TLocationH", "_root.ArrowH1", 960.0f, 420.0f},
    // H2's steps laid on the staircase, the lowest reaching below its foot.
    {"TLocationH", "_root.Stairs1", 800.0f, 500.0f},
    {"TLocationH", "_root.Stairs2", 800.0f, 450.0f},
    {"TLocationH", "_root.Stairs3", 800.0f, 400.0f},
    {"TLocationH", "_root.Stairs4", 800.0f, 350.0f},
    // H2's third chest and its pointer above the staircase's top, and H1's fragments hanging partly outside the
    // thin stalactite's outline.
    {"TLocationH", "_root.Chest3", 800.0f, 200.0f},
    {"TLocationH", "_root.M3", 884.0f, 120.0f},
    {"TLocationH", "_root.Fragment1", 255.0f, 260.0f},
    {"TLocationH", "_root.Fragment2", 285.0f, 260.0f},
    {"TLocationH", "_root.Fragment3", 315.0f, 260.0f},
    {"TLocationH", "_root.Fragment4", 345.0f, 260.0f},
    {"TLocationI", "_root.BigRockTrigg", 380.0f, 470.0f},
    // I's pointers over the first statue, the doors and the gate, where their slide and bob hid the words.
    {"TLocationI", "_root.M1", 512.0f, 250.0f},
    {"TLocationI", "_root.M2", 200.0f, 130.0f},
    {"TLocationI", "_root.M3", 860.0f, 130.0f},
    {"TLocationI", "_root.GateMinigamepointer", 880.0f, 130.0f},
    {"TLocationI", "_root.ArrowI1", 60.0f, 420.0f},
    // J's pieces' ends.
    {"TLocationJ", "_root.PieceEnd1", 60.0f, 240.0f},
    {"TLocationJ", "_root.PieceEnd2", 300.0f, 240.0f},
    {"TLocationJ", "_root.PieceEnd3", 180.0f, 240.0f},
    {"TLocationJ", "_root.PieceEnd4", 340.0f, 240.0f},
    {"TLocationJ", "_root.PieceEnd5", 420.0f, 240.0f},
    {"TLocationJ", "_root.PieceEnd6", 540.0f, 240.0f},
    {"TLocationJ", "_root.PieceEnd7", 660.0f, 240.0f},
    {"TLocationJ", "_root.PieceEnd8", 220.0f, 240.0f},
    {"TLocationJ", "_root.PieceEnd9", 60.0f, 400.0f},
    {"TLocationJ", "_root.PieceEnd10", 100.0f, 240.0f},
    // K's essences along the bottom (two earlier builds) with their glows, its altars, bridges, ways back and
    // arrows, and the kidnappers with K3's hand.
    {"TLocationK", "_root.K1EssenceB1", 80.0f, 560.0f},
    {"TLocationK", "_root.K1EssenceB2", 170.0f, 560.0f},
    {"TLocationK", "_root.K1EssenceB3", 260.0f, 560.0f},
    {"TLocationK", "_root.K1EssenceB4", 350.0f, 560.0f},
    {"TLocationK", "_root.K1EssenceB1", 80.0f, 440.0f},
    {"TLocationK", "_root.K1EssenceB2", 170.0f, 440.0f},
    {"TLocationK", "_root.K1EssenceB3", 260.0f, 440.0f},
    {"TLocationK", "_root.K1EssenceB4", 350.0f, 440.0f},
    {"TLocationK", "_root.Essence1", 80.0f, 560.0f},
    {"TLocationK", "_root.Essence2", 170.0f, 560.0f},
    {"TLocationK", "_root.Essence3", 260.0f, 560.0f},
    {"TLocationK", "_root.Essence4", 350.0f, 560.0f},
    {"TLocationK", "_root.Essence1", 80.0f, 440.0f},
    {"TLocationK", "_root.Essence2", 170.0f, 440.0f},
    {"TLocationK", "_root.Essence3", 260.0f, 440.0f},
    {"TLocationK", "_root.Essence4", 350.0f, 440.0f},
    {"TLocationK", "_root.K2Altar", 200.0f, 450.0f},
    {"TLocationK", "_root.K2Bridge", 512.0f, 300.0f},
    {"TLocationK", "_root.K2GotoK1", 60.0f, 600.0f},
    {"TLocationK", "_root.K3Altar", 800.0f, 450.0f},
    {"TLocationK", "_root.K3Bridge", 512.0f, 300.0f},
    {"TLocationK", "_root.K3GotoK1", 960.0f, 600.0f},
    {"TLocationK", "_root.Kidnappers", 700.0f, 400.0f},
    {"TLocationK", "_root.KidnapperHand", 700.0f, 380.0f},
    {"TLocationK", "_root.ArrowK1", 60.0f, 520.0f},
    {"TLocationK", "_root.ArrowK1", 960.0f, 520.0f},
    {"TLocationK", "_root.ArrowK2", 580.0f, 610.0f},
    {"TLocationK", "_root.ArrowK3", 760.0f, 610.0f},
    // K1's hidden doors' arrows in the doors' middles, where their slide and bob hid the doors' words.
    {"TLocationK", "_root.ArrowK2", 520.0f, 550.0f},
    {"TLocationK", "_root.ArrowK3", 700.0f, 550.0f},
    // K1's hidden doors' pointers above the doors, where their slide and bob reached the doors' words.
    {"TLocationK", "_root.M2", 520.0f, 430.0f},
    {"TLocationK", "_root.M3", 700.0f, 430.0f},
    // K2's and K3's lava blows, which rose from under the HUD's bar.
    {"TLocationK", "_root.lavaBlow_1", 150.0f, 680.0f},
    {"TLocationK", "_root.lavaBlow_2", 390.0f, 680.0f},
    {"TLocationK", "_root.lavaBlow_3", 630.0f, 680.0f},
    {"TLocationK", "_root.lavaBlow_4", 870.0f, 680.0f},
    // L's pointers over the chest and over the inner door, where their slide and bob hid the words.
    {"TLocationL", "_root.M1", 900.0f, 460.0f},
    {"TLocationL", "_root.M2", 680.0f, 180.0f},
};

std::string PictureOf(const std::shared_ptr<TClipContent>& content)
{
    if (const auto image = std::dynamic_pointer_cast<TImageExRenderable>(content))
        return image->GetResourceId();
    if (const auto fader = std::dynamic_pointer_cast<TFader>(content))
        return fader->GetImageId();
    return std::string();
}

// Only pictures (images, faders, filled rectangles) are grafted: clips that objects, widgets or particles draw
// in belong to what the save restores.
bool OnlyPictures(const ClipBase& clip)
{
    const std::shared_ptr<TClipContent> content = clip.GetContent();
    if (content && !std::dynamic_pointer_cast<TImageExRenderable>(content) &&
        !std::dynamic_pointer_cast<TFader>(content) && !std::dynamic_pointer_cast<TRectRenderable>(content))
        return false;
    for (const std::shared_ptr<ClipBase>& child : clip.GetChildren())
        if (child && !OnlyPictures(*child))
            return false;
    return true;
}

void CollectPictures(const ClipBase& clip, std::set<std::string>& ids)
{
    const std::string id = PictureOf(clip.GetContent());
    if (!id.empty())
        ids.insert(id);
    for (const std::shared_ptr<ClipBase>& child : clip.GetChildren())
        if (child)
            CollectPictures(*child, ids);
}

std::shared_ptr<ClipBase> ChildNamed(const ClipBase& clip, const std::string& name)
{
    for (const std::shared_ptr<ClipBase>& child : clip.GetChildren())
        if (child && child->GetName() == name)
            return child;
    return nullptr;
}

int AdoptClip(ClipBase& saved, const ClipBase& built, const std::shared_ptr<Scene>& scene)
{
    int changed = 0;
    const std::shared_ptr<TClipContent> builtContent = built.GetContent();
    const std::string builtId = PictureOf(builtContent);
    if (IsRetiredPicture(PictureOf(saved.GetContent())) && !builtId.empty()) {
        if (const auto image = std::dynamic_pointer_cast<TImageExRenderable>(saved.GetContent()))
            image->SetImage(builtId);
        else if (const auto fader = std::dynamic_pointer_cast<TFader>(saved.GetContent()))
            fader->SetImage(builtId);
        ++changed;
    }

    std::set<std::string> grafted;
    std::shared_ptr<ClipBase> previous;
    for (const std::shared_ptr<ClipBase>& child : built.GetChildren()) {
        // Unnamed clips cannot be told apart, and the scene files name every clip they hold.
        if (!child || child->GetName().empty())
            continue;
        if (const std::shared_ptr<ClipBase> own = ChildNamed(saved, child->GetName())) {
            changed += AdoptClip(*own, *child, scene);
            previous = own;
            continue;
        }
        if (!OnlyPictures(*child))
            continue;
        // In the built order, after the sibling before it.
        const std::shared_ptr<Clip> copy = child->Clone();
        copy->SetSceneOfTree(scene);
        const bool placed = previous                       ? saved.InsertChildAfter(previous, copy)
                            : !saved.GetChildren().empty() ? saved.InsertChildBefore(saved.GetChildren().front(), copy)
                                                           : saved.AddChild(copy);
        if (!placed)
            continue;
        previous = copy;
        CollectPictures(*copy, grafted);
        ++changed;
    }
    // A retired picture in a clip today's scene no longer has is drawn nowhere today.
    for (const std::shared_ptr<ClipBase>& own : saved.GetChildren())
        if (own && !own->GetName().empty() && !ChildNamed(built, own->GetName()) &&
            IsRetiredPicture(PictureOf(own->GetContent()))) {
            own->SetContent(nullptr);
            ++changed;
        }
    // The picture moved into a child clip that the save lacked: drawn there, not twice.
    const std::string savedId = PictureOf(saved.GetContent());
    if (builtId.empty() && !builtContent && !savedId.empty() && grafted.count(savedId) != 0) {
        saved.SetContent(nullptr);
        ++changed;
    }
    return changed;
}

void FitClipPictures(const ClipBase& clip, int& changed)
{
    if (const auto image = std::dynamic_pointer_cast<TImageExRenderable>(clip.GetContent()))
        changed += FitToTodaysImage(*image) ? 1 : 0;
    for (const std::shared_ptr<ClipBase>& child : clip.GetChildren())
        if (child)
            FitClipPictures(*child, changed);
}

// The children by name, each name that only one of them has.
std::map<std::string, std::shared_ptr<ClipBase>> UniqueChildren(const ClipBase& clip)
{
    std::map<std::string, std::shared_ptr<ClipBase>> named;
    std::set<std::string> shared;
    for (const std::shared_ptr<ClipBase>& child : clip.GetChildren()) {
        if (!child || child->GetName().empty())
            continue;
        if (!named.emplace(child->GetName(), child).second)
            shared.insert(child->GetName());
    }
    for (const std::string& name : shared)
        named.erase(name);
    return named;
}

void CollectPlaces(const ClipBase& clip, const std::string& path, ClipPlaces& places)
{
    places[path] = clip.GetTranslation();
    for (const auto& [name, child] : UniqueChildren(clip))
        CollectPlaces(*child, path + "." + name, places);
}

// The thing of the scene drawn in the clip, when it is one that stays where the scene puts it: not an item,
// which is picked up and carried.
bool DrawsSceneThing(const ClipBase& clip)
{
    const auto delegate = std::dynamic_pointer_cast<BaseObject::BaseRenderDelegate>(clip.GetContent());
    if (!delegate)
        return false;
    const BaseObject* object = BaseObject::GetByIndex(delegate->GetObjectIndex());
    return object != nullptr && dynamic_cast<const Item*>(object) == nullptr;
}

// Within a fraction of a pixel: a thing that play moves out and back can come back a rounding off.
bool SamePlace(const MivoVector2& a, const MivoVector2& b)
{
    return std::fabs(a.x - b.x) < 0.5f && std::fabs(a.y - b.y) < 0.5f;
}

// The retired place the thing is saved at, if any.
const sRetiredPlace* RetiredPlace(const std::string& location, const std::string& path, const MivoVector2& at)
{
    for (const sRetiredPlace& place : kRetiredPlaces)
        if (location == place.mLocation && path == place.mPath && SamePlace(at, MivoVector2(place.mX, place.mY)))
            return &place;
    return nullptr;
}

// A minigame pointer or a way's arrow: it slides in from below its place, and a save can catch it there.
bool IsPointerClip(const ClipBase& clip)
{
    const auto& children = clip.GetChildren();
    const auto has = [&children](const char* name) {
        return std::any_of(children.begin(), children.end(),
                           [name](const std::shared_ptr<ClipBase>& child) { return child && child->GetName() == name; });
    };
    return has("OVER") && has("OUT");
}

// Whether a pointer at the point is at the place or on its way in to it from below.
bool OnSlideWayTo(const MivoVector2& at, float x, float y)
{
    return std::fabs(at.x - x) < 0.5f && at.y > y - 0.5f && at.y < y + kPointerSlideDistance + 0.5f;
}

// The retired place a pointer saved on its slide in comes to, if any (one saved at it is the plain rule's).
const sRetiredPlace* RetiredSlidePlace(const std::string& location, const std::string& path, const MivoVector2& at)
{
    for (const sRetiredPlace& place : kRetiredPlaces)
        if (location == place.mLocation && path == place.mPath && OnSlideWayTo(at, place.mX, place.mY) &&
            at.y > place.mY + 0.5f)
            return &place;
    return nullptr;
}

void AdoptPlaces(const ClipBase& saved, const std::string& path, const ClipPlaces& built, const std::string& location,
                 int& moved)
{
    const std::map<std::string, std::shared_ptr<ClipBase>> children = UniqueChildren(saved);
    for (const auto& [name, child] : children) {
        const auto today = built.find(path + "." + name);
        if (today == built.end())
            continue;
        const MivoVector2 then = child->GetTranslation();
        const sRetiredPlace* retired = RetiredPlace(location, path + "." + name, then);
        if (retired == nullptr) {
            // Caught on its slide in to its earlier place: it slides on, by the same way, to today's. One on
            // today's way (at rest, or sliding in to today's place) is today's.
            const bool onTodaysWay = OnSlideWayTo(then, today->second.x, today->second.y);
            const sRetiredPlace* sliding = IsPointerClip(*child) && !onTodaysWay
                                               ? RetiredSlidePlace(location, path + "." + name, then)
                                               : nullptr;
            if (sliding != nullptr && !sliding->mMoved) {
                child->SetTranslation(
                    MivoVector2(then.x + today->second.x - sliding->mX, then.y + today->second.y - sliding->mY));
                ++moved;
            }
            continue;
        }
        const MivoVector2 now = retired->mMoved ? MivoVector2(retired->mTodayX, retired->mTodayY) : today->second;
        if (SamePlace(then, now))
            continue;
        // The pictures drawn at a thing's place in today's build go with it and keep where they stood from it: a
        // door saved while rising from the thing's earlier place rises on from today's. One that already stands
        // at today's place was grafted from today's scene.
        const MivoVector2 by(now.x - then.x, now.y - then.y);
        for (const auto& [otherName, other] : children) {
            const auto otherToday = built.find(path + "." + otherName);
            if (!DrawsSceneThing(*child) || other == child || otherToday == built.end() || !OnlyPictures(*other) ||
                !SamePlace(otherToday->second, today->second) || SamePlace(other->GetTranslation(), otherToday->second))
                continue;
            const MivoVector2 at = other->GetTranslation();
            other->SetTranslation(MivoVector2(at.x + by.x, at.y + by.y));
            ++moved;
        }
        child->SetTranslation(now);
        ++moved;
    }
    for (const auto& [name, child] : children)
        AdoptPlaces(*child, path + "." + name, built, location, moved);
}

} // namespace

bool FitToTodaysImage(TImageExRenderable& image)
{
    const std::string id = image.GetResourceId();
    if (id.empty() || image.GetImage() == nullptr)
        return false;
    const TRect<float> cut = image.GetSourceRect();
    if (cut.mX != 0.0f || cut.mY != 0.0f)
        return false;
    const TImageExRenderable today(id);
    if (cut == today.GetSourceRect() && image.GetColumns() == today.GetColumns() &&
        image.GetRows() == today.GetRows() && image.GetFrameCount() == today.GetFrameCount())
        return false;
    // The grid and the cut from the image; the animation, colours and flags stay.
    image.SetImage(id);
    return true;
}

int FitToTodaysImages(const ClipBase& savedRoot)
{
    int changed = 0;
    FitClipPictures(savedRoot, changed);
    return changed;
}

ClipPlaces BuiltPlaces(const ClipBase& builtRoot)
{
    ClipPlaces places;
    CollectPlaces(builtRoot, "_root", places);
    return places;
}

int AdoptTodaysPlaces(const ClipBase& savedRoot, const ClipPlaces& built, const std::string& location)
{
    int moved = 0;
    AdoptPlaces(savedRoot, "_root", built, location, moved);
    return moved;
}

bool IsRetiredPicture(const std::string& id)
{
    static const std::unordered_set<std::string> retired(std::begin(kRetiredPictures), std::end(kRetiredPictures));
    return !id.empty() && retired.count(id) != 0;
}

int AdoptTodaysPictures(const std::shared_ptr<Scene>& saved, const ClipBase& builtRoot)
{
    if (!saved || !saved->GetRoot() || saved->GetRoot().get() == &builtRoot)
        return 0;
    return AdoptClip(*saved->GetRoot(), builtRoot, saved);
}

sBuiltPictures BuiltPicturesOf(const BaseObject& object)
{
    sBuiltPictures pictures;
    if (const std::shared_ptr<ButtonEx> button = object.GetButton())
        pictures.mHit = button->mButtonImageId;
    if (const auto item = dynamic_cast<const Item*>(&object)) {
        pictures.mPlaced = item->GetPlacedImage() ? item->GetPlacedImage()->GetResourceId() : std::string();
        pictures.mIcon = item->GetIconImage() ? item->GetIconImage()->GetResourceId() : std::string();
        pictures.mScene = item->GetSceneImage() ? item->GetSceneImage()->GetResourceId() : std::string();
    }
    return pictures;
}

bool AdoptTodaysPictures(BaseObject& saved, const sBuiltPictures& built)
{
    const std::shared_ptr<ButtonEx> button = saved.GetButton();
    bool changed = false;
    if (const auto item = dynamic_cast<Item*>(&saved)) {
        for (const auto& [image, id] : {std::make_pair(item->GetPlacedImage(), built.mPlaced),
                                        std::make_pair(item->GetIconImage(), built.mIcon),
                                        std::make_pair(item->GetSceneImage(), built.mScene)})
            if (image && IsRetiredPicture(image->GetResourceId()) && !id.empty()) {
                image->SetImage(id);
                changed = true;
            } else if (image && FitToTodaysImage(*image)) {
                changed = true;
            }
        // An item is pressed where its present picture is drawn.
        if (button && IsRetiredPicture(button->mButtonImageId) && item->GetImage()) {
            saved.SetImage(item->GetImage()->GetResourceId(), false);
            changed = true;
        }
        return changed;
    }
    if (!button || built.mHit.empty() || button->mButtonImageId == built.mHit)
        return false;
    if (!button->mButtonImageId.empty() && !IsRetiredPicture(button->mButtonImageId))
        return false;
    saved.SetImage(built.mHit, false);
    return true;
}

} // namespace Mivo
