// cScreensManager: a scene's own overlays by name (groups of widgets shown, hidden and drawn above the
// scene without the application's screen stack), and the overlays: cScreen, a set of widgets with an active
// flag; cFadingScreen, which fades in and out; cFadingSceneScreen, a whole scene file shown under a
// full-screen invisible button until it is clicked or its time runs out.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Mivo {

class ButtonEx;
class GamesBase;
class Graphics;
class Scene;
class Widget;
class cScreensManager;

class cScreen {
public:
    // The running fade: one step a frame.
    using Step = void (*)(cScreen& screen, float dt);

    virtual ~cScreen();

    // Each widget to the front of the owner scene's widget manager.
    virtual void BringToFront();
    virtual void Show();
    virtual void Hide();
    virtual void Init();
    virtual void Draw(Graphics& g);
    virtual void Update(float dt);

    // Widgets are disabled while the screen is inactive; becoming inactive runs the one-shot handler.
    void SetActive(bool active);
    bool IsActive() const { return mIsActive; }
    void SetOnDeactivated(std::function<void()> handler) { mOnDeactivated = std::move(handler); }
    // A layer button of the owner scene with the images (each may be empty), kept among the screen's widgets;
    // empty while the screen belongs to no manager.
    std::shared_ptr<ButtonEx> AddButton(const char* image, const char* overImage, const char* onImage);
    float GetAlpha() const { return mAlpha; }
    // White with the screen's alpha, the colour a faded scene takes.
    uint32_t GetFadeColor() const;
    bool IsFading() const { return mStep != nullptr; }

    std::vector<std::shared_ptr<Widget>> mWidgets;
    cScreensManager* mManager = nullptr;

protected:
    static void FadeIn(cScreen& screen, float dt);
    static void FadeOut(cScreen& screen, float dt);

    std::function<void()> mOnDeactivated;
    bool mIsActive = true;
    Step mStep = nullptr;
    float mAlpha = 1.0f;
    float mFadeSpeed = 1.0f;
    float mFadeSpeed2 = 1.0f;
};

class cFadingScreen : public cScreen {
public:
    // When inactive: active again, fading in from the alpha it has.
    void Show() override;
    // When active: fading out; inactive once the alpha reaches 0.
    void Hide() override;
    void Update(float dt) override;
};

class cFadingSceneScreen : public cFadingScreen {
public:
    explicit cFadingSceneScreen(std::shared_ptr<Scene> scene = nullptr);

    // Restarts the display time, then fades in.
    void Show() override;
    // The full-screen button that hides the screen when clicked; a new screen starts inactive and invisible, one
    // initialised again keeps showing.
    void Init() override;
    // Fades out, no longer catching clicks.
    void Hide() override;
    void Draw(Graphics& g) override;
    // The fade, the display time, and the scene in the screen's alpha.
    void Update(float dt) override;

    void SetScene(std::shared_ptr<Scene> scene) { mScene = std::move(scene); }
    const std::shared_ptr<Scene>& GetScene() const { return mScene; }
    void SetDisplayTime(float seconds) { mDisplayTime = seconds; }
    float GetDisplayTime() const { return mDisplayTime; }
    float GetTimeLeft() const { return mTimeLeft; }
    const std::shared_ptr<ButtonEx>& GetButton() const { return mButton; }

private:
    // A press hides it; one beside its pictures is then passed on to the scene under it.
    void OnPressed();
    bool IsOverPicture(int x, int y) const;

    std::shared_ptr<Scene> mScene;
    float mTimeLeft = 0.0f;
    float mDisplayTime = 10000.0f;
    uint32_t mColor = 0xFFFFFFFFu;
    std::shared_ptr<ButtonEx> mButton;
    bool mInitialised = false;
};

class cScreensManager {
public:
    explicit cScreensManager(GamesBase* owner);
    ~cScreensManager();
    cScreensManager(const cScreensManager&) = delete;
    cScreensManager& operator=(const cScreensManager&) = delete;

    // A name already taken keeps its screen, initialised again, and drops the given one.
    std::shared_ptr<cScreen> AddScreen(const std::string& name, const std::shared_ptr<cScreen>& screen);
    std::shared_ptr<cScreen> GetScreen(const std::string& name) const;
    void Update(float dt);
    void Draw(Graphics& g);
    void BringAllToFront();
    void Clear();

    GamesBase* GetOwner() const { return mOwner; }
    size_t GetCount() const { return mScreens.size(); }

private:
    GamesBase* mOwner;
    std::vector<std::shared_ptr<cScreen>> mScreens;
    std::map<std::string, std::shared_ptr<cScreen>> mByName;
};

} // namespace Mivo
