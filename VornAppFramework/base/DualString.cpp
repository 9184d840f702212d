/*
 * Stores text in a single byte string plus a flag that says how to read it: narrow text uses one
 * byte per character, wide text two bytes per unit with the low byte first. Text stays narrow
 * until an operation brings in a value of 256 or more, or another wide string, and then the whole
 * content is widened in place. Positions, lengths and counts are in characters whichever form is
 * in use, except in the constructors that take raw data, which count bytes. Clearing or assigning
 * narrow text returns the object to the narrow form, while narrowing explicitly loses whatever
 * does not fit in a byte.
 */
#include "VornAppFramework/base/DualString.h"

#include "VornAppFramework/base/AsciiCase.h"

#include <algorithm>
#include <utility>

namespace Vorn {

const DualString EmptyDualString;

namespace {

// The first value that no longer fits in one byte; reaching it is what forces the wide form.
constexpr int UnitLimit = 256;

size_t ToSize(int value)
{
    return value > 0 ? static_cast<size_t>(value) : 0;
}

int ToInt(size_t value)
{
    return static_cast<int>(value);
}

} // namespace

DualString::DualString(const char* text)
    : bytes(text != nullptr ? text : "")
{
}

DualString::DualString(const std::string& text)
    : bytes(text)
{
}

DualString::DualString(std::string&& text)
    : bytes(std::move(text))
{
}

// Here pos and count are bytes, even for wide data. A negative count takes everything from pos on,
// and a pos outside the text gives an empty string.
DualString::DualString(const std::string& text, int pos, int count, bool isWide)
    : wide(isWide)
{
    size_t start = ToSize(pos);
    if (pos >= 0 && start < text.size())
        bytes = text.substr(start, count < 0 ? std::string::npos : static_cast<size_t>(count));
    // Wide content must hold whole two-byte units, since Length halves the byte count and CharAt
    // reads pairs: 5 bytes become 4, which is 2 units.
    if (wide && bytes.size() % 2 != 0)
        bytes.pop_back();
}

DualString::DualString(const void* data, int length, bool isWide)
    : wide(isWide)
{
    if (data != nullptr && length > 0)
        bytes.assign(static_cast<const char*>(data), static_cast<size_t>(length));
    if (wide && bytes.size() % 2 != 0)
        bytes.pop_back();
}

// Repeats ch count times. The string stays narrow when ch is below 256, otherwise it is widened
// while still empty and filled unit by unit.
DualString::DualString(int count, int ch)
{
    if (count <= 0)
        return;
    if (ch < UnitLimit) {
        bytes.assign(static_cast<size_t>(count), static_cast<char>(ch));
        return;
    }
    Widen(count);
    for (int i = 0; i < count; ++i)
        AppendChar(ch);
}

DualString& DualString::operator=(const char* text)
{
    bytes = text != nullptr ? text : "";
    wide = false;
    return *this;
}

DualString& DualString::operator=(const std::string& text)
{
    bytes = text;
    wide = false;
    return *this;
}

// Reads up to the zero unit and picks the form from the content: units 0x41, 0x42 are stored as
// two narrow bytes, while 0x41, 0x20AC become the four bytes 41 00 AC 20. A null pointer gives an
// empty narrow string.
void DualString::AssignWide(const uint16_t* units)
{
    size_t count = 0;
    bool needsWide = false;
    if (units != nullptr) {
        for (; units[count] != 0; ++count)
            needsWide = needsWide || units[count] >= UnitLimit;
    }
    bytes.clear();
    wide = needsWide;
    bytes.reserve(needsWide ? count * 2 : count);
    for (size_t i = 0; i < count; ++i) {
        bytes.push_back(static_cast<char>(units[i] & 0xFF));
        if (needsWide)
            bytes.push_back(static_cast<char>(units[i] >> 8));
    }
}

int DualString::Length() const
{
    return ToInt(wide ? bytes.size() / 2 : bytes.size());
}

int DualString::CharAt(int index) const
{
    // Out-of-range positions read as 0, so a 0 result can also be a real zero character inside the
    // text.
    if (index < 0 || index >= Length())
        return 0;
    size_t i = static_cast<size_t>(index);
    if (!wide)
        return ByteAt(bytes.data(), i);
    return ByteAt(bytes.data(), 2 * i) | ByteAt(bytes.data(), 2 * i + 1) << 8;
}

void DualString::SetCharAt(int index, int ch)
{
    if (index < 0 || index >= Length())
        return;
    size_t i = static_cast<size_t>(index);
    if (!wide && ch < UnitLimit) {
        bytes[i] = static_cast<char>(ch);
        return;
    }
    // One large character widens the entire string. The index stays valid because it counts
    // characters, and only the byte offset doubles.
    Widen();
    bytes[2 * i] = static_cast<char>(ch & 0xFF);
    bytes[2 * i + 1] = static_cast<char>((ch >> 8) & 0xFF);
}

int DualString::Find(const char* text, int start) const
{
    int length = Length();
    if (start < 0)
        start = 0;
    // A start at or past the end finds nothing, not even an empty text.
    if (start >= length)
        return -1;
    if (!wide) {
        size_t found = bytes.find(text, static_cast<size_t>(start));
        return found == std::string::npos ? -1 : ToInt(found);
    }
    for (int p = start; p < length; ++p) {
        size_t j = 0;
        // Each byte of text is matched against a whole unit, so a unit of 256 or more never
        // matches. Reaching the end of text means a full match.
        while (text[j] != '\0' && p + ToInt(j) < length && CharAt(p + ToInt(j)) == ByteAt(text, j))
            ++j;
        if (text[j] == '\0')
            return p;
    }
    return -1;
}

int DualString::FindChar(int ch, int start) const
{
    if (start < 0)
        start = 0;
    if (!wide) {
        // Without this check the cast to char would keep only the low byte, and a search for 0x141
        // would find 'A' (0x41).
        if (ch < 0 || ch >= UnitLimit)
            return -1;
        size_t found = bytes.find(static_cast<char>(ch), static_cast<size_t>(start));
        return found == std::string::npos ? -1 : ToInt(found);
    }
    for (int i = start, length = Length(); i < length; ++i) {
        if (CharAt(i) == ch)
            return i;
    }
    return -1;
}

int DualString::RFindChar(int ch, int start) const
{
    int length = Length();
    if (length == 0)
        return -1;
    // The start is read as unsigned, so -1 (and any negative value) means the last character.
    size_t from = std::min(static_cast<size_t>(static_cast<unsigned>(start)), static_cast<size_t>(length - 1));
    if (!wide) {
        if (ch < 0 || ch >= UnitLimit)
            return -1;
        size_t found = bytes.rfind(static_cast<char>(ch), from);
        return found == std::string::npos ? -1 : ToInt(found);
    }
    for (int i = ToInt(from); i >= 0; --i) {
        if (CharAt(i) == ch)
            return i;
    }
    return -1;
}

// Only the sign of the result is meaningful. When either side is wide the comparison goes unit by
// unit, so the same characters compare equal whichever form holds them.
int DualString::Compare(const DualString& other) const
{
    if (!wide && !other.wide)
        return bytes.compare(other.bytes);
    int length = Length();
    int otherLength = other.Length();
    for (int i = 0, n = std::min(length, otherLength); i < n; ++i) {
        int diff = CharAt(i) - other.CharAt(i);
        if (diff != 0)
            return diff;
    }
    return length - otherLength;
}

int DualString::Compare(const char* text) const
{
    if (!wide)
        return bytes.compare(text);
    int length = Length();
    for (int i = 0; i < length; ++i) {
        int textChar = ByteAt(text, static_cast<size_t>(i));
        if (textChar == 0)
            return length - i;
        int diff = CharAt(i) - textChar;
        if (diff != 0)
            return diff;
    }
    // Reached only after length non-zero bytes of text matched, so text[length] is at most its
    // terminator. Anything left there makes text the longer one.
    return text[length] == '\0' ? 0 : -1;
}

int DualString::CompareNoCase(const DualString& other) const
{
    if (wide || other.wide) {
        int length = Length();
        int otherLength = other.Length();
        for (int i = 0, n = std::min(length, otherLength); i < n; ++i) {
            int diff = LowerAscii(CharAt(i)) - LowerAscii(other.CharAt(i));
            if (diff != 0)
                return diff;
        }
        return length - otherLength;
    }
    // Both narrow: compared as NUL-terminated texts, as the C library's case-insensitive compare.
    const char* a = bytes.c_str();
    const char* b = other.bytes.c_str();
    for (size_t i = 0;; ++i) {
        int x = LowerAscii(ByteAt(a, i));
        int y = LowerAscii(ByteAt(b, i));
        if (x != y || x == 0)
            return x - y;
    }
}

// Tests whether the characters from start on, at most count of them, begin with text. On
// "main.pak" with start 5 and count 3, both "pak" and "pa" give 0, while "pakx" runs out of range
// and gives -120, the negated 'x'.
int DualString::CompareRange(int start, int count, const char* text) const
{
    int length = Length();
    if (start < 0 || start > length)
        return -1;
    // Added in 64 bits so that a very large count cannot overflow before it is cut to the length.
    long long end = std::min(static_cast<long long>(length), static_cast<long long>(start) + count);
    size_t j = 0;
    for (long long i = start;; ++i, ++j) {
        int textChar = ByteAt(text, j);
        if (textChar == 0)
            return 0;
        if (i >= end)
            return -textChar;
        int diff = CharAt(static_cast<int>(i)) - textChar;
        if (diff != 0)
            return diff;
    }
}

void DualString::Append(const DualString& other)
{
    // Both sides must have the same form before raw bytes are joined, so this string is widened
    // first. In the opposite case the narrow bytes are expanded one by one.
    if (other.wide) {
        Widen();
        bytes.append(other.bytes);
    } else if (wide) {
        Append(other.bytes);
    } else {
        bytes.append(other.bytes);
    }
}

void DualString::Append(const std::string& text)
{
    if (!wide) {
        bytes.append(text);
        return;
    }
    bytes.reserve(bytes.size() + text.size() * 2);
    for (char byte : text) {
        bytes.push_back(byte);
        // The zero is the high byte that turns a narrow character into a unit.
        bytes.push_back('\0');
    }
}

void DualString::Append(const char* text)
{
    if (text == nullptr)
        return;
    if (!wide) {
        bytes.append(text);
        return;
    }
    Append(std::string(text));
}

void DualString::AppendChar(int ch)
{
    if (!wide && ch < UnitLimit) {
        bytes.push_back(static_cast<char>(ch));
        return;
    }
    // Asks for room for one more unit; does nothing when the string is already wide. Only the low
    // 16 bits of ch are kept.
    Widen(1);
    bytes.push_back(static_cast<char>(ch & 0xFF));
    bytes.push_back(static_cast<char>((ch >> 8) & 0xFF));
}

void DualString::Erase(int pos, int count)
{
    // Erasing everything this way also returns to the narrow form; other erasures keep the current
    // one, even if nothing wide remains.
    if (pos == 0 && count == -1) {
        Clear();
        return;
    }
    int length = Length();
    if (pos < 0 || pos >= length)
        return;
    size_t unit = wide ? 2 : 1;
    size_t remove = count < 0 ? std::string::npos : static_cast<size_t>(count) * unit;
    bytes.erase(static_cast<size_t>(pos) * unit, remove);
}

void DualString::Clear()
{
    bytes.clear();
    wide = false;
}

void DualString::Resize(int n)
{
    if (n <= 0) {
        Clear();
        return;
    }
    // Growth is filled with zero characters, and n is doubled for wide text to stay on whole
    // units.
    bytes.resize(static_cast<size_t>(n) * (wide ? 2 : 1), '\0');
}

void DualString::Reserve(int n)
{
    bytes.reserve(ToSize(n) * (wide ? 2 : 1));
}

void DualString::Reverse()
{
    if (!wide) {
        std::reverse(bytes.begin(), bytes.end());
        return;
    }
    // Swaps whole units and keeps the byte order inside each. j is one past the right-hand unit:
    // with 3 units, 0 and 2 are swapped, then i = 1 and j = 2 end the loop.
    for (size_t i = 0, j = bytes.size() / 2; i + 1 < j; ++i, --j) {
        std::swap(bytes[2 * i], bytes[2 * (j - 1)]);
        std::swap(bytes[2 * i + 1], bytes[2 * (j - 1) + 1]);
    }
}

void DualString::ToUpper()
{
    if (!wide) {
        for (char& byte : bytes)
            byte = static_cast<char>(UpperAscii(static_cast<unsigned char>(byte)));
        return;
    }
    for (int i = 0, length = Length(); i < length; ++i)
        SetCharAt(i, UpperAscii(CharAt(i)));
}

// Lossy: each unit of 256 or more becomes '?', and widening again does not bring it back.
void DualString::Narrow()
{
    if (!wide)
        return;
    size_t count = bytes.size() / 2;
    // Byte i never overtakes unit i, which starts at byte 2i, so the copy can go forward in place.
    for (size_t i = 0; i < count; ++i) {
        int unit = ByteAt(bytes.data(), 2 * i) | ByteAt(bytes.data(), 2 * i + 1) << 8;
        bytes[i] = unit < UnitLimit ? static_cast<char>(unit) : '?';
    }
    bytes.resize(count);
    wide = false;
}

// Gives each byte a zero high byte, so 41 42 becomes 41 00 42 00. The extra units only reserve
// capacity for a following append and do not change the length.
void DualString::Widen(int extra)
{
    if (wide)
        return;
    size_t count = bytes.size();
    wide = true;
    bytes.reserve((count + ToSize(extra)) * 2);
    bytes.resize(count * 2, '\0');
    // From the end down, so every byte is read before a unit is written over it.
    for (size_t i = count; i-- > 0;) {
        bytes[2 * i] = bytes[i];
        bytes[2 * i + 1] = '\0';
    }
}

// Hands out the internal buffer itself, so edits through the reference change this string. They
// must treat it as one byte per character, which holds only until something widens it again.
std::string& DualString::NarrowInPlace()
{
    Narrow();
    return bytes;
}

DualString DualString::Substr(int start, int count) const
{
    long long length = Length();
    long long first = std::max(start, 0);
    // Only -1 means "to the end"; another negative count puts end before first and gives an empty
    // string.
    long long end = count == -1 ? length : std::min(length, first + count);
    if (first >= end)
        return DualString();
    if (!wide)
        return DualString(bytes.substr(static_cast<size_t>(first), static_cast<size_t>(end - first)));
    // Rebuilt through AppendChar, so a piece of a wide string comes out narrow when its characters
    // all fit in a byte.
    DualString result;
    for (long long i = first; i < end; ++i)
        result.AppendChar(CharAt(static_cast<int>(i)));
    return result;
}

std::string DualString::ToNarrowString() const
{
    if (!wide)
        return bytes;
    // Narrows a copy, leaving this string and its wide characters untouched.
    DualString copy(*this);
    return std::move(copy.NarrowInPlace());
}

// Leaves this string wide. The result points into a buffer owned by the object: later edits to the
// text do not reach it, and the next call refills it and may move it.
const uint16_t* DualString::WideCStr()
{
    Widen();
    size_t count = bytes.size() / 2;
    wideUnits.resize(count + 1);
    for (size_t i = 0; i < count; ++i)
        wideUnits[i] = static_cast<uint16_t>(ByteAt(bytes.data(), 2 * i) | ByteAt(bytes.data(), 2 * i + 1) << 8);
    wideUnits[count] = 0;
    return wideUnits.data();
}

DualString DualString::operator+(const DualString& other) const
{
    DualString result(*this);
    result.Append(other);
    return result;
}

DualString DualString::operator+(const char* text) const
{
    DualString result(*this);
    result.Append(text);
    return result;
}

} // namespace Vorn
