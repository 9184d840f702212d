#include "game/items/core/IngredientCounts.h"

#include "game/items/core/ItemTypeSet.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace Vorn {
namespace {

// Item types used below.
constexpr int32_t BottomBun = 0;
constexpr int32_t BeefPatty = 1;
constexpr int32_t Cheese = 3;
constexpr int32_t Lettuce = 4;
constexpr int32_t TopBun = 7;
constexpr int32_t Olives = 9;
constexpr int32_t Ketchup = 32;
constexpr int32_t Bowl = 57;
constexpr int32_t OatmealBowl = 127;
constexpr int32_t OatmealMilkBowl = 130;
constexpr int32_t NoItem = 153;

const ItemTypeSet* Sandwiches()
{
    return GetDishTypeSet(257);
}

const ItemTypeSet* Salads()
{
    return GetDishTypeSet(258);
}

IngredientCounts Tally(const ItemTypeSet* set, std::vector<int32_t> types)
{
    IngredientCounts tally(set);
    for (int32_t type : types)
        tally.Add(type);
    return tally;
}

TEST(IngredientCounts, StartsEmpty)
{
    const IngredientCounts tally(Sandwiches());
    EXPECT_EQ(tally.counts, std::vector<int32_t>(11, 0));
    EXPECT_EQ(tally.total, 0);
    EXPECT_TRUE(tally.work.empty());
    EXPECT_EQ(tally.workTotal, 0);
    EXPECT_EQ(tally.missingType, NoItem);
    EXPECT_EQ(tally.GetCount(NoItem), 0);
    EXPECT_EQ(tally.FirstWorkType(), NoItem);
}

TEST(IngredientCounts, AddAndRemoveCountMembersOnly)
{
    IngredientCounts tally = Tally(Sandwiches(), {TopBun, Bowl, TopBun, NoItem, -5, 264, Ketchup});
    // Positions 7 and 8 of the sandwich set are the top bun and ketchup.
    EXPECT_EQ(tally.counts, (std::vector<int32_t> {0, 0, 0, 0, 0, 0, 0, 2, 1, 0, 0}));
    EXPECT_EQ(tally.total, 3);
    EXPECT_EQ(tally.GetCount(TopBun), 2);
    EXPECT_EQ(tally.GetCount(Bowl), 0);
    const int32_t listed[] = {TopBun, TopBun, Ketchup, Bowl};
    EXPECT_EQ(tally.SumCounts(listed, 4), 5);

    tally.Remove(Bowl);
    tally.Remove(Ketchup);
    tally.Remove(Ketchup);
    EXPECT_EQ(tally.GetCount(Ketchup), -1);
    EXPECT_EQ(tally.total, 1);

    tally.SaveCounts();
    tally.Clear();
    EXPECT_EQ(tally.counts, std::vector<int32_t>(11, 0));
    EXPECT_EQ(tally.total, 0);
    EXPECT_EQ(tally.workTotal, 1);
}

TEST(IngredientCounts, Duplicates)
{
    const int32_t topBun[] = {TopBun};
    const int32_t cheese[] = {Cheese};
    const IngredientCounts twoTops = Tally(Sandwiches(), {TopBun, TopBun, Cheese});
    EXPECT_TRUE(twoTops.HasDuplicate());
    EXPECT_TRUE(twoTops.HasDuplicateAmong(topBun, 1));
    EXPECT_FALSE(twoTops.HasDuplicateAmong(cheese, 1));
    EXPECT_FALSE(twoTops.HasDuplicateOutside(topBun, 1));
    EXPECT_TRUE(twoTops.HasDuplicateOutside(cheese, 1));
    EXPECT_TRUE(twoTops.HasDuplicateOutside(nullptr, 0));

    const IngredientCounts single = Tally(Sandwiches(), {TopBun, Cheese, BottomBun});
    EXPECT_FALSE(single.HasDuplicate());
    EXPECT_FALSE(single.HasDuplicateAmong(topBun, 1));
    EXPECT_FALSE(single.HasDuplicateOutside(nullptr, 0));
}

TEST(IngredientCounts, EqualsComparesSetAndCountsOnly)
{
    struct Row {
        const char* name;
        const ItemTypeSet* leftSet;
        std::vector<int32_t> left;
        const ItemTypeSet* rightSet;
        std::vector<int32_t> right;
        bool equal;
    };
    const Row rows[] = {
        {"both empty, same set", Sandwiches(), {}, Sandwiches(), {}, true},
        {"both empty, two sets", Sandwiches(), {}, Salads(), {}, false},
        {"same parts in another order", Sandwiches(), {TopBun, Cheese, BottomBun}, Sandwiches(),
         {BottomBun, TopBun, Cheese}, true},
        {"one part more", Sandwiches(), {TopBun, Cheese}, Sandwiches(), {TopBun, Cheese, Cheese}, false},
        {"same lettuce, two sets", Sandwiches(), {Lettuce}, Salads(), {Lettuce}, false},
        {"group and sandwich share a set", GetDishTypeSet(254), {TopBun}, Sandwiches(), {TopBun}, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        IngredientCounts left = Tally(row.leftSet, row.left);
        const IngredientCounts right = Tally(row.rightSet, row.right);
        left.workTotal = 99;
        left.missingType = TopBun;
        EXPECT_EQ(left.Equals(right), row.equal);
        EXPECT_EQ(right.Equals(left), row.equal);
    }
}

TEST(IngredientCounts, AddCountsOverTheSameSet)
{
    IngredientCounts tally = Tally(Sandwiches(), {TopBun});
    tally.Remove(Cheese);
    const IngredientCounts other = Tally(Sandwiches(), {TopBun, Cheese, Cheese});
    EXPECT_TRUE(tally.AddCounts(other));
    EXPECT_EQ(tally.GetCount(TopBun), 2);
    EXPECT_EQ(tally.GetCount(Cheese), 1);
    EXPECT_EQ(tally.total, 3);
}

TEST(IngredientCounts, AddCountsOverAnotherSetStopsAtTheFirstForeignType)
{
    // Lettuce comes before the bowl among the salad's members, so it is added before the bowl fails.
    IngredientCounts sandwich = Tally(Sandwiches(), {TopBun});
    EXPECT_FALSE(sandwich.AddCounts(Tally(Salads(), {Bowl, Lettuce, Lettuce})));
    EXPECT_EQ(sandwich.GetCount(Lettuce), 2);
    EXPECT_EQ(sandwich.total, 3);

    IngredientCounts salad = Tally(Salads(), {Olives});
    EXPECT_TRUE(salad.AddCounts(Tally(Sandwiches(), {Lettuce, Ketchup})));
    EXPECT_EQ(salad.counts, (std::vector<int32_t> {1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0}));
    EXPECT_EQ(salad.total, 3);
}

TEST(IngredientCounts, TrialChangeIsUndoneByRestore)
{
    IngredientCounts tally = Tally(Sandwiches(), {BottomBun, BeefPatty});
    tally.missingType = Cheese;
    tally.SaveCounts();
    EXPECT_EQ(tally.missingType, Cheese);
    EXPECT_TRUE(tally.AddCounts(Tally(Sandwiches(), {TopBun, TopBun})));
    tally.RestoreCounts();
    EXPECT_EQ(tally.counts, (std::vector<int32_t> {1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(tally.total, 2);

    IngredientCounts fresh(Sandwiches());
    fresh.Add(TopBun);
    fresh.RestoreCounts();
    EXPECT_EQ(fresh.counts, std::vector<int32_t>(11, 0));
    EXPECT_EQ(fresh.total, 0);
}

TEST(IngredientCounts, TakeWorkFindsWhatOneDishHasBeyondAnother)
{
    IngredientCounts served = Tally(Sandwiches(), {BottomBun, TopBun});
    IngredientCounts ordered = Tally(Sandwiches(), {BottomBun});
    served.LoadWork();
    ordered.LoadWork();
    EXPECT_TRUE(served.TakeWork(ordered, true));
    EXPECT_EQ(served.FirstWorkType(), TopBun);
    EXPECT_EQ(served.workTotal, 1);
    EXPECT_EQ(served.missingType, NoItem);
    // The tally itself is untouched.
    EXPECT_EQ(served.total, 2);
}

TEST(IngredientCounts, FailedTakeWorkChangesNothingAndNamesTheFirstLack)
{
    struct Row {
        const char* name;
        const ItemTypeSet* otherSet;
        std::vector<int32_t> other;
        bool force;
        int32_t missing;
    };
    // This side holds a bottom bun, cheese and lettuce; it starts with missingType = ketchup.
    const Row rows[] = {
        {"same set, member order decides", Sandwiches(), {Ketchup, TopBun}, true, TopBun},
        {"other set lacks in its own order", Salads(), {Ketchup, Olives}, true, Olives},
        {"other set, too few", Salads(), {Lettuce, Lettuce}, true, Lettuce},
        {"larger work total without force", Sandwiches(), {BottomBun, Cheese, Lettuce, TopBun}, false, Ketchup},
        {"larger total of foreign types", Salads(), {Bowl, Bowl, Olives, Olives}, false, Ketchup},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        IngredientCounts tally = Tally(Sandwiches(), {BottomBun, Cheese, Lettuce});
        IngredientCounts other = Tally(row.otherSet, row.other);
        tally.LoadWork();
        other.LoadWork();
        tally.missingType = Ketchup;
        EXPECT_FALSE(tally.TakeWork(other, row.force));
        EXPECT_EQ(tally.missingType, row.missing);
        EXPECT_EQ(tally.work, (std::vector<int32_t> {1, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0}));
        EXPECT_EQ(tally.workTotal, 3);
    }
}

TEST(IngredientCounts, TakeWorkAcrossSetsCoversAPart)
{
    // A salad of lettuce, olives and a bowl covers a sandwich's lettuce; what is left is the rest.
    IngredientCounts salad = Tally(Salads(), {Olives, Lettuce, Bowl});
    IngredientCounts sandwich = Tally(Sandwiches(), {Lettuce});
    salad.LoadWork();
    sandwich.LoadWork();
    EXPECT_TRUE(salad.TakeWork(sandwich, false));
    EXPECT_EQ(salad.workTotal, 2);
    EXPECT_EQ(salad.FirstWorkType(), Olives);
    EXPECT_TRUE(salad.TakeWork(Tally(Salads(), {}), false));
    EXPECT_EQ(salad.workTotal, 2);
}

TEST(IngredientCounts, IncrementWorkNumbersRepeats)
{
    IngredientCounts tally(Sandwiches());
    tally.ResetWork();
    EXPECT_EQ(tally.work, std::vector<int32_t>(11, 0));
    struct Step {
        int32_t type;
        int32_t number;
    };
    const Step steps[] = {{BottomBun, 1}, {Cheese, 1}, {Cheese, 2}, {Bowl, 0}, {Cheese, 3}, {TopBun, 1}};
    for (const Step& step : steps)
        EXPECT_EQ(tally.IncrementWork(step.type), step.number) << step.type;
    EXPECT_EQ(tally.workTotal, 5);

    IngredientCounts unfilled(Sandwiches());
    EXPECT_EQ(unfilled.IncrementWork(TopBun), 1);
    EXPECT_EQ(unfilled.work.size(), 11u);
}

TEST(IngredientCounts, SubstituteWorkMovesAPreparedIngredient)
{
    IngredientCounts cereal = Tally(GetDishTypeSet(249), {OatmealBowl});
    cereal.LoadWork();
    const TypeSubstitution milk[] = {{OatmealBowl, OatmealMilkBowl}};
    EXPECT_TRUE(cereal.SubstituteWork(milk, 1));
    EXPECT_EQ(cereal.work, (std::vector<int32_t> {1, 0, 0, 0, 0}));
    EXPECT_EQ(cereal.workTotal, 1);
    EXPECT_FALSE(cereal.SubstituteWork(milk, 1));

    // The target entry is replaced, not added to; pairs naming a non-member or one position skip.
    IngredientCounts sandwich = Tally(Sandwiches(), {Cheese, Cheese, TopBun});
    sandwich.LoadWork();
    const TypeSubstitution pairs[] = {{Bowl, Cheese}, {Cheese, Bowl}, {Cheese, Cheese}, {Cheese, TopBun}};
    EXPECT_TRUE(sandwich.SubstituteWork(pairs, 4));
    EXPECT_EQ(sandwich.work, (std::vector<int32_t> {0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0}));
    EXPECT_EQ(sandwich.workTotal, 3);
}

} // namespace
} // namespace Vorn
