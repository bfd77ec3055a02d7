// Damaged profile files read by the profile manager: cut short (also inside the last end tag), changed class
// and object ids, huge counts, text that is not XML or not UTF-8, and a sweep of single-byte changes. Each is
// refused or read whole, never crashing, never taking memory by a stored count, and the list still works.
#include "game/frontend/TrophyTable.h"
#include "game/profile/PlayerProfile.h"
#include "game/profile/ProfileArchive.h"
#include "game/profile/ProfileManager.h"
#include "game/profile/Trophy.h"
#include "support/DamagedCopies.h"
#include "support/ProfileFolder.h"
#include "support/SampleProfile.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>

namespace Mivo {
namespace {

class DamagedProfiles : public ::testing::Test {
protected:
    void SetUp() override {
        ProfileManager manager(0);
        manager.Load();
        ASSERT_NO_FATAL_FAILURE(SaveSampleProfile(manager));
        mWhole = mFolder.Read("Profile_01.xml");
    }

    // Straight over the file: the game's own writes wait for the disk.
    void Put(const std::string& bytes) const {
        std::ofstream out(mFolder.File("Profile_01.xml"), std::ios::binary | std::ios::trunc);
        out << bytes;
    }

    // Writes the bytes as Profile_01.xml and reads them back; a profile read whole must hold only trophies.
    bool Loads(const std::string& bytes) {
        Put(bytes);
        ProfileManager manager(0);
        manager.Load();
        std::shared_ptr<PlayerProfile> profile;
        return manager.LoadProfile(profile, "Profile_01") && HoldsOnlyTrophies(*profile);
    }

    // The same reading in memory, for the sweeps: the name as the list reads it, then the whole profile.
    static bool Reads(const std::string& bytes) {
        std::wstring name;
        ReadProfileArchiveName(bytes, name);
        PlayerProfile profile;
        return ReadProfileArchive(bytes, profile) && HoldsOnlyTrophies(profile);
    }

    static bool HoldsOnlyTrophies(PlayerProfile& profile) {
        for (const std::shared_ptr<Trophy>& trophy : profile.GetTrophies())
            EXPECT_NE(dynamic_cast<TrophyBase*>(trophy.get()), nullptr);
        return true;
    }

    // The file with the first match of the pattern replaced.
    std::string Replaced(const std::string& pattern, const std::string& with) const {
        return std::regex_replace(mWhole, std::regex(pattern), with, std::regex_constants::format_first_only);
    }

    ProfileFolder mFolder;
    std::string mWhole;
};

TEST_F(DamagedProfiles, EachDamageIsRefused) {
    ASSERT_TRUE(Loads(mWhole));
    const size_t endTag = mWhole.rfind("</boost_serialization>");
    ASSERT_NE(endTag, std::string::npos);
    struct Case {
        std::string mWhat;
        std::string mBytes;
    };
    std::vector<Case> cases = {
        {"cut inside the last end tag", mWhole.substr(0, endTag + 10)},
        {"cut before the last end tag", mWhole.substr(0, endTag)},
        {"a new class id skipping one", Replaced("class_id=\"7\"", "class_id=\"9\"")},
        {"a class id far beyond", Replaced("class_id=\"4\"", "class_id=\"2147483647\"")},
        {"a negative class id", Replaced("class_id=\"4\"", "class_id=\"-2\"")},
        {"a reference to a class read as an object", Replaced("class_id_reference=\"4\"", "class_id_reference=\"5\"")},
        {"a reference to the root class", Replaced("class_id_reference=\"4\"", "class_id_reference=\"3\"")},
        {"a reference to a class not met yet", Replaced("class_id_reference=\"4\"", "class_id_reference=\"7\"")},
        {"a known class named anew", Replaced("class_name=\"AAFATrophy\"", "class_name=\"ArchTrophy\"")},
        {"a class that profiles cannot hold", Replaced("class_name=\"AAFATrophy\"", "class_name=\"TLocationA\"")},
        {"an unknown class", Replaced("class_name=\"AAFATrophy\"", "class_name=\"NoSuchTrophy\"")},
        {"a reference to the root part of a trophy", Replaced("object_id=\"_2\"", "object_id_reference=\"_1\"")},
        {"a trophy count of 300,000,000", Replaced("<count>19</count>", "<count>300000000</count>")},
        {"a game count of 300,000,000", Replaced("<count>1</count>", "<count>300000000</count>")},
        {"a value count of 300,000,000", Replaced("(<m_Vars[^>]*>\\s*<count>)\\d+", "${1}300000000")},
        {"a count beyond 32 bits", Replaced("<count>19</count>", "<count>99999999999999999999</count>")},
        {"empty", ""},
        {"not XML", "\x89PNG\r\n\x1a\n not a profile at all"},
        {"invalid UTF-8 in the name", Replaced("<name>Oak</name>", "<name>O\xC3\x28k\xFF</name>")},
    };
    for (int percent = 10; percent < 100; percent += 10)
        cases.push_back({"cut at " + std::to_string(percent) + " %", mWhole.substr(0, mWhole.size() * percent / 100)});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mWhat);
        EXPECT_NE(c.mBytes, mWhole) << "the damage did not apply";
        EXPECT_FALSE(Loads(c.mBytes));
        // The list still answers: under the name, under the file name, or not at all.
        ProfileManager manager(0);
        manager.Load();
        EXPECT_LE(manager.GetProfileCount(), 1);
    }
}

TEST_F(DamagedProfiles, EveryClassIdAndObjectIdChangedReadsOrIsRefused) {
    // Every id in the file, set to each id the file uses and a few beyond.
    const std::regex id("(class_id(?:_reference)?|object_id(?:_reference)?)=\"_?(\\d+)\"");
    std::vector<std::pair<size_t, size_t>> places;
    for (auto it = std::sregex_iterator(mWhole.begin(), mWhole.end(), id); it != std::sregex_iterator(); ++it)
        places.emplace_back(static_cast<size_t>(it->position(2)), static_cast<size_t>(it->length(2)));
    ASSERT_GT(places.size(), 30u);
    int refused = 0;
    for (const auto& place : places) {
        for (int value = 0; value < 28; ++value) {
            std::string copy = mWhole;
            copy.replace(place.first, place.second, std::to_string(value));
            if (copy == mWhole)
                continue;
            SCOPED_TRACE("at " + std::to_string(place.first) + " = " + std::to_string(value));
            refused += Reads(copy) ? 0 : 1;
        }
    }
    EXPECT_GT(refused, 0);
}

TEST_F(DamagedProfiles, SingleByteChangesAndCutsNeverCrash) {
    test::ForEachDamagedCopy(
        mWhole,
        [&](const std::string& copy, const std::string& what) {
            SCOPED_TRACE(what);
            Reads(copy);
        },
        97, 89);
}

} // namespace
} // namespace Mivo
