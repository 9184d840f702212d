#pragma once

#include "VornAppFramework/base/DualString.h"
#include "VornAppFramework/resources/RefCount.h"

#include <cstdint>
#include <memory>

namespace Vorn {

class Graphics;
class MemoryImage;

// A speech bubble: word-wrapped text on a panel, rendered once into a picture of its own, which
// grows in over 15 ticks, stays, and shrinks out over 10 once dismissed. Ages are ticks of its
// owner's Update calls. Main thread only.
class BubbleText : public RefCount {
public:
    BubbleText();
    ~BubbleText() override;
    BubbleText(const BubbleText&) = delete;
    BubbleText& operator=(const BubbleText&) = delete;

    // Renders the bubble at (atX, atY). A height of 0 sizes it to the text: with a width above 0
    // and no wrap width, that width and the panel's height for it; otherwise one line in the
    // measuring font (FONT_SMALL for font kind 0, FONT_MEDIUM for the others), 36 pixels wider
    // (less the width given, so a negative width widens it) and 34 higher than the text, or the
    // wrap width and its panel height when the line would be wider than the wrap width.
    void SetText(const DualString& newText, int32_t atX, int32_t atY, int32_t newWidth, int32_t newHeight);
    void SetPosition(int32_t atX, int32_t atY);
    void Move(int32_t dx, int32_t dy);
    // Shows up after that many ticks.
    void SetDelay(int32_t ticks);
    void Update();
    // Shrinks out over 10 ticks; gone at once when it has not shown up yet. A second call does
    // not prolong it.
    void Dismiss();
    bool IsDone() const;
    void Draw(Graphics& g);
    // The scale Draw uses now: 0 when nothing is drawn.
    float GetScale() const;

    bool animate = true;
    int32_t endTick = 0;
    // 0 FONT_SMALL, 1 FONT_MEDIUM, 2 FONT_LABEL_SMALL, 3 FONT_LABEL.
    int32_t fontKind = 1;
    std::unique_ptr<MemoryImage> picture;
    // 0 centred, 1 right-aligned, anything else left-aligned.
    int32_t justification = 0;
    // The widest a single line may be before the text wraps; 0 for no limit.
    int32_t wrapWidth = 0;
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
    DualString text;
    // Negative while waiting to show up.
    int32_t age = 0;
    int32_t centreX = 0;
    int32_t centreY = 0;

private:
    void Render();
};

} // namespace Vorn
