#include "game/items/dishes/DinnerItem.h"

#include "tests/game/items/DishTestIds.h"
#include "tests/game/items/dishes/DishTestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace Vorn {

namespace {

using namespace DishTestIds;
using namespace DishTestSupport;

RefPtr<DinnerItem> Dinner(const std::vector<int32_t>& parts, bool withTest = false)
{
    return BuildDish(RefPtr<DinnerItem>(new DinnerItem()), parts, withTest);
}

bool Accepts(DinnerItem& dish, int32_t type)
{
    RefPtr<Item> part(CreateItem(type));
    return dish.AddItem(*part, true);
}

} // namespace

TEST(DinnerItem, FollowsTheDinnerRecipes)
{
    struct Row {
        const char* name;
        std::vector<int32_t> parts;
        bool valid;
    };
    static const Row rows[] = {
        {"steak, mash and gravy", {PlateEntree, SteakGrilled, PotatoMashed, Gravy}, true},
        {"gravy without meat or mash", {PlateEntree, CornCob, Gravy}, false},
        {"two gravies on one base", {SteakGrilled, Gravy, Gravy}, false},
        {"raw vegetables alone", {CarrotsRaw, PeasRaw}, true},
        {"raw vegetables on a plate", {CarrotsRaw, PlateEntree}, false},
        {"two chicken breasts", {ChickenGrilled, ChickenGrilled}, true},
        {"two chicken breasts and a potato", {ChickenGrilled, ChickenGrilled, PotatoBaked}, false},
        {"three chicken breasts", {ChickenGrilled, ChickenGrilled, ChickenGrilled}, false},
        {"two mains", {Meatloaf, Lasagna}, false},
        {"two sides", {PotatoMashed, CornCob}, false},
        {"a potato with its toppings", {PotatoBaked, DinnerCheese, BaconBits, GreenOnions, SteakGrilled}, true},
        {"boiled vegetables count as one side", {CarrotsBoiled, PeasBoiled, HamGrilled}, true},
        {"two rolls", {SplitTopRoll, Cornbread}, false},
        {"pasta with cheese and a roll", {PlateEntree, PastaBoiled, DinnerCheese, Kaiserroll}, true},
        {"pasta with cheese and sauce", {PastaBoiled, DinnerCheese, TomatoSauce}, false},
        {"pasta with a side", {PastaBoiled, CornCob}, false},
        {"three strips", {ChickenStrip, ChickenStrip, ChickenStrip}, true},
        {"four strips", {ChickenStrip, ChickenStrip, ChickenStrip, ChickenStrip}, false},
        {"five shrimp", {Shrimp, Shrimp, Shrimp, Shrimp, Shrimp}, true},
        {"six shrimp", {Shrimp, Shrimp, Shrimp, Shrimp, Shrimp, Shrimp}, false},
        {"two corn cobs", {CornCob, CornCob}, false},
        {"cream on a steak", {SteakGrilled, WhipCream}, true},
        {"cream without grilled meat", {Meatloaf, WhipCream}, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(Dinner(row.parts)->IsValid(), row.valid);
    }
}

TEST(DinnerItem, FeaturesDecideAFullPlate)
{
    struct Row {
        const char* name;
        std::vector<int32_t> parts;
        bool pasta, main, roll, sides, full;
    };
    static const Row rows[] = {
        {"a roll and a main", {PlateEntree, Kaiserroll, Meatloaf}, false, true, true, false, true},
        {"only a main", {PlateEntree, Meatloaf}, false, true, false, false, false},
        {"a main and a side", {SteakGrilled, CornCob}, false, true, false, true, true},
        {"pasta alone", {PastaBoiled}, true, false, false, false, false},
        {"pasta and a roll", {PastaBoiled, Phouseroll}, true, false, true, false, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        RefPtr<DinnerItem> dish = Dinner(row.parts);
        EXPECT_EQ(dish->isPasta, row.pasta);
        EXPECT_EQ(dish->hasMain, row.main);
        EXPECT_EQ(dish->hasRoll, row.roll);
        EXPECT_EQ(dish->hasSides, row.sides);
        EXPECT_EQ(dish->fullPlate, row.full);
        EXPECT_FALSE(dish->classifying);
    }
}

TEST(DinnerItem, RawVegetablesShowAsOnePictureAndBoilIntoTheirOwn)
{
    RefPtr<DinnerItem> pot = Dinner({PeasRaw, CarrotsRaw}, true);
    EXPECT_TRUE(pot->IsRawOnly());
    EXPECT_FALSE(Accepts(*pot, PlateEntree));
    EXPECT_EQ(PartTypes(*pot), (std::vector<int32_t> {CarrotsRaw, PeasRaw}));
    EXPECT_EQ(PartPictures(*pot), (std::vector<int32_t> {185, None}));

    pot->BoilVegetables();
    EXPECT_FALSE(pot->IsRawOnly());
    EXPECT_EQ(pot->tally.GetCount(CarrotsBoiled), 1);
    EXPECT_EQ(pot->tally.GetCount(CarrotsRaw), 0);
    EXPECT_EQ(PartTypes(*pot), (std::vector<int32_t> {PeasBoiled, CarrotsBoiled}));
    EXPECT_EQ(PartPictures(*pot), (std::vector<int32_t> {PeasBoiled, 184}));
    EXPECT_TRUE(Accepts(*pot, PlateEntree));
}

TEST(DinnerItem, GravyIsPouredOnEveryBaseAndShowsWhatItLiesOn)
{
    RefPtr<DinnerItem> plate = Dinner({PlateEntree, SteakGrilled, Gravy}, true);
    EXPECT_EQ(plate->tally.GetCount(Gravy), 1);
    ASSERT_TRUE(Accepts(*plate, PotatoMashed));
    EXPECT_EQ(plate->tally.GetCount(Gravy), 2) << "a second base gets its own gravy";
    // Plate 0, mash 10, the second gravy 11, steak 20, the first gravy 21 (on the meat).
    EXPECT_EQ(PartTypes(*plate), (std::vector<int32_t> {PlateEntree, PotatoMashed, Gravy, SteakGrilled, Gravy}));
    EXPECT_EQ(PartLayers(*plate), (std::vector<int32_t> {0, 10, 11, 20, 21}));
    EXPECT_EQ(PartPictures(*plate), (std::vector<int32_t> {183, PotatoMashed, 209, SteakGrilled, 211}));

    // Salmon takes no gravy, so the first gravy goes on the mash.
    RefPtr<DinnerItem> salmon = Dinner({SalmonGrilled, PotatoMashed, Gravy}, true);
    EXPECT_EQ(PartTypes(*salmon), (std::vector<int32_t> {PotatoMashed, Gravy, SalmonGrilled}));
    EXPECT_EQ(PartPictures(*salmon), (std::vector<int32_t> {PotatoMashed, 209, SalmonGrilled}));

    RefPtr<DinnerItem> noGravy = Dinner({SteakGrilled, PotatoMashed}, true);
    EXPECT_EQ(noGravy->tally.GetCount(Gravy), 0) << "gravy is only added where some was poured";

    EXPECT_FALSE(Accepts(*Dinner({PlateEntree, CornCob}), Gravy));
}

TEST(DinnerItem, MarkingOneGravyMarksThemAll)
{
    RefPtr<DinnerItem> plate = Dinner({HamGrilled, Gravy, PotatoMashed}, true);
    ASSERT_EQ(plate->tally.GetCount(Gravy), 2);
    plate->tintAlpha = 7;
    Item& gravy = *plate->FindLastChildOfType(Gravy);
    plate->MarkPart(gravy);
    for (const RefPtr<Item>& child : plate->children) {
        SCOPED_TRACE(child->type);
        EXPECT_EQ(child->marked, child->type == Gravy);
    }
    EXPECT_EQ(plate->tintAlpha, 7);
}

TEST(DinnerItem, PartsShowByWhatElseIsOnThePlate)
{
    struct Row {
        const char* name;
        std::vector<int32_t> parts;
        std::vector<int32_t> pictures; // in layer order
    };
    static const Row rows[] = {
        {"three shrimp", {Shrimp, Shrimp, Shrimp}, {241, 240, Shrimp}},
        {"five shrimp", {Shrimp, Shrimp, Shrimp, Shrimp, Shrimp}, {243, 242, 241, 240, Shrimp}},
        {"macaroni and cheese", {PastaBoiled, DinnerCheese}, {186, None}},
        {"pasta with sauce", {PastaBoiled, TomatoSauce}, {188, 187}},
        {"a baked potato with toppings", {PotatoBaked, DinnerCheese, GreenOnions, BaconBits}, {PotatoBaked, 204, 206, 205}},
        {"bacon bits alone on a plate", {PlateEntree, BaconBits}, {183, BaconBits}},
        {"cheese under a main", {Meatloaf, DinnerCheese}, {204, Meatloaf}},
        {"cheese alone", {DinnerCheese}, {DinnerCheese}},
        {"boiled carrots alone", {CarrotsBoiled}, {CarrotsBoiled}},
        {"two chicken breasts", {ChickenGrilled, ChickenGrilled}, {ChickenGrilled, ChickenGrilled}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(PartPictures(*Dinner(row.parts)), row.pictures);
    }
    EXPECT_EQ(PartLayers(*Dinner({ChickenGrilled, ChickenGrilled})), (std::vector<int32_t> {10, 40}));
}

TEST(DinnerItem, AFullPlateUsesFixedPlacesAndOtherPlatesStack)
{
    CoordsScope coords;
    coords.Edit(PlateEntreeBig).ox = 100;
    coords.Edit(PlateEntreeBig).oy = 50;
    coords.Edit(PlateEntreeBig).height = 4;
    coords.Edit(Meatloaf).adjustX = 2;
    coords.Edit(Meatloaf).adjustY = 3;
    coords.Edit(Meatloaf).height = 9;

    RefPtr<DinnerItem> full = Dinner({Kaiserroll, Meatloaf, PlateEntree}, true);
    ASSERT_TRUE(full->fullPlate);
    EXPECT_EQ(PartTypes(*full), (std::vector<int32_t> {PlateEntree, Meatloaf, Kaiserroll}));
    // The plate stacks at its own adjust place; the meatloaf at (59, 25) + (2, 3), the roll at
    // (18, 28), both less the big plate's anchor.
    EXPECT_EQ(PartSpots(*full), (std::vector<Spot> {{0, 0}, {-39, -22}, {-82, -22}}));

    RefPtr<DinnerItem> stacked = Dinner({Meatloaf, PlateEntree}, true);
    ASSERT_FALSE(stacked->fullPlate);
    EXPECT_EQ(PartSpots(*stacked), (std::vector<Spot> {{0, 0}, {0, -4}}));
}

TEST(DinnerItem, StripsFanOutAndCreamSitsOnTheMeat)
{
    CoordsScope coords;
    RefPtr<DinnerItem> strips = Dinner({ChickenStrip, ChickenStrip, ChickenStrip}, true);
    EXPECT_EQ(PartSpots(*strips), (std::vector<Spot> {{-7, -4}, {0, 0}, {7, 4}}));
    RefPtr<DinnerItem> two = Dinner({ChickenStrip, ChickenStrip}, true);
    EXPECT_EQ(PartSpots(*two), (std::vector<Spot> {{-3, -2}, {4, 2}}));

    coords.Edit(SteakGrilled).height = 12;
    coords.Edit(SteakGrilled).adjustX = 5;
    RefPtr<DinnerItem> steak = Dinner({PlateEntree, SteakGrilled, WhipCream}, true);
    ASSERT_FALSE(steak->fullPlate);
    EXPECT_EQ(PartTypes(*steak), (std::vector<int32_t> {PlateEntree, SteakGrilled, WhipCream}));
    EXPECT_EQ(PartSpots(*steak), (std::vector<Spot> {{0, 0}, {0, 0}, {0, -12}}));
}

TEST(DinnerItem, BoiledVegetablesStandForRawOnesWhenCompared)
{
    RefPtr<DinnerItem> plate = Dinner({CarrotsBoiled, PeasBoiled, HamGrilled});
    RefPtr<DinnerItem> onlyCarrots = Dinner({CarrotsBoiled, HamGrilled});
    EXPECT_TRUE(plate->SubstituteSources(true));
    EXPECT_FALSE(onlyCarrots->SubstituteSources(true));

    plate->tally.LoadWork();
    EXPECT_TRUE(plate->SubstituteSources(false));
    RefPtr<DinnerItem> raw = Dinner({CarrotsRaw, PeasRaw});
    raw->tally.LoadWork();
    EXPECT_TRUE(plate->tally.TakeWork(raw->tally, false));
    EXPECT_EQ(plate->tally.FirstWorkType(), HamGrilled);
}

} // namespace Vorn
