// TTestFrameLocation: a location of three labelled sub-scenes and a hidden-object search (the test location's) on
// the location frame, for the frame's tests. In the first: a bell that counts its rings (own fields saved: the
// flag, the count, the bell's object and the search), a way on that hands over to a new instance of the same class
// through the location factory (the gate: through the labyrinth), a chest that opens the test minigame, a key
// lying there; a coin lies in the second; two hint steps, and a chime that queues itself again each time it
// sounds, as a location's ambient effects do. Its scenes are the test pack's "properties/SceneTestFrame*.xml".
// One .cpp per test program includes TestFrameLocationDefs.h.
#pragma once

#include "bindings/BoundCall.h"
#include "game/core/HOSubgame.h"
#include "game/locations/LocationBase.h"
#include "game/minigames/Labirynth.h"
#include "minigames/TestMinigame.h"
#include "support/TTestLocation.h"
#include "tools/qm-data/TestFrameLocation.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Mivo {

class TTestFrameLocation : public TLocationBase {
public:
    static constexpr const char* kClassName = "TTestFrameLocation";
    static constexpr const char* kBellText = "TEST_FRAME_BELL";
    static constexpr sItemDescriptor kItems[] = {{"Gem", "Gem", "GemDef"}, {nullptr, nullptr, nullptr}};
    // Seconds between two chimes.
    static constexpr float kChimeEvery = 3.0f;

    // coverOffAtAttach: the cover goes at the attach rather than fading once the load is served.
    explicit TTestFrameLocation(MivoAppBase* app, bool coverOffAtAttach = false)
        : TLocationBase(app), mCoverOffAtAttach(coverOffAtAttach)
    {
        ++sBuiltForPlay;
        SetUpSubGames({&mFrame, &mSecond, &mThird}, {&mSearch});
    }
    TTestFrameLocation() { SetUpSubGames({&mFrame, &mSecond, &mThird}, {&mSearch}); }
    ~TTestFrameLocation() override
    {
        ReleaseShared();
        mBell.reset();
        mNext.reset();
        mChest.reset();
        mGate.reset();
    }

    std::string GetClassName() const override { return kClassName; }
    const sLocationDesc& GetDesc() const override
    {
        static const auto make = [](bool coverOff) {
            sLocationDesc d;
            d.mNotebookId = "A";
            d.mLocalizedFiles = {DataGen::kTestFrameTexts};
            d.mSceneFiles = {DataGen::kTestFrameScene, DataGen::kTestFrameScene2, DataGen::kTestFrameScene3};
            d.mCriticalMoments = DataGen::kTestFrameMoments;
            d.mObservations = 2;
            d.mTraces = 1;
            d.mCoverOffAtAttach = coverOff;
            d.mGivesMachete = true;
            d.mItems = kItems;
            return d;
        };
        static const sLocationDesc fading = make(false);
        static const sLocationDesc lifted = make(true);
        return mCoverOffAtAttach ? lifted : fading;
    }

    void SaveState() override
    {
        mSteps.push_back("SaveState");
        TLocationBase::SaveState();
    }
    void CloseScene() override
    {
        mSteps.push_back("CloseScene");
        TLocationBase::CloseScene();
    }

    void UpdateF(float dt) override
    {
        ++mUpdates;
        TLocationBase::UpdateF(dt);
    }

    // Handlers, registered by name.
    void mBellClick(ActiveObject&)
    {
        ++mBells;
        mBellRung = true;
        ++mLiveRings;
        ShowMessage(kBellText);
    }
    void mNextClick(ActiveObject&) { GoToNextLocation(kClassName); }
    void mGateClick(ActiveObject&)
    {
        mLabyrinth = std::make_shared<TLabirynth>(GetLocationApp());
        HandOverThroughLabyrinth(kClassName, mLabyrinth);
    }
    // Saved by name while pending, so a continued location goes on chiming.
    void mChimeTrigger()
    {
        ++mChimes;
        AddTrackedCommand(nsFunctionInfo::Bind(&TTestFrameLocation::mChimeTrigger, this), 0.0f, kChimeEvery);
    }
    void mChestClick(ActiveObject&)
    {
        mMinigame = std::make_shared<TTestMinigame>(GetLocationApp());
        LaunchMinigame(mMinigame, nsFunctionInfo::Transient([this] {
                           ++mReturns;
                           ReturnFromMinigame();
                       }));
    }

    void mSearchDone() { ++mSearchesDone; }

    sSubGame& Frame() { return mFrame; }
    sSubGame& Second() { return mSecond; }
    sSubGame& Third() { return mThird; }
    HOSubgame& Search() { return mSearch; }
    const std::shared_ptr<ActiveObject>& GetBell() const { return mBell; }
    const std::shared_ptr<ActiveObject>& GetNext() const { return mNext; }
    const std::shared_ptr<ActiveObject>& GetGate() const { return mGate; }
    bool IsBellRung() const { return mBellRung; }
    int32_t GetBells() const { return mBells; }

    // Instances made with the application (by the factory or a test), not the save's surrogates.
    static inline int sBuiltForPlay = 0;

    int mUpdates = 0;
    // The updates begun when the build ran; -1 before it.
    int mUpdatesAtBuild = -1;
    int mBuilds = 0;
    // Rings heard by this object itself, never saved.
    int mLiveRings = 0;
    // Returns from the chest's minigame.
    int mReturns = 0;
    // Searches completed, heard by this object itself.
    int mSearchesDone = 0;
    // Chimes heard by this object itself, never saved.
    int mChimes = 0;
    // "SaveState" and "CloseScene" as they were called.
    std::vector<std::string> mSteps;
    std::shared_ptr<TTestMinigame> mMinigame;
    std::shared_ptr<TLabirynth> mLabyrinth;

protected:
    void ResetOwnState() override
    {
        mBell.reset();
        mNext.reset();
        mChest.reset();
        mGate.reset();
        mBellRung = false;
        mBells = 0;
    }

    void BuildScene() override
    {
        using std::placeholders::_1;
        mUpdatesAtBuild = mUpdates;
        ++mBuilds;
        mBell = CreateActiveObject("_root", "Bell", "BellDef");
        if (mBell)
            mBell->SetClickHandler(nsFunctionInfo::Bind(&TTestFrameLocation::mBellClick, this, _1));
        mNext = CreateActiveObject("_root", "Next", "NextDef");
        if (mNext)
            mNext->SetClickHandler(nsFunctionInfo::Bind(&TTestFrameLocation::mNextClick, this, _1));
        mChest = CreateActiveObject("_root", "Chest", "ChestDef");
        if (mChest)
            mChest->SetClickHandler(nsFunctionInfo::Bind(&TTestFrameLocation::mChestClick, this, _1));
        mGate = CreateActiveObject("_root", "Gate", "GateDef");
        if (mGate)
            mGate->SetClickHandler(nsFunctionInfo::Bind(&TTestFrameLocation::mGateClick, this, _1));
        // The load makes the search's sub-scene current; the item table's items belong to the first.
        sSubGame* current = GetCurrentSubGame();
        mSearch.LoadElements(TTestLocation::kHOFile, GetSelfPtr());
        SetCurrentSubGame(current);
        mSearch.SetOnFinished(nsFunctionInfo::Bind(&TTestFrameLocation::mSearchDone, this));
    }

    void AddHints() override
    {
        AddClickHint(10, &mFrame, "Bell", 1);
        AddClickHint(20, &mFrame, "Next", 1, RequiredHint::Create(10));
    }

    void StartStory() override
    {
        AddTrackedCommand(nsFunctionInfo::Bind(&TTestFrameLocation::mChimeTrigger, this), 0.0f, kChimeEvery);
    }

    void WriteState(boost::archive::binary_oarchive& ar) override;
    void ReadState(boost::archive::binary_iarchive& ar) override;

private:
    MIVO_LOCATION_SERIALIZE

    bool mCoverOffAtAttach = false;
    sSubGame mFrame;
    sSubGame mSecond;
    sSubGame mThird;
    HOSubgame mSearch;
    std::shared_ptr<ActiveObject> mBell;
    std::shared_ptr<ActiveObject> mNext;
    std::shared_ptr<ActiveObject> mChest;
    std::shared_ptr<ActiveObject> mGate;
    bool mBellRung = false;
    int32_t mBells = 0;
};

} // namespace Mivo
