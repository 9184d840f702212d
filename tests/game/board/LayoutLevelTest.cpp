/*
 * Loads whole levels through the board with a real LayoutParser, to show that the menu choices
 * decide which stations are placed and that a layout error reaches the host. Each test writes the
 * layout into the world's folder, gives the host a function that makes the parser, and then calls
 * Start, which runs the load. The outcome is read from the board or from the host's loadErrors.
 */
#include "game/board/layout/LayoutParser.h"

#include "game/board/stations/FillingStation.h"

#include "tests/game/board/BoardFixtures.h"
#include "tests/game/board/LayoutFixtures.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace Vorn {

namespace {

// Two story levels of the first restaurant on one kitchen: a breakfast and a lunch.
const char* const KitchenLevels =
    "<DefVals LayoutFile=\"kitchen.xml\" CustomerFile=\"c.xml\" CustomerId=\"Root\" Seed=\"5\"/>\n"
    "<Level id=\"Morning\" Stage=\"1\"/>\n"
    "<Level id=\"Noon\" Stage=\"1\"/>\n";

// Coffee sits in the breakfast section, cola and fries in the lunch one, so the placed ids show
// which section was read.
const char* const KitchenLayout =
    "<ConveyorBelt x=\"400\" y=\"60\">paths/belt.path</ConveyorBelt>\n"
    "<WorkStation id=\"workstation\" x=\"567\" y=\"370\"/>\n"
    "<TrashCan x=\"410\" y=\"69\"/>\n"
    "<IfDef val=\"Breakfast\">\n"
    "  <SodaMachine type=\"coffee\" id=\"coffee\" x=\"585\" y=\"99\"/>\n"
    "</IfDef>\n"
    "<IfDef val=\"Lunch\">\n"
    "  <SodaMachine type=\"cola\" id=\"cola\" x=\"530\" y=\"104\"/>\n"
    "  <SidesMachine type=\"fries\" id=\"fries\" x=\"287\" y=\"101\"/>\n"
    "</IfDef>\n";

} // namespace

TEST(LayoutLevel, ALevelPlacesTheStationsItsMenuNeedsAndTheNewOneBlinks)
{
    test::BoardWorld world(KitchenLevels, test::BaconCustomers);
    ASSERT_TRUE(world.loaded);
    std::filesystem::create_directories(world.folder.path + "levels/paths");
    world.folder.Write("levels/paths/belt.path", test::LongBeltPath());
    world.folder.Write("levels/kitchen.xml", KitchenLayout);
    world.host.makeLayout = [](Board& board) { return std::make_unique<LayoutParser>(board); };
    // Two choices: nothing, then the large cola, the newest.
    world.profile.choices.saved = { 0, 52 };
    world.profile.nextLevel = 1;
    Board& board = world.Start(1);
    ASSERT_TRUE(world.started) << testing::PrintToString(world.host.loadErrors);
    // Coffee drops out with the breakfast section and fries because it was not chosen. The trash
    // can has no id in the layout, yet is listed as trash.
    EXPECT_EQ(test::StationIds(board), (std::vector<std::string> { "cheftron", "belt", "workstation", "trash", "cola" }))
        << "lunch's machines, of them only the chosen cola's";
    Station* cola = board.FindStationById("cola");
    ASSERT_NE(cola, nullptr);
    EXPECT_EQ(cola->typeId, MachineKindNumber(MachineKind::Cola));
    EXPECT_TRUE(cola->introBlink);
    EXPECT_FALSE(board.FindStationById("workstation")->introBlink);
}

TEST(LayoutLevel, ABrokenLayoutFailsTheLevelLoadWithItsText)
{
    test::BoardWorld world(KitchenLevels, test::BaconCustomers);
    world.folder.Write("levels/kitchen.xml", "<WorkStation/>\n");
    world.host.makeLayout = [](Board& board) { return std::make_unique<LayoutParser>(board); };
    world.Start(0);
    EXPECT_FALSE(world.started);
    ASSERT_EQ(world.host.loadErrors.size(), 1u);
    // rfind with position 0 can match only at the start, so this tests a prefix and the parser may
    // add more text.
    EXPECT_EQ(world.host.loadErrors[0].rfind("Need <ConveyorBelt>", 0), 0u) << world.host.loadErrors[0];
}

} // namespace Vorn
