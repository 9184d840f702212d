#include "VornAppFramework/widgets/ScrollListener.h"

namespace Vorn {

void ScrollListener::ScrollPosition(int /*id*/, double /*value*/) {}

} // namespace Vorn
