/*
 * Measures the texts the game draws against the room they get and returns a message for each
 * misfit, so an empty list means everything fitted. Box checks resolve each string id through the
 * caller's text source, once per set of fill-in values, then pick one of three tests: a single
 * unwrapped line, wrapped lines in a fixed height, or a box that grows within its room. Page
 * checks need no font, as they compare rectangles already laid out. A misfit never stops a run;
 * the remaining texts and pages are still measured.
 */
#include "tools/datagen/TextFitCheck.h"

#include "game/resources/ResourceTable.h"
#include "game/screens/BeginLevelScreen.h"
#include "game/screens/CustomerIntroDialog.h"
#include "game/screens/ItemChooseDialog.h"

#include "VornAppFramework/graphics/Font.h"
#include "VornAppFramework/graphics/Graphics.h"

#include <algorithm>
#include <utility>

namespace Vorn::datagen {

namespace {

// id -1: a text of the box's own.
std::string Describe(const TextBox& box, int32_t id, const DualString& text)
{
    const std::string what = id < 0 ? "text" : "string " + std::to_string(id);
    return box.where + ": " + what + " \"" + text.ToNarrowString() + "\" in " + GetResourceNameById(box.font);
}

// The pieces the word wrapping never breaks: runs between blanks and newlines, cut after hyphens.
std::vector<DualString> Words(const DualString& text)
{
    // Runs of several blanks yield no empty pieces, and an empty text yields no pieces at all.
    std::vector<DualString> words;
    DualString word;
    for (int i = 0; i < text.Length(); ++i) {
        const int ch = text.CharAt(i);
        if (ch == ' ' || ch == '\n' || ch == '\r') {
            if (!word.Empty())
                words.push_back(word);
            word.Clear();
            continue;
        }
        // The hyphen is appended before the cut, so its width counts with the piece it ends:
        // "well-known" gives "well-" and "known".
        word.AppendChar(ch);
        if (ch == '-') {
            words.push_back(word);
            word.Clear();
        }
    }
    // The last word has no blank after it to push it out of the loop.
    if (!word.Empty())
        words.push_back(word);
    return words;
}

// The words of a wrapped text that are wider than its lines, which the wrapping would cut.
std::vector<std::string> WideWords(const TextBox& box, int32_t id, const DualString& text, Font& font)
{
    std::vector<std::string> faults;
    for (const DualString& word : Words(text)) {
        const int32_t width = font.StringWidth(word);
        if (width > box.width)
            faults.push_back(Describe(box, id, text) + ": the word \"" + word.ToNarrowString() + "\" is " +
                             std::to_string(width) + " px wide, a line " + std::to_string(box.width) + " px");
    }
    return faults;
}

// A Wide box can give one fault at most. A Tall one can give several, since its words, its height
// and its edge room are tested independently.
std::vector<std::string> CheckGrowth(const TextBox& box, int32_t id, const DualString& text, Font& font)
{
    // The text stays on one line here, so box.width plays no part: a 180 px text with a frame of
    // 40 needs a room of at least 220.
    if (box.growth == BoxGrowth::Wide) {
        const int32_t grown = font.StringWidth(text) + box.frame;
        if (grown <= box.room)
            return {};
        return { Describe(box, id, text) + " grows its box to " + std::to_string(grown) + " px wide; the room is " +
                 std::to_string(box.room) + " px" };
    }
    std::vector<std::string> faults = WideWords(box, id, text, font);
    int32_t height = 0;
    // A box with its own measuring function is taken at its word; lineSpacing then has no effect.
    if (box.height) {
        height = box.height(text, box.width);
    } else {
        Graphics measure;
        measure.SetFont(&font);
        height = measure.GetWordWrappedHeight(box.width, text, box.lineSpacing);
    }
    const int32_t grown = height + box.frame;
    if (grown > box.room)
        faults.push_back(Describe(box, id, text) + " grows its box to " + std::to_string(grown) + " px tall in lines of " +
                         std::to_string(box.width) + " px; the room is " + std::to_string(box.room) + " px");
    if (box.edgeRoom) {
        const int32_t edge = box.edgeRoom(text, box.width);
        if (edge < box.leastEdgeRoom)
            faults.push_back(Describe(box, id, text) + " keeps " + std::to_string(edge) + " px from its box's edge; at least " +
                             std::to_string(box.leastEdgeRoom) + " px are wanted");
    }
    return faults;
}

std::string Place(const PageRect& r)
{
    return std::to_string(r.width) + " x " + std::to_string(r.height) + " at (" + std::to_string(r.x) + ", " +
           std::to_string(r.y) + ")";
}

// The comparisons are strict, so rectangles that merely touch do not overlap: x 0 with width 10 is
// clear of x 10.
bool Overlap(const PageRect& a, const PageRect& b)
{
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// How far the part runs out of the room on its worst side; 0 inside.
int32_t Outside(const PageRect& part, const PageRect& room)
{
    // Each term is the overrun on one side, negative while inside, and the closing 0 keeps the
    // result from going below zero. A part at x 90, 20 wide, in a room from 0 to 100 gives 110 -
    // 100 = 10.
    return std::max({room.x - part.x, room.y - part.y, part.x + part.width - room.x - room.width,
                     part.y + part.height - room.y - room.height, 0});
}

} // namespace

TextBox ChooserDescriptionBox(std::vector<int32_t> ids, Font& nameFont)
{
    TextBox box;
    box.where = "item choice: a card's description under its name";
    box.ids = std::move(ids);
    box.font = FONT_SMALL_ID;
    box.width = ItemChooseButton::CardWidth - ItemChooseButton::TextLeft - ItemChooseButton::TextRightRoom;
    box.growth = BoxGrowth::Tall;
    Graphics measure;
    measure.SetFont(&nameFont);
    // The frame is everything above the description: the top offset, one line of the name and the
    // gap. Only the measured height is kept, so the box must be built again if the name font
    // changes.
    box.frame = ItemChooseButton::TextTop + measure.GetWordWrappedHeight(box.width, DualString("x"), -1) +
                ItemChooseButton::NameGap;
    box.room = ItemChooseButton::CardHeight - CardBottomRoom;
    return box;
}

TextBox IntroClosingLineBox(std::vector<int32_t> ids, int32_t labelWidth)
{
    TextBox box;
    box.where = "level pages: a customer's closing line beside its label";
    box.ids = std::move(ids);
    box.font = FONT_SMALL_ID;
    // Lines and growth keep their defaults, which makes CheckTextFit measure this as one unwrapped
    // line.
    box.width = BeginLevelScreen::IntroPanelWidth - CustomerIntroDialog::TextColumnX - CustomerIntroDialog::TextRightMargin -
                labelWidth - CustomerIntroDialog::ClosingGap;
    return box;
}

int32_t WidestWord(const DualString& text, Font& font)
{
    // Splits with the same Words as the fit check, so a column at least this wide passes its word
    // test.
    int32_t widest = 0;
    for (const DualString& word : Words(text))
        widest = std::max(widest, font.StringWidth(word));
    return widest;
}

std::vector<int32_t> StringRange(int32_t first, int32_t count)
{
    // A count of zero or less gives an empty list; first 100 and count 3 give 100, 101 and 102.
    std::vector<int32_t> ids;
    for (int32_t i = 0; i < count; ++i)
        ids.push_back(first + i);
    return ids;
}

std::vector<std::string> CheckTextFit(const std::vector<TextBox>& boxes, const BoxTextSource& texts,
                                      const BoxFontSource& fonts)
{
    std::vector<std::string> faults;
    for (const TextBox& box : boxes) {
        Font* font = fonts(box.font);
        // Reported once for the whole box, because none of its texts can be measured without the
        // font.
        if (font == nullptr) {
            faults.push_back(box.where + ": the font " + GetResourceNameById(box.font) + " is not loaded");
            continue;
        }
        Graphics measure;
        measure.SetFont(font);
        // A sample of as many short lines as the box holds, "x\nx\nx" for three. It is measured
        // with the same font, width and spacing as the real texts, so comparing heights amounts to
        // comparing line counts.
        DualString fullBox("x");
        for (int32_t line = 1; line < box.lines; ++line)
            fullBox.Append("\nx");
        const int32_t boxHeight = measure.GetWordWrappedHeight(box.width, fullBox, box.lineSpacing);
        std::vector<std::vector<DualString>> fillSets;
        std::vector<DualString> fills(box.fills.begin(), box.fills.end());
        // Without fill ids there is still one set, possibly empty, so each string is shown once.
        if (box.fillIds.empty())
            fillSets.push_back(fills);
        for (const int32_t fillId : box.fillIds) {
            // Makes sure slot 0 exists before it is overwritten. The later fills stay the same in
            // each set: two fill ids and three strings give six texts to measure.
            fills.resize(std::max<size_t>(fills.size(), 1));
            fills[0] = texts(fillId, {});
            fillSets.push_back(fills);
        }
        std::vector<std::pair<int32_t, DualString>> shown;
        for (const int32_t id : box.ids) {
            for (const std::vector<DualString>& fillSet : fillSets)
                shown.emplace_back(id, texts(id, fillSet));
        }
        for (const DualString& text : box.texts)
            shown.emplace_back(-1, text);
        for (const auto& [id, text] : shown) {
            if (text.Empty())
                continue;
            if (box.growth != BoxGrowth::Fixed) {
                for (std::string& fault : CheckGrowth(box, id, text, *font))
                    faults.push_back(std::move(fault));
                continue;
            }
            // Equal widths fit; only a line wider than the box is a fault.
            if (box.lines <= 0) {
                const int32_t width = font->StringWidth(text);
                if (width > box.width)
                    faults.push_back(Describe(box, id, text) + " is " + std::to_string(width) + " px wide, the box " +
                                     std::to_string(box.width) + " px");
                continue;
            }
            // Tested apart from the height, since a word too wide for the line can sit in a text
            // that has few enough lines.
            for (std::string& fault : WideWords(box, id, text, *font))
                faults.push_back(std::move(fault));
            const int32_t height = measure.GetWordWrappedHeight(box.width, text, box.lineSpacing);
            if (height > boxHeight)
                faults.push_back(Describe(box, id, text) + " wraps to " + std::to_string(height) + " px in lines of " +
                                 std::to_string(box.width) + " px; the box holds " + std::to_string(box.lines) +
                                 (box.lines == 1 ? " line (" : " lines (") + std::to_string(boxHeight) + " px)");
        }
    }
    return faults;
}

std::vector<std::string> CheckPageLayouts(const std::vector<PageLayout>& pages)
{
    std::vector<std::string> faults;
    for (const PageLayout& page : pages) {
        for (size_t i = 0; i < page.parts.size(); ++i) {
            const PagePart& part = page.parts[i];
            // Pictures get no turn of their own, so two overlapping pictures raise no message.
            if (!part.text)
                continue;
            const std::string text = page.where + ": \"" + part.what + "\"";
            // A column of 0 or less turns this test off.
            if (part.column > 0 && part.covers.width > part.column)
                faults.push_back(text + " has a line " + std::to_string(part.covers.width) + " px wide in a column of " +
                                 std::to_string(part.column) + " px");
            if (const int32_t over = Outside(part.covers, page.room); over > 0)
                faults.push_back(text + " (" + Place(part.covers) + ") runs " + std::to_string(over) +
                                 " px out of the page's room (" + Place(page.room) + ")");
            // Starts at 0 rather than i + 1 because a picture listed before the text must be
            // compared too; only earlier texts are skipped.
            for (size_t j = 0; j < page.parts.size(); ++j) {
                const PagePart& other = page.parts[j];
                // Two texts meet once.
                if (j == i || (other.text && j < i) || !Overlap(part.covers, other.covers))
                    continue;
                faults.push_back(text + " (" + Place(part.covers) + ") runs into " + (other.text ? "the text \"" : "the picture ") +
                                 other.what + (other.text ? "\" (" : " (") + Place(other.covers) + ")");
            }
        }
    }
    return faults;
}

} // namespace Vorn::datagen
