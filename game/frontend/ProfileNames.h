// The rules for the names players give their profiles: which typed characters a name may hold, and whether
// two names are the same without regard to case. Both read the system's locale through a locale object made
// per call, so the process locale (which the loader thread's number parsing reads) is never switched.
#pragma once

#include <string>
#include <vector>

namespace Mivo {

// The system's locale name, as the services report it ("C.UTF-8" in place of the plain C locale).
std::string GetProfileNameLocale();

// A character typed after textSoFar: letters and digits of the locale, white space and "_"; white space is
// refused while the trimmed text so far is empty.
bool IsNameCharAllowed(wchar_t ch, const std::wstring& textSoFar);

// Whether the two names are equal without regard to case, under the locale.
bool ProfileNamesEqualNoCase(const std::wstring& a, const std::wstring& b);

// Whether a name of the list equals the name without regard to case.
bool IsNameInList(const std::vector<std::wstring>& names, const std::wstring& name);

} // namespace Mivo
