// Resource loading and lookup: images by id or path, cell sizes, transient images, atlas files
// and shared pages, sounds, fonts and group loading order.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "resource_test_fakes.h"
#include "support/DamagedCopies.h"
#include "resources/ResourceManager.h"

using namespace Mivo;
using namespace Mivo::test;

namespace {

// Adds the root element, so that a test states only its Resources sections.
std::string LoadingManifest(const std::string& body)
{
    return "<?xml version=\"1.0\"?>\n<ResourceManifest>\n" + body + "</ResourceManifest>\n";
}

// Runs a real manager against a fake renderer whose disk logs each request. The tests compare that
// log with the records to tell a file that was read from an image that was already there.
class LoadingTest : public ::testing::Test {
protected:
    LoadingTest() : mScoped(&mRenderer) {}

    void LoadManifest(const std::string& body)
    {
        // The counter gives each manifest a new file name, so a derived fixture and its test can
        // both load one into the same manager.
        std::string file = mDir.Write("res" + std::to_string(mCount++) + ".xml", LoadingManifest(body));
        // ASSERT is possible because this method returns nothing, even when a constructor calls
        // it. A failure leaves only this method; the caller goes on.
        ASSERT_TRUE(mRm.LoadManifest(file)) << mRm.GetErrorText();
    }
    std::string WriteAtlas(const std::string& name, const std::string& text) { return mDir.Write(name, text); }
    // Finds the record without loading or declaring anything, unlike GetImage. An undeclared id
    // gives null.
    ImageRes* Record(const std::string& id)
    {
        auto found = mRm.GetImageMap().find(id);
        return found == mRm.GetImageMap().end() ? nullptr : static_cast<ImageRes*>(found->second.get());
    }
    FakeDisk& Disk() { return mRenderer.mDisk; }

    TempFolder mDir;
    FakeRenderer mRenderer;
    ScopedAppRenderer mScoped;
    // Outlives the manager, which releases its sounds when it goes.
    FakeSoundManager mSounds;
    ResourceManager mRm;
    int mCount = 0;
};

TEST_F(LoadingTest, ImagesLoadOnceAndFindTheirRecord)
{
    Disk().Add("gfx/black", 64, 32);
    LoadManifest("<Resources id=\"G\">\n<SetDefaults path=\"gfx\" idprefix=\"IMAGE_\"/>\n"
                 "<Image path=\"black\" id=\"BLACK_PIXEL\" rows=\"2\" cols=\"4\"/>\n</Resources>\n");

    EXPECT_EQ(mRm.GetImage(""), nullptr);
    // An empty id is turned away before the disk is asked, and nothing is declared from it as a
    // path.
    EXPECT_TRUE(Disk().GetLog().empty());

    Image* image = mRm.GetImage("IMAGE_BLACK_PIXEL");
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(mRm.GetImage("IMAGE_BLACK_PIXEL"), image);
    // The second request was answered from the record, so the file was read once.
    EXPECT_EQ(Disk().Count("image gfx/black"), 1);

    ImageRes* record = Record("IMAGE_BLACK_PIXEL");
    EXPECT_EQ(image->mResource, static_cast<ImageRecord*>(record));
    // The 64 x 32 picture has 4 columns and 2 rows: 64 / 4 and 32 / 2 both give 16.
    EXPECT_FLOAT_EQ(record->mCellWidth, 16.0f);
    EXPECT_FLOAT_EQ(record->mCellHeight, 16.0f);
    EXPECT_EQ(mRm.RequireImage("IMAGE_BLACK_PIXEL"), image);
}

TEST_F(LoadingTest, UndeclaredIdsAreTakenAsPaths)
{
    Disk().Add("gfx/Thing", 8, 8);
    Image* image = mRm.GetImage("gfx/Thing.png");
    ASSERT_NE(image, nullptr);
    // The record's id is the path without its extension, with the case of the first request kept.
    ImageRes* record = Record("gfx/Thing");
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->mPath, "gfx/Thing");
    EXPECT_TRUE(record->mGroup.empty());

    // Any case, either separator and any extension find the same record.
    size_t records = mRm.GetImageMap().size();
    // Finding the record again keeps the map at its size; a new record for each spelling would
    // load the same file several times.
    EXPECT_EQ(mRm.GetImage("GFX\\thing.jpg"), image);
    EXPECT_EQ(mRm.GetImageMap().size(), records);
    EXPECT_EQ(Disk().Count("image gfx/Thing"), 1);
}

TEST_F(LoadingTest, DeclaredPathsAreFoundInAnyCaseAndSeparator)
{
    Disk().Add("Images/Gate", 4, 4);
    LoadManifest("<Resources id=\"G\">\n<Image path=\"Images/Gate\" id=\"IMAGE_GATE\"/>\n</Resources>\n");
    Image* byPath = mRm.GetImage("images\\GATE.png");
    ASSERT_NE(byPath, nullptr);
    EXPECT_EQ(mRm.GetImage("IMAGE_GATE"), byPath);
    EXPECT_EQ(mRm.FindImageResByPath("IMAGES/gate", "IMAGE_GATE"), Record("IMAGE_GATE"));
    // The path matches but the id does not. Both have to fit, which matters where several ids
    // share one path.
    EXPECT_EQ(mRm.FindImageResByPath("IMAGES/gate", "OTHER"), nullptr);
}

TEST_F(LoadingTest, MissingFilesGiveImagesWithoutTexture)
{
    // Neither declared nor on disk: an image object without texture, no exception, no error.
    Image* image = mRm.RequireImage("nowhere/missing.png");
    // RequireImage objects only to a missing image object, and one exists here even though it has
    // no texture.
    ASSERT_NE(image, nullptr);
    EXPECT_FALSE(image->IsTextureCurrent());
    EXPECT_FALSE(mRm.HadError());
    // The next request tries the file again.
    mRm.GetImage("nowhere/missing");
    // A failed load does not count as loaded, so the second request reads the disk again. Both
    // spellings belong to one record, hence one log name.
    EXPECT_EQ(Disk().Count("image nowhere/missing"), 2);
    // Without a renderer no image object results.
    ScopedAppRenderer none(nullptr);
    // With no renderer there is no image object at all, which is the case that makes RequireImage
    // throw.
    EXPECT_THROW(mRm.RequireImage("other/file"), ResourceManagerException);
}

TEST_F(LoadingTest, TransientImagesBelongToTheCaller)
{
    Disk().Add("pics/Big", 16, 16);
    std::shared_ptr<Image> image;
    mRm.LoadTransientImage(image, "pics/Big.jpg");
    ASSERT_TRUE(image);
    // The caller holds the only reference. If the record kept one too, the reset below would not
    // free the image.
    EXPECT_EQ(image.use_count(), 1);
    std::weak_ptr<Image> watch = image;
    image.reset();
    EXPECT_TRUE(watch.expired());
    ASSERT_NE(Record("pics/Big"), nullptr);
    EXPECT_FALSE(Record("pics/Big")->mImage);

    // A declared id stays with its record.
    Disk().Add("kept", 2, 2);
    LoadManifest("<Resources id=\"G\">\n<Image path=\"kept\" id=\"IMAGE_KEPT\"/>\n</Resources>\n");
    mRm.LoadTransientImage(image, "IMAGE_KEPT");
    ASSERT_TRUE(image);
    // Here the record keeps a reference as well, so the image outlives the caller's pointer until
    // the record lets go.
    EXPECT_EQ(Record("IMAGE_KEPT")->mImage, image);
}

// Declares four images on three files: gfx/a has two ids, so the tests can tell sharing by id from
// sharing by page.
class AtlasTest : public LoadingTest {
protected:
    AtlasTest()
    {
        mRm.SetAtlasTexturePath("atl/textures");
        Disk().Add("gfx/a", 10, 10);
        Disk().Add("gfx/b", 20, 10);
        Disk().Add("gfx/c", 30, 10);
        LoadManifest("<Resources id=\"G\">\n<SetDefaults path=\"gfx\"/>\n"
                     "<Image path=\"a\" id=\"IMAGE_A\"/>\n<Image path=\"a\" id=\"IMAGE_A2\"/>\n"
                     "<Image path=\"b\" id=\"IMAGE_B\"/>\n<Image path=\"c\" id=\"IMAGE_C\"/>\n</Resources>\n");
    }

    // Wraps entries in a set with one page. The width of 300 is no power of two and is rounded up
    // to 512, while the height of 256 stays; the tests expect a 512 x 256 page.
    std::string Page(const std::string& images) const
    {
        return "<?xml version=\"1.0\"?>\n<AtlasSet>\n<Atlas width=\"300\" height=\"256\">\n" + images +
               "</Atlas>\n</AtlasSet>\n";
    }
    // The first entry names both ids of gfx/a through ID children. The second has none, so its
    // record is found by path, and it lies turned on the page.
    static std::string Entries()
    {
        return "<Image path=\"gfx/a\" X=\"0\" Y=\"0\" W=\"10\" H=\"10\">\n<ID id=\"IMAGE_A\"/>\n<ID id=\"IMAGE_A2\"/>\n"
               "</Image>\n<Image path=\"gfx/b\" X=\"10\" Y=\"0\" W=\"20\" H=\"10\" rot=\"true\"/>\n";
    }
};

TEST_F(AtlasTest, TwoIdsShareOneImageAndAPageLoadsOnce)
{
    // The page's picture is looked for in the atlas texture folder, under the atlas file's name
    // without extension plus the page number.
    Disk().Add("atl/textures/Common_atlas1", 512, 256);
    std::string file = WriteAtlas("Common_atlas.xml", Page(Entries()));
    ASSERT_TRUE(mRm.LoadAtlasFile(file.c_str()));

    ImageRes* a = Record("IMAGE_A");
    ImageRes* a2 = Record("IMAGE_A2");
    ASSERT_TRUE(a->mImage && a->mAtlasInfo);
    // Reading the atlas already creates the shared image object, so both records point at it
    // before a texture exists.
    EXPECT_EQ(a->mImage, a2->mImage);
    EXPECT_NE(a->mImage, Record("IMAGE_B")->mImage);
    std::shared_ptr<AtlasDesc> page = a->mAtlasInfo->mDesc;
    ASSERT_TRUE(page);
    EXPECT_EQ(page->mPath, "atl/textures/Common_atlas1");
    EXPECT_EQ(page->mWidth, 512);
    EXPECT_EQ(page->mHeight, 256);
    // Entries are counted by Image element, not by id: three ids but two entries.
    EXPECT_EQ(page->mEntryCount, 2);
    EXPECT_EQ(Record("IMAGE_B")->mAtlasInfo->mDesc, page);
    EXPECT_TRUE(Record("IMAGE_B")->mAtlasInfo->mRotated);
    EXPECT_TRUE(Disk().GetLog().empty()) << "nothing loads before first use";

    Image* imageA = mRm.GetImage("IMAGE_A");
    Image* imageA2 = mRm.GetImage("IMAGE_A2");
    Image* imageB = mRm.GetImage("IMAGE_B");
    ASSERT_TRUE(imageA && imageB);
    EXPECT_EQ(imageA, imageA2);
    EXPECT_TRUE(imageA->mInAtlas && imageB->mInAtlas);
    EXPECT_EQ(imageB->mAtlasX, 10);
    EXPECT_TRUE(imageB->mAtlasRotated);
    // Different images, one texture: the page is a single object from which both take their part.
    EXPECT_EQ(imageA->GetTexture(), imageB->GetTexture());
    // The page expects its two entries and has them all.
    EXPECT_EQ(imageA->GetTexture()->GetRequestedVersion(), 2);
    EXPECT_EQ(imageA->GetTexture()->GetLoadedVersion(), 2);
    EXPECT_EQ(Disk().Count("texture atl/textures/Common_atlas1"), 1);
    // An image placed on a page takes its pixels from there, so its own file stays unread.
    EXPECT_EQ(Disk().Count("image gfx/a"), 0);
    // Placements are consumed by the load.
    EXPECT_FALSE(a->mAtlasInfo);
    EXPECT_FALSE(Record("IMAGE_B")->mAtlasInfo);
}

TEST_F(AtlasTest, AMissingPageFallsBackToTheImageFiles)
{
    std::string file = WriteAtlas("Lost_atlas.xml", Page(Entries()));
    ASSERT_TRUE(mRm.LoadAtlasFile(file.c_str()));
    Image* imageA = mRm.GetImage("IMAGE_A");
    ASSERT_NE(imageA, nullptr);
    EXPECT_TRUE(imageA->IsTextureCurrent());
    EXPECT_FALSE(imageA->mInAtlas);
    EXPECT_EQ(Disk().Count("texture atl/textures/Lost_atlas1"), 1);
    // The page was tried first and is missing, so an empty texture of the page's rounded size was
    // made. Only then did the image turn to its own file.
    EXPECT_EQ(Disk().Count("empty texture 512x256"), 1);
    EXPECT_EQ(Disk().Count("image gfx/a"), 1);
    // The image let go of the empty page when it took its own file; the next image tries the
    // page again and falls back as well.
    Image* imageB = mRm.GetImage("IMAGE_B");
    ASSERT_NE(imageB, nullptr);
    EXPECT_TRUE(imageB->IsTextureCurrent());
    EXPECT_EQ(Disk().Count("image gfx/b"), 1);
    EXPECT_EQ(Disk().Count("empty texture 512x256"), 2);
}

TEST_F(AtlasTest, MetaAtlasNamesAndExtensionFallBack)
{
    Disk().Add("atl/textures/Meta1_1", 512, 256);
    Disk().Add("atl/textures/Meta2_1", 512, 256);
    WriteAtlas("Meta.xml", "<MetaAtlas>\n<AtlasSet>\n<Atlas width=\"512\" height=\"256\">\n"
                           "<Image path=\"gfx/a\" X=\"0\" Y=\"0\" W=\"10\" H=\"10\"/>\n</Atlas>\n</AtlasSet>\n"
                           "<AtlasSet>\n<Atlas>\n<Image path=\"gfx/c\" X=\"0\" Y=\"0\"/>\n</Atlas>\n</AtlasSet>\n"
                           "</MetaAtlas>\n");
    // No extension given: ".xml" is tried.
    ASSERT_TRUE(mRm.LoadAtlasFile((mDir.Path() + "/Meta").c_str()));
    // No ID children: the first record of the path takes the placement.
    ASSERT_TRUE(Record("IMAGE_A")->mAtlasInfo);
    // In a meta atlas the name gets the number of the set and then that of the page: set 1, page 1
    // is Meta1_1, and the second set starts at Meta2_1.
    EXPECT_EQ(Record("IMAGE_A")->mAtlasInfo->mDesc->mPath, "atl/textures/Meta1_1");
    EXPECT_FALSE(Record("IMAGE_A2")->mAtlasInfo);
    // A missing size counts as 0, raised to 1.
    EXPECT_EQ(Record("IMAGE_C")->mAtlasInfo->mDesc->mPath, "atl/textures/Meta2_1");
    EXPECT_EQ(Record("IMAGE_C")->mAtlasInfo->mDesc->mWidth, 1);
    EXPECT_NE(mRm.GetImage("IMAGE_A"), nullptr);
    EXPECT_EQ(Disk().Count("texture atl/textures/Meta1_1"), 1);

    // A file that cannot be found and a null name answer false without throwing, unlike numbers
    // that do not fit a page.
    EXPECT_FALSE(mRm.LoadAtlasFile((mDir.Path() + "/Absent.xml").c_str()));
    EXPECT_FALSE(mRm.LoadAtlasFile(nullptr));
}

TEST_F(AtlasTest, BadAtlasFilesAnswerFalse)
{
    // In order: no X, no path, an element inside an ID, loose text, a page without a set, an
    // unknown child of a set, a page directly in a meta atlas, an end before the closing tags, and
    // an empty file. An early end counts as a failure here.
    const std::vector<std::string> bad = {
        Page("<Image path=\"gfx/a\" Y=\"0\"/>\n"),
        Page("<Image X=\"0\" Y=\"0\"/>\n"),
        Page("<Image path=\"gfx/a\" X=\"0\" Y=\"0\">\n<ID id=\"IMAGE_A\">\n<Nested/>\n</ID>\n</Image>\n"),
        Page("loose text\n"),
        "<Atlas width=\"4\"/>\n",
        "<AtlasSet>\n<Page/>\n</AtlasSet>\n",
        "<MetaAtlas>\n<Atlas/>\n</MetaAtlas>\n",
        "<AtlasSet>\n<Atlas>\n<Image path=\"gfx/a\" X=\"0\" Y=\"0\"/>\n",
        "",
    };
    for (size_t i = 0; i < bad.size(); ++i) {
        SCOPED_TRACE(bad[i]);
        std::string file = WriteAtlas("bad" + std::to_string(i) + ".xml", bad[i]);
        EXPECT_FALSE(mRm.LoadAtlasFile(file.c_str()));
    }
    // A bad atlas is reported only through the return value; the manager's error state stays
    // untouched.
    EXPECT_FALSE(mRm.HadError());
}

// Numbers no page can hold stop the read with the entry named, before anything is placed; the
// page is 512 x 256 (300 rounded up).
TEST_F(AtlasTest, HostileNumbersAreRefusedWithTheEntryNamed)
{
    struct Case {
        const char* what;
        std::string atlas;
        // A part of the message that has to be there. The cases look for the entry and number, or
        // for the position, the size or the page, depending on what was refused.
        const char* named;
    };
    // Puts a single entry for IMAGE_A on the usual 512 x 256 page, so that a case gives only its
    // numbers.
    auto entry = [this](const std::string& numbers) {
        return Page("<Image path=\"gfx/a\" " + numbers + "><ID id=\"IMAGE_A\"/></Image>\n");
    };
    // The limits follow from the page: 250 + 10 = 260 passes 256. Turned, 10 x 20 covers 20 x 10,
    // so 500 + 20 = 520 passes 512 although 500 + 10 would fit. 2147483640 + 400 is beyond an int,
    // where a wrapped sum could look small. A width of 70000 rounds up to 131072.
    const std::vector<Case> cases = {
        {"letters", entry("X=\"12a\" Y=\"0\""), "gfx/a: X \"12a\""},
        {"a fraction", entry("X=\"1.5\" Y=\"0\""), "gfx/a: X"},
        {"a leading blank", entry("X=\"1\" Y=\"0\" W=\" 3\""), "gfx/a: W"},
        {"an empty number", entry("X=\"1\" Y=\"\""), "gfx/a: Y"},
        {"beyond an int", entry("X=\"1\" Y=\"99999999999\""), "gfx/a: Y"},
        {"X near the int limit", entry("X=\"2147483640\" Y=\"2\" W=\"400\" H=\"20\""), "gfx/a at (2147483640, 2)"},
        {"Y near the int limit", entry("X=\"0\" Y=\"2147483647\" W=\"1\" H=\"1\""), "outside its 512 x 256 page"},
        {"a negative X", entry("X=\"-1\" Y=\"0\" W=\"4\" H=\"4\""), "gfx/a at (-1, 0)"},
        {"a negative size", entry("X=\"10\" Y=\"0\" W=\"-5\" H=\"4\""), "-5 x 4"},
        {"past the bottom", entry("X=\"0\" Y=\"250\" W=\"4\" H=\"10\""), "atl/textures/bad1"},
        {"turned past the right", entry("X=\"500\" Y=\"0\" W=\"10\" H=\"20\" rot=\"true\""), "10 x 20 turned"},
        {"a cursor of 100000 x 100000", entry("X=\"0\" Y=\"0\" W=\"100000\" H=\"100000\""), "100000 x 100000"},
        {"a page larger than any texture",
         "<AtlasSet>\n<Atlas width=\"70000\" height=\"16\">\n<Image path=\"gfx/a\" X=\"0\" Y=\"0\"/>\n</Atlas>\n"
         "</AtlasSet>\n",
         "page atl/textures/bad1: 131072 x 16"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string file = WriteAtlas("bad.xml", c.atlas);
        try {
            mRm.LoadAtlasFile(file.c_str());
            // Reached only when nothing was thrown; without it a file read without complaint would
            // pass the case.
            ADD_FAILURE() << "read without complaint";
        } catch (const ResourceManagerException& e) {
            EXPECT_NE(e.GetMessage().find(c.named), std::string::npos) << e.GetMessage();
        }
        // The refusal must come before the placement, or the record would keep numbers that point
        // outside the page.
        EXPECT_FALSE(Record("IMAGE_A")->mAtlasInfo);
    }

    // Right up to the page's edges, turned or not, is inside.
    const std::string edges = WriteAtlas(
        "edges.xml", Page("<Image path=\"gfx/a\" X=\"502\" Y=\"246\" W=\"10\" H=\"10\"><ID id=\"IMAGE_A\"/></Image>\n"
                          "<Image path=\"gfx/b\" X=\"492\" Y=\"236\" W=\"20\" H=\"10\" rot=\"true\"/>\n"));
    // gfx/a ends at 502 + 10 = 512 and 246 + 10 = 256, exactly on the edges. gfx/b is 20 x 10 but
    // turned, so it covers 10 x 20 and ends at 236 + 20 = 256.
    EXPECT_TRUE(mRm.LoadAtlasFile(edges.c_str()));
    EXPECT_TRUE(Record("IMAGE_A")->mAtlasInfo);
    EXPECT_FALSE(mRm.HadError());
}

TEST_F(AtlasTest, AnImageOfAnUnloadedGroupReloadsFromItsFile)
{
    Disk().Add("atl/textures/Common_atlas1", 512, 256);
    std::string file = WriteAtlas("Common_atlas.xml", Page(Entries()));
    ASSERT_TRUE(mRm.LoadAtlasFile(file.c_str()));
    ASSERT_TRUE(mRm.LoadGroup("G"));
    // Four records load with the group, and the three placed on the page share one read of it.
    EXPECT_EQ(Disk().Count("texture atl/textures/Common_atlas1"), 1);
    mRm.DeleteResources("G");
    EXPECT_FALSE(Record("IMAGE_A")->mImage);
    EXPECT_FALSE(mRm.IsGroupLoaded("G"));
    ASSERT_NE(mRm.GetImage("IMAGE_A"), nullptr);
    // The first load consumed the placement, so after the unload nothing leads back to the page
    // and the image is read from its own file.
    EXPECT_EQ(Disk().Count("image gfx/a"), 1);
}

class SoundFontTest : public LoadingTest {
protected:
    SoundFontTest()
    {
        // The font "b" stands before "a", and a picture before both, so that the load order seen
        // in the tests cannot come from the order in the manifest.
        LoadManifest("<Resources id=\"Audio\">\n<SetDefaults path=\"sfx\" idprefix=\"SND_\"/>\n"
                     "<Sound path=\"click\"/>\n<Sound path=\"bang\"/>\n</Resources>\n"
                     "<Resources id=\"Fonts\">\n<SetDefaults path=\"fonts\" idprefix=\"FONT_\"/>\n"
                     "<Image path=\"pic\"/>\n<Font path=\"b\"/>\n<Font path=\"a\" corScaleX=\"2\"/>\n</Resources>\n");
    }
};

TEST_F(SoundFontTest, SoundsLoadWithTheirGroupAndReleaseWithIt)
{
    FakeSoundManager& sounds = mSounds;
    mRm.SetSoundManager(&sounds);
    // A declared sound is not loaded by asking for it: before its group loads the answer is -1,
    // and RequireSound does not throw either.
    EXPECT_EQ(mRm.GetSoundId("SND_click"), -1);
    EXPECT_EQ(mRm.RequireSound("SND_click"), -1);

    ASSERT_TRUE(mRm.LoadGroup("Audio"));
    // Slots are given out from 255 downwards: click is declared first and gets 255, bang gets 254.
    EXPECT_EQ(mRm.RequireSound("SND_bang"), 254);
    EXPECT_EQ(mRm.GetSoundId("SND_click"), 255);
    EXPECT_EQ(sounds.mSlots.at(255), "sfx/click");

    mRm.DeleteResources("Audio");
    EXPECT_EQ(mRm.GetSoundId("SND_click"), -1);
    // The unload gives both slots back, which is why the next sound below gets 255 again.
    EXPECT_TRUE(sounds.mSlots.empty());
    EXPECT_EQ(sounds.mReleased, 2);

    // An undeclared name is declared and loaded on the spot.
    EXPECT_EQ(mRm.GetSoundId("voice/hello"), 255);
    EXPECT_EQ(mRm.GetSoundId(""), -1);
}

TEST_F(SoundFontTest, AFailedSoundStopsItsGroup)
{
    FakeSoundManager& sounds = mSounds;
    // The fake fails for this path. click comes before it and loads, yet the group as a whole must
    // not count as loaded.
    sounds.mMissing.insert("sfx/bang");
    mRm.SetSoundManager(&sounds);
    EXPECT_FALSE(mRm.LoadGroup("Audio"));
    EXPECT_EQ(mRm.GetErrorText(), "Failed to load sound: sfx/bang");
    EXPECT_FALSE(mRm.IsGroupLoaded("Audio"));
    EXPECT_FALSE(mRm.LoadGroup("NoSuchGroup"));

    // Without a sound system there is no free slot: the group loads silent, with no error.
    ResourceManager bare;
    std::string file =
        mDir.Write("s.xml", LoadingManifest("<Resources id=\"A\">\n<Sound path=\"x\"/>\n</Resources>\n"));
    ASSERT_TRUE(bare.LoadManifest(file));
    EXPECT_TRUE(bare.LoadGroup("A"));
    EXPECT_FALSE(bare.HadError());
    // With no id prefix set, the sound's id is its path. It was declared but has no slot, so the
    // answer is -1.
    EXPECT_EQ(bare.GetSoundId("x"), -1);
}

TEST_F(SoundFontTest, FontsLoadFirstThroughTheInstalledFactory)
{
    // Without a font factory no font loads.
    EXPECT_FALSE(mRm.LoadGroup("Fonts"));
    // The message names a, not b: fonts load in the order of their ids, ahead of the images.
    EXPECT_EQ(mRm.GetErrorText(), "Failed to load font: fonts/a");
    EXPECT_TRUE(Disk().GetLog().empty()) << "the failed font stops the group before its image";

    std::vector<std::string> made;
    // The factory writes to the disk's log, so fonts and images appear in one list and their order
    // can be compared directly.
    mRm.SetFontFactory([&](const FontRes& record) {
        made.push_back(record.mId);
        Disk().Log("font " + record.mId);
        return std::make_shared<FakeFont>(record.mId != "FONT_broken");
    });
    Disk().Add("fonts/pic", 2, 2);
    // The earlier failure does not block a second attempt: with a factory in place the same group
    // loads.
    ASSERT_TRUE(mRm.LoadGroup("Fonts")) << mRm.GetErrorText();
    EXPECT_EQ(Disk().GetLog(), (std::vector<std::string>{"font FONT_a", "font FONT_b", "image fonts/pic"}));
    Font* a = mRm.FindFont("FONT_a");
    ASSERT_NE(a, nullptr);
    // The factory handed neither path nor id to the font object, so both are filled in while the
    // manager loads it.
    EXPECT_EQ(a->GetPath(), "fonts/a");
    EXPECT_EQ(a->GetResourceId(), "FONT_a");
    EXPECT_EQ(mRm.RequireFont("FONT_b"), mRm.FindFont("FONT_b"));
    // Without "FONT_DEFAULT" the first font id in byte order is the default.
    EXPECT_EQ(mRm.GetDefaultFont(), a);
    EXPECT_EQ(mRm.FindFont("FONT_none"), nullptr);

    mRm.DeleteResources("Fonts");
    EXPECT_EQ(mRm.FindFont("FONT_a"), nullptr);
    // The default is not kept beyond the unload; with no font left there is none.
    EXPECT_EQ(mRm.GetDefaultFont(), nullptr);
}

// Every damaged copy of a small meta atlas loads, answers false or is refused with a reason, and the
// images it placed still load (from the page or their own file).
TEST_F(AtlasTest, DamagedAtlasFilesFailCleanly)
{
    Disk().Add("atl/textures/Damaged1_1", 512, 256);
    Disk().Add("atl/textures/Damaged2_1", 64, 64);
    const std::string valid =
        "<?xml version=\"1.0\"?>\n<MetaAtlas>\n<AtlasSet>\n<Atlas width=\"300\" height=\"256\">\n" + Entries() +
        "</Atlas>\n</AtlasSet>\n<AtlasSet>\n<Atlas width=\"64\" height=\"64\">\n"
        "<Image path=\"gfx/c\" X=\"1\" Y=\"2\" W=\"30\" H=\"10\"><ID id=\"IMAGE_C\"/></Image>\n</Atlas>\n"
        "</AtlasSet>\n</MetaAtlas>\n";
    {
        // Reads the undamaged file in a manager of its own first, since the damaged copies prove
        // something only if the original is accepted.
        ResourceManager rm;
        rm.SetAtlasTexturePath("atl/textures");
        ASSERT_TRUE(rm.LoadAtlasFile(WriteAtlas("Damaged.xml", valid).c_str()));
    }
    ForEachDamagedCopy(valid, [this](const std::string& bytes, const std::string& what) {
        SCOPED_TRACE(what);
        // A new manager for each copy, so that records and placements from one damaged file cannot
        // hide or cause a failure in the next.
        ResourceManager rm;
        rm.SetAtlasTexturePath("atl/textures");
        try {
            // The answer is ignored because both true and false are allowed for a damaged file.
            // The handler takes only the manager's own exception type; another type would fail the
            // test.
            rm.LoadAtlasFile(WriteAtlas("Damaged.xml", bytes).c_str());
        } catch (const ResourceManagerException& e) {
            EXPECT_FALSE(e.GetMessage().empty());
        }
        // The ids come from the map being walked, so a lookup finds a record and has no need to
        // add one during the iteration. Loading them shows that accepted placements can be used.
        for (const auto& entry : rm.GetImageMap())
            rm.GetImage(entry.first);
    });
}

} // namespace
