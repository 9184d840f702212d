#pragma once

#include <cctype>
#include <cstdint>
#include <string>

namespace Vorn {

// The power-ups' pictures on the item chooser's cards. The belt's icons are 16 pixels; grown to a
// card's picture box they would blur, so the data set draws the same pictures at the card's size,
// with the belt icon's cels in the same layout, and the chooser loads them by file name.
constexpr int32_t ChooserIconSize = 72;

// The card picture of the power-up whose belt icon is IMAGE_POWERUP_<kind> ("SPEED", "MONEY"),
// as a path under the data folder.
inline std::string ChooserIconFolder()
{
    return "images/icons/";
}

inline std::string ChooserIconFile(const std::string& kind)
{
    std::string file = "powerup_";
    for (const char ch : kind)
        file += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return file + "_card.png";
}

} // namespace Vorn
