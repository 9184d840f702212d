/*
 * Loads the generated level data through the game's own parsers, draws the customers of its
 * levels, and collects what breaks the plan as fault texts. CheckLevelSet drives it: it installs
 * the coordinate table, checks layouts and named dishes, builds the catalogue, then for two kinds
 * of player makes a menu, a kitchen and a queue per level. The order matters, since PrepareMenu
 * sets the menu and PruneLevel, PrepareKitchen cuts that menu and fills Checker::kinds, and the
 * order checks read those kinds. The coordinate table, the catalogue, PruneLevel and the random
 * generator are program-wide state that these steps share. The checks of tip meters, goals,
 * introductions and mode menus return their own findings, which the driver or CheckStoryLevel
 * turns into faults.
 */
#include "tools/datagen/LevelCheck.h"

#include "tools/datagen/KitchenLoad.h"
#include "tools/datagen/LayoutCheck.h"
#include "tools/datagen/LayoutFiles.h"
#include "tools/datagen/LevelSet.h"
#include "tools/datagen/Output.h"
#include "tools/datagen/PickPaths.h"

#include "game/app/QuorvaneProfile.h"
#include "game/items/core/ComplexItem.h"
#include "game/items/core/Item.h"
#include "game/items/core/ItemCoords.h"
#include "game/items/core/ItemTypes.h"
#include "game/items/dishes/ItemCombiner.h"
#include "game/items/drawing/CustomerKinds.h"
#include "game/items/drawing/GameState.h"
#include "game/items/drawing/GameStrings.h"
#include "game/items/menu/MenuCatalog.h"
#include "game/levels/CoordParser.h"
#include "game/levels/LevelParser.h"
#include "game/levels/MenuPrototypes.h"
#include "game/levels/OrderNodes.h"
#include "game/screens/BeginLevelScreen.h"

#include "VornAppFramework/base/TwisterRandom.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace Vorn::datagen {

namespace {

// The first three stand at their meal numbers 0 to 2, and "All" stands at 3, which equals
// MealCount. PrepareKitchen tells a single meal from all meals by that position, so the order must
// stay.
const char* const MealDefines[] = { "Breakfast", "Lunch", "Dinner", "All" };

// The entries of a drawn customer's meal: a dog's biscuit comes beside its walker's (and a Mimic
// behind the walker copies the meal without it).
size_t MealEntries(const DrawnCustomer& customer)
{
    // The biscuit is looked for just at the end of the first order. A first order of 3 pieces
    // ending in a biscuit and a second order of 2 give 3 + 2 - 1 = 4 entries.
    const OrderList& first = customer.orders[0];
    const bool dog = !first.empty() && first.back().item->type == ItemType::DogBiscuit;
    return first.size() + customer.orders[1].size() - (dog ? 1 : 0);
}

// The kitchen station a type comes from, for the difficulty table.
const char* StationOf(int32_t type)
{
    // Both ends of a range belong to it. Types below 92 and from 153 to 245 fall through to
    // nullptr, which callers take as no station to count.
    if (type >= 92 && type <= 99)
        return "sodas";
    if (type >= 100 && type <= 105)
        return "fryer";
    if (type >= 106 && type <= 117)
        return "shakes";
    if (type >= 118 && type <= 123)
        return "ice cream";
    if (type >= 124 && type <= 130)
        return "cereal";
    if (type >= 131 && type <= 136)
        return "drinks";
    if (type >= 137 && type <= 139)
        return "toaster";
    if (type >= 140 && type <= 144)
        return "pots";
    if (type >= 145 && type <= 149)
        return "oven";
    if (type >= 150 && type <= 152)
        return "soups";
    if (type >= 246)
        return "workstation";
    return nullptr;
}

// Gathers what a level's orders touch, for the table's last two columns. Sets are used so that a
// repeated dish or station counts once.
struct QueueFacts {
    // The types ordered directly, simple items as well as dishes; the parts of a dish are not
    // entered here.
    std::set<int32_t> dishes;
    // Group names from StationOf, not layout ids; the parts of a dish add theirs too.
    std::set<std::string> stations;
};

// Whose menu choices the levels are drawn under.
enum class Chooser {
    // A new player who takes what the catalogue offers at each level, as the game assigns it.
    NewPlayer,
    // A player who has chosen every item of the catalogue.
    EveryItem,
};

const char* ChooserName(Chooser chooser)
{
    return chooser == Chooser::NewPlayer ? "a new player's menu" : "every item on the menu";
}

// The level's menu as the level reader makes it for the player, not yet applied; sets PruneLevel
// as the level reader does.
void PrepareMenu(ItemCatalog& catalog, LevelParser& game, QuorvaneProfile& player, Chooser chooser,
                 const LevelDef& level, bool expert)
{
    // A reference into the player, so what is set here stays in the profile for PrepareKitchen and
    // for later levels.
    MenuChoices& choices = player.itemChoices;
    // The number of story levels up to the end of the restaurant that the endless level's number
    // names: number 2 gives two restaurants' worth.
    const int32_t modeLevels = LevelsPerRestaurant * level.numberInStage;
    // Expert campaign levels take this branch for both choosers, so a new player's menu makes no
    // difference to them.
    if (chooser == Chooser::EveryItem || (expert && level.mode == LevelMode::Adventure)) {
        catalog.SelectAllItems(choices);
        // Expert levels get -1 instead of a level number. The others get their number counted from
        // 1, so index 0 becomes 1.
        PruneLevel = expert ? -1 : level.levelIndex + 1;
    } else if (level.mode == LevelMode::Adventure) {
        player.BeginReplay(level.levelIndex + 1);
        PruneLevel = level.levelIndex + 1;
    } else if (level.mode == LevelMode::Relax && player.GetLevel() >= modeLevels) {
        // A player who has come far enough replays the menu held at that point; PruneLevel is one
        // less than the level replayed.
        player.BeginReplay(modeLevels);
        PruneLevel = modeLevels - 1;
    } else {
        // Reached by challenge levels, and by relax levels the player's own progress does not
        // cover yet. A mode list that is not found falls back to the saved choices.
        const std::vector<uint8_t>* modeList = game.FindModeItems(level.modeItems);
        choices.scratch = modeList != nullptr ? *modeList : choices.saved;
        // The list goes into scratch and leaves saved as it was, so the player's own choices are
        // still there for the levels checked next.
        choices.useScratch = true;
        PruneLevel = modeLevels - 1;
    }
}

// Holds what the checks of one run share: the fault list, the machines of the present kitchen, and
// the records kept for the table and the introductions. The fault list belongs to the caller and
// must outlive the object.
class Checker {
public:
    Checker(const std::string& folder, std::vector<std::string>& faultList) : data(folder), faults(faultList) {}

    // Recording a fault does not stop anything; each check decides for itself whether it can go
    // on.
    void Fault(const std::string& text) { faults.push_back(text); }

    // The data folder is joined on without a separator, so it must come with its closing slash.
    std::string Levels(const std::string& name) const { return data + "levels/" + name; }

    // Every item must be a real type with a price; a dish must hold parts its class accepts. Every
    // entry costs OrderEntryPrice (a snack tray with a side one more), and a campaign level's orders
    // hold exactly their planned entries, so that its takings do not hang on the player's menu.
    void CheckOrders(const std::string& where, const CustomerList& customers, int32_t maxEntries, QueueFacts& facts,
                     bool exact = false, int32_t mostDearer = 1)
    {
        // With exact set, maxEntries is the floor as well as the ceiling: for a plan of 3, an
        // order of 2 entries passes without exact and is a fault with it. Endless levels use the
        // looser form.
        for (const DrawnCustomer& customer : customers) {
            const size_t entries = MealEntries(customer);
            if (entries == 0 || entries > static_cast<size_t>(maxEntries) || (exact && entries != static_cast<size_t>(maxEntries)))
                Fault(where + ": an order of " + std::to_string(entries) + " entries");
            CheckPrices(where, customer, mostDearer);
            // The bound itself passes: 800 is accepted and 799 is not.
            if (customer.patience < 800)
                Fault(where + ": patience " + std::to_string(customer.patience) + " below 800");
            // Both of the customer's orders are walked, and a dog's biscuit, left out of the entry
            // count, is checked here like the other pieces.
            for (const OrderList& order : customer.orders) {
                for (const OrderPiece& piece : order)
                    CheckItem(where, *piece.item, facts);
            }
        }
    }

    // The level's kitchen as the level reader places it for the menu (the level's station list,
    // or the stations the menu's entries activate), and the menu cut to it as the board cuts it.
    bool PrepareKitchen(ItemCatalog& catalog, MenuChoices& choices, const LevelDef& level, const std::string& layoutFile,
                        const char* define, const std::string& where)
    {
        // Stays empty when the level names its own station list; LoadKitchen then has that list's
        // name to go by.
        std::vector<std::string> names;
        if (level.activeLayout.empty()) {
            // A set, because several menu entries may need the same machine and each id should be
            // passed once.
            std::set<std::string> ids = { "nothing", "workstation" };
            for (const uint8_t index : choices.Active()) {
                if (const MenuItemInfo* entry = catalog.GetItemInfo(index))
                    AddActivatedStationIds(*entry, ids);
            }
            names.assign(ids.begin(), ids.end());
        }
        LoadedKitchen kitchen;
        std::string error;
        // Emptied before loading, so that a kitchen that does not load cannot leave the previous
        // level's machines behind.
        kinds.clear();
        // On failure the caller gets false and skips the level's draws, as there is no kitchen to
        // hold the orders against.
        if (!LoadKitchen(data, layoutFile, define, level.activeLayout, names, kitchen, error)) {
            Fault(where + ": " + error);
            return false;
        }
        kinds = kitchen.kinds;
        // A kitchen of one meal that its level's menu activates holds every station that meal's
        // choices need, so that no choice drops off the menu.
        const int32_t meal = static_cast<int32_t>(std::find(std::begin(MealDefines), std::end(MealDefines), std::string(define)) -
                                                  std::begin(MealDefines));
        // "Lunch" is found at 1 and passes the test, while "All" is found at 3 and does not: an
        // all-meal kitchen holds the other meals' machines only as far as they fit.
        if (level.activeLayout.empty() && meal < MealCount) {
            // Has to run before PruneMenuByLayout below, which cuts from the menu the very entries
            // this looks for.
            for (const int32_t index : ChoicesWithoutStations(catalog, choices, meal, kinds))
                Fault(where + ": " + layoutFile + " lacks the stations of menu entry " + std::to_string(index));
        }
        LayoutScan scan;
        // Reads the same layout a second time by another route and compares the sets of machine
        // kinds. A scan that cannot be read and one that finds other machines give the same fault.
        if (!ScanLayout(Levels(layoutFile), { define }, level.activeLayout, names, scan, error) || scan.PlacedKinds() != kinds)
            Fault(where + ": the check reads other machines in " + layoutFile + " than the game's layout reader places");
        // Comes last, so that the customers drawn next order from a menu already cut to this
        // kitchen.
        catalog.PruneMenuByLayout(choices, kinds);
        return true;
    }

    // Each entry of the order costs OrderEntryPrice; at most mostDearer of them a unit more.
    void CheckPrices(const std::string& where, const DrawnCustomer& customer, int32_t mostDearer)
    {
        // Counts the entries that cost exactly one unit more. A price outside the two allowed
        // values is a fault of its own and does not count here.
        int32_t dearer = 0;
        for (const OrderList& order : customer.orders) {
            for (const OrderPiece& piece : order) {
                const int32_t price = piece.item->GetPrice();
                dearer += price == OrderEntryPrice + 1 ? 1 : 0;
                if (price != OrderEntryPrice && price != OrderEntryPrice + 1)
                    Fault(where + ": an order of type " + std::to_string(piece.item->type) + " costs " + std::to_string(price));
            }
        }
        // A limit of 0 forbids the dearer entry altogether; story levels pass 0 at breakfast and
        // dinner.
        if (dearer > mostDearer)
            Fault(where + ": an order of " + std::to_string(dearer) + " dearer entries");
    }

    void CheckItem(const std::string& where, Item& item, QueueFacts& facts)
    {
        // ItemTypeNone means the kitchen can make the whole item. Otherwise the fault names the
        // first type it lacks, and the checks below still run, so the item is counted in the
        // facts.
        const int32_t missing = FirstUnmakeableType(item, kinds, *coordsTable);
        if (missing != ItemTypeNone)
            Fault(where + ": an order of type " + std::to_string(item.type) + " needs type " + std::to_string(missing) +
                  ", which this kitchen cannot make");
        // Stands before the table lookup, which goes by the type and needs a real one.
        if (!IsItemType(item.type) || item.type == ItemTypeNone) {
            Fault(where + ": an order of no item");
            return;
        }
        facts.dishes.insert(item.type);
        // Types outside StationOf's ranges give no name and add nothing.
        if (const char* station = StationOf(item.type))
            facts.stations.insert(station);
        const ItemCoords& coords = coordsTable->Get(item.type);
        if (!item.IsComplex()) {
            // Just simple items need a price of their own in the table; what a dish costs is
            // checked through GetPrice in CheckPrices.
            if (coords.price <= 0)
                Fault(where + ": type " + std::to_string(item.type) + " has no price");
            return;
        }
        // The cast rests on the IsComplex test above, which has already returned for simple items.
        auto& dish = static_cast<ComplexItem&>(item);
        // One part alone does not make a dish; with two or more, the class's own IsValid decides.
        if (dish.children.size() < 2 || !dish.IsValid())
            Fault(where + ": dish " + std::to_string(item.type) + " cannot be made (" +
                  std::to_string(dish.children.size()) + " parts)");
        // Goes one level deep: the stations of the direct parts are counted, not those of parts
        // within parts.
        for (const RefPtr<Item>& child : dish.children) {
            if (const char* station = StationOf(child->type))
                facts.stations.insert(station);
        }
    }

    // No machine of the kitchen stands the whole level without an order that needs it: each one,
    // taken away, leaves some order unmakeable. Held in the first restaurant, whose orders grow to
    // meals as its machines come.
    void CheckMachinesUsed(const std::string& where, const CustomerList& customers)
    {
        // Tries the kitchen once without each machine. With kinds 5 and 9, taking 5 away leaves 9
        // alone, and an order that then lacks a type proves 5 is needed. This tells something only
        // if the full kitchen can make the orders, which CheckOrders tests first.
        for (const int32_t machine : kinds) {
            std::set<int32_t> without = kinds;
            without.erase(machine);
            // One order is enough; once it is found, the short-circuit spares the remaining orders
            // the test.
            bool needed = false;
            for (const DrawnCustomer& customer : customers) {
                for (const OrderList& order : customer.orders) {
                    for (const OrderPiece& piece : order)
                        needed = needed || FirstUnmakeableType(*piece.item, without, *coordsTable) != ItemTypeNone;
                }
            }
            if (!needed)
                Fault(where + ": no order needs the machine of kind " + std::to_string(machine));
        }
    }

    // Reads a customer file under exactly one define, and reports a failure with the parser's own
    // text.
    bool LoadCustomers(LevelParser& parser, const std::string& file, const char* define)
    {
        // Defines stay in the parser between loads, so the last meal's must go before the next is
        // added, or the file would be read under both.
        parser.ClearDefines();
        parser.AddDefine(define);
        if (parser.LoadCustomerFile(Levels(file)))
            return true;
        Fault(parser.GetErrorText().ToNarrowString());
        return false;
    }

    std::string data;
    std::vector<std::string>& faults;
    // Must be set before CheckItem or CheckMachinesUsed runs. CheckPicksOrdered leaves it null,
    // which works because CheckPicks looks at entries and prices alone.
    const ItemCoordsTable* coordsTable = nullptr;
    // The customer kinds each story level draws for a new player, by level index.
    std::vector<std::vector<int32_t>> storyKinds;
    // On during the new player's round. It also switches on the check that the first restaurant's
    // machines are used.
    bool recordKinds = false;
    // The machines of the level being checked.
    std::set<int32_t> kinds;
    // The rows of the present round; CheckLevelSet starts it afresh for each chooser.
    std::string table;
};

// Expects Game.xml to hold the story levels first, then a challenge and then a relax level for
// each restaurant, and GameExp.xml to hold the story's count. Goals are stored as negative
// percentages: an earning goal of -40 with an expert goal of -60 passes, as 40 < 60 and 60 <= 150,
// while the two swapped do not.
void CheckStructure(Checker& check, LevelParser& game, LevelParser& expert)
{
    const int32_t story = RestaurantCount * LevelsPerRestaurant;
    if (game.GetLevelCount() != story + 2 * RestaurantCount)
        check.Fault("Game.xml holds " + std::to_string(game.GetLevelCount()) + " levels");
    if (expert.GetLevelCount() != story)
        check.Fault("GameExp.xml holds " + std::to_string(expert.GetLevelCount()) + " levels");
    for (int32_t i = 0; i < game.GetLevelCount(); ++i) {
        const LevelDef& level = *game.GetLevelDef(i);
        const std::string where = "Game.xml level " + std::to_string(i + 1);
        const bool isStory = i < story;
        // Story stages count from 1 by whole restaurants. If a restaurant had 15 levels, index 20
        // would give 20 / 15 + 1 = stage 2. The two endless blocks have the fixed stages 12 and
        // 13.
        const int32_t stage = isStory ? i / LevelsPerRestaurant + 1 : i < story + RestaurantCount ? 12 : 13;
        const LevelMode mode =
            isStory ? LevelMode::Adventure : i < story + RestaurantCount ? LevelMode::Challenge : LevelMode::Relax;
        if (level.stage != stage || level.mode != mode)
            check.Fault(where + ": wrong stage or mode");
        // Asked of challenge levels here; a relax level's list is compared by name in
        // CheckModeLists.
        if (level.mode == LevelMode::Challenge && game.FindModeItems(level.modeItems) == nullptr)
            check.Fault(where + ": no mode items");
        // The wait is in ticks of a hundredth of a second, so 3000 is half a minute. A meter size
        // below 1 would make the tip meter's reckoning meaningless.
        if (level.customerSlots < 1 || level.customerSlots > 4 || level.slotWaitMin < 1 || level.slotWaitMin > 3000 ||
            level.tipMeterFull < 1)
            check.Fault(where + ": a value out of range");
        // Strictly ascending: two medals at the same score are a fault.
        if (!(level.medalBronze < level.medalSilver && level.medalSilver < level.medalGold))
            check.Fault(where + ": medals do not ascend");
        // The expert goal asks for the practised player's best, up to every customer at five
        // hearts (one and a half times the orders' prices).
        if (isStory && !(level.earningGoal < 0 && level.expertGoal < 0 && -level.earningGoal < -level.expertGoal &&
              -level.expertGoal <= 150))
            check.Fault(where + ": goals out of range");
        // The first eight story levels may do without power-ups. From index 8, the ninth level,
        // the first frequency must be above zero.
        if ((i >= 8 || !isStory) && level.powerupFreqs[0] <= 0)
            check.Fault(where + ": no power-ups");
    }
    // Expert levels must name a station list of their own, since PrepareKitchen would otherwise
    // place the stations of the player's menu.
    for (int32_t i = 0; i < expert.GetLevelCount(); ++i) {
        const LevelDef& level = *expert.GetLevelDef(i);
        if (level.mode != LevelMode::Adventure || level.stage != i / LevelsPerRestaurant + 1 || level.activeLayout.empty())
            check.Fault("GameExp.xml level " + std::to_string(i + 1) + ": wrong stage, mode or active layout");
    }
}

// Draws one story or expert level twice with its seed: the same queue both times, of the
// planned size, every order makeable.
void CheckStoryLevel(Checker& check, LevelParser& parser, LevelDef& level, bool expert, const char* menuName)
{
    // Turns the running index into a restaurant and a level number, both from 1, as the planning
    // functions take them: the first index of the second restaurant becomes restaurant 2, number
    // 1.
    const int32_t restaurant = level.levelIndex / LevelsPerRestaurant + 1;
    const int32_t number = level.levelIndex % LevelsPerRestaurant + 1;
    const std::string where = std::string(expert ? "GameExp.xml" : "Game.xml") + " level " +
                              std::to_string(level.levelIndex + 1) + " (" + menuName + ")";
    // Keeps the value PrepareMenu left, so that both passes start from it whatever the drawing
    // does to the global.
    const int32_t pruneLevel = PruneLevel;
    std::vector<std::vector<int32_t>> firstTypes;
    QueueFacts facts;
    size_t queued = 0;
    // Each pass reads the customer file anew and seeds the generator alike, so a difference
    // between the two queues comes from the drawing itself.
    for (int pass = 0; pass < 2; ++pass) {
        // Meals follow each other from level to level: index 4 gives 4 % 3 = 1, lunch.
        if (!check.LoadCustomers(parser, level.customerFile, MealDefines[level.levelIndex % 3]))
            return;
        parser.SetCurrentLevel(&level);
        PruneLevel = pruneLevel;
        // The level's seed fixes the orders; the queue's shuffle and spacing draw from the
        // program's generator, which the game seeds once at start-up.
        SRand(1);
        CustomerList customers;
        // The draw needs a selected root, and the short-circuit keeps it from running without one.
        const bool drawn = parser.SelectCustomerRoot(level.customerId) && parser.DrawLevelCustomers(customers, level.seed, true);
        if (!drawn) {
            check.Fault(where + ": " + parser.GetErrorText().ToNarrowString());
            return;
        }
        if (customers.size() != static_cast<size_t>(PlannedCustomers(restaurant, number, expert)))
            check.Fault(where + ": " + std::to_string(customers.size()) + " customers queued");
        // One list per customer, so that the borders between customers are compared too: types 1,
        // 2 and then 3 differ from 1 and then 2, 3. The second order is not part of the
        // comparison.
        std::vector<std::vector<int32_t>> types;
        for (const DrawnCustomer& customer : customers) {
            types.emplace_back();
            for (const OrderPiece& piece : customer.orders[0])
                types.back().push_back(piece.item->type);
        }
        if (pass == 0 && check.recordKinds && !expert) {
            // Grows to reach this index and never shrinks; a level whose draw failed keeps an
            // empty list.
            check.storyKinds.resize(std::max(check.storyKinds.size(), static_cast<size_t>(level.levelIndex) + 1));
            for (const DrawnCustomer& customer : customers)
                check.storyKinds[static_cast<size_t>(level.levelIndex)].push_back(customer.kind);
        }
        // The checks run on the first pass; the second serves the comparison alone.
        if (pass == 0) {
            // Only a lunch orders the dearer dish (PlannedTakings).
            check.CheckOrders(where, customers, PlannedMaxEntries(restaurant, number, expert), facts, true,
                              level.levelIndex % MealCount == 1 ? 1 : 0);
            // The sum over both orders of each customer at full price, which CheckTipMeter turns
            // into expected tips.
            int32_t takings = 0;
            for (const DrawnCustomer& customer : customers) {
                for (const OrderList& order : customer.orders) {
                    for (const OrderPiece& piece : order)
                        takings += piece.item->GetPrice();
                }
            }
            const std::string meter = CheckTipMeter(level.tipMeterFull, level.tipMeterDec, takings,
                                                    static_cast<int32_t>(customers.size()), level.slotWaitMin);
            if (!meter.empty())
                check.Fault(where + ": " + meter);
            // Limited to the new player's story levels in the first restaurant, the one place
            // where the rule is held.
            if (check.recordKinds && !expert && restaurant == 1)
                check.CheckMachinesUsed(where, customers);
            firstTypes = types;
            queued = customers.size();
        } else if (types != firstTypes) {
            check.Fault(where + ": the seed does not give the same queue twice");
        }
    }
    // The widths add up to 69 characters and a line end, matching the header in CheckLevelSet. A
    // very long level name is cut by snprintf instead of running past the buffer.
    char row[160];
    std::snprintf(row, sizeof row, "%-30s %-10s %9zu %8zu %8zu\n", level.name.c_str(), expert ? "Expert" : "Story",
                  queued, facts.dishes.size(), facts.stations.size());
    check.table += row;
}

// Draws an endless level's first batch and five refills under each meal (its own kitchen) and under
// all meals (each meal's kitchen); prepare makes the level's menu afresh for each kitchen.
template <typename Prepare>
void CheckModeLevel(Checker& check, LevelParser& parser, LevelDef& level, const char* menuName, Prepare prepare)
{
    // A single meal uses its own kitchen and "All" goes through the three meals' kitchens, so a
    // level that passes is checked in 3 + 3 = 6 kitchens with 6 batches each.
    for (const char* define : MealDefines) {
        const bool allMeals = std::string(define) == "All";
        // Lives across the kitchens of one define, so the row for "All" sums up three of them.
        QueueFacts facts;
        size_t queued = 0;
        for (int32_t meal = 0; meal < MealCount; ++meal) {
            // Compares addresses, not text. This holds because define itself comes out of
            // MealDefines.
            if (!allMeals && define != MealDefines[meal])
                continue;
            const std::string& layout = meal == 0 ? level.layoutFileBreakfast : meal == 1 ? level.layoutFileLunch : level.layoutFileDinner;
            const std::string where = "Game.xml " + level.name + " (" + define + ", " + layout + ", " + menuName + ")";
            // The menu and kitchen come first, since the later checks read the machines they set.
            // A failure here ends the whole level, its remaining defines included.
            if (!prepare(layout, define, where) || !check.LoadCustomers(parser, level.customerFile, define))
                return;
            if (!parser.SelectCustomerRoot(level.customerId)) {
                check.Fault(where + ": " + parser.GetErrorText().ToNarrowString());
                return;
            }
            // The first batch, drawn from the tree pruned to the level's menu as the board draws
            // it, and five refills from the same tree.
            for (int batch = 0; batch < 6; ++batch) {
                CustomerList customers;
                const bool drawn = batch == 0 ? parser.DrawLevelCustomers(customers, level.seed, false)
                                              : parser.DoEvalCurCustomer(customers, level.seed);
                // A draw that succeeds but brings nobody is a fault as well, because endless play
                // would run dry.
                if (!drawn || customers.empty()) {
                    check.Fault(where + ": no customers " + parser.GetErrorText().ToNarrowString());
                    return;
                }
                // Up to four entries, without a fixed size, and one dearer entry allowed by
                // default.
                check.CheckOrders(where, customers, 4, facts);
                queued += customers.size();
            }
        }
        // Single meals are checked but get no row, which keeps the table at one line per endless
        // level.
        if (allMeals) {
            char row[160];
            std::snprintf(row, sizeof row, "%-30s %-10s %9zu %8zu %8zu\n", level.name.c_str(),
                          level.mode == LevelMode::Challenge ? "Challenge" : "Relax", queued, facts.dishes.size(),
                          facts.stations.size());
            check.table += row;
        }
    }
}

// The dish a player picks for a story level is ordered there. (The game re-draws customers for up
// to three orders of it, but a customer re-drawn as a Mimic copies the order in front of it, so a
// level may keep fewer.)
constexpr int32_t PickedDishOrders = 1;
// The states of the game's random numbers a player's pick is drawn under.
constexpr uint32_t PickDrawStates = 12;

// What the game looks for in the orders of a level whose pick is the entry.
FeaturedEntry FeaturedOf(const MenuItemInfo& entry)
{
    // Mind the two categories: the entry's category goes into catalogCategory, while the featured
    // entry's own category takes the pool.
    FeaturedEntry featured;
    featured.catalogCategory = entry.category;
    featured.name = entry.name;
    featured.mainType = entry.mainType;
    featured.typeList = entry.keyTypes;
    featured.category = entry.pool;
    return featured;
}

// CheckPicksOrdered (LevelCheck.h).
void CheckPicks(Checker& check, LevelParser& game, LevelParser& parser, ItemCatalog& catalog, int32_t restaurants)
{
    // Checks in two ways that a picked dish is ordered: first with the least menus a pick can be
    // made on, then with the menus of three simulated players.
    const std::vector<PickMenu> picks = LeastPickMenus(catalog);
    for (const PickMenu& pick : picks) {
        const MenuItemInfo& entry = *catalog.GetItemInfo(pick.entry);
        // Finds the first meal that serves the dish's category; one served at several meals is
        // checked at the earliest.
        int32_t meal = 0;
        while (meal < MealCount && !ItemCatalog::CategoryInMealPeriod(entry.category, meal))
            ++meal;
        MenuChoices choices;
        choices.saved = pick.before;
        // The pick goes last, after the choices made before it, and the length of the list then
        // serves as the level number for ApplyLevelMenu.
        choices.saved.push_back(static_cast<uint8_t>(pick.entry));
        const FeaturedEntry featured = FeaturedOf(entry);
        for (int32_t restaurant = 1; restaurant <= restaurants; ++restaurant) {
            // The first level of the meal in the restaurant from the pick's first level on, with as
            // many levels before it as choices.
            int32_t index = (restaurant - 1) * LevelsPerRestaurant + meal;
            // Steps by three levels to stay at the same meal. For lunch in restaurant 1 with 5
            // earlier choices and first level 6, the index goes 1, 4, 7 and stops: level 8 has at
            // least 5 levels before it.
            while (index < static_cast<int32_t>(pick.before.size()) || index + 1 < pick.firstLevel)
                index += MealCount;
            // The restaurant has no level left that suits the pick; the next restaurant may have
            // one.
            if (index >= restaurant * LevelsPerRestaurant)
                continue;
            LevelDef& level = *game.GetLevelDef(index);
            std::string after;
            for (const uint8_t before : pick.before)
                after += (after.empty() ? "" : ", ") + std::to_string(before);
            const std::string where = "Game.xml level " + std::to_string(index + 1) + ", picking " +
                                      entry.title.ToNarrowString() + " (entry " + std::to_string(pick.entry) + ") after " +
                                      (after.empty() ? std::string("nothing") : "entries " + after);
            // An unreadable file ends the whole check, while a failed draw further down skips just
            // this restaurant.
            if (!check.LoadCustomers(parser, level.customerFile, MealDefines[meal]))
                return;
            parser.SetCurrentLevel(&level);
            // The menu, PruneLevel, the seed and the featured entry must all be in place before
            // the draw, which depends on them.
            catalog.ApplyLevelMenu(choices, static_cast<int32_t>(choices.saved.size()));
            PruneLevel = index + 1;
            SRand(1);
            parser.SetFeaturedItem(&featured);
            CustomerList customers;
            if (!parser.SelectCustomerRoot(level.customerId) || !parser.DrawLevelCustomers(customers, level.seed, true)) {
                check.Fault(where + ": " + parser.GetErrorText().ToNarrowString());
                continue;
            }
            // Handed over again after the draw, so that the count below goes by this entry
            // whatever the draw did with the setting.
            parser.SetFeaturedItem(&featured);
            int32_t orders = 0;
            const int32_t planned = PlannedMaxEntries(restaurant, index % LevelsPerRestaurant + 1, false);
            for (const DrawnCustomer& customer : customers) {
                orders += parser.CountFeaturedInOrder(customer);
                // The menu leaves the order's size and price as planned.
                const size_t entries = MealEntries(customer);
                // Picking a dish may change what is ordered but not how much: the count must equal
                // the plan exactly.
                if (entries != static_cast<size_t>(planned))
                    check.Fault(where + ": an order of " + std::to_string(entries) + " entries");
                check.CheckPrices(where, customer, meal == 1 ? 1 : 0);
            }
            // The featured entry is a local passed by address, so the parser is told to drop it
            // once the counting is done.
            parser.SetFeaturedItem(nullptr);
            if (orders < PickedDishOrders)
                check.Fault(where + ": its customers order it " + std::to_string(orders) + " times");
        }
    }
    // The least menus above claim to bound every way of picking; players who take the first, the
    // middle or the last offer on every level check the claim on the menus players really hold,
    // with the game's draw under several states of its random numbers (its re-draws for the pick
    // follow them).
    for (const int32_t strategy : { 0, 1, 2 }) {
        // Grows through the levels, so each offer depends on what this player took before.
        MenuChoices choices;
        for (int32_t levelNumber = 1; levelNumber <= restaurants * LevelsPerRestaurant; ++levelNumber) {
            std::vector<MenuItemInfo> offer;
            catalog.GetChoosableItems(choices, offer, levelNumber);
            // Done after the offer is made, so that the offer sees earlier choices alone. It gives
            // level n the slot n - 1; a level without an offer keeps 0 there, an index that stands
            // for no catalogue entry.
            choices.saved.resize(static_cast<size_t>(levelNumber), 0);
            if (offer.empty())
                continue;
            // From an offer of 5 the players take positions 0, 2 and 4. With a single item on
            // offer all three take the same one.
            const size_t taken = strategy == 0 ? 0 : strategy == 1 ? offer.size() / 2 : offer.size() - 1;
            const MenuItemInfo entry = offer[taken];
            choices.saved.back() = static_cast<uint8_t>(entry.index);
            // Upgrades and power-ups stay among the choices but are not dishes, so no order is
            // looked for.
            if (entry.category < 2)
                continue;
            LevelDef& level = *game.GetLevelDef(levelNumber - 1);
            if (!check.LoadCustomers(parser, level.customerFile, MealDefines[(levelNumber - 1) % MealCount]))
                return;
            const FeaturedEntry featured = FeaturedOf(entry);
            int32_t unordered = 0;
            // The customer file is loaded once for the twelve draws, but the menu, PruneLevel and
            // the featured entry are set again for each, so that the random state is what varies
            // between them.
            for (uint32_t state = 1; state <= PickDrawStates; ++state) {
                parser.SetCurrentLevel(&level);
                catalog.ApplyLevelMenu(choices, levelNumber);
                PruneLevel = levelNumber;
                SRand(state);
                parser.SetFeaturedItem(&featured);
                CustomerList customers;
                if (!parser.SelectCustomerRoot(level.customerId) || !parser.DrawLevelCustomers(customers, level.seed, true)) {
                    check.Fault("Game.xml level " + std::to_string(levelNumber) + ": " + parser.GetErrorText().ToNarrowString());
                    break;
                }
                parser.SetFeaturedItem(&featured);
                int32_t orders = 0;
                for (const DrawnCustomer& customer : customers)
                    orders += parser.CountFeaturedInOrder(customer);
                parser.SetFeaturedItem(nullptr);
                // Counts draws without the dish, not missing orders, so the figure in the fault is
                // out of twelve.
                unordered += orders < PickedDishOrders ? 1 : 0;
            }
            if (unordered > 0)
                check.Fault("Game.xml level " + std::to_string(levelNumber) + ", a player taking the " +
                            (strategy == 0 ? "first" : strategy == 1 ? "middle" : "last") + " offer picks " +
                            entry.title.ToNarrowString() + ": no order asks for it in " + std::to_string(unordered) +
                            " of " + std::to_string(PickDrawStates) + " draws");
        }
    }
    // Puts the global back to the value that stands for no particular level, as the expert levels
    // use it.
    PruneLevel = -1;
}

// Generates each named dish once and puts it through CheckItem. The caller must have filled the
// checker's kinds, or the dishes would count as unmakeable.
void CheckComplexItems(Checker& check, LevelParser& parser)
{
    for (const std::string& name : ComplexItemNames()) {
        EvalItem* node = parser.FindChoiceNode(name, true);
        // The id is compared as well, so a node found under a different id counts as missing.
        if (node == nullptr || node->id != name) {
            check.Fault("ComplexItems.xml lacks " + name);
            continue;
        }
        OrderList list;
        Generate(*node, list);
        // Needed by CheckItem's signature; what it gathers is not used here.
        QueueFacts facts;
        for (const OrderPiece& piece : list)
            check.CheckItem("ComplexItems.xml " + name, *piece.item, facts);
    }
}

} // namespace

// Returns the faults, an empty list when none were found. It stops early if the coordinates or the
// dish definitions do not load, as the later steps build on both.
std::vector<std::string> CheckLevelSet(const std::string& dataFolder, const std::string& tablePath)
{
    std::vector<std::string> faults;
    Checker check(dataFolder, faults);
    // The combiner is shared by the whole program, so it is set up just when nobody has done so
    // yet.
    if (GetItemCombiner().prototypes.empty())
        GetItemCombiner().Init();

    CoordParser coords;
    if (!coords.LoadFile(check.Levels("Coords.xml"), false)) {
        faults.push_back(coords.GetErrorText().ToNarrowString());
        return faults;
    }
    // Remembered so that each way out after the swap can put it back: the new table belongs to a
    // local parser and is gone when the function ends.
    const ItemCoordsTable* previous = GetItemCoordsTable();
    SetItemCoordsTable(&coords.GetTable());
    check.coordsTable = &coords.GetTable();

    // These faults do not stop the function here, but they do keep the level checks below from
    // starting.
    for (const std::string& fault : CheckLayoutFiles(dataFolder))
        check.Fault(fault);
    LevelParser definitions;
    if (!ReadComplexItemDefinitions(definitions, check.Levels("ComplexItems.xml"))) {
        faults.push_back(definitions.GetErrorText().ToNarrowString());
        SetItemCoordsTable(previous);
        return faults;
    }
    // A named dish may need any machine.
    for (int32_t kind = 2; kind <= 30; ++kind)
        check.kinds.insert(kind);
    // Relies on the wide set of kinds filled just above. PrepareKitchen replaces that set when the
    // levels come.
    CheckComplexItems(check, definitions);

    if (!ReadLocStrings(dataFolder + "properties/strings.xml"))
        faults.push_back("the string table does not load: " + LocStrings.GetErrorText().ToNarrowString());
    // The game's own catalogue, its dishes named by the complex-item definitions.
    BuildItemCatalog(&definitions);
    // One catalogue serves every parser here, so a menu applied to it holds for whichever of them
    // draws the customers.
    ItemCatalog& catalog = GetItemCatalog();
    LevelParser game;
    LevelParser expert;
    game.SetMenu(&catalog);
    expert.SetMenu(&catalog);
    // Both files are tried even if the first does not load, so that one run reports the errors of
    // both.
    if (!game.LoadGameFile(check.Levels("Game.xml")))
        faults.push_back(game.GetErrorText().ToNarrowString());
    if (!expert.LoadGameFile(check.Levels("GameExp.xml")))
        faults.push_back(expert.GetErrorText().ToNarrowString());
    // Any fault so far, even one from a layout or the string table, skips the level checks, and
    // then no table is written either.
    if (faults.empty()) {
        CheckStructure(check, game, expert);
        for (const std::string& fault : CheckModeLists(game, catalog))
            check.Fault("Game.xml: " + fault);
        // A parser of its own for the customer files, apart from the two that hold the level lists
        // being walked.
        LevelParser customers;
        customers.SetMenu(&catalog);
        std::string table;
        for (const Chooser chooser : { Chooser::NewPlayer, Chooser::EveryItem }) {
            check.table = "level                          mode       customers   dishes stations\n";
            // A fresh profile for each round, so the new player's choices do not reach the player
            // who has everything.
            QuorvaneProfile player;
            if (chooser == Chooser::NewPlayer) {
                // The offers draw from the program's generator; a fixed seed fixes the choices.
                SRand(1);
                catalog.AssignLevelItems(player.itemChoices, RestaurantCount * LevelsPerRestaurant - 1);
            }
            const char* menuName = ChooserName(chooser);
            check.recordKinds = chooser == Chooser::NewPlayer;
            for (const bool isExpert : { false, true }) {
                LevelParser& file = isExpert ? expert : game;
                for (int32_t i = 0; i < file.GetLevelCount(); ++i) {
                    LevelDef& level = *file.GetLevelDef(i);
                    // Run anew for each kitchen, because PrepareKitchen cuts the choices and the
                    // next kitchen must start from the full menu. The mode lists come from
                    // Game.xml, so that parser is passed for expert levels too.
                    const auto prepare = [&](const std::string& layout, const char* define, const std::string& where) {
                        PrepareMenu(catalog, game, player, chooser, level, isExpert);
                        return check.PrepareKitchen(catalog, player.itemChoices, level, layout, define, where);
                    };
                    if (level.mode != LevelMode::Adventure) {
                        CheckModeLevel(check, customers, level, menuName, prepare);
                        continue;
                    }
                    const std::string where = std::string(isExpert ? "GameExp.xml" : "Game.xml") + " level " +
                                              std::to_string(i + 1) + " (" + menuName + ")";
                    // When the kitchen does not load, the fault is already noted and the level's
                    // queue is not drawn.
                    if (prepare(level.layoutFile, MealDefines[level.levelIndex % 3], where))
                        CheckStoryLevel(check, customers, level, isExpert, menuName);
                }
            }
            PruneLevel = -1;
            // The written table shows the new player's round; it is saved here because the next
            // round overwrites the checker's copy.
            if (chooser == Chooser::NewPlayer)
                table = check.table;
        }
        // Runs after both rounds, since it applies menus of its own to the shared catalogue.
        CheckPicks(check, game, customers, catalog, RestaurantCount);
        std::vector<int32_t> intros;
        // Every story level after the first offers a pick; on some the pick starts the level at once.
        std::vector<bool> customersShown;
        for (int32_t i = 0; i < RestaurantCount * LevelsPerRestaurant; ++i) {
            intros.push_back(game.GetLevelDef(i)->customerIntro);
            // The first level offers no pick, so its customers count as shown without asking
            // ChooserAllowed.
            customersShown.push_back(i == 0 || ChooserAllowed(true, i));
        }
        for (const std::string& fault : CheckCustomerIntros(check.storyKinds, intros, customersShown))
            check.Fault("Game.xml: " + fault);
        for (const bool isExpert : { false, true }) {
            for (const std::string& fault : CheckGoalMoney(isExpert ? expert : game, isExpert))
                check.Fault(fault);
        }
        std::string error;
        // The table is written even if the level checks found faults, so it can help in tracing
        // them.
        if (!WriteText(tablePath, table, error))
            faults.push_back(error);
    }
    FreeItemGlobals();
    SetItemCoordsTable(previous);
    return faults;
}

// Runs the pick check alone, on a game and catalogue the caller has already loaded, for the first
// restaurants up to the given number.
std::vector<std::string> CheckPicksOrdered(const std::string& dataFolder, LevelParser& game, ItemCatalog& catalog,
                                           int32_t restaurants)
{
    std::vector<std::string> faults;
    Checker check(dataFolder, faults);
    LevelParser customers;
    customers.SetMenu(&catalog);
    CheckPicks(check, game, customers, catalog, restaurants);
    return faults;
}

// Returns an empty text if the meter fits. For a meter of 100 emptying in 60 s, with 10 customers
// 600 ticks apart, 6000 ticks pass and one full meter drains away. Good tips must then reach 200,
// so takings of 572 pass and 571 do not; above 1001, the best tips would fill it more than five
// times.
std::string CheckTipMeter(int32_t meterFull, int32_t meterSeconds, int32_t takings, int32_t customers, int32_t slotWait)
{
    // What the meter loses while the queue comes, in tenths of a full meter (ticks are hundredths of
    // a second); the good player's tips must fill it and make up for that.
    const int64_t comingTicks = int64_t { customers } * slotWait;
    // A full meter lasts 100 ticks per second of meterSeconds, so a tenth takes 10 times
    // meterSeconds. A value of zero or less counts as no loss and avoids the division.
    const int64_t lostTenths = meterSeconds > 0 ? comingTicks / (10 * int64_t { meterSeconds }) : 0;
    const int64_t goodTips = int64_t { takings } * 35 / 100;
    // Both sides are in tenths, which keeps the comparison in whole numbers: 10 tenths to fill the
    // meter once, plus those lost.
    if (goodTips * 10 < int64_t { meterFull } * (10 + lostTenths))
        return "its tip meter of " + std::to_string(meterFull) + " is not filled by tips of " + std::to_string(goodTips) +
               ", emptying in " + std::to_string(meterSeconds) + " s";
    // The best player's tips are half the prices, the same ceiling the 150 percent goal limit in
    // CheckStructure rests on.
    const int64_t bestTips = int64_t { takings } / 2;
    if (bestTips > 5 * int64_t { meterFull })
        return "its tip meter of " + std::to_string(meterFull) + " fills more than five times with tips of " +
               std::to_string(bestTips);
    return {};
}

// Within a restaurant, no level's goal may come out lower in money than an earlier one's, even
// when the later level has its least takings and the earlier one its greatest.
std::vector<std::string> CheckGoalMoney(LevelParser& file, bool expert)
{
    std::vector<std::string> faults;
    // The goal the board reckons: the percentage of the takings, rounded down to a multiple of 5.
    const auto goal = [](int32_t percent, int32_t takings) {
        // 63 percent of 210 is 132.3; the code takes 210 * 63 / 500 = 26 and returns 130. Small
        // takings could round down to 0, so the goal is held at 1 or more. The product is taken in
        // 64 bits to keep it from overflowing.
        return std::max(static_cast<int32_t>(5 * (int64_t { takings } * percent / 500)), 1);
    };
    const std::string name = expert ? "GameExp.xml" : "Game.xml";
    for (int32_t restaurant = 1; restaurant <= RestaurantCount; ++restaurant) {
        // Starts over with each restaurant, so the first level of the next one may ask for less.
        int32_t highest = 0;
        int32_t highestLevel = 0;
        for (int32_t level = 1; level <= LevelsPerRestaurant; ++level) {
            const int32_t index = (restaurant - 1) * LevelsPerRestaurant + level - 1;
            const LevelDef* record = file.GetLevelDef(index);
            // Percentages are stored below zero, so a goal of zero or more is reported and left
            // out of the comparison.
            if (record == nullptr || index >= file.GetLevelCount() || record->earningGoal >= 0) {
                faults.push_back(name + " level " + std::to_string(index + 1) + ": no percentage goal");
                continue;
            }
            const int32_t percent = -record->earningGoal;
            const int32_t least = goal(percent, PlannedTakings(restaurant, level, expert, false));
            // Equal goals pass: after a level that can ask 130, a least goal of 130 is accepted
            // and 125 is a fault.
            if (least < highest)
                faults.push_back(name + " level " + std::to_string(index + 1) + ": its goal can come to " +
                                 std::to_string(least) + ", below the " + std::to_string(highest) + " level " +
                                 std::to_string(highestLevel) + " can ask");
            const int32_t most = goal(percent, PlannedTakings(restaurant, level, expert, true));
            // On a tie the earlier level stays the one named in the fault.
            if (most > highest) {
                highest = most;
                highestLevel = index + 1;
            }
        }
    }
    return faults;
}

// Walks the levels in order and holds that a customer kind is introduced exactly on the level
// where it first comes. One level has room for one introduction, so two new kinds on it give at
// least one fault.
std::vector<std::string> CheckCustomerIntros(const std::vector<std::vector<int32_t>>& kinds,
                                             const std::vector<int32_t>& intros,
                                             const std::vector<bool>& customersShown)
{
    std::vector<std::string> faults;
    // A kind out of range or without a name is given by its number, so the fault text can be built
    // in those cases too.
    const auto kindName = [](int32_t kind) {
        const char* name = kind >= 0 && kind < CustomerKindCount ? GetCustomerKindInfo(kind).name : nullptr;
        return name != nullptr ? std::string(name) : "kind " + std::to_string(kind);
    };
    std::set<int32_t> seen;
    // Runs to the end of the longer list; a missing entry counts as no customers or as no
    // introduction.
    for (size_t level = 0; level < std::max(kinds.size(), intros.size()); ++level) {
        const std::string where = "level " + std::to_string(level + 1) + ": ";
        std::set<int32_t> fresh;
        if (level < kinds.size()) {
            for (const int32_t kind : kinds[level]) {
                if (seen.count(kind) == 0)
                    fresh.insert(kind);
            }
        }
        const int32_t intro = level < intros.size() ? intros[level] : -1;
        for (const int32_t kind : fresh) {
            if (kind != intro)
                faults.push_back(where + kindName(kind) + " comes for the first time and is not introduced");
        }
        // Whether the customers are shown is asked only if the introduction itself is right, so a
        // wrong one gives one fault, not two.
        if (intro >= 0 && fresh.count(intro) == 0)
            faults.push_back(where + "introduces " + kindName(intro) +
                             (seen.count(intro) != 0 ? ", which came before" : ", which does not come"));
        else if (intro >= 0 && level < customersShown.size() && !customersShown[level])
            faults.push_back(where + "introduces " + kindName(intro) +
                             " where the menu pick starts the level without showing its customers");
        // Added after the checks, so that seen means earlier levels while they run. Kinds nobody
        // introduced are added too and are not reported again.
        seen.insert(fresh.begin(), fresh.end());
    }
    return faults;
}

// Compares the menus M1, M2 and so on, one per restaurant, with what the catalogue's tiers call
// for, then checks that the endless levels use them by number.
std::vector<std::string> CheckModeLists(LevelParser& game, const ItemCatalog& catalog)
{
    std::vector<std::string> faults;
    const auto entryName = [&catalog](int32_t index) {
        const MenuItemInfo* entry = catalog.GetItemInfo(index);
        return "entry " + std::to_string(index) + (entry != nullptr ? " (" + GetLocStringName(entry->stringId) + ")" : "");
    };
    // Of the upgrades and power-ups the first menu has the tip meter, the treat tray, Cookie and Speed.
    static const std::set<int32_t> FirstUpgrades = { 108, 109, 111, 112 };
    std::set<int32_t> previous;
    for (int32_t menu = 1; menu <= RestaurantCount; ++menu) {
        const std::string id = "M" + std::to_string(menu);
        const std::vector<uint8_t>* list = game.FindModeItems(id);
        // A missing menu leaves previous alone, so the next one is compared with the last menu
        // that was found.
        if (list == nullptr) {
            faults.push_back("no menu " + id);
            continue;
        }
        std::set<int32_t> held;
        for (const uint8_t index : *list) {
            // The insert reports false for an index already held, which is how a repeat is
            // noticed.
            if (!held.insert(index).second)
                faults.push_back(id + " names " + entryName(index) + " twice");
            if (catalog.GetItemInfo(index) == nullptr || index == 0)
                faults.push_back(id + " names " + entryName(index) + ", which is no catalogue entry");
        }
        // Walks the whole catalogue, not the list, so that entries left out are found as well as
        // those that come too early.
        for (int32_t index = 1; index < catalog.GetEntryCount(); ++index) {
            const MenuItemInfo& entry = *catalog.GetItemInfo(index);
            // Categories 0 and 1 are the upgrades and the power-ups; the others are dishes.
            const bool meal = entry.category >= 2;
            // Dishes join by tier, five tiers a menu: menu 2 wants those up to tier 10. Upgrades
            // and power-ups do not go by tier: the first menu has the four listed above, and later
            // menus want all of them.
            const bool wanted = meal ? entry.unlockTier <= 5 * menu : menu > 1 || FirstUpgrades.count(index) != 0;
            if (wanted && held.count(index) == 0)
                faults.push_back(id + " lacks " + entryName(index) + " (tier " + std::to_string(entry.unlockTier) + ")");
            else if (!wanted && held.count(index) != 0)
                faults.push_back(id + " holds " + entryName(index) + " (tier " + std::to_string(entry.unlockTier) + ")");
        }
        // std::includes needs both ranges sorted, which the sets provide. The first menu is
        // compared with an empty set and passes.
        if (!std::includes(held.begin(), held.end(), previous.begin(), previous.end()))
            faults.push_back(id + " drops entries of the menu before it");
        previous = std::move(held);
    }
    for (int32_t i = 0; i < game.GetLevelCount(); ++i) {
        const LevelDef& level = *game.GetLevelDef(i);
        if (level.mode != LevelMode::Challenge && level.mode != LevelMode::Relax)
            continue;
        // The challenge and the relax level with the same number in their stages share a menu:
        // number 3 must name M3 in both.
        if (level.modeItems != "M" + std::to_string(level.numberInStage))
            faults.push_back(level.name + " plays menu \"" + level.modeItems + "\", not M" + std::to_string(level.numberInStage));
    }
    return faults;
}

} // namespace Vorn::datagen
