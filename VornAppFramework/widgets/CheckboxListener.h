#pragma once

namespace Vorn {

// Receives the state changes of check boxes; does nothing unless overridden.
class CheckboxListener {
public:
    // A click or SetChecked with notify changed the state.
    virtual void CheckboxChecked(int id, bool checked);

protected:
    // Listeners are never deleted through this interface.
    ~CheckboxListener() = default;
};

} // namespace Vorn
