#include "game/board/player/ScriptedPlayer.h"

#include "game/board/Board.h"
#include "game/board/Customer.h"
#include "game/board/stations/FillingStation.h"
#include "game/board/stations/SandwichStation.h"

#include "game/items/core/ComplexItem.h"
#include "game/items/core/Item.h"
#include "game/items/core/ItemTypes.h"
#include "game/items/core/MachineKinds.h"
#include "game/items/dishes/ItemHelpers.h"
#include "game/items/menu/AvailableItems.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <map>
#include <vector>
#include <set>

namespace Vorn {

namespace {

// Type ids from the first machine kind's on are the machines the presets build.
constexpr int32_t MachineTypeId = MachineKindNumber(FirstMachineKind);
// The trash can's station id.
constexpr const char* TrashId = "trash";
// The longest way an item type is made has four steps.
constexpr int32_t MaxMakeSteps = 8;
// The conveyor belt's station id.
constexpr const char* BeltId = "belt";
// Ticks without a move, while orders wait, before the player clears the belt of what nobody needs.
constexpr int32_t IdleBeforeClearing = 100;
// Looking for a point of an item's picture: pixels between the points tried, and how far from the
// anchor.
constexpr int32_t PointStep = 2;
constexpr int32_t FarthestPoint = 60;

std::map<int32_t, int32_t> CountParts(const ComplexItem& dish)
{
    std::map<int32_t, int32_t> counts;
    for (const RefPtr<Item>& child : dish.children)
        ++counts[child->type];
    return counts;
}

// What the machine makes of an item of the type, as its recipe says; none when it has no recipe
// for the type or its product depends on what the item holds (then it is learned by trying).
int32_t RecipeProduct(Station& machine, int32_t input)
{
    auto* filler = dynamic_cast<FillingStation*>(&machine);
    if (filler == nullptr)
        return ItemTypeNone;
    const FillRecipe* recipe = filler->GetRecipe(input);
    if (recipe == nullptr || recipe->redirectByContents || recipe->needsContents || !IsItemType(recipe->output))
        return ItemTypeNone;
    return recipe->output;
}

// Whether a dish of the wanted one's class holds no part the wanted one lacks, so that the wanted
// one can be finished from it.
size_t PartsOf(Item& item)
{
    return item.IsComplex() ? static_cast<ComplexItem&>(item).children.size() : 1;
}

bool CanBecome(const ComplexItem& begun, const ComplexItem& wanted)
{
    // A dish stands on its first part: one begun on another (a sandwich on a ketchup packet) never
    // becomes the wanted one, whatever goes on top.
    if (begun.type != wanted.type || begun.children.empty() || wanted.children.empty() ||
        begun.children.front()->type != wanted.children.front()->type)
        return false;
    const std::map<int32_t, int32_t> needs = CountParts(wanted);
    for (const auto& [type, count] : CountParts(begun)) {
        const auto need = needs.find(type);
        if (need == needs.end() || count > need->second)
            return false;
    }
    return true;
}

// The parts of the dish that the item holds already, when it begins the dish: as a dish of its
// class holding no part the dish lacks, or as the dish's first part alone. False when it does not.
bool CountBegunParts(Item& item, const ComplexItem& dish, std::map<int32_t, int32_t>& has)
{
    has.clear();
    if (item.IsComplex() && CanBecome(static_cast<ComplexItem&>(item), dish)) {
        has = CountParts(static_cast<ComplexItem&>(item));
        return true;
    }
    if (!item.IsComplex() && !dish.children.empty() && item.type == dish.children.front()->type) {
        has[item.type] = 1;
        return true;
    }
    return false;
}

// Whether orders of the dish's class start from another dish than the one a player begins: a
// pizza is ordered baked, and the oven bakes the one put together.
bool FinishedInMachine(ComplexItem& dish)
{
    const RefPtr<ComplexItem> forOrder(dish.CreateForOrder());
    const RefPtr<ComplexItem> begun(dish.CreateEmpty());
    return !forOrder->Matches(*begun);
}

} // namespace

ScriptedPlayer::ScriptedPlayer(Board& owner, const PlayerSkill& playerSkill, uint32_t seed, PlayerHands playerHands)
    : board(owner), skill(playerSkill), hands(playerHands)
{
    random.SRand(seed);
}

Customer* ScriptedPlayer::ChooseCustomer()
{
    Customer* chosen = nullptr;
    int32_t chosenSeen = 0;
    std::set<const Customer*> present;
    for (const CustomerSlot& slot : board.GetSlots()) {
        Customer* customer = slot.customer.Get();
        if (customer == nullptr || customer->done || !customer->IsOrderShown() || customer->CountMissingItems(false) == 0)
            continue;
        present.insert(customer);
        const int32_t seen = seenAt.emplace(customer, now).first->second;
        if (now - seen < skill.reactionTicks)
            continue;
        if (chosen == nullptr || seen < chosenSeen) {
            chosen = customer;
            chosenSeen = seen;
        }
    }
    // Forget the customers who have left.
    for (auto it = seenAt.begin(); it != seenAt.end();)
        it = present.count(it->first) != 0 ? std::next(it) : seenAt.erase(it);
    return chosen;
}

RefPtr<Item> ScriptedPlayer::MakeWrongItem(Item& wanted)
{
    // A plain item of another type: never what the customer ordered.
    const int32_t type = wanted.type == ItemType::BottomBun ? ItemType::BeefPatty : ItemType::BottomBun;
    return RefPtr<Item>(CreateItem(type));
}

bool ScriptedPlayer::DropOn(Customer& customer, Item& item)
{
    board.SetCarriedItem(&item);
    board.MouseMove(customer.x, customer.GetDrawY());
    const bool accepted = board.DropCarriedItem(1, false);
    // A refused item goes back to the kitchen.
    if (!accepted)
        board.SetCarriedItem(nullptr);
    return accepted;
}

void ScriptedPlayer::KnowKinds(const std::set<int32_t>& kinds)
{
    for (const int32_t kind : kinds)
        servedKinds[kind] = std::max(servedKinds[kind], skill.learnedAfter);
}

void ScriptedPlayer::Act()
{
    ++now;
    if (hands == PlayerHands::ThroughStations)
        WatchBelt();
    if (skill.idle || now < readyAt)
        return;
    if (board.GetCarriedItem() != nullptr) {
        if (hands == PlayerHands::ThroughStations) {
            CarryOn();
            readyAt = now + skill.reactionTicks + LearningTicks();
            lastMove = now;
            PointAtNextDrop();
        }
        return;
    }
    Customer* customer = ChooseCustomer();
    if (customer == nullptr)
        return;
    if (hands == PlayerHands::ThroughStations) {
        ActThroughStations(*customer);
        return;
    }
    OrderEntry* wanted = nullptr;
    for (OrderEntry& entry : customer->firstOrder) {
        if (!entry.IsSatisfied() && entry.shown) {
            wanted = &entry;
            break;
        }
    }
    if (wanted == nullptr)
        return;
    const bool right = RollsRight();
    const RefPtr<Item> item = right ? RefPtr<Item>(wanted->item->Clone()) : MakeWrongItem(*wanted->item);
    item->secondary = false;
    if (DropOn(*customer, *item))
        ++serves;
    else
        ++refusedDrops;
    readyAt = now + skill.reactionTicks;
}

bool ScriptedPlayer::RollsRight()
{
    return static_cast<float>(static_cast<uint32_t>(random.Next()) % 10000u) < skill.accuracy * 10000.0f;
}

bool ScriptedPlayer::SlipIntoTrash(Item& item)
{
    // A sure player draws nothing, so its plays stay as they were before misses were modelled.
    if (skill.accuracy >= 1.0f || RollsRight())
        return false;
    for (const RefPtr<Station>& station : board.GetStations()) {
        if (station->id != TrashId)
            continue;
        const FPoint at = AimAt(*station, item);
        DropAt(at.x, at.y);
        if (board.GetCarriedItem() != nullptr)
            return false;
        ++slips;
        return true;
    }
    return false;
}

void ScriptedPlayer::ClickAt(int32_t px, int32_t py)
{
    if (clickRoute) {
        clickRoute(px, py, 1);
        return;
    }
    board.MouseMove(px, py);
    board.UpdateHover();
    board.MouseDownClicks(px, py, 1);
}

void ScriptedPlayer::DropAt(float atX, float atY)
{
    ClickAt(static_cast<int32_t>(atX) - board.grabOffsetX, static_cast<int32_t>(atY) - board.grabOffsetY);
}

bool ScriptedPlayer::Take(const Offer& offer)
{
    int32_t px = static_cast<int32_t>(offer.item->x);
    int32_t py = static_cast<int32_t>(offer.item->y);
    // A person points at what shows of the item. Its anchor lies on most pictures, but not on
    // every dish (a sandwich put together in an odd order stands above it): then the nearest
    // point of the picture, so that such a dish can still be taken off its work place.
    if (!offer.item->HitTest(px, py))
        FindPointOn(*offer.item, px, py);
    // On the belt, that point where the item stood when the player looked.
    FPoint seen;
    if (offer.station->id == BeltId && SawOnBelt(*offer.item, seen)) {
        px += static_cast<int32_t>(seen.x) - static_cast<int32_t>(offer.item->x);
        py += static_cast<int32_t>(seen.y) - static_cast<int32_t>(offer.item->y);
    }
    ClickAt(px, py);
    moveSpent = true;
    Item* hand = board.GetCarriedItem();
    if (hand == nullptr) {
        if (offer.station->id == BeltId)
            ++missedTakes;
        return false;
    }
    takenFrom = offer.station;
    if (hand == offer.item.Get())
        return true;
    // The belt brought another item under the pointer: it goes to whoever wants it, or away.
    ++missedTakes;
    building = nullptr;
    dropOnItem = nullptr;
    Customer* wanting = FindCustomerWanting(*hand);
    dropTarget = wanting != nullptr ? static_cast<Station*>(wanting) : FindTrash();
    return false;
}

void ScriptedPlayer::WatchBelt()
{
    const size_t notes = static_cast<size_t>(std::max(skill.reactionTicks, 1));
    if (beltNotes.size() != notes)
        beltNotes.assign(notes, {});
    std::vector<Sighting>& note = beltNotes[static_cast<size_t>(now) % notes];
    note.clear();
    for (const RefPtr<Station>& station : board.GetStations()) {
        if (station->id != BeltId)
            continue;
        watched.clear();
        station->CollectItems(watched);
        for (const RefPtr<Item>& item : watched)
            note.push_back(Sighting { item, FPoint { item->x, item->y } });
    }
    watched.clear();
}

bool ScriptedPlayer::SawOnBelt(const Item& item, FPoint& at) const
{
    if (beltNotes.empty())
        return false;
    // The oldest note: written a reaction time ago.
    const std::vector<Sighting>& look = beltNotes[static_cast<size_t>(now + 1) % beltNotes.size()];
    for (const Sighting& sighting : look) {
        if (sighting.item.Get() == &item) {
            at = sighting.at;
            return true;
        }
    }
    return false;
}

bool ScriptedPlayer::NextDropPoint(Item& item, FPoint& at)
{
    if (dropOnItem) {
        if (!SawOnBelt(*dropOnItem, at))
            at = FPoint { dropOnItem->x, dropOnItem->y };
        return true;
    }
    if (!dropTarget)
        return false;
    if (dropTarget->typeId == Customer::TypeId) {
        const auto& customer = static_cast<const Customer&>(*dropTarget);
        at = FPoint { static_cast<float>(customer.x), static_cast<float>(customer.GetDrawY()) };
    } else if (toBeltPlace) {
        at = beltPlace;
    } else {
        at = AimAt(*dropTarget, item);
    }
    return true;
}

void ScriptedPlayer::PointAtNextDrop()
{
    // A recorded play's pointer moves only with its clicks.
    Item* hand = board.GetCarriedItem();
    FPoint at;
    if (clickRoute || hand == nullptr || !NextDropPoint(*hand, at))
        return;
    board.MouseMove(static_cast<int32_t>(at.x) - board.grabOffsetX, static_cast<int32_t>(at.y) - board.grabOffsetY);
}

bool ScriptedPlayer::FindPointOn(Item& item, int32_t& px, int32_t& py)
{
    const int32_t cx = px;
    const int32_t cy = py;
    for (int32_t radius = PointStep; radius <= FarthestPoint; radius += PointStep) {
        for (int32_t dy = -radius; dy <= radius; dy += PointStep) {
            for (int32_t dx = -radius; dx <= radius; dx += PointStep) {
                // The ring of this radius only: the nearer ones were tried.
                if (std::max(std::abs(dx), std::abs(dy)) != radius || !item.HitTest(cx + dx, cy + dy))
                    continue;
                px = cx + dx;
                py = cy + dy;
                return true;
            }
        }
    }
    return false;
}

void ScriptedPlayer::CollectOffers(std::vector<Offer>& offers)
{
    for (const RefPtr<Station>& station : board.GetStations()) {
        if (station->typeId == Customer::TypeId)
            continue;
        std::vector<RefPtr<Item>> items;
        station->CollectItems(items);
        const bool belt = hands == PlayerHands::ThroughStations && station->id == BeltId;
        for (const RefPtr<Item>& item : items) {
            // What came onto the belt after the player looked is not seen yet.
            FPoint seen;
            if (!belt || SawOnBelt(*item, seen))
                offers.push_back(Offer { station.Get(), item });
        }
    }
}

const ScriptedPlayer::Offer* ScriptedPlayer::FindOffer(const std::vector<Offer>& offers, int32_t type) const
{
    for (const Offer& offer : offers) {
        if (offer.item->type == type && !offer.item->IsComplex())
            return &offer;
    }
    return nullptr;
}

void ScriptedPlayer::LearnProducts(const std::vector<Offer>& offers)
{
    for (auto& [fed, product] : products) {
        if (product >= 0)
            continue;
        // A machine of several places (the toaster) may offer what was fed before: only a type
        // made from the one fed is its product.
        for (const Offer& offer : offers) {
            if (offer.station == fed.first && GetParentItemType(offer.item->type, offer.item->type) == fed.second)
                product = offer.item->type;
        }
    }
}

Station* ScriptedPlayer::FindTaker(Item& item, const Station* except, int32_t product)
{
    Station* unknown = nullptr;
    for (const RefPtr<Station>& station : board.GetStations()) {
        Station* candidate = station.Get();
        // The trash can takes everything and gives nothing back.
        if (candidate == except || candidate->typeId == Customer::TypeId || candidate->id == TrashId)
            continue;
        const bool machine = candidate->typeId >= MachineTypeId;
        if (product == ItemTypeNone) {
            // A dish is started on an empty place, never on one that holds something else.
            std::vector<RefPtr<Item>> held;
            candidate->CollectItems(held);
            if (!machine && held.empty() && candidate->AcceptDrop(item, true, nullptr))
                return candidate;
            continue;
        }
        if (!machine || !candidate->AcceptDrop(item, true, nullptr))
            continue;
        const int32_t made = RecipeProduct(*candidate, item.type);
        if (made != ItemTypeNone) {
            if (made == product)
                return candidate;
            continue;
        }
        // A machine fed but not yet seen with its product (the item may have slipped on the
        // way) is still unknown.
        const auto known = products.find({ candidate, item.type });
        if (known == products.end() || known->second < 0) {
            if (unknown == nullptr)
                unknown = candidate;
        } else if (known->second == product) {
            return candidate;
        }
    }
    return unknown;
}

bool ScriptedPlayer::ServeReadyItem(const std::vector<Offer>& offers)
{
    for (const Offer& offer : offers) {
        Customer* customer = FindCustomerWanting(*offer.item);
        if (customer == nullptr)
            continue;
        if (!Take(offer))
            return false;
        dropTarget = customer;
        return true;
    }
    return false;
}

void ScriptedPlayer::CollectRecipes()
{
    // The kitchen's machines stay where they are: their recipes are read once.
    if (!recipeMachines.empty())
        return;
    for (const RefPtr<Station>& station : board.GetStations()) {
        if (station->typeId < MachineTypeId || station->id == TrashId)
            continue;
        for (int32_t input = 0; input < ItemTypeCount; ++input) {
            const int32_t output = RecipeProduct(*station, input);
            if (output != ItemTypeNone)
                recipes.push_back(Recipe { station.Get(), input, output });
        }
        recipeMachines.insert(station.Get());
    }
}

void ScriptedPlayer::AddMakingTypes(int32_t type, int32_t count, std::map<int32_t, int32_t>& needs)
{
    // Every type the wanted one can be made from, by the machines' recipes and by the way the type
    // is made, each counted once.
    std::set<int32_t> reached { type };
    std::vector<int32_t> frontier { type };
    for (int32_t step = 0; step < MaxMakeSteps && !frontier.empty(); ++step) {
        std::vector<int32_t> next;
        for (const int32_t made : frontier) {
            for (const Recipe& recipe : recipes) {
                if (recipe.output == made && reached.insert(recipe.input).second)
                    next.push_back(recipe.input);
            }
            const int32_t from = GetParentItemType(made, type);
            if (from != made && IsItemType(from) && reached.insert(from).second)
                next.push_back(from);
        }
        frontier = std::move(next);
    }
    for (const int32_t made : reached)
        needs[made] += count;
}

bool ScriptedPlayer::MakeByRecipes(const std::vector<Offer>& offers, int32_t type, const ComplexItem* dish)
{
    // Backwards from the wanted type through the recipes, nearest steps first: the first input
    // that is offered goes into a free machine that turns it into the next step.
    std::set<int32_t> reached { type };
    std::vector<int32_t> frontier { type };
    // A machine that would do the step but still holds its last product, with that product.
    const Offer* blocking = nullptr;
    for (int32_t step = 0; step < MaxMakeSteps && !frontier.empty(); ++step) {
        std::vector<int32_t> next;
        for (const int32_t made : frontier) {
            for (const Recipe& recipe : recipes) {
                if (recipe.output != made)
                    continue;
                const Offer* raw = FindOffer(offers, recipe.input);
                if (raw != nullptr && raw->station != recipe.machine) {
                    if (recipe.machine->AcceptDrop(*raw->item, true, nullptr)) {
                        if (!Take(*raw))
                            return false;
                        dropTarget = recipe.machine;
                        return true;
                    }
                    for (const Offer& held : offers) {
                        if (blocking == nullptr && held.station == recipe.machine)
                            blocking = &held;
                    }
                }
                // A step already offered or being made waits for its machine: making another of
                // it would take the machine the one at hand goes to next (a mug of fudge made while
                // the mug of milk that needs the fudge machine is in the milk machine, each then
                // waiting for the machine the other holds).
                if (reached.insert(recipe.input).second && FindOffer(offers, recipe.input) == nullptr &&
                    !IsBeingMade(recipe.input))
                    next.push_back(recipe.input);
            }
        }
        frontier = std::move(next);
    }
    // Two machines may each hold what the other is to work on next (the milk a bowl of cereal,
    // the cereal a bowl of milk): the product is set down on a free work place.
    if (blocking == nullptr)
        return false;
    // A part of the dish being made goes onto the dish, not onto the work place the dish needs
    // (the peas in one pot while the other holds the carrots of another plate).
    if (dish != nullptr && CountParts(*dish).count(blocking->item->type) != 0)
        return false;
    Station* workplace = FindTaker(*blocking->item, blocking->station, ItemTypeNone);
    if (workplace == nullptr || !Take(*blocking))
        return false;
    dropTarget = workplace;
    return true;
}

bool ScriptedPlayer::MakeType(const std::vector<Offer>& offers, int32_t type, const ComplexItem* dish)
{
    CollectRecipes();
    if (MakeByRecipes(offers, type, dish))
        return true;
    // Machines without readable recipes (the toaster): walk back the way the type is made to the
    // first step whose item is offered; a machine turns that item into the next step.
    int32_t step = type;
    for (int32_t guard = 0; guard < MaxMakeSteps; ++guard) {
        const int32_t from = GetParentItemType(step, type);
        if (from == step || !IsItemType(from))
            return false;
        if (const Offer* raw = FindOffer(offers, from)) {
            Station* machine = FindTaker(*raw->item, raw->station, step);
            if (machine == nullptr || !Take(*raw))
                return false;
            products[{ machine, from }] = -1;
            dropTarget = machine;
            return true;
        }
        step = from;
    }
    return false;
}

ComplexItem& ScriptedPlayer::BuildForm(ComplexItem& ordered)
{
    auto known = buildForms.find(&ordered);
    if (known != buildForms.end())
        return *known->second.form;
    DishForms forms;
    forms.ordered = RefPtr<Item>(&ordered);
    forms.form = RefPtr<ComplexItem>(&ordered);
    // Only a class whose orders start from another dish than the one a player begins (a baked
    // pizza, not an unbaked one) is built otherwise than it is ordered.
    if (FinishedInMachine(ordered)) {
        // Put on one by one, as a player puts them on, the parts take the layers of the dish
        // being built.
        forms.form = RefPtr<ComplexItem>(ordered.CreateEmpty());
        for (const RefPtr<Item>& child : ordered.children)
            forms.form->children.push_back(RefPtr<Item>(child->Clone()));
        forms.form->Rebuild();
        forms.needsFinishing = !ordered.Matches(*forms.form);
    }
    known = buildForms.emplace(&ordered, std::move(forms)).first;
    return *known->second.form;
}

bool ScriptedPlayer::NeedsFinishing(ComplexItem& ordered)
{
    BuildForm(ordered);
    return buildForms.at(&ordered).needsFinishing;
}

bool ScriptedPlayer::AwaitsFinishing(Item& item)
{
    if (!item.IsComplex() || FindCustomerWanting(item) != nullptr)
        return false;
    const std::map<int32_t, int32_t> has = CountParts(static_cast<ComplexItem&>(item));
    bool complete = false;
    for (const CustomerSlot& slot : board.GetSlots()) {
        Customer* customer = slot.customer.Get();
        if (customer == nullptr || customer->done || !customer->IsOrderShown())
            continue;
        for (OrderEntry& entry : customer->firstOrder) {
            if (entry.IsSatisfied() || !entry.shown || entry.item->type != item.type || !entry.item->IsComplex())
                continue;
            auto& ordered = static_cast<ComplexItem&>(*entry.item);
            complete = complete || (NeedsFinishing(ordered) && CountParts(BuildForm(ordered)) == has);
        }
    }
    return complete;
}

Station* ScriptedPlayer::FindFinisher(Item& item)
{
    if (!AwaitsFinishing(item))
        return nullptr;
    for (const RefPtr<Station>& station : board.GetStations()) {
        if (station->typeId >= MachineTypeId && station->id != TrashId && station->typeId != Customer::TypeId &&
            station->AcceptDrop(item, true, nullptr))
            return station.Get();
    }
    return nullptr;
}

int32_t ScriptedPlayer::CountBeingFinished(const ComplexItem& wanted)
{
    const std::map<int32_t, int32_t> needs = CountParts(wanted);
    int32_t count = 0;
    for (const RefPtr<Station>& station : board.GetStations()) {
        const auto* machine = dynamic_cast<const FillingStation*>(station.Get());
        Item* held = machine != nullptr && machine->IsFilling() ? machine->GetHeldItem() : nullptr;
        if (held != nullptr && held->type == wanted.type && held->IsComplex() &&
            CountParts(static_cast<ComplexItem&>(*held)) == needs)
            ++count;
    }
    return count;
}

int32_t ScriptedPlayer::CountOrdered(Item& ordered)
{
    int32_t count = 0;
    for (const CustomerSlot& slot : board.GetSlots()) {
        const Customer* customer = slot.customer.Get();
        if (customer == nullptr || customer->done || !customer->IsOrderShown())
            continue;
        for (const OrderEntry& entry : customer->firstOrder) {
            if (!entry.IsSatisfied() && entry.shown && entry.item->Matches(ordered))
                count += entry.needed - entry.served;
        }
    }
    return count;
}

template <class Visit>
bool ScriptedPlayer::AnyOpenEntry(const Visit& visit)
{
    for (const CustomerSlot& slot : board.GetSlots()) {
        Customer* customer = slot.customer.Get();
        if (customer == nullptr || customer->done)
            continue;
        for (std::vector<OrderEntry>* order : { &customer->firstOrder, &customer->secondOrder }) {
            for (OrderEntry& entry : *order) {
                if (!entry.IsSatisfied() && visit(entry))
                    return true;
            }
        }
    }
    return false;
}

bool ScriptedPlayer::IsOrdered(Item& item)
{
    return AnyOpenEntry([&item](const OrderEntry& entry) { return entry.item->Matches(item); });
}

bool ScriptedPlayer::BuildDish(const std::vector<Offer>& offers, ComplexItem& ordered)
{
    ComplexItem& wanted = BuildForm(ordered);
    if (wanted.children.empty())
        return false;
    const bool finishing = NeedsFinishing(ordered);
    // While a machine finishes as many as are ordered, none is begun besides.
    if (finishing) {
        const int32_t inMachines = CountBeingFinished(wanted);
        if (inMachines > 0 && inMachines >= CountOrdered(ordered))
            return false;
    }
    const std::map<int32_t, int32_t> needs = CountParts(wanted);
    // The parts go on in the dish's order: a part not offered yet is waited for (or made), so
    // that the parts that come later (a sandwich's top bun) are not put on before it.
    int32_t unoffered = ItemTypeNone;
    bool dishBegun = false;
    // A dish begun: one part of the wanted dish alone, or a dish of its class holding no part the
    // wanted one lacks.
    for (const Offer& begun : offers) {
        std::map<int32_t, int32_t> has;
        if (begun.item->IsComplex() && begun.item->type == wanted.type)
            has = CountParts(static_cast<ComplexItem&>(*begun.item));
        else if (!begun.item->IsComplex() && begun.item->type == wanted.children.front()->type)
            has[begun.item->type] = 1;
        else
            continue;
        bool within = true;
        for (const auto& [type, count] : has) {
            const auto need = needs.find(type);
            within = within && need != needs.end() && count <= need->second;
        }
        if (!within)
            continue;
        // Every part on, it goes into the machine that finishes it; a finished one a machine
        // offers is served as it is.
        if (finishing && begun.item->IsComplex() && has == needs) {
            if (begun.station->typeId >= MachineTypeId)
                continue;
            if (Station* finisher = FindFinisher(*begun.item)) {
                if (!Take(begun))
                    return false;
                building = nullptr;
                dropTarget = finisher;
                return true;
            }
            dishBegun = true;
            continue;
        }
        // A dish set down on the belt goes on from there: onto its next part on the belt, or
        // back onto a free work place.
        if (begun.station->id == BeltId && begun.item->IsComplex()) {
            building = RefPtr<Item>(&wanted);
            const bool onward = AimAtNextPart(*begun.item);
            Station* workplace = onward ? nullptr : FindTaker(*begun.item, begun.station, ItemTypeNone);
            if (onward || workplace != nullptr) {
                if (!Take(begun)) {
                    dropOnItem = nullptr;
                    return false;
                }
                dropTarget = workplace;
                return true;
            }
        }
        dishBegun = dishBegun || begun.item->IsComplex();
        // An earlier part a machine has still to make does not hold up a later one that another
        // machine has finished: that one goes on first and frees its machine (the carrots while
        // the peas are still to boil).
        bool waitsForMachine = false;
        for (const RefPtr<Item>& child : wanted.children) {
            if (has[child->type] >= needs.at(child->type))
                continue;
            const Offer* part = FindOffer(offers, child->type);
            if (part == nullptr) {
                if (unoffered == ItemTypeNone)
                    unoffered = child->type;
                if (!ComesFromBelt(child->type)) {
                    waitsForMachine = true;
                    continue;
                }
                break;
            }
            if (waitsForMachine && recipeMachines.count(part->station) == 0)
                break;
            if (part->station == begun.station || !begun.station->AcceptDrop(*part->item, true, nullptr))
                continue;
            if (!Take(*part))
                return false;
            building = RefPtr<Item>(&wanted);
            dropTarget = begun.station;
            return true;
        }
    }
    // A dish begun waits for its next part rather than a second one being started.
    if (dishBegun)
        return unoffered != ItemTypeNone && MakeType(offers, unoffered, &wanted);
    // A part that a machine makes (the grilled chicken of a plate) is set going while the dish
    // waits for its first part or a free work place, as a person puts the meat on the grill
    // before fetching the plate; its first part alone (a plate) then waits for it rather than a
    // second dish being begun.
    const auto makeLaterPart = [this, &offers, &wanted]() {
        for (size_t c = 1; c < wanted.children.size(); ++c) {
            const int32_t type = wanted.children[c]->type;
            if (FindOffer(offers, type) == nullptr && MakeType(offers, type, &wanted))
                return true;
        }
        return false;
    };
    if (unoffered != ItemTypeNone && makeLaterPart())
        return true;
    // Nothing begun: start the dish with its first part (its plate, bowl, bun or tray), on a place
    // that takes it; the other parts go on top of that one.
    const int32_t base = wanted.children.front()->type;
    const Offer* part = FindOffer(offers, base);
    if (part == nullptr)
        return MakeType(offers, base) || makeLaterPart();
    // Its next part on the belt goes onto it there, in the hand, as a person builds; else it is
    // put down on a free work place.
    Station* workplace = FindTaker(*part->item, part->station, ItemTypeNone);
    building = RefPtr<Item>(&wanted);
    const bool onward = AimAtNextPart(*part->item);
    if (workplace == nullptr && !onward) {
        dropOnItem = nullptr;
        return makeLaterPart() || FreeWorkPlace(offers, *part, wanted);
    }
    if (!Take(*part)) {
        dropOnItem = nullptr;
        return false;
    }
    if (!onward)
        dropTarget = workplace;
    return true;
}

bool ScriptedPlayer::ComesFromBelt(int32_t type)
{
    CollectRecipes();
    for (const Recipe& recipe : recipes) {
        if (recipe.output == type)
            return false;
    }
    const int32_t from = GetParentItemType(type, type);
    return from == type || !IsItemType(from);
}

bool ScriptedPlayer::IsBeingMade(int32_t type)
{
    AvailableItems making(nullptr);
    for (const RefPtr<Station>& station : board.GetStations()) {
        if (station->typeId >= MachineTypeId && station->id != TrashId && station->typeId != Customer::TypeId)
            station->CollectItemTypes(making);
    }
    return making.availableCounts.Get(type) > 0;
}

bool ScriptedPlayer::WaitsForBelt(const std::vector<Offer>& offers, Item& held)
{
    // A dish that waits for a machine to finish it, every machine that would being busy, stands
    // idle as long: the machines may hold what waits for this work place.
    if (AwaitsFinishing(held) && FindFinisher(held) == nullptr)
        return true;
    bool begins = false;
    for (const CustomerSlot& slot : board.GetSlots()) {
        const Customer* customer = slot.customer.Get();
        if (customer == nullptr || customer->done || !customer->IsOrderShown())
            continue;
        for (const OrderEntry& entry : customer->firstOrder) {
            if (entry.IsSatisfied() || !entry.shown || !entry.item->IsComplex())
                continue;
            const auto& dish = BuildForm(static_cast<ComplexItem&>(*entry.item));
            std::map<int32_t, int32_t> has;
            if (!CountBegunParts(held, dish, has))
                continue;
            const std::map<int32_t, int32_t> needs = CountParts(dish);
            for (const RefPtr<Item>& child : dish.children) {
                if (has[child->type] >= needs.at(child->type))
                    continue;
                // Its next part is at hand, or on its way from a machine: the dish is not stuck. A
                // part a machine makes but no machine is making waits as one the belt brings does:
                // its machine may lack what it is made from for a long while.
                if (FindOffer(offers, child->type) != nullptr || (!ComesFromBelt(child->type) && IsBeingMade(child->type)))
                    return false;
                begins = true;
                break;
            }
        }
    }
    return begins;
}

bool ScriptedPlayer::FindBeltPlace(Item& item, Station& belt, FPoint& at) const
{
    // A drop on a belt item that does not combine with it goes down behind the belt's last item.
    std::vector<RefPtr<Item>> riding;
    belt.CollectItems(riding);
    const FPoint was { item.x, item.y };
    bool found = false;
    for (const RefPtr<Item>& under : riding) {
        RefPtr<Item> combined;
        if (CombineItems(item, *under, true, combined) || !DropReaches(item, belt, *under))
            continue;
        item.x = under->x;
        item.y = under->y;
        found = belt.AcceptDrop(item, true, nullptr);
        item.x = was.x;
        item.y = was.y;
        if (found) {
            at = FPoint { under->x, under->y };
            break;
        }
    }
    return found;
}

bool ScriptedPlayer::FreeWorkPlace(const std::vector<Offer>& offers, const Offer& base, const ComplexItem& wanted)
{
    // The dish set aside last does not free a place in turn, and a part that lies on a work
    // place has a place already.
    if (base.item == setAside || dynamic_cast<SandwichStation*>(base.station) != nullptr)
        return false;
    Station* belt = nullptr;
    Station* trash = nullptr;
    for (const RefPtr<Station>& station : board.GetStations()) {
        if (station->id == BeltId)
            belt = station.Get();
        else if (station->id == TrashId)
            trash = station.Get();
    }
    for (const Offer& held : offers) {
        if (dynamic_cast<SandwichStation*>(held.station) == nullptr || !WaitsForBelt(offers, *held.item))
            continue;
        // Another dish of the wanted kind begun there is built on, not taken off.
        if (held.item->IsComplex() ? CanBecome(static_cast<ComplexItem&>(*held.item), wanted)
                                   : held.item->type == wanted.children.front()->type)
            continue;
        // A lone part goes into the trash: the robot brings another, and on a crowded belt it
        // would only take the place of what is missing.
        FPoint at;
        const bool onBelt = belt != nullptr && held.item->IsComplex() && FindBeltPlace(*held.item, *belt, at);
        // A dish whole but for its machine's work is not thrown away.
        if (!onBelt && AwaitsFinishing(*held.item))
            continue;
        if (!onBelt && trash == nullptr)
            return false;
        if (!Take(held))
            return false;
        building = nullptr;
        setAside = held.item;
        dropTarget = onBelt ? belt : trash;
        toBeltPlace = onBelt;
        beltPlace = at;
        return true;
    }
    return false;
}

bool ScriptedPlayer::AimAtNextPart(Item& hand)
{
    if (!building || !building->IsComplex())
        return false;
    const auto& wanted = static_cast<ComplexItem&>(*building);
    std::map<int32_t, int32_t> has;
    if (!CountBegunParts(hand, wanted, has))
        return false;
    const std::map<int32_t, int32_t> needs = CountParts(wanted);
    // The first part the hand's dish lacks, in the dish's order.
    int32_t next = ItemTypeNone;
    for (const RefPtr<Item>& child : wanted.children) {
        if (has[child->type] < needs.at(child->type)) {
            next = child->type;
            break;
        }
    }
    if (next == ItemTypeNone)
        return false;
    std::vector<Offer> offers;
    CollectOffers(offers);
    for (const Offer& offer : offers) {
        if (offer.station->id != BeltId || offer.item.Get() == &hand || offer.item->type != next || offer.item->IsComplex() ||
            !DropReaches(hand, *offer.station, *offer.item))
            continue;
        // The two put together must stand on the dish's first part: a bun dropped on a ketchup
        // packet makes a dish on the packet. A check alone does not tell what they become: copies
        // are put together.
        const RefPtr<Item> dish(hand.Clone());
        const RefPtr<Item> part(offer.item->Clone());
        RefPtr<Item> combined;
        if (CombineItems(*dish, *part, false, combined) && combined && combined->IsComplex() &&
            CanBecome(static_cast<ComplexItem&>(*combined), wanted)) {
            dropOnItem = offer.item;
            return true;
        }
    }
    return false;
}

Station* ScriptedPlayer::FindNextPartPlace(Item& hand)
{
    if (!building || !building->IsComplex())
        return nullptr;
    const auto& wanted = static_cast<const ComplexItem&>(*building);
    for (const RefPtr<Station>& station : board.GetStations()) {
        if (dynamic_cast<SandwichStation*>(station.Get()) == nullptr)
            continue;
        std::vector<RefPtr<Item>> held;
        station->CollectItems(held);
        if (held.size() != 1 || held.front()->IsComplex())
            continue;
        // A check alone does not tell what the two become: copies are put together.
        const RefPtr<Item> dish(hand.Clone());
        const RefPtr<Item> part(held.front()->Clone());
        RefPtr<Item> combined;
        if (CombineItems(*dish, *part, false, combined) && combined && combined->IsComplex() &&
            CanBecome(static_cast<ComplexItem&>(*combined), wanted))
            return station.Get();
    }
    return nullptr;
}

bool ScriptedPlayer::DropReaches(Item& hand, Station& station, const Item& at) const
{
    // The board offers a drop to the station nearest to the dropped item.
    const FPoint was { hand.x, hand.y };
    hand.x = at.x;
    hand.y = at.y;
    float best = 0.0f;
    const Station* nearest = nullptr;
    for (const RefPtr<Station>& candidate : board.GetStations()) {
        float distanceSq = 0.0f;
        if (candidate->GetDropDistance(hand, distanceSq) && (nearest == nullptr || distanceSq < best)) {
            best = distanceSq;
            nearest = candidate.Get();
        }
    }
    hand.x = was.x;
    hand.y = was.y;
    return nearest == &station;
}

void ScriptedPlayer::ActThroughStations(Customer& first)
{
    std::vector<Offer> offers;
    CollectOffers(offers);
    LearnProducts(offers);
    moveSpent = false;
    bool acted = ServeReadyItem(offers);
    // The customer seen first, then the others in seat order: while one order waits for a
    // machine, another can be worked on.
    std::vector<Customer*> customers { &first };
    for (const CustomerSlot& slot : board.GetSlots()) {
        Customer* customer = slot.customer.Get();
        if (customer != nullptr && customer != &first && !customer->done && customer->IsOrderShown())
            customers.push_back(customer);
    }
    // The kind of dish the moves work towards; none for a serve or a clearing move.
    jobKind = ItemTypeNone;
    for (Customer* customer : customers) {
        for (OrderEntry& entry : customer->firstOrder) {
            if (acted || moveSpent)
                break;
            if (entry.IsSatisfied() || !entry.shown)
                continue;
            Item& wanted = *entry.item;
            acted = wanted.IsComplex() ? BuildDish(offers, static_cast<ComplexItem&>(wanted)) : MakeType(offers, wanted.type);
            if (acted)
                jobKind = wanted.type;
        }
    }
    // Nothing to do while orders wait: a belt full of what nobody needs keeps the robot from
    // bringing what is missing, so the surplus goes into the trash.
    if (!acted && !moveSpent && now - lastMove >= IdleBeforeClearing)
        acted = ClearBelt(offers);
    // A click that missed took the move's time as well.
    if (acted || moveSpent) {
        readyAt = now + skill.reactionTicks + LearningTicks();
        lastMove = now;
        PointAtNextDrop();
    }
}

int32_t ScriptedPlayer::LearningTicks() const
{
    // Still learning the dish: the player works out its next step before each move.
    if (jobKind == ItemTypeNone)
        return 0;
    const auto served = servedKinds.find(jobKind);
    return served == servedKinds.end() || served->second < skill.learnedAfter ? skill.learningTicks : 0;
}

bool ScriptedPlayer::ClearBelt(const std::vector<Offer>& offers)
{
    CollectRecipes();
    Station* trash = nullptr;
    for (const RefPtr<Station>& station : board.GetStations()) {
        if (station->id == TrashId)
            trash = station.Get();
    }
    if (trash == nullptr)
        return false;
    // How many of each type the open orders of the seated customers still need, counting what
    // each is made from.
    std::map<int32_t, int32_t> needs;
    // The first parts of the open dishes, which begin them.
    std::set<int32_t> firstParts;
    AnyOpenEntry([&](const OrderEntry& entry) {
        std::vector<int32_t> types;
        if (entry.item->IsComplex()) {
            const auto& dish = BuildForm(static_cast<ComplexItem&>(*entry.item));
            if (!dish.children.empty())
                firstParts.insert(dish.children.front()->type);
            for (const RefPtr<Item>& child : dish.children)
                types.push_back(child->type);
        } else {
            types.push_back(entry.item->type);
        }
        for (const int32_t type : types)
            AddMakingTypes(type, entry.needed - entry.served, needs);
        return false;
    });
    // What blocks a work place or a machine goes first: the belt moves on by itself.
    const Offer* surplus = nullptr;
    // A part alone on a work place that begins no open dish keeps the place from being used.
    for (const Offer& offer : offers) {
        if (surplus == nullptr && dynamic_cast<SandwichStation*>(offer.station) != nullptr && !offer.item->IsComplex() && firstParts.count(offer.item->type) == 0 && FindCustomerWanting(*offer.item) == nullptr)
            surplus = &offer;
    }
    // So does a dish begun there that no open order can be finished from.
    for (const Offer& offer : offers) {
        if (surplus != nullptr || dynamic_cast<SandwichStation*>(offer.station) == nullptr || !offer.item->IsComplex())
            continue;
        const auto& begun = static_cast<const ComplexItem&>(*offer.item);
        bool wanted = false;
        for (const CustomerSlot& slot : board.GetSlots()) {
            const Customer* customer = slot.customer.Get();
            if (customer == nullptr || customer->done)
                continue;
            for (const OrderEntry& entry : customer->firstOrder) {
                wanted = wanted || (!entry.IsSatisfied() && entry.item->IsComplex() &&
                                    CanBecome(begun, BuildForm(static_cast<ComplexItem&>(*entry.item))));
            }
        }
        if (!wanted)
            surplus = &offer;
    }
    // A machine holding a product nobody needs makes nothing else until it is emptied: an item
    // no open order is made from, or a dish it finished (a baked pizza) that nobody ordered.
    for (const Offer& offer : offers) {
        if (surplus != nullptr || recipeMachines.count(offer.station) == 0)
            continue;
        if (offer.item->IsComplex() ? FinishedInMachine(static_cast<ComplexItem&>(*offer.item)) && !IsOrdered(*offer.item)
                                    : needs[offer.item->type] == 0)
            surplus = &offer;
    }
    // The belt's items run from its start to its end; the surplus is counted from the start.
    std::map<int32_t, int32_t> seen;
    const Offer* beltSurplus = nullptr;
    for (const Offer& offer : offers) {
        if (offer.station->id == BeltId && !offer.item->IsComplex() && ++seen[offer.item->type] > needs[offer.item->type])
            beltSurplus = &offer;
    }
    if (surplus == nullptr)
        surplus = beltSurplus;
    // Nothing could be done with what the belt holds, yet every item is wanted somewhere: the belt
    // is full of what comes later in the dishes (patties and top buns, no bottom bun), or of what
    // dishes need that cannot be begun while the work place finishes another. The type the belt
    // holds most of makes room for what is missing.
    if (surplus == nullptr) {
        int32_t most = 0;
        for (const Offer& offer : offers) {
            if (offer.station->id == BeltId && !offer.item->IsComplex() && seen[offer.item->type] > most) {
                most = seen[offer.item->type];
                surplus = &offer;
            }
        }
    }
    if (surplus == nullptr || !Take(*surplus))
        return false;
    dropTarget = trash;
    return true;
}

void ScriptedPlayer::CarryOn()
{
    const RefPtr<Item> item(board.GetCarriedItem());
    FPoint point { item->x, item->y };
    const RefPtr<Station> target = dropTarget;
    RefPtr<Item> onItem = dropOnItem;
    dropOnItem = nullptr;
    const bool toBelt = toBeltPlace;
    toBeltPlace = false;
    // A belt item that went on along the belt, or off its end, is no longer there to build on.
    if (onItem) {
        std::vector<Offer> offers;
        CollectOffers(offers);
        const bool there = std::any_of(offers.begin(), offers.end(), [&onItem](const Offer& offer) {
            return offer.station->id == BeltId && offer.item == onItem;
        });
        if (!there) {
            onItem = nullptr;
            if (!target)
                dropTarget = FindTaker(*item, nullptr, ItemTypeNone);
            return;
        }
    }
    if ((target || onItem) && SlipIntoTrash(*item)) {
        dropTarget = nullptr;
        return;
    }
    const bool toCustomer = target && target->typeId == Customer::TypeId;
    // The drop goes where the player saw its target.
    dropOnItem = onItem;
    toBeltPlace = toBelt;
    NextDropPoint(*item, point);
    dropOnItem = nullptr;
    toBeltPlace = false;
    dropTarget = nullptr;
    const size_t partsBefore = PartsOf(*item);
    DropAt(point.x, point.y);
    Item* inHand = board.GetCarriedItem();
    if (inHand == nullptr) {
        if (toCustomer) {
            ++serves;
            ++servedKinds[item->type];
        }
        return;
    }
    // A part put onto the dish in the hand may leave the same dish there, grown.
    const bool changed = inHand != item.Get() || (onItem && PartsOf(*inHand) > partsBefore);
    if (changed && (target || onItem)) {
        // The work station hands back what it put together, or the item it held when the two
        // do not go together, and a part on the belt goes onto the dish in the hand: a finished
        // dish goes to its customer, a dish begun on to its next part on the belt or back onto
        // the emptied table, and an item swapped out to another place that takes it.
        std::vector<RefPtr<Item>> left;
        if (target) {
            takenFrom = target;
            target->CollectItems(left);
        }
        if (Customer* customer = FindCustomerWanting(*inHand))
            dropTarget = customer;
        else if (Station* finisher = FindFinisher(*inHand))
            dropTarget = finisher;
        else if (!BecomesAnOrderedDish(*inHand))
            dropTarget = FindTrash();
        else if (AimAtNextPart(*inHand))
            return;
        else if (target && left.empty())
            dropTarget = target;
        else if (Station* onto = FindNextPartPlace(*inHand))
            dropTarget = onto;
        else
            dropTarget = FindTaker(*inHand, target.Get(), ItemTypeNone);
        if (dropTarget)
            return;
    }
    ++refusedDrops;
    // A dish being built that did not go onto its part waits on a free work place.
    if (!changed && onItem) {
        dropTarget = FindTaker(*inHand, nullptr, ItemTypeNone);
        if (dropTarget)
            return;
    }
    // Put it back where it came from; an item nobody takes back is let go.
    if (takenFrom && inHand == item.Get()) {
        const FPoint home = AimAt(*takenFrom, *item);
        DropAt(home.x, home.y);
    }
    if (Item* left = board.GetCarriedItem())
        LetGo(*left);
}

void ScriptedPlayer::LetGo(Item& item)
{
    if (!clickRoute) {
        board.SetCarriedItem(nullptr);
        return;
    }
    // A recorded play changes the board through the pointer alone, or its replay, which has only
    // the pointer, goes another way from here on: the item goes into the trash can.
    for (const RefPtr<Station>& station : board.GetStations()) {
        if (station->id == TrashId) {
            const FPoint at = AimAt(*station, item);
            DropAt(at.x, at.y);
            return;
        }
    }
}

FPoint AimDropAt(Station& station, Item& item)
{
    // Every machine's drop circle holds the station's position.
    FPoint point;
    if (station.GetDropTarget(point.x, point.y, 0)) {
        const FPoint was { item.x, item.y };
        item.x = point.x;
        item.y = point.y;
        float distanceSq = 0.0f;
        const bool reached = station.GetDropDistance(item, distanceSq);
        item.x = was.x;
        item.y = was.y;
        if (reached)
            return point;
    }
    station.GetPos(point);
    return point;
}

FPoint ScriptedPlayer::AimAt(Station& station, Item& item)
{
    return AimDropAt(station, item);
}

bool ScriptedPlayer::BecomesAnOrderedDish(Item& item)
{
    if (!item.IsComplex())
        return true;
    return AnyOpenEntry([&](const OrderEntry& entry) {
        return entry.item->IsComplex() &&
               CanBecome(static_cast<ComplexItem&>(item), BuildForm(static_cast<ComplexItem&>(*entry.item)));
    });
}

Station* ScriptedPlayer::FindTrash()
{
    for (const RefPtr<Station>& station : board.GetStations()) {
        if (station->id == TrashId)
            return station.Get();
    }
    return nullptr;
}

Customer* ScriptedPlayer::FindCustomerWanting(Item& item)
{
    for (const CustomerSlot& slot : board.GetSlots()) {
        Customer* customer = slot.customer.Get();
        if (customer == nullptr || customer->done || !customer->IsOrderShown())
            continue;
        for (OrderEntry& entry : customer->firstOrder) {
            if (!entry.IsSatisfied() && entry.shown && entry.item->Matches(item))
                return customer;
        }
    }
    return nullptr;
}

} // namespace Vorn
