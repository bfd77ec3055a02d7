// Message boxes through SDL; the text also goes to stderr, the only trace when headless.
#include "platform/MessageBox.h"

#include <SDL.h>

#include <cstdio>

#include "platform/SdlVideo.h"

namespace Mivo::Platform {

void ShowMessageBox(void* window, const std::string& caption, const std::string& text)
{
    std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
    std::fflush(stderr);
    if (HasDisplay())
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, caption.c_str(), text.c_str(),
                                 static_cast<SDL_Window*>(window));
}

} // namespace Mivo::Platform
