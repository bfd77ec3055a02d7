// Scene sounds in the running game: kept loops, their timed stop, stopping by name and with a fade, one-shots
// never kept, delayed sounds, and the scene's leaving.
#include "support/GameFixture.h"
#include "support/SceneCoreScreen.h"

#include <algorithm>

namespace Mivo {
namespace {

class SceneSoundsTest : public GameFixture {
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(LoadResources(SceneCoreScreen::kManifest, SceneCoreScreen::kGroup));
        mScreen = std::make_shared<SceneCoreScreen>(&App());
        Show(mScreen);
        ClearSoundLog();
    }
    void TearDown() override
    {
        mScreen.reset();
        GameFixture::TearDown();
    }
    size_t Count(const std::string& line) const
    {
        return static_cast<size_t>(std::count(SoundLog().begin(), SoundLog().end(), line));
    }

    std::shared_ptr<SceneCoreScreen> mScreen;
};

TEST_F(SceneSoundsTest, ALoopWithAStopTimeLeavesTheKeptListThen)
{
    ASSERT_TRUE(mScreen->PlaySound("SND_TEST_LOOP", 0, 1.0, true, 3.0f, false));
    EXPECT_EQ(SoundLog(), (std::vector<std::string>{"play SND_TEST_LOOP looping"}));
    EXPECT_EQ(mScreen->GetKeptSounds().size(), 1u);
    RunFor(2.98f);
    EXPECT_EQ(mScreen->GetKeptSounds().size(), 1u);
    RunFor(0.03f);
    EXPECT_TRUE(mScreen->GetKeptSounds().empty());
    EXPECT_EQ(Count("release SND_TEST_LOOP"), 1u);
    EXPECT_TRUE(mScreen->GetTrackedCommands().empty());

    // Stop after 0 keeps it until it is stopped by name; a fading stop fades.
    ASSERT_TRUE(mScreen->PlaySound("SND_TEST_LOOP", 0, 1.0, true, 0.0f, true));
    RunFor(5.0f);
    EXPECT_EQ(mScreen->GetKeptSounds().size(), 1u);
    EXPECT_EQ(mScreen->StopSound("SND_TEST_LOOP", true), 0);
    EXPECT_EQ(Count("fade SND_TEST_LOOP"), 1u);
}

TEST_F(SceneSoundsTest, OneStopByNameStopsEveryLoopOfItAndNoOneShot)
{
    ASSERT_TRUE(mScreen->PlaySound("SND_TEST_LOOP", 0, 1.0, true));
    ASSERT_TRUE(mScreen->PlaySound("SND_TEST_LOOP", 0, 0.5, true, 2.0f));
    ASSERT_TRUE(mScreen->PlaySound("SND_COMMON_CLICK", 0, 1.0, true));
    ASSERT_TRUE(mScreen->PlaySound("SND_COMMON_HINT"));
    EXPECT_EQ(mScreen->GetKeptSounds().size(), 3u) << "the one-shot is not kept";

    EXPECT_EQ(mScreen->StopSound("SND_COMMON_HINT", false), 3);
    EXPECT_EQ(Count("release SND_COMMON_HINT"), 0u);
    EXPECT_EQ(mScreen->StopSound("SND_TEST_LOOP", false), 1);
    EXPECT_EQ(Count("release SND_TEST_LOOP"), 2u);
    // The second loop's timed stop finds nothing left to stop.
    RunFor(2.5f);
    EXPECT_EQ(Count("release SND_TEST_LOOP"), 2u);
    EXPECT_EQ(mScreen->GetKeptSounds().size(), 1u);

    // A missing name plays nothing and changes nothing.
    EXPECT_FALSE(mScreen->PlaySound("SND_NONE", 0, 1.0, true));
    mScreen->PlaySoundDelayed(0.5f, "SND_NONE");
    EXPECT_EQ(mScreen->GetTrackedCommands().size(), 0u);
    EXPECT_EQ(mScreen->GetKeptSounds().size(), 1u);
}

TEST_F(SceneSoundsTest, DelayedSoundsAndLeavingTheScene)
{
    mScreen->PlaySoundDelayed(1.0f, "SND_TEST_LOOP", 0, 1.0, true);
    EXPECT_EQ(mScreen->GetTrackedCommands().size(), 1u);
    RunFor(0.95f);
    EXPECT_TRUE(SoundLog().empty());
    RunFor(0.1f);
    EXPECT_EQ(SoundLog(), (std::vector<std::string>{"play SND_TEST_LOOP looping"}));
    ASSERT_TRUE(mScreen->PlaySound("SND_COMMON_CLICK", 0, 1.0, true));

    // Covering the scene takes it out of the widget manager: its loops fade, from the last to the first.
    ClearSoundLog();
    Show(std::make_shared<SceneCoreScreen>(&App()));
    EXPECT_EQ(SoundLog(), (std::vector<std::string>{"fade SND_COMMON_CLICK", "fade SND_TEST_LOOP"}));
    EXPECT_TRUE(mScreen->GetKeptSounds().empty());

    // Reset releases without fading.
    ASSERT_TRUE(mScreen->PlaySound("SND_TEST_LOOP", 0, 1.0, true));
    ClearSoundLog();
    mScreen->mReset();
    EXPECT_EQ(SoundLog(), (std::vector<std::string>{"release SND_TEST_LOOP"}));
}

} // namespace
} // namespace Mivo
