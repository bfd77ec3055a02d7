// Starters drawn into a real OpenGL frame under Xvfb: a span clip of a generated bar lies along the diagonal
// between its two points, and a block moved by StartMove for one second of fixed steps is drawn 100 pixels
// further right.
#include "base/Utils.h"
#include "game/core/GameBaseWidget.h"
#include "graphics/GuiGraphics.h"
#include "graphics/Image.h"
#include "resources/ResourceManager.h"
#include "scene/Clip.h"
#include "scene/ImageExRenderable.h"
#include "scene/Scene.h"
#include "support/GlDisplayFixture.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace Mivo {
namespace {

// Images made in memory: each path names a size and one opaque colour (0xAARRGGBB).
class GeneratedImages : public ResourceManager {
public:
    struct Picture {
        int mWidth, mHeight;
        uint32_t mArgb;
    };

    bool LoadImageFile(std::shared_ptr<Image>& slot, const std::string& path, bool) override
    {
        const auto found = mPictures.find(path);
        Renderer* renderer = GetAppRenderer();
        if (found == mPictures.end() || renderer == nullptr)
            return false;
        const Picture& p = found->second;
        // SetBits takes the bytes red, green, blue, alpha.
        const std::vector<uint32_t> pixels(static_cast<size_t>(p.mWidth * p.mHeight), SwapRedBlue(p.mArgb));
        slot = renderer->CreateImage();
        return slot && slot->SetBits(p.mWidth, p.mHeight, pixels.data());
    }

    std::map<std::string, Picture> mPictures;
};

class StartersDisplayTest : public GlDisplayFixture {
protected:
    void SetUp() override
    {
        GlDisplayFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        GuiGraphics::ReleaseInstance();
        mImages = std::make_shared<GeneratedImages>();
        mImages->mPictures["bar"] = {40, 4, 0xFF00FF00u};
        mImages->mPictures["block"] = {20, 20, 0xFFFF0000u};
        const std::string manifest = mFolder.Write(
            "images.xml", "<?xml version=\"1.0\"?>\n<ResourceManifest>\n<Resources id=\"Starters\">\n"
                          "<Image id=\"IMAGE_BAR\" path=\"bar\"/>\n<Image id=\"IMAGE_BLOCK\" path=\"block\"/>\n"
                          "</Resources>\n</ResourceManifest>\n");
        ASSERT_TRUE(mImages->LoadManifest(manifest)) << mImages->GetErrorText();
        SetGlobalResourceManager(mImages);
    }

    void TearDown() override
    {
        if (mWindow != nullptr) {
            GuiGraphics::ReleaseInstance();
            SetGlobalResourceManager(nullptr);
            mImages.reset();
        }
        GlDisplayFixture::TearDown();
    }

    test::TempFolder mFolder;
    std::shared_ptr<GeneratedImages> mImages;
};

TEST_F(StartersDisplayTest, SpanCoversTheDiagonalAndAMovedClipIsDrawnWhereItWent)
{
    const std::shared_ptr<Scene> scene = Scene::Create();
    const auto root = Clip::Create("_root", scene);
    scene->SetRoot(root);

    // The 40 x 4 bar stretched about 7 times along (100, 100) to (300, 300): some 28 pixels thick.
    ASSERT_TRUE(root->AddChild(Clip::CreateSpanClip("IMAGE_BAR", MivoVector2(100, 100), MivoVector2(300, 300))));

    const auto block = root->AddChildWithContentPtr(std::make_shared<TImageExRenderable>("IMAGE_BLOCK"), "Block");
    block->SetTranslation(500.0f, 500.0f);
    struct : TGameBaseWidget {
        void StartSceneInit() override {}
        void CloseScene() override {}
    } widget;
    widget.StartMove(block->GetTransform(), 100.0f, 0.0f, 1.0f, 0.0f, true);
    for (int step = 0; step < 10; ++step)
        widget.UpdateF(0.1f);
    EXPECT_NEAR(600.0f, block->GetTranslation().x, 1e-3f);

    DrawSceneUploaded(*scene);
    ASSERT_FALSE(HasFatalFailure());

    const Rgb black{0, 0, 0}, green{0, 255, 0}, red{255, 0, 0};
    for (int d : {105, 150, 200, 250, 295})
        ExpectPixel(d, d, green, 8);
    // Across the bar, and beyond its two ends.
    ExpectPixel(200, 160, black);
    ExpectPixel(160, 200, black);
    ExpectPixel(90, 90, black);
    ExpectPixel(310, 310, black);

    ExpectPixel(600, 500, red);
    ExpectPixel(606, 506, red);
    ExpectPixel(500, 500, black);
    ExpectPixel(580, 500, black);
    ASSERT_TRUE(mRenderer->EndFrame());
}

} // namespace
} // namespace Mivo
