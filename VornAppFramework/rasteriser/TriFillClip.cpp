#include "VornAppFramework/rasteriser/TriFillClip.h"

#include <cassert>
#include <cmath>
#include <limits>

namespace Vorn {
namespace {

enum class ClipSide { Left, Right, Top, Bottom };

// A comparison with a coordinate that is not a number is false, so such a vertex is inside.
template <ClipSide Side>
bool IsOutside(const TriFillVertex& vertex, float edge)
{
    if constexpr (Side == ClipSide::Left)
        return vertex.x < edge;
    else if constexpr (Side == ClipSide::Right)
        return vertex.x > edge;
    else if constexpr (Side == ClipSide::Top)
        return vertex.y < edge;
    else
        return vertex.y > edge;
}

// Finite values beyond the float range become its largest value instead of an undefined
// conversion; infinities and NaN pass unchanged.
float ToFloat(double value)
{
    constexpr double largest = std::numeric_limits<float>::max();
    if (std::isfinite(value)) {
        if (value > largest)
            return std::numeric_limits<float>::max();
        if (value < -largest)
            return -std::numeric_limits<float>::max();
    }
    return static_cast<float>(value);
}

uint32_t LerpChannel(uint32_t outside, uint32_t inside, int shift, float t)
{
    const double from = (outside >> shift) & 0xFF;
    const double to = (inside >> shift) & 0xFF;
    const double value = std::trunc(from + static_cast<double>(t) * (to - from));
    // t lies in 0..1 for the vertices a pass hands over; NaN only comes with NaN positions,
    // whose triangle the entry drops.
    if (!(value >= 0.0))
        return 0;
    return (value > 255.0 ? 255u : static_cast<uint32_t>(value)) << shift;
}

void Lerp(const TriFillVertex& outside, const TriFillVertex& inside, float t, TriFillVertex& made)
{
    const auto along = [t](float from, float to) {
        return ToFloat(static_cast<double>(from) + static_cast<double>(t) * (static_cast<double>(to) - from));
    };
    made.x = along(outside.x, inside.x);
    made.y = along(outside.y, inside.y);
    made.u = along(outside.u, inside.u);
    made.v = along(outside.v, inside.v);
    made.colour = 0;
    for (int shift = 0; shift < 32; shift += 8)
        made.colour |= LerpChannel(outside.colour, inside.colour, shift, t);
}

float Fraction(float outsideCoordinate, float insideCoordinate, float edge)
{
    return static_cast<float>((static_cast<double>(edge) - outsideCoordinate) /
                              (static_cast<double>(insideCoordinate) - outsideCoordinate));
}

template <ClipSide Side>
int32_t ClipPass(const TriFillVertexList& input, TriFillVertexList& output, float edge, TriFillClipPool& pool)
{
    size_t count = 0;
    while (count < input.size() && input[count] != nullptr)
        ++count;

    size_t emitted = 0;
    for (size_t i = 0; i < count; ++i) {
        const TriFillVertex* current = input[i];
        const TriFillVertex* next = input[i + 1 < count ? i + 1 : 0];
        const bool currentOutside = IsOutside<Side>(*current, edge);
        const bool nextOutside = IsOutside<Side>(*next, edge);
        if (!currentOutside)
            output[emitted++] = current;
        if (currentOutside != nextOutside) {
            // The pool and the list bounds follow from the pass arithmetic (see TriFillClipPool).
            assert(pool.count < pool.vertices.size() && emitted + 1 < output.size());
            TriFillVertex& made = pool.vertices[pool.count++];
            const TriFillVertex& out = currentOutside ? *current : *next;
            const TriFillVertex& in = currentOutside ? *next : *current;
            if constexpr (Side == ClipSide::Left || Side == ClipSide::Right)
                TriFillLerpAtX(out, in, edge, made);
            else
                TriFillLerpAtY(out, in, edge, made);
            output[emitted++] = &made;
        }
    }
    output[emitted] = nullptr;
    return static_cast<int32_t>(emitted);
}

} // namespace

void TriFillLerpAtX(const TriFillVertex& outside, const TriFillVertex& inside, float edge, TriFillVertex& made)
{
    Lerp(outside, inside, Fraction(outside.x, inside.x, edge), made);
}

void TriFillLerpAtY(const TriFillVertex& outside, const TriFillVertex& inside, float edge, TriFillVertex& made)
{
    Lerp(outside, inside, Fraction(outside.y, inside.y, edge), made);
}

int32_t TriFillClipLeft(const TriFillVertexList& input, TriFillVertexList& output, float edge, TriFillClipPool& pool)
{
    return ClipPass<ClipSide::Left>(input, output, edge, pool);
}

int32_t TriFillClipRight(const TriFillVertexList& input, TriFillVertexList& output, float edge, TriFillClipPool& pool)
{
    return ClipPass<ClipSide::Right>(input, output, edge, pool);
}

int32_t TriFillClipTop(const TriFillVertexList& input, TriFillVertexList& output, float edge, TriFillClipPool& pool)
{
    return ClipPass<ClipSide::Top>(input, output, edge, pool);
}

int32_t TriFillClipBottom(const TriFillVertexList& input, TriFillVertexList& output, float edge,
                          TriFillClipPool& pool)
{
    return ClipPass<ClipSide::Bottom>(input, output, edge, pool);
}

int32_t TriFillClipPolygon(const TriFillVertexList& triangle, TriFillVertexList& output, float left, float right,
                           float top, float bottom, TriFillClipPool& pool)
{
    // Lists are read only up to their terminator; clearing their 64 entries would cost a small
    // triangle more than clipping it.
    TriFillVertexList local;
    local[0] = triangle[0];
    local[1] = triangle[1];
    local[2] = triangle[2];
    local[3] = nullptr;
    pool.count = 0;
    output[0] = nullptr;

    // A pass over three or more vertices leaves none or at least three, so only the last count
    // goes back untested.
    TriFillVertexList inner;
    if (TriFillClipLeft(local, inner, left, pool) < 3)
        return 0;
    if (TriFillClipRight(inner, output, right, pool) < 3) {
        output[0] = nullptr;
        return 0;
    }
    if (TriFillClipTop(output, inner, top, pool) < 3) {
        output[0] = nullptr;
        return 0;
    }
    return TriFillClipBottom(inner, output, bottom, pool);
}

} // namespace Vorn
