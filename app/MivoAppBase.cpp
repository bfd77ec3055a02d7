// MivoAppBase: construction, start-up, the frame's time step, drawing, focus, quitting, group loading,
// deferred deletion and shutdown.
#include "app/MivoAppBase.h"

#include "app/InputListeners.h"
#include "app/WinZoomManager.h"
#include "base/ICursorManager.h"
#include "base/InputManager.h"
#include "base/OSServices.h"
#include "base/System.h"
#include "base/TextUtils.h"
#include "base/Utils.h"
#include "graphics/Font.h"
#include "graphics/Graphics.h"
#include "graphics/GuiGraphics.h"
#include "graphics/Image.h"
#include "graphics/Renderer.h"
#include "resources/ResourceManager.h"
#include "sound/MusicInterface.h"
#include "sound/SoundManager.h"
#include "widgets/WidgetManager.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

namespace Mivo {

namespace {

// The application GetMivoApp answers: the one constructed last, until its destructor clears it.
MivoAppBase* gApp = nullptr;

// The time step's previous clock reading; none until the first step.
bool gHavePreviousTime = false;
uint32_t gPreviousTime = 0;

// The renderer's counters of the previous frame, for the debug information.
int gTextureBytes = 0;
int gSharedTextures = 0;

constexpr int kOpaqueBlack = static_cast<int>(0xFF000000u);

// The shown part of the game area scaled onto the draw rectangle, moved to whole pixels.
void ScaleViewToDrawRect(Renderer& renderer, const ZoomRect& view, const ZoomRect& draw) {
    // Window pixels per game pixel. A 512 wide view on a 1024 wide draw rectangle gives 2, and the
    // full 1024 wide view gives 1.
    const float sx = static_cast<float>(draw.w / view.w);
    const float sy = static_cast<float>(draw.h / view.h);
    renderer.SetScreenScale(sx, sy);
    // The scaled view origin is taken off, so that the view's corner lands on the draw rectangle's
    // corner. With view.x at 0 and draw.x at 80.5 the shift is 81.
    const float tx = static_cast<float>(static_cast<int>(-view.x * sx + draw.x + 0.5));
    const float ty = static_cast<float>(static_cast<int>(-view.y * sy + draw.y + 0.5));
    renderer.SetWorldMatrix(cMatrix4x4::MakeTranslation(tx, ty, 0.0f));
}

// What the game drew past the edges of its area is covered, as the screen image would have clipped it;
// the window's clear left the bars black already.
void FillLetterbox(Renderer& renderer, const ZoomRect& draw, int windowW, int windowH) {
    const float W = static_cast<float>(windowW);
    const float H = static_cast<float>(windowH);
    // Edges are rounded away from the picture, so that the bars leave its partly covered border
    // pixels alone: a picture from 80.5 to 1080.5 gets bars ending at 80 and starting at 1081.
    const float left = std::floor(static_cast<float>(draw.x));
    const float top = std::floor(static_cast<float>(draw.y));
    const float right = std::ceil(static_cast<float>(draw.x + draw.w));
    const float bottom = std::ceil(static_cast<float>(draw.y + draw.h));
    // A clip rectangle left over from the widgets would cut the bars off.
    renderer.ResetClipRect();
    if (left > 0.0f)
        renderer.FillRect(0.0f, 0.0f, left, H, kOpaqueBlack);
    if (right < W)
        renderer.FillRect(right, 0.0f, W - right, H, kOpaqueBlack);
    if (top > 0.0f)
        renderer.FillRect(0.0f, 0.0f, W, top, kOpaqueBlack);
    if (bottom < H)
        renderer.FillRect(0.0f, bottom, W, H - bottom, kOpaqueBlack);
}

} // namespace

MivoAppBase* GetMivoApp() { return gApp; }

MivoAppBase::MivoAppBase() : mWidgetManager(std::make_shared<WidgetManager>(this)) {
    // Registered before the resource manager is fetched. That manager must already be in System
    // here, since the member is filled only once, and a null one is passed over by the later
    // checks.
    gApp = this;
    SetCurrentApplication(this);
    mResourceManager = System::GetResourceManager();
    SetGlobalResourceManager(mResourceManager);
    SetResourceLoadingHost(this);
}

MivoAppBase::~MivoAppBase() {
    // Runs first, so that destructors of queued objects still find this application through
    // GetMivoApp.
    ProcessDeferredDeletes();
    // The globals are cleared only while they still point here; an application constructed later
    // keeps its own registration.
    if (GetResourceLoadingHost() == this)
        SetResourceLoadingHost(nullptr);
    if (gApp == this) {
        gApp = nullptr;
        SetCurrentApplication(nullptr);
    }
}

void MivoAppBase::ResetFrameClock() {
    // The next UpdateFrame takes its own clock reading as the previous one and so steps by zero,
    // however long the pause was.
    gHavePreviousTime = false;
    gPreviousTime = 0;
}

std::shared_ptr<IZoomManager> MivoAppBase::CreateZoomManager() { return std::make_shared<WinZoomManager>(); }

Renderer* MivoAppBase::GetRenderer() {
    std::shared_ptr<Renderer> renderer = System::GetRenderer();
    // The local shared pointer ends here, so the raw pointer is good only while System holds the
    // renderer. Fetch it anew instead of storing it.
    return renderer.get();
}

void MivoAppBase::Init() {
    MountPakFiles();
    LoadAppProperties();
    LoadWindowTitle(mTitle);
    std::string path;
    GetAtlasTexturesPath(path);
    if (mResourceManager)
        mResourceManager->SetAtlasTexturePath(path);
    // Emptied so that the atlas path cannot carry over if the next call leaves the string as it
    // is.
    path.clear();
    GetExtraTexturesPath(path);
    if (mResourceManager)
        mResourceManager->SetAtlasFilePath(path);
}

void MivoAppBase::Start() {
    Renderer* renderer = GetRenderer();
    // The wish for a screen image is dropped when there is no renderer or it has no render
    // targets; the frame is then drawn straight to the window.
    mUsesScreenImage = mUsesScreenImage && renderer != nullptr && renderer->SupportsRenderTargets();
    if (mUsesScreenImage) {
        mScreenImage = renderer->CreateImage();
        if (!mScreenImage)
            throw std::runtime_error("create back render target failed");
        if (!mScreenImage->Create(mWidth, mHeight)) {
            // Other methods take a non-null mScreenImage as usable, so a failed one must not stay
            // behind.
            mScreenImage.reset();
            throw std::runtime_error("create back render target failed");
        }
    } else if (renderer != nullptr) {
        // Without the screen image each picture is scaled on its own when drawn, so the filtering
        // has to happen there.
        renderer->SetForceLinearFilter(true);
    }
    StartUp();
    LoadResourceFiles();
    LoadStartupGroups();
    StartGame();
    // The common groups queued above load on the loader thread while the first screen shows;
    // InitGame follows at the first update after they are in.
    StartBackgroundLoading();
}

void MivoAppBase::StartUp() {
    // Recorded before the quit test, because Quit compares against it to tell the main thread from
    // the loader.
    mMainThreadId = std::this_thread::get_id();
    if (mQuit)
        return;
    ReadSettings();
    if (!mCommandLineParsed)
        ParseCommandLine();
    std::shared_ptr<OSServices> services = System::GetOSServices();
    // Without OS services the seed is always 0. It is kept in a member so that the value used can
    // be looked up.
    mRandomSeed = services ? static_cast<int>(services->GetTimeMs()) : 0;
    SeedRand(mRandomSeed);
    mWidgetManager->Resize(IRect(0, 0, mWidth, mHeight), IRect(0, 0, mWidth, mHeight));
    SetSfxVolume(mSfxVolume);
    SetMusicVolume(mMusicVolume);
    SetMasterVolume(mMasterVolume);
    if (std::shared_ptr<InputManager> input = System::GetInputManager()) {
        input->AddListener(std::make_shared<WidgManInputListener>(mWidgetManager));
        input->AddListener(std::make_shared<MivoAppInputListener>(this));
    }
    mWidgetManager->Resize(IRect(0, 0, mWidth, mHeight), IRect(0, 0, mWidth, mHeight));
}

float MivoAppBase::UpdateFrame() {
    // Screens would go on without resources they need; the reason goes to the player instead.
    ThrowLoadFailure();
    std::shared_ptr<OSServices> services = System::GetOSServices();
    const uint32_t now = services ? services->GetTimeMs() : 0;
    if (!gHavePreviousTime) {
        gPreviousTime = now;
        gHavePreviousTime = true;
    }
    // Unsigned subtraction stays right when the millisecond counter wraps: from 4294967290 to 10
    // is 16.
    const uint32_t elapsed = now - gPreviousTime;
    gPreviousTime = now;
    float seconds = static_cast<float>(elapsed) * 0.001f;

    // Uses the real, uncapped time. Only one second is taken off and the rest carried on, so 0.99
    // + 0.016 leaves 0.006 for the next count.
    mSecondAccumulator += seconds;
    if (mSecondAccumulator >= 1.0f) {
        mFramesPerSecond = mFrameCounter;
        mFrameCounter = 0;
        mSecondAccumulator -= 1.0f;
    }
    mLastFrameTime = seconds;
    // A long stall must not make the game jump: 250 ms count as 0.1 s, while mLastFrameTime keeps
    // the true 0.25. The time scale comes after the cap, so a scale of 2 allows steps of 0.2.
    if (seconds > 0.1f)
        seconds = 0.1f;
    const float dt = seconds * mTimeScale;
    // An inactive application stands still, but the zoom below goes on moving.
    if (mActive)
        UpdateApp(dt);
    if (std::shared_ptr<IZoomManager> zoom = System::GetZoomManager())
        zoom->Update(dt);
    return dt;
}

void MivoAppBase::UpdateApp(float dt) {
    // Runs before the focus test, so the screen manager gets its step without focus too, unlike
    // the widgets, music and fades below.
    ScreenManager::UpdateApp(dt);
    // A game that has quit runs no scene any more: what it saved on the way out is the moment it quit at, and
    // the profile written at its shutdown must not count a step that its saves still hold as to come.
    if (!mHasFocus || HasQuit())
        return;
    mWidgetManager->UpdateFrame();
    // A click of this frame may have quit the game (the close question's Yes).
    if (HasQuit())
        return;
    mWidgetManager->UpdateFrameF(dt);
    if (std::shared_ptr<MusicInterface> music = System::GetMusicInterface())
        music->Update(dt);
    if (std::shared_ptr<SoundManager> sound = System::GetSoundManager())
        sound->UpdateFades(dt);
}

void MivoAppBase::Draw() {
    mWidgetManager->MarkAllDirty();
    DrawFrame();
    // Only after the frame is drawn, so objects queued during the update or the drawing stay valid
    // until nothing in this frame uses them.
    ProcessDeferredDeletes();
}

void MivoAppBase::DrawFrame() {
    Renderer* renderer = GetRenderer();
    if (renderer == nullptr)
        return;
    Graphics g;
    // Cleared before the widgets draw and flushed after them in each branch below, so the overlay
    // lies on top and holds nothing from an earlier frame.
    GuiGraphics* overlay = GuiGraphics::GetInstance(&g);
    if (overlay)
        overlay->Clear();

    renderer->SetScreenScale(1.0f, 1.0f);
    renderer->SetClearColor(kOpaqueBlack);
    renderer->SetBlendEnabled(true);

    std::shared_ptr<IZoomManager> zoom = System::GetZoomManager();
    // The view is the part of the game area to show, in game pixels; the draw rectangle is where
    // it lands in the window. Without a zoom manager both are the full area, at scale 1.
    const ZoomRect view = zoom ? zoom->GetClippedView() : ZoomRect(0, 0, mWidth, mHeight);
    const ZoomRect draw = zoom ? zoom->GetDrawRect() : ZoomRect(0, 0, mWidth, mHeight);

    renderer->ResetTextureStats();

    // The screen image costs a second fill of every pixel; it is only worth that while the view is zoomed.
    // Unzoomed, the frame goes straight to the window through a scaled, letterboxed view: pixel for pixel
    // the same picture at one game pixel per window pixel, the same within filtering when scaled.
    const bool straight = mScreenImage && !mScreenImagePassForced && view.x == 0.0 && view.y == 0.0 &&
                          view.w == mWidth && view.h == mHeight;
    // A straight frame leaves the screen image out of date; GetFrameImage reads this flag to know
    // that it must draw the image first.
    mScreenImageCurrent = mScreenImage && !straight;
    if (straight) {
        renderer->SetRenderTarget(nullptr);
        renderer->BeginFrame(); // clears the window
        ScaleViewToDrawRect(*renderer, view, draw);
        mWidgetManager->DrawScreen();
        if (overlay)
            overlay->Flush();
        // Back to plain window pixels, because the bars and what follows are placed in those.
        renderer->SetWorldMatrix(cMatrix4x4());
        renderer->SetScreenScale(1.0f, 1.0f);
        if (zoom)
            FillLetterbox(*renderer, draw, zoom->GetOutputWidth(), zoom->GetOutputHeight());
        // What follows (cursor, debug text) is drawn as over the scaled screen image.
        g.SetLinearFilter(true);
    } else if (mScreenImage) {
        // The image has a BeginFrame and EndFrame pair of its own, which must be closed before the
        // window's frame begins below.
        DrawIntoScreenImage(overlay);
        renderer->BeginFrame();
        g.SetLinearFilter(true);
        DrawImageParams params;
        params.mFlags = 43;
        params.mWidth = static_cast<float>(draw.w);
        params.mHeight = static_cast<float>(draw.h);
        // The zoom happens here: only the view's part of the image is stretched over the draw
        // rectangle. A 512 x 384 view of a 1024 x 768 image comes out at twice the size of the
        // full view.
        params.mSrcRect = TRect<float>(static_cast<float>(view.x), static_cast<float>(view.y),
                                       static_cast<float>(view.w), static_cast<float>(view.h));
        // The image replaces what is under it; blending would let its alpha mix in the clear
        // colour.
        params.mBlendEnabled = false;
        renderer->DrawImageParams(mScreenImage.get(), static_cast<float>(draw.x), static_cast<float>(draw.y),
                                  &params);
    } else {
        renderer->SetRenderTarget(nullptr);
        renderer->BeginFrame();
        renderer->ClearColorBuffer();
        renderer->ClearDepthBuffer();
        ScaleViewToDrawRect(*renderer, view, draw);
        mWidgetManager->DrawScreen();
        renderer->SetWorldMatrix(cMatrix4x4());
        renderer->SetScreenScale(1.0f, 1.0f);
        const ZoomRect out = zoom ? zoom->GetOutputRect() : draw;
        int vx = 0, vy = 0, vw = 0, vh = 0;
        // Kept so that the cursor and debug text get the former viewport back after the overlay is
        // flushed.
        renderer->GetViewport(vx, vy, vw, vh);
        renderer->SetViewport(static_cast<int>(out.x), static_cast<int>(out.y), static_cast<int>(out.w),
                              static_cast<int>(out.h));
        // Scaled by the full game size, not by the view, so the overlay does not zoom. With a 1024
        // wide game and draw rectangle and a 512 wide view, widgets are doubled and the overlay
        // stays at 1.
        renderer->SetScreenScale(static_cast<float>(draw.w / mWidth), static_cast<float>(draw.h / mHeight));
        if (overlay)
            overlay->Flush();
        renderer->SetScreenScale(1.0f, 1.0f);
        renderer->SetViewport(vx, vy, vw, vh);
        renderer->ResetClipRect();
    }

    std::shared_ptr<InputManager> input = System::GetInputManager();
    // Drawn after widgets, overlay and bars so that it lies above them, and left out while the
    // mouse is outside the window.
    if (input && input->IsMouseInWindow()) {
        if (std::shared_ptr<ICursorManager> cursors = System::GetCursorManager())
            cursors->DrawCustomCursor(&g);
    }

    if (mShowDebugInfo)
        DrawDebugInfo(g);

    if (!mScreenImage && renderer->IsFullscreen()) {
        g.SetDrawMode(0);
        std::shared_ptr<OSServices> services = System::GetOSServices();
        const float W = services ? static_cast<float>(services->GetScreenWidth()) : static_cast<float>(draw.w);
        const float H = services ? static_cast<float>(services->GetScreenHeight()) : static_cast<float>(draw.h);
        // The spare room is split evenly: a 1920 wide screen with a 1440 wide picture gets two
        // bars of 240. Otherwise the height is shared out the same way, and an exact fit gives
        // bars of size 0.
        if (W > static_cast<float>(draw.w)) {
            const float bar = (W - static_cast<float>(draw.w)) * 0.5f;
            renderer->FillRect(0.0f, 0.0f, bar, H, kOpaqueBlack);
            renderer->FillRect(W - bar, 0.0f, bar, H, kOpaqueBlack);
        } else {
            const float bar = (H - static_cast<float>(draw.h)) * 0.5f;
            renderer->FillRect(0.0f, 0.0f, W, bar, kOpaqueBlack);
            renderer->FillRect(0.0f, H - bar, W, bar, kOpaqueBlack);
        }
    }

    renderer->EndFrame();
    gTextureBytes = renderer->GetTextureBytesThisFrame();
    gSharedTextures = renderer->GetSharedTexturesThisFrame();
    // Counts drawn frames; UpdateFrame turns the count into the frame rate once a second.
    ++mFrameCounter;
}

// Draws widgets and overlay at one game pixel per image pixel; callers must have set the screen
// scale to 1 and the clear colour. On return the window is the render target again.
void MivoAppBase::DrawIntoScreenImage(GuiGraphics* overlay) {
    Renderer* renderer = GetRenderer();
    renderer->SetRenderTarget(mScreenImage.get());
    renderer->BeginFrame();
    renderer->ClearColorBuffer();
    mWidgetManager->DrawScreen();
    if (overlay)
        overlay->Flush();
    renderer->EndFrame();
    renderer->SetRenderTarget(nullptr);
}

std::shared_ptr<Image> MivoAppBase::GetFrameImage() {
    Renderer* renderer = GetRenderer();
    // Only a straight frame or an image not yet drawn needs this pass. Without a screen image the
    // answer is null.
    if (mScreenImage && !mScreenImageCurrent && renderer != nullptr) {
        // The image may hold a much older picture, so the widgets all have to draw, not just the
        // changed ones.
        mWidgetManager->MarkAllDirty();
        Graphics g;
        GuiGraphics* overlay = GuiGraphics::GetInstance(&g);
        if (overlay)
            overlay->Clear();
        renderer->SetScreenScale(1.0f, 1.0f);
        renderer->SetClearColor(kOpaqueBlack);
        renderer->SetBlendEnabled(true);
        DrawIntoScreenImage(overlay);
        // Further calls before the next DrawFrame get the same image without another pass.
        mScreenImageCurrent = true;
    }
    return mScreenImage;
}

void MivoAppBase::DrawDebugInfo(Graphics& g) {
    Font* font = mResourceManager ? mResourceManager->GetDefaultFont() : nullptr;
    if (font == nullptr)
        return;
    Renderer* renderer = GetRenderer();
    g.SetFont(font);
    const Color white(255, 255, 255, 255);
    const Color black(0, 0, 0, 255);
    const float spacing = font->GetLineSpacing();

    std::wstring text = StringToWString(StrFormat("FPS %d", mFramesPerSecond));
    g.SetColor(white);
    g.DrawString(text, 32.0f, 32.0f, -1, nullptr);

    text = StringToWString(StrFormat("Atl:%d  Mem:%d KB", gSharedTextures, gTextureBytes / 1024));
    // The black copy goes first, one pixel right and down, so that the white text over it has a
    // shadow and stays readable on bright scenes.
    g.SetColor(black);
    g.DrawString(text, 33.0f, 65.0f, -1, nullptr);
    g.SetColor(white);
    g.DrawString(text, 32.0f, 64.0f, -1, nullptr);

    const bool vsync = renderer != nullptr && renderer->GetVSync();
    text = StringToWString(StrFormat(" VSync is %s", vsync ? "on" : "off"));
    g.SetColor(black);
    g.DrawString(text, 33.0f, 65.0f + spacing, -1, nullptr);
    g.SetColor(white);
    g.DrawString(text, 32.0f, 64.0f + spacing, -1, nullptr);
}

void MivoAppBase::ApplyWidgetZoomView(Widget* widget) {
    // With a screen image the zoom is applied to the whole picture when it is copied to the
    // window; a view set per widget would zoom twice.
    if (mScreenImage)
        return;
    std::shared_ptr<IZoomManager> zoom = System::GetZoomManager();
    if (!zoom)
        return;
    ZoomViewDescription description;
    // The widget's own view if there is one, else the view of the last screen in the list. The
    // test for an empty list also keeps back() from being called on one.
    if (widget != nullptr || !GetScreens().empty())
        description = GetScreenZoomView(widget != nullptr ? widget : GetScreens().back().get());
    else
        description = zoom->GetDefaultView();
    zoom->SetViewTransform(description);
    // Must come before the clipped view and draw rectangle are read below, so that they belong to
    // the new view.
    zoom->Recalculate();

    Renderer* renderer = GetRenderer();
    if (renderer == nullptr)
        return;
    renderer->SetScreenScale(1.0f, 1.0f);
    ScaleViewToDrawRect(*renderer, zoom->GetClippedView(), zoom->GetDrawRect());
}

void MivoAppBase::SetActive(bool active) {
    if (active == mActive)
        return;
    mActive = active;
    RehupFocus();
}

void MivoAppBase::SetMinimized(bool minimized) {
    if (minimized == mMinimized)
        return;
    mMinimized = minimized;
    RehupFocus();
}

void MivoAppBase::RehupFocus() {
    // Active and minimized arrive separately and in either order; only a change of the combined
    // result acts. Minimizing an already inactive window therefore does not mute a second time.
    const bool focus = mActive && !mMinimized;
    if (focus == mHasFocus)
        return;
    mHasFocus = focus;
    if (focus) {
        Unmute(true);
        mWidgetManager->GotFocus();
        GotFocusHook();
    } else {
        Mute(true);
        mWidgetManager->LostFocus();
        // The callback resets the input before the capture is released, so held keys and buttons
        // are forgotten first.
        mWidgetManager->ReleaseForFocusLoss([this] {
            LostFocusInput();
            mWidgetManager->ReleaseCapture();
        });
    }
}

void MivoAppBase::LostFocusInput() {
    if (std::shared_ptr<InputManager> input = System::GetInputManager())
        input->ResetInput();
}

// Full screen is forced where a window is not possible; otherwise it must be both enabled and
// wanted.
bool MivoAppBase::WantsFullScreen() { return !mWindowedPossible || (mFullScreenEnabled && mFullScreenWanted); }

void MivoAppBase::DisplayModeChanged(bool fullScreen) { DisplayModeHook(fullScreen); }

void MivoAppBase::Quit() {
    const std::thread::id mainThread = mMainThreadId;
    // A default id means StartUp has not run yet; such an early call counts as one from the main
    // thread.
    if (mainThread != std::thread::id() && std::this_thread::get_id() != mainThread) {
        // Another thread only stops a running group load; the application goes on.
        mLoadAbort = true;
        return;
    }
    // Only a flag: the running update and LoadResourceGroup look at it and stop at their next
    // test.
    mQuit = true;
}

void MivoAppBase::CloseRequested() { OnCloseRequest(); }

void MivoAppBase::EndSession() { mSystemEnding = true; }

bool MivoAppBase::ShowLoadingScreen(int total) {
    // Both are set before the screen shows, so its first progress reading starts at 0 and not at
    // the last batch's end.
    mLoadedCount = 0;
    mLoadingTotal = total;
    return ScreenManager::ShowLoadingScreen(total);
}

float MivoAppBase::GetLoadingProgress() {
    const int total = mLoadingTotal;
    // Before a total is known there is nothing to divide by.
    if (total <= 0)
        return 0.0f;
    // The loader counts on meanwhile; the count read may be one step behind.
    const float progress = static_cast<float>(mLoadedCount) / static_cast<float>(total);
    // More resources than announced may load: 12 of 10 still reads as 1.
    return progress > 1.0f ? 1.0f : progress;
}

bool MivoAppBase::LoadResourceGroup(const char* group) {
    // Set by a failed group or by Quit on another thread; while it stands, no further group is
    // started.
    if (mLoadAbort)
        return false;
    ResourceManager* resources = GetGlobalResourceManager();
    if (resources == nullptr || group == nullptr)
        return false;
    mSleepingBetweenFrames = true;
    resources->StartLoadingGroup(group);
    while (resources->LoadNextResource()) {
        // Counted after each loaded resource, which is what moves GetLoadingProgress on.
        ++mLoadedCount;
        if (mQuit) {
            mSleepingBetweenFrames = false;
            return false;
        }
        RedrawLoadingScreen();
    }
    mSleepingBetweenFrames = false;
    // The loop ends both when the group is done and when a resource fails; only this test tells
    // them apart.
    if (!resources->HadError())
        return true;
    {
        std::lock_guard<std::mutex> guard(mLoadFailureLock);
        // The first failure is kept, as later ones may just follow from it. The lock is needed
        // because the main thread reads the text in ThrowLoadFailure while a loader may write it.
        if (mLoadFailure.empty())
            mLoadFailure = "Failed to load resource group " + std::string(group) + ": " + resources->GetErrorText();
    }
    mLoadAbort = true;
    return false;
}

void MivoAppBase::ThrowLoadFailure() {
    // The loader may still be on its way through the rest of its batch.
    if (IsBackgroundLoading())
        return;
    std::lock_guard<std::mutex> guard(mLoadFailureLock);
    // The text is not cleared by the throw, so a caller that catches it gets it again at the next
    // frame.
    if (!mLoadFailure.empty())
        throw ResourceManagerException(mLoadFailure);
}

void MivoAppBase::LoadResourceManifest(const std::string& fileName) {
    ResourceManager* resources = GetGlobalResourceManager();
    if (resources != nullptr && resources->LoadManifest(fileName))
        return;
    // Nothing can run without its manifests: say why and stop at once, settings untouched.
    const std::string error = resources ? resources->GetErrorText() : std::string("no resource manager");
    std::fprintf(stderr, "Failed to load resource manifest %s: %s\n", fileName.c_str(), error.c_str());
    // std::_Exit runs no destructors or exit handlers and need not flush streams, so the message
    // could be lost without this.
    std::fflush(stderr);
    std::fflush(stdout);
    std::_Exit(3);
}

cResInstance MivoAppBase::GetResourceGroup(const std::string& name) {
    return mResourceManager ? mResourceManager->GetResGroup(name) : cResInstance();
}

void MivoAppBase::ShowMessage(const std::string& text) {
    if (std::shared_ptr<OSServices> services = System::GetOSServices())
        services->MessageBox(text);
}

// Takes over ownership: the object must come from new and be queued only once, since each entry is
// deleted.
void MivoAppBase::QueueDeferredDelete(DeferredObject* object) { mDeferredDeletes.push_back(object); }

void MivoAppBase::ProcessDeferredDeletes() {
    std::list<DeferredObject*> objects;
    // Swapped out first, because a destructor may queue further objects. Those go into the emptied
    // member list and wait for the next pass, and the loop's own list stays unchanged.
    objects.swap(mDeferredDeletes);
    for (DeferredObject* object : objects)
        delete object;
}

void MivoAppBase::SaveScreenshot() {
    // Brings the screen image up to date after a straight frame. Without a screen image there is
    // nothing to read back, and no file is written.
    if (!GetFrameImage())
        return;
    int w = 0, h = 0;
    mScreenImage->GetLoadedSize(w, h);
    if (w <= 0 || h <= 0)
        return;
    // One 32-bit value per pixel; GetBits gets the same size in bytes, so 1024 x 768 makes
    // 3145728.
    std::vector<uint32_t> pixels(static_cast<size_t>(w) * h);
    if (!mScreenImage->GetBits(pixels.data(), w * h * 4))
        return;
    // Beside the settings, in the per-user folder; the disk takes the folder's name as UTF-8.
    const std::string path = WStringToUTF8(GetAppDataFolder() + L"Screenshot.bmp");
    WriteBmpFile(pixels.data(), w, h, w * 4, path.c_str(), true);
}

void MivoAppBase::Shutdown() {
    // Screens go first, while the widget manager, resources and sound they may use still exist.
    ScreenManager::Shutdown();
    if (mScreenImage)
        mScreenImage->Unload();
    PreShutdown();
    if (std::shared_ptr<MusicInterface> music = System::GetMusicInterface())
        music->StopAllMusic();
    // Written after the screens and PreShutdown are done, so that changes they make to the
    // settings are still saved.
    WriteSettings();
    ProcessDeferredDeletes();
    // The loader may still be working on the manager's groups.
    WaitForBackgroundLoading();
    SetGlobalResourceManager(nullptr);
    mResourceManager.reset();
    if (GetResourceLoadingHost() == this)
        SetResourceLoadingHost(nullptr);
    // Last, because the steps above may still need it. The input listener's weak pointer expires
    // with it and later events are dropped, but updating or drawing must not be called any more,
    // as they use the pointer untested.
    mWidgetManager.reset();
}

} // namespace Mivo
