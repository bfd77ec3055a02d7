// The rules of the thirteen trophy classes, their stored members and their export keys.
#include "game/frontend/TrophyRules.h"

#include <boost/archive/xml_wiarchive.hpp>
#include <boost/archive/xml_woarchive.hpp>
#include <boost/serialization/base_object.hpp>
#include <boost/serialization/nvp.hpp>
#include <boost/serialization/string.hpp>

#include "game/profile/LocationOrder.h"
#include "resources/ExportKeys.h"

namespace Mivo {

namespace {

// Turns events of play into trophy progress. Each class overrides the events it cares about, often
// checks the level's class name first, and passes the outcome to its base: Increment for a counted
// success, AddRun for a time, ResetRun or MarkFailed for a miss. Three classes also keep m_occurs,
// the chances still to come, and fail as soon as these cannot fill the gap between iTotal and
// iRequired. The serialize methods store that progress with the profile, so their names and order
// are part of the file format.
const char* const kSlidersMinigame = "SlidersMinigame";
const char* const kTwoMatchingMinigame = "TwoMatchingMinigame";

// Subtracts one from the runs still to come and fails the trophy once they can no longer bring the
// count to the goal.
template <class T>
void CheckOccurrences(T& trophy) {
    // With a goal of 3, a count of 1 and 3 runs to come, one miss leaves 2 runs for the 2 still
    // needed, which is enough. A second miss leaves 1 for 2, and the trophy fails.
    --trophy.m_occurs;
    if (trophy.m_occurs < trophy.iRequired - trophy.iTotal)
        trophy.MarkFailed();
}

} // namespace

using boost::serialization::base_object;
using boost::serialization::make_nvp;

// ---------------------------------------------------------------- ArchTrophy

ArchTrophy::ArchTrophy(int points, const std::string& nameId, int required)
    : ProgressTrophy(points, nameId, required) {}

// Counts observations from every level, so the goal can be reached in the middle of a location.
void ArchTrophy::OnObservationFound(sLevelInfo& /*level*/) { Increment(); }

// Finishing with 5 of 6 observations calls ResetRun; 6 of 6 leaves the count alone, so it carries
// on into the next location.
void ArchTrophy::OnLocationFinished(sLevelInfo& level) {
    if (level.mObservationsFound < level.mObservationsTotal)
        ResetRun();
}

// The names become XML tags, and reading expects the same tags in the same order. The version is
// ignored, here and in the classes below, so a member added to a serialize method would be
// expected in older profiles too.
template <class Archive>
void ArchTrophy::serialize(Archive& ar, const unsigned int /*version*/) {
    ar& make_nvp("ProgressTrophy", base_object<ProgressTrophy>(*this));
}

// ---------------------------------------------------------------- MayaTrophy

MayaTrophy::MayaTrophy(int points, const std::string& nameId, int required)
    : ProgressTrophy(points, nameId, required) {}

void MayaTrophy::OnCorrectItemAction(sLevelInfo& /*level*/) { Increment(); }

// Wrong item actions go to ResetRun rather than MarkFailed, so one mistake does not rule the
// trophy out.
void MayaTrophy::OnWrongItemAction(sLevelInfo& /*level*/) { ResetRun(); }

template <class Archive>
void MayaTrophy::serialize(Archive& ar, const unsigned int /*version*/) {
    ar& make_nvp("ProgressTrophy", base_object<ProgressTrophy>(*this));
}

// ---------------------------------------------------------------- TracesTrophy

TracesTrophy::TracesTrophy(int points, int required) : ProgressTrophy(points, "TROPHIES_EAGLE", required) {}

void TracesTrophy::OnTraceFound(sLevelInfo& /*level*/) { Increment(); }

// One missed trace fails the trophy, where ArchTrophy would only reset its run. A location without
// traces compares 0 with 0 and passes.
void TracesTrophy::OnLocationFinished(sLevelInfo& level) {
    if (level.mTracesFound < level.mTracesTotal)
        MarkFailed();
}

template <class Archive>
void TracesTrophy::serialize(Archive& ar, const unsigned int /*version*/) {
    ar& make_nvp("ProgressTrophy", base_object<ProgressTrophy>(*this));
}

// ---------------------------------------------------------------- SlidersTrophy

SlidersTrophy::SlidersTrophy(int points, int required) : ProgressTrophy(points, "TROPHIES_SLIDERS", required) {}

// Leaving the minigame counts as giving up, just as skipping it does; other levels are ignored.
void SlidersTrophy::OnLevelLeft(sLevelInfo& level) {
    if (level.mClassName == kSlidersMinigame)
        MarkFailed();
}

void SlidersTrophy::OnMinigameSkipped(sLevelInfo& level) {
    if (level.mClassName == kSlidersMinigame)
        MarkFailed();
}

void SlidersTrophy::OnMinigameCompleted(sLevelInfo& level) {
    if (level.mClassName == kSlidersMinigame)
        Increment();
}

template <class Archive>
void SlidersTrophy::serialize(Archive& ar, const unsigned int /*version*/) {
    ar& make_nvp("ProgressTrophy", base_object<ProgressTrophy>(*this));
}

// ---------------------------------------------------------------- FishTrophy

FishTrophy::FishTrophy(int points, int required, int occurrences)
    : ProgressTrophy(points, "TROPHIES_FISH", required), m_occurs(occurrences) {}

// Whatever the trophy's state and the scene, so an achieved trophy may show a count of 0.
void FishTrophy::OnWrongMove(sLevelInfo& /*level*/) {
    m_stageFailed = true;
    // Written straight to the count, without going through ResetRun or MarkFailed. The flag above
    // keeps the stage in progress from counting even if it is completed later.
    iTotal = 0;
}

void FishTrophy::OnCorrectMove(sLevelInfo& /*level*/) {}

// Only a new stage clears the flag, so further correct moves do not make up for a wrong one.
void FishTrophy::OnStageStarted(sLevelInfo& /*level*/) { m_stageFailed = false; }

// Counts a stage of the matching minigame only when it had no wrong move and mEndedRuns is 0. The
// check against the goal comes after Increment: with a goal of 3 and 3 stages to come, a clean
// first stage leaves 2 for 2. Checked earlier it would be 2 for 3, and the trophy would fail after
// a perfect stage.
void FishTrophy::OnStageCompleted(sLevelInfo& level) {
    --m_occurs;
    if (level.mClassName == kTwoMatchingMinigame && !m_stageFailed && level.mEndedRuns == 0)
        Increment();
    if (m_occurs < iRequired - iTotal)
        MarkFailed();
}

// Progress is counted by stage, so the end of the whole minigame adds nothing.
void FishTrophy::OnMinigameCompleted(sLevelInfo& /*level*/) {}

template <class Archive>
void FishTrophy::serialize(Archive& ar, const unsigned int /*version*/) {
    ar& make_nvp("ProgressTrophy", base_object<ProgressTrophy>(*this));
    ar& make_nvp("m_occurs", m_occurs);
    // Stored so that a wrong move still spoils its stage when the profile is saved and loaded in
    // the middle of it.
    ar& make_nvp("m_stageFailed", m_stageFailed);
}

// ---------------------------------------------------------------- NoMistakeTrophy

NoMistakeTrophy::NoMistakeTrophy(int points, const std::string& minigame, const std::string& nameId, int required)
    : ProgressTrophy(points, nameId, required), sMinigame(minigame) {}

void NoMistakeTrophy::OnLevelLeft(sLevelInfo& level) {
    if (level.mClassName == sMinigame)
        MarkFailed();
}

void NoMistakeTrophy::OnMinigameSkipped(sLevelInfo& level) {
    if (level.mClassName == sMinigame)
        MarkFailed();
}

// A single wrong move in the named minigame fails the trophy at once, as leaving or skipping it
// does.
void NoMistakeTrophy::OnWrongMove(sLevelInfo& level) {
    if (level.mClassName == sMinigame)
        MarkFailed();
}

// Counts correct moves, not completed games, so iRequired is a number of moves and can be reached
// before the minigame ends.
void NoMistakeTrophy::OnCorrectMove(sLevelInfo& level) {
    if (level.mClassName == sMinigame)
        Increment();
}

template <class Archive>
void NoMistakeTrophy::serialize(Archive& ar, const unsigned int /*version*/) {
    ar& make_nvp("ProgressTrophy", base_object<ProgressTrophy>(*this));
    // Loading replaces the name given to the constructor, so a stored trophy keeps watching the
    // minigame it was saved with.
    ar& make_nvp("sMinigame", sMinigame);
}

// ---------------------------------------------------------------- AAFATrophy

AAFATrophy::AAFATrophy(int points, int required)
    : ProgressTrophy(points, "TROPHIES_TRAP", required), sMinigame("TrapMiniGame") {}

void AAFATrophy::OnLevelLeft(sLevelInfo& level) {
    if (level.mClassName == sMinigame)
        MarkFailed();
}

void AAFATrophy::OnMinigameSkipped(sLevelInfo& level) {
    if (level.mClassName == sMinigame)
        MarkFailed();
}

// Counts completed games; unlike NoMistakeTrophy, this class does not react to single moves.
void AAFATrophy::OnMinigameCompleted(sLevelInfo& level) {
    if (level.mClassName == sMinigame)
        Increment();
}

template <class Archive>
void AAFATrophy::serialize(Archive& ar, const unsigned int /*version*/) {
    ar& make_nvp("ProgressTrophy", base_object<ProgressTrophy>(*this));
    ar& make_nvp("sMinigame", sMinigame);
}

// ---------------------------------------------------------------- SpeedTrophy

SpeedTrophy::SpeedTrophy(const std::string& nameId, int points, float limit, int required)
    : TimeSumTrophy(points, nameId, limit, required) {}

// Adds the level's time only when it was not failed and its class is one of kLocationClassNames,
// so minigames outside that list leave the sum alone. Returning at the first match adds the time
// once.
void SpeedTrophy::OnLocationFinished(sLevelInfo& level) {
    if (level.mFailed)
        return;
    for (const char* name : kLocationClassNames) {
        if (level.mClassName == name) {
            AddRun(level.mTotalTime, true);
            return;
        }
    }
}

template <class Archive>
void SpeedTrophy::serialize(Archive& ar, const unsigned int /*version*/) {
    ar& make_nvp("TimeSumTrophy", base_object<TimeSumTrophy>(*this));
}

// ---------------------------------------------------------------- AMUTTrophy

AMUTTrophy::AMUTTrophy(int points, float limit, int required)
    : TimeSumTrophy(points, "TROPHIES_WHEEL", limit, required), sMinigame("TMinigameWheels2D") {}

// A skipped game has no completed time to add to the sum, so it fails the trophy outright.
void AMUTTrophy::OnMinigameSkipped(sLevelInfo& level) {
    if (level.mClassName == sMinigame)
        MarkFailed();
}

void AMUTTrophy::OnMinigameCompleted(sLevelInfo& level) {
    if (level.mClassName == sMinigame)
        AddRun(level.mTotalTime, false);
}

template <class Archive>
void AMUTTrophy::serialize(Archive& ar, const unsigned int /*version*/) {
    ar& make_nvp("TimeSumTrophy", base_object<TimeSumTrophy>(*this));
    ar& make_nvp("sMinigame", sMinigame);
}

// ---------------------------------------------------------------- EMUTTrophy

EMUTTrophy::EMUTTrophy(int points, const std::string& minigame, const std::string& nameId, float limit,
                       int required, int occurrences)
    : TimeEachTrophy(points, nameId, limit, required), sMinigame(minigame), m_occurs(occurrences) {}

// A skip spends one chance and fails the trophy only when too few remain, unlike AMUTTrophy, where
// the first skip is final.
void EMUTTrophy::OnMinigameSkipped(sLevelInfo& level) {
    if (level.mClassName == sMinigame)
        CheckOccurrences(*this);
}

void EMUTTrophy::OnMinigameCompleted(sLevelInfo& level) {
    if (level.mClassName != sMinigame)
        return;
    // A completed run spends a chance as well, whatever its time, so a later skip is measured
    // against the lowered number.
    --m_occurs;
    AddRun(level.mTotalTime, false);
}

template <class Archive>
void EMUTTrophy::serialize(Archive& ar, const unsigned int /*version*/) {
    ar& make_nvp("TimeEachTrophy", base_object<TimeEachTrophy>(*this));
    ar& make_nvp("sMinigame", sMinigame);
    // The remaining chances are stored beside the count. If they started afresh on loading, misses
    // from before the save would be forgotten.
    ar& make_nvp("m_occurs", m_occurs);
}

// ---------------------------------------------------------------- ELUTTrophy

ELUTTrophy::ELUTTrophy(int points, float limit, int required, int occurrences)
    : TimeEachTrophy(points, "TROPHIES_RIDDLE", limit, required), sMinigame("TRiddleGame"), m_occurs(occurrences) {}

// The unit here is a riddle stage: a failed one uses up a chance like a skipped game in
// EMUTTrophy.
void ELUTTrophy::OnStageFailed(sLevelInfo& level) {
    if (level.mClassName == sMinigame)
        CheckOccurrences(*this);
}

void ELUTTrophy::OnStageCompleted(sLevelInfo& level) {
    if (level.mClassName != sMinigame)
        return;
    --m_occurs;
    // Takes the time of the stage just completed, not of the whole game, so mStage must still be
    // its index and lie within mStageTimes.
    AddRun(level.mStageTimes[level.mStage], false);
}

// Skipping the game spends no chance here; only failed and completed stages do.
void ELUTTrophy::OnMinigameSkipped(sLevelInfo& /*level*/) {}

template <class Archive>
void ELUTTrophy::serialize(Archive& ar, const unsigned int /*version*/) {
    ar& make_nvp("TimeEachTrophy", base_object<TimeEachTrophy>(*this));
    ar& make_nvp("sMinigame", sMinigame);
    ar& make_nvp("m_occurs", m_occurs);
}

// ---------------------------------------------------------------- HoUnderTimeTrophy

HoUnderTimeTrophy::HoUnderTimeTrophy(int points, float limit) : TimeEachTrophy(points, "TROPHIES_HUNTER1", limit, 1) {}

// Any hidden object scene will do, since the level's class is not checked and the constructor asks
// for a single run.
void HoUnderTimeTrophy::OnHiddenObjectsDone(sLevelInfo& level) { AddRun(level.mHiddenObjectsTime, true); }

template <class Archive>
void HoUnderTimeTrophy::serialize(Archive& ar, const unsigned int /*version*/) {
    ar& make_nvp("TimeEachTrophy", base_object<TimeEachTrophy>(*this));
}

// ---------------------------------------------------------------- AllHoUnderTimeTrophy

AllHoUnderTimeTrophy::AllHoUnderTimeTrophy(int points, float limit, int required)
    : TimeEachTrophy(points, "TROPHIES_HUNTER2", limit, required) {}

void AllHoUnderTimeTrophy::OnHiddenObjectsDone(sLevelInfo& level) { AddRun(level.mHiddenObjectsTime, false); }

// Abandoning one scene ends the chance for this trophy, while HoUnderTimeTrophy does not react to
// it.
void AllHoUnderTimeTrophy::OnHiddenObjectsAbandoned(sLevelInfo& /*level*/) { MarkFailed(); }

template <class Archive>
void AllHoUnderTimeTrophy::serialize(Archive& ar, const unsigned int /*version*/) {
    ar& make_nvp("TimeEachTrophy", base_object<TimeEachTrophy>(*this));
}

} // namespace Mivo

// The bare class names are the keys written into the profile files.
MIVO_CLASS_EXPORT(Mivo::ArchTrophy, "ArchTrophy")
MIVO_CLASS_EXPORT(Mivo::MayaTrophy, "MayaTrophy")
MIVO_CLASS_EXPORT(Mivo::TracesTrophy, "TracesTrophy")
MIVO_CLASS_EXPORT(Mivo::SlidersTrophy, "SlidersTrophy")
MIVO_CLASS_EXPORT(Mivo::FishTrophy, "FishTrophy")
MIVO_CLASS_EXPORT(Mivo::SpeedTrophy, "SpeedTrophy")
MIVO_CLASS_EXPORT(Mivo::AMUTTrophy, "AMUTTrophy")
MIVO_CLASS_EXPORT(Mivo::EMUTTrophy, "EMUTTrophy")
MIVO_CLASS_EXPORT(Mivo::ELUTTrophy, "ELUTTrophy")
MIVO_CLASS_EXPORT(Mivo::NoMistakeTrophy, "NoMistakeTrophy")
MIVO_CLASS_EXPORT(Mivo::AAFATrophy, "AAFATrophy")
MIVO_CLASS_EXPORT(Mivo::HoUnderTimeTrophy, "HoUnderTimeTrophy")
MIVO_CLASS_EXPORT(Mivo::AllHoUnderTimeTrophy, "AllHoUnderTimeTrophy")
