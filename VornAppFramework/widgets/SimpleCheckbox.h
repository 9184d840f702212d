#pragma once

#include "VornAppFramework/base/DualString.h"
#include "VornAppFramework/graphics/Color.h"
#include "VornAppFramework/widgets/Checkbox.h"

#include <memory>

namespace Vorn {

class CheckboxListener;
class Font;
class Graphics;
class Image;

// A check box with its caption on the right, drawn from a two-state picture (checked in the top
// half, unchecked in the bottom half) or as a plain 17 x 17 box. Its font is a copy of the
// current skin's widget font, so building one needs an installed skin (DialogSkinMissing
// otherwise). The picture is not owned.
class SimpleCheckbox : public Checkbox {
public:
    SimpleCheckbox(const DualString& label, int checkboxId, CheckboxListener* checkboxListener, Image* picture);
    ~SimpleCheckbox() override;

    void Draw(Graphics& g) override;

    std::unique_ptr<Font> labelFont;
    DualString caption;
    // The plain look's mark: a cross, or a filled square.
    bool fillCheck = false;
    int imageX = 0;
    int imageY = 0;
    int labelOffsetY = 0;
    int boxWidth = 17;
    int boxHeight = 17;
    int labelGap = 5;
    Color labelColor = Color(255, 255, 255, 255);
    // Alpha 0: unset, the label keeps labelColor when unchecked.
    Color uncheckedLabelColor = Color(0, 0, 0, 0);
};

} // namespace Vorn
