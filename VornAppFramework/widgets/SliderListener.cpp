#include "VornAppFramework/widgets/SliderListener.h"

namespace Vorn {

void SliderListener::SliderVal(int /*id*/, double /*value*/) {}

} // namespace Vorn
