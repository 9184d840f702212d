// The fixed boxes the screens draw the string table's texts in, read from the screens' drawing
// code: the font each text is drawn in, the room its box leaves it and the widest values the
// screen fills in. A box that grows with its text (the skin's buttons, dialogs that size
// themselves to their body, the story's bubbles) is not listed.

#include "tools/datagen/StringTable.h"
#include "tools/datagen/TextFitCheck.h"

#include "game/app/TrophyMgr.h"
#include "game/items/drawing/GameStrings.h"
#include "game/levels/LevelParser.h"
#include "game/resources/ResourceTable.h"

#include "VornAppFramework/graphics/Font.h"

#include <algorithm>
#include <map>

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
    // The goal's label, in the small font the game picks for Latin languages, ends at the
    // table's offset, from the screen's edge; past x 30 it would run into the bar's trough, and
    // then no label fits.
    const int32_t goalLabelEnd = GetLocStringAttrInt(27, "rx", 0);
    add("board: the goal's label", Ids({27}), FONT_NANO_ID, goalLabelEnd <= 30 ? goalLabelEnd : 0);
    add("board: the level label beside its number", Ids({28}), FONT_SMALL_ID, 2 * (674 - 638) - 24);
    // The round's label of the relax and challenge plates (the same small font), centred at x 650
    // and 682 moved by the table's own offsets, inside the plate's field (from 628 and 634) and
    // left of the round's number, which ends at 727 and 732.
    const auto roundLabel = [](int32_t centre, int32_t fieldLeft, int32_t numberRight) {
        return 2 * std::min(centre - fieldLeft - 2, numberRight - 24 - 4 - centre);
    };
    add("board: the relax round's label", Ids({26}), FONT_NANO_ID,
        roundLabel(650 + GetLocStringAttrInt(26, "relaxdx", 0), 628, 727));
    add("board: the challenge round's label", Ids({26}), FONT_NANO_ID,
        roundLabel(682 + GetLocStringAttrInt(26, "challengedx", 0), 634, 732));
    // The buttons of fixed pictures (ButtonMakers.cpp): the tiny options button (60 px, in the
    // Latin languages' small font) in the top right corner and the small menu button (84 px) in
    // the lower right, less their rounded ends.
    add("board: the options button", Ids({25}), FONT_NANO_ID, 60 - 16);
    add("menu screens: the lower right menu button", Ids({13}), FONT_SMALL_ID, 84 - 16);

    // The loading screen (LoadingScreen.cpp): its word centred on the 306 px bar, inside its
    // rounded ends.
    add("loading screen: the loading word", Ids({23}), FONT_TITLE_ID, 306 - 2 * 10);
    // The main menu (MainMenu.cpp): the buttons and the player's line centred on the menu
    // board's cream face, 308 px wide.
    add("main menu: a button", StringRange(539, 7), FONT_MAINMENU_BUTTON_ID, 308 - 2 * 8);
    add("main menu: the player's line", Ids({538}), FONT_SMALL_PLUS_ID, 308 - 2 * 8);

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
    add("mode screen: a tile's play label", Ids({600}), FONT_MAINMENU_BUTTON_ID, 180 - 8);
    add("mode screen: a tile's bronze goal", Ids({597}), FONT_MEDIUM_ID, 180 - 20, 5, 17, {WideMoney});
    // The relax page: the totals above the checkered rule, the money from x 100 up to the served
    // icon (447), the served count from 500 to the screen frame; the badge panel's lines
    // centred on its 180 px panel, clear of its 3 px frame.
    add("mode screen: the relax money total", Ids({598}), FONT_LABEL_ID, 447 - 100 - 8, 0, -1, {WideTotal});
    add("mode screen: the relax served total", Ids({599}), FONT_LABEL_ID, 800 - 12 - 500 - 8, 0, -1, {"99,999"});
    add("mode screen: the badge panel's heading", Ids({603}), FONT_SMALL_ID, 180 - 2 * 8);
    add("mode screen: the badge panel's next line", Ids({605, 606, 607}), FONT_MEDIUM_ID, 180 - 2 * 8);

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
    add("map: the level card's play button", Ids({574, 575}), FONT_MAINMENU_BUTTON_SMALL_ID, 290 - 2 * 36);

    // The title rows of the trophy dialog (TrophyDialog.cpp), 600 px wide without trophies:
    // the titles from x 60 up to the value column at 370, the values from there to the right
    // margin of 60.
    add("trophy dialog: a title row", Ids({713, 714}), FONT_SMALL_ID, 370 - 60 - 10, 0, -1, {},
        StringRange(FirstScoreTitle, ScoreTitles));
    add("trophy dialog: a value row", Ids({715, 716, 717}), FONT_SMALL_ID, 600 - 370 - 60, 0, -1, {WideTotal});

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

std::vector<TextBox> ScreenTextBoxes()
{
    return MakeBoxes();
}

std::vector<std::string> CheckScreenTexts(ResourceManager& resources)
{
    std::vector<TextBox> boxes = ScreenTextBoxes();
    // A trophy's texts are its strings with its count filled in, which only the trophy manager
    // knows. The hall of fame writes an unearned trophy's description in its 168 px card, 16 px
    // in from each side in 14 px lines, climbing over the silhouette as far as the frame's top.
    std::map<int32_t, DualString> trophyTexts;
    LevelParser noLevels;
    TrophyMgr trophies(noLevels, &resources);
    if (trophies.Init()) {
        TextBox card;
        card.where = "hall of fame: an unearned trophy's description";
        card.font = FONT_TINY_ID;
        card.width = 168 - 32;
        card.lines = 10;
        card.lineSpacing = 14;
        for (const RefPtr<TrophyInfo>& trophy : trophies.GetTrophies()) {
            card.ids.push_back(trophy->titleStringId + 1);
            trophyTexts[trophy->titleStringId + 1] = trophy->description;
        }
        boxes.push_back(card);
    }
    const BoxTextSource texts = [&trophyTexts](int32_t id, const std::vector<DualString>& fills) {
        const auto trophy = trophyTexts.find(id);
        if (trophy != trophyTexts.end())
            return trophy->second;
        const auto fill = [&fills](size_t i) { return i < fills.size() ? fills[i] : DualString(); };
        return FormatLocString(id, fill(0), fill(1), fill(2), fill(3));
    };
    const BoxFontSource fonts = [](ResourceId font) { return static_cast<Font*>(GetResourceById(font)); };
    return CheckTextFit(boxes, texts, fonts);
}

} // namespace Vorn::datagen
