/*
 * Checks a scanner that walks a text by moving a public position. Each read starts where the last
 * one stopped, so the tests look at the position as well as the value.
 */
#include "game/levels/TextScanner.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace Vorn {

namespace {

TextScanner Over(const char* text)
{
    TextScanner scanner;
    scanner.text = text;
    return scanner;
}

TEST(TextScanner, ReadIntTable)
{
    struct Row {
        const char* text;
        int32_t expected;
        int32_t endPosition;
    };
    static const Row rows[] = {
        { "-0x1A", -26, 5 },
        { "012", 12, 3 },
        { "0", 0, 1 },
        { "0xZ", -7, 0 },          // no hexadecimal digit after "0x": nothing consumed
        { "-a", -7, 0 },
        { "0X10", 0, 1 },          // capital X is not hexadecimal
        { "  42,7", 42, 4 },
        { "", -7, 0 },
        { "2147483647", 2147483647, 10 },
        { "-2147483648", INT32_MIN, 11 },
        { "4294967296", 0, 10 },   // wraps in 32 bits instead of overflowing
        { "0xffffffff", -1, 10 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        TextScanner scanner = Over(row.text);
        // The fallback -7 appears in no row as a parsed number, so getting it back means nothing
        // was read. "-0x1A" gives -(16 + 10) after five characters, and "012" is decimal, not
        // octal.
        EXPECT_EQ(scanner.ReadInt(-7), row.expected);
        EXPECT_EQ(scanner.position, row.endPosition);
    }
}

TEST(TextScanner, ReadIntLeavesTheSeparatorForTheCaller)
{
    TextScanner scanner = Over(" 42,7");
    EXPECT_EQ(scanner.ReadInt(0), 42);
    EXPECT_EQ(scanner.text[scanner.position], ',');
    // ReadInt stops at the comma, so the caller steps over it before the next read.
    ++scanner.position;
    EXPECT_EQ(scanner.ReadInt(0), 7);
}

TEST(TextScanner, TokensSkippingDelimiters)
{
    TextScanner scanner = Over(", a, b");
    std::vector<std::string> tokens;
    for (int i = 0; i < 3; ++i)
        tokens.push_back(scanner.ReadToken(", \t", true));
    // The third read finds no text left and returns an empty token.
    EXPECT_EQ(tokens, (std::vector<std::string> { "a", "b", "" }));
}

TEST(TextScanner, TokenWithoutSkippingStopsAtALeadingDelimiter)
{
    TextScanner scanner = Over(",a");
    EXPECT_EQ(scanner.ReadToken(",", false), "");
    // The position stays put, so a loop reading this way must step over the delimiter itself.
    EXPECT_EQ(scanner.position, 0);
}

TEST(TextScanner, SkipCharsWithAnEmptySetSkipsNothing)
{
    TextScanner scanner = Over("  x");
    scanner.SkipChars("");
    EXPECT_EQ(scanner.position, 0);
    scanner.SkipWhitespace();
    EXPECT_EQ(scanner.position, 2);
}

} // namespace

} // namespace Vorn
