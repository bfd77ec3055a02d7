// Start to first frame and location switches, against their floors, in one run on one display.
// 1. Start: the game (build/bin/quillmere with the given switch, default -gl, in a 1024x768 window) against
//    bench_startup_floor (a bare SDL window that clears, draws one full-window textured quad from a 1024x768
//    texture and swaps), started alternately as processes of their own. Each is timed from its fork to the
//    moment its window, watched through the X server, first shows a pixel that is not black on its middle row.
// 2. Switch: in a game process with a returning player's profile, from the factory's create of the next location
//    to the end of its first frame drawn built, less the time slept for the display's pacing, against reading
//    that location's own files (its groups' files and its atlases) from the pak in the same process; the same
//    files read with their pictures decoded are reported beside, for scale. Each switch also gives the time
//    from the push to the first frame drawn (the answer a player sees) and the longest stretch without a frame,
//    in wall time.
// Prints every round and then min / median / max of each figure and ratio (goals: start_x at most 1.5,
// switch_x at most 3, switch / reading and decoding at most 2, longest gap under 100 ms).
// Run: cmake --build build --target bench_startup_cost bench_startup_floor quillmere qm-game-data &&
//      cd build/bin && xvfb-run -a -s "-screen 0 1280x1024x24" ./bench_startup_cost
// QM_STARTUP_ROUNDS (default 7) sets the rounds, QM_STARTUP_SWITCH the game's renderer switch.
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
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/WinServices.h"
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
#include "game/profile/ProfileManager.h"
#include "graphics/Image.h"
#include "platform/GlApi.h"
#include "resources/ResourceManager.h"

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
    std::vector<std::string> mNames;
    std::vector<double> mSwitchMs, mReadMs, mDecodeMs, mFirstFrameMs, mLongestGapMs;
};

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

// Once on the main menu alone, creates the locations one after another through the factory; each switch is
// timed from the factory's create to the end of the first frame drawn with the location built, less the
// time slept for the display's pacing; then its own files are read from the pak in this process.
class SwitchingGameApp : public GameApp {
public:
    explicit SwitchingGameApp(int switches) : mSwitches(switches) {}

    void InitGame() override
    {
        GameApp::InitGame();
        Platform::SetGlSwapClock(
            [] { return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()); },
            &PacedSleep);
        if (auto services = std::dynamic_pointer_cast<WinServices>(System::GetOSServices()))
            services->SetSleeper([](int ms) { PacedSleep(std::chrono::milliseconds(ms)); });
        mInitDone = true;
    }

    void UpdateApp(float dt) override
    {
        const Clock::time_point now = Clock::now();
        if (mStarted == Clock::time_point())
            mStarted = now;
        GameApp::UpdateApp(dt);
        if (now - mStarted > kGiveUp)
            Quit();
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
        mCpuAtPush = ProcessCpuSeconds();
        mPushed = location.get();
        PushScreen(location, true);
    }

    void Draw() override
    {
        ++mFrames;
        const bool built = mPushed != nullptr && IsBuilt(mPushed);
        GameApp::Draw();
        if (mPushed != nullptr) {
            // From the push (the click's moment) to each frame's end: the first answer, and the longest time
            // the window showed nothing new.
            const Clock::time_point end = Clock::now();
            if (mFirstFrameMs < 0)
                mFirstFrameMs = Ms(end - mPushedAt);
            mLongestGapMs = std::max(mLongestGapMs, Ms(end - mLastFrameEnd));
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
        const std::vector<std::string> files = OwnFiles(*location);
        mFigures.mNames.push_back(mPushedName + " (" + std::to_string(files.size()) + " files, " +
                                  std::to_string(mFrames) + " frames, " + std::to_string(int(cpuMs)) +
                                  " ms CPU)");
        mFigures.mSwitchMs.push_back(ms);
        mFigures.mFirstFrameMs.push_back(mFirstFrameMs);
        mFigures.mLongestGapMs.push_back(mLongestGapMs);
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
    std::string mPushedName;
    Clock::time_point mStarted, mPushedAt, mLastFrameEnd;
    double mFirstFrameMs = -1, mLongestGapMs = 0;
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
                lines += app->mFigures.mNames[i] + "|" + std::to_string(app->mFigures.mSwitchMs[i]) + " " +
                         std::to_string(app->mFigures.mReadMs[i]) + " " + std::to_string(app->mFigures.mDecodeMs[i]) +
                         " " + std::to_string(app->mFigures.mFirstFrameMs[i]) + " " +
                         std::to_string(app->mFigures.mLongestGapMs[i]) + "\n";
            if (write(out, lines.data(), lines.size()) < 0)
                _exit(2);
        }
    });
    std::istringstream in(text);
    std::string name;
    double s = 0, r = 0, d = 0, f = 0, g = 0;
    while (std::getline(in, name, '|') && in >> s >> r >> d >> f >> g) {
        in.ignore(1);
        figures.mNames.push_back(name);
        figures.mSwitchMs.push_back(s);
        figures.mReadMs.push_back(r);
        figures.mDecodeMs.push_back(d);
        figures.mFirstFrameMs.push_back(f);
        figures.mLongestGapMs.push_back(g);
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

int main()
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
    const int rounds = EnvInt("QM_STARTUP_ROUNDS", 7);
    const char* chosen = std::getenv("QM_STARTUP_SWITCH");
    const std::string rendererSwitch = chosen != nullptr ? chosen : "-gl";

    std::vector<double> floorMs, gameMs, startRatios;
    for (int round = 0; round < rounds; ++round) {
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

    const SwitchFigures switches = TimeSwitches(rendererSwitch, std::max(rounds, 11));
    if (switches.mSwitchMs.empty()) {
        std::fprintf(stderr, "the game did not switch locations\n");
        return 1;
    }
    std::vector<double> switchRatios, decodeRatios;
    for (size_t i = 0; i < switches.mSwitchMs.size(); ++i) {
        std::printf("switch %zu to %s: %.3f ms, reading its files %.3f ms, reading and decoding them %.3f ms, "
                    "first frame after %.1f ms, longest gap %.1f ms\n",
                    i + 1, switches.mNames[i].c_str(), switches.mSwitchMs[i], switches.mReadMs[i],
                    switches.mDecodeMs[i], switches.mFirstFrameMs[i], switches.mLongestGapMs[i]);
        switchRatios.push_back(switches.mSwitchMs[i] / std::max(switches.mReadMs[i], 1e-6));
        decodeRatios.push_back(switches.mSwitchMs[i] / std::max(switches.mDecodeMs[i], 1e-6));
    }

    std::printf("\n%-34s %10s %10s %10s\n", "", "min", "median", "max");
    PrintRow("floor start to first frame (ms)", floorMs);
    PrintRow(("game " + rendererSwitch + " start to first frame (ms)").c_str(), gameMs);
    PrintRow("start_x (game / floor)", startRatios);
    PrintRow("location switch (ms)", switches.mSwitchMs);
    PrintRow("reading its files (ms)", switches.mReadMs);
    PrintRow("reading and decoding them (ms)", switches.mDecodeMs);
    PrintRow("switch_x (switch / reading)", switchRatios);
    PrintRow("switch / reading and decoding", decodeRatios);
    PrintRow("first frame after the push (ms)", switches.mFirstFrameMs);
    PrintRow("longest gap between frames (ms)", switches.mLongestGapMs);
    return 0;
}
