// IApplication: the application interface the System, the main loop, the input manager and the
// widget toolkit see. The screen manager and the application base implement it.
#pragma once

#include <memory>
#include <string>

namespace Mivo {

class Widget;
class IZoomManager;
class Image;

class IApplication {
public:
    virtual ~IApplication() = default;

    virtual bool ProcessCommandLine(int argc, char** argv) = 0;
    // Before the window exists: archives, property files, title, atlas paths.
    virtual void Init() = 0;
    // After the window and the renderer's device exist: screen image, settings, first screen.
    virtual void Start() = 0;
    virtual void Shutdown() = 0;
    // One time step; answers the step in seconds after clamping and time scale.
    virtual float UpdateFrame() = 0;
    virtual void Draw() = 0;
    virtual void Quit() = 0;
    // The window's close message.
    virtual void CloseRequested() = 0;
    // The system is logging off or shutting down.
    virtual void EndSession() = 0;
    virtual void OnScreenEvent() = 0;
    virtual bool HasQuit() = 0;
    virtual bool WantsFullScreen() = 0;
    virtual bool IsActive() = 0;
    virtual void SetActive(bool active) = 0;
    virtual void SetMinimized(bool minimized) = 0;
    virtual bool HasFocus() = 0;
    virtual bool AllowsScreenSaver() = 0;
    virtual bool AllowsMonitorPowerOff() = 0;
    virtual bool IsMouseInputBlocked() = 0;
    virtual bool ExitsWhenAlreadyRunning() = 0;
    virtual std::wstring GetTitle() = 0;
    virtual std::wstring GetString(const std::string& id) = 0;
    virtual int GetWidth() = 0;
    virtual int GetHeight() = 0;
    // The window's one-second timer.
    virtual void OnTimer() = 0;
    virtual void DisplayModeChanged(bool fullScreen) = 0;
    virtual void SetFullScreenEnabled(bool enabled) = 0;
    virtual void SetWindowedPossible(bool possible) = 0;
    virtual void SetFullScreenWanted(bool wanted) = 0;
    virtual bool AllowsRestore() = 0;
    virtual void SetOptionFlag(bool on) = 0;
    virtual bool GetOptionFlag() = 0;
    // True while a resource group loads; the main loop then sleeps between passes.
    virtual bool IsSleepingBetweenFrames() = 0;
    virtual std::string GetCompanyName() = 0;
    virtual std::string GetProductName() = 0;
    // Screen manager: drops the resource groups of covered, hidden screens.
    virtual void ReleaseCoveredResources() = 0;
    // True while the screen manager runs its pass over the screens.
    virtual bool IsReleasingResources() = 0;
    virtual bool HasScreenImage() = 0;
    // The display mode when the settings name none.
    virtual bool DefaultFullScreen() = 0;
    virtual int GetIconResourceId() = 0;
    virtual std::shared_ptr<IZoomManager> CreateZoomManager() = 0;

    // Applies a widget's own zoom view to the renderer before the widget is drawn (null: the top
    // screen's view, or the default one).
    virtual void ApplyWidgetZoomView(Widget* widget) = 0;

    // What the main loop and the application's key listener use besides the operations above.
    // The off-screen image the frame is drawn into while it is zoomed or scaled (empty when the renderer
    // cannot draw into images); at rest the frame goes straight to the window.
    virtual std::shared_ptr<Image> GetScreenImage() { return nullptr; }
    // The screen image holding the frame as it was last drawn, drawn into now when that frame went straight
    // to the window; empty without a screen image. Call it between frames.
    virtual std::shared_ptr<Image> GetFrameImage() { return GetScreenImage(); }
    // Alt+Enter: flips the wish for full screen.
    virtual void ToggleWindowed() {}
    virtual bool IsWindowedPossible() { return true; }
    // Ctrl+Shift+S.
    virtual void SaveScreenshot() {}

    // What the scene system and the music ask of the application.
    // The last frame's time step in seconds, before clamping.
    virtual float GetFrameTime() const { return 0.0f; }
    // The string table's text of an id; false when the table has none.
    virtual bool LookUpString(const std::string& id, std::wstring& out)
    {
        (void)id;
        (void)out;
        return false;
    }
};

// The one application object (not owned), for the layers below the application base, which sets it for its life;
// null without one.
IApplication* GetCurrentApplication();
void SetCurrentApplication(IApplication* app);

} // namespace Mivo
