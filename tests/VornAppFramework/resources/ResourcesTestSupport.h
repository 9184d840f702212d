#pragma once

#include "VornAppFramework/base/DualString.h"
#include "VornAppFramework/resources/PFILE.h"

#include <cstdint>
#include <initializer_list>
#include <string>

namespace Vorn::test {

// A wide string of exactly these UTF-16 units, unpaired surrogates and all.
inline DualString WideOf(std::initializer_list<uint16_t> units)
{
    DualString text;
    text.Widen();
    for (uint16_t unit : units)
        text.AppendChar(unit);
    return text;
}

// The rest of the file, read in odd-sized pieces so that reads across a block's end are used.
inline std::string ReadAll(PFILE& file)
{
    std::string contents;
    char chunk[7];
    for (int32_t got; (got = file.Read(chunk, 1, sizeof chunk)) > 0;)
        contents.append(chunk, static_cast<size_t>(got));
    return contents;
}

} // namespace Vorn::test
