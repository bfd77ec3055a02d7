// WinMainLoop: start-up, the window and its modes, the window procedure with its queue, the frame
// loop and shutdown.
#include "app/WinMainLoop.h"

#include "Renderer/Renderer/OsData.h"
#include "app/Win32InputManager.h"
#include "app/WinServices.h"
#include "app/WinZoomManager.h"
#include "base/IApplication.h"
#include "base/IConfiguration.h"
#include "base/ICursorManager.h"
#include "base/IZoomManager.h"
#include "base/OSFunctions.h"
#include "base/OSServices.h"
#include "base/System.h"
#include "graphics/Image.h"
#include "graphics/Renderer.h"
#include "platform/SdlWindow.h"
#include "platform/SingleInstance.h"
#include "platform/Utf8Text.h"
#include "sound/SoundManager.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <stdexcept>
#include <string>

namespace Mivo {

namespace {

// The instance that WindowProc needs before it will handle a message; while this is null it
// returns 0 at once.
WinMainLoop* gMainLoop = nullptr;
// Time of the last Activate call in milliseconds, read there to spot a loss of focus that follows
// almost at once.
uint32_t gLastActivateApp = 0;
uint32_t gLastSnapshot = 0;
// The holder is a static inside the function, so it is built at the first call and a releaser can
// be registered before any WinMainLoop exists.
std::function<void()>& GameGlobalsReleaser() {
    static std::function<void()> releaser;
    return releaser;
}

// How long a close asked by a signal may take before the session simply ends: within two seconds in all.
constexpr uint32_t kSignalCloseGraceMs = 1500;

std::string Qualify(const std::shared_ptr<IConfiguration>& config, const char* key) {
    return config->QualifyKey(key);
}

// The services own the clipboard and the message boxes over this window (null: none).
void GiveServicesTheWindow(void* window) {
    // The cast gives null when there are no services or they are of another type, and the window
    // is then not passed on.
    if (auto* services = dynamic_cast<WinServices*>(System::GetOSServices().get()))
        services->SetWindow(window);
}

} // namespace

WinMainLoop::WinMainLoop() { gMainLoop = this; }

WinMainLoop::~WinMainLoop() {
    // Destroying an older loop must not wipe the pointer of a newer one that has since taken its
    // place.
    if (gMainLoop == this)
        gMainLoop = nullptr;
}

WinMainLoop* WinMainLoop::GetInstance() { return gMainLoop; }

void WinMainLoop::SetGameGlobalsReleaser(std::function<void()> releaser) {
    GameGlobalsReleaser() = std::move(releaser);
}

Platform::WindowSystem& WinMainLoop::Windows() const {
    return mWindowSystem != nullptr ? *mWindowSystem : Platform::GetWindowSystem();
}

// Returns 0 without OS services, so elapsed times then come out as 0 and no time limit runs out.
// The value is unsigned, so a difference of two readings stays right when the counter wraps.
uint32_t WinMainLoop::Now() const {
    std::shared_ptr<OSServices> os = System::GetOSServices();
    return os ? os->GetTimeMs() : 0;
}

// The order matters: the display mode is settled before the window is made, and the renderer and
// input queries need that window. Without an application it returns with mApp still null, and Run
// then ends at once.
void WinMainLoop::Init() {
    std::shared_ptr<IApplication> app = System::GetApplication();
    mConfig = System::GetConfiguration();
    if (!app)
        return;
    mApp = app.get();
    mAppRef = app;

    int mode = 1;
    // A stored 0 means windowed and any other value full screen. When GetInt reports no value, the
    // application's own default decides.
    if (mConfig && mConfig->GetInt(Qualify(mConfig, "ScreenMode"), &mode, 1))
        mWindowed = mode == 0;
    else
        mWindowed = !app->DefaultFullScreen();
    if (mConfig) {
        // A default of -1 marks that no position is stored, and CreateMainWindow then picks one
        // itself.
        mConfig->GetInt(Qualify(mConfig, "PreferredX"), &mPreferredX, -1);
        mConfig->GetInt(Qualify(mConfig, "PreferredY"), &mPreferredY, -1);
    }

    std::shared_ptr<OSServices> os = System::GetOSServices();
    if (os) {
        mScreenWidth = os->GetScreenWidth();
        mScreenHeight = os->GetScreenHeight();
    }
    mScreenBpp = Windows().GetBitsPerPixel();

    std::wstring name = L"Notify";
    // Going through unsigned char keeps bytes above 127 from being sign-extended: byte 0xE9
    // becomes 233, not a negative number turned into some huge character.
    for (char c : app->GetProductName())
        name += static_cast<wchar_t>(static_cast<unsigned char>(c));
    mNotifyMessage = WM_APP_NOTIFY;
    mInstanceLock = std::make_unique<Platform::SingleInstance>();
    // A failed Acquire means another copy holds the name. ExitForOtherInstance can return, and
    // start-up then goes on without the lock.
    if (!mInstanceLock->Acquire(Platform::WideToUtf8(name)))
        ExitForOtherInstance();

    mFullScreenRequired = ComputeFullScreenRequired();
    // Both branches make the application's wanted mode agree with mWindowed. Run compares the two
    // before each pass and would otherwise switch modes straight away.
    if (!mFullScreenRequired && mWindowed) {
        mWindowed = true;
        app->SetWindowedPossible(true);
        app->SetFullScreenEnabled(true);
        app->SetFullScreenWanted(false);
    } else {
        mWindowed = false;
        app->SetWindowedPossible(!mFullScreenRequired);
        app->SetFullScreenEnabled(true);
        app->SetFullScreenWanted(true);
    }

    app->Init();
    CreateMainWindow();
    // Without a window nothing can ever be shown or closed by the player: end instead of idling.
    if (mWindow == nullptr) {
        const std::string reason = Windows().GetLastError();
        throw std::runtime_error("The game window could not be created" +
                                 (reason.empty() ? std::string(".") : ": " + reason));
    }

    std::shared_ptr<Renderer> renderer = System::GetRenderer();
    if (renderer) {
        OsWinData data(mWindow);
        renderer->Init(&data, app->GetWidth(), app->GetHeight());
        renderer->SetVSync(true);
    }

    std::shared_ptr<IZoomManager> zoom = System::GetZoomManager();
    std::shared_ptr<InputManager> input = System::GetInputManager();
    if (zoom) {
        const int gw = app->GetWidth();
        const int gh = app->GetHeight();
        zoom->SetGameSize(gw, gh);
        zoom->SetCenter(gw * 0.5f, gh * 0.5f);
        zoom->SetZoom(0.0);
        // Starts from the screen size, which GetWindowedSize overwrites in windowed mode. Zoom
        // manager and renderer must get the same pair, or picture and viewport would disagree.
        int w = mScreenWidth;
        int h = mScreenHeight;
        if (mWindowed)
            zoom->GetWindowedSize(w, h);
        zoom->SetOutputSize(w, h, !mWindowed);
        if (renderer) {
            renderer->SetViewport(0, 0, w, h);
            renderer->SetFullscreen(!mWindowed, w, h);
        }
        zoom->Setup();
        if (input)
            input->AddListener(std::make_shared<WinZoomInputListener>(zoom.get()));
    }

    GiveServicesTheWindow(mWindow);
    // Other input managers skip this wiring. The window query reads mWindow at each call, so it
    // follows later changes, including the null left by Shutdown.
    if (auto* win32 = dynamic_cast<Win32InputManager*>(input.get())) {
        IApplication* a = mApp;
        win32->SetMouseBlockedQuery([a] { return a->IsMouseInputBlocked(); });
        win32->SetWindowQuery([this] { return mWindow; });
        if (mWindowSystem != nullptr)
            win32->SetWindowSystem(mWindowSystem);
    }
    Windows().RaiseWindow(mWindow);
    Windows().AllowScreenSaver(app->AllowsScreenSaver());

    if (std::shared_ptr<SoundManager> sound = System::GetSoundManager())
        sound->Init();

    app->Start();
    ShowMainWindow();

    // The shared references keep both managers alive while the frame loop uses the plain pointers
    // beside them. Shutdown clears each pair together.
    mCursorRef = System::GetCursorManager();
    mCursor = mCursorRef.get();
    mInputRef = input;
    mInput = input.get();
    // The window background snapshot is a Windows 7 feature of the Direct3D build.
    mSnapshotsEnabled = false;
}

void WinMainLoop::ExitForOtherInstance() {
    // An application that allows several copies carries on here. The lock object is dropped
    // because it was never acquired, so Shutdown finds none to release.
    if (mApp == nullptr || !mApp->ExitsWhenAlreadyRunning()) {
        mInstanceLock.reset();
        return;
    }
    // The running copy must be notified before the lock object goes away, as the call is made
    // through it.
    if (mNotifyMessage != 0)
        mInstanceLock->NotifyHolder();
    mInstanceLock.reset();
    // The settings belong to the copy that runs: this one leaves them as they are.
    System::EndWithoutShutdown();
    // When mExit is set it is called in place of std::exit.
    if (mExit)
        mExit(0);
    else
        std::exit(0);
}

// Called from DefaultProcessing for the notify message. A non-zero wParam is ignored, and a
// minimized window is restored before it is shown and raised.
void WinMainLoop::BringToFront(uint32_t wParam) {
    if (wParam != 0 || mWindow == nullptr)
        return;
    if (Windows().IsMinimized(mWindow))
        Windows().RestoreWindow(mWindow);
    Windows().ShowWindow(mWindow);
    Windows().RaiseWindow(mWindow);
}

// Full screen is required when the framed window does not fit the work area or the game is as
// large as the screen. It reads mApp, mScreenWidth and mScreenHeight, so Init fills those first.
// On the first call mWindow is still null.
bool WinMainLoop::ComputeFullScreenRequired() {
    const Platform::WorkArea area = Windows().GetWorkArea();
    int w = 1024;
    int h = 768;
    if (std::shared_ptr<IZoomManager> zoom = System::GetZoomManager())
        zoom->GetWindowedSize(w, h);
    int l = 0;
    int t = 0;
    int r = 0;
    int b = 0;
    Windows().GetFrameExtents(mWindow, l, t, r, b);
    const int framedW = w + l + r;
    const int framedH = h + t + b;
    // The comparison is strict, so an exact fit counts as not fitting. With a 1024x768 picture and
    // a frame of 8 left, right and bottom and 30 on top, the window is 1040x806; a work area
    // ending at 728 then forces full screen.
    const bool fits = framedH < area.bottom && framedW < area.right;
    const int appW = mApp != nullptr ? mApp->GetWidth() : 1024;
    const int appH = mApp != nullptr ? mApp->GetHeight() : 768;
    const bool smallScreen = appW >= mScreenWidth || appH >= mScreenHeight;
    return !(!smallScreen && fits);
}

// Serves both the first creation and later mode switches: an existing window is kept and reshaped,
// never made anew. It goes by mWindowed, so the caller must set that beforehand.
void WinMainLoop::CreateMainWindow() {
    Platform::WindowSystem& ws = Windows();
    std::shared_ptr<Renderer> renderer = System::GetRenderer();
    // The Direct3D stand-in draws through OpenGL on this window too: only the null renderer needs no context.
    const bool openGL = renderer && renderer->GetType() != RENDERER_NULL;
    const std::wstring title = mApp != nullptr ? mApp->GetTitle() : std::wstring();
    std::shared_ptr<OSServices> os = System::GetOSServices();
    int w = 1024;
    int h = 768;
    if (std::shared_ptr<IZoomManager> zoom = System::GetZoomManager())
        zoom->GetWindowedSize(w, h);

    if (mWindowed) {
        int l = 0;
        int t = 0;
        int r = 0;
        int b = 0;
        ws.GetFrameExtents(mWindow, l, t, r, b);
        const int W = w + l + r;
        const int H = h + t + b;
        const Platform::WorkArea a = ws.GetWorkArea();
        int x = 0;
        int y = 0;
        // With no stored position the window is centred across and placed a little above the
        // middle. For a work area of 1920x1040 at 0,0 and a framed window of 1040x800, x is (1920
        // - 1040) / 2 = 440, and y is 240 * 0.382 cut to 91, where the exact middle would be 120.
        if (mPreferredX == -1) {
            x = a.left + (a.right - a.left - W) / 2;
            y = a.top - static_cast<int>((a.bottom - a.top - H) * -0.382);
        } else {
            // A stored position is pulled back to keep 4 pixels from the edges of the work area.
            // With a right edge of 1920 and W of 1040, a stored x of 1000 would end at 2040, so x
            // becomes 876. The right and bottom limits are applied last and win when the window is
            // too large for both.
            x = std::max(mPreferredX, a.left + 4);
            y = std::max(mPreferredY, a.top + 4);
            if (x + W >= a.right - 4)
                x = a.right - W - 4;
            if (y + H >= a.bottom - 4)
                y = a.bottom - H - 4;
        }
        if (mWindow != nullptr) {
            // While this flag is set Activate does not pass focus changes on to the application,
            // so hiding and showing the window for a switch is not taken for the player leaving.
            mModeChange = true;
            ws.HideWindow(mWindow);
            ws.SetWindowedMode(mWindow, x, y, w, h);
            ws.ShowWindow(mWindow);
            ws.RaiseWindow(mWindow);
            mModeChange = false;
        } else {
            mWindow = ws.CreateMainWindow(title, x, y, w, h, openGL);
            ws.SetWindowedMode(mWindow, x, y, w, h);
            GiveServicesTheWindow(mWindow);
        }
    } else {
        if (mWindow == nullptr) {
            mWindow = ws.CreateMainWindow(title, 0, 0, w, h, openGL);
            GiveServicesTheWindow(mWindow);
        }
        mModeChange = true;
        ws.HideWindow(mWindow);
        // The size is asked for afresh, because the stored one may date from before a change of
        // resolution; it serves only when there are no OS services.
        const int sw = os ? os->GetScreenWidth() : mScreenWidth;
        const int sh = os ? os->GetScreenHeight() : mScreenHeight;
        ws.SetFullScreenMode(mWindow, sw, sh);
        ws.ShowWindow(mWindow);
        mModeChange = false;
    }

    ws.ShowWindow(mWindow);
    // X11 hands the focus over a little later; the raised window counts as the active one.
    ws.RaiseWindow(mWindow);
    // A failed creation leaves the loop inactive here; Init then finds mWindow null and throws.
    mActive = mWindow != nullptr;
    if (mApp != nullptr)
        mApp->SetActive(mActive);
    // Both flags are reset together, so that the next minimizing counts as a change and is
    // reported.
    mMinimized = false;
    mMinimizedReported = false;
    if (mApp != nullptr)
        mApp->DisplayModeChanged(!mWindowed);
}

void WinMainLoop::ShowMainWindow() {
    Windows().ShowWindow(mWindow);
    if (mApp != nullptr && mApp->AllowsRestore())
        Windows().RaiseWindow(mWindow);
}

// When full screen is required, a request for windowed mode turns into full screen and usually
// ends at the next test as no change. mWindowed is updated before CreateMainWindow because that
// method reads it.
void WinMainLoop::SetDisplayMode(bool windowed) {
    if (mFullScreenRequired)
        windowed = false;
    if (windowed == mWindowed)
        return;
    mWindowed = windowed;
    std::shared_ptr<IZoomManager> zoom = System::GetZoomManager();
    std::shared_ptr<Renderer> renderer = System::GetRenderer();
    std::shared_ptr<OSServices> os = System::GetOSServices();
    // The windowed size is known beforehand, so zoom and renderer are set before the window
    // changes. For full screen the window changes first and the screen size is read afterwards, so
    // that it is the size then in force.
    if (windowed) {
        int w = 1024;
        int h = 768;
        if (zoom) {
            zoom->GetWindowedSize(w, h);
            zoom->SetOutputSize(w, h, false);
        }
        if (renderer) {
            renderer->SetViewport(0, 0, w, h);
            renderer->SetFullscreen(false, w, h);
        }
        CreateMainWindow();
    } else {
        CreateMainWindow();
        const int w = os ? os->GetScreenWidth() : mScreenWidth;
        const int h = os ? os->GetScreenHeight() : mScreenHeight;
        if (zoom)
            zoom->SetOutputSize(w, h, true);
        if (renderer) {
            renderer->SetViewport(0, 0, w, h);
            renderer->SetFullscreen(true, w, h);
        }
    }
    if (zoom)
        zoom->Recalculate();
    ShowMainWindow();
    // A key or button held during the switch may have its release go missing, so the input is
    // reset rather than left with it down.
    if (std::shared_ptr<InputManager> input = System::GetInputManager())
        input->ReleaseAll();
}

// Mode switches happen here, between passes, and not in the middle of an update. The application
// asks for one through WantsFullScreen.
void WinMainLoop::Run() {
    if (mApp == nullptr)
        return;
    while (!mApp->HasQuit()) {
        if (!mWindowed && !mApp->WantsFullScreen())
            SetDisplayMode(true);
        else if (mWindowed && mApp->WantsFullScreen())
            SetDisplayMode(false);
        if (mApp->IsSleepingBetweenFrames()) {
            if (std::shared_ptr<OSServices> os = System::GetOSServices())
                os->Sleep(2);
        }
        // The limit must be exceeded: 1500 ms after the request nothing happens yet, at 1501 the
        // session ends. Clearing the flag first keeps EndSession from being called again on the
        // next pass.
        if (mSignalClosePending && Now() - mSignalCloseTime > kSignalCloseGraceMs) {
            mSignalClosePending = false;
            mApp->EndSession();
        }
        if (!RunOnePass())
            break;
    }
}

void WinMainLoop::Pump() {
    std::vector<WindowEvent> events;
    Windows().PumpEvents(mWindow, events);
    for (const WindowEvent& e : events) {
        // A wParam of 1 marks a close asked by a signal; the Alt+F4 path sends 0 and starts no
        // clock. Repeated signals do not restart a running clock, so they cannot push the deadline
        // back.
        if (e.mMessage == WM_CLOSE && e.mWParam == 1 && !mSignalClosePending) {
            mSignalClosePending = true;
            mSignalCloseTime = Now();
        }
        // Events that name no window are taken as meant for the main one, since later handling
        // compares against mWindow.
        WindowProc(e.mWindow != nullptr ? e.mWindow : mWindow, e.mMessage, e.mWParam, e.mLParam);
    }
}

bool WinMainLoop::RunOnePass() {
    float dt = 0.0f;
    {
        // The saves this pass asks for (a location's build saves the profile more than once) reach the disk once
        // each, before its frame is drawn: the files after the pass are those its last save of each would leave.
        const DiskWriteGathering gathering;
        Pump();
        ProcessWindowEvents(false);
        // Tested after the events are handled, so the message that ends the idle state still gets
        // through. The short sleep keeps an idle loop from using a whole processor core.
        if (mSuspended || !mActive || mMinimized) {
            if (std::shared_ptr<OSServices> os = System::GetOSServices())
                os->Sleep(1);
            return true;
        }
        // When the application itself is inactive the update is skipped and dt stays 0, yet the
        // cursor is still updated and the frame drawn.
        if (mApp->IsActive()) {
            if (mInput != nullptr)
                mInput->PollMouse();
            dt = mApp->UpdateFrame();
        }
    }
    if (mCursor != nullptr)
        mCursor->Update(dt);
    mApp->Draw();
    return true;
}

int WinMainLoop::DefaultProcessing(void* window, uint32_t message, uint32_t wParam, int32_t /*lParam*/) {
    if (message == mNotifyMessage && mNotifyMessage != 0 && window == mWindow) {
        BringToFront(wParam);
        return 0;
    }
    // What Windows does by default for Alt+F4.
    if (message == WM_SYSKEYDOWN && wParam == static_cast<uint32_t>(VK_F4))
        WindowProc(window, WM_CLOSE, 0, 0);
    return 0;
}

// Sets mActive, which decides whether RunOnePass does any work. It runs directly from WindowProc
// or later from the queue.
void WinMainLoop::Activate(uint32_t active) {
    IApplication* app = System::GetApplication().get();
    if (app == nullptr)
        return;
    std::shared_ptr<Renderer> renderer = System::GetRenderer();
    const uint32_t now = Now();
    // A loss of focus less than 5 ms after the previous call is not believed: the device is reset
    // and the window stays active. After a call at 1000, a loss at 1003 is overruled, while one at
    // 1005 is accepted. Without a renderer each loss counts.
    if (active == 0 && now - gLastActivateApp < 5 && renderer) {
        renderer->ResetDevice();
        active = 1;
    }
    // The clock is read again instead of using now, because resetting the device can take longer
    // than the 5 ms window.
    gLastActivateApp = Now();
    mActive = active != 0;
    if (!mModeChange)
        app->SetActive(mActive);
}

// Messages take two routes. State and system messages are answered at once in the first switch;
// input, size, move, close and timer messages go to mQueue for ProcessWindowEvents, so that the
// application meets them at a fixed point of the pass.
int WinMainLoop::WindowProc(void* window, uint32_t message, uint32_t wParam, int32_t lParam) {
    IApplication* app = System::GetApplication().get();
    if (app == nullptr || gMainLoop == nullptr)
        return 0;
    std::shared_ptr<Renderer> renderer = System::GetRenderer();
    switch (message) {
    case WM_KILLFOCUS:
        if (renderer && renderer->IsFullscreen())
            Windows().MinimizeWindow(mWindow);
        return DefaultProcessing(window, message, wParam, lParam);
    case WM_ENABLE:
        mActive = wParam != 0;
        app->SetActive(mActive);
        return DefaultProcessing(window, message, wParam, lParam);
    case WM_PAINT:
        return 0;
    case WM_QUERYOPEN:
        return app->AllowsRestore() ? DefaultProcessing(window, message, wParam, lParam) : 0;
    case WM_ERASEBKGND:
        // To Windows a non-zero answer means the background is dealt with, so it is not painted
        // over the picture.
        return 1;
    case WM_SETCURSOR:
        return 1;
    case WM_ENDSESSION:
        app->EndSession();
        return DefaultProcessing(window, message, wParam, lParam);
    // A close at the back of the queue lets nothing be added behind it, so in that case, as with
    // an empty queue, the change is applied at once.
    case WM_ACTIVATEAPP:
        if (window != mWindow)
            return DefaultProcessing(window, message, wParam, lParam);
        // Behind input still waiting it waits too: a loss of focus resets the input, and a press that came before
        // it must be there to be released, not arrive after the reset and stay down.
        if (!mQueue.empty() && mQueue.back().mMessage != WM_CLOSE)
            mQueue.push_back(MakeWindowEvent(window, message, wParam, lParam));
        else
            Activate(wParam);
        return DefaultProcessing(window, message, wParam, lParam);
    case WM_NCLBUTTONDOWN:
        return 0;
    case WM_SYSCHAR: {
        // std::tolower is defined for values that fit an unsigned char, so larger codes bypass it.
        const uint32_t c = wParam < 128 ? static_cast<uint32_t>(std::tolower(static_cast<int>(wParam))) : wParam;
        if (c == 13 || c == 'r')
            return 0;
        return DefaultProcessing(window, message, wParam, lParam);
    }
    case WM_SYSCOMMAND:
        // Windows uses the low four bits of a system command itself, so they are masked off before
        // comparing: 0xF172 still matches 0xF170.
        if ((wParam & 0xFFF0u) == SC_MONITORPOWER) {
            if (app->AllowsMonitorPowerOff()) {
                // For this command 1 means low power, 2 means off and -1 means on again. While
                // suspended, RunOnePass handles events but neither updates nor draws.
                if (lParam == 1 || lParam == 2)
                    SetSuspended(true);
                else if (lParam == -1)
                    SetSuspended(false);
            }
            return 0;
        }
        if ((wParam & 0xFFF0u) == SC_SCREENSAVE)
            return 0;
        return DefaultProcessing(window, message, wParam, lParam);
    default:
        break;
    }

    const bool queued = message == WM_MOVE || message == WM_SIZE || message == WM_CLOSE ||
                        message == WM_SYSCOLORCHANGE || message == WM_DISPLAYCHANGE || message == WM_KEYDOWN ||
                        message == WM_KEYUP || message == WM_CHAR || message == WM_SYSKEYDOWN ||
                        message == WM_SYSKEYUP || message == WM_TIMER ||
                        (message >= WM_MOUSEMOVE && message <= WM_MOUSEWHEEL);
    if (!queued)
        return DefaultProcessing(window, message, wParam, lParam);

    if (message == WM_KEYDOWN || message == WM_SYSKEYDOWN) {
        const int vk = static_cast<int>(wParam);
        if (vk == VK_CONTROL || vk == VK_MENU || vk == VK_LCONTROL || vk == VK_RCONTROL || vk == VK_LMENU ||
            vk == VK_RMENU || vk == VK_LWIN || vk == VK_RWIN)
            TakeSnapshotIfStale();
    }
    // Once a close is waiting, nothing more is queued until it is handled. Repeated closes thus
    // become one, and input after it is dropped.
    bool add = true;
    if (!mQueue.empty() && mQueue.back().mMessage == WM_CLOSE)
        add = false;
    // Timer messages in a row fold into one, so a slow frame does not leave a pile of overdue
    // ticks.
    if (message == WM_TIMER && !mQueue.empty() && mQueue.back().mMessage == WM_TIMER)
        return DefaultProcessing(window, message, wParam, lParam);
    if (add)
        mQueue.push_back(MakeWindowEvent(window, message, wParam, lParam));
    switch (message) {
    case WM_SIZE:
        // The flag is set at once for the loop's own use; the application hears of it later, when
        // the queued copy is handled.
        mMinimized = wParam == SIZE_MINIMIZED;
        return DefaultProcessing(window, message, wParam, lParam);
    case WM_SYSKEYDOWN:
        // The key is already queued here, so the WM_CLOSE that DefaultProcessing sends back
        // through WindowProc lands behind it.
        if (wParam == static_cast<uint32_t>(VK_F4))
            return DefaultProcessing(window, message, wParam, lParam);
        return 0;
    case WM_CLOSE:
        // Nothing is closed here: the queued message later makes ProcessWindowEvents call
        // CloseRequested, and the application decides.
        return -1;
    default:
        return DefaultProcessing(window, message, wParam, lParam);
    }
}

// Handles the queue in order of arrival, or just its first event with oneOnly, and returns true if
// events are left.
bool WinMainLoop::ProcessWindowEvents(bool oneOnly) {
    // Before Init has kept its pointer, the System's application answers.
    std::shared_ptr<IApplication> appRef = mAppRef ? mAppRef : System::GetApplication();
    IApplication* app = appRef.get();
    while (!mQueue.empty()) {
        // The event is copied and removed before it is handled, so a handler that changes the
        // queue cannot invalidate it.
        const WindowEvent e = mQueue.front();
        mQueue.pop_front();
        switch (e.mMessage) {
        case WM_MOVE:
            // Full-screen and minimized positions are not ones the player chose, so they must not
            // replace the stored position that Shutdown saves.
            if (e.mWindow == mWindow && mWindowed && !Windows().IsMinimized(mWindow)) {
                int x = 0;
                int y = 0;
                if (Windows().GetWindowPosition(mWindow, x, y)) {
                    mPreferredX = x;
                    mPreferredY = y;
                }
            }
            break;
        case WM_SIZE:
            if (e.mWindow == mWindow) {
                const bool m = e.mWParam == SIZE_MINIMIZED;
                // A window sends WM_SIZE for ordinary resizing too; the application is told only
                // when the minimized state differs from the last report.
                if (m != mMinimizedReported) {
                    mMinimizedReported = m;
                    if (app != nullptr)
                        app->SetMinimized(m);
                }
            }
            break;
        case WM_CLOSE:
            if (e.mWindow == mWindow) {
                // Input is unlocked before the application hears of the close, so that a question
                // it may put to the player can be answered.
                if (mInput != nullptr)
                    mInput->UnlockInput();
                else if (std::shared_ptr<InputManager> input = System::GetInputManager())
                    input->UnlockInput();
                if (app != nullptr)
                    app->CloseRequested();
            }
            break;
        case WM_DISPLAYCHANGE: {
            // The two sizes are packed into one value: 0x04380780 gives a width of 0x0780 = 1920
            // and a height of 0x0438 = 1080.
            const int w = LowWord(static_cast<uint32_t>(e.mLParam));
            const int h = HighWord(static_cast<uint32_t>(e.mLParam));
            if (!mWindowed && (w != mScreenWidth || h != mScreenHeight)) {
                // The flag has to be cleared first, or SetDisplayMode would turn the request back
                // into full screen and return without switching.
                mFullScreenRequired = false;
                SetDisplayMode(true);
                mFullScreenRequired = ComputeFullScreenRequired();
            }
            mScreenWidth = w;
            mScreenHeight = h;
            mScreenBpp = static_cast<int>(e.mWParam);
            break;
        }
        case WM_KEYDOWN:
        case WM_KEYUP:
        case WM_CHAR:
        case WM_SYSKEYDOWN:
        case WM_SYSKEYUP: {
            std::shared_ptr<InputManager> input = mInputRef ? mInputRef : System::GetInputManager();
            // Only this type of manager takes raw window messages. Note that lParam is passed
            // before wParam.
            if (auto* win32 = dynamic_cast<Win32InputManager*>(input.get()))
                win32->HandleWindowMessage(e.mMessage, e.mLParam, e.mWParam, e.mWindow);
            break;
        }
        case WM_TIMER:
            if (app != nullptr)
                app->OnTimer();
            break;
        case WM_ACTIVATEAPP:
            if (e.mWindow == mWindow)
                Activate(e.mWParam);
            break;
        default:
            if (e.mMessage >= WM_MOUSEMOVE && e.mMessage <= WM_MOUSEWHEEL) {
                std::shared_ptr<InputManager> input = mInputRef ? mInputRef : System::GetInputManager();
                if (auto* win32 = dynamic_cast<Win32InputManager*>(input.get()))
                    win32->HandleWindowMessage(e.mMessage, e.mLParam, e.mWParam, e.mWindow);
            }
            break;
        }
        if (oneOnly)
            break;
    }
    return !mQueue.empty();
}

void WinMainLoop::TakeSnapshotIfStale() {
    if (!mSnapshotsEnabled || mApp == nullptr || !mApp->GetScreenImage())
        return;
    // Snapshots are at least 15000 ms apart, since the difference must exceed 14999.
    if (Now() - gLastSnapshot > 14999)
        TakeSnapshot();
}

void WinMainLoop::TakeSnapshot() {
    // Only an enabled snapshot is ever painted; otherwise the frame drawn and read back for it is lost work.
    if (!mSnapshotsEnabled || mApp == nullptr)
        return;
    std::shared_ptr<Image> image = mApp->GetFrameImage();
    if (!image)
        return;
    const uint32_t now = Now();
    int w = 0;
    int h = 0;
    // An image that is not loaded, is empty or has a width not divisible by 4 gives no snapshot;
    // 1366, for example, leaves 2 and is refused.
    if (!image->GetLoadedSize(w, h) || w <= 0 || h <= 0 || w % 4 != 0)
        return;
    // The time is noted before the pixels are read, so a failed read also waits out the full
    // interval before TakeSnapshotIfStale tries again.
    gLastSnapshot = now;
    std::vector<uint32_t> pixels(static_cast<size_t>(w) * static_cast<size_t>(h));
    // The pixels go into a separate buffer of 4 bytes each and are swapped in on success, so a
    // failed read keeps the previous snapshot and its size.
    if (image->GetBits(pixels.data(), w * h * 4)) {
        mSnapshot.swap(pixels);
        mSnapshotWidth = w;
        mSnapshotHeight = h;
    }
}

// The instance lock goes first, so a new copy can start while this one is still closing. Clearing
// mApp also makes a later Run return at once.
void WinMainLoop::Shutdown() {
    if (mInstanceLock)
        mInstanceLock->Release();
    mApp = nullptr;
    mAppRef.reset();
    mCursor = nullptr;
    mCursorRef.reset();
    mInput = nullptr;
    mInputRef.reset();
    if (mWindow != nullptr) {
        Windows().HideWindow(mWindow);
        // The services must drop the window before it is destroyed, or a message box or the
        // clipboard could still refer to it.
        GiveServicesTheWindow(nullptr);
        Windows().DestroyWindow(mWindow);
        mWindow = nullptr;
    }
    if (mConfig) {
        // Written as Init reads it back, 0 for windowed. The mode is the one in force at the end,
        // even if the screen had forced it.
        mConfig->SetInt(Qualify(mConfig, "ScreenMode"), mWindowed ? 0 : 1);
        mConfig->SetInt(Qualify(mConfig, "PreferredX"), mPreferredX);
        mConfig->SetInt(Qualify(mConfig, "PreferredY"), mPreferredY);
        mConfig->Save();
    }
    // Calling an empty std::function throws, hence the test. The releaser runs after the window is
    // gone and the settings are saved.
    if (GameGlobalsReleaser())
        GameGlobalsReleaser()();
    mSnapshot.clear();
}

} // namespace Mivo
