// The credits roll: the back button, the cast, the customers with their pictures' captions, a
// few extra guests and the credits proper, whose lines run until the first empty text.

#include "tools/datagen/StringTable.h"

#include <cstddef>
#include <iterator>
#include <string>

namespace Vorn::datagen {

namespace {

const FixedString CastTexts[] = {
    {1066, "CREDITS_BACK", "Back"},
    {1067, "CREDITS_TITLE", "Starring"},
    {1068, "CREDITS_CAST", "In the kitchen"},
    {1069, "CREDITS_CAST_1", "Chef-bot, the kitchen robot"},
    {1070, "CREDITS_CAST_2", "The conveyor belt, never a minute late"},
    {1071, "CREDITS_CAST_3", "Every toaster, oven and soda machine"},
    {1072, "CREDITS_CAST_4", "The tip meter, always hungry for more"},
    {1073, "CREDITS_CAST_5", "And you, the chef behind the counter"},
    {1074, "CREDITS_CAST_EXPERT", "The whole kitchen is back for seconds, and so are the customers."},
    {1075, "CREDITS_CAST_THANKS", "Thank you for keeping the counter busy!"},
    {1076, "CREDITS_END", "Thanks for Playing!"},
    {1139, "CREDITS_CUSTOMERS", "Our Customers"},
};

// The credits proper. Kinds: 1 a dark red heading, 2 a centred line, 3 a centred line with more
// room after it, 4 a left-aligned paragraph; "yadd" is extra space above the line.
struct CreditLine {
    int32_t kind;
    int32_t yadd;
    const char* text;
};

const CreditLine CreditLines[] = {
    {1, 0, "Quorvane 2"},
    {3, 0, "Cooked up by the Quorvane 2 team"},
    {1, 20, "Kitchen Design"},
    {2, 0, "Every dish, machine and recipe planned and tasted in our own kitchen"},
    {1, 20, "Programming"},
    {2, 0, "Written from scratch on our own 2D framework"},
    {1, 20, "Pictures"},
    {2, 0, "Drawn line by line by the game's own picture generator"},
    {1, 20, "Music and Sound"},
    {2, 0, "Made for the diner's kitchen and its jukebox"},
    {1, 20, "Fonts"},
    {2, 0, "Built from the DejaVu typefaces"},
    {1, 20, "Built With"},
    {2, 0, "SDL2, FreeType, fontconfig, zlib, libpng, libjpeg-turbo and Tremor"},
    {1, 20, "Testing"},
    {2, 0, "Everyone who burned the toast so that you would not have to"},
    {1, 20, "Special Thanks"},
    {4, 0, "To every player who ever kept a line of hungry customers smiling: this kitchen is yours."},
};

// The customers in the order of their ids from 1140 (regular, business woman, cowboy, cowgirl,
// business man, punk, clown, school girls, mom and kid, sports fan, softball player, hippy,
// surfer, sumo, the aliens, old chap, mime, dog walker, skater, chatterbox, ninja): name,
// caption, caption in the expert campaign.
const char* const CreditCustomers[][3] = {
    {"Ray the Regular", "Has eaten here every day since the grand opening.",
     "Still here every day, and still ordering the same thing."},
    {"Vera Vance", "Runs three companies and never misses lunch.", "Now runs four companies. Lunch is still at noon."},
    {"Dusty Jack", "Rode in from the ranch for a hot meal.", "Sold his horse and bought a bigger hat."},
    {"Calamity Kay", "Can rope a steer and a stack of pancakes.", "Won the rodeo again and celebrated with waffles."},
    {"Marcus Hale", "Eats between two phone calls.", "Now eats between three phone calls."},
    {"Spike", "Louder than the jukebox.", "Started a band. It plays right by the counter."},
    {"Bongo", "Brings the circus with him wherever he goes.", "Taught the kitchen robot to juggle plates."},
    {"The Study Group", "Do their homework over milkshakes.", "Graduated, and came back to celebrate."},
    {"Ellen and Toby", "Toby picks the dessert. Every time.", "Toby is taller now. He still picks the dessert."},
    {"Big Sal", "Has not missed a home game in twenty years.", "Painted the diner in the team colours. Twice."},
    {"Rosie Diamond", "Pitches fast, eats faster.", "Her team made the finals on a diet of fries."},
    {"Sunbeam", "Peace, love and extra lettuce.", "Planted a vegetable garden behind the diner."},
    {"Kai", "Always waiting for the next big wave.", "Still waiting. The fries are worth it."},
    {"Yokozuna Ben", "A champion of the ring and of the lunch menu.", "Retired from the ring, never from lunch."},
    {"The Visitors", "Came a very long way for a burger.", "Came back with friends from the next galaxy."},
    {"Sir Reginald", "Has been coming here for fifty years.", "Fifty-one years now, and counting."},
    {"Marcel", "Never says a word, but always gets his order across.", "Still silent. Still tips generously."},
    {"Mrs Pennyworth and Biscuit", "Biscuit chooses the table.", "Biscuit now has a booth of his own."},
    {"Zip", "Rolls in, eats, rolls out.", "Even faster now, with new wheels."},
    {"Gabby", "Talks about everything, to everyone, all the time.", "Has found a new topic: the expert menu."},
    {"Shadow", "Nobody has ever seen her come in.", "Nobody has seen her leave, either."},
};

// Extra guests shown after the customers in the first campaign: name and caption.
const char* const ExtraGuests[][2] = {
    {"Chef-bot", "Taught you every recipe, and never once burned the toast."},
    {"The Delivery Driver", "Brings the bread at dawn and takes a coffee to go."},
    {"The Food Critic", "Came for one bite and stayed for dessert."},
    {"The Health Inspector", "Found nothing wrong. Ordered seconds."},
    {"The Night Janitor", "Keeps the floor shining long after closing."},
    {"The Mayor", "Cut the ribbon at every one of your restaurants."},
};

} // namespace

void AddCreditsTexts(std::vector<StringEntry>& entries)
{
    SetFixedStrings(entries, CastTexts);

    int32_t id = 1077;
    for (const CreditLine& line : CreditLines) {
        StringAttributes attributes = {{"type", std::to_string(line.kind)}};
        if (line.yadd != 0)
            attributes.emplace_back("yadd", std::to_string(line.yadd));
        SetStringEntry(entries, id, "CREDITS_LINE_" + std::to_string(id - 1076), line.text, std::move(attributes));
        ++id;
    }
    // The roll stops at the first empty text.
    SetStringEntry(entries, id, "CREDITS_LINES_END", "");

    for (size_t i = 0; i < std::size(CreditCustomers); ++i) {
        const auto first = static_cast<int32_t>(1140 + 3 * i);
        const std::string key = "CREDITS_CUSTOMER_" + std::to_string(i + 1);
        SetStringEntry(entries, first, key, CreditCustomers[i][0]);
        SetStringEntry(entries, first + 1, key + "_TEXT", CreditCustomers[i][1]);
        SetStringEntry(entries, first + 2, key + "_TEXT_EXPERT", CreditCustomers[i][2]);
    }
    for (size_t i = 0; i < std::size(ExtraGuests); ++i) {
        const auto first = static_cast<int32_t>(1203 + 2 * i);
        const std::string key = "CREDITS_GUEST_" + std::to_string(i + 1);
        // Chef-bot's portrait is cut from the story's picture of the office.
        StringAttributes picture;
        if (i == 0)
            picture = {{"image", "chefbot_office.png"}, {"x", "326"}, {"y", "140"}, {"width", "134"}, {"height", "96"}};
        SetStringEntry(entries, first, key, ExtraGuests[i][0], std::move(picture));
        SetStringEntry(entries, first + 1, key + "_TEXT", ExtraGuests[i][1]);
    }
}

} // namespace Vorn::datagen
