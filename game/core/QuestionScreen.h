// cQuestionScreen: the in-game menu's overlay with a minigame's rule pages. It grows from the question button to
// the middle of the screen while fading in, flips between its two pages, and shrinks away on a click anywhere.
#pragma once

#include "game/core/SceneOverlays.h"

#include <cstdint>
#include <memory>

namespace Mivo {

class ButtonEx;
class Scene;

class cQuestionScreen : public cFadingScreen {
public:
    // Both fades take half a second.
    static constexpr float kFadeRate = 2.0f;
    static constexpr float kScaleRate = 2.0f;
    static constexpr float kMinScale = 0.01f;
    static constexpr float kAutoHideTime = 10000.0f;
    // The page button on the 1024x768 screen, below the page: a bare hit area, which the pages of a two-page set
    // draw a tab over.
    static constexpr int kPageButtonX = 448;
    static constexpr int kPageButtonY = 640;
    static constexpr int kPageButtonWidth = 140;
    static constexpr int kPageButtonHeight = 40;

    cQuestionScreen();
    ~cQuestionScreen() override;

    // Starts growing when not shown yet; in any case the auto-hide countdown starts again.
    void Show() override;
    // Shrinks and fades out when shown; at the end of the fade the screen is not shown.
    void Hide() override;
    // The full-screen closing layer and the page button; the screen starts hidden.
    void Init() override;
    // The shown page about the point that moves from the question button to the middle as it grows.
    void Draw(Graphics& g) override;
    void Update(float dt) override;

    // Index clamped to 0..1. The page's children are moved so its middle lies at the scene origin.
    void SetScene(int index, const std::shared_ptr<Scene>& scene);
    // The page button's click.
    void NextPage();

    bool IsShown() const { return IsActive(); }
    int GetPage() const { return mPage; }
    float GetScale() const { return mScale; }
    float GetFadeValue() const { return mAlpha; }
    uint32_t GetColor() const { return mColor; }
    std::shared_ptr<Scene> GetPageScene(int index) const;
    const std::shared_ptr<ButtonEx>& GetPageButton() const { return mPageButton; }
    const std::shared_ptr<ButtonEx>& GetCloseLayer() const { return mCloseLayer; }

private:
    // A layer button of the owner without images, at the rectangle, hidden, a priority widget.
    std::shared_ptr<ButtonEx> AddLayerButton(int x, int y, int width, int height);

    std::shared_ptr<Scene> mPages[2];
    std::shared_ptr<ButtonEx> mPageButton;
    std::shared_ptr<ButtonEx> mCloseLayer;
    float mScale = 1.0f;
    float mScaleRate = 0.0f;
    float mAutoHideLeft = -1.0f;
    float mAutoHideTime = kAutoHideTime;
    uint32_t mColor = 0xFFFFFFFFu;
    int mPage = 0;
};

} // namespace Mivo
