// The current profile and the free functions around it.
#include "game/profile/ProfileAccess.h"

#include "app/MivoAppBase.h"
#include "base/ICursorManager.h"
#include "base/System.h"
#include "game/profile/GameStatsCollector.h"
#include "game/profile/ITrophyNotices.h"
#include "game/profile/NotebookData.h"
#include "game/profile/PlayerProfile.h"
#include "game/profile/ProfileManager.h"

namespace Mivo {

namespace {

// Holds the one slot for the current profile, empty until SetCurrentProfile fills it. It is
// returned by reference so that callers can assign or reset it, and built on first use, so it does
// not depend on the order in which static objects start.
std::shared_ptr<PlayerProfile>& CurrentProfile() {
    static std::shared_ptr<PlayerProfile> profile;
    return profile;
}

// A reference to the pointer, so that SetTrophyNotices can replace it. The installer must put null
// here before its object goes away.
ITrophyNotices*& TrophyNotices() {
    static ITrophyNotices* notices = nullptr;
    return notices;
}

// Null when there is no application or it is of another class, so each caller tests the result.
std::shared_ptr<MivoAppBase> GetAppBase() {
    return std::dynamic_pointer_cast<MivoAppBase>(System::GetApplication());
}

// The options in force (volumes, cursor choice) into the profile.
void CopyOptionsInto(PlayerProfile& profile) {
    // Without an application or a cursor manager, the profile keeps the values it has.
    if (std::shared_ptr<MivoAppBase> app = GetAppBase()) {
        profile.SetMusicVolume(app->GetMusicVolume());
        profile.SetSoundVolume(app->GetSfxVolume());
    }
    if (std::shared_ptr<ICursorManager> cursors = System::GetCursorManager())
        profile.SetCustomCursor(cursors->GetCustomCursors());
}

} // namespace

std::shared_ptr<PlayerProfile> GetCurrentProfile() { return CurrentProfile(); }

// The slot is filled before the application is told, so code reached from there already sees the
// new profile. The outgoing one is not saved here; a caller that wants its changes kept saves
// first.
void SetCurrentProfile(const std::shared_ptr<PlayerProfile>& profile) {
    CurrentProfile() = profile;
    ClearIdleTimers();
    if (std::shared_ptr<MivoAppBase> app = GetAppBase())
        app->ApplyProfileSettings(profile);
}

std::shared_ptr<ProfileManager> GetProfileManager() {
    return std::dynamic_pointer_cast<ProfileManager>(System::GetConfiguration());
}

// Loads into a local pointer, so a failure leaves the current profile in place.
bool LoadProfileByName(const std::wstring& name) {
    std::shared_ptr<ProfileManager> store = GetProfileManager();
    std::shared_ptr<PlayerProfile> profile;
    if (!store || !store->LoadProfileByName(profile, name))
        return false;
    SetCurrentProfile(profile);
    return true;
}

bool SelectProfileIfExists(const std::wstring& name) {
    std::shared_ptr<ProfileManager> store = GetProfileManager();
    return store && store->HasProfileNamed(name) && LoadProfileByName(name);
}

bool CreateAndSelectProfile(const std::wstring& name) {
    std::shared_ptr<ProfileManager> store = GetProfileManager();
    if (!store)
        return false;
    // The player handing over keeps the options set for them, and the new player starts with the same ones
    // rather than the defaults: options changed since the last save would be lost otherwise.
    SaveCurrentProfile();
    std::shared_ptr<PlayerProfile> profile;
    if (!store->CreateProfile(name) || !store->LoadProfileByName(profile, name))
        return false;
    // Must come before SetCurrentProfile, which applies the profile's values to the application:
    // the new profile's defaults would replace the options in force.
    CopyOptionsInto(*profile);
    SetCurrentProfile(profile);
    return true;
}

bool DeleteProfileByName(const std::wstring& name) {
    std::shared_ptr<ProfileManager> store = GetProfileManager();
    if (!store || !store->DeleteProfile(name, kLocationSaveExtension))
        return false;
    // Runs only once the files are gone. The name may be a reference into this very profile, so it
    // must not be read after the reset.
    if (CurrentProfile() && CurrentProfile()->GetName() == name)
        CurrentProfile().reset();
    return true;
}

void RemoveStaleProfileTemporaries() {
    if (std::shared_ptr<ProfileManager> store = GetProfileManager())
        store->RemoveStaleTemporaries({".xml", kLocationSaveExtension});
}

bool SaveCurrentProfile() {
    // Kept apart from the cast below, so that settings are saved even when the store is not a
    // ProfileManager.
    std::shared_ptr<IConfiguration> config = System::GetConfiguration();
    std::shared_ptr<ProfileManager> store = std::dynamic_pointer_cast<ProfileManager>(config);
    if (config) {
        // The id has to be stored before Save, or the settings would be written without it.
        if (store)
            store->StoreCurrentProfileId();
        config->Save();
    }
    std::shared_ptr<PlayerProfile> profile = CurrentProfile();
    // The settings are already written here, although the answer is false.
    if (!profile)
        return false;
    std::shared_ptr<MivoAppBase> app = GetAppBase();
    CopyOptionsInto(*profile);
    if (!store || !store->SaveProfile(profile))
        return false;
    ReloadNotebookOf(app.get());
    return true;
}

// Names are appended unchecked: reporting one twice lists it twice.
void ProfileAddCompletedGame(const std::string& name) {
    if (std::shared_ptr<PlayerProfile> profile = CurrentProfile())
        profile->AddCompletedGame(name);
}

bool ProfileIsGameCompleted(const std::string& name) {
    std::shared_ptr<PlayerProfile> profile = CurrentProfile();
    return profile && profile->IsGameCompleted(name);
}

// The reference points into the profile, so it must not be kept across a change of profile.
std::vector<std::shared_ptr<Trophy>>& CurrentTrophyList() {
    if (std::shared_ptr<PlayerProfile> profile = CurrentProfile())
        return profile->GetTrophies();
    // A caller that did not make sure of a profile gets an empty list rather than a crash.
    static std::vector<std::shared_ptr<Trophy>> none;
    // The list is shared by all such callers, so anything an earlier one added is removed.
    none.clear();
    return none;
}

// Null without a profile and also when the profile holds no collector. The reports below ask anew
// each time, so they follow a change of profile.
std::shared_ptr<GameStatsCollector> CurrentStatsCollector() {
    std::shared_ptr<PlayerProfile> profile = CurrentProfile();
    return profile ? profile->GetStatsCollector() : nullptr;
}

void StatsReportMove(bool correct) {
    if (std::shared_ptr<GameStatsCollector> stats = CurrentStatsCollector())
        stats->ReportMove(correct);
}

void StatsReportStageEnd(bool completed) {
    if (std::shared_ptr<GameStatsCollector> stats = CurrentStatsCollector())
        stats->ReportStageEnd(completed);
}

void StatsReportStageStarted() {
    if (std::shared_ptr<GameStatsCollector> stats = CurrentStatsCollector())
        stats->ReportStageStarted();
}

void StatsReportMinigameEnd(bool completed) {
    if (std::shared_ptr<GameStatsCollector> stats = CurrentStatsCollector())
        stats->ReportMinigameEnd(completed);
}

// A second Hold before Send replaces the results: Hold(true, false), then Hold(false, false),
// sends false for both.
void BoardEndReports::Hold(bool stageCompleted, bool minigameCompleted) {
    if (mState == State::kSent)
        return;
    mState = State::kHeld;
    mStageCompleted = stageCompleted;
    mMinigameCompleted = minigameCompleted;
}

void BoardEndReports::Send() {
    if (mState != State::kHeld)
        return;
    // Marked before the reports go out, so a Send reached from within them returns at once instead
    // of reporting twice.
    mState = State::kSent;
    StatsReportStageEnd(mStageCompleted);
    StatsReportMinigameEnd(mMinigameCompleted);
}

// Discards results still held, or after a Send lets the next Hold count again. The two flags can
// stay, since they are read only after a Hold has set them.
void BoardEndReports::Drop() {
    mState = State::kNone;
}

void StatsReportHiddenObjectsDone(bool done, float seconds) {
    if (std::shared_ptr<GameStatsCollector> stats = CurrentStatsCollector())
        stats->ReportHiddenObjectsDone(done, seconds);
}

void StatsReportLocationFinished(IStatsScene* scene, bool success) {
    if (std::shared_ptr<GameStatsCollector> stats = CurrentStatsCollector())
        stats->ReportLocationFinished(scene, success);
}

void StatsReportMenuEvent() {
    if (std::shared_ptr<GameStatsCollector> stats = CurrentStatsCollector())
        stats->ReportMenuEvent();
}

void SetTrophyNotices(ITrophyNotices* notices) { TrophyNotices() = notices; }

ITrophyNotices* GetTrophyNotices() { return TrophyNotices(); }

// The two steps are independent: either happens without the other's target. With trophies 3 and
// then 7, the profile remembers only 7, while both are passed to the queue.
void QueueTrophyPopup(const std::wstring& title, int index) {
    if (std::shared_ptr<PlayerProfile> profile = CurrentProfile())
        profile->SetNewestTrophy(index);
    if (ITrophyNotices* notices = TrophyNotices())
        notices->QueueNewTrophyNotice(title, index);
}

// Leaves the profile's newest trophy index as it is.
void ClearIdleTimers() {
    if (ITrophyNotices* notices = TrophyNotices())
        notices->ClearTrophyNotices();
}

} // namespace Mivo
