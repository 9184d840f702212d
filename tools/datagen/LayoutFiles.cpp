// The kitchens of the eight restaurants.
//
// The machines stand at the home spots their pictures are drawn for, or a little above them on the
// back wall's shelves: the fryers and cereal or soup machines along the back wall on the left, the
// drink taps beside them, the ice cream (or, at breakfast, the toaster; at dinner, the two ovens)
// at the right end of the belt, the condiments on the left below the belt, the shake and fudge
// stand on the right above the work table, which stands nearest the customers. The belt runs from the robot's hand along the back counter and
// stops short of the right-hand spot, so that nothing queues in front of a machine.

#include "tools/datagen/LayoutFiles.h"

#include "tools/datagen/LevelSet.h"
#include "tools/datagen/Output.h"

#include "game/items/core/MachineKinds.h"
#include "game/items/dishes/ItemCombiner.h"
#include "game/items/menu/MenuCatalog.h"

#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace Vorn::datagen {

namespace {

// Which files place a station: its own meals, and the meals whose all-meal kitchen borrows it.
enum MealBits : uint8_t {
    B = 1,
    L = 2,
    D = 4,
};

struct Spot {
    const char* id;
    const char* element;
    // The machine's type name, or empty.
    const char* type;
    int32_t x;
    int32_t y;
    uint8_t meals;
    uint8_t allMeals;
    const char* extra;
};

// The fryers, cereal or soup machines and drink taps stand this far above the home spots their
// pictures are drawn for: there their stands come down to the back counter's shelf behind the belt,
// clear of the tallest items riding it, which pass in front of them.
constexpr int32_t BackCounterLift = 20;

// In file order, which is the board's drawing order: back to front, top to bottom. The belt comes
// after the back counter's machines, so that its items pass in front of them, and before the treat
// tray, which takes over drawing the belt's items when it stands.
const Spot Spots[] = {
    { "onionrings", "SidesMachine", "onionrings", 234, 101 - BackCounterLift, L, L, "" },
    { "flakes", "SidesMachine", "flakes", 234, 101 - BackCounterLift, B, B, "" },
    { "chickensoup", "SidesMachine", "chickensoup", 234, 101 - BackCounterLift, D, D, "" },
    { "fries", "SidesMachine", "fries", 287, 101 - BackCounterLift, L, L, "" },
    { "fruityos", "SidesMachine", "fruityos", 287, 101 - BackCounterLift, B, B, "" },
    { "tomatosoup", "SidesMachine", "tomatosoup", 287, 101 - BackCounterLift, D, D, "" },
    { "curlyfries", "SidesMachine", "curlyfries", 342, 96 - BackCounterLift, L, L, "" },
    { "oatmeal", "SidesMachine", "oatmeal", 342, 96 - BackCounterLift, B, B, "" },
    { "potatosoup", "SidesMachine", "potatosoup", 342, 96 - BackCounterLift, D, D, "" },
    { "orange", "SodaMachine", "orange", 472, 101 - BackCounterLift, L, L | D, "" },
    { "milk", "SodaMachine", "milk", 472, 101 - BackCounterLift, B, B, "" },
    { "cola", "SodaMachine", "cola", 530, 104 - BackCounterLift, L, L | D, "" },
    { "oj", "SodaMachine", "oj", 530, 104 - BackCounterLift, B, B, "" },
    { "lemonlime", "SodaMachine", "lemonlime", 585, 99 - BackCounterLift, L, L | D, "" },
    { "coffee", "SodaMachine", "coffee", 585, 99 - BackCounterLift, B, B, "" },
    { "vanilla", "IceCreamMachine", "vanilla", 643, 142, L, L, "" },
    { "chocolate", "IceCreamMachine", "chocolate", 698, 150, L, L, "" },
    { "strawberry", "IceCreamMachine", "strawberry", 765, 150, L, L, "" },
    { "toaster", "Toaster", "", 700, 110, B, B, "" },
    // The upper oven stands behind the lower one.
    { "oven2", "Oven", "", 695, 127, D, D, "" },
    { "oven1", "Oven", "", 695, 222, D, D, " bottom=\"true\"" },
    { "", "ConveyorBelt", "", 0, 0, B | L | D, B | L | D, "" },
    { "samples", "TreatTray", "", 553, 272, B | L | D, B | L | D, "" },
    // After the tray, which draws the belt's lip with the belt's items: the meter's robot rises
    // in front of it.
    { "tipmeter", "TipMeter", "", 20, 270, B | L | D, B | L | D, "" },
    { "pot1", "BoilingPot", "", 310, 240, D, B | L | D, "" },
    { "pot2", "BoilingPot", "", 420, 240, D, B | L | D, "" },
    // The trash can stands on the kitchen's floor between the pots and the treat tray, free at
    // every meal, its mouth at (505, 259): on the back wall it would stand before the room's
    // chalkboard or poster and hang over the belt.
    { "", "TrashCan", "", 505, 259, B | L | D, B | L | D, "" },
    // At dinner the spot below the ovens is free for the toaster, right of the treat tray.
    { "toaster", "Toaster", "", 725, 290, 0, D, "" },
    { "ranch", "CondimentMachine", "ranch", 215, 342, L, B | L | D, "" },
    { "syrup", "CondimentMachine", "syrup", 142, 347, B, B, "" },
    { "ketchup", "CondimentMachine", "ketchup", 142, 347, L, L, "" },
    { "gravy", "CondimentMachine", "gravy", 142, 347, D, D, "" },
    { "whipcream", "CondimentMachine", "whipcream", 69, 367, B | D, B | D, "" },
    { "mustard", "CondimentMachine", "mustard", 69, 367, L, L, "" },
    { "hotfudge", "ToppingMachine", "hotfudge", 685, 325, B | L, B | L, "" },
    { "milkshake", "MilkShakeMachine", "", 739, 339, L, L, "" },
    // The stand's base; the machines on it redraw it when they glow.
    { "fudgebg", "FudgeBG", "", 626, 208, B | L, B | L, "" },
    { "workstation", "WorkStation", "", 567, 370, B | L | D, B | L | D, "" },
};

// A toaster placed above this stands at the belt's end, before the back wall.
constexpr int32_t BackWallToasterBottom = 186;

// The belt's control points: the robot's hand, then the back counter from left to right. The
// first stretch is the robot's arm; items ride from the second point on.
const float BeltXs[] = { 196, 250, 330, 420, 510, 600 };
const float BeltYs[] = { 146, 150, 150, 150, 150, 150 };

// The layout ids a machine kind of the catalogue activates.
void AddKindIds(std::set<std::string>& ids, int32_t kind)
{
    for (const char* id : GetMachineKindInfo(kind).layoutIds) {
        if (id != nullptr)
            ids.insert(id);
    }
}

uint8_t MealBit(int32_t meal)
{
    return static_cast<uint8_t>(1u << meal);
}

// The expert campaign's kitchens grow by band: the stations of the meal's dishes the story has
// offered by the band's last level (tier t from level number 3t).
std::string ExpertLists(int32_t restaurant, int32_t meal)
{
    if (GetItemCombiner().prototypes.empty())
        GetItemCombiner().Init();
    ItemCatalog catalog;
    catalog.Build();
    static const int32_t bandEnds[] = { 3, 7, 11, 15 };
    std::string text;
    for (int32_t band = 0; band < 4; ++band) {
        const int32_t tier = ((restaurant - 1) * LevelsPerRestaurant + bandEnds[band]) / 3;
        std::set<std::string> wanted = { "workstation", "tipmeter", "samples" };
        for (int32_t e = 1; e < catalog.GetEntryCount(); ++e) {
            const MenuItemInfo& entry = *catalog.GetItemInfo(e);
            // Categories 0 and 1 are the upgrades and power-ups.
            if (entry.category < 2 || !ItemCatalog::CategoryInMealPeriod(entry.category, meal) || entry.unlockTier > tier)
                continue;
            AddActivatedStationIds(entry, wanted);
        }
        std::string names;
        for (const std::string& id : MealStationIds(meal)) {
            if (wanted.count(id) != 0)
                names += (names.empty() ? "" : " ") + id;
        }
        text += "<ActiveList id=\"" + ExpertListId(restaurant, band) + "\">" + names + "</ActiveList>\n";
    }
    return text;
}

// The stations of one variant of a file, each naming in its links only stations placed before it.
std::string StationLines(uint8_t Spot::*variant, int32_t restaurant, int32_t meal)
{
    std::string text;
    std::set<std::string> before;
    for (const Spot& spot : Spots) {
        if ((spot.*variant & MealBit(meal)) == 0)
            continue;
        if (std::strcmp(spot.element, "ConveyorBelt") == 0) {
            text += "<ConveyorBelt x=\"0\" y=\"0\" spacing=\"" + std::to_string(BeltSpacing) + "\">" +
                    BeltPathName(restaurant) + "</ConveyorBelt>\n";
            continue;
        }
        text += std::string("<") + spot.element;
        if (spot.id[0] != '\0')
            text += std::string(" id=\"") + spot.id + "\"";
        if (spot.type[0] != '\0')
            text += std::string(" type=\"") + spot.type + "\"";
        text += " x=\"" + std::to_string(spot.x) + "\" y=\"" + std::to_string(spot.y) + "\"" + spot.extra;
        if (std::strcmp(spot.element, "FudgeBG") == 0) {
            std::string dirty;
            for (const char* standing : { "hotfudge", "milkshake" }) {
                if (before.count(standing) != 0)
                    dirty += (dirty.empty() ? "" : ", ") + std::string(standing);
            }
            text += " dirty=\"" + dirty + "\"";
        }
        text += "/>\n";
        before.insert(spot.id);
    }
    return text;
}

void PutInt(std::vector<uint8_t>& bytes, uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        bytes.push_back(static_cast<uint8_t>((value >> shift) & 0xFF));
}

void PutList(std::vector<uint8_t>& bytes, const float* values, size_t count)
{
    PutInt(bytes, static_cast<uint32_t>(count));
    if (count > 50)
        bytes.insert(bytes.end(), { 'T', 'C', 'E', 'V' });
    for (size_t i = 0; i < count; ++i) {
        uint32_t u = 0;
        std::memcpy(&u, &values[i], sizeof u);
        PutInt(bytes, u);
    }
}

} // namespace

void AddActivatedStationIds(const MenuItemInfo& entry, std::set<std::string>& ids)
{
    if (entry.extraCode == 1 || entry.extraCode == 3)
        ids.insert("tipmeter");
    else if (entry.extraCode == 2)
        ids.insert("samples");
    else if (entry.extraCode == 18)
        ids.insert("milkshake");
    AddKindIds(ids, entry.requiredStation);
    AddKindIds(ids, entry.stations[0]);
    if (!entry.anyStation) {
        AddKindIds(ids, entry.stations[1]);
        AddKindIds(ids, entry.stations[2]);
    }
}

std::string LayoutFileName(int32_t restaurant, int32_t meal)
{
    static const char* const names[] = { "breakfast", "lunch", "dinner" };
    return "layouts/r" + std::to_string(restaurant) + "_" + names[meal] + ".xml";
}

std::string BeltPathName(int32_t restaurant)
{
    return "paths/r" + std::to_string(restaurant) + ".path";
}

const char* MealDefine(int32_t meal)
{
    static const char* const defines[] = { "Breakfast", "Lunch", "Dinner" };
    return defines[meal];
}

std::string ExpertListId(int32_t restaurant, int32_t band)
{
    return "x" + std::to_string(restaurant) + static_cast<char>('a' + band);
}

const std::vector<std::string>& MealStationIds(int32_t meal)
{
    static const std::vector<std::vector<std::string>> lists = [] {
        std::vector<std::vector<std::string>> all(MealCount);
        for (int32_t m = 0; m < MealCount; ++m) {
            for (const Spot& spot : Spots) {
                if ((spot.meals & MealBit(m)) != 0 && spot.id[0] != '\0')
                    all[static_cast<size_t>(m)].push_back(spot.id);
            }
        }
        return all;
    }();
    return lists[static_cast<size_t>(meal)];
}

const std::set<std::string>& BackWallStationIds()
{
    // The board's own ids for the robot and its belt.
    static const std::set<std::string> ids = [] {
        std::set<std::string> wall = { "cheftron", "belt" };
        for (const Spot& spot : Spots) {
            const std::string element = spot.element;
            const bool machine = element == "SidesMachine" || element == "SodaMachine" || element == "IceCreamMachine" ||
                                 element == "Oven";
            // The toaster stands at the belt's end at breakfast, on the floor at dinner.
            if (machine || (element == "Toaster" && spot.y < BackWallToasterBottom))
                wall.insert(spot.id);
        }
        return wall;
    }();
    return ids;
}

const std::vector<std::string>& LessonStationIds()
{
    static const std::vector<std::string> ids = { "workstation", "cola", "fries", "oven1", "oven2", "toaster", "tipmeter", "samples" };
    return ids;
}

std::string LayoutFileText(int32_t restaurant, int32_t meal)
{
    std::string text = ExpertLists(restaurant, meal);
    text += "<IfDef val=\"All\">\n" + StationLines(&Spot::allMeals, restaurant, meal) + "</IfDef>\n";
    text += "<IfDef else=\"true\">\n" + StationLines(&Spot::meals, restaurant, meal) + "</IfDef>\n";
    return text;
}

std::vector<uint8_t> BeltPathBytes()
{
    std::vector<uint8_t> bytes;
    PutList(bytes, BeltXs, std::size(BeltXs));
    PutList(bytes, BeltYs, std::size(BeltYs));
    return bytes;
}

bool WriteLayoutFiles(const std::string& dataFolder, std::string& error)
{
    const std::string levels = dataFolder + "levels/";
    if (!MakeFolder(levels + "layouts", error) || !MakeFolder(levels + "paths", error))
        return false;
    for (int32_t r = 1; r <= RestaurantCount; ++r) {
        if (!WriteBytes(levels + BeltPathName(r), BeltPathBytes(), error))
            return false;
        for (int32_t meal = 0; meal < MealCount; ++meal) {
            if (!WriteText(levels + LayoutFileName(r, meal), LayoutFileText(r, meal), error))
                return false;
        }
    }
    return true;
}

} // namespace Vorn::datagen
