// Mouse cursors of the platform: standard shapes, monochrome and colour cursors, the current cursor,
// and the Windows-style show count. CursorPlatform is the seam tests replace.
#pragma once

#include <cstdint>
#include <memory>

namespace Mivo::Platform {

// An opaque cursor made by a CursorPlatform; null means no cursor.
using CursorHandle = void*;

enum class CursorShape {
    Arrow,
    IBeam,
    Wait,
    No,
    SizeAll,
    SizeNESW,
    SizeNS,
    SizeNWSE,
    SizeWE,
    Hand,
    Help,
};

class CursorPlatform {
public:
    virtual ~CursorPlatform() = default;

    virtual CursorHandle CreateSystemCursor(CursorShape shape) = 0;
    // Monochrome planes, one bit per pixel, rows of (w + 7) / 8 bytes, high bit first:
    // AND 0 XOR 0 black, AND 0 XOR 1 white, AND 1 XOR 0 transparent.
    virtual CursorHandle CreateMonoCursor(const uint8_t* andPlane, const uint8_t* xorPlane, int w, int h, int hotX,
                                          int hotY) = 0;
    // w * h pixels 0xAARRGGBB, rows top to bottom.
    virtual CursorHandle CreateColorCursor(const uint32_t* pixels, int w, int h, int hotX, int hotY) = 0;
    virtual void DestroyCursor(CursorHandle cursor) = 0;
    // Makes the cursor current; null shows no cursor at all.
    virtual void SetCursor(CursorHandle cursor) = 0;
    // Raises or lowers the display count and answers the new count; the cursor shows while it is
    // not negative.
    virtual int ShowCursor(bool show) = 0;
    // The largest cursor the system shows as it is.
    virtual void GetCursorSize(int& w, int& h) = 0;
};

// The SDL implementation (standard shapes missing from SDL fall back to the arrow).
std::shared_ptr<CursorPlatform> CreateSdlCursorPlatform();

} // namespace Mivo::Platform
