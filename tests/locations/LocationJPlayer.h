// LocationJPlayer: location J played by clicks from its fresh arrival to K: the ten pieces on their statues (a quit
// and continue half way), the gate's search, the trace and the labyrinth won by its arrows (each introduction
// clicked through for a new player). Location J's own walkthrough and the whole game's run share it.
#pragma once

#include "ChapterLocationFixture.h"

#include "tools/qm-data/LocationJData.h"

#include "game/core/HOSubgame.h"
#include "game/core/HiddenObjectsList.h"
#include "game/core/ProfileAccess.h"
#include "game/locations/LocationJ.h"
#include "game/locations/LocationK.h"
#include "game/minigames/Labirynth.h"
#include "scene/FaderInf.h"
#include "scene/Transform.h"
#include "support/LabyrinthDriver.h"
#include "support/MinigameLessons.h"

#include <array>
#include <memory>
#include <string>

namespace Mivo {

template <class Base>
class LocationJPlayer : public virtual Base {
protected:
    // From J on top and built, fresh as I hands it over, to K on top after the labyrinth; j is reset and the old J
    // gone. One quit and continue after the fifth piece.
    void PlayLocationJ(std::shared_ptr<TLocationJ>& j)
    {
        ASSERT_NE(j, nullptr);
        // Before the tenth piece the gate does nothing.
        this->ClickOn(*j, "_root.J1Gate");
        this->RunFor(0.5f);
        EXPECT_EQ(j->GetCurrentSubGame(), &j->SubGameJ1());
        ASSERT_NE(j->GetGateHint(), nullptr);

        const int order[10] = {10, 3, 1, 5, 8, 2, 9, 4, 7, 6};
        for (int i = 0; i < 10; ++i) {
            const int piece = order[i];
            const std::string name = "Piece" + std::to_string(piece);
            SCOPED_TRACE(name);
            EXPECT_FALSE(j->GetGateHint()->IsConditionMet()) << "the gate waits for the ten pieces";
            EXPECT_FALSE(JFader(*j, "_root.Gate1")->mRunning);
            ASSERT_NO_FATAL_FAILURE(this->PickUp(*j, name));
            ASSERT_NO_FATAL_FAILURE(this->UseItemOn(*j, name, JStatue(JStatueOf(piece))));
            EXPECT_FALSE(this->InInventory(*j, name)) << "used up";
            EXPECT_EQ(j->GetCarried(), nullptr);
            EXPECT_EQ(j->GetPiecesPlaced(), i + 1);
            EXPECT_TRUE(j->IsStepDone(piece * 20));
            if (i == 4) {
                // Half way: the continue keeps the counts and the pieces left.
                const std::array<int32_t, 12> missing = j->GetPiecesMissing();
                j = this->QuitAndContinue(j);
                ASSERT_NE(j, nullptr);
                EXPECT_EQ(j->GetPiecesPlaced(), 5);
                EXPECT_EQ(j->GetPiecesMissing(), missing);
                EXPECT_NE(this->FindItem(*j, "Piece" + std::to_string(order[5])), nullptr);
                EXPECT_FALSE(this->InInventory(*j, "Piece" + std::to_string(order[0])));
            }
        }
        EXPECT_EQ(j->GetPiecesMissing(), (std::array<int32_t, 12>{}));
        EXPECT_TRUE(JFader(*j, "_root.Gate1")->mRunning) << "the gate shows at the tenth piece";
        EXPECT_TRUE(j->GetGateHint()->IsConditionMet());
        this->RunFor(6.0f);

        // The gate leads into the search; its end opens the gate.
        this->ClickOn(*j, "_root.J1Gate");
        this->RunFor(0.5f);
        ASSERT_EQ(j->GetCurrentSubGame(), &j->GateSearch().GetSubGame());
        std::string introduced;
        ASSERT_NO_FATAL_FAILURE(JPassSearchIntroduction(*j, introduced));
        for (int i = 0; i < 1000 && !j->GateSearch().GetList()->IsActive(); ++i)
            this->Step();
        ASSERT_TRUE(j->GateSearch().GetList()->IsActive()) << "the HUD turns to the search's list";
        const std::shared_ptr<ClipBase> gate = j->SubGameJ1().mScene->GetClip("_root.Gate1");
        ASSERT_NE(gate, nullptr);
        const float gateY = gate->GetTransform()->GetTranslation().y;
        for (int n = 1; n <= DataGen::kJSearchElements && !j->IsSearchDone(); ++n) {
            const std::string element = "Element" + std::to_string(n);
            if (element == introduced)
                continue; // found by the introduction's own click
            auto* find = dynamic_cast<Item*>(BaseObject::GetByIndex(BaseObject::FindIndexByName(-1, element)));
            ASSERT_NE(find, nullptr) << n;
            ASSERT_TRUE(this->ClickButton(find->GetButton())) << n;
            this->RunFor(3.0f);
        }
        this->RunFor(1.0f);
        EXPECT_TRUE(j->IsSearchDone()) << j->GateSearch().GetList()->GetRemaining();
        EXPECT_EQ(j->GetCurrentSubGame(), &j->SubGameJ1());
        ASSERT_NE(j->GetGatePointer(), nullptr);
        EXPECT_TRUE(j->GetGateHint()->IsDone());
        EXPECT_NEAR(gate->GetTransform()->GetTranslation().y, gateY - 100.0f, 1.0f) << "risen by 100 px in 1 s";
        this->RunFor(1.0f);
        EXPECT_TRUE(j->GetInventory()->IsActive()) << "the items are usable again";

        // Without the trace found, the gate reveals it and the labyrinth waits for its message.
        const bool traceFound = j->IsTraceShown();
        this->ClickOn(*j, "_root.J1Gate");
        EXPECT_TRUE(j->IsTraceShown());
        if (!traceFound) {
            EXPECT_FALSE(j->IsLeaving()) << "the hand-over waits for the trace's message";
            this->Click(500.0f, 520.0f);
            this->RunFor(0.5f);
        }
        const std::shared_ptr<TLabirynth> labyrinth = this->template WaitForTop<TLabirynth>();
        ASSERT_NE(labyrinth, nullptr);
        EXPECT_EQ(labyrinth, j->GetLabyrinth());
        EXPECT_EQ(labyrinth->GetLevelFile(), TLabirynth::kSecondLevel);
        ASSERT_NE(labyrinth->GetNextLocation(), nullptr);
        EXPECT_EQ(std::dynamic_pointer_cast<GamesBase>(labyrinth->GetNextLocation())->GetClassName(), "TLocationK");
        EXPECT_TRUE(j->IsLeaving());

        const std::weak_ptr<TLocationJ> old = j;
        const std::shared_ptr<Widget> next = labyrinth->GetNextLocation();
        j.reset();
        LabyrinthDriver driver(*this);
        ASSERT_TRUE(driver.Win(*labyrinth, 2));
        const std::shared_ptr<TLocationK> k = this->template WaitForTop<TLocationK>(30.0f);
        ASSERT_NE(k, nullptr) << "K follows the labyrinth";
        EXPECT_EQ(k, next);
        this->RunFor(0.5f);
        EXPECT_TRUE(old.expired()) << "J left the screens";
    }

    // The statue each piece goes on.
    static int JStatueOf(int piece)
    {
        static const int kStatues[10] = {1, 3, 2, 3, 4, 5, 6, 2, 7, 1};
        return kStatues[piece - 1];
    }

    static std::string JStatue(int n) { return "_root.J1Statute" + std::to_string(n); }

    static std::shared_ptr<TFaderInf> JFader(TLocationJ& j, const std::string& path)
    {
        return j.SubGameJ1().mScene->template GetContentAs<TFaderInf>(path);
    }

    // A new player's first search introduces itself: its texts clicked away, its first element clicked where the
    // zoom shows it (introduced: that element's name). Nothing to do for a player who has seen it.
    void JPassSearchIntroduction(TLocationJ& j, std::string& introduced)
    {
        if (ProfileIsGameCompleted(HOSubgame::kTutorialDone))
            return;
        ASSERT_NE(j.GateSearch().GetFirstItem(), nullptr);
        introduced = j.GateSearch().GetFirstItem()->GetName();
        const sLessonInput input = {
            [this](float x, float y) { this->Click(x, y); }, [this](int id) { return this->ClickWidget(id); },
            [this](const std::shared_ptr<ButtonEx>& button) { return this->ClickButton(button); },
            [this](Scene& scene, const std::string& path) { return this->ClickClip(scene, path); },
            [this](float s) { this->RunFor(s); }};
        ASSERT_TRUE(Lessons::Search(j, input)) << "the search's introduction ended";
        this->RunFor(1.0f);
    }
};

} // namespace Mivo
