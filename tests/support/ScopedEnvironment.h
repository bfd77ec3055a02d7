// ScopedEnvironment: environment variables set or removed for the life of the object; GameEnvironment: the
// game's per-user, data and runtime folders (HOME, XDG_DATA_HOME, XDG_RUNTIME_DIR, where the instance lock
// lives) on a private scratch folder, with SDL's dummy drivers unless a real window is wanted.
#pragma once

#include "support/GameProcess.h"

#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Mivo {

class ScopedEnvironment {
public:
    ScopedEnvironment() = default;
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

    void Set(const char* name, const std::string& value) {
        Save(name);
        setenv(name, value.c_str(), 1);
    }
    // Sets it only when it is not set.
    void Default(const char* name, const std::string& value) {
        Save(name);
        setenv(name, value.c_str(), 0);
    }
    void Unset(const char* name) {
        Save(name);
        unsetenv(name);
    }
    ~ScopedEnvironment() {
        for (auto it = mSaved.rbegin(); it != mSaved.rend(); ++it) {
            if (it->second)
                setenv(it->first, it->second->c_str(), 1);
            else
                unsetenv(it->first);
        }
    }

private:
    void Save(const char* name) {
        const char* old = std::getenv(name);
        mSaved.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
    }

    std::vector<std::pair<const char*, std::optional<std::string>>> mSaved;
};

class GameEnvironment {
public:
    enum eDrivers {
        // Dummy video and audio unless the caller chose drivers.
        DefaultDummy,
        // Dummy video and audio whatever the caller chose.
        Dummy,
        // A real window (the caller's display), dummy audio.
        RealWindow,
    };

    explicit GameEnvironment(const std::string& prefix, eDrivers drivers = DefaultDummy) : mFolder(prefix) {
        mEnvironment.Set("HOME", mFolder.Path());
        mEnvironment.Set("XDG_DATA_HOME", mFolder.Path() + "/data");
        mEnvironment.Set("XDG_RUNTIME_DIR", mFolder.Path());
        switch (drivers) {
        case DefaultDummy:
            mEnvironment.Default("SDL_VIDEODRIVER", "dummy");
            mEnvironment.Default("SDL_AUDIODRIVER", "dummy");
            break;
        case Dummy:
            mEnvironment.Set("SDL_VIDEODRIVER", "dummy");
            mEnvironment.Set("SDL_AUDIODRIVER", "dummy");
            break;
        case RealWindow:
            mEnvironment.Unset("SDL_VIDEODRIVER");
            mEnvironment.Set("SDL_AUDIODRIVER", "dummy");
            break;
        }
    }

    // Empty when no folder could be made.
    const std::string& Path() const { return mFolder.Path(); }

private:
    ScratchFolder mFolder;
    ScopedEnvironment mEnvironment;
};

} // namespace Mivo
