#include "game/items/BoardServices.h"

namespace Vorn {

BubbleSystem::BubbleSystem(int32_t leftValue, int32_t topValue, int32_t widthValue, int32_t heightValue,
                           int32_t smallBubbles, int32_t largeBubbles, float speed, float spread, int32_t grey,
                           int32_t greySpread)
    : left(leftValue)
    , top(topValue)
    , width(widthValue)
    , height(heightValue)
    , smallCount(smallBubbles)
    , largeCount(largeBubbles)
    , riseSpeed(speed)
    , riseSpread(spread)
    , greyBase(grey)
    , greyRange(greySpread)
{
}

BubbleSystem::~BubbleSystem() = default;

// TODO: the bubbles themselves come with the board's particle layer; until then a drink shows
// its picture without them, which changes no state of play.
void BubbleSystem::Draw(Graphics& /*g*/) {}

void BubbleSystem::Update() {}

} // namespace Vorn
