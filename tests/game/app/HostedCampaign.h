#pragma once

// The generated campaign for tests that run the game's application without a window: the data
// set written once into a folder, and read into the application's own parsers as its start-up
// reads them.
#include "game/app/AppBoardHost.h"
#include "game/app/MyApp.h"
#include "game/app/MyProfileMgr.h"
#include "game/app/QuorvaneProfile.h"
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

// The level set and the string table into the folder.
inline void WriteCampaignData(TempFolder& folder)
{
    std::string error;
    ASSERT_TRUE(datagen::WriteLevelSet(folder.path, error)) << error;
    std::filesystem::create_directories(folder.path + "properties");
    folder.Write("properties/strings.xml", datagen::StringTableText());
}

// The texts, coordinates, combiner, complex items, catalogue and the main campaign of the folder
// into the application; its boards read their levels from there.
inline void LoadCampaign(MyApp& app, const std::string& data)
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
    app.GetBoardHost().dataFolder = data;
}

// The application's player list read, and a new player of that name added and chosen; null when
// that failed.
inline QuorvaneProfile* ChooseNewPlayer(MyApp& app, const char* name)
{
    app.LoadPlayers();
    if (app.GetProfileMgr().AddProfile(DualString(name), true) == nullptr)
        return nullptr;
    app.GetProfileMgr().SelectProfile(DualString(name));
    return app.GetCurrentProfile();
}

} // namespace Vorn::test
