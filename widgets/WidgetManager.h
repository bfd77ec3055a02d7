// WidgetManager: the root of the widget tree and the only way input reaches widgets. It tracks the
// widget under the mouse, the one that got the last press, the keyboard focus and the base-modal
// widget, and runs the per-frame update and draw passes with their deferred overlays.
#pragma once

#include "widgets/WidgetContainer.h"

#include <climits>
#include <functional>
#include <list>
#include <vector>

namespace Mivo {

class IApplication;

// A saved modal state; the detach step clears whichever widget field names a leaving widget.
struct PreModalInfo {
    int mInfo = 0;
    Widget* mBaseModalWidget = nullptr;
    Widget* mPrevFocusWidget = nullptr;
    int mPrevBelowModalAdd = 0;
    int mPrevBelowModalRemove = 0;
};

// A left click a passing layer took, to be given again at its point once the layer lets it through there.
struct KeptClick {
    Widget* mKeeper;
    int mX;
    int mY;
    float mAge;
    // What the layer lay over at the point, and where it stood: a target that moves on (a column sliding in)
    // takes the click where it has gone.
    Widget* mTarget;
    TPoint<int> mTargetAt;
};

struct DeferredOverlay {
    Widget* mWidget;
    int mPriority;
};

class WidgetManager : public WidgetContainer {
public:
    static constexpr int kNoOverlayPriority = INT_MAX;
    static constexpr int kDefaultFlags = WIDGETFLAGS_UPDATE | WIDGETFLAGS_DRAW | WIDGETFLAGS_CLIP |
                                         WIDGETFLAGS_ALLOW_MOUSE | WIDGETFLAGS_ALLOW_FOCUS;

    explicit WidgetManager(IApplication* app);
    ~WidgetManager() override;

    void RemoveWidget(Widget* widget) override;
    void DisableWidget(Widget* widget) override;
    void SetFocus(Widget* widget) override;
    // Clears every other pointer the manager keeps to a widget that leaves it: the saved modal
    // states, the scroll target, the default tab and popup widgets and pending overlays.
    void ForgetWidget(Widget* widget);
    // After a widget left the tree: drops the mouse-over, pressed, focus and modal pointers that name it or one
    // of its children. Handlers of its leaving ran while it was still in the tree and may have named it again.
    void ForgetLeftWidget(Widget* widget);

    void Resize(const IRect& destRect, const IRect& srcRect);
    bool UpdateFrame();
    bool UpdateFrameF(float seconds);
    bool DrawScreen();
    void FlushOverlays(int priority);
    // Queues a widget's overlay for the running draw pass; overlays draw in ascending priority.
    void DeferOverlay(Widget* widget, int priority);

    void GotFocus();
    void LostFocus();
    // Runs the releases a loss of focus makes: the platform lets go of the buttons then, not the player, so what
    // acts on a player's release (a button, a search's wrong click) asks IsFocusLossRelease and lets them pass.
    void ReleaseForFocusLoss(const std::function<void()>& release);
    bool IsFocusLossRelease() const { return mFocusLossRelease; }

    void EnterWidget(Widget* widget);
    void LeaveWidget(Widget* widget);
    void SendMouseButtons(Widget* widget, int buttonMask);
    void ReleaseCapture();
    Widget* GetWidgetAt(int x, int y, int* localX, int* localY);

    void MousePosition(int x, int y);
    void RehupMouse();
    bool MouseMove(int x, int y);
    bool MouseDrag(int x, int y);
    bool MouseDown(int x, int y, int clickCode);
    bool MouseUp(int x, int y, int clickCode);
    bool MouseExit(int x, int y);
    bool MouseWheel(float delta);
    bool KeyDown(int key);
    bool KeyUp(int key);
    bool KeyChar(int ch);
    bool ScrollAt(float x, float y, float unused1, float unused2, float dx, float dy);

    // The start flags of a pass: over flags from the default flags, under flags below the base modal.
    void InitModalFlags(ModalFlags& flags);
    int GetWidgetFlags();

    Widget* mDefaultTab;
    Graphics* mCurG;
    IApplication* mApp;
    Widget* mPopupCommandWidget;
    std::vector<DeferredOverlay> mDeferredOverlayWidgets;
    int mMinDeferredOverlayPriority;
    bool mHasFocus;
    Widget* mFocusWidget;
    Widget* mLastDownWidget;
    Widget* mOverWidget;
    Widget* mBaseModalWidget;
    FlagsMod mLostFocusFlagsMod;
    FlagsMod mBelowModalFlagsMod;
    FlagsMod mDefaultBelowModalFlagsMod;
    std::list<PreModalInfo> mPreModalInfoList;
    IRect mMouseDestRect;
    IRect mMouseSourceRect;
    bool mMouseIn;
    int mLastMouseX;
    int mLastMouseY;
    int mDownButtons;
    int mActualDownButtons;
    int mLastInputUpdateCnt;
    int mLastDownButtonId;
    int mWidgetFlags;
    Widget* mScrollTarget;
    float mScrollPointX;
    float mScrollPointY;
    // While set, the hit test only returns widgets that carry their own exclusive-hit flag.
    bool mExclusiveHitTest;
    bool mFocusLossRelease = false;
    // Left clicks taken by layers that keep clicks, oldest first.
    std::vector<KeptClick> mKeptClicks;

    // A click kept longer than this is no longer what the player meant.
    static constexpr float kKeptClickLife = 2.0f;
    static constexpr size_t kMaxKeptClicks = 4;

    // Holds a left click the keeper took, to give it to what lies under once the keeper lets its point go.
    void KeepClick(Widget* keeper, int x, int y);

private:
    void LeaveOverWidget();
    // Gives the kept clicks whose layers have let their points go, in order; a click still held back holds
    // the later ones too.
    void GiveKeptClicks(float seconds);
};

} // namespace Mivo
