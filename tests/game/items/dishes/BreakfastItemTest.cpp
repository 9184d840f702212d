/*
 * Builds breakfast plates, breakfast sides and clown plates from lists of part types and checks
 * what each dish makes of them. The rule tests ask IsValid about a finished dish, while the others
 * read back the order, pictures, layers and places of its parts. Places come from shared
 * coordinate records that a CoordsScope sets up, and the level comes from a LevelProgressScope.
 * Both have to be in place before the dish that depends on them is built or asked. Expected places
 * are worked out by hand from the numbers set in the same test.
 */
#include "game/items/dishes/BreakfastItem.h"
#include "game/items/dishes/BreakfastSideItem.h"
#include "game/items/dishes/ClownPlate.h"
#include "game/items/core/ItemTypes.h"
#include "game/items/drawing/GameState.h"

#include "tests/game/items/dishes/DishTestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace Vorn {

namespace {

using namespace DishTestSupport;

// A running board at the level progress for one test; "no board" again after it.
class LevelProgressScope : public BoardQueries, public GameAppQueries {
public:
    // Registers this object as the app for the whole program, so two of these must not overlap:
    // the first to be destroyed would unregister the other.
    explicit LevelProgressScope(int32_t levelProgress) : progress(levelProgress) { SetGameAppQueries(this); }
    ~LevelProgressScope() override { SetGameAppQueries(nullptr); }
    // A copy would reset the registration in its destructor while the first object is still in
    // use.
    LevelProgressScope(const LevelProgressScope&) = delete;
    LevelProgressScope& operator=(const LevelProgressScope&) = delete;

    bool IsPaused() override { return false; }
    bool IsWaitingFlagSet() override { return false; }
    int32_t GetLevelMode() override { return 0; }
    BoardLesson* GetTutorial() override { return nullptr; }
    bool IsTutorialActive() override { return false; }
    int32_t GetLevelProgress() override { return progress; }
    // The same object answers as app and as board, so a query for the current board leads back to
    // the progress stored here.
    BoardQueries* GetCurrentBoard() override { return this; }
    bool CheatsEnabled() override { return false; }
    bool IsTransitionRunning() override { return false; }

private:
    int32_t progress;
};

// The rule tests leave withTest off, so that a dish which breaks the rules is still put together
// and IsValid can judge it.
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

// Fills the four fields these tests need and leaves the others at their defaults, among them the
// anchor ox and oy, which are set through Edit where a test needs them.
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
    // The plate is optional, and a lone topping counts as the food it belongs to. Syrup stands for
    // pancakes and so allows two eggs but not three, just like a pancake; cream stands for a
    // waffle and so rules out eggs. No level is set here, so the first row passes with four main
    // pieces, which progress 0 would refuse.
    static const Row rows[] = {
        {"two eggs and two links",
         {ItemType::PlateEntree, ItemType::EggFried, ItemType::EggFried, ItemType::SausageLink, ItemType::SausageLink},
         true},
        {"a third kind", {ItemType::EggFried, ItemType::SausageLink, ItemType::Bacon}, false},
        {"a waffle with fruit and cream", {ItemType::Waffle, ItemType::Strawberries, ItemType::WhipCream}, true},
        {"a waffle with eggs", {ItemType::Waffle, ItemType::EggFried}, false},
        {"two waffles", {ItemType::Waffle, ItemType::Waffle}, true},
        {"three waffles", {ItemType::Waffle, ItemType::Waffle, ItemType::Waffle}, false},
        {"a pancake with butter and syrup", {ItemType::Pancake, ItemType::Butter, ItemType::Syrup}, true},
        {"a pancake with sugar", {ItemType::Pancake, ItemType::Sugar}, false},
        {"a pancake with two eggs", {ItemType::Pancake, ItemType::EggFried, ItemType::EggFried}, true},
        {"a pancake with three eggs",
         {ItemType::Pancake, ItemType::EggFried, ItemType::EggFried, ItemType::EggFried},
         false},
        {"syrup alone stands for pancakes", {ItemType::Syrup}, true},
        {"syrup with two eggs", {ItemType::Syrup, ItemType::EggFried, ItemType::EggFried}, true},
        {"syrup with three eggs", {ItemType::Syrup, ItemType::EggFried, ItemType::EggFried, ItemType::EggFried}, false},
        {"cream alone stands for a waffle", {ItemType::WhipCream}, true},
        {"fruit alone stands for a waffle", {ItemType::Apples}, true},
        {"cream then an egg", {ItemType::WhipCream, ItemType::EggFried}, false},
        {"butter with fruit", {ItemType::Waffle, ItemType::Butter, ItemType::Apples}, false},
        {"two plates", {ItemType::PlateEntree, ItemType::PlateEntree}, false},
        {"two fruits", {ItemType::Waffle, ItemType::Apples, ItemType::Blueberries}, false},
        {"two bacons", {ItemType::Bacon, ItemType::Bacon}, false},
        {"three hashbrowns", {ItemType::Hashbrown, ItemType::Hashbrown, ItemType::Hashbrown}, true},
        {"four hashbrowns",
         {ItemType::Hashbrown, ItemType::Hashbrown, ItemType::Hashbrown, ItemType::Hashbrown},
         false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The temporary RefPtr lives until the end of the whole expression, so the dish still
        // exists while IsValid runs.
        EXPECT_EQ(Breakfast(row.parts)->IsValid(), row.valid);
    }
}

TEST(BreakfastItem, TheCapOnMainPiecesGrowsEveryFifteenLevels)
{
    struct Row {
        int32_t progress;
        std::vector<int32_t> parts;
        bool valid;
    };
    // Three eggs and two hashbrowns keep to two kinds and to the limit of each, so only the cap
    // can refuse them. It is three pieces at progress 0 and 14 and four at 15: the dish of four
    // fails at 14 and passes at 15, and five fail at 15 but pass at -1.
    static const Row rows[] = {
        {-1,
         {ItemType::EggFried, ItemType::EggFried, ItemType::EggFried, ItemType::Hashbrown, ItemType::Hashbrown},
         true}, // no level: no cap
        {0, {ItemType::EggFried, ItemType::EggFried, ItemType::EggFried}, true},
        {0, {ItemType::EggFried, ItemType::EggFried, ItemType::EggFried, ItemType::Hashbrown}, false},
        {14, {ItemType::EggFried, ItemType::EggFried, ItemType::EggFried, ItemType::Hashbrown}, false},
        {15, {ItemType::EggFried, ItemType::EggFried, ItemType::EggFried, ItemType::Hashbrown}, true},
        {15,
         {ItemType::EggFried, ItemType::EggFried, ItemType::EggFried, ItemType::Hashbrown, ItemType::Hashbrown},
         false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.progress);
        // Has to be alive while IsValid runs, and ends with each pass so that the next row can
        // register its own level.
        const LevelProgressScope level(row.progress);
        EXPECT_EQ(Breakfast(row.parts)->IsValid(), row.valid);
    }
}

TEST(BreakfastItem, PartsShowTheirPlatePictures)
{
    // The picture of a part is kept apart from its type: the plate, bacon and egg stay what they
    // are but show 183, 238 and 234 in this dish.
    EXPECT_EQ(PartPictures(*Breakfast({ItemType::PlateEntree, ItemType::Bacon, ItemType::EggFried})),
              (std::vector<int32_t> {183, 238, 234}));
    EXPECT_EQ(PartPictures(*Breakfast({ItemType::SausagePatty})), (std::vector<int32_t> {236}));
    EXPECT_EQ(PartPictures(*Breakfast({ItemType::Pancake, ItemType::Syrup})),
              (std::vector<int32_t> {ItemType::Pancake, 215}));
    EXPECT_EQ(PartPictures(*Breakfast({ItemType::Waffle, ItemType::Sugar, ItemType::Butter})),
              (std::vector<int32_t> {ItemType::Waffle, 214, 263}));
    // Without a waffle or pancake, butter and syrup keep their own pictures instead of 263 and
    // 215, while sugar shows 214 either way.
    EXPECT_EQ(PartPictures(*Breakfast({ItemType::Butter, ItemType::Syrup, ItemType::Sugar})),
              (std::vector<int32_t> {ItemType::Butter, ItemType::Syrup, 214}));
    // Syrup runs over a waffle as over a pancake; cream is a dollop (the mug's), not its can.
    EXPECT_EQ(PartPictures(*Breakfast({ItemType::Waffle, ItemType::Syrup})), (std::vector<int32_t> {ItemType::Waffle, 215}));
    EXPECT_EQ(PartPictures(*Breakfast({ItemType::Waffle, ItemType::WhipCream})),
              (std::vector<int32_t> {ItemType::Waffle, 239}));
    // Cream shows the dollop even when there is no waffle under it.
    EXPECT_EQ(PartPictures(*Breakfast({ItemType::WhipCream})), (std::vector<int32_t> {239}));
}

TEST(BreakfastItem, PiecesOfOneFoodAreCentredOnTheirPortionsPlace)
{
    CoordsScope coords;
    coords.SetSub(183, "Breakfast", PlaceRecord(0, 0, 0, 0));
    // The record is filed under the picture the egg shows, not under its type. Here adjustX is the
    // distance between two pieces, adjustY how much lower the next one sits, and the layer decides
    // the order of the portions.
    coords.SetSub(234, "Breakfast", PlaceRecord(5, 10, 2, 0)); // egg on a plate
    coords.SetSub(ItemType::SausageLink, "Breakfast", PlaceRecord(6, 8, 0, 3));
    coords.SetSub(ItemType::Hashbrown, "Breakfast", PlaceRecord(7, 0, 0, 0));
    ItemCoords first;
    first.adjustX = 20;
    first.adjustY = 30;
    ItemCoords second;
    second.adjustX = -15;
    second.adjustY = 25;
    // The places of whole portions are filed under the big plate. One set serves dishes of two
    // portions and the "b" set those of three; first and second are swapped between them, so using
    // the wrong set shows up in the result.
    coords.SetSub(ItemType::PlateEntreeBig, "Breakfast1", first);
    coords.SetSub(ItemType::PlateEntreeBig, "Breakfast2", second);
    coords.SetSub(ItemType::PlateEntreeBig, "Breakfast1b", second);
    coords.SetSub(ItemType::PlateEntreeBig, "Breakfast2b", first);
    coords.SetSub(ItemType::PlateEntreeBig, "Breakfast3b", AbsPlace(0, 0));

    RefPtr<BreakfastItem> two =
        Breakfast({ItemType::PlateEntree, ItemType::SausageLink, ItemType::EggFried, ItemType::EggFried}, true);
    // Counts portions and not pieces: two eggs and one link make two.
    EXPECT_EQ(two->mainGroups, 2);
    // The link was added first, but its layer 6 sorts it behind the eggs at 5, which is why the
    // eggs take the first place.
    EXPECT_EQ(
        PartTypes(*two),
        (std::vector<int32_t> {ItemType::PlateEntree, ItemType::EggFried, ItemType::EggFried, ItemType::SausageLink}));
    // Two eggs 10 apart centred on (20, 30), each 2 lower; then the link at the second place.
    EXPECT_EQ(PartSpots(*two), (std::vector<Spot> {{0, 0}, {15, 29}, {25, 31}, {-15, 25}}));

    // A third portion (only possible without the rules) moves every portion to its "b" place.
    RefPtr<BreakfastItem> three =
        Breakfast({ItemType::PlateEntree, ItemType::SausageLink, ItemType::EggFried, ItemType::Hashbrown}, false);
    EXPECT_EQ(three->mainGroups, 3);
    // In layer order the egg takes "1b" at (-15, 25), the link "2b" at (20, 30) and the hashbrown
    // "3b" at the origin.
    EXPECT_EQ(PartSpots(*three), (std::vector<Spot> {{0, 0}, {-15, 25}, {20, 30}, {0, 0}}));

    RefPtr<BreakfastItem> one = Breakfast({ItemType::EggFried, ItemType::EggFried}, true);
    EXPECT_EQ(one->mainGroups, 1);
    // Half of the step of (10, 2) to each side of the origin gives (-5, -1) and (5, 1);
    // "Breakfast1" is not used.
    EXPECT_EQ(PartSpots(*one), (std::vector<Spot> {{-5, -1}, {5, 1}})) << "one portion keeps the dish's origin";
}

TEST(BreakfastItem, ToppingsSitOnTheirPortionAndAloneCountAsOne)
{
    CoordsScope coords;
    coords.SetSub(ItemType::Waffle, "Breakfast", PlaceRecord(3, 0, 0, 10));
    coords.SetSub(239, "Breakfast", PlaceRecord(25, 0, 0, 0)); // cream on a plate
    coords.SetSub(ItemType::Blueberries, "Breakfast", PlaceRecord(26, 0, 0, 0));
    // ox and oy are the anchor inside the picture: a part placed at (0, 0) has its corner at (-ox,
    // -oy).
    coords.Edit(ItemType::Waffle).ox = 5;
    coords.Edit(ItemType::Waffle).oy = 8;
    coords.Edit(239).ox = 1;
    coords.Edit(239).oy = 1;
    // The cream's height is read from its own type, while its anchor comes from 239, the picture
    // it shows. Both records are needed for the sums below.
    coords.Edit(ItemType::WhipCream).height = 6;
    coords.SetSub(ItemType::WhipCream, "Waffle", AbsPlace(2, -4));
    coords.SetSub(ItemType::Blueberries, "Waffle", AbsPlace(0, -2));

    RefPtr<BreakfastItem> waffle = Breakfast({ItemType::Waffle, ItemType::WhipCream, ItemType::Blueberries}, true);
    EXPECT_EQ(waffle->mainGroups, 1);
    EXPECT_EQ(PartLayers(*waffle), (std::vector<int32_t> {3, 25, 26}));
    // The waffle's corner is (-5, -8); the cream sits 2 right, 4 up of it, the berries on the cream.
    EXPECT_EQ(PartSpots(*waffle), (std::vector<Spot> {{0, 0}, {-2, -11}, {-5, -16}}));

    RefPtr<BreakfastItem> creamAlone = Breakfast({ItemType::WhipCream}, true);
    EXPECT_EQ(creamAlone->mainGroups, 1);
    // Alone, the cream goes to layer 19, although the record for its picture still says 25.
    EXPECT_EQ(PartLayers(*creamAlone), (std::vector<int32_t> {19}));
}

TEST(BreakfastSideItem, OneBaseWithSpreadsOrDonutToppingsNeverBoth)
{
    struct Row {
        const char* name;
        std::vector<int32_t> parts;
        bool valid;
    };
    // Toast may come twice, but two different bases may not mix. Butter is refused on a donut, and
    // fudge needs one; jam goes with either kind of base. Cheese and fudge exclude each other on a
    // donut, and no spread may come twice.
    static const Row rows[] = {
        {"toast with butter and jam", {ItemType::PlateEntree, ItemType::Toast, ItemType::Butter, ItemType::Jam}, true},
        {"two slices of toast", {ItemType::Toast, ItemType::Toast}, true},
        {"three slices of toast", {ItemType::Toast, ItemType::Toast, ItemType::Toast}, false},
        {"a muffin and toast", {ItemType::EnglishMuffin, ItemType::Toast}, false},
        {"a donut with butter", {ItemType::Donut, ItemType::Butter}, false},
        {"a donut with sugar and jam", {ItemType::Donut, ItemType::Sugar, ItemType::Jam}, true},
        {"a donut with fudge and sprinkles", {ItemType::Donut, ItemType::HotFudge, ItemType::Sprinkles}, true},
        {"a donut with cheese and fudge", {ItemType::Donut, ItemType::Cheese, ItemType::HotFudge}, false},
        {"fudge without a donut", {ItemType::PlateEntree, ItemType::HotFudge}, false},
        {"a muffin with cheese", {ItemType::EnglishMuffin, ItemType::Cheese}, false},
        {"jam on a muffin", {ItemType::EnglishMuffin, ItemType::Jam}, true},
        {"jam twice", {ItemType::Toast, ItemType::Jam, ItemType::Jam}, false},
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
    // Sugar and jam change the picture of the donut itself and then show ItemTypeNone: 228 is for
    // sugar, 229 for jam and 230 for both. Fudge, cheese and sprinkles keep separate pictures. Jam
    // on toast shows 213, on a muffin 212, and without a base its own type.
    static const Row rows[] = {
        {"a donut with sugar and jam",
         {ItemType::Jam, ItemType::Donut, ItemType::Sugar},
         {230, ItemTypeNone, ItemTypeNone}},
        {"a donut with sugar", {ItemType::Sugar, ItemType::Donut}, {228, ItemTypeNone}},
        {"a donut with jam and fudge", {ItemType::HotFudge, ItemType::Jam, ItemType::Donut}, {229, ItemTypeNone, 232}},
        {"donut toppings", {ItemType::Donut, ItemType::Sprinkles, ItemType::Cheese}, {ItemType::Donut, 233, 231}},
        {"jam on toast", {ItemType::Toast, ItemType::Jam}, {ItemType::Toast, 213}},
        {"jam on a muffin", {ItemType::EnglishMuffin, ItemType::Jam}, {ItemType::EnglishMuffin, 212}},
        {"jam alone on a plate", {ItemType::PlateEntree, ItemType::Jam}, {ItemType::PlateEntree, ItemType::Jam}},
        {"sugar alone", {ItemType::Sugar}, {ItemType::Sugar}},
        {"sugar on toast", {ItemType::Toast, ItemType::Sugar}, {ItemType::Toast, 214}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(PartPictures(*Side(row.parts)), row.pictures);
    }
}

TEST(BreakfastSideItem, SpreadsSitAtTheirPlacesAndCheeseDoesNotRaiseTheStack)
{
    CoordsScope coords;
    coords.Edit(ItemType::PlateEntree).height = 5;
    coords.Edit(ItemType::Toast).ox = 4;
    coords.Edit(ItemType::Toast).oy = 6;
    coords.Edit(ItemType::Toast).height = 10;
    coords.Edit(ItemType::Butter).ox = 1;
    coords.Edit(ItemType::Butter).oy = 1;
    coords.SetSub(ItemType::Butter, "Toast", AbsPlace(3, 2));
    // The parts are given from top to bottom on purpose, as the dish has to sort them before it
    // can stack them.
    RefPtr<BreakfastSideItem> toast = Side({ItemType::Butter, ItemType::Toast, ItemType::PlateEntree});
    EXPECT_EQ(PartTypes(*toast), (std::vector<int32_t> {ItemType::PlateEntree, ItemType::Toast, ItemType::Butter}));
    // The toast's corner is (-4, -11): butter 3 right and 2 down of it, moved by its own anchor.
    EXPECT_EQ(PartSpots(*toast), (std::vector<Spot> {{0, 0}, {0, -5}, {0, -8}}));

    coords.Edit(ItemType::EnglishMuffin).height = 8;
    coords.Edit(ItemType::Jam).height = 3;
    RefPtr<BreakfastSideItem> muffin = Side({ItemType::PlateEntree, ItemType::EnglishMuffin, ItemType::Jam});
    // A spread without a place of its own is stacked on top: the plate's 5 and the muffin's 8 put
    // the jam at -13. Its own height of 3 would matter only to a part above it.
    EXPECT_EQ(PartSpots(*muffin), (std::vector<Spot> {{0, 0}, {0, -5}, {0, -13}}))
        << "jam has no place on a muffin here";
}

TEST(ClownPlate, RollsWithoutAPlaceOfTheirOwnTakeTheDefaultPlaces)
{
    struct Row {
        const char* name;
        std::vector<int32_t> parts;
        std::vector<Spot> spots;
    };
    // The default places depend on the number of rolls: a single one sits at (0, -10), three leave
    // that place out, and four use it first. Cornbread has its own place and uses up no default
    // one, so the Kaiserroll after it still gets (-20, 0).
    static const Row rows[] = {
        {"one roll", {ItemType::PlateEntree, ItemType::SplitTopRoll}, {{0, 0}, {0, -10}}},
        {"three rolls",
         {ItemType::PlateEntree, ItemType::SplitTopRoll, ItemType::Kaiserroll, ItemType::Phouseroll},
         {{0, 0}, {20, 0}, {-20, 0}, {0, 12}}},
        {"four rolls",
         {ItemType::PlateEntree, ItemType::SplitTopRoll, ItemType::Kaiserroll, ItemType::Phouseroll,
          ItemType::SplitTopRoll},
         {{0, 0}, {0, -10}, {20, 0}, {-20, 0}, {0, 12}}},
        {"a roll with its own place",
         {ItemType::PlateEntree, ItemType::SplitTopRoll, ItemType::Cornbread, ItemType::Kaiserroll},
         {{0, 0}, {20, 0}, {7, 8}, {-20, 0}}},
    };
    CoordsScope coords;
    // Cornbread alone gets a record, so the other rolls fall back to the default places.
    coords.SetSub(ItemType::Cornbread, "ClownPlate", AbsPlace(7, 8));
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        RefPtr<ClownPlate> plate = Clown(row.parts);
        // Each row begins with the plate, which has to remain the first child and show the big
        // plate's picture.
        EXPECT_EQ(plate->children.front()->displayType, ItemType::PlateEntreeBig);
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
    // The limit counts rolls of any kind together, so repeats are fine up to four. Onions may
    // share the dish with a plate but not with a roll.
    static const Row rows[] = {
        {"four rolls",
         {ItemType::PlateEntree, ItemType::SplitTopRoll, ItemType::SplitTopRoll, ItemType::Kaiserroll,
          ItemType::Phouseroll},
         true},
        {"five rolls",
         {ItemType::SplitTopRoll, ItemType::SplitTopRoll, ItemType::Kaiserroll, ItemType::Phouseroll,
          ItemType::Cornbread},
         false},
        {"onions alone", {ItemType::PlateEntree, ItemType::Onions}, true},
        {"onions with a roll", {ItemType::Onions, ItemType::SplitTopRoll}, false},
        {"two plates", {ItemType::PlateEntree, ItemType::PlateEntree}, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(Clown(row.parts)->IsValid(), row.valid);
    }
}

} // namespace Vorn
