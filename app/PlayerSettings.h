// IPlayerSettings: what the application takes from a player's profile when it becomes current: the cursor choice
// and the two volumes. The game's profile implements it, so the application needs nothing of the game.
#pragma once

namespace Mivo {

class IPlayerSettings {
public:
    virtual bool IsCustomCursor() const = 0;
    virtual float GetSoundVolume() const = 0;
    virtual float GetMusicVolume() const = 0;

protected:
    ~IPlayerSettings() = default;
};

} // namespace Mivo
