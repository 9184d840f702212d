/*
 * Checks the dishes that pile parts on a base or beside each other: soup, mug, dessert, breakfast
 * sandwich, toaster and cereal. One table-driven test covers which part lists each class accepts;
 * the tests after it cover the order, pictures, layers and spots of the parts. BuildDish fills a
 * dish from a list of types, and PartTypes, PartPictures, PartLayers and PartSpots turn its
 * children into lists that can be compared whole. Where coordinates matter, a CoordsScope is
 * opened and edited before the dish is built, because the layout reads heights, offsets and places
 * from it.
 */
#include "game/items/dishes/BreakfastSandwichItem.h"
#include "game/items/dishes/CerealItem.h"
#include "game/items/dishes/DessertItem.h"
#include "game/items/dishes/MugItem.h"
#include "game/items/dishes/SoupItem.h"
#include "game/items/dishes/ToasterItem.h"
#include "game/items/core/ItemTypes.h"

#include "tests/game/items/dishes/DishTestSupport.h"

#include "game/items/core/ItemPlacement.h"
#include "game/resources/ResourceTable.h"

#include "VornAppFramework/graphics/Graphics.h"
#include "VornAppFramework/graphics/MemoryImage.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace Vorn {

namespace {

using namespace DishTestSupport;

struct ValidityRow {
    const char* name;
    std::vector<int32_t> parts;
    bool valid;
};

// The caller has to name the dish class, since no argument reveals it. Each row gets a new dish,
// so parts from one row cannot affect the next.
template <typename Dish>
void ExpectValidity(const std::vector<ValidityRow>& rows)
{
    for (const ValidityRow& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(BuildDish(RefPtr<Dish>(new Dish()), row.parts)->IsValid(), row.valid);
    }
}

} // namespace

// Each class has its own block so that its trace ends with it; a failure then reports the class
// and the row together, such as "soup" and "two soups".
TEST(StackedDishes, EachClassKeepsItsRecipe)
{
    {
        // A topping with no soup passes, so valid means that nothing clashes, not that the dish is
        // complete.
        SCOPED_TRACE("soup");
        ExpectValidity<SoupItem>({
            {"soup with toppings",
             {ItemType::ChickenSoup, ItemType::DinnerCheese, ItemType::BaconBits, ItemType::GreenOnions,
              ItemType::WhipCream},
             true},
            {"two soups", {ItemType::ChickenSoup, ItemType::PotatoSoup}, false},
            {"a topping twice", {ItemType::ChickenSoup, ItemType::BaconBits, ItemType::BaconBits}, false},
            {"toppings waiting for a soup", {ItemType::DinnerCheese}, true},
        });
    }
    {
        SCOPED_TRACE("mug");
        ExpectValidity<MugItem>({
            {"cocoa with cream", {ItemType::HotChocolate, ItemType::WhipCream}, true},
            {"two creams", {ItemType::HotChocolate, ItemType::WhipCream, ItemType::WhipCream}, false},
        });
    }
    {
        // The limits go by group, not by type: pie and cheesecake are different types but share
        // one place, and so do the two berries.
        SCOPED_TRACE("dessert");
        ExpectValidity<DessertItem>({
            {"pie with cream and berries",
             {ItemType::PlateEntree, ItemType::ApplePie, ItemType::WhipCream, ItemType::Strawberries},
             true},
            {"two cakes", {ItemType::ApplePie, ItemType::CheeseCake}, false},
            {"both berries", {ItemType::CheeseCake, ItemType::Strawberries, ItemType::Blueberries}, false},
            {"two plates", {ItemType::PlateEntree, ItemType::PlateEntree}, false},
        });
    }
    {
        // Sausage and bacon exclude each other in the same way, while egg, cheese, sausage and
        // lettuce all fit together.
        SCOPED_TRACE("breakfast sandwich");
        ExpectValidity<BreakfastSandwichItem>({
            {"muffin, egg, cheese, sausage",
             {ItemType::EnglishMuffinRaw, ItemType::EggFried, ItemType::Cheese, ItemType::SausagePatty,
              ItemType::Lettuce},
             true},
            {"sausage and bacon", {ItemType::EnglishMuffinRaw, ItemType::SausagePatty, ItemType::Bacon}, false},
            {"two eggs", {ItemType::EggFried, ItemType::EggFried}, false},
        });
    }
    {
        // Here the number of pieces decides: the same type twice is fine, but a third piece is
        // not.
        SCOPED_TRACE("toaster");
        ExpectValidity<ToasterItem>({
            {"two pieces", {ItemType::Bread, ItemType::EnglishMuffinRaw}, true},
            {"two slices of bread", {ItemType::Bread, ItemType::Bread}, true},
            {"a third piece", {ItemType::Bread, ItemType::HashbrownRaw, ItemType::Bread}, false},
        });
    }
    {
        // The bowls with and without milk fill the same single place, so one of each already
        // fails. Fruit is also limited to one.
        SCOPED_TRACE("cereal");
        ExpectValidity<CerealItem>({
            {"bowl with fruit", {ItemType::OatmealMilkBowl, ItemType::Apples}, true},
            {"bowl without milk", {ItemType::OatmealBowl, ItemType::Blueberries}, true},
            {"two bowls", {ItemType::OatmealBowl, ItemType::OatmealMilkBowl}, false},
            {"two fruits", {ItemType::OatmealMilkBowl, ItemType::Apples, ItemType::Strawberries}, false},
        });
    }
}

TEST(SoupItem, ToppingsShowTheirSoupPicturesAtTheirPlacesInTheBowl)
{
    CoordsScope coords;
    // The bowl is not a part of this dish, yet its offsets fix the corner, (-10, -20), from which
    // placed toppings are measured.
    coords.Edit(ItemType::Bowl).ox = 10;
    coords.Edit(ItemType::Bowl).oy = 20;
    coords.Edit(ItemType::ChickenSoup).adjustX = 1;
    coords.Edit(ItemType::ChickenSoup).adjustY = 2;
    coords.Edit(ItemType::ChickenSoup).height = 8;
    coords.Edit(201).absX = 30; // cheese on soup
    coords.Edit(201).absY = 5;
    RefPtr<SoupItem> soup = BuildDish(RefPtr<SoupItem>(new SoupItem()),
                                      {ItemType::ChickenSoup, ItemType::DinnerCheese, ItemType::GreenOnions});
    EXPECT_EQ(PartPictures(*soup), (std::vector<int32_t> {ItemType::ChickenSoup, 201, 203}));
    // The soup stands at its adjust values. The cheese has a place, so it lands at 30 - 10 and 5 -
    // 20. The onions have none and stack on the soup's height of 8, which gives (0, -8).
    EXPECT_EQ(PartSpots(*soup), (std::vector<Spot> {{1, 2}, {20, -15}, {0, -8}}));
}

TEST(SoupItem, UpdatesItsPartsToo)
{
    RefPtr<SoupItem> soup = BuildDish(RefPtr<SoupItem>(new SoupItem()), {ItemType::ChickenSoup});
    RefPtr<MugItem> mug = BuildDish(RefPtr<MugItem>(new MugItem()), {ItemType::HotChocolate});
    // The ages are read after building, so whatever building does to them is left out. One Update
    // must then add exactly one tick: a part that is skipped stays the same, and a part updated
    // twice gains two.
    const int32_t soupAge = soup->children[0]->age;
    const int32_t mugAge = mug->children[0]->age;
    soup->Update();
    mug->Update();
    EXPECT_EQ(soup->children[0]->age, soupAge + 1);
    EXPECT_EQ(mug->children[0]->age, mugAge + 1);
}

TEST(MugItem, CreamSitsAtItsPlaceFromTheCornerOfTheDrinkBelow)
{
    CoordsScope coords;
    coords.Edit(ItemType::HotChocolate).ox = 10;
    coords.Edit(ItemType::HotChocolate).oy = 30;
    coords.Edit(ItemType::HotChocolate).height = 25;
    RefPtr<MugItem> unplaced = BuildDish(RefPtr<MugItem>(new MugItem()), {ItemType::HotChocolate, ItemType::WhipCream});
    EXPECT_EQ(PartPictures(*unplaced), (std::vector<int32_t> {ItemType::HotChocolate, 239}));
    EXPECT_EQ(PartSpots(*unplaced), (std::vector<Spot> {{0, 0}, {0, -25}})) << "without a place the cream stacks";

    // The first mug was laid out before these edits, so a second one is built to pick up the
    // place.
    coords.Edit(239).absX = 3; // cream on a mug
    coords.Edit(239).absY = -5;
    coords.Edit(239).ox = 4;
    coords.Edit(239).oy = 6;
    RefPtr<MugItem> mug = BuildDish(RefPtr<MugItem>(new MugItem()), {ItemType::HotChocolate, ItemType::WhipCream});
    // The drink's corner is (-10, -30); the cream's corner lands 3 right and 5 up of it.
    EXPECT_EQ(PartSpots(*mug), (std::vector<Spot> {{0, 0}, {-3, -29}}));
}

TEST(DessertItem, PartsStackAtTheirAdjustPlacesOnTheSmallPlate)
{
    CoordsScope coords;
    coords.Edit(ItemType::PlateEntree).height = 6;
    coords.Edit(ItemType::ApplePie).adjustX = 2;
    coords.Edit(ItemType::ApplePie).adjustY = -1;
    coords.Edit(ItemType::ApplePie).height = 20;
    coords.Edit(239).adjustX = -3; // cream as a dollop
    // The cream gets no layer here and still has to end up above berries on layer 6, so its
    // position on top cannot come from the layer numbers in this table.
    coords.Edit(ItemType::Blueberries).layer = 6;
    // The cream shows as the mug's dollop, not its can, over the cake and berries whatever order
    // they come in.
    RefPtr<DessertItem> dessert = BuildDish(RefPtr<DessertItem>(new DessertItem()),
                                            {ItemType::PlateEntree, ItemType::WhipCream, ItemType::Blueberries, ItemType::ApplePie});
    EXPECT_EQ(PartTypes(*dessert), (std::vector<int32_t> {ItemType::PlateEntree, ItemType::ApplePie, ItemType::Blueberries,
                                                          ItemType::WhipCream}));
    EXPECT_EQ(PartPictures(*dessert),
              (std::vector<int32_t> {ItemType::PlateEntree, ItemType::ApplePie, ItemType::Blueberries, 239}));
    // Each part rises by the heights below it, then moves by its adjust values. The pie is at -6 -
    // 1 = -7; the berries and the cream are both at -(6 + 20) = -26, because the berries have no
    // height of their own.
    EXPECT_EQ(PartSpots(*dessert), (std::vector<Spot> {{0, 0}, {2, -7}, {0, -26}, {-3, -26}}));

    // The factory adds the plate itself, so the caller names just the dessert.
    RefPtr<DessertItem> onPlate(DessertItem::CreateOnPlate(ItemType::CheeseCake));
    EXPECT_EQ(PartTypes(*onPlate), (std::vector<int32_t> {ItemType::PlateEntree, ItemType::CheeseCake}));
}

TEST(BreakfastSandwichItem, TheRawMuffinGainsItsTopOnceAndFillingsStackByTheirPlaces)
{
    CoordsScope coords;
    ItemCoords bottom;
    bottom.layer = 1;
    bottom.height = 6;
    ItemCoords egg;
    egg.layer = 3;
    egg.height = 4;
    egg.adjustX = 2;
    ItemCoords cheese;
    cheese.layer = 4;
    cheese.height = 1;
    ItemCoords top;
    top.layer = 9;
    top.adjustY = -1;
    // Places are filed under the picture a part shows, not under its type. Cheese is entered twice
    // because it can show as itself or as the melted 154.
    coords.SetSub(224, "BreakfastSandwich", bottom); // raw muffin bottom
    coords.SetSub(235, "BreakfastSandwich", egg);    // egg on a sandwich
    coords.SetSub(154, "BreakfastSandwich", cheese); // melted cheese
    coords.SetSub(ItemType::Cheese, "BreakfastSandwich", cheese);
    coords.SetSub(225, "BreakfastSandwich", top);    // raw muffin top

    // The same dish is filled in two steps, so the second step meets a muffin that already has its
    // top.
    RefPtr<BreakfastSandwichItem> dish(new BreakfastSandwichItem());
    BuildDish(dish, {ItemType::EnglishMuffinRaw, ItemType::Cheese}, true);
    // Two parts were given and three come back: the dish adds the top, 225, and keeps it last.
    EXPECT_EQ(PartTypes(*dish), (std::vector<int32_t> {ItemType::EnglishMuffinRaw, ItemType::Cheese, 225}));
    EXPECT_EQ(PartPictures(*dish), (std::vector<int32_t> {224, ItemType::Cheese, 225}))
        << "cheese melts only on a hot filling";

    BuildDish(dish, {ItemType::EggFried}, true);
    EXPECT_EQ(dish->tally.GetCount(225), 1) << "refreshing adds no second top";
    // The egg was added last but sorts between the muffin and the cheese by layer: 1, 3, 4, 9. Its
    // arrival also turns the cheese from its own picture to the melted one.
    EXPECT_EQ(PartTypes(*dish),
              (std::vector<int32_t> {ItemType::EnglishMuffinRaw, ItemType::EggFried, ItemType::Cheese, 225}));
    EXPECT_EQ(PartPictures(*dish), (std::vector<int32_t> {224, 235, 154, 225}));
    EXPECT_EQ(PartLayers(*dish), (std::vector<int32_t> {1, 3, 4, 9}));
    // Heights add up from the bottom: the egg is at -6, the cheese at -6 - 4 = -10, and the top at
    // -10 - 1 = -11, moved one further by its adjustY to -12.
    EXPECT_EQ(PartSpots(*dish), (std::vector<Spot> {{0, 0}, {2, -6}, {0, -10}, {0, -12}}));
}

TEST(ToasterItem, TwoPiecesSwapOnEveryRefreshAndStandStepsApart)
{
    CoordsScope coords;
    coords.Edit(ItemType::Bread).height = 5;
    coords.Edit(ItemType::EnglishMuffinRaw).idX = 30;
    coords.Edit(ItemType::EnglishMuffinRaw).idY = 2;
    coords.Edit(ItemType::EnglishMuffinRaw).height = 7;
    RefPtr<ToasterItem> tray = BuildDish(RefPtr<ToasterItem>(new ToasterItem()), {ItemType::EnglishMuffinRaw});
    // A piece on its own stays at the origin even though the muffin has an idX of 30; the step
    // applies to the second piece.
    EXPECT_EQ(PartSpots(*tray), (std::vector<Spot> {{0, 0}}));
    BuildDish(tray, {ItemType::Bread}, true);
    EXPECT_EQ(PartTypes(*tray), (std::vector<int32_t> {ItemType::Bread, ItemType::EnglishMuffinRaw}));
    // Adding the bread swapped the pair, so the muffin is now second. It stands 30 to the side,
    // and its idY of 2 less the bread's height of 5 gives -3.
    EXPECT_EQ(PartSpots(*tray), (std::vector<Spot> {{0, 0}, {30, -3}}));
    tray->Refresh();
    EXPECT_EQ(PartTypes(*tray), (std::vector<int32_t> {ItemType::Bread, ItemType::EnglishMuffinRaw}))
        << "layout alone swaps nothing";
    tray->Rebuild();
    EXPECT_EQ(PartTypes(*tray), (std::vector<int32_t> {ItemType::EnglishMuffinRaw, ItemType::Bread}));
    // A refused part must leave the pair as it was, hence the count after the failed add.
    RefPtr<Item> third(CreateItem(ItemType::HashbrownRaw));
    EXPECT_FALSE(tray->AddItem(*third, true));
    EXPECT_EQ(tray->children.size(), 2u);
}

// The side picture, 222, needs two things together: a second piece in the tray and the drag set.
// The lone muffin is asked for the same set but keeps its own picture.
TEST(ToasterItem, ADraggedMuffinBesideAnotherPieceShowsFromTheSide)
{
    RefPtr<ToasterItem> alone = BuildDish(RefPtr<ToasterItem>(new ToasterItem()), {ItemType::EnglishMuffinRaw});
    EXPECT_FALSE(alone->SetCoordSet("drag", ""));
    EXPECT_EQ(alone->children[0]->displayType, ItemType::EnglishMuffinRaw);

    RefPtr<ToasterItem> pair =
        BuildDish(RefPtr<ToasterItem>(new ToasterItem()), {ItemType::EnglishMuffinRaw, ItemType::Bread});
    // The second argument names the set the tray has to be in for the change to go through. It is
    // not in "drag" yet, so the call fails and coordSet stays as it was.
    EXPECT_FALSE(pair->SetCoordSet("board", "drag")) << "only when the tray is in the named set";
    EXPECT_EQ(pair->coordSet, "");
    EXPECT_TRUE(pair->SetCoordSet("drag", ""));
    EXPECT_EQ(pair->coordSet, "drag");
    // The muffin was given first but is second here, because the pair was swapped while building.
    EXPECT_EQ(PartPictures(*pair), (std::vector<int32_t> {ItemType::Bread, 222}));
    pair->SetCoordSet("drag", "drag");
    EXPECT_EQ(PartPictures(*pair), (std::vector<int32_t> {ItemType::Bread, 222}))
        << "the side view stays while dragged";
}

TEST(CerealItem, ABowlWithoutMilkCountsAsOneWithMilkWhenCompared)
{
    RefPtr<CerealItem> dry = BuildDish(RefPtr<CerealItem>(new CerealItem()), {ItemType::OatmealBowl, ItemType::Apples});
    // Both sides load their work numbers before the comparison, because TakeWork uses those and
    // leaves the real counts alone.
    dry->LoadWork();
    RefPtr<CerealItem> order(CerealItem::CreateOatmeal(ItemType::Apples));
    EXPECT_EQ(PartTypes(*order), (std::vector<int32_t> {ItemType::OatmealMilkBowl, ItemType::Apples}));
    order->LoadWork();
    EXPECT_TRUE(dry->tally.TakeWork(order->tally, false));
    // Nothing is left over, so the dry bowl was matched by the order's milk bowl and the apples by
    // the apples.
    EXPECT_EQ(dry->tally.workTotal, 0);
    EXPECT_EQ(dry->tally.GetCount(ItemType::OatmealBowl), 1) << "the counts themselves keep the dry bowl";
}

TEST(CerealItem, FruitSitsAtItsCerealPlaceFromTheBowlsCorner)
{
    CoordsScope coords;
    coords.Edit(ItemType::OatmealMilkBowl).ox = 20;
    coords.Edit(ItemType::OatmealMilkBowl).oy = 15;
    coords.Edit(ItemType::Strawberries).ox = 3;
    coords.Edit(ItemType::Strawberries).oy = 4;
    coords.SetSub(ItemType::Strawberries, "Cereal", AbsPlace(12, 2));
    RefPtr<CerealItem> dish =
        BuildDish(RefPtr<CerealItem>(new CerealItem()), {ItemType::OatmealMilkBowl, ItemType::Strawberries});
    // The bowl's corner is (-20, -15). Adding the cereal place and the fruit's own offsets gives
    // -20 + 12 + 3 = -5 and -15 + 2 + 4 = -9.
    EXPECT_EQ(PartSpots(*dish), (std::vector<Spot> {{0, 0}, {-5, -9}}));
}

TEST(CerealItem, DrawsTheBowlsFrontAtTheDishsPlace)
{
    CoordsScope coords;
    MemoryImage front;
    front.SetBits(std::vector<uint32_t>(2 * 2, 0xFFFFFFFFu), 2, 2);
    const ResourceId frontId = GetContainerFrontImageId(ItemType::OatmealBowl);
    SetResourceGlobal(frontId, &front);
    RefPtr<CerealItem> dish = BuildDish(RefPtr<CerealItem>(new CerealItem()), {ItemType::OatmealBowl});
    dish->SetPosition(5.0f, 6.0f);
    MemoryImage canvas;
    canvas.SetBits(std::vector<uint32_t>(20 * 20, 0xFF000000u), 20, 20);
    Graphics g(&canvas);
    dish->DrawFront(g);
    // The global slot points at a local image, so it is emptied before that image goes out of
    // scope.
    ClearResourceGlobal(frontId);
    // The 2 by 2 front covers x 5 to 6 and y 6 to 7. Two opposite corners must be white, and the
    // pixels just right and left of it must keep the black background.
    EXPECT_EQ(GetImagePixel(canvas, 5, 6), 0xFFFFFFFFu);
    EXPECT_EQ(GetImagePixel(canvas, 6, 7), 0xFFFFFFFFu);
    EXPECT_EQ(GetImagePixel(canvas, 7, 7), 0xFF000000u);
    EXPECT_EQ(GetImagePixel(canvas, 4, 6), 0xFF000000u);

    RefPtr<CerealItem> empty(new CerealItem());
    empty->DrawFront(g); // nothing to draw, and no fault
}

} // namespace Vorn
