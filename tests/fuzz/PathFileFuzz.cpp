// Hostile conveyor path files: the two serialiser lists of control values, then the spline,
// its arc lengths and the resampled path. A refused file is the expected failure; a crash, a
// hang or a sanitizer report is a bug.
//
// Input: the bytes of the path file.

#include "game/levels/SplinePath.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Vorn::SplineCurve curve;
    if (!curve.LoadFromBytes(data, size)) {
        if (curve.GetControlPointCount() != 0)
            __builtin_trap();
        return 0;
    }
    curve.Build();
    Vorn::SplinePath path;
    path.BuildFromCurve(curve);
    for (int32_t i = -1; i <= static_cast<int32_t>(path.segmentStarts.size()); ++i) {
        const int32_t start = path.GetSegmentStart(i);
        if (start < 0 || start > path.GetPointCount())
            __builtin_trap();
    }
    if (path.GetPointCount() >= 2)
        static_cast<void>(path.PointAt(0.5f));
    return 0;
}
