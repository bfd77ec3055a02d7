// The OpenGL back end on a recording GL: start-up checks and their warnings, the state cache, batching,
// projections, clipping, the texture queues and the extension list.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "Renderer/Renderer/OpenGl/GlImage.h"
#include "Renderer/Renderer/OpenGl/GlWinRenderer.h"
#include "Renderer/Renderer/OsData.h"
#include "support/GlRecordingApi.h"
#include "support/StandInImage.h"

namespace Mivo {
namespace {

// Drives GlWinRenderer against a recorder in place of a real GL, so results are judged by the text
// of the calls made, such as "DrawArrays(0x4,0,6)", by getters, and by the vertices left in the
// renderer's scratch quad. Tests that draw first call Start(), which initialises the renderer for
// a 1024 x 768 area; they then clear the recorded calls, so that start-up traffic is not counted,
// and act. Cases that need a different driver set the recorder's fields before Init, since that is
// when they are read. The address of this int serves as the window handle. The frame-buffer test
// at the end overrides the renderer's virtual slots instead and compares a log of their arguments.
int gGlWindowStandIn = 0;

// Each test gets a fresh recorder and renderer, so cached state never carries over from one test
// to the next.
class GlRendererTest : public ::testing::Test {
protected:
    // Returns the result of Init instead of asserting it, because some tests expect start-up to
    // fail. Any change to mGl that should affect start-up has to be made before this call.
    bool Start()
    {
        OsWinData data(&gGlWindowStandIn);
        return mRenderer.Init(&data, 1024, 768);
    }

    // Counts the recorded calls of one GL function; the count runs from the last ClearCalls, or
    // from the start of the test if there was none.
    size_t Count(const std::string& name) const { return mGl.GetCalls({name}).size(); }

    // Must stay declared before mRenderer: members are built in order and destroyed in reverse, so
    // the recorder exists before the renderer takes it and outlives it.
    Platform::GlRecordingApi mGl;
    GlWinRenderer mRenderer{mGl};
};

TEST_F(GlRendererTest, StartsWithTheStandInDriver)
{
    // The recorder is left at its defaults here, so the limits below (2048 texels, 4 stages) are
    // what it reports, while the viewport size comes from the arguments of Init.
    ASSERT_TRUE(Start());
    EXPECT_TRUE(mGl.mWarnings.empty());
    EXPECT_TRUE(mRenderer.SupportsNonPowerOfTwo());
    EXPECT_TRUE(mRenderer.SupportsRenderTargets());
    EXPECT_EQ(2048, mRenderer.GetMaxTextureSize());
    EXPECT_EQ(4, mRenderer.GetStageCount());
    EXPECT_EQ(1, mRenderer.GetType());
    int x, y, w, h;
    mRenderer.GetViewport(x, y, w, h);
    EXPECT_EQ(1024, w);
    EXPECT_EQ(768, h);
}

TEST_F(GlRendererTest, MissingMultitextureShowsItsMessageAndDoesNotStart)
{
    // Three ways to lack the extension: a list with only other names, an empty list and no list at
    // all. All of them must end in the same single message.
    const char* const strings[] = {"GL_EXT_framebuffer_object GL_ARB_texture_non_power_of_two", "", nullptr};
    for (const char* extensions : strings) {
        // A new recorder and renderer for each string keep the warning count at exactly one per
        // case.
        Platform::GlRecordingApi gl;
        gl.mExtensions = extensions;
        GlWinRenderer renderer(gl);
        OsWinData data(&gGlWindowStandIn);
        EXPECT_FALSE(renderer.Init(&data, 1024, 768));
        ASSERT_EQ(1u, gl.mWarnings.size());
        EXPECT_EQ("GL_ARB_multitexture extension was not found", gl.mWarnings[0]);
    }
}

TEST_F(GlRendererTest, MissingEntryPointShowsTheDriverMessage)
{
    // One absent entry point is enough to stop the start. The message is general and does not name
    // the function.
    mGl.mMissingEntryPoints = {"wglGetSwapIntervalEXT"};
    EXPECT_FALSE(Start());
    ASSERT_EQ(1u, mGl.mWarnings.size());
    EXPECT_EQ("OpenGL drivers on your desktop are not up to date. Please update your graphics card drivers.",
              mGl.mWarnings[0]);
}

TEST_F(GlRendererTest, ClientActiveTextureFallsBackToTheArbName)
{
    // Unlike the entry point in the test above, this one may be absent: start-up still succeeds
    // and shows no warning.
    mGl.mMissingEntryPoints = {"glClientActiveTexture"};
    EXPECT_TRUE(Start());
    EXPECT_TRUE(mGl.mWarnings.empty());
}

TEST_F(GlRendererTest, BadWindowDataFailsQuietly)
{
    // Four refusals without any message: data of the wrong type, a null window, null data and,
    // further down, a depth buffer of only 8 bits. The first three go to the same renderer, so a
    // failed Init must allow another call.
    OsData plain;
    EXPECT_FALSE(mRenderer.Init(&plain, 1024, 768));
    OsWinData noWindow(nullptr);
    EXPECT_FALSE(mRenderer.Init(&noWindow, 1024, 768));
    EXPECT_FALSE(mRenderer.Init(nullptr, 1024, 768));
    Platform::GlRecordingApi gl;
    // The depth is set on a separate recorder before its renderer starts, which is why both
    // warning lists are checked at the end.
    gl.mDepthBits = 8;
    GlWinRenderer shallow(gl);
    OsWinData data(&gGlWindowStandIn);
    EXPECT_FALSE(shallow.Init(&data, 1024, 768));
    EXPECT_TRUE(mGl.mWarnings.empty());
    EXPECT_TRUE(gl.mWarnings.empty());
}

TEST_F(GlRendererTest, RepeatedStatesAreNotSentAgain)
{
    ASSERT_TRUE(Start());
    // Drops the calls made by Init, which would otherwise be added to the counts below.
    mGl.ClearCalls();
    // Every setter is called twice with the same value; the second call must find the value in the
    // cache and send nothing.
    mRenderer.SetBlendFunc(BLEND_ONE, BLEND_ONE);
    mRenderer.SetBlendFunc(BLEND_ONE, BLEND_ONE);
    mRenderer.SetBlendEnabled(true);
    mRenderer.SetBlendEnabled(true);
    mRenderer.SetAlphaTestEnabled(true);
    mRenderer.SetAlphaTestEnabled(true);
    mRenderer.SetAlphaFunc(ALPHAFUNC_GREATER);
    mRenderer.SetAlphaFunc(ALPHAFUNC_GREATER);
    mRenderer.SetAlphaRef(128);
    mRenderer.SetAlphaRef(128);
    mRenderer.SetBlendFactor(int(0x80FF0000u));
    mRenderer.SetBlendFactor(int(0x80FF0000u));
    mRenderer.SetColorOp(STAGEOP_ADD);
    mRenderer.SetColorOp(STAGEOP_ADD);
    mRenderer.SetTextureStage(1);
    mRenderer.SetTextureStage(1);
    EXPECT_EQ(1u, Count("BlendFunc"));
    EXPECT_EQ(1u, Count("BlendColor"));
    // Two calls, not one, because glAlphaFunc takes the function and the reference together:
    // SetAlphaFunc sends the pair once and SetAlphaRef sends it again with the new reference.
    EXPECT_EQ(2u, Count("AlphaFunc"));
    EXPECT_EQ(2u, Count("Enable"));
    EXPECT_EQ(1u, Count("ActiveTexture"));
    EXPECT_EQ(6u, Count("TexEnvi"));
}

TEST_F(GlRendererTest, AlphaRefBeforeAnyFunctionUsesAlways)
{
    ASSERT_TRUE(Start());
    mGl.ClearCalls();
    mRenderer.SetAlphaRef(10);
    // The reference is scaled from 0..255 to 0..1, so 10 becomes 10 / 255 = 0.0392157. 0x207 is
    // GL_ALWAYS, used because no function has been set yet.
    EXPECT_EQ(std::vector<std::string>{"AlphaFunc(0x207,0.0392157)"}, mGl.GetCalls({"AlphaFunc"}));
}

TEST_F(GlRendererTest, BlendFuncOutOfRangeIsIgnoredAndFrameStartRestoresTheDefault)
{
    ASSERT_TRUE(Start());
    // A source factor of 12 is out of range, so the call changes nothing and the pair stays at 4
    // and 5, the values it had after start-up.
    mRenderer.SetBlendFunc(12, 5);
    int src, dst;
    mRenderer.GetBlendFunc(src, dst);
    EXPECT_EQ(4, src);
    EXPECT_EQ(5, dst);
    mRenderer.SetBlendFunc(BLEND_ONE, BLEND_ONE);
    // BeginFrame puts the blend pair back to 4 and 5, so a blend function set before a frame does
    // not last into it.
    ASSERT_TRUE(mRenderer.BeginFrame());
    mRenderer.GetBlendFunc(src, dst);
    EXPECT_EQ(4, src);
    EXPECT_EQ(5, dst);
    // Frames do not nest: a second BeginFrame fails while one is open, and so does this change of
    // render target. After the first EndFrame closes the frame, the second one fails and must not
    // swap, hence the single SwapBuffers at the end.
    EXPECT_FALSE(mRenderer.BeginFrame());
    EXPECT_FALSE(mRenderer.SetRenderTarget(nullptr));
    EXPECT_TRUE(mRenderer.EndFrame());
    EXPECT_FALSE(mRenderer.EndFrame());
    EXPECT_EQ(1u, Count("SwapBuffers"));
}

TEST_F(GlRendererTest, ImageBatchesGoOutInGroupsOf191Quads)
{
    ASSERT_TRUE(Start());
    std::shared_ptr<Image> image = mRenderer.CreateImage();
    const uint32_t pixels[4] = {0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu};
    ASSERT_TRUE(image->SetBits(2, 2, pixels));
    std::vector<SpriteRecord> sprites(400);
    for (size_t i = 0; i < sprites.size(); ++i) {
        // Twenty sprites per row, 10 apart, put the 400 sprites at 0 to 190 on both axes. They all
        // lie inside the clip rectangle of the second pass, so clipping drops none and the counts
        // stay the same.
        sprites[i].mX = float(i % 20) * 10.0f;
        sprites[i].mY = float(i / 20) * 10.0f;
        sprites[i].mWidth = sprites[i].mHeight = 8.0f;
        sprites[i].mSrcRect = TRect<float>(0, 0, 1, 1);
    }
    std::vector<SpriteMatrixRecord> matrices(400);
    for (SpriteMatrixRecord& r : matrices) {
        r.mMatrix = MivoMatrix3::MakeTranslation(100.0f, 100.0f);
        r.mWidth = r.mHeight = 4.0f;
        r.mSrcRect = TRect<float>(0, 0, 1, 1);
    }
    // The first pass runs with clipping off and the second with it on, as both must split the
    // batch in the same way.
    for (int clip = 0; clip < 2; ++clip) {
        if (clip)
            mRenderer.SetClipRect(0, 0, 1000, 700);
        else
            mRenderer.ResetClipRect();
        mGl.ClearCalls();
        mRenderer.DrawImageBatch(image.get(), sprites.data(), int(sprites.size()));
        // A quad is two triangles, so 6 vertices. 400 quads split into 191 + 191 + 18, which gives
        // 1146, 1146 and 108 vertices.
        const std::vector<std::string> expected = {"DrawArrays(0x4,0,1146)", "DrawArrays(0x4,0,1146)",
                                                   "DrawArrays(0x4,0,108)"};
        EXPECT_EQ(expected, mGl.GetCalls({"DrawArrays"})) << "clip " << clip;
        // Without this the three draws of the first batch would still be in the list and the
        // second comparison would see six.
        mGl.ClearCalls();
        mRenderer.DrawImageBatchTransformed(image.get(), matrices.data(), int(matrices.size()));
        EXPECT_EQ(expected, mGl.GetCalls({"DrawArrays"})) << "clip " << clip;
    }
    image.reset();
}

TEST_F(GlRendererTest, ClippingDropsAndCutsFillsButNotCombiners)
{
    ASSERT_TRUE(Start());
    // The rectangle covers 100 to 300 on both axes. The first fill starts at 400 and is dropped
    // before any GL call; the second spans 250 to 350, crosses the right edge and still takes one
    // draw.
    mRenderer.SetClipRect(100, 100, 200, 200);
    EXPECT_TRUE(mRenderer.IsClipping());
    mGl.ClearCalls();
    mRenderer.FillRect(400, 400, 50, 50, -1);
    EXPECT_TRUE(mGl.GetCalls({"DrawArrays"}).empty());
    mRenderer.FillRect(250, 150, 100, 50, -1);
    EXPECT_EQ(1u, Count("DrawArrays"));
    auto combiner = mRenderer.CreateCombiner();
    combiner->mWidth = 50;
    combiner->mHeight = 50;
    mGl.ClearCalls();
    // At 500, 500 this lies wholly outside the clip rectangle, yet all 6 vertices are sent:
    // DrawCombiner does not apply the clipping that FillRect does.
    mRenderer.DrawCombiner(combiner.get(), 500, 500, -1);
    EXPECT_EQ(std::vector<std::string>{"DrawArrays(0x4,0,6)"}, mGl.GetCalls({"DrawArrays"}));
    mRenderer.ResetClipRect();
    EXPECT_FALSE(mRenderer.IsClipping());
    mGl.ClearCalls();
    // The same fill that was dropped above is now drawn, which shows that the reset reaches
    // drawing and not just the flag.
    mRenderer.FillRect(400, 400, 50, 50, -1);
    EXPECT_EQ(1u, Count("DrawArrays"));
}

TEST_F(GlRendererTest, ClipRectIsOffOnlyForTheWholeGameArea)
{
    struct Case {
        float x, y, w, h;
        bool on;
    };
    // Fractions do not count: x = 0.5 is taken as 0 and 1024.9 x 768.2 as 1024 x 768, so clipping
    // stays off. A whole unit matters, so a width of 1023 or an x of 1 turns it on.
    const Case cases[] = {{0, 0, 1024, 768, false}, {0.5f, 0, 1024, 768, false}, {0, 0, 1023, 768, true},
                          {1, 0, 1024, 768, true}, {0, 0, 1024.9f, 768.2f, false}};
    // The renderer is never started in this test, so the decision needs no context and no size
    // from Init.
    for (const Case& c : cases) {
        mRenderer.SetClipRect(c.x, c.y, c.w, c.h);
        EXPECT_EQ(c.on, mRenderer.IsClipping()) << c.x << " " << c.w;
    }
}

TEST_F(GlRendererTest, ProjectionRowsAndReloadAfterOutsideProjection)
{
    ASSERT_TRUE(Start());
    const cMatrix4x4& p = mRenderer.Get2DProjection();
    // Maps game coordinates to clip space with y pointing down: x = 0 gives -1 and x = 1024 gives
    // 2 - 1 = 1, while y = 0 gives 1 and y = 768 gives -2 + 1 = -1. The offsets sit in m[12] and
    // m[13].
    EXPECT_FLOAT_EQ(2.0f / 1024.0f, p.m[0]);
    EXPECT_FLOAT_EQ(-2.0f / 768.0f, p.m[5]);
    EXPECT_FLOAT_EQ(-1.0f, p.m[10]);
    EXPECT_FLOAT_EQ(-1.0f, p.m[12]);
    EXPECT_FLOAT_EQ(1.0f, p.m[13]);
    EXPECT_FLOAT_EQ(0.0f, p.m[14]);
    EXPECT_FLOAT_EQ(1.0f, p.m[15]);
    // A recognisable matrix, so that a write by the refused call would show. A zero size has no
    // orthographic projection, and the helper must return false before it touches the output.
    cMatrix4x4 untouched = cMatrix4x4::MakeScale(3, 3, 3);
    EXPECT_FALSE(RendererCommon::MakeOrthographic(untouched, 0, 10, 0, 1));
    EXPECT_EQ(cMatrix4x4::MakeScale(3, 3, 3), untouched);
    EXPECT_FALSE(RendererCommon::MakePerspective(untouched, 1.0f, 1.0f, 2.0f, 2.0f));

    // This fill makes sure the 2D projection is loaded, so the next one can show that it is not
    // loaded again.
    mRenderer.FillRect(0, 0, 1, 1, -1);
    mGl.ClearCalls();
    mRenderer.FillRect(0, 0, 1, 1, -1);
    EXPECT_EQ(0u, Count("LoadMatrixf"));
    // A projection set from outside replaces the 2D one, so the next 2D draw must load its own
    // matrix again and return the projection kind to 1.
    mRenderer.SetProjectionMatrix(cMatrix4x4());
    mGl.ClearCalls();
    mRenderer.FillRect(0, 0, 1, 1, -1);
    EXPECT_EQ(1u, Count("LoadMatrixf"));
    EXPECT_EQ(1, mRenderer.GetProjectionKind());
}

TEST_F(GlRendererTest, DrawImageParamsWithHalfSourceStretchesOverTheImage)
{
    ASSERT_TRUE(Start());
    std::shared_ptr<Image> image = mRenderer.CreateImage();
    std::vector<uint32_t> pixels(64 * 32, 0xFFFFFFFFu);
    ASSERT_TRUE(image->SetBits(64, 32, pixels.data()));
    Mivo::DrawImageParams params;
    params.mFlags = DRAWIMAGE_SRC_PIXELS;
    // Picks the left half of a 64 x 32 image in pixels. The source rectangle changes only the
    // texture coordinates: u ends at 32 / 64 = 0.5 and v at 32 / 32 = 1, while the quad keeps the
    // full image size.
    params.mSrcRect = TRect<float>(0, 0, 32, 32);
    mRenderer.ResetClipRect();
    mRenderer.DrawImageParams(image.get(), 10, 20, &params);
    const RenderVertex* quad = mRenderer.GetQuadScratch();
    // Second vertex: the top-right corner, the whole image width away, at the middle of the texture.
    EXPECT_FLOAT_EQ(74.0f, quad[1].mX);
    EXPECT_FLOAT_EQ(20.0f, quad[1].mY);
    EXPECT_FLOAT_EQ(0.5f, quad[1].mU);
    EXPECT_FLOAT_EQ(0.0f, quad[1].mV);
    // Vertex 4 is the bottom-right corner, so its y is 20 + 32 = 52.
    EXPECT_FLOAT_EQ(52.0f, quad[4].mY);
    EXPECT_FLOAT_EQ(1.0f, quad[4].mV);
    image.reset();
}

TEST_F(GlRendererTest, LinesAreScaledInTheCallersArray)
{
    ASSERT_TRUE(Start());
    mRenderer.SetScreenScale(2.0f, 3.0f);
    LineVertex v[2];
    v[0].mX = 10, v[0].mY = 10, v[1].mX = 20, v[1].mY = 30;
    // The scaling is written back into v: x is multiplied by 2 and y by 3, so 10, 10 becomes 20,
    // 30 and the last y goes from 30 to 90. A caller that draws the same array again would have it
    // scaled twice.
    mRenderer.DrawLines2D(v, 2);
    EXPECT_FLOAT_EQ(20.0f, v[0].mX);
    EXPECT_FLOAT_EQ(30.0f, v[0].mY);
    EXPECT_FLOAT_EQ(90.0f, v[1].mY);
}

TEST_F(GlRendererTest, PixelSnappingPlacesImagesOnWholeWindowPixels)
{
    ASSERT_TRUE(Start());
    std::shared_ptr<Image> wide = mRenderer.CreateImage();
    // Shared by both images: 6400 pixels are enough for 100 x 50 = 5000 and for 64 x 64 = 4096.
    std::vector<uint32_t> pixels(100 * 64, 0xFFFFFFFFu);
    ASSERT_TRUE(wide->SetBits(100, 50, pixels.data()));
    std::shared_ptr<Image> cells = mRenderer.CreateImage();
    ASSERT_TRUE(cells->SetBits(64, 64, pixels.data()));
    // Only the cell size of a 2 x 2 grid.
    StandInImageRecord twoByTwo(32.0f, 32.0f);
    cells->mResource = &twoByTwo;
    Mivo::DrawImageParams small;
    small.mFlags = DRAWIMAGE_WIDTH | DRAWIMAGE_HEIGHT;
    // At scale 2 this is 32.4 window pixels, close to the 32-pixel cell but not equal to it, so
    // snapping has a size to correct.
    small.mWidth = small.mHeight = 16.2f;

    struct Case {
        const char* what;
        float scale;
        bool snap;
        // Kept as a function because the draw must run after the loop has set the scale and
        // snapping for its case.
        std::function<void()> draw;
        float left, top, right, bottom;
    };
    // With snapping at scale 2, the corner 10.3, 20.6 becomes 20.6, 41.2 and rounds to 21, 41; the
    // size is scaled to 200 x 100 and added to that, giving 221, 141. The small cell ends at 32
    // instead of 32.4. The translation places the centre of the image, so 50, 50 becomes 100, 100
    // and the quad runs from 0, 50 to 200, 150.
    const Case cases[] = {
        {"scale 1 never snaps", 1.0f, true, [&] { mRenderer.DrawImage(wide.get(), 10.3f, 20.6f, -1); }, 10.3f,
         20.6f, 110.3f, 70.6f},
        {"scale 2 without snapping", 2.0f, false, [&] { mRenderer.DrawImage(wide.get(), 10.3f, 20.6f, -1); },
         20.6f, 41.2f, 220.6f, 141.2f},
        {"corner rounded, size scaled", 2.0f, true, [&] { mRenderer.DrawImage(wide.get(), 10.3f, 20.6f, -1); },
         21.0f, 41.0f, 221.0f, 141.0f},
        {"near the cell size", 2.0f, true, [&] { mRenderer.DrawImageParams(cells.get(), 0.0f, 0.0f, &small); },
         0.0f, 0.0f, 32.0f, 32.0f},
        {"translation only", 2.0f, true,
         [&] { mRenderer.DrawImageTransformed(wide.get(), MivoMatrix3::MakeTranslation(50.0f, 50.0f), -1); },
         0.0f, 50.0f, 200.0f, 150.0f},
    };
    for (const Case& c : cases) {
        mRenderer.SetScreenScale(c.scale, c.scale);
        mRenderer.SetSnapToPixels(c.snap);
        c.draw();
        // The scratch quad holds the window positions that were sent.
        const RenderVertex* quad = mRenderer.GetQuadScratch();
        // Vertices 0 and 4 are opposite corners, top left and bottom right, so these four values
        // fix the whole rectangle.
        EXPECT_NEAR(c.left, quad[0].mX, 1e-3f) << c.what;
        EXPECT_NEAR(c.top, quad[0].mY, 1e-3f) << c.what;
        EXPECT_NEAR(c.right, quad[4].mX, 1e-3f) << c.what;
        EXPECT_NEAR(c.bottom, quad[4].mY, 1e-3f) << c.what;
    }
    // twoByTwo is declared after cells and so destroyed before it. Clearing the pointer keeps the
    // image from holding a dead record while it is released.
    cells->mResource = nullptr;
}

TEST_F(GlRendererTest, CombinerQuadGivesItsCoordinatesToEveryBoundStage)
{
    ASSERT_TRUE(Start());
    const uint32_t pixels[4] = {0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu};
    std::shared_ptr<Image> first = mRenderer.CreateImage(), second = mRenderer.CreateImage();
    ASSERT_TRUE(first->SetBits(2, 2, pixels));
    ASSERT_TRUE(second->SetBits(2, 2, pixels));
    auto combiner = mRenderer.CreateCombiner();
    combiner->mFirst = first.get();
    combiner->mSecond = second.get();
    combiner->mWidth = combiner->mHeight = 2;
    // The combiner's own stage count stays 0; stage 0 still takes this quad's coordinates.
    ASSERT_EQ(0, combiner->mStageCount);
    mGl.ClearCalls();
    mRenderer.DrawCombiner(combiner.get(), 10, 10, -1);
    // One pointer for one stage: two floats per coordinate, with a stride of 28 bytes between
    // vertices.
    EXPECT_EQ(std::vector<std::string>{"TexCoordPointer(2,28)"}, mGl.GetCalls({"TexCoordPointer"}));
    EXPECT_EQ(std::vector<std::string>{"DrawArrays(0x4,0,6)"}, mGl.GetCalls({"DrawArrays"}));

    // With both pictures bound, stage 1 gets them too.
    ASSERT_TRUE(mRenderer.SetTextureStage(1));
    mRenderer.SetTexture(second.get());
    ASSERT_TRUE(mRenderer.SetTextureStage(0));
    mRenderer.SetTexture(first.get());
    mGl.ClearCalls();
    mRenderer.DrawCombiner(combiner.get(), 10, 10, -1);
    EXPECT_EQ(std::vector<std::string>{"TexCoordPointer(2,28)"}, mGl.GetCalls({"TexCoordPointer"}));
    const std::vector<std::string> units = mGl.GetCalls({"ClientActiveTexture"});
    // Switching to client unit 1 is the sign that the second stage was given coordinates as well.
    EXPECT_NE(units.end(), std::find(units.begin(), units.end(), "ClientActiveTexture(1)"));
}

TEST_F(GlRendererTest, ExtensionsMatchWholeNamesWithoutCase)
{
    // The second name begins with a known extension name but is longer, so a plain substring
    // search would wrongly find it. The double space must not produce an empty entry, hence a
    // count of 2.
    mRenderer.ParseExtensions("gl_ext_framebuffer_object  GL_ARB_texture_non_power_of_two_long");
    EXPECT_TRUE(mRenderer.HasExtension("GL_EXT_FRAMEBUFFER_OBJECT"));
    EXPECT_FALSE(mRenderer.HasExtension("GL_ARB_texture_non_power_of_two"));
    EXPECT_FALSE(mRenderer.HasExtension(nullptr));
    EXPECT_EQ(2u, mRenderer.GetExtensions().size());
    // A null list empties what was parsed before instead of keeping it.
    mRenderer.ParseExtensions(nullptr);
    EXPECT_TRUE(mRenderer.GetExtensions().empty());
}

TEST_F(GlRendererTest, StageCountIsCappedAtEightAndAtLeastOne)
{
    // Pairs of reported and expected counts: 16 is cut to 8, and 0 is raised to 1 so that there is
    // always a stage to draw with.
    for (const auto& c : {std::pair<int, int>{16, 8}, {0, 1}}) {
        Platform::GlRecordingApi gl;
        gl.mIntegers[Platform::GlEnum::MAX_TEXTURE_COORDS] = c.first;
        GlWinRenderer renderer(gl);
        OsWinData data(&gGlWindowStandIn);
        ASSERT_TRUE(renderer.Init(&data, 640, 480));
        EXPECT_EQ(c.second, renderer.GetStageCount());
    }
}

TEST_F(GlRendererTest, TextureWorkWithoutContextIsQueuedForTheFrameEnd)
{
    ASSERT_TRUE(Start());
    std::shared_ptr<Image> image = mRenderer.CreateImage();
    const uint32_t pixels[4] = {0xFF0000FFu, 0xFF0000FFu, 0xFF0000FFu, 0xFF0000FFu};
    ASSERT_TRUE(image->SetBits(2, 2, pixels));
    auto* glImage = static_cast<GlImage*>(image.get());
    // Creates the GL texture now; without a texture name there would be nothing to queue when the
    // image is released.
    ASSERT_TRUE(glImage->PrepareTexture());
    // The name is read while the image is alive, because glImage dangles after the reset below.
    const unsigned name = glImage->GetGlTexture()->GetId();
    ASSERT_NE(0u, name);
    // Another thread (no current context) lets go of the texture: the name waits for the frame end.
    mGl.mContextCurrent = false;
    image.reset();
    EXPECT_EQ(1u, mRenderer.GetDeletionQueueSize());
    // Regaining the context does not empty the queue by itself, and neither does BeginFrame: the
    // name is deleted in EndFrame, with one call.
    mGl.mContextCurrent = true;
    mGl.ClearCalls();
    ASSERT_TRUE(mRenderer.BeginFrame());
    EXPECT_EQ(0u, Count("DeleteTextures"));
    ASSERT_TRUE(mRenderer.EndFrame());
    EXPECT_EQ(std::vector<std::string>{"DeleteTextures(1," + std::to_string(name) + ")"},
              mGl.GetCalls({"DeleteTextures"}));
    EXPECT_EQ(0u, mRenderer.GetDeletionQueueSize());
}

TEST_F(GlRendererTest, FillModeReadsBack)
{
    ASSERT_TRUE(Start());
    mRenderer.SetFillMode(FILL_WIREFRAME);
    EXPECT_EQ(FILL_WIREFRAME, mRenderer.GetFillMode());
}


// Logs the enumerations the frame-buffer slots receive.
class SlotLogRenderer : public GlWinRenderer {
public:
    using GlWinRenderer::GlWinRenderer;
    // The overrides only log, so no frame-buffer call goes further and the arguments can be
    // compared exactly as the helpers passed them.
    void BindFramebuffer(GlEnumValue target, unsigned name) override { Log("BindFramebuffer", {target, name}); }
    void BindRenderbuffer(GlEnumValue target, unsigned name) override { Log("BindRenderbuffer", {target, name}); }
    void RenderbufferStorage(GlEnumValue target, GlEnumValue format, int w, int h) override {
        // The sizes are cast because a braced list of unsigned values does not accept an int
        // without a cast.
        Log("RenderbufferStorage", {target, format, unsigned(w), unsigned(h)});
    }
    void FramebufferTexture2D(GlEnumValue target, GlEnumValue attachment, GlEnumValue texTarget, unsigned texture,
                              int level) override {
        Log("FramebufferTexture2D", {target, attachment, texTarget, texture, unsigned(level)});
    }
    void FramebufferRenderbuffer(GlEnumValue target, GlEnumValue attachment, GlEnumValue rbTarget,
                                 unsigned renderbuffer) override {
        Log("FramebufferRenderbuffer", {target, attachment, rbTarget, renderbuffer});
    }
    GlEnumValue CheckFramebufferStatus(GlEnumValue target) override {
        Log("CheckFramebufferStatus", {target});
        // The test chooses this answer through mStatus, to see how FboCheckStatus translates it.
        return mStatus;
    }

    // Builds the text for both the log and the expected values, so the two cannot differ in
    // format. Values are decimal: a target of 0x1234 with name 1 gives "BindFramebuffer 4660 1".
    static std::string Call(const char* name, std::initializer_list<unsigned> args) {
        std::string out = name;
        for (unsigned a : args)
            out += " " + std::to_string(a);
        return out;
    }
    void Log(const char* name, std::initializer_list<unsigned> args) { mLog.push_back(Call(name, args)); }

    std::vector<std::string> mLog;
    GlEnumValue mStatus = Platform::GlEnum::FRAMEBUFFER_COMPLETE;
};

// The frame-buffer helpers take indices and pass the values of the renderer's frame-buffer table on to
// its slots; an index outside the table makes no call.
TEST(GlRendererFbo, HelpersGoThroughTheTable)
{
    namespace E = Platform::GlEnum;
    using R = GlRenderer;
    Platform::GlRecordingApi gl;
    // Init is never called, so the table must already be filled once the renderer is constructed.
    SlotLogRenderer r(gl);
    auto call = &SlotLogRenderer::Call;
    struct Case {
        const char* what;
        std::function<void()> run;
        std::vector<std::string> log;
    };
    // The first five rows use valid indices and expect one call each, with the table's values in
    // place of the indices; names, sizes, levels and the texture target pass through unchanged.
    // The last five each have one bad index and expect an empty log.
    const Case cases[] = {
        {"bind frame buffer", [&] { r.FboBindFramebuffer(R::kFboFramebuffer, 7); },
         {call("BindFramebuffer", {E::FRAMEBUFFER, 7})}},
        {"bind renderbuffer", [&] { r.FboBindRenderbuffer(R::kFboRenderbuffer, 8); },
         {call("BindRenderbuffer", {E::RENDERBUFFER, 8})}},
        {"depth storage", [&] { r.FboRenderbufferStorage(R::kFboRenderbuffer, R::kFboDepth24, 16, 8); },
         {call("RenderbufferStorage", {E::RENDERBUFFER, E::DEPTH_COMPONENT24, 16, 8})}},
        {"colour texture",
         [&] { r.FboFramebufferTexture2D(R::kFboFramebuffer, R::kFboColorAttachment, E::TEXTURE_2D, 5, 0); },
         {call("FramebufferTexture2D", {E::FRAMEBUFFER, E::COLOR_ATTACHMENT0, E::TEXTURE_2D, 5, 0})}},
        {"depth renderbuffer",
         [&] { r.FboFramebufferRenderbuffer(R::kFboFramebuffer, R::kFboDepthAttachment, R::kFboRenderbuffer, 9); },
         {call("FramebufferRenderbuffer", {E::FRAMEBUFFER, E::DEPTH_ATTACHMENT, E::RENDERBUFFER, 9})}},
        {"target out of range", [&] { r.FboBindFramebuffer(2, 7); }, {}},
        {"negative target", [&] { r.FboBindRenderbuffer(-1, 7); }, {}},
        {"format out of range", [&] { r.FboRenderbufferStorage(R::kFboRenderbuffer, 1, 16, 8); }, {}},
        {"attachment out of range", [&] { r.FboFramebufferTexture2D(R::kFboFramebuffer, 2, E::TEXTURE_2D, 5, 0); }, {}},
        {"renderbuffer target out of range", [&] { r.FboFramebufferRenderbuffer(0, 0, 3, 9); }, {}},
    };
    for (const Case& c : cases) {
        r.mLog.clear();
        c.run();
        EXPECT_EQ(r.mLog, c.log) << c.what;
    }

    struct Status {
        Platform::GlEnumValue status;
        int target;
        int expected;
        size_t calls;
    };
    // A status that is neither complete nor unsupported is reported as incomplete. In the last row
    // the target index is outside the table, so the result is incomplete without asking the slot,
    // even though the slot would have answered complete.
    const Status statuses[] = {
        {E::FRAMEBUFFER_COMPLETE, R::kFboFramebuffer, R::kFboComplete, 1},
        {E::FRAMEBUFFER_UNSUPPORTED, R::kFboFramebuffer, R::kFboUnsupported, 1},
        {0x8CD6, R::kFboFramebuffer, R::kFboIncomplete, 1}, // incomplete attachment
        {E::FRAMEBUFFER_COMPLETE, 4, R::kFboIncomplete, 0},
    };
    for (const Status& s : statuses) {
        r.mLog.clear();
        r.mStatus = s.status;
        EXPECT_EQ(r.FboCheckStatus(s.target), s.expected) << s.status << " target " << s.target;
        // Tells a refusal by index (0 calls) from a real answer of incomplete (1 call), which the
        // return value alone cannot do.
        EXPECT_EQ(r.mLog.size(), s.calls);
    }

    // Another table row reaches the slot: the values come from the table, not from the helper.
    r.mFboTable[R::kFboFramebuffer] = 0x1234;
    r.mLog.clear();
    r.FboBindFramebuffer(R::kFboFramebuffer, 1);
    EXPECT_EQ(r.mLog, std::vector<std::string>{call("BindFramebuffer", {0x1234, 1})});
}

} // namespace
} // namespace Mivo
