/*
 * Exercises a tally of ingredient types kept over a fixed member set, where each member has one
 * position in a vector of counts. A tally holds two layers: the counts with their total, and a
 * work copy with its own total that can be consumed, numbered or substituted without touching the
 * counts. SaveCounts or LoadWork fills the work copy, and RestoreCounts writes it back. TakeWork
 * subtracts another tally's work from this one's and can name the first lack in missingType. The
 * expected vectors are in member order, 11 entries for sandwiches and 14 for salads.
 */
#include "game/items/core/IngredientCounts.h"

#include "game/items/core/ItemTypeSet.h"
#include "game/items/core/ItemTypes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace Vorn {
namespace {

const ItemTypeSet* Sandwiches()
{
    return GetDishTypeSet(ItemType::Sandwich);
}

const ItemTypeSet* Salads()
{
    return GetDishTypeSet(ItemType::Salad);
}

// Add drops a type that is not a member of the set, so a list may name foreign types; the order of
// the list does not affect the counts.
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
    // The counts have their full length from the start, while work stays empty until something
    // fills it.
    EXPECT_EQ(tally.counts, std::vector<int32_t>(11, 0));
    EXPECT_EQ(tally.total, 0);
    EXPECT_TRUE(tally.work.empty());
    EXPECT_EQ(tally.workTotal, 0);
    EXPECT_EQ(tally.missingType, ItemTypeNone);
    EXPECT_EQ(tally.GetCount(ItemTypeNone), 0);
    EXPECT_EQ(tally.FirstWorkType(), ItemTypeNone);
}

TEST(IngredientCounts, AddAndRemoveCountMembersOnly)
{
    IngredientCounts tally =
        Tally(Sandwiches(), {ItemType::TopBun, ItemType::Bowl, ItemType::TopBun, ItemTypeNone, -5, 264, ItemType::Ketchup});
    // Positions 7 and 8 of the sandwich set are the top bun and ketchup.
    EXPECT_EQ(tally.counts, (std::vector<int32_t> {0, 0, 0, 0, 0, 0, 0, 2, 1, 0, 0}));
    EXPECT_EQ(tally.total, 3);
    EXPECT_EQ(tally.GetCount(ItemType::TopBun), 2);
    EXPECT_EQ(tally.GetCount(ItemType::Bowl), 0);
    const int32_t listed[] = {ItemType::TopBun, ItemType::TopBun, ItemType::Ketchup, ItemType::Bowl};
    // A type listed twice is summed twice and a non-member adds nothing: 2 + 2 + 1 + 0 = 5.
    EXPECT_EQ(tally.SumCounts(listed, 4), 5);

    tally.Remove(ItemType::Bowl);
    tally.Remove(ItemType::Ketchup);
    tally.Remove(ItemType::Ketchup);
    // Counts may go below zero, and total follows them: 2 top buns and -1 ketchup make 1.
    EXPECT_EQ(tally.GetCount(ItemType::Ketchup), -1);
    EXPECT_EQ(tally.total, 1);

    tally.SaveCounts();
    tally.Clear();
    EXPECT_EQ(tally.counts, std::vector<int32_t>(11, 0));
    EXPECT_EQ(tally.total, 0);
    // Clear leaves the work copy alone, so the total of 1 saved above is still there.
    EXPECT_EQ(tally.workTotal, 1);
}

TEST(IngredientCounts, Duplicates)
{
    const int32_t topBun[] = {ItemType::TopBun};
    const int32_t cheese[] = {ItemType::Cheese};
    const IngredientCounts twoTops = Tally(Sandwiches(), {ItemType::TopBun, ItemType::TopBun, ItemType::Cheese});
    EXPECT_TRUE(twoTops.HasDuplicate());
    EXPECT_TRUE(twoTops.HasDuplicateAmong(topBun, 1));
    EXPECT_FALSE(twoTops.HasDuplicateAmong(cheese, 1));
    EXPECT_FALSE(twoTops.HasDuplicateOutside(topBun, 1));
    EXPECT_TRUE(twoTops.HasDuplicateOutside(cheese, 1));
    // With an empty list nothing is excluded, so the answer matches HasDuplicate.
    EXPECT_TRUE(twoTops.HasDuplicateOutside(nullptr, 0));

    const IngredientCounts single = Tally(Sandwiches(), {ItemType::TopBun, ItemType::Cheese, ItemType::BottomBun});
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
        {"same parts in another order",
         Sandwiches(),
         {ItemType::TopBun, ItemType::Cheese, ItemType::BottomBun},
         Sandwiches(),
         {ItemType::BottomBun, ItemType::TopBun, ItemType::Cheese},
         true},
        {"one part more",
         Sandwiches(),
         {ItemType::TopBun, ItemType::Cheese},
         Sandwiches(),
         {ItemType::TopBun, ItemType::Cheese, ItemType::Cheese},
         false},
        {"same lettuce, two sets", Sandwiches(), {ItemType::Lettuce}, Salads(), {ItemType::Lettuce}, false},
        {"group and sandwich share a set",
         GetDishTypeSet(ItemType::Group),
         {ItemType::TopBun},
         Sandwiches(),
         {ItemType::TopBun},
         true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        IngredientCounts left = Tally(row.leftSet, row.left);
        const IngredientCounts right = Tally(row.rightSet, row.right);
        // These two fields are made to differ on one side only, so a comparison that included them
        // would fail the equal rows.
        left.workTotal = 99;
        left.missingType = ItemType::TopBun;
        EXPECT_EQ(left.Equals(right), row.equal);
        EXPECT_EQ(right.Equals(left), row.equal);
    }
}

TEST(IngredientCounts, AddCountsOverTheSameSet)
{
    IngredientCounts tally = Tally(Sandwiches(), {ItemType::TopBun});
    // Leaves cheese at -1, which the two added below bring to 1; the total goes from 0 to 3.
    tally.Remove(ItemType::Cheese);
    const IngredientCounts other = Tally(Sandwiches(), {ItemType::TopBun, ItemType::Cheese, ItemType::Cheese});
    EXPECT_TRUE(tally.AddCounts(other));
    EXPECT_EQ(tally.GetCount(ItemType::TopBun), 2);
    EXPECT_EQ(tally.GetCount(ItemType::Cheese), 1);
    EXPECT_EQ(tally.total, 3);
}

TEST(IngredientCounts, AddCountsOverAnotherSetStopsAtTheFirstForeignType)
{
    // Lettuce comes before the bowl among the salad's members, so it is added before the bowl fails.
    IngredientCounts sandwich = Tally(Sandwiches(), {ItemType::TopBun});
    // The two lettuces stay in after the failure, making a total of 3, so a caller that needs all
    // or nothing has to save the counts first and restore them.
    EXPECT_FALSE(sandwich.AddCounts(Tally(Salads(), {ItemType::Bowl, ItemType::Lettuce, ItemType::Lettuce})));
    EXPECT_EQ(sandwich.GetCount(ItemType::Lettuce), 2);
    EXPECT_EQ(sandwich.total, 3);

    IngredientCounts salad = Tally(Salads(), {ItemType::Olives});
    EXPECT_TRUE(salad.AddCounts(Tally(Sandwiches(), {ItemType::Lettuce, ItemType::Ketchup})));
    // Counts are matched by type, not by position: ketchup is member 8 of the sandwich set and
    // lands on member 11 here, beside lettuce at 0 and olives at 3.
    EXPECT_EQ(salad.counts, (std::vector<int32_t> {1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0}));
    EXPECT_EQ(salad.total, 3);
}

TEST(IngredientCounts, TrialChangeIsUndoneByRestore)
{
    IngredientCounts tally = Tally(Sandwiches(), {ItemType::BottomBun, ItemType::BeefPatty});
    tally.missingType = ItemType::Cheese;
    tally.SaveCounts();
    EXPECT_EQ(tally.missingType, ItemType::Cheese);
    EXPECT_TRUE(tally.AddCounts(Tally(Sandwiches(), {ItemType::TopBun, ItemType::TopBun})));
    tally.RestoreCounts();
    EXPECT_EQ(tally.counts, (std::vector<int32_t> {1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(tally.total, 2);

    // Nothing was saved here: restoring from an empty work copy zeroes the counts but keeps their
    // 11 entries.
    IngredientCounts fresh(Sandwiches());
    fresh.Add(ItemType::TopBun);
    fresh.RestoreCounts();
    EXPECT_EQ(fresh.counts, std::vector<int32_t>(11, 0));
    EXPECT_EQ(fresh.total, 0);
}

TEST(IngredientCounts, TakeWorkFindsWhatOneDishHasBeyondAnother)
{
    IngredientCounts served = Tally(Sandwiches(), {ItemType::BottomBun, ItemType::TopBun});
    IngredientCounts ordered = Tally(Sandwiches(), {ItemType::BottomBun});
    // TakeWork compares the work copies, which stay empty until loaded: without these calls there
    // would be no top bun left to report.
    served.LoadWork();
    ordered.LoadWork();
    EXPECT_TRUE(served.TakeWork(ordered, true));
    EXPECT_EQ(served.FirstWorkType(), ItemType::TopBun);
    EXPECT_EQ(served.workTotal, 1);
    EXPECT_EQ(served.missingType, ItemTypeNone);
    // The tally itself is untouched.
    EXPECT_EQ(served.total, 2);
}

// A lack is looked for in the member order of the other tally's set, not in the order of adding:
// the top bun at 7 is named before ketchup at 8. Without force, a larger work total on the other
// side, 4 against 3 here, fails at once and leaves missingType as it was.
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
        {"same set, member order decides", Sandwiches(), {ItemType::Ketchup, ItemType::TopBun}, true, ItemType::TopBun},
        {"other set lacks in its own order", Salads(), {ItemType::Ketchup, ItemType::Olives}, true, ItemType::Olives},
        {"other set, too few", Salads(), {ItemType::Lettuce, ItemType::Lettuce}, true, ItemType::Lettuce},
        {"larger work total without force",
         Sandwiches(),
         {ItemType::BottomBun, ItemType::Cheese, ItemType::Lettuce, ItemType::TopBun},
         false,
         ItemType::Ketchup},
        {"larger total of foreign types",
         Salads(),
         {ItemType::Bowl, ItemType::Bowl, ItemType::Olives, ItemType::Olives},
         false,
         ItemType::Ketchup},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        IngredientCounts tally = Tally(Sandwiches(), {ItemType::BottomBun, ItemType::Cheese, ItemType::Lettuce});
        IngredientCounts other = Tally(row.otherSet, row.other);
        tally.LoadWork();
        other.LoadWork();
        // A marker value: no row expects ketchup as a newly named lack, so finding it afterwards
        // means missingType was not written.
        tally.missingType = ItemType::Ketchup;
        EXPECT_FALSE(tally.TakeWork(other, row.force));
        EXPECT_EQ(tally.missingType, row.missing);
        EXPECT_EQ(tally.work, (std::vector<int32_t> {1, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0}));
        EXPECT_EQ(tally.workTotal, 3);
    }
}

TEST(IngredientCounts, TakeWorkAcrossSetsCoversAPart)
{
    // A salad of lettuce, olives and a bowl covers a sandwich's lettuce; what is left is the rest.
    IngredientCounts salad = Tally(Salads(), {ItemType::Olives, ItemType::Lettuce, ItemType::Bowl});
    IngredientCounts sandwich = Tally(Sandwiches(), {ItemType::Lettuce});
    salad.LoadWork();
    sandwich.LoadWork();
    EXPECT_TRUE(salad.TakeWork(sandwich, false));
    // Only the shared lettuce is used up, 3 - 1 = 2; olives come before the bowl in the salad's
    // member order.
    EXPECT_EQ(salad.workTotal, 2);
    EXPECT_EQ(salad.FirstWorkType(), ItemType::Olives);
    // The argument was never loaded: an empty work copy asks for nothing, so the call succeeds and
    // takes nothing.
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
    // The returned number is the running count of that type, so the third cheese gives 3; the bowl
    // is no member, gives 0 and is left out of workTotal.
    const Step steps[] = {{ItemType::BottomBun, 1}, {ItemType::Cheese, 1}, {ItemType::Cheese, 2},
                          {ItemType::Bowl, 0},      {ItemType::Cheese, 3}, {ItemType::TopBun, 1}};
    for (const Step& step : steps)
        EXPECT_EQ(tally.IncrementWork(step.type), step.number) << step.type;
    EXPECT_EQ(tally.workTotal, 5);

    IngredientCounts unfilled(Sandwiches());
    // The first increment on an empty work copy also sizes it to the set's 11 members.
    EXPECT_EQ(unfilled.IncrementWork(ItemType::TopBun), 1);
    EXPECT_EQ(unfilled.work.size(), 11u);
}

TEST(IngredientCounts, SubstituteWorkMovesAPreparedIngredient)
{
    IngredientCounts cereal = Tally(GetDishTypeSet(ItemType::Cereal), {ItemType::OatmealBowl});
    cereal.LoadWork();
    const TypeSubstitution milk[] = {{ItemType::OatmealBowl, ItemType::OatmealMilkBowl}};
    EXPECT_TRUE(cereal.SubstituteWork(milk, 1));
    EXPECT_EQ(cereal.work, (std::vector<int32_t> {1, 0, 0, 0, 0}));
    EXPECT_EQ(cereal.workTotal, 1);
    // The first call moved the only oatmeal bowl away, so the same pair finds nothing to move and
    // reports false.
    EXPECT_FALSE(cereal.SubstituteWork(milk, 1));

    // The target entry is replaced, not added to; pairs naming a non-member or one position skip.
    IngredientCounts sandwich = Tally(Sandwiches(), {ItemType::Cheese, ItemType::Cheese, ItemType::TopBun});
    sandwich.LoadWork();
    const TypeSubstitution pairs[] = {{ItemType::Bowl, ItemType::Cheese},
                                      {ItemType::Cheese, ItemType::Bowl},
                                      {ItemType::Cheese, ItemType::Cheese},
                                      {ItemType::Cheese, ItemType::TopBun}};
    EXPECT_TRUE(sandwich.SubstituteWork(pairs, 4));
    EXPECT_EQ(sandwich.work, (std::vector<int32_t> {0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0}));
    // workTotal is not recomputed: it stays at 3 although the top bun's 1 was overwritten by the
    // cheese's 2.
    EXPECT_EQ(sandwich.workTotal, 3);
}

} // namespace
} // namespace Vorn
