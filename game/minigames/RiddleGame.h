// TRiddleGame: the chest riddle that locations D, F and G open. A question stands above a lock of eight teeth;
// each click turns a tooth to its next candidate letter until the teeth spell the answer. Four riddles light four
// signs, then the chest opens. The riddles solved are kept in the profile under the location's letter.
#pragma once

#include "base/MivoVector.h"
#include "game/minigames/MinigameBase.h"
#include "game/core/SoundIds.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Mivo {

class ButtonWidget;
class TMenuWidget;
class Clip;
class TRenderableString;

class TRiddleGame : public TMinigameBase {
public:
    // (won): always called with true, solved or skipped.
    using RiddleCallback = std::function<void(bool)>;
    // A value from 0 to n - 1, for the shuffles.
    using ShuffleSource = std::function<int(int n)>;
    // Four rows of candidates; column p holds tooth p's four letters, row 0 the one shown.
    using RiddleLetterTable = std::array<std::array<wchar_t, 20>, 4>;

    static constexpr const char* kClassName = "TRiddleGame";
    static constexpr const char* kTutorialName = "AncientChest";
    static constexpr const char* kCommonTexts = "properties\\localized\\Riddle_Common.xml";
    static constexpr const char* kQuestionScene = "properties/QuestionHints/Riddle.xml";
    static constexpr const char* kGroup = "RiddleMinigame";
    static constexpr const char* kAtlas = "properties/atlases/Minigame_Riddle_atlas.xml";
    static constexpr const char* kToothImage = "IMAGE_DUNGEON_RIDDLE_TOOTH_01";
    static constexpr const char* kAnswerFont = "FONT_DUNGEON_RIDDLE_ANSWER";
    static constexpr const char* kQuestionFont = "FONT_DUNGEON_RIDDLE_QUESTION";
    static constexpr const char* kSwitchSound = Snd::SOUND_ANCIENT_CHEST_SWITCH_LETTER;
    static constexpr const char* kLevelSound = Snd::SOUND_ANCIENT_CHEST_LEVEL_FINISHED;
    static constexpr const char* kNewRiddleSound = Snd::SOUND_ANCIENT_CHEST_NEW_RIDDLE;
    static constexpr const char* kTeethSound = Snd::SOUND_ANCIENT_CHEST_TEETH_MOVE;
    static constexpr const char* kHintParticle = "PARTICLE_ANCIENT_CHEST_HINT";
    static constexpr int kRiddles = 4;
    static constexpr int kTeeth = 8;
    static constexpr int kCandidates = 4;
    static constexpr int kMaxDistinct = 20;
    static constexpr int kMaxGenerations = 100;
    static constexpr int kFirstToothId = 6531;
    static constexpr float kNextRiddleDelay = 3.0f;
    static constexpr float kHintLetterDelay = 1.0f;
    static constexpr float kChestOpenTime = 4.5f;
    static constexpr float kCloseDelay = 6.0f;

    TRiddleGame() = default;
    // flag: kept for the launching location, no part of the game. letter: the location's letter (the scene file,
    // the text keys and the profile key); riddleName: its localized texts.
    TRiddleGame(MivoAppBase* app, bool flag, const char* letter, const char* riddleName);
    // The form the later chapters call with.
    TRiddleGame(MivoAppBase* app, const char* letter, const char* riddleName, bool flag)
        : TRiddleGame(app, flag, letter, riddleName)
    {
    }
    ~TRiddleGame() override;

    std::string GetClassName() const override { return kClassName; }
    std::string GetTutorialName() const override { return kTutorialName; }

    // ---- the scene operations

    void InitScene() override;
    // Refused while a riddle is being completed or the chest opens.
    bool ShowHint() override;
    // The question and the teeth, which the lesson's texts leave in sight.
    std::vector<TRect<float>> GetAreasKeptClear() const override;
    // The chest opens as after a win; the location hears true.
    void Skip() override;
    // The HUD's exit (the frame's, never a win) beside the chest's own finish.
    using TMinigameBase::Finish;
    void Finish(bool won);
    void ButtonPress(int /*id*/) override {}
    void ButtonDepress(int id) override;
    // The question button shows the rules page; there is no intro to replay.
    void PlaySubGameIntro() override {}

    void SetOnFinished(const RiddleCallback& onFinished) { mOnRiddleFinished = onFinished; }
    const RiddleCallback& GetOnFinished() const { return mOnRiddleFinished; }
    void SetShuffleSource(ShuffleSource source) { mShuffle = std::move(source); }

    // ---- the letter model

    // The current riddle's candidates; the first tooth shows its right letter on every row.
    void GenerateLetters();
    bool IsSolved() const;
    // The shown letters that differ from the answer, left to right.
    std::wstring WrongLetters() const;
    // The hint's letter on tooth p: the candidates keep their set, the tooth is locked.
    void SetLetter(wchar_t letter, int p, bool flag);
    // One click's turn of tooth p's candidates.
    void CycleTooth(int p);

    // ---- play

    void StartRiddle(bool regenerate);
    void RiddleSolved(bool flag);
    void NextRiddle();
    void Unlock() { mBusy = false; }
    // The hint: one, two or three wrong teeth get their letter a second later.
    void RevealLetters();
    void FixTooth(int p);
    void Tutorial(int step);
    void StartHintRechargeIfCompleted();

    // ---- display

    void BuildToothButtons();
    void RemoveToothButtons();
    void RebuildAnswer();
    void BuildQuestionTexts();
    void ShowQuestion();
    void LightSign(int i);
    void CelebrateSign(int i);
    // The seconds until the scene closes.
    float OpenChest();

    // ---- state

    const std::string& GetLetter() const { return mLetter; }
    const std::string& GetRiddleName() const { return mRiddleName; }
    bool GetFlag() const { return mFlag; }
    int GetRiddleIndex() const { return mProgress; }
    void SetRiddleIndex(int index) { mProgress = index; }
    bool IsBusy() const { return mBusy; }
    bool IsWon() const { return mWon; }
    bool IsInitialised() const { return mInitialised; }
    const std::wstring& GetAnswer() const { return mAnswer; }
    int GetAnswerLength() const { return mAnswerLength; }
    // The first of the eight slots the word stands on.
    int GetFirstSlot() const { return (kTeeth - mAnswerLength) / 2; }
    const RiddleLetterTable& GetLetters() const { return mLetters; }
    RiddleLetterTable& EditLetters() { return mLetters; }
    bool IsToothLocked(int p) const { return p >= 0 && p < kTeeth && mToothLocks[static_cast<size_t>(p)]; }
    // Answer key, question key.
    const std::vector<std::pair<std::string, std::string>>& GetRiddles() const { return mRiddles; }
    const std::vector<std::shared_ptr<ButtonWidget>>& GetToothButtons() const { return mToothButtons; }
    const std::vector<std::shared_ptr<TRenderableString>>& GetQuestionTexts() const { return mQuestionTexts; }
    int GetGenerations() const { return mGenerations; }
    float GetToothWidth() const;
    // The tooth picture's width and height; zero without the picture.
    static MivoVector2 ToothPictureSize();

protected:
    // The HUD's input block given back.
    void OnDetaching() override;
    // The riddles solved written before the base's leave, at most 3: a new launch offers the last one again.
    bool StoresProgressFirst() const override { return true; }
    void StoreProgress() override;
    // The riddle's own group; the location's pictures come from the launching location.
    void GetOwnResourceGroups(NameList& groups, NameList& atlases) override;
    // The leave first, then the two reports with the won flag of now.
    void AddCloseSteps(TCommand& close) override;

private:
    // The current riddle's answer text: at most 8 letters; empty when its key has no text.
    std::wstring LoadAnswer() const;
    int RandomBelow(int n);
    // A uniform permutation of the letters.
    void ShuffleLetters(std::wstring& letters);
    // The absolute position of the answer row as the scene file places it.
    MivoVector2 AnswerOrigin() const;
    std::shared_ptr<Scene> OwnScene() const { return mSubGame.mScene; }

    bool mFlag = false;
    std::string mLetter;
    std::string mRiddleName;
    bool mBusy = false;
    std::array<std::shared_ptr<ClipBase>, kTeeth> mTeeth{};
    std::array<bool, kTeeth> mToothLocks{};
    bool mWon = false;
    RiddleCallback mOnRiddleFinished;
    std::vector<std::pair<std::string, std::string>> mRiddles;
    bool mInitialised = false;
    std::wstring mAnswer;
    RiddleLetterTable mLetters{};
    std::vector<std::shared_ptr<TRenderableString>> mQuestionTexts;
    int32_t mAnswerLength = 0;
    std::vector<std::shared_ptr<ButtonWidget>> mToothButtons;
    ShuffleSource mShuffle;
    // Where "_root.Answer" and "_root.AnswerShadow" stand in the scene file, before the rows replace them.
    MivoVector2 mAnswerAt;
    MivoVector2 mShadowAt;
    MivoVector2 mAnswerAbsolute;
    int mGenerations = 0;
    bool mChestOpening = false;
    // The HUD ignores input while the chest opens; it answers again once this minigame has left.
    std::weak_ptr<TMenuWidget> mBlockedMenu;
};

} // namespace Mivo
