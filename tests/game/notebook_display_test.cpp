// The notebook in the game's OpenGL frame under X: the page's text and its counter in ink on the page, and the map
// with the piece of chapter "1" and the icon of location "A", the only place discovered.
#include "support/HudScene.h"

#include "game/core/ActiveObject.h"
#include "game/core/Hint.h"
#include "game/core/HintArrow.h"
#include "game/frontend/NotebookScreen.h"
#include "game/locations/LocationKTexts.h"
#include "game/profile/NotebookData.h"
#include "game/profile/ProfileAccess.h"
#include "graphics/Image.h"
#include "scene/Clip.h"
#include "scene/ImageExRenderable.h"
#include "scene/Scene.h"
#include "scene/Transform.h"
#include "widgets/ButtonEx.h"
#include "widgets/WidgetManager.h"

#include <iterator>
#include <memory>
#include <set>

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

    // The notebook of a new player who has found the camp, its pictures loaded; null when they did not come.
    std::shared_ptr<NotebookScreen> OpenForANewPlayer()
    {
        UseProfile(1);
        App().GetNotebookData()->MarkLocationDiscovered("A");
        auto screen = std::make_shared<NotebookScreen>(&App());
        Show(screen);
        // Its pictures load on the loader thread, in real time.
        if (!WaitUntil([&] { return screen->GetLeftArrow() != nullptr; }))
            return nullptr;
        RunFor(1.0f);
        return screen;
    }

    // The last frame read once, as 0xRRGGBB rows of the game's width.
    void ReadFrame()
    {
        int height = 0;
        mFrame = FramePixels(mFrameWidth, height);
        ASSERT_FALSE(mFrame.empty()) << "no frame to read";
    }

    uint32_t At(int x, int y) const
    {
        return mFrame[static_cast<size_t>(y) * static_cast<size_t>(mFrameWidth) + static_cast<size_t>(x)] & 0xFFFFFFu;
    }

    // Every second pixel of every second row of the area in the frame read last.
    std::vector<uint32_t> Pixels(const sArea& area)
    {
        std::vector<uint32_t> pixels;
        for (int y = area.mY; y < area.mY + area.mHeight; y += 2)
            for (int x = area.mX; x < area.mX + area.mWidth; x += 2)
                pixels.push_back(At(x, y));
        return pixels;
    }

    // Sampled pixels of the area that are not the book's background picture there.
    int OffBackground(const sArea& area)
    {
        const std::vector<uint32_t> pixels = Pixels(area);
        int differing = 0;
        size_t i = 0;
        for (int y = area.mY; y < area.mY + area.mHeight; y += 2)
            for (int x = area.mX; x < area.mX + area.mWidth; x += 2)
                differing += pixels[i++] != Background(x, y) ? 1 : 0;
        return differing;
    }

    // Sampled pixels of the area dark enough to be ink on the page.
    int Ink(const sArea& area)
    {
        int ink = 0;
        for (const uint32_t p : Pixels(area))
            ink += ((p >> 16) & 0xFFu) < 100u && ((p >> 8) & 0xFFu) < 90u && (p & 0xFFu) < 80u ? 1 : 0;
        return ink;
    }

    uint32_t Background(int x, int y) const
    {
        return mBackground[static_cast<size_t>(y) * static_cast<size_t>(mBackgroundWidth) + static_cast<size_t>(x)] &
               0xFFFFFFu;
    }

    std::vector<uint32_t> mFrame;
    int mFrameWidth = 0;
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
    // Its pictures load on the loader thread, in real time.
    ASSERT_TRUE(WaitUntil([&] { return screen->GetLeftArrow() != nullptr; }));
    for (int page = 3; page > 1; --page) {
        RunFor(0.7f);
        screen->OnPreviousPage();
    }
    RunFor(screen->GetMapFadeTime() + 0.1f);
    ASSERT_EQ(screen->GetPageCounter(), L"1/3");
    ASSERT_TRUE(FramePixel(0, 0).has_value()) << "no frame to read";
    ReadFrame();

    // The page text from (560, 310), the counter centred on (745, 690).
    const sArea text{560, 310, 370, 24};
    const sArea counter{715, 690, 60, 24};
    EXPECT_GT(Ink(text), 10) << "the page's text";
    EXPECT_GT(Ink(counter), 3) << "the counter";
    EXPECT_EQ(Ink(sArea{560, 420, 370, 24}), 0) << "below the one line of text";
    const std::vector<uint32_t> firstCounter = Pixels(counter);
    screen->OnNextPage();
    RunFor(0.7f);
    ASSERT_EQ(screen->GetPageCounter(), L"2/3");
    ReadFrame();
    const std::vector<uint32_t> secondCounter = Pixels(counter);
    int changed = 0;
    for (size_t i = 0; i < firstCounter.size(); ++i)
        changed += firstCounter[i] != secondCounter[i] ? 1 : 0;
    EXPECT_GT(changed, 2) << "1/3 and 2/3 differ";

    // Chapter "1"'s piece of 180 x 105 centred on (200, 170), chapter "2"'s on (390, 170) still hidden.
    const sArea pieceOne{130, 200, 60, 16};
    const sArea pieceTwo{320, 200, 60, 16};
    EXPECT_GT(OffBackground(pieceOne), 30 * 8 * 9 / 10) << "the piece covers the page";
    EXPECT_LT(OffBackground(pieceTwo), 30 * 8 / 20) << "an undiscovered piece stays hidden";
    // The icon of "A", 26 x 26 centred on (165, 182), stands out of its piece.
    const uint32_t piece = At(165, 205);
    int icon = 0;
    for (const uint32_t p : Pixels(sArea{158, 175, 14, 14}))
        icon += p != piece ? 1 : 0;
    EXPECT_GT(icon, 7 * 7 * 8 / 10) << "the icon of A";
}

TEST_F(NotebookDisplayTest, TheFirstLessonMessageIsDrawnOverThePage)
{
    int height = 0;
    ASSERT_TRUE(LoadImageBits("images/notebook/Background.png", mBackground, &mBackgroundWidth, &height, false));
    const std::shared_ptr<NotebookScreen> screen = OpenForANewPlayer();
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(screen->GetHintHint()->GetText(), "TUT_HINT_1");
    ASSERT_TRUE(FramePixel(0, 0).has_value()) << "no frame to read";
    ReadFrame();
    // The message box stands at the top centre, below the map's bookmark and beside the map, where the page shows
    // only its background.
    TRect<float> box;
    ASSERT_TRUE(screen->GetHintHint()->GetDrawnBox(box.mX, box.mY, box.mWidth, box.mHeight));
    EXPECT_LT(box.mY, 384.0f) << "in the page's upper half";
    EXPECT_GT(OffBackground(sArea{312, static_cast<int>(box.mY) + 4, 400, static_cast<int>(box.mHeight) - 8}), 50)
        << "the lesson's message box";
}

// Each text of the lesson is clicked away as a player does; every pointer it shows stands clear of the text's box,
// so that the pointer covers none of the words.
TEST_F(NotebookDisplayTest, TheLessonsPointersLeaveItsWordsInSight)
{
    const std::shared_ptr<NotebookScreen> screen = OpenForANewPlayer();
    ASSERT_NE(screen, nullptr);
    int pointed = 0;
    for (int step = 0; step < 8 && !ProfileIsGameCompleted(NotebookScreen::kLessonRecord); ++step) {
        DrawFrameNow();
        TRect<float> box;
        const std::shared_ptr<Hint> text = screen->GetHintHint();
        if (!text->IsShowing() || !text->GetDrawnBox(box.mX, box.mY, box.mWidth, box.mHeight)) {
            RunFor(0.5f);
            continue;
        }
        for (const std::shared_ptr<HintArrow>& arrow : {screen->GetPointArrow(), screen->GetObjectArrow()}) {
            if (!arrow || !arrow->GetHint()->IsShowing())
                continue;
            ++pointed;
            for (const TRect<float>& area : arrow->GetDrawnAreas())
                EXPECT_FALSE(box.Intersects(area))
                    << text->GetText() << ": its box (" << box.mX << ", " << box.mY << ") " << box.mWidth << " x "
                    << box.mHeight << " lies under the pointer's (" << area.mX << ", " << area.mY << ") "
                    << area.mWidth << " x " << area.mHeight;
        }
        Click(box.mX + box.mWidth * 0.5f, box.mY + box.mHeight * 0.5f);
        RunFor(1.0f);
    }
    EXPECT_GE(pointed, 3) << "the lesson points at the map, the bookmarks and the arrows";
    EXPECT_TRUE(ProfileIsGameCompleted(NotebookScreen::kLessonRecord)) << "the lesson came to its end";
}

// A bookmark rises as the pointer comes onto it. A player whose pointer came onto its lower part, near the page,
// clicks it there once it has risen: the click turns to its pages, as one on its upper part does. Before, the risen
// tab had left the pointer below it and the click went to the bare page.
TEST_F(NotebookDisplayTest, ABookmarkRisenUnderThePointerTakesTheClickWhereThePointerCameOntoIt)
{
    UseProfile(1);
    ProfileAddCompletedGame(NotebookScreen::kLessonRecord);
    App().GetNotebookData()->MarkLocationDiscovered("A");
    auto screen = std::make_shared<NotebookScreen>(&App());
    Show(screen);
    ASSERT_TRUE(WaitUntil([&] { return screen->GetLettersBookmark() != nullptr; }));
    RunFor(1.0f);
    ASSERT_FALSE(screen->IsLettersMode());
    struct sCase {
        const char* mName;
        std::shared_ptr<ActiveObject> mBookmark;
        int mFromFoot; // pixels above the tab's lowest drawn row where the pointer comes onto it
        bool mLetters;
    };
    const sCase cases[] = {
        {"Letters near its foot", screen->GetLettersBookmark(), 3, true},
        {"Notes halfway up", screen->GetNotesBookmark(), 20, false},
        {"Letters at its middle", screen->GetLettersBookmark(), 22, true},
        {"Notes near its foot", screen->GetNotesBookmark(), 3, false},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.mName);
        ASSERT_NE(c.mBookmark, nullptr);
        Widget& button = *c.mBookmark->GetButton();
        // Away from every tab first, so that the pointer comes onto this one.
        MoveTo(400.0f, 700.0f);
        RunFor(0.5f);
        const SeenFrame frame = DrawFrameNow();
        const TPoint<int> corner = button.GetAbsPos();
        const int x = corner.mX + button.mWidth / 2;
        const int y = corner.mY + button.mHeight - 1 - c.mFromFoot;
        // The tab takes the click there, and its plain plate shows there as at its top, left of its label.
        ASSERT_EQ(App().GetWidgetManager()->GetWidgetAt(x, y, nullptr, nullptr), &button);
        ASSERT_TRUE(frame.At(x - 40, y).has_value());
        ASSERT_EQ(frame.At(x - 40, y), frame.At(x - 40, corner.mY + 3)) << "the tab is drawn down to the point";
        MoveTo(static_cast<float>(x), static_cast<float>(y));
        RunFor(0.5f);
        // The player clicks where the pointer rests, not where the tab's picture went.
        SetClickingBySight(false);
        Click(static_cast<float>(x), static_cast<float>(y));
        SetClickingBySight(true);
        RunFor(0.5f);
        EXPECT_EQ(screen->IsLettersMode(), c.mLetters);
    }
}

// The page's title and its two lines are still all drawn while each pointer of the lesson is up, wherever they show
// once the lesson is over: the pointer at the bookmarks came down over the first words of the page, and its text,
// moved clear of the pointer, must not cover the second line instead.
TEST_F(NotebookDisplayTest, TheLessonsPointersAndTextsLeaveThePagesTitleAndWordsInSight)
{
    UseProfile(1);
    App().GetNotebookData()->AddNote(NotebookInfo::NoteTrace, "A", "K1_NOTE_TRACE", KTexts::kDoorsTraceNote.mId);
    const std::shared_ptr<NotebookScreen> screen = OpenForANewPlayer();
    ASSERT_NE(screen, nullptr);
    std::vector<std::pair<std::string, SeenFrame>> pointed;
    for (int step = 0; step < 8 && !ProfileIsGameCompleted(NotebookScreen::kLessonRecord); ++step) {
        const SeenFrame frame = DrawFrameNow();
        TRect<float> box;
        const std::shared_ptr<Hint> text = screen->GetHintHint();
        if (!text->IsShowing() || !text->GetDrawnBox(box.mX, box.mY, box.mWidth, box.mHeight)) {
            RunFor(0.5f);
            continue;
        }
        for (const std::shared_ptr<HintArrow>& arrow : {screen->GetPointArrow(), screen->GetObjectArrow()})
            if (arrow && arrow->GetHint()->IsShowing())
                pointed.emplace_back(text->GetText(), frame);
        Click(box.mX + box.mWidth * 0.5f, box.mY + box.mHeight * 0.5f);
        RunFor(1.0f);
    }
    ASSERT_TRUE(ProfileIsGameCompleted(NotebookScreen::kLessonRecord)) << "the lesson came to its end";
    ASSERT_GE(pointed.size(), 3u) << "the lesson points at the map, the bookmarks and the arrows";
    RunFor(1.0f);
    const SeenFrame after = DrawFrameNow();
    // The ink of the right page's title and text, above the arrows.
    const sArea page{540, 240, 420, 200};
    int ink = 0;
    for (const auto& [words, frame] : pointed) {
        int covered = 0;
        for (int y = page.mY; y < page.mY + page.mHeight; ++y)
            for (int x = page.mX; x < page.mX + page.mWidth; ++x) {
                const uint32_t p = after.At(x, y).value_or(0xFFFFFFu) & 0xFFFFFFu;
                if (((p >> 16) & 0xFFu) >= 100u || ((p >> 8) & 0xFFu) >= 90u || (p & 0xFFu) >= 80u)
                    continue;
                ++ink;
                covered += (frame.At(x, y).value_or(0u) & 0xFFFFFFu) != p ? 1 : 0;
            }
        EXPECT_EQ(covered, 0) << words << ": ink pixels of the page's title and words covered";
    }
    EXPECT_GT(ink, 100) << "the page's title and words are drawn";
}

// Each place's mark on the map is named under it when the pointer comes onto it: the name is the place's own
// (not its id), drawn on the map's page in the band under the row of marks, where it covers no other mark and no
// chapter's name, and it goes when the pointer leaves.
TEST_F(NotebookDisplayTest, EachMarkOnTheMapIsNamedUnderItOnThePage)
{
    UseProfile(1);
    ProfileAddCompletedGame(NotebookScreen::kLessonRecord);
    NotebookInfo& notebook = *App().GetNotebookData();
    const char* const places[] = {"A",  "B",  "C",  "D1", "D2", "D3", "E1", "E2", "E3", "E4", "E5", "F", "G1",
                                  "G2", "H1", "H2", "H3", "I1", "I2", "I3", "J",  "K1", "K2", "K3", "L"};
    for (const char* id : places)
        notebook.MarkLocationDiscovered(id);
    auto screen = std::make_shared<NotebookScreen>(&App());
    Show(screen);
    ASSERT_TRUE(WaitUntil([&] { return screen->GetLeftArrow() != nullptr; }));
    RunFor(screen->GetMapFadeTime() + 0.5f);
    const std::vector<std::shared_ptr<ActiveObject>>& marks = screen->GetMapButtons();
    ASSERT_EQ(marks.size(), std::size(places));

    // Every other mark's picture, and every chapter piece's name, in frame coordinates.
    std::vector<std::pair<std::string, TRect<float>>> kept;
    for (const std::shared_ptr<ActiveObject>& mark : marks) {
        const TPoint<int> at = mark->GetButton()->GetAbsPos();
        kept.emplace_back(mark->GetName(), TRect<float>(static_cast<float>(at.mX), static_cast<float>(at.mY),
                                                        static_cast<float>(mark->GetButton()->mWidth),
                                                        static_cast<float>(mark->GetButton()->mHeight)));
    }
    for (int chapter = 1; chapter <= 8; ++chapter) {
        const std::string id = "IMAGE_NOTE_MAP_" + std::to_string(chapter);
        const auto piece = screen->GetNotebookScene()->GetContentAs<TImageExRenderable>("_root.Map.MAP_" +
                                                                                        std::to_string(chapter));
        ASSERT_NE(piece, nullptr);
        const MivoVector2 centre =
            screen->GetNotebookScene()->GetClip("_root.Map.MAP_" + std::to_string(chapter))->GetTransform()->GetTranslation();
        const float left = centre.x - static_cast<float>(piece->GetWidth()) * 0.5f;
        const float top = centre.y - static_cast<float>(piece->GetHeight()) * 0.5f;
        const std::vector<WidgetPictures::WordPoint> words = Pictures().ImageWordPoints(id);
        ASSERT_FALSE(words.empty()) << id << " carries its chapter's name";
        for (const WidgetPictures::WordPoint& point : words)
            kept.emplace_back(id, TRect<float>(left + static_cast<float>(point.mX), top + static_cast<float>(point.mY),
                                               1.0f, 1.0f));
    }

    for (const std::shared_ptr<ActiveObject>& mark : marks) {
        const std::string id = mark->GetName().substr(5);
        SCOPED_TRACE(id);
        MoveTo(100.0f, 740.0f);
        RunFor(0.3f);
        const SeenFrame before = DrawFrameNow();
        const std::optional<TPoint<int>> at = HitPointOf(*mark->GetButton());
        ASSERT_TRUE(at.has_value()) << "the mark takes no pointer";
        MoveTo(static_cast<float>(at->mX), static_cast<float>(at->mY));
        RunFor(0.5f);
        const SeenFrame frame = DrawFrameNow();
        const TRect<float> box = screen->GetMarkNameBox();
        ASSERT_GT(box.mWidth, 0.0f) << "no name drawn for the mark";
        EXPECT_EQ(screen->GetMarkNameId(), "NOTE_LOCATION_NAME_" + id);
        std::wstring words;
        EXPECT_TRUE(App().FindString(screen->GetMarkNameId(), words) && !words.empty()) << "the place has no name";
        // On the map's page, the left half of the book.
        EXPECT_GE(box.mX, 0.0f);
        EXPECT_LE(box.mX + box.mWidth, 512.0f) << "the name runs off the map's page";
        EXPECT_GE(box.mY, 0.0f);
        EXPECT_LE(box.mY + box.mHeight, 768.0f);
        int covered = 0;
        std::string first;
        for (const auto& [what, area] : kept)
            if (what != mark->GetName() && box.Intersects(area) && covered++ == 0)
                first = what;
        EXPECT_EQ(covered, 0) << "the name (" << box.mX << ", " << box.mY << ") " << box.mWidth << " x "
                              << box.mHeight << " covers " << first << " at " << covered << " points";
        // Drawn: its box shows something other than the page there.
        int changed = 0;
        for (int y = static_cast<int>(box.mY); y < static_cast<int>(box.mY + box.mHeight); ++y)
            for (int x = static_cast<int>(box.mX); x < static_cast<int>(box.mX + box.mWidth); ++x)
                changed += frame.At(x, y) != before.At(x, y) ? 1 : 0;
        EXPECT_GT(changed, 40) << "the name is not drawn";
    }
    MoveTo(100.0f, 740.0f);
    RunFor(0.5f);
    DrawFrameNow();
    EXPECT_EQ(screen->GetMarkNameBox().mWidth, 0.0f) << "the name stays after the pointer left";
}

// A player who has found places of five chapters opens the notebook for the first time: no text of its lesson
// covers the chapters' names on the map (the third's "The Marsh" among them), while each text is up and clicked
// away as a player does.
TEST_F(NotebookDisplayTest, TheLessonsTextsLeaveTheMapsAndTheBookmarksWordsInSight)
{
    UseProfile(1);
    for (const char* place : {"A", "C", "E1", "F", "H1"})
        App().GetNotebookData()->MarkLocationDiscovered(place);
    auto screen = std::make_shared<NotebookScreen>(&App());
    Show(screen);
    ASSERT_TRUE(WaitUntil([&] { return screen->GetLeftArrow() != nullptr; }));
    RunFor(0.2f);
    ASSERT_NE(screen->GetCurrentSubGame(), nullptr);
    const std::shared_ptr<Scene> scene = screen->GetCurrentSubGame()->mScene;
    ASSERT_TRUE(scene && scene->GetRoot());
    int texts = 0;
    std::set<std::string> read;
    for (int step = 0; step < 12 && !ProfileIsGameCompleted(NotebookScreen::kLessonRecord); ++step) {
        DrawFrameNow();
        TRect<float> box;
        const std::shared_ptr<Hint> text = screen->GetHintHint();
        if (!text->IsShowing() || text->GetDrawnAlpha() != 255 ||
            !text->GetDrawnBox(box.mX, box.mY, box.mWidth, box.mHeight)) {
            RunFor(0.5f);
            continue;
        }
        ++texts;
        std::vector<sDrawnPicture> pictures;
        CollectDrawnImages(*scene->GetRoot(), pictures, false, true);
        for (const sDrawnPicture& picture : pictures) {
            int covered = 0;
            int points = 0;
            for (const WidgetPictures::WordPoint& point : Pictures().ImageWordPoints(picture.mImageId)) {
                ++points;
                covered += box.Contains(static_cast<float>(picture.mBox.mX + point.mX),
                                        static_cast<float>(picture.mBox.mY + point.mY))
                               ? 1
                               : 0;
            }
            if (points > 0)
                read.insert(picture.mImageId);
            EXPECT_LE(covered, 6) << text->GetText() << ": its box (" << box.mX << ", " << box.mY << "), "
                                  << box.mWidth << " x " << box.mHeight << " covers " << covered << " of the "
                                  << points << " points of the words on " << picture.mImageId << " at ("
                                  << picture.mBox.mX << ", " << picture.mBox.mY << ")";
        }
        Click(box.mX + box.mWidth * 0.5f, box.mY + box.mHeight * 0.5f);
        RunFor(1.0f);
    }
    EXPECT_TRUE(ProfileIsGameCompleted(NotebookScreen::kLessonRecord)) << "the lesson came to its end";
    EXPECT_GE(texts, 4) << "the lesson's texts";
    EXPECT_EQ(read.count("IMAGE_NOTE_MAP_3"), 1u) << "The Marsh is drawn on the map";
}

} // namespace
} // namespace Mivo
