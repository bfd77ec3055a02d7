// TSplashScreen: the first screen of the game: the logo pictures of "Splashscreen.xml", one after the other,
// each on its own background colour, coming out of black, staying and going back to black. When the whole
// sequence has run the screen leaves the stack and the intro screen follows. Nothing skips it.
#pragma once

#include "base/Color.h"
#include "game/core/GameBaseWidget.h"

#include <memory>
#include <string>
#include <vector>

namespace Mivo {

class GameApp;
class Image;
class TTransformTree;
class XMLParser;

class TSplashScreen : public TGameBaseWidget {
public:
    // Seconds between the end of one splash and the start of the next.
    static constexpr float kGap = 0.02f;

    struct Splash {
        std::string mPath;
        float mFadeIn = 0.0f;
        float mStay = 0.0f;
        float mFadeOut = 0.0f;
        int mPosX = 0;
        int mPosY = 0;
        Color mColor = Color(0, 0, 0, 255);
    };

    explicit TSplashScreen(GameApp* application = nullptr);
    ~TSplashScreen() override;

    // Reads the file and queues the whole sequence.
    void AddedToManager(WidgetManager* manager) override;
    void Update() override;
    void Draw(Graphics* g) override;
    // Every key is ignored.
    void KeyDown(int key) override;
    void StartSceneInit() override {}
    void CloseScene() override {}

    // The splashes of the file, in order; a splash with a missing or broken time or position is left out.
    // Empty when the file cannot be opened or its first element is not "Splashscreens".
    static std::vector<Splash> LoadSplashFile();

    const std::shared_ptr<Image>& GetPicture() const { return mPicture; }
    const Color& GetBackground() const { return mBackground; }
    int GetPictureX() const { return mPictureX; }
    int GetPictureY() const { return mPictureY; }
    // Seconds from the reading of the file to the end of the sequence.
    float GetTotalTime() const { return mNextStart; }
    const std::shared_ptr<TTransformTree>& GetOverlay() const { return mOverlay; }

private:
    void AddSplash(const Splash& splash);
    void ShowSplash(const Splash& splash);
    void StartBlackFade(float fadeInTime, float fadeOutTime);
    void OnSequenceEnd();

    std::shared_ptr<Image> mPicture;
    Color mBackground = Color(0, 0, 0, 255);
    int mPictureX = 0;
    int mPictureY = 0;
    std::shared_ptr<TTransformTree> mOverlay;
    float mNextStart = 0.0f;
    GameApp* mApplication;
    // The black faders of the splash on screen; the next splash drops them.
    std::vector<std::shared_ptr<TTransformTree>> mFades;
    bool mEnded = false;
};

} // namespace Mivo
