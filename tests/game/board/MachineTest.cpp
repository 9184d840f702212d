/*
 * Drives the filling machines, the boiling pot and the oven through their cycle: a drop is
 * accepted or refused, ticks pass, the input turns into its product, and the product is taken back
 * or swapped for a new input. Machines come from the station presets and time is advanced by hand,
 * so a test can stop one tick before or after a change. Some machines change the item only when
 * the timer ends, while the pot, the oven and the condiment machine change it at the drop and
 * still keep it until the timer has run. The last tests draw a machine into a memory image and
 * read the pixels back to learn what was drawn, where and how strongly.
 */
#include "game/board/stations/BoilingPot.h"
#include "game/board/stations/FillingStation.h"
#include "game/board/stations/Oven.h"
#include "game/board/stations/StationPresets.h"
#include "game/items/drawing/ImageInfo.h"

#include "game/items/core/ComplexItem.h"
#include "game/items/core/ItemTypes.h"
#include "game/items/dishes/CerealItem.h"
#include "game/items/dishes/DinnerItem.h"
#include "game/items/dishes/ItemHelpers.h"
#include "game/items/dishes/PizzaItem.h"

#include "tests/game/board/BoardTestSupport.h"
#include "tests/game/board/PictureScope.h"
#include "tests/game/board/StationHelpers.h"

#include "game/resources/ResourceIds.h"

#include "VornAppFramework/graphics/Graphics.h"
#include "VornAppFramework/graphics/MemoryImage.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <algorithm>
#include <initializer_list>
#include <memory>
#include <string>

namespace Vorn {

namespace {

using test::AutoSendScope;
using test::ItemAt;
using test::PlateOf;
using test::Tick;

} // namespace

// Three sources can set the fill time, and the most specific one wins: the time for the input's
// type, then the machine's time, then the preset's 200 ticks. In the last row 50 is set for the
// machine and 120 for the cup, so the cup is still empty after tick 119 and a cola after tick 120.
TEST(FillingStation, ACupBecomesAColaWhenItsFillTimeHasPassed)
{
    struct Row {
        const char* name;
        int32_t defaultTime;
        int32_t cupTime;
        int32_t ticks;
    };
    static const Row rows[] = {
        { "the preset's default", 0, 0, 200 },
        { "the layout's machine time", 50, 0, 50 },
        { "the layout's time for the cup", 0, 120, 120 },
        { "the cup's time wins over the machine's", 50, 120, 120 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        RefPtr<FillingStation> cola = CreateSodaMachine(MachineKind::Cola);
        // A zero in a row means that the setter is not called, so the machine keeps the time it
        // was created with.
        if (row.defaultTime > 0)
            cola->SetFillTime(row.defaultTime);
        if (row.cupTime > 0) {
            ASSERT_TRUE(cola->SetTimeFor(row.cupTime, ItemType::SmallDrinkCont));
        }
        RefPtr<Item> cup = ItemAt(*cola, ItemType::SmallDrinkCont);
        // The hand starts with an unrelated item, so finding it empty afterwards proves that the
        // drop cleared it. An empty machine has no product to give back.
        RefPtr<Item> hand(CreateItem(ItemType::Bacon));
        ASSERT_TRUE(cola->AcceptDrop(*cup, false, &hand));
        EXPECT_FALSE(hand);

        // One tick short of the time the cup is still an input and cannot be taken out. The next
        // tick changes the type of the same object in place, which is why the item taken is
        // compared with the cup by address.
        Tick(*cola, row.ticks - 1);
        EXPECT_EQ(cup->type, ItemType::SmallDrinkCont);
        EXPECT_FALSE(cola->TakeItem(*cup));
        Tick(*cola, 1);
        EXPECT_EQ(cup->type, ItemType::SmallCola);
        EXPECT_EQ(cola->TakeItem(*cup).Get(), cup.Get());
        EXPECT_EQ(cola->GetHeldItem(), nullptr);
    }
}

TEST(FillingStation, AnItemHeldOnlyByTheHandSurvivesItsDrop)
{
    RefPtr<FillingStation> cola = CreateSodaMachine(MachineKind::Cola);
    // The hand owns the cup here and the reference below adds no count. The drop empties the hand,
    // so the machine has to hold its own reference before that happens, or the cup would be
    // destroyed in the middle of the call.
    RefPtr<Item> hand = ItemAt(*cola, ItemType::SmallDrinkCont);
    Item& cup = *hand;
    ASSERT_TRUE(cola->AcceptDrop(cup, false, &hand));
    EXPECT_FALSE(hand);
    ASSERT_NE(cola->GetHeldItem(), nullptr);
    EXPECT_EQ(cola->GetHeldItem()->type, ItemType::SmallDrinkCont);
}

TEST(FillingStation, ARunningFillRefusesEveryDrop)
{
    test::ItemWorldScope world;
    RefPtr<FillingStation> vanilla = CreateIceCreamMachine(MachineKind::Vanilla);
    RefPtr<Item> cup = ItemAt(*vanilla, ItemType::SmallSundaeCont);
    ASSERT_TRUE(vanilla->AcceptDrop(*cup, false, nullptr));
    Tick(*vanilla, 10);
    // A cherry would go onto the finished sundae.
    RefPtr<Item> cherry = ItemAt(*vanilla, ItemType::Cherry);
    RefPtr<Item> hand;
    // With true as the second argument the call only asks whether the drop would be taken, with
    // false it performs it. Both must give the same answer, or a hover would promise a drop that
    // then fails.
    EXPECT_FALSE(vanilla->AcceptDrop(*cherry, true, &hand));
    EXPECT_FALSE(vanilla->AcceptDrop(*cherry, false, &hand));
    EXPECT_FALSE(vanilla->TakeItemAt(vanilla->x, vanilla->y, false));
    EXPECT_EQ(vanilla->GetHeldItem(), cup.Get());
    // The refused drops and the refused take must leave the timer alone: the 10 ticks already run
    // are neither lost nor restarted.
    EXPECT_EQ(vanilla->elapsed, 10);
}

TEST(FillingStation, AFinishedProductIsSwappedForANewInput)
{
    RefPtr<FillingStation> cola = CreateSodaMachine(MachineKind::Cola);
    cola->SetFillTime(20);
    RefPtr<Item> small = ItemAt(*cola, ItemType::SmallDrinkCont);
    ASSERT_TRUE(cola->AcceptDrop(*small, false, nullptr));
    Tick(*cola, 20);
    ASSERT_EQ(small->type, ItemType::SmallCola);

    RefPtr<Item> large = ItemAt(*cola, ItemType::LargeDrinkCont);
    RefPtr<Item> hand;
    ASSERT_TRUE(cola->AcceptDrop(*large, true, &hand));
    EXPECT_EQ(hand.Get(), small.Get()) << "the hover shows the product the hand would get";
    EXPECT_EQ(cola->GetHeldItem(), small.Get()) << "a test drop changes nothing";

    // Cleared so that the small cola found in the hand after the real drop cannot be left over
    // from the test drop.
    hand = nullptr;
    ASSERT_TRUE(cola->AcceptDrop(*large, false, &hand));
    EXPECT_EQ(hand.Get(), small.Get());
    EXPECT_EQ(cola->GetHeldItem(), large.Get());
    EXPECT_TRUE(cola->IsFilling());
    // Without a hand to take the product back there is no swap.
    Tick(*cola, 20);
    // The large cup has had its 20 ticks and is finished by now, so the refusal comes from the
    // missing hand and not from a running fill.
    RefPtr<Item> another = ItemAt(*cola, ItemType::SmallDrinkCont);
    EXPECT_FALSE(cola->AcceptDrop(*another, false, nullptr));
}

TEST(FillingStation, TheSpeedPowerUpFinishesARunningFillAndShortensNewOnes)
{
    RefPtr<FillingStation> fries = CreateSidesMachine(MachineKind::Fries);
    RefPtr<Item> box = ItemAt(*fries, ItemType::SmallSideCont);
    ASSERT_TRUE(fries->AcceptDrop(*box, false, nullptr));
    // Far fewer ticks than the fill needs, so only the boost can have finished the box.
    Tick(*fries, 5);
    fries->SetSpeedBoost(true);
    EXPECT_EQ(box->type, ItemType::SmallFries);
    EXPECT_TRUE(fries->IsFinished());

    RefPtr<Item> hand;
    RefPtr<Item> large = ItemAt(*fries, ItemType::LargeSideCont);
    // The hand matters here: the machine still holds the finished small fries, and it takes the
    // large box only if it can give them back.
    ASSERT_TRUE(fries->AcceptDrop(*large, false, &hand));
    EXPECT_EQ(fries->total, FillingStation::FastFillTime);
    Tick(*fries, FillingStation::FastFillTime);
    EXPECT_EQ(large->type, ItemType::LargeFries);

    // Ending the boost affects the next drop, which gets the default time again. The large fries
    // are finished at this point, so the drop is once more a swap through the hand.
    fries->SetSpeedBoost(false);
    RefPtr<Item> again = ItemAt(*fries, ItemType::SmallSideCont);
    ASSERT_TRUE(fries->AcceptDrop(*again, false, &hand));
    EXPECT_EQ(fries->total, FillingStation::DefaultFillTime);
}

TEST(FillingStation, AnAutoSentItemNeverGoesIntoABusyMachineNorAsAFinishedProduct)
{
    RefPtr<FillingStation> cola = CreateSodaMachine(MachineKind::Cola);
    RefPtr<Item> cola1 = ItemAt(*cola, ItemType::SmallCola);
    RefPtr<Item> cup = ItemAt(*cola, ItemType::SmallDrinkCont);
    {
        // The scope covers just these two drops. Outside it a machine takes its own product back,
        // as the orange soda in the next test shows; for an auto-sent item the same kind of drop
        // is refused, while an input for an empty machine is still welcome.
        AutoSendScope sending;
        EXPECT_FALSE(cola->AcceptDrop(*cola1, true, nullptr)) << "a finished product";
        ASSERT_TRUE(cola->AcceptDrop(*cup, false, nullptr)) << "an input on an empty machine";
    }
    // Runs the fill to its end, so the second cup meets a machine occupied by a finished product
    // instead of a running one.
    Tick(*cola, FillingStation::DefaultFillTime);
    RefPtr<Item> second = ItemAt(*cola, ItemType::SmallDrinkCont);
    AutoSendScope sending;
    EXPECT_FALSE(cola->AcceptDrop(*second, true, nullptr));
    EXPECT_EQ(cola->GetHeldItem(), cup.Get());
}

TEST(FillingStation, ProductsComeBackAsTheyAreAndOtherItemsAreRefused)
{
    RefPtr<FillingStation> orange = CreateSodaMachine(MachineKind::Orange);
    RefPtr<Item> soda = ItemAt(*orange, ItemType::LargeOrangeSoda);
    // A product needs no fill: it goes in as finished and can be taken out again without a single
    // tick.
    ASSERT_TRUE(orange->AcceptDrop(*soda, false, nullptr));
    EXPECT_TRUE(orange->IsFinished());
    EXPECT_EQ(orange->TakeItem(*soda).Get(), soda.Get());

    RefPtr<Item> bacon = ItemAt(*orange, ItemType::Bacon);
    EXPECT_FALSE(orange->AcceptDrop(*bacon, false, nullptr));
    EXPECT_EQ(orange->GetHeldItem(), nullptr);
}

TEST(FillingStation, FriesFallIntoTheBasketOverTheLastTicksOfTheFill)
{
    RefPtr<FillingStation> fries = CreateSidesMachine(MachineKind::Fries);
    ASSERT_EQ(fries->bubbleSpots.size(), 12u);
    // Moved 40 pixels to the right of its preset place, so that the checks on the pieces' x also
    // prove that they follow the machine.
    fries->MoveTo(static_cast<float>(fries->x + 40), static_cast<float>(fries->y));
    RefPtr<Item> box = ItemAt(*fries, ItemType::SmallSideCont);
    ASSERT_TRUE(fries->AcceptDrop(*box, false, nullptr));
    const int32_t total = fries->total;
    // Stops at 51 ticks before the end, where nothing falls yet. The one tick that follows reaches
    // 50 before the end and drops the first piece.
    Tick(*fries, total - 51);
    EXPECT_TRUE(fries->pieces.empty()) << "none before the last 50 ticks";
    Tick(*fries, 1);
    ASSERT_EQ(fries->pieces.size(), 1u);
    // The fries' basket stands at x 270 to 279 for the machine at home.
    EXPECT_GE(fries->pieces[0].x, 270.0f + 40.0f);
    EXPECT_LT(fries->pieces[0].x, 280.0f + 40.0f);
    size_t most = 0;
    bool jittered = false;
    // Runs 49 ticks, up to one before the end, and leaves the last tick for the checks on what the
    // end of the fill clears.
    for (int32_t tick = total - 49; tick < total; ++tick) {
        Tick(*fries, 1);
        most = std::max(most, fries->pieces.size());
        for (const FallingPiece& piece : fries->pieces) {
            EXPECT_LT(piece.y, 80.0f) << "a piece goes once it reaches the bottom";
            // A piece that has just appeared may still be slow; once it has aged by a tick it must
            // have picked up speed.
            EXPECT_TRUE(piece.age == 0 || piece.speed > 0.5f);
        }
        for (const BubbleSpot& spot : fries->bubbleSpots) {
            EXPECT_GE(spot.jitterX, -2);
            EXPECT_LE(spot.jitterX, 2);
            jittered = jittered || spot.jitterX != 0 || spot.jitterY != 0;
        }
    }
    // One piece every six ticks over 40 ticks, and some fall out before the end.
    EXPECT_GE(most, 2u);
    // Counted from the first piece, ticks 0, 6, 12, 18, 24, 30 and 36 of the 40 drop one each.
    // That makes seven, the most there could be even if none had reached the bottom.
    EXPECT_LE(most, 7u);
    EXPECT_TRUE(jittered);
    Tick(*fries, 1);
    EXPECT_EQ(box->type, ItemType::SmallFries);
    EXPECT_TRUE(fries->pieces.empty()) << "the fill's end clears the pieces";
    for (const BubbleSpot& spot : fries->bubbleSpots)
        EXPECT_EQ(spot.jitterX, 0);
}

TEST(FillingStation, ATimeForABaseTypeReachesEveryInputMadeFromIt)
{
    RefPtr<FillingStation> milk = CreateSodaMachine(MachineKind::Milk);
    // One call sets the time of the plain bowl and of the inputs made from it. The glass keeps 0,
    // the value of a recipe without a time of its own, and the call returns false when no input of
    // the machine matches the type.
    ASSERT_TRUE(milk->SetTimeFor(77, ItemType::Bowl));
    EXPECT_EQ(milk->GetRecipe(ItemType::Bowl)->time, 77);
    EXPECT_EQ(milk->GetRecipe(ItemType::FlakesBowl)->time, 77);
    EXPECT_EQ(milk->GetRecipe(ItemType::OatmealBowl)->time, 77);
    EXPECT_EQ(milk->GetRecipe(ItemType::Glass)->time, 0);
    EXPECT_FALSE(milk->SetTimeFor(5, ItemType::Bacon));
}

TEST(FillingStation, ACondimentGoesOntoTheDishAtTheDrop)
{
    test::ItemWorldScope world;
    RefPtr<FillingStation> ketchup = CreateCondimentMachine(MachineKind::Ketchup);
    RefPtr<Item> fries = ItemAt(*ketchup, ItemType::SmallFries);
    RefPtr<Item> hand;
    ASSERT_TRUE(ketchup->AcceptDrop(*fries, false, &hand));
    // The checks ask the machine for its item instead of using the fries, so they hold whether or
    // not the ketchup turned the fries into another object. Looking for the ketchup inside the
    // item, and not at the item's own type, serves the same end.
    Item* held = ketchup->GetHeldItem();
    ASSERT_NE(held, nullptr);
    EXPECT_TRUE(ItemHasType(*held, ItemType::Ketchup, -1)) << "the ketchup is on at once";
    EXPECT_TRUE(ketchup->IsFilling());
    Tick(*ketchup, FillingStation::DefaultFillTime);
    RefPtr<Item> dish = ketchup->TakeItem(*held);
    ASSERT_TRUE(dish);

    // With the ketchup already on, the dish goes in as finished.
    dish->SetPosition(static_cast<float>(ketchup->x), static_cast<float>(ketchup->y));
    ASSERT_TRUE(ketchup->AcceptDrop(*dish, false, &hand));
    EXPECT_TRUE(ketchup->IsFinished());
    EXPECT_EQ(ketchup->GetHeldItem(), dish.Get());
}

TEST(FillingStation, TheMilkMachineFillsAnOatmealDishByItsFirstChild)
{
    test::ItemWorldScope world;
    RefPtr<CerealItem> dish(new CerealItem());
    // The dish's own type is Cereal, so the machine has to find its input inside. The bowl is
    // added first and is the part that becomes the milk bowl; the dish around it and the
    // blueberries must come through unchanged.
    ASSERT_TRUE(dish->AddNewItem(ItemType::OatmealBowl, false));
    ASSERT_TRUE(dish->AddNewItem(ItemType::Blueberries, false));
    RefPtr<FillingStation> milk = CreateSodaMachine(MachineKind::Milk);
    dish->SetPosition(static_cast<float>(milk->x), static_cast<float>(milk->y));
    ASSERT_TRUE(milk->AcceptDrop(*dish, false, nullptr));
    EXPECT_TRUE(milk->IsFilling());
    Tick(*milk, FillingStation::DefaultFillTime);
    Item* held = milk->GetHeldItem();
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(held->type, ItemType::Cereal);
    EXPECT_TRUE(ItemHasType(*held, ItemType::OatmealMilkBowl, -1));
    EXPECT_TRUE(ItemHasType(*held, ItemType::Blueberries, -1));
}

TEST(FillingStation, ADropFartherThanFiftyPixelsIsNoCandidate)
{
    RefPtr<FillingStation> cola = CreateSodaMachine(MachineKind::Cola);
    struct Row {
        int32_t dx;
        int32_t dy;
        bool candidate;
    };
    // The limit itself is already too far: 30 and 40 give 900 + 1600 = 2500, the square of 50, and
    // are refused, while 49 and 0 give 2401 and pass.
    static const Row rows[] = { { 49, 0, true }, { 30, 40, false }, { 0, -50, false }, { 0, 0, true } };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.dx << ", " << row.dy);
        RefPtr<Item> cup(CreateItem(ItemType::SmallDrinkCont));
        cup->SetPosition(static_cast<float>(cola->x + row.dx), static_cast<float>(cola->y + row.dy));
        float distance = -1.0f;
        EXPECT_EQ(cola->GetDropDistance(*cup, distance), row.candidate);
        // The distance is compared only for a candidate, and it is the squared one: 2401 for the
        // first row, not 49.
        if (row.candidate) {
            EXPECT_EQ(distance, static_cast<float>(row.dx * row.dx + row.dy * row.dy));
        }
    }
}

TEST(BoilingPot, APlateNeedsTwoRawVegetablesAndIsBoiledAtTheDrop)
{
    test::ItemWorldScope world;
    RefPtr<BoilingPot> pot = CreateBoilingPot();
    RefPtr<DinnerItem> oneCarrot = PlateOf({ ItemType::CarrotsRaw });
    oneCarrot->SetPosition(static_cast<float>(pot->x), static_cast<float>(pot->y));
    EXPECT_FALSE(pot->AcceptDrop(*oneCarrot, false, nullptr));

    RefPtr<DinnerItem> both = PlateOf({ ItemType::CarrotsRaw, ItemType::PeasRaw });
    ASSERT_EQ(both->type, ItemType::Dinner);
    // Dropped off centre on purpose: the pot has to remember the 10 and -5 as the offset of the
    // drop, which is checked below.
    both->SetPosition(static_cast<float>(pot->x + 10), static_cast<float>(pot->y - 5));
    RefPtr<Item> hand;
    ASSERT_TRUE(pot->AcceptDrop(*both, false, &hand));
    EXPECT_TRUE(pot->IsFilling());
    // The vegetables count as boiled from the drop on, long before the plate can be taken. Code
    // that looks at the parts of a held dish therefore cannot tell from them whether the pot is
    // done; the timer decides that.
    EXPECT_EQ(both->tally.GetCount(ItemType::CarrotsBoiled), 1) << "cooked at the drop";
    EXPECT_EQ(both->tally.GetCount(ItemType::PeasBoiled), 1);
    EXPECT_EQ(both->tally.GetCount(ItemType::CarrotsRaw), 0);
    // A drop by hand leaves -1 here, an auto-sent one leaves 0, as the pasta test below shows.
    EXPECT_EQ(pot->approachTicks, -1);
    EXPECT_EQ(pot->dropOffsetX, 10.0f);
    EXPECT_EQ(pot->dropOffsetY, -5.0f);
    ASSERT_TRUE(pot->dishClone);
    // The pot keeps a second dish beside the real one. The plate given back at the end must be the
    // dropped object, never this copy.
    EXPECT_NE(pot->dishClone.Get(), both.Get());
    EXPECT_FALSE(pot->TakeItem(*both)) << "the timer still runs";
    Tick(*pot, FillingStation::DefaultFillTime);
    EXPECT_EQ(pot->TakeItem(*both).Get(), both.Get());
}

TEST(BoilingPot, PlatesOfBoiledVegetablesOnlyGoInAsFinished)
{
    test::ItemWorldScope world;
    struct Row {
        const char* name;
        std::initializer_list<int32_t> parts;
    };
    const Row rows[] = {
        { "boiled carrots and peas", { ItemType::CarrotsBoiled, ItemType::PeasBoiled } },
        { "an empty plate", {} },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A new pot for each row: the plate of the row before would still be inside, and without a
        // hand it could not be swapped out.
        RefPtr<BoilingPot> pot = CreateBoilingPot();
        RefPtr<DinnerItem> plate = PlateOf(row.parts);
        // With nothing raw on the plate there is nothing to boil, so no fill starts. The empty
        // plate takes the same path.
        ASSERT_TRUE(pot->AcceptDrop(*plate, false, nullptr));
        EXPECT_TRUE(pot->IsFinished());
    }
}

TEST(BoilingPot, RawVegetablesBoilAndAnAutoSentDishSkipsTheApproach)
{
    RefPtr<BoilingPot> pot = CreateBoilingPot();
    float sendX = 0.0f;
    float sendY = 0.0f;
    pot->GetSendPoint(sendX, sendY);
    EXPECT_EQ(sendX, static_cast<float>(pot->x));
    // Auto-sent items are aimed 20 pixels above the pot's own point, not at the point itself.
    EXPECT_EQ(sendY, static_cast<float>(pot->y - 20));

    RefPtr<Item> pasta = ItemAt(*pot, ItemType::PastaRaw);
    AutoSendScope sending;
    ASSERT_TRUE(pot->AcceptDrop(*pasta, false, nullptr));
    EXPECT_EQ(pasta->type, ItemType::PastaBoiled);
    EXPECT_EQ(pot->approachTicks, 0);
    EXPECT_TRUE(pot->IsFilling());
}

TEST(Oven, BakesAReadyPizzaAtTheDropAndRefusesOneWithoutCheese)
{
    test::ItemWorldScope world;
    RefPtr<Oven> oven = CreateOven(true);
    // Dough and sauce alone make a pizza that is not ready. The oven has to turn it away and stay
    // empty, or the next drop, made without a hand, would fail.
    RefPtr<PizzaItem> noCheese(new PizzaItem(false));
    noCheese->AddNewItem(ItemType::PizzaDough, false);
    noCheese->AddNewItem(ItemType::TomatoSauce, false);
    EXPECT_FALSE(oven->AcceptDrop(*noCheese, false, nullptr));

    RefPtr<Item> pizza;
    MakePizza(pizza, ItemType::Pepperoni, false);
    ASSERT_TRUE(oven->AcceptDrop(*pizza, false, nullptr));
    EXPECT_TRUE(static_cast<PizzaItem&>(*pizza).baked);
    EXPECT_TRUE(oven->IsFilling());
    // The real pizza is marked as baked at the drop, so the look of the raw one has to live on in
    // a separate copy, made before the baking.
    ASSERT_TRUE(oven->pizzaClone);
    EXPECT_FALSE(static_cast<PizzaItem&>(*oven->pizzaClone).baked) << "the clone slides in unbaked";
    Tick(*oven, FillingStation::DefaultFillTime);
    EXPECT_TRUE(oven->IsFinished());
    EXPECT_EQ(oven->TakeItem(*pizza).Get(), pizza.Get());

    // Taking the first pizza out emptied the oven, so this drop needs no hand for a swap.
    RefPtr<Item> baked;
    MakePizza(baked, ItemTypeNone, true);
    ASSERT_TRUE(oven->AcceptDrop(*baked, false, nullptr));
    EXPECT_TRUE(oven->IsFinished()) << "a baked pizza goes in as finished";
}

TEST(Oven, GrillsRawMeatAndFinishesAtOnceInFastMode)
{
    RefPtr<Oven> oven = CreateOven(false);
    RefPtr<Item> steak = ItemAt(*oven, ItemType::SteakRaw);
    ASSERT_TRUE(oven->AcceptDrop(*steak, false, nullptr));
    EXPECT_EQ(steak->type, ItemType::SteakGrilled) << "cooked at the drop";
    Tick(*oven, 3);
    // The steak was grilled at the drop, so the boost only has to end the timer and must leave the
    // type as it is.
    oven->SetSpeedBoost(true);
    EXPECT_TRUE(oven->IsFinished());
    EXPECT_EQ(steak->type, ItemType::SteakGrilled);
}

TEST(CookingMachines, TheCondimentIconsOfACookingDishStandAboveThePotAndTheOven)
{
    test::ItemWorldScope world;
    // Opaque pictures of one colour each: the cookie icon's four 16-pixel cels in a row, and the
    // pot's front, wide and deep enough to cover a dish's icons where they stand under the dish.
    const std::unique_ptr<MemoryImage> icon = test::SolidImage(64, 16, 0xFF10E020u);
    icon->columns = 4;
    const std::unique_ptr<MemoryImage> potFront = test::SolidImage(100, 60, 0xFF808080u);
    const test::PictureScope iconScope(IMAGE_POWERUP_COOKIE_ID, icon.get());
    const test::PictureScope frontScope(IMAGE_BOILINGPOT_FRONT_ID, potFront.get());
    // The expected tops are measured up from the machine's y of 200: 200 - 40 = 160 over the
    // simmering pot, 5 less while the dish is still rising, and 200 - 15 = 185 over the baking
    // oven.
    struct Row {
        const char* name;
        bool pot;
        // Ticks into a 200-tick cooking.
        int32_t elapsed;
        // The top of the icon row; -1 when it does not show.
        int32_t iconTop;
    };
    // Both machines stand at (300, 200); one icon's row is 16 wide about the point's x.
    static const Row rows[] = {
        { "pot, cooking: the dish and its icons are hidden", true, 100, -1 },
        { "pot, the dish rising halfway, 5 above the pot", true, 195, 155 },
        { "pot, simmering: 40 above the pot", true, 200, 160 },
        { "oven, baking: 15 above the oven", false, 100, 185 },
        { "oven, done: under the dish as anywhere", false, 200, 200 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        RefPtr<FillingStation> machine;
        RefPtr<Item> dish;
        if (row.pot) {
            // The helpers return pointers to more specific types, so the raw pointer is handed
            // over. The temporary lives until the end of the statement, by which time the variable
            // on the left holds its own reference.
            machine = CreateBoilingPot().Get();
            dish = PlateOf({ ItemType::CarrotsRaw, ItemType::PeasRaw }).Get();
        } else {
            machine = CreateOven(true).Get();
            dish = CreateItem(ItemType::SteakRaw);
        }
        machine->SetPosition(300, 200);
        // Must match the 200 ticks the rows are written for; it is set before the drop so that
        // this cooking already uses it.
        machine->SetFillTime(200);
        dish->AddPowerup(0, 5000);
        dish->SetPosition(300.0f, 200.0f);
        ASSERT_TRUE(machine->AcceptDrop(*dish, false, nullptr));
        Tick(*machine, row.elapsed);
        ASSERT_EQ(machine->IsFinished(), row.elapsed == 200);
        MemoryImage canvas;
        canvas.Create(800, 600);
        Graphics g(&canvas);
        machine->Draw(g);
        int32_t top = -1;
        int32_t left = -1;
        // Goes row by row from the top and left to right, so the first hit gives both the top of
        // the icons and their left edge. The inner break leaves one row, and the test on top then
        // ends the outer loop.
        for (int32_t py = 0; py < 600 && top < 0; ++py) {
            for (int32_t px = 0; px < 800; ++px) {
                // Blending may round a channel by a step or two.
                const uint32_t pixel = canvas.GetBits()[py * 800 + px];
                // The icon's green is 0xE0 and its red 0x10, each allowed two steps of rounding.
                // The grey of the pot's front has a red of 0x80 and can never match.
                if (((pixel >> 8) & 0xFFu) >= 0xDEu && ((pixel >> 16) & 0xFFu) <= 0x12u) {
                    top = py;
                    left = px;
                    break;
                }
            }
        }
        EXPECT_EQ(top, row.iconTop) << "drawn in full, not faded with the baking dish";
        if (row.iconTop >= 0) {
            // One icon 16 wide, centred on x 300, starts at 300 - 8 = 292.
            EXPECT_EQ(left, 292);
        }
    }
}

TEST(FillingStation, ADishsPowerupIconsStayInSightOverTheStreamThatFillsIt)
{
    test::ItemWorldScope world;
    const std::unique_ptr<MemoryImage> icon = test::SolidImage(64, 16, 0xFF10E020u);
    icon->columns = 4;
    const test::PictureScope iconScope(IMAGE_POWERUP_COOKIE_ID, icon.get());
    // A stream over the whole canvas: whatever it does not cover was drawn after it.
    const std::unique_ptr<MemoryImage> stream = test::SolidImage(800, 600, 0xFF2040A0u);
    struct Row {
        const char* name;
        RefPtr<FillingStation> machine;
        int32_t input;
    };
    const Row rows[] = {
        { "a cola machine", CreateSodaMachine(MachineKind::Cola), ItemType::SmallDrinkCont },
        { "an ice cream machine", CreateIceCreamMachine(MachineKind::Vanilla), ItemType::SmallSundaeCont },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        FillingStation& machine = *row.machine;
        machine.SetPosition(300, 200);
        machine.SetFillTime(200);
        // The stream image is declared before the rows, so it is destroyed after the machines that
        // draw from it.
        machine.streamPicture = new ImageInfo(stream.get(), 0, 0, 1, -1, -1, false);
        RefPtr<Item> input = ItemAt(machine, row.input);
        input->AddPowerup(0, 5000);
        ASSERT_TRUE(machine.AcceptDrop(*input, false, nullptr));
        // Half of the 200 ticks, so the stream is still pouring when the machine is drawn.
        Tick(machine, 100);
        ASSERT_FALSE(machine.IsFinished());
        MemoryImage canvas;
        canvas.Create(800, 600);
        Graphics g(&canvas);
        machine.Draw(g);
        bool streamSeen = false;
        bool iconSeen = false;
        for (int32_t i = 0; i < 800 * 600; ++i) {
            const uint32_t pixel = canvas.GetBits()[i];
            // Blending may round a channel by a step or two.
            streamSeen = streamSeen || (((pixel >> 16) & 0xFFu) <= 0x22u && (pixel & 0xFFu) >= 0x9Du);
            // The two tests cannot mistake one picture for the other: the icon's blue of 0x20 is
            // far below the stream's limit of 0x9D, and the stream's green of 0x40 far below the
            // icon's limit of 0xDE.
            iconSeen = iconSeen || (((pixel >> 8) & 0xFFu) >= 0xDEu && ((pixel >> 16) & 0xFFu) <= 0x12u);
        }
        EXPECT_TRUE(streamSeen);
        EXPECT_TRUE(iconSeen) << "the icons are drawn after the stream";
    }
}

TEST(CookingMachines, TheSpeedBoltBlinksThroughTheWarningAndFadesOverItsLastTicks)
{
    // One opaque red picture for both cels, so only the bolt's strength shows.
    const std::unique_ptr<MemoryImage> bolt = test::SolidImage(16, 8, 0xFFFF0000u);
    bolt->columns = 2;
    const test::PictureScope potScope(IMAGE_BOILINGPOT_BOLT_ID, bolt.get());
    const test::PictureScope ovenScope(IMAGE_OVEN_BOLT_ID, bolt.get());
    struct Row {
        const char* name;
        int32_t warning;
        // The red channel drawn on black: 255 lit, or 255 x warning / 20 while it fades.
        int32_t red;
    };
    static const Row rows[] = {
        { "no warning: lit", 0, 255 },
        { "warning, an odd phase", 30, 255 },
        { "warning, an even phase", 45, 255 },
        { "the last 19 ticks fade: 19", 19, 242 },
        { "the last 19 ticks fade: 10", 10, 127 },
        { "the last 19 ticks fade: 1", 1, 12 },
    };
    for (const bool pot : { true, false }) {
        for (const Row& row : rows) {
            SCOPED_TRACE(std::string(pot ? "pot, " : "oven, ") + row.name);
            RefPtr<FillingStation> machine;
            if (pot)
                machine = CreateBoilingPot().Get();
            else
                machine = CreateOven(true).Get();
            machine->SetSpeedBoost(true);
            // Written straight into the field after the boost is on, so that a row checks one
            // exact moment without ticking down to it.
            machine->boostWarning = row.warning;
            MemoryImage canvas;
            canvas.Create(800, 600);
            // On opaque black the red that arrives is the bolt's strength itself: with 10 ticks
            // left, 255 x 10 / 20 = 127.
            std::fill(canvas.GetBits(), canvas.GetBits() + 800 * 600, 0xFF000000u);
            // The pixels were written directly and not through a drawing call, so the image has to
            // be told that they changed.
            canvas.BitsChanged();
            Graphics g(&canvas);
            machine->DrawFrontLayer(g);
            // The bolt stands at (10, 40) from the pot's pictures, at (120, 36) from the oven's.
            const uint32_t pixel = pot ? canvas.GetBits()[44 * 800 + 14] : canvas.GetBits()[40 * 800 + 124];
            // Both sampled pixels lie 4 right of and 4 below the bolt's corner, (14, 44) for the
            // pot and (124, 40) for the oven, well inside a cel of 8 by 8. The margin of 2 allows
            // for rounding in the blend.
            EXPECT_NEAR(static_cast<int32_t>((pixel >> 16) & 0xFFu), row.red, 2) << std::hex << pixel;
        }
    }
}

} // namespace Vorn
