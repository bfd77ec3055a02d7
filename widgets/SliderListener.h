// SliderListener: what a slider reports while its thumb moves and when it is let go.
#pragma once

namespace Mivo {

class SliderListener {
public:
    virtual ~SliderListener() = default;

    // value runs from 0 to 1; rangedValue is it mapped onto the slider's range.
    virtual void SliderVal(int id, double value, double rangedValue) = 0;
    virtual void SliderReleased(int id) { (void)id; }
};

} // namespace Mivo
