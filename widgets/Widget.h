// Widget: what every visible element of the tree has: visibility, enabled state, focus, pressed
// and hovered state, colours, mouse insets, a click callback, tab order, zoom handling and the
// resource groups a screen needs.
#pragma once

#include "base/Color.h"
#include "base/MivoMatrix.h"
#include "widgets/WidgetContainer.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Mivo {

class Image;
class cResInstance;

class Widget : public WidgetContainer, public std::enable_shared_from_this<Widget> {
public:
    using ClickCallback = std::function<void(Widget*)>;
    using NameList = std::vector<const char*>;

    Widget();
    ~Widget() override;

    void Draw(Graphics* g) override;

    // Screen-manager notifications: another screen was pushed over this one; this one is the top
    // screen again.
    virtual void OnCoveredBy(Widget* widget);
    virtual void OnBecameTop();
    virtual void RightClickNotify();
    virtual void OrderInManagerChanged();
    virtual void SetVisible(bool visible);
    virtual void SetColors(const int colors[][4], int count);
    virtual void SetColorsRGB(const int colors[][3], int count);
    virtual void SetColor(int index, const Color& color);
    virtual const Color& GetColorOr(int index, const Color& fallback);
    virtual const Color& GetColor(int index);
    virtual void SetDisabled(bool disabled);
    virtual void ShowFinger(bool on);
    virtual void Resize(const IRect& rect);
    // Places beyond the reach are held at it, sizes likewise; a place that is not finite is ignored.
    virtual void ResizeTo(float x, float y, int width, int height);
    static constexpr float kReach = 1048576.0f;
    static constexpr int kSizeReach = 1 << 20;
    virtual void Move(float x, float y);
    virtual bool WantsFocus();
    virtual void DrawOverlayPriority(Graphics* g, int priority);
    virtual void DrawOverlay(Graphics* g);
    virtual void GotFocus();
    virtual void LostFocus();
    virtual void KeyChar(int ch);
    virtual void KeyDown(int key);
    virtual void KeyUp(int key);
    virtual void MouseEnter();
    virtual void MouseLeave();
    virtual void MouseMove(int x, int y);
    virtual void MouseDownButton(int x, int y, int button, int clicks);
    virtual void MouseDown(int x, int y, int clickCode);
    virtual void MouseUpButton(int x, int y, int button, int clicks);
    virtual void MouseUp(int x, int y, int clickCode);
    virtual void MouseUpAt(int x, int y);
    virtual void MouseDrag(int x, int y);
    virtual void MouseWheel(float delta);
    virtual bool IsPointVisible(int x, int y);
    virtual void SetShowFingerFlag(bool on);
    virtual bool GetShowFingerFlag();
    virtual void Scroll(float dx, float dy);
    virtual int CountDigits(int number);
    virtual void DrawDigits(Graphics* g, int number, int x, int y, Image* digits, int spacing);
    virtual bool Contains(int x, int y);
    virtual IRect GetInsetRect();
    virtual bool ContainsInset(int x, int y);
    virtual void ToZoomedPoint(int* x, int* y);
    virtual cMatrix4x4 GetZoomTransform();
    virtual bool HasOwnZoomView();
    virtual void GetResourceGroups(NameList& groups, NameList& atlases);
    virtual void GetMinigameResourceGroups(NameList& groups, NameList& atlases);
    // True only for a slider; the scroll gesture looks for one.
    virtual bool IsSlider();

    void SetHitTestWhenHidden(bool on) { mHitTestWhenHidden = on; }
    bool GetHitTestWhenHidden() const { return mHitTestWhenHidden; }
    void SetZoomTransformed(bool on) { mZoomTransformed = on; }
    bool IsZoomTransformed() const { return mZoomTransformed; }

    // Appends w to the widgets this one opened at top level and adds it to the manager.
    void AddManagedWidget(Widget* widget, WidgetManager* manager);

    // The widget's own weak pointer: the one the screen manager set, else the one of the shared
    // pointer that owns the widget (empty for a widget that no shared pointer owns).
    std::weak_ptr<Widget> GetSelfRef();
    void SetSelfRef(const std::weak_ptr<Widget>& self) { mSelfRef = self; }
    // Whether a shared pointer owns this widget; such a widget is never deleted through a raw pointer.
    bool IsSharedOwned();

    std::shared_ptr<cResInstance>& GetNamedValue(const std::string& name);
    void LoadResourceGroups();
    void LoadResourceGroupList(const NameList& groups, const NameList& atlases);
    void ReleaseResourceGroups();
    bool AreResourceGroupsReady();

    bool mShowFinger;
    std::shared_ptr<void> mKeptObject;
    bool mVisible;
    bool mMouseVisible;
    bool mDisabled;
    // Under a mouse-restricted parent only marked children can be hit.
    bool mMarked;
    bool mHasFocus;
    bool mIsDown;
    bool mIsOver;
    bool mHasTransparencies;
    std::vector<Color> mColors;
    int mMouseInsetLeft;
    int mMouseInsetTop;
    int mMouseInsetRight;
    int mMouseInsetBottom;
    bool mWantsFocus;
    ClickCallback mClickCallback;
    Widget* mTabPrev;
    Widget* mTabNext;
    bool mHitTestWhenHidden;
    bool mZoomTransformed;
    std::map<std::string, std::shared_ptr<cResInstance>> mResourceGroups;
    bool mIncludeMinigameGroups;
    // While the manager's exclusive hit test is on, only widgets with this flag can be hit.
    bool mExclusiveHit;
    // A layer that stands over the screen only while something passes (a cover lifting, a fade): a left click it
    // takes is kept, and the manager gives it again where it was made once the layer no longer takes it there.
    bool mKeepsClicks = false;
    std::weak_ptr<Widget> mSelfRef;
};

} // namespace Mivo
