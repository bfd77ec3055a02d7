// TMinigameWheels2D: construction, the puzzle rules (turns, links, scrambles, stages, the end) and the
// progress kept in the profile.
#include "game/minigames/Wheels2D.h"

#include "app/MivoAppBase.h"
#include "bindings/BoundCall.h"
#include "game/minigames/WheelsObject.h"
#include "game/profile/PlayerProfile.h"
#include "game/profile/ProfileAccess.h"
#include "resources/ResourceManager.h"
#include "scene/Scene.h"
#include "game/core/SoundIds.h"

#include <cstdio>
#include <cstdlib>
#include <utility>

namespace Mivo {

namespace {

// Indexed by the wrapped goal, 0 to 3, so a puzzle that starts with goal 1 uses the second entry
// first.
const uint32_t kGoalColors[4] = {0xFFFCD25Au, 0xFFDC00EFu, 0xFF21FAF2u, 0xFF8AE106u};

// The remainder of a negative number is negative in C++, hence the added 4: -1 gives -1, then 3,
// and 4 gives 0.
int Wrap(int value)
{
    return ((value % 4) + 4) % 4;
}

} // namespace

TMinigameWheels2D::TMinigameWheels2D()
    : mWheelCount(kFirstWheels), mLastWheelsNr(kFirstWheels), mGoal(1), mGoalColor(GoalColor(1)),
      mTurnForward(true), mFinished(false), mMaxWheels(kDefaultMaxWheels), mComplexity(kDefaultComplexity),
      mWheelsRotationTime(kDefaultWheelsRotationTime), mNextStageTime(kDefaultNextStageTime),
      mResetTime(kDefaultResetTime), mStartSoundPlayed(false), mRandom([] { return std::rand(); })
{
    // A surrogate holds no scene: its record's empty one goes.
    mWheelsScene.reset();
}

// The delegated constructor has cleared the scene. mWheelsScene is a reference to mWheels.mScene,
// so creating the scene here fills the record before it is registered. Without a profile the count
// reached stays at 4.
TMinigameWheels2D::TMinigameWheels2D(MivoAppBase* app, const std::string& letter) : TMinigameWheels2D()
{
    mApp = app;
    mLetter = letter;
    SpawnMenu();
    mWheelsScene = Scene::Create();
    RegisterSubGames(&mWheels);
    SetCurrentSubGame(&mWheels);
    if (ResourceManager* resources = GetGlobalResourceManager())
        if (Font* font = resources->FindFont("FONT_DEFAULT"))
            SetFont(font);
    if (const std::shared_ptr<PlayerProfile> profile = GetCurrentProfile())
        mLastWheelsNr = profile->GetInt(ProgressKey(mLetter), kFirstWheels);
}

TMinigameWheels2D::~TMinigameWheels2D()
{
    ReleaseObjects();
    // mScene is a raw pointer and this class's members are destroyed before the base, so it must
    // not outlive the scene it points to.
    if (mScene == mWheelsScene.get())
        mScene = nullptr;
}

void TMinigameWheels2D::SetRandomSource(RandomSource random)
{
    // An empty function falls back to std::rand, so Random can always call mRandom.
    mRandom = random ? std::move(random) : RandomSource([] { return std::rand(); });
}

int TMinigameWheels2D::Random()
{
    // A source that answers a negative number still gives a valid index.
    const int value = mRandom();
    // Adding 1 before negating keeps the lowest int from overflowing: -1 gives 0, -5 gives 4.
    return value < 0 ? -(value + 1) : value;
}

uint32_t TMinigameWheels2D::GoalColor(int goal)
{
    return kGoalColors[Wrap(goal)];
}

void TMinigameWheels2D::SetGoal(int goal)
{
    // The goal and its colour change together here; code that sets mGoal alone would leave the old
    // tint.
    mGoal = Wrap(goal);
    mGoalColor = GoalColor(mGoal);
}

std::string TMinigameWheels2D::ProgressKey(const std::string& letter)
{
    // Letter D gives DTMinigameWheels2D_LAST_WHEELS_NR. Changing any part loses the progress
    // already stored.
    return letter + "TMinigameWheels2D" + "_LAST_WHEELS_NR";
}

// ---------------------------------------------------------------- rules

void TMinigameWheels2D::TurnWheel(bool forward, int index, bool animate)
{
    if (index < 0 || index >= static_cast<int>(mValues.size()))
        return;
    const int d = forward ? 1 : -1;
    mValues[index] = Wrap(mValues[index] + d);
    // Links run one way and one step: with links {1, 2, 3, 0}, turning wheel 0 also turns wheel 1,
    // but not wheel 2.
    const int partner = index < static_cast<int>(mLinks.size()) ? mLinks[index] : -1;
    if (partner >= 0 && partner < static_cast<int>(mValues.size()))
        mValues[partner] = Wrap(mValues[partner] + d);
    if (!animate)
        return;
    // The values have already changed, the screen only catches up: a quarter turn in 0.5 s is 180
    // degrees per second.
    const float rate = d * 90.0f / mWheelsRotationTime;
    StartRotation(WheelTransform(index), rate, mWheelsRotationTime, 0.0f, false);
    if (partner >= 0)
        StartRotation(WheelTransform(partner), rate, mWheelsRotationTime, 0.0f, false);
    PlaySceneSound(Snd::SOUND_WHEELS_ROTATE_LOOP, true, mWheelsRotationTime);
    PlaySoundDelayed(mWheelsRotationTime, Snd::SOUND_WHEELS_ROTATE_END);
}

// A wheel without a value counts as unsolved, while zero wheels count as solved.
bool TMinigameWheels2D::IsSolved() const
{
    for (int i = 0; i < mWheelCount; ++i)
        if (i >= static_cast<int>(mValues.size()) || mValues[i] != mGoal)
            return false;
    return true;
}

void TMinigameWheels2D::GenerateLinks()
{
    const int n = mWheelCount;
    // Below 3 wheels no table qualifies; the game never plays fewer than 4.
    if (n < 3) {
        mLinks.clear();
        return;
    }
    // Shuffles the identity table and draws again until it qualifies. The result is a permutation,
    // so each wheel is the partner of exactly one other. With 4 wheels {1, 2, 3, 0} passes, and
    // {1, 0, 3, 2} is rejected because its wheels are linked in pairs.
    for (;;) {
        mLinks.resize(n);
        for (int i = 0; i < n; ++i)
            mLinks[i] = i;
        for (int i = n - 1; i > 0; --i)
            std::swap(mLinks[i], mLinks[Random() % (i + 1)]);
        bool accepted = true;
        for (int i = 0; i < n && accepted; ++i)
            accepted = mLinks[i] != i && mLinks[mLinks[i]] != i;
        if (accepted)
            return;
    }
}

// Starting from the goal and turning backward guarantees a solution: the same wheels turned
// forward. TurnWheel uses mLinks, so the links must be generated first.
void TMinigameWheels2D::Scramble(int turns)
{
    mValues.assign(mWheelCount, mGoal);
    if (mWheelCount <= 0)
        return;
    // With no turns the loop below would never leave the solved position.
    const int count = turns < 1 ? 1 : turns;
    // Turns can cancel out, as four turns of one wheel do; another round then starts from the
    // solved position.
    do {
        for (int k = 0; k < count; ++k)
            TurnWheel(false, Random() % mWheelCount, false);
    } while (IsSolved());
}

void TMinigameWheels2D::StageCompleted(bool fast, bool completed)
{
    // Taken before SetGoal moves on: goals 0 to 3 use the scene's parts numbered 1 to 4.
    const int symbol = mGoal + 1;
    // The solved stage's hint would circle wheels that move away.
    EndHintArrows();
    StartFaderNamed("_root.Table.CenterGlow" + std::to_string(symbol));
    if (!fast) {
        for (const char* part : {"a", "b", "c"})
            FireParticles("_root.Table.Sign" + std::to_string(symbol) + part);
        PlaySceneSound(Snd::SOUND_WHEELS2D_LEVEL_FINISHED);
    }
    StartFaderNamed("_root.Eyes" + std::to_string(symbol));
    SetGoal(mGoal + 1);
    if (fast) {
        NextStage(true, completed);
    } else if (mWheelCount + 1 > mMaxWheels) {
        // The last stage: the game is won from now on, whenever it closes.
        mPendingEnd = [this, completed] { NextStage(false, completed); };
        Later(kNextStageDelay, [this] { RunPendingEnd(); });
    } else {
        Later(kNextStageDelay, [this, completed] { NextStage(false, completed); });
    }
}

void TMinigameWheels2D::RunPendingEnd()
{
    // The step may store its successor while it runs, as NextStage does through FinishGame, so
    // mPendingEnd has to be emptied before the call, not after it.
    RunOnce(mPendingEnd);
}

void TMinigameWheels2D::Finish()
{
    if (!mPendingEnd) {
        TakeUseGamesBase::Finish();
        return;
    }
    SettleBeforeLeave();
}

void TMinigameWheels2D::SettleBeforeLeave()
{
    // Each step of the sequence may leave the next one pending.
    while (mPendingEnd)
        RunPendingEnd();
    // Reported while this game is still the statistics' current level, before the profile is written.
    mCloseReports.Send();
}

void TMinigameWheels2D::NextStage(bool fast, bool completed)
{
    ++mWheelCount;
    mLastWheelsNr = mWheelCount;
    // The goal has already advanced, so its value is the solved stage's part number, with 0
    // standing for 4.
    const int solved = mGoal == 0 ? 4 : mGoal;
    for (const char* part : {"a", "b", "c"})
        SetParticlesActive("_root.Table.Sign" + std::to_string(solved) + part, true);
    // The count stays above the maximum, for example 8 with 7, and CloseScene reads a real win
    // from that.
    if (mWheelCount > mMaxWheels) {
        FinishGame();
        return;
    }
    StartFaderNamed("_root.Table.CenterWheel" + std::to_string(mGoal + 1));
    // A fast stage keeps its links and values; otherwise the links come first because the scramble
    // turns partners too.
    if (!fast) {
        GenerateLinks();
        Scramble(mComplexity);
    }
    SetUpStage(fast, mWheelCount);
    if (fast) {
        UpdateGoodGlows(false);
    } else {
        HideGoodGlows();
        Later(mNextStageTime, [this] { UpdateGoodGlows(true); });
        StatsReportStageEnd(completed);
        StatsReportStageStarted();
    }
}

void TMinigameWheels2D::FinishGame()
{
    mFinished = true;
    PlaySceneSound(Snd::SND_COMMON_MG_FINISH);
    // Storing the close as pending lets the exit run it before the 2 seconds are over.
    mPendingEnd = [this] { CloseScene(); };
    Later(kCloseDelay, [this] { RunPendingEnd(); });
}

void TMinigameWheels2D::Skip()
{
    FinishGame();
}

void TMinigameWheels2D::CloseScene()
{
    if (mCloseQueued)
        return;
    mCloseQueued = true;
    const bool finished = mFinished;
    if (finished) {
        if (mOnWin)
            mOnWin();
    } else if (mOnExit) {
        // Reports the stages gained: leaving with 6 wheels gives 2.
        mOnExit(mWheelCount - kFirstWheels);
    }
    // A skipped game is finished, yet its count need not pass the maximum, so the win is judged by
    // the count and not by mFinished.
    const bool won = mWheelCount > mMaxWheels;
    if (finished)
        mCloseReports.Hold(won, won);
    // The command does nothing itself; its finish function closes the scene after the leave delay
    // and then sends the reports held above.
    const CommandPtr command = AddCommand(nsFunctionInfo::Transient([] {}), 0.0f, GetLeaveDelay(), false);
    command->AddFinishFunction(nsFunctionInfo::Transient([this] {
        CloseSelf();
        mCloseReports.Send();
    }));
}

} // namespace Mivo
