// Screen manager: requests run at the next update in order, covering and removing screens, the
// loading screen, and quitting on an empty stack.
#include "support/AppTestSystem.h"

#include "resources/ResourceGroups.h"
#include "resources/ResourceManager.h"
#include "widgets/Widget.h"
#include "widgets/WidgetManager.h"

#include <gtest/gtest.h>

namespace Mivo {
namespace {

class Screen : public Widget {
public:
    Screen(std::string name, std::vector<std::string>& log) : mName(std::move(name)), mLog(log) {}
    void OnCoveredBy(Widget* widget) override {
        mLog.push_back(mName + " covered by " + (widget ? static_cast<Screen*>(widget)->mName : "?"));
    }
    void OnBecameTop() override { mLog.push_back(mName + " top"); }
    std::string mName;
    std::vector<std::string>& mLog;
};

class ScreenManagerTest : public ::testing::Test {
protected:
    void SetUp() override { mApp = std::static_pointer_cast<AppTestApp>(mSystem.MakeApp()); }
    std::shared_ptr<Screen> Make(const char* name) { return std::make_shared<Screen>(name, mLog); }
    bool InManager(Widget* w) { return w->mWidgetManager == mApp->GetWidgetManager().get(); }

    AppTestSystem mSystem;
    std::shared_ptr<AppTestApp> mApp;
    std::vector<std::string> mLog;
};

TEST_F(ScreenManagerTest, RequestsTakeEffectAtTheNextUpdateInOrder) {
    auto a = Make("a");
    auto b = Make("b");
    mApp->PushScreen(a, false);
    mApp->PushScreen(b, false);
    EXPECT_EQ(0, mApp->GetScreenCount());
    mApp->UpdateApp(0.0f);
    EXPECT_EQ(2, mApp->GetScreenCount());
    EXPECT_EQ(b, mApp->GetTopScreen());
    // Both pushes ran in one update: only the last refresh shows a top.
    EXPECT_EQ((std::vector<std::string>{"a covered by b", "b top"}), mLog);
    EXPECT_FALSE(a->mVisible);
    EXPECT_TRUE(a->mDisabled);
    // a never became the top: its refresh found b's push waiting.
    EXPECT_FALSE(InManager(a.get()));
    EXPECT_TRUE(InManager(b.get()));
    EXPECT_TRUE(b->mVisible);
    EXPECT_FALSE(b->mDisabled);
    EXPECT_EQ(1024, b->mWidth);
    EXPECT_EQ(768, b->mHeight);
    EXPECT_EQ(b.get(), b->GetSelfRef().lock().get());
}

TEST_F(ScreenManagerTest, ReplaceRemovesTheOldScreenEvenBelowTheTop) {
    auto a = Make("a");
    auto b = Make("b");
    auto c = Make("c");
    mApp->PushScreen(a, false);
    mApp->PushScreen(b, false);
    mApp->UpdateApp(0.0f);
    mApp->ReplaceScreen(a.get(), c);
    mApp->UpdateApp(0.0f);
    ASSERT_EQ(2, mApp->GetScreenCount());
    EXPECT_EQ(b, mApp->GetScreens()[0]);
    EXPECT_EQ(c, mApp->GetScreens()[1]);
    // The covered top is taken out of the widget manager.
    EXPECT_FALSE(InManager(b.get()));
    EXPECT_FALSE(InManager(a.get()));
    EXPECT_TRUE(InManager(c.get()));
}

TEST_F(ScreenManagerTest, PopsAndTheEmptyStackQuits) {
    auto a = Make("a");
    auto b = Make("b");
    mApp->PushScreen(a, false);
    mApp->PushScreen(b, true);
    mApp->UpdateApp(0.0f);
    mLog.clear();
    mApp->PopToBase();
    mApp->UpdateApp(0.0f);
    EXPECT_EQ(1, mApp->GetScreenCount());
    EXPECT_EQ((std::vector<std::string>{"a top"}), mLog);
    EXPECT_TRUE(InManager(a.get()));
    mApp->PopToBase(); // one screen: only refreshed
    mApp->UpdateApp(0.0f);
    EXPECT_EQ(1, mApp->GetScreenCount());
    EXPECT_FALSE(mApp->HasQuit());
    mApp->PopScreen();
    mApp->UpdateApp(0.0f);
    EXPECT_EQ(0, mApp->GetScreenCount());
    EXPECT_TRUE(mApp->HasQuit());
}

TEST_F(ScreenManagerTest, LoadingScreenCoversWithoutNotifyingAndGoesWhenLoadingEnds) {
    auto a = Make("a");
    mApp->mLoadingScreen = Make("loading");
    mApp->PushScreen(a, false);
    mApp->UpdateApp(0.0f);
    mLog.clear();
    EXPECT_TRUE(mApp->ShowLoadingScreen(12));
    EXPECT_TRUE(mApp->HasLoadingScreen());
    mApp->UpdateApp(0.0f);
    EXPECT_EQ(mApp->mLoadingScreen, mApp->GetTopScreen());
    EXPECT_EQ((std::vector<std::string>{"loading top"}), mLog);
    // The loader's signal is taken up at the next update, which also removes the loading screen.
    mApp->LoadingFinished();
    mApp->UpdateApp(0.0f);
    EXPECT_FALSE(mApp->HasLoadingScreen());
    EXPECT_EQ(a, mApp->GetTopScreen());
    EXPECT_EQ(1, mApp->GetScreenCount());
}

TEST_F(ScreenManagerTest, NoLoadingScreenMeansFalse) {
    EXPECT_FALSE(mApp->ShowLoadingScreen(3));
    mApp->UpdateApp(0.0f);
    EXPECT_EQ(0, mApp->GetScreenCount());
}

TEST_F(ScreenManagerTest, ShutdownEmptiesTheStackAndTheWidgetManager) {
    auto a = Make("a");
    mApp->PushScreen(a, false);
    mApp->UpdateApp(0.0f);
    mApp->ScreenManager::Shutdown();
    EXPECT_EQ(0, mApp->GetScreenCount());
    EXPECT_FALSE(InManager(a.get()));
}

TEST_F(ScreenManagerTest, RemovalOfAScreenGoneBeforeTheUpdateDoesNothingButTheUncoveredTopStillShows) {
    auto a = Make("a");
    auto b = Make("b");
    mApp->PushScreen(a, false);
    mApp->PushScreen(b, false);
    mApp->UpdateApp(0.0f);
    mLog.clear();
    // Removed from the stack by another request first, then dropped by its last owner (a cutscene that leaves
    // by itself after its finish callback removed it too).
    mApp->PopScreen();
    mApp->RemoveScreen(b.get());
    const std::weak_ptr<Screen> gone = b;
    b.reset();
    mApp->UpdateApp(0.0f);
    EXPECT_TRUE(gone.expired());
    EXPECT_EQ(1, mApp->GetScreenCount());
    EXPECT_EQ(a, mApp->GetTopScreen());
    EXPECT_TRUE(InManager(a.get())) << "the top takes input again";
    EXPECT_TRUE(a->mVisible);
    EXPECT_FALSE(a->mDisabled);
    EXPECT_EQ((std::vector<std::string>{"a top"}), mLog);
    mApp->UpdateApp(0.0f);
    EXPECT_EQ((std::vector<std::string>{"a top"}), mLog) << "once";
}

// Names two common groups of which the resource manager has no instance.
class MissingGroupsApp : public AppTestApp {
public:
    void GetCommonResourceGroups(NameList& groups, NameList& atlases) override {
        groups = {nullptr, nullptr};
        atlases = {"properties/atlases/Missing_atlas.xml"};
    }
    using AppTestApp::mCommonGroups;
};

TEST(ScreenManagerGroups, EveryMissingCommonGroupIsReportedAndPassedOver) {
    AppTestSystem system;
    auto app = std::make_shared<MissingGroupsApp>();
    system.MakeApp(app);
    SetGlobalResourceManager(system.mResourceManager);
    testing::internal::CaptureStderr();
    app->LoadStartupGroups();
    const std::string errors = testing::internal::GetCapturedStderr();
    const std::string line = "Common resource group not found: (none)\n";
    EXPECT_EQ(errors, line + line) << "the first missing group stops nothing";
    EXPECT_EQ(app->mCommonGroups, (std::vector<std::shared_ptr<cResInstance>>{nullptr, nullptr}));
}

} // namespace
} // namespace Mivo
