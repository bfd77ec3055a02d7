// WidgetContainer: tree order, safe removal during the update walk, dirty marking and the passes.
#include "widgets/WidgetContainer.h"

#include "base/IApplication.h"
#include "graphics/Graphics.h"
#include "widgets/Widget.h"
#include "widgets/WidgetManager.h"

#include <algorithm>

namespace Mivo {

WidgetContainer::WidgetContainer()
    : mWidgetManager(nullptr), mParent(nullptr), mUpdateIteratorModified(false), mMouseRestricted(false),
      mUpdateIterator(mWidgets.end()), mLastWMUpdateCount(0), mUpdateCnt(0), mDirty(false), mX(0.0f), mY(0.0f),
      mWidth(0), mHeight(0), mHasAlpha(false), mClip(true), mPriority(0), mZOrder(0), mUpdateWalkStart(0), mUpdateWalk(0),
      mInsertCount(0) {}

WidgetContainer::~WidgetContainer() {
    if (mParent != nullptr) {
        // Only a Widget has a parent; the Widget destructor normally got here first.
        mParent->RemoveWidget(static_cast<Widget*>(this));
        mParent = nullptr;
    }
    mManagedWidgets.clear();
    // Children outlive us: they must not keep pointing at a container that is gone.
    for (Widget* child : mWidgets)
        child->mParent = nullptr;
    mWidgets.clear();
    mUpdateIterator = mWidgets.end();
}

IRect WidgetContainer::GetRect() { return IRect(static_cast<int>(mX), static_cast<int>(mY), mWidth, mHeight); }

bool WidgetContainer::Intersects(WidgetContainer* other) { return GetRect().Intersects(other->GetRect()); }

void WidgetContainer::AddWidget(Widget* widget) {
    if (widget == nullptr || HasWidget(widget))
        return;
    InsertByZOrder(widget, mWidgets.end());
    widget->mWidgetManager = mWidgetManager;
    widget->mParent = this;
    if (mWidgetManager != nullptr) {
        widget->AddedToManager(mWidgetManager);
        widget->MarkDirtyFull();
        mWidgetManager->RehupMouse();
    }
    MarkDirty();
}

// Detaches a widget and its subtree from the manager, so that no manager pointer names it.
static void DetachFromManager(Widget* widget) {
    WidgetManager* manager = widget->mWidgetManager;
    if (manager == nullptr)
        return;
    for (Widget* child : widget->GetChildren())
        DetachFromManager(child);
    manager->DisableWidget(widget);
    manager->ForgetWidget(widget);
    widget->RemovedFromManager(manager);
    widget->MarkDirtyFullChild(widget);
    widget->mWidgetManager = nullptr;
}

void WidgetContainer::RemoveWidget(Widget* widget) {
    auto it = std::find(mWidgets.begin(), mWidgets.end(), widget);
    if (it == mWidgets.end())
        return;
    WidgetManager* manager = widget->mWidgetManager;
    DetachFromManager(widget);
    widget->mParent = nullptr;
    // The detach step may have run handlers that changed the list; look the node up again.
    it = std::find(mWidgets.begin(), mWidgets.end(), widget);
    if (it != mWidgets.end()) {
        ProtectUpdateIterator(it);
        mWidgets.erase(it);
    }
    // Those handlers ran with the widget still in the list: one that moved the mouse (any widget added does)
    // may have put it under the mouse again, and the manager would name it after it is gone.
    if (manager != nullptr && widget->mWidgetManager == nullptr)
        manager->ForgetLeftWidget(widget);
}

bool WidgetContainer::HasWidget(Widget* widget) {
    return std::find(mWidgets.begin(), mWidgets.end(), widget) != mWidgets.end();
}

void WidgetContainer::DisableWidget(Widget*) {}

void WidgetContainer::RemoveAllWidgets(bool deleteWidgets, bool recursive) {
    while (!mWidgets.empty()) {
        Widget* widget = mWidgets.front();
        RemoveWidget(widget);
        if (HasWidget(widget)) {
            // A handler put it straight back; drop the node so the loop ends.
            auto it = std::find(mWidgets.begin(), mWidgets.end(), widget);
            ProtectUpdateIterator(it);
            mWidgets.erase(it);
            widget->mParent = nullptr;
        }
        if (recursive)
            widget->RemoveAllWidgets(deleteWidgets, recursive);
        // A widget that shared pointers own is theirs to destroy.
        if (deleteWidgets && !widget->IsSharedOwned())
            delete widget;
    }
}

void WidgetContainer::SetFocus(Widget*) {}

// Depth-first in drawing order: 1 when a is met first, 2 when b is, 0 when neither.
static int FindFirstOf(WidgetContainer* container, Widget* a, Widget* b) {
    for (Widget* child : container->mWidgets) {
        if (child == a)
            return 1;
        if (child == b)
            return 2;
        const int found = FindFirstOf(child, a, b);
        if (found != 0)
            return found;
    }
    return 0;
}

bool WidgetContainer::IsBelow(Widget* a, Widget* b) {
    if (this == static_cast<WidgetContainer*>(a))
        return true;
    if (this == static_cast<WidgetContainer*>(b))
        return false;
    return FindFirstOf(this, a, b) == 1;
}

// The marking walks below set flags only and change no list, so they walk the children in place: copying each
// list on every change was a quarter of the time a location's frames spent in malloc and free.
void WidgetContainer::MarkAllDirty() {
    MarkDirty();
    for (Widget* child : mWidgets) {
        child->mDirty = true;
        child->MarkAllDirty();
    }
}

void WidgetContainer::ProtectUpdateIterator(WidgetList::iterator it) {
    if (it == mUpdateIterator) {
        ++mUpdateIterator;
        mUpdateIteratorModified = true;
    }
}

void WidgetContainer::InsertByZOrder(Widget* widget, WidgetList::iterator start) {
    ++mInsertCount;
    auto it = start;
    while (it != mWidgets.end() && (*it)->mZOrder < widget->mZOrder)
        ++it;
    if (it != mWidgets.end() && (it == mWidgets.begin() || (*it)->mZOrder == widget->mZOrder)) {
        mWidgets.insert(it, widget);
        return;
    }
    // Past the band: back up to the nearest child that is not above the widget.
    while (it != mWidgets.begin()) {
        --it;
        if ((*it)->mZOrder <= widget->mZOrder) {
            mWidgets.insert(std::next(it), widget);
            return;
        }
    }
    mWidgets.push_front(widget);
}

void WidgetContainer::ReInsert(Widget* widget, WidgetList::iterator position, bool fromBack) {
    ProtectUpdateIterator(position);
    mWidgets.erase(position);
    InsertByZOrder(widget, fromBack ? mWidgets.end() : mWidgets.begin());
}

void WidgetContainer::BringToFront(Widget* widget) {
    auto it = std::find(mWidgets.begin(), mWidgets.end(), widget);
    if (it == mWidgets.end())
        return;
    ReInsert(widget, it, true);
    widget->OrderInManagerChanged();
}

void WidgetContainer::BringToBack(Widget* widget) {
    auto it = std::find(mWidgets.begin(), mWidgets.end(), widget);
    if (it == mWidgets.end())
        return;
    ReInsert(widget, it, false);
    widget->OrderInManagerChanged();
}

void WidgetContainer::PutNextTo(Widget* widget, Widget* reference, bool inFront) {
    auto it = std::find(mWidgets.begin(), mWidgets.end(), widget);
    if (it == mWidgets.end())
        return;
    ProtectUpdateIterator(it);
    mWidgets.erase(it);
    // A reference that is no child means the top of the band.
    auto start = std::find(mWidgets.begin(), mWidgets.end(), reference);
    if (inFront && start != mWidgets.end())
        ++start;
    InsertByZOrder(widget, start);
    widget->OrderInManagerChanged();
}

void WidgetContainer::PutBehind(Widget* widget, Widget* reference) { PutNextTo(widget, reference, false); }

void WidgetContainer::PutInFront(Widget* widget, Widget* reference) { PutNextTo(widget, reference, true); }

void WidgetContainer::Rearrange(const std::vector<Widget*>& order) {
    std::vector<Widget*> wanted;
    for (Widget* widget : order)
        if (widget != nullptr && widget->mParent == this &&
            std::find(wanted.begin(), wanted.end(), widget) == wanted.end())
            wanted.push_back(widget);
    std::stable_sort(wanted.begin(), wanted.end(),
                     [](const Widget* a, const Widget* b) { return a->mZOrder < b->mZOrder; });
    // The list nodes stay where they are and take new widgets: an update walk under way keeps its place.
    auto next = wanted.begin();
    for (auto it = mWidgets.begin(); it != mWidgets.end() && next != wanted.end(); ++it) {
        if (std::find(wanted.begin(), wanted.end(), *it) == wanted.end())
            continue;
        if (*it != *next) {
            *it = *next;
            (*next)->OrderInManagerChanged();
        }
        ++next;
    }
}

TPoint<int> WidgetContainer::GetAbsPos() {
    TPoint<int> pos(static_cast<int>(mX), static_cast<int>(mY));
    if (mParent != nullptr) {
        const TPoint<int> parent = mParent->GetAbsPos();
        pos.mX += parent.mX;
        pos.mY += parent.mY;
    }
    return pos;
}

void WidgetContainer::MarkDirty() {
    if (mParent != nullptr)
        mParent->MarkDirtyChild(static_cast<Widget*>(this));
    else
        mDirty = true;
}

void WidgetContainer::MarkDirtyFull() {
    if (mParent != nullptr)
        mParent->MarkDirtyFullChild(static_cast<Widget*>(this));
    else
        mDirty = true;
}

void WidgetContainer::MarkDirtyChild(Widget* child) {
    if (child->mDirty)
        return;
    MarkDirty();
    child->mDirty = true;
    if (mParent != nullptr)
        return;
    if (child->mHasAlpha) {
        MarkDirtyFullChild(child);
        return;
    }
    bool found = false;
    for (Widget* w : mWidgets) {
        if (w == child)
            found = true;
        else if (found && w->mVisible && w->Intersects(child))
            MarkDirtyChild(w);
    }
}

void WidgetContainer::MarkDirtyFullChild(Widget* child) {
    MarkDirtyFull();
    child->mDirty = true;
    if (mParent != nullptr)
        return;
    auto it = std::find(mWidgets.begin(), mWidgets.end(), child);
    if (it == mWidgets.end())
        return;

    const IRect area = child->GetRect().Intersection(IRect(0, 0, mWidth, mHeight));
    for (auto down = it; down != mWidgets.begin();) {
        --down;
        Widget* u = *down;
        if (!u->mVisible)
            continue;
        if (!u->mHasTransparencies && !u->mHasAlpha && u->Contains(area.mX, area.mY) &&
            u->Contains(area.mX + area.mWidth - 1, area.mY + area.mHeight - 1)) {
            // An opaque widget that covers the change hides everything below it.
            u->MarkDirty();
            break;
        }
        if (u->Intersects(child))
            MarkDirtyChild(u);
    }
    for (auto up = it; up != mWidgets.end(); ++up) {
        Widget* u = *up;
        if (u->mVisible && u->Intersects(child))
            MarkDirtyChild(u);
    }
}

void WidgetContainer::AddedToManager(WidgetManager* manager) {
    for (Widget* child : GetChildren()) {
        child->mWidgetManager = manager;
        child->AddedToManager(manager);
        MarkDirty();
    }
}

void WidgetContainer::RemovedFromManager(WidgetManager* manager) {
    for (Widget* child : GetChildren()) {
        manager->DisableWidget(child);
        child->RemovedFromManager(manager);
        child->mWidgetManager = nullptr;
    }
    if (manager->mPopupCommandWidget != nullptr &&
        static_cast<WidgetContainer*>(manager->mPopupCommandWidget) == this)
        manager->mPopupCommandWidget = nullptr;
    const std::vector<Widget*> managed = mManagedWidgets;
    for (Widget* widget : managed)
        manager->RemoveWidget(widget);
}

void WidgetContainer::ForgetManagerRecursive() {
    for (Widget* child : mWidgets) {
        child->mWidgetManager = nullptr;
        child->ForgetManagerRecursive();
    }
}

void WidgetContainer::Update() { ++mUpdateCnt; }

// Walks the children with the update cursor, so that the tree may change from inside a child's
// update: a removed or re-ordered node moves the cursor on instead of being stepped over. Each
// child present at the start is visited once: one moved above the cursor is not visited again, and
// one moved below it is visited at the end. Widgets added meanwhile count only above the cursor.
static unsigned sWalkCount = 0; // one counter for every kind of walk

template <typename Visit>
void WidgetContainer::WalkChildren(Visit visit) {
    const unsigned walk = ++sWalkCount;
    for (Widget* child : mWidgets)
        child->mUpdateWalkStart = walk;
    const unsigned insertsAtStart = mInsertCount;
    auto visitOnce = [&](Widget* child) {
        if (child->mUpdateWalk == walk)
            return;
        child->mUpdateWalk = walk;
        if (!child->mDisabled)
            visit(child);
    };
    mUpdateIterator = mWidgets.begin();
    while (mUpdateIterator != mWidgets.end()) {
        mUpdateIteratorModified = false;
        visitOnce(*mUpdateIterator);
        if (!mUpdateIteratorModified)
            ++mUpdateIterator;
    }
    mUpdateIteratorModified = true;
    // Only a re-insertion can move a widget below the cursor.
    if (mInsertCount == insertsAtStart)
        return;
    mUpdateIterator = mWidgets.begin();
    while (mUpdateIterator != mWidgets.end()) {
        mUpdateIteratorModified = false;
        Widget* child = *mUpdateIterator;
        if (child->mUpdateWalkStart == walk)
            visitOnce(child);
        if (!mUpdateIteratorModified)
            ++mUpdateIterator;
    }
    mUpdateIteratorModified = true;
}

void WidgetContainer::UpdateAll(ModalFlags& flags) {
    AutoModalFlags autoFlags(flags, mWidgetFlagsMod);
    if (flags.GetFlags() & WIDGETFLAGS_MARK_DIRTY)
        MarkDirty();
    WidgetManager* manager = mWidgetManager;
    if (manager == nullptr)
        return;
    if ((flags.GetFlags() & WIDGETFLAGS_UPDATE) &&
        mLastWMUpdateCount != static_cast<unsigned>(manager->mUpdateCnt)) {
        mLastWMUpdateCount = static_cast<unsigned>(manager->mUpdateCnt);
        Update();
    }
    WalkChildren([&](Widget* child) {
        if (mWidgetManager != nullptr && child == mWidgetManager->mBaseModalWidget)
            flags.mIsOver = true;
        child->UpdateAll(flags);
    });
}

void WidgetContainer::UpdateF(float) {}

void WidgetContainer::UpdateFAll(ModalFlags& flags, float seconds) {
    AutoModalFlags autoFlags(flags, mWidgetFlagsMod);
    if (flags.GetFlags() & WIDGETFLAGS_UPDATE)
        UpdateF(seconds);
    WalkChildren([&](Widget* child) {
        if (mWidgetManager != nullptr && child == mWidgetManager->mBaseModalWidget)
            flags.mIsOver = true;
        child->UpdateFAll(flags, seconds);
    });
}

void WidgetContainer::Draw(Graphics*) {}

void WidgetContainer::DrawAll(ModalFlags& flags, Graphics* g) {
    WidgetManager* manager = mWidgetManager;
    // The manager is the one container that is no Widget.
    if (static_cast<WidgetContainer*>(manager) != this) {
        Widget* self = static_cast<Widget*>(this);
        if (self->HasOwnZoomView() && manager != nullptr && manager->mApp != nullptr)
            manager->mApp->ApplyWidgetZoomView(self);
    }
    if (manager != nullptr && manager->mMinDeferredOverlayPriority < mPriority)
        manager->FlushOverlays(mPriority);

    AutoModalFlags autoFlags(flags, mWidgetFlagsMod);
    if (flags.GetFlags() & WIDGETFLAGS_DRAW)
        Draw(g);
    for (Widget* child : GetChildren()) {
        if (!child->mVisible)
            continue;
        if (manager != nullptr && child == manager->mBaseModalWidget)
            flags.mIsOver = true;
        Graphics childContext(g);
        childContext.Translate(child->mX, child->mY);
        child->DrawAll(flags, &childContext);
        child->mDirty = false;
    }
}

void WidgetContainer::NotifyAll() {
    Notify();
    for (Widget* child : GetChildren())
        child->NotifyAll();
}

void WidgetContainer::Notify() {}

void WidgetContainer::SetTransform(const MivoTransform2D& transform) { mTransform = transform; }

Widget* WidgetContainer::FindWidgetAt(int x, int y, int flags, bool* found, int* localX, int* localY) {
    flags = mWidgetFlagsMod.Apply(flags);
    WidgetManager* manager = mWidgetManager;
    bool belowModal = false;
    for (auto it = mWidgets.rbegin(); it != mWidgets.rend(); ++it) {
        Widget* w = *it;
        int widgetFlags = w->mWidgetFlagsMod.Apply(flags);
        if (belowModal && manager != nullptr)
            widgetFlags = manager->mBelowModalFlagsMod.Apply(widgetFlags);
        const bool candidate = (widgetFlags & WIDGETFLAGS_ALLOW_MOUSE) && (w->mVisible || w->mHitTestWhenHidden) &&
                               !w->mDisabled && (!mMouseRestricted || w->mMarked);
        if (candidate) {
            bool childFound = false;
            Widget* hit = w->FindWidgetAt(x - static_cast<int>(w->mX), y - static_cast<int>(w->mY), widgetFlags,
                                          &childFound, localX, localY);
            if (hit != nullptr) {
                if (found != nullptr)
                    *found = true;
                return hit;
            }
            int mx = x;
            int my = y;
            w->ToZoomedPoint(&mx, &my);
            const bool exclusiveOk = manager == nullptr || !manager->mExclusiveHitTest || w->mExclusiveHit;
            const int lx = mx - static_cast<int>(w->mX);
            const int ly = my - static_cast<int>(w->mY);
            if (exclusiveOk && w->mMouseVisible && w->ContainsInset(mx, my) && w->IsPointVisible(lx, ly)) {
                if (localX != nullptr)
                    *localX = lx;
                if (localY != nullptr)
                    *localY = ly;
                if (found != nullptr)
                    *found = true;
                return w;
            }
        }
        if (manager != nullptr && w == manager->mBaseModalWidget)
            belowModal = true;
    }
    if (found != nullptr)
        *found = false;
    return nullptr;
}

Widget* WidgetContainer::FindSliderAt(int x, int y) {
    for (auto it = mWidgets.rbegin(); it != mWidgets.rend(); ++it) {
        Widget* w = *it;
        if (!(w->mVisible || w->mHitTestWhenHidden) || w->mDisabled || (mMouseRestricted && !w->mMarked))
            continue;
        Widget* hit = w->FindSliderAt(x - static_cast<int>(w->mX), y - static_cast<int>(w->mY));
        if (hit != nullptr)
            return hit;
        int mx = x;
        int my = y;
        w->ToZoomedPoint(&mx, &my);
        if (w->IsSlider() && w->ContainsInset(mx, my))
            return w;
    }
    return nullptr;
}

} // namespace Mivo
