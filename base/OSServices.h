// The operating-system services interface: time, sleeping, screen size, clipboard,
// message boxes, the data's language and a few process facts.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Mivo {

// The four-word value handed to PostTask.
struct TaskInfo {
    uint32_t mWords[4] = {0, 0, 0, 0};
};

class OSServices {
public:
    virtual ~OSServices() = default;

    // System timer resolution to 1 ms during the run, and back.
    virtual int BeginTimerPeriod() = 0;
    virtual int EndTimerPeriod() = 0;

    // Milliseconds since an arbitrary start; 32 bits, wraps after 2^32 ms.
    // Compare times by unsigned difference (now - then), never by <.
    virtual uint32_t GetTimeMs() = 0;

    virtual int GetScreenWidth() = 0;
    virtual int GetScreenHeight() = 0;

    // The clipboard's text, empty when it holds none or cannot be read.
    virtual std::wstring GetClipboardText() = 0;
    // Puts text (UTF-8; other bytes read as Latin-1) on the clipboard; non-zero on success.
    virtual int SetClipboardText(const std::string& text) = 0;

    virtual void Sleep(int ms) = 0;

    // A blocking message box with the caption "2D Game Message" (stderr without a display).
    virtual void MessageBox(const std::string& text) = 0;
    virtual void DebugText(const std::string& text) = 0;

    // Waits while the screen manager is in its pass over the screens, then allocates with
    // std::malloc (release with std::free).
    virtual void* AllocateWhenIdle(int bytes) = 0;

    // Operations kept from the interface without a defined purpose.
    virtual int Unused1() = 0;   // answers 0
    virtual bool Unused2() = 0;  // answers false

    // The language code of the installed data ("en" when no other language archive exists).
    virtual std::string GetLanguage() = 0;
    // The preferred language codes: the one GetLanguage answers.
    virtual std::vector<std::string> GetLanguages() = 0;

    // The language code the application chose when it mounted the data archives.
    virtual std::string GetStoredString() = 0;
    virtual void SetStoredString(const std::string& text) = 0;

    // The name of the system's default locale, computed once at start-up; never "C" or "POSIX"
    // ("C.UTF-8" stands for them). Checks of letters build a locale object from it (MakeLocale).
    virtual std::string GetLocaleName() = 0;
    // out = the variable's value; false (out empty) when it is missing or empty.
    virtual bool GetEnvironmentVariable(const std::string& name, std::string& out) = 0;
    virtual uint32_t GetProcessId() = 0;
    // The executable's full path.
    virtual std::wstring GetModulePath() = 0;

    virtual int Unused3() = 0;   // answers 0

    // Do nothing: the function object is destroyed without being called.
    virtual void PostTask(const TaskInfo& info, std::function<void()> task) = 0;
    virtual void PostTaskLater(std::function<void()> task) = 0;
    virtual void PostTaskLaterAgain(std::function<void()> task) = 0;
};

} // namespace Mivo
