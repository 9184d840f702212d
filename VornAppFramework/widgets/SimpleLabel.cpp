/*
 * Shows one piece of text in a widget that SetText sizes to fit it.
 */
#include "VornAppFramework/widgets/SimpleLabel.h"

#include "VornAppFramework/graphics/Font.h"
#include "VornAppFramework/graphics/Graphics.h"

namespace Vorn {

SimpleLabel::SimpleLabel(const Font* font, const DualString& newText)
{
    mouseVisible = false;
    clip = false;
    SetText(newText, font);
}

SimpleLabel::~SimpleLabel() = default;

void SimpleLabel::SetText(const DualString& newText, const Font* font)
{
    // A null font keeps the present one. If there has never been a font, the text is stored but
    // the size stays unchanged and Draw paints nothing.
    if (font != nullptr)
        labelFont = font->Duplicate();
    text = newText;
    if (labelFont == nullptr)
        return;
    width = labelFont->StringWidth(text);
    height = labelFont->GetHeight();
    MarkDirty();
}

void SimpleLabel::Draw(Graphics& g)
{
    if (labelFont == nullptr)
        return;
    g.SetFont(labelFont.get());
    g.SetColor(textColor);
    // The ascent puts the baseline so that the text's top meets the widget's.
    g.DrawString(text, 0, labelFont->GetAscent());
}

} // namespace Vorn
