// Trophy, TrophyBase and the counting bases: their rules and their stored members.
#include "game/profile/Trophy.h"

#include "app/MivoAppBase.h"
#include "base/System.h"
#include "base/Utils.h"
#include "game/profile/PlayerProfile.h"
#include "game/profile/ProfileAccess.h"
#include "game/profile/ProfileArchive.h"

#include <boost/archive/xml_wiarchive.hpp>
#include <boost/archive/xml_woarchive.hpp>
#include <boost/serialization/base_object.hpp>
#include <boost/serialization/nvp.hpp>
#include <boost/serialization/string.hpp>

namespace Mivo {

namespace {

// The application's text of the id, or the default followed by the id.
std::wstring LookUpText(const std::string& id, const char* missing) {
    // The missing text stays recognisable on screen: an id "X" gives "NO TEXT:X" as a title.
    const std::string fallback = missing + id;
    if (auto app = std::dynamic_pointer_cast<MivoAppBase>(System::GetApplication()))
        return app->GetString(id, fallback);
    return StringToWString(fallback);
}

} // namespace

// The root stores no members of its own. Reading is told apart at compile time because
// NoteRootTrophyRead accepts only the reading archive; the writing instantiation drops the call.
template <class Archive>
void Trophy::serialize(Archive& ar, const unsigned int /*version*/) {
    if constexpr (Archive::is_loading::value)
        NoteRootTrophyRead(ar);
}

// ---------------------------------------------------------------- TrophyBase

TrophyBase::TrophyBase() = default;

TrophyBase::TrophyBase(int points, const std::string& nameId) : iPoints(points), sName(nameId) {}

void TrophyBase::ShowAchieved() { QueueTrophyPopup(GetTitle(), GetIndex()); }

std::wstring TrophyBase::GetTitle() { return LookUpText(sName, "NO TEXT:"); }

std::wstring TrophyBase::GetDescription() { return LookUpText(sDesc, "NO DESC:"); }

// A trophy that is no longer free keeps its outcome; the same check guards every change of state
// in these classes.
void TrophyBase::MarkFailed() {
    if (IsFree())
        bFailed = true;
}

void TrophyBase::MarkAchieved() {
    if (!IsFree())
        return;
    // Marked before the popup and the points go out, so whatever those calls look at already sees
    // the trophy as finished.
    bFinished = true;
    ShowAchieved();
    // Events reach only the current profile's trophies, so the owner is the current profile.
    if (std::shared_ptr<PlayerProfile> profile = GetCurrentProfile())
        profile->AddPoints(iPoints);
}

// The limit is judged before the count: a run that reaches both resets or fails the trophy and
// never achieves it. With neither reached, nothing changes and the next run goes on from the
// present totals.
void TrophyBase::JudgeRun(bool atLimit, bool startOver, bool enough) {
    if (atLimit) {
        if (startOver)
            ResetRun();
        else
            MarkFailed();
    } else if (enough) {
        MarkAchieved();
    }
}

template <class Archive>
void TrophyBase::serialize(Archive& ar, const unsigned int /*version*/) {
    using boost::serialization::make_nvp;
    // base_object hands over the base part and also registers the base and derived pair with
    // boost, which a plain cast would not do. The XML archive reads elements in the order they
    // were written and checks their names, so reordering or renaming a line here makes existing
    // profiles unreadable.
    ar& make_nvp("Trophy", boost::serialization::base_object<Trophy>(*this));
    ar& make_nvp("sDesc", sDesc);
    ar& make_nvp("sName", sName);
    ar& make_nvp("bFinished", bFinished);
    ar& make_nvp("bFailed", bFailed);
    ar& make_nvp("iPoints", iPoints);
    ar& make_nvp("iID", iID);
    ar& make_nvp("sIcoName", sIcoName);
    // The shown icon name has no element of its own, so it is taken from the stored one, after
    // that has been read.
    sIcoNameShown = sIcoName;
}

// ---------------------------------------------------------------- ProgressTrophy

ProgressTrophy::ProgressTrophy(int points, const std::string& nameId, int required)
    : TrophyBase(points, nameId), iRequired(required) {}

void ProgressTrophy::ResetRun() {
    if (IsFree())
        iTotal = 0;
}

// With iRequired 3 the third call achieves the trophy; with 0 or less the first one does, as the
// count rises before the comparison.
void ProgressTrophy::Increment() {
    if (!IsFree())
        return;
    ++iTotal;
    if (iTotal >= iRequired)
        MarkAchieved();
}

template <class Archive>
void ProgressTrophy::serialize(Archive& ar, const unsigned int /*version*/) {
    using boost::serialization::make_nvp;
    // The base part keeps the root's name.
    ar& make_nvp("Trophy", boost::serialization::base_object<TrophyBase>(*this));
    ar& make_nvp("iTotal", iTotal);
    // The requirement is stored too, so a loaded trophy keeps the one from its file, not the one
    // its constructor was given.
    ar& make_nvp("iRequired", iRequired);
}

// ---------------------------------------------------------------- TimeSumTrophy

TimeSumTrophy::TimeSumTrophy(int points, const std::string& nameId, float limit, int required)
    : TrophyBase(points, nameId), fRequired(limit), iRequired(required) {}

// Besides the flag, this leaves the time total at the limit and the run count at zero, and both
// are stored that way.
void TimeSumTrophy::MarkFailed() {
    if (!IsFree())
        return;
    bFailed = true;
    fTotal = fRequired;
    iTotal = 0;
}

void TimeSumTrophy::ResetRun() {
    if (!IsFree())
        return;
    iTotal = 0;
    fTotal = 0.0f;
}

// The runs share one time budget. With a limit of 60 and 3 runs required, 20 + 25 + 10 = 55
// achieves the trophy, while 20 + 25 + 15 = 60 is at the limit and fails it, though the third run
// is done. With resetOnOver both totals return to zero instead, and the run that went over does
// not count towards the next attempt.
void TimeSumTrophy::AddRun(float seconds, bool resetOnOver) {
    if (!IsFree())
        return;
    ++iTotal;
    fTotal += seconds;
    JudgeRun(fTotal >= fRequired, resetOnOver, iTotal >= iRequired);
}

template <class Archive>
void TimeSumTrophy::serialize(Archive& ar, const unsigned int /*version*/) {
    using boost::serialization::make_nvp;
    ar& make_nvp("Trophy", boost::serialization::base_object<TrophyBase>(*this));
    ar& make_nvp("iTotal", iTotal);
    ar& make_nvp("iRequired", iRequired);
    ar& make_nvp("fTotal", fTotal);
    ar& make_nvp("fRequired", fRequired);
}

// ---------------------------------------------------------------- TimeEachTrophy

TimeEachTrophy::TimeEachTrophy(int points, const std::string& nameId, float limit, int required)
    : TrophyBase(points, nameId), fRequired(limit), iRequired(required) {}

void TimeEachTrophy::MarkFailed() {
    if (!IsFree())
        return;
    bFailed = true;
    iTotal = 0;
}

void TimeEachTrophy::ResetRun() {
    if (IsFree())
        iTotal = 0;
}

// Each run is held against the limit alone, so no time total is kept. With a limit of 10 and 2
// runs required, 9.5 and 9.9 achieve the trophy. A run of 10 in between clears the count when
// resetOnSlow is set, so the fast runs must follow each other; otherwise it fails the trophy.
void TimeEachTrophy::AddRun(float seconds, bool resetOnSlow) {
    if (!IsFree())
        return;
    // The run counts before it is judged; ending exactly at the limit is too slow.
    ++iTotal;
    JudgeRun(seconds >= fRequired, resetOnSlow, iTotal >= iRequired);
}

template <class Archive>
void TimeEachTrophy::serialize(Archive& ar, const unsigned int /*version*/) {
    using boost::serialization::make_nvp;
    ar& make_nvp("Trophy", boost::serialization::base_object<TrophyBase>(*this));
    ar& make_nvp("iTotal", iTotal);
    ar& make_nvp("iRequired", iRequired);
    ar& make_nvp("fRequired", fRequired);
}

// The serialize templates are defined only in this file, so other files can link to them only
// through these explicit instantiations, one for writing and one for reading.
#define MIVO_TROPHY_ARCHIVES(T)                                                                          \
    template void T::serialize<boost::archive::xml_woarchive>(boost::archive::xml_woarchive&, const unsigned int); \
    template void T::serialize<boost::archive::xml_wiarchive>(boost::archive::xml_wiarchive&, const unsigned int);

// These stay below the template definitions, which must be visible at this point. A further trophy
// class defined here needs its own line.
MIVO_TROPHY_ARCHIVES(Trophy)
MIVO_TROPHY_ARCHIVES(TrophyBase)
MIVO_TROPHY_ARCHIVES(ProgressTrophy)
MIVO_TROPHY_ARCHIVES(TimeSumTrophy)
MIVO_TROPHY_ARCHIVES(TimeEachTrophy)

} // namespace Mivo
