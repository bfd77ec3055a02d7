// The Direct3D 9 and Direct3D 8 renderers on the recording fake of our Direct3D stand-in: the state caches and
// the lost device, the world matrix stack, device resets around registered render targets, the renderer
// without a device, the textures and images, and every place where Direct3D 8 behaves otherwise.
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Renderer/Renderer/DirectX/D3D9Renderer.h"
#include "Renderer/Renderer/DirectX/D3DImage.h"
#include "Renderer/Renderer/DirectX/D3D9Texture.h"
#include "Renderer/Renderer/DirectX8/D3D8Renderer.h"
#include "Renderer/Renderer/DirectX8/D3D8Texture.h"
#include "Renderer/Renderer/OsData.h"
#include "Renderer/Renderer/UploadQueue.h"
#include "graphics/RendererChoice.h"
#include "platform/D3DCoreResources.h"
#include "platform/D3DStandIn.h"
#include "platform/LibraryTable.h"
#include "support/PictureFiles.h"

namespace Mivo::Platform {

// GoogleTest looks up PrintTo by the namespace of the argument's type, so this overload has to sit
// in Mivo::Platform beside D3DLiveCounts. Without it, a failed comparison in TearDown would print
// the raw bytes of the struct instead of naming the counter that differs.
inline void PrintTo(const D3DLiveCounts& c, std::ostream* os)
{
    *os << "{direct3d " << c.mDirect3D << ", devices " << c.mDevices << ", textures " << c.mTextures << ", surfaces "
        << c.mSurfaces << "}";
}

} // namespace Mivo::Platform

namespace Mivo {
namespace {

using namespace Platform;

// Only the address of this variable is used: it gives Init a window handle that is not null. Its
// value is not read in these tests.
int gWindowStandIn = 0;

// Nine and Eight carry what differs between the two versions at compile time: the renderer type,
// the texture type and the create function. kNine is constexpr so that a test can branch on it
// with if constexpr where the two renderers have differently named members.
struct Nine {
    using Type = D3D9Renderer;
    using Texture = D3D9Texture;
    static constexpr bool kNine = true;
    static void Create(std::shared_ptr<Renderer>& out) { CreateD3D9Renderer(out); }
};

struct Eight {
    using Type = D3D8Renderer;
    using Texture = D3D8Texture;
    static constexpr bool kNine = false;
    static void Create(std::shared_ptr<Renderer>& out) { CreateD3D8Renderer(out); }
};

using Lines = std::vector<std::string>;

// A renderer made by its create function on the recording fake, with the fake's injection and call log. Images
// and textures of a test go before TearDown, which shuts the renderer down and checks that no Direct3D object
// is left.
template <class V>
class D3DRendererTest : public ::testing::Test {
protected:
    using R = typename V::Type;

    void SetUp() override
    {
        // The baseline is taken before the renderer exists, so every object made from here on has
        // to be gone again in TearDown.
        mBefore = GetD3DLiveCounts();
        D3DSetup setup;
        // The setup shares the fixture's injection and log objects instead of copying their
        // contents. A test can therefore override caps or queue a failure after SetUp and still
        // reach the device that Init makes later.
        setup.mInjection = mInjection;
        setup.mLog = mLog;
        SetLibraryD3DSetup(setup);
        std::shared_ptr<Renderer> made;
        V::Create(made);
        // The cast gives null both when nothing was made and when the create function returned
        // another kind of renderer. A fatal failure in SetUp skips the test body, but TearDown
        // still runs, which is why TearDown tests mRenderer for null.
        mRenderer = std::dynamic_pointer_cast<R>(made);
        ASSERT_TRUE(mRenderer) << "the create function made no renderer of this kind";
    }

    void TearDown() override
    {
        if (mRenderer) {
            // The result is not checked, because some tests have shut the renderer down themselves
            // or never started it, and then it is allowed to be false.
            mRenderer->Shutdown();
            mRenderer.reset();
        }
        ResetLibraryD3DSetup();
        FreeDirect3DLibrary();
        // The comparison comes last, after the renderer and the library are gone. Locals of the
        // test body are already destroyed by then, so an image or texture a test made counts as a
        // leak only if something else still holds it or its device object was not released.
        EXPECT_EQ(GetD3DLiveCounts(), mBefore);
    }

    // Returns Init's result instead of asserting it, so the same helper serves the tests that
    // expect a start to fail or to be refused the second time.
    bool Start(int w = 1024, int h = 768)
    {
        OsWinData data(&gWindowStandIn);
        return mRenderer->Init(&data, w, h);
    }

    // One frame; the device reports lostAnswers times DEVICELOST from its end on (-1: not lost).
    void Frame(int lostAnswers = -1)
    {
        // An ASSERT in a helper leaves only the helper, not the test that called it, so tests that
        // depend on the outcome of the frame check the state themselves afterwards. The loss is
        // injected between begin and end: the frame starts on a working device and meets the loss
        // at its end. Zero is a valid count and means ready for a reset at once.
        ASSERT_TRUE(mRenderer->BeginFrame());
        if (lostAnswers >= 0)
            mInjection->LoseDevice(lostAnswers);
        ASSERT_TRUE(mRenderer->EndFrame());
    }

    // The lines come back in the order the calls were made, whatever the order of the names. Tests
    // that check a sequence, such as a release before a reset, rely on that.
    Lines Calls(const Lines& names) const { return mLog->GetLines(names); }
    size_t Count(const std::string& name) const { return mLog->GetLines({name}).size(); }

    std::shared_ptr<Image> NewImage() { return mRenderer->CreateImage(); }
    std::shared_ptr<D3DTexture> NewTexture() { return std::static_pointer_cast<D3DTexture>(mRenderer->CreateTexture()); }

    // GoogleTest builds a new fixture for each test, so caps overrides, queued failures and logged
    // calls do not carry over into the next one.
    std::shared_ptr<D3DInjection> mInjection = std::make_shared<D3DInjection>();
    std::shared_ptr<D3DCallLog> mLog = std::make_shared<D3DCallLog>();
    std::shared_ptr<R> mRenderer;
    // A baseline instead of an expected zero: objects that were already alive before this test are
    // not blamed on it.
    D3DLiveCounts mBefore;
};

using Versions = ::testing::Types<Nine, Eight>;
// Every typed test below runs once for Nine and once for Eight. The fixture is a dependent base
// class there, so its members are reachable only through this->.
TYPED_TEST_SUITE(D3DRendererTest, Versions);

// ---- caches and the lost device ----

TYPED_TEST(D3DRendererTest, BlendFunctionIsSentOnceAndNotAtAllWhileLost)
{
    ASSERT_TRUE(this->Start());
    // Init sends states of its own. Clearing the log first leaves only the calls under test in the
    // comparisons, and most tests below do the same.
    this->mLog->Clear();
    this->mRenderer->SetBlendFunc(BLEND_ONE, BLEND_ONE);
    this->mRenderer->SetBlendFunc(BLEND_ONE, BLEND_ONE);
    EXPECT_EQ(this->Calls({"SetRenderState"}),
              (Lines{"SetRenderState(SRCBLEND,2)", "SetRenderState(DESTBLEND,2)"}));
    // Only the factor that changed.
    this->mLog->Clear();
    // The source factor is ONE already, so only the destination goes out, as Direct3D's value 1
    // for ZERO.
    this->mRenderer->SetBlendFunc(BLEND_ONE, BLEND_ZERO);
    EXPECT_EQ(this->Calls({"SetRenderState"}), Lines{"SetRenderState(DESTBLEND,1)"});
    // Out of range: ignored whole.
    this->mRenderer->SetBlendFunc(12, BLEND_ONE);
    // The first refused call paired a bad source with the good destination ONE, while the cache
    // holds ZERO. Had the good half been accepted, dst would read ONE below.
    this->mRenderer->SetBlendFunc(BLEND_ONE, -1);
    int src = 0, dst = 0;
    this->mRenderer->GetBlendFunc(src, dst);
    EXPECT_EQ(src, BLEND_ONE);
    EXPECT_EQ(dst, BLEND_ZERO);

    // Three lost answers are more than this test uses up: no further frame ends here, so the
    // device stays lost for all the setters that follow.
    this->Frame(3);
    ASSERT_TRUE(this->mRenderer->IsDeviceLost());
    this->mLog->Clear();
    this->mRenderer->SetBlendFunc(BLEND_DST_COLOR, BLEND_INV_DST_COLOR);
    this->mRenderer->SetBlendEnabled(false);
    this->mRenderer->SetAlphaRef(99);
    this->mRenderer->SetTextureStage(0);
    this->mRenderer->SetMinFilter(FILTER_LINEAR);
    EXPECT_EQ(this->Calls({"SetRenderState", "SetSamplerState", "SetTextureStageState"}), Lines{});
    // While the device is lost the setters neither send nor store. The getters still give ONE and
    // ZERO from before the loss and an alpha reference of 0, not 99.
    this->mRenderer->GetBlendFunc(src, dst);
    EXPECT_EQ(src, BLEND_ONE);
    EXPECT_EQ(dst, BLEND_ZERO);
    EXPECT_EQ(this->mRenderer->GetAlphaRef(), 0);
}

TYPED_TEST(D3DRendererTest, OperationOutsideTheTableIsCachedButNeverSent)
{
    ASSERT_TRUE(this->Start());
    ASSERT_TRUE(this->mRenderer->SetTextureStage(0));
    this->mLog->Clear();
    this->mRenderer->SetColorOp(7);
    EXPECT_EQ(this->Calls({"SetTextureStageState"}), Lines{});
    this->mRenderer->SetColorOp(7);
    // The cache held 7: modulate (the value before) is sent again.
    this->mRenderer->SetColorOp(STAGEOP_MODULATE);
    // A single line proves both halves: the two calls with 7 sent nothing, and because 7 replaced
    // modulate in the cache, the return to modulate is a change and goes out as Direct3D's value
    // 4.
    EXPECT_EQ(this->Calls({"SetTextureStageState"}), Lines{"SetTextureStageState(0,COLOROP,4)"});
    // The five operations and their Direct3D values; the arguments stay current and texture.
    this->mLog->Clear();
    // Each operation differs from the one before it, so the cache swallows none and each gives
    // exactly one line. Lines for ALPHAARG1 or ALPHAARG2 would break the comparison, which is how
    // the test sees that the arguments are not sent again.
    for (int op : {STAGEOP_ADD, STAGEOP_SUBTRACT, STAGEOP_PREVIOUS, STAGEOP_TEXTURE})
        this->mRenderer->SetAlphaOp(op);
    EXPECT_EQ(this->Calls({"SetTextureStageState"}),
              (Lines{"SetTextureStageState(0,ALPHAOP,7)", "SetTextureStageState(0,ALPHAOP,10)",
                     "SetTextureStageState(0,ALPHAOP,2)", "SetTextureStageState(0,ALPHAOP,3)"}));
}

TYPED_TEST(D3DRendererTest, WorldStackHoldsSixtyFourMatricesAndStopsAtBothEnds)
{
    ASSERT_TRUE(this->Start());
    cMatrix4x4 moved;
    moved.m[12] = 5.0f;
    this->mRenderer->SetWorldMatrix(moved);
    this->mLog->Clear();
    // The stack starts at index 0, so 63 pushes reach index 63, the last of its 64 entries.
    for (int i = 0; i < 63; ++i)
        this->mRenderer->PushWorldMatrix();
    EXPECT_EQ(this->mRenderer->GetWorldIndex(), 63);
    EXPECT_EQ(this->mRenderer->GetWorldMatrix()->m[12], 5.0f) << "a push copies the top";
    cMatrix4x4 top;
    // A different value in another element tells the top entry apart from the copies of the bottom
    // one. The refused push that follows must leave both the index and this entry as they are.
    top.m[13] = 9.0f;
    this->mRenderer->SetWorldMatrix(top);
    this->mRenderer->PushWorldMatrix();
    EXPECT_EQ(this->mRenderer->GetWorldIndex(), 63);
    EXPECT_EQ(this->mRenderer->GetWorldMatrix()->m[13], 9.0f);
    // The one transform comes from SetWorldMatrix(top) after the log was cleared. The 63 pushes
    // before it and the refused one after it add none.
    EXPECT_EQ(this->Count("SetTransform"), 1u) << "pushing sends nothing";

    for (int i = 0; i < 63; ++i)
        this->mRenderer->PopWorldMatrix();
    // Popping 63 times leads back to the entry set first, whose element 12 is still 5: writing to
    // the top did not reach down the stack. One more pop at the bottom changes nothing and sends
    // nothing.
    EXPECT_EQ(this->mRenderer->GetWorldIndex(), 0);
    EXPECT_EQ(this->mRenderer->GetWorldMatrix()->m[12], 5.0f);
    this->mLog->Clear();
    this->mRenderer->PopWorldMatrix();
    EXPECT_EQ(this->mRenderer->GetWorldIndex(), 0);
    EXPECT_EQ(this->Count("SetTransform"), 0u);
}

TYPED_TEST(D3DRendererTest, StagesOutsideTheDeviceAreRefusedWholeEvenWhileLost)
{
    // The second field sets the number of texture stages the device reports, here 2, which
    // GetStageCount then returns. The override comes before Start so that it is in place when Init
    // creates the device.
    this->mInjection->OverrideCaps(D3DCapsOverride{0, 2, -1});
    ASSERT_TRUE(this->Start());
    EXPECT_EQ(this->mRenderer->GetStageCount(), 2);
    EXPECT_TRUE(this->mRenderer->SetTextureStage(1));
    EXPECT_FALSE(this->mRenderer->SetTextureStage(2));
    this->Frame(3);
    ASSERT_TRUE(this->mRenderer->IsDeviceLost());
    // Direct3D 9 takes any of the eight stages while lost, Direct3D 8 none it lacks.
    EXPECT_EQ(this->mRenderer->SetTextureStage(5), TypeParam::kNine);
    // 8 is the first stage past the end. 256 and 0x10000 would turn into stage 0 if the number
    // were cut to 8 or 16 bits before the range check, so they prove that the whole int is
    // compared.
    for (int stage : {8, -1, 256, 0x10000})
        EXPECT_FALSE(this->mRenderer->SetTextureStage(stage)) << stage;
    // ClearTextures returns nothing to check. These calls have to come back without harm and leave
    // the current stage inside the eight, which the next check confirms.
    this->mRenderer->ClearTextures(256);
    this->mRenderer->ClearTextures(-1);
    EXPECT_LT(this->mRenderer->GetCurrentStage(), 8);
}

TYPED_TEST(D3DRendererTest, ReapplyStatesSendsStageZeroOnDirect3D9AndEveryStageOnDirect3D8)
{
    ASSERT_TRUE(this->Start());
    this->mLog->Clear();
    this->mRenderer->ReapplyStates();
    std::vector<int> stages;
    for (const std::string& line : this->Calls({"SetTextureStageState", "SetSamplerState", "SetTexture"})) {
        // The stage is the first argument of all three calls. For a line that begins with
        // SetTextureStageState(3, the text after the bracket starts with 3, and stoi stops at the
        // comma.
        const int stage = std::stoi(line.substr(line.find('(') + 1));
        // Each stage is kept once, in the order first seen, so the vector lists the stages touched
        // and not the number of calls.
        if (std::find(stages.begin(), stages.end(), stage) == stages.end())
            stages.push_back(stage);
    }
    if (TypeParam::kNine)
        EXPECT_EQ(stages, std::vector<int>{0});
    else
        EXPECT_EQ(stages.size(), 8u);
    // Direct3D 8 has no blend factor state.
    const Lines states = this->Calls({"SetRenderState"});
    EXPECT_EQ(std::count_if(states.begin(), states.end(),
                            [](const std::string& l) { return l.find("BLENDFACTOR") != std::string::npos; }),
              TypeParam::kNine ? 1 : 0);
}

TYPED_TEST(D3DRendererTest, BlendFactorIsSentOnlyByDirect3D9)
{
    ASSERT_TRUE(this->Start());
    this->mLog->Clear();
    // The setter takes an int, while a colour with full alpha does not fit a positive one. The
    // value is cast on the way in and back to unsigned for the comparison.
    this->mRenderer->SetBlendFactor(int(0xFF808080u));
    this->mRenderer->SetBlendFunc(BLEND_CONSTANT, BLEND_INV_CONSTANT);
    if (TypeParam::kNine) {
        EXPECT_EQ(this->Calls({"SetRenderState"}),
                  (Lines{"SetRenderState(BLENDFACTOR,0xff808080)", "SetRenderState(SRCBLEND,14)",
                         "SetRenderState(DESTBLEND,15)"}));
        EXPECT_EQ(uint32_t(this->mRenderer->GetBlendFactor()), 0xFF808080u);
    } else {
        // Factors 10 and 11 are cached and not sent; the next real factor is sent again.
        EXPECT_EQ(this->Calls({"SetRenderState"}), Lines{});
        // Direct3D 8 does not even store the factor: the getter gives 0 and not the colour set
        // above.
        EXPECT_EQ(this->mRenderer->GetBlendFactor(), 0);
        this->mRenderer->SetBlendFunc(BLEND_SRC_ALPHA, BLEND_INV_SRC_ALPHA);
        EXPECT_EQ(this->Calls({"SetRenderState"}),
                  (Lines{"SetRenderState(SRCBLEND,5)", "SetRenderState(DESTBLEND,6)"}));
    }
}

TYPED_TEST(D3DRendererTest, VerticalSyncChoosesTheIntervalAndDirect3D8KeepsTheDefaultInAWindow)
{
    ASSERT_TRUE(this->Start());
    this->mLog->Clear();
    // Switching vertical sync resets the device at once, because the presentation interval is part
    // of the present parameters and can change only with a reset.
    this->mRenderer->SetVSync(true);
    EXPECT_TRUE(this->mRenderer->GetVSync());
    const std::string windowed = TypeParam::kNine ? "ONE" : "DEFAULT";
    EXPECT_EQ(this->Calls({"Reset"}), Lines{"Reset(1024x768,X8R8G8B8,windowed,depth=D24S8," + windowed + ")"});
    this->mLog->Clear();
    this->mRenderer->SetFullscreen(true, 1280, 1024);
    this->mRenderer->SetVSync(false);
    this->mRenderer->SetFullscreen(false, 1024, 768);
    // Three setters, three resets. On Direct3D 8 the switch to full screen still carries DEFAULT
    // although vertical sync is on; SetVSync then gives IMMEDIATE in full screen, and the way back
    // to a window returns to DEFAULT. Direct3D 9 carries the chosen interval through each switch.
    EXPECT_EQ(this->Calls({"Reset"}),
              (Lines{"Reset(1280x1024,X8R8G8B8,fullscreen,depth=D24S8," + windowed + ")",
                     "Reset(1280x1024,X8R8G8B8,fullscreen,depth=D24S8,IMMEDIATE)",
                     "Reset(1024x768,X8R8G8B8,windowed,depth=D24S8," +
                         std::string(TypeParam::kNine ? "IMMEDIATE" : "DEFAULT") + ")"}));
    EXPECT_FALSE(this->mRenderer->IsFullscreen());
}

TYPED_TEST(D3DRendererTest, BindingWhileLostIsCachedOnlyByDirect3D8AndAResetForgetsEveryBinding)
{
    ASSERT_TRUE(this->Start());
    const uint32_t pixels[4] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFFFFu};
    std::shared_ptr<Image> first = this->NewImage(), second = this->NewImage();
    ASSERT_TRUE(first->SetBits(2, 2, pixels));
    ASSERT_TRUE(second->SetBits(2, 2, pixels));
    // The second picture is bound at stage 1 so that the reset has a binding outside stage 0 to
    // forget as well.
    ASSERT_TRUE(this->mRenderer->SetTextureStage(1));
    this->mRenderer->SetTexture(second.get());
    ASSERT_NE(this->mRenderer->GetBoundTexture(1), nullptr);
    ASSERT_TRUE(this->mRenderer->SetTextureStage(0));

    // Lost for two frame ends, then ready for the reset.
    this->Frame(2);
    this->mLog->Clear();
    this->mRenderer->SetTexture(first.get());
    // The check is turned round by version: Direct3D 9 must have no texture cached at stage 0,
    // Direct3D 8 must have one. The call count after it follows the same split, since Direct3D 8
    // also sends the call.
    EXPECT_EQ(this->mRenderer->GetBoundTexture(0) != nullptr, !TypeParam::kNine);
    EXPECT_EQ(this->Count("SetTexture"), TypeParam::kNine ? 0u : 1u);
    // The frame above used up the first of the two lost answers and this one uses the second, so
    // the device is still lost afterwards. Only the end of the next frame finds it ready and
    // resets it.
    this->Frame();
    ASSERT_TRUE(this->mRenderer->IsDeviceLost());
    this->Frame();
    EXPECT_EQ(this->Count("Reset"), 1u);
    EXPECT_FALSE(this->mRenderer->IsDeviceLost());
    for (int stage = 0; stage < 8; ++stage)
        EXPECT_EQ(this->mRenderer->GetBoundTexture(stage), nullptr) << stage;
    // The next draw binds again.
    this->mLog->Clear();
    // On Direct3D 8 this same picture was cached at stage 0 before the reset. If the reset had
    // kept the cache, the call would look redundant and the new device state would stay without a
    // texture.
    this->mRenderer->SetTexture(first.get());
    EXPECT_EQ(this->Count("SetTexture"), 1u);
}

// The combiner's colour operations mean what SetColorOp means, as on OpenGL: 3 keeps the colour that comes from
// the stages before (argument 1, the current colour), 4 takes the combiner stage's texture (argument 2).
TYPED_TEST(D3DRendererTest, CombinerColourOperationsThreeAndFourSelectThePreviousColourAndTheTexture)
{
    ASSERT_TRUE(this->Start());
    struct Case {
        int mOp;
        uint32_t mSelected;
        uint32_t mArgument;
    };
    // Each case names the operation, the Direct3D selection it must become, and what the selected
    // argument must point to. Checking the operation alone would not be enough, since SELECTARG1
    // takes whatever argument 1 happens to be.
    const Case cases[] = {{STAGEOP_PREVIOUS, D3DTOP_SELECTARG1, D3DTA_CURRENT},
                          {STAGEOP_TEXTURE, D3DTOP_SELECTARG2, D3DTA_TEXTURE}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mOp);
        std::shared_ptr<Combiner> combiner = this->mRenderer->CreateCombiner();
        combiner->mColorOp = c.mOp;
        this->mLog->Clear();
        ASSERT_TRUE(combiner->Apply(0));
        // Without parts the combiner's stage is the one after stage 0.
        Lines colourOps;
        for (const std::string& line : this->Calls({"SetTextureStageState"}))
            if (line.find("COLOROP") != std::string::npos)
                colourOps.push_back(line);
        EXPECT_EQ(colourOps, Lines{"SetTextureStageState(1,COLOROP," + std::to_string(c.mSelected) + ")"});
        uint32_t arg = 0;
        // The argument is read from the device and not from the log, so the check holds whether
        // Apply sent it just now or it was already in place from earlier.
        ASSERT_EQ(this->mRenderer->GetDevice()->GetTextureStageState(
                      1, c.mSelected == D3DTOP_SELECTARG1 ? D3DTSS_COLORARG1 : D3DTSS_COLORARG2, &arg),
                  D3D_OK);
        EXPECT_EQ(arg, c.mArgument);
        // Stage 1 goes back to modulate and the current stage to 0, so the second case starts from
        // the same state as the first and its operation is a change that has to be sent.
        this->mRenderer->SetTextureStage(1);
        this->mRenderer->SetColorOp(STAGEOP_MODULATE);
        this->mRenderer->SetTextureStage(0);
    }
}

TYPED_TEST(D3DRendererTest, LostDeviceDrawsNoFillsImagesOrBatchesAndPresentsNothing)
{
    ASSERT_TRUE(this->Start());
    std::shared_ptr<Image> image = this->NewImage();
    const uint32_t pixel = 0xFFFFFFFFu;
    ASSERT_TRUE(image->SetBits(1, 1, &pixel));
    std::shared_ptr<Combiner> combiner = this->mRenderer->CreateCombiner();
    combiner->mWidth = combiner->mHeight = 4;
    // One call of each kind of drawing, and each gives exactly one DrawPrimitiveUP on a working
    // device. The same lambda runs again while the device is lost, so the two counts compare
    // directly.
    const auto drawAll = [&] {
        this->mRenderer->FillRect(0, 0, 10, 10, -1);
        this->mRenderer->DrawImage(image.get(), 0, 0, -1);
        SpriteRecord sprite;
        sprite.mWidth = sprite.mHeight = 4;
        this->mRenderer->DrawImageBatch(image.get(), &sprite, 1);
        this->mRenderer->DrawCombiner(combiner.get(), 0, 0, -1);
    };
    ASSERT_TRUE(this->mRenderer->BeginFrame());
    this->mLog->Clear();
    drawAll();
    EXPECT_EQ(this->Count("DrawPrimitiveUP"), 4u);
    // Five answers outlast the two frame ends of this test, so no reset comes between the frames.
    // EndFrame still returns true although nothing is presented: a lost device is not an error to
    // the main loop.
    this->mInjection->LoseDevice(5);
    ASSERT_TRUE(this->mRenderer->EndFrame());
    EXPECT_EQ(this->Count("Present"), 0u);

    this->mLog->Clear();
    ASSERT_TRUE(this->mRenderer->BeginFrame());
    drawAll();
    ASSERT_TRUE(this->mRenderer->EndFrame());
    // Direct3D 9 still sends the combiner quad; Direct3D 8 draws no combiner either.
    EXPECT_EQ(this->Count("DrawPrimitiveUP"), TypeParam::kNine ? 1u : 0u);
    EXPECT_EQ(this->Count("Present"), 0u);
}

// ---- device reset ----

TYPED_TEST(D3DRendererTest, ResetReleasesRegisteredTargetsBeforeAndRecreatesThemAfter)
{
    ASSERT_TRUE(this->Start());
    std::shared_ptr<Image> target = this->NewImage();
    ASSERT_TRUE(target->Create(100, 50));
    // Creating a render target registers it with the renderer. The reset has to reach it, because
    // Direct3D refuses a reset while textures in the default pool still exist.
    EXPECT_EQ(this->mRenderer->GetRegisteredCount(), 1u);
    auto texture = std::static_pointer_cast<D3DTexture>(target->GetTexture());
    // Both sides are rounded up to a power of two: 100 becomes 128 and 50 becomes 64.
    EXPECT_EQ(texture->GetWidth(), 128);
    EXPECT_EQ(texture->GetHeight(), 64);

    this->mLog->Clear();
    this->Frame(0); // straight to DEVICENOTRESET
    const Lines calls = this->Calls({"Release", "Reset", "CreateTexture", "CreateDepthStencilSurface"});
    // rfind with position 0 looks only at the start of the line, so this finds the first line that
    // begins with the reset call.
    const auto reset = std::find_if(calls.begin(), calls.end(),
                                    [](const std::string& l) { return l.rfind("Reset(", 0) == 0; });
    ASSERT_NE(reset, calls.end());
    // The log marks a failed call with an arrow and the error. A reset without one was accepted by
    // the device.
    EXPECT_EQ(reset->find("->"), std::string::npos) << *reset << ": the device refused the reset";
    // The search stops at the reset and returns that end when it finds nothing. A release after
    // the reset would therefore fail here. The logged 0 is the reference count left, so no one
    // else holds the texture.
    EXPECT_NE(std::find(calls.begin(), reset, "Release(tex1)=0"), reset) << "the target goes before the reset";
    // This search starts at the reset, so the creation of the target before the loss cannot be
    // mistaken for its return.
    const auto made = std::find_if(reset, calls.end(), [](const std::string& l) {
        return l.find("CreateTexture(128,64,1,RENDERTARGET,A8R8G8B8,DEFAULT)") == 0;
    });
    EXPECT_NE(made, calls.end()) << "and comes back after it";
    // The texture object held since before the reset is the one that is usable again; the renderer
    // refills it and does not replace it, so pointers to it stay valid.
    EXPECT_TRUE(texture->IsCreated());
    EXPECT_FALSE(this->mRenderer->IsDeviceLost());

    // The target draws again.
    ASSERT_TRUE(this->mRenderer->SetRenderTarget(target.get()));
    this->Frame();
    ASSERT_TRUE(this->mRenderer->SetRenderTarget(nullptr));
    // This pointer and the image share the texture. Both have to go before its registration ends
    // and the count falls to 0.
    texture.reset();
    target.reset();
    EXPECT_EQ(this->mRenderer->GetRegisteredCount(), 0u);
}

TYPED_TEST(D3DRendererTest, ResetWaitsForTheEndOfAFrameIntoTheBackBuffer)
{
    ASSERT_TRUE(this->Start());
    std::shared_ptr<Image> target = this->NewImage();
    ASSERT_TRUE(target->Create(64, 64));
    ASSERT_TRUE(this->mRenderer->SetRenderTarget(target.get()));
    this->mLog->Clear();
    this->Frame(0);
    // The target drawn in this pass would come back empty before the screen frame shows it.
    EXPECT_EQ(this->Count("Reset"), 0u);
    EXPECT_TRUE(this->mRenderer->IsDeviceLost());
    // Returning to the back buffer is what lets the waiting reset run at the next frame end.
    // Neither of the two frames is presented, the second one because it resets instead.
    ASSERT_TRUE(this->mRenderer->SetRenderTarget(nullptr));
    this->Frame();
    EXPECT_EQ(this->Count("Reset"), 1u);
    EXPECT_EQ(this->Count("Present"), 0u);
    EXPECT_FALSE(this->mRenderer->IsDeviceLost());
}

TYPED_TEST(D3DRendererTest, FailedFullScreenResetIsRetriedWindowedAndTheParametersStayFullScreen)
{
    ASSERT_TRUE(this->Start());
    this->mRenderer->SetFullscreen(true, 1280, 1024);
    this->mRenderer->SetVSync(true);
    // The failure applies to the next full screen reset only, so the windowed retry right after it
    // goes through.
    this->mInjection->FailNext("ResetFullscreen", 1, D3DERR_NOTAVAILABLE);
    this->mLog->Clear();
    this->mRenderer->ResetDevice();
    // A window takes only the default interval on Direct3D 8.
    EXPECT_EQ(this->Calls({"Reset"}),
              (Lines{"Reset(1280x1024,X8R8G8B8,fullscreen,depth=D24S8,ONE)->NOTAVAILABLE",
                     std::string("Reset(1280x1024,X8R8G8B8,windowed,depth=D24S8,") +
                         (TypeParam::kNine ? "ONE" : "DEFAULT") + ")"}));
    // The retry uses window settings for that one call and leaves the stored parameters alone: the
    // renderer still counts as full screen and keeps the interval ONE.
    EXPECT_TRUE(this->mRenderer->IsFullscreen());
    EXPECT_FALSE(this->mRenderer->GetPresentParameters().windowed);
    // The interval field has a different name in each version's parameters. With a plain if both
    // branches would be compiled for both types and neither would build; if constexpr drops the
    // wrong one.
    if constexpr (TypeParam::kNine)
        EXPECT_EQ(this->mRenderer->GetPresentParameters().presentationInterval, D3DPRESENT_INTERVAL_ONE);
    else
        EXPECT_EQ(this->mRenderer->GetPresentParameters().fullScreenPresentationInterval, D3DPRESENT_INTERVAL_ONE);
}

TYPED_TEST(D3DRendererTest, FiltersAndVertexFormatsGoThroughTheCallsOfTheVersion)
{
    ASSERT_TRUE(this->Start());
    this->mLog->Clear();
    this->mRenderer->SetMinFilter(FILTER_LINEAR);
    this->mRenderer->SetWrapV(WRAP_REPEAT);
    ASSERT_TRUE(this->mRenderer->BeginFrame());
    this->mRenderer->DrawLine(0, 0, 10, 10, -1);
    this->mRenderer->FillRect(0, 0, 10, 10, -1);
    ASSERT_TRUE(this->mRenderer->EndFrame());
    if (TypeParam::kNine)
        EXPECT_EQ(this->Calls({"SetSamplerState", "SetTextureStageState", "SetFVF", "SetVertexShader"}),
                  (Lines{"SetSamplerState(0,MINFILTER,2)", "SetSamplerState(0,ADDRESSV,1)", "SetFVF(0x42)",
                         "SetFVF(0x142)"}));
    else
        EXPECT_EQ(this->Calls({"SetSamplerState", "SetTextureStageState", "SetFVF", "SetVertexShader"}),
                  (Lines{"SetTextureStageState(0,MINFILTER,2)", "SetTextureStageState(0,ADDRESSV,1)",
                         "SetVertexShader(0x42)", "SetVertexShader(0x142)"}));
}

TYPED_TEST(D3DRendererTest, ResetSendsTheCachedStatesAgain)
{
    ASSERT_TRUE(this->Start());
    this->mRenderer->SetBlendFunc(BLEND_ONE, BLEND_ONE);
    // A change on stage 2 shows that the renderer sends the stages above 0 again too.
    ASSERT_TRUE(this->mRenderer->SetTextureStage(2));
    this->mRenderer->SetColorOp(STAGEOP_ADD);
    this->mRenderer->ResetDevice();
    uint32_t value = 0;
    auto* device = this->mRenderer->GetDevice();
    // The values are read back from the device because a Direct3D reset puts its states back to
    // their defaults. Culling is on by default and stage 1 is disabled by default, so NONE and
    // modulate can be there only if the renderer sent them again.
    ASSERT_EQ(device->GetRenderState(D3DRS_SRCBLEND, &value), D3D_OK);
    EXPECT_EQ(value, uint32_t(D3DBLEND_ONE));
    ASSERT_EQ(device->GetRenderState(D3DRS_CULLMODE, &value), D3D_OK);
    EXPECT_EQ(value, uint32_t(D3DCULL_NONE));
    ASSERT_EQ(device->GetTextureStageState(2, D3DTSS_COLOROP, &value), D3D_OK);
    EXPECT_EQ(value, uint32_t(D3DTOP_ADD));
    ASSERT_EQ(device->GetTextureStageState(1, D3DTSS_COLOROP, &value), D3D_OK);
    EXPECT_EQ(value, uint32_t(D3DTOP_MODULATE)) << "every stage's operation is sent, not only stage 0's";
}

TYPED_TEST(D3DRendererTest, HundredFramesIntoATargetThenShutdownLeaveNoSurface)
{
    ASSERT_TRUE(this->Start());
    std::shared_ptr<Image> target = this->NewImage();
    ASSERT_TRUE(target->Create(64, 64));
    // Each round switches to the target and back and then draws the target as a picture. A surface
    // reference kept by one switch would add up over a hundred rounds and show in the live counts.
    for (int i = 0; i < 100; ++i) {
        ASSERT_TRUE(this->mRenderer->SetRenderTarget(target.get()));
        ASSERT_TRUE(this->mRenderer->BeginFrame());
        this->mRenderer->FillRect(0, 0, 10, 10, -1);
        ASSERT_TRUE(this->mRenderer->EndFrame());
        ASSERT_TRUE(this->mRenderer->SetRenderTarget(nullptr));
        ASSERT_TRUE(this->mRenderer->BeginFrame());
        this->mRenderer->DrawImage(target.get(), 0, 0, -1);
        ASSERT_TRUE(this->mRenderer->EndFrame());
    }
    // The image outlives the renderer's device: its target must not.
    ASSERT_TRUE(this->mRenderer->Shutdown());
    // The image is still alive here, so these counts show that Shutdown itself releases the
    // target's surfaces and the device, without waiting for the owners of the images.
    EXPECT_EQ(GetD3DLiveCounts().mSurfaces, this->mBefore.mSurfaces);
    EXPECT_EQ(GetD3DLiveCounts().mDevices, this->mBefore.mDevices);
    EXPECT_FALSE(target->GetTexture()->IsCreated());
    // Letting the image go after the device is gone must work as well, and it has to happen before
    // TearDown compares the counts.
    target.reset();
}

// ---- without a device ----

TYPED_TEST(D3DRendererTest, WithoutADeviceTheMainLoopsCallsOnlyStoreTheirValues)
{
    // One failure is enough: the renderer does not try a second time to create the device within
    // the same start.
    this->mInjection->FailNext("CreateDevice", 1, D3DERR_NOTAVAILABLE);
    EXPECT_FALSE(this->Start());
    EXPECT_EQ(GetDirect3DLibrary(), nullptr) << "a failed start frees the library";
    // From here on every call runs with no device behind it. The drawing and state calls pass if
    // they return at all; the values set are checked through the getters below.
    this->mRenderer->SetVSync(true);
    this->mRenderer->SetViewport(0, 0, 1280, 1024);
    this->mRenderer->SetFullscreen(true, 1280, 1024);
    this->mRenderer->ResetDevice();
    this->mRenderer->ClearColorBuffer();
    this->mRenderer->ClearDepthBuffer();
    this->mRenderer->SetFillMode(FILL_WIREFRAME);
    this->mRenderer->PushWorldMatrix();
    this->mRenderer->PopWorldMatrix();
    this->mRenderer->SetTexture(nullptr);
    this->mRenderer->ClearTextures(0);
    this->mRenderer->FillRect(0, 0, 1, 1, -1);
    this->mRenderer->DrawLine(0, 0, 1, 1, -1);
    this->mRenderer->ReapplyStates();
    EXPECT_TRUE(this->mRenderer->GetVSync());
    EXPECT_TRUE(this->mRenderer->IsFullscreen());
    // The sizes start at 0, so 1280 and 1024 can come only from the renderer's stored viewport.
    int x = -1, y = -1, w = 0, h = 0;
    this->mRenderer->GetViewport(x, y, w, h);
    EXPECT_EQ(w, 1280);
    EXPECT_EQ(h, 1024);
    EXPECT_FALSE(this->mRenderer->BeginFrame());
    EXPECT_FALSE(this->mRenderer->EndFrame());
    EXPECT_FALSE(this->mRenderer->Shutdown());
}

TYPED_TEST(D3DRendererTest, StartNeedsAWindowAndStartsOnce)
{
    // Two ways of having no window: window data with a null handle, and the base type, which has
    // no handle at all. Init has to tell them apart through the OsData pointer and refuse both.
    OsWinData none(nullptr);
    EXPECT_FALSE(this->mRenderer->Init(&none, 1024, 768));
    OsData plain;
    EXPECT_FALSE(this->mRenderer->Init(&plain, 1024, 768));
    ASSERT_TRUE(this->Start());
    EXPECT_FALSE(this->Start());
    EXPECT_EQ(this->mRenderer->GetType(), RENDERER_DIRECT3D);
    EXPECT_TRUE(this->mRenderer->SupportsRenderTargets());
    // The log was not cleared, so it covers all four attempts to start. One line means that
    // neither the refused starts nor the second Start made a device.
    const Lines created = this->Calls({"CreateDevice"});
    EXPECT_EQ(created, Lines{"CreateDevice(0,0x24)=device"});
}

// ---- textures and images ----

class ScratchDir {
public:
    // Makes a folder of its own for each object: the process id separates test processes running
    // side by side, and the object's address separates two that live at once in one process.
    ScratchDir()
    {
        // Shards run side by side without address randomisation: the process keeps their folders apart.
        mPath = std::filesystem::temp_directory_path() /
                ("qm-d3d-" + std::to_string(getpid()) + "-" + std::to_string(reinterpret_cast<uintptr_t>(this)));
        std::filesystem::create_directories(mPath);
    }
    ~ScratchDir()
    {
        // The overload with an error code does not throw. An exception leaving a destructor would
        // end the whole test run just because a folder could not be removed.
        std::error_code error;
        std::filesystem::remove_all(mPath, error);
    }
    std::string Write(const std::string& name, const std::vector<uint8_t>& bytes) const
    {
        const std::string path = (mPath / name).string();
        WriteBinaryFile(path, bytes);
        return path;
    }
    std::string Path(const std::string& name) const { return (mPath / name).string(); }

private:
    std::filesystem::path mPath;
};

TYPED_TEST(D3DRendererTest, MissingPictureGivesTheCheckerboardAndFalse)
{
    ASSERT_TRUE(this->Start());
    ScratchDir scratch;
    std::shared_ptr<Image> image = this->NewImage();
    // The load reports failure, yet leaves an image that can be drawn: 32 by 32 pixels with a
    // current texture.
    EXPECT_FALSE(image->LoadFromFile(scratch.Path("missing.png").c_str(), nullptr));
    EXPECT_EQ(image->mWidth, 32);
    EXPECT_EQ(image->mHeight, 32);
    EXPECT_TRUE(image->IsTextureCurrent());
    std::vector<uint32_t> pixels(32 * 32);
    ASSERT_TRUE(image->GetBits(pixels.data(), int(pixels.size() * 4)));
    // The colour depends on whether x + y is odd: (0,0) is red, (1,0) and (0,1) are blue, and
    // (1,1) is red again. ASSERT stops at the first wrong pixel instead of reporting up to 1024.
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            ASSERT_EQ(pixels[size_t(y * 32 + x)], ((x + y) & 1) ? 0xFF0000FFu : 0xFFFF0000u) << x << "," << y;
}

TYPED_TEST(D3DRendererTest, PictureOnAPowerOfTwoDeviceSitsTopLeftInARoundedTexture)
{
    // The third field set to 0 takes away support for sizes that are not powers of two, while -1
    // in other tests leaves the device's own answer.
    this->mInjection->OverrideCaps(D3DCapsOverride{0, 0, 0});
    ASSERT_TRUE(this->Start());
    ASSERT_FALSE(this->mRenderer->SupportsNonPowerOfTwo());
    ScratchDir scratch;
    const std::string path = scratch.Write("picture.tga", GradientTga(100, 60));
    std::shared_ptr<Image> image = this->NewImage();
    ASSERT_TRUE(image->LoadFromFile(path.c_str(), nullptr));
    EXPECT_EQ(image->mWidth, 100);
    EXPECT_EQ(image->mHeight, 60);
    std::shared_ptr<ImageTexture> texture = image->GetTexture();
    // As its first draw sends it.
    ASSERT_TRUE(texture && texture->Upload() && texture->IsCreated());
    EXPECT_EQ(texture->GetWidth(), 128);
    EXPECT_EQ(texture->GetHeight(), 64);
    // Corner 2 is the one at the lower right. The picture fills 100 of 128 columns and 60 of 64
    // rows, so the coordinates end at 0.78125 and 0.9375 and the unused border is not drawn.
    EXPECT_FLOAT_EQ(image->mTexCoords.mCorners[2].x, 100.0f / 128.0f);
    EXPECT_FLOAT_EQ(image->mTexCoords.mCorners[2].y, 60.0f / 64.0f);
    auto d3d = std::static_pointer_cast<D3DTexture>(texture);
    uint32_t corner[2] = {};
    // Two pixels across the right edge of the picture: (99,59) is its last one and (100,59) is
    // already padding.
    ASSERT_TRUE(d3d->ReadPixels(99, 59, 2, 1, corner));
    EXPECT_EQ(corner[0], GradientPixel(99, 59));
    EXPECT_EQ(corner[1], 0u) << "outside the picture";
    // SetBits rounds the same way and points the coordinates at the picture.
    std::vector<uint32_t> bits(3 * 2, 0xFF123456u);
    ASSERT_TRUE(image->SetBits(3, 2, bits.data()));
    // A width of 3 rounds up to 4, which gives 3/4 = 0.75. The height 2 is a power of two already
    // and gives 1.
    EXPECT_EQ(image->GetTexture()->GetWidth(), 4);
    EXPECT_FLOAT_EQ(image->mTexCoords.mCorners[2].x, 0.75f);
    EXPECT_FLOAT_EQ(image->mTexCoords.mCorners[2].y, 1.0f);
}

// Pictures loaded ahead of their first draw go to the device at the ends of frames, up to the frame's budget, a
// large one in slices of rows over several frames; a draw before its turn sends its own (the rest of it) at once,
// and the loading screen sees uploads waiting until the last is sent. An atlas page read from its picture file on
// the loader goes the same way: nothing of it reaches the device there.
TYPED_TEST(D3DRendererTest, LoadedPicturesGoToTheDeviceInSlicesABudgetAFrameAndADrawSendsItsOwnAtOnce)
{
    ASSERT_TRUE(this->Start());
    ScratchDir scratch;
    // Pictures of twice the budget each (1024 rows of 4 KB, 2 MB a frame while the tests' clock stands still, in
    // four slices), then small ones that share a frame.
    using Queue = UploadQueue<int>;
    // A row of 1024 pixels takes 4096 bytes, so a frame of 2 MB holds 512 rows and a slice of a
    // quarter of that holds 128.
    const int kRowsPerFrame = int(Queue::FirstFrameBytes() / (1024 * 4));
    const int kRowsPerSlice = int(Queue::FirstSliceBytes() / (1024 * 4));
    // The row numbers written out below hold only for this budget. If the queue's budget changes,
    // the test stops here with a clear cause instead of failing later on single log lines.
    ASSERT_EQ(kRowsPerFrame * 2, 1024);
    ASSERT_EQ(kRowsPerSlice * 4, kRowsPerFrame);
    std::vector<std::shared_ptr<Image>> large, small;
    for (int i = 0; i < 2; ++i) {
        const std::string path = scratch.Write("large" + std::to_string(i) + ".tga", GradientTga(1024, 1024));
        large.push_back(this->NewImage());
        ASSERT_TRUE(large.back()->LoadFromFile(path.c_str(), nullptr));
    }
    // The third large one is a page as the atlas loader reads it.
    const std::string pagePath = scratch.Write("page.tga", GradientTga(1024, 1024));
    std::shared_ptr<D3DTexture> page = this->NewTexture();
    ASSERT_TRUE(page->Load(pagePath.c_str(), 1024, 1024));
    for (int i = 0; i < 4; ++i) {
        const std::string path = scratch.Write("small" + std::to_string(i) + ".tga", GradientTga(16, 16));
        small.push_back(this->NewImage());
        ASSERT_TRUE(small.back()->LoadFromFile(path.c_str(), nullptr));
    }
    const auto held = [](const std::shared_ptr<Image>& image) {
        return std::dynamic_pointer_cast<D3DImage>(image)->GetHeldTexture();
    };
    EXPECT_EQ(this->Count("CreateTexture"), 0u) << "nothing reaches the device before a frame ends";
    EXPECT_EQ(this->Count("LockRect"), 0u);
    // Two large pictures, the page and four small ones wait in the queue, in the order they were
    // loaded.
    EXPECT_EQ(this->mRenderer->GetUploadQueueSize(), 7u);
    const auto frame = [this] {
        this->mLog->Clear();
        this->Frame();
    };
    // Each slice: its rows locked, filled and sent ahead of a draw.
    const auto slices = [kRowsPerSlice](const std::string& texture, int firstRow, int rows) {
        Lines calls;
        // For rows 0 to 512 this makes four rounds, starting at 0, 128, 256 and 384, with three
        // calls each.
        for (int row = firstRow; row < firstRow + rows; row += kRowsPerSlice) {
            const std::string rect = "[0," + std::to_string(row) + ",1024," + std::to_string(row + kRowsPerSlice) + "]";
            calls.push_back("LockRect(" + texture + ",0," + rect + ",0x0)");
            calls.push_back("UnlockRect(" + texture + ",0)");
            calls.push_back("PreLoad(" + texture + ")");
        }
        return calls;
    };
    const Lines kSent = {"CreateTexture", "LockRect", "UnlockRect", "PreLoad"};
    const auto createdName = [this] {
        const Lines made = this->Calls({"CreateTexture"});
        // A creation is logged with the new texture's name after the last equals sign, as in
        // =tex1, and that name is needed to spell the expected lock lines. The name is empty when
        // the frame created nothing.
        return made.empty() ? std::string() : made.front().substr(made.front().rfind('=') + 1);
    };

    // The first in two frames: its texture and top half, then its bottom half. Until then it is not drawable.
    frame();
    const std::string first = createdName();
    ASSERT_FALSE(first.empty()) << this->Calls({"CreateTexture"}).size();
    Lines expected = slices(first, 0, 512);
    // The creation line is taken from the log itself, so the test fixes its place before the first
    // slice but not its arguments.
    expected.insert(expected.begin(), this->Calls({"CreateTexture"}).front());
    EXPECT_EQ(this->Calls(kSent), expected);
    EXPECT_FALSE(held(large[0])->IsCreated());
    EXPECT_EQ(held(large[0])->GetRowsSent(), kRowsPerFrame);
    EXPECT_TRUE(this->mRenderer->HasWaitingUploads());
    frame();
    // No CreateTexture appears here: the second half goes into the texture made in the frame
    // before. The picture leaves the queue only now, which brings the size from 7 to 6.
    EXPECT_EQ(this->Calls(kSent), slices(first, 512, 512));
    EXPECT_TRUE(held(large[0])->IsCreated());
    EXPECT_FALSE(held(large[0])->HasPixels()) << "the waiting copy goes once on the device";
    EXPECT_EQ(this->mRenderer->GetUploadQueueSize(), 6u);

    // The second half sent, then a draw wants it: the rest goes at once, the top half not again.
    frame();
    const std::string second = createdName();
    EXPECT_EQ(held(large[1])->GetRowsSent(), kRowsPerFrame);
    this->mLog->Clear();
    ASSERT_TRUE(this->mRenderer->BeginFrame());
    this->mRenderer->DrawImage(large[1].get(), 0, 0, -1);
    // The lines are copied before the frame ends, because EndFrame sends the next waiting upload
    // and would add its locks to the list.
    const Lines drawn = this->Calls({"LockRect"});
    ASSERT_TRUE(this->mRenderer->EndFrame());
    // One lock for all the remaining rows, 512 to 1024: a draw does not cut its upload into
    // slices.
    EXPECT_EQ(drawn, Lines{"LockRect(" + second + ",0,[0,512,1024,1024],0x0)"});
    EXPECT_TRUE(held(large[1])->IsCreated());

    // The page's turn came in that frame, in slices; once it is on the device the small ones go together in one
    // frame.
    EXPECT_EQ(page->GetRowsSent(), kRowsPerFrame);
    // The second half of the page uses up this frame's budget, so none of the small pictures is
    // created yet. At 1 KB each, all four then fit into the next frame.
    frame();
    EXPECT_TRUE(page->IsCreated());
    EXPECT_EQ(this->Count("CreateTexture"), 0u);
    frame();
    EXPECT_EQ(this->Count("CreateTexture"), 4u);
    EXPECT_EQ(this->Count("LockRect"), 4u) << "each small one whole";
    EXPECT_FALSE(this->mRenderer->HasWaitingUploads());
    for (const std::shared_ptr<Image>& image : small)
        EXPECT_TRUE(held(image)->IsCreated());

    // What went in slices is the picture.
    for (const std::shared_ptr<D3DTexture>& texture : {held(large[0]), held(large[1]), page}) {
        uint32_t corner[2] = {};
        ASSERT_TRUE(texture->ReadPixels(1022, 1023, 2, 1, corner));
        EXPECT_EQ(corner[0], GradientPixel(1022, 1023));
        EXPECT_EQ(corner[1], GradientPixel(1023, 1023));
        // This row is the first of the second slice. A slice written at the wrong offset would
        // show here while the corners could still be right.
        ASSERT_TRUE(texture->ReadPixels(5, kRowsPerSlice, 1, 1, corner));
        EXPECT_EQ(corner[0], GradientPixel(5, kRowsPerSlice));
    }
}

// Pixels written into a picture while it goes in slices (an atlas entry copied in) are sent again from the top,
// into the texture already made; new contents or a reset let the half-sent texture go.
TYPED_TEST(D3DRendererTest, PixelsWrittenDuringASlicedUploadAreSentAgainAndNewContentsDropIt)
{
    ASSERT_TRUE(this->Start());
    std::shared_ptr<D3DTexture> texture = this->NewTexture();
    ASSERT_TRUE(texture->Create(1024, 1024));
    this->mRenderer->QueueUpload(texture);
    this->Frame();
    const int rowsPerFrame = int(UploadQueue<int>::FirstFrameBytes() / (1024 * 4));
    ASSERT_EQ(texture->GetRowsSent(), rowsPerFrame);

    const uint32_t red = 0xFFFF0000u;
    // The pixel goes to column 3, row 2, which lies in the half already sent. Going on from row
    // 512 would leave the old pixel on the device.
    ASSERT_TRUE(texture->WriteRect(&red, 1, 1, 3, 2, false));
    this->mLog->Clear();
    this->Frame();
    EXPECT_EQ(this->Count("CreateTexture"), 0u) << "the rows go again into the texture made";
    const Lines locks = this->Calls({"LockRect"});
    ASSERT_FALSE(locks.empty());
    // The first lock of the new frame starts at row 0 again. The count of rows sent is then one
    // frame's worth, 512, and not 1024, so the upload started over.
    EXPECT_NE(locks.front().find(",[0,0,1024,"), std::string::npos) << locks.front();
    EXPECT_EQ(texture->GetRowsSent(), rowsPerFrame);
    this->Frame();
    ASSERT_TRUE(texture->IsCreated());
    uint32_t read = 0;
    ASSERT_TRUE(texture->ReadPixels(3, 2, 1, 1, &read));
    EXPECT_EQ(read, red);

    // Half sent, then new contents: the half-sent texture is released (the live counts at the end see it).
    std::shared_ptr<D3DTexture> other = this->NewTexture();
    ASSERT_TRUE(other->Create(1024, 1024));
    this->mRenderer->QueueUpload(other);
    this->Frame();
    ASSERT_GT(other->GetRowsSent(), 0);
    this->mLog->Clear();
    // New contents of another size cannot use the half-filled texture. It is released at once and
    // the count of rows goes back to 0, so the next upload starts with a texture of 512 by 512.
    ASSERT_TRUE(other->Create(512, 512));
    EXPECT_EQ(other->GetRowsSent(), 0);
    EXPECT_EQ(this->Count("Release"), 1u);
    ASSERT_TRUE(other->Upload());
    EXPECT_TRUE(other->IsCreated());
    EXPECT_EQ(other->GetWidth(), 512);
}

TYPED_TEST(D3DRendererTest, TargetLargerThanTheDeviceUsesTheWholeTextureWidth)
{
    // The first field limits the texture size to 256. The width 300 is cut to that limit and the
    // height 200 is rounded up to 256.
    this->mInjection->OverrideCaps(D3DCapsOverride{256, 0, -1});
    ASSERT_TRUE(this->Start());
    std::shared_ptr<Image> image = this->NewImage();
    ASSERT_TRUE(image->Create(300, 200));
    std::shared_ptr<ImageTexture> texture = image->GetTexture();
    EXPECT_EQ(texture->GetWidth(), 256);
    EXPECT_EQ(texture->GetHeight(), 256);
    const Quad& tc = image->mTexCoords;
    EXPECT_FLOAT_EQ(tc.mCorners[0].x, 0.0f);
    EXPECT_FLOAT_EQ(tc.mCorners[0].y, 0.0f);
    // The image is wider than its texture, and 300/256 would reach past the edge, so the
    // coordinate stops at 1. The height fits and gives 200/256 = 0.78125. The image itself keeps
    // its width of 300.
    EXPECT_FLOAT_EQ(tc.mCorners[2].x, 1.0f);
    EXPECT_FLOAT_EQ(tc.mCorners[2].y, 0.78125f);
    EXPECT_EQ(image->mWidth, 300);
}

TYPED_TEST(D3DRendererTest, CompressedReadBackLocksWholeBlocksAndReturnsOnlyTheRequest)
{
    ASSERT_TRUE(this->Start());
    ScratchDir scratch;
    // Blocks of 8 x 8 pixels: red, green on top, blue, white below.
    const uint16_t colours[4] = {0xF800, 0x07E0, 0x001F, 0xFFFF};
    // The four blocks are picked by row and then column: index 1 is the block at the top right and
    // index 2 the one at the lower left.
    scratch.Write("page.dds", Dxt5File(8, 8, [&](int bx, int by) { return colours[by * 2 + bx]; }));
    // Padded rows: the loader copies block row by block row.
    this->mInjection->PadPitches(16);
    std::shared_ptr<D3DTexture> texture = this->NewTexture();
    // The name is given without an extension, and only page.dds exists in the folder, so Load
    // finds the compressed file by itself. Four blocks of 16 bytes make the 64 bytes checked
    // below.
    ASSERT_TRUE(texture->Load(scratch.Path("page").c_str(), 8, 8));
    EXPECT_EQ(texture->GetFormat(), ImageTexture::kFormatCompressed);
    EXPECT_EQ(texture->GetByteSize(), 64);
    this->mLog->Clear();
    uint32_t out[16] = {};
    // The request covers columns and rows 1 to 4 and so touches all four blocks. Compressed data
    // can be locked only in whole blocks, which widens the lock to the full 8 by 8, and the pixels
    // around the request must not end up in out.
    ASSERT_TRUE(texture->ReadPixels(1, 1, 4, 4, out));
    const Lines locks = this->Calls({"LockRect"});
    ASSERT_EQ(locks.size(), 1u);
    EXPECT_EQ(locks[0].substr(0, locks[0].find(',')), "LockRect(tex1.0");
    EXPECT_NE(locks[0].find("[0,0,8,8]"), std::string::npos) << locks[0];
    const uint32_t red = 0xFFFF0000u, green = 0xFF00FF00u, blue = 0xFF0000FFu, white = 0xFFFFFFFFu;
    // Columns 1 to 3 lie in the left block and column 4 in the right one, and the same goes for
    // the rows. That gives three pixels of one colour and one of the next in each row.
    const uint32_t want[16] = {red,  red,  red,  green, red,  red,  red,  green,
                               red,  red,  red,  green, blue, blue, blue, white};
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(out[i], want[i]) << i;
    // A file that is not exactly one level of the given size is not taken.
    scratch.Write("short.dds", std::vector<uint8_t>(128 + 32, 0));
    std::shared_ptr<D3DTexture> other = this->NewTexture();
    EXPECT_FALSE(other->LoadDds(scratch.Path("short").c_str(), 8, 8));
    EXPECT_FALSE(other->LoadDds(scratch.Path("page").c_str(), 6, 8)) << "not whole blocks";
}

TYPED_TEST(D3DRendererTest, TextureBoundTwiceInAFrameCountsOnce)
{
    ASSERT_TRUE(this->Start());
    const uint32_t pixels[4] = {0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu};
    std::shared_ptr<Image> image = this->NewImage();
    ASSERT_TRUE(image->SetBits(2, 2, pixels));
    std::shared_ptr<Image> sharing = this->NewImage();
    // Both images hold the same texture object, so the statistics have to count by texture and not
    // by image.
    ASSERT_TRUE(sharing->SetTexture(image->GetTexture()));
    for (int frame = 0; frame < 2; ++frame) {
        // The second round shows that a texture counted in one frame is counted afresh in the next
        // and not skipped as already seen.
        this->mRenderer->ResetTextureStats();
        ASSERT_TRUE(this->mRenderer->BeginFrame());
        for (int i = 0; i < 3; ++i) {
            this->mRenderer->DrawImage(image.get(), 0, 0, -1);
            this->mRenderer->FillRect(0, 0, 1, 1, -1);
            this->mRenderer->DrawImage(sharing.get(), 0, 0, -1);
        }
        ASSERT_TRUE(this->mRenderer->EndFrame());
        // Six draws through two images still count as one texture: 2 x 2 pixels of 4 bytes are 16
        // bytes.
        EXPECT_EQ(this->mRenderer->GetTextureBytesThisFrame(), 16) << frame;
        EXPECT_EQ(this->mRenderer->GetSharedTexturesThisFrame(), 1) << frame;
    }
}

TYPED_TEST(D3DRendererTest, ReadsRefuseNegativePositionsAndBlocksOutsideTheTexture)
{
    ASSERT_TRUE(this->Start());
    std::shared_ptr<D3DTexture> texture = this->NewTexture();
    ASSERT_TRUE(texture->Create(8, 8));
    // The buffer starts with 7s so that a refused read that wrote something anyway would show.
    uint32_t out[4] = {7, 7, 7, 7};
    // The third and fourth blocks reach one past the edge, with 7 + 2 = 9 and 0 + 9 = 9 against a
    // size of 8. In the last one x + w does not fit an int; a check that added them would overflow
    // and could let the block pass.
    for (const BlockRect& r : {BlockRect{-1, 0, 1, 1}, BlockRect{0, -1, 1, 1}, BlockRect{7, 0, 2, 1},
                               BlockRect{0, 0, 1, 9}, BlockRect{0x7FFFFFFF, 0, 2, 1}})
        EXPECT_FALSE(texture->ReadPixels(r.x, r.y, r.w, r.h, out)) << r.x << "," << r.y << " " << r.w << "x" << r.h;
    EXPECT_EQ(out[0], 7u);
    const uint32_t block[2] = {1, 2};
    EXPECT_FALSE(texture->WriteRect(block, 2, 1, -1, 0, false));
    EXPECT_FALSE(texture->WriteRect(block, 2, 1, 0, -1, true));
    EXPECT_FALSE(texture->WriteRect(block, 2, 1, 7, 0, false));
    EXPECT_TRUE(texture->WriteRect(block, 2, 1, 7, 0, true)) << "turned it is one column of two";
}

// ---- differences of Direct3D 8 in the textures ----

TYPED_TEST(D3DRendererTest, ReadBackCallsFollowTheInterfaceVersion)
{
    ASSERT_TRUE(this->Start());
    std::shared_ptr<Image> target = this->NewImage();
    // The log is cleared before the target is made, because its depth surface is one of the calls
    // that differ by version.
    this->mLog->Clear();
    ASSERT_TRUE(target->Create(8, 8));
    EXPECT_EQ(this->Calls({"CreateDepthStencilSurface"}),
              Lines{TypeParam::kNine ? "CreateDepthStencilSurface(8,8,D16,0,0,1)=surf2"
                                     : "CreateDepthStencilSurface(8,8,D16,0)=surf2"});
    ASSERT_TRUE(this->mRenderer->SetRenderTarget(target.get()));
    this->mLog->Clear();
    this->Frame();
    // Direct3D 9 sets the colour target and the depth surface in two calls and detaches the depth
    // first; Direct3D 8 sets both in one call. The pair with the back buffer comes from the end of
    // the frame, before the test sets the target back to null.
    if (TypeParam::kNine)
        EXPECT_EQ(this->Calls({"SetRenderTarget", "SetDepthStencilSurface"}),
                  (Lines{"SetRenderTarget(0,tex1.0)", "SetDepthStencilSurface(null)", "SetRenderTarget(0,backbuffer)",
                         "SetDepthStencilSurface(autodepth)"}));
    else
        EXPECT_EQ(this->Calls({"SetRenderTarget", "SetDepthStencilSurface"}),
                  (Lines{"SetRenderTarget(tex1.0,null)", "SetRenderTarget(backbuffer,autodepth)"}));
    ASSERT_TRUE(this->mRenderer->SetRenderTarget(nullptr));
    this->mLog->Clear();
    uint32_t out[4] = {};
    // A render target cannot be locked directly, so its contents are first copied into a surface
    // in system memory, surf3, and read from there. Both versions do this, through different
    // calls.
    ASSERT_TRUE(target->ReadPixels(0, 0, 2, 2, out));
    const Lines reads = this->Calls({"CreateOffscreenPlainSurface", "GetRenderTargetData", "CreateImageSurface",
                                     "CopyRects"});
    if (TypeParam::kNine)
        EXPECT_EQ(reads, (Lines{"CreateOffscreenPlainSurface(8,8,A8R8G8B8,SYSTEMMEM)=surf3",
                                "GetRenderTargetData(tex1.0,surf3)"}));
    else
        EXPECT_EQ(reads, (Lines{"CreateImageSurface(8,8,A8R8G8B8)=surf3", "CopyRects(tex1.0,null,0,surf3,null)"}));
    // The clear colour of the frame reads back.
    EXPECT_EQ(out[0], 0xFF000000u);
}

TYPED_TEST(D3DRendererTest, LastLockFallbackNamesTheWholeSurfaceOnlyOnDirect3D9)
{
    ASSERT_TRUE(this->Start());
    const uint32_t pixels[4] = {1, 2, 3, 4};
    std::shared_ptr<Image> image = this->NewImage();
    ASSERT_TRUE(image->SetBits(2, 2, pixels));
    ASSERT_TRUE(image->GetTexture()->Upload() && image->GetTexture()->IsCreated());
    // Two failures use up the first two attempts and leave the last fallback to succeed.
    this->mInjection->FailNext("LockRect", 2, D3DERR_INVALIDCALL);
    this->mLog->Clear();
    uint32_t out = 0;
    ASSERT_TRUE(image->ReadPixels(1, 1, 1, 1, &out));
    EXPECT_EQ(out, 4u);
    const Lines locks = this->Calls({"LockRect"});
    ASSERT_EQ(locks.size(), 3u);
    // The attempts widen step by step: first the pixel asked for, then the block of 4 by 4 around
    // it, then the whole surface. The result must still be the pixel at (1,1), the fourth one,
    // whichever lock worked.
    EXPECT_EQ(locks[0], "LockRect(tex1.0,[1,1,2,2],0x10)->INVALIDCALL");
    EXPECT_EQ(locks[1], "LockRect(tex1.0,[0,0,4,4],0x10)->INVALIDCALL");
    EXPECT_EQ(locks[2], TypeParam::kNine ? "LockRect(tex1.0,[0,0,2,2],0x10)" : "LockRect(tex1.0,null,0x10)");
}

TYPED_TEST(D3DRendererTest, UploadAndDdsFormatsFollowTheInterfaceVersion)
{
    ASSERT_TRUE(this->Start());
    // An upload sets the format on Direct3D 9 only.
    std::shared_ptr<D3DTexture> texture = this->NewTexture();
    ASSERT_TRUE(texture->Create(4, 4));
    // The format is set to the wrong value by hand, so that the check can tell an upload that
    // writes the format from one that leaves it alone.
    texture->mFormat = ImageTexture::kFormatCompressed;
    ASSERT_TRUE(texture->Upload());
    EXPECT_EQ(texture->GetFormat(), TypeParam::kNine ? ImageTexture::kFormatPixels : ImageTexture::kFormatCompressed);

    // A ".dds" whose level cannot be locked: Direct3D 9 has taken the format already, Direct3D 8 has not.
    ScratchDir scratch;
    scratch.Write("page.dds", Dxt5File(8, 8, [](int, int) { return uint16_t(0xFFFF); }));
    std::shared_ptr<D3DTexture> other = this->NewTexture();
    // Only the first lock fails, the one that would take the blocks from the file. How far the
    // load got before it shows in the format alone; the size and the device texture stay as they
    // were.
    this->mInjection->FailNext("LockRect", 1, D3DERR_INVALIDCALL);
    EXPECT_FALSE(other->LoadDds(scratch.Path("page").c_str(), 8, 8));
    EXPECT_EQ(other->GetFormat(), TypeParam::kNine ? ImageTexture::kFormatCompressed : ImageTexture::kFormatPixels);
    EXPECT_EQ(other->GetWidth(), 1) << "the failed load leaves the texture as it was";
    EXPECT_FALSE(other->IsCreated());
}

// ---- the choice ----

TEST(D3DRendererChoice, WithoutASwitchDirect3D9ThenDirect3D8ThenOpenGl)
{
    const char* const libraries[] = {"d3d9.dll", "d3d8.dll", "opengl32.dll"};
    // All three libraries have to be loadable before the cases hide some of them. Otherwise a
    // choice could come out right for the wrong reason.
    for (const char* library : libraries)
        ASSERT_NE(LoadLibrary(library), nullptr) << library;
    struct Case {
        const char* mLine;
        bool mHideNine, mHideEight;
        const char* mWant;
    } cases[] = {
        {"quillmere", false, false, "9"},   {"quillmere", true, false, "8"},     {"quillmere", true, true, "gl"},
        {"quillmere -gl", false, false, "gl"}, {"quillmere -dx8", false, false, "8"}, {"quillmere -dx9", true, false, "8"},
        {"quillmere -dx9", false, false, "9"},
    };
    for (const Case& c : cases) {
        // Both flags are set anew in every case, so nothing hidden by one case carries over into
        // the next.
        SetLibraryHidden("d3d9.dll", c.mHideNine);
        SetLibraryHidden("d3d8.dll", c.mHideEight);
        const std::shared_ptr<Renderer> r = CreateRendererFromCommandLine(c.mLine);
        // A dynamic_cast of a null pointer gives null, and the OpenGL test checks r first, so a
        // choice that made no renderer ends as "other" and fails the comparison without a crash.
        const std::string got = dynamic_cast<D3D9Renderer*>(r.get())   ? "9"
                                : dynamic_cast<D3D8Renderer*>(r.get()) ? "8"
                                : r && r->GetType() == RENDERER_OPENGL  ? "gl"
                                                                        : "other";
        EXPECT_EQ(got, c.mWant) << c.mLine << " nine hidden " << c.mHideNine << " eight hidden " << c.mHideEight;
    }
    // Hiding is not tied to this test, so both libraries are made visible again for the tests that
    // run after it.
    SetLibraryHidden("d3d9.dll", false);
    SetLibraryHidden("d3d8.dll", false);
    FreeDirect3DLibrary();
}

} // namespace
} // namespace Mivo
