// The operating-system services on this platform, with an injectable clock and sleeper for tests.
#pragma once

#include "base/OSServices.h"

#include <functional>
#include <mutex>
#include <string>

namespace Mivo {

class WinServices : public OSServices {
public:
    // Replaces the millisecond clock (tests step time with it, across the 32-bit wrap);
    // an empty function restores the system clock.
    using TimeSource = std::function<uint32_t()>;
    // Replaces sleeping (tests advance a stepped clock instead); empty restores real sleeping.
    using Sleeper = std::function<void(int)>;
    // Answers whether the screen manager is in its pass over the screens (for AllocateWhenIdle).
    using BusyQuery = std::function<bool()>;

    WinServices();
    ~WinServices() override;

    // The main window: the platform window handle (an SDL_Window*), or null.
    void SetWindow(void* window);
    void* GetWindow() const { return mWindow; }

    void SetTimeSource(TimeSource source);
    void SetSleeper(Sleeper sleeper);
    void SetBusyQuery(BusyQuery query);

    int BeginTimerPeriod() override;
    int EndTimerPeriod() override;
    uint32_t GetTimeMs() override;
    int GetScreenWidth() override;
    int GetScreenHeight() override;
    std::wstring GetClipboardText() override;
    int SetClipboardText(const std::string& text) override;
    void Sleep(int ms) override;
    void MessageBox(const std::string& text) override;
    void DebugText(const std::string& text) override;
    void* AllocateWhenIdle(int bytes) override;
    int Unused1() override;
    bool Unused2() override;
    std::string GetLanguage() override;
    std::vector<std::string> GetLanguages() override;
    std::string GetStoredString() override;
    void SetStoredString(const std::string& text) override;
    std::string GetLocaleName() override;
    bool GetEnvironmentVariable(const std::string& name, std::string& out) override;
    uint32_t GetProcessId() override;
    std::wstring GetModulePath() override;
    int Unused3() override;
    void PostTask(const TaskInfo& info, std::function<void()> task) override;
    void PostTaskLater(std::function<void()> task) override;
    void PostTaskLaterAgain(std::function<void()> task) override;

    // The language named by the "Game_*.pak" archives in a folder (sorted listing),
    // without the per-process cache that GetLanguage keeps.
    static std::string FindLanguage(const std::wstring& folder);
    // The same rule over a list of file names, in the given order.
    static std::string PickLanguage(const std::vector<std::string>& names);

private:
    void* mWindow = nullptr;
    std::string mStoredString;
    TimeSource mTimeSource;
    Sleeper mSleeper;
    BusyQuery mBusyQuery;
    std::mutex mHooksLock; // the clock and sleeper are read from the loader thread too
};

} // namespace Mivo
