// TTransform and TTransformTree: the local matrix, rotation storage, absolute placement, and how a tree
// pushes its world transform to children and second contents.
#include "scene/Transform.h"
#include "scene/TransformTree.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace Mivo {
namespace {

// Checks a 2D transform node first alone and then inside a tree. Matrices are mostly judged by
// where they send sample points, so the tests pin down the order of rotation, scale and
// translation rather than the layout of elements; only ExpectIdentity reads elements. The tree
// tests change a parent and read the result from its descendants, or from LoggingRenderable
// objects that write into one shared log, so that the order of calls can be compared as a list of
// strings.
constexpr float kHalfTurn = 3.1415927f;

MivoVector2 Apply(const MivoTransform2D& t, float x, float y)
{
    return t.TransformPoint(MivoVector2(x, y));
}

// The tolerance is absolute. Near 211, the largest value checked here, neighbouring floats lie
// about 1.5e-5 apart, so a match there has to be exact.
void ExpectNearXY(MivoVector2 got, float x, float y)
{
    EXPECT_NEAR(got.x, x, 1e-5f) << "x";
    EXPECT_NEAR(got.y, y, 1e-5f) << "y";
}

void ExpectIdentity(const MivoTransform2D& t)
{
    // With nine floats for a 3x3 matrix the diagonal sits at indices 0, 4 and 8, the multiples of
    // 4.
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(t.m[i], (i % 4 == 0) ? 1.0f : 0.0f) << "element " << i;
}

// Counts change notifications.
class CountingTransform : public TTransform {
public:
    // Replaces the base handler without calling it, so counting is the sole effect.
    void TransformChanged() override { ++mChanges; }
    int mChanges = 0;
};

// Logs what it is given, into a log shared by several objects so that order shows.
class LoggingRenderable : public TUpdatable {
public:
    LoggingRenderable(std::string name, std::vector<std::string>* log) : mName(std::move(name)), mLog(log) {}
    // The copy keeps the same log pointer and so writes into the same log as its source.
    TClipContent* Clone() const override { return new LoggingRenderable(*this); }
    // Graphics is ignored, which lets the draw test pass null for it.
    void Draw(Graphics*, const MivoTransform2D& m) override
    {
        mLog->push_back("draw " + mName);
        mDrawn = m;
    }
    void SetTransform(const MivoTransform2D& world) override
    {
        mLog->push_back("transform " + mName);
        mWorld = world;
    }

    std::string mName;
    // Not owned: the vector has to outlive this object, so the tests declare it first.
    std::vector<std::string>* mLog;
    MivoTransform2D mDrawn;
    MivoTransform2D mWorld;
};

TEST(TransformTest, NewNodeIsIdentity)
{
    TTransform t;
    ExpectIdentity(t.GetLocalTransform());
    ExpectIdentity(t.GetParentTransform());
    ExpectIdentity(t.GetWorldTransform());
    ExpectNearXY(t.GetTranslationAbsolute(), 0.0f, 0.0f);
    // A plain TTransform yields no copy, unlike TTransformTree, whose Clone is tested further
    // down.
    EXPECT_EQ(nullptr, t.Clone());
}

TEST(TransformTest, RotationActsBeforeScaleAndScaleBeforeTranslation)
{
    TTransform t;
    t.SetRotation(90.0f);
    t.SetScale(2.0f, 1.0f);
    // (1,0) turns to (0,-1), where the x scale of 2 has nothing to stretch. With the scale first
    // it would go to (2,0) and then to (0,-2).
    ExpectNearXY(Apply(t.GetLocalTransform(), 1.0f, 0.0f), 0.0f, -1.0f);
    // (0,1) turns to (1,0) and is then stretched to (2,0).
    ExpectNearXY(Apply(t.GetLocalTransform(), 0.0f, 1.0f), 2.0f, 0.0f);

    // The translation is in the parent's space: neither turned nor scaled.
    t.SetTranslation(10.0f, 20.0f);
    ExpectNearXY(Apply(t.GetLocalTransform(), 0.0f, 0.0f), 10.0f, 20.0f);
    ExpectNearXY(Apply(t.GetLocalTransform(), 1.0f, 0.0f), 10.0f, 19.0f);
}

TEST(TransformTest, RotationIsStoredAsGivenOrWrappedWhenRelative)
{
    struct Case {
        const char* what;
        // A plain function pointer is enough because the lambdas in the table capture nothing.
        void (*apply)(TTransform&);
        float radians;
    };
    // The absolute setters keep an angle even when it lies outside one turn, while the relative
    // ones bring the sum back into it: -0.5 becomes about 5.7832 and 7 becomes about 0.7168.
    const Case cases[] = {
        {"RotateRad(-0.5) from 0", [](TTransform& t) { t.RotateRad(-0.5f); },
         static_cast<float>(-0.5 + 6.2831855)},
        {"SetRotation(-90) stays negative", [](TTransform& t) { t.SetRotation(-90.0f); }, -kHalfTurn / 2.0f},
        {"SetRotationRad(7) stays unwrapped", [](TTransform& t) { t.SetRotationRad(7.0f); }, 7.0f},
        {"RotateRad(7) wraps", [](TTransform& t) { t.RotateRad(7.0f); }, 7.0f - 6.2831855f},
        {"Rotate(90)", [](TTransform& t) { t.Rotate(90.0f); }, kHalfTurn / 2.0f},
        {"Rotate(-90) wraps to 270", [](TTransform& t) { t.Rotate(-90.0f); }, 1.5f * kHalfTurn},
    };
    for (const Case& c : cases) {
        // A fresh node for each case makes the relative rotations start from 0.
        TTransform t;
        c.apply(t);
        EXPECT_NEAR(c.radians, t.GetRotationRad(), 1e-6f) << c.what;
    }

    TTransform t;
    t.Rotate(90.0f);
    EXPECT_NEAR(90.0f, t.GetRotation(), 1e-4f);
}

TEST(TransformTest, SetLocalTransformLastsUntilTheNextSetter)
{
    TTransform t;
    t.SetTranslation(5.0f, 6.0f);
    // This replaces the matrix only. The stored translation stays (5,6) although the matrix no
    // longer shows it.
    t.SetLocalTransform(MivoTransform2D::MakeScale(3.0f, 3.0f));
    ExpectNearXY(Apply(t.GetLocalTransform(), 1.0f, 1.0f), 3.0f, 3.0f);
    EXPECT_EQ(MivoVector2(5.0f, 6.0f), t.GetTranslation());

    // Even a move by nothing rebuilds the matrix from the stored parts, so the factor 3 is lost
    // and (1,1) goes to (1+5, 1+6) = (6,7).
    t.Translate(0.0f, 0.0f);
    ExpectNearXY(Apply(t.GetLocalTransform(), 1.0f, 1.0f), 6.0f, 7.0f);
}

TEST(TransformTest, ScaleSetters)
{
    TTransform t;
    t.SetScale(2.0f);
    t.MultiplyScale(MivoVector2(3.0f, 0.5f));
    t.AddScale(MivoVector2(1.0f, 1.0f));
    // Traced per axis: 2 * 3 + 1 = 7 and 2 * 0.5 + 1 = 2.
    EXPECT_EQ(MivoVector2(7.0f, 2.0f), t.GetScale());
    t.MultiplyScale(2.0f);
    EXPECT_EQ(MivoVector2(14.0f, 4.0f), t.GetScale());
    ExpectNearXY(Apply(t.GetLocalTransform(), 1.0f, 1.0f), 14.0f, 4.0f);
}

TEST(TransformTest, AbsoluteTranslationTakesOutOnlyTheParentsTranslation)
{
    struct Case {
        const char* parent;
        MivoTransform2D matrix;
        // Whether the node's absolute position equals the requested one, which holds here for the
        // parent that only translates.
        bool landsExactly;
    };
    const Case cases[] = {
        {"translated", MivoTransform2D::MakeTranslation(100.0f, 50.0f), true},
        {"rotated", MivoTransform2D::MakeRotationDegrees(90.0f) * MivoTransform2D::MakeTranslation(100.0f, 50.0f),
         false},
        {"scaled", MivoTransform2D::MakeScale(2.0f, 2.0f) * MivoTransform2D::MakeTranslation(100.0f, 50.0f), false},
    };
    for (const Case& c : cases) {
        TTransform t;
        t.SetParentTransform(c.matrix);
        t.mTTransformSetTranslationAbsolute(130.0f, 70.0f);
        // The stored value is (130,70) - (100,50) = (30,20), whatever rotation or scale the parent
        // has.
        EXPECT_EQ(MivoVector2(30.0f, 20.0f), t.GetTranslation()) << c.parent;
        const MivoVector2 at = t.GetTranslationAbsolute();
        // Under the scaled parent (30,20) doubles to (60,40) and lands at (160,90) instead of
        // (130,70). Comparing the two flags also fails the test if a case marked false starts to
        // land exactly.
        EXPECT_EQ(c.landsExactly, std::fabs(at.x - 130.0f) < 1e-3f && std::fabs(at.y - 70.0f) < 1e-3f)
            << c.parent << " lands at " << at.x << "," << at.y;
    }
}

TEST(TransformTest, SettersReportChangesButRebuildAndResetDoNot)
{
    CountingTransform t;
    t.SetTranslation(1.0f, 2.0f);
    t.Translate(MivoVector2(1.0f, 1.0f));
    t.Rotate(10.0f);
    t.SetScale(2.0f);
    t.SetParentTransform(MivoTransform2D::MakeTranslation(3.0f, 3.0f));
    t.SetLocalTransform(MivoTransform2D());
    // Six calls came before, with one notification each; replacing the parent or the local matrix
    // counts like any other change.
    EXPECT_EQ(6, t.mChanges);
    t.RebuildLocalTransform();
    // The reset comes last, so the identity check below speaks for it and not for the rebuild.
    t.ResetLocalTransform();
    EXPECT_EQ(6, t.mChanges);
    ExpectIdentity(t.GetLocalTransform());
}

TEST(TransformTreeTest, ChildrenFollowTheirParentAtOnceAndOnEveryChange)
{
    auto root = std::make_shared<TTransformTree>();
    root->SetTranslation(100.0f, 0.0f);
    auto child = std::make_shared<TTransformTree>();
    child->SetTranslation(10.0f, 0.0f);
    auto grandchild = std::make_shared<TTransformTree>();
    grandchild->SetTranslation(1.0f, 0.0f);
    // The grandchild joins before the child has a parent, so adding the child to the root must
    // carry the root's transform down two levels: 100 + 10 + 1 = 111.
    child->AddChild(grandchild);

    root->AddChild(child);
    ExpectNearXY(child->GetTranslationAbsolute(), 110.0f, 0.0f);
    ExpectNearXY(grandchild->GetTranslationAbsolute(), 111.0f, 0.0f);

    root->SetTranslation(200.0f, 5.0f);
    ExpectNearXY(grandchild->GetTranslationAbsolute(), 211.0f, 5.0f);

    // A removed child keeps the transform it had.
    root->RemoveChild(child);
    root->SetTranslation(0.0f, 0.0f);
    EXPECT_EQ(0, root->GetChildCount());
    ExpectNearXY(grandchild->GetTranslationAbsolute(), 211.0f, 5.0f);
    // The child is already gone, and removing it again is accepted. The lookups that follow show
    // that an index outside the list, 0 in an empty one or -1, gives null.
    root->RemoveChild(child);
    EXPECT_EQ(nullptr, root->GetChild(0));
    EXPECT_EQ(nullptr, child->GetChild(-1));
    EXPECT_EQ(grandchild, child->GetChild(0));
}

TEST(TransformTreeTest, SecondContentGetsTheWorldAfterTheChildren)
{
    std::vector<std::string> log;
    auto root = std::make_shared<TTransformTree>();
    auto child = std::make_shared<TTransformTree>();
    auto rootContent = std::make_shared<LoggingRenderable>("root", &log);
    auto childContent = std::make_shared<LoggingRenderable>("child", &log);
    root->SetSecondContent(rootContent);
    child->SetSecondContent(childContent);
    EXPECT_TRUE(log.empty()) << "setting a second content pushes nothing";
    root->AddChild(child);
    // AddChild pushes transforms at once, so its entries are dropped to leave just those of the
    // next change.
    log.clear();

    root->SetTranslation(7.0f, 8.0f);
    // The child's whole subtree is served, its second content included, before the root hands the
    // matrix to its own content.
    EXPECT_EQ((std::vector<std::string>{"transform child", "transform root"}), log);
    ExpectNearXY(childContent->mWorld.GetTranslation(), 7.0f, 8.0f);
    EXPECT_EQ(rootContent, root->GetSecondContent());
}

TEST(TransformTreeTest, CloneSharesTheChildObjects)
{
    auto source = std::make_shared<TTransformTree>();
    auto child = std::make_shared<TTransformTree>();
    source->AddChild(child);
    source->SetTranslation(3.0f, 4.0f);

    // Clone returns a raw pointer that the caller has to delete, hence the unique_ptr.
    std::unique_ptr<TTransformTree> copy(source->Clone());
    EXPECT_EQ(MivoVector2(3.0f, 4.0f), copy->GetTranslation());
    ASSERT_EQ(1, copy->GetChildCount());
    // The copy has its own list but points to the same child nodes, so a move made through the
    // copy shows in the source.
    copy->GetChild(0)->SetTranslation(9.0f, 9.0f);
    EXPECT_EQ(MivoVector2(9.0f, 9.0f), source->GetChild(0)->GetTranslation());
}

TEST(TransformTreeTest, RefusesANodeThatWouldContainItself)
{
    auto a = std::make_shared<TTransformTree>();
    auto b = std::make_shared<TTransformTree>();
    auto c = std::make_shared<TTransformTree>();
    a->AddChild(b);
    // The chain is now a, b, c. Adding a under c would close a loop through three nodes, and
    // adding a to itself is the shortest loop.
    b->AddChild(c);

    c->AddChild(a);
    a->AddChild(a);
    a->AddChild(nullptr);
    EXPECT_EQ(0, c->GetChildCount());
    EXPECT_EQ(1, a->GetChildCount());
    a->SetTranslation(1.0f, 1.0f); // would never return with a cycle
    // The refused calls left the chain intact: the move of a still reaches c through b.
    ExpectNearXY(c->GetTranslationAbsolute(), 1.0f, 1.0f);
}

TEST(TransformTreeTest, DrawGivesRenderablesTheirWorldTimesTheHandedMatrix)
{
    std::vector<std::string> log;
    auto root = std::make_shared<TTransformTree>();
    auto child = std::make_shared<TTransformTree>();
    auto rootShape = std::make_shared<LoggingRenderable>("root", &log);
    auto childShape = std::make_shared<LoggingRenderable>("child", &log);
    root->SetRenderable(rootShape);
    child->SetRenderable(childShape);
    root->SetTranslation(10.0f, 0.0f);
    child->SetTranslation(0.0f, 5.0f);
    root->AddChild(child);
    log.clear();

    root->Draw(nullptr, MivoTransform2D::MakeTranslation(100.0f, 100.0f));
    // Drawing goes from parent to child, the reverse of the order in which second contents get
    // their transforms.
    EXPECT_EQ((std::vector<std::string>{"draw root", "draw child"}), log);
    ExpectNearXY(rootShape->mDrawn.GetTranslation(), 110.0f, 100.0f);
    // The child's world (10,5) is moved by the handed (100,100) to (110,105).
    ExpectNearXY(childShape->mDrawn.GetTranslation(), 110.0f, 105.0f);

    // No matrix is handed in here, so the renderables get their world transforms alone.
    root->DrawTree(nullptr);
    ExpectNearXY(rootShape->mDrawn.GetTranslation(), 10.0f, 0.0f);
    ExpectNearXY(childShape->mDrawn.GetTranslation(), 10.0f, 5.0f);
}

} // namespace
} // namespace Mivo
