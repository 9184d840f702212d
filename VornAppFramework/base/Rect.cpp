/*
 * Finds the overlap of two rectangles, in integers or doubles, by taking the larger of the near
 * edges and the smaller of the far ones, and compares rectangles and sums edge insets field by
 * field.
 */
#include "VornAppFramework/base/Rect.h"

#include <algorithm>

namespace Vorn {

Rect Rect::Intersection(const Rect& other) const
{
    // Right and bottom edges in 64 bits: x + width need not fit in 32. The result does, since
    // it never exceeds either rectangle.
    const int64_t left = std::max(x, other.x);
    const int64_t right = std::min(int64_t{x} + width, int64_t{other.x} + other.width);
    const int64_t top = std::max(y, other.y);
    const int64_t bottom = std::min(int64_t{y} + height, int64_t{other.y} + other.height);
    if (right - left < 0 || bottom - top < 0)
        return Rect();
    // For example, (0, 0, 10, 10) and (6, 8, 10, 10) give left 6, right 10, top 8 and bottom 10,
    // so the result is (6, 8, 4, 2).
    return Rect(static_cast<int32_t>(left), static_cast<int32_t>(top), static_cast<int32_t>(right - left),
                static_cast<int32_t>(bottom - top));
}

bool Rect::operator==(const Rect& other) const
{
    return x == other.x && y == other.y && width == other.width && height == other.height;
}

FRect FRect::Intersection(const FRect& other) const
{
    const double left = std::max(x, other.x);
    const double right = std::min(x + width, other.x + other.width);
    const double top = std::max(y, other.y);
    const double bottom = std::min(y + height, other.y + other.height);
    // Only a strictly negative extent counts as no overlap, so touching rectangles keep the
    // position of their shared edge.
    if (right - left < 0.0 || bottom - top < 0.0)
        return FRect();
    return FRect(left, top, right - left, bottom - top);
}

void Insets::Add(int32_t leftValue, int32_t topValue, int32_t rightValue, int32_t bottomValue)
{
    left += leftValue;
    top += topValue;
    right += rightValue;
    bottom += bottomValue;
}

bool Insets::IsZero() const
{
    return left == 0 && top == 0 && right == 0 && bottom == 0;
}

} // namespace Vorn
