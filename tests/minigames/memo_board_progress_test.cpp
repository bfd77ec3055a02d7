// The memory board's progress in the player profile: what a visit starts from, given the stored keys, what
// leaving writes, and the gem images a board draws.
#include "game/minigames/MemoBoard.h"
#include "game/profile/PlayerProfile.h"
#include "game/profile/ProfileAccess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace Mivo {
namespace {

// A fresh profile is made the current one before each test and taken away after it, so no test
// sees keys written by another. The fixture keeps its own reference, so the profile can still be
// read after a test has cleared the current one.
class MemoBoardProgressTest : public ::testing::Test {
protected:
    MemoBoardProgressTest() : mProfile(std::make_shared<PlayerProfile>()) { SetCurrentProfile(mProfile); }
    ~MemoBoardProgressTest() override { SetCurrentProfile(nullptr); }

    std::shared_ptr<PlayerProfile> mProfile;
};

// An empty optional leaves the key out of the profile, which is not the same as storing false or
// 0: the rows below tell the two apart.
struct sStored {
    std::optional<bool> mSaved;
    std::optional<int> mCount;
    std::optional<bool> mInMinigame;
    std::optional<bool> mEnded;
    std::optional<bool> mCrystal;
};

struct sStart {
    int mBuildCount;
    bool mInMinigame;
    bool mEnded;
    bool mCrystal;
};

TEST_F(MemoBoardProgressTest, AVisitStartsFromTheStoredKeys)
{
    struct Case {
        const char* mName;
        sStored mStored;
        sStart mStart;
    };
    // The expected start is not a plain copy of the keys. A stored 3 with the in-minigame mark
    // false still starts inside the board game, and so does 9, which is cut to 4, while -3 becomes
    // 2 and starts outside it. The ended row stays outside although its count is 4.
    const Case cases[] = {
        {"nothing stored", {}, {2, false, false, false}},
        {"no saved mark, whatever else", {std::nullopt, 4, true, true, true}, {2, false, false, false}},
        {"saved mark false", {false, 3, true, false, true}, {2, false, false, false}},
        {"left in the second stage before", {true, 3, false, false, true}, {3, true, false, true}},
        {"left in the third stage", {true, 4, true, false, true}, {4, true, false, true}},
        {"first stage, not launched", {true, 2, false, false, false}, {2, false, false, false}},
        {"first stage, launched", {true, 2, true, false, true}, {2, true, false, true}},
        {"ended", {true, 4, false, true, true}, {4, false, true, true}},
        {"count too high", {true, 9, false, false, true}, {4, true, false, true}},
        {"count too low", {true, -3, false, false, true}, {2, false, false, true}},
        {"count zero", {true, 0, true, false, true}, {2, true, false, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mName);
        // Every row gets its own profile, since a key set for an earlier row would otherwise still
        // be stored.
        mProfile = std::make_shared<PlayerProfile>();
        SetCurrentProfile(mProfile);
        if (c.mStored.mSaved)
            mProfile->SetBool(TMemoBoard::kSavedKey, *c.mStored.mSaved);
        if (c.mStored.mCount)
            mProfile->SetInt(TMemoBoard::kItemsCountKey, *c.mStored.mCount);
        if (c.mStored.mInMinigame)
            mProfile->SetBool(TMemoBoard::kInMinigameKey, *c.mStored.mInMinigame);
        if (c.mStored.mEnded)
            mProfile->SetBool(TMemoBoard::kEndedKey, *c.mStored.mEnded);
        if (c.mStored.mCrystal)
            mProfile->SetBool(TMemoBoard::kCrystalFoundKey, *c.mStored.mCrystal);

        TMemoBoard board(nullptr);
        board.LoadProgress();
        // The static read takes the profile itself, so it checks the count independently of the
        // board that has just loaded.
        EXPECT_EQ(TMemoBoard::ReadGemCount(mProfile, TMemoBoard::kMinGems), c.mStart.mBuildCount);
        EXPECT_EQ(board.IsInMinigame(), c.mStart.mInMinigame);
        EXPECT_EQ(board.IsMinigameEnded(), c.mStart.mEnded);
        EXPECT_EQ(board.IsCrystalFound(), c.mStart.mCrystal);
        EXPECT_LE(board.GetGemCount(), TMemoBoard::kMaxGems);
        EXPECT_GE(board.GetGemCount(), TMemoBoard::kMinGems);
    }
}

TEST_F(MemoBoardProgressTest, WithoutAProfileNothingIsReadOrWrittenAndTheBuildMakesTwoGems)
{
    SetCurrentProfile(nullptr);
    TMemoBoard board(nullptr);
    board.LoadProgress();
    board.SaveProgress();
    EXPECT_FALSE(board.IsInMinigame());
    EXPECT_FALSE(board.IsVerifyTutorialShown()) << "the tutorial counts as not yet shown";
    // The 4 passed in is not what comes back: without a profile the count is the minimum of two.
    EXPECT_EQ(TMemoBoard::ReadGemCount(nullptr, 4), 2);
    // The fixture's profile is no longer current here, but it is still held, so it can show that
    // the save did not reach it.
    EXPECT_FALSE(mProfile->GetBool(TMemoBoard::kSavedKey, false));
}

TEST_F(MemoBoardProgressTest, LeavingWritesTheSevenKeysAndAVisitReadsThemBack)
{
    TMemoBoard board(nullptr);
    board.SetProgressFlags(3, true, false, true);
    board.SaveProgress();
    // The defaults in these reads are the opposite of the expected values, so a key that was not
    // written fails the test instead of passing by its default.
    EXPECT_TRUE(mProfile->GetBool(TMemoBoard::kSavedKey, false));
    EXPECT_TRUE(mProfile->GetBool(TMemoBoard::kInMinigameKey, false));
    EXPECT_EQ(mProfile->GetInt(TMemoBoard::kItemsCountKey, 0), 3);
    EXPECT_FALSE(mProfile->GetBool(TMemoBoard::kEndedKey, true));
    EXPECT_TRUE(mProfile->GetBool(TMemoBoard::kCrystalFoundKey, false));
    EXPECT_FALSE(mProfile->GetBool(TMemoBoard::kVerifyShownKey, true));
    EXPECT_FALSE(mProfile->GetBool(TMemoBoard::kPickupShownKey, true));

    // A profile that finished the tutorial starts with both tutorial flags set, and keeps them.
    ProfileAddCompletedGame("MemoGame");
    // The constructor alone takes both flags from the completed game; LoadProgress below then
    // replaces them with the false values the first board saved.
    TMemoBoard again(nullptr);
    EXPECT_TRUE(again.IsVerifyTutorialShown());
    EXPECT_TRUE(again.IsPickupTutorialShown());
    again.LoadProgress();
    EXPECT_EQ(again.GetGemCount(), 3);
    EXPECT_TRUE(again.IsInMinigame());
    EXPECT_FALSE(again.IsVerifyTutorialShown()) << "the stored flag wins over the completed game";
}

TEST_F(MemoBoardProgressTest, TheGemImagesOfABoardAreDistinctAndShuffled)
{
    // A fixed seed makes the twenty boards the same in every run.
    std::srand(7);
    std::set<std::vector<int>> orders;
    for (int n = 0; n < 20; ++n) {
        TMemoBoard board(nullptr);
        std::vector<int> images;
        for (int k = 0; k < 7; ++k)
            images.push_back(board.GetGemImage(k));
        std::vector<int> sorted = images;
        std::sort(sorted.begin(), sorted.end());
        // Seven values that sort to 1 to 7 have no duplicate and no gap.
        EXPECT_EQ(sorted, (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
        orders.insert(images);
    }
    EXPECT_GT(orders.size(), 10u) << "the order is drawn for each board";
    EXPECT_EQ(TMemoBoard().GetGemImage(0), 1) << "the archive's constructor draws nothing";
}

TEST(MemoBoardHoles, EveryHoleOfTheTableIsFoundByItsOffset)
{
    // A pair that stood in the table twice would be found at one index only, so this also shows
    // that the holes are distinct.
    for (int i = 0; i < TMemoBoard::kHoleCount; ++i)
        EXPECT_EQ(TMemoBoard::FindHoleIndex({TMemoBoard::kHoles[i][0], TMemoBoard::kHoles[i][1]}), i);
    EXPECT_EQ(TMemoBoard::FindHoleIndex({-77, -107}), -1) << "both coordinates must match";
}

} // namespace
} // namespace Mivo
