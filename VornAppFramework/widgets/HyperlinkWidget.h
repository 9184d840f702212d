#pragma once

#include "VornAppFramework/graphics/Color.h"
#include "VornAppFramework/widgets/ButtonWidget.h"

namespace Vorn {

// A button drawn as underlined text centred in its rectangle, in overColor under the pointer.
class HyperlinkWidget : public ButtonWidget {
public:
    HyperlinkWidget(int linkId, ButtonListener* linkListener);

    void Draw(Graphics& g) override;
    void MouseEnter() override;
    void MouseLeave() override;

    Color color = Color(255, 255, 255);
    Color overColor = Color(255, 255, 255);
    // Rows of underline.
    int underlineSize = 1;
    // Distance of the underline below the baseline.
    int underlineOffset = 3;
    int baselineOffset = 0;
};

} // namespace Vorn
