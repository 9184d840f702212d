#include "game/board/player/ScriptedPlayer.h"

#include "tests/game/board/BoardFixtures.h"
#include "tests/game/board/BoardInputSupport.h"
#include "tests/game/board/BoardTestSupport.h"

#include "game/board/Customer.h"
#include "game/board/stations/SandwichStation.h"
#include "game/items/core/ItemTypes.h"
#include "game/items/core/MachineKinds.h"
#include "game/items/dishes/ItemHelpers.h"
#include "game/items/dishes/SandwichItem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace Vorn {

namespace {

struct Outcome {
    bool won = false;
    int32_t served = 0;
    int32_t lost = 0;
    int32_t refused = 0;
    int32_t money = 0;
};

Outcome Play(int32_t level, const PlayerSkill& skill, uint32_t seed)
{
    test::BoardWorld world(test::ModeLevels, test::BaconCustomers);
    world.items.SetPrice(ItemType::Bacon, test::BaconPrice);
    Board& board = world.Start(level);
    EXPECT_TRUE(world.started);
    ScriptedPlayer player(board, skill, seed);
    world.RunToEnd(100000, [&player] { player.Act(); });
    EXPECT_FALSE(board.running);
    return { world.host.endWon, board.served, board.lost, player.refusedDrops, board.money };
}

// A small station of the test kitchen, at the point.
test::TrayStation& AddTray(Board& board, int32_t atX, int32_t atY)
{
    const RefPtr<test::TrayStation> station(new test::TrayStation(atX, atY));
    board.AddStation(*station);
    return *station;
}

// A dispenser at the top of the kitchen that offers an item of the type again once it is taken.
void AddDispenser(Board& board, int32_t type, int32_t atX)
{
    test::TrayStation& dispenser = AddTray(board, atX, 100);
    dispenser.refillType = type;
    dispenser.Hold(type);
}

// A kitchen of small stations: a trash can, dispensers of bacon, buns and cups, two machines
// that fill cups (orange soda, then cola), and an empty work tray that puts dishes together.
struct TrayKitchen {
    explicit TrayKitchen(Board& board)
    {
        trash = &AddTray(board, 700, 300);
        trash->id = "trash";
        trash->swallows = true;
        for (const auto& [type, atX] : { std::pair { ItemType::Bacon, 100 }, std::pair { ItemType::BottomBun, 170 },
                                         std::pair { ItemType::TopBun, 240 },
                                         std::pair { ItemType::SmallDrinkCont, 310 } })
            AddDispenser(board, type, atX);
        orange = &AddTray(board, 450, 120);
        cola = &AddTray(board, 550, 120);
        for (auto [machine, product, typeId] : { std::tuple { orange, ItemType::SmallOrangeSoda, 8 },
                                                 std::tuple { cola, ItemType::SmallCola, 7 } }) {
            machine->accepts = { ItemType::SmallDrinkCont };
            machine->turnsInto = product;
            machine->cookTicks = 200;
            machine->typeId = typeId;
        }
        work = &AddTray(board, 400, 300);
        work->combines = true;
    }

    test::TrayStation* trash = nullptr;
    test::TrayStation* orange = nullptr;
    test::TrayStation* cola = nullptr;
    test::TrayStation* work = nullptr;
};

RefPtr<Customer> Ordering(Item& item)
{
    RefPtr<Customer> customer(new Customer());
    customer->SetPatience(20000, 800);
    customer->AddOrderItem(item, false);
    return customer;
}

} // namespace

TEST(ScriptedPlayer, ThroughTheStationsItCooksBuildsAndServesEveryOrder)
{
    test::BoardWorld world(test::ModeLevels, test::BaconCustomers);
    world.items.SetPrice(ItemType::Bacon, test::BaconPrice);
    Board& board = world.Start(0);
    ASSERT_TRUE(world.started);
    TrayKitchen kitchen(board);
    RefPtr<SandwichItem> sandwich;
    BuildSandwichFromCode(sandwich, "a");
    const RefPtr<Item> bacon(CreateItem(ItemType::Bacon));
    const RefPtr<Item> cola(CreateItem(ItemType::SmallCola));
    board.EditQueue().clear();
    for (Item* wanted : std::vector<Item*> { cola.Get(), bacon.Get(), sandwich.Get(), cola.Get() })
        board.EditQueue().push_back(Ordering(*wanted));
    board.expected = 4;

    ScriptedPlayer player(board, PlayerSkill { 10, 1.0f, false }, 5, PlayerHands::ThroughStations);
    world.RunToEnd(100000, [&player] { player.Act(); });
    EXPECT_FALSE(board.running);
    EXPECT_EQ(board.served, 4);
    EXPECT_EQ(board.lost, 0);
    EXPECT_EQ(player.serves, 4);
    EXPECT_EQ(board.GetCarriedItem(), nullptr);
    const auto drops = [](const test::TrayStation& station) {
        std::vector<std::string> dropped;
        for (const std::string& entry : station.log) {
            if (entry.rfind("drop ", 0) == 0)
                dropped.push_back(entry);
        }
        return dropped;
    };
    // The first cup went into the orange machine, which the player then knew to pass over; the
    // orange soda nobody ordered was thrown away once there was nothing else to do, so that the
    // machine does not stand blocked.
    EXPECT_EQ(drops(*kitchen.orange), std::vector<std::string> { "drop " + std::to_string(ItemType::SmallDrinkCont) });
    EXPECT_EQ(kitchen.orange->held.Get(), nullptr);
    EXPECT_EQ(drops(*kitchen.trash), std::vector<std::string> { "drop " + std::to_string(ItemType::SmallOrangeSoda) });
    // The sandwich was put together on the work tray from its three parts.
    EXPECT_EQ(drops(*kitchen.work).size(), 3u);
    EXPECT_EQ(kitchen.work->held.Get(), nullptr);
}

// A dinner on a plate: the plate comes from a dispenser and stands on the one work tray, the
// grilled chicken is made in an oven from the raw chicken of another dispenser. With the tray
// taken by the plate, the player must set the oven going rather than wait for a second tray.
TEST(ScriptedPlayer, ThroughTheStationsItGrillsThePartOfAPlatedDinner)
{
    test::BoardWorld world(test::ModeLevels, test::BaconCustomers);
    world.items.SetPrice(ItemType::Bacon, test::BaconPrice);
    Board& board = world.Start(0);
    ASSERT_TRUE(world.started);
    AddDispenser(board, ItemType::PlateEntreeSmall, 100);
    AddDispenser(board, ItemType::ChickenRaw, 200);
    test::TrayStation& oven = AddTray(board, 500, 120);
    oven.accepts = { ItemType::ChickenRaw };
    oven.turnsInto = ItemType::ChickenGrilled;
    oven.cookTicks = 300;
    oven.typeId = MachineKindNumber(MachineKind::Oven);
    test::TrayStation& work = AddTray(board, 400, 300);
    work.combines = true;
    RefPtr<Item> dinner;
    CombineItemTypes(dinner, ItemType::PlateEntreeSmall, ItemType::ChickenGrilled);
    ASSERT_TRUE(dinner);
    board.EditQueue().clear();
    board.EditQueue().push_back(Ordering(*dinner));
    board.expected = 1;

    ScriptedPlayer player(board, PlayerSkill { 10, 1.0f, false }, 5, PlayerHands::ThroughStations);
    world.RunToEnd(100000, [&player] { player.Act(); });
    EXPECT_FALSE(board.running);
    EXPECT_EQ(board.served, 1);
    EXPECT_EQ(board.lost, 0);
    EXPECT_NE(std::find(oven.log.begin(), oven.log.end(), "drop " + std::to_string(ItemType::ChickenRaw)), oven.log.end());
}

// The one work table holds a bottom bun that waits for bacon, which only the belt brings and the
// belt does not bring; a plated dinner ordered next needs the table. The player does not stand
// idle while the dinner's customer loses patience: the lone bun goes into the trash (the robot
// brings buns again) and the dinner is built and served.
TEST(ScriptedPlayer, ThroughTheStationsItFreesTheWorkTableOfAPartWaitingForTheBelt)
{
    test::BoardWorld world(test::ModeLevels, test::BaconCustomers);
    world.items.SetPrice(ItemType::Bacon, test::BaconPrice);
    Board& board = world.Start(0);
    ASSERT_TRUE(world.started);
    test::TrayStation& trash = AddTray(board, 700, 300);
    trash.id = "trash";
    trash.swallows = true;
    AddDispenser(board, ItemType::PlateEntreeSmall, 100);
    AddDispenser(board, ItemType::ChickenGrilled, 200);
    const RefPtr<SandwichStation> table(new SandwichStation());
    table->SetPosition(400, 300);
    table->hotRect = Rect(370, 270, 60, 60);
    const RefPtr<Item> bun(CreateItem(ItemType::BottomBun));
    table->SetItem(bun.Get());
    board.AddStation(*table);
    RefPtr<SandwichItem> sandwich;
    BuildSandwichFromCode(sandwich, "a");
    RefPtr<Item> dinner;
    CombineItemTypes(dinner, ItemType::PlateEntreeSmall, ItemType::ChickenGrilled);
    ASSERT_TRUE(dinner);
    board.EditQueue().clear();
    board.EditQueue().push_back(Ordering(*sandwich));
    // The dinner's customer leaves long before the sandwich's: a player who throws the bun away
    // only once nobody wants it any more has lost the dinner by then.
    const RefPtr<Customer> diner = Ordering(*dinner);
    diner->SetPatience(3000, 800);
    board.EditQueue().push_back(diner);
    board.expected = 2;

    ScriptedPlayer player(board, PlayerSkill { 10, 1.0f, false }, 5, PlayerHands::ThroughStations);
    world.RunToEnd(100000, [&player] { player.Act(); });
    EXPECT_FALSE(board.running);
    EXPECT_EQ(board.served, 1) << "the dinner is served";
    EXPECT_EQ(board.lost, 1) << "the sandwich never gets its bacon";
    const std::string binned = "drop " + std::to_string(ItemType::BottomBun);
    const auto dropped = std::count_if(trash.log.begin(), trash.log.end(),
                                       [](const std::string& entry) { return entry.rfind("drop ", 0) == 0; });
    EXPECT_EQ(dropped, 1) << "only the bun is thrown away";
    EXPECT_NE(std::find(trash.log.begin(), trash.log.end(), binned), trash.log.end());
    EXPECT_EQ(table->GetItem(), nullptr) << "the dinner left the table";
}

// A recorded play is replayed from its pointer input alone: everything the player does to the
// board must go through its clicks, letting go of an item nobody takes included.
TEST(ScriptedPlayer, ThroughThePointerItLetsGoOfAnItemNobodyTakesWithAClickOnTheTrashCan)
{
    test::BoardWorld world(test::ModeLevels, test::BaconCustomers);
    Board& board = world.Start(0);
    ASSERT_TRUE(world.started);
    board.EditQueue().clear();
    test::TrayStation& trash = AddTray(board, 700, 300);
    trash.id = "trash";
    trash.swallows = true;
    AddTray(board, 400, 300).accepts = { ItemType::TopBun };
    const RefPtr<Item> bacon(CreateItem(ItemType::Bacon));
    board.SetCarriedItem(bacon.Get());

    ScriptedPlayer player(board, PlayerSkill { 10, 1.0f, false }, 5, PlayerHands::ThroughStations);
    int32_t clicks = 0;
    player.clickRoute = [&board, &clicks](int32_t px, int32_t py, int32_t count) {
        ++clicks;
        board.MouseMove(px, py);
        board.UpdateHover();
        board.MouseDownClicks(px, py, count);
    };
    for (int32_t act = 0; act < 100 && board.GetCarriedItem() != nullptr; ++act)
        player.Act();
    EXPECT_EQ(board.GetCarriedItem(), nullptr);
    EXPECT_GT(clicks, 0);
    const std::string binned = "drop " + std::to_string(ItemType::Bacon);
    EXPECT_NE(std::find(trash.log.begin(), trash.log.end(), binned), trash.log.end()) << "thrown away with a click";
}

TEST(ScriptedPlayer, ServesAsFastAndAsWellAsItsSkill)
{
    struct Row {
        const char* name;
        PlayerSkill skill;
        bool won;
        int32_t served;
        int32_t lost;
        // 3 orders of 10 with tips: 50 % each at five hearts.
        int32_t money;
    };
    static const Row rows[] = {
        { "perfect", { 0, 1.0f, false }, true, 3, 0, 45 },
        { "ten seconds to react: five, four and three hearts", { 1000, 1.0f, false }, true, 3, 0, 30 + 5 + 4 + 2 },
        { "idle", { 0, 1.0f, true }, false, 0, 3, 0 },
        { "never right", { 0, 0.0f, false }, false, 0, 3, 0 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const Outcome outcome = Play(0, row.skill, 11);
        EXPECT_EQ(outcome.won, row.won);
        EXPECT_EQ(outcome.served, row.served);
        EXPECT_EQ(outcome.lost, row.lost);
        EXPECT_EQ(outcome.money, row.money);
    }
}

TEST(ScriptedPlayer, AnInaccuratePlayerHasDropsRefusedAndTheSameSeedPlaysAlike)
{
    const PlayerSkill skill { 50, 0.5f, false };
    const Outcome first = Play(0, skill, 3);
    const Outcome again = Play(0, skill, 3);
    EXPECT_GT(first.refused, 0);
    EXPECT_EQ(first.served, 3);
    EXPECT_EQ(first.refused, again.refused);
    EXPECT_EQ(first.money, again.money);
}

} // namespace Vorn
