// TWheelsObject: a clickable object of the wheels minigame placed under a clip of its scene: an invisible
// button of the object definition's size, centred where the scene puts it, with press (left button), click
// (right button), mouse-enter and mouse-leave handlers that run only while it is enabled.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace Mivo {

class ButtonEx;
class GamesBase;
struct ObjectDef;

class TWheelsObject {
public:
    using Handler = std::function<void(TWheelsObject&)>;

    // The button is made through the owner's layer buttons; the owner takes it off the screen again
    // (TMinigameWheels2D::ReleaseObjects).
    TWheelsObject(GamesBase& owner, const std::string& parentPath, const std::string& name, const ObjectDef& def);
    ~TWheelsObject();
    TWheelsObject(const TWheelsObject&) = delete;
    TWheelsObject& operator=(const TWheelsObject&) = delete;

    void SetPressHandler(Handler handler) { mPress = std::move(handler); }
    void SetClickHandler(Handler handler) { mClick = std::move(handler); }
    void SetMouseEnterHandler(Handler handler) { mEnter = std::move(handler); }
    void SetMouseLeaveHandler(Handler handler) { mLeave = std::move(handler); }

    // A disabled object runs no handler and its button takes no clicks.
    void SetEnabled(bool enabled);
    bool IsEnabled() const { return mEnabled; }
    // Centres the button on the point (game coordinates).
    void SetPosition(float x, float y);

    const std::string& GetName() const { return mName; }
    const std::string& GetParentPath() const { return mParentPath; }
    const std::shared_ptr<ButtonEx>& GetButton() const { return mButton; }

private:
    void Run(const Handler& handler);

    std::string mParentPath;
    std::string mName;
    std::shared_ptr<ButtonEx> mButton;
    int mWidth;
    int mHeight;
    bool mEnabled = true;
    Handler mPress;
    Handler mClick;
    Handler mEnter;
    Handler mLeave;
};

} // namespace Mivo
