#pragma once

#include "tools/datagen/Catalog.h"

#include "game/resources/ResourceIds.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Vorn::datagen {

// A picture as the contact sheets show it: every cel on its own, at a size that reads (small
// pictures enlarged by whole steps, large ones and long strips reduced), and on a dark ground
// when it is white or grey, as tinted and additive pictures are.
struct SheetPicture {
    ResourceId id = RESOURCE_ID_COUNT;
    std::string folder;
    int32_t width = 0;
    int32_t height = 0;
    int32_t rows = 1;
    int32_t cols = 1;
    // The shown size of one cel.
    int32_t shownWidth = 0;
    int32_t shownHeight = 0;
    bool darkGround = false;
    // Straight ARGB of each cel at its shown size, in cel order.
    std::vector<std::vector<uint32_t>> cels;
};

// The scale a cel of celWidth x celHeight is shown at, in a picture of cels cels.
float ShownScale(int32_t celWidth, int32_t celHeight, int32_t cels);
// True for a picture that is white or grey wherever it shows, such as a tinted shadow or a
// sparkle: it would vanish on a light ground.
bool WantsDarkGround(const std::vector<uint32_t>& argb);

// The sheet form of a drawn picture (argb: the whole picture, straight ARGB).
SheetPicture MakeSheetPicture(ResourceId id, const ImageRecipe& recipe, const std::vector<uint32_t>& argb);

// One labelled sheet per picture folder, split into pages of a height that still opens well
// (folder.png, folder-2.png, ...), pictures in id order.
bool WritePictureSheets(const std::string& folder, std::vector<SheetPicture> pictures, std::string& error);

// An 800 x 600 mock-up of the board drawn from the generated pictures: robot and belt, machines
// in the top band, the work table with food on it, customers at their seats with an order, the
// HUD corners and the screen frame with the menu button. A plain stand-in room lies behind, as the
// rooms are not part of the picture list.
Canvas BoardMockUp();
// BoardMockUp written as board.png in the folder.
bool WriteBoardMockUp(const std::string& folder, std::string& error);

} // namespace Vorn::datagen
