// The boxes the screens draw the string table's texts in, read from the screens' drawing code:
// the font each text is drawn in, the room its box leaves it and the widest values the screen
// fills in. Boxes that grow with their text (the skin's buttons, dialogs that size themselves to
// their header and body, the story's and the lessons' bubbles) are held to the room their screen
// leaves them. The help's picture pages and the recipe pages set their texts among pictures, and
// each text is held to the page's room and kept clear of the pictures and the other texts.

#include "tools/datagen/ArtHelp.h"
#include "tools/datagen/DrawnTexts.h"
#include "tools/datagen/Story.h"
#include "tools/datagen/StringCheck.h"
#include "tools/datagen/StringTable.h"
#include "tools/datagen/TextFitCheck.h"

#include "game/app/MyApp.h"
#include "game/app/MyProfileMgr.h"
#include "game/app/QuorvaneProfile.h"
#include "game/app/StoryParser.h"
#include "game/app/TrophyMgr.h"
#include "game/board/tutorial/TutorialMgr2.h"
#include "game/items/core/Item.h"
#include "game/items/core/ItemCoords.h"
#include "game/items/dishes/ItemCombiner.h"
#include "game/items/drawing/CustomerKinds.h"
#include "game/items/drawing/GameDrawing.h"
#include "game/items/drawing/GameStrings.h"
#include "game/items/menu/MenuCatalog.h"
#include "game/levels/CoordParser.h"
#include "game/levels/LevelParser.h"
#include "game/levels/MenuPrototypes.h"
#include "game/resources/ResourceTable.h"
#include "game/screens/FameStatsPage.h"
#include "game/screens/ItemChooseDialog.h"
#include "game/screens/MyDialogSkin.h"
#include "game/screens/StoryScreen.h"
#include "game/screens/TutorialDialog.h"

#include "VornAppFramework/base/Paths.h"
#include "VornAppFramework/base/TwisterRandom.h"
#include "VornAppFramework/graphics/CalcBoundsImage.h"
#include "VornAppFramework/graphics/Font.h"
#include "VornAppFramework/graphics/Graphics.h"
#include "VornAppFramework/graphics/MemoryImage.h"
#include "VornAppFramework/widgets/DialogButton.h"
#include "VornAppFramework/widgets/DialogSkin.h"
#include "VornAppFramework/widgets/ListWidget.h"
#include "VornAppFramework/widgets/Listbox.h"
#include "VornAppFramework/widgets/SimpleDialog.h"
#include "VornAppFramework/userdata/ProfileDialogs.h"
#include "VornAppFramework/widgets/ProfileDialogTexts.h"

#include <algorithm>
#include <limits>
#include <map>
#include <memory>
#include <utility>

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
// The least width of a dialog the game sizes to its text (MyApp::NewDialog).
constexpr int32_t DialogMinWidth = 500;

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
    // The service line under the customers: its label, 8 px, five 30 px stars and 20 px, from
    // 24 px inside the panel to 90 px before its right edge, where a badge stands; the panel is
    // at least string 506's "MinBoxWidth" wide.
    add("results: the service line's label beside five stars, left of the badge", Ids({506}), FONT_MEDIUM_OUTLINE_ID,
        GetLocStringAttrInt(506, "MinBoxWidth", 0) - 24 - 90 - (8 + 5 * 30 + 20));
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

    // The item choice (ItemChooseDialog.cpp): the name and the description wrap in the card's
    // text column, the name on one line, the description in the room below it down to the card's
    // bottom.
    std::vector<int32_t> descriptions;
    for (const int32_t title : CatalogTitleIds())
        descriptions.push_back(title + 1);
    add("item choice: a card's name", CatalogTitleIds(), FONT_MEDIUM_ID,
        ItemChooseButton::CardWidth - ItemChooseButton::TextLeft - ItemChooseButton::TextRightRoom, 1);
    if (auto* nameFont = static_cast<Font*>(GetResourceById(FONT_MEDIUM_ID)))
        boxes.push_back(ChooserDescriptionBox(descriptions, *nameFont));
    // The level pages' customer introduction (CustomerIntroDialog.cpp): each kind's closing line
    // after the label "Hint:", on one line in the panel's column.
    if (auto* labelFont = static_cast<Font*>(GetResourceById(FONT_MEDIUM_ID))) {
        std::vector<int32_t> closings;
        for (int32_t kind = 0; kind < CustomerKindCount; ++kind) {
            const int32_t id = GetCustomerKindInfo(kind).intro.closingString;
            if (std::find(closings.begin(), closings.end(), id) == closings.end())
                closings.push_back(id);
        }
        boxes.push_back(IntroClosingLineBox(closings, labelFont->StringWidth(GetLocString(StringId::NewCustomerHint))));
    }

    // The hall of fame's tables (FameScreen.cpp): the heads centred over their columns (centres
    // 163, 380, 520 and 665), each clear of its neighbours' halfway marks and, the last, of the
    // screen frame; the level column's "all levels" right-aligned at 545, clear of the score
    // column ending at 415.
    const auto centredHead = [](int32_t leftRoom, int32_t rightRoom) { return 2 * std::min(leftRoom, rightRoom) - 8; };
    add("hall of fame: the name column's head", Ids({StringId::FameHeadName}), FONT_MEDIUM_PLUS_ID,
        centredHead(163 - 40, (380 - 163) / 2));
    add("hall of fame: the score column's head", Ids({StringId::FameHeadScore}), FONT_MEDIUM_PLUS_ID,
        centredHead((380 - 163) / 2, (520 - 380) / 2));
    add("hall of fame: the level and rounds column's head", Ids({StringId::FameHeadLevel, StringId::FameHeadRounds}),
        FONT_MEDIUM_PLUS_ID, centredHead((520 - 380) / 2, (665 - 520) / 2));
    add("hall of fame: the rating and served column's head", Ids({StringId::FameHeadRating, StringId::FameHeadServed}),
        FONT_MEDIUM_PLUS_ID, centredHead((665 - 520) / 2, 800 - 12 - 665));
    add("hall of fame: the level column's cell", Ids({StringId::FameAllLevels}), FONT_MEDIUM_ID, 545 - 415 - 10);
    // The challenge page's restaurant buttons: 165 px skin buttons less their rounded ends, in the
    // skin's widget font.
    add("hall of fame: a restaurant button", StringRange(FirstRestaurantName, RestaurantNames), FONT_LABEL_ID, 165 - 2 * 8);

    // The skin's buttons grow with their labels. The recipe book's index and close buttons both
    // take the wider label and 50 px (at least 120), beside the two arrows in the middle of its
    // 650 px dialog (48 px margins); the arrows are 120 px pictures that grow to their label and
    // 50 px, so each kind has the half less the other's least width.
    const auto grow = [&boxes](const char* where, std::vector<int32_t> ids, ResourceId font, int32_t frame, int32_t room) {
        TextBox box;
        box.where = where;
        box.ids = std::move(ids);
        box.font = font;
        box.growth = BoxGrowth::Wide;
        box.frame = frame;
        box.room = room;
        boxes.push_back(std::move(box));
    };
    grow("recipe book: the index and close buttons", Ids({StringId::RecipeToIndex, StringId::RecipeClose}), FONT_LABEL_ID, 50,
         650 / 2 - 48 - 120 - 8);
    grow("a dialog's arrow buttons", Ids({StringId::ButtonArrowBack, StringId::ButtonArrowNext}), FONT_LABEL_ID, 50,
         650 / 2 - 48 - 120 - 8);
    // A dialog widens to its header with 48 px margins and 80 px for its robots; a header wider
    // than the screen takes the menu buttons' font, and in that one it must fit the screen.
    grow("a dialog's header", Ids({StringId::HelpTitle, StringId::RecipeTitle, StringId::RecipeBookTitle, StringId::RecipeTipTitle,
                                   StringId::ChooseTitle, StringId::ChooseAgainTitle, StringId::NoticeExpertTitle,
                                   StringId::NoticeModesTitle, StringId::QuitTitle, StringId::OptionsTitle,
                                   StringId::OptionsNoWindowTitle, StringId::OptionsNo3dTitle, StringId::Options3dWarningTitle,
                                   StringId::JukeboxTitle, StringId::ProfileDeleteTitle, StringId::ProfileEnterNameTitle,
                                   StringId::ProfileNameTakenTitle, StringId::ProfileRenameTitle, StringId::ProfileNewTitle,
                                   StringId::ProfileChooseTitle, StringId::TrophyDialogTitle, StringId::StoryTitle,
                                   StringId::LessonTitle, StringId::LessonTitleMore, StringId::TrophySingleTitle,
                                   StringId::SocialWaitTitle}),
         FONT_MAINMENU_BUTTON_ID, 2 * 48 + 80, 800);
    return boxes;
}

// A lesson bubble's words keep this much room to the left and right of the panel's visible edge.
constexpr int32_t LeastLessonTextRoom = 12;

// The columns of the image's pixels more than half opaque in the row, or (-1, -1) for none.
std::pair<int32_t, int32_t> OpaqueColumns(MemoryImage& image, int32_t row)
{
    const uint32_t* bits = image.GetBits() + static_cast<size_t>(row) * static_cast<size_t>(image.GetBitsWidth());
    int32_t first = -1;
    int32_t last = -1;
    for (int32_t x = 0; x < image.GetWidth(); ++x) {
        if ((bits[x] >> 24) > 127) {
            first = first < 0 ? x : first;
            last = x;
        }
    }
    return {first, last};
}

// The room the text keeps on its nearer side to the lesson panel's visible edge, drawn as the
// board draws the bubble: the columns where the panel with the text differs from the panel alone,
// against the panel's outermost opaque columns at its middle row.
int32_t LessonTextRoom(const DualString& text, int32_t width)
{
    Graphics measure;
    const int32_t height = DrawTextPanel(measure, text, 0, 0, width, 0, 0, TutorialMgr2::BubblePanelKind);
    if (width <= 0 || height <= 0)
        return 0;
    const auto draw = [&](const DualString& words) {
        MemoryImage image;
        ResizeMemoryImage(image, width, height);
        Graphics g(&image);
        DrawTextPanel(g, words, 0, 0, width, height, 0, TutorialMgr2::BubblePanelKind);
        return image;
    };
    MemoryImage panel = draw(DualString());
    MemoryImage written = draw(text);
    const auto [left, right] = OpaqueColumns(panel, height / 2);
    const int32_t edgeLeft = left < 0 ? 0 : left;
    const int32_t edgeRight = right < 0 ? width - 1 : right;
    int32_t textLeft = width;
    int32_t textRight = -1;
    for (int32_t y = 0; y < height; ++y) {
        const size_t row = static_cast<size_t>(y) * static_cast<size_t>(panel.GetBitsWidth());
        for (int32_t x = 0; x < width; ++x) {
            if (panel.GetBits()[row + static_cast<size_t>(x)] == written.GetBits()[row + static_cast<size_t>(x)])
                continue;
            textLeft = std::min(textLeft, x);
            textRight = std::max(textRight, x);
        }
    }
    if (textRight < 0)
        return width;
    return std::min(textLeft - edgeLeft, edgeRight - textRight);
}

// The lessons' bubbles (TutorialMgr2::ShowText): placed by their top-left corner and width, they
// grow as tall as the text panel the board draws them as, and must end above the customers'
// orders. A refused action puts "Not quite!" before the step's words, in the step's place.
void AddLessonBubbles(std::vector<TextBox>& boxes)
{
    for (const int32_t id : LessonBubbleIds()) {
        TextBox box;
        box.where = "lesson bubble";
        box.ids = {id};
        box.font = FONT_SMALL_ID;
        box.width = GetLocStringAttrInt(id, "width", 0);
        box.growth = BoxGrowth::Tall;
        box.room = LessonBubbleArea::Bottom - GetLocStringAttrInt(id, "y", 0);
        // The panel with its margins, as the board renders the bubble.
        box.height = [](const DualString& text, int32_t width) {
            Graphics measure;
            return DrawTextPanel(measure, text, 0, 0, width, 0, 0, TutorialMgr2::BubblePanelKind);
        };
        box.edgeRoom = LessonTextRoom;
        box.leastEdgeRoom = LeastLessonTextRoom;
        TextBox refused = box;
        refused.where = "lesson bubble, refused";
        refused.ids = {StringId::LessonNotQuite};
        refused.fillIds = {id};
        boxes.push_back(std::move(box));
        boxes.push_back(std::move(refused));
    }
}

// The story's bubbles (StoryBubble): each grows as tall as its text and must stay on its panel's
// picture, drawn 10 px below the picture's top. A bubble placed by its bottom ("valign" 1) stands
// on a line 300 px down, one placed by its middle ("pymid") grows both ways.
void AddStoryBubbles(std::vector<TextBox>& boxes, std::vector<std::string>& faults)
{
    StoryParser story;
    if (!story.LoadFile(AddTrailingSlash(DataFolder) + StoryParser::File, false)) {
        faults.push_back("the story does not load: " + story.GetErrorText().ToNarrowString());
        return;
    }
    constexpr int32_t Drop = 10;
    for (int32_t chapter = 0; chapter < story.GetChapterCount(); ++chapter) {
        for (int32_t panel = 0; panel < story.GetPanelCount(chapter); ++panel) {
            const StoryPanel* entries = story.GetPanel(chapter, panel);
            if (entries == nullptr || entries->empty() || entries->front()->imageName == "!aliens")
                continue;
            for (const RefPtr<StoryElement>& entry : *entries) {
                if (entry->kind != StoryElement::KindBubble)
                    continue;
                const StoryBubble bubble(*entry);
                const int32_t placed = entry->element.GetInt("y", 0);
                const int32_t middle = entry->element.GetInt("pymid", 0);
                TextBox box;
                box.where = "story chapter " + std::to_string(chapter + 1) + " panel " + std::to_string(panel + 1) + ": a bubble";
                box.texts = {bubble.text};
                box.font = FONT_MEDIUM_ID;
                box.width = bubble.width - 2 * StoryTextInset::Side;
                box.growth = BoxGrowth::Tall;
                box.height = [bubble](const DualString&, int32_t) { return bubble.height; };
                if (middle > 0)
                    box.room = 2 * std::min(middle + Drop, StoryPictureHeight - Drop - middle);
                else if (bubble.valign == 1)
                    box.room = 300 - placed + Drop;
                else
                    box.room = StoryPictureHeight - Drop - placed;
                // Sideways the bubble keeps its width: one that leaves the picture has no room.
                if (bubble.x < 0 || bubble.x + bubble.width > StoryPictureWidth)
                    box.room = 0;
                boxes.push_back(std::move(box));
            }
        }
    }
}

// Dialogs the game opens with a header and a body (MyApp::NewDialog) take at least 500 px and as
// much height as their text needs, and must stay on the 600 px screen: the lessons' own
// dialogs and the game's notices.
void AddDialogBodies(std::vector<TextBox>& boxes)
{
    constexpr int32_t ScreenHeight = 600;
    TextBox box;
    box.where = "a dialog's body";
    box.ids = LessonDialogIds();
    for (const int32_t id : {StringId::RecipeTipText, StringId::ChooseAgainText, StringId::QuitText, StringId::UnlockedModes,
                             StringId::UnlockedExpertToo, StringId::OptionsNoWindowText, StringId::OptionsNo3dText,
                             StringId::Options3dWarningText})
        box.ids.push_back(id);
    box.font = FONT_SMALL_ID;
    box.growth = BoxGrowth::Tall;
    box.room = ScreenHeight;
    box.height = [](const DualString& text, int32_t) {
        SimpleDialog dialog(0, true, GetLocString(StringId::LessonTitle), text, GetLocString(StringId::ButtonOk), 3);
        return dialog.GetPreferredHeight(std::max(dialog.width, DialogMinWidth));
    };
    // The body wraps inside the skin's margins.
    box.width = DialogMinWidth - 2 * 48 - 4;
    boxes.push_back(std::move(box));
}

// The hall of fame's statistics list (FameStatsPage) as the page builds it for a player who has
// served a great many of everything, each kind of customer leaving in one mood: the widest
// counts and shares. Its lines cross the skin's list in the small font, split at the middle (30 px
// right of it for the served groups): a label ends 4 px left of the split and its value starts 4
// px right of it, a heading of a group ends there too, and a line without a value stands centred;
// each clear of the line's 4 px ends.
void AddStatsList(std::vector<TextBox>& boxes)
{
    QuorvaneProfile player;
    std::fill(player.servedItems.begin(), player.servedItems.end(), 1000000000);
    for (auto& row : player.moodCounts)
        std::fill(row.begin(), row.end(), 0);
    std::fill(player.moodCounts[QuorvaneProfile::MoodRowCount - 1].begin(),
              player.moodCounts[QuorvaneProfile::MoodRowCount - 1].end(), std::numeric_limits<int32_t>::max() / 2);
    FameStatsPage page;
    const std::unique_ptr<Listbox> list = page.MakeList(player, 0);
    const int32_t line = list->list->width;
    constexpr int32_t Margin = 4;
    constexpr int32_t GroupShift = 30;
    const auto box = [&boxes](const char* where, int32_t width) -> TextBox& {
        boxes.emplace_back();
        boxes.back().where = where;
        boxes.back().font = FONT_SMALL_ID;
        boxes.back().width = width;
        return boxes.back();
    };
    TextBox& centred = box("hall of fame: a statistics line", line - 2 * Margin);
    TextBox& heading = box("hall of fame: a statistics group's heading", line / 2 + GroupShift - 2 * Margin);
    TextBox& groupLabel = box("hall of fame: a served count's label", line / 2 + GroupShift - 2 * Margin);
    TextBox& groupValue = box("hall of fame: a served count", line - line / 2 - GroupShift - 2 * Margin);
    TextBox& moodLabel = box("hall of fame: a customer mood's label", line / 2 - 2 * Margin);
    TextBox& moodValue = box("hall of fame: a customer mood's count", line - line / 2 - 2 * Margin);
    for (const StatsLine& shown : page.lines) {
        const bool group = shown.kind == StatsLine::Group;
        if (shown.value.Empty()) {
            (group ? heading : centred).texts.push_back(shown.label);
            continue;
        }
        (group ? groupLabel : moodLabel).texts.push_back(shown.label);
        (group ? groupValue : moodValue).texts.push_back(shown.value);
    }
}

// Where the recipe page's rows draw, on the screen: each paragraph and line of text as it is
// word-wrapped (the widest word may pass its column), the items and machines as far as they draw.
// The texts' room is the dialog's panel inside its border, from the page's top down to the row of
// buttons (in the book, the arrows above it), and on the screen.
PageLayout RecipePageLayout(TutorialDialog& page, const std::string& where)
{
    // The panel's border and a clear band inside it.
    constexpr int32_t PanelMargin = 12;
    PageLayout layout;
    layout.where = where;
    const int32_t left = page.x + PanelMargin;
    const int32_t right = page.x + page.width - PanelMargin;
    const int32_t top = page.y + page.GetRowOrigin(0).y;
    const int32_t bottom = page.bookMode ? page.y + page.leftArrow->y : page.yesButton->y;
    layout.room = PageRect {std::max(left, 0), std::max(top, 0), std::min(right, 800) - std::max(left, 0),
                            std::min(bottom, 600) - std::max(top, 0)};
    const std::vector<TutorialDialog::Row>& rows = page.GetRows();
    for (size_t index = 0; index < rows.size(); ++index) {
        const Point origin = page.GetRowOrigin(index);
        for (const RefPtr<Element>& element : rows[index].elements) {
            if (const auto* text = dynamic_cast<const Element_Text*>(element.Get())) {
                Rect rect;
                text->GetRect(rect);
                int32_t wide = rect.width;
                if (text->paragraph && text->font != nullptr)
                    wide = std::max(wide, WidestWord(text->text, *text->font));
                layout.parts.push_back(PagePart {text->text.ToNarrowString(),
                                                 PageRect {page.x + origin.x + rect.x, page.y + origin.y + rect.y, wide, rect.height},
                                                 text->paragraph ? text->wrapWidth : 0, true});
                continue;
            }
            CalcBoundsImageEx bounds;
            Graphics& g = bounds.GetGraphics();
            g.Translate(page.x + origin.x, page.y + origin.y);
            // Measuring is no play: the game's random sequence stays as it was.
            const TwisterRandom randomBefore = GlobalRand;
            const bool highlight = HighlightEnabled;
            HighlightEnabled = false;
            element->DrawScaled(g);
            HighlightEnabled = highlight;
            GlobalRand = randomBefore;
            if (!bounds.HasBounds())
                continue;
            const Rect drawn = bounds.GetBoundsRect();
            const auto* item = dynamic_cast<const Item*>(element.Get());
            layout.parts.push_back(PagePart {item != nullptr ? GetResourceNameById(GetItemTypeImageId(item->type)) : "a machine",
                                             PageRect {drawn.x, drawn.y, drawn.width, drawn.height}, 0, false});
        }
    }
    return layout;
}

// Every recipe page of the data folder's menu, as the item chooser's recipe dialog (sized to its
// page and centred on the screen) and as the recipe book (a dialog of its own size) lay it out.
void AddRecipePages(std::vector<PageLayout>& pages, std::vector<std::string>& faults)
{
    const std::string levels = AddTrailingSlash(DataFolder) + "levels/";
    CoordParser coords;
    if (!coords.LoadFile(levels + "Coords.xml", false)) {
        faults.push_back("the recipe pages: " + coords.GetErrorText().ToNarrowString());
        return;
    }
    const ItemCoordsTable* previousCoords = GetItemCoordsTable();
    SetItemCoordsTable(&coords.GetTable());
    if (GetItemCombiner().prototypes.empty())
        GetItemCombiner().Init();
    LevelParser definitions;
    if (!ReadComplexItemDefinitions(definitions, levels + "ComplexItems.xml")) {
        faults.push_back("the recipe pages: " + definitions.GetErrorText().ToNarrowString());
    } else {
        BuildItemCatalog(&definitions);
        for (const MenuItemInfo& entry : GetItemCatalog().entries) {
            if (!entry.hasRecipe)
                continue;
            for (const bool book : {false, true}) {
                TutorialDialog page(true);
                page.bookMode = book;
                page.ShowRecipe(entry);
                pages.push_back(RecipePageLayout(page, std::string(book ? "the recipe book's" : "the recipe") + " page of " +
                                                           entry.title.ToNarrowString()));
            }
        }
    }
    FreeItemGlobals();
    SetItemCoordsTable(previousCoords);
}

void AddFaults(std::vector<std::string>& faults, std::vector<std::string> more)
{
    for (std::string& fault : more)
        faults.push_back(std::move(fault));
}

// The dialogs the game opens with a header and a body (MyApp::NewDialog): the lessons' own, the
// recipe tip, the notices and the players' messages, as the game sizes and places them.
void CheckGameDialogs(MyApp& app, std::vector<std::string>& faults)
{
    struct Opened {
        int32_t header;
        std::vector<int32_t> bodies;
    };
    const std::vector<Opened> dialogs = {
        {StringId::LessonTitle, LessonDialogIds()},
        {StringId::RecipeTipTitle, {StringId::RecipeTipText}},
        {StringId::ChooseAgainTitle, {StringId::ChooseAgainText}},
        {StringId::QuitTitle, {StringId::QuitText}},
        {StringId::NoticeModesTitle, {StringId::UnlockedModes, StringId::UnlockedExpertToo}},
        {StringId::OptionsNoWindowTitle, {StringId::OptionsNoWindowText}},
        {StringId::OptionsNo3dTitle, {StringId::OptionsNo3dText}},
        {StringId::Options3dWarningTitle, {StringId::Options3dWarningText}},
        {StringId::ProfileEnterNameTitle, {StringId::ProfileEnterNameText}},
        {StringId::ProfileNameTakenTitle, {StringId::ProfileNameTakenText}},
    };
    // The skin puts its sparkles at random heights beside the words: each dialog is opened a few
    // times, until one of them shows a fault.
    constexpr int32_t Openings = 8;
    for (const Opened& opened : dialogs) {
        for (const int32_t body : opened.bodies) {
            for (int32_t opening = 0; opening < Openings; ++opening) {
                const std::unique_ptr<Dialog> dialog(app.NewDialog(0, true, GetLocString(opened.header), GetLocString(body),
                                                                   GetLocString(StringId::ButtonOk), 3));
                std::vector<std::string> more =
                    CheckDrawnTexts(RecordDrawing("the dialog of string " + std::to_string(body), *dialog));
                if (!more.empty()) {
                    AddFaults(faults, std::move(more));
                    break;
                }
            }
        }
    }
}

// The player dialogs as the game makes them: the new player's and the rename dialog with their
// prompt, and the question before a player with the longest name is deleted.
void CheckPlayerDialogs(MyApp& app, std::vector<std::string>& faults)
{
    // The framework's player dialogs take their texts from the table as the game hands them over.
    SetProfileDialogTexts(LocStrings, StringId::ProfileDeleteTitle, StringId::ProfileAdd);
    MyProfileMgr* players = &app.GetProfileMgr();
    for (const bool rename : {false, true}) {
        const std::unique_ptr<ProfileNameDialog> dialog(players->CreateNameDialog(rename));
        dialog->Resize((800 - dialog->width) / 2, players->GetDialogs().nameDialogTop, dialog->width, dialog->height);
        AddFaults(faults, CheckDrawnTexts(RecordDrawing(rename ? "the rename dialog" : "the new player's dialog", *dialog)));
    }
    const std::unique_ptr<Dialog> question(players->GetDialogs().CreateDeleteDialog(DualString("WWWWWWWWWWWW")));
    AddFaults(faults, CheckDrawnTexts(RecordDrawing("the question before a player is deleted", *question)));
}

// The item chooser as the level page shows it, without its frame: the line over the cards.
void CheckItemChooser(MyApp& app, std::vector<std::string>& faults)
{
    ItemChooseDialog chooser(app);
    chooser.SetFramed(false);
    chooser.Reposition();
    AddFaults(faults, CheckDrawnTexts(RecordDrawing("the item chooser", chooser)));
}

// Every panel of the story as the story dialog lays it out: the captions on the picture or in
// their boxes, the words in their bubbles.
void CheckStoryPanels(MyApp& app, std::vector<std::string>& faults)
{
    StoryParser& story = app.GetStoryParser();
    if (!story.LoadFile(AddTrailingSlash(DataFolder) + StoryParser::File, false)) {
        faults.push_back("the story does not load: " + story.GetErrorText().ToNarrowString());
        return;
    }
    StoryDialog dialog(app, false);
    dialog.Resize((800 - StoryDialog::DialogWidth) / 2, 20, StoryDialog::DialogWidth, StoryDialog::DialogHeight);
    for (int32_t chapter = 0; chapter < story.GetChapterCount(); ++chapter) {
        for (int32_t panel = 0; panel < story.GetPanelCount(chapter); ++panel) {
            // The closing scene in space loads a group of its own through the game's loader, which
            // a check does not run.
            const StoryPanel* entries = story.GetPanel(chapter, panel);
            if (entries == nullptr || entries->empty() || entries->front()->imageName == "!aliens")
                continue;
            dialog.SetPanel(chapter, panel);
            AddFaults(faults, CheckDrawnTexts(RecordDrawing("story chapter " + std::to_string(chapter + 1) + " panel " +
                                                                std::to_string(panel + 1),
                                                            dialog)));
        }
    }
}

std::vector<std::string> CheckDrawnScreens(MyApp& app)
{
    std::vector<std::string> faults;
    const RecordingFonts fonts;
    const RefPtr<DialogSkin> previousSkin(GetCurrentDialogSkin());
    const RefPtr<DialogSkin> skin(new MyDialogSkin());
    SetCurrentDialogSkin(skin.Get());
    CheckGameDialogs(app, faults);
    CheckPlayerDialogs(app, faults);
    CheckItemChooser(app, faults);
    CheckStoryPanels(app, faults);
    SetCurrentDialogSkin(previousSkin.Get());
    return faults;
}

} // namespace

std::vector<TextBox> ScreenTextBoxes()
{
    return MakeBoxes();
}

std::vector<std::string> CheckScreenTexts(MyApp& app, ResourceManager& resources)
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
    std::vector<std::string> faults;
    AddLessonBubbles(boxes);
    AddStoryBubbles(boxes, faults);
    // The skin the game's dialogs take, for the dialogs that size themselves to their text.
    const RefPtr<DialogSkin> previousSkin(GetCurrentDialogSkin());
    const RefPtr<DialogSkin> skin(new MyDialogSkin());
    SetCurrentDialogSkin(skin.Get());
    AddDialogBodies(boxes);
    AddStatsList(boxes);
    std::vector<PageLayout> pages = HelpPageLayouts();
    AddRecipePages(pages, faults);
    for (std::string& fault : CheckPageLayouts(pages))
        faults.push_back(std::move(fault));
    const BoxTextSource texts = [&trophyTexts](int32_t id, const std::vector<DualString>& fills) {
        const auto trophy = trophyTexts.find(id);
        if (trophy != trophyTexts.end())
            return trophy->second;
        const auto fill = [&fills](size_t i) { return i < fills.size() ? fills[i] : DualString(); };
        return FormatLocString(id, fill(0), fill(1), fill(2), fill(3));
    };
    const BoxFontSource fonts = [](ResourceId font) { return static_cast<Font*>(GetResourceById(font)); };
    for (std::string& fault : CheckTextFit(boxes, texts, fonts))
        faults.push_back(std::move(fault));
    SetCurrentDialogSkin(previousSkin.Get());
    AddFaults(faults, CheckDrawnScreens(app));
    return faults;
}

} // namespace Vorn::datagen
