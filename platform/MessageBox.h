// A blocking message box with one OK button; the text is also printed to stderr. The box never holds
// the process for ever: a close signal or the time limit ends it as an answer would.
#pragma once

#include <string>

namespace Mivo::Platform {

// How long a box waits for someone to answer it.
constexpr int kMessageBoxTimeoutMs = 60000;

// window: the parent SDL_Window*, or null. Caption and text are UTF-8. Returns when the box is answered,
// when SIGTERM, SIGINT or SIGHUP arrives (the signal stays pending for the event pump), or after
// timeoutMs; without a display only stderr gets the text.
void ShowMessageBox(void* window, const std::string& caption, const std::string& text, bool warning = false,
                    int timeoutMs = kMessageBoxTimeoutMs);

// For a program's entry, before anything else: a process the program started only to show a box shows it and
// answers true with its exit code; otherwise the program's later boxes come from such processes of its own
// (a copy of a process with threads of its own, which SDL would make, can hang on a lock one of them held).
bool RunMessageBoxProcess(int argc, char** argv, int& exitCode);

} // namespace Mivo::Platform
