// The names of the 120 levels of each campaign: a restaurant's fifteen levels are five days of
// breakfast, lunch and dinner, and every day has its own title. Each name's key is its level's id.

#include "tools/datagen/StringTable.h"

#include <cstddef>
#include <string>

namespace Vorn::datagen {

namespace {

const char* const Meals[] = {"Breakfast", "Lunch", "Dinner"};

// Five day titles per restaurant, story campaign first, then the expert campaign.
const char* const StoryDays[8][5] = {
    {"Opening Day", "Rainy Tuesday", "Paper Boy's Rush", "Jukebox Friday", "Block Party"},
    {"Fresh Start", "Joggers' Sunday", "Pier Picnic", "Sunday Crowd", "Summer Fair"},
    {"Saloon Opening", "Vine Harvest", "Pizza Party", "Wedding Feast", "Hoedown on the Hill"},
    {"Downtown Opening", "Rush Hour", "Office Party", "Fireworks Festival", "City Marathon"},
    {"Big Top Opening", "Clown School", "Snowed In", "Torchlight Parade", "Winter Carnival"},
    {"Season Opener", "Practice Day", "Derby Day", "Overtime", "Championship Final"},
    {"Grand Opening", "Fishing Trip", "Regatta Day", "Anniversary", "Luau Night"},
    {"Lantern Night", "Moon Festival", "Meteor Shower", "Moon Landing", "First Contact"},
};

const char* const ExpertDays[8][5] = {
    {"Back at the Counter", "Double Shift", "Lunch Stampede", "Daily Special", "Diner Marathon"},
    {"Early Birds", "Marathon Sunday", "Brunch Blitz", "Coffee Rush", "Sunrise Gala"},
    {"Return to the Hill", "Olive Harvest", "Pasta Week", "Grand Banquet", "Midsummer Festa"},
    {"Heat Wave", "Power Lunch", "Street Fair", "City Parade", "Last Train"},
    {"Blizzard", "Trapeze Night", "Lion Tamer's Lunch", "Fondue Festival", "Snow Queen's Ball"},
    {"Preseason", "Double Header", "Rivalry Game", "Extra Innings", "Victory Parade"},
    {"High Tide", "Fishing Fleet", "Steak Festival", "Sailing Regatta", "Chef's Table"},
    {"Countdown", "Space Walk", "Asteroid Belt", "Solar Flare", "Galactic Summit"},
};

void AddCampaign(std::vector<StringEntry>& entries, int32_t first, bool expert, const char* const (&days)[8][5])
{
    const std::vector<std::string> ids = CampaignLevelIds(expert);
    for (size_t index = 0; index < ids.size(); ++index) {
        const size_t restaurant = index / 15;
        const size_t level = index % 15;
        // The restaurant names are written first (string 530 on).
        const std::string& place = entries[530 + restaurant].text;
        SetStringEntry(entries, first + static_cast<int32_t>(index), ids[index],
                       place + ": " + days[restaurant][level / 3] + ", " + Meals[level % 3]);
    }
}

} // namespace

void AddLevelNames(std::vector<StringEntry>& entries)
{
    AddCampaign(entries, 1215, false, StoryDays);
    AddCampaign(entries, 1335, true, ExpertDays);
}

} // namespace Vorn::datagen
