// What the board's frame shows: the HUD's goal bar and clock, the goal picture's growth, the pause
// overlay, the order bubble's layout and stacks, the patience meter and the speech bubble's
// timing. Pictures are small solid test pictures put in place of the game's.
#include "game/board/Board.h"
#include "game/board/BubbleText.h"
#include "game/board/Customer.h"

#include "tests/game/board/BoardFixtures.h"
#include "tests/game/board/BoardTestSupport.h"
#include "tests/game/board/PlainColours.h"

#include "game/items/core/Item.h"
#include "game/items/core/ItemTypes.h"
#include "game/items/drawing/GameDrawing.h"
#include "game/resources/ResourceTable.h"

#include "VornAppFramework/graphics/Graphics.h"
#include "VornAppFramework/graphics/MemoryImage.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace Vorn {

namespace {

using test::BoardWorld;

// Pixels are 32 bits with alpha in the top byte, then red, green and blue; both colours are
// opaque.
constexpr uint32_t Red = 0xFFFF0000u;
constexpr uint32_t Green = 0xFF00FF00u;
using test::White;

// A picture of one colour, installed as a resource for the scope's life.
class SolidPicture {
public:
    // The resource table is given the address of the member picture, so the object has to stay
    // where it is and outlive every draw that looks up its id.
    SolidPicture(ResourceId resource, int32_t w, int32_t h, uint32_t colour)
        : id(resource)
    {
        ResizeMemoryImage(picture, w, h);
        uint32_t* bits = picture.GetBits();
        for (int32_t i = 0; i < w * h; ++i)
            bits[i] = colour;
        SetResourceGlobal(id, &picture);
    }
    // The id is cleared, not set back to an earlier picture, so two scopes for one id do not nest.
    // The grey copies go as well, so that none made from this picture outlives it.
    ~SolidPicture()
    {
        ClearResourceGlobal(id);
        FreeGreyImageCache();
    }
    // A copy would clear the id when it dies, while the first object still relies on it.
    SolidPicture(const SolidPicture&) = delete;
    SolidPicture& operator=(const SolidPicture&) = delete;

    MemoryImage picture;

private:
    ResourceId id;
};

// Shift 16 gives red, 8 green and 0 blue: 0xFF00FF00 shifted by 8 gives 255, by 16 gives 0.
int32_t Channel(uint32_t pixel, int32_t shift)
{
    return static_cast<int32_t>((pixel >> shift) & 0xFFu);
}

// Blending rounds a channel by one, so colours are told apart by their look.
bool LooksRed(uint32_t pixel)
{
    return Channel(pixel, 16) > 200 && Channel(pixel, 8) < 60 && Channel(pixel, 0) < 60;
}

bool LooksGreen(uint32_t pixel)
{
    return Channel(pixel, 8) > 200 && Channel(pixel, 16) < 60 && Channel(pixel, 0) < 60;
}

bool LooksGrey(uint32_t pixel)
{
    // The three channels must be equal to the bit, and above 30 so that black does not pass for
    // grey. White does pass.
    return Channel(pixel, 16) > 30 && Channel(pixel, 16) == Channel(pixel, 8) && Channel(pixel, 8) == Channel(pixel, 0);
}

struct Canvas {
    Canvas(int32_t w = 800, int32_t h = 600)
        : width(w)
    {
        ResizeMemoryImage(image, w, h);
    }
    void Fill(uint32_t colour)
    {
        uint32_t* bits = image.GetBits();
        for (int32_t i = 0; i < image.GetBitsWidth() * image.GetBitsHeight(); ++i)
            bits[i] = colour;
    }
    // The point is not checked against the picture: px must lie in 0..width - 1 and py within the
    // height.
    uint32_t At(int32_t px, int32_t py) { return image.GetBits()[py * width + px]; }

    MemoryImage image;
    int32_t width = 0;
};

// A customer standing at (400, 460), attached to the board, for the drawing to show.
RefPtr<Customer> StandingCustomer(Board& board, const std::vector<int32_t>& order)
{
    RefPtr<Customer> customer(new Customer());
    // Items of one type join into one entry, so three bacons give a single entry with three
    // copies. The temporary RefPtr keeps the created item alive until the call returns.
    for (int32_t type : order)
        customer->AddOrderItem(*RefPtr<Item>(CreateItem(type)), false);
    customer->SetPatience(5000, 800);
    customer->SetPosition(400, 460);
    customer->walkStep = 0;
    // Attached last, when order, patience and position are set: the callers read the arranged
    // order as soon as they have the customer.
    customer->AttachToBoard(board);
    return customer;
}

void SetCoords(test::ItemWorldScope& items, int32_t type, int32_t ox, int32_t oy, int32_t height)
{
    // The anchor (ox, oy) is the spot of the picture that lies at the item's position: a picture
    // with its left edge at 86 and ox 20 belongs to an item at x 106.
    ItemCoords* coords = items.table.Edit(type);
    coords->ox = ox;
    coords->oy = oy;
    coords->height = height;
}

} // namespace

TEST(BoardHud, TheGoalBarShowsTheShareOfTheGoalEarnedAndIsWholeFromTheGoalOn)
{
    struct Row {
        const char* name;
        int32_t money;
        int32_t goal;
        int32_t filled;
    };
    // The filled width is money x 200 / goal, cut to whole pixels: 999 of 1000 gives 199.8 and so
    // 199. A goal of 0 must count as reached before any division.
    static const Row rows[] = {
        { "a quarter of 1000 fills 50 of 200 pixels", 250, 1000, 50 },
        { "nothing earned draws no bar", 0, 1000, 0 },
        { "one short of the goal", 999, 1000, 199 },
        { "at the goal", 1000, 1000, 200 },
        { "past the goal", 1500, 1000, 200 },
        { "a goal of 0 is reached at once", 0, 0, 200 },
    };
    BoardWorld world(test::ModeLevels, test::BaconCustomers);
    Board& board = world.Start(0);
    const SolidPicture bar(IMAGE_INTERFACE_PROGRESS_BAR_ID, 200, 16, Red);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        board.shownMoney = row.money;
        board.earningGoal = row.goal;
        Canvas canvas;
        Graphics g(&canvas.image);
        board.DrawHud(g);
        // The bar starts at x 31, so a quarter fills x 31..80: pixel 80 must be red and pixel 81
        // must not. With nothing earned only the second check runs, on x 31 itself, and with a
        // whole bar only the first.
        if (row.filled > 0) {
            EXPECT_TRUE(LooksRed(canvas.At(31 + row.filled - 1, 30)));
        }
        if (row.filled < 200) {
            EXPECT_FALSE(LooksRed(canvas.At(31 + row.filled, 30)));
        }
    }
}

TEST(BoardHud, TheChallengeClockShowsMinutesAndSeconds)
{
    struct Row {
        int32_t ticks;
        const char* text;
    };
    // A second is 100 ticks and parts of one are dropped: 12345 ticks are 123 seconds, shown as
    // 2:03, and 99 ticks still read 0:00. Seconds below ten get a leading zero.
    static const Row rows[] = { { 6000, "1:00" }, { 599, "0:05" }, { 0, "0:00" }, { 12345, "2:03" }, { 99, "0:00" } };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.ticks);
        EXPECT_EQ(Board::ChallengeClockText(row.ticks).ToNarrowString(), row.text);
    }
}

TEST(BoardHud, TheGoalPictureGrowsInAndShrinksOut)
{
    struct Row {
        int32_t value;
        float scale;
    };
    // The scale is value / 20 up to 20, stays 1 up to 80 and then falls as (100 - value) / 20: 10
    // and 90 both give 0.5, and 99 gives 0.05.
    static const Row rows[] = { { 1, 0.05f }, { 10, 0.5f }, { 20, 1.0f }, { 50, 1.0f }, { 80, 1.0f }, { 90, 0.5f }, { 99, 0.05f } };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.value);
        EXPECT_FLOAT_EQ(Board::GoalPictureScale(row.value), row.scale);
    }
}

TEST(BoardHud, APausedBoardIsDimmedAndARunningOneIsNot)
{
    BoardWorld world(test::ModeLevels, test::BaconCustomers);
    Board& board = world.Start(0);
    for (const bool paused : { false, true }) {
        SCOPED_TRACE(paused);
        board.paused = paused;
        Canvas canvas;
        canvas.Fill(White);
        Graphics g(&canvas.image);
        board.DrawGoalOrPause(g);
        const uint32_t pixel = canvas.At(10, 590);
        // The overlay takes about half of the white away, 255 to 127, give or take one for
        // rounding. A running board must leave the pixel exactly as it was.
        if (paused)
            EXPECT_NEAR(static_cast<int32_t>(pixel & 0xFFu), 127, 1) << std::hex << pixel;
        else
            EXPECT_EQ(pixel, White);
    }
}

TEST(BoardDraw, ALevelWithoutPicturesShowsItsRenderedRoomFromTheFirstFrame)
{
    BoardWorld world(test::ModeLevels, test::BaconCustomers);
    Board& board = world.Start(0);
    // No tick runs between the start and the draw, so the room must have been rendered by the
    // start itself.
    ASSERT_NE(board.GetBoardImage(), nullptr);
    Canvas canvas;
    // Filled with white first, so that black pixels afterwards prove that the board painted them.
    canvas.Fill(White);
    Graphics g(&canvas.image);
    board.Draw(g);
    // No room picture: the room is black; the HUD's corners have no pictures either.
    EXPECT_EQ(canvas.At(400, 300) & 0xFFFFFFu, 0u);
    EXPECT_EQ(canvas.At(5, 595) & 0xFFFFFFu, 0u);
}

TEST(BoardDraw, ShadowsInTheRoomTakeTheLevelsShadowColour)
{
    // Both levels share the defaults of the first line, and only the first has a shadow colour of
    // its own. They are started by their place in the text, counted from 0.
    const char* const levels =
        "<DefVals LayoutFileBreakfast=\"b.xml\" LayoutFileLunch=\"l.xml\" CustomerFile=\"c.xml\" "
        "CustomerId=\"Root\" Seed=\"5\"/>\n"
        "<Level id=\"Tinted\" Stage=\"1\" ShadowColor=\"0xFF2060A0\"/>\n"
        "<Level id=\"Plain\" Stage=\"1\"/>\n";
    struct Row {
        const char* name;
        int32_t level;
        uint32_t shadow;
    };
    // The room is black without a picture: the default shadow (black, alpha 128) leaves it so.
    static const Row rows[] = { { "the level's colour", 0, 0x2060A0u }, { "the default", 1, 0x000000u } };
    // A white shadow picture takes on the shadow colour unchanged, so the pixel can be compared
    // with the level's value directly.
    const SolidPicture tankShadow(IMAGE_ICECREAM_TANK_SHADOW_ID, 10, 10, White);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        BoardWorld world(levels, test::BaconCustomers);
        Board& board = world.Start(row.level);
        ASSERT_TRUE(world.started);
        // The layout would place an ice-cream machine: the room shows the tank's shadow.
        LayoutHasIceCream = true;
        // The start rendered the room before the flag was set, so the room has to be rendered
        // again for the shadow to appear in it.
        board.RenderBackground();
        // The flag belongs to the whole program, so it is put back at once, before any check could
        // leave the test and hand it on to the next one.
        LayoutHasIceCream = false;
        Canvas canvas;
        canvas.Fill(White);
        Graphics g(&canvas.image);
        board.Draw(g);
        // The point lies inside the tank's shadow. For the first row the channels should come
        // close to 32, 96 and 160.
        const uint32_t pixel = canvas.At(760, 54);
        // Colourising rounds each channel down by up to a few steps.
        EXPECT_NEAR(Channel(pixel, 16), Channel(row.shadow, 16), 4) << std::hex << pixel;
        EXPECT_NEAR(Channel(pixel, 8), Channel(row.shadow, 8), 4) << std::hex << pixel;
        EXPECT_NEAR(Channel(pixel, 0), Channel(row.shadow, 0), 4) << std::hex << pixel;
    }
}

TEST(OrderBubble, StacksAreLaidOutInsideTheBubble)
{
    // An expected position is the picture's left and top edge in the bubble plus the anchor, less
    // (81, 45). For the three copies the front one has its edges at 86 and 31; with the anchor
    // (20, 15) that is (106, 46), and so (25, 1). In the row of three the left edges 30, 75 and
    // 120 give x -41, 4 and 49.
    struct Row {
        const char* name;
        std::vector<int32_t> order;
        // By entry: picture width (all are 30 high, with an item height of 30) and anchor.
        std::vector<int32_t> widths;
        std::vector<Point> anchors;
        // Item positions relative to the customer.
        std::vector<Point> expected;
    };
    // The bubble's corner lies at (-81, -45): a point (px, py) in it is (px - 81, py - 45).
    static const Row rows[] = {
        // Copies 22 apart (55 % of 40): an 84 x 38 stack centred on (84, 42): left 42, top 23;
        // the front copy 44 and 8 further.
        { "three copies of one item", { ItemType::Bacon, ItemType::Bacon, ItemType::Bacon }, { 40 }, { { 20, 15 } },
          { { 25, 1 } } },
        // 40 + 40 + 10 = 90 wide: left edges 39 and 89, both on row 60.
        { "two narrow items side by side", { ItemType::Bacon, ItemType::Lettuce }, { 40, 40 }, { { 10, 15 }, { 10, 15 } },
          { { -32, 15 }, { 18, 15 } } },
        // 100 + 70 > 158: 158 wide, left edges 5 and 93, rows 32 and 60, where the two stacks
        // reach 2 rows into each other: the upper rises clear of the lower, 2 pixels apart.
        { "two wide items staggered", { ItemType::Bacon, ItemType::Lettuce }, { 100, 70 }, { { 10, 15 }, { 10, 15 } },
          { { -66, -17 }, { 22, 15 } } },
        { "three items in a row", { ItemType::Bacon, ItemType::Lettuce, ItemType::Tomato }, { 40, 40, 40 },
          { { 10, 15 }, { 10, 15 }, { 10, 15 } }, { { -41, 15 }, { 4, 15 }, { 49, 15 } } },
        // The third entry's top (75 - 60) lies 40 above the first's top + 35: the upper moves up
        // by 26 and the lower down by 13; the other column keeps its places.
        { "four items, a tall one pushing its column apart",
          { ItemType::Bacon, ItemType::Lettuce, ItemType::Tomato, ItemType::Cheese }, { 40, 40, 40, 40 },
          { { 10, 15 }, { 10, 15 }, { 10, 60 }, { 10, 15 } }, { { -33, -36 }, { 34, -10 }, { -33, 43 }, { 34, 30 } } },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        BoardWorld world(test::ModeLevels, test::BaconCustomers);
        Board& board = world.Start(0);
        // Held by pointer because a SolidPicture can't be copied and its address is registered:
        // the list may grow without moving the pictures.
        std::vector<std::unique_ptr<SolidPicture>> pictures;
        for (size_t i = 0; i < row.widths.size(); ++i) {
            // Widths and anchors go by entry and the order by item. The same index fits both,
            // since a row with several entries names each type once and the row of copies has one
            // width.
            const int32_t type = row.order[i];
            pictures.push_back(std::make_unique<SolidPicture>(GetItemTypeImageId(type), row.widths[i], 30, Red));
            SetCoords(world.items, type, row.anchors[i].x, row.anchors[i].y, 30);
        }
        // The customer comes after the pictures and coordinates, because the layout is worked out
        // from their sizes.
        RefPtr<Customer> customer = StandingCustomer(board, row.order);
        // Stops here on a wrong count, since the loop below indexes the entries.
        ASSERT_EQ(customer->firstOrder.size(), row.expected.size());
        for (size_t i = 0; i < row.expected.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(static_cast<int32_t>(customer->firstOrder[i].item->x), row.expected[i].x);
            EXPECT_EQ(static_cast<int32_t>(customer->firstOrder[i].item->y), row.expected[i].y);
        }
    }
}

TEST(OrderBubble, ABigDishTakesTheLastOfFourPlacesOnlyWhenEveryItemMayBeRearranged)
{
    struct Row {
        const char* name;
        bool baconRearrangeable;
        std::vector<int32_t> expected;
    };
    static const Row rows[] = {
        { "every item allows it: the salad and the last entry change places", true,
          { ItemType::Tomato, ItemType::Bacon, ItemType::Lettuce, ItemType::Salad } },
        { "the bacon does not: the order stays", false,
          { ItemType::Salad, ItemType::Bacon, ItemType::Lettuce, ItemType::Tomato } },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        BoardWorld world(test::ModeLevels, test::BaconCustomers);
        Board& board = world.Start(0);
        // Built by hand instead of through StandingCustomer, because the flag must be set on each
        // item before it joins the order.
        RefPtr<Customer> customer(new Customer());
        for (const int32_t type : { ItemType::Salad, ItemType::Bacon, ItemType::Lettuce, ItemType::Tomato }) {
            const RefPtr<Item> item(CreateItem(type));
            // False for the bacon of the second row alone; one such item is enough to keep the
            // whole order as it was given.
            item->rearrangeable = type != ItemType::Bacon || row.baconRearrangeable;
            customer->AddOrderItem(*item, false);
        }
        customer->SetPatience(5000, 800);
        customer->SetPosition(400, 460);
        customer->walkStep = 0;
        customer->AttachToBoard(board);
        // The types are gathered in entry order, so one comparison covers both the swap and the
        // two middle entries that stay put.
        std::vector<int32_t> types;
        for (const OrderEntry& entry : customer->firstOrder)
            types.push_back(entry.item->type);
        EXPECT_EQ(types, row.expected);
    }
}

TEST(OrderBubble, ServedCopiesTurnGreyRearmostFirstAndOnlyOnceLanded)
{
    struct Row {
        const char* name;
        int32_t served;
        int32_t flying;
        bool rearGrey;
        bool frontGrey;
    };
    // The copies that turn grey are the served ones less those in flight: 1 served and 1 flying
    // leaves none grey, 3 served and none flying turns all of them.
    static const Row rows[] = {
        { "nothing served", 0, 0, false, false },
        { "one served", 1, 0, true, false },
        { "one served still in flight", 1, 1, false, false },
        { "all served", 3, 0, true, true },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        BoardWorld world(test::ModeLevels, test::BaconCustomers);
        Board& board = world.Start(0);
        const SolidPicture bacon(GetItemTypeImageId(ItemType::Bacon), 40, 30, Red);
        SetCoords(world.items, ItemType::Bacon, 20, 15, 30);
        RefPtr<Customer> customer = StandingCustomer(board, { ItemType::Bacon, ItemType::Bacon, ItemType::Bacon });
        ASSERT_EQ(customer->firstOrder.size(), 1u);
        OrderEntry& entry = customer->firstOrder[0];
        // Set directly instead of by giving items, so that served and flying copies can be
        // combined freely.
        entry.served = row.served;
        for (int32_t i = 0; i < row.flying; ++i)
            entry.flying.push_back(FlyingServedItem { RefPtr<Item>(CreateItem(ItemType::Bacon)) });
        customer->ticksOnBoard = 200;
        Canvas canvas;
        Graphics g(&canvas.image);
        customer->DrawOrder(g);
        // The copies are 40 wide and start at x 361, 383 and 405. At x 376 only the rear one lies
        // and at x 428 only the front one, so neither point shows the middle copy.
        const uint32_t rear = canvas.At(376, 439);
        const uint32_t front = canvas.At(428, 474);
        EXPECT_TRUE(row.rearGrey ? LooksGrey(rear) : LooksRed(rear)) << std::hex << rear;
        EXPECT_TRUE(row.frontGrey ? LooksGrey(front) : LooksRed(front)) << std::hex << front;
    }
}

TEST(OrderBubble, TheBubbleTurnsBadPastTheThresholdExceptInRelax)
{
    struct Row {
        const char* name;
        int32_t wait;
        bool relax;
        bool bad;
    };
    static const Row rows[] = {
        { "calm", 0, false, false },
        { "past the threshold", 5000, false, true },
        { "relaxed customers stay happy", 5000, true, false },
    };
    // The two bubble pictures differ only in colour, so the colour at the bubble's corner tells
    // which was drawn.
    const SolidPicture good(IMAGE_SPEECHBUBBLE_PERFECT_ID, 10, 10, Green);
    const SolidPicture bad(IMAGE_SPEECHBUBBLE_BAD_ID, 10, 10, Red);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        BoardWorld world(test::ModeLevels, test::BaconCustomers);
        Board& board = world.Start(0);
        RefPtr<Customer> customer = StandingCustomer(board, { ItemType::Bacon });
        customer->wait = row.wait;
        customer->relaxBubble = row.relax;
        Canvas canvas;
        Graphics g(&canvas.image);
        customer->DrawOrder(g);
        // The bubble's corner lies at (319, 415) for this customer; the point is two pixels inside
        // it, at (321, 417).
        const uint32_t corner = canvas.At(400 - 81 + 2, 460 - 45 + 2);
        EXPECT_TRUE(row.bad ? LooksRed(corner) : LooksGreen(corner)) << std::hex << corner;
    }
}

TEST(OrderBubble, AServedItemFliesFromTheHandIntoTheBubbleAlongWithTheCustomer)
{
    BoardWorld world(test::ModeLevels, test::BaconCustomers);
    Board& board = world.Start(0);
    RefPtr<Customer> customer = StandingCustomer(board, { ItemType::Bacon, ItemType::Lettuce });
    ASSERT_EQ(customer->firstOrder.size(), 2u);
    // The resting place in the bubble is read before the item is given, as the end of the flight
    // to reckon with.
    const float endX = customer->firstOrder[0].item->x;
    const float endY = customer->firstOrder[0].item->y;
    RefPtr<Item> hand(CreateItem(ItemType::Bacon));
    // The hand is placed in board coordinates, straight above the customer: 400 - 400 gives x 0
    // and 300 - 460 gives y -160.
    hand->SetPosition(400.0f, 300.0f);
    ASSERT_TRUE(customer->GiveItem(*hand, false));
    ASSERT_EQ(customer->firstOrder[0].flying.size(), 1u);
    customer->Update();
    // One tick of ten: 0.9 of the way from (0, -160), the hand relative to the customer.
    const Item& flying = *customer->firstOrder[0].flying.front().item;
    // The start's x is 0, so only the tenth of the way already flown shows here.
    EXPECT_NEAR(flying.x, 0.1f * endX, 0.01f);
    EXPECT_NEAR(flying.y, 0.9f * -160.0f + 0.1f * endY, 0.01f);
}

TEST(PatienceMeter, TheBarEmptiesPerHeartOrOnceInChallenge)
{
    struct Row {
        const char* name;
        int32_t wait;
        bool challenge;
        int32_t level;
        float fraction;
    };
    // Hearts at 1000, 1800, 2400, 3000 and 3600 ticks.
    static const Row rows[] = {
        { "fresh", 0, false, 5, 1.0f },
        { "half the first heart", 500, false, 5, 0.5f },
        { "a heart lost refills the bar", 1000, false, 4, 1.0f },
        { "half the fourth", 2700, false, 2, 0.5f },
        { "the last heart nearly gone", 3599, false, 1, 1.0f / 600.0f },
        { "patience out", 3600, false, 0, 0.0f },
        { "challenge: half of the whole patience", 1800, true, 3, 0.5f },
        { "challenge: early", 360, true, 5, 0.9f },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Customer customer;
        customer.t1 = 1000;
        customer.t2 = 1800;
        customer.t3 = 2400;
        customer.t4 = 3000;
        customer.t5 = 3600;
        customer.wait = row.wait;
        customer.challenge = row.challenge;
        // Both start outside their ranges, so a value the call fails to write shows up as a
        // mismatch.
        int32_t level = -1;
        float fraction = -1.0f;
        customer.GetMeterState(level, fraction);
        EXPECT_EQ(level, row.level);
        EXPECT_NEAR(fraction, row.fraction, 1e-5f);
    }
}

TEST(PatienceMeter, ThresholdsOfZeroLengthNeverDivideByZero)
{
    Customer customer;
    customer.t1 = customer.t2 = customer.t3 = customer.t4 = customer.t5 = 0;
    // Waits before, at and after the thresholds, which all lie at 0 and leave every span empty. A
    // division by zero would give an infinite or undefined fraction, and one of the two bounds
    // below would fail.
    for (const int32_t wait : { -300, 0, 5 }) {
        SCOPED_TRACE(wait);
        customer.wait = wait;
        int32_t level = -1;
        float fraction = -1.0f;
        customer.GetMeterState(level, fraction);
        EXPECT_GE(fraction, 0.0f);
        EXPECT_LE(fraction, 1.0f);
    }
}

TEST(BubbleText, ADelayedBubbleWaitsThenGrowsInOverFifteenTicks)
{
    RefPtr<BubbleText> bubble(new BubbleText());
    bubble->SetText(DualString("Hello"), 100, 100, 200, 80);
    bubble->SetDelay(30);
    for (int32_t tick = 0; tick < 30; ++tick) {
        SCOPED_TRACE(tick);
        // Read before the update, so the scale must be 0 after 0 to 29 updates. The 30th ends the
        // delay, and the bubble then appears at a tenth of its size, not at 0.
        EXPECT_EQ(bubble->GetScale(), 0.0f);
        bubble->Update();
    }
    EXPECT_FLOAT_EQ(bubble->GetScale(), 0.1f);
    for (int32_t tick = 0; tick < 15; ++tick)
        bubble->Update();
    EXPECT_FLOAT_EQ(bubble->GetScale(), 1.0f);
}

TEST(BubbleText, DismissingShrinksOutOnceAndAnUnshownBubbleGoesAtOnce)
{
    RefPtr<BubbleText> shown(new BubbleText());
    shown->SetText(DualString("Hi"), 0, 0, 100, 50);
    // Forty ticks are well past the fifteen of growing in, so the bubble is at full size when
    // dismissed.
    for (int32_t tick = 0; tick < 40; ++tick)
        shown->Update();
    shown->Dismiss();
    // Shrinking takes ten ticks from the dismissal at tick 40. Five ticks later half of them are
    // left, hence the scale of 0.5.
    EXPECT_EQ(shown->endTick, 50);
    for (int32_t tick = 0; tick < 5; ++tick)
        shown->Update();
    EXPECT_FLOAT_EQ(shown->GetScale(), 0.5f);
    // Made at tick 45, where starting the ten ticks afresh would move the end to 55.
    shown->Dismiss();
    EXPECT_EQ(shown->endTick, 50) << "a second dismissal does not prolong it";
    for (int32_t tick = 0; tick < 5; ++tick)
        shown->Update();
    EXPECT_TRUE(shown->IsDone());
    EXPECT_EQ(shown->GetScale(), 0.0f);

    // No update has run, so this bubble is still within its delay and there is nothing to shrink.
    RefPtr<BubbleText> waiting(new BubbleText());
    waiting->SetDelay(20);
    waiting->Dismiss();
    EXPECT_TRUE(waiting->IsDone());
}

TEST(BubbleText, AOneLineBubbleIsThirtySixWiderAndThirtyFourHigherThanItsText)
{
    struct Row {
        const char* name;
        int32_t widthArgument;
        int32_t width;
    };
    // No font is loaded here: the text measures 0 by 0.
    static const Row rows[] = { { "plain", 0, 36 }, { "widened by a negative width", -20, 56 } };
    // With text of no size the borders alone remain, 36 by 34, and a width of -20 adds 20 to give
    // 56. The given point (10, 20) is the top left corner, so the centre lies at x 28 or 38 and at
    // y 37.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        RefPtr<BubbleText> bubble(new BubbleText());
        bubble->SetText(DualString("Hi"), 10, 20, row.widthArgument, 0);
        EXPECT_EQ(bubble->width, row.width);
        EXPECT_EQ(bubble->height, 34);
        EXPECT_EQ(bubble->centreX, 10 + row.width / 2);
        EXPECT_EQ(bubble->centreY, 20 + 17);
        // SetText must already have made the picture, as nothing has been updated or drawn yet.
        ASSERT_NE(bubble->picture, nullptr);
    }
}

} // namespace Vorn
