// TStandInLocation and the factory's creators for the twelve rows, each building its stand-in.
#include "game/locations/StandInLocation.h"

#include "app/MivoAppBase.h"
#include "bindings/BoundCall.h"
#include "game/core/ProfileAccess.h"
#include "game/frontend/GameApp.h"
#include "game/frontend/HeldGroups.h"
#include "game/frontend/LocationFactory.h"
#include "game/frontend/MenuWidget.h"
#include "game/frontend/NotebookData.h"
#include "graphics/GuiGraphics.h"
#include "resources/ResourceManager.h"
#include "scene/Clip.h"
#include "scene/Scene.h"
#include "scene/WidgetContents.h"
#include "widgets/ButtonEx.h"
#include "widgets/WidgetManager.h"

#include <algorithm>

namespace Mivo {

namespace {

struct sStandInRow {
    const char* mClassName;
    const char* mLocationId;
    // The minigames its objects open, the first one the hint points at.
    std::vector<sStandInLauncher> mLaunchers;
};

// In the factory's order; the last row hands over to the first. Every location is a real one now: the rows give
// the tests' stand-ins their place and their successor.
const std::vector<sStandInRow>& Rows()
{
    static const std::vector<sStandInRow> rows = {
        {"TLocationA", "A", {}},  {"TLocationB", "B", {}},  {"TMemoBoard", "C", {}}, {"TLocationD", "D1", {}},
        {"TLocationE", "E1", {}}, {"TLocationF", "F", {}},  {"TLocationG", "G1", {}}, {"TLocationH", "H1", {}},
        {"TLocationI", "I1", {}}, {"TLocationJ", "J", {}},  {"TLocationK", "K1", {}}, {"TLocationL", "L", {}},
    };
    return rows;
}

} // namespace

std::shared_ptr<TStandInLocation> TStandInLocation::CreateForRow(MivoAppBase* app, const std::string& className)
{
    const std::vector<sStandInRow>& rows = Rows();
    for (size_t row = 0; row < rows.size(); ++row)
        if (rows[row].mClassName == className)
            return std::make_shared<TStandInLocation>(app, rows[row].mClassName, rows[row].mLocationId,
                                                      rows[(row + 1) % rows.size()].mClassName, rows[row].mLaunchers);
    return nullptr;
}

TStandInLocation::TStandInLocation() = default;

TStandInLocation::TStandInLocation(MivoAppBase* app, const std::string& className, const std::string& locationId,
                                   const std::string& nextClassName, std::vector<sStandInLauncher> launchers)
    : GamesBase(app), mClassName(className), mLocationId(locationId), mNextClassName(nextClassName),
      mLaunchers(std::move(launchers))
{
    if (ResourceManager* resources = GetGlobalResourceManager())
        SetFont(resources->FindFont("FONT_DEFAULT"));
}

TStandInLocation::~TStandInLocation() = default;

void TStandInLocation::AddedToManager(WidgetManager* manager)
{
    GamesBase::AddedToManager(manager);
    StartSceneInit();
}

void TStandInLocation::GetResourceGroups(NameList& groups, NameList& /*atlases*/)
{
    // The shared buttons, and this location's own background only.
    groups.push_back("TestLocations");
    mOwnGroup = "TestLocations_" + mClassName;
    groups.push_back(mOwnGroup.c_str());
}

void TStandInLocation::StartSceneInit()
{
    mReset();
    AddCommand(nsFunctionInfo::Transient([this] { SceneInit(); }), 0.0f, 0.0f, false);
}

void TStandInLocation::SceneInit()
{
    // The scene's pictures come from the group: a build before the loader has them waits a frame.
    NameList groups;
    NameList atlases;
    GetResourceGroups(groups, atlases);
    if (!AreHeldGroupsLoaded(*this, groups)) {
        AddCommand(nsFunctionInfo::Transient([this] { SceneInit(); }), 0.0f, 0.0f, false);
        return;
    }
    std::vector<std::shared_ptr<ButtonEx>> old = mObjectButtons;
    old.push_back(mNextButton);
    for (const std::shared_ptr<ButtonEx>& button : old) {
        if (!button)
            continue;
        if (mWidgetManager != nullptr && mWidgetManager->HasWidget(button.get()))
            mWidgetManager->RemoveWidget(button.get());
        mManagedWidgets.erase(std::remove(mManagedWidgets.begin(), mManagedWidgets.end(), button.get()),
                              mManagedWidgets.end());
    }
    mObjectButtons.clear();
    mOwnScene = Scene::Create();
    mOwnScene->SetOwner(this);
    mOwnScene->Load(kSceneFolder + mClassName + ".xml");
    SetScene(mOwnScene.get());
    if (mMenu) {
        mOwnScene->SetContent("_root.Menu", mMenu);
        mMenu->Init();
        mMenu->SetMode(1);
    }
    if (MivoAppBase* app = mApp != nullptr ? mApp : GetMivoApp())
        if (const std::shared_ptr<NotebookInfo> notebook = app->GetNotebookData())
            notebook->MarkLocationDiscovered(mLocationId);

    // The objects are the scene's clips; their pictures draw through the buttons, which take clicks anywhere
    // on them.
    auto object = [this](const std::string& clip, const char* image, std::function<void()> onClick) {
        std::shared_ptr<ButtonEx> button = CreateLayerButton(image, image, image, 0);
        button->SetUseHitMask(false);
        button->Widget::SetVisible(false);
        button->SetHitTestWhenHidden(true);
        button->SetReleaseCallback(std::move(onClick));
        mOwnScene->SetContent(clip, std::make_shared<TWidgetControler>(button));
        return button;
    };
    mNextButton = object("_root.Next", "IMAGE_TESTLOC_NEXT", [this] { HandOver(); });
    for (const sStandInLauncher& launcher : mLaunchers) {
        const std::string clip = launcher.mObject;
        mObjectButtons.push_back(object(clip, "IMAGE_TESTLOC_MINIGAME", [this, clip] { Launch(clip); }));
    }
    BeginScene(false);
    // The scene comes out from under its cover, as every location does at its start.
    StartCoverFadeOut();
}

void TStandInLocation::HandOver()
{
    if (mNextButton)
        mNextButton->SetHitTestWhenHidden(false);
    PlaySound("SND_COMMON_NEXT_LOCATION");
    StatsReportLocationFinished(this, true);
    auto* app = dynamic_cast<GameApp*>(mApp != nullptr ? mApp : GetMivoApp());
    const std::shared_ptr<GamesBase> next = LocationFactory::Create(mNextClassName, app);
    if (app == nullptr || !next)
        return;
    app->SwitchToLocation(next);
    // After the push that the hand-over queued: this location leaves the stack, the menu stays under the next.
    AddCommand(nsFunctionInfo::Transient([this] { LeaveScreen(); }), 0.0f, GetLeaveDelay(), false);
}

void TStandInLocation::Launch(const std::string& object)
{
    MivoAppBase* app = mApp != nullptr ? mApp : GetMivoApp();
    if (app == nullptr || !mMinigame.expired())
        return;
    const auto launcher = std::find_if(mLaunchers.begin(), mLaunchers.end(),
                                       [&](const sStandInLauncher& entry) { return entry.mObject == object; });
    if (launcher == mLaunchers.end())
        return;
    // The location may have left the stack before the minigame finishes.
    const std::weak_ptr<Widget> self = GetSelfRef();
    const std::shared_ptr<GamesBase> game = launcher->mLaunch(app, [self] {
        if (const std::shared_ptr<Widget> location = self.lock())
            ++static_cast<TStandInLocation*>(location.get())->mMinigameWins;
    });
    if (!game)
        return;
    mMinigame = game;
    app->PushScreen(game, false);
}

std::shared_ptr<ButtonEx> TStandInLocation::GetObjectButton(const std::string& object) const
{
    for (size_t i = 0; i < mLaunchers.size() && i < mObjectButtons.size(); ++i)
        if (mLaunchers[i].mObject == object)
            return mObjectButtons[i];
    return nullptr;
}

bool TStandInLocation::ShowHint()
{
    // The next thing to do: the location's first minigame until one is won, then the way on.
    std::string object = "_root.Next";
    if (mMinigameWins == 0 && !mLaunchers.empty())
        object = mLaunchers.front().mObject;
    const std::shared_ptr<ClipBase> clip = mOwnScene ? mOwnScene->GetClip(object) : nullptr;
    if (!clip || !mMenu)
        return false;
    const MivoVector2 at = clip->GetTranslationAbsolute();
    mMenu->ShowHoleParticles(at.x, at.y, true);
    const std::weak_ptr<TMenuIntereface> menu = mMenu;
    AddCommand(nsFunctionInfo::Transient([menu] {
                   if (const std::shared_ptr<TMenuIntereface> hud = menu.lock())
                       hud->ShowHoleParticles(0.0f, 0.0f, false);
               }),
               0.0f, kHintSeconds, false);
    return true;
}

void TStandInLocation::OnQuestionButton()
{
    // As a location's question button plays its scene's intro: what this place is and what it offers.
    ShowPanel(kHelpTextPrefix + mClassName, kHelpSeconds, kHelpFade, nullptr);
}

void TStandInLocation::CloseScene()
{
    AddCommand(nsFunctionInfo::Transient([this] { LeaveScreen(); }), 0.0f, GetLeaveDelay(), false);
}

void TStandInLocation::Draw(Graphics* g)
{
    if (mOwnScene)
        mOwnScene->Draw(g);
    DrawParticles(g);
    DrawOverlay(GuiGraphics::GetInstance(g));
    GamesBase::Draw(g);
}

} // namespace Mivo
