// What the X server does to the game's window behind SDL's back. Xlib's own handlers call exit() on any protocol
// error and on a broken connection; exit() runs the static shutdown while the game's threads still work (a hang
// on the loader's lock, or glibc's abort on a corrupted heap). Here a window destroyed by another client ends the
// game as the session's end does, and a connection the server dropped ends the process at once.
#pragma once

struct SDL_Window;
union SDL_Event;

namespace Mivo::Platform {

// After the main window is made: takes over Xlib's handlers and asks SDL for the raw X events. Nothing when SDL
// does not run on X.
void WatchXWindow(SDL_Window* window);
// Looks at one event from SDL's queue for the watched window's destruction.
void NoteXEvent(const SDL_Event& e);
// True once after the watched window was found destroyed (its DestroyNotify, or the server's word that it is no
// more); a line on stderr says so.
bool TakeXWindowLoss();
// After SDL_DestroyWindow: waits for the server's answers, so that the errors of requests about a window already
// gone reach our handler now.
void ForgetXWindow();

} // namespace Mivo::Platform
