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
#include "game/minigames/TrapMiniGame.h"
#include "game/minigames/TwoMatchingMinigame.h"
#include "game/minigames/Wheels2D.h"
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
    // The letter of the wheels minigame the location opens, empty for none.
    const char* mWheelsLetter = "";
    // The letter of the trap minigame the location opens, empty for none.
    const char* mTrapLetter = "";
    // The instance of the two-matching minigame the location opens, empty for none.
    const char* mMatchingInstance = "";
};

// In the factory's order; the last row hands over to the first.
const sStandInRow kRows[] = {
    {"TLocationA", "A"},
    {"TLocationB", "B"},
    {"TMemoBoard", "C"},
    {"TLocationD", "D1", "D", "", "First"},
    {"TLocationE", "E1", "", "", "Second"},
    {"TLocationF", "F", "", "", "Third"},
    {"TLocationG", "G1"},
    {"TLocationH", "H1", "", "H"},
    {"TLocationI", "I1", "", "I"},
    {"TLocationJ", "J"},
    {"TLocationK", "K1", "K", "", "Fourth"},
    {"TLocationL", "L", "", "L"},
};
constexpr size_t kRowCount = sizeof(kRows) / sizeof(kRows[0]);

std::shared_ptr<GamesBase> CreateStandIn(size_t row, MivoAppBase* app)
{
    const sStandInRow& entry = kRows[row];
    return std::make_shared<TStandInLocation>(app, entry.mClassName, entry.mLocationId,
                                              kRows[(row + 1) % kRowCount].mClassName, entry.mWheelsLetter,
                                              entry.mTrapLetter, entry.mMatchingInstance);
}

template <size_t Row>
std::shared_ptr<GamesBase> CreateRow(MivoAppBase* app)
{
    return CreateStandIn(Row, app);
}

const LocationRegistrar kRegistrars[] = {
    {kRows[0].mClassName, &CreateRow<0>},   {kRows[1].mClassName, &CreateRow<1>},
    {kRows[2].mClassName, &CreateRow<2>},   {kRows[3].mClassName, &CreateRow<3>},
    {kRows[4].mClassName, &CreateRow<4>},   {kRows[5].mClassName, &CreateRow<5>},
    {kRows[6].mClassName, &CreateRow<6>},   {kRows[7].mClassName, &CreateRow<7>},
    {kRows[8].mClassName, &CreateRow<8>},   {kRows[9].mClassName, &CreateRow<9>},
    {kRows[10].mClassName, &CreateRow<10>}, {kRows[11].mClassName, &CreateRow<11>},
};

} // namespace

TStandInLocation::TStandInLocation() = default;

TStandInLocation::TStandInLocation(MivoAppBase* app, const std::string& className, const std::string& locationId,
                                   const std::string& nextClassName, const std::string& minigameLetter,
                                   const std::string& trapLetter, const std::string& matchingInstance)
    : GamesBase(app), mClassName(className), mLocationId(locationId), mNextClassName(nextClassName),
      mMinigameLetter(minigameLetter), mTrapLetter(trapLetter), mMatchingInstance(matchingInstance)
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
    for (const std::shared_ptr<ButtonEx>& old : {mNextButton, mMinigameButton, mMatchingButton}) {
        if (!old)
            continue;
        if (mWidgetManager != nullptr && mWidgetManager->HasWidget(old.get()))
            mWidgetManager->RemoveWidget(old.get());
        mManagedWidgets.erase(std::remove(mManagedWidgets.begin(), mManagedWidgets.end(), old.get()),
                              mManagedWidgets.end());
    }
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

    mNextButton = CreateLayerButton("IMAGE_TESTLOC_NEXT", "IMAGE_TESTLOC_NEXT", "IMAGE_TESTLOC_NEXT", 0);
    mNextButton->SetUseHitMask(false);
    mNextButton->Widget::SetVisible(false);
    mNextButton->SetHitTestWhenHidden(true);
    mNextButton->SetReleaseCallback([this] { HandOver(); });
    mOwnScene->SetContent("_root.Next", std::make_shared<TWidgetControler>(mNextButton));
    if (!mMinigameLetter.empty() || !mTrapLetter.empty()) {
        mMinigameButton = CreateLayerButton("IMAGE_TESTLOC_MINIGAME", "IMAGE_TESTLOC_MINIGAME", "IMAGE_TESTLOC_MINIGAME", 0);
        mMinigameButton->SetUseHitMask(false);
        mMinigameButton->Widget::SetVisible(false);
        mMinigameButton->SetHitTestWhenHidden(true);
        mMinigameButton->SetReleaseCallback([this] { LaunchMinigame(); });
        mOwnScene->SetContent("_root.Minigame", std::make_shared<TWidgetControler>(mMinigameButton));
    }
    if (!mMatchingInstance.empty()) {
        mMatchingButton =
            CreateLayerButton("IMAGE_TESTLOC_MINIGAME", "IMAGE_TESTLOC_MINIGAME", "IMAGE_TESTLOC_MINIGAME", 0);
        mMatchingButton->SetUseHitMask(false);
        mMatchingButton->Widget::SetVisible(false);
        mMatchingButton->SetHitTestWhenHidden(true);
        mMatchingButton->SetReleaseCallback([this] { LaunchMatching(); });
        mOwnScene->SetContent("_root.Matching", std::make_shared<TWidgetControler>(mMatchingButton));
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

void TStandInLocation::LaunchMinigame()
{
    MivoAppBase* app = mApp != nullptr ? mApp : GetMivoApp();
    if (app == nullptr || !mMinigame.expired())
        return;
    if (!mTrapLetter.empty()) {
        auto trap = std::make_shared<TrapMiniGame>(app, mTrapLetter);
        trap->SetOnWin([this] { ++mMinigameWins; });
        trap->SetOnClose([] {});
        mMinigame = trap;
        app->PushScreen(trap, false);
        return;
    }
    if (mMinigameLetter.empty())
        return;
    auto wheels = std::make_shared<TMinigameWheels2D>(app, mMinigameLetter);
    wheels->SetWinCallback([this] { ++mMinigameWins; });
    wheels->SetExitCallback([](int) {});
    mMinigame = wheels;
    app->PushScreen(wheels, false);
}

void TStandInLocation::LaunchMatching()
{
    MivoAppBase* app = mApp != nullptr ? mApp : GetMivoApp();
    if (app == nullptr || mMatchingInstance.empty() || !mMinigame.expired())
        return;
    auto matching = std::make_shared<TwoMatchingMinigame>(app, mMatchingInstance);
    // The location may have left the stack before the minigame finishes.
    const std::weak_ptr<Widget> self = GetSelfRef();
    matching->SetOnFinished([self](int) {
        if (const std::shared_ptr<Widget> location = self.lock())
            ++static_cast<TStandInLocation*>(location.get())->mMinigameWins;
    });
    mMinigame = matching;
    app->PushScreen(matching, false);
}

bool TStandInLocation::ShowHint()
{
    // The next thing to do: the location's minigame until it is won once, then the way on.
    const char* object = "_root.Next";
    if (mMinigameWins == 0 && mMinigameButton)
        object = "_root.Minigame";
    else if (mMinigameWins == 0 && mMatchingButton)
        object = "_root.Matching";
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
