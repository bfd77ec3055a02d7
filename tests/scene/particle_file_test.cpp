// Particle description files: XML and binary archives of the current version, binary files of every older
// class version with their own layouts, damaged files, texture paths and the sounds a description names.
#include "resources/ArchiveSupport.h"
#include "scene/pyxParticleSystem.h"
#include "support/CaseBudget.h"
#include "support/DamagedCopies.h"
#include "support/ParticleResources.h"
#include "support/RecordingSounds.h"

#include <boost/archive/binary_oarchive.hpp>
#include <boost/serialization/nvp.hpp>
#include <boost/serialization/string.hpp>
#include <boost/serialization/vector.hpp>

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <sstream>

namespace Mivo {
namespace {

using PYX::pyxColor;
using PYX::pyxParticleSystem;
using PYX::TPyxParticleSystemInfo;
using test::ParticleResources;

// Stand-ins for the colour and vector of the files, written the same way.
struct OldColor {
    float r, g, b, a;
    template <class Archive>
    void serialize(Archive& ar, const unsigned int)
    {
        // The order red, green, blue, alpha is the layout itself. A binary archive stores plain
        // values one after another without names, so a swapped pair here would still be read, but
        // into the wrong channels.
        ar& r& g& b& a;
    }
};

struct OldVector {
    float x, y;
    template <class Archive>
    void serialize(Archive& ar, const unsigned int)
    {
        ar& x& y;
    }
};

// The settings as the files of class version V hold them, written independently of the game's reader.
template <unsigned V>
struct OldInfo {
    // Written as an integer below version 3 and as a float from version 3 on. The value 12
    // converts exactly, so the test can expect 12.0f from both forms.
    int mEmission = 12;
    // The keys differ in the channels the test looks at: green is 0 in the first and 1 in the
    // second, blue is 1 in the third, alpha is 0 in the fourth. A key read from the wrong place
    // therefore shows up.
    OldColor mColors[4] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 1, 0}};
    float mPeriods[2] = {0.25f, 0.75f};
    int mActive = 4;

    // The layout follows the template argument V, not the version number the archive passes in,
    // which stays unnamed. The two agree because boost::serialization::version is specialized
    // below to give the same V. The order of the writes is the format: moving one shifts the
    // values after it.
    template <class Archive>
    void serialize(Archive& ar, const unsigned int)
    {
        // The values kept in locals are set just before they are written, so this function can
        // serve for saving only. A loading archive would read into the locals and lose them on
        // return.
        std::string texture = "old.png";
        float lifetime = 1.5f, lifeMin = 0.5f, lifeMax = 2.5f, direction = 0.1f, spread = 0.2f;
        bool relative = true;
        float speeds[2] = {1, 2}, gravity[2] = {3, 4}, radial[2] = {5, 6}, tangential[2] = {7, 8};
        float size[3] = {1, 2, 0.5f}, spin[3] = {0.1f, 0.2f, 0.3f};
        float colorVar = 0.4f, alphaVar = 0.6f;
        bool additive = true;
        OldVector location{11, 22};
        std::vector<TPoint<int>> polygon{{1, 2}, {3, 4}}, wayPoints{{5, 6}};
        int playMode = 2;
        float playTime = 9.5f;
        int shape = 2;
        float shapeA = 13, shapeB = 14;
        // The start sound is an absolute path and the end sound a relative one. The test expects
        // the reader to bring the first back as "sounds\\Start", without the drive and the folders
        // before it.
        std::string startSound = "C:\\art\\data\\Game\\sounds\\Start", endSound = "sounds\\End";
        bool looped = true;
        float delay = 0.25f;

        ar& texture;
        // Both forms take four bytes, so a reader that picks the wrong one stays in step with the
        // file and just gets a wrong emission. Only the check for 12.0f would notice.
        if (V >= 3) {
            float emission = static_cast<float>(mEmission);
            ar& emission;
        } else {
            ar& mEmission;
        }
        ar& lifetime& lifeMin& lifeMax& direction& spread& relative;
        ar& speeds[0] & speeds[1] & gravity[0] & gravity[1] & radial[0] & radial[1] & tangential[0] & tangential[1];
        ar& size[0] & size[1] & size[2] & spin[0] & spin[1] & spin[2];
        // From version 2 on a file has four colours, two periods and the number of active keys.
        // Before that it has two colours and nothing else here, and the reader has to supply the
        // periods and the count itself.
        if (V >= 2) {
            for (OldColor& c : mColors)
                ar& c;
            ar& mPeriods[0] & mPeriods[1];
            ar& mActive;
        } else {
            ar& mColors[0] & mColors[1];
        }
        ar& colorVar& alphaVar& additive& location& polygon& wayPoints& playMode& playTime;
        // The emitter shape exists from version 1 and the sounds from version 4, both at the end
        // of the record. A version 0 file ends after the play time, so reading further would run
        // past its data.
        if (V >= 1)
            ar& shape& shapeA& shapeB;
        if (V >= 4)
            ar& startSound& endSound& looped& delay;
    }
};

template <unsigned V>
std::string OldFile()
{
    std::ostringstream out(std::ios::binary);
    {
        // The inner block destroys the archive before the stream's text is taken, so whatever the
        // archive still writes or flushes when it closes is part of the returned bytes.
        boost::archive::binary_oarchive ar(out);
        const OldInfo<V> info;
        ar << info;
    }
    return out.str();
}

} // namespace
} // namespace Mivo

namespace boost {
namespace serialization {
// Gives OldInfo<V> the class version V, which the archive stores ahead of the fields; OldFile<3>()
// is marked 3. It is written out because BOOST_CLASS_VERSION handles one concrete type and not a
// template. It must stand before the first use of OldFile<V>, or the default version 0 would be
// taken.
template <unsigned V>
struct version<Mivo::OldInfo<V>> {
    typedef mpl::int_<V> type;
    typedef mpl::integral_c_tag tag;
    BOOST_STATIC_CONSTANT(int, value = version::type::value);
};
} // namespace serialization
} // namespace boost

namespace Mivo {
namespace {

// The damage cases search the saved bytes for values set here: the nine characters of "spark.png",
// and the relative flag between a spread of 0.75 and a lowest speed of 1.0. Changing one of these
// means changing the matching search bytes as well.
TPyxParticleSystemInfo FullInfo()
{
    TPyxParticleSystemInfo info;
    info.mTextureName = "spark.png";
    info.nEmission = 37.5f;
    info.fLifetime = 1.25f;
    info.fParticleLifeMin = 0.5f;
    info.fParticleLifeMax = 2.0f;
    info.fDirection = 1.0f;
    info.fSpread = 0.75f;
    info.bRelative = true;
    info.fSpeedMin = 1.0f;
    info.fSpeedMax = 2.0f;
    info.fGravityMin = 3.0f;
    info.fGravityMax = 4.0f;
    info.fRadialAccelMin = -5.0f;
    info.fRadialAccelMax = 6.0f;
    info.fTangentialAccelMin = 7.0f;
    info.fTangentialAccelMax = 8.0f;
    info.fSizeStart = 0.5f;
    info.fSizeEnd = 1.5f;
    info.fSizeVar = 0.25f;
    info.fSpinStart = 0.1f;
    info.fSpinEnd = 0.2f;
    info.fSpinVar = 0.3f;
    // Red rises and alpha falls with the index, so no two keys are alike: key 0 has red 0 and
    // alpha 1, key 3 has red 0.3 and alpha 0.7.
    for (int i = 0; i < 4; ++i)
        info.m_colors[i] = pyxColor(0.1f * i, 0.2f, 0.3f, 1.0f - 0.1f * i);
    info.m_colTimePeriods[0] = 0.4f;
    info.m_colTimePeriods[1] = 0.6f;
    // Lies inside the range of 2 to 4 that the reader allows, so it comes back unchanged.
    // KeyCountsOutsideTheRecordAreClamped covers the values outside it.
    info.m_colorsActive = 3;
    info.fColorVar = 0.05f;
    info.fAlphaVar = 0.15f;
    info.mbAdditiveBlend = true;
    info.vecLocation = PYX::pyxVector(12.0f, -3.0f);
    info.mPolygonClipPoints = {{1, 2}, {3, 4}, {5, 6}};
    info.mWayPoints = {{7, 8}};
    info.mPlayMode = 1;
    info.mPlayTime = 4.5f;
    info.m_emiterShape = 2;
    info.m_shapeSizeA = 20.0f;
    info.m_shapeSizeB = 10.0f;
    info.m_soundStartPath = "sounds\\Start";
    info.m_soundEndPath = "sounds\\End";
    info.m_loopedSound = true;
    info.m_delaySoundStart = 0.5f;
    return info;
}

// Floats are compared exactly, without a tolerance. This holds for XML too, where a value such as
// 0.1f passes through decimal text and must be written with enough digits to give the same float
// again.
void ExpectSameInfo(const TPyxParticleSystemInfo& a, const TPyxParticleSystemInfo& b)
{
    EXPECT_EQ(a.mTextureName, b.mTextureName);
    EXPECT_EQ(a.nEmission, b.nEmission);
    EXPECT_EQ(a.fLifetime, b.fLifetime);
    EXPECT_EQ(a.fParticleLifeMin, b.fParticleLifeMin);
    EXPECT_EQ(a.fParticleLifeMax, b.fParticleLifeMax);
    EXPECT_EQ(a.fDirection, b.fDirection);
    EXPECT_EQ(a.fSpread, b.fSpread);
    EXPECT_EQ(a.bRelative, b.bRelative);
    EXPECT_EQ(a.fSpeedMax, b.fSpeedMax);
    EXPECT_EQ(a.fGravityMin, b.fGravityMin);
    EXPECT_EQ(a.fRadialAccelMin, b.fRadialAccelMin);
    EXPECT_EQ(a.fTangentialAccelMax, b.fTangentialAccelMax);
    EXPECT_EQ(a.fSizeVar, b.fSizeVar);
    EXPECT_EQ(a.fSpinEnd, b.fSpinEnd);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(a.m_colors[i].r, b.m_colors[i].r) << i;
        EXPECT_EQ(a.m_colors[i].a, b.m_colors[i].a) << i;
    }
    EXPECT_EQ(a.m_colTimePeriods[0], b.m_colTimePeriods[0]);
    EXPECT_EQ(a.m_colTimePeriods[1], b.m_colTimePeriods[1]);
    EXPECT_EQ(a.m_colorsActive, b.m_colorsActive);
    EXPECT_EQ(a.fColorVar, b.fColorVar);
    EXPECT_EQ(a.fAlphaVar, b.fAlphaVar);
    EXPECT_EQ(a.mbAdditiveBlend, b.mbAdditiveBlend);
    EXPECT_EQ(a.vecLocation, b.vecLocation);
    EXPECT_EQ(a.mPolygonClipPoints, b.mPolygonClipPoints);
    EXPECT_EQ(a.mWayPoints, b.mWayPoints);
    EXPECT_EQ(a.mPlayMode, b.mPlayMode);
    EXPECT_EQ(a.mPlayTime, b.mPlayTime);
    EXPECT_EQ(a.m_emiterShape, b.m_emiterShape);
    EXPECT_EQ(a.m_shapeSizeA, b.m_shapeSizeA);
    EXPECT_EQ(a.m_shapeSizeB, b.m_shapeSizeB);
    EXPECT_EQ(a.m_soundStartPath, b.m_soundStartPath);
    EXPECT_EQ(a.m_soundEndPath, b.m_soundEndPath);
    EXPECT_EQ(a.m_loopedSound, b.m_loopedSound);
    EXPECT_EQ(a.m_delaySoundStart, b.m_delaySoundStart);
}

class ParticleFileTest : public ::testing::Test {
protected:
    // Writes the bytes and loads them as a description.
    bool LoadBytes(pyxParticleSystem& s, const std::string& bytes)
    {
        // The same file name serves each call, so a test holds one description file at a time, and
        // the folder expected from GetFolder is the "fx" part of this path.
        const std::string path = mResources.GetFolder().Write("fx/test.psi", bytes);
        return s.LoadFromFile(path.c_str(), false);
    }
    static std::string Xml(const TPyxParticleSystemInfo& info)
    {
        std::ostringstream out;
        PYX::SaveInfoXml(out, info);
        return out.str();
    }
    static std::string Binary(const TPyxParticleSystemInfo& info)
    {
        std::ostringstream out(std::ios::binary);
        PYX::SaveInfoBinary(out, info);
        return out.str();
    }

    // Before the resources: their sound records release their sounds into it when they go.
    std::shared_ptr<test::RecordingSoundManager> mSounds;
    ParticleResources mResources;
};

TEST_F(ParticleFileTest, CurrentVersionReadsFromXmlAndBinary)
{
    const TPyxParticleSystemInfo info = FullInfo();
    const std::string xml = Xml(info);
    // Pins the current class version at 5, one above the newest layout OldInfo writes. When the
    // version is raised this line fails, a reminder that version 5 then needs an old layout of its
    // own.
    EXPECT_NE(std::string::npos, xml.find("<thePSinfo class_id=\"0\" tracking_level=\"0\" version=\"5\">"));
    EXPECT_NE(std::string::npos, xml.find("<m_colors>"));
    EXPECT_NE(std::string::npos, xml.find("<m_colTimePeriods>"));

    // Each format is loaded into a new system, so values left from the XML pass cannot hide a
    // field the binary pass failed to read.
    for (const std::string& bytes : {xml, Binary(info)}) {
        pyxParticleSystem s;
        ASSERT_TRUE(LoadBytes(s, bytes));
        ExpectSameInfo(info, s.GetInfo());
        // The folder keeps the path as it was given and ends in a backslash in place of the last
        // forward slash. The texture path is that folder with the bare texture name added.
        EXPECT_EQ(mResources.GetFolder().Path() + "/fx\\", s.GetFolder());
        EXPECT_EQ(s.GetFolder() + "spark.png", s.GetTexturePath());
        // Loading only sets the description. The system stays stopped until it is fired.
        EXPECT_EQ(pyxParticleSystem::kStopped, s.GetAge());
    }
}

TEST_F(ParticleFileTest, OlderVersionsReadWithTheirOwnLayouts)
{
    struct Case {
        std::string mBytes;
        int mVersion;
    };
    // One file for each version from 0 to 4. V is a compile-time argument, so each layout is named
    // by hand, and the number is repeated for the checks made at run time.
    const Case cases[] = {{OldFile<0>(), 0}, {OldFile<1>(), 1}, {OldFile<2>(), 2}, {OldFile<3>(), 3},
                          {OldFile<4>(), 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mVersion);
        pyxParticleSystem s;
        ASSERT_TRUE(LoadBytes(s, c.mBytes));
        const TPyxParticleSystemInfo& info = s.GetInfo();
        EXPECT_EQ("old.png", info.mTextureName);
        EXPECT_EQ(12.0f, info.nEmission);
        EXPECT_EQ(2.5f, info.fParticleLifeMax);
        EXPECT_EQ(0.6f, info.fAlphaVar);
        EXPECT_EQ(PYX::pyxVector(11, 22), info.vecLocation);
        EXPECT_EQ((std::vector<TPoint<int>>{{1, 2}, {3, 4}}), info.mPolygonClipPoints);
        EXPECT_EQ(9.5f, info.mPlayTime);
        EXPECT_EQ(0.0f, info.m_colors[0].g);
        EXPECT_EQ(1.0f, info.m_colors[1].g);
        if (c.mVersion >= 2) {
            EXPECT_EQ(4, info.m_colorsActive);
            EXPECT_EQ(1.0f, info.m_colors[2].b);
            EXPECT_EQ(0.0f, info.m_colors[3].a);
            EXPECT_EQ(0.25f, info.m_colTimePeriods[0]);
            EXPECT_EQ(0.75f, info.m_colTimePeriods[1]);
        } else {
            // Files with two keys get the periods 1/3 and 1/2, which split a life into three equal
            // parts if more keys are switched on later: a third first, then half of the remaining
            // two thirds.
            EXPECT_EQ(2, info.m_colorsActive);
            EXPECT_EQ(0.33333334f, info.m_colTimePeriods[0]);
            EXPECT_EQ(0.5f, info.m_colTimePeriods[1]);
        }
        // A field that the version did not have yet must come out as its default, here 0, an empty
        // path or false, and not as whatever follows in the file.
        EXPECT_EQ(c.mVersion >= 1 ? 2 : 0, info.m_emiterShape);
        EXPECT_EQ(c.mVersion >= 1 ? 14.0f : 0.0f, info.m_shapeSizeB);
        EXPECT_EQ(c.mVersion >= 4 ? "sounds\\Start" : "", info.m_soundStartPath);
        EXPECT_EQ(c.mVersion >= 4, info.m_loopedSound);
        EXPECT_EQ(c.mVersion >= 4 ? 0.25f : 0.0f, info.m_delaySoundStart);
    }
}

TEST_F(ParticleFileTest, KeyCountsOutsideTheRecordAreClamped)
{
    // The record has room for four colours and blending needs two, so the count is held between 2
    // and 4: -3, 0 and 1 become 2, while 5 and 1000 become 4. A larger count would index past
    // m_colors.
    for (int keys : {-3, 0, 1, 5, 1000}) {
        TPyxParticleSystemInfo info = FullInfo();
        info.m_colorsActive = keys;
        pyxParticleSystem s;
        ASSERT_TRUE(LoadBytes(s, Binary(info)));
        EXPECT_EQ(keys < 2 ? 2 : 4, s.GetInfo().m_colorsActive) << keys;
    }
}

TEST_F(ParticleFileTest, BrokenFilesFailAndKeepTheSettings)
{
    pyxParticleSystem s;
    ASSERT_TRUE(LoadBytes(s, Binary(FullInfo())));
    // An empty file, text that is no archive, an XML header with nothing after it, and a binary
    // file cut off after 60 bytes.
    for (const std::string& bytes : {std::string(), std::string("settings"), std::string("<?xml version=\"1.0\"?>"),
                                     Binary(FullInfo()).substr(0, 60)}) {
        EXPECT_FALSE(LoadBytes(s, bytes)) << bytes.size();
        // A failed load must not leave half-read values behind, so the texture name of the good
        // description loaded first is still there after each attempt.
        EXPECT_EQ("spark.png", s.GetInfo().mTextureName);
    }
    EXPECT_FALSE(s.LoadFromFile((mResources.GetFolder().Path() + "/missing.psi").c_str(), false));
    EXPECT_FALSE(s.LoadFromFile(nullptr, false));

    // Every damaged copy either reads or fails; none crashes or hangs.
    // The text is longer, so fewer of its positions are damaged.
    const std::pair<std::string, size_t> originals[] = {{Binary(FullInfo()), 5}, {Xml(FullInfo()), 29}};
    for (const auto& original : originals) {
        int failed = 0;
        test::ForEachDamagedCopy(
            original.first,
            [&](const std::string& copy, const std::string&) {
                pyxParticleSystem damaged;
                failed += !LoadBytes(damaged, copy);
            },
            original.second, original.second);
        // Not each copy has to fail, since a changed byte inside a number still reads. Some must,
        // or the damage would not be reaching the reader.
        EXPECT_GT(failed, 0);
    }
}

// ---- damaged descriptions that once made the reader reserve gigabytes, read past a tag or load a bad bool

// The first occurrence of what changed into other bytes; the case fails when it is not found.
std::string Replaced(const std::string& bytes, const std::string& what, const std::string& into)
{
    const size_t at = bytes.find(what);
    // An ASSERT cannot be used here because it returns without a value, and this function returns
    // a string. The check therefore lets the function run on, and the test for npos below keeps
    // replace from being called with a bad position.
    EXPECT_NE(std::string::npos, at) << what;
    std::string copy = bytes;
    if (at != std::string::npos)
        copy.replace(at, what.size(), into);
    return copy;
}

// A little-endian 8-byte length as the binary archive writes it.
std::string Length(uint64_t n)
{
    std::string bytes;
    // The lowest byte goes first. Length(9) gives 09 and seven zero bytes, and Length(0x3F000000)
    // gives three zero bytes, 3F and four more zero bytes.
    for (int i = 0; i < 8; ++i)
        bytes.push_back(static_cast<char>((n >> (8 * i)) & 0xFF));
    return bytes;
}

// The flag after the spread (0.75) and before the lowest speed (1.0) in a binary description of FullInfo.
const std::string kRelativeFlag = std::string("\x00\x00\x40\x3F\x01\x00\x00\x80\x3F", 9);

// The damage function gets the intact bytes of FullInfo in the format chosen by mBinary and
// returns the changed copy. mReads tells whether that copy must still load.
struct ParticleDamage {
    const char* mName;
    bool mBinary;
    std::function<std::string(const std::string&)> mDamage;
    bool mReads;
};

class DamagedParticleTest : public ParticleFileTest, public ::testing::WithParamInterface<ParticleDamage> {};

TEST_P(DamagedParticleTest, FailsOrReadsWithinBoundsAndKeepsTheSettings)
{
    const ParticleDamage& c = GetParam();
    const TPyxParticleSystemInfo info = FullInfo();
    const std::string damaged = c.mDamage(c.mBinary ? Binary(info) : Xml(info));
    pyxParticleSystem s;
    // The settings loaded first differ from FullInfo in the texture name, which later shows whose
    // settings the system holds: "before.png" after a refused file, "spark.png" after one that was
    // read.
    TPyxParticleSystemInfo before = FullInfo();
    before.mTextureName = "before.png";
    ASSERT_TRUE(LoadBytes(s, Binary(before)));
    // Created after the good file is loaded and asked right after the damaged one, so it covers
    // that single load.
    test::cCaseBudget budget;
    EXPECT_EQ(c.mReads, LoadBytes(s, damaged));
    EXPECT_EQ("", budget.Exceeded());
    EXPECT_EQ(c.mReads ? "spark.png" : "before.png", s.GetInfo().mTextureName);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedParticleTest,
    ::testing::Values(
        ParticleDamage{"HugeSignatureLength", true,
                       [](const std::string& b) {
                           // The signature has 22 characters. Only the length in front of it
                           // changes, to 1073741824, so the reader has to doubt the length before
                           // it reserves memory for it.
                           return Replaced(b, Length(22) + "serialization::archive",
                                           Length(1u << 30) + "serialization::archive");
                       },
                       false},
        ParticleDamage{"HugeTextureNameLength", true,
                       [](const std::string& b) {
                           return Replaced(b, Length(9) + "spark.png", Length(0x3F000000) + "spark.png");
                       },
                       false},
        ParticleDamage{"LengthOfAllBits", true,
                       [](const std::string& b) {
                           // The largest 64-bit value. Adding a position or a terminator to it
                           // wraps round to a small number, so a bounds check built on such a sum
                           // would let it pass.
                           return Replaced(b, Length(9) + "spark.png", Length(~0ull) + "spark.png");
                       },
                       false},
        ParticleDamage{"BooleanByteSeven", true,
                       [](const std::string& b) {
                           std::string seven = kRelativeFlag;
                           // Index 4 is the flag, behind the four bytes of the spread. A C++ bool
                           // may hold only 0 or 1, so the byte has to be checked before it is
                           // stored as one.
                           seven[4] = 7;
                           return Replaced(b, kRelativeFlag, seven);
                       },
                       false},
        ParticleDamage{"BooleanByteAllBits", true,
                       [](const std::string& b) {
                           std::string all = kRelativeFlag;
                           all[4] = '\xFF';
                           return Replaced(b, kRelativeFlag, all);
                       },
                       false},
        // The values are read in their order whatever the tags are called.
        ParticleDamage{"LongEndTag", false,
                       [](const std::string& x) {
                           // The end tag's name grows from 9 to 309 characters while the start tag
                           // stays as it was, so the reader must cope with a name of that length
                           // and with a pair that does not match.
                           return Replaced(x, "</fLifetime>", "</fLifetime" + std::string(300, 'x') + ">");
                       },
                       true},
        ParticleDamage{"BooleanTextSeven", false,
                       [](const std::string& x) {
                           return Replaced(x, "<bRelative>1</bRelative>", "<bRelative>7</bRelative>");
                       },
                       false}),
    [](const ::testing::TestParamInfo<ParticleDamage>& info) { return std::string(info.param.mName); });

TEST_F(ParticleFileTest, ManifestRecordsWithBrokenFilesReportTheirError)
{
    mResources.Add("GOOD", FullInfo(), true);
    mResources.AddRaw("BAD", Binary(FullInfo()).substr(0, 100));
    EXPECT_FALSE(mResources.Load());
    EXPECT_NE(std::string::npos, mResources.GetError().find("Particle file not found"));
    const auto& map = mResources.GetManager().GetParticleMap();
    // One broken file makes Load return false but does not undo the others. The good record has
    // its description, and the bad one stays in the map without one, which makes RequireParticle
    // throw.
    EXPECT_TRUE(static_cast<ParticleRes*>(map.at("PARTICLE_GOOD").get())->mDesc);
    EXPECT_FALSE(static_cast<ParticleRes*>(map.at("PARTICLE_BAD").get())->mDesc);
    EXPECT_THROW(mResources.GetManager().RequireParticle("PARTICLE_BAD"), ResourceManagerException);

    const auto copy = mResources.GetManager().RequireParticle("PARTICLE_GOOD");
    ASSERT_TRUE(copy);
    EXPECT_EQ("PARTICLE_GOOD", copy->mName);
    EXPECT_EQ(37.5f, copy->GetInfo().nEmission);
    EXPECT_EQ(pyxParticleSystem::kStopped, copy->GetAge());
}

TEST_F(ParticleFileTest, SoundsPlayAtTheirMoments)
{
    mSounds = std::make_shared<test::RecordingSoundManager>();
    const std::shared_ptr<test::RecordingSoundManager>& sounds = mSounds;
    test::SoundSystemScope system(sounds);
    mResources.GetManager().SetSoundManager(sounds.get());

    TPyxParticleSystemInfo info = ParticleResources::Burst(0.1f, 1.0f, 10.0f);
    info.m_soundStartPath = "D:\\work\\data\\Game\\sounds\\particles\\Start";
    info.m_soundEndPath = "sounds\\particles\\End";
    info.m_loopedSound = true;
    // Longer than one step of 1/30 second and shorter than two, so the first update must stay
    // silent and the second must play the sound.
    info.m_delaySoundStart = 0.05f;
    pyxParticleSystem s;
    std::ostringstream out;
    PYX::SaveInfoXml(out, info);
    ASSERT_TRUE(LoadBytes(s, out.str()));
    EXPECT_EQ("sounds\\particles\\Start", s.GetInfo().m_soundStartPath);
    ASSERT_GE(s.GetStartSoundId(), 0);
    ASSERT_GE(s.GetEndSoundId(), 0);
    const std::string start = std::to_string(s.GetStartSoundId());
    const std::string end = std::to_string(s.GetEndSoundId());
    EXPECT_EQ("sounds\\particles\\Start", sounds->mSlots[static_cast<size_t>(s.GetStartSoundId())]);
    // Drops what loading may have logged, so the comparisons below see only what the running
    // system does.
    sounds->mLog.clear();

    // The start sound waits its delay from the system's creation, then plays once, looping.
    s.Fire();
    s.UpdateParticles(pyxParticleSystem::kStep);
    EXPECT_TRUE(sounds->mLog.empty());
    s.UpdateParticles(pyxParticleSystem::kStep);
    EXPECT_EQ((std::vector<std::string>{"play " + start + " looping"}), sounds->mLog);
    // The end sound plays once when the emission time runs out.
    for (int i = 0; i < 10; ++i)
        s.UpdateParticles(pyxParticleSystem::kStep);
    // The emission time of 0.1 seconds is over after a few of these steps. The log is compared
    // whole, so a sound started twice would fail the test as well.
    EXPECT_EQ((std::vector<std::string>{"play " + start + " looping", "play " + end}), sounds->mLog);
    sounds->mLog.clear();
    s.SetPaused(true);
    s.SetPaused(false);
    s.Fire();
    // The delay has long passed, so resuming and firing start the sound at once instead of waiting
    // again.
    EXPECT_EQ((std::vector<std::string>{"pause " + start, "play " + start + " looping", "play " + start + " looping"}),
              sounds->mLog);

    // Without a free channel nothing plays, and the start sound is asked for again on the next step.
    pyxParticleSystem busy;
    sounds->mFreeChannels = 0;
    ASSERT_TRUE(LoadBytes(busy, out.str()));
    // Three steps make 0.1 seconds, past the delay of 0.05, so the missing sound is due to the
    // lack of a channel and not to the wait.
    for (int i = 0; i < 3; ++i)
        busy.UpdateParticles(pyxParticleSystem::kStep);
    EXPECT_FALSE(busy.GetStartSound());
    sounds->mFreeChannels = 1;
    busy.UpdateParticles(pyxParticleSystem::kStep);
    EXPECT_TRUE(busy.GetStartSound());
}

} // namespace
} // namespace Mivo
