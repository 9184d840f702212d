// The text operations of Graphics: plain strings, colour codes and justification, word wrap.
#include "VornAppFramework/graphics/Graphics.h"

#include "VornAppFramework/base/DualString.h"
#include "VornAppFramework/base/Formatting.h"
#include "VornAppFramework/graphics/Font.h"

#include <algorithm>
#include <cstdint>

namespace Vorn {

namespace {

constexpr int Caret = '^';
// A colour code is a caret, six characters and a closing caret.
constexpr int ColorCodeLength = 8;

// The red, green and blue of the code whose caret is at index caret (eight characters are
// there): hex digits, "oldclr" for the starting colour, black for any other word after an "o".
uint32_t DecodeColorCode(const DualString& text, int caret, uint32_t startRgb)
{
    if (text.CharAt(caret + 1) == 'o')
        return text.CompareRange(caret + 1, 6, "oldclr") == 0 ? startRgb : 0;
    uint32_t rgb = 0;
    // Each digit shifts the earlier ones up four bits, so ^ff8000^ gives 0xFF8000; a character
    // with a negative digit value counts as 0.
    for (int i = 1; i <= 6; ++i)
        rgb = (rgb << 4) | static_cast<uint32_t>(std::max(0, HexDigitValue(text.CharAt(caret + i))));
    return rgb;
}

// One line of a word-wrapped text: [start, end) limited to the first limit characters of the
// text; -1 (and nothing drawn) when the line holds characters but none within the limit.
int32_t WriteLimited(Graphics& g, const DualString& text, int32_t x, int32_t y, int32_t width,
                     int32_t justification, bool draw, int32_t start, int32_t end, int32_t startColor, int32_t limit)
{
    if (start >= limit && start < end)
        return -1;
    // With start 10, end 20 and limit 15, five characters are written. The outer max keeps the
    // length at 0 for a blank line that lies beyond the limit.
    const int32_t cut = std::max(start, std::min(end, limit));
    return g.WriteString(text, x, y, width, justification, draw, start, cut - start, startColor);
}

} // namespace

void Graphics::DrawString(const DualString& text, int32_t x, int32_t y)
{
    // The font gets the working colour as it is at this moment, so WriteString must draw a piece
    // before it applies the next colour code.
    if (font != nullptr)
        font->DrawString(this, x, y, text, color, clipRect);
}

int32_t Graphics::StringWidth(const DualString& text)
{
    return font != nullptr ? font->StringWidth(text) : 0;
}

// Splits the range at its colour codes, places each piece at x plus the width so far and returns
// the total width, in which codes count for nothing. After drawing, the last code's colour stays
// set, so it carries over into the next line that WriteWordWrapped draws.
int32_t Graphics::WriteString(const DualString& text, int32_t x, int32_t y, int32_t width, int32_t justification,
                              bool draw, int32_t offset, int32_t length, int32_t startColor)
{
    const int32_t textLength = text.Length();
    const int32_t start = std::clamp(offset, 0, textLength);
    // Comparing with the characters left, instead of adding first, keeps a huge length from
    // overflowing; a negative length runs to the end of the text.
    const int32_t end = length < 0 || length > textLength - start ? textLength : start + length;

    if (draw && (justification == 0 || justification == 1)) {
        // The measuring call passes draw as false and so skips this block, which ends the
        // recursion after one level. With width 100 and 40 measured, justification 0 moves x by 30
        // and 1 by 60; text wider than width moves left.
        const int64_t measured = WriteString(text, x, y, width, justification, false, start, end - start, startColor);
        const int64_t shift = justification == 0 ? (int64_t{width} - measured) / 2 : int64_t{width} - measured;
        x = static_cast<int32_t>(std::clamp<int64_t>(int64_t{x} + shift, INT32_MIN, INT32_MAX));
    }

    const uint32_t startRgb =
        (startColor == -1 ? color.ToInt() : static_cast<uint32_t>(startColor)) & 0x00FFFFFFu;
    DualString piece;
    if (text.IsWide())
        piece.Widen();
    int64_t widthSoFar = 0;
    int32_t i = start;
    while (i < end) {
        const int ch = text.CharAt(i);
        if (ch != Caret || !colorCodes) {
            piece.AppendChar(ch);
            ++i;
            continue;
        }
        if (i + 1 < end && text.CharAt(i + 1) == Caret) {
            piece.AppendChar(Caret);
            i += 2;
            continue;
        }
        // A code cut short by the end of the range ends the text there.
        if (end - i < ColorCodeLength)
            break;
        const uint32_t rgb = DecodeColorCode(text, i, startRgb);
        if (draw) {
            DrawString(piece, static_cast<int32_t>(std::clamp<int64_t>(x + widthSoFar, INT32_MIN, INT32_MAX)), y);
            // The alpha scale is applied to every colour set, so the unscaled alpha goes in; the
            // working one would be scaled again at each code.
            SetColor(Color(static_cast<int32_t>(rgb), unscaledColor.alpha));
        }
        widthSoFar += StringWidth(piece);
        piece.Clear();
        i += ColorCodeLength;
    }
    if (draw)
        DrawString(piece, static_cast<int32_t>(std::clamp<int64_t>(x + widthSoFar, INT32_MIN, INT32_MAX)), y);
    widthSoFar += StringWidth(piece);
    return static_cast<int32_t>(std::clamp<int64_t>(widthSoFar, INT32_MIN, INT32_MAX));
}

// Adds up character advances until one passes the rectangle's width, ends the line at the last
// break point and resumes from there. Breaks are sought in the whole text while writing stops at
// the limit, so a smaller length does not move the breaks of the lines it reaches. A negative
// length sets no limit.
int32_t Graphics::WriteWordWrapped(const Rect& rect, const DualString& text, int32_t lineSpacing,
                                   int32_t justification, int32_t* maxWidth, int32_t length, int32_t* lastWidth)
{
    if (font == nullptr) {
        if (maxWidth != nullptr)
            *maxWidth = 0;
        return 0;
    }
    const Color savedColor = unscaledColor;
    // Packed with the alpha byte dropped when opaque, so an opaque white never reads as the -1
    // that means "the working colour".
    const uint32_t packed = savedColor.ToInt();
    const auto startColor = static_cast<int32_t>(savedColor.alpha == 255 ? packed & 0x00FFFFFFu : packed);
    if (lineSpacing == -1)
        lineSpacing = font->GetLineSpacing();
    const int32_t textLength = text.Length();
    const int32_t limit = length < 0 ? textLength : std::min(length, textLength);

    int64_t y = int64_t{font->GetAscent()} - font->GetAscentPadding();
    int32_t lineStart = 0;
    // On entry lastWidth holds the pixels already taken on the first line, so it must be set by
    // the caller. With 30 in a width of 100, the first line starts 30 to the right and has 70
    // left.
    int32_t xOffset = lastWidth != nullptr ? *lastWidth : 0;
    int64_t currentWidth = xOffset;
    int32_t breakPoint = -1;
    int previous = 0;
    int64_t widest = 0;
    const auto lineY = [&]() { return static_cast<int32_t>(std::clamp<int64_t>(rect.y + y, INT32_MIN, INT32_MAX)); };
    const auto lineX = [&]() {
        return static_cast<int32_t>(std::clamp<int64_t>(int64_t{rect.x} + xOffset, INT32_MIN, INT32_MAX));
    };

    int32_t i = 0;
    bool stopped = false;
    while (i < textLength && !stopped) {
        int ch = text.CharAt(i);
        bool forced = false;
        if (ch == Caret && colorCodes && i + 1 < textLength) {
            // A colour code is stepped over without being measured, and of a doubled caret only
            // the second counts, to match the single caret that WriteString draws.
            if (text.CharAt(i + 1) != Caret) {
                i += ColorCodeLength;
                continue;
            }
            ++i;
        }
        if (ch == ' ') {
            breakPoint = i;
        } else if (ch == '\n') {
            breakPoint = i;
            forced = true;
        }
        currentWidth += font->CharAdvance(ch, previous);
        previous = ch;

        if (currentWidth <= rect.width && !forced) {
            ++i;
            // A hyphen stays on its line, so the break lies after it and is noted only once the
            // hyphen has fitted. A space or newline is its own break point, even when it
            // overflows.
            if (ch == '-')
                breakPoint = i;
            continue;
        }

        int64_t lineWidth = 0;
        // With no break point the line ends before the character that overflowed: at 10 pixels
        // each in a width of 50, the sixth reaches 60 and five are written. The sixth is measured
        // again on the next line.
        if (breakPoint == -1) {
            // Cut inside the word; every line holds at least one character.
            if (i <= lineStart)
                i = lineStart + 1;
            const int32_t written = WriteLimited(*this, text, lineX(), lineY(), rect.width, justification, true,
                                                 lineStart, i, startColor, limit);
            if (written == -1) {
                stopped = true;
            } else {
                lineWidth = written;
                if (maxWidth != nullptr)
                    *maxWidth = std::max(*maxWidth, written);
                if (lastWidth != nullptr)
                    *lastWidth = written;
            }
        } else {
            // Lines outside the clip rectangle are only measured, so they still count towards the
            // widest line. The lower bound is extended by one line spacing: with a clip from 0 to
            // 100 and a spacing of 20, a line at 119 is still drawn. Under a transform this
            // position says nothing about the final one, so the line is drawn regardless.
            const auto physicalY = static_cast<int64_t>(transY + static_cast<float>(rect.y + y));
            const bool visible = HasTransform() || (physicalY >= clipRect.y &&
                                                    physicalY < int64_t{clipRect.y} + clipRect.height + lineSpacing);
            // The line's width is what it holds up to the break, not the characters measured past
            // it while looking for the overflow.
            int32_t written = 0;
            if (visible) {
                written = WriteLimited(*this, text, lineX(), lineY(), rect.width, justification, true, lineStart,
                                       breakPoint, startColor, limit);
                if (written == -1)
                    stopped = true;
            } else {
                written = WriteString(text, lineX(), lineY(), rect.width, justification, false, lineStart,
                                      breakPoint - lineStart, startColor);
            }
            lineWidth = int64_t{std::max(written, 0)} + xOffset;
            // Scanning goes back to the break, since the characters after it belong to the next
            // line. Only one newline is consumed, so a second one makes a blank line, whereas a
            // whole run of spaces is dropped.
            i = breakPoint;
            if (text.CharAt(i) == '\n') {
                ++i;
            } else {
                while (i < textLength && text.CharAt(i) == ' ')
                    ++i;
            }
        }
        widest = std::max(widest, lineWidth);
        currentWidth = 0;
        previous = 0;
        xOffset = 0;
        y += lineSpacing;
        breakPoint = -1;
        lineStart = i;
    }

    if (!stopped && lineStart < textLength) {
        const int32_t written = WriteLimited(*this, text, lineX(), lineY(), rect.width, justification, true,
                                             lineStart, textLength, startColor, limit);
        if (written != -1) {
            widest = std::max<int64_t>(widest, written);
            if (maxWidth != nullptr)
                *maxWidth = std::max(*maxWidth, written);
            if (lastWidth != nullptr)
                *lastWidth = written;
            y += lineSpacing;
        }
    } else if (!stopped && textLength > 0 && text.CharAt(textLength - 1) == '\n') {
        // The loop has already consumed the final newline; this adds the empty line after it, so
        // "a\n" is two lines high.
        y += lineSpacing;
        if (lastWidth != nullptr)
            *lastWidth = 0;
    }

    SetColor(savedColor);
    if (maxWidth != nullptr)
        *maxWidth = static_cast<int32_t>(std::min<int64_t>(widest, INT32_MAX));
    // Here y lies one spacing past the last line, hence the subtraction. If y started at 12, with
    // spacing 20 and descent 4, two lines leave y at 52 and give 36, which is 12 + 20 + 4.
    return static_cast<int32_t>(std::clamp<int64_t>(y + font->GetDescent() - lineSpacing, INT32_MIN, INT32_MAX));
}

int32_t Graphics::GetWordWrappedHeight(int32_t width, const DualString& text, int32_t lineSpacing, int32_t* maxWidth)
{
    // The layout runs on a separate Graphics built without a destination image, so its drawing and
    // colour changes do not touch this one. Without a font the height is 0.
    Graphics measurer;
    measurer.SetFont(font);
    return measurer.WriteWordWrapped(Rect(0, 0, width, 0), text, lineSpacing, -1, maxWidth);
}

} // namespace Vorn
