// The notices about saves still to be shown or answered.
#include "game/profile/SaveNotices.h"

#include "app/MivoAppBase.h"
#include "base/Utils.h"
#include "game/profile/CommonTexts.h"

#include <algorithm>
#include <deque>
#include <iterator>

namespace Mivo {

namespace {

// A static inside the function is built on first use, so a notice can be noted before this file's
// own globals would be ready. The ids wait here in the order they were noted.
std::deque<std::string>& Pending()
{
    static std::deque<std::string> pending;
    return pending;
}

// Files whose failed write the player has not yet clicked away.
unsigned& Unanswered()
{
    static unsigned files = 0;
    return files;
}

// NotWrittenTextId takes row files - 1, so each table needs exactly one row for every non-empty
// set, 1 to 7.
static_assert(std::size(CommonTexts::kNotWritten) == kAllSavedFiles, "a text for every set of files");
static_assert(std::size(CommonTexts::kNotWrittenOnClose) == kAllSavedFiles, "a closing text for every set of files");

} // namespace

std::string NotWrittenTextId(unsigned files, bool closing)
{
    files &= kAllSavedFiles;
    if (files == 0)
        return std::string();
    // Rows follow the numeric value of the set: location and settings together are 1 | 4 = 5, row
    // 4.
    return (closing ? CommonTexts::kNotWrittenOnClose : CommonTexts::kNotWritten)[files - 1].mId;
}

void NoteNotWritten(unsigned files)
{
    // Failures add up: a profile failure (2) after a location failure (1) gives 3, told by one
    // text naming both.
    Unanswered() |= files & kAllSavedFiles;
}

std::string GetNotWrittenNotice(bool closing)
{
    return NotWrittenTextId(Unanswered(), closing);
}

void AcknowledgeNotWritten(const std::string& textId)
{
    // Turns the id back into its set by trying each one; an id of neither table leaves every
    // failure unanswered.
    for (unsigned files = 1; files <= kAllSavedFiles; ++files)
        if (NotWrittenTextId(files) == textId || NotWrittenTextId(files, true) == textId) {
            // Only the told files are cleared: if 2 was told and 1 failed meanwhile, 3 & ~2 leaves
            // 1 to be told next.
            Unanswered() &= ~files;
            return;
        }
}

std::wstring WithSaveFolder(const std::wstring& text, const std::wstring& folder)
{
    const std::string mark = CommonTexts::kSaveFolderMark;
    // Widens char by char, which is right only while the mark is plain ASCII.
    const std::wstring wideMark(mark.begin(), mark.end());
    const size_t at = text.find(wideMark);
    if (at == std::wstring::npos)
        return text;
    if (folder.empty()) {
        const size_t from = at > 0 && text[at - 1] == L' ' ? at - 1 : at;
        return text.substr(0, from) + text.substr(at + wideMark.size());
    }
    // A backslash of the name stays one: the texts are unescaped when shown.
    std::wstring name;
    for (const wchar_t ch : folder)
        name += ch == L'\\' ? std::wstring(L"\\\\") : std::wstring(1, ch);
    return text.substr(0, at) + name + text.substr(at + wideMark.size());
}

void NameSaveFolderInNotices(MivoAppBase& app)
{
    std::wstring folder = GetAppDataFolder();
    // Named without its closing separator.
    while (folder.size() > 1 && (folder.back() == L'/' || folder.back() == L'\\'))
        folder.pop_back();
    for (const auto* table : {&CommonTexts::kNotWritten, &CommonTexts::kNotWrittenOnClose})
        for (const sTextRow& row : *table) {
            std::wstring text;
            // An id without a text is skipped, so no entry is made up for it.
            if (app.FindString(row.mId, text))
                app.AddString(row.mId, WithSaveFolder(text, folder));
        }
}

void NoteSaveNotice(const std::string& textId)
{
    std::deque<std::string>& pending = Pending();
    // Only waiting notices are compared; one already taken can be queued again.
    if (!textId.empty() && std::find(pending.begin(), pending.end(), textId) == pending.end())
        pending.push_back(textId);
}

bool HasSaveNotice()
{
    return !Pending().empty();
}

std::string TakeSaveNotice()
{
    std::deque<std::string>& pending = Pending();
    if (pending.empty())
        return std::string();
    std::string textId = std::move(pending.front());
    pending.pop_front();
    return textId;
}

void ClearSaveNotices()
{
    Pending().clear();
    Unanswered() = 0;
}

} // namespace Mivo
