// ScreenManager: the screen stack, its queued requests, the start-up groups and the loading screen.
#include "app/ScreenStack.h"

#include "app/GameEvents.h"
#include "base/System.h"
#include "base/Threads.h"
#include "graphics/Renderer.h"
#include "resources/ResourceGroups.h"
#include "resources/ResourceManager.h"
#include "widgets/Widget.h"
#include "widgets/WidgetManager.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cxxabi.h>
#include <typeinfo>

namespace Mivo {

ScreenManager::ScreenManager() = default;
ScreenManager::~ScreenManager() = default;

void ScreenManager::Shutdown() {
    std::shared_ptr<WidgetManager> manager = GetWidgetManager();
    if (manager)
        for (const std::shared_ptr<Widget>& screen : mScreens)
            manager->RemoveWidget(screen.get());
    mScreens.clear();
    mCommonGroups.clear();
}

void ScreenManager::ReleaseCoveredResources() {
    if (mScreens.empty())
        return;
    mReleasingResources = true;
    int top = static_cast<int>(mScreens.size()) - 1;
    if (mLoadingScreen && mScreens[top] == mLoadingScreen && top > 0)
        --top;
    for (int i = 0; i < top; ++i) {
        Widget* screen = mScreens[i].get();
        if (screen->mVisible)
            continue;
        if (screen->AreResourceGroupsReady()) {
            mReleasingResources = false;
            return;
        }
    }
    mScreens[top]->ReleaseResourceGroups();
    mReleasingResources = false;
}

void ScreenManager::PushScreen(std::shared_ptr<Widget> screen, bool removeCovered) {
    mRequests.push_back([this, screen, removeCovered] { DoPushScreen(screen, removeCovered); });
}

void ScreenManager::RemoveScreen(Widget* screen) {
    if (screen == nullptr)
        return;
    // A screen owned by a shared pointer is named weakly: when it is gone before the request runs, the
    // request does nothing. A screen no shared pointer owns can never be on the stack and is named as it is.
    const std::weak_ptr<Widget> self = screen->GetSelfRef();
    if (!screen->IsSharedOwned()) {
        mRequests.push_back([this, screen] { DoRemoveScreen(screen); });
        return;
    }
    mRequests.push_back([this, self] {
        if (const std::shared_ptr<Widget> alive = self.lock())
            DoRemoveScreen(alive.get());
    });
}

void ScreenManager::PopScreen() {
    mRequests.push_back([this] { DoPopScreen(); });
}

void ScreenManager::PopToBase() {
    mRequests.push_back([this] { DoPopToBase(); });
}

void ScreenManager::ReplaceScreen(Widget* oldScreen, std::shared_ptr<Widget> screen) {
    RemoveScreen(oldScreen);
    PushScreen(std::move(screen), true);
}

std::shared_ptr<Widget> ScreenManager::GetTopScreen() {
    return mScreens.empty() ? std::shared_ptr<Widget>() : mScreens.back();
}

bool ScreenManager::ShowLoadingScreen(int /*total*/) {
    if (mLoadingScreen)
        return true;
    mLoadingScreen = CreateLoadingScreen(mFirstLoad);
    if (!mLoadingScreen)
        return false;
    if (UsesLoadingScreen())
        PushScreen(mLoadingScreen, false);
    return true;
}

void ScreenManager::SignalLoadingFinished() { InterlockedExchangeValue(&mLoadFinishedSignal, 1); }

void ScreenManager::OnLoadingFinished() {
    InterlockedExchangeValue(&mLoadFinishedSignal, 0);
    if (mFirstLoad || !UsesLoadingScreen())
        InitGame();
    mLoadingDone = true;
}

void ScreenManager::RedrawLoadingScreen() {
    // The loader thread calls this: the screen is marked at the main thread's next update.
    InterlockedExchangeValue(&mLoadingRedraw, 1);
}

bool ScreenManager::HasLoadingScreen() { return static_cast<bool>(mLoadingScreen); }

bool ScreenManager::AreTitleGroupsLoaded() {
    for (const std::shared_ptr<cResInstance>& group : mTitleGroups)
        if (group && !group->IsLoaded())
            return false;
    return true;
}

namespace {

// The longest the loading screen stays for uploads after its load is done.
constexpr float kMaxUploadWait = 0.5f;

bool RendererHasWaitingUploads() {
    const std::shared_ptr<Renderer> renderer = System::GetRenderer();
    return renderer && renderer->HasWaitingUploads();
}

} // namespace

void ScreenManager::UpdateApp(float dt) {
    for (;;) {
        if (mRequests.empty()) {
            // The last request changed nothing (a removal of a screen already gone): the top still shows, and
            // what its refresh queues (the loading screen) runs in this update as after any other request.
            if (!mTopRefreshOwed)
                break;
            RefreshTop();
            continue;
        }
        std::function<void()> request = std::move(mRequests.front());
        mRequests.pop_front();
        request();
    }
    if (mScreens.empty())
        Quit();
    if (InterlockedExchangeValue(&mLoadingRedraw, 0) == 1 && mLoadingScreen)
        mLoadingScreen->MarkDirty();
    if (InterlockedCompareExchangeValue(&mLoadFinishedSignal, 1, 1) == 1)
        OnLoadingFinished();
    // The pictures just loaded reach the renderer a slice a frame behind the loading screen: the first frame of
    // what it covered then draws them without sending them all at once.
    const bool uploadsWait = mLoadingDone && mLoadingScreen && UsesLoadingScreen() && mUploadWait < kMaxUploadWait &&
                             RendererHasWaitingUploads();
    mUploadWait = uploadsWait ? mUploadWait + dt : 0.0f;
    if (mLoadingDone && mLoadingScreen && !uploadsWait) {
        if (UsesLoadingScreen())
            DoRemoveScreen(mLoadingScreen.get());
        mLoadingScreen.reset();
        mLoadingDone = false;
        if (mFirstLoad) {
            mTitleGroups.clear();
            mFirstLoad = false;
        }
    }
    NoteTopScreen();
}

void ScreenManager::NoteTopScreen() {
    // Once per update, after all its requests: a screen on top only between two of them never showed.
    if (!AreGameEventsHeard() || mScreens.empty() || mNotedTop.lock() == mScreens.back())
        return;
    mNotedTop = mScreens.back();
    NoteGameEvent("top", GetScreenEventName(*mScreens.back()));
}

std::string ScreenManager::GetScreenEventName(Widget& screen) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(typeid(screen).name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : typeid(screen).name();
    std::free(demangled);
    if (const std::size_t colon = name.rfind("::"); colon != std::string::npos)
        name.erase(0, colon + 2);
    return name;
}

int ScreenManager::GetScreenCount() { return static_cast<int>(mScreens.size()); }

bool ScreenManager::UsesLoadingScreen() { return true; }

std::vector<std::shared_ptr<Widget>>& ScreenManager::GetScreens() { return mScreens; }

void ScreenManager::LoadStartupGroups() {
    ResourceManager* resources = GetGlobalResourceManager();
    if (resources == nullptr)
        return;
    NameList groups;
    NameList atlases;
    GetTitleResourceGroups(groups, atlases);
    for (const char* atlas : atlases)
        if (atlas != nullptr)
            resources->LoadAtlasFile(atlas);
    // Queued ahead of the common groups rather than loaded here: the first frame shows only what the
    // loading screen loads for itself, and the title pictures follow on the loader thread behind it.
    for (const char* name : groups) {
        std::shared_ptr<cResInstance> group = name ? resources->GetResGroupInstance(name) : nullptr;
        if (group) {
            group->QueueLoad();
            mTitleGroups.push_back(group);
        }
    }

    groups.clear();
    atlases.clear();
    GetCommonResourceGroups(groups, atlases);
    for (const char* name : groups) {
        std::shared_ptr<cResInstance> group = name ? resources->GetResGroupInstance(name) : nullptr;
        mCommonGroups.push_back(group);
        // A missing common group is reported and passed over; the others and the atlas files still load.
        if (!group) {
            std::fprintf(stderr, "Common resource group not found: %s\n", name ? name : "(none)");
            continue;
        }
        group->QueueLoad();
    }
    for (const char* atlas : atlases)
        if (atlas != nullptr)
            resources->LoadAtlasFile(atlas);
}

ZoomViewDescription ScreenManager::GetScreenZoomView(Widget* /*screen*/) {
    // Screens describe their view through the zoom manager's default until widgets carry their own.
    std::shared_ptr<IZoomManager> zoom = System::GetZoomManager();
    return zoom ? zoom->GetDefaultView() : ZoomViewDescription();
}

void ScreenManager::DoPushScreen(const std::shared_ptr<Widget>& screen, bool removeCovered) {
    if (!screen)
        return;
    std::shared_ptr<WidgetManager> manager = GetWidgetManager();
    if (!mScreens.empty()) {
        Widget* top = mScreens.back().get();
        if (screen != mLoadingScreen)
            top->OnCoveredBy(screen.get());
        if (removeCovered) {
            if (manager)
                manager->RemoveWidget(top);
        } else {
            top->SetVisible(false);
            top->SetDisabled(true);
        }
    }
    screen->SetSelfRef(screen);
    mScreens.push_back(screen);
    if (AreGameEventsHeard())
        NoteGameEvent("push", GetScreenEventName(*screen));
    screen->ResizeTo(0, 0, GetWidth(), GetHeight());
    RefreshTop();
}

void ScreenManager::RefreshTop() {
    mTopRefreshOwed = !mScreens.empty() && !mRequests.empty();
    if (mScreens.empty() || !mRequests.empty())
        return;
    std::shared_ptr<Widget> top = mScreens.back();
    if (std::shared_ptr<IZoomManager> zoom = System::GetZoomManager()) {
        zoom->SetViewTransform(GetScreenZoomView(top.get()));
        zoom->Recalculate();
    }
    if (top != mLoadingScreen)
        top->LoadResourceGroups();
    if (!mRequests.empty()) {
        mTopRefreshOwed = true;
        return;
    }
    top->SetDisabled(false);
    top->SetVisible(true);
    std::shared_ptr<WidgetManager> manager = GetWidgetManager();
    if (manager) {
        manager->AddWidget(top.get());
        manager->SetFocus(top.get());
    }
    top->OnBecameTop();
}

void ScreenManager::DoPopScreen() {
    if (mScreens.empty())
        return;
    std::shared_ptr<Widget> top = mScreens.back();
    if (std::shared_ptr<WidgetManager> manager = GetWidgetManager())
        manager->RemoveWidget(top.get());
    top->AreResourceGroupsReady();
    top->ReleaseResourceGroups();
    mScreens.pop_back();
    if (AreGameEventsHeard())
        NoteGameEvent("pop", GetScreenEventName(*top));
    RefreshTop();
}

void ScreenManager::DoRemoveScreen(Widget* screen) {
    if (std::shared_ptr<WidgetManager> manager = GetWidgetManager())
        manager->RemoveWidget(screen);
    for (int i = static_cast<int>(mScreens.size()) - 1; i >= 0; --i) {
        if (mScreens[i].get() != screen)
            continue;
        std::shared_ptr<Widget> keep = mScreens[i];
        keep->AreResourceGroupsReady();
        mScreens.erase(mScreens.begin() + i);
        if (AreGameEventsHeard())
            NoteGameEvent("pop", GetScreenEventName(*keep));
    }
    RefreshTop();
}

void ScreenManager::DoPopToBase() {
    std::shared_ptr<WidgetManager> manager = GetWidgetManager();
    while (mScreens.size() > 1) {
        std::shared_ptr<Widget> screen = mScreens.back();
        if (manager)
            manager->RemoveWidget(screen.get());
        screen->AreResourceGroupsReady();
        mScreens.pop_back();
        if (AreGameEventsHeard())
            NoteGameEvent("pop", GetScreenEventName(*screen));
    }
    RefreshTop();
}

} // namespace Mivo
