// The thirteen trophy classes: each turns a few statistics events into progress on its counting base.
// Several watch one minigame or location by its class name.
#pragma once

#include "game/profile/Trophy.h"

#include <string>

namespace Mivo {

// Reveal observations; finishing a location with some left unrevealed starts the count over.
class ArchTrophy : public ProgressTrophy {
public:
    ArchTrophy() = default;
    ArchTrophy(int points, const std::string& nameId, int required);
    void OnObservationFound(sLevelInfo& level) override;
    void OnLocationFinished(sLevelInfo& level) override;

private:
    friend class boost::serialization::access;
    template <class Archive>
    void serialize(Archive& ar, const unsigned int version);
};

// Use items correctly in a row; a wrong item starts the count over.
class MayaTrophy : public ProgressTrophy {
public:
    MayaTrophy() = default;
    MayaTrophy(int points, const std::string& nameId, int required);
    void OnCorrectItemAction(sLevelInfo& level) override;
    void OnWrongItemAction(sLevelInfo& level) override;

private:
    friend class boost::serialization::access;
    template <class Archive>
    void serialize(Archive& ar, const unsigned int version);
};

// Reveal traces; failed once a location is finished with traces left unrevealed.
class TracesTrophy : public ProgressTrophy {
public:
    TracesTrophy() = default;
    TracesTrophy(int points, int required);
    void OnTraceFound(sLevelInfo& level) override;
    void OnLocationFinished(sLevelInfo& level) override;

private:
    friend class boost::serialization::access;
    template <class Archive>
    void serialize(Archive& ar, const unsigned int version);
};

// Solve the sliders minigame, never skipping or leaving it.
class SlidersTrophy : public ProgressTrophy {
public:
    SlidersTrophy() = default;
    SlidersTrophy(int points, int required);
    void OnLevelLeft(sLevelInfo& level) override;
    void OnMinigameSkipped(sLevelInfo& level) override;
    void OnMinigameCompleted(sLevelInfo& level) override;

private:
    friend class boost::serialization::access;
    template <class Archive>
    void serialize(Archive& ar, const unsigned int version);
};

// Complete stages of the two-matching minigame without a wrong move, within m_occurs stage completions.
class FishTrophy : public ProgressTrophy {
public:
    FishTrophy() = default;
    FishTrophy(int points, int required, int occurrences);
    void OnWrongMove(sLevelInfo& level) override;
    void OnCorrectMove(sLevelInfo& level) override;
    void OnStageStarted(sLevelInfo& level) override;
    void OnStageCompleted(sLevelInfo& level) override;
    void OnMinigameCompleted(sLevelInfo& level) override;

    // A wrong move happened in the current stage.
    bool m_stageFailed = false;
    // Stage completions still to come.
    int m_occurs = 0;

private:
    friend class boost::serialization::access;
    template <class Archive>
    void serialize(Archive& ar, const unsigned int version);
};

// Correct moves in the watched minigame with no wrong move, skip or leaving.
class NoMistakeTrophy : public ProgressTrophy {
public:
    NoMistakeTrophy() = default;
    NoMistakeTrophy(int points, const std::string& minigame, const std::string& nameId, int required);
    void OnLevelLeft(sLevelInfo& level) override;
    void OnMinigameSkipped(sLevelInfo& level) override;
    void OnWrongMove(sLevelInfo& level) override;
    void OnCorrectMove(sLevelInfo& level) override;

    std::string sMinigame;

private:
    friend class boost::serialization::access;
    template <class Archive>
    void serialize(Archive& ar, const unsigned int version);
};

// Solve the trap minigame, never skipping or leaving it.
class AAFATrophy : public ProgressTrophy {
public:
    AAFATrophy() = default;
    AAFATrophy(int points, int required);
    void OnLevelLeft(sLevelInfo& level) override;
    void OnMinigameSkipped(sLevelInfo& level) override;
    void OnMinigameCompleted(sLevelInfo& level) override;

    std::string sMinigame;

private:
    friend class boost::serialization::access;
    template <class Archive>
    void serialize(Archive& ar, const unsigned int version);
};

// Finish locations in a row whose summed times stay under the limit; reaching it starts over.
class SpeedTrophy : public TimeSumTrophy {
public:
    SpeedTrophy() = default;
    SpeedTrophy(const std::string& nameId, int points, float limit, int required);
    void OnLocationFinished(sLevelInfo& level) override;

private:
    friend class boost::serialization::access;
    template <class Archive>
    void serialize(Archive& ar, const unsigned int version);
};

// Solve the wheels minigame with a summed time under the limit, never skipping it.
class AMUTTrophy : public TimeSumTrophy {
public:
    AMUTTrophy() = default;
    AMUTTrophy(int points, float limit, int required);
    void OnMinigameSkipped(sLevelInfo& level) override;
    void OnMinigameCompleted(sLevelInfo& level) override;

    std::string sMinigame;

private:
    friend class boost::serialization::access;
    template <class Archive>
    void serialize(Archive& ar, const unsigned int version);
};

// Solve the watched minigame with each run under the limit, within m_occurs runs.
class EMUTTrophy : public TimeEachTrophy {
public:
    EMUTTrophy() = default;
    EMUTTrophy(int points, const std::string& minigame, const std::string& nameId, float limit, int required,
               int occurrences);
    void OnMinigameSkipped(sLevelInfo& level) override;
    void OnMinigameCompleted(sLevelInfo& level) override;

    std::string sMinigame;
    // Runs of the minigame still to come.
    int m_occurs = 0;

private:
    friend class boost::serialization::access;
    template <class Archive>
    void serialize(Archive& ar, const unsigned int version);
};

// Complete stages of the riddle minigame, each under the limit, within m_occurs stages.
class ELUTTrophy : public TimeEachTrophy {
public:
    ELUTTrophy() = default;
    ELUTTrophy(int points, float limit, int required, int occurrences);
    void OnStageFailed(sLevelInfo& level) override;
    void OnStageCompleted(sLevelInfo& level) override;
    void OnMinigameSkipped(sLevelInfo& level) override;

    std::string sMinigame;
    // Stages of the minigame still to come.
    int m_occurs = 0;

private:
    friend class boost::serialization::access;
    template <class Archive>
    void serialize(Archive& ar, const unsigned int version);
};

// Finish hidden-object searches each under the limit; a slow one starts over.
class HoUnderTimeTrophy : public TimeEachTrophy {
public:
    HoUnderTimeTrophy() = default;
    HoUnderTimeTrophy(int points, float limit);
    void OnHiddenObjectsDone(sLevelInfo& level) override;

private:
    friend class boost::serialization::access;
    template <class Archive>
    void serialize(Archive& ar, const unsigned int version);
};

// Finish hidden-object searches each under the limit, never abandoning one.
class AllHoUnderTimeTrophy : public TimeEachTrophy {
public:
    AllHoUnderTimeTrophy() = default;
    AllHoUnderTimeTrophy(int points, float limit, int required);
    void OnHiddenObjectsDone(sLevelInfo& level) override;
    void OnHiddenObjectsAbandoned(sLevelInfo& level) override;

private:
    friend class boost::serialization::access;
    template <class Archive>
    void serialize(Archive& ar, const unsigned int version);
};

} // namespace Mivo
