#pragma once

#include "VornAppFramework/base/DualString.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace Vorn {

class Localizer;

// A process-wide table of Count texts with defaults, which the application may replace from
// consecutive string-table entries.
template <std::size_t Count>
class TextTable {
public:
    explicit TextTable(const std::array<DualString, Count>& defaultTexts) : defaults(defaultTexts), texts(defaultTexts) {}

    // Empty for an index outside the table.
    DualString Get(int index) const
    {
        if (index < 0 || static_cast<std::size_t>(index) >= Count)
            return DualString();
        return texts[static_cast<std::size_t>(index)];
    }
    // Entries first, first + 1, ... of the string table into the table, at most Count of them.
    template <typename Strings>
    void SetFrom(const Strings& strings, int first, int last)
    {
        const int count = std::min(static_cast<int>(Count), last - first + 1);
        for (int i = 0; i < count; ++i)
            texts[static_cast<std::size_t>(i)] = strings.GetText(first + i);
    }
    void Reset() { texts = defaults; }

private:
    std::array<DualString, Count> defaults;
    std::array<DualString, Count> texts;
};

} // namespace Vorn
