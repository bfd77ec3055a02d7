// TGameBaseWidget: the per-frame update, the cover, created buttons, the starters and the saved state.
#include "game/core/GameBaseWidget.h"

#include <algorithm>

#include "app/MivoAppBase.h"
#include "bindings/BoundCall.h"
#include "graphics/Image.h"
#include "graphics/Renderer.h"
#include "resources/ResourceManager.h"
#include "scene/Controlers.h"
#include "scene/Fader.h"
#include "scene/TransformTree.h"
#include "scene/WidgetFader.h"
#include "scene/pyxParticleManager.h"
#include "widgets/ButtonEx.h"
#include "widgets/ButtonWidget.h"
#include "widgets/HitMask.h"
#include "widgets/WidgetManager.h"

#include <boost/archive/binary_iarchive.hpp>
#include <boost/archive/binary_oarchive.hpp>

namespace Mivo {

namespace {

// The cover's fade-out: its rate per second and its length.
constexpr float kCoverFadeRate = -2.5f;
constexpr float kCoverFadeTime = 0.4f;
// Marks the moves a frozen scene still runs.
constexpr const char* kSlideInTag = "slide-in";
// A slide-in run to its end goes in steps of this many seconds, a bounded number of them.
constexpr float kSlideInStep = 0.05f;
constexpr int kSlideInStepLimit = 200;

// A controller on the target, run for the duration after the delay by its registered per-frame member.
template <class Controler, class Rate, class Target>
TCommandManager::CommandPtr Schedule(TCommandManager& manager, const Rate& rate, const std::shared_ptr<Target>& target,
                                     float duration, float delay, bool saved = true)
{
    const auto controller = std::make_shared<Controler>(rate, target);
    const auto command = manager.AddUpdateCommand(
        nsFunctionInfo::Bind(&Controler::mUpdate, controller, std::placeholders::_1), duration, delay);
    command->mSaved = saved;
    return command;
}

template <class Controler, class Rate>
TCommandManager::CommandPtr ScheduleOnTransform(TCommandManager& manager, const Rate& rate,
                                                std::shared_ptr<TTransform> target, float duration, float delay,
                                                bool saved)
{
    // Nothing else refers to a private transform: the command runs its course and nothing visible moves.
    if (!target)
        target = std::make_shared<TTransform>();
    return Schedule<Controler>(manager, rate, target, duration, delay, saved);
}

} // namespace

TGameBaseWidget::TGameBaseWidget(MivoAppBase* app)
    : mFont(nullptr), mFrozen(false), mStarting(false), mClosing(false), mApp(app),
      mParticles(std::make_shared<PYX::pyxParticleManager>())
{
}

TGameBaseWidget::~TGameBaseWidget() = default;

void TGameBaseWidget::GetGameSize(int& width, int& height) const
{
    if (mApp != nullptr) {
        width = mApp->GetWidth();
        height = mApp->GetHeight();
        return;
    }
    GetAppSize(width, height);
}

void TGameBaseWidget::AddedToManager(WidgetManager* manager)
{
    Widget::AddedToManager(manager);
    if (mCoverImageId.empty())
        return;
    // A scene added again (a menu coming back) replaces its cover: the old one leaves the managed list first, so
    // no pointer to it outlives it there.
    if (mCover) {
        if (manager != nullptr && manager->HasWidget(mCover.get()))
            manager->RemoveWidget(mCover.get());
        mManagedWidgets.erase(std::remove(mManagedWidgets.begin(), mManagedWidgets.end(), mCover.get()),
                              mManagedWidgets.end());
    }
    // A cover image the resource manager does not hold still makes a cover; it draws nothing.
    mCover = std::make_shared<TWidgetFader>(mCoverImageId);
    mCover->SetValue(1.0f);
    mCover->SetDisabled(true);
    int width = 0;
    int height = 0;
    GetGameSize(width, height);
    mCover->SetSize(width, height);
    AddManagedWidget(mCover.get(), manager);
}

void TGameBaseWidget::UpdateF(float dt)
{
    Widget::UpdateF(dt);
    if (!mFrozen) {
        mCommands.Update(dt);
        if (mParticles)
            mParticles->Update(dt);
    } else {
        // A popup holds the scene's steps, not a pointer sliding in to its place.
        mCommands.UpdateTagged(kSlideInTag, dt);
    }
    MarkDirty();
}

void TGameBaseWidget::KeyDown(int key)
{
    if (key == 27)
        ButtonDepress(kEscapeButtonId);
}

void TGameBaseWidget::ButtonDepress(int id)
{
    switch (id) {
    case kStartButtonId:
        mStarting = true;
        StartSceneInit();
        mStarting = false;
        break;
    case kCloseButtonId:
        Close();
        break;
    case kEscapeButtonId:
        OnEscape();
        break;
    default:
        break;
    }
}

void TGameBaseWidget::Close()
{
    mClosing = true;
    CloseScene();
    mClosing = false;
}

void TGameBaseWidget::OnEscape() {}

void TGameBaseWidget::HideCover()
{
    if (!mCover)
        return;
    mCover->SetDisabled(true);
    mCover->SetVisible(false);
    mCover->SetValue(0.0f);
}

void TGameBaseWidget::BringCoverToFront()
{
    if (mCover && mWidgetManager != nullptr)
        mWidgetManager->BringToFront(mCover.get());
}

std::shared_ptr<PYX::pyxParticleManager> TGameBaseWidget::GetParticleManager() const
{
    return mParticles;
}

void TGameBaseWidget::mReset()
{
    if (mParticles)
        mParticles->KillAll();
}

void TGameBaseWidget::DrawParticles(Graphics* g)
{
    if (mParticles)
        mParticles->Render(g);
}

std::shared_ptr<ButtonWidget> TGameBaseWidget::CreateButton(WidgetContainer* container, const std::wstring& label,
                                                            const char* imageId, int id)
{
    if (container == nullptr)
        container = mWidgetManager;
    const auto button = std::make_shared<ButtonWidget>(id, this);
    button->SetFont(mFont);
    button->mLabel = label;
    button->mButtonImageId = imageId != nullptr ? imageId : "";
    button->SetShowFingerFlag(true);
    // A button whose image is unknown keeps its default size.
    ResourceManager* resources = GetGlobalResourceManager();
    if (resources != nullptr && !button->mButtonImageId.empty() && resources->HasImage(button->mButtonImageId)) {
        if (const Image* image = resources->GetImage(button->mButtonImageId))
            button->SetBounds(0, 0, static_cast<int>(image->GetWidth()), static_cast<int>(image->GetHeight()));
    }
    mManagedWidgets.push_back(button.get());
    if (container != nullptr)
        container->AddWidget(button.get());
    return button;
}

void TGameBaseWidget::HitWherePictureIs(ButtonWidget& button, const std::string& imageId)
{
    ResourceManager* resources = GetGlobalResourceManager();
    if (resources == nullptr || imageId.empty() || !resources->HasImage(imageId))
        return;
    auto mask = std::make_shared<HitMask>();
    if (!mask->BuildFromImage(resources->GetImage(imageId)) || mask->IsEmpty())
        return;
    mask->mThreshold = ButtonEx::kHitMaskThreshold;
    button.mHitMask = std::move(mask);
    button.mHitMaskImageId = imageId;
    button.mUseHitMask = true;
}

float TGameBaseWidget::GetLeaveDelay()
{
    return 0.0f;
}

std::shared_ptr<TFader> TGameBaseWidget::StartFader(const std::string& imageId, float fadeInTime, float fadeOutTime,
                                                    float holdTime, float fadeInAmount, float fadeOutAmount,
                                                    const std::shared_ptr<TTransformTree>& parent,
                                                    std::shared_ptr<TTransformTree>* node)
{
    const auto fader = std::make_shared<TFader>(imageId);
    std::shared_ptr<TTransformTree> tree;
    if (parent || node != nullptr) {
        tree = std::make_shared<TTransformTree>();
        tree->SetRenderable(fader);
        if (parent)
            parent->AddChild(tree);
        if (node != nullptr)
            *node = tree;
    }

    CommandPtr last;
    if (fadeInTime > 0.0f)
        last = Schedule<cFaderControler>(mCommands, fadeInAmount / fadeInTime, fader, fadeInTime, 0.0f);
    else
        fader->SetValue(fadeInAmount);
    // Both fades count from now.
    if (fadeOutTime > 0.0f)
        last = Schedule<cFaderControler>(mCommands, -(fadeOutAmount / fadeOutTime), fader, fadeOutTime,
                                         fadeInTime + holdTime);
    if (last && parent) {
        // Unnamed: a fade loaded from a save runs to its end but leaves the node in place.
        const std::weak_ptr<TTransformTree> weakParent = parent;
        const std::weak_ptr<TTransformTree> weakTree = tree;
        last->AddFinishFunction(nsFunctionInfo::Transient([weakParent, weakTree] {
            if (const auto owner = weakParent.lock())
                owner->RemoveChild(weakTree.lock());
        }));
    }
    return fader;
}

TGameBaseWidget::CommandPtr TGameBaseWidget::StartMove(std::shared_ptr<TTransform> target, float vx, float vy,
                                                       float duration, float delay, bool saved)
{
    return ScheduleOnTransform<cMoveControler>(mCommands, MivoVector2(vx, vy), std::move(target), duration, delay,
                                               saved);
}

TGameBaseWidget::CommandPtr TGameBaseWidget::StartSlideIn(std::shared_ptr<TTransform> target, float vx, float vy,
                                                          float duration)
{
    const CommandPtr slide = StartMove(std::move(target), vx, vy, duration, 0.0f, true);
    if (slide)
        slide->mTag = kSlideInTag;
    return slide;
}

void TGameBaseWidget::FinishSlidesIn()
{
    for (int i = 0; i < kSlideInStepLimit && mCommands.FindPending(kSlideInTag); ++i)
        mCommands.UpdateTagged(kSlideInTag, kSlideInStep);
}

TGameBaseWidget::CommandPtr TGameBaseWidget::StartRotation(std::shared_ptr<TTransform> target, float rate,
                                                           float duration, float delay, bool saved)
{
    return ScheduleOnTransform<cRotationControler>(mCommands, rate, std::move(target), duration, delay, saved);
}

TGameBaseWidget::CommandPtr TGameBaseWidget::StartScale(std::shared_ptr<TTransform> target, float rate,
                                                        float duration, float delay, bool saved)
{
    return StartScale2(std::move(target), rate, rate, duration, delay, saved);
}

TGameBaseWidget::CommandPtr TGameBaseWidget::StartScale2(std::shared_ptr<TTransform> target, float rateX,
                                                         float rateY, float duration, float delay, bool saved)
{
    return ScheduleOnTransform<cScaleControler>(mCommands, MivoVector2(rateX, rateY), std::move(target), duration,
                                                delay, saved);
}

float TGameBaseWidget::FadeOutPopupWidget()
{
    if (!mCover)
        return kCoverFadeTime;
    const float value = mCover->GetValue();
    const std::shared_ptr<TFader> fader = mCover;
    const CommandPtr command =
        Schedule<cFaderControler>(mCommands, kCoverFadeRate, fader, kCoverFadeTime, 0.0f, false);
    const std::weak_ptr<TWidgetFader> cover = mCover;
    command->AddFinishFunction(nsFunctionInfo::Transient([cover] {
        if (const auto widget = cover.lock())
            widget->SetDisabled(true);
    }));
    command->AddFinishFunction(nsFunctionInfo::Transient([cover] {
        if (const auto widget = cover.lock()) {
            widget->SetVisible(false);
            // The steps add up to the whole fade only within rounding: a cover left a hair above 0 would come
            // back, unseen but taking every click, the next time a fade-out starts from its value.
            widget->SetValue(0.0f);
        }
    }));

    mCover->SetVisible(true);
    mCover->SetDisabled(false);
    // The scene shows through as the cover lifts: a click on what the player sees is given to it once lifted.
    mCover->mKeepsClicks = true;
    if (mWidgetManager != nullptr)
        mWidgetManager->BringToFront(mCover.get());
    mCover->SetValue(value);
    return kCoverFadeTime;
}

void TGameBaseWidget::SpawnParticleLater(const std::string& name, float x, float y, float delay,
                                         bool drawnByManager)
{
    // Not a named call: a save in between writes it as no function, silently, and the spawn does not happen.
    mCommands.AddCommand(nsFunctionInfo::Transient([this, name, x, y, drawnByManager] {
                             SpawnParticles(name, x, y, drawnByManager);
                         }),
                         0.0f, delay);
}

void TGameBaseWidget::SaveWidgetState(boost::archive::binary_oarchive& ar)
{
    ar << mFrozen;
    ar << mStarting;
    ar << mClosing;
    ar << mCommands;
}

void TGameBaseWidget::LoadWidgetState(boost::archive::binary_iarchive& ar)
{
    ar >> mFrozen;
    ar >> mStarting;
    ar >> mClosing;
    mCommands.RemoveAll();
    ar >> mCommands;
}

} // namespace Mivo
