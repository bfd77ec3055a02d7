// Input posted into SDL's event queue as the player's mouse and keyboard would send it, so that it takes the
// game's whole input path (the window's event pump, window messages, the input manager, the widgets). Used by
// the tests that drive the running game; coordinates are the window's client pixels.
#pragma once

#include <string>

namespace Mivo::Platform {

// Buttons: 0 left, 1 right, 2 middle. Each answers false when the event could not be queued.
bool PostMouseMotion(void* window, int x, int y);
bool PostMouseButton(void* window, int button, bool down, int x, int y);
// The key of the standard layout whose virtual-key code this is; false when no key has it.
// alt: as held with either Alt key (Alt+F4 closes the window, as on Windows).
bool PostKey(void* window, int virtualKey, bool down, bool alt = false);
// The window manager's close button on the window.
bool PostWindowClose(void* window);
// The window taking the keyboard's focus, or losing it to another window.
bool PostWindowFocus(void* window, bool gained);
// Typed text, whole characters, as the text-input events of a keyboard or an input method.
bool PostText(void* window, const std::string& utf8);

} // namespace Mivo::Platform
