// StandInApp: a small stand-in application for widget tests. It installs itself as the System with
// recording cursor, input and zoom managers, and owns a WidgetManager sized to the 1024x768 game area.
#pragma once

#include "base/IApplication.h"
#include "base/ICursorManager.h"
#include "base/IZoomManager.h"
#include "base/InputManager.h"
#include "base/System.h"

#include <memory>
#include <vector>

namespace Mivo {

// A test constructs one StandInApp, which makes itself the current System until it is destroyed.
// Its constructor puts the same manager objects into the System's own pointers and into the typed
// pointers kept here. Code under test therefore changes them through System, while the test sets
// them up and reads their records through the accessors. Instances must be destroyed in reverse
// order of construction, since each one puts back the System it replaced.
class WidgetManager;

// Remembers every cursor that was made current.
class StandInCursorManager : public ICursorManager {
public:
    // The id is recorded on every call, even when it equals the last one, so repeats can be
    // counted.
    void SetCursor(int id) override {
        ICursorManager::SetCursor(id);
        mCursorCalls.push_back(id);
    }
    std::vector<int> mCursorCalls;
};

class StandInInputManager : public InputManager {
public:
    // A key already down is not added again, so one Release is enough after repeated holds.
    void Hold(int key);
    // Releasing a key that is not held changes nothing.
    void Release(int key);
};

// Display = (scene - offset) * scale; the identity until a test sets it.
class StandInZoomManager : public IZoomManager {
public:
    // With mScale 2 and offsets 100 and 50, scene point (110, 60) gives display point (20, 20).
    MivoVector2 SceneToDisplay(float x, float y) override;
    // Divides by mScale, so a test must not set the scale to zero.
    MivoTransform2D GetViewTransform() override;
    void GetWindowedSize(int& w, int& h) override {
        w = 1024;
        h = 768;
    }
    // Close-up and full view are the same rectangle.
    ZoomViewDescription GetDefaultView() override {
        ZoomViewDescription d;
        d.mCloseUp = d.mFull = ZoomRect(0, 0, 1024, 768);
        return d;
    }

    float mScale = 1.0f;
    float mOffsetX = 0.0f;
    float mOffsetY = 0.0f;
};

// Answers the application interface with plain defaults; only the zoom-view calls are recorded.
class StandInApplication : public IApplication {
public:
    void ApplyWidgetZoomView(Widget* widget) override { mZoomViewWidgets.push_back(widget); }
    // Not owned: an entry dangles once its widget is destroyed.
    std::vector<Widget*> mZoomViewWidgets;

    bool ProcessCommandLine(int, char**) override { return true; }
    void Init() override {}
    void Start() override {}
    void Shutdown() override {}
    float UpdateFrame() override { return 0.0f; }
    void Draw() override {}
    void Quit() override {}
    void CloseRequested() override {}
    void EndSession() override {}
    void OnScreenEvent() override {}
    bool HasQuit() override { return false; }
    bool WantsFullScreen() override { return false; }
    bool IsActive() override { return true; }
    void SetActive(bool) override {}
    void SetMinimized(bool) override {}
    bool HasFocus() override { return true; }
    bool AllowsScreenSaver() override { return false; }
    bool AllowsMonitorPowerOff() override { return false; }
    bool IsMouseInputBlocked() override { return false; }
    bool ExitsWhenAlreadyRunning() override { return true; }
    std::wstring GetTitle() override { return L"StandIn"; }
    // Widens the id char by char with no lookup, so "OK" gives L"OK" and a test can expect the id
    // itself as the text.
    std::wstring GetString(const std::string& id) override { return std::wstring(id.begin(), id.end()); }
    int GetWidth() override { return 1024; }
    int GetHeight() override { return 768; }
    void OnTimer() override {}
    void DisplayModeChanged(bool) override {}
    void SetFullScreenEnabled(bool) override {}
    void SetWindowedPossible(bool) override {}
    void SetFullScreenWanted(bool) override {}
    bool AllowsRestore() override { return true; }
    void SetOptionFlag(bool) override {}
    bool GetOptionFlag() override { return true; }
    bool IsSleepingBetweenFrames() override { return false; }
    std::string GetCompanyName() override { return std::string(); }
    std::string GetProductName() override { return "StandIn"; }
    void ReleaseCoveredResources() override {}
    bool IsReleasingResources() override { return false; }
    bool HasScreenImage() override { return false; }
    bool DefaultFullScreen() override { return false; }
    int GetIconResourceId() override { return 101; }
    // StandInApp's constructor supplies the zoom manager instead.
    std::shared_ptr<IZoomManager> CreateZoomManager() override { return nullptr; }
};

class StandInApp : public System {
public:
    StandInApp();
    ~StandInApp() override;

    void InitPlatform() override {}

    WidgetManager& Manager() { return *mManager; }
    StandInCursorManager& Cursors() { return *mCursors; }
    StandInInputManager& Input() { return *mInput; }
    StandInZoomManager& Zoom() { return *mZoom; }
    StandInApplication& App() { return *mApp; }

private:
    // Not owned, so it must outlive this object.
    System* mPrevious;
    std::shared_ptr<StandInApplication> mApp;
    std::shared_ptr<StandInCursorManager> mCursors;
    std::shared_ptr<StandInInputManager> mInput;
    std::shared_ptr<StandInZoomManager> mZoom;
    // Keep this declared after mApp: members are initialised in declaration order, and the manager
    // is built from mApp.get().
    std::shared_ptr<WidgetManager> mManager;
};

} // namespace Mivo
