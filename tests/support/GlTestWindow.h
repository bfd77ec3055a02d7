// A plain OpenGL-capable SDL window for renderer tests and benchmarks that run without the main loop.
#pragma once

namespace Mivo::Platform {

// A shown w x h window able to carry an OpenGL context (an SDL_Window*), null without a display.
void* CreateGlTestWindow(int w, int h);
void DestroyGlTestWindow(void* window);

} // namespace Mivo::Platform
