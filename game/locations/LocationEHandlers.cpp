// TLocationE's handlers of E1 (button, table, stones, branch, footprints, gates, root, the way out), E2 (balance,
// root, stream, rim) and E3 (statues, table, figure, cabinet).
#include "game/locations/LocationE.h"
#include "game/locations/LocationERows.h"

#include "app/MivoAppBase.h"
#include "base/Utils.h"
#include "bindings/BoundCall.h"
#include "game/core/ActiveObject.h"
#include "game/core/HiddenObjectsList.h"
#include "game/core/Inventory.h"
#include "game/core/Item.h"
#include "game/core/ItemSlot.h"
#include "game/core/MenuWidget.h"
#include "game/core/MinigamePointer.h"
#include "game/frontend/Cutscene.h"
#include "game/frontend/GameApp.h"
#include "game/frontend/LocationFactory.h"
#include "game/minigames/HiddenMatchingElements.h"
#include "game/minigames/SlidersMinigame.h"
#include "game/minigames/TwoMatchingMinigame.h"
#include "game/profile/ProfileAccess.h"
#include "scene/Clip.h"
#include "scene/Command.h"
#include "scene/FaderInf.h"
#include "scene/Scene.h"
#include "scene/Transform.h"
#include "game/core/SoundIds.h"
#include "game/locations/LocationETexts.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace Mivo {

namespace {

// Shared by the button's press and a gate's rise, which is why LaunchGate stops it by this name
// before a minigame takes the screen.
const char* const kStoneMoveSound = Snd::SND_COMMON_STONE_MOVE;
// Despite its name it is played when the button rises again and when the statue table moves; a
// gate that opens plays kStoneMoveSound.
const char* const kGateMoveSound = Snd::SOUND_GATE_MOVE;

// Item placement takes whole pixels. std::lround rounds halves away from zero, so 2.5 gives 3 and
// -2.5 gives -3, where a plain cast would cut both towards zero.
int Round(float v)
{
    return static_cast<int>(std::lround(v));
}

} // namespace

// ---------------------------------------------------------------- E1: table and button

eUseResult TLocationE::mE1TableUse(ActiveObject&, std::shared_ptr<Item>& item)
{
    // Reached directly or through mE1ButtonUse, which hands the machete on. Once the lianas are
    // gone the flag makes every further use count as not handled.
    if (!item || item->GetName() != "Machete" || !mF.lianasOnTable)
        return UseNotHandled;
    StartSceneFader("_root.TableLianas", mE1.mScene, 0.0f, false);
    ShowMessage(mE1.mScene->GetString("LianasCutHint", ""), 0, 0.2f);
    mF.lianasOnTable = false;
    if (mF.e1ButtonSlot)
        mF.e1ButtonSlot->SetHint("");
    PlaySound(Snd::SND_COMMON_LIANAS_CUT, 0, 1.0);
    return UseDone;
}

// The order of the tests matters. While the lianas lie on the table a rock is refused and a
// machete is passed to the table; after that a slot that already holds something refuses the item,
// and only then come the warnings for single items.
eUseResult TLocationE::mE1ButtonUse(ActiveObject& object, std::shared_ptr<Item>& item)
{
    auto* slot = dynamic_cast<ItemSlot*>(&object);
    if (slot == nullptr)
        return UseWrongItem;
    if (!item)
        return UseNotHandled;
    // The rock is told by its type here, while the other tests in this handler go by the item's
    // name.
    if (mF.lianasOnTable && item->GetType() == "Rock") {
        ShowMessage(mE1.mScene->GetString("ButtonWarning1", ""), 0, 0.2f);
        return UseWrongItem;
    }
    // The lianas cover table and button alike, so cutting them on the button has to do the same
    // work as on the table, flag and hint included.
    if (mF.lianasOnTable && item->GetName() == "Machete")
        return mF.e1Table ? mE1TableUse(*mF.e1Table, item) : UseNotHandled;
    if (slot->GetHeldItem())
        return UseWrongItem;
    if (!mF.lianasOnTable && item->GetName() == "Hammer") {
        WarnIfItem(item, "Hammer", "HammerButtonWarning", false);
        return UseWrongItem;
    }
    return WarnUse(item, {{"Statute", "StatuteButtonWarning"}, {"Hat", "StatuteButtonWarning"},
                          {"Scale", "ScaleButtonWarning"}, {"Fruits", "FruitsButtonWarning"}});
}

void TLocationE::mE1ButtonClick(ActiveObject& object)
{
    auto* slot = dynamic_cast<ItemSlot*>(&object);
    if (slot == nullptr || mF.lianasOnTable || slot->GetHeldItem())
        return;
    PressE1Button(kClickPress, true, false, false);
    ShowMessageDelayed(mE1.mScene->GetString("ButtonHint2", ""), kClickPress);
}

// Runs for an item put into the button's slot and for one taken out, told apart by put. The better
// rock starts the gates and never raises the button again; any other item holds the button down
// only while it lies there.
void TLocationE::mE1ButSlotFun(ItemSlot&, std::shared_ptr<Item>& item, bool put)
{
    if (!item)
        return;
    if (item->GetName() == "BetterRock") {
        PlaySound(Snd::SND_COMMON_ROCK_OK, 0, 1.0);
        // The test of buttonPressed keeps the gates from being activated a second time while the
        // button is down.
        if (put && !mF.buttonPressed)
            ActivateE1Gates();
        return;
    }
    PlaySound(Snd::SND_COMMON_ROCK_OK, 0, 1.0);
    if (mF.buttonPressed) {
        if (!put)
            mE1DepressButton(kRockPress);
        return;
    }
    // The weight presses for 3 s, 21 pixels, without a release. The slot opens again when the
    // movement ends, so the rock can be taken back, which then leads to mE1DepressButton above.
    if (put) {
        PressE1Button(kRockPress, false, true, true);
        ShowMessageDelayed(SceneText("ButtonHint3"), kRockPress);
    }
}

// The flags say what follows after time seconds: release lets the button up again, unblock opens
// the slot, signsOff fades the table signs out. With all three false, as ActivateE1Gates calls it,
// the button stays down, its slot stays locked and the signs stay lit. Does nothing when the
// button is already down or E1 is not the current sub-scene.
void TLocationE::PressE1Button(float time, bool release, bool unblock, bool signsOff)
{
    if (mF.buttonPressed || mCurrentSubGame != &mE1)
        return;
    const std::shared_ptr<ItemSlot>& slot = mF.e1ButtonSlot;
    if (slot)
        slot->mLockSlot(true);
    // Set at the start of the movement, not at its end, so a second press during the travel is
    // turned away by the test above and cannot move the button twice as far.
    mF.buttonPressed = true;
    const std::shared_ptr<TTransform> button = mE1.mScene->GetTransform("_root.Button");
    const std::shared_ptr<TTransform> buttonObject = mE1.mScene->GetTransform("_root.E1Button");
    // The picture and the object that takes the clicks are separate transforms and must travel
    // together, or the click area would part from the button that is drawn.
    if (button && buttonObject) {
        StartMove(button, 0.0f, kButtonSpeed, time, 0.0f, true);
        StartMove(buttonObject, 0.0f, kButtonSpeed, time, 0.0f, true);
    }
    mE1FadeTableSigns(true);
    if (signsOff)
        AddTrackedCommand(nsFunctionInfo::Bind(&TLocationE::mE1FadeTableSigns, this, false), 0.0f, time);
    // The same time is passed on, so the way up is as long as the way down. After a click the slot
    // is locked at 0 s, locked again by mE1DepressButton at 1.5 s and opened at 3 s, with no gap
    // in between.
    if (release)
        AddTrackedCommand(nsFunctionInfo::Bind(&TLocationE::mE1DepressButton, this, time), 0.0f, time);
    if (unblock && slot)
        AddTrackedCommand(nsFunctionInfo::Bind(&ItemSlot::mLockSlot, slot, false), 0.0f, time);
    PlaySound(kStoneMoveSound, 0, 1.0, true, time, false);
}

// Undoes PressE1Button. The time has to be that of the press, because the speed is the same with
// its sign turned: 3 s down and 3 s up are 21 pixels each way, and another time would leave the
// button off its place.
void TLocationE::mE1DepressButton(float time)
{
    if (!mF.buttonPressed)
        return;
    const std::shared_ptr<ItemSlot>& slot = mF.e1ButtonSlot;
    if (slot)
        slot->mLockSlot(true);
    if (const std::shared_ptr<TTransform> button = mE1.mScene->GetTransform("_root.Button")) {
        StartMove(button, 0.0f, -kButtonSpeed, time, 0.0f, true);
        if (const std::shared_ptr<TTransform> buttonObject = mE1.mScene->GetTransform("_root.E1Button"))
            StartMove(buttonObject, 0.0f, -kButtonSpeed, time, 0.0f, true);
    }
    mE1FadeTableSigns(false);
    // The button counts as pressed until it is fully up, so PressE1Button refuses to start while
    // it is still rising.
    AddTrackedCommand(nsFunctionInfo::Bind(&TLocationE::mSetButtonPressed, this, false), 0.0f, time);
    if (slot)
        AddTrackedCommand(nsFunctionInfo::Bind(&ItemSlot::mLockSlot, slot, false), 0.0f, time);
    PlaySound(kGateMoveSound, 0, 1.0, true, time, false);
}

void TLocationE::mSetButtonPressed(bool pressed)
{
    mF.buttonPressed = pressed;
}

// tableSignsLit remembers the last direction, so asking for the state the signs already have does
// not restart their faders. This lets the press and the release both call it without knowing what
// ran before.
void TLocationE::mE1FadeTableSigns(bool on)
{
    if (on == mF.tableSignsLit)
        return;
    mF.tableSignsLit = on;
    for (int i = 1; i <= 3; ++i)
        if (const auto fader = mE1.mScene->GetContentAs<TFaderInf>(StrFormat("_root.Sign%d", i))) {
            fader->SetFadeIn(on);
            fader->Start();
        }
}

// Unlike the table signs these have no flag and no way back: each call starts the fade in afresh.
void TLocationE::mE1FadeWallSigns()
{
    for (int i = 1; i <= 3; ++i)
        if (const auto fader = mE1.mScene->GetContentAs<TFaderInf>(StrFormat("_root.WallSign%d", i))) {
            fader->SetFadeIn(true);
            fader->Start();
        }
}

// An empty text or a negative delay queues nothing. One text is kept for the whole process, so a
// later call made before the delay is over replaces it, and the command reads whatever is there
// when it fires.
void TLocationE::ShowMessageDelayed(const std::string& text, float delay)
{
    if (text.empty() || delay < 0.0f)
        return;
    DelayedMessageText() = text;
    AddTrackedCommand(nsFunctionInfo::Transient([this] { ShowMessage(DelayedMessageText(), 0, 0.2f); }), 0.0f, delay);
}

// ---------------------------------------------------------------- E1: stones, branch, footprints, warnings

void TLocationE::mE1StonesClick(ActiveObject& object)
{
    // The handler goes first, so the stones give their rock once.
    object.SetClickHandler(nullptr);
    const MivoVector2 at = object.GetPosition();
    PlaceItemByName(kRockItem, Round(at.x), Round(at.y), true);
    SetContentVisible("_root.StoneImage", mE1.mScene, false);
    SetContentVisible("_root.StonePickImg", mE1.mScene, false);
    object.SetHint(mE1.mScene->GetString("StonesHint1", ""));
}

// The stick is used up and opens the way to E5: the lianas turn into a passage with their own
// click handler and hover text, and the arrow appears. The object is switched off, so the branch
// is not filled twice.
eUseResult TLocationE::mE1BranchUse(ActiveObject& object, std::shared_ptr<Item>& item)
{
    if (item && item->GetName() == "RootStick") {
        PlaySound(Snd::SND_COMMON_BRANCH_FILL, 0, 1.0);
        item.reset();
        // item refers to the caller's pointer, so the reset before this line takes the stick away
        // from the player and does not merely drop a local copy.
        object.mSetActive(false);
        SetContentVisible("_root.Branch", mE1.mScene, true);
        if (const std::shared_ptr<ActiveObject>& lianas = mF.e1Lianas) {
            using std::placeholders::_1;
            lianas->SetClickHandler(nsFunctionInfo::Bind(&TLocationE::mGotoE5, this, _1));
            lianas->SetHint("");
            lianas->SetHoverText(ETexts::kGoToE5.mId);
        }
        if (mF.arrows[1])
            mF.arrows[1]->Show(true);
        SetContentVisible("_root.ArrowE5", mE1.mScene, true);
        return UseDone;
    }
    // Each pair is an item's name and the key of the scene text that answers it.
    return WarnUse(item, {{"Hammer", "HammerBranchWarning"}, {"Bowl", "BowlBranchWarning"},
                          {"Machete", "MacheteBranchWarning"}, {"Statute", "StatuteBranchWarning"}});
}

void TLocationE::mE1FootprintsClick(ActiveObject& object)
{
    RevealFootprints(object, true);
}

// Called by the player's click and by ClickGate, when the middle gate is used before the trace was
// found. The result is what RevealTrace returns; neither caller here reads it.
float TLocationE::RevealFootprints(ActiveObject& footprints, bool fromClick)
{
    // ClickGate reads this flag to decide whether the way out still has to show the trace first,
    // and clearing the click handler keeps the trace from being revealed again by a click.
    mF.footprintsRevealed = true;
    footprints.SetClickHandler(nullptr);
    const MivoVector2 at = footprints.GetPosition();
    return RevealTrace(at.x, at.y, "E1", ETexts::kFootprints.mId, ETexts::kFootprintsNote.mId,
                       SceneText("FootprintsHint"), 0.2f, !fromClick);
}

// This handler and the three after it only answer with warnings and change none of the saved
// fields.
eUseResult TLocationE::mE1TreeUse(ActiveObject&, std::shared_ptr<Item>& item)
{
    return WarnUse(item, {{"Hammer", "HammerTreeWarning"}, {"Axe", "AxeTreeWarning"}, {"Machete", "MacheteTreeWarning"}});
}

eUseResult TLocationE::mE1StonesUse(ActiveObject&, std::shared_ptr<Item>& item)
{
    return WarnUse(item, "Hammer", "HammerStonesWarning");
}

eUseResult TLocationE::mE1LianasUse(ActiveObject&, std::shared_ptr<Item>& item)
{
    return WarnUse(item, "Machete", "MacheteLianasWarning");
}

eUseResult TLocationE::mE1GatesTest(ActiveObject&, std::shared_ptr<Item>& item)
{
    return WarnUse(item, {{"Machete", "MacheteGatesWarning"}, {"Hammer", "HammerGatesWarning"}});
}

// ---------------------------------------------------------------- E1: gates, root and the way out

void TLocationE::ActivateE1Gates()
{
    using std::placeholders::_1;
    // All flags false: the button stays down for good with the better rock locked in its slot, and
    // the table signs stay lit.
    PressE1Button(kClickPress, false, false, false);
    mE1FadeWallSigns();
    const std::weak_ptr<Scene> e1 = mE1.mScene;
    for (int i = 1; i <= 3; ++i) {
        SetContentVisible(StrFormat("_root.Sign%dG", i), e1, true);
        StartSceneFader(StrFormat("_root.Sign%dG", i), e1, 0.0f, false);
        SetContentVisible(StrFormat("_root.Sign%dP", i), e1, true);
    }
    // Only the gates with index 0 and 2 become clickable here. Gate 1, the way out, gets its click
    // handler from mE1AxeFinal when the root has been cut.
    if (const std::shared_ptr<ActiveObject>& gate = mF.e1Gates[0]) {
        gate->SetUseHandler(nullptr);
        gate->SetClickHandler(nsFunctionInfo::Bind(&TLocationE::mE1ClickGate1, this, _1));
        gate->SetHint("");
    }
    if (const std::shared_ptr<ActiveObject>& gate = mF.e1Gates[2]) {
        gate->SetUseHandler(nullptr);
        gate->SetClickHandler(nsFunctionInfo::Bind(&TLocationE::mE1ClickGate3, this, _1));
        gate->SetHint("");
    }
    // M2 is left out because it belongs to the gate behind the root; mE1AxeFinal shows it.
    for (const char* clip : {"_root.M1", "_root.M3", "_root.Gate1Particle", "_root.Gate2Particle", "_root.Gate3Particle"})
        SetContentVisible(clip, e1, true);
    for (int i = 1; i <= 3; ++i)
        StartSceneFader(StrFormat("_root.Gate%dG.Fader", i), e1, 0.0f, false);
    // The minigame pointer of gate 1 waits for the root as well.
    for (int gate : {0, 2})
        if (mF.gatePointers[static_cast<size_t>(gate)])
            mF.gatePointers[static_cast<size_t>(gate)]->mMinigamePointerEnable(true);
    if (mCriticalMoments)
        ShowTimedMessage(mCriticalMoments);
    if (mF.e1Table)
        mF.e1Table->SetHint(ETexts::kActivatedTable.mId);
}

// Handler and clip names count the gates from 1, the arrays from 0: gate 1 is index 0, the end
// gate index 1 and gate 3 index 2.
void TLocationE::mE1ClickGate1(ActiveObject& object)
{
    ClickGate(0, object);
}

void TLocationE::mE1ClickGate3(ActiveObject& object)
{
    ClickGate(2, object);
}

void TLocationE::mE1EndGateClick(ActiveObject& object)
{
    ClickGate(1, object);
}

// A gate has two lives. While closed, a click starts its minigame; once mE1WinSliders has set
// gateOpen, the same click goes through: index 0 to E3, index 2 to E4, index 1 out of the
// location, with the footprints shown first if they have not been found.
void TLocationE::ClickGate(int gate, ActiveObject& object)
{
    if (mLeavingE)
        return;
    if (!mF.gateOpen[static_cast<size_t>(gate)]) {
        LaunchGate(gate);
        return;
    }
    if (gate == 0) {
        mGotoE3(object);
    } else if (gate == 2) {
        mGotoE4(object);
    } else if (mF.footprintsRevealed) {
        LeaveLocation();
    } else if (mF.e1Footprints) {
        RevealFootprints(*mF.e1Footprints, false);
        // The location is left as soon as the trace's message closes. The way out waits as a step under way: a
        // save made while the message shows holds it, and the continue takes it rather than losing it with the
        // message.
        const CommandPtr leave = BeginStoryStep(nsFunctionInfo::Bind(&TLocationE::LeaveLocation, this));
        SetHintEndAction(nsFunctionInfo::Transient([this, leave] { EndStoryStep(leave); }));
    }
}

// Makes a new game object for each launch and keeps it in the member for its kind. Without an
// application, as in a save's surrogate, nothing is launched.
void TLocationE::LaunchGate(int gate)
{
    MivoAppBase* app = GetLocationApp();
    if (app == nullptr)
        return;
    // The three games report their end with different signatures, an int, nothing or a bool. The
    // wrappers drop the argument, so the gate opens whatever value comes with the report.
    const std::function<void()> won = nsFunctionInfo::Bind(&TLocationE::mE1WinSliders, this, gate);
    std::shared_ptr<GamesBase> game;
    if (gate == 0) {
        mMatchingGame = std::make_shared<TwoMatchingMinigame>(app, "Second");
        mMatchingGame->SetOnFinished([won](int) { won(); });
        game = mMatchingGame;
    } else if (gate == 1) {
        mSlidersGame = std::make_shared<SlidersMinigame>(app, "First");
        mSlidersGame->SetOnFinished(won);
        game = mSlidersGame;
    } else {
        mHiddenMatchingGame = std::make_shared<HiddenMatchingElements>(app);
        mHiddenMatchingGame->SetOnFinished([won](bool) { won(); });
        game = mHiddenMatchingGame;
    }
    mF.gameLaunched = true;
    // The button or another gate may still be sounding when the minigame starts.
    StopSound(kStoneMoveSound, false);
    PushScreenLater(game);
}

// Serves all three gates, not just the one with the sliders. A gate that is already open is
// refused, since a second report would lift the stone by its full travel once more.
void TLocationE::mE1WinSliders(int gate)
{
    if (gate < 0 || gate > 2 || mF.gateOpen[static_cast<size_t>(gate)])
        return;
    const size_t g = static_cast<size_t>(gate);
    mF.gateOpen[g] = true;
    // At -40 pixels per second for 3 s the stone ends 120 pixels higher, as y grows downwards.
    if (const std::shared_ptr<TTransform> stone = mE1.mScene->GetTransform(StrFormat("_root.Gate%d", gate + 1)))
        StartMove(stone, 0.0f, kGateRise, kGateSeconds, 0.0f, true);
    SetContentVisible(StrFormat("_root.M%d", gate + 1), mE1.mScene, false);
    if (const std::shared_ptr<ActiveObject>& object = mF.e1Gates[g]) {
        object->SetEnterHandler(nullptr);
        object->SetLeaveHandler(nullptr);
    }
    if (mF.gatePointers[g])
        mF.gatePointers[g]->mMinigamePointerEnable(false);
    // The gates' arrows follow each other from index 2, so gate 0 has arrow 2, gate 1 arrow 3 and
    // gate 2 arrow 4.
    if (mF.arrows[2 + g])
        mF.arrows[2 + g]->Show(true);
    // Ordered by gate index, not by sub-scene: the middle entry is the way to F.
    static const char* const kContexts[] = {ETexts::kGoToE3.mId, ETexts::kGoToF.mId, ETexts::kGoToE4.mId};
    if (mF.e1Gates[g])
        mF.e1Gates[g]->SetHoverText(kContexts[g]);
    PlaySound(kStoneMoveSound, 0, 1.0, true, kGateSeconds, false);
    // From the minigame's layout back to the inventory, whose items work again once the switch is done.
    if (mMenu)
        mMenu->SetMode(2);
    if (mInventory)
        mInventory->mSetActive(false);
    HudToInventory();
}

// Needs three blows of the axe, counted in axeCuts, which is saved. Blows 1 and 2 switch the root
// off for half a second, so the next blow cannot come before the sound of this one; blow 3 hands
// over to mE1AxeFinal after 1.1 s.
eUseResult TLocationE::mE1RootUse(ActiveObject& object, std::shared_ptr<Item>& item)
{
    if (item && item->GetName() == "Axe") {
        ++mF.axeCuts;
        if (mF.axeCuts < kRootBlows) {
            PlaySoundDelayed(0.5f, Snd::SND_COMMON_ROOT_CUT, 0, 1.0);
            object.mSetActive(false);
            if (const std::shared_ptr<BaseObject> self = object.GetSelfObject())
                AddCommand(nsFunctionInfo::Bind(&BaseObject::mSetActive, self, true), 0.0f, 0.5f);
            return UseDone;
        }
        PlaySoundDelayed(0.5f, Snd::SND_COMMON_ROOT_CUT_LAST, 0, 1.0);
        object.mSetActive(false);
        // The axe stays in hand until the root has gone.
        const std::shared_ptr<Item> held = item;
        // The lambda does nothing itself: its captured pointer keeps the axe referenced for as
        // long as the command holds it.
        AddCommand(nsFunctionInfo::Transient([held] {}), 0.0f, 1.0f, false);
        // Item actions stay off until mE1AxeFinal turns them on again, so that call must not be
        // dropped without giving them back.
        SetItemActionsEnabled(false);
        AddTrackedCommand(nsFunctionInfo::Bind(&TLocationE::mE1AxeFinal, this), 0.0f, 1.1f);
        return UseDone;
    }
    return WarnUse(item, {{"Machete", "MacheteBigRootWarning"}, {"Hammer", "HammerBigRootWarning"}});
}

// Does for gate 1 what ActivateE1Gates does for the other two: click handler, clips and minigame
// pointer.
void TLocationE::mE1AxeFinal()
{
    using std::placeholders::_1;
    SetContentVisible("_root.Root", mE1.mScene, false);
    SetItemActionsEnabled(true);
    if (const std::shared_ptr<ActiveObject>& gate = mF.e1Gates[1]) {
        gate->SetHint("");
        gate->SetClickHandler(nsFunctionInfo::Bind(&TLocationE::mE1EndGateClick, this, _1));
    }
    SetContentVisible("_root.M2", mE1.mScene, true);
    SetContentVisible("_root.Gate2Particle", mE1.mScene, true);
    if (mF.gatePointers[1])
        mF.gatePointers[1]->mMinigamePointerEnable(true);
}

// The flag makes the way out run once, so the completion is not reported twice when the gate is
// clicked again.
void TLocationE::LeaveLocation()
{
    if (mLeavingE)
        return;
    mLeavingE = true;
    StatsReportLocationFinished(this, true);
    // E counts as completed from here on, and the flag that says so is not saved: a save before cutscene 4 comes
    // holds the way out as a step under way, and the continue starts the cutscene at once instead of leaving
    // gate 2 to be taken (and E completed) again.
    mLeaveStep = BeginStoryStep(nsFunctionInfo::Bind(&TLocationE::ShowCutscene4, this));
    PlaySound(kNextLocationSound, 0, 1.0);
    // The command has an empty action and serves as a timer: its finish function ends the story
    // step after the leave delay.
    const CommandPtr next = AddCommand(TCommand::Action(), 0.0f, GetLeaveDelay(), false);
    next->AddFinishFunction(nsFunctionInfo::Transient([this] { EndStoryStep(mLeaveStep); }));
}

void TLocationE::ShowCutscene4()
{
    // Continued from a save made on the way out: nothing of E may take a click before it goes.
    mLeavingE = true;
    AddCutsceneNotes(ETexts::kCutsceneNotes, "E1");
    // Tracked commands still waiting, such as a delayed message or the button's release, are
    // stopped before the cutscene starts and not left to fire beneath it.
    StopTrackedCommands(true);
    mCutscene4 = ShowCutscene(kCutscene4, nsFunctionInfo::Bind(&TLocationE::GoToLocationF, this));
}

// The next location is created before anything is torn down, so when none can be made E is left as
// it was. After that the sub-scene is let go and the cutscene taken off the screen before this
// location is replaced.
void TLocationE::GoToLocationF()
{
    MivoAppBase* app = GetLocationApp();
    if (app == nullptr)
        return;
    const std::shared_ptr<GamesBase> next = LocationFactory::Create(kNextClassName, app);
    if (!next)
        return;
    SetCurrentSubGame(nullptr);
    if (mCutscene4)
        app->RemoveScreen(mCutscene4.get());
    app->ReplaceScreen(this, next);
    FadeOutCurrentMusic();
}

// ---------------------------------------------------------------- E2: balance, root, stream, rim

eUseResult TLocationE::mE2Balance1Use(ActiveObject& balance, std::shared_ptr<Item>& item)
{
    // The balance goes through fixed stages: first the scale, then the rock, then the blows of the
    // hammer. An item that comes before its stage gets a hint and stays with the player.
    if (!item)
        return UseNotHandled;
    const std::string name = item->GetName();
    if (name == "Scale") {
        item.reset();
        SetVisible("_root.Balance1", false);
        SetVisible("_root.Balance2", true);
        Say("ScaleOkHint1");
        mF.scaleOnBalance = true;
        balance.SetHint(SceneText("BalanceHint2"));
        PlaySound(Snd::SND_E_ITEM_USED, 0, 1.0);
        return UseDone;
    }
    if (name == "Rock") {
        if (!mF.scaleOnBalance) {
            Say("NoScaleHint");
            return UseWrongItem;
        }
        PlaySound(Snd::SND_COMMON_ROCK_OK, 0, 1.0);
        item.reset();
        SetVisible("_root.Balance2", false);
        for (const char* clip : {"_root.Balance3", "_root.Rope3", "_root.Rock1"})
            SetVisible(clip, true);
        mF.rockOnBalance = true;
        Say("TooHeavyHint");
        return UseDone;
    }
    if (name == "Hammer") {
        // Also refuses the hammer after the last blow, when the count has reached 0.
        if (!mF.scaleOnBalance || !mF.rockOnBalance || mF.hammerHitsLeft <= 0) {
            Say("BalanceHammerWarning1");
            return UseWrongItem;
        }
        // "HAMER": the data names the sound so.
        PlaySoundDelayed(0.5f, Snd::SND_COMMON_HAMER_HIT, 0, 1.0);
        // Counted at once, not when the delayed command runs, so blows in quick succession each
        // get their own number. mE2RockHit is given the count as it stood at its blow.
        --mF.hammerHitsLeft;
        if (mF.hammerHitsLeft > 0) {
            AddTrackedCommand(nsFunctionInfo::Bind(&TLocationE::mE2RockHit, this, static_cast<int>(mF.hammerHitsLeft)),
                              0.0f, 0.5f);
            return UseDone;
        }
        const std::shared_ptr<Item> held = item;
        AddCommand(nsFunctionInfo::Transient([held] {}), 0.0f, 0.5f, false);
        SetItemActionsEnabled(false);
        // Just after the 0.5 s for which the hammer is held, so the reference is let go before
        // mE2RockHitLast allows item actions again.
        AddTrackedCommand(nsFunctionInfo::Bind(&TLocationE::mE2RockHitLast, this), 0.0f, 0.501f);
        balance.SetHint("");
        return UseDone;
    }
    return WarnUse(item, {{"Machete", "MacheteBalanceWarning"}, {"Statute", "StatuteBalanceWarning"}});
}

void TLocationE::mE2RockHit(int left)
{
    // The chips fly where the player looks on; a blow finishing after a walk away shows none.
    if (mCurrentSubGame == &mE2)
        SpawnParticlesAtObject("PARTICLE_DIDAZ_E_HAMMER", "_root.Rock1", true);
    // Each blow shows the next picture of the rock and hides all those before it. With 4 blows
    // left Rock0 and Rock1 go and Rock2 appears; with 1 left Rock0 to Rock4 go and Rock5 appears,
    // which mE2RockHitLast then removes. The scene is named explicitly because the player may have
    // walked to another sub-scene by now.
    for (int i = 0; i <= 5 - left; ++i)
        SetContentVisible(StrFormat("_root.Rock%d", i), mE2.mScene, false);
    SetContentVisible(StrFormat("_root.Rock%d", 6 - left), mE2.mScene, true);
    ShowMessage(mE2.mScene->GetString("TooHeavyHint", ""), 0, 0.2f);
}

void TLocationE::mE2RockHitLast()
{
    const std::weak_ptr<Scene> e2 = mE2.mScene;
    for (const char* clip : {"_root.Balance3", "_root.Rope3", "_root.Rock5"})
        SetContentVisible(clip, e2, false);
    SetContentVisible("_root.Balance4", e2, true);
    SetContentVisible("_root.Rope4", e2, true);
    // Gives back the item actions that the last blow in mE2Balance1Use switched off.
    SetItemActionsEnabled(true);
    if (mCurrentSubGame == &mE2)
        SpawnParticlesAtObject("PARTICLE_DIDAZ_E_HAMMER", "_root.BetterRock", true);
    ShowMessage(mE2.mScene->GetString("WeightOkHint", ""), 0, 0.2f);
    // It lies on the balance, in E2 whichever sub-scene is on screen.
    sSubGame* previous = mCurrentSubGame;
    // The switch is only for placing the rock and bypasses SwitchToSubScene, which is for real
    // moves of the player. The way back stands outside the if, so the player's sub-scene returns
    // even when no rock could be created.
    SetCurrentSubGame(&mE2);
    if (const std::shared_ptr<Item> rock = CreateItem(kBetterRockItem))
        PlaceObjectRecorded(rock, true);
    SetCurrentSubGame(previous);
}

eUseResult TLocationE::mE2RootUse(ActiveObject& root, std::shared_ptr<Item>& item)
{
    if (item && item->GetName() == "Machete") {
        if (mF.e2RootCut) {
            // "RootUseles": the scene's text variable is spelled so.
            Say("RootUseles");
            return UseDone;
        }
        PlaySound(Snd::SND_COMMON_LIANAS_CUT, 0, 1.0);
        SetVisible("_root.RootImg", false);
        // The machete stays in hand while the stick flies into the inventory.
        const std::shared_ptr<Item> carried = mCarried;
        // The hand is empty only while the stick is placed; the pointer saved above must be put
        // back right after, or the machete would be lost to the player.
        mCarried.reset();
        const MivoVector2 at = root.GetPosition();
        PlaceItemByName(kRootStickItem, Round(at.x), Round(at.y), true);
        mCarried = carried;
        root.SetHint("RootUseles");
        mF.e2RootCut = true;
        root.mSetActive(false);
        return UseDone;
    }
    if (mF.e2RootCut)
        return UseNotHandled;
    return WarnUse(item, "Hammer", "HammerRootWarning");
}

eUseResult TLocationE::mE2StreamUse(ActiveObject& stream, std::shared_ptr<Item>& item)
{
    if (item && item->GetName() == "Bowl") {
        // The empty bowl is given up before the filled one is placed, so the player trades one
        // item for the other.
        item.reset();
        PlaySound(Snd::SND_E_WATERSPLASH, 0, 1.0);
        Say("BowlWaterHint1");
        const MivoVector2 at = stream.GetPosition();
        PlaceItemByName(kBowlWaterItem, Round(at.x), Round(at.y), true);
        return UseDone;
    }
    return WarnUse(item, {{"Scale", "ScaleStreamWarning"}, {"Statute", "StatuteStreamWarning"}});
}

eUseResult TLocationE::mE2TreeUse(ActiveObject&, std::shared_ptr<Item>& item)
{
    return WarnUse(item, "Machete", "MacheteTreeWarning");
}

void TLocationE::mE2RimClick(ActiveObject& rim)
{
    // Cleared first, so the observation is made once.
    rim.SetClickHandler(nullptr);
    const MivoVector2 at = rim.GetPosition();
    RevealObservation(at.x, at.y, "E2", ETexts::kRim.mId, ETexts::kRimNote.mId, SceneText("RimHint1"), 0.2f);
}

// ---------------------------------------------------------------- E3: statues, table, figure, cabinet

eUseResult TLocationE::Offer(int statue, std::shared_ptr<Item>& item)
{
    // One row per gift. mFlag points to the saved field to set, so one loop serves all four.
    // mFirstKind picks the hint rule, mPairA the pair the gift belongs to: hand and hat are one
    // pair, water and fruits the other, each with one gift on either statue.
    struct sOffering {
        const char* mItem;
        int mStatue;
        bool sSavedFields::*mFlag;
        const char* mSound;
        const char* mEffect;
        const char* mClip;
        bool mFirstKind;
        bool mPairA;
    };
    static const sOffering kOfferings[] = {
        {"Statute", 1, &sSavedFields::statue1Hand, Snd::SND_E_ITEM_USED, "StatuteParticleEffect", "_root.S1.StatueHand",
         true, true},
        {"BowlWater", 1, &sSavedFields::statue1Water, Snd::SND_E_ITEM_USED, "BowlParticleEffect", "_root.S1.StatueBowl",
         false, false},
        {"Hat", 2, &sSavedFields::statue2Hat, Snd::SND_E_ITEM_USED, "HatParticleEffect", "_root.S2.StatueHat", true,
         true},
        {"Fruits", 2, &sSavedFields::statue2Fruits, Snd::SND_COMMON_FRUIT_PICKUP, "FruitsParticleEffect",
         "_root.S2.StatueFruits", false, false},
    };
    if (!item)
        return UseNotHandled;
    const std::string name = item->GetName();
    for (const sOffering& offering : kOfferings) {
        // A gift meant for the other statue is passed over and ends as not handled, which lets the
        // calling handler answer with its own warning.
        if (offering.mStatue != statue || name != offering.mItem)
            continue;
        item.reset();
        PlaySound(offering.mSound, 0, 1.0);
        SpawnParticlesAtObject(mE3.mScene->GetString(offering.mEffect, ""), offering.mClip, true);
        StartSceneFader(offering.mClip, mE3.mScene, 0.0f, false);
        if (name == "Hat")
            Say("HatOkHint1");
        // Set before the tests below, which must already count this gift.
        mF.*offering.mFlag = true;
        const bool firstThere = statue == 1 ? mF.statue1Hand : mF.statue2Hat;
        const bool secondThere = statue == 1 ? mF.statue1Water : mF.statue2Fruits;
        const char* const statueName = ERows::kE3Statues[statue == 1 ? ERows::E3Statute1 : ERows::E3Statute2].mName;
        BaseObject* object = BaseObject::GetByIndex(BaseObject::FindIndexByName(-1, statueName));
        if (object != nullptr) {
            // The first gift leaves a hint for the second unless that is already there. The second
            // clears the hint only when the first is there, and otherwise leaves it alone.
            if (offering.mFirstKind)
                object->SetHint(secondThere ? std::string() : SceneText("StatuteHint2"));
            else if (firstThere)
                object->SetHint("");
        }
        // The table moves by pairs across the statues, not when one statue is complete. Hand and
        // water on statue 1 move nothing; the hat on statue 2 then completes the first pair and
        // the fruits the second.
        const bool pairDone = offering.mPairA ? mF.statue1Hand && mF.statue2Hat : mF.statue1Water && mF.statue2Fruits;
        if (pairDone)
            AdvanceStatueTable();
        return UseDone;
    }
    return UseNotHandled;
}

// The gifts are tried first; only what Offer does not handle reaches the warnings, so a hat
// brought here gets the text for a wrong match.
eUseResult TLocationE::mE3Statute1Use(ActiveObject&, std::shared_ptr<Item>& item)
{
    const eUseResult offered = Offer(1, item);
    if (offered != UseNotHandled)
        return offered;
    return WarnUse(item, {{"Bowl", "EmptyBowlWarning"}, {"Hat", "WrongMatchWarning"},
                          {"Hammer", "HammerStatuteWarning"}, {"Machete", "MacheteStatuteWarning"},
                          {"Fruits", "FruitsStatuteWarning"}});
}

eUseResult TLocationE::mE3Statute2Use(ActiveObject&, std::shared_ptr<Item>& item)
{
    const eUseResult offered = Offer(2, item);
    if (offered != UseNotHandled)
        return offered;
    return WarnUse(item, {{"Statute", "WrongMatchWarning"}, {"BowlWater", "WaterStatuteBWarning"},
                          {"Bowl", "WaterStatuteBWarning"}, {"Machete", "MacheteStatuteWarning"}});
}

// Runs once per completed pair. In 4 s each half of the table slides 10 pixels outwards and both
// statues sink 16, so two stages leave the halves 40 pixels further apart and the statues 32
// lower.
void TLocationE::AdvanceStatueTable()
{
    const auto move = [this](const char* clip, float vx, float vy) {
        if (const std::shared_ptr<TTransform> transform = mE3.mScene->GetTransform(clip))
            StartMove(transform, vx, vy, kTableSeconds, 0.0f, true);
    };
    move("_root.TableLeft", -2.5f, 0.0f);
    move("_root.TableRight", 2.5f, 0.0f);
    move("_root.S1", 0.0f, 4.0f);
    move("_root.S2", 0.0f, 4.0f);
    PlaySound(kGateMoveSound, 0, 1.0, true, kTableSeconds, false);
    for (const char* smoke : {"_root.Stat1Smoke", "_root.Stat2Smoke", "_root.Stat1SmokeB", "_root.Stat2SmokeB"})
        FireSceneParticles(smoke, mE3.mScene);
    // Raised before the hint is chosen: the first stage gives PedestalHint2, the second
    // PedestalHint3.
    ++mF.statueStages;
    if (mF.e3Pedestal)
        mF.e3Pedestal->SetHint(mE3.mScene->GetString(StrFormat("PedestalHint%d", mF.statueStages + 1), ""));
    // At the second stage the centre rises 13 times 4, 52 pixels, and the figure can be taken only
    // when that movement is over.
    if (mF.statueStages == 2) {
        move("_root.TableCenter", 0.0f, -13.0f);
        AddTrackedCommand(nsFunctionInfo::Bind(&TLocationE::mE3EnableFigure, this), 0.0f, kTableSeconds);
    }
}

void TLocationE::mE3EnableFigure()
{
    if (const std::shared_ptr<Item> figure = mF.figureItem) {
        figure->SetPickable(true);
        figure->SetRenderFlag(false);
    }
    // The location lets go of its own reference, so a second call finds nothing to enable.
    mF.figureItem.reset();
}

void TLocationE::mE3CabinetClick(ActiveObject& cabinet)
{
    cabinet.SetClickHandler(nullptr);
    const MivoVector2 at = cabinet.GetPosition();
    RevealObservation(at.x, at.y, "E3", ETexts::kCabinet.mId, ETexts::kCabinetNote.mId,
                      SceneText("CabinetObservation"), 0.2f);
}

eUseResult TLocationE::mE3CabinetUse(ActiveObject&, std::shared_ptr<Item>& item)
{
    return WarnUse(item, {{"Hammer", "HammerCabinetWarning"}, {"Machete", "MacheteCabinetWarning"},
                          {"Axe", "AxeCabinetWarning"}});
}

eUseResult TLocationE::mE3PedestalUse(ActiveObject&, std::shared_ptr<Item>& item)
{
    return WarnUse(item, {{"Machete", "MachetePedestalWarning"}, {"Statute", "StatutePedestalWarning"}});
}

} // namespace Mivo
