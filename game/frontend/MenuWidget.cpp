// The in-game menu without its HUD: the owner's font and cover, the mode, points, input blocks, callbacks
// that run at once, the saved state and the spawner.
#include "game/frontend/MenuWidget.h"

#include "bindings/FunctionInfoRecord.h"
#include "game/core/GamesBase.h"
#include "resources/ResourceManager.h"
#include "scene/Scene.h"
#include "scene/SceneArchive.h"

#include <boost/serialization/base_object.hpp>
#include <boost/serialization/nvp.hpp>

namespace Mivo {

namespace {

// Shared by every menu, so a recharge started in one scene goes on in the next.
float gHintRechargeLeft = 0.0f;

// A static inside a function is built at its first use, so a spawner can be registered even while
// other files' globals are still being set up.
std::shared_ptr<TMenuWidgetSpawner>& Spawner()
{
    static std::shared_ptr<TMenuWidgetSpawner> spawner;
    return spawner;
}

} // namespace

// Without an owner the constructor only sets the fields. Otherwise the owner's font and cover are
// changed, and a null cover id becomes an empty one.
TMenuIntereface::TMenuIntereface(GamesBase* owner, const char* fontId, const char* coverImageId)
    : mOwner(owner), mMode(0), mModeTransition(false), mPoints(0), mInputBlocks(0), mProgressEnabled(true)
{
    if (owner == nullptr)
        return;
    ResourceManager* resources = GetGlobalResourceManager();
    // A font that is not loaded leaves the owner's font as it is.
    if (resources != nullptr && fontId != nullptr)
        if (Font* font = resources->FindFont(fontId))
            owner->SetFont(font);
    owner->SetCoverImageId(coverImageId != nullptr ? coverImageId : "");
}

TMenuIntereface::~TMenuIntereface() = default;

void TMenuIntereface::Draw(Graphics* /*g*/, const MivoTransform2D& /*m*/) {}

// Only stores the flag that SetMode tests. A menu already in mode 2 stays in it.
void TMenuIntereface::SetProgressVisible(bool visible)
{
    mProgressEnabled = visible;
}

// Mode 2 is refused while progress is disabled, and the refusal leaves the transition flag and the
// stored handler as they were. Any accepted mode drops both.
void TMenuIntereface::SetMode(int mode)
{
    if (!mProgressEnabled && mode == 2)
        return;
    mModeTransition = false;
    mMode = mode;
    mModeDone = nullptr;
}

// The handler runs before this returns, even if SetMode refused the mode, so it must not take the
// new mode for granted.
void TMenuIntereface::ChangeMode(int mode, const Callback& done)
{
    SetMode(mode);
    if (done)
        done();
}

int TMenuIntereface::GetMode() const
{
    return mMode;
}

// The handler is dropped and never called here, so nothing may wait for it with this class.
void TMenuIntereface::StartTimer(float /*seconds*/, const Callback& /*onTimeEnd*/) {}

bool TMenuIntereface::RestartTimer()
{
    return false;
}

void TMenuIntereface::PushInputBlock()
{
    ++mInputBlocks;
}

// The count stops at zero, so a surplus pop cannot cancel a later push. After two pushes, three
// pops return 1, 0 and 0.
int TMenuIntereface::PopInputBlock()
{
    if (mInputBlocks > 0)
        --mInputBlocks;
    return mInputBlocks;
}

void TMenuIntereface::SetProgress(float /*value*/) {}
void TMenuIntereface::RaiseWidgets() {}
void TMenuIntereface::UseHint() {}

// Returns the points just added, not the total: adding 10 to 5 stores 15 and returns 10.
int TMenuIntereface::AddPoints(int points)
{
    mPoints += points;
    return points;
}

void TMenuIntereface::SetPoints(int points)
{
    mPoints = points;
}

void TMenuIntereface::ShowHoleParticles(float /*x*/, float /*y*/, bool /*show*/) {}
void TMenuIntereface::FlashNote() {}
void TMenuIntereface::FlyToNotebook(float /*x*/, float /*y*/) {}
void TMenuIntereface::ShowTrophyPopup(const std::wstring& /*name*/) {}

// Callers have to be ready for a null scene.
std::shared_ptr<Scene> TMenuIntereface::GetScene() const
{
    return nullptr;
}

float TMenuIntereface::GetTimeLeft() const
{
    return 0.0f;
}

bool TMenuIntereface::IsMenuOpen() const
{
    return false;
}

bool TMenuIntereface::IsInputBlocked() const
{
    return mInputBlocks > 0;
}

bool TMenuIntereface::IsTrophyPopupShown() const
{
    return false;
}

void TMenuIntereface::BlockClicksFor(float /*seconds*/) {}
void TMenuIntereface::SetAllButtonsLocked(bool /*locked*/) {}

bool TMenuIntereface::IsTrophyButtonLocked() const
{
    // There is no trophies button yet.
    return true;
}

void TMenuIntereface::Init() {}
void TMenuIntereface::DrawOverlay(Graphics* /*g*/) {}

void TMenuIntereface::Update(float /*dt*/)
{
    if (mRunOnce) {
        // The handler is taken out and the member cleared before the call. It may therefore store
        // a new one in mRunOnce, which runs at the next update instead of being wiped.
        const Callback once = std::move(mRunOnce);
        mRunOnce = nullptr;
        once();
    }
}

void TMenuIntereface::OnKeyDown(int /*key*/) {}
void TMenuIntereface::SetSkipAllowed(bool /*allowed*/) {}
void TMenuIntereface::SetEndButtonLabel(bool /*skip*/) {}

void TMenuIntereface::RunCallback(const Callback& callback)
{
    if (callback)
        callback();
}

void TMenuIntereface::RunCallback2(const Callback& callback)
{
    if (callback)
        callback();
}

// There is no question here: the answer counts as yes, and onYes runs before this returns.
void TMenuIntereface::ConfirmWithYesNo(const Callback& onYes)
{
    if (onYes)
        onYes();
}

bool TMenuIntereface::IsPausingTime() const
{
    return false;
}

bool TMenuIntereface::IsQuestionScreenShown() const
{
    return false;
}

void TMenuIntereface::DrawYesNo(Graphics* /*g*/) {}
void TMenuIntereface::OnOwnerDetached() {}

// The order here must match load exactly. The handler is written only when the flag before it is
// true, and the mode goes out as int32_t to keep its width fixed.
void TMenuIntereface::save(boost::archive::binary_oarchive& ar) const
{
    const int32_t mode = mMode;
    ar << mode;
    ar << mModeTransition;
    ar << gHintRechargeLeft;
    if (mModeTransition)
        nsFunctionInfo::SaveFunctor(ar, mModeDone);
}

void TMenuIntereface::load(boost::archive::binary_iarchive& ar)
{
    ResetHintRecharge();
    int32_t mode = 0;
    bool transition = false;
    ar >> mode;
    ar >> transition;
    ar >> gHintRechargeLeft;
    // A mode change that was running finishes at the next update. Read in place: the loaded handler's object
    // is re-pointed at the live one later, through the address of this very member.
    if (transition)
        nsFunctionInfo::LoadFunction(ar, mRunOnce);
    // Comes last, and clears the transition flag and mModeDone but not mRunOnce, so the handler
    // just read survives until Update.
    SetMode(mode);
}

float TMenuIntereface::GetHintRechargeLeft()
{
    return gHintRechargeLeft;
}

// The value is shared, so this ends the recharge for every menu, not just one.
void TMenuIntereface::ResetHintRecharge()
{
    gHintRechargeLeft = 0.0f;
}

// With no owner the base constructor touches no font or cover, and mOwner stays null.
TMenuWidget::TMenuWidget() : TMenuIntereface(nullptr, nullptr, nullptr) {}

TMenuWidget::TMenuWidget(GamesBase* owner) : TMenuIntereface(owner, "FONT_DEFAULT", "IMAGE_BLACK_PIXEL") {}

void TMenuWidget::SetCustomDraw(bool custom)
{
    mCustomDraw = custom;
}

void TMenuWidget::ShowMinigameExit(bool /*show*/) {}

void TMenuWidget::HideMinigameEndButton() {}

// The index is ignored: there is one question scene, and the last one set replaces it.
void TMenuWidget::SetQuestionScene(int /*index*/, const std::shared_ptr<Scene>& scene)
{
    mQuestionScene = scene;
}

// Once a scene is held, a call without force returns even for another path or index. A failed load
// keeps the previous scene, since the new page is stored only after Load succeeds.
void TMenuWidget::LoadQuestionScene(const std::string& path, bool force, int index)
{
    if (mQuestionScene && !force)
        return;
    const std::shared_ptr<Scene> page = Scene::Create();
    page->SetOwner(mOwner);
    if (page->Load(path))
        SetQuestionScene(index, page);
}

// Passes on only the base part. The mode, the flag and the recharge go through save and load
// instead.
template <class Archive>
void TMenuIntereface::serialize(Archive& ar, const unsigned int)
{
    ar& boost::serialization::make_nvp("TRenderable", boost::serialization::base_object<TRenderable>(*this));
}

template <class Archive>
void TMenuWidget::serialize(Archive& ar, const unsigned int)
{
    ar& boost::serialization::make_nvp("TMenuIntereface",
                                       boost::serialization::base_object<TMenuIntereface>(*this));
}

// The serialize templates have their bodies in this file, so they must be instantiated here for
// other files to link against them.
MIVO_SCENE_ARCHIVE_INSTANTIATE(TMenuIntereface)
MIVO_SCENE_ARCHIVE_INSTANTIATE(TMenuWidget)

std::shared_ptr<TMenuWidget> TMenuWidgetSpawner::Spawn(GamesBase* owner)
{
    return std::make_shared<TMenuWidget>(owner);
}

// Replaces the spawner for all later calls. Menus already spawned are not affected.
void SetMenuWidgetSpawner(const std::shared_ptr<TMenuWidgetSpawner>& spawner)
{
    Spawner() = spawner;
}

// Null until one has been set, so the caller must test it. The returned copy keeps the spawner
// alive even if it is replaced meanwhile.
std::shared_ptr<TMenuWidgetSpawner> GetMenuWidgetSpawner()
{
    return Spawner();
}

} // namespace Mivo

MIVO_EXPORT_IMPLEMENT(Mivo::TMenuWidget)
