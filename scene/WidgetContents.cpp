// The widget contents: centring the widget on the clip, drawing it, holding it, and their saved forms.
#include "scene/WidgetContents.h"

#include "base/MivoTransform2D.h"
#include "graphics/Graphics.h"
#include "resources/ArchiveSupport.h"
#include "scene/SceneArchive.h"
#include "widgets/Widget.h"

#include <boost/serialization/base_object.hpp>
#include <boost/serialization/nvp.hpp>

namespace Mivo {

namespace {

// The widget's top-left corner goes half its integer size up and left of the clip's position.
void CentreWidget(Widget& widget, const MivoTransform2D& world)
{
    const MivoVector2 at = world.GetTranslation();
    widget.Move(at.x - static_cast<float>(widget.mWidth) * 0.5f, at.y - static_cast<float>(widget.mHeight) * 0.5f);
    widget.SetTransform(world);
}

} // namespace

// ---------------------------------------------------------------- TWidgetUpdatable

TWidgetUpdatable::TWidgetUpdatable(const std::shared_ptr<Widget>& widget) : mWidget(widget) {}

TWidgetUpdatable* TWidgetUpdatable::Clone() const
{
    return new TWidgetUpdatable(mWidget);
}

void TWidgetUpdatable::SetTransform(const MivoTransform2D& world)
{
    if (mWidget)
        CentreWidget(*mWidget, world);
}

template <class Archive>
void TWidgetUpdatable::serialize(Archive& ar, const unsigned int)
{
    ar& boost::serialization::make_nvp("TUpdatable", boost::serialization::base_object<TUpdatable>(*this));
}

// ---------------------------------------------------------------- TWidgetControler

TWidgetControler::TWidgetControler(const std::weak_ptr<Widget>& widget) : mWidget(widget) {}

void TWidgetControler::Draw(Graphics* g, const MivoTransform2D&)
{
    if (!mDrawWidget)
        return;
    const std::shared_ptr<Widget> widget = mWidget.lock();
    if (!widget)
        return;
    if (g == nullptr) {
        widget->Draw(g);
        return;
    }
    // A widget draws from its own top-left corner, where the clip has placed it.
    const float savedX = g->GetTransX();
    const float savedY = g->GetTransY();
    const TPoint<int> at = widget->GetAbsPos();
    g->SetTranslation(static_cast<float>(at.mX), static_cast<float>(at.mY));
    widget->Draw(g);
    g->SetTranslation(savedX, savedY);
}

void TWidgetControler::SetTransform(const MivoTransform2D& world)
{
    if (const std::shared_ptr<Widget> widget = mWidget.lock())
        CentreWidget(*widget, world);
}

void TWidgetControler::SetHoldWidget(bool hold)
{
    if (hold)
        mHeldWidget = mWidget.lock();
    else
        mHeldWidget.reset();
}

template <class Archive>
void TWidgetControler::serialize(Archive& ar, const unsigned int)
{
    ar& boost::serialization::make_nvp("TUpdatable", boost::serialization::base_object<TUpdatable>(*this));
}

MIVO_SCENE_ARCHIVE_INSTANTIATE(TWidgetUpdatable)
MIVO_SCENE_ARCHIVE_INSTANTIATE(TWidgetControler)

} // namespace Mivo

MIVO_EXPORT_IMPLEMENT(Mivo::TWidgetUpdatable)
MIVO_EXPORT_IMPLEMENT(Mivo::TWidgetControler)
