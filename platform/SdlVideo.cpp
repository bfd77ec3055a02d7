// Lazy start of SDL video for the services that need it.
#include "platform/SdlVideo.h"

#include <SDL.h>

#include <cstring>
#include <mutex>

namespace Mivo::Platform {

bool EnsureVideo()
{
    // Not cached: a window layer may quit video at its shutdown, and the next need starts it again.
    static std::mutex lock;
    std::lock_guard<std::mutex> guard(lock);
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0)
        return true;
    return SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
}

bool HasDisplay()
{
    if (!EnsureVideo())
        return false;
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr)
        return false;
    return std::strcmp(driver, "dummy") != 0 && std::strcmp(driver, "offscreen") != 0;
}

bool GetDesktopSize(int& width, int& height)
{
    if (!EnsureVideo())
        return false;
    SDL_DisplayMode mode{};
    if (SDL_GetDesktopDisplayMode(0, &mode) != 0 || mode.w <= 0 || mode.h <= 0)
        return false;
    width = mode.w;
    height = mode.h;
    return true;
}

int GetRefreshRate(void* window)
{
    if (window == nullptr)
        return 0;
    SDL_DisplayMode mode{};
    const int display = SDL_GetWindowDisplayIndex(static_cast<SDL_Window*>(window));
    if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0)
        return 0;
    return mode.refresh_rate;
}

} // namespace Mivo::Platform
