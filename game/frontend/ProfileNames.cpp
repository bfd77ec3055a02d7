// Profile name rules through a locale object of the system's locale.
#include "game/frontend/ProfileNames.h"

#include "base/OSServices.h"
#include "base/System.h"
#include "base/Utils.h"

#include <locale>

namespace Mivo {

namespace {

std::locale NameLocale()
{
    try {
        return std::locale(GetProfileNameLocale());
    } catch (const std::exception&) {
        // A name this system cannot build: its UTF-8 C locale still knows every script's letters.
        try {
            return std::locale("C.UTF-8");
        } catch (const std::exception&) {
            return std::locale::classic();
        }
    }
}

} // namespace

std::string GetProfileNameLocale()
{
    if (const std::shared_ptr<OSServices> services = System::GetOSServices())
        return services->GetLocaleName();
    return "C.UTF-8";
}

bool IsNameCharAllowed(wchar_t ch, const std::wstring& textSoFar)
{
    const std::locale locale = NameLocale();
    if (std::isspace(ch, locale))
        return !TrimWString(textSoFar).empty();
    return std::isalnum(ch, locale) || ch == L'_';
}

bool ProfileNamesEqualNoCase(const std::wstring& a, const std::wstring& b)
{
    if (a.size() != b.size())
        return false;
    const std::locale locale = NameLocale();
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(a[i], locale) != std::tolower(b[i], locale))
            return false;
    return true;
}

bool IsNameInList(const std::vector<std::wstring>& names, const std::wstring& name)
{
    for (const std::wstring& entry : names)
        if (ProfileNamesEqualNoCase(entry, name))
            return true;
    return false;
}

} // namespace Mivo
