/*
 * Checks details of the kitchen's stations and its robot: who draws the belt's items and in what
 * order, when the robot can be taken or counts as busy, and when the tip meter hides, bobs or
 * glows. The tests build a small world, bring it into one state by setting fields or running
 * ticks, then read back fields or single pixels of a canvas. LevelTickCount is shared by the whole
 * program, so a test that sets it puts it back. Pictures are lent through scope objects that are
 * given a bare pointer, so a picture must outlive its scope.
 */
#include "game/board/Board.h"
#include "game/board/layout/LayoutParser.h"
#include "game/board/stations/FillingStation.h"
#include "game/board/stations/TrashCan.h"
#include "game/board/stations/TreatStation.h"

#include "game/items/core/ItemTypes.h"
#include "game/items/dishes/RobotItem.h"
#include "game/resources/ResourceTable.h"

#include "tests/game/board/KitchenFixture.h"
#include "tests/game/board/LayoutFixtures.h"
#include "tests/game/board/PictureScope.h"
#include "tests/game/levels/ParserMessage.h"

#include "VornAppFramework/base/TwisterRandom.h"
#include "VornAppFramework/graphics/Graphics.h"
#include "VornAppFramework/graphics/MemoryImage.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace Vorn {

namespace {

using test::Kitchen;

// An item that counts how often it is drawn.
class CountedItem : public Item {
public:
    CountedItem() : Item(ItemType::Bacon) {}
    // Counting without painting lets the item be drawn through a Graphics that has no canvas, and
    // shows a second draw that pixels would hide.
    void Draw(Graphics&) override { ++draws; }

    int32_t draws = 0;
};

// The meter drawn on black, 100 x 300, at the level tick given.
std::vector<uint32_t> DrawnMeter(TipMeter& meter, int32_t levelTick)
{
    MemoryImage canvas;
    canvas.SetBits(std::vector<uint32_t>(100 * 300, 0xFF000000u), 100, 300);
    // The tick is a global that the meter's drawing depends on. It is restored before returning,
    // so that one row of a table cannot change what the next one or a later test sees.
    const int32_t savedTick = LevelTickCount;
    LevelTickCount = levelTick;
    {
        Graphics g(&canvas);
        meter.Draw(g);
    }
    LevelTickCount = savedTick;
    // The pixels are copied out because the canvas ends with this function.
    return std::vector<uint32_t>(canvas.GetBits(), canvas.GetBits() + 100 * 300);
}

// A white 20 x 20 meter picture for one test.
struct WhiteMeter {
    WhiteMeter() { picture.SetBits(std::vector<uint32_t>(20 * 20, 0xFFFFFFFFu), 20, 20); }
    // Declared before the scope that takes its address: members are built in this order and
    // destroyed in reverse, so the scope ends while the picture still exists.
    MemoryImage picture;
    test::PictureScope shown { IMAGE_CHEFBOT_METER_ID, &picture };
};

} // namespace

TEST(TrashCan, AThrowTurnsTheBeltRobotsEyesToTheCan)
{
    // A test drop only asks whether the can would accept the item. It must answer yes like the
    // real throw but leave the robot's eyes at rest, since nothing was thrown.
    for (const bool testOnly : { true, false }) {
        SCOPED_TRACE(testOnly ? "a test drop" : "a throw");
        Kitchen kitchen;
        RefPtr<TrashCan> can(new TrashCan());
        kitchen.board->AddStation(*can);
        can->OnAddedToBoard(*kitchen.board);
        RefPtr<Item> bacon = test::NewKitchenItem(ItemType::Bacon);
        bacon->SetPosition(static_cast<float>(can->x), static_cast<float>(can->y - 20));
        ASSERT_TRUE(can->AcceptDrop(*bacon, testOnly, nullptr));
        EXPECT_EQ(kitchen.robot->glanceTicks, testOnly ? 0 : 200);
        EXPECT_EQ(kitchen.robot->eyeTarget, testOnly ? ChefTron::EyeRest : 0);
    }
}

TEST(TreatStation, ATrayTiedToTheBeltDrawsTheBeltsItemsOverItself)
{
    struct Row {
        const char* name;
        bool tied;
        bool takeOver;
        int32_t byBelt;
        int32_t byTray;
    };
    static const Row rows[] = {
        { "no belt", false, false, 1, 0 },
        { "a belt the tray does not draw", true, false, 1, 0 },
        { "a belt the tray took over", true, true, 0, 1 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        test::ItemWorldScope items;
        RefPtr<ConveyorBelt> belt = test::StraightBelt(200);
        RefPtr<CountedItem> riding(new CountedItem());
        // The item is put on the belt before the tray is tied to it, so the tray has to draw what
        // the belt carries at drawing time.
        belt->AddItemAtStart(*riding);
        RefPtr<TreatStation> tray(new TreatStation());
        if (row.tied)
            tray->SetBelt(belt.Get(), row.takeOver);
        Graphics g;
        // The belt is drawn first and the count read in between, so the two checks tell who drew
        // the item. In the last row the count is 0 after the belt and 1 after the tray; in every
        // row the item ends up drawn exactly once, neither lost nor doubled.
        belt->Draw(g);
        EXPECT_EQ(riding->draws, row.byBelt);
        tray->Draw(g);
        EXPECT_EQ(riding->draws, row.byBelt + row.byTray);
    }
}

// The belt's items pass in front of the back counter's machines, but a cup standing in a machine
// is what the player watches: where the two cross, the cup stays in front.
TEST(ConveyorBelt, ACupInAMachineBeforeTheBeltShowsInFrontOfTheBeltsItems)
{
    constexpr uint32_t CupColour = 0xFFE02020u;
    constexpr uint32_t BaconColour = 0xFF20A020u;
    constexpr uint32_t BodyColour = 0xFF808080u;
    test::LayoutWorld world;
    test::ItemWorldScope items;
    // The machine's body 100 x 100 from (250, 220); the cup 20 x 80 about (300, 260) and the bacon
    // 70 x 20 about (300, 300): the two cross in x 290-309, y 290-299.
    const std::unique_ptr<MemoryImage> cupPicture = test::SolidImage(20, 80, CupColour);
    const std::unique_ptr<MemoryImage> baconPicture = test::SolidImage(70, 20, BaconColour);
    const std::unique_ptr<MemoryImage> body = test::SolidImage(100, 100, BodyColour);
    const test::PictureScope cupShown(GetItemTypeImageId(ItemType::SmallCola), cupPicture.get());
    const test::PictureScope baconShown(GetItemTypeImageId(ItemType::Bacon), baconPicture.get());
    // ox and oy set the point of the picture that lies on the item's position. With (10, 40) the
    // cup at (300, 260) covers x 290-309 and y 220-299; with (35, 10) the bacon at (300, 300)
    // covers x 265-334 and y 290-309.
    items.table.Edit(ItemType::SmallCola)->ox = 10;
    items.table.Edit(ItemType::SmallCola)->oy = 40;
    items.table.Edit(ItemType::Bacon)->ox = 35;
    items.table.Edit(ItemType::Bacon)->oy = 10;

    RefPtr<FillingStation> machine(new FillingStation());
    machine->SetPosition(300, 260);
    machine->AddBackPicture(body.get(), 250, 220);
    machine->acceptsAnyProduct = true;
    RefPtr<Item> cup = test::NewKitchenItem(ItemType::SmallCola);
    ASSERT_TRUE(machine->AcceptDrop(*cup, false, nullptr));
    RefPtr<ConveyorBelt> belt = test::StraightBelt(450);
    RefPtr<Item> bacon = test::NewKitchenItem(ItemType::Bacon);
    belt->AddItemAtStart(*bacon);
    for (int32_t tick = 0; tick < 25; ++tick)
        belt->MoveItems();
    // The pixel checks below hold only with the bacon exactly here, so a change of belt speed
    // stops the test at this line instead of failing on colours.
    ASSERT_EQ(bacon->x, 300.0f);
    // The machine is added before the belt. Painted simply in that order, the bacon would cover
    // the cup, which is the case this test guards.
    world.board->AddStation(*machine);
    world.board->AddStation(*belt);
    belt->OnAddedToBoard(*world.board);

    MemoryImage canvas;
    canvas.SetBits(std::vector<uint32_t>(800 * 600, 0xFF000000u), 800, 600);
    {
        Graphics g(&canvas);
        for (const RefPtr<Station>& station : world.board->GetStations()) {
            station->DrawBackground(g);
            station->Draw(g);
        }
    }
    const auto at = [&canvas](int32_t px, int32_t py) { return canvas.GetBits()[py * 800 + px]; };
    // Each point separates one pair of layers: (300, 295) lies in both cup and bacon, (270, 295)
    // in bacon and body but left of the cup, (300, 305) below the cup's last row 299, and (260,
    // 240) in the body alone.
    EXPECT_EQ(at(300, 295), CupColour) << "where they cross, the cup";
    EXPECT_EQ(at(270, 295), BaconColour) << "beside the cup, the bacon in front of the machine's body";
    EXPECT_EQ(at(300, 305), BaconColour) << "below the cup, the bacon";
    EXPECT_EQ(at(260, 240), BodyColour);
}

TEST(LayoutParser, APlacedTreatTrayDrawsTheItemsOfTheBeltReadBeforeIt)
{
    struct Row {
        const char* name;
        std::string layout;
        bool placed;
    };
    const Row rows[] = {
        { "placed", std::string(test::BeltLine) + "<TreatTray id=\"samples\"/>\n", true },
        { "left out by the active list", std::string(test::BeltLine) + "<TreatTray id=\"samples\"/>\n", false },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        test::LayoutWorld world;
        // Naming one active station turns the list into a filter. Since "nothing" is not the
        // tray's id, the tray is left out, while the belt is still read.
        if (!row.placed)
            world.parser->AddActiveStation("nothing");
        ASSERT_TRUE(world.Read(row.layout)) << test::ParserMessage(*world.parser);
        ConveyorBelt* belt = world.parser->GetBelt();
        ASSERT_NE(belt, nullptr);
        // The belt gives up drawing its items only if a tray was really placed. If it did so for a
        // tray that was left out, nobody would draw them.
        EXPECT_EQ(belt->drawsItems, !row.placed);
        // A dynamic_cast of a null pointer gives null, so this line also serves the row without a
        // tray.
        auto* tray = dynamic_cast<TreatStation*>(world.parser->GetTreatTray());
        EXPECT_EQ(tray != nullptr, row.placed);
        if (tray != nullptr) {
            EXPECT_EQ(tray->belt.Get(), belt);
        }
    }
}

TEST(TipMeter, ADisabledMeterHidesItsRobotWhichCannotBeTaken)
{
    Kitchen kitchen;
    TipMeter& meter = *kitchen.meter;
    meter.MakeReady(true);
    Item* robot = meter.GetDockedRobot();
    ASSERT_NE(robot, nullptr);
    // Without the robot's picture the meter's hot rectangle is where the robot is hit.
    meter.hotRect = Rect(0, 100, 100, 200);
    const int32_t px = 40;
    const int32_t py = 180;
    // This call passes true and only asks: the robot is still docked afterwards. It also proves
    // that the point (40, 180) hits the robot, so the refusal after SetEnabled(false) comes from
    // the disabling and not from a miss.
    ASSERT_TRUE(meter.TakeItemAt(px, py, true));
    meter.SetEnabled(false);
    EXPECT_FALSE(meter.TakeItemAt(px, py, false));
    EXPECT_FALSE(meter.TakeItem(*robot));
    EXPECT_EQ(meter.GetDockedRobot(), robot);
    meter.SetEnabled(true);
    // Taking the robot now works again, so disabling had kept it in its dock rather than dropped
    // it.
    EXPECT_TRUE(meter.TakeItem(*robot));
}

TEST(TipMeter, TheBoardKnowsTheRobotIsBusyFromItsSendingToItsHomecoming)
{
    Kitchen kitchen;
    kitchen.meter->SetLevelParams(LevelDef());
    // The robot needs both an order to serve and a matching item on the belt to fetch, so the
    // customer's bacon also rides at belt point 200.
    RefPtr<Customer> customer = kitchen.Seat(0, { ItemType::Bacon });
    kitchen.OnBelt(ItemType::Bacon, 200);
    kitchen.meter->MakeReady(true);
    RefPtr<Item> robot = kitchen.meter->TakeItem(*kitchen.meter->GetDockedRobot());
    ASSERT_TRUE(robot);
    EXPECT_FALSE(kitchen.board->robotBusy) << "carried, not yet sent";
    RefPtr<Item> hand = robot;
    // Dropping the robot on the customer is what sends it off. Until then it is merely carried and
    // the board does not count it as busy.
    ASSERT_TRUE(customer->AcceptDrop(*robot, false, &hand));
    EXPECT_TRUE(kitchen.board->robotBusy);
    // 10 ticks to the bacon, 20 to the customer, 60 home.
    for (int32_t tick = 1; tick <= 90; ++tick) {
        kitchen.meter->Update();
        // The trip is 10 + 20 + 60 = 90 ticks long, so the flag must hold through tick 89 and be
        // clear once tick 90 has run. Checking after each tick also catches a flag that drops for
        // a moment between two legs.
        ASSERT_EQ(kitchen.board->robotBusy, tick < 90) << tick;
    }
    // The flag is set by hand to stand for a level left in the middle of a trip. The result is
    // read through world.board, because the kitchen's own pointer was taken at the earlier start.
    kitchen.board->robotBusy = true;
    kitchen.world.Start(0);
    EXPECT_FALSE(kitchen.world.board->robotBusy) << "a level starts with the robot at home";
}

TEST(TipMeter, TheDockedRobotBobsOnACircleOfFivePixels)
{
    struct Row {
        int32_t tick;
        float dx;
        float dy;
    };
    // One turn in 180 ticks.
    static const Row rows[] = {
        { 0, 5.0f, 0.0f }, { 45, 0.0f, 5.0f }, { 90, -5.0f, 0.0f }, { 135, 0.0f, -5.0f },
        { 180, 5.0f, 0.0f }, { 360 + 45, 0.0f, 5.0f }, { -45, 0.0f, -5.0f },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.tick);
        // 180 ticks a turn are 2 degrees a tick, starting at the right: tick 45 is 90 degrees and
        // gives (0, 5), tick 405 is one turn and a quarter more than tick 0 and gives the same,
        // and tick -45 runs backwards to (0, -5).
        const FPoint bob = TipMeter::BobOffset(row.tick);
        EXPECT_NEAR(bob.x, row.dx, 1e-4f);
        EXPECT_NEAR(bob.y, row.dy, 1e-4f);
    }

    // Only the picture moves: the robot is taken and dropped at its place.
    Kitchen kitchen;
    kitchen.meter->MakeReady(true);
    const Item* robot = kitchen.meter->GetDockedRobot();
    const int32_t savedTick = LevelTickCount;
    // At this tick the bob is (0, 5), so a drawing that moved the robot itself would leave its y
    // at 197 instead of 192.
    LevelTickCount = 45;
    Graphics g;
    kitchen.meter->Draw(g);
    LevelTickCount = savedTick;
    EXPECT_EQ(robot->x, 40.0f);
    EXPECT_EQ(robot->y, 192.0f);
}

TEST(TipMeter, TheMeterGlowsWhileTheBoardHoldsItsGlowUnlessItsButtonIsHovered)
{
    // The glow reaches 4 pixels around the meter, green.
    const WhiteMeter white;
    struct Row {
        const char* name;
        bool held;
        bool hovered;
        bool glows;
    };
    static const Row rows[] = {
        { "not held", false, false, false },
        { "held", true, false, true },
        { "held while its button is hovered", true, true, false },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Kitchen kitchen;
        TipMeter& meter = *kitchen.meter;
        meter.glowHeld = row.held;
        meter.hover = row.hovered;
        // Just above the meter's picture at (0, 209).
        const uint32_t above = DrawnMeter(meter, LevelTickCount)[207 * 100 + 10];
        // The canvas is black, so a green part without red or blue can only come from the glow.
        // The masks leave the alpha out.
        EXPECT_EQ((above & 0x0000FF00u) != 0 && (above & 0x00FF00FFu) == 0, row.glows) << std::hex << above;
    }
}

} // namespace Vorn

namespace Vorn {

TEST(TipMeter, ANewMeterHidesOnlyDuringTheLevelStartBlinkNotWhileItBlinksForALesson)
{
    const WhiteMeter white;
    struct Row {
        const char* name;
        int32_t levelTick;
        // The station's own blink, as a lesson asks for it.
        int32_t blinkCount;
        bool drawn;
    };
    static const Row rows[] = {
        { "the level start's blink is on", 0, 0, false },
        { "the level start's blink is over", 1000, 0, true },
        { "a lesson's blink after the level start", 1000, 40, true },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Kitchen kitchen;
        TipMeter& meter = *kitchen.meter;
        // Set by hand, so that the rows differ only in the level tick and in the station's own
        // blink.
        meter.introBlink = true;
        meter.blinkCount = row.blinkCount;
        // Row 215, column 10 lies within the 20 x 20 picture that starts at (0, 209), so white
        // there means that the meter was drawn.
        EXPECT_EQ(DrawnMeter(meter, row.levelTick)[215 * 100 + 10] == 0xFFFFFFFFu, row.drawn);
    }
}

} // namespace Vorn

namespace Vorn {

TEST(RobotItem, DrawingTheFlickeringJetLeavesTheGamesRandomNumbersAlone)
{
    // A recorded game replays from the program's generator; frames come as often as the machine
    // draws them, so a frame must not draw from it.
    MemoryImage jet;
    jet.SetBits(std::vector<uint32_t>(20 * 20, 0xFFFFFFFFu), 20, 20);
    // The jet needs a picture, so that the drawing really reaches the flicker that is being
    // tested.
    const test::PictureScope shown(IMAGE_CHEFBOTBLAST_ROTATE_ID, &jet);
    RefPtr<RobotItem> robot(new RobotItem());
    robot->SetPosition(100.0f, 100.0f);
    MemoryImage canvas;
    canvas.SetBits(std::vector<uint32_t>(200 * 200, 0xFF000000u), 200, 200);
    // The first number after seed 5 is noted and the seed set again. If the drawing took even one
    // number, the Rand() at the end would return the second of the sequence.
    SRand(5);
    const int expected = Rand();
    SRand(5);
    {
        Graphics g(&canvas);
        robot->Draw(g);
    }
    EXPECT_EQ(Rand(), expected);
}

TEST(TipMeter, TheRisingRobotsBlastFlickersWithoutTheGamesRandomNumbers)
{
    MemoryImage blast;
    blast.SetBits(std::vector<uint32_t>(20 * 20, 0xFF808080u), 20, 20);
    const test::PictureScope shown(IMAGE_CHEFBOTBLAST_RISE_ID, &blast);
    Kitchen kitchen;
    kitchen.meter->MakeReady(false);
    // The rise is set directly to catch the robot on its way up, with no ticks run that could use
    // random numbers themselves.
    kitchen.meter->rise = 4;
    SRand(5);
    const int expected = Rand();
    SRand(5);
    const std::vector<uint32_t> drawn = DrawnMeter(*kitchen.meter, LevelTickCount);
    EXPECT_EQ(Rand(), expected);
    // Added onto black, grey 150 to 249 of a mid-grey picture.
    const uint32_t lit = drawn[195 * 100 + 25];
    const uint32_t red = (lit >> 16) & 0xFFu;
    // In whole numbers the limits are 128 x 150 / 255 = 75 less 1 and 128 x 250 / 255 = 125 plus
    // 1, the ones allowing for rounding. A missing blast would give 0 and one at full strength
    // 128, so both fall outside.
    EXPECT_GE(red, 0x80u * 150u / 255u - 1u) << std::hex << lit;
    EXPECT_LE(red, 0x80u * 250u / 255u + 1u) << std::hex << lit;
}

} // namespace Vorn
