// TwoMatchingGame: the rules of the two-matching puzzle. It holds the stages read from the level, builds the
// current stage's board of element clips with invisible buttons, keeps the selection, judges each click and
// moves from stage to stage; the effects it starts live in TwoMatchingEffects.cpp.
#pragma once

#include "scene/CommandManager.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Mivo {

class ButtonWidget;
class Clip;
class TFader;
class TwoMatchingMinigame;
class WidgetContainer;

class TwoMatchingGame {
public:
    // The element at index i of the current stage has the button id kFirstButtonId + i.
    static constexpr int kFirstButtonId = 487110;

    struct Elem {
        // On the board: the stage clip's translation plus the element clip's.
        float mX = 0.0f;
        float mY = 0.0f;
        // Degrees, 0 <= rotation < 360.
        float mRotation = 0.0f;
        // Horizontal; negative for a mirrored element.
        float mScale = 1.0f;
        // The picture's resource id; two elements match when these are equal.
        std::string mImage;
        std::shared_ptr<ButtonWidget> mButton;
        std::shared_ptr<Clip> mClip;
    };

    struct Stage {
        std::shared_ptr<Clip> mClip;
        std::vector<Elem> mElements;
    };

    using Action = std::function<void()>;

    TwoMatchingGame(WidgetContainer* buttonParent, TwoMatchingMinigame* owner);
    ~TwoMatchingGame();
    TwoMatchingGame(const TwoMatchingGame&) = delete;
    TwoMatchingGame& operator=(const TwoMatchingGame&) = delete;

    void SetOnAllStagesDone(const Action& onDone) { mOnAllStagesDone = onDone; }
    // The owner's stage-start report, then the stage: its board, or past the last one the done callback.
    void SetStage(unsigned int index);
    // Builds the current stage's board; the selection is dropped.
    void StartStage();
    // One click of the player on the element button with that id.
    void OnElementClicked(int id);
    // The first matching pair of the current stage, by the smallest first index and then the smallest second.
    bool FindPair(Elem*& first, Elem*& second);
    // One element of the stage's pair (the picture a match puts into the stage's slot); the first element when the
    // stage has no pair. The stage has at least one element.
    static const Elem& PairOf(const Stage& stage);
    // The owner's stage-end report; then no element of the current stage takes a click any more.
    void LockStage();
    // The next stage 3.0 s from now; a next stage already on its way is not scheduled twice.
    void ScheduleNextStage();
    // Resumes at a stage reached earlier, the slots of the stages before it filled without sound.
    void RestoreProgress(unsigned int saved);

    // Effects.
    void Highlight(Elem& elem);
    // Stops every glow of the game and removes this element's.
    void Unhighlight(Elem& elem);
    void GlowCycle(const std::weak_ptr<TFader>& a, const std::weak_ptr<TFader>& b);
    void SpawnSelectParticles(const Elem& elem);
    // Seconds until the pair has arrived in the stage's slot.
    float PlayMatchAnimation(Elem& first, Elem& second);
    void AttachParticles(const std::string& particleId, const Elem& elem, float delay, float duration);
    float Shake(Elem& elem);
    void ShakePair(Elem& first, Elem& second);
    void FillStageSlot(const Elem& elem, bool playSound);

    unsigned int GetCurrentStage() const { return mCurrentStage; }
    void SetCurrentStage(unsigned int index) { mCurrentStage = index; }
    // With no stages the count minus one wraps, so this is true.
    bool IsLastStage() const { return mCurrentStage >= static_cast<unsigned int>(mStages.size()) - 1u; }
    std::vector<Stage>& GetStages() { return mStages; }
    const std::vector<Stage>& GetStages() const { return mStages; }
    void AddStage(const Stage& stage) { mStages.push_back(stage); }
    // The current stage; null past the last.
    Stage* GetCurrent();
    const Elem* GetSelected() const;
    const std::shared_ptr<Clip>& GetBoardClip() const { return mBoardClip; }
    void SetBoardClip(const std::shared_ptr<Clip>& clip) { mBoardClip = clip; }
    const std::shared_ptr<Clip>& GetLevelsClip() const { return mLevelsClip; }
    const std::vector<TCommandManager::CommandPtr>& GetGlowCommands() const { return mGlowCommands; }
    bool IsLocked() const { return mLocked; }
    // The stage in play is won and the next one (after the last, the end) is on its way.
    bool IsNextStageComing() const { return static_cast<bool>(mNextStageCommand); }

private:
    // Takes the button out of the widget tree and out of the owner's list of widgets it opened.
    void DetachButton(Elem& elem);
    // The minigame scene's slot clip of the current stage; empty without one.
    std::shared_ptr<Clip> FindSlot() const;
    TCommandManager& Commands();

    std::vector<Stage> mStages;
    unsigned int mCurrentStage;
    // Index into the current stage's elements; -1 when nothing is selected.
    int mSelected;
    Action mOnAllStagesDone;
    std::shared_ptr<Clip> mBoardClip;
    std::shared_ptr<Clip> mLevelsClip;
    WidgetContainer* mButtonParent;
    TwoMatchingMinigame* mOwner;
    std::vector<TCommandManager::CommandPtr> mGlowCommands;
    // The faders of the filled slots: clips keep their faders weakly.
    std::vector<std::shared_ptr<TFader>> mSlotFaders;
    TCommandManager::CommandPtr mNextStageCommand;
    // Set from the correct pair until the next board: a click that still arrives is not judged.
    bool mLocked = false;
};

} // namespace Mivo
