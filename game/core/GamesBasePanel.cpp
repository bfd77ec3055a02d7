// GamesBase: the hint panel with the heroine's portrait over a darkened screen, the highlights, the timed
// message screen, the reveals of traces and observations with their points and notes, and the zooms onto
// objects, rectangles and points.
#include "game/core/GamesBase.h"

#include "app/MivoAppBase.h"
#include "base/IZoomManager.h"
#include "base/System.h"
#include "bindings/BoundCall.h"
#include "game/core/BaseObject.h"
#include "game/core/BaseObjectTable.h"
#include "game/core/Highlighting.h"
#include "game/core/Hint.h"
#include "game/core/HintArrow.h"
#include "game/core/MenuWidget.h"
#include "game/core/SceneOverlays.h"
#include "game/profile/NotebookData.h"
#include "game/profile/PlayerProfile.h"
#include "game/profile/ProfileAccess.h"
#include "graphics/Graphics.h"
#include "graphics/Image.h"
#include "graphics/Renderer.h"
#include "resources/ResourceManager.h"
#include "scene/Scene.h"
#include "widgets/ButtonEx.h"
#include "widgets/ButtonWidget.h"
#include "widgets/WidgetManager.h"
#include "game/core/SoundIds.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>

namespace Mivo {

namespace {

constexpr int kPanelWrapWidth = 400;
constexpr float kLongMessageSeconds = 3600.0f;
constexpr float kLongMessageFade = 0.2f;
constexpr float kHighlightHold = 3600.0f;
constexpr float kTimedMessageDefault = 300.0f;
constexpr float kArrowSeconds = 86400.0f;
constexpr float kArrowOffset = 120.0f;
// The ways round a target a pointer may come from, and how finely the pieces under it are looked for.
constexpr int kArrowWays = 16;
constexpr float kArrowProbeStep = 4.0f;
constexpr float kArrowFade = 0.2f;
const char* const kRefusedClickSound = Snd::SND_COMMON_CLICK;
constexpr int kTraceHole = 256;
constexpr int kNoteLetter = 1;
constexpr int kNoteTrace = 2;
constexpr int kNoteObservation = 4;
// A trace or a zoom target under the hint box moves the next box this far down.
constexpr float kTraceHintDrop = 300.0f;
constexpr float kObjectHintDrop = 350.0f;

std::string gPortraitImage;
// A panel-closed hook that closes a panel again does not run the hook a second time.
bool gInPanelClosed = false;

std::shared_ptr<NotebookInfo> Notebook()
{
    MivoAppBase* app = GetMivoApp();
    return app != nullptr ? NotebookOf(app) : nullptr;
}

void AddProfilePoints(int points)
{
    if (const std::shared_ptr<PlayerProfile> profile = GetCurrentProfile())
        profile->AddPoints(points);
}

} // namespace

void GamesBase::SetPortraitImage(const std::string& imageId)
{
    gPortraitImage = imageId;
}

bool GamesBase::ShowsObject(const BaseObject& object) const
{
    return object.GetOwner() == this && object.IsShown();
}

void GamesBase::ArrowStart(const HintArrow& arrow, const Widget* target, float x, float y, bool showFrame,
                           float& startX, float& startY) const
{
    startX = x < 512.0f ? x + kArrowOffset : x - kArrowOffset;
    startY = y < 384.0f ? y + kArrowOffset : y - kArrowOffset;
    const auto piecesUnder = PiecesUnder(target, x, y);
    int fewest = piecesUnder(arrow.GetCoveredPoints(startX, startY, x, y, showFrame, kArrowProbeStep));
    if (fewest == 0)
        return;
    // Around the target at the same distance, nearest to the usual way first; a way whose pointer would leave the
    // play area is no way.
    int width = 0;
    int height = 0;
    GetGameSize(width, height);
    const float bottom = PlayAreaBottom(static_cast<float>(height));
    const float usual = std::atan2(startY - y, startX - x);
    const float distance = std::hypot(startX - x, startY - y);
    const float turn = 2.0f * static_cast<float>(MivoTransform2D::kPi) / static_cast<float>(kArrowWays);
    for (int k = 1; k < kArrowWays; ++k) {
        const float angle = usual + turn * static_cast<float>(k % 2 == 1 ? (k + 1) / 2 : -(k / 2));
        const float fromX = x + distance * std::cos(angle);
        const float fromY = y + distance * std::sin(angle);
        const std::vector<MivoVector2> points = arrow.GetCoveredPoints(fromX, fromY, x, y, showFrame, kArrowProbeStep);
        if (std::any_of(points.begin(), points.end(), [&](const MivoVector2& p) {
                return p.x < 0.0f || p.y < 0.0f || p.x > static_cast<float>(width) || p.y > bottom;
            }))
            continue;
        const int count = piecesUnder(points);
        if (count < fewest) {
            fewest = count;
            startX = fromX;
            startY = fromY;
            if (count == 0)
                return;
        }
    }
}

std::function<int(const std::vector<MivoVector2>&)> GamesBase::PiecesUnder(const Widget* target, float x,
                                                                          float y) const
{
    if (mWidgetManager == nullptr)
        return [](const std::vector<MivoVector2>&) { return 0; };
    // The pieces: buttons with a picture a player clicks, each with the place of its parent, as the hit test
    // carries a point down the tree.
    struct sPiece {
        Widget* mWidget;
        float mX;
        float mY;
    };
    std::vector<sPiece> pieces;
    // The screen's own: its children and the buttons it made at the top of the tree (its HUD's among them).
    const auto made = [this](const Widget* widget) {
        return widget == this ||
               std::find(mManagedWidgets.begin(), mManagedWidgets.end(), widget) != mManagedWidgets.end();
    };
    // A piece drawn but not taking clicks yet is in sight all the same; an object not drawn now is not.
    const auto drawn = [this](const ButtonWidget& button) {
        const BaseObject* object = BaseObjectTable::GetSlot(button.mId - BaseObject::kButtonIdBase);
        return object == nullptr || object->GetButton().get() != &button || ShowsObject(*object);
    };
    const std::function<void(const WidgetContainer&, float, float, bool)> collect =
        [&](const WidgetContainer& container, float left, float top, bool own) {
            for (Widget* widget : container.GetChildren()) {
                if (!(widget->mVisible || widget->mHitTestWhenHidden))
                    continue;
                const bool ours = own || made(widget);
                collect(*widget, left + widget->mX, top + widget->mY, ours);
                const auto* button = dynamic_cast<const ButtonWidget*>(widget);
                if (ours && widget != target && widget->mMouseVisible && button != nullptr &&
                    !(button->mButtonImageId.empty() && button->mHitMaskImageId.empty()) && drawn(*button))
                    pieces.push_back({widget, left, top});
            }
        };
    collect(*mWidgetManager, 0.0f, 0.0f, false);
    const auto takes = [](const sPiece& piece, float px, float py) {
        int mx = static_cast<int>(std::floor(px - piece.mX));
        int my = static_cast<int>(std::floor(py - piece.mY));
        piece.mWidget->ToZoomedPoint(&mx, &my);
        return piece.mWidget->ContainsInset(mx, my) &&
               piece.mWidget->IsPointVisible(mx - static_cast<int>(piece.mWidget->mX),
                                             my - static_cast<int>(piece.mWidget->mY));
    };
    // What lies at the point itself is what the pointer points at.
    pieces.erase(std::remove_if(pieces.begin(), pieces.end(), [&](const sPiece& piece) { return takes(piece, x, y); }),
                 pieces.end());
    std::vector<TRect<float>> words = GetWordsKeptInSight();
    words.erase(std::remove_if(words.begin(), words.end(), [&](const TRect<float>& box) { return box.Contains(x, y); }),
                words.end());
    return [pieces = std::move(pieces), words = std::move(words), takes](const std::vector<MivoVector2>& points) {
        int count = 0;
        for (const MivoVector2& point : points) {
            const bool onPiece = std::any_of(pieces.begin(), pieces.end(),
                                             [&](const sPiece& piece) { return takes(piece, point.x, point.y); });
            const bool onWords = std::any_of(words.begin(), words.end(),
                                             [&](const TRect<float>& box) { return box.Contains(point.x, point.y); });
            count += onPiece || onWords ? 1 : 0;
        }
        return count;
    };
}

// ---------------------------------------------------------------- panel

void GamesBase::ShowPanel(const std::string& textId, float duration, float fadeTime, const Action& endAction)
{
    mPanelX = mPanelDefaultX;
    mPanelY = mPanelDefaultY;
    mPanelPortrait = true;
    mPanelDimming = true;
    mPanelFlag = true;
    if (!mPanelLayer)
        ShowModalLayer(false);
    if (mPanelLayer) {
        mPanelLayer->SetHitTestWhenHidden(true);
        mPanelLayer->mLeftPressCallback = [this] {
            if (HoldsLessonPanel()) {
                RefuseLessonClick();
                return;
            }
            const bool onText = mWidgetManager != nullptr &&
                                PanelDrawnAt(mWidgetManager->mLastMouseX, mWidgetManager->mLastMouseY);
            HidePanel();
            // A click on the dimmed scene beside the text was aimed at what the player saw there (a search's
            // object): it goes there too once the layer lets it through. A click on the text or the portrait only
            // puts them away, and so does one when putting the text away brought up a layer of its own (the
            // panel's highlight), which takes clicks.
            if (onText || mWidgetManager == nullptr || !mPanelLayer || mLeavingManager)
                return;
            const int x = mWidgetManager->mLastMouseX;
            const int y = mWidgetManager->mLastMouseY;
            const Widget* under = mWidgetManager->GetWidgetAt(x, y, nullptr, nullptr);
            for (const std::shared_ptr<ButtonEx>& layer :
                 {mPanelLayer, mModalLayer, mMessageLayer, mBlockingLayer, mHintFrameLayer})
                if (under == nullptr || under == layer.get())
                    return;
            mWidgetManager->KeepClick(mPanelLayer.get(), x, y);
        };
    }
    mLessonPanel = false;
    mPanelOverdue = false;
    mPanelText->SetWrapWidth(static_cast<float>(kPanelWrapWidth));
    mPanelText->SetText(textId);
    mPanelText->Show(duration);
    // The end of an earlier panel must not close this one.
    WithdrawCommand(mPanelCommand);
    mPanelCommand = AddTrackedCommand(nsFunctionInfo::Transient([this] {
                                          if (HoldsLessonPanel())
                                              mPanelOverdue = true;
                                          else
                                              HidePanel();
                                      }),
                                      0.0f, duration);
    mPanelText->SetFadeTime(fadeTime);
    mPanelEndAction = endAction;
    mPanelHighlight = false;
    ShowModalLayer(false);
    LockMenuButtons(true);
    PassClicksUnderTextsComingUp();
}

void GamesBase::ShowLongMessage(const std::string& textId, const Action& endAction)
{
    ZoomOut();
    if (mPanelText->IsActive())
        HideHintLayers();
    ShowPanel(textId, kLongMessageSeconds, kLongMessageFade, endAction);
    mPanelPortrait = false;
    mPanelDimming = false;
    mPanelShown = true;
    if (mPanelLayer)
        mPanelLayer->SetHitTestWhenHidden(true);
    // The words of a lesson already pointing at its object leave it, its pointer and the place's words in sight.
    if (GetZoomObject())
        KeepLessonClearOf(ObjectPointerShown());
}

bool GamesBase::HoldsLessonPanel() const
{
    return mLessonPanel && LessonWaits() && mPanelText->IsShowing();
}

void GamesBase::KeepPanelClearOf(const std::vector<TRect<float>>& sceneAreas,
                                 const std::vector<TRect<float>>& gameAreas,
                                 const std::vector<TRect<float>>& sceneThings)
{
    if ((sceneAreas.empty() && gameAreas.empty() && sceneThings.empty()) || !mPanelText->IsShowing())
        return;
    int width = 0;
    int height = 0;
    GetAppSize(width, height);
    const auto box = [this](float y) { return PanelBoxAt(y); };
    std::vector<TRect<float>> shown = gameAreas;
    for (const TRect<float>& area : ScenesToGame(sceneAreas))
        shown.push_back(area);
    if (const std::optional<float> y = ClearOfAll(box, static_cast<float>(mPanelY),
                                                  PlayAreaBottom(static_cast<float>(height)), shown,
                                                  ScenesToGame(sceneThings)))
        mPanelY = static_cast<int>(std::lround(*y));
}

TRect<float> GamesBase::PanelBoxAt(float y) const
{
    // As DrawPanel draws it.
    const float middle = std::trunc(mPanelText->GetTextHeight() + mPanelText->GetLineHeight()) * 0.5f;
    TRect<float> r;
    mPanelText->BoxFor(static_cast<float>(mPanelX) - mPanelText->GetTotalWidth() * 0.5f, y - middle, r.mX, r.mY,
                       r.mWidth, r.mHeight);
    return r;
}

void GamesBase::HidePanel()
{
    mLessonPanel = false;
    mPanelOverdue = false;
    if (mPanelLayer)
        mPanelLayer->SetHitTestWhenHidden(false);
    if (mPanelText->IsShowing()) {
        // A long message fades out too when it is clicked away; only a panel runs the closed hook.
        mPanelText->Hide(true);
        if (!mPanelShown && !gInPanelClosed && !mLeavingManager) {
            gInPanelClosed = true;
            OnPanelClosed();
            gInPanelClosed = false;
        }
    }
    WithdrawCommand(mPanelCommand);
    LockMenuButtons(false);
    if (mPanelEndAction) {
        const Action action = std::move(mPanelEndAction);
        mPanelEndAction = nullptr;
        if (!mLeavingManager)
            action();
    }
    if (mPanelHighlight) {
        mPanelHighlight = false;
        if (mLeavingManager)
            return;
        ShowHighlightAt(mPanelHighlightX, mPanelHighlightY, 2.0f, 170, 250, 0.2f);
        if (mModalLayer)
            mModalLayer->SetHitTestWhenHidden(true);
        if (mMenu) {
            const MivoVector2 at = SceneToGame(mPanelHighlightX, mPanelHighlightY);
            mMenu->ShowHoleParticles(at.x, at.y, true);
        }
    }
}

void GamesBase::SetPanelHighlightPoint(float x, float y)
{
    mPanelHighlight = true;
    mPanelHighlightX = x;
    mPanelHighlightY = y;
}

Image* GamesBase::PanelPortrait() const
{
    if (!mPanelPortrait || gPortraitImage.empty())
        return nullptr;
    ResourceManager* resources = GetGlobalResourceManager();
    return resources != nullptr && resources->HasImage(gPortraitImage) ? resources->GetImage(gPortraitImage) : nullptr;
}

TPoint<float> GamesBase::PanelPortraitPlace(const Image& portrait) const
{
    int width = 0;
    int height = 0;
    GetAppSize(width, height);
    return {100.0f, static_cast<float>(height) - portrait.GetHeight() - 55.0f};
}

bool GamesBase::PanelDrawnAt(int x, int y) const
{
    const auto inside = [x, y](float left, float top, float width, float height) {
        return x >= left && x < left + width && y >= top && y < top + height;
    };
    float left = 0.0f;
    float top = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    if (mPanelText->GetDrawnBox(left, top, width, height) && inside(left, top, width, height))
        return true;
    const Image* portrait = PanelPortrait();
    if (portrait == nullptr)
        return false;
    const TPoint<float> place = PanelPortraitPlace(*portrait);
    return inside(place.mX, place.mY, static_cast<float>(portrait->GetWidth()),
                  static_cast<float>(portrait->GetHeight()));
}

void GamesBase::DrawPanel(Graphics* g)
{
    const int alpha = mPanelText->GetAlpha();
    int width = 0;
    int height = 0;
    GetAppSize(width, height);
    if (mPanelDimming) {
        g->SetColor(Color(0, 0, 0, static_cast<int>(0.65f * static_cast<float>(alpha))));
        g->SetDrawMode(0);
        g->SetBlendEnabled(true);
        g->FillRect(0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height));
    }
    g->SetColor(Color(255, 255, 255, std::clamp(alpha, 0, 255)));
    if (Image* portrait = PanelPortrait()) {
        const TPoint<float> place = PanelPortraitPlace(*portrait);
        g->DrawImage(portrait, place.mX, place.mY);
    }
    mPanelText->Draw(g, static_cast<float>(mPanelX) - mPanelText->GetTotalWidth() * 0.5f,
                     static_cast<float>(mPanelY));
}

// ---------------------------------------------------------------- highlights and the timed message

void GamesBase::ShowHighlight(float duration, uint8_t alpha, float fadeTime)
{
    mHighlighting->Start(kHighlightHold, alpha, fadeTime);
    WithdrawCommand(mZoomOutCommand);
    mZoomOutCommand = AddTrackedCommand(nsFunctionInfo::Transient([this] { OnModalClick(); }), 0.0f, duration);
    mObjectZoomActive = true;
}

void GamesBase::ShowHighlightAt(float x, float y, float duration, uint8_t alpha, int holeSize, float fadeTime)
{
    if (mMenu && !mObjectZoomActive)
        LockMenuButtons(true);
    ShowHighlight(duration, alpha, fadeTime);
    mHighlighting->AddSpot(static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)), holeSize);
}

void GamesBase::ShowTimedMessage(const std::shared_ptr<Scene>& scene)
{
    float seconds = kTimedMessageDefault;
    if (scene)
        scene->GetFloatVar("DisplayTime", seconds, kTimedMessageDefault);
    if (!mMajorHintScreen)
        ShowModalLayer(false);
    mMajorHintScreen->SetDisplayTime(seconds);
    mMajorHintScreen->SetScene(scene);
    mMajorHintScreen->Show();
    // The text itself is not saved, so neither is its hiding: a continued location shows no text to hide. What
    // is to follow the text is a story step (SetTimedMessageCallback).
    const std::weak_ptr<cFadingSceneScreen> screen = mMajorHintScreen;
    AddCommand(nsFunctionInfo::Transient([screen] {
                   if (const std::shared_ptr<cFadingSceneScreen> shown = screen.lock())
                       shown->Hide();
               }),
               0.0f, seconds, false);
    ZoomOut();
}

void GamesBase::SetTimedMessageCallback(const Action& action)
{
    if (!mMajorHintScreen)
        ShowModalLayer(false);
    if (!action) {
        mMajorHintScreen->SetOnDeactivated(nullptr);
        return;
    }
    // A save while the text shows holds what follows it; a continue runs it.
    const CommandPtr step = BeginStoryStep(action);
    mMajorHintScreen->SetOnDeactivated(nsFunctionInfo::Transient([this, step] { EndStoryStep(step); }));
}

// ---------------------------------------------------------------- reveals

float GamesBase::RevealTrace(float x, float y, const std::string& location, const std::string& name,
                             const std::string& content, const std::string& textId, float fadeTime, bool noPoints)
{
    if (IsUnderHintBox(SceneToGame(x, y)))
        UseAlternateHintPositionOnce(kTraceHintDrop);
    if (mMenu)
        mMenu->FlashNote();
    if (!noPoints) {
        if (mMenu)
            mMenu->AddPoints(mTracePoints);
        AddProfilePoints(mTracePoints);
    }
    if (!textId.empty())
        PlaySound(SND_COMMON_HMMM_01, 0, 0.8, false, 0.0f);
    const float shown = ShowMessage(textId, 0, fadeTime);
    if (shown != 0.0f && mBlockingLayer)
        mBlockingLayer->SetHitTestWhenHidden(true);
    ShowHighlight(shown, 192, fadeTime);
    mHighlighting->AddSpot(static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)), kTraceHole);
    if (!noPoints && GetCurrentProfile())
        if (const std::shared_ptr<GameStatsCollector> stats = CurrentStatsCollector())
            stats->ReportTrace();
    if (mMenu)
        mMenu->FlyToNotebook(x, y);
    if (const std::shared_ptr<NotebookInfo> notebook = Notebook())
        notebook->AddNote(kNoteTrace, location, name, content);
    return shown;
}

void GamesBase::RevealObservation(float x, float y, const std::string& location, const std::string& name,
                                  const std::string& content, const std::string& textId, float fadeTime)
{
    if (mMenu) {
        mMenu->FlashNote();
        mMenu->AddPoints(mObservationPoints);
    }
    AddProfilePoints(mObservationPoints);
    if (!textId.empty())
        PlaySound(SND_COMMON_HMMM_02, 0, 1.0, false, 0.0f);
    ShowMessage(textId, 0, fadeTime);
    if (mScene == nullptr) {
        SpawnParticles(PARTICLE_COMMON_OBSERVABLE, x, y, true);
    } else {
        const std::string object = "_root." + name;
        // A name without a clip of its own is no miss: the particles go on the root.
        AttachParticleClip(PARTICLE_COMMON_OBSERVABLE, mScene->FindClip(object, 0) ? object : std::string("_root"),
                           "__ObsParticleClip" + name);
    }
    if (GetCurrentProfile())
        if (const std::shared_ptr<GameStatsCollector> stats = CurrentStatsCollector())
            stats->ReportObservation();
    if (mMenu)
        mMenu->FlyToNotebook(x, y);
    if (const std::shared_ptr<NotebookInfo> notebook = Notebook())
        notebook->AddNote(kNoteObservation, location, name, content);
}

void GamesBase::AddNotebookTexts(const std::string& baseId, const std::string& location)
{
    MivoAppBase* app = mApp != nullptr ? mApp : GetMivoApp();
    if (app == nullptr)
        return;
    std::vector<std::string> found;
    std::wstring text;
    for (int i = 1;; ++i) {
        const std::string id = baseId + std::to_string(i);
        if (!app->FindString(id, text))
            break;
        found.push_back(id);
    }
    if (found.empty())
        return;
    if (const std::shared_ptr<NotebookInfo> notebook = Notebook())
        notebook->AddNoteVariant(kNoteLetter, location, baseId, found);
}

// ---------------------------------------------------------------- zooms

void GamesBase::ZoomToRect(float x, float y, float width, float height)
{
    if (const std::shared_ptr<IZoomManager> zoom = System::GetZoomManager())
        zoom->StartZoomTo(x + width * 0.5f, y + height * 0.5f, 1.0f, 0.5f);
}

void GamesBase::ZoomToObject(const std::shared_ptr<Widget>& button, const Action& endAction,
                             const std::string& arrowText, double zoomValue)
{
    if (!button)
        return;
    // A passing text still up (the description the last click showed) gives way to the lesson's long message:
    // held through the wait, it would stand where the player looks for what to click. A notice waits for its click.
    if (endAction && mPanelText->IsShowing() && mHintBox->IsShowing() && mCloseHintOnClick &&
        (mNoticeText.empty() || mHintBox->GetText() != mNoticeText))
        EndHint();
    LockMenuButtons(true);
    button->mExclusiveHit = true;
    // The object takes the click that ends the zoom: it goes above the modal layers, which also catch clicks.
    if (button->mParent != nullptr)
        button->mParent->BringToFront(button.get());
    button->mClickCallback = [this](Widget* clicked) { EndObjectHighlight(clicked); };
    mZoomObject = button;
    if (mWidgetManager != nullptr)
        mWidgetManager->mExclusiveHitTest = true;
    const TPoint<int> at = button->GetAbsPos();
    MivoVector2 c(static_cast<float>(at.mX + button->mWidth / 2), static_cast<float>(at.mY + button->mHeight / 2));
    const std::shared_ptr<IZoomManager> zoom = System::GetZoomManager();
    if (zoom) {
        zoom->StartZoomTo(c.x, c.y, static_cast<float>(zoomValue), 0.5f);
        zoom->SetZoom(zoomValue);
        zoom->SetCenter(c.x, c.y);
        zoom->Recalculate();
    }
    if (!button->IsZoomTransformed())
        c = SceneToGame(c.x, c.y);
    if (mHintBox->IsActive() && IsUnderHintBox(c))
        UseAlternateHintPositionOnce(kObjectHintDrop);
    TRect<float> object(static_cast<float>(at.mX), static_cast<float>(at.mY), static_cast<float>(button->mWidth),
                        static_cast<float>(button->mHeight));
    if (!button->IsZoomTransformed()) {
        const MivoVector2 a = SceneToGame(object.mX, object.mY);
        const MivoVector2 b = SceneToGame(object.mX + object.mWidth, object.mY + object.mHeight);
        object = TRect<float>(a.x, a.y, b.x - a.x, b.y - a.y);
    }
    if (mObjectArrow) {
        mObjectArrow->GetHint()->SetText(arrowText);
        // A button of the bar carries its words in its middle: the arrow stops at its rim.
        mObjectArrow->SetTargetBox(mMenu && mMenu->IsBarButton(button.get()) ? std::optional<TRect<float>>(object)
                                                                              : std::nullopt);
        float startX = 0.0f;
        float startY = 0.0f;
        ArrowStart(*mObjectArrow, button.get(), c.x, c.y, true, startX, startY);
        mObjectArrow->Start(startX, startY, c.x, c.y, kArrowSeconds, true);
    }
    // The text of the lesson leaves the object it points at in sight, then the pointer, then the board.
    std::vector<TRect<float>> shown = {object};
    if (mObjectArrow)
        for (const TRect<float>& area : mObjectArrow->GetDrawnAreas())
            shown.push_back(area);
    if (zoom)
        zoom->Freeze();
    mZoomEndAction = endAction;
    mTextEndsWait = false;
    // A long message up as the lesson begins to wait is the lesson's text: it stays in sight of the object and
    // the pointer, and its layer lets every click through, to the object or to the layer that refuses the rest.
    mLessonPanel = endAction && mPanelText->IsShowing();
    if (mLessonPanel)
        mLessonWords = mPanelText->GetText();
    else
        mLessonWords = mHintBox->IsShowing() ? mHintBox->GetText() : std::string();
    KeepLessonClearOf(shown);
    if (mLessonPanel) {
        if (mPanelLayer)
            mPanelLayer->SetHitTestWhenHidden(false);
        // The way to the menu stays open, as it did when a click sent such a message away: the player may leave.
        if (mMenu) {
            mMenu->SetAllButtonsLocked(false);
            mMenu->SetButtonsLocked(true);
        }
    }
    // A zoom that waits for its object (it has an end step) answers every other click until the object is
    // clicked; one that only shows the object leaves the clicks to the text, as does a text shown after this.
    if (endAction && !mMessageLayer)
        ShowModalLayer(false);
    if (endAction && mMessageLayer) {
        mMessageLayer->SetHitTestWhenHidden(true);
        mMessageLayer->mLeftPressCallback = [this] { RefuseLessonClick(); };
    }
}

void GamesBase::RefuseLessonClick()
{
    if (!GetZoomObject())
        return;
    // A click on the lesson's own text is refused too, as the text says what the lesson waits for; unless the
    // text closes the lesson.
    if (mTextEndsWait && mWidgetManager != nullptr && mHintBox->IsShowing()) {
        float x = 0.0f;
        float y = 0.0f;
        float width = 0.0f;
        float height = 0.0f;
        GetHintRect(x, y, width, height);
        const float mouseX = static_cast<float>(mWidgetManager->mLastMouseX);
        const float mouseY = static_cast<float>(mWidgetManager->mLastMouseY);
        if (mouseX >= x && mouseX < x + width && mouseY >= y && mouseY < y + height) {
            CancelHint();
            return;
        }
    }
    if (mObjectArrow)
        mObjectArrow->Pulse();
    PlaySound(kRefusedClickSound, 0, 1.0, false, 0.0f);
}

void GamesBase::ZoomToPoint(const std::string& textId, float x, float y, const Action& endAction, bool catchClicks,
                            bool arrowFrame)
{
    if (IsUnderHintBox(SceneToGame(x, y)))
        UseAlternateHintPositionOnce(kTraceHintDrop);
    if (!textId.empty())
        ShowMessage(textId, static_cast<int>(kArrowSeconds), kArrowFade, endAction);
    LockMenuButtons(true);
    mCloseHintOnClick = false;
    if (mMessageLayer && catchClicks) {
        mMessageLayer->SetHitTestWhenHidden(true);
        mMessageLayer->mLeftPressCallback = [this] { CancelHint(); };
        ShowModalLayer(false);
    } else if (mHintFrameLayer) {
        mHintFrameLayer->SetHitTestWhenHidden(false);
    }
    const std::shared_ptr<IZoomManager> zoom = System::GetZoomManager();
    if (!zoom)
        return;
    if (!mPointArrow) {
        zoom->StartZoomAt(0.0f, 0.5f);
    } else {
        zoom->StartZoomTo(x, y, 0.0f, 0.5f);
        zoom->SetZoom(0.0);
        zoom->SetCenter(x, y);
        zoom->Recalculate();
        const MivoVector2 target = SceneToGame(x, y);
        float startX = 0.0f;
        float startY = 0.0f;
        ArrowStart(*mPointArrow, nullptr, target.x, target.y, arrowFrame, startX, startY);
        mPointArrow->Start(startX, startY, target.x, target.y, kArrowSeconds, arrowFrame);
        // The text leaves the pointer in sight, and the pointer its words.
        KeepLessonClearOf(mPointArrow->GetDrawnAreas());
    }
    zoom->Freeze();
}

void GamesBase::EndObjectHighlight(Widget* button)
{
    if (button != nullptr)
        button->mClickCallback = nullptr;
    mLessonWords.clear();
    if (mObjectArrow) {
        mObjectArrow->SetFadeTime(kArrowFade);
        mObjectArrow->Stop();
    }
    if (const std::shared_ptr<IZoomManager> zoom = System::GetZoomManager())
        zoom->Unfreeze();
    // The zoom is over: every widget takes clicks again. The message layer goes back to the text still up, if
    // any: a click on it sends the text away.
    const bool waited = GetZoomObject() != nullptr;
    ClearExclusiveHitTest();
    if (waited && mMessageLayer) {
        const bool modalText = mHintBox->IsShowing() && !mCloseHintOnClick;
        mMessageLayer->SetHitTestWhenHidden(modalText);
        mMessageLayer->mLeftPressCallback = modalText ? std::function<void()>([this] { CancelHint(); }) : nullptr;
    }
    if (mZoomEndAction) {
        const Action action = std::move(mZoomEndAction);
        mZoomEndAction = nullptr;
        // A text whose time ran out during the wait goes now, before the next step shows its own.
        if (mHintOverdue)
            EndHint();
        if (mPanelOverdue)
            HidePanel();
        else if (mLessonPanel && mPanelLayer && mPanelText->IsShowing())
            mPanelLayer->SetHitTestWhenHidden(true);
        mLessonPanel = false;
        action();
    }
}

void GamesBase::CancelHintAndZoom()
{
    CancelHint();
    HideHintLayers();
    ZoomOut();
}

} // namespace Mivo
