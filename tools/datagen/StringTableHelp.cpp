// The help dialog's text pages and the last texts of the table (sharing a trophy and waiting for
// the social sign-in).
//
// A help page starts at an entry whose key begins with "Page" and runs to the next such entry or
// an entry without a key; each entry is a block of text placed by its attributes on the 500 x 283
// page ("+b8": 8 pixels below the block before), optionally with a picture in front of it.

#include "tools/datagen/StringTable.h"

#include <cstddef>
#include <iterator>
#include <string>

namespace Vorn::datagen {

namespace {

struct HelpBlock {
    const char* text;
    const char* x;
    const char* y;
    const char* width;
    const char* font;    // 0 small, 1 small plus, 2 medium
    const char* color;   // 0 light brown, 1 dark brown
    const char* justify; // 0 centred, 1 right, -1 left
    const char* image;
    const char* imgx;
    const char* imgy;
};

struct HelpPage {
    int32_t first; // the page's first entry; the game finds the pages at these ids
    HelpBlock blocks[10];
};

// Titles are centred in the medium font, body text is left-aligned.
const HelpPage HelpPages[] = {
    {1769,
     {{"Your Kitchen", "320", "20", "170", "2", "1", "0", "", "", ""},
      {"The conveyor belt brings everything you need. Click an item to pick it up.", "320", "+b8", "170", "", "", "",
       "", "", ""},
      {"Click another item to put the two together, or drop your dish on a station. Mistakes go in the trash can.",
       "10", "240", "480", "", "", "", "", "", ""}}},
    {1772,
     {{"Customers", "10", "10", "480", "2", "1", "0", "", "", ""},
      {"Customers sit at the counter and show their order in a bubble. Serve every item in it to finish the "
       "order.",
       "10", "+b8", "480", "", "", "", "", "", ""},
      {"The stars under an order show how patient a customer still is: the longer the wait, the fewer stars are "
       "left.",
       "200", "+b10", "290", "", "", "", "", "", ""},
      {"A customer who runs out of stars leaves without paying.", "200", "+b6", "290", "", "", "", "", "", ""},
      {"Fast service keeps more stars, and more stars mean bigger tips.", "200", "+b6", "290", "", "", "", "", "",
       ""},
      {"Reach the day's money goal to win the level.", "200", "+b6", "290", "", "1", "", "", "", ""}}},
    {1778,
     {{"Stations", "10", "10", "480", "2", "1", "0", "", "", ""},
      // The work station's picture is as tall as two blocks of text, so they stand beside it.
      {"The work station holds a dish while you fetch its next part.", "216", "+b8", "274", "", "", "",
       "workstation", "10", "32"},
      {"Machines cook, toast, fill and pour on their own. Put the right thing in and take the result out when it "
       "is ready. New stations arrive as your menu grows.",
       "216", "+b8", "274", "", "", "", "", "", ""},
      {"The sample tray holds treats. Click it, then click a waiting customer to win back some patience.", "10", "+b40",
       "340", "", "", "", "treattray", "350", "+-20"},
      {"A full tip meter wakes the robot. Click it, then a customer: it serves that customer's whole order.", "10",
       "+b24", "340", "", "", "", "chefbot", "410", "+0"}}},
    {1785,
     {{"Power-ups", "10", "10", "480", "2", "1", "0", "", "", ""},
      {"Power-ups ride along the conveyor belt with the food. Serve one to a customer and it works at once.", "10",
       "+b6", "480", "", "", "", "", "", ""},
      {"Speed: every machine works faster for a while.", "70", "+b16", "420", "", "", "", "pow_speed", "10", "+0"},
      {"Happy: customers stop losing patience for a while.", "70", "+b24", "420", "", "", "", "pow_happy", "10",
       "+0"},
      {"Money: extra money on the spot.", "70", "+b24", "420", "", "", "", "pow_money", "10", "+0"},
      {"Cookie: new treats for the sample tray.", "70", "+b24", "420", "", "", "", "pow_cookie", "10", "+0"},
      {"More power-ups join your menu as you play.", "10", "+b24", "480", "", "1", "0", "", "", ""}}},
    {1795,
     {{"Your Menu", "10", "10", "480", "2", "1", "0", "", "", ""},
      {"Before most levels you choose one new item for your menu, and customers start ordering it.", "10", "+b10",
       "480", "", "", "", "", "", ""},
      {"Your choices stay on the menu for the levels that follow, so pick dishes your kitchen can make quickly.",
       "10", "+b8", "480", "", "", "", "", "", ""},
      {"The recipe book in the options shows how every dish on your menu is made.", "10", "+b8", "480", "", "", "",
       "", "", ""},
      {"Replay a level from the map to change its choice or to raise its best score.", "10", "+b8", "480", "", "1",
       "", "menuchoice", "172", "+44"}}},
    {1802,
     {{"The Main Menu", "200", "10", "290", "2", "1", "0", "mainmenu", "", ""},
      {"Story: run eight restaurants of fifteen levels each.", "200", "+b10", "290", "", "", "", "", "", ""},
      {"Challenge: one-minute rounds until a customer leaves unserved.", "200", "+b6", "290", "", "", "", "", "", ""},
      {"Relax: no hurry at all; twenty serves make a round.", "200", "+b6", "290", "", "", "", "", "", ""},
      {"Expert Campaign: opens once the story is done.", "200", "+b6", "290", "", "", "", "", "", ""},
      {"Hall of Fame: your trophies, best scores and statistics.", "200", "+b6", "290", "", "", "", "", "", ""}}},
    {1809,
     {{"Trophies and Titles", "10", "10", "480", "2", "1", "0", "trophy", "398", "44"},
      {"Every level adds to your campaign total, and a bigger total earns a better title.", "10", "+b10", "370", "",
       "", "", "", "", ""},
      {"Trophies reward busy days, happy customers, whole restaurants done well and challenge medals.", "10", "+b8",
       "370", "", "", "", "", "", ""},
      {"Serve every customer of a level before they lose a star for a perfect rating.", "10", "+b8", "370", "", "", "", "",
       "", ""},
      {"Beat a level's expert goal to prove your skill: each restaurant has a trophy for that too.", "10", "+b8",
       "370", "", "1", "", "", "", ""}}},
};

constexpr int32_t LastHelpEntry = 1815;

const FixedString LastTexts[] = {
    {1819, "BUTTON_SHARE", "Share"},
    {1820, "TROPHY_SINGLE_TITLE", "Your Trophy"},
    {1821, "TROPHY_SINGLE", "Here is your trophy:"},
    {1823, "SOCIAL_WAIT_TITLE", "Please Wait"},
    {1824, "SOCIAL_WAIT_TEXT", "Waiting for the sign-in to finish..."},
};

} // namespace

void AddHelpTexts(std::vector<StringEntry>& entries)
{
    for (size_t page = 0; page < std::size(HelpPages); ++page) {
        const int32_t first = HelpPages[page].first;
        const int32_t end = page + 1 < std::size(HelpPages) ? HelpPages[page + 1].first : LastHelpEntry + 1;
        int32_t id = first;
        for (const HelpBlock& block : HelpPages[page].blocks) {
            if (block.text == nullptr)
                break;
            StringAttributes attributes;
            const std::pair<const char*, const char*> values[] = {
                {"x", block.x},         {"y", block.y},         {"width", block.width}, {"font", block.font},
                {"color", block.color}, {"justify", block.justify}, {"image", block.image}, {"imgx", block.imgx},
                {"imgy", block.imgy},
            };
            for (const auto& [name, value] : values) {
                if (value[0] != '\0')
                    attributes.emplace_back(name, value);
            }
            const std::string key = id == first ? "Page" + std::to_string(page + 1)
                                                : "Help" + std::to_string(page + 1) + "_" + std::to_string(id - first);
            SetStringEntry(entries, id, key, block.text, std::move(attributes));
            ++id;
        }
        // The rest of the page's ids draw nothing.
        for (; id < end; ++id)
            SetStringEntry(entries, id, "HelpBlank" + std::to_string(id), "");
    }
    SetFixedStrings(entries, LastTexts);
    // The help's page counter; "squeeze" pulls the arrows in over the close button's ends.
    SetStringEntry(entries, 132, "HELP_PAGE_COUNTER", "Page %s1 of %s2", { { "squeeze", "0" } });
}

} // namespace Vorn::datagen
