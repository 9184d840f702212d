/*
 * Holds a snapshot of the items on the board and matches order items against it, using up what
 * each match takes. Add files plain items into linked lists per type and dishes into sorted lists;
 * IsObtainable then draws from both, whole dishes before loose ingredients. What stays uncovered
 * is ranked into the need tables, from which ChooseNextType picks. Needs and used-up items carry
 * over from one query to the next, so the order of the queries matters until Reset. Everything
 * should be registered before the first query, as the ranking looks at the registered counts.
 */
#include "game/items/menu/AvailableItems.h"

#include "game/items/core/IngredientCounts.h"
#include "game/items/core/ItemCoords.h"
#include "game/items/core/ItemPlacement.h"
#include "game/items/core/ItemTypeSet.h"
#include "game/items/core/ItemTypes.h"

#include "VornAppFramework/base/TwisterRandom.h"

#include <algorithm>
#include <cstddef>

namespace Vorn {

namespace {

// Restricted inventories (the tip meter's) leave out drinks, sides and everything above.
constexpr int32_t FirstRestrictedType = 91;
constexpr int32_t HighPriority = 10;
constexpr int32_t UrgentPriority = 100;

size_t Index(int32_t value)
{
    return static_cast<size_t>(value);
}

bool IsDishType(int32_t itemType)
{
    return itemType >= FirstDishType && itemType <= LastDishType;
}

} // namespace

size_t TypeCounts::size() const
{
    return static_cast<size_t>(std::count_if(values.begin(), values.end(), [](int32_t value) { return value != 0; }));
}

// Walks the listed types from the lowest, so the cost grows with the table and not with the
// position alone.
int32_t TypeCounts::TypeAt(size_t position) const
{
    for (const auto [type, count] : *this) {
        if (position == 0)
            return type;
        --position;
    }
    return ItemTypeNone;
}

int32_t ToastedTypeFor(int32_t itemType)
{
    switch (itemType) {
    case ItemType::Bread:
        return ItemType::Toast;
    case ItemType::HashbrownRaw:
        return ItemType::Hashbrown;
    case ItemType::WaffleRaw:
        return ItemType::Waffle;
    case ItemType::EnglishMuffinRaw:
        return ItemType::EnglishMuffin;
    default:
        return ItemTypeNone;
    }
}

AvailableItems::AvailableItems(BoardQueries* boardQueries) : board(boardQueries)
{
    entries.reserve(ReservedEntries);
    taken.reserve(ReservedEntries);
    for (std::vector<RefPtr<ComplexItem>>& list : dishLists)
        list.reserve(ReservedDishes);
}

AvailableItems::~AvailableItems() = default;

// The type lists hold indexes into entries, so the two must be emptied together; a list left over
// would point at entries that are gone.
void AvailableItems::Reset()
{
    missing = false;
    entries.clear();
    typeLists.fill(TypeList {});
    for (std::vector<RefPtr<ComplexItem>>& list : dishLists)
        list.clear();
    specialItem = RefPtr<Item>();
    needLow.clear();
    needMedium.clear();
    needHigh.clear();
    needUrgent.clear();
    availableCounts.clear();
    restricted = false;
    recordTaken = false;
    specialTaken = false;
    taken.clear();
}

void AvailableItems::Add(Item& item, int32_t asType, Item* source)
{
    // Both types are tested, so an item of a low type is also left out when it would be registered
    // as a restricted one.
    if (restricted && (item.type >= FirstRestrictedType || (asType != ItemTypeNone && asType >= FirstRestrictedType)))
        return;
    if (item.IsComplex()) {
        auto& dish = static_cast<ComplexItem&>(item);
        if (dish.type == ItemType::Toaster) {
            // Bread on the tray counts as the toast it becomes; taking it takes the whole tray.
            for (const RefPtr<Item>& child : dish.children)
                Add(*child, ToastedTypeFor(child->type), &dish);
        } else if (IsDishType(dish.type)) {
            InsertDish(dish);
        }
        // A complex item that is neither a toaster nor a dish is not registered.
        return;
    }
    const int32_t t = asType == ItemTypeNone ? item.type : asType;
    if (t < 0 || t >= ItemTypeNone)
        return;
    // The special item can still be taken through its list, but it does not count as stock when
    // RecordMissing asks whether the type is on the board.
    if (&item != specialItem.Get())
        ++availableCounts[t];
    TypeList& list = typeLists[Index(t)];
    // Entries are linked by index, not by pointer, so the links survive when the vector grows.
    const auto at = static_cast<int32_t>(entries.size());
    entries.push_back(AvailableEntry {RefPtr<Item>(&item), RefPtr<Item>(source), -1});
    // Items with power-ups are kept for last, so the robot and the tip meter use plain ones first.
    if (item.powerupCount > 0) {
        if (list.powerupTail >= 0)
            entries[Index(list.powerupTail)].next = at;
        else
            list.powerupHead = at;
        list.powerupTail = at;
    } else {
        entries[Index(at)].next = list.plainHead;
        list.plainHead = at;
    }
}

// Only unlinks the entry; it stays in entries until Reset. The returned pointer holds until the
// next Add, which may move the storage.
AvailableEntry* AvailableItems::PopFront(int32_t itemType)
{
    if (itemType < 0 || itemType >= ItemTypeNone)
        return nullptr;
    TypeList& list = typeLists[Index(itemType)];
    // A reference to the head in use, so the assignment below advances whichever of the two lists
    // was chosen.
    int32_t& head = list.plainHead >= 0 ? list.plainHead : list.powerupHead;
    if (head < 0)
        return nullptr;
    AvailableEntry& front = entries[Index(head)];
    head = front.next;
    // An emptied queue must lose its tail as well, or the next Add would link its item behind a
    // taken entry and leave the head at -1, where nobody finds it.
    if (list.powerupHead < 0)
        list.powerupTail = -1;
    return &front;
}

int32_t AvailableItems::CountUntaken(int32_t itemType) const
{
    if (itemType < 0 || itemType >= ItemTypeNone)
        return 0;
    const TypeList& list = typeLists[Index(itemType)];
    int32_t count = 0;
    for (const int32_t head : {list.plainHead, list.powerupHead}) {
        for (int32_t at = head; at >= 0; at = entries[Index(at)].next)
            ++count;
    }
    return count;
}

// The two flags describe this query alone, while needs and the remaining stock accumulate. The
// result is also true when the only uncovered parts are types RecordMissing refuses to record.
bool AvailableItems::IsObtainable(Item& orderItem)
{
    missing = false;
    specialTaken = false;
    Take(orderItem);
    return !missing;
}

int32_t AvailableItems::ChooseNextType()
{
    const int32_t urgent = GetUrgentType();
    if (urgent != ItemTypeNone)
        return urgent;
    // Falls to the next rank only when the higher one is empty. The draw is among types, so a type
    // missing five times is no likelier than one missing once.
    for (const TypeCounts* need : {&needHigh, &needMedium, &needLow}) {
        const size_t size = need->size();
        // The unsigned cast keeps the remainder from being negative.
        if (size != 0)
            return need->TypeAt(static_cast<uint32_t>(Rand()) % size);
    }
    return ItemTypeNone;
}

int32_t AvailableItems::GetUrgentType() const
{
    int32_t best = ItemTypeNone;
    int32_t bestPriority = 0;
    // Keys ascend, so a strict comparison keeps the lowest type among equal priorities.
    for (const auto [itemType, priority] : needUrgent) {
        if (best == ItemTypeNone || priority > bestPriority) {
            best = itemType;
            bestPriority = priority;
        }
    }
    return best;
}

std::vector<RefPtr<ComplexItem>>* AvailableItems::DishList(int32_t dishType, bool rawOnly)
{
    if (!IsDishType(dishType))
        return nullptr;
    // Type 249 gives index 6, or 7 for raw-only dishes.
    return &dishLists[Index(2 * (dishType - FirstDishType) + (rawOnly ? 1 : 0))];
}

// The caller must have checked the dish type, since DishList gives null for others. A dish of 3
// put into a list of 5, 3, 1 lands right after the 5, so matching tries larger dishes first.
void AvailableItems::InsertDish(ComplexItem& dish)
{
    std::vector<RefPtr<ComplexItem>>& list = *DishList(dish.type, dish.IsRawOnly());
    auto at = std::find_if(list.begin(), list.end(), [&dish](const RefPtr<ComplexItem>& listed) {
        return listed->tally.workTotal <= dish.tally.total;
    });
    list.insert(at, RefPtr<ComplexItem>(&dish));
    dish.LoadWork();
}

void AvailableItems::Take(Item& orderItem)
{
    if (orderItem.IsComplex()) {
        TakeDish(static_cast<ComplexItem&>(orderItem));
        return;
    }
    const int32_t t = orderItem.type;
    if (t < 0 || t >= ItemTypeNone)
        return;
    // Down the reduction chain: a shake order is met by an unmixed shake, a drink by its cup.
    int32_t c = t;
    while (!TakeOne(c)) {
        // The chain has ended when a type is its own parent; that last type is what gets recorded,
        // with the ordered type passed along for its priority.
        const int32_t parent = GetParentItemType(c, t);
        if (parent == c) {
            RecordMissing(c, t, 1);
            return;
        }
        c = parent;
    }
}

bool AvailableItems::TakeOne(int32_t itemType)
{
    const AvailableEntry* front = PopFront(itemType);
    if (front == nullptr)
        return false;
    // The source stands in for the item, so a tray appears in taken once for each piece taken from
    // it.
    if (recordTaken)
        taken.push_back(front->source ? front->source : front->item);
    return true;
}

// Works on the order's own tally: LoadWork prepares it, each step below lowers what is left, and
// the remainder is recorded as missing. Plain items are spent only on what the dishes leave open.
void AvailableItems::TakeDish(ComplexItem& order)
{
    order.LoadWork();
    if (TakeMatchingDishes(order, order.type, false))
        return;
    if (const ItemTypeSet* set = order.tally.GetTypeSet()) {
        for (int32_t absorbed : set->absorbs) {
            if (IsDishType(absorbed) && TakeMatchingDishes(order, absorbed, false))
                return;
        }
    }
    // Decides between two routes, so TakeParts runs at most once: directly, or after
    // SubstituteSources(false) and a try at the raw-only dishes.
    const bool substitutes = order.SubstituteSources(true);
    if (!substitutes)
        TakeParts(order, true);
    if (substitutes && order.tally.workTotal > 0) {
        order.SubstituteSources(false);
        if (TakeMatchingDishes(order, order.type, true))
            return;
        TakeParts(order, true);
    }
    RecordMissingWork(order.tally);
}

// Several dishes may serve one order. Those used are gone from the list even when the result is
// false, which means that work remains for the caller's next step.
bool AvailableItems::TakeMatchingDishes(ComplexItem& order, int32_t dishType, bool rawOnly)
{
    std::vector<RefPtr<ComplexItem>>* list = DishList(dishType, rawOnly);
    if (list == nullptr || list->empty())
        return false;
    for (auto it = list->begin(); it != list->end();) {
        ComplexItem& listed = **it;
        if (!order.tally.TakeWork(listed.tally, false)) {
            ++it;
            continue;
        }
        if (&listed == specialItem.Get())
            specialTaken = true;
        // Must come before the erase, which drops the list's reference to the dish.
        if (recordTaken)
            taken.emplace_back(&listed);
        it = list->erase(it);
    }
    return order.tally.workTotal == 0;
}

void AvailableItems::TakeParts(ComplexItem& order, bool followParents)
{
    IngredientCounts& tally = order.tally;
    const ItemTypeSet* set = tally.GetTypeSet();
    if (set == nullptr)
        return;
    for (int32_t i = 0; i < set->Size(); ++i) {
        // The work counts run parallel to the set's members but may be fewer.
        if (Index(i) >= tally.work.size())
            break;
        const int32_t b = set->MemberAt(i);
        // A reference into the tally, so TakeItems lowers the order's remaining work directly.
        int32_t& need = tally.work[Index(i)];
        TakeItems(b, need, tally.workTotal);
        if (!followParents)
            continue;
        int32_t c = b;
        // With 2 needed, one item of the type and one of its parent, the first TakeItems leaves 1
        // and the first round here covers it.
        while (need >= 1) {
            const int32_t parent = GetParentItemType(c, b);
            if (parent == c)
                break;
            TakeItems(parent, need, tally.workTotal);
            c = parent;
        }
    }
}

void AvailableItems::TakeItems(int32_t itemType, int32_t& need, int32_t& workTotal)
{
    if (need < 1)
        return;
    while (need > 0) {
        const AvailableEntry* front = PopFront(itemType);
        if (front == nullptr)
            return;
        const RefPtr<Item>& handed = front->source ? front->source : front->item;
        // Compares what is handed over, so a carried tray counts when bread is taken from it.
        if (handed == specialItem)
            specialTaken = true;
        if (recordTaken)
            taken.push_back(handed);
        // Both counters fall together; TakeDish and TakeMatchingDishes read workTotal alone to see
        // whether the order is covered.
        --need;
        --workTotal;
    }
}

void AvailableItems::RecordMissingWork(const IngredientCounts& tally)
{
    const ItemTypeSet* set = tally.GetTypeSet();
    if (tally.workTotal == 0 || set == nullptr)
        return;
    for (int32_t i = 0; i < set->Size() && Index(i) < tally.work.size(); ++i) {
        const int32_t w = tally.work[Index(i)];
        if (w > 0) {
            const int32_t a = set->MemberAt(i);
            // The shortage is filed under the base type, while the member itself may still raise
            // the priority.
            RecordMissing(GetBaseItemType(a), a, w);
        }
    }
}

// Sets missing and files the shortage in exactly one need table. The priority is the higher of the
// two types': a base of 5 with a start type of 20 ranks as 20.
void AvailableItems::RecordMissing(int32_t itemType, int32_t startType, int32_t count)
{
    // A type the belt cannot bring is never asked for. Nor is a type no station can register
    // (a snack tray's front, counted in every snack): it would leave such dishes missing forever.
    if (itemType < 0 || itemType >= ItemTypeNone || !GetItemCoords(itemType).conveyor)
        return;
    missing = true;
    int32_t priority = GetItemCoords(itemType).availPri;
    if (startType != itemType && startType != ItemTypeNone)
        priority = std::max(priority, GetItemCoords(startType).availPri);
    // Once the special item has been used in this query, even a priority of 0 rises to 10 and
    // skips the low rank below.
    if (specialTaken && priority < HighPriority) {
        priority = HighPriority;
    } else if (priority <= 0) {
        needLow[itemType] += count;
        return;
    }
    // Items of the type are on the board, merely all spoken for: no hurry to bring more.
    if (availableCounts.Has(itemType)) {
        needLow[itemType] += count;
        return;
    }
    // The urgent table stores the priority instead of a count, because GetUrgentType compares
    // these values; repeated requests do not add up.
    if (priority >= UrgentPriority)
        needUrgent[itemType] = priority;
    else if (priority >= HighPriority)
        needHigh[itemType] += count;
    else
        needMedium[itemType] += count;
}

} // namespace Vorn
