// WidgetManager: mouse and keyboard routing, the per-frame passes and the deferred overlays.
#include "widgets/WidgetManager.h"

#include "base/InputManager.h"
#include "base/System.h"
#include "graphics/Graphics.h"
#include "widgets/Widget.h"

#include <algorithm>
#include <vector>

namespace Mivo {

namespace {
const int kKeyTab = 9;
const int kKeyControl = 17;

// Click code to the bit of the button it belongs to: 1 left, 2 right, 4 middle.
int ButtonBit(int clickCode) {
    if (clickCode < 0)
        return 2;
    if (clickCode == 3)
        return 4;
    return 1;
}
} // namespace

WidgetManager::WidgetManager(IApplication* app)
    : mDefaultTab(nullptr), mCurG(nullptr), mApp(app), mPopupCommandWidget(nullptr),
      mMinDeferredOverlayPriority(kNoOverlayPriority), mHasFocus(true), mFocusWidget(nullptr),
      mLastDownWidget(nullptr), mOverWidget(nullptr), mBaseModalWidget(nullptr), mMouseIn(false), mLastMouseX(0),
      mLastMouseY(0), mDownButtons(0), mActualDownButtons(0), mLastInputUpdateCnt(0), mLastDownButtonId(0),
      mWidgetFlags(kDefaultFlags), mScrollTarget(nullptr), mScrollPointX(-1.0f), mScrollPointY(-1.0f),
      mExclusiveHitTest(false) {
    mWidgetManager = this;
    mDefaultBelowModalFlagsMod.mRemoveFlags = WIDGETFLAGS_ALLOW_MOUSE | WIDGETFLAGS_ALLOW_FOCUS;
}

WidgetManager::~WidgetManager() {
    mPreModalInfoList.clear();
    mDeferredOverlayWidgets.clear();
    // Widgets are not ours; they only must not keep pointing at a manager that is gone.
    ForgetManagerRecursive();
}

int WidgetManager::GetWidgetFlags() { return mHasFocus ? mWidgetFlags : mLostFocusFlagsMod.Apply(mWidgetFlags); }

void WidgetManager::InitModalFlags(ModalFlags& flags) {
    flags.mIsOver = mBaseModalWidget == nullptr;
    flags.mOverFlags = GetWidgetFlags();
    flags.mUnderFlags = mBelowModalFlagsMod.Apply(flags.mOverFlags);
}

void WidgetManager::RemoveWidget(Widget* widget) {
    if (widget != nullptr && widget == mLastDownWidget)
        mLastDownWidget = nullptr;
    WidgetContainer::RemoveWidget(widget);
}

void WidgetManager::DisableWidget(Widget* widget) {
    if (widget == nullptr)
        return;
    if (widget == mOverWidget) {
        mOverWidget = nullptr;
        widget->mIsOver = false;
        widget->MouseLeave();
        if (widget->GetShowFingerFlag())
            widget->ShowFinger(false);
    }
    if (widget == mLastDownWidget) {
        mLastDownWidget = nullptr;
        SendMouseButtons(widget, mDownButtons);
        mDownButtons = 0;
    }
    if (widget == mFocusWidget) {
        mFocusWidget = nullptr;
        widget->LostFocus();
    }
    if (widget == mBaseModalWidget)
        mBaseModalWidget = nullptr;
}

void WidgetManager::ForgetWidget(Widget* widget) {
    // A layer that leaves with its screen takes its clicks along: they were meant for that screen.
    mKeptClicks.erase(std::remove_if(mKeptClicks.begin(), mKeptClicks.end(),
                                     [widget](const KeptClick& click) { return click.mKeeper == widget; }),
                      mKeptClicks.end());
    for (KeptClick& click : mKeptClicks)
        if (click.mTarget == widget)
            click.mTarget = nullptr;
    if (widget == mScrollTarget)
        mScrollTarget = nullptr;
    if (widget == mDefaultTab)
        mDefaultTab = nullptr;
    if (widget == mPopupCommandWidget)
        mPopupCommandWidget = nullptr;
    for (DeferredOverlay& overlay : mDeferredOverlayWidgets)
        if (overlay.mWidget == widget)
            overlay.mWidget = nullptr;
    for (PreModalInfo& info : mPreModalInfoList) {
        if (info.mBaseModalWidget == widget)
            info.mBaseModalWidget = nullptr;
        if (info.mPrevFocusWidget == widget)
            info.mPrevFocusWidget = nullptr;
    }
}

void WidgetManager::ForgetLeftWidget(Widget* widget) {
    if (widget == nullptr)
        return;
    const auto within = [widget](Widget* held) {
        for (WidgetContainer* at = held; at != nullptr; at = at->mParent)
            if (at == widget)
                return true;
        return false;
    };
    if (mOverWidget != nullptr && within(mOverWidget))
        LeaveOverWidget();
    // No mouse-up: a widget that has left takes no click.
    if (mLastDownWidget != nullptr && within(mLastDownWidget)) {
        mLastDownWidget->mIsDown = false;
        mLastDownWidget = nullptr;
        mDownButtons = 0;
    }
    if (mFocusWidget != nullptr && within(mFocusWidget)) {
        Widget* focus = mFocusWidget;
        mFocusWidget = nullptr;
        focus->LostFocus();
    }
    if (mBaseModalWidget != nullptr && within(mBaseModalWidget))
        mBaseModalWidget = nullptr;
}

void WidgetManager::SetFocus(Widget* widget) {
    if (widget == mFocusWidget)
        return;
    // Another screen on top: what was clicked through a passing layer belonged to the one before.
    if (widget != nullptr && widget->mParent == this)
        mKeptClicks.clear();
    Widget* old = mFocusWidget;
    mFocusWidget = nullptr;
    if (old != nullptr)
        old->LostFocus();
    if (widget != nullptr && widget->mWidgetManager == this) {
        mFocusWidget = widget;
        if (mHasFocus)
            widget->GotFocus();
    }
}

void WidgetManager::Resize(const IRect& destRect, const IRect& srcRect) {
    mMouseDestRect = destRect;
    mMouseSourceRect = srcRect;
    mWidth = destRect.mWidth + 2 * destRect.mX;
    mHeight = destRect.mHeight + 2 * destRect.mY;
}

bool WidgetManager::UpdateFrame() {
    ModalFlags flags;
    InitModalFlags(flags);
    ++mUpdateCnt;
    mLastWMUpdateCount = static_cast<unsigned>(mUpdateCnt);
    UpdateAll(flags);
    return mDirty;
}

bool WidgetManager::UpdateFrameF(float seconds) {
    ModalFlags flags;
    InitModalFlags(flags);
    UpdateFAll(flags, seconds);
    // After the update: the commands that end a fade have run in it.
    GiveKeptClicks(seconds);
    return mDirty;
}

void WidgetManager::KeepClick(Widget* keeper, int x, int y) {
    // What the player saw through the layer: the hit test at the point with the layer out of it.
    const bool wasMouseVisible = keeper->mMouseVisible;
    keeper->mMouseVisible = false;
    Widget* target = GetWidgetAt(x, y, nullptr, nullptr);
    keeper->mMouseVisible = wasMouseVisible;
    const TPoint<int> targetAt = target != nullptr ? target->GetAbsPos() : TPoint<int>(0, 0);
    mKeptClicks.push_back(KeptClick{keeper, x, y, 0.0f, target, targetAt});
}

void WidgetManager::GiveKeptClicks(float seconds) {
    for (KeptClick& click : mKeptClicks)
        click.mAge += seconds;
    mKeptClicks.erase(std::remove_if(mKeptClicks.begin(), mKeptClicks.end(),
                                     [](const KeptClick& click) { return click.mAge > kKeptClickLife; }),
                      mKeptClicks.end());
    // Not under a button the player holds down: that press is theirs to finish first.
    while (!mKeptClicks.empty() && mActualDownButtons == 0 && mDownButtons == 0) {
        KeptClick click = mKeptClicks.front();
        if (GetWidgetAt(click.mX, click.mY, nullptr, nullptr) == click.mKeeper)
            return;
        mKeptClicks.erase(mKeptClicks.begin());
        if (click.mTarget != nullptr) {
            const TPoint<int> at = click.mTarget->GetAbsPos();
            click.mX += at.mX - click.mTargetAt.mX;
            click.mY += at.mY - click.mTargetAt.mY;
        }
        const int mouseX = mLastMouseX;
        const int mouseY = mLastMouseY;
        const bool mouseIn = mMouseIn;
        MouseDown(click.mX, click.mY, 1);
        MouseUp(click.mX, click.mY, 1);
        // The press and release were the player's, made earlier; the mouse is where it is now.
        mActualDownButtons = 0;
        mMouseIn = mouseIn;
        if (mouseIn)
            MousePosition(mouseX, mouseY);
        else
            LeaveOverWidget();
    }
}

bool WidgetManager::DrawScreen() {
    ModalFlags flags;
    InitModalFlags(flags);
    int dirtyCount = 0;
    for (Widget* widget : mWidgets)
        if (widget->mDirty)
            ++dirtyCount;
    mMinDeferredOverlayPriority = kNoOverlayPriority;
    mDeferredOverlayWidgets.clear();

    Graphics g;
    mCurG = &g;
    bool drewStuff = false;
    if (dirtyCount > 0) {
        Graphics screen(&g);
        screen.Translate(static_cast<float>(-mMouseDestRect.mX), static_cast<float>(-mMouseDestRect.mY));
        for (Widget* widget : GetChildren()) {
            if (widget == mBaseModalWidget)
                flags.mIsOver = true;
            if (widget->mDirty && widget->mVisible) {
                Graphics widgetContext(&screen);
                widgetContext.Translate(widget->mX, widget->mY);
                widget->DrawAll(flags, &widgetContext);
                drewStuff = true;
                widget->mDirty = false;
            }
        }
    }
    FlushOverlays(kNoOverlayPriority);
    mCurG = nullptr;
    return drewStuff;
}

void WidgetManager::DeferOverlay(Widget* widget, int priority) {
    if (widget == nullptr)
        return;
    mDeferredOverlayWidgets.push_back(DeferredOverlay{widget, priority});
    mMinDeferredOverlayPriority = std::min(mMinDeferredOverlayPriority, priority);
}

void WidgetManager::FlushOverlays(int priority) {
    if (mCurG == nullptr)
        return;
    do {
        const int drawing = mMinDeferredOverlayPriority;
        int lowest = kNoOverlayPriority;
        // By index: an overlay may queue another one while it draws.
        for (size_t i = 0; i < mDeferredOverlayWidgets.size(); ++i) {
            Widget* widget = mDeferredOverlayWidgets[i].mWidget;
            if (widget == nullptr)
                continue;
            const int entryPriority = mDeferredOverlayWidgets[i].mPriority;
            if (entryPriority == drawing) {
                mDeferredOverlayWidgets[i].mWidget = nullptr;
                Graphics overlay(mCurG);
                overlay.Translate(static_cast<float>(-mMouseDestRect.mX), static_cast<float>(-mMouseDestRect.mY));
                overlay.Translate(widget->mX, widget->mY);
                widget->DrawOverlayPriority(&overlay, entryPriority);
            } else {
                lowest = std::min(lowest, entryPriority);
            }
        }
        mMinDeferredOverlayPriority = lowest;
        if (lowest == kNoOverlayPriority) {
            mDeferredOverlayWidgets.clear();
            break;
        }
    } while (mMinDeferredOverlayPriority < priority);
}

void WidgetManager::GotFocus() {
    if (mHasFocus)
        return;
    mHasFocus = true;
    if (mFocusWidget != nullptr)
        mFocusWidget->GotFocus();
}

void WidgetManager::LostFocus() {
    if (!mHasFocus)
        return;
    mActualDownButtons = 0;
    mHasFocus = false;
    if (mFocusWidget != nullptr)
        mFocusWidget->LostFocus();
}

void WidgetManager::ReleaseForFocusLoss(const std::function<void()>& release) {
    struct Restore {
        bool& mFlag;
        bool mWas;
        ~Restore() { mFlag = mWas; }
    } restore{mFocusLossRelease, mFocusLossRelease};
    mFocusLossRelease = true;
    release();
}

void WidgetManager::EnterWidget(Widget* widget) {
    widget->mIsOver = true;
    widget->MouseEnter();
    if (widget->GetShowFingerFlag())
        widget->ShowFinger(true);
}

void WidgetManager::LeaveWidget(Widget* widget) {
    widget->mIsOver = false;
    widget->MouseLeave();
    if (widget->GetShowFingerFlag())
        widget->ShowFinger(false);
}

void WidgetManager::LeaveOverWidget() {
    Widget* over = mOverWidget;
    mOverWidget = nullptr;
    if (over != nullptr)
        LeaveWidget(over);
}

void WidgetManager::SendMouseButtons(Widget* widget, int buttonMask) {
    static const int kBits[3] = {1, 2, 4};
    static const int kCodes[3] = {1, -1, 3};
    for (int i = 0; i < 3; ++i) {
        if (!(buttonMask & kBits[i]))
            continue;
        widget->mIsDown = false;
        // Widget-local through all parents, as drags are.
        const TPoint<int> abs = widget->GetAbsPos();
        widget->MouseUp(mLastMouseX - abs.mX, mLastMouseY - abs.mY, kCodes[i]);
    }
}

void WidgetManager::ReleaseCapture() {
    if (mLastDownWidget == nullptr || mDownButtons == 0)
        return;
    Widget* widget = mLastDownWidget;
    const int buttons = mDownButtons;
    mDownButtons = 0;
    mLastDownWidget = nullptr;
    SendMouseButtons(widget, buttons);
}

Widget* WidgetManager::GetWidgetAt(int x, int y, int* localX, int* localY) {
    Widget* widget = FindWidgetAt(x, y, GetWidgetFlags(), nullptr, localX, localY);
    if (widget != nullptr && widget->mDisabled)
        return nullptr;
    return widget;
}

void WidgetManager::MousePosition(int x, int y) {
    const int oldX = mLastMouseX;
    const int oldY = mLastMouseY;
    mLastMouseX = x;
    mLastMouseY = y;
    int localX = 0;
    int localY = 0;
    Widget* widget = GetWidgetAt(x, y, &localX, &localY);
    if (widget != mOverWidget) {
        LeaveOverWidget();
        mOverWidget = widget;
        if (widget != nullptr) {
            EnterWidget(widget);
            widget->MouseMove(localX, localY);
        }
    } else if (widget != nullptr && (oldX != x || oldY != y)) {
        widget->MouseMove(localX, localY);
    }
}

void WidgetManager::RehupMouse() {
    if (mLastDownWidget == nullptr) {
        if (mMouseIn)
            MousePosition(mLastMouseX, mLastMouseY);
        return;
    }
    if (mOverWidget == nullptr)
        return;
    if (GetWidgetAt(mLastMouseX, mLastMouseY, nullptr, nullptr) == mLastDownWidget)
        return;
    LeaveOverWidget();
}

bool WidgetManager::MouseMove(int x, int y) {
    mLastInputUpdateCnt = mUpdateCnt;
    if (mDownButtons != 0)
        return MouseDrag(x, y);
    mMouseIn = true;
    MousePosition(x, y);
    return true;
}

bool WidgetManager::MouseDrag(int x, int y) {
    mLastInputUpdateCnt = mUpdateCnt;
    mMouseIn = true;
    mLastMouseX = x;
    mLastMouseY = y;
    if (mOverWidget != nullptr && mOverWidget != mLastDownWidget)
        LeaveOverWidget();
    if (mLastDownWidget == nullptr)
        return true;
    Widget* down = mLastDownWidget;
    const TPoint<int> abs = down->GetAbsPos();
    down->MouseDrag(x - abs.mX, y - abs.mY);
    if (mLastDownWidget == nullptr)
        return true;
    Widget* widget = GetWidgetAt(x, y, nullptr, nullptr);
    if (widget != mLastDownWidget) {
        LeaveOverWidget();
    } else if (mOverWidget == nullptr) {
        mOverWidget = mLastDownWidget;
        EnterWidget(mOverWidget);
    }
    return true;
}

bool WidgetManager::MouseDown(int x, int y, int clickCode) {
    mLastInputUpdateCnt = mUpdateCnt;
    const int bit = ButtonBit(clickCode);
    mActualDownButtons |= bit;
    if (clickCode == -1) {
        // A handler may change the list; notify a snapshot, skipping widgets that left meanwhile.
        const WidgetList topLevel = GetChildren();
        for (auto it = topLevel.rbegin(); it != topLevel.rend(); ++it)
            if (HasWidget(*it))
                (*it)->RightClickNotify();
    }
    MousePosition(x, y);
    if (mPopupCommandWidget != nullptr && !mPopupCommandWidget->Contains(x, y)) {
        Widget* popup = mPopupCommandWidget;
        mPopupCommandWidget = nullptr;
        RemoveWidget(popup);
    }
    int localX = 0;
    int localY = 0;
    Widget* widget = GetWidgetAt(x, y, &localX, &localY);
    if (mLastDownWidget != nullptr && mLastDownWidget != widget) {
        Widget* previous = mLastDownWidget;
        const int buttons = mDownButtons;
        mDownButtons = 0;
        SendMouseButtons(previous, buttons);
    }
    mDownButtons |= bit;
    mLastDownButtonId = clickCode < 0 ? -1 : (clickCode == 3 ? 2 : 1);
    mLastDownWidget = widget;
    if (widget != nullptr && widget->mKeepsClicks && bit == 1 && mKeptClicks.size() < kMaxKeptClicks)
        KeepClick(widget, x, y);
    if (widget != nullptr) {
        if (widget->WantsFocus())
            SetFocus(widget);
        widget->mIsDown = true;
        widget->MouseDown(localX, localY, clickCode);
    }
    return true;
}

bool WidgetManager::MouseUp(int x, int y, int clickCode) {
    mLastInputUpdateCnt = mUpdateCnt;
    const int bit = ButtonBit(clickCode);
    mActualDownButtons &= ~bit;
    if (mLastDownWidget != nullptr && (mDownButtons & bit)) {
        Widget* widget = mLastDownWidget;
        mDownButtons &= ~bit;
        if (mDownButtons == 0)
            mLastDownWidget = nullptr;
        widget->mIsDown = false;
        const TPoint<int> abs = widget->GetAbsPos();
        widget->MouseUp(x - abs.mX, y - abs.mY, clickCode);
    } else {
        mDownButtons &= ~bit;
    }
    MousePosition(x, y);
    return true;
}

bool WidgetManager::MouseExit(int, int) {
    mLastInputUpdateCnt = mUpdateCnt;
    mMouseIn = false;
    LeaveOverWidget();
    return true;
}

bool WidgetManager::MouseWheel(float delta) {
    mLastInputUpdateCnt = mUpdateCnt;
    if (mFocusWidget != nullptr)
        mFocusWidget->MouseWheel(delta);
    return true;
}

bool WidgetManager::KeyDown(int key) {
    mLastInputUpdateCnt = mUpdateCnt;
    if (mFocusWidget != nullptr)
        mFocusWidget->KeyDown(key);
    return true;
}

static bool IsCtrlHeld() {
    std::shared_ptr<InputManager> input = System::GetInputManager();
    return input && input->IsKeyDown(kKeyControl);
}

bool WidgetManager::KeyUp(int key) {
    mLastInputUpdateCnt = mUpdateCnt;
    if (key == kKeyTab && IsCtrlHeld())
        return true;
    if (mFocusWidget != nullptr)
        mFocusWidget->KeyUp(key);
    return true;
}

bool WidgetManager::KeyChar(int ch) {
    mLastInputUpdateCnt = mUpdateCnt;
    if (ch == kKeyTab && IsCtrlHeld()) {
        if (mDefaultTab != nullptr)
            mDefaultTab->KeyChar(ch);
        return true;
    }
    if (mFocusWidget != nullptr)
        mFocusWidget->KeyChar(ch);
    return true;
}

bool WidgetManager::ScrollAt(float x, float y, float, float, float dx, float dy) {
    mLastInputUpdateCnt = mUpdateCnt;
    if (x != mScrollPointX || y != mScrollPointY) {
        mScrollPointX = x;
        mScrollPointY = y;
        mScrollTarget = FindSliderAt(static_cast<int>(x), static_cast<int>(y));
        return true;
    }
    if (mScrollTarget != nullptr)
        mScrollTarget->Scroll(dx, dy);
    return true;
}

} // namespace Mivo
