// TLocationA: construction, the intro, the camp's build, its tutorial and help hint, its ambient loops, its own
// fields in the location save and its named handlers.
#include "game/locations/LocationA.h"
#include "game/locations/LocationARows.h"

#include "app/MivoAppBase.h"
#include "base/Utils.h"
#include "bindings/BoundCall.h"
#include "bindings/FunctionInfoRecord.h"
#include "game/core/Hint.h"
#include "game/core/Inventory.h"
#include "game/core/Item.h"
#include "game/core/MenuWidget.h"
#include "game/core/MinigamePointer.h"
#include "game/core/ObjectsContainer.h"
#include "game/frontend/Cutscene.h"
#include "game/frontend/LocationFactory.h"
#include "game/minigames/RotateGame.h"
#include "game/profile/NotebookData.h"
#include "game/profile/PlayerProfile.h"
#include "game/profile/ProfileAccess.h"
#include "scene/Clip.h"
#include "scene/Command.h"
#include "scene/ImageExRenderable.h"
#include "scene/Scene.h"
#include "scene/TransformTree.h"
#include "widgets/ButtonEx.h"
#include "game/core/SoundIds.h"
#include "game/profile/LocationOrder.h"
#include "game/locations/LocationATexts.h"

#include <boost/archive/binary_iarchive.hpp>
#include <boost/archive/binary_oarchive.hpp>
#include <boost/serialization/base_object.hpp>
#include <boost/serialization/shared_ptr.hpp>

#include <cstdlib>

namespace Mivo {

namespace {

using std::placeholders::_1;
using std::placeholders::_2;

// Runs one playable scene from the intro to the exit. BeginLocation plays the cutscene or goes
// straight to the build, where kBindings ties the scene's rows to handlers and fields; StartStory
// then starts the sounds and arms the lesson. Two chains lead out: the search gives the chest key,
// the chest the machete and the machete opens the path, while the casket's minigame gives the shed
// key and the shed the torch. Progress lives in mF, which the handlers share and the save writes.
// Timed steps are queued as commands, so a handler must recheck the flags when it runs.
const char* const kCutsceneFile = "properties\\Cutscenes\\Cutscene1.xml";

using ARows::kChestKey;
using ARows::kShedKey;
constexpr const auto& kMacheteItem = ItemRows::kMachete;

using Fields = TLocationA::sSavedFields;
using Binding = TLocationBase::sRowBinding<TLocationA>;
using A = TLocationA;

// A row holds the click handler, the item-use handler and the field of mF that receives the built
// object; nullptr means that the row has no such handler. Shed, Table, Bottle and Ruins name no
// field, so later code has no handle to them and their handlers work on the object passed in.
constexpr Binding kBindings[] = {
    {ARows::Path, {&A::mPathTriggerFunc, &A::mPathTestFunc, &Fields::mPath}},
    {ARows::Traces, {&A::mTracesTriggerFunc, nullptr, &Fields::mTraces}},
    {ARows::Tents, {nullptr, &A::mTentsTestFunc, &Fields::mTents}},
    {ARows::Shed, {nullptr, &A::mShedTestFunc}},
    {ARows::Cloths, {&A::mClothsTriggerFunc, &A::mClothsTestFunc, &Fields::mCloths}},
    {ARows::Table, {nullptr, &A::mTableTestFunc}},
    {ARows::Bottle, {nullptr, &A::mBottleTestFunc}},
    {ARows::Casket, {&A::mCasketTrigger, &A::mCasketTestFunc, &Fields::mCasket}},
    {ARows::WallRuins, {&A::mObservation1, &A::mRelicsTestFunc, &Fields::mWallRuins}},
    {ARows::Ruins, {nullptr, &A::mRelicsTestFunc}},
    {ARows::Statues2, {&A::mObservation2, &A::mRelicsTestFunc, &Fields::mStatues2}},
    {ARows::Statues3, {&A::mObservation2, &A::mRelicsTestFunc, &Fields::mStatues3}},
    {ARows::Ceramics, {&A::mObservation3, &A::mRelicsTestFunc, &Fields::mCeramics}},
    {ARows::Spade, {nullptr, nullptr, &Fields::mSpade}},
    {ARows::Chest, {&A::mChestClick, &A::mChestTst, &Fields::mChest}},
    {ARows::Excavations, {&A::mExcavationsClick, nullptr, &Fields::mExcavations}},
};
// Checked at compile time: a row added to or removed from the scene's table without a matching
// change in kBindings stops the build here instead of leaving an object without its handlers.
static_assert(TLocationBase::BindsRowsOnce(kBindings, ARows::kACount), "the camp's bindings");

const char* Name(ARows::eA row)
{
    // The enum value is the index, so the order of eA and of the rows in kA has to stay the same.
    return ARows::kA[row].mName;
}

// The saved object handles by TLocationA::eObject.
std::shared_ptr<ActiveObject> Fields::* const kObjectHandles[TLocationA::ObjCount] = {
    &Fields::mWallRuins, &Fields::mPath,     &Fields::mTents,    &Fields::mSpade,
    &Fields::mChest,     &Fields::mCloths,   &Fields::mCasket,   &Fields::mStatues2,
    &Fields::mStatues3,  &Fields::mCeramics, &Fields::mTraces,   &Fields::mExcavations,
};

// The objects the tutorial keeps disabled until it ends.
std::shared_ptr<ActiveObject> Fields::* const kTutorialLocked[] = {
    &Fields::mCloths,   &Fields::mWallRuins, &Fields::mPath,     &Fields::mTraces,
    &Fields::mStatues2, &Fields::mStatues3,  &Fields::mCeramics,
};

constexpr float kFade = 0.2f;
// Start value of mIdleTime, which UpdateLocation lowers by dt. With updates of 0.5 it takes 60
// undisturbed ones to reach zero.
constexpr float kHelpHintIdle = 30.0f;

// One per program run: the first call of each sound loop is silent.
bool sTreesFirstCall = true;
bool sAnimalsFirstCall = true;

} // namespace

TLocationA::TLocationA(MivoAppBase* app) : TLocationBase(app)
{
    // Done in the body because the base is constructed before mCamp and mHO exist. The base is
    // given their addresses, so the two stay members of this object for its whole life.
    SetUpSubGames({&mCamp}, {&mHO});
}

TLocationA::~TLocationA()
{
    ReleaseShared();
    // The objects and pointers go before the sub-scene records that hold their scenes.
    mPendingStep = nullptr;
    mF = sSavedFields();
}

const std::shared_ptr<ActiveObject>& TLocationA::GetObject(eObject which) const
{
    // The table turns the enum into a member pointer, so its order has to follow eObject; ObjCount
    // itself is no valid argument. The result refers to the live field, and a caller that keeps
    // the reference sees it go empty when mF is reset.
    return mF.*kObjectHandles[which];
}

const TLocationBase::sLocationDesc& TLocationA::GetDesc() const
{
    // Built by the lambda on the first call and shared by later ones, so the returned reference
    // stays valid after this location is gone.
    static const sLocationDesc desc = [] {
        sLocationDesc d;
        d.mNotebookId = "A";
        d.mLocalizedFiles = {"properties\\localized\\A.xml", "properties\\localized\\Tutorial.xml"};
        d.mSceneFiles = {kSceneFile};
        d.mCriticalMoments = "properties/CryticMoments/A.xml";
        // Three notes from four clickable objects: the wall ruins give the first, either of the
        // two statues the second and the ceramics the third.
        d.mObservations = 3;
        d.mTraces = 0;
        // The camp writes its save only when it is closed.
        d.mSaveAfterLoad = false;
        d.mGroups = {"CampGame", "Cutscene1"};
        d.mAtlases = {"properties/atlases/Location_A_atlas.xml", "properties/atlases/Cutscene1_atlas.xml"};
        d.mMinigameGroups = {"RotateGame"};
        d.mMinigameAtlases = {"properties/atlases/Minigame_Rotate_atlas.xml"};
        d.mCutscenes = {{kCutsceneFile, {"Cutscene1"}, {"properties/atlases/Cutscene1_atlas.xml"}}};
        return d;
    }();
    return desc;
}

// ---------------------------------------------------------------- arrival

void TLocationA::BeginLocation()
{
    // Without a current profile the flag cannot be read, and the visit counts as a first one: the
    // intro plays.
    const std::shared_ptr<PlayerProfile> profile = GetCurrentProfile();
    if (profile && profile->GetBool(kCutsceneDone, false)) {
        StartSceneInit();
        return;
    }
    AddCommand(nsFunctionInfo::Bind(&TLocationA::mShowCutscene, this), 0.0f, 0.0f);
}

void TLocationA::mShowCutscene()
{
    mCutscene = ShowCutscene(kCutsceneFile);
    // The camp's commands advance only while the camp is updated: the build waits until the cutscene left.
    // Only then is the intro seen: a camp left before it ended (or before it began, while it loaded) shows it
    // again from its start on the next Play.
    AddCommand(nsFunctionInfo::Transient([this] {
                   if (const std::shared_ptr<PlayerProfile> profile = GetCurrentProfile())
                       profile->SetBool(kCutsceneDone, true);
                   // Outside the profile check on purpose: the camp has to be built even when
                   // there is no profile to remember the intro in.
                   StartSceneInit();
               }),
               0.0f, 0.0f, false);
}

// ---------------------------------------------------------------- reset and build

void TLocationA::ResetOwnState()
{
    // Assigning a fresh struct drops the handles and puts the flags back to their start values
    // together, including mCasketClosed, which starts as true. A field added to sSavedFields with
    // an initializer is thus reset without a change here.
    mF = sSavedFields();
    mRotateGame.reset();
    mPendingStep = nullptr;
    // Until StartStory or CancelPending sets it again, closing panels start no lesson and
    // UpdateLocation leaves the HUD buttons alone.
    mReady = false;
}

void TLocationA::BuildScene()
{
    // Has to come first: it fills the handles in mF that the rest of this method tests and uses.
    BuildObjects(this, mF, ARows::kA, kBindings);

    if (const std::shared_ptr<ActiveObject>& excavations = mF.mExcavations) {
        // The excavations are not in kTutorialLocked, so they are switched off by hand. StartStory
        // switches them on for a player who knows the lesson, TutorialStep2 for one who is taking
        // it.
        excavations->mSetActive(false);
        if (const std::shared_ptr<ButtonEx> button = excavations->GetButton())
            button->SetOverCursor(kOperateCursor);
    }

    // Both trace notes are written at once; in play the handlers only refresh the descriptions.
    if (mF.mCloths)
        mClothsTriggerFunc(*mF.mCloths);
    // In a fresh camp this sets mSecondTraceNoted and, as the path is still overgrown, gives it
    // the PathDenseHint text. From then on mPathTestFunc answers with PathCleared rather than
    // PathCleared2, and mPathTriggerFunc leaves by its shorter branch.
    if (mF.mTraces)
        mTracesTriggerFunc(*mF.mTraces);
    CloseMessageLayers();

    // The casket is not in this list: StartStory decides about it once it knows whether the lesson
    // was already done.
    for (const auto locked : kTutorialLocked)
        if (mF.*locked)
            (mF.*locked)->mSetActive(false);

    // The order has to follow eBirds, because the loop index is also the index into mBirds.
    const char* const birdClips[BirdsCount] = {"_root.birdsL", "_root.birdsR", "_root.birdsU"};
    for (int i = 0; i < BirdsCount; ++i)
        mF.mBirds[static_cast<size_t>(i)] = mCamp.mScene->GetClip(birdClips[i]);
    // Rand() % 5 gives 0 to 4, so the first flock comes after 2 to 6 seconds. mMakeBirds queues
    // itself again from then on.
    AddTrackedCommand(nsFunctionInfo::Bind(&TLocationA::mMakeBirds, this), 0.0f,
                      2.0f + static_cast<float>(Rand() % 5));

    // The torch picture belongs to the HUD's scene and not to the camp's, so it is hidden here
    // through the menu; mEnableTorch shows it by the same name once the shed is open.
    if (mMenu)
        if (const std::shared_ptr<Scene> hud = mMenu->GetScene())
            if (const std::shared_ptr<TImageExRenderable> torch = hud->GetContentAs<TImageExRenderable>("_root.Torch"))
                torch->mSetVisible(false);

    // Both pointers wait for progress. StartStory enables the casket's pointer when the lesson was
    // done on an earlier visit, and mOnHoCompleted shows it after the search; the path's pointer
    // appears when mPathTestFunc has cut the jungle.
    mF.mMinigamePointer = AddMinigamePointer("M1", mF.mCasket, false);
    mF.mChangeLocationPtr = AddChangeLocationPtr("MacroB", "ArrowL", Snd::SND_COMMON_MACRO_PTR, mF.mPath, false);

    mHO.LoadElements(kHOFile, GetSelfPtr());
    mHO.SetOnFinished(nsFunctionInfo::Bind(&TLocationA::mOnHoCompleted, this));
    // A return from the dig site to the camp plays no walking sound.
    mCamp.mNoWalkSound = true;
}

void TLocationA::AddHints()
{
    using K = eHintKind;
    sSubGame* camp = &mCamp;
    // The number lists in the "after" column tie a step to earlier ones: the chest waits for step
    // 10, the click on the path for step 50. The two steps that end in an address hand their hint
    // back into mF, so that mOnHoCompleted and mOpenCasket can set its count to 0 when the job is
    // done.
    AddHintSteps({
        // step kind    where item        object                    count  after
        {10, K::Click, camp, "",         Name(ARows::Excavations), 99999, {}, {}, &mF.mExcavationsHint},
        {20, K::Use,   camp, "ChestKey", Name(ARows::Chest),       1,     {10}},
        {30, K::Click, camp, "",         Name(ARows::Casket),      99999, {}, {}, &mF.mCasketHint},
        {40, K::Use,   camp, "ShedKey",  Name(ARows::Shed),        1,     {}},
        {50, K::Use,   camp, "Machete",  Name(ARows::Path),        1,     {}},
        // The same number as the casket's step, as the camp has always had it.
        {30, K::Click, camp, "",         Name(ARows::Path),        999,   {50}},
    });
}

void TLocationA::StartStory()
{
    // Both sound loops queue themselves again, so one call for each is enough; a second call would
    // leave two loops running side by side.
    mMakeAnimalSound();
    mMakeTreesSound();

    mReady = true;
    // The finished lesson is kept in the profile's list of completed games under the class name,
    // where TutorialStep4 puts it.
    mF.mTutorialDone = ProfileIsGameCompleted(kClassName);
    const std::shared_ptr<PlayerProfile> profile = GetCurrentProfile();
    // A player who arrives with the lesson done gets no idle help. One who finishes it on this
    // visit gets the help once, unless the profile already remembers it: mHelpHintShown then stays
    // false and UpdateLocation counts down.
    mF.mHelpHintShown = mF.mTutorialDone || (profile && profile->GetBool(kHelpHintShown, false));
    if (mF.mTutorialDone) {
        mF.mItems[ItemChestKey].reset();
        if (mF.mMinigamePointer)
            mF.mMinigamePointer->mMinigamePointerEnable(true);
        SetTutorialLocked(false);
        if (mF.mExcavations)
            mF.mExcavations->mSetActive(true);
        return;
    }
    // Here the step is merely stored and nothing is queued: the lesson begins when the entry text
    // closes and OnPanelClosed queues it.
    mPendingStep = [this] { TutorialStep1(); };
    if (mF.mCasket)
        mF.mCasket->mSetActive(false);
    // TutorialStep4 turns the glimmer on again.
    SetGlimmerEnabled(false);
    SetHudButtonsReacting(false);
}

void TLocationA::SetTutorialLocked(bool locked)
{
    for (const auto object : kTutorialLocked)
        if (mF.*object)
            (mF.*object)->mSetActive(!locked);
    // Handled apart from the list because TutorialStep4 walks that list too and must leave the
    // casket alone: after a lesson it is mOnHoCompleted that makes the casket active.
    if (mF.mCasket)
        mF.mCasket->mSetActive(!locked);
}

void TLocationA::SetHudButtonsReacting(bool reacting)
{
    if (!mMenu)
        return;
    // A button the menu does not have is skipped. The setting does not last by itself:
    // UpdateLocation applies false again on each update while the lesson is open.
    for (const std::shared_ptr<ButtonEx>& button :
         {mMenu->GetResetButton(), mMenu->GetHintButton(), mMenu->GetQuestionButton()})
        if (button)
            button->SetHitTestWhenHidden(reacting);
}

// ---------------------------------------------------------------- frame

void TLocationA::UpdateLocation(float dt)
{
    // Every text or zoom that ends unlocks the whole bar: the tutorial keeps its three buttons inert to its end.
    if (mReady && !mF.mTutorialDone)
        SetHudButtonsReacting(false);
    if (mF.mTutorialDone && !mF.mHelpHintShown && mMenu) {
        mIdleTime -= dt;
        // An open text, a blocked input or the question screen starts the wait over instead of
        // pausing it: with 2 left of the 30, one such update brings it back to 30.
        if (mMenu->IsInputBlocked() || mMenu->IsQuestionScreenShown() || IsSecondHintActive() || IsHintActive()) {
            mIdleTime = kHelpHintIdle;
        } else if (mIdleTime <= 0.0f) {
            // Set before the text goes up and stored in the profile as well, so the help comes
            // once and is not repeated on a later visit.
            mF.mHelpHintShown = true;
            if (const std::shared_ptr<PlayerProfile> profile = GetCurrentProfile())
                profile->SetBool(kHelpHintShown, true);
            RefreshCarriedItem();
            ZoomToPoint(ATexts::kHintLesson.mId, 50.0f, 50.0f, nullptr, true, false);
        }
    }
    MarkDirty();
}

void TLocationA::OnItemPicked()
{
    // Read before the calls below, which can empty the hand; an item held before and gone after
    // them means that it was used up here.
    const bool carried = mCarried != nullptr;
    mHO.Activate();
    TakeUseGamesBase::OnItemPicked();
    // A find in the search is the player at work, not idle: the help for an idle player would otherwise come up
    // in the middle of the search and take the click meant for the next object.
    if (carried && !mCarried)
        mIdleTime = kHelpHintIdle;
}

// ---------------------------------------------------------------- tutorial

void TLocationA::OnPanelClosed()
{
    TLocationBase::OnPanelClosed();
    // A rebuild or a restore hides the entry text of the camp it replaces: that was no player's doing.
    if (!mReady || mF.mTutorialStarted || mF.mTutorialDone)
        return;
    // The flag set below keeps later panels, among them the lesson's own texts, from queueing the
    // first step again.
    mPendingStep = [this] { TutorialStep1(); };
    AddTrackedCommand(nsFunctionInfo::Transient(mPendingStep), 0.0f, 0.5f);
    mF.mTutorialStarted = true;
}

void TLocationA::CancelPending()
{
    mReady = true;
    if (mF.mTutorialDone)
        return;
    // From here on the camp is put back to how it stood before the first step. A save can be made
    // after TutorialStep2 has enabled the excavations, so they are switched off again and the step
    // enables them anew.
    mPendingStep = nullptr;
    if (mF.mCasket)
        mF.mCasket->mSetActive(false);
    if (mF.mMinigamePointer)
        mF.mMinigamePointer->mMinigamePointerEnable(false);
    if (mF.mExcavations)
        mF.mExcavations->mSetActive(false);
    SetHudButtonsReacting(false);
    // The lesson starts again from its first step, and only here: a text closing later (the entry text a save
    // made while it showed) must not start it a second time.
    mF.mTutorialStarted = true;
    AddTrackedCommand(nsFunctionInfo::Transient([this] { TutorialStep1(); }), 0.0f, 2.0f);
}

// The four steps form a chain: point at the chest, clear the text and wait, point at the
// excavations, unlock the camp. mPendingStep holds the next link, and the zoom receives it as the
// action for its end, so it has to be set before ZoomToObject is called.
void TLocationA::TutorialStep1()
{
    ShowLongMessage(SceneText("TutorialHint1"), nullptr);
    mPendingStep = [this] { TutorialStep2(); };
    if (mF.mChest)
        ZoomToObject(mF.mChest->GetButton(), mPendingStep, "", 0.3);
}

void TLocationA::TutorialStep2()
{
    HideHintLayers();
    // The excavations stand in sight through the pause before the step that points at them: a click there now
    // takes the player in (mExcavationsClick) instead of doing nothing.
    if (mF.mExcavations)
        mF.mExcavations->mSetActive(true);
    // The two-second pause leaves a gap in which the player can click the excavations. That click
    // ends the lesson early, while this queued step still runs and has to find out for itself.
    mPendingStep = [this] { TutorialStep3(); };
    AddTrackedCommand(nsFunctionInfo::Transient(mPendingStep), 0.0f, 2.0f);
}

void TLocationA::TutorialStep3()
{
    // The excavations were clicked in the pause: the lesson is over.
    if (mF.mTutorialDone)
        return;
    ShowLongMessage(SceneText("TutorialHint2"), nullptr);
    if (mF.mExcavations)
        mF.mExcavations->mSetActive(true);
    mPendingStep = [this] { TutorialStep4(); };
    if (mF.mExcavations)
        ZoomToObject(mF.mExcavations->GetButton(), mPendingStep, "", 1.0);
}

// Reached in two ways: from the end of the zoom started in TutorialStep3, or from
// mExcavationsClick when the player goes ahead during the pause.
void TLocationA::TutorialStep4()
{
    HideHintLayers();
    mPendingStep = nullptr;
    for (const auto object : kTutorialLocked)
        if (mF.*object)
            (mF.*object)->mSetActive(true);
    for (eItem which : {ItemShedKey, ItemMachete}) {
        // A slot is filled if the item was won during the lesson, when mOpenCasket and mChestTst
        // made it unpickable. It can be taken from now on, and the handle has served its purpose.
        if (mF.mItems[which]) {
            mF.mItems[which]->SetPickable(true);
            mF.mItems[which].reset();
        }
    }
    SetHudButtonsReacting(true);
    ProfileAddCompletedGame(kClassName);
    mIdleTime = kHelpHintIdle;
    // Has to turn true in the same call that gives the HUD buttons back: while it is false, the
    // next UpdateLocation would make them inert again.
    mF.mTutorialDone = true;
    SetGlimmerEnabled(true);
}

// ---------------------------------------------------------------- texts and notes

std::string TLocationA::CampText(const std::string& name) const
{
    // Gives an empty text while the camp has no scene, so callers need no check of their own.
    return mCamp.mScene ? mCamp.mScene->GetString(name, std::string()) : std::string();
}

void TLocationA::AddTraceNote(const char* name, const char* content)
{
    // Without an application, as in a save's surrogate, or without a notebook, the note is left
    // out quietly.
    if (MivoAppBase* app = GetLocationApp())
        if (const std::shared_ptr<NotebookInfo> notebook = NotebookOf(app))
            notebook->AddNote(NotebookInfo::NoteTrace, "A", name, content);
}

// ---------------------------------------------------------------- traces

void TLocationA::mClothsTriggerFunc(ActiveObject&)
{
    // The flag guards the tents' new description as well as the note, so further clicks on the
    // cloths change nothing.
    if (mF.mFirstTraceNoted)
        return;
    mF.mFirstTraceNoted = true;
    if (mF.mTents)
        mF.mTents->SetDescription(SceneText("EmptyTentHint"));
    AddTraceNote("A_SignHint0", ATexts::kTraceNote1.mId);
}

void TLocationA::mTracesTriggerFunc(ActiveObject& object)
{
    object.SetDescription(SceneText("SignHint2"));
    if (!mF.mSecondTraceNoted)
        NoteSecondTrace();
}

void TLocationA::NoteSecondTrace()
{
    // mPathTestFunc blanks the description when the path is cut, and a note taken later must not
    // bring the dense text back.
    if (!mF.mPathCleared && mF.mPath)
        mF.mPath->SetDescription(CampText("PathDenseHint"));
    mF.mSecondTraceNoted = true;
    AddTraceNote("A_SignHint1", ATexts::kTraceNote2.mId);
}

// ---------------------------------------------------------------- ambient life

void TLocationA::ResetAmbientFirstCalls()
{
    sTreesFirstCall = true;
    sAnimalsFirstCall = true;
}

void TLocationA::mMakeBirds()
{
    // One flock flies at a time: 1 picks the right one, 0 the left.
    const unsigned side = Rand() % 2;
    if (side == 1 && mF.mBirds[BirdsR]) {
        mF.mBirds[BirdsR]->SetTranslation(200.0f, 40.0f);
        // The right flock's vx runs from 90 to 126 in steps of 4 and vy from -5 to -13 in steps of
        // 2: draws of 3 and 2 give 102 and -9. The left flock mirrors this with a vx of -90 to
        // -106.
        const float vx = 90.0f + 4.0f * static_cast<float>(Rand() % 10);
        const float vy = -5.0f - 2.0f * static_cast<float>(Rand() % 5);
        StartMove(mF.mBirds[BirdsR], vx, vy, 7.0f, 0.0f, true);
    } else if (side == 0 && mF.mBirds[BirdsL]) {
        mF.mBirds[BirdsL]->SetTranslation(650.0f, 40.0f);
        // The left flock draws its speed from five values, the right one from ten.
        const float vx = -90.0f - 4.0f * static_cast<float>(Rand() % 5);
        const float vy = -5.0f - 2.0f * static_cast<float>(Rand() % 5);
        StartMove(mF.mBirds[BirdsL], vx, vy, 7.0f, 0.0f, true);
    }
    PlaySound(Snd::SND_COMMON_NETOPEREK, 0, 1.0);
    // Queued whichever flock was drawn, and even if its clip is missing, so the loop goes on; the
    // next flight follows after 12 to 16 seconds.
    AddTrackedCommand(nsFunctionInfo::Bind(&TLocationA::mMakeBirds, this), 0.0f,
                      12.0f + static_cast<float>(Rand() % 5));
}

void TLocationA::mMakeTreesSound()
{
    static const char* const kTrees[] = {Snd::SND_COMMON_TREES_01, Snd::SND_COMMON_TREES_02, Snd::SND_COMMON_TREES_03};
    // The last argument comes out as 0.4, 0.5 or 0.6. The divisor has to stay 10.0: with an
    // integer 10 the division would give 0.
    if (!sTreesFirstCall)
        PlaySound(kTrees[Rand() % 3], 0, (std::rand() % 3 + 4) / 10.0);
    sTreesFirstCall = false;
    // 3 to 12 seconds between calls. The silent first call still queues the next one, so in a new
    // program run the first rustle comes after this delay.
    AddTrackedCommand(nsFunctionInfo::Bind(&TLocationA::mMakeTreesSound, this), 0.0f,
                      3.0f + static_cast<float>(Rand() % 10));
}

void TLocationA::mMakeAnimalSound()
{
    static const char* const kAnimals[] = {Snd::SND_COMMON_ANIMAL_01, Snd::SND_COMMON_ANIMAL_02,
                                           Snd::SND_COMMON_ANIMAL_03, Snd::SND_COMMON_BIRD_01,
                                           Snd::SND_COMMON_BIRD_02,   Snd::SND_COMMON_BIRD_03};
    // Same scheme as the trees but with a flag of its own. The 6 has to match the length of
    // kAnimals: draws of 0 to 2 give an animal, 3 to 5 a bird.
    if (!sAnimalsFirstCall)
        PlaySound(kAnimals[Rand() % 6], 0, (std::rand() % 3 + 4) / 10.0);
    sAnimalsFirstCall = false;
    AddTrackedCommand(nsFunctionInfo::Bind(&TLocationA::mMakeAnimalSound, this), 0.0f,
                      3.0f + static_cast<float>(Rand() % 10));
}

// Kept only because the save's handler table names it: the camp's sky does not move.
void TLocationA::mMoveSky() {}

// ---------------------------------------------------------------- the story

bool TLocationA::InTutorial() const
{
    return mF.mTutorialStarted && !mF.mTutorialDone;
}

void TLocationA::ShowCampMessage(const std::string& name)
{
    ShowMessage(CampText(name), 0, kFade);
}

void TLocationA::mObservationHint()
{
    // The profile's list of completed games serves as the memory here too: the explanation follows
    // the first observation and is skipped for later ones.
    if (ProfileIsGameCompleted(kObservationTutorial))
        return;
    ShowLongMessage(SceneText("TutorialHint9"), nullptr);
    ProfileAddCompletedGame(kObservationTutorial);
}

void TLocationA::Observe(ActiveObject& object, const char* text, const char* note, const char* content)
{
    const std::shared_ptr<TTransformTree>& transform = object.GetTransform();
    // The absolute place in the scene is preferred; an object without a transform falls back on
    // its own position.
    const MivoVector2 at = transform ? transform->GetTranslationAbsolute() : object.GetPosition();
    RevealObservation(at.x, at.y, "A", note, content, CampText(text), kFade);
    SetHintEndAction(nsFunctionInfo::Bind(&TLocationA::mObservationHint, this));
}

void TLocationA::mObservation1(ActiveObject& object)
{
    // The handler is removed before the observation is shown, so a second click cannot add the
    // note again.
    object.SetClickHandler(nullptr);
    Observe(object, "Observation1", "A_Observation1", ATexts::kObservationNote1.mId);
}

void TLocationA::mObservation2(ActiveObject& object)
{
    // Either statue gives the one observation: both stop answering.
    for (const std::shared_ptr<ActiveObject>& statue : {mF.mStatues2, mF.mStatues3})
        if (statue)
            statue->SetClickHandler(nullptr);
    // Covers the clicked statue even if its handle in mF is empty; otherwise it repeats what the
    // loop has done.
    object.SetClickHandler(nullptr);
    Observe(object, "Observation2", "A_Observation2", ATexts::kObservationNote2.mId);
}

void TLocationA::mObservation3(ActiveObject& object)
{
    object.SetClickHandler(nullptr);
    Observe(object, "Observation3", "A_Observation3", ATexts::kObservationNote3.mId);
}

void TLocationA::mChestClick(ActiveObject&)
{
    if (!mF.mChestOpened)
        PlaySound(Snd::SND_COMMON_CHEST_TRY);
}

void TLocationA::mPathTriggerFunc(ActiveObject&)
{
    // The checks run in the order of the story: an overgrown path ignores the click, a cut one
    // without the torch warns, and with both the player leaves. The exit thus needs the chest's
    // machete and the shed's torch.
    if (!mF.mPathCleared)
        return;
    if (!mF.mTorchLit) {
        ShowCampMessage("NeedTorchWarning");
        return;
    }
    if (mF.mSecondTraceNoted) {
        AddTrackedCommand(nsFunctionInfo::Bind(&TLocationA::mGoToNextLevelNow, this), 0.0f, 0.5f);
        return;
    }
    NoteSecondTrace();
    // The leave waits for the message layers; with none up it would wait for ever.
    const std::shared_ptr<Hint> message = GetHintHint();
    if (message && message->IsShowing())
        SetHintEndAction(nsFunctionInfo::Bind(&TLocationA::mGoToNextLevelNow, this));
    else
        AddTrackedCommand(nsFunctionInfo::Bind(&TLocationA::mGoToNextLevelNow, this), 0.0f, 0.5f);
}

void TLocationA::mCasketTrigger(ActiveObject&)
{
    // Cleared by mOpenCasket, after which the minigame cannot be started again. Until then a click
    // builds a new game in place of the one held in mRotateGame, so an abandoned puzzle is not
    // resumed.
    if (!mF.mCasketClosed)
        return;
    mRotateGame = std::make_shared<TRotateGame>(GetLocationApp(), kRotateFile);
    mRotateGame->SetSingleStage();
    mRotateGame->SetWinCallback(nsFunctionInfo::Transient([this](int stage, bool allDone) {
        RotateGameWon(stage, allDone);
    }));
    mRotateGame->SetExitCallback(nsFunctionInfo::Transient([this] { RotateGameLeft(); }));
    LaunchMinigame(mRotateGame);
}

void TLocationA::RotateGameWon(int, bool allDone)
{
    if (allDone)
        AddTrackedCommand(nsFunctionInfo::Bind(&TLocationA::mOpenCasket, this), 0.0f, 0.1f);
}

void TLocationA::RotateGameLeft()
{
    mIdleTime = kHelpHintIdle;
}

// During the zoom of TutorialStep3 the lesson is not ended here, since the zoom's own end action
// calls TutorialStep4; hence the test for a zoom object.
void TLocationA::mExcavationsClick(ActiveObject&)
{
    if (mF.mHiddenObjectsDone)
        return;
    // Clicked in the lesson's pause before its last step, which only points here: the player did what it asks.
    if (mReady && mF.mTutorialStarted && !mF.mTutorialDone && !GetZoomObject())
        TutorialStep4();
    EnterSearch(mHO);
}

void TLocationA::mOnHoCompleted()
{
    LeaveSearch(mHO, mCamp);
    mSpawnKey();
    ReturnToInventoryLayout(-1);
    // From here on mExcavationsClick returns at once.
    mF.mHiddenObjectsDone = true;
    if (const std::shared_ptr<ActiveObject>& excavations = mF.mExcavations) {
        excavations->mSetActive(false);
        // Takes back the operate cursor that BuildScene gave, as there is nothing left to dig.
        if (const std::shared_ptr<ButtonEx> button = excavations->GetButton())
            button->SetOverCursor(0);
    }
    if (mF.mExcavationsHint)
        mF.mExcavationsHint->SetCount(0);
    // The pointer follows two seconds later, but the casket itself reacts at once. After a lesson
    // this is the first moment at which it does.
    if (mF.mMinigamePointer)
        ShowPointerLater(mF.mMinigamePointer, true, 2.0f);
    if (mF.mCasket)
        mF.mCasket->mSetActive(true);
}

void TLocationA::mSpawnKey()
{
    PlaceNewItem(kChestKey, 0, 0, mF.mItems[ItemChestKey], true);
    RefreshCarriedItem();
    // The slot serves just as the target of PlaceNewItem. The machete and the shed key keep
    // theirs, because the lesson may have to make them pickable later.
    mF.mItems[ItemChestKey].reset();
}

void TLocationA::mOpenCasket()
{
    // The pointer doubles as a guard against a second run: it is released on the last line, so
    // another queued call ends here and no second shed key appears.
    if (!mF.mMinigamePointer)
        return;
    mF.mCasketClosed = false;
    const std::shared_ptr<ActiveObject>& casket = mF.mCasket;
    if (casket)
        casket->SetDescription(std::string());
    PlaceNewItem(kShedKey, 980, 390, mF.mItems[ItemShedKey], false);
    mF.mCasketOpened = true;
    // Just the click goes: the use handler stays, and mCasketTestFunc picks its texts by
    // mCasketOpened.
    if (casket)
        casket->SetClickHandler(nullptr);
    if (InTutorial()) {
        mIdleTime = kHelpHintIdle;
        // Keeps the key in its place until TutorialStep4 releases it through the handle in mItems.
        if (mF.mItems[ItemShedKey])
            mF.mItems[ItemShedKey]->SetPickable(false);
    }
    if (mF.mCasketHint)
        mF.mCasketHint->SetCount(0);
    PlaySound(Snd::SND_COMMON_CHEST_OPEN_02);
    SetVisible("_root.casket", true);
    mF.mMinigamePointer->mMinigamePointerEnable(false);
    mF.mMinigamePointer.reset();
}

void TLocationA::mEnableTorch()
{
    // Lets mPathTriggerFunc pass. mShedTestFunc calls this directly or as the callback of its
    // timed message.
    mF.mTorchLit = true;
    if (mMenu)
        SetContentVisible("_root.Torch", mMenu->GetScene(), true);
    SetContentVisible("_root.TorchClip.TorchParticle", mCamp.mScene, true);
    if (MivoAppBase* app = GetLocationApp())
        app->PlaySampleByName(Snd::SND_COMMON_HINT);
}

void TLocationA::mGoToNextLevelNow()
{
    GoToNextLocation(NextLocationAfter(kClassName));
}

eUseResult TLocationA::mChestTst(ActiveObject& object, std::shared_ptr<Item>& item)
{
    // The name is copied first because a fitting key is released below. The use handlers share one
    // convention: UseDone for a use that worked, UseWrongItem when a warning was shown,
    // UseNotHandled for no item or one they have no answer to.
    const std::string name = item ? item->GetName() : std::string();
    if (name == "ChestKey") {
        object.SetDescription(CampText("OpenedChestContext"));
        // The item is passed by reference, so the reset takes the key out of the caller's hand as
        // well.
        item.reset();
        PlaceNewItem(kMacheteItem, 300, 300, mF.mItems[ItemMachete], false);
        if (const std::shared_ptr<Item>& machete = mF.mItems[ItemMachete]) {
            machete->SetOnUsed(nsFunctionInfo::Bind(&ItemsUseAnimations::mMacheteAnim, _1, _2));
            // During the lesson the machete may be seen but not taken; TutorialStep4 lifts this.
            if (InTutorial())
                machete->SetPickable(false);
        }
        SpawnParticlesAtObject("PARTICLE_JEWEL_SPARKLE", "_root.chests.Chest", true);
        PlaySound(Snd::SND_COMMON_CHEST_OPEN_01);
        SetVisible("_root.BoxOpened", true);
        mF.mChestOpened = true;
        return UseDone;
    }
    if (name == "Machete") {
        ShowCampMessage("ChestWarning2");
        return UseWrongItem;
    }
    if (name == "ShedKey") {
        PlaySound(Snd::SND_COMMON_WRONG_KEY);
        ShowCampMessage(mF.mChestOpened ? "ChestOpenedWarning" : "KeyNotFit");
        return UseWrongItem;
    }
    return UseNotHandled;
}

eUseResult TLocationA::mCasketTestFunc(ActiveObject&, std::shared_ptr<Item>& item)
{
    // No item opens the casket, which takes the minigame, so these branches just choose a refusal.
    // The shed key needs a single text because it first appears when the casket opens.
    const std::string name = item ? item->GetName() : std::string();
    if (name == "Machete") {
        ShowCampMessage(mF.mCasketOpened ? "CasketWarningB" : "CasketWarningA");
        return UseWrongItem;
    }
    if (name == "ChestKey") {
        PlaySound(Snd::SND_COMMON_WRONG_KEY);
        ShowCampMessage(mF.mCasketOpened ? "CasketOpenedWarning" : "CasketKeyWarning");
        return UseWrongItem;
    }
    if (name == "ShedKey") {
        ShowCampMessage("CasketKey2Warning");
        return UseWrongItem;
    }
    return UseNotHandled;
}

eUseResult TLocationA::mShedTestFunc(ActiveObject& object, std::shared_ptr<Item>& item)
{
    const std::string name = item ? item->GetName() : std::string();
    if (name == "Machete") {
        ShowCampMessage("ShedWarning1");
        return UseWrongItem;
    }
    if (name == "ChestKey") {
        PlaySound(Snd::SND_COMMON_BAD_KEY);
        ShowCampMessage("KeyNotFit");
        return UseWrongItem;
    }
    if (name == "ShedKey") {
        object.SetUseHandler(nullptr);
        object.SetDescription(CampText("OpenedShedHint"));
        item.reset();
        // The second handle to the same key: without this the used key would stay in mF and go
        // into the save.
        mF.mItems[ItemShedKey].reset();
        SetContentVisible("_root.DoorsOpened", mCamp.mScene, true);
        // With a timed message the torch comes through its callback, and until that runs a click
        // on the cut path still gets the torch warning. Without one it is lit at once.
        if (mCriticalMoments) {
            ShowTimedMessage(mCriticalMoments);
            SetTimedMessageCallback(nsFunctionInfo::Bind(&TLocationA::mEnableTorch, this));
        } else {
            mEnableTorch();
        }
        PlaySound(Snd::SND_COMMON_SHED_OPEN);
        PlaySound(Snd::SND_COMMON_TORCH_GET);
        return UseDone;
    }
    return UseNotHandled;
}

eUseResult TLocationA::mPathTestFunc(ActiveObject& object, std::shared_ptr<Item>& item)
{
    if (!item || item->GetName() != "Machete")
        return UseNotHandled;
    // Must be the machete at this point. The text depends on whether the second trace was noted
    // before the cut.
    ShowCampMessage(mF.mSecondTraceNoted ? "PathCleared" : "PathCleared2");
    object.SetUseHandler(nullptr);
    object.SetDescription(std::string());
    mF.mPathCleared = true;
    StartFaderNoResult("_root.Jungle", 0.0f, false);
    PlaySound(Snd::SND_COMMON_BUSH_CUT_01);
    if (mF.mChangeLocationPtr)
        mF.mChangeLocationPtr->Show(true);
    // Unlike the chest and the shed with their keys, this leaves the item set, so the machete is
    // not used up.
    return UseDone;
}

eUseResult TLocationA::mTentsTestFunc(ActiveObject&, std::shared_ptr<Item>& item)
{
    // Reacts to the machete alone; the cloths and the table give the same text.
    return WarnUse(item, "Machete", "FuriedWarning");
}

eUseResult TLocationA::mClothsTestFunc(ActiveObject&, std::shared_ptr<Item>& item)
{
    return WarnUse(item, "Machete", "FuriedWarning");
}

eUseResult TLocationA::mTableTestFunc(ActiveObject&, std::shared_ptr<Item>& item)
{
    return WarnUse(item, "Machete", "FuriedWarning");
}

eUseResult TLocationA::mBottleTestFunc(ActiveObject&, std::shared_ptr<Item>& item)
{
    return WarnUse(item, "Machete", "BottleWarning");
}

eUseResult TLocationA::mRelicsTestFunc(ActiveObject&, std::shared_ptr<Item>& item)
{
    return WarnUse(item, "Machete", "RelicsWarning");
}

// Bound to no object of the camp; kept because the save's handler table names it.
eUseResult TLocationA::mLargeChestTst(ActiveObject&, std::shared_ptr<Item>& item)
{
    return WarnUse(item, {{"ChestKey", "KeyNotFit"}, {"Machete", "ChestWarning"}});
}

// ---------------------------------------------------------------- saved state

template <class Archive>
void TLocationA::Fields(Archive& ar)
{
    // One body serves both saving and loading, so the order of these lines is the save format: a
    // field moved or inserted shifts whatever follows it in existing saves. mPendingStep, mReady
    // and the rotate game are not written, which is why CancelPending starts an unfinished lesson
    // over.
    ar & mF.mCasketHint & mF.mExcavationsHint;
    ar & mF.mShedFlag & mF.mChestOpened & mF.mCasketOpened & mF.mCasketClosed & mF.mTorchLit &
        mF.mSecondTraceNoted & mF.mFirstTraceNoted & mF.mPathCleared & mF.mTutorialDone & mF.mHelpHintShown &
        mF.mTutorialStarted;
    ar & mF.mWallRuins & mF.mPath & mF.mTents & mF.mSpade & mF.mChest & mF.mCloths & mF.mCasket & mF.mStatues2 &
        mF.mStatues3 & mF.mCeramics & mF.mTraces & mF.mExcavations;
    for (std::shared_ptr<Item>& item : mF.mItems)
        ar & item;
    ar & mF.mCommand;
    for (std::shared_ptr<ClipBase>& birds : mF.mBirds)
        ar & birds;
    ar & mF.mMinigamePointer & mF.mChangeLocationPtr & mF.mHiddenObjectsDone;
    // The search's own state comes last, after the camp's fields.
    Sync(ar, mHO);
}

// The factory's row of the camp.
const LocationRegistrar kCampRow(TLocationA::kClassName, [](MivoAppBase* app) -> std::shared_ptr<GamesBase> {
    return std::make_shared<TLocationA>(app);
});

// In the order of the save format's table.
MIVO_REGISTER_HANDLER(TLocationA, mMakeBirds);
// The TLocationA methods given to Bind or listed in kBindings have their rows here. A new handler
// used in that way needs one too, and the existing order must not change.
MIVO_REGISTER_HANDLER(TLocationA, mMoveSky);
MIVO_REGISTER_HANDLER(TLocationA, mEnableTorch);
MIVO_REGISTER_HANDLER(TLocationA, mShowCutscene);
MIVO_REGISTER_HANDLER(TLocationA, mOnHoCompleted);
MIVO_REGISTER_HANDLER(TLocationA, mRelicsTestFunc);
MIVO_REGISTER_HANDLER(TLocationA, mShedTestFunc);
MIVO_REGISTER_HANDLER(TLocationA, mTentsTestFunc);
MIVO_REGISTER_HANDLER(TLocationA, mClothsTestFunc);
MIVO_REGISTER_HANDLER(TLocationA, mTableTestFunc);
MIVO_REGISTER_HANDLER(TLocationA, mBottleTestFunc);
MIVO_REGISTER_HANDLER(TLocationA, mCasketTestFunc);
MIVO_REGISTER_HANDLER(TLocationA, mPathTestFunc);
MIVO_REGISTER_HANDLER(TLocationA, mLargeChestTst);
MIVO_REGISTER_HANDLER(TLocationA, mChestTst);
MIVO_REGISTER_HANDLER(TLocationA, mChestClick);
MIVO_REGISTER_HANDLER(TLocationA, mTracesTriggerFunc);
MIVO_REGISTER_HANDLER(TLocationA, mPathTriggerFunc);
MIVO_REGISTER_HANDLER(TLocationA, mClothsTriggerFunc);
MIVO_REGISTER_HANDLER(TLocationA, mCasketTrigger);
MIVO_REGISTER_HANDLER(TLocationA, mObservation1);
MIVO_REGISTER_HANDLER(TLocationA, mObservation2);
MIVO_REGISTER_HANDLER(TLocationA, mObservation3);
MIVO_REGISTER_HANDLER(TLocationA, mExcavationsClick);
MIVO_REGISTER_HANDLER(TLocationA, mObservationHint);
MIVO_REGISTER_HANDLER(TLocationA, mOpenCasket);
MIVO_REGISTER_HANDLER(TLocationA, mGoToNextLevelNow);
MIVO_REGISTER_HANDLER(TLocationA, mMakeAnimalSound);
MIVO_REGISTER_HANDLER(TLocationA, mMakeTreesSound);
MIVO_REGISTER_HANDLER(TLocationA, mSpawnKey);

} // namespace Mivo

// Stands outside the namespace, hence the qualified name; the string is the same as kClassName and
// has to change together with it.
MIVO_LOCATION_IMPLEMENT(Mivo::TLocationA, "TLocationA")
MIVO_LOCATION_FIELDS_IMPLEMENT(Mivo::TLocationA)
