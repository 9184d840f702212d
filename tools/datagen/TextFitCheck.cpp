#include "tools/datagen/TextFitCheck.h"

#include "game/resources/ResourceTable.h"

#include "VornAppFramework/graphics/Font.h"
#include "VornAppFramework/graphics/Graphics.h"

#include <algorithm>

namespace Vorn::datagen {

namespace {

std::string Describe(const TextBox& box, int32_t id, const DualString& text)
{
    return box.where + ": string " + std::to_string(id) + " \"" + text.ToNarrowString() + "\" in " +
           GetResourceNameById(box.font);
}

// The pieces the word wrapping never breaks: runs between blanks and newlines, cut after hyphens.
std::vector<DualString> Words(const DualString& text)
{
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
        word.AppendChar(ch);
        if (ch == '-') {
            words.push_back(word);
            word.Clear();
        }
    }
    if (!word.Empty())
        words.push_back(word);
    return words;
}

} // namespace

std::vector<int32_t> StringRange(int32_t first, int32_t count)
{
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
        if (font == nullptr) {
            faults.push_back(box.where + ": the font " + GetResourceNameById(box.font) + " is not loaded");
            continue;
        }
        Graphics measure;
        measure.SetFont(font);
        DualString fullBox("x");
        for (int32_t line = 1; line < box.lines; ++line)
            fullBox.Append("\nx");
        const int32_t boxHeight = measure.GetWordWrappedHeight(box.width, fullBox, box.lineSpacing);
        std::vector<std::vector<DualString>> fillSets;
        std::vector<DualString> fills(box.fills.begin(), box.fills.end());
        if (box.fillIds.empty())
            fillSets.push_back(fills);
        for (const int32_t fillId : box.fillIds) {
            fills.resize(std::max<size_t>(fills.size(), 1));
            fills[0] = texts(fillId, {});
            fillSets.push_back(fills);
        }
        for (const int32_t id : box.ids) {
            for (const std::vector<DualString>& fillSet : fillSets) {
                const DualString text = texts(id, fillSet);
                if (text.Empty())
                    continue;
                if (box.lines <= 0) {
                    const int32_t width = font->StringWidth(text);
                    if (width > box.width)
                        faults.push_back(Describe(box, id, text) + " is " + std::to_string(width) + " px wide, the box " +
                                         std::to_string(box.width) + " px");
                    continue;
                }
                for (const DualString& word : Words(text)) {
                    const int32_t width = font->StringWidth(word);
                    if (width > box.width)
                        faults.push_back(Describe(box, id, text) + ": the word \"" + word.ToNarrowString() + "\" is " +
                                         std::to_string(width) + " px wide, a line " + std::to_string(box.width) + " px");
                }
                const int32_t height = measure.GetWordWrappedHeight(box.width, text, box.lineSpacing);
                if (height > boxHeight)
                    faults.push_back(Describe(box, id, text) + " wraps to " + std::to_string(height) + " px in lines of " +
                                     std::to_string(box.width) + " px; the box holds " + std::to_string(box.lines) +
                                     (box.lines == 1 ? " line (" : " lines (") + std::to_string(boxHeight) + " px)");
            }
        }
    }
    return faults;
}

} // namespace Vorn::datagen
