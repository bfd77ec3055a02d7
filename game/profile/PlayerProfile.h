// PlayerProfile: what the game remembers of one player (name, points, play time, location, completed games,
// values by key, settings, trophies) and the statistics collector feeding the trophies.
#pragma once

#include "app/PlayerSettings.h"
#include "game/profile/GameStatsCollector.h"

#include <boost/serialization/tracking.hpp>
#include <boost/serialization/version.hpp>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace boost {
namespace serialization {
class access;
}
} // namespace boost

namespace Mivo {

class Trophy;
class TrophyBase;

class PlayerProfile : public StatsListener, public IPlayerSettings {
public:
    using Vars = std::map<std::string, std::wstring>;
    using TrophyList = std::vector<std::shared_ptr<Trophy>>;

    PlayerProfile();
    ~PlayerProfile() override;
    PlayerProfile(const PlayerProfile&) = delete;
    PlayerProfile& operator=(const PlayerProfile&) = delete;

    // The class names SetCurrentLocation accepts; the game installs them when it initialises.
    static void SetLocationNames(const std::vector<std::string>& names);
    static const std::vector<std::string>& GetLocationNames();

    // Creates the collector when none is held.
    void CreateStatsCollector();
    std::shared_ptr<GameStatsCollector> GetStatsCollector() const { return mStatsCollector; }

    // "Profile_01" to "Profile_10", or "globalcfg"; names the files. Not stored in the file.
    std::string GetId() const { return mId; }
    void SetId(const std::string& id) { mId = id; }
    const std::wstring& GetName() const { return m_Name; }
    void SetName(const std::wstring& name) { m_Name = name; }

    bool IsCustomCursor() const override { return m_customCursor; }
    float GetSoundVolume() const override { return mfSoundVolume; }
    float GetMusicVolume() const override { return mfMusicVolume; }
    void SetCustomCursor(bool custom) { m_customCursor = custom; }
    void SetSoundVolume(float volume) { mfSoundVolume = volume; }
    void SetMusicVolume(float volume) { mfMusicVolume = volume; }
    bool IsFullscreen() const { return mbFullscreen; }

    // Every scene adds its frame time.
    void AddActiveTime(float seconds) { mfActiveTime += seconds; }
    float GetActiveTime() const { return mfActiveTime; }
    int GetPoints() const { return miPoints; }
    void AddPoints(int points) { miPoints += points; }
    const std::string& GetCurrentLocation() const { return msCurLocation; }
    // Records an accepted location class name and saves the profile at once when it is current;
    // any other name changes nothing.
    void SetCurrentLocation(const std::string& className);
    // Every scene that starts reports itself: entering a location records it.
    void OnLevelStarted(sLevelInfo& level) override;

    // The trophy last queued for its popup, -1 for none; the trophy room reads and clears it.
    int GetNewestTrophy() const { return mNewestTrophy; }
    void SetNewestTrophy(int index) { mNewestTrophy = index; }

    void AddCompletedGame(const std::string& name) { m_completedGames.push_back(name); }
    bool IsGameCompleted(const std::string& name) const;
    const std::vector<std::string>& GetCompletedGames() const { return m_completedGames; }

    // Appends the trophy and makes it a listener of the collector.
    void AddTrophy(const std::shared_ptr<TrophyBase>& trophy);
    // The position of the last trophy with that index, -1 when there is none.
    int FindTrophy(int index) const;
    void AddTrophyIfMissing(const std::shared_ptr<TrophyBase>& trophy);
    TrophyList& GetTrophies() { return mTrophies; }
    const TrophyList& GetTrophies() const { return mTrophies; }

    // Values by key, held as wide text. Narrow text is widened and narrowed character by character;
    // integers are decimal, bools "1" and "0", floats "%.9g". A text converts only as a whole.
    // A missing key, or a text that does not convert, gives the default.
    void SetString(const std::string& key, const std::string& value);
    std::string GetString(const std::string& key, const std::string& def) const;
    bool TryGetString(const std::string& key, std::string& out, const std::string& def) const;
    void SetInt(const std::string& key, int value);
    int GetInt(const std::string& key, int def) const;
    bool TryGetInt(const std::string& key, int& out, int def) const;
    void SetBool(const std::string& key, bool value);
    bool GetBool(const std::string& key, bool def) const;
    bool TryGetBool(const std::string& key, bool& out, bool def) const;
    void SetFloat(const std::string& key, float value);
    float GetFloat(const std::string& key, float def) const;
    bool TryGetFloat(const std::string& key, float& out, float def) const;
    const Vars& GetVars() const { return m_Vars; }
    bool HasVar(const std::string& key) const { return m_Vars.count(key) != 0; }

    // The end of the game: forgets the values and the location, deletes the player's files and
    // writes the profile anew. Points, time, trophies and completed games stay.
    void ClearVars();

private:
    friend class boost::serialization::access;
    // Before writing, the four settings go into the values; after reading, they come back from them.
    // Either way the collector's listeners become the trophies and its profile this one.
    template <class Archive>
    void serialize(Archive& ar, const unsigned int version);
    void StoreSettingsInVars();
    void TakeSettingsFromVars();
    void RegisterListeners();

    float mfActiveTime = 0.0f;
    int miPoints = 0;
    std::string msCurLocation = "None";
    std::string mId;
    std::wstring m_Name = L"Player";
    bool mbFullscreen = true;
    bool m_customCursor = true;
    float mfSoundVolume = 1.0f;
    float mfMusicVolume = 1.0f;
    int mNewestTrophy = -1;
    std::shared_ptr<GameStatsCollector> mStatsCollector;
    TrophyList mTrophies;
    std::vector<std::string> m_completedGames;
    Vars m_Vars;
};

} // namespace Mivo

BOOST_CLASS_TRACKING(Mivo::PlayerProfile, boost::serialization::track_never)
