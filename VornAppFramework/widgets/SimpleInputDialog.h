#pragma once

#include "VornAppFramework/base/DualString.h"
#include "VornAppFramework/widgets/EditListener.h"
#include "VornAppFramework/widgets/SimpleDialog.h"

#include <memory>
#include <string>

namespace Vorn {

class EditWidget;

// A skinned dialog with one text field above its buttons. It may remember the last confirmed
// text in the application's settings, as UTF-8 under "SimpleInputDialog_" + a name.
class SimpleInputDialog : public SimpleDialog, public EditListener {
public:
    SimpleInputDialog(int id, bool isModal, const DualString& header, const DualString& lines,
                      const DualString& footer, int mode);
    ~SimpleInputDialog() override;

    // The field takes the keyboard focus.
    void AddedToManager(WidgetManager* newManager) override;
    // SimpleDialog's height plus a 40-pixel text row.
    int GetPreferredHeight(int forWidth) override;
    void Resize(int newX, int newY, int newWidth, int newHeight) override;
    // Ok (1000) with a remember key stores the field's text first.
    void ButtonDepress(int id) override;
    using SimpleDialog::ButtonPress;
    // Enter in the field confirms like Ok.
    void EditWidgetText(int id, const DualString& text) override;
    virtual DualString GetText();

    // Remembers under "SimpleInputDialog_" + name and puts a stored text into the field, all of
    // it selected. A name of anything but letters, digits and "_" is refused (false): nothing is
    // read and nothing will be stored.
    bool LoadRememberedText(const std::string& name);

    std::unique_ptr<EditWidget> editField;
    // The full settings value name; empty: nothing is remembered.
    std::string rememberKey;
};

// Asks for one line of text in a modal input dialog (Ok and Cancel) at least minWidth wide,
// centred near the top of the screen, and waits for the answer. With a name the dialog starts
// from the text remembered under it; a non-empty text replaces that. True when the text was
// confirmed, and then text holds it; otherwise text is unchanged. The focus goes back to the
// widget that had it, when that widget is still on screen.
bool ShowInputDialog(DualString& text, const DualString& header, const DualString& body, int justification,
                     const std::string& name, int minWidth);

// UTF-8 of the text's characters (a wide text's surrogate pairs become one character), and back;
// malformed input becomes "?".
std::string TextToUtf8(const DualString& text);
DualString Utf8ToText(const std::string& utf8);

} // namespace Vorn
