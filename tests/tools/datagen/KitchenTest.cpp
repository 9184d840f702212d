/*
 * Tests the kitchens the data generator writes, and the checks that guard them. The KitchenFiles
 * fixture writes fresh layout files into a temporary folder; its tests scan them, break them by
 * text replacement, or draw one on a board with fake pictures. Cases are mostly table rows of an
 * input and its expected fault text, where an empty text means no fault. Later tests ask whether
 * items, menu choices and drawn orders can be made with the machines at hand. Two places swap the
 * game's current coordinates table, which is shared state, for a local one and then set the former
 * back.
 */
#include "tools/datagen/ArtKit.h"
#include "tools/datagen/Canvas.h"
#include "tools/datagen/Catalog.h"
#include "tools/datagen/KitchenLoad.h"
#include "tools/datagen/LayoutCheck.h"
#include "tools/datagen/LayoutFiles.h"
#include "tools/datagen/LevelSet.h"

#include "tests/support/BuildPaths.h"
#include "tests/support/SourceRoot.h"
#include "tests/support/TestFolders.h"
#include "tests/tools/datagen/FakePictures.h"
#include "tests/tools/datagen/CheckFaults.h"

#include "host/font/Font.h"

#include "game/items/core/Item.h"
#include "game/items/core/ItemCoords.h"
#include "game/items/core/ItemTypes.h"
#include "game/items/dishes/ItemCombiner.h"
#include "game/items/dishes/SandwichItem.h"
#include "game/items/menu/MenuCatalog.h"
#include "game/levels/CoordParser.h"
#include "game/levels/LevelDef.h"
#include "game/levels/LevelParser.h"
#include "game/levels/OrderNodes.h"
#include "game/levels/SplinePath.h"

#include "VornAppFramework/base/TwisterRandom.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace Vorn::datagen {
namespace {

// Every occurrence replaced; at least one must exist.
std::string ReplacedAll(std::string text, const std::string& from, const std::string& to)
{
    size_t at = text.find(from);
    // EXPECT, not ASSERT: a fatal assertion returns without a value, which a function returning a
    // string cannot do. A text that is not found fails the test, and the input comes back
    // unchanged.
    EXPECT_NE(at, std::string::npos) << from;
    while (at != std::string::npos) {
        text.replace(at, from.size(), to);
        // The search goes on behind the inserted text. A replacement may hold the searched text
        // itself, as the second belt put before "<TrashCan" does, and searching from the old place
        // would then never end.
        at = text.find(from, at + to.size());
    }
    return text;
}

// Builds a belt path's bytes: the count of x values, the x values, then the same for y, each as 32
// bits. Three control points give 2 * (4 + 3 * 4) = 32 bytes.
std::vector<uint8_t> PathBytes(const std::vector<float>& xs, const std::vector<float>& ys)
{
    std::vector<uint8_t> bytes;
    // Shifting puts the low byte first whatever the byte order of the machine running the test.
    // The float 196 has the bits 0x43440000 and becomes 00 00 44 43.
    const auto put = [&bytes](uint32_t v) {
        for (int shift = 0; shift < 32; shift += 8)
            bytes.push_back(static_cast<uint8_t>((v >> shift) & 0xFF));
    };
    for (const std::vector<float>* list : { &xs, &ys }) {
        put(static_cast<uint32_t>(list->size()));
        for (const float value : *list) {
            // The float's bits are copied, not its value converted; memcpy does this without
            // breaking the aliasing rules.
            uint32_t u = 0;
            std::memcpy(&u, &value, sizeof u);
            put(u);
        }
    }
    return bytes;
}

// The generated kitchens in a data folder.
class KitchenFiles : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so a test may overwrite the files here
    // without disturbing the next. A fatal failure in SetUp keeps the test's body from running on
    // files that were not written.
    void SetUp() override
    {
        std::string error;
        ASSERT_TRUE(WriteLayoutFiles(folder.path, error)) << error;
    }

    // Restaurants count from 1 and meals from 0, so Layout(1, 0) is the first restaurant's
    // breakfast. The folder's path is joined as it stands and so has to end in a separator.
    std::string Layout(int32_t restaurant, int32_t meal) const
    {
        return folder.path + "levels/" + LayoutFileName(restaurant, meal);
    }

    // A member with an initializer, so the folder exists before SetUp writes into it.
    test::TempFolder folder { "kitchen" };
};

// The ground for the tests that break a file: the check must find nothing in untouched files, or a
// fault found later would not show that the change caused it.
TEST_F(KitchenFiles, GeneratedKitchensPassTheirCheck)
{
    const std::vector<std::string> faults = CheckLayoutFiles(folder.path);
    EXPECT_TRUE(faults.empty()) << Joined(faults);
}

// The rows of the expected sets stand in the order of the meal numbers, as the loop takes the row
// by the meal. The meal's own define must place exactly its row; "All" must place at least that
// row and more.
TEST_F(KitchenFiles, EachMealPlacesItsOwnStations)
{
    // The station sets of the level design: the ids the level reader activates per meal.
    const std::set<std::string> expected[] = {
        { "workstation", "tipmeter", "samples", "toaster", "coffee", "oj", "milk", "flakes", "fruityos", "oatmeal",
          "hotfudge", "fudgebg", "syrup", "whipcream" },
        { "workstation", "tipmeter", "samples", "cola", "orange", "lemonlime", "fries", "onionrings", "curlyfries",
          "vanilla", "chocolate", "strawberry", "milkshake", "hotfudge", "fudgebg", "ketchup", "mustard", "ranch" },
        { "workstation", "tipmeter", "samples", "oven1", "oven2", "pot1", "pot2", "chickensoup", "potatosoup",
          "tomatosoup", "whipcream", "gravy" },
    };
    for (int32_t meal = 0; meal < MealCount; ++meal) {
        SCOPED_TRACE(MealDefine(meal));
        LayoutScan scan;
        std::string error;
        ASSERT_TRUE(ScanLayout(Layout(3, meal), { MealDefine(meal) }, "", {}, scan, error)) << error;
        std::set<std::string> ids = scan.PlacedIds();
        // The trash can has no id of its own.
        ids.erase("");
        EXPECT_EQ(ids, expected[meal]);
        LayoutScan all;
        ASSERT_TRUE(ScanLayout(Layout(3, meal), { "All" }, "", {}, all, error)) << error;
        const std::set<std::string> allIds = all.PlacedIds();
        // std::includes needs both ranges sorted, which the sets give.
        EXPECT_TRUE(std::includes(allIds.begin(), allIds.end(), expected[meal].begin(), expected[meal].end()));
        // The empty id was taken out of the meal's set but is still in this one, hence the 1.
        // Breakfast has 14 named stations, so "All" needs at least 16 ids: the empty one and 15
        // named, one more than the meal.
        EXPECT_GT(allIds.size(), ids.size() + 1);
    }
}

// The kitchen of the seventh restaurant's lunch drawn by the board with the pictures: what meets.
std::vector<std::string> Overlaps(const std::string& dataFolder, const std::vector<FakePicture>& pictures)
{
    // Declared first and so destroyed last: the fake pictures outlive the board and the drawing
    // made with them.
    const FakePictures installed(pictures);
    KitchenBoard kitchen(dataFolder, LayoutFileName(7, 1), "Lunch");
    // A load that fails is recorded without leaving the function, since it has to return a list.
    EXPECT_TRUE(kitchen.loaded) << kitchen.error;
    PixelLayer layer;
    const DrawnKitchen drawn(kitchen.board, layer);
    return FindPictureOverlaps("r7", drawn);
}

TEST_F(KitchenFiles, PicturesOfTwoPlacedStationsMustNotMeet)
{
    // A fake picture is given as its name, the width and height of one cel, the drawn rectangle
    // within the cel as x, y, width and height, and the number of cels where it is a strip. What
    // lies outside the rectangle is clear and meets nothing.
    struct Case {
        const char* what;
        std::vector<FakePicture> pictures;
        // The one fault; empty when there is none.
        const char* fault;
    };
    // The point in a fault is the first pixel the two pictures share. For the knob, drawn from
    // (625, 37) and 64 wide, it reaches to column 688 and the chocolate machine begins at (677,
    // 35), so they meet at the larger of each coordinate, (677, 37). The two wide fryers pass once
    // their drawn parts are only 26 and 40 columns wide.
    const Case cases[] = {
        { "nothing drawn", {}, "" },
        { "two fryers as wide as their old art",
          { { "IMAGE_ONIONRING_MACHINE", 90, 100, 0, 0, 90, 100 }, { "IMAGE_FRENCHFRY_MACHINE", 90, 100, 0, 0, 90, 100 } },
          "r7: the pictures of \"fries\" and \"onionrings\" meet at (247, 0)" },
        { "wide pictures whose clear margins meet",
          { { "IMAGE_ONIONRING_MACHINE", 90, 100, 0, 0, 26, 100 }, { "IMAGE_FRENCHFRY_MACHINE", 90, 100, 0, 0, 40, 100 } }, "" },
        { "an ice cream machine under the HUD's right plate",
          { { "IMAGE_INTERFACE_NORMAL_RIGHT", 180, 58, 0, 0, 180, 58 }, { "IMAGE_VANILLA_MACHINE", 70, 100, 0, 0, 70, 100 } },
          "r7: the pictures of the HUD and \"vanilla\" meet at (638, 32)" },
        { "the ice-cream tank under the HUD's right plate",
          { { "IMAGE_INTERFACE_NORMAL_RIGHT", 180, 58, 0, 0, 180, 58 }, { "IMAGE_ICECREAM_TANK", 120, 60, 0, 0, 120, 60 } },
          "r7: the pictures of the HUD and the ice-cream tank meet at (674, 0)" },
        // A strip of 51 cels drawn at (625, 37), over the chocolate machine's picture at (677, 35).
        { "a knob reaching over the next machine",
          { { "IMAGE_KNOB_VANILLA", 64, 24, 0, 0, 64, 24, 51 }, { "IMAGE_CHOCOLATE_MACHINE", 70, 100, 0, 0, 70, 100 } },
          "r7: the pictures of \"chocolate\" and \"vanilla\" meet at (677, 37)" },
        { "the mustard machine behind the tip meter",
          { { "IMAGE_CHEFBOT_METER", 40, 90, 0, 0, 40, 90 }, { "IMAGE_MUSTARD_MACHINE", 70, 110, 0, 0, 70, 110 } },
          "r7: the pictures of \"mustard\" and \"tipmeter\" meet at (0, 257)" },
        // The fudge tap hangs from the dessert stand's canopy, drawn over its top.
        { "the canopy over the tap hanging from it",
          { { "IMAGE_SHAKEANDHOTFUDGEBASE", 180, 60, 0, 0, 180, 60 }, { "IMAGE_HOTFUDGEMACHINE", 80, 110, 0, 0, 80, 110 } }, "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<std::string> faults = Overlaps(folder.path, c.pictures);
        ExpectCaseFault(faults, c.fault);
    }
}

// A room's poster on the wall of the seventh restaurant's lunch kitchen under the pictures: what
// covers it.
std::vector<std::string> CoveredPieces(const std::string& dataFolder, const std::vector<FakePicture>& pictures,
                                       const WallPiece& piece)
{
    const FakePictures installed(pictures);
    KitchenBoard kitchen(dataFolder, LayoutFileName(7, 1), "Lunch");
    EXPECT_TRUE(kitchen.loaded) << kitchen.error;
    PixelLayer layer;
    const DrawnKitchen drawn(kitchen.board, layer);
    // The ids name the stations that stand before the back wall. Those may hide up to a tenth of a
    // piece between them; another station, such as the trash can, or the HUD is a fault as soon as
    // it covers a pixel.
    return FindCoveredWallPieces("r7", drawn, { piece }, BackWallStationIds());
}

TEST_F(KitchenFiles, TheMachinesBeforeTheWallMayOnlyNickItsPieces)
{
    // The piece is given as its name, then its left, top, width and height on the screen.
    struct Case {
        const char* what;
        std::vector<FakePicture> pictures;
        WallPiece piece;
        const char* fault;
    };
    // The cola tap covers columns 504 to 577. Of the poster from 572, 80 wide, it hides 6 columns,
    // 7.5%, which passes; of the one from 540, 60 wide, it hides 38, or 63.3%, reported rounded up
    // as 64%. The two narrow taps hide 4 of 60 columns each, under the limit alone, but together
    // 13.3%, reported as 14%. The bin starts at column 472, so the poster ending at 471 is
    // untouched.
    const Case cases[] = {
        { "nothing drawn", {}, { "the poster", 0, 0, 800, 600 }, "" },
        // The bin stands with its mouth at (505, 259), its picture 33 px left and 25 px up of it.
        { "the trash can before a poster", { { "IMAGE_RECYCLER_RIGHT", 66, 96, 0, 0, 66, 96 } }, { "the poster", 460, 220, 100, 100 },
          "r7: the picture of \"trash\" covers the poster at (472, 234)" },
        { "the trash can beside a poster", { { "IMAGE_RECYCLER_RIGHT", 66, 96, 0, 0, 66, 96 } }, { "the poster", 400, 220, 72, 100 }, "" },
        { "a drink tap before the wall", { { "IMAGE_COLA_MACHINE", 74, 136, 0, 0, 74, 136 } }, { "the poster", 0, 0, 800, 200 }, "" },
        // The cola tap's picture stands at (504, 0), the orange one's at (461, 0).
        { "a drink tap at a poster's edge", { { "IMAGE_COLA_MACHINE", 74, 136, 0, 0, 74, 136 } }, { "the poster", 572, 20, 80, 40 }, "" },
        { "a drink tap before most of a poster", { { "IMAGE_COLA_MACHINE", 74, 136, 0, 0, 74, 136 } }, { "the poster", 540, 20, 60, 40 },
          "r7: the machines before the wall (\"cola\") hide 64% of the poster, more than 10%" },
        { "two taps, each at an edge, hiding too much together",
          { { "IMAGE_ORANGE_MACHINE", 74, 136, 0, 0, 4, 136 }, { "IMAGE_COLA_MACHINE", 74, 136, 0, 0, 4, 136 } },
          { "the poster", 455, 0, 60, 10 }, "r7: the machines before the wall (\"orange\", \"cola\") hide 14% of the poster, more than 10%" },
        { "the HUD's plate over a poster",
          { { "IMAGE_INTERFACE_NORMAL_RIGHT", 180, 58, 0, 0, 180, 58 } }, { "the poster", 700, 10, 20, 20 },
          "r7: the picture of the HUD covers the poster at (700, 10)" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<std::string> faults = CoveredPieces(folder.path, c.pictures, c.piece);
        ExpectCaseFault(faults, c.fault);
    }
}

// The items a player clicks before a poster of the seventh restaurant's lunch kitchen: what stands
// on it or too near it. Without the folder's anchors an item's picture hangs from its position:
// a cup in the orange tap from (472, 81), one on the belt from the belt's line.
std::vector<std::string> PiecesUnderItems(const std::string& dataFolder, const std::vector<FakePicture>& pictures,
                                          const WallPiece& piece)
{
    // Works on the board itself and not on a drawn kitchen, because the items in question are put
    // into the machines and on the belt by the check.
    const FakePictures installed(pictures);
    KitchenBoard kitchen(dataFolder, LayoutFileName(7, 1), "Lunch");
    EXPECT_TRUE(kitchen.loaded) << kitchen.error;
    PixelLayer layer;
    return FindWallPiecesUnderItems("r7", kitchen.board, { piece }, layer);
}

TEST_F(KitchenFiles, WallPiecesKeepClearOfTheItemsAPlayerClicks)
{
    // The pieces are tested with a margin of 3 pixels on each side. The cup's picture starts at
    // column 472: a poster of columns 420 to 468 grows to 471 and stays clear, one to 469 grows to
    // 472 and touches it. The poster at (480, 110) grows to start at (477, 107), which is the
    // point its fault names.
    struct Case {
        const char* what;
        std::vector<FakePicture> pictures;
        WallPiece piece;
        // The one fault's start; empty when there is none.
        const char* fault;
    };
    // The tap takes an empty cup and fills it with orange soda.
    const std::vector<FakePicture> cup = { { "IMAGE_FOOD_SmallDrinkCont", 40, 56, 0, 0, 40, 56 },
                                           { "IMAGE_FOOD_SmallOrangeSoda", 40, 56, 0, 0, 40, 56 } };
    // The bun hangs 20 rows down from the belt's line at about y 149. A poster ending at row 139
    // stays clear even with its margin, while one from row 150 lies behind the bun.
    const std::vector<FakePicture> bun = { { "IMAGE_FOOD_BottomBun", 60, 20, 0, 0, 60, 20 } };
    const Case cases[] = {
        { "nothing drawn", {}, { "the poster", 0, 0, 800, 600 }, "" },
        { "a poster left of the cup in the orange tap, 3 pixels clear", cup, { "the poster", 420, 81, 49, 20 }, "" },
        { "a poster left of the cup in the orange tap, 2 pixels clear", cup, { "the poster", 420, 81, 50, 20 },
          "r7: SmallDrinkCont in \"orange\" covers the poster or stands within 3 pixels of it, at (472, 81)" },
        { "a poster under the cup in the orange tap", cup, { "the poster", 480, 110, 10, 10 },
          "r7: SmallDrinkCont in \"orange\" covers the poster or stands within 3 pixels of it, at (477, 107)" },
        { "a poster above the belt's items", bun, { "the poster", 300, 100, 40, 40 }, "" },
        { "a poster behind the belt", bun, { "the poster", 300, 150, 40, 20 }, "r7: BottomBun riding the belt covers the poster" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<std::string> faults = PiecesUnderItems(folder.path, c.pictures, c.piece);
        // Only the start of the text is compared, since the belt's fault goes on after the words
        // given here.
        ExpectCaseFault(faults, c.fault, FaultText::Start);
    }
}

// A large cup riding the belt of the seventh restaurant's lunch kitchen, its picture's top rows
// above its anchor, among the pictures given: what the belt check finds.
using BeltCheck = std::vector<std::string> (*)(const std::string&, Board&, const DrawnKitchen&,
                                                const std::vector<BeltRider>&, PixelLayer&);
// The shared setup of the two belt tests; the check to run comes in as a function, so both see the
// same cup, board and drawing. The cup's anchor is set through a coordinates table that is current
// only while this function runs.
std::vector<std::string> CupOnTheBelt(const std::string& dataFolder, const std::vector<FakePicture>& pictures,
                                      int32_t cupRise, BeltCheck check)
{
    const FakePictures installed(pictures);
    ItemCoordsTable coords;
    // Half of the cup's 46 columns, so the picture stands centred on the belt's line. The row,
    // cupRise, decides how much of the cup is above the line and how much hangs below it.
    coords.Edit(ItemType::LargeDrinkCont)->ox = 23;
    coords.Edit(ItemType::LargeDrinkCont)->oy = cupRise;
    // The current table is the game's global pointer, and the new one is a local. The old pointer
    // is kept so that the game is not left with the address of a table that is gone.
    const ItemCoordsTable* previous = GetItemCoordsTable();
    SetItemCoordsTable(&coords);
    std::vector<std::string> faults;
    {
        // The inner block ends the lives of the board, the drawing and the cup while the test's
        // table is still current; the old one is set back only after that.
        KitchenBoard kitchen(dataFolder, LayoutFileName(7, 1), "Lunch");
        EXPECT_TRUE(kitchen.loaded) << kitchen.error;
        PixelLayer layer;
        const DrawnKitchen drawn(kitchen.board, layer);
        // The cup is created after the table was set, and the rider's RefPtr holds it until the
        // block ends.
        const std::vector<BeltRider> riders = { { "the cup", RefPtr<Item>(CreateItem(ItemType::LargeDrinkCont)) } };
        faults = check("r7", kitchen.board, drawn, riders, layer);
    }
    // Reached on a failed load too, because the expectation above does not return.
    SetItemCoordsTable(previous);
    return faults;
}

// Where a machine's picture reaches into the cup's band.
std::vector<std::string> MachinesInBand(const std::string& dataFolder, const std::vector<FakePicture>& pictures, int32_t cupRise)
{
    return CupOnTheBelt(dataFolder, pictures, cupRise, FindMachinesInBeltBand);
}

TEST_F(KitchenFiles, TheBackCountersMachinesStandAboveTheBandTheBeltsItemsRideIn)
{
    // A 46 x 70 cup; the belt's line lies at about y 149 under the taps.
    const FakePicture cup { "IMAGE_FOOD_LargeDrinkCont", 46, 70, 0, 0, 46, 70 };
    // The tap's stand as the art draws it: an ellipse in rows 18 to 35 of each 40-row cel.
    const FakePicture colaStand { "IMAGE_PLATFORM_COLA", 60, 40, 0, 18, 48, 18, 3 };
    // Here the stand fills rows 17 to 34 of its cel and columns 0 to 43; the rest of the cel is
    // clear.
    const FakePicture fryerStand { "IMAGE_PLATFORM_FRIES", 60, 40, 0, 17, 44, 18, 3 };
    // The robot's arm and the belt's lip lie in the band by design.
    const FakePicture beltHead { "IMAGE_CHEFTRON_RIGHT", 390, 20, 0, 0, 390, 20 };
    struct Case {
        const char* what;
        std::vector<FakePicture> pictures;
        // How far the cup's picture stands above the belt's line.
        int32_t cupRise;
        const char* fault;
    };
    // With the belt's line at y 149, a rise of 34 puts the cup's top row at 115, just under the
    // cola stand's last row, 114. A rise of 35 lifts the top to 114 and gives the fault at that
    // row. The belt's own pictures are no fault even with the highest cup.
    const Case cases[] = {
        { "nothing drawn", {}, 35, "" },
        { "the cola tap's stand just above the cup's rim", { cup, colaStand }, 34, "" },
        { "a cup a pixel taller", { cup, colaStand }, 35,
          "r7: the picture of \"cola\" reaches into the band the belt's items ride in, at (509, 114), where the cup passes" },
        { "the fryer's stand", { cup, fryerStand }, 39,
          "r7: the picture of \"fries\" reaches into the band the belt's items ride in, at (267, 111), where the cup passes" },
        { "the belt's own head", { cup, beltHead }, 39, "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<std::string> faults = MachinesInBand(folder.path, c.pictures, c.cupRise);
        ExpectCaseFault(faults, c.fault);
    }
}

// A large cup of 46 x 70, its anchor cupRise rows below its picture's top, riding the belt of the
// seventh restaurant's lunch kitchen past the belt's front lip.
std::vector<std::string> ItemsBelowTheBelt(const std::string& dataFolder, const std::vector<FakePicture>& pictures, int32_t cupRise)
{
    return CupOnTheBelt(dataFolder, pictures, cupRise, FindItemsBelowTheBelt);
}

TEST_F(KitchenFiles, TheBeltsItemsStayAboveItsFrontEdge)
{
    const FakePicture cup { "IMAGE_FOOD_LargeDrinkCont", 46, 70, 0, 0, 46, 70 };
    // The belt's lip, drawn at (0, 59): its last row is y 178.
    const FakePicture lip { "IMAGE_CHEFTRON_MASK", 800, 120, 196, 105, 418, 15 };
    struct Case {
        const char* what;
        std::vector<FakePicture> pictures;
        int32_t cupRise;
        const char* fault;
    };
    // The lip fills rows 105 to 119 of a picture drawn at y 59, and 59 + 119 = 178. A rise of 41
    // leaves 28 of the cup's 70 rows below its anchor row, a rise of 40 leaves 29, which is the
    // one pixel too many. Without a lip there is no edge to measure against, and that must be a
    // fault, not a pass.
    const Case cases[] = {
        { "the cup's bottom on the lip's last row", { cup, lip }, 41, "" },
        { "a pixel lower", { cup, lip }, 40, "r7: the cup hangs below the belt's front edge (y 178) to (" },
        { "a belt without its lip", { cup }, 41, "r7: the belt draws nothing" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<std::string> faults = ItemsBelowTheBelt(folder.path, c.pictures, c.cupRise);
        ExpectCaseFault(faults, c.fault, FaultText::Start);
    }
}

TEST_F(KitchenFiles, EveryKitchenIsDrawnOnce)
{
    // Every restaurant's kitchens are the same but for the expert lists' names and the belt
    // path's name: three meals under their own define and "All".
    const std::vector<KitchenFile> kitchens = DistinctKitchens(folder.path);
    // Eight restaurants, three meals and two defines make 48 kitchens, of which only 6 differ. The
    // count is a fatal check because the lines below index into the list. For a meal its own
    // define comes first, then "All", and the first restaurant's file stands for the rest.
    ASSERT_EQ(kitchens.size(), 6u);
    EXPECT_EQ(kitchens[0].file, LayoutFileName(1, 0));
    EXPECT_EQ(kitchens[1].define, "All");
    // Each stands for every restaurant's file of its meal.
    for (const KitchenFile& kitchen : kitchens)
        EXPECT_EQ(kitchen.restaurants, (std::vector<int32_t> { 1, 2, 3, 4, 5, 6, 7, 8 })) << kitchen.file << " " << kitchen.define;
    // No fake pictures are installed here, unlike in the tests above.
    EXPECT_TRUE(CheckKitchenPictures(folder.path).empty());
}

// A picture with a word baked in as the generator bakes it, or a shape in the words' Cream.
PictureColours Baked(const std::function<void(Canvas&)>& draw)
{
    // A canvas of 200 x 60, so the words below, placed at (100, 30), lie around its middle. The
    // pixels are copied out only after the drawing function has run.
    Canvas canvas(200, 60);
    draw(canvas);
    PictureColours picture;
    picture.width = canvas.Width();
    picture.height = canvas.Height();
    picture.argb = canvas.ToArgb();
    return picture;
}

TEST(KitchenWords, ABakedWordIsAtLeast18PixelsHigh)
{
    // The fonts have to be set before a word is baked, since the height measured depends on them.
    // Without them the rows would prove nothing, so the test stops here.
    ASSERT_TRUE(host::SetFontConfiguration(test::SourceRoot() + "/tools/data/fonts.conf", test::DejaVuFolder()));
    struct Case {
        const char* name;
        std::function<void(Canvas&)> draw;
        bool small;
    };
    // What counts is the height the word ends up with, not the size asked for: "VANILLA" is set at
    // 30 pixels but has to fit a width of 40, which shrinks it below the limit. The Cream label is
    // 16 pixels high, under the 18 as well, yet must pass, because a plain shape in the words'
    // colour is not a word.
    const Case cases[] = {
        // The name plates of the machines that showed their food by a word of a 16-pixel em.
        { "a word set at 16 pixels", [](Canvas& c) { BakedWord(c, "KETCHUP", 100, 30, 180, 16, 2); }, true },
        { "a word squeezed into a narrow plate", [](Canvas& c) { BakedWord(c, "VANILLA", 100, 30, 40, 30, 2); }, true },
        { "a word set at 26 pixels", [](Canvas& c) { BakedWord(c, "COLA", 100, 30, 180, 26, 2); }, false },
        { "a Cream label without a word", [](Canvas& c) { c.Fill(RoundRect(20, 20, 56, 16, 6), Palette::Cream); }, false },
        { "no Cream at all", [](Canvas& c) { c.Styled(RoundRect(20, 10, 100, 40, 6), Palette::SteelLight, 3); }, false },
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        const std::vector<std::string> faults = FindSmallWords("IMAGE_TEST", Baked(row.draw));
        if (!row.small) {
            EXPECT_TRUE(faults.empty()) << Joined(faults);
            continue;
        }
        // Fatal, because the next lines read the first fault.
        ASSERT_EQ(faults.size(), 1u) << Joined(faults);
        // A search from the end limited to position 0 can match only at the start, so this asks
        // whether the text begins with these words.
        EXPECT_EQ(faults[0].rfind("IMAGE_TEST: a baked word ", 0), 0u) << faults[0];
        EXPECT_NE(faults[0].find("below the 18 of the art design"), std::string::npos) << faults[0];
    }
}

TEST_F(KitchenFiles, FilesAreTheSameOnEveryRun)
{
    // A second folder, so that both runs exist side by side and can be compared file by file.
    test::TempFolder again { "kitchen" };
    std::string error;
    ASSERT_TRUE(WriteLayoutFiles(again.path, error)) << error;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder.path)) {
        if (!entry.is_regular_file())
            continue;
        // The path within the first folder, joined to the second one's, leads to the twin of the
        // file.
        const std::string relative = std::filesystem::relative(entry.path(), folder.path).string();
        SCOPED_TRACE(relative);
        EXPECT_EQ(test::ReadFile(entry.path().string()), test::ReadFile(again.path + relative));
    }
}

// The path's first segment is the robot's arm; the belt proper starts at the second. Both the
// length and the bounds are therefore taken from that segment's first point on, leaving the arm
// out. With a spacing of 50 the belt needs 2 * 50 + 31 = 131 points.
TEST_F(KitchenFiles, BeltRunsAlongTheBackCounterFromTheRobot)
{
    SplinePath path;
    std::string error;
    ASSERT_TRUE(LoadBeltPath(folder.path + "levels/" + BeltPathName(1), path, error)) << error;
    const int32_t armEnd = path.GetSegmentStart(1);
    // Room for at least two items and the 31 points a drop keeps clear of the end.
    EXPECT_GE(path.GetPointCount() - armEnd, 2 * BeltSpacing + 31);
    // The arm leaves the robot's body (x up to 200) and the belt runs under its front lip (y 140 to
    // 160), ending before the machines at the right (x 615 on).
    for (int32_t i = armEnd; i < path.GetPointCount(); ++i) {
        const SplinePath::Point point = path.GetPoint(i);
        EXPECT_GE(point.x, 200.0f);
        EXPECT_LT(point.x, 615.0f);
        EXPECT_GE(point.y, 140.0f);
        EXPECT_LE(point.y, 160.0f);
    }
}

// Each row breaks one thing in every copy of the first restaurant's breakfast kitchen.
TEST_F(KitchenFiles, BrokenKitchensAreFound)
{
    // The texts to find must match the generator's output to the letter. When a station's place or
    // an attribute's order changes there, the replacement finds nothing and the row fails by
    // itself.
    struct Case {
        const char* name;
        const char* from;
        const char* to;
        const char* fault;
    };
    // Two stations need not share the exact point to stand on one spot: coffee is moved to (535,
    // 110) while the juice machine is at (530, 84), 5 and 26 pixels off, and that still is a
    // fault. A station may link only to one placed before it, so a link to the workstation, which
    // comes later, is refused.
    const Case cases[] = {
        { "a second belt", "<TrashCan", "<ConveyorBelt x=\"0\" y=\"0\" spacing=\"50\">paths/r1.path</ConveyorBelt>\n<TrashCan",
          "2 conveyor belts" },
        { "no spacing", " spacing=\"50\"", "", "keeps the spacing" },
        { "a path outside the data", ">paths/r1.path<", ">../r1.path<", "outside the data folder" },
        { "a missing path", ">paths/r1.path<", ">paths/none.path<", "paths/none.path" },
        { "a station below the counter", "id=\"coffee\" type=\"coffee\" x=\"585\" y=\"79\"",
          "id=\"coffee\" type=\"coffee\" x=\"585\" y=\"480\"", "\"coffee\" stands outside the kitchen" },
        { "two stations on one spot", "id=\"coffee\" type=\"coffee\" x=\"585\" y=\"79\"",
          "id=\"coffee\" type=\"coffee\" x=\"535\" y=\"110\"", "\"coffee\" stands on the spot of \"oj\"" },
        { "a station without a place", "id=\"oj\" type=\"oj\" x=\"530\" y=\"84\"", "id=\"oj\" type=\"oj\"",
          "\"oj\" has no position" },
        { "a meal station left out", "<SodaMachine id=\"milk\" type=\"milk\" x=\"472\" y=\"81\"/>", "",
          "lacks the station \"milk\"" },
        { "a shared id", "id=\"oj\"", "id=\"milk\"", "has the id of another station" },
        { "a link to a later station", "dirty=\"hotfudge\"", "dirty=\"workstation\"", "links workstation" },
        { "an unknown machine", "type=\"oj\"", "type=\"lemonade\"", "Invalid SodaMachine type: lemonade" },
        { "a station list left out", "<ActiveList id=\"x1b\">", "<ActiveList id=\"x1z\">", "lacks the station list x1b" },
        { "a list naming no station", "<ActiveList id=\"x1c\">", "<ActiveList id=\"x1c\">juicer ",
          "x1c names \"juicer\"" },
        // Only the game's reader knows what each machine makes.
        { "a time for what the machine does not make", "<SodaMachine id=\"coffee\" type=\"coffee\" x=\"585\" y=\"79\"/>",
          "<SodaMachine id=\"coffee\" type=\"coffee\" x=\"585\" y=\"79\"><Time type=\"Toast\" val=\"100\"/></SodaMachine>",
          "Innapropriate type for this machine: Toast" },
    };
    const std::string file = Layout(1, 0);
    // Read once, before the first change. Each row starts from this text, so the breaks do not add
    // up.
    const std::string original = test::ReadFile(file);
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        folder.Write("levels/" + LayoutFileName(1, 0), ReplacedAll(original, row.from, row.to));
        const std::vector<std::string> faults = CheckLayoutFiles(folder.path);
        // The fault only has to be among those found, since one change can cause several: giving
        // the juice machine the id "milk" doubles one id and also leaves the kitchen without "oj".
        EXPECT_TRUE(Mentions(faults, row.fault)) << Joined(faults);
    }
}

TEST_F(KitchenFiles, ShortOrBentBeltsAreFound)
{
    struct Case {
        const char* name;
        std::vector<float> xs;
        std::vector<float> ys;
        const char* fault;
    };
    // The first segment is the arm, so a belt needs at least a third control point. In the short
    // one the belt runs from x 250 to 350. The last one bends from y 150 down to 520.
    const Case cases[] = {
        { "two control points", { 196, 600 }, { 150, 150 }, "three points" },
        // 100 points past the arm, short of the 131 a spacing of 50 needs.
        { "a short belt", { 196, 250, 350 }, { 150, 150, 150 }, "a belt of" },
        { "a belt over the counter", { 196, 250, 400, 600 }, { 150, 150, 300, 520 }, "leaves the kitchen" },
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        const std::vector<uint8_t> bytes = PathBytes(row.xs, row.ys);
        // Only the second restaurant's path is replaced, and each row overwrites the one before.
        // The string is built from a range and not from a C string, because the bytes hold zeros:
        // 196 alone starts with two.
        folder.Write("levels/" + BeltPathName(2), std::string(bytes.begin(), bytes.end()));
        const std::vector<std::string> faults = CheckLayoutFiles(folder.path);
        EXPECT_TRUE(Mentions(faults, row.fault)) << Joined(faults);
    }
}

TEST(LayoutScan, PlacesWhatTheActiveSetAllows)
{
    test::TempFolder folder { "kitchen" };
    const std::string path = folder.Write(
        "layout.xml",
        "<ActiveList id=\"Small\">COLA</ActiveList>\n"
        "<ConveyorBelt x=\"0\" y=\"0\">belt.path</ConveyorBelt>\n"
        "<TrashCan x=\"410\" y=\"69\"/>\n"
        "<SodaMachine id=\"cola\" type=\"Cola\" x=\"530\" y=\"104\"/>\n"
        "<SidesMachine id=\"fries\" type=\"fries\" x=\"287\" y=\"101\"><Time type=\"SmallFries\" val=\"300\"/></SidesMachine>\n"
        "<CondimentMachine id=\"_ketchup\" type=\"ketchup\" x=\"142\" y=\"347\"/>\n"
        "<IfDef val=\"Dinner\"><Oven id=\"oven1\" x=\"695\" y=\"222\" bottom=\"true\"/></IfDef>\n");
    // Three filters can narrow what is placed: the defines open conditional sections, the active
    // layout names a station list in the file, and the names list stations directly. The kinds are
    // the machines' numbers expected to remain.
    struct Case {
        const char* name;
        std::vector<std::string> defines;
        std::string activeLayout;
        std::vector<std::string> names;
        std::set<int32_t> kinds;
    };
    // The numbers here are 5 for the oven, 7 for the cola tap, 13 for the fryer and 25 for the
    // ketchup machine. Kind 25 is in each row because an id that starts with an underscore passes
    // the filters. Case does not matter: "small" finds the list "Small", whose "COLA" places the
    // station "cola". The belt and the trash can are placed too but add no kind.
    const Case cases[] = {
        { "an empty set places everything", {}, "", {}, { 7, 13, 25 } },
        { "a define opens its section", { "Dinner" }, "", {}, { 5, 7, 13, 25 } },
        { "named stations, the id-less and the underscored", {}, "", { "nothing", "Fries" }, { 13, 25 } },
        { "a station list, whatever its case", {}, "small", {}, { 7, 25 } },
        { "a list that is not there places everything", {}, "large", {}, { 7, 13, 25 } },
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        LayoutScan scan;
        std::string error;
        ASSERT_TRUE(ScanLayout(path, row.defines, row.activeLayout, row.names, scan, error)) << error;
        EXPECT_EQ(scan.PlacedKinds(), row.kinds);
        // The belt is counted whatever the filters are, even where a list or names leave it out.
        EXPECT_EQ(scan.beltCount, 1);
        EXPECT_EQ(scan.beltFile, "belt.path");
    }
}

TEST(LayoutScan, RefusesMalformedKitchens)
{
    test::TempFolder folder { "kitchen" };
    // The same child can be right in one element and wrong in another: a Time belongs in a machine
    // that makes something, as in the fryer of the test above, but not in a WorkStation.
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        { "<Juicer x=\"1\" y=\"1\"/>", "Unexpected element: Juicer" },
        { "<SodaMachine x=\"1\" y=\"1\"/>", "type parameter required" },
        { "<WorkStation x=\"1\" y=\"1\"><Time type=\"Toast\" val=\"1\"/></WorkStation>", "Unexpected element: Time" },
        { "<SodaMachine type=\"cola\"><Sauce/></SodaMachine>", "Unexpected element: Sauce" },
        { "<ConveyorBelt y=\"0\">belt.path</ConveyorBelt>", "x parameter required" },
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.text);
        LayoutScan scan;
        std::string error;
        EXPECT_FALSE(ScanLayout(folder.Write("bad.xml", row.text), {}, "", {}, scan, error));
        EXPECT_NE(error.find(row.error), std::string::npos) << error;
    }
}

// A coordinates table in which, as in the generated one, machine products do not ride the belt.
class Makeable : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Both ends are included. Types outside this range keep the table's default, which lets
        // them ride the belt; the rows for the empty cup and the pancake, which have no machines
        // at all, rest on that.
        for (int32_t type = 92; type <= 152; ++type)
            coords.Edit(type)->conveyor = false;
    }

    // Handed to the check as an argument; these tests do not set it as the game's current table.
    ItemCoordsTable coords;
};

TEST_F(Makeable, ProductsNeedTheirMachinesAndTheirInputs)
{
    // The kinds are the machines in the kitchen, and missing is the type the check should report,
    // with ItemTypeNone for an item that can be made. The report names the finished product and
    // not the input that is lacking: a chocolate shake with the mixer and only the vanilla
    // machine, { 2, 22 }, reports the shake.
    struct Case {
        const char* name;
        int32_t type;
        std::set<int32_t> kinds;
        int32_t missing;
    };
    // An input may itself have to be made. The shake needs machine 23 to fill the cup and 2 to mix
    // it. The float can be made in two orders, but both need the cola tap, 7, and the vanilla
    // machine, 22, so taking away either one makes it impossible.
    const Case cases[] = {
        { "a cola from the cola tap", ItemType::SmallCola, { 7 }, ItemTypeNone },
        { "a cola without it", ItemType::SmallCola, { 8, 9 }, ItemType::SmallCola },
        { "an empty cup from the belt", ItemType::SmallDrinkCont, {}, ItemTypeNone },
        { "a pancake from the belt", ItemType::Pancake, {}, ItemTypeNone },
        // Flakes with milk: flakes into a bowl, then milk; or milk first, then flakes.
        { "flakes and milk", ItemType::FlakesMilkBowl, { 16, 12 }, ItemTypeNone },
        { "milk without the flakes machine", ItemType::FlakesMilkBowl, { 12 }, ItemType::FlakesMilkBowl },
        // A shake is mixed from a cup filled at the ice cream machine.
        { "a shake", ItemType::LargeChocolateShake, { 2, 23 }, ItemTypeNone },
        { "a shake without its flavour", ItemType::LargeChocolateShake, { 2, 22 }, ItemType::LargeChocolateShake },
        // A float: a cola topped at the vanilla machine, or a vanilla shake cup topped with cola.
        { "a float from the cola tap and the vanilla machine", ItemType::SmallVanillaColaFloat, { 7, 22 }, ItemTypeNone },
        { "a float without the cola tap", ItemType::SmallVanillaColaFloat, { 22 }, ItemType::SmallVanillaColaFloat },
        { "a float without the vanilla machine", ItemType::SmallVanillaColaFloat, { 7 }, ItemType::SmallVanillaColaFloat },
        { "hot chocolate from the fudge mug", ItemType::HotChocolate, { 3, 12 }, ItemTypeNone },
        { "a grilled steak", ItemType::SteakGrilled, { 5 }, ItemTypeNone },
        { "mashed potatoes in the oven", ItemType::PotatoMashed, { 5 }, ItemType::PotatoMashed },
        { "ketchup comes only from its machine", ItemType::Ketchup, {}, ItemType::Ketchup },
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        Item item(row.type);
        EXPECT_EQ(FirstUnmakeableType(item, row.kinds, coords), row.missing);
    }
}

TEST_F(Makeable, ADishNeedsEveryPart)
{
    SandwichItem burger;
    // The dish holds its parts by RefPtr, which frees them along with it.
    for (const int32_t part : { ItemType::BottomBun, ItemType::BeefPatty, ItemType::Ketchup, ItemType::TopBun })
        burger.children.push_back(RefPtr<Item>(new Item(part)));
    // The parts are looked at one by one and the first that cannot be had is reported. The buns
    // and the patty come by the belt; only the ketchup needs a machine, and that is 25, not 26.
    EXPECT_EQ(FirstUnmakeableType(burger, { 26 }, coords), ItemType::Ketchup);
    EXPECT_EQ(FirstUnmakeableType(burger, { 25 }, coords), ItemTypeNone);
}

// The catalogue index of the first dish entry of the main type.
int32_t EntryOf(const ItemCatalog& catalog, int32_t mainType)
{
    // The search starts at 1, so the 0 returned after a failure is never the index of an entry
    // found. Entries of a category below 2 are passed over even when their main type fits.
    for (int32_t e = 1; e < catalog.GetEntryCount(); ++e) {
        if (catalog.GetItemInfo(e)->mainType == mainType && catalog.GetItemInfo(e)->category >= 2)
            return e;
    }
    ADD_FAILURE() << "no entry of type " << mainType;
    return 0;
}

TEST(KitchenMenus, ChoicesOfTheMealNeedTheirStations)
{
    // The combiner is shared by the whole process, and another test may have filled it already, so
    // it is set up only when empty. This comes before the catalogue is built, here as in the tests
    // below.
    if (GetItemCombiner().prototypes.empty())
        GetItemCombiner().Init();
    ItemCatalog catalog;
    catalog.Build();
    const int32_t coffee = EntryOf(catalog, ItemType::Coffee);
    const int32_t juice = EntryOf(catalog, ItemType::OJ);
    const int32_t cola = EntryOf(catalog, ItemType::LargeCola);
    MenuChoices choices;
    // The first slot stays 0 and the picks follow it. A slot is one byte, so a catalogue index has
    // to be below 256 to survive the cast.
    choices.saved = { 0, static_cast<uint8_t>(coffee), static_cast<uint8_t>(juice), static_cast<uint8_t>(cola) };
    struct Case {
        const char* name;
        int32_t meal;
        std::set<int32_t> kinds;
        std::vector<int32_t> lacking;
    };
    // The picks are the same in all rows; the meal decides which of them count. Breakfast asks for
    // the coffee, made by kind 10, and the juice, by kind 11, lunch for the cola, dinner for none
    // of them. So the lunch row lacks only the cola, and dinner lacks nothing even with no
    // machines.
    const Case cases[] = {
        { "a breakfast kitchen with the coffee tap only", 0, { 10 }, { juice } },
        { "with both taps", 0, { 10, 11 }, {} },
        { "a lunch kitchen without the cola tap", 1, { 10, 11 }, { cola } },
        { "a dinner kitchen asks for no drinks", 2, {}, {} },
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(ChoicesWithoutStations(catalog, choices, row.meal, row.kinds), row.lacking);
    }
}

// The menu entries that need no machine are made of what the robot brings: their main type rides
// the belt in the generated coordinates.
TEST(KitchenCoords, EntriesWithoutMachinesRideTheBelt)
{
    test::TempFolder folder { "kitchen" };
    std::string error;
    ASSERT_TRUE(WriteLevelSet(folder.path, error)) << error;
    CoordParser parser;
    // The coordinates are read back from the generated file with the game's own parser, so the
    // test covers what was written and not the generator's tables in memory.
    ASSERT_TRUE(parser.LoadFile(folder.path + "levels/Coords.xml", false)) << parser.GetErrorText().ToNarrowString();
    if (GetItemCombiner().prototypes.empty())
        GetItemCombiner().Init();
    ItemCatalog catalog;
    catalog.Build();
    for (int32_t e = 1; e < catalog.GetEntryCount(); ++e) {
        const MenuItemInfo& entry = *catalog.GetItemInfo(e);
        // Asked with an empty set of stations, HasRequiredStations is true only for an entry that
        // needs none. Entries below category 2 or without a main type are left out, having no dish
        // to look up.
        if (entry.category < 2 || entry.mainType == ItemTypeNone || !entry.HasRequiredStations({}))
            continue;
        SCOPED_TRACE("entry " + std::to_string(e) + ", type " + std::to_string(entry.mainType));
        EXPECT_TRUE(parser.GetTable().Get(entry.mainType).conveyor);
    }
}

// Before anything is chosen the kitchen has no machines, so every story level draws its orders
// from what the robot brings alone: the dishes a later level unlocks stay out of the early ones.
TEST(KitchenOrders, AnEmptyMenuOrdersOnlyWhatTheBeltBrings)
{
    test::TempFolder folder { "kitchen" };
    std::string error;
    ASSERT_TRUE(WriteLevelSet(folder.path, error)) << error;
    CoordParser coords;
    ASSERT_TRUE(coords.LoadFile(folder.path + "levels/Coords.xml", false)) << coords.GetErrorText().ToNarrowString();
    // The table set next belongs to the local parser above, so the former pointer is kept to be
    // set back at the end.
    const ItemCoordsTable* previous = GetItemCoordsTable();
    SetItemCoordsTable(&coords.GetTable());
    if (GetItemCombiner().prototypes.empty())
        GetItemCombiner().Init();
    ItemCatalog catalog;
    catalog.Build();
    // Default choices mean that nothing was picked, which leaves the menu with what needs no
    // machine.
    catalog.ApplyLevelMenu(MenuChoices(), 0);
    LevelParser parser;
    parser.SetMenu(&catalog);
    LevelDef record;
    for (int32_t r = 1; r <= RestaurantCount; ++r) {
        for (int32_t level = 1; level <= LevelsPerRestaurant; ++level) {
            // Counts the levels through all restaurants from 0: the first level of the second
            // restaurant has the index LevelsPerRestaurant. The meal, the pruning level and the
            // draw's number below all come from it.
            const int32_t index = (r - 1) * LevelsPerRestaurant + level - 1;
            SCOPED_TRACE("restaurant " + std::to_string(r) + ", level " + std::to_string(level));
            // One parser serves all levels, so the last level's meal has to go before the next is
            // added. The customers file is loaded again after that, because the define must be in
            // place when it is read.
            parser.ClearDefines();
            // The three meals take turns from level to level.
            parser.AddDefine(MealDefine(index % 3));
            ASSERT_TRUE(parser.LoadCustomerFile(folder.path + "levels/customers/r" + std::to_string(r) + ".xml"))
                << parser.GetErrorText().ToNarrowString();
            parser.SetCurrentLevel(&record);
            // A global that counts from 1, unlike the index.
            PruneLevel = index + 1;
            // The same seed before each level makes its draw repeatable and independent of how
            // many numbers the earlier levels used.
            SRand(1);
            CustomerList customers;
            // The level's element in the customers file has two digits: L01 to L09, then L10.
            const std::string root = (level < 10 ? "L0" : "L") + std::to_string(level);
            // The root must be selected before customers are drawn from it; the && keeps that
            // order and skips the draw when there is no such root.
            ASSERT_TRUE(parser.SelectCustomerRoot(root) && parser.DrawLevelCustomers(customers, 1000 + index, true))
                << parser.GetErrorText().ToNarrowString();
            for (const DrawnCustomer& customer : customers) {
                for (const OrderList& order : customer.orders) {
                    // Checked with no machines at all, so each piece of an order has to come from
                    // the belt, parts of a dish included.
                    for (const OrderPiece& piece : order)
                        EXPECT_EQ(FirstUnmakeableType(*piece.item, {}, coords.GetTable()), ItemTypeNone);
                }
            }
        }
    }
    PruneLevel = -1;
    SetItemCoordsTable(previous);
}

} // namespace
} // namespace Vorn::datagen
