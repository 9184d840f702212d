#pragma once

#include "VornAppFramework/display/X3DInterface.h"

#include <array>
#include <cstdint>
#include <memory>

namespace Vorn {

class X3DInterfaceImpl;
class X3DTextureDataPiece;

// A growable vertex array with room for 100 vertices inside the object, so that clipping the usual
// small polygons never touches the heap.
class VertexList {
public:
    static constexpr int32_t InlineCapacity = 100;

    VertexList() = default;
    VertexList(const VertexList&) = delete;
    VertexList& operator=(const VertexList&) = delete;

    void Append(const X3DVertex& vertex);
    // Room for capacity vertices; the current ones are kept.
    void Reserve(int32_t capacity);
    void Clear() { count = 0; }
    int32_t Size() const { return count; }
    int32_t Capacity() const { return capacity; }
    X3DVertex* Data() { return heap ? heap.get() : inlineVertices.data(); }
    const X3DVertex* Data() const { return heap ? heap.get() : inlineVertices.data(); }
    X3DVertex& operator[](int32_t index) { return Data()[index]; }
    const X3DVertex& operator[](int32_t index) const { return Data()[index]; }
    void Swap(VertexList& other);

private:
    std::array<X3DVertex, InlineCapacity> inlineVertices {};
    std::unique_ptr<X3DVertex[]> heap;
    int32_t count = 0;
    int32_t capacity = InlineCapacity;
};

// Clipper axes.
enum class ClipAxis { X = 0, Y = 1, Z = 2, U = 3, V = 4 };

// a + t (b - a) in position and texture coordinates, z from a. The colour is a's when both are
// equal, else each channel is blended in 1/256 steps of t, truncated.
X3DVertex LerpX3DVertex(const X3DVertex& a, const X3DVertex& b, float t);
// One Sutherland-Hodgman pass: keeps the part of the polygon whose axis value is at least the
// bound (ClipEdgeMin) or strictly below it (ClipEdgeMax), appending to output.
void ClipEdgeMin(ClipAxis axis, float bound, const VertexList& input, VertexList& output);
void ClipEdgeMax(ClipAxis axis, float bound, const VertexList& input, VertexList& output);
// Cuts the polygon to the rectangle (left and top inclusive, right and bottom exclusive) and hands
// what is left, when it has more than two vertices, to the renderer as one fan with the texture.
// The polygon's list is used as scratch.
void ClipPolygonToRect(const Rect& rect, VertexList& polygon, X3DInterfaceImpl* renderer,
                       X3DTextureDataPiece* texture);
// Cuts the polygon in place to leastU <= u < uLimit, leastV <= v < vLimit.
void ClipPolygonToUV(float leastU, float leastV, float uLimit, float vLimit, VertexList& polygon);

} // namespace Vorn
