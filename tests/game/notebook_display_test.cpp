// The notebook in the game's OpenGL frame under X: the page's text and its counter in ink on the page, and the map
// with the piece of chapter "1" and the icon of location "A", the only place discovered.
#include "support/HudScene.h"

#include "game/core/ProfileAccess.h"
#include "game/frontend/NotebookData.h"
#include "game/frontend/NotebookScreen.h"
#include "graphics/Image.h"

#include <memory>

namespace Mivo {
namespace {

class NotebookDisplayTest : public HudFixture {
protected:
    bool UseOpenGl() const override { return true; }

    struct sArea {
        int mX;
        int mY;
        int mWidth;
        int mHeight;
    };

    // Pixels of the area that are not the book's background picture there.
    int OffBackground(const sArea& area)
    {
        int differing = 0;
        for (int y = area.mY; y < area.mY + area.mHeight; ++y)
            for (int x = area.mX; x < area.mX + area.mWidth; ++x)
                differing += *FramePixel(x, y) != Background(x, y) ? 1 : 0;
        return differing;
    }

    // Pixels of the area dark enough to be ink on the page.
    int Ink(const sArea& area)
    {
        int ink = 0;
        for (int y = area.mY; y < area.mY + area.mHeight; ++y)
            for (int x = area.mX; x < area.mX + area.mWidth; ++x) {
                const uint32_t p = *FramePixel(x, y);
                ink += ((p >> 16) & 0xFFu) < 100u && ((p >> 8) & 0xFFu) < 90u && (p & 0xFFu) < 80u ? 1 : 0;
            }
        return ink;
    }

    std::vector<uint32_t> Pixels(const sArea& area)
    {
        std::vector<uint32_t> pixels;
        for (int y = area.mY; y < area.mY + area.mHeight; ++y)
            for (int x = area.mX; x < area.mX + area.mWidth; ++x)
                pixels.push_back(*FramePixel(x, y));
        return pixels;
    }

    uint32_t Background(int x, int y) const
    {
        return mBackground[static_cast<size_t>(y) * static_cast<size_t>(mBackgroundWidth) + static_cast<size_t>(x)] &
               0xFFFFFFu;
    }

    std::unique_ptr<uint32_t[]> mBackground;
    int mBackgroundWidth = 0;
};

TEST_F(NotebookDisplayTest, ThePageTextCounterAndTheFirstChaptersMapAreDrawn)
{
    int height = 0;
    ASSERT_TRUE(LoadImageBits("images/notebook/Background.png", mBackground, &mBackgroundWidth, &height, false));
    ASSERT_EQ(mBackgroundWidth, 1024);
    UseProfile(1);
    ProfileAddCompletedGame(NotebookScreen::kLessonRecord);
    NotebookInfo& notebook = *App().GetNotebookData();
    notebook.MarkLocationDiscovered("A");
    for (int i = 1; i <= 3; ++i)
        notebook.AddNote(NotebookInfo::NoteObservation, "A", "TEST_NOTE_" + std::to_string(i),
                         "TEST_NOTE_TEXT_" + std::to_string(i));

    auto screen = std::make_shared<NotebookScreen>(&App());
    Show(screen);
    for (int i = 0; i < 1000 && !screen->GetLeftArrow(); ++i)
        Step();
    ASSERT_NE(screen->GetLeftArrow(), nullptr);
    for (int page = 3; page > 1; --page) {
        RunFor(0.7f);
        screen->OnPreviousPage();
    }
    RunFor(screen->GetMapFadeTime() + 0.1f);
    ASSERT_EQ(screen->GetPageCounter(), L"1/3");
    ASSERT_TRUE(FramePixel(0, 0).has_value()) << "no frame to read";

    // The page text from (560, 310), the counter centred on (745, 690).
    const sArea text{560, 310, 370, 24};
    const sArea counter{715, 690, 60, 24};
    EXPECT_GT(Ink(text), 40) << "the page's text";
    EXPECT_GT(Ink(counter), 10) << "the counter";
    EXPECT_EQ(Ink(sArea{560, 420, 370, 24}), 0) << "below the one line of text";
    const std::vector<uint32_t> firstCounter = Pixels(counter);
    screen->OnNextPage();
    RunFor(0.7f);
    ASSERT_EQ(screen->GetPageCounter(), L"2/3");
    const std::vector<uint32_t> secondCounter = Pixels(counter);
    int changed = 0;
    for (size_t i = 0; i < firstCounter.size(); ++i)
        changed += firstCounter[i] != secondCounter[i] ? 1 : 0;
    EXPECT_GT(changed, 5) << "1/3 and 2/3 differ";

    // Chapter "1"'s piece of 180 x 105 centred on (200, 170), chapter "2"'s on (390, 170) still hidden.
    const sArea pieceOne{130, 180, 60, 30};
    const sArea pieceTwo{320, 180, 60, 30};
    EXPECT_GT(OffBackground(pieceOne), 60 * 30 * 9 / 10) << "the piece covers the page";
    EXPECT_LT(OffBackground(pieceTwo), 60 * 30 / 20) << "an undiscovered piece stays hidden";
    // The icons of "A" (at 165) and "B" (at 235) on the piece's row at y 182: only A's is shown.
    const uint32_t piece = *FramePixel(260, 215);
    int iconA = 0;
    int iconB = 0;
    for (int y = 176; y < 188; ++y)
        for (int x = -6; x < 6; ++x) {
            iconA += *FramePixel(165 + x, y) != piece ? 1 : 0;
            iconB += *FramePixel(235 + x, y) != piece ? 1 : 0;
        }
    EXPECT_GT(iconA, 12 * 12 * 8 / 10) << "the icon of A";
    EXPECT_LT(iconB, 12 * 12 / 10) << "no icon of B";
}

} // namespace
} // namespace Mivo
