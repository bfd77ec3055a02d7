// OpenGL-capable SDL windows for renderer tests and benchmarks.
#include "support/GlTestWindow.h"

#include <SDL.h>

#include "platform/GlApi.h"
#include "platform/SdlVideo.h"

namespace Mivo::Platform {

// Brings video up, sets the GL attributes and only then creates the window, since SDL reads them
// at creation; the caller owns the returned handle and gives it back to the destroy function.
void* CreateGlTestWindow(int w, int h)
{
    if (!EnsureVideo())
        return nullptr;
    PrepareGlWindowAttributes();
    return SDL_CreateWindow("Quillmere renderer", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, w, h,
                            SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
}

void DestroyGlTestWindow(void* window)
{
    if (window != nullptr)
        SDL_DestroyWindow(static_cast<SDL_Window*>(window));
}

} // namespace Mivo::Platform
