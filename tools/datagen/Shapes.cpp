/*
 * Builds 2D shapes as trees of signed-distance objects: Distance is negative inside a shape, zero
 * on its edge and positive outside. The free functions at the end create the nodes and return them
 * as shared references, so one shape can be part of several others. A query starts at the
 * outermost node; wrapper nodes move the point into the inner shape's space or adjust the value
 * that comes back, and leaf nodes do the geometry. GetBounds climbs the same tree to give a box
 * around the shape, which may be looser than the shape itself. Nodes do not change after
 * construction, so boxes computed in a constructor stay valid.
 */
#include "tools/datagen/Shapes.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace Vorn::datagen {

namespace {

float Length(float x, float y)
{
    return std::sqrt(x * x + y * y);
}

// The result encloses both boxes. Top is the smaller y, so y grows downwards throughout.
Bounds Merge(const Bounds& a, const Bounds& b)
{
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
            std::max(a.bottom, b.bottom)};
}

Bounds Widen(const Bounds& b, float amount)
{
    return {b.left - amount, b.top - amount, b.right + amount, b.bottom + amount};
}

class CircleShape : public Shape {
public:
    CircleShape(float x, float y, float r) : cx(x), cy(y), radius(r) {}
    float Distance(float x, float y) const override { return Length(x - cx, y - cy) - radius; }
    Bounds GetBounds() const override { return {cx - radius, cy - radius, cx + radius, cy + radius}; }

private:
    float cx;
    float cy;
    float radius;
};

// The distance estimate of an ellipse by its gradient (Inigo Quilez's approximation); good to a
// fraction of a pixel near the edge, which is all the coverage needs.
class EllipseShape : public Shape {
public:
    // The radii are kept at 0.01 or more because Distance divides by them.
    EllipseShape(float x, float y, float a, float b) : cx(x), cy(y), rx(std::max(a, 0.01f)), ry(std::max(b, 0.01f)) {}
    float Distance(float x, float y) const override
    {
        const float px = (x - cx) / rx;
        const float py = (y - cy) / ry;
        // k0 is 1 on the edge, below 1 inside and above 1 outside, so k0 - 1 supplies the sign.
        // Dividing by k1 turns the ratio back into a length: with radii 4 and 2 and a point 6
        // right of the centre, k0 is 1.5, k1 is 0.375 and the result is 1.5 * 0.5 / 0.375 = 2.
        const float k0 = Length(px, py);
        const float k1 = Length(px / rx, py / ry);
        // At the centre both k0 and k1 are zero, and the division would give NaN. The nearest edge
        // there lies one smaller radius away.
        if (k1 <= 0.0f)
            return -std::min(rx, ry);
        return k0 * (k0 - 1.0f) / k1;
    }
    Bounds GetBounds() const override { return {cx - rx, cy - ry, cx + rx, cy + ry}; }

private:
    float cx;
    float cy;
    float rx;
    float ry;
};

class RoundRectShape : public Shape {
public:
    // Stores the centre and half sizes so that Distance can fold all four corners into one. The
    // radius is capped at half the shorter side: a 10 by 6 box asked for radius 5 gets 3. Width
    // and height must not be negative, since clamp needs its upper limit to be at least its lower
    // one.
    RoundRectShape(float x, float y, float w, float h, float r)
        : cx(x + w / 2.0f), cy(y + h / 2.0f), hw(w / 2.0f), hh(h / 2.0f),
          radius(std::clamp(r, 0.0f, std::min(w, h) / 2.0f))
    {
    }
    float Distance(float x, float y) const override
    {
        // qx and qy measure how far the point lies beyond an inner box that is smaller by the
        // radius on each side; subtracting the radius at the end rounds the corners. For a 10 by 6
        // box with radius 2, a point 7 right of the centre has qx = 4 and qy = -1, giving 4 + 0 -
        // 2 = 2.
        const float qx = std::abs(x - cx) - (hw - radius);
        const float qy = std::abs(y - cy) - (hh - radius);
        const float outside = Length(std::max(qx, 0.0f), std::max(qy, 0.0f));
        // Nonzero only within the inner box, where the outside term is zero; it then gives the
        // negative depth to the nearest inner side.
        const float inside = std::min(std::max(qx, qy), 0.0f);
        return outside + inside - radius;
    }
    Bounds GetBounds() const override { return {cx - hw, cy - hh, cx + hw, cy + hh}; }

private:
    float cx;
    float cy;
    float hw;
    float hh;
    float radius;
};

// Projects the point onto the line through a and b, then clamps t so the nearest point stays on
// the segment. From (0,0) to (10,0), the point (13,4) projects to t = 1.3, is clamped to 1 and
// lies 5 away from the end.
float SegmentDistance(float x, float y, const Vec& a, const Vec& b)
{
    const float ex = b.x - a.x;
    const float ey = b.y - a.y;
    const float lengthSquared = ex * ex + ey * ey;
    float t = 0.0f;
    // When both ends coincide there is no direction to project on; t stays 0 and the result is the
    // distance to that single point.
    if (lengthSquared > 0.0f)
        t = std::clamp(((x - a.x) * ex + (y - a.y) * ey) / lengthSquared, 0.0f, 1.0f);
    return Length(x - (a.x + ex * t), y - (a.y + ey * t));
}

class PolygonShape : public Shape {
public:
    explicit PolygonShape(std::vector<Vec> outline) : points(std::move(outline))
    {
        // Starts from an inverted box, so the first merged point replaces all four sides. It has
        // to be lowest() and not min(), which for float is the smallest positive normal value and
        // would lose negative coordinates.
        box = {std::numeric_limits<float>::max(), std::numeric_limits<float>::max(),
               std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest()};
        for (const Vec& p : points)
            box = Merge(box, {p.x, p.y, p.x, p.y});
    }
    // The nearest edge gives the size of the distance and an even-odd crossing count gives the
    // sign. Winding direction therefore does not matter, and regions that a self-crossing outline
    // covers twice count as outside.
    float Distance(float x, float y) const override
    {
        float best = std::numeric_limits<float>::max();
        bool inside = false;
        const size_t n = points.size();
        // j trails i by one and starts at the last point, so the closing edge is included without
        // repeating the first point in the outline.
        for (size_t i = 0, j = n - 1; i < n; j = i++) {
            const Vec& a = points[j];
            const Vec& b = points[i];
            best = std::min(best, SegmentDistance(x, y, a, b));
            // The first test passes only if the edge spans the point's y, which also keeps a.y -
            // b.y from being zero in the division. Its strict comparison puts a vertex lying
            // exactly at y on one side for both of its edges, so it is not counted twice by
            // mistake. An edge from (10,10) to (0,0) crosses y = 4 at x = 4, so a point at x = 1
            // flips the flag.
            if ((b.y > y) != (a.y > y) && x < (a.x - b.x) * (y - b.y) / (a.y - b.y) + b.x)
                inside = !inside;
        }
        return inside ? -best : best;
    }
    Bounds GetBounds() const override { return box; }

private:
    std::vector<Vec> points;
    Bounds box;
};

class CapsuleShape : public Shape {
public:
    CapsuleShape(Vec from, Vec to, float r) : a(from), b(to), radius(r) {}
    float Distance(float x, float y) const override { return SegmentDistance(x, y, a, b) - radius; }
    Bounds GetBounds() const override
    {
        return Widen({std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)}, radius);
    }

private:
    Vec a;
    Vec b;
    float radius;
};

enum class Combine { Union, Intersect, Subtract };

// Joins two shapes by comparing their distances: the smaller for a union, the larger for an
// intersection, and the larger of a and negated b for a subtraction. The sign is exact, but the
// size can fall short of the true distance, for example near a corner formed by an intersection.
class CombinedShape : public Shape {
public:
    CombinedShape(ShapeRef first, ShapeRef second, Combine how) : a(std::move(first)), b(std::move(second)), mode(how) {}
    float Distance(float x, float y) const override
    {
        const float da = a->Distance(x, y);
        const float db = b->Distance(x, y);
        switch (mode) {
        case Combine::Union:
            return std::min(da, db);
        case Combine::Intersect:
            return std::max(da, db);
        case Combine::Subtract:
            break;
        }
        return std::max(da, -db);
    }
    // Intersecting or subtracting can only remove area from a, so a's box still encloses the
    // result, though not tightly.
    Bounds GetBounds() const override { return mode == Combine::Union ? Merge(a->GetBounds(), b->GetBounds()) : a->GetBounds(); }

private:
    ShapeRef a;
    ShapeRef b;
    Combine mode;
};

// Union of a whole list, which must hold at least one shape because the constructor reads the
// front one. The merged box is stored, while the parts' own boxes are asked for again on each
// distance query.
class ManyShape : public Shape {
public:
    explicit ManyShape(std::vector<ShapeRef> all) : shapes(std::move(all))
    {
        box = shapes.front()->GetBounds();
        for (const ShapeRef& shape : shapes)
            box = Merge(box, shape->GetBounds());
    }
    float Distance(float x, float y) const override
    {
        float best = std::numeric_limits<float>::max();
        for (const ShapeRef& shape : shapes) {
            const Bounds b = shape->GetBounds();
            // A point far outside a part's box cannot bring the minimum below the best so far.
            const float dx = std::max({b.left - x, x - b.right, 0.0f});
            // dx and dy are the gaps between the point and the part's box along each axis, zero
            // within its span. For a box from 10 to 20, x = 4 gives 6 and x = 15 gives 0. The skip
            // relies on GetBounds enclosing its shape completely.
            const float dy = std::max({b.top - y, y - b.bottom, 0.0f});
            if (dx > best || dy > best)
                continue;
            best = std::min(best, shape->Distance(x, y));
        }
        return best;
    }
    Bounds GetBounds() const override { return box; }

private:
    std::vector<ShapeRef> shapes;
    Bounds box;
};

class OffsetShape : public Shape {
public:
    OffsetShape(ShapeRef inner, float x, float y) : shape(std::move(inner)), dx(x), dy(y) {}
    // Moving the shape by dx, dy equals moving the query point the opposite way, so the inner
    // shape stays untouched.
    float Distance(float x, float y) const override { return shape->Distance(x - dx, y - dy); }
    Bounds GetBounds() const override
    {
        const Bounds b = shape->GetBounds();
        return {b.left + dx, b.top + dy, b.right + dx, b.bottom + dy};
    }

private:
    ShapeRef shape;
    float dx;
    float dy;
};

class GrownShape : public Shape {
public:
    GrownShape(ShapeRef inner, float by) : shape(std::move(inner)), amount(by) {}
    float Distance(float x, float y) const override { return shape->Distance(x, y) - amount; }
    // A negative amount shrinks the shape, but the box is then left at the inner size, which still
    // encloses it.
    Bounds GetBounds() const override { return Widen(shape->GetBounds(), std::max(amount, 0.0f)); }

private:
    ShapeRef shape;
    float amount;
};

class RotatedShape : public Shape {
public:
    RotatedShape(ShapeRef inner, float angle, float x, float y)
        : shape(std::move(inner)), c(std::cos(angle)), s(std::sin(angle)), cx(x), cy(y)
    {
    }
    float Distance(float x, float y) const override
    {
        // The inverse turn of the point.
        const float px = x - cx;
        const float py = y - cy;
        return shape->Distance(cx + px * c + py * s, cy - px * s + py * c);
    }
    // Turns the four corners forward, opposite to Distance, and boxes the result. This encloses
    // the turned shape but is often loose: a circle turned by 45 degrees about its centre gets a
    // box about 1.41 times as wide as before.
    Bounds GetBounds() const override
    {
        const Bounds b = shape->GetBounds();
        Bounds out {std::numeric_limits<float>::max(), std::numeric_limits<float>::max(),
                    std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest()};
        for (const Vec& corner : {Vec {b.left, b.top}, Vec {b.right, b.top}, Vec {b.left, b.bottom}, Vec {b.right, b.bottom}}) {
            const float px = corner.x - cx;
            const float py = corner.y - cy;
            const float x = cx + px * c - py * s;
            const float y = cy + px * s + py * c;
            out = Merge(out, {x, y, x, y});
        }
        return out;
    }

private:
    ShapeRef shape;
    float c;
    float s;
    float cx;
    float cy;
};

// Stretches a shape about a fixed point. Both factors must be above zero: zero would divide by
// zero, and a negative one would swap the box's sides.
class ScaledShape : public Shape {
public:
    ScaledShape(ShapeRef inner, float x, float y, float atX, float atY)
        : shape(std::move(inner)), sx(x), sy(y), cx(atX), cy(atY)
    {
    }
    float Distance(float x, float y) const override
    {
        // With unequal factors no single multiplier restores true distances, so the smaller one is
        // used to avoid overstating them. A circle of radius 5 scaled by 2 and 1 about its centre
        // reports 1 for a point 12 to the right, where the real gap is 2.
        return shape->Distance(cx + (x - cx) / sx, cy + (y - cy) / sy) * std::min(sx, sy);
    }
    Bounds GetBounds() const override
    {
        const Bounds b = shape->GetBounds();
        return {cx + (b.left - cx) * sx, cy + (b.top - cy) * sy, cx + (b.right - cx) * sx, cy + (b.bottom - cy) * sy};
    }

private:
    ShapeRef shape;
    float sx;
    float sy;
    float cx;
    float cy;
};

} // namespace

ShapeRef Circle(float cx, float cy, float radius)
{
    return std::make_shared<CircleShape>(cx, cy, radius);
}

ShapeRef Ellipse(float cx, float cy, float rx, float ry)
{
    return std::make_shared<EllipseShape>(cx, cy, rx, ry);
}

ShapeRef RoundRect(float x, float y, float w, float h, float radius)
{
    return std::make_shared<RoundRectShape>(x, y, w, h, radius);
}

ShapeRef Box(float x, float y, float w, float h)
{
    return RoundRect(x, y, w, h, 0.0f);
}

ShapeRef Polygon(std::vector<Vec> points)
{
    return std::make_shared<PolygonShape>(std::move(points));
}

ShapeRef Capsule(float x1, float y1, float x2, float y2, float radius)
{
    return std::make_shared<CapsuleShape>(Vec {x1, y1}, Vec {x2, y2}, radius);
}

// Each pair of neighbouring points becomes a capsule, and the shared round ends fill the joints.
// The list needs at least one point.
ShapeRef Polyline(const std::vector<Vec>& points, float radius)
{
    std::vector<ShapeRef> parts;
    for (size_t i = 1; i < points.size(); ++i)
        parts.push_back(Capsule(points[i - 1].x, points[i - 1].y, points[i].x, points[i].y, radius));
    // A single point yields no segment, so it is drawn as a dot of the same radius.
    if (parts.empty())
        parts.push_back(Circle(points.front().x, points.front().y, radius));
    return Union(parts);
}

// At radius 8 in a ring of 10 and 6 the value is max(-2, -2) = -2, inside the band; at the centre
// it is max(-10, 6) = 6, in the hole.
ShapeRef Ring(float cx, float cy, float outerRadius, float innerRadius)
{
    return Subtract(Circle(cx, cy, outerRadius), Circle(cx, cy, innerRadius));
}

// Places twice as many vertices as tips, alternating outer and inner radius at equal angles. The
// first is an outer one straight up, since y grows downwards; with 5 tips each step is 36 degrees.
ShapeRef Star(float cx, float cy, float outerRadius, float innerRadius, int points)
{
    std::vector<Vec> outline;
    for (int i = 0; i < points * 2; ++i) {
        const float angle = -Pi / 2.0f + Pi * static_cast<float>(i) / static_cast<float>(points);
        const float r = i % 2 == 0 ? outerRadius : innerRadius;
        outline.push_back({cx + r * std::cos(angle), cy + r * std::sin(angle)});
    }
    return Polygon(std::move(outline));
}

// Two overlapping circles form the lobes and a triangle the lower part. For w = 100 the lobe
// centres sit 23 either side of cx with radius 27, so the heart spans 50 each way, and its tip
// lies 90 below top.
ShapeRef Heart(float cx, float top, float w)
{
    const float r = w * 0.27f;
    const ShapeRef lobes = Union(Circle(cx - w * 0.23f, top + r, r), Circle(cx + w * 0.23f, top + r, r));
    const ShapeRef point = Polygon({{cx - w * 0.49f, top + r * 1.15f}, {cx + w * 0.49f, top + r * 1.15f}, {cx, top + w * 0.9f}});
    return Union(lobes, point);
}

ShapeRef Union(ShapeRef a, ShapeRef b)
{
    return std::make_shared<CombinedShape>(std::move(a), std::move(b), Combine::Union);
}

// Copies the list of references, not the shapes, so later changes to the caller's vector do not
// affect the union.
ShapeRef Union(const std::vector<ShapeRef>& shapes)
{
    return std::make_shared<ManyShape>(shapes);
}

ShapeRef Intersect(ShapeRef a, ShapeRef b)
{
    return std::make_shared<CombinedShape>(std::move(a), std::move(b), Combine::Intersect);
}

ShapeRef Subtract(ShapeRef a, ShapeRef b)
{
    return std::make_shared<CombinedShape>(std::move(a), std::move(b), Combine::Subtract);
}

ShapeRef Offset(ShapeRef shape, float dx, float dy)
{
    return std::make_shared<OffsetShape>(std::move(shape), dx, dy);
}

ShapeRef Grow(ShapeRef shape, float amount)
{
    return std::make_shared<GrownShape>(std::move(shape), amount);
}

ShapeRef Rotate(ShapeRef shape, float angle, float cx, float cy)
{
    return std::make_shared<RotatedShape>(std::move(shape), angle, cx, cy);
}

ShapeRef Scale(ShapeRef shape, float sx, float sy, float cx, float cy)
{
    return std::make_shared<ScaledShape>(std::move(shape), sx, sy, cx, cy);
}

} // namespace Vorn::datagen
