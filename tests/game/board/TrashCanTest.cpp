/*
 * Tests which items a trash can accepts, how they move into it, and how they are drawn on the way.
 * A dropped item joins inCan in one of two states: Rising, which brings it up to the rim, or
 * Falling, which sinks it until it is removed. When the can is empty again, a counter runs the
 * recycling animation. The drawing tests put items into inCan directly, to fix the position and
 * state that AcceptDrop and Update would otherwise decide, and then look at single pixels of a
 * black canvas.
 */
#include "game/board/stations/TrashCan.h"

#include "game/items/core/ItemTypes.h"
#include "game/items/dishes/RobotItem.h"
#include "game/items/dishes/SamplerItem.h"

#include "tests/game/board/BoardInputSupport.h"
#include "tests/game/board/BoardTestSupport.h"
#include "tests/game/board/PictureScope.h"
#include "tests/game/items/core/MadeItems.h"

#include "game/resources/ResourceTable.h"

#include "VornAppFramework/graphics/Graphics.h"
#include "VornAppFramework/graphics/MemoryImage.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace Vorn {

namespace {

using test::MakeItem;

// An item whose hit rectangle is w pixels wide and 20 high about its position.
class WideItem : public Item {
public:
    // The type is an ordinary one; the width is what matters, as the can derives the shrinking
    // from the bounds.
    explicit WideItem(int32_t w) : Item(ItemType::Bacon), width(w) {}
    void GetBounds(Rect& bounds) const override
    {
        // Centred with integer halving, so an odd width leaves the extra pixel on the right.
        bounds = Rect(static_cast<int32_t>(x) - width / 2, static_cast<int32_t>(y) - 10, width, 20);
    }

    int32_t width;
};

} // namespace

TEST(TrashCan, StandsAtItsHomeAsTheTrash)
{
    TrashCan can;
    EXPECT_EQ(can.id, "trash");
    EXPECT_EQ(can.x, TrashCan::HomeX);
    EXPECT_EQ(can.y, TrashCan::HomeY);
}

TEST(TrashCan, TakesPlaceableItemsOverItsMouth)
{
    // The mouth: x from 25 left to 25 right of the can's point (truncated), the item touching the
    // band from 50 above to 20 below it. The items here have no picture: a point of no size.
    struct Row {
        const char* name;
        int32_t type;
        float dx;
        float dy;
        bool taken;
    };
    // The rows sit close to each limit: 24.9 is still taken because the position is cut to whole
    // pixels before it is compared, while 25 is out. The sample tray lies right at the can's
    // point, so its refusal comes from what it is and not from where it is.
    static const Row rows[] = {
        { "at the can's point", ItemType::Bacon, 0.0f, 0.0f, true },
        { "24 left", ItemType::Bacon, -24.0f, 0.0f, true },
        { "24.9 right truncates to 24", ItemType::Bacon, 24.9f, 0.0f, true },
        { "25 right is past the mouth", ItemType::Bacon, 25.0f, 0.0f, false },
        { "26 left", ItemType::Bacon, -26.0f, 0.0f, false },
        { "49 above", ItemType::Bacon, 0.0f, -49.0f, true },
        { "51 above", ItemType::Bacon, 0.0f, -51.0f, false },
        { "19 below", ItemType::Bacon, 0.0f, 19.0f, true },
        { "20 below", ItemType::Bacon, 0.0f, 20.0f, false },
        { "the sample tray", ItemType::Sampler, 0.0f, 0.0f, false },
    };
    test::ItemWorldScope items;
    TrashCan can;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The sample tray is built directly, with a null argument, while the other rows go through
        // CreateItem.
        RefPtr<Item> item = row.type == ItemType::Sampler ? RefPtr<Item>(new SamplerItem(nullptr))
                                                          : RefPtr<Item>(CreateItem(row.type));
        item->SetPosition(static_cast<float>(can.x) + row.dx, static_cast<float>(can.y) + row.dy);
        // A squared distance cannot be negative, so -1 shows up if the can accepts an item without
        // writing the distance.
        float distanceSq = -1.0f;
        EXPECT_EQ(can.GetDropDistance(*item, distanceSq), row.taken);
        if (row.taken) {
            // Compared with a tolerance, since adding 24.9 to the can's coordinate as a float
            // loses a little of the fraction.
            EXPECT_NEAR(distanceSq, row.dx * row.dx + row.dy * row.dy, 0.01f);
        }
    }
    // The robot is refused in both steps: it gets no drop distance, and a drop that skips that
    // question fails as well.
    RefPtr<Item> robot(new RobotItem());
    robot->SetPosition(static_cast<float>(can.x), static_cast<float>(can.y));
    float distanceSq = 0.0f;
    EXPECT_FALSE(can.GetDropDistance(*robot, distanceSq));
    EXPECT_FALSE(can.AcceptDrop(*robot, false, nullptr));
}

// A player puts an item on what the can shows: anywhere on its picture, as well as over its mouth.
TEST(TrashCan, TakesItemsPutOnItsPicture)
{
    // The can's picture, 66 x 96 at (377, 44) for the can at home: from 33 left to 32 right of
    // the can's point and from 25 above to 70 below it.
    const auto picture = test::SolidImage(66, 96, 0xFF808080u);
    // A named object, as the picture is meant to stay set until the test ends. It is declared
    // after the image it points to and so is destroyed before it.
    const test::PictureScope shown(IMAGE_RECYCLER_RIGHT_ID, picture.get());
    struct Row {
        const char* name;
        float dx;
        float dy;
        bool taken;
    };
    // These positions are all outside the mouth, whose band ends 20 below the can's point, so the
    // ones that are taken are taken for the picture alone. The picture's columns run from -33 to
    // -33 + 65 = 32 and its rows from -25 to -25 + 95 = 70.
    static const Row rows[] = {
        { "on its body below the mouth", 0.0f, 40.0f, true },
        { "on its right edge", 32.0f, 40.0f, true },
        { "just right of it", 33.0f, 40.0f, false },
        { "on its lowest row", 0.0f, 70.0f, true },
        { "just below it", 0.0f, 71.0f, false },
    };
    test::ItemWorldScope items;
    TrashCan can;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const RefPtr<Item> item(CreateItem(ItemType::Bacon));
        item->SetPosition(static_cast<float>(can.x) + row.dx, static_cast<float>(can.y) + row.dy);
        float distanceSq = -1.0f;
        EXPECT_EQ(can.GetDropDistance(*item, distanceSq), row.taken);
        if (row.taken) {
            EXPECT_NEAR(distanceSq, row.dx * row.dx + row.dy * row.dy, 0.01f);
        }
    }
}

TEST(TrashCan, AnItemFromAboveFallsInAtOnceOneFromBelowRisesToTheRimFirst)
{
    struct Row {
        const char* name;
        float dy;
        int32_t firstState;
    };
    // The rim is 10 pixels above the can's point. An item higher than that falls at once; one
    // exactly at the rim already counts as below and starts by rising.
    static const Row rows[] = {
        { "dropped above the rim", -20.0f, TrashCan::Falling },
        { "dropped just above the rim", -10.5f, TrashCan::Falling },
        { "dropped at the rim", -10.0f, TrashCan::Rising },
        { "dropped below the rim", 15.0f, TrashCan::Rising },
    };
    test::ItemWorldScope items;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TrashCan can;
        // Placed 8 pixels to the right, so that the rise also has to bring it to the middle.
        RefPtr<Item> item = MakeItem(ItemType::Bacon, static_cast<float>(can.x + 8), static_cast<float>(can.y) + row.dy);
        // A nonzero count, to show that the drop resets it.
        can.blinkCount = 30;
        RefPtr<Item> hand;
        ASSERT_TRUE(can.AcceptDrop(*item, true, &hand));
        EXPECT_TRUE(can.inCan.empty()) << "a test changes nothing";
        ASSERT_TRUE(can.AcceptDrop(*item, false, &hand));
        EXPECT_FALSE(hand);
        EXPECT_EQ(can.blinkCount, 0);
        EXPECT_EQ(item->motionState, row.firstState);
        if (row.firstState == TrashCan::Rising) {
            int32_t ticks = 0;
            // The limit of 100 ticks turns an item that gets stuck into a failed check instead of
            // an endless loop.
            while (item->motionState == TrashCan::Rising && ticks < 100) {
                const float before = item->y;
                can.Update();
                EXPECT_LE(item->y, before) << "never sinking while it rises";
                ++ticks;
            }
            EXPECT_EQ(item->motionState, TrashCan::Falling);
            // The rise must end exactly on the rim's middle, with no overshoot, before the state
            // changes to Falling.
            EXPECT_EQ(item->x, static_cast<float>(can.x)) << "it reaches the rim's middle";
            EXPECT_EQ(item->y, static_cast<float>(can.y - 10));
        }
        EXPECT_EQ(can.recycleCounter, 0);
        // Both ways into the can meet here: whatever the first state was, the item is now falling.
        float lastY = item->y;
        // The test's own RefPtr keeps the item readable after the can has dropped it from inCan.
        while (!can.inCan.empty()) {
            ASSERT_EQ(can.recycleCounter, 0) << "the recycling waits until the item has sunk in";
            can.Update();
            EXPECT_GT(item->y, lastY) << "falling";
            lastY = item->y;
        }
        EXPECT_GE(item->y, static_cast<float>(can.y + 19)) << "gone once it has sunk in";
        // The Update that removes the item also counts the first tick of the animation, which is
        // why the loop below starts at 2.
        EXPECT_EQ(can.recycleCounter, 1);
        for (int32_t tick = 2; tick < TrashCan::RecycleTicks; ++tick) {
            can.Update();
            ASSERT_EQ(can.recycleCounter, tick);
        }
        // The loop has brought the counter to 47, and this 48th tick sets it back to 0 instead of
        // to 48.
        can.Update();
        EXPECT_EQ(can.recycleCounter, 0) << "the animation runs 48 ticks";
    }
}

TEST(TrashCan, AWideItemShrinksWhileItFallsButNeverBelowAFifth)
{
    struct Row {
        const char* name;
        int32_t width;
        float dy;
        float scale;
    };
    // The full shrink fits a width of 30: 30 / 60 = 0.5 and 30 / 40 = 0.75, while 30 / 300 = 0.1
    // is held at 0.2. It sets in between 30 and 10 above the can's point. At 20 above, half of it
    // applies, so the item 60 wide has 1 - 0.5 * 0.5 = 0.75.
    static const Row rows[] = {
        { "30 wide keeps its size", 30, 10.0f, 1.0f },
        { "60 wide at the rim", 60, -10.0f, 0.5f },
        { "60 wide above the rim", 60, -30.0f, 1.0f },
        { "60 wide sunk in", 60, 10.0f, 0.5f },
        { "60 wide 30 above the sinking point", 60, -20.0f, 0.75f },
        { "40 wide 20 above the sinking point", 40, -10.0f, 0.75f },
        { "300 wide sunk in", 300, 10.0f, 0.2f },
    };
    TrashCan can;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        RefPtr<WideItem> item(new WideItem(row.width));
        item->SetPosition(static_cast<float>(can.x), static_cast<float>(can.y) + row.dy);
        // The item is not in the can: the scale depends on its bounds and height, not on its
        // motion state.
        EXPECT_FLOAT_EQ(can.FallScale(*item), row.scale);
    }
}

TEST(TrashCan, NothingComesOutOfTheCan)
{
    test::ItemWorldScope items;
    TrashCan can;
    RefPtr<Item> item = MakeItem(ItemType::Bacon, static_cast<float>(can.x), static_cast<float>(can.y - 20));
    // Dropped above the rim, so it is falling and still in inCan while the calls below try to get
    // it out.
    ASSERT_TRUE(can.AcceptDrop(*item, false, nullptr));
    EXPECT_FALSE(can.TakeItem(*item));
    EXPECT_FALSE(can.TakeItemAt(can.x, can.y - 20, false));
    std::vector<RefPtr<Item>> held;
    // The can does not report its contents as held items, even while one is still visible.
    can.CollectItems(held);
    EXPECT_TRUE(held.empty());
    // Clear empties the can at once, without waiting for the fall to end.
    can.Clear();
    EXPECT_TRUE(can.inCan.empty());
}

TEST(TrashCan, AnItemSinkingPastTheRimIsCutOffAtTheCansFront)
{
    // A 10 x 40 white bacon; without item coordinates its picture hangs from its position.
    struct Row {
        const char* name;
        int32_t dy;
        int32_t firstRow;
        int32_t rows;
    };
    // The can's front cuts at 15 below its point. A picture starting at 0 keeps rows 0 to 14,
    // which is 15 rows, and one starting at 10 keeps 10 to 14, which is 5. One starting at -50
    // ends at -11 and stays whole.
    static const Row rows[] = {
        { "still above the rim: whole", -50, -50, 40 },
        { "reaching into the can: only what is above the front", 0, 0, 15 },
        { "deep in: only its top", 10, 10, 5 },
    };
    test::ItemWorldScope items;
    MemoryImage bacon;
    // At 10 pixels wide it is below the width where shrinking starts, so the rows counted are
    // unscaled.
    bacon.SetBits(std::vector<uint32_t>(10 * 40, 0xFFFFFFFFu), 10, 40);
    const ResourceId baconPicture = GetItemTypeImageId(ItemType::Bacon);
    SetResourceGlobal(baconPicture, &bacon);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TrashCan can;
        RefPtr<Item> item = MakeItem(ItemType::Bacon, static_cast<float>(can.x), static_cast<float>(can.y + row.dy));
        // Put in by hand: AcceptDrop would let an item at or below the rim rise first, and an
        // Update would move it off the tested height.
        item->motionState = TrashCan::Falling;
        can.inCan.push_back(item);
        MemoryImage canvas;
        canvas.SetBits(std::vector<uint32_t>(500 * 200, 0xFF000000u), 500, 200);
        {
            Graphics g(&canvas);
            can.Draw(g);
        }
        std::vector<int32_t> litRows;
        const uint32_t* bits = canvas.GetBits();
        for (int32_t py = 0; py < 200; ++py) {
            // The column 5 to the right runs through the middle of the 10 pixel wide picture.
            if (bits[py * 500 + can.x + 5] != 0xFF000000u)
                litRows.push_back(py - can.y);
        }
        // Must stop the test here, as front() on an empty vector is undefined.
        ASSERT_FALSE(litRows.empty());
        EXPECT_EQ(litRows.front(), row.firstRow);
        EXPECT_EQ(static_cast<int32_t>(litRows.size()), row.rows);
    }
    // The global holds the address of a local image, so it is cleared before the image is
    // destroyed.
    ClearResourceGlobal(baconPicture);
}

TEST(TrashCan, AWideItemIsDrawnShrunkenAboutItsPosition)
{
    test::SoundApp app;
    test::ItemWorldScope items;
    MemoryImage bacon;
    bacon.SetBits(std::vector<uint32_t>(60 * 40, 0xFFFFFFFFu), 60, 40);
    const ResourceId baconPicture = GetItemTypeImageId(ItemType::Bacon);
    SetResourceGlobal(baconPicture, &bacon);
    TrashCan can;
    RefPtr<Item> item = MakeItem(ItemType::Bacon, static_cast<float>(can.x - 20), static_cast<float>(can.y - 30));
    item->motionState = TrashCan::Falling;
    can.inCan.push_back(item);
    // The two scales make sure of the setup: the same item is whole at 30 above the point and
    // halved at 10 above it, so the drawing below is of a shrunken item.
    ASSERT_FLOAT_EQ(can.FallScale(*item), 1.0f);
    item->SetPosition(static_cast<float>(can.x - 20), static_cast<float>(can.y - 10));
    ASSERT_FLOAT_EQ(can.FallScale(*item), 0.5f);
    MemoryImage canvas;
    canvas.SetBits(std::vector<uint32_t>(500 * 200, 0xFF000000u), 500, 200);
    {
        Graphics g(&canvas);
        can.Draw(g);
    }
    // Half of 60 x 40 from the position, cut off 15 below the can's point.
    const uint32_t* bits = canvas.GetBits();
    int32_t lit = 0;
    for (int32_t i = 0; i < 500 * 200; ++i)
        lit += bits[i] != 0xFF000000u ? 1 : 0;
    // The halved picture covers rows -10 to 9 from the can's point, so the cut at 15 does not
    // reach it and 30 * 20 = 600 pixels are lit.
    EXPECT_EQ(lit, 30 * 20);
    // The top left pixel is lit at the item's position, and the pixel 30 columns to the right, the
    // first past the halved width, is still black. The shrinking therefore keeps the top left
    // corner in place.
    EXPECT_NE(bits[(can.y - 10) * 500 + can.x - 20], 0xFF000000u);
    EXPECT_EQ(bits[(can.y - 10) * 500 + can.x + 10], 0xFF000000u);
    ClearResourceGlobal(baconPicture);
}

} // namespace Vorn
