#pragma once

#include "game/resources/ResourceTable.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Vorn::datagen {

// Where a resource's file lies inside the data folder, and the manifest entry that names it.
struct ManifestEntry {
    ResourceId id = RESOURCE_ID_COUNT;
    // Relative to the data folder with "/" separators; "!sys:<face>" for a system font.
    std::string path;
    int32_t rows = 1;
    int32_t cols = 1;
    // System fonts: the point size.
    int32_t size = 0;
};

// The data folder's file of a resource: images/<folder>/<name>.png, sounds/<name>.wav or
// fonts/<name>.txt, the name without its kind prefix. System fonts have none.
ManifestEntry EntryFor(ResourceId id);

// The manifest of every resource, grouped by its manifest group in block order and in id order
// within a group; every group is written, even one that holds nothing.
std::string ManifestText();

// True when the w x h rectangle at (x, y) of a picture (pitch pixels a row) can be tiled along x
// (alongX) or along y without a visible seam: its last line leads into its first no more abruptly
// than neighbouring lines differ inside it.
bool RepeatsSeamlessly(const uint32_t* argb, int32_t pitch, int32_t x, int32_t y, int32_t w, int32_t h, bool alongX);
// A nine-part box at (x, y, w, h): the middle thirds, split at a third of each side rounded down
// as the box drawing splits them, repeat seamlessly both ways.
bool NinePartRepeats(const uint32_t* argb, int32_t pitch, int32_t x, int32_t y, int32_t w, int32_t h);

} // namespace Vorn::datagen
