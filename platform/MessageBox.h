// A blocking message box with one OK button; the text is also printed to stderr.
#pragma once

#include <string>

namespace Mivo::Platform {

// window: the parent SDL_Window*, or null. Caption and text are UTF-8.
void ShowMessageBox(void* window, const std::string& caption, const std::string& text);

} // namespace Mivo::Platform
