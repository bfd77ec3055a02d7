// Renderer bodies shared by every back end, the application hooks and the renderer lock guard.
#include "graphics/Renderer.h"

#include "graphics/Image.h"

#include <atomic>

namespace Mivo {

namespace {

// Holds the process-wide hooks through which graphics code reaches the application's renderer and
// game-area size. Both are atomic pointers, so one thread may install a source while another reads
// it. The lock guard takes its renderer from the first hook or from its caller.
std::atomic<RendererSourceFn> gRendererSource{nullptr};
std::atomic<AppSizeSourceFn> gAppSizeSource{nullptr};

} // namespace

Renderer::~Renderer() {}

std::shared_ptr<Image> Renderer::CreatePendingImage() {
    std::shared_ptr<Image> image = CreateImage();
    if (image) {
        image->SetTextureCurrent(true);
        image->SetPending(true);
    }
    return image;
}

void SetRendererSource(RendererSourceFn source) { gRendererSource.store(source); }

RendererSourceFn GetRendererSource() { return gRendererSource.load(); }

Renderer* GetAppRenderer() {
    // One load serves both the test and the call, so a source cleared in between cannot turn into
    // a null call.
    RendererSourceFn source = gRendererSource.load();
    return source != nullptr ? source() : nullptr;
}

void SetAppSizeSource(AppSizeSourceFn source) { gAppSizeSource.store(source); }

void GetAppSize(int& width, int& height) {
    // The defaults go in first, so a source that writes neither value leaves 1024 x 768.
    width = 1024;
    height = 768;
    if (AppSizeSourceFn source = gAppSizeSource.load())
        source(width, height);
}

// The pointer is kept so that the destructor unlocks the renderer locked here, even if the source
// has since changed.
ScopedRendererLock::ScopedRendererLock() : mRenderer(GetAppRenderer()) {
    if (mRenderer != nullptr)
        mRenderer->Lock();
}

ScopedRendererLock::ScopedRendererLock(Renderer* renderer) : mRenderer(renderer) {
    if (mRenderer != nullptr)
        mRenderer->Lock();
}

ScopedRendererLock::~ScopedRendererLock() {
    if (mRenderer != nullptr)
        mRenderer->Unlock();
}

} // namespace Mivo
