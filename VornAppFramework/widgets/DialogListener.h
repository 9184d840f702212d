#pragma once

namespace Vorn {

// Receives the button events of dialogs, tagged with the dialog's id.
class DialogListener {
public:
    virtual void DialogButtonPress(int dialogId, int buttonId) = 0;
    virtual void DialogButtonDepress(int dialogId, int buttonId) = 0;

protected:
    // Listeners are never deleted through this interface.
    ~DialogListener() = default;
};

} // namespace Vorn
