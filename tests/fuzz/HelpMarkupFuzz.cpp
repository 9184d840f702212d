// Hostile help markup attributes: the placed numbers ("x", "y", "imgx", "imgy") and the indent
// lists ("li", "ri") of the help pages. A crash, a hang, a sanitizer report or a list that does
// not match its text is a bug.
//
// Input: the first line is read as a placed number, the rest as an indent list.

#include "game/screens/HelpDialog.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    const size_t end = input.find('\n');
    const std::string placed = input.substr(0, end);
    const std::string indents = end == std::string::npos ? std::string() : input.substr(end + 1);

    if (placed.empty() && Vorn::ReadHelpRelativeInt(placed, 7, 1, 2) != 7)
        __builtin_trap();
    Vorn::ReadHelpRelativeInt(placed, 0, INT32_MAX, INT32_MAX);
    Vorn::ReadHelpRelativeInt(placed, 0, INT32_MIN, INT32_MIN);

    std::vector<int32_t> list;
    const bool read = Vorn::ReadHelpIntList(indents, list);
    if (read == indents.empty())
        __builtin_trap();
    const auto commas = static_cast<size_t>(std::count(indents.begin(), indents.end(), ','));
    if (read && (list.empty() || list.size() > commas + 1))
        __builtin_trap();
    return 0;
}
