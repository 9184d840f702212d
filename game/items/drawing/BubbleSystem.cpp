/*
 * Simulates and draws a field of rising specks. The constructor scatters the wanted number of both
 * kinds over the whole rectangle. After that, Update moves them once a tick, drops those that
 * reach the top and refills from the bottom row, with the alive counters changing in step with the
 * vector. Draw reads the list without changing it, and Move shifts the rectangle together with its
 * bubbles so that their relative places stay the same.
 */
#include "game/items/drawing/BubbleSystem.h"

#include "VornAppFramework/base/Numeric.h"
#include "VornAppFramework/graphics/Color.h"
#include "VornAppFramework/graphics/Graphics.h"
#include "game/items/drawing/GameState.h"
#include "game/resources/ResourceTable.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace Vorn {

namespace {

// rand() % n for a field or range that may be empty: an empty one adds nothing instead of
// dividing by zero.
int32_t RandomBelow(int32_t n)
{
    return n > 0 ? std::rand() % n : 0;
}

constexpr double DegreesToRadians = 3.14159265358979323846 / 180.0;
constexpr float Wobble = 0.03f;

} // namespace

BubbleSystem::BubbleSystem(int32_t xMinValue, int32_t topYValue, int32_t widthValue, int32_t heightValue,
                           int32_t smallCount, int32_t bigCount, float speedValue, float speedRangeValue,
                           int32_t brightnessBaseValue, int32_t brightnessRangeValue)
    : bigWanted(bigCount)
    , smallWanted(smallCount)
    , brightnessBase(brightnessBaseValue)
    , brightnessRange(brightnessRangeValue)
    , speed(speedValue)
    , speedRange(speedRangeValue)
    , xMin(xMinValue)
    , topY(topYValue)
    , width(widthValue)
    , height(heightValue)
{
    for (int32_t i = 0; i < smallWanted; ++i)
        MakeBubble(0, false);
    for (int32_t i = 0; i < bigWanted; ++i)
        MakeBubble(1, false);
}

BubbleSystem::~BubbleSystem() = default;

void BubbleSystem::MakeBubble(int32_t kind, bool atBottom)
{
    Bubble bubble;
    bubble.kind = kind;
    bubble.grey = brightnessBase + RandomBelow(brightnessRange);
    // A speed of 0.5 with a range of 0.3 and a draw of 500 gives -(0.5 + 0.5 * 0.3) = -0.65. The
    // draw ends at 999, so the full range is never quite added.
    bubble.velocity = -(speed + static_cast<float>(RandomBelow(1000)) / 1000.0f * speedRange);
    bubble.phase = RandomBelow(10000);
    bubble.x = static_cast<float>(xMin + RandomBelow(width));
    bubble.y = static_cast<float>(atBottom ? topY + height - 1 : topY + RandomBelow(height));
    bubbles.push_back(bubble);
    ++(kind == 0 ? smallAlive : bigAlive);
}

void BubbleSystem::Update()
{
    const auto left = static_cast<float>(xMin);
    const auto right = static_cast<float>(xMin + width);
    const auto top = static_cast<float>(topY);
    // Survivors are copied down over the dropped ones in one pass, which keeps them oldest first;
    // the leftover tail is erased afterwards.
    auto keep = bubbles.begin();
    for (Bubble& bubble : bubbles) {
        bubble.y += bubble.velocity;
        // Phase plus tick count is read as degrees, so a sideways step is at most 0.03 and repeats
        // after 360 ticks.
        bubble.x += Wobble * static_cast<float>(std::sin((static_cast<double>(bubble.phase) + LevelTickCount) * DegreesToRadians));
        // std::clamp needs its low bound not above its high one; the max keeps that true even for
        // a negative width.
        bubble.x = std::clamp(bubble.x, left, std::max(left, right));
        if (bubble.y <= top) {
            --(bubble.kind == 0 ? smallAlive : bigAlive);
            continue;
        }
        *keep++ = bubble;
    }
    bubbles.erase(keep, bubbles.end());
    while (smallAlive < smallWanted)
        MakeBubble(0, true);
    while (bigAlive < bigWanted)
        MakeBubble(1, true);
}

void BubbleSystem::Draw(Graphics& g)
{
    g.PushState();
    g.SetDrawMode(1);
    g.SetColorizeImages(true);
    for (const Bubble& bubble : bubbles) {
        g.SetColor(Color(bubble.grey, bubble.grey, bubble.grey));
        if (g.is3D) {
            const Rect piece = bubble.kind == 0 ? Rect(1, 1, 1, 1) : Rect(1, 3, 2, 2);
            g.DrawImageF(IMAGE_SIMPLEBUBBLES, bubble.x, bubble.y, piece);
        } else {
            // A small bubble has side 1 and a big one side 2. The halving is integer division, so
            // 1 / 2 shifts nothing and 2 / 2 shifts by one pixel.
            const int32_t side = bubble.kind + 1;
            g.FillRect(TruncToInt32(static_cast<double>(bubble.x) - side / 2),
                       TruncToInt32(static_cast<double>(bubble.y) - side / 2), side, side);
        }
    }
    g.PopState();
}

void BubbleSystem::Move(int32_t dx, int32_t dy)
{
    for (Bubble& bubble : bubbles) {
        bubble.x += static_cast<float>(dx);
        bubble.y += static_cast<float>(dy);
    }
    xMin += dx;
    topY += dy;
}

} // namespace Vorn
