// ButtonListener: what a button reports to its owner: presses, releases, holding, hovering and drags.
#pragma once

namespace Mivo {

class ButtonListener {
public:
    virtual ~ButtonListener() = default;

    // The button always calls the first press form; a listener overrides the one it needs.
    virtual void ButtonPressButton(int id, int button, int clicks) {
        (void)button;
        ButtonPressClicks(id, clicks);
    }
    virtual void ButtonPressClicks(int id, int clicks) {
        (void)clicks;
        ButtonPress(id);
    }
    virtual void ButtonPress(int) {}
    virtual void ButtonDepress(int id) = 0;
    virtual void ButtonDownTick(int) {}
    virtual void ButtonMouseEnter(int) {}
    virtual void ButtonMouseLeave(int) {}
    virtual void ButtonMouseMove(int, int, int) {}
    virtual void ButtonMouseDrag(int, int, int) {}
};

} // namespace Mivo
