// The generated bitmap fonts: every font of bin/Game.pak loads through the resource manager with
// its font factory, covers Latin-1 and the edit field's command characters, and draws glyph
// rectangles that hold exactly the glyphs' ink on their pages.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "base/PakInterface.h"
#include "graphics/Graphics.h"
#include "graphics/Image.h"
#include "graphics/SimpleFont.h"
#include "resources/ResourceManager.h"
#include "support/RecordingRenderer.h"

using namespace Mivo;

namespace {

// Every font id the game looks up.
const char* const kGameFonts[] = {
    "FONT_DEFAULT",          "FONT_HINT_FONT",          "FONT_HIDDEN_LIST",
    "FONT_ITEM_COUNT",       "FONT_NOTEBOOK_BOOKMARKS", "FONT_NOTEBOOK_TEXT",
    "FONT_PLAYER_NAME_CHOOSE", "FONT_PLYER_NAME_TYPE",  "FONT_TROPHY_FONT",
    "FONT_TROPHY_LARGE_FONT", "FONT_TROPHY_LIST_FONT",  "FONT_DUNGEON_RIDDLE_ANSWER",
    "FONT_DUNGEON_RIDDLE_QUESTION",
};

// An image that decodes its file through the file layer and keeps the pixels.
class DecodedImage : public Image {
public:
    bool Apply(int) override { return true; }
    // Keeps the pixels, so Ink can still read the page if the image has been told to unload.
    void Unload() override {}
    bool IsTextureCurrent() const override { return !mPixels.empty(); }
    // Fills the picture from the decoded bits. Pixels, size and name are set only after the decode
    // has succeeded, so a failed load leaves the object as it was.
    bool LoadFromFile(const char* path, const char*) override
    {
        std::unique_ptr<uint32_t[]> bits;
        int w = 0, h = 0;
        if (!LoadImageBits(path, bits, &w, &h, false))
            return false;
        mPixels.assign(bits.get(), bits.get() + size_t(w) * size_t(h));
        mWidth = w;
        mHeight = h;
        mName = path;
        return true;
    }
    bool Create(int, int) override { return false; }
    bool SetBits(int, int, const uint32_t*) override { return false; }

    // Opaque enough to be ink; outside the picture counts as none.
    bool Ink(int x, int y) const
    {
        // A glyph at the edge of the page makes the test look one pixel beyond it, for example at
        // x = -1, and this check keeps that from indexing outside mPixels.
        if (x < 0 || y < 0 || x >= mWidth || y >= mHeight)
            return false;
        // The top byte is alpha, so 0x01000000 counts as ink while 0x00FFFFFF, white but fully
        // transparent, does not.
        return (mPixels[size_t(y) * mWidth + x] >> 24) != 0;
    }

    std::vector<uint32_t> mPixels;
};

// Supplies images whose pixels the tests can read, and keeps the last sprite batch so that it can
// be compared with them.
class CapturingRenderer : public RecordingRenderer {
public:
    std::shared_ptr<Image> CreateImage() override { return std::make_shared<DecodedImage>(); }
    void DrawImageBatch(Image* image, const SpriteRecord* records, int count) override
    {
        // Each batch replaces the one before. The records are copied, so they can be examined
        // after the draw call has returned.
        mImage = image;
        mSprites.assign(records, records + count);
        RecordingRenderer::DrawImageBatch(image, records, count);
    }

    Image* mImage = nullptr;
    std::vector<SpriteRecord> mSprites;
};

class GeneratedFontsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The manifest and the font files are read through this layer, so it has to be in place
        // before LoadManifest. The old one is kept for TearDown.
        mPrevious = SetPakInterface(&mPak);
        std::string error;
        ASSERT_TRUE(mPak.AddPakFile(std::string(QM_BIN_DIR) + "/Game.pak", std::string(), &error))
            << "bin/Game.pak (run qm-data): " << error;
        ASSERT_TRUE(mRm.LoadManifest("properties/KesaVoran_res_fonts.xml")) << mRm.GetErrorText();
        InstallBitmapFontFactory(mRm);
    }
    void TearDown() override { SetPakInterface(mPrevious); }

    // Loads a font by id and returns it as a SimpleFont. The result is null for an id missing from
    // the manifest or a font of another class. A failed LoadFont is reported but does not stop
    // here, so callers assert on the pointer.
    SimpleFont* Load(const std::string& id)
    {
        auto found = mRm.GetFontMap().find(id);
        if (found == mRm.GetFontMap().end())
            return nullptr;
        // The cast is unchecked and relies on the font map holding FontRes records only.
        auto* record = static_cast<FontRes*>(found->second.get());
        EXPECT_TRUE(mRm.LoadFont(record)) << id << ": " << mRm.GetErrorText();
        return dynamic_cast<SimpleFont*>(mRm.FindFont(id));
    }

    PakInterface mPak;
    PakInterface* mPrevious = nullptr;
    CapturingRenderer mRenderer;
    // Takes the address of mRenderer, so it must be declared after it. Members are destroyed in
    // reverse order, so mRm goes first, then this, then the renderer.
    ScopedAppRenderer mScoped{&mRenderer};
    ResourceManager mRm;
};

TEST_F(GeneratedFontsTest, EveryFontTheGameNamesIsDeclared)
{
    for (const char* id : kGameFonts)
        EXPECT_EQ(mRm.GetFontMap().count(id), 1u) << id << " is not in the fonts manifest";
}

TEST_F(GeneratedFontsTest, EveryFontLoadsWithLatin1AndTheEditCommands)
{
    // With an empty map the loop below would run zero times and check nothing.
    ASSERT_FALSE(mRm.GetFontMap().empty());
    std::set<float> heights;
    for (const auto& entry : mRm.GetFontMap()) {
        const std::string& id = entry.first;
        SimpleFont* font = Load(id);
        ASSERT_NE(font, nullptr) << id;
        EXPECT_FALSE(mRm.HadError()) << mRm.GetErrorText();
        EXPECT_EQ(font->GetResourceId(), id);
        ASSERT_TRUE(font->mImage) << id;
        EXPECT_TRUE(font->mImage->IsTextureCurrent()) << id;

        EXPECT_GT(font->GetAscent(), 0.0f) << id;
        EXPECT_GT(font->GetDescent(), 0.0f) << id;
        // Collects the distinct heights, so the check after the loop needs two fonts that differ.
        heights.insert(font->GetHeight());

        // The edit field's copy, paste, cut and undo reach it only through glyphs of their own,
        // which must not take space in the text.
        for (wchar_t command : {wchar_t(3), wchar_t(22), wchar_t(24), wchar_t(26)}) {
            EXPECT_TRUE(font->HasCharacter(command)) << id << " " << int(command);
            EXPECT_EQ(font->CharWidth(command), 0.0f) << id << " " << int(command);
        }
        for (wchar_t ch = 32; ch <= 255; ++ch) {
            // Skips 127 to 159, the delete and C1 control characters. The space at 32 and the
            // no-break space at 160 stay in and must have a width.
            if (ch >= 127 && ch < 160)
                continue;
            EXPECT_TRUE(font->HasCharacter(ch)) << id << " " << int(ch);
            EXPECT_GT(font->CharWidth(ch), 0.0f) << id << " " << int(ch);
        }
    }
    EXPECT_GT(heights.size(), 1u) << "every font has the same size";
}

TEST_F(GeneratedFontsTest, DrawnTextUsesTheGlyphRectanglesOfThePage)
{
    // Seven characters: plain letters, an accented one, an underscore, a space, and a closing
    // quote that lies outside Latin-1.
    const std::wstring sample = L"Ab\u00E9_ Z\u2019";
    for (const auto& entry : mRm.GetFontMap()) {
        const std::string& id = entry.first;
        SimpleFont* font = Load(id);
        ASSERT_NE(font, nullptr) << id;
        auto* page = dynamic_cast<DecodedImage*>(font->mImage.get());
        ASSERT_NE(page, nullptr) << id;

        Graphics g;
        // A translation that is not zero shows that it is applied: text drawn at (100, 200) must
        // land at (103, 204).
        g.SetTranslation(3.0f, 4.0f);
        std::wstring text = sample;
        // Drops the sprites of the previous font, so that the count below cannot be met by old
        // ones.
        mRenderer.mSprites.clear();
        g.SetFont(font);
        g.SetColor(Color(255, 255, 255));
        g.DrawString(text, 100.0f, 200.0f, -1, nullptr);
        EXPECT_EQ(text, sample) << id << ": a character had no glyph";
        ASSERT_EQ(mRenderer.mImage, page) << id;
        // One sprite for each character, the space included. The loop below indexes the sprites by
        // character and depends on this.
        ASSERT_EQ(mRenderer.mSprites.size(), sample.size()) << id;

        float pen = 103.0f;
        std::vector<std::vector<bool>> shapes;
        for (size_t i = 0; i < sample.size(); ++i) {
            const SpriteRecord& sprite = mRenderer.mSprites[i];
            const std::string where = id + " glyph " + std::to_string(i);
            // Glyphs sit side by side on the baseline, top at baseline - ascent.
            EXPECT_FLOAT_EQ(sprite.mX, pen) << where;
            EXPECT_FLOAT_EQ(sprite.mY, 204.0f - font->GetAscent()) << where;
            pen += font->CharWidth(sample[i]);

            // The source rectangle is a fraction of the page. Adding 0.5 before the cut to int
            // rounds to the nearest pixel, so 31.9999 becomes 32 and not 31.
            const int x = int(sprite.mSrcRect.mX * page->GetWidth() + 0.5f);
            const int y = int(sprite.mSrcRect.mY * page->GetHeight() + 0.5f);
            const int w = int(sprite.mSrcRect.mWidth * page->GetWidth() + 0.5f);
            const int h = int(sprite.mSrcRect.mHeight * page->GetHeight() + 0.5f);
            // Source and drawn size agree, so the glyph is drawn without scaling.
            EXPECT_EQ(float(w), sprite.mWidth) << where;
            EXPECT_EQ(float(h), sprite.mHeight) << where;
            // Must come before the ink checks: Ink answers false outside the page, so a misplaced
            // rectangle would pass them unnoticed.
            ASSERT_TRUE(x >= 0 && y >= 0 && x + w <= page->GetWidth() && y + h <= page->GetHeight()) << where;

            // The rectangle holds the whole glyph: no ink touches it from outside.
            for (int j = y - 1; j <= y + h; ++j) {
                // Looks at the columns just outside the rectangle. With x = 20 and w = 10 these
                // are 19 and 30, and the rows run from y - 1 to y + h so that the corners are
                // covered.
                EXPECT_FALSE(page->Ink(x - 1, j)) << where;
                EXPECT_FALSE(page->Ink(x + w, j)) << where;
            }
            for (int i2 = x - 1; i2 <= x + w; ++i2) {
                EXPECT_FALSE(page->Ink(i2, y - 1)) << where;
                EXPECT_FALSE(page->Ink(i2, y + h)) << where;
            }
            std::vector<bool> shape;
            int ink = 0;
            for (int j = 0; j < h; ++j)
                for (int i2 = 0; i2 < w; ++i2) {
                    shape.push_back(page->Ink(x + i2, y + j));
                    // Adds one for an ink pixel and nothing for an empty one.
                    ink += shape.back();
                }
            if (sample[i] == L' ')
                EXPECT_EQ(ink, 0) << where;
            else
                EXPECT_GT(ink, 0) << where;
            // The shape is a row by row list of w * h flags. Lists of different length compare as
            // different, so glyphs of unequal area need no further check.
            shapes.push_back(shape);
        }
        // Different letters are different pictures.
        for (size_t a = 0; a < shapes.size(); ++a)
            for (size_t b = a + 1; b < shapes.size(); ++b)
                EXPECT_NE(shapes[a], shapes[b]) << id << " glyphs " << a << " and " << b;
    }
}

} // namespace
