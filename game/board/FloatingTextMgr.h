#pragma once

#include "VornAppFramework/base/DualString.h"
#include "VornAppFramework/base/RecycledStorage.h"
#include "VornAppFramework/resources/RefCount.h"

#include <cstdint>
#include <list>

namespace Vorn {

class Graphics;

// A text that rises over the board (money earned, a switch message). Times are ticks.
class FloatingText : public RefCount, public RecycledStorage {
public:
    // 0xRRGGBB.
    uint32_t colour = 0;
    // Ticks until it goes; 0 or less keeps it.
    int32_t lifetime = 0;
    // A generated resource id of a font.
    int32_t fontId = 0;
    // 0xRRGGBB; 0 draws no shadow.
    uint32_t shadowColour = 0;
    DualString text;
    // Ticks since it started; a negative age is a start delay, during which it neither shows nor
    // moves.
    int32_t age = 0;
    // Measured in its font when it is added.
    int32_t width = 0;
    float dx = 0.0f;
    float dy = 0.0f;
    // The centre of the text.
    float x = 0.0f;
    float y = 0.0f;
};

// The rising texts of one board, in the order they were added.
class FloatingTextMgr {
public:
    // Measures the text in its font and keeps it.
    void Add(FloatingText& text);
    void Update();
    // Each started text centred on its point, fading over its last 10 ticks.
    void Draw(Graphics& g);
    void Clear();

    const RecycledList<RefPtr<FloatingText>>& GetTexts() const { return texts; }

private:
    RecycledList<RefPtr<FloatingText>> texts;
};

} // namespace Vorn
