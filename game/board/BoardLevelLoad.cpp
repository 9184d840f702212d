/*
 * Turns a level index into a playable board: its record, menu, stations and customer queue.
 * LoadLevelForPlay runs the steps in a fixed order, because the defines must exist before the
 * customer file is parsed, the menu choices before stations are activated, and the stations before
 * the menu is pruned and customers are drawn. PrepareMenu fills the player's MenuChoices, which
 * the Activate methods translate into station names for the layout reader. QueueDrawnCustomers
 * builds Customer objects for the first load and, through GenerateCustomerOrder, for the refills
 * of endless levels.
 */
#include "game/board/Board.h"

#include "game/board/BoardHost.h"
#include "game/board/BoardProfile.h"
#include "game/board/Customer.h"

#include "game/items/core/ItemTypes.h"
#include "game/items/core/MachineKinds.h"
#include "game/items/drawing/Campaign.h"
#include "game/items/menu/MenuCatalog.h"
#include "game/levels/LevelParser.h"
#include "game/levels/OrderNodes.h"

#include "VornAppFramework/base/Formatting.h"

#include <algorithm>
#include <limits>
#include <set>

namespace Vorn {

namespace {

constexpr int32_t DonutPool = 5;
// Upper limit of slotWaitMin in ticks. The value becomes defaultWait, which Tick counts down by
// one per tick, so at 100 ticks a second the longest wait is 30 seconds.
constexpr int32_t MaxSlotWait = 3000;

// Indexed by meal number, in the same order that MealLayout uses: 0, 1, 2.
const char* const MealDefines[] = { "Breakfast", "Lunch", "Dinner" };

// Any meal other than 1 or 2 falls back to breakfast. The returned reference points into the
// record, so the record must outlive its use.
const std::string& MealLayout(const LevelDef& record, int32_t meal)
{
    if (meal == 1)
        return record.layoutFileLunch;
    if (meal == 2)
        return record.layoutFileDinner;
    return record.layoutFileBreakfast;
}

} // namespace

bool Board::LoadLevelForPlay(int32_t index)
{
    LevelParser& parser = host.GetLevelParser();
    ItemCatalog& catalog = GetItemCatalog();
    parser.SetMenu(&catalog);
    BoardProfile* profile = GetProfile();
    // PrepareMenu sets PruneLevel only in some modes, so it has to be cleared here or the value of
    // the previously loaded level would remain.
    PruneLevel = -1;
    levelProgress = -1;
    newStationNames.clear();
    if (profile == nullptr)
        return parser.FailWithLocation(DualString("A level needs a player: no player profile is chosen."));
    if (index < 0 || index >= parser.GetLevelCount())
        return parser.FailWithLocation(FormatString("Level not found: %d", index));

    // A copy, so that the changes made below to layoutFile and pruneByLayout stay out of the
    // parser's own level table.
    loadRecord = *parser.GetLevelDef(index);
    GetOrderState().currentBag = nullptr;
    StationExtrasFlag = loadRecord.specialDraw != 1;
    parser.ClearDefines();
    // The layout file tests the same defines as the customer file.
    std::vector<std::string> defines;
    const auto define = [&parser, &defines](const std::string& name) {
        parser.AddDefine(name);
        defines.push_back(name);
    };
    const bool endlessLevel = loadRecord.mode == LevelMode::Challenge || loadRecord.mode == LevelMode::Relax;
    // Campaign levels cycle through the meals by index: level 4 gives 4 % 3 = 1, which defines
    // "Lunch". A record that prunes by layout defines "All" instead.
    if (loadRecord.mode == LevelMode::Adventure)
        define(loadRecord.pruneByLayout ? "All" : MealDefines[index % 3]);
    if (endlessLevel) {
        BoardRunRecord& run = profile->GetRunRecord();
        // A negative round would give a negative remainder below and index outside MealDefines.
        run.round = std::max(run.round, 0);
        const int32_t option = profile->GetMealOption();
        // Option 3 rotates with the round, so round 5 serves meal 2, dinner. Other options are
        // clamped to a valid meal.
        const int32_t meal = option == 3 ? run.round % 3 : std::clamp(option, 0, 2);
        if (profile->GetAllMeals()) {
            define("All");
            loadRecord.pruneByLayout = true;
        } else {
            define(MealDefines[meal]);
        }
        // With all meals on, the layout still follows the single meal worked out above; only the
        // define and the pruning differ.
        loadRecord.layoutFile = MealLayout(loadRecord, meal);
    }
    if (!IsDataRelativeName(loadRecord.customerFile))
        return parser.FailWithLocation(DualString("Customer file outside the data folder: " + loadRecord.customerFile));

    const std::string levels = host.GetDataFolder() + "levels/";
    parser.SetCurrentLevel(&loadRecord);
    if (!parser.LoadCustomerFile(levels + loadRecord.customerFile))
        return false;
    // The customer file's Level element may change the record for this load.
    level.Assign(parser.GetCurrentLevel());
    // Checked only now because the customer file may have changed the value. Zero would stop the
    // seating: Tick acts on a countdown only while it is above 0, and defaultWait is what restarts
    // it.
    if (level.slotWaitMin < 1 || level.slotWaitMin > MaxSlotWait)
        return parser.FailWithLocation(
            FormatString("SlotWaitMin must be 1 to %d, not %d", MaxSlotWait, level.slotWaitMin));
    if (!parser.SelectCustomerRoot(level.customerId))
        return false;

    int32_t menuCount = std::numeric_limits<int32_t>::max();
    // Must come before ActivateChosenItems, which reads the active list that this call selects.
    PrepareMenu(parser, level, index);
    if (level.mode == LevelMode::Test && level.testLevelNum > 0)
        menuCount = level.testLevelNum;
    levelProgress = PruneLevel;
    // True only for the first campaign's next unplayed level; a replay or another mode does not
    // make its machines blink.
    const bool newLevel = level.mode == LevelMode::Adventure && profile->GetCampaignIndex() == 0 &&
                          index == profile->GetLevel();

    std::unique_ptr<LayoutReader> layout = host.CreateLayoutReader(*this);
    if (layout) {
        if (!IsDataRelativeName(level.layoutFile))
            return parser.FailWithLocation(DualString("Layout file outside the data folder: " + level.layoutFile));
        for (const std::string& name : defines)
            layout->AddDefine(name);
        layout->SetActiveLayout(level.activeLayout);
        // A record that names its active layout is taken as it is, and a Test level without a
        // number leaves the stations unfiltered. In the other cases the chosen menu items decide
        // which stations are active.
        if (level.activeLayout.empty() && !(level.mode == LevelMode::Test && level.testLevelNum <= 0)) {
            layout->AddActiveStation("nothing");
            ActivateChosenItems(*layout);
        }
        if (!layout->Read(levels + level.layoutFile))
            return parser.FailWithLocation(layout->ErrorText());
    }

    // Reads level.mode and level.initCustomerDelay, so level must already be assigned. It also
    // starts the countdown to the first customer.
    SetCustomerSlotCount(static_cast<int32_t>(level.customerSlots));
    defaultWait = level.slotWaitMin;

    MenuChoices& choices = profile->GetItemChoices();
    if (layout) {
        // A set, because several stations can share a type: three stations of one type count once.
        // Type 0 is left out.
        std::set<int32_t> kinds;
        for (const RefPtr<Station>& station : stations) {
            if (station->typeId != 0)
                kinds.insert(station->typeId);
        }
        catalog.PruneMenuByLayout(choices, kinds);
    } else {
        // Without a layout the stations are unknown; the whole menu stands.
        catalog.ApplyLevelMenu(choices, menuCount);
    }

    // Stands between settling the menu and drawing customers: it hands the parser the featured
    // item and may take cheese off the catalog, and both have to be in place for the draw.
    SelectFeaturedItem(parser, level, index);
    if (!QueueDrawnCustomers(parser, !endlessLevel, false))
        return false;
    // The names were noted while the last menu item was activated. A name the finished layout does
    // not hold is skipped, and the board's own flag starts the sound in Tick.
    if (newLevel && layout) {
        for (const std::string& name : newStationNames) {
            if (Station* station = layout->FindStation(name)) {
                station->introBlink = true;
                introBlink = true;
            }
        }
    }
    return true;
}

// Selects the item list the level plays with and, where a limit applies, sets PruneLevel. The
// profile is dereferenced without a check, so the caller must have made sure there is one.
void Board::PrepareMenu(LevelParser& parser, const LevelDef& record, int32_t index)
{
    BoardProfile& profile = *GetProfile();
    MenuChoices& choices = profile.GetItemChoices();
    ItemCatalog& catalog = GetItemCatalog();
    const int32_t n = LevelsPerStage * record.numberInStage;
    switch (record.mode) {
    case LevelMode::Relax:
    case LevelMode::Challenge:
        // A Relax player who has reached level n replays the menu of that point. Otherwise, and
        // for every Challenge, the mode's own list is used, or a copy of the saved list when the
        // mode has none. Working in scratch leaves the saved list unchanged.
        if (record.mode == LevelMode::Relax && profile.GetLevel() >= n) {
            choices.BeginReplay(n);
        } else {
            const std::vector<uint8_t>* modeList = parser.FindModeItems(record.modeItems);
            choices.scratch = modeList != nullptr ? *modeList : choices.saved;
            choices.useScratch = true;
        }
        PruneLevel = n - 1;
        break;
    case LevelMode::Adventure:
        // The second campaign offers the whole menu, and PruneLevel stays at -1.
        if (profile.GetCampaignIndex() == 1) {
            catalog.SelectAllItems(choices);
        } else {
            choices.BeginReplay(index + 1);
            PruneLevel = index + 1;
        }
        break;
    case LevelMode::Test:
        if (record.testLevelNum <= 0) {
            catalog.SelectAllItems(choices);
        } else {
            choices.useScratch = true;
            choices.scratch.clear();
            catalog.AssignLevelItems(choices, record.testLevelNum);
        }
        break;
    }
}

// A forced item wins over the saved choice, which counts only on the first campaign's next level.
// In other cases the parser's featured item is left as it was.
void Board::SelectFeaturedItem(LevelParser& parser, const LevelDef& record, int32_t index)
{
    BoardProfile& profile = *GetProfile();
    int32_t choice = -1;
    if (forcedFeaturedItem >= 0)
        choice = forcedFeaturedItem;
    else if (record.mode == LevelMode::Adventure && profile.GetCampaignIndex() == 0 && index == profile.GetLevel())
        choice = profile.GetLevelItemChoice(index);
    else
        return;
    ItemCatalog& catalog = GetItemCatalog();
    const MenuItemInfo* entry = catalog.GetItemInfo(choice);
    // A choice without a catalog entry clears the featured item, unlike the early return above,
    // which does not touch it.
    if (entry == nullptr) {
        parser.SetFeaturedItem(nullptr);
        return;
    }
    FeaturedEntry featured;
    featured.catalogCategory = entry->category;
    featured.name = entry->name;
    featured.mainType = entry->mainType;
    featured.typeList = entry->keyTypes;
    featured.category = entry->pool;
    parser.SetFeaturedItem(&featured);
    // A featured donut, by its pool or by its type, should not share its orders with cheese.
    if (entry->pool == DonutPool || entry->mainType == ItemType::Donut)
        catalog.RemoveAvailable(ItemType::Cheese, DonutPool);
}

void Board::ActivateChosenItems(LayoutReader& layout)
{
    const std::vector<uint8_t>& active = GetProfile()->GetItemChoices().Active();
    // Only the last item of the list is treated as new: with four items, the one at index 3 has
    // its stations noted for the blink.
    for (size_t i = 0; i < active.size(); ++i)
        ActivateMenuItem(layout, active[i], i + 1 == active.size());
    ActivateName(layout, "workstation", false);
}

void Board::ActivateMenuItem(LayoutReader& layout, int32_t entryIndex, bool noteNew)
{
    const MenuItemInfo* entry = GetItemCatalog().GetItemInfo(entryIndex);
    if (entry == nullptr)
        return;
    if (entry->extraCode == 1 || entry->extraCode == 3)
        ActivateName(layout, "tipmeter", noteNew);
    else if (entry->extraCode == 2)
        ActivateName(layout, "samples", noteNew);
    else if (entry->extraCode == 18)
        ActivateName(layout, "milkshake", noteNew);
    ActivateStationType(layout, entry->requiredStation, noteNew);
    ActivateStationType(layout, entry->stations[0], noteNew);
    // With anyStation set, the first station is enough and the other two alternatives stay
    // inactive.
    if (!entry->anyStation) {
        ActivateStationType(layout, entry->stations[1], noteNew);
        ActivateStationType(layout, entry->stations[2], noteNew);
    }
}

void Board::ActivateStationType(LayoutReader& layout, int32_t stationType, bool noteNew)
{
    for (const char* name : GetMachineKindInfo(stationType).layoutIds) {
        if (name != nullptr)
            ActivateName(layout, name, noteNew);
    }
}

void Board::ActivateName(LayoutReader& layout, const std::string& name, bool noteNew)
{
    // The call stands first in the condition so that the name is activated even when noteNew is
    // false.
    if (layout.AddActiveStation(name) && noteNew)
        newStationNames.push_back(name);
}

// Both the draw and the building of customers finish before the queue is touched, so a failed draw
// leaves the queue as it was. A refill appends to the queue, while a level load replaces it.
bool Board::QueueDrawnCustomers(LevelParser& parser, bool storyMode, bool endlessRefill)
{
    CustomerList drawn;
    if (endlessRefill) {
        if (!parser.DoEvalCurCustomer(drawn, level.seed))
            return false;
        LevelParser::ApplyMimicOrders(drawn);
    } else if (!parser.DrawLevelCustomers(drawn, level.seed, storyMode)) {
        return false;
    }
    if (drawn.empty()) {
        if (storyMode)
            return parser.FailWithLocation(DualString("Need customers"));
        // An endless level whose kitchen can make none of its orders still opens, with nobody
        // queued; its refill keeps trying and finds nobody either.
        if (!endlessRefill) {
            queue.clear();
            return true;
        }
        return false;
    }
    std::vector<RefPtr<Customer>> made;
    made.reserve(drawn.size());
    for (const DrawnCustomer& source : drawn) {
        RefPtr<Customer> customer(new Customer());
        customer->definition = source.definition;
        customer->shakeDrinkRestriction = source.shakeDrinkRestriction;
        customer->sideSnackRestriction = source.sideSnackRestriction;
        customer->snackFlairRestriction = source.snackFlairRestriction;
        customer->sundaeShakeRestriction = source.sundaeShakeRestriction;
        for (const OrderList& order : source.orders) {
            for (const OrderPiece& piece : order)
                customer->AddOrderItem(*piece.item, piece.featured);
        }
        // A time entry without exactly three values gives no patience and the customer keeps its
        // own; every total the customer files give is at least 5, as their reader refuses less.
        if (source.patience > 0)
            customer->SetPatience(source.patience, source.waitReduction);
        if (source.meterStyle.has_value())
            customer->SetMeterStyle(*source.meterStyle);
        if (source.kind >= 0)
            customer->kind = CustomerKindFromNumber(source.kind);
        // A Mimic orders what the customer in front of it ordered, but a copy of a dog-bag order
        // that holds only the dog's item would leave it nothing to order; it keeps the drawn one.
        if (customer->GetKindInfo().rules.copiesOrderInFront && !made.empty()) {
            // Saved before the copy because CopyOrderFrom replaces the orders, and they are needed
            // again if the copied first order turns out empty.
            std::vector<OrderEntry> drawnOrder = customer->firstOrder;
            std::vector<OrderEntry> drawnSecond = customer->secondOrder;
            customer->CopyOrderFrom(*made.back());
            if (customer->firstOrder.empty()) {
                // The drawn order came from the same copy of the items; customers share none.
                for (std::vector<OrderEntry>* order : { &drawnOrder, &drawnSecond }) {
                    for (OrderEntry& entry : *order)
                        entry.item = entry.item->Clone();
                }
                customer->firstOrder = std::move(drawnOrder);
                customer->secondOrder = std::move(drawnSecond);
            }
        }
        made.push_back(customer);
    }
    if (!endlessRefill)
        queue.clear();
    for (const RefPtr<Customer>& customer : made) {
        queue.push_back(customer);
        customer->OnAddedToBoard(*this);
    }
    if (endlessRefill)
        generatedCustomers += static_cast<int32_t>(made.size());
    return true;
}

// Called by Tick while the endless queue is short; false makes Tick wait before trying again. The
// power-up flags are cleared because new customers give withdrawn power-ups a use again.
bool Board::GenerateCustomerOrder()
{
    LevelParser& parser = host.GetLevelParser();
    if (parser.FindCustomer(level.customerId) == nullptr)
        return false;
    ClearPowerupFlags();
    GetOrderState().currentBag = nullptr;
    return QueueDrawnCustomers(parser, false, true);
}

} // namespace Vorn
