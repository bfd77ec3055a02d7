// The clip contents that keep a widget of the widget toolkit centred on their clip: TWidgetUpdatable (owns
// the widget) and TWidgetControler (watches it, can hold it alive and draw it).
#pragma once

#include "resources/ExportKeys.h"
#include "scene/ClipContent.h"

#include <memory>

namespace Mivo {

class Widget;

class TWidgetUpdatable : public TUpdatable {
public:
    explicit TWidgetUpdatable(const std::shared_ptr<Widget>& widget);

    // The copy shares the widget.
    TWidgetUpdatable* Clone() const override;
    // Centres the widget on the clip's position and hands it the transform.
    void SetTransform(const MivoTransform2D& world) override;
    const std::shared_ptr<Widget>& GetWidget() const { return mWidget; }

private:
    TWidgetUpdatable() = default;

    std::shared_ptr<Widget> mWidget;

    friend class boost::serialization::access;
    // Only the base: the widget is not saved.
    template <class Archive>
    void serialize(Archive& ar, const unsigned int version);
};

// "Controler": archives record it under its export key "Mivo::TWidgetControler".
class TWidgetControler : public TUpdatable {
public:
    explicit TWidgetControler(const std::weak_ptr<Widget>& widget);

    TClipContent* Clone() const override { return nullptr; }
    // The widget's own drawing, while it lives and drawing is on; the matrix is not used.
    void Draw(Graphics* g, const MivoTransform2D& m) override;
    void SetTransform(const MivoTransform2D& world) override;
    // true keeps the widget alive as long as the controler.
    void SetHoldWidget(bool hold);
    std::shared_ptr<Widget> GetWidget() const { return mWidget.lock(); }
    void SetDrawWidget(bool draw) { mDrawWidget = draw; }
    bool GetDrawWidget() const { return mDrawWidget; }

private:
    TWidgetControler() = default;

    std::weak_ptr<Widget> mWidget;
    std::shared_ptr<Widget> mHeldWidget;
    bool mDrawWidget = true;

    friend class boost::serialization::access;
    // Only the base: the widget is not saved.
    template <class Archive>
    void serialize(Archive& ar, const unsigned int version);
};

} // namespace Mivo

// The keys are declared wherever the classes are serialized, not only where they are registered.
MIVO_EXPORT_KEY(Mivo::TWidgetUpdatable, "Mivo::TWidgetUpdatable")
MIVO_EXPORT_KEY(Mivo::TWidgetControler, "Mivo::TWidgetControler")
