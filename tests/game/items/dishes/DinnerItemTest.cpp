/*
 * Checks how a dinner dish judges, sorts, pictures and places its parts. Dishes are built from
 * lists of item types through one helper, and the tests then read back validity, feature flags,
 * tally counts, child order, layers, pictures and spots. Tables of rows cover the recipe, feature
 * and picture rules, while longer tests change a dish step by step, so their later expectations
 * rest on the earlier calls. Tests of exact places put a CoordsScope in force before building,
 * because the expected spots follow from the coordinates edited there.
 */
#include "game/items/dishes/DinnerItem.h"

#include "game/items/core/ItemTypes.h"

#include "tests/game/items/dishes/DishTestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace Vorn {

namespace {

using namespace DishTestSupport;

// With the default false, parts that break the recipe still end up on the dish. The recipe table
// relies on this: five shrimp are valid, so six can only fail IsValid when the sixth is really
// there.
RefPtr<DinnerItem> Dinner(const std::vector<int32_t>& parts, bool withTest = false)
{
    return BuildDish(RefPtr<DinnerItem>(new DinnerItem()), parts, withTest);
}

// This is more than a question: an accepted part stays on the dish and can bring further parts
// with it, as the mash does in the gravy test. A refused part leaves the list of parts as it was.
bool Accepts(DinnerItem& dish, int32_t type)
{
    RefPtr<Item> part(CreateItem(type));
    return dish.AddItem(*part, true);
}

} // namespace

// Each row gives the parts in the order they are added and the verdict expected from IsValid once
// they are all on the dish.
TEST(DinnerItem, FollowsTheDinnerRecipes)
{
    struct Row {
        const char* name;
        std::vector<int32_t> parts;
        bool valid;
    };
    // Several rows sit on both sides of a limit: three strips pass and four fail, five shrimp pass
    // and six fail. Other limits depend on the neighbours, so two chicken breasts are valid by
    // themselves but not with a baked potato. When a rule changes, keep both the last valid and
    // the first invalid row.
    static const Row rows[] = {
        {"steak, mash and gravy",
         {ItemType::PlateEntree, ItemType::SteakGrilled, ItemType::PotatoMashed, ItemType::Gravy},
         true},
        {"gravy without meat or mash", {ItemType::PlateEntree, ItemType::CornCob, ItemType::Gravy}, false},
        {"two gravies on one base", {ItemType::SteakGrilled, ItemType::Gravy, ItemType::Gravy}, false},
        {"raw vegetables alone", {ItemType::CarrotsRaw, ItemType::PeasRaw}, true},
        {"raw vegetables on a plate", {ItemType::CarrotsRaw, ItemType::PlateEntree}, false},
        {"two chicken breasts", {ItemType::ChickenGrilled, ItemType::ChickenGrilled}, true},
        {"two chicken breasts and a potato",
         {ItemType::ChickenGrilled, ItemType::ChickenGrilled, ItemType::PotatoBaked},
         false},
        {"three chicken breasts",
         {ItemType::ChickenGrilled, ItemType::ChickenGrilled, ItemType::ChickenGrilled},
         false},
        {"two mains", {ItemType::Meatloaf, ItemType::Lasagna}, false},
        {"two sides", {ItemType::PotatoMashed, ItemType::CornCob}, false},
        {"a potato with its toppings",
         {ItemType::PotatoBaked, ItemType::DinnerCheese, ItemType::BaconBits, ItemType::GreenOnions,
          ItemType::SteakGrilled},
         true},
        {"boiled vegetables count as one side",
         {ItemType::CarrotsBoiled, ItemType::PeasBoiled, ItemType::HamGrilled},
         true},
        {"two rolls", {ItemType::SplitTopRoll, ItemType::Cornbread}, false},
        {"pasta with cheese and a roll",
         {ItemType::PlateEntree, ItemType::PastaBoiled, ItemType::DinnerCheese, ItemType::Kaiserroll},
         true},
        {"pasta with cheese and sauce", {ItemType::PastaBoiled, ItemType::DinnerCheese, ItemType::TomatoSauce}, false},
        {"pasta with a side", {ItemType::PastaBoiled, ItemType::CornCob}, false},
        {"three strips", {ItemType::ChickenStrip, ItemType::ChickenStrip, ItemType::ChickenStrip}, true},
        {"four strips",
         {ItemType::ChickenStrip, ItemType::ChickenStrip, ItemType::ChickenStrip, ItemType::ChickenStrip},
         false},
        {"five shrimp",
         {ItemType::Shrimp, ItemType::Shrimp, ItemType::Shrimp, ItemType::Shrimp, ItemType::Shrimp},
         true},
        {"six shrimp",
         {ItemType::Shrimp, ItemType::Shrimp, ItemType::Shrimp, ItemType::Shrimp, ItemType::Shrimp, ItemType::Shrimp},
         false},
        {"two corn cobs", {ItemType::CornCob, ItemType::CornCob}, false},
        {"cream on a steak", {ItemType::SteakGrilled, ItemType::WhipCream}, true},
        {"cream without grilled meat", {ItemType::Meatloaf, ItemType::WhipCream}, false},
    };
    for (const Row& row : rows) {
        // The trace adds the row's name to a failure, and EXPECT lets the remaining rows run, so
        // one broken rule does not hide another.
        SCOPED_TRACE(row.name);
        EXPECT_EQ(Dinner(row.parts)->IsValid(), row.valid);
    }
}

// A plate is full when two features meet: main with roll, main with side, or pasta with roll. A
// main or pasta by itself is not enough, and the plate item does not count, since steak with corn
// is full without one.
TEST(DinnerItem, FeaturesDecideAFullPlate)
{
    struct Row {
        const char* name;
        std::vector<int32_t> parts;
        // Rows fill these flags by position, so a new flag or a changed order means editing every
        // row.
        bool pasta, main, roll, sides, full;
    };
    static const Row rows[] = {
        {"a roll and a main",
         {ItemType::PlateEntree, ItemType::Kaiserroll, ItemType::Meatloaf},
         false,
         true,
         true,
         false,
         true},
        {"only a main", {ItemType::PlateEntree, ItemType::Meatloaf}, false, true, false, false, false},
        {"a main and a side", {ItemType::SteakGrilled, ItemType::CornCob}, false, true, false, true, true},
        {"pasta alone", {ItemType::PastaBoiled}, true, false, false, false, false},
        {"pasta and a roll", {ItemType::PastaBoiled, ItemType::Phouseroll}, true, false, true, false, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        RefPtr<DinnerItem> dish = Dinner(row.parts);
        EXPECT_EQ(dish->isPasta, row.pasta);
        EXPECT_EQ(dish->hasMain, row.main);
        EXPECT_EQ(dish->hasRoll, row.roll);
        EXPECT_EQ(dish->hasSides, row.sides);
        EXPECT_EQ(dish->fullPlate, row.full);
        // The flag has to be down again once building is over, whatever features were found.
        EXPECT_FALSE(dish->classifying);
    }
}

// Follows one pot through boiling, which changes its part types, their order, their pictures and
// what it will accept.
TEST(DinnerItem, RawVegetablesShowAsOnePictureAndBoilIntoTheirOwn)
{
    // The peas go in first, yet the carrots are expected first below, so the order comes from
    // sorting and not from adding.
    RefPtr<DinnerItem> pot = Dinner({ItemType::PeasRaw, ItemType::CarrotsRaw}, true);
    EXPECT_TRUE(pot->IsRawOnly());
    EXPECT_FALSE(Accepts(*pot, ItemType::PlateEntree));
    EXPECT_EQ(PartTypes(*pot), (std::vector<int32_t> {ItemType::CarrotsRaw, ItemType::PeasRaw}));
    // Picture 185 stands for both vegetables, and the peas get ItemTypeNone so that they are not
    // shown a second time.
    EXPECT_EQ(PartPictures(*pot), (std::vector<int32_t> {185, ItemTypeNone}));

    pot->BoilVegetables();
    EXPECT_FALSE(pot->IsRawOnly());
    // The tally has to follow the change of type: one boiled carrot counted and no raw one left.
    // Changing only the children would leave the counts wrong for the checks that use them.
    EXPECT_EQ(pot->tally.GetCount(ItemType::CarrotsBoiled), 1);
    EXPECT_EQ(pot->tally.GetCount(ItemType::CarrotsRaw), 0);
    // Boiling also turns the order round, with peas now below carrots. The peas show as
    // themselves, and the carrots take picture 184 because peas are there; boiled carrots alone
    // keep their own picture, as a later table shows.
    EXPECT_EQ(PartTypes(*pot), (std::vector<int32_t> {ItemType::PeasBoiled, ItemType::CarrotsBoiled}));
    EXPECT_EQ(PartPictures(*pot), (std::vector<int32_t> {ItemType::PeasBoiled, 184}));
    // The same plate was refused while the vegetables were raw, so this shows that boiling lifted
    // the restriction.
    EXPECT_TRUE(Accepts(*pot, ItemType::PlateEntree));
}

TEST(DinnerItem, GravyIsPouredOnEveryBaseAndShowsWhatItLiesOn)
{
    RefPtr<DinnerItem> plate = Dinner({ItemType::PlateEntree, ItemType::SteakGrilled, ItemType::Gravy}, true);
    EXPECT_EQ(plate->tally.GetCount(ItemType::Gravy), 1);
    // ASSERT is used because the counts, order, layers and pictures below all assume that the mash
    // went on.
    ASSERT_TRUE(Accepts(*plate, ItemType::PotatoMashed));
    EXPECT_EQ(plate->tally.GetCount(ItemType::Gravy), 2) << "a second base gets its own gravy";
    // Plate 0, mash 10, the second gravy 11, steak 20, the first gravy 21 (on the meat).
    EXPECT_EQ(PartTypes(*plate),
              (std::vector<int32_t> {ItemType::PlateEntree, ItemType::PotatoMashed, ItemType::Gravy,
                                     ItemType::SteakGrilled, ItemType::Gravy}));
    EXPECT_EQ(PartLayers(*plate), (std::vector<int32_t> {0, 10, 11, 20, 21}));
    // A gravy's picture depends on the base under it: 209 on mash and 211 on steak. Both parts
    // have the same type, so only their place in the order tells them apart.
    EXPECT_EQ(PartPictures(*plate),
              (std::vector<int32_t> {183, ItemType::PotatoMashed, 209, ItemType::SteakGrilled, 211}));

    // Salmon takes no gravy, so the first gravy goes on the mash.
    RefPtr<DinnerItem> salmon = Dinner({ItemType::SalmonGrilled, ItemType::PotatoMashed, ItemType::Gravy}, true);
    EXPECT_EQ(PartTypes(*salmon),
              (std::vector<int32_t> {ItemType::PotatoMashed, ItemType::Gravy, ItemType::SalmonGrilled}));
    EXPECT_EQ(PartPictures(*salmon), (std::vector<int32_t> {ItemType::PotatoMashed, 209, ItemType::SalmonGrilled}));

    RefPtr<DinnerItem> noGravy = Dinner({ItemType::SteakGrilled, ItemType::PotatoMashed}, true);
    EXPECT_EQ(noGravy->tally.GetCount(ItemType::Gravy), 0) << "gravy is only added where some was poured";

    // The temporary RefPtr from Dinner lives until the end of the full expression, so the
    // reference passed to Accepts stays valid during the call.
    EXPECT_FALSE(Accepts(*Dinner({ItemType::PlateEntree, ItemType::CornCob}), ItemType::Gravy));
}

// Gravy parts are marked together, even though MarkPart is handed just one of them, and the other
// parts must stay unmarked.
TEST(DinnerItem, MarkingOneGravyMarksThemAll)
{
    // Here the gravy is poured before the mash arrives, and the mash still gets its own, giving
    // two. With only one gravy the test could not show that marking spreads.
    RefPtr<DinnerItem> plate = Dinner({ItemType::HamGrilled, ItemType::Gravy, ItemType::PotatoMashed}, true);
    ASSERT_EQ(plate->tally.GetCount(ItemType::Gravy), 2);
    // An arbitrary value set beforehand, so that the last check can tell whether marking the part
    // touched the plate's own tint.
    plate->tintAlpha = 7;
    Item& gravy = *plate->FindLastChildOfType(ItemType::Gravy);
    plate->MarkPart(gravy);
    for (const RefPtr<Item>& child : plate->children) {
        SCOPED_TRACE(child->type);
        EXPECT_EQ(child->marked, child->type == ItemType::Gravy);
    }
    EXPECT_EQ(plate->tintAlpha, 7);
}

// The picture of a part is chosen from the whole set of parts, so the same type can show
// differently from row to row. Cheese is hidden with pasta, shows as 204 on a potato or under a
// main, and keeps its own picture when alone.
TEST(DinnerItem, PartsShowByWhatElseIsOnThePlate)
{
    struct Row {
        const char* name;
        std::vector<int32_t> parts;
        std::vector<int32_t> pictures; // in layer order
    };
    // Shrimp pictures count down towards the top layer: three give 241, 240 and then the plain
    // shrimp, and five start at 243. The topmost one is always the plain picture in these rows.
    static const Row rows[] = {
        {"three shrimp", {ItemType::Shrimp, ItemType::Shrimp, ItemType::Shrimp}, {241, 240, ItemType::Shrimp}},
        {"five shrimp",
         {ItemType::Shrimp, ItemType::Shrimp, ItemType::Shrimp, ItemType::Shrimp, ItemType::Shrimp},
         {243, 242, 241, 240, ItemType::Shrimp}},
        {"macaroni and cheese", {ItemType::PastaBoiled, ItemType::DinnerCheese}, {186, ItemTypeNone}},
        {"pasta with sauce", {ItemType::PastaBoiled, ItemType::TomatoSauce}, {188, 187}},
        {"a baked potato with toppings",
         {ItemType::PotatoBaked, ItemType::DinnerCheese, ItemType::GreenOnions, ItemType::BaconBits},
         {ItemType::PotatoBaked, 204, 206, 205}},
        {"bacon bits alone on a plate", {ItemType::PlateEntree, ItemType::BaconBits}, {183, ItemType::BaconBits}},
        {"cheese under a main", {ItemType::Meatloaf, ItemType::DinnerCheese}, {204, ItemType::Meatloaf}},
        {"cheese alone", {ItemType::DinnerCheese}, {ItemType::DinnerCheese}},
        {"boiled carrots alone", {ItemType::CarrotsBoiled}, {ItemType::CarrotsBoiled}},
        {"two chicken breasts",
         {ItemType::ChickenGrilled, ItemType::ChickenGrilled},
         {ItemType::ChickenGrilled, ItemType::ChickenGrilled}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(PartPictures(*Dinner(row.parts)), row.pictures);
    }
    // Equal pictures do not mean equal layers: the two breasts look the same but lie at 10 and 40,
    // so their drawing order is fixed.
    EXPECT_EQ(PartLayers(*Dinner({ItemType::ChickenGrilled, ItemType::ChickenGrilled})),
              (std::vector<int32_t> {10, 40}));
}

// The same plate and meatloaf are placed in two ways, depending only on whether a roll makes the
// plate full.
TEST(DinnerItem, AFullPlateUsesFixedPlacesAndOtherPlatesStack)
{
    CoordsScope coords;
    coords.Edit(ItemType::PlateEntreeBig).ox = 100;
    coords.Edit(ItemType::PlateEntreeBig).oy = 50;
    coords.Edit(ItemType::PlateEntreeBig).height = 4;
    coords.Edit(ItemType::Meatloaf).adjustX = 2;
    coords.Edit(ItemType::Meatloaf).adjustY = 3;
    coords.Edit(ItemType::Meatloaf).height = 9;

    RefPtr<DinnerItem> full = Dinner({ItemType::Kaiserroll, ItemType::Meatloaf, ItemType::PlateEntree}, true);
    ASSERT_TRUE(full->fullPlate);
    EXPECT_EQ(PartTypes(*full),
              (std::vector<int32_t> {ItemType::PlateEntree, ItemType::Meatloaf, ItemType::Kaiserroll}));
    // The plate stacks at its own adjust place; the meatloaf at (59, 25) + (2, 3), the roll at
    // (18, 28), both less the big plate's anchor.
    EXPECT_EQ(PartSpots(*full), (std::vector<Spot> {{0, 0}, {-39, -22}, {-82, -22}}));

    RefPtr<DinnerItem> stacked = Dinner({ItemType::Meatloaf, ItemType::PlateEntree}, true);
    ASSERT_FALSE(stacked->fullPlate);
    // Without the roll the meatloaf rests on the plate, raised by the plate's height of 4, and up
    // is negative. Its own height of 9 would only matter to a part above it, and its adjust values
    // do not shift it here.
    EXPECT_EQ(PartSpots(*stacked), (std::vector<Spot> {{0, 0}, {0, -4}}));
}

TEST(DinnerItem, StripsFanOutAndCreamSitsOnTheMeat)
{
    CoordsScope coords;
    RefPtr<DinnerItem> strips = Dinner({ItemType::ChickenStrip, ItemType::ChickenStrip, ItemType::ChickenStrip}, true);
    // Neighbouring strips are (7, 4) apart and the row is centred on the dish. Three strips start
    // at -(2 * 7) / 2 = -7 and -(2 * 4) / 2 = -4.
    EXPECT_EQ(PartSpots(*strips), (std::vector<Spot> {{-7, -4}, {0, 0}, {7, 4}}));
    RefPtr<DinnerItem> two = Dinner({ItemType::ChickenStrip, ItemType::ChickenStrip}, true);
    // Two strips would start at -3.5, which whole numbers cut to -3, so the second lands on 4 and
    // the pair is not quite symmetrical.
    EXPECT_EQ(PartSpots(*two), (std::vector<Spot> {{-3, -2}, {4, 2}}));

    // The height lifts whatever lies on the steak, hence the cream at -12. The adjustX of 5 must
    // not show in a stacked dish, so both x values stay 0.
    coords.Edit(ItemType::SteakGrilled).height = 12;
    coords.Edit(ItemType::SteakGrilled).adjustX = 5;
    RefPtr<DinnerItem> steak = Dinner({ItemType::PlateEntree, ItemType::SteakGrilled, ItemType::WhipCream}, true);
    // Cream counts as neither roll nor side. Were the plate full, fixed places would apply and the
    // stacking checked below would not happen.
    ASSERT_FALSE(steak->fullPlate);
    EXPECT_EQ(PartTypes(*steak),
              (std::vector<int32_t> {ItemType::PlateEntree, ItemType::SteakGrilled, ItemType::WhipCream}));
    EXPECT_EQ(PartSpots(*steak), (std::vector<Spot> {{0, 0}, {0, 0}, {0, -12}}));
}

TEST(DinnerItem, BoiledVegetablesStandForRawOnesWhenCompared)
{
    RefPtr<DinnerItem> plate = Dinner({ItemType::CarrotsBoiled, ItemType::PeasBoiled, ItemType::HamGrilled});
    RefPtr<DinnerItem> onlyCarrots = Dinner({ItemType::CarrotsBoiled, ItemType::HamGrilled});
    // Both boiled vegetables are needed to stand for the raw pair; carrots without peas give
    // false.
    EXPECT_TRUE(plate->SubstituteSources(true));
    EXPECT_FALSE(onlyCarrots->SubstituteSources(true));

    plate->tally.LoadWork();
    EXPECT_TRUE(plate->SubstituteSources(false));
    RefPtr<DinnerItem> raw = Dinner({ItemType::CarrotsRaw, ItemType::PeasRaw});
    raw->tally.LoadWork();
    // Taking the raw pair out of the plate's working counts succeeds only because the boiled pair
    // was substituted first. The ham is what remains, which shows that the substitution left the
    // other parts alone.
    EXPECT_TRUE(plate->tally.TakeWork(raw->tally, false));
    EXPECT_EQ(plate->tally.FirstWorkType(), ItemType::HamGrilled);
}

} // namespace Vorn
