// Posting mouse, key and text events into SDL's queue.
#include "platform/InputEvents.h"

#include "platform/SdlEvents.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

namespace Mivo::Platform {

namespace {

// Builds synthetic SDL events and pushes them into SDL's queue, where they are read like real
// input. Each posting function fills a zeroed event, resolves the window to its SDL id (0 for
// none) and hands the event to one shared function that reports whether it was queued. Keys are
// found by searching SDL's scancodes, and long text is spread over several events.
uint32_t WindowId(void* window)
{
    return window != nullptr ? SDL_GetWindowID(static_cast<SDL_Window*>(window)) : 0;
}

// Events need SDL's event subsystem running. SDL_PushEvent answers 1 only when the event was
// queued, so one dropped by a filter also counts as failure.
bool Post(SDL_Event& e)
{
    return SDL_WasInit(SDL_INIT_EVENTS) != 0 && SDL_PushEvent(&e) == 1;
}

// 1 is right and 2 is middle; 0 and any other number mean left.
uint8_t SdlButton(int button)
{
    return button == 1 ? SDL_BUTTON_RIGHT : button == 2 ? SDL_BUTTON_MIDDLE : SDL_BUTTON_LEFT;
}

// The length of the UTF-8 character starting with this byte (1 for a stray byte).
size_t CharacterLength(unsigned char lead)
{
    return lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
}

} // namespace

bool PostMouseMotion(void* window, int x, int y)
{
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.windowID = WindowId(window);
    e.motion.x = x;
    e.motion.y = y;
    return Post(e);
}

bool PostMouseButton(void* window, int button, bool down, int x, int y)
{
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.windowID = WindowId(window);
    e.button.button = SdlButton(button);
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = x;
    e.button.y = y;
    return Post(e);
}

bool PostKey(void* window, int virtualKey, bool down, bool alt)
{
    // Searches the translator's mapping backwards: the first scancode whose virtual key matches is
    // posted, so where several keys share a code the lowest scancode wins. No match posts nothing.
    for (int code = 0; code < SDL_NUM_SCANCODES; ++code) {
        const auto scancode = static_cast<SDL_Scancode>(code);
        const SDL_Keycode sym = SDL_GetKeyFromScancode(scancode);
        if (SdlEventTranslator::VirtualKey(sym, scancode) != virtualKey)
            continue;
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.windowID = WindowId(window);
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.scancode = scancode;
        e.key.keysym.sym = sym;
        e.key.keysym.mod = alt ? KMOD_LALT : KMOD_NONE;
        return Post(e);
    }
    return false;
}

bool PostWindowClose(void* window)
{
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = WindowId(window);
    e.window.event = SDL_WINDOWEVENT_CLOSE;
    return Post(e);
}

bool PostWindowFocus(void* window, bool gained)
{
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = WindowId(window);
    e.window.event = gained ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST;
    return Post(e);
}

bool PostText(void* window, const std::string& utf8)
{
    // One event holds up to 31 bytes; characters are never split between events.
    size_t at = 0;
    while (at < utf8.size()) {
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        e.text.windowID = WindowId(window);
        size_t length = 0;
        while (at + length < utf8.size()) {
            const size_t next = CharacterLength(static_cast<unsigned char>(utf8[at + length]));
            // Leaves a byte for the terminator: with 30 bytes taken, a two-byte character would
            // reach 32 and waits for the next event.
            if (length + next >= sizeof(e.text.text))
                break;
            length += next;
        }
        // A truncated last character claims more bytes than remain, so the length is cut to the
        // end of the string.
        length = std::min(length, utf8.size() - at);
        std::memcpy(e.text.text, utf8.data() + at, length);
        e.text.text[length] = '\0';
        // Pieces already queued stay there when a later one fails. Empty text posts nothing and
        // succeeds.
        if (!Post(e))
            return false;
        at += length;
    }
    return true;
}

} // namespace Mivo::Platform
