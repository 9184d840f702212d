#pragma once

#include "game/items/core/ComplexItem.h"
#include "game/items/core/Item.h"
#include "game/items/core/ItemTypes.h"

#include "VornAppFramework/resources/RefCount.h"

#include <array>
#include <cstdint>
#include <deque>
#include <map>
#include <vector>

namespace Vorn {

class BoardQueries;
class IngredientCounts;

// The form a type takes in the toaster (bread, raw hash brown, raw waffle, raw English muffin);
// ItemTypeNone for every type that has none.
int32_t ToastedTypeFor(int32_t itemType);

// One registered plain item and what is handed over when it is taken: the source (a toaster
// tray for the bread on it), or the item itself when there is no source.
struct AvailableEntry {
    RefPtr<Item> item;
    RefPtr<Item> source;
};

// A short-lived inventory of what the board holds right now, with a matcher that answers, order
// item after order item, whether it can be put together from it. Matching takes out what it uses,
// so two orders never count one item twice; what cannot be covered is recorded as missing, ranked
// by the types' "availpri" in the coordinates. Fill it once, query it, drop it: nothing is ever
// put back. Every registered item and source is held by a reference, so the inventory stays safe
// when the board frees an item meanwhile. Main thread only.
class AvailableItems {
public:
    // The plain types are those below "no item".
    static constexpr int32_t PlainTypeCount = ItemTypeNone;
    static constexpr int32_t DishListCount = 2 * (LastDishType - FirstDishType + 1);

    // The board is kept for the callers' sake and never consulted; it may be null.
    explicit AvailableItems(BoardQueries* board);
    virtual ~AvailableItems();
    AvailableItems(const AvailableItems&) = delete;
    AvailableItems& operator=(const AvailableItems&) = delete;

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

    // Some part of the last queried order item was not covered.
    bool missing = false;
    // Per plain type 0 to 152, the items usable as that type, taken from the front.
    std::array<std::deque<AvailableEntry>, PlainTypeCount> typeLists;
    BoardQueries* board = nullptr;
    // Two lists per dish type: 2 x (type - 246) not raw-only, the next one raw-only; each in
    // descending order of ingredient count, the newest first among equals.
    std::array<std::vector<RefPtr<ComplexItem>>, DishListCount> dishLists;
    // The item the player carries; set by the caller before registering.
    RefPtr<Item> specialItem;
    // Missing types of priority 0 or less, or of which plain items are registered.
    std::map<int32_t, int32_t> needLow;
    // Priority 1 to 9.
    std::map<int32_t, int32_t> needMedium;
    // Priority 10 to 99.
    std::map<int32_t, int32_t> needHigh;
    // Priority 100 or more: type -> priority.
    std::map<int32_t, int32_t> needUrgent;
    // Registered plain items per type, the special item not counted.
    std::map<int32_t, int32_t> availableCounts;
    // Add ignores items of type 91 and up (and so every dish).
    bool restricted = false;
    // Every item taken by matching is appended to taken.
    bool recordTaken = false;
    // The special item was taken during the last IsObtainable.
    bool specialTaken = false;
    std::vector<RefPtr<Item>> taken;

private:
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
};

} // namespace Vorn
