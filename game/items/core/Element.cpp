/*
 * Provides default behaviour for a positioned board element, with empty drawing and updating for
 * subclasses to fill in. The geometry rests on GetPos, GetRect and MoveTo: the rectangle's corner
 * may lie away from the position, and scaling is done about the position.
 */
#include "game/items/core/Element.h"

#include "VornAppFramework/graphics/Graphics.h"

#include <algorithm>
#include <cstdint>

namespace Vorn {

namespace {

// Truncation toward zero of a board coordinate, saturated to the int32 range (a plain cast of a
// value outside it is undefined); NaN gives 0.
int32_t Trunc(float value)
{
    if (!(value == value))
        return 0;
    if (value <= -2147483648.0f)
        return INT32_MIN;
    // INT32_MAX has no exact float, so the bound is the next float above it, which is already out
    // of range.
    if (value >= 2147483648.0f)
        return INT32_MAX;
    return static_cast<int32_t>(value);
}

} // namespace

Element::~Element() = default;

void Element::Draw(Graphics& /*g*/) {}

void Element::DrawAll(Graphics& g)
{
    Draw(g);
}

void Element::GetRectThunk(Rect& rect) const
{
    GetRect(rect);
}

void Element::ResetToHome() {}

void Element::Update() {}

void Element::GetAnchorOffset(FPoint& offset) const
{
    FPoint pos;
    GetPos(pos);
    Rect rect;
    GetRect(rect);
    offset = FPoint(static_cast<float>(Trunc(pos.x - static_cast<float>(rect.x))),
                    static_cast<float>(Trunc(pos.y - static_cast<float>(rect.y))));
}

void Element::MoveRectTo(const Rect& rect, int32_t x, int32_t y)
{
    FPoint pos;
    GetPos(pos);
    // The rectangle must belong to the current position, as its offset from there is kept:
    // position 50, corner 40 and target 100 move the position to 110.
    MoveTo(static_cast<float>(x - Trunc(static_cast<float>(rect.x) - pos.x)),
           static_cast<float>(y - Trunc(static_cast<float>(rect.y) - pos.y)));
}

void Element::SetRectPosition(int32_t x, int32_t y)
{
    Rect rect;
    GetRect(rect);
    MoveRectTo(rect, x, y);
}

void Element::GetScaledRect(Rect& rect) const
{
    GetRect(rect);
    if (scale == 1.0f)
        return;
    FPoint pos;
    GetPos(pos);
    // Each edge moves away from the position by the scale: position 50, edge 40 and scale 2 give
    // 30.
    const float left = pos.x + (static_cast<float>(rect.x) - pos.x) * scale;
    const float top = pos.y + (static_cast<float>(rect.y) - pos.y) * scale;
    const float right = pos.x + (static_cast<float>(rect.x + rect.width) - pos.x) * scale;
    const float bottom = pos.y + (static_cast<float>(rect.y + rect.height) - pos.y) * scale;
    rect = Rect(Trunc(left), Trunc(top), Trunc(right - left), Trunc(bottom - top));
}

void Element::SetScaledRectPosition(int32_t x, int32_t y)
{
    Rect rect;
    GetScaledRect(rect);
    MoveRectTo(rect, x, y);
}

void Element::DrawScaled(Graphics& g)
{
    if (scale == 1.0f) {
        DrawAll(g);
        return;
    }
    FPoint pos;
    GetPos(pos);
    // Uses the same pivot as GetScaledRect, so the picture and the scaled rectangle agree.
    g.PushScale(scale, scale, pos.x, pos.y);
    DrawAll(g);
    g.PopTransform();
}

FPoint LerpPoint(const FPoint& from, const FPoint& to, float t)
{
    // Clamping keeps the result between the end points when t overshoots.
    const float clamped = std::clamp(t, 0.0f, 1.0f);
    return FPoint(from.x + clamped * (to.x - from.x), from.y + clamped * (to.y - from.y));
}

} // namespace Vorn
