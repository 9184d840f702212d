#pragma once

namespace Vorn {

// Receives the values of sliders; does nothing unless overridden.
class SliderListener {
public:
    // value runs from 0 to 1; sent while dragging when it changes and on every release.
    virtual void SliderVal(int id, double value);

protected:
    // Listeners are never deleted through this interface.
    ~SliderListener() = default;
};

} // namespace Vorn
