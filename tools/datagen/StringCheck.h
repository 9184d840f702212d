#pragma once

#include <cstdint>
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

// Where the lessons' bubbles may stand on the board, clear of what the lessons point at: the
// belt's band across the top, the machines along the right edge, the tip meter on the left and
// the customers' order bubbles along the bottom.
struct LessonBubbleArea {
    static constexpr int32_t Left = 90;
    static constexpr int32_t Top = 190;
    static constexpr int32_t Right = 620;
    static constexpr int32_t Bottom = 410;
};
// The lessons' bubble texts of the loaded string table: each step's text, and its second
// variant's where the table has one.
std::vector<int32_t> LessonBubbleIds();
// The lessons' dialog texts.
std::vector<int32_t> LessonDialogIds();

} // namespace Vorn::datagen
