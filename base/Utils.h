// Common helpers every layer uses: the global random generator, string and path
// helpers, printf-style formatting, the per-user data folder, bit and byte helpers.
#pragma once

#include <cstdarg>
#include <cstdint>
#include <string>

namespace Mivo {

// ---------------------------------------------------------------- random numbers

// MT19937 with the reference initialisation and a 31-bit output.
class MTRand {
public:
    static constexpr unsigned kDefaultSeed = 4357;

    explicit MTRand(unsigned seed = kDefaultSeed);

    void SRand(unsigned seed);              // 0 is taken as 4357
    unsigned Next();                        // 0 .. 2147483647
    unsigned NextInt(unsigned n);           // Next() % n; 0 for n == 0
    float NextFloat(float max);             // [0, max], max included

private:
    static constexpr int kStateSize = 624;

    void Regenerate();

    uint32_t mState[kStateSize];
    int mIndex;
};

// The one generator the whole game shares (seed 4357 until SeedRand).
MTRand& GetGlobalRand();

unsigned Rand();
int RandInt(int n);         // 0 for n == 0 without drawing
float RandFloat(float max); // 0 for max == 0 without drawing
void SeedRand(int seed);

// ---------------------------------------------------------------- strings

// Byte per character both ways: no code page conversion (UTF-8 lives in TextUtils).
std::wstring StringToWString(const std::string& text);
std::string WStringToString(const std::wstring& text);

std::string StringToUpper(const std::string& text);
std::string StringToLower(const std::string& text);
std::wstring TrimWString(const std::wstring& text);

std::string StrFormat(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string VFormat(const char* format, va_list args);

int CountLines(const std::string& text); // line feeds + 1

// Byte comparison of a held C string with a name; null never equals anything.
bool CStringCompare(const char* held, const char* name);
inline bool CStringCompare(const std::string& held, const char* name)
{
    return name != nullptr && held == name;
}

// Case-insensitive (by default) or byte ordering of C strings, for maps and sorts.
struct StringLess {
    StringLess() : mIgnoreCase(true) {}
    explicit StringLess(bool ignoreCase) : mIgnoreCase(ignoreCase) {}

    bool operator()(const char* a, const char* b) const;
    bool operator()(const std::string& a, const std::string& b) const { return (*this)(a.c_str(), b.c_str()); }

    bool mIgnoreCase;
};

// stricmp: compares the lower-case forms byte by byte.
int CompareNoCase(const char* a, const char* b);

template <class T>
inline T Identity(T value) { return value; }

// ---------------------------------------------------------------- paths
// Separators are "\\" and "/"; "last separator" means whichever of the two comes later.

std::string GetFileName(const std::string& path, bool withoutExtension = false);
std::wstring GetFileName(const std::wstring& path, bool withoutExtension = false);

std::string GetPathDir(const std::string& path, bool withSeparator = false);
std::wstring GetPathDir(const std::wstring& path, bool withSeparator = false);

std::string RemoveExtension(const std::string& path);

std::string RemoveTrailingSlash(const std::string& path);
std::wstring RemoveTrailingSlash(const std::wstring& path);

// Ignores letter case and every separator.
bool PathsEqual(const std::string& a, const std::string& b);
bool PathsEqual(const std::wstring& a, const std::wstring& b);
// The text PathsEqual compares: letters in lower case, separators left out. Two paths are equal
// exactly when their keys are, so the key can index paths.
std::string PathCompareKey(const std::string& path);

// The relative path resolved against the base folder (only leading "." and ".." are resolved).
std::wstring GetPathFrom(const std::wstring& relative, const std::wstring& base);
std::string GetPathFrom(const std::string& relative, const std::string& base);

std::wstring GetWorkingFolder();
std::wstring GetFullPath(const std::wstring& relative);

// The target as ".\\" + "..\\"... + rest, relative to the base; empty when they share nothing.
std::wstring GetRelativePath(const std::wstring& base, const std::wstring& target);

// Creates every folder along the path; existing folders are fine.
void MakeDirs(const std::wstring& path);

// The per-user data folder (settings, profiles, saves), ending in a separator; empty until it is set.
void SetAppDataFolder(const std::wstring& path);
std::wstring GetAppDataFolder();

inline std::wstring GetProfileFolder() { return GetAppDataFolder(); }

// The per-user folder keeps the user's own permissions; nothing is granted to
// other users. Answers true (the folder needs nothing more).
bool GrantEveryoneAccess(const std::wstring& path);

// ---------------------------------------------------------------- bits and bytes

uint32_t HashBytes(const void* data, uint32_t length);
uint32_t ByteSwap32(uint32_t value);
uint64_t MakeInt64(uint32_t low, uint32_t high);
uint32_t SwapRedBlue(uint32_t color);
// Whether n is a power of two (1, 2, 4, ...).
bool IsPowerOf2(int n);
// The smallest power of two at or above n: 1 for n up to 1, at most 2^30.
int NextPowerOf2(int n);
// Truncated toward zero; values an int cannot hold (data files may give any number) are clamped, NaN gives 0.
// Every conversion of a data value to an int goes through these: a plain cast of such a value is undefined, and
// not every sanitizer reports it.
int TruncateToInt(float value);
int TruncateToInt(double value);

} // namespace Mivo
