// TMenuScreen: building the menu on its scene, the entrance animations, the quit question, the trophy room
// and the credits, and the location factory behind play.
#include "game/frontend/MenuScreen.h"

#include "app/GameEvents.h"
#include "app/MivoAppBase.h"
#include "base/System.h"
#include "bindings/BoundCall.h"
#include "game/core/SettingsDialog.h"
#include "game/frontend/ChooseProfileWidget.h"
#include "game/frontend/Cutscene.h"
#include "game/frontend/GameApp.h"
#include "game/frontend/HeldGroups.h"
#include "game/frontend/LocationFactory.h"
#include "game/frontend/TrophyRoom.h"
#include "game/profile/PlayerProfile.h"
#include "game/profile/ProfileAccess.h"
#include "game/profile/ProfileManager.h"
#include "graphics/Graphics.h"
#include "graphics/GuiGraphics.h"
#include "resources/ResourceManager.h"
#include "scene/Clip.h"
#include "scene/Command.h"
#include "scene/FaderInf.h"
#include "scene/Scene.h"
#include "scene/TransModifiers.h"
#include "scene/WidgetContents.h"
#include "scene/WidgetFader.h"
#include "sound/MusicInterface.h"
#include "widgets/ButtonEx.h"
#include "widgets/EditWidget.h"
#include "widgets/WidgetManager.h"
#include "game/core/SoundIds.h"
#include "game/profile/LocationOrder.h"

#include <cstring>

namespace Mivo {

namespace {

// Builds the main menu and runs its entries: play, settings, trophies, credits and the quit
// question. Being added to a manager queues SceneInit, which waits for the resource group, drops
// the widgets of an earlier build, loads the scene, puts buttons into its clips and starts the
// slides. When the menu's waver ends, OnMenuSettled lights the glows and lets the intro screen go.
// Play turns the profile's location name into a scene through the location factory and hands it to
// the application. Trophies, credits and quitting run as commands after the leave delay.
const char* const kMenuImage = "IMAGE_GUI_IGM_CONTINUE";
const char* const kMenuOverImage = "IMAGE_GUI_IGM_CONTINUE_O";
const char* const kMenuPressedImage = "IMAGE_GUI_IGM_CONTINUE_P";
const char* const kGlows[] = {"_root.Menu.button1_glow", "_root.Menu.button2_glow", "_root.Menu.button3_glow",
                              "_root.Menu.button4_glow", "_root.Menu.button5_glow"};

// Falls back to FONT_DEFAULT when the id is unknown; the result is null without a resource manager
// or when the default is missing too.
Font* FindFontOrDefault(const char* id)
{
    ResourceManager* resources = GetGlobalResourceManager();
    if (resources == nullptr)
        return nullptr;
    if (Font* font = resources->FindFont(id))
        return font;
    return resources->FindFont("FONT_DEFAULT");
}

} // namespace

TMenuScreen::TMenuScreen(MivoAppBase* app) : GamesBase(app) { SetFont(FindFontOrDefault("FONT_DEFAULT")); }

// The current profile's id is stored whenever the menu is destroyed, whichever way it was left.
TMenuScreen::~TMenuScreen()
{
    if (const std::shared_ptr<ProfileManager> store = GetProfileManager())
        store->StoreCurrentProfileId();
}

// Prefers the application given to the constructor over the global one. The cast gives null for no
// application or one of another type, so callers test the result.
GameApp* TMenuScreen::GetGameApp() const { return dynamic_cast<GameApp*>(mApp != nullptr ? mApp : GetMivoApp()); }

void TMenuScreen::PlayClick() { PlaySound(Snd::SND_COMMON_MENUCLICK); }

void TMenuScreen::PlayOver() { PlaySound(Snd::SND_COMMON_GUI_OVER); }

void TMenuScreen::FocusMenu()
{
    if (mWidgetManager != nullptr)
        mWidgetManager->SetFocus(this);
}

// A scene not built yet or a path without a clip is passed over silently.
void TMenuScreen::SetClipVisible(const char* path, bool visible)
{
    if (mMenuScene)
        if (const std::shared_ptr<ClipBase> clip = mMenuScene->GetClip(path))
            clip->SetVisible(visible);
}

// Adds to the lists without clearing them. SceneInit asks this same method which groups to wait
// for, so a group added here also delays the build.
void TMenuScreen::GetResourceGroups(NameList& groups, NameList& atlases)
{
    groups.push_back("CommonGame2");
    atlases.push_back("properties/atlases/Common_atlas_2.xml");
}

// ---------------------------------------------------------------- building

void TMenuScreen::AddedToManager(WidgetManager* manager)
{
    GamesBase::AddedToManager(manager);
    RaisePopupWidget();
    // Reads the flag before StartSceneInit sets it, so the popup is closed at once on the first
    // showing only.
    if (!mInitialisedOnce)
        ClosePopupWidget();
    StartSceneInit();
}

// Queues the build instead of running it. The first showing uses a delay of 0; later ones wait for
// the leave delay, so the flag has to be read before it is set below.
void TMenuScreen::StartSceneInit()
{
    // The main menu shows no in-game menu: a reset that built one would leave its buttons taking clicks unseen.
    mMenuResetPending = false;
    mReset();
    const float delay = mInitialisedOnce ? GetLeaveDelay() : 0.0f;
    AddCommand(nsFunctionInfo::Transient([this] { SceneInit(); }), 0.0f, delay, false);
    mInitialisedOnce = true;
}

// Takes the previous build's widgets out of the manager and the managed list. It must run before
// SceneInit assigns new ones: the list holds raw pointers, and replacing the last shared pointer
// would leave them dangling. On the first build the members are empty and are skipped.
void TMenuScreen::ReleaseWidgets()
{
    // The array holds its own shared pointers, so no widget can be freed while the loop is still
    // removing it.
    const std::shared_ptr<Widget> widgets[] = {mNameEdit,       mOkButton,       mCancelButton,     mYesButton,
                                               mNoButton,       mQuestionBlocker, mPlayButton,       mSettingsButton,
                                               mQuitButton,     mTrophiesButton, mCreditsButton,    mScreenBlocker,
                                               mSettingsDialog, mProfileList,    mChangeProfileButton};
    for (const std::shared_ptr<Widget>& widget : widgets) {
        if (!widget)
            continue;
        if (mWidgetManager != nullptr && mWidgetManager->HasWidget(widget.get()))
            mWidgetManager->RemoveWidget(widget.get());
        mManagedWidgets.erase(std::remove(mManagedWidgets.begin(), mManagedWidgets.end(), widget.get()),
                              mManagedWidgets.end());
    }
}

// Needs a loaded mMenuScene, because the new button becomes the content of the named clip.
std::shared_ptr<ButtonEx> TMenuScreen::CreateMenuEntry(const char* clip, const std::function<void()>& onClick)
{
    std::shared_ptr<ButtonEx> button = CreateLayerButton(kMenuImage, kMenuOverImage, kMenuPressedImage, 0);
    button->SetReleaseCallback(onClick);
    mMenuScene->SetContent(clip, std::make_shared<TWidgetControler>(button));
    // The widget itself is marked hidden but still takes hits, so the entry stays clickable as
    // clip content. The Widget:: prefix calls the base version directly, without virtual dispatch.
    button->Widget::SetVisible(false);
    button->SetHitTestWhenHidden(true);
    button->SetEnterCallback([this] { PlayOver(); });
    return button;
}

// Makes a button without pictures over the whole game area. It starts letting clicks through;
// turning on its hit test while hidden makes it catch them, and turning that off opens the menu
// again.
std::shared_ptr<ButtonEx> TMenuScreen::CreateBlocker()
{
    int width = 0;
    int height = 0;
    GetGameSize(width, height);
    std::shared_ptr<ButtonEx> blocker = CreateLayerButton(nullptr, nullptr, nullptr, 0);
    // Without pictures there is no shape to test against, so the full rectangle has to count.
    blocker->SetUseHitMask(false);
    blocker->Resize(IRect(0, 0, width, height));
    blocker->SetRect(IRect(0, 0, width, height));
    blocker->Widget::SetVisible(false);
    blocker->SetHitTestWhenHidden(false);
    return blocker;
}

// Builds the whole menu and may run many times in the life of one screen. Only the first part
// repeats while the group loads; from ReleaseWidgets on, the steps depend on each other: old
// widgets out, scene loaded, buttons into its clips, then the animations that move those clips.
void TMenuScreen::SceneInit()
{
    // The buttons take their sizes from the group's pictures: a build before the loader has them waits a frame.
    NameList groups;
    NameList atlases;
    GetResourceGroups(groups, atlases);
    if (!AreHeldGroupsLoaded(*this, groups)) {
        // Tries again through a new command with no delay, and returns before anything has been
        // changed, so a repeated wait leaves no half-built menu.
        AddCommand(nsFunctionInfo::Transient([this] { SceneInit(); }), 0.0f, 0.0f, false);
        return;
    }
    mCreateFrameOpen = false;
    if (const std::shared_ptr<MusicInterface> music = System::GetMusicInterface())
        SelectNotedPlaylist(*music, GetClassName());
    ReleaseWidgets();

    mMenuScene = Scene::Create();
    mMenuScene->SetOwner(this);
    mMenuScene->Load(kSceneFile);
    SetScene(mMenuScene.get());

    mPlayButton = CreateMenuEntry("_root.Menu.button1", [this] { OnPlay(); });
    mSettingsButton = CreateMenuEntry("_root.Menu.button2", [this] { OpenSettings(); });
    mQuitButton = CreateMenuEntry("_root.Menu.button3", [this] { OnQuit(); });
    mTrophiesButton = CreateMenuEntry("_root.Bar.button4", [this] { OnTrophies(); });
    mCreditsButton = CreateMenuEntry("_root.Bar.button5", [this] { OnCredits(); });

    mScreenBlocker = CreateBlocker();
    // While this blocker catches clicks, a press on it gives the focus back to the menu.
    mScreenBlocker->mLeftPressCallback = [this] { FocusMenu(); };

    CreateNameFrameWidgets();

    mQuestionBlocker = CreateBlocker();

    mYesButton = CreateLayerButton("IMAGE_MM_OK_SIGN", "IMAGE_MM_OK_SIGN_H", "IMAGE_MM_OK_SIGN_O", 0);
    mNoButton = CreateLayerButton("IMAGE_MM_FAIL_SIGN", "IMAGE_MM_FAIL_SIGN_H", "IMAGE_MM_FAIL_SIGN_O", 0);
    mYesButton->SetReleaseCallback([this] { OnQuitYes(); });
    mNoButton->SetReleaseCallback([this] { OnQuitNo(); });
    mMenuScene->SetContent("_root.YESNO.YES_CLIP.YesBtn", std::make_shared<TWidgetControler>(mYesButton));
    mMenuScene->SetContent("_root.YESNO.NO_CLIP.NoBtn", std::make_shared<TWidgetControler>(mNoButton));
    // The answers start neither shown nor clickable. ShowQuitQuestion switches both properties
    // together; changing one alone would leave an unseen button taking clicks or a visible one
    // ignoring them.
    for (const std::shared_ptr<ButtonEx>& button : {mYesButton, mNoButton}) {
        button->Widget::SetVisible(false);
        button->SetHitTestWhenHidden(false);
    }

    if (mNameEdit)
        AddManagedWidget(mNameEdit.get(), mWidgetManager);
    AddManagedWidget(mOkButton.get(), mWidgetManager);
    AddManagedWidget(mCancelButton.get(), mWidgetManager);

    mChangeProfileButton =
        CreateLayerButton("IMAGE_MM_CHANGE_PRF", "IMAGE_MM_CHANGE_PRF_OVER", "IMAGE_MM_CHANGE_PRF_ON", 0);
    mChangeProfileButton->SetReleaseCallback([this] { OnChangeProfile(); });
    mMenuScene->SetContent("_root.PlayerNameFrame.Button", std::make_shared<TWidgetControler>(mChangeProfileButton));
    mChangeProfileButton->Widget::SetVisible(false);
    mChangeProfileButton->SetHitTestWhenHidden(false);
    mChangeProfileButton->SetEnterCallback([this] { PlayOver(); });

    // The menu starts 350 to the right and moves at -700 a second for 0.5 seconds: 350 - 700 * 0.5
    // = 0, its place in the scene. Changing the offset, speed or time alone would leave it beside
    // that place.
    if (const std::shared_ptr<ClipBase> menu = mMenuScene->GetClip("_root.Menu")) {
        menu->Translate(350.0f, 0.0f);
        const CommandPtr move = StartMove(menu, -700.0f, 0.0f, 0.5f, 0.0f, false);
        auto waver = std::make_shared<TWaver>();
        waver->mAmplitudeX = -30.0f;
        waver->mSpeedX = 10.0f;
        waver->SetXDamping(0.025f);
        waver->SetFinishFunction([this] { OnMenuSettled(); });
        // The waver is attached only when the slide has ended, so the two do not act on the menu
        // together. The lambda holds both by shared pointer, which keeps them alive until then.
        // Without a move the waver is not attached, and its finish call to OnMenuSettled does not
        // come from here.
        if (move)
            move->AddFinishFunction(nsFunctionInfo::Transient([menu, waver] {
                waver->Reset();
                menu->SetTransModifier(waver);
            }));
    }
    // Each slide's speed times its duration cancels its starting offset: the bar starts at 900 and
    // travels -900 * 1 = -900, ending at 0, and the frames do the same with 30.
    SlideIn("_root.Bar", 900.0f, 0.0f, -900.0f, 0.0f, 1.0f);
    SlideIn("_root.Frame2", 0.0f, -30.0f, 0.0f, 30.0f, 1.0f);
    SlideIn("_root.Frame1", -30.0f, 0.0f, 30.0f, 0.0f, 1.0f);
    SlideIn("_root.Frame3", 30.0f, 0.0f, -30.0f, 0.0f, 1.0f);

    // The list reports back through callbacks that capture this screen. It is told not to show
    // before it joins the managed widgets.
    mProfileList = std::make_shared<ChooseProfileWidget>();
    mProfileList->SetOnNewProfile([this] { ShowCreateProfileFrame(true); });
    mProfileList->SetOnProfileChosen([this] { ShowPlayerNameFrame(); });
    mProfileList->SetOnClosed([this] { OnProfileListClosed(); });
    mProfileList->Show(false, false);
    AddManagedWidget(mProfileList.get(), mWidgetManager);

    mSettingsDialog = std::make_shared<SettingsDialog>();
    AddManagedWidget(mSettingsDialog.get(), mWidgetManager);
    mSettingsDialog->SetVisible(false);

    // Each build asks for the profile check again. It is queued with a delay, but OnPlay and
    // OnTrophies call it themselves first, so a quick click does not act before it.
    mProfileChecked = false;
    AddCommand(nsFunctionInfo::Transient([this] { RunPendingProfileCheck(); }), 0.0f, kProfileCheckDelay, false);
    // Shown again (after a location, the credits or the trophy room) the menu was added under a new, full cover
    // that nothing else lifts; the first build closed its cover at once.
    if (const std::shared_ptr<TWidgetFader> cover = GetCover(); cover && cover->mVisible)
        StartCoverFadeOut();
}

// Shifts the clip by (dx, dy) and moves it at (vx, vy) a second. To end where the scene placed it,
// dx + vx * seconds must be 0, and likewise for dy. A missing clip is skipped.
void TMenuScreen::SlideIn(const char* path, float dx, float dy, float vx, float vy, float seconds)
{
    const std::shared_ptr<ClipBase> clip = mMenuScene ? mMenuScene->GetClip(path) : nullptr;
    if (!clip)
        return;
    clip->Translate(dx, dy);
    StartMove(clip, vx, vy, seconds, 0.0f, false);
}

void TMenuScreen::OnMenuSettled()
{
    // The glow's minimum is lowered to 0 for its first fade-in, so it comes up from nothing. Once
    // the fade-in time has passed, the saved minimum is put back for the fades that follow.
    if (const std::shared_ptr<TFaderInf> glow = StartFader("_root.Menu.menu_glow", 0.0f, false)) {
        const float minimum = glow->GetMinValue();
        glow->SetMinValue(0.0f);
        glow->Start();
        // The command holds the fader weakly, so a fader that has gone by then is simply left out.
        std::weak_ptr<TFaderInf> weak = glow;
        AddCommand(nsFunctionInfo::Transient([weak, minimum] {
                       if (const std::shared_ptr<TFaderInf> fader = weak.lock())
                           fader->SetMinValue(minimum);
                   }),
                   0.0f, glow->GetFadeInTime(), false);
    }
    for (const char* glow : kGlows)
        StartFader(glow, 0.0f, false);
    FireParticles("_root.Menu.part_above");
    // The intro screen goes only now, when the menu has arrived and settled.
    if (GameApp* app = GetGameApp())
        app->ReleaseIntroScreen();
}

// ---------------------------------------------------------------- per frame, drawing, keys

void TMenuScreen::Draw(Graphics* g)
{
    // The scene is drawn first, then the base's drawing, then the overlay, so each lies over the
    // one before.
    if (mMenuScene)
        mMenuScene->Draw(g);
    GamesBase::Draw(g);
    // As every scene: the texts it shows (a notice about the saves) over the menu.
    DrawOverlay(GuiGraphics::GetInstance(g));
}

void TMenuScreen::KeyChar(int ch)
{
    if (mNameEdit && mNameEdit->mVisible)
        mNameEdit->KeyChar(ch);
}

// A visible name field gets every key first. Escape stops there, because passing it on would ask
// the quit question twice; other keys also go on to the base.
void TMenuScreen::KeyDown(int key)
{
    if (mNameEdit && mNameEdit->mVisible) {
        // The field asks the quit question itself on Escape.
        mNameEdit->KeyDown(key);
        if (key == 27)
            return;
    }
    if (key == 27) {
        // Escape over the settings closes them, and nothing more.
        if (mSettingsDialog && mSettingsDialog->mVisible) {
            mSettingsDialog->Close();
            return;
        }
        OnQuit();
        return;
    }
    GamesBase::KeyDown(key);
}

// ---------------------------------------------------------------- menu entries

void TMenuScreen::OpenSettings()
{
    PlayClick();
    if (mSettingsDialog)
        mSettingsDialog->SetVisible(true);
}

// The question opens first and the profile is saved at once, whatever the answer will be.
void TMenuScreen::OnQuit()
{
    PlayClick();
    ShowQuitQuestion(true);
    SaveCurrentProfile();
}

bool TMenuScreen::IsQuitQuestionShown() const { return mYesButton && mYesButton->mVisible; }

// Shows or hides the question. Both ways close the new-profile frame, the settings and the profile
// list, so nothing competes with the answers; what returns after No is decided in OnQuitNo.
void TMenuScreen::ShowQuitQuestion(bool show)
{
    // Over the new-profile frame (on the first start the only way out) the question takes the frame's place;
    // No brings it back with the name typed so far.
    if (show && mCreateFrameOpen) {
        mFrameUnderQuestion = true;
        mNameUnderQuestion = mNameEdit ? mNameEdit->GetText() : std::wstring();
    }
    ShowCreateProfileFrame(false);
    if (mSettingsDialog)
        mSettingsDialog->SetVisible(false);
    if (mProfileList)
        mProfileList->Show(false, false);
    SetClipVisible("_root.YESNO", show);
    if (mQuestionBlocker)
        mQuestionBlocker->SetHitTestWhenHidden(show);
    for (const std::shared_ptr<ButtonEx>& button : {mYesButton, mNoButton}) {
        if (!button)
            continue;
        button->Widget::SetVisible(show);
        button->SetHitTestWhenHidden(show);
    }
    // The order matters: the blocker is raised first and the answers after it, so Yes and No end
    // above the blocker while everything else stays under it.
    if (show && mWidgetManager != nullptr)
        for (const std::shared_ptr<ButtonEx>& widget : {mQuestionBlocker, mYesButton, mNoButton})
            if (widget)
                mWidgetManager->BringToFront(widget.get());
}

void TMenuScreen::OnQuitYes()
{
    PlayClick();
    CloseScene();
}

// The question is taken down before anything is put back, since hiding it also closes the
// new-profile frame. With no frame noted, the player name frame is shown instead.
void TMenuScreen::OnQuitNo()
{
    PlayClick();
    ShowQuitQuestion(false);
    if (mFrameUnderQuestion) {
        // Cleared at once, so a later No without the frame does not bring it back.
        mFrameUnderQuestion = false;
        ShowCreateProfileFrame(true);
        // Set after the frame is shown, so the kept name has the last word over whatever text the
        // field has then.
        if (mNameEdit)
            mNameEdit->SetText(mNameUnderQuestion);
        return;
    }
    ShowPlayerNameFrame();
}

// Nothing closes at once: after the leave delay the menu is popped first and the save and quit
// follow, so SaveAndQuit no longer finds this screen on the stack.
void TMenuScreen::CloseScene()
{
    const float delay = GetLeaveDelay();
    AddCommand(nsFunctionInfo::Transient([this] {
                   // Both steps read the application, not this screen: popping it may release it.
                   GameApp* app = GetGameApp();
                   if (app == nullptr)
                       return;
                   app->PopScreen();
                   app->SaveAndQuit();
               }),
               0.0f, delay, false);
}

// Without a current profile the click does nothing, not even a sound. Otherwise the blocker stops
// further clicks during the leave delay, which could queue a second room.
void TMenuScreen::OnTrophies()
{
    RunPendingProfileCheck();
    if (!GetCurrentProfile())
        return;
    PlayClick();
    if (mScreenBlocker)
        mScreenBlocker->SetHitTestWhenHidden(true);
    MivoAppBase* app = mApp != nullptr ? mApp : GetMivoApp();
    if (app == nullptr)
        return;
    // The room is made now and pushed later; the command's copy of the pointer keeps it alive in
    // between. The command captures the application and not this screen.
    std::shared_ptr<TTrophyRoom> room = std::make_shared<TTrophyRoom>(app);
    AddCommand(nsFunctionInfo::Transient([app, room] { app->PushScreen(room, true); }), 0.0f, GetLeaveDelay(),
               false);
}

void TMenuScreen::OnCredits()
{
    PlayClick();
    MivoAppBase* app = mApp != nullptr ? mApp : GetMivoApp();
    if (app == nullptr)
        return;
    // The cutscene gets its group, atlas and fade before it is queued, so it is fully set up when
    // the push comes.
    auto credits = std::make_shared<Cutscene>(app, "properties\\Cutscenes\\Credits.xml",
                                              "properties\\SceneCutsceneCredits.xml");
    credits->AddResourceGroup("Credits");
    credits->AddAtlas("properties/atlases/Credits_atlas.xml");
    credits->SetFade(true);
    AddCommand(nsFunctionInfo::Transient([app, credits] { app->PushScreen(credits, true); }), 0.0f,
               GetLeaveDelay(), false);
}

// ---------------------------------------------------------------- location factory and play

bool TMenuScreen::CreateLocationByName(const char* className)
{
    if (className == nullptr)
        return false;
    MivoAppBase* app = mApp != nullptr ? mApp : GetMivoApp();
    std::shared_ptr<GamesBase> scene;
    // Every row is tried, byte for byte and case-sensitive; at most one matches.
    for (const std::string& row : GameApp::GetLocationClassNames())
        if (std::strcmp(className, row.c_str()) == 0)
            scene = LocationFactory::Create(row, app);
    GameApp* game = GetGameApp();
    if (!scene || game == nullptr)
        return false;
    if (mScreenBlocker)
        mScreenBlocker->SetHitTestWhenHidden(true);
    game->SwitchToLocation(scene);
    return true;
}

// Gives false for no profile, an empty or unknown location name, or a creator that makes nothing,
// which lets OnPlay fall back to a new game.
bool TMenuScreen::Play()
{
    const std::shared_ptr<PlayerProfile> profile = GetCurrentProfile();
    if (!profile)
        return false;
    return CreateLocationByName(profile->GetCurrentLocation().c_str());
}

void TMenuScreen::OnPlay()
{
    // Run before the profile is read, because the check may still be waiting for its delay.
    RunPendingProfileCheck();
    if (!GetCurrentProfile())
        return;
    PlayClick();
    if (Play())
        return;
    // Nothing stored, or a name of no row: a new game.
    GameApp* game = GetGameApp();
    // Takes the first name of the location order straight to the factory. The profile's stored
    // location is not rewritten here.
    const std::shared_ptr<GamesBase> first =
        LocationFactory::Create(kLocationClassNames.front(), mApp != nullptr ? mApp : GetMivoApp());
    if (!first || game == nullptr)
        return;
    // The same hand-over as in CreateLocationByName: clicks are blocked first, as the menu stays
    // up until the location is pushed after the leave delay.
    if (mScreenBlocker)
        mScreenBlocker->SetHitTestWhenHidden(true);
    game->SwitchToLocation(first);
}

} // namespace Mivo
