// ScreenManager: the application's stack of full-screen widgets; screen changes are queued and run
// at the next update. Also holds the start-up resource groups and shows the loading screen.
#pragma once

#include "base/IApplication.h"
#include "base/IZoomManager.h"

#include <functional>
#include <list>
#include <memory>
#include <string>
#include <vector>

namespace Mivo {

class Widget;
class WidgetManager;
class cResInstance;

class ScreenManager : public IApplication {
public:
    using NameList = std::vector<const char*>;

    ScreenManager();
    ~ScreenManager() override;

    // Takes every screen out of the widget manager, empties the stack, releases the common groups.
    void Shutdown() override;
    // Drops the resource groups of the hidden screens below the top.
    void ReleaseCoveredResources() override;
    bool IsReleasingResources() override { return mReleasingResources; }
    // The services' busy query: true during the pass over the screens.
    bool IsUpdatingScreens() { return IsReleasingResources(); }

    // Requests: they return at once and run at the next UpdateApp, in the order made.
    virtual void PushScreen(std::shared_ptr<Widget> screen, bool removeCovered);
    virtual void RemoveScreen(Widget* screen);
    virtual void PopScreen();
    virtual void PopToBase();
    virtual void ReplaceScreen(Widget* oldScreen, std::shared_ptr<Widget> screen);
    virtual std::shared_ptr<Widget> GetTopScreen();
    virtual bool ShowLoadingScreen(int total);
    // The only operation the loader thread may call.
    virtual void SignalLoadingFinished();
    virtual void OnLoadingFinished();
    // One loading step: the loading screen redraws (at the next update; any thread may call it).
    virtual void RedrawLoadingScreen();
    virtual bool HasLoadingScreen();
    // The title groups are in (they load on the loader thread, first of the start-up load).
    bool AreTitleGroupsLoaded();
    virtual std::shared_ptr<WidgetManager> GetWidgetManager() = 0;
    virtual void UpdateApp(float dt);
    virtual int GetScreenCount();
    virtual void InitGame() = 0;
    virtual std::shared_ptr<Widget> CreateLoadingScreen(bool firstLoad) = 0;
    virtual bool UsesLoadingScreen();
    virtual void GetTitleResourceGroups(NameList& groups, NameList& atlases) = 0;
    virtual void GetCommonResourceGroups(NameList& groups, NameList& atlases) = 0;
    virtual std::vector<std::shared_ptr<Widget>>& GetScreens();

    // Queues the title groups, then the common ones, for the background loader.
    void LoadStartupGroups();

    // The zoom view a screen is shown with.
    virtual ZoomViewDescription GetScreenZoomView(Widget* screen);
    // The screen's name in the game's event lines: its type unless the game knows better.
    virtual std::string GetScreenEventName(Widget& screen);

protected:
    void DoPushScreen(const std::shared_ptr<Widget>& screen, bool removeCovered);
    void DoRemoveScreen(Widget* screen);
    void DoPopScreen();
    void DoPopToBase();
    void RefreshTop();
    // A "top" event line when another screen has come on top since the last one.
    void NoteTopScreen();

    std::vector<std::shared_ptr<Widget>> mScreens;
    std::list<std::function<void()>> mRequests;
    // A refresh of the top skipped for a request still waiting; the update makes it up when none follows.
    bool mTopRefreshOwed = false;
    bool mReleasingResources = false;
    std::vector<std::shared_ptr<cResInstance>> mCommonGroups;
    bool mFirstLoad = true;
    std::vector<std::shared_ptr<cResInstance>> mTitleGroups;
    std::shared_ptr<Widget> mLoadingScreen;
    bool mLoadingDone = false;
    // Seconds the loading screen has stayed after its load for the renderer's uploads.
    float mUploadWait = 0.0f;
    int mLoadFinishedSignal = 0;
    int mLoadingRedraw = 0;
    std::weak_ptr<Widget> mNotedTop;
};

} // namespace Mivo
