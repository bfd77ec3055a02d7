// Location E in the game's OpenGL frame under X: E3's table centre risen 52 pixels 4.0 s after the statues'
// second stage, E4's list drawn where its scene puts it, its entries over the HUD's bar, and both searches'
// entries seen in the HUD's bar, also while the in-game menu's question is up; cutscene 4 in sight on each back end
// when a trophy is won at gate 2; a way's arrow says "Way" in letters that stand out from what is drawn around them.
#include "LocationEFixture.h"
#include "SceneryLooks.h"
#include "SearchListFrames.h"
#include "WalkthroughRunner.h"

#include "game/frontend/Cutscene.h"
#include "game/frontend/TrophyRules.h"
#include "game/frontend/TrophyTable.h"
#include "game/locations/LocationF.h"
#include "game/profile/PlayerProfile.h"
#include "graphics/Font.h"
#include "scene/Fader.h"

#include <cstdlib>

namespace Mivo {
namespace {

class LocationEDisplayTest : public SceneryLooks<LocationEFixture> {
protected:
    bool UseOpenGl() const override { return true; }

    bool Near(int x, int y, uint32_t argb, int tolerance = 8)
    {
        const std::optional<uint32_t> pixel = FramePixel(x, y);
        if (!pixel)
            return false;
        for (int shift : {0, 8, 16})
            if (std::abs(static_cast<int>((*pixel >> shift) & 0xFFu) - static_cast<int>((argb >> shift) & 0xFFu)) >
                tolerance)
                return false;
        return true;
    }
};

// The arrow on E1's way to E2, come to rest, alone and under the mouse: its word is read by letters that stand out
// from what is drawn around each of them, as the other ways' words do.
TEST_F(LocationEDisplayTest, TheWaysArrowSaysWayInLettersThatStandOut)
{
    const std::shared_ptr<TLocationE> e = StartE();
    ASSERT_NE(e, nullptr);
    ClickAway();
    const std::shared_ptr<ChangeLocationPtr> arrow = e->Fields().arrows[0];
    ASSERT_NE(arrow, nullptr);
    for (int i = 0; i < 50 && arrow->GetSlideCommand(); ++i)
        RunFor(0.1f);
    ASSERT_EQ(arrow->GetSlideCommand(), nullptr) << "the arrow came to its place";
    // Its bob dies away.
    RunFor(5.0f);
    const std::shared_ptr<ClipBase> clip = arrow->GetClip();
    ASSERT_NE(clip, nullptr);
    ASSERT_NE(e->E1().mScene, nullptr);
    const struct {
        const char* mLook;
        const char* mImage;
        bool mHovered;
    } looks[] = {{"alone", "IMAGE_E_ARROW", false}, {"under the mouse", "IMAGE_E_ARROW_OVER", true}};
    for (const auto& look : looks) {
        SCOPED_TRACE(look.mLook);
        if (look.mHovered) {
            const MivoVector2 at = clip->GetTranslationAbsolute();
            MoveTo(at.x, at.y);
            Step();
        }
        const std::shared_ptr<ClipBase> over = e->E1().mScene->FindClip(arrow->GetPath() + ".OVER", 0);
        ASSERT_NE(over, nullptr);
        ASSERT_EQ(over->IsVisible(), look.mHovered) << "the look shown";
        const SeenFrame frame = DrawFrameNow();
        const sLetterEdges letters = LetterEdgesSeen(frame, *clip, look.mImage);
        EXPECT_GE(letters.mEdges, 20) << "the letters of its word in an ink that stands out" << letters.mFirst;
        EXPECT_LE(letters.mFaint * 10, letters.mEdges)
            << letters.mFaint << " of " << letters.mEdges << " letter edges read faintly, the first " << letters.mFirst;
    }
}

TEST_F(LocationEDisplayTest, TheTableCentreAndTheFigureRiseWithTheSecondStage)
{
    const std::shared_ptr<TLocationE> e = StartE();
    ASSERT_NE(e, nullptr);
    e->SwitchToSubScene(&e->E3());
    RunFor(1.0f);
    ClickAway();
    RunFor(1.0f);
    // Beside the figure, on the table centre's flat colour.
    const int x = DataGen::kETableCenterX + 33;
    const int y = DataGen::kETableCenterY;
    ASSERT_TRUE(FramePixel(x, y).has_value()) << "no frame to read";
    EXPECT_TRUE(Near(x, y, DataGen::kETableCenterColour)) << std::hex << FramePixel(x, y).value_or(0);
    const std::shared_ptr<Item> figure = FindItem(*e, "Figure");
    ASSERT_NE(figure, nullptr);
    const float figureY = figure->GetPosition().y;

    const struct {
        const char* mItem;
        const char* mStatue;
    } offerings[] = {{"Statute", "E3Statute1"}, {"Hat", "E3Statute2"}, {"BowlWater", "E3Statute1"},
                     {"Fruits", "E3Statute2"}};
    for (const auto& offering : offerings) {
        std::shared_ptr<Item> item =
            e->CreateItem({offering.mItem, offering.mItem, (std::string(offering.mItem) + "Def").c_str()});
        ASSERT_NE(item, nullptr) << offering.mItem;
        const std::shared_ptr<ActiveObject> statue = Active(e->E3(), offering.mStatue);
        ASSERT_NE(statue, nullptr);
        ASSERT_EQ(static_cast<int>(statue->GetUseHandler()(*statue, item)), 1) << offering.mItem;
    }
    ASSERT_EQ(e->Fields().statueStages, 2);
    RunFor(4.0f);
    ClickAway();
    EXPECT_TRUE(Near(x, y - 52, DataGen::kETableCenterColour)) << std::hex << FramePixel(x, y - 52).value_or(0);
    EXPECT_FALSE(Near(x, y + 15, DataGen::kETableCenterColour)) << std::hex << FramePixel(x, y + 15).value_or(0);
    EXPECT_NEAR(figure->GetPosition().y, figureY - 52.0f, 1.0f);
    EXPECT_TRUE(figure->IsPickable());

    // E4's list stands where its scene's "_root.List" is.
    e->SwitchToSubScene(&e->E4());
    std::shared_ptr<Item> placed = e->CreateItem(TLocationE::kFigureItem);
    const std::shared_ptr<ActiveObject> shelf = Active(e->E4(), "E4StoneShelf1");
    ASSERT_NE(shelf, nullptr);
    ASSERT_EQ(static_cast<int>(shelf->GetUseHandler()(*shelf, placed)), 1);
    RunFor(2.0f);
    const MivoVector2 at = e->Fields().E4HiddenObjects->GetPosition();
    EXPECT_NEAR(at.x, DataGen::kEListX, 1.0f);
    EXPECT_NEAR(at.y, DataGen::kEListY, 1.0f);
    // Its entries are drawn on the HUD's bar, not under it.
    HiddenObjectsList& list = *e->Fields().E4HiddenObjects;
    ASSERT_FALSE(list.GetTypes().empty());
    ASSERT_TRUE(WaitUntil([&] { return list.IsActive(); })) << "shown once the HUD changed to the list";
    RunFor(0.2f);
    const auto [shown, without] = FramesWithAndWithoutList(list, [this] { return DrawFrameNow(); });
    for (int i = 0; i < static_cast<int>(list.GetTypes().size()); ++i) {
        const sTextBox box = EntryBox(list, i);
        EXPECT_GT(ChangedPixels(shown, without, box), box.Area() / 10.0f) << "entry " << i << " at " << box.Text();
    }
}

// Played by its script as a new player: each search's entries are drawn in the HUD's bar once the search runs,
// every one of them, and the bar's own picture does not cover them.
class LocationEListsDisplayTest : public WalkthroughRunner<ChapterLocationFixture> {
protected:
    bool UseOpenGl() const override { return true; }
    void SetUp() override
    {
        TLocationE::ResetProcessState();
        WalkthroughRunner<ChapterLocationFixture>::SetUp();
        if (HasFatalFailure())
            return;
        DrawOnlyWhenLooking();
    }

    std::shared_ptr<TLocationE> Top() { return std::dynamic_pointer_cast<TLocationE>(App().GetTopScreen()); }

    // The entries of the list whose text shows no dark pixel where the list draws it (its text is black on the
    // bar); empty when every entry is seen.
    std::vector<std::string> UnseenEntries(const HiddenObjectsList& list)
    {
        std::vector<std::string> unseen;
        Font* font = HiddenObjectsList::GetFont();
        int width = 0;
        int height = 0;
        const std::vector<uint32_t> frame = FramePixels(width, height);
        if (font == nullptr || frame.empty())
            return {"no font or no frame"};
        for (size_t i = 0; i < list.GetTypes().size(); ++i) {
            const HiddenObjectsList::sHiddenType& entry = list.GetTypes()[i];
            const std::wstring text = list.GetEntryText(entry);
            const MivoVector2 at = list.GetPosition() + list.GetEntryPosition(static_cast<int>(i));
            const int x0 = std::max(0, static_cast<int>(at.x));
            const int x1 = std::min(width - 1, static_cast<int>(at.x + font->StringWidth(text)));
            const int y0 = std::max(0, static_cast<int>(at.y - font->GetAscent()));
            const int y1 = std::min(height - 1, static_cast<int>(at.y));
            int dark = 0;
            for (int y = y0; y <= y1; ++y)
                for (int x = x0; x <= x1; ++x) {
                    const uint32_t pixel = frame[static_cast<size_t>(y * width + x)];
                    dark += ((pixel >> 16) & 0xFFu) < 60 && ((pixel >> 8) & 0xFFu) < 60 && (pixel & 0xFFu) < 60;
                }
            if (dark < 10)
                unseen.push_back(entry.mLabel + " at (" + std::to_string(x0) + ", " + std::to_string(y0) + ")");
        }
        return unseen;
    }
};

TEST_F(LocationEListsDisplayTest, BothSearchesShowTheirEntriesInTheBarAlsoUnderTheQuitQuestion)
{
    Profile()->SetCurrentLocation(TLocationE::kClassName);
    ASSERT_NE(WaitForTop<TMenuScreen>(), nullptr);
    ASSERT_TRUE(PlayWalkthroughTo("E", "@e5-search"));
    std::shared_ptr<TLocationE> e = Top();
    ASSERT_NE(e, nullptr);
    RunFor(1.0f);
    ASSERT_TRUE(e->Fields().E5HiddenObjects->IsStarted());
    EXPECT_EQ(UnseenEntries(*e->Fields().E5HiddenObjects), std::vector<std::string>()) << "E5";

    // The in-game menu, then its exit's question: the list stays in sight under them.
    const std::shared_ptr<TMenuWidget> hud = e->GetMenu();
    ASSERT_NE(hud, nullptr);
    PressKey(kEscape);
    RunFor(0.5f);
    ASSERT_TRUE(hud->IsMenuOpen());
    EXPECT_EQ(UnseenEntries(*e->Fields().E5HiddenObjects), std::vector<std::string>()) << "E5 under the menu";
    ASSERT_TRUE(ClickButton(hud->GetExitButton()));
    RunFor(0.5f);
    EXPECT_EQ(UnseenEntries(*e->Fields().E5HiddenObjects), std::vector<std::string>()) << "E5 under the question";
    ASSERT_TRUE(ClickButton(hud->GetNoButton()));
    RunFor(0.5f);
    ASSERT_FALSE(hud->IsMenuOpen());
    e.reset();

    ASSERT_TRUE(PlayWalkthroughFrom("E", "@e5-search",
                        {{"@e4-search", [this] {
                              const std::shared_ptr<TLocationE> top = Top();
                              ASSERT_NE(top, nullptr);
                              RunFor(1.5f);
                              ASSERT_TRUE(top->Fields().E4HiddenObjects->IsStarted());
                              EXPECT_EQ(UnseenEntries(*top->Fields().E4HiddenObjects), std::vector<std::string>())
                                  << "E4";
                          }}}));
}


// A trophy won at the click through gate 2 that completes E (the runner's: E played within its time). Its
// announcement stands neither over nor before cutscene 4: on each back end the cutscene draws its first picture
// and runs to F without a click, and the trophy is announced over F.
struct sBackEnd {
    bool mOpenGl;
    const char* mSwitch;
};

class CutsceneFourDisplayTest : public WalkthroughRunner<ChapterLocationFixture>,
                                public ::testing::WithParamInterface<sBackEnd> {
protected:
    bool UseOpenGl() const override { return GetParam().mOpenGl; }
    std::string ExtraCommandLine() const override { return GetParam().mSwitch; }
    void SetUp() override
    {
        TLocationE::ResetProcessState();
        WalkthroughRunner<ChapterLocationFixture>::SetUp();
    }

    // The runner's trophy one quick location short of being won.
    bool RunnerOneLocationShort()
    {
        // The trophies a new player's profile is given.
        BuildProfileTrophies(Profile());
        for (const std::shared_ptr<Trophy>& entry : Profile()->GetTrophies()) {
            auto* runner = dynamic_cast<SpeedTrophy*>(entry.get());
            if (runner == nullptr || runner->sName != "TROPHIES_RUNNER")
                continue;
            runner->iTotal = runner->iRequired - 1;
            runner->fTotal = 0.0f;
            runner->fRequired = 1.0e6f;
            return true;
        }
        return false;
    }

    // Pixels of the frame whose channels add up to more than the least.
    int LitPixels(uint32_t least)
    {
        int width = 0;
        int height = 0;
        int lit = 0;
        for (const uint32_t pixel : FramePixels(width, height))
            lit += (pixel >> 16 & 0xFFu) + (pixel >> 8 & 0xFFu) + (pixel & 0xFFu) > least;
        return lit;
    }
};

TEST_P(CutsceneFourDisplayTest, ATrophyWonAtGateTwoLeavesTheCutsceneInSightAndIsAnnouncedOverF)
{
    Profile()->SetCurrentLocation(TLocationE::kClassName);
    ASSERT_NE(WaitForTop<TMenuScreen>(), nullptr);
    ASSERT_TRUE(RunnerOneLocationShort());
    ASSERT_TRUE(PlayWalkthroughTo("E", "@gate-2-open"));
    const std::shared_ptr<TLocationE> e = std::dynamic_pointer_cast<TLocationE>(App().GetTopScreen());
    ASSERT_NE(e, nullptr);
    std::shared_ptr<BaseObject> gate;
    for (const std::shared_ptr<BaseObject>& object : e->E1().mObjects)
        if (object && object->GetName() == "E1Gate2")
            gate = object;
    ASSERT_NE(gate, nullptr);
    ASSERT_TRUE(ClickButton(gate->GetButton()));
    // The footprints in the way are found first; their text goes by itself, the scene darkened around them but
    // in sight, and then E is left.
    RunFor(0.5f);
    ASSERT_TRUE(e->Fields().footprintsRevealed);
    if (UseOpenGl()) {
        EXPECT_GT(LitPixels(24), 1024 * 768 / 2) << "E in sight under the footprints' text";
    }
    for (int i = 0; i < 100 && GamesBase::GetTrophyNotices().empty(); ++i)
        RunFor(0.1f);
    ASSERT_FALSE(GamesBase::GetTrophyNotices().empty()) << "the trophy is won and waits";
    ASSERT_FALSE(e->GetMenu()->IsTrophyPopupShown());

    std::shared_ptr<Cutscene> cutscene = WaitForTop<Cutscene>();
    ASSERT_NE(cutscene, nullptr);
    // The first picture has faded in, halfway through its time.
    RunFor(1.0f);
    EXPECT_FALSE(cutscene->IsFrozen());
    EXPECT_GT(cutscene->GetClock(), 0.8f) << "the cutscene's clock runs";
    EXPECT_EQ(cutscene->GetCurrentFrameIndex(), 0);
    const std::shared_ptr<Cutscene::Frame> frame = cutscene->GetCurrentFrame();
    ASSERT_NE(frame, nullptr);
    for (const std::shared_ptr<Cutscene::FrameBase>& item : frame->mItems) {
        if (item->mFader) {
            EXPECT_GT(item->mFader->GetValue(), 0.9f) << item->mName << " faded in";
        }
    }
    if (UseOpenGl()) {
        // The 400 x 240 picture, at least.
        EXPECT_GT(LitPixels(96), 80000) << "the first picture is drawn";
        const std::optional<uint32_t> pixel = FramePixel(512, 300);
        ASSERT_TRUE(pixel.has_value());
        EXPECT_GT((*pixel >> 16 & 0xFFu) + (*pixel >> 8 & 0xFFu) + (*pixel & 0xFFu), 96u) << std::hex << *pixel;
    }
    EXPECT_FALSE(e->GetMenu()->IsTrophyPopupShown()) << "nothing announced under the cutscene";
    cutscene.reset();

    const std::shared_ptr<TLocationF> f = WaitForTop<TLocationF>(8.0f);
    ASSERT_NE(f, nullptr) << "cutscene 4 went on to F without a click";
    bool announced = false;
    for (int i = 0; i < 250 && !announced; ++i) {
        RunFor(0.1f);
        announced = f->GetMenu() && f->GetMenu()->IsTrophyPopupShown();
    }
    EXPECT_TRUE(announced) << "the trophy is announced over F";
}

INSTANTIATE_TEST_SUITE_P(BackEnds, CutsceneFourDisplayTest,
                         ::testing::Values(sBackEnd{false, ""}, sBackEnd{true, ""}, sBackEnd{true, "-dx8"}),
                         [](const ::testing::TestParamInfo<sBackEnd>& info) {
                             return std::string(info.param.mSwitch[0] != '\0' ? "Dx8"
                                                : info.param.mOpenGl        ? "OpenGl"
                                                                            : "Null");
                         });

} // namespace
} // namespace Mivo
