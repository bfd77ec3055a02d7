// The recording stand-in for OpenGL: every call becomes a text line; queries answer from its settings.
#include "support/GlRecordingApi.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace Mivo::Platform {

namespace {

// Gives GetProcAddress a non-null address to return. It does no recording: lines come from the
// GlRecordingApi methods alone.
void StandInEntryPoint() {}

} // namespace

// The answers GetIntegerv gives before anything is changed. Matrix mode, polygon mode and unpack
// alignment start as OpenGL itself starts them, and their setters keep them up to date later. A
// test that wants other limits, such as a smaller texture size, changes mIntegers before the code
// under test asks.
GlRecordingApi::GlRecordingApi()
{
    mIntegers[GlEnum::MAX_TEXTURE_SIZE] = 2048;
    mIntegers[GlEnum::MAX_TEXTURE_COORDS] = 4;
    mIntegers[GlEnum::MATRIX_MODE] = int(GlEnum::MODELVIEW);
    mIntegers[GlEnum::POLYGON_MODE] = int(GlEnum::FILL);
    mIntegers[GlEnum::UNPACK_ALIGNMENT] = 4;
}

std::vector<std::string> GlRecordingApi::GetCalls(const std::vector<std::string>& names) const
{
    return FilterCalls(mCalls, names);
}

// Formats as printf does, so the arguments must match the format in number and type. A line is cut
// at 255 characters. The longest one, LoadMatrixf with sixteen finite numbers of up to 12
// characters each, still fits.
void GlRecordingApi::Record(const char* format, ...)
{
    char buffer[256];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof(buffer), format, args);
    va_end(args);
    mCalls.emplace_back(buffer);
}

bool GlRecordingApi::CreateContext(void* window, GlContextInfo& info)
{
    // Written before the checks, so a failed attempt appears in the list too.
    Record("CreateContext()");
    if (window == nullptr || !mContextCreates)
        return false;
    // The object itself serves as the context handle, which makes it non-null. On failure info is
    // left untouched. Creating a context does not make it current; that takes MakeCurrent.
    info.mContext = this;
    info.mColorBits = mColorBits;
    info.mDepthBits = mDepthBits;
    return true;
}

bool GlRecordingApi::MakeCurrent(void* window, void* context)
{
    // Only whether a context was given is written, because a pointer value would differ from run
    // to run.
    Record("MakeCurrent(%d)", context != nullptr ? 1 : 0);
    // Releasing the context succeeds even when mMakeCurrentWorks is false.
    if (context == nullptr) {
        mContextCurrent = false;
        return true;
    }
    (void)window;
    // A failed attempt also clears the flag, so a context that was current before no longer counts
    // as current.
    mContextCurrent = mMakeCurrentWorks;
    return mMakeCurrentWorks;
}

// Leaves mContextCurrent alone: HasCurrentContext changes its answer only after MakeCurrent with a
// null context.
void GlRecordingApi::DeleteContext(void*)
{
    Record("DeleteContext()");
}

void GlRecordingApi::SwapBuffers(void*)
{
    Record("SwapBuffers()");
}

void* GlRecordingApi::GetProcAddress(const char* name)
{
    // The lookup leaves no line in the list. All names outside mMissingEntryPoints resolve to one
    // shared address, so an address does not tell which function was asked for.
    if (mMissingEntryPoints.count(name) != 0)
        return nullptr;
    return reinterpret_cast<void*>(&StandInEntryPoint);
}

void GlRecordingApi::SetEntryPoints(const GlEntryPoints&)
{
    Record("SetEntryPoints()");
}

// Accepts any interval, including a negative one, and keeps it for GetSwapInterval.
bool GlRecordingApi::SwapInterval(int interval)
{
    Record("SwapInterval(%d)", interval);
    mSwapInterval = interval;
    return true;
}

// Warnings go to a list of their own, so ClearCalls does not remove them.
void GlRecordingApi::ShowWarning(const char* text)
{
    mWarnings.emplace_back(text);
}

// Names other than EXTENSIONS get one fixed text. The query is not recorded, and the extension
// answer may be null.
const char* GlRecordingApi::GetString(GlEnumValue name)
{
    return name == GlEnum::EXTENSIONS ? mExtensions : "stand-in";
}

void GlRecordingApi::GetIntegerv(GlEnumValue name, int* values)
{
    // A name without an entry leaves the caller's variable as it was, unlike
    // GetTexLevelParameteriv, which writes 0. Only the first value is ever written, even for a
    // name that has several in OpenGL.
    auto it = mIntegers.find(name);
    if (it != mIntegers.end())
        values[0] = it->second;
}

// This call and those that follow are written even when they repeat the current state. That lets a
// test see whether the renderer's cache dropped a needless call.
void GlRecordingApi::Enable(GlEnumValue cap) { Record("Enable(0x%x)", cap); }
void GlRecordingApi::Disable(GlEnumValue cap) { Record("Disable(0x%x)", cap); }
void GlRecordingApi::BlendFunc(GlEnumValue src, GlEnumValue dst) { Record("BlendFunc(0x%x,0x%x)", src, dst); }
// Numbers printed with %g lose their trailing zeros: 0.5f appears as 0.5 and 1.0f as 1. Expected
// lines have to be spelled that way.
void GlRecordingApi::AlphaFunc(GlEnumValue func, float ref) { Record("AlphaFunc(0x%x,%g)", func, ref); }
void GlRecordingApi::ClearColor(float r, float g, float b, float a) { Record("ClearColor(%g,%g,%g,%g)", r, g, b, a); }
void GlRecordingApi::Clear(unsigned int mask) { Record("Clear(0x%x)", mask); }
void GlRecordingApi::Viewport(int x, int y, int w, int h) { Record("Viewport(%d,%d,%d,%d)", x, y, w, h); }

// One mode is remembered whatever the face, so setting the front face alone also changes the
// answer for the back.
void GlRecordingApi::PolygonMode(GlEnumValue face, GlEnumValue mode)
{
    Record("PolygonMode(0x%x,0x%x)", face, mode);
    mIntegers[GlEnum::POLYGON_MODE] = int(mode);
}

void GlRecordingApi::PixelStorei(GlEnumValue name, int value)
{
    Record("PixelStorei(0x%x,%d)", name, value);
    // Stored under the given name, so a later GetIntegerv for the same name returns this value.
    mIntegers[name] = value;
}

void GlRecordingApi::MatrixMode(GlEnumValue mode)
{
    Record("MatrixMode(0x%x)", mode);
    mIntegers[GlEnum::MATRIX_MODE] = int(mode);
}

void GlRecordingApi::LoadIdentity() { Record("LoadIdentity()"); }

// The sixteen values appear in memory order, in groups of four divided by '|'. An identity matrix
// reads 1,0,0,0|0,1,0,0|0,0,1,0|0,0,0,1.
void GlRecordingApi::LoadMatrixf(const float* m)
{
    Record("LoadMatrixf(%g,%g,%g,%g|%g,%g,%g,%g|%g,%g,%g,%g|%g,%g,%g,%g)", m[0], m[1], m[2], m[3], m[4], m[5], m[6],
           m[7], m[8], m[9], m[10], m[11], m[12], m[13], m[14], m[15]);
}

// The line shows only that a matrix was multiplied, not its values.
void GlRecordingApi::MultMatrixf(const float*) { Record("MultMatrixf()"); }
void GlRecordingApi::Scalef(float x, float y, float z) { Record("Scalef(%g,%g,%g)", x, y, z); }
void GlRecordingApi::Ortho(double l, double r, double b, double t, double n, double f)
{
    Record("Ortho(%g,%g,%g,%g,%g,%g)", l, r, b, t, n, f);
}

// Names count up and are never given out again, even after DeleteTextures. On a fresh object a
// request for three yields 1, 2 and 3, and the next one starts at 4.
void GlRecordingApi::GenTextures(int count, unsigned int* names)
{
    for (int i = 0; i < count; ++i)
        names[i] = mNextTexture++;
    Record("GenTextures(%d)", count);
}

void GlRecordingApi::DeleteTextures(int count, const unsigned int* names)
{
    // Only the first name is written. With a count of 0 the array is not read, so it may be null
    // then.
    Record("DeleteTextures(%d,%u)", count, count > 0 ? names[0] : 0u);
}

void GlRecordingApi::BindTexture(GlEnumValue target, unsigned int name) { Record("BindTexture(0x%x,%u)", target, name); }
void GlRecordingApi::TexParameteri(GlEnumValue target, GlEnumValue name, int value)
{
    Record("TexParameteri(0x%x,0x%x,0x%x)", target, name, value);
}
void GlRecordingApi::TexEnvi(GlEnumValue target, GlEnumValue name, int value)
{
    Record("TexEnvi(0x%x,0x%x,0x%x)", target, name, value);
}
void GlRecordingApi::TexImage2D(GlEnumValue, int level, int, int w, int h, int, GlEnumValue, GlEnumValue,
                                const void* pixels)
{
    // The last number is 1 when pixels were passed and 0 when the call only reserves storage. The
    // formats are not written.
    Record("TexImage2D(%d,%d,%d,%d)", level, w, h, pixels != nullptr ? 1 : 0);
}
void GlRecordingApi::TexSubImage2D(GlEnumValue, int level, int x, int y, int w, int h, GlEnumValue, GlEnumValue,
                                   const void*)
{
    Record("TexSubImage2D(%d,%d,%d,%d,%d)", level, x, y, w, h);
}
void GlRecordingApi::EnableClientState(GlEnumValue array) { Record("EnableClientState(0x%x)", array); }
void GlRecordingApi::DisableClientState(GlEnumValue array) { Record("DisableClientState(0x%x)", array); }
// Size and stride are written but not the address, which would change between runs. The same holds
// for the colour and texture coordinate arrays.
void GlRecordingApi::VertexPointer(int size, GlEnumValue, int stride, const void*)
{
    Record("VertexPointer(%d,%d)", size, stride);
}
void GlRecordingApi::ColorPointer(int size, GlEnumValue, int stride, const void*)
{
    Record("ColorPointer(%d,%d)", size, stride);
}
void GlRecordingApi::TexCoordPointer(int size, GlEnumValue, int stride, const void*)
{
    Record("TexCoordPointer(%d,%d)", size, stride);
}
void GlRecordingApi::DrawArrays(GlEnumValue mode, int first, int count)
{
    Record("DrawArrays(0x%x,%d,%d)", mode, first, count);
}
// Each call takes the oldest error off the queue, so a loop that reads until no error is left
// comes to an end. The call itself is not recorded.
GlEnumValue GlRecordingApi::GetError()
{
    if (mErrors.empty())
        return GlEnum::NO_ERROR_;
    const GlEnumValue error = mErrors.front();
    mErrors.pop_front();
    return error;
}

void GlRecordingApi::GetTexLevelParameteriv(GlEnumValue, int level, GlEnumValue name, int* value)
{
    Record("GetTexLevelParameteriv(%d,0x%x)", level, name);
    const auto it = mTexLevelParameters.find(name);
    *value = it != mTexLevelParameters.end() ? it->second : 0;
}

void GlRecordingApi::ReadPixels(int x, int y, int w, int h, void* rgba)
{
    Record("ReadPixels(%d,%d,%d,%d)", x, y, w, h);
    // Four bytes per pixel, and the caller's buffer must hold all of them. Reading 2x1 pixels
    // needs 8 bytes; with 4 prepared, the first pixel gets them and the second becomes zero. The
    // position does not matter: each read starts at the first prepared byte.
    const size_t bytes = size_t(w) * size_t(h) * 4;
    const size_t given = std::min(bytes, mReadPixelsBytes.size());
    // An empty vector may give a null data pointer, which memcpy must not receive even for 0
    // bytes.
    if (given != 0)
        std::memcpy(rgba, mReadPixelsBytes.data(), given);
    std::memset(static_cast<unsigned char*>(rgba) + given, 0, bytes - given);
}

void GlRecordingApi::DepthFunc(GlEnumValue func) { Record("DepthFunc(0x%x)", func); }
void GlRecordingApi::DepthMask(bool write) { Record("DepthMask(%d)", write ? 1 : 0); }
void GlRecordingApi::ClearDepth(double depth) { Record("ClearDepth(%g)", depth); }
void GlRecordingApi::DepthRange(double nearValue, double farValue) { Record("DepthRange(%g,%g)", nearValue, farValue); }
void GlRecordingApi::Scissor(int x, int y, int w, int h) { Record("Scissor(%d,%d,%d,%d)", x, y, w, h); }

void GlRecordingApi::GetDrawableSize(void*, int* w, int* h)
{
    *w = mDrawableWidth;
    *h = mDrawableHeight;
}

// Written as the unit's index, so TEXTURE0 + 1 gives ActiveTexture(1).
void GlRecordingApi::ActiveTexture(GlEnumValue unit) { Record("ActiveTexture(%u)", unit - GlEnum::TEXTURE0); }
void GlRecordingApi::ClientActiveTexture(GlEnumValue unit)
{
    Record("ClientActiveTexture(%u)", unit - GlEnum::TEXTURE0);
}
void GlRecordingApi::BlendColor(float r, float g, float b, float a) { Record("BlendColor(%g,%g,%g,%g)", r, g, b, a); }
void GlRecordingApi::CompressedTexImage2D(GlEnumValue, int, GlEnumValue, int w, int h, int, int size, const void*)
{
    Record("CompressedTexImage2D(%d,%d,%d)", w, h, size);
}
void GlRecordingApi::GetCompressedTexImage(GlEnumValue, int, void* data)
{
    Record("GetCompressedTexImage()");
    const auto it = mTexLevelParameters.find(GlEnum::TEXTURE_COMPRESSED_IMAGE_SIZE);
    // The size comes from the same table that answers GetTexLevelParameteriv, so a test sets both
    // the size and the bytes. With 16 reported and 20 prepared, 16 are copied; with 16 and 8, only
    // 8 are, and the rest of the buffer keeps its contents. A missing or negative size counts as
    // 0.
    const size_t reported = it != mTexLevelParameters.end() ? size_t(std::max(it->second, 0)) : 0;
    std::memcpy(data, mCompressedImage.data(), std::min(reported, mCompressedImage.size()));
}
// Framebuffer names start at 100 and renderbuffer names at 200, which keeps them apart from the
// first textures when reading a list of calls.
void GlRecordingApi::GenFramebuffers(int count, unsigned int* names)
{
    for (int i = 0; i < count; ++i)
        names[i] = mNextFramebuffer++;
    Record("GenFramebuffers(%d)", count);
}
void GlRecordingApi::GenRenderbuffers(int count, unsigned int* names)
{
    for (int i = 0; i < count; ++i)
        names[i] = mNextRenderbuffer++;
    Record("GenRenderbuffers(%d)", count);
}
void GlRecordingApi::DeleteFramebuffers(int count, const unsigned int*) { Record("DeleteFramebuffers(%d)", count); }
void GlRecordingApi::DeleteRenderbuffers(int count, const unsigned int*) { Record("DeleteRenderbuffers(%d)", count); }
void GlRecordingApi::BindFramebuffer(GlEnumValue, unsigned int name) { Record("BindFramebuffer(%u)", name); }
void GlRecordingApi::BindRenderbuffer(GlEnumValue, unsigned int name) { Record("BindRenderbuffer(%u)", name); }
void GlRecordingApi::RenderbufferStorage(GlEnumValue, GlEnumValue, int w, int h)
{
    Record("RenderbufferStorage(%d,%d)", w, h);
}
GlEnumValue GlRecordingApi::CheckFramebufferStatus(GlEnumValue)
{
    Record("CheckFramebufferStatus()");
    // The answer is the setting alone; what was attached before has no influence.
    return mFramebufferStatus;
}
void GlRecordingApi::FramebufferTexture2D(GlEnumValue, GlEnumValue, GlEnumValue, unsigned int texture, int)
{
    Record("FramebufferTexture2D(%u)", texture);
}
void GlRecordingApi::FramebufferRenderbuffer(GlEnumValue, GlEnumValue, GlEnumValue, unsigned int renderbuffer)
{
    Record("FramebufferRenderbuffer(%u)", renderbuffer);
}
bool GlRecordingApi::BlitFramebuffer(int sx0, int sy0, int sx1, int sy1, int dx0, int dy0, int dx1, int dy1,
                                     GlEnumValue filter)
{
    // Nothing is copied: only the rectangles and the filter are kept, and the answer is always
    // true.
    Record("BlitFramebuffer(%d,%d,%d,%d,%d,%d,%d,%d,0x%x)", sx0, sy0, sx1, sy1, dx0, dy0, dx1, dy1, filter);
    return true;
}

} // namespace Mivo::Platform
