#pragma once

#include "VornAppFramework/rasteriser/TriFillVertex.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace Vorn {

// A polygon as the clipper passes it on: pointers to vertices in order, ended by a null entry.
// Entries point at the caller's vertices or at vertices made in a TriFillClipPool; nothing is
// copied.
constexpr size_t TriFillClipListSize = 64;
using TriFillVertexList = std::array<const TriFillVertex*, TriFillClipListSize>;

// The vertices that clipping one triangle makes. TriFillClipPolygon empties it first, so what it
// holds stays valid until the pool is used for the next triangle. Each pass adds at most two
// vertices per vertex pair that crosses its edge, so one triangle needs at most 20 records and
// its polygon has at most 13 vertices, whatever its coordinates.
struct TriFillClipPool {
    std::array<TriFillVertex, 64> vertices {};
    size_t count = 0;
};

// Clips the triangle of the list's first three entries against left <= x <= right and
// top <= y <= bottom (a vertex on an edge is inside, and so is one whose coordinate is not a
// number). Writes the convex polygon that remains, in the triangle's winding, to output and
// returns its vertex count: 0 when nothing remains, else 3 to 7 (up to 13 only when coordinates
// that are not numbers make the polygon other than convex). Vertices that stay are passed through as the same pointers.
int32_t TriFillClipPolygon(const TriFillVertexList& triangle, TriFillVertexList& output, float left, float right,
                           float top, float bottom, TriFillClipPool& pool);

// One Sutherland-Hodgman pass against one edge: input's vertices (up to its null entry) to
// output, which gets its own null entry; returns the number of vertices written.
int32_t TriFillClipLeft(const TriFillVertexList& input, TriFillVertexList& output, float edge, TriFillClipPool& pool);
int32_t TriFillClipRight(const TriFillVertexList& input, TriFillVertexList& output, float edge,
                         TriFillClipPool& pool);
int32_t TriFillClipTop(const TriFillVertexList& input, TriFillVertexList& output, float edge, TriFillClipPool& pool);
int32_t TriFillClipBottom(const TriFillVertexList& input, TriFillVertexList& output, float edge,
                          TriFillClipPool& pool);

// The point where the segment from the outside vertex to the inside one meets x = edge
// (respectively y = edge): position, u and v interpolated in double precision and stored as
// floats, each colour channel interpolated and truncated toward zero.
void TriFillLerpAtX(const TriFillVertex& outside, const TriFillVertex& inside, float edge, TriFillVertex& made);
void TriFillLerpAtY(const TriFillVertex& outside, const TriFillVertex& inside, float edge, TriFillVertex& made);

} // namespace Vorn
