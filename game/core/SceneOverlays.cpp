// cScreensManager and its screens: adding by name, the per-frame passes, activation, fades, and the scene
// file shown under a full-screen button.
#include "game/core/SceneOverlays.h"

#include "bindings/FunctionInfo.h"
#include "game/core/GamesBase.h"
#include "graphics/Renderer.h"
#include "scene/Clip.h"
#include "scene/ImageExRenderable.h"
#include "scene/Scene.h"
#include "widgets/ButtonEx.h"
#include "widgets/Widget.h"
#include "widgets/WidgetManager.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace Mivo {

cScreen::~cScreen() = default;

void cScreen::BringToFront()
{
    GamesBase* owner = mManager != nullptr ? mManager->GetOwner() : nullptr;
    if (owner == nullptr || owner->mWidgetManager == nullptr)
        return;
    for (const std::shared_ptr<Widget>& widget : mWidgets)
        owner->mWidgetManager->BringToFront(widget.get());
}

void cScreen::Show()
{
    SetActive(true);
}

void cScreen::Hide()
{
    SetActive(false);
}

void cScreen::Init() {}
void cScreen::Draw(Graphics& /*g*/) {}
void cScreen::Update(float /*dt*/) {}

void cScreen::SetActive(bool active)
{
    if (active == mIsActive)
        return;
    mIsActive = active;
    for (const std::shared_ptr<Widget>& widget : mWidgets)
        widget->SetDisabled(!active);
    if (!active && mOnDeactivated) {
        const std::function<void()> handler = std::move(mOnDeactivated);
        mOnDeactivated = nullptr;
        handler();
    }
}

std::shared_ptr<ButtonEx> cScreen::AddButton(const char* image, const char* overImage, const char* onImage)
{
    GamesBase* owner = mManager != nullptr ? mManager->GetOwner() : nullptr;
    if (owner == nullptr)
        return nullptr;
    const std::shared_ptr<ButtonEx> button = owner->CreateLayerButton(image, overImage, onImage, 0);
    mWidgets.push_back(button);
    return button;
}

uint32_t cScreen::GetFadeColor() const
{
    const uint32_t alpha = static_cast<uint32_t>(static_cast<int>(mAlpha * 255.0f)) & 0xFFu;
    return (alpha << 24) | 0x00FFFFFFu;
}

void cScreen::FadeIn(cScreen& screen, float dt)
{
    screen.mAlpha += screen.mFadeSpeed * dt;
    if (screen.mAlpha >= 1.0f) {
        screen.mAlpha = 1.0f;
        screen.mStep = nullptr;
    }
}

void cScreen::FadeOut(cScreen& screen, float dt)
{
    screen.mAlpha -= screen.mFadeSpeed * dt;
    if (screen.mAlpha <= 0.0f) {
        screen.mAlpha = 0.0f;
        screen.mStep = nullptr;
        screen.SetActive(false);
    }
}

// ---------------------------------------------------------------- fading screens

void cFadingScreen::Show()
{
    if (mIsActive)
        return;
    SetActive(true);
    mStep = &FadeIn;
}

void cFadingScreen::Hide()
{
    if (mIsActive)
        mStep = &FadeOut;
}

void cFadingScreen::Update(float dt)
{
    if (mStep != nullptr)
        mStep(*this, dt);
}

cFadingSceneScreen::cFadingSceneScreen(std::shared_ptr<Scene> scene) : mScene(std::move(scene))
{
    // Half-second fades.
    mFadeSpeed = 2.0f;
    mFadeSpeed2 = 2.0f;
}

void cFadingSceneScreen::Show()
{
    mTimeLeft = mDisplayTime;
    cFadingScreen::Show();
}

void cFadingSceneScreen::Init()
{
    // Init runs again whenever the scene raises its layers: the button made before is set up anew rather
    // than joined by another, so the scene's widgets do not pile up. One made while the scene had no widget
    // manager is made again.
    if (mButton && mButton->mParent == nullptr) {
        mWidgets.erase(std::remove(mWidgets.begin(), mWidgets.end(), mButton), mWidgets.end());
        mButton.reset();
    }
    if (!mButton)
        mButton = AddButton(nullptr, nullptr, nullptr);
    if (mButton) {
        int width = 0;
        int height = 0;
        GetAppSize(width, height);
        mButton->SetBounds(0, 0, width, height);
        mButton->SetVisible(false);
        mButton->SetHitTestWhenHidden(true);
        mButton->mLeftPressCallback = [this] { OnPressed(); };
        mButton->SetDisabled(!mIsActive);
    }
    // Only a new screen starts hidden. Raising the layers again (any message shown after this screen's) must not
    // take down a picture that shows, with its time still to run.
    if (mInitialised)
        return;
    mInitialised = true;
    SetActive(false);
    mAlpha = 0.0f;
}

void cFadingSceneScreen::Hide()
{
    // Fading out it is on its way: a click meanwhile goes to the scene it uncovers.
    if (mIsActive && mButton)
        mButton->SetDisabled(true);
    cFadingScreen::Hide();
}

void cFadingSceneScreen::OnPressed()
{
    GamesBase* owner = mManager != nullptr ? mManager->GetOwner() : nullptr;
    WidgetManager* widgets = owner != nullptr ? owner->mWidgetManager : nullptr;
    const bool onPicture = widgets == nullptr || IsOverPicture(widgets->mLastMouseX, widgets->mLastMouseY);
    Hide();
    if (onPicture)
        return;
    // A click beside the picture was aimed at the scene: it hides the picture and is then acted on, once the
    // press that hid it is over.
    const int x = widgets->mLastMouseX;
    const int y = widgets->mLastMouseY;
    owner->AddCommand(nsFunctionInfo::Transient([owner, widgets, x, y] {
                          // Only while the scene still takes input through the same manager.
                          if (owner->mWidgetManager != widgets)
                              return;
                          widgets->MouseDown(x, y, 1);
                          widgets->MouseUp(x, y, 1);
                      }),
                      0.0f, 0.0f, false);
}

bool cFadingSceneScreen::IsOverPicture(int x, int y) const
{
    if (!mScene || !mScene->GetRoot())
        return false;
    bool over = false;
    const std::function<void(const ClipBase&)> walk = [&](const ClipBase& clip) {
        if (!clip.IsVisible())
            return;
        if (const auto image = std::dynamic_pointer_cast<TImageExRenderable>(clip.GetContent())) {
            // Pictures are drawn centred on their clips.
            const MivoVector2 at = clip.GetTranslationAbsolute();
            const float halfWidth = static_cast<float>(image->GetWidth()) * 0.5f;
            const float halfHeight = static_cast<float>(image->GetHeight()) * 0.5f;
            if (std::fabs(static_cast<float>(x) - at.x) <= halfWidth &&
                std::fabs(static_cast<float>(y) - at.y) <= halfHeight)
                over = true;
        }
        for (const std::shared_ptr<ClipBase>& child : clip.GetChildren())
            if (child && !over)
                walk(*child);
    };
    walk(*mScene->GetRoot());
    return over;
}

void cFadingSceneScreen::Draw(Graphics& g)
{
    if (mIsActive && mScene)
        mScene->Draw(&g);
}

void cFadingSceneScreen::Update(float dt)
{
    cFadingScreen::Update(dt);
    if (mTimeLeft >= 0.0f) {
        mTimeLeft -= dt;
        if (mTimeLeft <= 0.0f)
            Hide();
    }
    mColor = GetFadeColor();
    if (!mScene)
        return;
    if (const std::shared_ptr<ClipBase> root = mScene->GetRoot())
        root->SetColorARGB(mColor);
    mScene->Update(dt);
}

// ---------------------------------------------------------------- manager

cScreensManager::cScreensManager(GamesBase* owner) : mOwner(owner) {}

cScreensManager::~cScreensManager()
{
    Clear();
}

std::shared_ptr<cScreen> cScreensManager::AddScreen(const std::string& name, const std::shared_ptr<cScreen>& screen)
{
    const auto found = mByName.find(name);
    if (found != mByName.end()) {
        found->second->Init();
        return found->second;
    }
    if (!screen)
        return nullptr;
    screen->mManager = this;
    mScreens.push_back(screen);
    mByName[name] = screen;
    screen->Init();
    return screen;
}

std::shared_ptr<cScreen> cScreensManager::GetScreen(const std::string& name) const
{
    const auto found = mByName.find(name);
    return found != mByName.end() ? found->second : nullptr;
}

void cScreensManager::Update(float dt)
{
    for (size_t i = 0; i < mScreens.size(); ++i)
        mScreens[i]->Update(dt);
}

void cScreensManager::Draw(Graphics& g)
{
    for (size_t i = 0; i < mScreens.size(); ++i)
        mScreens[i]->Draw(g);
}

void cScreensManager::BringAllToFront()
{
    for (size_t i = 0; i < mScreens.size(); ++i)
        mScreens[i]->BringToFront();
}

void cScreensManager::Clear()
{
    for (const std::shared_ptr<cScreen>& screen : mScreens)
        screen->mManager = nullptr;
    mScreens.clear();
    mByName.clear();
}

} // namespace Mivo
