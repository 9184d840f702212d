#pragma once

#include "VornAppFramework/base/DualString.h"
#include "VornAppFramework/graphics/Color.h"
#include "VornAppFramework/widgets/Widget.h"

#include <memory>

namespace Vorn {

class Font;
class Graphics;

// One line of text in one font and colour, sized to the text; the mouse passes through it.
class SimpleLabel : public Widget {
public:
    // font is copied; a label without a font draws and measures nothing.
    SimpleLabel(const Font* font, const DualString& text);
    ~SimpleLabel() override;

    // Stores the text and, when font is given, a copy of it; the size becomes the text's.
    void SetText(const DualString& newText, const Font* font = nullptr);
    void Draw(Graphics& g) override;

    std::unique_ptr<Font> labelFont;
    DualString text;
    Color textColor = Color(255, 255, 255, 255);
};

} // namespace Vorn
