// Bitmap fonts: the descriptor language (keyword lines, quoted items, number lists, the layer
// statement), metrics and widening, measuring, both drawing paths and the missing-glyph rule.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <cwchar>
#include <set>
#include <string>
#include <vector>

#include "base/TextUtils.h"
#include "graphics/Graphics.h"
#include "graphics/NullRenderer.h"
#include "graphics/SimpleFont.h"
#include "resources/ResourceManager.h"
#include "support/DamagedCopies.h"
#include "support/RecordingRenderer.h"

using namespace Mivo;
using Mivo::test::ForEachDamagedCopy;

namespace {

// Src divides by these and ListedImage reports them, so the expected source rectangles hold only
// while both use the same pair. Glyph positions over 128 and 64 are exact in binary, which keeps
// the text comparisons free of rounding.
const int kImageWidth = 128;
const int kImageHeight = 64;

// An image that "loads" only from the paths the test put on its list, at a fixed size.
class ListedImage : public NullImage {
public:
    // Keeps a pointer to the caller's set rather than a copy, so paths added later count too, and
    // the set has to outlive the image.
    explicit ListedImage(const std::set<std::string>* known) : mKnown(known) {}
    bool LoadFromFile(const char* path, const char*) override
    {
        // The match is on the whole path string, with no clean-up of separators or extension. A
        // miss leaves name, size and mLoaded as they were.
        if (!mKnown->count(path))
            return false;
        mName = path;
        mWidth = kImageWidth;
        mHeight = kImageHeight;
        mLoaded = true;
        return true;
    }
    bool IsTextureCurrent() const override { return mLoaded; }

private:
    bool mLoaded = false;
    const std::set<std::string>* mKnown;
};

// Lets a test choose what the font code is told about images, screen scale and full screen, while
// the base class records the calls. mScreenScale changes only when a test assigns it, so a
// recorded SetScreenScale call does not alter what GetScreenScale answers.
class FontRenderer : public RecordingRenderer {
public:
    std::shared_ptr<Image> CreateImage() override { return std::make_shared<ListedImage>(&mImages); }
    MivoVector2 GetScreenScale() override { return mScreenScale; }
    bool IsFullscreen() override { return mFullscreen; }

    std::set<std::string> mImages;
    MivoVector2 mScreenScale{1.0f, 1.0f};
    bool mFullscreen = false;
};

// File-level state, so it would carry over from one test to the next. The fixture's constructor
// puts it back to false each time.
bool gScreenImage = false;
bool ScreenImageAnswer() { return gScreenImage; }

// Glyphs: 'A' 5x10 at (0,0), 'B' 6x10 at (8,0), '_' 5x2 at (16,8), ' ' empty.
const char* const kBaseLists = "Define CharList\n"
                               "('A', 'B', '_', ' ')\n"
                               "Define WidthList\n"
                               "(6, 7, 5, 4)\n"
                               "Define RectList\n"
                               "((0, 0, 5, 10), (8, 0, 6, 10),\n (16, 8, 5, 2), (24, 0, 0, 0))\n"
                               "Define OffsetList\n"
                               "((0, 1), (1, 1), (0, 9), (0, 0))\n";
// The layer keyword needs exactly these fifteen spaces before Main, and the four metrics must all
// be there in this order; KeywordLinesAndMalformedStatements checks that fourteen spaces, a
// missing metric or another order make the load fail.
const char* const kBaseLayer = "CreateLayer               Main;\n"
                               "'Glyphs'\n"
                               "LayerSetAscent Main 8;\n"
                               "LayerSetAscentPadding Main 1;\n"
                               "LineSpacingOffset Main 2;\n"
                               "LayerSetPointSize Main 12;\n";

// Turns each line feed into a carriage return and line feed. Pass it text with bare line feeds
// only, or the carriage returns double up.
std::string Crlf(const std::string& text)
{
    std::string out;
    for (char c : text)
        out += c == '\n' ? std::string("\r\n") : std::string(1, c);
    return out;
}

// Expected numbers go through the recorder's own formatter, so they match the recorded text digit
// for digit.
std::string F(float v) { return RecordingRenderer::FormatFloat(v); }
// Source rectangle as fractions of the image. For 'B', Src(8, 0, 6, 10) stands for 8/128 = 0.0625,
// 0, 6/128 = 0.046875 and 10/64 = 0.15625.
std::string Src(int x, int y, int w, int h)
{
    return "(" + F(float(x) / kImageWidth) + "," + F(float(y) / kImageHeight) + "," + F(float(w) / kImageWidth) + "," +
           F(float(h) / kImageHeight) + ")";
}
// Expected text of one glyph in a DrawImageBatch call, in window pixels. The default colour is the
// opaque form of Draw's default, Color(0x10, 0x20, 0x30); change the two together.
std::string Sprite(int x, int y, int w, int h, const std::string& src, const char* color = "0xFF102030")
{
    return "{" + F(float(x)) + "," + F(float(y)) + "," + F(float(w)) + "," + F(float(h)) + "," + src + "," + color + "}";
}

// Gives each test its own temporary folder, recording renderer and resource manager. A test sets
// the flags and translations below first, then calls Make and Draw, which read them at the time of
// the call.
class FontTest : public ::testing::Test {
protected:
    FontTest() : mScoped(&mRenderer)
    {
        // The counter separates the fixtures of one process. Every process counts from 0 again, so
        // the object's address goes into the name as well.
        static std::atomic<int> counter{0};
        mDir = std::filesystem::temp_directory_path() / ("qm_font_test_" + std::to_string(counter++) + "_" +
                                                         std::to_string(reinterpret_cast<uintptr_t>(this)));
        std::filesystem::create_directories(mDir / "fonts");
        mFolder = (mDir / "fonts").string();
        // The descriptors name the image 'Glyphs', but the path that loads is the one beside the
        // descriptor with an underscore in front. It is the only image on the list, which is why
        // 'Missing' fails.
        mRenderer.mImages.insert(mFolder + "/_Glyphs");
        gScreenImage = false;
        SimpleFont::SetScreenImageQuery(&ScreenImageAnswer);
    }
    ~FontTest() override
    {
        // The query is global to SimpleFont, so it is taken out again before the fixture goes
        // away.
        SimpleFont::SetScreenImageQuery(nullptr);
        std::error_code ec;
        // The overload with an error code does not throw for file system errors, so a file that
        // cannot be removed does not end the run from inside a destructor.
        std::filesystem::remove_all(mDir, ec);
    }

    std::string Write(const std::string& bytes)
    {
        // Numbered names keep the descriptors of one test apart. The first is font0.txt, which
        // ReadsGlyphsAndMetricsOfADescriptor relies on.
        std::string path = mFolder + "/font" + std::to_string(mCount++) + ".txt";
        // Binary mode keeps carriage returns and UTF-16 bytes as given. The temporary stream
        // closes at the end of the statement, so the file is complete before Load opens it.
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    // A configured font loaded from the given descriptor text; mLoaded tells whether Load succeeded.
    std::shared_ptr<SimpleFont> Make(const std::string& descriptor, float sx = 1.0f, float sy = 1.0f)
    {
        auto font = std::make_shared<SimpleFont>();
        font->SetImageLookup(FontImagesOf(mManager));
        // The settings go in before Load. Widening in particular must be known by then:
        // WideningNarrowGlyphs reads the changed advances straight after loading, with no
        // measuring or drawing in between.
        font->SetScale(sx, sy);
        font->SetUpperCase(mUpper);
        font->SetLinearFilter(mLinear);
        font->SetWidenNarrowGlyphs(mWiden);
        // The font is returned even when loading failed, so a test has to check mLoaded before it
        // looks at glyphs.
        mLoaded = font->Load("FONT_TEST", Write(descriptor));
        return font;
    }
    std::shared_ptr<SimpleFont> MakeBase() { return Make(std::string(kBaseLists) + kBaseLayer); }
    std::string ImageName() const { return mFolder + "/_Glyphs"; }

    // Draws through a Graphics with the given translation; answers the recorded batch calls.
    std::vector<std::string> Draw(SimpleFont& font, std::wstring& text, float x, float y,
                                  const MivoTransform2D& t = MivoTransform2D(), Color color = Color(0x10, 0x20, 0x30))
    {
        Graphics g;
        g.SetTranslation(mTransX, mTransY);
        // Drops what loading and earlier draws recorded, so the answer holds this one draw only.
        mRenderer.ClearCalls();
        // The string is passed on by reference and may come back longer, as a missing character
        // can be replaced by underscores.
        font.DrawString(&g, x, y, t, text, color);
        // Whatever the drawing does with the translation in between, it must be back to the
        // caller's value at the end.
        EXPECT_EQ(g.GetTransX(), mTransX);
        EXPECT_EQ(g.GetTransY(), mTransY);
        return mRenderer.GetCalls({"DrawImageBatch", "DrawImageBatchTransformed"});
    }

    // Has to stay ahead of mScoped, whose constructor is given its address, and of mManager.
    // Members are destroyed in reverse order, so the path list in here outlives any image the
    // manager still holds.
    FontRenderer mRenderer;
    ScopedAppRenderer mScoped;
    ResourceManager mManager;
    std::filesystem::path mDir;
    std::string mFolder;
    int mCount = 0;
    bool mLoaded = false;
    // Make copies this and the next two flags into the font it builds; changing them later has no
    // effect on a font already made.
    bool mUpper = false;
    bool mLinear = false;
    bool mWiden = false;
    float mTransX = 0.0f;
    float mTransY = 0.0f;
};

// ---------------------------------------------------------------- the descriptor language

TEST_F(FontTest, ReadsGlyphsAndMetricsOfADescriptor)
{
    // The two scales differ, so a metric multiplied by the wrong one shows up.
    auto font = Make(std::string(kBaseLists) + kBaseLayer, 2.0f, 3.0f);
    ASSERT_TRUE(mLoaded);
    EXPECT_EQ(font->mImageName, "Glyphs");
    ASSERT_TRUE(font->mImage);
    EXPECT_EQ(font->mImage->GetName(), ImageName());
    EXPECT_EQ(font->mDescriptorPath, mFolder + "/font0.txt");
    EXPECT_TRUE(font->mGlyphList.empty());
    ASSERT_EQ(font->mGlyphs.size(), 4u);

    // 'B' is second in the character list and so takes the second entry of every other list: width
    // 7, rectangle (8, 0, 6, 10), offset (1, 1).
    const CharData& b = *font->mGlyphs.at(L'B');
    EXPECT_EQ(b.mChar, L'B');
    EXPECT_EQ(b.mRectX, 8);
    EXPECT_EQ(b.mRectY, 0);
    EXPECT_EQ(b.mRectWidth, 6);
    EXPECT_EQ(b.mRectHeight, 10);
    EXPECT_EQ(b.mOffsetX, 1);
    EXPECT_EQ(b.mOffsetY, 1);
    EXPECT_EQ(b.mAdvance, 7);

    EXPECT_EQ(font->mAscent, 8);
    EXPECT_EQ(font->mAscentPadding, 1);
    EXPECT_EQ(font->mLineSpacingOffset, 2);
    EXPECT_EQ(font->mPointSize, 12);
    EXPECT_EQ(font->mHeight, 11); // '_' at offset 9, height 2; 'A' at offset 1, height 10

    // Heights scale with sy, widths with sx.
    EXPECT_FLOAT_EQ(font->GetAscent(), 24.0f);
    EXPECT_FLOAT_EQ(font->GetAscentPadding(), 3.0f);
    EXPECT_FLOAT_EQ(font->GetHeight(), 33.0f);
    // Descent is the height less the ascent: (11 - 8) * 3.
    EXPECT_FLOAT_EQ(font->GetDescent(), 9.0f);
    EXPECT_FLOAT_EQ(font->GetLineSpacingOffset(), 6.0f);
    // Height plus line spacing offset, (11 + 2) * 3. The ascent padding is not part of it.
    EXPECT_FLOAT_EQ(font->GetLineSpacing(), 39.0f);
    // The width is the sum of the advances times the horizontal scale, here 23 * 2 = 46. Rectangle
    // widths and glyph offsets do not enter into it.
    EXPECT_FLOAT_EQ(font->StringWidth(L"AB A"), 2.0f * (6 + 7 + 4 + 6));
    EXPECT_FLOAT_EQ(font->CharWidth(L'B'), 14.0f);
    EXPECT_FLOAT_EQ(font->GetGlyphOffsetX(L'B'), 2.0f);
    EXPECT_FLOAT_EQ(font->GetGlyphOffsetY(L'_'), 27.0f);
}

TEST_F(FontTest, KeywordLinesAndMalformedStatements)
{
    // Held as std::string so that the table below can join them to literals with +.
    const std::string lists = kBaseLists;
    const std::string layer = kBaseLayer;
    struct Case {
        const char* name;
        std::string text;
        bool loads;
    };
    // A keyword must fill its line exactly: another case, a trailing space or a list on the same
    // line fails the whole load. Kerning data is skipped up to a semicolon directly before a line
    // feed. In a carriage-return file "(1, 2);" is therefore not an end, and the skipping swallows
    // the layer statement. Reading stops after the last metric, so text behind it does no harm.
    const Case cases[] = {
        {"plain", lists + layer, true},
        {"carriage returns and blank lines", "\r\n\r\nDefine CharList\r\n('A')\r\n\r\n" + layer, true},
        {"kerning data skipped", lists + "Define KerningPairs\n(1, 2); more\n;\nDefine KerningValues\n(3;\n" + layer, true},
        {"anything after the layer statement", lists + layer + "this is no keyword\n", true},
        {"utf-8 signature", "\xEF\xBB\xBF" + lists + layer, true},
        {"hex numbers", "Define CharList\n('A')\nDefine WidthList\n(0x10)\n" + layer, true},
        {"list on the keyword line", "Define CharList ('A')\n" + layer, false},
        {"keyword in another case", "define charlist\n('A')\n" + layer, false},
        {"keyword with a trailing space", "Define CharList \n('A')\n" + layer, false},
        {"unknown keyword", "Define ColourList\n(1)\n" + layer, false},
        {"layer keyword with fourteen spaces", lists + "CreateLayer              Main;\n'Glyphs'\n", false},
        {"item without a closing quote", "Define CharList\n('A)\n" + layer, false},
        {"character list cut off", "Define CharList\n('A', 'B'\n", false},
        {"number list cut off", "Define CharList\n('A')\nDefine WidthList\n(1, 2\n", false},
        {"number out of range", "Define CharList\n('A')\nDefine WidthList\n(99999999999)\n" + layer, false},
        {"kerning pairs never ended", Crlf(lists + "Define KerningPairs\n(1, 2);\n" + layer), false},
        {"kerning pairs in a carriage-return file", Crlf(lists + "Define KerningPairs\n(1, 2)") + ";\n" + Crlf(layer), true},
        {"metric missing", lists + "CreateLayer               Main;\n'Glyphs'\nLayerSetAscent Main 8;\n"
                                   "LayerSetAscentPadding Main 1;\nLineSpacingOffset Main 2;\n", false},
        {"metrics out of order", lists + "CreateLayer               Main;\n'Glyphs'\nLayerSetPointSize Main 12;\n"
                                         "LayerSetAscent Main 8;\nLayerSetAscentPadding Main 1;\n"
                                         "LineSpacingOffset Main 2;\n", false},
        {"keyword preceded by its own first letter",
         lists + "CreateLayer               Main;\n'Glyphs'\nLLayerSetAscent Main 8;\n"
                 "LayerSetAscentPadding Main 1;\nLineSpacingOffset Main 2;\nLayerSetPointSize Main 12;\n", false},
        {"metric without Main", lists + "CreateLayer               Main;\n'Glyphs'\nLayerSetAscent 8;\n", false},
        {"image not found", lists + "CreateLayer               Main;\n'Missing'\nLayerSetAscent Main 8;\n"
                                    "LayerSetAscentPadding Main 1;\nLineSpacingOffset Main 2;\n"
                                    "LayerSetPointSize Main 12;\n", false},
    };
    for (const Case& c : cases) {
        Make(c.text);
        // EXPECT with the case name, not ASSERT, so one failing descriptor does not hide the
        // others.
        EXPECT_EQ(mLoaded, c.loads) << c.name;
    }

    // Make always writes the file it loads, so the missing file is tried on a font set up by hand.
    SimpleFont font;
    font.SetImageLookup(FontImagesOf(mManager));
    EXPECT_FALSE(font.Load("FONT_TEST", mFolder + "/no such font.txt"));
}

TEST_F(FontTest, QuotedItemsMayBeQuotesCommasAndParentheses)
{
    // An item is a quote, one character and a quote. Either kind of quote may open or close it,
    // even mixed as in 'x", and the commas between items may be left out. That is what lets a
    // quote, a comma or a parenthesis be an item itself.
    auto font = Make("Define CharList\n('A', '\"', ')', \",\", '(' \"'\"\n 'x\" '\xC3\xA9')\n"
                     "Define WidthList\n(1, 2, 3, 4, 5, 6, 7, 8)\n" +
                     std::string(kBaseLayer));
    ASSERT_TRUE(mLoaded);
    const std::wstring expected = L"A\"),('x\u00E9";
    ASSERT_EQ(font->mGlyphs.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        // Stops here if the character is missing, because the [] lookup below would add an empty
        // entry and then follow its null pointer.
        ASSERT_TRUE(font->HasCharacter(expected[i])) << i;
        // The widths count up from 1, so each advance also proves the item's place in the list.
        EXPECT_EQ(font->mGlyphs[expected[i]]->mAdvance, int(i) + 1) << i;
    }
}

TEST_F(FontTest, ReadsUtf16Descriptors)
{
    const std::string text = "Define CharList\r\n('\xC3\xA9', 'B')\r\nDefine WidthList\r\n(3, 4)\r\n" + std::string(kBaseLayer);
    const std::wstring wide = UTF8ToWString(text);
    // The little-endian byte order mark; each character then follows with its low byte first. One
    // wchar_t becomes two bytes, so the text must stay within 16-bit characters.
    std::string bytes = "\xFF\xFE";
    for (wchar_t w : wide) {
        bytes += char(w & 0xFF);
        bytes += char((w >> 8) & 0xFF);
    }
    auto font = Make(bytes);
    ASSERT_TRUE(mLoaded);
    EXPECT_FLOAT_EQ(font->StringWidth(L"\u00E9B"), 7.0f);
}

TEST_F(FontTest, ListsFillGlyphsInCharacterOrder)
{
    // Short lists leave the rest at 0; numbers beyond the character list go nowhere; a character
    // listed twice keeps its first glyph.
    auto font = Make("Define CharList\n('A', 'B', 'A')\n"
                     "Define WidthList\n(5, 6, 7, 8, 9)\n"
                     "Define RectList\n((1, 2, 3, 4))\n"
                     "Define OffsetList\n((1, 1), (2, 2), (3, 3), (4, 4), (5, 5))\n" +
                     std::string(kBaseLayer));
    ASSERT_TRUE(mLoaded);
    // Three characters listed but two glyphs kept. The second 'A' still uses up the third entry of
    // each list, and its width of 7 does not replace the 5.
    ASSERT_EQ(font->mGlyphs.size(), 2u);
    const CharData& a = *font->mGlyphs.at(L'A');
    EXPECT_EQ(a.mAdvance, 5);
    EXPECT_EQ(a.mRectX, 1);
    EXPECT_EQ(a.mRectHeight, 4);
    EXPECT_EQ(a.mOffsetY, 1);
    const CharData& b = *font->mGlyphs.at(L'B');
    EXPECT_EQ(b.mAdvance, 6);
    EXPECT_EQ(b.mRectWidth, 0);
    EXPECT_EQ(b.mOffsetX, 2);
    // 'A' reaches 1 + 4 = 5 and 'B' only 2 + 0. The offsets beyond the character list, up to 5,
    // have no part in the height.
    EXPECT_EQ(font->mHeight, 5);
}

// An offset group reads up to four numbers, of which the first two count; groups go on across lines
// while a comma follows; the fourth number ends a group. What follows the list is still read.
TEST_F(FontTest, OffsetListGroups)
{
    struct Case {
        const char* list;
        int ax, ay, bx, by;
    };
    // In the last case the fourth number closes the group and the fifth is left over. The list
    // then ends early and 'B' stays at 0, 0 instead of taking (6,7), yet the load succeeds.
    const Case cases[] = {
        {"((1,2,3),\n(4,5))", 1, 2, 4, 5},
        {"((1, 2), (3, 4))", 1, 2, 3, 4},
        {"(\n(1,\n2),\n\n(3,4)\n)", 1, 2, 3, 4},
        {"((1,2,3,4),(5,6))", 1, 2, 5, 6},
        {"((7))", 7, 0, 0, 0},
        {"()", 0, 0, 0, 0},
        {"((1,2,3,4,5), (6,7))", 1, 2, 0, 0},
    };
    for (const Case& c : cases) {
        auto font = Make(std::string("Define CharList\n('A', 'B')\nDefine OffsetList\n") + c.list +
                         "\nDefine WidthList\n(9, 8)\n" + kBaseLayer);
        ASSERT_TRUE(mLoaded) << c.list;
        const CharData& a = *font->mGlyphs.at(L'A');
        const CharData& b = *font->mGlyphs.at(L'B');
        EXPECT_EQ((std::vector<int>{a.mOffsetX, a.mOffsetY, b.mOffsetX, b.mOffsetY}),
                  (std::vector<int>{c.ax, c.ay, c.bx, c.by}))
            << c.list;
        // The width list stands after the offset list, so a 9 here shows that reading picked up
        // again at the right line.
        EXPECT_EQ(a.mAdvance, 9) << c.list;
        EXPECT_EQ(a.mRectWidth, 0) << c.list;
    }

    // Rectangles go on across lines the same way.
    auto font = Make(std::string("Define CharList\n('A', 'B')\nDefine RectList\n((1, 2, 3, 4),\n(5, 6,\n7, 8))\n") +
                     kBaseLayer);
    ASSERT_TRUE(mLoaded);
    const CharData& b = *font->mGlyphs.at(L'B');
    EXPECT_EQ((std::vector<int>{b.mRectX, b.mRectY, b.mRectWidth, b.mRectHeight}), (std::vector<int>{5, 6, 7, 8}));
}

TEST_F(FontTest, TallestGlyphGivesTheHeight)
{
    auto font = Make("Define CharList\n('a', 'b')\nDefine RectList\n((0, 0, 4, 20), (0, 0, 4, 9))\n"
                     "Define OffsetList\n((0, 3), (0, 12))\n" +
                     std::string(kBaseLayer));
    ASSERT_TRUE(mLoaded);
    // The largest sum of offset and rectangle height counts: 3 + 20 = 23 for 'a' against 12 + 9 =
    // 21 for 'b'. Taking the largest offset and the largest height separately would give 32.
    EXPECT_EQ(font->mHeight, 23);
}

TEST_F(FontTest, WideningNarrowGlyphs)
{
    struct Case {
        int width, offsetX, advance;
        bool widen;
        int expected;
    };
    // With widening on and an offset of at most 10, the advance is raised to rectangle width +
    // offset + 1 if it is smaller. Negative offsets count as they are: 5 - 3 + 1 = 3 in the last
    // case.
    const Case cases[] = {
        {5, 2, 6, true, 8},   // too narrow: rectangle + offset + 1
        {5, 11, 6, true, 6},  // large offsets are left alone
        {5, 10, 6, true, 16}, // offset 10 still counts
        {5, 2, 9, true, 9},   // wide enough already
        {5, 2, 6, false, 6},  // only when asked for
        {5, -3, 1, true, 3},
    };
    for (const Case& c : cases) {
        mWiden = c.widen;
        auto font = Make("Define CharList\n('A')\nDefine WidthList\n(" + std::to_string(c.advance) +
                         ")\nDefine RectList\n((0, 0, " + std::to_string(c.width) + ", 4))\nDefine OffsetList\n((" +
                         std::to_string(c.offsetX) + ", 0))\n" + kBaseLayer);
        ASSERT_TRUE(mLoaded);
        EXPECT_EQ(font->mGlyphs.at(L'A')->mAdvance, c.expected) << c.width << " " << c.offsetX << " " << c.advance;
    }
}

// ---------------------------------------------------------------- measuring

TEST_F(FontTest, UpperCaseFontsFoldOnlyPlainLetters)
{
    mUpper = true;
    auto font = Make("Define CharList\n('A', 'B', '\xC3\x89')\nDefine WidthList\n(6, 7, 9)\n" + std::string(kBaseLayer));
    ASSERT_TRUE(mLoaded);
    EXPECT_FLOAT_EQ(font->StringWidth(L"abba"), font->StringWidth(L"ABBA"));
    // 6 + 7 + 7 + 6, taken from the capitals, since the descriptor lists no small letters.
    EXPECT_FLOAT_EQ(font->StringWidth(L"abba"), 26.0f);
    EXPECT_FLOAT_EQ(font->CharWidth(L'b'), 7.0f);
    EXPECT_FLOAT_EQ(font->StringWidth(L"\u00C9"), 9.0f);
    EXPECT_FLOAT_EQ(font->StringWidth(L"\u00E9"), 0.0f); // accented letters are not folded
}

TEST_F(FontTest, LookingUpAWidthRecordsTheCharacter)
{
    auto font = MakeBase();
    ASSERT_TRUE(mLoaded);
    // Must come before the measuring: HasCharacter only looks, while StringWidth leaves an entry
    // for 'Z' behind, with width 0.
    EXPECT_FALSE(font->HasCharacter(L'Z'));
    EXPECT_FLOAT_EQ(font->StringWidth(L"AZ"), 6.0f);
    EXPECT_TRUE(font->HasCharacter(L'Z'));
    EXPECT_FLOAT_EQ(font->CharWidth(L'Z'), 0.0f);
    // Never measured, so not recorded; and this font is not an upper-case one, so 'a' does not
    // stand for 'A'.
    EXPECT_FALSE(font->HasCharacter(L'a'));
}

// ---------------------------------------------------------------- drawing

TEST_F(FontTest, FastPathPlacesGlyphsOnWholePixels)
{
    auto font = Make(std::string(kBaseLists) + kBaseLayer, 3.0f, 3.0f); // the fast path ignores the font scale
    ASSERT_TRUE(mLoaded);
    // The quarter pixel, together with the uneven screen scale, makes the rounding of the origin
    // visible.
    mTransX = 5.25f;
    mTransY = 7.0f;
    mRenderer.mScreenScale = MivoVector2(2.0f, 1.5f);
    mRenderer.mClipRect = TRect<float>(10, 20, 100, 200);

    std::wstring text = L"AB A";
    auto calls = Draw(*font, text, 10.0f, 20.0f, MivoTransform2D::MakeTranslation(1.0f, 2.0f));
    // origin = int((5.25 + 10 + 1) * 2 + 0.5) = 33, base = int((7 + 20 + 2) * 1.5 + 0.5) = 44, top = 44 - 8. The
    // pen walks the advances 6, 7, 4 scaled by 2; each glyph sits in the middle of its scaled cell: A at 33 + 3,
    // B at 33 + 12 + 3.5 (rounded) + its offset 1, the space at 33 + 26 + 2, A at 33 + 34 + 3.
    ASSERT_EQ(calls.size(), 1u);
    // Only the pen steps grow with the screen scale; glyph sizes, offsets and the ascent stay in
    // image pixels. 'A' has a cell of 6 * 2 = 12 and an advance of 6, so half the spare 6 goes in
    // front: 33 + 3 = 36. The space is sent as an empty sprite and counts among the four.
    EXPECT_EQ(calls[0], "DrawImageBatch(" + ImageName() + ",4," + Sprite(36, 37, 5, 10, Src(0, 0, 5, 10)) + "," +
                            Sprite(50, 37, 6, 10, Src(8, 0, 6, 10)) + "," + Sprite(61, 36, 0, 0, Src(24, 0, 0, 0)) +
                            "," + Sprite(70, 37, 5, 10, Src(0, 0, 5, 10)) + ")");

    // The screen scale and clip are taken out for the batch and put back afterwards.
    EXPECT_EQ(mRenderer.GetCalls({"SetScreenScale", "SetClipRect", "DrawImageBatch"}),
              (std::vector<std::string>{"SetScreenScale(1,1)", "SetClipRect(20,30,200,300)", calls[0],
                                        "SetScreenScale(2,1.5)", "SetClipRect(10,20,100,200)"}));
    // All the characters have glyphs, so the string stays as it was.
    EXPECT_EQ(text, L"AB A");
}

// Words centred by their measured width stand centred as drawn, at a window of the screen's size and at larger
// ones: drawn at their own pixel size with their own advances, they came out narrower than measured and stood
// left of the centre by about a pixel for each letter.
TEST_F(FontTest, CentredWordsStandOnTheirCentreAtEveryWindowScale)
{
    auto font = MakeBase();
    ASSERT_TRUE(mLoaded);
    const float centreX = 200.0f;
    // 1.25 makes advances that are not whole pixels, 6 * 1.25 = 7.5 for an 'A'. Rounding errors
    // that add up from letter to letter would show in the ten and twenty letter words.
    for (const float scale : {1.0f, 1.25f, 1.5f, 2.0f})
        for (const wchar_t* words : {L"AAA", L"AAAAAAAAAA", L"ABABABABABABABABABAB", L"AB A BA"}) {
            SCOPED_TRACE("scale " + F(scale) + ", " + std::to_string(std::wcslen(words)) + " letters");
            mRenderer.mScreenScale = MivoVector2(scale, scale);
            mRenderer.ClearCalls();
            Graphics g;
            g.SetFont(font.get());
            std::wstring text = words;
            g.DrawString(text, centreX, 50.0f, 0, nullptr);
            const std::vector<std::string> calls = mRenderer.GetCalls({"DrawImageBatch"});
            ASSERT_EQ(calls.size(), 1u);
            // The ink's left and right edges in window pixels, from the drawn glyphs (empty ones left out).
            float left = 1e9f;
            float right = -1e9f;
            // Matches the first four numbers of each sprite: x, y, width and height. Only x and y
            // may carry a minus sign.
            const std::regex sprite("\\{(-?[0-9.]+),(-?[0-9.]+),([0-9.]+),([0-9.]+),");
            for (std::sregex_iterator it(calls[0].begin(), calls[0].end(), sprite), end; it != end; ++it) {
                const float x = std::stof((*it)[1].str());
                const float w = std::stof((*it)[3].str());
                // An empty glyph such as the space has a position but no ink, and would otherwise
                // move the edges.
                if (w <= 0.0f)
                    continue;
                left = std::min(left, x);
                right = std::max(right, x + w);
            }
            // Also catches a batch in which no inked sprite was found: the starting values would
            // still stand, and their middle of 0 would mean nothing.
            ASSERT_LT(left, right);
            // Whole pixels and the glyphs' own trailing gap (one pixel after an 'A') allow a pixel and a half.
            EXPECT_NEAR((left + right) / 2.0f, centreX * scale, 1.5f)
                << "drawn from " << left << " to " << right << ", measured " << font->StringWidth(words) * scale
                << " wide";
        }
}

TEST_F(FontTest, DrawingSetsTheGraphicsState)
{
    auto font = MakeBase();
    ASSERT_TRUE(mLoaded);
    Graphics g;
    // The mode, snapping and filter are set first so that the checks below can tell what the draw
    // changed. Unlike the translation, these settings are not put back afterwards.
    g.SetDrawMode(1);
    g.SetSnapToPixels(true);
    g.SetLinearFilter(true);
    std::wstring text = L"A";
    font->DrawString(&g, 0, 0, MivoTransform2D(), text, Color(1, 2, 3, 200));
    EXPECT_EQ(g.GetColor(), Color(1, 2, 3, 200));
    EXPECT_EQ(g.mDstBlend, BLEND_INV_SRC_ALPHA);
    EXPECT_TRUE(g.mColorizeImages);
    EXPECT_TRUE(g.mBlendEnabled);
    EXPECT_FALSE(g.mLinearFilter);
    EXPECT_FALSE(g.mSnapToPixels);
    EXPECT_EQ(g.mWrapMode, 1);
}

TEST_F(FontTest, TransformedPathScalesGlyphsAndAppliesTheMatrix)
{
    struct Case {
        const char* name;
        bool linear, fullscreen, screenImage;
        MivoTransform2D transform;
        bool transformed;
    };
    // The fast path needs all of this: no linear filtering, a transform that only translates, and
    // either a window or a full screen with a screen image. Each case marked true breaks one of
    // these conditions alone.
    const Case cases[] = {
        {"pure translation", false, false, false, MivoTransform2D::MakeTranslation(3, 4), false},
        {"scaled", false, false, false, MivoTransform2D::MakeScale(2, 2), true},
        {"rotated", false, false, false, MivoTransform2D::MakeRotationDegrees(90), true},
        {"linear filtering", true, false, false, MivoTransform2D(), true},
        {"full screen without a screen image", false, true, false, MivoTransform2D(), true},
        {"full screen with a screen image", false, true, true, MivoTransform2D(), false},
    };
    for (const Case& c : cases) {
        mLinear = c.linear;
        mRenderer.mFullscreen = c.fullscreen;
        gScreenImage = c.screenImage;
        // Made anew for each case because Make is what hands mLinear to the font. Unlike the fast
        // path, the transformed one uses the font scale, so the two factors differ to show which
        // goes where.
        auto font = Make(std::string(kBaseLists) + kBaseLayer, 2.0f, 0.5f);
        ASSERT_TRUE(mLoaded);
        mTransX = 100.0f;
        mTransY = 50.0f;
        std::wstring text = L"AB";
        auto calls = Draw(*font, text, 10.0f, 20.0f, c.transform);
        ASSERT_EQ(calls.size(), 1u) << c.name;
        if (!c.transformed) {
            // Only the choice of path matters for these cases; the fast path's positions are
            // checked in FastPathPlacesGlyphsOnWholePixels.
            EXPECT_EQ(calls[0].rfind("DrawImageBatch(", 0), 0u) << c.name;
            continue;
        }
        // Glyph A: w = 10, h = 5, centre (0 + 10 + 5, 0.5 + (20 - 4) + 2.5); B: pen 22, offset 2.
        const MivoMatrix3 m = c.transform.GetMatrix();
        const MivoMatrix3 shift = MivoMatrix3::MakeTranslation(100.0f, 50.0f);
        const MivoMatrix3 a = MivoMatrix3::MakeTranslation(15.0f, 19.0f) * m * shift;
        // Pen 10 + 6 * 2 = 22, plus offset 1 * 2, plus half the width of 6 * 2 gives 30. The
        // vertical centre is the same as for 'A', since both have height 10 and offset 1.
        const MivoMatrix3 b = MivoMatrix3::MakeTranslation(30.0f, 19.0f) * m * shift;
        // The glyph size is scaled, but the source rectangle stays in fractions of the unscaled
        // image.
        EXPECT_EQ(calls[0], "DrawImageBatchTransformed(" + ImageName() + ",2,{" + RecordingRenderer::FormatMatrix(a) +
                                ",10,5," + Src(0, 0, 5, 10) + ",0xFF102030},{" + RecordingRenderer::FormatMatrix(b) +
                                ",12,5," + Src(8, 0, 6, 10) + ",0xFF102030})")
            << c.name;
    }
}

TEST_F(FontTest, FaintColoursAndEmptyTextDrawNothing)
{
    auto font = MakeBase();
    ASSERT_TRUE(mLoaded);
    std::wstring text = L"AB";
    EXPECT_TRUE(Draw(*font, text, 0, 0, MivoTransform2D(), Color(255, 255, 255, 2)).empty());
    // One step above the colour before it: an alpha of 2 draws nothing, 3 is the first that does.
    EXPECT_EQ(Draw(*font, text, 0, 0, MivoTransform2D(), Color(255, 255, 255, 3)).size(), 1u);
    std::wstring empty;
    EXPECT_TRUE(Draw(*font, empty, 0, 0).empty());

    // A font that never loaded has to be drawable without effect, too.
    SimpleFont unloaded;
    EXPECT_TRUE(Draw(unloaded, text, 0, 0).empty());
}

TEST_F(FontTest, MissingCharacterBecomesEighteenUnderscores)
{
    auto font = MakeBase();
    ASSERT_TRUE(mLoaded);
    std::wstring text = L"A?B";
    // With y equal to the ascent of 8 the glyph tops start at 0, so the expected y values are the
    // bare offsets: 1 for the letters, 9 for the underscore.
    auto calls = Draw(*font, text, 0.0f, 8.0f);
    EXPECT_EQ(text, L"A" + std::wstring(18, L'_') + L"B");
    ASSERT_EQ(calls.size(), 1u);
    // A at pen 0, 18 underscores from pen 6 in steps of 5, B at pen 96 (offset 1).
    std::string expected = "DrawImageBatch(" + ImageName() + ",20," + Sprite(0, 1, 5, 10, Src(0, 0, 5, 10));
    for (int i = 0; i < 18; ++i)
        expected += "," + Sprite(6 + 5 * i, 9, 5, 2, Src(16, 8, 5, 2));
    expected += "," + Sprite(97, 1, 6, 10, Src(8, 0, 6, 10)) + ")";
    EXPECT_EQ(calls[0], expected);

    // The caller's string is longer now and measures with the underscores; the missing character
    // itself now stands for the underscore glyph.
    EXPECT_FLOAT_EQ(font->StringWidth(text), 6 + 18 * 5 + 7);
    EXPECT_FLOAT_EQ(font->CharWidth(L'?'), 5.0f);
    std::wstring again = L"?";
    // The replacement happens only at the first meeting. '?' has its glyph by now, so the string
    // must keep its length.
    Draw(*font, again, 0, 0);
    EXPECT_EQ(again, L"?");
}

TEST_F(FontTest, MissingCharacterWithoutUnderscoreIsSkippedOnce)
{
    // 'B' is listed first on purpose for the last check: the borrowed glyph is the one with the
    // lowest code, not the first one listed.
    auto font = Make("Define CharList\n('B', 'A')\nDefine WidthList\n(7, 6)\n"
                     "Define RectList\n((8, 0, 6, 10), (0, 0, 5, 10))\n" +
                     std::string(kBaseLayer));
    ASSERT_TRUE(mLoaded);
    std::wstring text = L"A\u00FCB";
    auto calls = Draw(*font, text, 0.0f, 8.0f);
    EXPECT_EQ(text, L"A\u00FCB");
    ASSERT_EQ(calls.size(), 1u);
    // The missing character takes no room in this draw: 'B' stands at 6, right behind the advance
    // of 'A'. There is no offset list, so both tops are at 0.
    EXPECT_EQ(calls[0], "DrawImageBatch(" + ImageName() + ",2," + Sprite(0, 0, 5, 10, Src(0, 0, 5, 10)) + "," +
                            Sprite(6, 0, 6, 10, Src(8, 0, 6, 10)) + ")");
    // From now on the character borrows the glyph with the lowest code, 'A'.
    EXPECT_FLOAT_EQ(font->CharWidth(L'\u00FC'), 6.0f);
    // The same text now gives three sprites, as the borrowed glyph is drawn as well.
    EXPECT_EQ(Draw(*font, text, 0.0f, 8.0f)[0].rfind("DrawImageBatch(" + ImageName() + ",3,", 0), 0u);
}

// ---------------------------------------------------------------- the resource manager's factory

TEST_F(FontTest, FactoryMakesConfiguredFontsForTheManager)
{
    const std::string descriptor = Write(std::string(kBaseLists) + kBaseLayer);
    const std::string manifest = mFolder + "/manifest.xml";
    std::ofstream(manifest, std::ios::binary)
        << "<?xml version=\"1.0\"?>\n<ResourceManifest>\n<Resources id=\"Fonts\">\n"
        << "<Font id=\"FONT_PLAIN\" path=\"" << descriptor << "\"/>\n"
        << "<Font id=\"FONT_STYLED\" path=\"" << descriptor
        << "\" corScaleX=\"2\" corScaleY=\"0.5\" upper=\"true\" filtering=\"true\" correctCharWidths=\"true\"/>\n"
        << "<Font id=\"FONT_BROKEN\" path=\"" << mFolder << "/missing.txt\"/>\n"
        << "</Resources>\n</ResourceManifest>\n";
    ASSERT_TRUE(mManager.LoadManifest(manifest)) << mManager.GetErrorText();
    // The factory has to be in place before the LoadFont calls below, which get their SimpleFont
    // objects from it.
    InstallBitmapFontFactory(mManager);

    // Loads every font of the manifest, the broken one included; its failure must not keep the
    // other two from loading.
    for (const auto& entry : mManager.GetFontMap())
        mManager.LoadFont(static_cast<FontRes*>(entry.second.get()));
    EXPECT_EQ(mManager.FindFont("FONT_BROKEN"), nullptr);
    EXPECT_NE(mManager.GetErrorText().find("Failed to load font: " + mFolder + "/missing.txt"), std::string::npos);

    auto* plain = dynamic_cast<SimpleFont*>(mManager.FindFont("FONT_PLAIN"));
    // The cast answers null both for a font that was not found and for one of another type, so
    // this covers the two.
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->GetResourceId(), "FONT_PLAIN");
    EXPECT_EQ(plain->GetPath(), descriptor);
    EXPECT_FLOAT_EQ(plain->CharWidth(L'A'), 6.0f);

    auto* styled = dynamic_cast<SimpleFont*>(mManager.FindFont("FONT_STYLED"));
    ASSERT_NE(styled, nullptr);
    EXPECT_FLOAT_EQ(styled->mScaleX, 2.0f);
    EXPECT_FLOAT_EQ(styled->mScaleY, 0.5f);
    EXPECT_TRUE(styled->mUpperCase);
    EXPECT_TRUE(styled->mLinearFilter);
    EXPECT_TRUE(styled->mWidenNarrowGlyphs);
    // 'a' is folded to 'A', whose advance of 6 is already 5 + 0 + 1 and so not widened; the scale
    // of 2 makes it 12.
    EXPECT_FLOAT_EQ(styled->StringWidth(L"a"), 12.0f);
    EXPECT_FLOAT_EQ(styled->CharWidth(L'B'), 16.0f); // widened from 7 to 6 + 1 + 1
}

// ---------------------------------------------------------------- damaged descriptors

// Every damaged copy of a descriptor (UTF-8, and UTF-16 at every seventh position) loads or answers
// false; a font that loaded measures and draws. Extreme numbers in the lists do the same.
TEST_F(FontTest, DamagedDescriptorsFailCleanly)
{
    mWiden = true;
    const std::string path = mFolder + "/damaged.txt";
    // Passes as long as nothing crashes or trips a check inside Draw; neither outcome of Load is
    // held against a copy. The label names the damaged copy in any failure report.
    auto check = [&](const std::string& bytes, const std::string& what) {
        SCOPED_TRACE(what);
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
        SimpleFont font;
        font.SetImageLookup(FontImagesOf(mManager));
        font.SetWidenNarrowGlyphs(true);
        if (!font.Load("FONT_TEST", path))
            return;
        // 'x' is not in the base list and damage can remove the others, so measuring and drawing
        // also meet characters without a glyph.
        std::wstring text = L"AB_ x";
        font.StringWidth(text);
        font.GetLineSpacing();
        Draw(font, text, 3.0f, 4.0f);
        // The rotation forces the transformed path, after the plain draw above took the fast one.
        Draw(font, text, 3.0f, 4.0f, MivoTransform2D::MakeRotation(0.5f));
    };

    const std::string utf8 = std::string(kBaseLists) + "Define KerningPairs\n(1, 2);\nDefine KerningValues\n(3);\n" +
                             kBaseLayer;
    Make(utf8);
    // The undamaged text must load. Otherwise each copy could fail at the same early spot and the
    // sweep would exercise next to nothing.
    ASSERT_TRUE(mLoaded);
    ForEachDamagedCopy(utf8, check);

    std::string utf16 = "\xFF\xFE";
    for (wchar_t w : UTF8ToWString(std::string(kBaseLists) + kBaseLayer)) {
        utf16 += char(w & 0xFF);
        utf16 += char((w >> 8) & 0xFF);
    }
    Make(utf16);
    ASSERT_TRUE(mLoaded);
    ForEachDamagedCopy(utf16, check, 7);

    // The limits of a 32-bit int and their nearest neighbours. Each of them can still be read as a
    // number, so the strain falls on the sums made later.
    const char* const extremes[] = {"2147483647", "-2147483648", "2147483646", "-2147483647"};
    for (const char* a : extremes) {
        for (const char* b : extremes) {
            const std::string n = std::string(a) + ", " + b;
            // Glyph 'A' gets b both as rectangle height and as vertical offset. With b at
            // 2147483647 their sum is 4294967294, beyond a 32-bit int; widening adds width and
            // offset in the same way.
            check("Define CharList\n('A', 'B')\nDefine WidthList\n(" + n + ")\nDefine RectList\n((" + n + ", " + n +
                      "), (" + b + ", " + a + ", " + b + ", " + a + "))\nDefine OffsetList\n((" + n + "), (" + b + ", " +
                      a + "))\nCreateLayer               Main;\n'Glyphs'\nLayerSetAscent Main " + a +
                      ";\nLayerSetAscentPadding Main " + b + ";\nLineSpacingOffset Main " + a +
                      ";\nLayerSetPointSize Main " + b + ";\n",
                  n);
        }
    }
}

} // namespace
