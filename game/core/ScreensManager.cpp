// cScreensManager and cScreen: adding by name, the per-frame passes, activation.
#include "game/core/ScreensManager.h"

#include "game/core/GamesBase.h"
#include "widgets/Widget.h"
#include "widgets/WidgetManager.h"

namespace Mivo {

// Keeps a scene's named overlays and passes each frame's update and draw on to them in the order
// they were added. The manager holds its screens both in a list, which fixes the order of the
// passes, and in a map, which finds them by name; AddScreen and Clear change the two together. A
// screen reaches the widget manager through its plain back pointer to the manager, so Clear resets
// that pointer for screens that are still held elsewhere.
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
        // Moved out and emptied before the call, so the handler runs once and may itself set a new
        // one for the next deactivation.
        const std::function<void()> handler = std::move(mOnDeactivated);
        mOnDeactivated = nullptr;
        handler();
    }
}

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
    // Goes by index, so a screen added during the pass doesn't break the loop and is updated in
    // the same pass.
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
