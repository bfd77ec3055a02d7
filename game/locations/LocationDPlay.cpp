// TLocationD's play: the fires and black rubies, the scratch trace, the wheel board, gate and exit with cutscene 3,
// the faces, doors and cubbies of D2 with their minigames, the observations, the button search of D3 and the
// ambient loops.
#include "game/locations/LocationD.h"
#include "game/locations/LocationDRows.h"

#include "app/MivoAppBase.h"
#include "base/Color.h"
#include "base/Utils.h"
#include "bindings/BoundCall.h"
#include "game/core/ActiveObject.h"
#include "game/core/HiddenObjectsList.h"
#include "game/core/Hint.h"
#include "game/core/Inventory.h"
#include "game/core/Item.h"
#include "game/core/MenuWidget.h"
#include "game/core/MinigamePointer.h"
#include "game/core/ObjectsContainer.h"
#include "game/frontend/AmbientEffects.h"
#include "game/frontend/Cutscene.h"
#include "game/minigames/RiddleGame.h"
#include "game/minigames/TwoMatchingMinigame.h"
#include "game/minigames/Wheels2D.h"
#include "game/profile/NotebookData.h"
#include "game/profile/ProfileAccess.h"
#include "resources/ResourceManager.h"
#include "scene/Clip.h"
#include "scene/Command.h"
#include "scene/FaderControler2.h"
#include "scene/FaderInf.h"
#include "scene/ImageExRenderable.h"
#include "scene/Path.h"
#include "scene/PathWalker.h"
#include "scene/RandomRange.h"
#include "scene/Scene.h"
#include "scene/Transform.h"
#include "scene/TransformTree.h"
#include "widgets/ButtonEx.h"
#include "game/core/SoundIds.h"
#include "game/locations/LocationDTexts.h"
#include "game/locations/LocationATexts.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace Mivo {

namespace {

const char* const kRubyIntoMask = Snd::SOUND_D_RUBY_INTO_MASK;
const char* const kGateSound = Snd::SOUND_GATE_MOVE;
const char* const kFireSound = Snd::SOUND_D_FIRE;
const char* const kObservationTutorial = "ObservationTutorial";
constexpr float kBurnTime = 3.0f;
// The black picture counts as finished slightly before its fade ends, so the last moments of the
// burn don't hold the player up. Both the cut and the click on a fire use this limit.
constexpr float kReady = 0.95f;

// A missing picture counts as not visible, so callers can pass on whatever the scene returned
// without checking it first.
bool Visible(const std::shared_ptr<TImageExRenderable>& image)
{
    return image && image->IsVisible();
}

// Without a fader the answer is 1, so a picture that can't fade counts as fully shown and a ruby
// in such a fire can be cut at once.
float FaderValue(const std::shared_ptr<TImageExRenderable>& image)
{
    const std::shared_ptr<TFader> fader = image ? image->GetFader() : nullptr;
    return fader ? fader->GetValue() : 1.0f;
}

} // namespace

// ---------------------------------------------------------------- small helpers

void TLocationD::ShowText(const std::string& textId, float fade)
{
    ShowMessage(textId, 0, fade);
}

// Hands a new item to the player without disturbing the one in his hand. The held item is moved
// aside first, so that whatever is in mCarried after the placing can only be the new one.
void TLocationD::GiveAt(const sItemDescriptor& record, const MivoVector2& at, bool snapToClip)
{
    // The player keeps what he holds: the new item flies past it into the inventory.
    std::shared_ptr<Item> held = std::move(mCarried);
    mCarried.reset();
    PlaceItemByName(record, static_cast<int>(at.x), static_cast<int>(at.y), snapToClip);
    // An inventory that is off for the moment (the HUD still coming back from a minigame) takes it all the same,
    // rather than leaving it on the cursor.
    if (mCarried)
        ReturnCarriedItem();
    // The held item goes back last; restored any earlier, it would be the one ReturnCarriedItem
    // sends to the inventory.
    mCarried = std::move(held);
}

void TLocationD::Later(const Action& action, float delay)
{
    AddCommand(action, 0.0f, delay);
}

// Returns null when D2 has no scene or the path holds no such picture. Most callers pass the
// result through Visible, where null means an empty socket.
std::shared_ptr<TImageExRenderable> TLocationD::D2Image(const std::string& path) const
{
    return d2.mScene ? d2.mScene->GetContentAs<TImageExRenderable>(path) : nullptr;
}

// Repairs what a save doesn't carry. mListContent isn't saved and is taken from mButtonList again;
// after a finished search mButtonList is empty, and nothing is bound.
void TLocationD::AfterRead()
{
    if (mF.mButtonList && d3.mScene) {
        d3.mScene->ReplaceWithContent("_root.List", mF.mButtonList, "List", true);
        mListContent = mF.mButtonList;
    }
    // The step that makes D3's wheel pickable is not saved; a wheel behind open doors can be taken.
    if (mF.mPuzzleCounters[buttonsPressed] < 10 || !d3.mContainer)
        return;
    // Reached only when all ten buttons have been pressed, which is when OpenD3Cubby puts the
    // wheel into D3. If the player has already taken it, the loop finds no match and changes
    // nothing.
    ObjectsContainer::ObjectList objects;
    d3.mContainer->GetObjects(objects);
    for (const auto& object : objects)
            if (const auto wheel = std::dynamic_pointer_cast<Item>(object); wheel && wheel->GetName() == kWheel.mName)
                wheel->SetPickable(true);
}

// ---------------------------------------------------------------- rooms

void TLocationD::mGotoD1(ActiveObject&)
{
    SwitchToSubScene(&d1);
}

// Notes D2 as discovered before entering it. Without an application or a notebook the note is
// skipped, but the room still changes.
void TLocationD::mGotoD2(ActiveObject&)
{
    if (MivoAppBase* app = GetLocationApp())
        if (const std::shared_ptr<NotebookInfo> notebook = NotebookOf(app))
            notebook->MarkLocationDiscovered("D2");
    SwitchToSubScene(&d2);
}

void TLocationD::mGotoD3(ActiveObject&)
{
    if (MivoAppBase* app = GetLocationApp())
        if (const std::shared_ptr<NotebookInfo> notebook = NotebookOf(app))
            notebook->MarkLocationDiscovered("D3");
    SwitchToSubScene(&d3);
}

// ---------------------------------------------------------------- D1: fires and black rubies

eUseResult TLocationD::mD1FireUse(ActiveObject& slot, std::shared_ptr<Item>& item)
{
    // The pictures red and black inside the slot's clip are the fire's whole state: neither
    // visible means empty, black fading in means burning, black near full means ready to be cut
    // out. A ruby is used up by item.reset(), while the machete stays in the player's hand.
    if (!item || !d1.mScene)
        return UseNotHandled;
    const std::string base = "_root." + slot.GetName();
    const auto red = d1.mScene->GetContentAs<TImageExRenderable>(base + ".red");
    const auto black = d1.mScene->GetContentAs<TImageExRenderable>(base + ".black");
    const std::string& name = item->GetName();
    if (name == "Ruby") {
        // A fire holds one ruby at a time; either picture being visible means it is taken, and the
        // new ruby stays with the player.
        if (Visible(red) || Visible(black))
            return UseWrongItem;
        // Both pictures are shown at once and cross over: red starts at 1 and fades out while
        // black starts at 0 and fades in, over the same three seconds. The start values are set
        // each time because a fire can be used again.
        for (const auto& [image, value, fadeIn] : {std::tuple{red, 1.0f, false}, std::tuple{black, 0.0f, true}}) {
            if (!image)
                continue;
            image->mSetVisible(true);
            if (const std::shared_ptr<TFader> fader = image->GetFader()) {
                fader->SetValue(value);
                cFaderControler2::Start(fader, GetCommandManager(), fadeIn, kBurnTime, 0.0f);
            }
        }
        item.reset();
        // The text is a transient command and would not come back from a save, while the hint
        // change below is bound to a named handler.
        AddCommand(nsFunctionInfo::Transient([this] { ShowText(DTexts::kD1RubyChangeColor.mId, 0.5f); }), 0.0f,
                   2.0f);
        AddCommand(nsFunctionInfo::Bind(&TLocationD::mD1ChangeFireHint, this, 2), 0.0f, 2.0f);
        PlaySound(Snd::SOUND_D_RUBY_INTO_FIRE, 0, 1.0, false, 0.0f, false);
        return UseDone;
    }
    if (name == "Machete") {
        if (!Visible(black)) {
            const std::shared_ptr<Scene> scene = CurrentScene();
            ShowText(scene ? scene->GetString("UseMacheteFire", "") : std::string());
            return UseWrongItem;
        }
        // The ruby is still changing colour, so the cut is refused without a text. The player can
        // try again with the same machete.
        if (FaderValue(black) < kReady)
            return UseWrongItem;
        // The slot is off for the 0.8 seconds until mD1BlackRubyFromFire runs, so a second cut
        // can't queue a second ruby. That handler turns it on again.
        slot.mSetActive(false);
        // The queued command gets the slot as a weak pointer, so it doesn't keep the slot alive if
        // the room is rebuilt in the meantime.
        const std::shared_ptr<ActiveObject> self = std::dynamic_pointer_cast<ActiveObject>(slot.GetSelfObject());
        AddCommand(nsFunctionInfo::Bind(&TLocationD::mD1BlackRubyFromFire, this, std::weak_ptr<ActiveObject>(self),
                                        black, red),
                   0.0f, 0.8f);
        return UseDone;
    }
    return UseNotHandled;
}

void TLocationD::FireSlotClick(ActiveObject& slot)
{
    if (!d1.mScene)
        return;
    const auto black = d1.mScene->GetContentAs<TImageExRenderable>("_root." + slot.GetName() + ".black");
    // The same limit as for the machete: the text comes exactly when a cut would succeed, and a
    // click on an empty or still burning fire shows nothing.
    if (Visible(black) && FaderValue(black) >= kReady)
        ShowText(DTexts::kD1FireCantGetRuby.mId);
}

void TLocationD::mD1BlackRubyFromFire(std::weak_ptr<ActiveObject> slot, std::shared_ptr<TImageExRenderable> black,
                                      std::shared_ptr<TImageExRenderable> red)
{
    const std::shared_ptr<ActiveObject> fire = slot.lock();
    // Turning the slot on and hiding both pictures returns the fire to its empty state, ready for
    // another ruby.
    if (fire)
        fire->mSetActive(true);
    if (black)
        black->mSetVisible(false);
    if (red)
        red->mSetVisible(false);
    // If the slot is gone, the ruby starts from the point 512, 384 instead, so the player gets it
    // in either case.
    const MivoVector2 at = fire ? AbsolutePosition(*fire) : MivoVector2(512.0f, 384.0f);
    GiveAt(kBlackRuby, at, true);
    // Compared with exactly 3, the number of black eyes the two faces take, so the fires' hints
    // are cleared once and not again by later rubies.
    if (++mF.mPuzzleCounters[blackRubiesTaken] == 3)
        mD1ChangeFireHint(3);
    PlaySound(Snd::SOUND_D_RUBY_FROM_FIRE, 0, 1.0, false, 0.0f, false);
}

// Kind 2 gives every fire the second hint; any other value, such as the 3 passed after the third
// black ruby, clears the text and stops the glimmer. D2's faces also call this with 2 when they
// turn a red ruby away.
void TLocationD::mD1ChangeFireHint(int kind)
{
    for (const std::shared_ptr<ActiveObject>& slot : mF.mFireSlots) {
        if (!slot)
            continue;
        if (kind == 2) {
            slot->SetDescription(DTexts::kD1FireHint2.mId);
        } else {
            slot->SetDescription("");
            slot->SetGlimmering(false);
        }
    }
}

// ---------------------------------------------------------------- D1: the scratch

void TLocationD::mD1ScratchClick(ActiveObject& object)
{
    RevealScratchTrace(object, false);
}

void TLocationD::RevealScratchTrace(ActiveObject& object, bool withoutScore)
{
    // The flag lets the trace be revealed once, whether by the scratch or by the exit. The exit
    // passes withoutScore as true, because there the player didn't find it himself.
    if (!mF.mPuzzleFlags[scratchTraceFound])
        RevealTrace(620.0f, 60.0f, "D1", DTexts::kD1Trace1.mId, DTexts::kD1Trace1.mId, DTexts::kD1ScratchHint.mId,
                    0.2f, withoutScore);
    mF.mPuzzleFlags[scratchTraceFound] = true;
    object.SetGlimmering(false);
}

eUseResult TLocationD::mD1ScratchUse(ActiveObject&, std::shared_ptr<Item>& item)
{
    // The warning depends on whether the trace behind the scratch has already been found.
    return WarnUse(item, "Machete", mF.mPuzzleFlags[scratchTraceFound] ? "UseMacheteScratch2" : "UseMacheteScratch1");
}

// ---------------------------------------------------------------- D1: the wheel board, gate and exit

eUseResult TLocationD::mD1AxisUse(ActiveObject& axis, std::shared_ptr<Item>& item)
{
    if (!item)
        return UseNotHandled;
    if (item->GetName() != kWheel.mName) {
        return WarnUse(item, {{"Machete", "UseMacheteAxis"}, {"Ruby", "UseRubyAxis"}, {"BlackRuby", "UseRubyAxis"}});
    }
    const std::string& name = axis.GetName();
    // The axis number is the last digit of the name. An empty name gives 0, and any other ending
    // falls outside 2 to 4 and is refused below.
    const int n = name.empty() ? 0 : name.back() - '0';
    // Axis 1 has its wheel from the start and never takes another. The wheel flags follow each
    // other in the enum, so axis 3 is checked at wheelOnAxis1 + 2, which is wheelOnAxis3.
    if (name != DRows::kBoard[DRows::Axis1].mName && n >= 2 && n <= 4 && !mF.mPuzzleFlags[wheelOnAxis1 + n - 1]) {
        StartFader(StrFormat("_root.WheelOnBoard%d", n), 0.0f, false);
        item.reset();
        // Axis 2 has the circle at index 0, axis 4 the one at index 2. When the list is too short
        // the expression yields the exit object, which the condition then rules out, so no circle
        // is switched on.
        if (const std::shared_ptr<ActiveObject>& circle = mF.mFrontCircles.size() > static_cast<size_t>(n - 2)
                                                              ? mF.mFrontCircles[static_cast<size_t>(n - 2)]
                                                              : mF.mExitObject;
            circle && circle != mF.mExitObject)
            circle->mSetActive(true);
        // Counts only the wheels the player mounts, not the one on axis 1, so the full board of
        // four is reached at 3. The counter and the flag must be set before UpdateWheelBoard,
        // which reads both.
        ++mF.mPuzzleCounters[wheelsMounted];
        mF.mPuzzleFlags[wheelOnAxis1 + n - 1] = true;
        UpdateWheelBoard();
        PlaySound(Snd::SOUND_D_WHEEL_INTO_AXIS, 0, 1.0, false, 0.0f, false);
        return UseDone;
    }
    // The axis is already occupied: the item isn't reset, so the wheel stays with the player.
    ShowText(DTexts::kD1WheelAlreadyInserted.mId);
    return UseWrongItem;
}

// Called after each mounted wheel. The third one opens the wheels' game, and until then the wheels
// already in place light up.
void TLocationD::UpdateWheelBoard()
{
    if (mF.mPuzzleCounters[wheelsMounted] == 3) {
        if (mF.mTableObject)
            mF.mTableObject->SetDescription("");
        ShowText(DTexts::kD1TableHint2.mId);
        // This flag is what lets clicks on the table and the central circle start the game. It
        // holds until mD1WheelsGameWon clears it.
        mF.mPuzzleFlags[wheelsReady] = true;
        if (mF.mWheelsPointer)
            mF.mWheelsPointer->mMinigamePointerEnable(true);
        if (mF.mTableObject && mF.mTableObject->GetButton())
            mF.mTableObject->GetButton()->SetOverCursor(13);
        for (int i = 1; i <= 4; ++i)
            StartFader(StrFormat("_root.WheelGlow%d", i), 0.0f, false);
        StartFader("_root.Eyes4", 0.0f, false);
        return;
    }
    // Each occupied axis glows again, not just the new one: after a first wheel on axis 3, glows 1
    // and 3 run.
    for (int n = 1; n <= 4; ++n) {
        if (!mF.mPuzzleFlags[wheelOnAxis1 + n - 1] || !d1.mScene)
            continue;
        if (const auto glow = d1.mScene->GetContentAs<TFaderInf>(StrFormat("_root.WheelGlowIns%d", n))) {
            // The glow may have been left paused or set to another direction, so its state is set
            // in full before Start; without a loop it fades in once.
            glow->SetPaused(false);
            glow->SetFadeIn(true);
            glow->SetLoop(false);
            glow->Start();
        }
    }
}

void TLocationD::mD1AxisClick(ActiveObject&)
{
    // The axes have no text of their own and show the table's current description.
    if (mF.mTableObject)
        ShowText(mF.mTableObject->GetDescription());
}

void TLocationD::mD1TableClick(ActiveObject& object)
{
    // Before the third wheel and after the win the flag is false and the click does nothing. The
    // central circle follows the same rule.
    if (mF.mPuzzleFlags[wheelsReady])
        mD1LaunchWheelsClick(object);
}

void TLocationD::mD1CentralCircleClick(ActiveObject& object)
{
    if (mF.mPuzzleFlags[wheelsReady])
        mD1LaunchWheelsClick(object);
}

eUseResult TLocationD::mD1CircleUse(ActiveObject&, std::shared_ptr<Item>& item)
{
    return WarnUse(item, "Machete", "UseMacheteCircle");
}

eUseResult TLocationD::mD1CentralCircleUse(ActiveObject&, std::shared_ptr<Item>& item)
{
    return WarnUse(item, "Machete", "UseMacheteCentralCircle");
}

// Shared launch for the wheels' game and both games of D2. It ties the way back to the game and
// pushes its screen after the leave delay.
void TLocationD::LaunchCubbyGame(const std::shared_ptr<GamesBase>& game)
{
    MivoAppBase* app = GetLocationApp();
    if (!game || app == nullptr)
        return;
    // A game already up is not launched again: the queued push would bring it back once the player left it.
    const auto shown = [app, &game] {
        const std::vector<std::shared_ptr<Widget>>& screens = app->GetScreens();
        return std::find(screens.begin(), screens.end(), game) != screens.end();
    };
    if (shown())
        return;
    // Only while the game is up: it is never saved.
    game->SetDetachAction(nsFunctionInfo::Transient([this] { ReturnFromMinigame(); }));
    // The check is repeated when the command runs, because two quick clicks can both pass the
    // first one before the screen is up. The command holds the game itself, so it stays alive
    // until it is pushed.
    AddTrackedCommand(nsFunctionInfo::Transient([app, game] {
                          const std::vector<std::shared_ptr<Widget>>& screens = app->GetScreens();
                          if (std::find(screens.begin(), screens.end(), game) == screens.end())
                              app->PushScreen(game, false);
                      }),
                      0.0f, GetLeaveDelay());
}

void TLocationD::mD1LaunchWheelsClick(ActiveObject&)
{
    MivoAppBase* app = GetLocationApp();
    if (app == nullptr)
        return;
    // The wheels' game is made once and kept, so opening it again shows the same object. The
    // cubbies' games are made anew on each click.
    if (!mWheelsGame) {
        mWheelsGame = std::make_shared<TMinigameWheels2D>(app, "D");
        GiveLaunchGroups(*mWheelsGame, kWheelsLaunch);
        mWheelsGame->SetWinCallback(nsFunctionInfo::Bind(&TLocationD::mD1WheelsGameWon, this));
        using std::placeholders::_1;
        mWheelsGame->SetExitCallback(nsFunctionInfo::Bind(&TLocationD::mD1WheelsGameExit, this, _1));
    }
    LaunchCubbyGame(mWheelsGame);
}

void TLocationD::mD1WheelsGameExit(int stages)
{
    // Stage counts outside 1 to 4 have no eyes to light and are ignored. With 3, Eyes3, Eyes2 and
    // Eyes1 are faded in turn.
    if (stages < 1 || stages > 4)
        return;
    for (int n = stages; n >= 1; --n)
        StartFader(StrFormat("_root.Eyes%d", n), 0.0f, false);
}

void TLocationD::mD1WheelsGameWon()
{
    if (mF.mWheelsPointer)
        mF.mWheelsPointer->mMinigamePointerEnable(false);
    // With the flag cleared, clicks on the table and the central circle no longer start the game.
    mF.mPuzzleFlags[wheelsReady] = false;
    if (mF.mTableObject) {
        mF.mTableObject->SetDescription("");
        if (mF.mTableObject->GetButton())
            mF.mTableObject->GetButton()->SetOverCursor(0);
    }
    for (int n = 1; n <= 4; ++n)
        StartFader(StrFormat("_root.Eyes%d", n), 0.0f, false);
    OpenGate();
}

// Turns the exit from scenery into a way out: the gate moves, the exit gets its click handler, the
// arrow appears, and the shadow and the game's hint end.
void TLocationD::OpenGate()
{
    mF.mPuzzleFlags[gateOpened] = true;
    // The speed is per second, so -155 / 3 over 3 seconds moves the gate by 155 in all. Changing
    // the time means changing the divisor too.
    if (d1.mScene)
        StartMove(d1.mScene->GetTransform("_root.Gate"), 0.0f, -155.0f / 3.0f, 3.0f, 0.0f, true);
    if (mF.mExitObject) {
        using std::placeholders::_1;
        mF.mExitObject->SetClickHandler(nsFunctionInfo::Bind(&TLocationD::mD1ExitClick, this, _1));
        mF.mExitObject->SetDescription("");
        // Off and on again around the arrow: a stale hover goes.
        mF.mExitObject->mSetActive(false);
        if (mF.mExitArrow)
            mF.mExitArrow->Show(true);
        mF.mExitObject->mSetActive(true);
    }
    PlaySound(kGateSound, 0, 1.0, true, 3.0f, false);
    StopShadow();
    // The pointer's step in the hint chain was set up with a count of 99; setting it to 0 ends it
    // now that the game is won.
    if (mF.mWheelsPointerHint)
        mF.mWheelsPointerHint->SetCount(0);
}

void TLocationD::mD1ExitClick(ActiveObject& exit)
{
    // Leaving happens once; a click while the trace's message waits starts nothing more.
    if (IsLeaving() || mF.mPuzzleFlags[exitTraceChecked])
        return;
    // With the trace already found there is no message to wait for, so the location is left at
    // once.
    if (mF.mPuzzleFlags[scratchTraceFound]) {
        mF.mPuzzleFlags[exitTraceChecked] = true;
        LeaveLocation();
        return;
    }
    // The trace hasn't been found, so the exit reveals it without score and lets the player read
    // it. The check is queued with a delay of half a second to give the message time to appear.
    RevealScratchTrace(exit, true);
    AddTrackedCommand(nsFunctionInfo::Bind(&TLocationD::mD1CheckExitTrace, this), 1000.0f, 0.5f);
}

void TLocationD::mD1CheckExitTrace()
{
    // A check that arrives after the leaving has begun does nothing.
    if (mF.mPuzzleFlags[exitTraceChecked] || IsLeaving())
        return;
    // The trace's text is still up.
    if (const std::shared_ptr<Hint> message = GetHintHint(); message && message->IsShowing())
        return;
    // Set before leaving, so that neither a further check nor another click on the exit starts it
    // again.
    mF.mPuzzleFlags[exitTraceChecked] = true;
    LeaveLocation();
}

void TLocationD::LeaveLocation()
{
    DepartThen(nsFunctionInfo::Bind(&TLocationD::mShowCutsceneOnEnd, this));
}

void TLocationD::mShowCutsceneOnEnd()
{
    // mCutscene doubles as the sign that the cutscene has been started, so a repeated call can't
    // open a second one.
    if (mCutscene || IsLeaving())
        return;
    // The gate and the fire may still be sounding and would otherwise play on under the cutscene.
    StopSound(kGateSound, true);
    StopSound(kFireSound, true);
    AddCutsceneNotes(DTexts::kCutsceneNotes, "D1");
    mCutscene = ShowCutscene(kCutsceneFile, nsFunctionInfo::Bind(&TLocationD::mGoNextScene, this));
}

void TLocationD::mGoNextScene()
{
    // The local copy keeps the cutscene alive through the hand-over, even if the member is
    // released during it.
    const std::shared_ptr<Cutscene> cutscene = mCutscene;
    HandOverNow(kNextClassName, cutscene);
}

// ---------------------------------------------------------------- D2: faces and doors

eUseResult TLocationD::mD2Face2Use(ActiveObject& face, std::shared_ptr<Item>& item)
{
    // The visibility of the four pictures is the face's state. One red ruby is taken silently and
    // a second has both turned away, while two black ones complete the face. Red then black works
    // too: the black ruby takes the first eye and the red one is handed back.
    if (!item)
        return UseNotHandled;
    const auto red1 = D2Image("_root.Face2.red1");
    const auto red2 = D2Image("_root.Face2.red2");
    const auto black1 = D2Image("_root.Face2.black1");
    const auto black2 = D2Image("_root.Face2.black2");
    const MivoVector2 at = AbsolutePosition(face);
    const int x = static_cast<int>(at.x);
    const int y = static_cast<int>(at.y);
    if (item->GetName() == "Ruby") {
        PlaySound(kRubyIntoMask, 0, 1.0, false, 0.0f, false);
        // Once a black eye is in, red rubies are refused outright and stay with the player.
        if (Visible(black1) || Visible(black2)) {
            ShowText(DTexts::kD2Face2Hint2.mId);
            return UseWrongItem;
        }
        if (red1 && !red1->IsVisible()) {
            red1->mSetVisible(true);
            item.reset();
            // The first red eye is taken silently.
            return UseWrongItem;
        }
        if (red2 && !red2->IsVisible()) {
            red2->mSetVisible(true);
            item.reset();
            // Both reds are given back, 8 to either side of the face: at x 400 they start from 392
            // and 408 and don't lie on top of each other.
            RejectRedRubies(face, DTexts::kD2Face2Hint2.mId, "_root.GlowEyes2a", {red1, red2}, {-8, 8});
            return UseWrongItem;
        }
        return UseWrongItem;
    }
    if (item->GetName() == kBlackRuby.mName) {
        PlaySound(kRubyIntoMask, 0, 1.0, false, 0.0f, false);
        if (black1 && !black1->IsVisible()) {
            black1->mSetVisible(true);
            item.reset();
            // A single red ruby may still be in the first eye. Its picture is hidden and the ruby
            // returned at once, so it isn't lost under the black one.
            if (Visible(red1)) {
                red1->mSetVisible(false);
                mD2ReturnRuby(x, y);
            }
            face.SetDescription(DTexts::kD2Face2Hint2.mId);
            ShowText(DTexts::kD2GoodRuby.mId);
            return UseDone;
        }
        // The first eye is already black, so this ruby completes the face.
        if (black2 && !black2->IsVisible())
            return PutLastBlackRuby(face, black2, item, "_root.GlowEyes2");
        return UseNotHandled;
    }
    return UseNotHandled;
}

eUseResult TLocationD::mD1Face2Use(ActiveObject& face, std::shared_ptr<Item>& item)
{
    if (!item)
        return UseNotHandled;
    const auto red = D2Image("_root.Face4.red1");
    const auto black = D2Image("_root.Face4.black1");
    if (item->GetName() == "Ruby") {
        PlaySound(kRubyIntoMask, 0, 1.0, false, 0.0f, false);
        // With a single eye there is nothing to collect: a red ruby is rejected as soon as it is
        // put in, and a filled eye takes nothing more.
        if (Visible(black) || Visible(red) || !red)
            return UseNotHandled;
        red->mSetVisible(true);
        item.reset();
        RejectRedRubies(face, DTexts::kD2Face1Hint2.mId, "_root.GlowEyes4a", {red}, {0});
        return UseWrongItem;
    }
    if (item->GetName() == kBlackRuby.mName) {
        PlaySound(kRubyIntoMask, 0, 1.0, false, 0.0f, false);
        if (Visible(black) || !black)
            return UseNotHandled;
        return PutLastBlackRuby(face, black, item, "_root.GlowEyes4");
    }
    return UseNotHandled;
}

// Both faces of D2 turn red rubies away alike: the glow and the text, the rubies back at the face (each at its
// offset) and their pictures off after a while, the face off meanwhile, the fire's hint on and the way back shut.
void TLocationD::RejectRedRubies(ActiveObject& face, const char* description, const char* glow,
                                 std::initializer_list<std::shared_ptr<TImageExRenderable>> reds,
                                 std::initializer_list<int> offsets)
{
    const MivoVector2 at = AbsolutePosition(face);
    face.SetDescription(description);
    StartFader(glow, 0.0f, false);
    // The glow runs first, the text follows at 2 seconds, and at 3 seconds the rubies, the
    // pictures and the face are all restored together.
    AddCommand(nsFunctionInfo::Transient([this] { ShowText(DTexts::kD2BadRuby.mId, 0.5f); }), 0.0f, 2.0f);
    // One return is queued per ruby, so the number of offsets must match the number of reds put
    // in. The two-eyed face passes two, the other face one.
    for (const int dx : offsets)
        Later(nsFunctionInfo::Bind(&TLocationD::mD2ReturnRuby, this, static_cast<int>(at.x) + dx,
                                   static_cast<int>(at.y)),
              3.0f);
    for (const std::shared_ptr<TImageExRenderable>& red : reds)
        Later(nsFunctionInfo::Bind(&TImageExRenderable::mSetVisible, red, false), 3.0f);
    // While the rejection runs the face takes no further ruby; one put in now would have its
    // picture hidden by the commands queued above.
    face.mSetActive(false);
    // The command is bound to a method of BaseObject, so the face's own shared pointer is
    // converted to that type. Holding it keeps the face alive until it is switched on again.
    const auto self =
        std::static_pointer_cast<BaseObject>(std::dynamic_pointer_cast<ActiveObject>(face.GetSelfObject()));
    if (self)
        Later(nsFunctionInfo::Bind(&BaseObject::mSetActive, self, true), 3.0f);
    mD1ChangeFireHint(2);
    // The way back stays shut until mD2ReturnRuby runs, so the player can't leave D2 before his
    // rubies are back. No other step here opens it again.
    if (mF.mD2BackArrowObject)
        mF.mD2BackArrowObject->mSetActive(false);
}

// A face's last eye, a black ruby: the face works now.
eUseResult TLocationD::PutLastBlackRuby(ActiveObject& face, const std::shared_ptr<TImageExRenderable>& black,
                                        std::shared_ptr<Item>& item, const char* glow)
{
    // The picture has to be visible before mD2CheckRubys is called, since that check reads the
    // pictures and not a counter.
    black->mSetVisible(true);
    item.reset();
    StartFader(glow, 0.0f, false);
    face.SetDescription(DTexts::kD2FaceWork.mId);
    ShowText(DTexts::kD2GoodRuby.mId);
    mD2CheckRubys();
    return UseDone;
}

void TLocationD::mD2ReturnRuby(int x, int y)
{
    // Red rubies all come back from the first ruby's record, whichever of the three was put in.
    GiveAt(kRubies[0], MivoVector2(static_cast<float>(x), static_cast<float>(y)), true);
    if (mF.mD2BackArrowObject)
        mF.mD2BackArrowObject->mSetActive(true);
}

// The doors need three black eyes, two in Face2 and one in Face4, in whatever order they are
// placed. Both faces call this on their last eye: the first to be finished changes nothing here,
// the second opens the doors. A missing picture counts as an empty eye and keeps the doors shut.
void TLocationD::mD2CheckRubys()
{
    if (!Visible(D2Image("_root.Face2.black1")) || !Visible(D2Image("_root.Face2.black2")) ||
        !Visible(D2Image("_root.Face4.black1")))
        return;
    // The five small glows are set back first, so they don't stay lit under the big ones that fade
    // in next.
    for (int i = 1; i <= 5; ++i)
        SetFaderValue(StrFormat("_root.GlowEyes%d", i), false, false);
    for (int i = 1; i <= 5; ++i)
        StartFader(StrFormat("_root.GlowEyesBig%d", i), 0.0f, false);
    mD2OpenDoors();
}

// Runs on a fixed timetable: the top fades from 0.5 to 1.5 seconds, then the doors move for 3
// seconds at 110 per second, 330 in all, and at 4.5 the cubbies open for clicks. The two sounds
// start at 0.5 and 1.5 to match. A change to one time has to be carried through the others.
void TLocationD::mD2OpenDoors()
{
    if (d2.mScene) {
        if (const auto top = d2.mScene->GetContentAs<TImageExRenderable>("_root.Doors.Top"))
            if (const std::shared_ptr<TFader> fader = top->GetFader()) {
                fader->SetValue(1.0f);
                cFaderControler2::Start(fader, GetCommandManager(), false, 1.0f, 0.5f);
            }
        StartMove(d2.mScene->GetTransform("_root.Doors"), 0.0f, 110.0f, 3.0f, 1.5f, true);
    }
    // 4.5 is the doors' delay of 1.5 plus their 3 seconds; any earlier, the cubbies could be
    // clicked through the moving doors.
    Later(nsFunctionInfo::Bind(&TLocationD::mD2EnableCubbys, this), 4.5f);
    // The plates go off at once, since they would otherwise still catch clicks where the cubbies
    // appear.
    if (mF.mStonyPlate1)
        mF.mStonyPlate1->mSetActive(false);
    if (mF.mStonyPlate2)
        mF.mStonyPlate2->mSetActive(false);
    PlaySoundDelayed(0.5f, kGateSound, 0, 1.0, true, 0.9f, false);
    PlaySoundDelayed(1.5f, kGateSound, 0, 1.0, true, 3.0f, false);
}

void TLocationD::mD2EnableCubbys()
{
    if (mF.mCubby1)
        mF.mCubby1->mSetActive(true);
    if (mF.mCubby2)
        mF.mCubby2->mSetActive(true);
    if (mF.mRiddlePointer)
        mF.mRiddlePointer->mMinigamePointerEnable(true);
    if (mF.mMatchingPointer)
        mF.mMatchingPointer->mMinigamePointerEnable(true);
}

// The faces keep their click handlers bound, by name, for the save; a click on them does nothing.
void TLocationD::mD2Face2Click(ActiveObject&) {}

void TLocationD::mD2Face1Click(ActiveObject&) {}

// ---------------------------------------------------------------- D2: cubbies

void TLocationD::mD2Cubby1Click(ActiveObject&)
{
    MivoAppBase* app = GetLocationApp();
    if (app == nullptr)
        return;
    // Each click makes a new riddle in place of the last one, so an abandoned game starts afresh.
    mRiddleGame = std::make_shared<TRiddleGame>(app, false, "D", "Riddle_D");
    GiveLaunchGroups(*mRiddleGame, kRiddleLaunch);
    using std::placeholders::_1;
    mRiddleGame->SetOnFinished(nsFunctionInfo::Bind(&TLocationD::mD2Game1Win, this, _1));
    LaunchCubbyGame(mRiddleGame);
}

void TLocationD::mD2Cubby2Click(ActiveObject&)
{
    MivoAppBase* app = GetLocationApp();
    if (app == nullptr)
        return;
    mMatchingGame = std::make_shared<TwoMatchingMinigame>(app, "First");
    // The matching game passes a count; D only wants to know that it was won.
    mMatchingGame->SetOnFinished(nsFunctionInfo::Transient([this](int) { mD2Game2Win(true); }));
    LaunchCubbyGame(mMatchingGame);
}

// The two cubbies' games end alike; each handler keeps its own name, which the save's table holds.
void TLocationD::mD2Game1Win(bool won)
{
    // A lost or abandoned game changes nothing, and the cubby can be clicked again.
    if (won)
        CubbyGameWon(1, mF.mRiddlePointer, mF.mCubby1);
}

void TLocationD::mD2Game2Win(bool won)
{
    if (won)
        CubbyGameWon(2, mF.mMatchingPointer, mF.mCubby2);
}

void TLocationD::CubbyGameWon(int cubby, const std::shared_ptr<MinigamePointer>& pointer,
                              const std::shared_ptr<ActiveObject>& object)
{
    // Pointer and cubby go off before the opening is queued, so the game can't be started again
    // once it is won.
    if (pointer)
        pointer->mMinigamePointerEnable(false);
    if (object)
        object->mSetActive(false);
    // The opening is queued and not called directly, so it runs after the game's own callback has
    // returned.
    AddTrackedCommand(nsFunctionInfo::Bind(&TLocationD::mD2CubbyOpen, this, cubby), 0.0f, 0.01f);
}

void TLocationD::mD2CubbyOpen(int cubby)
{
    // The number goes into clip names and selects the hint, so anything but 1 and 2 is turned
    // away.
    if (cubby != 1 && cubby != 2)
        return;
    if (const auto teeth = D2Image(StrFormat("_root.teeth%d", cubby)))
        if (const std::shared_ptr<TFader> fader = teeth->GetFader()) {
            fader->SetValue(1.0f);
            cFaderControler2::Start(fader, GetCommandManager(), false, 0.1f, 0.0f);
        }
    const std::shared_ptr<Scene> scene = CurrentScene();
    // The wheel starts from its own clip behind the teeth: cubby 2 uses "_root.Wheel2". Without
    // that clip it starts from 512, 384, so the player still gets it.
    const std::shared_ptr<ClipBase> place = scene ? scene->GetClip(StrFormat("_root.Wheel%d", cubby)) : nullptr;
    const MivoVector2 at = place ? place->GetTranslationAbsolute() : MivoVector2(512.0f, 384.0f);
    GiveAt(kWheel, at, false);
    // Ends the cubby's step in the hint chain, which has a count of 99 and would not run out by
    // itself.
    if (const HintPtr& hint = cubby == 1 ? mF.mCubby1Hint : mF.mCubby2Hint)
        hint->SetCount(0);
}

eUseResult TLocationD::mD2CubbyUse(ActiveObject&, std::shared_ptr<Item>& item)
{
    return WarnUse(item, "Machete", "UseMacheteCubby");
}

eUseResult TLocationD::mD2StonyPlateUse(ActiveObject&, std::shared_ptr<Item>& item)
{
    return WarnUse(item, "Machete", "UseMacheteStonyPlate");
}

eUseResult TLocationD::mD2SkeletonUse(ActiveObject&, std::shared_ptr<Item>& item)
{
    return WarnUse(item, "Machete", "UseMacheteSkeleton");
}

eUseResult TLocationD::mD2ReliefsUse(ActiveObject&, std::shared_ptr<Item>& item)
{
    return WarnUse(item, "Machete", "UseMacheteReliefs");
}

// ---------------------------------------------------------------- D2: observations

void TLocationD::mD2SkeletonClick(ActiveObject& object)
{
    if (mF.mPuzzleFlags[skeletonObserved])
        return;
    // A player who hasn't yet been through the observation tutorial gets the notebook lesson in
    // place of the skeleton's own text.
    const char* message =
        ProfileIsGameCompleted(kObservationTutorial) ? DTexts::kD2SkeletonHint.mId : ATexts::kNotebookLesson.mId;
    const MivoVector2 at = AbsolutePosition(object);
    RevealObservation(at.x, at.y, "D2", DTexts::kD2Observation1.mId, DTexts::kD2Observation1.mId, message, 0.2f);
    mF.mPuzzleFlags[skeletonObserved] = true;
}

// Also the click handler of both stony plates. The observation appears at whichever object was
// clicked, and the flag keeps the others from recording it again.
void TLocationD::mD2ReliefsClick(ActiveObject& object)
{
    if (mF.mPuzzleFlags[reliefsObserved])
        return;
    const MivoVector2 at = AbsolutePosition(object);
    RevealObservation(at.x, at.y, "D2", DTexts::kD2Observation2.mId, DTexts::kD2Observation2.mId,
                      DTexts::kD2ReliefsHint.mId, 0.2f);
    mF.mPuzzleFlags[reliefsObserved] = true;
}

// Step 0 zooms to the skeleton and passes step 1 on as the action that follows, which takes the
// hints away and records the tutorial in the profile. Step 2 records it without touching the
// hints. Once it is recorded, every step returns at once.
void TLocationD::mShowObservableTutorial(int step)
{
    if (!mF.mSkeleton || ProfileIsGameCompleted(kObservationTutorial))
        return;
    switch (step) {
    case 0:
        ZoomToObject(mF.mSkeleton->GetButton(), nsFunctionInfo::Bind(&TLocationD::mShowObservableTutorial, this, 1), "",
                     1.0);
        ShowLongMessage(DTexts::kATutorialHint8.mId, nullptr);
        break;
    case 1:
        HideHintLayers();
        ProfileAddCompletedGame(kObservationTutorial);
        break;
    case 2:
        ProfileAddCompletedGame(kObservationTutorial);
        break;
    default:
        break;
    }
}

// ---------------------------------------------------------------- D3: the button search

std::string TLocationD::WaitingWords(const BaseObject& object) const
{
    // The loop looks for the button whose name matches and returns its list entry from D3's
    // strings. Without a scene it doesn't run at all, and an empty entry falls back to the base
    // class's words.
    for (int n = DRows::kButtons.mFirst; d3.mScene && n <= DRows::kButtons.mLast; ++n)
        if (object.GetName() == StrFormat(DRows::kButtons.mName, n)) {
            std::string entry = d3.mScene->GetString(object.GetName(), "");
            return entry.empty() ? TLocationBase::WaitingWords(object) : entry;
        }
    return TLocationBase::WaitingWords(object);
}

void TLocationD::mD3CubbyClick(ActiveObject& cubby)
{
    // Switched off first, so the search can't be started a second time. The ten buttons are
    // created only now, which keeps them from being clicked before the search.
    cubby.mSetActive(false);
    const sSceneFamily& buttons = DRows::kButtons;
    const sRowHandlers<TLocationD> handlers = {&TLocationD::mD3ButtonClick};
    for (int i = buttons.mFirst; i <= buttons.mLast; ++i) {
        const std::shared_ptr<ActiveObject> button = BuildNumberedObject(this, mF, buttons, i, handlers);
        if (!button)
            continue;
        const std::string name = StrFormat(buttons.mName, i);
        // The button takes the resource of its "off" picture as its own image; the "on" picture is
        // faded in by mD3ButtonClick.
        if (d3.mScene)
            if (const auto off = d3.mScene->GetContentAs<TImageExRenderable>("_root." + name + ".off"))
                button->SetImage(off->GetResourceId(), false);
        // After the loop this holds the last button that could be built, normally number 10.
        mF.mLastButton = button;
    }
    ShowMajorHint(true);
    // The paintings would otherwise still react to the player during the search.
    for (const std::shared_ptr<ActiveObject>& painting : mF.mPaintings)
        if (painting)
            painting->mSetActive(false);
    StartButtonSearch();
}

void TLocationD::StartButtonSearch()
{
    if (!mF.mButtonList)
        return;
    mF.mButtonList->SetFoundColor(Color(150, 150, 200, 255));
    // The entries are added in display order, starting with buttons 1, 8 and 5. The type is the
    // button's name, the same string mD3ButtonClick passes to CountFound, and each needs to be
    // found once.
    for (int number : kButtonOrder) {
        const std::string type = StrFormat(DRows::kButtons.mName, number);
        mF.mButtonList->AddHiddenType(d3.mScene ? d3.mScene->GetString(type, "") : std::string(), type, 1);
    }
    mF.mButtonList->Arrange();
    mF.mButtonList->Refresh();
    // The item in hand is dropped while the inventory is still on; after that the inventory stays
    // off until EndButtonSearch.
    DropCarriedItem();
    if (mInventory)
        mInventory->mSetActive(false);
    mF.mButtonList->mSetActive(false);
    // The list appears only when the menu has finished changing its mode, which is why it was set
    // inactive just before.
    if (const std::shared_ptr<TMenuWidget> menu = GetMenu())
        menu->ChangeMode(1, nsFunctionInfo::Bind(&HiddenObjectsList::mSetActive, mF.mButtonList, true));
    ShowText(DTexts::kD3HoActivate.mId);
}

void TLocationD::mD3ButtonClick(ActiveObject& button)
{
    // A pressed button goes off at once, so it is counted a single time and the comparison with 10
    // below is met exactly once.
    button.mSetActive(false);
    ++mF.mPuzzleCounters[buttonsPressed];
    const std::string name = button.GetName();
    const std::string path = "_root." + name;
    if (d3.mScene)
        if (const std::shared_ptr<ClipBase> clip = d3.mScene->GetClip(path)) {
            const MivoVector2 at = clip->GetTranslationAbsolute();
            // The button slips towards the middle of the screen: one at 300, 500 gets the speed 8,
            // -4 and in half a second moves 4 to the right and 2 up.
            const float sx = at.x < 512.0f ? 1.0f : -1.0f;
            const float sy = at.y < 384.0f ? 1.0f : -1.0f;
            StartMove(clip->GetTransform(), 8.0f * sx, 4.0f * sy, 0.5f, 0.0f, true);
        }
    StartFader(path + ".on", 0.0f, false);
    std::string glow = path;
    // Position 12 lies after the six characters of "_root." and the first six of the button's
    // name, so "Glow" is put inside the name. A name with fewer than six characters would make
    // insert throw.
    glow.insert(12, "Glow");
    StartFader(glow + ".glow", 0.0f, false);
    if (mF.mButtonList)
        mF.mButtonList->CountFound(name);
    PlaySound(Snd::SOUND_D_HO_BUTTON_PRESS, 0, 1.0, false, 0.0f, false);
    if (mF.mPuzzleCounters[buttonsPressed] == 10) {
        OpenD3Cubby();
        EndButtonSearch();
    }
}

void TLocationD::OpenD3Cubby()
{
    // -32.5 per second for 2 seconds moves the doors 65 to the left.
    if (d3.mScene)
        StartMove(d3.mScene->GetTransform("_root.Doors"), -32.5f, 0.0f, 2.0f, 0.0f, true);
    if (const std::shared_ptr<Item> wheel = CreateItemFromDef(kWheel, "_root")) {
        // The wheel lies behind the doors from the start of the move and can be taken only after
        // the same 2 seconds. The command that allows it isn't saved, so AfterRead does the same
        // for a game loaded in between.
        wheel->SetPickable(false);
        PlaceObject(wheel, 0.0f, 0.0f, true);
        // Held weakly, so the pending command doesn't keep a wheel alive that has gone in the
        // meantime.
        const std::weak_ptr<Item> later = wheel;
        AddTrackedCommand(nsFunctionInfo::Transient([later] {
                              if (const std::shared_ptr<Item> w = later.lock())
                                  w->SetPickable(true);
                          }),
                          0.0f, 2.0f);
    }
    PlaySound(Snd::SOUND_D_CUBBY_OPEN, 0, 1.0, false, 0.0f, false);
}

void TLocationD::EndButtonSearch()
{
    // The search kept the inventory off; the HUD's way back turns it on.
    ReturnToInventoryLayout(-1);
    if (mF.mButtonList)
        mF.mButtonList->Finish(true);
    // Letting go of the saved pointer means a later load binds no list into D3. It must come after
    // Finish, which still needs the list.
    mF.mButtonList.reset();
}

eUseResult TLocationD::mD3PaintingsUse(ActiveObject&, std::shared_ptr<Item>& item)
{
    return WarnUse(item, "Machete", "UseMachetePaintings");
}

eUseResult TLocationD::mD3CubbyUse(ActiveObject&, std::shared_ptr<Item>& item)
{
    return WarnUse(item, "Machete", "UseMacheteCubby");
}

// ---------------------------------------------------------------- ambient loops

void TLocationD::mMakeBat()
{
    // The bat flies in whichever room is current. The next flight is queued even when there is no
    // scene, so the loop doesn't break off.
    if (const std::shared_ptr<Scene> scene = CurrentScene())
        LaunchFlyingBat(this, "IMAGE_NETOPEREK", Snd::SND_COMMON_NETOPEREK, nullptr, scene->GetClip("_root.FlyingBat"));
    AddCommand(nsFunctionInfo::Bind(&TLocationD::mMakeBat, this), 0.0f, 10.0f + RandFloat(10.0f));
}

void TLocationD::mMakeGlowWorm()
{
    const std::shared_ptr<ClipBase> clip = d1.mScene ? d1.mScene->GetClip("_root.GlowWorm") : nullptr;
    float duration = 0.0f;
    if (clip && mF.mGlowWormPath.size() >= 2) {
        // The arcs are given as offsets from one point to the next, so the worm has to be put on
        // the first point before the walk; otherwise the whole path would be shifted.
        clip->GetTransform()->SetTranslation(mF.mGlowWormPath.front());
        auto walker = std::make_shared<PathWalker>(std::weak_ptr<TTransform>(clip->GetTransform()));
        for (size_t i = 1; i < mF.mGlowWormPath.size(); ++i) {
            const MivoVector2 d(mF.mGlowWormPath[i].x - mF.mGlowWormPath[i - 1].x,
                                mF.mGlowWormPath[i].y - mF.mGlowWormPath[i - 1].y);
            // The arc's size follows the distance: from 1030, 440 to 984, 440 the length is 46 and
            // the third argument 39.1.
            const float length = std::sqrt(d.x * d.x + d.y * d.y);
            // The arcs turn one way and the other in turn: the worm wobbles.
            walker->AddCirclePath(CirclePath(d.x, d.y, 0.85f * length, 25.0f, i % 2 == 1, true));
        }
        PathWalker::Start(walker, GetCommandManager(), 3.0f);
        duration = walker->GetDuration();
    }
    // The next walk waits for this one's duration and at least 5 seconds more. If the clip or the
    // path is missing the duration is 0, and the loop just tries again later.
    AddCommand(nsFunctionInfo::Bind(&TLocationD::mMakeGlowWorm, this), 0.0f, duration + 5.0f + RandFloat(10.0f));
}

void TLocationD::mMakeMovingShadow()
{
    // With no command pending, the call only sets the timer and shows nothing. The shadow passes
    // when that timer calls it again.
    if (mF.mShadowCommand) {
        StopShadow();
        const std::shared_ptr<ClipBase> clip = d1.mScene ? d1.mScene->GetClip("_root.Shadow") : nullptr;
        // The side decides all the signs: from the right, the shadow starts at x 620 turned to 50
        // and ends at 380 turned to -50; from the left it is the mirror image.
        const bool fromRight = RandInt(2) == 0;
        const float direction = fromRight ? -1.0f : 1.0f;
        const float t = 1.0f + RandFloat(2.0f);
        if (clip) {
            const std::shared_ptr<TTransform> transform = clip->GetTransform();
            transform->SetTranslation(fromRight ? 620.0f : 380.0f, 0.0f);
            transform->SetRotation(fromRight ? 50.0f : -50.0f);
            // Dividing by t makes the way the same at any speed: with t of 2 the shadow moves 120
            // per second and covers 240.
            StartMove(transform, direction * 240.0f / t, 0.0f, t, 0.0f, true);
            StartRotation(transform, direction * 100.0f / t, t, 0.0f, true);
        }
        // One footstep every half second for as long as the shadow moves; 2 seconds give four, at
        // 0, 0.5, 1 and 1.5.
        for (float s = 0.0f; s < t; s += 0.5f)
            PlaySoundDelayed(s, Snd::SOUND_D_FOOTSTEP, 0, 1.0, false, 0.0f, false);
    }
    // The command is kept so that StopShadow can end the loop, as OpenGate does.
    mF.mShadowCommand =
        AddCommand(nsFunctionInfo::Bind(&TLocationD::mMakeMovingShadow, this), 0.0f, 7.0f + RandFloat(10.0f));
}

void TLocationD::mMakeEyes()
{
    // Only in D2 and D3; without the pictures the loop ends.
    if ((In(d2) || In(d3)) && !ShowEyes("IMAGE_MACRO_D_EYES", "IMAGE_MACRO_D_EYES_2", true))
        return;
    // In D1 no eyes are shown but the loop goes on, so they return when the player enters D2 or
    // D3. The wait is a whole number of seconds from 3 to 7.
    AddTrackedCommand(nsFunctionInfo::Bind(&TLocationD::mMakeEyes, this), 0.0f,
                      static_cast<float>(std::rand() % 5 + 3));
}

void TLocationD::mD2PlaySpider()
{
    const std::shared_ptr<ClipBase> clip = d2.mScene ? d2.mScene->GetClip("_root.Spider") : nullptr;
    if (clip) {
        // A new picture is made for each run, so the animation begins at its first frame.
        auto spider = std::make_shared<TImageExRenderable>("IMAGE_MD2_SPIDER");
        clip->SetContent(spider);
        spider->Play();
        const std::weak_ptr<ClipBase> where = clip;
        const std::weak_ptr<TImageExRenderable> what = spider;
        AddCommand(nsFunctionInfo::Transient([where, what] {
                       const auto c = where.lock();
                       // The clip is cleared only if it still shows this run's spider, so a late
                       // command can't remove a newer one. Both are held weakly and may be gone by
                       // then.
                       if (c && c->GetContent() == what.lock())
                           c->SetContent(nullptr);
                   }),
                   0.0f, static_cast<float>(spider->GetFrameCount()) * 0.01f);
    }
    // Queued whether or not the clip was found; the next spider comes after 10 to 15 seconds.
    AddTrackedCommand(nsFunctionInfo::Bind(&TLocationD::mD2PlaySpider, this), 0.0f, RandomRange(10.0f, 15.0f));
}

} // namespace Mivo
