// ButtonEx: callbacks, over cursor and hint text around the ButtonWidget behaviour.
#include "widgets/ButtonEx.h"

#include "base/ICursorManager.h"
#include "base/System.h"
#include "resources/ResourceManager.h"
#include "widgets/HintHost.h"
#include "widgets/HitMask.h"
#include "widgets/WidgetManager.h"

namespace Mivo {

// Adds callbacks, an own cursor and a hint to the mouse events of ButtonWidget. In each handler
// the callback runs first, then the base behaviour with its listener report, and on enter and
// leave the cursor and hint come last. MouseEnter, MouseLeave and SetOverCursor share mOverCursor
// and mSavedCursor, where -1 means none; a saved cursor of 0 or more is one still to be put back.
ButtonEx::ButtonEx(int id, ButtonListener* listener)
    : ButtonWidget(id, listener), mOverCursor(-1), mSavedCursor(-1), mScene(nullptr) {}

ButtonEx::~ButtonEx() = default;

void ButtonEx::MouseDownButton(int x, int y, int button, int clicks) {
    // Run from copies: a callback may replace or clear itself.
    if (button == 0 && mLeftPressCallback) {
        const Callback press = mLeftPressCallback;
        press();
    }
    if (button == 1 && mRightPressCallback) {
        const Callback press = mRightPressCallback;
        press();
    }
    ButtonWidget::MouseDownButton(x, y, button, clicks);
}

void ButtonEx::MouseUpButton(int x, int y, int button, int clicks) {
    // A press dragged off the button and released elsewhere is a cancelled click.
    if (button == 0 && mIsOver && mLeftReleaseCallback)
        mLeftReleaseCallback();
    ButtonWidget::MouseUpButton(x, y, button, clicks);
}

void ButtonEx::MouseEnter() {
    if (mEnterCallback)
        mEnterCallback();
    ButtonWidget::MouseEnter();
    if (mOverCursor >= 0) {
        std::shared_ptr<ICursorManager> cursors = System::GetCursorManager();
        if (cursors) {
            // With cursor 3 showing and an over cursor of 7, entering saves 3 and sets 7; leaving
            // sets 3 again and returns mSavedCursor to -1.
            mSavedCursor = cursors->GetCursor();
            cursors->SetCursor(mOverCursor);
        }
    }
    if (mScene != nullptr && !mHintText.empty()) {
        std::shared_ptr<IHintBox> hint = mScene->GetHintBox();
        if (hint) {
            hint->SetText(mHintText);
            hint->Show(5.0f);
            mHint = hint;
        }
    }
}

void ButtonEx::MouseLeave() {
    if (mLeaveCallback)
        mLeaveCallback();
    ButtonWidget::MouseLeave();
    if (mSavedCursor >= 0) {
        std::shared_ptr<ICursorManager> cursors = System::GetCursorManager();
        if (cursors)
            cursors->SetCursor(mSavedCursor);
        mSavedCursor = -1;
    }
    if (mScene != nullptr) {
        std::shared_ptr<IHintBox> shown = mHint.lock();
        // Only the box this button put its text in is hidden. If the scene has since switched to
        // another box, that one is left alone.
        if (shown && shown == mScene->GetHintBox()) {
            shown->Hide(false);
            mHint.reset();
        }
    }
}

void ButtonEx::SetHitMaskImage(const std::string& imageId) {
    if (!mHitMask)
        mHitMask = std::make_shared<HitMask>();
    // An empty id also leaves mHitMaskImageId empty, and IsPointVisible then goes by the hit
    // rectangle alone.
    if (imageId.empty()) {
        mHitMask->Clear();
    } else {
        ResourceManager* resources = GetGlobalResourceManager();
        mHitMask->BuildFromImage(resources != nullptr ? resources->GetImage(imageId) : nullptr);
    }
    mHitMask->mThreshold = kHitMaskThreshold;
    mHitMaskImageId = imageId;
}

void ButtonEx::SetUseHitMask(bool on) {
    mUseHitMask = on;
    // Without a mask of its own the button takes its normal picture as the mask; one chosen
    // earlier through SetHitMaskImage stays.
    if (on && mHitMaskImageId.empty())
        SetHitMaskImage(mButtonImageId);
}

void ButtonEx::SetOverCursor(int cursor) {
    mOverCursor = cursor < 0 ? -1 : cursor;
    std::shared_ptr<ICursorManager> cursors = System::GetCursorManager();
    // The hand cursor would fight the button's own one.
    if (mOverCursor >= 0 && cursors && cursors->GetCustomCursors())
        mShowFinger = false;
    // The cursor changes at once only for an enabled button under the mouse; otherwise the new
    // value waits for the next MouseEnter.
    if (!cursors || mWidgetManager == nullptr || mWidgetManager->mOverWidget != this || mDisabled)
        return;
    if (mOverCursor >= 0) {
        // Saved only when nothing is held yet. Going from over cursor 7 to 9 while hovering would
        // otherwise save 7, and MouseLeave would put back 7 instead of the cursor from before the
        // button.
        if (mSavedCursor < 0)
            mSavedCursor = cursors->GetCursor();
        cursors->SetCursor(mOverCursor);
    } else if (mSavedCursor >= 0) {
        cursors->SetCursor(mSavedCursor);
        mSavedCursor = -1;
    }
}

} // namespace Mivo
