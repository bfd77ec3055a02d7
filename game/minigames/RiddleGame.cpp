// TRiddleGame: construction, the letter model, the scene build, the tooth clicks, the solved riddles, the chest's
// finish and close, the hint and the tutorial.
#include "game/minigames/RiddleGame.h"

#include "app/MivoAppBase.h"
#include "base/IZoomManager.h"
#include "base/System.h"
#include "base/Utils.h"
#include "bindings/BoundCall.h"
#include "game/core/MenuWidget.h"
#include "game/profile/PlayerProfile.h"
#include "game/profile/ProfileAccess.h"
#include "game/minigames/RiddleGameTexts.h"
#include "graphics/Font.h"
#include "graphics/Image.h"
#include "resources/ResourceManager.h"
#include "scene/Clip.h"
#include "scene/Command.h"
#include "scene/FaderControler2.h"
#include "scene/FaderInf.h"
#include "scene/ImageExRenderable.h"
#include "scene/ParticleContents.h"
#include "scene/Path.h"
#include "scene/PathWalker.h"
#include "scene/RenderableString.h"
#include "scene/Scene.h"
#include "scene/pyxParticleSystem.h"
#include "widgets/ButtonWidget.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace Mivo {

namespace {

// The colour of the letters a click can't turn: the given first one and those a hint has locked.
const Color kFixedColour(254, 254, 98, 255);
const Color kWhite(255, 255, 255, 255);
const Color kBlack(0, 0, 0, 255);
constexpr float kQuestionWidth = 510.0f;
// Seconds between a solved riddle and its sound, used for each of the first three riddles and for
// the last.
constexpr float kSoundDelay = 0.5f;
// Without the tooth picture the slots still get a width.
constexpr float kDefaultToothWidth = 64.0f;
// A picture narrower than this counts as having no size, and kDefaultToothWidth is taken instead.
constexpr float kMinToothWidth = 8.0f;
// Between the teeth and the lesson's text below them.
constexpr float kLessonGap = 24.0f;

// Constructing a std::string from a null pointer is undefined, so null becomes an empty string
// before any name or key is put together.
std::string Safe(const char* text)
{
    return text != nullptr ? text : "";
}

} // namespace

// The base is constructed before the members, so its name is built from the parameter and not from
// mLetter, which doesn't exist yet at that point.
TRiddleGame::TRiddleGame(MivoAppBase* app, bool flag, const char* letter, const char* riddleName)
    : TMinigameBase(app, Safe(letter) + kClassName, 0), mFlag(flag), mLetter(Safe(letter)),
      mRiddleName(Safe(riddleName))
{
    // The profile's value may be anything: a launch offers one of the riddles.
    mProgress = std::clamp(mProgress, 0, kRiddles - 1);
    LoadLocalizedFile("properties\\localized\\" + mRiddleName + ".xml");
    LoadLocalizedFile(kCommonTexts);
    // Keys count from 1 while mRiddles and mProgress count from 0: with letter D, progress 2
    // selects ANSWER_D_3 and QUEST_D_3.
    for (int n = 1; n <= kRiddles; ++n)
        mRiddles.emplace_back("ANSWER_" + mLetter + "_" + std::to_string(n),
                              "QUEST_" + mLetter + "_" + std::to_string(n));
    mBusy = false;
    mInitialised = false;
}

TRiddleGame::~TRiddleGame()
{
    RemoveToothButtons();
}

// ---------------------------------------------------------------- scene operations

void TRiddleGame::OnDetaching()
{
    // The pointer is emptied before the block is popped, so a second call pops nothing. This
    // balances the one PushInputBlock in Finish, and a menu that is already gone is skipped.
    if (const std::shared_ptr<TMenuWidget> menu = std::exchange(mBlockedMenu, std::weak_ptr<TMenuWidget>()).lock())
        menu->PopInputBlock();
}

// The 3 is the last index of mRiddles written out, as it is in RiddleSolved, LightSign and
// CelebrateSign. A change of kRiddles has to be carried through to all of them.
void TRiddleGame::StoreProgress()
{
    // After four riddles the stored value stays on the last, so a new launch offers it again.
    if (const std::shared_ptr<PlayerProfile> profile = GetCurrentProfile())
        profile->SetInt(mProgressKey, std::min(mProgress, 3));
}

void TRiddleGame::GetOwnResourceGroups(NameList& groups, NameList& atlases)
{
    groups.push_back(kGroup);
    atlases.push_back(kAtlas);
}

// The order matters. The clip positions are read before StartRiddle replaces the rows, the tooth
// buttons need those positions and mTeeth, and the question texts must exist before StartRiddle
// shows one. On a repeated call the letters and question texts are kept, while the scene, the
// buttons and the locks are set up afresh.
void TRiddleGame::InitScene()
{
    BeginInit();
    mBusy = false;
    const std::shared_ptr<Scene> scene = OwnScene();
    scene->SetOwner(this);
    scene->Clear();
    LoadOwnScene("properties\\SceneRiddle_" + mLetter + ".xml");
    // Lights one sign for each riddle already solved: progress 2 lights Sign1 and Sign2.
    for (int i = 0; i < mProgress; ++i)
        LightSign(i);
    for (int i = 0; i < kTeeth; ++i)
        mTeeth[static_cast<size_t>(i)] = scene->GetClip("_root.Teeth.t" + std::to_string(i + 1));
    // The rows replace these clips: their places are taken now, from the file.
    mAnswerAt = MivoVector2(0.0f, 0.0f);
    // The zeros hold when the scene has no such clip, so positions from an earlier load are not
    // carried over.
    mShadowAt = MivoVector2(0.0f, 0.0f);
    mAnswerAbsolute = MivoVector2(0.0f, 0.0f);
    if (const std::shared_ptr<ClipBase> answer = scene->GetClip("_root.Answer")) {
        // Two positions are kept for the same clip: the local one places the rebuilt row inside
        // the scene, the absolute one places buttons and hint particles, which don't sit under
        // that clip.
        mAnswerAt = answer->GetTranslation();
        mAnswerAbsolute = answer->GetTranslationAbsolute();
    }
    if (const std::shared_ptr<ClipBase> shadow = scene->GetClip("_root.AnswerShadow"))
        mShadowAt = shadow->GetTranslation();
    if (mMenu)
        scene->ReplaceWithContent("_root.Menu", mMenu, "Menu", true);
    BuildToothButtons();
    if (!mInitialised)
        BuildQuestionTexts();
    // New letters are drawn only on the first call. A later one shows the existing table again,
    // including the turns the player has made.
    StartRiddle(!mInitialised);
    if (mMenu)
        mMenu->SetMode(0);
    EnterMinigameMode(false);
    Tutorial(0);
    LoadQuestionScene(kQuestionScene);
    // Set only now, because both checks above need to see the value from before this call.
    mInitialised = true;
    PlaySound(kStartSound, 0, 1.0, false, 0.0f, false);
}

bool TRiddleGame::ShowHint()
{
    // While mBusy holds, a riddle is already being completed or the chest is opening, so there is
    // no tooth left to correct.
    if (mBusy)
        return false;
    RevealLetters();
    return true;
}

// Takes the same way out as a win, but mWon stays false, and that is what the closing reports
// receive.
void TRiddleGame::Skip()
{
    Finish(false);
}

void TRiddleGame::AddCloseSteps(TCommand& close)
{
    AddLeaveStep(close);
    // mWon is read when the close is put together. Finish sets it before it queues CloseScene, so
    // the reports see the final value.
    AddReportSteps(close, mWon, mWon);
}

// ---------------------------------------------------------------- the letter model

int TRiddleGame::RandomBelow(int n)
{
    // Answers without asking the source, which also keeps n = 0 away from the modulo below.
    if (n <= 1)
        return 0;
    const int value = mShuffle ? mShuffle(n) : std::rand() % n;
    // A source that answers out of range is held to it.
    return value < 0 ? 0 : value >= n ? n - 1 : value;
}

// A Fisher-Yates shuffle. Index i may also be swapped with itself, hence i + 1; without that not
// every order could come up. For three letters the picks are one of 3, then one of 2, which gives
// the 6 orders equal chances if the source is uniform.
void TRiddleGame::ShuffleLetters(std::wstring& letters)
{
    for (int i = static_cast<int>(letters.size()) - 1; i > 0; --i)
        std::swap(letters[static_cast<size_t>(i)], letters[static_cast<size_t>(RandomBelow(i + 1))]);
}

std::wstring TRiddleGame::LoadAnswer() const
{
    if (mProgress < 0 || mProgress >= static_cast<int>(mRiddles.size()))
        return std::wstring();
    MivoAppBase* app = mApp != nullptr ? mApp : GetMivoApp();
    std::wstring answer;
    // A missing text is no answer at all, not its key spelled on the teeth.
    if (app == nullptr || !app->GetString(mRiddles[static_cast<size_t>(mProgress)].first, answer))
        return std::wstring();
    // Eight teeth: a longer answer could never be spelled.
    if (answer.size() > static_cast<size_t>(kTeeth))
        answer.resize(static_cast<size_t>(kTeeth));
    return answer;
}

// Fills one column per answer letter from the answer's own distinct letters. "DOOR" has D, O and
// R, so k is 3, and a shuffle to "ROD" gives the column R, O, D, R from row 0 down. Each column
// ends up containing its right letter, so a tooth can always be turned to it.
void TRiddleGame::GenerateLetters()
{
    if (mProgress < 0 || mProgress >= static_cast<int>(mRiddles.size()))
        return;
    mAnswer = LoadAnswer();
    mAnswerLength = static_cast<int32_t>(mAnswer.size());
    std::wstring distinct;
    // Collects each letter once, in order of first appearance. LoadAnswer allows eight letters at
    // most, so the limit of kMaxDistinct is not reached.
    for (wchar_t letter : mAnswer)
        if (distinct.find(letter) == std::wstring::npos && distinct.size() < static_cast<size_t>(kMaxDistinct))
            distinct.push_back(letter);
    for (auto& row : mLetters)
        row.fill(L'\0');
    // An empty answer makes k zero, but then the loop below doesn't run and j % k is never
    // evaluated.
    const size_t k = distinct.size();
    for (size_t p = 0; p < mAnswer.size(); ++p) {
        ShuffleLetters(distinct);
        bool offered = false;
        for (size_t j = 0; j < kCandidates; ++j) {
            mLetters[j][p] = distinct[j % k];
            offered = offered || mLetters[j][p] == mAnswer[p];
        }
        // Needed only with more than four distinct letters, when the first four of the shuffle can
        // miss the right one. The row comes from RandInt and not from the source given to
        // SetShuffleSource, so a fixed source alone doesn't determine such a table.
        if (!offered)
            mLetters[static_cast<size_t>(RandInt(kCandidates))][p] = mAnswer[p];
    }
    // The first letter is given to the player: with the same letter on each row this tooth can't
    // show a wrong one, and ButtonDepress refuses to turn it.
    if (!mAnswer.empty())
        for (auto& row : mLetters)
            row[0] = mAnswer[0];
}

// Compares row 0, the shown letters, with the answer. An empty answer counts as solved.
bool TRiddleGame::IsSolved() const
{
    for (size_t p = 0; p < mAnswer.size(); ++p)
        if (mLetters[0][p] != mAnswer[p])
            return false;
    return true;
}

// Duplicates are kept, so the length equals the number of wrong teeth. RevealLetters bases the
// size of the hint on it.
std::wstring TRiddleGame::WrongLetters() const
{
    std::wstring wrong;
    for (size_t p = 0; p < mAnswer.size(); ++p)
        if (mLetters[0][p] != mAnswer[p])
            wrong.push_back(mLetters[0][p]);
    return wrong;
}

// Moves the column up one row and puts the shown letter at the bottom: R, O, D, R becomes O, D, R,
// R. Four turns bring back the first state, so a player who clicks past the right letter meets it
// again.
void TRiddleGame::CycleTooth(int p)
{
    if (p < 0 || p >= mAnswerLength)
        return;
    const size_t at = static_cast<size_t>(p);
    const wchar_t first = mLetters[0][at];
    for (size_t j = 0; j + 1 < kCandidates; ++j)
        mLetters[j][at] = mLetters[j + 1][at];
    mLetters[kCandidates - 1][at] = first;
}

void TRiddleGame::SetLetter(wchar_t letter, int p, bool flag)
{
    if (p < 0 || p >= mAnswerLength)
        return;
    const size_t at = static_cast<size_t>(p);
    const wchar_t old = mLetters[0][at];
    mLetters[0][at] = letter;
    // The letter that was shown takes the place the new one came from, so the column keeps its
    // set: A, B, C, D with C asked for becomes C, B, A, D. The search stops at the first match,
    // because replacing a second copy would change the set.
    for (size_t i = 1; i < kCandidates; ++i)
        if (mLetters[i][at] == letter) {
            mLetters[i][at] = old;
            break;
        }
    // Set before RebuildAnswer, which picks the colour from it. From here on ButtonDepress ignores
    // this tooth.
    mToothLocks[at] = true;
    RebuildAnswer();
    PlaySound(kSwitchSound, 0, 1.0, false, 0.0f, false);
    // A click may have solved the riddle while this letter was on its way: it is not solved twice.
    if (!mBusy && IsSolved())
        RiddleSolved(flag);
}

// ---------------------------------------------------------------- play

void TRiddleGame::StartRiddle(bool regenerate)
{
    StatsReportStageStarted();
    // Progress is 4 once the last riddle is solved, and there is no fifth entry to start.
    if (mProgress >= kRiddles)
        return;
    if (regenerate) {
        // Draws again when the shown row happens to spell the answer already. The limit ends the
        // loop for answers where that can't be avoided, such as "AAA" or an empty one.
        mGenerations = 0;
        do {
            GenerateLetters();
            ++mGenerations;
        } while (IsSolved() && mGenerations < kMaxGenerations);
    }
    // Locks belong to one riddle. They are cleared before RebuildAnswer so that no letter is drawn
    // in the fixed colour of the riddle before.
    mToothLocks.fill(false);
    RebuildAnswer();
    ShowQuestion();
    // A riddle without an answer has nothing to spell: it counts as solved.
    if (mAnswer.empty()) {
        // Keeps clicks and hints out until the queued RiddleSolved runs, so the riddle isn't
        // completed twice.
        mBusy = true;
        AddTrackedCommand(nsFunctionInfo::Transient([this] { RiddleSolved(true); }), 0.0f, 0.0f);
    }
}

void TRiddleGame::ButtonDepress(int id)
{
    TMinigameBase::ButtonDepress(id);
    // Tooth ids run from 6531 to 6538. Other ids have been left to the base class above.
    if (id < kFirstToothId || id >= kFirstToothId + kTeeth || mBusy)
        return;
    // Turns the button's slot into a letter index, as the word is centred on the eight teeth. A
    // five-letter answer starts at slot 1, so id 6533 (slot 2) is letter 1, while slots 0, 6 and 7
    // fall outside the word and are refused below.
    const int p = id - kFirstToothId - (kTeeth - mAnswerLength) / 2;
    if (p <= 0 || p >= mAnswerLength || mToothLocks[static_cast<size_t>(p)])
        return;
    CycleTooth(p);
    RebuildAnswer();
    PlaySound(kSwitchSound, 0, 1.0, false, 0.0f, false);
    if (IsSolved())
        RiddleSolved(true);
}

// The flag goes to the stage statistics for the first three riddles and becomes the won flag for
// the fourth. A riddle completed by a hint passes true just as one completed by a click does.
void TRiddleGame::RiddleSolved(bool flag)
{
    // Taken before the increment: the sign to celebrate is that of the riddle just solved, not of
    // the next one.
    const int solved = mProgress;
    ++mProgress;
    mBusy = true;
    CelebrateSign(solved);
    if (mProgress > 3) {
        PlaySoundDelayed(kSoundDelay, kFinishSound, 0, 1.0, false, 0.0f, false);
        Finish(flag);
        return;
    }
    PlaySoundDelayed(kSoundDelay, kLevelSound, 0, 1.0, false, 0.0f, false);
    StatsReportStageEnd(flag);
    // mBusy stays set during this wait, so the solved letters can't be turned while the sign is
    // celebrated. NextRiddle lifts it through Unlock.
    AddTrackedCommand(nsFunctionInfo::Transient([this] { NextRiddle(); }), 0.0f, kNextRiddleDelay);
    if (const std::shared_ptr<IZoomManager> zoom = System::GetZoomManager())
        zoom->StartZoomAt(0.0f, 0.5f);
}

void TRiddleGame::NextRiddle()
{
    if (const std::shared_ptr<Scene> scene = OwnScene())
        if (const std::shared_ptr<ClipBase> at = scene->GetClip("_root.ParticleLetters")) {
            const MivoVector2 p = at->GetTranslationAbsolute();
            for (const char* particle :
                 {"PARTICLE_ANCIENT_CHEST_A", "PARTICLE_ANCIENT_CHEST_X", "PARTICLE_ANCIENT_CHEST_Z"})
                SpawnParticles(particle, p.x, p.y, true);
        }
    // Queued ahead of Unlock, so that the new letters are meant to be in place before clicks and
    // hints are accepted again.
    AddTrackedCommand(nsFunctionInfo::Transient([this] { StartRiddle(true); }), 0.0f, 0.0f);
    AddTrackedCommand(nsFunctionInfo::Transient([this] { Unlock(); }), 0.0f, 0.0f);
    PlaySound(kNewRiddleSound, 0, 1.0, false, 0.0f, false);
}

void TRiddleGame::Finish(bool won)
{
    mBusy = true;
    // Once: a skip while the chest already opens changes nothing.
    if (mChestOpening)
        return;
    // Set before the callback and the menu calls, so a Finish reached from any of them returns at
    // the check above.
    mChestOpening = true;
    // Solved or skipped, the location hears true, and only once.
    if (const RiddleCallback onFinished = std::exchange(mOnRiddleFinished, nullptr))
        onFinished(true);
    if (mMenu) {
        // The button fades out, but the HUD still knows whether it was offered.
        const bool shown = mMenu->IsEndButtonAvailable();
        mMenu->HideMinigameEndButton();
        mMenu->SetEndButtonAvailable(shown);
        mMenu->PushInputBlock();
        // Remembered weakly: OnDetaching needs it to pop the block, yet the game must not keep the
        // menu alive for that.
        mBlockedMenu = mMenu;
    }
    // OpenChest answers 6 seconds while its moves take 4.5, which leaves the open chest in view
    // for 1.5 seconds before the scene closes.
    const float delay = OpenChest();
    mWon = won;
    AddTrackedCommand(nsFunctionInfo::Transient([this] { CloseScene(); }), 0.0f, delay);
}

// ---------------------------------------------------------------- hint and tutorial

void TRiddleGame::RevealLetters()
{
    // One letter is revealed for up to two wrong teeth, two for three or four, three from five on.
    // Without a wrong tooth n is still 1, but chosen is empty and the loop below doesn't run.
    std::wstring wrong = WrongLetters();
    size_t n = 1;
    if (wrong.size() > 4)
        n = 3;
    else if (wrong.size() > 2)
        n = 2;
    ShuffleLetters(wrong);
    const std::wstring chosen = wrong.substr(0, n);
    // Teeth are matched by the letter they show, not by position, so the direction decides between
    // equal letters. With A, A, B wrong and "AB" chosen, going upwards fixes both A teeth, going
    // downwards fixes B and the right-hand A. The count keeps it to n teeth either way.
    const bool upwards = RandFloat(2.0f) >= 1.0f;
    size_t fixed = 0;
    for (int i = 0; i < mAnswerLength && fixed < n && !chosen.empty(); ++i) {
        const int p = upwards ? i : mAnswerLength - 1 - i;
        const wchar_t shown = mLetters[0][static_cast<size_t>(p)];
        if (shown != mAnswer[static_cast<size_t>(p)] && chosen.find(shown) != std::wstring::npos) {
            FixTooth(p);
            ++fixed;
        }
    }
}

void TRiddleGame::FixTooth(int p)
{
    if (p < 0 || p >= mAnswerLength)
        return;
    const wchar_t letter = mAnswer[static_cast<size_t>(p)];
    // The letter is captured by value and set a second later whatever the tooth shows by then,
    // because the player may go on clicking in the meantime.
    AddTrackedCommand(nsFunctionInfo::Transient([this, letter, p] { SetLetter(letter, p, true); }), 0.0f,
                      kHintLetterDelay);
    // The slot is counted from the row's start: at width 64 letter 2 of a five-letter answer
    // stands on slot 3, which gives 64 * 3 + 30 = 222 to the right of it.
    const float x = mAnswerAbsolute.x + GetToothWidth() * static_cast<float>(p + GetFirstSlot()) + 30.0f;
    const float y = mAnswerAbsolute.y + 27.0f;
    const std::shared_ptr<Scene> scene = OwnScene();
    const std::shared_ptr<ClipBase> root = scene ? scene->GetRoot() : nullptr;
    // Drawn by its clip, which the walk carries in circles.
    const std::shared_ptr<PYX::pyxParticleSystem> system = SpawnParticles(kHintParticle, x, y, root == nullptr);
    // Without particles or a root only the effect is dropped. The letter still arrives, since its
    // command is already queued.
    if (!system || !root)
        return;
    const std::shared_ptr<Clip> clip = Clip::Create(std::string(), scene);
    clip->SetContentPtr(std::make_shared<TParticleRenderable>(system));
    clip->AddChildWithContentPtr(std::make_shared<TParticleUpdatable>(system, false), "Emitter");
    clip->SetTranslation(x, y);
    root->AddChild(clip);
    // Weak pointers, so the pending removal neither keeps the clips alive nor fails when the scene
    // has been cleared before it runs.
    const std::weak_ptr<ClipBase> held = clip;
    const std::weak_ptr<ClipBase> parent = root;
    AddCommand(nsFunctionInfo::Transient([held, parent] {
                   const std::shared_ptr<ClipBase> spent = held.lock();
                   if (const std::shared_ptr<ClipBase> from = parent.lock())
                       if (spent)
                           from->RemoveChildPtr(spent);
               }),
               0.0f, system->GetTotalDuration() * 0.5f, false);
    const auto walker = std::make_shared<PathWalker>(clip);
    walker->AddCirclePath(CirclePath(10.0f, 0.0f, 180.0f, 40.0f));
    walker->AddCirclePath(CirclePath(15.0f, 180.0f, 180.0f, 40.0f));
    walker->AddCirclePath(CirclePath(20.0f, 0.0f, 180.0f, 40.0f));
    walker->AddCirclePath(CirclePath(25.0f, 180.0f, 180.0f, 40.0f));
    walker->AddCirclePath(CirclePath(25.0f, 0.0f, 180.0f, 40.0f));
    PathWalker::Start(walker, GetCommandManager(), 0.0f);
}

void TRiddleGame::StartHintRechargeIfCompleted()
{
    if (ProfileIsGameCompleted(kTutorialName))
        StartHintRecharge();
}

// Each step hands the next one to the message or zoom as a continuation, so the lesson moves on
// when that ends. Once the profile has the lesson, every step returns at once.
void TRiddleGame::Tutorial(int step)
{
    if (ProfileIsGameCompleted(kTutorialName))
        return;
    auto next = [this](int n) { return nsFunctionInfo::Transient([this, n] { Tutorial(n); }); };
    switch (step) {
    case 0:
        ShowLongMessage(RiddleGameTexts::kAncientChestTutorial1.mId, next(1));
        break;
    // The slot is one past the word's first, since the first letter is given: for five letters (3
    // >> 1) + 1 = 2, the button of letter 1.
    case 1: {
        // The first tooth the player can turn.
        const size_t slot = static_cast<size_t>(((kTeeth - mAnswerLength) >> 1) + 1);
        // The text goes below the teeth: in its own place it would cover the riddle's question.
        if (slot < mToothButtons.size() && mToothButtons[slot]) {
            float x = 0.0f;
            float y = 0.0f;
            GetHintPosition(x, y);
            Widget& tooth = *mToothButtons[slot];
            UseAlternateHintPositionOnce(static_cast<float>(tooth.GetAbsPos().mY + tooth.mHeight) + kLessonGap -
                                         std::fabs(y));
        }
        ShowModalMessage(RiddleGameTexts::kAncientChestTutorial2.mId, nullptr);
        // Without a button to zoom to nothing would call the continuation, so the last step is run
        // directly and the lesson still gets recorded.
        if (slot < mToothButtons.size() && mToothButtons[slot])
            ZoomToObject(mToothButtons[slot], next(2), "", 1.0);
        else
            Tutorial(2);
        break;
    }
    case 2:
        CancelHint();
        // Recorded before the recharge is asked for, because StartHintRechargeIfCompleted checks
        // exactly this entry.
        ProfileAddCompletedGame(kTutorialName);
        StartHintRechargeIfCompleted();
        break;
    default:
        break;
    }
}

// ---------------------------------------------------------------- display

std::vector<TRect<float>> TRiddleGame::GetAreasKeptClear() const
{
    std::vector<TRect<float>> areas;
    const std::shared_ptr<Scene>& scene = GetOwnScene();
    // Texts are stored in pairs, so riddle k's question is entry 2k. After the last riddle this is
    // 8, past the end, and no area is kept for a question.
    const size_t shown = 2 * static_cast<size_t>(mProgress);
    if (scene && shown < mQuestionTexts.size() && mQuestionTexts[shown])
        if (const std::shared_ptr<ClipBase> question = scene->GetClip("_root.Question")) {
            // The text is wrapped at its width and centred on its clip.
            const TRenderableString& text = *mQuestionTexts[shown];
            const MivoVector2 at = question->GetTranslationAbsolute();
            const float height = std::max(text.GetTextHeight(), 1.0f);
            // Converts the centre to a top-left corner and adds 4 above and below: a text 40 high
            // gets a box 48 high that starts 24 above its centre.
            areas.emplace_back(at.x - kQuestionWidth * 0.5f, at.y + text.GetYOffset() - height * 0.5f - 4.0f,
                               kQuestionWidth, height + 8.0f);
        }
    std::vector<Widget*> teeth;
    for (const std::shared_ptr<ButtonWidget>& tooth : mToothButtons)
        teeth.push_back(tooth.get());
    for (const TRect<float>& area : AreaAround(teeth))
        areas.push_back(area);
    return areas;
}

float TRiddleGame::GetToothWidth() const
{
    const MivoVector2 size = ToothPictureSize();
    // A picture without a size (no texture was made for it) would leave slots no letter fits in.
    return size.x >= kMinToothWidth ? size.x : kDefaultToothWidth;
}

MivoVector2 TRiddleGame::ToothPictureSize()
{
    ResourceManager* resources = GetGlobalResourceManager();
    if (resources == nullptr)
        return MivoVector2(0.0f, 0.0f);
    // The picture's place in its atlas holds its size whatever the renderer made of the texture.
    if (const ImageRes* record = resources->FindImageRes(kToothImage))
        if (record->mAtlasInfo && record->mAtlasInfo->mWidth > 0)
            return MivoVector2(static_cast<float>(record->mAtlasInfo->mWidth),
                               static_cast<float>(record->mAtlasInfo->mHeight));
    // Reached only when the atlas record gives no width; the image itself is asked then.
    if (resources->HasImage(kToothImage))
        if (const Image* tooth = resources->GetImage(kToothImage))
            return MivoVector2(static_cast<float>(tooth->GetWidth()), static_cast<float>(tooth->GetHeight()));
    return MivoVector2(0.0f, 0.0f);
}

MivoVector2 TRiddleGame::AnswerOrigin() const
{
    // The value saved by InitScene, because the clip it was read from has been replaced by the
    // time later callers ask.
    return mAnswerAbsolute;
}

void TRiddleGame::RemoveToothButtons()
{
    // Each button is released from the layer before the list is dropped. BuildToothButtons relies
    // on this, or a rebuild would add a second set under the same ids.
    for (const std::shared_ptr<ButtonWidget>& button : mToothButtons)
        ReleaseLayerButton(button);
    mToothButtons.clear();
}

void TRiddleGame::BuildToothButtons()
{
    RemoveToothButtons();
    ResourceManager* resources = GetGlobalResourceManager();
    Font* font = resources != nullptr ? resources->FindFont(kAnswerFont) : nullptr;
    const float w = GetToothWidth();
    const MivoVector2 at = AnswerOrigin();
    // The letter's row, and the whole tooth drawn under it (its picture centred on its clip): a tooth answers
    // wherever it shows.
    float top = at.y;
    float bottom = at.y + (font != nullptr ? font->GetHeight() : w);
    const float toothHeight = ToothPictureSize().y;
    // The first tooth stands for the height of all eight. With the row at 300, a font 50 high and
    // a tooth 80 high centred on 320, the box grows from 300-350 to 280-360, which is exactly the
    // picture.
    if (mTeeth[0] && toothHeight > 0.0f) {
        const float middle = mTeeth[0]->GetTranslationAbsolute().y;
        top = std::min(top, middle - toothHeight * 0.5f);
        bottom = std::max(bottom, middle + toothHeight * 0.5f);
    }
    // Each button's box is its tooth's picture when the letters' row lies on the teeth and the first tooth starts
    // the row.
    const bool overTooth =
        mTeeth[0] && toothHeight > 0.0f && static_cast<int>(top) == static_cast<int>(bottom - toothHeight) &&
        static_cast<int>(mTeeth[0]->GetTranslationAbsolute().x - w * 0.5f) == static_cast<int>(at.x);
    for (int i = 0; i < kTeeth; ++i) {
        const std::shared_ptr<ButtonWidget> button = CreateButton(nullptr, L"", "", kFirstToothId + i);
        if (!button)
            continue;
        // Positions are cut to whole pixels, and the height is measured from the cut top so the
        // lower edge isn't lost: 280.6 to 360.2 gives 80. Boxes that don't match the picture are 4
        // narrower, which leaves a gap between neighbours.
        button->ResizeTo(static_cast<float>(static_cast<int>(at.x + w * static_cast<float>(i))),
                         static_cast<float>(static_cast<int>(top)), static_cast<int>(overTooth ? w : w - 4.0f),
                         static_cast<int>(bottom - static_cast<float>(static_cast<int>(top))));
        button->SetVisible(false);
        // The scene draws teeth and letters; the button is invisible and only has to catch the
        // click.
        button->SetHitTestWhenHidden(true);
        // A button over its whole tooth takes the click where the tooth is drawn.
        if (overTooth)
            HitWherePictureIs(*button, kToothImage);
        mToothButtons.push_back(button);
    }
}

// Rebuilds both rows from row 0 of the table, so it has to be called after every change to the
// letters or locks.
void TRiddleGame::RebuildAnswer()
{
    const std::shared_ptr<Scene> scene = OwnScene();
    if (!scene)
        return;
    ResourceManager* resources = GetGlobalResourceManager();
    Font* font = resources != nullptr ? resources->FindFont(kAnswerFont) : nullptr;
    const float w = GetToothWidth();
    const float centring = w * static_cast<float>(GetFirstSlot());
    for (const bool shadow : {false, true}) {
        const char* name = shadow ? "AnswerShadow" : "Answer";
        const std::shared_ptr<Clip> row =
            scene->ReplaceWithContent(std::string("_root.") + name, nullptr, name, false);
        if (!row)
            continue;
        const MivoVector2 origin = shadow ? mShadowAt : mAnswerAt;
        // The row is placed from the saved position each time, moved right by the empty slots: 64
        // for a five-letter answer at width 64.
        row->SetTranslation(origin.x + centring, origin.y);
        for (int i = 0; i < mAnswerLength; ++i) {
            const auto letter = std::make_shared<TRenderableString>();
            letter->SetFont(font);
            letter->SetText(std::wstring(1, mLetters[0][static_cast<size_t>(i)]));
            // Wrapped at a tooth's width and centred on its node, the middle of the tooth.
            letter->SetWidth(w);
            letter->SetAlign(TRenderableString::kCentre);
            const bool fixed = i == 0 || mToothLocks[static_cast<size_t>(i)];
            letter->SetOwnColor(shadow ? kBlack : fixed ? kFixedColour : kWhite);
            if (const std::shared_ptr<Clip> node = row->AddChildWithContentPtr(letter, "L" + std::to_string(i)))
                node->SetTranslation(w * static_cast<float>(i) + 32.0f, 0.0f);
        }
    }
}

// Stores two texts for each riddle, the white one at 2k and its shadow at 2k + 1. ShowQuestion and
// GetAreasKeptClear index the list by this order.
void TRiddleGame::BuildQuestionTexts()
{
    mQuestionTexts.clear();
    ResourceManager* resources = GetGlobalResourceManager();
    Font* font = resources != nullptr ? resources->FindFont(kQuestionFont) : nullptr;
    for (const auto& riddle : mRiddles)
        for (const bool shadow : {false, true}) {
            const auto text = std::make_shared<TRenderableString>(riddle.second, font);
            text->SetWidth(kQuestionWidth);
            text->SetAlign(TRenderableString::kCentre);
            text->SetOwnColor(shadow ? kBlack : kWhite);
            mQuestionTexts.push_back(text);
        }
}

void TRiddleGame::ShowQuestion()
{
    const std::shared_ptr<Scene> scene = OwnScene();
    const size_t k = static_cast<size_t>(mProgress);
    // Checks the shadow's index, the higher of the two, so both texts exist when the clips are
    // replaced.
    if (!scene || 2 * k + 1 >= mQuestionTexts.size())
        return;
    scene->ReplaceWithContent("_root.Question", mQuestionTexts[2 * k], "Question", true);
    scene->ReplaceWithContent("_root.QuestionShadow", mQuestionTexts[2 * k + 1], "QuestionShadow", true);
}

// Shows a sign solved earlier: the fader is held paused at full value, where CelebrateSign lets it
// run.
void TRiddleGame::LightSign(int i)
{
    if (i < 0 || i > 3)
        return;
    const std::shared_ptr<Scene> scene = OwnScene();
    if (const auto sign = scene ? scene->GetContentAs<TFaderInf>(StrFormat("_root.Sign%d", i + 1)) : nullptr) {
        sign->mRunning = true;
        sign->SetPaused(true);
        sign->SetValue(1.0f);
    }
}

void TRiddleGame::CelebrateSign(int i)
{
    if (i < 0 || i > 3)
        return;
    const std::shared_ptr<Scene> scene = OwnScene();
    if (!scene)
        return;
    if (const auto sign = scene->GetContentAs<TFaderInf>(StrFormat("_root.Sign%d", i + 1))) {
        sign->mRunning = true;
        sign->SetPaused(false);
        sign->Start();
    }
    if (const std::shared_ptr<ClipBase> at = scene->GetClip(StrFormat("_root.SignParticle%d", i + 1))) {
        const MivoVector2 p = at->GetTranslationAbsolute();
        SpawnParticles(StrFormat("PARTICLE_ANCIENT_CHEST_SIGN%d_WIN", i + 1), p.x, p.y, true);
    }
}

float TRiddleGame::OpenChest()
{
    const std::shared_ptr<Scene> scene = OwnScene();
    // Moves the teeth in mirrored pairs, 1 and 8, 2 and 7, 3 and 6, 4 and 5. Speed times duration
    // gives 47 * k, so the outer pair travels 47 and the middle pair 188, all arriving together
    // after 4.5 seconds.
    for (int k = 1; k <= 4; ++k)
        for (const int t : {k, 9 - k})
            if (const std::shared_ptr<ClipBase>& tooth = mTeeth[static_cast<size_t>(t - 1)])
                StartMove(tooth->GetTransform(), 0.0f, 47.0f * static_cast<float>(k) / kChestOpenTime,
                          kChestOpenTime, 0.0f, false);
    PlaySound(kTeethSound, 0, 1.0, false, 0.0f, false);
    // Without a scene the same delay is returned, so Finish still queues the close.
    if (!scene)
        return kCloseDelay;
    scene->RemoveClip("_root.Question");
    scene->RemoveClip("_root.QuestionShadow");
    const std::shared_ptr<ClipBase> item = scene->GetClip("_root.ItemClip");
    const std::shared_ptr<ClipBase> root = scene->GetRoot();
    if (item && root) {
        const std::shared_ptr<Clip> copy = item->Clone();
        if (copy) {
            copy->SetName("ItemClipCopy");
            root->AddChild(copy);
            if (const auto image = std::dynamic_pointer_cast<TImageExRenderable>(copy->GetContent()))
                if (const std::shared_ptr<TFader> fader = image->GetFader()) {
                    fader->SetValue(0.0f);
                    cFaderControler2::Start(fader, GetCommandManager(), true, kChestOpenTime, 0.0f);
                }
            // From a third of its size to its own.
            copy->GetTransform()->SetScale(0.3f, 0.3f);
            // The rate is the missing 0.7 spread over the opening time, so the scale reaches 0.3 +
            // 0.7 = 1.0 just as the teeth stop.
            StartScale(copy->GetTransform(), (1.0f - 0.3f) / kChestOpenTime, kChestOpenTime, 0.0f, false);
        }
        if (const auto image = std::dynamic_pointer_cast<TImageExRenderable>(item->GetContent()))
            if (const std::shared_ptr<TFader> fader = image->GetFader()) {
                // The original starts fully visible and fades to half while its copy grows and
                // fades in.
                fader->SetValue(1.0f);
                cFaderControler2::StartTo(fader, GetCommandManager(), 0.5f, kChestOpenTime, 0.0f);
            }
    }
    return kCloseDelay;
}

} // namespace Mivo
