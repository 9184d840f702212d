#pragma once

#include "game/items/core/Item.h"
#include "game/items/core/ItemTypes.h"

#include "VornAppFramework/base/TwisterRandom.h"
#include "VornAppFramework/resources/RefCount.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Vorn {

class EvalChance;
class EvalCustomer;
class EvalCustomerImage;
class EvalCustomerTime;
class EvalFlair;
class EvalItem;
class EvalPickNum;

// One item of an order with what the order language knows about it.
struct OrderPiece {
    RefPtr<Item> item;
    // The prune category current when the item was made.
    int32_t category = 0;
    // Set while the featured item is being made sure of.
    bool featured = false;
};
using OrderList = std::vector<OrderPiece>;

// One customer as the order language draws it; the board turns it into its own customer.
struct DrawnCustomer {
    // Secondary items go to the second list.
    void AddOrderItem(const OrderPiece& piece);
    // Takes the other's orders (a Mimic's copy).
    void CopyOrderFrom(const DrawnCustomer& other);

    // The node it was drawn from (for drawing it again); kept alive with the parser's tree.
    RefPtr<EvalCustomer> definition;
    int32_t kind = -1;
    int32_t patience = 0;
    int32_t waitReduction = 0;
    // Set by a time entry, whatever its value; otherwise the customer keeps its own.
    std::optional<int32_t> meterStyle;
    bool sundaeShakeRestriction = true;
    bool shakeDrinkRestriction = true;
    bool sideSnackRestriction = true;
    bool snackFlairRestriction = true;
    OrderList orders[2];
};
using CustomerList = std::vector<DrawnCustomer>;

struct ChoiceEntry {
    RefPtr<EvalChance> child;
    int32_t weight = 1;
    bool sameSeed = false;
    bool reseed = false;
    bool picked = false;
    bool required = false;
};

// The shared generators of the order language, seeded at every draw.
extern TwisterRandom OrderRand;
extern TwisterRandom ReseedRand;
// Level progress for the minimum-level pruning; -1 when none applies.
extern int32_t PruneLevel;

// Bounds that keep hostile order data from running away.
constexpr int32_t MaxEntryRepeats = 1000;
constexpr int32_t MaxCustomersPerDraw = 10000;
constexpr int32_t MaxOrderDepth = 200;
// Node visits of one draw or one pruning, all nodes together.
constexpr int64_t MaxOrderSteps = 2000000;

// The evaluation state shared by all nodes (one instance, main thread only).
struct OrderState {
    bool reseedPending = false;
    // The bag pickvar draws from: a node's own, or none.
    std::vector<int32_t>* currentBag = nullptr;
    int32_t pickedNumber = 1;
    // Set by the catalogue while it builds sample items: a pick node takes its first entry.
    bool firstEntryMode = false;
    std::vector<int32_t> pruneStack;
    bool allowWeirdOrders = false;
    int32_t depth = 0;
    int64_t steps = 0;
    // Set while the featured item is made sure of: marks the new order items it matches.
    std::function<bool(const OrderPiece&)> featuredTest;

    int32_t CurrentPruneCategory() const { return pruneStack.empty() ? 0 : pruneStack.back(); }
    // Starts a new draw or pruning: the step budget and the category stack.
    void BeginRun();
    // Counts one node visit; throws past the bounds.
    void Step();
};
OrderState& GetOrderState();

// Pushes (nothing for 16, "none") or pops a node's prune category.
void PushPruneCategory(int32_t category);
void PopPruneCategory(int32_t category);

// Pushes a node's prune category for one scope and pops it however the scope ends.
class PruneCategoryScope {
public:
    explicit PruneCategoryScope(int32_t pushed) : category(pushed) { PushPruneCategory(category); }
    ~PruneCategoryScope() { PopPruneCategory(category); }
    PruneCategoryScope(const PruneCategoryScope&) = delete;
    PruneCategoryScope& operator=(const PruneCategoryScope&) = delete;

private:
    int32_t category;
};

// for i from 1 to n-1: swap element i with element (next value modulo i+1).
template <typename T>
void RandomShuffle(std::vector<T>& items, size_t begin, TwisterRandom& random)
{
    const size_t count = items.size() - begin;
    for (size_t i = 1; i < count; ++i) {
        const size_t j = static_cast<size_t>(random.Next()) % (i + 1);
        std::swap(items[begin + i], items[begin + j]);
    }
}

// A node of the weighted random order language: weighted entries, each pointing at a child, and
// how entries are chosen. A node without entries is a leaf and applies itself.
class EvalChance : public RefCount {
public:
    ~EvalChance() override;
    void Evaluate();
    // What the node does with a chosen child; evaluates it here.
    virtual void EvaluateChild(EvalChance& child);
    // The leaf action; nothing here.
    virtual void Apply();

    void AddEntry(EvalChance* child, int32_t weight, bool sameSeed, bool required, bool reseed);
    // The reseed check, then EvaluateChild.
    void VisitChild(EvalChance& child);
    // Fills the bag: the k-th count puts k into it that many times.
    void SetPickVar(const std::string& text);
    // Makes the entry certain (the featured item); nothing for a list node.
    void ForceEntry(size_t index);
    // Puts node in place of every child (at any depth) whose id is the name; false when that
    // would put a node below itself, and then nothing changed.
    bool ReplaceChild(const std::string& name, EvalChance* node);
    // Whether target is this node or lies below it.
    bool Reaches(const EvalChance* target) const;
    // The configid, or the id when that is empty.
    const std::string& ChoiceName() const { return configId.empty() ? id : configId; }

    std::string configId;
    RefPtr<EvalPickNum> pickNumNode;
    bool pickOneOrMore = false;
    std::string id;
    bool isList = false;
    bool eachEntry = false;
    bool itemChoose = false;
    std::vector<ChoiceEntry> entries;
    int32_t minLevel = 0;
    int32_t pickCount = 1;
    std::vector<int32_t> pickVarBag;
    // A pickvar text was given: drawing from the bag once it is used up is an error.
    bool hasPickVar = false;
    int32_t pruneCategory = 16;
    bool shuffle = false;
    int32_t totalWeight = 0;

private:
    void EvaluateEachEntry();
    void EvaluatePicks();
};

// Draws one value from the current bag and takes it out.
int32_t DrawPickVar();

class EvalPickNum : public EvalChance {
public:
    void Apply() override;
    int32_t value = 1;
};

class EvalItem : public EvalChance {
public:
    void EvaluateChild(EvalChance& child) override;
    void Apply() override;

    bool allowGroup = true;
    bool allowPrune = true;
    bool allowRearrange = true;
    RefPtr<EvalFlair> flairNode;
    bool flairRequired = false;
    bool prune = true;
    OrderList* targetList = nullptr;
    bool secondary = false;
    std::vector<int32_t> ingredientTypes;
    int32_t itemType = ItemTypeNone;
};

class EvalFlair : public EvalChance {
public:
    void EvaluateChild(EvalChance& child) override;
    void Apply() override;

    int32_t flairType = ItemTypeNone;
    OrderList* targetList = nullptr;
    size_t targetSlot = 0;
};

// Appends the node's items to the list (with its flairs, shuffling and flags).
void Generate(EvalItem& node, OrderList& list);
// Evaluates the node under its own prune category with the target place.
void EvaluateFlairInCategory(EvalFlair& node, OrderList& list, size_t slot);

class EvalCustomerImage : public EvalChance {
public:
    void EvaluateChild(EvalChance& child) override;
    void Apply() override;

    int32_t value = -1;
    int32_t* targetSlot = nullptr;
};

class EvalCustomerTime : public EvalChance {
public:
    void EvaluateChild(EvalChance& child) override;
    void Apply() override;

    int32_t valueCount = 0;
    DrawnCustomer* targetCustomer = nullptr;
    float values[4] = { 1000.0f, 1000.0f, 1000.0f, 1000.0f };
};

class EvalCustomer : public EvalChance {
public:
    void EvaluateChild(EvalChance& child) override;
    void Apply() override;
    // Evaluates into the list, then shuffles and spaces what it added.
    void EvaluateList(CustomerList& list);
    void CopySettingsFrom(const EvalCustomer& other);
    void SpreadBigOrders(CustomerList& list, size_t begin);
    void BreakKindRuns(CustomerList& list, size_t begin);

    bool allowWeirdOrders = false;
    float decrement = 800.0f;
    RefPtr<EvalCustomerImage> pictureNode;
    RefPtr<EvalItem> orderNode;
    RefPtr<EvalCustomerTime> timeNode;
    int32_t kind = -1;
    CustomerList* targetList = nullptr;
    bool secondaryRequired = false;
    bool shakeDrinkRestriction = true;
    bool sideSnackRestriction = true;
    bool snackFlairRestriction = true;
    int32_t spaceCustomerNum = 0;
    int32_t spaceItemNum = 0;
    bool sundaeShakeRestriction = true;
    float wait = 3000.0f;
};

// Mimic customers order what the customer in front of them ordered.
bool IsMimic(const DrawnCustomer& customer);

// ASCII case-insensitive comparisons for ids and names.
bool SameNameNoCase(const std::string& a, const std::string& b);
struct NoCaseLess {
    bool operator()(const std::string& a, const std::string& b) const;
};

} // namespace Vorn
