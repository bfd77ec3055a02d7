// Checkbox: a toggle between checked and unchecked, drawn from two images, from two regions of one
// image, or as a plain box with a cross.
#pragma once

#include "base/Color.h"
#include "widgets/Widget.h"

namespace Mivo {

class CheckboxListener;
class Image;

class Checkbox : public Widget {
public:
    Checkbox(Image* uncheckedImage, Image* checkedImage, int id, CheckboxListener* listener);
    ~Checkbox() override;

    virtual void SetChecked(bool checked, bool notify = true);
    virtual bool IsChecked();

    void Draw(Graphics* g) override;
    void MouseDownButton(int x, int y, int button, int clicks) override;

    CheckboxListener* mListener;
    int mId;
    bool mChecked;
    Image* mUncheckedImage;
    Image* mCheckedImage;
    // When the unchecked rectangle has a width, both looks are regions of the unchecked image.
    IRect mUncheckedRect;
    IRect mCheckedRect;
    Color mOutlineColor;
    Color mBkgColor;
    Color mCheckColor;
};

} // namespace Mivo
