/*
 * Tests how a toaster takes raw items, counts their ticks, turns them into toast in place and
 * gives them out. Items are dropped at fixed offsets from the toaster's point, because the side of
 * the drop picks the slot. AcceptDrop's second argument asks what a drop would do without doing
 * it, and its third receives whatever comes out. Several tests write the elapsed and total arrays
 * directly, so that one Update carries a slot over its end instead of 250. AutoSendScope switches
 * a drop to the right-click rules, which differ in slot choice and in what may come out.
 */
#include "game/board/stations/Toaster.h"

#include "game/board/stations/FillingStation.h"
#include "game/board/stations/StationPresets.h"

#include "game/items/core/ComplexItem.h"
#include "game/items/core/ItemTypes.h"
#include "game/items/dishes/ItemHelpers.h"
#include "game/items/dishes/ToasterItem.h"

#include "tests/game/board/BoardFixtures.h"
#include "tests/game/board/BoardInputSupport.h"
#include "tests/game/board/BoardTestSupport.h"
#include "tests/game/board/StationHelpers.h"

#include "VornAppFramework/graphics/Graphics.h"
#include "VornAppFramework/graphics/MemoryImage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <vector>

namespace Vorn {

namespace {

// With this point the toaster's corner lies at (240, 187), and every drawing or position
// expectation below is measured from that corner.
constexpr int32_t ToasterX = 300;
constexpr int32_t ToasterY = 200;

RefPtr<Toaster> MakeToaster()
{
    // No board is attached here; a test that needs one calls OnAddedToBoard itself.
    RefPtr<Toaster> toaster(new Toaster());
    toaster->SetPosition(ToasterX, ToasterY);
    return toaster;
}

// An item of the type offered dx pixels right of the toaster's point.
RefPtr<Item> Offered(int32_t type, int32_t dx = 0)
{
    // The default dx of 0 puts the item on the toaster's own x, which counts as the right half, so
    // a plain Offered item aims at the right slot.
    RefPtr<Item> item(CreateItem(type));
    item->SetPosition(static_cast<float>(ToasterX + dx), static_cast<float>(ToasterY));
    return item;
}

using test::Tick;

// The slot of the toaster that holds the item; -1 when none does.
int32_t SlotOf(const Toaster& toaster, const Item& item)
{
    // Compares addresses, not types, so two breads in the two slots are told apart.
    for (int32_t slot = 0; slot < Toaster::SlotCount; ++slot) {
        if (toaster.slotItems[static_cast<size_t>(slot)].Get() == &item)
            return slot;
    }
    return -1;
}

// Drops the raw item and toasts it until done.
RefPtr<Item> ToastInto(Toaster& toaster, int32_t rawType, int32_t dx)
{
    // The caller gets the same object back after it has toasted, since the toaster changes the
    // item's type in place. That lets a test compare this pointer with whatever later comes out.
    RefPtr<Item> raw = Offered(rawType, dx);
    // The checks here are EXPECT, as googletest's ASSERT macros return without a value and do not
    // compile in a function that returns one.
    EXPECT_TRUE(toaster.AcceptDrop(*raw, false, nullptr));
    const int32_t slot = SlotOf(toaster, *raw);
    EXPECT_GE(slot, 0);
    // Skipped when the drop failed: a slot of -1 cast to size_t would index far outside the
    // arrays. Otherwise the slot stands one tick before its end, 249 of 250 for bread, and the
    // Update below finishes it. That Update also advances the other slot by a tick.
    if (slot >= 0)
        toaster.elapsed[static_cast<size_t>(slot)] = toaster.total[static_cast<size_t>(slot)] - 1;
    toaster.Update();
    return raw;
}

RefPtr<ToasterItem> TrayOf(std::initializer_list<int32_t> pieces)
{
    // The temporary RefPtr in the loop keeps each piece alive until AddItem has returned.
    RefPtr<ToasterItem> tray(new ToasterItem());
    for (int32_t piece : pieces)
        tray->AddItem(*RefPtr<Item>(CreateItem(piece)), false);
    tray->SetPosition(static_cast<float>(ToasterX), static_cast<float>(ToasterY));
    return tray;
}

using test::AutoSendScope;

int32_t CountPlayed(const test::SoundApp& app, ResourceId sound)
{
    // Played lists the numbers the sounds were played under, so the caller must first have set the
    // sound's resource global to its own id for a match to be found.
    const std::vector<int> played = app.sounds->Played();
    return static_cast<int32_t>(std::count(played.begin(), played.end(), static_cast<int>(sound)));
}

} // namespace

TEST(Toaster, ThePresetIsAToasterThatTakesPartInAutoSend)
{
    RefPtr<Station> preset = CreateToasterPreset();
    // The cast must be checked first: Station is the declared type, and the typeId alone would not
    // prove which class the preset built.
    ASSERT_NE(dynamic_cast<Toaster*>(preset.Get()), nullptr);
    EXPECT_EQ(preset->typeId, MachineKindNumber(MachineKind::Toaster));
    EXPECT_TRUE(preset->autoSendTarget);
}

TEST(Toaster, BreadGoesIntoTheSlotOfTheHalfItIsDroppedOnElseTheFreeOne)
{
    // The two dx values are where the breads are dropped, and the two slots are where they must
    // end up. The second bread aims at the same half in the first two rows, so it has to move over
    // to the free slot.
    struct Row {
        const char* name;
        int32_t firstDx;
        int32_t secondDx;
        bool autoSend;
        int32_t firstSlot;
        int32_t secondSlot;
    };
    // In the last row both breads lie 40 pixels to the right, yet the first goes left: a
    // right-click send ignores the drop position. By hand, 0 would be right and -1 left, as the
    // third row shows.
    static const Row rows[] = {
        { "right half, then right again", 5, 5, false, Toaster::Right, Toaster::Left },
        { "left half, then left again", -5, -5, false, Toaster::Left, Toaster::Right },
        { "the toaster's own x counts as right", 0, -1, false, Toaster::Right, Toaster::Left },
        { "sent by right click: left first", 40, 40, true, Toaster::Left, Toaster::Right },
    };
    test::ItemWorldScope items;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        RefPtr<Toaster> toaster = MakeToaster();
        // Held by pointer so that the scope exists just for the rows that want it. The checks up
        // to the delete are EXPECT, which carry on after a failure, so the delete is reached and
        // the mode does not leak into the next row. Deleting a null pointer does nothing.
        const AutoSendScope* sending = row.autoSend ? new AutoSendScope() : nullptr;
        RefPtr<Item> first = Offered(ItemType::Bread, row.firstDx);
        RefPtr<Item> second = Offered(ItemType::Bread, row.secondDx);
        RefPtr<Item> hand;
        EXPECT_TRUE(toaster->AcceptDrop(*first, false, &hand));
        EXPECT_TRUE(toaster->AcceptDrop(*second, false, &hand));
        delete sending;
        // Nothing came out, as both breads went into empty slots.
        EXPECT_FALSE(hand);
        EXPECT_EQ(SlotOf(*toaster, *first), row.firstSlot);
        EXPECT_EQ(SlotOf(*toaster, *second), row.secondSlot);
        EXPECT_EQ(toaster->emptyCount, 0);
        // Both slots are still toasting, so there is no finished toast this bread could swap with.
        RefPtr<Item> third = Offered(ItemType::Bread);
        EXPECT_FALSE(toaster->AcceptDrop(*third, true, nullptr)) << "both slots are busy";
    }
}

TEST(Toaster, EachRawBreadToastsForItsTimeAndOnlyFinishedToastComesOut)
{
    struct Row {
        const char* name;
        int32_t raw;
        int32_t product;
        bool boosted;
        int32_t ticks;
    };
    // The ticks are the full toasting time. The boosted row shows the same bread taking 10 ticks
    // instead of 250.
    static const Row rows[] = {
        { "bread", ItemType::Bread, ItemType::Toast, false, 250 },
        { "hash brown", ItemType::HashbrownRaw, ItemType::Hashbrown, false, 250 },
        { "waffle", ItemType::WaffleRaw, ItemType::Waffle, false, 250 },
        { "English muffin", ItemType::EnglishMuffinRaw, ItemType::EnglishMuffin, false, 250 },
        { "bread under the speed boost", ItemType::Bread, ItemType::Toast, true, 10 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Built anew for each row, so that the sound counts start at zero.
        test::SoundApp app;
        // Each sound's global is set to its own id, which makes the number that gets played equal
        // to the id CountPlayed looks for.
        SetResourceGlobal(SOUND_TOASTER_DONE_ID, static_cast<int32_t>(SOUND_TOASTER_DONE_ID));
        SetResourceGlobal(SOUND_TOASTER_DROP_ID, static_cast<int32_t>(SOUND_TOASTER_DROP_ID));
        test::BoardWorld world(test::ModeLevels, test::BaconCustomers);
        Board& board = world.Start(0);
        ASSERT_TRUE(world.started);
        RefPtr<Toaster> toaster = MakeToaster();
        toaster->OnAddedToBoard(board);
        // The boost must be on before the drop for the item to start with the short total;
        // switching it on later follows the restart rule tested further down.
        toaster->SetSpeedBoost(row.boosted);
        RefPtr<Item> raw = Offered(row.raw);
        ASSERT_TRUE(toaster->AcceptDrop(*raw, false, nullptr));
        // A boosted toast lasts 10 ticks, less than the 20 ticks of warning, so the done sound is
        // due at the drop itself and takes the place of the drop sound.
        EXPECT_EQ(CountPlayed(app, SOUND_TOASTER_DROP_ID), row.boosted ? 0 : 1);
        EXPECT_EQ(CountPlayed(app, SOUND_TOASTER_DONE_ID), row.boosted ? 1 : 0) << "a boosted drop sounds done at once";
        if (!row.boosted) {
            // Stops one tick short of the warning: 250 - 20 - 1 = 229 ticks. The next Update makes
            // it 230 and sounds it, and the 19 after that lead to 249, the last tick on which the
            // item is still raw.
            Tick(*toaster, row.ticks - Toaster::DoneWarningTicks - 1);
            EXPECT_EQ(CountPlayed(app, SOUND_TOASTER_DONE_ID), 0);
            toaster->Update();
            EXPECT_EQ(CountPlayed(app, SOUND_TOASTER_DONE_ID), 1) << "20 ticks before the toast is ready";
            Tick(*toaster, Toaster::DoneWarningTicks - 1);
        } else {
            // Nine ticks, so that the boosted bread also stands one tick before its end.
            Tick(*toaster, row.ticks - 1);
        }
        // From here both kinds of row are at the same stage. The type changes on the last tick and
        // not gradually, and until then every way of getting the item out must refuse.
        EXPECT_EQ(raw->type, row.raw);
        EXPECT_FALSE(toaster->TakeItem(*raw)) << "still toasting";
        // The item's own coordinates are read again for each query, because the toaster moves the
        // item as it toasts.
        EXPECT_FALSE(toaster->TakeItemAt(static_cast<int32_t>(raw->x), static_cast<int32_t>(raw->y), true));
        EXPECT_TRUE(toaster->IsCookingAt(static_cast<int32_t>(raw->x), static_cast<int32_t>(raw->y)));
        EXPECT_FALSE(toaster->RemoveItem(*raw, false));
        std::vector<RefPtr<Item>> held;
        toaster->CollectItems(held);
        EXPECT_TRUE(held.empty());
        // The tick that finishes the toast. The list below is still empty from the check above, so
        // a size of one counts just what this tick released.
        toaster->Update();
        EXPECT_EQ(raw->type, row.product);
        EXPECT_EQ(toaster->doneCount, 1);
        toaster->CollectItems(held);
        EXPECT_EQ(held.size(), 1u);
        EXPECT_FALSE(toaster->IsCookingAt(static_cast<int32_t>(raw->x), static_cast<int32_t>(raw->y)));
        RefPtr<Item> taken = toaster->TakeItemAt(static_cast<int32_t>(raw->x), static_cast<int32_t>(raw->y), false);
        // The same object that went in comes out; only its type has changed.
        EXPECT_EQ(taken.Get(), raw.Get());
        EXPECT_EQ(taken->displayType, row.product) << "out of the toaster it shows its own picture";
        EXPECT_EQ(toaster->emptyCount, Toaster::SlotCount);
        ClearResourceGlobal(SOUND_TOASTER_DONE_ID);
        ClearResourceGlobal(SOUND_TOASTER_DROP_ID);
    }
}

TEST(Toaster, TheBreadSinksWhileItToastsAndPopsUpTwentyTicksBeforeTheEnd)
{
    // With no item coordinates the bread's origin is 0, so the offsets below are the whole motion.
    struct Row {
        int32_t elapsed;
        int32_t offset;
    };
    // Each offset is added to the corner's y + 16, so at 5 ticks the bread's y is 187 + 16 - 9 =
    // 194. The rows from 0 to 10 fit 1.8 pixels a tick. Those from 230 to 240 fit a line from -5
    // to -20, whose middle, -12.5, loses its fraction.
    static const Row rows[] = {
        { 0, 0 }, { 5, -9 }, { 10, -18 }, { 230, -5 }, { 235, -12 }, { 240, -20 }, { 250, -18 },
    };
    test::ItemWorldScope items;
    RefPtr<Toaster> toaster = MakeToaster();
    RefPtr<Item> bread = Offered(ItemType::Bread, 5);
    ASSERT_TRUE(toaster->AcceptDrop(*bread, false, nullptr));
    const Point corner = toaster->Corner();
    EXPECT_EQ(corner.x, ToasterX - 60);
    EXPECT_EQ(corner.y, ToasterY - 13);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.elapsed);
        // Refresh places the item from the elapsed count without advancing it, so the rows can
        // jump about in time with a single bread.
        toaster->elapsed[Toaster::Right] = row.elapsed;
        toaster->Refresh();
        EXPECT_EQ(bread->x, static_cast<float>(corner.x + 86));
        EXPECT_EQ(bread->y, static_cast<float>(corner.y + 16 + row.offset));
    }
}

TEST(Toaster, OtherItemsAreRefusedUnlessTheyCombineWithFinishedToast)
{
    test::ItemWorldScope items;
    RefPtr<Toaster> toaster = MakeToaster();
    // Dropped at the toaster's own x, so it aims at the right slot, the one ToastInto fills below.
    RefPtr<Item> butter = Offered(ItemType::Butter);
    EXPECT_FALSE(toaster->AcceptDrop(*butter, true, nullptr));
    EXPECT_FALSE(toaster->AcceptDrop(*butter, false, nullptr)) << "an empty toaster takes no butter";

    RefPtr<Item> toast = ToastInto(*toaster, ItemType::Bread, 5);
    ASSERT_TRUE(toaster->IsDone(Toaster::Right));
    RefPtr<Item> probe;
    // Checks the precondition apart from the toaster: if butter did not go on toast, the drop
    // below would fail for a reason that has nothing to do with the slot logic.
    ASSERT_TRUE(CombineItems(*RefPtr<Item>(CreateItem(ItemType::Toast)), *butter, true, probe))
        << "the fixture needs butter that goes on toast";

    RefPtr<Item> hand;
    ASSERT_TRUE(toaster->AcceptDrop(*butter, true, &hand));
    EXPECT_EQ(hand.Get(), toast.Get()) << "the test shows the toast that would come out";
    EXPECT_EQ(SlotOf(*toaster, *toast), Toaster::Right) << "a test changes nothing";
    // Cleared so that the toast left over from the asking call cannot satisfy the checks on the
    // real drop.
    hand = nullptr;
    ASSERT_TRUE(toaster->AcceptDrop(*butter, false, &hand));
    ASSERT_TRUE(hand);
    // The hand gets a new combined item and not the plain toast, and the slot is left empty.
    EXPECT_NE(hand.Get(), toast.Get());
    EXPECT_TRUE(hand->IsComplex());
    EXPECT_EQ(toaster->emptyCount, Toaster::SlotCount);

    // Lasts to the end of the test, so the drop inside ToastInto follows the right-click rules
    // too. ToastInto looks up the slot and works wherever the bread lands.
    const AutoSendScope sending;
    RefPtr<Toaster> other = MakeToaster();
    ToastInto(*other, ItemType::Bread, 5);
    EXPECT_FALSE(other->AcceptDrop(*butter, true, nullptr)) << "a right-click send takes out no toast";
}

TEST(Toaster, RawBreadDroppedOnFinishedToastSwapsWithIt)
{
    test::ItemWorldScope items;
    RefPtr<Toaster> toaster = MakeToaster();
    RefPtr<Item> toast = ToastInto(*toaster, ItemType::Bread, 5);
    RefPtr<Item> bread = Offered(ItemType::Bread, 5);
    RefPtr<Item> hand;
    // The left slot is free, yet the bread swaps with the toast on the right: the half it is
    // dropped on counts before an empty slot elsewhere.
    ASSERT_TRUE(toaster->AcceptDrop(*bread, true, &hand));
    EXPECT_EQ(hand.Get(), toast.Get());
    EXPECT_EQ(SlotOf(*toaster, *bread), -1);
    hand = nullptr;
    ASSERT_TRUE(toaster->AcceptDrop(*bread, false, &hand));
    EXPECT_EQ(hand.Get(), toast.Get());
    EXPECT_EQ(SlotOf(*toaster, *bread), Toaster::Right);
    EXPECT_EQ(SlotOf(*toaster, *toast), -1);
    EXPECT_TRUE(toaster->IsToasting(Toaster::Right));
    // The left slot is still the empty one; the swap gave up one slot and filled it again.
    EXPECT_EQ(toaster->emptyCount, 1);

    const AutoSendScope sending;
    // Both slots hold finished toast, which a drop by hand would swap out. The send must refuse
    // instead.
    RefPtr<Toaster> full = MakeToaster();
    ToastInto(*full, ItemType::Bread, 5);
    ToastInto(*full, ItemType::Bread, -5);
    EXPECT_FALSE(full->AcceptDrop(*Offered(ItemType::Bread), true, nullptr))
        << "a right-click send fills only empty slots";
}

TEST(Toaster, ATrayOfTwoBreadsFillsBothSlotsOrTakesOutTwoToastsCombined)
{
    test::ItemWorldScope items;
    RefPtr<Toaster> toaster = MakeToaster();
    RefPtr<ToasterItem> tray = TrayOf({ ItemType::Bread, ItemType::Bread });
    ASSERT_EQ(tray->children.size(), 2u);
    RefPtr<Item> hand;
    ASSERT_TRUE(toaster->AcceptDrop(*tray, false, &hand));
    EXPECT_FALSE(hand);
    EXPECT_EQ(toaster->emptyCount, 0);
    // SlotOf gives -1, 0 or 1 here, so a sum of 1 is possible just when one piece is in slot 0 and
    // the other in slot 1.
    EXPECT_EQ(SlotOf(*toaster, *tray->children[0]) + SlotOf(*toaster, *tray->children[1]), 1)
        << "one piece in each slot";

    // Both slots are set before the one Update so that they finish on the same tick.
    for (int32_t slot = 0; slot < Toaster::SlotCount; ++slot)
        toaster->elapsed[static_cast<size_t>(slot)] = toaster->total[static_cast<size_t>(slot)] - 1;
    toaster->Update();
    ASSERT_EQ(toaster->doneCount, 2);
    // Kept apart from the slot, to compare with what the asking call reports after this.
    const RefPtr<Item> leftToast = toaster->slotItems[Toaster::Left];
    RefPtr<Item> probe;
    ASSERT_TRUE(CombineItems(*RefPtr<Item>(CreateItem(ItemType::Toast)), *RefPtr<Item>(CreateItem(ItemType::Toast)),
                             true, probe))
        << "the fixture needs two toasts that go together";

    RefPtr<ToasterItem> second = TrayOf({ ItemType::Bread, ItemType::Bread });
    // The hand can show one item, so it gets the left toast, and highlightHeld tells that both
    // would leave.
    ASSERT_TRUE(toaster->AcceptDrop(*second, true, &hand));
    EXPECT_EQ(hand.Get(), leftToast.Get());
    EXPECT_TRUE(toaster->highlightHeld) << "both toasts show they would come out";
    // Without a hand to put the toasts in, the drop must fail as a whole: both stay where they are
    // and no bread goes in.
    EXPECT_FALSE(toaster->AcceptDrop(*second, false, nullptr)) << "with nowhere for the toasts to go";
    EXPECT_EQ(toaster->doneCount, 2);
    hand = nullptr;
    ASSERT_TRUE(toaster->AcceptDrop(*second, false, &hand));
    ASSERT_TRUE(hand);
    ASSERT_TRUE(hand->IsComplex());
    // The tally counts the pieces by type, which proves that both toasts went into the one item in
    // the hand.
    EXPECT_EQ(static_cast<ComplexItem&>(*hand).tally.GetCount(ItemType::Toast), 2);
    EXPECT_EQ(toaster->doneCount, 0);
    EXPECT_EQ(toaster->emptyCount, 0) << "the new breads toast in both slots";
}

TEST(Toaster, SwitchingTheSpeedBoostOnRestartsLongToastsAsTenTickOnes)
{
    struct Row {
        const char* name;
        int32_t elapsed;
        int32_t elapsedAfter;
        int32_t totalAfter;
    };
    // The rule compares what is left with the boosted time. At 239 there are 11 ticks to go, more
    // than 10, so the toast restarts at 0 of 10 and gains a tick. At 240 there are exactly 10 to
    // go, a restart would gain nothing, and the counts stay.
    static const Row rows[] = {
        { "just started", 0, 0, 10 },
        { "eleven ticks to go", 239, 0, 10 },
        { "ten ticks to go", 240, 240, 250 },
        { "finished", 250, 250, 250 },
    };
    test::ItemWorldScope items;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        RefPtr<Toaster> toaster = MakeToaster();
        RefPtr<Item> bread = Offered(ItemType::Bread, 5);
        ASSERT_TRUE(toaster->AcceptDrop(*bread, false, nullptr));
        // Set after the drop and before the boost, as the switch itself is what looks at the
        // elapsed time.
        toaster->elapsed[Toaster::Right] = row.elapsed;
        toaster->SetSpeedBoost(true);
        EXPECT_EQ(toaster->elapsed[Toaster::Right], row.elapsedAfter);
        EXPECT_EQ(toaster->total[Toaster::Right], row.totalAfter);
    }
}

TEST(Toaster, TheLeverGoesDownWhileTheBreadToastsAndUpJustBeforeItPops)
{
    // The right lever stands at the toaster's corner + (44, 43) and travels 27 pixels.
    struct Row {
        int32_t elapsed;
        int32_t total;
        int32_t down;
    };
    // The lever goes down over 225 of 250 ticks, or 5 of 10, with fractions dropped: 27 * 112 /
    // 225 = 13.4 gives 13, and 27 * 4 / 5 = 21.6 gives 21. It comes up in 5 ticks: at 228 two
    // remain, and 27 * 2 / 5 = 10.8 gives 10. The long toast is up again at 230, the short one at
    // 10.
    static const Row rows[] = {
        { 0, 250, 0 }, { 112, 250, 13 }, { 224, 250, 26 }, { 225, 250, 27 }, { 228, 250, 10 },
        { 230, 250, 0 }, { 250, 250, 0 }, { 4, 10, 21 }, { 5, 10, 27 }, { 8, 10, 10 }, { 10, 10, 0 },
    };
    MemoryImage knob;
    // A knob of a single white pixel lights exactly one canvas row in its column, and that row is
    // the lever's position.
    knob.SetBits(std::vector<uint32_t>(1, 0xFFFFFFFFu), 1, 1);
    IMAGE_TOASTER_KNOB = &knob;
    RefPtr<Toaster> toaster = MakeToaster();
    const Point corner = toaster->Corner();
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.elapsed << " of " << row.total);
        // No bread is dropped; the lever follows these two counts alone.
        toaster->elapsed[Toaster::Right] = row.elapsed;
        toaster->total[Toaster::Right] = row.total;
        MemoryImage canvas;
        canvas.SetBits(std::vector<uint32_t>(400 * 300, 0xFF000000u), 400, 300);
        {
            // The block ends the Graphics before the pixels are read.
            Graphics g(&canvas);
            toaster->Draw(g);
        }
        const uint32_t* bits = canvas.GetBits();
        std::vector<int32_t> litRows;
        // The right lever's column, 240 + 44 = 284. Its lowest row is 187 + 43 + 27 = 257, well
        // inside the canvas of 400 x 300.
        const int32_t column = corner.x + 44;
        for (int32_t py = 0; py < 300; ++py) {
            if (bits[py * 400 + column] != 0xFF000000u)
                litRows.push_back(py);
        }
        EXPECT_EQ(litRows, std::vector<int32_t>(1, corner.y + 43 + row.down));
    }
    // The global points at a local image and must be cleared before that image goes away.
    IMAGE_TOASTER_KNOB = nullptr;
}

} // namespace Vorn
