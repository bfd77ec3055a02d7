// Clip: masking, visibility, faders, colours and transforms pushed down, lookups by path, and the child
// operations with their refusals.
#include "app/WinZoomManager.h"
#include "base/System.h"
#include "scene/Clip.h"
#include "scene/ClipVar.h"
#include "scene/Fader.h"
#include "scene/Modifiers.h"
#include "scene/Scene.h"
#include "support/SquareContent.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace Mivo {
namespace {

// Puts a fixed matrix in front of its clip's local transform and counts its updates.
class FixedModifier : public TTransModifer {
public:
    // The matrix stays public and can be changed after the modifier is attached, which a test uses
    // to move a clip without calling the clip.
    explicit FixedModifier(const MivoTransform2D& m) : mMatrix(m) {}
    const MivoTransform2D& GetMatrix() override { return mMatrix; }
    void Update(float) override { ++mUpdates; }
    void Reset() override {}
    // The copy takes over the matrix and the update count and belongs to the caller.
    TTransModifer* Clone() const override { return new FixedModifier(*this); }

    MivoTransform2D mMatrix;
    int mUpdates = 0;
};

// Writes a line before and after its clip is drawn. The log is borrowed: it must outlive the
// modifier and its clones, which write to the same one.
class LoggingRenderModifier : public TRenderModifer {
public:
    explicit LoggingRenderModifier(std::vector<std::string>* log) : mLog(log) {}
    void BeginDraw(Clip* clip, Graphics*) override { mLog->push_back("begin " + clip->GetName()); }
    void EndDraw(Clip* clip, Graphics*) override { mLog->push_back("end " + clip->GetName()); }
    TRenderModifer* Clone() const override { return new LoggingRenderModifier(*this); }

    std::vector<std::string>* mLog;
};

// A System that only has a zoom manager, for the clips that keep their size while the view zooms.
class ZoomOnlySystem : public System {
public:
    explicit ZoomOnlySystem(const std::shared_ptr<IZoomManager>& zoom)
    {
        mZoomManager = zoom;
        // Makes this the program's System for as long as the object lives. The destructor sets the
        // instance to null and does not restore an earlier one, so two of these must not overlap.
        SetInstance(this);
    }
    ~ZoomOnlySystem() override { SetInstance(nullptr); }
    void InitPlatform() override {}
};

// Lists the names in child order, which is also the drawing order, so the last name is drawn on
// top.
std::vector<std::string> Names(const ClipBase& clip)
{
    std::vector<std::string> names;
    for (const auto& child : clip.GetChildren())
        names.push_back(child->GetName());
    return names;
}

// Null when the content is missing or is no square; most tests dereference the result directly, so
// they need a clip made by AddSquare.
std::shared_ptr<SquareContent> SquareOf(const std::shared_ptr<ClipBase>& clip)
{
    return std::dynamic_pointer_cast<SquareContent>(clip->GetContent());
}

class ClipTest : public ::testing::Test {
protected:
    // The root belongs to no scene, so no group mask applies to the clips of most tests.
    ClipTest() : mRoot(Clip::Create("_root", nullptr)) {}

    // A named child of the root holding a fresh square.
    std::shared_ptr<Clip> AddSquare(const std::shared_ptr<ClipBase>& parent, const std::string& name)
    {
        // The child goes under the parent handed in. Null comes back when that parent refuses the
        // name.
        return parent->AddChildWithContent(std::make_shared<SquareContent>(), name);
    }

    std::shared_ptr<Clip> mRoot;
};

TEST_F(ClipTest, GroupMaskHidesAndFreezesOnlyClipsInAScene)
{
    const std::shared_ptr<Scene> scene = Scene::Create();
    const std::shared_ptr<Clip> inScene = Clip::Create("a", scene);
    const std::shared_ptr<Clip> free = Clip::CreateNamed("b");
    for (const auto& clip : {inScene, free}) {
        clip->SetContent(std::make_shared<SquareContent>());
        // Group 0 shares no bit with a mask, so the clip in the scene is neither drawn nor
        // updated. The free clip has no scene and therefore no mask to pass.
        clip->SetGroup(0);
        clip->DrawAtOrigin(nullptr);
        clip->Update(0.1f);
    }
    EXPECT_EQ(0, SquareOf(inScene)->mDraws);
    EXPECT_EQ(0, SquareOf(inScene)->mUpdates);
    EXPECT_EQ(1, SquareOf(free)->mDraws);
    EXPECT_EQ(1, SquareOf(free)->mUpdates);

    // The default mask -1 lets any non-zero group through; a narrower mask tests bits.
    inScene->SetGroup(4);
    inScene->DrawAtOrigin(nullptr);
    EXPECT_EQ(1, SquareOf(inScene)->mDraws);
    // Mask 3 has bits 1 and 2: group 4 gives 4 & 3 = 0 and is not drawn, group 6 gives 6 & 3 = 2
    // and is. That makes two draws in all.
    scene->SetGroupMask(3);
    inScene->DrawAtOrigin(nullptr);
    inScene->SetGroup(6);
    inScene->DrawAtOrigin(nullptr);
    EXPECT_EQ(2, SquareOf(inScene)->mDraws);
}

TEST_F(ClipTest, HiddenClipIsNotDrawnButKeepsAnimating)
{
    const auto clip = AddSquare(mRoot, "hidden");
    const auto child = AddSquare(clip, "child");
    auto modifier = std::make_shared<FixedModifier>(MivoTransform2D());
    clip->SetTransModifier(modifier);
    // Hiding stops the drawing of the clip and its children, while time still reaches the content,
    // the children and the modifier.
    clip->Show(false);
    EXPECT_FALSE(clip->IsVisible());

    mRoot->DrawAtOrigin(nullptr);
    mRoot->Update(0.25f);
    EXPECT_EQ(0, SquareOf(clip)->mDraws);
    EXPECT_EQ(0, SquareOf(child)->mDraws);
    EXPECT_FLOAT_EQ(0.25f, SquareOf(clip)->mElapsed);
    EXPECT_EQ(1, SquareOf(child)->mUpdates);
    EXPECT_EQ(1, modifier->mUpdates);
}

TEST_F(ClipTest, FaderReplacesTheInheritedAlphaOfTheSubtree)
{
    mRoot->SetOwnColor(Color(255, 255, 255, 200));
    const auto clip = AddSquare(mRoot, "faded");
    const auto child = AddSquare(clip, "child");
    mRoot->SetOwnColor(Color(255, 255, 255, 200));
    auto fader = std::make_shared<TFader>("img");
    // The clip does not keep the fader alive: releasing the test's own pointer further down is
    // enough to end the fade.
    clip->SetFader(fader);
    EXPECT_EQ(fader, clip->GetFader());

    fader->SetValue(0.5f);
    mRoot->DrawAtOrigin(nullptr);
    // 0.5 * 255 = 127.5 is cut to 127. The root's 200 has no part in it; multiplied in, it would
    // give about 100.
    EXPECT_EQ(127, clip->GetInheritedColor().mAlpha);
    EXPECT_EQ(127, child->GetInheritedColor().mAlpha);
    EXPECT_EQ(127, SquareOf(child)->mColor.mAlpha);

    fader->SetValue(1.0f);
    mRoot->DrawAtOrigin(nullptr);
    // A full fader lifts the subtree above the root's alpha of 200, because it replaces the
    // inherited value and does not scale it.
    EXPECT_EQ(255, clip->GetInheritedColor().mAlpha);
    EXPECT_EQ(255, SquareOf(clip)->mColor.mAlpha);

    // Once the fader is gone the parent's alpha reaches the clip again at the next push.
    fader.reset();
    mRoot->SetOwnColor(Color(255, 255, 255, 200));
    mRoot->DrawAtOrigin(nullptr);
    EXPECT_EQ(200, clip->GetInheritedColor().mAlpha);
}

TEST_F(ClipTest, ColoursFlowDownOnlyWhenPushed)
{
    const auto a = AddSquare(mRoot, "a");
    a->SetColorARGB(0x80FF0000u);
    EXPECT_EQ(Color(255, 0, 0, 128), a->GetOwnColor());
    EXPECT_EQ(Color(255, 0, 0, 128), SquareOf(a)->mColor);

    // Adding a child pushes nothing; the next push reaches it.
    const auto b = AddSquare(a, "b");
    // Still white, although its parent is already red.
    EXPECT_EQ(Color(255, 255, 255, 255), SquareOf(b)->mColor);
    b->SetOwnColor(Color(255, 255, 255, 128));
    mRoot->SetColor(Color(255, 255, 255, 255));
    // The red comes from a, and the two alphas multiply: 128 * 128 / 255 is 64.
    EXPECT_EQ(Color(255, 0, 0, 64), SquareOf(b)->mColor);
    EXPECT_EQ(Color(255, 0, 0, 64), b->GetFinalColor());
}

TEST_F(ClipTest, TransformsReachContentsAndChildrenOnEveryChange)
{
    const auto a = AddSquare(mRoot, "a");
    a->SetTranslation(10.0f, 0.0f);
    const auto b = AddSquare(a, "b");
    // A new child gets its parent's placement at once, unlike a colour, which waits for the next
    // push.
    EXPECT_EQ(MivoVector2(10.0f, 0.0f), SquareOf(b)->mWorld.GetTranslation()) << "added under a moved parent";

    mRoot->SetTranslation(100.0f, 50.0f);
    EXPECT_EQ(MivoVector2(110.0f, 50.0f), SquareOf(b)->mWorld.GetTranslation());
    EXPECT_EQ(MivoVector2(110.0f, 50.0f), b->GetTranslationAbsolute());

    auto replacement = std::make_shared<SquareContent>();
    b->SetContent(replacement);
    // A new content is told its transform exactly once, as it is set, and needs no draw for it.
    EXPECT_EQ(1, replacement->mTransformPushes);
    EXPECT_EQ(MivoVector2(110.0f, 50.0f), replacement->mWorld.GetTranslation());
}

TEST_F(ClipTest, TransformModifierMovesTheSubtreeOnlyWhileDrawing)
{
    std::vector<std::string> log;
    const auto a = AddSquare(mRoot, "a");
    const auto b = AddSquare(a, "b");
    a->SetTranslation(10.0f, 0.0f);
    a->SetTransModifier(std::make_shared<FixedModifier>(MivoTransform2D::MakeTranslation(0.0f, 5.0f)));
    a->SetRenderModifier(std::make_shared<LoggingRenderModifier>(&log));

    // The offset of 1000 adds to the clip's own 10 and the modifier brings the 5 in y. Clip b has
    // no translation of its own, so both squares are drawn at the same point.
    mRoot->DrawAt(nullptr, 1000.0f, 0.0f);
    EXPECT_EQ(MivoVector2(1010.0f, 5.0f), SquareOf(a)->mDrawn.GetTranslation());
    EXPECT_EQ(MivoVector2(1010.0f, 5.0f), SquareOf(b)->mDrawn.GetTranslation());
    EXPECT_EQ((std::vector<std::string>{"begin a", "end a"}), log);
    // The local matrix is back; the subtree keeps what the draw pushed until the next change.
    EXPECT_EQ(MivoVector2(10.0f, 0.0f), a->GetLocalTransform().GetTranslation());
    // The modifier's 5 stays in what was pushed to the child, but the 1000 handed to the draw does
    // not.
    EXPECT_EQ(MivoVector2(10.0f, 5.0f), b->GetParentTransform().GetTranslation());

    a->ApplyTransModifier();
    EXPECT_EQ(MivoVector2(10.0f, 5.0f), a->GetLocalTransform().GetTranslation());
    // Even a move by nothing puts the clip's own translation of (10, 0) back in force, so a taken
    // modifier lasts only until the next change of the clip's placement.
    a->Translate(0.0f, 0.0f);
    EXPECT_EQ(MivoVector2(10.0f, 0.0f), b->GetParentTransform().GetTranslation());
}

// Taking the modifier into the local matrix keeps the pose the clip was drawn in, however often it is taken: a turn
// or a scale happens about the clip's own point, not about its parent's origin.
TEST_F(ClipTest, ATakenModifierKeepsTheDrawnPose)
{
    const struct {
        const char* mWhat;
        MivoTransform2D mModifier;
    } rows[] = {
        {"turn", MivoTransform2D::MakeRotationDegrees(20.0f)},
        {"scale", MivoTransform2D::MakeScale(1.5f, 0.5f)},
        {"shift", MivoTransform2D::MakeTranslation(3.0f, -4.0f)},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.mWhat);
        // The rows share one root, so each needs a name of its own or the add would be refused.
        const auto a = AddSquare(mRoot, std::string("a") + row.mWhat);
        a->SetTranslation(70.0f, 596.0f);
        a->SetTransModifier(std::make_shared<FixedModifier>(row.mModifier));
        // Repeating shows errors that add up: after three takes of the scale row the clip is 1.5 *
        // 1.5 * 1.5 = 3.375 times as wide, and its origin must still not have moved.
        for (int taken = 0; taken < 3; ++taken) {
            mRoot->DrawAtOrigin(nullptr);
            // Copied by value, as the next draw overwrites mDrawn.
            const MivoTransform2D drawn = SquareOf(a)->mDrawn;
            a->ApplyTransModifier();
            // An identity modifier takes the old one's place, so the next draw shows only what
            // went into the local matrix.
            a->SetTransModifier(std::make_shared<FixedModifier>(MivoTransform2D()));
            mRoot->DrawAtOrigin(nullptr);
            // The origin shows whether the clip's own point stayed in place; the far corner shows
            // whether the turn or scale itself was kept.
            for (const MivoVector2 corner : {MivoVector2(0.0f, 0.0f), MivoVector2(60.0f, 60.0f)}) {
                const MivoVector2 want = drawn.TransformPoint(corner);
                const MivoVector2 got = SquareOf(a)->mDrawn.TransformPoint(corner);
                EXPECT_NEAR(want.x, got.x, 0.01f) << taken;
                EXPECT_NEAR(want.y, got.y, 0.01f) << taken;
            }
            a->SetTransModifier(std::make_shared<FixedModifier>(row.mModifier));
        }
    }
}

// A modifier that stands still costs one push of the subtree, not one per frame; anything that changes what
// the subtree holds (a new child, a new content, a move of the clip, the modifier moving) brings the push back.
TEST_F(ClipTest, AStillModifierPushesTheSubtreeOnlyAfterAChange)
{
    const auto a = AddSquare(mRoot, "a");
    const auto b = AddSquare(a, "b");
    auto modifier = std::make_shared<FixedModifier>(MivoTransform2D::MakeTranslation(0.0f, 5.0f));
    a->SetTransModifier(modifier);
    mRoot->DrawAtOrigin(nullptr);
    // The first draw with a modifier has to push. The count after it is the base that the next
    // five draws must leave unchanged.
    const int pushes = SquareOf(b)->mTransformPushes;
    for (int frame = 0; frame < 5; ++frame)
        mRoot->DrawAtOrigin(nullptr);
    EXPECT_EQ(pushes, SquareOf(b)->mTransformPushes);
    EXPECT_EQ(MivoVector2(0.0f, 5.0f), SquareOf(b)->mDrawn.GetTranslation());

    struct Change {
        const char* mWhat;
        std::function<void()> mDo;
        MivoVector2 mWant; // where b's square is drawn afterwards
    };
    // The rows run in this order on the same clips and build on each other: the move leaves x at
    // 7, the modifier row sets y to 9, and the parent adds 1 to give (7, 10). The modifier row
    // changes the matrix without telling the clip, so the draw itself has to notice the new value.
    const Change changes[] = {
        {"a new child", [&] { AddSquare(a, "c"); }, MivoVector2(0.0f, 5.0f)},
        {"a new content", [&] { a->SetContent(std::make_shared<SquareContent>()); }, MivoVector2(0.0f, 5.0f)},
        {"a move", [&] { a->SetTranslation(7.0f, 0.0f); }, MivoVector2(7.0f, 5.0f)},
        {"the modifier", [&] { modifier->mMatrix = MivoTransform2D::MakeTranslation(0.0f, 9.0f); },
         MivoVector2(7.0f, 9.0f)},
        {"the parent", [&] { mRoot->SetTranslation(0.0f, 1.0f); }, MivoVector2(7.0f, 10.0f)},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.mWhat);
        change.mDo();
        mRoot->DrawAtOrigin(nullptr);
        // The squares are looked up anew in each row, because the content row gives a another
        // square.
        EXPECT_EQ(change.mWant, SquareOf(b)->mDrawn.GetTranslation());
        EXPECT_EQ(change.mWant, SquareOf(a)->mDrawn.GetTranslation());
        // The child c exists from the first row on and has to follow the later changes too, though
        // it was not there for the first push.
        if (const auto c = a->FindChild("c")) {
            EXPECT_EQ(change.mWant, SquareOf(c)->mDrawn.GetTranslation());
        }
    }
}

TEST_F(ClipTest, AbsoluteSizeFollowsTheZoom)
{
    auto zoom = std::make_shared<WinZoomManager>();
    zoom->SetGameSize(1024, 768);
    zoom->SetOutputSize(1024, 768, false);
    zoom->Setup();
    ZoomViewDescription view;
    view.mFull = ZoomRect(0, 0, 1024, 768);
    // The close-up shows half the width and height of the full view, so at full zoom everything
    // appears twice as large.
    view.mCloseUp = ZoomRect(0, 0, 512, 384);
    zoom->SetViewTransform(view);
    // Has to live as long as the updates below, because the clip finds the zoom manager through
    // the System instance.
    ZoomOnlySystem system(zoom);

    const auto clip = AddSquare(mRoot, "icon");
    clip->SetScale(3.0f);
    clip->SetAbsoluteSize(true);
    // An update without elapsed time is enough to set the scale. It overwrites the 3 given before:
    // at full view the factor is 1.
    mRoot->Update(0.0f);
    EXPECT_EQ(MivoVector2(1.0f, 1.0f), clip->GetScale());

    zoom->SetZoom(1.0);
    zoom->Recalculate();
    mRoot->Update(0.0f);
    // The view enlarges by 1024 / 512 = 2, so the clip is scaled by 1 / 2 to look the same size on
    // screen. The new scale reaches the content too.
    EXPECT_EQ(MivoVector2(0.5f, 0.5f), clip->GetScale());
    EXPECT_FLOAT_EQ(0.5f, SquareOf(clip)->mWorld.mScaleX);
}

TEST_F(ClipTest, FindsChildrenByDottedPath)
{
    const auto a = AddSquare(mRoot, "a");
    const auto b = AddSquare(a, "b");
    const auto c = AddSquare(b, "c");
    const auto unnamed = AddSquare(a, "");
    const auto d = AddSquare(unnamed, "d");

    // A search path starts below the clip that is asked, so "_root" is not part of it, while
    // GetPath does begin with the root's name.
    EXPECT_EQ(c, mRoot->FindChild("a.b.c"));
    EXPECT_EQ(a, mRoot->FindChild("a"));
    EXPECT_EQ(nullptr, mRoot->FindChild(""));
    EXPECT_EQ(nullptr, mRoot->FindChild("x.b"));
    // Names are compared with their case.
    EXPECT_EQ(nullptr, mRoot->FindChild("A"));
    // Two points in a row look for a child with an empty name.
    EXPECT_EQ(d, mRoot->FindChild("a..d"));
    // A point at the very end is ignored and does not ask for an unnamed child of b.
    EXPECT_EQ(b, mRoot->FindChild("a.b."));

    EXPECT_EQ("_root.a.b.c", c->GetPath());
    const auto door = AddSquare(mRoot, "door");
    EXPECT_EQ("_root.door", door->GetPath());
    EXPECT_EQ("_root", mRoot->GetPath());
}

TEST_F(ClipTest, AddingRefusesNamesAChildAlreadyHas)
{
    const auto door = AddSquare(mRoot, "door");
    const auto other = Clip::CreateNamed("door");
    EXPECT_FALSE(mRoot->AddChild(other));
    EXPECT_EQ(nullptr, AddSquare(mRoot, "door"));
    EXPECT_EQ(nullptr, mRoot->AddClone(other));
    // A refused add leaves the clip as it was, without a parent.
    EXPECT_EQ(nullptr, other->GetParent());
    // Unnamed children may repeat.
    EXPECT_NE(nullptr, AddSquare(mRoot, ""));
    EXPECT_NE(nullptr, AddSquare(mRoot, ""));
    EXPECT_EQ((std::vector<std::string>{"door", "", ""}), Names(*mRoot));

    // A named child of this clip is found by its own name; an unnamed one moves to the end.
    EXPECT_FALSE(mRoot->AddChild(door));
    const auto first = mRoot->GetChild(1);
    EXPECT_TRUE(mRoot->AddChild(first));
    // Moved from index 1 to 2, with the count still at 3: an unnamed child is taken out and
    // appended, not listed twice.
    EXPECT_EQ(first, mRoot->GetChild(2));
    EXPECT_EQ(3, mRoot->GetChildCount());
}

// The duplicate test of the add operations follows every change of the children's names: renames, removals,
// replacements and clearing.
TEST_F(ClipTest, TheNameTestFollowsRenamesRemovalsAndReplacements)
{
    const auto door = AddSquare(mRoot, "door");
    // A rename goes past the parent's add operations, yet the parent has to release "door" and
    // reserve "gate".
    door->SetName("gate");
    EXPECT_NE(nullptr, AddSquare(mRoot, "door")) << "the old name is free";
    EXPECT_EQ(nullptr, AddSquare(mRoot, "gate"));
    EXPECT_TRUE(mRoot->RemoveChild("door"));
    EXPECT_FALSE(mRoot->AddChild(Clip::CreateNamed("gate")));
    EXPECT_TRUE(mRoot->AddChild(Clip::CreateNamed("door")));

    // A replacement takes the name over; a copy put in under another name frees the template's.
    const auto template_ = Clip::CreateNamed("template");
    // The copy is listed as "gate", not under the template's name, which is why a plain copy of
    // the template can still be added after it.
    ASSERT_NE(nullptr, mRoot->ReplaceChildWithClone(template_, "gate", false));
    EXPECT_EQ(nullptr, AddSquare(mRoot, "gate"));
    EXPECT_NE(nullptr, mRoot->AddClone(template_));
    ASSERT_NE(nullptr, mRoot->ReplaceChildWithContent(std::make_shared<SquareContent>(), "template", false));
    // Replacing the child called "template" by a content keeps that name taken.
    EXPECT_EQ(nullptr, mRoot->AddClone(template_));

    // A clip that only points to its parent, before it joins the list, renames itself freely.
    const auto pending = Clip::CreateNamed("pending");
    // Sets only the pointer to the parent and does not enter the clip in the child list. Its
    // rename must therefore neither take "door" nor give it back: the real door still blocks the
    // name, and "pending" is free.
    pending->SetParent(mRoot);
    pending->SetName("door");
    EXPECT_EQ(nullptr, AddSquare(mRoot, "door"));
    EXPECT_NE(nullptr, AddSquare(mRoot, "pending"));

    // The insert operations test the empty name too.
    const auto sibling = mRoot->GetChild(0);
    const auto unnamed = Clip::CreateNamed("");
    EXPECT_TRUE(mRoot->InsertChildBefore(sibling, unnamed));
    // Here a second unnamed clip is refused, while AddChild lets unnamed children repeat. Once the
    // first is renamed, the empty name is free again.
    EXPECT_FALSE(mRoot->InsertChildAfter(sibling, Clip::CreateNamed("")));
    unnamed->SetName("named");
    EXPECT_TRUE(mRoot->InsertChildAfter(sibling, Clip::CreateNamed("")));

    // Clearing must also empty the record of names, or these adds would be refused.
    mRoot->RemoveAllChildren();
    for (const char* name : {"door", "gate", "template", "named", "pending"})
        EXPECT_NE(nullptr, AddSquare(mRoot, name)) << name;
}

TEST_F(ClipTest, AddChildMovesAClipFromItsOldParent)
{
    const auto a = AddSquare(mRoot, "a");
    const auto b = AddSquare(mRoot, "b");
    const auto item = AddSquare(a, "item");
    a->SetTranslation(5.0f, 0.0f);
    b->SetTranslation(0.0f, 7.0f);

    // The clip leaves its old parent as part of the add, so no removal is needed before it.
    EXPECT_TRUE(b->AddChild(item));
    EXPECT_EQ(0, a->GetChildCount());
    EXPECT_EQ(b, item->GetParent());
    // The clip has no translation of its own, so it now stands at b's (0, 7), with nothing left of
    // a's 5.
    EXPECT_EQ(MivoVector2(0.0f, 7.0f), item->GetTranslationAbsolute());
    EXPECT_EQ("_root.b.item", item->GetPath());
}

TEST_F(ClipTest, RefusesAClipUnderItselfOrItsDescendants)
{
    const auto a = AddSquare(mRoot, "a");
    const auto b = AddSquare(a, "b");
    const auto c = AddSquare(b, "c");
    const auto sibling = AddSquare(c, "s");

    EXPECT_FALSE(c->AddChild(a));
    EXPECT_FALSE(a->AddChild(a));
    EXPECT_FALSE(c->InsertChildBefore(sibling, a));
    EXPECT_FALSE(c->InsertChildAfter(sibling, b));
    // The root is an ancestor as well and may not go below its own descendant.
    EXPECT_FALSE(b->AddChild(mRoot));
    EXPECT_EQ(mRoot, a->GetParent());
    EXPECT_EQ(1, mRoot->GetChildCount());
    EXPECT_EQ(1, c->GetChildCount());
    // The tree is still finite.
    mRoot->DrawAtOrigin(nullptr);
    // Drawing and updating walk down through the children, so a loop in the tree would keep these
    // calls from returning.
    mRoot->Update(0.0f);
    EXPECT_TRUE(c->HasAncestor(a));
    EXPECT_FALSE(a->HasAncestor(c));

    // SetParent alone refuses the same.
    a->SetParent(c);
    // The refused call leaves the old parent in place and does not clear it.
    EXPECT_EQ(mRoot, a->GetParent());
}

TEST_F(ClipTest, InsertsNextToASibling)
{
    const auto a = AddSquare(mRoot, "a");
    const auto b = AddSquare(mRoot, "b");
    EXPECT_TRUE(mRoot->InsertChildBefore(b, Clip::CreateNamed("x")));
    EXPECT_TRUE(mRoot->InsertChildAfter(b, Clip::CreateNamed("y")));
    EXPECT_EQ((std::vector<std::string>{"a", "x", "b", "y"}), Names(*mRoot));

    // The sibling has to be a child of this clip; otherwise nothing is inserted.
    EXPECT_FALSE(mRoot->InsertChildAfter(Clip::CreateNamed("stranger"), Clip::CreateNamed("z")));
    EXPECT_FALSE(mRoot->InsertChildAfter(a, b)) << "a clip never moves within its own parent this way";
    // The name test holds even for an empty name.
    EXPECT_TRUE(mRoot->InsertChildAfter(a, Clip::CreateNamed("")));
    EXPECT_FALSE(mRoot->InsertChildAfter(a, Clip::CreateNamed("")));
    EXPECT_EQ((std::vector<std::string>{"a", "", "x", "b", "y"}), Names(*mRoot));
}

TEST_F(ClipTest, AddsCopiesAndContentsAfterASibling)
{
    for (const char* name : {"c0", "c1", "c2", "c3"})
        AddSquare(mRoot, name);
    const auto templ = Clip::CreateNamed("copy");
    templ->SetContent(std::make_shared<SquareContent>());

    const auto copy = mRoot->AddCloneAfter(mRoot->GetChild(2), templ);
    ASSERT_NE(nullptr, copy);
    EXPECT_EQ(copy, mRoot->GetChild(3));
    EXPECT_NE(templ, copy);
    // The content is copied along with the clip, so the template can be used again without sharing
    // its square.
    EXPECT_NE(templ->GetContent(), copy->GetContent());

    const auto added = mRoot->AddChildWithContentAfter(mRoot->GetChild(0), std::make_shared<SquareContent>(), "n");
    EXPECT_EQ(added, mRoot->GetChild(1));
    // An unknown sibling is no refusal here, unlike in InsertChildAfter: the new clip goes to the
    // end. A null content is accepted and gives an empty clip.
    const auto last = mRoot->AddChildWithContentAfter(Clip::CreateNamed("stranger"), nullptr, "z");
    EXPECT_EQ(last, mRoot->GetChild(mRoot->GetChildCount() - 1));
    EXPECT_EQ(nullptr, mRoot->AddClone(nullptr));
}

TEST_F(ClipTest, ChangesDrawingOrder)
{
    const auto a = AddSquare(mRoot, "a");
    const auto b = AddSquare(mRoot, "b");
    const auto c = AddSquare(mRoot, "c");
    mRoot->BringToFront(a);
    EXPECT_EQ((std::vector<std::string>{"b", "c", "a"}), Names(*mRoot));
    mRoot->SendToBack(c);
    EXPECT_EQ((std::vector<std::string>{"c", "b", "a"}), Names(*mRoot));
    // The clip is taken out and put directly behind the other one, so {c, b, a} becomes {b, c, a}.
    mRoot->PlaceAbove(c, b);
    EXPECT_EQ((std::vector<std::string>{"b", "c", "a"}), Names(*mRoot));
    // With a reference clip that is no child, b goes to the very front, which is the end of the
    // list.
    mRoot->PlaceAbove(b, Clip::CreateNamed("stranger"));
    EXPECT_EQ((std::vector<std::string>{"c", "a", "b"}), Names(*mRoot));
    // A clip that is no child is not added by a change of order.
    mRoot->BringToFront(Clip::CreateNamed("stranger"));
    EXPECT_EQ(3, mRoot->GetChildCount());
}

TEST_F(ClipTest, ReplacesAChildInItsPlace)
{
    AddSquare(mRoot, "a");
    const auto old = AddSquare(mRoot, "slot");
    AddSquare(mRoot, "c");
    mRoot->SetTranslation(100.0f, 0.0f);
    old->SetTranslation(10.0f, 20.0f);
    old->SetRotation(30.0f);
    const auto templ = Clip::CreateNamed("template");
    templ->SetTranslation(-5.0f, -5.0f);

    // With true the copy takes over the old clip's placement: 100 from the root plus 10 gives x =
    // 110, and the rotation is kept. With false the template's own -5 counts, which gives 95
    // below.
    const auto kept = mRoot->ReplaceChildWithClone(templ, "slot", true);
    ASSERT_NE(nullptr, kept);
    EXPECT_EQ(kept, mRoot->GetChild(1));
    EXPECT_EQ("slot", kept->GetName());
    EXPECT_EQ(MivoVector2(110.0f, 20.0f), kept->GetTranslationAbsolute());
    // The old clip is out of the tree, but the test still holds it and can read its values.
    EXPECT_FLOAT_EQ(old->GetRotationRad(), kept->GetRotationRad());
    EXPECT_EQ(nullptr, old->GetParent());

    const auto moved = mRoot->ReplaceChildWithClone(templ, "slot", false);
    EXPECT_EQ(MivoVector2(95.0f, -5.0f), moved->GetTranslationAbsolute());

    auto square = std::make_shared<SquareContent>();
    const auto withContent = mRoot->ReplaceChildWithContent(square, "slot", false);
    EXPECT_EQ(withContent, mRoot->GetChild(1));
    EXPECT_EQ(square, withContent->GetContent());
    // The clip made for a content starts without a placement of its own, so only the root's 100
    // remains.
    EXPECT_EQ(MivoVector2(100.0f, 0.0f), square->mWorld.GetTranslation());

    // Refusals: no such child, an empty name, an unnamed template.
    EXPECT_EQ(nullptr, mRoot->ReplaceChildWithClone(templ, "missing", false));
    EXPECT_EQ(nullptr, mRoot->ReplaceChildWithClone(Clip::CreateNamed(""), "slot", false));
    EXPECT_EQ(nullptr, mRoot->ReplaceChildWithContent(square, "", false));
    EXPECT_EQ((std::vector<std::string>{"a", "slot", "c"}), Names(*mRoot));
}

TEST_F(ClipTest, RemovesChildren)
{
    const auto a = AddSquare(mRoot, "a");
    const auto empty = mRoot->AddChildWithContent(nullptr, "empty");
    const auto b = AddSquare(mRoot, "b");
    b->SetTranslation(4.0f, 4.0f);

    EXPECT_FALSE(mRoot->RemoveChild(""));
    EXPECT_FALSE(mRoot->RemoveChild("missing"));
    EXPECT_TRUE(mRoot->RemoveChild("b"));
    EXPECT_EQ(nullptr, b->GetParent());
    EXPECT_EQ(MivoVector2(4.0f, 4.0f), b->GetTranslationAbsolute()) << "removal leaves transforms as they were";

    // Null matches the child that has no content, so the clip called "empty" is the one removed.
    EXPECT_TRUE(mRoot->RemoveChildByRenderable(nullptr));
    EXPECT_EQ((std::vector<std::string>{"a"}), Names(*mRoot));
    EXPECT_TRUE(mRoot->RemoveChildByRenderable(SquareOf(a)));
    // The line above has already taken a out, so there is nothing left to remove.
    EXPECT_FALSE(mRoot->RemoveChildPtr(a));

    AddSquare(mRoot, "x");
    mRoot->SetContent(std::make_shared<SquareContent>());
    mRoot->RemoveAllChildren();
    EXPECT_EQ(0, mRoot->GetChildCount());
    // Clearing the children also drops the clip's own content, so a caller that wants to keep it
    // has to set it again.
    EXPECT_EQ(nullptr, mRoot->GetContent());
}

TEST_F(ClipTest, DeepCopySharesOnlyTheFader)
{
    const auto a = AddSquare(mRoot, "a");
    const auto child = AddSquare(a, "child");
    auto fader = std::make_shared<TFader>();
    a->SetFader(fader);
    a->SetTransModifier(std::make_shared<FixedModifier>(MivoTransform2D()));
    a->SetGroup(5);
    a->SetDrawAbsolute(true);
    a->SetDrawCenter(true, 0xFF00FF00u);
    a->SetTranslation(3.0f, 3.0f);

    const auto copy = a->Clone();
    EXPECT_EQ(nullptr, copy->GetParent());
    EXPECT_EQ("a", copy->GetName());
    EXPECT_EQ(fader, copy->GetFader());
    EXPECT_NE(a->GetTransModifier(), copy->GetTransModifier());
    // Needed next to the check above, which would also pass if the copy had no modifier at all.
    EXPECT_NE(nullptr, copy->GetTransModifier());
    EXPECT_NE(a->GetContent(), copy->GetContent());
    EXPECT_EQ(5, copy->GetGroup());
    EXPECT_TRUE(copy->IsDrawAbsolute());
    EXPECT_EQ(0xFF00FF00u, copy->GetCenterColor());
    EXPECT_EQ(MivoVector2(3.0f, 3.0f), copy->GetTranslation());
    ASSERT_EQ(1, copy->GetChildCount());
    EXPECT_NE(child, copy->GetChild(0));
    // The copied children must point to the copy; a pointer back to the source would tie the two
    // trees together.
    EXPECT_EQ(copy, copy->GetChild(0)->GetParent());
    // A clip is its own transform, so the copy must return itself and not the source.
    EXPECT_EQ(copy, copy->GetTransform());
    EXPECT_EQ(nullptr, static_cast<const TClipContent&>(*a).Clone()) << "as a content, a clip copies to nothing";

    // Set through the test's pointer, yet the copy fades as well: 0.5 * 255 cut to 127.
    fader->SetValue(0.5f);
    copy->DrawAtOrigin(nullptr);
    EXPECT_EQ(127, copy->GetInheritedColor().mAlpha);
}

TEST_F(ClipTest, ReportsItsPartsAndScene)
{
    const std::shared_ptr<Scene> scene = Scene::Create();
    const auto clip = Clip::Create("c", scene);
    EXPECT_EQ(scene, clip->GetScene());
    EXPECT_TRUE(clip->IsVisible());
    // The default -1 has all bits set, so a new clip passes whichever non-zero mask its scene has.
    EXPECT_EQ(-1, clip->GetGroup());
    EXPECT_EQ(clip, clip->GetTransform());
    auto var = std::make_shared<TClipVar>(3);
    clip->SetContentPtr(var);
    EXPECT_EQ(var, clip->GetContent());
    EXPECT_EQ(nullptr, clip->GetRenderable()) << "a value is not drawable";
    const auto square = AddSquare(clip, "s");
    EXPECT_EQ(scene, square->GetScene()) << "children join their parent's scene";
    EXPECT_EQ(SquareOf(square), square->GetRenderable());
    // With one child, index 1 is just past the end; both ends of the range give null.
    EXPECT_EQ(nullptr, clip->GetChild(1));
    EXPECT_EQ(nullptr, clip->GetChild(-1));
}

} // namespace
} // namespace Mivo
