// Hostile card lists for the 3D test's card check. The list is read a piece at a time through the
// pak layer; whether it names the card must agree with the whole text split into lines, each cut
// to 3999 characters and trimmed. A crash, a sanitizer report or a disagreement is a bug.
//
// Input: the card's description up to the first zero byte, then the list's bytes.

#include "VornAppFramework/display/D3DTester.h"

#include "tests/fuzz/FuzzSupport.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>

namespace {

using Vorn::fuzz::Check;
using Vorn::fuzz::InstalledPak;

std::string Lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](char ch) { return ch >= 'A' && ch <= 'Z' ? static_cast<char>(ch - 'A' + 'a') : ch; });
    return text;
}

bool WholeTextNames(const std::string& list, const std::string& description)
{
    size_t at = 0;
    while (at <= list.size()) {
        size_t end = list.find('\n', at);
        if (end == std::string::npos)
            end = list.size();
        std::string line = list.substr(at, std::min<size_t>(end - at, 3999));
        const char* blanks = " \t\r\n\v\f";
        const size_t first = line.find_first_not_of(blanks);
        if (first != std::string::npos) {
            line = line.substr(first, line.find_last_not_of(blanks) - first + 1);
            if (Lower(description).find(Lower(line)) != std::string::npos)
                return true;
        }
        at = end + 1;
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const auto* bytes = reinterpret_cast<const char*>(data);
    const auto* zero = static_cast<const char*>(std::memchr(bytes, 0, size));
    const size_t descriptionLength = zero != nullptr ? static_cast<size_t>(zero - bytes) : size;
    const std::string description(bytes, descriptionLength);
    const std::string list = descriptionLength < size ? std::string(bytes + descriptionLength + 1, size - descriptionLength - 1)
                                                      : std::string();
    InstalledPak().files = { { Vorn::AcceptedCardList, list } };
    const std::optional<bool> named = Vorn::CardListNames(Vorn::AcceptedCardList, description);
    Check(named.has_value());
    Check(*named == WholeTextNames(list, description));
    Check(!Vorn::CardListNames(Vorn::RefusedCardList, description).has_value());
    return 0;
}
