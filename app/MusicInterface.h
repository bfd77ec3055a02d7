// MusicInterface: what the application asks of the music player (volumes, pausing, per-frame update).
#pragma once

namespace Mivo {

class MusicInterface {
public:
    virtual ~MusicInterface() = default;

    virtual void SetVolume(float volume) = 0;
    // The second volume factor of every song.
    virtual void SetMasterVolume(float volume) = 0;
    virtual void PauseAllMusic() = 0;
    virtual void ResumeAllMusic() = 0;
    virtual void StopAllMusic() = 0;
    virtual void Update(float dt) = 0;
};

} // namespace Mivo
