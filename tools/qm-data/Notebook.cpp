// The notebook's texts: bookmark labels, the empty page, one title per chapter "1".."8" and the four lesson hints.
#include "tools/qm-data/Notebook.h"

#include "tools/qm-data/Properties.h"

namespace Mivo {
namespace DataGen {

bool AddNotebookTexts(DataFolder& out, std::string* error)
{
    PropertyRows rows = {
        {"NOTE_LETTERS", "Letters"},
        {"NOTE_NOTES", "Notes"},
        {"NOTE_MAP_CONTEXT", "Map"},
        {"NOTE_EMPTY_PAGE", "Nothing written here yet."},
        {"TUT_HINT_1", "This is your notebook. Every clue you find is written here."},
        {"TUT_HINT_2", "The map shows the places you have been. Click one to read its chapter."},
        {"TUT_HINT_3", "The bookmarks switch between your notes and the letters you found."},
        {"TUT_HINT_4", "Turn the pages with the arrows."},
    };
    const char* const titles[] = {"The Harbour", "The Old Mill", "The Marsh", "The Orchard",
                                  "The Quarry", "The Lighthouse", "The Abbey", "Quillmere"};
    for (int i = 0; i < 8; ++i)
        rows.emplace_back("NOTE_CHAPTER_NAME_" + std::to_string(i + 1), titles[i]);
    if (!out.AddText(Archive::Localized, "properties/localized/Notebook.xml", WorkbookXml("Notebook", rows))) {
        if (error != nullptr)
            *error = out.GetError();
        return false;
    }
    return true;
}

} // namespace DataGen
} // namespace Mivo
