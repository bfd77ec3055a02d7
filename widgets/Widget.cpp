// Widget: state, colours, input defaults, zoom mapping, digits and resource groups.
#include "widgets/Widget.h"

#include "base/ICursorManager.h"
#include "base/IZoomManager.h"
#include "base/InputManager.h"
#include "base/System.h"
#include "graphics/Graphics.h"
#include "graphics/Image.h"
#include "resources/ResourceGroups.h"
#include "resources/ResourceManager.h"
#include "widgets/WidgetManager.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace Mivo {

namespace {
// Supplies the default behaviour that concrete widgets build on: drawing state, a colour table,
// placement, focus, mouse and key handling, and the resource groups a widget holds. Many handlers
// are empty, so a derived class overrides just what it needs. Mouse events arrive with a click
// code, which MouseDown and MouseUp split into button and click count for the button handlers.
// Calls that need the widget manager check for it first, so a widget can be set up before it is
// added to one. Resource groups are held by name in a map of shared pointers.
const Color kBlack(0, 0, 0, 255);
}

Widget::Widget()
    : mShowFinger(false), mVisible(true), mMouseVisible(true), mDisabled(false), mMarked(false), mHasFocus(false),
      mIsDown(false), mIsOver(false), mHasTransparencies(false), mMouseInsetLeft(0), mMouseInsetTop(0),
      mMouseInsetRight(0), mMouseInsetBottom(0), mWantsFocus(false), mTabPrev(nullptr), mTabNext(nullptr),
      mHitTestWhenHidden(false), mZoomTransformed(false), mIncludeMinigameGroups(true), mExclusiveHit(false) {}

// The derived part is already destroyed when this runs, so a virtual call that RemoveWidget makes
// back on this object reaches Widget's own version. Detaching comes first, while the members are
// still intact.
Widget::~Widget() {
    if (mParent != nullptr) {
        mParent->RemoveWidget(this);
        mParent = nullptr;
    }
    mColors.clear();
    mResourceGroups.clear();
    mClickCallback = nullptr;
    mKeptObject.reset();
}

// Puts the graphics into a known state so that nothing leaks in from whatever drew before. A
// derived Draw calls this first and then sets what it needs; the font is null when there is no
// resource manager.
void Widget::Draw(Graphics* g) {
    g->SetColor(Color(255, 255, 255, 255));
    g->SetDrawMode(0);
    g->SetColorizeImages(true);
    g->SetBlendEnabled(true);
    g->SetLinearFilter(true);
    g->SetSnapToPixels(false);
    g->SetWrapMode(1);
    ResourceManager* resources = GetGlobalResourceManager();
    g->SetFont(resources != nullptr ? resources->GetDefaultFont() : nullptr);
}

void Widget::OnCoveredBy(Widget*) {}
void Widget::OnBecameTop() {}
void Widget::RightClickNotify() {}
void Widget::OrderInManagerChanged() {}

void Widget::SetVisible(bool visible) {
    // Setting the same visibility again does nothing, so neither a repaint nor a mouse update is
    // triggered.
    if (visible == mVisible)
        return;
    mVisible = visible;
    if (visible)
        MarkDirty();
    else
        MarkDirtyFull();
    if (mWidgetManager != nullptr)
        mWidgetManager->RehupMouse();
}

void Widget::SetColors(const int colors[][4], int count) {
    // The old table is dropped first, so indexes from count upwards return to the caller's
    // fallback instead of keeping earlier colours.
    mColors.clear();
    for (int i = 0; i < count; ++i)
        SetColor(i, Color(colors[i][0], colors[i][1], colors[i][2], colors[i][3]));
    MarkDirty();
}

void Widget::SetColorsRGB(const int colors[][3], int count) {
    mColors.clear();
    for (int i = 0; i < count; ++i)
        SetColor(i, Color(colors[i][0], colors[i][1], colors[i][2]));
    MarkDirty();
}

void Widget::SetColor(int index, const Color& color) {
    if (index < 0)
        return;
    // Growing the table fills the gap with opaque black. Setting index 3 on an empty table creates
    // entries 0 to 2 as black, and GetColorOr then returns that black for them, not the fallback.
    if (static_cast<size_t>(index) >= mColors.size())
        mColors.resize(static_cast<size_t>(index) + 1, kBlack);
    mColors[static_cast<size_t>(index)] = color;
    MarkDirty();
}

// Returns a reference either into the table or to the caller's own fallback. The first may dangle
// once the table grows or is cleared, and the second lives only as long as the caller's object, so
// copy the colour if it must be kept.
const Color& Widget::GetColorOr(int index, const Color& fallback) {
    if (index < 0 || static_cast<size_t>(index) >= mColors.size())
        return fallback;
    return mColors[static_cast<size_t>(index)];
}

const Color& Widget::GetColor(int index) {
    // Static because a reference to it is returned; a local would be gone by the time the caller
    // read it.
    static const Color sDefault(0, 0, 0, 255);
    return GetColorOr(index, sDefault);
}

void Widget::SetDisabled(bool disabled) {
    if (disabled != mDisabled) {
        // Set before the manager is called, so that DisableWidget already sees the widget as
        // disabled.
        mDisabled = disabled;
        if (disabled && mWidgetManager != nullptr)
            mWidgetManager->DisableWidget(this);
        MarkDirty();
    }
    WidgetManager* manager = mWidgetManager;
    // Replays the last mouse position, so a widget enabled under a resting pointer is noticed
    // without the mouse having to move. This also runs when the widget was enabled already.
    if (!disabled && manager != nullptr && Contains(manager->mLastMouseX, manager->mLastMouseY))
        manager->MousePosition(manager->mLastMouseX, manager->mLastMouseY);
}

void Widget::ShowFinger(bool on) {
    if (mWidgetManager == nullptr)
        return;
    std::shared_ptr<ICursorManager> cursors = System::GetCursorManager();
    if (cursors)
        cursors->SetCursor(on ? CURSOR_HAND : CURSOR_POINTER);
}

void Widget::Resize(const IRect& rect) {
    ResizeTo(static_cast<float>(rect.mX), static_cast<float>(rect.mY), rect.mWidth, rect.mHeight);
}

void Widget::ResizeTo(float x, float y, int width, int height) {
    // Places and sizes come from scene files: one that is not finite keeps the old one, and one beyond any
    // screen is held at the reach, so every later conversion to int, and the sum of a place and a size, fits.
    if (!std::isfinite(x))
        x = mX;
    if (!std::isfinite(y))
        y = mY;
    x = std::clamp(x, -kReach, kReach);
    y = std::clamp(y, -kReach, kReach);
    width = std::clamp(width, -kSizeReach, kSizeReach);
    height = std::clamp(height, -kSizeReach, kSizeReach);
    // Compared after clamping, so repeating an oversized request, which is held at the same limit
    // each time, causes no further repaint.
    if (x == mX && y == mY && width == mWidth && height == mHeight)
        return;
    mX = x;
    mY = y;
    mWidth = width;
    mHeight = height;
    MarkDirty();
}

void Widget::Move(float x, float y) { ResizeTo(x, y, mWidth, mHeight); }

bool Widget::WantsFocus() { return mWantsFocus; }

void Widget::DrawOverlayPriority(Graphics* g, int) { DrawOverlay(g); }
void Widget::DrawOverlay(Graphics*) {}

void Widget::GotFocus() { mHasFocus = true; }
void Widget::LostFocus() { mHasFocus = false; }

void Widget::KeyChar(int) {}

void Widget::KeyDown(int key) {
    // Key 9 is Tab, the only key handled here. Shift picks the previous neighbour, and without an
    // input manager the step goes forward. A missing neighbour leaves the focus where it is.
    if (key != 9 || mWidgetManager == nullptr)
        return;
    std::shared_ptr<InputManager> input = System::GetInputManager();
    Widget* next = (input && input->IsShiftDown()) ? mTabPrev : mTabNext;
    if (next != nullptr)
        mWidgetManager->SetFocus(next);
}

void Widget::KeyUp(int) {}
void Widget::MouseEnter() {}
void Widget::MouseLeave() {}
void Widget::MouseMove(int, int) {}

// The callback runs on the press, not the release, and for button 0 only. An override that does
// not call this version disables it.
void Widget::MouseDownButton(int, int, int button, int) {
    // From a copy: the callback may clear itself.
    if (mClickCallback && button == 0) {
        const ClickCallback click = mClickCallback;
        click(this);
    }
}

// Click codes: 1 left single, 2 left double, 3 middle, -1 right single, -2 right double.
static void TranslateClickCode(int clickCode, int& button, int& clicks) {
    if (clickCode == 3) {
        button = 2;
        clicks = 1;
    } else if (clickCode < 0) {
        button = 1;
        // Code -2 becomes button 1 with 2 clicks.
        clicks = -clickCode;
    } else {
        button = 0;
        clicks = clickCode;
    }
}

// The click callback is reached through this translation, so a class that overrides MouseDown
// without calling it, as Slider does, gets neither MouseDownButton nor the callback.
void Widget::MouseDown(int x, int y, int clickCode) {
    int button = 0;
    int clicks = 0;
    TranslateClickCode(clickCode, button, clicks);
    MouseDownButton(x, y, button, clicks);
}

void Widget::MouseUpButton(int, int, int, int) {}

void Widget::MouseUp(int x, int y, int clickCode) {
    // The plain release handler runs before the one with the button, so an override of
    // MouseUpButton sees state that MouseUpAt has already settled.
    MouseUpAt(x, y);
    int button = 0;
    int clicks = 0;
    TranslateClickCode(clickCode, button, clicks);
    MouseUpButton(x, y, button, clicks);
}

void Widget::MouseUpAt(int, int) {}
void Widget::MouseDrag(int, int) {}
void Widget::MouseWheel(float) {}
bool Widget::IsPointVisible(int, int) { return true; }
void Widget::SetShowFingerFlag(bool on) { mShowFinger = on; }
bool Widget::GetShowFingerFlag() { return mShowFinger; }
void Widget::Scroll(float, float) {}

int Widget::CountDigits(int number) {
    int count = 1;
    // Wider than int because for a ten-digit number the power must reach 10,000,000,000 before the
    // loop ends. For 305 it passes 10 and 100 and stops at 1000, giving 3. Zero and negative
    // numbers give 1.
    long long power = 10;
    while (power <= number) {
        ++count;
        power *= 10;
    }
    return count;
}

void Widget::DrawDigits(Graphics* g, int number, int x, int y, Image* digits, int spacing) {
    if (g == nullptr || digits == nullptr)
        return;
    // The image is a strip of ten equally wide cells, 0 to 9 from the left.
    const int cellWidth = digits->GetPixelWidth() / 10;
    const int cellHeight = digits->GetPixelHeight();
    const int count = CountDigits(number);
    long long divisor = 1;
    for (int i = 0; i < count; ++i)
        divisor *= 10;
    int offset = 0;
    for (int i = 0; i < count; ++i) {
        // Dividing first brings the divisor down to the leading digit's place. For 305 it starts
        // at 1000, then 100, 10 and 1 give the digits 3, 0 and 5.
        divisor /= 10;
        const int digit = static_cast<int>((number / divisor) % 10);
        // Each digit gets its own Graphics, so its clip does not carry over to the next digit or
        // to the caller.
        std::unique_ptr<Graphics> cell(g->Create());
        cell->ClipRect(static_cast<float>(x + offset), static_cast<float>(y), static_cast<float>(cellWidth),
                       static_cast<float>(cellHeight));
        // The whole strip is shifted left until the wanted cell lies in the clip: digit 3 with 12
        // pixel cells starts 36 pixels to the left.
        cell->DrawImage(digits, static_cast<float>(x + offset - cellWidth * digit), static_cast<float>(y));
        offset += cellWidth + spacing;
    }
}

bool Widget::Contains(int x, int y) {
    const float fx = static_cast<float>(x);
    const float fy = static_cast<float>(y);
    // The right and bottom edges are excluded, so two widgets that touch never both claim a point.
    // At x 10 with width 20, the columns 10 to 29 count; a zero or negative size contains nothing.
    return fx >= mX && fx < mX + mWidth && fy >= mY && fy < mY + mHeight;
}

IRect Widget::GetInsetRect() {
    // The fraction of the position is cut off before the insets are added. An x of 10.7 with
    // insets of 2 left and 3 right on a width of 100 gives x 12 and width 95.
    return IRect(static_cast<int>(mX) + mMouseInsetLeft, static_cast<int>(mY) + mMouseInsetTop,
                 mWidth - mMouseInsetLeft - mMouseInsetRight, mHeight - mMouseInsetTop - mMouseInsetBottom);
}

bool Widget::ContainsInset(int x, int y) { return GetInsetRect().Contains(x, y); }

void Widget::ToZoomedPoint(int* x, int* y) {
    // Without the zoom flag or a zoom manager, the point stays as the caller passed it.
    if (!mZoomTransformed)
        return;
    std::shared_ptr<IZoomManager> zoom = System::GetZoomManager();
    if (!zoom)
        return;
    const MivoVector2 p = zoom->SceneToDisplay(static_cast<float>(*x), static_cast<float>(*y));
    *x = static_cast<int>(p.x);
    *y = static_cast<int>(p.y);
}

cMatrix4x4 Widget::GetZoomTransform() {
    std::shared_ptr<IZoomManager> zoom = System::GetZoomManager();
    if (!zoom)
        return cMatrix4x4();
    return zoom->GetViewTransform().ToMatrix4x4();
}

bool Widget::HasOwnZoomView() { return false; }
void Widget::GetResourceGroups(NameList&, NameList&) {}
void Widget::GetMinigameResourceGroups(NameList&, NameList&) {}
bool Widget::IsSlider() { return false; }

void Widget::AddManagedWidget(Widget* widget, WidgetManager* manager) {
    if (widget == nullptr || manager == nullptr)
        return;
    // Only the plain pointer is kept in this list, and nothing here checks for duplicates, so add
    // a widget once.
    mManagedWidgets.push_back(widget);
    manager->AddWidget(widget);
}

std::weak_ptr<Widget> Widget::GetSelfRef() {
    // A reference set explicitly wins over the one from enable_shared_from_this. If no shared_ptr
    // owns the widget, the result is empty, so lock it and test before use.
    if (!mSelfRef.expired())
        return mSelfRef;
    return weak_from_this();
}

bool Widget::IsSharedOwned() { return !mSelfRef.expired() || !weak_from_this().expired(); }

// Looking up an unknown name inserts an empty slot, so a caller that cannot fill the slot has to
// erase it again.
std::shared_ptr<cResInstance>& Widget::GetNamedValue(const std::string& name) { return mResourceGroups[name]; }

void Widget::LoadResourceGroups() {
    NameList groups;
    NameList atlases;
    // After ReleaseResourceGroups has cleared this flag, a later load no longer brings the
    // minigame groups back.
    if (mIncludeMinigameGroups)
        GetMinigameResourceGroups(groups, atlases);
    else
        mIncludeMinigameGroups = false;
    GetResourceGroups(groups, atlases);
    LoadResourceGroupList(groups, atlases);
}

void Widget::LoadResourceGroupList(const NameList& groups, const NameList& atlases) {
    ResourceManager* resources = GetGlobalResourceManager();
    bool queued = false;
    for (const char* name : groups) {
        if (name == nullptr)
            continue;
        std::shared_ptr<cResInstance>& slot = GetNamedValue(name);
        // A group no manifest declares is skipped: it must neither stop the groups after it nor
        // reach the loader, which would count it as a failed load.
        if (!slot && resources != nullptr && !resources->GetGroupList(name).empty())
            slot = resources->GetResGroupInstance(name);
        if (!slot) {
            // Removes the empty slot that the lookup has just inserted. The reference is dead from
            // here on, so the loop must move on at once.
            mResourceGroups.erase(name);
            continue;
        }
        // Groups that are already loaded are kept but not queued, and if nothing is queued, the
        // atlases and the background loader are left alone.
        if (!slot->IsLoaded()) {
            slot->QueueLoad();
            queued = true;
        }
    }
    if (!queued)
        return;
    if (resources != nullptr) {
        for (const char* atlas : atlases)
            if (atlas != nullptr)
                resources->LoadAtlasFile(atlas);
    }
    // Started once, after every group has been queued and the atlases have been requested.
    StartBackgroundLoading();
}

void Widget::ReleaseResourceGroups() {
    // Cleared first, so that the groups dropped below are not requested again by the next
    // LoadResourceGroups. Erasing gives up this widget's shared reference only; a group held
    // elsewhere stays alive.
    mIncludeMinigameGroups = false;
    NameList groups;
    NameList atlases;
    GetMinigameResourceGroups(groups, atlases);
    for (const char* name : groups)
        if (name != nullptr)
            mResourceGroups.erase(name);
}

bool Widget::AreResourceGroupsReady() {
    bool ready = false;
    for (auto& entry : mResourceGroups)
        if (entry.second && entry.second->IsLoaded())
            ready = true;
    mResourceGroups.clear();
    return ready;
}

} // namespace Mivo
