/*
 * Checks three plate dishes, breakfast, breakfast side and clown plate: which part lists they
 * accept, which picture each part shows and where the parts land. A small builder per dish turns a
 * list of part ids into a finished dish, and the tests then read validity, pictures, layers or
 * spots back from it. Tests that depend on coordinates or on level progress put a scope object in
 * place first, because the dish has to be built while those values are in force. The tables feed
 * many part lists through one check and trace the row's name, so a failure tells which list broke.
 */
#include "game/items/BreakfastItem.h"
#include "game/items/BreakfastSideItem.h"
#include "game/items/ClownPlate.h"
#include "game/items/GameState.h"

#include "tests/game/items/DishTestIds.h"
#include "tests/game/items/DishTestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace Vorn {

namespace {

using namespace DishTestIds;
using namespace DishTestSupport;

// A running board at the level progress for one test; "no board" again after it.
class LevelProgressScope : public BoardQueries, public GameAppQueries {
public:
    // Registration holds for the lifetime of the object and the destructor clears it to null, so
    // two of these must not overlap: the first to end would take the board away from the other.
    explicit LevelProgressScope(int32_t levelProgress) : progress(levelProgress) { SetGameAppQueries(this); }
    ~LevelProgressScope() override { SetGameAppQueries(nullptr); }
    // The registered pointer is this object's own address. A copy would not be registered itself,
    // yet its destructor would still clear the registration.
    LevelProgressScope(const LevelProgressScope&) = delete;
    LevelProgressScope& operator=(const LevelProgressScope&) = delete;

    bool IsPaused() override { return false; }
    bool IsWaitingFlagSet() override { return false; }
    int32_t GetLevelMode() override { return 0; }
    TutorialMgr2* GetTutorial() override { return nullptr; }
    bool IsTutorialActive() override { return false; }
    int32_t GetLevelProgress() override { return progress; }
    // The object is its own board, so a single registration answers for both interfaces.
    BoardQueries* GetCurrentBoard() override { return this; }
    bool CheatsEnabled() override { return false; }
    bool IsTransitionRunning() override { return false; }

private:
    int32_t progress;
};

// With withTest false the parts join even when the rules refuse them. The validity tables need
// that: they build a forbidden dish such as two plates and then ask IsValid about it. The layout
// tests pass true for dishes that must also be legal.
RefPtr<BreakfastItem> Breakfast(const std::vector<int32_t>& parts, bool withTest = false)
{
    return BuildDish(RefPtr<BreakfastItem>(new BreakfastItem()), parts, withTest);
}

RefPtr<BreakfastSideItem> Side(const std::vector<int32_t>& parts)
{
    return BuildDish(RefPtr<BreakfastSideItem>(new BreakfastSideItem()), parts);
}

RefPtr<ClownPlate> Clown(const std::vector<int32_t>& parts)
{
    return BuildDish(RefPtr<ClownPlate>(new ClownPlate()), parts);
}

// Sets just the four fields the layout tests vary and leaves the others at their defaults. For
// foods that come in several pieces, adjustX and adjustY act as the step from one piece to the
// next.
ItemCoords PlaceRecord(int32_t layer, int32_t adjustX, int32_t adjustY, int32_t height)
{
    ItemCoords coords;
    coords.layer = layer;
    coords.adjustX = adjustX;
    coords.adjustY = adjustY;
    coords.height = height;
    return coords;
}

} // namespace

TEST(BreakfastItem, TakesAtMostTwoKindsAndEachPortionItsToppings)
{
    struct Row {
        const char* name;
        std::vector<int32_t> parts;
        bool valid;
    };
    // No level is running here, so the cap on main pieces does not interfere and four pieces (two
    // eggs, two links) pass. The plate is not counted as a kind. A topping without its base is
    // judged as if the base were there: syrup with three eggs fails just as a pancake with three
    // eggs does, and cream followed by an egg fails like a waffle with eggs.
    static const Row rows[] = {
        {"two eggs and two links", {PlateEntree, EggFried, EggFried, SausageLink, SausageLink}, true},
        {"a third kind", {EggFried, SausageLink, Bacon}, false},
        {"a waffle with fruit and cream", {Waffle, Strawberries, WhipCream}, true},
        {"a waffle with eggs", {Waffle, EggFried}, false},
        {"two waffles", {Waffle, Waffle}, true},
        {"three waffles", {Waffle, Waffle, Waffle}, false},
        {"a pancake with butter and syrup", {Pancake, Butter, Syrup}, true},
        {"a pancake with sugar", {Pancake, Sugar}, false},
        {"a pancake with two eggs", {Pancake, EggFried, EggFried}, true},
        {"a pancake with three eggs", {Pancake, EggFried, EggFried, EggFried}, false},
        {"syrup alone stands for pancakes", {Syrup}, true},
        {"syrup with two eggs", {Syrup, EggFried, EggFried}, true},
        {"syrup with three eggs", {Syrup, EggFried, EggFried, EggFried}, false},
        {"cream alone stands for a waffle", {WhipCream}, true},
        {"fruit alone stands for a waffle", {Apples}, true},
        {"cream then an egg", {WhipCream, EggFried}, false},
        {"butter with fruit", {Waffle, Butter, Apples}, false},
        {"two plates", {PlateEntree, PlateEntree}, false},
        {"two fruits", {Waffle, Apples, Blueberries}, false},
        {"two bacons", {Bacon, Bacon}, false},
        {"three hashbrowns", {Hashbrown, Hashbrown, Hashbrown}, true},
        {"four hashbrowns", {Hashbrown, Hashbrown, Hashbrown, Hashbrown}, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(Breakfast(row.parts)->IsValid(), row.valid);
    }
}

// The rows fit a cap of 3 + progress / 15 in whole numbers: progress 0 and 14 give 3, progress 15
// gives 4. Three eggs and a hashbrown are four pieces, so they fail at 14 and pass at 15, while a
// second hashbrown makes five and fails again.
TEST(BreakfastItem, TheCapOnMainPiecesGrowsEveryFifteenLevels)
{
    struct Row {
        int32_t progress;
        std::vector<int32_t> parts;
        bool valid;
    };
    // The lists keep within the limits per food that the table above checks, three eggs and two
    // hashbrowns at most, so a refusal here can come from the cap alone.
    static const Row rows[] = {
        {-1, {EggFried, EggFried, EggFried, Hashbrown, Hashbrown}, true}, // no level: no cap
        {0, {EggFried, EggFried, EggFried}, true},
        {0, {EggFried, EggFried, EggFried, Hashbrown}, false},
        {14, {EggFried, EggFried, EggFried, Hashbrown}, false},
        {15, {EggFried, EggFried, EggFried, Hashbrown}, true},
        {15, {EggFried, EggFried, EggFried, Hashbrown, Hashbrown}, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.progress);
        // Lives for one pass of the loop, so the dish is both built and judged at this row's
        // progress, and the next row starts with no board registered.
        const LevelProgressScope level(row.progress);
        EXPECT_EQ(Breakfast(row.parts)->IsValid(), row.valid);
    }
}

TEST(BreakfastItem, PartsShowTheirPlatePictures)
{
    // The picture is separate from the part's type: the egg keeps its type but shows 234. The
    // layout test below relies on this, because it files the places of the plate and the egg under
    // 183 and 234.
    EXPECT_EQ(PartPictures(*Breakfast({PlateEntree, Bacon, EggFried})), (std::vector<int32_t> {183, 238, 234}));
    EXPECT_EQ(PartPictures(*Breakfast({SausagePatty})), (std::vector<int32_t> {236}));
    // The base keeps its own id as picture while the topping changes to the one drawn for that
    // base, here 215 for syrup on a pancake.
    EXPECT_EQ(PartPictures(*Breakfast({Pancake, Syrup})), (std::vector<int32_t> {Pancake, 215}));
    EXPECT_EQ(PartPictures(*Breakfast({Waffle, Sugar, Butter})), (std::vector<int32_t> {Waffle, 214, 263}));
    // With no pancake or waffle in the dish, butter and syrup fall back to their own ids, but
    // sugar still shows 214.
    EXPECT_EQ(PartPictures(*Breakfast({Butter, Syrup, Sugar})), (std::vector<int32_t> {Butter, Syrup, 214}));
}

TEST(BreakfastItem, PiecesOfOneFoodAreCentredOnTheirPortionsPlace)
{
    CoordsScope coords;
    // Layers 5, 6 and 7 put egg, link and hashbrown in that order whatever order they were added
    // in, and the same order decides which portion gets which numbered place.
    coords.SetSub(183, "Breakfast", PlaceRecord(0, 0, 0, 0));
    coords.SetSub(234, "Breakfast", PlaceRecord(5, 10, 2, 0)); // egg on a plate
    coords.SetSub(SausageLink, "Breakfast", PlaceRecord(6, 8, 0, 3));
    coords.SetSub(Hashbrown, "Breakfast", PlaceRecord(7, 0, 0, 0));
    ItemCoords first;
    first.adjustX = 20;
    first.adjustY = 30;
    ItemCoords second;
    second.adjustX = -15;
    second.adjustY = 25;
    // "Breakfast1" and "Breakfast2" serve a dish of two portions, the names ending in "b" a dish
    // of three. The first two "b" places are swapped on purpose, so a layout that picked the wrong
    // set would show up in the spots.
    coords.SetSub(PlateEntreeBig, "Breakfast1", first);
    coords.SetSub(PlateEntreeBig, "Breakfast2", second);
    coords.SetSub(PlateEntreeBig, "Breakfast1b", second);
    coords.SetSub(PlateEntreeBig, "Breakfast2b", first);
    coords.SetSub(PlateEntreeBig, "Breakfast3b", AbsPlace(0, 0));

    // The link is added first but sorts behind the eggs, so the eggs are portion one. Their step
    // is (10, 2): half of it on either side of (20, 30) gives (15, 29) and (25, 31). The link is a
    // single piece and sits exactly on its place, without any of its own step of 8.
    RefPtr<BreakfastItem> two = Breakfast({PlateEntree, SausageLink, EggFried, EggFried}, true);
    EXPECT_EQ(two->mainGroups, 2);
    EXPECT_EQ(PartTypes(*two), (std::vector<int32_t> {PlateEntree, EggFried, EggFried, SausageLink}));
    // Two eggs 10 apart centred on (20, 30), each 2 lower; then the link at the second place.
    EXPECT_EQ(PartSpots(*two), (std::vector<Spot> {{0, 0}, {15, 29}, {25, 31}, {-15, 25}}));

    // A third portion (only possible without the rules) moves every portion to its "b" place.
    RefPtr<BreakfastItem> three = Breakfast({PlateEntree, SausageLink, EggFried, Hashbrown}, false);
    // Egg, link and hashbrown take the three "b" places in layer order, (-15, 25), (20, 30) and
    // (0, 0). Had the set for two portions been used, the first two would be the other way round.
    EXPECT_EQ(three->mainGroups, 3);
    EXPECT_EQ(PartSpots(*three), (std::vector<Spot> {{0, 0}, {-15, 25}, {20, 30}, {0, 0}}));

    // The eggs are again half a step to either side, (-5, -1) and (5, 1), but about the origin:
    // the numbered places are left out when there is one portion, and no plate is needed.
    RefPtr<BreakfastItem> one = Breakfast({EggFried, EggFried}, true);
    EXPECT_EQ(one->mainGroups, 1);
    EXPECT_EQ(PartSpots(*one), (std::vector<Spot> {{-5, -1}, {5, 1}})) << "one portion keeps the dish's origin";
}

TEST(BreakfastItem, ToppingsSitOnTheirPortionAndAloneCountAsOne)
{
    CoordsScope coords;
    // The "Breakfast" records supply the layers here. Anchors and the cream's height come from the
    // plain records edited below, and the "Waffle" records say where a topping sits relative to
    // the waffle's corner.
    coords.SetSub(Waffle, "Breakfast", PlaceRecord(3, 0, 0, 10));
    coords.SetSub(WhipCream, "Breakfast", PlaceRecord(25, 0, 0, 0));
    coords.SetSub(Blueberries, "Breakfast", PlaceRecord(26, 0, 0, 0));
    coords.Edit(Waffle).ox = 5;
    coords.Edit(Waffle).oy = 8;
    coords.Edit(WhipCream).ox = 1;
    coords.Edit(WhipCream).oy = 1;
    coords.Edit(WhipCream).height = 6;
    coords.SetSub(WhipCream, "Waffle", AbsPlace(2, -4));
    coords.SetSub(Blueberries, "Waffle", AbsPlace(0, -2));

    // Cream: corner (-5, -8) plus place (2, -4) plus its own anchor (1, 1) gives (-2, -11).
    // Berries: corner plus (0, -2) gives (-5, -10), then the cream's height of 6 lifts them to
    // (-5, -16). The waffle's height of 10 plays no part, since toppings are measured from its
    // corner.
    RefPtr<BreakfastItem> waffle = Breakfast({Waffle, WhipCream, Blueberries}, true);
    EXPECT_EQ(waffle->mainGroups, 1);
    EXPECT_EQ(PartLayers(*waffle), (std::vector<int32_t> {3, 25, 26}));
    // The waffle's corner is (-5, -8); the cream sits 2 right, 4 up of it, the berries on the cream.
    EXPECT_EQ(PartSpots(*waffle), (std::vector<Spot> {{0, 0}, {-2, -11}, {-5, -16}}));

    // Cream with no waffle still makes one main group, but it lands on layer 19 instead of the 25
    // it has as a topping.
    RefPtr<BreakfastItem> creamAlone = Breakfast({WhipCream}, true);
    EXPECT_EQ(creamAlone->mainGroups, 1);
    EXPECT_EQ(PartLayers(*creamAlone), (std::vector<int32_t> {19}));
}

TEST(BreakfastSideItem, OneBaseWithSpreadsOrDonutToppingsNeverBoth)
{
    struct Row {
        const char* name;
        std::vector<int32_t> parts;
        bool valid;
    };
    // Toast may come twice, but toast and muffin do not mix. Jam and sugar go with a donut while
    // butter does not, and fudge needs a donut to sit on. Cheese and fudge exclude each other.
    static const Row rows[] = {
        {"toast with butter and jam", {PlateEntree, Toast, Butter, Jam}, true},
        {"two slices of toast", {Toast, Toast}, true},
        {"three slices of toast", {Toast, Toast, Toast}, false},
        {"a muffin and toast", {EnglishMuffin, Toast}, false},
        {"a donut with butter", {Donut, Butter}, false},
        {"a donut with sugar and jam", {Donut, Sugar, Jam}, true},
        {"a donut with fudge and sprinkles", {Donut, HotFudge, Sprinkles}, true},
        {"a donut with cheese and fudge", {Donut, Cheese, HotFudge}, false},
        {"fudge without a donut", {PlateEntree, HotFudge}, false},
        {"a muffin with cheese", {EnglishMuffin, Cheese}, false},
        {"jam on a muffin", {EnglishMuffin, Jam}, true},
        {"jam twice", {Toast, Jam, Jam}, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(Side(row.parts)->IsValid(), row.valid);
    }
}

TEST(BreakfastSideItem, SpreadsShowByTheirBase)
{
    struct Row {
        const char* name;
        std::vector<int32_t> parts;
        std::vector<int32_t> pictures; // sorted by the side dish's layers
    };
    // On a donut, sugar and jam are drawn into the donut's own picture: 228 with sugar, 229 with
    // jam, 230 with both. The spread itself then shows None but remains a part, so the list keeps
    // its length. Fudge keeps a picture of its own, 232. Jam differs by base, 213 on toast and 212
    // on a muffin.
    static const Row rows[] = {
        {"a donut with sugar and jam", {Jam, Donut, Sugar}, {230, None, None}},
        {"a donut with sugar", {Sugar, Donut}, {228, None}},
        {"a donut with jam and fudge", {HotFudge, Jam, Donut}, {229, None, 232}},
        {"donut toppings", {Donut, Sprinkles, Cheese}, {Donut, 233, 231}},
        {"jam on toast", {Toast, Jam}, {Toast, 213}},
        {"jam on a muffin", {EnglishMuffin, Jam}, {EnglishMuffin, 212}},
        {"jam alone on a plate", {PlateEntree, Jam}, {PlateEntree, Jam}},
        {"sugar alone", {Sugar}, {Sugar}},
        {"sugar on toast", {Toast, Sugar}, {Toast, 214}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(PartPictures(*Side(row.parts)), row.pictures);
    }
}

TEST(BreakfastSideItem, SpreadsSitAtTheirPlacesAndCheeseDoesNotRaiseTheStack)
{
    CoordsScope coords;
    coords.Edit(PlateEntree).height = 5;
    coords.Edit(Toast).ox = 4;
    coords.Edit(Toast).oy = 6;
    coords.Edit(Toast).height = 10;
    coords.Edit(Butter).ox = 1;
    coords.Edit(Butter).oy = 1;
    coords.SetSub(Butter, "Toast", AbsPlace(3, 2));
    // The parts are handed over in reverse, and the dish still comes out as plate, toast, butter.
    // The plate's height of 5 lifts the toast to -5. Butter is then (-4 + 3 + 1, -11 + 2 + 1),
    // which is (0, -8).
    RefPtr<BreakfastSideItem> toast = Side({Butter, Toast, PlateEntree});
    EXPECT_EQ(PartTypes(*toast), (std::vector<int32_t> {PlateEntree, Toast, Butter}));
    // The toast's corner is (-4, -11): butter 3 right and 2 down of it, moved by its own anchor.
    EXPECT_EQ(PartSpots(*toast), (std::vector<Spot> {{0, 0}, {0, -5}, {0, -8}}));

    coords.Edit(EnglishMuffin).height = 8;
    coords.Edit(Jam).height = 3;
    // With no "EnglishMuffin" place for jam, plain stacking applies: 5 for the plate and 8 for the
    // muffin put the jam at -13.
    RefPtr<BreakfastSideItem> muffin = Side({PlateEntree, EnglishMuffin, Jam});
    EXPECT_EQ(PartSpots(*muffin), (std::vector<Spot> {{0, 0}, {0, -5}, {0, -13}})) << "jam has no place on a muffin here";
}

TEST(ClownPlate, RollsWithoutAPlaceOfTheirOwnTakeTheDefaultPlaces)
{
    struct Row {
        const char* name;
        std::vector<int32_t> parts;
        std::vector<Spot> spots;
    };
    // A lone roll takes (0, -10). Three rolls skip that place and use (20, 0), (-20, 0) and (0,
    // 12), and four rolls use all of them. Cornbread has a place of its own and uses none up, so
    // the Kaiserroll after it gets (-20, 0) and not (0, 12).
    static const Row rows[] = {
        {"one roll", {PlateEntree, SplitTopRoll}, {{0, 0}, {0, -10}}},
        {"three rolls", {PlateEntree, SplitTopRoll, Kaiserroll, Phouseroll}, {{0, 0}, {20, 0}, {-20, 0}, {0, 12}}},
        {"four rolls", {PlateEntree, SplitTopRoll, Kaiserroll, Phouseroll, SplitTopRoll},
         {{0, 0}, {0, -10}, {20, 0}, {-20, 0}, {0, 12}}},
        {"a roll with its own place", {PlateEntree, SplitTopRoll, Cornbread, Kaiserroll},
         {{0, 0}, {20, 0}, {7, 8}, {-20, 0}}},
    };
    CoordsScope coords;
    // The record is filed under the dish's name, and cornbread is the one roll that gets such a
    // place. It stays in force for the whole table, which does no harm because the other rows hold
    // no cornbread.
    coords.SetSub(Cornbread, "ClownPlate", AbsPlace(7, 8));
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        RefPtr<ClownPlate> plate = Clown(row.parts);
        EXPECT_EQ(plate->children.front()->displayType, PlateEntreeBig);
        EXPECT_EQ(PartSpots(*plate), row.spots);
    }
}

TEST(ClownPlate, TakesFourRollsOrOnionsAlone)
{
    struct Row {
        const char* name;
        std::vector<int32_t> parts;
        bool valid;
    };
    // The plate is optional and does not count towards the four rolls. Onions exclude rolls even
    // when there is room for more.
    static const Row rows[] = {
        {"four rolls", {PlateEntree, SplitTopRoll, SplitTopRoll, Kaiserroll, Phouseroll}, true},
        {"five rolls", {SplitTopRoll, SplitTopRoll, Kaiserroll, Phouseroll, Cornbread}, false},
        {"onions alone", {PlateEntree, Onions}, true},
        {"onions with a roll", {Onions, SplitTopRoll}, false},
        {"two plates", {PlateEntree, PlateEntree}, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(Clown(row.parts)->IsValid(), row.valid);
    }
}

} // namespace Vorn
