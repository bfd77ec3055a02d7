// TLocationBase: what every chapter location shares, done once: its sub-scenes and hidden-object searches
// registered in the save's order, the scene build queued after the attach with its common steps around the
// class's own, drawing with the carried item and the overlay last, the own fields saved after the take/use
// state, the launches of minigames, cutscenes and searches, the close to the main menu and the hand-over to
// the next location through the location factory. Leaving, either way, happens once per location object.
// The steps several locations take alike live here too, once: the scene's texts, item slots, lists of item
// warnings, the trap game, the delayed push, the departure and the eyes in the dark.
#pragma once

#include "base/Utils.h"
#include "bindings/BoundCall.h"
#include "game/core/ActiveObject.h"
#include "game/core/TakeUseGamesBase.h"
#include "game/locations/SceneRows.h"
#include "game/core/SoundIds.h"

#include <array>
#include <cstddef>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace Mivo {

class Clip;
class Cutscene;
class HOSubgame;
class Item;
class ItemSlot;
class MinigamePointer;
class Scene;
class TLabirynth;
class TrapMiniGame;

class TLocationBase : public TakeUseGamesBase {
public:
    static constexpr const char* kNextLocationSound = Snd::SND_COMMON_NEXT_LOCATION;
    static constexpr const char* kCutsceneScene = "properties\\SceneCutscene.xml";
    // The idle-hint countdown while a launched minigame is up.
    static constexpr float kIdleAfterLaunch = 30.0f;
    // The fade of a location's texts.
    static constexpr float kTextFade = 0.2f;

    // A cutscene the location shows: its description file and the groups and atlases it loads.
    struct sCutsceneDesc {
        sCutsceneDesc(std::string file, NameList groups, NameList atlases, std::string scene = kCutsceneScene)
            : mFile(std::move(file)), mGroups(std::move(groups)), mAtlases(std::move(atlases)),
              mScene(std::move(scene))
        {
        }
        std::string mFile;
        NameList mGroups;
        NameList mAtlases;
        // The scene it plays in.
        std::string mScene;
    };
    // A minigame launched from the location that loads other groups than the description's minigame groups.
    struct sLaunchDesc {
        std::string mMinigame;
        NameList mGroups;
        NameList mAtlases;
    };

    // What a location tells the frame about itself; the build reads it. Constant per class.
    struct sLocationDesc {
        // The notebook's location id ("A", "D1"); empty: none is marked discovered by the build.
        std::string mNotebookId;
        // Localized texts read before the scene files, not required.
        std::vector<std::string> mLocalizedFiles;
        // One scene file per own sub-scene, in the order the class registered them.
        std::vector<std::string> mSceneFiles;
        // The critical-moments scene; empty: none. The data's folder is spelled "properties/CryticMoments/".
        std::string mCriticalMoments;
        // The level's totals for the statistics; negative: left as they are.
        int mObservations = -1;
        int mTraces = -1;
        // The build asks for a save right after the load.
        bool mSaveAfterLoad = true;
        // The attach hides the cover at once instead of fading it when the load is served.
        bool mCoverOffAtAttach = false;
        // The build gives the player the machete, with its swing, before the class's objects.
        bool mGivesMachete = false;
        // Loose items the build creates and places after the class's objects; ended by a null name.
        const sItemDescriptor* mItems = nullptr;
        // The build resets the HUD's hint recharge.
        bool mResetsHintRecharge = true;
        // Draw puts the overlay before the particles.
        bool mOverlayBeforeParticles = false;
        // The clips of each own sub-scene that hold the HUD's inventory strip and the sub-scene's items; the
        // replacements keep the clips' names.
        const char* mInventoryClip = "_root.Inventory";
        const char* mItemsClip = "_root.Items";
        // The resource groups and atlases of the location's own scenes, and of its minigames and cutscenes.
        NameList mGroups;
        NameList mAtlases;
        NameList mMinigameGroups;
        NameList mMinigameAtlases;
        // Each cutscene the location shows, and the minigames with groups of their own, looked up by the frame.
        std::vector<sCutsceneDesc> mCutscenes;
        std::vector<sLaunchDesc> mLaunches;
    };

    // One object to build, its names taken from a rows header: the clip it goes under, its name and definition,
    // its click and use handlers (bound by name, so a save keeps them) and the saved handle, or saved list, that
    // holds it. T is the location, F its saved fields; empty parts are left out.
    template <class T, class F = typename T::sSavedFields>
    struct sObjectRow {
        const char* mParent;
        const char* mName;
        const char* mDef;
        void (T::*mClick)(ActiveObject&) = nullptr;
        eUseResult (T::*mUse)(ActiveObject&, std::shared_ptr<Item>&) = nullptr;
        std::shared_ptr<ActiveObject> F::*mHandle = nullptr;
        std::vector<std::shared_ptr<ActiveObject>> F::*mList = nullptr;
    };

    // The handlers of a row whose names come from the location's rows header (sSceneRow, sSceneFamily).
    template <class T, class F = typename T::sSavedFields>
    struct sRowHandlers {
        void (T::*mClick)(ActiveObject&) = nullptr;
        eUseResult (T::*mUse)(ActiveObject&, std::shared_ptr<Item>&) = nullptr;
        std::shared_ptr<ActiveObject> F::*mHandle = nullptr;
        std::vector<std::shared_ptr<ActiveObject>> F::*mList = nullptr;
    };
    // Handlers keyed to a row of the header's table by its place there (the header's enum), so a row cannot
    // lose its name to its handlers.
    template <class T, class F = typename T::sSavedFields>
    struct sRowBinding {
        int mRow;
        sRowHandlers<T, F> mHandlers;
    };
    // A table's row from a header's names and the handlers bound to them.
    template <class T, class F>
    static sObjectRow<T, F> Bound(const char* parent, const char* name, const char* def,
                                  const sRowHandlers<T, F>& handlers)
    {
        return {parent, name, def, handlers.mClick, handlers.mUse, handlers.mHandle, handlers.mList};
    }
    // True when no two bindings name the same row and each names one of the table's.
    template <class T, class F, size_t M>
    static constexpr bool BindsRowsOnce(const sRowBinding<T, F> (&bindings)[M], size_t rows)
    {
        for (size_t i = 0; i < M; ++i) {
            if (bindings[i].mRow < 0 || static_cast<size_t>(bindings[i].mRow) >= rows)
                return false;
            for (size_t j = i + 1; j < M; ++j)
                if (bindings[i].mRow == bindings[j].mRow)
                    return false;
        }
        return true;
    }

    static constexpr sItemDescriptor kMachete = ItemRows::kMachete;

    // A location save's surrogate: the derived class registers its sub-scenes; nothing is read or inserted.
    TLocationBase();
    // Without an application, the surrogate.
    explicit TLocationBase(MivoAppBase* app);
    ~TLocationBase() override;

    virtual const sLocationDesc& GetDesc() const = 0;
    // The description's groups and atlases.
    void GetResourceGroups(NameList& groups, NameList& atlases) override;
    void GetMinigameResourceGroups(NameList& groups, NameList& atlases) override;

    // ---- the scene operations every location shares

    // The statistics level begun (base), the cover hidden when the class asks for it, then BeginLocation.
    void AddedToManager(WidgetManager* manager) override;
    // The take/use update, the inventory's layout, the searches' cursors, then UpdateLocation.
    void UpdateF(float dt) override;
    // Nothing without a current sub-scene; else its scene with the carried item in "_root.Picked", the
    // particles, then the overlay last.
    void Draw(Graphics* g) override;
    // The class's own handles and flags (ResetOwnState), the own sub-scenes' lists, the searches, the
    // take/use reset, then the sub-scene records; the first sub-scene current again.
    void mReset() override;
    // InitScene after the leave delay, so the build runs at the next command update, never in the attach.
    void StartSceneInit() override;
    // SaveState, then the close; nothing once the location is leaving.
    void Close() override;
    // Once per location: after the leave delay the screen is popped and the location reported left.
    void CloseScene() override;
    // The carried item back, then the location save.
    void SaveState() override;
    // As a cover's save; none once the location is leaving (its hand-over's save stands).
    void SaveUnderCover() override;
    // The own fields, after the take/use state: WriteState and ReadState.
    void SaveTakeUseState(boost::archive::binary_oarchive& ar) override;
    void LoadTakeUseState(boost::archive::binary_iarchive& ar) override;

    // The scene build: the common steps in order around the class's BuildScene, AddHints and StartStory,
    // ending with the load request (and the save request when the class asks for it).
    void InitScene();
    // The saved state read back; then each search resumes what the save cut short.
    void LoadOwnState(boost::archive::binary_iarchive& ar) override;
    // Every item of the strip (in flight too) and the one carried.
    void ForEachHeldItem(const std::function<void(Item&)>& visit) const;

    // ---- launches

    // The minigame over the location: its leaving action (run when its screen leaves, however it ended), the
    // idle countdown at 30 s, the push after the leave delay.
    void LaunchMinigame(const std::shared_ptr<GamesBase>& minigame, const Action& onLeave = nullptr);
    // The trap minigame of the location's letter, with its win and its close (steps bound by name, so a save
    // keeps them); null without an application. H, I and L each set one up.
    std::shared_ptr<TrapMiniGame> MakeTrapGame(const std::string& letter, const Action& onWin, const Action& onClose);
    // The screen pushed over the location after the leave delay, and nothing else: the step is not tracked, so
    // no save keeps it, and the idle countdown is left as it is (what LaunchMinigame adds).
    void PushScreenLater(const std::shared_ptr<Widget>& screen);
    // Back from a minigame: the inventory's items off, the HUD at once in the minigame layout and then into the
    // inventory layout, which turns the items on again at its end.
    void ReturnFromMinigame();
    // The same with the HUD put first in the layout given (a search's list, say), or left in its own when negative.
    void ReturnToInventoryLayout(int fromLayout);
    // The description's cutscene of that file with its groups and atlases, faded, not pushed; null without an
    // application or when the description has no such cutscene (said on stderr).
    std::shared_ptr<Cutscene> MakeCutscene(const std::string& file);
    // The same, pushed over the location (PushCutscene).
    std::shared_ptr<Cutscene> ShowCutscene(const std::string& file, const Action& end = nullptr);
    // The description's launch groups of the minigame given to the game; none when it has no entry (said on
    // stderr).
    template <class G>
    void GiveLaunchGroups(G& game, const std::string& minigame) const
    {
        if (const sLaunchDesc* launch = FindLaunch(minigame))
            game.SetLaunchGroups(launch->mGroups, launch->mAtlases);
    }
    const sLaunchDesc* FindLaunch(const std::string& minigame) const;
    // The cutscene pushed over the location; its end, a call bound by name, is a story step: it runs when the
    // cutscene finishes, or at once in a location continued from a save written while the cutscene played.
    void PushCutscene(const std::shared_ptr<Cutscene>& cutscene, const Action& end);
    // After the leave delay: the search's sub-scene current and the search started in it.
    void EnterSearch(HOSubgame& search);
    // Back to the sub-scene and the search told it was left.
    void LeaveSearch(HOSubgame& search, sSubGame& back);

    // ---- leaving for the next location (once per location object)

    // The successor of the class name through the location factory, the next-location sound, the screen
    // replaced after the leave delay, the music faded, the location reported completed. False (and nothing
    // done) when the location is leaving already or the factory has no such class.
    bool GoToNextLocation(const std::string& className);
    // The hand-over at once, as after a closing cutscene: the cutscene's screen removed, no sub-scene current,
    // the screen replaced, the music faded, the location reported completed. Same answer.
    bool HandOverNow(const std::string& className, const std::shared_ptr<Widget>& coveringCutscene = nullptr);
    // The hand-over through the labyrinth: the successor kept by the labyrinth, whose finish takes this location
    // off the screens; the labyrinth pushed over it after the leave delay, then the location reported
    // completed. Same answer.
    bool HandOverThroughLabyrinth(const std::string& className, const std::shared_ptr<TLabirynth>& labyrinth);

    // ---- delayed steps: engine steps bound by their registered names, so a pending one is saved

    CommandPtr ShowPointerLater(const std::shared_ptr<MinigamePointer>& pointer, bool show, float delay);
    CommandPtr SetInventoryActiveLater(bool active, float delay);
    // Not saved: a load drops them.
    CommandPtr SetInventoryLockedLater(bool locked, float delay);
    CommandPtr PostponeIdleTimerLater(float seconds, float delay);
    CommandPtr ShowMessageLater(const std::string& textId, float delay);

    bool IsLeaving() const { return mLeaving; }
    // How many clips and objects the last load gave today's pictures (a save of an earlier build's).
    int GetPicturesTakenOnLoad() const { return mPicturesTakenOnLoad; }
    const std::shared_ptr<GamesBase>& GetNextLocation() const { return mNextLocation; }
    const std::shared_ptr<Scene>& GetCriticalMoments() const { return mCriticalMoments; }
    const std::vector<sSubGame*>& GetOwnSubGames() const { return mOwnSubGames; }
    const std::vector<HOSubgame*>& GetSearches() const { return mSearches; }

protected:
    // ---- hint chains as tables of steps

    // A pattern step is done while the location shows the pattern numbered mPattern (PatternHint).
    enum class eHintKind { Pick, Click, Use, Pattern };
    // Where a step is kept once made: a hint of any kind, or a pattern step as its own type.
    struct sHintKeep {
        sHintKeep(std::nullptr_t = nullptr) {}
        sHintKeep(HintPtr* hint) : mHint(hint) {}
        sHintKeep(std::shared_ptr<PatternHint>* pattern) : mPattern(pattern) {}
        HintPtr* mHint = nullptr;
        std::shared_ptr<PatternHint>* mPattern = nullptr;
    };
    // One step of a hint chain: its number, kind and sub-scene, the item picked or used and the object clicked or
    // used on, how many times it shows, and when it may show: once every step of mAfter is done (at once when
    // empty), or by mWhen where a step needs more than "all of these". mKeep, when set, keeps the step; mPattern
    // is a pattern step's pattern.
    struct sHintStep {
        int mStep;
        eHintKind mKind;
        sSubGame* mSubGame;
        std::string mItem;
        std::string mObject;
        int mCount;
        std::vector<int> mAfter;
        SharedCnd mWhen = SharedCnd();
        sHintKeep mKeep = nullptr;
        int mPattern = 0;
    };
    // Adds the steps in the table's order, which is also their order in the save.
    void AddHintSteps(const std::vector<sHintStep>& steps);
    // "Every one of these steps is done": the first step, each further one joined on in turn (the saved shape).
    static SharedCnd AllOf(const std::vector<int>& steps);
    // "One of these steps is done", joined the same way.
    static SharedCnd AnyOf(const std::vector<int>& steps);

    // ---- construction: derived constructors call this once, with their members

    // Registers the own sub-scenes, then the searches' sub-scenes, in the save's order; unless registerOnly,
    // the default font and the first own sub-scene current. No file is read and no object is made.
    void SetUpSubGames(std::initializer_list<sSubGame*> own, std::initializer_list<HOSubgame*> searches = {},
                       bool registerOnly = false);
    // The first step of a location's destructor: the links other objects share (the inventory, the carried
    // item) let go, then the own sub-scene records emptied, before the class's handles go.
    void ReleaseShared();
    // The machete into the inventory, with its swing when used; empty when the scene has no such item.
    std::shared_ptr<Item> GiveMachete();
    // Every item of the table (ended by a null name) created and placed in the current sub-scene.
    void PlaceItems(const sItemDescriptor* table);

    // The row's object made in the current sub-scene, its handlers bound to the location and its handle kept
    // (empty when the scene has no such object); the object, or null.
    template <class T, class F>
    std::shared_ptr<ActiveObject> BuildObject(T* self, F& fields, const sObjectRow<T, F>& row)
    {
        std::shared_ptr<ActiveObject> object = CreateActiveObject(row.mParent, row.mName, row.mDef);
        if (row.mHandle != nullptr)
            fields.*row.mHandle = object;
        if (row.mList != nullptr)
            (fields.*row.mList).push_back(object);
        if (!object)
            return nullptr;
        if (row.mClick != nullptr)
            object->SetClickHandler(nsFunctionInfo::Bind(row.mClick, self, std::placeholders::_1));
        if (row.mUse != nullptr)
            object->SetUseHandler(
                nsFunctionInfo::Bind(row.mUse, self, std::placeholders::_1, std::placeholders::_2));
        return object;
    }
    // One object of a numbered family ("HumanDeco%d"): the row's name and definition are formats taking the
    // number. The object, or null.
    template <class T, class F>
    std::shared_ptr<ActiveObject> BuildNumberedObject(T* self, F& fields, const sObjectRow<T, F>& row, int number)
    {
        const std::string name = StrFormat(row.mName, number);
        const std::string def = StrFormat(row.mDef, number);
        sObjectRow<T, F> one = row;
        one.mName = name.c_str();
        one.mDef = def.c_str();
        return BuildObject(self, fields, one);
    }
    // The rows of a header's table in its order (the order of drawing, of hits and of the save's object list),
    // each with the handlers bound to its place; the objects by their rows' places.
    template <class T, class F, size_t N, size_t M>
    std::array<std::shared_ptr<ActiveObject>, N> BuildObjects(T* self, F& fields, const sSceneRow (&rows)[N],
                                                              const sRowBinding<T, F> (&bindings)[M])
    {
        std::array<std::shared_ptr<ActiveObject>, N> objects;
        for (size_t i = 0; i < N; ++i) {
            sRowHandlers<T, F> handlers;
            for (const sRowBinding<T, F>& binding : bindings)
                if (binding.mRow == static_cast<int>(i))
                    handlers = binding.mHandlers;
            objects[i] = BuildObject(self, fields, Bound(rows[i].mParent, rows[i].mName, rows[i].mDef, handlers));
        }
        return objects;
    }
    // One object of a header's numbered family, with the family's handlers. The object, or null.
    template <class T, class F>
    std::shared_ptr<ActiveObject> BuildNumberedObject(T* self, F& fields, const sSceneFamily& family, int number,
                                                      const sRowHandlers<T, F>& handlers)
    {
        return BuildNumberedObject(self, fields, Bound(family.mParent, family.mName, family.mDef, handlers), number);
    }
    // Every member of a header's numbered family, in its numbers' order.
    template <class T, class F>
    void BuildFamily(T* self, F& fields, const sSceneFamily& family, const sRowHandlers<T, F>& handlers)
    {
        for (int number = family.mFirst; number <= family.mLast; ++number)
            BuildNumberedObject(self, fields, family, number, handlers);
    }
    // A slot of the current sub-scene that takes items of the type and holds the one named as the right one (any
    // item of the type when right is null): its handlers bound to the location (the use handler's item may be
    // taken as a const reference). Null when the scene has no such object. The figures' pedestals, the snake's
    // eyes and E's button are such slots.
    template <class T, class C = std::nullptr_t, class U = std::nullptr_t>
    std::shared_ptr<ItemSlot> BuildSlot(T* self, const char* parent, const std::string& name, const std::string& def,
                                        const char* type, const char* right,
                                        void (T::*onRight)(ItemSlot&, std::shared_ptr<Item>&, bool),
                                        C onChanged = nullptr, U use = nullptr)
    {
        using std::placeholders::_1;
        using std::placeholders::_2;
        using std::placeholders::_3;
        SlotHandler changed;
        if constexpr (!std::is_same_v<C, std::nullptr_t>)
            changed = nsFunctionInfo::Bind(onChanged, self, _1, _2, _3);
        ActiveObject::UseHandler useHandler;
        if constexpr (!std::is_same_v<U, std::nullptr_t>)
            useHandler = nsFunctionInfo::Bind(use, self, _1, _2);
        return MakeSlot(parent, name, def, type, right, nsFunctionInfo::Bind(onRight, self, _1, _2, _3), changed,
                        useHandler);
    }
    // Eyes looking out of the dark (D2 and D3, H3): one of the clips "_root.Eyes1" to "_root.Eyes3" of the current
    // scene, at random, gets the picture, playing, and its glow, which fades in after half a second; after a
    // second the picture plays again, and the glow fades back when glowFadesBack. False when either picture is
    // missing: the location's loop ends there.
    bool ShowEyes(const char* picture, const char* glow, bool glowFadesBack);
    // Where the object stands on the screen: through its transform when it has one.
    static MivoVector2 AbsolutePosition(const BaseObject& object);
    // The item is there and is the one named.
    static bool IsItem(const std::shared_ptr<Item>& item, const char* name);
    // The next-location sound, then after the leave delay the closing step (bound by name: a save keeps it).
    void DepartThen(const Action& closing);
    // Each own sub-scene without a scene gets one, for handlers that reach any sub-scene's scene unasked.
    void GiveOwnSubGamesScenes();
    // The current sub-scene's scene; null without one.
    std::shared_ptr<Scene> CurrentScene() const;
    // The text of that variable of the current sub-scene's scene, empty without one.
    std::string SceneText(const std::string& variable) const;
    // That text as a message, faded in as every location's texts are.
    void Say(const std::string& variable);
    // The object of that name among the current sub-scene's (one a table made without a saved handle); null
    // without one.
    std::shared_ptr<ActiveObject> Object(const char* name) const;
    // The warning of the current scene's text when the item is the one named: the use was wrong; else it is not
    // this object's business.
    eUseResult WarnUse(std::shared_ptr<Item>& item, const char* name, const char* textVar);
    // One item a use handler turns away with a text of the scene: by its name, or by its type.
    struct sItemWarning {
        const char* mName;
        const char* mTextVar;
        bool mByType = false;
    };
    // The same for several items, the first that matches warned of: a handler's list of wrong items is data.
    eUseResult WarnUse(const std::shared_ptr<Item>& item, std::initializer_list<sItemWarning> warnings);

    // For a class's Fields: the parts an archive writes and reads through calls of their own.
    static void Sync(boost::archive::binary_oarchive& ar, HOSubgame& search);
    static void Sync(boost::archive::binary_iarchive& ar, HOSubgame& search);
    static void Sync(boost::archive::binary_oarchive& ar, std::function<void()>& call);
    static void Sync(boost::archive::binary_iarchive& ar, std::function<void()>& call);

    // ---- the class's own steps

    // At the attach, after the base: the scene build queued. A location with an arrival of its own (an intro
    // cutscene first) replaces it and calls StartSceneInit itself.
    virtual void BeginLocation() { StartSceneInit(); }
    // Every frame after the take/use update and the inventory's layout: the class's timers.
    virtual void UpdateLocation(float /*dt*/) {}
    // Handles released, pending callbacks cleared, flags back to their start values.
    virtual void ResetOwnState() {}
    // The objects, items, pointers and searches of the build (the scenes are loaded and the HUD bound).
    virtual void BuildScene() = 0;
    // The build's switch to the first sub-scene, after the HUD is set up; a location with a switch of its own
    // (the HUD's layouts follow it) runs that one.
    virtual void EnterFirstSubGame(sSubGame& first) { SwitchSubGame(&first); }
    // The hint steps, after the first sub-scene was switched to.
    virtual void AddHints() {}
    // Ambient loops, tutorial and profile checks, after the critical-moments scene.
    virtual void StartStory() {}
    // The own fields in their save order; ReadState reads exactly what WriteState wrote. A class with a saved
    // fields struct has both made from its one Fields function (MIVO_LOCATION_FIELDS).
    virtual void WriteState(boost::archive::binary_oarchive& /*ar*/) {}
    virtual void ReadState(boost::archive::binary_iarchive& /*ar*/) {}
    // After the own fields were read: what the class derives from them.
    virtual void AfterRead() {}
    // The objects of the first sub-scene that the class makes later in the story rather than in its build: a load
    // gives them their definitions' hit pictures where a save of an earlier build named none.
    virtual std::vector<sSceneRow> RowsMadeLater() const { return {}; }

    // "_root.Menu", the inventory's and the items' clips (the description's) and "_root.Picked" of the
    // sub-scene's scene hold the HUD, the inventory, its items container and the carried item.
    void BindSceneWidgets(sSubGame& subGame);
    // The location's application: its own or the global one.
    MivoAppBase* GetLocationApp() const;

    std::vector<sSubGame*> mOwnSubGames;
    std::vector<HOSubgame*> mSearches;
    std::shared_ptr<Scene> mCriticalMoments;
    // A copy of each own sub-scene's scene as its file gave it, for the loads of saves of earlier builds.
    std::vector<std::shared_ptr<Clip>> mSceneFileRoots;
    int mPicturesTakenOnLoad = 0;

private:
    using SlotHandler = std::function<void(ItemSlot&, std::shared_ptr<Item>&, bool)>;
    std::shared_ptr<ItemSlot> MakeSlot(const char* parent, const std::string& name, const std::string& def,
                                       const char* type, const char* right, const SlotHandler& onRight,
                                       const SlotHandler& onChanged, const ActiveObject::UseHandler& use);

    // The queued build, again a little later while the location's own groups are still loading.
    void RunInitScene();
    bool AreOwnGroupsLoading();
    static constexpr float kGroupsPollDelay = 0.05f;
    // Marks the location leaving; false when it already was.
    bool BeginLeaving();
    // The successor through the factory; empty without one.
    std::shared_ptr<GamesBase> CreateNext(const std::string& className);

    // Set by the first close or hand-over; never saved and never cleared, so later triggers do nothing.
    bool mLeaving = false;
    std::shared_ptr<GamesBase> mNextLocation;
};

} // namespace Mivo

// At global scope in the location's .cpp, after the archive headers: the archive body (the take/use part only)
// and the export key, the class name, which the location save writes for the location's self pointer.
//     MIVO_LOCATION_IMPLEMENT(Mivo::TLocationA, "TLocationA")
#define MIVO_LOCATION_IMPLEMENT(T, K)                                                                        \
    template <class Archive>                                                                                 \
    void T::serialize(Archive& ar, const unsigned int)                                                       \
    {                                                                                                        \
        ar& boost::serialization::base_object<::Mivo::TakeUseGamesBase>(*this);                              \
    }                                                                                                        \
    template void T::serialize(boost::archive::binary_oarchive&, const unsigned int);                        \
    template void T::serialize(boost::archive::binary_iarchive&, const unsigned int);                        \
    MIVO_CLASS_EXPORT(T, K)

// In the location's class, beside its saved struct `sSavedFields mF`: the one function that writes and reads the
// fields in their save order (`ar & a & b ...`; the struct itself is never an archive class, so no class bytes
// are added), and the two hooks made from it (MIVO_LOCATION_FIELDS_IMPLEMENT in the .cpp).
#define MIVO_LOCATION_FIELDS                                                                                 \
    void WriteState(boost::archive::binary_oarchive& ar) override;                                           \
    void ReadState(boost::archive::binary_iarchive& ar) override;                                            \
    template <class Archive>                                                                                 \
    void Fields(Archive& ar);

#define MIVO_LOCATION_FIELDS_IMPLEMENT(T)                                                                    \
    void T::WriteState(boost::archive::binary_oarchive& ar) { Fields(ar); }                                  \
    void T::ReadState(boost::archive::binary_iarchive& ar) { Fields(ar); }

// In the location's class: the archive body's declaration.
#define MIVO_LOCATION_SERIALIZE                                                                              \
    friend class boost::serialization::access;                                                               \
    template <class Archive>                                                                                 \
    void serialize(Archive& ar, const unsigned int version);
