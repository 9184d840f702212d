/*
 * Draws a widget's text and numbers through the Graphics passed in. Centred lines are measured
 * with that Graphics' current font, placed within the widget's width, and reported back as the
 * rectangle they cover. WriteString and WriteWordWrapped forward to Graphics with colour codes
 * switched on for the call. Numbers can also come from an image strip of ten equal cells, which
 * needs no font.
 */
#include "VornAppFramework/widgets/Widget.h"

#include "VornAppFramework/base/DualString.h"
#include "VornAppFramework/graphics/Font.h"
#include "VornAppFramework/graphics/Graphics.h"
#include "VornAppFramework/graphics/Image.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace Vorn {

namespace {

// Switches a Graphics' colour-code interpretation on for one call and restores it afterwards.
class ColorCodesOn {
public:
    explicit ColorCodesOn(Graphics& g) : graphics(g), saved(g.colorCodes) { graphics.colorCodes = true; }
    ~ColorCodesOn() { graphics.colorCodes = saved; }
    ColorCodesOn(const ColorCodesOn&) = delete;
    ColorCodesOn& operator=(const ColorCodesOn&) = delete;

private:
    Graphics& graphics;
    // Holds the earlier setting rather than assuming false, so nested use leaves the outer scope's
    // codes on.
    bool saved;
};

struct LineMetrics {
    int textWidth = 0;
    int ascent = 0;
    int height = 0;
};

LineMetrics MeasureLine(Graphics& g, const DualString& text)
{
    LineMetrics metrics;
    // With no font all metrics stay 0, so a centred line starts at width / 2 and its rectangle is
    // empty unless a shadow widens it.
    if (Font* font = g.GetFont()) {
        metrics.textWidth = font->StringWidth(text);
        metrics.ascent = font->GetAscent();
        metrics.height = font->GetHeight();
    }
    return metrics;
}

} // namespace

Rect Widget::WriteCenteredLine(Graphics& g, int lineY, const DualString& text, const Color& color,
                               const Color& shadowColor, const Point& shadowOffset)
{
    const LineMetrics metrics = MeasureLine(g, text);
    const int lineX = (width - metrics.textWidth) / 2;
    // The shadow goes first so the text covers it; g is left set to color.
    g.SetColor(shadowColor);
    g.DrawString(text, lineX + shadowOffset.x, lineY + shadowOffset.y);
    g.SetColor(color);
    g.DrawString(text, lineX, lineY);
    // Covers text and shadow together: an offset of (-2, 3) moves the left edge 2 left, keeps the
    // top, and adds 2 to the width and 3 to the height.
    return Rect(lineX + std::min(shadowOffset.x, 0), lineY - metrics.ascent + std::min(shadowOffset.y, 0),
                metrics.textWidth + std::abs(shadowOffset.x), metrics.height + std::abs(shadowOffset.y));
}

Rect Widget::WriteCenteredLine(Graphics& g, int lineY, const DualString& text)
{
    const LineMetrics metrics = MeasureLine(g, text);
    const int lineX = (width - metrics.textWidth) / 2;
    g.DrawString(text, lineX, lineY);
    return Rect(lineX, lineY - metrics.ascent, metrics.textWidth, metrics.height);
}

int Widget::WriteString(Graphics& g, const DualString& text, int textX, int textY, int textWidth, int justification,
                        bool draw, int offset, int length)
{
    ColorCodesOn codes(g);
    return g.WriteString(text, textX, textY, textWidth, justification, draw, offset, length);
}

int Widget::WriteWordWrapped(Graphics& g, const Rect& rect, const DualString& text, int lineSpacing, int justification)
{
    ColorCodesOn codes(g);
    return g.WriteWordWrapped(rect, text, lineSpacing, justification);
}

int Widget::GetWordWrappedHeight(Graphics& g, int textWidth, const DualString& text, int lineSpacing)
{
    return g.GetWordWrappedHeight(textWidth, text, lineSpacing);
}

int Widget::GetNumDigits(int number)
{
    // Starting at 1 gives zero, and any negative number, one digit.
    int digits = 1;
    // 64 bits: the power passes the int range after the tenth digit.
    for (int64_t power = 10; power <= number; power *= 10)
        ++digits;
    return digits;
}

void Widget::WriteNumberFromStrip(Graphics& g, int number, int stripX, int stripY, Image* strip, int spacing)
{
    if (strip == nullptr)
        return;
    // Negative numbers are drawn as 0.
    const int value = std::max(number, 0);
    const int cellWidth = strip->GetWidth() / 10;
    const int digits = GetNumDigits(value);
    // Becomes 10 to the digit count, then is divided before each use: 407 starts at 1000 and
    // yields 4, 0, 7.
    int64_t power = 1;
    for (int i = 0; i < digits; ++i)
        power *= 10;
    int offset = 0;
    for (int i = 0; i < digits; ++i) {
        power /= 10;
        const int digit = static_cast<int>(value / power % 10);
        Graphics cell(g);
        cell.ClipRect(stripX + offset, stripY, cellWidth, strip->GetHeight());
        // Shifts the strip left so the wanted cell lands in the clip: digit 7 with 12-pixel cells
        // moves it 84.
        cell.DrawImage(strip, stripX + offset - digit * cellWidth, stripY);
        offset += cellWidth + spacing;
    }
}

} // namespace Vorn
