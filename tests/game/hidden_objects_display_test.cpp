// The test location's hidden-object search in the game's OpenGL frame under X: the list draws its labels where
// its clip "_root.List" stands, and once an entry's last element has landed the cross-out image lies over it.
#include "game/core/HOSubgame.h"
#include "game/core/HiddenObjectsList.h"
#include "game/core/Hint.h"
#include "game/core/HintArrow.h"
#include "game/core/Item.h"
#include "game/profile/ProfileAccess.h"
#include "graphics/Font.h"
#include "scene/Clip.h"
#include "scene/Scene.h"
#include "support/TakeUseFixture.h"

#include <algorithm>
#include <string>
#include <vector>

namespace Mivo {
namespace {

class HiddenObjectsDisplayTest : public TakeUseFixture {
protected:
    bool UseOpenGl() const override { return true; }

    HiddenObjectsList& List() { return *mLocation->HO().GetList(); }
    // The frame's pixels over an entry's text (from its baseline up by the font's ascent), every other one.
    std::vector<uint32_t> TextPixels(int entry, float up, float height)
    {
        const MivoVector2 at = List().GetPosition();
        const MivoVector2 p = List().GetEntryPosition(entry);
        Font* font = HiddenObjectsList::GetFont();
        const float width = font->StringWidth(List().GetTypes()[static_cast<size_t>(entry)].mText);
        std::vector<uint32_t> pixels;
        for (float y = at.y + p.y - up; y < at.y + p.y - up + height; y += 2.0f)
            for (float x = at.x + p.x; x < at.x + p.x + width; x += 2.0f)
                pixels.push_back(FramePixel(static_cast<int>(x), static_cast<int>(y)).value_or(0x010203u));
        return pixels;
    }
    // The test location's search entered by a player of the profile in use.
    HOSubgame& EnterSearch()
    {
        StartLocation();
        RunFor(0.5f);
        HOSubgame& ho = mLocation->HO();
        mLocation->SwitchSubGame(&ho.GetSubGame());
        ho.Start(mLocation->GetCurrentSubGame());
        return ho;
    }
    static int Differences(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b)
    {
        int n = 0;
        for (size_t i = 0; i < a.size() && i < b.size(); ++i)
            n += a[i] != b[i] ? 1 : 0;
        return n;
    }
};

TEST_F(HiddenObjectsDisplayTest, TheListDrawsItsLabelsAtItsClipAndStrikesOutFoundEntries)
{
    UseProfile(1);
    ProfileAddCompletedGame(HOSubgame::kTutorialDone);
    StartLocation();
    RunFor(0.5f);
    HOSubgame& ho = mLocation->HO();
    mLocation->SwitchSubGame(&ho.GetSubGame());
    ho.Start(mLocation->GetCurrentSubGame());
    RunFor(2.1f);
    ASSERT_TRUE(List().IsActive());
    ASSERT_NE(HiddenObjectsList::GetFont(), nullptr);
    // Light labels on the dark scene.
    List().SetTextColor(Color(255, 255, 255, 255));
    Step();
    const std::shared_ptr<ClipBase> clip = ho.GetSubGame().mScene->GetClip("_root.List");
    ASSERT_TRUE(clip);
    EXPECT_EQ(List().GetPosition().x, clip->GetTranslationAbsolute().x);
    EXPECT_EQ(List().GetPosition().y, clip->GetTranslationAbsolute().y);

    const float ascent = HiddenObjectsList::GetFont()->GetAscent();
    const std::vector<uint32_t> shown = TextPixels(1, ascent, ascent);
    List().mSetActive(false);
    Step();
    const std::vector<uint32_t> hidden = TextPixels(1, ascent, ascent);
    EXPECT_GT(Differences(shown, hidden), 0) << "the label of the cup";
    List().mSetActive(true);

    // The cup lands: its entry is found while the feathers are still sought.
    Item* cup = FindItem("Element3");
    ASSERT_NE(cup, nullptr);
    ASSERT_TRUE(mLocation->TakeItem(cup));
    for (int i = 0; i < 700 && List().GetRemaining() > 2; ++i)
        Step();
    ASSERT_EQ(List().GetRemaining(), 2);
    ASSERT_TRUE(List().IsStarted());
    Step();
    // The stripe's place with and without the stroke.
    const std::vector<uint32_t> struck = TextPixels(1, 12.0f, 10.0f);
    List().SetStrikeOut(false);
    Step();
    const std::vector<uint32_t> plain = TextPixels(1, 12.0f, 10.0f);
    // A thin stroke: seen, and the name stays readable under it.
    EXPECT_GT(Differences(struck, plain), 0) << "the stroke over the cup";
    EXPECT_LT(Differences(struck, plain), static_cast<int>(struck.size()) / 2) << "the cup's name under the stroke";
}

// A new player's lesson points at the first item and waits for it; a click on another item of the search meanwhile
// finds it as without the lesson or is refused where the player sees it (the pointer pulses, a sound plays), and a
// click on the awaited item goes on with the lesson.
TEST_F(HiddenObjectsDisplayTest, WhileTheLessonWaitsForItsItemAClickOnAnotherIsNotLost)
{
    UseProfile(1);
    EnterSearch();
    for (int i = 0; i < 30 && !mLocation->GetZoomObject(); ++i) {
        const std::shared_ptr<Hint> box = mLocation->GetHintHint();
        float x = 0.0f, y = 0.0f, w = 0.0f, h = 0.0f;
        DrawFrameNow();
        if (box && box->IsShowing() && box->GetDrawnBox(x, y, w, h))
            Click(x + w * 0.5f, y + h * 0.5f);
        else if (mLocation->IsPanelShown())
            Click(512.0f, 400.0f);
        RunFor(1.0f);
    }
    const std::shared_ptr<Widget> awaited = mLocation->GetZoomObject();
    ASSERT_NE(awaited, nullptr) << "the lesson waits for its item";
    Item* other = nullptr;
    for (const char* name : {"Element1", "Element2", "Element3"})
        if (Item* item = FindItem(name); item && item->GetButton() && item->GetButton() != awaited &&
                                         item->GetState() == Item::StateInScene && other == nullptr)
            other = item;
    ASSERT_NE(other, nullptr);
    const std::shared_ptr<HintArrow> arrow = mLocation->GetObjectArrow();
    ASSERT_NE(arrow, nullptr);
    const int remaining = List().GetRemaining();
    const TPoint<int> corner = other->GetButton()->GetAbsPos();
    ClearSoundLog();
    Click(static_cast<float>(corner.mX + other->GetButton()->mWidth / 2),
          static_cast<float>(corner.mY + other->GetButton()->mHeight / 2));
    const bool refused = arrow->IsPulsing() && !SoundLog().empty();
    RunFor(2.0f);
    EXPECT_TRUE(refused || other->GetState() != Item::StateInScene || List().GetRemaining() != remaining)
        << "the click on " << other->GetName() << " was lost";

    if (mLocation->GetZoomObject() == awaited) {
        const TPoint<int> at = awaited->GetAbsPos();
        Click(static_cast<float>(at.mX + awaited->mWidth / 2), static_cast<float>(at.mY + awaited->mHeight / 2));
        RunFor(1.0f);
    }
    EXPECT_NE(mLocation->GetZoomObject(), awaited) << "the click on the awaited item went on with the lesson";
}

// The lesson's words that name the first item come with its pointer on it: the lesson waits with them up, past
// their time and through a click on them, and the item's own click goes on to the lesson's last words.
TEST_F(HiddenObjectsDisplayTest, TheFirstItemsWordsComeWithItsPointerAndStayUntilItIsClicked)
{
    UseProfile(1);
    HOSubgame& ho = EnterSearch();
    const std::shared_ptr<Hint> hint = mLocation->GetHintHint();
    float x = 0.0f, y = 0.0f, w = 0.0f, h = 0.0f;
    const auto textUp = [&] {
        DrawFrameNow();
        return hint && hint->IsShowing() && hint->GetDrawnBox(x, y, w, h);
    };
    for (int i = 0; i < 30 && !(textUp() && hint->GetText() == "HO_TUT_FIND"); ++i) {
        if (textUp())
            Click(x + w * 0.5f, y + h * 0.5f);
        else if (mLocation->IsPanelShown())
            Click(512.0f, 400.0f);
        RunFor(1.0f);
    }
    ASSERT_TRUE(textUp() && hint->GetText() == "HO_TUT_FIND") << "the lesson names the first item";
    const std::shared_ptr<Item> first = ho.GetFirstItem();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(mLocation->GetZoomObject(), first->GetButton()) << "the lesson waits for the item its words name";
    const std::shared_ptr<HintArrow> arrow = mLocation->GetObjectArrow();
    ASSERT_NE(arrow, nullptr);
    EXPECT_TRUE(arrow->GetHint()->IsActive()) << "the pointer shows with the words";

    RunFor(std::min(15.0f, static_cast<float>(hint->GetEnd() - hint->GetElapsed()) + 0.5f));
    ASSERT_TRUE(textUp()) << "the words timed out while the lesson waited";
    Click(x + w * 0.5f, y + h * 0.5f);
    RunFor(1.0f);
    EXPECT_TRUE(textUp() && hint->GetText() == "HO_TUT_FIND") << "a click on the words sent them away";
    ASSERT_EQ(mLocation->GetZoomObject(), first->GetButton());

    const TPoint<int> at = first->GetButton()->GetAbsPos();
    Click(static_cast<float>(at.mX + first->GetButton()->mWidth / 2),
          static_cast<float>(at.mY + first->GetButton()->mHeight / 2));
    RunFor(1.0f);
    EXPECT_EQ(mLocation->GetZoomObject(), nullptr);
    EXPECT_TRUE(ProfileIsGameCompleted(HOSubgame::kTutorialDone)) << "the item's click went on with the lesson";
    EXPECT_TRUE(textUp() && hint->GetText() == "HO_TUT_FOUND");
}

} // namespace
} // namespace Mivo
