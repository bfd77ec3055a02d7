// Writing property workbooks.
#include "tools/qm-data/Properties.h"

#include "tools/qm-data/Manifests.h"

namespace Mivo {
namespace DataGen {

std::string WorkbookXml(const std::string& sheetName, const PropertyRows& rows)
{
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<?mso-application progid=\"Excel.Sheet\"?>\n"
                      "<Workbook xmlns=\"urn:schemas-microsoft-com:office:spreadsheet\" "
                      "xmlns:ss=\"urn:schemas-microsoft-com:office:spreadsheet\">\n"
                      " <Worksheet ss:Name=\"" +
                      XmlEscape(sheetName) + "\">\n  <Table>\n";
    for (const auto& row : rows) {
        xml += "   <Row><Cell><Data ss:Type=\"String\">" + XmlEscape(row.first) +
               "</Data></Cell><Cell><Data ss:Type=\"String\">" + XmlEscape(row.second) + "</Data></Cell></Row>\n";
    }
    xml += "  </Table>\n </Worksheet>\n</Workbook>\n";
    return xml;
}

} // namespace DataGen
} // namespace Mivo
