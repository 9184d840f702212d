#pragma once

#include "tools/datagen/StringTable.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Vorn::datagen {

// A picture as straight ARGB rows.
struct ArgbPicture {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint32_t> argb;
};

// The contrast of two colours (0xRRGGBB), from 1 (the same lightness) to 21 (black on white).
double ContrastRatio(uint32_t first, uint32_t second);

// What the screens write on their pictures, held to where they write it; one message per fault.
//
// A level page's upper background and the panel the page draws under a box's label: the goal and
// best boxes left and right of the title write a red label (rows 22 to 38) on that panel, over a
// light value and the rating's stars (rows 44 to 58) on the background; both read, at a contrast of
// at least 3, against every pixel behind them. The page draws the panel only with its label, so the
// background keeps the labels' places plain: a box of its own there stands empty whenever the page
// shows no label (the item chooser, a level never finished).
std::vector<std::string> CheckLevelBoxes(const std::string& name, const ArgbPicture& upper, const ArgbPicture& panel);
// A relax badge of the given height on the results page: the page writes the badge's amount on a
// line a fixed way up from the panel's bottom and centres the badge in the room above it, so the
// line must fall wholly on the picture or wholly below it, never across its lower edge. The font
// sizes are the results page's small font (over the badge) and the amount's outlined font.
std::vector<std::string> CheckBadgeAmount(const std::string& name, int32_t pictureHeight, int32_t smallAscent, int32_t smallHeight,
                                          int32_t amountHeight);
// The wall behind the credits roll: the whole screen, opaque, and light (75 % lightness or more)
// wherever the roll's dark lines pass between its bars.
std::vector<std::string> CheckCreditsWall(const ArgbPicture& wall);
// The help's text pages: the first two draw a picture of their own; every other page must name
// one of its markup pictures.
std::vector<std::string> CheckHelpTextPictures(const std::vector<StringEntry>& entries);

// All of the above over a written and loaded data set.
std::vector<std::string> CheckScreenPictures(const std::string& dataFolder);

} // namespace Vorn::datagen
