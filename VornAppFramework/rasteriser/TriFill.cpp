#include "VornAppFramework/rasteriser/TriFill.h"

namespace Vorn {

// TODO: the filler table does not exist yet (nothing draws triangles), so there is nothing to fill.
void TriFillInitTable() {}

} // namespace Vorn
