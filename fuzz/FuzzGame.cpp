// The booted game of the fuzz targets.
#include "fuzz/FuzzGame.h"

#include "fuzz/FuzzEntries.h"
#include "support/GameBoot.h"
#include "support/ScopedEnvironment.h"

#include "app/MivoAppBase.h"
#include "game/profile/PlayerProfile.h"
#include "game/profile/ProfileAccess.h"
#include "game/profile/ProfileManager.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace Mivo {

namespace {

class BootedFuzzGame;
BootedFuzzGame* sBooted = nullptr;

class BootedFuzzGame : public cFuzzGame {
public:
    BootedFuzzGame() : mEnvironment("qm-fuzz-game-", GameEnvironment::Dummy) {}

    const std::string& ScratchPath() const { return mEnvironment.Path(); }

    // Started, its start-up groups loaded, profile "Profile_01" current; what failed otherwise.
    std::string Boot()
    {
        if (mEnvironment.Path().empty())
            return "no scratch folder";
        // The start-up moves into the program's folder, where the data lies; the fuzzer's paths stay as given.
        const std::filesystem::path working = std::filesystem::current_path();
        std::string error;
        const bool started = mBoot.Start(GameBoot::Options(), error);
        std::error_code ignored;
        std::filesystem::current_path(working, ignored);
        if (!started)
            return error;
        if (!mBoot.WaitForLoading())
            return "the start-up groups did not load";
        const std::shared_ptr<ProfileManager> store = GetProfileManager();
        if (!store)
            return "no profile manager";
        const std::string id = MakeProfileId(0);
        std::shared_ptr<PlayerProfile> profile;
        if (!store->LoadProfile(profile, id)) {
            profile = std::make_shared<PlayerProfile>();
            profile->SetId(id);
            profile->SetName(L"Fuzz");
            if (!store->SaveProfile(profile))
                return "cannot write the profile";
            store->ScanProfiles();
        }
        SetCurrentProfile(profile);
        std::filesystem::create_directories(FuzzFolder(), ignored);
        return std::string();
    }

    MivoAppBase& FuzzApp() override { return *mBoot.App(); }
    void FuzzShow(const std::shared_ptr<Widget>& screen) override
    {
        mBoot.App()->PushScreen(screen, true);
        mBoot.Step();
        mBoot.WaitForLoading();
    }
    void FuzzRunFor(float seconds) override { mBoot.RunFor(seconds); }
    void FuzzClick(float x, float y) override { mBoot.Click(x, y); }
    std::string FuzzFolder() override { return mEnvironment.Path() + "/archives"; }

private:
    GameEnvironment mEnvironment;
    GameBoot mBoot;
};

} // namespace

void BootFuzzGame()
{
    if (sBooted != nullptr)
        return;
    sBooted = new BootedFuzzGame();
    const std::string error = sBooted->Boot();
    if (!error.empty()) {
        std::fprintf(stderr, "the game did not boot for fuzzing: %s\n", error.c_str());
        std::exit(1);
    }
    SetFuzzGame(sBooted);
    // libFuzzer's findings end the process through _Exit or abort; an exit through exit() is a run ended well.
    std::atexit([] { EndFuzzGame(0); });
}

void EndFuzzGame(int code)
{
    // The game's shutdown from the exit handlers would meet its static state already gone: the process ends here
    // with only the scratch folder removed.
    if (sBooted != nullptr) {
        std::error_code ignored;
        std::filesystem::remove_all(sBooted->ScratchPath(), ignored);
    }
    std::fflush(nullptr);
    std::_Exit(code);
}

} // namespace Mivo
