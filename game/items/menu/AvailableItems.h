#pragma once

#include "game/items/core/ComplexItem.h"
#include "game/items/core/Item.h"
#include "game/items/core/ItemTypes.h"

#include "VornAppFramework/resources/RefCount.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace Vorn {

class BoardQueries;
class IngredientCounts;

// The form a type takes in the toaster (bread, raw hash brown, raw waffle, raw English muffin);
// ItemTypeNone for every type that has none.
int32_t ToastedTypeFor(int32_t itemType);

// One registered plain item and what is handed over when it is taken: the source (a toaster
// tray for the bread on it), or the item itself when there is no source. Next links the entries
// of one type's list.
struct AvailableEntry {
    RefPtr<Item> item;
    RefPtr<Item> source;
    int32_t next = -1;
};

// A count per plain type (0 to 152) in a flat table, so that counting and clearing allocate
// nothing. A type is listed while its count is not 0; the walk goes in ascending type order.
class TypeCounts {
public:
    static constexpr int32_t Size = ItemTypeNone;

    class Iterator {
    public:
        Iterator(const TypeCounts& owner, int32_t at) : counts(&owner), type(Skip(owner, at)) {}
        std::pair<int32_t, int32_t> operator*() const { return { type, counts->Get(type) }; }
        Iterator& operator++()
        {
            type = Skip(*counts, type + 1);
            return *this;
        }
        bool operator==(const Iterator& other) const { return type == other.type; }
        bool operator!=(const Iterator& other) const { return type != other.type; }

    private:
        static int32_t Skip(const TypeCounts& owner, int32_t at)
        {
            while (at < Size && owner.Get(at) == 0)
                ++at;
            return at;
        }
        const TypeCounts* counts;
        int32_t type;
    };

    // The count of a plain type; the type must lie in 0 to 152.
    int32_t& operator[](int32_t type) { return values[static_cast<size_t>(type)]; }
    // 0 for a type that is not listed, and for any type outside 0 to 152.
    int32_t Get(int32_t type) const { return type >= 0 && type < Size ? values[static_cast<size_t>(type)] : 0; }
    bool Has(int32_t type) const { return Get(type) != 0; }
    bool empty() const { return begin() == end(); }
    size_t size() const;
    // The listed type at the position, counted in ascending order; the position must be below size().
    int32_t TypeAt(size_t position) const;
    void clear() { values.fill(0); }
    Iterator begin() const { return Iterator(*this, 0); }
    Iterator end() const { return Iterator(*this, Size); }

private:
    std::array<int32_t, Size> values {};
};

// A short-lived inventory of what the board holds right now, with a matcher that answers, order
// item after order item, whether it can be put together from it. Matching takes out what it uses,
// so two orders never count one item twice; what cannot be covered is recorded as missing, ranked
// by the types' "availpri" in the coordinates. Fill it once, query it, drop it: nothing is ever
// put back, until Reset empties it for the next decision. Every registered item and source is held
// by a reference, so the inventory stays safe when the board frees an item meanwhile. Its storage
// is set aside when it is made and kept through Reset: a decision on a kitchen of ordinary size
// allocates nothing. Main thread only.
class AvailableItems {
public:
    // The plain types are those below "no item".
    static constexpr int32_t PlainTypeCount = ItemTypeNone;
    static constexpr int32_t DishListCount = 2 * (LastDishType - FirstDishType + 1);

    // Registered items a kitchen of ordinary size holds at most; more only cost an allocation.
    static constexpr size_t ReservedEntries = 256;
    static constexpr size_t ReservedDishes = 8;

    // The board is kept for the callers' sake and never consulted; it may be null.
    explicit AvailableItems(BoardQueries* board);
    virtual ~AvailableItems();
    AvailableItems(const AvailableItems&) = delete;
    AvailableItems& operator=(const AvailableItems&) = delete;

    // Empty again, as built, for the board it was built for: every list, need and flag cleared and
    // every reference released, the storage kept.
    void Reset();

    // Registers an item the board can hand out, as asType (ItemTypeNone: its own type), taken
    // through the source when one is given. The item must already be held by a reference (every board item
    // is). Dishes go to the dish lists; a toaster tray registers its contents instead.
    void Add(Item& item, int32_t asType = ItemTypeNone, Item* source = nullptr);
    // Covers the order item from the inventory, taking what it uses; false when some part could
    // not be covered (and that part is then recorded as needed).
    bool IsObtainable(Item& orderItem);
    // The type to supply next: the most urgent, else a random one of the highest non-empty need
    // rank (drawn from the program's generator); ItemTypeNone when nothing is needed.
    int32_t ChooseNextType();
    // The urgent type of the highest priority, the lowest type among equals; ItemTypeNone without any.
    int32_t GetUrgentType() const;
    bool HasPendingItems() const { return !needUrgent.empty(); }
    // How many plain items usable as the type are registered and not yet taken.
    int32_t CountUntaken(int32_t itemType) const;

    // Some part of the last queried order item was not covered.
    bool missing = false;
    BoardQueries* board = nullptr;
    // Two lists per dish type: 2 x (type - 246) not raw-only, the next one raw-only; each in
    // descending order of ingredient count, the newest first among equals.
    std::array<std::vector<RefPtr<ComplexItem>>, DishListCount> dishLists;
    // The item the player carries; set by the caller before registering.
    RefPtr<Item> specialItem;
    // Missing types of priority 0 or less, or of which plain items are registered.
    TypeCounts needLow;
    // Priority 1 to 9.
    TypeCounts needMedium;
    // Priority 10 to 99.
    TypeCounts needHigh;
    // Priority 100 or more: type -> priority.
    TypeCounts needUrgent;
    // Registered plain items per type, the special item not counted.
    TypeCounts availableCounts;
    // Add ignores items of type 91 and up (and so every dish).
    bool restricted = false;
    // Every item taken by matching is appended to taken.
    bool recordTaken = false;
    // The special item was taken during the last IsObtainable.
    bool specialTaken = false;
    std::vector<RefPtr<Item>> taken;

private:
    // Per plain type, the items usable as that type, taken from the front: those without a
    // power-up newest first (a stack through the entries' links), then those with one in the
    // order they came (a queue).
    struct TypeList {
        int32_t plainHead = -1;
        int32_t powerupHead = -1;
        int32_t powerupTail = -1;
    };

    // The front entry of the type's list, taken off it; null when the list is empty.
    AvailableEntry* PopFront(int32_t itemType);
    void InsertDish(ComplexItem& dish);
    void Take(Item& orderItem);
    bool TakeOne(int32_t itemType);
    void TakeDish(ComplexItem& order);
    bool TakeMatchingDishes(ComplexItem& order, int32_t dishType, bool rawOnly);
    void TakeParts(ComplexItem& order, bool followParents);
    void TakeItems(int32_t itemType, int32_t& need, int32_t& workTotal);
    void RecordMissingWork(const IngredientCounts& tally);
    void RecordMissing(int32_t itemType, int32_t startType, int32_t count);
    // The list of a dish type 246 to 262; null for any other type.
    std::vector<RefPtr<ComplexItem>>* DishList(int32_t dishType, bool rawOnly);

    std::vector<AvailableEntry> entries;
    std::array<TypeList, PlainTypeCount> typeLists {};
};

} // namespace Vorn
