// The operating-system services over the platform layer.
#include "app/WinServices.h"

#include <cstdlib>
#include <utility>

#include "base/OSFunctions.h"
#include "platform/Clipboard.h"
#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/MessageBox.h"
#include "platform/Process.h"
#include "platform/SdlVideo.h"
#include "platform/Utf8Text.h"

namespace Mivo {

namespace {

// Answers requests for time, sleep, screen size, clipboard, language and environment, mostly by
// passing them to the platform layer and converting text between its encodings on the way. The
// clock and the sleeper can be replaced by hooks, which are copied under mHooksLock and called
// after it is released. The language and the locale name are each looked up at the first request
// and kept for the life of the process. The task-posting methods drop their task without running
// it.
const char* const kMessageCaption = "2D Game Message";

bool StartsWithIgnoringCase(const std::string& text, const std::string& prefix)
{
    // Checking the length first keeps text[i] in range in the loop below.
    if (text.size() < prefix.size())
        return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        char a = text[i], b = prefix[i];
        // Folding only A to Z by hand keeps the comparison independent of the process locale.
        if (a >= 'A' && a <= 'Z') a = static_cast<char>(a - 'A' + 'a');
        if (b >= 'A' && b <= 'Z') b = static_cast<char>(b - 'A' + 'a');
        if (a != b)
            return false;
    }
    return true;
}

// "Game_*.pak", matched without regard to case as the Windows file search does.
bool IsLanguageArchiveName(const std::string& name)
{
    // Nine is the length of "game_" plus ".pak", so prefix and extension cannot overlap and the
    // substr start below cannot underflow. "Game_.pak" just passes, with an empty language.
    if (name.size() < 9 || !StartsWithIgnoringCase(name, "game_"))
        return false;
    return StartsWithIgnoringCase(name.substr(name.size() - 4), ".pak");
}

} // namespace

WinServices::WinServices() = default;
WinServices::~WinServices() = default;

void WinServices::SetWindow(void* window)
{
    mWindow = window;
}

void WinServices::SetTimeSource(TimeSource source)
{
    std::lock_guard<std::mutex> guard(mHooksLock);
    mTimeSource = std::move(source);
}

void WinServices::SetSleeper(Sleeper sleeper)
{
    std::lock_guard<std::mutex> guard(mHooksLock);
    mSleeper = std::move(sleeper);
}

void WinServices::SetBusyQuery(BusyQuery query)
{
    mBusyQuery = std::move(query);
}

int WinServices::BeginTimerPeriod()
{
    return TimeBeginPeriod1();
}

int WinServices::EndTimerPeriod()
{
    return TimeEndPeriod1();
}

uint32_t WinServices::GetTimeMs()
{
    // The hook runs outside the lock, so one that itself calls SetTimeSource cannot deadlock on
    // mHooksLock.
    TimeSource source;
    {
        std::lock_guard<std::mutex> guard(mHooksLock);
        source = mTimeSource;
    }
    return source ? source() : Platform::SystemTimeMs();
}

int WinServices::GetScreenWidth()
{
    int width = 0, height = 0;
    // A failed desktop query is reported as 0.
    return Platform::GetDesktopSize(width, height) ? width : 0;
}

int WinServices::GetScreenHeight()
{
    int width = 0, height = 0;
    return Platform::GetDesktopSize(width, height) ? height : 0;
}

std::wstring WinServices::GetClipboardText()
{
    std::string text;
    // A failed read comes back as empty text, with no separate error.
    if (!Platform::GetClipboardUtf8(text))
        return std::wstring();
    return Platform::Utf8ToWide(text);
}

int WinServices::SetClipboardText(const std::string& text)
{
    return Platform::SetClipboardUtf8(Platform::NarrowToUtf8(text)) ? 1 : 0;
}

void WinServices::Sleep(int ms)
{
    // Holding the lock through the sleep would block GetTimeMs on other threads for its whole
    // length.
    Sleeper sleeper;
    {
        std::lock_guard<std::mutex> guard(mHooksLock);
        sleeper = mSleeper;
    }
    if (sleeper)
        sleeper(ms);
    else
        SleepMs(ms);
}

void WinServices::MessageBox(const std::string& text)
{
    Platform::ShowMessageBox(mWindow, kMessageCaption, Platform::NarrowToUtf8(text));
}

void WinServices::DebugText(const std::string&)
{
}

void* WinServices::AllocateWhenIdle(int bytes)
{
    // Blocks until the query answers false, asking again after each 50 ms wait. The wait goes
    // through Sleep, so an injected sleeper drives it too; without a query the allocation happens
    // at once.
    while (mBusyQuery && mBusyQuery())
        Sleep(50);
    // A negative count would turn into a huge size in the cast below.
    if (bytes < 0)
        return nullptr;
    // The caller owns the block and releases it with std::free; it is null when malloc fails.
    return std::malloc(static_cast<size_t>(bytes));
}

int WinServices::Unused1()
{
    return 0;
}

bool WinServices::Unused2()
{
    return false;
}

std::string WinServices::PickLanguage(const std::vector<std::string>& names)
{
    for (const std::string& name : names) {
        const size_t dot = name.rfind('.');
        if (dot == std::string::npos)
            continue;
        // The search runs backwards from the dot, so the language is what stands between the last
        // underscore before it and the dot: "Game_de.pak" has them at 4 and 7 and gives "de".
        const size_t underscore = name.rfind('_', dot);
        if (underscore == std::string::npos)
            continue;
        const std::string language = name.substr(underscore + 1, dot - underscore - 1);
        // The first name with a short code other than "en" wins, so English archives listed
        // earlier do not hide a translation. An empty code also ends the search, as "en"; longer
        // parts are passed over.
        if (language != "en" && language != "eng" && language.size() <= 2)
            return language.empty() ? "en" : language;
    }
    return "en";
}

std::string WinServices::FindLanguage(const std::wstring& folder)
{
    std::vector<std::string> archives;
    for (const std::string& name : Platform::ListFolder(Platform::WideToUtf8(folder))) {
        if (IsLanguageArchiveName(name))
            archives.push_back(name);
    }
    return PickLanguage(archives);
}

std::string WinServices::GetLanguage()
{
    // Decided once, from the working folder at the first call (the executable's folder by then).
    static const std::string language = FindLanguage(L".");
    return language;
}

std::vector<std::string> WinServices::GetLanguages()
{
    return {GetLanguage()};
}

std::string WinServices::GetStoredString()
{
    return mStoredString;
}

void WinServices::SetStoredString(const std::string& text)
{
    mStoredString = text;
}

std::string WinServices::GetLocaleName()
{
    // The System asks first, during start-up; the process locale is never switched.
    static const std::string name = Platform::QueryDefaultLocaleName();
    return name;
}

bool WinServices::GetEnvironmentVariable(const std::string& name, std::string& out)
{
    // An empty value reads as missing, as it does on Windows.
    if (!Platform::GetEnvironmentValue(name, out) || out.empty()) {
        // Clearing here keeps the caller's earlier content from surviving a false answer.
        out.clear();
        return false;
    }
    return true;
}

uint32_t WinServices::GetProcessId()
{
    return Platform::GetProcessId();
}

std::wstring WinServices::GetModulePath()
{
    return GetExecutablePath();
}

int WinServices::Unused3()
{
    return 0;
}

void WinServices::PostTask(const TaskInfo&, std::function<void()>)
{
}

void WinServices::PostTaskLater(std::function<void()>)
{
}

void WinServices::PostTaskLaterAgain(std::function<void()>)
{
}

} // namespace Mivo
