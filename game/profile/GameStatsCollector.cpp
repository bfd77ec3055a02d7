// GameStatsCollector: the records of the running scenes and the delivery of the statistics events.
#include "game/profile/GameStatsCollector.h"

#include "app/GameEvents.h"
#include "game/profile/PlayerProfile.h"

namespace Mivo {

// Drops the collector's own references only: a listener or record that someone else still holds
// lives on. mLevels and mCurrent share their records with mRecords, which goes last.
GameStatsCollector::~GameStatsCollector() {
    mListeners.clear();
    mLevels.clear();
    mCurrent.reset();
    mRecords.clear();
}

// The event is a pointer to a StatsListener method, so one loop serves every event and the call
// still reaches the listener's override. The callers hold the level's record in a shared pointer,
// which keeps the reference valid until the last listener returns.
void GameStatsCollector::Deliver(Event event, sLevelInfo& level) {
    if (mProfile != nullptr)
        (mProfile->*event)(level);
    // A listener may add listeners: the length is read again at each step.
    for (size_t i = 0; i < mListeners.size(); ++i) {
        // A copy, not a reference: a listener that adds to or clears the list would otherwise
        // invalidate the element it is being called through.
        std::shared_ptr<StatsListener> listener = mListeners[i];
        if (listener)
            ((*listener).*event)(level);
    }
}

int GameStatsCollector::FindLevel(IStatsScene* scene) const {
    for (size_t i = 0; i < mLevels.size(); ++i)
        if (mLevels[i]->mScene == scene)
            return static_cast<int>(i);
    return -1;
}

// Looks in all records by serial number, not in the running stack, so a scene that has already
// ended is still found. The scene must be alive, since it is asked for its serial.
std::shared_ptr<sLevelInfo> GameStatsCollector::FindLevelRecord(IStatsScene* scene) const {
    if (scene == nullptr)
        return nullptr;
    auto found = mRecords.find(scene->GetSerial());
    return found == mRecords.end() ? nullptr : found->second;
}

void GameStatsCollector::BeginLevel(IStatsScene* scene) {
    if (scene == nullptr || FindLevel(scene) >= 0)
        return;
    // A scene entered again after EndLevel gets its old record back, so its counts, times and
    // stage carry on from where they were.
    std::shared_ptr<sLevelInfo> record = FindLevelRecord(scene);
    if (!record) {
        record = std::make_shared<sLevelInfo>();
        record->mClassName = scene->GetClassName();
        record->mScene = scene;
        record->mSerial = scene->GetSerial();
        mRecords[record->mSerial] = record;
    }
    // The record is made current and stacked before the event goes out, so listeners that ask for
    // the current record get this one.
    mCurrent = record;
    mLevels.push_back(record);
    Deliver(&StatsListener::OnLevelStarted, *record);
}

// Takes the scene out of the stack wherever it stands; its record stays in mRecords. With A
// running and B begun on top, ending B makes A current again, while ending A first leaves B
// current.
void GameStatsCollector::EndLevel(IStatsScene* scene) {
    if (!FindLevelRecord(scene))
        return;
    const int position = FindLevel(scene);
    if (position >= 0)
        mLevels.erase(mLevels.begin() + position);
    mCurrent.reset();
    if (!mLevels.empty())
        mCurrent = mLevels.back();
}

void GameStatsCollector::AddTime(float dt) {
    if (!mCurrent)
        return;
    mCurrent->mTotalTime += dt;
    // The index stays within the five stage times because ReportStageEnd never moves mStage past
    // 4.
    mCurrent->mStageTimes[mCurrent->mStage] += dt;
}

// Applies to the current record only, so the scene must have begun; without a current record the
// count is dropped.
void GameStatsCollector::SetObservationCount(int count) {
    if (mCurrent)
        mCurrent->mObservationsTotal = count;
}

void GameStatsCollector::SetTraceCount(int count) {
    if (mCurrent)
        mCurrent->mTracesTotal = count;
}

void GameStatsCollector::ReportObservation() {
    // The record stays alive while its events run, whatever the listeners do to the stack.
    if (std::shared_ptr<sLevelInfo> level = mCurrent) {
        // Counted before the event, so listeners see a number that includes this observation.
        ++level->mObservationsFound;
        Deliver(&StatsListener::OnObservationFound, *level);
    }
}

void GameStatsCollector::ReportTrace() {
    if (std::shared_ptr<sLevelInfo> level = mCurrent) {
        ++level->mTracesFound;
        Deliver(&StatsListener::OnTraceFound, *level);
    }
}

void GameStatsCollector::ReportLevelLeft() {
    if (std::shared_ptr<sLevelInfo> level = mCurrent) {
        ++level->mEndedRuns;
        Deliver(&StatsListener::OnLevelLeft, *level);
    }
}

// Works on the given scene's record, not the current one, so it also counts after the scene has
// ended. A failure followed by a success raises mEndedRuns by one and leaves mFailed false.
void GameStatsCollector::ReportLocationFinished(IStatsScene* scene, bool success) {
    if (std::shared_ptr<sLevelInfo> level = FindLevelRecord(scene)) {
        if (success)
            ++level->mEndedRuns;
        level->mFailed = !success;
        if (AreGameEventsHeard())
            NoteGameEvent(success ? "completed" : "left", level->mClassName);
        Deliver(&StatsListener::OnLocationFinished, *level);
    }
}

void GameStatsCollector::ReportMove(bool correct) {
    if (std::shared_ptr<sLevelInfo> level = mCurrent)
        Deliver(correct ? &StatsListener::OnCorrectMove : &StatsListener::OnWrongMove, *level);
}

void GameStatsCollector::ReportItemAction(bool correct) {
    if (std::shared_ptr<sLevelInfo> level = mCurrent)
        Deliver(correct ? &StatsListener::OnCorrectItemAction : &StatsListener::OnWrongItemAction, *level);
}

void GameStatsCollector::ReportStageStarted() {
    if (std::shared_ptr<sLevelInfo> level = mCurrent)
        Deliver(&StatsListener::OnStageStarted, *level);
}

void GameStatsCollector::ReportStageEnd(bool completed) {
    std::shared_ptr<sLevelInfo> level = mCurrent;
    if (!level)
        return;
    // Listeners read the time of the stage just won before the stage moves on; a sixth and later
    // stage keep adding to the last one.
    Deliver(completed ? &StatsListener::OnStageCompleted : &StatsListener::OnStageFailed, *level);
    // Stage 3 moves to 4, since 4 is below 5; stage 4 stays, since 5 is not. A failed stage keeps
    // its number, and its time goes on adding up.
    if (completed && level->mStage + 1 < kStageCount)
        ++level->mStage;
}

void GameStatsCollector::ReportMinigameEnd(bool completed) {
    if (std::shared_ptr<sLevelInfo> level = mCurrent)
        Deliver(completed ? &StatsListener::OnMinigameCompleted : &StatsListener::OnMinigameSkipped, *level);
}

void GameStatsCollector::ReportHiddenObjectsDone(bool done, float seconds) {
    if (std::shared_ptr<sLevelInfo> level = mCurrent) {
        level->mHiddenObjectsTime = seconds;
        Deliver(done ? &StatsListener::OnHiddenObjectsDone : &StatsListener::OnHiddenObjectsAbandoned, *level);
    }
}

} // namespace Mivo
