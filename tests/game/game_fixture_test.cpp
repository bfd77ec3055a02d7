// The game fixture itself: the booted game steps on its clock, input reaches widgets through the real path, a
// lookup of a name the data lacks fails a strict test, and every test starts on the same random numbers.
#include "support/GameFixture.h"

#include "base/Utils.h"
#include "game/frontend/MenuScreen.h"
#include "resources/ResourceManager.h"
#include "scene/ObjectDefs.h"
#include "scene/RandomRange.h"
#include "scene/Scene.h"
#include "scene/pyxParticleSystem.h"

#include "widgets/ButtonListener.h"
#include "widgets/ButtonWidget.h"
#include "widgets/Widget.h"
#include "widgets/WidgetManager.h"

#include <gtest/gtest-spi.h>

#include <cmath>
#include <cstdlib>
#include <functional>

namespace Mivo {
namespace {

class GameFixtureTest : public GameFixture {};

// A screen with one button, noting what reaches it.
class ButtonScreen : public Widget, public ButtonListener {
public:
    ButtonScreen() : mButton(std::make_shared<ButtonWidget>(7, this)) { mButton->SetBounds(100, 100, 50, 40); }
    void AddedToManager(WidgetManager* manager) override {
        Widget::AddedToManager(manager);
        AddManagedWidget(mButton.get(), manager);
    }
    void ButtonDepress(int id) override { mLog.push_back("depress " + std::to_string(id)); }
    void KeyDown(int key) override { mLog.push_back("key " + std::to_string(key)); }
    void KeyChar(int ch) override { mLog.push_back("char " + std::to_string(ch)); }

    std::shared_ptr<ButtonWidget> mButton;
    std::vector<std::string> mLog;
};

TEST_F(GameFixtureTest, BootsStepsAndClicks) {
    const float start = Now();
    RunFor(1.0f);
    // Whole milliseconds: the boot steps the clock while it waits on the loader, so a slow machine starts late
    // enough that a float of the time no longer holds microseconds.
    EXPECT_EQ(std::lround((Now() - start) * 1000.0f), 1000);
    auto screen = std::make_shared<ButtonScreen>();
    Show(screen);
    EXPECT_EQ(App().GetTopScreen(), screen);
    EXPECT_TRUE(ClickWidget(7));
    PressKey(27);
    TypeText("ä");
    EXPECT_EQ((std::vector<std::string>{"depress 7", "key 27", "char 27", "char 228"}), screen->mLog);
}

// The failures the call adds on this thread, held back from the test.
std::vector<std::string> FailuresOf(const std::function<void()>& call)
{
    ::testing::TestPartResultArray results;
    {
        ::testing::ScopedFakeTestPartResultReporter reporter(
            ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &results);
        call();
    }
    std::vector<std::string> failures;
    for (int i = 0; i < results.size(); ++i)
        failures.push_back(results.GetTestPartResult(i).message());
    return failures;
}

struct MissCase {
    const char* mKind;
    std::function<void(MivoAppBase&, const std::string&)> mLookUp;
};

const MissCase kMissCases[] = {
    {"stand-in image", [](MivoAppBase&, const std::string& name) { GetGlobalResourceManager()->GetImage(name); }},
    {"sound", [](MivoAppBase&, const std::string& name) { GetGlobalResourceManager()->GetSoundId(name); }},
    {"font", [](MivoAppBase&, const std::string& name) { GetGlobalResourceManager()->FindFont(name); }},
    {"particle",
     [](MivoAppBase&, const std::string& name) {
         std::shared_ptr<PYX::pyxParticleSystem> system;
         GetGlobalResourceManager()->GetParticleSystem(system, name);
     }},
    {"text", [](MivoAppBase& app, const std::string& name) { app.GetString(name); }},
    {"clip", [](MivoAppBase&, const std::string& name) { Scene::Create()->GetClip("_root." + name); }},
    {"definition",
     [](MivoAppBase&, const std::string& name) {
         ObjectDef def;
         Scene::Create()->GetObjectDef(name, def, ObjectDef());
     }},
};

class LookupFixtureTest : public GameFixture {};

TEST_F(LookupFixtureTest, EachKindOfMissFailsAStrictTestOnceAndIsOnlyNotedOtherwise)
{
    ClearLookupMisses();
    for (const MissCase& c : kMissCases) {
        const std::string kind = c.mKind;
        const std::string prefix = kind == "clip" ? "_root." : "";
        SetStrictLookups(true);
        const std::vector<std::string> failures = FailuresOf([&] { c.mLookUp(App(), "NoSuchName1"); });
        ASSERT_EQ(failures.size(), 1u) << kind;
        EXPECT_NE(failures[0].find(kind + " " + prefix + "NoSuchName1"), std::string::npos) << failures[0];

        // A stand-in is made once: the next miss needs a name of its own.
        SetStrictLookups(false);
        ClearLookupMisses();
        EXPECT_TRUE(FailuresOf([&] { c.mLookUp(App(), "NoSuchName2"); }).empty()) << kind;
        EXPECT_EQ(LookupMisses(), std::vector<std::string>({kind + " " + prefix + "NoSuchName2"}));
        ClearLookupMisses();
    }
}

TEST_F(LookupFixtureTest, NamesTheDataHasAreNoMiss)
{
    SetStrictLookups(true);
    ResourceManager& resources = *GetGlobalResourceManager();
    EXPECT_NE(resources.GetImage("IMAGE_ARROW"), nullptr);
    EXPECT_GE(resources.GetSoundId("SND_COMMON_CLICK"), 0);
    EXPECT_EQ(App().GetString("PROFILE_CREATE_FAILED"), L"The profile could not be made.");
    std::wstring text;
    EXPECT_FALSE(App().FindString("NO_SUCH_TEXT", text)) << "asking is no lookup";
    EXPECT_EQ(Scene::Create()->GetClip(""), nullptr) << "an empty path names no clip";
    EXPECT_TRUE(LookupMisses().empty());
}

// The front door as a player first sees it, strict from the boot on.
class StrictFrontDoorTest : public GameFixture {
protected:
    bool StrictLookups() const override { return true; }
};

TEST_F(StrictFrontDoorTest, TheMainMenuLooksUpNoMissingName)
{
    ASSERT_NE(SettledMenu(), nullptr);
    EXPECT_EQ(LookupMisses(), std::vector<std::string>());
}

// The numbers a test body starts on, from each generator.
std::vector<unsigned> FirstNumbers()
{
    return {Rand(), static_cast<unsigned>(std::rand()), static_cast<unsigned>(RandomRange(0.0f, 1.0e6f))};
}

class SeededFixtureTest : public GameFixture {};

TEST_F(SeededFixtureTest, AGameBootedAgainStartsOnTheSameNumbers)
{
    const std::vector<unsigned> first = FirstNumbers();
    RunFor(0.5f);
    TearDown();
    SetUp();
    ASSERT_FALSE(HasFatalFailure());
    const std::vector<unsigned> again = FirstNumbers();
    // SeedRandom's generator keeps the seed the boot's first particle system took from Rand.
    EXPECT_EQ(again[0], first[0]) << "Rand";
    EXPECT_EQ(again[1], first[1]) << "C rand";
    SeedGenerators(7);
    const std::vector<unsigned> seven = FirstNumbers();
    EXPECT_NE(seven, first);
    SeedGenerators(7);
    EXPECT_EQ(FirstNumbers(), seven);
}

} // namespace
} // namespace Mivo
