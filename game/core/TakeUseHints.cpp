// TakeUseGamesBase: the hint steps, their conditions over the done-step table, the spirals and circles that
// show a hint, and the saved form of steps and conditions.
#include "game/core/TakeUseGamesBase.h"

#include "app/GameEvents.h"
#include "base/IZoomManager.h"
#include "base/System.h"
#include "bindings/BoundCall.h"
#include "bindings/StoredPtrLoad.h"
#include "game/core/Inventory.h"
#include "game/core/Item.h"
#include "game/core/MenuWidget.h"
#include "scene/Clip.h"
#include "scene/ParticleContents.h"
#include "scene/Path.h"
#include "scene/PathWalker.h"
#include "scene/Scene.h"
#include "scene/SceneArchive.h"
#include "scene/TransformTree.h"
#include "scene/pyxParticleSystem.h"

#include <boost/archive/binary_iarchive.hpp>
#include <boost/archive/binary_oarchive.hpp>
#include <boost/serialization/base_object.hpp>
#include <boost/serialization/shared_ptr.hpp>
#include <boost/serialization/string.hpp>
#include <boost/serialization/weak_ptr.hpp>

namespace Mivo {

namespace {

constexpr float kPanTime = 0.5f;
// Equal to the radius of the first arc in kSpiral. ShowCirclingParticle likewise spawns its clip
// one radius left of the centre, so change this offset together with that radius.
constexpr float kSpiralOffset = 10.0f;

// (radius, start angle, sweep, speed): half circles winding outward, each a quarter pi seconds long.
struct sSpiralArc {
    float mRadius;
    float mStart;
    float mSweep;
    float mSpeed;
};
const sSpiralArc kSpiral[] = {{10, 0, 180, 40},    {20, 180, 180, 80},  {30, 0, 180, 120},  {40, 180, 180, 160},
                              {50, 0, 180, 200},   {50, 180, 180, 200}, {60, 0, 180, 240},  {60, 180, 180, 240}};

// The first object of that name in the table that passes the test, in index order.
template <class Test>
BaseObject* FindObject(const std::string& name, Test&& test)
{
    // The search resumes from the index found last, with -1 to begin, and a negative result ends
    // it. Several objects may share a name, which is why the test is applied to each match in
    // turn.
    for (int index = BaseObject::FindIndexByName(-1, name); index >= 0;
         index = BaseObject::FindIndexByName(index, name)) {
        BaseObject* object = BaseObject::GetByIndex(index);
        if (object != nullptr && test(*object))
            return object;
    }
    return nullptr;
}

// Takes the first match whatever its state, so callers check IsActive on it themselves. Later
// objects of the same name are not looked at.
BaseObject* FindFirst(const std::string& name)
{
    return FindObject(name, [](BaseObject&) { return true; });
}

} // namespace

// ---------------------------------------------------------------- steps

TakeUseGamesBase::cHintBase::cHintBase() : mStep(-1), mCount(0), mDone(false), mKind(KindOther) {}

// The step number is clamped because it indexes the owner's done table. The owner is held weakly,
// since the owner keeps its steps in mHints and a strong pointer back would keep both alive.
// Without a sub-game mScene stays empty.
TakeUseGamesBase::cHintBase::cHintBase(int kind, const std::shared_ptr<TakeUseGamesBase>& owner, int step, int count,
                                       sSubGame* subGame)
    : mStep(ClampStep(step)), mCount(count), mOwner(owner), mDone(false), mKind(kind)
{
    if (subGame != nullptr)
        mScene = subGame->mScene;
}

TakeUseGamesBase::cHintBase::~cHintBase() = default;

// False means the action was not consumed, so the notify loops go on to the next step. A kind of
// step overrides just the action it waits for and inherits this answer for the others.
bool TakeUseGamesBase::cHintBase::OnPicked(const char*)
{
    return false;
}

bool TakeUseGamesBase::cHintBase::OnClicked(const char*)
{
    return false;
}

bool TakeUseGamesBase::cHintBase::OnUsed(const char*, const char*)
{
    return false;
}

// A count of zero or less closes the step at once, and a positive one reopens a step that was
// done. The flag goes through SetDone, so the owner's table follows, but no game event is noted as
// it is in CountAction.
void TakeUseGamesBase::cHintBase::SetCount(int n)
{
    mCount = n;
    SetDone(n <= 0);
}

// A step without a condition is open from the start. One with a condition needs a living owner,
// because the condition is evaluated over the owner's table of done steps; a lost owner counts as
// not met.
bool TakeUseGamesBase::cHintBase::IsConditionMet() const
{
    if (!mCondition)
        return true;
    const std::shared_ptr<TakeUseGamesBase> owner = mOwner.lock();
    return owner && mCondition.mCondition->IsTrue(owner->mDoneSteps.data());
}

bool TakeUseGamesBase::cHintBase::IsInCurrentScene() const
{
    const std::shared_ptr<TakeUseGamesBase> owner = mOwner.lock();
    return owner && owner->GetScene() == mScene.lock().get();
}

Scene* TakeUseGamesBase::cHintBase::GetScene() const
{
    return mScene.lock().get();
}

// The flag is kept twice: here for the step itself, and in the owner's table for the conditions of
// other steps. Writing mDone alone would leave those conditions with the old answer. The number is
// clamped again because a default-built step has -1 and a loaded one takes the archive's number as
// it is. Steps with equal numbers write the same entry.
void TakeUseGamesBase::cHintBase::SetDone(bool done)
{
    mDone = done;
    if (const std::shared_ptr<TakeUseGamesBase> owner = mOwner.lock())
        owner->mDoneSteps[static_cast<size_t>(ClampStep(mStep))] = done ? 1 : 0;
}

// Counts one matching action. With a count of 2 the first action leaves 1 and the step stays open;
// the second leaves 0 and marks it done. The result is true in both cases, since it says that the
// action was consumed, not that the step is finished.
bool TakeUseGamesBase::cHintBase::CountAction()
{
    if (!PassesGate())
        return false;
    --mCount;
    // Remembered so that the event is noted just on the change from open to done.
    const bool wasDone = mDone;
    SetDone(mCount < 1);
    if (mDone && !wasDone && AreGameEventsHeard())
        if (const std::shared_ptr<TakeUseGamesBase> owner = mOwner.lock())
            NoteGameEvent("hint-step", owner->GetClassName() + " " + std::to_string(mStep));
    return true;
}

// The null test comes first because comparing a std::string with a null pointer is undefined.
// CountAction comes last because it changes the count, which must not happen for another item's
// name.
bool TakeUseGamesBase::cPickHint::OnPicked(const char* itemName)
{
    return itemName != nullptr && mItemName == itemName && CountAction();
}

bool TakeUseGamesBase::cClickHint::OnClicked(const char* objectName)
{
    return objectName != nullptr && mObjectName == objectName && CountAction();
}

bool TakeUseGamesBase::cUseHint::OnUsed(const char* itemName, const char* objectName)
{
    return itemName != nullptr && objectName != nullptr && mItemName == itemName && mObjectName == objectName &&
           CountAction();
}

// Returns true when a target was found and the spiral started. False makes ShowNextHint try the
// following step.
bool TakeUseGamesBase::cPickHint::Evaluate()
{
    const std::shared_ptr<TakeUseGamesBase> owner = mOwner.lock();
    if (!owner || !PassesGate())
        return false;
    const std::shared_ptr<ItemContainer> inventory = owner->mInventory;
    BaseObject* target = FindObject(mItemName, [&](BaseObject& object) {
        auto* item = dynamic_cast<Item*>(&object);
        if (!object.IsActive() || !object.IsUnblocked() || item == nullptr || !item->IsPickable())
            return false;
        const std::shared_ptr<ItemContainer> holder = item->GetContainer();
        // An item already in the owner's inventory needs no picking, so it is passed over and a
        // second item of the same name can still be found. Items in no container, or in another
        // one, remain candidates.
        return !(holder && inventory && holder == inventory->GetLinkRef().lock());
    });
    if (target == nullptr)
        return false;
    const MivoVector2 at = target->GetPosition();
    owner->ShowHintSpiral("PARTICLE_COMMON_HINT_PICK", at.x, at.y);
    return true;
}

bool TakeUseGamesBase::cClickHint::Evaluate()
{
    const std::shared_ptr<TakeUseGamesBase> owner = mOwner.lock();
    if (!owner || !PassesGate())
        return false;
    BaseObject* target = FindFirst(mObjectName);
    if (target == nullptr || !target->IsActive())
        return false;
    const MivoVector2 at = target->GetPosition();
    owner->ShowHintSpiral("PARTICLE_COMMON_HINT", at.x, at.y);
    return true;
}

// Points at two places: a particle circles the item and a spiral marks the object to use it on.
// Nothing is drawn until both have been looked up, so a refused step leaves no half-shown hint.
bool TakeUseGamesBase::cUseHint::Evaluate()
{
    const std::shared_ptr<TakeUseGamesBase> owner = mOwner.lock();
    if (!owner || !PassesGate())
        return false;
    const std::shared_ptr<ItemContainer> inventory = owner->mInventory;
    BaseObject* item = FindObject(mItemName, [&](BaseObject& object) {
        auto* asItem = dynamic_cast<Item*>(&object);
        if (!object.IsActive() || !object.IsUnblocked() || asItem == nullptr)
            return false;
        const std::shared_ptr<ItemContainer> holder = asItem->GetContainer();
        // The item must lie in no container or in the owner's own inventory. One held by some
        // other container, which the pick step would accept, is refused here.
        return !holder || (inventory && holder == inventory->GetLinkRef().lock());
    });
    if (item == nullptr)
        return false;
    BaseObject* target = FindFirst(mObjectName);
    // An object that is not in the table ends the search with true and nothing drawn, while an
    // inactive one gives false and lets later steps be tried.
    if (target == nullptr)
        return true;
    if (!target->IsActive())
        return false;
    const MivoVector2 from = item->GetPosition();
    // Three turns of radius 35 are about 660 units of path, so at speed 100 the circling lasts
    // about 6.6 seconds, close to the length of the spiral.
    owner->ShowCirclingParticle("PARTICLE_COMMON_HINT_ON_INVENTORY", from.x, from.y, 35.0f, 100.0f, 3.0f, true);
    const MivoVector2 at = target->GetPosition();
    owner->ShowHintSpiral("PARTICLE_COMMON_HINT", at.x, at.y);
    return true;
}

// Location steps all get the same fixed step number and count, so they share one entry of the done
// table. Without a target sub-game mTargetScene stays empty, and Evaluate then accepts open steps
// of any scene.
TakeUseGamesBase::cLocationHint::cLocationHint(const std::shared_ptr<TakeUseGamesBase>& owner, sSubGame* subGame,
                                               const std::string& arrowName, sSubGame* target)
    : cHintBase(KindLocation, owner, kLocationStep, kLocationCount, subGame), mArrowName(arrowName)
{
    if (target != nullptr)
        mTargetScene = target->mScene;
}

// Shows the arrow to another scene when some step there can be done now. It draws on the other
// steps of the owner's list, so it has no work of its own to find.
bool TakeUseGamesBase::cLocationHint::Evaluate()
{
    const std::shared_ptr<TakeUseGamesBase> owner = mOwner.lock();
    if (!owner || mDone || !IsConditionMet())
        return false;
    // Weaker than the other steps: only a living scene that is not on screen stops it.
    const std::shared_ptr<Scene> own = mScene.lock();
    if (own && owner->GetScene() != own.get())
        return false;
    const std::shared_ptr<Scene> target = mTargetScene.lock();
    bool open = false;
    for (const HintPtr& step : owner->mHints) {
        if (!step)
            continue;
        // Once the target scene is gone, or was never set, the scene is not compared and a step
        // anywhere will do.
        if (!mTargetScene.expired() && step->GetScene() != target.get())
            continue;
        // Location steps are skipped, this one included, so that arrows are not shown merely
        // because other arrows exist.
        if (step->GetKind() == KindLocation || !step->IsConditionMet() || step->IsDone())
            continue;
        open = true;
        break;
    }
    if (!open)
        return false;
    // The result is true even when the arrow's object is not found; the open step beyond it is
    // what decides.
    if (BaseObject* arrow = FindFirst(mArrowName)) {
        const MivoVector2 at = arrow->GetPosition();
        owner->ShowHintSpiral("PARTICLE_COMMON_HINT", at.x, at.y);
    }
    return true;
}

// Judges the step from the present state instead of counting actions, so a pattern that is
// disturbed again reopens its step. The count is kept in line with the flag: 0 when done, 1 when
// open.
void PatternHint::UpdateDone()
{
    const std::shared_ptr<TakeUseGamesBase> owner = GetOwner();
    // While the condition fails the step is forced open, even if the pattern already matches, so
    // that it is not counted before its turn.
    if (!owner || !IsConditionMet()) {
        mCount = 1;
        SetDone(false);
        return;
    }
    MivoVector2 at(0.0f, 0.0f);
    const bool shown = !owner->FindPatternDifference(mPattern, at);
    mCount = shown ? 0 : 1;
    SetDone(shown);
}

bool PatternHint::Evaluate()
{
    const std::shared_ptr<TakeUseGamesBase> owner = GetOwner();
    if (!owner || !PassesGate())
        return false;
    MivoVector2 at(0.0f, 0.0f);
    // The out-parameter receives the place of the difference, and the hint circles there. With no
    // difference nothing is drawn, though the step still answers true.
    if (owner->FindPatternDifference(mPattern, at))
        owner->ShowHintAt(at.x, at.y);
    return true;
}

// Reports no difference, so with this body UpdateDone marks a pattern step done as soon as its
// condition is met. The point is left untouched.
bool TakeUseGamesBase::FindPatternDifference(int, MivoVector2&)
{
    return false;
}

// ---------------------------------------------------------------- conditions

TakeUseGamesBase::SharedCnd RequiredHint::Create(int step)
{
    return TakeUseGamesBase::SharedCnd(std::make_shared<RequiredHint>(step));
}

TakeUseGamesBase::SharedCnd HintNeg::Make(const TakeUseGamesBase::SharedCnd& c)
{
    return TakeUseGamesBase::SharedCnd(std::make_shared<HintNeg>(c.mCondition));
}

TakeUseGamesBase::SharedCnd And::Make(const TakeUseGamesBase::SharedCnd& a, const TakeUseGamesBase::SharedCnd& b)
{
    return TakeUseGamesBase::SharedCnd(std::make_shared<And>(a.mCondition, b.mCondition));
}

// Wraps the number in a condition of its own: Make(a, 5) builds And(a, RequiredHint(5)).
TakeUseGamesBase::SharedCnd And::Make(const TakeUseGamesBase::SharedCnd& a, int step)
{
    return Make(a, RequiredHint::Create(step));
}

TakeUseGamesBase::SharedCnd Or::Make(const TakeUseGamesBase::SharedCnd& a, int step)
{
    return TakeUseGamesBase::SharedCnd(std::make_shared<Or>(a.mCondition, RequiredHint::Create(step).mCondition));
}

// ---------------------------------------------------------------- the scene's steps

TakeUseGamesBase::HintPtr TakeUseGamesBase::AddPickHint(int step, sSubGame* subGame, const std::string& itemName,
                                                        int count, const SharedCnd& condition)
{
    const auto hint = std::make_shared<cPickHint>(GetSelfPtr(), step, count, subGame, itemName);
    AddHint(hint, condition);
    return hint;
}

TakeUseGamesBase::HintPtr TakeUseGamesBase::AddClickHint(int step, sSubGame* subGame, const std::string& objectName,
                                                         int count, const SharedCnd& condition)
{
    const auto hint = std::make_shared<cClickHint>(GetSelfPtr(), step, count, subGame, objectName);
    AddHint(hint, condition);
    return hint;
}

TakeUseGamesBase::HintPtr TakeUseGamesBase::AddUseHint(int step, sSubGame* subGame, const std::string& itemName,
                                                       const std::string& objectName, int count,
                                                       const SharedCnd& condition)
{
    const auto hint = std::make_shared<cUseHint>(GetSelfPtr(), step, count, subGame, itemName, objectName);
    AddHint(hint, condition);
    return hint;
}

// Takes no step number or count, because the location step supplies its own constants.
TakeUseGamesBase::HintPtr TakeUseGamesBase::AddLocationHint(sSubGame* subGame, const std::string& arrowName,
                                                            sSubGame* target, const SharedCnd& condition)
{
    const auto hint = std::make_shared<cLocationHint>(GetSelfPtr(), subGame, arrowName, target);
    AddHint(hint, condition);
    return hint;
}

// The order of adding is the order of priority: ShowNextHint and the notify loops walk the list
// from the front and stop at the first step that answers. An empty condition leaves the step open
// from the beginning.
void TakeUseGamesBase::AddHint(const HintPtr& hint, const SharedCnd& condition)
{
    if (!hint)
        return;
    hint->SetCondition(condition);
    mHints.push_back(hint);
}

// One pick counts for one step. If two open steps wait for the same item, the first in the list
// takes this pick and the second needs another.
void TakeUseGamesBase::NotifyHintsPicked(std::shared_ptr<Item>& item)
{
    if (!item)
        return;
    const std::string name = item->GetName();
    // A copy: a step's owner may change the list.
    const std::vector<HintPtr> hints = mHints;
    for (const HintPtr& hint : hints) {
        if (hint && hint->OnPicked(name.c_str()))
            break;
    }
}

void TakeUseGamesBase::NotifyHintsClicked(ActiveObject& object)
{
    const std::string name = object.GetName();
    const std::vector<HintPtr> hints = mHints;
    for (const HintPtr& hint : hints) {
        if (hint && hint->OnClicked(name.c_str()))
            break;
    }
}

// The item's name may be null; cUseHint::OnUsed refuses it before comparing.
void TakeUseGamesBase::NotifyHintsUsed(const char* itemName, BaseObject& object)
{
    const std::string name = object.GetName();
    const std::vector<HintPtr> hints = mHints;
    for (const HintPtr& hint : hints) {
        if (hint && hint->OnUsed(itemName, name.c_str()))
            break;
    }
}

// Shows the first step that can show itself, in list order. A location step is reported to the
// menu here and gives false, the same result as finding no step, so a caller cannot tell those two
// apart by the result.
bool TakeUseGamesBase::ShowNextHint()
{
    const std::vector<HintPtr> hints = mHints;
    for (const HintPtr& hint : hints) {
        if (!hint || !hint->Evaluate())
            continue;
        if (hint->GetKind() != cHintBase::KindLocation)
            return true;
        if (mMenu)
            mMenu->UseHint();
        return false;
    }
    return false;
}

// ---------------------------------------------------------------- displays

std::shared_ptr<Clip> TakeUseGamesBase::SpawnParticleClip(const std::string& particleId, float x, float y)
{
    if (mCurrentSubGame == nullptr || !mCurrentSubGame->mScene)
        return nullptr;
    const std::shared_ptr<ClipBase> root = mCurrentSubGame->mScene->GetClip("_root");
    const std::shared_ptr<PYX::pyxParticleSystem> system = LoadParticleSystem(particleId, x, y);
    // Both are checked before anything is attached, so a failure leaves the scene without an empty
    // clip.
    if (!root || !system)
        return nullptr;
    const std::shared_ptr<Clip> clip =
        root->AddChildWithContentPtr(std::make_shared<TParticleControler>(system, false), std::string());
    if (!clip)
        return nullptr;
    // Set after attaching, since an absolute position depends on the parent the clip hangs under.
    clip->SetTranslationAbsolute(x, y);
    // A named call, so that the removal is saved with the location and a hint shown before a save still ends.
    mCommands.AddCommand(nsFunctionInfo::Bind(&Clip::mRemoveFromParent, clip), 0.0f, system->GetTotalDuration());
    return clip;
}

// The view pans to the point first, and does so even if the particle cannot be made afterwards.
void TakeUseGamesBase::ShowHintSpiral(const std::string& particleId, float x, float y)
{
    if (const std::shared_ptr<IZoomManager> zoom = System::GetZoomManager())
        zoom->StartPanTo(x, y, kPanTime);
    const std::shared_ptr<Clip> clip = SpawnParticleClip(particleId, x - kSpiralOffset, y);
    if (!clip)
        return;
    const auto walker = std::make_shared<PathWalker>(clip);
    // Arcs are appended from the innermost outward; reordering kSpiral would break the joins
    // between them.
    for (const sSpiralArc& arc : kSpiral)
        walker->AddCirclePath(CirclePath(arc.mRadius, arc.mStart, arc.mSweep, arc.mSpeed));
    PathWalker::Start(walker, mCommands, 0.0f);
}

// The clip starts one radius left of the centre: with x 100 and radius 35 it spawns at 65. Turns
// become degrees, so 3 gives a sweep of 1080. Returns null when the clip could not be made.
std::shared_ptr<Clip> TakeUseGamesBase::ShowCirclingParticle(const std::string& particleId, float x, float y,
                                                             float radius, float speed, float turns, bool drawAbsolute)
{
    const std::shared_ptr<Clip> clip = SpawnParticleClip(particleId, x - radius, y);
    if (!clip)
        return nullptr;
    clip->SetDrawAbsolute(drawAbsolute);
    const auto walker = std::make_shared<PathWalker>(clip);
    walker->AddCirclePath(CirclePath(radius, 0.0f, turns * 360.0f, speed));
    PathWalker::Start(walker, mCommands, 0.0f);
    return clip;
}

// Six turns at speed 200 take about 6.6 seconds, as long as the three turns at speed 100 around an
// inventory item.
void TakeUseGamesBase::ShowCircleHint(float x, float y)
{
    ShowCirclingParticle("PARTICLE_COMMON_HINT_ON_MINIGAME", x, y, 35.0f, 200.0f, 6.0f, false);
}

// Both displays start together: the circle marks where to move from and the spiral where to move
// to. Just the spiral pans the view, so it goes to the second point.
void TakeUseGamesBase::ShowMoveHint(float x1, float y1, float x2, float y2)
{
    ShowCirclingParticle("PARTICLE_COMMON_HINT_ON_MINIGAME", x1, y1, 35.0f, 200.0f, 6.0f, false);
    ShowHintSpiral("PARTICLE_COMMON_HINT_ON_MINIGAME", x2, y2);
}

// ---------------------------------------------------------------- saved form

template <class Archive>
void TakeUseGamesBase::SharedCnd::serialize(Archive& ar, const unsigned int)
{
    ar& mCondition;
}

template <class Archive>
void TakeUseGamesBase::cHintBase::serialize(Archive& ar, const unsigned int)
{
    // The order of the fields is the saved format. Reordering them, or adding one without a
    // version check, makes existing saves unreadable.
    ar& mStep& mCount& mScene& mCondition;
    // The archive's owner is a surrogate of the live scene; the location load re-points it.
    if constexpr (Archive::is_loading::value)
        LoadStoredWeakPtr(ar, mOwner);
    else
        ar << mOwner;
    ar& mDone& mKind;
}

template <class Archive>
void TakeUseGamesBase::cPickHint::serialize(Archive& ar, const unsigned int)
{
    ar& boost::serialization::base_object<cHintBase>(*this) & mItemName;
}

template <class Archive>
void TakeUseGamesBase::cClickHint::serialize(Archive& ar, const unsigned int)
{
    ar& boost::serialization::base_object<cHintBase>(*this) & mObjectName;
}

template <class Archive>
void TakeUseGamesBase::cUseHint::serialize(Archive& ar, const unsigned int)
{
    ar& boost::serialization::base_object<cHintBase>(*this) & mItemName& mObjectName;
}

template <class Archive>
void TakeUseGamesBase::cLocationHint::serialize(Archive& ar, const unsigned int)
{
    ar& boost::serialization::base_object<cHintBase>(*this) & mArrowName& mTargetScene;
}

template <class Archive>
void PatternHint::serialize(Archive& ar, const unsigned int)
{
    ar& boost::serialization::base_object<cHintBase>(*this) & mPattern;
}

template <class Archive>
void RequiredHint::serialize(Archive& ar, const unsigned int)
{
    ar& boost::serialization::base_object<HintCondition>(*this) & mStep;
    // A loaded number is brought back into range before it can be used on the done table.
    mStep = TakeUseGamesBase::cHintBase::ClampStep(mStep);
}

template <class Archive>
void HintNeg::serialize(Archive& ar, const unsigned int)
{
    // Operands are written through shared pointers, so nested conditions are saved recursively,
    // and Boost's tracking restores a condition shared by several steps as one object.
    ar& boost::serialization::base_object<HintCondition>(*this) & mCondition;
}

template <class Archive>
void And::serialize(Archive& ar, const unsigned int)
{
    ar& boost::serialization::base_object<HintCondition>(*this) & mLeft& mRight;
}

template <class Archive>
void Or::serialize(Archive& ar, const unsigned int)
{
    ar& boost::serialization::base_object<HintCondition>(*this) & mLeft& mRight;
}

// The serialize bodies exist in this file alone, so the archives that other files use must be
// instantiated here.
MIVO_SCENE_ARCHIVE_INSTANTIATE(TakeUseGamesBase::SharedCnd)
// A location that keeps its pattern step (F) saves it through its own pointer, seeing only the declaration.
MIVO_SCENE_ARCHIVE_INSTANTIATE(PatternHint)

} // namespace Mivo

// Steps and conditions are saved through pointers to their base classes, and Boost can restore the
// concrete type just for registered classes. A new kind of step or condition needs its line here.
MIVO_EXPORT_IMPLEMENT(Mivo::TakeUseGamesBase::cPickHint)
MIVO_EXPORT_IMPLEMENT(Mivo::TakeUseGamesBase::cClickHint)
MIVO_EXPORT_IMPLEMENT(Mivo::TakeUseGamesBase::cUseHint)
MIVO_EXPORT_IMPLEMENT(Mivo::TakeUseGamesBase::cLocationHint)
MIVO_EXPORT_IMPLEMENT(Mivo::PatternHint)
MIVO_EXPORT_IMPLEMENT(Mivo::RequiredHint)
MIVO_EXPORT_IMPLEMENT(Mivo::HintNeg)
MIVO_EXPORT_IMPLEMENT(Mivo::And)
MIVO_EXPORT_IMPLEMENT(Mivo::Or)
