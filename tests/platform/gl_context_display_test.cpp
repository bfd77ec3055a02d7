// An OpenGL context deleted after its window is gone, as the game's shutdown does it (the main loop destroys the
// window, then the renderer deletes its context): the context and the pictures in it are freed. A game booted and
// shut down again in one process (the test fixtures do it for every test) must not keep each boot's pictures.
#include <gtest/gtest.h>

#include <malloc.h>

#include <cstddef>
#include <vector>

#include "platform/GlApi.h"
#include "support/GlTestWindow.h"

namespace Mivo::Platform {
namespace {

namespace E = GlEnum;

// The bytes the process holds from the heap and in its own mappings.
size_t HeapBytes()
{
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

TEST(GlContextDisplayTest, AContextDeletedAfterItsWindowFreesItsPictures)
{
    constexpr int kSide = 2048;
    constexpr size_t kPictureBytes = size_t(kSide) * kSide * 4;
    const std::vector<unsigned char> pixels(kPictureBytes, 0x80);
    GlApi& gl = GetSystemGlApi();
    // One window, context and picture, then the window destroyed and the context deleted.
    const auto cycle = [&] {
        void* window = CreateGlTestWindow(64, 64);
        if (window == nullptr)
            return false;
        GlContextInfo info;
        EXPECT_TRUE(gl.CreateContext(window, info));
        EXPECT_TRUE(gl.MakeCurrent(window, info.mContext));
        unsigned int name = 0;
        gl.GenTextures(1, &name);
        gl.BindTexture(E::TEXTURE_2D, name);
        gl.TexImage2D(E::TEXTURE_2D, 0, int(E::RGBA), kSide, kSide, 0, E::RGBA, E::UNSIGNED_BYTE, pixels.data());
        gl.Finish();
        DestroyGlTestWindow(window);
        gl.MakeCurrent(window, nullptr);
        gl.DeleteContext(info.mContext);
        return true;
    };
    // The first cycle also loads the driver and what it keeps for the process.
    if (!cycle())
        GTEST_SKIP() << "no display";
    const size_t before = HeapBytes();
    constexpr int kCycles = 3;
    for (int i = 0; i < kCycles; ++i)
        ASSERT_TRUE(cycle());
    const size_t after = HeapBytes();
    const size_t grown = after > before ? after - before : 0;
    // Kept pictures grow the heap by one picture a cycle.
    EXPECT_LT(grown, kPictureBytes) << kCycles << " cycles kept " << grown << " bytes; one picture is "
                                    << kPictureBytes;
}

} // namespace
} // namespace Mivo::Platform
