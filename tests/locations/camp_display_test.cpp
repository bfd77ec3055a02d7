// The camp in the game's OpenGL frame under X: its first frame with the cover lifted, an item in the inventory
// strip and a message box over the scene; the opened shed and the HUD's torch after the critical moment, the path
// free of the jungle after the machete, and the help balloon's box; nothing of the HUD's hidden minigame tab at the
// right edge.
#include "support/GameFixture.h"

#include "tools/qm-data/Camp.h"
#include "tools/qm-data/Hud.h"

#include "game/core/ActiveObject.h"
#include "game/core/HOSubgame.h"
#include "game/core/Hint.h"
#include "game/core/Inventory.h"
#include "game/core/Item.h"
#include "game/core/MenuWidget.h"
#include "game/frontend/LocationFactory.h"
#include "game/locations/LocationA.h"
#include "game/profile/PlayerProfile.h"
#include "game/profile/ProfileAccess.h"
#include "graphics/Font.h"
#include "scene/RenderableString.h"
#include "scene/Scene.h"
#include "scene/Transform.h"
#include "scene/TransformTree.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace Mivo {
namespace {

namespace Data = DataGen::CampData;

class CampDisplayTest : public GameFixture {
protected:
    bool UseOpenGl() const override { return true; }

    // Within a few steps per channel of the colour (0xAARRGGBB; alpha ignored).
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

    // A new player's camp, its tutorial played by clicks: the entry text's, the chest's, then the excavations',
    // which opens the dig search. Null (with a failure) when a step did not come.
    std::shared_ptr<TLocationA> CampInTheDigSearch()
    {
        if (WaitForMainMenu() == nullptr || !UseProfile(1)) {
            ADD_FAILURE() << "no profile to play with";
            return nullptr;
        }
        GetCurrentProfile()->SetBool(TLocationA::kCutsceneDone, true);
        auto camp = std::dynamic_pointer_cast<TLocationA>(LocationFactory::Create("TLocationA", &App()));
        if (!camp) {
            ADD_FAILURE() << "no camp";
            return nullptr;
        }
        Show(camp);
        SettleAndCloseEntryText(*camp);
        EXPECT_TRUE(camp->IsTutorialStarted());
        if (!ClickButton(camp->GetObject(TLocationA::ObjChest)->GetButton()))
            return nullptr;
        Settle(2.1f);
        if (!ClickButton(camp->GetObject(TLocationA::ObjExcavations)->GetButton()))
            return nullptr;
        Settle(2.2f);
        EXPECT_TRUE(camp->IsTutorialDone());
        return camp;
    }

    // Settles the frame: the loader finishes in real time, the steps do not.
    // Only the last frame is drawn: the others are not read.
    void Settle(float seconds)
    {
        for (int i = 1; i < static_cast<int>(seconds / GetStep()); ++i) {
            Step();
            if (!App().IsLoadingSettled())
                WaitForLoading();
        }
        Step();
    }

    // The camp settled on top, its entry text clicked away (on a new profile that click starts the tutorial).
    void SettleAndCloseEntryText(TLocationA& camp)
    {
        Settle(2.0f);
        const std::shared_ptr<Hint> entry = camp.GetPanelHint();
        if (entry && entry->IsShowing() && entry->GetText() == "A_START") {
            Click(512.0f, 300.0f);
            Settle(1.0f);
        }
    }
};

TEST_F(CampDisplayTest, TheFirstFrameShowsTheCampItsInventoryAndAMessageWithoutTheCover)
{
    ASSERT_NE(WaitForMainMenu(), nullptr);
    ASSERT_TRUE(UseProfile(1));
    ProfileAddCompletedGame("TLocationA");
    GetCurrentProfile()->SetBool(TLocationA::kCutsceneDone, true);
    auto camp = std::dynamic_pointer_cast<TLocationA>(LocationFactory::Create("TLocationA", &App()));
    ASSERT_NE(camp, nullptr);
    Show(camp);
    SettleAndCloseEntryText(*camp);
    ASSERT_TRUE(FramePixel(0, 0).has_value()) << "no frame to read";

    // Below the label bands: the background, the locked chest and the casket.
    const struct {
        const char* mName;
        int mX;
        int mY;
        uint32_t mColour;
    } samples[] = {
        {"background", 420, 440, Data::kBackground},
        {"Chest", 250, 440, Data::kChest},
        {"casket", 560, 342, Data::kCasket},
    };
    for (const auto& s : samples)
        EXPECT_TRUE(Near(s.mX, s.mY, s.mColour)) << s.mName << ": " << std::hex << FramePixel(s.mX, s.mY).value_or(0);

    // A chest key handed over lands in the inventory strip.
    std::shared_ptr<Item> key;
    ASSERT_TRUE(camp->GiveItem({"ChestKey", "ChestKey", "ChestKeyDef"}, key));
    ASSERT_NE(key, nullptr);
    Settle(2.0f);
    const MivoVector2 at = key->GetTransform() ? key->GetTransform()->GetTranslationAbsolute() : key->GetPosition();
    EXPECT_GT(at.y, 600.0f) << "in the strip at the bottom";
    EXPECT_TRUE(Near(static_cast<int>(at.x), static_cast<int>(at.y) + 8, Data::kChestKeyIcon))
        << std::hex << FramePixel(static_cast<int>(at.x), static_cast<int>(at.y) + 8).value_or(0);

    // A message: its box covers the scene where it stands.
    camp->ShowMessage("A_EMPTYTENTHINT", 0, 0.0f);
    Settle(0.5f);
    float x, y, width, height;
    camp->GetHintRect(x, y, width, height);
    ASSERT_GT(width, 0.0f);
    ASSERT_GT(height, 0.0f);
    const int row = static_cast<int>(y + height / 2.0f);
    int covered = 0;
    int columns = 0;
    for (int column = static_cast<int>(x) + 10; column < static_cast<int>(x + width) - 10; column += 40) {
        ++columns;
        const std::optional<uint32_t> now = FramePixel(column, row);
        covered += now && !Near(column, row, Data::kBackground) ? 1 : 0;
    }
    EXPECT_GT(covered, columns / 2) << "the box over the scene at row " << row;
}

TEST_F(CampDisplayTest, TheHiddenMinigameTabShowsNoLabelAtTheRightEdgeAndEachLabelFitsTheTab)
{
    ASSERT_NE(WaitForMainMenu(), nullptr);
    ASSERT_TRUE(UseProfile(1));
    ProfileAddCompletedGame("TLocationA");
    GetCurrentProfile()->SetBool(TLocationA::kCutsceneDone, true);
    auto camp = std::dynamic_pointer_cast<TLocationA>(LocationFactory::Create("TLocationA", &App()));
    ASSERT_NE(camp, nullptr);
    Show(camp);
    SettleAndCloseEntryText(*camp);
    ASSERT_TRUE(FramePixel(0, 0).has_value()) << "no frame to read";

    // The tab waits just outside the right edge at the height of its label: only the camp shows there.
    int stray = 0;
    for (int y = 546; y <= 574; y += 2)
        for (int x = 996; x < 1024; ++x)
            stray += Near(x, y, Data::kBackground) ? 0 : 1;
    EXPECT_EQ(stray, 0) << "a label of the tab shows at the right edge";

    // Slid in, the tab shows its 54 units: each label, centred on it, must fit them to show whole.
    const std::shared_ptr<Scene> hud = camp->GetMenu()->GetScene();
    ASSERT_NE(hud, nullptr);
    for (const char* label : {"FinishText", "SkipText"}) {
        const auto text =
            hud->GetContentAs<TRenderableString>(std::string("_root.MinigameEndButt.ButtonClip.") + label);
        ASSERT_NE(text, nullptr) << label;
        ASSERT_NE(text->GetFont(), nullptr) << label;
        ASSERT_FALSE(text->GetText().empty()) << label;
        EXPECT_LE(text->GetFont()->StringWidth(text->GetText()), static_cast<float>(DataGen::kHudEndTabWidth - 4))
            << label;
    }
}

// Of the points of the rectangle every fourth unit, the share that is dark (every channel below 0x50).
float DarkShare(const std::vector<uint32_t>& frame, int width, int x0, int y0, int x1, int y1)
{
    int dark = 0;
    int all = 0;
    for (int y = y0; y < y1; y += 4)
        for (int x = x0; x < x1; x += 4) {
            const uint32_t p = frame[static_cast<size_t>(y * width + x)];
            ++all;
            dark += ((p >> 16) & 0xFFu) < 0x50u && ((p >> 8) & 0xFFu) < 0x50u && (p & 0xFFu) < 0x50u ? 1 : 0;
        }
    return all > 0 ? static_cast<float>(dark) / static_cast<float>(all) : 0.0f;
}

TEST_F(CampDisplayTest, ANewProfilesFirstTutorialStepIsDrawnSoonAfterArrivingWithoutAClick)
{
    ASSERT_NE(WaitForMainMenu(), nullptr);
    ASSERT_TRUE(UseProfile(1));
    GetCurrentProfile()->SetBool(TLocationA::kCutsceneDone, true);
    auto camp = std::dynamic_pointer_cast<TLocationA>(LocationFactory::Create("TLocationA", &App()));
    ASSERT_NE(camp, nullptr);
    Show(camp);
    float waited = 0.0f;
    for (; waited < 20.0f; waited += 0.5f) {
        Settle(0.5f);
        const std::shared_ptr<Hint> panel = camp->GetPanelHint();
        if (camp->IsPanelShown() && panel->IsShowing() &&
            panel->GetText() == camp->Camp().mScene->GetString("TutorialHint1", std::string()))
            break;
    }
    ASSERT_LT(waited, 20.0f) << "no first step within 20 s of arriving";
    Settle(1.0f);
    int width = 0;
    int height = 0;
    const std::vector<uint32_t> shown = FramePixels(width, height);
    ASSERT_EQ(width, 1024);
    // The message's dark box where it went (clear of the camp's things), over a camp that is not dimmed.
    const std::shared_ptr<Hint> panel = camp->GetPanelHint();
    TRect<float> box;
    ASSERT_TRUE(panel->GetDrawnBox(box.mX, box.mY, box.mWidth, box.mHeight));
    const int middleX = static_cast<int>(box.mX + box.mWidth * 0.5f);
    const int middleY = static_cast<int>(box.mY + box.mHeight * 0.5f);
    const int halfWidth = static_cast<int>(panel->GetTotalWidth() / 4.0f);
    const int x0 = middleX - halfWidth;
    const int x1 = middleX + halfWidth;
    const int y0 = middleY - 10;
    const int y1 = middleY + 10;
    EXPECT_GT(DarkShare(shown, width, x0, y0, x1, y1), 0.5f) << "the message's box";
    EXPECT_LT(DarkShare(shown, width, 0, 0, 200, 200), 0.5f) << "the camp beside it";

    // Its chest clicked, the message goes: the same place shows the camp again.
    ASSERT_TRUE(ClickButton(camp->GetObject(TLocationA::ObjChest)->GetButton()));
    Settle(1.5f);
    const std::vector<uint32_t> gone = FramePixels(width, height);
    EXPECT_LT(DarkShare(gone, width, x0, y0, x1, y1), 0.5f);
}

// Pixels of the rectangle that differ from the earlier frame's by more than a few steps.
int Changed(const std::vector<uint32_t>& before, const std::vector<uint32_t>& after, int width, int x0, int y0,
            int x1, int y1)
{
    int changed = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const uint32_t a = before[static_cast<size_t>(y * width + x)];
            const uint32_t b = after[static_cast<size_t>(y * width + x)];
            for (int shift : {0, 8, 16})
                if (std::abs(static_cast<int>((a >> shift) & 0xFFu) - static_cast<int>((b >> shift) & 0xFFu)) > 24) {
                    ++changed;
                    break;
                }
        }
    return changed;
}

TEST_F(CampDisplayTest, TheShedOpensWithTheTorchLitAndTheMacheteClearsTheJungle)
{
    ASSERT_NE(WaitForMainMenu(), nullptr);
    ASSERT_TRUE(UseProfile(1));
    ProfileAddCompletedGame("TLocationA");
    GetCurrentProfile()->SetBool(TLocationA::kCutsceneDone, true);
    auto camp = std::dynamic_pointer_cast<TLocationA>(LocationFactory::Create("TLocationA", &App()));
    ASSERT_NE(camp, nullptr);
    Show(camp);
    SettleAndCloseEntryText(*camp);
    constexpr uint32_t kJungle = 0xFF80C060u;
    constexpr uint32_t kDoorsOpened = 0xFF202020u;
    // The jungle's fader stands over the path, the shed is closed.
    EXPECT_TRUE(Near(920, 320, kJungle)) << std::hex << FramePixel(920, 320).value_or(0);
    EXPECT_FALSE(Near(620, 220, kDoorsOpened));
    int width = 0;
    int height = 0;
    const std::vector<uint32_t> before = FramePixels(width, height);
    ASSERT_EQ(width, 1024);

    auto item = [](const char* name) {
        auto made = std::make_shared<Item>();
        made->SetName(name);
        return made;
    };
    const std::shared_ptr<ActiveObject> path = camp->GetObject(TLocationA::ObjPath);
    std::shared_ptr<Item> machete = item("Machete");
    ASSERT_EQ(path->GetUseHandler()(*path, machete), UseDone);
    BaseObject* shedObject = BaseObject::GetByIndex(BaseObject::FindIndexByName(-1, "shed"));
    ASSERT_NE(shedObject, nullptr);
    const auto shed = std::dynamic_pointer_cast<ActiveObject>(shedObject->GetSelfObject());
    std::shared_ptr<Item> key = item("ShedKey");
    ASSERT_EQ(shed->GetUseHandler()(*shed, key), UseDone);
    // The critical moment shows for its four seconds, then the torch.
    Settle(6.0f);
    ASSERT_TRUE(camp->IsTorchLit());
    camp->CloseMessageLayers();
    Settle(1.0f);
    EXPECT_TRUE(Near(620, 220, kDoorsOpened)) << std::hex << FramePixel(620, 220).value_or(0);
    EXPECT_FALSE(Near(920, 320, kJungle)) << "the path is free: " << std::hex << FramePixel(920, 320).value_or(0);
    const std::vector<uint32_t> after = FramePixels(width, height);
    ASSERT_EQ(after.size(), before.size());
    // The HUD's torch, 40 x 64 around its point, appeared.
    EXPECT_GT(Changed(before, after, width, DataGen::kHudTorchX - 18, DataGen::kHudTorchY - 28, DataGen::kHudTorchX + 18,
                      DataGen::kHudTorchY + 28),
              200);
}

TEST_F(CampDisplayTest, TheHelpBalloonsBoxIsDrawnAtItsPoint)
{
    // The dig search's finds are clicked in turn.
    const std::shared_ptr<TLocationA> camp = CampInTheDigSearch();
    ASSERT_NE(camp, nullptr);
    ASSERT_TRUE(camp->IsTutorialDone());
    for (const HOSubgame::sItemDesc& element : camp->HO().GetItems()) {
        BaseObject* object = BaseObject::GetByIndex(BaseObject::FindIndexByName(-1, element.mObjectVar));
        ASSERT_NE(object, nullptr) << element.mObjectVar;
        ASSERT_TRUE(ClickButton(object->GetButton())) << element.mObjectVar;
        Settle(1.0f);
    }
    Settle(3.0f);
    ASSERT_TRUE(camp->AreHiddenObjectsDone());
    camp->CloseMessageLayers();
    Settle(1.0f);
    int width = 0;
    int height = 0;
    const std::vector<uint32_t> before = FramePixels(width, height);
    for (int i = 0; i < 60 && !camp->IsHelpHintShown(); ++i)
        Settle(1.0f);
    ASSERT_TRUE(camp->IsHelpHintShown());
    Settle(1.0f);
    float x, y, boxWidth, boxHeight;
    camp->GetHintRect(x, y, boxWidth, boxHeight);
    ASSERT_GT(boxWidth, 0.0f);
    ASSERT_GT(boxHeight, 0.0f);
    const std::vector<uint32_t> after = FramePixels(width, height);
    const int x0 = std::max(0, static_cast<int>(x));
    const int y0 = std::max(0, static_cast<int>(y));
    const int x1 = std::min(width, static_cast<int>(x + boxWidth));
    const int y1 = std::min(height, static_cast<int>(y + boxHeight));
    EXPECT_GT(Changed(before, after, width, x0, y0, x1, y1), (x1 - x0) * (y1 - y0) / 4) << "the box is drawn";
}

// A player who finds the dig search's objects slowly, each a while after the last, is at work: the help for an idle
// player does not come up in the middle of the search (its layer took the click meant for the next object).
TEST_F(CampDisplayTest, ASlowSearchIsNoIdlePlayer)
{
    const std::shared_ptr<TLocationA> camp = CampInTheDigSearch();
    ASSERT_NE(camp, nullptr);
    ASSERT_TRUE(camp->IsTutorialDone());
    const std::vector<HOSubgame::sItemDesc>& finds = camp->HO().GetItems();
    ASSERT_GE(finds.size(), 3u) << "enough finds to outlast the idle wait";
    for (const HOSubgame::sItemDesc& element : finds) {
        Settle(20.0f);
        ASSERT_FALSE(camp->IsHelpHintShown()) << "before " << element.mObjectVar;
        BaseObject* object = BaseObject::GetByIndex(BaseObject::FindIndexByName(-1, element.mObjectVar));
        ASSERT_NE(object, nullptr) << element.mObjectVar;
        ASSERT_TRUE(ClickButton(object->GetButton())) << element.mObjectVar;
    }
    Settle(3.0f);
    EXPECT_TRUE(camp->AreHiddenObjectsDone()) << "every slow click found its object";
}

} // namespace
} // namespace Mivo
