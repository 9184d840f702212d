#pragma once

#include "tools/datagen/StringTable.h"

#include <string>
#include <vector>

namespace Vorn::datagen {

// The board shows how patient a waiting customer still is as a row of stars, and the results, the
// level pages and the map count the same rating in stars; hearts only rise from a customer just
// served with every star left. So a text counts stars: one that counts hearts ("five hearts",
// "more hearts") or ties hearts to waiting or patience names what the player does not see while
// it matters. One message per such entry (by id and key); empty when every text names stars.
std::vector<std::string> CheckRatingWords(const std::vector<StringEntry>& entries);

} // namespace Vorn::datagen
