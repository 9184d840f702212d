/*
 * Covers a group that holds children without dish rules, a robot whose picture cel follows its
 * heading, and a sampler tray whose samples are taken and refilled over time. Small pictures built
 * in memory are published as resources for one scope, coordinates come from a table installed the
 * same way, and a recording board receives the sparkle effects. Drawing tests paint on a black
 * canvas and then collect the pixels that are no longer black.
 */
#include "game/items/dishes/GroupItem.h"
#include "game/items/dishes/RobotItem.h"
#include "game/items/dishes/SamplerItem.h"
#include "game/items/dishes/SandwichItem.h"

#include "tests/game/items/dishes/DishTestSupport.h"

#include "game/items/core/ItemTypes.h"
#include "game/resources/ResourceTable.h"

#include "VornAppFramework/graphics/Graphics.h"
#include "VornAppFramework/graphics/MemoryImage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace Vorn {

namespace {

using namespace DishTestSupport;

// Shows a picture as a resource for one scope.
class PictureScope {
public:
    // Publishes the picture's address, so the picture has to be declared before this scope.
    // Objects are destroyed in reverse order, which clears the resource before the picture goes.
    PictureScope(ResourceId resource, MemoryImage& picture)
        : id(resource)
    {
        SetResourceGlobal(id, &picture);
    }
    ~PictureScope() { ClearResourceGlobal(id); }
    PictureScope(const PictureScope&) = delete;
    PictureScope& operator=(const PictureScope&) = delete;

private:
    ResourceId id;
};

// A picture of the size, opaque only at the listed pixels.
void MakePicture(MemoryImage& picture, int32_t width, int32_t height, const std::vector<Point>& opaque = {})
{
    // Pixels are stored row by row, so a point lands at y * width + x: (30, 19) in a 31 by 20
    // picture is 19 * 31 + 30 = 619, the last of 620. Points must lie inside the picture, or the
    // write hits another row or runs past the vector.
    std::vector<uint32_t> bits(static_cast<size_t>(width) * static_cast<size_t>(height), 0x00000000u);
    for (const Point& p : opaque)
        bits[static_cast<size_t>(p.y) * static_cast<size_t>(width) + static_cast<size_t>(p.x)] = 0xFF102030u;
    picture.SetBits(bits, width, height);
}

// A picture of the size filled with one colour.
void FillPicture(MemoryImage& picture, int32_t width, int32_t height, uint32_t colour)
{
    picture.SetBits(std::vector<uint32_t>(static_cast<size_t>(width) * static_cast<size_t>(height), colour), width,
                    height);
}

// The canvas pixels that are not black, as (x, y) points.
std::vector<Point> LitPixels(MemoryImage& canvas)
{
    // Points are gathered top to bottom and left to right within a row. Tests depend on this order
    // when they read the first point or compare whole lists.
    std::vector<Point> lit;
    for (int32_t py = 0; py < canvas.GetHeight(); ++py) {
        for (int32_t px = 0; px < canvas.GetWidth(); ++px) {
            // Masking off the alpha byte makes the opaque black background 0xFF000000 count as
            // unlit.
            if ((GetImagePixel(canvas, px, py) & 0x00FFFFFFu) != 0)
                lit.push_back(Point(px, py));
        }
    }
    return lit;
}

struct Sparkle {
    int32_t kind;
    uint32_t colour;
    int32_t lifetime;
    FPoint at;
    float motionX;
    float motionY;
};

struct SparkleLine {
    FPoint from;
    FPoint to;
    int32_t lifetime;
    uint32_t colour;
    float spacing;
};

// Stores the arguments of each call by value, so they can be read long after the call. Samplers
// hold a pointer to the board, so a test declares the board first.
class RecordingBoard : public SamplerBoard {
public:
    void AddSparkleLine(const FPoint& from, const FPoint& to, int32_t lifetime, uint32_t colour,
                        float spacing) override
    {
        lines.push_back({from, to, lifetime, colour, spacing});
    }
    void AddParticle(int32_t kind, uint32_t colour, int32_t lifetime, const FPoint& at, float motionX,
                     float motionY) override
    {
        sparkles.push_back({kind, colour, lifetime, at, motionX, motionY});
    }

    std::vector<SparkleLine> lines;
    std::vector<Sparkle> sparkles;
};

} // namespace

// AddItem turns the bun away even from an empty group, and AddChild is the way in. A child added
// like this is neither tallied nor marked as a part, so neither of those tells that an item is in
// a group.
TEST(GroupItem, ChangesOnlyThroughAddChild)
{
    RefPtr<GroupItem> group(new GroupItem());
    EXPECT_EQ(group->type, ItemType::Group);
    RefPtr<Item> bun(CreateItem(ItemType::BottomBun));
    EXPECT_FALSE(group->AddItem(*bun, true));
    EXPECT_TRUE(group->children.empty());

    group->AddChild(*bun);
    EXPECT_EQ(PartTypes(*group), (std::vector<int32_t> {ItemType::BottomBun}));
    EXPECT_EQ(group->tally.total, 0) << "a group keeps no tally";
    EXPECT_FALSE(bun->isPart);
}

TEST(GroupItem, UpdatesAndLaysOutEveryChildWhichKeepsItsPlace)
{
    CoordsScope coords;
    coords.Edit(ItemType::BottomBun).height = 8;
    RefPtr<SandwichItem> sandwich =
        BuildDish(RefPtr<SandwichItem>(new SandwichItem()), {ItemType::BottomBun, ItemType::BeefPatty});
    sandwich->SetPosition(30.0f, 40.0f);
    RefPtr<Item> cheese(CreateItem(ItemType::Cheese));
    cheese->SetPosition(5.0f, 6.0f);
    RefPtr<GroupItem> group(new GroupItem());
    group->AddChild(*sandwich);
    group->AddChild(*cheese);

    // Moving the patty away gives Arrange something to correct. The sandwich stacks it again on
    // the bun of height 8, at y = -8, while the group leaves its own children where they are.
    sandwich->children[1]->SetPosition(99.0f, 99.0f);
    group->Arrange();
    EXPECT_EQ(PartSpots(*sandwich), (std::vector<Spot> {{0, 0}, {0, -8}}));
    EXPECT_EQ(PartSpots(*group), (std::vector<Spot> {{30, 40}, {5, 6}}));

    const int32_t age = cheese->age;
    group->Update();
    EXPECT_EQ(cheese->age, age + 1);
}

TEST(GroupItem, ACopyKeepsTheChildrenAndTheClip)
{
    RefPtr<GroupItem> group(new GroupItem());
    RefPtr<Item> cheese(CreateItem(ItemType::Cheese));
    group->AddChild(*cheese);
    group->clipped = true;
    group->clipRect = Rect(1, 2, 30, 40);
    RefPtr<Item> copy(group->Clone());
    auto& copied = static_cast<GroupItem&>(*copy);
    EXPECT_EQ(copied.type, ItemType::Group);
    EXPECT_TRUE(copied.clipped);
    EXPECT_EQ(copied.clipRect, Rect(1, 2, 30, 40));
    ASSERT_EQ(copied.children.size(), 1u);
    // The child is a new object of the same type, so the copy does not share the first group's
    // cheese.
    EXPECT_NE(copied.children[0].Get(), cheese.Get());
    EXPECT_EQ(copied.children[0]->type, ItemType::Cheese);
}

TEST(RobotItem, TheHeadingChoosesTheCel)
{
    RefPtr<RobotItem> robot(new RobotItem());
    robot->direction = 5;
    robot->SetDirection(0.0f);
    EXPECT_EQ(robot->direction, 0) << "no picture yet: no cels to choose from";

    MemoryImage strip;
    MakePicture(strip, 12 * 10, 20);
    strip.columns = 12;
    const PictureScope shown(IMAGE_CHEFBOT_ROTATE_ID, strip);
    struct Row {
        float degrees;
        int32_t cel;
    };
    // The heading is turned by 60 degrees, brought into the range from 0 up to 360 and divided by
    // 360 / 12 = 30 degrees per cel, dropping the fraction. For -500 that is -440, then 280, and
    // 280 / 30 gives cel 9.
    static const Row rows[] = {
        {0.0f, 2},    // 60 degrees round
        {-90.0f, 11}, // -30 is 330
        {-60.0f, 0},
        {299.0f, 11}, // 359
        {301.0f, 0},  // 361: a full turn and one degree
        {-500.0f, 9}, // -440 is 280 after whole turns
        {820.0f, 5},  // 880 is 160
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.degrees);
        robot->SetDirection(row.degrees * 3.14159265f / 180.0f);
        EXPECT_EQ(robot->direction, row.cel);
    }
}

// The cel's corner lies 28 left of and 56 above the position: 100.5 - 28 = 72.5, kept as 72, and
// 200 - 56 = 144. A strip 40 wide in 4 columns has cels 10 wide. The hit at (75, 149) is cel pixel
// (3, 5), while (87, 149) would be strip pixel (15, 5), which is opaque but belongs to the second
// cel.
TEST(RobotItem, BoundsAndHitsFollowTheCelAboveTheBase)
{
    MemoryImage strip;
    MakePicture(strip, 4 * 10, 20, {{3, 5}, {15, 5}});
    strip.columns = 4;
    const PictureScope shown(IMAGE_CHEFBOT_ROTATE_ID, strip);
    RefPtr<RobotItem> robot(new RobotItem());
    robot->SetPosition(100.5f, 200.0f);
    Rect bounds;
    robot->GetBounds(bounds);
    EXPECT_EQ(bounds, Rect(72, 144, 10, 20));
    EXPECT_TRUE(robot->HitTest(75, 149));
    EXPECT_FALSE(robot->HitTest(76, 149));
    EXPECT_FALSE(robot->HitTest(87, 149)) << "beyond the first cel";
    EXPECT_FALSE(robot->IsDroppable());
}

// The count is held between 0 and 8 in both directions: adding 10 stops at 8, and adding -20 to 7
// stops at 0.
TEST(SamplerItem, TakesAndAddsSamplesUpToEight)
{
    RefPtr<SamplerItem> sampler(new SamplerItem(nullptr));
    EXPECT_EQ(sampler->sampleType, ItemType::Treat);
    EXPECT_FALSE(sampler->TakeSample());
    sampler->AddSamples(10);
    EXPECT_EQ(sampler->samples, 8);
    EXPECT_TRUE(sampler->TakeSample());
    EXPECT_EQ(sampler->samples, 7);
    sampler->AddSamples(-20);
    EXPECT_EQ(sampler->samples, 0);
    EXPECT_FALSE(sampler->IsDroppable());
}

TEST(SamplerItem, ARefillFliesTwentyTicksThenLandsAndSparkles)
{
    CoordsScope coords;
    coords.Edit(ItemType::Sampler).ox = 10;
    coords.Edit(ItemType::Sampler).oy = 4;
    RecordingBoard board;
    RefPtr<SamplerItem> sampler(new SamplerItem(&board));
    sampler->SetPosition(110.0f, 54.0f);
    // With seven samples on the tray, only one of the three sent has room. The landing therefore
    // adds 1, and lastAdded reports that number and not the 3.
    sampler->AddSamples(7);
    sampler->StartRefill(FPoint(300.0f, 250.0f), 3);
    EXPECT_EQ(sampler->refillTicks, 20);
    ASSERT_EQ(board.lines.size(), 1u);
    // From the start to the tray's landing point, 42 right and 9 down of its corner (100, 50).
    EXPECT_EQ(board.lines[0].from.x, 300.0f);
    EXPECT_EQ(board.lines[0].from.y, 250.0f);
    EXPECT_EQ(board.lines[0].to.x, 142.0f);
    EXPECT_EQ(board.lines[0].to.y, 59.0f);
    EXPECT_EQ(board.lines[0].lifetime, 20);
    EXPECT_EQ(board.lines[0].colour, 0xFF8888u);
    EXPECT_EQ(board.lines[0].spacing, 5.0f);
    // Ten of the twenty ticks is the midpoint of a straight line: (300 + 142) / 2 = 221 and (250 +
    // 59) / 2 = 154.5.
    const FPoint halfway = sampler->RefillPoint(10);
    EXPECT_EQ(halfway.x, 221.0f);
    EXPECT_EQ(halfway.y, 154.5f);

    // Nothing is credited while the refill is in flight. The twentieth update lands it and also
    // starts the sparkle countdown.
    for (int32_t tick = 0; tick < 19; ++tick)
        sampler->Update();
    EXPECT_EQ(sampler->samples, 7);
    sampler->Update();
    EXPECT_EQ(sampler->samples, 8);
    EXPECT_EQ(sampler->lastAdded, 1);
    EXPECT_EQ(sampler->sparkleTicks, 139);
    EXPECT_EQ(sampler->refillTicks, 0);

    // Sparkles rise from the tray's bottom on the even ticks above 100: 138 down to 102.
    for (int32_t tick = 0; tick < 139; ++tick)
        sampler->Update();
    EXPECT_EQ(sampler->sparkleTicks, 0);
    // One sparkle on each even tick from 138 to 102 gives (138 - 102) / 2 + 1 = 19.
    EXPECT_EQ(board.sparkles.size(), 19u);
    for (const Sparkle& sparkle : board.sparkles) {
        EXPECT_EQ(sparkle.kind, 1);
        EXPECT_EQ(sparkle.colour, 0xFF8888u);
        EXPECT_EQ(sparkle.lifetime, 50);
        EXPECT_EQ(sparkle.motionX, 0.0f);
        EXPECT_GE(sparkle.motionY, 0.2f);
        EXPECT_LE(sparkle.motionY, 0.4f);
    }
}

// A tray has one refill in flight at a time. Starting another lands the first at once, and only
// then is the room checked. That order decides the last case: 3 + 3 makes 6, the pending 2 fill
// the tray to 8, and the new refill of 4 never starts.
TEST(SamplerItem, AFullTrayStartsNoRefillAndASecondRefillLandsTheFirst)
{
    RecordingBoard board;
    RefPtr<SamplerItem> full(new SamplerItem(&board));
    full->AddSamples(8);
    full->StartRefill(FPoint(0.0f, 0.0f), 2);
    EXPECT_EQ(full->refillTicks, 0);
    EXPECT_TRUE(board.lines.empty());

    RefPtr<SamplerItem> sampler(new SamplerItem(nullptr));
    sampler->StartRefill(FPoint(0.0f, 0.0f), 3);
    sampler->Update();
    sampler->StartRefill(FPoint(5.0f, 5.0f), 2);
    EXPECT_EQ(sampler->samples, 3);
    EXPECT_EQ(sampler->refillTicks, 20);
    EXPECT_EQ(sampler->refillAmount, 2);
    EXPECT_EQ(sampler->refillFromX, 5.0f);

    sampler->AddSamples(3);
    sampler->StartRefill(FPoint(0.0f, 0.0f), 4);
    EXPECT_EQ(sampler->samples, 8) << "the landing filled the tray";
    EXPECT_EQ(sampler->refillTicks, 0);
}

// An odd surplus puts its extra pixel on the right and below: 40 - 31 = 9 splits into 4 left and 5
// right, and 40 - 25 = 15 into 7 above and 8 below. HitTest ignores this padding and reads the
// picture, so (131, 69) misses although it lies inside the bounds.
TEST(SamplerItem, BoundsCoverTheTrayAtLeastFortyPixelsAndHitsItsPixels)
{
    CoordsScope coords;
    coords.Edit(ItemType::Sampler).ox = 10;
    coords.Edit(ItemType::Sampler).oy = 4;
    MemoryImage tray;
    MakePicture(tray, 31, 20, {{0, 0}, {30, 19}});
    const PictureScope shown(IMAGE_SNACKTRAY_PLATE_ID, tray);
    RefPtr<SamplerItem> sampler(new SamplerItem(nullptr));
    sampler->SetPosition(110.0f, 54.0f);
    Rect bounds;
    sampler->GetBounds(bounds);
    // The tray's corner is (100, 50): 31 wide grows to 40 with 4 more on the left, 25 high
    // (5 above the tray) to 40 with 7 more on top.
    EXPECT_EQ(bounds, Rect(96, 38, 40, 40));
    EXPECT_TRUE(sampler->HitTest(100, 50));
    EXPECT_TRUE(sampler->HitTest(130, 69));
    EXPECT_FALSE(sampler->HitTest(101, 50));
    EXPECT_FALSE(sampler->HitTest(131, 69));
}

// The clip rectangle is relative to the group's position: canvas pixel (5, 5) stays lit although
// the rectangle covers only 0 to 3. It leaves 4 * 4 = 16 of the 100 pixels.
TEST(GroupItem, DrawsItsChildrenClippedWhenAsked)
{
    CoordsScope coords;
    MemoryImage square;
    FillPicture(square, 10, 10, 0xFFFFFFFFu);
    const PictureScope shown(GetItemTypeImageId(ItemType::Cheese), square);
    RefPtr<GroupItem> group(new GroupItem());
    RefPtr<Item> cheese(CreateItem(ItemType::Cheese));
    group->AddChild(*cheese);
    group->SetPosition(5.0f, 5.0f);
    struct Row {
        const char* name;
        bool clipped;
        size_t lit;
    };
    static const Row rows[] = {
        {"unclipped", false, 100u},
        {"clipped to 4 x 4 at the position", true, 16u},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        group->clipped = row.clipped;
        group->clipRect = Rect(0, 0, 4, 4);
        MemoryImage canvas;
        FillPicture(canvas, 30, 30, 0xFF000000u);
        Graphics g(&canvas);
        group->Draw(g);
        const std::vector<Point> lit = LitPixels(canvas);
        EXPECT_EQ(lit.size(), row.lit);
        ASSERT_FALSE(lit.empty());
        EXPECT_EQ(lit.front(), Point(5, 5));
    }
}

TEST(RobotItem, DrawsTheCelOfItsDirection)
{
    // Four 2 x 2 cels side by side, each a colour of its own.
    const uint32_t colours[] = {0xFF110000u, 0xFF002200u, 0xFF000033u, 0xFF444444u};
    MemoryImage strip;
    std::vector<uint32_t> bits(8 * 2);
    // The remainder is the column and halving it gives the cel, in both pixel rows: i = 13 is
    // column 5, which belongs to cel 2.
    for (size_t i = 0; i < bits.size(); ++i)
        bits[i] = colours[(i % 8) / 2];
    strip.SetBits(bits, 8, 2);
    strip.columns = 4;
    const PictureScope shown(IMAGE_CHEFBOT_ROTATE_ID, strip);
    RefPtr<RobotItem> robot(new RobotItem());
    robot->SetPosition(30.0f, 60.0f);
    robot->direction = 2;
    MemoryImage canvas;
    FillPicture(canvas, 40, 40, 0xFF000000u);
    Graphics g(&canvas);
    robot->Draw(g);
    EXPECT_EQ(GetImagePixel(canvas, 2, 4), colours[2]);
    EXPECT_EQ(GetImagePixel(canvas, 3, 5), colours[2]);
    EXPECT_EQ(LitPixels(canvas).size(), 4u) << "only the cel, at 28 left of and 56 above the position";
}

TEST(SamplerItem, DrawsItsSamplesInRowsAndBlinksThemAfterARefill)
{
    CoordsScope coords;
    MemoryImage dot;
    FillPicture(dot, 1, 1, 0xFFFFFFFFu);
    const PictureScope sampleShown(GetItemTypeImageId(ItemType::Treat), dot);
    RefPtr<SamplerItem> sampler(new SamplerItem(nullptr));
    sampler->showTray = false;
    struct Row {
        int32_t samples;
        int32_t sparkleTicks;
        std::vector<Point> dots;
    };
    // Four samples stand two to a row, each 16 left of and 8 below the one before; five are packed
    // closer, four in the first row in steps of 6 and 3. The second row starts 30 right of and 4
    // below the first. With 15 sparkle ticks left the samples are hidden, and with 25 they show.
    static const Row rows[] = {
        {1, 0, {{40, 5}}},
        {4, 0, {{40, 5}, {24, 13}, {70, 9}, {54, 17}}},
        {5, 0, {{40, 5}, {34, 8}, {28, 11}, {22, 14}, {70, 9}}},
        {2, 15, {}},          // dark phase of the blink
        {2, 25, {{40, 5}, {24, 13}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.samples);
        sampler->samples = row.samples;
        sampler->sparkleTicks = row.sparkleTicks;
        MemoryImage canvas;
        FillPicture(canvas, 100, 40, 0xFF000000u);
        Graphics g(&canvas);
        sampler->Draw(g);
        // The table lists the dots row by row on the tray, while LitPixels returns them by y and
        // then x, so a sorted copy is compared.
        std::vector<Point> dots = row.dots;
        std::sort(dots.begin(), dots.end(), [](const Point& a, const Point& b) {
            return a.y != b.y ? a.y < b.y : a.x < b.x;
        });
        EXPECT_EQ(LitPixels(canvas), dots);
    }
}

} // namespace Vorn
