// The settings dialog in the booted game: its controls on the clips of its scene, the values they show and
// change, its click sounds, the cursor box and its exit button.
#include "app/WinMainLoop.h"
#include "base/ICursorManager.h"
#include "base/System.h"
#include "game/core/SettingsDialog.h"
#include "scene/Clip.h"
#include "scene/Scene.h"
#include "support/GameFixture.h"
#include "widgets/ButtonEx.h"
#include "widgets/Checkbox.h"
#include "widgets/Slider.h"

#include <algorithm>

namespace Mivo {
namespace {

const char* const kClick = "play SND_COMMON_MENUCLICK";

class SettingsDialogTest : public GameFixture {
protected:
    // The dialog as its owner shows it: added to the widget tree, then made visible.
    std::shared_ptr<SettingsDialog> Open()
    {
        auto dialog = std::make_shared<SettingsDialog>();
        Show(dialog);
        dialog->SetVisible(true);
        Step();
        return dialog;
    }

    void ClickCentre(Widget& widget)
    {
        const TPoint<int> at = widget.GetAbsPos();
        Click(static_cast<float>(at.mX + widget.mWidth / 2), static_cast<float>(at.mY + widget.mHeight / 2));
    }

    int Count(const std::string& entry) const
    {
        return static_cast<int>(std::count(SoundLog().begin(), SoundLog().end(), entry));
    }

    bool ClipShown(SettingsDialog& dialog, const char* path)
    {
        const std::shared_ptr<ClipBase> clip = dialog.GetScene()->GetClip(path);
        EXPECT_NE(clip, nullptr) << path;
        return clip && clip->IsVisible();
    }
};

TEST_F(SettingsDialogTest, SetUpPlacesTheControlsAndShowsTheCurrentValuesWithoutAClick)
{
    App().SetMusicVolume(0.4f);
    App().SetSfxVolume(0.6f);
    ClearSoundLog();
    const std::shared_ptr<SettingsDialog> dialog = Open();
    EXPECT_EQ(Count(kClick), 0);
    EXPECT_TRUE(dialog->IsReady());

    for (const char* clip : {"_root.musicVolumeSlider", "_root.soundVolumeSlider", "_root.cursorCheckbox",
                             "_root.fullscreenCheckbox", "_root.FullscreenDisable", "_root.FullscreenWarning",
                             "_root.exit"})
        EXPECT_NE(dialog->GetScene()->GetClip(clip), nullptr) << clip;
    EXPECT_FALSE(ClipShown(*dialog, "_root.FullscreenDisable"));
    EXPECT_FALSE(ClipShown(*dialog, "_root.FullscreenWarning"));
    EXPECT_TRUE(ClipShown(*dialog, "_root.exit"));

    // The sliders hang centred below their clips, the boxes from their clips' points.
    Slider& music = *dialog->GetMusicSlider();
    EXPECT_EQ(music.GetAbsPos().mX, 512 - music.mWidth / 2);
    EXPECT_EQ(music.GetAbsPos().mY, 300);
    EXPECT_GT(music.mWidth, 0);
    EXPECT_EQ(dialog->GetCursorBox()->GetAbsPos().mX, 600);
    EXPECT_EQ(dialog->GetCursorBox()->GetAbsPos().mY, 420);
    EXPECT_NEAR(music.GetValue(), 0.4, 1e-6);
    EXPECT_NEAR(dialog->GetSoundSlider()->GetValue(), 0.6, 1e-6);
    EXPECT_NEAR(music.GetRangedValue(), 40.0, 1e-4);
    EXPECT_TRUE(dialog->GetCursorBox()->IsChecked());
    EXPECT_EQ(dialog->GetDisplayBox()->IsChecked(), WinMainLoop::GetInstance()->IsWindowedNow());

    // Shown again, it reads the values anew.
    dialog->SetVisible(false);
    App().SetMusicVolume(0.9f);
    System::GetCursorManager()->SetCustomCursors(false);
    dialog->SetVisible(true);
    EXPECT_NEAR(music.GetValue(), 0.9, 1e-6);
    EXPECT_FALSE(dialog->GetCursorBox()->IsChecked());
    EXPECT_EQ(Count(kClick), 0);
}

TEST_F(SettingsDialogTest, SlidersSetTheVolumesAndTheSoundSliderClicksOnRelease)
{
    const std::shared_ptr<SettingsDialog> dialog = Open();
    const float master = App().GetMasterVolume();
    dialog->SliderVal(SettingsDialog::kMusicVolumeId, 0.3, 30.0);
    EXPECT_FLOAT_EQ(App().GetMusicVolume(), 0.3f);
    dialog->SliderVal(SettingsDialog::kSoundVolumeId, 0.2, 20.0);
    EXPECT_FLOAT_EQ(App().GetSfxVolume(), 0.2f);
    dialog->SliderVal(4242, 0.1, 10.0);
    EXPECT_FLOAT_EQ(App().GetMusicVolume(), 0.3f);
    EXPECT_FLOAT_EQ(App().GetSfxVolume(), 0.2f);
    EXPECT_FLOAT_EQ(App().GetMasterVolume(), master);
    // No slider of its own, but the id is understood.
    dialog->SliderVal(SettingsDialog::kMasterVolumeId, 0.5, 50.0);
    EXPECT_FLOAT_EQ(App().GetMasterVolume(), 0.5f);

    ClearSoundLog();
    ClickCentre(*dialog->GetMusicSlider());
    EXPECT_EQ(Count(kClick), 0) << "the music slider is silent";
    ClickCentre(*dialog->GetSoundSlider());
    EXPECT_EQ(Count(kClick), 1) << "the sound slider clicks once when let go";
}

// The window-mode box is tested in a real window (the display test): here the game runs full screen.
TEST_F(SettingsDialogTest, TheCursorBoxSwitchesCustomCursors)
{
    const std::shared_ptr<SettingsDialog> dialog = Open();
    ClearSoundLog();
    const std::shared_ptr<ICursorManager> cursors = System::GetCursorManager();
    ASSERT_TRUE(cursors->GetCustomCursors());
    ClickCentre(*dialog->GetCursorBox());
    EXPECT_FALSE(dialog->GetCursorBox()->IsChecked());
    EXPECT_FALSE(cursors->GetCustomCursors());
    ClickCentre(*dialog->GetCursorBox());
    EXPECT_TRUE(cursors->GetCustomCursors());
    EXPECT_EQ(Count(kClick), 2);
}

TEST_F(SettingsDialogTest, TheExitButtonClosesTheDialog)
{
    const std::shared_ptr<SettingsDialog> dialog = Open();
    int closed = 0;
    dialog->SetOnClose([&closed] { ++closed; });
    ClearSoundLog();
    ASSERT_TRUE(ClickWidget(SettingsDialog::kExitButtonId));
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(dialog->mVisible);
    EXPECT_FALSE(dialog->IsReady());
    EXPECT_EQ(Count(kClick), 1);
    EXPECT_EQ(Count("play SND_COMMON_GUI_OVER"), 1);
    // Hidden, its controls take no clicks and setting them plays nothing.
    EXPECT_FALSE(dialog->GetExitButton()->GetHitTestWhenHidden());
    EXPECT_FALSE(dialog->GetMusicSlider()->mVisible);
    dialog->CheckboxChecked(SettingsDialog::kCursorBoxId, true);
    EXPECT_EQ(Count(kClick), 1);
}

} // namespace
} // namespace Mivo
