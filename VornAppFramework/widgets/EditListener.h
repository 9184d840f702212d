#pragma once

#include "VornAppFramework/base/DualString.h"

namespace Vorn {

// Hears the Enter key of edit fields and may veto keys, characters and whole texts; every gate
// agrees unless overridden.
class EditListener {
public:
    // Enter was pressed in the field.
    virtual void EditWidgetText(int id, const DualString& text);
    // Every key press.
    virtual bool AllowKeyDown(int id, int key);
    // Every character event.
    virtual bool AllowKeyChar(int id, int character);
    // Editing by a key press.
    virtual bool AllowKeyEdit(int id, int key);
    // A typed or pasted character that would enter the text.
    virtual bool AllowCharInsert(int id, int character);
    // The text after an edit; a refusal restores the text from before the key.
    virtual bool AllowText(int id, const DualString& text);

protected:
    // Listeners are never deleted through this interface.
    ~EditListener() = default;
};

} // namespace Vorn
