// WinCursorManager: hardware cursors from images, the built-in hands, standard shapes and the rule
// for which cursor shows where.
#include "app/WinCursorManager.h"

#include "base/IApplication.h"
#include "base/InputManager.h"
#include "base/System.h"
#include "graphics/Image.h"

#include <cstdint>
#include <vector>

namespace Mivo {

namespace {

using Platform::CursorHandle;
using Platform::CursorShape;

// 22 rows of 19 columns, placed at row 4, column 6 of a 32 x 32 cursor.
// # black, o white, . transparent.
const char* const kPointingHand[22] = {
    ".....##............", "....#oo#...........", "....#oo#...........", "....#oo#...........",
    "....#oo#...........", "....#oo###.........", "....#oo#oo###......", "....#oo#oo#oo##....",
    "....#oo#oo#oo#o#...", "###.#oo#oo#oo#oo#..", "#oo##oooooooo#oo#..", "#ooo#ooooooooooo#..",
    "##oo#ooooooooooo#..", "..#o#ooooooooooo#..", "..#ooooooooooooo#..", "...#oooooooooooo#..",
    "...#ooooooooooo#...", "....#oooooooooo#...", "....#oooooooooo#...", ".....#oooooooo#....",
    ".....#oooooooo#....", ".....##########....",
};

const char* const kOpenHand[22] = {
    ".........##........", "........#oo###.....", "......###oo#oo#....", ".....#oo#oo#oo###..",
    ".....#oo#oo#oo#oo#.", ".....#oo#oo#oo#oo#.", ".....#oo#oo#oo#oo#.", ".....#oo#oo#oo#oo#.",
    ".##..#oo#oo#oo#oo#.", "#oo#.#oo#oo#oo#oo#.", "#ooo##ooooooooooo#.", ".#ooo#ooooooooooo#.",
    ".#ooooooooooooooo#.", "..#oooooooooooooo#.", "...#ooooooooooooo#.", "...#oooooooooooo#..",
    "....#ooooooooooo#..", ".....#oooooooooo#..", "......#oooooooo#...", ".......#ooooooo#...",
    ".......#ooooooo#...", ".......#########...",
};

// Builds the two one-bit planes of a monochrome cursor. AND 1 with XOR 0 leaves the screen as it
// is, AND 0 with XOR 0 paints black, and AND 0 with XOR 1 paints white. Both planes therefore
// start out fully transparent and only the picture's # and o cells change them.
CursorHandle MakeBuiltIn(Platform::CursorPlatform& platform, const char* const picture[22], int hotX, int hotY) {
    const int size = 32;
    const int rowBytes = size / 8;
    std::vector<uint8_t> andPlane(size_t(rowBytes * size), 0xFF);
    std::vector<uint8_t> xorPlane(size_t(rowBytes * size), 0x00);
    for (int row = 0; row < 22; ++row) {
        for (int col = 0; col < 19; ++col) {
            const char c = picture[row][col];
            if (c == '.')
                continue;
            const int x = col + 6;
            const int y = row + 4;
            // The leftmost pixel is the highest bit of its byte. The pointing hand's first # at
            // row 0, column 5 lands on x 11, y 4: byte 4 * 4 + 1 = 17, bit 0x80 >> 3 = 0x10.
            const uint8_t bit = uint8_t(0x80 >> (x % 8));
            andPlane[size_t(y * rowBytes + x / 8)] &= uint8_t(~bit);
            if (c == 'o')
                xorPlane[size_t(y * rowBytes + x / 8)] |= bit;
        }
    }
    return platform.CreateMonoCursor(andPlane.data(), xorPlane.data(), size, size, hotX, hotY);
}

} // namespace

WinCursorManager::WinCursorManager(std::shared_ptr<Platform::CursorPlatform> platform)
    : mPlatform(platform ? std::move(platform) : Platform::CreateSdlCursorPlatform()), mHandCursor(nullptr),
      mDraggingCursor(nullptr) {
    // Null means "not made" throughout this class, so every handle must start out null before any
    // method tests it.
    for (int i = 0; i < NUM_CURSORS; ++i) {
        mHardwareCursors[i] = nullptr;
        mSystemImageCursors[i] = nullptr;
    }
    for (CursorHandle& handle : mStandard)
        handle = nullptr;
}

WinCursorManager::~WinCursorManager() {
    for (int i = 0; i < NUM_CURSORS; ++i)
        DestroyHardwareCursors(i);
    DestroyBuiltInCursors();
    for (CursorHandle& handle : mStandard) {
        mPlatform->DestroyCursor(handle);
        handle = nullptr;
    }
}

// Both run every frame. Each platform call moves the display count by one, so the count is brought
// back to 0 (shown) or -1 (hidden): left to grow, hiding after a long stretch of showing would take
// as many calls as frames went by.
void WinCursorManager::ShowSystemCursor() {
    int count = mPlatform->ShowCursor(true);
    while (count < 0)
        count = mPlatform->ShowCursor(true);
    while (count > 0)
        count = mPlatform->ShowCursor(false);
}

void WinCursorManager::HideSystemCursor() {
    int count = mPlatform->ShowCursor(false);
    while (count >= 0)
        count = mPlatform->ShowCursor(false);
    while (count < -1)
        count = mPlatform->ShowCursor(true);
}

// The count can only be read by changing it, so one hide and one show cancel out. From 0 the calls
// give -1 and then 0, shown; from -1 they give -2 and then -1, hidden.
bool WinCursorManager::IsSystemCursorShown() {
    mPlatform->ShowCursor(false);
    return mPlatform->ShowCursor(true) >= 0;
}

// Without a hardware cursor for the current id the picture is drawn by the program, and the system
// cursor would show on top of it.
void WinCursorManager::HideSystemCursorIfDrawn() {
    if (!IsValidId(mCurrentId) || mHardwareCursors[mCurrentId] == nullptr)
        HideSystemCursor();
}

// Finds the fallback cursor for an id. The two hands come from CreateBuiltInCursors and are null
// outside their lifetime; an id not listed here gets the help shape.
CursorHandle WinCursorManager::StandardShape(int id) {
    CursorShape shape = CursorShape::Help;
    switch (id) {
    case CURSOR_POINTER: shape = CursorShape::Arrow; break;
    case CURSOR_HAND: return mHandCursor;
    case CURSOR_DRAGGING: return mDraggingCursor;
    case CURSOR_TEXT: shape = CursorShape::IBeam; break;
    case CURSOR_NO: shape = CursorShape::No; break;
    case CURSOR_SIZE_ALL: shape = CursorShape::SizeAll; break;
    case CURSOR_SIZE_NESW: shape = CursorShape::SizeNESW; break;
    case CURSOR_SIZE_NS: shape = CursorShape::SizeNS; break;
    case CURSOR_SIZE_NWSE: shape = CursorShape::SizeNWSE; break;
    case CURSOR_SIZE_WE: shape = CursorShape::SizeWE; break;
    case CURSOR_WAIT: shape = CursorShape::Wait; break;
    case CURSOR_NONE: return nullptr;
    default: break;
    }
    // Each system shape is made on first use and kept in the slot of its enum value until the
    // destructor, so calling this every frame creates nothing new.
    CursorHandle& handle = mStandard[int(shape)];
    if (handle == nullptr)
        handle = mPlatform->CreateSystemCursor(shape);
    return handle;
}

void WinCursorManager::UseArrowCursor() {
    mPlatform->SetCursor(StandardShape(CURSOR_POINTER));
    ShowSystemCursor();
}

// A cursor made from the id's system image wins over the standard shape.
void WinCursorManager::UseSystemShape(int id) {
    CursorHandle cursor = IsValidId(id) ? mSystemImageCursors[id] : nullptr;
    if (cursor == nullptr)
        cursor = StandardShape(id);
    mPlatform->SetCursor(cursor);
    ShowSystemCursor();
}

void WinCursorManager::CreateBuiltInCursors() {
    // The null tests make a repeated call harmless to handles already made. The hot spots count
    // from the 32 x 32 cursor's corner, so 11, 4 is column 5, row 0 of the picture: the fingertip.
    if (mHandCursor == nullptr)
        mHandCursor = MakeBuiltIn(*mPlatform, kPointingHand, 11, 4);
    if (mDraggingCursor == nullptr)
        mDraggingCursor = MakeBuiltIn(*mPlatform, kOpenHand, 15, 10);
}

void WinCursorManager::DestroyBuiltInCursors() {
    mPlatform->DestroyCursor(mHandCursor);
    mPlatform->DestroyCursor(mDraggingCursor);
    // Cleared so that StandardShape stops handing out destroyed cursors and CreateBuiltInCursors
    // can make them again.
    mHandCursor = nullptr;
    mDraggingCursor = nullptr;
}

// A hardware cursor is shown by the system, so drawing the image too would give two cursors.
bool WinCursorManager::ShouldDrawCustomCursor() {
    if (IsValidId(mCurrentId) && mHardwareCursors[mCurrentId] != nullptr)
        return false;
    return ICursorManager::ShouldDrawCustomCursor();
}

void WinCursorManager::SetCustomCursors(bool on) {
    ICursorManager::SetCustomCursors(on);
    // Runs after the base call because SetCursor reads the flag. Turning custom cursors on takes
    // effect here; after turning them off SetCursor returns early, and ApplyCursor brings in the
    // system shape.
    SetCursor(mCurrentId);
}

// The id indexes both arrays directly, so it must lie between 0 and NUM_CURSORS - 1.
void WinCursorManager::DestroyHardwareCursors(int id) {
    mPlatform->DestroyCursor(mHardwareCursors[id]);
    mPlatform->DestroyCursor(mSystemImageCursors[id]);
    mHardwareCursors[id] = nullptr;
    mSystemImageCursors[id] = nullptr;
}

// Returns true even if no hardware cursor could be made. The handle then stays null, which makes
// SetCursor hide the system cursor for a custom image and UseSystemShape fall back to the standard
// shape for a system one.
bool WinCursorManager::SetCursorImages(int id, Image* custom, Image* system) {
    ICursorManager::SetCursorImages(id, custom, system);
    // Cursors made from earlier images go even when the id is cleared, so none outlives its image.
    DestroyHardwareCursors(id);
    if (custom != nullptr)
        mHardwareCursors[id] = MakeHardwareCursor(custom, custom->GetHotSpotX(), custom->GetHotSpotY());
    if (system != nullptr)
        mSystemImageCursors[id] = MakeHardwareCursor(system, system->GetHotSpotX(), system->GetHotSpotY());
    return true;
}

// Null means the image cannot serve as a hardware cursor. The result belongs to the caller, which
// keeps it in a slot that DestroyHardwareCursors empties.
CursorHandle WinCursorManager::MakeHardwareCursor(Image* image, int hotX, int hotY) {
    if (image == nullptr)
        return nullptr;
    int w = 0;
    int h = 0;
    image->GetLoadedSize(w, h);
    if (w <= 0 || h <= 0)
        return nullptr;
    // A strip of animation frames must be drawn, or the whole strip would show at once.
    if (static_cast<int>(image->GetOriginalWidth()) != w || static_cast<int>(image->GetOriginalHeight()) != h)
        return nullptr;
    // Measured before the pixels are read: an image too large for a cursor is drawn instead, however
    // large its data claims it is.
    int cw = 0;
    int ch = 0;
    mPlatform->GetCursorSize(cw, ch);
    if (w > cw || h > ch)
        return nullptr;
    std::vector<uint32_t> bits(size_t(w) * size_t(h));
    if (!image->GetBits(bits.data(), static_cast<int>(bits.size() * 4)))
        return nullptr;

    // Transparent everywhere except the pixels the image paints; there is no partial transparency.
    std::vector<uint32_t> cursor(size_t(cw) * size_t(ch), 0u);
    // The image goes into the top left corner of the cursor, and the two have different row
    // lengths: with w 20 and cw 32, pixel 3, 2 moves from index 43 to 67.
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const uint32_t pixel = bits[size_t(y) * size_t(w) + size_t(x)];
            // Alpha 61 and above becomes fully opaque, 60 and below stays transparent: 0x3D112233
            // turns into 0xFF112233, while 0x3C112233 leaves 0.
            if ((pixel >> 24) > 60)
                cursor[size_t(y) * size_t(cw) + size_t(x)] = 0xFF000000u | (pixel & 0x00FFFFFFu);
        }
    }
    // The hot spot must lie on the cursor for the system to take it.
    hotX = hotX < 0 ? 0 : (hotX >= cw ? cw - 1 : hotX);
    // With ch 32, a hotY of 40 becomes 31 and one of -3 becomes 0.
    hotY = hotY < 0 ? 0 : (hotY >= ch ? ch - 1 : hotY);
    return mPlatform->CreateColorCursor(cursor.data(), cw, ch, hotX, hotY);
}

// The base call runs in either mode; the system cursor is touched only while custom cursors are
// on.
void WinCursorManager::SetCursor(int id) {
    ICursorManager::SetCursor(id);
    if (!ICursorManager::mCustomCursors)
        return;
    if (IsValidId(id) && mHardwareCursors[id] != nullptr) {
        mPlatform->SetCursor(mHardwareCursors[id]);
        ShowSystemCursor();
    } else {
        // No hardware cursor for this id: the system cursor goes away and leaves the place to a
        // drawn one.
        HideSystemCursor();
    }
}

void WinCursorManager::ApplyCursor() {
    std::shared_ptr<IApplication> app = System::GetApplication();
    std::shared_ptr<InputManager> input = System::GetInputManager();
    // The plain arrow shows wherever the game does not take the mouse: inactive, blocked, or
    // outside the picture. The null tests stand first because the later terms use the pointers.
    const bool arrow = !app || !app->IsActive() || app->IsMouseInputBlocked() || !input || !input->IsMouseInWindow();
    if (arrow) {
        UseArrowCursor();
        return;
    }
    // A visible cursor takes the system shape when custom cursors are off or the current id has no
    // image. Otherwise SetCursor chooses between the hardware cursor and hiding the system one. An
    // invisible cursor is hidden in both modes.
    if (mVisible && (!ICursorManager::mCustomCursors || GetCursorImage(static_cast<unsigned>(mCurrentId)) == nullptr))
        UseSystemShape(mCurrentId);
    else if (mVisible)
        SetCursor(mCurrentId);
    else
        HideSystemCursor();
}

} // namespace Mivo
