// GlRendererDesktop: the desktop-OpenGL values of the renderer's tables (constant blend colours, clamping,
// frame-buffer-object and combine-source names, polygon modes), fill mode, texture units and glOrtho.
#pragma once

#include "Renderer/Renderer/OpenGl/GlRenderer.h"

namespace Mivo {

class GlRendererDesktop : public GlRenderer {
public:
    explicit GlRendererDesktop(Platform::GlApi& gl);

    void SetFillMode(int mode) override;
    int GetFillMode() override;
    int GetTextureUnitCount() override;
    void Ortho(float l, float r, float b, float t, float n, float f) override;

protected:
    GlEnumValue mFillTable[3];
};

} // namespace Mivo
