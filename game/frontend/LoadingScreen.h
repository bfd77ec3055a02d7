// LoadingScreen: the widget shown while the background loader loads resource groups. The title variant, used
// for the first load of the run, shows the studio logo first and then the title picture with a progress bar;
// the in-game variant shows the loading picture with its bar from the start.
#pragma once

#include "widgets/Widget.h"

#include <memory>

namespace Mivo {

class GameApp;
class Image;

class LoadingScreen : public Widget {
public:
    // Seconds the logo shows at most before the title picture.
    static constexpr float kLogoTime = 3.0f;
    // Where the bar's top edge is drawn.
    static constexpr float kBarY = 520.0f;

    LoadingScreen(GameApp* application, bool titleVariant);
    ~LoadingScreen() override;

    // Not even the base's work: the screen has no children.
    void AddedToManager(WidgetManager* manager) override;
    void RemovedFromManager(WidgetManager* manager) override;
    void UpdateF(float dt) override;
    void Draw(Graphics* g) override;
    // A click ends the logo phase at the next update.
    void MouseUpAt(int x, int y) override;

    bool AreImagesLoaded() const { return mImagesLoaded; }
    // The share of the bar filled now, 0..1 (more than 1 never happens: the progress is at most 1).
    float GetShownProgress() const;

private:
    void LoadTitleImages();

    GameApp* mApplication;
    bool mTitleVariant;
    float mElapsed = 0.0f;
    float mProgressScale = 1.0f;
    float mProgressOffset = 0.0f;
    bool mImagesLoaded = false;
    std::shared_ptr<Image> mBackground;
    std::shared_ptr<Image> mBar;
    std::shared_ptr<Image> mBarFrame;
};

} // namespace Mivo
