// Real OpenGL textures under Xvfb: render targets drawn upright and scaled, GetBits round trips, DXT5
// files, the start groups of the generated game data loaded through the resource manager, and
// pictures and text from that data drawn at the right pixels.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "Renderer/Renderer/DxtDecoding.h"
#include "Renderer/Renderer/OpenGl/GlFramebuffer.h"
#include "Renderer/Renderer/OpenGl/GlImage.h"
#include "Renderer/Renderer/OpenGl/GlTexture.h"
#include "Renderer/Renderer/OpenGl/GlWinRenderer.h"
#include "base/PakInterface.h"
#include "base/Utils.h"
#include "graphics/Graphics.h"
#include "graphics/SimpleFont.h"
#include "platform/GlApi.h"
#include "resources/ResourceGroups.h"
#include "resources/ResourceManager.h"
#include "resources/ResourceRecords.h"
#include "support/GameDataResources.h"
#include "support/GlDisplayFixture.h"
#include "support/PictureFiles.h"

namespace Mivo {
namespace {

class TextureDisplayTest : public GlDisplayFixture {};

// ---- render targets ----

TEST_F(TextureDisplayTest, RenderTargetIsDrawnUprightScaledAndReadsBackTopToBottom)
{
    ASSERT_TRUE(mRenderer->SupportsRenderTargets());
    std::shared_ptr<Image> target = mRenderer->CreateImage();
    ASSERT_TRUE(target->Create(800, 600));
    auto texture = std::static_pointer_cast<GlTexture>(target->GetTexture());
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->GetWidth(), 1024);
    EXPECT_EQ(texture->GetHeight(), 1024);
    EXPECT_TRUE(texture->IsCreated());
    EXPECT_EQ(target->mRowOffset, 424);

    // Red top-left, green top-right, blue bottom-left, white bottom-right quarters.
    ASSERT_TRUE(mRenderer->SetRenderTarget(target.get()));
    ASSERT_TRUE(mRenderer->BeginFrame());
    {
        Graphics g;
        g.SetColor(Color(255, 0, 0));
        g.FillRect(0, 0, 400, 300);
        g.SetColor(Color(0, 255, 0));
        g.FillRect(400, 0, 400, 300);
        g.SetColor(Color(0, 0, 255));
        g.FillRect(0, 300, 400, 300);
        g.SetColor(Color(255, 255, 255));
        g.FillRect(400, 300, 400, 300);
        // A one-pixel mark at the very top-left corner.
        g.SetColor(Color(255, 255, 0));
        g.FillRect(0, 0, 1, 1);
    }
    ASSERT_TRUE(mRenderer->EndFrame());
    ASSERT_TRUE(mRenderer->SetRenderTarget(nullptr));

    std::vector<uint32_t> bits(800 * 600);
    ASSERT_TRUE(target->GetBits(bits.data(), int(bits.size() * 4)));
    auto at = [&](int x, int y) { return bits[size_t(y) * 800 + size_t(x)]; };
    EXPECT_EQ(at(0, 0), 0xFFFFFF00u);
    EXPECT_EQ(at(1, 0), 0xFFFF0000u);
    EXPECT_EQ(at(399, 299), 0xFFFF0000u);
    EXPECT_EQ(at(400, 0), 0xFF00FF00u);
    EXPECT_EQ(at(799, 299), 0xFF00FF00u);
    EXPECT_EQ(at(0, 300), 0xFF0000FFu);
    EXPECT_EQ(at(399, 599), 0xFF0000FFu);
    EXPECT_EQ(at(799, 599), 0xFFFFFFFFu);

    // Drawn on screen scaled to 1000 x 700 at (10, 20).
    ASSERT_TRUE(mRenderer->BeginFrame());
    {
        Graphics g;
        g.SetColor(Color(255, 255, 255));
        g.DrawImageStretched(target.get(), 10, 20, 1000, 700);
    }
    const Rgb red{255, 0, 0}, green{0, 255, 0}, blue{0, 0, 255}, white{255, 255, 255}, black{0, 0, 0};
    ExpectPixel(5, 10, black);
    ExpectPixel(20, 30, red);
    ExpectPixel(500, 360, red);
    ExpectPixel(520, 360, green);
    ExpectPixel(1000, 30, green);
    ExpectPixel(20, 380, blue);
    ExpectPixel(500, 710, blue);
    ExpectPixel(1000, 710, white);
    ExpectPixel(1015, 725, black);
    ASSERT_TRUE(mRenderer->EndFrame());
}

// ---- GetBits ----

TEST_F(TextureDisplayTest, PlainImageRoundTripsBeforeAndAfterUpload)
{
    // 3 x 2 pixels given as ARGB, handed to SetBits as bytes red, green, blue, alpha.
    const uint32_t argb[6] = {0xFFFF0000u, 0xFF00FF00u, 0x800000FFu, 0xFF123456u, 0x00000000u, 0xFFFFFFFFu};
    uint32_t rgba[6];
    for (int i = 0; i < 6; ++i)
        rgba[i] = SwapRedBlue(argb[i]);
    std::shared_ptr<Image> image = mRenderer->CreateImage();
    ASSERT_TRUE(image->SetBits(3, 2, rgba));
    uint32_t waiting[6] = {};
    ASSERT_TRUE(image->GetBits(waiting, sizeof(waiting)));
    auto gl = std::static_pointer_cast<GlImage>(image);
    ASSERT_TRUE(gl->PrepareTexture());
    ASSERT_TRUE(gl->GetGlTexture()->IsCreated());
    uint32_t uploaded[6] = {};
    ASSERT_TRUE(image->GetBits(uploaded, sizeof(uploaded)));
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(waiting[i], argb[i]) << i;
        EXPECT_EQ(uploaded[i], argb[i]) << i;
    }
    // Outside the texture: false, nothing written.
    uint32_t untouched[4] = {1, 2, 3, 4};
    EXPECT_FALSE(gl->GetGlTexture()->ReadPixels(1, 0, gl->GetGlTexture()->GetWidth(), 1, untouched));
    EXPECT_EQ(untouched[0], 1u);
}

class GameDataDisplayTest : public TextureDisplayTest {
protected:
    void SetUp() override
    {
        TextureDisplayTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        const std::string error =
            mData.Open({"properties/atlases/TitleScreen_atlas.xml", "properties/atlases/FontsRes_atlas.xml"});
        ASSERT_TRUE(error.empty()) << error;
        mRm = &mData.Manager();
        // Images of the OpenGL back end load with their groups, as the game loads them.
        mData.LoadGroup("FontsRes");
    }

    void TearDown() override
    {
        mData.Close();
        TextureDisplayTest::TearDown();
    }

    // Every opaque pixel of bits (w x h, ARGB) appears at (x, y) on screen.
    void ExpectOpaquePixelsAt(const std::vector<uint32_t>& bits, int w, int h, int x, int y)
    {
        int opaque = 0, wrong = 0;
        for (int j = 0; j < h; ++j)
            for (int i = 0; i < w; ++i) {
                const uint32_t v = bits[size_t(j) * size_t(w) + size_t(i)];
                if ((v >> 24) != 0xFF)
                    continue;
                ++opaque;
                if (!Near(Pixel(x + i, y + j), FromArgb(v), 3) && ++wrong < 5)
                    ADD_FAILURE() << "pixel " << i << "," << j;
            }
        EXPECT_GT(opaque, 0);
        EXPECT_EQ(wrong, 0);
    }

    GameDataResources mData;
    ResourceManager* mRm = nullptr;
};

TEST_F(GameDataDisplayTest, RotatedAtlasEntryReadsBackUprightAndDrawsAtItsPixels)
{
    // A generated picture file that is not square, copied turned into a page as the atlas loader fills one.
    std::string path;
    int pw = 0, ph = 0;
    for (const auto& entry : mRm->GetImageMap()) {
        const auto* res = static_cast<const ImageRes*>(entry.second.get());
        if (res == nullptr || mData.Paks().FindRecord(res->mPath + ".png") == nullptr)
            continue;
        if (LoadImageWithAlpha(res->mPath.c_str(), nullptr, &pw, &ph, true) && pw != ph && pw >= 8 && ph >= 8 &&
            pw <= 400 && ph <= 400) {
            path = res->mPath;
            break;
        }
    }
    ASSERT_FALSE(path.empty());
    std::shared_ptr<ImageTexture> page = mRenderer->CreateTexture();
    ASSERT_TRUE(page->CreateEmpty(512, 512));
    page->SetRequestedVersion(1);
    std::shared_ptr<Image> image = mRenderer->CreateImage();
    ASSERT_TRUE(image->SetTexture(page));
    image->SetAtlasPlacement(7, 13, true, pw, ph);
    ASSERT_TRUE(image->LoadFromFile(path.c_str(), nullptr));
    image->UpdateTexCoords();
    Image* bar = image.get();
    ASSERT_TRUE(bar->mInAtlas && bar->mAtlasRotated);
    const int w = bar->mWidth, h = bar->mHeight;
    EXPECT_EQ(w, pw);
    std::vector<uint32_t> waiting(size_t(w) * size_t(h)), uploaded(waiting.size());
    ASSERT_TRUE(bar->GetBits(waiting.data(), int(waiting.size() * 4)));
    // The page is uploaded at the end of a frame, once the queued pixels before it have had their turn.
    for (int frame = 0; frame < 256 && !bar->GetTexture()->IsCreated(); ++frame) {
        ASSERT_TRUE(mRenderer->BeginFrame());
        ASSERT_TRUE(mRenderer->EndFrame());
    }
    ASSERT_TRUE(bar->GetTexture()->IsCreated());
    ASSERT_TRUE(bar->GetBits(uploaded.data(), int(uploaded.size() * 4)));
    EXPECT_EQ(waiting, uploaded);
    // Upright: the same pixels as the picture file.
    int fw = 0, fh = 0;
    std::unique_ptr<uint32_t[]> file = LoadImageWithAlpha(path.c_str(), nullptr, &fw, &fh, false);
    ASSERT_TRUE(file);
    EXPECT_TRUE(std::equal(uploaded.begin(), uploaded.end(), file.get()));

    ASSERT_TRUE(mRenderer->BeginFrame());
    {
        Graphics g;
        g.SetColor(Color(255, 255, 255));
        g.DrawImage(bar, 100, 200);
    }
    ExpectOpaquePixelsAt(uploaded, w, h, 100, 200);
    ASSERT_TRUE(mRenderer->EndFrame());
}

TEST_F(GameDataDisplayTest, FontFromTheGeneratedDataDrawsItsGlyphs)
{
    Font* font = mRm->RequireFont("FONT_DEFAULT");
    auto* simple = dynamic_cast<SimpleFont*>(font);
    ASSERT_NE(simple, nullptr);
    ASSERT_TRUE(simple->mImage);
    auto found = simple->mGlyphs.find(L'A');
    ASSERT_NE(found, simple->mGlyphs.end());
    const CharData glyph = *found->second;
    ASSERT_GT(glyph.mRectWidth, 0);

    // The glyph's own pixels, out of the font picture.
    Image* picture = simple->mImage.get();
    std::vector<uint32_t> all(size_t(picture->mWidth) * size_t(picture->mHeight));
    ASSERT_TRUE(mRenderer->BeginFrame());
    ASSERT_TRUE(mRenderer->EndFrame());
    ASSERT_TRUE(picture->GetBits(all.data(), int(all.size() * 4)));
    std::vector<uint32_t> bits;
    for (int j = 0; j < glyph.mRectHeight; ++j)
        for (int i = 0; i < glyph.mRectWidth; ++i)
            bits.push_back(all[size_t(glyph.mRectY + j) * size_t(picture->mWidth) + size_t(glyph.mRectX + i)]);

    ASSERT_TRUE(mRenderer->BeginFrame());
    {
        Graphics g;
        g.SetFont(font);
        g.SetColor(Color(255, 255, 255));
        std::wstring text = L"A";
        g.DrawString(text, 300, 400, -1, nullptr);
    }
    const int ascent = int(simple->GetAscent());
    ExpectOpaquePixelsAt(bits, glyph.mRectWidth, glyph.mRectHeight, 300 + glyph.mOffsetX,
                         400 + glyph.mOffsetY - ascent);
    ASSERT_TRUE(mRenderer->EndFrame());
}

// The groups the game loads first, through the resource manager as the game loads them: every image,
// atlas entries included, has its size and pixels, and a turned atlas entry reads back upright.
class StartGroupsDisplayTest : public TextureDisplayTest {
protected:
    void SetUp() override
    {
        TextureDisplayTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        const std::string error = mData.Open({});
        ASSERT_TRUE(error.empty()) << error;
        mRm = &mData.Manager();
    }

    void TearDown() override
    {
        mData.Close();
        TextureDisplayTest::TearDown();
    }

    // The image's region of a page picture, turned back upright when the atlas holds it turned; empty
    // when the page does not exist or does not hold the region.
    static std::vector<uint32_t> AtlasRegionUpright(const std::string& page, const Image& image)
    {
        int pw = 0, ph = 0;
        std::unique_ptr<uint32_t[]> pixels = LoadImageWithAlpha(page.c_str(), nullptr, &pw, &ph, false);
        const int w = image.mWidth, h = image.mHeight;
        const int cw = image.mAtlasRotated ? h : w, ch = image.mAtlasRotated ? w : h;
        if (!pixels || image.mAtlasX + cw > pw || image.mAtlasY + ch > ph)
            return {};
        std::vector<uint32_t> out(size_t(w) * size_t(h));
        for (int r = 0; r < h; ++r)
            for (int c = 0; c < w; ++c) {
                // The page holds the picture a quarter turn clockwise: picture (r, c) at page row c, column h-1-r.
                const int pr = image.mAtlasRotated ? c : r, pc = image.mAtlasRotated ? h - 1 - r : c;
                out[size_t(r) * size_t(w) + size_t(c)] =
                    pixels[size_t(image.mAtlasY + pr) * size_t(pw) + size_t(image.mAtlasX + pc)];
            }
        return out;
    }

    GameDataResources mData;
    ResourceManager* mRm = nullptr;
};

TEST_F(StartGroupsDisplayTest, EveryImageOfTheStartGroupsHasItsSizeAndPixels)
{
    for (const char* atlas : {"properties/atlases/TitleScreen_atlas.xml", "properties/atlases/Common_atlas_1.xml"})
        ASSERT_TRUE(mRm->LoadAtlasFile(atlas)) << atlas;
    for (const char* group : {"TitleScreen", "CommonGame1"})
        mData.LoadGroup(group);
    // Pages and pictures are uploaded at the ends of frames, a budget of pixels per frame.
    const auto allCreated = [this] {
        for (const auto& entry : mRm->GetImageMap()) {
            const auto* res = static_cast<const ImageRes*>(entry.second.get());
            if (res == nullptr || (res->mGroup != "TitleScreen" && res->mGroup != "CommonGame1"))
                continue;
            Image* image = mRm->GetImage(entry.first);
            if (image != nullptr && image->GetTexture() && !image->GetTexture()->IsCreated())
                return false;
        }
        return true;
    };
    for (int frame = 0; frame < 256 && !allCreated(); ++frame) {
        ASSERT_TRUE(mRenderer->BeginFrame());
        ASSERT_TRUE(mRenderer->EndFrame());
    }

    int checked = 0, inAtlas = 0;
    for (const auto& entry : mRm->GetImageMap()) {
        const auto* res = static_cast<const ImageRes*>(entry.second.get());
        if (res == nullptr || (res->mGroup != "TitleScreen" && res->mGroup != "CommonGame1"))
            continue;
        Image* image = mRm->GetImage(entry.first);
        ASSERT_NE(image, nullptr) << entry.first;
        ASSERT_TRUE(image->GetTexture()) << entry.first;
        EXPECT_TRUE(image->GetTexture()->IsCreated()) << entry.first;
        EXPECT_TRUE(image->IsTextureCurrent()) << entry.first;
        std::vector<uint32_t> bits(size_t(image->mWidth) * size_t(image->mHeight));
        ASSERT_TRUE(image->GetBits(bits.data(), int(bits.size() * 4))) << entry.first;
        EXPECT_TRUE(std::any_of(bits.begin(), bits.end(), [](uint32_t v) { return v != 0; })) << entry.first;
        // Upright and complete: the pixels of the picture file, or of its region of a page file.
        bool same = false;
        if (!image->mInAtlas) {
            int fw = 0, fh = 0;
            std::unique_ptr<uint32_t[]> file = LoadImageWithAlpha(res->mPath.c_str(), nullptr, &fw, &fh, false);
            ASSERT_TRUE(file) << entry.first;
            EXPECT_EQ(image->mWidth, fw) << entry.first;
            EXPECT_EQ(image->mHeight, fh) << entry.first;
            same = fw == image->mWidth && fh == image->mHeight && std::equal(bits.begin(), bits.end(), file.get());
        } else {
            const std::string pages = res->mGroup == "TitleScreen" ? "TitleScreen_atlas" : "Common_atlas_1";
            for (int page = 1; page <= 4 && !same; ++page)
                same = bits == AtlasRegionUpright("properties/atlases/textures/" + pages + std::to_string(page), *image);
        }
        EXPECT_TRUE(same) << entry.first << " differs from its picture";
        inAtlas += image->mInAtlas ? 1 : 0;
        ++checked;
    }
    EXPECT_GT(checked, 10);
    EXPECT_GT(inAtlas, 2);

    Image* bar = mRm->GetImage("IMAGE_TITLE_LOADING_SCREEN_LOAD_BAR");
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->mInAtlas);
    EXPECT_TRUE(bar->mAtlasRotated);
}

// An atlas entry asked for by id before any group loaded it is loaded on the spot.
TEST_F(StartGroupsDisplayTest, AtlasEntryLoadsOnFirstRequest)
{
    ASSERT_TRUE(mRm->LoadAtlasFile("properties/atlases/TitleScreen_atlas.xml"));
    Image* bar = mRm->GetImage("IMAGE_TITLE_LOADING_SCREEN_LOAD_BAR_BORDER");
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->IsTextureCurrent());
    EXPECT_TRUE(bar->mInAtlas);
    EXPECT_EQ(bar->mWidth, 416);
    EXPECT_EQ(bar->mHeight, 36);
    ASSERT_TRUE(mRenderer->BeginFrame());
    ASSERT_TRUE(mRenderer->EndFrame());
    std::vector<uint32_t> bits(416 * 36);
    ASSERT_TRUE(bar->GetBits(bits.data(), int(bits.size() * 4)));
    EXPECT_TRUE(std::any_of(bits.begin(), bits.end(), [](uint32_t v) { return v != 0; }));
}

// ---- storage kept from released textures ----

// A picture sent into the storage of a released one of its size, whole at its draw or in slices over frames,
// draws the same frame as one sent into storage made for it (nothing kept).
TEST_F(TextureDisplayTest, APictureInKeptStorageDrawsTheFrameThatNewStorageDraws)
{
    const std::string folder = std::string(QM_BIN_DIR) + "/texture_display_kept_";
    // Gradient pictures whose blue channel differs with the seed.
    const auto writePicture = [&folder](int w, int h, int seed) {
        std::vector<uint8_t> bytes = GradientTga(w, h);
        for (size_t i = 18; i < bytes.size(); i += 4)
            bytes[i] = uint8_t(size_t(seed) * 37 + (i - 18) / 4 * 13);
        const std::string path = folder + std::to_string(w) + "x" + std::to_string(h) + "_" + std::to_string(seed) +
                                 ".tga";
        EXPECT_TRUE(WriteBinaryFile(path, bytes));
        return path;
    };
    const auto draw = [this](const std::shared_ptr<Image>& image, std::vector<uint8_t>* frame) {
        ASSERT_TRUE(mRenderer->BeginFrame());
        if (image) {
            Graphics g;
            g.SetColor(Color(255, 255, 255));
            g.DrawImage(image.get(), 0, 0);
        }
        if (frame != nullptr) {
            frame->assign(size_t(1024) * 768 * 4, 0);
            Platform::GetSystemGlApi().ReadPixels(0, 0, 1024, 768, frame->data());
        }
        ASSERT_TRUE(mRenderer->EndFrame());
        // The stages let go of the picture, so that a release frees it.
        mRenderer->ClearTextures(0);
    };
    // 512 x 384 goes whole at its draw; 1024 x 1024 is larger than a frame sends, and goes in slices.
    for (const int size : {384, 1024}) {
        const int w = size == 384 ? 512 : 1024;
        const std::string first = writePicture(w, size, 1), second = writePicture(w, size, 2);
        std::vector<uint8_t> frames[2];
        for (const bool keep : {false, true}) {
            mRenderer->SetKeptTextureBound(keep ? GlRenderer::kDefaultKeptTextureBound : 0);
            std::shared_ptr<Image> a = mRenderer->CreateImage();
            ASSERT_TRUE(a->LoadFromFile(first.c_str(), nullptr));
            draw(a, nullptr);
            const unsigned aName = std::static_pointer_cast<GlImage>(a)->GetGlTexture()->GetId();
            a.reset();
            EXPECT_EQ(mRenderer->GetKeptTextureCount(), keep ? 1u : 0u) << w << "x" << size;
            std::shared_ptr<Image> b = mRenderer->CreateImage();
            ASSERT_TRUE(b->LoadFromFile(second.c_str(), nullptr));
            // A frame that draws nothing: the queue's turn sends what it can.
            draw(nullptr, nullptr);
            draw(b, &frames[keep ? 1 : 0]);
            if (keep) {
                EXPECT_EQ(std::static_pointer_cast<GlImage>(b)->GetGlTexture()->GetId(), aName) << w << "x" << size;
            }
            b.reset();
        }
        std::remove(first.c_str());
        std::remove(second.c_str());
        EXPECT_TRUE(frames[0] == frames[1]) << w << "x" << size << ": the frames differ";
        // Not a frame of nothing: the picture's own pixels are in it (blue of the second picture at 0, 0).
        EXPECT_EQ(frames[1][size_t(767) * 1024 * 4 + 2], uint8_t(2 * 37)) << w << "x" << size;
    }
    mRenderer->SetKeptTextureBound(GlRenderer::kDefaultKeptTextureBound);
}

// ---- compressed textures ----

TEST_F(TextureDisplayTest, Dxt5FileLoadsDrawsAndReadsBack)
{
    const char* extensions = Platform::GetSystemGlApi().GetString(Platform::GlEnum::EXTENSIONS);
    if (extensions == nullptr || std::strstr(extensions, "GL_EXT_texture_compression_s3tc") == nullptr)
        GTEST_SKIP() << "no S3TC";
    // 8 x 4 pixels: two opaque blocks, red-to-blue and green-to-white ramps.
    std::vector<uint8_t> file(128, 0);
    std::memcpy(file.data(), "DDS ", 4);
    const uint8_t blocks[32] = {
        0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 0x00, 0xF8, 0x1F, 0x00, 0x00, 0x55, 0xAA, 0xFF, // red, blue, rows 0 1 2 3
        0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 0xE0, 0x07, 0xFF, 0xFF, 0xE4, 0xE4, 0xE4, 0xE4, // green, white, 0 1 2 3
    };
    file.insert(file.end(), blocks, blocks + 32);
    const std::string base = std::string(QM_BIN_DIR) + "/texture_display_dxt5";
    FILE* out = std::fopen((base + ".dds").c_str(), "wb");
    ASSERT_NE(out, nullptr);
    std::fwrite(file.data(), 1, file.size(), out);
    std::fclose(out);

    auto texture = std::static_pointer_cast<GlTexture>(mRenderer->CreateTexture());
    ASSERT_TRUE(texture->LoadDds(base.c_str(), 8, 4));
    std::remove((base + ".dds").c_str());
    EXPECT_EQ(texture->GetFormat(), ImageTexture::kFormatCompressed);
    EXPECT_EQ(texture->GetByteSize(), 32);
    uint32_t waiting[32] = {};
    ASSERT_TRUE(texture->ReadPixels(0, 0, 8, 4, waiting));
    ASSERT_TRUE(texture->Upload());
    ASSERT_TRUE(texture->IsCreated());
    uint32_t uploaded[32] = {};
    ASSERT_TRUE(texture->ReadPixels(0, 0, 8, 4, uploaded));
    uint32_t corner[4] = {};
    ASSERT_TRUE(texture->ReadPixels(3, 1, 2, 2, corner));
    for (int i = 0; i < 32; ++i)
        EXPECT_EQ(waiting[i], uploaded[i]) << i;
    EXPECT_EQ(uploaded[0], 0xFFFF0000u);
    EXPECT_EQ(uploaded[8], 0xFF0000FFu);
    EXPECT_EQ(uploaded[4], 0xFF00FF00u);
    EXPECT_EQ(uploaded[5], 0xFFFFFFFFu);
    EXPECT_EQ(corner[0], uploaded[8 + 3]);
    EXPECT_EQ(corner[1], uploaded[8 + 4]);
    EXPECT_EQ(corner[2], uploaded[16 + 3]);
    EXPECT_EQ(corner[3], uploaded[16 + 4]);

    // GL's own decoding on screen agrees with the read-back.
    std::shared_ptr<Image> image = mRenderer->CreateImage();
    ASSERT_TRUE(image->SetTexture(texture));
    image->mWidth = 8;
    image->mHeight = 4;
    image->mStageCount = 1;
    image->mTexCoords.Set(0, 0, 1, 1);
    ASSERT_TRUE(mRenderer->BeginFrame());
    {
        Graphics g;
        g.SetColor(Color(255, 255, 255));
        g.DrawImage(image.get(), 50, 60);
    }
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 8; ++i)
            ExpectPixel(50 + i, 60 + j, FromArgb(uploaded[j * 8 + i]), 8);
    ASSERT_TRUE(mRenderer->EndFrame());
}

} // namespace
} // namespace Mivo
