// TH1OrderGame: the icicle melody puzzle of location H. The game plays a melody on eight icicles and the player
// repeats it by clicking them; a wrong click plays it again from its start. Three melodies, one after the other;
// the location is called back after each one, and the melodies still to play are kept in the profile.
#pragma once

#include "game/minigames/MinigameBase.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Mivo {

class ActiveObject;

class TH1OrderGame : public TMinigameBase {
public:
    using RandomSource = std::function<int()>;
    // (icicle index 0..7, pause after it in seconds)
    using Note = std::pair<int, float>;
    using Melody = std::vector<Note>;

    static constexpr const char* kWaterSparkle = "PARTICLE_DIDAZ_H_WATER_SPARKLE";
    // The melodies still to play, 3 down to 0.
    static constexpr const char* kProgressKey = "H1Order";
    static constexpr int kMelodies = 3;
    static constexpr int kIcicles = 8;
    static constexpr const char* kClassName = "TH1OrderGame";
    static constexpr const char* kSceneFile = "properties\\SceneH_Order.xml";
    static constexpr const char* kTextsFile = "properties\\localized\\Order.xml";
    static constexpr const char* kQuestionScene = "properties/QuestionHints/Order.xml";
    static constexpr const char* kCursorImage = "IMAGE_ORDER_MG_MACHETE_CURSOR";
    // The icicle's pictures at rest, while it sings a right note and when it was the wrong one: the game is
    // played by sight as well as by ear.
    static constexpr const char* kIcicleImage = "IMAGE_ORDER_ICICLE";
    static constexpr const char* kIcicleRightImage = "IMAGE_ORDER_ICICLE_RIGHT";
    static constexpr const char* kIcicleWrongImage = "IMAGE_ORDER_ICICLE_WRONG";
    static constexpr int kCursor = 15;
    static constexpr const char* kDefaultMelody = "0:1.5   2:0.5   1:1   3:0.8   2:0.5   5:1.5   7:1";
    // Seconds before the game plays a melody.
    static constexpr float kMelodyDelay = 2.0f;
    static constexpr float kCloseDelay = 2.0f;

    TH1OrderGame();
    explicit TH1OrderGame(MivoAppBase* app);
    ~TH1OrderGame() override;

    // Notes separated by blanks, each "index:pause"; a piece without a colon is ignored, and so is an index
    // without an icicle. A text without any note gives the default melody.
    static Melody ParseMelody(const std::string& text);

    std::string GetClassName() const override { return kClassName; }
    void Update() override;
    void mReset() override;
    void ButtonDepress(int id) override;
    void InitScene() override;
    // Plays the rest of the melody from where the player stands; false while the game plays.
    bool HasOpenHint() override;
    // The callback for every melody still to play, then the close; the melodies left are kept.
    void Skip() override;

    // Called once per completed melody (and per skipped one) with the melodies left before it: 3, 2, 1.
    void SetOnFinished(const std::function<void(int)>& onFinished) { mOnMelody = onFinished; }

    void OnIcicleClicked(int index);
    void PlayMelody(bool restart);
    void PlayNextNote();
    void SoundIcicle(int index, bool good);
    void Wobble(int index);
    // The icicle shows the picture for the note's time, then its own again.
    void ShowIcicleLook(int index, const char* imageId);
    void MelodyCompleted();
    void RunTutorialStep(int step);

    // The sparkle at (x, waterLevel) after the delay (a tracked step).
    void ScheduleWaterSparkle(float delay, float x, float waterLevel);
    // Started at the point and drawn by the particle manager.
    void StartWaterSparkle(float x, float y);

    void SetRandomSource(RandomSource random);

    // ---- state

    int GetMelodiesLeft() const { return mProgress; }
    bool IsBusy() const { return mBusy; }
    bool IsStarted() const { return mStarted; }
    bool IsTutorialPending() const { return mTutorialPending; }
    const std::vector<int>& GetInput() const { return mInput; }
    const Melody& GetCurrentMelody() const { return mCurrentMelody; }
    const Melody& GetPlayQueue() const { return mPlayQueue; }
    const Melody& GetMelody(int index) const { return mMelodies[index]; }
    const std::shared_ptr<ActiveObject>& GetIcicle(int index) const { return mIcicles[index]; }

protected:
    // No cover to fade.
    void OnAttached() override { ClosePopupWidget(); }
    // The cursor back to the default.
    void OnDetaching() override;
    void GetOwnResourceGroups(NameList& groups, NameList& atlases) override;
    // Both flags are whether every melody was played.
    void AddCloseSteps(TCommand& close) override;

private:
    int MelodyIndex() const;
    void ApplyCursor();

    std::shared_ptr<ActiveObject> mIcicles[kIcicles];
    // Counts each icicle's looks, so the end of an earlier one does not cut a later one short.
    int mLooks[kIcicles] = {};
    std::vector<int> mInput;
    std::function<void(int)> mOnMelody;
    float mOscillationSpeed;
    float mOscillationScale;
    float mOscillationDamping;
    bool mBusy;
    bool mStarted;
    bool mTutorialPending;
    Melody mCurrentMelody;
    Melody mPlayQueue;
    Melody mMelodies[kMelodies];
    std::function<void()> mOnMelodyPlayed;
    RandomSource mRandom;
};

} // namespace Mivo
