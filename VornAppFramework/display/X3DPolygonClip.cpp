/*
 * Cuts polygons to a rectangle in screen or texture space with four one-sided passes, each reading
 * one vertex list and appending to another. ClipFourSides sends the polygon back and forth between
 * the caller's list and a local one, so the result ends up where it started. ClipPolygonToRect
 * then passes it on to be drawn, while ClipPolygonToUV leaves it to its caller.
 */
#include "VornAppFramework/display/X3DPolygonClip.h"

#include "VornAppFramework/display/X3DInterfaceImpl.h"

#include <algorithm>
#include <utility>

namespace Vorn {

void VertexList::Append(const X3DVertex& vertex)
{
    // The vertex must not be an element of this list's heap block, because growing frees that
    // block before the copy below.
    if (count == capacity)
        Reserve(capacity * 2);
    Data()[count++] = vertex;
}

void VertexList::Reserve(int32_t newCapacity)
{
    if (newCapacity <= capacity)
        return;
    auto grown = std::make_unique<X3DVertex[]>(static_cast<size_t>(newCapacity));
    // Data() still means the old storage here, so the copy has to come before heap is replaced.
    std::copy(Data(), Data() + count, grown.get());
    heap = std::move(grown);
    capacity = newCapacity;
}

void VertexList::Swap(VertexList& other)
{
    std::swap(inlineVertices, other.inlineVertices);
    std::swap(heap, other.heap);
    std::swap(count, other.count);
    std::swap(capacity, other.capacity);
}

namespace {

float AxisValue(const X3DVertex& vertex, ClipAxis axis)
{
    switch (axis) {
    case ClipAxis::X:
        return vertex.x;
    case ClipAxis::Y:
        return vertex.y;
    case ClipAxis::Z:
        return vertex.z;
    case ClipAxis::U:
        return vertex.u;
    case ClipAxis::V:
        return vertex.v;
    }
    return 0.0f;
}

// Input and output must be different lists, since input is read while output grows.
template <typename Inside>
void ClipEdge(ClipAxis axis, float bound, const VertexList& input, VertexList& output, Inside inside)
{
    const int32_t count = input.Size();
    if (count < 2)
        return;
    // Starting from the last vertex makes the closing edge the first one tested.
    const X3DVertex* previous = &input[count - 1];
    for (int32_t i = 0; i < count; ++i) {
        const X3DVertex& current = input[i];
        const float p = AxisValue(*previous, axis);
        const float c = AxisValue(current, axis);
        const bool previousIn = inside(p);
        const bool currentIn = inside(c);
        // The ends lie on different sides, so c - p is not zero. With bound 10, p 4 and c 16, t is
        // 6 / 12 = 0.5.
        if (previousIn != currentIn)
            output.Append(LerpX3DVertex(*previous, current, (bound - p) / (c - p)));
        if (currentIn)
            output.Append(current);
        previous = &current;
    }
}

} // namespace

X3DVertex LerpX3DVertex(const X3DVertex& a, const X3DVertex& b, float t)
{
    X3DVertex result = a;
    result.x = a.x + t * (b.x - a.x);
    result.y = a.y + t * (b.y - a.y);
    result.u = a.u + t * (b.u - a.u);
    result.v = a.v + t * (b.v - a.v);
    if (a.diffuse != b.diffuse) {
        // Two channels at a time, alpha with green and red with blue, as 8.8 fixed point.
        const auto r = static_cast<uint32_t>(static_cast<int32_t>(t * 256.0f));
        // The weights add up to 256: from 0 to 255 at t = 0.5, r and keep are 128 and the channel
        // becomes 255 * 128 >> 8 = 127.
        const uint32_t keep = 256 - r;
        const uint32_t agA = (a.diffuse >> 8) & 0x00FF00FF;
        const uint32_t agB = (b.diffuse >> 8) & 0x00FF00FF;
        const uint32_t rbA = a.diffuse & 0x00FF00FF;
        const uint32_t rbB = b.diffuse & 0x00FF00FF;
        // With t in 0..1 a channel's sum is at most 255 * 256, which fits its 16 bits, so nothing
        // carries into its neighbour.
        const uint32_t ag = ((agB * r + agA * keep) >> 8) & 0x00FF00FF;
        const uint32_t rb = ((rbB * r + rbA * keep) >> 8) & 0x00FF00FF;
        result.diffuse = ag << 8 | rb;
    }
    return result;
}

void ClipEdgeMin(ClipAxis axis, float bound, const VertexList& input, VertexList& output)
{
    ClipEdge(axis, bound, input, output, [bound](float value) { return value >= bound; });
}

void ClipEdgeMax(ClipAxis axis, float bound, const VertexList& input, VertexList& output)
{
    // A vertex exactly on the bound counts as outside, yet crossing points are placed on it, so
    // results can still touch the limit.
    ClipEdge(axis, bound, input, output, [bound](float value) { return value < bound; });
}

namespace {

void ClipFourSides(float left, float top, float right, float bottom, ClipAxis first, ClipAxis second,
                   VertexList& polygon)
{
    VertexList other;
    other.Reserve(polygon.Size() * 2);
    ClipEdgeMin(first, left, polygon, other);
    // Passes append, so each target is emptied first.
    polygon.Clear();
    ClipEdgeMin(second, top, other, polygon);
    other.Clear();
    ClipEdgeMax(first, right, polygon, other);
    polygon.Clear();
    ClipEdgeMax(second, bottom, other, polygon);
}

} // namespace

void ClipPolygonToRect(const Rect& rect, VertexList& polygon, X3DInterfaceImpl* renderer,
                       X3DTextureDataPiece* texture)
{
    const auto left = static_cast<float>(rect.x);
    const auto top = static_cast<float>(rect.y);
    // Added in 64 bits, so a rectangle reaching past the largest int does not wrap round.
    const auto right = static_cast<float>(static_cast<int64_t>(rect.x) + rect.width);
    const auto bottom = static_cast<float>(static_cast<int64_t>(rect.y) + rect.height);
    ClipFourSides(left, top, right, bottom, ClipAxis::X, ClipAxis::Y, polygon);
    if (polygon.Size() > 2)
        renderer->AddPrimitive(PrimitiveType::TriangleFan, texture, polygon.Data(), polygon.Size());
}

void ClipPolygonToUV(float leastU, float leastV, float uLimit, float vLimit, VertexList& polygon)
{
    // Positions are blended along with u and v: an edge with x 0 to 100 and u 0 to 2, cut at u =
    // 1, ends at x = 50.
    ClipFourSides(leastU, leastV, uLimit, vLimit, ClipAxis::U, ClipAxis::V, polygon);
}

} // namespace Vorn
