#include "VornAppFramework/app/VornAppBase.h"

namespace Vorn {

// TODO: popup mode (dropping window events, muting) is missing.
void VornAppBase::BeginPopup() {}

// TODO: popup mode is missing.
void VornAppBase::EndPopup() {}

// TODO: message boxes are missing; answers 0 (no button) without showing anything.
int VornAppBase::MsgBox(const DualString& /*text*/, const DualString& /*title*/, int /*flags*/)
{
    return 0;
}

// TODO: error popups are missing; nothing is shown.
void VornAppBase::Popup(const DualString& /*text*/, bool /*fatal*/) {}

// TODO: the screen-saver error log is missing.
void VornAppBase::LogScreenSaverError(const DualString& /*text*/) {}

} // namespace Vorn
