/*
 * Checks how a sandwich orders its parts, stacks them by height and limits repeated ingredients. A
 * scope object supplies a small table of heights and layers, Build adds parts under the rules, and
 * ExpectStack compares the sorted children one by one. Upward is negative y, so each part's y is
 * minus the summed heights of what lies beneath it. The coordinates must be in place before Build,
 * because the expected spots are worked out from them.
 */
#include "game/items/SandwichItem.h"

#include "tests/game/items/DishTestIds.h"

#include "game/levels/ItemCoords.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace Vorn {

namespace {

using namespace DishTestIds;

// Heights and layers of a small stack: bun 10 high on layer 0, patty 8 on 2, cheese 2 on 3,
// bacon 4 on 4, lettuce 3 on 5, top bun 12 on 9; the melted cheese sits 1 pixel right.
class StackCoordsScope {
public:
    StackCoordsScope()
    {
        const int32_t rows[][3] = {{BottomBun, 10, 0}, {BeefPatty, 8, 2}, {Cheese, 2, 3}, {Bacon, 4, 4},
                                   {Lettuce, 3, 5},    {TopBun, 12, 9},   {CheeseMelt, 2, 3}};
        for (const auto& row : rows) {
            table.Edit(row[0])->height = row[1];
            table.Edit(row[0])->layer = row[2];
        }
        table.Edit(CheeseMelt)->adjustX = 1;
        // Hands out the address of a member, so the object has to outlive each dish laid out with
        // it. The destructor clears the pointer before the table itself goes away.
        SetItemCoordsTable(&table);
    }
    ~StackCoordsScope() { SetItemCoordsTable(nullptr); }

    // Public so that a test can add records of its own before it builds a dish.
    ItemCoordsTable table;
};

// Adds with the rules on, so a list that contains a refused part fails right here and not later as
// a puzzling layout.
RefPtr<SandwichItem> Build(const std::vector<int32_t>& types)
{
    RefPtr<SandwichItem> dish(new SandwichItem());
    for (int32_t t : types) {
        RefPtr<Item> part(CreateItem(t));
        EXPECT_TRUE(dish->AddItem(*part, true)) << "type " << t;
    }
    return dish;
}

struct Placed {
    int32_t type;
    int32_t displayType;
    int32_t layer;
    float y;
    float x = 0.0f;
};

void ExpectStack(const SandwichItem& dish, const std::vector<Placed>& expected)
{
    // Stops this helper on a size mismatch, since the loop below indexes both lists by the same
    // counter.
    ASSERT_EQ(dish.children.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        const Item& child = *dish.children[i];
        EXPECT_EQ(child.type, expected[i].type);
        EXPECT_EQ(child.displayType, expected[i].displayType);
        EXPECT_EQ(child.layer, expected[i].layer);
        EXPECT_EQ(child.x, expected[i].x);
        EXPECT_EQ(child.y, expected[i].y);
    }
}

} // namespace

TEST(SandwichItem, StacksLayersUpwardWithMeltedCheeseOnAPatty)
{
    StackCoordsScope coords;
    // Sorted by layer, the stack is bun, patty, cheese, top bun. Heights 10, 8 and 2 add up to
    // -10, -18 and -20. The cheese shows its melted picture because a patty is present, and takes
    // the 1 pixel shift from that picture's record.
    RefPtr<SandwichItem> dish = Build({BottomBun, TopBun, Cheese, BeefPatty});
    ExpectStack(*dish, {{BottomBun, BottomBun, 0, 0.0f},
                        {BeefPatty, BeefPatty, 2, -10.0f},
                        {Cheese, CheeseMelt, 3, -18.0f, 1.0f},
                        {TopBun, TopBun, 9, -20.0f}});

    RefPtr<SandwichItem> plain = Build({BottomBun, Cheese});
    ExpectStack(*plain, {{BottomBun, BottomBun, 0, 0.0f}, {Cheese, Cheese, 3, -10.0f}});
}

TEST(SandwichItem, CopiesStackTwentyLayersApartAndBaconOverlaps)
{
    StackCoordsScope coords;
    // The second patty's layer is 2 + 20 = 22, which moves it above the lettuce on layer 5. Its y
    // is -(10 + 8 + 3) = -21.
    RefPtr<SandwichItem> patties = Build({BottomBun, BeefPatty, Lettuce, BeefPatty});
    ExpectStack(*patties, {{BottomBun, BottomBun, 0, 0.0f},
                           {BeefPatty, BeefPatty, 2, -10.0f},
                           {Lettuce, Lettuce, 5, -18.0f},
                           {BeefPatty, BeefPatty, 22, -21.0f}});

    // Each bacon on a bacon sits 5 pixels into the one below: 4 high, so 1 pixel above it.
    RefPtr<SandwichItem> bacon = Build({BottomBun, Bacon, Bacon, Bacon});
    ExpectStack(*bacon, {{BottomBun, BottomBun, 0, 0.0f},
                         {Bacon, Bacon, 4, -10.0f},
                         {Bacon, Bacon, 24, -9.0f},
                         {Bacon, Bacon, 44, -8.0f}});

    // A layer between two bacons parts them: no overlap.
    RefPtr<SandwichItem> parted = Build({BottomBun, Bacon, Lettuce, Bacon});
    ExpectStack(*parted, {{BottomBun, BottomBun, 0, 0.0f},
                          {Bacon, Bacon, 4, -10.0f},
                          {Lettuce, Lettuce, 5, -14.0f},
                          {Bacon, Bacon, 24, -17.0f}});
}

TEST(SandwichItem, RefusesASecondCopyOfASingleIngredient)
{
    struct Row {
        const char* name;
        std::vector<int32_t> start;
        int32_t offered;
        bool expected;
    };
    // The limit is per type: ketchup may join ranch but not another ketchup. Patties, cheese and
    // bacon may repeat.
    static const Row rows[] = {
        {"second top bun", {BottomBun, TopBun}, TopBun, false},
        {"second lettuce", {Lettuce}, Lettuce, false},
        {"second ketchup", {Ketchup}, Ketchup, false},
        {"ketchup beside ranch", {Ranch}, Ketchup, true},
        {"third patty", {BeefPatty, BeefPatty}, BeefPatty, true},
        {"second cheese", {Cheese}, Cheese, true},
        {"second bacon", {Bacon}, Bacon, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        RefPtr<SandwichItem> dish = Build(row.start);
        RefPtr<Item> offered(CreateItem(row.offered));
        EXPECT_EQ(dish->AddItem(*offered, true), row.expected);
        // A refusal must leave the children as they were, not just return false.
        EXPECT_EQ(dish->children.size(), row.start.size() + (row.expected ? 1u : 0u));
    }
}

TEST(SandwichItem, DipsStandBesideTheTopLayer)
{
    StackCoordsScope coords;
    coords.table.Edit(TopBun)->condimentIconX = 30;
    coords.table.Edit(Ketchup)->layer = 20; // dips sort above the stack
    RefPtr<SandwichItem> dish = Build({BottomBun, Ketchup, TopBun});
    ASSERT_EQ(dish->children.size(), 3u);
    // Looked up by type, because sorting moves the ketchup behind the top bun although it was
    // added before it.
    const Item* dip = dish->FindLastChildOfType(Ketchup);
    ASSERT_NE(dip, nullptr);
    // The top bun sits at (0, -10); its dip row is at (30 - 7, -10 - 20 - 8), the icon point's
    // height being -20 unless the coordinates give one.
    EXPECT_EQ(dip->x, 23.0f);
    EXPECT_EQ(dip->y, -38.0f);
}

} // namespace Vorn
