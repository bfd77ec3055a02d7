// What the player sees on the front-end screens, in the game's OpenGL frame under X: the trophy room's showcase
// page draws the figures of achieved trophies, and the HUD's wheels stay off a dialog open over a location.
#include "game/core/GamesBase.h"
#include "game/core/Hint.h"
#include "game/core/MenuWidget.h"
#include "game/core/SettingsDialog.h"
#include "game/frontend/LocationFactory.h"
#include "game/frontend/TrophyRoom.h"
#include "game/frontend/TrophyTable.h"
#include "game/profile/PlayerProfile.h"
#include "game/profile/ProfileAccess.h"
#include "game/profile/Trophy.h"
#include "graphics/Image.h"
#include "resources/ResourceManager.h"
#include "scene/Clip.h"
#include "scene/Scene.h"
#include "support/GameFixture.h"
#include "widgets/ButtonEx.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace Mivo {
namespace {

const int kEscape = 27;

bool NearShade(uint32_t a, uint32_t b)
{
    for (int shift : {16, 8, 0})
        if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) > 24)
            return false;
    return true;
}

class ScreensDisplayTest : public GameFixture {
protected:
    bool UseOpenGl() const override { return true; }
};

TEST_F(ScreensDisplayTest, TheShowcaseDrawsTheFiguresOfAchievedTrophies)
{
    ASSERT_NE(WaitForMainMenu(), nullptr);
    const std::shared_ptr<PlayerProfile> profile = UseProfile(1);
    ASSERT_NE(profile, nullptr);
    BuildProfileTrophies(profile);
    std::vector<std::shared_ptr<Trophy>>& trophies = CurrentTrophyList();
    ASSERT_GE(trophies.size(), 2u);
    auto achieved = std::dynamic_pointer_cast<TrophyBase>(trophies[0]);
    auto open = std::dynamic_pointer_cast<TrophyBase>(trophies[1]);
    achieved->bFinished = true;

    auto room = std::make_shared<TTrophyRoom>(&App());
    Show(room);
    // Its pictures come in on the loader thread, in real time; it builds once they are there.
    ASSERT_TRUE(WaitUntil([&] { return room->GetSlider() != nullptr; }));
    RunFor(1.5f);
    ASSERT_NE(room->GetShowButton(), nullptr);
    ASSERT_TRUE(ClickButton(room->GetShowButton()));
    RunFor(0.5f);
    ASSERT_TRUE(room->IsShowcaseShown());

    std::unique_ptr<uint32_t[]> background;
    int width = 0;
    int height = 0;
    ASSERT_TRUE(LoadImageBits("images/trophyroom/Showcase.png", background, &width, &height, false));
    ASSERT_EQ(width, 1024);
    // Samples around a figure's centre (its label runs along its top edge) that show the bare showcase.
    int frameWidth = 0;
    int frameHeight = 0;
    const std::vector<uint32_t> frame = FramePixels(frameWidth, frameHeight);
    ASSERT_EQ(frameWidth, 1024);
    const auto bare = [&](const char* figure) {
        const std::shared_ptr<ClipBase> clip = room->GetShowcaseScene()->GetClip(std::string("_root.") + figure);
        EXPECT_NE(clip, nullptr) << figure;
        if (!clip)
            return -1;
        const MivoVector2 at = clip->GetTranslationAbsolute();
        int count = 0;
        for (int dy = -4; dy <= 24; dy += 7)
            for (int dx = -24; dx <= 24; dx += 8) {
                const size_t i = static_cast<size_t>(static_cast<int>(at.y) + dy) * 1024 +
                                 static_cast<size_t>(static_cast<int>(at.x) + dx);
                if (NearShade(frame[i], background[i] & 0xFFFFFF))
                    ++count;
            }
        return count;
    };
    EXPECT_EQ(bare(TTrophyRoom::FindTrophyClipName(achieved->GetIndex())), 0) << "the achieved trophy's figure";
    EXPECT_EQ(bare(TTrophyRoom::FindTrophyClipName(open->GetIndex())), 35) << "no figure for a trophy not achieved";

    // The glow under the pointer over the achieved figure, seen just beside the figure (96 wide).
    const std::shared_ptr<ClipBase> figure =
        room->GetShowcaseScene()->GetClip(std::string("_root.") + TTrophyRoom::FindTrophyClipName(achieved->GetIndex()));
    const MivoVector2 at = figure->GetTranslationAbsolute();
    const std::optional<uint32_t> before = FramePixel(static_cast<int>(at.x) - 56, static_cast<int>(at.y));
    MoveTo(at.x, at.y);
    RunFor(0.1f);
    const std::optional<uint32_t> glowing = FramePixel(static_cast<int>(at.x) - 56, static_cast<int>(at.y));
    ASSERT_TRUE(before && glowing);
    EXPECT_NE(*before, *glowing) << "the glow shows around the figure under the pointer";
}

TEST_F(ScreensDisplayTest, TheHudsWheelsStayOffAnOpenDialog)
{
    ASSERT_NE(WaitForMainMenu(), nullptr);
    ASSERT_NE(UseProfile(1), nullptr);
    const std::shared_ptr<GamesBase> location = ShowLocation("TMemoBoard");
    ASSERT_NE(location, nullptr);
    RunFor(1.0f);
    // The arrival text of a first visit is clicked away.
    if (location->GetPanelHint()->IsActive()) {
        Click(940.0f, 450.0f);
        RunFor(0.5f);
    }
    const std::shared_ptr<TMenuWidget> hud = location->GetMenu();
    ASSERT_NE(hud, nullptr);
    PressKey(kEscape);
    RunFor(0.2f);
    ASSERT_TRUE(ClickButton(hud->GetSettingsButton()));
    // The wheels spun by the menu's opening have come to rest.
    RunFor(3.0f);
    const std::shared_ptr<Widget> dialog = hud->GetSettingsDialog();
    ASSERT_TRUE(dialog && dialog->mVisible);

    // The dialog's panel: its picture, centred where the dialog's scene puts it.
    const auto* settings = dynamic_cast<SettingsDialog*>(dialog.get());
    ASSERT_NE(settings, nullptr);
    const std::shared_ptr<ClipBase> panel = settings->GetScene()->GetClip("_root.Background");
    Image* picture = GetGlobalResourceManager()->GetImage("IMAGE_OPTIONS_BCKG");
    ASSERT_TRUE(panel && picture);
    const MivoVector2 centre = panel->GetTranslationAbsolute();
    const int left = static_cast<int>(centre.x - picture->GetWidth() / 2);
    const int top = static_cast<int>(centre.y - picture->GetHeight() / 2);
    const int right = left + static_cast<int>(picture->GetWidth());
    const int bottom = top + static_cast<int>(picture->GetHeight());
    ASSERT_GT(right, left);

    // The panel's pixels with the wheels drawn, then with them hidden: the wheels change none of them.
    const auto panelPixels = [&] {
        int w = 0;
        int h = 0;
        const std::vector<uint32_t> frame = FramePixels(w, h);
        std::vector<uint32_t> pixels;
        for (int y = std::max(0, top); y < std::min(h, bottom); ++y)
            for (int x = std::max(0, left); x < std::min(w, right); ++x)
                pixels.push_back(frame[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)]);
        return pixels;
    };
    // The hint-ready text fades in and out over the panel's lower edge: held hidden, it changes nothing between
    // the two frames.
    for (const char* moving : {"_root.HintText", "_root.HintRefFader"})
        if (const std::shared_ptr<ClipBase> clip = hud->GetScene()->GetClip(moving))
            clip->SetVisible(false);
    Step();
    const std::vector<uint32_t> withWheels = panelPixels();
    const char* const wheels[] = {"_root.Wheel1_1", "_root.Wheel1_2", "_root.Wheel3_1", "_root.Wheel3_2"};
    for (const char* wheel : wheels) {
        ASSERT_NE(hud->GetScene()->GetClip(wheel), nullptr) << wheel;
        hud->GetScene()->GetClip(wheel)->SetVisible(false);
    }
    Step();
    EXPECT_TRUE(panelPixels() == withWheels) << "a wheel of the HUD shows over the settings";
}

} // namespace
} // namespace Mivo
