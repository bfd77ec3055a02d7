// Writing property workbooks.
#include "tools/qm-data/Properties.h"

#include "tools/qm-data/Manifests.h"

#include <string>
#include <utility>
#include <vector>

namespace Mivo {
namespace DataGen {

// The map is a function-local static, built on the first call and shared by every caller through
// the reference. Keys from all sheets meet in it, so a key written twice keeps only its last
// value.
std::map<std::string, std::string>& WrittenProperties()
{
    static std::map<std::string, std::string> written;
    return written;
}

// Text is appended under the sheet's name, so two workbooks with the same sheet name pile up their
// texts in one entry.
std::map<std::string, std::string>& WrittenSheetTexts()
{
    static std::map<std::string, std::string> written;
    return written;
}

std::string WorkbookXml(const std::string& sheetName, const PropertyRows& rows)
{
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<?mso-application progid=\"Excel.Sheet\"?>\n"
                      "<Workbook xmlns=\"urn:schemas-microsoft-com:office:spreadsheet\" "
                      "xmlns:ss=\"urn:schemas-microsoft-com:office:spreadsheet\">\n"
                      " <Worksheet ss:Name=\"" +
                      XmlEscape(sheetName) + "\">\n  <Table>\n";
    for (const auto& row : rows) {
        // Both records take the raw text; only the XML gets the escaped form.
        WrittenProperties()[row.first] = row.second;
        WrittenSheetTexts()[sheetName] += row.second + "\n";
        xml += "   <Row><Cell><Data ss:Type=\"String\">" + XmlEscape(row.first) +
               "</Data></Cell><Cell><Data ss:Type=\"String\">" + XmlEscape(row.second) + "</Data></Cell></Row>\n";
    }
    xml += "  </Table>\n </Worksheet>\n</Workbook>\n";
    return xml;
}

namespace {

// Works in a single pass and never rescans its output, so "&amp;lt;" becomes "&lt;" and not "<".
std::string XmlUnescape(const std::string& text)
{
    static const std::pair<const char*, char> kEntities[] = {
        {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}};
    std::string out;
    for (size_t i = 0; i < text.size();) {
        bool replaced = false;
        for (const auto& entity : kEntities)
            if (text.compare(i, std::char_traits<char>::length(entity.first), entity.first) == 0) {
                out += entity.second;
                i += std::char_traits<char>::length(entity.first);
                replaced = true;
                break;
            }
        // An ampersand that starts none of the five entities is copied as it stands.
        if (!replaced)
            out += text[i++];
    }
    return out;
}

} // namespace

// Finds cells by the exact opening tag WorkbookXml writes, not by parsing XML; a cell with other
// attributes is passed over.
PropertyRows WorkbookRows(const std::string& xml)
{
    static const std::string kOpen = "<Data ss:Type=\"String\">";
    static const std::string kClose = "</Data>";
    PropertyRows rows;
    std::vector<std::string> cells;
    for (size_t at = xml.find(kOpen); at != std::string::npos; at = xml.find(kOpen, at)) {
        at += kOpen.size();
        const size_t end = xml.find(kClose, at);
        // An unclosed cell ends the scan, but the cells before it still count.
        if (end == std::string::npos)
            break;
        cells.push_back(XmlUnescape(xml.substr(at, end - at)));
        at = end + kClose.size();
    }
    // Cells pair up as key and value. A last cell without a partner is dropped: five cells give
    // two rows.
    for (size_t i = 0; i + 1 < cells.size(); i += 2)
        rows.emplace_back(cells[i], cells[i + 1]);
    return rows;
}

} // namespace DataGen
} // namespace Mivo
