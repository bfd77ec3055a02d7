// Trophies: the stored root Trophy, the common base TrophyBase (texts, points, achieved or failed) and the
// counting bases ProgressTrophy (successes), TimeSumTrophy (summed run times) and TimeEachTrophy (each run).
#pragma once

#include "game/profile/GameStatsCollector.h"

#include <boost/serialization/tracking.hpp>
#include <boost/serialization/version.hpp>

#include <string>

namespace boost {
namespace serialization {
class access;
}
} // namespace boost

namespace Mivo {

class Graphics;

// The root of the stored trophies; trophies read from a profile file are deleted through it.
class Trophy {
public:
    virtual ~Trophy() = default;

private:
    friend class boost::serialization::access;
    template <class Archive>
    void serialize(Archive& ar, const unsigned int version);
};

// A goal over the statistics events. A trophy is free until it is achieved (bFinished) or failed
// (bFailed); neither flag is ever cleared, and the rules below do nothing on a trophy that is not free.
class TrophyBase : public Trophy, public StatsListener {
public:
    TrophyBase();
    TrophyBase(int points, const std::string& nameId);

    // One row of the trophy room's list; position is the row's place, listTop the list's top.
    virtual void DrawRow(int position, int listTop, Graphics* g) = 0;
    // Queues the popup that announces the trophy.
    virtual void ShowAchieved();
    // The localised title, or "NO TEXT:" and the id.
    virtual std::wstring GetTitle();
    virtual int GetIndex() { return iID; }
    virtual void MarkFailed();
    // Achieved once, never after failing: the popup and the points for the current profile.
    virtual void MarkAchieved();
    // The current attempt starts over.
    virtual void ResetRun() {}

    // The localised description, or "NO DESC:" and the id.
    std::wstring GetDescription();
    bool IsFree() const { return !bFinished && !bFailed; }

protected:
    // A counted run of a timed trophy: at or over its limit it starts over or fails the trophy;
    // otherwise enough runs achieve it.
    void JudgeRun(bool atLimit, bool startOver, bool enough);

public:
    std::string sDesc = "NO DESCRIPTION";
    // The icon the trophy room draws: sIcoName after every save and load.
    std::string sIcoNameShown;
    int iPoints = 0;
    int iID = 0;
    std::string sIcoName;
    std::string sName = "NO NAME";
    bool bFinished = false;
    bool bFailed = false;

private:
    friend class boost::serialization::access;
    template <class Archive>
    void serialize(Archive& ar, const unsigned int version);
};

// Counts successes up to iRequired.
class ProgressTrophy : public TrophyBase {
public:
    ProgressTrophy() = default;
    ProgressTrophy(int points, const std::string& nameId, int required);

    // The progress row is drawn by the trophy room.
    void DrawRow(int position, int listTop, Graphics* g) override;
    void ResetRun() override;
    // One success more; achieved when the count reaches iRequired.
    void Increment();

    int iTotal = 0;
    int iRequired = 0;

private:
    friend class boost::serialization::access;
    template <class Archive>
    void serialize(Archive& ar, const unsigned int version);
};

// Counts runs while their summed time stays under fRequired.
class TimeSumTrophy : public TrophyBase {
public:
    TimeSumTrophy() = default;
    TimeSumTrophy(int points, const std::string& nameId, float limit, int required);

    void DrawRow(int position, int listTop, Graphics* g) override;
    void MarkFailed() override;
    void ResetRun() override;
    // A run of the given seconds: reaching the limit starts over (resetOnOver) or fails the trophy.
    void AddRun(float seconds, bool resetOnOver);

    float fTotal = 0.0f;
    float fRequired = 0.0f;
    int iTotal = 0;
    int iRequired = 0;

private:
    friend class boost::serialization::access;
    template <class Archive>
    void serialize(Archive& ar, const unsigned int version);
};

// Counts runs that each stay under fRequired.
class TimeEachTrophy : public TrophyBase {
public:
    TimeEachTrophy() = default;
    TimeEachTrophy(int points, const std::string& nameId, float limit, int required);

    void DrawRow(int position, int listTop, Graphics* g) override;
    void MarkFailed() override;
    void ResetRun() override;
    // A run of the given seconds: a run at or over the limit starts over (resetOnSlow) or fails it.
    void AddRun(float seconds, bool resetOnSlow);

    float fRequired = 0.0f;
    int iTotal = 0;
    int iRequired = 0;

private:
    friend class boost::serialization::access;
    template <class Archive>
    void serialize(Archive& ar, const unsigned int version);
};

} // namespace Mivo

// The base parts are written inside each trophy and never tracked apart from it. The root stays
// trackable: the library tracks what a shared pointer holds.
BOOST_CLASS_TRACKING(Mivo::TrophyBase, boost::serialization::track_never)
BOOST_CLASS_TRACKING(Mivo::ProgressTrophy, boost::serialization::track_never)
BOOST_CLASS_TRACKING(Mivo::TimeSumTrophy, boost::serialization::track_never)
BOOST_CLASS_TRACKING(Mivo::TimeEachTrophy, boost::serialization::track_never)
