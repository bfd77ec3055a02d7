// TWidgetFader: value, size and the widget's draw.
#include "scene/WidgetFader.h"

namespace Mivo {

// Keeps the fader and widget halves in step on every change of value or size.
TWidgetFader::TWidgetFader(const std::string& imageId) : TFader(imageId) {}

void TWidgetFader::SetValue(float value)
{
    TFader::SetValue(value);
    // Tests the stored value, not the argument, so the flags follow what the base setter kept.
    const bool shown = mValue != 0.0f;
    mVisible = shown;
    mDisabled = !shown;
}

void TWidgetFader::SetSize(int width, int height)
{
    TFader::SetSize(width, height);
    ResizeTo(0.0f, 0.0f, width, height);
}

void TWidgetFader::Draw(Graphics* g)
{
    DrawAt(g, TFader::mWidth / 2, TFader::mHeight / 2, 0.0, 1.0f);
}

} // namespace Mivo
