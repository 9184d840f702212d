#pragma once

#include <cstdint>

namespace Vorn {

// Integer rectangle; width and height count pixels, so the right edge x + width is exclusive.
class Rect {
public:
    constexpr Rect() = default;
    constexpr Rect(int32_t xValue, int32_t yValue, int32_t widthValue, int32_t heightValue)
        : x(xValue), y(yValue), width(widthValue), height(heightValue) {}

    // The overlap. A negative width or height gives (0, 0, 0, 0); a width or height of exactly
    // 0 keeps its position, so rectangles that touch give an empty rectangle on the shared edge.
    Rect Intersection(const Rect& other) const;

    bool operator==(const Rect& other) const;
    bool operator!=(const Rect& other) const { return !(*this == other); }

    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
};

// Rectangle of doubles: the source rectangles of stretched blits.
class FRect {
public:
    constexpr FRect() = default;
    constexpr FRect(double xValue, double yValue, double widthValue, double heightValue)
        : x(xValue), y(yValue), width(widthValue), height(heightValue) {}

    // The overlap; a negative width or height gives (0, 0, 0, 0).
    FRect Intersection(const FRect& other) const;

    double x = 0.0;
    double y = 0.0;
    double width = 0.0;
    double height = 0.0;
};

class Point {
public:
    constexpr Point() = default;
    constexpr Point(int32_t xValue, int32_t yValue) : x(xValue), y(yValue) {}

    bool operator==(const Point& other) const { return x == other.x && y == other.y; }
    bool operator!=(const Point& other) const { return !(*this == other); }

    int32_t x = 0;
    int32_t y = 0;
};

// A point in fractions of a pixel, as matrix transforms produce it.
class FPoint {
public:
    constexpr FPoint() = default;
    constexpr FPoint(float xValue, float yValue) : x(xValue), y(yValue) {}

    float x = 0.0f;
    float y = 0.0f;
};

// Distances in from the four edges of a rectangle.
class Insets {
public:
    constexpr Insets() = default;
    constexpr Insets(int32_t leftValue, int32_t topValue, int32_t rightValue, int32_t bottomValue)
        : left(leftValue), top(topValue), right(rightValue), bottom(bottomValue) {}

    // Adds each value to its field.
    void Add(int32_t leftValue, int32_t topValue, int32_t rightValue, int32_t bottomValue);
    bool IsZero() const;

    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
};

// One horizontal run of a scan-line fill: polygon filling makes them, images fill them.
class Span {
public:
    constexpr Span() = default;
    constexpr Span(int32_t yValue, int32_t xValue, int32_t widthValue) : y(yValue), x(xValue), width(widthValue) {}

    int32_t y = 0;
    int32_t x = 0;
    int32_t width = 0;
};

} // namespace Vorn
