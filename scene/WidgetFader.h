// TWidgetFader: a fader that is also a widget, such as a scene's cover: its value shows and enables the
// widget, or hides and disables it at 0, and the widget draws the fader's image centred on its area.
#pragma once

#include "scene/Fader.h"
#include "widgets/Widget.h"

namespace Mivo {

class TWidgetFader : public TFader, public Widget {
public:
    explicit TWidgetFader(const std::string& imageId);

    // Writes the widget's visible and disabled flags directly, without the widget's notifications.
    void SetValue(float value) override;
    // Also resizes the widget to (0, 0, width, height).
    void SetSize(int width, int height) override;

    // The widget's draw: the fader at the middle of its size, unturned and unscaled.
    using TFader::Draw;
    void Draw(Graphics* g) override;
    // The fader's own width and height, not the widget's.
    using TFader::GetHeight;
    using TFader::GetWidth;
};

} // namespace Mivo
