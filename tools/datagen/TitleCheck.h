#pragma once

#include "tools/datagen/ArtKit.h"

#include <string>
#include <vector>

namespace Vorn::datagen {

// A title sign read as a player reads it with every word lit must spell the game's name (case
// aside), and no word may be a word of its picture's resource name that the game's name lacks:
// a resource's name is not a word to draw. One text per fault.
std::vector<std::string> CheckTitleSign(const TitleSign& sign, const std::string& gameName);
// The main menu's sign, the map diner's and the billboard's, against the game's name.
std::vector<std::string> CheckTitleSigns();

} // namespace Vorn::datagen
