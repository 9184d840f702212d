#pragma once

#include "VornAppFramework/base/DualString.h"
#include "VornAppFramework/widgets/ButtonListener.h"
#include "VornAppFramework/widgets/Widget.h"

#include <cstdint>

namespace Vorn {

class DialogListener;
class Image;

// The standard message box. Only what the application's dialog registry needs exists yet:
// drawing, buttons, fonts and dragging come later.
class Dialog : public Widget, public ButtonListener {
public:
    static constexpr int32_t NoResult = 2147483647;

    // Both images may be null. The listener starts as the application (gVornApp) when one exists.
    Dialog(Image* componentImage, Image* buttonComponentImage, int id, bool isModal, const DualString& header,
           const DualString& lines, const DualString& footer, int mode);
    ~Dialog() override;

    virtual int GetPreferredHeight(int forWidth);
    virtual bool IsModal();

    // Ids 1000 to 1002 go to the listener tagged with this dialog's id; others are ignored.
    void ButtonPress(int id) override;
    void ButtonDepress(int id) override;
    using ButtonListener::ButtonPress;

    DialogListener* dialogListener = nullptr;
    Widget* initialFocusWidget = nullptr;
    Image* backgroundImage = nullptr;
    DualString headerText;
    DualString footerText;
    DualString bodyText;
    int32_t buttonMode = 0;
    int32_t dialogId = 0;
    bool modal = false;
    int32_t result = NoResult;
    bool forwardAnyButton = false;
    bool showOnlyWhenTop = false;
};

} // namespace Vorn
