/*
 * Draws a button as underlined text and repaints it when the pointer enters or leaves. Draw picks
 * the colour from isOver, while both pointer handlers let ButtonWidget act first and then mark the
 * area dirty.
 */
#include "VornAppFramework/widgets/HyperlinkWidget.h"

#include "VornAppFramework/graphics/Font.h"
#include "VornAppFramework/graphics/Graphics.h"
#include "VornAppFramework/widgets/WidgetManager.h"

namespace Vorn {

HyperlinkWidget::HyperlinkWidget(int linkId, ButtonListener* linkListener) : ButtonWidget(linkId, linkListener)
{
    doFinger = true;
}

void HyperlinkWidget::Draw(Graphics& g)
{
    EnsureFont();
    const int textWidth = font->StringWidth(label);
    const int textX = (width - textWidth) / 2;
    // With ascent 12, height 20 and no baselineOffset the baseline lands at (12 + 20) / 2 - 1 =
    // 15.
    const int textY = (font->GetAscent() + height) / 2 + baselineOffset - 1;
    g.SetFont(font.get());
    g.SetColor(isOver ? overColor : color);
    g.DrawString(label, textX, textY);
    for (int row = 0; row < underlineSize; ++row)
        g.FillRect(textX, textY + underlineOffset + row, textWidth, 1);
}

void HyperlinkWidget::MouseEnter()
{
    // The base call can end with this widget released, so the watch is asked before the widget is
    // used again.
    ReleaseWatch watch(this);
    ButtonWidget::MouseEnter();
    // The text's colour changes, and a transparent link shows what lies behind it.
    if (!watch.Released())
        MarkDirtyWithBackground();
}

void HyperlinkWidget::MouseLeave()
{
    ReleaseWatch watch(this);
    ButtonWidget::MouseLeave();
    if (!watch.Released())
        MarkDirtyWithBackground();
}

} // namespace Vorn
