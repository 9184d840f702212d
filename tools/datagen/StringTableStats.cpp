// The fame screen's statistics page: its title, the groups of served food with the item types
// each line counts, and the texts of the customers' mood blocks.

#include "tools/datagen/StringTable.h"

#include <string>

namespace Vorn::datagen {

namespace {

// A group title alone (no type), or a line counting the served items of "type" ("@cups",
// "@frypacks" and "@bowls" are the game's own sums) plus the items named in "plus".
struct StatLine {
    // Must be set in every row: AddStatisticsTexts hands it on as the entry's text without a null
    // test, unlike the two fields below.
    const char* text;
    // Null makes the row a group title, and the rows after it belong to that group until the next
    // null. "Drinks", for example, heads the twelve rows from "Cups of soda and milkshake" to
    // "Glasses of orange juice".
    const char* type;
    // Null unless the line adds up two item types. The rows that use it pair a large size in
    // "type" with the small one here, as "Colas" does with LargeCola and SmallCola.
    const char* plus;
};

// Row order decides both the grouping and the ids: the 86 rows take ids 1456 to 1541 and keys
// STAT_1 to STAT_86. A row put in the middle moves the id and key of each row after it. The page's
// range holds 166 rows; one more would take id 1622, which the page doesn't read.
const StatLine StatLines[] = {
    {"Breakfast", nullptr, nullptr},
    {"Fried eggs", "EggFried", nullptr},
    {"Sausage patties", "SausagePatty", nullptr},
    {"Sausage links", "SausageLink", nullptr},
    {"Pancakes", "Pancake", nullptr},
    {"Hash browns", "Hashbrown", nullptr},
    {"Home fries", "HomeFries", nullptr},
    {"Slices of toast", "Toast", nullptr},
    {"Waffles", "Waffle", nullptr},
    {"English muffins", "EnglishMuffin", nullptr},
    {"Breakfast muffins", "BreakfastSandwich", nullptr},
    {"Donuts", "Donut", nullptr},
    {"Bowls of flakes", "FlakesMilkBowl", nullptr},
    {"Bowls of fruity rings", "FruityOsMilkBowl", nullptr},
    {"Bowls of oatmeal", "OatmealMilkBowl", nullptr},
    {"Drinks", nullptr, nullptr},
    {"Cups of soda and milkshake", "@cups", nullptr},
    {"Colas", "LargeCola", "SmallCola"},
    {"Orange sodas", "LargeOrangeSoda", "SmallOrangeSoda"},
    {"Lemon-lime sodas", "LargeLemonLimeSoda", "SmallLemonLimeSoda"},
    {"Cola floats", "LargeVanillaColaFloat", "SmallVanillaColaFloat"},
    {"Vanilla milkshakes", "LargeVanillaShake", "SmallVanillaShake"},
    {"Chocolate milkshakes", "LargeChocolateShake", "SmallChocolateShake"},
    {"Strawberry milkshakes", "LargeStrawberryShake", "SmallStrawberryShake"},
    {"Cups of coffee", "Coffee", nullptr},
    {"Mugs of hot chocolate", "HotChocolate", nullptr},
    {"Glasses of milk", "MilkGlass", nullptr},
    {"Glasses of orange juice", "OJ", nullptr},
    {"Lunch", nullptr, nullptr},
    {"Burgers", "Sandwich", nullptr},
    {"Beef patties", "BeefPatty", nullptr},
    {"Chicken patties", "ChickenPatty", nullptr},
    {"Slices of cheese", "Cheese", nullptr},
    {"Lettuce leaves", "Lettuce", nullptr},
    {"Tomato slices", "Tomato", nullptr},
    {"Strips of bacon", "Bacon", nullptr},
    {"Packs of fries and rings", "@frypacks", nullptr},
    {"Snack trays", "Snack", nullptr},
    {"Chicken nuggets", "ChickenNugget", nullptr},
    {"Chicken wings", "ChickenWing", nullptr},
    {"Salads", "Salad", nullptr},
    {"Dinner", nullptr, nullptr},
    {"Bowls of cereal, soup and salad", "@bowls", nullptr},
    {"Bowls of chicken soup", "ChickenSoup", nullptr},
    {"Bowls of potato soup", "PotatoSoup", nullptr},
    {"Bowls of tomato soup", "TomatoSoup", nullptr},
    {"Slices of meatloaf", "Meatloaf", nullptr},
    {"Portions of lasagna", "Lasagna", nullptr},
    {"Chicken strips", "ChickenStrip", nullptr},
    {"Fried shrimp", "Shrimp", nullptr},
    {"Grilled chicken", "ChickenGrilled", nullptr},
    {"Grilled steaks", "SteakGrilled", nullptr},
    {"Grilled rib steaks", "RibSteakGrilled", nullptr},
    {"Grilled salmon", "SalmonGrilled", nullptr},
    {"Grilled ham", "HamGrilled", nullptr},
    {"Pizzas", "Pizza", nullptr},
    {"Plates of pasta", "PastaBoiled", nullptr},
    {"Baked potatoes", "PotatoBaked", nullptr},
    {"Helpings of mashed potatoes", "PotatoMashed", nullptr},
    {"Helpings of peas", "PeasBoiled", nullptr},
    {"Helpings of carrots", "CarrotsBoiled", nullptr},
    {"Corn on the cob", "CornCob", nullptr},
    {"Steak fries", "SteakFries", nullptr},
    {"Desserts", nullptr, nullptr},
    {"Vanilla sundaes", "LargeVanillaSundae", "SmallVanillaSundae"},
    {"Chocolate sundaes", "LargeChocolateSundae", "SmallChocolateSundae"},
    {"Strawberry sundaes", "LargeStrawberrySundae", "SmallStrawberrySundae"},
    {"Cheesecakes", "CheeseCake", nullptr},
    {"Cherry pies", "CherryPie", nullptr},
    {"Chocolate cakes", "ChocolateCake", nullptr},
    {"Apple pies", "ApplePie", nullptr},
    {"Carrot cakes", "CarrotCake", nullptr},
    {"Strawberry cakes", "StrawberryCake", nullptr},
    {"Cherries on top", "Cherry", nullptr},
    {"Spoons of hot fudge", "HotFudge", nullptr},
    {"Handfuls of sprinkles", "Sprinkles", nullptr},
    {"Swirls of whipped cream", "WhipCream", nullptr},
    {"Extras", nullptr, nullptr},
    {"Treats from the sample tray", "Treat", nullptr},
    {"Shirts for chatterboxes", "Shirt", nullptr},
    {"Dog biscuits", "DogBiscuit", nullptr},
    {"Squirts of ketchup", "Ketchup", nullptr},
    {"Squirts of mustard", "Mustard", nullptr},
    {"Spoons of ranch dressing", "Ranch", nullptr},
    {"Ladles of gravy", "Gravy", nullptr},
    {"Pours of syrup", "Syrup", nullptr},
};

// These ids are written out, so they stay put when StatLines grows. The title sits just before the
// first statistics line and the others lie beyond the page's last line id, 1621. The star texts
// keep to 1627 plus the number of stars, so three stars is 1630; keep that step when changing
// them.
const FixedString MoodTexts[] = {
    {1455, "STATS_TITLE", "Your Lifetime Statistics"},
    {1623, "STATS_CUSTOMERS", "How Your Customers Left"},
    {1624, "STATS_CUSTOMERS_NOTE", "The stars each kind of customer still had when served:"},
    {1625, "STATS_ALL_CUSTOMERS", "All customers"},
    {1626, "STATS_MOOD_VALUE", "%s1 (%s2%%)"},
    {1627, "STATS_MOOD_0", "Walked out"},
    {1628, "STATS_MOOD_1", "One star"},
    {1629, "STATS_MOOD_2", "Two stars"},
    {1630, "STATS_MOOD_3", "Three stars"},
    {1631, "STATS_MOOD_4", "Four stars"},
    {1632, "STATS_MOOD_5", "Five stars"},
    {1633, "STATS_TOTAL", "Total"},
};

} // namespace

// Numbers the rows of StatLines by counting up from the first id the page reads, then sets the
// mood texts at their own ids. The two id ranges don't meet, so neither step overwrites the other.
void AddStatisticsTexts(std::vector<StringEntry>& entries)
{
    // The page reads ids 1456 to 1621; the ids after the last line keep their spare entries,
    // which have no "type" and so start groups without lines, which the page leaves out.
    int32_t id = 1456;
    // Titles and counting lines go through the same steps and differ only in their attributes.
    // "Colas", the eighteenth row, gets id 1473 and key STAT_18.
    for (const StatLine& line : StatLines) {
        // Made anew for each row, so a "type" or "plus" can't carry over from the row before.
        StringAttributes attributes;
        // A title gets no "type" attribute at all, and its absence is what starts a new group on
        // the page.
        if (line.type != nullptr)
            attributes.emplace_back("type", line.type);
        // Tested apart from "type" because most counting lines name a single item type or sum and
        // need no "plus".
        if (line.plus != nullptr)
            attributes.emplace_back("plus", line.plus);
        // Subtracting 1455 makes the key numbers start at 1: id 1456 becomes STAT_1. The
        // attributes can be moved because nothing reads them again in this pass.
        SetStringEntry(entries, id, "STAT_" + std::to_string(id - 1455), line.text, std::move(attributes));
        // Titles use up an id as well, so the rows stay consecutive and the page meets each title
        // right before its lines.
        ++id;
    }
    SetFixedStrings(entries, MoodTexts);
}

} // namespace Vorn::datagen
