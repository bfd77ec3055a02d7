// GlApi: the OpenGL and window-system calls the OpenGL renderer makes, as a table of operations, so the
// renderer needs no GL header and tests can record or fake every call. GlEnum holds the GL values it uses.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/SwapPacer.h"

namespace Mivo::Platform {

using GlEnumValue = unsigned int;

namespace GlEnum {
constexpr GlEnumValue NO_ERROR_ = 0;
constexpr GlEnumValue ZERO = 0;
constexpr GlEnumValue ONE = 1;
constexpr GlEnumValue POINTS = 0x0000;
constexpr GlEnumValue LINES = 0x0001;
constexpr GlEnumValue TRIANGLES = 0x0004;
constexpr GlEnumValue NEVER = 0x0200;
constexpr GlEnumValue LESS = 0x0201;
constexpr GlEnumValue EQUAL = 0x0202;
constexpr GlEnumValue LEQUAL = 0x0203;
constexpr GlEnumValue GREATER = 0x0204;
constexpr GlEnumValue NOTEQUAL = 0x0205;
constexpr GlEnumValue GEQUAL = 0x0206;
constexpr GlEnumValue ALWAYS = 0x0207;
constexpr GlEnumValue SRC_COLOR = 0x0300;
constexpr GlEnumValue ONE_MINUS_SRC_COLOR = 0x0301;
constexpr GlEnumValue SRC_ALPHA = 0x0302;
constexpr GlEnumValue ONE_MINUS_SRC_ALPHA = 0x0303;
constexpr GlEnumValue DST_ALPHA = 0x0304;
constexpr GlEnumValue ONE_MINUS_DST_ALPHA = 0x0305;
constexpr GlEnumValue DST_COLOR = 0x0306;
constexpr GlEnumValue ONE_MINUS_DST_COLOR = 0x0307;
constexpr GlEnumValue CONSTANT_COLOR = 0x8001;
constexpr GlEnumValue ONE_MINUS_CONSTANT_COLOR = 0x8002;
constexpr GlEnumValue FRONT_AND_BACK = 0x0408;
constexpr GlEnumValue POLYGON_MODE = 0x0B40;
constexpr GlEnumValue ALPHA_TEST = 0x0BC0;
constexpr GlEnumValue BLEND = 0x0BE2;
constexpr GlEnumValue MATRIX_MODE = 0x0BA0;
constexpr GlEnumValue UNPACK_ALIGNMENT = 0x0CF5;
constexpr GlEnumValue PACK_ALIGNMENT = 0x0D05;
constexpr GlEnumValue MAX_TEXTURE_SIZE = 0x0D33;
constexpr GlEnumValue TEXTURE_2D = 0x0DE1;
constexpr GlEnumValue UNSIGNED_BYTE = 0x1401;
constexpr GlEnumValue FLOAT = 0x1406;
constexpr GlEnumValue MODELVIEW = 0x1700;
constexpr GlEnumValue PROJECTION = 0x1701;
constexpr GlEnumValue RGBA = 0x1908;
constexpr GlEnumValue POINT = 0x1B00;
constexpr GlEnumValue LINE = 0x1B01;
constexpr GlEnumValue FILL = 0x1B02;
constexpr GlEnumValue EXTENSIONS = 0x1F03;
constexpr GlEnumValue MODULATE = 0x2100;
constexpr GlEnumValue TEXTURE_ENV_MODE = 0x2200;
constexpr GlEnumValue TEXTURE_ENV = 0x2300;
constexpr GlEnumValue NEAREST = 0x2600;
constexpr GlEnumValue LINEAR = 0x2601;
constexpr GlEnumValue TEXTURE_MAG_FILTER = 0x2800;
constexpr GlEnumValue TEXTURE_MIN_FILTER = 0x2801;
constexpr GlEnumValue TEXTURE_WRAP_S = 0x2802;
constexpr GlEnumValue TEXTURE_WRAP_T = 0x2803;
constexpr GlEnumValue CLAMP = 0x2900;
constexpr GlEnumValue REPEAT = 0x2901;
constexpr GlEnumValue ADD = 0x0104;
constexpr GlEnumValue REPLACE = 0x1E01;
constexpr GlEnumValue VERTEX_ARRAY = 0x8074;
constexpr GlEnumValue COLOR_ARRAY = 0x8076;
constexpr GlEnumValue TEXTURE_COORD_ARRAY = 0x8078;
constexpr GlEnumValue TEXTURE0 = 0x84C0;
constexpr GlEnumValue MAX_TEXTURE_COORDS = 0x8871;
constexpr GlEnumValue COMBINE = 0x8570;
constexpr GlEnumValue COMBINE_RGB = 0x8571;
constexpr GlEnumValue COMBINE_ALPHA = 0x8572;
constexpr GlEnumValue SUBTRACT = 0x84E7;
constexpr GlEnumValue SOURCE0_RGB = 0x8580;
constexpr GlEnumValue SOURCE1_RGB = 0x8581;
constexpr GlEnumValue SOURCE0_ALPHA = 0x8588;
constexpr GlEnumValue SOURCE1_ALPHA = 0x8589;
constexpr GlEnumValue OPERAND0_RGB = 0x8590;
constexpr GlEnumValue OPERAND1_RGB = 0x8591;
constexpr GlEnumValue OPERAND0_ALPHA = 0x8598;
constexpr GlEnumValue OPERAND1_ALPHA = 0x8599;
constexpr GlEnumValue TEXTURE = 0x1702;
constexpr GlEnumValue PREVIOUS = 0x8578;
constexpr GlEnumValue COMPRESSED_RGBA_S3TC_DXT5 = 0x83F3;
constexpr GlEnumValue FRAMEBUFFER = 0x8D40;
constexpr GlEnumValue READ_FRAMEBUFFER = 0x8CA8;
constexpr GlEnumValue DRAW_FRAMEBUFFER = 0x8CA9;
constexpr GlEnumValue RENDERBUFFER = 0x8D41;
constexpr GlEnumValue DEPTH_ATTACHMENT = 0x8D00;
constexpr GlEnumValue COLOR_ATTACHMENT0 = 0x8CE0;
constexpr GlEnumValue FRAMEBUFFER_COMPLETE = 0x8CD5;
constexpr GlEnumValue FRAMEBUFFER_UNSUPPORTED = 0x8CDD;
constexpr GlEnumValue DEPTH_COMPONENT24 = 0x81A6;
constexpr GlEnumValue COLOR_BUFFER_BIT = 0x4000;
constexpr GlEnumValue DEPTH_BUFFER_BIT = 0x0100;
constexpr GlEnumValue INVALID_OPERATION = 0x0502;
constexpr GlEnumValue TEXTURE_COMPRESSED_IMAGE_SIZE = 0x86A0;
// Used by the Direct3D stand-in.
constexpr GlEnumValue DEPTH_TEST = 0x0B71;
constexpr GlEnumValue SCISSOR_TEST = 0x0C11;
constexpr GlEnumValue RGB = 0x1907;
constexpr GlEnumValue RGB8 = 0x8051;
constexpr GlEnumValue RGBA8 = 0x8058;
constexpr GlEnumValue BGRA = 0x80E1;
constexpr GlEnumValue CLAMP_TO_EDGE = 0x812F;
constexpr GlEnumValue DEPTH_COMPONENT16 = 0x81A5;
constexpr GlEnumValue MAX_TEXTURE_UNITS = 0x84E2;
constexpr GlEnumValue PRIMARY_COLOR = 0x8577;
} // namespace GlEnum

// The seventeen extension entry points, in the order the renderer resolves them.
constexpr int kGlEntryPointCount = 17;
extern const char* const kGlEntryPointNames[kGlEntryPointCount];
struct GlEntryPoints {
    void* mPoints[kGlEntryPointCount] = {};
};

// What the context came out as.
struct GlContextInfo {
    void* mContext = nullptr;
    int mColorBits = 0;
    int mDepthBits = 0;
};

class GlApi {
public:
    virtual ~GlApi() = default;

    // Window system. window is an SDL_Window*.
    virtual bool CreateContext(void* window, GlContextInfo& info) = 0;
    virtual bool MakeCurrent(void* window, void* context) = 0;
    virtual void DeleteContext(void* context) = 0;
    // While a swap interval is set, returns no earlier than that many refresh periods after the previous
    // swap of the context, whether or not the driver waits for the retrace.
    virtual void SwapBuffers(void* window) = 0;
    virtual bool HasCurrentContext() = 0;
    virtual void* GetProcAddress(const char* name) = 0;
    // The extension calls below go through these once installed.
    virtual void SetEntryPoints(const GlEntryPoints& points) = 0;
    virtual bool SwapInterval(int interval) = 0;
    virtual int GetSwapInterval() = 0;
    // A warning box with the caption "ERROR" and no owner.
    virtual void ShowWarning(const char* text) = 0;

    // OpenGL 1.x.
    virtual const char* GetString(GlEnumValue name) = 0;
    virtual GlEnumValue GetError() = 0;
    virtual void GetIntegerv(GlEnumValue name, int* values) = 0;
    virtual void Enable(GlEnumValue cap) = 0;
    virtual void Disable(GlEnumValue cap) = 0;
    virtual void BlendFunc(GlEnumValue src, GlEnumValue dst) = 0;
    virtual void AlphaFunc(GlEnumValue func, float ref) = 0;
    virtual void ClearColor(float r, float g, float b, float a) = 0;
    virtual void Clear(unsigned int mask) = 0;
    virtual void Viewport(int x, int y, int w, int h) = 0;
    virtual void PolygonMode(GlEnumValue face, GlEnumValue mode) = 0;
    virtual void PixelStorei(GlEnumValue name, int value) = 0;
    virtual void MatrixMode(GlEnumValue mode) = 0;
    virtual void LoadIdentity() = 0;
    virtual void LoadMatrixf(const float* m) = 0;
    virtual void MultMatrixf(const float* m) = 0;
    virtual void Scalef(float x, float y, float z) = 0;
    virtual void Ortho(double l, double r, double b, double t, double n, double f) = 0;
    virtual void GenTextures(int count, unsigned int* names) = 0;
    virtual void DeleteTextures(int count, const unsigned int* names) = 0;
    virtual void BindTexture(GlEnumValue target, unsigned int name) = 0;
    virtual void TexParameteri(GlEnumValue target, GlEnumValue name, int value) = 0;
    virtual void TexEnvi(GlEnumValue target, GlEnumValue name, int value) = 0;
    virtual void TexImage2D(GlEnumValue target, int level, int internalFormat, int w, int h, int border,
                            GlEnumValue format, GlEnumValue type, const void* pixels) = 0;
    virtual void TexSubImage2D(GlEnumValue target, int level, int x, int y, int w, int h, GlEnumValue format,
                               GlEnumValue type, const void* pixels) = 0;
    virtual void EnableClientState(GlEnumValue array) = 0;
    virtual void DisableClientState(GlEnumValue array) = 0;
    virtual void VertexPointer(int size, GlEnumValue type, int stride, const void* pointer) = 0;
    virtual void ColorPointer(int size, GlEnumValue type, int stride, const void* pointer) = 0;
    virtual void TexCoordPointer(int size, GlEnumValue type, int stride, const void* pointer) = 0;
    virtual void DrawArrays(GlEnumValue mode, int first, int count) = 0;
    virtual void GetTexLevelParameteriv(GlEnumValue target, int level, GlEnumValue name, int* value) = 0;
    // Reads bytes R, G, B, A of the current frame buffer, rows bottom-up as GL gives them.
    virtual void ReadPixels(int x, int y, int w, int h, void* rgba) = 0;
    virtual void Finish() = 0;
    virtual void DepthFunc(GlEnumValue func) = 0;
    virtual void DepthMask(bool write) = 0;
    virtual void ClearDepth(double depth) = 0;
    virtual void DepthRange(double nearValue, double farValue) = 0;
    virtual void Scissor(int x, int y, int w, int h) = 0;
    // The size in pixels of what a context on the window draws into.
    virtual void GetDrawableSize(void* window, int* w, int* h) = 0;

    // Extensions (through the installed entry points; nothing when one is missing).
    virtual void ActiveTexture(GlEnumValue unit) = 0;
    virtual void ClientActiveTexture(GlEnumValue unit) = 0;
    virtual void BlendColor(float r, float g, float b, float a) = 0;
    virtual void CompressedTexImage2D(GlEnumValue target, int level, GlEnumValue format, int w, int h, int border,
                                      int size, const void* data) = 0;
    virtual void GetCompressedTexImage(GlEnumValue target, int level, void* data) = 0;
    virtual void GenFramebuffers(int count, unsigned int* names) = 0;
    virtual void GenRenderbuffers(int count, unsigned int* names) = 0;
    virtual void DeleteFramebuffers(int count, const unsigned int* names) = 0;
    virtual void DeleteRenderbuffers(int count, const unsigned int* names) = 0;
    virtual void BindFramebuffer(GlEnumValue target, unsigned int name) = 0;
    virtual void BindRenderbuffer(GlEnumValue target, unsigned int name) = 0;
    virtual void RenderbufferStorage(GlEnumValue target, GlEnumValue format, int w, int h) = 0;
    virtual GlEnumValue CheckFramebufferStatus(GlEnumValue target) = 0;
    virtual void FramebufferTexture2D(GlEnumValue target, GlEnumValue attachment, GlEnumValue texTarget,
                                      unsigned int texture, int level) = 0;
    virtual void FramebufferRenderbuffer(GlEnumValue target, GlEnumValue attachment, GlEnumValue rbTarget,
                                         unsigned int renderbuffer) = 0;
    // Copies the colour of the read frame buffer's rectangle into the draw frame buffer's (glBlitFramebuffer,
    // for drivers that list "GL_EXT_framebuffer_blit" or "GL_ARB_framebuffer_object"); false where the
    // driver has no such call.
    virtual bool BlitFramebuffer(int sx0, int sy0, int sx1, int sy1, int dx0, int dy0, int dx1, int dy1,
                                 GlEnumValue filter) = 0;
};

// The real OpenGL through SDL and libGL; one per process.
GlApi& GetSystemGlApi();

// The OpenGL the game's renderers are made on: the real one unless another was put in its place, for a
// benchmark or test that watches what the game asks of OpenGL (null puts the real one back). Renderers
// made earlier keep the one they were made on.
GlApi& GetGameGlApi();
void SetGameGlApi(GlApi* api);

// The clock and sleep by which the real OpenGL's swaps are paced while a swap interval is set; empty
// functions put back the steady clock and real sleeps. For tests.
void SetGlSwapClock(const SwapPacer::Clock& clock, const SwapPacer::Sleep& sleep);

// Sets the SDL attributes a game window needs before it is created with SDL_WINDOW_OPENGL: compatibility
// profile, 8 bits per colour channel, a 16-bit depth buffer, double buffering.
void PrepareGlWindowAttributes();

// Mesa's software rasterizer draws with one thread per core unless told otherwise; the game's 2D frames gain
// little from more than two, and every further thread costs CPU in handing out tiles and waiting. Sets that
// for this process, unless the user chose a number, before the first OpenGL window is made (hardware
// drivers do not read it). Answers the number the process then has.
int LimitSoftwareRasterizerThreads();

// Whether an OpenGL library can be loaded on this machine (registers "opengl32.dll" when it can).
bool IsOpenGlAvailable();

} // namespace Mivo::Platform
