// BaseObject: table slot, clip attachment, button, hit tests and saved form of the scene objects.
#include "game/core/BaseObject.h"

#include "game/core/BaseObjectTable.h"
#include "bindings/FunctionInfoRecord.h"
#include "game/core/GamesBase.h"
#include "game/core/Hint.h"
#include "graphics/Image.h"
#include "resources/ArchiveSupport.h"
#include "resources/ResourceManager.h"
#include "scene/Clip.h"
#include "scene/Scene.h"
#include "scene/SceneArchive.h"
#include "scene/TransformTree.h"
#include "scene/pyxParticleSystem.h"
#include "widgets/ButtonEx.h"
#include "widgets/HitMask.h"

#include <boost/serialization/base_object.hpp>
#include <boost/serialization/shared_ptr.hpp>
#include <boost/serialization/string.hpp>
#include <boost/serialization/weak_ptr.hpp>

#include <algorithm>
#include <cstdio>

namespace Mivo {

namespace {

// Descriptions fade in quickly.
constexpr float kMessageFade = 0.2f;

} // namespace

// ---------------------------------------------------------------- render delegate

void BaseObject::BaseRenderDelegate::Draw(Graphics* g, const MivoTransform2D& m)
{
    // The object is looked up by index on each draw, so a delegate whose slot has been emptied
    // finds null and draws nothing instead of following a dead pointer.
    if (BaseObject* object = GetByIndex(mObjectIndex))
        object->Draw(g, m);
}

void BaseObject::BaseRenderDelegate::SetTransform(const MivoTransform2D& world)
{
    // AttachToClip makes the delegate with this flag off, so a clip's movement reaches the object
    // only after SetRenderFlag(true). Of the clip's transform only the translation is taken;
    // rotation and scale are dropped.
    if (!mFollowClip)
        return;
    if (BaseObject* object = GetByIndex(mObjectIndex)) {
        const MivoVector2 t = world.GetTranslation();
        object->SetPosition(t.x, t.y);
    }
}

template <class Archive>
void BaseObject::BaseRenderDelegate::serialize(Archive& ar, const unsigned int)
{
    ar& boost::serialization::make_nvp("TUpdatable", boost::serialization::base_object<TUpdatable>(*this));
    ar& boost::serialization::make_nvp("m_objectIndex", mObjectIndex);
    ar& boost::serialization::make_nvp("m_followClip", mFollowClip);
}

// ---------------------------------------------------------------- construction

BaseObject::BaseObject()
    : mOwner(nullptr), mWidth(1), mHeight(1), mHintTime(-1), mShownHint(nullptr), mHoverTime(5.0f), mHoverFade(0.8f),
      mTransform(std::make_shared<TTransformTree>()), mDrawnByContainer(true), mReserved(false), mVisible(true),
      mPressed(false), mHovered(false), mShown(true), mUnblocked(true), mActive(true), mUseMask(false),
      mGlimmering(false), mParentPath("_root"), mIndex(-1), mOwnsResources(true)
{
}

// The delegated constructor sets the defaults first. The order after it matters: the slot comes
// before the name, because a generated name and the render delegate both use mIndex, and name,
// path and scene come before AttachToClip, which finds the clip through them. No owner is set
// here, so no button exists yet.
BaseObject::BaseObject(const char* name, const char* parentPath, const std::shared_ptr<Scene>& scene) : BaseObject()
{
    mIndex = BaseObjectTable::Insert(this);
    mScene = scene;
    if (name != nullptr && name[0] != '\0') {
        mName = name;
    } else {
        char generated[32];
        // Two digits are a minimum width: index 7 gives "BaseObject07", index 123 gives
        // "BaseObject123".
        std::snprintf(generated, sizeof(generated), "BaseObject%02d", mIndex);
        mName = generated;
    }
    if (parentPath != nullptr && parentPath[0] != '\0')
        mParentPath = parentPath;
    // The result is ignored on purpose of use: an object without a clip, or whose clip is already
    // filled, is still a valid object.
    AttachToClip();
}

// The copy keeps the original's index, so a table lookup by that index gives the original, and
// moving either one moves the shared transform. The button's callbacks also keep calling the
// original. With mOwnsResources false the copy's destructor leaves all of this in place.
BaseObject::BaseObject(const BaseObject& other)
    : TRenderable(other), std::enable_shared_from_this<BaseObject>(other), mOwner(other.mOwner), mWidth(other.mWidth), mHeight(other.mHeight),
      mHintTime(other.mHintTime), mDescription(other.mDescription), mHoverText(other.mHoverText),
      mShownHint(other.mShownHint), mHoverTime(other.mHoverTime), mHoverFade(other.mHoverFade),
      mTransform(other.mTransform), mDrawnByContainer(other.mDrawnByContainer), mReserved(other.mReserved),
      mSelf(other.mSelf), mVisible(other.mVisible), mPressed(other.mPressed), mHovered(other.mHovered),
      mShown(other.mShown), mUnblocked(other.mUnblocked), mActive(other.mActive), mUseMask(other.mUseMask),
      mGlimmering(other.mGlimmering), mName(other.mName), mParentPath(other.mParentPath),
      mRenderContent(other.mRenderContent), mIndex(other.mIndex), mButton(other.mButton), mScene(other.mScene),
      mOwnsResources(false)
{
}

BaseObject::~BaseObject()
{
    if (!mOwnsResources)
        return;
    // The slot is given up by index and owner together, since load can hand a slot to another
    // object while this one still lives. Detaching has to happen here, while the scene, name and
    // render content it needs still exist.
    BaseObjectTable::ClearSlotIf(mIndex, this);
    DetachFromClip();
    ReleaseButton();
}

// ---------------------------------------------------------------- drawing and the clip

void BaseObject::Draw(Graphics* g, const MivoTransform2D&)
{
    // Draw and DrawFromContainer test the same flag in opposite ways, so an object reached by both
    // its clip and its container is drawn by one of them only. The flag starts true, so a new
    // object is not drawn through its clip until SetDrawnByContainer(false).
    if (!mDrawnByContainer)
        DrawObject(g);
}

void BaseObject::DrawFromContainer(Graphics* g)
{
    if (mDrawnByContainer)
        DrawObject(g);
}

void BaseObject::DrawObject(Graphics*) {}

// Looks the clip up afresh on each call, by a path such as "_root.door" for parent "_root" and
// name "door". A change of mName or mParentPath therefore changes the result at once. Null when
// the scene is gone.
std::shared_ptr<ClipBase> BaseObject::GetClip() const
{
    const std::shared_ptr<Scene> scene = mScene.lock();
    if (!scene)
        return nullptr;
    // Asked quietly: an object carried or kept in the inventory has no clip of its own.
    return scene->FindClip(mParentPath + "." + mName, 0);
}

bool BaseObject::AttachToClip()
{
    if (mScene.expired())
        return false;
    if (!mRenderContent)
        mRenderContent = std::make_shared<BaseRenderDelegate>(mIndex, false);
    // Detaching first matters when the object is already attached: its own delegate would
    // otherwise count as foreign content below, and the call would return false. Content put there
    // by something else is left alone.
    DetachFromClip();
    const std::shared_ptr<ClipBase> clip = GetClip();
    if (!clip || clip->GetContent())
        return false;
    clip->SetContent(mRenderContent);
    return true;
}

// Clears the clip only if it holds this object's own delegate, so content installed by another
// object survives.
void BaseObject::DetachFromClip()
{
    const std::shared_ptr<ClipBase> clip = GetClip();
    if (clip && mRenderContent && clip->GetContent() == mRenderContent)
        clip->SetContent(nullptr);
}

bool BaseObject::Rename(const std::string& name)
{
    // The old clip can be found only through the old name, so it has to be released before mName
    // changes; otherwise it would keep drawing this object. The new name stays even when no clip
    // accepts the object and false is returned.
    DetachFromClip();
    mName = name;
    return AttachToClip();
}

void BaseObject::SetRenderFlag(bool followClip)
{
    // Without a delegate the call does nothing and the wish is not remembered, so it has to come
    // after an AttachToClip that had a living scene.
    if (auto delegate = std::dynamic_pointer_cast<BaseRenderDelegate>(mRenderContent))
        delegate->SetFollowClip(followClip);
}

// ---------------------------------------------------------------- the button

bool BaseObject::EnsureButton(bool force)
{
    if (mButton && !force)
        return true;
    ReleaseButton();
    if (mOwner == nullptr)
        return false;
    mButton = std::make_shared<ButtonEx>(kButtonIdBase + mIndex, mOwner);
    mButton->SetFont(mOwner->GetFont());
    // The button only catches input and the picture is drawn elsewhere, so it stays invisible and
    // needs the hidden hit test to receive the mouse at all.
    mButton->SetVisible(false);
    mButton->SetHitTestWhenHidden(true);
    mButton->SetUseHitMask(mUseMask);
    mButton->SetShowFingerFlag(false);
    // A new button starts at 1 x 1, whatever size the object had before; SetSize and SetImage
    // write the real size after this call.
    mWidth = 1;
    mHeight = 1;
    // The container gets a raw pointer while mButton keeps the ownership, which is why
    // ReleaseButton must take the widget out of its parent before dropping it.
    mOwner->AddManagedWidget(mButton.get(), mOwner->mWidgetManager);
    // The button runs these before it tells its listener, the owner scene.
    mButton->mLeftPressCallback = [this] { OnMouseDown(); };
    // The callbacks hold a plain this and must be cleared before the object goes, as ReleaseButton
    // does. They call virtual methods, so a derived class's handlers run.
    mButton->mRightPressCallback = [this] { OnRightMouseDown(); };
    mButton->mLeftReleaseCallback = [this] { OnMouseUp(); };
    mButton->mEnterCallback = [this] { OnMouseEnter(); };
    // A leave pairs with an enter: deactivating ends the hover itself, then the disabled button leaves too.
    mButton->mLeaveCallback = [this] {
        if (mHovered)
            OnMouseLeave();
    };
    return true;
}

void BaseObject::ReleaseButton()
{
    if (!mButton)
        return;
    // Copies may still hold the button: it must not call back into this object.
    mButton->mLeftPressCallback = nullptr;
    mButton->mRightPressCallback = nullptr;
    mButton->mLeftReleaseCallback = nullptr;
    mButton->mEnterCallback = nullptr;
    mButton->mLeaveCallback = nullptr;
    // The widget leaves its container before the reference is dropped, so the container is not
    // left with a pointer to a destroyed button.
    if (mButton->mParent != nullptr)
        mButton->mParent->RemoveWidget(mButton.get());
    mButton.reset();
}

void BaseObject::MoveButtonToPosition()
{
    if (!mButton)
        return;
    const MivoVector2 p = GetPosition();
    // The position is the centre, while the button wants its top left corner. The halves are whole
    // numbers: a width of 65 at x = 100 puts the left edge at 100 - 32 = 68.
    mButton->Move(p.x - static_cast<float>(mWidth / 2), p.y - static_cast<float>(mHeight / 2));
}

bool BaseObject::SetSize(int width, int height, bool force)
{
    // The qualified call bypasses overrides of EnsureButton, such as the active object's, which
    // gives the button a size of its own.
    if (!BaseObject::EnsureButton(force))
        return false;
    // The bounds are set at the origin first; MoveButtonToPosition then brings the button to the
    // object's centre, using the new size.
    mButton->SetBounds(0, 0, width, height);
    mWidth = width;
    mHeight = height;
    MoveButtonToPosition();
    return true;
}

bool BaseObject::SetImage(const std::string& imageId, bool force)
{
    if (!BaseObject::EnsureButton(force))
        return false;
    // The id is stored even if no such image is declared: SetUseMask checks it and the save writes
    // it. In that case the call still returns true and the size stays as EnsureButton left it,
    // which is 1 x 1 for a button just made.
    mButton->mButtonImageId = imageId;
    ResourceManager* resources = GetGlobalResourceManager();
    // Only an image the manifests declare sizes the object.
    const Image* image =
        resources != nullptr && !imageId.empty() && resources->HasImage(imageId) ? resources->GetImage(imageId) : nullptr;
    if (image != nullptr) {
        mWidth = static_cast<int>(image->GetWidth());
        mHeight = static_cast<int>(image->GetHeight());
        mButton->SetBounds(0, 0, mWidth, mHeight);
    }
    MoveButtonToPosition();
    return true;
}

void BaseObject::UpdateButtonRect()
{
    if (!mButton)
        return;
    mButton->SetBounds(0, 0, mWidth, mHeight);
    MoveButtonToPosition();
}

void BaseObject::SetUseMask(bool useMask)
{
    mUseMask = useMask;
    // Switching the mask off reaches the button in every case, switching it on only when the
    // button has an image id. The wish is kept in mUseMask either way, and EnsureButton passes it
    // to the next button.
    if (mButton && (!useMask || !mButton->mButtonImageId.empty()))
        mButton->SetUseHitMask(useMask);
}

void BaseObject::SetMaskImage(const std::string& imageId)
{
    // Without a button the id is dropped, not remembered, so the button has to be made first.
    if (!imageId.empty() && mButton)
        mButton->SetHitMaskImage(imageId);
}

void BaseObject::BringButtonToFront()
{
    if (mButton && mButton->mParent != nullptr)
        mButton->mParent->BringToFront(mButton.get());
}

void BaseObject::SetPosition(float x, float y)
{
    // This sets the transform's own translation, while GetPosition reads the absolute one. The
    // button is placed by the absolute one, so the two differ if the transform has a displaced
    // parent.
    mTransform->SetTranslation(x, y);
    MoveButtonToPosition();
}

// Detaching needs both the scene, to find the clip, and the render content, to recognise its own,
// so these two are reset last. A destructor that runs afterwards finds no scene and no button left
// to release.
void BaseObject::AbandonLoad()
{
    BaseObjectTable::ClearSlotIf(mIndex, this);
    DetachFromClip();
    ReleaseButton();
    mRenderContent.reset();
    mScene.reset();
}

MivoVector2 BaseObject::GetPosition() const
{
    return mTransform->GetTranslationAbsolute();
}

// ---------------------------------------------------------------- input

void BaseObject::OnMouseDown()
{
    mPressed = true;
}

void BaseObject::OnRightMouseDown() {}

void BaseObject::OnMouseUp()
{
    mPressed = false;
}

void BaseObject::OnMouseEnter()
{
    mHovered = true;
}

void BaseObject::OnMouseLeave()
{
    mHovered = false;
}

Hint* BaseObject::GetOwnerMessageHint() const
{
    return mOwner != nullptr ? mOwner->GetMessageHint().get() : nullptr;
}

void BaseObject::ShowHoverText(float seconds)
{
    Hint* hint = GetOwnerMessageHint();
    if (hint == nullptr)
        return;
    hint->SetText(mHoverText);
    hint->Show(seconds);
    mShownHint = hint;
}

// The remembered pointer is compared with the owner's current hint before its text is read, so a
// hint the owner no longer uses is never dereferenced.
void BaseObject::HideHoverText()
{
    // Another object's text may have replaced ours in the meantime (the scene has one message line): that one
    // stays.
    if (mShownHint != nullptr && mShownHint == GetOwnerMessageHint() && mShownHint->GetText() == mHoverText) {
        mShownHint->Hide(false);
        mShownHint = nullptr;
    }
}

void BaseObject::ShowOwnerMessage(const std::string& text)
{
    // A display time of 0 lets the scene time the text by its length.
    if (mOwner != nullptr)
        mOwner->ShowMessage(text, mHintTime == -1 ? 0 : mHintTime, kMessageFade);
}

void BaseObject::mSetActive(bool active)
{
    // This also happens when an already active object is activated again: a hover in progress ends
    // on each call. It runs before mActive changes, so the leave handler still sees the old state.
    if (mHovered)
        OnMouseLeave();
    mActive = active;
    // Activating alone does not enable the button: an object that is blocked or hidden keeps it
    // disabled until that is lifted too.
    if (mButton)
        mButton->SetDisabled(!(mUnblocked && mShown && active));
}

void BaseObject::SetBlocked(bool blocked)
{
    // Blocking has its own flag apart from mActive, so unblocking an object that was deactivated
    // in the meantime does not make it clickable.
    mUnblocked = !blocked;
    if (mButton)
        mButton->SetDisabled(!IsInteractive());
}

void BaseObject::SetHidden(bool hidden)
{
    if (mShown == !hidden)
        return;
    mShown = !hidden;
    if (mButton) {
        mButton->SetDisabled(!IsInteractive());
        // The button is invisible anyway, so this setting decides whether it is hit-tested.
        // Blocking and deactivating only disable the button and leave this setting alone.
        mButton->SetHitTestWhenHidden(!hidden);
    }
}

bool BaseObject::ContainsPoint(float x, float y) const
{
    // Only mActive is asked here; a blocked or hidden object can still contain the point.
    return mActive && CoversPoint(x, y);
}

bool BaseObject::PlaceAt(float x, float y, int& u, int& v) const
{
    const MivoVector2 c = GetPosition();
    const int hw = mWidth / 2;
    const int hh = mHeight / 2;
    if (x < c.x - hw || x > c.x + hw || y < c.y - hh || y > c.y + hh)
        return false;
    // The clamp matters at the far edge, which counts as inside: with a width of 64 and the centre
    // at 100, x = 132 gives 64 and becomes 63, the last column. The inner max keeps the upper
    // bound from falling below 0 when the size is 0. On a false return u and v are left untouched.
    u = std::clamp(static_cast<int>(x - c.x + static_cast<float>(mWidth) / 2.0f), 0, std::max(mWidth - 1, 0));
    v = std::clamp(static_cast<int>(y - c.y + static_cast<float>(mHeight) / 2.0f), 0, std::max(mHeight - 1, 0));
    return true;
}

bool BaseObject::CoversPoint(float x, float y) const
{
    int u = 0;
    int v = 0;
    if (!PlaceAt(x, y, u, v))
        return false;
    const HitMask* mask = mButton ? mButton->mHitMask.get() : nullptr;
    // Without a mask, or with an empty one, the rectangle alone decides.
    return mask == nullptr || mask->IsEmpty() || mask->Test(u, v, kContainsThreshold);
}

bool BaseObject::EnclosesPoint(float x, float y) const
{
    int u = 0;
    int v = 0;
    if (!PlaceAt(x, y, u, v))
        return false;
    const HitMask* mask = mButton ? mButton->mHitMask.get() : nullptr;
    // Without a mask there is no outline to be inside of, so the answer is false, the opposite of
    // CoversPoint. A point on the mask itself is also not enclosed.
    if (mask == nullptr || mask->IsEmpty() || mWidth <= 0 || mHeight <= 0 || mask->Test(u, v, kContainsThreshold))
        return false;
    // Walks from the neighbouring pixel to the edge of the rectangle and stops at the first pixel
    // on the mask. From u = 50 in a width of 100, the step -1 tests columns 49 down to 0 and the
    // step +1 columns 51 to 99.
    const auto hitAlong = [&](int du, int dv) {
        for (int a = u + du, b = v + dv; a >= 0 && a < mWidth && b >= 0 && b < mHeight; a += du, b += dv)
            if (mask->Test(a, b, kContainsThreshold))
                return true;
        return false;
    };
    // One open side is enough to fail: a frame with a gap straight above the point does not
    // enclose it.
    return hitAlong(-1, 0) && hitAlong(1, 0) && hitAlong(0, -1) && hitAlong(0, 1);
}

std::shared_ptr<PYX::pyxParticleSystem> BaseObject::SpawnParticle(const char* resourceId, bool dontKeep)
{
    if (resourceId == nullptr || mOwner == nullptr)
        return nullptr;
    const MivoVector2 p = GetPosition();
    return mOwner->SpawnParticles(resourceId, p.x, p.y, dontKeep);
}

// ---------------------------------------------------------------- the table

BaseObject* BaseObject::GetByIndex(int index)
{
    return BaseObjectTable::GetSlot(index);
}

bool BaseObject::IsValidIndex(int index)
{
    return BaseObjectTable::GetSlot(index) != nullptr;
}

int BaseObject::FindIndexByName(int after, const std::string& name)
{
    // An argument of -1 starts at slot 0, and 9 starts at slot 10. Names need not be unique; the
    // lowest matching index wins.
    for (int i = std::clamp(after + 1, 0, BaseObjectTable::kSlotCount - 1); i < BaseObjectTable::kSlotCount; ++i) {
        const BaseObject* object = BaseObjectTable::GetSlot(i);
        if (object != nullptr && object->mName == name)
            return i;
    }
    return -1;
}

// ---------------------------------------------------------------- saved form

template <class Archive>
void BaseObject::save(Archive& ar, const unsigned int) const
{
    // The binary archive stores no field names, so load must read the same values, with the same
    // types and guard calls, in exactly this order. Any change here needs its twin there.
    CheckArchiveGuard(ar);
    ar << boost::serialization::make_nvp("TRenderable", boost::serialization::base_object<TRenderable>(*this));
    CheckArchiveGuard(ar);
    CheckArchiveGuard(ar);
    ar << mWidth << mHeight << mHintTime << mDescription << mHoverText << mHoverTime << mHoverFade;
    // The transform tree is not written, only the absolute position; load sets it on the new
    // object's own transform.
    const MivoVector2 position = GetPosition();
    ar << position;
    ar << mDrawnByContainer << mReserved << mVisible << mPressed << mHovered << mShown << mUnblocked << mActive
       << mUseMask << mGlimmering;
    // Render content of another type than the delegate is saved as null.
    const std::shared_ptr<BaseRenderDelegate> delegate = std::dynamic_pointer_cast<BaseRenderDelegate>(mRenderContent);
    // The own pointer goes as a plain pointer: read back as a shared one it would own the object before its load
    // has ended, and a load that fails after it would free the object twice.
    const BaseObject* self = GetSelfObject().get();
    ar << mName << mParentPath << delegate << mIndex << mScene << self;
    const bool hasButton = static_cast<bool>(mButton);
    ar << hasButton;
    if (hasButton) {
        // The button itself is not saved, only what is needed to build it again; its callbacks
        // come back through EnsureButton.
        const bool disabled = mButton->mDisabled;
        const int32_t overCursor = mButton->GetOverCursor();
        ar << disabled << overCursor << mButton->mButtonImageId;
    }
    CheckArchiveGuard(ar);
}

template <class Archive>
void BaseObject::load(Archive& ar, const unsigned int)
{
    CheckArchiveGuard(ar);
    ar >> boost::serialization::make_nvp("TRenderable", boost::serialization::base_object<TRenderable>(*this));
    CheckArchiveGuard(ar);
    CheckArchiveGuard(ar);
    ar >> mWidth >> mHeight >> mHintTime >> mDescription >> mHoverText >> mHoverTime >> mHoverFade;
    MivoVector2 position;
    ar >> position;
    ar >> mDrawnByContainer >> mReserved >> mVisible >> mPressed >> mHovered >> mShown >> mUnblocked >> mActive >>
        mUseMask >> mGlimmering;
    std::shared_ptr<BaseRenderDelegate> delegate;
    // The object's owner, once the archive has made it, is its own pointer.
    BaseObject* self = nullptr;
    ar >> mName >> mParentPath >> delegate >> mIndex >> mScene >> self;
    // The delegate is only put back as a member; load does not install it in a clip itself.
    mRenderContent = delegate;
    // The owner is not in the save. It has to be set before the rest runs, because EnsureButton
    // fails without one and the slot check below compares owners.
    mOwner = GetCurrentGamesBase();
    LoadRest([&] {
        bool hasButton = false;
        ar >> hasButton;
        if (hasButton) {
            bool disabled = false;
            int32_t overCursor = -1;
            std::string imageId;
            ar >> disabled >> overCursor >> imageId;
            ResourceManager* resources = GetGlobalResourceManager();
            // The object is already fully constructed, so these calls reach a derived class's
            // overrides. An image that is still declared gives the size anew; otherwise the saved
            // size is used, passed by value and so unharmed when EnsureButton resets the members
            // to 1.
            const bool built = resources != nullptr && !imageId.empty() && resources->HasImage(imageId)
                                   ? SetImage(imageId, true)
                                   : SetSize(mWidth, mHeight, true);
            if (built && mButton) {
                mButton->SetDisabled(disabled);
                mButton->SetOverCursor(overCursor);
                // The picture's own hit mask (an active object's) stays on: the saved flag only adds to it.
                mButton->SetUseHitMask(mUseMask || mButton->mUseHitMask);
                // A hidden object stays out of the hit test, as it was saved.
                mButton->SetHitTestWhenHidden(mShown);
            }
        }
        CheckArchiveGuard(ar);
        // The position comes after the button, so that the button is moved along with the object.
        SetPosition(position.x, position.y);
        // A slot still held by a scene that has been left (kept alive a little longer by a callback or a
        // screen on its way out) goes to the scene being loaded; one taken within this scene means two objects
        // claim one identity: the save is broken.
        if (mIndex >= 0 && mIndex < BaseObjectTable::kSlotCount) {
            BaseObject* holder = BaseObjectTable::GetSlot(mIndex);
            if (holder != nullptr && holder != this && holder->mOwner != nullptr && holder->mOwner != mOwner) {
                BaseObjectTable::ClearSlotIf(mIndex, holder);
                // The former holder loses its index as well, so that its later cleanup cannot
                // touch the slot, which now belongs to the loaded object.
                holder->mIndex = -1;
            }
            // The throw passes through LoadRest, which calls AbandonLoad and throws on. The value
            // is a plain int, so a handler for std::exception does not catch it. A saved index
            // outside the table skips this block, and the object loads without a slot.
            if (!BaseObjectTable::InsertAt(mIndex, this))
                throw 0;
        }
    });
}

MIVO_SCENE_ARCHIVE_INSTANTIATE(BaseObject::BaseRenderDelegate)

template void BaseObject::save<boost::archive::binary_oarchive>(boost::archive::binary_oarchive&,
                                                                const unsigned int) const;
// The save and load templates are defined in this source file, so the archive types used elsewhere
// must be instantiated here; another archive type needs its own pair of lines.
template void BaseObject::load<boost::archive::binary_iarchive>(boost::archive::binary_iarchive&, const unsigned int);

// Scripts bind the method by this name, so renaming it breaks them.
MIVO_REGISTER_HANDLER(BaseObject, mSetActive);

} // namespace Mivo

MIVO_EXPORT_IMPLEMENT(Mivo::BaseObject)
MIVO_EXPORT_IMPLEMENT(Mivo::BaseObject::BaseRenderDelegate)
