// Property files: the workbook and database-export layouts, skipped elements and error texts.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "resources/PropertiesParser.h"
#include "support/DamagedCopies.h"

namespace fs = std::filesystem;
using namespace Mivo;
using Mivo::test::ForEachDamagedCopy;

namespace {

// Receives the pairs the way the application's string table does.
struct FakeApp {
    // Keeps duplicates and the order of arrival, so that comparing mPairs checks the parser's
    // order of delivery as well as the contents.
    void AddString(const std::string& key, const std::wstring& value) { mPairs.emplace_back(key, value); }
    std::vector<std::pair<std::string, std::wstring>> mPairs;
};

using Pairs = std::vector<std::pair<std::string, std::wstring>>;

// Gives each test a folder of its own. Load writes the text there, parses it and leaves pairs,
// path and error text in the members, which the checks read afterwards.
class PropertiesTest : public ::testing::Test {
protected:
    PropertiesTest()
    {
        static std::atomic<int> counter{0};
        // The address alone can repeat when a later fixture lands on the same spot, so the counter
        // tells the fixtures of one process apart. The address helps to separate processes, whose
        // counters all start at 0.
        mDir = fs::temp_directory_path() /
               ("qm_props_test_" + std::to_string(reinterpret_cast<uintptr_t>(this)) + "_" + std::to_string(counter++));
        fs::create_directories(mDir);
    }
    ~PropertiesTest() override
    {
        std::error_code ec;
        // The overload with an error code reports a failed removal without throwing; an exception
        // leaving this destructor would end the whole test program.
        fs::remove_all(mDir, ec);
    }

    std::string Write(const std::string& bytes)
    {
        std::string path = (mDir / "p.xml").string();
        // Binary mode keeps "\n" a single byte on platforms that translate line ends. The stream
        // is a temporary, so the file is flushed and closed at the end of this statement, before a
        // parser opens it.
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

    // Loads the text; answers the result and leaves pairs and error text behind.
    bool Load(const std::string& bytes)
    {
        mApp.mPairs.clear();
        // A new parser for each load, because a parser that has failed once goes on reporting that
        // first failure. Its error text is copied into mError before the parser goes out of scope.
        PropertiesParser parser(&mApp);
        mPath = Write(bytes);
        bool ok = parser.LoadFile(mPath);
        mError = parser.GetErrorText();
        return ok;
    }

    // Builds the end of a located error message. It reads mPath, so it is meaningful only after
    // Load has set the path.
    std::string InFile(int line) const
    {
        return " on Line " + std::to_string(line) + " in File '" + mPath + "'";
    }

    fs::path mDir;
    FakeApp mApp;
    std::string mPath;
    std::string mError;
};

// The rows cover a third cell, a key without a value, a value without a key, character references,
// a comment holding a Data element of its own, and a second sheet. Styles and WorksheetOptions
// must be passed over without an error.
const char* kWorkbook = R"(<?xml version="1.0" encoding="UTF-8"?>
<?mso-application progid="Excel.Sheet"?>
<Workbook xmlns="urn:schemas-microsoft-com:office:spreadsheet" xmlns:ss="urn:schemas-microsoft-com:office:spreadsheet">
 <Styles><Style ss:ID="Default"><Alignment ss:Vertical="Bottom"/></Style></Styles>
 <Worksheet ss:Name="Texts">
  <Table ss:ExpandedColumnCount="3">
   <Column ss:Width="120"/>
   <Row><Cell><Data ss:Type="String">TITLE_OF_THE_GAME</Data></Cell><Cell><Data ss:Type="String">Quillmere &amp; Co</Data></Cell><Cell><Data>ignored</Data></Cell></Row>
   <Row><Cell><Data>ONLY_KEY</Data></Cell></Row>
   <Row><Cell/><Cell><Data>no key</Data></Cell></Row>
   <Row><Cell><Data>CAF</Data></Cell><Cell><Data>caf&#233; &#x20AC;</Data></Cell></Row>
  </Table>
  <WorksheetOptions><Selected/></WorksheetOptions>
 </Worksheet>
 <Worksheet ss:Name="More">
  <Table><Row><Cell><Comment><Data>note</Data></Comment><Data>SECOND</Data></Cell><Cell><Data>sheet two</Data></Cell></Row></Table>
 </Worksheet>
</Workbook>
)";

} // namespace

TEST_F(PropertiesTest, WorkbookLayoutAddsTheFirstTwoCellsOfEveryRow)
{
    ASSERT_TRUE(Load(kWorkbook)) << mError;
    EXPECT_EQ(mError, "");
    // Five rows give four pairs: the row whose first cell is empty is dropped although its second
    // cell has text, while ONLY_KEY arrives with an empty value. The comment's "note" must not
    // leak into the key SECOND.
    EXPECT_EQ(mApp.mPairs, (Pairs{{"TITLE_OF_THE_GAME", L"Quillmere & Co"},
                                  {"ONLY_KEY", L""},
                                  {"CAF", L"caf\u00e9 \u20ac"},
                                  {"SECOND", L"sheet two"}}));
}

TEST_F(PropertiesTest, DatabaseExportAddsEveryRowEvenWithoutId)
{
    ASSERT_TRUE(Load("\xEF\xBB\xBF<Dataroot xmlns:od=\"urn:schemas-microsoft-com:officedata\">\n"
                     "<Row><Id>K1</Id><String>first</String></Row>\n"
                     "<Row><String>no id</String></Row>\n"
                     "<Row><Id>K3</Id><String></String><Id>K3b</Id></Row>\n"
                     "</Dataroot>\n<Dataroot><Row><Id>NEXT</Id><String>another section</String></Row></Dataroot>"))
        << mError;
    // Unlike in a workbook, a row without a key still gives a pair, with an empty key. In the
    // third row the later Id replaces the earlier one, so K3 becomes K3b. A second Dataroot after
    // the first is read as well.
    EXPECT_EQ(mApp.mPairs,
              (Pairs{{"K1", L"first"}, {"", L"no id"}, {"K3b", L""}, {"NEXT", L"another section"}}));
}

TEST_F(PropertiesTest, ErrorsNameWhatFailedWithLineAndFile)
{
    struct Case {
        const char* what;
        std::string text;
        std::string message;
        int line;
        // How many pairs have reached the sink when the load fails; they are not taken back. In
        // "element in data" the first row is complete, so one pair is there before the second row
        // fails.
        size_t pairsBefore;
    };
    const Case cases[] = {
        {"unknown section", "\n<Sheet/>", "Invalid Section 'Sheet'", 2, 0},
        {"text in the workbook", "<Workbook>stray</Workbook>", "Element Not Expected ''", 1, 0},
        {"text in a table", "<Workbook><Worksheet><Table>\noops<Row/></Table></Worksheet></Workbook>",
         "Element Not Expected ''", 2, 0},
        {"text in a row", "<Workbook><Worksheet><Table><Row>x</Row></Table></Worksheet></Workbook>",
         "Element Not Expected ''", 1, 0},
        {"element in data",
         "<Workbook><Worksheet><Table><Row><Cell><Data>A</Data></Cell></Row>\n"
         "<Row><Cell><Data><B>bold</B></Data></Cell></Row></Table></Worksheet></Workbook>",
         "Unexpected Section: 'B'", 2, 1},
        {"dataroot child", "<Dataroot><Row><Id>A</Id></Row>\n<Item/></Dataroot>", "Invalid Section 'Item'", 2, 1},
        {"dataroot row child", "<Dataroot><Row><Key>A</Key></Row></Dataroot>", "Invalid Section 'Key'", 1, 0},
        {"dataroot row text", "<Dataroot><Row>\n\ntext</Row></Dataroot>", "Unexpected Element: ''", 3, 0},
        {"dataroot text", "<Dataroot>text</Dataroot>", "Element Not Expected ''", 1, 0},
        {"XML syntax error", "<Workbook>\n<Worksheet>\n<!-- never closed", "", 3, 0},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(Load(c.text)) << c.what;
        EXPECT_EQ(mError, "PropertiesParser::" + c.message + InFile(c.line)) << c.what;
        EXPECT_EQ(mApp.mPairs.size(), c.pairsBefore) << c.what;
    }
}

TEST_F(PropertiesTest, OnlyTheFirstFailureCounts)
{
    FakeApp app;
    PropertiesParser parser(&app);
    std::string first = Write("<Sheet>\n<!-- open");
    EXPECT_FALSE(parser.LoadFile(first));
    EXPECT_EQ(parser.GetErrorText(), "PropertiesParser::Invalid Section 'Sheet' on Line 1 in File '" + first + "'");
    // This overwrites the same p.xml, so the section name and line, not the path, show that the
    // text still belongs to the first failure.
    EXPECT_FALSE(parser.LoadFile(Write("<Dataroot><Row>\n<Bad/></Row></Dataroot>")));
    EXPECT_EQ(parser.GetErrorText(), "PropertiesParser::Invalid Section 'Sheet' on Line 1 in File '" + first + "'");
    EXPECT_TRUE(app.mPairs.empty());
}

TEST_F(PropertiesTest, MissingFileAndEarlyEnd)
{
    FakeApp app;
    PropertiesParser parser(&app);
    EXPECT_FALSE(parser.LoadFile((mDir / "none.xml").string()));
    // With no file opened there is neither a message nor a file name to add, only the starting
    // line.
    EXPECT_EQ(parser.GetErrorText(), "PropertiesParser:: on Line 1");

    // Data that ends before the end tags is not a failure: the pairs read so far stay.
    EXPECT_TRUE(Load("<Workbook><Worksheet><Table><Row><Cell><Data>K</Data></Cell><Cell><Data>V</Data></Cell></Row>"));
    EXPECT_EQ(mApp.mPairs, (Pairs{{"K", L"V"}}));
    EXPECT_TRUE(Load(""));
    EXPECT_TRUE(mApp.mPairs.empty());
}

TEST_F(PropertiesTest, SinkFunctionReceivesPairs)
{
    // The lambda holds this by reference, so it is declared before the parser and outlives it.
    Pairs seen;
    PropertiesParser parser([&](const std::string& k, const std::wstring& v) { seen.emplace_back(k, v); });
    ASSERT_TRUE(parser.LoadFile(Write("<Dataroot><Row><Id>A</Id><String>b</String></Row></Dataroot>")));
    EXPECT_EQ(seen, (Pairs{{"A", L"b"}}));
}

// An emoji is one wide character, from UTF-8 bytes or from a character reference.
TEST_F(PropertiesTest, CharactersBeyondTheFirst65536ArriveWhole)
{
    const std::string utf8 = "<Dataroot><Row><Id>SMILE</Id><String>a \xF0\x9F\x98\x80 &#x1F600;</String></Row></Dataroot>";
    const std::wstring expected = L"a \U0001F600 \U0001F600";
    // Letter, blank, emoji, blank, emoji make five. With a 16-bit wchar_t each emoji would take
    // two units and the size would be 7, so this stops the test where its premise does not hold.
    ASSERT_EQ(expected.size(), 5u);
    ASSERT_TRUE(Load(utf8)) << mError;
    EXPECT_EQ(mApp.mPairs, (Pairs{{"SMILE", expected}}));
}

// Every damaged copy of both layouts loads, or fails with a located error.
TEST_F(PropertiesTest, DamagedFilesFailCleanly)
{
    const std::string layouts[] = {
        "\xEF\xBB\xBF<?xml version=\"1.0\"?>\n<Workbook a=\"1\"><Styles><Style/></Styles>\n<Worksheet><Table>\n"
        "<Row><Cell><Data>K&amp;1</Data></Cell><Cell><Data>caf&#233;</Data></Cell><Cell/></Row>\n"
        "<Row><Cell><Comment><Data>n</Data></Comment><Data>K2</Data></Cell></Row>\n"
        "</Table></Worksheet></Workbook>\n",
        "<Dataroot>\n<Row><Id>K1</Id><String>one &lt;</String></Row>\n<Row><String>x</String></Row>\n</Dataroot>\n",
    };
    for (const std::string& valid : layouts) {
        // The undamaged text has to load first; otherwise failures of the damaged copies would
        // prove nothing.
        ASSERT_TRUE(Load(valid)) << mError;
        ForEachDamagedCopy(valid, [this](const std::string& bytes, const std::string& what) {
            if (Load(bytes)) {
                EXPECT_EQ(mError, "") << what;
            } else {
                // Searching backwards from position 0 can only match at the very start, so this is
                // a test for the prefix.
                EXPECT_EQ(mError.rfind("PropertiesParser::", 0), 0u) << what << ": " << mError;
            }
        });
    }
}
