#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace Vorn::test {

// Empty when both lists of words are alike; else names the first place they differ, calling each
// entry a noun ("word", "pixel").
inline std::string FirstDifference(const std::vector<uint32_t>& actual, const std::vector<uint32_t>& expected,
                                   const char* noun)
{
    if (actual.size() != expected.size())
        return "sizes " + std::to_string(actual.size()) + " and " + std::to_string(expected.size());
    for (size_t index = 0; index < actual.size(); ++index)
        if (actual[index] != expected[index]) {
            char text[96];
            std::snprintf(text, sizeof text, "%s %zu is %08X, expected %08X", noun, index, actual[index],
                          expected[index]);
            return text;
        }
    return "";
}

} // namespace Vorn::test
