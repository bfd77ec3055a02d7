// A song whose header claims a sample rate of billions, put in the data as the main menu's theme: the game starts
// as usual without that song (its music player refuses it with the reason), and the menu's playlist plays the
// rest. The stream used to buffer half a second at the claimed rate, gigabytes, and the start never ended. The
// damaged songs are kept as regression inputs of the Ogg reader.
#include "base/PakInterface.h"
#include "base/System.h"
#include "fuzz/FuzzEntries.h"
#include "platform/SampleSource.h"
#include "resources/PakWriter.h"
#include "sound/MusicInterface.h"
#include "support/GameFixture.h"
#include "support/GamePaks.h"
#include "support/OggPages.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Mivo {
namespace {

class ThemeSongRateTest : public GameFixture, public ::testing::WithParamInterface<uint32_t> {
protected:
    void BeforeBoot() override
    {
        std::string castle;
        {
            ScopedGamePaks paks(false);
            ASSERT_TRUE(paks.IsMounted()) << paks.GetError();
            PakFile* file = PakFileOpen("music/MUSIC_CASTLE.ogg", "rb");
            ASSERT_NE(file, nullptr);
            char buffer[4096];
            size_t got = 0;
            while ((got = PakFileRead(buffer, 1, sizeof buffer, file)) > 0)
                castle.append(buffer, got);
            PakFileClose(file);
        }
        // The page is resealed after the change, as a damaged file that still passes its checksums.
        const std::string theme = test::WithVorbisRate(castle, GetParam());
        ASSERT_FALSE(theme.empty());
        if (GetParam() > Platform::kMaxSampleRate)
            KeepRegressionInput("ogg", "MUSIC_CASTLE_rate_" + std::to_string(GetParam()) + ".ogg", theme);
        PakWriter pak;
        ASSERT_TRUE(pak.AddFile("music/MUSIC_MENU_THEME.ogg", theme));
        mPak = mFolder.Path() + "/theme.pak";
        ASSERT_TRUE(pak.Write(std::wstring(mPak.begin(), mPak.end())));
    }
    std::vector<std::string> OverPaks() const override { return {mPak}; }

    test::TempFolder mFolder;
    std::string mPak;
};

TEST_P(ThemeSongRateTest, TheGameStartsAndTheMenuPlaysWithoutARefusedSong)
{
    ASSERT_TRUE(WaitForBuiltMenu());
    const std::shared_ptr<MusicInterface> music = System::GetMusicInterface();
    ASSERT_TRUE(music);
    const auto menu = music->GetPlaylists().find("TMenuScreen");
    ASSERT_NE(menu, music->GetPlaylists().end());
    // The theme and the waltz; the waltz alone when the theme is refused.
    const bool refused = GetParam() > Platform::kMaxSampleRate;
    EXPECT_EQ(menu->second.mEntries.size(), refused ? 1u : 2u);
    EXPECT_EQ(music->GetCurrentPlaylist().mName, "TMenuScreen");
    EXPECT_TRUE(music->IsPlaying(music->GetCurrentSongId()));
    for (const auto& [id, song] : music->GetSongs())
        EXPECT_LE(song.mSampleRate, Platform::kMaxSampleRate) << id;
    // The menu goes on with its music.
    RunFor(5.0f);
    EXPECT_EQ(music->GetCurrentPlaylist().mName, "TMenuScreen");
    EXPECT_NE(music->GetCurrentSongId(), -1);
}

// The song as generated (22050 Hz) shows the theme is in the playlist when it loads.
INSTANTIATE_TEST_SUITE_P(Rates, ThemeSongRateTest, ::testing::Values(22050u, 1000000000u, 2147483647u));

} // namespace
} // namespace Mivo
