// cScreensManager: a scene's own overlays by name (groups of widgets shown, hidden and drawn above the
// scene without the application's screen stack), and cScreen, one such overlay. Fading screens and the
// scene-file screens come with the scene-local screens.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Mivo {

class GamesBase;
class Graphics;
class Widget;
class cScreensManager;

class cScreen {
public:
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

    std::vector<std::shared_ptr<Widget>> mWidgets;
    cScreensManager* mManager = nullptr;

protected:
    std::function<void()> mOnDeactivated;
    bool mIsActive = true;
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
