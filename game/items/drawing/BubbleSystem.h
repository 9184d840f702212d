#pragma once

#include "VornAppFramework/base/RecycledStorage.h"
#include "VornAppFramework/resources/RefCount.h"

#include <cstdint>
#include <vector>

namespace Vorn {

class Graphics;

// A field of tiny rising bubbles inside a rectangle, as fizzy drinks and the soda machines show
// them. Coordinates are relative to the graphics' translation at draw time. The field keeps a
// fixed number of small and big bubbles alive: one that reaches the top is replaced at the bottom
// in the same tick. Random values come from the runtime's rand, so the program-wide generator
// that demos replay stays untouched.
class BubbleSystem : public RefCount, public RecycledStorage {
public:
    struct Bubble {
        float x = 0.0f;
        float y = 0.0f;
        // Negative is upward.
        float velocity = 0.0f;
        // 0 small (one pixel), 1 big.
        int32_t kind = 0;
        int32_t grey = 0;
        // 0 to 9999: where the bubble is in its sideways wobble.
        int32_t phase = 0;
    };

    BubbleSystem(int32_t xMin, int32_t topY, int32_t width, int32_t height, int32_t smallCount, int32_t bigCount,
                 float speed, float speedRange, int32_t brightnessBase, int32_t brightnessRange);
    ~BubbleSystem() override;

    // Additive squares in each bubble's grey, or pieces of the bubble picture on a 3D destination.
    virtual void Draw(Graphics& g);
    // One tick: rise, wobble with the level's tick count, replace the bubbles that left the top.
    virtual void Update();
    void Move(int32_t dx, int32_t dy);

    // Oldest first.
    // Systems come and go with the drinks; their bubbles reuse the storage of those gone.
    std::vector<Bubble, RecycledAllocator<Bubble>> bubbles;
    int32_t bigWanted = 0;
    int32_t smallWanted = 0;
    int32_t brightnessBase = 0;
    int32_t brightnessRange = 0;
    float speed = 0.0f;
    float speedRange = 0.0f;
    int32_t bigAlive = 0;
    int32_t smallAlive = 0;
    int32_t xMin = 0;
    int32_t topY = 0;
    int32_t width = 0;
    int32_t height = 0;

private:
    // atBottom: born on the bottom row instead of anywhere in the field.
    void MakeBubble(int32_t kind, bool atBottom);
};

} // namespace Vorn
