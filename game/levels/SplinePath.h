#pragma once

#include "game/levels/DataFiles.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Vorn {

class DataSync;

// One coordinate of a curve: a natural cubic spline through a list of values, parameterised by
// the control-point index. Single precision throughout.
class CubicSpline {
public:
    // Segment i at parameter t in [0, 1]: a t^3 + b t^2 + c t + d.
    struct Coefficients {
        float a = 0.0f;
        float b = 0.0f;
        float c = 0.0f;
        float d = 0.0f;
    };

    void Clear();
    // Reading empties the segments, then reads the values as a serialiser vector.
    void Sync(DataSync& sync);
    // One record per value, the last (0, 0, 0, last value); fewer than two values change nothing.
    void Build();
    // Record i must exist.
    float Evaluate(size_t segment, float t) const;

    std::vector<float> values;
    std::vector<Coefficients> segments;
};

// The x and y splines of one curve over the same control points, and each segment's arc length.
class SplineCurve {
public:
    void Clear();
    // Reads a path file ("levels/" + name for the belt): x values, then y values. False with the
    // curve empty when the file is missing or damaged (short, untagged long list, unequal counts).
    bool Load(const std::string& path, DataFiles& files);
    bool LoadFromBytes(const uint8_t* bytes, size_t size);
    void Build();
    // Arc length of each segment by adaptive Simpson integration; nothing with fewer than two
    // records.
    void ComputeSegmentLengths();
    size_t GetControlPointCount() const { return xSpline.values.size(); }

    CubicSpline xSpline;
    CubicSpline ySpline;
    std::vector<float> segmentLengths;
};

// A curve resampled into points about one pixel apart, with the first point of each segment.
class SplinePath {
public:
    struct Point {
        float x = 0.0f;
        float y = 0.0f;
    };

    void Reset();
    void BuildFromCurve(SplineCurve& curve);
    // i must be below the point count.
    Point GetPoint(int32_t i) const;
    // Between point floor(f) and the next, which must exist.
    Point PointAt(float f) const;
    // 0 below 0, the point count past the last segment.
    int32_t GetSegmentStart(int32_t segment) const;
    int32_t GetPointCount() const { return static_cast<int32_t>(points.size()); }

    std::vector<Point> points;
    std::vector<int32_t> segmentStarts;
};

// A belt needs a curve of at least this many control points.
constexpr size_t MinBeltPoints = 3;

// Loads, checks and resamples a belt's path file. False with a message naming the problem (a
// missing or damaged file, too few points); out is then untouched. The file is read through files.
bool LoadBeltPath(const std::string& path, SplinePath& out, std::string& error, DataFiles& files = PlainDataFiles());

} // namespace Vorn
