// GlDisplayFixture: a 1024x768 OpenGL test window with a GlWinRenderer installed as the renderer Graphics
// draws through, and pixel checks read back from the window's back buffer. Skips when there is no display.
#pragma once

#include "Renderer/Renderer/OpenGl/GlWinRenderer.h"
#include "graphics/Renderer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

namespace Mivo {

class Scene;

struct Rgb {
    int r, g, b;
};

// 0xAARRGGBB to its colour, alpha dropped.
Rgb FromArgb(uint32_t v);
// Every channel within tolerance.
bool Near(Rgb a, Rgb b, int tolerance);

class GlDisplayFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The back end under test; a plain GlWinRenderer unless a test picks it another way.
    virtual std::shared_ptr<GlWinRenderer> MakeRenderer();

    // (x, y) from the top-left corner of the window's back buffer, as the game draws.
    Rgb Pixel(int x, int y);
    void ExpectPixel(int x, int y, Rgb want, int tolerance = 3);
    // Draws the scene in two frames: the first uploads its pictures, the second is left open to be looked at
    // (the caller ends it).
    void DrawSceneUploaded(Scene& scene);

    void* mWindow = nullptr;
    std::shared_ptr<GlWinRenderer> mRenderer;
    RendererSourceFn mOldSource = nullptr;
};

} // namespace Mivo
