// GameEvents: one line for each thing a player's game did that a reader of a play wants to follow: screens
// pushed, popped and on top, cutscenes by file, items taken and used on what, hint steps done, notes added,
// playlists chosen, locations left and completed, searches won, and what comes and goes over a scene (texts,
// panels, lessons, pointers, popups, its cover: shown, fading, hidden). The game hands each line to one sink;
// with none set the calls cost a test of a pointer, and the lines are not even made.
//
//     "push TLocationA", "top TLocationA", "pop TMenuScreen", "cutscene Intro", "take Machete",
//     "use ChestKey on Chest", "use Rope on Well refused", "hint-step TLocationB 3", "note A A_Trace1",
//     "playlist TLocationA", "completed TLocationA", "left TLocationB", "won search properties\SceneA_HO.xml",
//     "shown panel", "fading text", "hidden trophy"
#pragma once

#include <string>

namespace Mivo {

class MusicInterface;

class GameEventSink {
public:
    virtual ~GameEventSink() = default;
    // On the main thread, in the order the game did them.
    virtual void OnGameEvent(const std::string& line) = 0;
};

// The sink the game writes to from now on; null for none. The caller keeps it alive while set.
void SetGameEventSink(GameEventSink* sink);
GameEventSink* GetGameEventSink();

inline bool AreGameEventsHeard() { return GetGameEventSink() != nullptr; }

// "kind detail" to the sink, when there is one.
void NoteGameEvent(const char* kind, const std::string& detail);

// The music's playlist of that name chosen; a "playlist" line when it was another one before.
void SelectNotedPlaylist(MusicInterface& music, const std::string& name);

} // namespace Mivo
