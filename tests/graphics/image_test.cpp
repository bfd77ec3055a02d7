// Images and materials: atlas texture coordinates (rotated entries too), GetBits, sizes read from
// the resource record, texture loading order, ".dds" opening, the pixel loaders and WriteBmpFile.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "base/PakInterface.h"
#include "graphics/DecodeBatch.h"
#include "graphics/Image.h"

namespace Mivo {
namespace {

using Bytes = std::vector<uint8_t>;

// A texture without a graphics device: LoadDds and LoadImage note their call in mCalls and return
// preset results, which shows the order Load tries them in.
class TestTexture : public ImageTexture {
public:
    TestTexture(int w, int h)
    {
        mWidth = w;
        mHeight = h;
    }
    bool IsCreated() const override { return false; }
    bool Upload() override { return true; }
    bool CreateEmpty(int w, int h) override
    {
        mWidth = w;
        mHeight = h;
        return true;
    }
    bool LoadDds(const char*, int, int) override
    {
        mCalls += "dds ";
        return mDdsResult;
    }
    bool LoadImage(const char*, int, int) override
    {
        mCalls += "image ";
        return mImageResult;
    }

    bool mDdsResult = false;
    bool mImageResult = false;
    std::string mCalls;
};

// An image over a texture whose pixels live in a plain buffer.
class TestImage : public Image {
public:
    void Unload() override { Image::Unload(); }
    bool Apply(int) override { return true; }
    std::shared_ptr<ImageTexture> GetTexture() const override { return mTexture; }
    bool LoadFromFile(const char*, const char*) override { return false; }
    bool Create(int, int) override { return false; }
    bool SetBits(int, int, const uint32_t*) override { return false; }
    // Copies the region row by row into out with w pixels to a row. The call is counted before the
    // range check, so mReads of 0 proves GetBits gave up without asking for pixels.
    bool ReadPixels(int x, int y, int w, int h, uint32_t* out) override
    {
        ++mReads;
        // A region that leaves the texture is refused; the index below would otherwise run into
        // the next row or past mTexels. mTexels must hold width times height of the texture.
        if (!mTexture || x < 0 || y < 0 || x + w > mTexture->mWidth || y + h > mTexture->mHeight)
            return false;
        for (int r = 0; r < h; ++r)
            for (int c = 0; c < w; ++c)
                out[r * w + c] = mTexels[size_t(y + r) * size_t(mTexture->mWidth) + size_t(x + c)];
        return true;
    }

    std::shared_ptr<ImageTexture> mTexture;
    std::vector<uint32_t> mTexels;
    int mReads = 0;
};

class FakeRecord : public ImageRecord {
public:
    float GetExplicitWidth() const override { return mW; }
    float GetExplicitHeight() const override { return mH; }
    void SetExplicitWidth(float w) override { mW = w; }
    void SetExplicitHeight(float h) override { mH = h; }
    bool IsIPhoneSpecific() const override { return mIPhone; }
    float GetIPhoneScale() const override { return mScale; }
    float GetCellWidth() const override { return mCellW; }
    float GetCellHeight() const override { return mCellH; }
    int GetHotSpotX() const override { return 3; }
    int GetHotSpotY() const override { return -4; }
    ImageAnimation* GetAnimation() override { return nullptr; }
    int GetAnimFrame(int time) override { return time / 10; }

    // Negative means no explicit size: the image then falls back to its own, as the record size
    // test checks. The setters write here, so a size the image stores is visible to the test.
    float mW = -1.0f;
    float mH = -1.0f;
    bool mIPhone = false;
    float mScale = 0.46875f;
    float mCellW = 1.0f;
    float mCellH = 1.0f;
};

// Corners run 0 top left, 1 top right, 2 bottom right and 3 bottom left of the upright picture,
// also when its region in the atlas is turned.
void ExpectCorner(const Quad& q, int i, float x, float y)
{
    EXPECT_FLOAT_EQ(q.GetCorner(unsigned(i)).x, x) << "corner " << i;
    EXPECT_FLOAT_EQ(q.GetCorner(unsigned(i)).y, y) << "corner " << i;
}

// ---- Texture coordinates ----

TEST(ImageTexCoords, RotatedAtlasEntryTakesTheRegionTurned)
{
    TestImage image;
    image.mTexture = std::make_shared<TestTexture>(512, 256);
    // Turned, the 30 by 10 picture covers 10 by 30 texels: x 100 to 110 and y 50 to 80. Over 512
    // by 256 that is 0.1953125 to 0.21484375 across and 0.1953125 to 0.3125 down. The upright
    // picture's first corner lies at the region's right top, so corner 0 is 110 / 512 and 50 /
    // 256.
    image.SetAtlasPlacement(100, 50, true, 30, 10);
    image.FinishLoad("ENTRY", "images/entry.png");
    const Quad& q = *image.GetTexCoords();
    ExpectCorner(q, 0, 0.21484375f, 0.1953125f);
    ExpectCorner(q, 1, 0.21484375f, 0.3125f);
    ExpectCorner(q, 2, 0.1953125f, 0.3125f);
    ExpectCorner(q, 3, 0.1953125f, 0.1953125f);
    EXPECT_EQ(image.GetWidth(), 30.0f);
    EXPECT_EQ(image.GetHeight(), 10.0f);
}

TEST(ImageTexCoords, PlainAndAtlasEntries)
{
    TestImage atlas;
    atlas.mTexture = std::make_shared<TestTexture>(512, 256);
    // 128 / 512 and 64 / 256 are both 0.25; the far corner is 192 / 512 and 96 / 256, both 0.375.
    atlas.SetAtlasPlacement(128, 64, false, 64, 32);
    atlas.UpdateTexCoords();
    ExpectCorner(atlas.mTexCoords, 0, 0.25f, 0.25f);
    ExpectCorner(atlas.mTexCoords, 2, 0.375f, 0.375f);

    // Without a texture the coordinates are in pixels over a 1 x 1 texture.
    TestImage bare;
    bare.mWidth = 3;
    bare.mHeight = 2;
    bare.UpdateTexCoords();
    ExpectCorner(bare.mTexCoords, 2, 3.0f, 2.0f);
}

TEST(ImageFinishLoad, PowerOfTwoOnlyOutsideAnAtlas)
{
    // Both sides have to be powers of two, so 48 by 64 fails and 1 by 1 passes. An atlas entry
    // does not count as one, even at 256 by 128, because its coordinates address a part of a
    // shared texture.
    struct Case {
        int w;
        int h;
        bool inAtlas;
        bool powerOfTwo;
    };
    const Case cases[] = {{64, 32, false, true}, {48, 64, false, false}, {1, 1, false, true},
                          {64, 64, true, false}, {256, 128, true, false}};
    for (const Case& c : cases) {
        TestImage image;
        image.mTexture = std::make_shared<TestTexture>(256, 256);
        if (c.inAtlas)
            image.SetAtlasPlacement(0, 0, false, c.w, c.h);
        else {
            image.mWidth = c.w;
            image.mHeight = c.h;
        }
        image.FinishLoad("N", "P");
        EXPECT_EQ(image.IsPowerOfTwo(), c.powerOfTwo) << c.w << "x" << c.h << " atlas " << c.inAtlas;
        EXPECT_EQ(image.GetStageCount(), 1);
        EXPECT_EQ(image.GetName(), "N");
        EXPECT_EQ(image.mPath, "P");
    }
}

TEST(ImageUnload, ForgetsThePictureButKeepsThePlacement)
{
    TestImage image;
    FakeRecord record;
    image.mTexture = std::make_shared<TestTexture>(64, 64);
    image.SetAtlasPlacement(8, 16, true, 20, 10);
    image.FinishLoad("N", "P");
    image.mResource = &record;
    image.mRowOffset = 5;
    image.mAlphaOp = 1;
    image.Unload();
    EXPECT_EQ(image.mResource, nullptr);
    EXPECT_EQ(image.mRowOffset, 0);
    EXPECT_TRUE(image.mName.empty() && image.mPath.empty());
    EXPECT_EQ(image.GetStageCount(), 0);
    EXPECT_EQ(image.mAlphaOp, 0);
    EXPECT_EQ(image.mWidth, 1);
    EXPECT_EQ(image.mHeight, 1);
    // The placement outlives Unload and goes with ClearAtlasPlacement, so a caller that reuses the
    // image outside an atlas has to call both.
    EXPECT_TRUE(image.mInAtlas && image.mAtlasRotated);
    EXPECT_EQ(image.mAtlasX, 8);
    image.ClearAtlasPlacement();
    EXPECT_FALSE(image.mInAtlas || image.mAtlasRotated);
    EXPECT_EQ(image.mAtlasY, 0);
}

// ---- GetBits ----

// A 5 x 3 picture placed turned in a 16 x 16 atlas the way the back ends copy it in: atlas row i,
// column j holds picture column i, row h - 1 - j.
TEST(ImageGetBits, RotatedEntryComesBackUpright)
{
    const int w = 5;
    const int h = 3;
    std::vector<uint32_t> picture(w * h);
    for (int i = 0; i < w * h; ++i)
        picture[size_t(i)] = 0xFF000000u | uint32_t(i);

    TestImage image;
    image.mTexture = std::make_shared<TestTexture>(16, 16);
    image.mTexels.assign(256, 0xDEADBEEF);
    // Off the origin, so a missing offset is caught. With h = 3 the entry's first texel, at 7,4,
    // holds picture column 0 of row 2, index 10.
    const int ax = 7;
    const int ay = 4;
    for (int i = 0; i < w; ++i)
        for (int j = 0; j < h; ++j)
            image.mTexels[size_t(ay + i) * 16 + size_t(ax + j)] = picture[size_t(h - 1 - j) * w + size_t(i)];
    image.SetAtlasPlacement(ax, ay, true, w, h);

    std::vector<uint32_t> out(w * h);
    ASSERT_TRUE(image.GetBits(out.data(), w * h * 4));
    EXPECT_EQ(out, picture);
}

TEST(ImageGetBits, PlainAndUnrotatedEntriesReadTheirRegion)
{
    TestImage image;
    image.mTexture = std::make_shared<TestTexture>(4, 4);
    for (uint32_t i = 0; i < 16; ++i)
        image.mTexels.push_back(i);

    image.mWidth = 2;
    image.mHeight = 2;
    // Outside an atlas the read starts at this row: 2 * 4 = 8 is the first texel, followed by 9,
    // and the next row gives 12 and 13.
    image.mRowOffset = 2;
    std::vector<uint32_t> out(4);
    ASSERT_TRUE(image.GetBits(out.data(), 16));
    EXPECT_EQ(out, (std::vector<uint32_t>{8, 9, 12, 13}));

    // An entry is read at its placement instead: texels 1 to 3 of row 0, with no trace of the row
    // offset set above.
    image.SetAtlasPlacement(1, 0, false, 3, 1);
    out.assign(3, 0);
    ASSERT_TRUE(image.GetBits(out.data(), 12));
    EXPECT_EQ(out, (std::vector<uint32_t>{1, 2, 3}));
}

TEST(ImageGetBits, BufferOneByteShortFailsWithoutReading)
{
    TestImage image;
    image.mTexture = std::make_shared<TestTexture>(4, 4);
    image.mTexels.assign(16, 0);
    image.mWidth = 4;
    image.mHeight = 4;
    std::vector<uint32_t> out(16);
    // 4 by 4 pixels need 64 bytes. With 63 the call has to fail before ReadPixels, whether the
    // entry is turned or not, since the copy would run over the buffer.
    EXPECT_FALSE(image.GetBits(out.data(), 4 * 4 * 4 - 1));
    EXPECT_EQ(image.mReads, 0);

    image.SetAtlasPlacement(0, 0, true, 4, 4);
    EXPECT_FALSE(image.GetBits(out.data(), 63));
    EXPECT_EQ(image.mReads, 0);
}

TEST(ImageGetBits, LoadedSizeNeedsATexture)
{
    TestImage image;
    image.mWidth = 7;
    image.mHeight = 9;
    int w = -1;
    int h = -1;
    // A failed query still writes both outputs, 0 by 0, so the -1 they held is gone. With a
    // texture the image's 7 by 9 is reported, not the texture's 16 by 16.
    EXPECT_FALSE(image.GetLoadedSize(w, h));
    EXPECT_EQ(w, 0);
    EXPECT_EQ(h, 0);
    image.mTexture = std::make_shared<TestTexture>(16, 16);
    EXPECT_TRUE(image.GetLoadedSize(w, h));
    EXPECT_EQ(w, 7);
    EXPECT_EQ(h, 9);
}

// ---- Sizes from the resource record ----

TEST(ImageRecordSizes, ExplicitAndIPhoneSizes)
{
    TestImage image;
    image.mWidth = 30;
    image.mHeight = 15;
    EXPECT_EQ(image.GetPixelWidth(), 30);
    EXPECT_EQ(image.GetOriginalWidth(), 30.0f);
    EXPECT_EQ(image.GetHotSpotX(), 0);
    EXPECT_EQ(image.GetAnimFrame(55), 0);

    FakeRecord record;
    image.mResource = &record;
    EXPECT_EQ(image.GetWidth(), 30.0f);
    // An explicit width wins over the 30 of the picture and keeps its fraction; GetPixelWidth
    // rounds it to nearest with halves upwards, 12.4 to 12 and 12.5 to 13.
    record.mW = 12.4f;
    EXPECT_FLOAT_EQ(image.GetWidth(), 12.4f);
    EXPECT_EQ(image.GetPixelWidth(), 12);
    record.mW = 12.5f;
    EXPECT_EQ(image.GetPixelWidth(), 13);

    // The first request of an iPhone-specific image stores its scaled size in the record.
    record.mIPhone = true;
    // The height has no explicit value yet: 15 / 0.5 = 30 is worked out once. Later changes of
    // mHeight no longer count, as the 100 below shows.
    record.mScale = 0.5f;
    EXPECT_EQ(image.GetHeight(), 30.0f);
    EXPECT_EQ(record.mH, 30.0f);
    image.mHeight = 100;
    EXPECT_EQ(image.GetHeight(), 30.0f);

    // With a record the original width is that of one cell, 7.5, no longer the picture's 30.
    record.mCellW = 7.5f;
    EXPECT_EQ(image.GetOriginalWidth(), 7.5f);
    EXPECT_EQ(image.GetHotSpotX(), 3);
    EXPECT_EQ(image.GetHotSpotY(), -4);
    EXPECT_EQ(image.GetAnimFrame(55), 5);
}

TEST(CombinerContains, EitherPartOrItself)
{
    TestImage a;
    TestImage b;
    TestImage other;
    class TestCombiner : public Combiner {
    public:
        void Unload() override {}
        bool Apply(int) override { return true; }
    } combiner;
    EXPECT_EQ(combiner.mAlphaOp, 2);
    combiner.mFirst = &a;
    combiner.mSecond = &b;
    EXPECT_TRUE(combiner.Contains(&combiner));
    EXPECT_TRUE(combiner.Contains(&a));
    EXPECT_TRUE(combiner.Contains(&b));
    EXPECT_FALSE(combiner.Contains(&other));
    EXPECT_FALSE(a.Contains(&b));
}

// ---- Texture loading ----

TEST(ImageTextureLoad, CompressedFirstThenPicturesAndVersionsFollow)
{
    // LoadImage is tried when LoadDds has failed, never after a success. The requested version, 4,
    // becomes the loaded one when either succeeds; after two failures the loaded version stays 0.
    struct Case {
        bool dds;
        bool image;
        const char* calls;
        bool result;
        int loadedVersion;
    };
    const Case cases[] = {{true, true, "dds ", true, 4}, {false, true, "dds image ", true, 4},
                          {false, false, "dds image ", false, 0}};
    for (const Case& c : cases) {
        TestTexture texture(1, 1);
        texture.SetRequestedVersion(4);
        texture.mDdsResult = c.dds;
        texture.mImageResult = c.image;
        EXPECT_EQ(texture.Load("t", 64, 64), c.result);
        EXPECT_EQ(texture.mCalls, c.calls);
        EXPECT_EQ(texture.GetLoadedVersion(), c.loadedVersion);
    }
    TestTexture texture(1, 1);
    EXPECT_EQ(texture.BumpLoadedVersion(), 1);
    EXPECT_EQ(texture.BumpLoadedVersion(), 2);
    EXPECT_FALSE(texture.DumpToFile("x.bmp"));
}

// ---- Files ----

class ImageFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        mDir = std::filesystem::temp_directory_path() /
               (std::string("qm_image_") + info->name() + "_" + std::to_string(std::random_device()()));
        std::filesystem::create_directories(mDir);
    }
    void TearDown() override { std::filesystem::remove_all(mDir); }

    std::string Write(const std::string& name, const Bytes& bytes)
    {
        const std::filesystem::path p = mDir / name;
        std::filesystem::create_directories(p.parent_path());
        // The stream is a temporary that is flushed and closed at the end of the statement, so the
        // file is complete before the path is returned.
        std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), long(bytes.size()));
        return p.string();
    }
    Bytes Read(const std::string& name) const
    {
        std::ifstream in(mDir / name, std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    std::string Path(const std::string& name) const { return (mDir / name).string(); }

    // An uncompressed top-left 32-bit TGA whose every pixel is argb.
    std::string WriteTga(const std::string& name, int w, int h, uint32_t argb)
    {
        // The 18-byte header: type 2 is uncompressed true colour, then the low bytes of width and
        // height, 32 bits per pixel, and 0x28 for 8 alpha bits and a top-left origin. The high
        // size bytes stay 0, so sides are limited to 255.
        Bytes b(18, 0);
        b[2] = 2;
        b[12] = uint8_t(w);
        b[14] = uint8_t(h);
        b[16] = 32;
        b[17] = 0x28;
        // Lowest byte first: 0x80102030 is written as 30 20 10 80, the blue, green, red, alpha
        // order of the format.
        for (int i = 0; i < w * h; ++i)
            for (int k = 0; k < 4; ++k)
                b.push_back(uint8_t(argb >> (8 * k)));
        return Write(name, b);
    }

    std::filesystem::path mDir;
};

TEST_F(ImageFiles, OpenCompressedChecksThePayloadAgainstTheBlocks)
{
    // A 128-byte header and one top level: 64 by 64 is 16 by 16 blocks of 16 bytes, 4096. The
    // header is left zero, since the size comes from the arguments and is checked against the
    // file's length.
    Bytes dds(128 + 4096, 0);
    dds[128] = 0x5A;
    Write("t.png.dds", dds);
    Bytes mips(128 + 4096 + 1024, 0);
    Write("mips.dds", mips);
    Write("short.dds", Bytes(128 + 4095, 0));

    TestTexture texture(1, 1);
    int size = -1;
    int format = -1;
    // On success the file is handed over open and just past the header, as the read of 0x5A shows;
    // the caller closes it. The texture takes the requested size.
    PakFile* file = texture.OpenCompressed(Path("t.png.dds").c_str(), 64, 64, size, format);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(size, 4096);
    EXPECT_EQ(format, 6);
    EXPECT_EQ(texture.mWidth, 64);
    EXPECT_EQ(texture.mHeight, 64);
    uint8_t first = 0;
    EXPECT_EQ(PakFileRead(&first, 1, 1, file), 1u);
    EXPECT_EQ(first, 0x5A);
    PakFileClose(file);

    // Mip levels after the top level are not copied.
    file = texture.OpenCompressed(Path("mips.dds").c_str(), 64, 64, size, format);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(size, 4096);
    PakFileClose(file);

    // Odd sizes round up to whole 4 x 4 blocks: 5 x 3 is 2 x 1 blocks.
    EXPECT_EQ(ImageTexture::CompressedByteSize(5, 3), 32);

    TestTexture untouched(1, 1);
    // The refusals return null and leave the texture's width at 1. The short file lacks one byte
    // of the 4096. With -8 by -8 the product of the sides is positive, so the sides have to be
    // checked one by one.
    EXPECT_EQ(untouched.OpenCompressed(Path("short.dds").c_str(), 64, 64, size, format), nullptr);
    EXPECT_EQ(untouched.OpenCompressed(Path("t.png.dds").c_str(), 0, 64, size, format), nullptr);
    EXPECT_EQ(untouched.OpenCompressed(Path("t.png.dds").c_str(), -8, -8, size, format), nullptr);
    EXPECT_EQ(untouched.OpenCompressed(Path("missing.dds").c_str(), 4, 4, size, format), nullptr);
    EXPECT_EQ(untouched.mWidth, 1);
}

TEST_F(ImageFiles, LoadImageBitsFindsThePictureWhateverTheExtension)
{
    WriteTga("pic.tga", 2, 1, 0x80102030);
    WriteTga("set.v2/pic.tga", 1, 1, 0xFF445566);

    struct Case {
        const char* request;
        bool found;
    };
    const Case cases[] = {
        {"pic.png", true},     // the extension goes; every format is tried
        {"pic", true},
        {"pic.BMP", true},     // capitals are not the refused ".bmp"
        {"pic.bmp", false},
        {"pic.dds", false},
        {"set.v2/pic", true},  // the only dot is in a folder name
        {"other.png", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.request);
        std::unique_ptr<uint32_t[]> pixels;
        int w = 0;
        int h = 0;
        EXPECT_EQ(LoadImageBits(Path(c.request).c_str(), pixels, &w, &h, false), c.found);
        EXPECT_EQ(pixels != nullptr, c.found);
    }

    std::unique_ptr<uint32_t[]> pixels;
    int w = 0;
    int h = 0;
    ASSERT_TRUE(LoadImageBits(Path("pic").c_str(), pixels, &w, &h, false));
    EXPECT_EQ(w, 2);
    EXPECT_EQ(h, 1);
    EXPECT_EQ(pixels[1], 0x80102030u);
    // Swapping exchanges the red and blue bytes and leaves alpha and green: 0x80102030 becomes
    // 0x80302010.
    ASSERT_TRUE(LoadImageBits(Path("pic").c_str(), pixels, &w, &h, true));
    EXPECT_EQ(pixels[1], 0x80302010u);
}

TEST_F(ImageFiles, ADecodeBatchDecodesEachListedPictureOnceAheadOfTheLoadThatTakesIt)
{
    WriteTga("a.tga", 2, 1, 0xFF102030);
    WriteTga("b.tga", 1, 1, 0x80445566);
    WriteTga("free.tga", 1, 1, 0xFF000001);
    std::unique_ptr<uint32_t[]> pixels;
    int w = 0;
    int h = 0;
    {
        // Four paths, three pictures: the repeated one is decoded once, and the missing one counts
        // as done when its decoding fails. That is why the wait below ends at 3.
        DecodeBatch batch({Path("a"), Path("b"), Path("a"), Path("missing")}, 2);
        // The batch registers with the thread that builds it, which is how LoadImageBits finds it
        // without a parameter; the other thread below gets null.
        ASSERT_EQ(DecodeBatch::ForThisThread(), &batch);
        // The helpers' work is awaited by its count, never by the clock.
        while (batch.DecodedByHelpers() < 3)
            std::this_thread::yield();
        // Gone from the disk: what the loads take now can only come from the batch.
        std::filesystem::remove(Path("a.tga"));
        std::filesystem::remove(Path("b.tga"));

        ASSERT_TRUE(LoadImageBits(Path("a").c_str(), pixels, &w, &h, false));
        EXPECT_EQ(w, 2);
        EXPECT_EQ(h, 1);
        EXPECT_EQ(pixels[0], 0xFF102030u);
        ASSERT_TRUE(LoadImageBits(Path("b").c_str(), pixels, &w, &h, true));
        EXPECT_EQ(pixels[0], 0x80665544u) << "swapped for the renderer as a file read is";
        EXPECT_FALSE(LoadImageBits(Path("missing").c_str(), pixels, &w, &h, false));
        // Taken once: a second load reads the (now missing) file again.
        EXPECT_FALSE(LoadImageBits(Path("a").c_str(), pixels, &w, &h, false));
        // Paths the batch does not list decode as ever.
        EXPECT_TRUE(LoadImageBits(Path("free").c_str(), pixels, &w, &h, false));

        // Another thread's loads do not see the batch.
        std::thread other([] { EXPECT_EQ(DecodeBatch::ForThisThread(), nullptr); });
        other.join();
    }
    EXPECT_EQ(DecodeBatch::ForThisThread(), nullptr);
}

TEST_F(ImageFiles, DecodingAheadTakesTheBatchsPicturesInTheByteOrderTheLoadAsksFor)
{
    WriteTga("a.tga", 1, 1, 0x80102030);
    WriteTga("b.tga", 1, 1, 0x80102030);
    std::unique_ptr<uint32_t[]> pixels;
    int w = 0;
    int h = 0;
    {
        DecodeBatch batch({Path("a"), Path("b"), Path("missing")}, 1);
        // Taken from the batch (its helper awaited here, before any lock), swapped or not as the loader guessed.
        DecodeImageAhead(Path("a"), true);
        DecodeImageAhead(Path("b"), false);
        // A failure is remembered too, which decides the last load from the batch: the file exists
        // by then, but the answer stays false.
        DecodeImageAhead(Path("missing"), true);
        std::filesystem::remove(Path("a.tga"));
        std::filesystem::remove(Path("b.tga"));
        // Found now, but the batch already tried it: the load under the lock does not decode again.
        WriteTga("missing.tga", 1, 1, 0xFF000001);

        // A wrong guess is put right: the load gets the order it asks for either way.
        ASSERT_TRUE(LoadImageBits(Path("a").c_str(), pixels, &w, &h, false));
        EXPECT_EQ(pixels[0], 0x80102030u);
        ASSERT_TRUE(LoadImageBits(Path("b").c_str(), pixels, &w, &h, true));
        EXPECT_EQ(pixels[0], 0x80302010u);
        EXPECT_FALSE(LoadImageBits(Path("missing").c_str(), pixels, &w, &h, false));
        DropImagesDecodedAhead();
    }
    // Outside a batch the picture is decoded ahead all the same, swapped as asked.
    WriteTga("c.tga", 1, 1, 0x80102030);
    DecodeImageAhead(Path("c"), true);
    std::filesystem::remove(Path("c.tga"));
    ASSERT_TRUE(LoadImageBits(Path("c").c_str(), pixels, &w, &h, true));
    EXPECT_EQ(pixels[0], 0x80302010u);
}

TEST_F(ImageFiles, ADecodeBatchWithoutHelpersLetsTheLoadDecodeAndFreesWhatNobodyTook)
{
    WriteTga("a.tga", 1, 1, 0xFF0000FF);
    WriteTga("left.tga", 1, 1, 0xFF00FF00);
    std::unique_ptr<uint32_t[]> pixels;
    int w = 0;
    int h = 0;
    {
        // With 0 helpers the batch decodes nothing ahead: the load of a does the work itself. The
        // other picture is not asked for in time and goes with the batch, so the load after the
        // block reads it from the disk.
        DecodeBatch batch({Path("a"), Path("left")}, 0);
        ASSERT_TRUE(LoadImageBits(Path("a").c_str(), pixels, &w, &h, false));
        EXPECT_EQ(pixels[0], 0xFF0000FFu);
        EXPECT_EQ(batch.DecodedByHelpers(), 0);
    }
    ASSERT_TRUE(LoadImageBits(Path("left").c_str(), pixels, &w, &h, false));
    EXPECT_EQ(pixels[0], 0xFF00FF00u);
}

TEST_F(ImageFiles, AJpgThatNeverDecodesIsGivenUp)
{
    // 64 equal bytes are no JPEG. The request says .png, but the extension is dropped and the .jpg
    // is tried; the load must come to an end with false and no pixels.
    Write("broken.jpg", Bytes(64, 0x17));
    std::unique_ptr<uint32_t[]> pixels;
    int w = 0;
    int h = 0;
    EXPECT_FALSE(LoadImageBits(Path("broken.png").c_str(), pixels, &w, &h, false));
    EXPECT_EQ(pixels, nullptr);
}

TEST_F(ImageFiles, LoadImageWithAlphaTakesTheCompanionsFirstByte)
{
    // The companion's lowest byte becomes the alpha: 0x11AABBCC with 0x00123456 gives 0x56AABBCC.
    // Its own alpha byte is not used.
    WriteTga("big.tga", 64, 64, 0x11AABBCC);
    WriteTga("small_.tga", 32, 32, 0xFF000077);
    WriteTga("big_.tga", 64, 64, 0x00123456);
    int w = 0;
    int h = 0;

    // A companion of another size is not applied.
    auto pixels = LoadImageWithAlpha(Path("big.tga").c_str(), Path("small_.tga").c_str(), &w, &h, false);
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(w, 64);
    EXPECT_EQ(h, 64);
    EXPECT_EQ(pixels[0], 0x11AABBCCu);

    pixels = LoadImageWithAlpha(Path("big.tga").c_str(), Path("big_.tga").c_str(), &w, &h, false);
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(pixels[4095], 0x56AABBCCu);
    // Swapped, the first byte is the red one.
    pixels = LoadImageWithAlpha(Path("big.tga").c_str(), Path("big_.tga").c_str(), &w, &h, true);
    // With red and blue exchanged the companion reads 0x00563412, so its lowest byte is 0x12, and
    // the colours turn from AABBCC to CCBBAA.
    EXPECT_EQ(pixels[0], 0x12CCBBAAu);

    // Without a colour picture the companion alone, its alpha from its own first byte.
    pixels = LoadImageWithAlpha(Path("none.tga").c_str(), Path("small_.tga").c_str(), &w, &h, false);
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(w, 32);
    EXPECT_EQ(pixels[0], 0x77000077u);

    // One of the two pictures is enough. Null comes back when neither can be loaded.
    EXPECT_NE(LoadImageWithAlpha(Path("big.tga").c_str(), Path("none_.tga").c_str(), &w, &h, false), nullptr);
    EXPECT_NE(LoadImageWithAlpha(Path("big.tga").c_str(), nullptr, &w, &h, false), nullptr);
    EXPECT_EQ(LoadImageWithAlpha(Path("none.tga").c_str(), Path("none_.tga").c_str(), &w, &h, false), nullptr);
    EXPECT_EQ(LoadImageWithAlpha(Path("none.tga").c_str(), "", &w, &h, false), nullptr);
}

TEST(AlphaCompanion, UnderscoreBeforeTheExtension)
{
    // The last dot of the file name decides, so a.b.jpg keeps its first dot. Both slash and
    // backslash end a folder, and the dot in set.v2 is not taken for an extension.
    EXPECT_EQ(AlphaCompanionPath("images/a.png"), "images/a_.png");
    EXPECT_EQ(AlphaCompanionPath("images/a"), "images/a_");
    EXPECT_EQ(AlphaCompanionPath("set.v2\\a"), "set.v2\\a_");
    EXPECT_EQ(AlphaCompanionPath("a.b.jpg"), "a.b_.jpg");
}

uint32_t LE32(const Bytes& b, size_t at)
{
    // The casts come before the shifts: a byte of 0x80 or more, promoted to int, would shift into
    // the sign bit. The caller makes sure that at + 3 lies within b.
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}

TEST_F(ImageFiles, WriteBmpFileSizesAndHeader)
{
    struct Case {
        int w;
        int h;
        uint32_t fileSize;
    };
    // Rows are 3 bytes per pixel rounded up to a multiple of 4, after a 54-byte header: 3 by 2
    // gives 9, padded to 12, times 2 plus 54 = 78; 5 by 3 gives 16 * 3 + 54 = 102.
    const Case cases[] = {{3, 2, 78}, {4, 1, 66}, {1, 1, 58}, {5, 3, 102}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        std::vector<uint32_t> pixels(size_t(c.w * c.h), 0xFF804020);
        ASSERT_TRUE(WriteBmpFile(pixels.data(), c.w, c.h, c.w * 4, Path("s.bmp").c_str(), false));
        const Bytes b = Read("s.bmp");
        ASSERT_EQ(b.size(), c.fileSize);
        EXPECT_EQ(b[0], 'B');
        EXPECT_EQ(b[1], 'M');
        // File size, a reserved 0, pixel offset 54 = 14 + 40, header size, width and height, then
        // one plane, 24 bits, no compression and the size of the pixel data.
        EXPECT_EQ(LE32(b, 2), c.fileSize);
        EXPECT_EQ(LE32(b, 6), 0u);
        EXPECT_EQ(LE32(b, 10), 54u);
        EXPECT_EQ(LE32(b, 14), 40u);
        EXPECT_EQ(LE32(b, 18), uint32_t(c.w));
        EXPECT_EQ(LE32(b, 22), uint32_t(c.h));
        EXPECT_EQ(b[26] | b[27] << 8, 1);
        EXPECT_EQ(b[28] | b[29] << 8, 24);
        EXPECT_EQ(LE32(b, 30), 0u);
        EXPECT_EQ(LE32(b, 34), c.fileSize - 54);
    }
}

TEST_F(ImageFiles, WriteBmpFileRowsPaddingStrideAndOrder)
{
    // 3 x 2 with a stride of 4 pixels; the fourth pixel of each row must not be written.
    const std::vector<uint32_t> pixels = {0xFF010203, 0xFF040506, 0xFF070809, 0xFFEEEEEE,
                                          0xFF0A0B0C, 0xFF0D0E0F, 0xFF101112, 0xFFEEEEEE};
    // The stride is in bytes, so the second row starts at pixel 4. Alpha is dropped and each pixel
    // is written blue first: 0xFF010203 becomes 3, 2, 1. Nine bytes are padded with three zeros.
    ASSERT_TRUE(WriteBmpFile(pixels.data(), 3, 2, 16, Path("a.bmp").c_str(), false));
    const Bytes a = Read("a.bmp");
    ASSERT_EQ(a.size(), 78u);
    const Bytes row0 = {3, 2, 1, 6, 5, 4, 9, 8, 7, 0, 0, 0};
    const Bytes row1 = {0x0C, 0x0B, 0x0A, 0x0F, 0x0E, 0x0D, 0x12, 0x11, 0x10, 0, 0, 0};
    EXPECT_EQ(Bytes(a.begin() + 54, a.begin() + 66), row0);
    EXPECT_EQ(Bytes(a.begin() + 66, a.end()), row1);

    // The last argument turns the row order round: the last row of the input is written first.
    ASSERT_TRUE(WriteBmpFile(pixels.data(), 3, 2, 16, Path("r.bmp").c_str(), true));
    const Bytes r = Read("r.bmp");
    ASSERT_EQ(r.size(), 78u);
    EXPECT_EQ(Bytes(r.begin() + 54, r.begin() + 66), row1);
    EXPECT_EQ(Bytes(r.begin() + 66, r.end()), row0);
}

TEST_F(ImageFiles, WriteBmpFileRefusesWhatItCannotWrite)
{
    const uint32_t pixel = 0;
    // Empty and negative sizes, a stride of 4 where 2 pixels need 8, and null pixels are refused
    // before the file is opened, which the exists check confirms.
    EXPECT_FALSE(WriteBmpFile(&pixel, 0, 1, 4, Path("z.bmp").c_str(), false));
    EXPECT_FALSE(WriteBmpFile(&pixel, 1, -1, 4, Path("z.bmp").c_str(), false));
    EXPECT_FALSE(WriteBmpFile(&pixel, 2, 1, 4, Path("z.bmp").c_str(), false));
    EXPECT_FALSE(WriteBmpFile(nullptr, 1, 1, 4, Path("z.bmp").c_str(), false));
    EXPECT_FALSE(std::filesystem::exists(mDir / "z.bmp"));
    EXPECT_FALSE(WriteBmpFile(&pixel, 1, 1, 4, Path("no/such/folder/z.bmp").c_str(), false));
}

} // namespace
} // namespace Mivo
