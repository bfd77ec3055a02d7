// A real location save of A, E and F whose object id is changed to refer back to the location itself where
// an object of another class was referred to: the reader refuses it with its reason, and the location is
// built anew and plays on.
#include "locations/ChapterLocationFixture.h"
#include "fuzz/FuzzEntries.h"

#include "base/TextUtils.h"
#include "bindings/StoredPtr.h"
#include "game/core/LocationSave.h"
#include "game/locations/LocationA.h"
#include "game/locations/LocationE.h"
#include "game/locations/LocationF.h"
#include "game/profile/ProfileManager.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>

namespace Mivo {
namespace {

class LocationBackReferenceDamagedTest : public ChapterLocationFixture,
                                  public ::testing::WithParamInterface<const char*> {
protected:
    std::string SavePath() const { return WStringToUTF8(GetProfileFilePath("Profile_01.locsave")); }
    std::string ReadSave() const
    {
        std::ifstream in(SavePath(), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    void WriteSave(const std::string& bytes) const
    {
        std::ofstream out(SavePath(), std::ios::binary | std::ios::trunc);
        out << bytes;
    }

    // The in-game menu's exit and its Yes: the location saved and gone, the main menu on top.
    std::shared_ptr<TMenuScreen> Exit(std::shared_ptr<TLocationBase>& location)
    {
        const std::shared_ptr<TMenuWidget> hud = location->GetMenu();
        EXPECT_NE(hud, nullptr);
        if (!hud)
            return nullptr;
        PressKey(kEscape);
        Step();
        EXPECT_TRUE(hud->IsMenuOpen());
        EXPECT_TRUE(ClickButton(hud->GetExitButton()));
        Step();
        EXPECT_TRUE(ClickButton(hud->GetYesButton()));
        std::shared_ptr<TMenuScreen> menu = WaitForTop<TMenuScreen>();
        location.reset();
        RunFor(0.5f);
        return menu;
    }

    // The main menu's Play: the location continued from the save on disk, built.
    std::shared_ptr<TLocationBase> Continue(const std::shared_ptr<TMenuScreen>& menu)
    {
        EXPECT_TRUE(ClickButton(menu->GetPlayButton()));
        std::shared_ptr<TLocationBase> location = WaitForTop<TLocationBase>(20.0f);
        if (location) {
            EXPECT_TRUE(WaitBuilt(*location));
        }
        return location;
    }
};

TEST_P(LocationBackReferenceDamagedTest, AnObjectOfAnotherClassNamedByAnObjectIdIsRefused)
{
    std::shared_ptr<TLocationBase> location = Start<TLocationBase>(GetParam());
    ASSERT_NE(location, nullptr);
    std::shared_ptr<TMenuScreen> menu = Exit(location);
    ASSERT_NE(menu, nullptr);
    const std::string file = ReadSave();
    std::string body;
    ASSERT_EQ(CheckLocationSaveFile(file, body), eLocationSaveCheck::Accepted);

    // The valid save continues, every reference accepted; its object ids show where the references lie.
    std::vector<sLocationSaveObjectId> ids;
    TraceLocationSaveObjectIds(&ids);
    ::testing::internal::CaptureStderr();
    location = Continue(menu);
    std::string errors = ::testing::internal::GetCapturedStderr();
    TraceLocationSaveObjectIds(nullptr);
    ASSERT_NE(location, nullptr);
    EXPECT_EQ(errors.find("Location save not loaded"), std::string::npos) << errors;

    // The location is the first object read through a pointer; others refer back to objects of their own class.
    const auto self = std::find_if(ids.begin(), ids.end(), [](const sLocationSaveObjectId& id) {
        return id.mPointerClass >= 0 && !id.mBackReference;
    });
    ASSERT_NE(self, ids.end());
    // The class referred back to most (every clip names itself): the library casts what it finds to it.
    std::map<int, std::vector<sLocationSaveObjectId>> byClass;
    for (const sLocationSaveObjectId& id : ids)
        if (id.mBackReference && id.mPointerClass >= 0 && id.mPointerClass != self->mPointerClass)
            byClass[id.mPointerClass].push_back(id);
    ASSERT_FALSE(byClass.empty()) << "objects of other classes are referred back to";
    const std::vector<sLocationSaveObjectId>& others =
        std::max_element(byClass.begin(), byClass.end(), [](const auto& a, const auto& b) {
            return a.second.size() < b.second.size();
        })->second;

    for (const sLocationSaveObjectId& other : {others.front(), others.back()}) {
        SCOPED_TRACE("object id at " + std::to_string(other.mOffset) + " of class " +
                     std::to_string(other.mPointerClass));
        menu = Exit(location);
        ASSERT_NE(menu, nullptr);
        std::string damaged = body;
        for (size_t i = 0; i < 4; ++i)
            damaged[other.mOffset + i] = static_cast<char>((self->mId >> (8 * i)) & 0xFFu);
        WriteSave(MakeLocationSaveFile(damaged));
        KeepRegressionInput("location_save", std::string(GetParam()) + "_back_reference_at_" +
                                                 std::to_string(other.mOffset) + ".locsave",
                            MakeLocationSaveFile(damaged));

        ::testing::internal::CaptureStderr();
        location = Continue(menu);
        errors = ::testing::internal::GetCapturedStderr();
        ASSERT_NE(location, nullptr);
        EXPECT_NE(errors.find("object reference to another class"), std::string::npos)
            << errors;
        // Built anew: its objects stand, nothing of the failed load is still pointed to, and it saves again.
        EXPECT_FALSE(location->GetCurrentSubGame()->mObjects.empty());
        EXPECT_EQ(GetStoredPtrCount(), 0u);
        location->SaveState();
        std::string saved;
        EXPECT_EQ(CheckLocationSaveFile(ReadSave(), saved), eLocationSaveCheck::Accepted);
    }
}

INSTANTIATE_TEST_SUITE_P(Locations, LocationBackReferenceDamagedTest,
                         ::testing::Values(TLocationA::kClassName, TLocationE::kClassName, TLocationF::kClassName),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

} // namespace
} // namespace Mivo
