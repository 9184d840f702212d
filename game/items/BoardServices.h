#pragma once

#include "VornAppFramework/resources/RefCount.h"

#include <cstdint>

namespace Vorn {

class Graphics;

// A field of rising bubbles inside a rectangle relative to the graphics' translation at draw
// time, as drinks show them. The field itself belongs to the board's particle layer, which is not
// here yet: this form keeps its parameters and neither moves nor draws anything.
class BubbleSystem : public RefCount {
public:
    BubbleSystem(int32_t left, int32_t top, int32_t width, int32_t height, int32_t smallCount, int32_t largeCount,
                 float riseSpeed, float riseSpread, int32_t greyBase, int32_t greyRange);
    ~BubbleSystem() override;

    virtual void Draw(Graphics& g);
    // Moves the bubbles by one tick.
    virtual void Update();

    int32_t left = 0;
    int32_t top = 0;
    int32_t width = 0;
    int32_t height = 0;
    int32_t smallCount = 0;
    int32_t largeCount = 0;
    float riseSpeed = 0.0f;
    float riseSpread = 0.0f;
    int32_t greyBase = 0;
    int32_t greyRange = 0;
};

} // namespace Vorn
