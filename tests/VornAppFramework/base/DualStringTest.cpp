/*
 * Checks a string that stores one or two bytes per character and changes form as its content
 * requires. A character of 256 or more forces the wide form, and narrowing turns such a character
 * into '?'. Length, positions, comparison and search count characters, so both forms of a text
 * behave alike, while Bytes exposes the raw storage with the low byte first. Wide inputs come
 * mainly from two helpers: Widened gives a wide text of small characters, WideAb one that really
 * needs the wide form.
 */
#include "VornAppFramework/base/DualString.h"

#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <string>

namespace Vorn {

static void PrintTo(const DualString& text, std::ostream* os)
{
    *os << (text.IsWide() ? "wide[" : "narrow[");
    for (int i = 0; i < text.Length(); ++i) {
        int ch = text.CharAt(i);
        // Everything outside printable ASCII is written as a hex escape, so control characters and
        // NUL stay visible in a failure message. The stream goes back to decimal for whatever is
        // printed next.
        if (ch >= 0x20 && ch < 0x7F)
            *os << static_cast<char>(ch);
        else
            *os << "\\u" << std::hex << ch << std::dec;
    }
    *os << "]";
}

namespace {

// Gives the wide form to a text whose characters all fit in a byte, a state that appending such
// characters to a narrow string does not produce.
DualString Widened(const char* text)
{
    DualString result(text);
    result.Widen();
    return result;
}

// "ab" followed by U+0141, the string every wide test starts from.
DualString WideAb()
{
    DualString text("ab");
    text.AppendChar(0x141);
    return text;
}

TEST(DualString, AppendingACharacterOf256OrMoreWidens)
{
    DualString text = WideAb();
    EXPECT_TRUE(text.IsWide());
    EXPECT_EQ(text.Length(), 3);
    // Each character takes two bytes, low byte first, so 0x141 is stored as 41 01. The length 6 is
    // needed because the literal contains NUL bytes.
    EXPECT_EQ(text.Bytes(), std::string("a\0b\0\x41\x01", 6));
    EXPECT_EQ(text.CharAt(2), 0x141);

    EXPECT_EQ(text.ToNarrowString(), "ab?");
    EXPECT_TRUE(text.IsWide()) << "ToNarrowString must leave the string alone";

    // Narrow makes the same replacement in place, so U+0141 cannot be recovered afterwards.
    text.Narrow();
    EXPECT_FALSE(text.IsWide());
    EXPECT_EQ(text.Bytes(), "ab?");
}

TEST(DualString, WideningKeepsHighBytesAsUnsignedCharacters)
{
    // As a signed char 0xE9 is negative, and sign extension during widening would make it 0xFFE9.
    DualString text("\xE9z");
    EXPECT_EQ(text.CharAt(0), 0xE9);
    // The argument 10 exceeds the length, yet the result still has two characters in four bytes:
    // it does not pad the text.
    text.Widen(10);
    EXPECT_TRUE(text.IsWide());
    EXPECT_EQ(text.Bytes(), std::string("\xE9\0z\0", 4));
    text.Narrow();
    EXPECT_EQ(text.Bytes(), "\xE9z");
}

TEST(DualString, CharAtOutsideTheStringIsZero)
{
    // Both texts have three characters, but the wide one stores six bytes. An index check against
    // the byte count would let index 3 through.
    const DualString narrow("abc");
    const DualString wide = WideAb();
    for (const DualString* text : {&narrow, &wide}) {
        SCOPED_TRACE(::testing::PrintToString(*text));
        EXPECT_EQ(text->CharAt(3), 0);
        EXPECT_EQ(text->CharAt(1000000), 0);
        EXPECT_EQ(text->CharAt(-1), 0);
    }
}

// The result takes its form from the characters in the range, so "ab" cut from a wide text comes
// back narrow. A count of -1, or one reaching past the end, means up to the end; a start at or
// beyond the end gives an empty narrow string.
TEST(DualString, SubstrOfWideIsNarrowUnlessItHoldsAWideCharacter)
{
    const DualString text = WideAb();
    struct Row {
        const char* name;
        int start;
        int count;
        bool wide;
        int length;
    };
    static const Row rows[] = {
        {"first two", 0, 2, false, 2},
        {"from 1 to the end", 1, -1, true, 2},
        {"only the wide char", 2, 1, true, 1},
        {"count past the end", 1, 100, true, 2},
        {"start at the end", 3, -1, false, 0},
        {"start past the end", 7, 2, false, 0},
        {"zero count", 1, 0, false, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        DualString sub = text.Substr(row.start, row.count);
        EXPECT_EQ(sub.IsWide(), row.wide);
        ASSERT_EQ(sub.Length(), row.length);
        for (int i = 0; i < row.length; ++i)
            EXPECT_EQ(sub.CharAt(i), text.CharAt(row.start + i));
    }
    EXPECT_EQ(text.Substr(0, 2), "ab");

    DualString narrow("hello");
    EXPECT_EQ(narrow.Substr(1, 3), "ell");
    EXPECT_EQ(narrow.Substr(5), "");
    EXPECT_EQ(narrow.Substr(9, 1), "");
}

// The form is decided from the whole text up to the zero unit: 0x20AC makes all three units wide,
// including 'H' and 0xFF, which would fit in a byte.
TEST(DualString, AssignWideStaysNarrowWhenEveryUnitIsBelow256)
{
    const uint16_t hi[] = {0x48, 0x69, 0};
    DualString text;
    text.AssignWide(hi);
    EXPECT_FALSE(text.IsWide());
    EXPECT_EQ(text.Bytes(), "Hi");

    const uint16_t euro[] = {0x48, 0x20AC, 0xFF, 0};
    text.AssignWide(euro);
    EXPECT_TRUE(text.IsWide());
    EXPECT_EQ(text.Length(), 3);
    EXPECT_EQ(text.CharAt(1), 0x20AC);
    EXPECT_EQ(text.CharAt(2), 0xFF);
}

// Asking for the pointer changes the string, which is wide afterwards. The zero unit behind the
// last character is promised for an empty string too.
TEST(DualString, WideCStrWidensAndEndsWithAZeroUnit)
{
    DualString text("abc");
    const uint16_t* units = text.WideCStr();
    EXPECT_TRUE(text.IsWide());
    EXPECT_EQ(units[0], 'a');
    EXPECT_EQ(units[1], 'b');
    EXPECT_EQ(units[2], 'c');
    EXPECT_EQ(units[3], 0);

    // The string is wide by now and the arguments are plain char texts, so these comparisons cross
    // the two forms.
    EXPECT_EQ(text.Compare("abc"), 0);
    EXPECT_LT(text.Compare("abcd"), 0);
    EXPECT_GT(text.Compare("ab"), 0);
    EXPECT_GT(text.Compare("abb"), 0);
    EXPECT_LT(text.Compare("abd"), 0);

    DualString empty;
    EXPECT_EQ(empty.WideCStr()[0], 0);
}

TEST(DualString, CompareOrdersNarrowAndWideByCharacters)
{
    struct Row {
        const char* name;
        DualString a;
        DualString b;
        int sign;
    };
    // Bytes count as unsigned, so 0xE9 sorts after 'z' at 0x7A, and 0x141 sorts above 0xFF, the
    // highest byte.
    const Row rows[] = {
        {"narrow equal", "abc", "abc", 0},
        {"narrow prefix is less", "ab", "abc", -1},
        {"narrow bytes unsigned", "\xE9", "z", 1},
        {"narrow against widened", "ab", Widened("ab"), 0},
        {"widened prefix is less", Widened("ab"), "abc", -1},
        {"wide character above all bytes", WideAb(), "ab\xFF", 1},
        {"empty narrow and empty wide", "", Widened(""), 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        int forward = row.a.Compare(row.b);
        int backward = row.b.Compare(row.a);
        // Only the sign of Compare matters, so any result is reduced to -1, 0 or 1: a 5 gives 1 -
        // 0, a -5 gives 0 - 1. Comparing in both directions shows that the order is symmetric.
        EXPECT_EQ((forward > 0) - (forward < 0), row.sign);
        EXPECT_EQ((backward > 0) - (backward < 0), -row.sign);
        EXPECT_EQ(row.a == row.b, row.sign == 0);
        EXPECT_EQ(row.a < row.b, row.sign < 0);
    }
}

// If the form took part in the order, a widened text would miss the entry stored under its narrow
// twin. Here the second assignment overwrites 1 with 2.
TEST(DualString, NarrowAndWideFormsAreOneMapKey)
{
    std::map<DualString, int> map;
    map[DualString("ab")] = 1;
    map[Widened("ab")] = 2;
    ASSERT_EQ(map.size(), 1u);
    EXPECT_EQ(map.begin()->second, 2);
}

TEST(DualString, CompareNoCaseFoldsOnlyAsciiLetters)
{
    EXPECT_EQ(DualString("ABC").CompareNoCase(Widened("abc")), 0);
    EXPECT_EQ(DualString("aBc").CompareNoCase("AbC"), 0);
    EXPECT_LT(DualString("abc").CompareNoCase("ABD"), 0);
    EXPECT_LT(DualString("ab").CompareNoCase("ABC"), 0);
    // These two bytes differ by 0x20, as 'A' and 'a' do, and are a case pair in Latin-1, but they
    // lie outside ASCII and stay distinct.
    EXPECT_NE(DualString("\xC9").CompareNoCase("\xE9"), 0);
    EXPECT_NE(WideAb().CompareNoCase(Widened("AB\x42")), 0);
    EXPECT_EQ(WideAb().CompareNoCase(WideAb()), 0);
}

// A result of 0 means that the range begins with the word, not that both have the same length:
// "old" matches the six characters "oldclr". The reverse does not hold, as a range that ends
// before the word does compares less.
TEST(DualString, CompareRangeRecognisesAWordAtAPosition)
{
    struct Row {
        const char* name;
        DualString text;
        int start;
        int count;
        const char* word;
        int sign;
    };
    const Row rows[] = {
        {"whole word inside", "^^oldclr^", 2, 6, "oldclr", 0},
        {"text ends inside the word", "^^oldc", 2, 6, "oldclr", -1},
        {"range shorter than the word", "^^oldclr^", 2, 3, "oldclr", -1},
        {"word shorter than the range", "^^oldclr^", 2, 6, "old", 0},
        {"differing character", "^^oldcla^", 2, 6, "oldclr", -1},
        {"start past the end", "abc", 4, 1, "a", -1},
        {"empty range, empty word", "abc", 3, 0, "", 0},
        {"wide text", Widened("^^oldclr^"), 2, 6, "oldclr", 0},
        {"wide character in range", WideAb(), 1, 2, "bz", 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        int result = row.text.CompareRange(row.start, row.count, row.word);
        EXPECT_EQ((result > 0) - (result < 0), row.sign);
    }
}

TEST(DualString, FindCountsCharactersInBothForms)
{
    // U+0141 stands where the narrow text has 'y', so both have seven characters and share their
    // match positions. A search that returned byte offsets would give 4 in the wide text where 2
    // is expected.
    DualString wide("x");
    wide.AppendChar(0x141);
    wide.Append("abcab");
    const DualString narrow("xyabcab");
    struct Row {
        const char* name;
        const char* text;
        int start;
        int expected;
    };
    // An empty text is found at a start inside the string, so 4 gives 4. Start 7 equals the length
    // and gives -1.
    static const Row rows[] = {
        {"first match", "ab", 0, 2},
        {"match after start", "ab", 3, 5},
        {"match at start", "ab", 5, 5},
        {"absent", "abd", 0, -1},
        {"runs off the end", "abx", 5, -1},
        {"empty text at start", "", 4, 4},
        {"empty text at the end", "", 7, -1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(narrow.Find(row.text, row.start), row.expected);
        EXPECT_EQ(wide.Find(row.text, row.start), row.expected);
    }
}

TEST(DualString, CharacterSearchesInBothForms)
{
    const DualString narrow("aAb");
    // Cut to its low byte, 0x141 would be 0x41, the 'A' at index 1. The result -1 shows that the
    // value is not truncated.
    EXPECT_EQ(narrow.FindChar(0x141), -1);
    EXPECT_EQ(narrow.RFindChar(0x141), -1);
    EXPECT_EQ(narrow.FindChar('A'), 1);
    EXPECT_EQ(narrow.FindChar('a', 1), -1);
    EXPECT_EQ(narrow.RFindChar('a'), 0);
    // The second argument is the highest index to look at; 'b' sits at 2, so a search down from 1
    // misses it.
    EXPECT_EQ(narrow.RFindChar('b', 1), -1);

    const DualString wide = WideAb() + "ab";
    EXPECT_EQ(wide.FindChar(0x141), 2);
    EXPECT_EQ(wide.FindChar('b', 2), 4);
    EXPECT_EQ(wide.RFindChar('a'), 3);
    EXPECT_EQ(wide.RFindChar('a', 2), 0);
    // A start beyond the end counts as the last character.
    EXPECT_EQ(wide.RFindChar('a', 1000), 3);
    EXPECT_EQ(wide.RFindChar('z', -1), -1);
    EXPECT_EQ(DualString().RFindChar('a'), -1);
}

TEST(DualString, EraseEverythingLeavesEmptyNarrow)
{
    DualString wide = WideAb();
    wide.Erase(0, -1);
    EXPECT_TRUE(wide.Empty());
    EXPECT_FALSE(wide.IsWide());

    DualString middle = WideAb() + "cd";
    // This removes 'b' and U+0141. What remains would fit in bytes, but Erase returns to the
    // narrow form only when nothing is left.
    middle.Erase(1, 2);
    EXPECT_TRUE(middle.IsWide());
    EXPECT_EQ(middle, "acd");

    DualString tail("abcdef");
    tail.Erase(2);
    EXPECT_EQ(tail, "ab");
    tail.Erase(5, 1);
    EXPECT_EQ(tail, "ab") << "a position past the end erases nothing";
}

TEST(DualString, CountCopiesOfACharacter)
{
    // The count comes first and the character second; both are integers, so the compiler would not
    // notice a swap.
    DualString euros(3, 0x20AC);
    EXPECT_TRUE(euros.IsWide());
    EXPECT_EQ(euros.Length(), 3);
    EXPECT_EQ(euros.CharAt(2), 0x20AC);

    DualString zs(3, 'z');
    EXPECT_FALSE(zs.IsWide());
    EXPECT_EQ(zs.Bytes(), "zzz");

    EXPECT_TRUE(DualString(0, 0x20AC).Empty());
}

TEST(DualString, AppendFollowsTheWiderSide)
{
    DualString narrowThenWide("x");
    narrowThenWide.Append(WideAb());
    EXPECT_TRUE(narrowThenWide.IsWide());
    EXPECT_EQ(narrowThenWide.Length(), 4);
    EXPECT_EQ(narrowThenWide.CharAt(3), 0x141);

    DualString wideThenNarrow = WideAb();
    wideThenNarrow.Append(DualString("\xE9"));
    wideThenNarrow.Append(std::string("c"));
    wideThenNarrow.Append("d");
    EXPECT_EQ(wideThenNarrow.Length(), 6);
    EXPECT_EQ(wideThenNarrow.CharAt(3), 0xE9);
    EXPECT_EQ(wideThenNarrow.CharAt(5), 'd');

    DualString self = WideAb();
    // Source and destination are the same object, so the text being read must survive the growth
    // of its own storage.
    self.Append(self);
    EXPECT_EQ(self.Length(), 6);
    EXPECT_EQ(self.CharAt(5), 0x141);

    EXPECT_EQ(DualString("ab") + "cd", "abcd");
    EXPECT_FALSE((DualString("ab") + "cd").IsWide());
}

TEST(DualString, SetCharAtWidensOnlyForCharactersOf256OrMore)
{
    DualString text("abc");
    // -1 is below 256 and therefore does not widen the string.
    text.SetCharAt(1, -1);
    EXPECT_FALSE(text.IsWide());
    EXPECT_EQ(text.CharAt(1), 0xFF) << "a negative value keeps its low 8 bits";

    text.SetCharAt(2, 0x20AC);
    EXPECT_TRUE(text.IsWide());
    EXPECT_EQ(text.CharAt(0), 'a');
    EXPECT_EQ(text.CharAt(1), 0xFF);
    EXPECT_EQ(text.CharAt(2), 0x20AC);

    text.SetCharAt(0, 0x12345);
    EXPECT_EQ(text.CharAt(0), 0x2345) << "a wide string stores the low 16 bits";
}

TEST(DualString, ReverseUpperAndResizeWorkOnCharacters)
{
    DualString wide = WideAb();
    // Whole characters are swapped. Reversing the six stored bytes would turn 41 01 into 01 41,
    // which is the character 0x4101.
    wide.Reverse();
    EXPECT_EQ(wide.CharAt(0), 0x141);
    EXPECT_EQ(wide.CharAt(1), 'b');
    EXPECT_EQ(wide.CharAt(2), 'a');
    wide.ToUpper();
    EXPECT_EQ(wide.CharAt(0), 0x141);
    EXPECT_EQ(wide.CharAt(2), 'A');

    DualString narrow("ab\xE9z");
    narrow.Reverse();
    narrow.ToUpper();
    // The literal is split because a hex escape takes in all hex digits that follow, so "\xE9BA"
    // would be read as one escape.
    EXPECT_EQ(narrow.Bytes(), "Z\xE9" "BA");

    // Resize counts characters and fills new ones with zero. The single character left by
    // Resize(1) is U+0141; at length 0 the string turns narrow.
    wide.Resize(5);
    EXPECT_EQ(wide.Length(), 5);
    EXPECT_EQ(wide.CharAt(4), 0);
    wide.Resize(1);
    EXPECT_EQ(wide.Length(), 1);
    EXPECT_TRUE(wide.IsWide());
    wide.Resize(0);
    EXPECT_FALSE(wide.IsWide());
}

TEST(DualString, ByteConstructorsKeepWholeUnits)
{
    const std::string source("a\0b\0c", 5);
    DualString all(source, 0, -1, true);
    EXPECT_TRUE(all.IsWide());
    EXPECT_EQ(all.Length(), 2) << "the odd last byte is dropped";
    EXPECT_EQ(all, "ab");

    // Start and count are in bytes even for wide data: skipping 2 bytes and taking 2 gives the
    // second unit, 'b'.
    DualString part(source, 2, 2, true);
    EXPECT_EQ(part, "b");
    EXPECT_TRUE(DualString(source, 9, 1, false).Empty());

    const unsigned char raw[] = {0x41, 0x01, 0x62};
    // 41 01 forms the unit 0x141 and the third byte has no partner, so it is dropped. Read as
    // narrow data, the same bytes give three characters.
    DualString fromBytes(raw, 3, true);
    EXPECT_EQ(fromBytes.Length(), 1);
    EXPECT_EQ(fromBytes.CharAt(0), 0x141);
    EXPECT_EQ(DualString(raw, 3, false).Length(), 3);
}

TEST(DualString, EmptyConstantIsEmptyAndNarrow)
{
    EXPECT_TRUE(EmptyDualString.Empty());
    EXPECT_FALSE(EmptyDualString.IsWide());
}

} // namespace
} // namespace Vorn
