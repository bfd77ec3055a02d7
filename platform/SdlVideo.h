// SDL's video subsystem, started on first need (clipboard, message boxes, screen size).
#pragma once

namespace Mivo::Platform {

// Starts SDL video once (reference-counted by SDL, so a window layer may start it too);
// answers whether it runs.
bool EnsureVideo();

// True when video runs on a real display (not the "dummy" or "offscreen" drivers).
bool HasDisplay();

// The desktop size of the first display; false when it cannot be read.
bool GetDesktopSize(int& width, int& height);

// The refresh rate in Hz of the display showing window (an SDL_Window*), 0 when it reports none.
int GetRefreshRate(void* window);

} // namespace Mivo::Platform
