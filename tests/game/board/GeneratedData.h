#pragma once

#include "tests/game/board/BoardTestSupport.h"
#include "tests/game/levels/ParserMessage.h"
#include "tools/datagen/LevelSet.h"
#include "tools/datagen/StringTable.h"

#include "game/items/core/ItemCoords.h"
#include "game/items/drawing/GameStrings.h"
#include "game/items/menu/MenuCatalog.h"
#include "game/levels/CoordParser.h"
#include "game/levels/LevelParser.h"
#include "game/levels/MenuPrototypes.h"

#include "VornAppFramework/base/TwisterRandom.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace Vorn::test {

// The generated data set's level files and strings, written into the folder.
inline void WriteGeneratedData(const TempFolder& folder)
{
    std::string error;
    ASSERT_TRUE(datagen::WriteLevelSet(folder.path, error)) << error;
    std::filesystem::create_directories(folder.path + "properties");
    folder.Write("properties/strings.xml", datagen::StringTableText());
}

// The data set in the folder read as the game reads it: the strings (the catalogue's entry names,
// which the level file's mode lists use, come from them), coordinates, dishes, the catalogue and
// the level file into the host's parser. The choices get a new player's menu item for every story
// level, drawn with a fixed seed. FreeGeneratedData undoes it.
inline void ReadGeneratedData(const TempFolder& folder, FakeHost& host, CoordParser& coords, LevelParser& definitions,
                              MenuChoices& choices)
{
    host.dataFolder = folder.path;
    GetItemCombiner().Init();
    ASSERT_TRUE(ReadLocStrings(folder.path + "properties/strings.xml"));
    ASSERT_TRUE(coords.LoadFile(folder.path + "levels/Coords.xml", false)) << ParserMessage(coords);
    SetItemCoordsTable(&coords.GetTable());
    ASSERT_TRUE(ReadComplexItemDefinitions(definitions, folder.path + "levels/ComplexItems.xml"))
        << ParserMessage(definitions);
    BuildItemCatalog(&definitions);
    host.parser.SetMenu(&GetItemCatalog());
    ASSERT_TRUE(host.parser.LoadGameFile(folder.path + "levels/Game.xml")) << ParserMessage(host.parser);
    SRand(1);
    GetItemCatalog().AssignLevelItems(choices, datagen::RestaurantCount * datagen::LevelsPerRestaurant - 1);
}

inline void FreeGeneratedData()
{
    SetItemCoordsTable(nullptr);
    FreeItemGlobals();
    PruneLevel = -1;
}

} // namespace Vorn::test
