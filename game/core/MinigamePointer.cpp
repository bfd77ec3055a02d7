// MinigamePointer and ChangeLocationPtr: setting up, showing and hiding the pointers, the slide-in with its
// bob, and their saved forms.
#include "game/core/MinigamePointer.h"

#include "bindings/BoundCall.h"
#include "bindings/FunctionInfoRecord.h"
#include "game/core/ActiveObject.h"
#include "game/core/TakeUseGamesBase.h"
#include "resources/ArchiveSupport.h"
#include "scene/Clip.h"
#include "scene/Command.h"
#include "scene/Scene.h"
#include "scene/SceneArchive.h"
#include "scene/TransModifiers.h"
#include "widgets/ButtonEx.h"
#include "game/core/SoundIds.h"

#include <boost/serialization/shared_ptr.hpp>
#include <boost/serialization/string.hpp>
#include <boost/serialization/weak_ptr.hpp>

#include <algorithm>

namespace Mivo {

namespace {

// Puts animated pointer clips into a scene in place of placeholder clips, and shows or hides them
// on demand. Both classes take the same path: construction with an owner and a name, Init to place
// the clip and note its resting position, then a show that withdraws a slide still running and
// starts a fresh one. When the slide ends, its finish functions hand the clip to a damped wave and
// let the pointer drop the command. MinigamePointer also has its own clickable area and gives the
// target its cursor and hover text back on hiding. Without a living owner, showing and hiding do
// nothing.
constexpr const char* kMinigamePointerSound = Snd::SND_COMMON_MINIGAME_PTR;
// The slide-in: from 100 pixels below, back at 400 pixels per second.
constexpr float kSlideSpeed = -400.0f;
// Speed times time must cancel kPointerSlideDistance: -400 * 0.25 = -100 against the +100 that
// SlideIn adds first. Change one of the three alone and the clip comes to rest off its place.
constexpr float kSlideTime = 0.25f;
// The bob after it: about 40 e^-t pixels, gone after some 4.4 s.
constexpr float kBobAmplitude = -kPointerBobReach;
constexpr float kBobSpeed = 10.0f;
constexpr float kBobDamping = 0.01f;

// Folds all negative numbers into -1, so -7 is stored as -1 while 0 and above pass unchanged.
int ClampCursor(int cursor)
{
    return cursor < 0 ? -1 : cursor;
}

// The clip "_root.<name>" replaced by a deep copy of the template carrying the same name, standing where the
// replaced clip stood; empty when either is missing.
std::shared_ptr<ClipBase> PutTemplate(Scene& scene, const std::string& path, const std::string& name,
                                      const std::string& templatePath)
{
    if (!scene.GetClip(path))
        return nullptr;
    const std::shared_ptr<ClipBase> pattern = scene.GetClip(templatePath);
    if (!pattern)
        return nullptr;
    return scene.ReplaceWithClone(path, pattern, name, true);
}

// A slide still running from an earlier show goes from the command manager at once, although it is not a
// tracked command, and never moves again: its last pass would move the clip past its place and run its
// finish functions. The clip goes back to where it was set up.
void WithdrawSlide(TakeUseGamesBase& owner, std::shared_ptr<TCommand>& slide, const std::shared_ptr<ClipBase>& clip,
                   const MivoVector2& start)
{
    if (!slide)
        return;
    // A second reference, since slide is the pointer's own member: the command stays alive for the
    // next steps whatever happens to that member during the withdrawal.
    const std::shared_ptr<TCommand> earlier = slide;
    owner.WithdrawCommand(slide);
    earlier->mActive = false;
    if (clip)
        clip->SetTranslation(start);
}

// Moves the clip 100 pixels down and slides it back in 0.25 s, a popup over the scene or not; then it bobs on a
// dying wave, and release(the slide) lets the pointer drop it. The finish functions are the pointer's own and are not saved: a pointer read
// back in mid-slide ends without the bob.
std::shared_ptr<TCommand> SlideIn(TakeUseGamesBase& owner, const std::shared_ptr<ClipBase>& clip,
                                  const std::function<void(const std::shared_ptr<TCommand>&)>& release)
{
    // Moves from where the clip stands now, so the clip has to be at its resting place. Callers
    // run WithdrawSlide first: a second show halfway through would otherwise start 150 pixels
    // below and end 50 below.
    clip->Translate(0.0f, kPointerSlideDistance);
    const std::shared_ptr<TCommand> slide = owner.StartSlideIn(clip->GetTransform(), 0.0f, kSlideSpeed, kSlideTime);
    if (!slide)
        return nullptr;
    const auto waver = std::make_shared<TWaver>();
    waver->mAmplitudeY = kBobAmplitude;
    waver->mSpeedY = kBobSpeed;
    waver->SetWaveFactor(kBobDamping);
    // Both references are weak because the functions below are stored in the slide itself: a
    // strong one to the slide would keep it alive for good, and a strong one to the clip would tie
    // the clip's life to the slide.
    const std::weak_ptr<ClipBase> weakClip = clip;
    const std::weak_ptr<TCommand> weakSlide = slide;
    // The wave is reset before the next function puts it on the clip, so the bob begins with the
    // end of the slide.
    slide->AddFinishFunction(nsFunctionInfo::Transient([waver] { waver->Reset(); }));
    slide->AddFinishFunction(nsFunctionInfo::Transient([waver, weakClip] {
        if (const std::shared_ptr<ClipBase> c = weakClip.lock())
            c->SetTransModifier(waver);
    }));
    slide->AddFinishFunction(nsFunctionInfo::Transient([release, weakSlide] {
        if (const std::shared_ptr<TCommand> finished = weakSlide.lock())
            release(finished);
    }));
    return slide;
}

} // namespace

// ---------------------------------------------------------------- MinigamePointer

int MinigamePointer::sTargetCursor = 13;
// Shared by all minigame pointers and read at the moment of a show, so a new text or cursor
// reaches a pointer already on screen only when it is shown again.
std::string MinigamePointer::sTargetText;

MinigamePointer::MinigamePointer() : mSavedCursor(0)
{
    Reset();
}

// Calling Reset here is harmless although no shared_ptr owns the object yet: only the showing
// branch needs weak_from_this, and Reset takes the hiding one.
MinigamePointer::MinigamePointer(const std::shared_ptr<TakeUseGamesBase>& owner, const char* name)
    : mOwner(owner), mName(name != nullptr ? name : ""), mSavedCursor(0)
{
    Reset();
}

MinigamePointer::~MinigamePointer() = default;

void MinigamePointer::SetTargetCursor(int cursor)
{
    sTargetCursor = ClampCursor(cursor);
}

void MinigamePointer::Reset()
{
    // Hiding comes first because it still needs mTarget to give back the cursor and hover text.
    // The launcher is left in place.
    mMinigamePointerEnable(false);
    mTarget.reset();
    mClip.reset();
    mPointerObject.reset();
}

// The area doubles as the mark that the pointer is set up, so a second Init is refused until Reset
// drops it. A failure before the area is made leaves that mark unset, and Init may be tried again.
bool MinigamePointer::Init(const std::shared_ptr<ActiveObject>& target, bool show)
{
    const std::shared_ptr<TakeUseGamesBase> owner = mOwner.lock();
    if (!owner || owner->GetScene() == nullptr || mPointerObject)
        return false;
    Scene& scene = *owner->GetScene();
    mPath = "_root." + mName;
    if (!scene.GetClip(mPath))
        return false;
    int direction = 0;
    // Read before PutTemplate replaces the clip under this path. A missing value counts as 0 and
    // others are clamped: 7 becomes 3, which selects "_library.Minigame3" and an area of 104 by
    // 64.
    scene.GetIntVar(mPath + ".Dir", direction, 0);
    direction = std::clamp(direction, 0, 3);
    mClip = PutTemplate(scene, mPath, mName, "_library.Minigame" + std::to_string(direction));
    if (!mClip)
        return false;

    const bool across = direction == 1 || direction == 3;
    const int width = across ? 104 : 64;
    const int height = across ? 64 : 104;
    mPointerObject = owner->AddActiveObject("_root", mName.c_str(), 0, 0, width, height, "", nullptr);
    if (mPointerObject) {
        mPointerObject->SetSize(width, height, false);
        // The area follows the bobbing clip.
        mPointerObject->SetRenderFlag(true);
        mPointerObject->SetGlimmering(false);
    }
    mTarget = target;
    owner->BindHoverClips(mPointerObject, mPath);
    // Taken before the first slide moves the clip; WithdrawSlide returns the clip to this
    // position.
    mStartPosition = mClip->GetTranslation();
    mClip->SetTranslation(mStartPosition);
    if (TakeUseGamesBase::sSubGame* current = owner->GetCurrentSubGame())
        mScene = current->mScene;
    // Has to be done before the call below: with show false, that call writes the saved text and
    // cursor straight back to the target, and unsaved ones would overwrite the target's own.
    if (mTarget) {
        if (const std::shared_ptr<ButtonEx> button = mTarget->GetButton())
            mSavedCursor = button->GetOverCursor();
        mSavedHoverText = mTarget->GetHoverText();
    }
    mMinigamePointerEnable(show);
    return true;
}

// With no target the area's click handler falls back to the launcher, which is read at each show.
// On a pointer already set up Init refuses, so the call then only replaces the launcher for the
// next show.
void MinigamePointer::SetLauncher(const Launcher& launcher)
{
    mLauncher = launcher;
    Init(nullptr, false);
}

void MinigamePointer::mMinigamePointerEnable(bool show)
{
    const std::shared_ptr<TakeUseGamesBase> owner = mOwner.lock();
    if (!owner)
        return;
    if (show) {
        owner->BindHoverClips(mTarget, mPath);
        if (mPointerObject) {
            if (!sTargetText.empty())
                mPointerObject->SetHoverText(sTargetText);
            if (const std::shared_ptr<ButtonEx> button = mPointerObject->GetButton())
                button->SetOverCursor(sTargetCursor);
            // The area covers the clip, so it has to answer a click as the target would. The
            // handler is fetched at each show; one given to the target later reaches the area with
            // the next show.
            mPointerObject->SetClickHandler(mTarget ? mTarget->GetClickHandler() : mLauncher);
        }
        if (mTarget) {
            // What the pointer put there is not kept: after a second show, hiding must still bring back the
            // target's own cursor and text.
            if (const std::shared_ptr<ButtonEx> button = mTarget->GetButton()) {
                // With a target cursor of 5 and a pointer cursor of 13, the first show saves 5 and
                // sets 13; a second show finds 13 already there and leaves the saved 5 alone.
                if (button->GetOverCursor() != sTargetCursor)
                    mSavedCursor = button->GetOverCursor();
                button->SetOverCursor(sTargetCursor);
            }
            if (!sTargetText.empty()) {
                if (mTarget->GetHoverText() != sTargetText)
                    mSavedHoverText = mTarget->GetHoverText();
                mTarget->SetHoverText(sTargetText);
            }
        }
        owner->PlaySound(kMinigamePointerSound, 0, 1.0, false, 0.0f, false);
        WithdrawSlide(*owner, mSlideCommand, mClip, mStartPosition);
        if (mClip)
            mSlideCommand = SlideIn(*owner, mClip, ReleaseSlide());
    } else if (mTarget) {
        mTarget->SetHoverText(mSavedHoverText);
        // Removes whatever enter and leave handlers the target has at this moment, also ones set
        // by other code, so such handlers have to be set again after a hide.
        mTarget->SetEnterHandler(nullptr);
        mTarget->SetLeaveHandler(nullptr);
        if (const std::shared_ptr<ButtonEx> button = mTarget->GetButton())
            button->SetOverCursor(mSavedCursor);
    }
    // The area takes part only while the pointer is shown; hidden, it must not catch clicks meant
    // for what lies under it.
    if (mPointerObject)
        mPointerObject->mSetActive(show);
    owner->SetContentVisible(mPath, mScene, show);
}

std::function<void(const std::shared_ptr<TCommand>&)> MinigamePointer::ReleaseSlide()
{
    // The pointer holds the slide and the slide holds this function, so a strong reference would
    // keep both alive. It also means the pointer must be owned by a shared_ptr, or the finished
    // slide is not dropped.
    const std::weak_ptr<MinigamePointer> self = weak_from_this();
    return [self](const std::shared_ptr<TCommand>& slide) {
        const std::shared_ptr<MinigamePointer> pointer = self.lock();
        // A newer show may have put another slide in the member; the end of an older one must not
        // clear it.
        if (pointer && pointer->mSlideCommand == slide)
            pointer->mSlideCommand.reset();
    };
}

// Null before a successful Init and again after Reset.
std::shared_ptr<TTransform> MinigamePointer::GetTransform() const
{
    return mClip ? mClip->GetTransform() : nullptr;
}

// The order here must match load field by field, and the version is ignored, so a field added to
// both makes older archives unreadable. The launcher is not written: a pointer without a target
// needs SetLauncher again after loading.
template <class Archive>
void MinigamePointer::save(Archive& ar, const unsigned int) const
{
    ar << mOwner << mName << mPath << mSavedHoverText << mSavedCursor;
    ar << mPointerObject << mTarget << mClip << mStartPosition << mSlideCommand << mScene;
}

template <class Archive>
void MinigamePointer::load(Archive& ar, const unsigned int)
{
    // The owner (and the scene) read back are the archive's copies until the location load re-points them.
    LoadStoredWeakPtr(ar, mOwner);
    ar >> mName >> mPath >> mSavedHoverText >> mSavedCursor;
    ar >> mPointerObject >> mTarget >> mClip >> mStartPosition >> mSlideCommand;
    LoadStoredWeakPtr(ar, mScene);
}

// The template bodies exist only in this source file, so the archive types used elsewhere have to
// be instantiated here; another archive type would fail to link.
template void MinigamePointer::save<boost::archive::binary_oarchive>(boost::archive::binary_oarchive&,
                                                                     const unsigned int) const;
template void MinigamePointer::load<boost::archive::binary_iarchive>(boost::archive::binary_iarchive&,
                                                                     const unsigned int);

// ---------------------------------------------------------------- ChangeLocationPtr

int ChangeLocationPtr::sTargetCursor = 14;

ChangeLocationPtr::ChangeLocationPtr()
{
    Reset();
}

ChangeLocationPtr::ChangeLocationPtr(const std::shared_ptr<TakeUseGamesBase>& owner, const char* name,
                                     const char* templateName, const char* sound)
    : mOwner(owner),
      mName(name != nullptr ? name : ""),
      mTemplate(templateName != nullptr ? templateName : ""),
      mSound(sound != nullptr ? sound : "")
{
    Reset();
}

ChangeLocationPtr::~ChangeLocationPtr() = default;

void ChangeLocationPtr::SetTargetCursor(int cursor)
{
    sTargetCursor = ClampCursor(cursor);
}

void ChangeLocationPtr::Reset()
{
    // Hiding needs the target to clear its handlers, so it comes before the target is dropped.
    Show(false);
    mTarget.reset();
    mClip.reset();
}

// Unlike the minigame pointer, this one has no area of its own, so clicks stay with the target,
// and no check for an earlier Init: each call replaces the clip under the path again.
bool ChangeLocationPtr::Init(const std::shared_ptr<ActiveObject>& target, bool show)
{
    const std::shared_ptr<TakeUseGamesBase> owner = mOwner.lock();
    if (!owner || owner->GetScene() == nullptr)
        return false;
    mPath = "_root." + mName;
    mClip = PutTemplate(*owner->GetScene(), mPath, mName, "_library." + mTemplate);
    // The target is taken over only after this check, so a failed call leaves the previous target
    // in place but the clip empty.
    if (!mClip)
        return false;
    mTarget = target;
    if (mTarget) {
        if (const std::shared_ptr<ButtonEx> button = mTarget->GetButton())
            button->SetShowFingerFlag(true);
    }
    mStartPosition = mClip->GetTranslation();
    mClip->SetTranslation(mStartPosition);
    Show(show);
    return true;
}

void ChangeLocationPtr::Show(bool show)
{
    const std::shared_ptr<TakeUseGamesBase> owner = mOwner.lock();
    if (!owner)
        return;
    if (show) {
        owner->BindHoverClips(mTarget, mPath);
        if (!mSound.empty())
            owner->PlaySound(mSound, 0, 1.0, false, 0.0f, false);
        // Withdrawn before SlideIn, which shifts the clip from its current position and overwrites
        // the member that holds the old slide.
        WithdrawSlide(*owner, mSlideCommand, mClip, mStartPosition);
        if (mTarget) {
            // The exit keeps this cursor when the arrow is hidden again.
            if (const std::shared_ptr<ButtonEx> button = mTarget->GetButton())
                button->SetOverCursor(sTargetCursor);
        }
        if (mClip)
            mSlideCommand = SlideIn(*owner, mClip, ReleaseSlide());
    } else if (mTarget) {
        mTarget->SetEnterHandler(nullptr);
        mTarget->SetLeaveHandler(nullptr);
    }
    // The qualified name calls the SceneControlHelper version directly, passing over any override
    // or function of the same name in the owner's class.
    owner->SceneControlHelper::SetVisible(mPath, show);
}

std::function<void(const std::shared_ptr<TCommand>&)> ChangeLocationPtr::ReleaseSlide()
{
    // Weak for the same reason as in MinigamePointer: the slide stored in the pointer owns this
    // function.
    const std::weak_ptr<ChangeLocationPtr> self = weak_from_this();
    return [self](const std::shared_ptr<TCommand>& slide) {
        const std::shared_ptr<ChangeLocationPtr> pointer = self.lock();
        if (pointer && pointer->mSlideCommand == slide)
            pointer->mSlideCommand.reset();
    };
}

std::shared_ptr<TTransform> ChangeLocationPtr::GetTransform() const
{
    return mClip ? mClip->GetTransform() : nullptr;
}

// The slide command is not written, unlike in MinigamePointer, so a loaded arrow has none until it
// is shown. The field order must match load.
template <class Archive>
void ChangeLocationPtr::save(Archive& ar, const unsigned int) const
{
    ar << mOwner << mName << mPath << mTemplate << mSound << mTarget << mClip << mStartPosition;
}

template <class Archive>
void ChangeLocationPtr::load(Archive& ar, const unsigned int)
{
    LoadStoredWeakPtr(ar, mOwner);
    ar >> mName >> mPath >> mTemplate >> mSound >> mTarget >> mClip >> mStartPosition;
}

template void ChangeLocationPtr::save<boost::archive::binary_oarchive>(boost::archive::binary_oarchive&,
                                                                       const unsigned int) const;
template void ChangeLocationPtr::load<boost::archive::binary_iarchive>(boost::archive::binary_iarchive&,
                                                                       const unsigned int);

// Registers the method under its own name, so renaming it also changes the name by which it is
// bound.
MIVO_REGISTER_HANDLER(MinigamePointer, mMinigamePointerEnable);

} // namespace Mivo

// The counterpart of the export key in the header; it stands outside the namespace and therefore
// uses the full class name.
MIVO_EXPORT_IMPLEMENT(Mivo::MinigamePointer)
