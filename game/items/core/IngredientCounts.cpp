/*
 * Tallies how many of each member type a dish holds, in a vector indexed by the position the type
 * set gives each type. Single-type calls turn a type into its position with IndexOf, where -1
 * means not a member, and keep total in step with the entries. The work vector is a scratch tally:
 * it is loaded from counts or zeroed, then changed by IncrementWork, SubstituteWork and TakeWork,
 * and reaches counts again only through RestoreCounts.
 */
#include "game/items/core/IngredientCounts.h"

#include "game/items/core/ItemTypeSet.h"
#include "game/items/core/ItemTypes.h"

#include <cassert>

namespace Vorn {

namespace {

// Rule out -1 before calling: the cast would turn it into a huge index.
size_t At(int32_t position)
{
    return static_cast<size_t>(position);
}

bool IsListed(int32_t type, const int32_t* types, int32_t n)
{
    for (int32_t i = 0; types != nullptr && i < n; ++i) {
        if (types[i] == type)
            return true;
    }
    return false;
}

} // namespace

IngredientCounts::IngredientCounts(const ItemTypeSet* set)
    : typeSet(set)
{
    assert(typeSet != nullptr);
    // One zero entry per member, so a position indexes directly. The work vector stays empty until
    // an operation fills it.
    counts.assign(At(typeSet->Size()), 0);
}

void IngredientCounts::Add(int32_t type)
{
    const int32_t position = typeSet->IndexOf(type);
    if (position == -1)
        return;
    ++counts[At(position)];
    ++total;
}

void IngredientCounts::Remove(int32_t type)
{
    const int32_t position = typeSet->IndexOf(type);
    if (position == -1)
        return;
    --counts[At(position)];
    --total;
}

int32_t IngredientCounts::GetCount(int32_t type) const
{
    const int32_t position = typeSet->IndexOf(type);
    return position == -1 ? 0 : counts[At(position)];
}

int32_t IngredientCounts::SumCounts(const int32_t* types, int32_t n) const
{
    int32_t sum = 0;
    for (int32_t i = 0; types != nullptr && i < n; ++i)
        sum += GetCount(types[i]);
    return sum;
}

bool IngredientCounts::AddCounts(const IngredientCounts& other)
{
    // The same set object means the same positions, so entries add index by index and this path
    // cannot fail.
    if (other.typeSet == typeSet) {
        for (size_t i = 0; i < counts.size(); ++i) {
            if (other.counts[i] > 0) {
                total += other.counts[i];
                counts[i] += other.counts[i];
            }
        }
        return true;
    }
    for (int32_t i = 0; i < other.typeSet->Size(); ++i) {
        const int32_t count = other.counts[At(i)];
        // Entries of zero are passed over first, so a type this set lacks matters only when the
        // other tally really holds it.
        if (count <= 0)
            continue;
        const int32_t position = typeSet->IndexOf(other.typeSet->MemberAt(i));
        if (position == -1)
            return false;
        total += count;
        counts[At(position)] += count;
    }
    return true;
}

void IngredientCounts::Clear()
{
    counts.assign(counts.size(), 0);
    total = 0;
}

bool IngredientCounts::HasDuplicate() const
{
    for (int32_t count : counts) {
        if (count > 1)
            return true;
    }
    return false;
}

bool IngredientCounts::HasDuplicateOutside(const int32_t* allowed, int32_t n) const
{
    // With a null or empty list nothing is allowed, so any duplicate answers true.
    for (int32_t i = 0; i < typeSet->Size(); ++i) {
        if (counts[At(i)] > 1 && !IsListed(typeSet->MemberAt(i), allowed, n))
            return true;
    }
    return false;
}

bool IngredientCounts::HasDuplicateAmong(const int32_t* types, int32_t n) const
{
    for (int32_t i = 0; types != nullptr && i < n; ++i) {
        if (GetCount(types[i]) > 1)
            return true;
    }
    return false;
}

bool IngredientCounts::Equals(const IngredientCounts& other) const
{
    return typeSet == other.typeSet && counts == other.counts;
}

void IngredientCounts::LoadWork()
{
    SaveCounts();
    missingType = ItemTypeNone;
}

void IngredientCounts::SaveCounts()
{
    work = counts;
    workTotal = total;
}

void IngredientCounts::RestoreCounts()
{
    // Without this, a work tally never filled would make counts an empty vector, and the next
    // lookup by position would run past its end.
    FillEmptyWork();
    counts = work;
    total = workTotal;
}

void IngredientCounts::ResetWork()
{
    work.assign(counts.size(), 0);
    workTotal = 0;
}

int32_t IngredientCounts::IncrementWork(int32_t type)
{
    const int32_t position = typeSet->IndexOf(type);
    if (position == -1)
        return 0;
    FillEmptyWork();
    ++workTotal;
    return ++work[At(position)];
}

bool IngredientCounts::TakeWork(const IngredientCounts& other, bool force)
{
    if (!force && other.workTotal > workTotal)
        return false;
    FillEmptyWork();
    // The other tally is const and cannot be filled here, so entries missing from its work vector
    // read as 0.
    auto otherWork = [&other](int32_t i) {
        return At(i) < other.work.size() ? other.work[At(i)] : 0;
    };
    if (other.typeSet == typeSet) {
        // Every entry is checked before the first subtraction, so a shortage found late leaves the
        // work tally whole.
        for (int32_t i = 0; i < typeSet->Size(); ++i) {
            if (work[At(i)] < otherWork(i)) {
                missingType = typeSet->MemberAt(i);
                return false;
            }
        }
        for (int32_t i = 0; i < typeSet->Size(); ++i) {
            work[At(i)] -= otherWork(i);
            workTotal -= otherWork(i);
        }
        return true;
    }
    for (int32_t i = 0; i < other.typeSet->Size(); ++i) {
        const int32_t needed = otherWork(i);
        if (needed <= 0)
            continue;
        const int32_t type = other.typeSet->MemberAt(i);
        const int32_t position = typeSet->IndexOf(type);
        if (position == -1 || work[At(position)] < needed) {
            missingType = type;
            return false;
        }
    }
    for (int32_t i = 0; i < other.typeSet->Size(); ++i) {
        const int32_t needed = otherWork(i);
        if (needed <= 0)
            continue;
        // IndexOf cannot give -1 here, because the first pass returned for any needed type outside
        // this set.
        work[At(typeSet->IndexOf(other.typeSet->MemberAt(i)))] -= needed;
        workTotal -= needed;
    }
    return true;
}

void IngredientCounts::FillEmptyWork()
{
    if (work.empty())
        work.assign(counts.size(), 0);
}

int32_t IngredientCounts::FirstWorkType() const
{
    for (size_t i = 0; i < work.size(); ++i) {
        if (work[i] > 0)
            return typeSet->MemberAt(static_cast<int32_t>(i));
    }
    return ItemTypeNone;
}

bool IngredientCounts::SubstituteWork(const TypeSubstitution* pairs, int32_t n)
{
    FillEmptyWork();
    bool applied = false;
    for (int32_t i = 0; pairs != nullptr && i < n; ++i) {
        const int32_t from = typeSet->IndexOf(pairs[i].from);
        const int32_t to = typeSet->IndexOf(pairs[i].to);
        // Equal positions must be skipped, or the entry just written would be zeroed. Pairs apply
        // in order, so with A to B and then B to C, 2 of A end up as 2 of C.
        if (from == -1 || work[At(from)] <= 0 || to == -1 || from == to)
            continue;
        work[At(to)] = work[At(from)];
        work[At(from)] = 0;
        applied = true;
    }
    return applied;
}

} // namespace Vorn
