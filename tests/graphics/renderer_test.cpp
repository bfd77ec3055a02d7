// Renderer interface pieces: the null renderer's answers, pending images, the lock guard, the
// texture-stage range check and the choice of the back end from the command line and the libraries.
#include "graphics/Image.h"
#include "graphics/NullRenderer.h"
#include "graphics/RendererChoice.h"
#include "platform/LibraryTable.h"
#include "support/RecordingRenderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <map>
#include <string>

using namespace Mivo;

TEST(NullRenderer, AnswersWithFixedValues) {
    NullRenderer r;
    EXPECT_EQ(r.GetType(), RENDERER_NULL);
    EXPECT_TRUE(r.BeginFrame());
    EXPECT_TRUE(r.EndFrame());
    EXPECT_TRUE(r.Init(nullptr, 1024, 768));
    EXPECT_TRUE(r.Shutdown());
    EXPECT_TRUE(r.SetRenderTarget(nullptr));
    EXPECT_TRUE(r.SetTextureStage(300));
    EXPECT_TRUE(r.SupportsNonPowerOfTwo());
    EXPECT_FALSE(r.SupportsRenderTargets());
    EXPECT_FALSE(r.IsFullscreen());
    EXPECT_FALSE(r.GetVSync());
    EXPECT_FALSE(r.GetSnapToPixels());
    EXPECT_EQ(r.GetAuxPair(), MivoVector2(1, 1));
    EXPECT_EQ(r.GetScreenScale(), MivoVector2(1, 1));
    r.SetClipRect(1, 2, 3, 4);
    EXPECT_EQ(r.GetClipRect(), TRect<float>());
    EXPECT_EQ(r.GetClearColor(), -1);
    EXPECT_EQ(r.GetBlendFactor(), -1);
    EXPECT_EQ(r.GetAlphaRef(), 255);
    EXPECT_EQ(r.GetFillMode(), FILL_SOLID);
    EXPECT_EQ(r.GetMaxTextureSize(), 2048);
    EXPECT_EQ(r.GetTextureBytesThisFrame(), 0);
    EXPECT_EQ(r.GetSharedTexturesThisFrame(), 0);

    // Outputs are left as the caller had them.
    int x = 7, y = 8, w = 9, h = 10, src = 11, dst = 12;
    r.GetViewport(x, y, w, h);
    r.GetBlendFunc(src, dst);
    EXPECT_EQ(x + y + w + h + src + dst, 57);

    // One shared identity for all three matrices, and for every null renderer.
    NullRenderer other;
    EXPECT_EQ(r.GetViewMatrix(), r.GetProjectionMatrix());
    EXPECT_EQ(r.GetWorldMatrix(), other.GetWorldMatrix());
    EXPECT_EQ(*r.GetViewMatrix(), cMatrix4x4());
}

TEST(NullRenderer, ImagesAndCombiners) {
    NullRenderer r;
    std::shared_ptr<Image> image = r.CreateImage();
    ASSERT_TRUE(image);
    EXPECT_NE(dynamic_cast<NullImage*>(image.get()), nullptr);
    EXPECT_EQ(image->mWidth, 1);
    EXPECT_EQ(image->mHeight, 1);
    EXPECT_TRUE(image->Apply(0));
    EXPECT_FALSE(image->IsTextureCurrent()) << "nothing loaded yet";

    // A file that does not load leaves the stand-in a drawing renderer gives it, so hit tests match.
    EXPECT_FALSE(image->LoadFromFile("missing.png", nullptr));
    EXPECT_EQ(image->mWidth, 32);
    EXPECT_EQ(image->mHeight, 32);

    // Pictures keep their pixels: hit masks and frame readers see what a drawing renderer would.
    EXPECT_FALSE(image->SetBits(4, 4, nullptr));
    const uint32_t bits[4] = {0xFF102030u, 0x00000000u, 0x80FFFFFFu, 0xFF0000FFu};
    ASSERT_TRUE(image->SetBits(2, 2, bits));
    EXPECT_TRUE(image->IsTextureCurrent());
    EXPECT_NE(image->GetTexture(), nullptr);
    uint32_t read[4] = {};
    ASSERT_TRUE(image->ReadPixels(0, 0, 2, 2, read));
    EXPECT_TRUE(std::equal(std::begin(bits), std::end(bits), std::begin(read)));
    EXPECT_FALSE(image->ReadPixels(1, 1, 2, 2, read)) << "a region past the picture";

    image->Unload();
    EXPECT_EQ(image->GetTexture(), nullptr);
    EXPECT_FALSE(image->ReadPixels(0, 0, 1, 1, read));

    std::shared_ptr<Combiner> combiner = r.CreateCombiner();
    ASSERT_TRUE(combiner);
    EXPECT_NE(dynamic_cast<NullCombiner*>(combiner.get()), nullptr);
    EXPECT_TRUE(combiner->Apply(0));
    EXPECT_EQ(combiner->mAlphaOp, 2);
}

TEST(Renderer, CreatePendingImageSetsTextureCurrentThenPending) {
    RecordingRenderer r;
    std::shared_ptr<Image> image = r.CreatePendingImage();
    ASSERT_TRUE(image);
    EXPECT_TRUE(image->IsPending());
    EXPECT_TRUE(image->mTextureCurrent);
    EXPECT_EQ(r.Joined(" "), "CreatePendingImage() CreateImage()");
}

TEST(Renderer, ScopedLockFollowsTheApplicationRenderer) {
    RecordingRenderer r;
    {
        ScopedRendererLock noRenderer; // no renderer installed: nothing happens
    }
    EXPECT_TRUE(r.GetCalls().empty());
    {
        ScopedAppRenderer app(&r);
        EXPECT_EQ(GetAppRenderer(), &r);
        ScopedRendererLock lock;
        EXPECT_EQ(r.mLockDepth, 1);
        ScopedRendererLock again(&r); // recursive use from the same thread
        EXPECT_EQ(r.mLockDepth, 2);
    }
    EXPECT_EQ(r.mLockDepth, 0);
    EXPECT_EQ(r.Joined(" "), "Lock() Lock() Unlock() Unlock()");
    EXPECT_EQ(GetAppRenderer(), nullptr);
}

TEST(Renderer, TextureStageIsCheckedOverItsWholeRange) {
    struct Case {
        int stage, count;
        bool ok;
    } cases[] = {{0, 4, true}, {3, 4, true}, {4, 4, false}, {-1, 4, false},
                 {256, 4, false}, // low byte 0: must not pass as stage 0
                 {7, 16, true},   {8, 16, false}, {0, 0, false}};
    for (const Case& c : cases)
        EXPECT_EQ(IsTextureStageInRange(c.stage, c.count), c.ok) << c.stage << " of " << c.count;
}

TEST(Renderer, AppSizeDefaultsToTheGameArea) {
    int w = 0, h = 0;
    GetAppSize(w, h);
    EXPECT_EQ(w, 1024);
    EXPECT_EQ(h, 768);
}

// ---------------------------------------------------------------- back-end choice

namespace {

// A renderer that says which back end made it.
class TaggedRenderer : public NullRenderer {
public:
    explicit TaggedRenderer(const char* tag) : mTag(tag) {}
    const char* mTag;
};

std::shared_ptr<Renderer> MakeD3D9() { return std::make_shared<TaggedRenderer>("dx9"); }
std::shared_ptr<Renderer> MakeD3D8() { return std::make_shared<TaggedRenderer>("dx8"); }
std::shared_ptr<Renderer> MakeGL() { return std::make_shared<TaggedRenderer>("gl"); }

std::string TagOf(const std::shared_ptr<Renderer>& r) {
    if (!r)
        return "none";
    if (auto* t = dynamic_cast<TaggedRenderer*>(r.get()))
        return t->mTag;
    return r->GetType() == RENDERER_NULL ? "null" : "other";
}

const char* const kLibraries[] = {"d3d9.dll", "d3d8.dll", "opengl32.dll"};

// Installs stand-in back ends and chosen library visibility; puts everything back afterwards.
class RendererChoiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* lib : kLibraries)
            mWasVisible[lib] = Platform::LoadLibrary(lib) != nullptr;
        mSaved[0] = GetRendererBackEnd(RendererBackEnd::Direct3D9);
        mSaved[1] = GetRendererBackEnd(RendererBackEnd::Direct3D8);
        mSaved[2] = GetRendererBackEnd(RendererBackEnd::OpenGL);
        RegisterRendererBackEnd(RendererBackEnd::Direct3D9, &MakeD3D9);
        RegisterRendererBackEnd(RendererBackEnd::Direct3D8, &MakeD3D8);
        RegisterRendererBackEnd(RendererBackEnd::OpenGL, &MakeGL);
    }
    void TearDown() override {
        for (const char* lib : kLibraries)
            Platform::SetLibraryHidden(lib, !mWasVisible[lib]);
        RegisterRendererBackEnd(RendererBackEnd::Direct3D9, mSaved[0]);
        RegisterRendererBackEnd(RendererBackEnd::Direct3D8, mSaved[1]);
        RegisterRendererBackEnd(RendererBackEnd::OpenGL, mSaved[2]);
        FreeDirect3DLibrary();
    }
    // A library shown here needs no entry points: only its loading decides.
    static void ShowLibraries(bool d3d9, bool d3d8, bool gl) {
        Platform::SetLibraryHidden("d3d9.dll", !d3d9);
        Platform::SetLibraryHidden("d3d8.dll", !d3d8);
        Platform::SetLibraryHidden("opengl32.dll", !gl);
    }

    std::map<std::string, bool> mWasVisible;
    RendererCreator mSaved[3] = {nullptr, nullptr, nullptr};
};

} // namespace

TEST_F(RendererChoiceTest, ParsesWholeCaseSensitiveTokensAndTheLastWins) {
    struct Case {
        const char* line;
        RendererChoice choice;
    } cases[] = {
        {"", RendererChoice::Default},
        {"-null_renderer", RendererChoice::Null},
        {"-gl", RendererChoice::OpenGL},
        {"-dx9", RendererChoice::Direct3D9},
        {"-dx8", RendererChoice::Direct3D8},
        {"-gl -dx9", RendererChoice::Direct3D9},
        {"-dx9 -gl", RendererChoice::OpenGL},
        {"game.exe -dx8 /HO", RendererChoice::Direct3D8},
        {"-dx9  -gl", RendererChoice::OpenGL}, // two spaces: an empty token in between
        {"-GL", RendererChoice::Default},
        {"-DX9", RendererChoice::Default},
        {"-gl2", RendererChoice::Default},
        {"x-gl", RendererChoice::Default},
        {"-gl\t", RendererChoice::Default},
        {"-dx8 -GL", RendererChoice::Direct3D8},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseRendererChoice(c.line), c.choice) << '"' << c.line << '"';
}

TEST_F(RendererChoiceTest, ChoosesAlongTheChainByLibrary) {
    struct Case {
        const char* line;
        bool d3d9, d3d8, gl;
        const char* expected;
    } cases[] = {
        {"", true, true, true, "dx9"},
        {"", false, true, true, "dx8"},
        {"", false, false, true, "gl"},
        {"", false, false, false, "null"},
        {"-null_renderer", true, true, true, "null"},
        {"-gl", false, false, false, "gl"}, // an explicit OpenGL needs no library look-up
        {"-gl -dx9", true, true, true, "dx9"},
        {"-dx9 -gl", true, true, true, "gl"},
        {"-dx8", true, true, true, "dx8"},
        {"-GL", true, true, true, "dx9"},  // capitals match nothing: the default chain
        {"-dx9", false, true, false, "dx8"}, // a missing library falls back along the chain
        {"-dx9", false, false, false, "null"},
        {"-dx8", true, false, true, "dx9"},
        {"-dx8", false, false, true, "gl"},
    };
    for (const Case& c : cases) {
        ShowLibraries(c.d3d9, c.d3d8, c.gl);
        EXPECT_EQ(TagOf(CreateRendererFromCommandLine(c.line)), c.expected)
            << '"' << c.line << "\" d3d9=" << c.d3d9 << " d3d8=" << c.d3d8 << " gl=" << c.gl;
    }
}

TEST_F(RendererChoiceTest, CreateFunctionsAndTheDirect3DLibrary) {
    ShowLibraries(false, true, false);
    std::shared_ptr<Renderer> r;
    CreateD3D9Renderer(r);
    EXPECT_FALSE(r);
    EXPECT_EQ(GetDirect3DLibrary(), nullptr);
    CreateD3D8Renderer(r);
    EXPECT_EQ(TagOf(r), "dx8");
    EXPECT_EQ(GetDirect3DLibrary(), Platform::LoadLibrary("d3d8.dll"));

    // A new attempt frees the library of the earlier one first.
    CreateD3D9Renderer(r);
    EXPECT_FALSE(r);
    EXPECT_EQ(GetDirect3DLibrary(), nullptr);

    // A library without a registered back end does not make a renderer.
    ShowLibraries(true, true, true);
    RegisterRendererBackEnd(RendererBackEnd::Direct3D9, nullptr);
    CreateDefaultRenderer(r);
    EXPECT_EQ(TagOf(r), "dx8");

    // Without any back end the default still yields a renderer.
    RegisterRendererBackEnd(RendererBackEnd::Direct3D8, nullptr);
    RegisterRendererBackEnd(RendererBackEnd::OpenGL, nullptr);
    CreateDefaultRenderer(r);
    EXPECT_EQ(TagOf(r), "null");
    EXPECT_EQ(TagOf(CreateRenderer(RendererChoice::OpenGL)), "null");
}
