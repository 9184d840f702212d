#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace Vorn::test {

inline void PutPathInt(std::string& bytes, int32_t value)
{
    const auto u = static_cast<uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8)
        bytes += static_cast<char>((u >> shift) & 0xFF);
}

inline void PutPathFloat(std::string& bytes, float value)
{
    uint32_t u = 0;
    std::memcpy(&u, &value, sizeof u);
    PutPathInt(bytes, static_cast<int32_t>(u));
}

// A list as a path file holds it: count, "TCEV" above 50 values when tagged, the floats.
inline void PutPathList(std::string& bytes, const std::vector<float>& values, bool tag)
{
    PutPathInt(bytes, static_cast<int32_t>(values.size()));
    if (tag)
        bytes += "TCEV";
    for (float value : values)
        PutPathFloat(bytes, value);
}

// The bytes of a path file through the control points (xs[i], ys[i]).
inline std::string PathFile(const std::vector<float>& xs, const std::vector<float>& ys)
{
    std::string bytes;
    PutPathList(bytes, xs, xs.size() > 50);
    PutPathList(bytes, ys, ys.size() > 50);
    return bytes;
}

} // namespace Vorn::test
