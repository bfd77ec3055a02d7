// Common helpers: the global generator, strings, formatting, paths, the per-user
// folder, bits and bytes.
#include "base/Utils.h"

#include "base/TextUtils.h"
#include "platform/Files.h"
#include "platform/Folders.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <cwctype>
#include <vector>

namespace Mivo {

// ---------------------------------------------------------------- random numbers

MTRand::MTRand(unsigned seed)
{
    // SRand fills every state word and sets mIndex, so nothing here is read before it is written.
    SRand(seed);
}

void MTRand::SRand(unsigned seed)
{
    if (seed == 0)
        seed = kDefaultSeed;
    mState[0] = seed;
    // Each word is derived from the one before it, so the seed alone settles all 624 words and the
    // same seed replays the same draws. The products wrap modulo 2^32, which unsigned arithmetic
    // defines.
    for (int i = 1; i < kStateSize; ++i)
        mState[i] = 1812433253u * (mState[i - 1] ^ (mState[i - 1] >> 30)) + static_cast<uint32_t>(i);
    // Marks the block as used up, so the first Next() after seeding runs Regenerate before it
    // hands out a word.
    mIndex = kStateSize;
}

void MTRand::Regenerate()
{
    // Indexed by the low bit of y: the constant is mixed in only when the shift drops a 1.
    static const uint32_t kMag01[2] = {0u, 0x9908B0DFu};
    const uint32_t upper = 0x80000000u, lower = 0x7FFFFFFFu;
    int k = 0;
    // The block is rewritten in place, and the work is split into two loops and a last step so no
    // index needs a modulo. Here k runs from 0 to 226 and k + 397 still lies inside the array.
    for (; k < kStateSize - 397; ++k) {
        uint32_t y = (mState[k] & upper) | (mState[k + 1] & lower);
        mState[k] = mState[k + 397] ^ (y >> 1) ^ kMag01[y & 1u];
    }
    // From k = 227 on, the partner word wraps to k - 227, which the first loop has already
    // renewed. The order of the loops is therefore part of the sequence.
    for (; k < kStateSize - 1; ++k) {
        uint32_t y = (mState[k] & upper) | (mState[k + 1] & lower);
        mState[k] = mState[k + (397 - kStateSize)] ^ (y >> 1) ^ kMag01[y & 1u];
    }
    // The last word pairs with mState[0], also renewed by now, because there is no mState[624] to
    // read.
    uint32_t y = (mState[kStateSize - 1] & upper) | (mState[0] & lower);
    mState[kStateSize - 1] = mState[396] ^ (y >> 1) ^ kMag01[y & 1u];
    mIndex = 0;
}

unsigned MTRand::Next()
{
    if (mIndex >= kStateSize)
        Regenerate();
    // The mixing below works on a copy. The stored word must stay unmixed, since Regenerate builds
    // the next block from it.
    uint32_t y = mState[mIndex++];
    y ^= y >> 11;
    y ^= (y << 7) & 0x9D2C5680u;
    y ^= (y << 15) & 0xEFC60000u;
    y ^= y >> 18;
    // Drops the top bit, so the result also fits a non-negative int.
    return y & 0x7FFFFFFFu;
}

unsigned MTRand::NextInt(unsigned n)
{
    if (n == 0)
        return 0;
    return Next() % n;
}

float MTRand::NextFloat(float max)
{
    // The largest draw divided by 2147483647.0 is exactly 1, which is why max itself can come out.
    // The division is done in double because a float cannot hold every 31-bit draw.
    return static_cast<float>(static_cast<double>(max) * (static_cast<double>(Next()) / 2147483647.0));
}

MTRand& GetGlobalRand()
{
    // Built on the first call, so code that runs during static initialisation can already draw
    // from it.
    static MTRand generator(MTRand::kDefaultSeed);
    return generator;
}

unsigned Rand()
{
    return GetGlobalRand().Next();
}

int RandInt(int n)
{
    if (n == 0)
        return 0;
    // A negative n converts to at least 2^31, above every possible draw, so the remainder leaves
    // the draw unreduced.
    return static_cast<int>(GetGlobalRand().NextInt(static_cast<unsigned>(n)));
}

float RandFloat(float max)
{
    // NextFloat would use up a draw even for a zero max. Returning first keeps the shared sequence
    // where it was.
    if (max == 0.0f)
        return 0.0f;
    return GetGlobalRand().NextFloat(max);
}

void SeedRand(int seed)
{
    GetGlobalRand().SRand(static_cast<unsigned>(seed));
}

// ---------------------------------------------------------------- strings

std::wstring StringToWString(const std::string& text)
{
    std::wstring out(text.size(), L'\0');
    // The step through unsigned char prevents sign extension: byte 0xE9 becomes 0x00E9, not a
    // negative or huge wide value.
    for (size_t i = 0; i < text.size(); ++i)
        out[i] = static_cast<wchar_t>(static_cast<unsigned char>(text[i]));
    return out;
}

std::string WStringToString(const std::wstring& text)
{
    std::string out(text.size(), '\0');
    // Only the low eight bits survive: 0x0141 becomes 0x41, "A". Text made by StringToWString
    // comes back unchanged.
    for (size_t i = 0; i < text.size(); ++i)
        out[i] = static_cast<char>(static_cast<unsigned>(text[i]) & 0xFFu);
    return out;
}

std::string StringToUpper(const std::string& text)
{
    std::string out(text);
    // The cast is required: toupper is undefined for negative values, which a signed char gives
    // for bytes from 0x80 up.
    for (char& c : out)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

std::string StringToLower(const std::string& text)
{
    std::string out(text);
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::wstring TrimWString(const std::wstring& text)
{
    // Works on the half-open range [first, last). Text of nothing but white space moves first up
    // to last, the second loop then stops at once, and the result is empty.
    size_t first = 0, last = text.size();
    while (first < last && std::iswspace(static_cast<wint_t>(text[first])))
        ++first;
    while (last > first && std::iswspace(static_cast<wint_t>(text[last - 1])))
        --last;
    return text.substr(first, last - first);
}

std::string StrFormat(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::string out = VFormat(format, args);
    va_end(args);
    return out;
}

std::string VFormat(const char* format, va_list args)
{
    if (format == nullptr)
        return std::string();
    char small[160];
    // vsnprintf uses up the list it is given, so each pass gets its own copy and args stays usable
    // for the second one.
    va_list copy;
    va_copy(copy, args);
    int needed = std::vsnprintf(small, sizeof(small), format, copy);
    va_end(copy);
    if (needed < 0)
        return std::string();
    // needed leaves out the terminator, so 159 characters still fit the 160-byte buffer, while 160
    // go on to the second pass.
    if (static_cast<size_t>(needed) < sizeof(small))
        return std::string(small, static_cast<size_t>(needed));

    // The formatter told us the full length: one exact second pass.
    std::vector<char> big(static_cast<size_t>(needed) + 1);
    va_copy(copy, args);
    int written = std::vsnprintf(big.data(), big.size(), format, copy);
    va_end(copy);
    if (written < 0)
        return std::string();
    // The length is capped at what the buffer can hold, in case the second pass reports more than
    // the first did.
    return std::string(big.data(), std::min(static_cast<size_t>(written), big.size() - 1));
}

int CountLines(const std::string& text)
{
    // Empty text counts as one line, and "a\n" as two.
    int lines = 1;
    for (char c : text)
        if (c == '\n')
            ++lines;
    return lines;
}

bool CStringCompare(const char* held, const char* name)
{
    if (held == nullptr || name == nullptr)
        return false;
    return std::strcmp(held, name) == 0;
}

int CompareNoCase(const char* a, const char* b)
{
    const unsigned char* pa = reinterpret_cast<const unsigned char*>(a);
    const unsigned char* pb = reinterpret_cast<const unsigned char*>(b);
    // Both strings must be non-null. Equal characters that are zero mean both ended together. For
    // "ab" against "abc" the third step compares 0 with "c" and answers a negative number.
    for (;; ++pa, ++pb) {
        int ca = std::tolower(*pa), cb = std::tolower(*pb);
        if (ca != cb || ca == 0)
            return ca - cb;
    }
}

bool StringLess::operator()(const char* a, const char* b) const
{
    // Strings that differ only in case are equivalent here, so a map using this order keeps one
    // entry for both. Changing the flag while a container uses it would break the container's
    // ordering.
    if (mIgnoreCase)
        return CompareNoCase(a, b) < 0;
    return std::strcmp(a, b) < 0;
}

// ---------------------------------------------------------------- paths

namespace {

template <class Ch>
bool IsSep(Ch c)
{
    return c == Ch('\\') || c == Ch('/');
}

template <class Str>
size_t LastSep(const Str& path)
{
    // The braces build a two-character string of the path's own type, which lets one template
    // serve narrow and wide paths.
    return path.find_last_of(Str{typename Str::value_type('\\'), typename Str::value_type('/')});
}

template <class Str>
Str FileNameOf(const Str& path, bool withoutExtension)
{
    size_t sep = LastSep(path);
    size_t start = sep == Str::npos ? 0 : sep + 1;
    if (withoutExtension) {
        // A dot counts only after the last separator: in "a.b\c" it belongs to the folder, and "c"
        // is returned whole. A name such as "dir\.cfg" leaves an empty string.
        size_t dot = path.rfind(typename Str::value_type('.'));
        if (dot != Str::npos && (sep == Str::npos || dot > sep))
            return path.substr(start, dot - start);
    }
    return path.substr(start);
}

template <class Str>
Str PathDirOf(const Str& path, bool withSeparator)
{
    size_t sep = LastSep(path);
    if (sep == Str::npos)
        return Str();
    return path.substr(0, withSeparator ? sep + 1 : sep);
}

template <class Str>
Str WithoutTrailingSlash(const Str& path)
{
    // Removes one separator at most: "a//" becomes "a/", and "/" becomes empty.
    if (!path.empty() && IsSep(path.back()))
        return path.substr(0, path.size() - 1);
    return path;
}

template <class Str, class Lower>
bool PathsMatch(const Str& a, const Str& b, Lower lower)
{
    // Both indexes skip separators before each comparison, so "a\bc" matches "ab/c". Once either
    // path runs out, they are equal only if the other has run out too.
    size_t i = 0, j = 0;
    for (;;) {
        while (i < a.size() && IsSep(a[i]))
            ++i;
        while (j < b.size() && IsSep(b[j]))
            ++j;
        if (i == a.size() || j == b.size())
            return i == a.size() && j == b.size();
        if (lower(a[i]) != lower(b[j]))
            return false;
        ++i;
        ++j;
    }
}

std::wstring NativeSeparators(std::wstring path)
{
    for (wchar_t& c : path)
        if (c == L'\\')
            c = L'/';
    return path;
}

} // namespace

std::string GetFileName(const std::string& path, bool withoutExtension) { return FileNameOf(path, withoutExtension); }
std::wstring GetFileName(const std::wstring& path, bool withoutExtension) { return FileNameOf(path, withoutExtension); }

std::string GetPathDir(const std::string& path, bool withSeparator) { return PathDirOf(path, withSeparator); }
std::wstring GetPathDir(const std::wstring& path, bool withSeparator) { return PathDirOf(path, withSeparator); }

std::string RemoveExtension(const std::string& path)
{
    size_t dot = path.rfind('.');
    // Leaves ".", ".." and names like ".cfg" whole, and the dot == 0 test also keeps dot - 1
    // inside the string.
    if (dot == std::string::npos || dot == 0 || path[dot - 1] == '.')
        return path;
    return path.substr(0, dot);
}

std::string RemoveTrailingSlash(const std::string& path) { return WithoutTrailingSlash(path); }
std::wstring RemoveTrailingSlash(const std::wstring& path) { return WithoutTrailingSlash(path); }

bool PathsEqual(const std::string& a, const std::string& b)
{
    return PathsMatch(a, b, [](char c) { return std::tolower(static_cast<unsigned char>(c)); });
}

std::string PathCompareKey(const std::string& path)
{
    std::string key;
    key.reserve(path.size());
    // Must fold letters and drop separators just as PathsMatch does for narrow paths, or keys and
    // PathsEqual would disagree. "A\b/C" gives "abc".
    for (char c : path)
        if (!IsSep(c))
            key += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return key;
}

bool PathsEqual(const std::wstring& a, const std::wstring& b)
{
    return PathsMatch(a, b, [](wchar_t c) { return std::towlower(static_cast<wint_t>(c)); });
}

std::wstring GetPathFrom(const std::wstring& relative, const std::wstring& base)
{
    // A path with its own drive ignores the base and is returned as it is, separators included.
    if (relative.size() >= 2 && relative[1] == L':')
        return relative;

    // One backslash in either path makes the whole answer use backslashes; otherwise it uses "/".
    const bool backslash = relative.find(L'\\') != std::wstring::npos || base.find(L'\\') != std::wstring::npos;
    const wchar_t s = backslash ? L'\\' : L'/';

    // The drive is set aside so that ".." can never remove it.
    std::wstring drive, rest = base;
    if (base.size() >= 2 && base[1] == L':') {
        drive = base.substr(0, 2);
        rest = base.substr(2);
    }
    if (!rest.empty() && !IsSep(rest.back()))
        rest += s;

    size_t pos = 0;
    // Each round consumes one leading piece of relative. With "..\x.txt" on "C:\a\b", rest goes
    // from "\a\b\" to "\a\" and the answer is "C:\a\x.txt". Once rest is empty, the remaining
    // pieces stay as written: "..\..\x" on "a" gives "..\x".
    while (!rest.empty()) {
        size_t sep = relative.find_first_of(L"\\/", pos);
        if (sep == std::wstring::npos)
            break;
        std::wstring component = relative.substr(pos, sep - pos);
        pos = sep + 1;
        if (component == L".")
            continue;
        if (component == L"..") {
            // rest always ends in a separator here; find the folder before it.
            size_t end = rest.size() - 1;
            size_t prev = end == 0 ? std::wstring::npos : rest.find_last_of(L"\\/", end - 1);
            std::wstring last = rest.substr(prev == std::wstring::npos ? 0 : prev + 1,
                                            end - (prev == std::wstring::npos ? 0 : prev + 1));
            // A base that itself ends in ".." has no named folder to remove, so another ".." is
            // added: "..\" becomes "..\..\".
            if (last == L"..") {
                rest += L"..";
                rest += s;
            } else if (end == 0) {
                // ".." of the root folder is the root folder.
            } else {
                rest.erase(prev == std::wstring::npos ? 0 : prev + 1);
            }
            continue;
        }
        // An empty piece, as from a leading separator, restarts at the root of the base's drive:
        // "\x" on "C:\a" gives "C:\x".
        if (component.empty()) {
            rest.assign(1, s);
            break;
        }
        // The first ordinary name ends the resolving; any "." or ".." after it is copied
        // unchanged.
        rest += component;
        rest += s;
        break;
    }

    std::wstring answer = drive + rest + relative.substr(pos);
    for (wchar_t& c : answer)
        if (IsSep(c))
            c = s;
    return answer;
}

std::string GetPathFrom(const std::string& relative, const std::string& base)
{
    // Widening byte by byte loses nothing, and the characters tested on the way are all ASCII, so
    // UTF-8 paths come back intact.
    return WStringToString(GetPathFrom(StringToWString(relative), StringToWString(base)));
}

std::wstring GetWorkingFolder()
{
    return UTF8ToWString(Platform::GetWorkingFolder());
}

std::wstring GetFullPath(const std::wstring& relative)
{
    return GetPathFrom(relative, GetWorkingFolder());
}

std::wstring GetRelativePath(const std::wstring& base, const std::wstring& target)
{
    size_t common = 0;
    while (common < base.size() && common < target.size() &&
           std::towlower(static_cast<wint_t>(base[common])) == std::towlower(static_cast<wint_t>(target[common])))
        ++common;
    // Past this point target has at least one character, so target.size() - 1 below cannot wrap
    // around.
    if (common == 0)
        return std::wstring();

    // Back to the last separator of the target at or before the first difference;
    // without one the whole target is kept. A target separator at the difference closes
    // no shared folder while the base's name goes on there (a\ab\ against a\a\x).
    size_t from = std::min(common, target.size() - 1);
    // For base "a\ab\" and target "a\a\x" the first difference is at 3, where target has a
    // separator. Stepping back to 2 finds the separator at 1 instead, and the answer becomes
    // ".\..\a\x".
    if (from == common && common > 0 && common < base.size() && !IsSep(base[common]))
        --from;
    size_t sep = target.find_last_of(L"\\/", from);
    size_t start = sep == std::wstring::npos ? 0 : sep + 1;

    std::wstring answer = target.substr(start);
    // One step up for each run of separators left in base, so the last folder of base counts only
    // when a separator follows it. "C:\g\data\" to "C:\g\img\x.png" gives ".\..\img\x.png".
    for (size_t i = start; i < base.size(); ++i) {
        if (IsSep(base[i]) && (i == start || !IsSep(base[i - 1])))
            answer.insert(0, L"..\\");
    }
    answer.insert(0, L".\\");
    return answer;
}

void MakeDirs(const std::wstring& path)
{
    std::wstring native = NativeSeparators(path);
    // Parents are created before their children. Starting at 1 keeps a leading "/" from producing
    // an empty folder name, and the second test skips repeated separators.
    for (size_t i = 1; i < native.size(); ++i) {
        if (native[i] == L'/' && native[i - 1] != L'/')
            Platform::MakeFolder(WStringToUTF8(native.substr(0, i)));
    }
    // The loop stops at separators, so a last folder with none after it is created here.
    Platform::MakeFolder(WStringToUTF8(native));
}

namespace {
std::wstring& AppDataFolder()
{
    // The setter and the getter share this one string. Being local, it is built on first use,
    // whatever the order of static initialisation.
    static std::wstring folder;
    return folder;
}
} // namespace

void SetAppDataFolder(const std::wstring& path)
{
    std::wstring folder = path;
    // "/" is the separator that works on this system. An empty path means no folder is known: files
    // are never written to the root folder instead.
    if (!folder.empty() && !IsSep(folder.back()))
        folder += L'/';
    AppDataFolder() = folder;
}

std::wstring GetAppDataFolder()
{
    return AppDataFolder();
}

bool GrantEveryoneAccess(const std::wstring& /*path*/)
{
    // Saves and profiles are the player's own: other users get no access.
    return true;
}

// ---------------------------------------------------------------- bits and bytes

uint32_t HashBytes(const void* data, uint32_t length)
{
    const unsigned char* bytes = static_cast<const unsigned char*>(data);
    uint32_t h = 0xF4A93EF4u, k = 0xAAAAAAAAu;
    // t must be taken before h is replaced, because both new values depend on it. All sums wrap
    // modulo 2^32. With length 0 the data is not touched and the starting h is returned.
    for (uint32_t i = 0; i < length; ++i) {
        uint32_t d = bytes[i];
        uint32_t t = h ^ k;
        h = t + d;
        k = t + 33u * k + 2u * d + 3u;
    }
    return h;
}

uint32_t ByteSwap32(uint32_t value)
{
    // 0x11223344 becomes 0x44332211; applying it twice restores the value.
    return (value >> 24) | ((value >> 8) & 0x0000FF00u) | ((value << 8) & 0x00FF0000u) | (value << 24);
}

uint64_t MakeInt64(uint32_t low, uint32_t high)
{
    // The cast must come before the shift: shifting a 32-bit value by 32 is undefined.
    return (static_cast<uint64_t>(high) << 32) | low;
}

uint32_t SwapRedBlue(uint32_t color)
{
    // Swaps the lowest byte with the third and keeps the other two: 0x11223344 becomes 0x11443322.
    // A second call undoes it.
    return (color & 0xFF00FF00u) | ((color & 0xFFu) << 16) | ((color >> 16) & 0xFFu);
}

bool IsPowerOf2(int n)
{
    // Subtracting 1 flips the lowest set bit and those below it, so 8 & 7 is 0 but 12 & 11 is 8.
    // Testing n > 0 first rejects 0 and avoids overflow at INT_MIN.
    return n > 0 && (n & (n - 1)) == 0;
}

int NextPowerOf2(int n)
{
    int p = 1;
    // For n = 5, p goes 1, 2, 4, 8. The cap stops the shift before it leaves the int range, so
    // above 2^30 the answer is smaller than n.
    while (p < n && p < (1 << 30))
        p <<= 1;
    return p;
}

int TruncateToInt(float value)
{
    // Every float converts to double exactly, so both overloads share the same limits.
    return TruncateToInt(static_cast<double>(value));
}

int TruncateToInt(double value)
{
    // Tested first because NaN fails both comparisons below and would reach the cast.
    if (std::isnan(value))
        return 0;
    // The limit is 2^31 rather than INT_MAX, as 2147483647.9 still truncates to a value an int
    // holds.
    if (value >= 2147483648.0)
        return INT_MAX;
    if (value <= -2147483648.0)
        return INT_MIN;
    return static_cast<int>(value);
}

} // namespace Mivo
