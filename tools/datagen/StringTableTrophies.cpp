// The trophies: the customer names their conditions count, then the fifteen groups of eight
// trophies in the trophy manager's order. Each trophy owns its title id and the next one for its
// description; an items-served trophy owns two more for the singular and plural item name. A
// "%s1" in a title or description is filled with the trophy's "count".

#include "tools/datagen/StringTable.h"

#include <cstddef>
#include <iterator>
#include <string>

namespace Vorn::datagen {

namespace {

// Singular and plural names of the customer types, from string 736 on.
const char* const CustomerNames[][2] = {
    {"regular", "regulars"},
    {"business woman", "business women"},
    {"old chap", "old chaps"},
    {"mime", "mimes"},
    {"skater", "skaters"},
    {"dog walker", "dog walkers"},
    {"cowboy", "cowboys"},
    {"cowgirl", "cowgirls"},
    {"business man", "business men"},
    {"punk", "punks"},
    {"clown", "clowns"},
    {"group of school girls", "groups of school girls"},
    {"mom with her kid", "moms with their kids"},
    {"sports fan", "sports fans"},
    {"softball player", "softball players"},
    {"chatterbox", "chatterboxes"},
    {"hippy", "hippies"},
    {"surfer", "surfers"},
    {"sumo wrestler", "sumo wrestlers"},
    {"ninja", "ninjas"},
    {"alien", "aliens"},
};

// One row of a group whose trophies need nothing but a count. The row's place in its array decides
// its ids, two per row.
struct Trophy {
    const char* title;
    const char* description;
    // Count leaves the attribute out for 0, so a text containing "%s1" needs a number here. The
    // two rows with 0 spell out "all 120" levels instead.
    int32_t count; // 0: the group's default
};

// Customers served in all (all campaigns and modes).
const Trophy ServedTrophies[] = {
    {"Open Doors", "Serve %s1 customers.", 50},
    {"Word of Mouth", "Serve %s1 customers.", 150},
    {"Busy Counter", "Serve %s1 customers.", 300},
    {"Local Favourite", "Serve %s1 customers.", 600},
    {"Plate Spinner", "Serve %s1 customers.", 1000},
    {"Town Institution", "Serve %s1 customers.", 1500},
    {"Far and Wide", "Serve %s1 customers.", 2500},
    {"Living Legend", "Serve %s1 customers.", 4000},
};

// A campaign's perfect levels, its best totals and its end, for the story and the expert
// campaign.
const Trophy StoryTrophies[] = {
    {"Picture Perfect", "Finish %s1 story levels without a customer losing a star.", 10},
    {"First Savings", "Earn $%s1 in total in the story.", 5000},
    {"Nest Egg", "Earn $%s1 in total in the story.", 15000},
    {"In the Bank", "Earn $%s1 in total in the story.", 30000},
    {"Big Earner", "Earn $%s1 in total in the story.", 50000},
    {"Young Tycoon", "Earn $%s1 in total in the story.", 70000},
    {"Food Fortune", "Earn $%s1 in total in the story.", 90000},
    {"Story Complete", "Finish all 120 story levels.", 0},
};

// Keeps the same eight slots as StoryTrophies: perfect levels first, six rising totals, then the
// end of the campaign. AddCampaignGroup accepts arrays of exactly eight rows, so neither table can
// grow or shrink alone.
const Trophy ExpertTrophies[] = {
    {"Expert Perfect", "Finish %s1 expert levels without a customer losing a star.", 10},
    {"Expert Savings", "Earn $%s1 in total in the expert campaign.", 10000},
    {"Expert Nest Egg", "Earn $%s1 in total in the expert campaign.", 25000},
    {"Expert Earner", "Earn $%s1 in total in the expert campaign.", 50000},
    {"Expert Tycoon", "Earn $%s1 in total in the expert campaign.", 80000},
    {"Expert Mogul", "Earn $%s1 in total in the expert campaign.", 110000},
    {"Expert Empire", "Earn $%s1 in total in the expert campaign.", 140000},
    {"Expert Champion", "Finish all 120 expert levels.", 0},
};

// Customers of one type served before they lost a star (and so with five hearts); "All" counts
// every type.
struct TypeTrophy {
    // Written as the "type" attribute in every row, including "All". It ties the trophy to a
    // customer type by name, so the row order needn't follow CustomerNames, and in fact the dog
    // walker and the skater are swapped.
    const char* type;
    const char* title;
    const char* description;
    int32_t count;
};

// The 24 rows make three groups of eight and fill ids 810 to 857. One more row would take 858 and
// 859, where the item trophies begin. The descriptions spell out the customer names themselves, so
// renaming a customer means changing both tables.
const TypeTrophy TypeTrophies[] = {
    {"Standard", "Local Darling", "Serve %s1 regulars before they lose a star.", 100},
    {"BizChick", "Power Lunch", "Serve %s1 business women before they lose a star.", 25},
    {"OldChap", "Good Old Days", "Serve %s1 old chaps before they lose a star.", 25},
    {"Mimic", "Silent Applause", "Serve %s1 mimes before they lose a star.", 20},
    {"DogBag", "Good Dog", "Serve %s1 dog walkers before they lose a star.", 20},
    {"Skater", "Fast Food", "Serve %s1 skaters before they lose a star.", 20},
    {"Cowboy", "Howdy, Partner", "Serve %s1 cowboys before they lose a star.", 15},
    {"Cowgirl", "Rodeo Queen", "Serve %s1 cowgirls before they lose a star.", 15},
    {"BizDude", "Closing the Deal", "Serve %s1 business men before they lose a star.", 15},
    {"Punk", "Rock and Roll", "Serve %s1 punks before they lose a star.", 15},
    {"Clown", "Big Top Treat", "Serve %s1 clowns before they lose a star.", 12},
    {"SchoolGirls", "Class Favourite", "Serve %s1 groups of school girls before they lose a star.", 12},
    {"MomAndKid", "Family Table", "Serve %s1 moms with their kids before they lose a star.", 10},
    {"SportsFan", "Home Team", "Serve %s1 sports fans before they lose a star.", 10},
    {"SoftballPlayer", "Home Run", "Serve %s1 softball players before they lose a star.", 10},
    {"Annoying", "Peace and Quiet", "Serve %s1 chatterboxes before they lose a star.", 8},
    {"Hippy", "Good Vibes", "Serve %s1 hippies before they lose a star.", 8},
    {"Surfer", "Catch the Wave", "Serve %s1 surfers before they lose a star.", 8},
    {"Sumo", "Heavyweight", "Serve %s1 sumo wrestlers before they lose a star.", 6},
    {"Ninja", "Unseen Service", "Serve %s1 ninjas before they lose a star.", 5},
    {"Alien", "Far Out", "Serve %s1 aliens before they lose a star.", 5},
    {"All", "Crowd Pleaser", "Serve %s1 customers before they lose a star.", 250},
    {"All", "Heart Collector", "Serve %s1 customers before they lose a star.", 1000},
    {"All", "Heart Legend", "Serve %s1 customers before they lose a star.", 2500},
};

// Items served: a range of item types (and optionally a second one) counted in every dish.
struct ItemTrophy {
    const char* title;
    const char* description;
    // Stored in an entry of its own two ids after the title, with the plural right behind it.
    const char* singular;
    const char* plural;
    // Always written as an attribute, whereas the three fields after it are written only when they
    // hold text.
    const char* first;
    // Other end of the range. The table names only the two ends, as with SmallCola and
    // LargeLemonLimeSoda, so the order of the item types themselves settles what lies between.
    const char* last;
    // Start of a second range, for items that one range doesn't cover: "Hearty Helpings" counts
    // Meatloaf through "first" and Lasagna through this field.
    const char* first2;
    const char* last2;
    int32_t count;
};

// The 24 rows take four ids each and fill 858 to 953, right up to the first restaurant group at
// 954. Fields without a value hold an empty string and not null, because AddTrophyTexts reads
// their first character.
const ItemTrophy ItemTrophies[] = {
    {"Rise and Shine", "Serve %s1 cups of coffee.", "cup of coffee", "cups of coffee", "Coffee", "", "", "", 50},
    {"Toast Master", "Serve %s1 slices of toast.", "slice of toast", "slices of toast", "Toast", "", "", "", 50},
    {"Waffle Wizard", "Serve %s1 waffles.", "waffle", "waffles", "Waffle", "", "", "", 50},
    {"Flapjack Flipper", "Serve %s1 pancakes.", "pancake", "pancakes", "Pancake", "", "", "", 40},
    {"Sunny Side Up", "Serve %s1 fried eggs.", "fried egg", "fried eggs", "EggFried", "", "", "", 75},
    {"Donut Dynamo", "Serve %s1 donuts.", "donut", "donuts", "Donut", "", "", "", 40},
    {"Cereal Star", "Serve %s1 bowls of cereal.", "bowl of cereal", "bowls of cereal", "FlakesMilkBowl",
     "OatmealMilkBowl", "", "", 30},
    {"Morning Glass", "Serve %s1 glasses of milk or orange juice.", "glass", "glasses", "MilkGlass", "OJ", "", "", 50},
    {"Burger Boss", "Serve %s1 burgers.", "burger", "burgers", "Sandwich", "", "", "", 100},
    {"Patty Pro", "Serve %s1 beef patties.", "beef patty", "beef patties", "BeefPatty", "", "", "", 150},
    {"Fizz Master", "Serve %s1 sodas.", "soda", "sodas", "SmallCola", "LargeLemonLimeSoda", "", "", 100},
    {"Fry Guy", "Serve %s1 packs of fries and rings.", "pack", "packs", "SmallFries", "LargeCurlyFries", "", "", 100},
    {"Salad Days", "Serve %s1 salads.", "salad", "salads", "Salad", "", "", "", 40},
    {"Sundae Best", "Serve %s1 sundaes.", "sundae", "sundaes", "SmallVanillaSundae", "LargeStrawberrySundae", "", "",
     40},
    {"Shake It Up", "Serve %s1 milkshakes.", "milkshake", "milkshakes", "SmallVanillaShake", "LargeStrawberryShake",
     "", "", 25},
    {"Snack Attack", "Serve %s1 snack trays.", "snack tray", "snack trays", "Snack", "", "", "", 25},
    {"Soup's On", "Serve %s1 bowls of soup.", "bowl of soup", "bowls of soup", "ChickenSoup", "TomatoSoup", "", "",
     40},
    {"Pizza Party", "Serve %s1 pizzas.", "pizza", "pizzas", "Pizza", "", "", "", 30},
    {"Grill Sergeant", "Serve %s1 grilled meats and fish.", "grilled dish", "grilled dishes", "ChickenGrilled",
     "SteakGrilled", "", "", 60},
    {"Pasta La Vista", "Serve %s1 plates of pasta.", "plate of pasta", "plates of pasta", "PastaBoiled", "", "", "",
     25},
    {"Sweet Tooth", "Serve %s1 cakes and pies.", "cake or pie", "cakes and pies", "ApplePie", "StrawberryCake", "", "",
     40},
    {"Spud Stud", "Serve %s1 baked and mashed potatoes.", "potato", "potatoes", "PotatoBaked", "PotatoMashed", "", "",
     40},
    {"Eat Your Greens", "Serve %s1 helpings of peas and carrots.", "helping", "helpings", "CarrotsBoiled", "PeasBoiled",
     "", "", 40},
    {"Hearty Helpings", "Serve %s1 portions of meatloaf and lasagna.", "portion", "portions", "Meatloaf", "", "Lasagna",
     "", 50},
};

// Writes a trophy's title and description and moves the caller's id past both. As id is a
// reference, a loop can call this again and again without counting itself: a call with 778 fills
// 778 and 779 and leaves 780.
void AddTrophy(std::vector<StringEntry>& entries, int32_t& id, const char* title, const char* description,
               StringAttributes attributes)
{
    // Built before id advances, so both entries carry the title's number: TROPHY_778 and
    // TROPHY_778_DESC.
    const std::string key = "TROPHY_" + std::to_string(id);
    // The attributes go to the title entry alone; the description below is set without them.
    SetStringEntry(entries, id, key, title, std::move(attributes));
    SetStringEntry(entries, id + 1, key + "_DESC", description);
    id += 2;
}

// Starts a trophy's attribute list, to which the type and item loops then add their own. A count
// of 50 gives "count" with the text "50", and 0 gives an empty list.
StringAttributes Count(int32_t count)
{
    if (count == 0)
        return {};
    return {{"count", std::to_string(count)}};
}

// Takes id by value, so the caller's own id doesn't move and the next group needs its start set
// explicitly. The array reference fixes the size at eight, which keeps a group to its 16 ids.
void AddCampaignGroup(std::vector<StringEntry>& entries, int32_t id, const Trophy (&trophies)[8])
{
    for (const Trophy& trophy : trophies)
        AddTrophy(entries, id, trophy.title, trophy.description, Count(trophy.count));
}

} // namespace

// Fills ids 736 to 777 with customer names and 778 to 1065 with trophies. The restaurant names
// must already stand in entries at 530 to 537, since the last groups build their texts from them.
void AddTrophyTexts(std::vector<StringEntry>& entries)
{
    for (size_t i = 0; i < std::size(CustomerNames); ++i) {
        // Each customer type owns an even id for the singular and the next for the plural: the
        // mime, at index 3, gets 742 and 743. The 21 types end at 777, just before the first
        // trophy.
        const auto id = static_cast<int32_t>(736 + 2 * i);
        SetStringEntry(entries, id, "CUSTOMER_NAME_" + std::to_string(i), CustomerNames[i][0]);
        SetStringEntry(entries, id + 1, "CUSTOMER_NAMES_" + std::to_string(i), CustomerNames[i][1]);
    }

    int32_t id = 778;
    for (const Trophy& trophy : ServedTrophies)
        AddTrophy(entries, id, trophy.title, trophy.description, Count(trophy.count));
    // The eight trophies before this end at 793, so the story group follows without a gap and ends
    // at 809.
    AddCampaignGroup(entries, 794, StoryTrophies);

    id = 810;
    for (const TypeTrophy& trophy : TypeTrophies) {
        // Begins with the count, so "type" is added to the list and doesn't replace it.
        StringAttributes attributes = Count(trophy.count);
        attributes.emplace_back("type", trophy.type);
        AddTrophy(entries, id, trophy.title, trophy.description, std::move(attributes));
    }

    id = 858;
    for (const ItemTrophy& trophy : ItemTrophies) {
        StringAttributes attributes = Count(trophy.count);
        attributes.emplace_back("first", trophy.first);
        // Only the first pair states its type; the other two are plain braces that take it over,
        // so one element has to keep it spelled out.
        for (const auto& [name, value] : {std::pair<const char*, const char*>{"last", trophy.last},
                                          {"first2", trophy.first2},
                                          {"last2", trophy.last2}}) {
            // Reads the first character, so the fields may be empty but never null. An empty one
            // leaves its attribute out altogether.
            if (value[0] != '\0')
                attributes.emplace_back(name, value);
        }
        // Taken before AddTrophy moves id on. For the trophy at 858 this is 860, and subtracting 2
        // again below gives the keys TROPHY_858_ONE and TROPHY_858_MANY.
        const int32_t names = id + 2;
        AddTrophy(entries, id, trophy.title, trophy.description, std::move(attributes));
        SetStringEntry(entries, names, "TROPHY_" + std::to_string(names - 2) + "_ONE", trophy.singular);
        SetStringEntry(entries, names + 1, "TROPHY_" + std::to_string(names - 2) + "_MANY", trophy.plural);
        // AddTrophy has already advanced by two; these two more step over the item names, so the
        // next trophy starts four ids after this one.
        id += 2;
    }

    // One trophy per restaurant in each of the remaining groups, named after the first word of its
    // name so that the caption fits under its trophy in the trophy dialog's row of four.
    struct StageGroup {
        // Title id of the group's first trophy. The eight restaurants take 16 ids from here, which
        // is the step between neighbouring groups.
        int32_t first;
        const char* title;
        const char* description;
    };
    // The step from 1002 to 1034 leaves 1018 to 1033 for the expert campaign, set after the loop.
    // Each title and description needs one "%s", because the code below replaces the first it
    // finds and std::string::replace throws when there is none.
    const StageGroup stageGroups[] = {
        {954, "%s Expert", "Beat the expert goal on all 15 levels of the %s."},
        {970, "%s Perfect", "Finish all 15 levels of the %s without a customer losing a star."},
        {986, "%s Silver", "Win a silver medal in the %s challenge."},
        {1002, "%s Gold", "Win a gold medal in the %s challenge."},
        {1034, "%s Master", "Beat the expert goal on all 15 expert levels of the %s."},
        {1050, "%s Hero", "Finish all 15 expert levels of the %s without a customer losing a star."},
    };
    for (const StageGroup& group : stageGroups) {
        // Set for every group, since the starts aren't all consecutive. Within a group AddTrophy
        // does the counting: restaurant 3 of the group at 970 gets 976 and 977.
        id = group.first;
        for (int32_t restaurant = 0; restaurant < 8; ++restaurant) {
            // Indexes entries without a bounds check, so the vector must already reach position
            // 537.
            const std::string name = entries[static_cast<size_t>(530 + restaurant)].text;
            std::string title = group.title;
            // Keeps the name up to its first space. A name without one is used whole, because find
            // then returns npos and substr stops at the end.
            title.replace(title.find("%s"), 2, name.substr(0, name.find(' ')));
            std::string description = group.description;
            // The description has more room than the caption and takes the restaurant's full name.
            description.replace(description.find("%s"), 2, name);
            // Letters set a pixel closer keep the longest of these captions within their room.
            AddTrophy(entries, id, title.c_str(), description.c_str(), {{"spacing", "-1"}});
        }
    }
    // Fills the gap the restaurant groups left, ids 1018 to 1033.
    AddCampaignGroup(entries, 1018, ExpertTrophies);
}

} // namespace Vorn::datagen
