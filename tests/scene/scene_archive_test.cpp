// Saved forms of the scene graph in location-save archives: transform trees through base pointers, clip
// trees, scenes, the stored-pointer registration of clip contents, and saved bindings of the transform's
// named handler.
#include "bindings/FunctionInfo.h"
#include "bindings/StoredPtr.h"
#include "resources/ExportKeys.h"
#include "scene/Clip.h"
#include "scene/ClipVar.h"
#include "scene/Scene.h"
#include "scene/SceneOwner.h"
#include "scene/SceneVar.h"
#include "scene/TransformTree.h"
#include "support/BindingRoundTrip.h"
#include "support/PointerArchive.h"

#include <boost/archive/binary_iarchive.hpp>
#include <boost/archive/binary_oarchive.hpp>
#include <boost/serialization/extended_type_info.hpp>
#include <boost/serialization/shared_ptr.hpp>
#include <boost/serialization/string.hpp>

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace Mivo {
namespace {

using nsFunctionInfo::Bind;

// Loading reads two pieces of state that outlive a single test: the stored-pointer table and the
// current scene. Both are reset around the tests so that one test's archive cannot be read against
// another's leftovers.
class SceneArchiveTest : public ::testing::Test {
protected:
    void SetUp() override { ClearStoredPtrs(); }
    void TearDown() override
    {
        ClearStoredPtrs();
        // The current scene may point at an owner that is local to a test body. If a fatal check
        // leaves the body early, this line still drops the pointer to the dead object.
        SetCurrentScene(nullptr);
    }
};

TEST_F(SceneArchiveTest, KeysAreRegistered)
{
    // The spelling of a key is part of the archive format, including whether it carries the
    // namespace: "Clip" and "TClipVar" have none. Boost looks a saved object up by this text, so a
    // renamed key makes archives that hold the old one unreadable.
    for (const char* key : {"Mivo::TTransform", "Mivo::TTransformTree", "Clip", "TClipVar", "Mivo::TFader"}) {
        EXPECT_TRUE(IsExportKeyRegistered(key)) << key;
        // Asks Boost's own table as well, since that is where a load turns the saved key into a
        // type.
        EXPECT_NE(nullptr, boost::serialization::extended_type_info::find(key)) << key;
    }
    EXPECT_NE(nullptr, nsFunctionInfo::cFunctionInfoBase::FindByName("TTransform::mTTransformSetTranslationAbsolute"));
}

TEST_F(SceneArchiveTest, TreeWrittenThroughATransformPointerReadsBackAsATree)
{
    auto tree = std::make_shared<TTransformTree>();
    tree->SetTranslation(10.0f, 20.0f);
    tree->SetRotation(45.0f);
    // The children differ just in x, so finding 2 at index 1 after the load shows that their order
    // was kept.
    for (float x : {1.0f, 2.0f}) {
        auto child = std::make_shared<TTransformTree>();
        child->SetTranslation(x, 0.0f);
        tree->AddChild(child);
    }
    // The renderable is a plain TTransform, not a tree, so the two types meet in one archive.
    tree->SetRenderable(std::make_shared<TTransform>());

    // The cast to the base is the point of the test: the static type no longer tells what is
    // saved, so the archive has to carry the key of the derived type.
    const std::string bytes = SavePointer(std::shared_ptr<TTransform>(tree));
    EXPECT_NE(std::string::npos, bytes.find("Mivo::TTransformTree"));
    const auto loaded = std::dynamic_pointer_cast<TTransformTree>(LoadPointer<TTransform>(bytes));
    ASSERT_NE(nullptr, loaded);
    EXPECT_EQ(MivoVector2(10.0f, 20.0f), loaded->GetTranslation());
    EXPECT_FLOAT_EQ(tree->GetRotationRad(), loaded->GetRotationRad());
    EXPECT_EQ(tree->GetWorldTransform(), loaded->GetWorldTransform());
    // Fatal, because the next checks take the child at index 1.
    ASSERT_EQ(2, loaded->GetChildCount());
    EXPECT_EQ(MivoVector2(2.0f, 0.0f), loaded->GetChild(1)->GetTranslation());
    EXPECT_EQ(tree->GetChild(1)->GetParentTransform(), loaded->GetChild(1)->GetParentTransform());
    EXPECT_NE(nullptr, std::dynamic_pointer_cast<TTransform>(loaded->GetRenderable()));
    // No second content was ever set, and an empty pointer has to read back as empty.
    EXPECT_EQ(nullptr, loaded->GetSecondContent());
}

TEST_F(SceneArchiveTest, ClipTreeRoundTrips)
{
    const auto root = Clip::CreateNamed("_root");
    // The returned clip is the new child. A name already taken among the siblings gives null
    // instead, which the duplicate checks after the load rely on.
    const auto door = root->AddChildWithContent(std::make_shared<TClipVar>(2.75f), "Door");
    door->SetTranslation(30.0f, 40.0f);
    door->SetScale(2.0f, 3.0f);
    door->SetColorARGB(0x80FF0000u);
    door->SetDrawCenter(true, 0xFF123456u);
    // The group and the two absolute flags get values other than their defaults, so that the later
    // checks can tell "not saved" from "saved and equal by chance".
    door->SetGroup(5);
    door->SetDrawAbsolute(true);
    door->SetAbsoluteSize(true);
    const auto handle = door->AddChildWithContent(std::make_shared<TClipVar>("knob"), "Handle");
    handle->SetVisible(false);
    // Set after the children were added, so the colour has to travel down to Door as its inherited
    // colour, apart from Door's own.
    root->SetColor(Color(255, 255, 255, 200));

    // The scope opens before the load and lasts to the end of the test, so it covers the reading,
    // the count and the swap of the stored pointers.
    sStoredPtrScope scope;
    const auto loaded = std::dynamic_pointer_cast<Clip>(LoadPointer<ClipBase>(SavePointer(std::shared_ptr<ClipBase>(root))));
    ASSERT_NE(nullptr, loaded);
    const auto loadedDoor = std::dynamic_pointer_cast<Clip>(loaded->FindChild("Door"));
    // FindChild takes a dotted path that starts below the clip it is called on, while GetPath
    // begins with the root's own name.
    const auto loadedHandle = std::dynamic_pointer_cast<Clip>(loaded->FindChild("Door.Handle"));
    ASSERT_NE(nullptr, loadedDoor);
    ASSERT_NE(nullptr, loadedHandle);
    EXPECT_EQ("_root.Door.Handle", loadedHandle->GetPath());
    EXPECT_EQ(loadedDoor, loadedHandle->GetParent());
    EXPECT_EQ(loadedDoor, loadedDoor->GetTransform()) << "the self pointer is restored";
    // The children's names are known to the duplicate test.
    EXPECT_EQ(nullptr, loaded->AddChildWithContent(nullptr, "Door"));
    EXPECT_EQ(nullptr, loadedDoor->AddChildWithContent(nullptr, "Handle"));

    const auto value = std::dynamic_pointer_cast<TClipVar>(loadedDoor->GetContent());
    ASSERT_NE(nullptr, value);
    // A float is turned into text with six decimals and into an int by dropping the fraction: 2.75
    // gives "2.750000" and 2.
    EXPECT_EQ("2.750000", value->GetText());
    EXPECT_EQ(2, value->GetInt());
    EXPECT_EQ("knob", std::dynamic_pointer_cast<TClipVar>(loadedHandle->GetContent())->GetText());
    EXPECT_EQ(MivoVector2(30.0f, 40.0f), loadedDoor->GetTranslation());
    EXPECT_EQ(MivoVector2(2.0f, 3.0f), loadedDoor->GetScale());
    EXPECT_EQ(door->GetWorldTransform(), loadedDoor->GetWorldTransform());
    // Handle has no translation of its own. Door's scale of (2, 3) multiplies zero, so Handle's
    // absolute position is simply Door's (30, 40).
    EXPECT_EQ(MivoVector2(30.0f, 40.0f), loadedHandle->GetTranslationAbsolute());
    // The packed form is alpha first and Color takes it last: 0x80FF0000 is alpha 0x80 = 128 and
    // red 0xFF = 255.
    EXPECT_EQ(Color(255, 0, 0, 128), loadedDoor->GetOwnColor());
    EXPECT_EQ(Color(255, 255, 255, 200), loadedDoor->GetInheritedColor());
    EXPECT_EQ(door->GetInheritedColor(), loadedDoor->GetInheritedColor());
    EXPECT_TRUE(loadedDoor->IsVisible());
    EXPECT_FALSE(loadedHandle->IsVisible());
    EXPECT_TRUE(loadedDoor->IsDrawCenter());
    EXPECT_EQ(0xFF123456u, loadedDoor->GetCenterColor());
    // Not saved: a clip read back is in every group and drawn normally.
    EXPECT_EQ(-1, loadedDoor->GetGroup());
    EXPECT_FALSE(loadedDoor->IsDrawAbsolute());
    EXPECT_FALSE(loadedDoor->IsAbsoluteSize());

    // Every content field was remembered, so a surrogate content can be swapped for the live object.
    EXPECT_EQ(3u, GetStoredPtrCount());
    const auto live = std::make_shared<TClipVar>(2.75f);
    // The old object serves as the search key. The field of Door that holds it gets the live
    // object and is then forgotten, which takes the count from 3 to 2.
    ReplaceStoredSharedPtrs(value, live);
    EXPECT_EQ(live, loadedDoor->GetContent());
    EXPECT_EQ(2u, GetStoredPtrCount());
}

// Stands in for the scene widget that owns scenes.
class OwnerStandIn : public ISceneOwner {};

TEST_F(SceneArchiveTest, SceneRoundTripsAndTakesTheCurrentSceneAsOwner)
{
    const auto scene = Scene::Create();
    scene->SetRoot(Clip::Create("_root", scene));
    scene->SetLibrary(Clip::Create("_library", scene));
    scene->GetRoot()->AddChildWithContent(std::make_shared<TClipVar>(true), "Flag");
    scene->GetLibrary()->AddChildWithContent(nullptr, "Key");
    scene->AddVar("Speed", std::make_shared<sVar>("2.5"));
    // A variable can hold named parts instead of one text. GetObjectDef later converts them field
    // by field, so "40" becomes the number 40.
    scene->AddVar("KeyDef", std::make_shared<sVar>(std::vector<sNamedSubVar>{{"Width", "40"}, {"Hint", "key"}}));
    scene->SetGroupMask(6);
    OwnerStandIn oldOwner;
    scene->SetOwner(&oldOwner);

    // The bytes are taken once and loaded twice, with and without a current scene, so the owner
    // can differ through the current scene alone.
    const std::string bytes = SavePointer(scene);
    OwnerStandIn current;
    // Has to come before the load, because the owner is picked up while the scene is read. The
    // owner set before saving plays no part.
    SetCurrentScene(&current);
    sStoredPtrScope scope;
    const auto loaded = LoadPointer<Scene>(bytes);
    ASSERT_NE(nullptr, loaded);
    EXPECT_EQ(&current, loaded->GetOwner());
    EXPECT_EQ(loaded, loaded->GetShared());
    EXPECT_EQ(-1, loaded->GetGroupMask()) << "the mask is not saved";
    EXPECT_EQ(Scene::SectionNone, loaded->GetSection());
    // The list and the lookup by name are separate: the list is empty here, yet Speed and KeyDef
    // are still found below.
    EXPECT_TRUE(loaded->GetVariableList().empty());
    // The fallback is 0, so 2.5 can only come from the saved text.
    EXPECT_FLOAT_EQ(2.5f, loaded->GetFloat("Speed", 0.0f));
    ObjectDef def;
    EXPECT_TRUE(loaded->GetObjectDef("KeyDef", def, ObjectDef()));
    EXPECT_EQ(40, def.mWidth);
    EXPECT_EQ("key", def.mHint);

    const auto flag = loaded->GetClip("_root.Flag");
    ASSERT_NE(nullptr, flag);
    EXPECT_EQ(loaded, flag->GetScene());
    EXPECT_EQ(1, loaded->GetContentAs<TClipVar>("_root.Flag")->GetInt());
    EXPECT_NE(nullptr, loaded->GetClip("_library.Key"));

    // Without a current scene widget the owner is empty.
    SetCurrentScene(nullptr);
    EXPECT_EQ(nullptr, LoadPointer<Scene>(bytes)->GetOwner());
}

class TransformBindingTest : public SceneArchiveTest {
protected:
    // Writes a transform under a translated parent and then the binding; reads both back and calls the
    // restored binding.
    template <class Sig, class Call>
    SavedBindingHead RoundTrip(const std::function<Sig>& binding, const std::shared_ptr<TTransform>& transform,
                               Call call, MivoVector2& restoredAbsolute)
    {
        // The helper hands over the restored binding together with the restored transform. The
        // position leaves through the reference parameter because the return value is already
        // taken by the head.
        const SavedBindingHead head =
            RoundTripBinding(binding, transform, [&](std::function<Sig>& loaded, std::shared_ptr<TTransform>& restored) {
                call(loaded);
                restoredAbsolute = restored->GetTranslationAbsolute();
            });
        // The saved binding pointed at this transform. If loading brought back the old address
        // instead of the restored object, the call would move the original and this check would
        // fail.
        EXPECT_EQ(MivoVector2(0.0f, 0.0f), transform->GetTranslation()) << "only the restored transform moves";
        return head;
    }

    std::shared_ptr<TTransform> MakeTransform()
    {
        auto t = std::make_shared<TTransform>();
        // With the parent at (10, 10), a handler that wrote its arguments as the local translation
        // would end 10 too far on both axes. An absolute (30, 40) therefore needs a local (20,
        // 30).
        t->SetParentTransform(MivoTransform2D::MakeTranslation(10.0f, 10.0f));
        return t;
    }
};

TEST_F(TransformBindingTest, BoundValuesSaveKindFourOrFive)
{
    using std::placeholders::_1;
    const auto t = MakeTransform();
    MivoVector2 at;

    // The raw pointer does not keep the transform alive; t does, for the whole test.
    const std::function<void()> raw = Bind(&TTransform::mTTransformSetTranslationAbsolute, t.get(), 30.0f, 40.0f);
    SavedBindingHead head = RoundTrip(raw, t, [](std::function<void()>& f) { f(); }, at);
    EXPECT_EQ(0, head.mFlag);
    EXPECT_EQ("TTransform::mTTransformSetTranslationAbsolute", head.mName);
    EXPECT_EQ(4, head.mKind);
    // Compare the open-argument sizes 4 and 8 in the next test: binding two four-byte floats adds
    // 8, which gives 12 here and 16 for the shared pointer.
    EXPECT_EQ(12, head.mSize);
    EXPECT_EQ(MivoVector2(30.0f, 40.0f), at);

    // Other numbers than before, so a position left over in "at" from the first round trip cannot
    // pass.
    const std::function<void()> shared = Bind(&TTransform::mTTransformSetTranslationAbsolute, t, 50.0f, 60.0f);
    head = RoundTrip(shared, t, [](std::function<void()>& f) { f(); }, at);
    EXPECT_EQ(5, head.mKind);
    EXPECT_EQ(16, head.mSize);
    EXPECT_EQ(MivoVector2(50.0f, 60.0f), at);
}

TEST_F(TransformBindingTest, OpenArgumentsSaveKindTwoOrThree)
{
    using std::placeholders::_1;
    using std::placeholders::_2;
    const auto t = MakeTransform();
    MivoVector2 at;
    // The values arrive at the call and are not in the archive, so the restored binding must still
    // have both argument places open, in the same order.
    const auto callWith = [](std::function<void(float, float)>& f) { f(70.0f, 80.0f); };

    const std::function<void(float, float)> raw =
        Bind(&TTransform::mTTransformSetTranslationAbsolute, t.get(), _1, _2);
    SavedBindingHead head = RoundTrip(raw, t, callWith, at);
    EXPECT_EQ(2, head.mKind);
    EXPECT_EQ(4, head.mSize);
    EXPECT_EQ(MivoVector2(70.0f, 80.0f), at);

    const std::function<void(float, float)> shared = Bind(&TTransform::mTTransformSetTranslationAbsolute, t, _1, _2);
    head = RoundTrip(shared, t, callWith, at);
    EXPECT_EQ(3, head.mKind);
    EXPECT_EQ(8, head.mSize);
    EXPECT_EQ(MivoVector2(70.0f, 80.0f), at);
}

} // namespace
} // namespace Mivo
