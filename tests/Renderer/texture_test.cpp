// OpenGL textures, images, combiners and frame buffers on the recording GL: block decoding, block
// alignment, frame-buffer binding rules, compressed files, read-back byte order, atlas pages and the
// texture work queued for the end of the frame.
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "Renderer/Renderer/DxtDecoding.h"
#include "Renderer/Renderer/OpenGl/GlFramebuffer.h"
#include "Renderer/Renderer/OpenGl/GlImage.h"
#include "Renderer/Renderer/OpenGl/GlTexture.h"
#include "Renderer/Renderer/OpenGl/GlWinRenderer.h"
#include "Renderer/Renderer/OsData.h"
#include "Renderer/Renderer/UploadQueue.h"
#include "support/GlRecordingApi.h"
#include "support/PictureFiles.h"

namespace Mivo {
namespace {

namespace E = Platform::GlEnum;

int gTextureWindowStandIn = 0;

// ---- block decoding ----

std::vector<uint8_t> Dxt1Block(uint16_t c0, uint16_t c1, uint8_t rowIndices)
{
    return {uint8_t(c0), uint8_t(c0 >> 8), uint8_t(c1), uint8_t(c1 >> 8), rowIndices, rowIndices, rowIndices,
            rowIndices};
}

// Eight alpha bytes: a0, a1 and sixteen 3-bit indices all equal.
std::vector<uint8_t> Dxt5Alpha(uint8_t a0, uint8_t a1, int index)
{
    uint64_t bits = 0;
    for (int i = 0; i < 16; ++i)
        bits |= uint64_t(index) << (3 * i);
    std::vector<uint8_t> out = {a0, a1};
    for (int i = 0; i < 6; ++i)
        out.push_back(uint8_t(bits >> (8 * i)));
    return out;
}

// Eight alpha bytes: sixteen 4-bit values all equal.
std::vector<uint8_t> Dxt3Alpha(int value)
{
    return std::vector<uint8_t>(8, uint8_t(value | (value << 4)));
}

std::vector<uint8_t> Join(std::vector<uint8_t> a, const std::vector<uint8_t>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

struct BlockCase {
    const char* mName;
    int mFormat;
    std::vector<uint8_t> mBlock;
    uint32_t mEvery; // the ARGB value of all sixteen pixels
};

TEST(DxtDecoding, UniformBlocksDecodeToTheirPaletteEntry)
{
    const uint16_t red = 0xF800, blue = 0x001F, white = 0xFFFF;
    // Red at 8 of 31: 8 x 255 / 31 = 65.8, widened to 66.
    const uint16_t darkRed = 8 << 11;
    const BlockCase cases[] = {
        {"dxt1 two thirds red, one third blue", kFormatDxt1, Dxt1Block(red, blue, 0xAA), 0xFFAA0055u},
        {"dxt1 endpoint 0", kFormatDxt1, Dxt1Block(red, blue, 0x00), 0xFFFF0000u},
        {"dxt1 endpoint 1", kFormatDxt1, Dxt1Block(red, blue, 0x55), 0xFF0000FFu},
        {"dxt1 three colours: index 3 is transparent black", kFormatDxt1, Dxt1Block(blue, red, 0xFF), 0x00000000u},
        {"dxt1 three colours: index 2 is the truncated mean", kFormatDxt1, Dxt1Block(blue, red, 0xAA), 0xFF7F007Fu},
        {"dxt1 equal endpoints count as three colours", kFormatDxt1, Dxt1Block(white, white, 0xFF), 0x00000000u},
        {"dxt5 a0 > a1, index 7", kFormatDxt5, Join(Dxt5Alpha(255, 0, 7), Dxt1Block(white, white, 0)), 0x24FFFFFFu},
        {"dxt5 a0 > a1, index 2", kFormatDxt5, Join(Dxt5Alpha(255, 0, 2), Dxt1Block(white, white, 0)), 0xDBFFFFFFu},
        {"dxt5 a0 <= a1, index 2", kFormatDxt5, Join(Dxt5Alpha(0, 255, 2), Dxt1Block(white, white, 0)), 0x33FFFFFFu},
        {"dxt5 a0 <= a1, index 6 is 0", kFormatDxt5, Join(Dxt5Alpha(0, 255, 6), Dxt1Block(white, white, 0)),
         0x00FFFFFFu},
        {"dxt5 a0 <= a1, index 7 is 255", kFormatDxt5, Join(Dxt5Alpha(0, 255, 7), Dxt1Block(white, white, 0)),
         0xFFFFFFFFu},
        // Alpha blocks always take the four-colour palette, even with c0 < c1.
        {"dxt5 four colours whatever the endpoints", kFormatDxt5,
         Join(Dxt5Alpha(255, 255, 0), Dxt1Block(blue, red, 0xFF)), 0xFFAA0055u},
        {"dxt3 4-bit alpha times 17", kFormatDxt3, Join(Dxt3Alpha(8), Dxt1Block(red, red, 0)), 0x88FF0000u},
        {"dxt2 premultiplied colour is divided back", kFormatDxt2, Join(Dxt3Alpha(8), Dxt1Block(darkRed, darkRed, 0)),
         0x887B0000u},
        {"dxt2 premultiplied saturates at 255", kFormatDxt2, Join(Dxt3Alpha(8), Dxt1Block(red, red, 0)), 0x88FF0000u},
        {"dxt4 zero alpha gives black", kFormatDxt4, Join(Dxt5Alpha(0, 0, 0), Dxt1Block(red, red, 0)), 0x00000000u},
    };
    for (const BlockCase& c : cases) {
        uint32_t out[16] = {};
        DecodeDxtBlock(c.mBlock.data(), c.mFormat, out, 16);
        for (int i = 0; i < 16; ++i)
            ASSERT_EQ(out[i], c.mEvery) << c.mName << " pixel " << i;
    }
}

TEST(DxtDecoding, IndicesRunRowByRowLowestBitsFirstAtTheOutputPitch)
{
    // Row 0: indices 0, 1, 2, 3; rows 1 to 3 all index 1.
    std::vector<uint8_t> block = {0x00, 0xF8, 0x1F, 0x00, 0xE4, 0x55, 0x55, 0x55};
    uint32_t out[4 * 6] = {};
    DecodeDxtBlock(block.data(), kFormatDxt1, out, 6 * 4);
    EXPECT_EQ(out[0], 0xFFFF0000u);
    EXPECT_EQ(out[1], 0xFF0000FFu);
    EXPECT_EQ(out[2], 0xFFAA0055u);
    EXPECT_EQ(out[3], 0xFF5500AAu);
    EXPECT_EQ(out[4], 0u) << "past the block's row";
    EXPECT_EQ(out[6], 0xFF0000FFu);
    EXPECT_EQ(out[18 + 3], 0xFF0000FFu);
}

TEST(DxtDecoding, AlignRectToBlocksWidensToWholeBlocks)
{
    struct Case {
        int x, y, w, h;
        BlockRect want;
    };
    const Case cases[] = {
        {5, 6, 3, 3, {4, 4, 4, 8}}, {0, 0, 4, 4, {0, 0, 4, 4}}, {3, 3, 1, 1, {0, 0, 4, 4}},
        {1, 2, 8, 1, {0, 0, 12, 4}}, {8, 4, 0, 0, {8, 4, 0, 0}},
    };
    for (const Case& c : cases) {
        const BlockRect got = AlignRectToBlocks(c.x, c.y, c.w, c.h);
        EXPECT_EQ(got, c.want) << c.x << "," << c.y << " " << c.w << "x" << c.h << " gave " << got.x << "," << got.y
                               << " " << got.w << "x" << got.h;
    }
}

TEST(DxtDecoding, ImagesOfOtherFormatsOrSizesAreRefused)
{
    std::vector<uint8_t> data(16 * 6, 0);
    std::vector<uint32_t> out(8 * 8);
    EXPECT_FALSE(DecodeDxtImage(kFormatDxt2, data.data(), 4, 4, 16, out.data()));
    EXPECT_FALSE(DecodeDxtImage(kFormatDxt4, data.data(), 4, 4, 16, out.data()));
    EXPECT_FALSE(DecodeDxtImage(kFormatDxt5, data.data(), 6, 8, 32, out.data()));
    EXPECT_TRUE(DecodeDxtImage(kFormatDxt5, data.data(), 8, 8, 32, out.data()));
}

TEST(DxtDecoding, ReadCompressedRectCutsTheRequestOutOfTheAlignedBlocks)
{
    // 8 x 4 DXT1: a red block, then a blue one.
    const std::vector<uint8_t> data = Join(Dxt1Block(0xF800, 0xF800, 0), Dxt1Block(0x001F, 0x001F, 0));
    const BlockRect requested{3, 1, 2, 2};
    const BlockRect aligned = AlignRectToBlocks(3, 1, 2, 2);
    uint32_t out[4] = {};
    ASSERT_TRUE(ReadCompressedRect(data.data(), kFormatDxt1, 16, requested, aligned, out));
    EXPECT_EQ(out[0], 0xFFFF0000u);
    EXPECT_EQ(out[1], 0xFF0000FFu);
    EXPECT_EQ(out[2], 0xFFFF0000u);
    EXPECT_EQ(out[3], 0xFF0000FFu);
    EXPECT_FALSE(ReadCompressedRect(data.data(), 7, 16, requested, aligned, out));
}

// ---- the renderer's textures on the recording GL ----

class GlTextureTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        OsWinData data(&gTextureWindowStandIn);
        ASSERT_TRUE(mRenderer.Init(&data, 1024, 768));
        mScratch = std::filesystem::temp_directory_path() /
                   ("qm-texture-" + std::to_string(getpid()) + "-" + std::to_string(reinterpret_cast<uintptr_t>(this)));
        std::filesystem::create_directories(mScratch);
    }
    void TearDown() override
    {
        std::error_code error;
        std::filesystem::remove_all(mScratch, error);
    }

    std::shared_ptr<GlTexture> NewTexture()
    {
        return std::static_pointer_cast<GlTexture>(mRenderer.CreateTexture());
    }
    std::shared_ptr<GlImage> NewImage() { return std::static_pointer_cast<GlImage>(mRenderer.CreateImage()); }

    std::string WriteFile(const std::string& name, const std::vector<uint8_t>& bytes)
    {
        const std::string path = (mScratch / name).string();
        WriteBinaryFile(path, bytes);
        return path;
    }

    std::string WriteTga(const std::string& name, int w, int h) { return WriteFile(name, GradientTga(w, h)); }

    size_t Count(const std::string& name) const { return mGl.GetCalls({name}).size(); }

    Platform::GlRecordingApi mGl;
    GlWinRenderer mRenderer{mGl};
    std::filesystem::path mScratch;
};

TEST_F(GlTextureTest, UtilityFramebufferIsMadeAtStartUpAndReleasedAtShutdown)
{
    ASSERT_TRUE(mRenderer.GetUtilityFramebuffer());
    EXPECT_EQ(mRenderer.GetUtilityFramebuffer()->GetName(), 100u);
    mGl.ClearCalls();
    mRenderer.Shutdown();
    EXPECT_FALSE(mRenderer.GetUtilityFramebuffer());
    const std::vector<std::string> calls = mGl.GetCalls({"DeleteFramebuffers", "DeleteContext"});
    EXPECT_EQ(calls, (std::vector<std::string>{"DeleteFramebuffers(1)", "DeleteContext()"}));
}

TEST_F(GlTextureTest, FramebufferBindsOnceAndDepthBufferTakesOnlyItsOwnSize)
{
    std::shared_ptr<GlTexture> texture = NewTexture();
    ASSERT_TRUE(texture->CreateEmpty(256, 256));
    ASSERT_TRUE(texture->Upload());

    GlFramebuffer plain(&mRenderer);
    ASSERT_TRUE(plain.Create());
    EXPECT_FALSE(plain.Unbind()) << "not bound";
    ASSERT_TRUE(plain.Bind());
    EXPECT_FALSE(plain.Bind()) << "already bound";
    EXPECT_TRUE(plain.AttachTexture(texture.get()));
    EXPECT_TRUE(plain.Unbind());
    EXPECT_FALSE(plain.Unbind());
    EXPECT_FALSE(plain.AttachTexture(texture.get())) << "not bound";

    GlFramebuffer depth(&mRenderer);
    ASSERT_TRUE(depth.CreateWithDepth(512, 512));
    ASSERT_TRUE(depth.Bind());
    mGl.ClearCalls();
    EXPECT_FALSE(depth.AttachTexture(texture.get()));
    EXPECT_EQ(Count("FramebufferTexture2D"), 0u);
    EXPECT_TRUE(depth.Unbind());

    // An incomplete frame buffer refuses the texture.
    mGl.mFramebufferStatus = E::FRAMEBUFFER_UNSUPPORTED;
    ASSERT_TRUE(plain.Bind());
    EXPECT_FALSE(plain.AttachTexture(texture.get()));
    EXPECT_TRUE(plain.Unbind());
}

TEST_F(GlTextureTest, DdsKeepsThePayloadAfterThe128ByteHeader)
{
    std::vector<uint8_t> file(128, 0xEE);
    for (int i = 0; i < 4096; ++i)
        file.push_back(uint8_t(i));
    const std::string base = (mScratch / "page").string();
    WriteFile("page.dds", file);
    std::shared_ptr<GlTexture> texture = NewTexture();
    ASSERT_TRUE(texture->LoadDds(base.c_str(), 64, 64));
    EXPECT_EQ(texture->GetByteSize(), 4096);
    EXPECT_EQ(texture->GetFormat(), ImageTexture::kFormatCompressed);
    EXPECT_EQ(texture->GetWidth(), 64);
    ASSERT_NE(texture->GetPixels(), nullptr);
    EXPECT_EQ(texture->GetPixels()[0], 0);
    EXPECT_EQ(texture->GetPixels()[4095], uint8_t(4095));
    EXPECT_EQ(mRenderer.GetUploadQueueSize(), 1u);
    mGl.ClearCalls();
    ASSERT_TRUE(mRenderer.BeginFrame());
    ASSERT_TRUE(mRenderer.EndFrame());
    EXPECT_EQ(mGl.GetCalls({"CompressedTexImage2D"}), std::vector<std::string>{"CompressedTexImage2D(64,64,4096)"});
    EXPECT_TRUE(texture->IsCreated());
    EXPECT_EQ(texture->GetPixels(), nullptr) << "the CPU copy goes once uploaded";

    // A short payload or a missing file: false, nothing queued.
    file.resize(128 + 1000);
    WriteFile("short.dds", file);
    std::shared_ptr<GlTexture> shortOne = NewTexture();
    EXPECT_FALSE(shortOne->LoadDds((mScratch / "short").string().c_str(), 64, 64));
    EXPECT_FALSE(shortOne->LoadDds((mScratch / "missing").string().c_str(), 64, 64));
    EXPECT_EQ(mRenderer.GetUploadQueueSize(), 0u);
}

TEST_F(GlTextureTest, AFrameSendsQueuedPixelsUpToItsBudgetInSlicesAndADrawSendsItsOwnAtOnce)
{
    // Pictures of twice the budget each (1024 rows of 4 KB, 2 MB a frame while the tests' clock stands still, in
    // four slices), then small ones that share a frame.
    using Queue = UploadQueue<std::shared_ptr<GlTexture>>;
    const int kRowsPerFrame = int(Queue::FirstFrameBytes() / (1024 * 4));
    const int kRowsPerSlice = int(Queue::FirstSliceBytes() / (1024 * 4));
    ASSERT_EQ(kRowsPerFrame * 2, 1024);
    ASSERT_EQ(kRowsPerSlice * 4, kRowsPerFrame);
    const auto slices = [kRowsPerSlice](int firstRow, int rows) {
        std::vector<std::string> calls;
        for (int row = firstRow; row < firstRow + rows; row += kRowsPerSlice)
            calls.push_back("TexSubImage2D(0,0," + std::to_string(row) + ",1024," + std::to_string(kRowsPerSlice) + ")");
        return calls;
    };
    std::vector<std::shared_ptr<GlImage>> large;
    for (int i = 0; i < 3; ++i) {
        large.push_back(NewImage());
        ASSERT_TRUE(large.back()->LoadFromFile(WriteTga("large" + std::to_string(i) + ".tga", 1024, 1024).c_str(), ""));
    }
    std::vector<std::shared_ptr<GlImage>> small;
    for (int i = 0; i < 4; ++i) {
        small.push_back(NewImage());
        ASSERT_TRUE(small.back()->LoadFromFile(WriteTga("small" + std::to_string(i) + ".tga", 16, 16).c_str(), ""));
    }
    ASSERT_EQ(mRenderer.GetUploadQueueSize(), 7u);
    const auto frame = [this] {
        mGl.ClearCalls();
        ASSERT_TRUE(mRenderer.BeginFrame());
        ASSERT_TRUE(mRenderer.EndFrame());
    };

    // The first picture in two frames: its storage and top half, then its bottom half. Until then it is not
    // drawable and binds nothing. Its storage takes the first slice's time (as long as a slice's pixels at the
    // first rates): one row goes with it, the slices follow from the next row on, the last as short as the
    // frame's budget leaves it.
    frame();
    std::vector<std::string> first = slices(1, 512 - kRowsPerSlice);
    first.insert(first.begin(), {"TexImage2D(0,1024,1024,0)", "TexSubImage2D(0,0,0,1024,1)"});
    first.push_back("TexSubImage2D(0,0," + std::to_string(512 - kRowsPerSlice + 1) + ",1024," +
                    std::to_string(kRowsPerSlice - 1) + ")");
    EXPECT_EQ(mGl.GetCalls({"TexImage2D", "TexSubImage2D"}), first);
    EXPECT_FALSE(large[0]->GetGlTexture()->IsCreated());
    EXPECT_EQ(large[0]->GetGlTexture()->GetId(), 0u);
    EXPECT_EQ(mRenderer.GetUploadQueueSize(), 7u);
    frame();
    EXPECT_EQ(mGl.GetCalls({"TexImage2D", "TexSubImage2D"}), slices(512, 512));
    EXPECT_TRUE(large[0]->GetGlTexture()->IsCreated());
    EXPECT_EQ(large[0]->GetGlTexture()->GetPixels(), nullptr) << "the CPU copy goes once uploaded";
    EXPECT_EQ(mRenderer.GetUploadQueueSize(), 6u);

    // The second one half sent, then a draw wants it: the rest goes at once, the top half not again.
    frame();
    EXPECT_EQ(large[1]->GetGlTexture()->GetRowsSent(), kRowsPerFrame);
    mGl.ClearCalls();
    ASSERT_TRUE(large[1]->PrepareTexture());
    EXPECT_EQ(mGl.GetCalls({"TexImage2D", "TexSubImage2D"}),
              std::vector<std::string>{"TexSubImage2D(0,0,512,1024,512)"});
    EXPECT_TRUE(large[1]->GetGlTexture()->IsCreated());

    // A draw of one not begun sends it whole; its turn then sends nothing again, and the small ones go
    // together.
    mGl.ClearCalls();
    ASSERT_TRUE(large[2]->PrepareTexture());
    EXPECT_EQ(mGl.GetCalls({"TexImage2D", "TexSubImage2D"}), std::vector<std::string>{"TexImage2D(0,1024,1024,1)"});
    frame();
    EXPECT_EQ(Count("TexImage2D"), 4u) << "the small ones go together, the drawn one not twice";
    EXPECT_EQ(mRenderer.GetUploadQueueSize(), 0u);
    for (const auto& image : small)
        EXPECT_TRUE(image->GetGlTexture()->IsCreated());
}

// Making a picture's storage takes its share of the call's time (at the first rates, as long as sending as many
// pixels): a picture whose pixels alone fit in a slice goes whole only when its storage fits beside them, else
// its storage and first rows go in one call and the rest in the next.
TEST_F(GlTextureTest, StorageMadeForAPictureCountsInTheSliceItGoesWholeIn)
{
    const int kSliceBytes = int(UploadQueue<std::shared_ptr<GlTexture>>::FirstSliceBytes());
    struct Case {
        int w, h;
        std::vector<std::string> calls;
    };
    // 256 x 512 is a whole slice of pixels: with its storage it is two. 128 x 256 is half of one: both fit.
    ASSERT_EQ(256 * 512 * 4, kSliceBytes);
    const Case cases[] = {
        {256, 512, {"TexImage2D(0,256,512,0)", "TexSubImage2D(0,0,0,256,1)", "TexSubImage2D(0,0,1,256,511)"}},
        {128, 256, {"TexImage2D(0,128,256,1)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        std::shared_ptr<GlImage> image = NewImage();
        ASSERT_TRUE(image->LoadFromFile(WriteTga("picture.tga", c.w, c.h).c_str(), ""));
        mGl.ClearCalls();
        ASSERT_TRUE(mRenderer.BeginFrame());
        ASSERT_TRUE(mRenderer.EndFrame());
        EXPECT_EQ(mGl.GetCalls({"TexImage2D", "TexSubImage2D"}), c.calls);
        EXPECT_TRUE(image->GetGlTexture()->IsCreated());
        EXPECT_EQ(mRenderer.GetUploadQueueSize(), 0u);
    }
}

TEST_F(GlTextureTest, PixelsWrittenDuringASlicedUploadAreSentAgainAndAReleaseDropsIt)
{
    std::shared_ptr<GlImage> image = NewImage();
    ASSERT_TRUE(image->LoadFromFile(WriteTga("large.tga", 1024, 1024).c_str(), ""));
    ASSERT_TRUE(mRenderer.BeginFrame());
    ASSERT_TRUE(mRenderer.EndFrame());
    const std::shared_ptr<GlTexture> texture = image->GetGlTexture();
    ASSERT_GT(texture->GetRowsSent(), 0);

    // Another writer (an atlas entry copied in) after the top half went: the upload starts over, the frame's
    // rows from the top again into the storage already made.
    texture->GetPixels()[0] = 0x12;
    mGl.ClearCalls();
    ASSERT_TRUE(mRenderer.BeginFrame());
    ASSERT_TRUE(mRenderer.EndFrame());
    std::vector<std::string> again;
    const int rowsPerSlice = int(UploadQueue<std::shared_ptr<GlTexture>>::FirstSliceBytes() / (1024 * 4));
    for (int row = 0; row < 512; row += rowsPerSlice)
        again.push_back("TexSubImage2D(0,0," + std::to_string(row) + ",1024," + std::to_string(rowsPerSlice) + ")");
    EXPECT_EQ(mGl.GetCalls({"TexImage2D", "TexSubImage2D"}), again);
    EXPECT_FALSE(texture->IsCreated());

    // Released half sent: its storage goes back to the renderer (kept for the next picture of its size), and
    // nothing of it stays queued.
    mGl.ClearCalls();
    texture->Reset();
    EXPECT_EQ(Count("DeleteTextures"), 0u);
    EXPECT_EQ(mRenderer.GetKeptTextureCount(), 1u);
    EXPECT_EQ(texture->GetRowsSent(), 0);
    EXPECT_EQ(mRenderer.GetUploadQueueSize(), 0u);
}

// A released picture's storage serves the next picture of its size: its pixels go into it whole or in slices,
// no storage made. Kept up to a bound in bytes (the oldest let go first); small pictures and render targets
// are deleted as before; names let go on another thread are kept at the frame end; the kept names go with the
// context.
TEST_F(GlTextureTest, ReleasedStorageServesTheNextPictureOfItsSizeWithinTheBoundUntilTheContextGoes)
{
    using Calls = std::vector<std::string>;
    const auto uploaded = [this](int w, int h) {
        std::shared_ptr<GlTexture> texture = NewTexture();
        EXPECT_TRUE(texture->CreateEmpty(w, h));
        EXPECT_TRUE(texture->Upload());
        return texture;
    };
    const auto calls = [this] { return mGl.GetCalls({"GenTextures", "TexImage2D", "TexSubImage2D", "DeleteTextures"}); };
    const auto deleted = [](unsigned name) { return "DeleteTextures(1," + std::to_string(name) + ")"; };
    const size_t kMb = size_t(1) << 20;
    ASSERT_EQ(mRenderer.GetKeptTextureBound(), GlRenderer::kDefaultKeptTextureBound);

    // Kept, then taken by a picture of its size: the pixels sent into it, nothing made.
    std::shared_ptr<GlTexture> a = uploaded(512, 512);
    const unsigned aName = a->GetId();
    mGl.ClearCalls();
    a->Reset();
    EXPECT_EQ(calls(), Calls{});
    EXPECT_EQ(mRenderer.GetKeptTextureCount(), 1u);
    EXPECT_EQ(mRenderer.GetKeptTextureBytes(), kMb);
    std::shared_ptr<GlTexture> b = NewTexture();
    ASSERT_TRUE(b->CreateEmpty(512, 512));
    EXPECT_EQ(b->GetStorageBytesToMake(), 0u);
    mGl.ClearCalls();
    ASSERT_TRUE(b->Upload());
    EXPECT_EQ(b->GetId(), aName);
    EXPECT_EQ(calls(), Calls{"TexSubImage2D(0,0,0,512,512)"});
    EXPECT_EQ(mRenderer.GetKeptTextureCount(), 0u);
    EXPECT_EQ(mRenderer.GetKeptTextureBytes(), 0u);

    // Another size makes its own; a small picture and a render target are deleted.
    b->Reset();
    mGl.ClearCalls();
    std::shared_ptr<GlTexture> c = uploaded(512, 256);
    EXPECT_EQ(calls(), (Calls{"GenTextures(1)", "TexImage2D(0,512,256,1)"}));
    std::shared_ptr<GlTexture> small = uploaded(64, 64);
    std::shared_ptr<GlTexture> target = NewTexture();
    ASSERT_TRUE(target->CreateRenderTarget(512, 512, 0));
    const unsigned smallName = small->GetId(), targetName = target->GetId();
    mGl.ClearCalls();
    small->Reset();
    target->Reset();
    EXPECT_EQ(mGl.GetCalls({"DeleteTextures"}), (Calls{deleted(smallName), deleted(targetName)}));
    EXPECT_EQ(mRenderer.GetKeptTextureCount(), 1u);

    // The bound: past it the oldest goes; one larger than the bound is not kept at all; 0 keeps nothing.
    const unsigned cName = c->GetId();
    c->Reset();
    EXPECT_EQ(mRenderer.GetKeptTextureBytes(), kMb + kMb / 2);
    mRenderer.SetKeptTextureBound(2 * kMb);
    std::shared_ptr<GlTexture> d = uploaded(512, 512);
    EXPECT_EQ(d->GetId(), aName);
    std::shared_ptr<GlTexture> e = uploaded(512, 512);
    const unsigned eName = e->GetId();
    std::shared_ptr<GlTexture> large = uploaded(1024, 1024);
    mGl.ClearCalls();
    d->Reset();
    e->Reset();
    EXPECT_EQ(mGl.GetCalls({"DeleteTextures"}), Calls{deleted(cName)}) << "the oldest";
    EXPECT_EQ(mRenderer.GetKeptTextureCount(), 2u);
    EXPECT_EQ(mRenderer.GetKeptTextureBytes(), 2 * kMb);
    const unsigned largeName = large->GetId();
    mGl.ClearCalls();
    large->Reset();
    EXPECT_EQ(mGl.GetCalls({"DeleteTextures"}), Calls{deleted(largeName)});
    mGl.ClearCalls();
    mRenderer.SetKeptTextureBound(0);
    EXPECT_EQ(mGl.GetCalls({"DeleteTextures"}), (Calls{deleted(aName), deleted(eName)}));
    EXPECT_EQ(mRenderer.GetKeptTextureCount(), 0u);
    EXPECT_EQ(mRenderer.GetKeptTextureBytes(), 0u);
    mRenderer.SetKeptTextureBound(GlRenderer::kDefaultKeptTextureBound);

    // A large picture let go on another thread (no current context) is kept at the frame end, and the next
    // one of its size goes up in slices into its storage.
    std::shared_ptr<GlImage> first = NewImage();
    ASSERT_TRUE(first->LoadFromFile(WriteTga("first.tga", 1024, 1024).c_str(), ""));
    ASSERT_TRUE(first->PrepareTexture());
    const unsigned firstName = first->GetGlTexture()->GetId();
    // Its turn in the queue passes, so that the image holds the last reference.
    ASSERT_TRUE(mRenderer.BeginFrame());
    ASSERT_TRUE(mRenderer.EndFrame());
    mGl.mContextCurrent = false;
    first.reset();
    mGl.mContextCurrent = true;
    EXPECT_EQ(mRenderer.GetDeletionQueueSize(), 1u);
    std::shared_ptr<GlImage> next = NewImage();
    ASSERT_TRUE(next->LoadFromFile(WriteTga("next.tga", 1024, 1024).c_str(), ""));
    mGl.ClearCalls();
    ASSERT_TRUE(mRenderer.BeginFrame());
    ASSERT_TRUE(mRenderer.EndFrame());
    const int rowsPerSlice = int(UploadQueue<std::shared_ptr<GlTexture>>::FirstSliceBytes() / (1024 * 4));
    Calls slices;
    for (int row = 0; row < 512; row += rowsPerSlice)
        slices.push_back("TexSubImage2D(0,0," + std::to_string(row) + ",1024," + std::to_string(rowsPerSlice) + ")");
    EXPECT_EQ(calls(), slices);
    EXPECT_EQ(mRenderer.GetDeletionQueueSize(), 0u);
    ASSERT_TRUE(next->PrepareTexture());
    EXPECT_EQ(next->GetGlTexture()->GetId(), firstName);
    EXPECT_EQ(mRenderer.GetKeptTextureCount(), 0u);

    // The context goes: the kept names are deleted with it, and none is kept after.
    std::shared_ptr<GlTexture> last = uploaded(512, 512);
    const unsigned lastName = last->GetId();
    last->Reset();
    mGl.ClearCalls();
    mRenderer.Shutdown();
    const Calls gone = mGl.GetCalls({"DeleteTextures", "DeleteContext"});
    const auto lastGone = std::find(gone.begin(), gone.end(), deleted(lastName));
    EXPECT_LT(lastGone - gone.begin(), std::find(gone.begin(), gone.end(), "DeleteContext()") - gone.begin());
    EXPECT_EQ(mRenderer.GetKeptTextureCount(), 0u);
    next.reset();
    EXPECT_EQ(mRenderer.GetKeptTextureCount(), 0u);
}

TEST_F(GlTextureTest, UploadSendsBytesRedGreenBlueAlphaAndReadBackAnswersArgb)
{
    std::shared_ptr<GlImage> image = NewImage();
    // Bytes red, green, blue, alpha of two pixels: opaque red, half-transparent blue.
    const uint32_t rgba[2] = {0xFF0000FFu, 0x80FF0000u};
    ASSERT_TRUE(image->SetBits(2, 1, rgba));
    uint32_t waiting[2] = {};
    ASSERT_TRUE(image->ReadPixels(0, 0, 2, 1, waiting));
    EXPECT_EQ(waiting[0], 0xFFFF0000u);
    EXPECT_EQ(waiting[1], 0x800000FFu);

    mGl.ClearCalls();
    ASSERT_TRUE(image->PrepareTexture());
    const unsigned name = image->GetGlTexture()->GetId();
    EXPECT_EQ(mGl.GetCalls({"TexImage2D"}), std::vector<std::string>{"TexImage2D(0,2,1,1)"});

    // The driver hands the rectangle back as bytes red, green, blue, alpha through the utility frame buffer.
    mGl.mReadPixelsBytes = {0xFF, 0x00, 0x00, 0xFF, 0x00, 0x00, 0xFF, 0x80};
    mGl.ClearCalls();
    uint32_t uploaded[2] = {};
    ASSERT_TRUE(image->ReadPixels(0, 0, 2, 1, uploaded));
    EXPECT_EQ(uploaded[0], 0xFFFF0000u);
    EXPECT_EQ(uploaded[1], 0x800000FFu);
    const std::vector<std::string> expected = {"BindFramebuffer(100)", "FramebufferTexture2D(" + std::to_string(name) + ")",
                                               "CheckFramebufferStatus()", "ReadPixels(0,0,2,1)", "BindFramebuffer(0)"};
    EXPECT_EQ(mGl.GetCalls({"BindFramebuffer", "FramebufferTexture2D", "CheckFramebufferStatus", "ReadPixels"}),
              expected);
    EXPECT_EQ(GlFramebuffer::GetBound(), nullptr);

    uint32_t untouched[2] = {7, 7};
    EXPECT_FALSE(image->GetGlTexture()->ReadPixels(1, 0, 2, 1, untouched));
    EXPECT_FALSE(image->GetGlTexture()->ReadPixels(-1, 0, 1, 1, untouched));
    EXPECT_EQ(untouched[0], 7u);
}

TEST_F(GlTextureTest, PictureSizeRoundsUpOnlyWithoutNonPowerOfTwoSupport)
{
    const std::string path = WriteTga("picture.tga", 100, 60);
    for (bool npot : {true, false}) {
        Platform::GlRecordingApi gl;
        if (!npot)
            gl.mExtensions = "GL_ARB_multitexture GL_EXT_framebuffer_object";
        GlWinRenderer renderer(gl);
        OsWinData data(&gTextureWindowStandIn);
        ASSERT_TRUE(renderer.Init(&data, 1024, 768));
        auto image = std::static_pointer_cast<GlImage>(renderer.CreateImage());
        ASSERT_TRUE(image->LoadFromFile(path.c_str(), nullptr)) << npot;
        EXPECT_EQ(image->mWidth, 100);
        EXPECT_EQ(image->mHeight, 60);
        EXPECT_TRUE(image->IsTextureCurrent());
        const std::shared_ptr<GlTexture>& texture = image->GetGlTexture();
        ASSERT_TRUE(texture);
        EXPECT_EQ(texture->GetWidth(), npot ? 100 : 128);
        EXPECT_EQ(texture->GetHeight(), npot ? 60 : 64);
        const Quad& tc = image->mTexCoords;
        EXPECT_FLOAT_EQ(tc.mCorners[2].x, npot ? 1.0f : 100.0f / 128.0f);
        EXPECT_FLOAT_EQ(tc.mCorners[2].y, npot ? 1.0f : 60.0f / 64.0f);
        // The picture sits in the top-left corner, its pixels as ARGB.
        uint32_t corner[2] = {};
        ASSERT_TRUE(texture->ReadPixels(99, 59, 1, 1, corner));
        EXPECT_EQ(corner[0], 0xFF633B00u);
        if (!npot) {
            ASSERT_TRUE(texture->ReadPixels(100, 60, 1, 1, corner));
            EXPECT_EQ(corner[0], 0u);
        }
        image.reset();
    }
}

// A draw blends unless blending could change nothing: a picture whose own texture is wholly opaque, drawn at
// full alpha under the usual alpha blend.
TEST_F(GlTextureTest, OnlyWhollyOpaquePicturesAtFullAlphaUnderTheUsualBlendDrawUnblended)
{
    std::vector<uint8_t> oneSeeThrough = GradientTga(16, 8);
    oneSeeThrough[18 + 5 * 4 + 3] = 0x80;
    const std::string opaque = WriteTga("opaque.tga", 16, 8);
    const std::string odd = WriteTga("odd.tga", 10, 6);
    const std::string seeThrough = WriteFile("see-through.tga", oneSeeThrough);
    struct Case {
        const char* what;
        std::string path;
        bool padded;
        int argb;
        int src, dst;
        bool blends;
    };
    const Case cases[] = {
        {"opaque at full alpha", opaque, false, int(0xFFFFFFFFu), BLEND_SRC_ALPHA, BLEND_INV_SRC_ALPHA, false},
        {"premultiplied blend", opaque, false, int(0xFF808080u), BLEND_ONE, BLEND_INV_SRC_ALPHA, false},
        {"faded", opaque, false, int(0xFEFFFFFFu), BLEND_SRC_ALPHA, BLEND_INV_SRC_ALPHA, true},
        {"additive", opaque, false, int(0xFFFFFFFFu), BLEND_SRC_ALPHA, BLEND_ONE, true},
        {"one see-through pixel", seeThrough, false, int(0xFFFFFFFFu), BLEND_SRC_ALPHA, BLEND_INV_SRC_ALPHA, true},
        // Rounded up to powers of two, the texture's empty margin is sampled at the picture's edges.
        {"padded texture", odd, true, int(0xFFFFFFFFu), BLEND_SRC_ALPHA, BLEND_INV_SRC_ALPHA, true},
    };
    for (const Case& c : cases) {
        Platform::GlRecordingApi gl;
        if (c.padded)
            gl.mExtensions = "GL_ARB_multitexture GL_EXT_framebuffer_object";
        GlWinRenderer renderer(gl);
        OsWinData data(&gTextureWindowStandIn);
        ASSERT_TRUE(renderer.Init(&data, 1024, 768));
        std::shared_ptr<Image> image = renderer.CreateImage();
        ASSERT_TRUE(image->LoadFromFile(c.path.c_str(), nullptr)) << c.what;
        renderer.ResetClipRect();
        renderer.SetBlendFunc(c.src, c.dst);
        renderer.SetBlendEnabled(!c.blends);
        for (int draw = 0; draw < 2; ++draw) {
            gl.ClearCalls();
            Mivo::DrawImageParams params;
            params.mFlags = DRAWIMAGE_COLOR | DRAWIMAGE_BLEND;
            params.mColor = c.argb;
            if (draw == 0)
                renderer.DrawImageParams(image.get(), 0, 0, &params);
            else
                renderer.DrawImage(image.get(), 0, 0, c.argb);
            const std::vector<std::string> calls = gl.GetCalls({"Enable", "Disable"});
            const std::string blend = c.blends ? "Enable(0xbe2)" : "Disable(0xbe2)";
            EXPECT_EQ(std::count(calls.begin(), calls.end(), blend), 1) << c.what << " draw " << draw;
            renderer.SetBlendEnabled(!c.blends);
        }
        image.reset();
    }
}

TEST_F(GlTextureTest, MissingPictureDrawsAsRedAndBlueCheckerboardQueuedForTheFrameEnd)
{
    // Loading on a thread without the context: nothing reaches GL until the main thread ends its frame.
    mGl.mContextCurrent = false;
    mGl.ClearCalls();
    std::shared_ptr<GlImage> image = NewImage();
    EXPECT_FALSE(image->LoadFromFile((mScratch / "missing").string().c_str(), nullptr));
    EXPECT_EQ(image->mWidth, 32);
    EXPECT_EQ(image->mHeight, 32);
    EXPECT_TRUE(image->IsTextureCurrent());
    EXPECT_FALSE(image->PrepareTexture());
    EXPECT_EQ(mRenderer.GetUploadQueueSize(), 1u);
    EXPECT_EQ(Count("GenTextures"), 0u);
    uint32_t pixels[2] = {};
    ASSERT_TRUE(image->ReadPixels(0, 0, 2, 1, pixels));
    EXPECT_EQ(pixels[0], 0xFF0000FFu) << "row + column even: blue";
    EXPECT_EQ(pixels[1], 0xFFFF0000u) << "odd: red";

    mGl.mContextCurrent = true;
    ASSERT_TRUE(mRenderer.BeginFrame());
    EXPECT_EQ(Count("TexImage2D"), 0u);
    ASSERT_TRUE(mRenderer.EndFrame());
    EXPECT_EQ(mGl.GetCalls({"TexImage2D"}), std::vector<std::string>{"TexImage2D(0,32,32,1)"});
    EXPECT_EQ(mRenderer.GetUploadQueueSize(), 0u);
    EXPECT_TRUE(image->GetGlTexture()->IsCreated());

    // Released off the GL thread: the name waits for the frame end too.
    const unsigned name = image->GetGlTexture()->GetId();
    mGl.mContextCurrent = false;
    image.reset();
    EXPECT_EQ(Count("DeleteTextures"), 0u);
    mGl.mContextCurrent = true;
    ASSERT_TRUE(mRenderer.BeginFrame());
    ASSERT_TRUE(mRenderer.EndFrame());
    EXPECT_EQ(mGl.GetCalls({"DeleteTextures"}), std::vector<std::string>{"DeleteTextures(1," + std::to_string(name) + ")"});
}

TEST_F(GlTextureTest, AtlasPageUploadsOnceAfterItsLastEntry)
{
    const std::string picture = WriteTga("entry.tga", 8, 4);
    std::shared_ptr<GlTexture> page = NewTexture();
    ASSERT_TRUE(page->CreateEmpty(16, 16));
    page->SetRequestedVersion(2);
    std::shared_ptr<GlImage> plain = NewImage(), turned = NewImage();
    for (const auto& image : {plain, turned}) {
        ASSERT_TRUE(image->SetTexture(page));
        EXPECT_FALSE(image->IsTextureCurrent()) << "waits for its pixels";
    }
    plain->SetAtlasPlacement(0, 0, false, 8, 4);
    turned->SetAtlasPlacement(10, 0, true, 8, 4);

    ASSERT_TRUE(plain->LoadFromFile(picture.c_str(), nullptr));
    EXPECT_TRUE(plain->IsTextureCurrent());
    EXPECT_EQ(mRenderer.GetUploadQueueSize(), 0u);
    EXPECT_FALSE(page->Upload()) << "one entry still missing";
    EXPECT_NE(page->GetPixels(), nullptr);

    ASSERT_TRUE(turned->LoadFromFile(picture.c_str(), nullptr));
    EXPECT_TRUE(turned->IsTextureCurrent());
    EXPECT_EQ(turned->mWidth, 8);
    EXPECT_EQ(turned->mHeight, 4);
    EXPECT_EQ(turned->mStageCount, 1);
    // The turned entry covers 4 x 8 page pixels at (10, 0); its top-left corner is the region's top-right.
    EXPECT_FLOAT_EQ(turned->mTexCoords.mCorners[0].x, 14.0f / 16.0f);
    EXPECT_FLOAT_EQ(turned->mTexCoords.mCorners[0].y, 0.0f);
    EXPECT_EQ(mRenderer.GetUploadQueueSize(), 1u);

    // Both read back upright: pixel (x, y) has red x and green y.
    for (const auto& image : {plain, turned}) {
        std::vector<uint32_t> bits(8 * 4);
        ASSERT_TRUE(image->GetBits(bits.data(), int(bits.size() * 4)));
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 8; ++x)
                ASSERT_EQ(bits[size_t(y * 8 + x)], 0xFF000000u | uint32_t(x << 16) | uint32_t(y << 8))
                    << (image == turned ? "turned " : "plain ") << x << "," << y;
    }
    mGl.ClearCalls();
    ASSERT_TRUE(mRenderer.BeginFrame());
    ASSERT_TRUE(mRenderer.EndFrame());
    EXPECT_EQ(mGl.GetCalls({"TexImage2D"}), std::vector<std::string>{"TexImage2D(0,16,16,1)"});
}

// Positions and sizes near the int limits come from data files; a sum that wrapped round would
// pass as inside the page and write or read far outside it.
TEST_F(GlTextureTest, PlacementsAndReadsNearTheIntLimitsAreRefused)
{
    const std::string picture = WriteTga("entry.tga", 8, 4);
    struct Placement {
        int x, y;
        bool rotated;
    };
    const Placement placements[] = {
        {2147483640, 0, false}, {0, 2147483640, false}, {2147483645, 0, true}, {-8, 0, false}, {0, 10, true},
    };
    for (const Placement& p : placements) {
        SCOPED_TRACE(std::to_string(p.x) + "," + std::to_string(p.y) + (p.rotated ? " turned" : ""));
        std::shared_ptr<GlTexture> page = NewTexture();
        ASSERT_TRUE(page->CreateEmpty(16, 16));
        std::shared_ptr<GlImage> image = NewImage();
        ASSERT_TRUE(image->SetTexture(page));
        image->SetAtlasPlacement(p.x, p.y, p.rotated, 8, 4);
        EXPECT_FALSE(image->LoadFromFile(picture.c_str(), nullptr));
        EXPECT_EQ(std::vector<uint8_t>(page->GetPixels(), page->GetPixels() + 16 * 16 * 4),
                  std::vector<uint8_t>(16 * 16 * 4, 0))
            << "nothing copied";
    }

    std::shared_ptr<GlTexture> page = NewTexture();
    ASSERT_TRUE(page->CreateEmpty(16, 16));
    std::vector<uint32_t> out(16);
    const int reads[][4] = {
        {2147483640, 0, 16, 1}, {0, 2147483640, 1, 16}, {1, 0, 2147483647, 1}, {0, 1, 1, 2147483647}, {-1, 0, 1, 1},
    };
    for (const auto& r : reads)
        EXPECT_FALSE(page->ReadPixels(r[0], r[1], r[2], r[3], out.data())) << r[0] << "," << r[1];
    EXPECT_TRUE(page->ReadPixels(15, 0, 1, 16, out.data()));
}

TEST_F(GlTextureTest, RenderTargetImageIsAPowerOfTwoShownUpright)
{
    std::shared_ptr<GlImage> image = NewImage();
    ASSERT_TRUE(image->Create(800, 600));
    const std::shared_ptr<GlTexture>& texture = image->GetGlTexture();
    EXPECT_EQ(texture->GetWidth(), 1024);
    EXPECT_EQ(texture->GetHeight(), 1024);
    EXPECT_TRUE(texture->mIsRenderTarget);
    EXPECT_EQ(image->mRowOffset, 424);
    const Quad& tc = image->mTexCoords;
    EXPECT_FLOAT_EQ(tc.mCorners[0].x, 0.0f);
    EXPECT_FLOAT_EQ(tc.mCorners[0].y, 0.5859375f);
    EXPECT_FLOAT_EQ(tc.mCorners[2].x, 0.78125f);
    EXPECT_FLOAT_EQ(tc.mCorners[2].y, 0.0f);
    EXPECT_EQ(GlFramebuffer::GetBound(), nullptr);

    // Rows come back top to bottom: image row 0 is GL row 1023, the last texture row.
    mGl.ClearCalls();
    std::vector<uint32_t> row(800);
    ASSERT_TRUE(image->ReadPixels(0, 424, 800, 1, row.data()));
    EXPECT_EQ(mGl.GetCalls({"ReadPixels"}), std::vector<std::string>{"ReadPixels(0,599,800,1)"});

    // An incomplete frame buffer fails the creation and leaves the texture empty.
    mGl.mFramebufferStatus = E::FRAMEBUFFER_UNSUPPORTED;
    std::shared_ptr<GlImage> failed = NewImage();
    EXPECT_FALSE(failed->Create(64, 64));
    ASSERT_TRUE(failed->GetGlTexture());
    EXPECT_EQ(failed->GetGlTexture()->GetId(), 0u);
    EXPECT_EQ(failed->GetGlTexture()->GetWidth(), 1);
    EXPECT_EQ(GlFramebuffer::GetBound(), nullptr);
}

// Records the stages it is applied at.
class StageProbe : public Material {
public:
    explicit StageProbe(int16_t stages) { mStageCount = stages; }
    void Unload() override {}
    bool Apply(int stage) override
    {
        mStages.push_back(stage);
        return true;
    }
    std::vector<int> mStages;
};

TEST_F(GlTextureTest, CombinerSetsTheCombineStateForEachOperation)
{
    struct Case {
        int mColorOp, mAlphaOp;
        Platform::GlEnumValue mCombineRgb, mSource0Rgb, mCombineAlpha, mSource0Alpha;
    };
    const Case cases[] = {
        {0, 2, E::MODULATE, E::TEXTURE, E::MODULATE, E::TEXTURE},
        {1, 1, E::ADD, E::TEXTURE, E::REPLACE, E::TEXTURE},
        {2, 0, E::SUBTRACT, E::PREVIOUS, E::REPLACE, E::PREVIOUS},
        // 3 keeps the previous colour and 4 takes the texture's, as SetColorOp (STAGEOP_PREVIOUS, STAGEOP_TEXTURE).
        {3, 2, E::REPLACE, E::PREVIOUS, E::MODULATE, E::TEXTURE},
        {4, 0, E::REPLACE, E::TEXTURE, E::REPLACE, E::PREVIOUS},
        {9, 9, 0, E::TEXTURE, 0, E::TEXTURE},
    };
    for (const Case& c : cases) {
        StageProbe first(2), second(1);
        std::shared_ptr<Combiner> combiner = mRenderer.CreateCombiner();
        EXPECT_EQ(combiner->mAlphaOp, 2);
        combiner->mFirst = &first;
        combiner->mSecond = &second;
        combiner->mColorOp = c.mColorOp;
        combiner->mAlphaOp = c.mAlphaOp;
        mRenderer.SetBlendFunc(BLEND_ONE, BLEND_ONE);
        mRenderer.SetBlendEnabled(false);
        mGl.ClearCalls();
        EXPECT_TRUE(combiner->Apply(1));
        EXPECT_EQ(first.mStages, std::vector<int>{1});
        EXPECT_EQ(second.mStages, std::vector<int>{3}) << "after the first material's stages";

        // The texture environment as the calls leave it.
        std::map<Platform::GlEnumValue, Platform::GlEnumValue> env;
        for (const std::string& call : mGl.GetCalls({"TexEnvi"})) {
            unsigned target = 0, name = 0, value = 0;
            ASSERT_EQ(std::sscanf(call.c_str(), "TexEnvi(0x%x,0x%x,0x%x)", &target, &name, &value), 3) << call;
            env[name] = value;
        }
        const std::string label = "colour op " + std::to_string(c.mColorOp) + ", alpha op " + std::to_string(c.mAlphaOp);
        EXPECT_EQ(env[E::TEXTURE_ENV_MODE], E::COMBINE) << label;
        EXPECT_EQ(env[E::COMBINE_RGB], c.mCombineRgb) << label;
        EXPECT_EQ(env[E::SOURCE0_RGB], c.mSource0Rgb) << label;
        EXPECT_EQ(env[E::SOURCE1_RGB], c.mSource0Rgb == E::TEXTURE ? E::PREVIOUS : E::TEXTURE) << label;
        EXPECT_EQ(env[E::OPERAND0_RGB], E::SRC_COLOR) << label;
        EXPECT_EQ(env[E::COMBINE_ALPHA], c.mCombineAlpha) << label;
        EXPECT_EQ(env[E::SOURCE0_ALPHA], c.mSource0Alpha) << label;
        EXPECT_EQ(env[E::OPERAND1_ALPHA], E::SRC_ALPHA) << label;
        int src = 0, dst = 0;
        mRenderer.GetBlendFunc(src, dst);
        EXPECT_EQ(src, BLEND_SRC_ALPHA);
        EXPECT_EQ(dst, BLEND_INV_SRC_ALPHA);
        EXPECT_EQ(Count("Enable"), 1u) << "blending on";
    }
}

} // namespace
} // namespace Mivo
