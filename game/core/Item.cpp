// Item: states, drawing, sounds, particles, the on-used animations and the saved form of the items.
#include "game/core/Item.h"

#include "base/ICursorManager.h"
#include "base/IZoomManager.h"
#include "base/System.h"
#include "bindings/FunctionInfoRecord.h"
#include "game/core/GamesBase.h"
#include "game/core/ItemContainer.h"
#include "graphics/GuiGraphics.h"
#include "resources/ArchiveSupport.h"
#include "scene/Clip.h"
#include "scene/CommandManager.h"
#include "scene/Controlers.h"
#include "scene/ImageExRenderable.h"
#include "scene/ParticleState.h"
#include "scene/Scene.h"
#include "scene/SceneArchive.h"
#include "scene/TransformTree.h"
#include "scene/pyxParticleSystem.h"
#include "widgets/ButtonEx.h"

#include <boost/serialization/array.hpp>
#include <boost/serialization/base_object.hpp>
#include <boost/serialization/shared_ptr.hpp>
#include <boost/serialization/string.hpp>

namespace Mivo {

// Runs an item through its states, which decide its picture, its mask, whether its container draws
// it and whether its position lies in scene or screen space. ChangeState plays the pick or drop
// sound and calls ApplyState while mState still holds the old state, then stores the new one and
// calls SetLook; the constructor and load go the same way without sounds and without remapping the
// position. DrawObject draws the item at the deepest node of its transform, and the hammer and
// machete animations turn it by adding nodes there for a while.
std::string Item::sFloatingParticle = "PARTICLE_ITEM_FLOATING";

namespace {

// The states whose position is kept in screen space, outside the zoom. A carried item is not among
// them: its position stays in scene space and DrawObject converts it while drawing.
bool IsScreenState(int state)
{
    return state == Item::StateInInventory || state == Item::StateHidden;
}

void SetCursorShown(bool shown)
{
    if (const std::shared_ptr<ICursorManager> cursors = System::GetCursorManager())
        cursors->SetCursorVisible(shown);
}

std::shared_ptr<TImageExRenderable> MakeImage(const std::string& id)
{
    return std::make_shared<TImageExRenderable>(id);
}

} // namespace

// Leaves the pictures null and the state at StateNone, from which load builds up the saved item.
Item::Item()
    : mNoHoverHint(false), mPickable(true), mState(StateNone), mScale(1.0f), mScale2(1.0f),
      mColor(255, 255, 255, 255), mShowGlow(false)
{
}

Item::Item(const char* name, const char* parentPath, const std::shared_ptr<Scene>& scene, const std::string& sceneImage,
           const std::string& iconImage, const std::string& placedImage, const std::string& pickSound,
           const std::string& dropSound)
    : BaseObject(name, parentPath, scene), mPlacedImage(MakeImage(placedImage)), mIconImage(MakeImage(iconImage)),
      mSceneImage(MakeImage(sceneImage)), mNoHoverHint(false), mPickable(true), mState(StateNone),
      mPickSound(pickSound), mDropSound(dropSound), mScale(1.0f), mScale2(1.0f), mColor(255, 255, 255, 255),
      mShowGlow(false)
{
    // Applied directly instead of through ChangeState, so a new item makes no sound and its
    // position is not remapped. mState is set before SetLook, which picks the mask by it.
    ApplyState(StateInScene, false);
    mState = StateInScene;
    mDrawnByContainer = false;
    SetLook(true);
}

Item::~Item()
{
    // ChangeState hides the cursor when the item is picked up; without this, an item destroyed
    // while carried would leave it hidden.
    SetCursorShown(true);
}

std::shared_ptr<Item> Item::Create(const char* name, const char* parentPath, const std::shared_ptr<Scene>& scene,
                                   const std::string& sceneImage, const std::string& iconImage,
                                   const std::string& placedImage, const std::string& pickSound,
                                   const std::string& dropSound)
{
    auto item =
        std::make_shared<Item>(name, parentPath, scene, sceneImage, iconImage, placedImage, pickSound, dropSound);
    // Not possible in the constructor, where no shared pointer owns the object yet.
    item->mSelf = item;
    return item;
}

std::shared_ptr<Item> Item::GetSelf() const
{
    return std::static_pointer_cast<Item>(GetSelfObject());
}

bool Item::EnsureButton(bool force)
{
    return SetImage(mPlacedImage ? mPlacedImage->GetResourceId() : std::string(), force);
}

std::shared_ptr<TImageExRenderable> Item::ImageOfState(int state) const
{
    // The member's own object is returned, not a copy, so load can tell by comparing pointers
    // which picture was shown. A state without a picture gives null, which ShowImage accepts.
    switch (state) {
    case StateInScene:
        return mSceneImage;
    case StateInInventory:
    case StateCarried:
        return mIconImage;
    case StateInSlot:
    case StateHidden:
        return mPlacedImage;
    default:
        return nullptr;
    }
}

// ---------------------------------------------------------------- states

void Item::ChangeState(int state)
{
    // Old and new state are compared, so just the step into or out of carrying makes a sound and
    // switches the cursor; carried to carried does neither.
    if (mState == StateCarried && state != StateCarried) {
        PlayDropSound();
        SetCursorShown(true);
    } else if (mState != StateCarried && state == StateCarried) {
        PlayPickSound();
        SetCursorShown(false);
    }
    // Must run before mState changes, because it compares the two states to find out whether the
    // item crosses between scene and screen space.
    ApplyState(state, true);
    mState = state;
    // In the scene and while carried the item is not left to its container to draw.
    mDrawnByContainer = state == StateInInventory || state == StateInSlot || state == StateHidden;
    // An item in a slot uses a mask just when the fourth one is set; an item in the scene uses one
    // in any case. SetLook reads mState, so it comes after the assignment.
    SetLook(state == StateInScene || (state == StateInSlot && !mStateMasks[3].empty()));
}

void Item::ShowImage(const std::shared_ptr<TImageExRenderable>& image)
{
    mImage = image;
    // A picture that is not loaded has no size to give, so the item keeps its previous width and
    // height. The button's rectangle is updated after the size.
    if (mImage && mImage->GetImage() != nullptr) {
        mWidth = mImage->GetWidth();
        mHeight = mImage->GetHeight();
    }
    UpdateButtonRect();
    if (mButton)
        mButton->mButtonImageId = mImage ? mImage->GetResourceId() : std::string();
}

void Item::ApplyState(int state, bool moveBetweenSpaces)
{
    ShowImage(ImageOfState(state));

    const std::shared_ptr<IZoomManager> zoom = System::GetZoomManager();
    // mState is still the old state here. Carried to inventory crosses into screen space: the
    // transform is taken out of the zoom and the button is switched with it. Inventory to carried
    // crosses back, and inventory to hidden stays on the screen side, so neither branch runs.
    if (IsScreenState(state) && !IsScreenState(mState)) {
        // Without moveBetweenSpaces just the button is switched. That suits load, where the saved
        // transform already lies in the space of its state.
        if (moveBetweenSpaces && zoom)
            zoom->UnplaceClip(*mTransform);
        if (mButton)
            mButton->SetZoomTransformed(true);
    } else if (!IsScreenState(state) && state != StateNone && IsScreenState(mState)) {
        if (moveBetweenSpaces && zoom)
            zoom->PlaceClip(*mTransform);
        if (mButton)
            mButton->SetZoomTransformed(false);
    }
    // The button follows the mapped position.
    MoveButtonToPosition();
    // Chosen anew at each state change, so a caller that wants another filtering must call
    // SetFiltered after ChangeState, as Inventory::PutItem does.
    if (mImage)
        mImage->SetFiltering(state == StateCarried || state == StateInSlot || state == StateHidden);
}

void Item::SetLook(bool useMask)
{
    SetUseMask(useMask);
    // The masks are indexed by state. A state outside 0 to 3 leaves the mask picture as it was and
    // sets just the flag.
    if (mState >= 0 && mState < 4)
        SetMaskImage(mStateMasks[static_cast<size_t>(mState)]);
}

void Item::SetStateMask(int index, const std::string& imageId)
{
    if (index < 0 || index > 3)
        return;
    mStateMasks[static_cast<size_t>(index)] = imageId;
    // The mask of the current state takes effect at once; the others wait for SetLook at a later
    // state change.
    if (index == mState)
        SetMaskImage(imageId);
}

void Item::UseIconImage()
{
    SetImage(mIconImage ? mIconImage->GetResourceId() : std::string(), false);
}

void Item::SetFiltered(bool filtered)
{
    if (mImage)
        mImage->SetFiltering(filtered);
}

// ---------------------------------------------------------------- drawing and moving

void Item::DrawObject(Graphics* g)
{
    if (!mVisible || !mUnblocked || !mActive)
        return;
    // Inventory and carried items go through the overlay, outside the zoom.
    Graphics* target = mState == StateInInventory || mState == StateCarried ? GuiGraphics::GetInstance(g) : g;
    // The deepest node of the first-child chain: the on-used animations turn the item through it.
    std::shared_ptr<TTransformTree> node = mTransform;
    // An item without children is drawn by its own transform. While an on-used animation runs, the
    // walk ends at the inner node that RunUseAnimation added, and so picks up its rotation.
    while (node->GetChildCount() > 0)
        node = node->GetChild(0);
    // The two factors multiply: 1.5 and 0.5 draw the picture at 0.75 of its size.
    const float scale = mScale2 * mScale;
    MivoTransform2D matrix = MivoTransform2D::MakeScale(scale, scale) * node->GetWorldTransform();
    if (mState == StateCarried) {
        // A carried item's position is in scene space but it is drawn outside the zoom, so the
        // point is converted here. Just the translation changes; the zoom does not scale the
        // picture.
        if (const std::shared_ptr<IZoomManager> zoom = System::GetZoomManager())
            matrix.SetTranslation(zoom->SceneToDisplay(matrix.GetTranslation()));
    }
    const std::shared_ptr<Scene> scene = mScene.lock();
    // The glow clip lives in the scene's library, so without a scene there is no glow. Which
    // template is used depends on whether a back particle is present.
    if (mShowGlow && scene) {
        const char* glow = mBackParticle ? "_library.PickedItemGlowTemplate2" : "_library.PickedItemGlowTemplate";
        if (const std::shared_ptr<ClipBase> clip = scene->GetClip(glow))
            clip->Draw(target, matrix);
    }
    const MivoVector2 at = matrix.GetTranslation();
    // Back particle, picture, front particle: the order of drawing makes the layers. Both
    // particles are moved to the point really drawn, which differs from the item's position while
    // it is carried or animated.
    if (mBackParticle) {
        mBackParticle->MoveTo(at.x, at.y, false);
        mBackParticle->Render(target);
    }
    if (mImage) {
        // The states use separate image objects, so the colour is handed over at each draw instead
        // of once.
        mImage->SetOwnColor(mColor);
        mImage->Draw(target, matrix);
    }
    if (mFrontParticle) {
        mFrontParticle->MoveTo(at.x, at.y, false);
        mFrontParticle->Render(target);
    }
}

void Item::MoveTo(float x, float y)
{
    SetPosition(x, y);
    if (mBackParticle)
        mBackParticle->MoveTo(x, y, false);
    if (mFrontParticle)
        mFrontParticle->MoveTo(x, y, false);
}

void Item::MoveBy(float dx, float dy)
{
    // Goes through MoveTo so that the particles come along.
    const MivoVector2 t = mTransform->GetTranslation();
    MoveTo(t.x + dx, t.y + dy);
}

// ---------------------------------------------------------------- input

void Item::OnMouseDown()
{
    if (!mDescription.empty()) {
        mHintTime = -1;
        ShowOwnerMessage(mDescription);
    }
    mPressed = true;
}

void Item::OnMouseEnter()
{
    // Inactive items ignore the mouse, which is how the lower items of an inventory stack stay
    // silent.
    if (!mActive)
        return;
    // The item does not own its container, so it may be gone by now; then just the item's own
    // reaction is left.
    if (const std::shared_ptr<ItemContainer> container = mContainer.lock())
        container->OnItemMouseEnter(*this);
    // No hover text while carried.
    if (!mHoverText.empty() && mState != StateCarried && !mNoHoverHint)
        ShowHoverText(kHoverTime);
    mHovered = true;
}

void Item::OnMouseLeave()
{
    if (!mActive)
        return;
    if (const std::shared_ptr<ItemContainer> container = mContainer.lock())
        container->OnItemMouseLeave(*this);
    HideHoverText();
    mHovered = false;
}

// ---------------------------------------------------------------- particles and sounds

void Item::SetFrontParticle(const std::string& id)
{
    // The old particle is stopped before its pointer is replaced, as the item cannot reach it
    // afterwards.
    StopFloating();
    mFrontParticle = SpawnParticle(id.c_str(), false);
}

void Item::StartFloating()
{
    if (mUnblocked)
        SetFrontParticle(sFloatingParticle);
}

void Item::StopFloating()
{
    // The pointer is kept after the stop, so DrawObject goes on rendering the particle.
    if (mFrontParticle)
        mFrontParticle->Stop(false);
}

void Item::SetBackParticle(const std::string& id)
{
    // The owner creates the particles, so without one the call does nothing and an earlier back
    // particle stays.
    if (mOwner == nullptr)
        return;
    const MivoVector2 p = GetPosition();
    mBackParticle = mOwner->SpawnParticles(id, p.x, p.y, false);
}

void Item::PlayItemSound(const std::string& id)
{
    // An empty id means no sound. The pick, drop and gather sounds all come through here, so they
    // need no checks of their own.
    if (!id.empty() && mOwner != nullptr)
        mOwner->PlaySound(id, 0, 1.0, false, 0.0f, false);
}

void Item::PlayPickSound()
{
    PlayItemSound(mPickSound);
}

void Item::PlayDropSound()
{
    PlayItemSound(mDropSound);
}

void Item::PlayGatherSound()
{
    PlayItemSound(mGatherSound);
}

void Item::CallOnUsed()
{
    // The handler gets the item's transform and the owner's command manager, the two things the
    // animations at the end of this file work with.
    if (mOnUsed && mOwner != nullptr)
        mOnUsed(mTransform, mOwner->GetCommandManager());
}

// ---------------------------------------------------------------- saved form

void Item::AbandonLoad()
{
    // Drops whatever a broken load had already read, the base part first.
    BaseObject::AbandonLoad();
    mPlacedImage.reset();
    mIconImage.reset();
    mSceneImage.reset();
    mImage.reset();
    mBackParticle.reset();
    mFrontParticle.reset();
    mOnUsed = nullptr;
}

template <class Archive>
void Item::save(Archive& ar, const unsigned int) const
{
    // The guards stand at the same four places in save and load, and the values between them in
    // the same order; a field added to one side must be added to the other at the same spot. The
    // container link is not written.
    CheckArchiveGuard(ar);
    ar << boost::serialization::make_nvp("BaseObject", boost::serialization::base_object<BaseObject>(*this));
    CheckArchiveGuard(ar);
    ar << mPlacedImage << mIconImage << mSceneImage;
    SaveParticleState(ar, mBackParticle);
    SaveParticleState(ar, mFrontParticle);
    ar << mImage << mType << mNoHoverHint << mPickable << mState;
    for (const std::string& mask : mStateMasks)
        ar << mask;
    ar << mPickSound << mDropSound << mGatherSound << mScale << mScale2 << mColor;
    nsFunctionInfo::SaveFunction(ar, mOnUsed);
    CheckArchiveGuard(ar);
}

template <class Archive>
void Item::load(Archive& ar, const unsigned int)
{
    CheckArchiveGuard(ar);
    ar >> boost::serialization::make_nvp("BaseObject", boost::serialization::base_object<BaseObject>(*this));
    LoadRest([&] {
        CheckArchiveGuard(ar);
        ar >> mPlacedImage >> mIconImage >> mSceneImage;
        LoadParticleState(ar, mBackParticle);
        LoadParticleState(ar, mFrontParticle);
        ar >> mImage >> mType;
        // Whoever holds the item links it again after reading it.
        mContainer.reset();
        ar >> mNoHoverHint >> mPickable;
        // Read into a local, because ApplyState must still see the old mState to set up the button
        // for a saved screen state.
        int32_t state = StateInScene;
        ar >> state;
        // The picture the item showed: one found in a search flies to the search list and stays there as its
        // icon, without leaving its state in the scene.
        const std::shared_ptr<TImageExRenderable> shown = mImage;
        // No remapping: the transform was saved in the space of this state already, and a second
        // mapping would shift it.
        ApplyState(state, false);
        mState = state;
        // The archive restores shared pointers to one object as one object, so this comparison
        // finds which of the three pictures was shown. An item saved in the scene state with its
        // icon showing gets the icon back after ApplyState has put up the scene picture.
        if (shown && shown != mImage && (shown == mPlacedImage || shown == mIconImage || shown == mSceneImage))
            ShowImage(shown);
        // Found and taken by a search list (hidden in the scene, drawn by the list) before a build that kept its
        // icon wrote the save: the icon, as the list took it.
        if (mState == StateInScene && !mShown && mDrawnByContainer && mImage && mImage == mSceneImage && mIconImage)
            ShowImage(mIconImage);
        // Just the flag counts here, since the masks are not read yet; the right mask picture is
        // set after the loop below.
        SetLook(mUseMask);
        for (std::string& mask : mStateMasks)
            ar >> mask;
        // The hit shape a built item has: its scene picture's, or the mask of its state once the masks are read.
        if (mButton && mSceneImage)
            mButton->SetHitMaskImage(mSceneImage->GetResourceId());
        if (mState >= 0 && mState < 4)
            SetMaskImage(mStateMasks[static_cast<size_t>(mState)]);
        ar >> mPickSound >> mDropSound >> mGatherSound >> mScale >> mScale2 >> mColor;
        nsFunctionInfo::LoadFunction(ar, mOnUsed);
        CheckArchiveGuard(ar);
    });
}

template void Item::save<boost::archive::binary_oarchive>(boost::archive::binary_oarchive&, const unsigned int) const;
template void Item::load<boost::archive::binary_iarchive>(boost::archive::binary_iarchive&, const unsigned int);

// ---------------------------------------------------------------- on-used animations

namespace {

// One turn of an animation. The delay counts from the start of the whole animation, not from the
// end of the step before, and rate times duration is the angle turned.
struct sRotationStep {
    float mDelay;
    float mDuration;
    float mRate;
};

// Two nodes below the item's transform, the outer one at (+40, +40) holding the inner one at (-40, -40): turning
// the outer node turns the item about its local point (40, 40). The steps add up to no rotation; the nodes go
// when the last one has run.
template <size_t N>
void RunUseAnimation(const std::shared_ptr<TTransformTree>& transform, TCommandManager& commands,
                     const sRotationStep (&steps)[N], float removeAt)
{
    if (!transform)
        return;
    const auto outer = std::make_shared<TTransformTree>();
    const auto inner = std::make_shared<TTransformTree>();
    // At rest the two shifts cancel out, so adding the nodes does not make the item jump.
    outer->SetTranslation(40.0f, 40.0f);
    inner->SetTranslation(-40.0f, -40.0f);
    outer->AddChild(inner);
    transform->AddChild(outer);
    for (const sRotationStep& step : steps) {
        // Each step has its own controller, but all of them turn the same outer node, so their
        // angles add up.
        const auto controller = std::make_shared<cRotationControler>(step.mRate, outer);
        commands.AddUpdateCommand(nsFunctionInfo::Bind(&cRotationControler::mUpdate, controller, std::placeholders::_1),
                                  step.mDuration, step.mDelay);
    }
    // Held weakly, so the waiting command does not keep the item's transform alive; if it is gone
    // by then, there is nothing to remove.
    const std::weak_ptr<TTransformTree> parent = transform;
    commands.AddCommand(nsFunctionInfo::Transient([parent, outer] {
                            if (const std::shared_ptr<TTransformTree> node = parent.lock())
                                node->RemoveChild(outer);
                        }),
                        0.0f, removeAt, false);
}

} // namespace

void ItemsUseAnimations::mHammerAnim(std::shared_ptr<TTransformTree> transform, TCommandManager& commands)
{
    // The turns are -120 * 0.4 = -48, then 480 * 0.2 = +96, then -48 again, which sum to zero. The
    // last step ends at 0.6 + 0.4 = 1.0, the moment the nodes are removed; a changed step must
    // keep both sums, or the item jumps at the end.
    static const sRotationStep kSteps[] = {{0.0f, 0.4f, -120.0f}, {0.4f, 0.2f, 480.0f}, {0.6f, 0.4f, -120.0f}};
    RunUseAnimation(transform, commands, kSteps, 1.0f);
}

void ItemsUseAnimations::mMacheteAnim(std::shared_ptr<TTransformTree> transform, TCommandManager& commands)
{
    // Each step turns 120 * 0.2 = 24 one way or the other, so the item swings out and back twice
    // and is at rest when the nodes go at 0.8.
    static const sRotationStep kSteps[] = {
        {0.0f, 0.2f, 120.0f}, {0.2f, 0.2f, -120.0f}, {0.4f, 0.2f, 120.0f}, {0.6f, 0.2f, -120.0f}};
    RunUseAnimation(transform, commands, kSteps, 0.8f);
}

MIVO_REGISTER_FREE_HANDLER(ItemsUseAnimations::mHammerAnim);
MIVO_REGISTER_FREE_HANDLER(ItemsUseAnimations::mMacheteAnim);

} // namespace Mivo

MIVO_EXPORT_IMPLEMENT(Mivo::Item)
