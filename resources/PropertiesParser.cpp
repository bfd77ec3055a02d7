// Property files: the spreadsheet layout (Workbook, Worksheet, Table, Row, Cell, Data)
// and the database-export layout (Dataroot, Row, Id, String).
#include "resources/PropertiesParser.h"

#include "base/Utils.h"
#include "resources/XMLParser.h"

namespace Mivo {

namespace {

// Pulls elements from an XMLParser through one method per nesting level and hands a key and value
// to the sink as each row closes, so rows before an error have already been delivered. A level's
// reader starts after its start tag was taken and returns true once it has taken the matching end
// tag; false makes the levels above stop as well. The parser exists only while LoadFile runs, and
// Fail and Skip depend on it.
std::string NameOf(const XMLElement& element)
{
    return element.mName != nullptr ? std::string(element.mName) : std::string();
}

} // namespace

PropertiesParser::PropertiesParser(StringSink sink) : mSink(std::move(sink)) {}

PropertiesParser::~PropertiesParser() = default;

bool PropertiesParser::LoadFile(const std::string& fileName)
{
    mXMLParser = std::make_unique<XMLParser>();
    if (mXMLParser->OpenFile(fileName, XMLParser::kUTF8, false)) {
        mXMLParser->SetSkipAttributes(true);
        ParseDocument();
    }
    // Also asked when the open failed. Fail takes the line and file name from the parser, so this
    // must come before the reset.
    if (mXMLParser->HasFailed())
        Fail(mXMLParser->GetErrorText());
    mXMLParser.reset();
    // The flag is not cleared on entry, so an object that failed once answers false from then on.
    return !mHasFailed;
}

void PropertiesParser::Fail(const std::string& message)
{
    // The first error wins; later ones are mostly its consequences.
    if (mHasFailed)
        return;
    mError = "PropertiesParser::" + message;
    int line = mXMLParser->CountLines();
    if (line > 0)
        mError += " on Line " + std::to_string(line);
    std::string file = mXMLParser->GetFileName();
    if (!file.empty())
        mError += " in File '" + file + "'";
    mHasFailed = true;
}

bool PropertiesParser::Skip(const XMLElement& element)
{
    return mXMLParser->SkipToEndTag(element.mName);
}

void PropertiesParser::ParseDocument()
{
    XMLElement element;
    while (mXMLParser->NextElement(&element)) {
        if (element.mKind == XMLElement::kStart) {
            bool goOn = false;
            if (CStringCompare(element, "Workbook"))
                goOn = ParseWorkbook();
            else if (CStringCompare(element, "Dataroot"))
                goOn = ParseDataroot();
            else
                Fail("Invalid Section '" + NameOf(element) + "'");
            // A false result without a message means the input stopped inside the section;
            // LoadFile then asks the parser whether it failed.
            if (!goOn || mHasFailed)
                return;
        } else if (element.mKind == XMLElement::kText) {
            Fail("Element Not Expected '" + NameOf(element) + "'");
            return;
        }
    }
}

// Shared by the spreadsheet levels. Children with another name are passed over whole, so extra
// sections of a workbook do no harm, while loose text is an error.
bool PropertiesParser::ParseContainer(const char* childName, const ChildReader& child)
{
    XMLElement element;
    while (mXMLParser->NextElement(&element)) {
        switch (element.mKind) {
        case XMLElement::kStart:
            // Both branches yield true on failure: the child reader's for a matching name, Skip's
            // for any other.
            if (CStringCompare(element, childName) ? !child(element) : !Skip(element))
                return false;
            break;
        case XMLElement::kEnd:
            return true;
        case XMLElement::kText:
            Fail("Element Not Expected '" + NameOf(element) + "'");
            return false;
        default:
            break;
        }
    }
    // The elements ran out before the end tag.
    return false;
}

bool PropertiesParser::ParseWorkbook()
{
    return ParseContainer("Worksheet", [this](const XMLElement&) { return ParseWorksheet(); });
}

bool PropertiesParser::ParseWorksheet()
{
    return ParseContainer("Table", [this](const XMLElement&) { return ParseTable(); });
}

bool PropertiesParser::ParseTable()
{
    return ParseContainer("Row", [this](const XMLElement&) { return ParseRow(); });
}

bool PropertiesParser::ParseRow()
{
    std::wstring key;
    std::wstring value;
    int cells = 0;
    // The first two cells are key and value; later ones are passed over whole.
    const bool ended = ParseContainer("Cell", [&](const XMLElement& cell) {
        if (cells >= 2)
            return Skip(cell);
        // The count goes up as the target is chosen: 0 picks the key, 1 the value. Cells "ID1",
        // "Hello", "note" give the sink ID1 and Hello. A cell without data still takes its place.
        return ParseCell(cells++ == 0 ? key : value);
    });
    if (!ended)
        return false;
    // Rows without a key, such as blank ones, are dropped; an empty value is still delivered.
    if (!key.empty() && mSink)
        mSink(WStringToString(key), value);
    return true;
}

bool PropertiesParser::ParseCell(std::wstring& text)
{
    return ParseContainer("Data", [&](const XMLElement&) { return ParseData(text); });
}

bool PropertiesParser::ParseData(std::wstring& text)
{
    // An element without text must give an empty string, not what an earlier one left.
    text.clear();
    XMLElement element;
    while (mXMLParser->NextElement(&element)) {
        switch (element.mKind) {
        case XMLElement::kText:
            // Assigned, not appended: if several text elements come, the last one stays.
            text = element.mText;
            break;
        case XMLElement::kEnd:
            return true;
        case XMLElement::kStart:
            Fail("Unexpected Section: '" + NameOf(element) + "'");
            return false;
        default:
            break;
        }
    }
    return false;
}

bool PropertiesParser::ParseDataroot()
{
    XMLElement element;
    while (mXMLParser->NextElement(&element)) {
        switch (element.mKind) {
        case XMLElement::kStart:
            // Stricter than the spreadsheet layout: an unknown section ends the load instead of
            // being skipped.
            if (!CStringCompare(element, "Row")) {
                Fail("Invalid Section '" + NameOf(element) + "'");
                return false;
            }
            if (!ParseDatabaseRow())
                return false;
            break;
        case XMLElement::kEnd:
            return true;
        case XMLElement::kText:
            Fail("Element Not Expected '" + NameOf(element) + "'");
            return false;
        default:
            break;
        }
    }
    return false;
}

bool PropertiesParser::ParseDatabaseRow()
{
    std::wstring key;
    std::wstring value;
    XMLElement element;
    while (mXMLParser->NextElement(&element)) {
        switch (element.mKind) {
        case XMLElement::kStart:
            // The two fields are told apart by name, so they may come in either order, and a
            // repeated one replaces the earlier text.
            if (CStringCompare(element, "Id")) {
                if (!ParseData(key))
                    return false;
            } else if (CStringCompare(element, "String")) {
                if (!ParseData(value))
                    return false;
            } else {
                Fail("Invalid Section '" + NameOf(element) + "'");
                return false;
            }
            break;
        case XMLElement::kEnd:
            // Unlike ParseRow, this delivers the row even when the key is empty.
            if (mSink)
                mSink(WStringToString(key), value);
            return true;
        case XMLElement::kText:
            Fail("Unexpected Element: '" + NameOf(element) + "'");
            return false;
        default:
            break;
        }
    }
    // Without the row's end tag nothing is delivered.
    return false;
}

} // namespace Mivo
