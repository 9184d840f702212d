#pragma once

#include <cstddef>

namespace Vorn {

// Case mapping that ignores the locale: only A-Z / a-z change, every other byte or unit stays.
inline int LowerAscii(int ch)
{
    return ch >= 'A' && ch <= 'Z' ? ch + ('a' - 'A') : ch;
}

inline int UpperAscii(int ch)
{
    return ch >= 'a' && ch <= 'z' ? ch - ('a' - 'A') : ch;
}

// The byte at `index` as 0-255, so bytes above 127 compare and map as characters, not negatives.
inline int ByteAt(const char* text, size_t index)
{
    return static_cast<unsigned char>(text[index]);
}

} // namespace Vorn
