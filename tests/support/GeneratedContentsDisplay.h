// GeneratedContentsDisplay: a display test on the generated data: the archives of bin/ mounted in a file
// layer of the test's own, and a global resource manager with the fonts and the manifests the test names,
// drawing into the OpenGL test window. Header only: the archives' folder is known to test executables.
#pragma once

#include "graphics/GuiGraphics.h"
#include "graphics/SimpleFont.h"
#include "resources/ResourceGroups.h"
#include "resources/ResourceManager.h"
#include "support/GamePaks.h"
#include "support/GlDisplayFixture.h"

#include <memory>
#include <string>
#include <vector>

namespace Mivo {

class GeneratedContentsDisplay : public GlDisplayFixture {
protected:
    // With the test pack or without it, and the manifests read besides the fonts'.
    GeneratedContentsDisplay(bool withTestPack, std::vector<std::string> manifests)
        : mWithTestPack(withTestPack), mManifests(std::move(manifests))
    {
    }

    void SetUp() override
    {
        GlDisplayFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        GuiGraphics::ReleaseInstance();
        mPaks = std::make_unique<ScopedGamePaks>(mWithTestPack);
        ASSERT_TRUE(mPaks->IsMounted()) << mPaks->GetError();
        mRm = std::make_shared<ResourceManager>();
        mRm->SetAtlasTexturePath("properties/atlases/textures");
        mRm->SetAtlasFilePath("");
        ASSERT_TRUE(mRm->LoadManifest("properties/KesaVoran_res_fonts.xml")) << mRm->GetErrorText();
        for (const std::string& manifest : mManifests)
            ASSERT_TRUE(mRm->LoadManifest(manifest)) << manifest << ": " << mRm->GetErrorText();
        ASSERT_TRUE(mRm->LoadAtlasFile("properties/atlases/FontsRes_atlas.xml"));
        InstallBitmapFontFactory(*mRm);
        SetGlobalResourceManager(mRm);
        mFonts = std::make_unique<cResInstance>(mRm->GetResGroup("FontsRes"));
        mFonts->LoadNow();
    }

    void TearDown() override
    {
        if (mWindow != nullptr) {
            GuiGraphics::ReleaseInstance();
            mFonts.reset();
            SetGlobalResourceManager(nullptr);
            mRm.reset();
            mPaks.reset();
        }
        GlDisplayFixture::TearDown();
    }

    // Pixels of the rectangle [x0, x1) x [y0, y1) that are not black.
    int Ink(int x0, int y0, int x1, int y1)
    {
        int ink = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const Rgb p = Pixel(x, y);
                ink += (p.r > 40 || p.g > 40 || p.b > 40) ? 1 : 0;
            }
        return ink;
    }

    std::shared_ptr<ResourceManager> mRm;
    std::unique_ptr<cResInstance> mFonts;

private:
    bool mWithTestPack;
    std::vector<std::string> mManifests;
    std::unique_ptr<ScopedGamePaks> mPaks;
};

} // namespace Mivo
