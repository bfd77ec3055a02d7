// Checkbox: toggling on every press, the listener report and the three ways of drawing.
#include "widgets/Checkbox.h"

#include "graphics/Graphics.h"
#include "graphics/GuiGraphics.h"
#include "graphics/Image.h"
#include "widgets/CheckboxListener.h"

namespace Mivo {

// Keeps one checked flag that a press flips and SetChecked assigns; both report the value to the
// listener, if there is one, and mark the widget dirty so that Draw shows it. Draw picks its look
// from what has been set: two images, two regions of the unchecked image, or a box painted in
// three colours. The listener and the images are plain pointers that the destructor does not
// delete.
Checkbox::Checkbox(Image* uncheckedImage, Image* checkedImage, int id, CheckboxListener* listener)
    : mListener(listener), mId(id), mChecked(false), mUncheckedImage(uncheckedImage), mCheckedImage(checkedImage),
      mOutlineColor(255, 255, 255, 255), mBkgColor(80, 80, 80), mCheckColor(255, 255, 0) {
    SetShowFingerFlag(true);
}

Checkbox::~Checkbox() {}

void Checkbox::SetChecked(bool checked, bool notify) {
    // The flag is stored before the report, so a listener that calls IsChecked gets the new value.
    // The report goes out even when the value has not changed.
    mChecked = checked;
    if (notify && mListener != nullptr)
        mListener->CheckboxChecked(mId, mChecked);
    MarkDirty();
}

bool Checkbox::IsChecked() { return mChecked; }

void Checkbox::MouseDownButton(int x, int y, int button, int clicks) {
    Widget::MouseDownButton(x, y, button, clicks);
    mChecked = !mChecked;
    if (mListener != nullptr)
        mListener->CheckboxChecked(mId, mChecked);
    MarkDirty();
}

void Checkbox::Draw(Graphics* g) {
    Graphics* target = mZoomTransformed ? GuiGraphics::GetInstance(g) : g;
    Widget::Draw(target);

    // A zero width in the unchecked rectangle means no regions were given, so each look is a whole
    // image of its own.
    if (mUncheckedRect.mWidth == 0 && mUncheckedImage != nullptr && mCheckedImage != nullptr) {
        target->DrawImage(mChecked ? mCheckedImage : mUncheckedImage, 0.0f, 0.0f);
        return;
    }
    if (mUncheckedRect.mWidth != 0 && mUncheckedImage != nullptr) {
        const IRect& src = mChecked ? mCheckedRect : mUncheckedRect;
        target->DrawImageRegion(mUncheckedImage, 0.0f, 0.0f,
                                TRect<float>(float(src.mX), float(src.mY), float(src.mWidth), float(src.mHeight)));
        return;
    }
    // Half a set of looks draws nothing rather than a box that would not match the others.
    if (mUncheckedImage != nullptr || mCheckedImage != nullptr)
        return;

    const float w = static_cast<float>(mWidth);
    const float h = static_cast<float>(mHeight);
    target->SetColor(mOutlineColor);
    target->FillRect(0.0f, 0.0f, w, h);
    target->SetColor(mBkgColor);
    // The fill is inset by one pixel on each side, which leaves the first fill showing as the
    // outline.
    target->FillRect(1.0f, 1.0f, w - 2.0f, h - 2.0f);
    if (mChecked) {
        target->SetColor(mCheckColor);
        target->DrawLine(1, 1, mWidth - 2, mHeight - 2);
        target->DrawLine(mWidth - 1, 1, 1, mHeight - 2);
    }
}

} // namespace Mivo
