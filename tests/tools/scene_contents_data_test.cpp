// The generated pictures and texts of clip contents: the sprite sheet's grid, colours and two animations, a
// repeatable texture in a file of its own, frame and fader pictures, and texts that use the text escapes.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "base/PakInterface.h"
#include "base/TextUtils.h"
#include "graphics/Image.h"
#include "resources/PropertiesParser.h"
#include "resources/ResourceManager.h"
#include "resources/ResourceRecords.h"

using namespace Mivo;

namespace {

// Mounts both archives for each test and looks up image records. Each test loads the manifest or
// text file that it needs.
class SceneContentsDataTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        mPrevious = SetPakInterface(&mPak);
        for (const char* name : {"Game.pak", "Game_en.pak"}) {
            std::string error;
            // A fatal failure in SetUp keeps the test body from running without its data.
            ASSERT_TRUE(mPak.AddPakFile(std::string(QM_BIN_DIR) + "/" + name, std::string(), &error)) << error;
        }
    }
    // mPak dies with the fixture, so the global pointer must stop referring to it first.
    void TearDown() override { SetPakInterface(mPrevious); }

    // Returns null for an unknown id. The record stays owned by mRm's image map, so the pointer
    // must not outlive it.
    const ImageRes* Record(const std::string& id)
    {
        auto found = mRm.GetImageMap().find(id);
        return found == mRm.GetImageMap().end() ? nullptr : static_cast<const ImageRes*>(found->second.get());
    }

    // The picture of a record, decoded from its own file: width, height and pixels.
    bool Decode(const ImageRes& record, int& w, int& h, std::unique_ptr<uint32_t[]>& bits)
    {
        // The record's path has no extension, so it is added here.
        return LoadImageBits((record.mPath + ".png").c_str(), bits, &w, &h, false);
    }

    PakInterface mPak;
    PakInterface* mPrevious = nullptr;
    ResourceManager mRm;
};

TEST_F(SceneContentsDataTest, SheetHasItsGridColoursAndTwoAnimations)
{
    ASSERT_TRUE(mRm.LoadManifest("properties/SceneContents_res.xml")) << mRm.GetErrorText();
    // Kept here apart from the generator: red, green, blue, yellow / magenta, cyan, orange, white.
    const uint32_t cells[8] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFF00u,
                               0xFFFF00FFu, 0xFF00FFFFu, 0xFFFF8000u, 0xFFFFFFFFu};
    struct Case {
        const char* mId;
        int mType;
        int mTotal;
    };
    // The totals follow from eight cells: 8 * 10 = 80 for the loop, and 7 * 10 + 30 = 100 for the
    // variant with the longer last cell.
    for (const Case& c : {Case{"IMAGE_CONTENT_SHEET", ImageAnimation::kLoop, 80},
                          Case{"IMAGE_CONTENT_SHEET_ONCE", ImageAnimation::kOnce, 100}}) {
        SCOPED_TRACE(c.mId);
        const ImageRes* record = Record(c.mId);
        ASSERT_NE(nullptr, record);
        EXPECT_EQ("SceneContents", record->mGroup);
        EXPECT_EQ(2, record->mRows);
        EXPECT_EQ(4, record->mCols);
        EXPECT_EQ(c.mType, record->mAnimation.mType);
        EXPECT_EQ(c.mTotal, record->mAnimation.mTotalDuration);
        EXPECT_EQ(10, record->mAnimation.mFrameDelay);
        int w = 0, h = 0;
        std::unique_ptr<uint32_t[]> bits;
        ASSERT_TRUE(Decode(*record, w, h, bits));
        ASSERT_EQ(128, w);
        ASSERT_EQ(64, h);
        for (int frame = 0; frame < 8; ++frame) {
            // Samples the centre of each 32-pixel cell, away from its edges. Frame 5 is column 1,
            // row 1, so x = 48 and y = 48, which is pixel 48 * 128 + 48 = 6192.
            const int x = (frame % 4) * 32 + 16, y = (frame / 4) * 32 + 16;
            EXPECT_EQ(cells[frame], bits[size_t(y) * 128 + size_t(x)]) << "frame " << frame;
        }
    }
    // The once variant holds its last cell three tenths.
    EXPECT_EQ(7, Record("IMAGE_CONTENT_SHEET_ONCE")->mAnimation.GetFrame(1000));
    // Only the last delay differs from the common 10. The time of 1000 asked for above is far past
    // the total of 100, where the animation stays on cell 7.
    EXPECT_EQ(30, Record("IMAGE_CONTENT_SHEET_ONCE")->mAnimation.mPerFrameDelays.back());
}

TEST_F(SceneContentsDataTest, TextureFramesAndFadersAreFilesOfTheirSizes)
{
    ASSERT_TRUE(mRm.LoadManifest("properties/SceneContents_res.xml")) << mRm.GetErrorText();
    struct Case {
        const char* mId;
        int mWidth;
        int mHeight;
    };
    for (const Case& c : {Case{"IMAGE_CONTENT_SCROLL", 64, 64}, Case{"IMAGE_CONTENT_FRAME_BORDER", 32, 8},
                          Case{"IMAGE_CONTENT_FRAME_CORNER", 16, 16}, Case{"IMAGE_CONTENT_FADER", 64, 64},
                          Case{"IMAGE_CONTENT_FADER_GLOW", 96, 96}}) {
        SCOPED_TRACE(c.mId);
        const ImageRes* record = Record(c.mId);
        // Fatal, because the record is used next. It also covers the lookups after the loop, which
        // use two of these ids without a null check.
        ASSERT_NE(nullptr, record);
        int w = 0, h = 0;
        std::unique_ptr<uint32_t[]> bits;
        ASSERT_TRUE(Decode(*record, w, h, bits)) << "a file of its own, outside any atlas";
        EXPECT_EQ(c.mWidth, w);
        EXPECT_EQ(c.mHeight, h);
    }
    // The scroll texture shows its two halves; the border's middle half differs from its ends.
    const ImageRes* scroll = Record("IMAGE_CONTENT_SCROLL");
    int w = 0, h = 0;
    std::unique_ptr<uint32_t[]> bits;
    ASSERT_TRUE(Decode(*scroll, w, h, bits));
    // Both indexes lie in the first row of the 64-pixel-wide picture, 10 in the left half and 50
    // in the right.
    EXPECT_NE(bits[10], bits[50]);
    // Decoding again replaces the bits, so the scroll texture has to be compared before this.
    ASSERT_TRUE(Decode(*Record("IMAGE_CONTENT_FRAME_BORDER"), w, h, bits));
    // In the 32-pixel row the middle half is 8 to 23. Pixel 16 lies in it, while 2 and 30 lie in
    // the two ends, which must match each other.
    EXPECT_NE(bits[2], bits[16]);
    EXPECT_EQ(bits[2], bits[30]);
}

TEST_F(SceneContentsDataTest, TextsUseTheEscapesThatTextContentsUndo)
{
    std::map<std::string, std::wstring> texts;
    // The callback stores into texts by reference, so the map is declared before the parser. A
    // repeated key would keep its last value.
    PropertiesParser parser([&texts](const std::string& key, const std::wstring& value) { texts[key] = value; });
    ASSERT_TRUE(parser.LoadFile("properties/localized/SceneContents.xml")) << parser.GetErrorText();
    const std::map<std::string, std::wstring> unescaped = {
        {"CONTENT_TEXT_THREE_LINES", L"First line\nSecond line\nThird line"},
        {"CONTENT_TEXT_BACKSLASH", L"Saved in C:\\Quillmere"},
        {"CONTENT_TEXT_SPACES", L"Two spaces apart"},
    };
    for (const auto& [id, want] : unescaped) {
        SCOPED_TRACE(id);
        // Checked first because texts[id] would insert an empty string for a missing key.
        ASSERT_EQ(1u, texts.count(id));
        std::wstring text = texts[id];
        // Without this, a text stored with no escape at all could pass the comparison below.
        EXPECT_NE(want, text) << "the stored text carries the escape";
        // Changes the string in place, which is why the test works on a copy of the stored text.
        UnescapeText(text);
        EXPECT_EQ(want, text);
    }
}

} // namespace
