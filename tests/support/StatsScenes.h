// Stand-ins for scenes in statistics tests: a scene with a class name and its own serial number, and a
// listener that logs the events it receives.
#pragma once

#include "game/profile/GameStatsCollector.h"

#include <string>
#include <vector>

namespace Mivo {

class StandInScene : public IStatsScene {
public:
    // Pre-increment numbers the first scene of the process 1 and the next 2, whatever their class
    // names, so two scenes of one class still differ by serial. A copy keeps the serial of its
    // source.
    explicit StandInScene(const std::string& className) : mClassName(className), mSerial(++sSerials) {}
    std::string GetClassName() const override { return mClassName; }
    int GetSerial() const override { return mSerial; }

private:
    // Inline gives one counter to all the sources that include this header. Nothing sets it back
    // between tests, so compare serials with each other, not with fixed numbers.
    static inline int sSerials = 0;
    std::string mClassName;
    int mSerial;
};

// Logs "tag:Event:ClassName" for every event.
class LoggingListener : public StatsListener {
public:
    // Keeps a reference to the log, which must outlive the listener. Listeners sharing one log
    // show the order in which they were called, told apart by tag.
    LoggingListener(std::vector<std::string>& log, const std::string& tag) : mLog(log), mTag(tag) {}
    void OnObservationFound(sLevelInfo& l) override { Note("ObservationFound", l); }
    void OnTraceFound(sLevelInfo& l) override { Note("TraceFound", l); }
    void OnLevelLeft(sLevelInfo& l) override { Note("LevelLeft", l); }
    void OnLocationFinished(sLevelInfo& l) override { Note("LocationFinished", l); }
    void OnLevelStarted(sLevelInfo& l) override { Note("LevelStarted", l); }
    void OnWrongMove(sLevelInfo& l) override { Note("WrongMove", l); }
    void OnCorrectMove(sLevelInfo& l) override { Note("CorrectMove", l); }
    void OnCorrectItemAction(sLevelInfo& l) override { Note("CorrectItemAction", l); }
    void OnWrongItemAction(sLevelInfo& l) override { Note("WrongItemAction", l); }
    void OnStageStarted(sLevelInfo& l) override { Note("StageStarted", l); }
    void OnStageFailed(sLevelInfo& l) override { Note("StageFailed", l); }
    void OnStageCompleted(sLevelInfo& l) override { Note("StageCompleted", l); }
    void OnMinigameSkipped(sLevelInfo& l) override { Note("MinigameSkipped", l); }
    void OnMinigameCompleted(sLevelInfo& l) override { Note("MinigameCompleted", l); }
    void OnHiddenObjectsDone(sLevelInfo& l) override { Note("HiddenObjectsDone", l); }
    void OnHiddenObjectsAbandoned(sLevelInfo& l) override { Note("HiddenObjectsAbandoned", l); }

private:
    void Note(const char* event, const sLevelInfo& level) {
        // With tag "a", OnWrongMove for a level of class "Room" appends "a:WrongMove:Room".
        mLog.push_back(mTag + ":" + event + ":" + level.mClassName);
    }

    std::vector<std::string>& mLog;
    std::string mTag;
};

} // namespace Mivo
