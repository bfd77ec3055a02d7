// ScopedGamePaks: the generated archives of bin/ mounted in a file layer of the test's own, installed
// process-wide while it lives: Game.pak and Game_en.pak as the game mounts them, and the test pack
// GameTest.pak, which only tests mount.
#pragma once

#include "base/PakInterface.h"

#include <string>

namespace Mivo {

class ScopedGamePaks {
public:
    explicit ScopedGamePaks(bool withTestPack = true)
    {
        mMounted = true;
        for (const char* name : {"Game.pak", "Game_en.pak", "GameTest.pak"}) {
            if (!withTestPack && std::string(name) == "GameTest.pak")
                continue;
            std::string error;
            if (!mPak.AddPakFile(std::string(QM_BIN_DIR) + "/" + name, std::string(), &error)) {
                mMounted = false;
                mError += std::string(name) + " (run qm-data): " + error + "\n";
            }
        }
        mPrevious = SetPakInterface(&mPak);
    }
    ~ScopedGamePaks() { SetPakInterface(mPrevious); }
    ScopedGamePaks(const ScopedGamePaks&) = delete;
    ScopedGamePaks& operator=(const ScopedGamePaks&) = delete;

    bool IsMounted() const { return mMounted; }
    const std::string& GetError() const { return mError; }
    PakInterface& Paks() { return mPak; }

private:
    PakInterface mPak;
    PakInterface* mPrevious = nullptr;
    bool mMounted = false;
    std::string mError;
};

} // namespace Mivo
