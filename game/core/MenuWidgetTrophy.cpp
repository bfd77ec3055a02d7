// The in-game menu's trophy popup (with its one-time lesson on the trophies button) and the trophies button that
// opens the trophy room over the owner scene.
#include "game/core/MenuWidget.h"

#include "bindings/BoundCall.h"
#include "game/core/GamesBase.h"
#include "game/profile/ProfileAccess.h"
#include "scene/Clip.h"
#include "scene/FaderInf.h"
#include "scene/RenderableString.h"
#include "scene/Scene.h"
#include "scene/SceneVar.h"
#include "widgets/ButtonEx.h"
#include "widgets/WidgetManager.h"
#include "game/core/SoundIds.h"

namespace Mivo {

namespace {

// Clicks in the first second after the popup appeared do not close it.
constexpr float kTrophyGuardTime = 1.0f;
// The completed-game record of the lesson.
constexpr const char* kTrophyLesson = "Trophy";

} // namespace

void TMenuWidget::ShowTrophyPopup(const std::wstring& name)
{
    if (mHudScene)
        if (const auto text = mHudScene->GetContentAs<TRenderableString>("_root.Trophy.TrophyName"))
            text->SetText(name);
    ShowTrophy(true);
}

void TMenuWidget::ShowTrophy(bool show)
{
    if (!mHudScene || show == mTrophyShown || !mTrophyLayer || mOwner == nullptr)
        return;
    // A click kept for one popup never closes the next.
    mTrophyClickKept = false;
    if (const auto fader = mHudScene->GetContentAs<TFaderInf>("_root.ControlFader")) {
        fader->SetFadeIn(show);
        fader->Start();
    }
    const std::shared_ptr<ClipBase> frame = mHudScene->GetClip("_root.Trophy.Frame1");
    if (show) {
        PushInputBlock();
        mTrophyGuard = kTrophyGuardTime;
        PlayOwnerSound(Snd::SND_COMMON_NEW_TROPHY);
        if (frame)
            frame->Show(true);
        mOwner->ShowModalLayer(false);
        mOwner->RefreshInventory();
        if (const std::shared_ptr<ClipBase> trophy = mHudScene->GetClip("_root.Trophy"))
            trophy->Show(true);
    } else {
        PopInputBlock();
        mTrophyGuard = 0.0f;
        mTrophyLesson = false;
        mOwner->ReleaseModalState();
    }
    SetTakesClicks(mTrophyLayer, show);
    if (show && mTrophyLayer->mWidgetManager != nullptr)
        mTrophyLayer->mWidgetManager->BringToFront(mTrophyLayer.get());
    mTrophyShown = show;
    if (ProfileIsGameCompleted(kTrophyLesson))
        mTrophyTutorial = false;
    if (!show || !mTrophyTutorial || !mResetButton)
        return;

    // The lesson points at the trophies button instead of waiting for a click anywhere.
    SetTakesClicks(mTrophyLayer, false);
    if (frame)
        frame->Show(false);
    mResetButton->mExclusiveHit = true;
    mTrophyShown = false;
    const std::shared_ptr<sVar> lesson = mHudScene->FindVar("TrophyTutorial");
    const std::weak_ptr<TMenuWidget> self = weak_from_this();
    mTrophyLesson = true;
    mOwner->ShowModalMessage(lesson ? lesson->GetValue() : std::string(), nsFunctionInfo::Transient([self] {
                                 if (const std::shared_ptr<TMenuWidget> widget = self.lock())
                                     widget->OnTrophyLessonMessageClosed();
                             }));
    mOwner->ZoomToObject(mResetButton, nsFunctionInfo::Transient([self] {
                             if (const std::shared_ptr<TMenuWidget> widget = self.lock())
                                 widget->OnTrophyTutorialDone();
                         }),
                         "", 1.0);
    // The player may decline the lesson by clicking its message away.
    mOwner->LetTextEndTheWait();
    SetTakesClicks(mResetButton, true);
    mTrophyGuard = 0.0f;
    mTrophyShown = true;
}

void TMenuWidget::OnTrophyPopupClick()
{
    // The bar stays lit beside the popup: a click on one of its buttons was meant for that button, also while the
    // popup comes up. The popup goes at once and the click is given on to the button once the layer lets it pass.
    if (IsBarButtonUnderPopupClick()) {
        WidgetManager* manager = mTrophyLayer->mWidgetManager;
        mTrophyGuard = 0.0f;
        ShowTrophy(false);
        if (!mTrophyShown)
            manager->KeepClick(mTrophyLayer.get(), manager->mLastMouseX, manager->mLastMouseY);
        return;
    }
    // The guard keeps the popup up for its first second. A click in it, made as the popup came up, is kept rather
    // than lost (the player would see nothing answer it) and closes the popup once the guard is over.
    if (mTrophyGuard > 0.0f) {
        mTrophyClickKept = true;
        return;
    }
    ShowTrophy(false);
}

bool TMenuWidget::IsBarButtonUnderPopupClick() const
{
    WidgetManager* manager = mTrophyLayer ? mTrophyLayer->mWidgetManager : nullptr;
    if (manager == nullptr || !mTrophyShown || mTrophyLesson)
        return false;
    // What the player sees at the click with the popup's layer out of the way.
    const bool layerTakes = mTrophyLayer->mMouseVisible;
    mTrophyLayer->mMouseVisible = false;
    Widget* under = manager->GetWidgetAt(manager->mLastMouseX, manager->mLastMouseY, nullptr, nullptr);
    mTrophyLayer->mMouseVisible = layerTakes;
    for (const std::shared_ptr<ButtonEx>& button :
         {mNoteButton, mResetButton, mHintButton, mQuestionButton, mMenuButton, mExitMinigameButton, mEndButton})
        if (button && button.get() == under)
            return true;
    return false;
}

void TMenuWidget::GiveKeptTrophyClick()
{
    if (!mTrophyClickKept || mTrophyGuard > 0.0f)
        return;
    mTrophyClickKept = false;
    if (mTrophyShown && !mTrophyLesson)
        ShowTrophy(false);
}

void TMenuWidget::OnTrophyLessonMessageClosed()
{
    // Closed without the trophies button (a click on the message, or another message in its place): the lesson
    // was seen all the same. Left standing, its zoom would keep every click but the HUD's from the scene, and the
    // frozen scene would wait for the trophy room to be opened.
    if (!mTrophyLesson)
        return;
    if (mOwner != nullptr && mResetButton && mOwner->GetZoomObject() == mResetButton)
        mOwner->EndObjectHighlight(mResetButton.get());
    else if (mTrophyTutorial)
        OnTrophyTutorialDone();
    ShowTrophy(false);
}

void TMenuWidget::OnTrophyTutorialDone()
{
    // Every HUD button is a priority widget from the start, so the trophies button stays one.
    if (mOwner != nullptr)
        mOwner->CancelHint();
    mTrophyTutorial = false;
    ProfileAddCompletedGame(kTrophyLesson);
}

void TMenuWidget::OnTrophiesClick()
{
    mTrophyGuard = 0.0f;
    ShowTrophy(false);
    PushInputBlock();
    if (mOwner != nullptr)
        mOwner->RefreshInventory();
    PlayOwnerSound(Snd::SND_COMMON_MENUCLICK);
    OpenScreen(TrophyRoomMaker());
    if (mOwner != nullptr)
        mOwner->StopTrackedCommands(true);
}

} // namespace Mivo
