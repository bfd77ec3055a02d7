// Location F in the game's OpenGL frame under X: the gold pieces faint in the wall until the search, then whole;
// during the search the bowl is the mouse cursor; a faint piece clicked says what it is, not its name; the things
// drawn before their step wakes them say what they are when clicked; the chest still in the wall lets the wall show
// through it.
#include "LocationFFixture.h"
#include "SceneryLooks.h"
#include "SearchListFrames.h"

#include "tools/qm-data/SceneF.h"

#include "app/MivoAppBase.h"
#include "base/ICursorManager.h"
#include "base/System.h"
#include "game/core/Hint.h"
#include "support/GameProcess.h"
#include "support/XWindows.h"

#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string>
#include "base/IZoomManager.h"
#include "base/InputManager.h"

namespace Mivo {
namespace {

class LocationFDisplayTest : public SceneryLooks<LocationFFixture> {
protected:
    bool UseOpenGl() const override { return true; }

    static bool Near(uint32_t pixel, uint32_t rgb, int tolerance)
    {
        for (int shift : {0, 8, 16})
            if (std::abs(static_cast<int>((pixel >> shift) & 0xFFu) - static_cast<int>((rgb >> shift) & 0xFFu)) >
                tolerance)
                return false;
        return true;
    }

    // The colour the gold shows at that alpha over the wall.
    static uint32_t Blend(int alpha)
    {
        uint32_t rgb = 0;
        for (int shift : {0, 8, 16}) {
            const int wall = static_cast<int>((DataGen::kFBackgroundColour >> shift) & 0xFFu);
            const int gold = static_cast<int>((DataGen::kFGoldColour >> shift) & 0xFFu);
            rgb |= static_cast<uint32_t>(wall + (gold - wall) * alpha / 255) << shift;
        }
        return rgb;
    }

    // The game's window as the X server shows it, custom cursor included (the frame image has none).
    WindowPicture DumpWindow()
    {
        // The window shows the game as it stands: the frames nobody looked at left it unfilled.
        App().DrawNow();
        const std::string file = mScratch + "/window.xwd";
        std::string error;
        if (mWindow.empty() || !Shell("xwd -silent -id " + mWindow + " > " + file + " 2>/dev/null"))
            return WindowPicture();
        return ReadXwd(ReadFile(file), error);
    }

    // Some pixel of the box (x, y, size) of the window shows the colour.
    bool AnyNear(const WindowPicture& picture, int x, int y, int size, uint32_t rgb)
    {
        for (int dy = 0; dy < size; dy += 2)
            for (int dx = 0; dx < size; dx += 2)
                if (x + dx < picture.mWidth && y + dy < picture.mHeight && Near(picture.At(x + dx, y + dy), rgb, 10))
                    return true;
        return false;
    }

    std::string mScratch = ::testing::TempDir() + "locF_display_" + std::to_string(getpid());
    std::string mWindow;
};

TEST_F(LocationFDisplayTest, TheGoldIsFaintUntilTheSearchAndTheBowlIsTheCursorDuringIt)
{
    const std::shared_ptr<TLocationF> f = StartF();
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(FramePixel(0, 0).has_value()) << "no frame to read";
    const int x = DataGen::FGoldX(1);
    const int y = DataGen::FGoldY(1);
    ASSERT_TRUE(Near(FramePixel(x, y).value_or(0), Blend(96), 10)) << std::hex << FramePixel(x, y).value_or(0);

    ASSERT_TRUE(Shell("command -v xwd > /dev/null 2>&1")) << "xwd is missing (package x11-apps)";
    ASSERT_TRUE(Shell("mkdir -p " + mScratch));
    mWindow = FindShownWindow(mScratch, "Quillmere");
    ASSERT_FALSE(mWindow.empty()) << "the game's window";
    {
        const MivoVector2 pointer = System::GetZoomManager()->GetMouseWindowPos();
        const WindowPicture before = DumpWindow();
        ASSERT_GT(before.mWidth, 0) << "the window's dump";
        EXPECT_FALSE(AnyNear(before, static_cast<int>(pointer.x), static_cast<int>(pointer.y),
                             DataGen::kFBowlCursorSize * 2, DataGen::kFBowlCursorColour & 0xFFFFFFu))
            << "no bowl before the search";
    }

    // The chest opened by its handler, the bowl taken by a click: the search begins 2.1 s later.
    std::shared_ptr<Item> key = f->CreateItem(TLocationF::kSilverKey);
    ASSERT_EQ(static_cast<int>(f->mF1ChestUse(*Object("F1Chest"), key)), 1);
    ASSERT_NO_FATAL_FAILURE(PickUp(*f, "Bowl"));
    RunFor(1.0f);
    ASSERT_TRUE(f->IsGoldSearchActive());
    ASSERT_TRUE(System::GetCursorManager()->GetCustomCursors());
    RunFor(3.0f);
    // Where the game last polled the X pointer, in the window; the game's picture is scaled into the window,
    // the cursor is drawn over it there.
    const MivoVector2 pointer = System::GetZoomManager()->GetMouseWindowPos();
    ASSERT_TRUE(System::GetInputManager()->IsMouseInWindow());
    const int mouseX = static_cast<int>(pointer.x);
    const int mouseY = static_cast<int>(pointer.y);
    const int box = DataGen::kFBowlCursorSize * 2;
    EXPECT_TRUE(Near(FramePixel(x, y).value_or(0), DataGen::kFGoldColour & 0xFFFFFFu, 10))
        << std::hex << FramePixel(x, y).value_or(0);
    EXPECT_EQ(System::GetCursorManager()->GetCursor(), TLocationF::kBowlCursor);
    const WindowPicture with = DumpWindow();
    ASSERT_GT(with.mWidth, 0) << "the window's dump";
    EXPECT_TRUE(AnyNear(with, mouseX, mouseY, box, DataGen::kFBowlCursorColour & 0xFFFFFFu))
        << "the bowl at the mouse";
    EXPECT_FALSE(AnyNear(with, mouseX - 200, mouseY, DataGen::kFBowlCursorSize,
                         DataGen::kFBowlCursorColour & 0xFFFFFFu))
        << "and nowhere else";
    // Without custom cursors the system's pointer shows instead.
    System::GetCursorManager()->SetCustomCursors(false);
    RunFor(0.2f);
    const WindowPicture without = DumpWindow();
    EXPECT_FALSE(AnyNear(without, mouseX, mouseY, box, DataGen::kFBowlCursorColour & 0xFFFFFFu));
    Shell("rm -rf " + mScratch);
}

// Once the gold search begins, its list shows its one entry, the gold with the count still to find, drawn in the
// HUD's bar.
TEST_F(LocationFDisplayTest, TheGoldSearchListsTheGoldWithItsCount)
{
    const std::shared_ptr<TLocationF> f = StartF();
    ASSERT_NE(f, nullptr);
    std::shared_ptr<Item> key = f->CreateItem(TLocationF::kSilverKey);
    ASSERT_EQ(static_cast<int>(f->mF1ChestUse(*Object("F1Chest"), key)), 1);
    ASSERT_NO_FATAL_FAILURE(PickUp(*f, "Bowl"));
    RunFor(4.0f);
    ASSERT_TRUE(f->IsGoldSearchActive());
    const std::shared_ptr<HiddenObjectsList> list = f->GetGoldList();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->GetTypes().size(), 1u);
    const std::wstring entry = list->GetEntryText(list->GetTypes()[0]);
    EXPECT_EQ(entry, L"Gold 0/6");
    const sTextBox box = EntryBox(*list, 0);
    EXPECT_TRUE(box.mLeft >= 0 && box.mRight <= 1024 && box.mTop >= 0 && box.mBottom <= 768) << box.Text();
    const auto [shown, without] = FramesWithAndWithoutList(*list, [this] { return DrawFrameNow(); });
    ASSERT_FALSE(shown.Empty());
    EXPECT_GT(ChangedPixels(shown, without, box), box.Area() / 10.0f) << "the entry is not drawn at " << box.Text();
}

TEST_F(LocationFDisplayTest, AFaintGoldPieceClickedSaysWhatItIs)
{
    const std::shared_ptr<TLocationF> f = StartF();
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(FramePixel(0, 0).has_value()) << "no frame to read";
    const std::wstring said = App().GetString("F1_GoldHint1");
    for (const int n : {1, 5}) {
        SCOPED_TRACE(n);
        ASSERT_TRUE(Near(FramePixel(DataGen::FGoldX(n), DataGen::FGoldY(n)).value_or(0), Blend(96), 10))
            << "the faint piece is where the click goes";
        Click(static_cast<float>(DataGen::FGoldX(n)), static_cast<float>(DataGen::FGoldY(n)));
        RunFor(0.5f);
        const std::shared_ptr<Hint> hint = f->GetHintHint();
        ASSERT_TRUE(hint && hint->IsActive()) << "the click shows a text";
        const std::wstring shown = App().GetString(hint->GetText());
        EXPECT_EQ(shown, said);
        EXPECT_EQ(shown.find(L"Gold" + std::to_wstring(n)), std::wstring::npos) << "an item's name is no text";
        // Clicked away before the next piece.
        Click(512.0f, 60.0f);
        RunFor(1.0f);
    }
}


// The chest still in the wall, the masks behind the cobweb and the stairs standing in their tracks are drawn with
// their words from the start; a click where the frame shows one of them says what it is, before its step comes.
TEST_F(LocationFDisplayTest, AThingDrawnBeforeItsStepSaysWhatItIsWhenClicked)
{
    const std::shared_ptr<TLocationF> f = StartF();
    ASSERT_NE(f, nullptr);
    const struct {
        const char* mObject;
        int mX;
        int mY;
        const wchar_t* mWords;
    } cases[] = {
        {"F1MaskHook1", DataGen::FMaskX(1), DataGen::kFMaskY + 30, L"Mask 1"},
        {"F1MaskHook3", DataGen::FMaskX(3), DataGen::kFMaskY + 30, L"Mask 3"},
        // The chest in the wall, on its part outside the chest's outline.
        {"F1Chest", DataGen::kFChestWallX + 40, DataGen::kFChestWallY + 30, L"chest"},
        // Its outline's words.
        {"F1Chest", DataGen::kFChestX - 20, DataGen::kFChestY - 36, L"chest"},
        // The stairs in the wall, inside their track.
        {"F1Stairs1A", DataGen::kFStairsX, DataGen::FStairsY(1), L"Stairs 1"},
        {"F1Stairs3A", DataGen::kFStairsX - 40, DataGen::FStairsY(3) + 10, L"Stairs 3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.mObject) + " at " + std::to_string(c.mX) + ", " + std::to_string(c.mY));
        const std::optional<uint32_t> pixel = FramePixel(c.mX, c.mY);
        ASSERT_TRUE(pixel.has_value()) << "no frame to read";
        EXPECT_FALSE(Near(*pixel, DataGen::kFBackgroundColour, 6)) << "nothing is drawn where the click goes";
        ASSERT_NE(Object(c.mObject), nullptr);
        const std::string description = Object(c.mObject)->GetDescription();
        ASSERT_NE(App().GetString(description).find(c.mWords), std::wstring::npos);
        Click(static_cast<float>(c.mX), static_cast<float>(c.mY));
        RunFor(0.5f);
        const std::shared_ptr<Hint> hint = f->GetHintHint();
        ASSERT_TRUE(hint != nullptr);
        EXPECT_TRUE(hint->IsActive() && hint->GetText() == description)
            << "the click says \"" << (hint->IsActive() ? hint->GetText() : std::string()) << "\"";
        RunFor(6.0f);
    }
}

// The chest still in the wall is the shade of its recess, beside the outline it slides out into: the wall shows
// through it, so a player does not take it for a thing of its own beside the chest's outline.
TEST_F(LocationFDisplayTest, TheChestInTheWallLetsTheWallShowThrough)
{
    const std::shared_ptr<TLocationF> f = StartF();
    ASSERT_NE(f, nullptr);
    ASSERT_FALSE(f->IsChestSlidOut());
    ASSERT_NE(f->SubGameF1().mScene, nullptr);
    const std::vector<std::string> faults =
        NotSeenThrough(*f->SubGameF1().mScene, "_root.Chest1", "IMAGE_MF_CHEST", 120, 90);
    EXPECT_TRUE(faults.empty()) << faults.size() << " points, the first " << faults.front();
}

} // namespace
} // namespace Mivo
