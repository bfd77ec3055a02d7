// The in-game menu's interface defaults, the widget's frame (update, drawing, input blocks, points, button locks),
// its saved state and the spawner.
#include "game/core/MenuWidget.h"

#include "bindings/FunctionInfoRecord.h"
#include "game/core/GamesBase.h"
#include "game/core/Hint.h"
#include "game/core/QuestionScreen.h"
#include "game/profile/PlayerProfile.h"
#include "game/profile/ProfileAccess.h"
#include "graphics/GuiGraphics.h"
#include "resources/ResourceManager.h"
#include "scene/Clip.h"
#include "scene/Command.h"
#include "scene/PathWalker.h"
#include "scene/Scene.h"
#include "scene/SceneArchive.h"
#include "widgets/ButtonEx.h"
#include "widgets/WidgetManager.h"

#include <boost/serialization/base_object.hpp>
#include <boost/serialization/nvp.hpp>

#include <algorithm>
#include <cfloat>
#include <iterator>

namespace Mivo {

namespace {

// The points display catches up with the profile every tenth update; shared like the recharge.
constexpr int kPointsCountdown = 10;
int gPointsCountdown = kPointsCountdown;
// Between a button's text and the top of what it stands above.
constexpr float kHoverTextGap = 4.0f;

std::shared_ptr<TMenuWidgetSpawner>& Spawner()
{
    static std::shared_ptr<TMenuWidgetSpawner> spawner;
    return spawner;
}

} // namespace

// ---------------------------------------------------------------- TMenuIntereface: the interface's defaults

TMenuIntereface::TMenuIntereface(GamesBase* owner, const char* fontId, const char* coverImageId) : mOwner(owner)
{
    if (owner == nullptr)
        return;
    ResourceManager* resources = GetGlobalResourceManager();
    // A font that is not loaded leaves the owner's font as it is.
    if (resources != nullptr && fontId != nullptr)
        if (Font* font = resources->FindFont(fontId))
            owner->SetFont(font);
    owner->SetCoverImageId(coverImageId != nullptr ? coverImageId : "");
}

TMenuIntereface::~TMenuIntereface() = default;

void TMenuIntereface::Draw(Graphics* /*g*/, const MivoTransform2D& /*m*/) {}
void TMenuIntereface::SetProgressVisible(bool /*visible*/) {}
void TMenuIntereface::SetMode(int /*mode*/) {}

void TMenuIntereface::ChangeMode(int /*mode*/, const Callback& done)
{
    if (done)
        done();
}

int TMenuIntereface::GetMode() const
{
    return 0;
}

void TMenuIntereface::StartTimer(float /*seconds*/, const Callback& /*onTimeEnd*/) {}

bool TMenuIntereface::RestartTimer()
{
    return false;
}

void TMenuIntereface::PushInputBlock() {}

int TMenuIntereface::PopInputBlock()
{
    return 0;
}

void TMenuIntereface::SetProgress(float /*value*/) {}
void TMenuIntereface::RaiseWidgets() {}
void TMenuIntereface::UseHint() {}

int TMenuIntereface::AddPoints(int points)
{
    return points;
}

void TMenuIntereface::SetPoints(int /*points*/) {}
void TMenuIntereface::ShowHoleParticles(float /*x*/, float /*y*/, bool /*show*/) {}
void TMenuIntereface::FlashNote() {}
void TMenuIntereface::FlyToNotebook(float /*x*/, float /*y*/) {}
void TMenuIntereface::ShowTrophyPopup(const std::wstring& /*name*/) {}

std::shared_ptr<Scene> TMenuIntereface::GetScene() const
{
    return nullptr;
}

float TMenuIntereface::GetTimeLeft() const
{
    return 0.0f;
}

bool TMenuIntereface::IsMenuOpen() const
{
    return false;
}

bool TMenuIntereface::IsInputBlocked() const
{
    return false;
}

bool TMenuIntereface::IsTrophyPopupShown() const
{
    return false;
}

void TMenuIntereface::BlockClicksFor(float /*seconds*/) {}
void TMenuIntereface::SetAllButtonsLocked(bool /*locked*/) {}

bool TMenuIntereface::IsTrophyButtonLocked() const
{
    return true;
}

float TMenuIntereface::GetBarTop() const
{
    return FLT_MAX;
}

void TMenuIntereface::Init() {}
void TMenuIntereface::DrawOverlay(Graphics* /*g*/) {}
void TMenuIntereface::UpdateF(float /*dt*/) {}
void TMenuIntereface::OnKeyDown(int /*key*/) {}
void TMenuIntereface::SetSkipAllowed(bool /*allowed*/) {}
void TMenuIntereface::SetEndButtonLabel(bool /*skip*/) {}

void TMenuIntereface::RunCallback(const Callback& callback)
{
    if (callback)
        callback();
}

void TMenuIntereface::RunCallback2(const Callback& callback)
{
    if (callback)
        callback();
}

void TMenuIntereface::ConfirmWithYesNo(const Callback& onYes)
{
    if (onYes)
        onYes();
}

bool TMenuIntereface::IsPausingTime() const
{
    return false;
}

void TMenuIntereface::save(boost::archive::binary_oarchive& /*ar*/) const {}
void TMenuIntereface::load(boost::archive::binary_iarchive& /*ar*/) {}

bool TMenuIntereface::IsQuestionScreenShown() const
{
    return false;
}

void TMenuIntereface::DrawYesNo(Graphics* /*g*/) {}
void TMenuIntereface::OnOwnerDetached() {}

// ---------------------------------------------------------------- TMenuWidget: construction and the frame

TMenuWidget::TMenuWidget() : TMenuWidget(nullptr) {}

TMenuWidget::TMenuWidget(GamesBase* owner)
    : TMenuIntereface(owner, owner != nullptr ? "FONT_DEFAULT" : nullptr,
                      owner != nullptr ? "IMAGE_BLACK_PIXEL" : nullptr),
      mHoverText(std::make_shared<Hint>())
{
}

TMenuWidget::~TMenuWidget() = default;

float& TMenuWidget::RechargeLeft()
{
    static float left = 0.0f;
    return left;
}

float TMenuWidget::GetHintRechargeLeft()
{
    return RechargeLeft();
}

void TMenuWidget::ResetSharedState()
{
    RechargeLeft() = 0.0f;
    gPointsCountdown = kPointsCountdown;
}

void TMenuWidget::Draw(Graphics* g, const MivoTransform2D& /*m*/)
{
    if (mOwner == nullptr || g == nullptr)
        return;
    Graphics* overlay = GuiGraphics::GetInstance(g);
    if (mHudScene)
        mHudScene->Draw(overlay);
    if (mHoverShown)
        DrawHoverText(overlay);
}

void TMenuWidget::DrawOverlay(Graphics* g)
{
    if (mCustomDraw)
        DrawYesNo(g);
    else if (mHudScene && (mMenuOpen || (mTrophyShown && !mTrophyTutorial)))
        DrawOverScene(g);
    if (mOwner != nullptr && mHoverShown)
        DrawHoverText(g);
}

void TMenuWidget::DrawHoverText(Graphics* g)
{
    const MivoVector2 at = mOwner->GetPointerPosition();
    // The bar holds the buttons' and the strip's words; a button off the bar keeps its own clear.
    float bottom = std::min(GetBarTop(), at.y);
    if (const std::shared_ptr<ButtonEx> button = mHoverButton.lock())
        bottom = std::min(bottom, static_cast<float>(button->GetAbsPos().mY));
    mHoverText->DrawAbove(g, at.x + 10.0f, bottom - kHoverTextGap);
}

namespace {
// What the HUD shows over its scene: the menu page, the yes/no question and the trophy popup. Its bars and buttons
// the scene has drawn already in their own place, under the inventory or list standing on them: drawn again over
// the scene they would hide what the player carries.
const char* const kOverSceneClips[] = {"MenuSquare", "MenuImg", "continue", "settings", "exit",
                                       "continueIm", "settingsIm", "exitIm", "YESNO",    "Trophy"};
} // namespace

void TMenuWidget::DrawOverScene(Graphics* g)
{
    const std::shared_ptr<ClipBase> root = mHudScene ? mHudScene->GetRoot() : nullptr;
    if (!root)
        return;
    for (int i = 0; i < root->GetChildCount(); ++i) {
        const std::shared_ptr<ClipBase> clip = root->GetChild(i);
        if (clip && std::any_of(std::begin(kOverSceneClips), std::end(kOverSceneClips),
                                [&clip](const char* name) { return clip->GetName() == name; }))
            clip->DrawAtOrigin(g);
    }
}

void TMenuWidget::DrawYesNo(Graphics* g)
{
    if (!mHudScene)
        return;
    if (const std::shared_ptr<ClipBase> question = mHudScene->GetClip("_root.YESNO"))
        question->DrawAtOrigin(g);
}

void TMenuWidget::UpdateF(float dt)
{
    if (mHudScene)
        mHudScene->Update(dt);
    if (mRunOnce) {
        const Callback once = std::move(mRunOnce);
        mRunOnce = nullptr;
        once();
    }
    if (mClickBlock) {
        mClickBlockLeft -= dt;
        if (mClickBlockLeft <= 0.0f) {
            mClickBlock = false;
            SetTakesClicks(mClickBlocker, false);
        }
    }
    UpdateCompass(dt);
    if (mInputBlocks == 0)
        mElapsed += dt;
    if (mTimerFilling) {
        mBarValue += dt;
        mElapsed = 0.0f;
        if (mBarValue >= mFillTarget) {
            mBarValue = mFillTarget;
            mTimerFilling = false;
            mTimerCounting = true;
        }
        SetProgress(mBarValue);
    } else if (mTimerCounting && mInputBlocks == 0) {
        mBarValue -= dt / mDuration;
        const bool ended = mBarValue < 0.0f;
        if (ended) {
            mBarValue = 0.0f;
            mTimerCounting = false;
        }
        // Drawn before the time-end sequence, which hides the bar.
        SetProgress(mBarValue);
        if (ended)
            OnTimeEnd();
    }
    if (const std::shared_ptr<PlayerProfile> profile = GetCurrentProfile())
        if (profile->GetPoints() != mPoints) {
            if (gPointsCountdown == 0) {
                AddPoints(profile->GetPoints() - mPoints);
                gPointsCountdown = kPointsCountdown;
            }
            --gPointsCountdown;
        }
    mTrophyGuard = std::max(0.0f, mTrophyGuard - dt);
    GiveKeptTrophyClick();
    mHoverText->Update(dt);
}

// ---------------------------------------------------------------- input blocks, points, locks

void TMenuWidget::PushInputBlock()
{
    ++mInputBlocks;
}

int TMenuWidget::PopInputBlock()
{
    if (mInputBlocks > 0)
        --mInputBlocks;
    return mInputBlocks;
}

int TMenuWidget::AddPoints(int points)
{
    mPoints += points;
    return points;
}

void TMenuWidget::SetPoints(int points)
{
    mPoints = points;
}

void TMenuWidget::BlockClicksFor(float seconds)
{
    SetTakesClicks(mClickBlocker, true);
    mClickBlockLeft = seconds;
    mClickBlock = true;
}

void TMenuWidget::SetAllButtonsLocked(bool locked)
{
    if (!mNoteButton)
        return;
    SetButtonsLocked(locked);
    SetTakesClicks(mMenuButton, !locked);
    SetTakesClicks(BackButton(kMenuBack), !locked);
}

void TMenuWidget::SetButtonsLocked(bool locked)
{
    if (!mNoteButton)
        return;
    for (const std::shared_ptr<ButtonEx>& button : {mNoteButton, mHintButton, mResetButton, mQuestionButton})
        SetTakesClicks(button, !locked);
    // The backs of locked buttons would still greet the mouse with the hover sound where the notebook or a
    // lesson draws something else.
    for (const size_t back : {kNoteBack, kTrophiesBack, kQuestionBack})
        SetTakesClicks(BackButton(back), !locked);
}

std::shared_ptr<ButtonEx> TMenuWidget::BackButton(size_t index) const
{
    return index < mBackButtons.size() ? mBackButtons[index] : nullptr;
}

bool TMenuWidget::IsTrophyButtonLocked() const
{
    return !mResetButton || !mResetButton->GetHitTestWhenHidden();
}

void TMenuWidget::RaiseWidgets()
{
    if (mQuestionScreen)
        mQuestionScreen->BringToFront();
    WidgetManager* manager = mOwner != nullptr ? mOwner->mWidgetManager : nullptr;
    if (manager == nullptr)
        return;
    // The bar's buttons go under the menu's blocker, so that an open menu or question keeps them from clicks.
    for (const std::shared_ptr<ButtonEx>& button :
         {mResetButton, mMenuButton, mNoteButton, mQuestionButton, mExitMinigameButton, mHintButton, mMenuBlocker,
          mTrophyLayer, mClickBlocker, mEndButton, mContinueButton, mExitButton, mSettingsButton, mYesButton,
          mNoButton})
        if (button && button->mWidgetManager == manager)
            manager->BringToFront(button.get());
    if (mSettings && mSettings->mWidgetManager == manager)
        manager->BringToFront(mSettings.get());
}

bool TMenuWidget::IsQuestionScreenShown() const
{
    return mQuestionScreen && mQuestionScreen->IsShown();
}

void TMenuWidget::SetTakesClicks(const std::shared_ptr<ButtonEx>& button, bool takes)
{
    if (button)
        button->SetHitTestWhenHidden(takes);
}

void TMenuWidget::PlayOwnerSound(const std::string& id)
{
    if (mOwner != nullptr)
        mOwner->PlaySound(id, 0, 1.0);
}

void TMenuWidget::ShowNamed(const std::string& name, bool show)
{
    if (mHudScene)
        SetContentVisible(name, mHudScene, show);
}

void TMenuWidget::Later(float delay, std::function<void(TMenuWidget&)> step)
{
    if (mOwner == nullptr)
        return;
    const std::weak_ptr<TMenuWidget> self = weak_from_this();
    // Not saved: a save keeps the mode change's state and completion, and loading finishes it from those.
    const TGameBaseWidget::CommandPtr command = mOwner->AddTrackedCommand(
        nsFunctionInfo::Transient([self, step] {
            if (const std::shared_ptr<TMenuWidget> widget = self.lock())
                step(*widget);
        }),
        0.0f, delay);
    mSteps.push_back(command);
}

void TMenuWidget::CancelOwnCommands()
{
    const std::vector<std::weak_ptr<TCommand>> steps = std::move(mSteps);
    mSteps.clear();
    if (mOwner == nullptr)
        return;
    for (const std::weak_ptr<TCommand>& step : steps)
        if (const std::shared_ptr<TCommand> command = step.lock())
            mOwner->CancelTrackedCommand(command);
}

// ---------------------------------------------------------------- saved state

void TMenuWidget::save(boost::archive::binary_oarchive& ar) const
{
    const int32_t mode = mMode;
    ar << mode;
    ar << mModeTransition;
    ar << RechargeLeft();
    if (mModeTransition)
        nsFunctionInfo::SaveFunctor(ar, mModeDone);
}

void TMenuWidget::load(boost::archive::binary_iarchive& ar)
{
    ResetHintRecharge();
    int32_t mode = 0;
    bool transition = false;
    ar >> mode;
    ar >> transition;
    ar >> RechargeLeft();
    // A mode change that was running finishes at the next update. Read in place: the loaded handler's object
    // is re-pointed at the live one later, through the address of this very member.
    if (transition)
        nsFunctionInfo::LoadFunction(ar, mRunOnce);
    SetMode(mode);
    if (RechargeLeft() > 0.0f)
        BeginRechargeDisplay();
}

template <class Archive>
void TMenuIntereface::serialize(Archive& ar, const unsigned int)
{
    ar& boost::serialization::make_nvp("TRenderable", boost::serialization::base_object<TRenderable>(*this));
}

template <class Archive>
void TMenuWidget::serialize(Archive& ar, const unsigned int)
{
    ar& boost::serialization::make_nvp("TMenuIntereface",
                                       boost::serialization::base_object<TMenuIntereface>(*this));
}

MIVO_SCENE_ARCHIVE_INSTANTIATE(TMenuIntereface)
MIVO_SCENE_ARCHIVE_INSTANTIATE(TMenuWidget)

// ---------------------------------------------------------------- spawner

std::shared_ptr<TMenuWidget> TMenuWidgetSpawner::Spawn(GamesBase* owner)
{
    return std::make_shared<TMenuWidget>(owner);
}

void SetMenuWidgetSpawner(const std::shared_ptr<TMenuWidgetSpawner>& spawner)
{
    Spawner() = spawner;
}

std::shared_ptr<TMenuWidgetSpawner> GetMenuWidgetSpawner()
{
    return Spawner();
}

} // namespace Mivo

MIVO_EXPORT_IMPLEMENT(Mivo::TMenuWidget)
