// The generated showcase and animation scenes of the test pack: every scene-file element and attribute
// spelling is used, every picture, sound, particle, font and text they name exists in the data, and loaded
// for a take-and-use owner they leave nothing out.
#include "graphics/NullRenderer.h"
#include "resources/PropertiesParser.h"
#include "resources/ResourceManager.h"
#include "resources/ResourceRecords.h"
#include "resources/XMLParser.h"
#include "scene/Clip.h"
#include "scene/ClipVar.h"
#include "scene/ParticleContents.h"
#include "scene/Path.h"
#include "scene/Scene.h"
#include "scene/TSoundXAudio.h"
#include "scene/TimeAnimation.h"
#include "scene/pyxParticleManager.h"
#include "support/FixedWidthFont.h"
#include "support/GamePaks.h"
#include "support/RecordingRenderer.h"
#include "support/RecordingSounds.h"
#include "support/RecordingTakeUseOwner.h"
#include "support/SceneFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Mivo {
namespace {

// Checks two scene files from two sides. Read flattens a file's raw XML into sets of names and
// values, and the first two tests compare those sets with the lists below and with the resource
// manifests. Load builds a live Scene instead, and the last two tests look at its clips, its
// owner's log and its playback. Both sides rest on the fixture, whose SetUp mounts the archives,
// fills the resource manager and collects the text ids before a test body runs.
const char* const kShowcase = "properties/test/Showcase.xml";
const char* const kAnimation = "properties/test/AnimationScene.xml";

// Kept here apart from the generator: every element a scene file knows, and every attribute of them.
const char* const kElements[] = {
    "scene", "variables", "var", "struct", "merge", "library", "include", "root", "properties", "import", "clip",
    "waver", "rotator", "scaler", "text", "Image", "ImageEx", "FilledRect", "Frame", "HoItem", "item", "Fader",
    "InfFader", "SinFader", "BezierPath", "int", "float", "bool", "string", "particle", "Animation", "Timelines",
    "Timeline", "KeyFrame", "NamedFrames", "NamedFrame", "SoundXAudio", "graph", "node", "neighbour",
};
// Names are matched as exact, case-sensitive strings, so "ScaleX", "scaleX" and "scalex" are three
// entries and the showcase has to use each of them.
const char* const kAttributes[] = {
    // Every clip element.
    "scale", "ScaleX", "ScaleY", "scaleX", "scaleY", "scalex", "scaley", "rotate", "transx", "transy", "ScreenAlign",
    "ScreenVAlign", "id", "name", "CenterColor", "color", "bFlipV", "bFlipH", "bDrawCenter", "visible",
    "drawAbsolute", "absoluteSize", "group",
    // Pictures.
    "align", "valign", "cell", "row", "ReversedAnim", "Paused", "Filtering", "UseAlpha", "Path", "iStartFrame",
    "fUPan", "fVPan", "bAdditive", "Additive", "additive", "width", "height",
    // Modifiers.
    "fWaveSpeedX", "fWaveSpeedY", "fWaveScaleX", "fWaveScaleY", "fXDampingScaleFact", "fYDampingScaleFact",
    "fRotDampingScaleFact", "fRotateSpeed", "fRotateScale", "bEnabled", "fScaleSpeedX", "fScaleSpeedY", "fScaleX",
    "fScaleY", "fRotationSpeed", "fRotationMinSpeed", "fRotationDampingFact",
    // Items, texts, frames.
    "type", "def", "bNoMaskCollision", "sText", "sFont", "WordWrap", "borderIm", "cornerIm", "PickUpSnd", "HoList",
    "UnhiddenImg", "InvNameID", "HintID",
    // Faders.
    "fFadeInTime", "fFadeOutTime", "fWaitTimeLow", "fWaitTimeHigh", "fWaitTime", "fMinFade", "fMaxFade",
    "fBeginTime", "Cycles", "bFadeInFirst", "Looping", "A0", "B0", "C0", "A1", "B1", "C1", "A2", "B2", "C2", "A3",
    "B3", "C3",
    // Particles, paths, values.
    "bInfinite", "bMoveParticles", "optional", "delay", "PointsCount", "fTime", "PX0", "PY0", "PX3", "PY3", "value",
    // Structure, animations, sounds, graphs.
    "scene", "jumpto", "Id", "Name", "Time", "Command", "CommandParams", "random_delay", "path", "volume", "weight",
};
// Tracks are XML elements, not attributes, so these are looked up among the keys of
// FileContents::mTracks, in the animation scene only.
const char* const kTracks[] = {"Time", "Interpolation", "Show", "Scale", "Position", "Pivot", "Rotation", "Opacity",
                               "ImagePath", "State", "File", "Volume", "Text", "TextColor"};
const char* const kCommands[] = {"play", "stop", "goto", "gotoandplay", "gotoandstop"};

// What one scene file names, read with the game's own XML reader.
struct FileContents {
    // Being sets, these record that a name occurs, not how often or where.
    std::set<std::string> mElements;
    std::set<std::string> mAttributes;
    // Values are pooled over all elements that carry the attribute, so a check on "path" or "Path"
    // can't tell which kind of element a value came from.
    std::map<std::string, std::set<std::string>> mValues; // attribute name -> values
    // Every start element gets an entry, not only tracks; the set stays empty for one that never
    // has a "value" attribute.
    std::map<std::string, std::set<std::string>> mTracks; // track element -> its "value"s
};

// Failures here are EXPECTs, so the caller still gets whatever was gathered. After a failed open
// the sets may be empty, and a later mValues.at() then throws, which gtest reports as a failure of
// that test.
FileContents Read(const std::string& path)
{
    FileContents contents;
    XMLParser parser;
    EXPECT_TRUE(parser.OpenFile(path)) << path;
    XMLElement element(false);
    while (parser.NextElement(&element)) {
        if (element.mKind != XMLElement::kStart)
            continue;
        contents.mElements.insert(element.mName);
        for (const auto& attribute : element.mAttributes) {
            contents.mAttributes.insert(attribute.first);
            contents.mValues[attribute.first].insert(attribute.second);
        }
        const char* value = nullptr;
        // With no "value" attribute, the bare operator[] in the other branch still creates the
        // key, so a track written without a value counts as used.
        if (element.FindAttribute("value", &value))
            contents.mTracks[element.mName].insert(value);
        else
            contents.mTracks[element.mName];
    }
    // NextElement returning false only ends the loop; this tells a normal end of the document from
    // a parse that broke off halfway.
    EXPECT_FALSE(parser.HasFailed()) << path;
    return contents;
}

// Gives each test its own archives, null renderer, recording sound manager and resource manager,
// so nothing is really drawn and sound calls can be read back from a log.
class ShowcaseDataTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A failed ASSERT in SetUp makes gtest skip the test body but still run TearDown, so no
        // test goes on with half the data loaded.
        ASSERT_TRUE(mPaks.IsMounted()) << mPaks.GetError();
        mRm->SetAtlasTexturePath("properties/atlases/textures");
        mRm->SetAtlasFilePath("");
        mRm->SetSoundManager(mSounds.get());
        // Ignores the font record and hands out a FixedWidthFont for every request. It has to be
        // set before the FontsRes group is loaded below.
        mRm->SetFontFactory([](const FontRes&) { return std::make_shared<FixedWidthFont>(); });
        for (const char* manifest : {"properties/KesaVoran_res.xml", "properties/KesaVoran_res_fonts.xml",
                                     "properties/KesaVoran_res_sounds.xml", "properties/SceneContents_res.xml",
                                     "properties/test/Showcase_res.xml"})
            ASSERT_TRUE(mRm->LoadManifest(manifest)) << manifest << ": " << mRm->GetErrorText();
        ASSERT_TRUE(mRm->LoadGroup("FontsRes")) << mRm->GetErrorText();
        SetGlobalResourceManager(mRm);
        // Keeps the keys and drops the wording, since the tests ask only whether a text id exists.
        PropertiesParser texts([this](const std::string& key, const std::wstring&) { mTexts.insert(key); });
        ASSERT_TRUE(texts.LoadFile("properties/test/ShowcaseTexts.xml")) << texts.GetErrorText();
        mOwner.mParticles = std::make_shared<PYX::pyxParticleManager>();
    }
    // The global set in SetUp would otherwise still name this test's manager when the next test
    // starts.
    void TearDown() override { SetGlobalResourceManager(nullptr); }

    // A picture id is declared and its file is in the archives.
    void ExpectImage(const std::string& id)
    {
        // The ASSERT returns from this helper only, so a missing record doesn't stop the caller's
        // loop and the remaining ids are still checked.
        ImageRes* record = mRm->FindImageRes(id);
        ASSERT_NE(nullptr, record) << id;
        // Manifest paths carry no extension: a record with path "a/b" is looked up as "a/b.png".
        EXPECT_NE(nullptr, mPaks.Paks().FindRecord(record->mPath + ".png")) << id << ": " << record->mPath;
    }

    std::shared_ptr<Scene> Load(const std::string& path)
    {
        std::shared_ptr<Scene> scene = Scene::Create();
        // The owner must be set before loading, because items and hidden objects are reported to
        // it while the scene loads. It is passed as a plain pointer, so the fixture has to outlive
        // the scene; the tests hold the scene in a local variable.
        scene->SetOwner(&mOwner);
        EXPECT_TRUE(scene->Load(path)) << path << ": " << scene->GetErrorText();
        return scene;
    }

    // Declaration order matters: members are built from top to bottom and destroyed in reverse.
    // mScoped takes the address of mRenderer and mSystem takes mSounds, so each must stay below
    // what it uses.
    ScopedGamePaks mPaks;
    NullRenderer mRenderer;
    ScopedAppRenderer mScoped{&mRenderer};
    std::shared_ptr<test::RecordingSoundManager> mSounds = std::make_shared<test::RecordingSoundManager>();
    test::SoundSystemScope mSystem{mSounds};
    std::shared_ptr<ResourceManager> mRm = std::make_shared<ResourceManager>();
    std::set<std::string> mTexts;
    test::RecordingTakeUseOwner mOwner;
};

TEST_F(ShowcaseDataTest, TheScenesUseEveryElementAttributeTrackAndCommand)
{
    // Opens a second, temporary set of archives without the test pack and expects the scene to be
    // missing from it.
    ASSERT_EQ(nullptr, ScopedGamePaks(false).Paks().FindRecord(kShowcase)) << "test scenes belong to the test pack";
    const FileContents showcase = Read(kShowcase);
    // Counting in a set gives 0 or 1, so 1u means "used at least once", not "used exactly once".
    for (const char* element : kElements)
        EXPECT_EQ(1u, showcase.mElements.count(element)) << element;
    for (const char* attribute : kAttributes)
        EXPECT_EQ(1u, showcase.mAttributes.count(attribute)) << attribute;
    // Both spellings of each alignment.
    for (const char* value : {"center", "right"})
        EXPECT_EQ(1u, showcase.mValues.at("ScreenAlign").count(value)) << value;
    for (const char* value : {"center", "bottom"})
        EXPECT_EQ(1u, showcase.mValues.at("ScreenVAlign").count(value)) << value;
    for (const char* value : {"left", "right"})
        EXPECT_EQ(1u, showcase.mValues.at("align").count(value)) << value;
    for (const char* value : {"top", "bottom"})
        EXPECT_EQ(1u, showcase.mValues.at("valign").count(value)) << value;

    // The loops above ask the showcase for every element and attribute; track names, their codes
    // and the command words are asked of this scene alone.
    const FileContents animation = Read(kAnimation);
    for (const char* track : kTracks)
        EXPECT_EQ(1u, animation.mTracks.count(track)) << track;
    for (const char* code : {"0", "1", "2"})
        EXPECT_EQ(1u, animation.mTracks.at("Interpolation").count(code)) << code;
    for (const char* state : {"2", "4"})
        EXPECT_EQ(1u, animation.mTracks.at("State").count(state)) << state;
    for (const char* command : kCommands)
        EXPECT_EQ(1u, animation.mValues.at("Command").count(command)) << command;
    EXPECT_EQ(1u, animation.mValues.at("random_delay").count("true"));
    EXPECT_EQ(1u, animation.mElements.count("graph"));
}

TEST_F(ShowcaseDataTest, EverythingTheScenesNameIsInTheData)
{
    for (const char* path : {kShowcase, kAnimation}) {
        SCOPED_TRACE(path);
        const FileContents file = Read(path);
        // An attribute the scene doesn't use yields an empty set, so its loop does nothing. Using
        // at() here would throw, as the two scenes need not share the same attributes.
        const auto values = [&](const char* attribute) {
            const auto found = file.mValues.find(attribute);
            return found == file.mValues.end() ? std::set<std::string>() : found->second;
        };
        for (const char* attribute : {"Path", "borderIm", "cornerIm", "UnhiddenImg", "Lay", "Icon", "Tex"}) {
            for (const std::string& id : values(attribute)) {
                // "Path" can name a picture or a particle effect, and the nine-character prefix
                // decides which map is asked. An id shorter than nine characters simply compares
                // unequal and is taken as a picture.
                if (id.compare(0, 9, "PARTICLE_") == 0)
                    EXPECT_EQ(1u, mRm->GetParticleMap().count(id)) << id;
                else
                    ExpectImage(id);
            }
        }
        // ImagePath is a track element, so its picture ids sit in mTracks and the attribute loop
        // above can't see them.
        const auto tracks = file.mTracks.find("ImagePath");
        if (tracks != file.mTracks.end()) {
            for (const std::string& id : tracks->second)
                ExpectImage(id);
        }
        // Sound ids come from three places: the PickUpSnd attribute, the path attribute and the
        // File track. Gathering them in one set checks each id once per scene; a path of "null"
        // names no sound and is left out.
        std::set<std::string> sounds = values("PickUpSnd");
        for (const std::string& id : values("path"))
            if (id != "null")
                sounds.insert(id);
        if (file.mTracks.count("File"))
            sounds.insert(file.mTracks.at("File").begin(), file.mTracks.at("File").end());
        for (const std::string& id : sounds)
            EXPECT_EQ(1u, mRm->GetSoundMap().count(id)) << id;
        for (const std::string& font : values("sFont"))
            EXPECT_NE(nullptr, mRm->FindFont(font)) << font;
        EXPECT_NE(nullptr, mRm->FindFont("FONT_DEFAULT"));
        // Text ids: the ones a text or a track names, and those written with the "L#" prefix.
        std::set<std::string> texts = values("InvNameID");
        // sText holds either literal wording or a text id. "L#TEST_A" is looked up as "TEST_A",
        // "TEST_A" as it stands, and anything else is taken as literal and not checked.
        for (const std::string& text : values("sText"))
            if (text.compare(0, 2, "L#") == 0 || text.compare(0, 5, "TEST_") == 0)
                texts.insert(text.compare(0, 2, "L#") == 0 ? text.substr(2) : text);
        // Values of a Text track are all taken as ids, with no prefix test or stripping.
        if (file.mTracks.count("Text"))
            texts.insert(file.mTracks.at("Text").begin(), file.mTracks.at("Text").end());
        for (const std::string& id : texts)
            EXPECT_EQ(1u, mTexts.count(id)) << id;
    }
}

TEST_F(ShowcaseDataTest, TheShowcaseLeavesNothingOutForATakeUseOwner)
{
    const std::shared_ptr<Scene> scene = Load(kShowcase);
    // Compares the whole list in order, so a clip that is dropped, added or moved in the scene
    // fails here and the list must change with it.
    EXPECT_EQ((std::vector<std::string>{"Sheet",   "Half",        "Wrapped", "Framed",  "Wave",    "Spin",
                                        "Pulse",   "Scroll",      "Glow",    "Plate",   "Breathe", "Shimmer",
                                        "Route",   "Sparkle",     "Scales",  "LowerScales", "Turned", "Centred",
                                        "Corner",  "Marked",      "Overlay", "Room",    "Values",  "Bell",
                                        "Blink",   "Badge1",      "MergedRoot", "Door"}),
              ChildNames(scene->GetRoot()));
    // Library templates are kept apart from the root's children, so they are compared on their
    // own, again in full and in order.
    EXPECT_EQ((std::vector<std::string>{"Badge", "Lamp", "Chest", "MergedTemplate", "Key"}),
              ChildNames(scene->GetLibrary()));
    EXPECT_NE(nullptr, scene->FindVar("ShowcaseVersion"));
    EXPECT_NE(nullptr, scene->FindVar("MergedVar"));
    EXPECT_NE(nullptr, scene->GetContentAs<TParticleControler>("_root.Sparkle"));
    EXPECT_NE(nullptr, scene->GetContentAs<cBezierPath>("_root.Route"));
    EXPECT_NE(nullptr, scene->GetContentAs<TSoundXAudio>("_root.Bell"));
    EXPECT_EQ(16, scene->GetContentAs<TClipVar>("_root.Values.Count")->GetInt());
    EXPECT_NE(nullptr, scene->GetContentAs<TTimeAnimation>("_root.Blink"));
    ASSERT_EQ(1u, scene->GetGraphs().size());
    EXPECT_FLOAT_EQ(50.0f, scene->GetGraphs()[0].FindNode("Gate")->mNeighbours.at(0)->mWeight);
    // The item and the hidden object went to the owner.
    ASSERT_EQ(5u, mOwner.mLog.size());
    // The log keeps call order. Entry 0 is the item and entry 4, the last of five, is the hidden
    // object; the three between are counted but not compared.
    EXPECT_EQ("CreateItemFromDef Key key ShowcaseKeyDef _root.Room", mOwner.mLog[0]);
    EXPECT_EQ("AddHiddenObject Coin _root.Room ShowcaseList TEST_SHOWCASE_TITLE", mOwner.mLog[4]);
}

TEST_F(ShowcaseDataTest, TheAnimationPlaysItsTracksAndCommandsWithoutEnd)
{
    // Loaded as their group would load them.
    for (const char* id : {"SND_COMMON_CLICK", "SND_COMMON_HO_START"})
        ASSERT_TRUE(mRm->LoadSound(static_cast<SoundRes*>(mRm->GetSoundMap().at(id).get()))) << id;
    // The two sounds are loaded by hand above because SetUp loads only the FontsRes group, and
    // they must be ready before the scene starts playing.
    const std::shared_ptr<Scene> scene = Load(kAnimation);
    const auto animation = scene->GetContentAs<TTimeAnimation>("_root.Anim");
    ASSERT_NE(nullptr, animation);
    EXPECT_EQ(3u, animation->GetTimelines().size());
    EXPECT_EQ(6u, animation->GetNamedFrames().size());
    ASSERT_EQ(1u, scene->GetGraphs().size());
    EXPECT_EQ(3u, scene->GetGraphs()[0].GetNodes().size());
    // The chime played on frame 10 and stopped on frame 40.
    for (int i = 0; i < 61; ++i)
        scene->Update(TTimeAnimation::kStep);

    // The recorder logs the numeric id the manager gave the sound, so the expected line is built
    // from GetSoundId. Exactly one entry after 61 steps means the sound started and wasn't started
    // again.
    EXPECT_EQ(1u, std::count(mSounds->mLog.begin(), mSounds->mLog.end(), "play " + std::to_string(
                                 mRm->GetSoundId("SND_COMMON_CLICK"))));
    // Minutes of play: the named frames keep it going, jumping and stopping, one step at a time.
    for (int i = 0; i < 60 * 60; ++i)
        scene->Update(TTimeAnimation::kStep);
    // By now 61 + 3600 = 3661 steps have run. A position that only counted upwards would be far
    // beyond 120, so staying within 0 to 120, both ends included, shows that it is held or sent
    // back.
    EXPECT_GE(animation->GetCurrentFrame(), 0);
    EXPECT_LE(animation->GetCurrentFrame(), 120);
}

} // namespace
} // namespace Mivo
