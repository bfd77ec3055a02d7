// Property workbooks: key and value rows in the spreadsheet XML layout the game reads.
#pragma once

#include "game/profile/TextRows.h"

#include <cstddef>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace Mivo {
namespace DataGen {

using PropertyRows = std::vector<std::pair<std::string, std::string>>; // key, UTF-8 value

// A texts header's rows (game/locations/LocationXTexts.h and kin), in their order.
template <size_t N>
PropertyRows TextRows(const sTextRow (&rows)[N])
{
    PropertyRows out;
    for (const sTextRow& row : rows)
        out.emplace_back(row.mId, row.mText);
    return out;
}

// A workbook with one worksheet holding the rows, in order.
std::string WorkbookXml(const std::string& sheetName, const PropertyRows& rows);
// Every key WorkbookXml has written with its value, for the data's checks.
std::map<std::string, std::string>& WrittenProperties();
// The texts of every worksheet WorkbookXml has written, by the sheet's name, one row's text a line: what a place's
// texts call its things ("E1", "F1", "A" ...).
std::map<std::string, std::string>& WrittenSheetTexts();
// The rows of a workbook WorkbookXml wrote, in order.
PropertyRows WorkbookRows(const std::string& xml);

} // namespace DataGen
} // namespace Mivo
