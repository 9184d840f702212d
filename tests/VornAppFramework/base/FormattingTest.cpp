/*
 * Checks printf-style formatting, digit grouping, trimming, case mapping, number parsing, caseless
 * search, UTF-8 decoding and debug output. Most rules stand in tables of input and expected
 * result, and several loops run the same input through a DualString function and its std::string
 * counterpart. The number parsers return success and write 0 to their output on failure, whereas
 * the UTF-8 decoder then leaves its output alone. Grouping depends on the program-wide
 * ThousandsSeparator, which the tests change only through SeparatorScope.
 */
#include "VornAppFramework/base/Formatting.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>
#include <vector>

namespace Vorn {
namespace {

// Restores the program-wide separator when a test has changed it.
class SeparatorScope {
public:
    // The initializer of saved runs before this body, so the old separator is read before the new
    // one replaces it.
    explicit SeparatorScope(uint16_t separator) { ThousandsSeparator = separator; }
    ~SeparatorScope() { ThousandsSeparator = saved; }
    // A copy would restore the separator a second time, perhaps while another scope is in force.
    SeparatorScope(const SeparatorScope&) = delete;
    SeparatorScope& operator=(const SeparatorScope&) = delete;

private:
    uint16_t saved = ThousandsSeparator;
};

TEST(Formatting, FormatStringKeepsEveryCharacterAtEachBufferBoundary)
{
    // 160 is the stack buffer; 320 the first heap buffer. A result of exactly a buffer's size
    // must not lose its last character to the terminating NUL.
    for (int length : {0, 1, 159, 160, 161, 319, 320, 321, 10000}) {
        SCOPED_TRACE(length);
        std::string expected(static_cast<size_t>(length), 'x');
        // The last character differs from the rest, so a lost or shifted end shows up. At length 0
        // there is no last character, and back() would be undefined.
        if (length > 0)
            expected.back() = 'E';
        DualString text = FormatString("%s", expected.c_str());
        EXPECT_FALSE(text.IsWide());
        EXPECT_EQ(text.Bytes(), expected);
        EXPECT_EQ(FormatStringNarrow("%s", expected.c_str()), expected);
    }
}

TEST(Formatting, FormatStringUsesTheArgumentsOnEveryTry)
{
    // Forces a retry: the arguments must be read afresh, not from a used-up list.
    std::string padding(300, '.');
    // The result has 300 + 7 = 307 characters, too many for the 160-byte buffer but few enough for
    // the one of 320. The 42 and "end" come after the padding, where a used-up argument list would
    // show.
    EXPECT_EQ(FormatString("%s|%d|%s", padding.c_str(), 42, "end").Bytes(), padding + "|42|end");
    EXPECT_EQ(FormatString("%d-%05.1f-%c", -7, 2.5, 'q'), "-7-002.5-q");
    EXPECT_EQ(FormatIntString(INT_MIN), "-2147483648");
}

TEST(Formatting, FormatStringCutsOutputBeyondTheLastBuffer)
{
    // The buffer also holds the terminating NUL, so at most 1310719 characters come back. Longer
    // output is cut, not refused, and a text of exactly that length passes whole.
    constexpr size_t lastBuffer = 1310720;
    std::string huge(lastBuffer + 100, 'y');
    DualString text = FormatString("%s", huge.c_str());
    EXPECT_EQ(static_cast<size_t>(text.Length()), lastBuffer - 1);
    EXPECT_EQ(text.Bytes(), huge.substr(0, lastBuffer - 1));

    std::string justFits(lastBuffer - 1, 'z');
    EXPECT_EQ(FormatStringNarrow("%s", justFits.c_str()), justFits);
}

TEST(Formatting, FormatStringKeepsEmbeddedNulBytes)
{
    // The %c writes a NUL in the middle of the output, so the length has to come from the
    // formatter's count; a search for the terminator would stop after "a".
    DualString text = FormatString("a%cb", 0);
    EXPECT_EQ(text.Bytes(), std::string("a\0b", 3));
}

TEST(Formatting, FormatThousandsGroupsDigits)
{
    struct Row {
        int value;
        const char* expected;
    };
    // 999 and 1000 stand on either side of the first separator. INT_MIN is included because its
    // positive counterpart does not fit in an int, so simply negating the value would overflow.
    static const Row rows[] = {
        {0, "0"},
        {5, "5"},
        {100, "100"},
        {999, "999"},
        {1000, "1,000"},
        {1234567, "1,234,567"},
        {INT_MAX, "2,147,483,647"},
        {-5, "-5"},
        {-1000, "-1,000"},
        {INT_MIN, "-2,147,483,648"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.value);
        EXPECT_EQ(FormatThousands(row.value), row.expected);
        EXPECT_EQ(FormatThousandsNarrow(row.value), row.expected);
    }
}

TEST(Formatting, FormatThousandsUsesTheProgramSeparator)
{
    {
        // A separator of 0 turns grouping off; no NUL is inserted.
        SeparatorScope none(0);
        EXPECT_EQ(FormatThousands(1000), "1000");
    }
    {
        SeparatorScope dot('.');
        EXPECT_EQ(FormatThousands(-1234567), "-1.234.567");
    }
    {
        // 0x2009 does not fit in a byte, so the result is wide: "12", the separator at index 2,
        // then "345", six characters in all. The narrow function puts '?' in its place.
        SeparatorScope thinSpace(0x2009);
        DualString text = FormatThousands(12345);
        EXPECT_TRUE(text.IsWide());
        EXPECT_EQ(text.Length(), 6);
        EXPECT_EQ(text.CharAt(2), 0x2009);
        EXPECT_EQ(FormatThousandsNarrow(12345), "12?345");
    }
    // The three scopes have ended, so the default comma must be back.
    EXPECT_EQ(FormatThousands(1000), "1,000");
}

TEST(Formatting, CaseMappingAndTrimming)
{
    // Only ASCII letters change case; 0xE9 and 0xC9 pass through in either direction.
    EXPECT_EQ(UpperCase("abZ\xE9"), "ABZ\xE9");
    EXPECT_EQ(UpperCaseNarrow("abZ\xE9"), "ABZ\xE9");
    EXPECT_EQ(LowerCaseNarrow("ABz\xC9"), "abz\xC9");

    EXPECT_EQ(Trim(" \t hi there \r\n"), "hi there");
    EXPECT_TRUE(Trim("   ").Empty());
    EXPECT_TRUE(Trim("").Empty());
    EXPECT_EQ(Trim("x"), "x");

    DualString wide(" ok ");
    wide.Widen();
    DualString trimmed = Trim(wide);
    EXPECT_EQ(trimmed, "ok");
    EXPECT_FALSE(trimmed.IsWide()) << "a trimmed wide text of small characters comes back narrow";

    EXPECT_EQ(TrimNarrow("\v\f a b \t"), "a b");
    EXPECT_EQ(TrimNarrow(" \n "), "");
    // 0xA0 is the no-break space of Latin-1, which some locales class as blank.
    EXPECT_EQ(TrimNarrow("\xA0x\xA0"), "\xA0x\xA0") << "only the six ASCII blanks are trimmed";
}

TEST(Formatting, StringToIntRules)
{
    struct Row {
        const char* text;
        bool ok;
        int value;
    };
    // A minus sign is allowed before decimal digits but not before 0x, and a plus sign or a space
    // is refused. A lone "-" or "0x" counts as 0, while an empty text fails. Values too large keep
    // their low 32 bits: 4294967296 is 2 to the power of 32 and gives 0, and 0xFFFFFFFF gives -1.
    static const Row rows[] = {
        {"123", true, 123},
        {"-45", true, -45},
        {"0x1F", true, 31},
        {"0X1f", true, 31},
        {"0xfF", true, 255},
        {"0x", true, 0},
        {"-", true, 0},
        {"", false, 0},
        {"x", false, 0},
        {"-0x10", false, 0},
        {"+5", false, 0},
        {"12a", false, 0},
        {"1x2", false, 0},
        {" 1", false, 0},
        {"2147483647", true, INT_MAX},
        {"-2147483648", true, INT_MIN},
        {"4294967296", true, 0},
        {"0xFFFFFFFF", true, -1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        // The start value appears in no row, so a failed parse that left the output untouched
        // would be caught.
        int value = 12345;
        EXPECT_EQ(StringToInt(row.text, value), row.ok);
        EXPECT_EQ(value, row.value);
        value = 12345;
        EXPECT_EQ(StringToIntNarrow(row.text, value), row.ok);
        EXPECT_EQ(value, row.value);
    }

    // Cut to its low byte, U+0141 would be 'A', a valid hex digit, and the text would pass as
    // 0x10A. The parse must fail instead.
    DualString wide("0x10");
    wide.AppendChar(0x141);
    int value = 1;
    EXPECT_FALSE(StringToInt(wide, value));
    EXPECT_EQ(value, 0);
}

TEST(Formatting, StringToDoubleRules)
{
    struct Row {
        const char* text;
        bool ok;
        double value;
    };
    // Digits may be missing on one side of the point, but a second point, a comma, an exponent or
    // a plus sign makes the whole text fail with 0.
    static const Row rows[] = {
        {"1.25", true, 1.25},
        {"-2.5", true, -2.5},
        {".5", true, 0.5},
        {"3.", true, 3.0},
        {"42", true, 42.0},
        {"", false, 0},
        {"1,5", false, 0},
        {"1e5", false, 0},
        {"1.2.3", false, 0},
        {"+1", false, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        double value = 99;
        EXPECT_EQ(StringToDouble(row.text, value), row.ok);
        EXPECT_DOUBLE_EQ(value, row.value);
    }

    double minusZero = 1;
    EXPECT_TRUE(StringToDouble("-", minusZero));
    EXPECT_EQ(minusZero, 0.0);
    // -0.0 compares equal to 0.0, so only the sign bit shows that the lone minus was applied.
    EXPECT_TRUE(std::signbit(minusZero));
}

TEST(Formatting, HexToUIntRules)
{
    struct Row {
        const char* text;
        bool ok;
        uint32_t value;
    };
    // The text is bare hex digits in either case, so "0x10" fails at the 'x'. An empty text
    // succeeds with 0, unlike in StringToInt.
    static const Row rows[] = {
        {"0001", true, 1},
        {"7FFF0010", true, 2147418128u},
        {"ffffffff", true, 0xFFFFFFFFu},
        {"aB", true, 0xAB},
        {"", true, 0},
        {"12G4", false, 0},
        {"0x10", false, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        uint32_t value = 7;
        EXPECT_EQ(HexToUInt(row.text, value), row.ok);
        EXPECT_EQ(value, row.value);
    }
}

TEST(Formatting, CaseInsensitiveSearchAndPrefix)
{
    EXPECT_EQ(StrFindNoCase("Hello World", "WORLD"), 6);
    EXPECT_EQ(StrFindNoCase("Hello", "hello!"), -1);
    EXPECT_EQ(StrFindNoCase("abc", ""), 0);
    // An empty search text is found at 0 in "abc", but not in an empty string.
    EXPECT_EQ(StrFindNoCase("", ""), -1);
    // The try at 0 fails on its third character, and the next one has to begin at 1, not behind
    // the characters already compared.
    EXPECT_EQ(StrFindNoCase("aaab", "AAB"), 1);

    struct Row {
        const char* a;
        const char* b;
        int n;
        bool expected;
    };
    // The second text may end early but the first may not: "HE" matches "Hello" with n = 5, while
    // "he" does not match "hello". The arguments are therefore not interchangeable. With n at 0 or
    // below nothing is compared and the result is true.
    static const Row rows[] = {
        {"Hello", "HE", 5, true},
        {"he", "hello", 5, false},
        {"abc", "ABD", 2, true},
        {"abc", "ABD", 3, false},
        {"abc", "ABC", 3, true},
        {"ab", "AB", 5, true},
        {"", "x", 0, true},
        {"x", "y", -1, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.a) + " / " + row.b);
        EXPECT_EQ(StrPrefixNoCase(row.a, row.b, row.n), row.expected);
    }
}

TEST(Formatting, DecodeUTF8CharSequences)
{
    struct Row {
        const char* name;
        std::vector<uint8_t> bytes;
        // How many bytes the decoder may read. It can be less than the vector holds, as in "cut
        // short", where 2 of 3 bytes are offered.
        int available;
        int consumed;
        uint16_t unit;
    };
    // C3 A9 gives (3 << 6) + 0x29 = 0xE9. Well-formed sequences of four or five bytes are consumed
    // whole but yield 0xFFFD, since one 16-bit unit cannot hold their value. An overlong form is
    // refused: E0 9F BF would be 0x7FF, which fits in two bytes.
    const Row rows[] = {
        {"ascii", {0x41, 0x42}, 2, 1, 0x41},
        {"two bytes", {0xC3, 0xA9}, 2, 2, 0xE9},
        {"three bytes", {0xE2, 0x82, 0xAC}, 3, 3, 0x20AC},
        {"last of the basic plane before the non-characters", {0xEF, 0xBF, 0xBD}, 3, 3, 0xFFFD},
        {"four bytes beyond the basic plane", {0xF0, 0x9F, 0x98, 0x80}, 4, 4, 0xFFFD},
        {"five bytes", {0xF8, 0x88, 0x80, 0x80, 0x80}, 5, 5, 0xFFFD},
        {"nothing available", {0x41}, 0, 0, 0},
        {"continuation byte as lead", {0x80}, 1, 0, 0},
        {"overlong two bytes", {0xC0, 0x80}, 2, 0, 0},
        {"overlong C1", {0xC1, 0xBF}, 2, 0, 0},
        {"overlong three bytes", {0xE0, 0x9F, 0xBF}, 3, 0, 0},
        {"overlong four bytes", {0xF0, 0x8F, 0xBF, 0xBF}, 4, 0, 0},
        {"overlong five bytes", {0xF8, 0x87, 0xBF, 0xBF, 0xBF}, 5, 0, 0},
        {"surrogate", {0xED, 0xA0, 0x80}, 3, 0, 0},
        {"U+FFFE", {0xEF, 0xBF, 0xBE}, 3, 0, 0},
        {"U+FFFF", {0xEF, 0xBF, 0xBF}, 3, 0, 0},
        {"cut short", {0xE2, 0x82, 0xAC}, 2, 0, 0},
        {"bad continuation", {0xE2, 0x41, 0xAC}, 3, 0, 0},
        {"lead FC", {0xFC, 0x84, 0x80, 0x80, 0x80, 0x80}, 6, 0, 0},
        {"lead FF", {0xFF}, 1, 0, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const uint8_t* cursor = row.bytes.data();
        // No row expects this value, so a write on a failed decode is noticed.
        uint16_t unit = 0x5A5A;
        EXPECT_EQ(DecodeUTF8Char(cursor, row.available, unit), row.consumed);
        // The decoder moves the caller's pointer by exactly the count it returns, and by nothing
        // on failure.
        EXPECT_EQ(cursor, row.bytes.data() + row.consumed);
        EXPECT_EQ(unit, row.consumed == 0 ? 0x5A5A : row.unit) << "a failed decode leaves the output alone";
    }
}

TEST(Formatting, OutputDebugEndsEveryTextWithALineFeed)
{
    // GoogleTest allows one stderr capture at a time, so each must be fetched before the next
    // begins.
    testing::internal::CaptureStderr();
    OutputDebug("x=%d", 3);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "x=3\n");

    testing::internal::CaptureStderr();
    // A text that already ends in a line feed gets no second one, while an empty text still
    // produces a line.
    OutputDebug("done\n");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "done\n");

    testing::internal::CaptureStderr();
    OutputDebug("%s", "");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "\n");
}

} // namespace
} // namespace Vorn
