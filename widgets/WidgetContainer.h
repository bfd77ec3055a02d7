// WidgetContainer: the node of the widget tree. It keeps the z-ordered child list and runs the
// tree operations: insertion and re-ordering, removal that is safe during the update walk, dirty
// marking with occlusion, and the recursive update, draw and hit-test passes.
#pragma once

#include "base/MivoTransform2D.h"
#include "base/TRect.h"

#include <list>
#include <vector>

namespace Mivo {

class Graphics;
class Widget;
class WidgetManager;

// Widget pass flags, handed down the update, draw and hit-test passes.
enum WidgetFlags {
    WIDGETFLAGS_UPDATE = 1,
    WIDGETFLAGS_MARK_DIRTY = 2,
    WIDGETFLAGS_DRAW = 4,
    WIDGETFLAGS_CLIP = 8,
    WIDGETFLAGS_ALLOW_MOUSE = 16,
    WIDGETFLAGS_ALLOW_FOCUS = 32,
};

// Bits a widget adds to and removes from the flags it inherits.
struct FlagsMod {
    int mAddFlags = 0;
    int mRemoveFlags = 0;

    int Apply(int flags) const { return (flags | mAddFlags) & ~mRemoveFlags; }
};

// The flags record of one pass: the over flags apply once the pass has met the base-modal widget.
struct ModalFlags {
    int mOverFlags = 0;
    int mUnderFlags = 0;
    bool mIsOver = false;

    int GetFlags() const { return mIsOver ? mOverFlags : mUnderFlags; }
};

// Applies a modifier for the length of a scope and restores the two flag words afterwards, also
// when an exception passes. The is-over flag deliberately stays as the pass left it.
class AutoModalFlags {
public:
    AutoModalFlags(ModalFlags& flags, const FlagsMod& mod)
        : mFlags(flags), mOldOver(flags.mOverFlags), mOldUnder(flags.mUnderFlags) {
        flags.mOverFlags = mod.Apply(flags.mOverFlags);
        flags.mUnderFlags = mod.Apply(flags.mUnderFlags);
    }
    ~AutoModalFlags() {
        mFlags.mOverFlags = mOldOver;
        mFlags.mUnderFlags = mOldUnder;
    }
    AutoModalFlags(const AutoModalFlags&) = delete;
    AutoModalFlags& operator=(const AutoModalFlags&) = delete;

private:
    ModalFlags& mFlags;
    int mOldOver;
    int mOldUnder;
};

using WidgetList = std::list<Widget*>;

class WidgetContainer {
public:
    WidgetContainer();
    virtual ~WidgetContainer();
    WidgetContainer(const WidgetContainer&) = delete;
    WidgetContainer& operator=(const WidgetContainer&) = delete;

    virtual IRect GetRect();
    virtual bool Intersects(WidgetContainer* other);
    virtual void AddWidget(Widget* widget);
    virtual void RemoveWidget(Widget* widget);
    virtual bool HasWidget(Widget* widget);
    virtual void DisableWidget(Widget* widget);
    virtual void RemoveAllWidgets(bool deleteWidgets = false, bool recursive = false);
    virtual void SetFocus(Widget* widget);
    virtual bool IsBelow(Widget* a, Widget* b);
    virtual void MarkAllDirty();
    virtual void BringToFront(Widget* widget);
    virtual void BringToBack(Widget* widget);
    virtual void PutBehind(Widget* widget, Widget* reference);
    virtual void PutInFront(Widget* widget, Widget* reference);
    // The children given take the places they hold among themselves in the order given (by band first, so
    // the bands stay sorted); every other child keeps its place. Widgets that are no child are passed over.
    void Rearrange(const std::vector<Widget*>& order);
    virtual TPoint<int> GetAbsPos();
    virtual void MarkDirtyChild(Widget* child);
    virtual void MarkDirty();
    virtual void MarkDirtyFullChild(Widget* child);
    virtual void MarkDirtyFull();
    virtual void AddedToManager(WidgetManager* manager);
    virtual void RemovedFromManager(WidgetManager* manager);
    virtual void Update();
    virtual void UpdateAll(ModalFlags& flags);
    virtual void UpdateF(float seconds);
    virtual void UpdateFAll(ModalFlags& flags, float seconds);
    virtual void Draw(Graphics* g);
    virtual void DrawAll(ModalFlags& flags, Graphics* g);
    virtual void NotifyAll();
    virtual void Notify();
    virtual void SetTransform(const MivoTransform2D& transform);

    // Inserts by z-order, walking from start (end() means from the back): the list stays sorted
    // and the widget lands next to its equals on the side the start position implies.
    void InsertByZOrder(Widget* widget, WidgetList::iterator start);

    // The deepest topmost widget that takes the mouse at (x, y), given in this container's space.
    Widget* FindWidgetAt(int x, int y, int flags, bool* found, int* localX, int* localY);
    // The topmost slider at (x, y) (widgets that are no slider are passed over).
    Widget* FindSliderAt(int x, int y);

    // A copy of the children in drawing order (bottom first).
    WidgetList GetChildren() const { return mWidgets; }

    // Widgets this container opened at top level; they leave the manager with it (not owned).
    std::vector<Widget*> mManagedWidgets;
    WidgetList mWidgets;
    WidgetManager* mWidgetManager;
    WidgetContainer* mParent;
    bool mUpdateIteratorModified;
    // While set, only marked children can be hit.
    bool mMouseRestricted;
    WidgetList::iterator mUpdateIterator;
    unsigned mLastWMUpdateCount;
    int mUpdateCnt;
    bool mDirty;
    float mX;
    float mY;
    MivoTransform2D mTransform;
    int mWidth;
    int mHeight;
    // The widget does not cover what lies under it.
    bool mHasAlpha;
    bool mClip;
    FlagsMod mWidgetFlagsMod;
    int mPriority;
    int mZOrder;
    // The update walks that last found this widget among the children at their start, and that
    // last visited it; the parent's insertion count shows whether a walk must look again.
    unsigned mUpdateWalkStart;
    unsigned mUpdateWalk;
    unsigned mInsertCount;

protected:
    // Moves the update cursor off the node about to be erased.
    void ProtectUpdateIterator(WidgetList::iterator it);
    void ReInsert(Widget* widget, WidgetList::iterator position, bool fromBack);
    void PutNextTo(Widget* widget, Widget* reference, bool inFront);
    // Drops the manager from this container and everything below it, without notifications.
    void ForgetManagerRecursive();
    template <typename Visit>
    void WalkChildren(Visit visit);
};

} // namespace Mivo
