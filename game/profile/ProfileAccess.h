// The current player profile and the free functions that reach it: choosing, saving and deleting profiles,
// completed games, the scenes' statistics reports and the trophy announcements.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace Mivo {

class GameStatsCollector;
class IStatsScene;
class ITrophyNotices;
class PlayerProfile;
class ProfileManager;
class Trophy;

// A profile's location save: the file beside the profile's own, under its id with this extension.
constexpr const char* kLocationSaveExtension = ".locsave";

// Every function is safe without a current profile and then does nothing.
std::shared_ptr<PlayerProfile> GetCurrentProfile();
// Makes the profile current, drops the trophy announcements waiting and applies the profile's volumes
// and cursor choice to the application.
void SetCurrentProfile(const std::shared_ptr<PlayerProfile>& profile);

// The settings store, when it is the profile manager.
std::shared_ptr<ProfileManager> GetProfileManager();

// Loads the profile of that name and makes it current; false when it cannot be found or read.
bool LoadProfileByName(const std::wstring& name);
bool SelectProfileIfExists(const std::wstring& name);
// Creates the profile and makes it current; true when both succeed.
bool CreateAndSelectProfile(const std::wstring& name);
// Deletes the profile's file and location save; a current profile of that name is current no more. False,
// keeping the profile, when one of its files could not be deleted.
bool DeleteProfileByName(const std::wstring& name);
// Removes the temporary files that a write killed midway left beside the settings, the profiles and their
// location saves. Only one copy of the game runs at a time, so no other write is under way.
void RemoveStaleProfileTemporaries();
// Writes the settings store (with the current profile's id) and the current profile, after taking in
// the application's volumes and cursor choice; true when the profile was written.
bool SaveCurrentProfile();

void ProfileAddCompletedGame(const std::string& name);
bool ProfileIsGameCompleted(const std::string& name);
// The current profile's trophies; an empty list without one.
std::vector<std::shared_ptr<Trophy>>& CurrentTrophyList();
std::shared_ptr<GameStatsCollector> CurrentStatsCollector();

void StatsReportMove(bool correct);
void StatsReportStageEnd(bool completed);
void StatsReportStageStarted();
void StatsReportMinigameEnd(bool completed);
void StatsReportHiddenObjectsDone(bool done, float seconds);
void StatsReportLocationFinished(IStatsScene* scene, bool success);
void StatsReportMenuEvent();

// A board's last stage and minigame reports: held from its close until sent, once, by the close's last step or by a
// leave that comes first (the window's close, the menu). Dropped when the board is pushed or reset.
class BoardEndReports {
public:
    // Ignored once sent, until dropped: a board ends once per launch.
    void Hold(bool stageCompleted, bool minigameCompleted);
    void Send();
    void Drop();

private:
    enum class State { kNone, kHeld, kSent };
    State mState = State::kNone;
    bool mStageCompleted = false;
    bool mMinigameCompleted = false;
};

// Where trophy announcements go; none until the scene base installs its queue. Not owned.
void SetTrophyNotices(ITrophyNotices* notices);
ITrophyNotices* GetTrophyNotices();
// A trophy was achieved: the current profile records the index as its newest trophy, and the
// announcement is queued.
void QueueTrophyPopup(const std::wstring& title, int index);
// Drops the announcements waiting.
void ClearIdleTimers();

} // namespace Mivo
