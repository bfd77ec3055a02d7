// The small operations of the other minigame classes: their class names, the rotating tiles game's callbacks,
// the flags set by delayed calls, the labyrinth's setters, and the clip search for the first image content.
#include "game/minigames/HiddenMatchingElements.h"
#include "game/minigames/LabLevel.h"
#include "game/minigames/Labirynth.h"
#include "game/minigames/MemoBoard.h"
#include "game/minigames/OrderGame.h"
#include "game/minigames/RiddleGame.h"
#include "game/minigames/RotateGame.h"
#include "game/minigames/SlidersMinigame.h"
#include "game/minigames/TwoMatchingMinigame.h"
#include "scene/Clip.h"
#include "scene/ImageExRenderable.h"
#include "scene/RectRenderable.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

namespace Mivo {
namespace {

TEST(MinigameClasses, EachReportsItsName)
{
    const std::vector<std::pair<std::shared_ptr<GamesBase>, const char*>> scenes = {
        {std::make_shared<TMemoBoard>(), "TMemoBoard"},
        {std::make_shared<TH1OrderGame>(), "TH1OrderGame"},
        {std::make_shared<HiddenMatchingElements>(), "HiddenMatchingElements"},
        {std::make_shared<TRiddleGame>(), "TRiddleGame"},
        {std::make_shared<TRotateGame>(), "TRotateGame"},
        {std::make_shared<SlidersMinigame>(), "SlidersMinigame"},
        {std::make_shared<TLabirynth>(), "TLabirynth"},
        {std::make_shared<TwoMatchingMinigame>(), "TwoMatchingMinigame"},
    };
    for (const auto& scene : scenes)
        EXPECT_EQ(scene.first->GetClassName(), scene.second);
}

TEST(MinigameClasses, CallbacksAndFlagsKeepTheLastSetting)
{
    TRotateGame rotate;
    std::vector<std::string> calls;
    rotate.SetWinCallback([&](int stage, bool all) { calls.push_back("first " + std::to_string(stage) + (all ? "+" : "")); });
    rotate.SetWinCallback([&](int stage, bool all) { calls.push_back("second " + std::to_string(stage) + (all ? "+" : "")); });
    rotate.SetExitCallback([&] { calls.push_back("exit one"); });
    rotate.SetExitCallback([&] { calls.push_back("exit two"); });
    rotate.GetWinCallback()(2, true);
    rotate.GetExitCallback()();
    EXPECT_EQ(calls, (std::vector<std::string>{"second 2+", "exit two"}));

    HiddenMatchingElements matching;
    matching.SetBusy(true);
    matching.ResetFlag();
    EXPECT_FALSE(matching.IsBusy());

    SlidersMinigame sliders;
    sliders.SetMoveLock(true);
    EXPECT_TRUE(sliders.IsMoveLocked());
    sliders.SetMoveLock(false);
    EXPECT_FALSE(sliders.IsMoveLocked());

    TLabirynth labyrinth;
    int finished = 0;
    labyrinth.SetOnFinished([&] { finished += 1; });
    labyrinth.SetOnFinished([&] { finished += 10; });
    labyrinth.GetOnFinished()();
    EXPECT_EQ(finished, 10);
    const auto first = std::make_shared<TMemoBoard>();
    const auto second = std::make_shared<TRiddleGame>();
    labyrinth.SetNextLocation(7, first);
    labyrinth.SetNextLocation(second);
    EXPECT_EQ(labyrinth.GetNextLocation(), second);
    EXPECT_EQ(first.use_count(), 1) << "the earlier location is let go";
    EXPECT_EQ(labyrinth.GetNextLocationValue(), 7);

    cLabLevel level;
    EXPECT_EQ(level.GetArrowParticles(), nullptr);
}

TEST(ClipImageSearch, FindsTheFirstImageInPreOrder)
{
    const std::shared_ptr<Clip> root = Clip::CreateNamed("root");
    EXPECT_EQ(root->FindImageContent(), nullptr) << "no content, no children";
    EXPECT_EQ(FindImageContentIn(nullptr), nullptr);

    // The first child holds no image; the second child's grandchild does, and a later child too.
    const std::shared_ptr<Clip> plain = root->AddChildWithContentPtr(std::make_shared<TRectRenderable>(), "Plain");
    const std::shared_ptr<Clip> second = root->AddChildWithContentPtr(std::shared_ptr<TClipContent>(), "Second");
    const std::shared_ptr<Clip> child = second->AddChildWithContentPtr(std::shared_ptr<TClipContent>(), "Child");
    const auto deep = std::make_shared<TImageExRenderable>("IMAGE_DEEP");
    child->AddChildWithContentPtr(deep, "Grandchild");
    root->AddChildWithContentPtr(std::make_shared<TImageExRenderable>("IMAGE_LATER"), "Later");
    EXPECT_EQ(root->FindImageContent(), deep);
    EXPECT_EQ(FindImageContentIn(root.get()), deep);
    EXPECT_EQ(plain->FindImageContent(), nullptr);

    // The clip's own image wins over its children's.
    const auto own = std::make_shared<TImageExRenderable>("IMAGE_OWN");
    second->SetContentPtr(own);
    EXPECT_EQ(root->FindImageContent(), own);
}

} // namespace
} // namespace Mivo
