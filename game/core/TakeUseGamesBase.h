// TakeUseGamesBase: the scene of the adventure play. A location is cut into sub-scenes, one scene file each;
// items are picked up, carried on the cursor and tried on the objects under them, scoring with a combo; hint
// steps under conditions show the next thing to do; a random object sparkles now and then.
#pragma once

#include "game/core/ActiveObject.h"
#include "game/core/GamesBase.h"
#include "game/core/ItemRows.h"
#include "scene/TakeUseOwner.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Mivo {

class ChangeLocationPtr;
class Clip;
class HiddenObjectsList;
class Inventory;
class Item;
class ItemCondition;
class ItemSlot;
class MinigamePointer;
class ObjectsContainer;

class ClipBase;

// The picture a clip shows now, its image or a fader not faded out, with its size; false when it shows none.
bool ShownClipPicture(const ClipBase& clip, std::string& id, float& width, float& height);

class TakeUseGamesBase : public GamesBase, public ITakeUseOwner, public IObjectClickReceiver {
public:
    static constexpr int kStepCount = 4096;
    static constexpr int kLastStep = kStepCount - 1;
    // A location step's number and count: it is never done by the player.
    static constexpr int kLocationStep = -100;
    static constexpr int kLocationCount = 99999;
    // The fade of the words a thing drawn before its step answers a press with.
    static constexpr float kWaitingThingFade = 0.2f;

    // One sub-scene of a location; the location owns the records.
    struct sSubGame {
        sSubGame();
        ~sSubGame();
        sSubGame(const sSubGame&) = delete;
        sSubGame& operator=(const sSubGame&) = delete;
        // Flags back, lists emptied, a new container and a new empty scene; texts and the highlight point kept.
        void Reset();

        std::vector<std::shared_ptr<BaseObject>> mObjects;
        std::vector<std::shared_ptr<ItemSlot>> mSlots;
        std::shared_ptr<Scene> mScene;
        std::shared_ptr<ObjectsContainer> mContainer;
        std::string mStartHint;
        std::string mStartSound;
        MivoVector2 mHighlightPos;
        bool mVisited;
        bool mHighlight;
        bool mSettingsRead;
        bool mAutoShowStartHint;
        bool mNoWalkSound;
    };

    // ---- hint conditions over the done-step table

    class HintCondition {
    public:
        virtual ~HintCondition() = default;
        virtual bool IsTrue(const uint8_t* doneSteps) const = 0;

    private:
        friend class boost::serialization::access;
        template <class Archive>
        void serialize(Archive&, const unsigned int)
        {
        }
    };

    // A value holder of one condition; empty: always true.
    struct SharedCnd {
        SharedCnd() = default;
        explicit SharedCnd(std::shared_ptr<HintCondition> condition) : mCondition(std::move(condition)) {}
        explicit operator bool() const { return static_cast<bool>(mCondition); }

        std::shared_ptr<HintCondition> mCondition;

        template <class Archive>
        void serialize(Archive& ar, const unsigned int version);
    };

    // ---- hint steps

    class cHintBase {
    public:
        enum eKind : int32_t { KindPick = 0, KindClick = 1, KindUse = 2, KindLocation = 3, KindOther = 4 };

        // For loading: step -1, kind 4.
        cHintBase();
        cHintBase(int kind, const std::shared_ptr<TakeUseGamesBase>& owner, int step, int count, sSubGame* subGame);
        virtual ~cHintBase();

        virtual bool OnPicked(const char* itemName);
        virtual bool OnClicked(const char* objectName);
        virtual bool OnUsed(const char* itemName, const char* objectName);
        virtual void SetCount(int n);
        // Shows the hint when it can be shown.
        virtual bool Evaluate() = 0;

        void SetCondition(const SharedCnd& condition) { mCondition = condition; }
        bool IsConditionMet() const;
        bool IsInCurrentScene() const;
        bool IsInCurrentSubGame() const { return IsInCurrentScene(); }
        bool Show() { return Evaluate(); }
        Scene* GetScene() const;
        void SetDone(bool done);

        int GetStep() const { return mStep; }
        int GetCount() const { return mCount; }
        int GetKind() const { return mKind; }
        bool IsDone() const { return mDone; }
        const SharedCnd& GetCondition() const { return mCondition; }
        std::shared_ptr<TakeUseGamesBase> GetOwner() const { return mOwner.lock(); }

        // Steps clamp their numbers into the table: outside 0..4095 is 4095.
        static int ClampStep(int step) { return step < 0 || step > kLastStep ? kLastStep : step; }

    protected:
        // Counts the action when the step is open, its condition holds and its sub-scene is on screen.
        bool CountAction();
        // Not done, the condition holds, and in the current sub-scene.
        bool PassesGate() const { return !mDone && IsConditionMet() && IsInCurrentScene(); }

        int32_t mStep;
        int32_t mCount;
        std::weak_ptr<Scene> mScene;
        SharedCnd mCondition;
        std::weak_ptr<TakeUseGamesBase> mOwner;
        bool mDone;
        int32_t mKind;

    private:
        friend class boost::serialization::access;
        template <class Archive>
        void serialize(Archive& ar, const unsigned int version);
    };

    class cPickHint : public cHintBase {
    public:
        cPickHint() = default;
        cPickHint(const std::shared_ptr<TakeUseGamesBase>& owner, int step, int count, sSubGame* subGame,
                  const std::string& itemName)
            : cHintBase(KindPick, owner, step, count, subGame), mItemName(itemName)
        {
        }
        bool OnPicked(const char* itemName) override;
        bool Evaluate() override;

    private:
        std::string mItemName;

        friend class boost::serialization::access;
        template <class Archive>
        void serialize(Archive& ar, const unsigned int version);
    };

    class cClickHint : public cHintBase {
    public:
        cClickHint() = default;
        cClickHint(const std::shared_ptr<TakeUseGamesBase>& owner, int step, int count, sSubGame* subGame,
                   const std::string& objectName)
            : cHintBase(KindClick, owner, step, count, subGame), mObjectName(objectName)
        {
        }
        bool OnClicked(const char* objectName) override;
        bool Evaluate() override;

    private:
        std::string mObjectName;

        friend class boost::serialization::access;
        template <class Archive>
        void serialize(Archive& ar, const unsigned int version);
    };

    class cUseHint : public cHintBase {
    public:
        cUseHint() = default;
        cUseHint(const std::shared_ptr<TakeUseGamesBase>& owner, int step, int count, sSubGame* subGame,
                 const std::string& itemName, const std::string& objectName)
            : cHintBase(KindUse, owner, step, count, subGame), mItemName(itemName), mObjectName(objectName)
        {
        }
        bool OnUsed(const char* itemName, const char* objectName) override;
        bool Evaluate() override;

    private:
        std::string mItemName;
        std::string mObjectName;

        friend class boost::serialization::access;
        template <class Archive>
        void serialize(Archive& ar, const unsigned int version);
    };

    class cLocationHint : public cHintBase {
    public:
        cLocationHint() = default;
        cLocationHint(const std::shared_ptr<TakeUseGamesBase>& owner, sSubGame* subGame, const std::string& arrowName,
                      sSubGame* target);
        bool Evaluate() override;

    private:
        std::string mArrowName;
        std::weak_ptr<Scene> mTargetScene;

        friend class boost::serialization::access;
        template <class Archive>
        void serialize(Archive& ar, const unsigned int version);
    };

    using HintPtr = std::shared_ptr<cHintBase>;

    // ---- construction

    // Without an application the scoring values are 1, as for missing properties.
    explicit TakeUseGamesBase(MivoAppBase* app);
    // A location save's surrogate: no menu.
    TakeUseGamesBase();
    ~TakeUseGamesBase() override;

    std::shared_ptr<TakeUseGamesBase> GetSelfPtr();

    // ---- sub-scenes

    void RegisterSubGames(sSubGame* a, sSubGame* b = nullptr, sSubGame* c = nullptr, sSubGame* d = nullptr,
                          sSubGame* e = nullptr);
    // The leaving sub-scene blocked, the texts ended, the entry text or step sound once started, the new
    // sub-scene unblocked, the view reset.
    void SwitchSubGame(sSubGame* subGame);
    void SetSubGameBlocked(bool blocked);
    bool GetObjectPosition(const char* name, MivoVector2& out) const;
    void SetGlimmerEnabled(bool enabled) { mGlimmerEnabled = enabled; }
    void SetNoWalkSound(bool enabled) { SetGlimmerEnabled(enabled); }
    void RequestLoad() { mLoadRequested = true; }
    void RequestSave() { mSaveRequested = true; }
    bool IsLoadRequested() const { return mLoadRequested; }
    bool IsSaveRequested() const { return mSaveRequested; }
    void SetSceneCallback(const Action& action) { SetDetachAction(action); }
    // Shows "<name>.OVER" and hides "<name>.OUT" when enabled, the other way round when not. Scripts bind it.
    void mEnableArrow(std::string name, bool enable, Scene* scene);

    // ---- scoring and text state

    void AddScore(int points);
    void AddPoints(int points) { AddScore(points); }
    bool IsHintActive() const;
    bool IsSecondHintActive() const;
    // The points of the next scored action.
    int GetActionPoints() const;

    // ---- objects, items and slots of the current sub-scene

    std::shared_ptr<ActiveObject> AddActiveObject(const char* parentPath, const char* name, int x, int y, int width,
                                                  int height, const std::string& description,
                                                  const ActiveObject::ClickHandler& clickHandler);
    std::shared_ptr<ActiveObject> CreateActiveObject(const char* parentPath, const char* name, const char* defName);
    std::shared_ptr<ItemSlot> CreateObjectFromDef(const char* parentPath, const char* name, const char* defName,
                                                  ItemCondition* accept, ItemCondition* correct,
                                                  const std::function<void(ItemSlot&, std::shared_ptr<Item>&, bool)>&
                                                      handler);
    std::shared_ptr<ItemSlot> CreateItemSlot(const char* parentPath, const char* name, const char* defName,
                                             ItemCondition* accept, ItemCondition* correct,
                                             const std::function<void(ItemSlot&, std::shared_ptr<Item>&, bool)>&
                                                 handler)
    {
        return CreateObjectFromDef(parentPath, name, defName, accept, correct, handler);
    }
    void SnapToClip(const std::shared_ptr<BaseObject>& object);
    std::shared_ptr<Item> CreateItemFromDef(const sItemDescriptor& descriptor, const char* parentPath);
    std::shared_ptr<Item> CreateItem(const sItemDescriptor& descriptor) { return CreateItemFromDef(descriptor, nullptr); }
    bool PlaceObject(const std::shared_ptr<Item>& item, float x, float y, bool snapToClip);
    bool PlaceObjectAtOrigin(const std::shared_ptr<Item>& item, bool snapToClip)
    {
        return PlaceObject(item, 0.0f, 0.0f, snapToClip);
    }
    bool PlaceItem(std::shared_ptr<Item> item, int x, int y, bool snapToClip);
    bool PlaceItemByName(const sItemDescriptor& descriptor, int x, int y, bool snapToClip);
    bool PlaceNewItem(const sItemDescriptor& descriptor, int x, int y, std::shared_ptr<Item>& out, bool snapToClip);
    bool GiveItem(const sItemDescriptor& descriptor, std::shared_ptr<Item>& out);
    bool AddToInventory(std::shared_ptr<Item> item);
    std::shared_ptr<Item> AddHiddenItem(const sItemDescriptor& descriptor, const char* parentPath,
                                        const char* listName, const std::string& typeName);
    void SetHiddenObjectsCreated(bool created);
    // A list of this scene's, registered with it.
    std::shared_ptr<HiddenObjectsList> MakeHiddenObjectsList(const std::string& name);

    // ---- pointers over minigames and exits

    // The object's enter handler shows "<path>.OVER" and hides "<path>.OUT" in this scene's current scene, its
    // leave handler the other way round; nothing without a scene, a path or an object.
    void BindHoverClips(const std::shared_ptr<ActiveObject>& object, const std::string& path);
    // Empty when the pointer cannot be set up.
    std::shared_ptr<MinigamePointer> AddMinigamePointer(const char* name, std::shared_ptr<ActiveObject> target,
                                                        bool show);
    std::shared_ptr<MinigamePointer> AddMinigameLauncher(const char* name, const ActiveObject::ClickHandler& launcher);
    std::shared_ptr<ChangeLocationPtr> AddChangeLocationPtr(const char* name, const char* templateName,
                                                            const char* soundId, std::shared_ptr<ActiveObject> target,
                                                            bool show);

    // ---- the scene loader's owner

    std::shared_ptr<ISceneItem> CreateItemFromDef(const char* name, const char* type, const char* def,
                                                  const std::string& parentPath) override;
    void AddHiddenObject(const ItemDef& def, const std::string& parentPath, const std::string& listName,
                         const std::string& inventoryNameId) override;
    // At (0, 0), into the current sub-scene's container, and with recorded into its objects.
    void PlaceObjectRecorded(const std::shared_ptr<ISceneItem>& object, bool recorded = true) override;

    // ---- taking, using, putting back

    bool TakeItemById(int id);
    bool TakeItem(BaseObject* item);
    bool UseCarriedItem();
    bool DropCarriedItem();
    void ReturnCarriedItem();
    void PutBackCarriedItem() { ReturnCarriedItem(); }
    void RetryUse();
    void ClearGears();
    // An item a use took up: out of the sub-scene's objects, its clip and the hit test.
    void ForgetUsedItem(const std::shared_ptr<Item>& item);
    // Shows the scene text textVar when the item (its type with byType) is named so.
    bool WarnIfItem(std::shared_ptr<Item>& item, const char* name, const char* textVar, bool byType);

    // ---- hint steps

    HintPtr AddPickHint(int step, sSubGame* subGame, const std::string& itemName, int count,
                        const SharedCnd& condition = SharedCnd());
    HintPtr AddClickHint(int step, sSubGame* subGame, const std::string& objectName, int count,
                         const SharedCnd& condition = SharedCnd());
    HintPtr AddUseHint(int step, sSubGame* subGame, const std::string& itemName, const std::string& objectName,
                       int count, const SharedCnd& condition = SharedCnd());
    HintPtr AddLocationHint(sSubGame* subGame, const std::string& arrowName, sSubGame* target,
                            const SharedCnd& condition = SharedCnd());
    void AddHint(const HintPtr& hint, const SharedCnd& condition = SharedCnd());
    void NotifyHintsPicked(std::shared_ptr<Item>& item);
    void NotifyHintsClicked(ActiveObject& object);
    void NotifyHintsUsed(const char* itemName, BaseObject& object);

    // Hint displays, also used by minigames.
    void ShowHintSpiral(const std::string& particleId, float x, float y);
    std::shared_ptr<Clip> ShowCirclingParticle(const std::string& particleId, float x, float y, float radius,
                                               float speed, float turns, bool drawAbsolute);
    std::shared_ptr<Clip> SpawnParticleClip(const std::string& particleId, float x, float y);
    void ShowHintAt(float x, float y) { ShowHintSpiral("PARTICLE_COMMON_HINT", x, y); }
    void ShowCircleHint(float x, float y);
    void ShowMoveHint(float x1, float y1, float x2, float y2);

    // For a pattern step: whether the location's pattern differs from the one asked for, and where it first
    // does. The base scene has no pattern: no difference.
    virtual bool FindPatternDifference(int pattern, MivoVector2& at);

    // ---- overrides

    void UpdateF(float dt) override;
    void MouseMove(int x, int y) override;
    // A press on the scene beside every object tries the carried item there as a press on an object does; with
    // nothing in hand, one on a thing drawn before its step says what the thing is.
    void MouseDownButton(int x, int y, int button, int clicks) override;
    // Shows the description of a thing of the place drawn at the game point whose object takes no clicks yet
    // (drawn with its words before its step comes); whether one was shown. Nothing is counted.
    virtual bool SayWaitingThing(float x, float y);
    // The words a thing of the place says when pressed while it takes no clicks: its description.
    virtual std::string WaitingWords(const BaseObject& object) const { return object.GetDescription(); }
    bool ShowsObject(const BaseObject& object) const override;
    void mReset() override;
    bool ShowHint() override { return ShowNextHint(); }
    void SaveState() override;
    void ButtonPressButton(int id, int button, int clicks) override;
    void ButtonDepress(int id) override;
    void ButtonMouseMove(int id, int x, int y) override;
    void ButtonMouseDrag(int id, int x, int y) override;
    void RefreshCarriedItem() override { ReturnCarriedItem(); }
    // What covers the scene (the in-game menu, its questions, a trophy, the notebook) puts a carried item back
    // first: a press on the cover would otherwise be the item's use on what lies under it.
    void RefreshInventory() override;
    // The HUD's question button without question pages repeats the current sub-scene's introduction.
    void OnQuestionButton() override { PlaySubGameIntro(); }
    void SaveOwnState(boost::archive::binary_oarchive& ar) override;
    void LoadOwnState(boost::archive::binary_iarchive& ar) override;
    // The buttons of the sub-scenes' objects stacked as the build stacked them: sub-scene by sub-scene, each
    // in its list's order. Items in the inventory keep their places.
    void RestoreObjectButtonOrder();
    void OnObjectClicked(ActiveObject& object) override { NotifyHintsClicked(object); }

    // ---- new virtual operations

    virtual void PlaySubGameIntro();
    virtual void RaiseInventoryItems();
    virtual void SaveTakeUseState(boost::archive::binary_oarchive& ar);
    virtual void LoadTakeUseState(boost::archive::binary_iarchive& ar);
    // Run once at the very end of reading a location back from its save.
    virtual void CancelPending() {}
    void OnStateLoaded() { CancelPending(); }
    virtual void SetCurrentSubGame(sSubGame* subGame);
    virtual void OnItemPicked();
    virtual void OnItemTaken(bool fromContainer, bool fromScene);
    virtual void OnItemActionDone(bool handled, bool returnedToInventory);
    virtual bool ShowNextHint();
    // The position of the current sub-scene among the registered ones; -1 when it is none of them.
    int GetCurrentSubGameIndex() const;
    // The registered sub-scene at index; the first one for an index outside the list.
    void SetCurrentSubGameByIndex(int index);

    // ---- accessors

    sSubGame* GetCurrentSubGame() const { return mCurrentSubGame; }
    std::vector<TRect<float>> GetThingsInPlay() const override;
    const std::vector<sSubGame*>& GetSubGames() const { return mSubGames; }
    std::shared_ptr<Item> GetCarried() const { return mCarried; }
    // The carried-item pointer itself: whoever takes the item empties it.
    std::shared_ptr<Item>& GetCarriedRef() { return mCarried; }
    std::shared_ptr<Inventory> GetInventory() const { return mInventory; }
    const std::vector<HintPtr>& GetHints() const { return mHints; }
    const uint8_t* GetDoneSteps() const { return mDoneSteps.data(); }
    bool IsStepDone(int step) const { return mDoneSteps[static_cast<size_t>(cHintBase::ClampStep(step))] != 0; }
    int GetCombo() const { return mCombo; }
    float GetIdleTime() const { return mIdleTime; }
    void SetIdleTime(float seconds) { mIdleTime = seconds; }
    void SetItemActionsEnabled(bool enabled) { mItemActionsEnabled = enabled; }
    bool GetItemActionsEnabled() const { return mItemActionsEnabled; }
    std::shared_ptr<HiddenObjectsList> GetHiddenObjects() const { return mHiddenObjects; }

    // The hint highlight on two points (the minigames' hints).
    // The hint highlight of a move: a light circling the first point and one spiralling in onto the second.
    void UpdateHighlightPos(float x1, float y1, float x2, float y2);
    // The hint highlight at one point: a light spiralling in onto it.
    void SetHighlightPos(float x, float y);
    static constexpr const char* kHighlightParticle = "PARTICLE_COMMON_HINT_ON_MINIGAME";
    bool HasHighlightPos() const { return mHighlightPosSet; }
    void GetHighlightPos(float& x1, float& y1, float& x2, float& y2) const;

    // The process-wide glimmer state.
    static float GetGlimmerTime();
    static float GetGlimmerInterval();
    static const std::vector<int>& GetGlimmerCandidates();
    // The idle glimmer's particle, one name for the whole process; the setter answers the previous name.
    static const std::string& GetGlimmerParticle();
    static std::string SetGlimmerParticle(const std::string& name);
    // The glimmer's timing and candidates, and its particle back to "PARTICLE_COMMON_GLIMMERING".
    static void ResetGlimmer();

protected:
    TakeUseGamesBase(MivoAppBase* app, bool withMenu);
    void StartHighlightSpiral(float x, float y);
    void RestartAfterFailedLoad() override;
    // One registered sub-scene's record, read in place.
    static void SaveSubGame(boost::archive::binary_oarchive& ar, const sSubGame& subGame);
    static void LoadSubGame(boost::archive::binary_iarchive& ar, sSubGame& subGame);

    void GlimmerStep(float dt);
    void ShowStartText(const sSubGame& subGame);
    // Carried: the state, in front, no hover text.
    void KeepOnCursor(Item& item);

    sSubGame* mCurrentSubGame;
    std::shared_ptr<Item> mCarried;
    std::shared_ptr<Inventory> mInventory;
    float mIdleTime;
    int32_t mCombo;
    int32_t mComboDivider;
    int32_t mComboPoints;
    int32_t mCorrectActionPoints;
    std::shared_ptr<HiddenObjectsList> mHiddenObjects;
    std::array<uint8_t, kStepCount> mDoneSteps;
    bool mItemActionsEnabled;
    bool mGlimmerEnabled;
    bool mHiddenObjectsCreated;
    bool mLoadRequested;
    bool mSaveRequested;
    std::string mHiddenObjectsName;
    std::vector<sSubGame*> mSubGames;
    std::vector<HintPtr> mHints;
    bool mHighlightPosSet;
    float mHighlightPos[4];
    // Set when a load broke off: the set-up that follows asks for a load, which is not served.
    bool mSkipNextLoad;
    // The surrogates of loads that broke off.
    std::vector<std::shared_ptr<void>> mFailedLoadSurrogates;

    friend class cHintBase;

private:
    friend class boost::serialization::access;
    // Nothing of its own: the own-state save writes the members.
    template <class Archive>
    void serialize(Archive& ar, const unsigned int version);
};

// ---- the condition kinds

class RequiredHint : public TakeUseGamesBase::HintCondition {
public:
    // A number outside the table reads byte 4095, as steps store theirs.
    explicit RequiredHint(int step = 0) : mStep(TakeUseGamesBase::cHintBase::ClampStep(step)) {}
    bool IsTrue(const uint8_t* doneSteps) const override { return doneSteps[mStep] != 0; }
    static TakeUseGamesBase::SharedCnd Create(int step);
    int GetStep() const { return mStep; }

private:
    int32_t mStep;

    friend class boost::serialization::access;
    template <class Archive>
    void serialize(Archive& ar, const unsigned int version);
};

class HintNeg : public TakeUseGamesBase::HintCondition {
public:
    HintNeg() = default;
    explicit HintNeg(std::shared_ptr<HintCondition> c) : mCondition(std::move(c)) {}
    bool IsTrue(const uint8_t* doneSteps) const override { return !(mCondition && mCondition->IsTrue(doneSteps)); }
    static TakeUseGamesBase::SharedCnd Make(const TakeUseGamesBase::SharedCnd& c);

private:
    std::shared_ptr<HintCondition> mCondition;

    friend class boost::serialization::access;
    template <class Archive>
    void serialize(Archive& ar, const unsigned int version);
};

class And : public TakeUseGamesBase::HintCondition {
public:
    And() = default;
    And(std::shared_ptr<HintCondition> l, std::shared_ptr<HintCondition> r) : mLeft(std::move(l)), mRight(std::move(r))
    {
    }
    bool IsTrue(const uint8_t* doneSteps) const override
    {
        return mLeft && mLeft->IsTrue(doneSteps) && mRight && mRight->IsTrue(doneSteps);
    }
    static TakeUseGamesBase::SharedCnd Make(const TakeUseGamesBase::SharedCnd& a, const TakeUseGamesBase::SharedCnd& b);
    static TakeUseGamesBase::SharedCnd Make(const TakeUseGamesBase::SharedCnd& a, int step);

private:
    std::shared_ptr<HintCondition> mLeft;
    std::shared_ptr<HintCondition> mRight;

    friend class boost::serialization::access;
    template <class Archive>
    void serialize(Archive& ar, const unsigned int version);
};

class Or : public TakeUseGamesBase::HintCondition {
public:
    Or() = default;
    Or(std::shared_ptr<HintCondition> l, std::shared_ptr<HintCondition> r) : mLeft(std::move(l)), mRight(std::move(r))
    {
    }
    bool IsTrue(const uint8_t* doneSteps) const override
    {
        return (mLeft && mLeft->IsTrue(doneSteps)) || (mRight && mRight->IsTrue(doneSteps));
    }
    static TakeUseGamesBase::SharedCnd Make(const TakeUseGamesBase::SharedCnd& a, int step);

private:
    std::shared_ptr<HintCondition> mLeft;
    std::shared_ptr<HintCondition> mRight;

    friend class boost::serialization::access;
    template <class Archive>
    void serialize(Archive& ar, const unsigned int version);
};

// The pattern step of a location's pattern puzzle: its owner finds the first differing element.
class PatternHint : public TakeUseGamesBase::cHintBase {
public:
    PatternHint() = default;
    PatternHint(const std::shared_ptr<TakeUseGamesBase>& owner, int step, int count,
                TakeUseGamesBase::sSubGame* subGame, int pattern)
        : cHintBase(KindOther, owner, step, count, subGame), mPattern(pattern)
    {
    }
    // Not done while its condition fails; otherwise done exactly while the owner shows the target pattern.
    void UpdateDone();
    // Points at the first element that differs; true also when none differs, with no highlight then.
    bool Evaluate() override;
    int GetPattern() const { return mPattern; }

private:
    int32_t mPattern = 0;

    friend class boost::serialization::access;
    template <class Archive>
    void serialize(Archive& ar, const unsigned int version);
};

} // namespace Mivo

MIVO_EXPORT_KEY(Mivo::TakeUseGamesBase::cPickHint, "TakeUseGamesBase::cPickHint")
MIVO_EXPORT_KEY(Mivo::TakeUseGamesBase::cClickHint, "TakeUseGamesBase::cClickHint")
MIVO_EXPORT_KEY(Mivo::TakeUseGamesBase::cUseHint, "TakeUseGamesBase::cUseHint")
MIVO_EXPORT_KEY(Mivo::TakeUseGamesBase::cLocationHint, "TakeUseGamesBase::cLocationHint")
MIVO_EXPORT_KEY(Mivo::RequiredHint, "RequiredHint")
MIVO_EXPORT_KEY(Mivo::HintNeg, "HintNeg")
MIVO_EXPORT_KEY(Mivo::And, "And")
MIVO_EXPORT_KEY(Mivo::Or, "Or")
MIVO_EXPORT_KEY(Mivo::PatternHint, "PatternHint")
