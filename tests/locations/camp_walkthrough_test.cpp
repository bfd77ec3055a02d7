// The camp played as a player plays it, from a first start's name frame to the temple entrance, by its script
// (walkthroughs/A.script): the name typed, Play, the intro, the tutorial, the dig search, the chest, a leave and
// continue, the casket's pipes, the shed and the path, by real clicks only; and the first tutorial step coming
// untouched.
#include "LocationAPlayer.h"
#include "WalkthroughRunner.h"

#include "game/locations/LocationB.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Mivo {
namespace {

class CampWalkthroughTest : public LocationAPlayer<ChapterLocationPlayer<GameFixture>>,
                            public WalkthroughRunner<ChapterLocationPlayer<GameFixture>> {
protected:
    // Any name the camp looks up and the data lacks fails the walk where it happens.
    bool StrictLookups() const override { return true; }

    // The boot with no profile: the main menu asks for a name.
    void SetUp() override
    {
        GameFixture::SetUp();
        if (HasFatalFailure())
            return;
        TLocationA::ResetAmbientFirstCalls();
    }
};

// The script from the name frame to the entrance; then the camp's loops are heard no more.
TEST_F(CampWalkthroughTest, FromANewProfilesPlayToTheTempleEntrance)
{
    // The start-up settled on the menu: what the script logs starts there.
    ASSERT_NE(WaitForMainMenu(), nullptr);
    ASSERT_NE(WaitForBuiltMenu(), nullptr);
    PlayWalkthrough("A");
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(GetCurrentProfile()->GetName(), L"Oak");
    EXPECT_TRUE(ProfileIsGameCompleted(TRotateGame::kClassName)) << "the rotate game's lesson was answered";
    ASSERT_NE(std::dynamic_pointer_cast<TLocationB>(App().GetTopScreen()), nullptr);
    CampQuietSounds();
    RunFor(20.0f);
    // The camp's birds ended too; the entrance's bat flies with the same sound, so that one is not counted.
    for (const char* loop : {"SND_COMMON_TREES_", "SND_COMMON_ANIMAL_"})
        for (const std::string& sound : SoundLog())
            EXPECT_EQ(sound.find(loop), std::string::npos) << sound;
    EXPECT_EQ(LookupMisses(), std::vector<std::string>());
}

TEST_F(CampWalkthroughTest, ANewProfilesFirstTutorialStepComesUntouchedSoonAfterArriving)
{
    const std::shared_ptr<TLocationA> camp = StartNewGame("Oak");
    ASSERT_NE(camp, nullptr);

    // Nothing clicked: the entry text goes by itself and the first step follows.
    const std::string hint1 = CampText(*camp, "TutorialHint1");
    float waited = 0.0f;
    for (; waited < 20.0f && !(camp->IsPanelShown() && camp->GetPanelHint()->GetText() == hint1); waited += 0.1f)
        RunFor(0.1f);
    ASSERT_LT(waited, 20.0f) << "no first step within 20 s of arriving";
    EXPECT_TRUE(camp->GetPanelHint()->IsShowing());
    EXPECT_EQ(App().GetTopScreen(), camp) << "nothing over it";
    ExpectCampZoomOn(*camp, TLocationA::ObjChest);
}

} // namespace
} // namespace Mivo
