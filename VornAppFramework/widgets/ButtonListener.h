#pragma once

namespace Vorn {

// Receives the events of buttons; every operation does nothing unless overridden.
class ButtonListener {
public:
    // A press (also an auto-repeat, with count 1); forwards to the one-argument form.
    virtual void ButtonPress(int id, int clickCount);
    virtual void ButtonPress(int id);
    // The press was released over the button: the click.
    virtual void ButtonDepress(int id);
    virtual void ButtonDownTick(int id);
    virtual void ButtonMouseEnter(int id);
    virtual void ButtonMouseLeave(int id);
    virtual void ButtonMouseMove(int id, int x, int y);

protected:
    // Listeners are never deleted through this interface.
    ~ButtonListener() = default;
};

} // namespace Vorn
