// The fixed boxes the screens draw the string table's texts in, read from the screens' drawing
// code: the font each text is drawn in, the room its box leaves it and the widest values the
// screen fills in. A box that grows with its text (the skin's buttons, dialogs that size
// themselves to their body, the story's bubbles) is not listed.

#include "tools/datagen/StringTable.h"
#include "tools/datagen/TextFitCheck.h"

namespace Vorn::datagen {

namespace {

// The widest amounts and counts the screens show in their boxes: a level's or a medal's money
// (the challenge's gold medals reach $50,000), a campaign's total (its score titles go past
// $100,000; all digits are as wide) and a level's number.
const char* const WideMoney = "$99,999";
const char* const WideTotal = "$999,999";
const char* const WideLevel = "120";

// Level names of both campaigns: the level pages and the map's level card name their level.
constexpr int32_t FirstLevelName = 1215;
constexpr int32_t LevelNames = 240;
// Score titles: the campaign's, then the expert campaign's.
constexpr int32_t FirstScoreTitle = 660;
constexpr int32_t ScoreTitles = 76;
constexpr int32_t FirstRestaurantName = 530;
constexpr int32_t RestaurantNames = 8;
constexpr int32_t FirstTip = 508;
constexpr int32_t Tips = 22;

std::vector<int32_t> Ids(std::initializer_list<int32_t> ids)
{
    return ids;
}

std::vector<TextBox> MakeBoxes()
{
    std::vector<TextBox> boxes;
    const auto add = [&boxes](const char* where, std::vector<int32_t> ids, ResourceId font, int32_t width, int32_t lines = 0,
                              int32_t lineSpacing = -1, std::vector<std::string> fills = {},
                              std::vector<int32_t> fillIds = {}) {
        TextBox box;
        box.where = where;
        box.ids = std::move(ids);
        box.font = font;
        box.width = width;
        box.lines = lines;
        box.lineSpacing = lineSpacing;
        box.fills = std::move(fills);
        box.fillIds = std::move(fillIds);
        boxes.push_back(std::move(box));
    };

    // The board's top bar (BoardHud.cpp): the goal's caption inside the 150 px progress bar; the
    // level label centred at x 674, left of the level number that ends at 727, inside the right
    // plate's field that starts at 634.
    add("board: the goal bar's caption", Ids({24}), FONT_SMALL_ID, 150 - 2 * 6);
    add("board: the level label beside its number", Ids({28}), FONT_SMALL_ID, 2 * (674 - 638) - 24);
    // The buttons of fixed pictures (ButtonMakers.cpp): the tiny options button (60 px) in the
    // top right corner and the small menu button (84 px) in the lower right, less their rounded
    // ends.
    add("board: the options button", Ids({25}), FONT_SMALL_ID, 60 - 16);
    add("menu screens: the lower right menu button", Ids({13}), FONT_SMALL_ID, 84 - 16);

    // The level pages (LevelScreen.cpp): the level's name on one line between the screen
    // frame's 12 px columns.
    add("level pages: the level's name", Ids({464}), FONT_SMALL_ID, 800 - 2 * 12 - 16, 0, -1, {},
        StringRange(FirstLevelName, LevelNames));
    add("level pages: the mode round's restaurant line", Ids({472, 473}), FONT_SMALL_ID, 800 - 2 * 12 - 16, 0, -1, {},
        StringRange(FirstRestaurantName, RestaurantNames));

    // The results page (EndLevelDraw.cpp). The money box is 300 px wide inside a checkered frame
    // of 20 px; its labels end at x 147 and start no further left than the frame.
    add("results: the money box's title", Ids({488, 489, 490, 491}), FONT_MAINMENU_BUTTON_ID, 300 - 2 * 20);
    add("results: a money row's label", Ids({500, 501, 503}), FONT_MEDIUM_ID, 147 - 20);
    add("results: the power-up row's label beside its coin", Ids({502}), FONT_MEDIUM_ID, 147 - 20 - 16 - 4);
    add("results: the total row's label", Ids({504}), FONT_LABEL_ID, 147 - 20);
    // The side panels are 180 x 140. The tip panel's header wraps right of the robot's 64 px
    // picture (x 75 to 170), above the tip, which starts 70 px down and may climb no higher; the
    // tip ends 15 px above the bottom (12 px lines).
    add("results: the tip panel's header", Ids({507}), FONT_SMALL_ID, 180 - 75 - 10, 2);
    add("results: a tip", StringRange(FirstTip, Tips), FONT_TINY_ID, 180 - 40, 4, 12);
    add("results: the trophy panel's line", Ids({465}), FONT_TINY_ID, 180 - 40, 3, 12);
    // The challenge, relax and rank panels centre their lines inside the frame (14 px).
    add("results: a side panel's label", Ids({492, 499, 607}), FONT_SMALL_ID, 180 - 28);
    add("results: the next medal's line", Ids({485, 486, 487}), FONT_SMALL_ID, 180 - 28, 0, -1, {WideMoney});
    add("results: the rank panel's closing line", Ids({496, 497}), FONT_SMALL_ID, 180 - 2 * 12, 2);
    add("results: the rank panel's title line", Ids({498}), FONT_TINY_ID, 180 - 40, 3, 12, {},
        StringRange(FirstScoreTitle, ScoreTitles));

    // The mode screen (ModeScreen.cpp): tiles of 180 x 185. The restaurant's name takes the
    // smallest outlined font when the larger one does not fit 172 px; the bronze goal wraps into
    // the tile below its 85 px head (17 px lines).
    add("mode screen: a restaurant tile's name", StringRange(FirstRestaurantName, RestaurantNames), FONT_MEDIUM_OUTLINE_ID,
        180 - 8);
    add("mode screen: a tile's best score label", Ids({602}), FONT_SMALL_ID, 180 - 8);
    add("mode screen: a tile's bronze goal", Ids({597}), FONT_MEDIUM_ID, 180 - 20, 5, 17, {WideMoney});

    // The map (MapScreenDraw.cpp, MapDialog.cpp). The billboard's texts are centred on its
    // light face, 140 px wide; the score title wraps in 136 px and 12 px lines above the next
    // title's line at y 153. The
    // level card (290 px) flows the level's name into its oval, four lines at most, the
    // narrowest 36 px in from each side.
    add("map: the billboard's total", Ids({561}), FONT_MEDIUM_ID, 140, 0, -1, {WideTotal});
    add("map: the billboard's score title", Ids({562}), FONT_TINY_ID, 136, 3, 12, {},
        StringRange(FirstScoreTitle, ScoreTitles));
    add("map: the billboard's next title", Ids({563}), FONT_TINY_ID, 140, 0, -1, {WideTotal});
    add("map: the level card's title", Ids({570}), FONT_MEDIUM_ID, 290 - 2 * 24, 0, -1, {WideLevel});
    add("map: the level card's name", Ids({571}), FONT_TINY_ID, 290 - 2 * 36, 4, 12, {},
        StringRange(FirstLevelName, LevelNames));
    add("map: the level card's best score", Ids({572}), FONT_SMALL_ID, 290 - 2 * 24, 0, -1, {WideMoney});

    // The hall of fame (FameScreen.cpp): the tab labels on their 160 px tabs.
    add("hall of fame: a tab", StringRange(125, 4), FONT_MAINMENU_BUTTON_SMALL_ID, 160 - 24);

    // The item choice (ItemChooseDialog.cpp): a card 485 px wide and 130 high; the name and the
    // description wrap 140 px in from its left and 20 px short of its right edge, the name on one
    // line, the description in the room below it.
    std::vector<int32_t> descriptions;
    for (const int32_t title : CatalogTitleIds())
        descriptions.push_back(title + 1);
    add("item choice: a card's name", CatalogTitleIds(), FONT_MEDIUM_ID, 485 - 160, 1);
    add("item choice: a card's description", descriptions, FONT_SMALL_ID, 485 - 160, 5);
    return boxes;
}

} // namespace

const std::vector<TextBox>& ScreenTextBoxes()
{
    static const std::vector<TextBox> boxes = MakeBoxes();
    return boxes;
}

} // namespace Vorn::datagen
