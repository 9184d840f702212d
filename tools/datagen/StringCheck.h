#pragma once

#include <string>
#include <vector>

namespace Vorn::datagen {

// Loads the string table file through the game's own reader (LocStrings) and holds it to what the
// game reads of it. One message per fault; empty when the table passes.
std::vector<std::string> CheckStringTable(const std::string& path);

} // namespace Vorn::datagen
