/*
 * Checks how a sandwich sorts its parts into layers, piles them up by height, limits repeats and
 * sets dips beside the stack. Parts are added one at a time in any order, and the finished
 * children are compared with hand-computed places. Y shrinks upward, so each part stands at minus
 * the summed heights of what lies below it, apart from overlapping bacon and the dips. Heights and
 * layers come from a coordinates table that must be installed before the dish is built.
 */
#include "game/items/dishes/SandwichItem.h"

#include "game/items/core/ItemCoords.h"
#include "game/items/core/ItemTypes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace Vorn {

namespace {

// Heights and layers of a small stack: bun 10 high on layer 0, patty 8 on 2, cheese 2 on 3,
// bacon 4 on 4, lettuce 3 on 5, top bun 12 on 9; the melted cheese sits 1 pixel right.
class StackCoordsScope {
public:
    // Each row is type, height, layer. Melted cheese has the same height and layer as plain
    // cheese, so melting changes only the picture and the shift to the right.
    StackCoordsScope()
    {
        const int32_t rows[][3] = {{ItemType::BottomBun, 10, 0}, {ItemType::BeefPatty, 8, 2}, {ItemType::Cheese, 2, 3},
                                   {ItemType::Bacon, 4, 4},      {ItemType::Lettuce, 3, 5},   {ItemType::TopBun, 12, 9},
                                   {ItemType::CheeseMelt, 2, 3}};
        for (const auto& row : rows) {
            table.Edit(row[0])->height = row[1];
            table.Edit(row[0])->layer = row[2];
        }
        table.Edit(ItemType::CheeseMelt)->adjustX = 1;
        SetItemCoordsTable(&table);
    }
    // The body of a destructor runs before the members go, so the table is uninstalled while it
    // still exists.
    ~StackCoordsScope() { SetItemCoordsTable(nullptr); }

    // Open to the tests, which may edit further entries after the table is installed, as long as
    // they do so before building a dish.
    ItemCoordsTable table;
};

RefPtr<SandwichItem> Sandwich(const std::vector<int32_t>& types)
{
    RefPtr<SandwichItem> dish(new SandwichItem());
    for (int32_t t : types) {
        // This reference ends with each turn of the loop, so the dish has to keep the part alive
        // by itself.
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
    // Last and defaulted because few parts are shifted sideways; rows leave it out unless the part
    // is.
    float x = 0.0f;
};

void ExpectStack(const SandwichItem& dish, const std::vector<Placed>& expected)
{
    // Stops the helper before the loop could index past the children. It leaves only this
    // function, and the calling test goes on.
    ASSERT_EQ(dish.children.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        const Item& child = *dish.children[i];
        EXPECT_EQ(child.type, expected[i].type);
        EXPECT_EQ(child.displayType, expected[i].displayType);
        EXPECT_EQ(child.layer, expected[i].layer);
        // Exact comparison is fine here, as small whole numbers are represented exactly in a
        // float.
        EXPECT_EQ(child.x, expected[i].x);
        EXPECT_EQ(child.y, expected[i].y);
    }
}

} // namespace

TEST(SandwichItem, StacksLayersUpwardWithMeltedCheeseOnAPatty)
{
    StackCoordsScope coords;
    // The cheese is added before the patty, so its picture has to be chosen again when the patty
    // arrives beneath it. Its type stays Cheese. Heights of 10, 8 and 2 put the parts at -10, -18
    // and -20.
    RefPtr<SandwichItem> dish = Sandwich({ItemType::BottomBun, ItemType::TopBun, ItemType::Cheese, ItemType::BeefPatty});
    ExpectStack(*dish, {{ItemType::BottomBun, ItemType::BottomBun, 0, 0.0f},
                        {ItemType::BeefPatty, ItemType::BeefPatty, 2, -10.0f},
                        {ItemType::Cheese, ItemType::CheeseMelt, 3, -18.0f, 1.0f},
                        {ItemType::TopBun, ItemType::TopBun, 9, -20.0f}});

    RefPtr<SandwichItem> plain = Sandwich({ItemType::BottomBun, ItemType::Cheese});
    ExpectStack(*plain,
                {{ItemType::BottomBun, ItemType::BottomBun, 0, 0.0f}, {ItemType::Cheese, ItemType::Cheese, 3, -10.0f}});
}

TEST(SandwichItem, CopiesStackTwentyLayersApartAndBaconOverlaps)
{
    StackCoordsScope coords;
    RefPtr<SandwichItem> patties =
        Sandwich({ItemType::BottomBun, ItemType::BeefPatty, ItemType::Lettuce, ItemType::BeefPatty});
    // The second patty gets layer 2 + 20 = 22, which lifts it over the lettuce on 5; on layer 2 it
    // would lie next to the first. Its y is -(10 + 8 + 3) = -21.
    ExpectStack(*patties, {{ItemType::BottomBun, ItemType::BottomBun, 0, 0.0f},
                           {ItemType::BeefPatty, ItemType::BeefPatty, 2, -10.0f},
                           {ItemType::Lettuce, ItemType::Lettuce, 5, -18.0f},
                           {ItemType::BeefPatty, ItemType::BeefPatty, 22, -21.0f}});

    // Each bacon on a bacon sits 5 pixels into the one below: 4 high, so 1 pixel above it.
    RefPtr<SandwichItem> bacon = Sandwich({ItemType::BottomBun, ItemType::Bacon, ItemType::Bacon, ItemType::Bacon});
    // Layers rise by 20 per copy: 4, 24, 44. The second bacon would stand at -14 and moves 5 down
    // to -9; the third goes from -9 to -13 and then to -8.
    ExpectStack(*bacon, {{ItemType::BottomBun, ItemType::BottomBun, 0, 0.0f},
                         {ItemType::Bacon, ItemType::Bacon, 4, -10.0f},
                         {ItemType::Bacon, ItemType::Bacon, 24, -9.0f},
                         {ItemType::Bacon, ItemType::Bacon, 44, -8.0f}});

    // A layer between two bacons parts them: no overlap.
    RefPtr<SandwichItem> parted = Sandwich({ItemType::BottomBun, ItemType::Bacon, ItemType::Lettuce, ItemType::Bacon});
    // The last bacon is still a second copy and keeps layer 24, but it stands at the full -(10 + 4
    // + 3) = -17.
    ExpectStack(*parted, {{ItemType::BottomBun, ItemType::BottomBun, 0, 0.0f},
                          {ItemType::Bacon, ItemType::Bacon, 4, -10.0f},
                          {ItemType::Lettuce, ItemType::Lettuce, 5, -14.0f},
                          {ItemType::Bacon, ItemType::Bacon, 24, -17.0f}});
}

TEST(SandwichItem, RefusesASecondCopyOfASingleIngredient)
{
    struct Row {
        const char* name;
        std::vector<int32_t> start;
        int32_t offered;
        bool expected;
    };
    // Patties, cheese and bacon may repeat, while top bun, lettuce and each dip may not. Two
    // different dips can stand together, so the limit is per type and not per kind.
    static const Row rows[] = {
        {"second top bun", {ItemType::BottomBun, ItemType::TopBun}, ItemType::TopBun, false},
        {"second lettuce", {ItemType::Lettuce}, ItemType::Lettuce, false},
        {"second ketchup", {ItemType::Ketchup}, ItemType::Ketchup, false},
        {"ketchup beside ranch", {ItemType::Ranch}, ItemType::Ketchup, true},
        {"third patty", {ItemType::BeefPatty, ItemType::BeefPatty}, ItemType::BeefPatty, true},
        {"second cheese", {ItemType::Cheese}, ItemType::Cheese, true},
        {"second bacon", {ItemType::Bacon}, ItemType::Bacon, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        RefPtr<SandwichItem> dish = Sandwich(row.start);
        RefPtr<Item> offered(CreateItem(row.offered));
        EXPECT_EQ(dish->AddItem(*offered, true), row.expected);
        // A refused part must leave the dish as it was, so the number of children is checked along
        // with the return value.
        EXPECT_EQ(dish->children.size(), row.start.size() + (row.expected ? 1u : 0u));
    }
}

TEST(SandwichItem, DipsStandBesideTheTopLayer)
{
    StackCoordsScope coords;
    coords.table.Edit(ItemType::TopBun)->condimentIconX = 30;
    coords.table.Edit(ItemType::Ketchup)->layer = 20; // dips sort above the stack
    // The ketchup is added before the top bun but must end up beside it, so the dip's place
    // follows whatever is on top at the end and not the order of adding.
    RefPtr<SandwichItem> dish = Sandwich({ItemType::BottomBun, ItemType::Ketchup, ItemType::TopBun});
    ASSERT_EQ(dish->children.size(), 3u);
    // Looked up by type because sorting by layer, 20 against the top bun's 9, moves the dip away
    // from the position it was added at.
    const Item* dip = dish->FindLastChildOfType(ItemType::Ketchup);
    ASSERT_NE(dip, nullptr);
    // The top bun sits at (0, -10); its dip row is at (30 - 7, -10 - 20 - 8), the icon point's
    // height being -20 unless the coordinates give one.
    EXPECT_EQ(dip->x, 23.0f);
    EXPECT_EQ(dip->y, -38.0f);
}

} // namespace Vorn
