// The level parser's second job: pruning the customer file's order nodes against the menu, and
// drawing the level's customers from what is left.

#include "game/levels/LevelParser.h"

#include "game/items/core/ComplexItem.h"
#include "game/items/core/Item.h"
#include "game/items/core/ItemTypes.h"
#include "game/items/drawing/CustomerKinds.h"

#include "VornAppFramework/base/TwisterRandom.h"
#include "VornAppFramework/base/KelException.h"

#include <cstddef>
#include <utility>

namespace Vorn {

namespace {

// Resets the weight together with the list, so that totalWeight stays the sum of the entries'
// weights.
void ClearEntries(EvalChance& node)
{
    node.entries.clear();
    node.totalWeight = 0;
}

// The index must be valid. The weight comes off before the erase, while the entry still exists:
// weights 50, 30 and 20 total 100, and removing index 1 leaves 70.
void RemoveEntry(EvalChance& node, size_t index)
{
    node.totalWeight -= node.entries[index].weight;
    node.entries.erase(node.entries.begin() + static_cast<std::ptrdiff_t>(index));
}

// Pruning methods report through the node itself: a leaf loses its type and a group loses its
// entries. Parents use this test to see whether something is left to draw.
bool IsPrunedItem(const EvalItem& node)
{
    return node.itemType == ItemTypeNone && node.entries.empty();
}

bool IsPrunedFlair(const EvalFlair& node)
{
    return node.flairType == ItemTypeNone && node.entries.empty();
}

// A negative category matches any piece. For a complex item the direct children are tested too,
// but not the children of those children.
bool HasType(const OrderPiece& piece, int32_t type, int32_t category)
{
    if (!piece.item || (category >= 0 && piece.category != category))
        return false;
    if (piece.item->type == type)
        return true;
    if (piece.item->IsComplex()) {
        for (const RefPtr<Item>& child : static_cast<ComplexItem&>(*piece.item).children) {
            if (child && child->type == type)
                return true;
        }
    }
    return false;
}

} // namespace

// The answer depends on the category current in the order state, so callers open the node's
// PruneCategoryScope first. Without a menu every type is available.
bool LevelParser::IsAvailable(int32_t type) const
{
    return menu == nullptr || menu->IsTypeAvailable(type, GetOrderState().CurrentPruneCategory());
}

bool LevelParser::AcceptsName(const std::string& name) const
{
    return menu == nullptr || menu->AcceptsName(name);
}

// Edits the node in place, and the caller then checks it with IsPrunedItem. A node with prune off
// is left alone together with everything below it.
void LevelParser::PruneItemNode(EvalItem* node)
{
    if (node == nullptr || !node->prune)
        return;
    GetOrderState().Step();
    // A negative PruneLevel switches this test off. With minLevel 5 the node needs a PruneLevel of
    // at least 15, so 14 prunes it. The 64-bit product cannot overflow.
    if (PruneLevel >= 0 && int64_t{3} * node->minLevel > PruneLevel) {
        node->itemType = ItemTypeNone;
        return;
    }
    // A node chosen by name is judged by that name alone; its entries are not walked. Its flair is
    // still pruned.
    if (node->itemChoose) {
        if (!AcceptsName(node->ChoiceName())) {
            node->itemType = ItemTypeNone;
            ClearEntries(*node);
        }
        PruneItemFlair(*node);
        return;
    }
    PruneCategoryScope category(node->pruneCategory);
    if (PruneItemFlair(*node))
        return;
    if (!node->entries.empty()) {
        for (size_t i = 0; i < node->entries.size();) {
            // Keeps the child alive for this pass, even when RemoveEntry drops the entry's own
            // reference to it.
            const RefPtr<EvalChance> held = node->entries[i].child;
            auto* child = dynamic_cast<EvalItem*>(held.Get());
            PruneItemNode(child);
            if (child == nullptr || !IsPrunedItem(*child)) {
                ++i;
                continue;
            }
            // After a removal the next entry slides into index i, so i stays put. Too few entries
            // for the pick empties the group: with pickCount 2 and three entries, one loss is fine
            // and a second clears the rest. A required entry, or a group without allowPrune, gives
            // up everything at the first loss.
            if (node->allowPrune && !node->entries[i].required) {
                RemoveEntry(*node, i);
                if (static_cast<int64_t>(node->entries.size()) < node->pickCount)
                    ClearEntries(*node);
            } else {
                ClearEntries(*node);
            }
            if (node->entries.empty())
                break;
        }
        return;
    }
    // A dish needs all its ingredients, so one unavailable type is enough to prune it.
    if (node->itemType >= FirstDishType) {
        for (int32_t type : node->ingredientTypes) {
            if (!IsAvailable(type)) {
                node->itemType = ItemTypeNone;
                break;
            }
        }
        return;
    }
    int32_t tested = node->itemType;
    // With weird orders allowed, the listed types pass without asking the menu, while 107, 109 and
    // 111 are looked up as 113, 115 and 117. Only the tested value shifts; the node keeps its own
    // type.
    if (GetOrderState().allowWeirdOrders) {
        if ((tested >= 0 && tested <= 3) || tested == 6 || tested == 7 || (tested >= 11 && tested <= 90))
            return;
        if (tested == 107 || tested == 109 || tested == 111)
            tested += 6;
    }
    if (!IsAvailable(tested))
        node->itemType = ItemTypeNone;
}

// Returns true only when a required flair was pruned, which empties the item as well, so the
// caller can stop. An optional flair is just detached and the item lives on.
bool LevelParser::PruneItemFlair(EvalItem& node)
{
    if (!node.flairNode)
        return false;
    // Opened here as well because PruneItemNode calls this for nodes chosen by name before it
    // opens a scope of its own.
    PruneCategoryScope category(node.pruneCategory);
    const RefPtr<EvalFlair> flair = node.flairNode;
    PruneFlairNode(*flair);
    if (IsPrunedFlair(*flair)) {
        node.flairNode = nullptr;
        if (node.flairRequired) {
            ClearEntries(node);
            node.itemType = ItemTypeNone;
            return true;
        }
    }
    return false;
}

void LevelParser::PruneFlairNode(EvalFlair& node)
{
    GetOrderState().Step();
    PruneCategoryScope category(node.pruneCategory);
    if (node.itemChoose) {
        if (!AcceptsName(node.ChoiceName())) {
            node.flairType = ItemTypeNone;
            ClearEntries(node);
        }
    } else if (!node.entries.empty()) {
        for (size_t i = 0; i < node.entries.size();) {
            const RefPtr<EvalChance> held = node.entries[i].child;
            auto* child = dynamic_cast<EvalFlair*>(held.Get());
            if (child != nullptr)
                PruneFlairNode(*child);
            if (child == nullptr || !IsPrunedFlair(*child)) {
                // The index moves on only past a kept entry. Losing a required entry empties the
                // whole group, while other pruned entries go one at a time.
                ++i;
            } else if (node.entries[i].required) {
                ClearEntries(node);
                break;
            } else {
                RemoveEntry(node, i);
            }
        }
    } else if (node.flairType != ItemTypeNone && node.flairType != ItemTypeCount && !IsAvailable(node.flairType)) {
        node.flairType = ItemTypeNone;
    }
}

// Works from the leaves up: a leaf whose order is pruned loses its orderNode, and its parent then
// removes it as an entry. The node passed in has no parent here to remove it, so the caller must
// check whether it ended up empty.
void LevelParser::PruneCustomerTree(EvalCustomer& node)
{
    OrderState& state = GetOrderState();
    state.pruneStack.clear();
    state.Step();
    if (!node.entries.empty()) {
        for (size_t i = 0; i < node.entries.size();) {
            const RefPtr<EvalChance> held = node.entries[i].child;
            auto* child = dynamic_cast<EvalCustomer*>(held.Get());
            if (child != nullptr)
                PruneCustomerTree(*child);
            if (child == nullptr || (!child->orderNode && child->entries.empty()))
                RemoveEntry(node, i);
            else
                ++i;
        }
    } else if (node.orderNode) {
        // Must be set before the order is pruned, because PruneItemNode reads it for every leaf
        // type.
        state.allowWeirdOrders = node.allowWeirdOrders;
        const RefPtr<EvalItem> order = node.orderNode;
        PruneItemNode(order.Get());
        if (IsPrunedItem(*order))
            node.orderNode = nullptr;
    }
}

// ---- drawing

bool LevelParser::SelectCustomerRoot(const std::string& id)
{
    const auto found = customers.find(id);
    if (found == customers.end()) {
        // Dropping the former root makes a later draw fail instead of using the wrong customers.
        currentCustomer = nullptr;
        return FailWithLocation(DualString("Need customers"));
    }
    currentCustomer = found->second;
    return true;
}

bool LevelParser::DoEvalCurCustomer(CustomerList& list, int32_t seed)
{
    if (!currentCustomer)
        return FailWithLocation(DualString("DoEvalCurCustomer: mCurCustomer is null."));
    // A seed of 7 starts OrderRand at 7, while 0 or a negative seed takes a value from Rand.
    // ReseedRand takes one from Rand either way, so a fixed seed does not fix the reseeded draws.
    OrderRand.SRand(static_cast<uint32_t>(seed >= 1 ? seed : Rand()));
    ReseedRand.SRand(static_cast<uint32_t>(Rand()));
    OrderState& state = GetOrderState();
    state.BeginRun();
    state.currentBag = nullptr;
    try {
        const RefPtr<EvalCustomer> root = currentCustomer;
        root->EvaluateList(list);
    } catch (const KelException& exception) {
        // Keeps a reseed request of the failed draw from leaking into the next one.
        state.reseedPending = false;
        return FailWithLocation(exception.message);
    }
    return true;
}

// The order of the stages matters: pruning changes the tree that is drawn, the featured fix may
// replace drawn customers, and Mimics copy last so that they get the final orders.
bool LevelParser::DrawLevelCustomers(CustomerList& list, int32_t seed, bool storyMode)
{
    if (!currentCustomer)
        return FailWithLocation(DualString("Need customers"));
    OrderState& state = GetOrderState();
    try {
        state.BeginRun();
        PruneCustomerTree(*currentCustomer);
    } catch (const KelException& exception) {
        return FailWithLocation(exception.message);
    }
    // A tree pruned to nothing would make a story level that can never be won.
    if (storyMode && !currentCustomer->orderNode && currentCustomer->entries.empty())
        return FailWithLocation(DualString("Need customers"));
    if (!DoEvalCurCustomer(list, seed))
        return false;
    try {
        state.BeginRun();
        FixFeaturedOrders(list);
    } catch (const KelException& exception) {
        // Redraw clears this test only when it returns normally, so an exception would leave it
        // set and still pointing at this parser.
        state.featuredTest = nullptr;
        return FailWithLocation(exception.message);
    }
    ApplyMimicOrders(list);
    return true;
}

void LevelParser::ApplyMimicOrders(CustomerList& list)
{
    if (list.empty())
        return;
    // The first customer has nobody ahead to copy, so the first customer who is not a Mimic takes
    // that place. Mimic, Mimic, A, B becomes A, Mimic, Mimic, B. A list of nothing but Mimics
    // stays as it is.
    if (IsMimic(list[0])) {
        for (size_t i = 1; i < list.size(); ++i) {
            if (!IsMimic(list[i])) {
                std::swap(list[0], list[i]);
                break;
            }
        }
    }
    // Going forward lets a run of Mimics hand the order along: the second copies from the first
    // after that one has its copy.
    for (size_t i = 1; i < list.size(); ++i) {
        if (IsMimic(list[i]))
            list[i].CopyOrderFrom(list[i - 1]);
    }
}

bool LevelParser::IsFeaturedItem(const OrderPiece& piece) const
{
    if (!hasFeatured || !piece.item)
        return false;
    // Category 0 stands for no restriction, which HasType expects as a negative number.
    const int32_t category = featured.category != 0 ? featured.category : -1;
    // A name decides alone, ignoring category and types. The type list counts only when there is
    // no main type.
    if (!featured.name.empty())
        return piece.item->HasName(featured.name);
    if (featured.mainType == ItemTypeNone && !featured.typeList.empty()) {
        for (int32_t type : featured.typeList) {
            if (HasType(piece, type, category))
                return true;
        }
        return false;
    }
    return HasType(piece, featured.mainType, category);
}

// Counts matching pieces, not orders, so one customer with two matches adds 2.
int32_t LevelParser::CountFeaturedInOrder(const DrawnCustomer& customer) const
{
    int32_t count = 0;
    for (const OrderList& order : customer.orders) {
        for (const OrderPiece& piece : order)
            count += IsFeaturedItem(piece) ? 1 : 0;
    }
    return count;
}

void LevelParser::FixFeaturedOrders(CustomerList& list)
{
    if (hasFeatured && featured.catalogCategory != 0 && featured.catalogCategory != 1)
        EnsureFeaturedOrders(list);
    // Cleared last, since IsFeaturedItem answers false without it and the counting above would
    // find nothing.
    hasFeatured = false;
}

CustomerList LevelParser::Redraw(EvalCustomer& node)
{
    OrderState& state = GetOrderState();
    state.featuredTest = [this](const OrderPiece& piece) { return IsFeaturedItem(piece); };
    CustomerList fresh;
    const RefPtr<EvalCustomer> held(&node);
    node.EvaluateList(fresh);
    state.featuredTest = nullptr;
    return fresh;
}

// Tries to bring the level to at least three featured pieces and stops as soon as the sum passes
// 2. It first redraws customers from their own definitions, then falls back on the "Random"
// customer. It may end with fewer when neither can yield the item.
void LevelParser::EnsureFeaturedOrders(CustomerList& list)
{
    int32_t sum = 0;
    std::vector<size_t> candidates;
    for (size_t i = 0; i < list.size(); ++i) {
        // Mimics receive their orders later, so they are neither counted nor replaced.
        if (IsMimic(list[i]))
            continue;
        const int32_t count = CountFeaturedInOrder(list[i]);
        sum += count;
        if (sum > 2)
            return;
        if (count == 0)
            candidates.push_back(i);
    }
    if (candidates.empty())
        return;
    RandomShuffle(candidates, 0, ReseedRand);
    for (size_t index : candidates) {
        const RefPtr<EvalCustomer> definition = list[index].definition;
        // CanProduceFeatured stands last because it is more than a test: it forces the choices
        // that lead to the item, which must not happen for customers that keep their order.
        if (!definition || IsMimic(list[index]) || GetCustomerKindInfo(list[index].kind).rules.keepsItsOrder || !CanProduceFeatured(*definition))
            continue;
        CustomerList fresh = Redraw(*definition);
        const int32_t count = fresh.empty() ? 0 : CountFeaturedInOrder(fresh[0]);
        if (count > 0) {
            list[index] = std::move(fresh[0]);
            sum += count;
            if (sum > 2)
                return;
        }
    }
    EvalCustomer* random = FindCustomer("Random");
    if (random == nullptr)
        return;
    const RefPtr<EvalCustomer> held(random);
    // DrawLevelCustomers pruned only the selected root, which need not contain this node. Pruning
    // first also keeps CanProduceFeatured from forcing an entry the menu lacks.
    PruneCustomerTree(*random);
    if (!CanProduceFeatured(*random))
        return;
    for (size_t index : candidates) {
        // The first pass may already have given this candidate the item.
        if (CountFeaturedInOrder(list[index]) > 0)
            continue;
        CustomerList fresh = Redraw(*random);
        if (fresh.empty())
            continue;
        const int32_t count = CountFeaturedInOrder(fresh[0]);
        if (count == 0)
            return;
        list[index] = std::move(fresh[0]);
        sum += count;
        if (sum > 2)
            return;
    }
}

bool LevelParser::CanProduceFeatured(EvalCustomer& node)
{
    GetOrderState().Step();
    if (node.entries.empty())
        return node.orderNode && ForceFeaturedItem(*node.orderNode);
    bool any = false;
    // Visits every child instead of stopping at the first match, because the choice between
    // customers is not forced and each possible one needs its own path to the item.
    for (size_t i = 0; i < node.entries.size(); ++i) {
        auto* child = dynamic_cast<EvalCustomer*>(node.entries[i].child.Get());
        if (child != nullptr && CanProduceFeatured(*child))
            any = true;
    }
    return any;
}

bool LevelParser::FeaturedCategoryMatches() const
{
    return featured.category == 0 || featured.category == GetOrderState().CurrentPruneCategory();
}

// An entry with only a name has no type to compare, so it never matches by key.
bool LevelParser::FeaturedKey(int32_t type) const
{
    return (featured.mainType != ItemTypeNone || !featured.typeList.empty()) && featured.HasKey(type);
}

bool LevelParser::ForceFeaturedItem(EvalItem& node)
{
    GetOrderState().Step();
    PruneCategoryScope category(node.pruneCategory);
    if (!featured.name.empty() && SameNameNoCase(featured.name, node.ChoiceName()) && FeaturedCategoryMatches())
        return true;
    if (!node.entries.empty()) {
        for (size_t i = 0; i < node.entries.size(); ++i) {
            auto* child = dynamic_cast<EvalItem*>(node.entries[i].child.Get());
            if (child != nullptr && ForceFeaturedItem(*child)) {
                // Set on the way back up, so each group on the path is fixed to the entry that
                // leads to the item. If the match sits under entry 2, this group is forced to
                // index 2. The first match wins.
                node.ForceEntry(i);
                return true;
            }
        }
        return ForceFeaturedFlair(node.flairNode.Get());
    }
    if (FeaturedCategoryMatches()) {
        if (FeaturedKey(node.itemType))
            return true;
        for (int32_t type : node.ingredientTypes) {
            if (FeaturedKey(type))
                return true;
        }
    }
    return ForceFeaturedFlair(node.flairNode.Get());
}

// Accepts null, so callers can pass an item's flair without checking that it has one.
bool LevelParser::ForceFeaturedFlair(EvalFlair* node)
{
    if (node == nullptr)
        return false;
    GetOrderState().Step();
    PruneCategoryScope category(node->pruneCategory);
    if (!featured.name.empty() && SameNameNoCase(featured.name, node->ChoiceName()) && FeaturedCategoryMatches())
        return true;
    if (!node->entries.empty()) {
        for (size_t i = 0; i < node->entries.size(); ++i) {
            auto* child = dynamic_cast<EvalFlair*>(node->entries[i].child.Get());
            if (child != nullptr && ForceFeaturedFlair(child)) {
                node->ForceEntry(i);
                return true;
            }
        }
        return false;
    }
    return FeaturedCategoryMatches() && FeaturedKey(node->flairType);
}

} // namespace Vorn
