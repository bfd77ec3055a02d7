// ActiveObject: presses, hovering, bound handlers and the saved form of the hotspots.
#include "game/core/ActiveObject.h"

#include "bindings/FunctionInfoRecord.h"
#include "game/core/GamesBase.h"
#include "game/core/Item.h"
#include "resources/ArchiveSupport.h"
#include "scene/SceneArchive.h"
#include "widgets/ButtonEx.h"

#include <boost/serialization/base_object.hpp>
#include <boost/serialization/string.hpp>

namespace Mivo {

// Turns mouse events on a hotspot into sounds, hover text and calls of bound handlers, and stores
// those handlers with the object. A left press reaches the click handler through ShowDescription,
// a right press reaches its own through Click, and items go through UseItem; all three handlers
// stay silent while mActive is false, but hovering does not check it. save and load have to keep
// the same fields in the same order.
bool ActiveObject::sSavedFlag = false;

ActiveObject::ActiveObject() : mReservedFlag(true), mShowDescription(true)
{
    sSavedFlag = false;
}

ActiveObject::ActiveObject(const char* name, const char* parentPath, const std::shared_ptr<Scene>& scene)
    : BaseObject(name, parentPath, scene), mReservedFlag(true), mShowDescription(true)
{
}

std::shared_ptr<ActiveObject> ActiveObject::Create(const char* name, const char* parentPath,
                                                   const std::shared_ptr<Scene>& scene)
{
    auto object = std::make_shared<ActiveObject>(name, parentPath, scene);
    // Set here because the object has no shared pointer to itself while its constructor runs.
    object->mSelf = object;
    return object;
}

std::shared_ptr<ActiveObject> ActiveObject::GetSelf() const
{
    return std::static_pointer_cast<ActiveObject>(GetSelfObject());
}

bool ActiveObject::SetImage(const std::string& imageId, bool force)
{
    const bool result = BaseObject::SetImage(imageId, force);
    // Applied after each image change, whatever the base returned, so presses follow the picture's
    // shape.
    if (mButton)
        mButton->SetUseHitMask(true);
    return result;
}

bool ActiveObject::EnsureButton(bool force)
{
    return SetSize(16, 16, force);
}

void ActiveObject::DrawObject(Graphics*) {}

void ActiveObject::OnMouseDown()
{
    ShowDescription();
    // Checked after ShowDescription, so a click handler that deactivates the object also silences
    // this sound.
    if (!mClickSound.empty() && mUnblocked && mActive && mOwner != nullptr)
        mOwner->PlaySound(mClickSound, 0, 1.0, false, 0.0f, false);
    mPressed = true;
}

void ActiveObject::OnRightMouseDown()
{
    Click();
}

void ActiveObject::OnMouseEnter()
{
    if (!mHoverText.empty())
        ShowHoverText(mHoverTime);
    mHovered = true;
    if (mEnterHandler)
        mEnterHandler();
    if (!mOverObject.empty() && mOwner != nullptr)
        mOwner->SceneControlHelper::SetVisible(mOverObject, true);
}

void ActiveObject::OnMouseLeave()
{
    HideHoverText();
    mHovered = false;
    if (mLeaveHandler)
        mLeaveHandler();
    if (!mOverObject.empty() && mOwner != nullptr)
        mOwner->SceneControlHelper::SetVisible(mOverObject, false);
}

eUseResult ActiveObject::UseItem(std::shared_ptr<Item>& item)
{
    if (!mActive || !mUseHandler)
        return UseNotHandled;
    // The item goes by reference, so the handler can change or clear the caller's pointer.
    return mUseHandler(*this, item);
}

// Returns true only if a click handler ran; a shown description or a notified owner does not
// count. The owner hears of the click before the handler does.
bool ActiveObject::ShowDescription()
{
    if (!mActive)
        return false;
    if (mShowDescription && !mDescription.empty())
        ShowOwnerMessage(mDescription);
    if (auto* receiver = dynamic_cast<IObjectClickReceiver*>(mOwner))
        receiver->OnObjectClicked(*this);
    if (!mClickHandler)
        return false;
    mClickHandler(*this);
    return true;
}

bool ActiveObject::Click()
{
    if (!mActive || !mRightClickHandler)
        return false;
    mRightClickHandler(*this);
    return true;
}

void ActiveObject::AbandonLoad()
{
    BaseObject::AbandonLoad();
    // Drops all five handlers, so an object whose load was given up cannot call one.
    mUseHandler = nullptr;
    mClickHandler = nullptr;
    mRightClickHandler = nullptr;
    mEnterHandler = nullptr;
    mLeaveHandler = nullptr;
}

template <class Archive>
void ActiveObject::save(Archive& ar, const unsigned int) const
{
    CheckArchiveGuard(ar);
    ar << boost::serialization::make_nvp("BaseObject", boost::serialization::base_object<BaseObject>(*this));
    CheckArchiveGuard(ar);
    // sSavedFlag is static: each object writes the shared value, and each load replaces it for
    // all.
    ar << mReservedFlag << mShowDescription << mClickSound << sSavedFlag;
    nsFunctionInfo::SaveFunction(ar, mUseHandler);
    nsFunctionInfo::SaveFunction(ar, mClickHandler);
    nsFunctionInfo::SaveFunction(ar, mRightClickHandler);
    nsFunctionInfo::SaveFunction(ar, mEnterHandler);
    nsFunctionInfo::SaveFunction(ar, mLeaveHandler);
    CheckArchiveGuard(ar);
}

template <class Archive>
void ActiveObject::load(Archive& ar, const unsigned int)
{
    CheckArchiveGuard(ar);
    ar >> boost::serialization::make_nvp("BaseObject", boost::serialization::base_object<BaseObject>(*this));
    // Reads what save wrote after the base part, the handlers in the order use, click, right
    // click, enter, leave.
    LoadRest([&] {
        CheckArchiveGuard(ar);
        ar >> mReservedFlag >> mShowDescription >> mClickSound >> sSavedFlag;
        nsFunctionInfo::LoadFunction(ar, mUseHandler);
        nsFunctionInfo::LoadFunction(ar, mClickHandler);
        nsFunctionInfo::LoadFunction(ar, mRightClickHandler);
        nsFunctionInfo::LoadFunction(ar, mEnterHandler);
        nsFunctionInfo::LoadFunction(ar, mLeaveHandler);
        CheckArchiveGuard(ar);
    });
}

// The template bodies exist only in this file, so the archive types in use have to be instantiated
// here.
template void ActiveObject::save<boost::archive::binary_oarchive>(boost::archive::binary_oarchive&,
                                                                  const unsigned int) const;
template void ActiveObject::load<boost::archive::binary_iarchive>(boost::archive::binary_iarchive&,
                                                                  const unsigned int);

} // namespace Mivo

MIVO_EXPORT_IMPLEMENT(Mivo::ActiveObject)
