// WinCursorManager: the cursor manager on the platform's cursors: hardware cursors made from images
// that fit the system cursor size, the two built-in hand cursors, the standard shapes with custom
// cursors off, and the arrow outside the game picture.
#pragma once

#include "base/ICursorManager.h"
#include "platform/SdlCursor.h"

#include <memory>

namespace Mivo {

class WinCursorManager : public ICursorManager {
public:
    // Without a platform the SDL one is used.
    explicit WinCursorManager(std::shared_ptr<Platform::CursorPlatform> platform = nullptr);
    ~WinCursorManager() override;

    void ApplyCursor() override;
    bool ShouldDrawCustomCursor() override;
    void ShowSystemCursor() override;
    void HideSystemCursorIfDrawn() override;
    void UseArrowCursor() override;
    void UseSystemShape(int id) override;
    void CreateBuiltInCursors() override;
    void DestroyBuiltInCursors() override;
    void SetCustomCursors(bool on) override;
    bool SetCursorImages(int id, Image* custom, Image* system) override;
    void SetCursor(int id) override;
    virtual bool IsSystemCursorShown();

    // A cursor from an image's pixels (alpha above 60 opaque), or null when the image is not loaded,
    // is larger than the system cursor size, or holds more than one animation frame.
    Platform::CursorHandle MakeHardwareCursor(Image* image, int hotX, int hotY);

    Platform::CursorHandle GetHardwareCursor(int id) const { return IsValidId(id) ? mHardwareCursors[id] : nullptr; }
    Platform::CursorHandle GetSystemImageCursor(int id) const { return IsValidId(id) ? mSystemImageCursors[id] : nullptr; }
    Platform::CursorHandle GetBuiltInHand() const { return mHandCursor; }
    Platform::CursorHandle GetBuiltInDragging() const { return mDraggingCursor; }

private:
    void HideSystemCursor();
    void DestroyHardwareCursors(int id);
    Platform::CursorHandle StandardShape(int id);

    std::shared_ptr<Platform::CursorPlatform> mPlatform;
    Platform::CursorHandle mHandCursor;
    Platform::CursorHandle mDraggingCursor;
    Platform::CursorHandle mHardwareCursors[NUM_CURSORS];
    Platform::CursorHandle mSystemImageCursors[NUM_CURSORS];
    // Standard shapes, made on first use and kept.
    Platform::CursorHandle mStandard[int(Platform::CursorShape::Help) + 1];
};

} // namespace Mivo
