#pragma once

#include <string>
#include <vector>

namespace Vorn::datagen {

// Loads the string table file through the game's own reader (LocStrings) and holds it to what the
// game reads of it: every text reads back as the generator writes it (GameStringEntries), every id
// the game reads exists with the attributes it reads, texts filled in
// with values carry exactly the markers that get filled, and the data-driven parts (trophies,
// statistics, credits, help pages, lesson bubbles, tips) are well formed. With a levels folder,
// the level-name entries must also be keyed by the ids of the levels in "Game.xml" and
// "GameExp.xml", in order. One message per fault; empty when the table passes.
std::vector<std::string> CheckStringTable(const std::string& path, const std::string& levelsFolder = "");

} // namespace Vorn::datagen
