// The statistics the scenes report for the current profile: the sixteen events of StatsListener, the
// record of one scene (sLevelInfo), what the collector asks of a scene (IStatsScene) and the collector.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Mivo {

class PlayerProfile;

// What the collector needs of a scene object. The scene base implements it; the serial number is
// unique per scene object (the first object made gets 1), so a record belongs to one object.
class IStatsScene {
public:
    virtual ~IStatsScene() = default;
    // The scene's class name, such as "TLocationA" or "TrapMiniGame".
    virtual std::string GetClassName() const = 0;
    virtual int GetSerial() const = 0;
};

// The statistics of one scene object; every field starts at zero.
struct sLevelInfo {
    std::string mClassName;
    IStatsScene* mScene = nullptr; // not owned
    int mSerial = 0;
    // The current stage of a staged minigame, 0 to 4.
    int mStage = 0;
    // Level-left reports plus successful finish reports.
    int mEndedRuns = 0;
    int mObservationsFound = 0;
    int mObservationsTotal = 0;
    int mTracesFound = 0;
    int mTracesTotal = 0;
    // The duration of the last hidden-object search that ended.
    float mHiddenObjectsTime = 0.0f;
    // The time steps added while the record was current, in all and per stage.
    float mTotalTime = 0.0f;
    float mStageTimes[5] = {0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
    // The last finish report for the scene was a failure.
    bool mFailed = false;
};

// The events of the statistics; every default body is empty.
class StatsListener {
public:
    virtual ~StatsListener() = default;

    virtual void OnObservationFound(sLevelInfo& /*level*/) {}
    virtual void OnTraceFound(sLevelInfo& /*level*/) {}
    virtual void OnLevelLeft(sLevelInfo& /*level*/) {}
    virtual void OnLocationFinished(sLevelInfo& /*level*/) {}
    virtual void OnLevelStarted(sLevelInfo& /*level*/) {}
    virtual void OnWrongMove(sLevelInfo& /*level*/) {}
    virtual void OnCorrectMove(sLevelInfo& /*level*/) {}
    virtual void OnCorrectItemAction(sLevelInfo& /*level*/) {}
    virtual void OnWrongItemAction(sLevelInfo& /*level*/) {}
    virtual void OnStageStarted(sLevelInfo& /*level*/) {}
    virtual void OnStageFailed(sLevelInfo& /*level*/) {}
    virtual void OnStageCompleted(sLevelInfo& /*level*/) {}
    virtual void OnMinigameSkipped(sLevelInfo& /*level*/) {}
    virtual void OnMinigameCompleted(sLevelInfo& /*level*/) {}
    virtual void OnHiddenObjectsDone(sLevelInfo& /*level*/) {}
    virtual void OnHiddenObjectsAbandoned(sLevelInfo& /*level*/) {}
};

// Keeps a record per scene object entered in this run, knows the innermost running scene and turns
// the reports into events: first to the profile, then to each listener (the profile's trophies).
// Nothing of it is saved.
class GameStatsCollector {
public:
    static const int kStageCount = 5;

    GameStatsCollector() = default;
    ~GameStatsCollector();
    GameStatsCollector(const GameStatsCollector&) = delete;
    GameStatsCollector& operator=(const GameStatsCollector&) = delete;

    // The profile that receives every event first; not owned.
    void SetProfile(PlayerProfile* profile) { mProfile = profile; }
    PlayerProfile* GetProfile() const { return mProfile; }
    void AddListener(const std::shared_ptr<StatsListener>& listener) { mListeners.push_back(listener); }
    void ClearListeners() { mListeners.clear(); }
    const std::vector<std::shared_ptr<StatsListener>>& GetListeners() const { return mListeners; }

    // A scene starts or stops running; a scene already running is not started twice.
    void BeginLevel(IStatsScene* scene);
    void EndLevel(IStatsScene* scene);

    // The frame's time step, to the current record's total and current stage.
    void AddTime(float dt);
    void SetObservationCount(int count);
    void SetTraceCount(int count);

    void ReportObservation();
    void ReportTrace();
    void ReportLevelLeft();
    void ReportLocationFinished(IStatsScene* scene, bool success);
    void ReportMove(bool correct);
    void ReportItemAction(bool correct);
    void ReportStageStarted();
    void ReportStageEnd(bool completed);
    void ReportMinigameEnd(bool completed);
    void ReportHiddenObjectsDone(bool done, float seconds);
    // The in-game menu reports its use; nothing counts it.
    void ReportMenuEvent() {}

    std::shared_ptr<sLevelInfo> GetCurrent() const { return mCurrent; }
    const std::vector<std::shared_ptr<sLevelInfo>>& GetLevels() const { return mLevels; }
    int FindLevel(IStatsScene* scene) const;
    std::shared_ptr<sLevelInfo> FindLevelRecord(IStatsScene* scene) const;

private:
    using Event = void (StatsListener::*)(sLevelInfo&);
    void Deliver(Event event, sLevelInfo& level);

    std::map<int, std::shared_ptr<sLevelInfo>> mRecords;
    std::shared_ptr<sLevelInfo> mCurrent;
    std::vector<std::shared_ptr<sLevelInfo>> mLevels;
    std::vector<std::shared_ptr<StatsListener>> mListeners;
    PlayerProfile* mProfile = nullptr;
};

} // namespace Mivo
