#pragma once

#include "tools/datagen/PageLayout.h"

#include "game/resources/ResourceIds.h"

#include "VornAppFramework/base/DualString.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Vorn {
class Font;
class MyApp;
class ResourceManager;
}

namespace Vorn::datagen {

// How a box takes its text.
enum class BoxGrowth {
    // The box keeps its size: one line no wider than the width, or wrapped into its lines.
    Fixed,
    // The box grows wide with its one line (a skin button, a dialog widened to its header): the
    // text's width and the box's own frame must fit the room the screen leaves it.
    Wide,
    // The box wraps its text at the width and grows tall with it (a self-sizing dialog's body, a
    // bubble, a page of blocks): the text's height and the frame must fit the room.
    Tall,
};

// A text a screen draws into a box: the strings it may show there, the font it draws them in and
// the room the box leaves them.
struct TextBox {
    // The screen and the element, for the messages.
    std::string where;
    std::vector<int32_t> ids;
    ResourceId font = FONT_SMALL_ID;
    // The room for the widest line.
    int32_t width = 0;
    // Word-wrapped texts: the lines the box holds at its line spacing. 0: one line that is never
    // wrapped.
    int32_t lines = 0;
    // The spacing the screen passes to the word wrapping; -1 is the font's own.
    int32_t lineSpacing = -1;
    // The widest values the screen fills into "%s1" to "%s4".
    std::vector<std::string> fills;
    // Strings the screen fills into "%s1" in place of fills[0], each in turn (level names, ranks).
    std::vector<int32_t> fillIds;
    // Texts the box shows as they stand, besides its strings (the story's captions).
    std::vector<DualString> texts;
    BoxGrowth growth = BoxGrowth::Fixed;
    // A growing box: what its frame adds to the text, and the room it may grow to (a width for
    // Wide, a height for Tall).
    int32_t frame = 0;
    int32_t room = 0;
    // How the screen measures a Tall text's height at the width where it does not use the font's
    // word wrapping (text panels, pages of blocks); null: the word wrapping at lineSpacing.
    std::function<int32_t(const DualString& text, int32_t width)> height;
    // A Tall box drawn as a framed panel: the room its text keeps on the nearer side to the
    // panel's visible edge as the screen draws it at the width; null: not measured.
    std::function<int32_t(const DualString& text, int32_t width)> edgeRoom;
    // The least room edgeRoom may give, so that no line runs against the panel's edge.
    int32_t leastEdgeRoom = 0;
};

// The description on an item chooser card: it wraps in the card's text column under the entry's
// name, one line of nameFont, and ends CardBottomRoom above the card's bottom.
constexpr int32_t CardBottomRoom = 4;
TextBox ChooserDescriptionBox(std::vector<int32_t> ids, Font& nameFont);

// A customer's closing line in the introduction panel the begin-level page shows: one line after
// its label (labelWidth wide) in the panel's text column.
TextBox IntroClosingLineBox(std::vector<int32_t> ids, int32_t labelWidth);

// The width of the widest piece of the text the word wrapping never breaks (a run between blanks,
// cut after its hyphens); 0 for an empty text.
int32_t WidestWord(const DualString& text, Font& font);

// The ids first to first + count - 1.
std::vector<int32_t> StringRange(int32_t first, int32_t count);

// The text of a string id with the fills put in, as the screen shows it.
using BoxTextSource = std::function<DualString(int32_t id, const std::vector<DualString>& fills)>;
// The loaded font of a font id; null when it is not loaded.
using BoxFontSource = std::function<Font*(ResourceId font)>;

// Measures every string and text of every box with the game's own text measuring: a one-line
// text must be no wider than its box; a wrapped text must take no more lines than its box holds
// (measured as the game's word wrapping measures its height), and none of its words may be wider
// than a line, which the wrapping would cut. A box that grows must stay in its room with its
// frame: a Wide box's line, a Tall box's height (its words no wider than its width), and a Tall
// panel's text keeps leastEdgeRoom from the panel's edges. An empty
// text fits. One message per text that does not fit, naming the box, the string id (or the text)
// and how far it runs over.
std::vector<std::string> CheckTextFit(const std::vector<TextBox>& boxes, const BoxTextSource& texts,
                                      const BoxFontSource& fonts);

// Every text of every page against its room and its neighbours: a wrapped line no wider than its
// column, the text wholly inside the page's room, and clear of every picture and every other text
// of the page. One message per fault, naming the page, the text and what it runs into.
std::vector<std::string> CheckPageLayouts(const std::vector<PageLayout>& pages);

// The fixed boxes of the game's screens, dialogs and board, with the strings each draws. The
// board's offsets of its labels come from the loaded string table.
std::vector<TextBox> ScreenTextBoxes();

// CheckTextFit over the screens' boxes, with the string table the game has loaded, the fonts of
// the resource globals and the trophies as the game's trophy manager builds them from the
// manager's loaded groups; and CheckPageLayouts over the help's picture pages as the generator
// draws them and every recipe page as the recipe dialog and the recipe book lay it out from the
// data folder's items.
// And the screens the game lays out with its own code (its dialogs, the player dialogs, the item
// chooser, the story's panels), drawn with the data's texts, each text held to the widget that
// draws it and to what it stands on, with room to their edges (CheckDrawnTexts).
std::vector<std::string> CheckScreenTexts(MyApp& app, ResourceManager& resources);

} // namespace Vorn::datagen
