// GamesBase: construction and destruction, attach and detach, reset, closing, the per-frame update and the
// overlay, timers, hidden-object lists and the trophy announcements.
#include "game/core/GamesBase.h"

#include "app/GameEvents.h"
#include "app/MivoAppBase.h"
#include "base/IMainLoop.h"
#include "base/InputManager.h"
#include "base/MivoTransform2D.h"
#include "base/System.h"
#include "game/core/HiddenObjectsList.h"
#include "game/core/Highlighting.h"
#include "game/core/Hint.h"
#include "game/core/HintArrow.h"
#include "game/core/MenuWidget.h"
#include "game/profile/SaveNotices.h"
#include "game/core/SceneOverlays.h"
#include "game/profile/ITrophyNotices.h"
#include "game/profile/PlayerProfile.h"
#include "game/profile/ProfileAccess.h"
#include "graphics/Font.h"
#include "graphics/GuiGraphics.h"
#include "scene/Clip.h"
#include "scene/Scene.h"
#include "scene/SceneArchive.h"
#include "scene/WidgetFader.h"
#include "widgets/WidgetManager.h"

#include <boost/core/demangle.hpp>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <typeinfo>

namespace Mivo {

namespace {

int gSceneSerials = 0;
uint32_t gMessageColor = 0;
uint32_t gHintColor = 0;
// The text style of a hint box made without one.
constexpr int kDefaultHintStyle = 3;

using TrophyQueue = std::vector<std::shared_ptr<GamesBase::sNewTrophyInfo>>;

TrophyQueue& Trophies()
{
    static TrophyQueue queue;
    return queue;
}

// The queue the trophies announce themselves to; it is the scene base's, process-wide.
class SceneTrophyNotices : public ITrophyNotices {
public:
    void QueueNewTrophyNotice(const std::wstring& title, int /*index*/) override
    {
        auto entry = std::make_shared<GamesBase::sNewTrophyInfo>();
        entry->mName = title;
        entry->mCountdown = 1.0f;
        Trophies().push_back(entry);
    }
    void ClearTrophyNotices() override { Trophies().clear(); }
};

SceneTrophyNotices gTrophyNotices;
// Installed before the first scene exists, so a trophy gained on any screen is queued.
const bool gTrophyNoticesInstalled = (SetTrophyNotices(&gTrophyNotices), true);

} // namespace

GamesBase::GamesBase() : GamesBase(nullptr, false) {}

GamesBase::GamesBase(MivoAppBase* app) : GamesBase(app, true) {}

GamesBase::GamesBase(MivoAppBase* app, bool withMenu)
    : TGameBaseWidget(app), mCloseHintOnClick(true), mObjectZoomActive(false), mPanelHighlight(false),
      mPanelHighlightX(0.0f), mPanelHighlightY(0.0f), mPanelX(650), mPanelY(250), mPanelDefaultX(650),
      mPanelDefaultY(250), mPanelShown(false), mPanelPortrait(true), mPanelDimming(true), mPanelFlag(true),
      mObservationPoints(0), mTracePoints(0), mLimit(999999), mCursorPathTime(0.0f), mCursorPathDuration(1.0f),
      mMenuResetPending(true), mStarted(false), mHintRectX(0.0f), mHintRectY(0.0f), mHintRectWidth(0.0f),
      mHintRectHeight(0.0f), mClosingScene(false), mFinished(false), mFirstFrames(kSnapshotFrame),
      mSerial(++gSceneSerials), mSaveProfileOnExit(false)
{
    if (app != nullptr) {
        mObservationPoints = app->GetPropertyInt("OBSERVABLE_REVEALED");
        mTracePoints = app->GetPropertyInt("CHILD_TRACE_REVEALED");
    }
    mScreens = std::make_shared<cScreensManager>(this);
    mHighlighting = std::make_shared<Highlighting>();
    mHoleHint = std::make_shared<HoleHint>();

    mPanelText = std::make_shared<Hint>();
    mPanelText->SetStyle(3);
    mPanelText->SetTimed(true);
    mPanelText->SetWrapWidth(300.0f);

    mHintBox = std::make_shared<Hint>();
    mHintBox->SetStyle(kDefaultHintStyle);
    mHintBox->SetTimed(true);
    if (gHintColor != 0)
        mHintBox->SetTextColor(Color(static_cast<int>(gHintColor)));

    mMessageHint = std::make_shared<Hint>();
    mMessageHint->SetStyle(2);
    if (gMessageColor != 0)
        mMessageHint->SetTextColor(Color(static_cast<int>(gMessageColor)));

    // A game started on a cutscene or a scene shows no hint arrows.
    if (!CutsceneArgumentGiven && !SceneArgumentGiven) {
        mPointArrow = std::make_shared<HintArrow>();
        mObjectArrow = std::make_shared<HintArrow>();
    }
    if (withMenu)
        SpawnMenu();
}

void GamesBase::SpawnMenu()
{
    if (mMenu)
        return;
    if (const std::shared_ptr<TMenuWidgetSpawner> spawner = GetMenuWidgetSpawner())
        mMenu = spawner->Spawn(this);
}

GamesBase::~GamesBase()
{
    EmptyHiddenObjectsLists();
    mHiddenObjectsLists.clear();
    ReleaseKeptSounds();
    ClearExclusiveHitTest();
    mTimers.clear();
    EndCursorMove();
    ForgetCurrentScene();
    if (mSaveProfileOnExit)
        SaveCurrentProfile();
}

template <class Archive>
void GamesBase::serialize(Archive& /*ar*/, const unsigned int /*version*/)
{
}

MIVO_SCENE_ARCHIVE_INSTANTIATE(GamesBase)

GamesBase* GetCurrentGamesBase()
{
    return dynamic_cast<GamesBase*>(GetCurrentScene());
}

int GamesBase::GetSerialCount()
{
    return gSceneSerials;
}

void GamesBase::SetMessageColor(uint32_t argb)
{
    gMessageColor = argb;
}

void GamesBase::SetHintColor(uint32_t argb)
{
    gHintColor = argb;
}

void GamesBase::ReleaseSceneGlobals()
{
    SetMenuWidgetSpawner(nullptr);
    Trophies().clear();
    // The resources behind these go with the resource manager.
    Hint::SetFont(nullptr);
    Hint::SetBackgroundImage(nullptr);
    Highlighting::SetSpotImage(nullptr);
    HintArrow::SetImages("IMAGE_BLACK_PIXEL", "IMAGE_BLACK_PIXEL", "IMAGE_BLACK_PIXEL", "IMAGE_BLACK_PIXEL",
                         "IMAGE_BLACK_PIXEL");
}

void GamesBase::ForgetCurrentScene()
{
    if (GetCurrentScene() == static_cast<ISceneOwner*>(this))
        SetCurrentScene(nullptr);
}

void GamesBase::ClearExclusiveHitTest()
{
    mZoomObject.reset();
    if (mWidgetManager != nullptr)
        mWidgetManager->mExclusiveHitTest = false;
}

std::string GamesBase::GetClassName() const
{
    std::string name = boost::core::demangle(typeid(*this).name());
    const std::string space = "Mivo::";
    if (name.compare(0, space.size(), space) == 0)
        name.erase(0, space.size());
    return name;
}

std::shared_ptr<IHintBox> GamesBase::GetHintBox()
{
    return mMessageHint;
}

// ---------------------------------------------------------------- attach, detach, reset, close

void GamesBase::AddedToManager(WidgetManager* manager)
{
    TGameBaseWidget::AddedToManager(manager);
    if (GetCurrentProfile())
        if (const std::shared_ptr<GameStatsCollector> stats = CurrentStatsCollector())
            stats->BeginLevel(this);
    PostponeTrophyAnnouncement(10.0f);
    mFinished = false;
}

void GamesBase::RemovedFromManager(WidgetManager* manager)
{
    TGameBaseWidget::RemovedFromManager(manager);
    if (GetCurrentProfile())
        if (const std::shared_ptr<GameStatsCollector> stats = CurrentStatsCollector())
            stats->EndLevel(this);
    if (manager != nullptr)
        manager->mExclusiveHitTest = false;
    if (mDetachAction)
        mDetachAction();
    if (mMenu)
        mMenu->OnOwnerDetached();
    mLeavingManager = true;
    CancelHintAndZoom();
    mLeavingManager = false;
    StopAllSounds(true);
    EndCursorMove();
    ForgetCurrentScene();
}

void GamesBase::mReset()
{
    mStarted = false;
    TGameBaseWidget::mReset();
    mCommands.RemoveAll();
    EmptyHiddenObjectsLists();
    mHiddenObjectsLists.clear();
    if (mMenu && mMenuResetPending)
        mMenu->Init();
    mMenuResetPending = true;
    ClearExclusiveHitTest();
    ReleaseKeptSounds();
    EndCursorMove();
    if (GetCurrentProfile() && mStarting)
        if (const std::shared_ptr<GameStatsCollector> stats = CurrentStatsCollector())
            stats->ReportLevelLeft();
    mScene = nullptr;
}

void GamesBase::Close()
{
    SaveScreensBeneath();
    SaveState();
    // A scene on its way out runs its closing steps whatever held it still (a trophy's popup, a question).
    mFrozen = false;
    mClosingScene = true;
    mFinished = false;
    TGameBaseWidget::Close();
}

void GamesBase::Finish()
{
    mClosingScene = false;
    mFinished = true;
    CloseScene();
}

bool GamesBase::IsFinished() const
{
    return mFinished;
}

float GamesBase::GetLeaveDelay()
{
    PostponeTrophyAnnouncement(1.0f);
    return TGameBaseWidget::GetLeaveDelay();
}

void GamesBase::LeaveScreen()
{
    ScreenManager* screens = mApp != nullptr ? mApp : GetMivoApp();
    if (screens == nullptr)
        return;
    if (mClosingScene)
        screens->PopToBase();
    else
        screens->RemoveScreen(this);
}

void GamesBase::OnCoveredBy(Widget* /*widget*/)
{
    // The scene stands still under the screen: a pointer sliding in is at its place there, and in the save.
    FinishSlidesIn();
    if (mStarted)
        SaveState();
}

void GamesBase::SaveScreensBeneath()
{
    SettleBeforeLeave();
    ScreenManager* screens = mApp != nullptr ? mApp : GetMivoApp();
    if (screens == nullptr)
        return;
    // A copy: the walk stands whatever a save does to the stack.
    const std::vector<std::shared_ptr<Widget>> stack = screens->GetScreens();
    for (const std::shared_ptr<Widget>& screen : stack) {
        if (screen.get() == this)
            break;
        if (auto* game = dynamic_cast<GamesBase*>(screen.get()))
            game->SaveUnderCover();
    }
}

void GamesBase::SaveUnderCover()
{
    if (mStarted)
        SaveState();
}

void GamesBase::BeginScene(bool setMenuMode)
{
    if (setMenuMode && mMenu)
        mMenu->SetMode(0);
    ShowModalLayer(true);
    mStarted = true;
}

void GamesBase::SetMenuEndAction(const Action& action)
{
    if (!mMenu)
        return;
    // A second close request while the question is up keeps the state from before the first.
    if (!mQuitQuestionOpen)
        mFrozenBeforeQuestion = mFrozen;
    mQuitQuestionOpen = true;
    // Frozen first: the question may answer at once, and its action may unfreeze the scene again.
    mFrozen = true;
    mMenu->ConfirmWithYesNo(action);
}

void GamesBase::WithdrawQuitQuestion()
{
    if (mQuitQuestionOpen && mMenu)
        mMenu->OnNoClick();
    OnYesNoDeclined();
}

void GamesBase::OnYesNoDeclined()
{
    if (!mQuitQuestionOpen)
        return;
    mQuitQuestionOpen = false;
    mFrozen = mFrozenBeforeQuestion;
}

// The empty hooks and answers of the scene base.
bool GamesBase::ShowHint()
{
    return false;
}

void GamesBase::Skip() {}
void GamesBase::OnQuestionButton() {}
void GamesBase::RefreshCarriedItem() {}
void GamesBase::RefreshInventory() {}
void GamesBase::SaveState() {}
void GamesBase::SettleBeforeLeave() {}

void GamesBase::RequestProfileSave()
{
    mSaveProfileOnExit = true;
}

void GamesBase::OnLocationLoadFailed() {}
void GamesBase::SaveOwnState(boost::archive::binary_oarchive& /*ar*/) {}
void GamesBase::LoadOwnState(boost::archive::binary_iarchive& /*ar*/) {}
void GamesBase::RegisterSavedClass(boost::archive::binary_oarchive& /*ar*/) {}
void GamesBase::RegisterSavedClass(boost::archive::binary_iarchive& /*ar*/) {}
void GamesBase::BeforeQuitQuestion() {}
void GamesBase::OnMessageClosed() {}
void GamesBase::OnPanelClosed() {}

// ---------------------------------------------------------------- frame

void GamesBase::Update()
{
    TGameBaseWidget::Update();
    SetCurrentScene(this);
}

void GamesBase::UpdateF(float dt)
{
    for (const std::shared_ptr<HintArrow>& arrow : {mPointArrow, mObjectArrow})
        if (arrow)
            arrow->Update(dt);
    mScreens->Update(dt);
    TGameBaseWidget::UpdateF(dt);
    mHighlighting->Update(dt);
    UpdateTrophyAnnouncement(dt);

    if (!mMenu || (!mMenu->IsMenuOpen() && !mMenu->IsPausingTime())) {
        if (const std::shared_ptr<PlayerProfile> profile = GetCurrentProfile()) {
            profile->AddActiveTime(dt);
            if (const std::shared_ptr<GameStatsCollector> stats = profile->GetStatsCollector())
                stats->AddTime(dt);
        }
        for (sSimpleTimer& timer : mTimers)
            timer.mElapsed += dt;
    }

    // By index: a list's update may register or drop lists.
    for (size_t i = 0; i < mHiddenObjectsLists.size(); ++i)
        if (const std::shared_ptr<HiddenObjectsList> list = mHiddenObjectsLists[i].lock())
            list->UpdateF(dt);

    if (mScene != nullptr)
        mScene->Update(dt);
    if (mMenu)
        mMenu->UpdateF(dt);
    mMessageHint->Update(dt);
    // A lesson's text holds before its fade-out while the lesson waits for its click.
    if (!HoldsLessonText() || !mHintBox->IsShowing() ||
        mHintBox->GetElapsed() + dt < mHintBox->GetEnd() - mHintBox->GetFadeTime())
        mHintBox->Update(dt);
    if (!HoldsLessonPanel() || mPanelText->GetElapsed() + dt < mPanelText->GetEnd() - mPanelText->GetFadeTime())
        mPanelText->Update(dt);
    PassClicksUnderTextsComingUp();
    ShowSaveNotice();
    NoteMoments();

    if (mFirstFrames > 0 && --mFirstFrames == 0)
        if (const std::shared_ptr<IMainLoop> loop = System::GetMainLoop())
            loop->TakeSnapshot();
}

void GamesBase::NoteMoments()
{
    if (!AreGameEventsHeard())
        return;
    // What comes and goes over the scene (the critical moment's scene among them), each with the moment a fade
    // begins: a reader of a play, and a test that leaves the game at each moment, sees when the scene stood half
    // covered.
    const auto fading = [](const std::shared_ptr<Hint>& hint) { return hint->IsActive() && !hint->IsShowing(); };
    const std::shared_ptr<TWidgetFader> cover = GetCover();
    const struct {
        const char* mName;
        bool mShown;
        bool mFading;
    } moments[] = {
        {"text", mHintBox->IsActive(), fading(mHintBox)},
        {"message", mMessageHint->IsActive(), fading(mMessageHint)},
        {"panel", mPanelText->IsActive(), fading(mPanelText)},
        {"moment", mMajorHintScreen && mMajorHintScreen->IsActive(),
         mMajorHintScreen && mMajorHintScreen->IsActive() && mMajorHintScreen->IsFading()},
        {"trophy", mMenu && mMenu->IsTrophyPopupShown(), false},
        {"pointer", (mPointArrow && mPointArrow->GetHint() && mPointArrow->GetHint()->IsActive()) ||
                        (mObjectArrow && mObjectArrow->GetHint() && mObjectArrow->GetHint()->IsActive()),
         false},
        {"cover", cover && cover->mVisible, false},
    };
    uint32_t seen = 0;
    for (size_t i = 0; i < std::size(moments); ++i) {
        const uint32_t shown = 1u << (2 * i);
        const uint32_t fades = 2u << (2 * i);
        seen |= (moments[i].mShown ? shown : 0u) | (moments[i].mFading ? fades : 0u);
        if ((seen ^ mMomentsSeen) & shown)
            NoteGameEvent(moments[i].mShown ? "shown" : "hidden", moments[i].mName);
        else if ((seen & ~mMomentsSeen) & fades)
            NoteGameEvent("fading", moments[i].mName);
    }
    mMomentsSeen = seen;
}

void GamesBase::ShowSaveNotice()
{
    // A notice up stays over the layers a lesson or panel raises meanwhile: the click that ends it must reach it.
    if (!mNotWrittenShown.empty() && mHintFrameLayer && mWidgetManager != nullptr &&
        mHintFrameLayer->mParent != nullptr && mHintBox->IsShowing())
        mWidgetManager->BringToFront(mHintFrameLayer.get());
    // The scene the player looks at tells; one on its way out, or under a question, leaves it to the next.
    if (mClosingScene || mFrozen || (mMenu && mMenu->IsQuestionScreenShown()))
        return;
    MivoAppBase* app = mApp != nullptr ? mApp : GetMivoApp();
    if (app == nullptr || app->GetTopScreen().get() != this)
        return;
    const std::string notWritten = GetNotWrittenNotice(!mNotWrittenShown.empty() && mNotWrittenClosing);
    if (!mNotWrittenShown.empty()) {
        if (mHintBox->IsShowing() && mHintBox->GetText() == mNotWrittenShown) {
            // Up: it grows with what failed since; answered on another screen, it goes.
            if (notWritten.empty())
                EndHint();
            else if (notWritten != mNotWrittenShown)
                RetextNotWrittenNotice(notWritten);
            return;
        }
        // Ended by a click, or put aside by a text of the game's own: it comes back until clicked away.
        mNotWrittenShown.clear();
    }
    // A text of the game's own that is up is not cut short.
    if (!notWritten.empty() && !mHintBox->IsShowing()) {
        ShowNotWrittenNotice(nullptr);
        return;
    }
    if (!HasSaveNotice() || !mNotWrittenShown.empty())
        return;
    const std::string textId = TakeSaveNotice();
    // The same notice still up stays: asking for it again would end it.
    if (mHintBox->IsShowing() && mHintBox->GetText() == textId)
        return;
    ShowMessage(textId);
    mNoticeText = textId;
}

void GamesBase::PassClicksUnderTextsComingUp()
{
    // A click on a text the player cannot see yet was meant for what they see there.
    if (mHintFrameLayer)
        mHintFrameLayer->mMouseVisible = !mHintBox->IsComingUp();
    if (mPanelLayer)
        mPanelLayer->mMouseVisible = !mPanelText->IsComingUp();
    // The click-to-close layer of a lesson's text, or of a zoom without one (no text comes up then).
    if (mMessageLayer)
        mMessageLayer->mMouseVisible = !mHintBox->IsComingUp();
}

bool GamesBase::ShowNotWrittenNotice(const Action& endAction, bool closing)
{
    const std::string textId = GetNotWrittenNotice(closing);
    if (textId.empty())
        return false;
    ShowMessage(textId, -1, 0.5f, endAction);
    if (!mHintBox->IsShowing() || mHintBox->GetText() != textId)
        return false;
    mNotWrittenShown = textId;
    mNotWrittenClosing = closing;
    mNoticeText = textId;
    if (!mHintFrameLayer)
        return true;
    // Over a lesson's panel or any other layer: the click that ends the notice must reach it.
    if (mWidgetManager != nullptr && mHintFrameLayer->mParent != nullptr)
        mWidgetManager->BringToFront(mHintFrameLayer.get());
    mHintFrameLayer->mLeftPressCallback = [this] {
        AcknowledgeNotWritten(mNotWrittenShown);
        mNotWrittenShown.clear();
        EndHint();
    };
    return true;
}

void GamesBase::RetextNotWrittenNotice(const std::string& textId)
{
    mNotWrittenShown = textId;
    mNoticeText = textId;
    mHintBox->SetText(textId);
    ComputeHintRect();
    if (mHintFrameLayer)
        mHintFrameLayer->SetBounds(static_cast<int>(mHintRectX), static_cast<int>(mHintRectY),
                                   static_cast<int>(mHintRectWidth), static_cast<int>(mHintRectHeight));
}

void GamesBase::KeyDown(int key)
{
    if (mMenu)
        mMenu->OnKeyDown(key);
    TGameBaseWidget::KeyDown(key);
}

void GamesBase::DrawOverlay(Graphics* g)
{
    if (g == nullptr)
        return;
    if (Font* font = Hint::GetFont()) {
        // Beside the pointer, raised clear of it.
        const MivoVector2 at = GetPointerPosition();
        mMessageHint->Draw(g, at.x,
                           at.y - (mMessageHint->GetTextHeight() + mMessageHint->GetLineHeight()) * 0.5f -
                               font->GetHeight());
    }
    mHighlighting->Draw(g, MivoTransform2D());
    if (mHintBox->IsActive()) {
        ComputeHintRect();
        int width = 0;
        int height = 0;
        GetGameSize(width, height);
        float x = 0.0f;
        float y = 0.0f;
        GetHintPosition(x, y);
        mHintBox->Draw(g, static_cast<float>(width) / 2.0f + x - mHintBox->GetTotalWidth() * 0.5f,
                       std::fabs(y) + (mHintBox->GetTextHeight() + mHintBox->GetLineHeight()) * 0.5f);
    }
    for (const std::shared_ptr<HintArrow>& arrow : {mPointArrow, mObjectArrow})
        if (arrow)
            arrow->Draw(g);
    if (mPanelText->IsActive())
        DrawPanel(g);
    mScreens->Draw(*g);
    if (mMenu)
        mMenu->DrawOverlay(g);
}

void GamesBase::DrawSceneFrame(Graphics* g, Scene* scene, const std::shared_ptr<TClipContent>& carried,
                               bool overlayBeforeParticles)
{
    if (g == nullptr || scene == nullptr)
        return;
    // The widget's graphics state first: the scene starts from it, never from what the screen drawn before left.
    Widget::Draw(g);
    // The carried item is drawn at the scene's depth for it, and only while the scene is drawn.
    const std::shared_ptr<ClipBase> picked = carried ? scene->GetClip("_root.Picked") : nullptr;
    const std::shared_ptr<TClipContent> before = picked ? picked->GetContent() : nullptr;
    if (picked)
        picked->SetContent(carried);
    scene->Draw(g);
    if (picked)
        picked->SetContent(before);
    if (overlayBeforeParticles) {
        DrawOverlay(GuiGraphics::GetInstance(g));
        DrawParticles(g);
    } else {
        DrawParticles(g);
        DrawOverlay(GuiGraphics::GetInstance(g));
    }
}

MivoVector2 GamesBase::GetPointerPosition() const
{
    const std::shared_ptr<InputManager> input = System::GetInputManager();
    return input ? input->GetMousePosition() : MivoVector2(0.0f, 0.0f);
}

void GamesBase::SetPointerPosition(float x, float y)
{
    if (const std::shared_ptr<InputManager> input = System::GetInputManager())
        input->SetMousePosition(x, y);
}

void GamesBase::SetHintRect(float x, float y, float width, float height)
{
    mHintRectX = x;
    mHintRectY = y;
    mHintRectWidth = width;
    mHintRectHeight = height;
}

// ---------------------------------------------------------------- timers

void GamesBase::StartTimer(const std::string& name)
{
    for (sSimpleTimer& timer : mTimers) {
        if (timer.mName == name) {
            timer.mElapsed = 0.0f;
            return;
        }
    }
    sSimpleTimer timer;
    timer.mName = name;
    mTimers.push_back(timer);
}

float GamesBase::StopTimer(const std::string& name)
{
    for (auto it = mTimers.begin(); it != mTimers.end(); ++it) {
        if (it->mName == name) {
            const float elapsed = it->mElapsed;
            mTimers.erase(it);
            return elapsed;
        }
    }
    return 0.0f;
}

float GamesBase::GetTimerTime(const std::string& name) const
{
    for (const sSimpleTimer& timer : mTimers)
        if (timer.mName == name)
            return timer.mElapsed;
    return 0.0f;
}

void GamesBase::SetTimerTime(const std::string& name, float seconds)
{
    for (sSimpleTimer& timer : mTimers) {
        if (timer.mName == name) {
            timer.mElapsed = seconds;
            return;
        }
    }
}

// ---------------------------------------------------------------- hidden-object lists

void GamesBase::AddHiddenObjectsList(const std::weak_ptr<HiddenObjectsList>& list)
{
    const std::shared_ptr<HiddenObjectsList> added = list.lock();
    for (auto it = mHiddenObjectsLists.begin(); it != mHiddenObjectsLists.end();) {
        const std::shared_ptr<HiddenObjectsList> entry = it->lock();
        if (!entry) {
            it = mHiddenObjectsLists.erase(it);
            continue;
        }
        if (entry == added)
            return;
        ++it;
    }
    if (added)
        mHiddenObjectsLists.push_back(list);
}

void GamesBase::RemoveHiddenObjectsList(const std::weak_ptr<HiddenObjectsList>& list)
{
    const std::shared_ptr<HiddenObjectsList> removed = list.lock();
    for (auto it = mHiddenObjectsLists.begin(); it != mHiddenObjectsLists.end();) {
        const std::shared_ptr<HiddenObjectsList> entry = it->lock();
        if (!entry || entry == removed)
            it = mHiddenObjectsLists.erase(it);
        else
            ++it;
    }
}

std::shared_ptr<HiddenObjectsList> GamesBase::FindHiddenObjectsList(const std::string& name) const
{
    for (const std::weak_ptr<HiddenObjectsList>& entry : mHiddenObjectsLists)
        if (const std::shared_ptr<HiddenObjectsList> list = entry.lock())
            if (list->GetName() == name)
                return list;
    return nullptr;
}

void GamesBase::EmptyHiddenObjectsLists()
{
    for (const std::weak_ptr<HiddenObjectsList>& entry : mHiddenObjectsLists)
        if (const std::shared_ptr<HiddenObjectsList> list = entry.lock())
            list->Clear();
}

// ---------------------------------------------------------------- trophy announcements

void GamesBase::QueueNewTrophyNotice(const std::wstring& name, int value)
{
    QueueTrophyPopup(name, value);
}

void GamesBase::ClearTrophyNotices()
{
    Trophies().clear();
}

const std::vector<std::shared_ptr<GamesBase::sNewTrophyInfo>>& GamesBase::GetTrophyNotices()
{
    return Trophies();
}

void GamesBase::ReplaceTrophyNotices(std::vector<std::shared_ptr<sNewTrophyInfo>> notices)
{
    Trophies() = std::move(notices);
}

void GamesBase::PostponeTrophyAnnouncement(float seconds)
{
    if (!Trophies().empty())
        Trophies().front()->mCountdown += seconds;
}

void GamesBase::EndTrophyAnnouncement()
{
    TrophyQueue& queue = Trophies();
    if (queue.empty() || queue.front()->mCountdown > 0.0f)
        return;
    queue.erase(queue.begin());
    mFrozen = false;
}

bool GamesBase::IsAnnouncementBlocked(bool& coverVisible) const
{
    coverVisible = mCover && mCover->mVisible;
    // A busy HUD (a layout change under way) waits too: the popup freezes the scene, and with it the HUD's own
    // steps, which would leave the bar half changed. So does a pointer being thrown: frozen, its throw would never
    // end, and the mouse it locks would never answer the popup.
    return mMenu->IsMenuOpen() || mMenu->IsQuestionScreenShown() || mMenu->IsTrophyPopupShown() ||
           mMenu->IsInputBlocked() || IsCursorMoving() ||
           mHintBox->IsActive() || mPanelText->IsActive() || mObjectZoomActive ||
           (mMajorHintScreen && mMajorHintScreen->IsActive()) || coverVisible;
}

void GamesBase::UpdateTrophyAnnouncement(float dt)
{
    TrophyQueue& queue = Trophies();
    if (queue.empty() || !mMenu || mMenu->IsTrophyButtonLocked())
        return;
    sNewTrophyInfo& first = *queue.front();
    // An announcement on screen has a countdown of 0 and waits for EndTrophyAnnouncement.
    if (first.mCountdown <= 0.0f)
        return;
    first.mCountdown -= dt;
    if (first.mCountdown > 0.0f)
        return;
    bool coverVisible = false;
    if (IsAnnouncementBlocked(coverVisible)) {
        first.mCountdown = coverVisible ? 6.0f : 1.0f;
        return;
    }
    first.mCountdown = 0.0f;
    mFrozen = true;
    mMenu->ShowTrophyPopup(first.mName);
}

} // namespace Mivo
