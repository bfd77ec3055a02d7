// Hit masks of pictures already on a real OpenGL device under Xvfb: the mask a button tests clicks against is
// the picture's alpha as read back from the device, for pictures of their own and entries of pages (turned or
// not, or written after the page came), and building it reads nothing back when the pixels came whole.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <memory>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "Renderer/Renderer/OpenGl/GlImage.h"
#include "Renderer/Renderer/OpenGl/GlTexture.h"
#include "Renderer/Renderer/OpenGl/GlWinRenderer.h"
#include "Renderer/Renderer/OsData.h"
#include "graphics/RendererChoice.h"
#include "platform/D3DStandIn.h"
#include "platform/GlApi.h"
#include "support/GlDisplayFixture.h"
#include "support/GlTestWindow.h"
#include "support/PictureFiles.h"
#include "support/ThreadCheckedGlApi.h"
#include "widgets/HitMask.h"

namespace Mivo {
namespace {

// Counts the rectangles read back from the device.
class ReadBackCountingGlApi : public ThreadCheckedGlApi {
public:
    using ThreadCheckedGlApi::ThreadCheckedGlApi;

    void ReadPixels(int x, int y, int w, int h, void* rgba) override
    {
        ++mReads;
        ThreadCheckedGlApi::ReadPixels(x, y, w, h, rgba);
    }

    int mReads = 0;
};

// A w x h 32-bit TGA, rows top first, whose alpha steps through every value with edges on both sides of the
// buttons' threshold, so that a mask taken from the wrong pixels or turned the wrong way differs.
std::vector<uint8_t> AlphaEdgesTga(int w, int h, int seed)
{
    std::vector<uint8_t> bytes = GradientTga(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            bytes[18 + (size_t(y) * size_t(w) + size_t(x)) * 4 + 3] =
                uint8_t(x * 29 + y * 71 + (x * y) % 5 + seed * 101);
    return bytes;
}

std::string WritePicture(int w, int h, int seed)
{
    const std::string path = std::string(QM_BIN_DIR) + "/hit_mask_display_" + std::to_string(w) + "x" +
                             std::to_string(h) + "_" + std::to_string(seed) + ".tga";
    EXPECT_TRUE(WriteBinaryFile(path, AlphaEdgesTga(w, h, seed)));
    return path;
}

struct sMaskCase {
    const char* mName;
    // The picture file's size.
    int mFileWidth, mFileHeight;
    // An entry of a page loaded whole from the file: its place and size there; a picture of its own otherwise.
    bool mPageEntry;
    int mX, mY, mWidth, mHeight;
    bool mTurned;
    // The entry's own picture file is then copied into the page before it goes to the device: the page's
    // pixels are no longer the file's, and the mask may read them back.
    bool mWrittenLater;
};

void PrintTo(const sMaskCase& c, std::ostream* out)
{
    *out << c.mName;
}

const sMaskCase kMaskCases[] = {
    {"own picture", 32, 16, false, 0, 0, 0, 0, false, false},
    {"own picture, odd size", 37, 23, false, 0, 0, 0, 0, false, false},
    {"page entry", 64, 64, true, 5, 9, 21, 13, false, false},
    {"turned page entry", 64, 64, true, 40, 3, 17, 11, true, false},
    {"page entry at its corner", 64, 32, true, 44, 20, 20, 12, false, false},
    {"page entry written later", 64, 64, true, 5, 9, 21, 13, false, true},
    {"turned page entry written later", 64, 64, true, 40, 3, 17, 11, true, true},
};

std::string TestName(std::string words)
{
    for (char& ch : words)
        if (!std::isalnum(static_cast<unsigned char>(ch)))
            ch = '_';
    return words;
}

// The case's picture on the renderer's device, its mask made, and the mask compared with the device's pixels read
// back; reads, when given, counts the device's read-backs, and none may come from the mask.
void CheckMaskOnDevice(Renderer& renderer, const sMaskCase& c, const int* reads)
{
    const std::string path = WritePicture(c.mFileWidth, c.mFileHeight, 0);
    std::shared_ptr<Image> image = renderer.CreateImage();
    std::shared_ptr<ImageTexture> page;
    if (c.mPageEntry) {
        page = renderer.CreateTexture();
        ASSERT_TRUE(page->Load(path.c_str(), c.mFileWidth, c.mFileHeight));
        ASSERT_TRUE(image->SetTexture(page));
        image->SetAtlasPlacement(c.mX, c.mY, c.mTurned, c.mWidth, c.mHeight);
        image->FinishLoad(std::string(), path);
        if (c.mWrittenLater) {
            const std::string own = WritePicture(c.mWidth, c.mHeight, 1);
            ASSERT_TRUE(image->LoadFromFile(own.c_str(), nullptr));
            std::remove(own.c_str());
        }
    } else {
        ASSERT_TRUE(image->LoadFromFile(path.c_str(), nullptr));
        page = image->GetTexture();
    }
    std::remove(path.c_str());
    ASSERT_TRUE(page->Upload());
    ASSERT_TRUE(page->IsCreated());

    // What the device holds, read back.
    const int w = image->mWidth, h = image->mHeight;
    std::vector<uint32_t> onDevice(size_t(w) * size_t(h));
    const int readsBefore = reads != nullptr ? *reads : 0;
    ASSERT_TRUE(image->GetBits(onDevice.data(), int(onDevice.size() * 4)));
    if (reads != nullptr) {
        ASSERT_GT(*reads, readsBefore) << "the reference is not read from the device";
    }
    HitMask readBack;
    ASSERT_TRUE(readBack.BuildFromPixels(onDevice.data(), w, h, image->GetWidth(), image->GetHeight()));

    const int readsForMask = reads != nullptr ? *reads : 0;
    HitMask mask;
    ASSERT_TRUE(mask.BuildFromImage(image.get()));
    if (reads != nullptr && !c.mWrittenLater) {
        EXPECT_EQ(*reads, readsForMask) << "the mask was read back from the device";
    }
    EXPECT_EQ(mask.mColumns, readBack.mColumns);
    EXPECT_EQ(mask.mRows, readBack.mRows);
    EXPECT_EQ(mask.mImageWidth, readBack.mImageWidth);
    EXPECT_EQ(mask.mImageHeight, readBack.mImageHeight);
    EXPECT_TRUE(mask.mMask == readBack.mMask);
    int differ = 0;
    for (int y = -1; y <= h; ++y)
        for (int x = -1; x <= w; ++x)
            if (mask.Test(x, y, 150) != readBack.Test(x, y, 150) && ++differ < 5)
                ADD_FAILURE() << "point " << x << "," << y;
}

class HitMaskDisplayTest : public GlDisplayFixture, public ::testing::WithParamInterface<sMaskCase> {
protected:
    std::shared_ptr<GlWinRenderer> MakeRenderer() override { return std::make_shared<GlWinRenderer>(mGl); }

    ReadBackCountingGlApi mGl{Platform::GetSystemGlApi()};
};

TEST_P(HitMaskDisplayTest, MaskIsTheAlphaOnTheDeviceWithoutReadingItBack)
{
    CheckMaskOnDevice(*mRenderer, GetParam(), &mGl.mReads);
}

INSTANTIATE_TEST_SUITE_P(Pictures, HitMaskDisplayTest, ::testing::ValuesIn(kMaskCases),
                         [](const ::testing::TestParamInfo<sMaskCase>& info) { return TestName(info.param.mName); });

// Direct3D 9 and 8 keep the alpha as OpenGL does: the same masks, for every case.
Renderer* gMaskRenderer = nullptr;

Renderer* MaskRenderer()
{
    return gMaskRenderer;
}

class HitMaskD3DDisplayTest : public ::testing::TestWithParam<std::tuple<const char*, sMaskCase>> {
protected:
    void SetUp() override
    {
        mWindow = Platform::CreateGlTestWindow(1024, 768);
        if (mWindow == nullptr)
            GTEST_SKIP() << "no display";
        mOldSource = GetRendererSource();
        SetRendererSource(&MaskRenderer);
    }

    void TearDown() override
    {
        if (mWindow == nullptr)
            return;
        if (mRenderer) {
            mRenderer->Shutdown();
            mRenderer.reset();
        }
        SetRendererSource(mOldSource);
        gMaskRenderer = nullptr;
        Platform::ResetLibraryD3DSetup();
        Platform::DestroyGlTestWindow(mWindow);
    }

    void* mWindow = nullptr;
    std::shared_ptr<Renderer> mRenderer;
    RendererSourceFn mOldSource = nullptr;
};

TEST_P(HitMaskD3DDisplayTest, MaskIsTheAlphaOnTheDevice)
{
    mRenderer = CreateRendererFromCommandLine(std::string("quillmere ") + std::get<0>(GetParam()));
    OsWinData data(mWindow);
    ASSERT_TRUE(mRenderer && mRenderer->Init(&data, 1024, 768));
    gMaskRenderer = mRenderer.get();
    CheckMaskOnDevice(*mRenderer, std::get<1>(GetParam()), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Pictures, HitMaskD3DDisplayTest,
                         ::testing::Combine(::testing::Values("-dx9", "-dx8"), ::testing::ValuesIn(kMaskCases)),
                         [](const ::testing::TestParamInfo<std::tuple<const char*, sMaskCase>>& info) {
                             return TestName(std::string(std::get<0>(info.param) + 1) + " " +
                                             std::get<1>(info.param).mName);
                         });

} // namespace
} // namespace Mivo
