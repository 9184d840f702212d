#include "VornAppFramework/widgets/Dialog.h"

#include "VornAppFramework/app/VornAppBase.h"
#include "VornAppFramework/widgets/DialogListener.h"

namespace Vorn {

namespace {

bool IsForwarded(int id, bool anyButton)
{
    return anyButton || (id >= 1000 && id <= 1002);
}

} // namespace

Dialog::Dialog(Image* componentImage, Image* /*buttonComponentImage*/, int id, bool isModal,
               const DualString& header, const DualString& lines, const DualString& footer, int mode)
    : dialogListener(gVornApp), backgroundImage(componentImage), headerText(header), footerText(footer),
      bodyText(lines), buttonMode(mode), dialogId(id), modal(isModal)
{
    hasAlpha = true;
    priority = 1;
}

Dialog::~Dialog() = default;

// TODO: measure the texts once dialogs carry their fonts (the widget toolkit); until then the
// height is the frame and button row.
int Dialog::GetPreferredHeight(int /*forWidth*/)
{
    constexpr int innerInsetsVertical = 48;
    constexpr int buttonRow = 24 + 8;
    return buttonMode >= 1 && buttonMode <= 3 ? innerInsetsVertical + buttonRow : innerInsetsVertical;
}

bool Dialog::IsModal()
{
    return modal;
}

void Dialog::ButtonPress(int id)
{
    if (IsForwarded(id, forwardAnyButton) && dialogListener != nullptr)
        dialogListener->DialogButtonPress(dialogId, id);
}

void Dialog::ButtonDepress(int id)
{
    if (!IsForwarded(id, forwardAnyButton))
        return;
    result = id;
    if (dialogListener != nullptr)
        dialogListener->DialogButtonDepress(dialogId, id);
}

} // namespace Vorn
