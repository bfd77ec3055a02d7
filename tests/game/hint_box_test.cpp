// The hint box in the running game: how long a text shows, the end action run once whatever ends the box,
// releases inside and outside its rectangle, the modal message, the question screen, and the layers that
// swallow clicks, end messages and restrict clicks to a zoomed object.
#include "support/HintSceneFixture.h"

#include "base/IZoomManager.h"
#include "base/System.h"
#include "game/core/HintArrow.h"
#include "widgets/ButtonEx.h"
#include "widgets/WidgetManager.h"

#include <functional>

namespace Mivo {
namespace {

// Adds one helper to the shared scene fixture: a counted button that shows whether a click got
// past the hint layers, since its count rises only when the press callback runs.
class HintBoxTest : public HintSceneTest {
protected:
    // A visible button of the scene under the layers, counting its presses; it stays while it is held.
    std::shared_ptr<ButtonEx> AddButton(SceneCoreScreen& scene, int x, int y, int* presses)
    {
        const std::shared_ptr<ButtonEx> button = scene.CreateLayerButton(nullptr, nullptr, nullptr, 77);
        button->SetBounds(x, y, 100, 100);
        // The lambda copies the pointer and not the count, so the caller's int must live as long
        // as clicks can reach the button; the tests keep both as locals of one body.
        button->mLeftPressCallback = [presses] { ++*presses; };
        return button;
    }
};

// A duration of 0 leaves the time to the text, -1 gives a whole day of 86400 s, and a positive one
// is taken as it stands: TEST_TEXT_100 gets 12 s by itself but 5 s when 5 is passed.
TEST_F(HintBoxTest, TheTextsLengthDecidesHowLongItShows)
{
    auto scene = ShowStartedScene();
    struct Row {
        const char* mText;
        int mDuration;
        float mShown;
    } const rows[] = {{"TEST_TEXT_10", 0, 3.0f},       {"TEST_TEXT_100", 0, 12.0f}, {"TEST_TEXT_10000", 0, 600.0f},
                      {"TEST_TEXT_10", -1, 86400.0f}, {"TEST_TEXT_100", 5, 5.0f}};
    // The rows share one scene, so a text is replaced while still up. Neighbouring rows must
    // differ in text, because showing the same text again ends the hint and returns 0.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.mText);
        EXPECT_EQ(scene->ShowMessage(row.mText, row.mDuration), row.mShown);
        EXPECT_TRUE(scene->GetHintHint()->IsActive());
    }
    // The 3 s text is up for 3 s, then fades out.
    scene->ShowMessage("TEST_TEXT_10");
    // The steps add up to 2.9 s, 3.1 s and 3.7 s: just before the end of the 3 s, just after it,
    // and past the fade.
    RunFor(2.9f);
    EXPECT_FALSE(IsEnding(*scene->GetHintHint()));
    RunFor(0.2f);
    EXPECT_TRUE(IsEnding(*scene->GetHintHint()));
    RunFor(0.6f);
    EXPECT_FALSE(scene->GetHintHint()->IsActive());
    EXPECT_EQ(scene->ShowMessage(""), 0.0f);
}

TEST_F(HintBoxTest, TheEndActionRunsOnceWhateverEndsTheHint)
{
    using Ender = std::function<void(SceneCoreScreen&)>;
    // Each row is one way to end a 3 s hint. The first waits 3.1 s; those that need time or clicks
    // capture the fixture, the others use just the scene they are given.
    struct Row {
        const char* mName;
        Ender mEnd;
    } const rows[] = {
        {"its time", [this](SceneCoreScreen&) { RunFor(3.1f); }},
        {"a click on the hint frame",
         [this](SceneCoreScreen& s) {
             // The layer alone: a release reaching the scene would end the hint too.
             s.SetCloseHintOnClick(false);
             // Once the text can be read: coming up, it lets clicks through.
             RunFor(0.3f);
             // GetHintRect fills all four through references, so they need no starting values. The
             // middle of the box is clicked because its height depends on the text.
             float x, y, w, h;
             s.GetHintRect(x, y, w, h);
             Click(x + w / 2.0f, y + h / 2.0f);
         }},
        {"the same text again",
         [](SceneCoreScreen& s) { EXPECT_EQ(s.ShowMessage("TEST_TEXT_10"), 0.0f); }},
        {"CancelHint", [](SceneCoreScreen& s) { s.CancelHint(); }},
        {"a new text", [](SceneCoreScreen& s) { s.ShowMessage("TEST_TEXT_100"); }},
        {"a release inside its rectangle",
         [this](SceneCoreScreen& s) {
             // MouseUpAt hands the release straight to the scene, past the layers. Five pixels in
             // from the corner is inside the box: for a box at (112, 50) that is (117, 55).
             RunFor(0.3f);
             float x, y, w, h;
             s.GetHintRect(x, y, w, h);
             s.MouseUpAt(static_cast<int>(x + 5.0f), static_cast<int>(y + 5.0f));
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.mName);
        // A new scene for each row keeps a hint still fading in one row from reaching the next.
        auto scene = ShowStartedScene();
        int ended = 0;
        std::string shownWhenEnded;
        // Held before the message is shown, so that the end action can read the text the box has
        // at the very moment it runs.
        const std::shared_ptr<Hint> box = scene->GetHintHint();
        scene->ShowMessage("TEST_TEXT_10", 0.5f, [&] {
            ++ended;
            shownWhenEnded = box->GetText();
        });
        // One step with the hint up proves that showing it does not already run the action.
        Step();
        EXPECT_EQ(ended, 0);
        row.mEnd(*scene);
        EXPECT_EQ(ended, 1);
        EXPECT_EQ(shownWhenEnded, "TEST_TEXT_10") << "the end action runs before a new text is set";
        // Gives the action every chance to run again: 4 s outlast the 3 s of the text, and the
        // cancel then ends whatever is left. In the new-text row that is the 12 s text, which has
        // no action of its own and must not bring back the old one.
        RunFor(4.0f);
        scene->CancelHint();
        EXPECT_EQ(ended, 1);
    }
}

// The ordinary message is deliberately left up after the outside release, so that the modal one
// has something to replace and the first action's count moves from 0 to 1.
TEST_F(HintBoxTest, ReleasesOutsideLeaveItAndAModalMessageWaitsForAClickAnywhere)
{
    auto scene = ShowStartedScene();
    HintMenu& menu = MenuOf(*scene);
    int ended = 0;
    scene->ShowMessage("TEST_TEXT_100", 0.5f, [&ended] { ++ended; });
    scene->MouseUpAt(512, 600);
    EXPECT_FALSE(IsEnding(*scene->GetHintHint()));
    EXPECT_EQ(ended, 0);

    // A separate counter tells the end of the modal text from that of the text it replaces.
    int modalEnded = 0;
    scene->ShowModalMessage("TEST_TEXT_10", [&modalEnded] { ++modalEnded; });
    EXPECT_EQ(ended, 1) << "the new text ended the old one";
    EXPECT_TRUE(menu.IsLocked());
    float x, y, w, h;
    scene->GetHintRect(x, y, w, h);
    // The same release ends an ordinary hint; a modal one must ignore it.
    scene->MouseUpAt(static_cast<int>(x + 5.0f), static_cast<int>(y + 5.0f));
    // Ten times the 3 s this text would otherwise get, so no clock is running for it.
    RunFor(30.0f);
    EXPECT_EQ(modalEnded, 0);
    EXPECT_FALSE(IsEnding(*scene->GetHintHint()));

    // Unlike MouseUpAt, this click goes through the widgets. The point lies away from the box,
    // since a modal message accepts a click anywhere.
    Click(300.0f, 600.0f);
    EXPECT_EQ(modalEnded, 1);
    EXPECT_FALSE(menu.IsLocked());
    EXPECT_TRUE(IsEnding(*scene->GetHintHint()));
    // The box is still fading here, and a second click must find the action already spent.
    Click(300.0f, 600.0f);
    EXPECT_EQ(modalEnded, 1);
}

TEST_F(HintBoxTest, OverTheQuestionScreenNothingShowsAndTheEndActionRunsASecondLater)
{
    auto scene = ShowStartedScene();
    // Set before the message, whose returned time is then the 1 s delay of the end action instead
    // of the 12 s this text normally gets.
    MenuOf(*scene).mQuestionShown = true;
    int ended = 0;
    EXPECT_EQ(scene->ShowMessage("TEST_TEXT_100", 0.5f, [&ended] { ++ended; }), 1.0f);
    EXPECT_FALSE(scene->GetHintHint()->IsActive());
    // 0.9 s and then 1.1 s in total enclose the one-second delay from both sides.
    RunFor(0.9f);
    EXPECT_EQ(ended, 0);
    RunFor(0.2f);
    EXPECT_EQ(ended, 1);
}

TEST_F(HintBoxTest, WithoutAShownBoxTheRectangleIsAStripBelowTheGameArea)
{
    auto scene = ShowStartedScene();
    scene->ComputeHintRect();
    float x, y, w, h;
    scene->GetHintRect(x, y, w, h);
    // Centred: (1024 - 200) / 2 = 412. The strip starts at 50 + 768 = 818, under the 768-high game
    // area, so a release inside the game area cannot fall into it.
    EXPECT_FLOAT_EQ(x, 412.0f);
    EXPECT_FLOAT_EQ(y, 50.0f + 768.0f);
    EXPECT_FLOAT_EQ(w, 200.0f);
    EXPECT_FLOAT_EQ(h, 60.0f);

    // Texts come and go; the layers and the screens' buttons stay as many as they were.
    const size_t widgets = App().GetWidgetManager()->GetChildren().size();
    // The texts alternate so that each call replaces the last one instead of ending it as a
    // repeat. The fifth is TEST_TEXT_100, which makes the TEST_TEXT_10 shown afterwards a new text
    // too.
    for (int i = 0; i < 5; ++i)
        scene->ShowMessage(i % 2 == 0 ? "TEST_TEXT_100" : "TEST_TEXT_10");
    EXPECT_EQ(App().GetWidgetManager()->GetChildren().size(), widgets);

    // A shown box: at least 800 wide, centred, at the top offset.
    scene->ShowMessage("TEST_TEXT_10");
    scene->GetHintRect(x, y, w, h);
    // (1024 - 800) / 2 = 112. The height follows from the text, so it is only required to be
    // positive.
    EXPECT_FLOAT_EQ(x, 112.0f);
    EXPECT_FLOAT_EQ(y, 50.0f);
    EXPECT_FLOAT_EQ(w, 800.0f);
    EXPECT_GT(h, 0.0f);
}

TEST_F(HintBoxTest, TheBlockingLayerSwallowsClicksWhileARevealedTraceIsRead)
{
    auto scene = ShowStartedScene();
    int presses = 0;
    const auto button = AddButton(*scene, 250, 350, &presses);
    // The button covers x 250 to 350 and y 350 to 450. This first click proves that it works, so a
    // count that later stands still can be put down to the layer.
    Click(300.0f, 400.0f);
    ASSERT_EQ(presses, 1);

    const float shown = scene->RevealTrace(700.0f, 600.0f, "LOC", "TRACE", "TEST_NOTE1", "TEST_TEXT_10", 0.5f, true);
    EXPECT_EQ(shown, 3.0f);
    Click(300.0f, 400.0f);
    EXPECT_EQ(presses, 1);
    // Outlasts the 3 s of the text, after which the layer must let the click through again.
    RunFor(3.1f);
    Click(300.0f, 400.0f);
    EXPECT_EQ(presses, 2);
}

TEST_F(HintBoxTest, DuringAnObjectZoomOnlyTheObjectTakesClicksAndEndsTheZoomOnce)
{
    auto scene = ShowStartedScene();
    int others = 0;
    int objects = 0;
    // The two buttons cover x 100 to 200 and x 600 to 700, both from y 400 to 500; the clicks
    // below hit their centres.
    const auto other = AddButton(*scene, 100, 400, &others);
    const std::shared_ptr<ButtonEx> object = AddButton(*scene, 600, 400, &objects);
    int ended = 0;
    scene->ZoomToObject(object, [&ended] { ++ended; }, "", 1.0);
    const std::shared_ptr<IZoomManager> zoom = System::GetZoomManager();
    ASSERT_NE(zoom, nullptr);
    // No step has run since ZoomToObject, so the call itself must have set the zoom, the arrow and
    // the menu lock.
    EXPECT_EQ(zoom->GetZoom(), 1.0);
    EXPECT_TRUE(scene->GetObjectArrow()->GetHint()->IsActive());
    EXPECT_TRUE(MenuOf(*scene).IsLocked());

    Click(150.0f, 450.0f);
    EXPECT_EQ(others, 0);
    // One click does both jobs: it ends the zoom and still reaches the button's own press
    // callback.
    Click(650.0f, 450.0f);
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(objects, 1);
    Click(650.0f, 450.0f);
    EXPECT_EQ(ended, 1) << "the object's click binding is gone";
    // The zoom is over: the other button takes clicks again.
    Click(150.0f, 450.0f);
    EXPECT_EQ(others, 1);

    scene->CancelHintAndZoom();
    RunFor(0.6f);
    EXPECT_EQ(zoom->GetZoom(), 0.0);
    EXPECT_FALSE(zoom->IsFrozen());
}

TEST_F(HintBoxTest, AZoomToAPointWaitsForAClickThatCancelsItsText)
{
    auto scene = ShowStartedScene();
    int ended = 0;
    scene->ZoomToPoint("TEST_TEXT_10", 600.0f, 500.0f, [&ended] { ++ended; }, true, true);
    const std::shared_ptr<HintArrow> arrow = scene->GetPointArrow();
    ASSERT_NE(arrow, nullptr);
    EXPECT_FLOAT_EQ(arrow->GetTargetX(), 600.0f);
    // The arrow's frame stands 120 left of and 120 above the target: 600 - 120 = 480 and 500 - 120
    // = 380.
    EXPECT_FLOAT_EQ(arrow->GetFrameX(), 480.0f);
    EXPECT_FLOAT_EQ(arrow->GetFrameY(), 380.0f);
    // Longer than the 3 s of the text, so the click far from the point is what ends it.
    RunFor(5.0f);
    EXPECT_EQ(ended, 0);
    Click(100.0f, 100.0f);
    EXPECT_EQ(ended, 1);
    EXPECT_TRUE(IsEnding(*arrow->GetHint()));
    scene->CancelHintAndZoom();
    RunFor(0.6f);
    EXPECT_EQ(System::GetZoomManager()->GetZoom(), 0.0);
}

} // namespace
} // namespace Mivo
