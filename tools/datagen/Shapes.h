#pragma once

#include <memory>
#include <vector>

namespace Vorn::datagen {

constexpr float Pi = 3.14159265358979f;

struct Vec {
    float x = 0.0f;
    float y = 0.0f;
};

// An axis-aligned box that holds every point closer than a shape's edge.
struct Bounds {
    float left = 0.0f;
    float top = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;
};

// A plane shape given by its signed distance: negative inside, positive outside, in pixels. The
// canvas turns the distance at each pixel centre into anti-aliased coverage (half a pixel each
// way), so edges need no supersampling. Combinations keep the distance exact outside and close
// enough inside for a one-pixel edge.
class Shape {
public:
    virtual ~Shape() = default;
    virtual float Distance(float x, float y) const = 0;
    virtual Bounds GetBounds() const = 0;
};

using ShapeRef = std::shared_ptr<const Shape>;

ShapeRef Circle(float cx, float cy, float radius);
ShapeRef Ellipse(float cx, float cy, float rx, float ry);
// Corner radius clamped to half the shorter side.
ShapeRef RoundRect(float x, float y, float w, float h, float radius);
ShapeRef Box(float x, float y, float w, float h);
// Closed outline, even-odd inside rule.
ShapeRef Polygon(std::vector<Vec> points);
// A segment with round ends: a thick line.
ShapeRef Capsule(float x1, float y1, float x2, float y2, float radius);
// Round-capped thick line through the points.
ShapeRef Polyline(const std::vector<Vec>& points, float radius);
// The ring between two radii.
ShapeRef Ring(float cx, float cy, float outerRadius, float innerRadius);
// A regular star: points spikes, outer and inner radius, first spike straight up.
ShapeRef Star(float cx, float cy, float outerRadius, float innerRadius, int points);
// A heart in a box of width w whose top centre dip sits at (cx, top).
ShapeRef Heart(float cx, float top, float w);

ShapeRef Union(ShapeRef a, ShapeRef b);
ShapeRef Union(const std::vector<ShapeRef>& shapes);
ShapeRef Intersect(ShapeRef a, ShapeRef b);
ShapeRef Subtract(ShapeRef a, ShapeRef b);
ShapeRef Offset(ShapeRef shape, float dx, float dy);
// Grown outward by amount (shrunk when negative).
ShapeRef Grow(ShapeRef shape, float amount);
// Turned by angle (radians, clockwise on screen) about (cx, cy).
ShapeRef Rotate(ShapeRef shape, float angle, float cx, float cy);
// Stretched about (cx, cy); distances are scaled by the smaller factor.
ShapeRef Scale(ShapeRef shape, float sx, float sy, float cx, float cy);

} // namespace Vorn::datagen
