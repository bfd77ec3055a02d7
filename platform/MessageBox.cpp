// Message boxes through SDL, falling back to stderr when headless.
#include "platform/MessageBox.h"

#include <SDL.h>

#include <cstdio>

#include "platform/SdlVideo.h"

namespace Mivo::Platform {

void ShowMessageBox(void* window, const std::string& caption, const std::string& text)
{
    if (HasDisplay() &&
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, caption.c_str(), text.c_str(),
                                 static_cast<SDL_Window*>(window)) == 0)
        return;
    std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
    std::fflush(stderr);
}

} // namespace Mivo::Platform
