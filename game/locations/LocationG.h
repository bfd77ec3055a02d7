// TLocationG: the dungeon G1 and the cenote G2 behind the first labyrinth. The riddle doors give a crank, the
// wheel opens three figure slots, and the figures found by the cenote's search make the stone face give a rope;
// the lever moves the stone, the rope turns the planks into a raft, and the tunnel leads through cutscene 5 to H.
// A bat crosses the dungeon, fish jump and a fire burns while G is shown.
#pragma once

#include "game/locations/LocationBase.h"
#include "game/locations/LocationGRows.h"
#include "game/core/SoundIds.h"
#include "game/profile/LocationOrder.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace Mivo {

class ChangeLocationPtr;
class ClipBase;
class Cutscene;
class HiddenObjectsList;
class ItemSlot;
class MinigamePointer;
class TImageExRenderable;
class TRiddleGame;

class TLocationG : public TLocationBase {
public:
    static constexpr const char* kClassName = "TLocationG";
    static constexpr const char* kNextClassName = NextLocationAfter(kClassName);
    static constexpr const char* kListName = "GHO";
    static constexpr const char* kFireSound = Snd::SOUND_G_FIRE;
    static constexpr const char* kBatImage = "IMAGE_NETOPEREK";
    static constexpr const char* kBatSound = Snd::SND_COMMON_NETOPEREK;
    static constexpr const char* kLampParticles = "RIDDLE_PARTICLE_FIRE_LAMP";
    static constexpr const char* kCutscene = "properties\\Cutscenes\\Cutscene5.xml";
    static constexpr const char* kAtlas = "properties/atlases/Location_G_atlas.xml";
    // Tags of the two ambient loops' commands, so a loaded location finds the ones its save brought.
    static constexpr const char* kBatTag = "G.Bat";
    static constexpr const char* kFishTag = "G.Fish";
    static constexpr float kFishFirstDelay = 5.0f;
    static constexpr float kTeethSeconds = 4.0f;
    static constexpr float kWheelSeconds = 4.0f;

    static constexpr const auto& kLever = GRows::kLever;
    static constexpr const auto& kCrank = GRows::kCrank;
    static constexpr const auto& kRope = GRows::kRope;
    static constexpr const auto& kHiddenObjects = GRows::kHiddenObjects;
    static constexpr const auto& kFigures = GRows::kFigures;

    // Without an application, a location save's surrogate.
    explicit TLocationG(MivoAppBase* app = nullptr);
    ~TLocationG() override;

    std::string GetClassName() const override { return kClassName; }
    const sLocationDesc& GetDesc() const override;
    void Update() override;
    // The fire stops with a fade, then the scene base leaves as every scene does.
    void RemovedFromManager(WidgetManager* manager) override;
    // The search starts when a message closes in the cenote (its arrival text, as a rule).
    void OnPanelClosed() override;
    // The list of the cenote counts what is picked there; the rope's particles stop.
    void OnItemPicked() override;
    // The fire and the ambient loops once each, after a saved state was read.
    void CancelPending() override;

    // The switch between the dungeon and the cenote, with the HUD's layouts of the search and the notebook marks.
    void GoToSubGame(sSubGame& target);
    void LaunchRiddle();
    void RevealChildrenTrace(bool quiet);
    void LeaveThroughTunnel();
    void GoToLocationH();

    // ---- handlers, registered by name

    void mRiddle(ActiveObject& doors);
    void mRiddleResult(bool won);
    void mSpawnWheel();
    eUseResult mCrankTest(ActiveObject& slot, std::shared_ptr<Item>& item);
    // "Whell": saves name this handler so.
    void mWhellPressed(ActiveObject& button);
    eUseResult mLockedSlotTest(ActiveObject& slot, const std::shared_ptr<Item>& item);
    eUseResult mOpenedSlotTest(ActiveObject& slot, const std::shared_ptr<Item>& item);
    void mFigureOk(ItemSlot& slot, std::shared_ptr<Item>& item, bool inserted);
    void mFigureAlign(ItemSlot& slot, std::shared_ptr<Item>& item, bool inserted);
    void mObservation1(ActiveObject& painting);
    eUseResult mLianasTest(ActiveObject& liana, std::shared_ptr<Item>& item);
    eUseResult mRockTest(ActiveObject& trigger, std::shared_ptr<Item>& item);
    void mMoveStone(ActiveObject& lever);
    eUseResult mPlanksTest(ActiveObject& planks, std::shared_ptr<Item>& item);
    void mUseRaft(ActiveObject& raft);
    void mUseWaterRaft(ActiveObject& raft);
    void mTraceClick(ActiveObject& trace);
    void mObservation2(ActiveObject& statue);
    // Bound to the statue only because saves name it as its use handler ("Statute", spelled as saves and the
    // scene file spell it); every use there gets the common answer.
    eUseResult mStatuteTest(ActiveObject& statue, std::shared_ptr<Item>& item);
    eUseResult mColumnTest(ActiveObject& column, std::shared_ptr<Item>& item);
    void mTunnelClick(ActiveObject& tunnel);
    // Bound to the tunnel only because saves name it as its use handler; every use there gets the common answer.
    eUseResult mTunnelDef(ActiveObject& tunnel, std::shared_ptr<Item>& item);
    void mShowCutsceneOnEnd();
    void mSwitchToCenote(ActiveObject& door);
    void mSwitchToDungeon(ActiveObject& door);
    void mHOCompleted();
    void mSpawnFoundItems();
    // Virtual, last of G's table: the registered binding calls it through the table.
    virtual void mMakeAnimBat();
    void mFishAnim(float seconds);

    // ---- for tests

    sSubGame& SubGameG1() { return mSubGameG1; }
    sSubGame& SubGameG2() { return mSubGameG2; }
    const std::shared_ptr<HiddenObjectsList>& GetSearchList() const { return mF.mHOList; }
    const std::shared_ptr<TRiddleGame>& GetRiddleGame() const { return mRiddleGame; }
    const std::shared_ptr<Cutscene>& GetCutscene() const { return mCutscene; }
    const std::shared_ptr<ItemSlot>& GetFigureSlot(int index) const { return mF.mFigureSlots[static_cast<size_t>(index % 3)]; }
    const std::shared_ptr<ChangeLocationPtr>& GetArrowH1() const { return mF.mArrowH1; }
    const std::shared_ptr<MinigamePointer>& GetRiddlePointer() const { return mF.mRiddlePointer; }
    const std::shared_ptr<ActiveObject>& GetWheelButton() const { return mF.mWheelButton; }
    const std::shared_ptr<ActiveObject>& GetRiddleDoor() const { return mF.mRiddleDoor; }
    const std::shared_ptr<ActiveObject>& GetLeverOk() const { return mF.mLeverOk; }
    const std::shared_ptr<ActiveObject>& GetPlanks() const { return mF.mPlanksTrigg; }
    const std::shared_ptr<ActiveObject>& GetRaftBorder() const { return mF.mRaftBorder; }
    const std::shared_ptr<ActiveObject>& GetRaftOnWater() const { return mF.mRaftWaterButton; }
    const std::shared_ptr<ActiveObject>& GetTrace() const { return mF.mG2Trace; }
    const std::shared_ptr<Item>& GetLeverItem() const { return mF.mLeverItem; }
    const std::shared_ptr<TImageExRenderable>& GetRiddleImage() const { return mF.mRiddleImage; }
    const HintPtr& GetRiddleHint() const { return mF.mHintRiddle; }
    int32_t GetFiguresPlaced() const { return mF.mFiguresPlaced; }
    bool IsStoneMoved() const { return mF.mStoneMoved; }
    bool IsRaftOnWater() const { return mF.mRaftOnWater; }
    bool IsTraceFound() const { return mF.mTraceFound; }
    bool IsG1ObservationFound() const { return mF.mG1ObservationFound; }
    bool IsSearchDone() const { return mF.mSearchDone; }
    bool IsG1DiscoveryPending() const { return mF.mG1DiscoveryPending; }
    bool IsG2DiscoveryPending() const { return mF.mG2DiscoveryPending; }
    bool IsRiddlePointerShown() const { return mF.mRiddlePointerShown; }

    // Every saved field with its start value, in the save's order.
    struct sSavedFields {
        std::shared_ptr<ChangeLocationPtr> mArrowG2;
        std::shared_ptr<ChangeLocationPtr> mArrowG1;
        std::shared_ptr<ChangeLocationPtr> mArrowH1;
        std::shared_ptr<ActiveObject> mPlanksTrigg;
        std::shared_ptr<ActiveObject> mG2Trace;
        std::array<std::shared_ptr<ItemSlot>, 3> mFigureSlots;
        std::shared_ptr<ActiveObject> mRaftBorder;
        std::shared_ptr<ActiveObject> mRiddleDoor;
        std::shared_ptr<ActiveObject> mLeverOk;
        std::shared_ptr<ActiveObject> mRaftWaterButton;
        std::shared_ptr<ActiveObject> mStatute;
        std::shared_ptr<ActiveObject> mWater;
        std::shared_ptr<ActiveObject> mTunnel;
        std::shared_ptr<MinigamePointer> mRiddlePointer;
        std::shared_ptr<ActiveObject> mWheelButton;
        std::shared_ptr<TImageExRenderable> mWheelOkImage;
        std::shared_ptr<TImageExRenderable> mRiddleImage;
        std::shared_ptr<ClipBase> mFaceTeethClip;
        std::shared_ptr<ClipBase> mWheelClip;
        HintPtr mHintRiddle;
        std::shared_ptr<HiddenObjectsList> mHOList;
        std::shared_ptr<Item> mLeverItem;
        int32_t mFiguresPlaced = 0;
        bool mStoneMoved = false;
        bool mRaftOnWater = false;
        bool mTraceFound = false;
        bool mG1ObservationFound = false;
        bool mSearchDone = false;
        bool mG1DiscoveryPending = false;
        bool mG2DiscoveryPending = false;
        bool mRiddlePointerShown = false;
    };

protected:
    void ResetOwnState() override;
    void BuildScene() override;
    void EnterFirstSubGame(sSubGame& first) override;
    void AddHints() override;
    void StartStory() override;
    // At the attach: the first bat 5 to 15 s later, then the build.
    void BeginLocation() override;
    void LoadOwnState(boost::archive::binary_iarchive& ar) override;

private:
    MIVO_LOCATION_SERIALIZE
    MIVO_LOCATION_FIELDS

    void BuildSearchList();
    void BuildG1();
    void BuildG2();
    // The notch beside the big stone, drawn, named and hit, or not.
    void ShowNotch(bool shown);
    // The HUD into its search layout: the carried item back, the items off, the list drawn once the layout is
    // there.
    void ShowSearchLayout();
    bool IsSearchIdle() const;
    // The search started in the cenote when it is current and the search neither started nor done.
    void StartSearch();
    void QueueBat(float delay, bool tracked);
    // The handler's item used up: gone from the sub-scenes' records and from under the pointer, then let go.
    void UseUp(std::shared_ptr<Item>& item);
    void PlayFire();

    sSubGame mSubGameG1;
    sSubGame mSubGameG2;

    // Not saved.
    std::shared_ptr<TRiddleGame> mRiddleGame;
    std::shared_ptr<Cutscene> mCutscene;

    sSavedFields mF;
};

} // namespace Mivo
