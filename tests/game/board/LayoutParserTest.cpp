/*
 * Feeds small layout texts to LayoutParser and checks the stations it puts on the board, the links
 * between them and the errors it reports. Most tests build a LayoutWorld, set defines or active
 * names if they need them, call Read, and then look at the parser's getters and the board's list.
 * The belt spacing, the ice cream values and the counter picture live outside parser and board, so
 * they outlast a world; two scope helpers look after the spacing and the picture. Where rows hold
 * different layouts or settings, each row gets a new world.
 */
#include "game/board/layout/LayoutParser.h"

#include "game/board/stations/BoilingPot.h"
#include "game/board/stations/ChefTron.h"
#include "game/board/stations/ConveyorBelt.h"
#include "game/board/stations/FillingStation.h"
#include "game/board/stations/ImageStation.h"
#include "game/board/stations/Oven.h"
#include "game/board/stations/SandwichStation.h"
#include "game/board/stations/TipMeter.h"

#include "game/items/core/ItemTypes.h"

#include "tests/game/board/LayoutFixtures.h"
#include "tests/game/levels/ParserMessage.h"

#include "VornAppFramework/graphics/MemoryImage.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace Vorn {

namespace {

using test::BeltLine;
using test::LayoutWorld;

// Lends the shake-and-fudge counter picture a size for a test.
class CounterPictureScope {
public:
    // The global points at this object's own member, so the scope has to outlive the reads and
    // stations that use the picture. Declare it before the LayoutWorld.
    CounterPictureScope(int32_t width, int32_t height)
    {
        picture.Create(width, height);
        IMAGE_SHAKEANDHOTFUDGEBASE = &picture;
    }
    // Resets to null and not to an earlier value, so two of these scopes must not overlap: the end
    // of the inner one would take the picture away from the outer one.
    ~CounterPictureScope() { IMAGE_SHAKEANDHOTFUDGEBASE = nullptr; }
    // A copy would clear the global in its own destructor while the original was still in use.
    CounterPictureScope(const CounterPictureScope&) = delete;
    CounterPictureScope& operator=(const CounterPictureScope&) = delete;

private:
    MemoryImage picture;
};

// Keeps the program-wide belt spacing of a test to itself.
struct BeltSpacingScope {
    // Only remembers the value. A test that needs a certain spacing sets it itself, as the spacing
    // test does with 50.
    BeltSpacingScope() : saved(GetBeltSpacing()) {}
    // Runs also when an ASSERT macro returns early from the test, so a changed spacing does not
    // leak into the next one.
    ~BeltSpacingScope() { SetBeltSpacing(saved); }
    int32_t saved;
};

} // namespace

TEST(LayoutParser, BrokenFilesAreRefusedWithTheirError)
{
    BeltSpacingScope spacing;
    struct Row {
        const char* name;
        std::string text;
        const char* message;
    };
    // A std::string, because BeltLine and the literals are plain character arrays and pointers,
    // which + cannot join.
    const std::string belt = BeltLine;
    // Each row holds one fault and the start of the message it must give. Rows about something
    // other than the belt begin with a good belt line, or the missing belt could be reported
    // instead. The values of 2147483647 are the top of int32_t: adding an offset, or doubling it
    // as a spacing, would overflow, so such input has to be refused before any arithmetic of that
    // kind.
    const Row rows[] = {
        { "unknown element", belt + "<Counter/>", "Unexpected element: Counter" },
        { "element names are case-sensitive", belt + "<workstation/>", "Unexpected element: workstation" },
        { "two belts", belt + belt, "Only one conveyor belt allowed" },
        { "no belt", "<WorkStation/>", "Need <ConveyorBelt>" },
        { "a path of two points", "<ConveyorBelt x=\"1\" y=\"2\">paths/two.path</ConveyorBelt>",
          "Need at least three points in spline." },
        { "a missing path file", "<ConveyorBelt x=\"1\" y=\"2\">paths/none.path</ConveyorBelt>",
          "Damaged path file: " },
        { "a path too short for two belt items", "<ConveyorBelt x=\"1\" y=\"2\">paths/short.path</ConveyorBelt>",
          "Belt path too short: " },
        { "a path above the data folder", "<ConveyorBelt x=\"1\" y=\"2\">../belt.path</ConveyorBelt>",
          "Path file outside the data folder: ../belt.path" },
        { "an absolute path", "<ConveyorBelt x=\"1\" y=\"2\">/etc/belt.path</ConveyorBelt>",
          "Path file outside the data folder: /etc/belt.path" },
        { "a path with a backslash", "<ConveyorBelt x=\"1\" y=\"2\">paths\\belt.path</ConveyorBelt>",
          "Path file outside the data folder: paths\\belt.path" },
        { "a robot picture above the data folder",
          "<ConveyorBelt x=\"1\" y=\"2\" image=\"../../robot.png\">paths/belt.path</ConveyorBelt>",
          "Image outside the data folder: ../../robot.png" },
        { "a belt without its path", "<ConveyorBelt x=\"1\" y=\"2\"/>", "Expecting element text" },
        { "a belt without x", "<ConveyorBelt y=\"2\">paths/belt.path</ConveyorBelt>", "x parameter required" },
        { "two tip meters", belt + "<TipMeter/><TipMeter/>", "Only one tip meter allowed." },
        { "ice cream flavour", belt + "<IceCreamMachine type=\"mint\"/>", "Invalid ice cream type: mint" },
        { "soda", belt + "<SodaMachine type=\"grape\"/>", "Invalid soda type: grape" },
        { "sides", belt + "<SidesMachine type=\"chips\"/>", "Invalid sides type: chips" },
        { "condiment", belt + "<CondimentMachine type=\"mayo\"/>", "Invalid condiment type: mayo" },
        { "topping", belt + "<ToppingMachine type=\"caramel\"/>", "Invalid topping type: caramel" },
        { "a machine without its type", belt + "<SodaMachine/>", "type parameter required" },
        { "a child other than Time", belt + "<SodaMachine type=\"cola\"><Light/></SodaMachine>", "Unexpected element: Light" },
        { "an unknown item in Time", belt + "<SodaMachine type=\"cola\"><Time type=\"Nectar\" val=\"5\"/></SodaMachine>",
          "Unknown type: Nectar" },
        { "an item the machine never fills",
          belt + "<SodaMachine type=\"cola\"><Time type=\"Bacon\" val=\"5\"/></SodaMachine>",
          "Innapropriate type for this machine: Bacon" },
        { "Time without its value", belt + "<SodaMachine type=\"cola\"><Time type=\"SmallDrinkCont\"/></SodaMachine>",
          "val parameter required" },
        { "text in a machine", belt + "<SodaMachine type=\"cola\">fizz</SodaMachine>", "Expecting end element" },
        { "a child of the work station", belt + "<WorkStation><Time type=\"Bowl\" val=\"1\"/></WorkStation>",
          "Expecting end element" },
        { "Trans without y", belt + "<Trans x=\"5\"/>", "y parameter required" },
        { "ActiveList without id", belt + "<ActiveList>cola</ActiveList>", "id parameter required" },
        { "ActiveList without text", belt + "<ActiveList id=\"a\"/>", "Expecting element text" },
        { "a station far off the board", belt + "<WorkStation x=\"2147483647\" y=\"5\"/>",
          "Position out of range: 2147483647, 5" },
        { "a translation far off the board", belt + "<Trans x=\"0\" y=\"-2147483647\"/>",
          "Position out of range: 0, -2147483647" },
        { "a belt far off the board", "<ConveyorBelt x=\"1\" y=\"99999\">paths/belt.path</ConveyorBelt>",
          "Position out of range: 1, 99999" },
        { "a negative fill time",
          belt + "<SodaMachine type=\"cola\"><Time type=\"SmallDrinkCont\" val=\"-5\"/></SodaMachine>",
          "Negative time for SmallDrinkCont: -5" },
        { "a spacing no path holds", "<ConveyorBelt x=\"1\" y=\"2\" spacing=\"2147483647\">paths/belt.path</ConveyorBelt>",
          "Belt path too short: " },
        { "SmallScreen with content", belt + "<SmallScreen><Trans x=\"1\" y=\"1\"/></SmallScreen>",
          "Expecting end element" },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        LayoutWorld world;
        // One point fewer than the three a spline needs. Both extra paths are written again for
        // each row because each row starts with a new world.
        world.folder.Write("levels/paths/two.path", test::PathFile({ 0, 300 }, { 0, 0 }));
        // Three points satisfy the spline, but 120 pixels is less than the 150 the robot's arm
        // takes, so it is the length check that refuses this path.
        world.folder.Write("levels/paths/short.path", test::PathFile({ 0, 60, 120 }, { 0, 0, 0 }));
        EXPECT_FALSE(world.Read(row.text));
        const std::string message = test::ParserMessage(*world.parser);
        // Compares the start only, since some messages go on with details after the colon. substr
        // stops at the end of the message, so a shorter text fails the comparison and does not
        // throw.
        EXPECT_EQ(message.substr(0, std::string(row.message).size()), row.message) << message;
        // Read falls back to the name layout.xml, which is why the full error text has to contain
        // it.
        EXPECT_NE(world.parser->GetErrorText().ToNarrowString().find("layout.xml:"), std::string::npos)
            << "the error names the file and line";
    }
}

TEST(LayoutParser, ABeltPathNeedsTwiceTheSpacingPlusThirtyOnePoints)
{
    BeltSpacingScope spacing;
    // About one resampled point per pixel: the robot's arm takes the first 150 of the 300 pixels,
    // and the rest holds a spacing of 55, not of 60.
    struct Row {
        int32_t spacing;
        bool loads;
    };
    // About 150 points are left after the arm. A spacing of 55 needs 2 * 55 + 31 = 141 and fits;
    // 60 needs 2 * 60 + 31 = 151 and does not.
    static const Row rows[] = { { 55, true }, { 60, false } };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.spacing);
        // A known start value for each row. Without it the refused row would find the 55 left by
        // the row before, and the check for 50 below would fail.
        SetBeltSpacing(50);
        LayoutWorld world;
        const std::string text = "<ConveyorBelt x=\"1\" y=\"2\" spacing=\"" + std::to_string(row.spacing) +
                                 "\">paths/belt.path</ConveyorBelt>";
        EXPECT_EQ(world.Read(text), row.loads) << test::ParserMessage(*world.parser);
        EXPECT_EQ(GetBeltSpacing(), row.loads ? row.spacing : 50) << "a refused layout leaves the spacing";
    }
}

TEST(LayoutParser, PlacesEveryStationInFileOrder)
{
    BeltSpacingScope spacing;
    LayoutWorld world;
    // Type names are read without regard to case, Cola here and cola in other tests, while element
    // names have to match exactly.
    ASSERT_TRUE(world.Read(std::string(BeltLine) +
                           "<WorkStation x=\"500\" y=\"380\" alwaysdraw=\"true\"/>\n"
                           "<TrashCan x=\"420\" y=\"70\"/>\n"
                           "<SodaMachine type=\"Cola\" id=\"cola\" x=\"530\" y=\"104\" DropPri=\"2\"/>\n"
                           "<SidesMachine type=\"fries\" id=\"fries\" x=\"300\" y=\"100\"/>\n"
                           "<CondimentMachine type=\"gravy\" id=\"gravy\" x=\"140\" y=\"340\"/>\n"
                           "<Toaster id=\"toaster\" x=\"100\" y=\"200\"/>\n"
                           "<TipMeter id=\"tipmeter\" x=\"30\" y=\"280\"/>\n"
                           "<TreatTray id=\"samples\" x=\"550\" y=\"270\"/>\n"))
        << test::ParserMessage(*world.parser);
    // The one belt element yields both cheftron and belt, ahead of everything else. The work
    // station has no id and stays nameless, while the trash can without an id is called trash.
    const std::vector<std::string> expected = { "cheftron", "belt", "", "trash", "cola", "fries",
                                                "gravy", "toaster", "tipmeter", "samples" };
    EXPECT_EQ(test::StationIds(*world.board), expected);

    struct Row {
        const char* id;
        int32_t typeId;
        int32_t x;
        int32_t y;
    };
    static const Row rows[] = {
        { "cola", 7, 530, 104 }, { "fries", 13, 300, 100 }, { "gravy", 30, 140, 340 },
        { "toaster", 4, 100, 200 }, { "trash", 0, 420, 70 }, { "tipmeter", 0, 30, 280 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.id);
        Station* station = world.parser->FindStation(row.id);
        ASSERT_NE(station, nullptr);
        EXPECT_EQ(station->typeId, row.typeId);
        EXPECT_EQ(station->x, row.x);
        EXPECT_EQ(station->y, row.y);
    }
    // The table has an empty id, so it is taken by its place in the list: 0 is the robot, 1 the
    // belt and 2 the first station after them.
    Station* table = world.board->GetStations()[2].Get();
    ASSERT_NE(dynamic_cast<SandwichStation*>(table), nullptr);
    EXPECT_TRUE(table->alwaysDraw);
    // The offset is how far the table stands from its home x, so the layout's 500 is stored here
    // as a difference.
    EXPECT_EQ(table->homeOffsetX, 500 - SandwichStation::HomeX);
    EXPECT_EQ(world.parser->FindStation("cola")->dropPriority, 2);
    EXPECT_EQ(world.parser->GetTrashCan(), world.parser->FindStation("trash"));
    EXPECT_EQ(static_cast<Station*>(world.parser->GetTipMeter()), world.parser->FindStation("tipmeter"));
    EXPECT_EQ(world.parser->GetTreatTray(), world.parser->FindStation("samples"));
    EXPECT_EQ(world.parser->GetRobot()->x, 400) << "the robot stands at the belt's point";
    ASSERT_NE(world.parser->GetBelt(), nullptr);
    // The same minimum that decides whether a belt path is accepted, checked here on the path the
    // belt really holds.
    EXPECT_GE(world.parser->GetBelt()->path.GetPointCount(), 2 * GetBeltSpacing() + 31);
}

TEST(LayoutParser, StationsWithoutCoordinatesFollowThePreviousOne)
{
    BeltSpacingScope spacing;
    LayoutWorld world;
    ASSERT_TRUE(world.Read(std::string(BeltLine) +
                           "<Trans x=\"5\" y=\"-3\"/>\n"
                           "<WorkStation id=\"first\"/>\n"
                           "<SodaMachine type=\"orange\" id=\"orange\" x=\"300\" y=\"200\"/>\n"
                           "<SodaMachine type=\"milk\" id=\"milk\"/>\n"
                           "<Trans x=\"100\" y=\"0\"/>\n"
                           "<SodaMachine type=\"oj\" id=\"oj\"/>\n"
                           "<ToppingMachine type=\"HotFudge\" id=\"hotfudge\" x=\"600\" y=\"300\"/>\n"
                           "<MilkShakeMachine id=\"milkshake\"/>\n"))
        << test::ParserMessage(*world.parser);
    // First has no coordinates and no station to follow, so it takes 10, 10 and the translation 5,
    // -3, which gives 15, 7. Milk follows orange by 25, 7: 300 + 25 = 325, and 5 more makes 330.
    // Oj goes on from 325, not from 330, to 350 and gets only the new 100, ending at 450.
    // Milkshake steps 28, 9 from the hot fudge machine's own 600, 300 before the 100 is added.
    struct Row {
        const char* id;
        int32_t x;
        int32_t y;
    };
    // Offsets chain from the untranslated positions; each Trans replaces the one before.
    static const Row rows[] = {
        { "first", 10 + 5, 10 - 3 },   { "orange", 300 + 5, 200 - 3 }, { "milk", 325 + 5, 207 - 3 },
        { "oj", 350 + 100, 214 },      { "hotfudge", 600 + 100, 300 }, { "milkshake", 628 + 100, 309 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.id);
        Station* station = world.parser->FindStation(row.id);
        ASSERT_NE(station, nullptr);
        EXPECT_EQ(station->x, row.x);
        EXPECT_EQ(station->y, row.y);
    }
    EXPECT_EQ(world.parser->GetRobot()->x, 400) << "Trans does not move the belt";
    // A machine placed after the previous one draws that one's front layer.
    auto* milk = dynamic_cast<FillingStation*>(world.parser->FindStation("milk"));
    auto* orange = dynamic_cast<FillingStation*>(world.parser->FindStation("orange"));
    EXPECT_EQ(milk->linked[0], orange);
    EXPECT_FALSE(orange->drawsOwnFrontLayer);
}

// Calls the static function directly, without a world or a file. The step depends on the pair: a
// topping machine after a topping machine moves 28, 8, but after a milkshake machine 28, 9. Pairs
// without a step of their own, such as an oven followed by a soda machine, get 10, 10.
TEST(LayoutParser, DefaultOffsets)
{
    namespace E = LayoutElement;
    struct Row {
        int32_t previous;
        int32_t type;
        int32_t dx;
        int32_t dy;
    };
    // Negative steps go left or up: sides machines run leftward by 30 each, and an oven or a pot
    // goes above the oven before it.
    static const Row rows[] = {
        { E::None, E::SodaMachine, 10, 10 },           { E::WorkStation, E::TrashCan, -48, 15 },
        { E::IceCreamMachine, E::IceCreamMachine, 31, 9 }, { E::SodaMachine, E::SodaMachine, 25, 7 },
        { E::SidesMachine, E::SidesMachine, -30, 9 },  { E::ToppingMachine, E::MilkShakeMachine, 28, 9 },
        { E::ToppingMachine, E::ToppingMachine, 28, 8 }, { E::MilkShakeMachine, E::ToppingMachine, 28, 9 },
        { E::MilkShakeMachine, E::SodaMachine, 10, 10 }, { E::CondimentMachine, E::CondimentMachine, -39, 11 },
        { E::Oven, E::Oven, 0, -95 },                  { E::Oven, E::BoilingPot, 1, -140 },
        { E::Oven, E::SodaMachine, 10, 10 },           { E::BoilingPot, E::BoilingPot, 69, 5 },
        { E::TipMeter, E::Oven, 10, 10 },              { E::FudgeBG, E::Toaster, 10, 10 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.previous << " -> " << row.type);
        // Cleared for each row, so a call that left them untouched would give 0, 0, which no row
        // expects.
        int32_t dx = 0;
        int32_t dy = 0;
        LayoutParser::GetDefaultOffset(row.previous, row.type, dx, dy);
        EXPECT_EQ(dx, row.dx);
        EXPECT_EQ(dy, row.dy);
    }
}

TEST(LayoutParser, OvensStackUnlinkedAndAPotOnAnOvenDrawsItsFront)
{
    BeltSpacingScope spacing;
    LayoutWorld world;
    // Only the first oven has coordinates. The second goes 95 up from 100, 400 to 100, 305, the
    // first pot moves 1, -140 from there to 101, 165, and the second pot moves 69, 5 to 170, 170.
    ASSERT_TRUE(world.Read(std::string(BeltLine) +
                           "<Oven id=\"oven1\" bottom=\"true\" x=\"100\" y=\"400\"/>\n"
                           "<Oven id=\"oven2\"/>\n"
                           "<BoilingPot id=\"pot1\"/>\n"
                           "<BoilingPot id=\"pot2\"/>\n"))
        << test::ParserMessage(*world.parser);
    auto* bottom = dynamic_cast<Oven*>(world.parser->FindStation("oven1"));
    auto* top = dynamic_cast<Oven*>(world.parser->FindStation("oven2"));
    auto* pot1 = dynamic_cast<BoilingPot*>(world.parser->FindStation("pot1"));
    auto* pot2 = dynamic_cast<BoilingPot*>(world.parser->FindStation("pot2"));
    // A missing station or one of another class gives a null pointer here, and the checks below
    // follow all four, so the test has to stop first.
    ASSERT_TRUE(bottom && top && pot1 && pot2);
    EXPECT_TRUE(bottom->bottom);
    // The flag belongs to the element that sets it and is not taken over by the oven stacked on
    // top.
    EXPECT_FALSE(top->bottom);
    EXPECT_EQ(top->x, 100);
    EXPECT_EQ(top->y, 305);
    EXPECT_EQ(top->linked[0], nullptr) << "an oven is never linked to the one below";
    EXPECT_TRUE(bottom->drawsOwnFrontLayer);
    EXPECT_EQ(pot1->x, 101);
    EXPECT_EQ(pot1->y, 165);
    // Unlike an oven, a pot does link to the station it was placed after. It takes over the front
    // layer of the top oven, while the lower oven, which nothing links to, keeps drawing its own.
    EXPECT_EQ(pot1->linked[0], top);
    EXPECT_FALSE(top->drawsOwnFrontLayer);
    EXPECT_EQ(pot2->x, 170);
    EXPECT_EQ(pot2->y, 170);
    EXPECT_EQ(pot2->linked[0], pot1);
}

TEST(LayoutParser, TheActiveSetDecidesWhichStationsArePlaced)
{
    BeltSpacingScope spacing;
    // The list's text is split at newlines, spaces and tabs. It names orange before cola, the
    // reverse of the elements, so the expected ids show that placing follows the file and not the
    // list. _fries and the trash can, which has no id, are in no list and still appear in every
    // row below.
    const std::string layout = std::string(BeltLine) +
                               "<ActiveList id=\"Morning\">\n orange\tcola </ActiveList>\n"
                               "<WorkStation id=\"workstation\" x=\"500\" y=\"380\"/>\n"
                               "<SodaMachine type=\"cola\" id=\"cola\" x=\"530\" y=\"104\"/>\n"
                               "<SodaMachine type=\"orange\" id=\"orange\" x=\"472\" y=\"101\"/>\n"
                               "<SidesMachine type=\"fries\" id=\"_fries\" x=\"287\" y=\"101\"/>\n"
                               "<TrashCan x=\"410\" y=\"69\"/>\n";
    struct Row {
        const char* name;
        const char* activeLayout;
        std::vector<std::string> added;
        std::vector<std::string> placed;
    };
    // The name nothing matches no station but makes the set non-empty, which matters because an
    // empty set places everything. In the last row it leaves only the stations that do not depend
    // on the set. Names match without regard to case: WorkStation places workstation, and morning
    // selects the list called Morning.
    const Row rows[] = {
        { "an empty set places everything", "", {}, { "cheftron", "belt", "workstation", "cola", "orange", "_fries", "trash" } },
        { "only what the menu added", "", { "nothing", "WorkStation", "ORANGE" }, { "cheftron", "belt", "workstation", "orange", "_fries", "trash" } },
        { "the named active list", "morning", {}, { "cheftron", "belt", "cola", "orange", "_fries", "trash" } },
        { "another layout's list adds nothing", "evening", { "nothing" }, { "cheftron", "belt", "_fries", "trash" } },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        LayoutWorld world;
        // The layout name and the added names have to be set before Read, because that call places
        // the stations.
        world.parser->SetActiveLayout(row.activeLayout);
        for (const std::string& name : row.added)
            EXPECT_TRUE(world.parser->AddActiveStation(name));
        ASSERT_TRUE(world.Read(layout)) << test::ParserMessage(*world.parser);
        EXPECT_EQ(test::StationIds(*world.board), row.placed);
        for (const std::string& id : row.placed) {
            // The robot and the belt come with the belt element whatever the active set holds, so
            // only the other stations are looked up through the parser.
            if (id != "cheftron" && id != "belt") {
                EXPECT_NE(world.parser->FindStation(id), nullptr) << id;
            }
        }
    }
    LayoutWorld world;
    EXPECT_TRUE(world.parser->AddActiveStation("cola"));
    // Returns false for a name already in the set, and COLA counts as the same name as cola.
    EXPECT_FALSE(world.parser->AddActiveStation("COLA"));
    ASSERT_TRUE(world.Read(layout));
    // The set holds only cola, so the work station is not placed and its lookup gives null. The
    // lookup ignores case as well, which is why Cola is found on the next line.
    EXPECT_EQ(world.parser->FindStation("WorkStation"), nullptr);
    EXPECT_NE(world.parser->FindStation("Cola"), nullptr);
}

TEST(LayoutParser, AnUnplacedTipMeterLeavesRoomForTheNextOne)
{
    BeltSpacingScope spacing;
    LayoutWorld world;
    // Neither tipmeter nor samples is in this set, so the first meter and the tray are read but
    // not placed.
    world.parser->AddActiveStation("nothing");
    world.parser->AddActiveStation("tipmeter2");
    // Two placed meters would be refused with an error. The limit counts placed ones only, so a
    // layout can offer several and leave the choice to the active set.
    ASSERT_TRUE(world.Read(std::string(BeltLine) +
                           "<TipMeter id=\"tipmeter\"/>\n"
                           "<TipMeter id=\"tipmeter2\" x=\"40\" y=\"300\"/>\n"
                           "<TreatTray id=\"samples\"/>\n"))
        << test::ParserMessage(*world.parser);
    ASSERT_NE(world.parser->GetTipMeter(), nullptr);
    // 40 is the x of the second element, which proves that the getter returns the placed meter and
    // not the skipped one.
    EXPECT_EQ(world.parser->GetTipMeter()->x, 40);
    EXPECT_EQ(world.parser->GetTreatTray(), nullptr) << "an unplaced tray is no tray";
}

TEST(LayoutParser, AMachineWithoutTimesRepeatsThePreviousOfItsKind)
{
    BeltSpacingScope spacing;
    LayoutWorld world;
    // Orange sets a general time of 150 and 260 for the large drink. Lemonlime gives no times, so
    // it takes both from orange, the nearest machine of its kind before it, and not from cola. The
    // fries machine follows too, but is of another kind and keeps its preset.
    ASSERT_TRUE(world.Read(std::string(BeltLine) +
                           "<SodaMachine type=\"cola\" id=\"first\" x=\"1\" y=\"1\"/>\n"
                           "<SodaMachine type=\"orange\" id=\"timed\" x=\"1\" y=\"1\" time=\"150\">\n"
                           "  <Time type=\"LargeDrinkCont\" val=\"260\"/>\n"
                           "</SodaMachine>\n"
                           "<SodaMachine type=\"lemonlime\" id=\"copy\" x=\"1\" y=\"1\"/>\n"
                           "<SidesMachine type=\"fries\" id=\"fries\" x=\"1\" y=\"1\"/>\n"))
        << test::ParserMessage(*world.parser);
    auto machine = [&world](const char* id) { return dynamic_cast<FillingStation*>(world.parser->FindStation(id)); };
    EXPECT_EQ(machine("first")->defaultFillTime, FillingStation::DefaultFillTime) << "the first keeps its preset";
    EXPECT_EQ(machine("timed")->defaultFillTime, 150);
    EXPECT_EQ(machine("timed")->GetRecipe(ItemType::LargeDrinkCont)->time, 260);
    EXPECT_EQ(machine("copy")->defaultFillTime, 150);
    EXPECT_EQ(machine("copy")->GetRecipe(ItemType::LargeDrinkCont)->time, 260);
    // Orange has a time for the large drink only, so the small one is 0 in the copy and does not
    // turn into 150 or 260.
    EXPECT_EQ(machine("copy")->GetRecipe(ItemType::SmallDrinkCont)->time, 0);
    EXPECT_EQ(machine("fries")->defaultFillTime, FillingStation::DefaultFillTime) << "another kind";
}

TEST(LayoutParser, InAndAddReplaceTheMachinesRecipes)
{
    BeltSpacingScope spacing;
    LayoutWorld world;
    // in and add work as a pair. For w, Waffle with Syrup takes the place of the preset recipes.
    // For k, Nectar is no known item, so the valid Waffle is dropped with it and the preset stays,
    // without making the read fail.
    ASSERT_TRUE(world.Read(std::string(BeltLine) +
                           "<CondimentMachine type=\"whipcream\" id=\"w\" x=\"1\" y=\"1\" in=\"Waffle\" add=\"Syrup\"/>\n"
                           "<CondimentMachine type=\"ketchup\" id=\"k\" x=\"1\" y=\"1\" in=\"Waffle\" add=\"Nectar\"/>\n"))
        << test::ParserMessage(*world.parser);
    auto* whip = dynamic_cast<FillingStation*>(world.parser->FindStation("w"));
    // A count of one shows that the preset recipes are gone; had the new one merely been added,
    // there would be more.
    ASSERT_EQ(whip->recipes.size(), 1u);
    EXPECT_EQ(whip->GetRecipe(ItemType::Waffle)->addOn, ItemType::Syrup);
    auto* ketchup = dynamic_cast<FillingStation*>(world.parser->FindStation("k"));
    EXPECT_EQ(ketchup->GetRecipe(ItemType::BeefPatty)->addOn, ItemType::Ketchup) << "an unknown name changes nothing";
}

TEST(LayoutParser, RedrawLinksJoinMachinesAndTheCounterPicture)
{
    BeltSpacingScope spacing;
    LayoutWorld world;
    // The dirty list is split at commas, tabs and spaces, and the word unknown, which names no
    // station, is passed over without an error. Each station named in these lists stands earlier
    // in the file than the element that names it.
    ASSERT_TRUE(world.Read(std::string(BeltLine) +
                           "<IceCreamMachine type=\"vanilla\" id=\"vanilla\" x=\"650\" y=\"150\"/>\n"
                           "<IceCreamMachine type=\"chocolate\" id=\"chocolate\" x=\"700\" y=\"150\"/>\n"
                           "<FudgeBG id=\"fudgebg\" dirty=\"vanilla,\tchocolate unknown\"/>\n"
                           "<ToppingMachine type=\"hotfudge\" id=\"hotfudge\" x=\"685\" y=\"325\" "
                           "drawbackground=\"vanilla\" drawforeground=\"chocolate, fudgebg, vanilla\"/>\n"))
        << test::ParserMessage(*world.parser);
    auto* vanilla = dynamic_cast<FillingStation*>(world.parser->FindStation("vanilla"));
    auto* chocolate = dynamic_cast<FillingStation*>(world.parser->FindStation("chocolate"));
    auto* fudge = dynamic_cast<FillingStation*>(world.parser->FindStation("hotfudge"));
    auto* counter = dynamic_cast<ImageStation*>(world.parser->FindStation("fudgebg"));
    ASSERT_TRUE(vanilla && chocolate && fudge && counter);
    // The link from dirty is stored on each machine named there and points back to the picture, so
    // several machines can share one picture.
    EXPECT_EQ(vanilla->linkedPicture, counter);
    EXPECT_EQ(chocolate->linkedPicture, counter);
    // drawbackground also writes to the station it names: vanilla gets the fudge machine as its
    // partner.
    EXPECT_EQ(vanilla->highlightPartner, fudge);
    // fudgebg stands in the same drawforeground list as the machines, but it is a picture station,
    // so the fudge machine is stored as the picture's partner.
    EXPECT_EQ(counter->partner, fudge);
    // Two link places: a third link replaces the second.
    EXPECT_EQ(fudge->linked[0], chocolate);
    EXPECT_EQ(fudge->linked[1], vanilla);
    EXPECT_FALSE(chocolate->drawsOwnFrontLayer);
    EXPECT_TRUE(LayoutHasIceCream);
    // Chocolate is read after vanilla, so its x of 700 counts, 2 past 698, and not vanilla's 650.
    EXPECT_EQ(LayoutIceCreamOffset, Point(700 - 698, 0)) << "the last flavour read";
}

TEST(LayoutParser, TheCounterPicturesDirtyRectangleCountsNegativeEdgesFromTheOtherSideWithinThePicture)
{
    BeltSpacingScope spacing;
    // Has to exist before the reads, since the rectangle is measured against this picture of 100
    // by 80.
    CounterPictureScope picture(100, 80);
    struct Row {
        const char* rect;
        Rect expected;
    };
    // The four numbers are the margins left, right, top and bottom. For 10, 20, 5, 15 the width is
    // 100 - 10 - 20 = 70 and the height 80 - 5 - 15 = 60. A left of -30 puts that edge at 100 - 30
    // = 70, and a right of -50 puts the right edge at 50. Margins of 60 and 50 cross, which gives
    // an empty rectangle with all four values 0. Edges beyond the picture are held at its border:
    // -120 would be x -20 and becomes 0.
    const Row rows[] = {
        { "0,0,0,0", Rect(0, 0, 100, 80) },
        { "10, 20, 5, 15", Rect(10, 5, 70, 60) },
        { "-30,0,-20,0", Rect(70, 60, 30, 20) },
        { "0,-50,0,-40", Rect(0, 0, 50, 40) },
        { "60,50,0,0", Rect(0, 0, 0, 0) },
        { "-120,0,0,0", Rect(0, 0, 100, 80) },
        { "0,-300,0,-90", Rect(0, 0, 100, 80) },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.rect);
        LayoutWorld world;
        ASSERT_TRUE(world.Read(std::string(BeltLine) + "<FudgeBG id=\"fudgebg\" dirtyrect=\"" + row.rect + "\"/>\n"))
            << test::ParserMessage(*world.parser);
        auto* counter = dynamic_cast<ImageStation*>(world.parser->FindStation("fudgebg"));
        ASSERT_NE(counter, nullptr);
        EXPECT_EQ(counter->overlayRect.x, row.expected.x);
        EXPECT_EQ(counter->overlayRect.y, row.expected.y);
        EXPECT_EQ(counter->overlayRect.width, row.expected.width);
        EXPECT_EQ(counter->overlayRect.height, row.expected.height);
    }
}

TEST(LayoutParser, ASecondReadReplacesTheBoardsStations)
{
    BeltSpacingScope spacing;
    LayoutWorld world;
    ASSERT_TRUE(world.Read(std::string(BeltLine) + "<IceCreamMachine type=\"vanilla\" id=\"vanilla\"/>\n<WorkStation/>\n"));
    // The four are the robot, the belt, the ice cream machine and the work station.
    EXPECT_EQ(world.board->GetStations().size(), 4u);
    EXPECT_TRUE(LayoutHasIceCream);
    ASSERT_TRUE(world.Read(std::string(BeltLine) + "<TrashCan/>\n", "second.xml"));
    // Three stations and not seven: the second read drops the four old ones, the first belt and
    // robot among them, so the new belt does not count as a second one.
    EXPECT_EQ(test::StationIds(*world.board), (std::vector<std::string> { "cheftron", "belt", "trash" }));
    // The flag outlives a single read, so a layout without ice cream has to clear what the earlier
    // one set.
    EXPECT_FALSE(LayoutHasIceCream);
    // The lookup by id forgets the old stations as well, so it cannot return one that has left the
    // board.
    EXPECT_EQ(world.parser->FindStation("vanilla"), nullptr);
}

TEST(LayoutParser, IfDefSectionsChooseTheMeal)
{
    BeltSpacingScope spacing;
    const std::string layout = std::string(BeltLine) +
                               "<IfDef val=\"Breakfast\">\n<SodaMachine type=\"coffee\" id=\"coffee\"/>\n</IfDef>\n"
                               "<IfDef val=\"Lunch\">\n<SodaMachine type=\"cola\" id=\"cola\"/>\n</IfDef>\n";
    LayoutWorld world;
    // Has to come before Read, which picks the sections. Only Lunch is defined, so the Breakfast
    // section is skipped and its coffee machine is not placed.
    world.parser->AddDefine("Lunch");
    ASSERT_TRUE(world.Read(layout)) << test::ParserMessage(*world.parser);
    EXPECT_EQ(world.parser->FindStation("coffee"), nullptr);
    EXPECT_NE(world.parser->FindStation("cola"), nullptr);
}

} // namespace Vorn
