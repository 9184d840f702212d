/*
 * Checks items flying into stations, the pictures a machine draws while it fills, and the
 * particles that serving, closed seats and speed boosts leave on the board. The pouring cases set
 * a machine's elapsed ticks by hand, draw it into a memory canvas and read the drawn cel back from
 * the pixel colours. The flight cases launch the items a station already holds, then tick the
 * station and look at its flight list or at the points where a recording item was drawn. The
 * particle cases start from a board emptied of particles, act on a customer, a seat or the board,
 * and then compare the particle list with exact delays, positions and lifetimes. A particle's
 * negative age is the time it still waits before it shows.
 */
#include "game/board/ItemParticle.h"
#include "game/board/Particle.h"
#include "game/board/stations/BoilingPot.h"
#include "game/board/stations/FillingStation.h"
#include "game/board/stations/Oven.h"
#include "game/board/stations/SandwichStation.h"
#include "game/board/stations/StationPresets.h"

#include "tests/game/board/BoardFixtures.h"
#include "tests/game/board/BoardTestSupport.h"
#include "tests/game/board/PictureScope.h"
#include "tests/game/board/StationHelpers.h"
#include "tests/game/items/core/MadeItems.h"

#include "game/items/core/ComplexItem.h"
#include "game/items/core/ItemTypes.h"
#include "game/items/dishes/DinnerItem.h"
#include "game/items/dishes/ItemHelpers.h"
#include "game/items/dishes/PizzaItem.h"
#include "game/resources/ResourceIds.h"

#include "VornAppFramework/graphics/Graphics.h"
#include "VornAppFramework/graphics/MemoryImage.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace Vorn {

namespace {

using test::BoardWorld;

using test::PlacedItem;
using test::PlateOf;
using test::Tick;

// Draws the station's body, then its foreground, and answers the points the item was drawn at in
// each.
struct DrawnAt {
    // An empty list means that this pass left the item alone; each recorded draw adds one point.
    std::vector<FPoint> body;
    std::vector<FPoint> foreground;
};

// The item records its own draws, so the station needs no special hooks; the answer holds copies
// of the two lists and stays valid when the item is drawn again.
DrawnAt DrawStation(Station& station, PlacedItem& item)
{
    // The pixels are not looked at, just the recorded points, so a tiny canvas will do.
    MemoryImage canvas;
    canvas.Create(8, 8);
    Graphics g(&canvas);
    DrawnAt drawn;
    item.draws.clear();
    station.Draw(g);
    drawn.body = item.draws;
    // Without this second clearing the points of the body pass would be counted as foreground
    // draws too.
    item.draws.clear();
    station.DrawForeground(g);
    drawn.foreground = item.draws;
    return drawn;
}

// A customer of the kind with thresholds 1000 .. 5000, wanting the items, seated and done walking in.
RefPtr<Customer> SeatedWithItems(Board& board, int32_t seat, CustomerKind kind, const std::vector<RefPtr<Item>>& order)
{
    // The patience figures matter to the tests: a wait of 0 earns five hearts, while 2500 lies
    // between the second and third threshold and earns fewer.
    RefPtr<Customer> customer(new Customer());
    customer->kind = kind;
    for (const RefPtr<Item>& item : order)
        customer->AddOrderItem(*item, false);
    customer->SetPatience(5000, 800);
    // The walk is ended by hand, so the tests need not tick the customer to its seat before they
    // serve it.
    customer->walkStep = 0;
    customer->ticksOnBoard = 100;
    customer->OnAddedToBoard(board);
    board.EditSlots()[static_cast<size_t>(seat)].Seat(customer.Get());
    return customer;
}

using test::MakeItem;

// A running story level with nobody waiting and no particles yet.
struct QuietBoard {
    QuietBoard() : world(test::ModeLevels, test::BaconCustomers)
    {
        board = &world.Start(0);
        board->EditQueue().clear();
        // Particles left from the level's start would spoil the exact counts that the tests take
        // from OfKind.
        board->GetParticles().Clear();
    }

    // The pointers are borrowed from the board's list and keep nothing alive, so read them before
    // an Update that may end the particle. They come in list order, which the tests rely on when
    // they compare the i-th particle with the i-th expected value.
    std::vector<Particle*> OfKind(int32_t kind) const
    {
        std::vector<Particle*> found;
        for (const RefPtr<Particle>& particle : board->GetParticles().GetParticles()) {
            if (particle->kind == kind)
                found.push_back(particle.Get());
        }
        return found;
    }

    // Owns the level; board below points into it, so a QuietBoard has to outlive what a test takes
    // from its board.
    BoardWorld world;
    Board* board = nullptr;
};

// A picture of cels cels side by side, each w x h, cel k filled in full green with red 24 x (k + 1)
// (so that a pixel tells the cel drawn).
std::unique_ptr<MemoryImage> CelStrip(int32_t w, int32_t h, int32_t cels)
{
    // The strip is one bitmap w x cels pixels wide, and each row of pixels runs across all the
    // cels.
    auto picture = std::make_unique<MemoryImage>();
    picture->Create(w * cels, h);
    uint32_t* bits = picture->GetBits();
    for (int32_t row = 0; row < h; ++row) {
        // The column divided by w gives the cel: in a strip of 10-pixel cels, column 75 lies in
        // cel 7 and gets red 24 x 8 = 192. Ten cels is the most this can tell apart, since an
        // eleventh would need red 264 and run over into the next byte.
        for (int32_t column = 0; column < w * cels; ++column)
            bits[row * w * cels + column] = 0xFF00FF00u + (static_cast<uint32_t>(24 * (column / w + 1)) << 16);
    }
    picture->BitsChanged();
    // Tells the drawing code how many cels lie side by side; it has to agree with the width given
    // to Create.
    picture->columns = cels;
    return picture;
}

// Draws the machine's body into a board-sized canvas of opaque black; answers the canvas.
std::unique_ptr<MemoryImage> DrawMachine(FillingStation& machine)
{
    // The black ground has green 0, which CelAt takes for "nothing drawn". The machine stands at
    // its real board position, so the canvas has the board's full size.
    auto canvas = std::make_unique<MemoryImage>();
    canvas->Create(800, 600);
    Graphics g(canvas.get());
    g.SetColor(Color(0x000000));
    g.FillRect(0, 0, 800, 600);
    machine.Draw(g);
    return canvas;
}

// The cel of a CelStrip picture at the point; -1 where none was drawn.
int32_t CelAt(MemoryImage& canvas, int32_t px, int32_t py)
{
    // The row length of 800 is fixed here, so this reads canvases from DrawMachine and no narrower
    // ones.
    const uint32_t pixel = canvas.GetBits()[py * 800 + px];
    // The strips have green 255; the small margin lets a rounding loss through, while a pixel
    // drawn half transparent over black counts as not drawn.
    if (((pixel >> 8) & 0xFFu) < 250)
        return -1;
    // Adding 12, half a step, rounds to the nearest cel: red 72 gives 84 / 24 - 1 = 2, and so does
    // anything from 60 to 83.
    return static_cast<int32_t>(((pixel >> 16) & 0xFFu) + 12) / 24 - 1;
}

// How many pixels of a CelStrip picture the canvas shows.
int32_t CountPainted(MemoryImage& canvas)
{
    // Scans the whole canvas and not just the cup, so a pixel painted in the wrong place upsets
    // the count as well.
    int32_t count = 0;
    for (int32_t py = 0; py < 600; ++py) {
        for (int32_t px = 0; px < 800; ++px)
            count += CelAt(canvas, px, py) >= 0 ? 1 : 0;
    }
    return count;
}

// A machine of the type at (300, 200) with a 200-tick fill of a new item of the input type.
RefPtr<FillingStation> FillingMachine(RefPtr<FillingStation> machine, int32_t input)
{
    // The position and the fill time are set before the drop, because the drop starts the fill.
    // The item is laid on the machine's own point so that the machine takes it.
    machine->SetPosition(300, 200);
    machine->SetFillTime(200);
    RefPtr<Item> item(CreateItem(input));
    item->SetPosition(300.0f, 200.0f);
    // EXPECT and not ASSERT: gtest's ASSERT macros return without a value and do not compile in a
    // function that returns one.
    EXPECT_TRUE(machine->AcceptDrop(*item, false, nullptr));
    return machine;
}

} // namespace

// The fill lasts 200 ticks and the soda is 40 rows high, so it gains one row every 4 ticks up to
// tick 160 and then stays full for the last 40.
TEST(MachinePours, ASodaRisesInTheCupOverAllButTheLast40Ticks)
{
    const std::unique_ptr<MemoryImage> soda = CelStrip(10, 40, 1);
    // The scope is given a bare pointer, so the picture is declared first: locals are destroyed in
    // reverse order, and the scope ends while its picture still exists.
    const test::PictureScope scope(IMAGE_SODAMID_COLA_SM_ID, soda.get());
    RefPtr<FillingStation> cola = FillingMachine(CreateSodaMachine(MachineKind::Cola), ItemType::SmallDrinkCont);
    struct Row {
        int32_t elapsed;
        int32_t rows;
    };
    // 160 ticks of rising: a quarter of the cup every 40.
    static const Row rows[] = { { 0, 0 }, { 40, 10 }, { 80, 20 }, { 160, 40 }, { 190, 40 } };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.elapsed);
        // Setting elapsed directly jumps to the tick of interest without running Update, so the
        // rows do not depend on one another.
        cola->elapsed = row.elapsed;
        const std::unique_ptr<MemoryImage> canvas = DrawMachine(*cola);
        // At tick 40 the height is 40 x 40 / 160 = 10 rows, 100 pixels of the 10-pixel-wide
        // picture; at tick 190 it is still 40 rows, 400 pixels.
        EXPECT_EQ(CountPainted(*canvas), 10 * row.rows);
        if (row.rows > 0) {
            EXPECT_EQ(CelAt(*canvas, 300, 200 + 39), 0) << "it rises from the bottom";
        }
    }
}

// The two machines fill in different ways: the fries step through the cels of a strip, while the
// soup draws a single picture at a growing size.
TEST(MachinePours, FriesDropIntoTheBoxOverTheLast20TicksAndSoupGrowsInOverTheLast40)
{
    const std::unique_ptr<MemoryImage> fries = CelStrip(10, 10, 8);
    const std::unique_ptr<MemoryImage> soup = CelStrip(64, 26, 1);
    const test::PictureScope friesScope(IMAGE_FILL_FRIES_SM_ID, fries.get());
    const test::PictureScope soupScope(IMAGE_CHICKENSOUP_TOP_ID, soup.get());
    RefPtr<FillingStation> fryer = FillingMachine(CreateSidesMachine(MachineKind::Fries), ItemType::SmallSideCont);
    struct FryRow {
        int32_t elapsed;
        // The cel drawn at the box's corner; -1 for none.
        int32_t cel;
    };
    // Eight cels spread over 20 ticks: tick 185 gives 5 x 8 / 20 = 2 and tick 199 gives 19 x 8 /
    // 20 = 7, both rounded down. Tick 180 itself still draws nothing, so the first cel comes after
    // it.
    static const FryRow fryRows[] = { { 170, -1 }, { 180, -1 }, { 185, 2 }, { 199, 7 } };
    for (const FryRow& row : fryRows) {
        SCOPED_TRACE(row.elapsed);
        fryer->elapsed = row.elapsed;
        const std::unique_ptr<MemoryImage> canvas = DrawMachine(*fryer);
        EXPECT_EQ(CelAt(*canvas, 300, 200), row.cel);
    }

    RefPtr<FillingStation> pot = FillingMachine(CreateSidesMachine(MachineKind::ChickenSoup), ItemType::Bowl);
    // Tick 160 is the start of the last 40, where the size is still zero.
    pot->elapsed = 160;
    EXPECT_EQ(CountPainted(*DrawMachine(*pot)), 0) << "the ladle has not poured yet";
    pot->elapsed = 180;
    // Twenty of the 40 ticks have passed, so both sides of the 64 x 26 picture are halved and 416
    // pixels are painted.
    EXPECT_EQ(CountPainted(*DrawMachine(*pot)), 32 * 13) << "half grown";
}

// The cel is the share of the time since the fudge began, times eight, rounded down. For the
// sundae at tick 107 that is 92 x 8 / 185 = 3, for the donut at tick 152 it is 47 x 8 / 95 = 3.
TEST(MachinePours, FudgeRunsOverASundaeFromTick15AndOverADonutFromTick105)
{
    test::ItemWorldScope items;
    const std::unique_ptr<MemoryImage> sundaeFudge = CelStrip(10, 10, 8);
    const std::unique_ptr<MemoryImage> donutFudge = CelStrip(10, 10, 8);
    const test::PictureScope sundaeScope(IMAGE_FILL_FUDGE_SM_ID, sundaeFudge.get());
    const test::PictureScope donutScope(IMAGE_FILL_FUDGE_DONUT_ID, donutFudge.get());
    struct Row {
        const char* name;
        int32_t input;
        int32_t elapsed;
        int32_t cel;
    };
    static const Row rows[] = {
        { "a sundae before tick 15", ItemType::SmallVanillaSundae, 14, -1 },
        { "a sundae half way from tick 15", ItemType::SmallVanillaSundae, 107, 3 },
        { "a sundae at the end", ItemType::SmallVanillaSundae, 199, 7 },
        { "a donut before tick 105", ItemType::Donut, 104, -1 },
        { "a donut half way from tick 105", ItemType::Donut, 152, 3 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        RefPtr<FillingStation> topping = FillingMachine(CreateToppingMachine(), row.input);
        // Without this check the rows that expect -1 would also pass on a machine that had never
        // begun to fill.
        ASSERT_TRUE(topping->IsFilling());
        topping->elapsed = row.elapsed;
        EXPECT_EQ(CelAt(*DrawMachine(*topping), 300, 200), row.cel);
    }
}

// The shake's picture is blended over black, so the green read back equals its opacity. CelAt is
// of no use here, because it takes green under 250 for nothing drawn.
TEST(MachinePours, AShakeMixesFromFaintToFull)
{
    const std::unique_ptr<MemoryImage> shake = CelStrip(10, 10, 1);
    const test::PictureScope scope(IMAGE_SHAKEMID_VANILLA_SM_ID, shake.get());
    RefPtr<FillingStation> mixer = FillingMachine(CreateShakeMachinePreset(), ItemType::SmallVanillaShakePre);
    struct Row {
        int32_t elapsed;
        int32_t green;
    };
    // 150 at the start, 105 more over the fill.
    static const Row rows[] = { { 0, 150 }, { 100, 202 }, { 199, 254 } };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.elapsed);
        mixer->elapsed = row.elapsed;
        // The pixel is copied out within this statement, since the canvas that DrawMachine answers
        // is gone at its end.
        const uint32_t pixel = DrawMachine(*mixer)->GetBits()[200 * 800 + 300];
        // The opacity is 150 + 105 x elapsed / 200, so tick 100 gives 202 after rounding down; the
        // margin of 2 allows for rounding in the blend.
        EXPECT_NEAR(static_cast<int32_t>((pixel >> 8) & 0xFFu), row.green, 2);
    }
}

// Both stations are run through the same steps: at rest, just launched, half way and landed. Each
// time, the item has to be drawn in exactly one of the two passes, or it would vanish or show
// twice.
TEST(StationFlights, ALaunchedItemFliesInFromTheCornerAndIsDrawnOnlyInTheForegroundUntilItLands)
{
    struct Row {
        const char* name;
        // Builds the station with the item already in it; the item belongs to the loop below,
        // which keeps it alive for as long as the station is used.
        std::function<RefPtr<Station>(PlacedItem&)> make;
    };
    const Row rows[] = {
        { "work table",
          [](PlacedItem& item) {
              RefPtr<SandwichStation> table(new SandwichStation());
              table->SetItem(&item);
              // The second RefPtr is made from the bare pointer and keeps the table alive when the
              // local one ends.
              return RefPtr<Station>(table.Get());
          } },
        { "filling machine",
          [](PlacedItem& item) {
              RefPtr<FillingStation> cola = CreateSodaMachine(MachineKind::Cola);
              cola->SetPosition(300, 200);
              // The item is put straight into the machine and not offered through AcceptDrop,
              // which could refuse it.
              cola->heldItem = &item;
              item.SetPosition(300.0f, 200.0f);
              return RefPtr<Station>(cola.Get());
          } },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        RefPtr<PlacedItem> item(new PlacedItem());
        RefPtr<Station> station = row.make(*item);
        const FPoint home(static_cast<float>(station->x), static_cast<float>(station->y));
        EXPECT_FALSE(station->IsBusy());

        station->LaunchItems();
        EXPECT_TRUE(station->IsBusy());
        // The flight does not move the item itself: its position is already the landing place, and
        // the point on the way is used just for the foreground draw.
        EXPECT_EQ(item->x, home.x) << "between draws the item rests where it lands";
        DrawnAt drawn = DrawStation(*station, *item);
        EXPECT_TRUE(drawn.body.empty()) << "the station does not draw an item still in the air";
        ASSERT_EQ(drawn.foreground.size(), 1u);
        EXPECT_EQ(drawn.foreground[0].x, 0.0f);
        EXPECT_EQ(drawn.foreground[0].y, 0.0f);

        // Far more than 100 pixels: the flight is capped at 10 ticks.
        Tick(*station, 5);
        drawn = DrawStation(*station, *item);
        ASSERT_EQ(drawn.foreground.size(), 1u);
        // Five of ten ticks along a straight line from (0, 0) put the item half way, at (150, 100)
        // for the filling machine.
        EXPECT_FLOAT_EQ(drawn.foreground[0].x, home.x / 2);
        EXPECT_FLOAT_EQ(drawn.foreground[0].y, home.y / 2);

        Tick(*station, 5);
        EXPECT_FALSE(station->IsBusy());
        drawn = DrawStation(*station, *item);
        EXPECT_TRUE(drawn.foreground.empty());
        ASSERT_EQ(drawn.body.size(), 1u) << "landed, the station holds it";
        EXPECT_EQ(drawn.body[0].x, home.x);
        EXPECT_EQ(drawn.body[0].y, home.y);
    }
}

// Each row removes the item by a different call, and each of those calls has to end the flight
// too. A flight left behind would keep the station busy and go on drawing an item it no longer
// holds.
TEST(StationFlights, AnItemTakenOrClearedInFlightStopsFlying)
{
    struct Row {
        const char* name;
        std::function<void(SandwichStation&, Item&)> leave;
    };
    const Row rows[] = {
        { "taken", [](SandwichStation& table, Item& item) { EXPECT_TRUE(table.TakeItem(item)); } },
        { "taken by point",
          [](SandwichStation& table, Item&) {
              // The hot rectangle is laid around the table's own point, so that the point passed
              // to TakeItemAt surely lies in it.
              table.hotRect = Rect(table.x - 10, table.y - 10, 20, 20);
              EXPECT_TRUE(table.TakeItemAt(table.x, table.y, false));
          } },
        { "removed", [](SandwichStation& table, Item& item) { EXPECT_TRUE(table.RemoveItem(item, false)); } },
        { "cleared", [](SandwichStation& table, Item&) { table.Clear(); } },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        RefPtr<SandwichStation> table(new SandwichStation());
        RefPtr<PlacedItem> item(new PlacedItem());
        table->SetItem(item.Get());
        table->LaunchItems();
        row.leave(*table, *item);
        EXPECT_FALSE(table->IsBusy());
        EXPECT_EQ(table->GetItem(), nullptr);
        EXPECT_TRUE(DrawStation(*table, *item).foreground.empty()) << "an item in the hand is not drawn flying";
    }
}

TEST(StationFlights, AMachineEndsAFlightInWhenANewItemGoesInOrTheProductIsTaken)
{
    RefPtr<FillingStation> cola = CreateSodaMachine(MachineKind::Cola);
    RefPtr<Item> cup(CreateItem(ItemType::SmallDrinkCont));
    cup->SetPosition(static_cast<float>(cola->x), static_cast<float>(cola->y));
    ASSERT_TRUE(cola->AcceptDrop(*cup, false, nullptr));
    // The fill is ended by hand, so the cup counts as a finished product that can be swapped for
    // the next one.
    cola->elapsed = cola->total;
    cola->LaunchItems();
    ASSERT_TRUE(cola->IsBusy());
    RefPtr<Item> next(CreateItem(ItemType::SmallDrinkCont));
    next->SetPosition(static_cast<float>(cola->x), static_cast<float>(cola->y));
    RefPtr<Item> hand;
    // The old cup comes out through hand and the new one takes its place; the flight belonged to
    // the old cup and has to end with it.
    ASSERT_TRUE(cola->AcceptDrop(*next, false, &hand)) << "a swap";
    EXPECT_EQ(hand.Get(), cup.Get());
    EXPECT_FALSE(cola->IsBusy());

    // The swap began a new fill, so this one is ended by hand as well before the product is
    // launched and taken.
    cola->elapsed = cola->total;
    cola->LaunchItems();
    ASSERT_TRUE(cola->IsBusy());
    EXPECT_EQ(cola->TakeItem(*next).Get(), next.Get());
    EXPECT_FALSE(cola->IsBusy());
}

// The thing that flies is the pot's clone of the dish and not the plate that was dropped. The
// flight ends above the pot while the clone itself rests at the pot's position, so the two heights
// differ by 20.
TEST(StationFlights, ThePotsDishFliesToAboveThePotAndItsApproachLastsAsLong)
{
    test::ItemWorldScope world;
    RefPtr<BoilingPot> pot = CreateBoilingPot();
    pot->SetPosition(150, 120);
    RefPtr<DinnerItem> plate = PlateOf({ ItemType::CarrotsRaw, ItemType::PeasRaw });
    plate->SetPosition(160.0f, 110.0f);
    ASSERT_TRUE(pot->AcceptDrop(*plate, false, nullptr));
    ASSERT_TRUE(pot->dishClone);
    pot->LaunchItems();
    ASSERT_EQ(pot->flights.GetFlights().size(), 1u);
    // This is a reference into the pot's own list, so it is read before the ticks at the end,
    // which finish the flight.
    const ItemFlight& flight = pot->flights.GetFlights().front();
    EXPECT_EQ(flight.item.Get(), pot->dishClone.Get());
    EXPECT_EQ(flight.from.x, 0.0f);
    EXPECT_EQ(flight.from.y, 0.0f);
    EXPECT_EQ(flight.to.x, 150.0f);
    EXPECT_EQ(flight.to.y, 100.0f) << "20 pixels above the pot";
    EXPECT_EQ(pot->dishClone->x, 150.0f) << "between draws it rests in the pot";
    EXPECT_EQ(pot->dishClone->y, 120.0f);
    // 180 pixels at 10 a tick, capped at 10.
    EXPECT_EQ(flight.duration, 10);
    // The approach has to last exactly as long as the flight; with a different length the pot
    // would act on a dish still in the air, or wait after it had landed.
    EXPECT_EQ(pot->approachTicks, 10);
    EXPECT_TRUE(pot->IsBusy());
    Tick(*pot, 10);
    EXPECT_FALSE(pot->IsBusy());
}

// A flight takes one tick for each 10 pixels from the corner, held between 3 and 10. (400, 300) is
// 500 pixels away and is cut from 50 ticks to 10, (24, 32) is 40 pixels and takes 4, and (6, 8) is
// 10 pixels and is raised from 1 to 3.
TEST(StationFlights, TheOvensDoorStaysOpenUntilThePizzaHasFlownIn)
{
    struct Row {
        const char* name;
        int32_t atX;
        int32_t atY;
        bool fast;
        int32_t doorDelay;
    };
    static const Row rows[] = {
        { "far from the corner: 10 ticks at most", 400, 300, false, 10 },
        { "40 pixels away: 4 ticks", 24, 32, false, 4 },
        { "10 pixels away: 3 ticks at least", 6, 8, false, 3 },
        { "fast mode: the door closes at once", 400, 300, true, 0 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        test::ItemWorldScope world;
        RefPtr<Oven> oven = CreateOven(true);
        oven->SetPosition(row.atX, row.atY);
        oven->fastMode = row.fast;
        RefPtr<Item> pizza;
        MakePizza(pizza, ItemType::Pepperoni, false);
        pizza->SetPosition(static_cast<float>(row.atX), static_cast<float>(row.atY));
        ASSERT_TRUE(oven->AcceptDrop(*pizza, false, nullptr));
        // The drop alone sets no delay; it comes from LaunchItems, which knows how long the flight
        // will be.
        EXPECT_EQ(oven->doorDelay, 0);
        oven->LaunchItems();
        // In fast mode the pizza still flies, although the door does not wait for it.
        ASSERT_EQ(oven->flights.GetFlights().size(), 1u);
        const ItemFlight& flight = oven->flights.GetFlights().front();
        EXPECT_EQ(flight.item.Get(), oven->pizzaClone.Get());
        EXPECT_EQ(flight.to.x, static_cast<float>(row.atX));
        EXPECT_EQ(flight.to.y, static_cast<float>(row.atY));
        EXPECT_EQ(oven->doorDelay, row.doorDelay);
    }
}

// Hearts follow one another at 15 ticks. Served by right click, they all start 10 ticks later, the
// longest an item's flight lasts, so that they do not rise before the item arrives.
TEST(CustomerParticles, AHappyCustomerSendsUpFourHeartsFromItsHead)
{
    struct Row {
        const char* name;
        bool byRightClick;
        int32_t firstDelay;
    };
    static const Row rows[] = {
        { "served by a drop", false, 0 },
        { "served by right click: after the flight", true, 10 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QuietBoard quiet;
        RefPtr<Customer> customer = SeatedWithItems(*quiet.board, 1, CustomerKind::Alien, { MakeItem(ItemType::Bacon) });
        const FPoint head = customer->GetHeadAnchor(false);
        RefPtr<Item> bacon = MakeItem(ItemType::Bacon);
        // GiveItem is the right-click way and AcceptDrop the way of a drop by hand.
        if (row.byRightClick)
            ASSERT_TRUE(customer->GiveItem(*bacon, false));
        else
            ASSERT_TRUE(customer->AcceptDrop(*bacon, false, nullptr));
        ASSERT_EQ(customer->hearts, 5);
        const std::vector<Particle*> hearts = quiet.OfKind(Particle::Heart);
        ASSERT_EQ(hearts.size(), 4u);
        // Sideways shifts from the head, in the order in which the hearts are sent up.
        static const int32_t shifts[] = { 0, -10, 10, -20 };
        for (size_t i = 0; i < hearts.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(hearts[i]->lifetime, 75);
            // The third heart after a right click has age -(10 + 30) = -40 and so waits 40 ticks.
            EXPECT_EQ(hearts[i]->age, -(row.firstDelay + 15 * static_cast<int32_t>(i)));
            // The head's x is cut to a whole number before the shift is added, while y is used as
            // it is.
            EXPECT_EQ(hearts[i]->x, static_cast<float>(static_cast<int32_t>(head.x) + shifts[i]));
            EXPECT_EQ(hearts[i]->y, head.y);
        }
    }
}

TEST(CustomerParticles, ACustomerServedLessHappilySendsNoHearts)
{
    QuietBoard quiet;
    RefPtr<Customer> customer = SeatedWithItems(*quiet.board, 1, CustomerKind::Alien, { MakeItem(ItemType::Bacon) });
    // A wait of 2500 is past the thresholds 1000 and 2000, so the customer is no longer at five
    // hearts, the mood that sends up particles.
    customer->wait = 2500;
    RefPtr<Item> bacon = MakeItem(ItemType::Bacon);
    ASSERT_TRUE(customer->AcceptDrop(*bacon, false, nullptr));
    EXPECT_LT(customer->hearts, 5);
    EXPECT_TRUE(quiet.OfKind(Particle::Heart).empty());
}

TEST(CustomerParticles, HappyGasShowsABigSmileyOverTheCustomer)
{
    struct Row {
        const char* name;
        int32_t delay;
        int32_t age;
    };
    static const Row rows[] = {
        { "served by a drop: at once", 0, 0 },
        { "served by right click: 10 ticks later", 10, -10 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QuietBoard quiet;
        RefPtr<Customer> customer = SeatedWithItems(*quiet.board, 2, CustomerKind::Alien, { MakeItem(ItemType::Bacon) });
        // The 5 picks happy gas; the last argument is the delay, which comes back as the smiley's
        // negative age.
        quiet.board->ApplyPowerup(5, customer.Get(), nullptr, row.delay);
        const std::vector<Particle*> smileys = quiet.OfKind(Particle::BigSmiley);
        ASSERT_EQ(smileys.size(), 1u);
        EXPECT_EQ(smileys[0]->lifetime, 70);
        EXPECT_EQ(smileys[0]->fadeLength, 40);
        EXPECT_EQ(smileys[0]->age, row.age);
        EXPECT_EQ(smileys[0]->x, static_cast<float>(customer->x));
        EXPECT_EQ(smileys[0]->y, static_cast<float>(customer->y));
    }
}

// The customer changes when the particle ends its life and not when the shirt is given, so the
// kind is checked on both sides of the last tick.
TEST(CustomerParticles, AShirtGivenByRightClickFliesToTheChestAndIsPutOnWhenItLands)
{
    QuietBoard quiet;
    Board& board = *quiet.board;
    RefPtr<Customer> annoying = SeatedWithItems(board, 0, CustomerKind::Annoying, { MakeItem(ItemType::Bacon) });
    // The board counts the annoying customer while it is seated, so that the zero at the end shows
    // the shirt took it out of the count.
    board.CountAnnoyingCustomers();
    RefPtr<Item> shirt = MakeItem(ItemType::Shirt);
    shirt->SetPosition(500.0f, 450.0f);
    ASSERT_TRUE(annoying->GiveItem(*shirt, false));
    const std::vector<Particle*> flying = quiet.OfKind(Particle::Plain);
    ASSERT_EQ(flying.size(), 1u);
    // The item, the customer and the landing belong to ItemParticle, while the board's list holds
    // plain Particle pointers.
    auto* flight = dynamic_cast<ItemParticle*>(flying[0]);
    ASSERT_NE(flight, nullptr);
    const FPoint head = annoying->GetHeadAnchor(true);
    EXPECT_EQ(flight->item.Get(), shirt.Get());
    EXPECT_EQ(flight->customer.Get(), annoying.Get());
    EXPECT_EQ(flight->fromX, 500.0f);
    EXPECT_EQ(flight->fromY, 450.0f);
    EXPECT_EQ(flight->toX, head.x);
    EXPECT_EQ(flight->toY, head.y + 50.0f);
    EXPECT_EQ(flight->lifetime, 10);

    // Nine updates are one short of the lifetime of 10. The tenth lands the shirt and drops the
    // particle from the list, so flight must not be used after it.
    for (int32_t i = 0; i < 9; ++i)
        board.GetParticles().Update();
    EXPECT_EQ(annoying->kind, CustomerKind::Annoying) << "still in the air";
    board.GetParticles().Update();
    EXPECT_EQ(annoying->kind, CustomerKind::AnnoyingWithShirt);
    EXPECT_EQ(board.annoyingCount, 0);
    EXPECT_EQ(board.GetParticles().GetCount(), 0u);
}

TEST(CustomerParticles, AShirtLandingAfterItsCustomerHasLeftChangesNobody)
{
    QuietBoard quiet;
    Board& board = *quiet.board;
    RefPtr<Customer> annoying = SeatedWithItems(board, 0, CustomerKind::Annoying, { MakeItem(ItemType::Bacon) });
    RefPtr<Item> shirt = MakeItem(ItemType::Shirt);
    ASSERT_TRUE(annoying->GiveItem(*shirt, false));
    // The seat is freed with the shirt still in the air. The particle still refers to the
    // customer, so landing has to notice that it is no longer on the board.
    board.EditSlots()[0].FreeSeat();
    ASSERT_FALSE(annoying->onBoard);
    for (int32_t i = 0; i < 10; ++i)
        board.GetParticles().Update();
    EXPECT_EQ(annoying->kind, CustomerKind::Annoying);
}

// The column is 100 pixels wide and 1000 high, with the head 50 from its left edge and 25 below
// its top. Left and top edges belong to it, right and bottom do not: 99 is inside, 100 is outside.
TEST(CustomerParticles, AShirtIsTakenAnywhereInAColumnUnderTheHead)
{
    QuietBoard quiet;
    RefPtr<Customer> annoying = SeatedWithItems(*quiet.board, 1, CustomerKind::Annoying, { MakeItem(ItemType::Bacon) });
    const FPoint head = annoying->GetHeadAnchor(false);
    const auto left = static_cast<int32_t>(head.x - 50.0f);
    const auto top = static_cast<int32_t>(head.y - 25.0f);
    struct Row {
        const char* name;
        int32_t dx;
        int32_t dy;
        bool inColumn;
    };
    static const Row rows[] = {
        { "top left corner", 0, 0, true },
        { "far down the column", 99, 999, true },
        { "the column's centre", 50, 100, true },
        { "right of the column", 100, 0, false },
        { "left of the column", -1, 500, false },
        { "above the column", 50, -1, false },
        { "below the column", 50, 1000, false },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const float atX = static_cast<float>(left + row.dx);
        const float atY = static_cast<float>(top + row.dy);
        RefPtr<Item> shirt = MakeItem(ItemType::Shirt);
        shirt->SetPosition(atX, atY);
        float distance = -1.0f;
        const bool target = annoying->GetDropDistance(*shirt, distance);
        if (row.inColumn) {
            ASSERT_TRUE(target);
            const float dx = atX - static_cast<float>(left + 50);
            const float dy = atY - static_cast<float>(top + 100);
            // The distance is squared and measured from the point 50 right of and 100 below the
            // top left corner, which itself is therefore 2500 + 10000 = 12500 away.
            EXPECT_FLOAT_EQ(distance, dx * dx + dy * dy);
            continue;
        }
        // Outside the column a shirt is measured like any other item there.
        RefPtr<Item> other = MakeItem(ItemType::Shirt);
        // The item is made as a shirt and then given another type, so the two compared items
        // differ in nothing but the type.
        other->type = ItemType::Bacon;
        other->SetPosition(atX, atY);
        float otherDistance = -1.0f;
        EXPECT_EQ(target, annoying->GetDropDistance(*other, otherDistance));
        // The distance has a meaning just when the item found a target, so the two are compared in
        // that case alone.
        if (target) {
            EXPECT_EQ(distance, otherDistance);
        }
    }
}

// In each row the two plates differ by a single part. Whichever dish holds that part points it
// out: the order when the dropped plate lacks it, the dropped plate when it has it in excess.
TEST(CustomerParticles, ANearMissPointsOutTheDifferingPartAndAnythingElseBlinks)
{
    struct Row {
        const char* name;
        std::initializer_list<int32_t> wanted;
        std::initializer_list<int32_t> dropped;
        // Which dish points out which part.
        bool onOrder;
        int32_t part;
    };
    const Row rows[] = {
        { "the dropped plate lacks the carrots", { ItemType::PeasBoiled, ItemType::CarrotsBoiled }, { ItemType::PeasBoiled },
          true, ItemType::CarrotsBoiled },
        { "the dropped plate has carrots too many", { ItemType::PeasBoiled }, { ItemType::PeasBoiled, ItemType::CarrotsBoiled },
          false, ItemType::CarrotsBoiled },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QuietBoard quiet;
        RefPtr<Item> ordered(PlateOf(row.wanted).Get());
        RefPtr<Customer> customer = SeatedWithItems(*quiet.board, 0, CustomerKind::Alien, { ordered });
        // Read from the customer's own order, so the check holds whether or not the customer keeps
        // the very object it was given.
        ComplexItem& wanted = static_cast<ComplexItem&>(*customer->firstOrder.front().item);
        RefPtr<DinnerItem> nearMiss = PlateOf(row.dropped);
        EXPECT_FALSE(customer->AcceptDrop(*nearMiss, false, nullptr));
        EXPECT_TRUE(quiet.board->wrongDrop);
        const ComplexItem& pointing = row.onOrder ? wanted : static_cast<ComplexItem&>(*nearMiss);
        EXPECT_EQ(pointing.highlightType, row.part);
        EXPECT_GT(pointing.highlightTicks, 0);
        EXPECT_EQ(nearMiss->flashTicks, 0) << "a near miss does not blink";
    }
}

// A drink shares no part with the ordered plate, so there is nothing to point out: the dropped
// item blinks and the order stays unmarked.
TEST(CustomerParticles, AnItemNothingLikeTheOrderBlinks)
{
    QuietBoard quiet;
    RefPtr<Item> ordered(PlateOf({ ItemType::PeasBoiled, ItemType::CarrotsBoiled }).Get());
    RefPtr<Customer> customer = SeatedWithItems(*quiet.board, 0, CustomerKind::Alien, { ordered });
    RefPtr<Item> cola = MakeItem(ItemType::SmallCola);
    EXPECT_FALSE(customer->AcceptDrop(*cola, false, nullptr));
    EXPECT_TRUE(quiet.board->wrongDrop);
    EXPECT_EQ(cola->flashTicks, 100);
    EXPECT_EQ(static_cast<ComplexItem&>(*customer->firstOrder.front().item).highlightTicks, 0);
}

// With the seat at y 200 the cone rests at 270 and leaves 54 sparkles, one for each 5 pixels of
// fall. A cone resting at 0 has no fall at all and still leaves one.
TEST(SeatCone, AClosedSeatsConeLeavesATrailOfOrangeSparklesDownItsFall)
{
    struct Row {
        const char* name;
        int32_t seatY;
        int32_t count;
    };
    static const Row rows[] = {
        // Without the cone's picture it rests 70 pixels below the seat.
        { "a seat mid-board", 200, 54 },
        { "a cone resting at the top", -70, 1 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QuietBoard quiet;
        CustomerSlot& seat = quiet.board->EditSlots()[1];
        // The seat is moved before Close, because Close lays the whole trail from the seat's
        // position at once.
        seat.x = 400;
        seat.y = row.seatY;
        seat.Close(500);
        const std::vector<Particle*> trail = quiet.OfKind(Particle::Sparkle);
        ASSERT_EQ(trail.size(), static_cast<size_t>(row.count));
        const float restY = static_cast<float>(row.seatY + 70);
        for (size_t i = 0; i < trail.size(); ++i) {
            SCOPED_TRACE(i);
            const Particle& sparkle = *trail[i];
            EXPECT_EQ(sparkle.colour, 0xFF8800u);
            EXPECT_EQ(sparkle.lifetime, 20);
            // The height grows with the square of the share, like a falling body: sparkle 27 of 54
            // has f = 0.5 and lies at 270 x 0.25 = 67.5.
            const float f = static_cast<float>(i) / static_cast<float>(row.count);
            EXPECT_FLOAT_EQ(sparkle.y, restY * f * f);
            // The sparkles are scattered sideways, from 50 to 31 pixels left of the seat's x of
            // 400, so x is checked as a range.
            EXPECT_GE(sparkle.x, 350.0f);
            EXPECT_LE(sparkle.x, 369.0f);
            // The delays spread the trail over 30 ticks from top to bottom; sparkle 27 of 54 waits
            // 30 x 27 / 54 = 15.
            EXPECT_EQ(sparkle.age, -(30 * static_cast<int32_t>(i) / row.count));
        }
    }
}

TEST(SeatCone, ASeatOpenedAgainMakesNoTrail)
{
    QuietBoard quiet;
    // A closing time of 0 means the seat is open, so no cone falls.
    quiet.board->EditSlots()[0].Close(0);
    EXPECT_EQ(quiet.board->GetParticles().GetCount(), 0u);
}

// All three stations are on the board, but the work table gets no bolt. The bolts come in the
// order in which the stations were added, and the targets below are listed in that order.
TEST(SpeedBolts, ABoltFliesFromTheServedItemToEveryMachine)
{
    QuietBoard quiet;
    Board& board = *quiet.board;
    RefPtr<FillingStation> cola = CreateSodaMachine(MachineKind::Cola);
    cola->SetPosition(300, 200);
    RefPtr<Oven> oven = CreateOven(true);
    RefPtr<SandwichStation> table(new SandwichStation());
    board.AddStation(*cola);
    board.AddStation(*oven);
    board.AddStation(*table);
    // The oven's bolt goes to its lights, (120, 36) from the pictures' origin.
    const auto ovenX = static_cast<float>(oven->homeOffsetX + 120);
    const auto ovenY = static_cast<float>(oven->homeOffsetY + 36);

    const FPoint served(620.0f, 180.0f);
    board.SetSpeedBoost(true, &served);
    const std::vector<Particle*> bolts = quiet.OfKind(Particle::SpeedBolt);
    ASSERT_EQ(bolts.size(), 2u) << "the work table has no target";
    const FPoint targets[] = { FPoint(300.0f, 200.0f), FPoint(ovenX, ovenY) };
    for (size_t i = 0; i < bolts.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(bolts[i]->lifetime, 20);
        EXPECT_EQ(bolts[i]->fromX, served.x);
        EXPECT_EQ(bolts[i]->fromY, served.y);
        EXPECT_EQ(bolts[i]->toX, targets[i].x);
        EXPECT_EQ(bolts[i]->toY, targets[i].y);
    }
    // The delay equals the bolt's lifetime of 20, so the two end together.
    EXPECT_EQ(cola->sparkDelay, 20) << "the machine looks boosted once its bolt arrives";
    EXPECT_EQ(oven->sparkDelay, 20);
}

// The boost and its bolts are separate: without a served item the machine still goes into fast
// mode, and ending the boost sends no bolt even when an item is passed.
TEST(SpeedBolts, NoBoltsWithoutAServedItemOrWhenTheBoostEnds)
{
    QuietBoard quiet;
    Board& board = *quiet.board;
    RefPtr<FillingStation> cola = CreateSodaMachine(MachineKind::Cola);
    board.AddStation(*cola);
    board.SetSpeedBoost(true, nullptr);
    EXPECT_TRUE(cola->fastMode);
    const FPoint served(620.0f, 180.0f);
    board.SetSpeedBoost(false, &served);
    EXPECT_FALSE(cola->fastMode);
    EXPECT_TRUE(quiet.OfKind(Particle::SpeedBolt).empty());
    // With no bolt to wait for, the machine must not be left with a delay.
    EXPECT_EQ(cola->sparkDelay, 0);
}

} // namespace Vorn
