#pragma once

#include "game/items/core/ItemTypes.h"

#include <cstdint>
#include <vector>

namespace Vorn {

class ItemTypeSet;

// A prepared ingredient that may stand for its source in a work tally.
struct TypeSubstitution {
    int32_t from = 0;
    int32_t to = 0;
};

// How many of each member type of a dish class a dish holds, plus a work tally of the same shape
// for trial changes and comparisons. Every list is in the set's member order. Types that are not
// members are never an error: single-type operations ignore them. The work tally holds whatever
// the last work operation left: a computation starts with LoadWork, SaveCounts or ResetWork.
class IngredientCounts {
public:
    // The set is not owned and must outlive the tally (the dish sets live until exit).
    explicit IngredientCounts(const ItemTypeSet* set);

    const ItemTypeSet* GetTypeSet() const { return typeSet; }

    void Add(int32_t type);
    // No lower bound: callers remove only a type they have just added.
    void Remove(int32_t type);
    int32_t GetCount(int32_t type) const;
    // An id listed twice counts twice.
    int32_t SumCounts(const int32_t* types, int32_t n) const;
    // Adds the other's whole tally. Over another set it fails at the first type of the other that
    // this set lacks, keeping the additions already made; bracket it with SaveCounts and
    // RestoreCounts for all or nothing.
    bool AddCounts(const IngredientCounts& other);
    // The work tally is untouched.
    void Clear();
    bool HasDuplicate() const;
    // Some member held more than once is not among the allowed ids.
    bool HasDuplicateOutside(const int32_t* allowed, int32_t n) const;
    // Some listed id is a member held more than once.
    bool HasDuplicateAmong(const int32_t* types, int32_t n) const;
    // Same set object and equal counts; tallies over two sets are never equal. Totals, work
    // tallies and missingType are not compared.
    bool Equals(const IngredientCounts& other) const;

    // work := counts, and missingType := ItemTypeNone.
    void LoadWork();
    // work := counts, keeping missingType.
    void SaveCounts();
    // counts := work.
    void RestoreCounts();
    // work := all zero.
    void ResetWork();
    // The new work entry of the type, or 0 (and no change) when it is not a member.
    int32_t IncrementWork(int32_t type);
    // Subtracts the other's work tally from this one when this one covers it. On failure nothing
    // changes; missingType names the first type lacking in member order (of the other set when the
    // sets differ), except when the failure is a larger work total without force.
    bool TakeWork(const IngredientCounts& other, bool force);
    // The first member in order whose work entry is positive; ItemTypeNone when there is none.
    int32_t FirstWorkType() const;
    // For each pair of distinct members whose source entry is positive, moves that entry onto the
    // target entry (replacing it); workTotal is kept. True when any pair applied.
    bool SubstituteWork(const TypeSubstitution* pairs, int32_t n);

    std::vector<int32_t> counts;
    int32_t total = 0;
    std::vector<int32_t> work;
    int32_t workTotal = 0;
    int32_t missingType = ItemTypeNone;

private:
    // A work tally that was never filled reads as all zero, so no operation indexes past it.
    void FillEmptyWork();

    const ItemTypeSet* typeSet = nullptr;
};

} // namespace Vorn
