// TWheelsObject: its button and the handlers the button's callbacks reach.
#include "game/minigames/WheelsObject.h"

#include "game/core/GamesBase.h"
#include "scene/ObjectDefs.h"
#include "widgets/ButtonEx.h"

#include <cmath>

namespace Mivo {

namespace {

// Scene objects take no button id of the scene's own buttons.
constexpr int kObjectButtonId = 999;

} // namespace

TWheelsObject::TWheelsObject(GamesBase& owner, const std::string& parentPath, const std::string& name,
                             const ObjectDef& def)
    : mParentPath(parentPath), mName(name), mWidth(def.mWidth), mHeight(def.mHeight)
{
    mButton = owner.CreateLayerButton(nullptr, def.mOverImage.empty() ? nullptr : def.mOverImage.c_str(),
                                      def.mOnImage.empty() ? nullptr : def.mOnImage.c_str(), kObjectButtonId);
    mButton->SetUseHitMask(false);
    // Invisible: the scene draws the object; the button only takes the clicks.
    mButton->SetVisible(false);
    mButton->SetHitTestWhenHidden(true);
    // The object lies in the scene, which zooms: the pointer is mapped into the scene before the hit test.
    mButton->SetZoomTransformed(true);
    mButton->SetBounds(0, 0, mWidth, mHeight);
    mButton->mLeftPressCallback = [this] { Run(mPress); };
    mButton->mRightPressCallback = [this] { Run(mClick); };
    mButton->mEnterCallback = [this] { Run(mEnter); };
    mButton->mLeaveCallback = [this] { Run(mLeave); };
}

TWheelsObject::~TWheelsObject()
{
    mButton->mLeftPressCallback = nullptr;
    mButton->mRightPressCallback = nullptr;
    mButton->mEnterCallback = nullptr;
    mButton->mLeaveCallback = nullptr;
}

void TWheelsObject::Run(const Handler& handler)
{
    if (mEnabled && handler)
        handler(*this);
}

void TWheelsObject::SetEnabled(bool enabled)
{
    mEnabled = enabled;
    mButton->SetDisabled(!enabled);
}

void TWheelsObject::SetPosition(float x, float y)
{
    mButton->SetBounds(static_cast<int>(std::floor(x - mWidth * 0.5f)), static_cast<int>(std::floor(y - mHeight * 0.5f)),
                       mWidth, mHeight);
}

} // namespace Mivo
