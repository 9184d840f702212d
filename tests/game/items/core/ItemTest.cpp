/*
 * Exercises Item from creation through updates, powerups, geometry, cloning and effects, mostly by
 * setting public fields and reading them back. Geometry depends on two globals besides the item's
 * position: the picture registered for its type and the anchor in the installed ItemCoordsTable.
 * Tests that need a real picture set both through one scope object; others run with no picture,
 * and some install a table by hand and remove it at the end. Flashes and powerup levels count down
 * by one per Update call, so the timed tests count calls.
 */
#include "game/items/core/Item.h"

#include "game/items/core/ItemCoords.h"
#include "game/items/core/ItemTypes.h"
#include "game/resources/ResourceTable.h"

#include "VornAppFramework/graphics/MemoryImage.h"

#include "tests/game/items/core/MadeItems.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace Vorn {

// Google Test finds PrintTo through the namespace of the printed type, so this stays directly in
// Vorn and not in the unnamed namespace below. A failed comparison then shows a rectangle as (90,
// 35, 20 x 30).
static void PrintTo(const Rect& rect, std::ostream* os)
{
    *os << "(" << rect.x << ", " << rect.y << ", " << rect.width << " x " << rect.height << ")";
}

namespace {

// Shows a picture as an item type's picture, with the type's anchor at (ox, oy), for one scope.
class TypePictureScope {
public:
    // The type must be one the table has a record for, since the result of Edit is used unchecked.
    // The picture is borrowed, not copied, so it has to outlive the scope; declaring it first in
    // the test ensures that, because locals are destroyed in reverse order.
    TypePictureScope(int32_t itemType, MemoryImage& picture, int32_t ox, int32_t oy)
        : id(GetItemTypeImageId(itemType))
    {
        table.Edit(itemType)->ox = ox;
        table.Edit(itemType)->oy = oy;
        SetItemCoordsTable(&table);
        SetResourceGlobal(id, &picture);
    }
    // Both globals refer to objects that are about to die, the caller's picture and this object's
    // own table. Clearing them here also lets the next test start with no picture and no table.
    ~TypePictureScope()
    {
        ClearResourceGlobal(id);
        SetItemCoordsTable(nullptr);
    }
    // The installed table is a member of this very object, so a copy would not be the one in use,
    // and its destructor would clear the globals while the first scope still needed them.
    TypePictureScope(const TypePictureScope&) = delete;
    TypePictureScope& operator=(const TypePictureScope&) = delete;

    ItemCoordsTable table;

private:
    ResourceId id;
};

using test::MakeItem;

TEST(Item, StartsAsANewItemOfItsType)
{
    RefPtr<Item> item(CreateItem(ItemType::SmallFries));
    ASSERT_TRUE(item);
    // One reference in total once the RefPtr holds the new item, so releasing that pointer frees
    // it.
    EXPECT_EQ(item->GetRefCount(), 1);
    EXPECT_EQ(item->type, ItemType::SmallFries);
    EXPECT_EQ(item->displayType, ItemType::SmallFries);
    FPoint pos;
    item->GetPos(pos);
    EXPECT_EQ(pos.x, 0.0f);
    EXPECT_EQ(pos.y, 0.0f);
    EXPECT_EQ(item->variant, -1);
    EXPECT_EQ(item->slotIndex, -1);
    EXPECT_EQ(item->angerDecMult, -1.0f);
    EXPECT_EQ(item->powerupCount, 0);
    EXPECT_FALSE(item->IsFlashing());
    EXPECT_FALSE(item->IsHighlighted());
    EXPECT_TRUE(item->groupable && item->prunable && item->drawEffect && item->showPowerups);
    EXPECT_FALSE(item->IsComplex());
    EXPECT_TRUE(item->IsDroppable());
}

TEST(Item, OnlyItemTypesMakeItems)
{
    struct Row {
        int32_t type;
        bool made;
    };
    static const Row rows[] = {{-1, false}, {0, true}, {153, true}, {263, true}, {264, false}, {100000, false}};
    for (const Row& row : rows) {
        RefPtr<Item> item(CreateItem(row.type));
        EXPECT_EQ(static_cast<bool>(item), row.made) << row.type;
    }
    // CreateItem refuses a bad type with null, but a constructor cannot, so it falls back to type
    // 153 for both type and display type.
    RefPtr<Item> direct(new Item(264));
    EXPECT_EQ(direct->type, 153);
    EXPECT_EQ(direct->displayType, 153);
    // Bad values passed to the setters leave the item as it was; SetDisplayType also reports the
    // refusal by returning false.
    direct->SetType(-3);
    EXPECT_FALSE(direct->SetDisplayType(300));
    EXPECT_EQ(direct->type, 153);
    EXPECT_EQ(direct->displayType, 153);
}

TEST(Item, FlashBlinksInTwentyTickPhasesAndEndsDark)
{
    RefPtr<Item> item(CreateItem(ItemType::SmallFries));
    RefPtr<Item> part(CreateItem(ItemType::SmallFries));
    part->isPart = true;
    item->StartFlash();
    part->StartFlash();
    // Starting a flash lights nothing by itself; the first Update does.
    EXPECT_FALSE(item->IsFlashing());
    for (int32_t update = 1; update <= 100; ++update) {
        item->Update();
        part->Update();
        // Lit and dark phases alternate every 20 updates: lit for 1 to 20, dark for 21 to 40, and
        // so on. The third lit phase is one update short, because the countdown reaches 0 at
        // update 100 and a finished flash is dark. An item marked as a part stays dark throughout,
        // though it ages like the other.
        const bool lit = update <= 20 || (update >= 41 && update <= 60) || (update >= 81 && update <= 99);
        EXPECT_EQ(item->IsFlashing(), lit) << "after update " << update;
        EXPECT_EQ(item->IsHighlighted(), lit) << "after update " << update;
        EXPECT_FALSE(part->IsFlashing());
    }
    EXPECT_EQ(item->flashTicks, 0);
    EXPECT_EQ(item->age, 100);
    EXPECT_EQ(part->age, 100);

    item->StartFlash();
    item->Update();
    // Stopping in the middle of a lit phase takes effect at once, without waiting for another
    // Update.
    item->StopFlash();
    EXPECT_FALSE(item->IsFlashing());
    EXPECT_EQ(item->flashTicks, 0);
}

TEST(Item, PowerupsCountDownAndShortenTheHitRect)
{
    MemoryImage picture;
    picture.SetBits(std::vector<uint32_t>(20 * 30, 0xFF000000u), 20, 30);
    const TypePictureScope shown(ItemType::SmallFries, picture, 10, 15);
    RefPtr<Item> item = MakeItem(ItemType::SmallFries, 100.0f, 50.0f);

    item->AddPowerup(2, 500);
    EXPECT_EQ(item->powerupCount, 1);
    // A lower level for a held slot neither replaces the 500 nor adds to it. The next three calls
    // are ignored as well: a level of 0, and slots 6 and -1, which lie outside the valid 0 to 5.
    item->AddPowerup(2, 300);
    item->AddPowerup(4, 0);
    item->AddPowerup(6, 50);
    item->AddPowerup(-1, 50);
    EXPECT_EQ(item->powerupLevels, (std::array<int32_t, 6> {0, 0, 500, 0, 0, 0}));
    EXPECT_EQ(item->powerupCount, 1);
    Rect withIcons;
    item->GetHitRect(withIcons);
    // The corner is the position minus the anchor, (100 - 10, 50 - 15). While a powerup is held
    // the height is 60 instead of the picture's 30; the corner and width do not change.
    EXPECT_EQ(withIcons, Rect(90, 35, 20, 60));

    item->powerupBlink = 3;
    // After 499 updates the level is 500 - 499 = 1, so the powerup still counts; the next update
    // brings it to 0 and lowers powerupCount. The blink set to 3 runs out early on and stays at 0.
    for (int32_t update = 0; update < 499; ++update)
        item->Update();
    EXPECT_EQ(item->powerupCount, 1);
    EXPECT_EQ(item->powerupBlink, 0);
    item->Update();
    EXPECT_EQ(item->powerupCount, 0);
    EXPECT_EQ(item->powerupLevels[2], 0);
    Rect plain;
    item->GetHitRect(plain);
    EXPECT_EQ(plain, Rect(90, 35, 20, 30));
}

TEST(Item, ClearCopyAndMergePowerups)
{
    RefPtr<Item> item(CreateItem(ItemType::SmallFries));
    item->AddPowerup(1, 40);
    item->AddPowerup(3, 70);
    // Clearing a slot that is not held must not lower the count, or powerupCount would drift away
    // from the levels.
    item->ClearPowerup(0);
    EXPECT_EQ(item->powerupCount, 2);
    item->ClearPowerup(3);
    EXPECT_EQ(item->powerupCount, 1);
    EXPECT_EQ(item->powerupLevels[3], 0);

    RefPtr<Item> other(CreateItem(ItemType::SmallFries));
    other->AddPowerup(0, 90);
    other->AddPowerup(1, 20);
    other->AddPowerup(5, 60);

    // Merging keeps the larger level of a slot held on both sides and fills the others.
    RefPtr<Item> merged(CreateItem(ItemType::SmallFries));
    merged->AddPowerup(1, 40);
    merged->AddPowerup(5, 80);
    merged->powerupBlink = 9;
    // Slot 0 is filled with 90, slot 1 keeps 40 over 20, and slot 5 keeps 80 over 60. Merging also
    // resets the blink, here from 9 to 0.
    merged->MergePowerupsFrom(*other);
    EXPECT_EQ(merged->powerupLevels, (std::array<int32_t, 6> {90, 40, 0, 0, 0, 80}));
    EXPECT_EQ(merged->powerupCount, 3);
    EXPECT_EQ(merged->powerupBlink, 0);

    // Copying fills only the slots this item holds, and drops those the other lacks.
    RefPtr<Item> copied(CreateItem(ItemType::SmallFries));
    copied->AddPowerup(1, 5);
    copied->AddPowerup(2, 5);
    // Slot 1 is held by both and goes from 5 to 20. Slot 2 is dropped because the other item lacks
    // it, and slots 0 and 5 are not taken over because this item does not hold them.
    copied->CopyPowerupsFrom(*other);
    EXPECT_EQ(copied->powerupLevels, (std::array<int32_t, 6> {0, 20, 0, 0, 0, 0}));
    EXPECT_EQ(copied->powerupCount, 1);

    // It follows that an item with no powerups gains none by copying.
    RefPtr<Item> bare(CreateItem(ItemType::SmallFries));
    bare->CopyPowerupsFrom(*other);
    EXPECT_EQ(bare->powerupCount, 0);
}

TEST(Item, BoundsHaveAFortyPixelMinimumCentredOnThePicture)
{
    struct Row {
        const char* name;
        int32_t width;
        int32_t height;
        Rect bounds;
        Rect exact;
    };
    // The anchor is (10, 15) and the item stands at (100.9, 50.2): the picture's corner is (90, 35).
    static const Row rows[] = {
        {"20 x 30 widened both ways", 20, 30, Rect(80, 30, 40, 40), Rect(90, 35, 20, 30)},
        {"odd shortfall rounds toward zero", 39, 41, Rect(90, 35, 40, 41), Rect(90, 35, 39, 41)},
        {"exactly 40", 40, 40, Rect(90, 35, 40, 40), Rect(90, 35, 40, 40)},
        {"1 x 1", 1, 1, Rect(71, 16, 40, 40), Rect(90, 35, 1, 1)},
    };
    // Half of the shortfall from 40 is taken off the corner in whole pixels. For 20 x 30 that is
    // 10 and 5, giving (80, 30); for 1 x 1 it is 39 / 2 = 19, giving (71, 16). A width of 39 falls
    // short by 1, and 1 / 2 = 0 leaves the corner where it was.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        MemoryImage picture;
        picture.SetBits(std::vector<uint32_t>(static_cast<size_t>(row.width * row.height), 0xFF000000u), row.width,
                        row.height);
        const TypePictureScope shown(ItemType::SmallFries, picture, 10, 15);
        RefPtr<Item> item = MakeItem(ItemType::SmallFries, 100.9f, 50.2f);
        Rect bounds;
        item->GetBounds(bounds);
        EXPECT_EQ(bounds, row.bounds);
        Rect exact;
        item->GetRect(exact);
        EXPECT_EQ(exact, row.exact);
        // With this flag off, ContainsPoint answers for the widened bounds and not for the exact
        // picture rectangle.
        EXPECT_FALSE(ExactItemBounds);
        EXPECT_TRUE(item->ContainsPoint(row.bounds.x, row.bounds.y));
        // The right and bottom edges are exclusive: bounds starting at 80 and 40 wide contain x =
        // 80 to 119, but not 120.
        EXPECT_FALSE(item->ContainsPoint(row.bounds.x + row.bounds.width, row.bounds.y));
        EXPECT_FALSE(item->ContainsPoint(row.bounds.x, row.bounds.y + row.bounds.height));
        EXPECT_FALSE(item->ContainsPoint(row.bounds.x - 1, row.bounds.y));
    }
}

TEST(Item, AnUnloadedPictureHasNoPixels)
{
    RefPtr<Item> item = MakeItem(ItemType::SmallFries, 100.0f, 50.0f);
    Rect bounds;
    item->GetBounds(bounds);
    // No picture counts as 0 x 0 and no table as an anchor of (0, 0), so the full 40 pixels are
    // missing and the square starts 20 left of and above (100, 50). The item can still be found by
    // its bounds, though no pixel can be hit.
    EXPECT_EQ(bounds, Rect(80, 30, 40, 40));
    Rect exact;
    item->GetHitRect(exact);
    EXPECT_EQ(exact, Rect(100, 50, 0, 0));
    for (int32_t px = 99; px <= 101; ++px)
        EXPECT_FALSE(item->HitTest(px, 50)) << px;
}

TEST(Item, HitTestReadsThePictureAlpha)
{
    // A 3 x 2 picture; only alpha above 32 counts as a hit.
    MemoryImage picture;
    // Pixels are listed row by row with alpha in the top byte. 0x21 is 33 and just counts, while
    // 0x20 is 32 and does not; colour plays no part, as the white pixels with low alpha show.
    picture.SetBits({0xFF123456u, 0x21000000u, 0x20FFFFFFu,  //
                     0x00FFFFFFu, 0x80000000u, 0x01000000u},
                    3, 2);
    const TypePictureScope shown(ItemType::SmallFries, picture, 1, 1);
    RefPtr<Item> item = MakeItem(ItemType::SmallFries, 10.7f, 20.2f);
    struct Row {
        int32_t x;
        int32_t y;
        bool hit;
    };
    // The picture's corner is (9, 19).
    static const Row rows[] = {
        {9, 19, true}, {10, 19, true}, {11, 19, false}, {9, 20, false}, {10, 20, true}, {11, 20, false},
        {8, 19, false}, {12, 19, false}, {9, 18, false}, {10, 21, false},
    };
    // The last four rows lie one pixel beyond the left, right, top and bottom edges, where a
    // lookup without a range check would read outside the picture.
    for (const Row& row : rows)
        EXPECT_EQ(item->HitTest(row.x, row.y), row.hit) << row.x << ", " << row.y;
}

TEST(Item, PictureCornerTruncatesTowardZero)
{
    MemoryImage picture;
    picture.SetBits(std::vector<uint32_t>(4, 0xFF000000u), 2, 2);
    const TypePictureScope shown(ItemType::SmallFries, picture, 10, 15);
    struct Row {
        float x;
        float y;
        Point topLeft;
    };
    // The anchor is subtracted first and the difference truncated: 9.5 - 10 = -0.5 gives 0, and
    // 8.5 - 10 = -1.5 gives -1. Rounding down instead would give -1 and -2, shifting items that
    // hang over the left or top edge by a pixel.
    static const Row rows[] = {
        {10.0f, 15.0f, Point(0, 0)}, {10.9f, 15.9f, Point(0, 0)}, {9.5f, 14.5f, Point(0, 0)},
        {8.5f, 13.0f, Point(-1, -2)}, {-0.25f, 0.0f, Point(-10, -15)},
    };
    for (const Row& row : rows) {
        RefPtr<Item> item = MakeItem(ItemType::SmallFries, row.x, row.y);
        Point topLeft;
        item->GetImageTopLeft(topLeft);
        EXPECT_EQ(topLeft, row.topLeft) << row.x << ", " << row.y;
        // The extent above the position is the anchor's y, whatever the position is.
        EXPECT_EQ(item->GetTopExtent(), 15);
    }
    RefPtr<Item> item = MakeItem(ItemType::SmallFries, 1.0f, 2.0f);
    // The distance stays squared: 3 * 3 + 4 * 4 = 25, with no square root taken.
    EXPECT_EQ(item->DistanceSqTo(FPoint(4.0f, -2.0f)), 25.0f);
}

TEST(Item, OverlapsByBoundsWithMargin)
{
    // Unloaded pictures: every item is a 40 x 40 square centred on its position.
    RefPtr<Item> a = MakeItem(ItemType::SmallFries, 100.0f, 100.0f);
    struct Row {
        float x;
        int32_t margin;
        bool overlaps;
    };
    // Two such squares overlap when their centres are less than 40 + 2 * margin apart, as the
    // margin counts for both items. A margin of 1 therefore accepts 41 and rejects 42. Negative
    // margins shrink the squares: -10 leaves a limit of 20, and -20 leaves nothing to overlap.
    static const Row rows[] = {
        {139.0f, 0, true}, {140.0f, 0, false}, {140.0f, 1, true}, {141.0f, 1, true}, {142.0f, 1, false},
        {90.0f, -10, true}, {90.0f, -20, false},
    };
    for (const Row& row : rows) {
        RefPtr<Item> b = MakeItem(ItemType::SmallFries, row.x, 100.0f);
        EXPECT_EQ(a->Overlaps(*b, row.margin), row.overlaps) << row.x << " margin " << row.margin;
    }
}

TEST(Item, CoordinateSetsChooseTheDisplayType)
{
    ItemCoordsTable table;
    table.SetDisplayType("tray", ItemType::SmallFries, 101);
    // 999 is stored without complaint; the value is only turned down when an item tries to use it.
    table.SetDisplayType("broken", ItemType::SmallFries, 999);
    SetItemCoordsTable(&table);
    RefPtr<Item> item(CreateItem(ItemType::SmallFries));

    EXPECT_TRUE(item->SetCoordSet("tray", ""));
    EXPECT_EQ(item->coordSet, "tray");
    EXPECT_EQ(item->displayType, 101);
    EXPECT_EQ(item->type, ItemType::SmallFries);
    // The second argument names the set the item must be in for the change to happen. The item is
    // in "tray", not "counter", so nothing changes here, while the later call that names "tray"
    // goes through.
    EXPECT_FALSE(item->SetCoordSet("belt", "counter"));
    EXPECT_EQ(item->coordSet, "tray");
    EXPECT_FALSE(item->SetCoordSet("tray", "Tray"));
    EXPECT_TRUE(item->SetCoordSet("belt", "tray"));
    EXPECT_EQ(item->coordSet, "belt");
    // "belt" has no entry in the table, so the lookup returns the item's own type and the display
    // type goes back from 101. The calls in this test return true exactly when the display type
    // changes.
    EXPECT_EQ(item->displayType, ItemType::SmallFries);
    EXPECT_FALSE(item->SetCoordSet("belt", ""));
    // A value that names no type keeps the type's own picture.
    EXPECT_FALSE(item->SetCoordSet("broken", ""));
    EXPECT_EQ(item->displayType, ItemType::SmallFries);
    SetItemCoordsTable(nullptr);
}

TEST(Item, TheHotPointIsThePositionPlusTheTypesCopyOriginOffset)
{
    ItemCoordsTable table;
    // A record that copies another with another anchor: the offset is source origin minus own.
    ItemCoords& copied = *table.Edit(ItemType::SmallFries);
    copied.ox = 20;
    copied.oy = 30;
    copied.copyOriginOffsetX = 7;
    copied.copyOriginOffsetY = -3;
    table.Edit(ItemType::LargeFries)->ox = 25;
    SetItemCoordsTable(&table);
    struct Row {
        const char* name;
        int32_t type;
        FPoint expected;
    };
    // Only the copy offset is added: 100 + 7 and 50 - 3 for the first row. The anchors must stay
    // out of the sum, which is why the second type has an ox of 25 and still expects its bare
    // position.
    const Row rows[] = {
        {"a copying type", ItemType::SmallFries, FPoint(107.0f, 47.0f)},
        {"a type that copies nothing", ItemType::LargeFries, FPoint(100.0f, 50.0f)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        RefPtr<Item> item = MakeItem(row.type, 100.0f, 50.0f);
        // The display type plays no part.
        item->SetDisplayType(ItemType::LargeCola);
        FPoint hot;
        item->GetHotPoint(hot);
        EXPECT_FLOAT_EQ(hot.x, row.expected.x);
        EXPECT_FLOAT_EQ(hot.y, row.expected.y);
    }
    SetItemCoordsTable(nullptr);
}

TEST(Item, CloneKeepsPlaceAndPowerupsButNotOrderDetails)
{
    RefPtr<Item> item = MakeItem(ItemType::SmallCola, 12.5f, -3.25f);
    item->SetDisplayType(93);
    item->velocityX = 1.5f;
    item->slotIndex = 4;
    item->secondary = true;
    item->angerDecMult = 0.5f;
    item->AddPowerup(3, 77);
    item->powerupBlink = 6;
    item->name = "Fizz";
    item->variant = 2;
    item->layer = 5;
    item->coordSet = "tray";
    item->StartFlash();
    // This single update takes the powerup level from 77 to 76 before the clone is made, and the
    // copy must carry the current level, not the one first added.
    item->Update();

    RefPtr<Item> copy(item->Clone());
    EXPECT_EQ(copy->GetRefCount(), 1);
    EXPECT_EQ(copy->type, ItemType::SmallCola);
    EXPECT_EQ(copy->displayType, 93);
    EXPECT_EQ(copy->x, 12.5f);
    EXPECT_EQ(copy->y, -3.25f);
    EXPECT_EQ(copy->velocityX, 1.5f);
    EXPECT_EQ(copy->slotIndex, 4);
    EXPECT_TRUE(copy->secondary);
    EXPECT_EQ(copy->angerDecMult, 0.5f);
    EXPECT_EQ(copy->powerupLevels, (std::array<int32_t, 6> {0, 0, 0, 76, 0, 0}));
    EXPECT_EQ(copy->powerupCount, 1);
    // The update before the clone counted the blink down from 6.
    EXPECT_EQ(copy->powerupBlink, 5);
    // From here on the copy is checked against the values of a new item: name, variant, layer,
    // coordinate set, flash and age are not carried over.
    EXPECT_TRUE(copy->name.empty());
    EXPECT_EQ(copy->variant, -1);
    EXPECT_EQ(copy->layer, 0);
    EXPECT_TRUE(copy->coordSet.empty());
    EXPECT_FALSE(copy->IsFlashing());
    EXPECT_EQ(copy->age, 0);
    // The copy gets the effect of its display type, a large soda's bubbles.
    ASSERT_TRUE(copy->effect);
    EXPECT_EQ(copy->effect->width, 20);
    EXPECT_EQ(copy->effect->height, 34);
    // The copy still matches its source although name and variant now differ.
    EXPECT_TRUE(copy->Matches(*item));
    EXPECT_TRUE(copy->IsSameKind(*item));
}

TEST(Item, EffectsByDisplayType)
{
    struct Row {
        int32_t type;
        bool bubbles;
        bool steam;
    };
    // Bubbles are an object held in effect, while steam is only a flag, so a steaming type leaves
    // effect empty.
    static const Row rows[] = {{92, true, false}, {99, true, false}, {131, false, true}, {152, false, true},
                               {100, false, false}, {153, false, false}};
    for (const Row& row : rows) {
        RefPtr<Item> item(CreateItem(row.type));
        item->CreateEffect();
        EXPECT_EQ(static_cast<bool>(item->effect), row.bubbles) << row.type;
        EXPECT_EQ(item->steam, row.steam) << row.type;
    }
    RefPtr<Item> soda(CreateItem(92));
    soda->CreateEffect();
    BubbleSystem* first = soda->effect.Get();
    // A repeated call keeps the existing bubble system, so asking again does not restart the
    // effect.
    soda->CreateEffect();
    EXPECT_EQ(soda->effect.Get(), first);
    EXPECT_EQ(first->xMin, 16);
    EXPECT_EQ(first->topY, 25);
}

TEST(Item, NamesCompareWithoutCase)
{
    RefPtr<Item> item(CreateItem(ItemType::SmallFries));
    item->name = "BigFries";
    EXPECT_TRUE(item->HasName("bigfries"));
    EXPECT_TRUE(item->HasName("BIGFRIES"));
    // The whole name has to match, so a prefix is not enough.
    EXPECT_FALSE(item->HasName("BigFrie"));
    EXPECT_FALSE(item->HasName(""));
}

} // namespace
} // namespace Vorn
