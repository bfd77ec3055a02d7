// Cursors through SDL's mouse API, with the display count that Windows keeps emulated here.
#include "platform/SdlCursor.h"

#include <SDL.h>

#include "platform/SdlVideo.h"

#include <vector>

namespace Mivo::Platform {

namespace {

// Creates SDL cursors and folds two pieces of state, a show count and whether the current cursor
// is null, into SDL's single shown or hidden setting. SetCursor and ShowCursor each update their
// own piece and then reapply the combination. Creating a cursor starts video when needed and
// answers null if that fails.
class SdlCursorPlatform : public CursorPlatform {
public:
    CursorHandle CreateSystemCursor(CursorShape shape) override {
        if (!EnsureVideo())
            return nullptr;
        return SDL_CreateSystemCursor(ToSdl(shape));
    }

    CursorHandle CreateMonoCursor(const uint8_t* andPlane, const uint8_t* xorPlane, int w, int h, int hotX,
                                  int hotY) override {
        if (!EnsureVideo() || andPlane == nullptr || xorPlane == nullptr || w <= 0 || h <= 0)
            return nullptr;
        // SDL: mask 1 data 1 black, mask 1 data 0 white, mask 0 transparent.
        const size_t bytes = size_t((w + 7) / 8) * size_t(h);
        std::vector<uint8_t> data(bytes);
        std::vector<uint8_t> mask(bytes);
        // Both planes must hold rows padded to whole bytes, so 33 pixels take 5. AND 0 XOR 0 gives
        // mask 1 data 1, black; AND 0 XOR 1 gives mask 1 data 0, white. AND 1 gives mask 0 data 0,
        // transparent, whatever the XOR bit.
        for (size_t i = 0; i < bytes; ++i) {
            mask[i] = uint8_t(~andPlane[i]);
            data[i] = uint8_t(~andPlane[i] & ~xorPlane[i]);
        }
        return SDL_CreateCursor(data.data(), mask.data(), w, h, hotX, hotY);
    }

    CursorHandle CreateColorCursor(const uint32_t* pixels, int w, int h, int hotX, int hotY) override {
        if (!EnsureVideo() || pixels == nullptr || w <= 0 || h <= 0)
            return nullptr;
        // The surface borrows this memory instead of copying it, so the vector must outlive the
        // surface.
        std::vector<uint32_t> copy(pixels, pixels + size_t(w) * size_t(h));
        SDL_Surface* surface =
            SDL_CreateRGBSurfaceWithFormatFrom(copy.data(), w, h, 32, w * 4, SDL_PIXELFORMAT_ARGB8888);
        if (surface == nullptr)
            return nullptr;
        SDL_Cursor* cursor = SDL_CreateColorCursor(surface, hotX, hotY);
        SDL_FreeSurface(surface);
        return cursor;
    }

    void DestroyCursor(CursorHandle cursor) override {
        if (cursor != nullptr)
            SDL_FreeCursor(static_cast<SDL_Cursor*>(cursor));
    }

    void SetCursor(CursorHandle cursor) override {
        // Null only hides the pointer; SDL keeps its last cursor set.
        mNoCursor = cursor == nullptr;
        if (cursor != nullptr && EnsureVideo())
            SDL_SetCursor(static_cast<SDL_Cursor*>(cursor));
        ApplyVisibility();
    }

    int ShowCursor(bool show) override {
        // The count nests: after two hides it is -2, one show makes it -1 and still hidden, and a
        // second reaches 0 and shows the pointer.
        mCount += show ? 1 : -1;
        ApplyVisibility();
        return mCount;
    }

    void GetCursorSize(int& w, int& h) override {
        // The standard cursor size of the desktop systems the game was made for.
        w = 32;
        h = 32;
    }

private:
    static SDL_SystemCursor ToSdl(CursorShape shape) {
        switch (shape) {
        case CursorShape::IBeam: return SDL_SYSTEM_CURSOR_IBEAM;
        case CursorShape::Wait: return SDL_SYSTEM_CURSOR_WAIT;
        case CursorShape::No: return SDL_SYSTEM_CURSOR_NO;
        case CursorShape::SizeAll: return SDL_SYSTEM_CURSOR_SIZEALL;
        case CursorShape::SizeNESW: return SDL_SYSTEM_CURSOR_SIZENESW;
        case CursorShape::SizeNS: return SDL_SYSTEM_CURSOR_SIZENS;
        case CursorShape::SizeNWSE: return SDL_SYSTEM_CURSOR_SIZENWSE;
        case CursorShape::SizeWE: return SDL_SYSTEM_CURSOR_SIZEWE;
        case CursorShape::Hand: return SDL_SYSTEM_CURSOR_HAND;
        // SDL's system cursors include no help shape, so Help falls back to the arrow.
        case CursorShape::Arrow:
        case CursorShape::Help:
        default: return SDL_SYSTEM_CURSOR_ARROW;
        }
    }

    void ApplyVisibility() {
        // Does not start video just to hide a pointer. The state is kept and takes effect at the
        // next call made once video runs.
        if (SDL_WasInit(SDL_INIT_VIDEO) == 0)
            return;
        SDL_ShowCursor(mCount >= 0 && !mNoCursor ? SDL_ENABLE : SDL_DISABLE);
    }

    int mCount = 0;
    bool mNoCursor = false;
};

} // namespace

std::shared_ptr<CursorPlatform> CreateSdlCursorPlatform() { return std::make_shared<SdlCursorPlatform>(); }

} // namespace Mivo::Platform
