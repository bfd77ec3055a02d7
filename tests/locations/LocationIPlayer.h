// LocationIPlayer: location I started through the location factory and played as a player meets it: the trap by
// its solution's steps, the doors' games by their drivers, items picked up and used by clicks, the minigames'
// lessons clicked through where the profile has not seen them; over any chapter location player with the trap's
// player.
#pragma once

#include "ChapterLocationFixture.h"
#include "minigames/TrapPlayer.h"
#include "support/MinigameLessons.h"
#include "support/RotateDriver.h"
#include "support/SlidersFixture.h"

#include "base/System.h"
#include "bindings/FunctionInfo.h"
#include "bindings/FunctionInfoRecord.h"
#include "game/core/Hint.h"
#include "game/core/MinigamePointer.h"
#include "game/locations/LocationI.h"
#include "game/minigames/RotateGame.h"
#include "game/minigames/SlidersMinigame.h"
#include "game/minigames/TrapMiniGame.h"
#include "scene/Command.h"
#include "scene/CommandManager.h"
#include "scene/ImageExRenderable.h"
#include "widgets/ButtonEx.h"

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace Mivo {

// Base: a ChapterLocationPlayer over a TrapPlayer (TrapPlayer<ChapterLocationFixture> in I's own tests).
template <class Base>
class LocationIPlayer : public virtual Base {
protected:
    // The fixture's real clicks and clock for the lessons.
    sLessonInput LessonInputI()
    {
        return {[this](float x, float y) { this->Click(x, y); }, [this](int id) { return this->ClickWidget(id); },
                [this](const std::shared_ptr<ButtonEx>& button) { return this->ClickButton(button); },
                [this](Scene& scene, const std::string& path) { return this->ClickClip(scene, path); },
                [this](float s) { this->RunFor(s); }};
    }

    // How often the sound was started, as far back as the sound log goes (earlier locations included).
    int Count(const std::string& sound) const
    {
        const auto& log = this->SoundLog();
        return static_cast<int>(std::count(log.begin(), log.end(), "play " + sound));
    }

    static bool ImageShown(Scene& scene, const std::string& path)
    {
        const auto image = scene.GetContentAs<TImageExRenderable>(path);
        return image && image->IsVisible();
    }

    // The text id of the scene variable of the current sub-scene.
    static std::string Text(TLocationI& i, const std::string& variable)
    {
        return i.GetScene()->GetString(variable, "");
    }

    // The text id of the message that is up.
    static std::string Said(TLocationI& i)
    {
        return i.GetHintHint() && i.GetHintHint()->IsShowing() ? i.GetHintHint()->GetText() : std::string();
    }

    // A click on the message of the sub-scene on top: it goes, and so does a reveal's highlight.
    void ClickAway(TLocationI& i)
    {
        float x = 0.0f;
        float y = 0.0f;
        float width = 0.0f;
        float height = 0.0f;
        i.GetHintRect(x, y, width, height);
        this->Click(x + width / 2.0f, y + height / 2.0f);
        this->RunFor(0.5f);
    }

    // A right click where the carried item rides on the cursor puts it back into the inventory.
    void PutBack(TLocationI& i)
    {
        const std::shared_ptr<Item> carried = i.GetCarried();
        ASSERT_NE(carried, nullptr) << "an item on the cursor";
        ASSERT_NE(carried->GetButton(), nullptr);
        const std::optional<TPoint<int>> at = this->HitPointOf(*carried->GetButton());
        ASSERT_TRUE(at.has_value()) << carried->GetName() << " can be hit on the cursor";
        this->Click(static_cast<float>(at->mX), static_cast<float>(at->mY), 1);
        this->RunFor(1.0f);
        ASSERT_EQ(i.GetCarried(), nullptr) << carried->GetName() << " put back by the right click";
        ASSERT_TRUE(this->InInventory(i, carried->GetName())) << carried->GetName();
    }

    // "M1" clicked, the trap game played or skipped, back in I1.
    void WinTrap(TLocationI& i, bool byClicks)
    {
        const int screens = this->App().GetScreenCount();
        this->ClickOn(i, "_root.M1");
        const std::shared_ptr<TrapMiniGame> trap = this->template WaitForTop<TrapMiniGame>();
        ASSERT_NE(trap, nullptr);
        EXPECT_EQ(trap, i.GetTrapGame());
        this->RunFor(2.5f);
        EXPECT_EQ(this->App().GetScreenCount(), screens + 1) << "one minigame at a time";
        if (!byClicks) {
            trap->Skip();
        } else {
            // Each stage by its solution's steps, then out through the last column.
            for (int round = 0; round < 5 && !i.IsTrapGameWon(); ++round) {
                for (int k = 0; k < 300 && !(trap->GetBoard().IsBuilt() && !trap->IsMoveRunning()); ++k)
                    this->RunFor(0.1f);
                const int stage = trap->GetStage();
                ASSERT_TRUE(this->PlayMainSteps(*trap)) << "stage " << stage;
                ASSERT_TRUE(this->WalkToLastColumn(*trap)) << "stage " << stage;
                for (int k = 0; k < 300 && trap->GetStage() == stage && !i.IsTrapGameWon(); ++k)
                    this->RunFor(0.1f);
            }
        }
        this->RunFor(4.0f);
        ASSERT_EQ(this->App().GetTopScreen().get(), &i);
        ASSERT_TRUE(i.IsTrapGameWon());
    }

    // The door clicked and its game won, its lesson first: the sliders by their moves, the pipes along their way.
    void OpenDoor(TLocationI& i, int door)
    {
        const auto click = [this](int id) { return this->ClickWidget(id); };
        const auto run = [this](float s) { this->RunFor(s); };
        this->ClickOn(i, door == 0 ? "_root.I2Door" : "_root.I3Door");
        if (door == 0) {
            const std::shared_ptr<SlidersMinigame> sliders = this->template WaitForTop<SlidersMinigame>();
            ASSERT_NE(sliders, nullptr);
            EXPECT_EQ(sliders->GetInstanceName(), "Third");
            this->RunFor(2.5f);
            ASSERT_TRUE(Lessons::Sliders(*sliders, LessonInputI()));
            for (int stage = 0; stage < 10 && !sliders->HasEnded(); ++stage)
                ASSERT_TRUE(SlidersDriver::PlayStage(*sliders, click, run)) << "stage " << stage;
        } else {
            const std::shared_ptr<TRotateGame> rotate = this->template WaitForTop<TRotateGame>();
            ASSERT_NE(rotate, nullptr);
            EXPECT_EQ(rotate->GetSceneFile(), TLocationI::kRotateScene);
            this->RunFor(2.5f);
            ASSERT_TRUE(Lessons::Rotate(*rotate, LessonInputI()));
            for (int stage = 0; stage < 5 && !rotate->IsAllDone(); ++stage) {
                ASSERT_TRUE(SolveRotateStage(*rotate, click, run));
                if (!rotate->IsAllDone())
                    this->RunFor(3.2f);
            }
        }
        this->RunFor(4.0f);
        ASSERT_EQ(this->App().GetTopScreen().get(), &i);
        ASSERT_TRUE(i.IsDoorOpen(door)) << door;
    }

    // The items of that name in the sub-scene's objects.
    static int CountItems(TakeUseGamesBase::sSubGame& subGame, const std::string& name)
    {
        int count = 0;
        for (const std::shared_ptr<BaseObject>& object : subGame.mObjects)
            if (const auto item = std::dynamic_pointer_cast<Item>(object); item && item->GetName() == name)
                ++count;
        return count;
    }

    // The registered name of a command's action; empty for none, "(unregistered)" for a transient one.
    static std::string ActionName(const std::shared_ptr<TCommand>& command)
    {
        if (!command || !command->mAction)
            return std::string();
        std::function<void()> action = command->mAction;
        nsFunctionInfo::sFunWrapperImpl<void()> wrapper(&action);
        const nsFunctionInfo::cFunctionInfoBase* record = nsFunctionInfo::cFunctionInfoBase::FindByTarget(wrapper);
        return record != nullptr ? record->GetName() : "(unregistered)";
    }

    // How many commands of the location, pending or tracked, run each of its ten loops.
    static std::map<std::string, int> PendingLoops(TLocationI& i)
    {
        std::map<std::string, int> loops;
        std::set<TCommand*> seen;
        const auto count = [&](const std::shared_ptr<TCommand>& command) {
            if (!command || command->IsFinished() || !seen.insert(command.get()).second)
                return;
            const std::string name = ActionName(command);
            if (name.find("TLocationI::m") == 0)
                ++loops[name];
        };
        for (const auto& command : i.GetTrackedCommands())
            count(command);
        for (const auto& command : i.GetCommandManager().GetCommands())
            count(command);
        return loops;
    }

    static void ExpectEachLoopOnce(TLocationI& i)
    {
        const std::map<std::string, int> loops = PendingLoops(i);
        for (const char* loop : {"mMakeTreesSound", "mMakeAnimalSound", "mI1ParticleEff1", "mI1ParticleEff2",
                                 "mI1ParticleEff3", "mI1ParticleEff4", "mI1ParticleEff5", "mI1ParticleEff6",
                                 "mI1ParticleEff7", "mFishAnim"}) {
            const auto found = loops.find(std::string("TLocationI::") + loop);
            EXPECT_EQ(found == loops.end() ? 0 : found->second, 1) << loop;
        }
    }
};

} // namespace Mivo
