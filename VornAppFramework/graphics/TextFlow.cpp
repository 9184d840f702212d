/*
 * Breaks a text into lines, draws each one through a Graphics and adds up the height used. Layout
 * measures character by character and remembers the last place where the line may break; when the
 * running width passes the line's width, it draws the line up to that place through WriteLine and
 * starts measuring again behind it. lineIndex ties the loop to GetLineRect, so it has to advance
 * before the next rectangle is asked for. Coordinates are summed in 64 bits and clamped on the way
 * out.
 */
#include "VornAppFramework/graphics/TextFlow.h"

#include "VornAppFramework/base/DualString.h"
#include "VornAppFramework/graphics/Font.h"
#include "VornAppFramework/graphics/Graphics.h"

#include <algorithm>
#include <cstddef>

namespace Vorn {

namespace {

int32_t InsetFor(const std::vector<int32_t>& insets, int32_t line)
{
    const size_t index = std::min(static_cast<size_t>(std::max(line, 0)), insets.size() - 1);
    return insets[index];
}

int32_t Saturate(int64_t value)
{
    return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

} // namespace

TextFlow::TextFlow()
{
    Reset();
}

void TextFlow::Reset()
{
    lineIndex = 0;
    emptyLineSpacing = -1;
    justification = -1;
    lineSpacing = -1;
    usedHeight = 0;
    lineCount = 0;
    widestLine = 0;
}

void TextFlow::RepeatEntry(int32_t value, int32_t count)
{
    for (int32_t i = 0; i < count; ++i) {
        rightInsets.push_back(value);
        leftInsets.push_back(value);
    }
}

Rect TextFlow::GetLineRect() const
{
    Rect rect = area;
    if (!leftInsets.empty()) {
        // A left inset moves the left edge and takes the same amount off the width, so the right
        // edge stays put. An area at x 10 with width 100, left inset 20 and right inset 5 gives x
        // 30 and width 75.
        const int32_t inset = InsetFor(leftInsets, lineIndex);
        rect.x = Saturate(int64_t{rect.x} + inset);
        rect.width = Saturate(int64_t{rect.width} - inset);
    }
    if (!rightInsets.empty())
        rect.width = Saturate(int64_t{rect.width} - InsetFor(rightInsets, lineIndex));
    return rect;
}

int32_t TextFlow::WriteLine(Graphics& graphics, const DualString& text, int32_t x, int32_t y, int32_t width,
                            int32_t lineJustification, int32_t start, int32_t length, int32_t color,
                            int32_t textLength)
{
    textLength = std::min(textLength, text.Length());
    if (start < 0 || start >= textLength)
        return -1;
    length = std::min(length, textLength - start);
    if (length <= 0)
        return -1;
    return graphics.WriteString(text, x, y, width, lineJustification, true, start, length, color);
}

int32_t TextFlow::Layout(Graphics& graphics, const DualString& text)
{
    Font* font = graphics.GetFont();
    if (font == nullptr) {
        usedHeight = lineCount = widestLine = 0;
        return 0;
    }
    const Color savedColor = graphics.GetColor();
    // Opaque colours lose their alpha byte, so an opaque white never reads as the -1 that
    // means "the working colour".
    const uint32_t packed = savedColor.ToInt();
    const auto startColor = static_cast<int32_t>(savedColor.alpha == 255 ? packed & 0x00FFFFFFu : packed);
    const int32_t n = text.Length();

    lineIndex = 0;
    lineCount = 0;
    int32_t widest = 0;
    int64_t baseline = font->GetAscent();
    const int32_t step = lineSpacing == -1 ? font->GetLineSpacing() : lineSpacing;

    Rect lineRect = GetLineRect();
    int32_t lineStart = 0;
    int32_t breakPos = -1;
    int64_t runningWidth = 0;
    int previous = 0;
    int32_t i = 0;
    while (i < n) {
        const int ch = text.CharAt(i);
        if (ch == ' ') {
            breakPos = i;
        } else if (ch == '\n') {
            breakPos = i;
            // One more than the line's width, so the line feed takes the overflow path below even
            // on an otherwise empty line.
            runningWidth = int64_t{lineRect.width} + 1;
        }
        runningWidth += font->CharAdvance(ch, previous);
        previous = ch;
        if (runningWidth <= lineRect.width) {
            ++i;
            // i is already past the hyphen, so the hyphen stays on the line it ends. One that
            // overflows never gets here and offers no break.
            if (ch == '-')
                breakPos = i;
            continue;
        }

        int32_t lineEnd = 0;
        int32_t next = 0;
        int32_t thisStep = step;
        if (breakPos == -1) {
            // No break was found, so the line ends before the character that overflowed. When that
            // character is the first of the line it is taken anyway; otherwise next would equal
            // lineStart and the loop would never advance.
            lineEnd = i > lineStart ? i : i + 1;
            next = lineEnd;
        } else {
            lineEnd = breakPos;
            if (ch == '\n') {
                next = i + 1;
                if (breakPos == lineStart && emptyLineSpacing != -1)
                    thisStep = emptyLineSpacing;
            } else {
                // The blanks at the break belong to neither line. After a hyphen there may be
                // none, and the next line then starts right at breakPos.
                next = breakPos;
                while (next < n && text.CharAt(next) == ' ')
                    ++next;
            }
        }
        const int32_t written = WriteLine(graphics, text, lineRect.x, Saturate(lineRect.y + baseline),
                                          lineRect.width, justification, lineStart, lineEnd - lineStart, startColor,
                                          n);
        ++lineCount;
        widest = std::max(widest, written);

        ++lineIndex;
        runningWidth = 0;
        previous = 0;
        breakPos = -1;
        baseline += thisStep;
        lineRect = GetLineRect();
        // Goes back to the start of the new line: characters between the break and the overflow
        // are measured again, against the new line's own width.
        lineStart = i = next;
    }

    int64_t finalOffset = baseline;
    if (lineStart < n) {
        const int32_t written = WriteLine(graphics, text, lineRect.x, Saturate(lineRect.y + baseline),
                                          lineRect.width, justification, lineStart, n - lineStart, startColor, n);
        if (written != -1) {
            ++lineCount;
            finalOffset = baseline + step;
            widest = std::max(widest, written);
        }
    } else if (n > 0 && text.CharAt(n - 1) == '\n') {
        ++lineCount;
        baseline += step;
        finalOffset = baseline;
    }

    graphics.SetColor(savedColor);
    widestLine = widest;
    // finalOffset lies one step below the last baseline, so the step comes off again. With ascent
    // 10, descent 3, step 12 and two lines, the baselines are 10 and 22, finalOffset is 34 and the
    // height is 25.
    usedHeight = Saturate(font->GetDescent() + finalOffset - step);
    return usedHeight;
}

} // namespace Vorn
