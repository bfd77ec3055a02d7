// Clipboard text through SDL (which needs its video subsystem running).
#include "platform/Clipboard.h"

#include <SDL.h>

#include "platform/SdlVideo.h"

namespace Mivo::Platform {

bool GetClipboardUtf8(std::string& out)
{
    out.clear();
    if (!EnsureVideo() || !SDL_HasClipboardText())
        return false;
    char* text = SDL_GetClipboardText();
    if (text == nullptr)
        return false;
    out = text;
    SDL_free(text);
    return !out.empty();
}

bool SetClipboardUtf8(const std::string& text)
{
    if (!EnsureVideo())
        return false;
    return SDL_SetClipboardText(text.c_str()) == 0;
}

} // namespace Mivo::Platform
