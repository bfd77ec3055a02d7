// cQuestionScreen: the pages, the growth and fade, and the two layer buttons.
#include "game/core/QuestionScreen.h"

#include "bindings/BoundCall.h"
#include "game/core/GamesBase.h"
#include "graphics/Renderer.h"
#include "scene/Clip.h"
#include "scene/Scene.h"
#include "widgets/ButtonEx.h"

#include <algorithm>

namespace Mivo {

// Shows one of two scenes as an overlay whose size and opacity change together. Init builds the
// hit areas and resets the state, and SetScene, called after it, fills the page slots. Show and
// Hide only choose a direction; Update then moves the fade, the countdown and the scale, and Draw
// places the page by the scale it finds. The inherited fade decides when the screen turns
// inactive, while mScaleRate drives the size on its own.
cQuestionScreen::cQuestionScreen()
{
    mFadeSpeed = kFadeRate;
    mFadeSpeed2 = kFadeRate;
}

cQuestionScreen::~cQuestionScreen() = default;

std::shared_ptr<ButtonEx> cQuestionScreen::AddLayerButton(int x, int y, int width, int height)
{
    // AddButton also puts the button in mWidgets, which is how Init finds it for release; without
    // a manager or owner it returns null.
    const std::shared_ptr<ButtonEx> button = AddButton(nullptr, nullptr, nullptr);
    if (!button)
        return nullptr;
    button->SetBounds(x, y, width, height);
    button->SetVisible(false);
    button->mExclusiveHit = true;
    button->SetZoomTransformed(true);
    return button;
}

void cQuestionScreen::Init()
{
    int width = 0;
    int height = 0;
    GetAppSize(width, height);
    // Built again with the HUD: the old buttons leave the owner first.
    if (mManager != nullptr && mManager->GetOwner() != nullptr)
        for (const std::shared_ptr<Widget>& widget : mWidgets)
            mManager->GetOwner()->ReleaseLayerButton(widget);
    mWidgets.clear();
    // Added before the page button: BringToFront raises mWidgets in order, so the last one ends in
    // front and this full-screen layer does not cover it.
    mCloseLayer = AddLayerButton(0, 0, width, height);
    if (mCloseLayer) {
        mCloseLayer->SetHitTestWhenHidden(true);
        mCloseLayer->mLeftPressCallback = nsFunctionInfo::Transient([this] { Hide(); });
    }
    // Scaled from 1024x768, multiplying before the integer division: at 1280x960 the corner is
    // (560, 800) and the size 175 by 50.
    mPageButton = AddLayerButton(kPageButtonX * width / 1024, kPageButtonY * height / 768,
                                 kPageButtonWidth * width / 1024, kPageButtonHeight * height / 768);
    if (mPageButton) {
        mPageButton->SetHitTestWhenHidden(false);
        mPageButton->mLeftReleaseCallback = nsFunctionInfo::Transient([this] { NextPage(); });
    }
    // Active first, so that going inactive disables the new widgets.
    mIsActive = true;
    SetActive(false);
    mStep = nullptr;
    mAlpha = 0.0f;
}

void cQuestionScreen::Show()
{
    // Tested before the base Show, which makes the screen active and would hide the fact that it
    // was not.
    if (!IsActive()) {
        mScale = kMinScale;
        mScaleRate = kScaleRate;
    }
    mAutoHideLeft = mAutoHideTime;
    cFadingScreen::Show();
}

void cQuestionScreen::Hide()
{
    if (IsActive()) {
        mScale = 1.0f;
        mScaleRate = -kScaleRate;
    }
    cFadingScreen::Hide();
}

void cQuestionScreen::Update(float dt)
{
    cFadingScreen::Update(dt);
    // A negative countdown is off: the step that takes it below zero calls Hide, and later frames
    // skip this block.
    if (mAutoHideLeft >= 0.0f) {
        mAutoHideLeft -= dt;
        if (mAutoHideLeft <= 0.0f)
            Hide();
    }
    if (mScaleRate != 0.0f) {
        // Growing from 0.01 to 1 at 2 per second takes 0.495 seconds, about as long as the fade.
        mScale = std::clamp(mScale + dt * mScaleRate, kMinScale, 1.0f);
        if ((mScaleRate < 0.0f && mScale <= kMinScale) || (mScaleRate > 0.0f && mScale >= 1.0f))
            mScaleRate = 0.0f;
    }
    const std::shared_ptr<Scene>& page = mPages[mPage];
    if (page && page->GetRoot()) {
        mColor = GetFadeColor();
        page->GetRoot()->SetColorARGB(mColor);
    }
}

void cQuestionScreen::Draw(Graphics& g)
{
    const std::shared_ptr<Scene>& page = mPages[mPage];
    if (!IsActive() || !page || !page->GetRoot())
        return;
    const std::shared_ptr<ClipBase> root = page->GetRoot();
    if (root->GetScale().x != mScale || root->GetScale().y != mScale)
        root->SetScale(mScale, mScale);
    // The point runs from about (163.5, 726.5) at scale 0.01 to (512, 384) at scale 1.
    page->DrawAt(&g, 352.0f * mScale + 160.0f, -346.0f * mScale + 730.0f);
}

void cQuestionScreen::SetScene(int index, const std::shared_ptr<Scene>& scene)
{
    index = std::clamp(index, 0, 1);
    mPages[index] = scene;
    // The shift adds up, so a scene passed twice has its children moved twice.
    if (scene && scene->GetRoot())
        for (const std::shared_ptr<ClipBase>& child : scene->GetRoot()->GetChildren())
            child->Translate(-512.0f, -384.0f);
    if (mPageButton)
        mPageButton->SetHitTestWhenHidden(mPages[1] != nullptr);
}

void cQuestionScreen::NextPage()
{
    mPage = (mPage + 1) % 2;
}

std::shared_ptr<Scene> cQuestionScreen::GetPageScene(int index) const
{
    return mPages[std::clamp(index, 0, 1)];
}

} // namespace Mivo
