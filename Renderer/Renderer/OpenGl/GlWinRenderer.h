// GlWinRenderer: the window layer of the OpenGL renderer: the context on the game window, the extension
// check and entry points, frames and the buffer swap. The window-system calls go through GlApi.
#pragma once

#include "Renderer/Renderer/OpenGl/GlRendererDesktop.h"

namespace Mivo {

class GlWinRenderer : public GlRendererDesktop {
public:
    // The real OpenGL of this machine.
    GlWinRenderer();
    // Another implementation (tests).
    explicit GlWinRenderer(Platform::GlApi& gl);
    ~GlWinRenderer() override;

    bool Init(OsData* data, int width, int height) override;
    bool Shutdown() override;
    bool BeginFrame() override { return BeginFrameCommon(); }
    bool EndFrame() override { return EndFrameCommon(); }

    void BlendColor(float r, float g, float b, float a) override;
    void CompressedTexImage2D(GlEnumValue target, int level, GlEnumValue format, int w, int h, int border, int size,
                              const void* data) override;
    void ActiveTexture(unsigned stage) override;
    void ClientActiveTexture(GlEnumValue unit) override;
    void GenFramebuffers(int count, unsigned* names) override;
    void GenRenderbuffers(int count, unsigned* names) override;
    void DeleteFramebuffers(int count, const unsigned* names) override;
    void DeleteRenderbuffers(int count, const unsigned* names) override;
    void GetCompressedTexImage(GlEnumValue target, int level, void* data) override;
    bool SwapInterval(int interval) override;
    int GetSwapInterval() override;
    bool HasCurrentContext() override;
    void BindRenderbuffer(GlEnumValue target, unsigned name) override;
    void RenderbufferStorage(GlEnumValue target, GlEnumValue format, int w, int h) override;
    GlEnumValue CheckFramebufferStatus(GlEnumValue target) override;
    void BindFramebuffer(GlEnumValue target, unsigned name) override;
    void FramebufferTexture2D(GlEnumValue target, GlEnumValue attachment, GlEnumValue texTarget, unsigned texture,
                              int level) override;
    void FramebufferRenderbuffer(GlEnumValue target, GlEnumValue attachment, GlEnumValue rbTarget,
                                 unsigned renderbuffer) override;

    static const char* const kNoMultitextureText;
    static const char* const kOldDriverText;

protected:
    void PresentFrame() override;
    bool GetWindowPixelSize(int& w, int& h) override;

private:
    void* mWindow = nullptr;
    // The window system has no device context apart from the window; kept as a flag of ownership.
    void* mDeviceContext = nullptr;
    void* mContext = nullptr;
};

} // namespace Mivo
