#pragma once

#include "VornAppFramework/base/DualString.h"
#include "VornAppFramework/graphics/Color.h"
#include "VornAppFramework/widgets/ButtonWidget.h"

#include <array>
#include <string>

namespace Vorn {

class ButtonListener;
class Font;
class Graphics;
class Image;

// Each channel of color moved toward `toward` by t (truncated, kept within 0..255); t >= 1 copies
// toward, t <= 0 leaves color as it is.
void LerpColor(Color& color, const Color& toward, double t);

// A button whose face is its caption, coloured by state (normal, over, pressed, disabled), with
// optional state colours for two named font layers, word wrapping and a size measured from the
// caption's ink. A state colour with alpha 0 is unset: that state draws as the normal one.
class SimpleLabelButton : public ButtonWidget {
public:
    static constexpr int Normal = 0;
    static constexpr int Over = 1;
    static constexpr int Pressed = 2;
    static constexpr int Disabled = 3;

    // The font is copied into the button.
    SimpleLabelButton(const Font* captionFont, const DualString& newCaption, int buttonId, ButtonListener* buttonListener,
                      bool measureInk);

    // Wrapping switches on (and stays on) once a caption holds a line feed. The size becomes the
    // caption's (with measureInk, its ink's, whose top left then lands on the button's corner);
    // the size is stored without a Resize.
    void SetCaption(const DualString& text, bool measureInk);
    void Draw(Graphics& g) override;
    void MouseEnter() override;
    // With imageBox, the cell (or the whole picture) stretched over the button as a nine-part box.
    void DrawButtonImage(Graphics& g, Image* image, const Rect& rect, int imageX, int imageY) override;

    DualString caption;
    bool wrapText = false;
    bool imageBox = false;
    // -1: the font's.
    int wrapLineSpacing = -1;
    int textWidth = 0;
    int textHeight = 0;
    int textOffsetX = 0;
    int textOffsetY = 0;
    int pressOffsetX = 0;
    int pressOffsetY = 0;
    // 0 centres the caption; otherwise a single line starts at the left edge and wrapped text
    // takes the value as its justification.
    int textJustify = 0;
    // 0 centres the caption vertically; otherwise it sits at the top.
    int textTopAligned = -1;
    std::array<Color, 4> textColors { Color(0, 0, 0, 255), Color(0, 0, 0, 0), Color(0, 0, 0, 0), Color(0, 0, 0, 0) };
    std::array<Color, 4> layerColorsA { Color(0, 0, 0, 255), Color(0, 0, 0, 0), Color(0, 0, 0, 0), Color(0, 0, 0, 0) };
    std::array<Color, 4> layerColorsB { Color(0, 0, 0, 255), Color(0, 0, 0, 0), Color(0, 0, 0, 0), Color(0, 0, 0, 0) };
    // Empty: no layer recoloured.
    std::string layerNameA;
    std::string layerNameB;
    int underlineOffset = 3;
    // 0: no underline.
    int underlineThickness = 0;

private:
    // State state's colour from colours (the normal one when unset), blended toward state
    // blendTo by t when blendTo is not negative and differs.
    Color ChooseColor(const std::array<Color, 4>& colours, int state, int blendTo, double t) const;
    void DrawCaption(Graphics& g, int state, int blendTo, double t);
};

} // namespace Vorn
