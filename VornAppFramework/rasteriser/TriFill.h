#pragma once

namespace Vorn {

// Fills the rasteriser's table of fillers; the application calls it once at construction.
void TriFillInitTable();

} // namespace Vorn
