/*
 * Checks the conversions between UTF-8, UTF-16 and Latin-1 with tables of literal input and
 * output. Malformed input is not an error: it becomes U+FFFD in Unicode output and a question mark
 * in Latin-1.
 */
#include "host/text/Text.h"

#include <gtest/gtest.h>

#include <string>

namespace Vorn::host {
namespace {

TEST(Text, Utf8DecodesValidAndReplacesInvalidSequences)
{
    struct Row {
        const char* name;
        std::string utf8;
        std::u16string expected;
    };
    // A sequence cut short gives one U+FFFD for all its bytes so far, as F0 9F 98 does. Bytes that
    // could not begin a valid sequence give one each, so E0 80 80 gives three: 80 may not follow
    // E0.
    static const Row rows[] = {
        { "empty", "", u"" },
        { "ascii", "Ab1", u"Ab1" },
        { "two bytes", "\xC3\xA9", u"\u00E9" },
        { "three bytes", "\xE2\x82\xAC", u"\u20AC" },
        { "four bytes become a pair", "\xF0\x9F\x98\x80", u"\xD83D\xDE00" },
        { "largest code point", "\xF4\x8F\xBF\xBF", u"\xDBFF\xDFFF" },
        { "stray continuation", "\x80", u"\uFFFD" },
        { "overlong two bytes", "\xC0\x80", u"\uFFFD\uFFFD" },
        { "overlong three bytes", "\xE0\x80\x80", u"\uFFFD\uFFFD\uFFFD" },
        { "encoded surrogate", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD" },
        { "above U+10FFFF", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD" },
        { "invalid lead byte", "\xF5z", u"\uFFFDz" },
        { "truncated at the end", "a\xF0\x9F\x98", u"a\uFFFD" },
        { "truncated before ascii", "\xE2\x82" "A", u"\uFFFDA" },
        { "broken before a new lead", "\xE2\xC3\xA9", u"\uFFFD\u00E9" },
        { "nul passes", std::string("a\0b", 3), std::u16string(u"a\0b", 3) },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(Utf8ToUtf16(row.utf8), row.expected);
    }
}

TEST(Text, Utf16EncodesPairsAndReplacesLoneSurrogates)
{
    struct Row {
        const char* name;
        std::u16string units;
        std::string expected;
    };
    static const Row rows[] = {
        { "ascii", u"Ab", "Ab" },
        { "latin", u"\u00E9", "\xC3\xA9" },
        { "bmp", u"\u20AC", "\xE2\x82\xAC" },
        { "pair", u"\xD83D\xDE00", "\xF0\x9F\x98\x80" },
        { "lone high at the end", u"a\xD800", "a\xEF\xBF\xBD" },
        { "lone low", u"\xDC00" "a", "\xEF\xBF\xBD" "a" },
        { "high then high then low", u"\xD800\xD83D\xDE00", "\xEF\xBF\xBD\xF0\x9F\x98\x80" },
    };
    // In the last row the first high surrogate is replaced alone, and the second must still pair
    // with the low one after it.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(Utf16ToUtf8(row.units), row.expected);
    }
}

TEST(Text, EveryLatin1ByteRoundTrips)
{
    std::string all;
    for (int i = 0; i < 256; ++i)
        all += static_cast<char>(i);
    EXPECT_EQ(Utf8ToLatin1(Latin1ToUtf8(all)), all);
    EXPECT_EQ(Utf16ToLatin1(Latin1ToUtf16(all)), all);
    // Going through UTF-16 must give the same UTF-8 as the direct route.
    EXPECT_EQ(Utf16ToUtf8(Latin1ToUtf16(all)), Latin1ToUtf8(all));
    EXPECT_EQ(Latin1ToUtf8("\xE9"), "\xC3\xA9");
}

TEST(Text, NarrowingTurnsCharactersAbove255IntoQuestionMarks)
{
    EXPECT_EQ(Utf8ToLatin1("a\xE2\x82\xAC" "b"), "a?b");
    // The lone FF byte is invalid UTF-8, so it decodes to U+FFFD, which is above 255. The valid C3
    // BF is U+00FF and just fits.
    EXPECT_EQ(Utf8ToLatin1("\xFF"), "?");
    EXPECT_EQ(Utf8ToLatin1("\xC3\xBF"), "\xFF");
    // A surrogate pair is one character, so it gives one question mark rather than two.
    EXPECT_EQ(Utf16ToLatin1(u"\xD83D\xDE00"), "?");
    EXPECT_EQ(Utf16ToLatin1(u"\u00FF\u0100"), "\xFF?");
}

} // namespace
} // namespace Vorn::host
