// ICursorManager: the cursor ids and the cursor manager: an image per id, the player's custom-cursor
// choice, visibility, the current id, the cursor time that animates image cursors, and the drawing
// of an image cursor that the system cannot show itself.
#pragma once

#include "base/TRect.h"

namespace Mivo {

class Graphics;
class Image;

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
    CURSOR_MAGNIFY = 13,
    CURSOR_LEGS = 14,
    CURSOR_ITEM = 15,
    NUM_CURSORS = 20
};

class ICursorManager {
public:
    ICursorManager();
    virtual ~ICursorManager();

    // Puts the cursor the current state calls for on screen; run every frame by Update.
    virtual void ApplyCursor();
    virtual bool ShouldDrawCustomCursor();
    // The platform operations; without a platform they do nothing.
    virtual void ShowSystemCursor() {}
    virtual void HideSystemCursorIfDrawn() {}
    virtual void UseArrowCursor() {}
    virtual void UseSystemShape(int id) { (void)id; }
    virtual void CreateBuiltInCursors() {}
    virtual void DestroyBuiltInCursors() {}
    virtual void SetCursorVisible(bool visible);
    virtual void SetCustomCursors(bool on);
    virtual bool GetCustomCursors();
    // Throws the int 0 for an id outside 0..19. The images stay the resource manager's.
    virtual bool SetCursorImages(int id, Image* custom, Image* system);
    virtual bool SetCursorImage(int id, Image* custom);
    virtual void SetCursor(int id);
    virtual int GetCursor();
    // Draws the current image cursor with its hot spot on the mouse's window position.
    virtual void DrawCustomCursor(Graphics* g);

    // Null for ids above 19.
    Image* GetCursorImage(unsigned id) const;
    void Update(float dt);

    // The cell of an image cursor to show at the current cursor time.
    TRect<float> GetAnimationFrame(Image* image) const;
    bool GetCursorVisible() const { return mVisible; }
    float GetCursorTime() const { return mCursorTime; }

protected:
    static bool IsValidId(int id) { return id >= 0 && id < NUM_CURSORS; }

    float mCursorTime;
    Image* mCustomImages[NUM_CURSORS];
    Image* mSystemImages[NUM_CURSORS];
    int mCurrentId;
    bool mVisible;
    bool mCustomCursors;
};

} // namespace Mivo
