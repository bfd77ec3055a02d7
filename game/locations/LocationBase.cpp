// TLocationBase: construction, the queued build and its common steps, drawing, the own state in the save,
// launches, the close and the hand-over.
#include "game/locations/LocationBase.h"

#include "app/GameEvents.h"
#include "app/MivoAppBase.h"
#include "base/System.h"
#include "bindings/BoundCall.h"
#include "bindings/FunctionInfo.h"
#include "game/core/EarlierSavePictures.h"
#include "game/core/HOSubgame.h"
#include "game/core/Inventory.h"
#include "game/core/Item.h"
#include "game/core/ItemContainer.h"
#include "game/core/ItemSlot.h"
#include "game/core/MenuWidget.h"
#include "game/core/MinigamePointer.h"
#include "game/core/ObjectsContainer.h"
#include "game/frontend/Cutscene.h"
#include "game/frontend/GameApp.h"
#include "game/frontend/LocationFactory.h"
#include "game/minigames/Labirynth.h"
#include "game/minigames/TrapMiniGame.h"
#include "game/profile/NotebookData.h"
#include "game/profile/ProfileAccess.h"
#include "resources/ResourceGroups.h"
#include "resources/ResourceManager.h"
#include "scene/Clip.h"
#include "scene/Command.h"
#include "scene/FaderInf.h"
#include "scene/ImageExRenderable.h"
#include "scene/Scene.h"
#include "scene/TransformTree.h"
#include "sound/MusicInterface.h"

#include <boost/archive/binary_iarchive.hpp>
#include <boost/archive/binary_oarchive.hpp>

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <map>

namespace Mivo {

namespace {

// The sub-scene's objects and slots out of the player's reach until a switch makes it current.
void BlockSubGame(TakeUseGamesBase::sSubGame& subGame)
{
    // Container and slots are blocked one by one because the sub-scene keeps them apart. A missing
    // container or an empty slot pointer is passed over, so a sub-scene that was never filled can
    // be blocked too.
    if (subGame.mContainer)
        subGame.mContainer->SetBlocked(true);
    for (const std::shared_ptr<ItemSlot>& slot : subGame.mSlots)
        if (slot)
            slot->SetBlocked(true);
}

// The clip's own name, the last part of its path: a replacement is found, and named, by it.
std::string ClipName(const char* path)
{
    // A null path counts as an empty one, since building a std::string from a null pointer is
    // undefined.
    const std::string full = path != nullptr ? path : "";
    // "_root.Menu" has its last dot at 5, so the name is "Menu"; a path without a dot is returned
    // whole.
    const size_t dot = full.rfind('.');
    return dot == std::string::npos ? full : full.substr(dot + 1);
}

} // namespace

TLocationBase::TLocationBase() = default;

// The second argument tells the base whether there is an application: a surrogate made for a save,
// which has none, passes false.
TLocationBase::TLocationBase(MivoAppBase* app) : TakeUseGamesBase(app, app != nullptr) {}

TLocationBase::~TLocationBase()
{
    // The derived class's records are gone already: nothing may reach them through the current pointer.
    mCurrentSubGame = nullptr;
    // The scene and the kept links are let go here, while this class's own members still exist,
    // rather than left to the order of member destruction.
    SetScene(nullptr);
    mNextLocation.reset();
    mCriticalMoments.reset();
}

// Called with the derived class's own sub-scenes and searches. Their addresses are kept, not
// copies, so they have to live as long as the location does. The first own sub-scene is the one
// the location starts in.
void TLocationBase::SetUpSubGames(std::initializer_list<sSubGame*> own, std::initializer_list<HOSubgame*> searches,
                                  bool registerOnly)
{
    mOwnSubGames.assign(own.begin(), own.end());
    mSearches.assign(searches.begin(), searches.end());
    std::vector<sSubGame*> saved = mOwnSubGames;
    // The own sub-scenes come first and the searches' follow, in the order given.
    for (HOSubgame* search : mSearches)
        saved.push_back(&search->GetSubGame());
    // RegisterSubGames takes five pointers, so a shorter list is filled up with nulls. Two own
    // sub-scenes and one search become own, own, search, null, null, and code that walks
    // GetSubGames() has to expect the nulls.
    saved.resize(std::max<size_t>(saved.size(), 5), nullptr);
    RegisterSubGames(saved[0], saved[1], saved[2], saved[3], saved[4]);
    // With registerOnly the sub-scenes are known to the base, but no font is set and none is made
    // current.
    if (registerOnly)
        return;
    if (ResourceManager* resources = GetGlobalResourceManager())
        if (Font* font = resources->FindFont("FONT_DEFAULT"))
            SetFont(font);
    if (!mOwnSubGames.empty())
        SetCurrentSubGame(mOwnSubGames.front());
}

// Lets go of the strip, the carried item and the own sub-scenes' contents. The current pointer is
// cleared last, so nothing goes on drawing or searching a sub-scene that was just emptied.
void TLocationBase::ReleaseShared()
{
    mInventory.reset();
    mCarried.reset();
    for (sSubGame* s : mOwnSubGames)
        s->Reset();
    SetCurrentSubGame(nullptr);
}

MivoAppBase* TLocationBase::GetLocationApp() const
{
    // The application given at construction wins; the global one stands in when there was none, so
    // the result can still be null and callers test it.
    return mApp != nullptr ? mApp : GetMivoApp();
}

// Appends to both lists and clears neither, so a caller can gather the groups of several sources;
// AreOwnGroupsLoading() passes empty lists to get this location's alone.
void TLocationBase::GetResourceGroups(NameList& groups, NameList& atlases)
{
    const sLocationDesc& desc = GetDesc();
    groups.insert(groups.end(), desc.mGroups.begin(), desc.mGroups.end());
    atlases.insert(atlases.end(), desc.mAtlases.begin(), desc.mAtlases.end());
}

void TLocationBase::GetMinigameResourceGroups(NameList& groups, NameList& atlases)
{
    const sLocationDesc& desc = GetDesc();
    groups.insert(groups.end(), desc.mMinigameGroups.begin(), desc.mMinigameGroups.end());
    atlases.insert(atlases.end(), desc.mMinigameAtlases.begin(), desc.mMinigameAtlases.end());
}

// ---------------------------------------------------------------- screen stack, frame, drawing

void TLocationBase::AddedToManager(WidgetManager* manager)
{
    // The base is attached first, then the cover goes if the description asks for it, and only
    // then does the derived class begin, on a location already known to its manager.
    TakeUseGamesBase::AddedToManager(manager);
    if (GetDesc().mCoverOffAtAttach)
        ClosePopupWidget();
    BeginLocation();
}

void TLocationBase::UpdateF(float dt)
{
    // The derived class's step comes last, so UpdateLocation() sees the strip laid out and the
    // searches refreshed for this frame.
    TakeUseGamesBase::UpdateF(dt);
    if (mInventory)
        mInventory->LayoutItems(dt);
    for (HOSubgame* search : mSearches)
        search->Refresh();
    UpdateLocation(dt);
}

void TLocationBase::Draw(Graphics* g)
{
    // Without a current sub-scene a null scene is passed on. HandOverNow() brings this about on
    // purpose by clearing the current pointer before the screens are exchanged.
    DrawSceneFrame(g, mCurrentSubGame != nullptr ? mCurrentSubGame->mScene.get() : nullptr, mCarried,
                   GetDesc().mOverlayBeforeParticles);
}

// Brings the location back to its state before the build; InitScene() starts with it, so a second
// build doesn't add to the first one's objects.
void TLocationBase::mReset()
{
    // The derived class drops its own links first, then the objects and slots go, then the
    // searches and the base are reset. The sub-scenes' records are reset after the base, and the
    // first one is made current again at the end.
    ResetOwnState();
    for (sSubGame* s : mOwnSubGames) {
        s->mObjects.clear();
        s->mSlots.clear();
    }
    for (HOSubgame* search : mSearches)
        search->Reset();
    TakeUseGamesBase::mReset();
    for (sSubGame* s : mOwnSubGames)
        s->Reset();
    if (!mOwnSubGames.empty())
        SetCurrentSubGame(mOwnSubGames.front());
}

// ---------------------------------------------------------------- build

void TLocationBase::StartSceneInit()
{
    // The build isn't done at once but when this command ends, after the leave delay. The call is
    // transient, so it has no name for a save to hold.
    const CommandPtr init = AddCommand(TCommand::Action(), 0.0f, GetLeaveDelay(), false);
    init->AddFinishFunction(nsFunctionInfo::Transient([this] { RunInitScene(); }));
}

bool TLocationBase::AreOwnGroupsLoading()
{
    // With no background loading going on the answer is no, whatever state the groups are in.
    if (!IsBackgroundLoading())
        return false;
    NameList groups;
    NameList atlases;
    GetResourceGroups(groups, atlases);
    for (const char* name : groups) {
        // A null name is skipped, and a group that isn't known counts as nothing to wait for;
        // otherwise a wrong name in the description would hold up the build for as long as the
        // loader runs.
        if (name == nullptr)
            continue;
        const std::shared_ptr<cResInstance>& group = GetNamedValue(name);
        if (group && !group->IsLoaded())
            return true;
    }
    return false;
}

void TLocationBase::RunInitScene()
{
    // The scene files name pictures of the location's groups: the build waits while the loader still brings
    // them in (a loader that has stopped leaves nothing to wait for).
    if (AreOwnGroupsLoading()) {
        // Each try that finds a group still loading queues the next one after kGroupsPollDelay and
        // returns. The chain ends with the first try that finds none, and that one builds the
        // scene.
        const CommandPtr retry = AddCommand(TCommand::Action(), 0.0f, kGroupsPollDelay, false);
        retry->AddFinishFunction(nsFunctionInfo::Transient([this] { RunInitScene(); }));
        return;
    }
    InitScene();
}

// Needs a sub-scene whose scene exists and is loaded: the clips are looked up by path in it, so a
// call before Load() would find nothing to replace.
void TLocationBase::BindSceneWidgets(sSubGame& subGame)
{
    Scene& scene = *subGame.mScene;
    const sLocationDesc& desc = GetDesc();
    // The menu and the strip are single widgets put into each own sub-scene's tree, while the
    // items' container is the sub-scene's own.
    if (mMenu)
        scene.ReplaceWithContent("_root.Menu", mMenu, "Menu", false);
    // A location's own clip names (the entrance's) hold the strip and the items as the common ones do: a child
    // name other than the clip's would find nothing to replace, and the strip would stay unplaced and undrawn.
    if (mInventory)
        scene.ReplaceWithContent(desc.mInventoryClip, mInventory, ClipName(desc.mInventoryClip), true);
    scene.ReplaceWithContent(desc.mItemsClip, subGame.mContainer, ClipName(desc.mItemsClip), false);
    // Empty now: Draw puts the carried item there for the time the scene is drawn.
    scene.ReplaceWithContent("_root.Picked", nullptr, "Picked", false);
}

// The whole build in its order: reset, music and counters, texts, scene files, widgets, objects,
// items, hints, story, and at last the request for the saved state. Steps that create objects work
// on the current sub-scene, so the order and the switches between them matter.
void TLocationBase::InitScene()
{
    const sLocationDesc& desc = GetDesc();
    mReset();
    sSubGame* first = mOwnSubGames.empty() ? nullptr : mOwnSubGames.front();
    SetCurrentSubGame(first);

    // The music and the counters are set before anything is loaded, and each is left out when its
    // service or the profile is missing.
    if (const std::shared_ptr<MusicInterface> music = System::GetMusicInterface())
        SelectNotedPlaylist(*music, GetClassName());
    if (GetCurrentProfile())
        if (const std::shared_ptr<GameStatsCollector> stats = CurrentStatsCollector()) {
            // A negative count in the description means the location has none to announce and the
            // collector keeps its number; zero is a real count and is set.
            if (desc.mObservations >= 0)
                stats->SetObservationCount(desc.mObservations);
            if (desc.mTraces >= 0)
                stats->SetTraceCount(desc.mTraces);
        }

    MivoAppBase* app = GetLocationApp();
    // The texts come before the scene files, whose variables and hints name them.
    if (app != nullptr)
        for (const std::string& file : desc.mLocalizedFiles)
            app->LoadProperties(file, false);

    // Emptied first because the loop below appends: after a second build the roots have to match
    // the sub-scenes by index again.
    mSceneFileRoots.clear();
    // Sub-scenes and files are paired by index up to the shorter list; a sub-scene without a file
    // of its own stays unloaded.
    for (size_t i = 0; i < mOwnSubGames.size() && i < desc.mSceneFiles.size(); ++i) {
        sSubGame* s = mOwnSubGames[i];
        // The owner is set before Load(), so it is already known while the file is read.
        s->mScene->SetOwner(this);
        // Items of a scene file land in the sub-scene being loaded.
        SetCurrentSubGame(s);
        s->mScene->Load(desc.mSceneFiles[i]);
        // As the file has it, before the build and the story add to it: what a save of an earlier build lacks.
        const std::shared_ptr<ClipBase> root = s->mScene->GetRoot();
        // A clone, since the live tree is changed by the widgets, the build and play. A scene
        // without a root still adds a null entry, which keeps the index of the later ones right.
        mSceneFileRoots.push_back(root ? root->Clone() : nullptr);
    }
    // The loop left the last loaded sub-scene current. Back to the first one here, or the machete,
    // BuildScene() and the items would work on the wrong sub-scene.
    SetCurrentSubGame(first);
    for (sSubGame* s : mOwnSubGames)
        BindSceneWidgets(*s);

    if (desc.mGivesMachete)
        GiveMachete();
    // The derived class builds its objects before the description's items are placed, both in the
    // first sub-scene unless BuildScene() itself switches.
    BuildScene();
    PlaceItems(desc.mItems);

    ShowMajorHint(true);
    if (mMenu && desc.mResetsHintRecharge)
        mMenu->ResetHintRecharge();
    // The loads and the build left every sub-scene's objects live; only the first takes clicks now.
    for (sSubGame* s : mOwnSubGames)
        if (s != first)
            BlockSubGame(*s);
    for (HOSubgame* search : mSearches)
        BlockSubGame(search->GetSubGame());
    // Entered after the others are blocked, so at no moment do two sub-scenes take clicks as the
    // current one.
    if (first != nullptr)
        EnterFirstSubGame(*first);
    AddHints();

    if (!desc.mCriticalMoments.empty()) {
        // The critical moments have a scene of their own, apart from the sub-scenes; a description
        // that names no file leaves the pointer as it was.
        mCriticalMoments = Scene::Create();
        mCriticalMoments->SetOwner(this);
        mCriticalMoments->Load(desc.mCriticalMoments);
    }
    // The story starts as in a new game even when a save is going to be read: the load requested
    // below then replaces what it set.
    StartStory();

    if (!desc.mNotebookId.empty() && app != nullptr)
        if (const std::shared_ptr<NotebookInfo> notebook = NotebookOf(app))
            notebook->MarkLocationDiscovered(desc.mNotebookId);

    // Last, so a saved state lands on the scene just built; serving the load lifts the cover.
    RequestLoad();
    if (desc.mSaveAfterLoad)
        RequestSave();
}

std::shared_ptr<Item> TLocationBase::GiveMachete()
{
    std::shared_ptr<Item> machete;
    // Both answers are tested: a call that reports success but hands back no item still ends with
    // null here.
    if (!GiveItem(kMachete, machete) || !machete)
        return nullptr;
    using std::placeholders::_1;
    using std::placeholders::_2;
    // Bound as a named function, not a transient one, so that a save can hold the item's handler
    // and find it again.
    machete->SetOnUsed(nsFunctionInfo::Bind(&ItemsUseAnimations::mMacheteAnim, _1, _2));
    return machete;
}

eUseResult TLocationBase::WarnUse(std::shared_ptr<Item>& item, const char* name, const char* textVar)
{
    // UseWrongItem tells the caller that a warning has answered the use; UseNotHandled leaves it
    // free to try something else with the item.
    return WarnIfItem(item, name, textVar, false) ? UseWrongItem : UseNotHandled;
}

eUseResult TLocationBase::WarnUse(const std::shared_ptr<Item>& item, std::initializer_list<sItemWarning> warnings)
{
    // A copy of the pointer, because WarnIfItem() takes one it may change and the caller's is
    // const. The warnings are tried in order and the first that fits ends the loop, so a narrow
    // one belongs before a broad one.
    std::shared_ptr<Item> held = item;
    for (const sItemWarning& warning : warnings)
        if (WarnIfItem(held, warning.mName, warning.mTextVar, warning.mByType))
            return UseWrongItem;
    return UseNotHandled;
}

// The table ends with a row whose name is null, and a null table counts as empty. kLooseItems of
// the entrance, for example, yields four items and stops at its fifth row. A row whose item can't
// be created is skipped and the rest go on.
void TLocationBase::PlaceItems(const sItemDescriptor* table)
{
    for (const sItemDescriptor* row = table; row != nullptr && row->mName != nullptr; ++row)
        if (const std::shared_ptr<Item> item = CreateItem(*row))
            PlaceObjectRecorded(item, true);
}

std::shared_ptr<ItemSlot> TLocationBase::MakeSlot(const char* parent, const std::string& name, const std::string& def,
                                                  const char* type, const char* right, const SlotHandler& onRight,
                                                  const SlotHandler& onChanged, const ActiveObject::UseHandler& use)
{
    if (mCurrentSubGame == nullptr)
        return nullptr;
    // Two conditions: what the slot takes, by type, and what counts as right. With type "Crystal"
    // and right "BlCrys" it takes an orange crystal, but only the blue one is right. With a null
    // right the type decides both, so whatever it takes is right.
    ItemCondition* rightOne =
        right != nullptr ? static_cast<ItemCondition*>(new ItemNameCondition(right)) : new ItemTypeCondition(type);
    const std::shared_ptr<ItemSlot> slot =
        CreateItemSlot(parent, name.c_str(), def.c_str(), new ItemTypeCondition(type), rightOne, onRight);
    if (!slot)
        return nullptr;
    // The change and use handlers are optional: an empty one isn't set, so it can't overwrite what
    // the slot already has.
    if (onChanged)
        slot->SetOnItemChanged(onChanged);
    if (use)
        slot->SetUseHandler(use);
    return slot;
}

// Returns false when the resource manager or one of the two pictures is missing, before anything
// is touched. True means the pictures exist, even if this scene has no such clip and nothing is
// shown.
bool TLocationBase::ShowEyes(const char* picture, const char* glow, bool glowFadesBack)
{
    ResourceManager* resources = GetGlobalResourceManager();
    if (resources == nullptr || !resources->HasImage(picture) || !resources->HasImage(glow))
        return false;
    // The remainder is 0 to 2, so the clip is Eyes1, Eyes2 or Eyes3: a random value of 7 leaves 1
    // and picks Eyes2.
    const int n = std::rand() % 3 + 1;
    const std::shared_ptr<Scene> scene = CurrentScene();
    const std::shared_ptr<ClipBase> clip = scene ? scene->GetClip(StrFormat("_root.Eyes%d", n)) : nullptr;
    if (!clip)
        return true;
    // What an earlier blink left in this clip goes first, or the pictures would pile up with each
    // call.
    clip->RemoveAllChildren();
    auto image = std::make_shared<TImageExRenderable>(picture);
    image->Play();
    clip->AddChildWithContentPtr(image, "Img");
    const std::shared_ptr<TFaderInf> fader = CreateFaderInf(glow, 0.25f, 0.25f);
    fader->SetFadeIn(true);
    fader->SetLoop(false);
    // Made ready but held: the glow starts with the step half a second later, when the eyes are
    // already there.
    fader->SetPaused(true);
    clip->AddChildWithContentPtr(fader, "Fader");
    // A blink is not worth a name in the save: a load simply starts the next one.
    const std::weak_ptr<TFaderInf> shine = fader;
    // The steps hold weak links. If the clip is emptied or the scene goes before they run, they
    // find nothing and do nothing.
    AddTrackedCommand(nsFunctionInfo::Transient([shine] {
                          if (const auto f = shine.lock())
                              f->Start();
                      }),
                      0.0f, 0.5f);
    // The fade back is asked for after one second, half a second after the glow's start, at the
    // same moment as the picture's rewind.
    if (glowFadesBack)
        AddTrackedCommand(nsFunctionInfo::Transient([shine] {
                              if (const auto f = shine.lock())
                                  f->RequestDirection(false);
                          }),
                          0.0f, 1.0f);
    const std::weak_ptr<TImageExRenderable> eyes = image;
    AddTrackedCommand(nsFunctionInfo::Transient([eyes] {
                          if (const auto e = eyes.lock())
                              e->Rewind();
                      }),
                      0.0f, 1.0f);
    return true;
}

MivoVector2 TLocationBase::AbsolutePosition(const BaseObject& object)
{
    const std::shared_ptr<TTransformTree>& transform = object.GetTransform();
    // An object without a transform isn't moved by a parent as far as is known here, so its own
    // position stands in.
    return transform ? transform->GetTranslationAbsolute() : object.GetPosition();
}

bool TLocationBase::IsItem(const std::shared_ptr<Item>& item, const char* name)
{
    return item && item->GetName() == name;
}

// Leaves mLeaving alone: the closing call runs after the delay and may itself hand over, which
// needs BeginLeaving() to succeed then.
void TLocationBase::DepartThen(const Action& closing)
{
    PlaySound(kNextLocationSound, 0, 1.0, false, 0.0f, false);
    const CommandPtr leave = AddCommand(TCommand::Action(), 0.0f, GetLeaveDelay());
    if (leave)
        leave->AddFinishFunction(closing);
}

void TLocationBase::GiveOwnSubGamesScenes()
{
    // A scene that is already there is kept, so calling this again loses nothing. InitScene() uses
    // the scenes without a test, so they have to exist by then.
    for (sSubGame* s : mOwnSubGames)
        if (!s->mScene)
            s->mScene = Scene::Create();
}

std::shared_ptr<Scene> TLocationBase::CurrentScene() const
{
    return mCurrentSubGame != nullptr ? mCurrentSubGame->mScene : nullptr;
}

std::string TLocationBase::SceneText(const std::string& variable) const
{
    const std::shared_ptr<Scene> scene = CurrentScene();
    // Without a current scene, or without the variable, the text is empty rather than an error.
    return scene ? scene->GetString(variable, "") : std::string();
}

void TLocationBase::Say(const std::string& variable)
{
    ShowMessage(SceneText(variable), 0, kTextFade);
}

std::shared_ptr<ActiveObject> TLocationBase::Object(const char* name) const
{
    if (mCurrentSubGame == nullptr)
        return nullptr;
    // Looks in the current sub-scene only and stops at the first object of that name. If that one
    // is no ActiveObject the result is null, even if another of the same name follows.
    for (const std::shared_ptr<BaseObject>& object : mCurrentSubGame->mObjects)
        if (object && object->GetName() == name)
            return std::dynamic_pointer_cast<ActiveObject>(object);
    return nullptr;
}

// ---------------------------------------------------------------- saved state

void TLocationBase::SaveState()
{
    // The base's part runs even when the location's own state is held back below.
    TakeUseGamesBase::SaveState();
    // Built but not yet given its saved state, the location holds none of the player's progress: the save on
    // disk is kept for the continue to read. After a failed load there is none to read; the fresh one is the game.
    if (IsLoadRequested() && !mSkipNextLoad)
        return;
    SaveLocationState();
}

void TLocationBase::SaveUnderCover()
{
    // Once the location is leaving, being covered by the next screen must not write it again.
    if (!mLeaving)
        TakeUseGamesBase::SaveUnderCover();
}

// Works in three parts: note the pictures and places of the scene just built, let the base read
// the save over it, then give the loaded objects the noted pictures. The first part has to be
// finished before the read, which replaces what it looks at.
void TLocationBase::LoadOwnState(boost::archive::binary_iarchive& ar)
{
    // The objects as built, before the save's replace them, and the scenes as their files have them: a save of an
    // earlier build takes today's pictures from them.
    struct sBuilt {
        // The root as the scene file has it; null for a search and for an empty place in the list.
        std::shared_ptr<Clip> mRoot;
        // Keyed by parent path and name, such as "_root.GateButt", since a name alone could occur
        // under two parents.
        std::map<std::string, sBuiltPictures> mObjects;
        ClipPlaces mPlaces;
    };
    std::vector<sBuilt> built;
    // An entry is added even for a null sub-scene, so that index i means the same sub-scene in the
    // third part.
    for (const sSubGame* s : GetSubGames()) {
        const auto own = std::find(mOwnSubGames.begin(), mOwnSubGames.end(), s);
        // For a sub-scene that isn't an own one, find() gives the end and the index is the number
        // of own sub-scenes. With two own ones a search gets 2, past the two stored roots, and so
        // a null root.
        const size_t file = static_cast<size_t>(own - mOwnSubGames.begin());
        built.push_back({s != nullptr && file < mSceneFileRoots.size() ? mSceneFileRoots[file] : nullptr, {}, {}});
        // The places are taken from the live scene, which also has the clips the build added;
        // those the file knows too are then overwritten with the file's.
        if (s != nullptr && s->mScene && s->mScene->GetRoot())
            built.back().mPlaces = BuiltPlaces(*s->mScene->GetRoot());
        // An arrow shown at the build is still sliding in from below; the file has where it rests.
        if (built.back().mRoot)
            for (const auto& [path, place] : BuiltPlaces(*built.back().mRoot))
                if (const auto it = built.back().mPlaces.find(path); it != built.back().mPlaces.end())
                    it->second = place;
        if (s != nullptr)
            for (const std::shared_ptr<BaseObject>& object : s->mObjects)
                if (object)
                    built.back().mObjects.emplace(object->GetParentPath() + "." + object->GetName(),
                                                   BuiltPicturesOf(*object));
        // Asked of the first sub-scene only: the others' scene files need not define them.
        if (s == nullptr || mOwnSubGames.empty() || s != mOwnSubGames.front())
            continue;
        // Objects the story makes later don't exist yet, but a save may hold them. Their
        // definition supplies the hit picture: a row {"_root", "Eye_Blue", "EyeBDef"} is noted as
        // "_root.Eye_Blue".
        for (const sSceneRow& row : RowsMadeLater()) {
            ObjectDef def;
            // A row without a definition or without a hit picture is skipped, so no empty picture
            // can replace a loaded one.
            if (!s->mScene || !s->mScene->GetObjectDef(row.mDef, def, ObjectDef()) ||
                def.mHitImage.empty())
                continue;
            sBuiltPictures pictures;
            pictures.mHit = def.mHitImage;
            // emplace() keeps an entry that is already there: an object that was really built goes
            // before its row.
            built.back().mObjects.emplace(std::string(row.mParent) + "." + row.mName, pictures);
        }
    }
    // The items the build gave the strip (the machete), by name: the save's strip replaces them.
    std::map<std::string, sBuiltPictures> builtStrip;
    ForEachHeldItem([&](Item& item) { builtStrip.emplace(item.GetName(), BuiltPicturesOf(item)); });
    TakeUseGamesBase::LoadOwnState(ar);
    // The count starts anew with each load and adds up the items, clips, places and objects
    // changed below.
    mPicturesTakenOnLoad = 0;
    // What the strip and the hand hold takes today's pictures as the built item of its name has them: given at the
    // build, or lying in a sub-scene until play took it.
    int heldTaken = 0;
    ForEachHeldItem([&](Item& item) {
        const sBuiltPictures* pictures = nullptr;
        // The strip as built is asked first, by name alone, then the sub-scenes in their order by
        // full path; the search ends with the first match.
        if (const auto it = builtStrip.find(item.GetName()); it != builtStrip.end())
            pictures = &it->second;
        for (size_t i = 0; pictures == nullptr && i < built.size(); ++i)
            if (const auto it = built[i].mObjects.find(item.GetParentPath() + "." + item.GetName());
                it != built[i].mObjects.end())
                pictures = &it->second;
        // An item nothing was noted for, or whose pictures already agree, is left as the save has
        // it and not counted.
        if (pictures == nullptr || !AdoptTodaysPictures(item, *pictures))
            return;
        // Sized and pressed as the picture it now shows.
        item.ShowImage(item.GetImage());
        ++heldTaken;
    });
    // The items' sizes may have changed with their pictures, so the strip is laid out again, once
    // for all of them.
    if (heldTaken > 0 && mInventory)
        mInventory->Relayout();
    mPicturesTakenOnLoad += heldTaken;
    // The list is asked for again after the read and both lengths are respected, so no index runs
    // past either.
    for (size_t i = 0; i < built.size() && i < GetSubGames().size(); ++i) {
        sSubGame* s = GetSubGames()[i];
        // Without a root from a file nothing of the sub-scene is adopted, its objects included;
        // this passes over the searches.
        if (s == nullptr || !built[i].mRoot)
            continue;
        // The clips' pictures are taken first, then fitted to the images, then placed; the objects
        // follow on the updated tree.
        mPicturesTakenOnLoad += AdoptTodaysPictures(s->mScene, *built[i].mRoot);
        if (s->mScene && s->mScene->GetRoot()) {
            mPicturesTakenOnLoad += FitToTodaysImages(*s->mScene->GetRoot());
            mPicturesTakenOnLoad += AdoptTodaysPlaces(*s->mScene->GetRoot(), built[i].mPlaces, GetClassName());
        }
        for (const std::shared_ptr<BaseObject>& object : s->mObjects)
            if (object)
                if (const auto it = built[i].mObjects.find(object->GetParentPath() + "." + object->GetName());
                    it != built[i].mObjects.end())
                    mPicturesTakenOnLoad += AdoptTodaysPictures(*object, it->second) ? 1 : 0;
    }
    // The searches resume last, when their sub-scenes have been read.
    for (HOSubgame* search : mSearches)
        search->ResumeAfterLoad();
}

// Visits the grouped items, then the floating ones, then the carried one, and skips empty
// pointers. The visitor gets a plain reference and must not add or remove items of the strip, as
// the loops are running over its lists.
void TLocationBase::ForEachHeldItem(const std::function<void(Item&)>& visit) const
{
    if (mInventory) {
        for (const Inventory::sGroup& group : mInventory->GetGroups())
            for (const std::shared_ptr<Item>& item : group.mItems)
                if (item)
                    visit(*item);
        for (const Inventory::sFloating& floating : mInventory->GetFloating())
            if (floating.mItem)
                visit(*floating.mItem);
    }
    if (mCarried)
        visit(*mCarried);
}

void TLocationBase::SaveTakeUseState(boost::archive::binary_oarchive& ar)
{
    WriteState(ar);
}

void TLocationBase::LoadTakeUseState(boost::archive::binary_iarchive& ar)
{
    ReadState(ar);
    // Runs once all fields are read, so AfterRead() can rely on the complete state.
    AfterRead();
}

// The Sync overloads come in pairs told apart by the archive: the same call writes with an output
// archive and reads with an input one. A single list of fields can so serve both directions, which
// keeps their order equal.
void TLocationBase::Sync(boost::archive::binary_oarchive& ar, HOSubgame& search)
{
    search.Save(ar);
}

void TLocationBase::Sync(boost::archive::binary_iarchive& ar, HOSubgame& search)
{
    search.Load(ar);
}

void TLocationBase::Sync(boost::archive::binary_oarchive& ar, std::function<void()>& call)
{
    // A function can't be written as data, so it is saved through nsFunctionInfo, which is why a
    // call meant to outlast a save is bound by name.
    nsFunctionInfo::SaveFunction(ar, call);
}

void TLocationBase::Sync(boost::archive::binary_iarchive& ar, std::function<void()>& call)
{
    nsFunctionInfo::LoadFunction(ar, call);
}

// ---------------------------------------------------------------- launches

void TLocationBase::LaunchMinigame(const std::shared_ptr<GamesBase>& minigame, const Action& onLeave)
{
    // Without a minigame or an application nothing is queued and onLeave is never set.
    MivoAppBase* app = GetLocationApp();
    if (!minigame || app == nullptr)
        return;
    // Set before the push is queued, so the minigame has it however soon it is left; an empty
    // action leaves the minigame's own in place.
    if (onLeave)
        minigame->SetDetachAction(onLeave);
    SetIdleTime(kIdleAfterLaunch);
    // The push waits for the leave delay. The captured pointer keeps the minigame alive until
    // then, even if the caller lets go of it.
    AddTrackedCommand(nsFunctionInfo::Transient([this, app, minigame] {
                          // The location stands still under the minigame: a comment left running would come back
                          // with it, long after what it spoke of.
                          DropPassingMessage();
                          app->PushScreen(minigame, false);
                      }),
                      0.0f, GetLeaveDelay());
}

std::shared_ptr<TrapMiniGame> TLocationBase::MakeTrapGame(const std::string& letter, const Action& onWin,
                                                          const Action& onClose)
{
    MivoAppBase* app = GetLocationApp();
    if (app == nullptr)
        return nullptr;
    auto game = std::make_shared<TrapMiniGame>(app, letter);
    game->SetOnWin(onWin);
    game->SetOnClose(onClose);
    return game;
}

void TLocationBase::PushScreenLater(const std::shared_ptr<Widget>& screen)
{
    MivoAppBase* app = GetLocationApp();
    if (!screen || app == nullptr)
        return;
    // Unlike LaunchMinigame() this neither touches the idle time nor drops a running comment, and
    // the call doesn't use the location itself.
    const CommandPtr push = AddCommand(TCommand::Action(), 0.0f, GetLeaveDelay(), false);
    push->AddFinishFunction(nsFunctionInfo::Transient([app, screen] { app->PushScreen(screen, false); }));
}

void TLocationBase::ReturnFromMinigame()
{
    // The return starts from menu layout 2 and ends in 0.
    ReturnToInventoryLayout(2);
}

void TLocationBase::ReturnToInventoryLayout(int fromLayout)
{
    // The items are off while the menu changes its layout, so none can be taken from a strip in
    // motion; each path below that has a strip turns them on again.
    if (mInventory)
        mInventory->SetItemsEnabled(false);
    // Without a menu there is no change to wait for, and the items are enabled at once.
    if (!mMenu) {
        if (mInventory)
            mInventory->SetItemsEnabled(true);
        return;
    }
    // A negative layout means: start from the one the menu is in.
    if (fromLayout >= 0)
        mMenu->SetMode(fromLayout);
    // The strip is made active by the callback of the layout change, not here.
    if (mInventory)
        mMenu->ChangeMode(0, nsFunctionInfo::Bind(&Inventory::mSetActive, mInventory, true));
    else
        mMenu->ChangeMode(0, nullptr);
}

std::shared_ptr<Cutscene> TLocationBase::MakeCutscene(const std::string& file)
{
    MivoAppBase* app = GetLocationApp();
    if (app == nullptr)
        return nullptr;
    const std::vector<sCutsceneDesc>& cutscenes = GetDesc().mCutscenes;
    // The file is the key to its scene, groups and atlases in the description. One that isn't
    // listed is reported and gives null, as its pictures couldn't be loaded.
    const auto found = std::find_if(cutscenes.begin(), cutscenes.end(),
                                    [&file](const sCutsceneDesc& c) { return c.mFile == file; });
    if (found == cutscenes.end()) {
        std::cerr << "Cutscene " << file << " is not in the location's description\n";
        return nullptr;
    }
    auto cutscene = std::make_shared<Cutscene>(app, file, found->mScene);
    for (const char* group : found->mGroups)
        cutscene->AddResourceGroup(group);
    for (const char* atlas : found->mAtlases)
        cutscene->AddAtlas(atlas);
    cutscene->SetFade(true);
    return cutscene;
}

std::shared_ptr<Cutscene> TLocationBase::ShowCutscene(const std::string& file, const Action& end)
{
    std::shared_ptr<Cutscene> cutscene = MakeCutscene(file);
    // May be handed a null cutscene, which PushCutscene() ignores; the caller then gets the null
    // back, and its end isn't run.
    PushCutscene(cutscene, end);
    return cutscene;
}

const TLocationBase::sLaunchDesc* TLocationBase::FindLaunch(const std::string& minigame) const
{
    for (const sLaunchDesc& launch : GetDesc().mLaunches)
        if (launch.mMinigame == minigame)
            return &launch;
    std::cerr << "Minigame " << minigame << " has no launch groups in the location's description\n";
    return nullptr;
}

void TLocationBase::PushCutscene(const std::shared_ptr<Cutscene>& cutscene, const Action& end)
{
    MivoAppBase* app = GetLocationApp();
    if (!cutscene || app == nullptr)
        return;
    // The cutscene covers the location, which saves itself: the save holds the end still to come.
    if (end) {
        // The end belongs to a story step of the location, and the cutscene's finish merely ends
        // that step. The step has to begin before the push below.
        const CommandPtr step = BeginStoryStep(end);
        cutscene->SetOnFinished(nsFunctionInfo::Transient([this, step] { EndStoryStep(step); }));
    }
    app->PushScreen(cutscene, false);
}

void TLocationBase::EnterSearch(HOSubgame& search)
{
    const CommandPtr enter = AddCommand(TCommand::Action(), 0.0f, GetLeaveDelay(), false);
    HOSubgame* target = &search;
    // After the delay the sub-scene is switched first and the search started second, so Start() is
    // given the search's own sub-scene as the current one.
    enter->AddFinishFunction(nsFunctionInfo::Transient([this, target] {
        SwitchSubGame(&target->GetSubGame());
        target->Start(mCurrentSubGame);
    }));
}

void TLocationBase::LeaveSearch(HOSubgame& search, sSubGame& back)
{
    SwitchSubGame(&back);
    // The same call as on entering, but after the switch it is given the sub-scene returned to.
    // Leaving has no delay.
    search.Start(mCurrentSubGame);
}

// ---------------------------------------------------------------- leaving

bool TLocationBase::BeginLeaving()
{
    // The first caller gets true and the right to leave; later ones get false. That way a double
    // click can't close or hand over twice.
    if (mLeaving)
        return false;
    mLeaving = true;
    return true;
}

std::shared_ptr<GamesBase> TLocationBase::CreateNext(const std::string& className)
{
    if (mLeaving)
        return nullptr;
    // The next location is made before this one is marked as leaving: if the factory gives none,
    // the player can go on here.
    return LocationFactory::Create(className, GetLocationApp());
}

void TLocationBase::Close()
{
    // A location on its way out writes no save over the one its hand-over left.
    if (mLeaving)
        return;
    TakeUseGamesBase::Close();
}

void TLocationBase::CloseScene()
{
    if (!BeginLeaving())
        return;
    // Marked as leaving at once, but popped only after the delay; in between, Close() and
    // SaveUnderCover() do nothing.
    const CommandPtr close = AddCommand(TCommand::Action(), 0.0f, GetLeaveDelay(), false);
    close->AddFinishFunction(nsFunctionInfo::Transient([this] {
        if (MivoAppBase* app = GetLocationApp())
            app->PopScreen();
    }));
    // Reported with false, where the hand-overs to a next location report true.
    close->AddFinishFunction(nsFunctionInfo::Transient([this] { StatsReportLocationFinished(this, false); }));
}

bool TLocationBase::GoToNextLocation(const std::string& className)
{
    const std::shared_ptr<GamesBase> next = CreateNext(className);
    // The order of the test matters: BeginLeaving() is reached only with a next location in hand,
    // so a failed call changes nothing.
    if (!next || !BeginLeaving())
        return false;
    mNextLocation = next;
    PlaySound(kNextLocationSound);
    const CommandPtr handOver = AddCommand(TCommand::Action(), 0.0f, GetLeaveDelay(), false);
    // The exchange happens after the delay, while the music's fade and the report below happen
    // right away.
    handOver->AddFinishFunction(nsFunctionInfo::Transient([this, next] {
        if (MivoAppBase* app = GetLocationApp())
            app->ReplaceScreen(this, next);
    }));
    FadeOutCurrentMusic();
    StatsReportLocationFinished(this, true);
    return true;
}

bool TLocationBase::HandOverNow(const std::string& className, const std::shared_ptr<Widget>& coveringCutscene)
{
    const std::shared_ptr<GamesBase> next = CreateNext(className);
    MivoAppBase* app = GetLocationApp();
    // BeginLeaving() stands last for its side effect: a missing location or application ends the
    // test before the mark is set.
    if (!next || app == nullptr || !BeginLeaving())
        return false;
    mNextLocation = next;
    // The cutscene lies above this location and is taken off first, so that the exchange leaves
    // the next location uncovered.
    if (coveringCutscene)
        app->RemoveScreen(coveringCutscene.get());
    // Nothing of this location is drawn any more.
    SetCurrentSubGame(nullptr);
    // No delay and no sound here, unlike GoToNextLocation(): the exchange is done within this
    // call.
    app->ReplaceScreen(this, next);
    FadeOutCurrentMusic();
    StatsReportLocationFinished(this, true);
    return true;
}

bool TLocationBase::HandOverThroughLabyrinth(const std::string& className,
                                             const std::shared_ptr<TLabirynth>& labyrinth)
{
    const std::shared_ptr<GamesBase> next = CreateNext(className);
    MivoAppBase* app = GetLocationApp();
    if (!next || !labyrinth || app == nullptr || !BeginLeaving())
        return false;
    mNextLocation = next;
    // The labyrinth and this location both hold the next one.
    labyrinth->SetNextLocation(next);
    // The labyrinth outlives this location's commands: it finds the location through a weak link.
    const std::weak_ptr<Widget> self = GetSelfRef();
    const std::weak_ptr<TLabirynth> maze = labyrinth;
    labyrinth->SetOnFinished(nsFunctionInfo::Transient([app, self, maze] {
        // If this location is gone already, there is nothing to report or remove.
        const std::shared_ptr<Widget> location = self.lock();
        if (!location)
            return;
        // Completed once the labyrinth is through: a player who leaves the game inside it comes back to this
        // location's gate, and the next pass must not count it again.
        const std::shared_ptr<TLabirynth> through = maze.lock();
        // Neither won nor skipped means no report, but the location is removed from the screens
        // all the same.
        if (through && (through->IsWon() || through->IsSkipped()))
            if (auto* base = dynamic_cast<TLocationBase*>(location.get()))
                StatsReportLocationFinished(base, true);
        app->RemoveScreen(location.get());
    }));
    PushScreenLater(labyrinth);
    return true;
}

// ---------------------------------------------------------------- delayed steps

TLocationBase::CommandPtr TLocationBase::ShowPointerLater(const std::shared_ptr<MinigamePointer>& pointer, bool show,
                                                          float delay)
{
    // A null result means that nothing was queued, so callers that keep the command have to test
    // it.
    if (!pointer)
        return nullptr;
    // Bound by name and holding the pointer itself, so the step can be kept by a save and its
    // target lives until it runs.
    return AddTrackedCommand(nsFunctionInfo::Bind(&MinigamePointer::mMinigamePointerEnable, pointer, show), 0.0f,
                             delay);
}

TLocationBase::CommandPtr TLocationBase::SetInventoryActiveLater(bool active, float delay)
{
    if (!mInventory)
        return nullptr;
    return AddTrackedCommand(nsFunctionInfo::Bind(&Inventory::mSetActive, mInventory, active), 0.0f, delay);
}

TLocationBase::CommandPtr TLocationBase::SetInventoryLockedLater(bool locked, float delay)
{
    // A weak link, unlike the named binding in SetInventoryActiveLater(): the step doesn't keep
    // the strip alive and does nothing once it is gone.
    const std::weak_ptr<Inventory> inventory = mInventory;
    return AddTrackedCommand(nsFunctionInfo::Transient([inventory, locked] {
                                 if (const std::shared_ptr<Inventory> strip = inventory.lock())
                                     strip->SetLocked(locked);
                             }),
                             0.0f, delay);
}

TLocationBase::CommandPtr TLocationBase::PostponeIdleTimerLater(float seconds, float delay)
{
    return AddTrackedCommand(nsFunctionInfo::Transient([seconds] { PostponeIdleTimer(seconds); }), 0.0f, delay);
}

TLocationBase::CommandPtr TLocationBase::ShowMessageLater(const std::string& textId, float delay)
{
    // The id is copied into the call, so the caller's string may be gone by then; the text is
    // looked up when the step runs.
    return AddTrackedCommand(nsFunctionInfo::Transient([this, textId] { ShowMessage(textId); }), 0.0f, delay);
}

// ---------------------------------------------------------------- hint chains as tables of steps

namespace {

// The first step's condition, each further step joined on in turn: ((a . b) . c), the shape saves hold.
template <class Join>
TakeUseGamesBase::SharedCnd JoinSteps(const std::vector<int>& steps, Join join)
{
    // No steps give an empty condition, not one that can't be met.
    if (steps.empty())
        return TakeUseGamesBase::SharedCnd();
    // Steps {3, 5, 7} become ((3 . 5) . 7), and a single step is returned as it is, without a
    // join.
    TakeUseGamesBase::SharedCnd joined = RequiredHint::Create(steps.front());
    for (size_t i = 1; i < steps.size(); ++i)
        joined = join(joined, steps[i]);
    return joined;
}

} // namespace

TakeUseGamesBase::SharedCnd TLocationBase::AllOf(const std::vector<int>& steps)
{
    return JoinSteps(steps, [](const SharedCnd& a, int step) { return And::Make(a, step); });
}

TakeUseGamesBase::SharedCnd TLocationBase::AnyOf(const std::vector<int>& steps)
{
    return JoinSteps(steps, [](const SharedCnd& a, int step) { return Or::Make(a, step); });
}

void TLocationBase::AddHintSteps(const std::vector<sHintStep>& steps)
{
    for (const sHintStep& row : steps) {
        // A condition given in mWhen wins and mAfter is then ignored; otherwise all steps in
        // mAfter are required, and with an empty mAfter the hint has no condition.
        const SharedCnd when = row.mWhen.mCondition ? row.mWhen : AllOf(row.mAfter);
        HintPtr hint;
        switch (row.mKind) {
        case eHintKind::Pick:
            hint = AddPickHint(row.mStep, row.mSubGame, row.mItem, row.mCount, when);
            break;
        case eHintKind::Click:
            hint = AddClickHint(row.mStep, row.mSubGame, row.mObject, row.mCount, when);
            break;
        case eHintKind::Use:
            hint = AddUseHint(row.mStep, row.mSubGame, row.mItem, row.mObject, row.mCount, when);
            break;
        case eHintKind::Pattern: {
            // The pattern hint is made here and added by hand, because the row may want the
            // pointer in its own type, which the common HintPtr has lost.
            const auto pattern = std::make_shared<PatternHint>(GetSelfPtr(), row.mStep, row.mCount, row.mSubGame,
                                                               row.mPattern);
            AddHint(pattern, when);
            if (row.mKeep.mPattern != nullptr)
                *row.mKeep.mPattern = pattern;
            // Handed on as a common hint too, so a pattern row can fill both of its keep places.
            hint = pattern;
            break;
        }
        }
        // The row's pointer leads to a place of the caller's that receives the hint; null means it
        // isn't wanted. It has to be valid just during this call.
        if (row.mKeep.mHint != nullptr)
            *row.mKeep.mHint = hint;
    }
}

} // namespace Mivo
