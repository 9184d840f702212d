/*
 * Checks what happens when a board loads a level, using small XML texts in place of real level and
 * customer files. A test builds a BoardWorld from those texts, sets up its host and profile, and
 * starts a level by index or through StartLevel; it then reads the queue, stations and flags on
 * the board and the errors, popups and exits the host recorded. Bad data can stop a level at two
 * points, when the level text is read or when the level starts, and the tests keep the two apart.
 * Host and profile settings have to be in place before the start, because the start is what uses
 * them.
 */
#include "game/board/Board.h"

#include "tests/game/board/BoardFixtures.h"
#include "tests/game/board/BoardTestSupport.h"

#include "game/board/BoardHost.h"
#include "game/board/Customer.h"
#include "game/items/core/ItemTypes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>
#include <string>
#include <vector>

namespace Vorn {

namespace {

using test::BoardWorld;

// Places one station per activated id that the "layout" offers, and remembers every id asked.
class RecordingLayout : public LayoutReader {
public:
    // Both arguments are kept as references, so the board and the list of names must outlive the
    // layout.
    explicit RecordingLayout(Board& owner, std::vector<std::string>& seen) : board(owner), names(seen) {}

    void SetActiveLayout(const std::string& name) override { activeLayout = name; }
    bool AddActiveStation(const std::string& name) override
    {
        // The set refuses an id it already holds, so a repeated request returns false and adds no
        // second name. The vector keeps the order of first requests, which the sorted set would
        // lose.
        const bool added = active.insert(name).second;
        if (added)
            names.push_back(name);
        return added;
    }
    // The file name is ignored and reading cannot fail. Stations come from the ids activated so
    // far, so an id added after this call gets none.
    bool Read(const std::string&) override
    {
        for (const std::string& name : active) {
            RefPtr<Station> station(new Station());
            station->id = name;
            // The local reference ends with each pass of the loop, so the station lives on only
            // through what the board keeps of it.
            board.AddStation(*station);
        }
        return true;
    }
    DualString ErrorText() const override { return DualString(); }
    Station* FindStation(const std::string& id) override { return board.FindStationById(id); }

    Board& board;
    std::vector<std::string>& names;
    std::string activeLayout;
    std::set<std::string> active;
};

// The match is case-sensitive and may sit anywhere in the text, so a table row can name just the
// telling part of a message.
bool Contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

} // namespace

// Each row breaks one thing and names a piece of the message it must cause. Rows marked atRead
// must leave the world unloaded with the text in the parser; the others must load, then fail when
// the level starts, with one error and one exit at the host.
TEST(BoardLoad, ABrokenLevelFailsItsLoadWithAClearText)
{
    struct Row {
        const char* name;
        std::string level;
        std::string customers;
        const char* error;
        // The level file itself is refused when read at start-up.
        bool atRead = false;
    };
    const std::string goodCustomers = test::BaconCustomers;
    // These defaults supply a layout, a customer file and a root, so a row's Level element needs
    // to carry just the one attribute that spoils it. CustomerId="Nobody", for example, takes the
    // place of "Root" while the file stays c.xml.
    const std::string defaults = "<DefVals LayoutFileBreakfast=\"b.xml\" CustomerFile=\"c.xml\" CustomerId=\"Root\"/>\n";
    const Row rows[] = {
        { "no seats", defaults + "<Level CustomerSlots=\"0\"/>", goodCustomers, "CustomerSlots must be 1..4", true },
        { "five seats", defaults + "<Level CustomerSlots=\"5\"/>", goodCustomers, "CustomerSlots must be 1..4", true },
        { "no wait between customers", defaults + "<Level SlotWaitMin=\"0\"/>", goodCustomers,
          "SlotWaitMin must be 1 to 3000, not 0" },
        { "an unknown customer root", defaults + "<Level CustomerId=\"Nobody\"/>", goodCustomers, "Need customers" },
        { "a missing customer file", defaults + "<Level CustomerFile=\"none.xml\"/>", goodCustomers, "none.xml" },
        { "customers ignored", defaults + "<Level/>",
          "<IgnoreCustomerXML val=\"true\"/>\n" + goodCustomers, "Need customers" },
        { "a root that draws nobody", defaults + "<Level/>",
          "<Item id=\"B\" Prune=\"false\">Bacon</Item>\n<Customer id=\"Root\" type=\"list\">0 B</Customer>\n",
          "Need customers" },
        { "patience below five", defaults + "<Level/>",
          "<Item id=\"B\" Prune=\"false\">Bacon</Item>\n<CustomerTime id=\"Quick\">time 4 2 500</CustomerTime>\n"
          "<Customer id=\"Root\" type=\"list\" time=\"Quick\">2 B</Customer>\n",
          "Customer time must be at least 5: 4" },
        { "a wait below five", defaults + "<Level/>",
          "<Item id=\"B\" Prune=\"false\">Bacon</Item>\n<Customer id=\"Root\" type=\"list\" wait=\"4\">2 B</Customer>\n",
          "Customer wait must be at least 5: 4" },
        { "a broken customer file", defaults + "<Level/>", "<Customer id=\"Root\">", "c.xml" },
        { "a customer file's seats", defaults + "<Level/>", "<Level CustomerSlots=\"9\"/>\n" + goodCustomers,
          "CustomerSlots must be 1..4 (" },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        BoardWorld world(row.level, row.customers);
        const std::string readError = world.host.parser.GetErrorText().ToNarrowString();
        // A failed ASSERT leaves the whole test, not just this row, because the steps below have
        // no meaning when the load went the other way.
        ASSERT_EQ(world.loaded, !row.atRead) << readError;
        if (row.atRead) {
            EXPECT_TRUE(Contains(readError, row.error)) << readError;
            // With the level text refused there is no level to start, so the row ends at the
            // parser's message.
            continue;
        }
        Board& board = world.Start(0);
        EXPECT_FALSE(world.started);
        EXPECT_FALSE(board.running);
        EXPECT_EQ(world.host.exits, 1);
        // The count is asserted first because the next line reads element 0.
        ASSERT_EQ(world.host.loadErrors.size(), 1u);
        EXPECT_TRUE(Contains(world.host.loadErrors[0], row.error)) << world.host.loadErrors[0];
    }
}

// With three values, the first one is split into five equal steps: 2000 gives 400, 800, 1200, 1600
// and 2000. The second value is the meter style and the third the reduction per item. With any
// other number of values in the table, the customer keeps its own patience, and its wait of 2500
// is not used either. Without a time, the wait is split the same way, 500 to 2500, and decwait
// gives the 300.
TEST(BoardLoad, ACustomerTimeSetsPatienceOnlyWithThreeValues)
{
    struct Row {
        const char* name;
        // The CustomerTime's text; empty for a customer without one (its wait and decwait count).
        const char* time;
        std::array<int32_t, 5> thresholds;
        int32_t perItem;
        int32_t meterStyle;
    };
    // The customer's own patience: thresholds 1000 to 3600, 800 per served item, meter style 5.
    const std::array<int32_t, 5> own { 1000, 1800, 2400, 3000, 3600 };
    const Row rows[] = {
        { "three values", "time 2000 2 500", { 400, 800, 1200, 1600, 2000 }, 500, 2 },
        { "a style of 0 is a style", "time 2000 0 500", { 400, 800, 1200, 1600, 2000 }, 500, 0 },
        { "two values", "time 2000 2", own, 800, 5 },
        { "one value", "time 2000", own, 800, 5 },
        { "four values", "time 2000 2 500 7", own, 800, 5 },
        { "no time, the wait", "", { 500, 1000, 1500, 2000, 2500 }, 300, 5 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The row without a time still gets a CustomerTime element in the file, but no customer
        // refers to it. If its 900 were applied by mistake, the thresholds would run from 180 to
        // 900 instead of 500 to 2500.
        const std::string timed = *row.time != '\0' ? " time=\"T\"" : "";
        const std::string customers = std::string("<Item id=\"B\" Prune=\"false\">Bacon</Item>\n") +
                                      "<CustomerTime id=\"T\">" + (*row.time != '\0' ? row.time : "time 900 1 9") +
                                      "</CustomerTime>\n<Customer id=\"Root\" type=\"list\" wait=\"2500\" "
                                      "decwait=\"300\"" + timed + ">2 B</Customer>\n";
        BoardWorld world("<DefVals LayoutFileBreakfast=\"b.xml\" CustomerFile=\"c.xml\" CustomerId=\"Root\"/>\n"
                         "<Level/>",
                         customers);
        ASSERT_TRUE(world.loaded) << world.host.parser.GetErrorText().ToNarrowString();
        Board& board = world.Start(0);
        ASSERT_TRUE(world.started);
        // "2 B" makes two customers. Checking the size first keeps the loop below from passing on
        // an empty queue.
        ASSERT_EQ(board.EditQueue().size(), 2u);
        for (const RefPtr<Customer>& customer : board.EditQueue()) {
            // The extra parentheses keep the preprocessor from taking the commas inside the braces
            // as separate macro arguments.
            EXPECT_EQ((std::array<int32_t, 5> { customer->t1, customer->t2, customer->t3, customer->t4, customer->t5 }),
                      row.thresholds);
            EXPECT_EQ(customer->perItemReduction, row.perItem);
            EXPECT_EQ(customer->meterStyle, row.meterStyle);
        }
    }
}

// Index 40 is past the levels in the text, so each attempt fails alike. The first attempt and two
// retries make three errors, and the single exit comes when the host stops asking for another try.
TEST(BoardLoad, RetryLoadsAgainAndCancelEndsThroughTheHost)
{
    BoardWorld world(test::ModeLevels, test::BaconCustomers);
    world.host.retries = 2;
    Board& board = world.Start(40);
    EXPECT_FALSE(world.started);
    EXPECT_FALSE(board.running);
    EXPECT_EQ(world.host.loadErrors.size(), 3u);
    EXPECT_TRUE(Contains(world.host.loadErrors[0], "Level not found: 40")) << world.host.loadErrors[0];
    EXPECT_EQ(world.host.exits, 1);
}

// This is not treated as a load failure: the player gets one popup, and the host is not asked to
// exit.
TEST(BoardLoad, StartingWithoutAPlayerSaysSoAndRunsNothing)
{
    BoardWorld world(test::ModeLevels, test::BaconCustomers);
    world.host.profile = nullptr;
    Board& board = world.Start(0);
    EXPECT_FALSE(world.started);
    EXPECT_FALSE(board.running);
    ASSERT_EQ(world.host.popups.size(), 1u);
    EXPECT_TRUE(Contains(world.host.popups[0], "no player profile")) << world.host.popups[0];
    EXPECT_EQ(world.host.exits, 0);
}

TEST(BoardLoad, TheProfilesNextLevelIsPlayedWhenNoneIsChosen)
{
    BoardWorld world(test::ModeLevels, test::BaconCustomers);
    world.profile.nextLevel = 4;
    world.profile.currentLevel = -1;
    // The board is made by hand because Start takes a level index, and here the choice must stay
    // open. With currentLevel at -1, StartLevel falls back to nextLevel.
    world.board = std::make_unique<Board>(world.host);
    ASSERT_TRUE(world.board->StartLevel());
    EXPECT_EQ(world.board->levelIndex, 4);
    EXPECT_EQ(world.board->GetLevelDef().mode, LevelMode::Test);
    EXPECT_EQ(world.board->expected, 3);
    ASSERT_EQ(world.host.markers.size(), 1u);
    // The marker counts levels from 1, so index 4 reads as 5.
    EXPECT_EQ(world.host.markers[0], " 5. 14-01 - Probe");
}

// The recorded names show the order of the requests: the first choice's station first, the
// workstation last. Only the station of the newest choice may blink.
TEST(BoardLoad, TheLayoutPlacesTheChosenItemsStationsAndNewOnesBlink)
{
    BoardWorld world(test::ModeLevels, test::BaconCustomers);
    std::vector<std::string> names;
    world.host.makeLayout = [&names](Board& board) { return std::make_unique<RecordingLayout>(board, names); };
    // Two choices: nothing, then the large cola, the newest.
    world.profile.choices.saved = { 0, 52 };
    world.profile.nextLevel = 1;
    world.board = std::make_unique<Board>(world.host);
    world.profile.currentLevel = 1;
    ASSERT_TRUE(world.board->StartLevel()) << testing::PrintToString(world.host.loadErrors);
    EXPECT_EQ(names.front(), "nothing");
    EXPECT_NE(std::find(names.begin(), names.end(), "cola"), names.end());
    EXPECT_EQ(names.back(), "workstation");
    // The layout stored the id as "cola", so finding it by "COLA" also shows that the lookup
    // ignores case.
    Station* cola = world.board->FindStationById("COLA");
    ASSERT_NE(cola, nullptr);
    EXPECT_TRUE(cola->introBlink);
    EXPECT_FALSE(world.board->FindStationById("workstation")->introBlink);
}

// The mimic's own list says bacon, yet the dog ahead of it has nothing but a biscuit to copy. The
// mimic must still end up with an order, and that order is the biscuit.
TEST(BoardLoad, AMimicBehindADogBagWithOnlyTheDogsItemStillOrders)
{
    const std::string customers = "<Item id=\"Biscuit\" Prune=\"false\">DogBiscuit</Item>\n"
                                  "<Item id=\"OneBacon\" Prune=\"false\">Bacon</Item>\n"
                                  "<Customer id=\"Dog\" image=\"DogBag\" type=\"list\">1 Biscuit</Customer>\n"
                                  "<Customer id=\"Copy\" image=\"Mimic\" type=\"list\">1 OneBacon</Customer>\n"
                                  "<Customer id=\"Root\" type=\"list\">1 Dog, 1 Copy</Customer>\n";
    BoardWorld world(test::ModeLevels, customers);
    Board& board = world.Start(0);
    ASSERT_TRUE(world.started) << testing::PrintToString(world.host.loadErrors);
    ASSERT_EQ(board.GetQueue().size(), 2u);
    // The root lists the dog first and the copy second, so the mimic is at the back of the queue.
    const Customer& mimic = *board.GetQueue().back();
    ASSERT_EQ(mimic.kind, CustomerKind::Mimic);
    ASSERT_EQ(mimic.firstOrder.size(), 1u);
    EXPECT_EQ(mimic.firstOrder[0].item->type, ItemType::DogBiscuit);
    // The type is the same but the object is not: the two customers must not share one item.
    EXPECT_NE(mimic.firstOrder[0].item.Get(), board.GetQueue().front()->firstOrder[0].item.Get());
}

// Index 1 gives 1 + 1 = 2 for a story level, and a Challenge in the first restaurant gives 15 * 1
// - 1 = 14. A result of -1 means the level has no progress value.
TEST(BoardLoad, TheLevelProgressFollowsTheLoadedLevel)
{
    struct Row {
        const char* name;
        int32_t level;
        int32_t campaign;
        int32_t progress;
    };
    static const Row rows[] = {
        { "a story level: its index plus 1", 1, 0, 2 },
        { "the second campaign has none", 1, 1, -1 },
        { "Challenge: 15 times its restaurant minus 1", 2, 0, 14 },
        { "a Test level has none", 4, 0, -1 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        BoardWorld world(test::ModeLevels, test::BaconCustomers);
        world.profile.campaign = row.campaign;
        Board& board = world.Start(row.level);
        ASSERT_TRUE(world.started) << testing::PrintToString(world.host.loadErrors);
        EXPECT_EQ(board.GetLevelProgress(), row.progress);
    }
}

// Five customers are queued at the start and one tick adds the missing five. The counter takes in
// just those added by the refill, so it reads 5 while the queue holds 10.
TEST(BoardLoad, EndlessModesRefillTheirQueueToTen)
{
    BoardWorld world(test::ModeLevels, test::BaconCustomers);
    Board& board = world.Start(3);
    ASSERT_TRUE(world.started);
    EXPECT_EQ(board.GetQueue().size(), 5u);
    board.Tick();
    EXPECT_EQ(board.GetQueue().size(), 10u);
    EXPECT_EQ(board.generatedCustomers, 5);
}

// The item here has no Prune="false", unlike in the other texts of this file, so it may be
// removed. An empty queue that would stop a story level with "Need customers" is accepted in both
// endless modes.
TEST(BoardLoad, AnEndlessLevelWhoseOrdersAllPruneAwayOpensWithNobodyQueued)
{
    // The mode's menu holds only cola, so the one order, bacon, is pruned from the tree.
    const std::string customers = "<Item id=\"B\">Bacon</Item>\n"
                                  "<Customer id=\"Endless\" type=\"list\" image=\"Standard\">5 B</Customer>\n";
    for (const int32_t level : { 2, 3 }) {
        SCOPED_TRACE(level == 2 ? "Challenge" : "Relax");
        BoardWorld world(test::ModeLevels, customers);
        Board& board = world.Start(level);
        ASSERT_TRUE(world.started) << testing::PrintToString(world.host.loadErrors);
        EXPECT_TRUE(world.host.loadErrors.empty());
        EXPECT_EQ(world.host.exits, 0);
        EXPECT_TRUE(board.GetQueue().empty());
        // The refill gets many chances to run; it must neither add anybody nor report an error
        // when there is nothing to draw from.
        for (int32_t tick = 0; tick < 300; ++tick)
            board.Tick();
        EXPECT_TRUE(board.GetQueue().empty());
        EXPECT_EQ(board.generatedCustomers, 0);
        EXPECT_TRUE(world.host.loadErrors.empty());
    }
}

} // namespace Vorn
