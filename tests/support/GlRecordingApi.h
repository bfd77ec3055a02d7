// GlRecordingApi: a stand-in OpenGL that writes every call as a text line (e.g. "BlendFunc(0x302,0x303)")
// and answers queries from settings, so the renderer's state cache and start-up run without a driver.
#pragma once

#include <deque>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/CallFilter.h"
#include "platform/GlApi.h"

namespace Mivo::Platform {

// The public members are the settings: a test changes them before the call they affect, runs the
// renderer code, then compares the recorded lines. Some calls leave no line: GetString,
// GetIntegerv, GetError, GetProcAddress, GetDrawableSize, HasCurrentContext, GetSwapInterval,
// ShowWarning and Finish. CreateContext hands out the object's own address as the context, so the
// object must outlive whatever still uses that handle.
class GlRecordingApi : public GlApi {
public:
    GlRecordingApi();

    // A reference to the live list: later calls add to it and ClearCalls empties it. Take a copy
    // to compare the state before and after a step.
    const std::vector<std::string>& GetCalls() const { return mCalls; }
    // The calls whose name (the text before the '(') is one of the given names, in order.
    std::vector<std::string> GetCalls(const std::vector<std::string>& names) const;
    // Drops the lines only. Settings, remembered state, warnings and the name counters stay, so a
    // test can clear after start-up and look at one step while texture names go on counting.
    void ClearCalls() { mCalls.clear(); }

    // What the stand-in driver answers.
    bool mContextCreates = true;
    // When false, making a context current fails, while releasing it with a null context still
    // works.
    bool mMakeCurrentWorks = true;
    // CreateContext copies this and mDepthBits into its info, so changing them later does not
    // alter an info already filled.
    int mColorBits = 32;
    int mDepthBits = 16;
    // Written by MakeCurrent and answered by HasCurrentContext. A test may set it directly to
    // start with a current context.
    bool mContextCurrent = false;
    // Null stands for a driver that answers no extension string at all.
    const char* mExtensions = "GL_ARB_multitexture GL_EXT_framebuffer_object GL_ARB_texture_non_power_of_two";
    // Entry points that do not resolve.
    std::set<std::string> mMissingEntryPoints;
    // Both a setting and a memory: GetIntegerv answers from it, while PolygonMode, PixelStorei and
    // MatrixMode overwrite their entries. A value prepared for one of those lasts only until the
    // matching call.
    std::map<GlEnumValue, int> mIntegers;
    // The interval last passed to SwapInterval, 0 before the first call.
    int mSwapInterval = 0;
    // The warning texts in the order they were shown, copied so that they stay valid after the
    // call.
    std::vector<std::string> mWarnings;
    // The name the next generated texture gets. It starts at 1 because OpenGL keeps 0 for the
    // default texture, so a generated name is never mistaken for unbinding.
    unsigned int mNextTexture = 1;
    unsigned int mNextFramebuffer = 100;
    unsigned int mNextRenderbuffer = 200;
    // Errors GetError answers, one per call, before it answers no error again.
    std::deque<GlEnumValue> mErrors;
    // Given for each status check, whatever the target. Any other value lets a test run the
    // renderer's handling of an incomplete framebuffer.
    GlEnumValue mFramebufferStatus = GlEnum::FRAMEBUFFER_COMPLETE;
    // Answers to GetTexLevelParameteriv, by parameter name.
    std::map<GlEnumValue, int> mTexLevelParameters;
    // Bytes GetCompressedTexImage writes (at most the reported compressed size).
    std::vector<unsigned char> mCompressedImage;
    // Bytes ReadPixels writes (red, green, blue, alpha per pixel, as far as they reach; zeros after).
    std::vector<unsigned char> mReadPixelsBytes;
    // The size GetDrawableSize reports for any window, even a null one. No call changes it,
    // Viewport included, so a test that plays a resize sets both numbers itself.
    int mDrawableWidth = 1024;
    int mDrawableHeight = 768;

    bool CreateContext(void* window, GlContextInfo& info) override;
    // A null context releases the current one; the window is ignored in either case.
    bool MakeCurrent(void* window, void* context) override;
    void DeleteContext(void* context) override;
    void SwapBuffers(void* window) override;
    bool HasCurrentContext() override { return mContextCurrent; }
    // The name must not be null, as it is looked up in a set of strings.
    void* GetProcAddress(const char* name) override;
    void SetEntryPoints(const GlEntryPoints& points) override;
    bool SwapInterval(int interval) override;
    int GetSwapInterval() override { return mSwapInterval; }
    void ShowWarning(const char* text) override;

    const char* GetString(GlEnumValue name) override;
    GlEnumValue GetError() override;
    // Callers should initialise the value they pass, since an unknown name writes nothing.
    void GetIntegerv(GlEnumValue name, int* values) override;
    void Enable(GlEnumValue cap) override;
    void Disable(GlEnumValue cap) override;
    void BlendFunc(GlEnumValue src, GlEnumValue dst) override;
    void AlphaFunc(GlEnumValue func, float ref) override;
    void ClearColor(float r, float g, float b, float a) override;
    void Clear(unsigned int mask) override;
    void Viewport(int x, int y, int w, int h) override;
    void PolygonMode(GlEnumValue face, GlEnumValue mode) override;
    void PixelStorei(GlEnumValue name, int value) override;
    void MatrixMode(GlEnumValue mode) override;
    void LoadIdentity() override;
    void LoadMatrixf(const float* m) override;
    void MultMatrixf(const float* m) override;
    void Scalef(float x, float y, float z) override;
    void Ortho(double l, double r, double b, double t, double n, double f) override;
    void GenTextures(int count, unsigned int* names) override;
    void DeleteTextures(int count, const unsigned int* names) override;
    void BindTexture(GlEnumValue target, unsigned int name) override;
    void TexParameteri(GlEnumValue target, GlEnumValue name, int value) override;
    void TexEnvi(GlEnumValue target, GlEnumValue name, int value) override;
    void TexImage2D(GlEnumValue target, int level, int internalFormat, int w, int h, int border, GlEnumValue format,
                    GlEnumValue type, const void* pixels) override;
    void TexSubImage2D(GlEnumValue target, int level, int x, int y, int w, int h, GlEnumValue format,
                       GlEnumValue type, const void* pixels) override;
    void EnableClientState(GlEnumValue array) override;
    void DisableClientState(GlEnumValue array) override;
    void VertexPointer(int size, GlEnumValue type, int stride, const void* pointer) override;
    void ColorPointer(int size, GlEnumValue type, int stride, const void* pointer) override;
    void TexCoordPointer(int size, GlEnumValue type, int stride, const void* pointer) override;
    void DrawArrays(GlEnumValue mode, int first, int count) override;
    // Unlike GetIntegerv, this is recorded and writes 0 for a name without an entry.
    void GetTexLevelParameteriv(GlEnumValue target, int level, GlEnumValue name, int* value) override;
    void ReadPixels(int x, int y, int w, int h, void* rgba) override;
    // Recorded calls are complete as soon as they return, so there is nothing to wait for. It
    // leaves no line, so a test cannot tell from the list that it was called.
    void Finish() override {}
    void DepthFunc(GlEnumValue func) override;
    void DepthMask(bool write) override;
    void ClearDepth(double depth) override;
    void DepthRange(double nearValue, double farValue) override;
    void Scissor(int x, int y, int w, int h) override;
    void GetDrawableSize(void* window, int* w, int* h) override;

    void ActiveTexture(GlEnumValue unit) override;
    void ClientActiveTexture(GlEnumValue unit) override;
    void BlendColor(float r, float g, float b, float a) override;
    void CompressedTexImage2D(GlEnumValue target, int level, GlEnumValue format, int w, int h, int border, int size,
                              const void* data) override;
    // The buffer must have room for the smaller of the reported compressed size and the prepared
    // bytes.
    void GetCompressedTexImage(GlEnumValue target, int level, void* data) override;
    void GenFramebuffers(int count, unsigned int* names) override;
    void GenRenderbuffers(int count, unsigned int* names) override;
    void DeleteFramebuffers(int count, const unsigned int* names) override;
    void DeleteRenderbuffers(int count, const unsigned int* names) override;
    void BindFramebuffer(GlEnumValue target, unsigned int name) override;
    void BindRenderbuffer(GlEnumValue target, unsigned int name) override;
    void RenderbufferStorage(GlEnumValue target, GlEnumValue format, int w, int h) override;
    GlEnumValue CheckFramebufferStatus(GlEnumValue target) override;
    void FramebufferTexture2D(GlEnumValue target, GlEnumValue attachment, GlEnumValue texTarget, unsigned int texture,
                              int level) override;
    void FramebufferRenderbuffer(GlEnumValue target, GlEnumValue attachment, GlEnumValue rbTarget,
                                 unsigned int renderbuffer) override;
    bool BlitFramebuffer(int sx0, int sy0, int sx1, int sy1, int dx0, int dy0, int dx1, int dy1,
                         GlEnumValue filter) override;

private:
    // Adds one line to mCalls. A new override that should be visible to tests has to call it, with
    // the function's name directly before the '(' because the filtered GetCalls matches on that
    // text.
    void Record(const char* format, ...);

    // In call order. Only Record adds to it and only ClearCalls empties it, so it grows for as
    // long as a test does not clear it.
    std::vector<std::string> mCalls;
};

} // namespace Mivo::Platform
