// IApplication: the application interface the System, the main loop and the widget toolkit see.
// Only the operations the toolkit calls are declared so far.
#pragma once

namespace Mivo {

class Widget;

class IApplication {
public:
    virtual ~IApplication() = default;

    // Applies a widget's own zoom view to the renderer before the widget is drawn (null: the top
    // screen's view, or the default one).
    virtual void ApplyWidgetZoomView(Widget* widget) = 0;
};

} // namespace Mivo
