// Where the order bubbles of a seat land on the board: inside the board at the outer seats, none
// for a dog owner who orders nothing but the dog's item, and a dish centred in its bubble as a
// whole.
#include "game/board/Board.h"
#include "game/board/Customer.h"

#include "tests/game/board/BoardFixtures.h"
#include "tests/game/board/BoardTestSupport.h"
#include "tests/game/board/PictureScope.h"

#include "game/items/core/ComplexItem.h"
#include "game/items/core/Item.h"
#include "game/items/core/ItemCoords.h"
#include "game/items/core/ItemTypes.h"
#include "game/items/dishes/ItemCombiner.h"
#include "game/items/drawing/GameDrawing.h"

#include "VornAppFramework/graphics/Graphics.h"
#include "VornAppFramework/graphics/MemoryImage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace Vorn {
namespace {

using test::BoardWorld;
using test::PictureScope;

constexpr uint32_t Speech = 0xFF00FF00u;
constexpr uint32_t Thought = 0xFF0000FFu;
constexpr uint32_t Bread = 0xFFE0A044u;

// A picture of one colour of the board's bubble sizes.
struct Solid {
    Solid(int32_t w, int32_t h, uint32_t colour)
    {
        ResizeMemoryImage(picture, w, h);
        std::vector<uint32_t> bits(static_cast<size_t>(w * h), colour);
        std::copy(bits.begin(), bits.end(), picture.GetBits());
    }
    MemoryImage picture;
};

// Blending rounds a channel by one, so a colour is told by each channel within a few steps.
bool Near(uint32_t pixel, uint32_t colour)
{
    for (const int32_t shift : { 0, 8, 16, 24 }) {
        const auto a = static_cast<int32_t>((pixel >> shift) & 0xFFu);
        const auto b = static_cast<int32_t>((colour >> shift) & 0xFFu);
        if (a - b > 3 || b - a > 3)
            return false;
    }
    return true;
}

// The columns of one board row that show the colour.
std::vector<int32_t> ColumnsOf(MemoryImage& frame, int32_t row, uint32_t colour)
{
    std::vector<int32_t> columns;
    for (int32_t column = 0; column < 800; ++column) {
        if (Near(frame.GetBits()[row * 800 + column], colour))
            columns.push_back(column);
    }
    return columns;
}

struct DrawnOrder {
    MemoryImage frame;
    RefPtr<Customer> customer;
};

void DrawSeat(DrawnOrder& drawn, Board& board, int32_t seatX, CustomerKind kind, const std::vector<int32_t>& order)
{
    drawn.customer = new Customer();
    drawn.customer->kind = kind;
    for (int32_t type : order)
        drawn.customer->AddOrderItem(*RefPtr<Item>(CreateItem(type)), false);
    drawn.customer->SetPatience(5000, 800);
    drawn.customer->SetPosition(seatX, 460);
    drawn.customer->walkStep = 0;
    drawn.customer->AttachToBoard(board);
    // Long enough seated for the dog's bubble to stay.
    drawn.customer->ticksOnBoard = 200;
    ResizeMemoryImage(drawn.frame, 800, 600);
    Graphics g(&drawn.frame);
    drawn.customer->DrawOrder(g);
}

TEST(OrderBubblePlace, BubblesOfTheOuterSeatsStayTenPixelsInsideTheBoard)
{
    Solid speech(160, 100, Speech);
    Solid thought(96, 66, Thought);
    const PictureScope speechShown(IMAGE_SPEECHBUBBLE_PERFECT_ID, &speech.picture);
    const PictureScope thoughtShown(IMAGE_THOUGHTBUBBLE_ID, &thought.picture);
    struct Row {
        const char* name;
        int32_t seatX;
        // The first and last columns of each bubble on the board; -1 for none.
        int32_t speechLeft;
        int32_t speechRight;
        int32_t thoughtLeft;
        int32_t thoughtRight;
    };
    // The speech bubble hangs 81 pixels left of the seat, the thought bubble 126.
    static const Row rows[] = {
        { "a middle seat stays where it is", 400, 319, 478, 274, 369 },
        { "the leftmost seat of four", 120, 39, 198, 10, 105 },
        { "the rightmost seat of four", 720, 630, 789, 594, 689 },
        { "a seat at the very left", 40, 10, 169, 10, 105 },
    };
    BoardWorld world(test::ModeLevels, test::BaconCustomers);
    Board& board = world.Start(0);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        DrawnOrder drawn;
        DrawSeat(drawn, board, row.seatX, CustomerKind::DogBag, { ItemType::Bacon, ItemType::Lettuce });
        const std::vector<int32_t> speechColumns = ColumnsOf(drawn.frame, 460 - 45, Speech);
        ASSERT_FALSE(speechColumns.empty());
        EXPECT_EQ(speechColumns.front(), row.speechLeft);
        EXPECT_EQ(speechColumns.back(), row.speechRight);
        const std::vector<int32_t> thoughtColumns = ColumnsOf(drawn.frame, 460 + 75, Thought);
        ASSERT_FALSE(thoughtColumns.empty());
        EXPECT_EQ(thoughtColumns.front(), row.thoughtLeft);
        EXPECT_EQ(thoughtColumns.back(), row.thoughtRight);
    }
}

TEST(OrderBubblePlace, ADogOwnerWhoseOnlyEntryIsTheDogsShowsNoEmptyBubble)
{
    Solid speech(160, 100, Speech);
    const PictureScope speechShown(IMAGE_SPEECHBUBBLE_PERFECT_ID, &speech.picture);
    struct Row {
        const char* name;
        CustomerKind kind;
        std::vector<int32_t> order;
        bool bubble;
    };
    const Row rows[] = {
        { "a dog owner with one entry", CustomerKind::DogBag, { ItemType::Bacon }, false },
        { "a dog owner with two entries", CustomerKind::DogBag, { ItemType::Bacon, ItemType::Lettuce }, true },
        { "another customer with one entry", CustomerKind::Sumo, { ItemType::Bacon }, true },
    };
    BoardWorld world(test::ModeLevels, test::BaconCustomers);
    Board& board = world.Start(0);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        DrawnOrder drawn;
        DrawSeat(drawn, board, 400, row.kind, row.order);
        EXPECT_EQ(!ColumnsOf(drawn.frame, 460 - 45, Speech).empty(), row.bubble);
    }
}

TEST(OrderBubblePlace, ADishAloneIsCentredByTheRectangleOfAllItsParts)
{
    // A 40 x 10 bottom bun lifting a 40 x 10 top bun by 30: the dish's rectangle is 40 x 40, its
    // position (the bottom bun's centre) 20 from its left and 35 from its top.
    Solid bun(40, 10, Bread);
    const PictureScope bottomShown(GetItemTypeImageId(ItemType::BottomBun), &bun.picture);
    const PictureScope topShown(GetItemTypeImageId(ItemType::TopBun), &bun.picture);
    BoardWorld world(test::ModeLevels, test::BaconCustomers);
    for (const int32_t type : { ItemType::BottomBun, ItemType::TopBun }) {
        ItemCoords& coords = *world.items.table.Edit(type);
        coords.ox = 20;
        coords.oy = 5;
        coords.height = 30;
    }
    Board& board = world.Start(0);
    RefPtr<Item> burger;
    GetItemCombiner().CreateItem(burger, ItemType::Sandwich);
    ASSERT_TRUE(burger && burger->IsComplex());
    for (const int32_t type : { ItemType::BottomBun, ItemType::TopBun })
        ASSERT_TRUE(static_cast<ComplexItem&>(*burger).AddItem(*RefPtr<Item>(CreateItem(type)), true));
    RefPtr<Customer> customer(new Customer());
    customer->AddOrderItem(*burger, false);
    customer->SetPatience(5000, 800);
    customer->SetPosition(400, 460);
    customer->walkStep = 0;
    customer->AttachToBoard(board);
    // The rectangle centred on the bubble's (84, 42): its corner at (64, 22), the position at
    // (84, 57), 81 and 45 less from the customer.
    ASSERT_EQ(customer->firstOrder.size(), 1u);
    EXPECT_EQ(static_cast<int32_t>(customer->firstOrder[0].item->x), 3);
    EXPECT_EQ(static_cast<int32_t>(customer->firstOrder[0].item->y), 12);
    MemoryImage frame;
    ResizeMemoryImage(frame, 800, 600);
    Graphics g(&frame);
    customer->DrawOrder(g);
    // Both buns show inside the bubble, from 22 to 61 below its top (415).
    std::vector<int32_t> rows;
    for (int32_t row = 400; row < 500; ++row) {
        if (Near(frame.GetBits()[row * 800 + 403], Bread))
            rows.push_back(row);
    }
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows.front(), 437);
    EXPECT_EQ(rows.back(), 476);
}

TEST(OrderBubblePlace, ThreeEntriesWithADishNeitherCoverEachOtherNorHideUnderTheStars)
{
    // A burger of two 60 x 20 buns (the dish's rectangle 60 x 40), a 40 x 56 cup standing on its
    // middle and a 60 x 16 rasher, the cup and the rasher adding no stacking height, as cups and
    // loose food do. The burger is the big entry, laid out last, at the bubble's bottom.
    Solid bun(60, 20, Bread);
    Solid cup(40, 56, Speech);
    Solid rasher(60, 16, Thought);
    const PictureScope bottomShown(GetItemTypeImageId(ItemType::BottomBun), &bun.picture);
    const PictureScope topShown(GetItemTypeImageId(ItemType::TopBun), &bun.picture);
    const PictureScope cupShown(GetItemTypeImageId(ItemType::SmallCola), &cup.picture);
    const PictureScope rasherShown(GetItemTypeImageId(ItemType::Bacon), &rasher.picture);
    BoardWorld world(test::ModeLevels, test::BaconCustomers);
    struct Place {
        int32_t type;
        int32_t ox;
        int32_t oy;
        int32_t height;
    };
    for (const Place& place : { Place { ItemType::BottomBun, 30, 10, 20 }, Place { ItemType::TopBun, 30, 10, 20 },
                                Place { ItemType::SmallCola, 20, 28, 0 }, Place { ItemType::Bacon, 30, 8, 0 } }) {
        ItemCoords& coords = *world.items.table.Edit(place.type);
        coords.ox = place.ox;
        coords.oy = place.oy;
        coords.height = place.height;
    }
    Board& board = world.Start(0);
    RefPtr<Item> burger;
    GetItemCombiner().CreateItem(burger, ItemType::Sandwich);
    ASSERT_TRUE(burger && burger->IsComplex());
    for (const int32_t type : { ItemType::BottomBun, ItemType::TopBun })
        ASSERT_TRUE(static_cast<ComplexItem&>(*burger).AddItem(*RefPtr<Item>(CreateItem(type)), true));
    RefPtr<Customer> customer(new Customer());
    customer->AddOrderItem(*burger, false);
    customer->AddOrderItem(*RefPtr<Item>(CreateItem(ItemType::SmallCola)), false);
    customer->AddOrderItem(*RefPtr<Item>(CreateItem(ItemType::Bacon)), false);
    customer->SetPatience(5000, 800);
    customer->SetPosition(400, 460);
    customer->walkStep = 0;
    customer->AttachToBoard(board);
    ASSERT_EQ(customer->firstOrder.size(), 3u);
    // What each entry draws alone, as a mask of the board.
    std::vector<std::vector<bool>> masks;
    for (size_t shown = 0; shown < 3; ++shown) {
        for (size_t i = 0; i < 3; ++i)
            customer->firstOrder[i].shown = i == shown;
        MemoryImage frame;
        ResizeMemoryImage(frame, 800, 600);
        Graphics g(&frame);
        customer->DrawOrder(g);
        std::vector<bool> mask(800 * 600);
        for (size_t p = 0; p < mask.size(); ++p)
            mask[p] = (frame.GetBits()[p] >> 24) > 127;
        masks.push_back(std::move(mask));
    }
    // The patience meter with its stars: 84 x 24 from (x - 26, y + 55).
    const Rect meter(400 - 26, 460 + 55, 84, 24);
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        int32_t own = 0;
        int32_t underMeter = 0;
        std::vector<int32_t> shared(3, 0);
        for (int32_t y = 0; y < 600; ++y) {
            for (int32_t x = 0; x < 800; ++x) {
                const size_t p = static_cast<size_t>(y * 800 + x);
                if (!masks[i][p])
                    continue;
                ++own;
                underMeter += x >= meter.x && x < meter.x + meter.width && y >= meter.y && y < meter.y + meter.height ? 1 : 0;
                for (size_t j = i + 1; j < 3; ++j)
                    shared[j] += masks[j][p] ? 1 : 0;
            }
        }
        EXPECT_GT(own, 0);
        EXPECT_EQ(underMeter, 0);
        for (size_t j = i + 1; j < 3; ++j)
            EXPECT_EQ(shared[j], 0) << "entries " << i << " and " << j << " cover each other";
    }
}

// Copies of one entry stand apart by more than half a copy's width: two dishes read as two, not
// as one with a rim. Drawn in one colour, the stack covers a copy's width and more than half of
// it for each further copy.
TEST(OrderBubblePlace, EachCopyOfACountedEntryShowsMoreThanHalfOfItself)
{
    struct Row {
        const char* name;
        bool burger;
        int32_t copies;
    };
    static const Row rows[] = {
        { "two rashers", false, 2 },
        { "three rashers", false, 3 },
        { "two burgers", true, 2 },
    };
    // 60 pixels wide: a rasher 60 x 16, a burger of two 60 x 20 buns.
    Solid bun(60, 20, Bread);
    Solid rasher(60, 16, Bread);
    const PictureScope bottomShown(GetItemTypeImageId(ItemType::BottomBun), &bun.picture);
    const PictureScope topShown(GetItemTypeImageId(ItemType::TopBun), &bun.picture);
    const PictureScope rasherShown(GetItemTypeImageId(ItemType::Bacon), &rasher.picture);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        BoardWorld world(test::ModeLevels, test::BaconCustomers);
        for (const int32_t type : { ItemType::BottomBun, ItemType::TopBun, ItemType::Bacon }) {
            ItemCoords& coords = *world.items.table.Edit(type);
            coords.ox = 30;
            coords.oy = 8;
            coords.height = type == ItemType::Bacon ? 0 : 20;
        }
        Board& board = world.Start(0);
        RefPtr<Customer> customer(new Customer());
        for (int32_t copy = 0; copy < row.copies; ++copy) {
            RefPtr<Item> item;
            if (row.burger) {
                GetItemCombiner().CreateItem(item, ItemType::Sandwich);
                ASSERT_TRUE(item && item->IsComplex());
                for (const int32_t type : { ItemType::BottomBun, ItemType::TopBun })
                    ASSERT_TRUE(static_cast<ComplexItem&>(*item).AddItem(*RefPtr<Item>(CreateItem(type)), true));
            } else {
                item = CreateItem(ItemType::Bacon);
            }
            customer->AddOrderItem(*item, false);
        }
        customer->SetPatience(5000, 800);
        customer->SetPosition(400, 460);
        customer->walkStep = 0;
        customer->AttachToBoard(board);
        ASSERT_EQ(customer->firstOrder.size(), 1u);
        MemoryImage frame;
        ResizeMemoryImage(frame, 800, 600);
        Graphics g(&frame);
        customer->DrawOrder(g);
        int32_t left = 800;
        int32_t right = -1;
        for (int32_t y = 0; y < 600; ++y) {
            const std::vector<int32_t> columns = ColumnsOf(frame, y, Bread);
            if (!columns.empty()) {
                left = std::min(left, columns.front());
                right = std::max(right, columns.back());
            }
        }
        EXPECT_GT(right - left + 1, 60 + (row.copies - 1) * 30);
    }
}

} // namespace
} // namespace Vorn
