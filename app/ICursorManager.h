// ICursorManager: the cursor ids and the part of the cursor manager that widgets use (the current
// cursor id and the player's custom-cursor choice).
#pragma once

namespace Mivo {

enum CursorType {
    CURSOR_POINTER = 0,
    CURSOR_HAND = 1,
    CURSOR_DRAGGING = 2,
    CURSOR_TEXT = 3,
    CURSOR_NO = 4,
    CURSOR_SIZE_ALL = 5,
    CURSOR_SIZE_NESW = 6,
    CURSOR_SIZE_NS = 7,
    CURSOR_SIZE_NWSE = 8,
    CURSOR_SIZE_WE = 9,
    CURSOR_WAIT = 10,
    CURSOR_NONE = 11,
    NUM_CURSORS = 20
};

class ICursorManager {
public:
    virtual ~ICursorManager() = default;

    virtual void SetCustomCursors(bool on) { mCustomCursors = on; }
    virtual bool GetCustomCursors() { return mCustomCursors; }
    virtual void SetCursor(int id) { mCurrentId = id; }
    virtual int GetCursor() { return mCurrentId; }

protected:
    int mCurrentId = CURSOR_POINTER;
    bool mCustomCursors = true;
};

} // namespace Mivo
