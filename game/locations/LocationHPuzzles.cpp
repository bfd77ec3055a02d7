// TLocationH's puzzles: the stalactites and the order minigame, the small chest, relief, statues, doors and trap,
// the three chests and the stairs of H2, the gate, the gem search, the trace and the way to I.
#include "game/locations/LocationH.h"

#include "app/MivoAppBase.h"
#include "base/Utils.h"
#include "bindings/BoundCall.h"
#include "game/core/ActiveObject.h"
#include "game/core/HiddenObjectsList.h"
#include "game/core/Inventory.h"
#include "game/core/Item.h"
#include "game/core/MenuWidget.h"
#include "game/core/MinigamePointer.h"
#include "game/frontend/Cutscene.h"
#include "game/minigames/HiddenMatchingElements.h"
#include "game/minigames/OrderGame.h"
#include "game/minigames/RotateGame.h"
#include "game/minigames/SlidersMinigame.h"
#include "game/minigames/TrapMiniGame.h"
#include "scene/Clip.h"
#include "scene/ImageExRenderable.h"
#include "scene/Scene.h"
#include "scene/TransModifiers.h"
#include "scene/Transform.h"
#include "scene/TransformTree.h"
#include "widgets/ButtonEx.h"
#include "game/core/SoundIds.h"
#include "game/locations/LocationHTexts.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace Mivo {

namespace {

// One sound serves both the rising doors and the moving gems of the gate; launching a minigame
// here stops it, so it doesn't run on under the game.
const char* const kGateMoveSound = Snd::SOUND_GATE_MOVE;
const char* const kWaterSparkle = "PARTICLE_DIDAZ_H_WATER_SPARKLE";
const char* const kRotateScene = "properties/SceneH_Rotate1.xml";
// The outline the thick stalactite's place shows once it has fallen: the way to the side cave.
const char* const kWayToH2Picture = "IMAGE_MH1_FIND_WAY_TO_H2";
// The doors' rise, in seconds.
constexpr float kDoorsRise = 3.0f;

// Compares the type, so every stone, statue or key that shares one is accepted alike. A null item
// matches nothing, which spares the handlers a null check of their own.
bool IsOfType(const std::shared_ptr<Item>& item, const char* type)
{
    return item && item->GetType() == type;
}

} // namespace

// The item used up: the sub-scene lists that recorded it let it go too, so it leaves no button behind.
void TLocationH::Consume(std::shared_ptr<Item>& item)
{
    if (!item)
        return;
    // An item may be picked up in one cave and used in another, so all three lists are searched. A
    // list that doesn't hold the item stays as it was.
    for (sSubGame* s : {&mSubGameH1, &mSubGameH2, &mSubGameH3})
        s->mObjects.erase(std::remove(s->mObjects.begin(), s->mObjects.end(), item), s->mObjects.end());
    item->SetEnabled(false);
    // The parameter is the caller's own pointer: after this call it is null, so a handler must
    // read what it needs from the item beforehand.
    item.reset();
}

// ---------------------------------------------------------------- the stalactites

eUseResult TLocationH::mStalactitesTest(ActiveObject& object, std::shared_ptr<Item>& item)
{
    // Four stages left means the stalactites are still uncut. The cut brings the count to 3, the
    // minigame's reports take it to 0, and so the machete works here once.
    if (!IsItem(item, "Machete") || mF.mStalStagesLeft != 4)
        return UseNotHandled;
    mF.mStalStagesLeft = 3;
    // "MACHETTE": the data names the sound so.
    PlaySound(Snd::SND_MH_MACHETTE_STALS);
    Say(CurrentScene(), "StalHit");
    object.SetHint("");
    object.SetUseHandler(nullptr);
    // Disabled while the fragments fall; mLaunchOrderMinigame enables it again when it first
    // creates the game.
    if (mF.mThinStal)
        mF.mThinStal->SetEnabled(false);

    const std::shared_ptr<Scene> h1 = mSubGameH1.mScene;
    auto waver = std::make_shared<TWaver>();
    float scale = 1.0f;
    float speed = 1.0f;
    h1->GetFloatVar("StalWaveXScale", scale, 1.0f);
    h1->GetFloatVar("StalWaveXSpeed", speed, 1.0f);
    waver->mAmplitudeX = scale;
    waver->mSpeedX = speed;
    mSetStalWaver(waver);
    // A null waver ends the shaking of all the clips after one second. The fragments lose theirs
    // earlier, as each begins to fall after at most 0.5 seconds.
    AddTrackedCommand(nsFunctionInfo::Bind(&TLocationH::mSetStalWaver, this, std::shared_ptr<TWaver>()), 0.0f, 1.0f);

    float waterLevel = 400.0f;
    h1->GetFloatVar("WaterLevel", waterLevel, 400.0f);
    for (int i = 1; i <= 4; ++i) {
        const std::string name = StrFormat("_root.Fragment%d", i);
        const std::shared_ptr<ClipBase> clip = h1->GetClip(name);
        if (!clip)
            continue;
        // Each fragment gets its own start and fall so that they don't drop in step: the delay is
        // 0.2, 0.35 or 0.5, and the fall is 200, 210, 220 or 230.
        const float delay = static_cast<float>(std::rand() % 3) * 0.15f + 0.2f;
        const float fall = static_cast<float>(std::rand() % 4) * 10.0f + 200.0f;
        const float y = clip->GetTransform() ? clip->GetTransform()->GetWorldTransform().GetTranslation().y : 0.0f;
        // The distance to the water divided by the fall, plus the delay: with y 100, water level
        // 400, fall 200 and delay 0.35 this is 300 / 200 + 0.35 = 1.85. Splash, sinking and sound
        // all wait for this moment.
        const float impact = std::fabs(y - waterLevel) / fall + delay;
        // The fragment sinks where it splashes.
        AddTrackedCommand(nsFunctionInfo::Transient([this, name, i] {
                              // The name and the number are captured as copies, because this runs
                              // long after the loop has moved on.
                              SpawnParticlesAtObject(kWaterSparkle, name, true);
                              ShowFragmentSunk(i);
                          }),
                          0.0f, impact);
        PlaySoundDelayed(impact, Snd::SND_ORDER_COUNTER);
        StartMove(clip->GetTransform(), 0.0f, fall, 0.6f, delay, true);
        // The fragment stops shaking when it starts to fall.
        const std::weak_ptr<ClipBase> falling = clip;
        // The weak pointer keeps the waiting command from holding the clip alive; if the clip is
        // gone by then, nothing is done.
        AddTrackedCommand(nsFunctionInfo::Transient([falling] {
                              if (const std::shared_ptr<ClipBase> c = falling.lock())
                                  c->SetTransModifier(nullptr);
                          }),
                          0.0f, delay);
    }
    if (const std::shared_ptr<Scene> scene = CurrentScene())
        if (const std::shared_ptr<ClipBase> spot = scene->GetClip("_root.HighlightPos")) {
            const MivoVector2 at = spot->GetTranslationAbsolute();
            ShowSpotlight(at.x, at.y, 2.0f, 192, 192, 0.5f);
        }
    // The first launch comes by itself, three seconds after the cut. Later ones come from
    // mStalactitesClick, which accepts clicks as long as stages remain.
    AddTrackedCommand(nsFunctionInfo::Bind(&TLocationH::mLaunchOrderMinigame, this), 0.0f, 3.0f);
    return UseDone;
}

// Puts one shared waver on the back, the three stalactites and the four fragments, so they shake
// together; a null pointer clears them all. Clips the scene lacks are skipped.
void TLocationH::mSetStalWaver(std::shared_ptr<TWaver> waver)
{
    const std::shared_ptr<Scene> h1 = mSubGameH1.mScene;
    if (!h1)
        return;
    std::vector<std::string> names = {"_root.Stalback"};
    for (int i = 1; i <= 3; ++i)
        names.push_back(StrFormat("_root.Stal%d", i));
    for (int i = 1; i <= 4; ++i)
        names.push_back(StrFormat("_root.Fragment%d", i));
    for (const std::string& name : names)
        if (const std::shared_ptr<ClipBase> clip = h1->GetClip(name))
            clip->SetTransModifier(waver);
}

void TLocationH::mStalactitesClick(ActiveObject&)
{
    // 4 means not cut yet and 0 means the passage is open; only between the two is there a
    // minigame to go back to.
    if (mF.mStalStagesLeft >= 1 && mF.mStalStagesLeft <= 3)
        mLaunchOrderMinigame();
}

// Reached both from the timed command after the cut and from a click, so it has to cope with the
// game existing already.
void TLocationH::mLaunchOrderMinigame()
{
    DropCarriedItem();
    MivoAppBase* app = GetLocationApp();
    if (app == nullptr)
        return;
    // The game is created once and kept, so a player who leaves it and clicks again returns to the
    // same object. The chest games, by contrast, are made anew on each launch.
    if (!mOrderGame) {
        if (mF.mThinStal)
            mF.mThinStal->SetEnabled(true);
        mOrderGame = std::make_shared<TH1OrderGame>(app);
        using std::placeholders::_1;
        mOrderGame->SetOnFinished(nsFunctionInfo::Bind(&TLocationH::mStalProgressFun, this, _1));
    }
    LaunchMinigame(mOrderGame);
    StopSound(kGateMoveSound, false);
}

// Called by the order minigame with the number of the stage just finished, which is also the
// number of the stalactite to hide.
void TLocationH::mStalProgressFun(int stage)
{
    SetContentVisible(StrFormat("_root.Stal%d", stage), mSubGameH1.mScene, false);
    // Reports after the passage is open change nothing more.
    if (mF.mStalStagesLeft < 1)
        return;
    // The cut leaves 3, so the reports count 3, 2, 1, 0 and the third one opens the passage.
    if (--mF.mStalStagesLeft < 1)
        OpenPassageToH2();
}

// Moves everything that depends on the passage at once: the saved flag, the hints, the stars, the
// arrow and the picture. The objects are optional, and those not set are passed over.
void TLocationH::OpenPassageToH2()
{
    // With zero stages left, both the machete test and the click on the stalactites do nothing
    // more.
    mF.mStalStagesLeft = 0;
    mF.mPassageToH2Open = true;
    if (mF.mThickStal) {
        mF.mThickStal->SetHint("");
        mF.mThickStal->SetHoverText(HTexts::kH1GoToH2.mId);
    }
    if (mF.mHintThinStal)
        mF.mHintThinStal->SetCount(0);
    SetVisible("_root.StarsOnStalactites", false);
    if (mF.mArrowToH2)
        mF.mArrowToH2->Show(true);
    if (mF.mThinStal)
        mF.mThinStal->SetHint(Text(mSubGameH1.mScene, "PlayStalsHint2"));
    ShowWayToH2();
}

// Hides the clip instead of relying on where its fall ended, so the result doesn't depend on the
// animation having run. Numbers start at 1, as in the clip names.
void TLocationH::ShowFragmentSunk(int n)
{
    SetContentVisible(StrFormat("_root.Fragment%d", n), mSubGameH1.mScene, false);
}

void TLocationH::ShowWayToH2()
{
    if (!mSubGameH1.mScene)
        return;
    // The path is built from the row's own name, so renaming the thick stalactite in the table
    // carries over to this lookup.
    if (const auto outline = mSubGameH1.mScene->GetContentAs<TImageExRenderable>(
            "_root." + std::string(HRows::kH1[HRows::ThickStal].mName) + ".Picture"))
        outline->SetImage(kWayToH2Picture);
}

void TLocationH::ShowDoorsRaised()
{
    // Hidden and not just moved, so the raised state can be shown without playing the rise.
    SetContentVisible("_root.Doors", mSubGameH1.mScene, false);
}

eUseResult TLocationH::mThickStalactitesTest(ActiveObject&, std::shared_ptr<Item>& item)
{
    // No item opens the way here; that is left to the order minigame's reports. The list pairs
    // each item with the scene text that answers it.
    return WarnUse(item, {{"Machete", "ThickStalWarning1"}, {"Stone", "ThickStalWarning2", true}});
}

// ---------------------------------------------------------------- the small chest and the relief

void TLocationH::mH1ChestClick(ActiveObject&)
{
    if (!mF.mH1ChestOpened)
        PlaySound(Snd::SND_COMMON_CHEST_TRY);
}

// The small key opens the chest and leaves a key for the gate in its place. The machete and other
// keys are answered with a text that depends on whether the chest is open.
eUseResult TLocationH::mChestH1Test(ActiveObject& object, std::shared_ptr<Item>& item)
{
    const std::shared_ptr<Scene> h1 = mSubGameH1.mScene;
    if (WarnIfItem(item, "Machete", mF.mH1ChestOpened ? "ChestOpeWarning" : "ChestCloWarning", false))
        return UseWrongItem;
    // Tested ahead of the plain key, so the small key gets to the opening branch whatever the
    // later test would make of it.
    if (IsItem(item, "SmallKey")) {
        object.SetHint(Text(mSubGameH2.mScene, "EmptyChest"));
        mF.mH1ChestOpened = true;
        SetContentVisible("_root.ChestOpened", h1, true);
        Consume(item);
        // Consume clears only the pointer it was given. This second one must go too, or mGateClick
        // and mOnHiddenCompleted would go on changing whether a used-up key can be picked.
        mF.mSmallKey.reset();
        const MivoVector2 at = AbsolutePosition(object);
        // The key appears where the chest stands; the cast drops the fraction of the coordinates.
        PlaceItemByName(kKeyH1, static_cast<int>(at.x), static_cast<int>(at.y), false);
        PlaySound(Snd::SND_COMMON_CHEST_OPEN_01);
        return UseDone;
    }
    if (IsItem(item, "Key")) {
        PlaySound(Snd::SND_COMMON_WRONG_KEY);
        Say(h1, mF.mH1ChestOpened ? "WrongKey2" : "WrongKey");
        return UseWrongItem;
    }
    return UseNotHandled;
}

void TLocationH::mH1Observation1(ActiveObject& object)
{
    // Taken off first, so the observation can be revealed by only one click.
    object.SetClickHandler(nullptr);
    const MivoVector2 at = AbsolutePosition(object);
    RevealObservation(at.x, at.y, "H1", HTexts::kHObservation1.mId, HTexts::kHNoteObs1.mId,
                      Text(CurrentScene(), "Observation1"), 0.2f);
}

// The relief takes no item; bound all the same, as the relief of a save names it.
eUseResult TLocationH::mRelicsTestFunc(ActiveObject&, std::shared_ptr<Item>&)
{
    return UseNotHandled;
}

// Bound to nothing (the relief uses mRelicsTestFunc); kept because saved handler tables name it.
eUseResult TLocationH::mReliefTest(ActiveObject&, std::shared_ptr<Item>& item)
{
    return WarnUse(item, {{"Machete", "ReliefWarning1"}, {"Stone", "ReliefWarning1", true}});
}

// ---------------------------------------------------------------- statues, doors and the trap

eUseResult TLocationH::PlaceStatue(ActiveObject& pedestal, std::shared_ptr<Item>& item, int n)
{
    const std::shared_ptr<Scene> h1 = mSubGameH1.mScene;
    if (IsOfType(item, "Statute")) {
        // A filled pedestal stops taking items, so it can't be counted twice towards the doors.
        pedestal.SetUseHandler(nullptr);
        SetContentVisible(StrFormat("_root.Pedestal%dImg", n), h1, true);
        // The count starts at 1 for the statue that stands on pedestal 3 from the beginning.
        // Pedestals 1, 2 and 4 take it to 2, 3 and 4, and at 4 the doors open.
        if (++mF.mStatuesPlaced > 3)
            OpenDoors();
        Consume(item);
        PlaySound(Snd::SND_MH_FIGURE_INSERT);
        pedestal.SetHint(Text(h1, "PedestalOk"));
        return UseDone;
    }
    return WarnUse(item, {{"Stone", "PedestalWarning1", true}, {"Machete", "PedestalWarning2", true}});
}

eUseResult TLocationH::mPedestalTst1(ActiveObject& object, std::shared_ptr<Item>& item)
{
    return PlaceStatue(object, item, 1);
}

eUseResult TLocationH::mPedestalTst2(ActiveObject& object, std::shared_ptr<Item>& item)
{
    return PlaceStatue(object, item, 2);
}

// Bound to nothing (pedestal 3 holds its statue from the start); kept because saved handler tables name it.
eUseResult TLocationH::mPedestalTst3(ActiveObject& object, std::shared_ptr<Item>& item)
{
    return PlaceStatue(object, item, 3);
}

eUseResult TLocationH::mPedestalTst4(ActiveObject& object, std::shared_ptr<Item>& item)
{
    return PlaceStatue(object, item, 4);
}

// Starts the rise and marks the doors open straight away, without waiting for the movement to end.
// The guard keeps a repeated call from moving them again.
void TLocationH::OpenDoors()
{
    if (mF.mDoorsOpened)
        return;
    if (mCriticalMoments)
        ShowTimedMessage(mCriticalMoments);
    if (const std::shared_ptr<ClipBase> doors = mSubGameH1.mScene->GetClip("_root.Doors")) {
        // Moves the clip by -65 vertically over three seconds. The sound gets the same length, and
        // the clip is hidden when that time is up.
        StartMove(doors->GetTransform(), 0.0f, -65.0f, kDoorsRise, 0.0f, true);
        PlaySound(kGateMoveSound, 0, 1.0, true, kDoorsRise, false);
        // Risen, the doors are inside the rock above the corridor.
        AddTrackedCommand(nsFunctionInfo::Transient([this] { ShowDoorsRaised(); }), 0.0f, kDoorsRise);
    }
    if (mF.mCorridorPointer)
        mF.mCorridorPointer->Show(true);
    // mCheesTrigger looks at this flag and not at the clip, so the corridor can be entered while
    // the doors are still moving.
    mF.mDoorsOpened = true;
}

// The corridor's click has three outcomes: nothing while the doors are shut, the trap minigame
// once they are open, and a direct walk to H3 after the trap is won.
void TLocationH::mCheesTrigger(ActiveObject&)
{
    if (!mF.mDoorsOpened)
        return;
    if (mF.mTrapWon) {
        GoToSubScene(&mSubGameH3);
        return;
    }
    StopSound(kGateMoveSound, false);
    StopLoopedSounds(true);
    // An unfinished trap is kept and launched again as the same object; mCheesWin lets it go.
    if (!mTrapGame)
        mTrapGame = MakeTrapGame("H", nsFunctionInfo::Bind(&TLocationH::mCheesWin, this),
                                 nsFunctionInfo::Bind(&TLocationH::mHReturnFromMinigame, this));
    if (!mTrapGame)
        return;
    LaunchMinigame(mTrapGame);
    if (mF.mCorridor)
        mF.mCorridor->SetHint("");
}

void TLocationH::mCheesWin()
{
    // Only the first win counts, otherwise a second arrow to H3 would be added.
    if (mF.mTrapWon)
        return;
    if (mF.mCorridor)
        mF.mCorridor->SetHint("");
    mF.mTrapWon = true;
    Say(mSubGameH1.mScene, "CheesWin");
    if (mF.mCorridorPointer)
        mF.mCorridorPointer->Show(false);
    // The arrow belongs to H1 whichever sub-scene is current when the win comes.
    sSubGame* current = mCurrentSubGame;
    // AddChangeLocationPtr is called with H1 current, and the sub-scene that was current before is
    // put back right after.
    SetCurrentSubGame(&mSubGameH1);
    mF.mArrowToH3 = AddChangeLocationPtr("ArrowH3", "Arrow", Snd::SND_COMMON_LOCATION_PTR, mF.mCorridor, false);
    SetCurrentSubGame(current);
    if (mF.mArrowToH3)
        mF.mArrowToH3->Show(true);
    // No longer needed: from now on mCheesTrigger leads to H3 without a game.
    mTrapGame.reset();
}

// Named, so the trap's and the chests' leaving actions are saved with their minigames.
void TLocationH::mHReturnFromMinigame()
{
    ReturnFromMinigame();
}

// ---------------------------------------------------------------- the chests and the stairs of H2

void TLocationH::mChest1Minigame(ActiveObject&)
{
    LaunchChestGame(0);
}

void TLocationH::mChest2Minigame(ActiveObject&)
{
    LaunchChestGame(1);
}

void TLocationH::mChest3Minigame(ActiveObject&)
{
    // Before the stairs are whole the click only shows the chest's text.
    if (mF.mStairsStones == 4)
        LaunchChestGame(2);
}

// i runs from 0 to 2, while the clip names count from 1. A chest that is already open launches
// nothing, so its statue can't be won again.
void TLocationH::LaunchChestGame(int i)
{
    if (i < 0 || i > 2 || mF.mChestOpened[i])
        return;
    MivoAppBase* app = GetLocationApp();
    if (app == nullptr)
        return;
    // Each launch makes a new game object, so nothing of an abandoned attempt is carried over
    // through these members.
    std::shared_ptr<GamesBase> game;
    if (i == 0) {
        mChest1Game = std::make_shared<HiddenMatchingElements>(app);
        using std::placeholders::_1;
        mChest1Game->SetOnFinished(nsFunctionInfo::Bind(&TLocationH::mChestCallback1, this, _1));
        game = mChest1Game;
    } else if (i == 1) {
        mChest2Game = std::make_shared<SlidersMinigame>(app, "Second");
        mChest2Game->SetOnFinished(nsFunctionInfo::Bind(&TLocationH::mChestCallback2, this));
        game = mChest2Game;
    } else {
        mChest3Game = std::make_shared<TRotateGame>(app, kRotateScene);
        using std::placeholders::_1;
        using std::placeholders::_2;
        mChest3Game->SetWinCallback(nsFunctionInfo::Bind(&TLocationH::mChestCallback3, this, _1, _2));
        game = mChest3Game;
    }
    // The leaving action goes in as a bound named method, the same one the trap uses.
    LaunchMinigame(game, nsFunctionInfo::Bind(&TLocationH::mHReturnFromMinigame, this));
    StopSound(kGateMoveSound, false);
}

void TLocationH::mChestCallback1(bool won)
{
    // Written for a loss as well as a win; only the win goes on to open the chest.
    mF.mChest1Result = -1;
    if (won)
        OpenChest(0, mF.mChest1);
}

// Any finish of the sliders counts as a win.
void TLocationH::mChestCallback2()
{
    mF.mChest2Result = -1;
    OpenChest(1, mF.mChest2);
}

void TLocationH::mChestCallback3(int level, bool won)
{
    // The level is stored on each report, won or not.
    mF.mChest3Level = level;
    if (won)
        OpenChest(2, mF.mChest3);
}

// The common end of the three chest games: it marks the chest open, retires its hint and pointer,
// shows the opened picture and schedules the statue.
void TLocationH::OpenChest(int i, const std::shared_ptr<ActiveObject>& chest)
{
    // A second report for the same chest stops here, so each chest yields one statue.
    if (i < 0 || i > 2 || mF.mChestOpened[i])
        return;
    mF.mChestOpened[i] = true;
    const HintPtr& hint = i == 0 ? mF.mHintChest1 : i == 1 ? mF.mHintChest2 : mF.mHintChest3;
    if (hint)
        hint->SetCount(0);
    if (const std::shared_ptr<MinigamePointer>& pointer = GetChestPointer(i))
        pointer->Show(false);
    if (chest) {
        chest->SetClickHandler(nullptr);
        chest->SetHint(Text(mSubGameH2.mScene, "EmptyChest"));
    }
    MivoVector2 at(0.0f, 0.0f);
    // For i = 0 this looks up "_root.Chest1". If the position can't be found, the statue is placed
    // at 0, 0, so the player still gets it.
    if (!GetObjectPosition(StrFormat("_root.Chest%d", i + 1).c_str(), at))
        at = MivoVector2(0.0f, 0.0f);
    SetContentVisible(StrFormat("_root.Chest%dImg", i + 1), CurrentScene(), true);
    // The position is taken now and passed along; the statue, its sound and its text follow 2.2
    // seconds later.
    AddTrackedCommand(nsFunctionInfo::Bind(&TLocationH::mH2SpawnFigure, this, at.x, at.y), 0.0f, 2.2f);
}

void TLocationH::mH2SpawnFigure(float x, float y)
{
    PlaySound(Snd::SND_MH_CHEST_OPEN);
    Say(mSubGameH2.mScene, "GotStatute");
    // The inventory's items are enabled just for placing the statue, then set back to what they
    // were. Without an inventory the statue is placed all the same.
    const bool wasActive = mInventory && mInventory->IsActive();
    if (mInventory)
        mInventory->SetItemsEnabled(true);
    PlaceItemByName(kStatute, static_cast<int>(x), static_cast<int>(y), false);
    if (mInventory)
        mInventory->SetItemsEnabled(wasActive);
}

// Answers items tried on a chest that only its minigame can open. An opened chest handles nothing,
// and neither method nor item changes the saved state here.
eUseResult TLocationH::TestChestItem(std::shared_ptr<Item>& item, int i)
{
    if (i < 0 || i > 2 || mF.mChestOpened[i])
        return UseNotHandled;
    if (WarnIfItem(item, "Machete", "ChestsWarning1", false))
        return UseWrongItem;
    if (IsItem(item, "Key")) {
        // The third chest counts as reachable only with all four stones laid. With three stones, a
        // key tried on it shows the chest's description; with four, it sounds like a wrong key, as
        // on the other two.
        if (i < 2 || mF.mStairsStones == 4) {
            PlaySound(Snd::SND_COMMON_WRONG_KEY);
        } else if (mF.mChest3) {
            ShowMessage(mF.mChest3->GetDescription(), 0, 0.2f);
        }
        return UseWrongItem;
    }
    return UseNotHandled;
}

eUseResult TLocationH::mH2ChestsTest1(ActiveObject&, std::shared_ptr<Item>& item)
{
    return TestChestItem(item, 0);
}

eUseResult TLocationH::mH2ChestsTest2(ActiveObject&, std::shared_ptr<Item>& item)
{
    return TestChestItem(item, 1);
}

eUseResult TLocationH::mH2ChestsTest3(ActiveObject&, std::shared_ptr<Item>& item)
{
    return TestChestItem(item, 2);
}

eUseResult TLocationH::mStairsTest(ActiveObject& stairs, std::shared_ptr<Item>& item)
{
    if (mF.mStairsStones >= 4 || !IsOfType(item, "Stone"))
        return UseNotHandled;
    // The new count is also the number of the step to show: the first stone reveals
    // "_root.Stairs1", the fourth "_root.Stairs4".
    const int n = ++mF.mStairsStones;
    SetContentVisible(StrFormat("_root.Stairs%d", n), mSubGameH2.mScene, true);
    Consume(item);
    PlaySound(Snd::SND_MH_ROCK_STAIRS);
    // The fourth stone shows the pointer on the third chest. From the same count mChest3Minigame
    // begins to launch its game.
    if (n == 4) {
        stairs.SetHint("");
        Say(mSubGameH2.mScene, "StairsFinished");
        if (mF.mChest3Pointer)
            mF.mChest3Pointer->Show(true);
        if (mF.mChest3)
            mF.mChest3->SetHint("");
    }
    return UseDone;
}

// ---------------------------------------------------------------- the gate and the gem search

void TLocationH::mGateClick(ActiveObject&)
{
    if (!mF.mGemSearchStarted) {
        // Until now the gems lay in the scene as plain items; here they become pickable at full
        // colour. The array then lets them go, since the search goes on through the gem list.
        for (std::shared_ptr<Item>& gem : mF.mGems) {
            if (!gem)
                continue;
            gem->SetPickable(true);
            gem->SetHint("");
            gem->SetColor(Color(255, 255, 255, 255));
            gem.reset();
        }
        // Whatever the player carries goes back first, because the inventory is switched off for
        // the search below.
        PutBackCarriedItem();
        mF.mGemSearchStarted = true;
        // Lying still: it waits out the search.
        if (mF.mSmallKey && mF.mSmallKey->GetState() == 0)
            mF.mSmallKey->SetPickable(false);
        if (mF.mGate && mF.mGate->GetButton())
            mF.mGate->GetButton()->SetOverCursor(0);
        if (mF.mGemList) {
            // The list is brought up to date but kept inactive; the menu activates it through the
            // callback given to ChangeMode.
            mF.mGemList->Refresh();
            mF.mGemList->mSetActive(false);
        }
        if (mInventory)
            mInventory->SetItemsEnabled(false);
        if (mMenu)
            mMenu->ChangeMode(1, mF.mGemList ? nsFunctionInfo::Bind(&HiddenObjectsList::mSetActive, mF.mGemList, true)
                                          : TMenuWidget::Callback());
    }
    // Three keys are missing from the start, so the click that begins the search ends here.
    if (mF.mKeysMissing > 0)
        return;
    if (mF.mTrace1Revealed) {
        mFinalAction();
        return;
    }
    // The trace is revealed for a player who overlooked it, without its reward. This also sets the
    // flag, so another click on the gate goes straight to mFinalAction.
    if (mF.mH3TraceObject)
        RevealTrace1(*mF.mH3TraceObject, true);
    // The end waits for the player to click the trace's message away.
    SetHintEndAction(nsFunctionInfo::Bind(&TLocationH::mFinalAction, this));
}

// Ends the search in the reverse manner of mGateClick: the menu goes back to mode 0, and only then
// are the inventory enabled and the gems item placed.
void TLocationH::mOnHiddenCompleted()
{
    mF.mGemSearchDone = true;
    Say(mSubGameH3.mScene, "AllGems");
    // Without a menu there is no change to wait for, so the follow-up is called directly and the
    // gems item still appears.
    if (mMenu)
        mMenu->ChangeMode(0, nsFunctionInfo::Bind(&TLocationH::mSpawnItemsAfterHO, this));
    else
        mSpawnItemsAfterHO();
    // Undoes the lock that mGateClick put on the small key; if the key has been used on the chest,
    // the pointer is null.
    if (mF.mSmallKey)
        mF.mSmallKey->SetPickable(true);
}

void TLocationH::mSpawnItemsAfterHO()
{
    if (mInventory)
        mInventory->SetItemsEnabled(true);
    // The gems item lies in H3 even when the player has gone on before the HUD's change ended.
    sSubGame* back = mCurrentSubGame;
    // Placing goes by the current sub-scene, so H3 is entered for the one call and the player's
    // own place is restored after it.
    GoToSubScene(&mSubGameH3);
    PlaceItemByName(kGemsItem, 512, 384, false);
    GoToSubScene(back);
}

// What fits depends on the gate's state: the gems while it is closed, then the keys, and nothing
// once it is unlocked.
eUseResult TLocationH::mGateTest(ActiveObject& gate, std::shared_ptr<Item>& item)
{
    if (IsItem(item, "Gems") && mF.mGateState == GateClosed) {
        Consume(item);
        gate.SetHint(Text(mSubGameH3.mScene, "NeedKeys"));
        InsertGems();
        PlaySound(Snd::SND_MH_JEWEL_INSERT);
        return UseDone;
    }
    // Answered before the test by type below, so the small key isn't taken for one of the gate's
    // keys.
    if (WarnIfItem(item, "SmallKey", "H3DefaultWarning", true))
        return UseWrongItem;
    if (IsOfType(item, "Key")) {
        if (mF.mGateState == GateClosed) {
            Say(mSubGameH3.mScene, "UselessKey");
        } else if (mF.mGateState == GateGemsInserted) {
            // A key used on the gate as a whole goes into the first empty hole: with hole 0
            // filled, the next one lands in hole 1. Any key fits any hole.
            const std::shared_ptr<ActiveObject> holes[3] = {mF.mGateKey1, mF.mGateKey2, mF.mGateKey3};
            for (int i = 0; i < 3; ++i)
                if (!mF.mKeyInHole[i])
                    return PutKeyInHole(item, holes[i], i);
        }
        return UseWrongItem;
    }
    if (mF.mGateState != GateUnlocked && WarnIfItem(item, "Machete", "GateWarning1", true))
        return UseWrongItem;
    return UseNotHandled;
}

// Moves the gate from closed to waiting for keys. The holes are enabled only here, so they can't
// be used before the gems are in.
void TLocationH::InsertGems()
{
    if (mF.mGateState != GateClosed)
        return;
    SetContentVisible("_root.Gate", CurrentScene(), false);
    AddTrackedCommand(nsFunctionInfo::Bind<GamesBase>(&GamesBase::StartFaderNoResult, this, std::string("_root.Masks"),
                                                      0.0f, false),
                      0.0f, 0.5f);
    mF.mGateState = GateGemsInserted;
    mF.mKeysMissing = 3;
    Say(mSubGameH3.mScene, "KeysGate");
    MivoVector2 at(0.0f, 0.0f);
    if (!GetObjectPosition("_root.MasksParticles", at))
        at = MivoVector2(0.0f, 0.0f);
    // Offsets from the particles' anchor, one burst each: with the anchor at 100, 200 they appear
    // at 115, 230, at 160, 230 and at 138, 305.
    const float bursts[3][2] = {{15.0f, 30.0f}, {60.0f, 30.0f}, {38.0f, 105.0f}};
    for (const auto& burst : bursts)
        SpawnParticleLater(Text(mSubGameH3.mScene, "MaskParticle"), at.x + burst[0], at.y + burst[1], 0.0f, true);
    for (const std::shared_ptr<ActiveObject>& hole : {mF.mGateKey1, mF.mGateKey2, mF.mGateKey3})
        if (hole)
            hole->SetEnabled(true);
}

// The one place where a key is spent, whether it was used on the gate or on a hole. It keeps the
// missing count, the hole's flag and the gate's state in step.
eUseResult TLocationH::PutKeyInHole(std::shared_ptr<Item>& item, const std::shared_ptr<ActiveObject>& hole, int i)
{
    if (!IsOfType(item, "Key"))
        return UseNotHandled;
    // Handled without points: the holes take keys only while the gate waits for them.
    if (mF.mGateState != GateGemsInserted || i < 0 || i > 2 || mF.mKeyInHole[i])
        return UseWrongItem;
    PlaySound(Snd::SND_MH_KEY_ON_PLACE);
    Consume(item);
    // Counts 3, 2, 1, 0; the last key unlocks the gate, after which mGateClick lets the player go
    // on.
    --mF.mKeysMissing;
    if (mF.mKeysMissing < 1) {
        if (mF.mGate)
            mF.mGate->SetHint("");
        Say(mSubGameH3.mScene, "GateUnlocked");
        mF.mGateState = GateUnlocked;
        const std::shared_ptr<Scene> scene = CurrentScene();
        if (const std::shared_ptr<ClipBase> gems = scene ? scene->GetClip("_root.GateGems") : nullptr) {
            StartMove(gems->GetTransform(), 0.0f, -35.0f, 5.0f, 0.0f, true);
            PlaySound(kGateMoveSound, 0, 1.0, true, 5.0f, false);
            if (mF.mArrowToI)
                mF.mArrowToI->Show(true);
        }
    }
    // Holes are numbered from 0 here and from 1 in the scene, so i = 2 shows "Hole3".
    SetContentVisible(StrFormat("_root.GateGems.Hole%d", i + 1), mSubGameH3.mScene, true);
    mF.mKeyInHole[i] = true;
    // A filled hole is switched off, and its flag makes mGateTest pass over it.
    if (hole)
        hole->SetEnabled(false);
    return UseDone;
}

// Each hole's handler is tied to its own index, so a key dropped on a hole goes into that one and
// not the first empty one.
eUseResult TLocationH::mGateKeyTest1(ActiveObject&, std::shared_ptr<Item>& item)
{
    return PutKeyInHole(item, mF.mGateKey1, 0);
}

eUseResult TLocationH::mGateKeyTest2(ActiveObject&, std::shared_ptr<Item>& item)
{
    return PutKeyInHole(item, mF.mGateKey2, 1);
}

eUseResult TLocationH::mGateKeyTest3(ActiveObject&, std::shared_ptr<Item>& item)
{
    return PutKeyInHole(item, mF.mGateKey3, 2);
}

void TLocationH::mH3Observation2(ActiveObject& painting)
{
    // Removed even when the observation is already known, so a painting that still has its handler
    // loses it at the first click.
    painting.SetClickHandler(nullptr);
    if (mF.mObservation2Revealed)
        return;
    const MivoVector2 at = AbsolutePosition(painting);
    RevealObservation(at.x, at.y, "H3", HTexts::kHObservation2.mId, HTexts::kHNoteObs2.mId,
                      Text(CurrentScene(), "Observation2"), 0.2f);
    // This flag is saved, so the observation isn't given a second time even if the painting gets
    // its handler back.
    mF.mObservation2Revealed = true;
}

void TLocationH::mH3Trace(ActiveObject& object)
{
    RevealTrace1(object, false);
}

// Reached by a click on the trace or from the gate at the end. Whichever comes first sets the
// flag, and the other then does nothing; only the player's own click is made without noReward.
void TLocationH::RevealTrace1(ActiveObject& object, bool noReward)
{
    if (mF.mTrace1Revealed)
        return;
    object.SetClickHandler(nullptr);
    mF.mTrace1Revealed = true;
    const MivoVector2 at = AbsolutePosition(object);
    RevealTrace(at.x, at.y, "H3", HTexts::kHSignHint0.mId, HTexts::kHNoteTrace1.mId,
                Text(CurrentScene(), "Trace1Hint"), 0.2f, noReward);
}

// ---------------------------------------------------------------- the end: cutscene 6 and the way to I

void TLocationH::mFinalAction()
{
    // Further clicks on the gate can call this again, so it stops once the location is being left
    // or the cutscene exists.
    if (IsLeaving() || mCutscene)
        return;
    StopLoopedSounds(false);
    PlaySound(kNextLocationSound);
    // The cutscene waits out the leave delay, which gives the sound started above time to be
    // heard.
    AddCommand(nsFunctionInfo::Bind(&TLocationH::mShowCutsceneOnEnd, this), 0.0f, GetLeaveDelay());
}

void TLocationH::mShowCutsceneOnEnd()
{
    // Tested again because the command runs later, and a second cutscene must not start over the
    // first.
    if (GetLocationApp() == nullptr || mCutscene)
        return;
    AddNumberedNote(HTexts::kCutsceneNotes, "H1");
    // Held in the member for two reasons: it blocks a repeated start, and mGoNextScene passes it
    // on when the cutscene is over.
    mCutscene = ShowCutscene(kCutscene6, nsFunctionInfo::Bind(&TLocationH::mGoNextScene, this));
}

void TLocationH::mGoNextScene()
{
    HandOverNow(kNextClassName, mCutscene);
}

} // namespace Mivo
