#pragma once

#include "game/app/MyApp.h"
#include "game/items/core/ItemCoords.h"
#include "game/items/dishes/ItemCombiner.h"
#include "game/items/drawing/GameStrings.h"
#include "game/items/menu/MenuCatalog.h"
#include "game/levels/CoordParser.h"
#include "game/levels/LevelParser.h"
#include "game/levels/MenuPrototypes.h"
#include "tools/datagen/LevelSet.h"
#include "tools/datagen/StringTable.h"
#include "tests/game/levels/ParserMessage.h"
#include "tests/support/TestFolders.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace Vorn::test {

// Writes the generated campaign (levels, kitchens, coordinates, complex items) and the string
// table into the folder.
inline void WriteGameData(TempFolder& folder)
{
    std::string error;
    ASSERT_TRUE(datagen::WriteLevelSet(folder.path, error)) << error;
    std::filesystem::create_directories(folder.path + "properties");
    folder.Write("properties/strings.xml", datagen::StringTableText());
}

// Reads the data of WriteGameData into the application's own parsers as its start-up does: the
// strings, the coordinates, the dishes, the complex items, the menu catalogue and the main
// campaign.
inline void LoadGameData(MyApp& app, const std::string& data)
{
    ASSERT_TRUE(ReadLocStrings(data + "properties/strings.xml"));
    ASSERT_TRUE(app.GetCoordParser().LoadFile(data + "levels/Coords.xml", false)) << ParserMessage(app.GetCoordParser());
    SetItemCoordsTable(&app.GetCoordParser().GetTable());
    GetItemCombiner().Init();
    ASSERT_TRUE(ReadComplexItemDefinitions(app.GetComplexItemParser(), data + "levels/ComplexItems.xml"))
        << ParserMessage(app.GetComplexItemParser());
    BuildItemCatalog(&app.GetComplexItemParser());
    app.GetMainLevelParser().SetMenu(&GetItemCatalog());
    ASSERT_TRUE(app.GetMainLevelParser().LoadGameFile(data + "levels/Game.xml"))
        << ParserMessage(app.GetMainLevelParser());
}

} // namespace Vorn::test
