// Application base: the time step and frame-rate counter, both draw paths, focus and automatic mute,
// quitting, loading progress, deferred deletion and the screen image failure.
#include "support/AppTestSystem.h"
#include "support/GameProcess.h"

#include "base/Utils.h"
#include "game/profile/ProfileManager.h"
#include "graphics/Font.h"
#include "graphics/Graphics.h"
#include "resources/ResourceManager.h"
#include "widgets/Widget.h"

#include <gtest/gtest.h>

#include <fstream>
#include <stdexcept>
#include <thread>

namespace Mivo {
namespace {

class AppBaseTest : public ::testing::Test {
protected:
    void SetUp() override { mApp = std::static_pointer_cast<AppTestApp>(mSystem.MakeApp()); }

    AppTestSystem mSystem;
    std::shared_ptr<AppTestApp> mApp;
};

TEST_F(AppBaseTest, TimeStepStartsAtZeroAndIsClampedToATenth) {
    mSystem.SetTime(5000);
    EXPECT_FLOAT_EQ(0.0f, mApp->UpdateFrame());
    mSystem.Advance(250);
    EXPECT_FLOAT_EQ(0.1f, mApp->UpdateFrame());
    EXPECT_FLOAT_EQ(0.25f, mApp->GetFrameTime());
    mSystem.Advance(40);
    EXPECT_FLOAT_EQ(0.04f, mApp->UpdateFrame());
    mSystem.Advance(100);
    EXPECT_FLOAT_EQ(0.1f, mApp->UpdateFrame());
}

TEST_F(AppBaseTest, TimeStepSurvivesTheClockWrap) {
    mSystem.SetTime(4294967290u);
    mApp->UpdateFrame();
    mSystem.SetTime(5);
    EXPECT_FLOAT_EQ(0.011f, mApp->UpdateFrame());
    EXPECT_FLOAT_EQ(0.011f, mApp->GetFrameTime());
}

TEST_F(AppBaseTest, FramesPerSecondCountsDrawnFramesOfTheLastFullSecond) {
    for (int call = 1; call <= 12; ++call) {
        if (call > 1)
            mSystem.Advance(125);
        const float dt = mApp->UpdateFrame();
        if (call > 1) {
            EXPECT_FLOAT_EQ(0.1f, dt) << call;
        }
        EXPECT_EQ(call >= 9 ? 8 : 0, mApp->GetFramesPerSecond()) << "after update " << call;
        mApp->Draw();
    }
}

TEST_F(AppBaseTest, TimeScaleAndInactiveApplicationStillStepTheZoom) {
    mApp->SetActive(false);
    mSystem.SetTime(0);
    mApp->UpdateFrame();
    mSystem.Advance(50);
    EXPECT_FLOAT_EQ(0.05f, mApp->UpdateFrame());
    // An inactive application runs no screen update, so an empty stack does not quit it.
    EXPECT_FALSE(mApp->HasQuit());
    mApp->SetActive(true);
    mApp->UpdateFrame();
    EXPECT_TRUE(mApp->HasQuit());
}

// The windowed frame without a screen image: scale and translation around the widget tree, the overlay
// in the output viewport.
TEST_F(AppBaseTest, DrawWithoutScreenImageMakesTheseRendererCalls) {
    mSystem.mRecorder->ClearCalls();
    mApp->DrawFrame();
    const std::vector<std::string> expected = {
        "SetScreenScale(1,1)",
        "SetClearColor(0xFF000000)",
        "SetBlendEnabled(1)",
        "ResetTextureStats()",
        "SetRenderTarget(null)",
        "BeginFrame()",
        "ClearColorBuffer()",
        "ClearDepthBuffer()",
        "SetScreenScale(1,1)",
        "SetWorldMatrix([1,0,0,0,0,1,0,0,0,0,1,0,0,0,0,1])",
        "SetWorldMatrix([1,0,0,0,0,1,0,0,0,0,1,0,0,0,0,1])",
        "SetScreenScale(1,1)",
        "SetViewport(0,0,1024,768)",
        "SetScreenScale(1,1)",
        // The empty overlay puts back the drawing state it found.
        "SetClipRect(0,0,1024,768)",
        "SetBlendFunc(4,5)",
        "SetWrapU(1)",
        "SetWrapV(1)",
        "SetMagFilter(2)",
        "SetMinFilter(2)",
        "SetSnapToPixels(0)",
        "SetScreenScale(1,1)",
        "SetViewport(0,0,1024,768)",
        "ResetClipRect()",
        "EndFrame()",
    };
    EXPECT_EQ(expected, mSystem.mRecorder->GetCalls()) << mSystem.mRecorder->Joined();
}

// With a screen image the frame goes through it only while the view is zoomed (in a window: a full screen
// has no close-up) or that path is forced;
// unzoomed it goes straight to the window, scaled and letterboxed where the full screen is larger than the
// game, with no second fill of every pixel.
TEST_F(AppBaseTest, ScreenImageIsDrawnIntoOnlyWhileTheViewIsZoomed) {
    mSystem.mRecorder->mRenderTargets = true;
    mApp->Start();
    ASSERT_TRUE(mApp->GetScreenImage());
    const std::vector<std::string> throughImage = {
        "SetRenderTarget(image)",
        "BeginFrame()",
        "ClearColorBuffer()",
        "EndFrame()",
        "SetRenderTarget(null)",
        "BeginFrame()",
    };
    struct Case {
        const char* mName;
        int mW, mH;
        bool mFullScreen, mForced;
        double mZoom;
        std::vector<std::string> mExpected;
    };
    std::vector<std::string> zoomed = throughImage;
    zoomed.insert(zoomed.end(), {"DrawImageParams(image,0,0,{43,1024,768,0xFFFFFFFF,(256,192,512,384),0})", "EndFrame()"});
    std::vector<std::string> forced = throughImage;
    forced.insert(forced.end(), {"DrawImageParams(image,0,0,{43,1024,768,0xFFFFFFFF,(0,0,1024,768),0})", "EndFrame()"});
    const Case cases[] = {
        {"window", 1024, 768, false, false, 0.0, {"SetRenderTarget(null)", "BeginFrame()", "EndFrame()"}},
        {"scaled",
         1280,
         1024,
         true,
         false,
         0.0,
         {"SetRenderTarget(null)", "BeginFrame()", "FillRect(0,0,1280,32,0xFF000000)",
          "FillRect(0,992,1280,32,0xFF000000)", "EndFrame()"}},
        {"zoomed", 1024, 768, false, false, 1.0, zoomed},
        {"forced", 1024, 768, false, true, 0.0, forced},
    };
    for (const Case& c : cases) {
        mSystem.SetOutput(c.mW, c.mH, c.mFullScreen);
        if (c.mZoom > 0.0) {
            ZoomViewDescription closeUp;
            closeUp.mFull = ZoomRect(0, 0, 1024, 768);
            closeUp.mCloseUp = ZoomRect(256, 192, 512, 384);
            mSystem.mZoom->SetViewTransform(closeUp);
            mSystem.mZoom->SetZoom(c.mZoom);
            mSystem.mZoom->SetCenter(512.0f, 384.0f);
            mSystem.mZoom->Recalculate();
        }
        mApp->SetScreenImagePassForced(c.mForced);
        mSystem.mRecorder->ClearCalls();
        mApp->DrawFrame();
        EXPECT_EQ(c.mExpected, mSystem.mRecorder->GetCalls({"SetRenderTarget", "BeginFrame", "ClearColorBuffer",
                                                             "EndFrame", "DrawImageParams", "FillRect"}))
            << c.mName << ": " << mSystem.mRecorder->Joined();
        EXPECT_EQ(c.mZoom > 0.0 || c.mForced, mApp->LastFrameUsedScreenImage()) << c.mName;
    }
    // A reader of the frame after a straight frame gets it drawn into the screen image, once.
    mApp->SetScreenImagePassForced(false);
    mSystem.SetOutput(1024, 768, false);
    mApp->DrawFrame();
    mSystem.mRecorder->ClearCalls();
    EXPECT_EQ(mApp->GetScreenImage(), mApp->GetFrameImage());
    EXPECT_EQ(mApp->GetScreenImage(), mApp->GetFrameImage());
    EXPECT_EQ((std::vector<std::string>{"SetRenderTarget(image)", "BeginFrame()", "ClearColorBuffer()", "EndFrame()",
                                        "SetRenderTarget(null)"}),
              mSystem.mRecorder->GetCalls({"SetRenderTarget", "BeginFrame", "ClearColorBuffer", "EndFrame"}));
}

struct LetterboxCase {
    int screenW;
    int screenH;
    std::vector<std::string> bars;
};

TEST_F(AppBaseTest, FullScreenWithoutScreenImageGetsBlackBars) {
    const LetterboxCase cases[] = {
        {1280, 1024, {"FillRect(0,0,1280,32,0xFF000000)", "FillRect(0,992,1280,32,0xFF000000)"}},
        {1280, 800,
         {"FillRect(0,0,106.667,800,0xFF000000)", "FillRect(1173.33,0,106.667,800,0xFF000000)"}},
    };
    for (const LetterboxCase& c : cases) {
        mSystem.SetOutput(c.screenW, c.screenH, true);
        mSystem.mRecorder->ClearCalls();
        mApp->DrawFrame();
        EXPECT_EQ(c.bars, mSystem.mRecorder->GetCalls({"FillRect"})) << c.screenW << "x" << c.screenH;
        // The bars are the last thing drawn before the frame ends.
        const auto& calls = mSystem.mRecorder->GetCalls();
        ASSERT_GE(calls.size(), 3u);
        EXPECT_EQ("EndFrame()", calls.back());
        EXPECT_EQ(c.bars.back(), calls[calls.size() - 2]);
    }
    // The picture is scaled to the screen and moved to whole pixels below the top bar.
    mSystem.SetOutput(1280, 1024, true);
    mSystem.mRecorder->ClearCalls();
    mApp->DrawFrame();
    const std::vector<std::string> placement = {
        "SetScreenScale(1,1)",
        "SetScreenScale(1.25,1.25)",
        "SetWorldMatrix([1,0,0,0,0,1,0,0,0,0,1,0,0,32,0,1])",
        "SetWorldMatrix([1,0,0,0,0,1,0,0,0,0,1,0,0,0,0,1])",
        "SetScreenScale(1,1)",
        "SetViewport(0,32,1280,960)",
        "SetScreenScale(1.25,1.25)",
        "SetScreenScale(1,1)",
        "SetViewport(0,0,1024,768)",
    };
    EXPECT_EQ(placement, mSystem.mRecorder->GetCalls({"SetScreenScale", "SetWorldMatrix", "SetViewport"}));
    // In a window there are no bars.
    mSystem.SetOutput(1024, 768, false);
    mSystem.mRecorder->ClearCalls();
    mApp->DrawFrame();
    EXPECT_TRUE(mSystem.mRecorder->GetCalls({"FillRect"}).empty());
}

TEST_F(AppBaseTest, ScreenImageFailureStopsStartUpWithItsText) {
    mSystem.mRecorder->mRenderTargets = true;
    mSystem.mRecorder->mFailCreateImage = true;
    try {
        mApp->Start();
        FAIL() << "start-up went on";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ("create back render target failed", e.what());
    }
}

TEST_F(AppBaseTest, LosingFocusMutesAutomaticallyAndAUserMuteSurvives) {
    mSystem.mMusic = mSystem.mMusicRecorder;
    auto& music = mSystem.mMusicRecorder->mCalls;

    mApp->SetMinimized(true);
    EXPECT_FALSE(mApp->HasFocus());
    EXPECT_TRUE(mApp->IsMuted());
    EXPECT_EQ((std::vector<std::string>{"SetMasterVolume(0)", "PauseAllMusic()"}), music);
    music.clear();
    mApp->SetMinimized(true); // no change, no second mute
    mApp->SetActive(false);   // still without focus
    EXPECT_EQ(1, mApp->GetMuteCount());
    EXPECT_TRUE(music.empty());

    mApp->SetActive(true);
    mApp->SetMinimized(false);
    EXPECT_TRUE(mApp->HasFocus());
    EXPECT_FALSE(mApp->IsMuted());
    EXPECT_EQ((std::vector<std::string>{"SetMasterVolume(1)", "ResumeAllMusic()"}), music);

    mApp->Mute(false);
    mApp->SetActive(false);
    mApp->SetActive(true);
    EXPECT_TRUE(mApp->IsMuted());
    EXPECT_EQ(1, mApp->GetMuteCount());
    EXPECT_EQ(0, mApp->GetAutoMuteCount());
}

TEST_F(AppBaseTest, WrittenMuteCountsOnlyTheUsersMutes) {
    mApp->Mute(false);
    mApp->SetActive(false);
    mApp->SetActive(true);
    mApp->WriteSettings();
    int muted = -1;
    mSystem.mStore->GetInt("Muted", &muted, -1);
    EXPECT_EQ(1, muted);

    AppTestSystem other;
    auto app = std::static_pointer_cast<AppTestApp>(other.MakeApp());
    app->SetActive(false); // an automatic mute alone
    app->WriteSettings();
    other.mStore->GetInt("Muted", &muted, -1);
    EXPECT_EQ(0, muted);
}

TEST_F(AppBaseTest, QuitFromAnotherThreadOnlyAbortsGroupLoads) {
    mApp->StartUp();
    std::thread([this] { mApp->Quit(); }).join();
    EXPECT_FALSE(mApp->HasQuit());
    EXPECT_FALSE(mApp->LoadResourceGroup("Anything"));
    mApp->Quit();
    EXPECT_TRUE(mApp->HasQuit());

    AppTestSystem other;
    auto app = other.MakeApp();
    app->EndSession();
    EXPECT_TRUE(app->HasQuit());
}

// A group that fails leaves the screens without what they need; the next frame ends the game with the
// reason instead (the process shows it as its fatal message).
TEST_F(AppBaseTest, AFailedGroupEndsTheGameAtTheNextFrameWithItsReason) {
    ScratchFolder folder("qm-app-groups-");
    ASSERT_FALSE(folder.Path().empty());
    const std::string manifest = folder.Path() + "/res.xml";
    std::ofstream(manifest) << "<ResourceManifest>\n<Resources id=\"Broken\">\n<Font path=\"fonts/missing\"/>\n"
                               "</Resources>\n</ResourceManifest>\n";
    ResourceManager* resources = GetGlobalResourceManager();
    ASSERT_NE(resources, nullptr);
    ASSERT_TRUE(resources->LoadManifest(manifest));
    mApp->StartUp();

    EXPECT_FALSE(mApp->LoadResourceGroup("Broken"));
    EXPECT_FALSE(mApp->LoadResourceGroup("Anything")) << "later loads are refused";
    try {
        mApp->UpdateFrame();
        ADD_FAILURE() << "the frame went on";
    } catch (const ResourceManagerException& e) {
        EXPECT_EQ(e.GetMessage(), "Failed to load resource group Broken: Failed to load font: fonts/missing");
    }
}

TEST_F(AppBaseTest, LoadingProgressIsAFractionUpToOne) {
    EXPECT_FLOAT_EQ(0.0f, mApp->GetLoadingProgress());
    mApp->mLoadingTotal = 4;
    mApp->mLoadedCount = 1;
    EXPECT_FLOAT_EQ(0.25f, mApp->GetLoadingProgress());
    mApp->mLoadedCount = 9;
    EXPECT_FLOAT_EQ(1.0f, mApp->GetLoadingProgress());
    // A new run starts its count afresh.
    mApp->ShowLoadingScreen(10);
    EXPECT_FLOAT_EQ(0.0f, mApp->GetLoadingProgress());
}

// The pictures a load brought in go to the renderer a slice a frame while the loading screen still shows, so the
// first frame of the screen it covered does not send them all at once; a renderer that never empties its queue
// keeps the loading screen half a second at most.
TEST_F(AppBaseTest, TheLoadingScreenStaysWhileTheLoadsPicturesStillGoToTheRenderer) {
    for (const bool drained : {true, false}) {
        SCOPED_TRACE(drained ? "the uploads end" : "the uploads never end");
        AppTestApp* app = mApp.get();
        AppTestSystem& system = mSystem;
        const auto covered = std::make_shared<Widget>();
        app->mLoadingScreen = std::make_shared<Widget>();
        app->PushScreen(covered, false);
        app->ShowLoadingScreen(1);
        app->UpdateApp(0.0f);
        ASSERT_EQ(app->GetTopScreen(), app->mLoadingScreen);

        system.mRecorder->mWaitingUploads = true;
        app->SignalLoadingFinished();
        for (int frame = 0; frame < 4; ++frame) {
            app->UpdateApp(0.1f);
            EXPECT_TRUE(app->HasLoadingScreen()) << "frame " << frame;
        }
        system.mRecorder->mWaitingUploads = !drained;
        app->UpdateApp(0.1f);
        if (!drained) {
            EXPECT_TRUE(app->HasLoadingScreen());
            app->UpdateApp(0.1f);
        }
        EXPECT_FALSE(app->HasLoadingScreen());
        EXPECT_EQ(app->GetTopScreen(), covered);
    }
}

struct Counted : DeferredObject {
    explicit Counted(std::vector<int>& log, int id) : mLog(log), mId(id) {}
    ~Counted() override { mLog.push_back(mId); }
    std::vector<int>& mLog;
    int mId;
};

TEST_F(AppBaseTest, DeferredObjectsAreDeletedInOrderAfterTheNextDrawnFrame) {
    std::vector<int> log;
    mApp->QueueDeferredDelete(new Counted(log, 1));
    mApp->QueueDeferredDelete(new Counted(log, 2));
    EXPECT_TRUE(log.empty());
    mApp->Draw();
    EXPECT_EQ((std::vector<int>{1, 2}), log);
}

TEST_F(AppBaseTest, SimpleAnswersOfTheApplicationBase) {
    EXPECT_EQ(1024, mApp->GetWidth());
    EXPECT_EQ(768, mApp->GetHeight());
    EXPECT_TRUE(mApp->ExitsWhenAlreadyRunning());
    EXPECT_TRUE(mApp->DefaultFullScreen());
    EXPECT_EQ(101, mApp->GetIconResourceId());
    EXPECT_EQ("data", mApp->GetDataFolderName());
    mApp->SetWindowedPossible(true);
    mApp->SetFullScreenEnabled(true);
    mApp->SetFullScreenWanted(false);
    EXPECT_FALSE(mApp->WantsFullScreen());
    mApp->ToggleWindowed();
    EXPECT_TRUE(mApp->WantsFullScreen());
    mApp->SetWindowedPossible(false);
    mApp->ToggleWindowed();
    EXPECT_TRUE(mApp->WantsFullScreen());
}

// Every text drawn, with where and in which colour.
class RecordingFont : public Font {
public:
    RecordingFont() {
        mAscent = 12;
        mHeight = 16;
    }
    bool Load(const std::string&, const std::string&) override { return true; }
    float StringWidth(const std::wstring& text) override { return 10.0f * static_cast<float>(text.size()); }
    void DrawString(Graphics*, float x, float y, const MivoTransform2D&, std::wstring& text,
                    const Color& color) override {
        mDraws.push_back(StrFormat("%s@%g,%g %s", WStringToString(text).c_str(), x, y,
                                   color.mRed == 255 ? "white" : "black"));
    }
    std::vector<std::string> mDraws;
};

TEST_F(AppBaseTest, DebugHelpDrawsEachLineOutlinedFromTheRightEdge) {
    RecordingFont font;
    Graphics g;
    mApp->DrawDebugHelp(&g, &font);
    // Without debug mode one line, ending 10.15 before the game width, at ascent + 5.
    const std::string line = "Debug mode: disabled (press Ctrl+Alt+D to enable)";
    const float x = 1024.0f - 10.0f * static_cast<float>(line.size()) - 10.15f;
    std::vector<std::string> expected;
    for (float dx : {-1.2f, 0.0f, 1.2f})
        for (float dy : {-1.5f, 0.0f, 1.5f})
            if (dx != 0.0f || dy != 0.0f)
                expected.push_back(StrFormat("%s@%g,%g black", line.c_str(), x + dx, 17.0f + dy));
    expected.push_back(StrFormat("%s@%g,%g white", line.c_str(), x, 17.0f));
    EXPECT_EQ(expected, font.mDraws);
}

} // namespace
} // namespace Mivo
