/*
 * Turns the control points of a belt file into a list of points about one pixel apart.
 * LoadBeltPath runs the whole chain: SplineCurve::Load reads and checks the x and y lists, Build
 * solves a cubic for every segment, and SplinePath::BuildFromCurve walks those cubics in small
 * steps and keeps a point whenever enough distance has gathered. The order is fixed, because each
 * stage reads what the one before stored: values, then segments, then segment lengths.
 * BuildFromCurve computes the lengths itself, so its caller only has to have called Build.
 */
#include "game/levels/SplinePath.h"

#include "VornAppFramework/base/KelException.h"
#include "VornAppFramework/resources/Buffer.h"
#include "VornAppFramework/resources/DataReader.h"
#include "VornAppFramework/resources/DataSync.h"

#include <cmath>

namespace Vorn {

namespace {

// Belts are drawn by hand on an 800 x 600 board: far more points, or points far off the board,
// are damaged data (and would make the resampling run for ever).
constexpr size_t MaxControlPoints = 256;
constexpr float MaxCoordinate = 4096.0f;

bool ValuesInRange(const std::vector<float>& values)
{
    for (float value : values) {
        // Written as a negated range test so that NaN is rejected too: every comparison with NaN
        // is false.
        if (!(value >= -MaxCoordinate && value <= MaxCoordinate))
            return false;
    }
    return true;
}

struct SegmentRecords {
    CubicSpline::Coefficients x;
    CubicSpline::Coefficients y;
};

// The length of the derivative vector (dx/dt, dy/dt). Its integral over t from 0 to 1 is the
// segment's arc length.
double Speed(const SegmentRecords& s, double t)
{
    const double dx = 3.0 * s.x.a * t * t + 2.0 * s.x.b * t + s.x.c;
    const double dy = 3.0 * s.y.a * t * t + 2.0 * s.y.b * t + s.y.c;
    return std::sqrt(dx * dx + dy * dy);
}

// Adaptive Simpson with the same absolute tolerance at every level and Richardson's correction.
double SegmentArcLength(const SegmentRecords& s, double l, double r, int32_t depth)
{
    const double m = (l + r) / 2.0;
    const double q1 = (l + m) / 2.0;
    const double q3 = (m + r) / 2.0;
    const double fl = Speed(s, l);
    const double fm = Speed(s, m);
    const double fr = Speed(s, r);
    // Simpson's rule once over the whole interval, then once over each half; the gap between the
    // two results estimates the error. At a constant speed of 100 over [0, 1] both give 100, so
    // the recursion ends at once.
    const double coarse = (r - l) / 6.0 * (fl + 4.0 * fm + fr);
    const double fine = (r - l) / 12.0 * (fl + 4.0 * Speed(s, q1) + 2.0 * fm + 4.0 * Speed(s, q3) + fr);
    // The depth cap only matters for non-finite coefficients, which never converge.
    if (std::fabs(fine - coarse) <= 0.001 || depth >= 40)
        return fine + (fine - coarse) / 15.0;
    return SegmentArcLength(s, l, m, depth + 1) + SegmentArcLength(s, m, r, depth + 1);
}

} // namespace

void CubicSpline::Clear()
{
    values.clear();
    segments.clear();
}

void CubicSpline::Sync(DataSync& sync)
{
    // Old segments would describe the values about to be replaced. Writing leaves them alone.
    if (sync.GetReader() != nullptr)
        segments.clear();
    sync.SyncVector(values, [](DataSync& s, float& value) { s.SyncFloat(value); }, 4);
}

// Finds the slope at every control point by solving a tridiagonal system (forward elimination into
// gamma and delta, then back substitution), which makes slope and curvature continuous across
// segments. For the values 0, 10, 0 the slopes come out as 15, 0, -15, and segment 0 becomes a =
// -5, b = 0, c = 15, d = 0, which gives 10 at t = 1.
void CubicSpline::Build()
{
    const size_t count = values.size();
    if (count < 2)
        return;
    const size_t n = count - 1;
    const std::vector<float>& x = values;
    std::vector<float> gamma(count);
    std::vector<float> delta(count);
    std::vector<float> derivative(count);
    gamma[0] = 0.5f;
    // Each gamma here lies between 0.25 and 0.5, so neither this divisor nor the last one can
    // reach zero.
    for (size_t i = 1; i < n; ++i)
        gamma[i] = 1.0f / (4.0f - gamma[i - 1]);
    gamma[n] = 1.0f / (2.0f - gamma[n - 1]);
    delta[0] = 3.0f * (x[1] - x[0]) * gamma[0];
    for (size_t i = 1; i < n; ++i)
        delta[i] = (3.0f * (x[i + 1] - x[i - 1]) - delta[i - 1]) * gamma[i];
    delta[n] = (3.0f * (x[n] - x[n - 1]) - delta[n - 1]) * gamma[n];
    derivative[n] = delta[n];
    // The test comes before the decrement, so i runs from n - 1 down to 0 without the unsigned
    // index wrapping.
    for (size_t i = n; i-- > 0;)
        derivative[i] = delta[i] - gamma[i] * derivative[i + 1];
    segments.assign(count, Coefficients());
    for (size_t i = 0; i < n; ++i) {
        Coefficients& s = segments[i];
        s.a = 2.0f * (x[i] - x[i + 1]) + derivative[i] + derivative[i + 1];
        s.b = 3.0f * (x[i + 1] - x[i]) - 2.0f * derivative[i] - derivative[i + 1];
        s.c = derivative[i];
        s.d = x[i];
    }
    // This record only marks the end point; the code that walks segments counts one fewer than
    // there are records.
    segments[n].d = x[n];
}

float CubicSpline::Evaluate(size_t segment, float t) const
{
    const Coefficients& s = segments[segment];
    return ((s.a * t + s.b) * t + s.c) * t + s.d;
}

void SplineCurve::Clear()
{
    xSpline.Clear();
    ySpline.Clear();
    segmentLengths.clear();
}

bool SplineCurve::Load(const std::string& path, DataFiles& files)
{
    Clear();
    Buffer buffer;
    if (!files.ReadDataFile(path, buffer))
        return false;
    return LoadFromBytes(buffer.GetDataPtr(), static_cast<size_t>(buffer.GetDataLen()));
}

bool SplineCurve::LoadFromBytes(const uint8_t* bytes, size_t size)
{
    Clear();
    // The reader takes an int, and a larger size would not survive the cast below.
    if (size > static_cast<size_t>(INT32_MAX))
        return false;
    try {
        DataSync sync;
        sync.InitReadBytes(bytes, static_cast<int>(size), false);
        // The file holds all x values before all y values, and both reads share one reader, so
        // these calls cannot be swapped.
        xSpline.Sync(sync);
        ySpline.Sync(sync);
    } catch (const KelException&) {
        Clear();
        return false;
    }
    // The y list is read by the x list's segments, so the two must match.
    if (xSpline.values.size() != ySpline.values.size() || xSpline.values.size() > MaxControlPoints ||
        !ValuesInRange(xSpline.values) || !ValuesInRange(ySpline.values)) {
        Clear();
        return false;
    }
    return true;
}

void SplineCurve::Build()
{
    xSpline.Build();
    ySpline.Build();
}

void SplineCurve::ComputeSegmentLengths()
{
    const size_t records = xSpline.segments.size();
    if (records < 2 || ySpline.segments.size() != records)
        return;
    segmentLengths.assign(records - 1, 0.0f);
    for (size_t i = 0; i + 1 < records; ++i) {
        const SegmentRecords s { xSpline.segments[i], ySpline.segments[i] };
        segmentLengths[i] = static_cast<float>(SegmentArcLength(s, 0.0, 1.0, 0));
    }
}

void SplinePath::Reset()
{
    points.clear();
    segmentStarts.clear();
}

void SplinePath::BuildFromCurve(SplineCurve& curve)
{
    Reset();
    curve.ComputeSegmentLengths();
    const CubicSpline& xs = curve.xSpline;
    const CubicSpline& ys = curve.ySpline;
    if (xs.segments.empty() || ys.segments.size() != xs.segments.size())
        return;
    const size_t segmentCount = xs.segments.size() - 1;
    Point previous { xs.Evaluate(0, 0.0f), ys.Evaluate(0, 0.0f) };
    points.push_back(previous);
    float distance = 0.0f;
    // These start values push the first pass straight into the new-segment branch, where started
    // being false selects segment 0.
    float t = 1.0f;
    float step = 1.0f;
    size_t segment = 0;
    bool started = false;
    for (;;) {
        t += step;
        if (t >= 1.0f) {
            segment = started ? segment + 1 : 0;
            started = true;
            t = 0.0f;
            if (segment >= segmentCount)
                break;
            // The index of the next point to be stored. For segment 0 that is 1, because point 0
            // was stored before the loop.
            segmentStarts.push_back(static_cast<int32_t>(points.size()));
            const float length = segment < curve.segmentLengths.size() ? curve.segmentLengths[segment] : 0.0f;
            // Ten samples per pixel; a segment of no length (or a broken one) is stepped over
            // in one sample instead of never.
            step = length > 0.0f && std::isfinite(length) ? 1.0f / (length * 10.0f) : 1.0f;
            // A huge length can overflow to infinity when multiplied by 10, giving a step of 0
            // that would never advance t.
            if (!(step > 0.0f))
                step = 1.0f;
        }
        const Point p { xs.Evaluate(segment, t), ys.Evaluate(segment, t) };
        // Distance is summed along the samples and carries over from one segment to the next, so
        // spacing stays even across control points. A remainder shorter than one pixel at the end
        // of the curve gets no point.
        distance += std::hypot(p.x - previous.x, p.y - previous.y);
        if (distance >= 1.0f) {
            points.push_back(p);
            distance = 0.0f;
        }
        previous = p;
    }
}

SplinePath::Point SplinePath::GetPoint(int32_t i) const
{
    return points[static_cast<size_t>(i)];
}

SplinePath::Point SplinePath::PointAt(float f) const
{
    // The cast drops the fraction, which equals floor only for f of 0 or more. For f = 2.25 the
    // result is point 2 moved a quarter of the way to point 3.
    const auto i = static_cast<int32_t>(f);
    const Point a = GetPoint(i);
    const Point b = GetPoint(i + 1);
    const float fraction = f - static_cast<float>(i);
    return { a.x + (b.x - a.x) * fraction, a.y + (b.y - a.y) * fraction };
}

int32_t SplinePath::GetSegmentStart(int32_t segment) const
{
    if (segment < 0)
        return 0;
    if (static_cast<size_t>(segment) < segmentStarts.size())
        return segmentStarts[static_cast<size_t>(segment)];
    // Thanks to this, the points of segment s end just before GetSegmentStart(s + 1), for the last
    // segment as well.
    return GetPointCount();
}

bool LoadBeltPath(const std::string& path, SplinePath& out, std::string& error, DataFiles& files)
{
    SplineCurve curve;
    if (!curve.Load(path, files)) {
        error = "Damaged path file: " + path;
        return false;
    }
    // Counting the x values is enough, since Load has already refused lists of unequal length.
    if (curve.GetControlPointCount() < MinBeltPoints) {
        error = "Need at least three points in spline.";
        return false;
    }
    curve.Build();
    out.BuildFromCurve(curve);
    return true;
}

} // namespace Vorn
