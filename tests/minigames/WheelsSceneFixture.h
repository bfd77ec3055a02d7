// The wheels minigame in the running game: a scene that records its tutorial steps and hint arrows, opened
// over the fixture's game with a profile, its groups loaded, a seeded random source and callbacks noted.
#pragma once

#include "support/GameFixture.h"
#include "support/LauncherGroups.h"

#include "game/minigames/Wheels2D.h"
#include "game/minigames/WheelsObject.h"
#include "game/profile/GameStatsCollector.h"
#include "game/profile/PlayerProfile.h"
#include "resources/ResourceManager.h"
#include "scene/Clip.h"
#include "scene/Scene.h"
#include "scene/Transform.h"
#include "support/StatsScenes.h"

#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace Mivo {

// The recording overrides note their call and then pass it on to the base, so the minigame still
// plays its own tutorial and hints while a test reads the notes. Open prepares the profile, hands
// the game its clock, random source and callbacks, loads atlases and groups, and only then shows
// it. Those callbacks write into the fixture's own fields. Wins and exits add up over the games a
// test opens, while the stats lines start afresh with each Open.
class RecordingWheels : public TMinigameWheels2D {
public:
    struct Arrow {
        float mTime;
        float mX;
        float mY;
        float mRadius;
    };

    // The clock must hold a callable: SpawnHintArrow calls it unchecked, and an empty
    // std::function throws.
    RecordingWheels(MivoAppBase* app, const std::string& letter, std::function<float()> clock)
        : TMinigameWheels2D(app, letter), mClock(std::move(clock))
    {
    }

    std::string GetSceneFile() const override
    {
        // Read at the time of the call, so mSceneFile has to be set before the scene is loaded;
        // Open sets it ahead of Show.
        return mSceneFile.empty() ? TMinigameWheels2D::GetSceneFile() : mSceneFile;
    }
    void ShowTutorialLongMessage(const std::string& textId, const Action& done) override
    {
        // Noted before the base runs, so a step started from within that call would still be
        // logged after this one.
        mTutorial.push_back("long " + textId);
        TMinigameWheels2D::ShowTutorialLongMessage(textId, done);
    }
    void ShowTutorialModalMessage(const std::string& textId, const Action& done) override
    {
        mTutorial.push_back("modal " + textId);
        TMinigameWheels2D::ShowTutorialModalMessage(textId, done);
    }
    void ZoomTutorialToObject(const std::shared_ptr<TWheelsObject>& object, const Action& done) override
    {
        mTutorial.push_back("zoom " + (object ? object->GetParentPath() : std::string("none")));
        TMinigameWheels2D::ZoomTutorialToObject(object, done);
    }
    void ZoomTutorialToPoint(const std::string& textId, float x, float y, const Action& done) override
    {
        // The casts cut towards zero: a point at 412.8, 96.2 is logged as "412 96".
        mTutorial.push_back("point " + textId + " " + std::to_string(static_cast<int>(x)) + " " +
                            std::to_string(static_cast<int>(y)));
        TMinigameWheels2D::ZoomTutorialToPoint(textId, x, y, done);
    }
    void SpawnHintArrow(float x, float y, float radius) override
    {
        mArrows.push_back({mClock(), x, y, radius});
        TMinigameWheels2D::SpawnHintArrow(x, y, radius);
    }

    std::string mSceneFile;
    std::vector<std::string> mTutorial;
    std::vector<Arrow> mArrows;

private:
    std::function<float()> mClock;
};

class WheelsSceneTest : public GameFixture {
protected:
    // Zero doubles as "not given", so Open cannot store a count of 0; it leaves the profile's
    // value as it is.
    static constexpr int kNoStoredCount = 0;

    // The minigame of the letter over the game, its scene started; the stored wheel count first when given.
    std::shared_ptr<RecordingWheels> Open(const std::string& letter, int storedCount = kNoStoredCount,
                                          const std::string& sceneFile = std::string(), bool tutorialSeen = true)
    {
        // One profile for the test: a second game opens with what the first one left in it.
        if (!mProfile)
            mProfile = UseProfile(1);
        if (!mProfile)
            return nullptr;
        if (storedCount != kNoStoredCount)
            mProfile->SetInt(TMinigameWheels2D::ProgressKey(letter), storedCount);
        // This only ever adds the mark: passing false does not take away one that an earlier Open
        // left in the shared profile.
        if (tutorialSeen && !mProfile->IsGameCompleted("TMinigameWheels2D"))
            mProfile->AddCompletedGame("TMinigameWheels2D");
        mStats.clear();
        if (const std::shared_ptr<GameStatsCollector> stats = mProfile->GetStatsCollector())
            stats->AddListener(std::make_shared<LoggingListener>(mStats, "stats"));

        auto game = std::make_shared<RecordingWheels>(&App(), letter, [this] { return Now(); });
        HandLauncherGroups(*game, letter);
        game->mSceneFile = sceneFile;
        // The engine is shared because std::function copies its lambda: copies go on with one
        // sequence instead of each restarting it. The fixed seed makes runs repeat.
        auto engine = std::make_shared<std::mt19937>(12345u);
        // The mask keeps the low 31 bits, so the int is never negative: 0xFFFFFFFF gives
        // 2147483647, not -1.
        game->SetRandomSource([engine] { return static_cast<int>((*engine)() & 0x7FFFFFFF); });
        game->SetWinCallback([this] { ++mWins; });
        game->SetExitCallback([this](int stages) { mExits.push_back(stages); });
        Widget::NameList groups;
        Widget::NameList atlases;
        game->GetResourceGroups(groups, atlases);
        if (ResourceManager* resources = GetGlobalResourceManager()) {
            // Atlases go before the groups, whose pictures are regions of the atlas pages.
            for (const char* atlas : atlases)
                EXPECT_TRUE(resources->LoadAtlasFile(atlas)) << atlas;
        }
        for (const char* group : groups)
            EXPECT_TRUE(LoadGroup(group)) << group;
        Show(game);
        RunFor(0.05f);
        return game;
    }

    static float Angle(const std::shared_ptr<TTransform>& transform)
    {
        // No transform gives -1, which no real angle can give: those run from about -0.1 to 359.9.
        if (!transform)
            return -1.0f;
        // fmod keeps the sign, hence the turn added below: -90 becomes 270, and 450 becomes 90.
        float degrees = std::fmod(transform->GetRotation(), 360.0f);
        if (degrees < 0.0f)
            degrees += 360.0f;
        // Within a hair of a whole turn reads as 0.
        return degrees > 359.9f ? degrees - 360.0f : degrees;
    }
    static float ArmAngle(TMinigameWheels2D& game, int arm)
    {
        return Angle(game.GetWheelsScene()->GetTransform(TMinigameWheels2D::ArmPath(arm)));
    }
    static float WheelAngle(TMinigameWheels2D& game, int arm)
    {
        return Angle(game.GetWheelsScene()->GetTransform(TMinigameWheels2D::WheelPath(arm)));
    }
    // Clicks the wheel of the arm with the button (0 left, 1 right).
    void ClickWheel(TMinigameWheels2D& game, int arm, int button = 0)
    {
        const std::shared_ptr<ClipBase> clip = game.GetWheelsScene()->GetClip(TMinigameWheels2D::WheelPath(arm));
        // A failed ASSERT leaves only this method; the calling test runs on unless it checks for
        // the failure.
        ASSERT_NE(clip, nullptr);
        const MivoVector2 at = clip->GetTranslationAbsolute();
        Click(at.x, at.y, button);
    }
    int CountSounds(const std::string& entry) const
    {
        int count = 0;
        for (const std::string& line : SoundLog())
            count += line == entry ? 1 : 0;
        return count;
    }
    int CountStats(const std::string& event) const
    {
        int count = 0;
        for (const std::string& line : mStats)
            count += line == "stats:" + event + ":TMinigameWheels2D" ? 1 : 0;
        return count;
    }

    std::shared_ptr<PlayerProfile> mProfile;
    std::vector<std::string> mStats;
    int mWins = 0;
    std::vector<int> mExits;
};

} // namespace Mivo
