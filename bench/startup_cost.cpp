// Start to first frame and location switches, against their floors, in one run on one display.
// 1. Start: the game (build/bin/quillmere with the given switch, default -gl, in a 1024x768 window) against
//    bench_startup_floor (a bare SDL window that clears, draws one full-window textured quad from a 1024x768
//    texture and swaps), started alternately as processes of their own. Each is timed from its fork to the
//    moment its window, watched through the X server, first shows a pixel that is not black on its middle row.
// 2. Switch: in a game process, from pushing the next location (the factory's rows in turn) to the end of its
//    first frame with its scene built, against reading that location's own files (the pictures of the groups it
//    asks for) from the pak; the same files read and decoded are reported beside, for scale.
// Prints every round and then min / median / max of each figure and ratio (goals: start_x at most 1.5,
// switch_x at most 3).
// Run: cmake --build build --target bench_startup_cost bench_startup_floor quillmere qm-game-data &&
//      cd build/bin && xvfb-run -a -s "-screen 0 1280x1024x24" ./bench_startup_cost
// QM_STARTUP_ROUNDS (default 7) sets the rounds, QM_STARTUP_SWITCH the game's renderer switch.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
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

#include "app/OSFunctions.h"
#include "app/System.h"
#include "app/Utils.h"
#include "bench/BenchMedian.h"
#include "bench/BenchProcess.h"
#include "game/core/GamesBase.h"
#include "game/frontend/GameApp.h"
#include "game/frontend/LocationFactory.h"
#include "game/frontend/MenuScreen.h"
#include "game/frontend/ProfileManager.h"
#include "graphics/Image.h"
#include "resources/PakInterface.h"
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
    std::vector<double> mSwitchMs, mReadMs, mDecodeMs;
};

// The files a location reads for itself: the pictures of the groups it asks for.
std::vector<std::string> OwnFiles(Widget& location)
{
    std::vector<std::string> files;
    ResourceManager* resources = GetGlobalResourceManager();
    if (resources == nullptr)
        return files;
    Widget::NameList groups;
    Widget::NameList atlases;
    location.GetResourceGroups(groups, atlases);
    for (const char* group : groups) {
        for (const auto* record : resources->GetGroupList(group)) {
            if (record == nullptr)
                continue;
            for (const char* extension : {".png", ".jpg", ".tga", ".gif", ""}) {
                PakFile* file = PakFileOpen(record->mPath + extension, "rb");
                if (file == nullptr)
                    continue;
                PakFileClose(file);
                files.push_back(record->mPath + extension);
                break;
            }
        }
    }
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

double ReadAndDecodeFiles(const std::vector<std::string>& files)
{
    const Clock::time_point start = Clock::now();
    for (size_t i = 0; i < files.size(); ++i) {
        std::unique_ptr<uint32_t[]> pixels;
        int w = 0, h = 0;
        LoadImageBits(files[i].c_str(), pixels, &w, &h, false);
    }
    return Ms(Clock::now() - start);
}

// Once on the main menu alone, pushes the factory's locations one after another; each switch is timed from
// the push to the end of the first frame drawn with the new location's scene, then its files are read.
class SwitchingGameApp : public GameApp {
public:
    explicit SwitchingGameApp(int switches) : mSwitches(switches) {}

    void InitGame() override
    {
        GameApp::InitGame();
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
        std::shared_ptr<GamesBase> location = LocationFactory::Create(name, this);
        if (!location) {
            Quit();
            return;
        }
        mPushed = location.get();
        mPushedAt = Clock::now();
        PushScreen(location, true);
    }

    void Draw() override
    {
        GameApp::Draw();
        if (mPushed == nullptr || GetTopScreen().get() != mPushed || mPushed->GetScene() == nullptr)
            return;
        const double ms = Ms(Clock::now() - mPushedAt);
        GamesBase* pushed = mPushed;
        mPushed = nullptr;
        if (mNext++ == 0)
            return;
        const std::vector<std::string> files = OwnFiles(*pushed);
        mFigures.mSwitchMs.push_back(ms);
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
    Clock::time_point mStarted, mPushedAt;
};

SwitchFigures TimeSwitches(const std::string& rendererSwitch, int switches)
{
    SwitchFigures figures;
    const Scratch scratch("qm-startup-cost-");
    const std::string text = RunChild([&](int out) {
        scratch.WriteWindowedSettings();
        const std::shared_ptr<SwitchingGameApp> app = RunGameApp<SwitchingGameApp>(
            rendererSwitch, [switches] { return std::make_shared<SwitchingGameApp>(switches); });
        if (app != nullptr && app->mDone) {
            std::string lines;
            for (size_t i = 0; i < app->mFigures.mSwitchMs.size(); ++i)
                lines += std::to_string(app->mFigures.mSwitchMs[i]) + " " +
                         std::to_string(app->mFigures.mReadMs[i]) + " " + std::to_string(app->mFigures.mDecodeMs[i]) +
                         "\n";
            if (write(out, lines.data(), lines.size()) < 0)
                _exit(2);
        }
    });
    std::istringstream in(text);
    double s = 0, r = 0, d = 0;
    while (in >> s >> r >> d) {
        figures.mSwitchMs.push_back(s);
        figures.mReadMs.push_back(r);
        figures.mDecodeMs.push_back(d);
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

    const SwitchFigures switches = TimeSwitches(rendererSwitch, std::max(rounds, 5));
    if (switches.mSwitchMs.empty()) {
        std::fprintf(stderr, "the game did not switch locations\n");
        return 1;
    }
    std::vector<double> switchRatios, decodeRatios;
    for (size_t i = 0; i < switches.mSwitchMs.size(); ++i) {
        std::printf("switch %zu: %.3f ms, reading its files %.3f ms, reading and decoding them %.3f ms\n", i + 1,
                    switches.mSwitchMs[i], switches.mReadMs[i], switches.mDecodeMs[i]);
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
    return 0;
}
