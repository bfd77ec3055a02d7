// Resource manifests: defaults and id prefixes, record attributes, animations, groups, the
// error texts with their line and file, and the Require... lookups.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "resource_test_fakes.h"
#include "support/DamagedCopies.h"
#include "resources/ResourceManager.h"
#include "scene/pyxParticleSystem.h"

using namespace Mivo;
using Mivo::test::ForEachDamagedCopy;
using Mivo::test::TempFolder;

namespace {

std::string Manifest(const std::string& body)
{
    return "<?xml version=\"1.0\"?>\n<ResourceManifest>\n" + body + "</ResourceManifest>\n";
}

// Records, defaults and errors pile up in mRm over the loads of one test, which the tests of
// carry-over use. Tests that need a clean start per case create their own manager and borrow only
// the folder and mFile.
class ManifestTest : public ::testing::Test {
protected:
    // Stores the path in mFile before reading, so that Located names the manifest loaded last. A
    // test with a second manifest passes another name to keep the two files apart.
    bool Load(const std::string& text, const std::string& name = "res.xml")
    {
        mFile = mDir.Write(name, text);
        return mRm.LoadManifest(mFile);
    }
    // Returns null for an unknown id, so a test can also check that a record is absent. The
    // pointer belongs to the manager's map and must not outlive it. The cast relies on the image
    // map holding only ImageRes records.
    ImageRes* Image(const std::string& id)
    {
        auto found = mRm.GetImageMap().find(id);
        return found == mRm.GetImageMap().end() ? nullptr : static_cast<ImageRes*>(found->second.get());
    }
    // Keeps the order of the group list but drops the kind of each record, so an image and a sound
    // with the same id show up as two equal strings.
    std::vector<std::string> GroupIds(const std::string& group)
    {
        std::vector<std::string> ids;
        for (BaseRes* record : mRm.GetGroupList(group))
            ids.push_back(record->mId);
        return ids;
    }
    // Builds the full text of an error raised while a manifest is being read. It takes the file
    // name from mFile, so a test that loads through its own manager must assign mFile first, or
    // the expected text names the wrong file.
    std::string Located(const std::string& message, int line)
    {
        return "ResourceManager::" + message + " on Line " + std::to_string(line) + " in File '" + mFile + "'";
    }

    // Declared before mRm, so it is destroyed after it: the folder outlives the manager that read
    // from it.
    TempFolder mDir;
    ResourceManager mRm;
    std::string mFile;
};

// An id comes from the explicit id attribute or else from the file name without folders and
// extension, and the prefix goes in front of either. The path is the default path plus the path
// attribute, with the extension kept.
TEST_F(ManifestTest, DefaultsAndIdPrefixesShapeIdsAndPaths)
{
    struct Case {
        std::string defaults; // attributes of SetDefaults, or empty for none
        std::string image;    // attributes of Image
        std::string id;
        std::string path;
    };
    const std::vector<Case> cases = {
        {"path=\"gfx\\\" idprefix=\"IMAGE_\"", "path=\"images/Gate.png\"", "IMAGE_Gate", "gfx/images/Gate.png"},
        {"path=\"gfx/\" idprefix=\"IMAGE_\"", "path=\"a/b.c/Gate\" id=\"G\"", "IMAGE_G", "gfx/a/b.c/Gate"},
        {"path=\"\" idprefix=\"A/\"", "path=\"x.png\"", "Ax", "x.png"},
        {"path=\"gfx//\"", "path=\"y.jpg\"", "y", "gfx//y.jpg"},
        {"", "path=\"plain\"", "plain", "plain"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.defaults + " / " + c.image);
        // Defaults survive from one manifest to the next, so a shared manager would carry the
        // prefix of an earlier row into the last one, which has no SetDefaults to replace it.
        ResourceManager rm;
        std::string body = "<Resources id=\"G\">\n";
        if (!c.defaults.empty())
            body += "<SetDefaults " + c.defaults + "/>\n";
        body += "<Image " + c.image + "/>\n</Resources>\n";
        std::string file = mDir.Write("defaults.xml", Manifest(body));
        ASSERT_TRUE(rm.LoadManifest(file)) << rm.GetErrorText();
        auto found = rm.GetImageMap().find(c.id);
        // Must stop the test here, because the next lines dereference the iterator.
        ASSERT_NE(found, rm.GetImageMap().end());
        EXPECT_EQ(found->second->mPath, c.path);
        EXPECT_EQ(found->second->mGroup, "G");
    }
}

TEST_F(ManifestTest, DefaultsHoldAcrossSectionsAndManifests)
{
    // SetDefaults stands only in section A, yet section B and the second manifest still get its
    // folder and prefix. The default path snd has no trailing slash, and one is added when
    // joining: snd/one.wav.
    ASSERT_TRUE(Load(Manifest("<Resources id=\"A\">\n<SetDefaults path=\"snd\" idprefix=\"SND_\"/>\n"
                              "<Sound path=\"one.wav\"/>\n</Resources>\n<Resources id=\"B\">\n"
                              "<Sound path=\"two\"/>\n</Resources>\n")));
    // This section has no id and is accepted only because an earlier one named a group. On a fresh
    // manager the same omission fails with "No id specified in section Resources."
    ASSERT_TRUE(Load(Manifest("<Resources>\n<Sound path=\"three\"/>\n</Resources>\n"), "second.xml"));
    const auto& sounds = mRm.GetSoundMap();
    ASSERT_EQ(sounds.size(), 3u);
    EXPECT_EQ(sounds.at("SND_one")->mPath, "snd/one.wav");
    EXPECT_EQ(sounds.at("SND_two")->mGroup, "B");
    // A section without id goes on with the group named last.
    EXPECT_EQ(sounds.at("SND_three")->mGroup, "B");
    EXPECT_EQ(sounds.at("SND_three")->mPath, "snd/three");
}

// Numbers are read from the leading part of the text: " 2" gives 2 and "3x" gives 3. Flags accept
// both "true" and "1".
TEST_F(ManifestTest, ImageAndFontAttributesAndTheirDefaults)
{
    ASSERT_TRUE(Load(Manifest(
        "<Resources id=\"G\">\n"
        "<Image path=\"plain\"/>\n"
        "<Image path=\"full\" rows=\" 2\" cols=\"3x\" iPhoneSpecific=\"true\" pcOnly=\"1\" iPhoneScale=\"0.5\" "
        "W=\"40.5\" H=\"20\" HotSpotX=\"-4\" HotSpotY=\"7\"/>\n"
        "<Image path=\"junk\" rows=\"abc\"/>\n"
        "<Font path=\"f\" corScaleX=\"1.5\" corScaleY=\"0.75\" upper=\"true\" filtering=\"true\" "
        "correctCharWidths=\"true\"/>\n"
        "<Font path=\"g\"/>\n"
        "</Resources>\n")));
    ImageRes* plain = Image("plain");
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->mKind, BaseRes::kImage);
    EXPECT_EQ(plain->mRows, 1);
    EXPECT_EQ(plain->mCols, 1);
    // A width or height that the manifest does not give is marked by -1, not by 0.
    EXPECT_FLOAT_EQ(plain->mW, -1.0f);
    EXPECT_FLOAT_EQ(plain->mH, -1.0f);
    EXPECT_FLOAT_EQ(plain->mIPhoneScale, 0.46875f);
    EXPECT_FALSE(plain->mIPhoneSpecific);
    EXPECT_FALSE(plain->mPcOnly);
    EXPECT_EQ(plain->mHotSpotX, 0);
    EXPECT_EQ(plain->mAnimation.mType, ImageAnimation::kNone);
    EXPECT_FLOAT_EQ(plain->mCellWidth, 1.0f);

    ImageRes* full = Image("full");
    ASSERT_NE(full, nullptr);
    EXPECT_EQ(full->mRows, 2);
    EXPECT_EQ(full->mCols, 3);
    EXPECT_TRUE(full->mIPhoneSpecific);
    EXPECT_TRUE(full->mPcOnly);
    EXPECT_FLOAT_EQ(full->mIPhoneScale, 0.5f);
    EXPECT_FLOAT_EQ(full->mW, 40.5f);
    EXPECT_FLOAT_EQ(full->mH, 20.0f);
    EXPECT_EQ(full->mHotSpotX, -4);
    EXPECT_EQ(full->mHotSpotY, 7);
    // A missing rows attribute means 1, but one without a readable number gives 0, so code that
    // uses the grid must cope with zero rows.
    EXPECT_EQ(Image("junk")->mRows, 0);

    auto* font = static_cast<FontRes*>(mRm.GetFontMap().at("f").get());
    EXPECT_EQ(font->mKind, BaseRes::kFont);
    EXPECT_FLOAT_EQ(font->mCorScaleX, 1.5f);
    EXPECT_FLOAT_EQ(font->mCorScaleY, 0.75f);
    EXPECT_TRUE(font->mUpper && font->mFiltering && font->mCorrectCharWidths);
    auto* plainFont = static_cast<FontRes*>(mRm.GetFontMap().at("g").get());
    EXPECT_FLOAT_EQ(plainFont->mCorScaleX, 1.0f);
    EXPECT_FALSE(plainFont->mUpper || plainFont->mFiltering || plainFont->mCorrectCharWidths);
    // Reading the manifest only declares the font; the font object itself stays empty.
    EXPECT_FALSE(plainFont->mFont);
}

// Each kind of resource has its own map, so an image and a sound may share an id without counting
// as a duplicate.
TEST_F(ManifestTest, RecordKindsAndTheSameIdInTwoMaps)
{
    ASSERT_TRUE(Load(Manifest("<Resources id=\"G\">\n<Image path=\"x\" id=\"SAME\"/>\n<Sound path=\"x\" id=\"SAME\"/>\n"
                              "<Music path=\"music/theme\" id=\"MUSIC_THEME\"/>\n</Resources>\n")));
    EXPECT_EQ(mRm.GetSoundMap().at("SAME")->mKind, BaseRes::kSound);
    // -1 is the sound id of a record that is declared but not loaded.
    EXPECT_EQ(static_cast<SoundRes*>(mRm.GetSoundMap().at("SAME").get())->mSoundId, -1);
    EXPECT_EQ(mRm.GetMusicMap().at("MUSIC_THEME")->mKind, BaseRes::kMusic);
    // For music, the lookup hands back the path of the record.
    EXPECT_EQ(mRm.RequireMusic("MUSIC_THEME"), "music/theme");
    EXPECT_TRUE(mRm.HasImage("SAME"));
    EXPECT_FALSE(mRm.HasImage("same"));
}

// One row of the animation table: the attributes of a single Image and the state and frames
// expected from them.
struct AnimCase {
    const char* attributes;
    int type;
    // Cell shown at each step. Empty means that the step number is the cell itself.
    std::vector<int> frameMap;
    // Duration of each step. Empty means that the one framedelay holds for all steps, so no list
    // is stored.
    std::vector<int> delays;
    int total;
    std::vector<std::pair<int, int>> frames; // time -> cell
};

TEST_F(ManifestTest, EveryAnimationKind)
{
    // The first row has 2 x 3 = 6 cells. Pingpong runs 0 to 5 and back to 1 without repeating
    // either end, which makes 10 steps of 5, or 50 in total. Time 52 wraps to 2 and shows cell 0;
    // time 17 is in step 3; time 30 is in step 6, which is cell 4 on the way back.
    const std::vector<AnimCase> cases = {
        {"rows=\"2\" cols=\"3\" anim=\"pingpong\" framedelay=\"5\"",
         ImageAnimation::kPingPong,
         {0, 1, 2, 3, 4, 5, 4, 3, 2, 1},
         {},
         50,
         {{52, 0}, {17, 3}, {0, 0}, {49, 1}, {30, 4}}},
        {"cols=\"4\" anim=\"once\" framedelay=\"10\"", ImageAnimation::kOnce, {}, {}, 40, {{1000, 3}, {39, 3}, {15, 1}}},
        {"cols=\"2\" anim=\"once\" framedelay=\"7\" perframedelay=\"0,20\"",
         ImageAnimation::kOnce,
         {},
         {7, 20},
         27,
         {{5, 0}, {7, 1}, {26, 1}, {27, 1}}},
        {"cols=\"3\" anim=\"loop\" framedelay=\"2\"", ImageAnimation::kLoop, {}, {}, 6, {{0, 0}, {5, 2}, {6, 0}, {13, 0}}},
        {"cols=\"3\" anim=\"loop\" framedelay=\"2\" begindelay=\"10\" enddelay=\"4\"",
         ImageAnimation::kLoop,
         {},
         {10, 2, 4},
         16,
         {{9, 0}, {10, 1}, {12, 2}, {16, 0}}},
        {"cols=\"3\" anim=\"pingpong\" framedelay=\"1\" pongdelay=\"5\"",
         ImageAnimation::kPingPong,
         {0, 1, 2, 1},
         {1, 1, 5, 1},
         8,
         {{2, 2}, {6, 2}, {7, 1}}},
        {"cols=\"4\" anim=\"loop\" framemap=\"3,,1\" framedelay=\"3\"",
         ImageAnimation::kLoop,
         {3, 0, 1},
         {},
         9,
         {{0, 3}, {3, 0}, {8, 1}}},
        {"cols=\"4\" anim=\"none\" framedelay=\"9\"", ImageAnimation::kNone, {}, {}, 0, {{100, 0}}},
        // Time before the start shows the first frame.
        {"cols=\"4\" anim=\"loop\" framedelay=\"2\"", ImageAnimation::kLoop, {}, {}, 8, {{-1, 0}, {-7, 0}}},
        {"cols=\"3\" anim=\"pingpong\" framedelay=\"2\"", ImageAnimation::kPingPong, {0, 1, 2, 1}, {}, 8, {{-3, 0}}},
    };
    for (const AnimCase& c : cases) {
        SCOPED_TRACE(c.attributes);
        // Each row declares the same id, so a shared manager would reject the second row as a
        // duplicate.
        ResourceManager rm;
        std::string file = mDir.Write(
            "anim.xml", Manifest(std::string("<Resources id=\"G\">\n<Image path=\"a\" ") + c.attributes +
                                 "/>\n</Resources>\n"));
        ASSERT_TRUE(rm.LoadManifest(file)) << rm.GetErrorText();
        const ImageAnimation& a = static_cast<ImageRes*>(rm.GetImageMap().at("a").get())->mAnimation;
        EXPECT_EQ(a.mType, c.type);
        // A framemap sets the number of steps in place of the grid: "3,,1" gives three steps on a
        // four-column image, and the blank entry reads as cell 0.
        EXPECT_EQ(a.mFrameMap, c.frameMap);
        // A zero entry in perframedelay falls back to framedelay, so "0,20" with 7 gives 7 and 20.
        // begindelay and enddelay replace the first and last entry: 10, 2, 4. pongdelay replaces
        // the delay at the turning point, here the third of 1, 1, 5, 1.
        EXPECT_EQ(a.mPerFrameDelays, c.delays);
        // The total is the sum of the step durations, such as 10 + 2 + 4 = 16, and it is 0 for an
        // image that does not animate.
        EXPECT_EQ(a.mTotalDuration, c.total);
        // With delays 10, 2, 4 time 10 shows cell 1, time 12 cell 2, and time 16 wraps to cell 0.
        // A "once" animation does not wrap but holds its last cell, so time 1000 still shows cell
        // 3 of four.
        for (auto [time, cell] : c.frames)
            EXPECT_EQ(a.GetFrame(time), cell) << "time " << time;
    }
}

TEST_F(ManifestTest, KeywordsAreCaseSensitive)
{
    struct Case {
        std::string body;
        std::string message;
        int line;
    };
    // An element name in the wrong case is an unknown section, while an attribute name in the
    // wrong case counts as absent, so Path leads to "No path specified." and ID to the missing id
    // error.
    const std::vector<Case> cases = {
        {"<Resources id=\"G\">\n<Image path=\"a\" anim=\"Loop\"/>\n</Resources>\n", "Invalid animation type.", 4},
        {"<Resources id=\"G\">\n<image path=\"a\"/>\n</Resources>\n", "Invalid Section 'image'", 4},
        {"<Resources id=\"G\">\n<Image Path=\"a\"/>\n</Resources>\n", "No path specified.", 4},
        {"<resources id=\"G\">\n</resources>\n", "Invalid Section 'resources'", 3},
        {"<Resources ID=\"G\">\n</Resources>\n", "No id specified in section Resources.", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        ResourceManager rm;
        // Set by hand because the load goes through the local manager, while Located still reads
        // mFile.
        mFile = mDir.Write("case.xml", Manifest(c.body));
        EXPECT_FALSE(rm.LoadManifest(mFile));
        EXPECT_TRUE(rm.HadError());
        EXPECT_EQ(rm.GetErrorText(), Located(c.message, c.line));
    }
    // "none" ignores the delay attributes; an unknown anim value leaves its record registered.
    ResourceManager rm;
    mFile = mDir.Write("case2.xml", Manifest("<Resources id=\"G\">\n<Image path=\"a\" anim=\"Loop\"/>\n</Resources>\n"));
    EXPECT_FALSE(rm.LoadManifest(mFile));
    EXPECT_TRUE(rm.HasImage("a"));
}

// Both images take the id "a" from their file names although their folders differ. The sound "a"
// between them is no conflict, since it goes into another map.
TEST_F(ManifestTest, DuplicateIdFailsWithLineAndFileAndKeepsTheFirst)
{
    EXPECT_FALSE(Load(Manifest("<Resources id=\"G\">\n<Image path=\"first/a.png\"/>\n<Sound path=\"a\"/>\n"
                               "<Image path=\"second/a.png\"/>\n<Image path=\"later\"/>\n</Resources>\n")));
    EXPECT_EQ(mRm.GetErrorText(), Located("Resource already defined.", 6));
    EXPECT_EQ(Image("a")->mPath, "first/a.png");
    // Reading stopped at the error; what came before stays registered.
    EXPECT_EQ(Image("later"), nullptr);
    // These are the first image and the sound; the rejected image did not enter the group either.
    EXPECT_EQ(GroupIds("G"), (std::vector<std::string>{"a", "a"}));
    // Outside a manifest a failure is the bare message.
    EXPECT_THROW(mRm.RequireSound("nothing"), ResourceManagerException);
    // The failed read has ended by now, so neither the ResourceManager:: prefix nor a line and
    // file is added, and the new message replaces the old one.
    EXPECT_EQ(mRm.GetErrorText(), "Sound resource not found: nothing");
}

TEST_F(ManifestTest, StructureErrors)
{
    struct Case {
        // The whole document, not just the body.
        std::string text;
        std::string message;
        int line;
    };
    const std::vector<Case> cases = {
        {Manifest("<Resources id=\"G\">\n<Image path=\"a\"><Extra/></Image>\n</Resources>\n"), "Unexpected element found.",
         4},
        {Manifest("<Resources id=\"G\">\nstray words\n<Image path=\"a\"/>\n</Resources>\n"),
         "Element Not Expected 'stray words\n'", 5},
        {Manifest("<Resources id=\"G\">\n<Image path=\"a\"/>\n</Resources>\n<Other/>\n"), "Invalid Section 'Other'", 6},
        {Manifest("<Resources id=\"\">\n</Resources>\n"), "No id specified in section Resources.", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ResourceManager rm;
        mFile = mDir.Write("structure.xml", c.text);
        EXPECT_FALSE(rm.LoadManifest(mFile));
        EXPECT_EQ(rm.GetErrorText(), Located(c.message, c.line));
    }
}

TEST_F(ManifestTest, WrongOrMissingRoot)
{
    // Another root is reported, but its sections are still read.
    EXPECT_FALSE(Load("<Manifest>\n<Resources id=\"G\">\n<Image path=\"a\"/>\n</Resources>\n</Manifest>\n"));
    EXPECT_TRUE(mRm.HasImage("a"));
    EXPECT_TRUE(mRm.HadError());

    ResourceManager empty;
    mFile = mDir.Write("empty.xml", "");
    EXPECT_FALSE(empty.LoadManifest(mFile));
    // A prefix test: rfind from position 0 can only match at the start. Just the beginning of the
    // message is fixed here, not the line and file after it.
    EXPECT_EQ(empty.GetErrorText().rfind("ResourceManager::Expecting ResourceManifest tag", 0), 0u)
        << empty.GetErrorText();

    // Not found, then no root, then the parser's own (empty) text at line 1 of no file (a parser
    // keeps the name only of a file it opened): the last stays.
    ResourceManager missing;
    EXPECT_FALSE(missing.LoadManifest(mDir.Path() + "/nothing_here.xml"));
    EXPECT_TRUE(missing.HadError());
    EXPECT_EQ(missing.GetErrorText(), "ResourceManager:: on Line 1");
}

TEST_F(ManifestTest, GroupsCollectSectionsAndPutFontsFirst)
{
    ASSERT_TRUE(Load(Manifest("<Resources id=\"G\">\n<Image path=\"i1\"/>\n<Image path=\"i2\"/>\n<Font path=\"f1\"/>\n"
                              "</Resources>\n<Resources id=\"H\">\n<Sound path=\"s\"/>\n</Resources>\n"
                              "<Resources id=\"G\">\n<Sound path=\"s2\"/>\n<Font path=\"f2\"/>\n</Resources>\n")));
    // Each font is put at the front of its group when it is read, so the font read last comes
    // first: f1, then f2 before it. Other records keep reading order, and the second section with
    // id G extends the first.
    EXPECT_EQ(GroupIds("G"), (std::vector<std::string>{"f2", "f1", "i1", "i2", "s2"}));
    EXPECT_EQ(GroupIds("H"), (std::vector<std::string>{"s"}));
    EXPECT_EQ(mRm.CountGroupResources("G"), 5);
    // An empty group name counts the records of all groups: 5 in G and 1 in H.
    EXPECT_EQ(mRm.CountGroupResources(""), 6);
}

// The result of LoadManifest concerns that one read only, while HadError stays set once something
// has failed. Callers that want to know about a single manifest must use the return value.
TEST_F(ManifestTest, AnEarlierErrorDoesNotFailALaterCleanManifest)
{
    EXPECT_FALSE(Load(Manifest("<Resources id=\"G\">\n<Image path=\"a\"/>\n<Image path=\"a\"/>\n</Resources>\n")));
    EXPECT_TRUE(Load(Manifest("<Resources id=\"H\">\n<Image path=\"b\"/>\n</Resources>\n"), "clean.xml"));
    EXPECT_TRUE(mRm.HadError());
}

TEST_F(ManifestTest, ParticlesKeepTheirDescriptionAndHandOutCopies)
{
    std::ostringstream description;
    PYX::TPyxParticleSystemInfo settings;
    // This value goes through the file and is looked for again in the copy at the end, which shows
    // that the settings were really read from disk.
    settings.nEmission = 12.0f;
    PYX::SaveInfoXml(description, settings);
    mDir.Write("fx/sparks.psi", description.str());
    // The description is opened while the manifest is read, so the default path has to point into
    // the temporary folder. The prefix applies to explicit ids as well: SPARKS becomes
    // PARTICLE_SPARKS.
    EXPECT_FALSE(Load(Manifest("<Resources id=\"FX\">\n<SetDefaults path=\"" + mDir.Path() +
                               "/fx\" idprefix=\"PARTICLE_\"/>\n<Particle path=\"sparks.psi\" id=\"SPARKS\"/>\n"
                               "<Particle path=\"gone.psi\" id=\"GONE\"/>\n<Image path=\"after\"/>\n</Resources>\n")));
    // The missing file is reported, but reading went on.
    EXPECT_EQ(mRm.GetErrorText(), Located("Particle file not found", 6));
    EXPECT_TRUE(mRm.HasImage("PARTICLE_after"));

    auto* sparks = static_cast<ParticleRes*>(mRm.GetParticleMap().at("PARTICLE_SPARKS").get());
    EXPECT_EQ(sparks->mKind, BaseRes::kParticle);
    ASSERT_TRUE(sparks->mDesc);
    EXPECT_EQ(sparks->mDesc->mName, "PARTICLE_SPARKS");
    // The record keeps the original and RequireParticle hands out copies of it, so a caller that
    // changes its particle system leaves the record as it was.
    EXPECT_FALSE(sparks->mDesc->IsCopy());

    auto first = mRm.RequireParticle("PARTICLE_SPARKS");
    auto second = mRm.RequireParticle("PARTICLE_SPARKS");
    ASSERT_TRUE(first && second);
    EXPECT_NE(first, second);
    EXPECT_NE(first, sparks->mDesc);
    EXPECT_TRUE(first->IsCopy());
    EXPECT_EQ(first->mName, "PARTICLE_SPARKS");
    EXPECT_EQ(first->GetInfo().nEmission, 12.0f);

    // A particle whose file is missing is still registered, but with an empty description. The
    // lookup below treats it like an unknown id and throws.
    EXPECT_FALSE(static_cast<ParticleRes*>(mRm.GetParticleMap().at("PARTICLE_GONE").get())->mDesc);
    try {
        mRm.RequireParticle("PARTICLE_GONE");
        FAIL() << "no exception";
    } catch (const ResourceManagerException& e) {
        EXPECT_EQ(e.mMessage, "Particle resource not found: PARTICLE_GONE");
    }
}

TEST_F(ManifestTest, RequireLookupsThrowTheBareMessage)
{
    ASSERT_TRUE(Load(Manifest("<Resources id=\"G\">\n<Sound path=\"s\" id=\"SND_S\"/>\n<Font path=\"f\" id=\"FONT_F\"/>\n"
                              "</Resources>\n")));
    struct Case {
        std::function<void()> call;
        std::string message;
    };
    // The calls are wrapped in lambdas so that one loop can check them all. An empty id gets no
    // special treatment; it just leaves nothing after the colon.
    const std::vector<Case> cases = {
        {[&] { mRm.RequireSound("SND_X"); }, "Sound resource not found: SND_X"},
        {[&] { mRm.RequireFont("FONT_X"); }, "Font resource not found: FONT_X"},
        {[&] { mRm.RequireMusic("MUSIC_X"); }, "Music resource not found: MUSIC_X"},
        {[&] { mRm.RequireParticle("PARTICLE_X"); }, "Particle resource not found: PARTICLE_X"},
        {[&] { mRm.RequireImage(""); }, "Image resource not found: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        try {
            c.call();
            // Records the failure without leaving the test, so the remaining rows still run.
            ADD_FAILURE() << "no exception";
        } catch (const ResourceManagerException& e) {
            EXPECT_EQ(e.mMessage, c.message);
            EXPECT_STREQ(e.what(), c.message.c_str());
            // A throwing lookup also stores its message as the manager's error text, so both ways
            // of asking agree.
            EXPECT_EQ(mRm.GetErrorText(), c.message);
        }
    }
    // Declared but not loaded: no throw.
    EXPECT_EQ(mRm.RequireSound("SND_S"), -1);
    EXPECT_EQ(mRm.RequireFont("FONT_F"), nullptr);
}

// A manifest read that ends by an exception (here from an overridden parse operation) leaves no
// parser behind: later errors carry the bare message.
TEST_F(ManifestTest, AnAbortedReadLeavesNoParserBehind)
{
    // Throws from inside the read, at a point where the parser is in use.
    class ThrowingManager : public ResourceManager {
    public:
        bool ParseSoundResource(XMLElement&) override { throw std::runtime_error("parse aborted"); }
    };
    ThrowingManager rm;
    // The image stands before the sound so that one record is complete when the exception comes;
    // it must survive.
    mFile = mDir.Write("throws.xml", Manifest("<Resources id=\"G\">\n<Image path=\"i\"/>\n<Sound path=\"s\"/>\n"
                                             "</Resources>\n"));
    EXPECT_THROW(rm.LoadManifest(mFile), std::runtime_error);
    // Fail adds line and file while a parser is active. The bare text expected next shows that the
    // parser was cleared although LoadManifest left by an exception.
    rm.Fail("After the read");
    EXPECT_EQ(rm.GetErrorText(), "After the read");
    EXPECT_TRUE(rm.HasImage("i"));
    // The manager reads the next manifest as usual.
    EXPECT_FALSE(rm.LoadManifest(mDir.Write("bad.xml", Manifest("<Other/>\n"))));
    // Written out by hand because mFile still names throws.xml, which Located would put into the
    // text.
    EXPECT_EQ(rm.GetErrorText(), "ResourceManager::Invalid Section 'Other' on Line 3 in File '" + mDir.Path() + "/bad.xml'");
}

// Every damaged copy of a small manifest, and hostile numbers in the animation attributes, end in
// true or in a located error, and leave animations that answer a frame for any time.
TEST_F(ManifestTest, DamagedManifestsFailCleanly)
{
    // Uses as many features as a small text can hold, so that damage reaches the code for
    // defaults, grids, delay lists, frame maps and several sections.
    const std::string valid = Manifest(
        "<Resources id=\"G\">\n<SetDefaults path=\"gfx\" idprefix=\"I_\"/>\n"
        "<Image path=\"a.png\" rows=\"2\" cols=\"3\" anim=\"pingpong\" framedelay=\"5\" pongdelay=\"7\"/>\n"
        "<Image path=\"b\" cols=\"4\" anim=\"loop\" perframedelay=\"1,2,30\" framemap=\"3,1\" enddelay=\"9\"/>\n"
        "<Sound path=\"s\"/><Font path=\"f\" upper=\"true\"/>\n</Resources>\n"
        "<Resources id=\"H\"><Music path=\"m\" id=\"M\"/></Resources>\n");
    // The undamaged text has to load first; otherwise the copies would all fail for the same
    // reason and test little.
    ASSERT_TRUE(Load(valid)) << mRm.GetErrorText();

    // Loads the bytes into a fresh manager. Either result is accepted, but a failure must carry
    // the prefix of an error raised during a read.
    auto check = [this](const std::string& bytes, const std::string& what) {
        SCOPED_TRACE(what);
        ResourceManager rm;
        mFile = mDir.Write("damaged.xml", bytes);
        if (!rm.LoadManifest(mFile)) {
            EXPECT_EQ(rm.GetErrorText().rfind("ResourceManager::", 0), 0u) << rm.GetErrorText();
        }
        // Runs after failed loads too, since records read before the error stay registered and can
        // still be asked for frames.
        for (const auto& entry : rm.GetImageMap()) {
            const ImageAnimation& a = static_cast<ImageRes*>(entry.second.get())->mAnimation;
            // The ends of the int range, a time before the start, and ordinary times. The frame
            // itself is not compared; the call only has to return.
            for (int t : {INT_MIN, -1, 0, 1, 17, 1000, INT_MAX})
                a.GetFrame(t);
        }
    };
    ForEachDamagedCopy(valid, check);

    // Numbers whose products or sums leave the int range: 65536 x 65536 is 2^32, which would wrap
    // to 0 in 32 bits, and a pingpong over 2147483647 rows needs nearly twice as many steps.
    // Others give negative delays or cell numbers too large for an int. Two rows are picked by
    // index below, so keep their positions.
    const char* hostile[] = {
        "rows=\"65536\" cols=\"65536\" anim=\"pingpong\"",
        "rows=\"-65536\" cols=\"-65536\" anim=\"loop\" enddelay=\"3\"",
        "rows=\"2147483647\" anim=\"pingpong\" pongdelay=\"2\"",
        "cols=\"4000000\" anim=\"once\" begindelay=\"1\"",
        "cols=\"3\" anim=\"loop\" framedelay=\"2147483647\"",
        "cols=\"3\" anim=\"loop\" perframedelay=\"2147483647,2147483647,2147483647\"",
        "cols=\"2\" anim=\"loop\" begindelay=\"2147483647\" enddelay=\"2147483647\"",
        "cols=\"2\" anim=\"once\" framemap=\"-2147483648,99999999999\" framedelay=\"-5\"",
    };
    for (const char* attributes : hostile)
        check(Manifest(std::string("<Resources id=\"G\">\n<Image path=\"a\" ") + attributes + "/>\n</Resources>\n"),
              attributes);
    // An animated grid too large for its frame list is refused; its record stays registered.
    ResourceManager large;
    mFile = mDir.Write("large.xml", Manifest("<Resources id=\"G\">\n<Image path=\"a\" " + std::string(hostile[0]) +
                                             "/>\n</Resources>\n"));
    EXPECT_FALSE(large.LoadManifest(mFile));
    EXPECT_EQ(large.GetErrorText(), Located("Invalid animation cell count.", 4));
    EXPECT_TRUE(large.HasImage("a"));
    ResourceManager wide;
    mFile = mDir.Write("wide.xml", Manifest("<Resources id=\"G\">\n<Image path=\"a\" " + std::string(hostile[4]) +
                                            "/>\n</Resources>\n"));
    ASSERT_TRUE(wide.LoadManifest(mFile));
    // Three steps of 2147483647 add up to 6442450941, so the total stops at INT_MAX instead of
    // wrapping to a wrong or negative length.
    EXPECT_EQ(static_cast<ImageRes*>(wide.GetImageMap().at("a").get())->mAnimation.mTotalDuration, INT_MAX);
}

} // namespace
