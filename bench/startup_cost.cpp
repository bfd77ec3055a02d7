// Start to first frame and location switches, against their floors, in one run on one display.
// 1. Start: the game (build/bin/quillmere with the given switch, default -gl, in a 1024x768 window) against
//    bench_startup_floor (a bare SDL window that clears, draws one full-window textured quad from a 1024x768
//    texture and swaps), started alternately as processes of their own. Each is timed from its fork to the
//    moment its window, watched through the X server, first shows a pixel that is not black on its middle row.
// 2. Switch: in a game process with a returning player's profile, from the factory's create of the next location
//    (handed over as the game does: the location shown leaves the stack, the next comes on top)
//    to the end of its first frame drawn built, less the time slept for the display's pacing, against reading
//    that location's own files (its groups' files and its atlases) from the pak in the same process; the same
//    files read with their pictures decoded are reported beside, for scale. Each switch also gives the time
//    from the push to the first frame drawn (the answer a player sees) and the longest stretch without a frame,
//    in wall time, with what filled that stretch: the updates run in it and the frame's draw (which ends with
//    the frame's share of the texture uploads); and the longest single update from the push to that frame (the
//    push's own included), timed on to its frame's draw so that the files it saved count with it, beside the
//    heaviest update by the main thread's own CPU time (steady on a busy machine). Every location
//    is switched to once per round; a table gives each location's medians, the longest update beside reading and
//    decoding its files (goal: no stretch over 100 ms without a frame).
// 3. Click: in a game process of its own per round and place, the main menu at rest, the profile's place set, and
//    Play pressed and released through the window's event queue where the button is hit. From the release, in
//    wall time: the first frame drawn, the longest stretch without a frame until the place is built and drawn,
//    and that moment; the baseline is the menu's own frame period at rest in the same process (goals: the first
//    frame within about one menu frame, no gap over 100 ms). QM_CLICK_LOCATIONS lists the places.
// Arguments name the parts to run (start, switch, click); none runs all three.
// Prints every round and then min / median / max of each figure and ratio (goals: start_x at most 1.5,
// switch_x at most 3, switch / reading and decoding at most 2, longest gap under 100 ms).
// Run: cmake --build build --target bench_startup_cost bench_startup_floor quillmere qm-game-data &&
//      cd build/bin && xvfb-run -a -s "-screen 0 1280x1024x24" ./bench_startup_cost
// QM_STARTUP_ROUNDS (default 7) sets the rounds, QM_STARTUP_SWITCH the game's renderer switch, QM_KEPT_TEXTURE_MB
// the bound of the released textures' storage OpenGL keeps in the switches (unset: the renderer's own);
// QM_SWITCH_WINDOWS prints each switch's longest update's and longest gap's windows on the steady clock to stderr,
// to pick a profiler's samples (perf record -k mono) of them.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "app/WinMainLoop.h"
#include "app/WinServices.h"
#include "base/IZoomManager.h"
#include "base/OSFunctions.h"
#include "base/PakInterface.h"
#include "base/System.h"
#include "base/Utils.h"
#include "bench/BenchMedian.h"
#include "bench/BenchProcess.h"
#include "game/core/GamesBase.h"
#include "game/core/TakeUseGamesBase.h"
#include "game/frontend/GameApp.h"
#include "game/frontend/LocationFactory.h"
#include "game/frontend/MenuScreen.h"
#include "widgets/ButtonEx.h"
#include "game/profile/PlayerProfile.h"
#include "game/profile/ProfileAccess.h"
#include "game/profile/ProfileManager.h"
#include "Renderer/Renderer/OpenGl/GlRenderer.h"
#include "graphics/Image.h"
#include "graphics/Renderer.h"
#include "platform/GlApi.h"
#include "platform/InputEvents.h"
#include "resources/ResourceGroups.h"
#include "resources/ResourceManager.h"
#include "widgets/WidgetManager.h"

// Last: Xlib's macros (None, Button1, Success, ...) would clash with the game's names.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

using namespace Mivo;
using namespace Mivo::Bench;
using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

constexpr auto kGiveUp = std::chrono::seconds(60);

double Ms(Clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

// ---------------------------------------------------------------- watching a window through the X server

int IgnoreXErrors(Display*, XErrorEvent*)
{
    return 0;
}

class WindowWatcher {
public:
    WindowWatcher() : mDisplay(XOpenDisplay(nullptr))
    {
        if (mDisplay != nullptr) {
            XSetErrorHandler(&IgnoreXErrors);
            mPidAtom = XInternAtom(mDisplay, "_NET_WM_PID", False);
        }
    }
    ~WindowWatcher()
    {
        if (mDisplay != nullptr)
            XCloseDisplay(mDisplay);
    }
    bool IsOpen() const { return mDisplay != nullptr; }

    // Whether a top-level window of the process shows a pixel that is not black on its middle row.
    bool ShowsPicture(pid_t pid)
    {
        Window root = DefaultRootWindow(mDisplay), parent = 0, *children = nullptr;
        unsigned count = 0;
        if (!XQueryTree(mDisplay, root, &root, &parent, &children, &count))
            return false;
        bool shown = false;
        for (unsigned i = 0; i < count && !shown; ++i)
            shown = PidOf(children[i]) == pid && ShowsPicture(children[i]);
        if (children != nullptr)
            XFree(children);
        return shown;
    }

private:
    long PidOf(Window window)
    {
        Atom type = 0;
        int format = 0;
        unsigned long items = 0, after = 0;
        unsigned char* data = nullptr;
        long pid = -1;
        if (XGetWindowProperty(mDisplay, window, mPidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &items, &after,
                               &data) == Success &&
            data != nullptr && items == 1 && format == 32)
            pid = long(*reinterpret_cast<unsigned long*>(data));
        if (data != nullptr)
            XFree(data);
        return pid;
    }

    bool ShowsPicture(Window window)
    {
        XWindowAttributes attributes{};
        if (!XGetWindowAttributes(mDisplay, window, &attributes) || attributes.map_state != IsViewable ||
            attributes.width < 1 || attributes.height < 1)
            return false;
        XImage* row = XGetImage(mDisplay, window, 0, attributes.height / 2, unsigned(attributes.width), 1, AllPlanes,
                                ZPixmap);
        if (row == nullptr)
            return false;
        bool picture = false;
        for (int x = 0; x < attributes.width && !picture; ++x)
            picture = (XGetPixel(row, x, 0) & 0xFFFFFFul) != 0;
        XDestroyImage(row);
        return picture;
    }

    Display* mDisplay;
    Atom mPidAtom = 0;
};

// Starts the program and answers the milliseconds from the fork to its first picture; negative when none came.
double TimeToFirstPicture(WindowWatcher& watcher, const std::vector<std::string>& command,
                          const std::map<std::string, std::string>& environment)
{
    std::vector<char*> argv;
    for (const std::string& part : command)
        argv.push_back(const_cast<char*>(part.c_str()));
    argv.push_back(nullptr);
    std::fflush(nullptr);
    const Clock::time_point start = Clock::now();
    const pid_t child = fork();
    if (child == 0) {
        for (const auto& [name, value] : environment)
            setenv(name.c_str(), value.c_str(), 1);
        execv(argv[0], argv.data());
        _exit(3);
    }
    if (child < 0)
        return -1;
    double ms = -1;
    while (Clock::now() - start < kGiveUp) {
        if (watcher.ShowsPicture(child)) {
            ms = Ms(Clock::now() - start);
            break;
        }
        if (waitpid(child, nullptr, WNOHANG) == child)
            return -1;
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    return ms;
}

// A fresh scratch folder per start, its settings written by a child so the bench's own globals stay untouched.
double TimeGameStart(WindowWatcher& watcher, const std::string& rendererSwitch)
{
    const Scratch scratch("qm-startup-cost-");
    std::fflush(nullptr);
    const pid_t writer = fork();
    if (writer == 0) {
        scratch.WriteWindowedSettings();
        _exit(0);
    }
    waitpid(writer, nullptr, 0);
    return TimeToFirstPicture(watcher, {(BinFolder() / "quillmere").string(), rendererSwitch},
                              scratch.Environment());
}

double TimeFloorStart(WindowWatcher& watcher)
{
    return TimeToFirstPicture(watcher, {(BinFolder() / "bench_startup_floor").string()}, {});
}

// ---------------------------------------------------------------- location switches, in a game process

struct SwitchFigures {
    std::vector<std::string> mNames, mLocations;
    std::vector<double> mSwitchMs, mReadMs, mDecodeMs, mFirstFrameMs, mLongestGapMs, mGapUpdateMs, mGapDrawMs,
        mLongestUpdateMs, mLongestUpdateCpuMs;
};

// The calling thread's CPU time: an update's own work, whatever else the machine runs meanwhile.
double ThreadCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) * 1e-6;
}

// The time the game's thread spent sleeping for the display (the swap pacer's waits and the main loop's naps
// while the loader works): the frame rate's share of a switch, not its work.
std::atomic<long long> gPacingNs{0};

void PacedSleep(std::chrono::nanoseconds duration)
{
    const Clock::time_point start = Clock::now();
    std::this_thread::sleep_for(duration);
    gPacingNs += std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - start).count();
}

// The files a location reads for itself: its own groups' files (each record's file, with the extension the pak
// holds it under), its atlases' descriptions and their page pictures.
std::vector<std::string> OwnFiles(Widget& location)
{
    Widget::NameList groups, atlases;
    location.GetResourceGroups(groups, atlases);
    std::vector<std::string> files;
    const auto exists = [](const std::string& name) {
        PakFile* file = PakFileOpen(name, "rb");
        if (file != nullptr)
            PakFileClose(file);
        return file != nullptr;
    };
    for (const char* atlas : atlases) {
        if (atlas == nullptr)
            continue;
        files.push_back(atlas);
        // Its pages, as the data tool names them: the description's base name and the page number.
        std::string base = fs::path(atlas).stem().string();
        for (const std::string& prefix : {base, base + "1_"})
            for (int page = 1;; ++page) {
                const std::string texture = "properties/atlases/textures/" + prefix + std::to_string(page) + ".png";
                if (!exists(texture))
                    break;
                files.push_back(texture);
            }
    }
    ResourceManager* resources = GetGlobalResourceManager();
    if (resources == nullptr)
        return files;
    for (const char* group : groups) {
        if (group == nullptr)
            continue;
        for (const auto* record : resources->GetGroupList(group)) {
            if (record == nullptr || record->mPath.empty())
                continue;
            for (const char* extension : {"", ".png", ".jpg", ".tga", ".gif", ".ogg", ".wav", ".xml"}) {
                PakFile* file = PakFileOpen(record->mPath + extension, "rb");
                if (file == nullptr)
                    continue;
                PakFileClose(file);
                files.push_back(record->mPath + extension);
                break;
            }
        }
    }
    std::sort(files.begin(), files.end());
    files.erase(std::unique(files.begin(), files.end()), files.end());
    return files;
}

double ReadFiles(const std::vector<std::string>& files)
{
    const Clock::time_point start = Clock::now();
    std::vector<char> buffer;
    for (const std::string& name : files) {
        PakFile* file = PakFileOpen(name, "rb");
        if (file == nullptr)
            continue;
        PakFileSeek(file, 0, 2);
        buffer.resize(size_t(std::max(0L, PakFileTell(file))));
        PakFileSeek(file, 0, 0);
        if (PakFileRead(buffer.data(), 1, buffer.size(), file) != buffer.size())
            std::fprintf(stderr, "short read of %s\n", name.c_str());
        PakFileClose(file);
    }
    return Ms(Clock::now() - start);
}

bool IsPicture(const std::string& name)
{
    for (const char* extension : {".png", ".jpg", ".tga", ".gif"})
        if (name.size() > 4 && name.compare(name.size() - 4, 4, extension) == 0)
            return true;
    return false;
}

double ReadAndDecodeFiles(const std::vector<std::string>& files)
{
    const Clock::time_point start = Clock::now();
    std::vector<std::string> others;
    for (const std::string& name : files) {
        if (!IsPicture(name)) {
            others.push_back(name);
            continue;
        }
        std::unique_ptr<uint32_t[]> pixels;
        int w = 0, h = 0;
        LoadImageBits(name.c_str(), pixels, &w, &h, false);
    }
    ReadFiles(others);
    return Ms(Clock::now() - start);
}

// Built as the tests wait for it: its sub-scene made with its objects, no load pending (a cutscene it opens on
// entry may cover it: the player's time there is not the switch's).
bool IsBuilt(GamesBase* location)
{
    auto* frame = dynamic_cast<TakeUseGamesBase*>(location);
    if (frame == nullptr)
        return location->GetScene() != nullptr;
    return frame->GetCurrentSubGame() != nullptr && !frame->GetCurrentSubGame()->mObjects.empty() &&
           !frame->IsLoadRequested();
}

// A game that quits when a measurement has not ended after a minute.
class BoundedGameApp : public GameApp {
public:
    void UpdateApp(float dt) override
    {
        const Clock::time_point now = Clock::now();
        if (mStarted == Clock::time_point())
            mStarted = now;
        GameApp::UpdateApp(dt);
        if (now - mStarted > kGiveUp)
            Quit();
    }

protected:
    Clock::time_point mStarted;
};

// Once on the main menu alone, creates the locations one after another through the factory; each switch is
// timed from the factory's create to the end of the first frame drawn with the location built, less the
// time slept for the display's pacing; then its own files are read from the pak in this process.
class SwitchingGameApp : public BoundedGameApp {
public:
    explicit SwitchingGameApp(int switches) : mSwitches(switches) {}

    void InitGame() override
    {
        GameApp::InitGame();
        // QM_KEPT_TEXTURE_MB bounds the storage the OpenGL renderer keeps of released textures (0: none), so
        // that a run can set the kept storage against none.
        if (const char* kept = std::getenv("QM_KEPT_TEXTURE_MB"))
            if (auto* gl = dynamic_cast<GlRenderer*>(GetAppRenderer()))
                gl->SetKeptTextureBound(size_t(std::max(0, std::atoi(kept))) << 20);
        Platform::SetGlSwapClock(
            [] { return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()); },
            &PacedSleep);
        if (auto services = std::dynamic_pointer_cast<WinServices>(System::GetOSServices()))
            services->SetSleeper([](int ms) { PacedSleep(std::chrono::milliseconds(ms)); });
        mInitDone = true;
    }

    void UpdateApp(float dt) override
    {
        const Clock::time_point start = Clock::now();
        mUpdateStartCpuMs = ThreadCpuMs();
        const bool switching = mPushed != nullptr;
        Step(dt);
        // The push is part of its update, as a click's handler makes it in the game. The update is timed on to
        // its frame's draw (below): the files it saved may be written after it, before the frame.
        mUpdateEnd = Clock::now();
        mUpdatesSinceFrameMs += Ms(mUpdateEnd - start);
        mUpdateStart = start;
        mUpdateInSwitch = switching || mPushed != nullptr;
    }

    void Step(float dt)
    {
        BoundedGameApp::UpdateApp(dt);
        if (!mInitDone || mPushed != nullptr)
            return;
        if (mNext == 0 && !(std::dynamic_pointer_cast<TMenuScreen>(GetTopScreen()) && !GetIntroScreen() &&
                            GetScreenCount() == 1))
            return;
        // The first location only brings the shared groups in; the switches after it are timed.
        if (mNext > mSwitches) {
            mDone = true;
            Quit();
            return;
        }
        const std::vector<std::string>& names = GetLocationClassNames();
        const std::string name = names[size_t(mNext) % names.size()];
        mPushedAt = Clock::now();
        // Each switch has its own minute: a run of many switches on a busy machine takes longer than one.
        mStarted = mPushedAt;
        mPacingAtPush = gPacingNs.load();
        std::shared_ptr<GamesBase> location = LocationFactory::Create(name, this);
        if (!location) {
            Quit();
            return;
        }
        mPushedName = name;
        mFrames = 0;
        mLastFrameEnd = mPushedAt;
        mFirstFrameMs = -1;
        mLongestGapMs = 0;
        mGapUpdateMs = mGapDrawMs = 0;
        mLongestUpdateMs = mLongestUpdateCpuMs = 0;
        mCpuAtPush = ProcessCpuSeconds();
        mPushed = location.get();
        // As the game hands a place over to the next: the place shown leaves the stack (its pictures let go),
        // the next comes on top. The first covers the menu.
        if (const std::shared_ptr<GamesBase> shown = mShown.lock())
            ReplaceScreen(shown.get(), location);
        else
            PushScreen(location, true);
        mShown = location;
    }

    void Draw() override
    {
        ++mFrames;
        const bool built = mPushed != nullptr && IsBuilt(mPushed);
        const Clock::time_point drawStart = Clock::now();
        if (mUpdateEnd != Clock::time_point())
            mUpdatesSinceFrameMs += Ms(drawStart - mUpdateEnd);
        if (std::exchange(mUpdateInSwitch, false)) {
            // The heaviest update by its own CPU time beside the longest by the clock: on a busy machine the
            // clock's longest is often one that waited for a core.
            mLongestUpdateCpuMs = std::max(mLongestUpdateCpuMs, ThreadCpuMs() - mUpdateStartCpuMs);
            if (Ms(drawStart - mUpdateStart) > mLongestUpdateMs) {
                mLongestUpdateMs = Ms(drawStart - mUpdateStart);
                mLongestUpdateWindow = {mUpdateStart, drawStart};
            }
        }
        mUpdateEnd = Clock::time_point();
        GameApp::Draw();
        const double updatesMs = std::exchange(mUpdatesSinceFrameMs, 0.0);
        if (mPushed != nullptr) {
            // From the push (the click's moment) to each frame's end: the first answer, and the longest time
            // the window showed nothing new.
            const Clock::time_point end = Clock::now();
            if (mFirstFrameMs < 0)
                mFirstFrameMs = Ms(end - mPushedAt);
            if (Ms(end - mLastFrameEnd) > mLongestGapMs) {
                mLongestGapMs = Ms(end - mLastFrameEnd);
                mGapUpdateMs = updatesMs;
                mGapDrawMs = Ms(end - drawStart);
                mLongestGapWindow = {mLastFrameEnd, end};
            }
            mLastFrameEnd = end;
        }
        if (!built)
            return;
        const double pacingMs = double(gPacingNs.load() - mPacingAtPush) * 1e-6;
        const double ms = Ms(Clock::now() - mPushedAt) - pacingMs;
        GamesBase* location = mPushed;
        const double cpuMs = (ProcessCpuSeconds() - mCpuAtPush) * 1000.0;
        mPushed = nullptr;
        if (mNext++ == 0)
            return;
        // For a profiler's samples (perf record -k mono): the longest update's window on the steady clock.
        if (std::getenv("QM_SWITCH_WINDOWS") != nullptr) {
            const auto ns = [](Clock::time_point t) {
                return (long long)std::chrono::duration_cast<std::chrono::nanoseconds>(t.time_since_epoch()).count();
            };
            std::fprintf(stderr, "longest update of the switch to %s: %lld %lld ns (%.1f ms)\n", mPushedName.c_str(),
                         ns(mLongestUpdateWindow.first), ns(mLongestUpdateWindow.second), mLongestUpdateMs);
            std::fprintf(stderr, "longest gap of the switch to %s: %lld %lld ns (%.1f ms)\n", mPushedName.c_str(),
                         ns(mLongestGapWindow.first), ns(mLongestGapWindow.second), mLongestGapMs);
        }
        const std::vector<std::string> files = OwnFiles(*location);
        mFigures.mNames.push_back(mPushedName + " (" + std::to_string(files.size()) + " files, " +
                                  std::to_string(mFrames) + " frames, " + std::to_string(int(cpuMs)) +
                                  " ms CPU)");
        mFigures.mSwitchMs.push_back(ms);
        mFigures.mFirstFrameMs.push_back(mFirstFrameMs);
        mFigures.mLongestGapMs.push_back(mLongestGapMs);
        mFigures.mGapUpdateMs.push_back(mGapUpdateMs);
        mFigures.mGapDrawMs.push_back(mGapDrawMs);
        mFigures.mLongestUpdateMs.push_back(mLongestUpdateMs);
        mFigures.mLongestUpdateCpuMs.push_back(mLongestUpdateCpuMs);
        mFigures.mLocations.push_back(mPushedName);
        mFigures.mReadMs.push_back(ReadFiles(files));
        mFigures.mDecodeMs.push_back(ReadAndDecodeFiles(files));
    }

    SwitchFigures mFigures;
    bool mDone = false;

private:
    int mSwitches;
    int mNext = 0;
    bool mInitDone = false;
    GamesBase* mPushed = nullptr;
    std::weak_ptr<GamesBase> mShown;
    std::string mPushedName;
    Clock::time_point mPushedAt, mLastFrameEnd, mUpdateStart, mUpdateEnd;
    std::pair<Clock::time_point, Clock::time_point> mLongestUpdateWindow, mLongestGapWindow;
    bool mUpdateInSwitch = false;
    double mFirstFrameMs = -1, mLongestGapMs = 0, mGapUpdateMs = 0, mGapDrawMs = 0, mUpdatesSinceFrameMs = 0,
           mLongestUpdateMs = 0, mLongestUpdateCpuMs = 0, mUpdateStartCpuMs = 0;
    long long mPacingAtPush = 0;
    int mFrames = 0;
    double mCpuAtPush = 0;
};

SwitchFigures TimeSwitches(const std::string& rendererSwitch, int switches)
{
    SwitchFigures figures;
    const Scratch scratch("qm-startup-cost-");
    const std::string text = RunChild([&](int out) {
        scratch.WriteWindowedSettings(true);
        const std::shared_ptr<SwitchingGameApp> app = RunGameApp<SwitchingGameApp>(
            rendererSwitch, [switches] { return std::make_shared<SwitchingGameApp>(switches); });
        if (app != nullptr && app->mDone) {
            std::string lines;
            for (size_t i = 0; i < app->mFigures.mSwitchMs.size(); ++i)
                lines += app->mFigures.mNames[i] + "|" + app->mFigures.mLocations[i] + " " + std::to_string(app->mFigures.mSwitchMs[i]) + " " +
                         std::to_string(app->mFigures.mReadMs[i]) + " " + std::to_string(app->mFigures.mDecodeMs[i]) +
                         " " + std::to_string(app->mFigures.mFirstFrameMs[i]) + " " +
                         std::to_string(app->mFigures.mLongestGapMs[i]) + " " +
                         std::to_string(app->mFigures.mGapUpdateMs[i]) + " " +
                         std::to_string(app->mFigures.mGapDrawMs[i]) + " " +
                         std::to_string(app->mFigures.mLongestUpdateMs[i]) + " " +
                         std::to_string(app->mFigures.mLongestUpdateCpuMs[i]) + "\n";
            if (write(out, lines.data(), lines.size()) < 0)
                _exit(2);
        }
    });
    std::istringstream in(text);
    std::string name, location;
    double s = 0, r = 0, d = 0, f = 0, g = 0, gu = 0, gd = 0, u = 0, uc = 0;
    while (std::getline(in, name, '|') && in >> location >> s >> r >> d >> f >> g >> gu >> gd >> u >> uc) {
        in.ignore(1);
        figures.mNames.push_back(name);
        figures.mLocations.push_back(location);
        figures.mLongestUpdateMs.push_back(u);
        figures.mLongestUpdateCpuMs.push_back(uc);
        figures.mSwitchMs.push_back(s);
        figures.mReadMs.push_back(r);
        figures.mDecodeMs.push_back(d);
        figures.mFirstFrameMs.push_back(f);
        figures.mLongestGapMs.push_back(g);
        figures.mGapUpdateMs.push_back(gu);
        figures.mGapDrawMs.push_back(gd);
    }
    return figures;
}

// ---------------------------------------------------------------- a switch from a real click on Play

struct ClickFigures {
    std::vector<std::string> mNames;
    std::vector<double> mRestFrameMs, mFirstFrameMs, mLongestGapMs, mBuiltMs;
};

// One process, one click: the main menu at rest (its frames' median period is the baseline), the profile's
// place set to the location, then Play pressed and released through the window's event queue at a point where
// the button is hit. Figures, in wall time from the release: the end of the first frame drawn after it, the
// longest stretch without a frame until the location is built and drawn, and the time to that frame.
class ClickingGameApp : public BoundedGameApp {
public:
    explicit ClickingGameApp(std::string location) : mLocation(std::move(location)) {}

    void UpdateApp(float dt) override
    {
        const Clock::time_point start = Clock::now();
        BoundedGameApp::UpdateApp(dt);
        mUpdatesSinceFrameMs += Ms(Clock::now() - start);
        if (mStep == kAtRest && mRestFrames.size() >= kRestFrames)
            Press();
        else if (mStep == kPressed && ++mUpdatesPressed >= 2) {
            void* window = WinMainLoop::GetInstance() != nullptr ? WinMainLoop::GetInstance()->GetWindow() : nullptr;
            Platform::PostMouseButton(window, 0, false, mAt.mX, mAt.mY);
            mClickedAt = Clock::now();
            mLastFrameEnd = mClickedAt;
            mStep = kClicked;
        }
    }

    void Draw() override
    {
        const bool built = mStep == kClicked && IsLocationShown();
        const Clock::time_point drawStart = Clock::now();
        GameApp::Draw();
        const Clock::time_point end = Clock::now();
        const double updatesMs = std::exchange(mUpdatesSinceFrameMs, 0.0);
        if (mStep == kWaiting || mStep == kAtRest) {
            if (!IsMenuAtRest()) {
                mStep = kWaiting;
                mRestFrames.clear();
            } else {
                if (mStep == kAtRest)
                    mRestFrames.push_back(Ms(end - mLastFrameEnd));
                mStep = kAtRest;
            }
        } else if (mStep == kClicked) {
            if (mFirstFrameMs < 0)
                mFirstFrameMs = Ms(end - mClickedAt);
            if (Ms(end - mLastFrameEnd) > mLongestGapMs) {
                mLongestGapMs = Ms(end - mLastFrameEnd);
                mGapUpdateMs = updatesMs;
                mGapDrawMs = Ms(end - drawStart);
                mGapUnderLoadingScreen = HasLoadingScreen();
            }
            if (built) {
                mBuiltMs = Ms(end - mClickedAt);
                mDone = true;
                Quit();
            }
        }
        mLastFrameEnd = end;
    }

    std::string mLocation;
    std::vector<double> mRestFrames;
    double mFirstFrameMs = -1, mLongestGapMs = 0, mBuiltMs = -1, mGapUpdateMs = 0, mGapDrawMs = 0;
    bool mGapUnderLoadingScreen = false;
    bool mDone = false;

private:
    static constexpr size_t kRestFrames = 40;
    enum eStep { kWaiting, kAtRest, kPressed, kClicked };

    bool IsMenuAtRest()
    {
        return std::dynamic_pointer_cast<TMenuScreen>(GetTopScreen()) && !GetIntroScreen() && GetScreenCount() == 1 &&
               !IsBackgroundLoading() && std::chrono::duration<double>(Clock::now() - mStarted).count() > 1.0;
    }

    bool IsLocationShown()
    {
        auto* location = dynamic_cast<GamesBase*>(GetTopScreen().get());
        return location != nullptr && !dynamic_cast<TMenuScreen*>(location) && IsBuilt(location);
    }

    // Where a player presses Play: a point of its box where the widgets answer with the button, in window pixels.
    void Press()
    {
        auto menu = std::dynamic_pointer_cast<TMenuScreen>(GetTopScreen());
        const std::shared_ptr<WidgetManager> manager = GetWidgetManager();
        const std::shared_ptr<PlayerProfile> profile = GetCurrentProfile();
        if (!menu || !menu->GetPlayButton() || !manager || !profile) {
            Quit();
            return;
        }
        profile->SetCurrentLocation(mLocation);
        Widget& button = *menu->GetPlayButton();
        const TPoint<int> corner = button.GetAbsPos();
        const int w = std::max(1, button.mWidth), h = std::max(1, button.mHeight);
        std::optional<TPoint<int>> hit;
        for (int y = corner.mY + h / 2, dy = 0; !hit && dy <= h; dy += 2)
            for (int x = corner.mX; !hit && x < corner.mX + w; x += 2)
                for (const int yy : {y + dy / 2, y - dy / 2})
                    if (!hit && manager->GetWidgetAt(x, yy, nullptr, nullptr) == &button)
                        hit = TPoint<int>(x, yy);
        if (!hit) {
            Quit();
            return;
        }
        const std::shared_ptr<IZoomManager> zoom = System::GetZoomManager();
        const MivoVector2 at = zoom ? zoom->SceneToWindow(float(hit->mX), float(hit->mY))
                                    : MivoVector2(float(hit->mX), float(hit->mY));
        mAt = TPoint<int>(int(std::lround(at.x)), int(std::lround(at.y)));
        void* window = WinMainLoop::GetInstance() != nullptr ? WinMainLoop::GetInstance()->GetWindow() : nullptr;
        Platform::PostMouseMotion(window, mAt.mX, mAt.mY);
        Platform::PostMouseButton(window, 0, true, mAt.mX, mAt.mY);
        mStep = kPressed;
    }

    eStep mStep = kWaiting;
    double mUpdatesSinceFrameMs = 0;
    int mUpdatesPressed = 0;
    TPoint<int> mAt;
    Clock::time_point mClickedAt, mLastFrameEnd;
};

ClickFigures TimeClicks(const std::string& rendererSwitch, const std::vector<std::string>& locations, int rounds)
{
    ClickFigures figures;
    for (int round = 0; round < rounds; ++round)
        for (const std::string& location : locations) {
            const Scratch scratch("qm-click-cost-");
            const std::string text = RunChild([&](int out) {
                scratch.WriteWindowedSettings(true);
                const std::shared_ptr<ClickingGameApp> app = RunGameApp<ClickingGameApp>(
                    rendererSwitch, [&location] { return std::make_shared<ClickingGameApp>(location); });
                if (app != nullptr && app->mDone) {
                    const std::string line = std::to_string(Median(app->mRestFrames)) + " " +
                                             std::to_string(app->mFirstFrameMs) + " " +
                                             std::to_string(app->mLongestGapMs) + " " + std::to_string(app->mBuiltMs) +
                                             " " + std::to_string(app->mGapUpdateMs) + " " +
                                             std::to_string(app->mGapDrawMs) + " " +
                                             (app->mGapUnderLoadingScreen ? "1" : "0");
                    if (write(out, line.data(), line.size()) < 0)
                        _exit(2);
                }
            });
            std::istringstream in(text);
            double rest = 0, first = 0, gap = 0, built = 0, gapUpdates = 0, gapDraw = 0;
            int underLoading = 0;
            if (!(in >> rest >> first >> gap >> built >> gapUpdates >> gapDraw >> underLoading)) {
                std::printf("click round %d to %s: no figures\n", round + 1, location.c_str());
                continue;
            }
            std::printf("click round %d to %s: menu frame %.1f ms, first frame after %.1f ms, longest gap %.1f ms, "
                        "built and drawn after %.1f ms (the gap: updates %.1f ms, draw %.1f ms, %s)\n",
                        round + 1, location.c_str(), rest, first, gap, built, gapUpdates, gapDraw,
                        underLoading ? "under the loading screen" : "the place shown");
            figures.mNames.push_back(location);
            figures.mRestFrameMs.push_back(rest);
            figures.mFirstFrameMs.push_back(first);
            figures.mLongestGapMs.push_back(gap);
            figures.mBuiltMs.push_back(built);
        }
    return figures;
}

// ---------------------------------------------------------------- the report

void PrintRow(const char* name, std::vector<double> values)
{
    if (values.empty()) {
        std::printf("%-34s (none)\n", name);
        return;
    }
    const auto [low, high] = std::minmax_element(values.begin(), values.end());
    const double lo = *low, hi = *high;
    std::printf("%-34s %10.3f %10.3f %10.3f\n", name, lo, Median(values), hi);
}

} // namespace

int main(int argc, char** argv)
{
    if (std::getenv("DISPLAY") == nullptr) {
        std::fprintf(stderr, "needs a display (run under xvfb-run)\n");
        return 1;
    }
    WindowWatcher watcher;
    if (!watcher.IsOpen()) {
        std::fprintf(stderr, "cannot open the display\n");
        return 1;
    }
    // The parts to run: start, switch, click (default all three).
    std::vector<std::string> parts(argv + 1, argv + argc);
    const auto runs = [&parts](const char* part) {
        return parts.empty() || std::find(parts.begin(), parts.end(), part) != parts.end();
    };
    const int rounds = EnvInt("QM_STARTUP_ROUNDS", 7);
    const char* chosen = std::getenv("QM_STARTUP_SWITCH");
    const std::string rendererSwitch = chosen != nullptr ? chosen : "-gl";

    std::vector<double> floorMs, gameMs, startRatios;
    for (int round = 0; runs("start") && round < rounds; ++round) {
        const double floor = TimeFloorStart(watcher);
        const double game = TimeGameStart(watcher, rendererSwitch);
        std::printf("start round %d: floor %.1f ms, game %s %.1f ms\n", round + 1, floor, rendererSwitch.c_str(),
                    game);
        if (floor <= 0 || game <= 0) {
            std::fprintf(stderr, "no first picture from the %s\n", floor <= 0 ? "floor" : "game");
            return 1;
        }
        floorMs.push_back(floor);
        gameMs.push_back(game);
        startRatios.push_back(game / floor);
    }

    SwitchFigures switches;
    if (runs("switch")) {
        // Every location as often as the rounds say, for its own medians.
        switches = TimeSwitches(rendererSwitch, rounds * int(GameApp::GetLocationClassNames().size()));
        if (switches.mSwitchMs.empty()) {
            std::fprintf(stderr, "the game did not switch locations\n");
            return 1;
        }
    }
    std::vector<double> switchRatios, decodeRatios, updateRatios;
    for (size_t i = 0; i < switches.mSwitchMs.size(); ++i) {
        std::printf("switch %zu to %s: %.3f ms, reading its files %.3f ms, reading and decoding them %.3f ms, "
                    "first frame after %.1f ms, longest gap %.1f ms (updates %.1f ms, draw %.1f ms), longest "
                    "update %.1f ms, heaviest update %.1f ms of the thread's CPU\n",
                    i + 1, switches.mNames[i].c_str(), switches.mSwitchMs[i], switches.mReadMs[i],
                    switches.mDecodeMs[i], switches.mFirstFrameMs[i], switches.mLongestGapMs[i],
                    switches.mGapUpdateMs[i], switches.mGapDrawMs[i], switches.mLongestUpdateMs[i],
                    switches.mLongestUpdateCpuMs[i]);
        switchRatios.push_back(switches.mSwitchMs[i] / std::max(switches.mReadMs[i], 1e-6));
        decodeRatios.push_back(switches.mSwitchMs[i] / std::max(switches.mDecodeMs[i], 1e-6));
        updateRatios.push_back(switches.mLongestUpdateMs[i] / std::max(switches.mDecodeMs[i], 1e-6));
    }

    // The places a click on Play goes to; by default the two whose switch froze longest and B.
    std::vector<std::string> clickTo;
    {
        const char* listed = std::getenv("QM_CLICK_LOCATIONS");
        std::istringstream names(listed != nullptr ? listed : "TLocationB TLocationE TLocationJ");
        for (std::string name; names >> name;)
            clickTo.push_back(name);
    }
    ClickFigures clicks;
    if (runs("click"))
        clicks = TimeClicks(rendererSwitch, clickTo, rounds);
    std::vector<double> firstRatios, gapRatios;
    for (size_t i = 0; i < clicks.mFirstFrameMs.size(); ++i) {
        firstRatios.push_back(clicks.mFirstFrameMs[i] / std::max(clicks.mRestFrameMs[i], 1e-6));
        gapRatios.push_back(clicks.mLongestGapMs[i] / std::max(clicks.mRestFrameMs[i], 1e-6));
    }

    std::printf("\n%-34s %10s %10s %10s\n", "", "min", "median", "max");
    if (runs("start")) {
        PrintRow("floor start to first frame (ms)", floorMs);
        PrintRow(("game " + rendererSwitch + " start to first frame (ms)").c_str(), gameMs);
        PrintRow("start_x (game / floor)", startRatios);
    }
    if (runs("switch")) {
        PrintRow("location switch (ms)", switches.mSwitchMs);
        PrintRow("reading its files (ms)", switches.mReadMs);
        PrintRow("reading and decoding them (ms)", switches.mDecodeMs);
        PrintRow("switch_x (switch / reading)", switchRatios);
        PrintRow("switch / reading and decoding", decodeRatios);
        PrintRow("first frame after the push (ms)", switches.mFirstFrameMs);
        PrintRow("longest gap between frames (ms)", switches.mLongestGapMs);
        PrintRow("  of it updates (ms)", switches.mGapUpdateMs);
        PrintRow("  of it the frame's draw (ms)", switches.mGapDrawMs);
        PrintRow("longest update in a switch (ms)", switches.mLongestUpdateMs);
        PrintRow("longest update / reading+decoding", updateRatios);
        // Per location, medians of its switches: the longest single update (the goal: no stretch over 100 ms
        // without a frame), against reading and decoding its own files in the same process.
        std::printf("\n%-12s %8s %14s %14s %12s %16s\n", "location", "switches", "longest update",
                    "longest gap", "read+decode", "update / r+d");
        for (const std::string& location : GameApp::GetLocationClassNames()) {
            std::vector<double> update, gap, decode, ratio;
            for (size_t i = 0; i < switches.mLocations.size(); ++i)
                if (switches.mLocations[i] == location) {
                    update.push_back(switches.mLongestUpdateMs[i]);
                    gap.push_back(switches.mLongestGapMs[i]);
                    decode.push_back(switches.mDecodeMs[i]);
                    ratio.push_back(updateRatios[i]);
                }
            if (!update.empty())
                std::printf("%-12s %8zu %14.1f %14.1f %12.1f %16.3f\n", location.c_str(), update.size(),
                            Median(update), Median(gap), Median(decode), Median(ratio));
        }
    }
    if (runs("click")) {
        PrintRow("menu frame at rest (ms)", clicks.mRestFrameMs);
        PrintRow("click: first frame after (ms)", clicks.mFirstFrameMs);
        PrintRow("click: first frame / menu frame", firstRatios);
        PrintRow("click: longest gap (ms)", clicks.mLongestGapMs);
        PrintRow("click: longest gap / menu frame", gapRatios);
        PrintRow("click: built and drawn (ms)", clicks.mBuiltMs);
    }
    return 0;
}
