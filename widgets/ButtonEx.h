// ButtonEx: a ButtonWidget with press, release, enter and leave callbacks, a cursor shown while the
// mouse is over it, and a hint text shown in its scene's hint box.
#pragma once

#include "widgets/ButtonWidget.h"

#include <functional>
#include <memory>
#include <string>

namespace Mivo {

class IHintBox;
class IHintScene;

class ButtonEx : public ButtonWidget {
public:
    using Callback = std::function<void()>;
    static constexpr int kHitMaskThreshold = 150;

    ButtonEx(int id, ButtonListener* listener);
    ~ButtonEx() override;

    void MouseEnter() override;
    void MouseLeave() override;
    void MouseDownButton(int x, int y, int button, int clicks) override;
    void MouseUpButton(int x, int y, int button, int clicks) override;

    void SetRect(const IRect& rect) { mHitRect = rect; }
    void SetHitMaskImage(const std::string& imageId);
    void SetUseHitMask(bool on);
    void SetOverCursor(int cursor);
    int GetOverCursor() const { return mOverCursor; }
    void SetEnterCallback(Callback callback) { mEnterCallback = std::move(callback); }
    void SetLeaveCallback(Callback callback) { mLeaveCallback = std::move(callback); }
    void SetReleaseCallback(Callback callback) { mLeftReleaseCallback = std::move(callback); }
    void SetScene(IHintScene* scene) { mScene = scene; }

    Callback mLeftPressCallback;
    Callback mRightPressCallback;
    Callback mLeftReleaseCallback;
    Callback mEnterCallback;
    Callback mLeaveCallback;
    int mOverCursor;
    int mSavedCursor;
    IHintScene* mScene;
    std::string mHintText;
    // The hint box this button is showing its text in.
    std::weak_ptr<IHintBox> mHint;
};

} // namespace Mivo
