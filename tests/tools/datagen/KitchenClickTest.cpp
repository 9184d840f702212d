// The data check that plays a kitchen by clicking in the middle of what it shows, on small
// kitchens with pictures of plain blocks.
#include "tools/datagen/KitchenClicks.h"
#include "tools/datagen/KitchenLoad.h"
#include "tools/datagen/LayoutFiles.h"

#include "tests/support/TestFolders.h"
#include "tests/tools/datagen/FakePictures.h"
#include "tests/tools/datagen/CheckFaults.h"

#include "game/items/core/ItemCoords.h"
#include "game/items/core/ItemPlacement.h"
#include "game/items/core/ItemTypes.h"
#include "game/resources/ResourceTable.h"

#include "VornAppFramework/graphics/Graphics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace Vorn::datagen {
namespace {

// A case's fault as the check names it in the test kitchen's lunch; none stays none.
std::string LunchFault(const char* fault)
{
    return *fault == '\0' ? std::string() : std::string("kitchen.xml under Lunch: ") + fault;
}

std::string FoodPictureName(int32_t type)
{
    return ResourceNames[GetItemTypeImageId(type)];
}

// A data folder with a belt path and a kitchen file, an item placement table in which only the
// plate rides the belt, and the plate's picture: 90 x 40, its anchor in the middle, as in the data
// set. Items without a picture of their own are points.
class ClickKitchen : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::filesystem::create_directories(folder.path + "levels/paths");
        const std::vector<uint8_t> belt = BeltPathBytes();
        folder.Write("levels/paths/belt.path", std::string(belt.begin(), belt.end()));
        for (int32_t type = 0; type < ItemTypeCount; ++type)
            coords.Edit(type)->conveyor = type == ItemType::PlateEntreeSmall;
        Anchor(ItemType::PlateEntreeSmall, 45, 20);
        previous = GetItemCoordsTable();
        SetItemCoordsTable(&coords);
    }

    void TearDown() override { SetItemCoordsTable(previous); }

    void Anchor(int32_t type, int32_t ox, int32_t oy)
    {
        coords.Edit(type)->ox = ox;
        coords.Edit(type)->oy = oy;
    }

    // The layout reader wants a belt in every kitchen; the stations are given.
    std::vector<std::string> Faults(const std::string& stations)
    {
        folder.Write("levels/kitchen.xml", Belt + stations);
        return FindClickFaults(folder.path, "kitchen.xml", "Lunch");
    }

    test::TempFolder folder { "clicks" };
    ItemCoordsTable coords;
    const ItemCoordsTable* previous = nullptr;
    const FakePicture plate { FoodPictureName(ItemType::PlateEntreeSmall), 90, 40, 0, 0, 90, 40 };
    const std::string Belt = "<ConveyorBelt x=\"0\" y=\"0\" spacing=\"50\">paths/belt.path</ConveyorBelt>\n";
};

// The board holds the work table's dish at (567, 370) and draws its picture with its top-left
// corner 50 and 18 pixels up and left of that point.
TEST_F(ClickKitchen, TheWorkTableTakesADishClickedInTheMiddleOfItsPicture)
{
    struct Case {
        const char* name;
        FakePicture table;
        // A text of the one fault; empty for none.
        const char* fault;
    };
    const Case cases[] = {
        { "a table drawn around the point", { "IMAGE_CONVEYOR_WORKTABLE", 106, 64, 0, 0, 106, 64 }, "" },
        // The table as the data set of the first lesson drew it: the point at its corner.
        { "a table with the point at its corner", { "IMAGE_CONVEYOR_WORKTABLE", 196, 130, 3, 20, 190, 107 },
          "holding PlateEntreeSmall, BottomBun, BeefPatty, EggFried and 30 more by the middle of the picture, a click in "
          "the middle of \"workstation\"'s picture (614, 425) drops it on nothing" },
        // Under the point, but too small for the plate.
        { "a table smaller than the plate", { "IMAGE_CONVEYOR_WORKTABLE", 70, 40, 40, 12, 20, 12 },
          "holding PlateEntreeSmall by the middle of the picture, a click in the middle of \"workstation\"'s picture "
          "(566, 369) puts it off the edge of the station's picture" },
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        const FakePictures pictures({ row.table, plate });
        const std::vector<std::string> faults = Faults("<WorkStation id=\"workstation\" x=\"567\" y=\"370\"/>\n");
        ExpectCaseFault(faults, LunchFault(row.fault));
    }
}

// Two condiment machines side by side, their pictures at (59, 238) and (174, 233), their dishes
// at (142, 347) and (215, 342): each takes a bun clicked in the middle of what shows of its own
// picture, unless that middle stands nearer the other one's dish. What the HUD's plate covers
// does not show.
TEST_F(ClickKitchen, AClickGoesToTheStationWhosePictureWasClicked)
{
    const std::string kitchen = "<CondimentMachine id=\"ketchup\" type=\"ketchup\" x=\"142\" y=\"347\"/>\n"
                                "<CondimentMachine id=\"ranch\" type=\"ranch\" x=\"215\" y=\"342\"/>\n";
    const FakePicture ketchup { "IMAGE_KETCHUP_MACHINE", 180, 120, 58, 50, 50, 60 };
    const FakePicture ranch { "IMAGE_RANCH_MACHINE", 130, 120, 16, 45, 50, 60 };
    const FakePicture tallRanch { "IMAGE_RANCH_MACHINE", 130, 120, 16, 0, 50, 104 };
    // Over the board's top left down to y 300.
    const FakePicture hudPlate { "IMAGE_INTERFACE_NORMAL_LEFT", 260, 300, 0, 0, 260, 300 };
    struct Case {
        const char* name;
        std::vector<FakePicture> pictures;
        const char* fault;
    };
    const Case cases[] = {
        { "each above its dish", { ketchup, ranch, plate }, "" },
        // Its block (209..228, 332..351) shows below the ranch machine's picture, drawn after it:
        // rows 338 to 351.
        { "the ketchup machine drawn over the ranch's dish", { { "IMAGE_KETCHUP_MACHINE", 180, 120, 150, 94, 20, 20 }, ranch, plate },
          "a click in the middle of \"ketchup\"'s picture (218, 344) drops it on \"ranch\"" },
        // A machine takes what is put anywhere on its picture, however far above its dish.
        { "a ranch machine reaching high above its dish", { ketchup, tallRanch, plate }, "" },
        { "the same with its top under the HUD", { ketchup, tallRanch, hudPlate, plate }, "" },
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        const FakePictures pictures(row.pictures);
        const std::vector<std::string> faults = Faults(kitchen);
        if (std::string(row.fault).empty()) {
            EXPECT_TRUE(faults.empty()) << Joined(faults);
            continue;
        }
        ASSERT_EQ(faults.size(), 1u) << Joined(faults);
        EXPECT_NE(faults[0].find(row.fault), std::string::npos) << faults[0];
    }
}

// A belt of plates, each a spacing behind the next: a click on any pixel that shows of a plate
// takes it, and a fried egg held by the middle of its picture and clicked in the middle of a plate
// goes onto that plate, not its neighbour.
TEST_F(ClickKitchen, ABeltItemIsTakenAndCombinedWhereItShows)
{
    const std::string kitchen;
    const FakePicture egg { FoodPictureName(ItemType::EggFried), 46, 30, 0, 0, 46, 30 };
    struct Case {
        const char* name;
        // The egg's anchor; its picture's middle is (23, 15).
        int32_t eggX;
        int32_t eggY;
        std::vector<FakePicture> more;
        const char* fault;
    };
    const Case cases[] = {
        { "the egg's anchor in its middle", 23, 15, {}, "" },
        // The hand holds the egg by its point, on the pointer, wherever its picture's middle is.
        { "the egg's anchor 30 pixels right of its middle", 53, 15, {}, "" },
        // The belt's lip drawn high over the belt hides its items.
        { "a lip over the items", 23, 15, { { "IMAGE_CHEFTRON_MASK", 800, 120, 0, 60, 800, 60 } }, "does not show" },
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        Anchor(ItemType::EggFried, row.eggX, row.eggY);
        std::vector<FakePicture> all = { plate, egg };
        all.insert(all.end(), row.more.begin(), row.more.end());
        const FakePictures pictures(all);
        const std::vector<std::string> faults = Faults(kitchen);
        if (std::string(row.fault).empty()) {
            EXPECT_TRUE(faults.empty()) << Joined(faults);
            continue;
        }
        ASSERT_FALSE(faults.empty());
        for (const std::string& fault : faults) {
            EXPECT_NE(fault.find("PlateEntreeSmall on the belt at"), std::string::npos) << fault;
            EXPECT_NE(fault.find(row.fault), std::string::npos) << fault;
        }
    }
}

// A vanilla machine with its dish at (643, 142) and a fudge machine with its dish at (685, 325),
// their platforms at (617, 136) and (652, 317), their lights at (618, 142) and (654, 327). A sundae
// made in the first, and then with fudge in the second, is taken by a click in the middle of what
// shows of it, and one that the lights in front of it hide is found.
TEST_F(ClickKitchen, AFinishedProductIsTakenWhereItShows)
{
    const std::string kitchen = "<IceCreamMachine id=\"vanilla\" type=\"vanilla\" x=\"643\" y=\"142\"/>\n"
                                "<ToppingMachine id=\"hotfudge\" type=\"hotfudge\" x=\"685\" y=\"325\"/>\n";
    const FakePicture sundae { FoodPictureName(ItemType::SmallVanillaSundae), 46, 44, 0, 0, 46, 44 };
    // Under all of their lights, which come on as something is put in, and under the bubbles of a
    // float poured of a cola (for want of its own anchor, at (659..673, 167..191)).
    const FakePicture platforms[] = { { "IMAGE_PLATFORM_VANILLA", 70, 80, 0, 0, 70, 80, 3 },
                                      { "IMAGE_PLATFORM_HOTFUDGE", 70, 60, 0, 0, 70, 60, 3 } };
    struct Case {
        const char* name;
        // The sundae's anchor.
        int32_t anchorX;
        int32_t anchorY;
        std::vector<FakePicture> lights;
        const char* fault;
    };
    const Case cases[] = {
        { "each above its platform, the anchor in the middle", 23, 22, {}, "" },
        // What shows is the scoop above the lights: its middle is still the sundae's.
        { "the vanilla lights over the cup's foot", 23, 22, { { "IMAGE_PLATFORMLIGHT_VANILLA", 50, 22, 0, 0, 50, 22, 4 } }, "" },
        // The anchor at the top edge hangs the sundae below the dish point, behind the lights.
        { "the sundae hung from its top edge behind the vanilla lights", 23, 0,
          { { "IMAGE_PLATFORMLIGHT_VANILLA", 50, 44, 0, 0, 50, 44, 4 } },
          "SmallVanillaSundae made of SmallSundaeCont in \"vanilla\" does not show" },
        // The sundae with its fudge is a dish, made of what the vanilla machine made.
        { "the fudge machine's lights over the dish", 23, -2, { { "IMAGE_PLATFORMLIGHT_HOTFUDGE", 60, 50, 0, 0, 60, 50, 4 } },
          "a dish of SmallVanillaSundae + HotFudge made of SmallVanillaSundae in \"hotfudge\" does not show" },
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        Anchor(ItemType::SmallVanillaSundae, row.anchorX, row.anchorY);
        std::vector<FakePicture> all = { plate, sundae, platforms[0], platforms[1] };
        all.insert(all.end(), row.lights.begin(), row.lights.end());
        const FakePictures pictures(all);
        const std::vector<std::string> faults = Faults(kitchen);
        ExpectCaseFault(faults, LunchFault(row.fault));
    }
}

// The layer keeps one picture for every drawing: what one drawing left, even past the area it was
// read in and in the far corner, is gone before the next.
TEST(PixelLayer, EveryDrawingStartsOnAClearPicture)
{
    PixelLayer layer;
    const auto fill = [](const Rect& rect, const Color& colour) {
        return [rect, colour](Graphics& g) {
            g.SetColor(colour);
            g.FillRect(rect);
        };
    };
    int32_t seen = 0;
    layer.Paint(Rect(0, 0, 10, 10), fill(Rect(5, 5, 700, 500), Color(255, 0, 0)), [&seen](int32_t, int32_t, uint32_t) { ++seen; });
    EXPECT_EQ(seen, 25);

    // The caller's buffer is filled whatever it held.
    std::vector<uint32_t> pixels(static_cast<size_t>(KitchenWidth * KitchenHeight), 0xFFFFFFFFu);
    layer.Capture(fill(Rect(KitchenWidth - 10, KitchenHeight - 10, 20, 20), Color(0, 0, 255, 128)), pixels);
    ASSERT_EQ(pixels.size(), static_cast<size_t>(KitchenWidth * KitchenHeight));
    EXPECT_EQ(std::count(pixels.begin(), pixels.end(), 0u), KitchenWidth * KitchenHeight - 100);
    EXPECT_NE(pixels.back(), 0u);

    seen = 0;
    layer.Paint(Rect(0, 0, KitchenWidth, KitchenHeight), [](Graphics&) {}, [&seen](int32_t, int32_t, uint32_t) { ++seen; }, 1);
    EXPECT_EQ(seen, 0);
}

} // namespace
} // namespace Vorn::datagen
