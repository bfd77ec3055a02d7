// Desktop OpenGL tables and the few operations that differ from a reduced OpenGL profile.
#include "Renderer/Renderer/OpenGl/GlRendererDesktop.h"

namespace Mivo {

namespace E = Platform::GlEnum;

// Runs after the base constructor, so the entries set here are the ones that stand.
GlRendererDesktop::GlRendererDesktop(Platform::GlApi& gl) : GlRenderer(gl)
{
    mBlendTable[10] = E::CONSTANT_COLOR;
    mBlendTable[11] = E::ONE_MINUS_CONSTANT_COLOR;
    mWrapTable[1] = E::CLAMP;
    // Slots follow the Fbo enums of the base class: two targets, two attachments, three statuses,
    // one format. kFboIncomplete (2) thus lands on 4 + 2 = 6.
    mFboTable[0] = E::FRAMEBUFFER;
    mFboTable[1] = E::RENDERBUFFER;
    mFboTable[2] = E::DEPTH_ATTACHMENT;
    mFboTable[3] = E::COLOR_ATTACHMENT0;
    mFboTable[4] = E::FRAMEBUFFER_COMPLETE;
    mFboTable[5] = E::FRAMEBUFFER_UNSUPPORTED;
    mFboTable[6] = GlEnumValue(-1);
    mFboTable[7] = E::DEPTH_COMPONENT24;
    mSource0Rgb = E::SOURCE0_RGB;
    mSource1Rgb = E::SOURCE1_RGB;
    mSource0Alpha = E::SOURCE0_ALPHA;
    mSource1Alpha = E::SOURCE1_ALPHA;
    mFillTable[0] = E::POINT;
    mFillTable[1] = E::LINE;
    mFillTable[2] = E::FILL;
}

void GlRendererDesktop::SetFillMode(int mode)
{
    if (mode < 0 || mode > 2)
        return;
    mGl.PolygonMode(E::FRONT_AND_BACK, mFillTable[mode]);
    mFillSolid = mode == FILL_SOLID;
}

int GlRendererDesktop::GetFillMode()
{
    // GL_POLYGON_MODE can write two values, front and back, hence the array. It starts as FILL so
    // that a query that writes nothing reads as solid. SetFillMode sets both faces alike, so the
    // first value is enough.
    int value[2] = {int(E::FILL), int(E::FILL)};
    mGl.GetIntegerv(E::POLYGON_MODE, value);
    for (int i = 0; i < 3; ++i)
        if (GlEnumValue(value[0]) == mFillTable[i])
            return i;
    return FILL_SOLID;
}

int GlRendererDesktop::GetTextureUnitCount()
{
    int units = 0;
    mGl.GetIntegerv(E::MAX_TEXTURE_COORDS, &units);
    // A query that leaves zero still yields one usable unit.
    return units != 0 ? units : 1;
}

void GlRendererDesktop::Ortho(float l, float r, float b, float t, float n, float f)
{
    mGl.Ortho(l, r, b, t, n, f);
}

} // namespace Mivo
