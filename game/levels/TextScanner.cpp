/*
 * Reads numbers and words from a zero-terminated text by moving a single index forward. The helper
 * tests all reject the terminating zero, which is what stops every loop at the end of the text.
 */
#include "game/levels/TextScanner.h"

#include <cstring>

namespace Vorn {

namespace {

bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool InSet(char c, const char* set)
{
    // strchr also finds the set's own terminator, so without the zero test a skip would run past
    // the end of the text.
    return c != '\0' && std::strchr(set, c) != nullptr;
}

// The digit's value in the base, or -1.
int32_t DigitValue(char c, uint32_t base)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (base == 16 && c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (base == 16 && c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

void TextScanner::SkipWhitespace()
{
    while (IsSpace(text[position]))
        ++position;
}

void TextScanner::SkipChars(const char* set)
{
    while (InSet(text[position], set))
        ++position;
}

int32_t TextScanner::ReadInt(int32_t defaultValue)
{
    SkipWhitespace();
    const int32_t start = position;
    int32_t at = position;
    const bool negative = text[at] == '-';
    if (negative)
        ++at;
    uint32_t base = 10;
    if (text[at] == '0' && text[at + 1] == 'x') {
        base = 16;
        at += 2;
    }
    // A lone "-" or "0x" ends up here and is put back whole, but the white space skipped before it
    // stays skipped.
    if (DigitValue(text[at], base) < 0) {
        position = start;
        return defaultValue;
    }
    // Unsigned arithmetic: a number too long for 32 bits wraps instead of overflowing.
    uint32_t value = 0;
    for (int32_t digit = DigitValue(text[at], base); digit >= 0; digit = DigitValue(text[at], base)) {
        value = value * base + static_cast<uint32_t>(digit);
        ++at;
    }
    position = at;
    // Negating while unsigned keeps "-2147483648" within defined arithmetic.
    if (negative)
        value = 0u - value;
    return static_cast<int32_t>(value);
}

std::string TextScanner::ReadToken(const char* delimiters, bool skipDelimiters)
{
    if (skipDelimiters)
        SkipChars(delimiters);
    else
        SkipWhitespace();
    // With skipDelimiters, "a,,b" split at "," gives "a" and then "b". Without it, a cursor
    // standing on a delimiter yields an empty token and does not move.
    const int32_t start = position;
    while (text[position] != '\0' && !InSet(text[position], delimiters))
        ++position;
    return std::string(text + start, static_cast<size_t>(position - start));
}

} // namespace Vorn
