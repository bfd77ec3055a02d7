// LoadingScreen: the logo phase, the title images and the bar that runs from empty to full over the rest
// of the load.
#include "game/frontend/LoadingScreen.h"

#include "game/frontend/GameApp.h"
#include "graphics/Graphics.h"
#include "graphics/Image.h"
#include "resources/ResourceManager.h"

#include <limits>

namespace Mivo {

namespace {

std::shared_ptr<Image> SharedImage(const char* id)
{
    ResourceManager* resources = GetGlobalResourceManager();
    return resources != nullptr ? resources->GetSharedImage(id) : nullptr;
}

} // namespace

LoadingScreen::LoadingScreen(GameApp* application, bool titleVariant)
    : mApplication(application), mTitleVariant(titleVariant)
{
    if (mTitleVariant) {
        if (ResourceManager* resources = GetGlobalResourceManager())
            resources->LoadTransientImage(mBackground, "IMAGE_LOAD_SCR_LOGO_BRENNICK");
        return;
    }
    mImagesLoaded = true;
    mBackground = SharedImage("IMAGE_LOAD_SCR_BCKG_WITH_LOGO");
    mBar = SharedImage("IMAGE_LOADING_SCREEN_LOAD_BAR");
    mBarFrame = SharedImage("IMAGE_LOADING_SCREEN_LOAD_BAR_BORDER");
}

LoadingScreen::~LoadingScreen() = default;

void LoadingScreen::AddedToManager(WidgetManager* /*manager*/) {}

void LoadingScreen::RemovedFromManager(WidgetManager* manager)
{
    mBackground.reset();
    mBar.reset();
    mBarFrame.reset();
    Widget::RemovedFromManager(manager);
}

void LoadingScreen::UpdateF(float dt)
{
    if (!mImagesLoaded) {
        mElapsed += dt;
        // The title pictures arrive behind the logo; until they are in, the logo stays.
        if (mElapsed > kLogoTime && (mApplication == nullptr || mApplication->AreTitleGroupsLoaded()))
            LoadTitleImages();
    }
    MarkDirty();
}

void LoadingScreen::MouseUpAt(int /*x*/, int /*y*/) { mElapsed = std::numeric_limits<float>::max(); }

void LoadingScreen::LoadTitleImages()
{
    mImagesLoaded = true;
    const float start = mApplication != nullptr ? mApplication->GetLoadingProgress() : 0.0f;
    // The bar runs from empty now to full at the end. A load already complete leaves nothing to show:
    // the scale stays finite and the bar stays empty.
    if (start < 1.0f) {
        mProgressScale = 1.0f / (1.0f - start);
        mProgressOffset = 1.0f - mProgressScale;
    } else {
        mProgressScale = 0.0f;
        mProgressOffset = 0.0f;
    }
    mBackground = SharedImage("IMAGE_TITLE_LOAD_SCR_BCKG_WITH_LOGO");
    mBar = SharedImage("IMAGE_TITLE_LOADING_SCREEN_LOAD_BAR");
    mBarFrame = SharedImage("IMAGE_TITLE_LOADING_SCREEN_LOAD_BAR_BORDER");
}

float LoadingScreen::GetShownProgress() const
{
    const float progress = mApplication != nullptr ? mApplication->GetLoadingProgress() : 0.0f;
    return progress * mProgressScale + mProgressOffset;
}

void LoadingScreen::Draw(Graphics* g)
{
    if (!mBackground)
        return;
    g->SetColor(Color(255, 255, 255, 255));
    g->SetDrawMode(0);
    g->SetColorizeImages(true);
    g->SetBlendEnabled(true);
    g->SetLinearFilter(false);
    g->SetSnapToPixels(false);
    g->SetWrapMode(1);
    g->DrawImage(mBackground.get(), 512.0f - mBackground->GetWidth() / 2.0f,
                 384.0f - mBackground->GetHeight() / 2.0f);
    if (!mBar || !mBarFrame)
        return;
    const float w = mBar->GetWidth();
    const float h = mBar->GetHeight();
    const float filled = GetShownProgress() * w;
    const float x = static_cast<float>(mWidth / 2) - w / 2.0f;
    g->DrawImageRegion(mBarFrame.get(), x, kBarY, TRect<float>(0.0f, 0.0f, w, h));
    if (filled > 0.0f) {
        g->SetLinearFilter(true);
        g->DrawImageRegion(mBar.get(), x, kBarY, TRect<float>(0.0f, 0.0f, filled, h));
    }
}

} // namespace Mivo
