// TTrophyRoom: the current profile's trophies on two pages: a showcase scene ("properties\SceneTrophies1.xml")
// with a figure per achieved trophy that glows under the mouse, and a list ("properties\SceneTrophies2.xml")
// of rows that scrolls with a slider, the mouse wheel or a scroll gesture.
#pragma once

#include "base/InputListener.h"
#include "game/core/TakeUseGamesBase.h"
#include "widgets/SliderListener.h"

#include <memory>
#include <string>

namespace Mivo {

class ButtonEx;
class Image;
class Scene;
class Slider;
class TTrophyRoom;

class TrophyRoomInputListener : public InputListenerInterface {
public:
    explicit TrophyRoomInputListener(TTrophyRoom* room) : mRoom(room) {}
    void OnScrollGesture(float x, float y, float dx, float dy, float ex, float ey) override;

private:
    TTrophyRoom* mRoom;
};

class TTrophyRoom : public TakeUseGamesBase, public SliderListener {
public:
    static constexpr int kListTopStart = 135;
    static constexpr int kScrollRange = 2430;
    static constexpr int kSliderId = 5432;
    static constexpr int kFigureCount = 19;
    // The list's scroll bar, and the top of the band the rows are drawn in.
    static constexpr int kSliderX = 897;
    static constexpr int kSliderY = 190;
    static constexpr int kSliderWidth = 24;
    static constexpr int kSliderHeight = 425;
    static constexpr int kListClipTop = 184;

    TTrophyRoom();
    explicit TTrophyRoom(MivoAppBase* app);
    ~TTrophyRoom() override;

    void AddedToManager(WidgetManager* manager) override;
    void RemovedFromManager(WidgetManager* manager) override;
    void StartSceneInit() override;
    void CloseScene() override;
    void KeyDown(int key) override;
    void MouseWheel(float delta) override;
    void Draw(Graphics* g) override;
    void SliderVal(int id, double value, double rangedValue) override;
    std::string GetClassName() const override { return "TTrophyRoom"; }

    void InitScene();
    void SwitchPage(int page);
    void NextPage();
    void ShowGlow(bool visible, float x, float y);
    void OnScrollGesture(float windowX, float windowY, float delta);

    // The figure's base name of a trophy index, null for none.
    static const char* FindTrophyClipName(int index);
    // The list top of a slider value from 0 (top) to 100 (bottom).
    static int ListTopForValue(double value);

    int GetListTop() const { return mListTop; }
    int GetPage() const { return mPage; }
    bool IsShowcaseShown() const { return mPage % 2 == 0; }
    const std::shared_ptr<Slider>& GetSlider() const { return mSlider; }
    const std::shared_ptr<Scene>& GetShowcaseScene() const { return mShowcase.mScene; }
    const std::shared_ptr<Scene>& GetListScene() const { return mList.mScene; }
    const sSubGame& GetShowcasePage() const { return mShowcase; }
    const sSubGame& GetListPage() const { return mList; }
    const std::shared_ptr<ButtonEx>& GetExitButton() const { return mExitButton; }
    const std::shared_ptr<ButtonEx>& GetShowButton() const { return mShowButton; }
    // The figure's active object on the showcase page (its base name and "C"); null before the set-up.
    std::shared_ptr<ActiveObject> GetFigureObject(const std::string& baseName) const;

private:
    // Sets the slider to the value (0..100) and the list top after it.
    void ScrollTo(double value);
    std::shared_ptr<ButtonEx> CreatePageButton(const char* clip, const std::function<void()>& onClick);
    void ReleaseWidgets();

    sSubGame mShowcase;
    sSubGame mList;
    int mPage = 1;
    int mListTop = kListTopStart;
    std::shared_ptr<Slider> mSlider;
    std::shared_ptr<ButtonEx> mExitButton;
    std::shared_ptr<ButtonEx> mShowButton;
    Image* mLineImage = nullptr;
    int mSavedCursor = 0;
    float mLastGestureX = 0.0f;
    float mLastGestureY = 0.0f;
    bool mPointerOverList = false;
    std::shared_ptr<TrophyRoomInputListener> mInputListener;
};

} // namespace Mivo
