// A seated customer whose order is not completed leaves as a lost customer, so that a level ends
// when everybody has been served or lost; an order of only the dog's item counts too.

#include "game/board/Board.h"
#include "game/board/Customer.h"
#include "tests/game/board/BoardFixtures.h"
#include "tests/game/board/BoardTestSupport.h"

#include "game/items/core/Item.h"
#include "game/items/core/ItemTypes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace Vorn {

namespace {

// One customer of the kind ordering one item of the type, waiting 2000 ticks at most.
std::string OneCustomer(const char* kind, const char* type)
{
    return std::string("<Item id=\"Wanted\" Prune=\"false\">") + type + "</Item>\n" +
           "<Customer id=\"Root\" type=\"list\" image=\"" + kind + "\" wait=\"2000\" decwait=\"800\">1 Wanted</Customer>\n";
}

} // namespace

TEST(LeavingCustomer, AnOrderNotCompletedIsLostAndTheLevelEnds)
{
    struct Row {
        const char* kind;
        const char* type;
        bool serve;
        int32_t served;
        int32_t lost;
    };
    const Row rows[] = {
        { "Standard", "Bacon", false, 0, 1 },
        { "Standard", "Bacon", true, 1, 0 },
        // The dog walker's last entry is the dog's and optional: alone it is still an order.
        { "DogBag", "DogBiscuit", false, 0, 1 },
        { "DogBag", "DogBiscuit", true, 1, 0 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.kind) + " " + row.type + (row.serve ? " served" : " not served"));
        test::BoardWorld world(test::ModeLevels, OneCustomer(row.kind, row.type));
        ASSERT_TRUE(world.loaded);
        Board& board = world.Start(0);
        ASSERT_TRUE(world.started);
        ASSERT_EQ(board.expected, 1);
        bool given = false;
        world.RunToEnd(20000, [&] {
            for (const CustomerSlot& slot : board.GetSlots()) {
                Customer* customer = slot.customer.Get();
                if (!row.serve || given || customer == nullptr || !customer->IsOrderShown())
                    continue;
                const RefPtr<Item> item(CreateItem(GetItemTypeByName(row.type)));
                given = customer->AcceptDrop(*item, false, nullptr);
            }
        });
        EXPECT_EQ(given, row.serve);
        EXPECT_FALSE(board.running) << "the level ends";
        EXPECT_EQ(board.served, row.served);
        EXPECT_EQ(board.lost, row.lost);
    }
}

} // namespace Vorn
