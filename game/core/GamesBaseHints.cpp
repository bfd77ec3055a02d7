// GamesBase: the hint box and the messages built on it, the five invisible layers that end, swallow or pass
// on clicks while a text shows, the modal click, and the class-wide placement of the hint box.
#include "game/core/GamesBase.h"

#include "app/GameEvents.h"
#include "app/MivoAppBase.h"
#include "base/IZoomManager.h"
#include "base/System.h"
#include "bindings/BoundCall.h"
#include "bindings/FunctionInfo.h"
#include "game/core/Highlighting.h"
#include "game/core/Hint.h"
#include "game/core/HintArrow.h"
#include "game/core/MenuWidget.h"
#include "game/core/SceneOverlays.h"
#include "graphics/Renderer.h"
#include "widgets/ButtonEx.h"
#include "widgets/WidgetManager.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>

namespace Mivo {

namespace {

// "A day": the duration of a text that stays until it is dismissed.
constexpr int kUntilDismissed = 86400;
constexpr int kMinHintSeconds = 3;
constexpr int kMaxHintSeconds = 600;
constexpr double kSecondsPerCharacter = 0.12;
constexpr float kModalFadeTime = 0.2f;

struct HintPlacement {
    float mX = 0.0f;
    float mY = 50.0f;
    float mSavedX = 0.0f;
    float mSavedY = 0.0f;
    bool mSaved = false;
    float mAlternateX = 0.0f;
    float mAlternateY = 0.0f;
    bool mUseAlternateOnce = false;
    float mWidth = 600.0f;
};

HintPlacement& Placement()
{
    static HintPlacement placement;
    return placement;
}

void SetCatching(const std::shared_ptr<ButtonEx>& layer, bool catching)
{
    if (layer)
        layer->SetHitTestWhenHidden(catching);
}

} // namespace

// ---------------------------------------------------------------- placement

void GamesBase::SetHintPosition(float x, float y)
{
    HintPlacement& placement = Placement();
    placement.mX = x;
    placement.mY = y;
    placement.mSaved = false;
    placement.mUseAlternateOnce = false;
}

void GamesBase::GetHintPosition(float& x, float& y)
{
    x = Placement().mX;
    y = Placement().mY;
}

void GamesBase::SetHintWidth(float width)
{
    Placement().mWidth = width;
}

float GamesBase::GetHintWidth()
{
    return Placement().mWidth;
}

void GamesBase::UseAlternateHintPositionOnce(float down)
{
    HintPlacement& placement = Placement();
    placement.mAlternateX = placement.mX;
    placement.mAlternateY = placement.mY + down;
    placement.mUseAlternateOnce = true;
}

void GamesBase::CancelAlternateHintPosition()
{
    Placement().mUseAlternateOnce = false;
}

MivoVector2 GamesBase::WindowToGame(float x, float y)
{
    const std::shared_ptr<IZoomManager> zoom = System::GetZoomManager();
    return zoom ? zoom->WindowToScene(x, y) : MivoVector2(x, y);
}

MivoVector2 GamesBase::SceneToGame(float x, float y)
{
    const std::shared_ptr<IZoomManager> zoom = System::GetZoomManager();
    return zoom ? zoom->SceneToDisplay(x, y) : MivoVector2(x, y);
}

bool GamesBase::IsUnderHintBox(const MivoVector2& point)
{
    return point.y < 250.0f && point.x > 200.0f && point.x < 800.0f;
}

void GamesBase::LockMenuButtons(bool locked)
{
    if (mMenu)
        mMenu->SetAllButtonsLocked(locked);
}

void GamesBase::ZoomOut()
{
    if (const std::shared_ptr<IZoomManager> zoom = System::GetZoomManager())
        zoom->StartZoomAt(0.0f, 0.5f);
}

// ---------------------------------------------------------------- hint box and messages

float GamesBase::ShowHintText(const sHintRequest& request)
{
    // Asking again for the hint that is up ends it; one already fading out is not up any more.
    if (!request.mTextId.empty() && mHintBox->IsShowing() && mHintBox->GetText() == request.mTextId) {
        sHintRequest end;
        end.mDuration = request.mDuration;
        end.mFadeTime = request.mFadeTime;
        return ShowHintText(end);
    }

    HintPlacement& placement = Placement();
    if (placement.mSaved && !placement.mUseAlternateOnce) {
        placement.mX = placement.mSavedX;
        placement.mY = placement.mSavedY;
        placement.mSaved = false;
    } else if (!placement.mSaved && placement.mUseAlternateOnce) {
        placement.mSavedX = placement.mX;
        placement.mSavedY = placement.mY;
        placement.mSaved = true;
        placement.mX = placement.mAlternateX;
        placement.mY = placement.mAlternateY;
    }
    placement.mUseAlternateOnce = false;

    int duration = request.mDuration;
    if (duration == 0) {
        MivoAppBase* app = mApp != nullptr ? mApp : GetMivoApp();
        const size_t length = app != nullptr ? app->GetString(request.mTextId).size() : request.mTextId.size();
        duration = std::clamp(static_cast<int>(kSecondsPerCharacter * static_cast<double>(length)), kMinHintSeconds,
                              kMaxHintSeconds);
    } else if (duration == -1) {
        duration = kUntilDismissed;
    }

    EndHint();
    if (request.mTextId.empty())
        return 0.0f;

    const bool questionShown = mMenu && mMenu->IsQuestionScreenShown();
    if (questionShown) {
        // Nothing shows over the question screen; the end action still runs, a second later.
        duration = 1;
    } else {
        mCloseHintOnClick = true;
        mHintBox->SetIcon(request.mIconId);
        mHintBox->SetWrapWidth(placement.mWidth);
        mHintBox->SetText(request.mTextId);
        mHintBox->Show(static_cast<float>(duration));
        mHintBox->SetFadeTime(request.mFadeTime);
    }

    mHintEndCommand = AddTrackedCommand(nsFunctionInfo::Transient([this] {
                                            if (HoldsLessonText())
                                                mHintOverdue = true;
                                            else
                                                EndHint();
                                        }),
                                        0.0f, static_cast<float>(duration));

    if (!questionShown) {
        ComputeHintRect();
        if (!mHintFrameLayer)
            ShowModalLayer(false);
        if (mHintFrameLayer) {
            mHintFrameLayer->SetBounds(static_cast<int>(mHintRectX), static_cast<int>(mHintRectY),
                                       static_cast<int>(mHintRectWidth), static_cast<int>(mHintRectHeight));
            mHintFrameLayer->SetHitTestWhenHidden(true);
            mHintFrameLayer->mLeftPressCallback = [this] {
                if (HoldsLessonText())
                    RefuseLessonClick();
                else
                    EndHint();
            };
        }
        ShowModalLayer(false);
    }

    DropHintEndStep();
    mHintEndAction = request.mEndAction;
    // A lesson that pointed at its object before its text names it with this one.
    if (!questionShown && GetZoomObject() && mLessonWords.empty())
        mLessonWords = request.mTextId;
    if (questionShown) {
        mHintBox->Finish();
    } else {
        // A lesson's pointer already up (it points at an object, then its words come) stays in sight too: its
        // mouse picture would otherwise stand over the words that tell what it points at. A lesson's words leave
        // the things in play in sight where they can too.
        if (GetZoomObject())
            KeepLessonClearOf(ObjectPointerShown());
        else
            KeepHintClearOf(GetAreasKeptClear());
    }
    PassClicksUnderTextsComingUp();
    return static_cast<float>(duration);
}

std::vector<TRect<float>> GamesBase::AreaAround(const std::vector<Widget*>& widgets)
{
    bool any = false;
    float left = 0.0f;
    float top = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;
    for (Widget* widget : widgets) {
        if (widget == nullptr)
            continue;
        const TPoint<int> corner = widget->GetAbsPos();
        const float x = static_cast<float>(corner.mX);
        const float y = static_cast<float>(corner.mY);
        left = any ? std::min(left, x) : x;
        top = any ? std::min(top, y) : y;
        right = any ? std::max(right, x + widget->mWidth) : x + widget->mWidth;
        bottom = any ? std::max(bottom, y + widget->mHeight) : y + widget->mHeight;
        any = true;
    }
    if (!any)
        return {};
    return {TRect<float>(left, top, right - left, bottom - top)};
}

std::vector<TRect<float>> GamesBase::ObjectPointerShown() const
{
    if (mObjectArrow && mObjectArrow->GetHint() && mObjectArrow->GetHint()->IsShowing())
        return mObjectArrow->GetDrawnAreas();
    return {};
}

void GamesBase::KeepLessonClearOf(const std::vector<TRect<float>>& gameAreas)
{
    std::vector<TRect<float>> shown = gameAreas;
    for (const TRect<float>& words : GetWordsKeptInSight())
        shown.push_back(words);
    const std::vector<TRect<float>> kept = GetAreasKeptClear();
    const std::vector<TRect<float>> things = GetThingsInPlay();
    // A long message up while the lesson points at its object is the lesson's text too. The two texts leave each
    // other readable: the hint keeps clear of the message where it stands, then the message of the hint.
    const bool panel = GetZoomObject() && mPanelText->IsShowing();
    std::vector<TRect<float>> forHint = shown;
    if (panel)
        forHint.push_back(PanelBoxAt(static_cast<float>(mPanelY)));
    KeepHintClearOf(kept, forHint, things);
    if (!panel)
        return;
    if (mHintBox->IsShowing())
        shown.push_back(HintBoxAt(std::fabs(Placement().mY)));
    KeepPanelClearOf(kept, shown, things);
}

TRect<float> GamesBase::HintBoxAt(float y)
{
    int width = 0;
    int height = 0;
    GetGameSize(width, height);
    const float left = static_cast<float>(width) / 2.0f + Placement().mX - mHintBox->GetTotalWidth() * 0.5f;
    TRect<float> r;
    mHintBox->BoxFor(left, y, r.mX, r.mY, r.mWidth, r.mHeight);
    return r;
}

std::vector<TRect<float>> GamesBase::ScenesToGame(const std::vector<TRect<float>>& areas)
{
    std::vector<TRect<float>> out;
    for (const TRect<float>& area : areas) {
        const MivoVector2 a = SceneToGame(area.mX, area.mY);
        const MivoVector2 b = SceneToGame(area.mX + area.mWidth, area.mY + area.mHeight);
        out.emplace_back(a.x, a.y, b.x - a.x, b.y - a.y);
    }
    return out;
}

void GamesBase::KeepHintClearOf(const std::vector<TRect<float>>& sceneAreas,
                                const std::vector<TRect<float>>& gameAreas,
                                const std::vector<TRect<float>>& sceneThings)
{
    if ((sceneAreas.empty() && gameAreas.empty() && sceneThings.empty()) || !mHintBox->IsShowing())
        return;
    int width = 0;
    int height = 0;
    GetGameSize(width, height);
    HintPlacement& placement = Placement();
    const auto box = [this](float y) { return HintBoxAt(y); };
    std::vector<TRect<float>> shown = gameAreas;
    for (const TRect<float>& area : ScenesToGame(sceneAreas))
        shown.push_back(area);
    const float own = std::fabs(placement.mY);
    const std::optional<float> y =
        ClearOfAll(box, own, PlayAreaBottom(static_cast<float>(height)), shown, ScenesToGame(sceneThings));
    if (!y || *y == own)
        return;
    if (!placement.mSaved) {
        placement.mSavedX = placement.mX;
        placement.mSavedY = placement.mY;
        placement.mSaved = true;
    }
    placement.mY = *y;
    ComputeHintRect();
    if (mHintFrameLayer)
        mHintFrameLayer->SetBounds(static_cast<int>(mHintRectX), static_cast<int>(mHintRectY),
                                   static_cast<int>(mHintRectWidth), static_cast<int>(mHintRectHeight));
}

std::optional<float> GamesBase::ClearOfAll(const std::function<TRect<float>(float)>& box, float own, float bottom,
                                          const std::vector<TRect<float>>& shown,
                                          const std::vector<TRect<float>>& things)
{
    // The areas come first to last by what matters most: where no place leaves them all in sight, the last ones
    // may be covered. Among the places that leave them in sight, the one that covers the fewest things in play.
    std::optional<float> y;
    for (size_t count = shown.size(); count > 0 && !y; --count)
        y = ClearTop(box, own, bottom, shown, count);
    if (!shown.empty() && !y)
        return std::nullopt;
    if (!things.empty()) {
        const auto fits = [&](float top) {
            const TRect<float> r = box(top);
            if (r.mY < 0.0f || r.mY + r.mHeight > bottom)
                return false;
            // As many of the areas as the place found leaves in sight.
            return !y || std::none_of(shown.begin(), shown.end(), [&](const TRect<float>& area) {
                return r.Intersects(area) && !box(*y).Intersects(area);
            });
        };
        const auto covered = [&](float top) {
            const TRect<float> r = box(top);
            return std::count_if(things.begin(), things.end(), [&](const TRect<float>& t) { return r.Intersects(t); });
        };
        constexpr float kGap = 6.0f;
        const TRect<float> at = box(own);
        std::vector<float> places = {y ? *y : own, own};
        const std::vector<TRect<float>>* groups[] = {&shown, &things};
        for (const std::vector<TRect<float>>* group : groups)
            for (const TRect<float>& area : *group) {
                places.push_back(own + (area.mY + area.mHeight + kGap) - at.mY);
                places.push_back(own + (area.mY - kGap - at.mHeight) - at.mY);
            }
        std::optional<float> best;
        std::ptrdiff_t fewest = 0;
        for (const float top : places) {
            if (!fits(top))
                continue;
            const std::ptrdiff_t n = covered(top);
            if (!best || n < fewest || (n == fewest && std::fabs(top - own) < std::fabs(*best - own))) {
                best = top;
                fewest = n;
            }
        }
        if (best)
            y = best;
    }
    return y;
}

float GamesBase::PlayAreaBottom(float height) const
{
    // A text moved out of the way stays over the scene: the HUD's bar is not the scene.
    return mMenu ? std::min(height, mMenu->GetBarTop()) : height;
}

std::optional<float> GamesBase::ClearTop(const std::function<TRect<float>(float)>& box, float own, float height,
                                         const std::vector<TRect<float>>& areas, size_t count)
{
    const auto fits = [&](float y) {
        const TRect<float> r = box(y);
        if (r.mY < 0.0f || r.mY + r.mHeight > height)
            return false;
        return std::none_of(areas.begin(), areas.begin() + static_cast<std::ptrdiff_t>(count),
                            [&](const TRect<float>& area) { return r.Intersects(area); });
    };
    // Just below or above each area, the nearest to the text's own place first.
    constexpr float kGap = 6.0f;
    const TRect<float> at = box(own);
    std::vector<float> places = {own};
    for (const TRect<float>& area : areas) {
        places.push_back(own + (area.mY + area.mHeight + kGap) - at.mY);
        places.push_back(own + (area.mY - kGap - at.mHeight) - at.mY);
    }
    std::stable_sort(places.begin(), places.end(),
                     [own](float a, float b) { return std::fabs(a - own) < std::fabs(b - own); });
    for (const float y : places)
        if (fits(y))
            return y;
    return std::nullopt;
}

float GamesBase::ShowMessage(const std::string& textId, int duration, float fadeTime)
{
    return ShowMessage(textId, duration, fadeTime, nullptr);
}

float GamesBase::ShowMessage(const std::string& textId, float fadeTime, const Action& endAction)
{
    return ShowMessage(textId, 0, fadeTime, endAction);
}

float GamesBase::ShowMessage(const std::string& textId, int duration, float fadeTime, const Action& endAction)
{
    sHintRequest request;
    request.mTextId = textId;
    request.mDuration = duration;
    request.mFadeTime = fadeTime;
    request.mEndAction = endAction;
    return ShowHintText(request);
}

void GamesBase::ShowModalMessage(const std::string& textId, const Action& endAction)
{
    NoteGameEvent("shown", "lesson");
    ZoomOut();
    ShowMessage(textId, -1, kModalFadeTime, endAction);
    // A lesson's text leaves the things in play in sight where it can, and a pointer already up.
    KeepLessonClearOf(ObjectPointerShown());
    LockMenuButtons(true);
    mCloseHintOnClick = false;
    if (!mMessageLayer)
        ShowModalLayer(false);
    if (mMessageLayer) {
        mMessageLayer->SetHitTestWhenHidden(true);
        mMessageLayer->mLeftPressCallback = [this] { CancelHint(); };
    }
    ShowModalLayer(false);
    SetCatching(mHintFrameLayer, false);
}

void GamesBase::SetHintEndAction(const Action& action)
{
    DropHintEndStep();
    mHintEndAction = action;
    Action held = action;
    const nsFunctionInfo::sFunWrapperImpl<void()> wrapper(&held);
    if (!action || nsFunctionInfo::cFunctionInfoBase::FindByTarget(wrapper) == nullptr)
        return;
    const CommandPtr step = BeginStoryStep(action);
    mHintEndStep = step;
    mHintEndAction = nsFunctionInfo::Transient([this, step] { EndStoryStep(step); });
}

void GamesBase::DropHintEndStep()
{
    const CommandPtr step = std::move(mHintEndStep);
    mHintEndStep = nullptr;
    const std::vector<CommandPtr>& commands = mCommands.GetCommands();
    if (!step || !step->mActive || std::find(commands.begin(), commands.end(), step) == commands.end())
        return;
    step->mActive = false;
    mCommands.RemoveCommand(step);
}

bool GamesBase::HoldsLessonText() const
{
    return LessonWaits() && (mNoticeText.empty() || mHintBox->GetText() != mNoticeText);
}

void GamesBase::EndHint()
{
    mHintOverdue = false;
    SetCatching(mBlockingLayer, false);
    if (mMessageLayer) {
        mMessageLayer->SetHitTestWhenHidden(false);
        mMessageLayer->mLeftPressCallback = nullptr;
    }
    // A box already fading out keeps fading.
    if (mHintBox->IsShowing())
        mHintBox->Hide(true);
    if (mHintFrameLayer) {
        mHintFrameLayer->SetHitTestWhenHidden(false);
        mHintFrameLayer->mLeftPressCallback = nullptr;
    }
    WithdrawCommand(mHintEndCommand);
    if (mHintEndAction) {
        const Action action = std::move(mHintEndAction);
        mHintEndAction = nullptr;
        if (!mLeavingManager)
            action();
    }
    OnModalClick();
    // A zoom still waiting for its object goes on refusing other clicks where the player sees it.
    if (GetZoomObject() && mZoomEndAction && mMessageLayer) {
        mMessageLayer->SetHitTestWhenHidden(true);
        mMessageLayer->mLeftPressCallback = [this] { RefuseLessonClick(); };
    }
}

void GamesBase::DropPassingMessage()
{
    if (!mHintBox || !mHintBox->IsShowing() || !mCloseHintOnClick)
        return;
    EndHint();
    // No fade: a covered scene does not update, and would show the fade-out when uncovered.
    mHintBox->Finish();
}

void GamesBase::CancelHint()
{
    if (mPointArrow) {
        mPointArrow->SetFadeTime(kModalFadeTime);
        mPointArrow->Stop();
    }
    if (const std::shared_ptr<IZoomManager> zoom = System::GetZoomManager())
        zoom->Unfreeze();
    if (mPanelText)
        mHintBox->SetFadeTime(kModalFadeTime);
    LockMenuButtons(false);
    EndHint();
}

void GamesBase::HideHintLayers()
{
    mPanelShown = false;
    HidePanel();
    LockMenuButtons(false);
}

void GamesBase::OnModalClick()
{
    if (mMenu && mObjectZoomActive)
        LockMenuButtons(false);
    // Out of the tracked list too, so a withdrawn step is not saved as pending.
    WithdrawCommand(mZoomOutCommand);
    mHighlighting->StartFade();
    SetCatching(mModalLayer, false);
    if (mMenu)
        mMenu->ShowHoleParticles(0.0f, 0.0f, false);
    mObjectZoomActive = false;
}

void GamesBase::ComputeHintRect()
{
    int width = 0;
    int height = 0;
    GetAppSize(width, height);
    const HintPlacement& placement = Placement();
    if (mHintBox && mHintBox->IsTimed() && mHintBox->IsActive()) {
        const int w = std::max(width * 800 / 1024, static_cast<int>(mHintBox->GetTextWidth()) + 20);
        mHintRectX = static_cast<float>(width / 2 - w / 2);
        mHintRectY = std::fabs(placement.mY);
        mHintRectWidth = static_cast<float>(w);
        mHintRectHeight = static_cast<float>(static_cast<int>(mHintBox->GetTextHeight() + mHintBox->GetLineHeight()));
        return;
    }
    // Nothing shows: a strip below the game area, where no click lands while the offset is positive.
    mHintRectX = static_cast<float>(width) / 2.0f - static_cast<float>(width) * 100.0f / 1024.0f;
    mHintRectY = placement.mY + static_cast<float>(height);
    mHintRectWidth = static_cast<float>(width) * 200.0f / 1024.0f;
    mHintRectHeight = static_cast<float>(height) * 60.0f / 768.0f;
}

void GamesBase::GetHintRect(float& x, float& y, float& width, float& height) const
{
    x = mHintRectX;
    y = mHintRectY;
    width = mHintRectWidth;
    height = mHintRectHeight;
}

// ---------------------------------------------------------------- layers

std::shared_ptr<ButtonEx> GamesBase::PrepareLayer(std::shared_ptr<ButtonEx> layer, bool recreate, int x, int y,
                                                  int width, int height)
{
    if (!layer || recreate)
        layer = CreateLayerButton(nullptr, nullptr, nullptr, 0);
    // Sized with its hit rectangle, so the whole layer takes clicks.
    layer->SetBounds(x, y, width, height);
    layer->SetVisible(false);
    layer->mExclusiveHit = true;
    if (mWidgetManager != nullptr && layer->mParent != nullptr)
        mWidgetManager->BringToFront(layer.get());
    return layer;
}

void GamesBase::ShowModalLayer(bool recreate)
{
    int width = 0;
    int height = 0;
    GetAppSize(width, height);
    mBlockingLayer = PrepareLayer(mBlockingLayer, recreate, 0, 0, width, height);

    if (!mHintFrameLayer || recreate) {
        mHintFrameLayer = CreateLayerButton(nullptr, nullptr, nullptr, 0);
        mHintFrameLayer->SetZoomTransformed(true);
    }
    mHintFrameLayer = PrepareLayer(mHintFrameLayer, false, static_cast<int>(mHintRectX), static_cast<int>(mHintRectY),
                                   static_cast<int>(mHintRectWidth), static_cast<int>(mHintRectHeight));

    mMessageLayer = PrepareLayer(mMessageLayer, recreate, 0, 0, width, height);
    mModalLayer = PrepareLayer(mModalLayer, recreate, 0, 0, width, height);
    mModalLayer->mLeftPressCallback = [this] { OnModalClick(); };
    mPanelLayer = PrepareLayer(mPanelLayer, recreate, 0, 0, width, height);

    if (!mMajorHintScreen)
        mMajorHintScreen = std::make_shared<cFadingSceneScreen>();
    // The name keeps its screen; adding it again builds its full-screen button anew.
    mScreens->AddScreen("MajorHint", mMajorHintScreen);

    mScreens->BringAllToFront();
    // An object a lesson zoomed onto stays above the layers (the menu raises them when it opens over it).
    if (const std::shared_ptr<Widget> object = mZoomObject.lock())
        if (mWidgetManager != nullptr && object->mParent != nullptr)
            object->mParent->BringToFront(object.get());
    if (mMenu)
        mMenu->RaiseWidgets();
}

} // namespace Mivo
