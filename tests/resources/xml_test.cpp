// The XML pull parser: items, attributes, entities, encodings, skipping and errors.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/PakInterface.h"
#include "resources/PakWriter.h"
#include "resources/XMLParser.h"

namespace fs = std::filesystem;
using namespace Mivo;

namespace {

// Gives each test its own temporary folder and turns a parse into a list of strings. Write puts
// the bytes in a file, Parse opens it and Items drains the parser, so a test can compare a whole
// document with one expected list. Tests that need parser settings or single steps drive an
// XMLParser themselves and use only Write and Items.
class XMLTest : public ::testing::Test {
protected:
    XMLTest()
    {
        static std::atomic<int> counter{0};
        // The counter keeps folders apart within one process, where a later fixture can get the
        // address of an earlier one.
        mDir = fs::temp_directory_path() /
               ("qm_xml_test_" + std::to_string(reinterpret_cast<uintptr_t>(this)) + "_" + std::to_string(counter++));
        fs::create_directories(mDir);
    }
    ~XMLTest() override
    {
        // With an error code a folder that cannot be removed is ignored; a filesystem_error thrown
        // out of a destructor would end the whole test run.
        std::error_code ec;
        fs::remove_all(mDir, ec);
    }

    std::string Write(const std::string& bytes, const std::string& name = "t.xml")
    {
        std::string path = (mDir / name).string();
        // Binary mode keeps "\r\n" and single bytes as given. The temporary stream closes at the
        // end of the statement, so the file is complete before its path is returned, and an older
        // file of that name is replaced.
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

    // One line per item: "<name a=v ...>", "</name>" or "text:..." (wide text as UTF-8-ish bytes).
    std::vector<std::string> Items(XMLParser& parser)
    {
        std::vector<std::string> out;
        XMLElement e;
        // NextElement returns false at the end of the data and after an error alike, so callers
        // have to ask HasFailed to tell the two apart.
        while (parser.NextElement(&e)) {
            std::string s;
            if (e.mKind == XMLElement::kStart) {
                s = "<" + std::string(e.mName);
                for (const auto& [k, v] : e.mAttributes)
                    s += " " + std::string(k) + "=" + v;
                s += ">";
            } else if (e.mKind == XMLElement::kEnd) {
                s = "</" + std::string(e.mName) + ">";
            } else {
                s = "text:";
                // Characters below 128 appear as themselves, line breaks included; others become
                // "#" and their decimal number, so U+00E9 reads "#233".
                for (wchar_t c : e.mText)
                    s += c < 128 ? std::string(1, char(c)) : "#" + std::to_string(unsigned(c));
            }
            out.push_back(s);
        }
        return out;
    }

    // Without a place for the flag, a failed parse fails the test and prints the input; a caller
    // that passes one judges the result itself. The defaults force one byte per character.
    std::vector<std::string> Parse(const std::string& bytes, int encoding = XMLParser::kBytes, bool force = true,
                                   bool* failed = nullptr)
    {
        XMLParser parser;
        EXPECT_TRUE(parser.OpenFile(Write(bytes), encoding, force));
        std::vector<std::string> items = Items(parser);
        if (failed != nullptr)
            *failed = parser.HasFailed();
        else
            EXPECT_FALSE(parser.HasFailed()) << bytes;
        return items;
    }

    fs::path mDir;
};

using V = std::vector<std::string>;

} // namespace

TEST_F(XMLTest, DeclarationsCommentsAndNestedElements)
{
    // The declaration, the comment with dashes inside and the DOCTYPE yield no items, and neither
    // does the white space between tags, which leaves these five.
    EXPECT_EQ(Parse("<?xml version=\"1.0\"?>\n<!-- a comment -- with dashes -->\n"
                    "<root>\n  <child id=\"7\">Hello</child>\n  <!DOCTYPE x -->\n</root>\n"),
              (V{"<root>", "<child id=7>", "text:Hello", "</child>", "</root>"}));
}

TEST_F(XMLTest, SelfClosingElementsAndAttributeQuoting)
{
    // Entities in attribute values stay undecoded, unlike those in text. A self-closing element
    // yields a start and an end item, so readers need no special case for it.
    EXPECT_EQ(Parse("<a one='x&amp;y' two=\"2\"/>"), (V{"<a one=x&amp;y two=2>", "</a>"}));
    EXPECT_EQ(Parse("<list><br/><item  k = \"v\"\n/></list>"),
              (V{"<list>", "<br>", "</br>", "<item k=v>", "</item>", "</list>"}));
    // A tab between a name and "=" belongs to the name; a value may span lines.
    EXPECT_EQ(Parse("<a b\t=\"1\" c=\"x\ny\"></a>"), (V{"<a b\t=1 c=x\ny>", "</a>"}));
}

TEST_F(XMLTest, AttributesKeepTheirFirstValueAndFindIgnoresCase)
{
    XMLParser parser;
    ASSERT_TRUE(parser.OpenFile(Write("<a Name=\"first\" name=\"second\" Other='o'>")));
    XMLElement e;
    ASSERT_TRUE(parser.NextElement(&e));
    std::string value;
    // "Name" and "name" are the same key for a parsed element, so the second one in the file is
    // dropped.
    EXPECT_TRUE(e.GetAttribute("NAME", value));
    EXPECT_EQ(value, "first");
    const char* other = nullptr;
    EXPECT_TRUE(e.FindAttribute("other", &other));
    EXPECT_STREQ(other, "o");
    EXPECT_FALSE(e.FindAttribute("missing", &other));
    // Tag names are compared with their case, unlike the attribute names above.
    EXPECT_TRUE(CStringCompare(e, "a"));
    EXPECT_FALSE(CStringCompare(e, "A"));

    // Built with false, an element tells attribute names apart by case. SetAttribute replaces a
    // value, whereas parsing keeps the first.
    XMLElement exact(false);
    exact.SetAttribute("Key", "1");
    // A null target is allowed when only the presence of the attribute matters.
    EXPECT_FALSE(exact.FindAttribute("key", nullptr));
    exact.SetAttribute("Key", "2");
    EXPECT_TRUE(exact.GetAttribute("Key", value));
    EXPECT_EQ(value, "2");
}

// Numeric entities are decimal, or hexadecimal after "x" or "0x": &#x20AC; is 8364 and &#0x1F600;
// is 128512. &#xZZ; has no valid digits and &#99999999; lies above the last Unicode code point,
// 0x10FFFF; both vanish without an error.
TEST_F(XMLTest, TextEntitiesAndWhiteSpace)
{
    // Leading white space is dropped but trailing white space is kept. &nbsp; turns into a plain
    // space and &cr; into a line feed.
    EXPECT_EQ(Parse("<t>  A&lt;B&nbsp;&cr;&#65;  </t>"), (V{"<t>", "text:A<B \nA  ", "</t>"}));
    EXPECT_EQ(Parse("<t>&quot;&apos;&amp;&gt;&unknown;&#0x41;x</t>"), (V{"<t>", "text:\"'&>Ax", "</t>"}));
    // Inner line breaks (carriage returns too) stay; an entity still open at "<" is dropped.
    EXPECT_EQ(Parse("<t>a\r\nb &amp c</t>"), (V{"<t>", "text:a\r\nb ", "</t>"}));
    // White space alone yields no text item; text after an end tag is passed over.
    EXPECT_EQ(Parse("<t> \n\t </t>tail<u/>"), (V{"<t>", "</t>", "<u>", "</u>"}));
    // Numeric entities above 127 keep their full value.
    EXPECT_EQ(Parse("<t>&#233;&#x20AC;&#0x1F600;&#xZZ;&#99999999;</t>"), (V{"<t>", "text:#233#8364#128512", "</t>"}));
}

TEST_F(XMLTest, ByteOrderMarksAndEncodings)
{
    // The bytes C3 A9 are the UTF-8 form of U+00E9, which is 233; read one by one they give two
    // characters instead.
    const std::string doc = "<t a=\"v\">caf\xC3\xA9</t>";
    const std::string bom = "\xEF\xBB\xBF";
    // UTF-8: the mark chooses UTF-8 even over one byte per character, unless forced.
    EXPECT_EQ(Parse(bom + doc, XMLParser::kBytes, false), (V{"<t a=v>", "text:caf#233", "</t>"}));
    EXPECT_EQ(Parse(doc, XMLParser::kUTF8, false), (V{"<t a=v>", "text:caf#233", "</t>"}));
    EXPECT_EQ(Parse(bom + doc, XMLParser::kUTF8, true), (V{"<t a=v>", "text:caf#233", "</t>"}));
    // Forced to one byte per character, each byte is one character (sign-extended), the mark still skipped.
    V bytes = Parse(bom + doc, XMLParser::kBytes, true);
    // Has to stop the test on a wrong count, because the lines below index the list.
    ASSERT_EQ(bytes.size(), 3u);
    EXPECT_EQ(bytes[0], "<t a=v>");
    // As a signed char C3 is -61 and A9 is -87; in 16 bits these are 65536 - 61 = 65475 and 65536
    // - 87 = 65449.
    EXPECT_EQ(bytes[1], "text:caf#65475#65449");
    EXPECT_EQ(Parse(doc, XMLParser::kBytes, true), bytes);

    // A broken UTF-8 sequence becomes one replacement character and does not swallow the tag.
    EXPECT_EQ(Parse("<t>a\xC3</t>", XMLParser::kUTF8, false), (V{"<t>", "text:a#65533", "</t>"}));
}

TEST_F(XMLTest, SkipToEndTagStopsAtTheFirstEndTagOfThatName)
{
    XMLParser parser;
    ASSERT_TRUE(parser.OpenFile(Write("<a><b><b>x</b>y</b><c/></a>")));
    XMLElement e;
    ASSERT_TRUE(parser.NextElement(&e)); // <a>
    ASSERT_TRUE(parser.NextElement(&e)); // <b>
    // Nesting is not counted: the inner </b> ends the skip and is used up. The "y" behind it
    // follows an end tag and gives no item, so the outer </b> comes next.
    ASSERT_TRUE(parser.SkipToEndTag("b"));
    EXPECT_EQ(Items(parser), (V{"</b>", "<c>", "</c>", "</a>"}));

    XMLParser other;
    ASSERT_TRUE(other.OpenFile(Write("<a><b></b>")));
    ASSERT_TRUE(other.NextElement(&e));
    // Running out of data without finding the tag returns false but is no syntax error.
    EXPECT_FALSE(other.SkipToEndTag("a"));
    EXPECT_FALSE(other.HasFailed());
}

TEST_F(XMLTest, SkipAttributesIgnoresEverythingInsideTheTag)
{
    XMLParser parser;
    // The unquoted values would be syntax errors if they were read, and the slashes inside quotes
    // must not make a tag self-closing; only the one before ">" does.
    ASSERT_TRUE(parser.OpenFile(Write("<a x=\"1/2\" y=broken><b ss:Index=2 /><c q=\"a/b\"/></a>")));
    // Has to be set before the first NextElement, since <a> already carries a broken attribute.
    parser.SetSkipAttributes(true);
    EXPECT_EQ(Items(parser), (V{"<a>", "<b>", "</b>", "<c>", "</c>", "</a>"}));
    EXPECT_FALSE(parser.HasFailed());
}

TEST_F(XMLTest, SyntaxErrorsSetTheFlagAndReportTheirLine)
{
    struct Case {
        const char* what;
        std::string bytes;
        int line;
    };
    const Case cases[] = {
        {"unterminated comment", "<a>\n<!-- open\n\n", 4},
        {"end tag without >", "<a>\n\n</a", 3},
        {"attribute without =", "<a\nb \"1\">", 2},
        {"attribute without quote", "<a b=1>", 1},
        {"unterminated value", "<a\nb='1>\n", 3},
        {"< at the very end", "<a></a>\n<", 2},
        {"start tag at the end", "<a>\n<bcd", 2},
        {"tag name cut by a line feed", "<a\nb>", 2},
    };
    for (const Case& c : cases) {
        XMLParser parser;
        ASSERT_TRUE(parser.OpenFile(Write(c.bytes, "bad.xml")));
        // The items do not matter here; draining the parser is what drives it into the error.
        Items(parser);
        EXPECT_TRUE(parser.HasFailed()) << c.what;
        EXPECT_EQ(parser.CountLines(), c.line) << c.what;
        EXPECT_EQ(parser.GetFileName(), (mDir / "bad.xml").string());
        // The error text stays empty even after a failure, so HasFailed and the line number are
        // the signals to rely on.
        EXPECT_EQ(parser.GetErrorText(), "");
        XMLElement e;
        // A failed parser stays stopped and does not resume behind the bad spot.
        EXPECT_FALSE(parser.NextElement(&e)) << c.what;
    }
}

TEST_F(XMLTest, MissingFileAndEndOfData)
{
    XMLParser parser;
    EXPECT_FALSE(parser.OpenFile((mDir / "none.xml").string()));
    // A file that cannot be opened counts as a failure, yet the parser can still be asked for its
    // line and its next element.
    EXPECT_TRUE(parser.HasFailed());
    EXPECT_EQ(parser.CountLines(), 1);
    XMLElement e;
    EXPECT_FALSE(parser.NextElement(&e));

    XMLParser empty;
    ASSERT_TRUE(empty.OpenFile(Write("")));
    EXPECT_FALSE(empty.NextElement(&e));
    // Asking again at the end of the data is allowed and still sets no error.
    EXPECT_FALSE(empty.NextElement(&e));
    EXPECT_FALSE(empty.HasFailed());

    // Text runs to the end of the data like to a "<".
    EXPECT_EQ(Parse("<a>tail"), (V{"<a>", "text:tail"}));
}

TEST_F(XMLTest, ReadsThroughMountedArchives)
{
    PakWriter writer;
    // Stored with a backslash and a capital letter, then opened as "PROPS/in.xml": the lookup
    // ignores case and the kind of slash.
    ASSERT_TRUE(writer.AddFile("props\\In.xml", std::string("<x>archived</x>")));
    std::string pak = (mDir / "x.pak").string();
    ASSERT_TRUE(writer.Write(std::wstring(pak.begin(), pak.end())));
    PakInterface layer;
    ASSERT_TRUE(layer.AddPakFile(pak));
    // The layer is a local object installed for the whole program, so the previous one must be put
    // back before this test returns. The inner block destroys the parser while the layer is still
    // in place.
    PakInterface* previous = SetPakInterface(&layer);
    {
        XMLParser parser;
        ASSERT_TRUE(parser.OpenFile("PROPS/in.xml"));
        EXPECT_EQ(Items(parser), (V{"<x>", "text:archived", "</x>"}));
    }
    SetPakInterface(previous);
}

TEST_F(XMLTest, CorruptedInputsNeverCrash)
{
    const std::string good = "<?xml version='1.0'?><!-- c --><root a=\"1\" b='2'><child>x &amp; y &#65;</child>"
                             "<empty/><t>line\r\nnext</t></root>";
    // Every truncation and a set of single-byte damages either parse or fail cleanly.
    for (size_t length = 0; length <= good.size(); ++length) {
        XMLParser parser;
        ASSERT_TRUE(parser.OpenFile(Write(good.substr(0, length))));
        Items(parser);
    }
    const char damage[] = {'<', '>', '/', '"', '=', '&', '!', '\0', '\n', char(0xC3)};
    for (size_t at = 0; at < good.size(); ++at) {
        // Each position is overwritten with each of these bytes in turn, and each damaged file is
        // read in three forced encodings.
        for (char d : damage) {
            std::string bad = good;
            bad[at] = d;
            std::string path = Write(bad);
            for (int encoding : {1, 2, 3}) {
                XMLParser parser;
                ASSERT_TRUE(parser.OpenFile(path, encoding, true));
                // Even positions skip attributes and odd ones read them, so damage is tried on
                // both ways through a tag.
                parser.SetSkipAttributes(at % 2 == 0);
                Items(parser);
                EXPECT_GE(parser.CountLines(), 1);
            }
        }
    }
}
