#pragma once

// Small data for the trophy tests: the string table in which every trophy is well formed, read
// into the game's string table, and a level file with the eight Challenge and eight Relax
// restaurants.
#include "game/items/drawing/GameStrings.h"
#include "game/levels/LevelParser.h"

#include "tests/game/app/TrophyTableText.h"
#include "tests/support/TestFolders.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>

namespace Vorn::test {

// Reads the table into the game's string table, with "," as the thousands separator.
inline void LoadTrophyStrings(TempFolder& folder, const std::map<int32_t, std::string>& special = {})
{
    ASSERT_TRUE(ReadLocStrings(folder.Write("strings.xml", TrophyTableText(special))))
        << LocStrings.GetErrorText().ToNarrowString();
}

// Fifteen story levels, then the eight Challenge and the eight Relax restaurants, each with the
// medal thresholds bronze 100, silver 200 and gold 300.
inline void LoadModeLevels(TempFolder& folder, LevelParser& levels)
{
    std::string body;
    const auto add = [&body](int32_t count, int32_t stage) {
        for (int32_t i = 0; i < count; ++i)
            body += "<Level LayoutFile=\"l.xml\" CustomerFile=\"c.xml\" CustomerId=\"L1\" Stage=\"" +
                    std::to_string(stage) + "\" Medal_Bronze=\"100\" Medal_Silver=\"200\" Medal_Gold=\"300\"/>\n";
    };
    add(15, 1);
    add(8, 12);
    add(8, 13);
    ASSERT_TRUE(levels.LoadGameFile(folder.Write("Game.xml", body))) << levels.GetErrorText().ToNarrowString();
}

} // namespace Vorn::test
