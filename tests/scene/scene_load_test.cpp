// Scene files: the errors and what a failed load keeps, variables and structs, the list of clip
// elements, include, import and merge, files that reach themselves, and the limits on hostile files.
#include "base/TextUtils.h"
#include "scene/Clip.h"
#include "scene/ClipContent.h"
#include "scene/Scene.h"
#include "scene/SceneVar.h"
#include "support/SceneFiles.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Mivo {
namespace {

// Joins each member as "name=value" in the order the variable stores them, so one vector
// comparison checks names, values and order together. The pointer from GetMembers() is
// dereferenced unchecked, so pass a variable that has members, that is, one read from a struct
// element.
std::vector<std::string> MemberNames(const sVar& var)
{
    std::vector<std::string> names;
    for (const sNamedSubVar& member : *var.GetMembers())
        names.push_back(member.mName + "=" + member.mValue);
    return names;
}

using SceneLoadTest = SceneFilesTest;

// Each text breaks the structure in a different way and is loaded into a scene of its own. The
// error is compared character by character, so the trailing space after some names, and the
// missing space in the first text, are part of what is expected.
TEST_F(SceneLoadTest, StructuralErrorsEndTheLoadWithTheirTexts)
{
    struct Case {
        const char* mText;
        const char* mError;
    };
    // Section names are case-sensitive: Root after root is reported under its own spelling, not as
    // a repeat. Stray words between sections or inside variables have no element name, so the
    // quotes in the message stay empty. Sections may come in varying order, but a second root or
    // library is refused.
    const Case cases[] = {
        {"<library><clip name=\"A\"/></library>", "Oczekiwalem sekcji 'scene'a dostalem 'library'"},
        {"</scene>", "Nieoczekiwana sekcja 'scene'"},
        {"<scene><variables><var name=\"A\" value=\"1\"/></variables></scene>", "Brak sekcji 'root' w scenie !"},
        {"<scene><root/><root/></scene>", "Nieoczekiwana sekcja 'root' "},
        {"<scene><library/><root/><library/></scene>", "Nieoczekiwana sekcja 'library' "},
        {"<scene><root/><Root/></scene>", "Nieoczekiwana sekcja 'Root' "},
        {"<scene>words<root/></scene>", "Nieoczekiwana sekcja '' "},
        {"<scene><root/><variables>words</variables></scene>", "Nieoczekiwana sekcja '' "},
        {"<scene><root/><variables><int name=\"A\"/></variables></scene>", "Nieoczekiwany obiekt 'int' "},
        {"<scene><variables><var name=\"A\"><x/></var></variables><root/></scene>", "Brak zamkniecia elementu"},
        {"<scene><variables><struct name=\"S\">text</struct></variables><root/></scene>",
         "Brak zamkniecia elementu"},
        {"<scene><root><import id=\"X\"><clip/></import></root></scene>", "Brak zamkniecia elementu"},
        {"<scene><root><include name=\"lib.xml\">x</include></root></scene>", "Brak zamkniecia elementu"},
        {"<scene><root><clip name=\"A\"/></root><root/></scene>", "Nieoczekiwana sekcja 'root' "},
    };
    for (const Case& c : cases) {
        // Puts the XML text into any failure message below, since the line number alone would not
        // tell which case failed.
        SCOPED_TRACE(c.mText);
        // LoadText hands back the scene even when the load fails and leaves the outcome in
        // mLoaded, so both have to be looked at before the next call overwrites the flag.
        std::shared_ptr<Scene> scene = LoadText(c.mText);
        EXPECT_FALSE(mLoaded);
        EXPECT_EQ(scene->GetErrorText(), c.mError);
        EXPECT_FALSE(scene->IsLoaded());
        // Holds even for errors raised deep inside a section: the reader does not stay marked as
        // being in it.
        EXPECT_EQ(scene->GetSection(), Scene::SectionNone);
        // A failed load leaves an empty root.
        ASSERT_NE(scene->GetRoot(), nullptr);
        EXPECT_EQ(scene->GetRoot()->GetName(), "_root");
        // The last case is the telling one: its clip A was read without error before the second
        // root broke the load, yet no child is left.
        EXPECT_EQ(scene->GetRoot()->GetChildCount(), 0);
    }

    // A file that cannot be opened names itself, with the characters as the game prints them.
    std::shared_ptr<Scene> scene = Scene::Create();
    EXPECT_FALSE(scene->Load("no/such/file.xml"));
    // The two accented letters are U+00EA and U+00E6, the same ones written as escapes in the last
    // test. The literal has to reach the compiler as UTF-8; saving this source in another encoding
    // breaks the comparison.
    EXPECT_EQ(scene->GetErrorText(), "Nie mogê otworzyæ pliku no/such/file.xml");
}

using DamagedSceneFileTest = SceneFilesTest;

// Each file is cut between two complete elements, so there is no syntax error to find, only a list
// that never ends. The message names the innermost open element: with clip A still open inside
// root, it says 'clip' and not 'root'.
TEST_F(DamagedSceneFileTest, AFileCutShortInsideASectionOrClipFailsWithItsName)
{
    struct Case {
        const char* mText;
        // What completes mText to a loadable file. Keep it to the missing end, plus the root where
        // mText has none, so that the cut stays the one reason for the failure.
        const char* mRest;
        const char* mError;
    };
    const Case cases[] = {
        {"<scene><root><clip name=\"A\"/>", "</root></scene>", "Nieoczekiwany koniec pliku w sekcji 'root'"},
        {"<scene><root><clip name=\"A\"><clip name=\"B\"/>", "</clip></root></scene>",
         "Nieoczekiwany koniec pliku w sekcji 'clip'"},
        {"<scene><root/><variables><var name=\"V\" value=\"1\"/>", "</variables></scene>",
         "Nieoczekiwany koniec pliku w sekcji 'variables'"},
        {"<scene><library><clip name=\"T\"/>", "</library><root/></scene>",
         "Nieoczekiwany koniec pliku w sekcji 'library'"},
        {"<scene><root><waver name=\"W\"><clip/>", "</waver></root></scene>",
         "Nieoczekiwany koniec pliku w sekcji 'waver'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mText);
        std::shared_ptr<Scene> scene = LoadText(c.mText);
        EXPECT_FALSE(mLoaded);
        EXPECT_EQ(scene->GetErrorText(), c.mError);
        EXPECT_EQ(scene->GetRoot()->GetChildCount(), 0);
        // The same file whole loads.
        scene = LoadText(std::string(c.mText) + c.mRest);
        EXPECT_TRUE(mLoaded) << scene->GetErrorText();
    }
}

// A failed load treats its parts differently: variables and library templates read before the
// error stay in the scene, while the root is emptied.
TEST_F(SceneLoadTest, AFailedLoadKeepsTheLibraryAndTheVariablesReadSoFar)
{
    // The unknown section stands last on purpose, so that variables, library and root have all
    // been read whole when the error comes.
    std::shared_ptr<Scene> scene =
        LoadText("<scene><variables><var name=\"A\" value=\"1\"/></variables>"
                 "<library><clip name=\"Key\"/></library><root><clip name=\"Door\"/></root><extra/></scene>");
    EXPECT_FALSE(mLoaded);
    EXPECT_EQ(scene->GetErrorText(), "Nieoczekiwana sekcja 'extra' ");
    EXPECT_NE(scene->GetClip("_library.Key"), nullptr);
    // Door's root was closed properly before the error, and is dropped all the same.
    EXPECT_EQ(scene->GetClip("_root.Door"), nullptr);
    int a = 0;
    EXPECT_TRUE(scene->GetIntVar("A", a, 0));
    EXPECT_EQ(a, 1);

    // Variables only: the load fails, the variables stay readable.
    scene = LoadText("<scene><variables><var name=\"COMBO\" value=\"3\"/></variables></scene>");
    EXPECT_FALSE(mLoaded);
    EXPECT_EQ(scene->GetErrorText(), "Brak sekcji 'root' w scenie !");
    // The variable a still holds 1 from the first scene, so the 3 below can only come from this
    // call.
    EXPECT_TRUE(scene->GetIntVar("COMBO", a, 0));
    EXPECT_EQ(a, 3);
}

TEST_F(SceneLoadTest, QuietFailuresGiveNoText)
{
    // None of the three texts holds an element: nothing at all, blanks, and a declaration with a
    // comment. The load fails, but there is no section to name and the text stays empty.
    for (const char* text : {"", "   ", "<?xml version=\"1.0\"?><!-- nothing -->"}) {
        std::shared_ptr<Scene> scene = LoadText(text);
        EXPECT_FALSE(mLoaded) << text;
        EXPECT_EQ(scene->GetErrorText(), "") << text;
    }
    // A syntax error stops the reader; the file was not read whole, so the load is no success.
    std::shared_ptr<Scene> scene =
        LoadText("<scene><root><clip name=\"A\"/></root><variables><var name=\"B\" value=\"2\"/><var name=\"C\" "
                 "value=\"3\"</variables></scene>");
    // The tag of C lacks its closing "/>", so the reader stops there. B came before it and
    // survives; clip A was also read whole, but the root is emptied as after other failures.
    EXPECT_FALSE(mLoaded);
    EXPECT_EQ(scene->GetRoot()->GetChildCount(), 0);
    EXPECT_NE(scene->FindVar("B"), nullptr);
}

// The rule covers repeats inside one file and repeats from a later load into the same scene,
// because a load does not clear the variables already there.
TEST_F(SceneLoadTest, TheFirstDefinitionOfAVariableWinsAcrossFiles)
{
    std::shared_ptr<Scene> scene =
        LoadText("<scene><variables><var name=\"A\" value=\"1\"/><var name=\"A\" value=\"2\"/>"
                 "<var value=\"nameless\"/><var name=\"Empty\"/></variables><root/></scene>");
    ASSERT_TRUE(mLoaded);
    Write("second.xml", "<scene><variables><var name=\"A\" value=\"3\"/><var name=\"B\" value=\"4\"/></variables>"
                        "<root/></scene>");
    // Loads into the same scene object. With A already 1, the 3 from this file is ignored, while B
    // is new and is added.
    ASSERT_TRUE(scene->Load("second.xml"));
    int value = 0;
    EXPECT_TRUE(scene->GetIntVar("A", value, 0));
    EXPECT_EQ(value, 1);
    EXPECT_TRUE(scene->GetIntVar("B", value, 0));
    EXPECT_EQ(value, 4);
    std::string text;
    // A var without a value attribute exists with an empty value. The default is for names that
    // are not found, so the result is "" and not "default".
    EXPECT_TRUE(scene->GetStringVar("Empty", text, "default"));
    EXPECT_EQ(text, "");
    // In the order they were added; the nameless var made nothing.
    ASSERT_EQ(scene->GetVariableList().size(), 3u);
    // Index 1, not checked here, is Empty: it was added between A and B, and the refused repeats
    // of A took no place.
    EXPECT_EQ(scene->GetVariableList()[0], scene->FindVar("A"));
    EXPECT_EQ(scene->GetVariableList()[2], scene->FindVar("B"));
}

// The name attribute is itself a member, and names that differ only in case are separate members.
// The order is that of the byte values, capitals before small letters, not the order in the file.
TEST_F(SceneLoadTest, StructMembersAreEveryAttributeInByteOrder)
{
    std::shared_ptr<Scene> scene =
        LoadText("<scene><variables>"
                 "<struct name=\"KeyDef\" Width=\"40\" Hint=\"L#key\"/>"
                 "<struct name=\"Scales\" scalex=\"5\" ScaleX=\"4\" scaleX=\"3\"/>"
                 "<struct name=\"KeyDef\" Width=\"99\"/>"
                 "<struct Width=\"1\"/>"
                 "</variables><root/></scene>");
    ASSERT_TRUE(mLoaded);
    std::shared_ptr<sVar> key = scene->FindVar("KeyDef");
    ASSERT_TRUE(key && key->IsStruct());
    // A struct carries its data in the members; its own value is empty.
    EXPECT_EQ(key->GetValue(), "");
    // H, W and n are in byte order. Hint was written as L#key and is stored without that prefix.
    // Width is 40, not 99, because the second KeyDef is refused as a whole and is not merged into
    // the first.
    EXPECT_EQ(MemberNames(*key), (std::vector<std::string>{"Hint=key", "Width=40", "name=KeyDef"}));
    std::shared_ptr<sVar> scales = scene->FindVar("Scales");
    ASSERT_TRUE(scales);
    // S sorts before n, and n before s. The two last names differ only in their final letter,
    // where X comes before x, so scaleX=3 precedes scalex=5 although the file has them the other
    // way round.
    EXPECT_EQ(MemberNames(*scales),
              (std::vector<std::string>{"ScaleX=4", "name=Scales", "scaleX=3", "scalex=5"}));
    // Two out of four: the repeated KeyDef and the struct without a name added nothing.
    EXPECT_EQ(scene->GetVariableList().size(), 2u);
}

TEST_F(SceneLoadTest, ClipsTakeTheirAttributesAndTheColourReachesTheirChildren)
{
    std::shared_ptr<Scene> scene =
        LoadText("<scene><root name=\"ignored\" transx=\"5\">"
                 "<clip name=\"Door\" transx=\"10\" scale=\"2\" bFlipH=\"true\" color=\"0x80FF0000\" group=\"101\""
                 " visible=\"0\" bDrawCenter=\"1\" CenterColor=\"0xFF00FF00\" drawAbsolute=\"1\" absoluteSize=\"1\">"
                 "<clip name=\"Handle\" transy=\"3\"/>"
                 "</clip>"
                 "<clip name=\"Wall\" ScreenAlign=\"right\"/><clip name=\"Floor\" ScreenAlign=\"Right\"/>"
                 "</root></scene>");
    ASSERT_TRUE(mLoaded);
    std::shared_ptr<ClipBase> root = scene->GetRoot();
    // The root takes transx from its element but not the name. Paths such as "_root.Door" depend
    // on this fixed name.
    EXPECT_EQ(root->GetName(), "_root");
    EXPECT_EQ(root->GetTranslation().x, 5.0f);
    EXPECT_EQ(ChildNames(root), (std::vector<std::string>{"Door", "Wall", "Floor"}));

    auto door = std::dynamic_pointer_cast<Clip>(scene->GetClip("_root.Door"));
    ASSERT_NE(door, nullptr);
    // The flip is stored as a negative x scale: scale 2 with bFlipH gives -2 across and leaves 2
    // down.
    EXPECT_EQ(door->GetScale().x, -2.0f);
    EXPECT_EQ(door->GetScale().y, 2.0f);
    // The root's 5 plus the door's own 10. The door's scale of 2 does not touch its own
    // translation.
    EXPECT_EQ(door->GetTranslationAbsolute().x, 15.0f);
    EXPECT_FALSE(door->IsVisible());
    // The group attribute is read as binary digits: "101" is 4 + 1 = 5.
    EXPECT_EQ(door->GetGroup(), 5);
    EXPECT_TRUE(door->IsDrawCenter());
    EXPECT_EQ(door->GetCenterColor(), 0xFF00FF00u);
    EXPECT_TRUE(door->IsDrawAbsolute());
    EXPECT_TRUE(door->IsAbsoluteSize());
    // The top byte of 0x80FF0000 is alpha: 0x80 is 128.
    EXPECT_EQ(door->GetOwnColor().mAlpha, 128);
    EXPECT_EQ(door->GetScene(), scene);
    // The colour is set once the children exist, so it reaches them.
    auto handle = std::dynamic_pointer_cast<Clip>(scene->GetClip("_root.Door.Handle"));
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(handle->GetInheritedColor().mRed, 255);
    EXPECT_EQ(handle->GetInheritedColor().mGreen, 0);
    EXPECT_EQ(handle->GetInheritedColor().mAlpha, 128);
    // Without a group attribute the value is -1; the parent's 5 is not copied down.
    EXPECT_EQ(handle->GetGroup(), -1);
    // Being visible is each clip's own flag. Door is hidden, but Handle still reports its own
    // setting.
    EXPECT_TRUE(handle->IsVisible());

    // The value of ScreenAlign is case-sensitive: "right" moves the clip to x 1024, while "Right"
    // is not recognised and leaves it at 0.
    EXPECT_EQ(scene->GetClip("_root.Wall")->GetTranslation().x, 1024.0f);
    EXPECT_EQ(scene->GetClip("_root.Floor")->GetTranslation().x, 0.0f);
}

TEST_F(SceneLoadTest, AnUnknownElementIsIgnoredAndItsEndTagEndsTheEnclosingList)
{
    // Clip (capital C) is no element: Inner becomes Outer's child, its end tag ends Outer's list, Sibling
    // lands beside Outer, Outer's end tag ends Group's list, and Group's end tag ends the root.
    std::shared_ptr<Scene> scene =
        LoadText("<scene><root>"
                 "<clip name=\"Group\"><clip name=\"Outer\"><Clip name=\"X\"><clip name=\"Inner\"/></Clip>"
                 "<clip name=\"Sibling\"/></clip></clip>"
                 "</root><variables><var name=\"After\" value=\"1\"/></variables></scene>");
    // The load counts as a success even though the variables section behind the root was never
    // reached.
    EXPECT_TRUE(mLoaded);
    EXPECT_EQ(ChildNames(scene->GetRoot()), (std::vector<std::string>{"Group"}));
    EXPECT_EQ(ChildNames(scene->GetClip("_root.Group")), (std::vector<std::string>{"Outer", "Sibling"}));
    EXPECT_EQ(ChildNames(scene->GetClip("_root.Group.Outer")), (std::vector<std::string>{"Inner"}));
    // The root's own end tag ended the sections: nothing after it was read.
    EXPECT_EQ(scene->FindVar("After"), nullptr);

    // Text between elements and a skipped properties section change nothing.
    scene = LoadText("<scene><properties><anything><deep a=\"1\"/></anything></properties>"
                     "<root>some text<clip name=\"A\"/>more</root></scene>");
    EXPECT_TRUE(mLoaded);
    EXPECT_EQ(ChildNames(scene->GetRoot()), (std::vector<std::string>{"A"}));
}

// An import places a clone of the template under the clip being read, then applies some of its own
// attributes on top. An import without an id, or with an id the library lacks, adds nothing and
// does not fail the load.
TEST_F(SceneLoadTest, ImportAddsADeepCopyOfALibraryTemplate)
{
    std::shared_ptr<Scene> scene =
        LoadText("<scene><library>"
                 "<clip name=\"Key\" transx=\"5\" scale=\"2\" color=\"0xFF00FF00\"><clip name=\"Tooth\"/></clip>"
                 "</library><root>"
                 "<import id=\"Key\" name=\"Key1\" transx=\"10\" color=\"0xFFFF0000\" group=\"10\"/>"
                 "<import name=\"NoId\"/><import id=\"Missing\" name=\"Lost\"/>"
                 "<clip name=\"Box\"><import id=\"Key\"/></clip>"
                 "</root></scene>");
    ASSERT_TRUE(mLoaded);
    EXPECT_EQ(ChildNames(scene->GetRoot()), (std::vector<std::string>{"Key1", "Box"}));
    auto copy = std::dynamic_pointer_cast<Clip>(scene->GetClip("_root.Key1"));
    auto key = std::dynamic_pointer_cast<Clip>(scene->GetClip("_library.Key"));
    ASSERT_TRUE(copy && key);
    // The import's translation is added to the template's, not put in its place: 5 + 10 = 15.
    EXPECT_EQ(copy->GetTranslation().x, key->GetTranslation().x + 10.0f);
    EXPECT_EQ(copy->GetScale().x, 2.0f);
    // The group comes from the import, again in binary: "10" is 2.
    EXPECT_EQ(copy->GetGroup(), 2);
    // The template's colour stays; the import's colour is not applied.
    EXPECT_EQ(copy->GetOwnColor().mGreen, 255);
    EXPECT_EQ(copy->GetOwnColor().mRed, 0);
    // A deep copy: its child is a clip of its own.
    ASSERT_NE(scene->GetClip("_root.Key1.Tooth"), nullptr);
    EXPECT_NE(scene->GetClip("_root.Key1.Tooth"), scene->GetClip("_library.Key.Tooth"));
    // The template still has its Tooth, so the child was copied and not moved. Later imports of
    // the same id depend on that.
    EXPECT_EQ(key->GetChildCount(), 1);
    // Without a name the copy is unnamed.
    EXPECT_EQ(ChildNames(scene->GetClip("_root.Box")), (std::vector<std::string>{""}));
}

TEST_F(SceneLoadTest, IncludeReadsALibraryFileOnlyWhileTheLibraryIsRead)
{
    Write("lib/Items.xml", "<library><clip name=\"FromLib\"/><clip name=\"Second\"/></library>");
    // The text inside import is an error, so reading stops between the two clips: Early is added
    // and Late is not.
    Write("lib/Broken.xml", "<library><clip name=\"Early\"/><import id=\"X\">text</import><clip name=\"Late\"/>"
                            "</library>");
    // An included file must start with library. This one starts with scene, so Never is not taken,
    // and the including file loads on.
    Write("lib/NotALibrary.xml", "<scene><clip name=\"Never\"/></scene>");
    // The first include needs its path tidied: "." and "sub/.." drop out and leave lib/Items.xml.
    std::shared_ptr<Scene> scene =
        LoadText("<scene><library>"
                 "<include name=\"lib/./sub/../Items.xml\"/>"
                 "<clip name=\"Own\"><include name=\"lib/Broken.xml\"/></clip>"
                 "<include name=\"lib/Missing.xml\"/><include name=\"lib/NotALibrary.xml\"/>"
                 "<clip name=\"Last\"/>"
                 "</library><root><include name=\"lib/Items.xml\"/><clip name=\"After\"/></root></scene>");
    ASSERT_TRUE(mLoaded) << scene->GetErrorText();
    // The library file's clips go to the library itself, wherever the include stands; an error inside a
    // library file keeps what it added and the including file goes on.
    EXPECT_EQ(ChildNames(scene->GetLibrary()), (std::vector<std::string>{"FromLib", "Second", "Early", "Own", "Last"}));
    // The include in the root is passed over without an error, and the clip after it is read as
    // usual.
    EXPECT_EQ(ChildNames(scene->GetRoot()), (std::vector<std::string>{"After"}));
}

// A merge loads the other file and takes from it what matches the section the merge stands in:
// root clips for the root, templates for the library, variables for the variables. Names already
// present win.
TEST_F(SceneLoadTest, MergeMovesOnlyNewNames)
{
    Write("Other.xml", "<scene><library><clip name=\"T1\"/><clip name=\"Shared\" transx=\"99\"/></library>"
                       "<root><clip name=\"R1\"/><clip name=\"Shared\" transx=\"99\"/><clip name=\"R2\"/></root>"
                       "<variables><var name=\"A\" value=\"9\"/><var name=\"V\" value=\"x\"/></variables></scene>");
    Write("VariablesOnly.xml", "<scene><variables><var name=\"P\" value=\"1\"/></variables></scene>");
    // A merge naming a missing file, and one without a scene attribute, are both skipped without
    // failing the load.
    std::shared_ptr<Scene> scene =
        LoadText("<scene><variables><var name=\"A\" value=\"1\"/><merge scene=\"Other.xml\"/>"
                 "<merge scene=\"VariablesOnly.xml\"/><merge scene=\"Missing.xml\"/><merge/></variables>"
                 "<library><clip name=\"Shared\"/><merge scene=\"Other.xml\"/></library>"
                 "<root><clip name=\"Shared\"/><merge scene=\"Other.xml\"/><merge scene=\"Missing.xml\"/>"
                 "<clip name=\"End\"/></root></scene>");
    ASSERT_TRUE(mLoaded) << scene->GetErrorText();
    // Merged clips land where the merge stands, so End, written after it, comes last.
    EXPECT_EQ(ChildNames(scene->GetRoot()), (std::vector<std::string>{"Shared", "R1", "R2", "End"}));
    // Still the scene's own clip at 0, not the one at 99 from Other.xml.
    EXPECT_EQ(scene->GetClip("_root.Shared")->GetTranslation().x, 0.0f);
    EXPECT_EQ(ChildNames(scene->GetLibrary()), (std::vector<std::string>{"Shared", "T1"}));
    EXPECT_EQ(scene->GetClip("_library.Shared")->GetTranslation().x, 0.0f);

    // The variables section takes the new names only; a file that does not load gives nothing.
    std::string value;
    EXPECT_TRUE(scene->GetStringVar("A", value, ""));
    EXPECT_EQ(value, "1");
    EXPECT_TRUE(scene->GetStringVar("V", value, ""));
    EXPECT_EQ(value, "x");
    // VariablesOnly.xml has no root, so its load fails. Loading it directly would leave P readable
    // in that scene, but a merge takes nothing from a load that failed.
    EXPECT_EQ(scene->FindVar("P"), nullptr);

    // A clip merge takes no variables.
    scene = LoadText("<scene><root><merge scene=\"Other.xml\"/></root></scene>");
    ASSERT_TRUE(mLoaded);
    EXPECT_EQ(scene->FindVar("V"), nullptr);
    // This scene has no Shared of its own, so the merged one is taken and keeps its place between
    // R1 and R2.
    EXPECT_EQ(ChildNames(scene->GetRoot()), (std::vector<std::string>{"R1", "Shared", "R2"}));
}

// Counts its draws and updates.
struct CountingContent : TClipContent {
    // The caller gets a raw pointer to a new object. The copy starts with the counts reached so
    // far, not from zero.
    TClipContent* Clone() const override { return new CountingContent(*this); }
    // Never touches the Graphics pointer, which is what lets the test below draw with a null one.
    void Draw(Graphics*, const MivoTransform2D&) override { ++mDraws; }
    void Update(float) override { ++mUpdates; }
    int mDraws = 0;
    int mUpdates = 0;
};

// A merged clip comes from a scene built for the other file, so its link to a scene has to change
// for the whole subtree. Otherwise the mask of the scene it joined would not govern it.
TEST_F(SceneLoadTest, MergedClipsBelongToTheSceneTheyJoinAndObeyItsGroupMask)
{
    Write("Parts.xml", "<scene><library><clip name=\"Template\" group=\"10\"/></library>"
                       "<root><clip name=\"Lamp\" group=\"10\"><clip name=\"Flame\"/></clip></root></scene>");
    std::shared_ptr<Scene> scene = LoadText("<scene><library><merge scene=\"Parts.xml\"/></library>"
                                            "<root><merge scene=\"Parts.xml\"/><clip name=\"Own\" group=\"10\"/>"
                                            "</root></scene>");
    ASSERT_TRUE(mLoaded) << scene->GetErrorText();
    // Covers a merged clip, its child, a merged library template and, for comparison, a clip that
    // was never merged.
    for (const char* path : {"_root.Lamp", "_root.Lamp.Flame", "_library.Template", "_root.Own"}) {
        const std::shared_ptr<ClipBase> clip = scene->GetClip(path);
        ASSERT_NE(clip, nullptr) << path;
        EXPECT_EQ(clip->GetScene(), scene) << path;
    }
    // The mask hides the merged clip and its subtree as it hides the scene's own clip of the same group.
    const auto lamp = std::make_shared<CountingContent>();
    const auto flame = std::make_shared<CountingContent>();
    const auto own = std::make_shared<CountingContent>();
    scene->GetClip("_root.Lamp")->SetContentPtr(lamp);
    scene->GetClip("_root.Lamp.Flame")->SetContentPtr(flame);
    scene->GetClip("_root.Own")->SetContentPtr(own);
    // All three groups written as "10" are 2, which has no bit in common with mask 1. Flame has no
    // group, so it can be hidden only through its parent Lamp.
    scene->SetGroupMask(1);
    scene->GetRoot()->DrawAtOrigin(nullptr);
    scene->GetRoot()->Update(0.1f);
    for (const auto& content : {lamp, flame, own}) {
        EXPECT_EQ(content->mDraws, 0);
        EXPECT_EQ(content->mUpdates, 0);
    }
    // Mask 2 matches the group. Since the hidden pass counted nothing, exactly one draw each is
    // expected below.
    scene->SetGroupMask(2);
    scene->GetRoot()->DrawAtOrigin(nullptr);
    for (const auto& content : {lamp, flame, own})
        EXPECT_EQ(content->mDraws, 1);
}

// A file that is still being read cannot be opened again further down. The inner merge or include
// then behaves as for a missing file: it adds nothing and the outer file goes on.
TEST_F(SceneLoadTest, FilesThatReachThemselvesCountAsFilesThatCannotBeOpened)
{
    // Directly, through another file, and under another spelling of the same name. Unnamed clips are
    // never refused as duplicates, so every extra reading of a file would show.
    Write("Self.xml", "<scene><library><include name=\"Lib1.xml\"/></library>"
                      "<root><merge scene=\"self.XML\"/><merge scene=\"Loop.xml\"/><clip name=\"A\"/><clip/></root>"
                      "<variables><merge scene=\"Self.xml\"/><var name=\"V\" value=\"1\"/></variables></scene>");
    Write("Loop.xml", "<scene><root><merge scene=\"Self.xml\"/><clip name=\"FromLoop\"/><clip/></root></scene>");
    Write("Lib1.xml", "<library><clip name=\"L1\"/><clip/><include name=\"Lib2.xml\"/></library>");
    Write("Lib2.xml", "<library><clip name=\"L2\"/><include name=\"Lib1.xml\"/><include name=\"./LIB2.xml\"/>"
                      "<clip/></library>");
    std::shared_ptr<Scene> scene = Scene::Create();
    ASSERT_TRUE(scene->Load("Self.xml")) << scene->GetErrorText();
    // Lib1 gives L1 and an unnamed clip, then includes Lib2, which gives L2, is refused both Lib1
    // and itself, and adds its unnamed clip.
    EXPECT_EQ(ChildNames(scene->GetLibrary()), (std::vector<std::string>{"L1", "", "L2", ""}));
    // The merge of self.XML is refused. Loop.xml is read, is refused Self.xml, and gives FromLoop
    // and an unnamed clip; then come Self's own two.
    EXPECT_EQ(ChildNames(scene->GetRoot()), (std::vector<std::string>{"FromLoop", "", "A", ""}));
    EXPECT_NE(scene->FindVar("V"), nullptr);

    // The file is free again once read: a second load reads it the same way.
    EXPECT_TRUE(scene->Load("Self.xml"));
    // Four again: the trees are replaced and not added to, and no file is still held as being
    // read.
    EXPECT_EQ(scene->GetRoot()->GetChildCount(), 4);
}

TEST_F(SceneLoadTest, LoadingAgainReplacesTheTreesAndKeepsTheVariables)
{
    std::shared_ptr<Scene> scene =
        LoadText("<scene><library><clip name=\"T\"/></library><root><clip name=\"A\"/></root>"
                 "<variables><var name=\"First\" value=\"1\"/></variables></scene>");
    ASSERT_TRUE(mLoaded);
    Write("next.xml", "<scene><root><clip name=\"B\"/></root></scene>");
    ASSERT_TRUE(scene->Load("next.xml"));
    EXPECT_EQ(ChildNames(scene->GetRoot()), (std::vector<std::string>{"B"}));
    // The second file has no library section, and the old templates go anyway. Imports in a later
    // file cannot count on an earlier file's library.
    EXPECT_EQ(scene->GetClip("_library.T"), nullptr);
    EXPECT_NE(scene->FindVar("First"), nullptr);
}

// LoadKept keeps what it read for other Scene objects too, so the later scenes are built without
// reading the disk. They must match a plain load in every detail checked here.
TEST_F(SceneLoadTest, AKeptFileIsReadOnceAndEveryLaterSceneIsBuiltAsTheFirst)
{
    // The awkward parts are deliberate: scalex given twice, an L# prefix and an escaped ampersand.
    // Each could come out differently if the kept form were not built up the way a direct read is.
    const std::string text =
        "<?xml version=\"1.0\"?><scene><!-- kept --><variables>"
        "<struct name=\"Scales\" scalex=\"5\" ScaleX=\"4\" scalex=\"3\"/>"
        "<var name=\"Words\" value=\"L#a &amp; b\"/>"
        "</variables><library><clip name=\"T\"><clip name=\"Inner\"/></clip></library>"
        "<root><clip name=\"A\" transx=\"4\"><clip name=\"B\"/></clip><import id=\"T\" name=\"C\"/></root></scene>";
    Write("kept_once.xml", text);
    // The reference: loaded plainly while the file still has its first content.
    const std::shared_ptr<Scene> read = Scene::Create();
    ASSERT_TRUE(read->Load("kept_once.xml"));
    const std::shared_ptr<Scene> first = Scene::Create();
    ASSERT_TRUE(first->LoadKept("kept_once.xml"));
    // Changed on disk: a kept file is not read again, a plain load reads the change.
    Write("kept_once.xml", "<scene><root><clip name=\"Changed\"/></root></scene>");
    // The first scene is already loaded and is only checked again. The two new ones load after the
    // file has changed, so getting A and C proves that they did not read it.
    for (const std::shared_ptr<Scene>& scene : {first, Scene::Create(), Scene::Create()}) {
        if (scene != first)
            ASSERT_TRUE(scene->LoadKept("kept_once.xml"));
        EXPECT_TRUE(scene->IsLoaded());
        EXPECT_EQ(ChildNames(scene->GetRoot()), (std::vector<std::string>{"A", "C"}));
        EXPECT_EQ(ChildNames(scene->GetClip("_root.A")), (std::vector<std::string>{"B"}));
        EXPECT_EQ(ChildNames(scene->GetClip("_root.C")), (std::vector<std::string>{"Inner"}));
        ASSERT_NE(scene->GetClip("_root.A"), nullptr);
        EXPECT_EQ(scene->GetClip("_root.A")->GetTranslationAbsolute().x, 4.0f);
        if (scene != first)
            EXPECT_NE(scene->GetClip("_root.A"), first->GetClip("_root.A")) << "each scene's clips are its own";
        ASSERT_NE(scene->FindVar("Scales"), nullptr);
        // Compared with the plain load rather than with fixed strings, so the test demands the
        // same treatment of the doubled attribute without saying which value wins.
        EXPECT_EQ(MemberNames(*scene->FindVar("Scales")), MemberNames(*read->FindVar("Scales")));
        ASSERT_NE(scene->FindVar("Words"), nullptr);
        EXPECT_EQ(scene->FindVar("Words")->GetValue(), read->FindVar("Words")->GetValue());
    }
    const std::shared_ptr<Scene> plain = Scene::Create();
    ASSERT_TRUE(plain->Load("kept_once.xml"));
    EXPECT_EQ(ChildNames(plain->GetRoot()), (std::vector<std::string>{"Changed"}));

    // A file that does not load is not kept: each load meets its error, and the mended file loads.
    Write("kept_broken.xml", "<scene><root><clip name=\"A\"></root>");
    const std::shared_ptr<Scene> broken = Scene::Create();
    EXPECT_FALSE(broken->LoadKept("kept_broken.xml"));
    const std::shared_ptr<Scene> again = Scene::Create();
    EXPECT_FALSE(again->LoadKept("kept_broken.xml"));
    EXPECT_EQ(again->GetErrorText(), broken->GetErrorText());
    Write("kept_broken.xml", "<scene><root><clip name=\"A\"/></root></scene>");
    const std::shared_ptr<Scene> mended = Scene::Create();
    // Works under the same file name because the two failures left nothing kept that could stand
    // in for the mended text.
    EXPECT_TRUE(mended->LoadKept("kept_broken.xml"));
    EXPECT_EQ(ChildNames(mended->GetRoot()), (std::vector<std::string>{"A"}));
}

TEST_F(SceneLoadTest, HostileFilesEndWithAnErrorNotACrash)
{
    // Nested far beyond any scene: a clear error instead of an exhausted stack.
    std::string deep = "<scene><root>";
    // The clips are never closed either, but the depth limit must strike first: the expected error
    // is the one for nesting, not the one for a file that ends too soon.
    for (int i = 0; i < 100000; ++i)
        deep += "<clip>";
    std::shared_ptr<Scene> scene = LoadText(deep);
    EXPECT_FALSE(mLoaded);
    EXPECT_EQ(scene->GetErrorText(), "Zbyt gleboko zagniezdzone elementy");

    // Files that merge and include the next one twice over, thirty deep: read a bounded number of times.
    for (int i = 0; i < 30; ++i) {
        const std::string next = "Chain" + std::to_string(i + 1) + ".xml";
        Write("Chain" + std::to_string(i) + ".xml",
              "<scene><library><include name=\"" + next + "\"/><include name=\"" + next +
                  "\"/></library><root><merge scene=\"" + next + "\"/><merge scene=\"" + next +
                  "\"/><clip/></root></scene>");
    }
    scene = Scene::Create();
    // Checks only that the load ends and succeeds; how many clips arrive depends on the bound and
    // is left open.
    EXPECT_TRUE(scene->Load("Chain0.xml"));

    // Error texts keep at most 254 characters, and never half a character.
    std::string name;
    // 300 letters of two bytes each, so a cut counted in bytes could fall in the middle of one.
    for (int i = 0; i < 300; ++i)
        name += "\xC5\x82"; // U+0142
    scene = Scene::Create();
    EXPECT_FALSE(scene->Load(name + ".xml"));
    const std::wstring text = UTF8ToWString(scene->GetErrorText());
    EXPECT_TRUE(IsValidUTF8(scene->GetErrorText()));
    // Counted after conversion to wide characters: 24 of the fixed text and 230 of the 300
    // letters. In UTF-8 that is 26 + 460 = 486 bytes, so the limit is on characters, not bytes.
    EXPECT_EQ(text.size(), 254u);
    EXPECT_EQ(text.substr(0, 24), L"Nie mog\u00ea otworzy\u00e6 pliku ");
    // The exception cuts its text by itself, without a load: 1000 one-byte letters become 254.
    EXPECT_EQ(std::string(Scene::xSceneException(std::string(1000, 'a')).what()).size(), 254u);
}

} // namespace
} // namespace Mivo
