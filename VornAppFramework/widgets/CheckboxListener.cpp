#include "VornAppFramework/widgets/CheckboxListener.h"

namespace Vorn {

void CheckboxListener::CheckboxChecked(int /*id*/, bool /*checked*/) {}

} // namespace Vorn
