// InputManager: dispatch to the listeners, held keys and buttons, the input lock.
#include "base/InputManager.h"

#include "base/IZoomManager.h"
#include "base/System.h"

namespace Mivo {

// Walks by index and re-reads the length each step: a listener may add or remove listeners.
#define QM_DISPATCH(call)                                          \
    for (size_t i = 0; i < mListeners.size(); ++i) {               \
        std::shared_ptr<InputListenerInterface> l = mListeners[i]; \
        if (l)                                                     \
            l->call;                                               \
    }

// The manager shares ownership of the listener and gives it a pointer back to itself. Nothing
// checks for duplicates: a listener added twice hears each event twice and takes two
// RemoveListener calls to remove.
void InputManager::AddListener(const std::shared_ptr<InputListenerInterface>& listener) {
    if (!listener)
        return;
    mListeners.push_back(listener);
    listener->SetInputManager(this);
}

void InputManager::RemoveListener(const std::shared_ptr<InputListenerInterface>& listener) {
    for (auto it = mListeners.begin(); it != mListeners.end(); ++it) {
        if (*it == listener) {
            // Erasing invalidates the iterator, so the walk has to end here; only the first
            // matching entry goes.
            mListeners.erase(it);
            return;
        }
    }
}

// The held list is updated before the dispatch, so a listener that asks IsKeyDown sees the new
// state. A repeated press adds no second entry but is still dispatched. Keys and characters ignore
// the input lock.
void InputManager::KeyDown(int key) {
    if (!IsKeyDown(key))
        mHeldKeys.push_back(key);
    QM_DISPATCH(OnKeyDown(key));
}

void InputManager::KeyUp(int key) {
    mHeldKeys.erase(std::remove(mHeldKeys.begin(), mHeldKeys.end(), key), mHeldKeys.end());
    QM_DISPATCH(OnKeyUp(key));
}

void InputManager::KeyChar(int ch) { QM_DISPATCH(OnKeyChar(ch)); }

void InputManager::MouseMove(float x, float y, float displayX, float displayY) {
    // A locked move is dropped here, but StoreMousePosition has already saved the position by the
    // time it calls this.
    if (mInputLocked)
        return;
    QM_DISPATCH(OnMouseMove(x, y, displayX, displayY));
}

// The flag follows the button even while input is locked; the lock only silences the listeners.
// IsAnyButtonDown and ReleaseAll rely on that.
void InputManager::LeftButtonDown() {
    mLeftDown = true;
    // The macro expands to a whole for loop, which this condition guards. It is tested once, so a
    // listener that locks input midway does not stop the later ones from hearing this event.
    if (!mInputLocked)
        QM_DISPATCH(OnLeftButtonDown());
}
void InputManager::LeftButtonUp() {
    mLeftDown = false;
    if (!mInputLocked)
        QM_DISPATCH(OnLeftButtonUp());
}
void InputManager::MiddleButtonDown() {
    mMiddleDown = true;
    if (!mInputLocked)
        QM_DISPATCH(OnMiddleButtonDown());
}
void InputManager::MiddleButtonUp() {
    mMiddleDown = false;
    if (!mInputLocked)
        QM_DISPATCH(OnMiddleButtonUp());
}
void InputManager::RightButtonDown() {
    mRightDown = true;
    if (!mInputLocked)
        QM_DISPATCH(OnRightButtonDown());
}
void InputManager::RightButtonUp() {
    mRightDown = false;
    if (!mInputLocked)
        QM_DISPATCH(OnRightButtonUp());
}
// Counts as a press for the held state, so the following LeftButtonUp clears it, but listeners get
// only OnLeftDoubleClick from here.
void InputManager::LeftDoubleClick() {
    mLeftDown = true;
    if (!mInputLocked)
        QM_DISPATCH(OnLeftDoubleClick());
}
void InputManager::MiddleDoubleClick() {
    mMiddleDown = true;
    if (!mInputLocked)
        QM_DISPATCH(OnMiddleDoubleClick());
}
void InputManager::RightDoubleClick() {
    mRightDown = true;
    if (!mInputLocked)
        QM_DISPATCH(OnRightDoubleClick());
}

void InputManager::MouseWheel(float notches) {
    if (!mInputLocked)
        QM_DISPATCH(OnMouseWheel(notches));
}

void InputManager::MouseEnterWindow() { QM_DISPATCH(OnMouseEnterWindow()); }
void InputManager::MouseLeaveWindow() { QM_DISPATCH(OnMouseLeaveWindow()); }

void InputManager::ScrollGesture(float x, float y, float dx, float dy, float ex, float ey) {
    QM_DISPATCH(OnScrollGesture(x, y, dx, dy, ex, ey));
}


#undef QM_DISPATCH

std::shared_ptr<IZoomManager> InputManager::Zoom() const { return mZoom ? mZoom : System::GetZoomManager(); }

void InputManager::StoreMousePosition(float x, float y) {
    // An unchanged position ends here, so listeners hear no move and the zoom manager is not
    // called.
    if (x == mMouseX && y == mMouseY)
        return;
    mMouseX = x;
    mMouseY = y;
    if (std::shared_ptr<IZoomManager> zoom = Zoom()) {
        // The scene point goes in first, because the display position is then read back from the
        // same zoom manager.
        zoom->SetMouseScenePos(x, y);
        const MivoVector2 d = zoom->GetMouseDisplayPos();
        mDisplayX = d.x;
        mDisplayY = d.y;
    } else {
        mDisplayX = x;
        mDisplayY = y;
    }
    MouseMove(x, y, mDisplayX, mDisplayY);
}

void InputManager::SetMousePosition(float x, float y) { StoreMousePosition(x, y); }

void InputManager::LockInput() { mInputLocked = true; }

void InputManager::UnlockInput() {
    const bool wasLocked = mInputLocked;
    // Must be cleared before the MouseMove below, which drops everything while the lock is on.
    mInputLocked = false;
    SetMousePosition(mMouseX, mMouseY);
    // Where the game put the pointer while the input was locked reached no listener: a press made there without
    // moving would land where the pointer stood before.
    if (wasLocked)
        MouseMove(mMouseX, mMouseY, mDisplayX, mDisplayY);
}

void InputManager::ResetInput() {
    // Unlocking first lets the button releases from ReleaseAll reach the listeners.
    if (mInputLocked)
        UnlockInput();
    ReleaseAll();
}

void InputManager::ReleaseAll() {
    // Copy first: each KeyUp edits the held list.
    const std::vector<int> held = mHeldKeys;
    for (int key : held)
        KeyUp(key);
    // A listener may have pressed a key during the loop; this leaves the list empty regardless.
    mHeldKeys.clear();
    if (mLeftDown)
        LeftButtonUp();
    if (mMiddleDown)
        MiddleButtonUp();
    if (mRightDown)
        RightButtonUp();
}

} // namespace Mivo
