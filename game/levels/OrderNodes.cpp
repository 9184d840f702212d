/*
 * Draws customers and their orders by walking a tree of weighted nodes. Evaluate either applies a
 * leaf or chooses entries and passes the children to the virtual EvaluateChild, which hands down
 * the place where results go: a list, a slot or a customer. EvalCustomer::Apply joins the parts:
 * it runs the picture, order and time nodes and appends one DrawnCustomer. Nodes also talk through
 * the single OrderState, which holds the pickvar bag, picked number, reseed flag, prune categories
 * and visit limits. Target pointers must be set before a node is evaluated, which Generate,
 * EvaluateFlairInCategory and EvaluateList do for their nodes.
 */
#include "game/levels/OrderNodes.h"

#include "game/items/core/ComplexItem.h"
#include "game/items/core/Item.h"
#include "game/items/core/ItemTypes.h"
#include "game/items/dishes/ItemCombiner.h"
#include "game/items/drawing/CustomerKinds.h"
#include "game/levels/TextScanner.h"

#include "KelLib/KelParser.h"
#include "VornAppFramework/base/Formatting.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <set>
#include <string>
#include <utility>

namespace Vorn {

// OrderRand makes the choices inside the tree. ReseedRand supplies new seeds and the shuffles, so
// a shuffle does not shift the sequence of choices.
TwisterRandom OrderRand;
TwisterRandom ReseedRand;
int32_t PruneLevel = -1;

namespace {

// Restores the current bag and the depth when a node's evaluation ends, thrown out or not.
class NodeScope {
public:
    explicit NodeScope(std::vector<int32_t>& bag) : state(GetOrderState()), savedBag(state.currentBag)
    {
        state.Step();
        if (++state.depth > MaxOrderDepth) {
            // A constructor that throws gets no destructor call, so the depth is taken back by
            // hand here.
            --state.depth;
            KelParser::Fail("Order nodes nested deeper than %d", MaxOrderDepth);
        }
        // A node without a bag of its own leaves the enclosing node's bag current, so its pickvar
        // draws come from there.
        if (!bag.empty())
            state.currentBag = &bag;
    }
    ~NodeScope()
    {
        state.currentBag = savedBag;
        --state.depth;
    }
    NodeScope(const NodeScope&) = delete;
    NodeScope& operator=(const NodeScope&) = delete;

private:
    OrderState& state;
    std::vector<int32_t>* savedBag;
};


// Gives OrderRand a fresh seed once after a reseeding entry asked for it. Clearing the flag keeps
// later siblings on the sequence that this seed started.
void ReseedCheck()
{
    OrderState& state = GetOrderState();
    if (state.reseedPending) {
        OrderRand.SRand(static_cast<uint32_t>(ReseedRand.Next()));
        state.reseedPending = false;
    }
}

uint32_t NextValue()
{
    return static_cast<uint32_t>(OrderRand.Next());
}

// Patience values come from data: out-of-range floats are clamped before they become ints.
int32_t TruncateToInt(float value)
{
    // Converting NaN or an out-of-range float to int is undefined behaviour, so these cases return
    // before the cast.
    if (std::isnan(value))
        return 0;
    // 2147483520 is the largest float below 2^31; the next one up no longer fits an int32_t.
    if (value >= 2147483520.0f)
        return std::numeric_limits<int32_t>::max();
    if (value <= -2147483648.0f)
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
}

// Only the primary list counts towards the size; secondary items do not make an order big. With
// itemCount 3, an order of three primary items is big and one of two is not.
bool IsBig(const DrawnCustomer& customer, int32_t itemCount)
{
    return static_cast<int64_t>(customer.orders[0].size()) >= itemCount;
}

} // namespace

// Only the budget and the categories start afresh. The pending reseed, first-entry mode and
// featured test keep their values.
void OrderState::BeginRun()
{
    steps = 0;
    depth = 0;
    pruneStack.clear();
}

void OrderState::Step()
{
    if (++steps > MaxOrderSteps)
        KelParser::Fail("Order tree too large: more than %lld node visits", static_cast<long long>(MaxOrderSteps));
}

OrderState& GetOrderState()
{
    static OrderState state;
    return state;
}

// Category 16 is skipped both here and in the pop, so the two stay balanced and such a node works
// under the category of its surroundings.
void PushPruneCategory(int32_t category)
{
    if (category != 16)
        GetOrderState().pruneStack.push_back(category);
}

void PopPruneCategory(int32_t category)
{
    OrderState& state = GetOrderState();
    // BeginRun and EvalCustomer::Apply clear the whole stack, so a scope still open at that moment
    // finds nothing left to pop.
    if (category != 16 && !state.pruneStack.empty())
        state.pruneStack.pop_back();
}

void DrawnCustomer::AddOrderItem(const OrderPiece& piece)
{
    // A piece without an item counts as primary.
    orders[piece.item && piece.item->secondary ? 1 : 0].push_back(piece);
}

// The pieces are copied but their item pointers are shared: both customers then refer to the same
// Item objects.
void DrawnCustomer::CopyOrderFrom(const DrawnCustomer& other)
{
    orders[0] = other.orders[0];
    orders[1] = other.orders[1];
}

EvalChance::~EvalChance() = default;

void EvalChance::EvaluateChild(EvalChance& child)
{
    child.Evaluate();
}

void EvalChance::Apply() {}

// The weight has three readings: a repeat count in a list node, a percentage in an each-entry
// node, and a relative share in a pick node, where 100 or more means certain. totalWeight must
// stay the sum of the weights, so code that changes a weight has to adjust it too.
void EvalChance::AddEntry(EvalChance* child, int32_t weight, bool sameSeed, bool required, bool reseed)
{
    if (weight < 0 || weight > MaxEntryRepeats)
        KelParser::Fail("Entry count must be 0..%d: %d", MaxEntryRepeats, weight);
    // Compares against the remaining room, because adding first could already overflow.
    if (totalWeight > std::numeric_limits<int32_t>::max() - weight)
        KelParser::Fail("Too many entries in %s", id.c_str());
    ChoiceEntry entry;
    entry.child = child;
    entry.weight = weight;
    entry.sameSeed = sameSeed;
    entry.required = required;
    entry.reseed = reseed;
    entries.push_back(std::move(entry));
    totalWeight += weight;
}

// The check comes first so that the child's own draws already use the new seed.
void EvalChance::VisitChild(EvalChance& child)
{
    ReseedCheck();
    EvaluateChild(child);
}

// The scope covers the leaf action as well as the children, so every visited node counts as a step
// and sees the right bag.
void EvalChance::Evaluate()
{
    NodeScope scope(pickVarBag);
    if (entries.empty()) {
        Apply();
        return;
    }
    if (eachEntry)
        EvaluateEachEntry();
    else
        EvaluatePicks();
}

// A list node visits each entry weight times. Otherwise each entry gets its own percentage roll,
// so none, some or all of them may be visited.
void EvalChance::EvaluateEachEntry()
{
    OrderState& state = GetOrderState();
    // A list starts as taken, which keeps it out of the fallback at the end.
    bool taken = isList;
    // Children may not change this node's entries, but hold them anyway while they run.
    const std::vector<ChoiceEntry> chosen = entries;
    for (const ChoiceEntry& entry : chosen) {
        if (isList && entry.sameSeed) {
            // One seed is drawn and set again before each repeat, so the repeats make the same
            // choices.
            const uint32_t seed = NextValue();
            for (int32_t i = 0; i < entry.weight; ++i) {
                // The flag is consumed by the first VisitChild below the child, so the child's own
                // choice repeats while the levels under it vary. That is why EvaluateChild is
                // called directly here: VisitChild would use up the flag at once and replace the
                // shared seed.
                state.reseedPending = entry.reseed;
                OrderRand.SRand(seed);
                EvaluateChild(*entry.child);
            }
            // A leaf child never consumes the flag; left set, it would reseed an unrelated node
            // later.
            state.reseedPending = false;
        } else if (isList) {
            for (int32_t i = 0; i < entry.weight; ++i)
                VisitChild(*entry.child);
        } else if (static_cast<int32_t>(NextValue() % 100) < entry.weight) {
            VisitChild(*entry.child);
            taken = true;
        }
    }
    // When every roll failed, one entry is chosen in proportion to its weight. With weights 30 and
    // 50, r is 0..79: 0..29 takes the first and 30..79 the second.
    if (pickOneOrMore && !taken && totalWeight > 0) {
        const int64_t r = NextValue() % static_cast<uint32_t>(totalWeight);
        int64_t sum = 0;
        for (const ChoiceEntry& entry : chosen) {
            sum += entry.weight;
            if (sum > r) {
                VisitChild(*entry.child);
                break;
            }
        }
    }
}

// Settles how many entries to take, marks that many distinct ones, then visits them in entry
// order, whatever order they were drawn in.
void EvalChance::EvaluatePicks()
{
    OrderState& state = GetOrderState();
    int64_t count = pickCount;
    // This shortcut uses no random value and looks at neither the weight nor pickNumNode, so a
    // lone entry of weight 0 is visited too.
    if (count == 1 && (entries.size() == 1 || state.firstEntryMode)) {
        // The extra reference keeps the child alive while it runs.
        const RefPtr<EvalChance> first = entries.front().child;
        VisitChild(*first);
        return;
    }
    if (pickNumNode) {
        // Starts at 1 so that a number node which applies nothing still means one pick.
        state.pickedNumber = 1;
        pickNumNode->Evaluate();
        count = state.pickedNumber;
    } else if (count < 0) {
        // An empty own bag is not made current by NodeScope, so without this test a used-up
        // pickvar would quietly draw from an enclosing node's bag.
        if (hasPickVar && pickVarBag.empty())
            KelParser::Fail("Not enough entries in pickvar empty.");
        count = DrawPickVar();
    }
    // A count of zero or less becomes a random one from 1 to the number of entries.
    if (count <= 0)
        count = static_cast<int64_t>(NextValue() % entries.size()) + 1;

    int64_t left = totalWeight;
    for (ChoiceEntry& entry : entries) {
        // Certain entries are taken without a draw but use up the count. If there are more of them
        // than the count, all are still visited and the draws below are skipped.
        entry.picked = entry.weight >= 100;
        if (entry.picked) {
            left -= entry.weight;
            --count;
        }
    }
    bool allZero = true;
    for (const ChoiceEntry& entry : entries)
        allZero = allZero && entry.weight == 0;
    // With nothing but zero weights there would be nothing to draw from, so all entries become
    // equally likely. The new weights stay in the node for later evaluations.
    if (allZero) {
        for (ChoiceEntry& entry : entries)
            entry.weight = 1;
        totalWeight += static_cast<int32_t>(entries.size());
        left = totalWeight;
    }
    // Draws without replacement. For weights 100, 30 and 50 with a count of 2, the first is
    // certain, leaving one draw and a left of 80: r 0..29 picks the second and 30..79 the third.
    for (int64_t draws = 0; draws < count && left > 0; ++draws) {
        const auto r = static_cast<int64_t>(NextValue() % static_cast<uint64_t>(left));
        int64_t sum = 0;
        bool found = false;
        for (ChoiceEntry& entry : entries) {
            if (entry.picked)
                continue;
            sum += entry.weight;
            if (sum > r) {
                entry.picked = true;
                left -= entry.weight;
                found = true;
                break;
            }
        }
        // Weights changed behind the total (pruning) can leave nothing to find.
        if (!found)
            break;
    }
    // The children are collected before any of them runs, so the loop below does not depend on the
    // entries or their picked flags staying unchanged.
    std::vector<RefPtr<EvalChance>> picked;
    for (const ChoiceEntry& entry : entries) {
        if (entry.picked)
            picked.push_back(entry.child);
    }
    for (const RefPtr<EvalChance>& child : picked)
        VisitChild(*child);
}

// The value is the position in the text, starting at 1. The text "2,0,3" fills the bag with 1, 1,
// 3, 3, 3. Calling it again replaces the old bag.
void EvalChance::SetPickVar(const std::string& text)
{
    pickVarBag.clear();
    hasPickVar = true;
    TextScanner scanner;
    scanner.text = text.c_str();
    int32_t value = 0;
    for (;;) {
        ++value;
        const int32_t count = scanner.ReadInt(0);
        if (count > MaxEntryRepeats)
            KelParser::Fail("pickvar count above %d: %d", MaxEntryRepeats, count);
        for (int32_t i = 0; i < count; ++i)
            pickVarBag.push_back(value);
        // Whatever follows the number up to the comma, or a count that is no number at all, adds
        // nothing; the counts after it still do.
        while (scanner.text[scanner.position] != '\0' && scanner.text[scanner.position] != ',')
            ++scanner.position;
        if (scanner.text[scanner.position] != ',')
            break;
        ++scanner.position;
    }
}

// Each value is used up when drawn, and nothing here refills the bag. The last value moves into
// the gap, which is cheap and harmless because the bag's order has no meaning.
int32_t DrawPickVar()
{
    std::vector<int32_t>* bag = GetOrderState().currentBag;
    if (bag == nullptr)
        KelParser::Fail("No pickvar defined.");
    if (bag->empty())
        KelParser::Fail("Not enough entries in pickvar empty.");
    const size_t index = NextValue() % bag->size();
    const int32_t result = (*bag)[index];
    (*bag)[index] = bag->back();
    bag->pop_back();
    return result;
}

// Raises the weight to 100, which both the percentage roll and the pick treat as certain. In a
// pick node, other certain entries drop to 0 so they cannot use up the count. Forcing the first of
// 20, 100, 50 gives 100, 0, 50, and the total goes from 170 to 150.
void EvalChance::ForceEntry(size_t index)
{
    if (isList || index >= entries.size())
        return;
    ChoiceEntry& forced = entries[index];
    if (forced.weight < 100) {
        totalWeight += 100 - forced.weight;
        forced.weight = 100;
    }
    // Rolls of an each-entry node are independent, so the other entries cannot crowd out the
    // forced one.
    if (eachEntry)
        return;
    for (size_t i = 0; i < entries.size(); ++i) {
        ChoiceEntry& other = entries[i];
        // Entries sharing the forced child keep their weight, since picking them leads to the same
        // node.
        if (i != index && other.child != forced.child && other.weight >= 100) {
            totalWeight -= other.weight;
            other.weight = 0;
        }
    }
}

// Walks with its own stack instead of recursion, and the seen set visits a shared node once. Only
// entries are followed, not the number, flair, time, picture or order nodes.
bool EvalChance::Reaches(const EvalChance* target) const
{
    std::set<const EvalChance*> seen;
    std::vector<const EvalChance*> open { this };
    while (!open.empty()) {
        const EvalChance* node = open.back();
        open.pop_back();
        if (node == target)
            return true;
        if (!seen.insert(node).second)
            continue;
        for (const ChoiceEntry& entry : node->entries) {
            if (entry.child)
                open.push_back(entry.child.Get());
        }
    }
    return false;
}

// Works in two passes: the walk only records the places to change, and they are written after
// every one has passed the loop test. Calling it when no name matches returns true. The new node
// must not be null.
bool EvalChance::ReplaceChild(const std::string& name, EvalChance* node)
{
    // A replacement below a node that the new node reaches would close a loop: refuse it first,
    // so that a refused replacement changes nothing.
    std::set<EvalChance*> seen;
    std::vector<std::pair<EvalChance*, size_t>> changes;
    std::vector<EvalChance*> open { this };
    while (!open.empty()) {
        EvalChance* parent = open.back();
        open.pop_back();
        if (!seen.insert(parent).second)
            continue;
        for (size_t i = 0; i < parent->entries.size(); ++i) {
            EvalChance* child = parent->entries[i].child.Get();
            if (child == nullptr || child == node)
                continue;
            if (SameNameNoCase(child->id, name)) {
                if (node->Reaches(parent))
                    return false;
                // A matching child is not searched further, because its whole subtree is replaced
                // along with it.
                changes.emplace_back(parent, i);
            } else if (!child->entries.empty()) {
                open.push_back(child);
            }
        }
    }
    for (const auto& change : changes)
        change.first->entries[change.second].child = node;
    return true;
}

bool SameNameNoCase(const std::string& a, const std::string& b)
{
    // Equal lengths turn the prefix comparison into a comparison of the whole names.
    return a.size() == b.size() && StrPrefixNoCase(a.c_str(), b.c_str(), static_cast<int>(a.size()));
}

// Orders names for sorted containers. Only A to Z are folded, and bytes compare as unsigned, so
// those above 127 sort after ASCII. When one name begins the other, the shorter comes first:
// "cola" before "Cola2".
bool NoCaseLess::operator()(const std::string& a, const std::string& b) const
{
    const size_t common = std::min(a.size(), b.size());
    for (size_t i = 0; i < common; ++i) {
        unsigned char x = static_cast<unsigned char>(a[i]);
        unsigned char y = static_cast<unsigned char>(b[i]);
        if (x >= 'A' && x <= 'Z')
            x = static_cast<unsigned char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z')
            y = static_cast<unsigned char>(y - 'A' + 'a');
        if (x != y)
            return x < y;
    }
    return a.size() < b.size();
}

void EvalPickNum::Apply()
{
    // EvaluatePicks reads this back as soon as the number node returns.
    GetOrderState().pickedNumber = value;
}

// Goes through Generate rather than Evaluate, so that the child's own category, shuffle, flags and
// flairs cover just the pieces it adds.
void EvalItem::EvaluateChild(EvalChance& child)
{
    auto* item = dynamic_cast<EvalItem*>(&child);
    if (item == nullptr || targetList == nullptr)
        KelParser::Fail("Item %s holds a node that is not an item", id.c_str());
    Generate(*item, *targetList);
}

// Builds one item with its ingredients and appends it as a piece. If no item can be created, the
// list stays as it is.
void EvalItem::Apply()
{
    if (targetList == nullptr)
        return;
    OrderState& state = GetOrderState();
    RefPtr<Item> item;
    GetItemCombiner().CreateItem(item, itemType);
    if (!item)
        return;
    item->name = ChoiceName();
    if (!ingredientTypes.empty() && item->IsComplex()) {
        auto& dish = static_cast<ComplexItem&>(*item);
        dish.BeginUpdate();
        for (int32_t type : ingredientTypes) {
            RefPtr<Item> part(CreateItem(type));
            if (part)
                dish.AddItem(*part, true);
        }
        dish.Refresh();
        dish.EndUpdate(false);
    }
    if (secondary)
        item->secondary = true;
    item->groupable = allowGroup;
    item->rearrangeable = allowRearrange;
    OrderPiece piece;
    piece.item = item;
    // Generate has already pushed this node's category; for a node with 16 this is the enclosing
    // one, or 0 when there is none.
    piece.category = state.CurrentPruneCategory();
    targetList->push_back(std::move(piece));
}

void EvalFlair::EvaluateChild(EvalChance& child)
{
    auto* flair = dynamic_cast<EvalFlair*>(&child);
    if (flair == nullptr || targetList == nullptr)
        KelParser::Fail("Flair %s holds a node that is not a flair", id.c_str());
    EvaluateFlairInCategory(*flair, *targetList, targetSlot);
}

// Combines one flair with the item in the target slot. The slot keeps its item when either item is
// missing or the two do not combine.
void EvalFlair::Apply()
{
    if (flairType == ItemTypeNone || flairType == ItemTypeCount || targetList == nullptr ||
        targetSlot >= targetList->size())
        return;
    RefPtr<Item> flair(CreateItem(flairType));
    if (!flair)
        return;
    flair->name = ChoiceName();
    OrderPiece& place = (*targetList)[targetSlot];
    if (!place.item)
        return;
    if (place.item->IsComplex())
        static_cast<ComplexItem&>(*place.item).BeginUpdate();
    RefPtr<Item> combined;
    if (GetItemCombiner().Combine(*flair, *place.item, false, combined) && combined) {
        // A flair that makes a new dish of a plain item puts the dish in the item's place: what
        // the nodes decided for the item (its order, grouping and moving) goes with it.
        if (combined.Get() != place.item.Get()) {
            combined->secondary = place.item->secondary;
            combined->groupable = place.item->groupable;
            combined->rearrangeable = place.item->rearrangeable;
        }
        place.item = combined;
    }
}

// The start index separates the node's own pieces from those already in the list. Shuffling and
// flags come before the flairs, so each flair meets an item in its final place with its flags
// settled.
void Generate(EvalItem& node, OrderList& list)
{
    PruneCategoryScope category(node.pruneCategory);
    node.targetList = &list;
    const size_t begin = list.size();
    node.Evaluate();
    if (node.shuffle)
        RandomShuffle(list, begin, ReseedRand);
    // Flags only tighten: a parent can make an item secondary or forbid grouping and moving, but
    // cannot undo what a child node decided.
    for (size_t i = begin; i < list.size(); ++i) {
        OrderPiece& piece = list[i];
        if (!piece.item)
            continue;
        if (node.secondary)
            piece.item->secondary = true;
        if (!node.allowRearrange)
            piece.item->rearrangeable = false;
        if (!node.allowGroup)
            piece.item->groupable = false;
    }
    if (node.flairNode) {
        const RefPtr<EvalFlair> flair = node.flairNode;
        for (size_t i = begin; i < list.size(); ++i) {
            EvaluateFlairInCategory(*flair, list, i);
            // The slot is read again here, since the flair may have put a different item into it.
            if (list[i].item && list[i].item->IsComplex())
                static_cast<ComplexItem&>(*list[i].item).EndUpdate(true);
        }
    }
}

void EvaluateFlairInCategory(EvalFlair& node, OrderList& list, size_t slot)
{
    PruneCategoryScope category(node.pruneCategory);
    node.targetList = &list;
    node.targetSlot = slot;
    node.Evaluate();
}

// Passes the target on unchanged, so the leaf finally chosen writes straight into the caller's
// number.
void EvalCustomerImage::EvaluateChild(EvalChance& child)
{
    auto* image = dynamic_cast<EvalCustomerImage*>(&child);
    if (image == nullptr)
        KelParser::Fail("CustomerImage %s holds a node that is not a picture", id.c_str());
    image->targetSlot = targetSlot;
    image->Evaluate();
}

void EvalCustomerImage::Apply()
{
    if (targetSlot != nullptr)
        *targetSlot = value;
}

void EvalCustomerTime::EvaluateChild(EvalChance& child)
{
    auto* time = dynamic_cast<EvalCustomerTime*>(&child);
    if (time == nullptr)
        KelParser::Fail("CustomerTime %s holds a node that is not a time", id.c_str());
    time->targetCustomer = targetCustomer;
    time->Evaluate();
}

// The values come in the order patience, meter style, wait reduction: 3000, 2, 800 gives a
// patience of 3000, style 2 and a reduction of 800. A leaf with another number of values changes
// nothing.
void EvalCustomerTime::Apply()
{
    if (valueCount != 3 || targetCustomer == nullptr)
        return;
    targetCustomer->patience = TruncateToInt(values[0]);
    targetCustomer->waitReduction = TruncateToInt(values[2]);
    targetCustomer->meterStyle = TruncateToInt(values[1]);
}

void EvalCustomer::EvaluateChild(EvalChance& child)
{
    auto* customer = dynamic_cast<EvalCustomer*>(&child);
    if (customer == nullptr || targetList == nullptr)
        KelParser::Fail("Customer %s holds a node that is not a customer", id.c_str());
    customer->EvaluateList(*targetList);
}

// Works only on the customers added from begin on. For nested nodes the inner ones finish first,
// and the outer one then shuffles and spaces their results together with its own.
void EvalCustomer::EvaluateList(CustomerList& list)
{
    targetList = &list;
    const size_t begin = list.size();
    Evaluate();
    if (shuffle)
        RandomShuffle(list, begin, ReseedRand);
    if (spaceItemNum > 0)
        SpreadBigOrders(list, begin);
    // Runs after the big orders are spread, and swaps only customers of the same size class then,
    // so that spacing survives.
    if (spaceCustomerNum > 0)
        BreakKindRuns(list, begin);
}

// Copies how a customer behaves, not what it orders: the entries, order node, shuffle and spacing
// stay as they were. The time and picture nodes become shared with the other customer.
void EvalCustomer::CopySettingsFrom(const EvalCustomer& other)
{
    wait = other.wait;
    decrement = other.decrement;
    kind = other.kind;
    timeNode = other.timeNode;
    pictureNode = other.pictureNode;
    sundaeShakeRestriction = other.sundaeShakeRestriction;
    shakeDrinkRestriction = other.shakeDrinkRestriction;
    sideSnackRestriction = other.sideSnackRestriction;
    snackFlairRestriction = other.snackFlairRestriction;
    allowWeirdOrders = other.allowWeirdOrders;
    secondaryRequired = other.secondaryRequired;
}

void EvalCustomer::Apply()
{
    OrderState& state = GetOrderState();
    // Each customer's items start without categories left from outside this draw.
    state.pruneStack.clear();
    if (!orderNode || targetList == nullptr)
        return;
    if (targetList->size() >= static_cast<size_t>(MaxCustomersPerDraw))
        KelParser::Fail("More than %d customers in one draw", MaxCustomersPerDraw);
    if (pictureNode) {
        // The picture writes into this node's own kind, which therefore keeps the last drawn value
        // if a later evaluation writes none.
        pictureNode->targetSlot = &kind;
        pictureNode->Evaluate();
        pictureNode->targetSlot = nullptr;
    }
    OrderList order;
    // Redraws until the order has a primary piece, plus a secondary one where required. After 1000
    // failures the last order is used as it is, so an empty order is possible.
    for (int32_t attempt = 0; attempt < 1000; ++attempt) {
        order.clear();
        Generate(*orderNode, order);
        bool primarySeen = false;
        bool secondarySeen = false;
        bool accepted = false;
        for (const OrderPiece& piece : order) {
            const bool isSecondary = piece.item && piece.item->secondary;
            primarySeen = primarySeen || !isSecondary;
            secondarySeen = secondarySeen || isSecondary;
            if (primarySeen && (!secondaryRequired || secondarySeen)) {
                accepted = true;
                break;
            }
        }
        if (accepted)
            break;
    }
    DrawnCustomer customer;
    customer.definition = this;
    customer.sundaeShakeRestriction = sundaeShakeRestriction;
    customer.shakeDrinkRestriction = shakeDrinkRestriction;
    customer.sideSnackRestriction = sideSnackRestriction;
    customer.snackFlairRestriction = snackFlairRestriction;
    for (OrderPiece& piece : order) {
        // Marked before AddOrderItem, which stores a copy of the piece.
        piece.featured = state.featuredTest != nullptr && state.featuredTest(piece);
        customer.AddOrderItem(piece);
    }
    // With a time node, the wait and decrement of this node are not used at all.
    if (timeNode) {
        timeNode->targetCustomer = &customer;
        timeNode->Evaluate();
        timeNode->targetCustomer = nullptr;
    } else {
        customer.patience = TruncateToInt(wait);
        customer.waitReduction = TruncateToInt(decrement);
    }
    if (kind >= 0)
        customer.kind = kind;
    targetList->push_back(std::move(customer));
}

// Spreads the big orders evenly and fills the gaps with the others in their old order. With 10
// customers, 3 of them big, step is 3 and the offset 0..2; an offset of 1 puts the big ones at 1,
// 4 and 7.
void EvalCustomer::SpreadBigOrders(CustomerList& list, size_t begin)
{
    const size_t count = list.size() - begin;
    size_t bigCount = 0;
    for (size_t i = begin; i < list.size(); ++i)
        bigCount += IsBig(list[i], spaceItemNum) ? 1u : 0u;
    // Also protects the division by bigCount below.
    if (bigCount == 0)
        return;
    std::vector<DrawnCustomer> taken(std::make_move_iterator(list.begin() + static_cast<std::ptrdiff_t>(begin)),
                                     std::make_move_iterator(list.end()));
    const size_t step = count / bigCount;
    // Keeping the offset below step holds the last big order inside the range.
    const size_t offset = step > 1 ? static_cast<size_t>(Rand()) % step : 0;
    std::vector<bool> filled(count, false);
    std::vector<DrawnCustomer> placed(count);
    size_t k = 0;
    std::vector<size_t> others;
    for (size_t i = 0; i < count; ++i) {
        if (IsBig(taken[i], spaceItemNum)) {
            // There are never more big orders than places, so successive k give different places.
            const size_t place = offset + (k * count) / bigCount;
            ++k;
            placed[place] = std::move(taken[i]);
            filled[place] = true;
        } else {
            others.push_back(i);
        }
    }
    size_t next = 0;
    for (size_t place = 0; place < count && next < others.size(); ++place) {
        if (!filled[place]) {
            placed[place] = std::move(taken[others[next++]]);
            filled[place] = true;
        }
    }
    for (bool isFilled : filled) {
        if (!isFilled)
            KelParser::Fail("Internal error using SpaceNumItem parameter");
    }
    // The elements in the list were moved from above, so each one has to be written back.
    for (size_t i = 0; i < count; ++i)
        list[begin + i] = std::move(placed[i]);
}

// Breaks up three of a kind in a row by swapping the third with a later customer of another kind.
// Kinds 1, 1, 1, 2 become 1, 1, 2, 1. When no later customer fits, the run stays.
void EvalCustomer::BreakKindRuns(CustomerList& list, size_t begin)
{
    // Starts at -2 because -1 is a real value here, the kind of a customer that was given none.
    int32_t previous = -2;
    int32_t run = 0;
    for (size_t i = begin; i < list.size(); ++i) {
        if (list[i].kind == previous) {
            ++run;
        } else {
            previous = list[i].kind;
            run = 1;
        }
        if (run < 3)
            continue;
        for (size_t j = i + 1; j < list.size(); ++j) {
            if (list[j].kind == previous)
                continue;
            // Swapping a big order with a small one would undo the spacing made by
            // SpreadBigOrders.
            if (spaceItemNum > 0 && IsBig(list[j], spaceItemNum) != IsBig(list[i], spaceItemNum))
                continue;
            std::swap(list[i], list[j]);
            // The run is counted afresh from the customer that was swapped in.
            previous = list[i].kind;
            run = 1;
            break;
        }
    }
}

bool IsMimic(const DrawnCustomer& customer)
{
    // The kind's rules decide this, so it depends on the kind already being set.
    return GetCustomerKindInfo(customer.kind).rules.copiesOrderInFront;
}

} // namespace Vorn
