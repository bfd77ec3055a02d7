// The floor of bench/frame_cost: the least a 1024x768 frame can cost on this display. A bare SDL window that
// clears, draws one full-window textured quad from a 1024x768 texture and swaps, paced to 60 Hz as the game
// paces itself. After a second to settle it measures for the given seconds (default 5) and prints one line:
//   cpu_ms_per_frame fps pixels_per_frame
// Run by bench_frame_cost; under Xvfb by hand: xvfb-run -a -s "-screen 0 1280x1024x24" build/bin/bench_frame_floor
#include <SDL.h>

#include <time.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "bench/FillCountingGlApi.h"
#include "platform/GlApi.h"

namespace {

using namespace Mivo;
namespace E = Platform::GlEnum;
using Clock = std::chrono::steady_clock;

constexpr int kWidth = 1024;
constexpr int kHeight = 768;
// These frames are drawn after the timed stretch, so the work of counting pixels stays out of the
// CPU and fps figures.
constexpr int kCountedFrames = 10;

// Covers the CPU time of all threads in the process, so rasterizer threads running inside it are
// included. Only the difference between two readings is used.
double ProcessCpuSeconds()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

// Interleaved layout for the client arrays: position at byte 0, colour at 12, texture coordinates
// at 16, with a stride of 24.
struct Vertex {
    float x, y, z;
    unsigned char rgba[4];
    float u, v;
};

} // namespace

int main(int argc, char** argv)
{
    // Text that is not a number gives 0 from atof; the timed loop then draws nothing and the CPU
    // figure prints as 0.
    const double seconds = argc > 1 ? std::atof(argv[1]) : 5.0;
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "no video: %s\n", SDL_GetError());
        return 1;
    }
    // SDL applies GL attributes when it creates a window, so they have to be set before
    // SDL_CreateWindow.
    Platform::PrepareGlWindowAttributes();
    Platform::LimitSoftwareRasterizerThreads();
    SDL_Window* window = SDL_CreateWindow("floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWidth, kHeight,
                                          SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
    if (window == nullptr) {
        std::fprintf(stderr, "no window: %s\n", SDL_GetError());
        return 1;
    }
    FillCountingGlApi gl(Platform::GetSystemGlApi());
    Platform::GlContextInfo info;
    if (!gl.CreateContext(window, info) || !gl.MakeCurrent(window, info.mContext)) {
        std::fprintf(stderr, "no OpenGL context\n");
        return 1;
    }
    // The swap interval is an extension call, reached through the resolved entry points.
    Platform::GlEntryPoints points;
    for (int i = 0; i < Platform::kGlEntryPointCount; ++i)
        points.mPoints[i] = gl.GetProcAddress(Platform::kGlEntryPointNames[i]);
    gl.SetEntryPoints(points);
    // The loops below contain no sleep: pacing rests on the swap waiting for the display.
    gl.SwapInterval(1);

    std::vector<unsigned char> pixels(size_t(kWidth) * kHeight * 4);
    // A row is 4096 bytes, so i / 4096 shifts the pattern by one per row: byte 0 of row 0 is 0,
    // and byte 0 of row 1 is (28672 + 1) mod 256 = 1.
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = static_cast<unsigned char>(i * 7 + i / 4096);
    unsigned texture = 0;
    gl.GenTextures(1, &texture);
    gl.BindTexture(E::TEXTURE_2D, texture);
    // The default minifying filter expects mipmaps; with only level 0 uploaded, the texture would
    // be incomplete and not be sampled.
    gl.TexParameteri(E::TEXTURE_2D, E::TEXTURE_MIN_FILTER, int(E::NEAREST));
    gl.TexParameteri(E::TEXTURE_2D, E::TEXTURE_MAG_FILTER, int(E::NEAREST));
    gl.TexImage2D(E::TEXTURE_2D, 0, int(E::RGBA), kWidth, kHeight, 0, E::RGBA, E::UNSIGNED_BYTE, pixels.data());
    gl.Enable(E::TEXTURE_2D);
    gl.Viewport(0, 0, kWidth, kHeight);
    gl.MatrixMode(E::PROJECTION);
    gl.LoadIdentity();
    // Bottom is kHeight and top is 0, so y runs downwards from the upper left corner and one unit
    // is one pixel.
    gl.Ortho(0, kWidth, kHeight, 0, -1, 1);
    gl.MatrixMode(E::MODELVIEW);
    gl.LoadIdentity();
    const float w = kWidth, h = kHeight;
    const Vertex quad[6] = {{0, 0, 0, {255, 255, 255, 255}, 0, 0}, {w, 0, 0, {255, 255, 255, 255}, 1, 0},
                            {0, h, 0, {255, 255, 255, 255}, 0, 1}, {w, 0, 0, {255, 255, 255, 255}, 1, 0},
                            {w, h, 0, {255, 255, 255, 255}, 1, 1}, {0, h, 0, {255, 255, 255, 255}, 0, 1}};
    gl.EnableClientState(E::VERTEX_ARRAY);
    gl.EnableClientState(E::COLOR_ARRAY);
    gl.EnableClientState(E::TEXTURE_COORD_ARRAY);
    // The pointers refer to client memory that each DrawArrays reads again, so quad must outlive
    // the last frame.
    gl.VertexPointer(3, E::FLOAT, int(sizeof(Vertex)), &quad[0].x);
    gl.ColorPointer(4, E::UNSIGNED_BYTE, int(sizeof(Vertex)), quad[0].rgba);
    gl.TexCoordPointer(2, E::FLOAT, int(sizeof(Vertex)), &quad[0].u);
    gl.ClearColor(0, 0, 0, 1);

    const auto frame = [&] {
        // Events are drained and dropped, a quit request included; only elapsed time ends the run.
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
        }
        gl.Clear(E::COLOR_BUFFER_BIT);
        gl.DrawArrays(E::TRIANGLES, 0, 6);
        gl.SwapBuffers(window);
    };
    const Clock::time_point start = Clock::now();
    while (Clock::now() - start < std::chrono::seconds(1))
        frame();
    const Clock::time_point from = Clock::now();
    const double cpuFrom = ProcessCpuSeconds();
    long frames = 0;
    // The time is checked before a frame starts, so the last one can overrun. The fps figure
    // therefore divides by the measured wall time, not by the requested seconds.
    while (std::chrono::duration<double>(Clock::now() - from).count() < seconds) {
        frame();
        ++frames;
    }
    const double wall = std::chrono::duration<double>(Clock::now() - from).count();
    const double cpu = ProcessCpuSeconds() - cpuFrom;
    gl.StartCounting();
    for (int i = 0; i < kCountedFrames; ++i)
        frame();
    gl.StopCounting();
    // For example, 300 frames in 5.0 s using 0.6 s of CPU print 2.0 ms per frame and 60 fps.
    std::printf("%f %f %f\n", frames > 0 ? cpu * 1000.0 / double(frames) : 0.0, double(frames) / wall,
                gl.PixelsPerFrame());
    // The texture goes while its context is still current; the context is then released before it
    // is deleted, and the window outlives both.
    gl.DeleteTextures(1, &texture);
    gl.MakeCurrent(window, nullptr);
    gl.DeleteContext(info.mContext);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
