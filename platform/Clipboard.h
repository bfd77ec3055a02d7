// The system clipboard's text, as UTF-8, through SDL.
#pragma once

#include <string>

namespace Mivo::Platform {

// False when video cannot start or the clipboard holds no text.
bool GetClipboardUtf8(std::string& out);

// False when video cannot start or SDL refuses the text.
bool SetClipboardUtf8(const std::string& text);

} // namespace Mivo::Platform
