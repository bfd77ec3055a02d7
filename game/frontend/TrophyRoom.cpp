// TTrophyRoom: setting the pages up, switching them, the figures' glow, scrolling the list and drawing it.
#include "game/frontend/TrophyRoom.h"

#include "app/MivoAppBase.h"
#include "base/ICursorManager.h"
#include "base/InputManager.h"
#include "base/System.h"
#include "bindings/BoundCall.h"
#include "game/core/ActiveObject.h"
#include "game/core/MenuWidget.h"
#include "game/frontend/HeldGroups.h"
#include "game/profile/TrophyRows.h"
#include "game/profile/PlayerProfile.h"
#include "game/profile/ProfileAccess.h"
#include "game/profile/Trophy.h"
#include "graphics/Graphics.h"
#include "graphics/GuiGraphics.h"
#include "graphics/Image.h"
#include "resources/ResourceManager.h"
#include "scene/Clip.h"
#include "scene/Scene.h"
#include "scene/WidgetContents.h"
#include "widgets/ButtonEx.h"
#include "widgets/Slider.h"
#include "widgets/WidgetManager.h"
#include "game/core/SoundIds.h"

#include <algorithm>

namespace Mivo {

namespace {

// Shows the current profile's trophies on two pages, a showcase of figures and a scrolling list,
// that share one slider and one pair of buttons. AddedToManager requests the pictures and queues
// InitScene, which waits for them, loads both scenes, builds the figures' mouse objects and the
// widgets, and opens on the list. Wheel, gesture and slider input all end in mListTop, the y
// position of row 0, from which Draw places the rows. mPage decides what Draw shows and must
// change together with the current sub-game, as SwitchPage does.
struct sFigure {
    int mIndex;
    const char* mBaseName;
};

// Trophy index to the base name of its figure, in the showcase's order.
const sFigure kFigures[TTrophyRoom::kFigureCount] = {
    {9, "Crys"},     {16, "Eagle"},     {1, "Arch2"},    {0, "Arch1"},    {2, "Arch3"},   {10, "Fish"},
    {12, "Hunter1"}, {13, "Hunter2"},   {5, "Labirynth"}, {8, "Sounds"},  {14, "Maya1"},  {15, "Maya2"},
    {7, "Riddle"},   {17, "Runner"},    {18, "Sprinter"}, {4, "Sliders"}, {3, "Trap"},    {6, "Tube"},
    {11, "Wheel"},
};

// Tries the given font first and falls back to "FONT_DEFAULT"; null without a resource manager.
Font* FontOrDefault(const char* id)
{
    ResourceManager* resources = GetGlobalResourceManager();
    if (resources == nullptr)
        return nullptr;
    if (Font* font = resources->FindFont(id))
        return font;
    return resources->RequireFont("FONT_DEFAULT");
}

// Asks HasImage first, so an unknown id gives null and Draw can leave the picture out.
Image* FindImage(const char* id)
{
    ResourceManager* resources = GetGlobalResourceManager();
    return resources != nullptr && resources->HasImage(id) ? resources->GetImage(id) : nullptr;
}

// Entries that are not a TrophyBase are dropped, so a position in this result can differ from the
// one in the profile's list. InitScene and Draw both count rows in this filtered list, which keeps
// the jump to the newest trophy on the right row.
std::vector<std::shared_ptr<TrophyBase>> CurrentTrophies()
{
    std::vector<std::shared_ptr<TrophyBase>> trophies;
    for (const std::shared_ptr<Trophy>& trophy : CurrentTrophyList())
        if (auto base = std::dynamic_pointer_cast<TrophyBase>(trophy))
            trophies.push_back(base);
    return trophies;
}

} // namespace

void TrophyRoomInputListener::OnScrollGesture(float x, float y, float /*dx*/, float dy, float /*ex*/, float /*ey*/)
{
    if (mRoom != nullptr)
        mRoom->OnScrollGesture(x, y, dy);
}

TTrophyRoom::TTrophyRoom() = default;

TTrophyRoom::TTrophyRoom(MivoAppBase* app) : TakeUseGamesBase(app)
{
    RegisterSubGames(&mShowcase, &mList);
    SetFont(FontOrDefault("FONT_DEFAULT"));
    SetTrophyRowFonts(FontOrDefault("FONT_TROPHY_LIST_FONT"), FontOrDefault("FONT_TROPHY_LARGE_FONT"));
    SetCurrentSubGame(&mShowcase);
}

TTrophyRoom::~TTrophyRoom()
{
    // The pages go with the room, before the bases that point at them.
    if (mCurrentSubGame == &mShowcase || mCurrentSubGame == &mList)
        SetCurrentSubGame(nullptr);
}

const char* TTrophyRoom::FindTrophyClipName(int index)
{
    for (const sFigure& figure : kFigures)
        if (figure.mIndex == index)
            return figure.mBaseName;
    return nullptr;
}

// Truncates to whole pixels. 0 gives 135, 50 gives 135 - 1215 = -1080 and 100 gives 135 - 2430 =
// -2295.
int TTrophyRoom::ListTopForValue(double value)
{
    return kListTopStart - static_cast<int>(value / 100.0 * kScrollRange);
}

// Searches the showcase's objects for the name InitScene gave them, "CrysC" for "Crys". Null also
// when the object found is not an ActiveObject.
std::shared_ptr<ActiveObject> TTrophyRoom::GetFigureObject(const std::string& baseName) const
{
    const std::string name = baseName + "C";
    for (const std::shared_ptr<BaseObject>& object : mShowcase.mObjects)
        if (object && object->GetName() == name)
            return std::dynamic_pointer_cast<ActiveObject>(object);
    return nullptr;
}

void TTrophyRoom::AddedToManager(WidgetManager* manager)
{
    TakeUseGamesBase::AddedToManager(manager);
    RaisePopupWidget();
    // Only queues the set-up. The picture group is requested just below, and InitScene keeps
    // waiting until it is loaded.
    StartSceneInit();
    if (ResourceManager* resources = GetGlobalResourceManager())
        resources->LoadAtlasFile("properties/atlases/Trophies_atlas.xml");
    static const NameList groups = {"Trophies"};
    LoadResourceGroupList(groups, NameList());
    mInputListener = std::make_shared<TrophyRoomInputListener>(this);
    if (const std::shared_ptr<InputManager> input = System::GetInputManager())
        input->AddListener(mInputListener);
}

void TTrophyRoom::RemovedFromManager(WidgetManager* manager)
{
    // The listener holds a plain pointer to the room, so it must leave the input manager before
    // the room can go.
    if (const std::shared_ptr<InputManager> input = System::GetInputManager())
        if (mInputListener)
            input->RemoveListener(mInputListener);
    mInputListener.reset();
    TakeUseGamesBase::RemovedFromManager(manager);
}

void TTrophyRoom::StartSceneInit()
{
    if (mMenu)
        mMenu->Init();
    AddCommand(nsFunctionInfo::Transient([this] { InitScene(); }), 0.0f, GetLeaveDelay(), false);
}

void TTrophyRoom::CloseScene()
{
    PlaySound(Snd::SND_COMMON_MENUCLICK);
    AddCommand(nsFunctionInfo::Transient([this] {
                   // Copied first because popping the screen may release the room; after PopScreen
                   // only locals are used. The cursor goes back last, once the room has left the
                   // stack.
                   const int cursor = mSavedCursor;
                   if (MivoAppBase* app = mApp != nullptr ? mApp : GetMivoApp())
                       app->PopScreen();
                   if (const std::shared_ptr<ICursorManager> cursors = System::GetCursorManager())
                       cursors->SetCursor(cursor);
               }),
               0.0f, GetLeaveDelay(), false);
}

void TTrophyRoom::KeyDown(int key)
{
    if (key == 27)
        CloseScene();
    TakeUseGamesBase::KeyDown(key);
}

// Takes the slider and buttons of an earlier set-up out of the manager and the managed list. Both
// hold plain pointers, which would dangle once InitScene puts new widgets into the members.
void TTrophyRoom::ReleaseWidgets()
{
    const std::shared_ptr<Widget> widgets[] = {mSlider, mExitButton, mShowButton};
    for (const std::shared_ptr<Widget>& widget : widgets) {
        if (!widget)
            continue;
        if (mWidgetManager != nullptr && mWidgetManager->HasWidget(widget.get()))
            mWidgetManager->RemoveWidget(widget.get());
        mManagedWidgets.erase(std::remove(mManagedWidgets.begin(), mManagedWidgets.end(), widget.get()),
                              mManagedWidgets.end());
    }
}

// Puts one button into the same clip of both scenes, so it works on either page without a second
// copy. Both scenes must exist by now, which is why InitScene calls this after loading them.
std::shared_ptr<ButtonEx> TTrophyRoom::CreatePageButton(const char* clip, const std::function<void()>& onClick)
{
    std::shared_ptr<ButtonEx> button = CreateLayerButton("IMAGE_TROP_CVBUTT", "IMAGE_TROP_CVBUTT_H", "IMAGE_TROP_CVBUTT_O", 0);
    button->SetReleaseCallback(onClick);
    for (const sSubGame* page : {&mShowcase, &mList})
        page->mScene->SetContent(clip, std::make_shared<TWidgetControler>(button));
    // The qualified call runs Widget's own version, whatever ButtonEx overrides. The widget is
    // hidden but still takes the mouse, while the scenes hold it as clip content.
    button->Widget::SetVisible(false);
    button->SetHitTestWhenHidden(true);
    button->SetEnterCallback([this] { PlaySound(Snd::SND_COMMON_GUI_OVER); });
    return button;
}

void TTrophyRoom::InitScene()
{
    // The buttons take their sizes from the group's pictures: wait for the loader.
    if (!AreHeldGroupsLoaded(*this, {"Trophies"})) {
        // Tries again with no delay. Nothing has been changed up to here, so any number of retries
        // is harmless.
        AddCommand(nsFunctionInfo::Transient([this] { InitScene(); }), 0.0f, 0.0f, false);
        return;
    }
    ReleaseWidgets();
    mLineImage = FindImage("IMAGE_TROP_LIST_LINE");
    // A set-up run again (the room shown again) starts from empty pages.
    SetCurrentSubGame(nullptr);
    for (sSubGame* page : {&mShowcase, &mList}) {
        page->Reset();
        page->mScene->SetOwner(this);
    }
    mShowcase.mScene->Load("properties\\SceneTrophies1.xml");
    mList.mScene->Load("properties\\SceneTrophies2.xml");
    // The showcase has to be current while the figures' objects are created, since GetFigureObject
    // later looks for them in its object list.
    SetCurrentSubGame(&mShowcase);
    Image* thumb = FindImage("IMAGE_TROP_LIST_SLID");

    // An object over each figure, taking the mouse only for achieved trophies (enabled below): it lights the
    // glow while the pointer is over it.
    for (const sFigure& figure : kFigures) {
        if (!mShowcase.mScene->GetClip(std::string("_root.") + figure.mBaseName))
            continue;
        const std::string name = std::string(figure.mBaseName) + "C";
        const std::string def = std::string(figure.mBaseName) + "D";
        const std::shared_ptr<ActiveObject> object = CreateActiveObject("_root", name.c_str(), def.c_str());
        if (!object)
            continue;
        object->SetEnabled(false);
        // Captured by value, so both handlers place the glow at the position the object has now.
        const MivoVector2 at = object->GetPosition();
        object->SetEnterHandler(nsFunctionInfo::Transient([this, at] { ShowGlow(true, at.x, at.y); }));
        object->SetLeaveHandler(nsFunctionInfo::Transient([this, at] { ShowGlow(false, at.x, at.y); }));
    }

    const std::shared_ptr<PlayerProfile> profile = GetCurrentProfile();
    const std::vector<std::shared_ptr<TrophyBase>> trophies = CurrentTrophies();
    int newest = -1;
    for (size_t p = 0; p < trophies.size(); ++p) {
        const std::shared_ptr<TrophyBase>& trophy = trophies[p];
        const char* base = FindTrophyClipName(trophy->GetIndex());
        if (base == nullptr)
            continue;
        // The figure's picture carries the visibility, not its clip.
        SetContentVisible(std::string("_root.") + base, mShowcase.mScene, trophy->bFinished);
        if (trophy->bFinished)
            if (const std::shared_ptr<ActiveObject> object = GetFigureObject(base))
                object->SetEnabled(true);
        if (profile && profile->GetNewestTrophy() == trophy->GetIndex()) {
            newest = static_cast<int>(p);
            // Cleared once found, so the list jumps to this trophy only on the first visit.
            profile->SetNewestTrophy(-1);
        }
    }

    mPage = 1;
    // Quietly: the page sound is the show button's.
    SwitchSubGame(&mList);

    mSlider = std::make_shared<Slider>(nullptr, thumb, kSliderId, this);
    mSlider->SetRange(0.0, 100.0);
    mSlider->Resize(IRect(kSliderX, kSliderY, kSliderWidth, kSliderHeight));
    mSlider->mHorizontal = false;
    if (newest >= 0) {
        // Here the value runs from 0 to 1, not to 100. It leaves one row above the newest:
        // position 5 gives 600 / 2430, about 0.247, and puts that row near y 285, the second
        // place. Positions 0 and 1 stay at the top, and position 18 would give 2550 / 2430 and is
        // held at 1.
        const double v = std::clamp((150.0 * newest - 150.0) / kScrollRange, 0.0, 1.0);
        mListTop = kListTopStart - static_cast<int>(v * kScrollRange);
        mSlider->SetValue(v);
    }
    AddManagedWidget(mSlider.get(), mWidgetManager);

    mExitButton = CreatePageButton("_root.ExitButton", [this] { CloseScene(); });
    mShowButton = CreatePageButton("_root.ShowButton", [this] { NextPage(); });

    if (mMenu) {
        mMenu->RaiseWidgets();
        mMenu->SetAllButtonsLocked(true);
        mMenu->SetCustomDraw(true);
    }
    if (const std::shared_ptr<ICursorManager> cursors = System::GetCursorManager()) {
        // CloseScene puts this cursor back after the screen is popped.
        mSavedCursor = cursors->GetCursor();
        cursors->SetCursor(0);
    }
    // Nothing else lifts the cover that hides the room while it is set up.
    StartCoverFadeOut();
}

void TTrophyRoom::SwitchPage(int page)
{
    PlaySound(Snd::SND_COMMON_CHANGE_VIEW);
    // Even numbers mean the showcase, odd ones the list. NextPage goes from 1 to 2, which becomes
    // 0, and from there back to 1.
    mPage = page % 2;
    const bool showcase = mPage == 0;
    if (mSlider)
        mSlider->SetVisible(!showcase);
    // The page left takes no clicks: its figures' objects are blocked until it is shown again.
    SwitchSubGame(showcase ? &mShowcase : &mList);
    if (mMenu)
        mMenu->SetAllButtonsLocked(true);
}

void TTrophyRoom::NextPage() { SwitchPage(mPage + 1); }

// All figures share one glow clip, so lighting a figure means moving the clip to it.
void TTrophyRoom::ShowGlow(bool visible, float x, float y)
{
    if (!mShowcase.mScene)
        return;
    if (const std::shared_ptr<ClipBase> glow = mShowcase.mScene->GetClip("_root.glow")) {
        SetContentVisible("_root.glow", mShowcase.mScene, visible);
        glow->SetTranslation(x, y);
    }
}

// Clamps before both writes, so slider and rows cannot drift apart at the ends. The slider must
// exist; both callers check it.
void TTrophyRoom::ScrollTo(double value)
{
    value = std::clamp(value, 0.0, 100.0);
    mSlider->SetRangedValue(value);
    mListTop = ListTopForValue(value);
}

void TTrophyRoom::MouseWheel(float delta)
{
    // A positive delta moves towards the top: from 50 a delta of 10 gives 47, and a list top of
    // 135 - 1142 = -1007.
    if (mSlider)
        ScrollTo(mSlider->GetRangedValue() - delta * 0.3);
}

void TTrophyRoom::SliderVal(int /*id*/, double value, double /*rangedValue*/)
{
    mListTop = kListTopStart - static_cast<int>(value * kScrollRange);
}

// The first event at a new position only records it and tests it against the list's area. Later
// events at exactly that position scroll, if it lay inside. One unit of delta is one slider unit,
// about 24 pixels of list.
void TTrophyRoom::OnScrollGesture(float windowX, float windowY, float delta)
{
    if (!mSlider)
        return;
    const MivoVector2 at = WindowToGame(windowX, windowY);
    if (at.x == mLastGestureX && at.y == mLastGestureY && mPointerOverList) {
        ScrollTo(mSlider->GetRangedValue() - delta);
        return;
    }
    if (at.x == mLastGestureX && at.y == mLastGestureY)
        return;
    mLastGestureX = at.x;
    mLastGestureY = at.y;
    const int x = static_cast<int>(at.x);
    const int y = static_cast<int>(at.y);
    mPointerOverList = x >= 113 && x < 873 && y >= 182 && y < 625;
}

void TTrophyRoom::Draw(Graphics* g)
{
    if (!IsShowcaseShown()) {
        g->SetColor(Color(0, 0, 0));
        g->SetFont(GetTrophyListFont());
        if (mList.mScene)
            mList.mScene->Draw(g);
        int width = 0;
        int height = 0;
        GetGameSize(width, height);
        // Kept so that the buttons and the overlay, drawn after the rows, are not cut to the
        // list's band.
        const TRect<float> kept = g->GetClipRect();
        // Multiplying before dividing keeps the integer result from becoming 0. At a height of 768
        // the band is 768 - 336 = 432 high, from y 184 to 616.
        g->SetClipRectXYWH(0.0f, static_cast<float>(kListClipTop), static_cast<float>(width),
                           static_cast<float>(height - height * 336 / 768));
        const std::vector<std::shared_ptr<TrophyBase>> trophies = CurrentTrophies();
        for (size_t i = 0; i < trophies.size(); ++i) {
            const int top = static_cast<int>(i) * 150 + mListTop;
            // Skips rows outside the band. With the list at its start the tops are 135, 285, 435
            // and 585, so three rows are drawn.
            if (top <= -10 || top >= 580)
                continue;
            // Each row starts from the same graphics state, whatever the row before it has set.
            ResetTrophyRowState(g);
            if (mLineImage != nullptr)
                g->DrawImage(mLineImage, 120.0f, static_cast<float>(top + 60));
            trophies[i]->DrawRow(static_cast<int>(i), mListTop, g);
        }
        g->SetClipRect(kept);
    } else if (mShowcase.mScene) {
        mShowcase.mScene->Draw(g);
    }
    // The list page has set its own font, so the room's font is put back before the base draws.
    g->SetFont(GetFont());
    TakeUseGamesBase::Draw(g);
    DrawOverlay(GuiGraphics::GetInstance(g));
}

} // namespace Mivo
