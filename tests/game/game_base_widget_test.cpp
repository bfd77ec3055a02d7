// The scene widget base: the starters' fades, moves, turns and scales over fixed steps, the cover and its
// fade-out, delayed particle spawns, created buttons, the frozen update, and a stand-in scene saved part-way
// through its animations that resumes where an uninterrupted run goes.
#include "game/core/GameBaseWidget.h"

#include "bindings/FunctionInfoRecord.h"
#include "bindings/StoredPtr.h"
#include "scene/Clip.h"
#include "scene/Fader.h"
#include "scene/Path.h"
#include "scene/PathWalker.h"
#include "scene/TransformTree.h"
#include "scene/WidgetFader.h"
#include "scene/pyxParticleManager.h"
#include "support/OutputCapture.h"
#include "support/ParticleResources.h"
#include "support/SizedImageWorld.h"
#include "support/WidgetLogTest.h"
#include "widgets/ButtonWidget.h"

#include <boost/archive/binary_iarchive.hpp>
#include <boost/archive/binary_oarchive.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>

namespace Mivo {
namespace {

// A scene widget whose protected state tests set, with a small clip tree, a registered handler for its walk's
// end, and the save and load of a location: itself, its clips, then its widget state.
class StandInGameScene : public TGameBaseWidget {
public:
    StandInGameScene() = default;

    void StartSceneInit() override {}
    void CloseScene() override {}

    void SetCoverImage(const std::string& id) { mCoverImageId = id; }
    void SetFrozen(bool frozen) { mFrozen = frozen; }
    void SetStarting(bool starting) { mStarting = starting; }
    bool IsStarting() const { return mStarting; }

    // Builds four clips under _root, each placed at (100, 200). The end positions checked in the
    // resume test are reckoned from that point, so moving it means changing those numbers too.
    void Build()
    {
        mRoot = Clip::CreateNamed("_root");
        for (const char* name : {"Mover", "Turner", "Scaler", "Walker"})
            mRoot->AddChildWithContent(nullptr, name)->SetTranslation(100.0f, 200.0f);
    }
    // Looks the clip up in the current mRoot, so after Load it gives the loaded clip's transform
    // and not one taken earlier. The name has to be one that Build made, because the result is
    // used without a null check.
    std::shared_ptr<TTransform> Part(const char* name)
    {
        return std::dynamic_pointer_cast<Clip>(mRoot->FindChild(name))->GetTransform();
    }

    // The count shows which scene object the walk's end function ran on. Load leaves it alone, so
    // a restored scene starts from its own 0.
    bool mWalkEnded()
    {
        ++mWalkEnds;
        return true;
    }

    // Writes the scene pointer, then the clips, then the widget state. Load has to read in the
    // same order.
    std::string Save()
    {
        std::ostringstream out(std::ios::binary);
        {
            // The inner block ends the archive before the stream's bytes are taken, so nothing it
            // still holds is left out. The no_header flag has to match the one in Load.
            boost::archive::binary_oarchive ar(out, boost::archive::no_header);
            StandInGameScene* self = this;
            // The scene goes in as a pointer and not as an object, which is why reading it back
            // creates a new scene on the heap.
            ar << self;
            ar << mRoot;
            SaveWidgetState(ar);
        }
        return out.str();
    }
    // The archive builds a surrogate scene; what referred to it is pointed at this one.
    void Load(const std::string& bytes)
    {
        sStoredPtrScope scope;
        std::istringstream in(bytes, std::ios::binary);
        boost::archive::binary_iarchive ar(in, boost::archive::no_header);
        StandInGameScene* surrogate = nullptr;
        ar >> surrogate;
        // Owns the surrogate until Load returns and then deletes it.
        std::unique_ptr<StandInGameScene> owned(surrogate);
        ar >> mRoot;
        LoadWidgetState(ar);
        // Has to come after the last read, when the loaded pointers exist, and before the
        // surrogate is deleted. Without it the walk's end function would be left bound to a scene
        // that is gone.
        ReplaceStoredRawPtrs(surrogate, this);
    }

    // Boost needs this to write the scene through a pointer. It stays empty because the clips and
    // the widget state are written separately in Save.
    template <class Archive>
    void serialize(Archive&, const unsigned int)
    {
    }

    std::shared_ptr<Clip> mRoot;
    int mWalkEnds = 0;
};

} // namespace
} // namespace Mivo

// Stands outside the namespace and names the class in full. The resume test looks for this class
// and method name in the saved bytes.
MIVO_REGISTER_HANDLER(Mivo::StandInGameScene, mWalkEnded);

namespace Mivo {
namespace {

// A scene widget with empty set-up and closing.
class SceneWidget : public TGameBaseWidget {
public:
    void StartSceneInit() override {}
    void CloseScene() override {}
};

// Steps the scene's update n times at dt seconds.
void Step(TGameBaseWidget& scene, int n, float dt = 0.1f)
{
    for (int i = 0; i < n; ++i)
        scene.UpdateF(dt);
}

TEST(GameBaseWidgetTest, FaderRisesHoldsFallsAndItsNodeLeavesTheParent)
{
    SceneWidget scene;
    auto parent = std::make_shared<TTransformTree>();
    std::shared_ptr<TTransformTree> node;
    // The times are 1.5 s up, 1.5 s down and a hold of 0.4 s between them, so the fall starts at
    // 1.9 s and ends at 3.4 s.
    auto fader = scene.StartFader("IMAGE_NONE", 1.5f, 1.5f, 0.4f, 1.0f, 1.0f, parent, &node);
    ASSERT_TRUE(fader);
    ASSERT_TRUE(node);
    EXPECT_EQ(fader, node->GetRenderable());
    ASSERT_EQ(1, parent->GetChildCount());
    EXPECT_EQ(0.0f, fader->GetValue());
    // One command for the rise and one for the fall. A fade time of zero drops its command, as the
    // next test shows.
    EXPECT_EQ(2u, scene.GetCommandManager().GetCommands().size());

    for (int step = 1; step <= 40; ++step) {
        scene.UpdateF(0.1f);
        const float t = 0.1f * static_cast<float>(step);
        SCOPED_TRACE(t);
        // The expected curve in three parts. At t = 2.5 the fall has run 0.6 s of its 1.5 s, which
        // gives 1 - 0.4 = 0.6. The max keeps the curve at 0 once t passes 3.4.
        const float expected = t <= 1.5f ? t / 1.5f : t <= 1.9f ? 1.0f : std::max(0.0f, 1.0f - (t - 1.9f) / 1.5f);
        EXPECT_NEAR(expected, fader->GetValue(), 1e-4f);
        // The step at 3.4 s is left unchecked on purpose, since rounding decides whether the node
        // leaves on that step or on the next.
        if (t < 3.35f) {
            EXPECT_EQ(1, parent->GetChildCount());
        } else if (t > 3.45f) {
            EXPECT_EQ(0, parent->GetChildCount());
        }
    }
    EXPECT_TRUE(scene.GetCommandManager().GetCommands().empty());
}

TEST(GameBaseWidgetTest, FaderTimesOfZeroActAtOnceOrScheduleNothing)
{
    struct Case {
        const char* mWhat;
        float mIn, mOut;
        size_t mCommands;
        float mValueAtOnce, mValueAfter;
        int mChildrenAfter;
    };
    // A zero fade-in starts at full value, and the fall of 0.4 s is over within the five steps. In
    // the first two rows the one command takes the node off its parent when it ends, even when it
    // is the rise and the fader stands at 1. With both times zero no command exists, so the node
    // stays.
    const Case cases[] = {
        {"fade-in 0", 0.0f, 0.4f, 1, 1.0f, 0.0f, 0},
        {"fade-out 0", 0.3f, 0.0f, 1, 0.0f, 1.0f, 0},
        {"both 0", 0.0f, 0.0f, 0, 1.0f, 1.0f, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mWhat);
        SceneWidget scene;
        auto parent = std::make_shared<TTransformTree>();
        auto fader = scene.StartFader("IMAGE_NONE", c.mIn, c.mOut, 0.0f, 1.0f, 1.0f, parent, nullptr);
        EXPECT_EQ(c.mCommands, scene.GetCommandManager().GetCommands().size());
        // Compared exactly, because no step has run yet and the value is the one StartFader set.
        EXPECT_EQ(c.mValueAtOnce, fader->GetValue());
        Step(scene, 5);
        EXPECT_NEAR(c.mValueAfter, fader->GetValue(), 1e-5f);
        EXPECT_EQ(c.mChildrenAfter, parent->GetChildCount());
    }

    // Neither parent nor out-parameter: no node, the caller places the fader.
    SceneWidget scene;
    auto fader = scene.StartFader("IMAGE_NONE", 0.5f, 0.0f, 0.0f, 0.8f, 1.0f, nullptr, nullptr);
    Step(scene, 5);
    // The fourth number is the height the rise ends at. Five steps of 0.1 s cover the whole 0.5 s,
    // so the fader stands at 0.8.
    EXPECT_NEAR(0.8f, fader->GetValue(), 1e-5f);
}

TEST(GameBaseWidgetTest, MoveRotationAndScaleApplyRateTimesDuration)
{
    SceneWidget scene;
    auto moved = std::make_shared<TTransform>();
    auto turned = std::make_shared<TTransform>();
    turned->SetRotation(270.0f);
    auto stretched = std::make_shared<TTransform>();
    auto grown = std::make_shared<TTransform>();
    // The numbers are a rate per second for x and y, then the duration and the delay. This move
    // starts at 0.5 s and ends at 1.5 s.
    scene.StartMove(moved, 100.0f, -50.0f, 1.0f, 0.5f, true);
    scene.StartRotation(turned, 90.0f, 2.0f, 0.0f, true);
    // Scaling adds to the scale of 1 that a new transform has: 0.5 a second over 2 s gives 2 in x,
    // while the rate of 0 leaves y at exactly 1. The last argument ends up in mSaved.
    auto scale2 = scene.StartScale2(stretched, 0.5f, 0.0f, 2.0f, 0.0f, false);
    EXPECT_FALSE(scale2->mSaved);
    // One rate serves both axes: 1 - 0.25 * 2 = 0.5.
    scene.StartScale(grown, -0.25f, 2.0f, 0.0f, true);
    // No target: the command runs its course on a transform of its own.
    auto loose = scene.StartMove(nullptr, 10.0f, 10.0f, 1.0f, 0.0f, true);
    EXPECT_TRUE(loose->mSaved);

    // 0.4 s is still inside the move's delay of 0.5 s, so the transform must be untouched and the
    // comparison can be exact.
    Step(scene, 4);
    EXPECT_EQ(MivoVector2(0.0f, 0.0f), moved->GetTranslation());
    // 2.5 s in total, half a second more than the longest command, so rounding in the summed steps
    // cannot leave one unfinished.
    Step(scene, 21);
    EXPECT_NEAR(100.0f, moved->GetTranslation().x, 1e-3f);
    EXPECT_NEAR(-50.0f, moved->GetTranslation().y, 1e-3f);
    // 270 + 180 wraps to 90.
    EXPECT_NEAR(90.0f, turned->GetRotation(), 1e-3f);
    EXPECT_NEAR(2.0f, stretched->GetScale().x, 1e-5f);
    EXPECT_EQ(1.0f, stretched->GetScale().y);
    EXPECT_NEAR(0.5f, grown->GetScale().x, 1e-5f);
    EXPECT_NEAR(0.5f, grown->GetScale().y, 1e-5f);
    EXPECT_TRUE(scene.GetCommandManager().GetCommands().empty());
}

TEST(GameBaseWidgetTest, FrozenSceneStandsStillButIsRedrawn)
{
    StandInGameScene scene;
    auto moved = std::make_shared<TTransform>();
    scene.StartMove(moved, 100.0f, 0.0f, 1.0f, 0.0f, true);
    scene.SetFrozen(true);
    // Cleared so that the flag found set below must come from the frozen updates.
    scene.mDirty = false;
    Step(scene, 3);
    EXPECT_EQ(0.0f, moved->GetTranslation().x);
    EXPECT_TRUE(scene.mDirty);
    scene.Unfreeze();
    Step(scene, 3);
    // Three steps at 100 a second give 30. Had the frozen time been made up for, it would be 60.
    EXPECT_NEAR(30.0f, moved->GetTranslation().x, 1e-4f);
    EXPECT_EQ(0.0f, scene.GetLeaveDelay());
}

class GameBaseWidgetScreenTest : public WidgetLogTest {};

TEST_F(GameBaseWidgetScreenTest, CoverIsBuiltOnAttachAndFadesOutOnTop)
{
    StandInGameScene plain;
    // The fade-out time is returned even without a cover, but nothing is scheduled.
    EXPECT_EQ(0.4f, plain.FadeOutPopupWidget());
    EXPECT_TRUE(plain.GetCommandManager().GetCommands().empty());
    M().AddWidget(&plain);
    EXPECT_FALSE(plain.GetCover());
    M().RemoveWidget(&plain);

    StandInGameScene scene;
    scene.SetCoverImage("IMAGE_COVER");
    M().AddWidget(&scene);
    // This shared pointer keeps the cover alive for the checks up to the end of the test.
    const std::shared_ptr<TWidgetFader> cover = scene.GetCover();
    ASSERT_TRUE(cover);
    EXPECT_EQ(1.0f, cover->GetValue());
    EXPECT_TRUE(cover->mDisabled);
    EXPECT_TRUE(cover->mVisible);
    EXPECT_EQ(IRect(0, 0, 1024, 768), cover->GetRect());
    EXPECT_TRUE(M().HasWidget(cover.get()));
    EXPECT_EQ(1u, std::count(scene.mManagedWidgets.begin(), scene.mManagedWidgets.end(), cover.get()));

    // Something added later lies above the cover until the fade-out brings it to the front.
    Widget above;
    M().AddWidget(&above);
    EXPECT_EQ(&above, M().mWidgets.back());
    EXPECT_EQ(0.4f, scene.FadeOutPopupWidget());
    EXPECT_EQ(cover.get(), M().mWidgets.back());
    EXPECT_FALSE(cover->mDisabled);
    ASSERT_EQ(1u, scene.GetCommandManager().GetCommands().size());
    // The fade is marked as not to be saved, unlike the moves above that are started with true.
    EXPECT_FALSE(scene.GetCommandManager().GetCommands()[0]->mSaved);

    // 0.2 s is half of the 0.4 s fade, so the cover is at 0.5 and still visible. The second step
    // ends the fade, which hides and disables it.
    Step(scene, 1, 0.2f);
    EXPECT_NEAR(0.5f, cover->GetValue(), 1e-5f);
    EXPECT_TRUE(cover->mVisible);
    Step(scene, 1, 0.2f);
    EXPECT_EQ(0.0f, cover->GetValue());
    EXPECT_FALSE(cover->mVisible);
    EXPECT_TRUE(cover->mDisabled);
    EXPECT_TRUE(scene.GetCommandManager().GetCommands().empty());
    // The manager's list holds plain pointers to these local widgets, so they are taken out while
    // they still exist.
    M().RemoveWidget(&above);
    M().RemoveWidget(&scene);
}

// A fade run frame by frame adds up to its whole only within rounding; a scene that starts its fade-out again (a
// minigame's next stage) must not bring back an unseen cover that takes the clicks meant for the scene.
TEST_F(GameBaseWidgetScreenTest, ACoverFadedFrameByFrameStaysDownWhenFadedOutAgain)
{
    StandInGameScene scene;
    scene.SetCoverImage("IMAGE_COVER");
    M().AddWidget(&scene);
    const std::shared_ptr<TWidgetFader> cover = scene.GetCover();
    ASSERT_TRUE(cover);
    // Steps of three lengths, with 100 of them lasting at least 1 s, well past the fade's 0.4 s.
    for (const float frame : {0.01f, 1.0f / 60.0f, 0.013f}) {
        SCOPED_TRACE(frame);
        // The round before left the cover at 0, so each round starts it at full again.
        cover->SetValue(1.0f);
        scene.FadeOutPopupWidget();
        Step(scene, 100, frame);
        // An exact 0 is asked for, because a tiny remainder would make the second fade-out treat
        // the cover as still showing.
        EXPECT_EQ(0.0f, cover->GetValue());
        // Checked before the next step, so the cover may not come back even for one frame.
        scene.FadeOutPopupWidget();
        EXPECT_FALSE(cover->mVisible);
        EXPECT_TRUE(cover->mDisabled);
        // Lets anything the second call scheduled run out before the next frame length is tried.
        Step(scene, 100, frame);
    }
    M().RemoveWidget(&scene);
}

TEST_F(GameBaseWidgetScreenTest, CreatedButtonsListenToTheSceneAndTakeTheirImageSize)
{
    SizedImageWorld world("<Image id=\"IMAGE_BUTTON\" path=\"button\"/>\n", {{"button", {120, 40}}});
    StandInGameScene scene;
    M().AddWidget(&scene);
    // With no container given, the button goes to the scene's own manager.
    auto button = scene.CreateButton(nullptr, L"Go", "IMAGE_BUTTON", 7);
    ASSERT_TRUE(button);
    EXPECT_EQ(7, button->mId);
    EXPECT_EQ(static_cast<ButtonListener*>(&scene), button->mButtonListener);
    EXPECT_EQ(L"Go", button->mLabel);
    EXPECT_EQ("IMAGE_BUTTON", button->mButtonImageId);
    EXPECT_TRUE(button->GetShowFingerFlag());
    EXPECT_EQ(120, button->mWidth);
    EXPECT_EQ(40, button->mHeight);
    EXPECT_TRUE(M().HasWidget(button.get()));
    EXPECT_EQ(button.get(), scene.mManagedWidgets.back());

    // An unknown image keeps the default size; a container given is the parent.
    Widget panel;
    auto unsized = scene.CreateButton(&panel, L"", "IMAGE_UNKNOWN", 8);
    EXPECT_TRUE(panel.HasWidget(unsized.get()));
    // A fresh button supplies the default width, so the test does not depend on its number.
    EXPECT_EQ(ButtonWidget(0, nullptr).mWidth, unsized->mWidth);
    // Both buttons are managed by the scene, although the second one's parent is the panel.
    EXPECT_EQ(2u, scene.mManagedWidgets.size());
    M().RemoveWidget(&scene);
}

TEST(GameBaseWidgetTest, ParticlesSpawnAfterTheDelayAndTheFlagSaysWhoDrawsThem)
{
    test::ParticleResources resources;
    resources.Add("SPARK", test::ParticleResources::Burst(1.0f, 0.5f, 30.0f));
    ASSERT_TRUE(resources.Load()) << resources.GetError();
    SceneWidget scene;
    const auto manager = scene.GetParticleManager();
    ASSERT_TRUE(manager);
    scene.SpawnParticleLater("PARTICLE_SPARK", 10.0f, 20.0f, 0.5f, false);
    scene.SpawnParticleLater("PARTICLE_SPARK", 30.0f, 40.0f, 0.5f, true);
    // 0.4 s is short of the 0.5 s delay and the next two steps pass it, so both systems appear
    // within them.
    Step(scene, 4);
    EXPECT_EQ(0, manager->GetCount());
    Step(scene, 2);
    ASSERT_EQ(2, manager->GetCount());
    // Systems are indexed in the order they were spawned, so 0 is the one started with false and 1
    // the one started with true.
    EXPECT_FALSE(manager->IsDrawn(manager->GetSystem(0)));
    EXPECT_TRUE(manager->IsDrawn(manager->GetSystem(1)));
    scene.mReset();
    EXPECT_EQ(0, manager->GetCount());
}

// Moves, a turn, a scale, a walk that ends in one of the scene's handlers, and a particle spawn for later.
void Animate(StandInGameScene& scene)
{
    scene.StartMove(scene.Part("Mover"), 40.0f, -20.0f, 2.0f, 0.0f, true);
    scene.StartRotation(scene.Part("Turner"), 90.0f, 2.0f, 0.0f, true);
    scene.StartScale2(scene.Part("Scaler"), 0.5f, 0.25f, 2.0f, 0.0f, true);
    auto walker = std::make_shared<PathWalker>(std::dynamic_pointer_cast<Clip>(scene.mRoot->FindChild("Walker")));
    // The walk goes 60 to the right from (100, 200). The half circle of radius 30 then ends 60
    // lower, and the last line goes up 10, so it finishes at (160, 250).
    LinePath line(0.8f, 60.0f, 0.0f);
    walker->AddLinePath(line);
    CirclePath arc(30.0f, 270.0f, 180.0f, 60.0f);
    // Binds a plain pointer to this scene, the kind of reference Load has to redirect.
    arc.SetEndFunction(nsFunctionInfo::Bind(&StandInGameScene::mWalkEnded, &scene));
    walker->AddCirclePath(arc);
    // The last path has no function: whether a walk reaches its very end is a matter of rounding.
    walker->AddLinePath(LinePath(0.2f, 0.0f, -10.0f));
    PathWalker::Start(walker, scene.GetCommandManager(), 0.0f);
    scene.SpawnParticleLater("PARTICLE_SPARK", 0.0f, 0.0f, 1.5f, true);
}

TEST(GameBaseWidgetTest, SceneSavedMidAnimationResumesLikeAnUninterruptedRun)
{
    StandInGameScene original;
    original.Build();
    Animate(original);
    // 1.0 s is the middle of the 2 s animations. The walk has finished its 0.8 s line and is on
    // the arc, so the arc's end function is still to come.
    Step(original, 10);
    original.SetStarting(true);

    std::string bytes;
    SaveWithoutUnregisteredHandlers([&] { bytes = original.Save(); });
    // Running commands are saved with their handlers' class and method names, which can therefore
    // be found as text in the bytes.
    for (const char* name : {"cMoveControler::mUpdate", "cRotationControler::mUpdate", "cScaleControler::mUpdate",
                             "PathWalker::mUpdate", "StandInGameScene::mWalkEnded"})
        EXPECT_NE(std::string::npos, bytes.find(name)) << name;
    // The name ending in mUpdate is also the beginning of mUpdate2, so the search above would
    // match either one. This check settles which was written.
    EXPECT_EQ(std::string::npos, bytes.find("cScaleControler::mUpdate2"));

    // Build is not called here: the clips come from the archive alone.
    StandInGameScene restored;
    restored.Load(bytes);
    EXPECT_TRUE(restored.IsStarting());
    EXPECT_FALSE(restored.IsFrozen());
    ASSERT_EQ(original.GetCommandManager().GetCommands().size(), restored.GetCommandManager().GetCommands().size());

    // Both scenes take the same further steps, 3.0 s in total, enough for every animation and the
    // walk to end.
    for (int step = 0; step < 20; ++step) {
        original.UpdateF(0.1f);
        restored.UpdateF(0.1f);
    }
    for (const char* name : {"Mover", "Turner", "Scaler", "Walker"}) {
        SCOPED_TRACE(name);
        const auto a = original.Part(name);
        const auto b = restored.Part(name);
        EXPECT_NEAR(a->GetTranslation().x, b->GetTranslation().x, 1e-3f);
        EXPECT_NEAR(a->GetTranslation().y, b->GetTranslation().y, 1e-3f);
        EXPECT_NEAR(a->GetRotation(), b->GetRotation(), 1e-3f);
        EXPECT_NEAR(a->GetScale().x, b->GetScale().x, 1e-5f);
        EXPECT_NEAR(a->GetScale().y, b->GetScale().y, 1e-5f);
    }
    // Where they went: the full second half of each animation.
    EXPECT_NEAR(180.0f, restored.Part("Mover")->GetTranslation().x, 1e-3f);
    EXPECT_NEAR(160.0f, restored.Part("Mover")->GetTranslation().y, 1e-3f);
    EXPECT_NEAR(180.0f, restored.Part("Turner")->GetRotation(), 1e-3f);
    EXPECT_NEAR(2.0f, restored.Part("Scaler")->GetScale().x, 1e-5f);
    EXPECT_NEAR(160.0f, restored.Part("Walker")->GetTranslation().x, 1e-2f);
    EXPECT_NEAR(250.0f, restored.Part("Walker")->GetTranslation().y, 1e-2f);
    EXPECT_EQ(1, original.mWalkEnds);
    // The restored scene started from 0, so a 1 here means that the loaded function ran on this
    // scene and not on the original or the surrogate.
    EXPECT_EQ(1, restored.mWalkEnds);
    EXPECT_TRUE(restored.GetCommandManager().GetCommands().empty());
}

} // namespace
} // namespace Mivo
