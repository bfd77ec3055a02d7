// Scene: clips by dotted path, clip operations by path, variables and their typed readers, object
// definitions, and the typed values of TClipVar.
#include "scene/Clip.h"
#include "scene/ClipVar.h"
#include "scene/Scene.h"
#include "scene/SceneVar.h"
#include "support/SquareContent.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Mivo {
namespace {

// Wraps a braced list of name and value pairs in a shared variable, so a test can write a struct
// variable inline. Names may repeat: one test below passes two members called Flag and expects the
// first of them to be read.
std::shared_ptr<sVar> Struct(const std::vector<sNamedSubVar>& members)
{
    return std::make_shared<sVar>(members);
}

// Splits a path and returns the parts as strings of their own. SplitPath is handed a local copy
// and fills a list of char pointers, so the pointers are turned into strings while that copy is
// still alive. Returning the pointers themselves would tie the caller to a string that ends with
// this call.
std::vector<std::string> Parts(const std::string& path)
{
    std::string copy = path;
    std::vector<const char*> parts;
    Scene::SplitPath(copy, parts);
    return std::vector<std::string>(parts.begin(), parts.end());
}

// Gives each test a fresh scene with two trees: _root holding Door, which holds Handle, and
// _library holding Key. The tests tell the trees apart by path, as in "_root.Door.Handle" and
// "_library.Key".
class SceneTest : public ::testing::Test {
protected:
    // The scene comes first because both top clips are created with it. Each child gets its own
    // SquareContent, whose update and draw counters the drawing test reads later.
    SceneTest() : mScene(Scene::Create())
    {
        mRoot = Clip::Create("_root", mScene);
        mLibrary = Clip::Create("_library", mScene);
        mScene->SetRoot(mRoot);
        mScene->SetLibrary(mLibrary);
        mDoor = mRoot->AddChildWithContent(std::make_shared<SquareContent>(), "Door");
        mHandle = mDoor->AddChildWithContent(std::make_shared<SquareContent>(), "Handle");
        mKey = mLibrary->AddChildWithContent(std::make_shared<SquareContent>(), "Key");
    }

    // This has to stay the one strong reference to the scene. DrawsAndUpdatesTheRootOnly resets it
    // and expects the scene to be gone, which a second owner in the fixture would prevent.
    std::shared_ptr<Scene> mScene;
    std::shared_ptr<Clip> mRoot, mLibrary, mDoor, mHandle, mKey;
};

// A point closes the part before it, and text after the last point counts only if there is some.
// So "a.b." gives two parts and "." gives one empty part, while a leading or doubled point does
// leave an empty part: "a..b" gives "a", "" and "b".
TEST(ScenePathTest, SplitsAtEveryPoint)
{
    const struct {
        const char* path;
        std::vector<std::string> parts;
    } cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a.b", {"a", "b"}},
        {"a.b.", {"a", "b"}},
        {".x", {"", "x"}},
        {"a..b", {"a", "", "b"}},
        {".", {""}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.parts, Parts(c.path)) << '"' << c.path << '"';
}

// A full path has to start with the name of one of the two top clips, so "Door" alone finds
// nothing although such a clip exists. "_root." still finds the root, because a trailing point
// adds no part. A path that runs on below a leaf, as in "_root.Door.Handle.X", gives null and not
// the last clip reached.
TEST_F(SceneTest, FindsClipsByPath)
{
    EXPECT_EQ(mRoot, mScene->GetClip("_root"));
    EXPECT_EQ(mRoot, mScene->GetClip("_root."));
    EXPECT_EQ(mHandle, mScene->GetClip("_root.Door.Handle"));
    EXPECT_EQ(mKey, mScene->GetClip("_library.Key"));
    for (const char* missing : {"root.Door", "", "_Library.Door", "_root.Window", "Door", "_root.Door.Handle.X"})
        EXPECT_EQ(nullptr, mScene->GetClip(missing)) << '"' << missing << '"';
    // The second argument leaves that many parts off the end. With 1, "_root.Door.Handle" stops at
    // Door, and "_root" has nothing left to look up, so the result is null.
    EXPECT_EQ(mDoor, mScene->FindClip("_root.Door.Handle", 1));
    EXPECT_EQ(nullptr, mScene->FindClip("_root", 1));
    // FindChild on a clip takes a path relative to that clip, so the clip's own name is left out.
    EXPECT_EQ(mHandle, mRoot->FindChild("Door.Handle"));
}

TEST_F(SceneTest, NestedLookupsDoNotDisturbEachOther)
{
    // A 150-part path is found; a lookup made while walking another keeps its own parts.
    std::shared_ptr<ClipBase> clip = mRoot;
    std::string path = "_root";
    // The root and 149 nested clips make the 150 parts. Each new clip becomes the parent of the
    // next one, and a null content is accepted.
    for (int i = 0; i < 149; ++i) {
        const std::string name = "c" + std::to_string(i);
        clip = clip->AddChildWithContent(nullptr, name);
        path += "." + name;
    }
    EXPECT_EQ(clip, mScene->GetClip(path));
    EXPECT_EQ(mRoot->FindChild("c0.c1.c2"), mScene->GetClip("_root.c0.c1.c2"));

    std::string copy = path;
    std::vector<const char*> outer;
    Scene::SplitPath(copy, outer);
    // This lookup sits between splitting the long path and using its parts on purpose. If
    // SplitPath kept its parts in storage shared between calls, the three parts of this path would
    // overwrite the outer ones and the next check would fail. The string behind the outer parts
    // must also stay alive until then.
    EXPECT_EQ(mHandle, mScene->GetClip("_root.Door.Handle"));
    EXPECT_EQ(clip, mScene->FindClipByParts(outer.data(), static_cast<int>(outer.size())));
}

TEST_F(SceneTest, OperatesOnClipsByPath)
{
    // Removal reports false both for the root itself and for a path that leads nowhere, and the
    // root stays in place.
    EXPECT_FALSE(mScene->RemoveClip("_root"));
    EXPECT_FALSE(mScene->RemoveClip("_root.Window"));
    EXPECT_EQ(mRoot, mScene->GetClip("_root"));

    // The path names the parent here, not the clone. The clone keeps the source's name, so it is
    // found as "_root.Door.Key", and a missing parent gives null.
    const auto copy = mScene->AddClone("_root.Door", mKey);
    ASSERT_NE(nullptr, copy);
    EXPECT_EQ(copy, mScene->GetClip("_root.Door.Key"));
    EXPECT_EQ(nullptr, mScene->AddClone("_root.Window", mKey));

    auto value = std::make_shared<TClipVar>(7);
    // The pointer checks below expect the very same object back, so the clip ends up holding the
    // value passed in and shares it with the caller, not a duplicate.
    EXPECT_TRUE(mScene->SetContentCopy("_root.Door.Key", value));
    EXPECT_FALSE(mScene->SetContent("_root.Window", value));
    EXPECT_EQ(value, mScene->GetContent("_root.Door.Key"));
    EXPECT_EQ(value, mScene->GetContentAs<TClipVar>("_root.Door.Key"));
    // Null has two causes here: the clip exists but its content is of another type, as on this
    // line, or the path finds no clip, as on the next.
    EXPECT_EQ(nullptr, mScene->GetContentAs<SquareContent>("_root.Door.Key"));
    EXPECT_EQ(nullptr, mScene->GetContentAs<TClipVar>("_root.Window"));
    EXPECT_NE(nullptr, mScene->GetContentAs<SquareContent>("_root.Door"));

    EXPECT_TRUE(mScene->RemoveClip("_root.Door.Key"));
    EXPECT_EQ(nullptr, mScene->GetClip("_root.Door.Key"));
}

// Callers may use the result for a missing path without a null check. They get a detached
// transform: moving it to (50, 50) leaves Door at (0, 0), and a second request gives another
// object, so nothing set on one carries over to the next.
TEST_F(SceneTest, TransformOfAMissingPathIsAFreeTransform)
{
    EXPECT_EQ(mDoor, mScene->GetTransform("_root.Door"));
    const std::shared_ptr<TTransform> free = mScene->GetTransform("_root.Window");
    ASSERT_NE(nullptr, free);
    free->SetTranslation(50.0f, 50.0f);
    EXPECT_EQ(MivoVector2(0.0f, 0.0f), mDoor->GetTranslationAbsolute());
    EXPECT_NE(free, mScene->GetTransform("_root.Window"));
}

TEST_F(SceneTest, ReplacesChildrenOnTheParentOfThePath)
{
    auto menu = std::make_shared<SquareContent>();
    // The old clip is moved first so that its position can be recognised. Passing true as the last
    // argument carries (10, 10) over to the replacement, which would be hard to tell from a
    // default at (0, 0).
    mDoor->SetTranslation(10.0f, 10.0f);
    const auto placed = mScene->ReplaceWithContent("_root.Door", menu, "Door", true);
    ASSERT_NE(nullptr, placed);
    EXPECT_EQ(placed, mScene->GetClip("_root.Door"));
    EXPECT_EQ(menu, placed->GetContent());
    EXPECT_EQ(MivoVector2(10.0f, 10.0f), placed->GetTranslation());
    EXPECT_EQ(nullptr, mScene->ReplaceWithContent("_nowhere.Door", menu, "Door", false));

    const auto key = mScene->ReplaceWithClone("_root.Door", mKey, "Door", false);
    ASSERT_NE(nullptr, key);
    // The clone takes the name given in the call and not the name of its source, Key. That is why
    // the old path still leads to it.
    EXPECT_EQ("Door", key->GetName());
    EXPECT_EQ(key, mScene->GetClip("_root.Door"));
}

TEST_F(SceneTest, DrawsAndUpdatesTheRootOnly)
{
    mScene->Update(0.5f);
    mScene->Draw(nullptr);
    // DrawAt comes last because the content remembers its latest drawn transform. Door has no
    // offset of its own in this test, so the recorded translation is exactly (3, 4).
    mScene->DrawAt(nullptr, 3.0f, 4.0f);
    const auto door = std::dynamic_pointer_cast<SquareContent>(mDoor->GetContent());
    const auto key = std::dynamic_pointer_cast<SquareContent>(mKey->GetContent());
    EXPECT_EQ(1, door->mUpdates);
    EXPECT_EQ(2, door->mDraws);
    EXPECT_EQ(MivoVector2(3.0f, 4.0f), door->mDrawn.GetTranslation());
    EXPECT_EQ(0, key->mUpdates);
    EXPECT_EQ(0, key->mDraws);

    // Clear empties the trees and the variables; clips keep their scene weakly.
    mScene->AddVar("A", std::make_shared<sVar>("1"));
    mScene->Clear();
    EXPECT_EQ(nullptr, mScene->GetClip("_root"));
    EXPECT_EQ(nullptr, mScene->FindVar("A"));
    EXPECT_TRUE(mScene->GetVariableList().empty());
    EXPECT_FALSE(mScene->IsLoaded());
    // Drawing after Clear must cope with having no root at all.
    mScene->Draw(nullptr);
    std::weak_ptr<Scene> weak = mScene;
    mScene.reset();
    EXPECT_TRUE(weak.expired());
    // The fixture still holds Door, so the clip outlives its scene and must answer with null
    // instead of a dangling pointer.
    EXPECT_EQ(nullptr, mDoor->GetScene());
}

// A second definition of B is refused and leaves the first value "1" in place, and a null variable
// is refused too. The list keeps the order of adding, so B stands at index 0 although A sorts
// before it.
TEST(SceneVariablesTest, FirstDefinitionWinsAndOrderIsKept)
{
    const auto scene = Scene::Create();
    EXPECT_EQ(scene, scene->GetShared());
    EXPECT_TRUE(scene->AddVar("B", std::make_shared<sVar>("1")));
    EXPECT_TRUE(scene->AddVar("A", std::make_shared<sVar>("2")));
    EXPECT_FALSE(scene->AddVar("B", std::make_shared<sVar>("3")));
    EXPECT_FALSE(scene->AddVar("C", nullptr));
    int b = 0;
    EXPECT_TRUE(scene->GetIntVar("B", b, -1));
    EXPECT_EQ(1, b);
    ASSERT_EQ(2u, scene->GetVariableList().size());
    EXPECT_EQ("1", scene->GetVariableList()[0]->GetValue());
    EXPECT_EQ(nullptr, scene->FindVar("b")) << "names are case-sensitive";
}

// The same text reads differently by route. The plain readers take "True" as false and "0x10" as
// 0, while the struct member readers take them as true and 16. Sharing one parser between both
// routes would change loaded values.
TEST(SceneVariablesTest, PlainReadersAndStructMembersConvertDifferently)
{
    const auto scene = Scene::Create();
    scene->AddVar("Flag", std::make_shared<sVar>("True"));
    scene->AddVar("One", std::make_shared<sVar>("1"));
    scene->AddVar("Hex", std::make_shared<sVar>("0x10"));
    scene->AddVar("Num", std::make_shared<sVar>("42abc"));
    scene->AddVar("Huge", std::make_shared<sVar>("99999999999"));
    scene->AddVar("Real", std::make_shared<sVar>("2.5x"));
    scene->AddVar("Struct", Struct({{"Flag", "True"}, {"Hex", "0x10"}, {"Real", "1e3"}, {"Flag", "false"}}));

    bool flag = true;
    // The returned flag says that the variable was found, not that its text was understood. The
    // default serves a missing variable only, so "True" reads as false even though the default is
    // true.
    EXPECT_TRUE(scene->GetBoolVar("Flag", flag, true));
    EXPECT_FALSE(flag);
    EXPECT_TRUE(scene->GetBoolVar("One", flag, false));
    EXPECT_TRUE(flag);
    EXPECT_FALSE(scene->GetBoolVar("Missing", flag, true));
    EXPECT_TRUE(flag);

    int n = -1;
    EXPECT_TRUE(scene->GetIntVar("Hex", n, 5));
    EXPECT_EQ(0, n);
    // Reading stops at the first character that does not belong to the number: "42abc" gives 42,
    // and "0x10" above gives 0 because it stops at the x.
    EXPECT_TRUE(scene->GetIntVar("Num", n, 5));
    EXPECT_EQ(42, n);
    EXPECT_TRUE(scene->GetIntVar("Huge", n, 5));
    // 99999999999 does not fit an int, so it is held at the largest value instead of wrapping
    // round.
    EXPECT_EQ(2147483647, n);
    EXPECT_FALSE(scene->GetIntVar("Missing", n, 5));
    EXPECT_EQ(5, n);

    float f = 0.0f;
    EXPECT_TRUE(scene->GetFloatVar("Real", f, 9.0f));
    EXPECT_FLOAT_EQ(2.5f, f);
    EXPECT_FLOAT_EQ(9.0f, scene->GetFloat("Missing", 9.0f));
    EXPECT_FLOAT_EQ(2.5f, scene->GetFloat("Real", 9.0f));

    const std::shared_ptr<sVar> s = scene->FindVar("Struct");
    EXPECT_TRUE(s->GetSubBool("Flag", flag, false)) << "the first member of a name is taken";
    EXPECT_TRUE(flag);
    EXPECT_TRUE(s->GetSubInt("Hex", n, 5));
    EXPECT_EQ(16, n);
    EXPECT_TRUE(s->GetSubFloat("Real", f, 0.0f));
    EXPECT_FLOAT_EQ(1000.0f, f);
    EXPECT_FALSE(s->GetSubInt("Missing", n, 5));
    EXPECT_EQ(5, n);
    // A plain variable has no members.
    EXPECT_FALSE(scene->FindVar("Hex")->GetSubInt("Hex", n, 3));
    EXPECT_EQ(3, n);
}

// GetStringVar takes off one "L#", and GetString takes off one more from what it gets. "L#L#Hello"
// therefore becomes "L#Hello" through the first and "Hello" through the second.
TEST(SceneVariablesTest, TextPrefixIsStrippedOnceOrTwice)
{
    const auto scene = Scene::Create();
    scene->AddVar("Text", std::make_shared<sVar>("L#L#Hello"));
    scene->AddVar("Bare", std::make_shared<sVar>("L#"));
    std::string text;
    EXPECT_TRUE(scene->GetStringVar("Text", text, "default"));
    EXPECT_EQ("L#Hello", text);
    EXPECT_EQ("Hello", scene->GetString("Text", "default"));
    // A text that is nothing but the prefix stays whole and does not become empty.
    EXPECT_EQ("L#", scene->GetString("Bare", "x"));
    EXPECT_FALSE(scene->GetStringVar("Missing", text, "L#L#d"));
    // GetStringVar hands back the default untouched, while GetString still strips its one prefix
    // from it, which gives "L#d" on the next line.
    EXPECT_EQ("L#L#d", text);
    EXPECT_EQ("L#d", scene->GetString("Missing", "L#L#d"));
}

// Each coordinate falls back separately. Pos has x but no y, so the result is (3.5, -2) and still
// counts as found. A variable without members counts as a failure and gives the whole default.
TEST(SceneVariablesTest, VectorsComeFromStructMembers)
{
    const auto scene = Scene::Create();
    scene->AddVar("Pos", Struct({{"x", "3.5"}, {"name", "Pos"}}));
    scene->AddVar("Plain", std::make_shared<sVar>("1"));
    MivoVector2 v;
    EXPECT_TRUE(scene->GetVectorVar("Pos", v, MivoVector2(-1.0f, -2.0f)));
    EXPECT_EQ(MivoVector2(3.5f, -2.0f), v);
    EXPECT_FALSE(scene->GetVectorVar("Plain", v, MivoVector2(7.0f, 8.0f)));
    EXPECT_EQ(MivoVector2(7.0f, 8.0f), v);
}

// A definition starts from the defaults and is overlaid with the members present: Width becomes 40
// while the height stays 2. Members use the struct conversions, so "0x20" is 32 and "TRUE" is
// true.
TEST(SceneDefinitionsTest, ObjectDefinitionsKeepDefaultsForMissingMembers)
{
    const auto scene = Scene::Create();
    scene->AddVar("KeyDef", Struct({{"name", "KeyDef"}, {"Width", "40"}, {"Hint", "key"}, {"Glimmering", "TRUE"},
                                    {"HintTime", "0x20"}}));
    scene->AddVar("HintOnly", Struct({{"Hint", "h"}}));
    scene->AddVar("Plain", std::make_shared<sVar>("x"));

    ObjectDef defaults;
    defaults.mWidth = 1;
    defaults.mHeight = 2;
    defaults.mClickSound = "SND";
    ObjectDef def;
    EXPECT_TRUE(scene->GetObjectDef("KeyDef", def, defaults));
    EXPECT_EQ(40, def.mWidth);
    EXPECT_EQ(2, def.mHeight);
    EXPECT_EQ(32, def.mHintTime);
    EXPECT_EQ("key", def.mHint);
    EXPECT_TRUE(def.mGlimmering);
    EXPECT_EQ("SND", def.mClickSound);

    // The record still holds the values from KeyDef. Width going back to 1 and the glimmer going
    // off show that the defaults replace old contents before the members are read.
    EXPECT_TRUE(scene->GetObjectDef("HintOnly", def, defaults));
    EXPECT_EQ("h", def.mHint);
    EXPECT_EQ(1, def.mWidth);
    EXPECT_FALSE(def.mGlimmering);

    for (const char* name : {"Plain", "Missing"}) {
        // Even a failed read overwrites the output with the defaults, so a caller that reuses a
        // record does not see the previous object's hint.
        def.mHint = "stale";
        EXPECT_FALSE(scene->GetObjectDef(name, def, defaults)) << name;
        EXPECT_EQ("", def.mHint) << name;
        EXPECT_EQ("SND", def.mClickSound) << name;
    }
}

// Three members of the struct are passed over for this kind of object, and the defaults survive
// although the struct gives other values. The remaining members, such as HitImage and Height, are
// read as usual.
TEST(SceneDefinitionsTest, PickableDefinitionNeverReadsImagesOrClickSound)
{
    const auto scene = Scene::Create();
    scene->AddVar("RockDef", Struct({{"OverImage", "over"}, {"OnImage", "on"}, {"ClickSound", "click"},
                                     {"HitImage", "hit"}, {"ItemShiftX", "1.5"}, {"ItemShiftY", "-2"},
                                     {"SnapItem", "1"}, {"Height", "12"}}));
    PickableDef defaults;
    defaults.mOverImage = "keep over";
    defaults.mOnImage = "keep on";
    defaults.mClickSound = "keep click";
    PickableDef def;
    EXPECT_TRUE(scene->GetPickableDef("RockDef", def, defaults));
    EXPECT_EQ("keep over", def.mOverImage);
    EXPECT_EQ("keep on", def.mOnImage);
    EXPECT_EQ("keep click", def.mClickSound);
    EXPECT_EQ("hit", def.mHitImage);
    EXPECT_FLOAT_EQ(1.5f, def.mItemShiftX);
    EXPECT_FLOAT_EQ(-2.0f, def.mItemShiftY);
    EXPECT_TRUE(def.mSnapItem);
    EXPECT_EQ(12, def.mHeight);
}

TEST(SceneDefinitionsTest, ButtonAndItemDefinitions)
{
    const auto scene = Scene::Create();
    scene->AddVar("OkDef", Struct({{"Image", "ok"}, {"UseMask", "true"}, {"ID", "0x0A"}, {"Text", "L#OK"}}));
    scene->AddVar("LeafDef", Struct({{"Icon", "ico"}, {"Lay", "lay"}, {"PickSound", "pick"}, {"Name", "ignored"},
                                     {"Glimmering", "0"}}));

    ButtonDef button;
    EXPECT_TRUE(scene->GetButtonDef("OkDef", button, ButtonDef()));
    EXPECT_EQ("ok", button.mImage);
    EXPECT_TRUE(button.mUseMask);
    EXPECT_EQ(10, button.mID);
    // Unlike the scene's string readers, definitions do not strip the "L#" prefix.
    EXPECT_EQ("L#OK", button.mText) << "members are read unchanged";

    // The same record as output and defaults, with name, type and glimmering preset.
    ItemDef item;
    item.mName = "Leaf";
    item.mType = "Plant";
    item.mGlimmering = true;
    item.mHint = "preset";
    // Output and defaults are one object here, so the reader must not clear the output before it
    // has taken the defaults from it. Name and type keep their presets even though the struct has
    // a Name member.
    EXPECT_TRUE(scene->GetItemDef("LeafDef", item, item));
    // These two are compared as C strings, since EXPECT_EQ on char pointers would compare
    // addresses.
    EXPECT_STREQ("Leaf", item.mName);
    EXPECT_STREQ("Plant", item.mType);
    EXPECT_EQ("ico", item.mIcon);
    EXPECT_EQ("lay", item.mLay);
    EXPECT_EQ("pick", item.mPickSound);
    EXPECT_EQ("preset", item.mHint);
    // A member that is present and false switches off a preset true; only an absent member leaves
    // the preset alone.
    EXPECT_FALSE(item.mGlimmering);
}

// Numbers become text with six decimals and integers by cutting towards zero, so -2.75 gives -2.
// Text is not parsed: "12" has the integer 0. The value 1e20f prints as its nearest float, and its
// integer is held at the int maximum. The "word" row matters because a char pointer converts to
// bool more readily than to std::string.
TEST(ClipVarTest, HoldsEachValueAsTextIntegerAndFloat)
{
    const struct {
        TClipVar var;
        const char* text;
        int n;
        float f;
    } cases[] = {
        {TClipVar(2.75f), "2.750000", 2, 2.75f},
        {TClipVar(-2.75f), "-2.750000", -2, -2.75f},
        {TClipVar(1.5f), "1.500000", 1, 1.5f},
        {TClipVar(-7), "-7", -7, -7.0f},
        {TClipVar(true), "true", 1, 1.0f},
        {TClipVar(false), "false", 0, 0.0f},
        {TClipVar(std::string("12")), "12", 0, 0.0f},
        {TClipVar("word"), "word", 0, 0.0f},
        {TClipVar(1e20f), "100000002004087734272.000000", 2147483647, 1e20f},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.text, c.var.GetText());
        EXPECT_EQ(c.n, c.var.GetInt()) << c.text;
        EXPECT_FLOAT_EQ(c.f, c.var.GetFloat()) << c.text;
        // Clone returns a raw pointer that the caller owns, so it goes straight into a unique_ptr.
        std::unique_ptr<TClipVar> copy(c.var.Clone());
        EXPECT_EQ(c.text, copy->GetText());
        EXPECT_EQ(c.n, copy->GetInt());
    }
}

} // namespace
} // namespace Mivo
