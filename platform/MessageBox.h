// A blocking message box with one OK button; printed to stderr when no display is available.
#pragma once

#include <string>

namespace Mivo::Platform {

// window: the parent SDL_Window*, or null. Caption and text are UTF-8.
void ShowMessageBox(void* window, const std::string& caption, const std::string& text);

} // namespace Mivo::Platform
