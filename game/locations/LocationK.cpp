// TLocationK: construction, the build of K1, K2 and K3, the own state, the sub-scene switch and every handler.
#include "game/locations/LocationK.h"
#include "game/locations/LocationKRows.h"
#include "game/locations/LocationKTexts.h"

#include "app/GameEvents.h"
#include "app/MivoAppBase.h"
#include "base/System.h"
#include "base/Utils.h"
#include "bindings/BoundCall.h"
#include "bindings/FunctionInfoRecord.h"
#include "game/core/ActiveObject.h"
#include "game/core/EarlierSavePictures.h"
#include "game/core/Inventory.h"
#include "game/core/Item.h"
#include "game/core/ItemContainer.h"
#include "game/core/ItemSlot.h"
#include "game/core/MinigamePointer.h"
#include "game/frontend/Cutscene.h"
#include "game/frontend/GameApp.h"
#include "game/frontend/LocationFactory.h"
#include "game/minigames/SlidersMinigame.h"
#include "game/minigames/TwoMatchingMinigame.h"
#include "game/minigames/Wheels2D.h"
#include "game/profile/NotebookData.h"
#include "scene/Clip.h"
#include "scene/Command.h"
#include "scene/ImageExRenderable.h"
#include "scene/ParticleContents.h"
#include "scene/Path.h"
#include "scene/PathWalker.h"
#include "scene/Scene.h"
#include "scene/pyxParticleSystem.h"
#include "sound/MusicInterface.h"
#include "game/core/SoundIds.h"

#include <boost/archive/binary_iarchive.hpp>
#include <boost/archive/binary_oarchive.hpp>
#include <boost/serialization/base_object.hpp>
#include <boost/serialization/shared_ptr.hpp>

#include <algorithm>
#include <cfloat>
#include <cstdlib>
#include <iterator>

namespace Mivo {

namespace {

const char* const kCrystalsSound = Snd::SND_MK_CRYSTALS;
const char* const kLavaSound = Snd::SND_MK_LAVA;
const char* const kGateMoveSound = Snd::SOUND_GATE_MOVE;
const char* const kArrowSound = Snd::SND_COMMON_LOCATION_PTR;
const char* const kCutscene8 = "properties\\Cutscenes\\Cutscene8.xml";
// This key joins two places: the launch entry in GetDesc and GiveLaunchGroups in
// mK3LaunchWheelsgame. Both must use the same word.
const char* const kWheelsLaunch = "Wheels";
// An observation's text comes up quickly, as everywhere else in the game.
const float kObservationFade = 0.2f;

// A family member's number: the digits after the family's fixed prefix.
int FamilyNumber(const std::string& name, size_t prefix)
{
    // The prefix itself is not compared, only skipped. A name no longer than the prefix gives 0,
    // and so does a rest that atoi cannot read; both callers refuse numbers outside 1 to 4.
    return name.size() > prefix ? std::atoi(name.c_str() + prefix) : 0;
}

using Fields = TLocationK::sSavedFields;
using Binding = TLocationBase::sRowBinding<TLocationK>;
using Handlers = TLocationBase::sRowHandlers<TLocationK>;
using K = TLocationK;

// K1's objects after the postuments; the doors wait for the gate.
constexpr Binding kK1Bindings[] = {
    {KRows::K1Pylon1, {nullptr, &K::mK1Pylon1Use, &Fields::mK1Pylon1}},
    {KRows::K1Pylon2, {nullptr, &K::mK1Pylon2Use, &Fields::mK1Pylon2}},
    {KRows::K1Gate, {&K::mK1GateClick, &K::mK1GateUse, &Fields::mK1Gate}},
    {KRows::K1Painting1, {&K::mK1PaintingClick, &K::mK1PaintingsUse}},
    {KRows::K1Painting2, {&K::mK1PaintingClick, &K::mK1PaintingsUse}},
    {KRows::K1Painting3, {&K::mK1PaintingClick, &K::mK1PaintingsUse}},
    {KRows::K1Painting4, {&K::mK1PaintingClick, &K::mK1PaintingsUse}},
    {KRows::K1SecretDoor1, {&K::mK1DoorClick, nullptr, &Fields::mK1SecretDoor1}},
    {KRows::K1SecretDoor2, {&K::mK1DoorClick, nullptr, &Fields::mK1SecretDoor2}},
    {KRows::K1Ornaments, {nullptr, &K::mK1OrnamentsUse}},
};
static_assert(TLocationBase::BindsRowsOnce(kK1Bindings, KRows::kK1Count), "K1's bindings");
// K1's numbered families, after the pointers and the arrows: the decorations only warn off the machete; the
// essences wait for the fourth figure.
const Handlers kDecoHandlers = {nullptr, &K::mK1DecoUse};
// The handler says "Postument" but serves the essence bowls: the postuments are slots with
// callbacks of their own, set in BuildK1.
const Handlers kEssenceHandlers = {&K::mK1PostumentClick};

// K2 and K3 share one row enum, since they show the same passage, but not the handlers: this altar
// takes essences. The way back to K1 is kept in a field because mK2Altar disables it at the last
// shot.
constexpr Binding kK2Bindings[] = {
    {KRows::Altar, {&K::mmK2AltarClick, &K::mK2AltarUse, &Fields::mK2AltarObject}},
    {KRows::BigHead, {&K::mK23HeadDecoClick, &K::mK23BigHeadUse}},
    {KRows::BigHead2, {&K::mK23HeadDecoClick, &K::mK23BigHeadUse}},
    {KRows::Gate, {&K::mK23GateClick}},
    {KRows::Target, {&K::mK23TargetClick, &K::mK23TargetUse, &Fields::mK2Target}},
    {KRows::HeadB, {&K::mK23HeadDecoClick}},
    {KRows::GotoK1, {&K::mGotoK1, nullptr, &Fields::mK2GotoK1}},
};
// Here the altar starts the wheels game. The way back needs no field, as no handler switches K3's
// off.
constexpr Binding kK3Bindings[] = {
    {KRows::Altar, {&K::mK3AltarClick, &K::mK3AltarUse, &Fields::mK3AltarObject}},
    {KRows::BigHead, {&K::mK23HeadDecoClick, &K::mK23BigHeadUse}},
    {KRows::BigHead2, {&K::mK23HeadDecoClick, &K::mK23BigHeadUse}},
    {KRows::Gate, {&K::mK23GateClick}},
    {KRows::Target, {&K::mK23TargetClick, &K::mK23TargetUse, &Fields::mK3Target}},
    {KRows::HeadB, {&K::mK23HeadDecoClick}},
    {KRows::GotoK1, {&K::mGotoK1}},
};
static_assert(TLocationBase::BindsRowsOnce(kK2Bindings, KRows::kK23Count), "K2's bindings");
static_assert(TLocationBase::BindsRowsOnce(kK3Bindings, KRows::kK23Count), "K3's bindings");

// A row's name, for the hints.
const char* K1Name(KRows::eK1 row)
{
    return KRows::kK1[row].mName;
}

} // namespace

TLocationK::TLocationK(MivoAppBase* app) : TLocationBase(app)
{
    // The null test marks an instance built without an application. K1 is made current right
    // after, because BuildScene fills K1 first without switching to it.
    SetUpSubGames({&mSubGameK1, &mSubGameK2, &mSubGameK3}, {}, app == nullptr);
    SetCurrentSubGame(&mSubGameK1);
}

TLocationK::~TLocationK()
{
    ReleaseShared();
}

const TLocationBase::sLocationDesc& TLocationK::GetDesc() const
{
    // Runs at the first call; every later call returns the same description.
    static const sLocationDesc desc = [] {
        sLocationDesc d;
        d.mNotebookId = "K1";
        d.mLocalizedFiles = {"properties\\localized\\K1.xml", "properties\\localized\\K2.xml",
                             "properties\\localized\\K3.xml"};
        d.mSceneFiles = {std::begin(KRows::kSceneFiles), std::end(KRows::kSceneFiles)};
        d.mCriticalMoments = "properties/CryticMoments/K.xml";
        // The observations K's handlers can reveal: four paintings, the passage's gate, its target and heads.
        d.mObservations = 6;
        d.mTraces = 1;
        d.mGivesMachete = true;
        // Cutscene 8's pictures come with the location's own: it plays as the player first steps behind a door.
        d.mGroups = {"MacroK1", "MacroK2", "MacroK3", "Cutscene7", "Cutscene8"};
        d.mAtlases = {"properties/atlases/Location_K1_atlas.xml", "properties/atlases/Location_K2_atlas.xml",
                      "properties/atlases/Location_K3_atlas.xml"};
        d.mMinigameGroups = {"TwoMatchingMinigame", "SlidersGame", "WheelsMinigame2D"};
        d.mMinigameAtlases = {"properties/atlases/Minigame_TwoMatching_atlas.xml",
                              "properties/atlases/Minigame_Sliders_atlas.xml",
                              "properties/atlases/Minigame_Wheels_atlas.xml"};
        d.mCutscenes = {
            {kCutscene8, {"MacroK1", "Cutscene7", "Cutscene8"}, {"properties/atlases/Location_K1_atlas.xml"}}};
        d.mLaunches = {{kWheelsLaunch, {"MacroK3"}, {"properties/atlases/Location_K3_atlas.xml"}}};
        return d;
    }();
    return desc;
}

// ---------------------------------------------------------------- state

void TLocationK::ResetOwnState()
{
    // Assigning a new struct restores the start values of all saved fields at once. The door games
    // are not among those fields, so they are dropped separately.
    mF = sSavedFields();
    mDoorGames = {};
}

template <class Archive>
void TLocationK::Fields(Archive& ar)
{
    // Used for both directions, so the order of these lines is the save's format. The arrays go
    // element by element without a length, which means that their sizes are part of the format
    // too.
    ar & mF.mK1GatePointer & mF.mK1Door1Pointer & mF.mK1Door2Pointer & mF.mArrowK2 & mF.mArrowK3 & mF.mK1Gate &
        mF.mK1SecretDoor1 & mF.mK1SecretDoor2 & mF.mK1Pylon1 & mF.mK1Pylon2;
    for (auto& postument : mF.mK1Postuments)
        ar & postument;
    for (auto& essence : mF.mK1Essences)
        ar & essence;
    ar & mF.mK2Target & mF.mK3Target & mF.mK2GotoK1 & mF.mArrowK1 & mF.mK3AltarPointer & mF.mHintK1Door1 &
        mF.mHintK1Door2 & mF.mHintK3Altar & mF.mHintK1Gate & mF.mHintK1Essence & mF.mK2AltarObject &
        mF.mK3AltarObject;
    ar & mF.mFiguresPlaced & mF.mAllFiguresPlaced & mF.mPylonsDestroyed & mF.mK1DoorsActive & mF.mHeadsRotated;
    for (bool& open : mF.mDoorOpen)
        ar & open;
    for (bool& observed : mF.mPaintingObserved)
        ar & observed;
    ar & mF.mK23TargetObserved & mF.mEssenceTaken & mF.mCutscene8Pending & mF.mK23GateObserved & mF.mWheelsGameWon &
        mF.mCutscene8Finished;
}

std::string TLocationK::WaitingWords(const BaseObject& object) const
{
    // The objects are compared by address, not by name. A door that was not built is null here and
    // cannot equal the address of a real object.
    const std::shared_ptr<ActiveObject> doors[] = {mF.mK1SecretDoor1, mF.mK1SecretDoor2};
    for (size_t i = 0; i < std::size(doors); ++i)
        if (doors[i].get() == &object)
            return KTexts::kSecretDoorWaits[i].mId;
    // Stops at the shorter of the two lists, so an essence without words of its own falls through
    // to the base class.
    for (size_t i = 0; i < mF.mK1Essences.size() && i < std::size(KTexts::kEssenceWaits); ++i)
        if (mF.mK1Essences[i].get() == &object)
            return KTexts::kEssenceWaits[i].mId;
    return TLocationBase::WaitingWords(object);
}

void TLocationK::AfterRead()
{
    // The flag mCutscene8Finished has just been read, so a loaded game gets the playlist that
    // belongs to its stage.
    SelectLocationPlaylist();
    // A game saved by a build whose pedestals had no words for a click with nothing in hand: they say what they
    // are for, as the scene gives them today.
    for (size_t i = 0; i < mF.mK1Postuments.size() && i < std::size(KTexts::kPostumentHints); ++i)
        if (mF.mK1Postuments[i] && mF.mK1Postuments[i]->GetDescription().empty())
            mF.mK1Postuments[i]->SetDescription(KTexts::kPostumentHints[i].mId);
    // An essence an earlier build's save holds shows today's pictures. The essences are made at a bowl's click, so
    // no built one gave them to the load, and the saved scene holds that build's definitions: today's are read from
    // K1's file.
    std::shared_ptr<Scene> today;
    // Remembers whether a held picture changed, so that the inventory is laid out once after the
    // whole pass and not for each item.
    bool essenceRedrawn = false;
    ForEachHeldItem([&today, &essenceRedrawn](Item& item) {
        const auto retired = [](const std::shared_ptr<TImageExRenderable>& image) {
            return image && IsRetiredPicture(image->GetResourceId());
        };
        // An item is left alone unless one of its three pictures is retired, so an ordinary load
        // does not read K1's file at all.
        if (!retired(item.GetSceneImage()) && !retired(item.GetIconImage()) && !retired(item.GetPlacedImage()))
            return;
        for (const sItemDescriptor& essence : kEssences) {
            if (item.GetName() != essence.mName)
                continue;
            // Loaded at the first item that needs it and reused for the rest, since the pointer
            // lives outside the lambda.
            if (!today) {
                today = Scene::Create();
                if (!today->Load(KRows::kSceneFiles[0]))
                    return;
            }
            ItemDef def;
            if (!today->GetItemDef(essence.mDef, def, ItemDef()))
                return;
            sBuiltPictures pictures;
            pictures.mScene = def.mLay;
            pictures.mIcon = def.mIcon;
            pictures.mPlaced = def.mTex;
            // The image is shown again only when the pictures were really taken over.
            if (AdoptTodaysPictures(item, pictures)) {
                item.ShowImage(item.GetImage());
                essenceRedrawn = true;
            }
        }
    });
    if (essenceRedrawn && mInventory)
        mInventory->Relayout();
    // A game saved with an essence held by an earlier build still drew its bowl, named.
    if (mF.mEssenceTaken)
        ForEachHeldItem([this](Item& item) {
            // Matched by name, and the index found is the bowl's own: item kEssences[2] hides bowl
            // 2. While an essence is held its bowl must look empty, the state mK1PostumentClick
            // also leaves.
            for (int i = 0; i < 4; ++i)
                if (item.GetName() == kEssences[i].mName)
                    ShowK1Essence(i, false);
        });
}

void TLocationK::SelectLocationPlaylist()
{
    // Once cutscene 8 has finished the list's name gets "_2" after the class name. The callers are
    // the build, the load and the cutscene's end, so the choice depends on the flag alone.
    if (const std::shared_ptr<MusicInterface> music = System::GetMusicInterface())
        SelectNotedPlaylist(*music, mF.mCutscene8Finished ? std::string(kClassName) + "_2" : std::string(kClassName));
}

// ---------------------------------------------------------------- build

void TLocationK::BuildScene()
{
    SelectLocationPlaylist();
    // The build helpers work on the current sub-scene, which is why each switch comes before its
    // build. Ending on K1 both leaves the player where the story starts and takes the branch of
    // ChangeSubGame that stops the lava hum.
    BuildK1();
    ChangeSubGame(&mSubGameK2);
    BuildK23(false);
    ChangeSubGame(&mSubGameK3);
    BuildK23(true);
    ChangeSubGame(&mSubGameK1);
}

void TLocationK::BuildK1()
{
    // Slot i stands for postument mFirst + i and accepts kPostumentFigures[i] as its right figure.
    // mK1OnFigureOK hears of the right one, mK1OnAnyFigure of whichever is put in, and
    // mK1PedestalUse answers other items.
    for (int i = 0; i < 4; ++i) {
        const int number = KRows::kPostuments.mFirst + i;
        const std::string name = StrFormat(KRows::kPostuments.mName, number);
        const std::string def = StrFormat(KRows::kPostuments.mDef, number);
        std::shared_ptr<ItemSlot> slot =
            BuildSlot(this, KRows::kPostuments.mParent, name, def, "Figure", kPostumentFigures[i],
                      &TLocationK::mK1OnFigureOK, &TLocationK::mK1OnAnyFigure, &TLocationK::mK1PedestalUse);
        if (slot)
            slot->SetSwap(true);
        mF.mK1Postuments[static_cast<size_t>(i)] = slot;
    }
    BuildObjects(this, mF, KRows::kK1, kK1Bindings);
    // Disabled until mK1GateClick enables them; K2 and K3 cannot be entered from K1 before that.
    for (const std::shared_ptr<ActiveObject>& door : {mF.mK1SecretDoor1, mF.mK1SecretDoor2})
        if (door)
            door->SetEnabled(false);
    // The pointers and arrows are given the objects they belong to, so the gate and the doors must
    // be built by now. They start hidden: mK1EndLightning shows the gate's, mK1GateClick the
    // doors', and mK1DoorMinigameWin the arrows.
    mF.mK1GatePointer = AddMinigamePointer("M1", mF.mK1Gate, false);
    mF.mK1Door1Pointer = AddMinigamePointer("M2", mF.mK1SecretDoor1, false);
    mF.mK1Door2Pointer = AddMinigamePointer("M3", mF.mK1SecretDoor2, false);
    mF.mArrowK2 = AddChangeLocationPtr("ArrowK2", "Arrow", kArrowSound, mF.mK1SecretDoor1, false);
    mF.mArrowK3 = AddChangeLocationPtr("ArrowK3", "Arrow", kArrowSound, mF.mK1SecretDoor2, false);
    BuildFamily(this, mF, KRows::kHumanDeco, kDecoHandlers);
    BuildFamily(this, mF, KRows::kDeco, kDecoHandlers);
    // The table ends at the row without a name. A figure that could not be made is skipped and the
    // others are still placed.
    for (const sItemDescriptor* row = kFigures; row->mName != nullptr; ++row) {
        const std::shared_ptr<Item> figure = CreateItem(*row);
        if (!figure)
            continue;
        figure->SetHoverable(false, 0);
        PlaceObjectRecorded(figure, true);
    }
    // Made last and kept by index, because mK1OnFigureOK, ShowK1Essence and WaitingWords all find
    // a bowl by its place in this array.
    for (size_t i = 0; i < mF.mK1Essences.size(); ++i) {
        const int number = KRows::kEssences.mFirst + static_cast<int>(i);
        mF.mK1Essences[i] = BuildNumberedObject(this, mF, KRows::kEssences, number, kEssenceHandlers);
        if (mF.mK1Essences[i])
            mF.mK1Essences[i]->SetEnabled(false);
    }
}

void TLocationK::BuildK23(bool k3)
{
    // The way back to K1 is the last row: its arrow after it.
    if (k3) {
        // BuildObjects hands back the objects in row order, so the enum value of the row is also
        // the index of its object.
        const auto objects = BuildObjects(this, mF, KRows::kK3, kK3Bindings);
        AddChangeLocationPtr("ArrowK1", "Arrow", "", objects[KRows::GotoK1], true);
        // Built switched off; ChangeSubGame turns it on when the player comes to K3 with the
        // wheels still unsolved.
        mF.mK3AltarPointer = AddMinigamePointer("M1", mF.mK3AltarObject, false);
        return;
    }
    const auto objects = BuildObjects(this, mF, KRows::kK2, kK2Bindings);
    // Kept, unlike K3's arrow, because mK2Altar hides it when the last shot closes the way back.
    mF.mArrowK1 = AddChangeLocationPtr("ArrowK1", "Arrow", "", objects[KRows::GotoK1], true);
}

void TLocationK::AddHints()
{
    using K = eHintKind;
    sSubGame* k1 = &mSubGameK1;
    sSubGame* k2 = &mSubGameK2;
    const auto postument = [](int index) {
        return StrFormat(KRows::kPostuments.mName, KRows::kPostuments.mFirst + index);
    };
    const std::string k2Altar = KRows::kK2[KRows::Altar].mName;
    // Each figure (steps 10 to 40): picked, then used on its own postument (50, 60, 70, 80) or on one of the others
    // (the next three numbers), then picked again from a wrong one (55, 65, ...).
    const char* figures[4] = {"HO_Fire", "HO_Fish", "HO_Bird", "HO_Human"};
    std::vector<sHintStep> steps;
    for (int f = 0; f < 4; ++f)
        steps.push_back({10 * (f + 1), K::Pick, k1, figures[f], "", 1, {}});
    for (int f = 0; f < 4; ++f) {
        // For the second figure, f = 1, the base is 60 and the picking step 20: step 60 is the
        // right pedestal, 61 to 63 the wrong ones and 65 the picking up again.
        const int base = 50 + 10 * f;
        const int picked = 10 * (f + 1);
        steps.push_back({base, K::Use, k1, figures[f], postument(f), 1, {picked}});
        int step = base + 1;
        // The number rises only for a wrong pedestal, so no gap appears: with f = 1, p = 0, 2 and
        // 3 give 61, 62 and 63, just the three that AnyOf names below.
        for (int p = 0; p < 4; ++p)
            if (p != f)
                steps.push_back({step++, K::Use, k1, figures[f], postument(p), 1, {picked}});
        // Offered while the right use is not done and at least one wrong use is. The count of 999
        // lets the figure be moved about again and again.
        steps.push_back({base + 5, K::Pick, k1, figures[f], "", 999, {},
                         And::Make(HintNeg::Make(AllOf({base})), AnyOf({base + 1, base + 2, base + 3}))});
    }
    const std::string essence = StrFormat(KRows::kEssences.mName, KRows::kEssences.mFirst);
    // The steps kept in a hint field have counts that handlers change later: 0 when their task is
    // done, and for the first bowl's step 210 back to 1 when another essence has been spent. Step
    // 220, the fire on the altar, needs that bowl, the open first door and the wheels.
    const std::vector<sHintStep> story = {
        // step kind      where        item            object                          count  after
        {90,  K::Click, k1,          "",             K1Name(KRows::K1Gate),          1,     {50, 60, 70, 80}, {},
         &mF.mHintK1Gate},
        {100, K::Click, k1,          "",             K1Name(KRows::K1SecretDoor1),   9999,  {90}, {}, &mF.mHintK1Door1},
        {110, K::Click, k1,          "",             K1Name(KRows::K1SecretDoor2),   9999,  {90}, {}, &mF.mHintK1Door2},
        {200, K::Click, &mSubGameK3, "",             KRows::kK3[KRows::Altar].mName, 9999,  {110}, {},
         &mF.mHintK3Altar},
        {215, K::Use,   k2,          "WaterEssence", k2Altar,                        9999,  {100, 200}},
        {216, K::Use,   k2,          "EarthEssence", k2Altar,                        9999,  {100, 200}},
        {217, K::Use,   k2,          "AirEssence",   k2Altar,                        9999,  {100, 200}},
        {210, K::Click, k1,          "",             essence,                        1,     {200}, {},
         &mF.mHintK1Essence},
        {220, K::Use,   k2,          "FireEssence",  k2Altar,                        1,     {210, 100, 200}},
    };
    steps.insert(steps.end(), story.begin(), story.end());
    AddHintSteps(steps);
    AddLocationHint(k1, K1Name(KRows::K1SecretDoor2), &mSubGameK3);
    AddLocationHint(k1, K1Name(KRows::K1SecretDoor1), &mSubGameK2);
    AddLocationHint(&mSubGameK2, KRows::kK2[KRows::GotoK1].mName, nullptr);
    AddLocationHint(&mSubGameK3, KRows::kK3[KRows::GotoK1].mName, nullptr);
}

void TLocationK::StartStory()
{
    // The projectiles' resting places are noted before any shot moves them; mK2LaunchParticles
    // puts both back there at the start of each flight.
    for (int i = 0; i < 2; ++i)
        if (const std::shared_ptr<ClipBase> clip = SceneK2()->GetClip(StrFormat("_root.Projectile%d", i + 1)))
            mProjectilePos[static_cast<size_t>(i)] = clip->GetTranslation();
    // The crystals hum until the lightning ends.
    PlaySound(kCrystalsSound, 0, 1.0, true, 86400.0f, false);
    // Armed here and cleared by ChangeSubGame at the first step into K2 or K3, so the cutscene
    // plays once.
    mF.mCutscene8Pending = true;
    // Starts two loops that keep queuing themselves. The first call of each does nothing but wait
    // five seconds.
    mShowLavaBlow(5.0f);
    mMoveKidnapperHand(5.0f);
}

// ---------------------------------------------------------------- sub-scenes

void TLocationK::PlayLavaHum()
{
    // Has no end of its own: it runs until ChangeSubGame returns to K1 and stops it.
    PlaySound(kLavaSound, 0, 1.0, true, FLT_MAX, false);
}

void TLocationK::ChangeSubGame(sSubGame* target)
{
    // A switch to the sub-scene already shown does nothing, so its sounds are not started a second
    // time.
    if (target == nullptr || target == mCurrentSubGame)
        return;
    SwitchSubGame(target);
    const bool behindDoor = target == &mSubGameK2 || target == &mSubGameK3;
    // The flag is cleared before the cutscene starts. This branch does not start the lava hum;
    // mK2K3CutscenFinished does so when the pictures are over.
    if (behindDoor && mF.mCutscene8Pending) {
        mF.mCutscene8Pending = false;
        StopSound(kGateMoveSound, false);
        ShowCutscene(kCutscene8, nsFunctionInfo::Bind(&TLocationK::mK2K3CutscenFinished, this));
    } else if (target == &mSubGameK1) {
        StopSound(kLavaSound, true);
    } else {
        PlayLavaHum();
    }
    // A separate test, because it applies to K3 whether or not the cutscene has just begun. The
    // started check keeps the build's own visit to K3 from enabling the pointer, and an active
    // pointer is not enabled twice. It comes up half a second after the switch.
    if (target == &mSubGameK3 && IsStarted() && !mF.mWheelsGameWon && mF.mK3AltarPointer) {
        const std::shared_ptr<ActiveObject> pointer = mF.mK3AltarPointer->GetPointerObject();
        if (!pointer || !pointer->IsActive())
            AddCommand(nsFunctionInfo::Bind(&MinigamePointer::mMinigamePointerEnable, mF.mK3AltarPointer, true), 0.0f,
                       0.5f);
    }
}

void TLocationK::mGoToK1()
{
    ChangeSubGame(&mSubGameK1);
}

void TLocationK::mGoToK2()
{
    // Without an application or a notebook only the discovery is left out; the switch below still
    // happens.
    if (MivoAppBase* app = GetLocationApp())
        if (const std::shared_ptr<NotebookInfo> notebook = NotebookOf(app))
            notebook->MarkLocationDiscovered("K2");
    ChangeSubGame(&mSubGameK2);
}

void TLocationK::mGoToK3()
{
    if (MivoAppBase* app = GetLocationApp())
        if (const std::shared_ptr<NotebookInfo> notebook = NotebookOf(app))
            notebook->MarkLocationDiscovered("K3");
    ChangeSubGame(&mSubGameK3);
}

void TLocationK::mGotoK1(ActiveObject&)
{
    // The click form of mGoToK1 for the objects that lead back. The two names differ in one
    // capital letter and both are registered, so they must not be merged.
    mGoToK1();
}

// Bound to no object: it stays because the save's table of handlers names it.
void TLocationK::mGotoK2(ActiveObject&)
{
    mGoToK2();
}

// Bound to no object: it stays because the save's table of handlers names it.
void TLocationK::mGotoK3(ActiveObject&)
{
    mGoToK3();
}

void TLocationK::mK2K3CutscenFinished()
{
    // Set before the playlist is chosen at the end, which reads this flag to take the second list.
    mF.mCutscene8Finished = true;
    // "Kidnapers": the notebook's text id is spelled so.
    if (MivoAppBase* app = GetLocationApp())
        if (const std::shared_ptr<NotebookInfo> notebook = NotebookOf(app))
            notebook->AddNote(2, "K2", "K2_Kidnapers", KTexts::kKidnappersNote.mId);
    PlayLavaHum();
    SelectLocationPlaylist();
}

bool TLocationK::QueueLoop(void (TLocationK::*loop)(float), float delay)
{
    // Returns true when the call was put off and false when the loop should act now. In K1 it asks
    // again every five seconds, so nothing moves there. Elsewhere a positive delay is waited out
    // once: the queued call passes 0 and gets through. A loop started with 5 in K2 therefore acts
    // after five seconds.
    if (InK1()) {
        AddCommand(nsFunctionInfo::Bind(loop, this, 0.0f), 0.0f, 5.0f);
        return true;
    }
    if (delay > 0.0f) {
        AddCommand(nsFunctionInfo::Bind(loop, this, 0.0f), 0.0f, delay);
        return true;
    }
    return false;
}

void TLocationK::mShowLavaBlow(float delay)
{
    if (QueueLoop(&TLocationK::mShowLavaBlow, delay))
        return;
    // Gives one of the four clips lavaBlow_1 to lavaBlow_4.
    const int number = std::rand() % 4 + 1;
    const bool fired = FireParticles(StrFormat("_root.lavaBlow_%d", number));
    // After a blow the next one waits three seconds plus a random part of up to seven; if none was
    // fired it tries again after one. The delay is above 0, so QueueLoop queues this call and
    // returns, and the recursion goes no deeper.
    mShowLavaBlow(fired ? 3.0f + RandFloat(7.0f) : 1.0f);
}

void TLocationK::mMoveKidnapperHand(float delay)
{
    if (QueueLoop(&TLocationK::mMoveKidnapperHand, delay))
        return;
    if (const std::shared_ptr<Scene> scene = CurrentScene()) {
        const std::shared_ptr<TTransform> hand = scene->GetTransform("_root.KidnapperHand");
        // Half a second at 90 and then half a second at -90, the second delayed until the first
        // ends: the hand turns by 45 and comes back to where it was.
        StartRotation(hand, 90.0f, 0.5f, 0.0f, true);
        StartRotation(hand, -90.0f, 0.5f, 0.5f, true);
    }
    // Positive, so the call is queued and not run at once; the hand moves again after four seconds
    // and a random part.
    mMoveKidnapperHand(4.0f + RandFloat(4.0f));
}

// ---------------------------------------------------------------- K1

eUseResult TLocationK::mK1PaintingsUse(ActiveObject&, std::shared_ptr<Item>& item)
{
    return WarnUse(item, "Machete", "MachetePaintingsWarning");
}

eUseResult TLocationK::mK1OrnamentsUse(ActiveObject&, std::shared_ptr<Item>& item)
{
    return WarnUse(item, "Machete", "MacheteDeco1Warning");
}

eUseResult TLocationK::mK1DecoUse(ActiveObject&, std::shared_ptr<Item>& item)
{
    return WarnUse(item, "Machete", "MacheteDeco1Warning");
}

eUseResult TLocationK::mK1PedestalUse(ActiveObject&, std::shared_ptr<Item>& item)
{
    return WarnUse(item, "Machete", "MachetePedestalWarning");
}

eUseResult TLocationK::mK1GateUse(ActiveObject&, std::shared_ptr<Item>& item)
{
    // Until the fourth figure there is no warning: the use counts as not handled.
    return mF.mAllFiguresPlaced ? WarnUse(item, "Machete", "MacheteGateWarning") : UseNotHandled;
}

void TLocationK::mK1OnAnyFigure(ItemSlot&, std::shared_ptr<Item>&, bool)
{
    // The sound belongs to any figure, right or wrong; the counting is done in mK1OnFigureOK.
    PlaySound(Snd::SND_MK_FIGURE_INSERT);
}

void TLocationK::mK1OnFigureOK(ItemSlot& slot, std::shared_ptr<Item>&, bool in)
{
    // With the pylons gone the figures no longer matter, and the count stays at 4.
    if (mF.mPylonsDestroyed)
        return;
    const int n = FamilyNumber(slot.GetName(), FamilyPrefixLength(KRows::kPostuments));
    if (n < 1 || n > 4)
        return;
    // The right figure locks its slot, so it cannot be taken off again to lower the count.
    if (in && mF.mK1Postuments[static_cast<size_t>(n - 1)])
        mF.mK1Postuments[static_cast<size_t>(n - 1)]->mLockSlot(true);
    // Counts right figures only. Both values are worked out afresh at each change, so
    // mAllFiguresPlaced follows the count down as well as up. Three right figures stop at the
    // return below; the fourth goes on to wake the essences.
    mF.mFiguresPlaced += in ? 1 : -1;
    mF.mAllFiguresPlaced = mF.mFiguresPlaced == 4;
    if (mF.mFiguresPlaced != 4)
        return;
    // Clips count from 1 and the arrays from 0, hence i - 1. Each bowl that BuildK1 left disabled
    // can be clicked from here on, and the pedestals lose their hints because their task is done.
    for (int i = 1; i <= 4; ++i) {
        SetParticlesActive(StrFormat("_root.Essence%d", i), true);
        if (const std::shared_ptr<ActiveObject>& essence = mF.mK1Essences[static_cast<size_t>(i - 1)]) {
            essence->SetEnabled(true);
            essence->BringButtonToFront();
        }
        if (const std::shared_ptr<ItemSlot>& postument = mF.mK1Postuments[static_cast<size_t>(i - 1)])
            postument->SetHint("");
    }
    PlaySound(Snd::SND_MK_ESSENCE_SPAWN);
    // The lightning goes 0.6 seconds after the essences appear, and with it the gate's pointer
    // comes up.
    AddTrackedCommand(nsFunctionInfo::Bind(&TLocationK::mK1EndLightning, this), 0.0f, 0.6f);
}

void TLocationK::mK1EndLightning()
{
    SetVisible("_root.Lightning", false);
    // Ends the hum that StartStory began.
    StopSound(kCrystalsSound, false);
    const std::shared_ptr<Scene> scene = CurrentScene();
    // The gate's words change now that it can be opened; mK1GateClick already accepts clicks, as
    // mAllFiguresPlaced was set before the delay.
    if (mF.mK1Gate && scene)
        mF.mK1Gate->SetHint(scene->GetString("GateHint2", ""));
    if (mF.mK1GatePointer)
        mF.mK1GatePointer->Show(true);
    if (mF.mK1Pylon1)
        mF.mK1Pylon1->SetHint("");
    if (mF.mK1Pylon2)
        mF.mK1Pylon2->SetHint("");
    if (mCriticalMoments)
        ShowTimedMessage(mCriticalMoments);
}

// Nothing calls it: it stays because the save's table of handlers names it.
void TLocationK::mK1DisableLightning() {}

eUseResult TLocationK::mK1Pylon1Use(ActiveObject&, std::shared_ptr<Item>& item)
{
    // Either pylon leads to the same method, so one blow of the machete brings down both. Other
    // items are left unhandled.
    return item && item->GetName() == "Machete" ? mK1DestroyPylons() : UseNotHandled;
}

eUseResult TLocationK::mK1Pylon2Use(ActiveObject&, std::shared_ptr<Item>& item)
{
    return item && item->GetName() == "Machete" ? mK1DestroyPylons() : UseNotHandled;
}

eUseResult TLocationK::mK1DestroyPylons()
{
    // Refused while a figure is missing, and after the first success. The flag also makes
    // mK1OnFigureOK ignore the slots from then on.
    if (mF.mPylonsDestroyed || !mF.mAllFiguresPlaced)
        return UseWrongItem;
    mF.mPylonsDestroyed = true;
    SetVisible("_root.Pylon1", false);
    SetVisible("_root.Pylon2", false);
    SetParticlesActive("_root.Pylon1Expl", true);
    SetParticlesActive("_root.Pylon2Expl", true);
    PlaySound(Snd::SND_MK_CRYSTALS_CRUSH);
    return UseDone;
}

void TLocationK::mK1GateClick(ActiveObject&)
{
    if (!mF.mAllFiguresPlaced)
        return;
    if (mF.mK1GatePointer)
        mF.mK1GatePointer->Show(false);
    // mK1DoorClick checks this flag in addition to the doors being enabled, so both are set in
    // this method.
    mF.mK1DoorsActive = true;
    if (mF.mK1Gate) {
        // One click only: the gate's trace and its points are given once, and a loaded gate keeps it so.
        mF.mK1Gate->SetClickHandler(nullptr);
        mF.mK1Gate->SetEnterHandler(nullptr);
        mF.mK1Gate->SetLeaveHandler(nullptr);
        const std::shared_ptr<Scene> scene = CurrentScene();
        RevealTrace(470.0f, 365.0f, "K1", "K1_DoorsHint", KTexts::kDoorsTraceNote.mId,
                    scene ? scene->GetString("GateHint3", "") : "", 0.2f, false);
    }
    // Step 90 of the hints is over even if the gate itself was not built.
    if (mF.mHintK1Gate)
        mF.mHintK1Gate->SetCount(0);
    if (mF.mK1Door1Pointer)
        mF.mK1Door1Pointer->Show(true);
    if (mF.mK1Door2Pointer)
        mF.mK1Door2Pointer->Show(true);
    if (mF.mK1SecretDoor1)
        mF.mK1SecretDoor1->SetEnabled(true);
    if (mF.mK1SecretDoor2)
        mF.mK1SecretDoor2->SetEnabled(true);
}

void TLocationK::mK1DoorClick(ActiveObject& object)
{
    if (!mF.mK1DoorsActive)
        return;
    // Serves the doors and the pointers over them, which BuildK1 named "M2" and "M3". The two
    // doors are judged one after the other: with the first open and the second shut, a click on
    // the second passes the first block without effect and starts game 1.
    const std::string& name = object.GetName();
    // Once a door is open only the door's own name leads through; its pointer's name then does
    // nothing.
    if (mF.mDoorOpen[0]) {
        if (name == K1Name(KRows::K1SecretDoor1))
            mGoToK2();
    } else if (name == "M2" || name == K1Name(KRows::K1SecretDoor1)) {
        mK1StartDoorMinigame(0);
    }
    if (mF.mDoorOpen[1]) {
        if (name == K1Name(KRows::K1SecretDoor2))
            mGoToK3();
    } else if (name == "M3" || name == K1Name(KRows::K1SecretDoor2)) {
        mK1StartDoorMinigame(1);
    }
}

void TLocationK::mK1StartDoorMinigame(int slot)
{
    // Any other number is brought to 0 or 1 before it is used as an index.
    slot = std::clamp(slot, 0, 1);
    if (mF.mDoorOpen[slot])
        return;
    MivoAppBase* app = GetLocationApp();
    if (app == nullptr)
        return;
    std::shared_ptr<GamesBase> game;
    // A new game is made at every launch, so a door game left unfinished begins again, unlike the
    // wheels game. Its finish callback names the door it opens.
    if (slot == 0) {
        auto matching = std::make_shared<TwoMatchingMinigame>(app, "Fourth");
        matching->SetOnFinished([this](int) { mK1DoorMinigameWin(0); });
        game = matching;
    } else {
        auto sliders = std::make_shared<SlidersMinigame>(app, "Fourth");
        sliders->SetOnFinished([this] { mK1DoorMinigameWin(1); });
        game = sliders;
    }
    // Kept in a member as well, next to the reference handed to the launch. A new game for the
    // same door replaces the old one.
    mDoorGames[static_cast<size_t>(slot)] = game;
    // The other door may still be sliding with its sound when this game starts.
    StopSound(kGateMoveSound, false);
    LaunchMinigame(game, nsFunctionInfo::Bind(&TLocationK::mKReturnFromMinigame, this));
}

void TLocationK::mK1DoorMinigameWin(int slot)
{
    slot = std::clamp(slot, 0, 1);
    // The flag comes first: the door counts as open even when the scene has no clip to slide.
    mF.mDoorOpen[slot] = true;
    const std::shared_ptr<MinigamePointer>& pointer = slot == 0 ? mF.mK1Door1Pointer : mF.mK1Door2Pointer;
    if (pointer)
        pointer->Show(false);
    if (const std::shared_ptr<ChangeLocationPtr>& arrow = slot == 0 ? mF.mArrowK2 : mF.mArrowK3)
        arrow->Show(true);
    if (const HintPtr& hint = slot == 0 ? mF.mHintK1Door1 : mF.mHintK1Door2)
        hint->SetCount(0);
    // Taken from K1's own scene and not from the current one, so the result does not depend on
    // what is shown. Slot 0 moves "_root.Door1".
    const std::shared_ptr<ClipBase> door =
        mSubGameK1.mScene ? mSubGameK1.mScene->GetClip(StrFormat("_root.Door%d", slot + 1)) : nullptr;
    if (!door)
        return;
    // The slide and its sound are given the same length and end together.
    StartMove(door->GetTransform(), kDoorSpeed[slot], 1.0f, kDoorSeconds, 0.0f, true);
    PlaySound(kGateMoveSound, 0, 1.0, true, kDoorSeconds, false);
}

void TLocationK::mKReturnFromMinigame()
{
    ReturnFromMinigame();
}

void TLocationK::mK1PostumentClick(ActiveObject& object)
{
    // One essence at a time: while one is out, every bowl answers with the refusal.
    // mK2ClearEssence lifts this after the essence is spent.
    if (mF.mEssenceTaken) {
        if (const std::shared_ptr<Scene> scene = CurrentScene())
            ShowMessage(scene->GetString("EssenceDeny", ""), 0, 0.2f);
        return;
    }
    if (!mF.mAllFiguresPlaced)
        return;
    // Names count from 1 and the tables from 0. A name without a number gives 0 and so -1, which
    // is refused.
    const int index = FamilyNumber(object.GetName(), FamilyPrefixLength(KRows::kEssences)) - 1;
    if (index < 0 || index > 3)
        return;
    const MivoVector2 at = object.GetPosition();
    std::shared_ptr<Item> essence;
    // Only an essence that was made counts as taken.
    if (!PlaceNewItem(kEssences[index], static_cast<int>(at.x), static_cast<int>(at.y), essence, false) || !essence)
        return;
    essence->AttachParticle(kEssenceParticles[index]);
    essence->SetHoverable(false, 0);
    mF.mEssenceTaken = true;
    // The bowl's words go with the essence: nothing is named where nothing is.
    ShowK1Essence(index, false);
    // Step 210 points at the first bowl, index 0. With another essence in hand that bowl cannot
    // give anything, so its hint is silenced until mK2Altar sets the count back to 1.
    if (index != 0 && mF.mHintK1Essence)
        mF.mHintK1Essence->SetCount(0);
}

void TLocationK::mK1PaintingClick(ActiveObject& object)
{
    int n = 0;
    // The painting's number is its distance from the first row: K1Painting3 gives 3. This needs
    // the four rows to stand next to each other in the enum.
    for (int row = KRows::K1Painting1; row <= KRows::K1Painting4; ++row)
        if (object.GetName() == KRows::kK1[row].mName)
            n = row - KRows::K1Painting1 + 1;
    if (n == 0)
        return;
    const std::shared_ptr<Scene> scene = CurrentScene();
    const std::string text = scene ? scene->GetString(StrFormat("Observation%d", n), "") : "";
    // The first click writes the note and earns the observation; later ones show the same text as
    // a message.
    if (!mF.mPaintingObserved[n - 1]) {
        const MivoVector2 at = object.GetPosition();
        const std::string note = StrFormat("K1_NOTE_PAINTING_OBS_%d", n);
        RevealObservation(at.x, at.y, "K1", note, note, text, kObservationFade);
        mF.mPaintingObserved[n - 1] = true;
        return;
    }
    ShowMessage(text, 0, 0.2f);
}

// ---------------------------------------------------------------- K2 and K3: the passage

void TLocationK::mK23GateClick(ActiveObject& object)
{
    // K2 and K3 bind this handler and share the flag, so the gate is observed once, from whichever
    // side it is clicked first.
    if (mF.mK23GateObserved)
        return;
    mF.mK23GateObserved = true;
    const MivoVector2 at = object.GetPosition();
    RevealObservation(at.x, at.y, "K2", "K2_QuorathGates", KTexts::kGatesNote.mId, KTexts::kGatesHint.mId,
                      kObservationFade);
}

void TLocationK::mK23TargetClick(ActiveObject& object)
{
    ObservePassage(object, "Observation2");
}

void TLocationK::mK23HeadDecoClick(ActiveObject& object)
{
    ObservePassage(object, "Observation1");
}

void TLocationK::ObservePassage(ActiveObject& object, const char* textVar)
{
    // The text is read from K2's scene even when the click came in K3, so both sides say the same.
    const std::string text = SceneK2()->GetString(textVar, "");
    // The target and the heads of both scenes share this flag and one note. The first click
    // decides where the observation appears; after it each object still shows its own text.
    if (!mF.mK23TargetObserved) {
        mF.mK23TargetObserved = true;
        const MivoVector2 at = object.GetPosition();
        RevealObservation(at.x, at.y, "K2", KTexts::kHeadsNote.mId, KTexts::kHeadsNote.mId, text, kObservationFade);
        return;
    }
    ShowMessage(text, 0, 0.2f);
}

eUseResult TLocationK::mK3AltarUse(ActiveObject&, std::shared_ptr<Item>& item)
{
    return WarnUse(item, "Machete", "MacheteAltarWarning");
}

eUseResult TLocationK::mK23TargetUse(ActiveObject&, std::shared_ptr<Item>& item)
{
    return WarnUse(item, "Machete", "MacheteTargetWarning");
}

eUseResult TLocationK::mK23BigHeadUse(ActiveObject&, std::shared_ptr<Item>& item)
{
    return WarnUse(item, "Machete", "MacheteBigheadWarning");
}

// Bound to no object: it stays because the save's table of handlers names it.
eUseResult TLocationK::mK23HeadDecoUse(ActiveObject&, std::shared_ptr<Item>& item)
{
    return WarnUse(item, "Machete", "MacheteHeadsWarning");
}

// ---------------------------------------------------------------- K3: the wheels and the heads

void TLocationK::mK3AltarClick(ActiveObject&)
{
    // After the heads have turned the altar no longer opens the game.
    if (!mF.mHeadsRotated)
        mK3LaunchWheelsgame();
}

void TLocationK::mK3LaunchWheelsgame()
{
    MivoAppBase* app = GetLocationApp();
    if (app == nullptr)
        return;
    // One game for the whole location: it keeps the stages already solved.
    if (!mWheelsGame) {
        mWheelsGame = std::make_shared<TMinigameWheels2D>(app, "K");
        GiveLaunchGroups(*mWheelsGame, kWheelsLaunch);
        mWheelsGame->SetWinCallback(nsFunctionInfo::Bind(&TLocationK::mK3WheelsGameWon, this));
        using std::placeholders::_1;
        // The placeholder passes on the number of solved stages, which the game supplies when it
        // is left.
        mWheelsGame->SetExitCallback(nsFunctionInfo::Bind(&TLocationK::mK3WheelsGameExit, this, _1));
    }
    // Launched anew each time with the same game, so the callbacks above are bound just once.
    LaunchMinigame(mWheelsGame, nsFunctionInfo::Bind(&TLocationK::mKReturnFromMinigame, this));
}

void TLocationK::mK3WheelsGameWon()
{
    // The full set of eyes, for a win; mK3WheelsGameExit treats the same clips by the stages
    // reached.
    for (const char* eyes : {"_root.CatEyes2", "_root.CatEyes3", "_root.CatEyes4"})
        StartFader(eyes, 0.0f, false);
    mKRotateHeads();
    if (mF.mHintK3Altar)
        mF.mHintK3Altar->SetCount(0);
    if (mF.mK3AltarPointer)
        mF.mK3AltarPointer->Show(false);
    mF.mWheelsGameWon = true;
    // With an essence in hand no bowl will give another, so the hint to fetch one is switched off;
    // mK2Altar brings it back when that essence was a wrong one.
    if (mF.mEssenceTaken && mF.mHintK1Essence)
        mF.mHintK1Essence->SetCount(0);
}

void TLocationK::mK3WheelsGameExit(int progress)
{
    // Listed backwards so that the loop can start further to the front the more is solved.
    // Progress 1 runs i = 2 alone, CatEyes2; progress 2 takes CatEyes3 and CatEyes2; progress 3
    // takes all.
    static const char* const kEyes[] = {"_root.CatEyes4", "_root.CatEyes3", "_root.CatEyes2"};
    // Leaving with nothing solved changes nothing.
    if (progress < 1 || progress > 3)
        return;
    for (int i = 3 - progress; i < 3; ++i)
        StartFader(kEyes[i], 0.0f, false);
}

void TLocationK::mKRotateHeads()
{
    // The fallback when K2's scene gives no "Rotation". At 30 for two seconds the heads turn by
    // 60.
    float speed = 30.0f;
    SceneK2()->GetFloatVar("Rotation", speed, 30.0f);
    // Each scene shows the passage from its side: two heads fade, the third one turns.
    const auto turn = [this, speed](const std::shared_ptr<Scene>& scene, const char* fadeA, const char* fadeB,
                                    const char* turning) {
        StartSceneFader(fadeA, scene, 0.0f, false);
        StartSceneFader(fadeB, scene, 0.0f, false);
        if (const std::shared_ptr<ClipBase> clip = scene->GetClip(turning))
            StartRotation(clip->GetTransform(), speed, 2.0f, 0.0f, true);
    };
    // Both scenes are changed although K3 is the one being played, so the heads already stand
    // turned when the player comes to K2. Left and right are exchanged between the two.
    turn(SceneK2(), "_root.HeadR1", "_root.HeadR2", "_root.HeadL1");
    turn(SceneK3(), "_root.HeadL1", "_root.HeadL2", "_root.HeadR1");
    PlaySound(Snd::SND_MK_STATUTE_MOVE);
    // Decides how K2 behaves from now on: the fire takes the other flight and ends in the
    // explosion, and EffectParticle picks the other set of effects.
    mF.mHeadsRotated = true;
    mShowBaloonK3(true);
}

void TLocationK::mShowBaloonK3(bool show)
{
    // A scene without the balloon plays on without it.
    if (const std::shared_ptr<ClipBase> balloon = SceneK3()->GetClip("_root.Baloon"))
        balloon->SetVisible(show);
    // Showing schedules its own hiding four seconds later. The hiding call goes past this block
    // and queues nothing, which ends the chain.
    if (show) {
        SetSceneParticlesActive("_root.HeadParticle", SceneK3(), true);
        AddTrackedCommand(nsFunctionInfo::Bind(&TLocationK::mShowBaloonK3, this, false), 0.0f, 4.0f);
        return;
    }
    // The particles the balloon set running in K3, even when the player has gone on since.
    if (const auto controller = SceneK3()->GetContentAs<TParticleControler>("_root.HeadParticle"))
        if (controller->GetSystem())
            controller->GetSystem()->Stop(false);
}

// ---------------------------------------------------------------- K2: the altar

std::string TLocationK::EffectParticle(int kind) const
{
    // Kind 0 is "_root.EffectUp1" before the heads turn and "_root.Effect1" after.
    return StrFormat("_root.Effect%s%d", mF.mHeadsRotated ? "" : "Up", kind + 1);
}

eUseResult TLocationK::mK2AltarUse(ActiveObject&, std::shared_ptr<Item>& item)
{
    // Recognised by type, so the four essences need no list here; which one it is gets sorted out
    // in mK2Altar.
    if (item && item->GetType() == "Essence")
        return mK2Altar(item);
    return WarnUse(item, "Machete", "MacheteAltarWarning");
}

void TLocationK::mmK2AltarClick(ActiveObject&)
{
    // A click with an essence in hand counts as using it. The carried item is passed by reference,
    // so the reset in mK2Altar empties the hand itself.
    if (mCarried && mCarried->GetType() == "Essence")
        mK2Altar(GetCarriedRef());
}

eUseResult TLocationK::mK2Altar(std::shared_ptr<Item>& item)
{
    if (!item)
        return UseWrongItem;
    // A copy, since the item is reset below while the name is still compared.
    const std::string name = item->GetName();
    for (int i = 0; i < 4; ++i) {
        if (name != std::string(kElements[i]) + "Essence")
            continue;
        SetParticlesActive(StrFormat("_root.%sParticle", kElements[i]), true);
        // The element's particles burn for two seconds; then mK2ClearEssence stops them and fills
        // the bowl in K1 again. This is queued for all four essences, before the fire is treated
        // apart.
        AddTrackedCommand(nsFunctionInfo::Bind(&TLocationK::mK2ClearEssence, this, i), 0.0f, 2.0f);
    }
    if (name == "FireEssence") {
        item.reset();
        // The fire has two outcomes. With the heads turned it is the shot that ends the location
        // and the one case that returns UseDone; otherwise it flies off, a balloon appears and a
        // message follows after three seconds.
        if (mF.mHeadsRotated) {
            // The way back closes only with the shot that ends the location.
            if (mF.mK2GotoK1)
                mF.mK2GotoK1->SetEnabled(false);
            if (mF.mArrowK1)
                mF.mArrowK1->Show(false);
            mK2LaunchParticles(true);
            return UseDone;
        }
        mShowBaloonK2(1, true);
        ShowMessageLater(KTexts::kFireOnAltar.mId, 3.0f);
        mK2LaunchParticles(false);
        return UseWrongItem;
    }
    if (name == "WaterEssence")
        mK2LaunchParticles2(0);
    else if (name == "EarthEssence")
        mK2LaunchParticles2(1);
    else if (name == "AirEssence")
        mK2LaunchParticles2(2);
    // Undoes the silencing in mK1PostumentClick: the essence is spent, so the first bowl is worth
    // pointing at again.
    if (mF.mHintK1Essence)
        mF.mHintK1Essence->SetCount(1);
    item.reset();
    // The essence is used up all the same; this result tells the caller that it was not the right
    // one.
    return UseWrongItem;
}

void TLocationK::mK2ClearEssence(int element)
{
    if (element < 0 || element > 3)
        return;
    // K2's scene is named outright because the player may have left it in the two seconds since
    // the essence was laid down.
    SetSceneParticlesPaused(StrFormat("_root.%sParticle", kElements[element]), SceneK2(), true);
    // From here mK1PostumentClick gives out an essence again.
    mF.mEssenceTaken = false;
    // Spent: the bowl gives it again.
    ShowK1Essence(element, true);
}

void TLocationK::ShowK1Essence(int index, bool shown)
{
    if (index < 0 || index > 3)
        return;
    // The bowl has three parts to switch together: the object that takes clicks and words, its
    // picture, and its particles. K1's scene is named because this also runs while the player is
    // in K2.
    if (const std::shared_ptr<ActiveObject>& bowl = mF.mK1Essences[static_cast<size_t>(index)]) {
        bowl->SetHidden(!shown);
        SetContentVisible("_root." + bowl->GetName(), mSubGameK1.mScene, shown);
    }
    SetSceneParticlesActive(StrFormat("_root.Essence%d", index + 1), mSubGameK1.mScene, shown);
}

// Nothing calls it: it stays because the save's table of handlers names it.
void TLocationK::mK2ClearEssences()
{
    for (int i = 0; i < 4; ++i)
        mK2ClearEssence(i);
    mF.mEssenceTaken = false;
}

void TLocationK::mK2LaunchParticles2(int kind)
{
    static const char* const kBlows[] = {Snd::SND_MK_WATER_BLOW, Snd::SND_MK_EARTH_BLOW, Snd::SND_MK_AIR_BLOW};
    // Kinds are 0 for water, 1 for earth and 2 for air. Fire has no place in the list: it goes
    // through mK2LaunchParticles.
    kind = std::clamp(kind, 0, 2);
    // Both sets are paused, whichever is in use, so an effect from a moment ago does not run on
    // beside the new one.
    for (int i = 1; i <= 3; ++i) {
        SetSceneParticlesPaused(StrFormat("_root.Effect%d", i), SceneK2(), true);
        SetSceneParticlesPaused(StrFormat("_root.EffectUp%d", i), SceneK2(), true);
    }
    PlaySound(kBlows[kind]);
    SetSceneParticlesActive(EffectParticle(kind), SceneK2(), true);
    // The effect is stopped after three seconds, just as the message that nothing happened
    // appears.
    AddCommand(nsFunctionInfo::Bind(&TLocationK::mK2StopParticles2, this, kind), 0.0f, 3.0f);
    mShowBaloonK2(1, true);
    ShowMessageLater(SceneK2()->GetString("NothingHappened", ""), 3.0f);
}

void TLocationK::mK2StopParticles2(int kind)
{
    SetSceneParticlesPaused(EffectParticle(std::clamp(kind, 0, 2)), SceneK2(), true);
}

void TLocationK::mK2LaunchParticles(bool headsRotated)
{
    SetParticlesActive("_root.Projectile1", true);
    SetParticlesActive("_root.Projectile2", true);
    for (int i = 1; i <= 3; ++i) {
        SetParticlesPaused(StrFormat("_root.Effect%d", i), true);
        SetParticlesPaused(StrFormat("_root.EffectUp%d", i), true);
    }
    // The last shot: the target can no longer be clicked from either side while it is being
    // destroyed.
    if (headsRotated) {
        if (mF.mK2Target)
            mF.mK2Target->SetEnabled(false);
        if (mF.mK3Target)
            mF.mK3Target->SetEnabled(false);
    }
    const std::shared_ptr<Scene> k2 = SceneK2();
    const std::shared_ptr<ClipBase> first = k2->GetClip("_root.Projectile1");
    const std::shared_ptr<ClipBase> second = k2->GetClip("_root.Projectile2");
    if (!first || !second)
        return;
    // An earlier flight has left them elsewhere, so both start from the places that StartStory
    // noted.
    first->SetTranslation(mProjectilePos[0]);
    second->SetTranslation(mProjectilePos[1]);
    PlaySound(Snd::SND_MK_FIRE_BLOW);
    auto walker1 = std::make_shared<PathWalker>(first->GetTransform());
    auto walker2 = std::make_shared<PathWalker>(second->GetTransform());
    if (headsRotated) {
        walker1->AddCirclePath(CirclePath(450.0f, -45.0f, 60.0f, -500.0f));
        walker2->AddCirclePath(CirclePath(350.0f, -135.0f, 44.0f, 300.0f));
    } else {
        // The flight as the scene draws it, from where the projectile stands; the walker takes a copy.
        if (const std::shared_ptr<cBezierPath> bezier = k2->GetContentAs<cBezierPath>("_root.Bezier1")) {
            const MivoVector2 from = first->GetTranslation();
            // Minus the projectile's position, so that the curve, drawn in the scene's
            // coordinates, is taken relative to where the flight starts: a start at (400, 300)
            // gives (-400, -300).
            bezier->mOffset = MivoVector2(-from.x, -from.y);
            bezier->mDuration = 1.0f;
            walker1->AddPath(bezier);
        } else {
            // Flown when the scene has no curve, so that the shot does not depend on it.
            walker1->AddCirclePath(CirclePath(450.0f, -110.0f, 50.0f, -500.0f));
        }
        walker2->AddCirclePath(CirclePath(550.0f, -40.0f, 26.0f, 300.0f));
    }
    PathWalker::Start(walker1, GetCommandManager(), 0.0f);
    // Only the second flight's command is kept, so what follows the shot hangs on that flight's
    // end: the explosion with the heads turned, otherwise just pausing the projectiles.
    const CommandPtr end = PathWalker::Start(walker2, GetCommandManager(), 0.0f);
    if (end)
        end->AddFinishFunction(headsRotated ? nsFunctionInfo::Bind(&TLocationK::mK2Explosion, this)
                                            : nsFunctionInfo::Bind(&TLocationK::mK2PauseParticles, this));
    if (!headsRotated)
        PlaySoundDelayed(1.0f, Snd::SND_MK_FIRE_TO_LAVA);
}

void TLocationK::mK2PauseParticles()
{
    SetSceneParticlesPaused("_root.Projectile1", SceneK2(), true);
    SetSceneParticlesPaused("_root.Projectile2", SceneK2(), true);
}

void TLocationK::mK2Explosion()
{
    const std::shared_ptr<Scene> k2 = SceneK2();
    const std::shared_ptr<Scene> k3 = SceneK3();
    // The flight is over; the projectiles must stop before the explosion takes their place.
    mK2PauseParticles();
    SetSceneParticlesActive("_root.Explosion", k2, true);
    SetContentVisible("_root.Target", k2, false);
    SetContentVisible("_root.Target", k3, false);
    SetContentVisible("_root.TargetAnim", k2, true);
    SetContentVisible("_root.TargetAnim", k3, true);
    // The animation may have advanced while hidden, so it is set to its beginning in both scenes.
    for (const std::shared_ptr<Scene>& scene : {k2, k3})
        if (const auto anim = scene->GetContentAs<TImageExRenderable>("_root.TargetAnim"))
            anim->Rewind();
    SetSceneParticlesActive("_root.SnakeFire", k2, true);
    if (const std::shared_ptr<ClipBase> snake = k2->GetClip("_root.SnakeFire"))
        StartMove(snake->GetTransform(), -40.0f, 400.0f, 0.8f, 0.0f, true);
    // The ending runs on delays counted from here: at 0.8 seconds the fire stops and the bridge
    // goes, at 1.0 the target falls, at 1.5 the second balloon comes, at 2.0 the capture is heard
    // and at 6.0 the location ends. The 0.8 equals the length of the fire's move above, so change
    // them together.
    AddCommand(nsFunctionInfo::Bind(&TLocationK::mK2ExplosionActions1, this), 0.0f, 0.8f);
    AddCommand(nsFunctionInfo::Bind(&TLocationK::mK2ExplosionActions2, this), 0.0f, 1.0f);
    PlaySoundDelayed(0.1f, Snd::SND_MK_BRIDGE_CRUSH);
    AddTrackedCommand(nsFunctionInfo::Bind(&TLocationK::mShowBaloonK2, this, 2, true), 0.0f, 1.5f);
    PlaySoundDelayed(2.0f, Snd::SND_MK_CAPTURED);
    AddTrackedCommand(nsFunctionInfo::Bind(&TLocationK::mK2FinishScene, this), 0.0f, 6.0f);
}

void TLocationK::mK2ExplosionActions1()
{
    SetSceneParticlesPaused("_root.SnakeFire", SceneK2(), true);
    // The bridge belongs to both views of the passage, so both scenes follow.
    StartSceneFader("_root.Bridge", SceneK2(), 0.0f, false);
    StartSceneFader("_root.Bridge", SceneK3(), 0.0f, false);
}

void TLocationK::mK2ExplosionActions2()
{
    // The falling target replaces the animation in both scenes and must be visible before its
    // fader starts in the next loop.
    for (const std::shared_ptr<Scene>& scene : {SceneK2(), SceneK3()}) {
        SetContentVisible("_root.TargetAnim", scene, false);
        SetContentVisible("_root.TargetDown", scene, true);
    }
    for (const std::shared_ptr<Scene>& scene : {SceneK2(), SceneK3()})
        StartSceneFader("_root.TargetDown", scene, 0.0f, false);
    for (const std::shared_ptr<Scene>& scene : {SceneK2(), SceneK3()})
        SetSceneParticlesActive("_root.Splash", scene, true);
}

void TLocationK::mShowBaloonK2(int number, bool show)
{
    // A scene without the balloon plays on without it.
    if (const std::shared_ptr<ClipBase> balloon = SceneK2()->GetClip(StrFormat("_root.Baloon%d", number)))
        balloon->SetVisible(show);
    // Showing queues the hiding with the same number, so balloons 1 and 2 each put away their own.
    // The hiding call queues nothing more.
    if (show)
        AddTrackedCommand(nsFunctionInfo::Bind(&TLocationK::mShowBaloonK2, this, number, false), 0.0f, 4.0f);
}

void TLocationK::mK2FinishScene()
{
    // No save here: L starts from its own beginning.
    const CommandPtr handOver = AddCommand(TCommand::Action(), 0.0f, GetLeaveDelay(), false);
    handOver->AddFinishFunction(nsFunctionInfo::Transient([this] { HandOverNow(kNextClassName); }));
}

// The table by which stored calls find their methods again. It also holds methods that no object
// is bound to, because the save names them; a handler that is renamed or taken out here is no
// longer found under its old name.
MIVO_REGISTER_HANDLER(TLocationK, mGoToK1);
MIVO_REGISTER_HANDLER(TLocationK, mGoToK2);
MIVO_REGISTER_HANDLER(TLocationK, mGoToK3);
MIVO_REGISTER_HANDLER(TLocationK, mGotoK1);
MIVO_REGISTER_HANDLER(TLocationK, mGotoK2);
MIVO_REGISTER_HANDLER(TLocationK, mGotoK3);
MIVO_REGISTER_HANDLER(TLocationK, mK2K3CutscenFinished);
MIVO_REGISTER_HANDLER(TLocationK, mShowLavaBlow);
MIVO_REGISTER_HANDLER(TLocationK, mMoveKidnapperHand);
MIVO_REGISTER_HANDLER(TLocationK, mK1GateClick);
MIVO_REGISTER_HANDLER(TLocationK, mK1DoorClick);
MIVO_REGISTER_HANDLER(TLocationK, mK1PaintingClick);
MIVO_REGISTER_HANDLER(TLocationK, mK1OnFigureOK);
MIVO_REGISTER_HANDLER(TLocationK, mK1OnAnyFigure);
MIVO_REGISTER_HANDLER(TLocationK, mK1PostumentClick);
MIVO_REGISTER_HANDLER(TLocationK, mK1GateUse);
MIVO_REGISTER_HANDLER(TLocationK, mK1Pylon1Use);
MIVO_REGISTER_HANDLER(TLocationK, mK1Pylon2Use);
MIVO_REGISTER_HANDLER(TLocationK, mK1PedestalUse);
MIVO_REGISTER_HANDLER(TLocationK, mK1DecoUse);
MIVO_REGISTER_HANDLER(TLocationK, mK1OrnamentsUse);
MIVO_REGISTER_HANDLER(TLocationK, mK1PaintingsUse);
MIVO_REGISTER_HANDLER(TLocationK, mK1DisableLightning);
MIVO_REGISTER_HANDLER(TLocationK, mK1EndLightning);
MIVO_REGISTER_HANDLER(TLocationK, mK1StartDoorMinigame);
MIVO_REGISTER_HANDLER(TLocationK, mK1DoorMinigameWin);
MIVO_REGISTER_HANDLER(TLocationK, mK1DestroyPylons);
MIVO_REGISTER_HANDLER(TLocationK, mK23HeadDecoClick);
MIVO_REGISTER_HANDLER(TLocationK, mK23TargetClick);
MIVO_REGISTER_HANDLER(TLocationK, mK23GateClick);
MIVO_REGISTER_HANDLER(TLocationK, mK23HeadDecoUse);
MIVO_REGISTER_HANDLER(TLocationK, mK23BigHeadUse);
MIVO_REGISTER_HANDLER(TLocationK, mK23TargetUse);
MIVO_REGISTER_HANDLER(TLocationK, mmK2AltarClick);
MIVO_REGISTER_HANDLER(TLocationK, mK2AltarUse);
MIVO_REGISTER_HANDLER(TLocationK, mK2Altar);
MIVO_REGISTER_HANDLER(TLocationK, mK2FinishScene);
MIVO_REGISTER_HANDLER(TLocationK, mK2ClearEssence);
MIVO_REGISTER_HANDLER(TLocationK, mK2ClearEssences);
MIVO_REGISTER_HANDLER(TLocationK, mK2LaunchParticles);
MIVO_REGISTER_HANDLER(TLocationK, mK2LaunchParticles2);
MIVO_REGISTER_HANDLER(TLocationK, mK2StopParticles2);
MIVO_REGISTER_HANDLER(TLocationK, mK2PauseParticles);
MIVO_REGISTER_HANDLER(TLocationK, mK2Explosion);
MIVO_REGISTER_HANDLER(TLocationK, mK2ExplosionActions1);
MIVO_REGISTER_HANDLER(TLocationK, mK2ExplosionActions2);
MIVO_REGISTER_HANDLER(TLocationK, mKRotateHeads);
MIVO_REGISTER_HANDLER(TLocationK, mShowBaloonK3);
MIVO_REGISTER_HANDLER(TLocationK, mShowBaloonK2);
MIVO_REGISTER_HANDLER(TLocationK, mK3AltarClick);
MIVO_REGISTER_HANDLER(TLocationK, mK3AltarUse);
MIVO_REGISTER_HANDLER(TLocationK, mK3LaunchWheelsgame);
MIVO_REGISTER_HANDLER(TLocationK, mK3WheelsGameWon);
MIVO_REGISTER_HANDLER(TLocationK, mK3WheelsGameExit);
MIVO_REGISTER_HANDLER(TLocationK, mKReturnFromMinigame);

namespace {
// Its construction during static initialisation makes the class known to the location factory by
// name; nothing refers to the variable afterwards.
const LocationRegistrar kLocationKRow(TLocationK::kClassName,
                                      [](MivoAppBase* app) { return std::make_shared<TLocationK>(app); });
}

} // namespace Mivo

MIVO_LOCATION_IMPLEMENT(Mivo::TLocationK, "TLocationK")
MIVO_LOCATION_FIELDS_IMPLEMENT(Mivo::TLocationK)
