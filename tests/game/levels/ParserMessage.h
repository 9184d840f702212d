#pragma once

#include "KelLib/KelParser.h"

#include <string>

namespace Vorn::test {

// A reader's error text without the " (file:line)" locations; the fixtures live in absolute
// paths, so the first location starts with " (/".
inline std::string ParserMessage(const KelParser& parser)
{
    const std::string text = parser.GetErrorText().ToNarrowString();
    return text.substr(0, text.find(" (/"));
}

} // namespace Vorn::test
