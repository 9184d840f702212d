#pragma once

#include "VornAppFramework/widgets/ButtonWidget.h"

namespace Vorn {

class Graphics;

// The raised look of scroll buttons and scrollbar thumbs: a light grey face, white inner top and
// left edges, black outer bottom and right edges and a grey shadow inside them.
void DrawRaisedBevel(Graphics& g, int bevelX, int bevelY, int bevelW, int bevelH);

// The arrow button at either end of a scrollbar. Without a buttonImage it draws a bevelled
// face with a 7-pixel arrow. Direction: vertical unless `horizontal` or arrowType is 3 or 4;
// an id other than 0 points down (right) unless arrowType is 1 (3), else up (left).
class ScrollbuttonWidget : public ButtonWidget {
public:
    ScrollbuttonWidget(int buttonId, ButtonListener* buttonListener, int arrow);

    void Draw(Graphics& g) override;

    bool horizontal = false;
    int arrowType = 0;
};

} // namespace Vorn
