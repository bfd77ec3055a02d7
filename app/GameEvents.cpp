// GameEvents: the one sink of the game's event lines.
#include "app/GameEvents.h"

#include "sound/MusicInterface.h"

namespace Mivo {

namespace {
GameEventSink* gSink = nullptr;
}

void SetGameEventSink(GameEventSink* sink) { gSink = sink; }

GameEventSink* GetGameEventSink() { return gSink; }

void NoteGameEvent(const char* kind, const std::string& detail)
{
    // Tested before the string is built, so an unheard event allocates nothing.
    if (gSink == nullptr)
        return;
    std::string line = kind;
    // An empty detail leaves the bare kind, with no trailing space.
    if (!detail.empty())
        line += " " + detail;
    gSink->OnGameEvent(line);
}

void SelectNotedPlaylist(MusicInterface& music, const std::string& name)
{
    const bool known = music.GetPlaylists().count(name) != 0;
    // Compared before the selection below, after which a change would look like a repeat. An
    // unknown name is still selected but notes nothing.
    const bool other = music.GetCurrentPlaylist().mName != name;
    music.SelectPlaylist(name);
    if (known && other)
        NoteGameEvent("playlist", name);
}

} // namespace Mivo
