// SettingsDialog: the options dialog the main menu and the in-game menu open over the current screen: music
// and effect volume sliders, the custom-cursor box, the window-mode box and an exit button, placed on the
// clips of "properties\SceneOptions.xml". Every change takes effect at once; the dialog writes no file.
#pragma once

#include "widgets/ButtonListener.h"
#include "widgets/CheckboxListener.h"
#include "widgets/SliderListener.h"
#include "widgets/Widget.h"

#include <functional>
#include <memory>

namespace Mivo {

class ButtonEx;
class Checkbox;
class Scene;
class Slider;

class SettingsDialog : public Widget, public SliderListener, public CheckboxListener, public ButtonListener {
public:
    enum eControlId {
        kMasterVolumeId = 5500,
        kMusicVolumeId = 5501,
        kSoundVolumeId = 5502,
        kCursorBoxId = 5505,
        kDisplayBoxId = 5506,
        kExitButtonId = 121212,
    };
    static constexpr const char* kSceneFile = "properties\\SceneOptions.xml";
    // The share of a volume slider's width its thumb travels along, centred: its bar is drawn there.
    static constexpr float kThumbScale = 0.75f;

    SettingsDialog();
    ~SettingsDialog() override;

    // Run after the dialog has closed.
    void SetOnClose(const std::function<void()>& callback) { mOnClose = callback; }

    // The base's, then Init.
    void AddedToManager(WidgetManager* manager) override;
    // Redrawn every frame.
    void Update() override;
    void UpdateF(float dt) override;
    void Draw(Graphics* g) override;
    // Shown: the controls take clicks and read the current values again.
    void SetVisible(bool visible) override;
    void MouseDownButton(int x, int y, int button, int clicks) override;
    void MouseUpAt(int x, int y) override;

    // The scene and its controls.
    virtual void Init();

    void SliderVal(int id, double value, double rangedValue) override;
    void SliderReleased(int id) override;
    void CheckboxChecked(int id, bool checked) override;
    void ButtonDepress(int id) override;

    void ShowFullscreenWarning(bool show);
    // The exit button's click.
    void Close();

    bool IsReady() const { return mReady; }
    const std::shared_ptr<Scene>& GetScene() const { return mScene; }
    const std::shared_ptr<Slider>& GetMusicSlider() const { return mMusicSlider; }
    const std::shared_ptr<Slider>& GetSoundSlider() const { return mSoundSlider; }
    const std::shared_ptr<Checkbox>& GetCursorBox() const { return mCursorBox; }
    const std::shared_ptr<Checkbox>& GetDisplayBox() const { return mDisplayBox; }
    const std::shared_ptr<ButtonEx>& GetExitButton() const { return mExitButton; }

private:
    std::shared_ptr<Slider> MakeSlider(int id, const char* clip, double value);
    std::shared_ptr<Checkbox> MakeCheckbox(int id, const char* clip, bool checked);
    void SetClipVisible(const char* path, bool visible);
    void PlayClick();

    std::shared_ptr<Slider> mSoundSlider;
    std::shared_ptr<Slider> mMusicSlider;
    std::shared_ptr<Checkbox> mCursorBox;
    std::shared_ptr<Checkbox> mDisplayBox;
    std::shared_ptr<ButtonEx> mExitButton;
    std::shared_ptr<ButtonEx> mWarningCatcher;
    std::shared_ptr<Scene> mScene;
    std::function<void()> mOnClose;
    bool mReady = false;
};

} // namespace Mivo
