#include "VornAppFramework/graphics/Graphics.h"

#include "VornAppFramework/graphics/Image.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

namespace Vorn {

namespace {

// The axis-aligned bounds of a rectangle's four corners after the matrix.
void TransformedBounds(const Matrix3& matrix, float left, float top, float right, float bottom, float& minX,
                       float& minY, float& maxX, float& maxY)
{
    const FPoint corners[4] = {matrix.TransformPoint(FPoint(left, top)), matrix.TransformPoint(FPoint(right, top)),
                               matrix.TransformPoint(FPoint(right, bottom)), matrix.TransformPoint(FPoint(left, bottom))};
    minX = maxX = corners[0].x;
    minY = maxY = corners[0].y;
    for (const FPoint& corner : corners) {
        minX = std::min(minX, corner.x);
        maxX = std::max(maxX, corner.x);
        minY = std::min(minY, corner.y);
        maxY = std::max(maxY, corner.y);
    }
}


// Runs beyond this many in one fill are dropped.
constexpr size_t MaxSpans = 8192;
// Transformed polygons up to this many vertices are copied to the stack.
constexpr int SmallPolygon = 100;
// Coverage maps up to this many bytes use the reusable buffer.
constexpr size_t SmallCoverageMap = 256 * 256;

// One edge crossing the current scan line: the edge from vertex index to index + 1 (wrapping).
struct PolygonEdge {
    // Where the edge meets the scan line's centre.
    double x = 0.0;
    // Change of x per scan line.
    double dx = 0.0;
    int index = 0;
    // y of the edge's line at x = 0; only the anti-aliased fill reads it.
    double yIntercept = 0.0;
};

// The coverage map of one anti-aliased fill: a byte per pixel of the rectangle
// (originX, originY, width, height) in destination pixels, row by row with a stride of width.
struct CoverageMap {
    uint8_t& At(int x, int y) { return data[static_cast<size_t>(y - originY) * static_cast<size_t>(width) + static_cast<size_t>(x - originX)]; }

    uint8_t* data = nullptr;
    int originX = 0;
    int originY = 0;
    int width = 0;
    int height = 0;
};

int32_t ClampToInt(int64_t value)
{
    return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

void AddCoverage(uint8_t& cell, int value)
{
    cell = static_cast<uint8_t>(std::min(255, cell + value));
}

// 255 times the vertical distance between the edge's line and the centre of row y at column x
// (the share of pixel x the edge leaves on the inside), capped at 255.
int ShallowEdgeCoverage(const PolygonEdge& edge, int x, int y)
{
    const double value = 255.0 * std::fabs(edge.yIntercept + x / edge.dx - y - 0.5);
    return value >= 255.0 ? 255 : static_cast<int>(value);
}

int FractionCoverage(double fraction)
{
    const double value = 255.0 * std::fabs(fraction);
    return value >= 255.0 ? 255 : static_cast<int>(value);
}

// Coverage of one span's ends (its pixels are already clipped): the outermost pixels get a
// share by the edges' crossings, shallow edges a walk of pixels along them, and the pixels in
// between are fully covered.
void CoverSpan(CoverageMap& map, const PolygonEdge& leftEdge, const PolygonEdge& rightEdge, int y, int left,
               int right, bool leftClipped, bool rightClipped)
{
    // Shares measured before the clip moved the ends; an end the clip moved is inside.
    const double leftExact = leftEdge.x - 0.5;
    const double rightExact = rightEdge.x - 0.5;
    const int leftCoverage = leftClipped ? 255 : FractionCoverage(leftExact - std::ceil(leftExact));
    const int rightCoverage = rightClipped ? 255 : FractionCoverage(rightExact - std::floor(rightExact));

    if (left == right) {
        AddCoverage(map.At(left, y), (rightCoverage * leftCoverage) >> 8);
        return;
    }

    int leftWalkEnd = left;
    if (std::fabs(leftEdge.dx) > 1.0) {
        double remaining = std::fabs(leftEdge.dx);
        int x = left;
        for (; remaining > 0.0 && x <= right; ++x, remaining -= 1.0)
            AddCoverage(map.At(x, y), ShallowEdgeCoverage(leftEdge, x, y));
        leftWalkEnd = x - 1;
    } else {
        AddCoverage(map.At(left, y), leftCoverage);
    }

    int rightWalkEnd = right;
    if (std::fabs(rightEdge.dx) > 1.0) {
        double remaining = std::fabs(rightEdge.dx);
        int x = right;
        for (; remaining > 0.0 && x >= left; --x, remaining -= 1.0)
            AddCoverage(map.At(x, y), ShallowEdgeCoverage(rightEdge, x, y));
        rightWalkEnd = x + 1;
    } else {
        AddCoverage(map.At(right, y), rightCoverage);
    }

    for (int x = leftWalkEnd + 1; x < rightWalkEnd; ++x)
        map.At(x, y) = 255;
}

void InsertEdge(std::vector<PolygonEdge>& active, const Point* points, int count, int index, int y, double tx,
                double ty)
{
    const Point& a = points[index];
    const Point& b = points[(index + 1) % count];
    const Point& p = a.y < b.y ? a : b;
    const Point& q = a.y < b.y ? b : a;
    PolygonEdge edge;
    edge.index = index;
    edge.dx = (static_cast<double>(q.x) - p.x) / (static_cast<double>(q.y) - p.y);
    edge.x = edge.dx * (y + 0.5 - p.y - ty) + p.x + tx;
    // A vertical edge never walks (|dx| is 0), so its intercept is never read.
    edge.yIntercept = edge.dx != 0.0 ? p.y + ty - (p.x + tx) / edge.dx : 0.0;
    active.push_back(edge);
}

void RemoveEdge(std::vector<PolygonEdge>& active, int index)
{
    const auto found =
        std::find_if(active.begin(), active.end(), [index](const PolygonEdge& edge) { return edge.index == index; });
    if (found != active.end())
        active.erase(found);
}

// Even-odd scan conversion sampled at pixel centres: scan line y is sampled at y + 0.5 and a
// run covers the pixels whose centres lie between a pair of edge crossings. With a map, the
// coverage of each run's ends is recorded as well.
void ScanConvert(const Point* points, int count, double tx, double ty, const Rect& clip, std::vector<Span>& spans,
                 CoverageMap* map)
{
    const double clipLeft = clip.x;
    const double clipRight = static_cast<double>(clip.x) + clip.width - 1;
    const double clipTop = clip.y;
    const double clipBottom = static_cast<double>(clip.y) + clip.height - 1;

    std::vector<int> order(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        order[static_cast<size_t>(i)] = i;
    std::sort(order.begin(), order.end(), [points](int a, int b) { return points[a].y < points[b].y; });

    const double firstLine = std::max(std::ceil(points[order.front()].y - 0.5 + ty), clipTop);
    const double lastLine = std::min(std::floor(points[order.back()].y - 0.5 + ty), clipBottom);
    if (firstLine > lastLine)
        return;

    std::vector<PolygonEdge> active;
    active.reserve(static_cast<size_t>(count));
    size_t next = 0;
    for (int y = static_cast<int>(firstLine); y <= static_cast<int>(lastLine); ++y) {
        const double below = y - 0.5;
        const double above = y + 0.5;
        for (; next < order.size() && points[order[next]].y + ty <= above; ++next) {
            const int i = order[next];
            const int previous = i == 0 ? count - 1 : i - 1;
            const double previousY = points[previous].y + ty;
            if (previousY <= below)
                RemoveEdge(active, previous);
            else if (previousY > above)
                InsertEdge(active, points, count, previous, y, tx, ty);
            const int following = i == count - 1 ? 0 : i + 1;
            const double followingY = points[following].y + ty;
            if (followingY <= below)
                RemoveEdge(active, i);
            else if (followingY > above)
                InsertEdge(active, points, count, i, y, tx, ty);
        }

        std::sort(active.begin(), active.end(),
                  [](const PolygonEdge& a, const PolygonEdge& b) { return a.x < b.x; });
        for (size_t e = 0; e + 1 < active.size(); e += 2) {
            PolygonEdge& leftEdge = active[e];
            PolygonEdge& rightEdge = active[e + 1];
            const double leftUnclipped = std::ceil(leftEdge.x - 0.5);
            const double rightUnclipped = std::floor(rightEdge.x - 0.5);
            const double left = std::max(leftUnclipped, clipLeft);
            const double right = std::min(rightUnclipped, clipRight);
            if (left <= right && spans.size() < MaxSpans) {
                const int spanLeft = static_cast<int>(left);
                const int spanRight = static_cast<int>(right);
                spans.emplace_back(y, spanLeft, spanRight - spanLeft + 1);
                if (map != nullptr)
                    CoverSpan(*map, leftEdge, rightEdge, y, spanLeft, spanRight, left != leftUnclipped,
                              right != rightUnclipped);
            }
            leftEdge.x += leftEdge.dx;
            rightEdge.x += rightEdge.dx;
        }
    }
}

// The rectangle every run of the fill can touch: the vertices' bounding box, floored, with a
// pixel of margin for runs that start left of a truncated origin, cut to the clip. Empty when
// the polygon lies outside the clip.
Rect CoverageBounds(const Point* points, int count, double tx, double ty, const Rect& clip)
{
    int minX = points[0].x;
    int maxX = points[0].x;
    int minY = points[0].y;
    int maxY = points[0].y;
    for (int i = 1; i < count; ++i) {
        minX = std::min(minX, points[i].x);
        maxX = std::max(maxX, points[i].x);
        minY = std::min(minY, points[i].y);
        maxY = std::max(maxY, points[i].y);
    }
    const double left = std::max(std::floor(minX + tx) - 1.0, static_cast<double>(clip.x));
    const double top = std::max(std::floor(minY + ty) - 1.0, static_cast<double>(clip.y));
    const double right = std::min(std::floor(maxX + tx) + 1.0, static_cast<double>(clip.x) + clip.width - 1);
    const double bottom = std::min(std::floor(maxY + ty) + 1.0, static_cast<double>(clip.y) + clip.height - 1);
    if (left > right || top > bottom)
        return Rect();
    // Inside the clip rect, so every value fits.
    return Rect(static_cast<int32_t>(left), static_cast<int32_t>(top), static_cast<int32_t>(right - left + 1),
                static_cast<int32_t>(bottom - top + 1));
}

// Clips the line from (a1, b1) to (a2, b2) along its a axis to low..high, where high is the last
// coordinate inside and limit the first outside; false when the line lies wholly outside. The
// points are swapped so that a1 <= a2.
bool ClipLineAxis(double& a1, double& b1, double& a2, double& b2, double low, double high, double limit)
{
    if (a1 > a2) {
        std::swap(a1, a2);
        std::swap(b1, b2);
    }
    if (a1 < low) {
        if (a2 < low)
            return false;
        b1 += (b2 - b1) / (a2 - a1) * (low - a1);
        a1 = low;
    }
    if (a2 >= limit) {
        if (a1 >= limit)
            return false;
        b2 += (b2 - b1) / (a2 - a1) * (high - a2);
        a2 = high;
    }
    return true;
}

} // namespace

void Graphics::FillRect(int32_t x, int32_t y, int32_t w, int32_t h)
{
    if (color.alpha == 0)
        return;
    if (!HasTransform()) {
        const Rect rect = Rect(TruncToInt(transX + static_cast<double>(x)), TruncToInt(transY + static_cast<double>(y)),
                               w, h)
                              .Intersection(clipRect);
        if (rect.width > 0 && rect.height > 0)
            destImage->FillRect(rect, color, drawMode);
        return;
    }

    const Matrix3& top = transformStack.back();
    if (top.m[0][1] != 0.0f || top.m[1][0] != 0.0f || top.m[0][2] != 0.0f || top.m[1][2] != 0.0f) {
        const int32_t right = ClampToInt(int64_t{x} + w);
        const int32_t bottom = ClampToInt(int64_t{y} + h);
        const Point corners[4] = {Point(x, y), Point(right, y), Point(right, bottom), Point(x, bottom)};
        PolyFill(corners, 4, true);
        return;
    }

    // A pure scale keeps the rectangle a rectangle.
    const float offsetX = static_cast<float>(TruncToInt(transX));
    const float offsetY = static_cast<float>(TruncToInt(transY));
    const float left = static_cast<float>(x) + offsetX;
    const float topY = static_cast<float>(y) + offsetY;
    const float right = static_cast<float>(x) + static_cast<float>(w) + offsetX;
    const float bottom = static_cast<float>(y) + static_cast<float>(h) + offsetY;
    float minX = 0.0f;
    float minY = 0.0f;
    float maxX = 0.0f;
    float maxY = 0.0f;
    TransformedBounds(top, left, topY, right, bottom, minX, minY, maxX, maxY);
    const Rect rect = Rect(TruncToInt(minX + 0.5), TruncToInt(minY + 0.5), TruncToInt(maxX - minX),
                           TruncToInt(maxY - minY))
                          .Intersection(clipRect);
    if (rect.width > 0 && rect.height > 0)
        destImage->FillRect(rect, color, drawMode);
}

void Graphics::FillRect(const Rect& rect)
{
    FillRect(rect.x, rect.y, rect.width, rect.height);
}

void Graphics::DrawRect(int32_t x, int32_t y, int32_t w, int32_t h)
{
    if (color.alpha == 0)
        return;
    if (!HasTransform() && w >= 0 && h >= 0) {
        const int64_t left = TruncToInt(transX + static_cast<double>(x));
        const int64_t top = TruncToInt(transY + static_cast<double>(y));
        // The outline covers w + 1 by h + 1 pixels; drawn in one call only when all of them are
        // inside the clip, since the destination does not clip.
        const bool inside = left >= clipRect.x && top >= clipRect.y &&
                            left + w + 1 <= int64_t{clipRect.x} + clipRect.width &&
                            top + h + 1 <= int64_t{clipRect.y} + clipRect.height;
        if (inside) {
            destImage->DrawRect(Rect(static_cast<int32_t>(left), static_cast<int32_t>(top), w, h), color, drawMode);
            return;
        }
    }
    const int32_t width = ClampToInt(int64_t{w} + 1);
    const int32_t height = ClampToInt(int64_t{h} - 1);
    const int32_t below = ClampToInt(int64_t{y} + 1);
    FillRect(x, y, width, 1);
    FillRect(x, ClampToInt(int64_t{y} + h), width, 1);
    FillRect(x, below, 1, height);
    FillRect(ClampToInt(int64_t{x} + w), below, 1, height);
}

void Graphics::DrawLine(double x1, double y1, double x2, double y2)
{
    x1 += transX;
    y1 += transY;
    x2 += transX;
    y2 += transY;
    if (HasTransform()) {
        const Matrix3& top = transformStack.back();
        const FPoint start = top.TransformPoint(FPoint(static_cast<float>(x1), static_cast<float>(y1)));
        const FPoint end = top.TransformPoint(FPoint(static_cast<float>(x2), static_cast<float>(y2)));
        x1 = start.x;
        y1 = start.y;
        x2 = end.x;
        y2 = end.y;
    }
    if (ClipLine(x1, y1, x2, y2))
        destImage->DrawLine(x1, y1, x2, y2, color, drawMode);
}

void Graphics::PolyFill(const Point* points, int count, bool tryImageFirst)
{
    FillPolygon(points, count, false, tryImageFirst);
}

void Graphics::PolyFillAA(const Point* points, int count, bool tryImageFirst)
{
    FillPolygon(points, count, true, tryImageFirst);
}

void Graphics::FillPolygon(const Point* points, int count, bool antiAlias, bool tryImageFirst)
{
    if (points == nullptr || count < 1)
        return;
    if (!HasTransform()) {
        FillPolygonAt(points, count, transX, transY, antiAlias, tryImageFirst);
        return;
    }
    // The vertices go through the matrix with the translation added; the fill then runs
    // without a translation.
    std::array<Point, SmallPolygon> smallBuffer;
    std::vector<Point> largeBuffer;
    Point* transformed = smallBuffer.data();
    if (count > SmallPolygon) {
        largeBuffer.resize(static_cast<size_t>(count));
        transformed = largeBuffer.data();
    }
    const Matrix3& top = transformStack.back();
    for (int i = 0; i < count; ++i) {
        const FPoint mapped =
            top.TransformPoint(FPoint(static_cast<float>(points[i].x) + transX, static_cast<float>(points[i].y) + transY));
        transformed[i] = Point(TruncToInt(mapped.x), TruncToInt(mapped.y));
    }
    FillPolygonAt(transformed, count, 0.0f, 0.0f, antiAlias, tryImageFirst);
}

void Graphics::FillPolygonAt(const Point* points, int count, float tx, float ty, bool antiAlias, bool tryImageFirst)
{
    if (tryImageFirst && destImage->PolyFill(points, count, clipRect, color, drawMode, TruncToInt(tx),
                                             TruncToInt(ty), tryImageFirst))
        return;

    // Scratch storage reused by every fill on this thread, so small fills allocate nothing.
    thread_local std::vector<Span> spans;
    thread_local std::vector<uint8_t> smallMap;
    spans.clear();
    spans.reserve(MaxSpans);

    if (!antiAlias) {
        ScanConvert(points, count, tx, ty, clipRect, spans, nullptr);
        if (!spans.empty())
            destImage->FillScanLines(spans.data(), static_cast<int>(spans.size()), color, drawMode);
        return;
    }

    // The map covers only what a run can reach: the bounding box cut to the clip, so a huge
    // polygon costs no more than the clip rect.
    const Rect bounds = CoverageBounds(points, count, tx, ty, clipRect);
    if (bounds.width < 1 || bounds.height < 1)
        return;
    const size_t mapSize = static_cast<size_t>(bounds.width) * static_cast<size_t>(bounds.height);
    std::vector<uint8_t> largeMap;
    CoverageMap map;
    if (mapSize <= SmallCoverageMap) {
        smallMap.resize(SmallCoverageMap);
        map.data = smallMap.data();
        std::fill_n(map.data, mapSize, uint8_t{0});
    } else {
        largeMap.assign(mapSize, 0);
        map.data = largeMap.data();
    }
    map.originX = bounds.x;
    map.originY = bounds.y;
    map.width = bounds.width;
    map.height = bounds.height;

    ScanConvert(points, count, tx, ty, clipRect, spans, &map);
    if (!spans.empty())
        destImage->FillScanLinesWithCoverage(spans.data(), static_cast<int>(spans.size()), color, drawMode, map.data,
                                             map.originX, map.originY, map.width, map.height);
}

bool ClipLineToRect(const Rect& rect, double& x1, double& y1, double& x2, double& y2)
{
    const double left = rect.x;
    const double right = static_cast<double>(rect.x) + rect.width - 1;
    const double rightLimit = static_cast<double>(rect.x) + rect.width;
    const double top = rect.y;
    const double bottom = static_cast<double>(rect.y) + rect.height - 1;
    const double bottomLimit = static_cast<double>(rect.y) + rect.height;

    return ClipLineAxis(x1, y1, x2, y2, left, right, rightLimit) &&
           ClipLineAxis(y1, x1, y2, x2, top, bottom, bottomLimit);
}

bool ClipLineToGridMargin(double& x1, double& y1, double& x2, double& y2, int64_t gridWidth, int64_t gridHeight)
{
    constexpr int64_t Margin = 2;
    // A grid's sides are int32; with the margin they must still fit a Rect.
    constexpr int64_t MaxSide = std::numeric_limits<int32_t>::max() - 2 * Margin;
    if (gridWidth <= 0 || gridHeight <= 0 || gridWidth > MaxSide || gridHeight > MaxSide)
        return false;
    const Rect box(-Margin, -Margin, static_cast<int32_t>(gridWidth + 2 * Margin),
                   static_cast<int32_t>(gridHeight + 2 * Margin));
    double cx1 = x1;
    double cy1 = y1;
    double cx2 = x2;
    double cy2 = y2;
    if (!ClipLineToRect(box, cx1, cy1, cx2, cy2) || !(std::isfinite(cx1) && std::isfinite(cy1) && std::isfinite(cx2) && std::isfinite(cy2)))
        return false;
    // The clip may hand the ends back swapped; the anti-aliased walk starts from the first.
    const auto opposite = [](double a, double b) { return (a < 0 && b > 0) || (a > 0 && b < 0); };
    if (opposite(cx2 - cx1, x2 - x1) || opposite(cy2 - cy1, y2 - y1)) {
        std::swap(cx1, cx2);
        std::swap(cy1, cy2);
    }
    x1 = cx1;
    y1 = cy1;
    x2 = cx2;
    y2 = cy2;
    return true;
}

bool Graphics::ClipLine(double& x1, double& y1, double& x2, double& y2) const
{
    return ClipLineToRect(clipRect, x1, y1, x2, y2);
}

Rect Graphics::TransformRectBounds(const Rect& rect) const
{
    if (!HasTransform())
        return rect;
    const Matrix3& top = transformStack.back();
    const float left = static_cast<float>(rect.x);
    const float topY = static_cast<float>(rect.y);
    const float right = static_cast<float>(int64_t{rect.x} + rect.width);
    const float bottom = static_cast<float>(int64_t{rect.y} + rect.height);
    float minX = 0.0f;
    float minY = 0.0f;
    float maxX = 0.0f;
    float maxY = 0.0f;
    TransformedBounds(top, left, topY, right, bottom, minX, minY, maxX, maxY);
    const int32_t x = TruncToInt(std::ceil(minX));
    const int32_t y = TruncToInt(std::ceil(minY));
    const int64_t width = int64_t{TruncToInt(std::floor(maxX))} - x;
    const int64_t height = int64_t{TruncToInt(std::floor(maxY))} - y;
    return Rect(x, y, ClampToInt(width), ClampToInt(height));
}

} // namespace Vorn
