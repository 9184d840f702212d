// The order bubbles and patience meters drawn with the game's own pictures and item coordinates
// (the generated data set): a bubble of each size from one to four entries, a stack, a served
// copy with its check mark, an impatient customer and served moods. The frames go to the build
// folder for people to look at; each bubble is pinned by the hash of its pixels.
#include "game/board/Board.h"
#include "game/board/Customer.h"

#include "tests/game/board/BoardFixtures.h"
#include "tests/game/board/BoardTestSupport.h"
#include "tests/game/board/GamePictures.h"
#include "tests/support/BuildPaths.h"
#include "tests/support/ShotPins.h"

#include "game/items/core/ComplexItem.h"
#include "game/items/core/Item.h"
#include "game/items/core/ItemTypes.h"
#include "game/items/dishes/ItemCombiner.h"
#include "game/items/drawing/GameDrawing.h"
#include "game/levels/CoordParser.h"
#include "game/resources/ResourceTable.h"

#include "VornAppFramework/graphics/Graphics.h"
#include "VornAppFramework/graphics/MemoryImage.h"
#include "VornAppFramework/resources/ImageLib.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace Vorn {

namespace {

using test::BoardWorld;

using test::GameDataFolder;
std::string BubbleShotFolder() { return test::ShotFolder("board"); }

// Twelve pictures are needed by any bubble or meter, and one more by each food type passed in. The
// tests check this sum: five types make 17, four make 16. A picture added to the list changes both
// numbers.
std::vector<std::string> PictureNames(const std::vector<int32_t>& foodTypes)
{
    std::vector<std::string> names = { "IMAGE_SPEECHBUBBLE_PERFECT", "IMAGE_SPEECHBUBBLE_BAD", "IMAGE_THOUGHTBUBBLE",
                                       "IMAGE_PATIENCE_WIDGET", "IMAGE_PATIENCE_WIDGET_ANNOY", "IMAGE_PATIENCE_BAR",
                                       "IMAGE_PATIENCE_BAR_BASE", "IMAGE_PATIENCE_BAR_NOTCHES", "IMAGE_PATIENCE_STAR",
                                       "IMAGE_CHECKMARK", "IMAGE_SERVICE_2", "IMAGE_SERVICE_5" };
    for (const int32_t type : foodTypes)
        names.emplace_back(GetResourceNameById(GetItemTypeImageId(type)));
    return names;
}

// One customer to draw: the x of the seat, the items in the order they are added, and the pinned
// hash of the bubble's pixels. Equal items are given one by one and are expected to end up as a
// single entry.
struct Seat {
    const char* name;
    int32_t x;
    std::vector<int32_t> order;
    uint64_t hash;
};

// The area's hash, as a window test's pin holds it.
uint64_t AreaHash(MemoryImage& image, const Rect& area)
{
    // The width of the bits is passed along because a pixel's place in the buffer depends on the
    // length of a row, not on the area's width.
    return test::PinnedAreaHash(image.GetBits(), image.GetBitsWidth(), area);
}

} // namespace

TEST(OrderBubbleArt, ABubbleOfEachSizeShowsEveryEntryOfTheOrder)
{
    static const Seat seats[] = {
        { "one entry", 120, { ItemType::SmallCola }, 0x84fd1360920de15aull },
        { "two entries, one a stack of two", 320, { ItemType::Bacon, ItemType::Bacon, ItemType::Lettuce }, 0x21a9d8f1d2b06acbull },
        { "three entries", 520, { ItemType::Tomato, ItemType::Cheese, ItemType::SmallCola }, 0x1b988e52c5092fc7ull },
        { "four entries", 720, { ItemType::Bacon, ItemType::Lettuce, ItemType::Tomato, ItemType::Cheese }, 0x42366500ccf223d5ull },
    };
    const test::GamePictures pictures(GameDataFolder(), PictureNames({ ItemType::SmallCola, ItemType::Bacon, ItemType::Lettuce,
                                               ItemType::Tomato, ItemType::Cheese }));
    ASSERT_EQ(pictures.Count(), 17u) << "the data set lacks pictures under " << GameDataFolder();
    CoordParser coords;
    ASSERT_TRUE(coords.LoadFile(GameDataFolder() + "levels/Coords.xml", false));
    BoardWorld world(test::ModeLevels, test::BaconCustomers);
    // Replaces the item coordinates in use with the game's own, which the pinned pixels depend on.
    // The table belongs to the local parser, so the world's table has to be put back before the
    // test returns.
    SetItemCoordsTable(&coords.GetTable());
    Board& board = world.Start(0);

    MemoryImage frame;
    ResizeMemoryImage(frame, 800, 600);
    Graphics g(&frame);
    // A flat, fixed background, so that the hash of an area depends only on what is drawn over it.
    g.SetColor(Color(0xC8B89A));
    g.FillRect(0, 0, 800, 600);
    std::vector<RefPtr<Customer>> customers;
    for (const Seat& seat : seats) {
        SCOPED_TRACE(seat.name);
        RefPtr<Customer> customer(new Customer());
        for (const int32_t type : seat.order)
            customer->AddOrderItem(*RefPtr<Item>(CreateItem(type)), false);
        customer->SetPatience(5000, 800);
        customer->SetPosition(seat.x, Board::SeatY);
        customer->walkStep = 0;
        customer->AttachToBoard(board);
        customer->DrawOrder(g);
        customer->DrawPatienceMeter(g);
        // Keeps the customer alive past the loop, since its entries are counted after the picture
        // has been written.
        customers.push_back(customer);
    }
    // Written before the hashes are compared, so the picture is there to look at when one of them
    // does not match.
    EXPECT_TRUE(test::WriteShot(frame, BubbleShotFolder(), "bubbles-by-size"));
    for (size_t i = 0; i < std::size(seats); ++i) {
        SCOPED_TRACE(seats[i].name);
        const size_t entries = customers[i]->firstOrder.size();
        // The seats are listed by size, so the index gives the expected count. The second seat
        // orders bacon, bacon and lettuce: three items but two entries.
        EXPECT_EQ(entries, i + 1);
        // The bubble of the rightmost seat keeps 10 pixels inside the board.
        const int32_t bubbleX = std::min(seats[i].x - 81, 800 - 10 - 160);
        // For the seat at 720 the bubble would start at 720 - 81 = 639, but 800 - 10 - 160 = 630
        // is smaller and wins. The seat at 520 keeps 520 - 81 = 439. A wrong left edge here would
        // hash a shifted area and fail although the bubble is right.
        EXPECT_EQ(AreaHash(frame, Rect(bubbleX, Board::SeatY - 45, 160, 100)), seats[i].hash) << std::hex;
    }
    // The parser's table goes away with this test, so the shared pointer must not be left on it.
    SetItemCoordsTable(&world.items.table);
}

// A Regular's "two beef burgers" and three colas, each copy showing as a dish of its own.
TEST(OrderBubbleArt, EveryCopyOfACountedEntryShows)
{
    struct CountedSeat {
        const char* name;
        int32_t x;
        bool burger;
        int32_t copies;
        uint64_t hash;
    };
    static const CountedSeat seats[] = {
        { "two beef burgers", 220, true, 2, 0x4b705bfa56bf9f9eull },
        { "three colas", 520, false, 3, 0x401202ea48482076ull },
    };
    const test::GamePictures pictures(GameDataFolder(), PictureNames({ ItemType::BottomBun, ItemType::BeefPatty, ItemType::TopBun,
                                                                      ItemType::SmallCola }));
    ASSERT_EQ(pictures.Count(), 16u) << "the data set lacks pictures under " << GameDataFolder();
    CoordParser coords;
    ASSERT_TRUE(coords.LoadFile(GameDataFolder() + "levels/Coords.xml", false));
    BoardWorld world(test::ModeLevels, test::BaconCustomers);
    SetItemCoordsTable(&coords.GetTable());
    Board& board = world.Start(0);

    MemoryImage frame;
    ResizeMemoryImage(frame, 800, 600);
    Graphics g(&frame);
    g.SetColor(Color(0xC8B89A));
    g.FillRect(0, 0, 800, 600);
    std::vector<RefPtr<Customer>> customers;
    for (const CountedSeat& seat : seats) {
        RefPtr<Customer> customer(new Customer());
        // Every copy is built as an item of its own and added separately, so the grouping is left
        // to the customer and not prepared by the test.
        for (int32_t copy = 0; copy < seat.copies; ++copy) {
            RefPtr<Item> item;
            if (seat.burger) {
                GetItemCombiner().CreateItem(item, ItemType::Sandwich);
                ASSERT_TRUE(item && item->IsComplex());
                // The parts go in from the bottom up, bun, patty, bun, and each has to be accepted
                // before the next is tried.
                for (const int32_t part : { ItemType::BottomBun, ItemType::BeefPatty, ItemType::TopBun })
                    ASSERT_TRUE(static_cast<ComplexItem&>(*item).AddItem(*RefPtr<Item>(CreateItem(part)), true));
            } else {
                item = CreateItem(ItemType::SmallCola);
            }
            customer->AddOrderItem(*item, false);
        }
        customer->SetPatience(5000, 800);
        customer->SetPosition(seat.x, Board::SeatY);
        customer->walkStep = 0;
        customer->AttachToBoard(board);
        // Burgers of equal parts must be recognised as the same dish, just like the plain colas.
        // Were they kept as two entries, the bubble would have another layout and the hash would
        // say little about counted copies.
        ASSERT_EQ(customer->firstOrder.size(), 1u) << seat.name;
        customer->DrawOrder(g);
        customers.push_back(customer);
    }
    EXPECT_TRUE(test::WriteShot(frame, BubbleShotFolder(), "bubbles-counted"));
    for (const CountedSeat& seat : seats) {
        SCOPED_TRACE(seat.name);
        // No limit at the right edge is needed here: the farther seat gives 520 - 81 = 439, well
        // below the 630 where the bubble would be held back.
        EXPECT_EQ(AreaHash(frame, Rect(seat.x - 81, Board::SeatY - 45, 160, 100)), seat.hash) << std::hex;
    }
    SetItemCoordsTable(&world.items.table);
}

} // namespace Vorn
