// What making a large texture's storage costs, and what makes it cheaper. A "location" of pictures (the sizes of
// a location's pages and backgrounds) is decoded into fresh pixel buffers and sent to the driver, the previous
// location's textures released after it, as a switch does. Ways of sending, each in a child process of its own:
//   slices:    glTexImage2D without pixels, then glTexSubImage2D in 2 MB slices of rows (the game's way);
//   whole:     glTexImage2D with the pixels at once;
//   storage:   glTexStorage2D, then the slices;
//   pbo:       the pixels through a pixel buffer object, then glTexImage2D from it;
//   reuse:     the previous location's textures kept, not deleted, and the slices sent into one of the same size;
//   frames:    the slices between drawn frames, at most 8 ms of them a frame, as the renderer spreads them;
//   shared:    a loader thread with a second context shared with the window's makes and fills each texture
//              whole, then a fence; the main thread draws frames meanwhile and takes the fenced textures;
//   shared-slices: as shared, the loader filling each texture's storage in the slices;
//   shared-storage: the loader makes each texture's storage only, the main thread fills it as frames does;
//   thread-copy: the loader thread copies the pixels in memory without any texture: what a second busy thread
//              alone costs the frames;
// each with the allocator as glibc leaves it, and "kept" (freed large blocks kept by the process for the next).
// The baseline, in the same child before the way, is writing the same pixels into memory the process already
// holds. Each figure is the median over the switches of (sending time / baseline); the storage making alone
// (glTexImage2D without pixels) is timed beside, in ms. For the ways that draw frames during the switch (frames
// and the ones after it), the sending time is the main thread's: its frames' time beyond as many frames at
// rest; the switch's whole time (until every texture may be drawn) and its longest frame are given beside.
// Run: cmake --build build --target bench_texture_storage &&
//      xvfb-run -a -s "-screen 0 1280x1024x24" build/bin/bench_texture_storage
// QM_STORAGE_ROUNDS (default 5) sets the child processes per way; QM_STORAGE_WAYS=frames,shared picks ways.
#define GL_GLEXT_PROTOTYPES 1
#include <SDL.h>
#include <SDL_opengl.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "bench/BenchMedian.h"
#include "bench/BenchProcess.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace Mivo::Bench;

double Ms(Clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

enum class eWay { Slices, Whole, Storage, Pbo, Reuse, Frames, Shared, SharedSlices, SharedStorage, ThreadCopy };
const char* const kWayNames[] = {"slices", "whole",  "storage",       "pbo",            "reuse",
                                 "frames", "shared", "shared-slices", "shared-storage", "thread-copy"};
constexpr int kWays = 10;
// The ways that draw frames during the switch, and what their loader thread does.
bool IsFramed(eWay way)
{
    return way >= eWay::Frames;
}

struct sPicture {
    int w, h;
};
// About one location: backgrounds, atlas pages and a few smaller pictures.
const sPicture kLocation[] = {{1024, 768}, {1024, 1024}, {1024, 1024}, {1024, 768}, {512, 512},  {1024, 512},
                              {1024, 1024}, {256, 256}, {1024, 768}, {512, 512},  {1024, 1024}, {800, 600}};
constexpr size_t kSliceBytes = size_t(2) * 1024 * 1024;
constexpr int kSwitches = 6;
// A frame's time for sending in the frames way, as the renderer gives it.
constexpr double kFrameSendMs = 8.0;

void Fill(uint8_t* pixels, size_t bytes, int seed)
{
    for (size_t i = 0; i < bytes; i += 4096)
        pixels[i] = uint8_t(i + size_t(seed));
    std::memset(pixels, seed, bytes);
}

// One texture of the picture's pixels the given way; the storage making alone is added to storageMs. The kept
// way takes a name of kept (textures released earlier, of the sizes of kLocation's pictures by index) when one
// of the picture's size is there.
GLuint Send(eWay way, const sPicture& p, const uint8_t* pixels, double& storageMs, std::vector<GLuint>& kept)
{
    GLuint name = 0;
    if (way == eWay::Reuse)
        for (size_t i = 0; i < kept.size() && name == 0; ++i)
            if (kept[i] != 0 && kLocation[i].w == p.w && kLocation[i].h == p.h)
                name = std::exchange(kept[i], 0u);
    const bool reused = name != 0;
    if (!reused)
        glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    const size_t rowBytes = size_t(p.w) * 4;
    const int rows = int(kSliceBytes / rowBytes);
    const auto slices = [&] {
        for (int y = 0; y < p.h; y += rows)
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, y, p.w, std::min(rows, p.h - y), GL_RGBA, GL_UNSIGNED_BYTE,
                            pixels + size_t(y) * rowBytes);
    };
    const Clock::time_point start = Clock::now();
    switch (way) {
    case eWay::Reuse:
        if (reused) {
            slices();
            break;
        }
        [[fallthrough]];
    case eWay::Slices:
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, p.w, p.h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        storageMs += Ms(Clock::now() - start);
        slices();
        break;
    case eWay::Whole:
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, p.w, p.h, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
        break;
    case eWay::Storage:
        glTexStorage2D(GL_TEXTURE_2D, 1, GL_RGBA8, p.w, p.h);
        storageMs += Ms(Clock::now() - start);
        slices();
        break;
    case eWay::Pbo: {
        GLuint buffer = 0;
        glGenBuffers(1, &buffer);
        glBindBuffer(GL_PIXEL_UNPACK_BUFFER, buffer);
        glBufferData(GL_PIXEL_UNPACK_BUFFER, GLsizeiptr(rowBytes * size_t(p.h)), pixels, GL_STREAM_DRAW);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, p.w, p.h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glBindBuffer(GL_PIXEL_UNPACK_BUFFER, 0);
        glDeleteBuffers(1, &buffer);
        break;
    }
    default:
        // The framed ways: sent by SendFramed.
        break;
    }
    glBindTexture(GL_TEXTURE_2D, 0);
    return name;
}

// One frame: the window cleared and a texture drawn over it whole, shown.
void DrawFrame(SDL_Window* window, GLuint texture)
{
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, texture);
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0);
    glVertex2f(-1, -1);
    glTexCoord2f(1, 0);
    glVertex2f(1, -1);
    glTexCoord2f(1, 1);
    glVertex2f(1, 1);
    glTexCoord2f(0, 1);
    glVertex2f(-1, 1);
    glEnd();
    glBindTexture(GL_TEXTURE_2D, 0);
    glDisable(GL_TEXTURE_2D);
    SDL_GL_SwapWindow(window);
}

// The median frame at rest.
double RestFrameMs(SDL_Window* window, GLuint shown)
{
    std::vector<double> frames;
    for (int i = 0; i < 12; ++i) {
        const Clock::time_point start = Clock::now();
        DrawFrame(window, shown);
        glFinish();
        frames.push_back(Ms(Clock::now() - start));
    }
    return Median(frames);
}

struct sFramedSwitch {
    std::vector<GLuint> mNames;
    int mFrames = 0;
    double mFramesMs = 0, mWallMs = 0, mLongestMs = 0;
};

// What a loader thread on the shared context does with each picture: nothing (no thread), make and fill its
// texture whole or in the slices, make its storage only (the main thread fills it), or copy its pixels in
// memory without a texture (how much a second busy thread alone slows the frames).
enum class eLoader { None, Whole, Slices, Storage, Copy };

// A switch while frames are drawn, the same picture each frame. The main thread sends the slices between
// frames, each frame for at most kFrameSendMs, into storage it makes itself or takes from the loader once
// fenced; textures the loader filled are taken once their fences have passed.
sFramedSwitch SendFramed(SDL_Window* window, GLuint shown, SDL_GLContext loaderContext, eLoader loaderWay,
                         std::vector<std::unique_ptr<uint8_t[]>>& decoded, double& storageMs)
{
    struct sSent {
        GLuint mName;
        GLsync mFence;
    };
    std::mutex lock;
    std::vector<sSent> sent;
    bool failed = false;
    const auto load = [&] {
        if (SDL_GL_MakeCurrent(window, loaderContext) != 0) {
            std::lock_guard<std::mutex> guard(lock);
            failed = true;
            return;
        }
        for (size_t i = 0; i < std::size(kLocation); ++i) {
            const sPicture& p = kLocation[i];
            const size_t bytes = size_t(p.w) * size_t(p.h) * 4;
            GLuint name = 0;
            GLsync fence = nullptr;
            if (loaderWay == eLoader::Copy) {
                std::unique_ptr<uint8_t[]> copy(new uint8_t[bytes]);
                std::memcpy(copy.get(), decoded[i].get(), bytes);
            } else {
                glGenTextures(1, &name);
                glBindTexture(GL_TEXTURE_2D, name);
                glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
                glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
                glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, p.w, p.h, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                             loaderWay == eLoader::Whole ? decoded[i].get() : nullptr);
                const size_t rowBytes = size_t(p.w) * 4;
                const int rows = int(kSliceBytes / rowBytes);
                for (int y = 0; loaderWay == eLoader::Slices && y < p.h; y += rows)
                    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, y, p.w, std::min(rows, p.h - y), GL_RGBA,
                                    GL_UNSIGNED_BYTE, decoded[i].get() + size_t(y) * rowBytes);
                glBindTexture(GL_TEXTURE_2D, 0);
                fence = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
                glFlush();
            }
            std::lock_guard<std::mutex> guard(lock);
            sent.push_back({name, fence});
        }
        SDL_GL_MakeCurrent(window, nullptr);
    };
    std::thread loader;
    if (loaderWay != eLoader::None)
        loader = std::thread(load);
    const bool mainSends = loaderWay == eLoader::None || loaderWay == eLoader::Storage;
    sFramedSwitch result;
    std::vector<GLuint> storages;
    size_t taken = 0, picture = 0;
    int rowsSent = 0;
    GLuint name = 0;
    const Clock::time_point switchStart = Clock::now();
    while (result.mNames.size() < std::size(kLocation)) {
        const Clock::time_point start = Clock::now();
        if (loaderWay != eLoader::None) {
            std::lock_guard<std::mutex> guard(lock);
            if (failed)
                break;
            for (; taken < sent.size(); ++taken) {
                if (sent[taken].mFence != nullptr) {
                    if (glClientWaitSync(sent[taken].mFence, 0, 0) == GL_TIMEOUT_EXPIRED)
                        break;
                    glDeleteSync(sent[taken].mFence);
                }
                (mainSends ? storages : result.mNames).push_back(sent[taken].mName);
            }
        }
        while (mainSends && picture < std::size(kLocation) && Ms(Clock::now() - start) < kFrameSendMs) {
            const sPicture& p = kLocation[picture];
            const size_t rowBytes = size_t(p.w) * 4;
            if (name == 0 && loaderWay == eLoader::Storage) {
                if (picture >= storages.size())
                    break;
                name = storages[picture];
            }
            if (name == 0) {
                glGenTextures(1, &name);
                glBindTexture(GL_TEXTURE_2D, name);
                glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
                glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
                const Clock::time_point made = Clock::now();
                glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, p.w, p.h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
                storageMs += Ms(Clock::now() - made);
            }
            glBindTexture(GL_TEXTURE_2D, name);
            const int rows = std::min(int(kSliceBytes / rowBytes), p.h - rowsSent);
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, rowsSent, p.w, rows, GL_RGBA, GL_UNSIGNED_BYTE,
                            decoded[picture].get() + size_t(rowsSent) * rowBytes);
            glBindTexture(GL_TEXTURE_2D, 0);
            rowsSent += rows;
            if (rowsSent == p.h) {
                result.mNames.push_back(std::exchange(name, 0u));
                ++picture;
                rowsSent = 0;
            }
        }
        DrawFrame(window, shown);
        glFinish();
        const double frameMs = Ms(Clock::now() - start);
        result.mFramesMs += frameMs;
        result.mLongestMs = std::max(result.mLongestMs, frameMs);
        ++result.mFrames;
    }
    result.mWallMs = Ms(Clock::now() - switchStart);
    if (loader.joinable())
        loader.join();
    return result;
}

// In a child: kSwitches switches the given way; answers "ratio storageMs" per switch, one a line.
std::string RunWay(eWay way, bool kept)
{
    // As the test fixture keeps them: blocks up to 32 MB from the heaps, whose free tops stay with the process.
    if (kept) {
        mallopt(M_MMAP_THRESHOLD, 32 << 20);
        mallopt(M_TRIM_THRESHOLD, 1 << 30);
    }
    if (SDL_Init(SDL_INIT_VIDEO) != 0)
        return {};
    SDL_Window* window = SDL_CreateWindow("storage", 0, 0, 640, 480, SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
    SDL_GLContext context = window != nullptr ? SDL_GL_CreateContext(window) : nullptr;
    if (context == nullptr)
        return {};
    SDL_GL_SetSwapInterval(0);
    // The loader's context, made on the main thread as the renderer makes it, shared with the window's.
    SDL_GLContext loaderContext = nullptr;
    if (IsFramed(way) && way != eWay::Frames) {
        SDL_GL_SetAttribute(SDL_GL_SHARE_WITH_CURRENT_CONTEXT, 1);
        loaderContext = SDL_GL_CreateContext(window);
        SDL_GL_SetAttribute(SDL_GL_SHARE_WITH_CURRENT_CONTEXT, 0);
        if (loaderContext == nullptr || SDL_GL_MakeCurrent(window, context) != 0)
            return {};
    }
    size_t largest = 0;
    for (const sPicture& p : kLocation)
        largest = std::max(largest, size_t(p.w) * size_t(p.h) * 4);
    std::vector<uint8_t> held(largest, 1);
    // What the framed ways draw each frame: a screen's picture made before the switches.
    GLuint shown = 0;
    glGenTextures(1, &shown);
    glBindTexture(GL_TEXTURE_2D, shown);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1024, 768, 0, GL_RGBA, GL_UNSIGNED_BYTE, held.data());
    glBindTexture(GL_TEXTURE_2D, 0);
    std::ostringstream out;
    std::vector<GLuint> previous;
    for (int s = 0; s <= kSwitches; ++s) {
        // The baseline: the location's pixels written into memory already held.
        const Clock::time_point baseStart = Clock::now();
        for (const sPicture& p : kLocation)
            Fill(held.data(), size_t(p.w) * size_t(p.h) * 4, s);
        const double baseMs = Ms(Clock::now() - baseStart);
        // Decoded into fresh buffers, as the loader does; their sending is what is timed.
        std::vector<std::unique_ptr<uint8_t[]>> decoded;
        for (const sPicture& p : kLocation) {
            decoded.emplace_back(new uint8_t[size_t(p.w) * size_t(p.h) * 4]);
            Fill(decoded.back().get(), size_t(p.w) * size_t(p.h) * 4, s);
        }
        double storageMs = 0;
        std::vector<GLuint> current;
        double sendMs = 0, wallMs = 0, longestMs = 0;
        if (IsFramed(way)) {
            const eLoader loaderWays[] = {eLoader::None,    eLoader::Whole, eLoader::Slices,
                                          eLoader::Storage, eLoader::Copy};
            const double restMs = RestFrameMs(window, shown);
            const sFramedSwitch framed = SendFramed(window, shown, loaderContext,
                                                    loaderWays[int(way) - int(eWay::Frames)], decoded, storageMs);
            // The loader's context could not be made current: no figures rather than wrong ones.
            if (framed.mNames.size() < std::size(kLocation))
                return {};
            current = framed.mNames;
            sendMs = std::max(0.0, framed.mFramesMs - restMs * double(framed.mFrames));
            wallMs = framed.mWallMs;
            longestMs = framed.mLongestMs;
        } else {
            const Clock::time_point start = Clock::now();
            for (size_t i = 0; i < std::size(kLocation); ++i) {
                current.push_back(Send(way, kLocation[i], decoded[i].get(), storageMs, previous));
                decoded[i].reset();
            }
            glFinish();
            sendMs = wallMs = longestMs = Ms(Clock::now() - start);
        }
        // Kept ones not taken go too (none at this bench's sizes).
        for (GLuint name : previous)
            if (name != 0)
                glDeleteTextures(1, &name);
        previous = current;
        glClear(GL_COLOR_BUFFER_BIT);
        SDL_GL_SwapWindow(window);
        // The first switch grows the process to its size; the ones after it are what play sees.
        if (s > 0)
            out << sendMs / std::max(baseMs, 1e-3) << " " << storageMs << " " << wallMs / std::max(baseMs, 1e-3)
                << " " << longestMs << "\n";
    }
    glDeleteTextures(1, &shown);
    if (loaderContext != nullptr)
        SDL_GL_DeleteContext(loaderContext);
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return out.str();
}

} // namespace

int main()
{
    if (std::getenv("DISPLAY") == nullptr) {
        std::fprintf(stderr, "needs a display (run under xvfb-run)\n");
        return 1;
    }
    const int rounds = EnvInt("QM_STORAGE_ROUNDS", 5);
    std::vector<double> ratios[kWays][2], storage[kWays][2], walls[kWays][2], longest[kWays][2];
    // Ways and allocators interleaved round by round, so that the machine's load weighs on all alike.
    // QM_STORAGE_WAYS picks ways by name, separated by commas (all unless given).
    const char* picked = std::getenv("QM_STORAGE_WAYS");
    const auto isPicked = [&](int w) {
        if (picked == nullptr)
            return true;
        std::istringstream names(picked);
        for (std::string name; std::getline(names, name, ',');)
            if (name == kWayNames[w])
                return true;
        return false;
    };
    for (int round = 0; round < rounds; ++round)
        for (int w = 0; w < kWays; ++w)
            for (int kept = 0; kept < 2 && isPicked(w); ++kept) {
                const std::string text = RunChild([&](int out) {
                    const std::string lines = RunWay(eWay(w), kept != 0);
                    if (write(out, lines.data(), lines.size()) < 0)
                        _exit(2);
                });
                std::istringstream in(text);
                for (double r = 0, st = 0, wall = 0, l = 0; in >> r >> st >> wall >> l;) {
                    ratios[w][kept].push_back(r);
                    storage[w][kept].push_back(st);
                    walls[w][kept].push_back(wall);
                    longest[w][kept].push_back(l);
                }
            }
    std::printf("%-14s %-8s %28s %22s %18s %18s\n", "way", "freed", "sending / writing held (x)",
                "storage making (ms)", "switch / held (x)", "longest frame (ms)");
    for (int w = 0; w < kWays; ++w)
        for (int kept = 0; kept < 2 && isPicked(w); ++kept)
            std::printf("%-14s %-8s %28.2f %22.2f %18.2f %18.2f\n", kWayNames[w], kept ? "kept" : "returned",
                        Median(ratios[w][kept]), Median(storage[w][kept]), Median(walls[w][kept]),
                        Median(longest[w][kept]));
    return 0;
}
