#include "VornAppFramework/base/Formatting.h"

#include "VornAppFramework/base/AsciiCase.h"

#include <algorithm>
#include <cstdio>
#include <cwctype>

namespace Vorn {

uint16_t ThousandsSeparator = ',';

int HexDigitValue(int ch)
{
    if (ch >= '0' && ch <= '9')
        return ch - '0';
    if (ch >= 'A' && ch <= 'F')
        return ch - 'A' + 10;
    if (ch >= 'a' && ch <= 'f')
        return ch - 'a' + 10;
    return -1;
}

namespace {

constexpr int FirstBufferSize = 160;
// The buffer doubles while it is below this, so the largest buffer has 1,310,720 bytes.
constexpr int GrowLimit = 1000000;

bool IsNarrowSpace(char byte)
{
    return byte == ' ' || byte == '\t' || byte == '\n' || byte == '\v' || byte == '\f' || byte == '\r';
}

// vsnprintf always writes a terminating NUL, so a result fits only when it is shorter than the
// buffer. The text of a try is kept only when it fits, hence a result of exactly the buffer size
// goes on to the next, doubled buffer. Output that would not fit even the last buffer is cut to
// it (its final byte holds the NUL).
std::string FormatBytes(const char* format, va_list args)
{
    char firstBuffer[FirstBufferSize];
    va_list firstArgs;
    va_copy(firstArgs, args);
    int result = std::vsnprintf(firstBuffer, sizeof firstBuffer, format, firstArgs);
    va_end(firstArgs);
    // A negative result is a formatting error (a bad conversion), never "too small": retrying
    // with larger buffers cannot help.
    if (result < 0)
        return std::string();
    if (result < FirstBufferSize)
        return std::string(firstBuffer, static_cast<size_t>(result));

    // The first try told us the length, so go straight to the doubled size that holds it.
    int size = FirstBufferSize;
    while (result >= size && size < GrowLimit)
        size *= 2;
    std::string text(static_cast<size_t>(size), '\0');
    va_list retryArgs;
    va_copy(retryArgs, args);
    result = std::vsnprintf(text.data(), text.size(), format, retryArgs);
    va_end(retryArgs);
    if (result < 0)
        return std::string();
    text.resize(static_cast<size_t>(std::min(result, size - 1)));
    return text;
}

template <typename CharAt>
bool ParseInt(int length, CharAt charAt, int& out)
{
    out = 0;
    if (length == 0)
        return false;
    bool negative = charAt(0) == '-';
    // Unsigned so that overflow wraps, as the value is defined to, without undefined behaviour.
    uint32_t value = 0;
    uint32_t base = 10;
    for (int i = negative ? 1 : 0; i < length; ++i) {
        int ch = charAt(i);
        int digit = base == 16 ? HexDigitValue(ch) : (ch >= '0' && ch <= '9' ? ch - '0' : -1);
        if (digit >= 0) {
            value = value * base + static_cast<uint32_t>(digit);
        } else if ((ch == 'x' || ch == 'X') && i == 1 && value == 0) {
            base = 16;
        } else {
            return false;
        }
    }
    if (negative)
        value = 0u - value;
    out = static_cast<int>(value);
    return true;
}

} // namespace

DualString FormatStringArgs(const char* format, va_list args)
{
    return DualString(FormatBytes(format, args));
}

DualString FormatString(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    DualString text = FormatStringArgs(format, args);
    va_end(args);
    return text;
}

DualString FormatIntString(int value)
{
    return FormatString("%d", value);
}

std::string FormatStringArgsNarrow(const char* format, va_list args)
{
    return FormatBytes(format, args);
}

std::string FormatStringNarrow(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::string text = FormatBytes(format, args);
    va_end(args);
    return text;
}

DualString FormatThousands(int value)
{
    if (value == 0)
        return DualString("0");
    // The magnitude in unsigned arithmetic, so the most negative int has one too.
    uint32_t magnitude = value < 0 ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
    DualString digits;
    for (int k = 0; magnitude != 0; ++k) {
        if (k != 0 && k % 3 == 0 && ThousandsSeparator != 0)
            digits.AppendChar(ThousandsSeparator);
        digits.AppendChar(static_cast<int>('0' + magnitude % 10));
        magnitude /= 10;
    }
    digits.Reverse();
    return value < 0 ? DualString("-") + digits : digits;
}

std::string FormatThousandsNarrow(int value)
{
    return FormatThousands(value).ToNarrowString();
}

DualString UpperCase(const DualString& text)
{
    DualString copy(text);
    copy.ToUpper();
    return copy;
}

DualString Trim(const DualString& text)
{
    auto isSpace = [&text](int index) { return std::iswspace(static_cast<wint_t>(text.CharAt(index))) != 0; };
    int first = 0;
    int last = text.Length() - 1;
    while (first <= last && isSpace(first))
        ++first;
    while (last >= first && isSpace(last))
        --last;
    if (first > last)
        return DualString();
    return text.Substr(first, last - first + 1);
}

std::string UpperCaseNarrow(const std::string& text)
{
    std::string result(text);
    for (char& byte : result)
        byte = static_cast<char>(UpperAscii(static_cast<unsigned char>(byte)));
    return result;
}

std::string LowerCaseNarrow(const std::string& text)
{
    std::string result(text);
    for (char& byte : result)
        byte = static_cast<char>(LowerAscii(static_cast<unsigned char>(byte)));
    return result;
}

std::string TrimNarrow(const std::string& text)
{
    size_t first = 0;
    size_t end = text.size();
    while (first < end && IsNarrowSpace(text[first]))
        ++first;
    while (end > first && IsNarrowSpace(text[end - 1]))
        --end;
    return text.substr(first, end - first);
}

bool StringToInt(const DualString& text, int& out)
{
    return ParseInt(text.Length(), [&text](int i) { return text.CharAt(i); }, out);
}

bool StringToIntNarrow(const std::string& text, int& out)
{
    return ParseInt(static_cast<int>(text.size()),
                    [&text](int i) { return ByteAt(text.data(), static_cast<size_t>(i)); }, out);
}

bool StringToDouble(const DualString& text, double& out)
{
    out = 0;
    int length = text.Length();
    if (length == 0)
        return false;
    bool negative = text.CharAt(0) == '-';
    int i = negative ? 1 : 0;
    double value = 0;
    for (; i < length; ++i) {
        int ch = text.CharAt(i);
        if (ch == '.') {
            ++i;
            break;
        }
        if (ch < '0' || ch > '9')
            return false;
        value = value * 10 + (ch - '0');
    }
    // Digit by digit in double precision: this accumulation is the defined result.
    double factor = 0.1;
    for (; i < length; ++i) {
        int ch = text.CharAt(i);
        if (ch < '0' || ch > '9')
            return false;
        value += (ch - '0') * factor;
        factor /= 10;
    }
    out = negative ? -value : value;
    return true;
}

bool HexToUInt(const std::string& text, uint32_t& out)
{
    out = 0;
    uint32_t value = 0;
    size_t count = text.size();
    for (size_t i = 0; i < count; ++i) {
        int digit = HexDigitValue(ByteAt(text.data(), i));
        if (digit < 0)
            return false;
        // Each digit weighs 16 to the power of the digits after it; past eight digits the
        // shift wraps modulo 32, as 32-bit shifts do.
        uint32_t shift = static_cast<uint32_t>((count - 1 - i) * 4 % 32);
        value += static_cast<uint32_t>(digit) << shift;
    }
    out = value;
    return true;
}

int StrFindNoCase(const char* text, const char* pattern)
{
    if (text == nullptr || pattern == nullptr || text[0] == '\0')
        return -1;
    for (size_t start = 0; text[start] != '\0'; ++start) {
        size_t j = 0;
        while (pattern[j] != '\0' && LowerAscii(ByteAt(text, start + j)) == LowerAscii(ByteAt(pattern, j)))
            ++j;
        if (pattern[j] == '\0')
            return static_cast<int>(start);
    }
    return -1;
}

bool StrPrefixNoCase(const char* a, const char* b, int n)
{
    for (size_t i = 0; static_cast<long long>(i) < n; ++i) {
        int x = LowerAscii(ByteAt(a, i));
        int y = LowerAscii(ByteAt(b, i));
        if (x == 0)
            return y == 0;
        if (y == 0)
            return true;
        if (x != y)
            return false;
    }
    return true;
}

int DecodeUTF8Char(const uint8_t*& cursor, int available, uint16_t& out)
{
    if (cursor == nullptr || available <= 0)
        return 0;
    const uint8_t* bytes = cursor;
    uint32_t lead = bytes[0];
    if (lead < 0x80) {
        out = static_cast<uint16_t>(lead);
        ++cursor;
        return 1;
    }
    if ((lead & 0xC0) != 0xC0)
        return 0;

    // Mask index k is the number of continuation bytes: 0xE0 matches 110xxxxx, 0xF0 1110xxxx ...
    static constexpr uint32_t Masks[] = {0xC0, 0xE0, 0xF0, 0xF8, 0xFC};
    int continuations = -1;
    for (int k = 0; k < 5; ++k) {
        uint32_t mask = Masks[k];
        if ((lead & mask) == ((mask << 1) & mask)) {
            continuations = k;
            break;
        }
    }
    if (continuations <= 0)
        return 0;
    uint32_t value = lead & ~Masks[continuations] & 0xFF;
    for (int k = 1; k <= continuations; ++k) {
        if (k >= available)
            return 0;
        uint32_t byte = bytes[k];
        if ((byte & 0xC0) != 0x80)
            return 0;
        value = value * 64 + (byte & 0x3F);
    }

    // Overlong forms: the value would have fitted a shorter sequence.
    uint32_t second = bytes[1];
    bool overlong = false;
    switch (continuations) {
    case 1: overlong = (lead & 0x3E) == 0; break;
    case 2: overlong = (lead & 0x1F) == 0 && (second & 0x20) == 0; break;
    case 3: overlong = (lead & 0x0F) == 0 && (second & 0x30) == 0; break;
    default: overlong = (lead & 0x07) == 0 && (second & 0x38) == 0; break;
    }
    if (overlong)
        return 0;
    if ((value >= 0xD800 && value <= 0xDFFF) || value == 0xFFFE || value == 0xFFFF)
        return 0;

    // One unit cannot hold a character beyond the basic plane: it stands as the replacement
    // character rather than as some unrelated character made of its low bits.
    out = value > 0xFFFF ? uint16_t{0xFFFD} : static_cast<uint16_t>(value);
    cursor += continuations + 1;
    return continuations + 1;
}

void OutputDebug(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::string text = FormatBytes(format, args);
    va_end(args);
    if (text.empty() || text.back() != '\n')
        text.push_back('\n');
    std::fwrite(text.data(), 1, text.size(), stderr);
}

} // namespace Vorn
