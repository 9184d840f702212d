#pragma once

#include "VornAppFramework/base/Rect.h"

#include <cstdint>
#include <vector>

namespace Vorn {

class DualString;
class Graphics;

// Lays a text out line by line inside an area whose left and right edges may be indented
// differently for each line (to flow text around a picture), and draws each line with the font
// and colour of a Graphics. Lines wrap at blanks, after hyphens and at line feeds; a word too
// wide for a line is broken where it overflows. The caller fills the area, the spacing fields
// and the insets directly; the results of the last layout stay readable.
class TextFlow {
public:
    TextFlow();

    // Line index, spacings, justification and results back to their initial values; the area
    // and the insets stay.
    void Reset();
    // Appends value count times to both inset lists (nothing for a count of 0 or less).
    void RepeatEntry(int32_t value, int32_t count);
    // The area narrowed by the insets of the current line; a line past the end of a list uses
    // its last value.
    Rect GetLineRect() const;
    // Draws [start, start + length) of the text, cut to textLength, with WriteString; the drawn
    // width, or -1 (nothing drawn) when nothing is left.
    int32_t WriteLine(Graphics& graphics, const DualString& text, int32_t x, int32_t y, int32_t width,
                      int32_t lineJustification, int32_t start, int32_t length, int32_t color, int32_t textLength);
    // Lays out and draws the text; returns the used height (also kept in usedHeight). The colour
    // of the Graphics is the same afterwards. Without a font nothing is drawn and the result is 0.
    int32_t Layout(Graphics& graphics, const DualString& text);

    // Index of the line being laid out; selects the insets.
    int32_t lineIndex = 0;
    // Step after a line holding only a line feed; -1 means the line step.
    int32_t emptyLineSpacing = -1;
    // 0 centred, 1 right-aligned, other values left-aligned.
    int32_t justification = -1;
    std::vector<int32_t> leftInsets;
    // Step between baselines; -1 means the font's line spacing.
    int32_t lineSpacing = -1;
    // x, y and width of the text area; the height is not used.
    Rect area;
    std::vector<int32_t> rightInsets;
    int32_t usedHeight = 0;
    int32_t lineCount = 0;
    int32_t widestLine = 0;
};

} // namespace Vorn
