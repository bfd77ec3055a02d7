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
#include "game/minigames/Wheels2D.h"
#include "scene/Clip.h"
#include "scene/ImageExRenderable.h"
#include "scene/RectRenderable.h"
#include "scene/Scene.h"

#include <gtest/gtest.h>

#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace Mivo {
namespace {

// GetClassName is called through a GamesBase pointer for a whole table of games, so a class that
// did not override it would answer with another name and fail on its own row.
TEST(MinigameClasses, EachReportsItsName)
{
    // Each shared_ptr converts to the base type as the row is built, so a game listed here must
    // derive from GamesBase and be constructible without an app.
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

// Setters are called twice with values that can be told apart, so a setter that kept the first
// value or piled both up would fail.
TEST(MinigameClasses, CallbacksAndFlagsKeepTheLastSetting)
{
    TRotateGame rotate;
    std::vector<std::string> calls;
    // The entry records which callback ran, the stage it was given, and a plus sign when the
    // second argument is true.
    rotate.SetWinCallback([&](int stage, bool all) { calls.push_back("first " + std::to_string(stage) + (all ? "+" : "")); });
    rotate.SetWinCallback([&](int stage, bool all) { calls.push_back("second " + std::to_string(stage) + (all ? "+" : "")); });
    rotate.SetExitCallback([&] { calls.push_back("exit one"); });
    rotate.SetExitCallback([&] { calls.push_back("exit two"); });
    // Stage 2 with true gives "second 2+". An entry starting with "first", or an extra entry,
    // would mean the earlier callback had survived.
    rotate.GetWinCallback()(2, true);
    rotate.GetExitCallback()();
    EXPECT_EQ(calls, (std::vector<std::string>{"second 2+", "exit two"}));

    HiddenMatchingElements matching;
    // The flag is raised first so that ResetFlag has something to clear; on a flag that was
    // already down the check would prove nothing.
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
    // The step sizes tell the outcomes apart: 1 means the first callback alone ran, 11 means both
    // did, and 10 means the second replaced it.
    labyrinth.SetOnFinished([&] { finished += 1; });
    labyrinth.SetOnFinished([&] { finished += 10; });
    labyrinth.GetOnFinished()();
    EXPECT_EQ(finished, 10);
    const auto first = std::make_shared<TMemoBoard>();
    const auto second = std::make_shared<TRiddleGame>();
    // The two-argument form must come first: it stores 7 with the location, and the one-argument
    // form after it swaps the location and leaves the 7 alone.
    labyrinth.SetNextLocation(7, first);
    labyrinth.SetNextLocation(second);
    EXPECT_EQ(labyrinth.GetNextLocation(), second);
    // A count of 1 means the local variable is the last owner, so the labyrinth dropped its
    // reference when the second location came in.
    EXPECT_EQ(first.use_count(), 1) << "the earlier location is let go";
    EXPECT_EQ(labyrinth.GetNextLocationValue(), 7);

    cLabLevel level;
    EXPECT_EQ(level.GetArrowParticles(), nullptr);
}

// The calls the chapters' locations make: the constructors they use, the callbacks they bind (a caller that wants
// no value binds a member that ignores it), and the delete through the minigame frame.
TEST(MinigameClasses, TheLocationsCallsCompileBindAndDeleteThroughTheBase)
{
    // These are checked by the compiler, so a changed constructor signature stops the build
    // instead of failing a run.
    static_assert(std::is_constructible_v<TMinigameWheels2D, MivoAppBase*, const char*>);
    static_assert(std::is_constructible_v<TwoMatchingMinigame, MivoAppBase*, const char*>);
    static_assert(std::is_constructible_v<TRotateGame, MivoAppBase*, const char*>);
    // The vector below deletes derived games through unique_ptr<GamesBase>, which is undefined
    // behaviour without a virtual destructor.
    static_assert(std::has_virtual_destructor_v<GamesBase>);

    // Declared ahead of the games because the callbacks hold references to it; it has to outlive
    // them.
    std::vector<std::string> calls;
    auto wheels = std::make_unique<TMinigameWheels2D>();
    // The wheels callbacks are bound but not invoked, so they add nothing to calls; what counts is
    // that these signatures, one without arguments and one taking an int, are accepted.
    wheels->SetWinCallback([&] { calls.push_back("wheels won"); });
    wheels->SetExitCallback([&](int reason) { calls.push_back("wheels left " + std::to_string(reason)); });
    auto matching = std::make_unique<TwoMatchingMinigame>();
    // Plays the part of a location whose member takes a bool it does not use, while the game's
    // callback hands over an int; the lambda below turns the int into the bool.
    struct Caller {
        std::vector<std::string>* mCalls;
        void Finished(bool) { mCalls->push_back("matching finished"); }
    } caller{&calls};
    matching->SetOnFinished([&caller](int value) { caller.Finished(value != 0); });
    auto rotate = std::make_unique<TRotateGame>();
    rotate->SetSingleStage();
    rotate->SetWinCallback([&](int stage, bool all) { calls.push_back("rotate " + std::to_string(stage) + (all ? "+" : "")); });
    rotate->SetExitCallback([&] { calls.push_back("rotate left"); });
    rotate->GetWinCallback()(1, true);
    rotate->GetExitCallback()();
    // Two entries also show that binding the wheels and matching callbacks did not run them.
    EXPECT_EQ(calls, (std::vector<std::string>{"rotate 1+", "rotate left"}));

    // Each goes through a pointer to the frame; the sanitizer run sees the whole object freed.
    std::vector<std::unique_ptr<GamesBase>> scenes;
    // The move hands ownership to a base pointer and leaves the local one null, so the vector is
    // the sole owner when it is cleared.
    scenes.push_back(std::move(wheels));
    scenes.push_back(std::move(matching));
    scenes.push_back(std::move(rotate));
    scenes.clear();
}

// A clip holder that is not a Clip; it holds an image all the same.
class ForeignClip : public ClipBase {
public:
    // The content can be null, as nothing here dereferences it; the test passes an image so that a
    // search skipping this holder cannot be explained by it being empty.
    explicit ForeignClip(std::shared_ptr<TClipContent> content) : mContent(std::move(content)) {}
    // Most overrides from here on are inert, doing nothing or returning null, false or a fixed
    // value. Content, name and parent are really stored.
    void Draw(Graphics*, const MivoTransform2D&) override {}
    void Update(float) override {}
    void SetVisible(bool) override {}
    bool IsVisible() const override { return true; }
    std::shared_ptr<ClipBase> FindChildByParts(const char* const*, int) override { return nullptr; }
    std::shared_ptr<ClipBase> FindChild(const std::string&) override { return nullptr; }
    std::shared_ptr<TRenderable> GetRenderable() const override { return nullptr; }
    std::shared_ptr<TClipContent> GetContent() const override { return mContent; }
    const std::string& GetName() const override { return mName; }
    std::shared_ptr<TTransform> GetTransform() override { return nullptr; }
    std::shared_ptr<Scene> GetScene() const override { return nullptr; }
    int GetChildCount() const override { return 0; }
    std::shared_ptr<ClipBase> GetChild(int) const override { return nullptr; }
    // Returned by reference, so a member has to back it. Nothing adds to that member, which keeps
    // it in step with the count of 0 and the null from GetChild.
    const Children& GetChildren() const override { return mChildren; }
    std::shared_ptr<TTransModifer> GetTransModifier() const override { return nullptr; }
    std::string GetPath() const override { return mName; }
    Color GetFinalColor() const override { return Color(); }
    void SetGroup(int) override {}
    int GetGroup() const override { return -1; }
    void BringToFront(const std::shared_ptr<ClipBase>&) override {}
    void PlaceAbove(const std::shared_ptr<ClipBase>&, const std::shared_ptr<ClipBase>&) override {}
    void SendToBack(const std::shared_ptr<ClipBase>&) override {}
    void SetContent(const std::shared_ptr<TClipContent>& content) override { mContent = content; }
    void SetParent(const std::shared_ptr<ClipBase>& parent) override { mParent = parent; }
    // Gives null when no parent was set or when the parent has already been destroyed.
    std::shared_ptr<ClipBase> GetParent() const override { return mParent.lock(); }
    void SetRenderModifier(const std::shared_ptr<TRenderModifer>&) override {}
    void SetTransModifier(const std::shared_ptr<TTransModifer>&) override {}
    void SetDrawCenter(bool, uint32_t) override {}
    void SetFader(const std::shared_ptr<TFader>&) override {}
    void ApplyTransModifier() override {}
    std::shared_ptr<Clip> AddChildWithContent(const std::shared_ptr<TClipContent>&, const std::string&) override
    {
        return nullptr;
    }
    std::shared_ptr<Clip> AddClone(const std::shared_ptr<ClipBase>&) override { return nullptr; }
    std::shared_ptr<Clip> AddCloneAfter(const std::shared_ptr<ClipBase>&, const std::shared_ptr<ClipBase>&) override
    {
        return nullptr;
    }
    std::shared_ptr<Clip> AddChildWithContentAfter(const std::shared_ptr<ClipBase>&,
                                                   const std::shared_ptr<TClipContent>&, const std::string&) override
    {
        return nullptr;
    }
    std::shared_ptr<Clip> ReplaceChildWithClone(const std::shared_ptr<ClipBase>&, const std::string&, bool) override
    {
        return nullptr;
    }
    std::shared_ptr<Clip> ReplaceChildWithContent(const std::shared_ptr<TClipContent>&, const std::string&,
                                                  bool) override
    {
        return nullptr;
    }
    bool RemoveChildByRenderable(const std::shared_ptr<TRenderable>&) override { return false; }
    bool RemoveChild(const std::string&) override { return false; }
    bool RemoveChildPtr(const std::shared_ptr<ClipBase>&) override { return false; }
    void RemoveAllChildren() override {}
    bool AddChild(const std::shared_ptr<ClipBase>&) override { return false; }
    bool InsertChildBefore(const std::shared_ptr<ClipBase>&, const std::shared_ptr<ClipBase>&) override { return false; }
    bool InsertChildAfter(const std::shared_ptr<ClipBase>&, const std::shared_ptr<ClipBase>&) override { return false; }
    void SetName(const std::string& name) override { mName = name; }
    void SetColorARGB(uint32_t) override {}
    void SetOwnColor(const Color&) override {}
    void SetDrawAbsolute(bool) override {}
    bool IsDrawAbsolute() const override { return false; }
    void SetAbsoluteSize(bool) override {}
    bool IsAbsoluteSize() const override { return false; }
    using ClipBase::Clone;
    // Declaring Clone here would hide the base's other overloads of that name, which is why the
    // using line stands before it; the same goes for HasAncestor below.
    std::shared_ptr<Clip> Clone() override { return nullptr; }
    using ClipBase::HasAncestor;
    // A clip counts as its own ancestor here, and the stored parent is not consulted.
    bool HasAncestor(const ClipBase* clip) const override { return clip == this; }

private:
    std::shared_ptr<TClipContent> mContent;
    std::string mName = "Foreign";
    // Weak, so that a parent owning this child is not kept alive by it in turn.
    std::weak_ptr<ClipBase> mParent;
    Children mChildren;
};

TEST(ClipImageSearch, FindsTheFirstImageInPreOrder)
{
    const std::shared_ptr<Clip> root = Clip::CreateNamed("root");
    EXPECT_EQ(root->FindImageContent(), nullptr) << "no content, no children";
    // The free function takes a raw pointer and answers null for null, so a caller need not check
    // first.
    EXPECT_EQ(FindImageContentIn(nullptr), nullptr);

    // The first child holds no image; the second child's grandchild does, and a later child too.
    const std::shared_ptr<Clip> plain = root->AddChildWithContentPtr(std::make_shared<TRectRenderable>(), "Plain");
    // A null content makes a clip that only groups children, so the search has to go through it
    // rather than stop.
    const std::shared_ptr<Clip> second = root->AddChildWithContentPtr(std::shared_ptr<TClipContent>(), "Second");
    const std::shared_ptr<Clip> child = second->AddChildWithContentPtr(std::shared_ptr<TClipContent>(), "Child");
    const auto deep = std::make_shared<TImageExRenderable>("IMAGE_DEEP");
    child->AddChildWithContentPtr(deep, "Grandchild");
    root->AddChildWithContentPtr(std::make_shared<TImageExRenderable>("IMAGE_LATER"), "Later");
    // The walk goes root, Plain, Second, Child, Grandchild and stops at IMAGE_DEEP. A
    // level-by-level search would have returned IMAGE_LATER, which sits directly under root.
    EXPECT_EQ(root->FindImageContent(), deep);
    EXPECT_EQ(FindImageContentIn(root.get()), deep);
    // A rectangle is content but not an image, and the search does not go on to the siblings of
    // the clip it started from.
    EXPECT_EQ(plain->FindImageContent(), nullptr);

    // The clip's own image wins over its children's.
    const auto own = std::make_shared<TImageExRenderable>("IMAGE_OWN");
    second->SetContentPtr(own);
    // Second is now reached before its grandchild, so a search that looked at children first would
    // still return the deep image and fail here.
    EXPECT_EQ(root->FindImageContent(), own);

    // A child that is not a Clip is passed over, image and all.
    const std::shared_ptr<Clip> holder = Clip::CreateNamed("holder");
    const auto foreign = std::make_shared<ForeignClip>(std::make_shared<TImageExRenderable>("IMAGE_FOREIGN"));
    // Asserted because the null result from holder below would mean nothing if the child had been
    // refused.
    ASSERT_TRUE(holder->AddChild(foreign));
    // Starting at the foreign holder itself gives null too, although its GetContent returns an
    // image.
    EXPECT_EQ(FindImageContentIn(foreign.get()), nullptr);
    EXPECT_EQ(holder->FindImageContent(), nullptr);
    const auto after = std::make_shared<TImageExRenderable>("IMAGE_AFTER");
    holder->AddChildWithContentPtr(after, "After");
    // Passing over the foreign child does not end the search: the next sibling is still visited
    // and its image found.
    EXPECT_EQ(holder->FindImageContent(), after);
}

} // namespace
} // namespace Mivo
