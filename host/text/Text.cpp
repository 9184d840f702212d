/*
 * Converts strings between UTF-8, UTF-16 and Latin-1. UTF-8 and UTF-16 input goes through a
 * decoder that passes one code point at a time to a sink, and the sink appends it in the target
 * encoding. Latin-1 input needs no decoder, because each byte already is its code point. Malformed
 * input does not stop a conversion: the decoder passes on a replacement character, which the sink
 * encodes like any other.
 */
#include "host/text/Text.h"

#include <cstdint>

namespace Vorn::host {

namespace {

constexpr char32_t ReplacementCharacter = 0xFFFD;

// Calls sink(code point) for every character; see Utf8ToUtf16 for the treatment of invalid input.
template<typename Sink>
void DecodeUtf8(const std::string& utf8, Sink sink)
{
    const size_t length = utf8.size();
    size_t i = 0;
    while (i < length) {
        const auto lead = static_cast<uint8_t>(utf8[i]);
        if (lead < 0x80) {
            sink(char32_t { lead });
            ++i;
            continue;
        }
        // Sequence length and the range of the second byte (Unicode table 3-7, well-formed
        // UTF-8): the narrow second-byte ranges exclude overlong forms, surrogates and values
        // above U+10FFFF.
        size_t sequenceLength = 0;
        // The full continuation range; only the leads E0, ED, F0 and F4 narrow it below.
        uint8_t secondLow = 0x80;
        uint8_t secondHigh = 0xBF;
        if (lead >= 0xC2 && lead <= 0xDF) {
            sequenceLength = 2;
        } else if (lead == 0xE0) {
            sequenceLength = 3;
            secondLow = 0xA0;
        } else if (lead == 0xED) {
            sequenceLength = 3;
            secondHigh = 0x9F;
        } else if (lead >= 0xE1 && lead <= 0xEF) {
            sequenceLength = 3;
        } else if (lead == 0xF0) {
            sequenceLength = 4;
            secondLow = 0x90;
        } else if (lead >= 0xF1 && lead <= 0xF3) {
            sequenceLength = 4;
        } else if (lead == 0xF4) {
            sequenceLength = 4;
            secondHigh = 0x8F;
        } else {
            // Lands here for stray continuation bytes (80..BF), for C0 and C1, which could only
            // begin overlong forms, and for F5..FF. Only this one byte is consumed.
            sink(ReplacementCharacter);
            ++i;
            continue;
        }
        // Keeps the payload bits of the lead byte: for three bytes the mask is 0xFF >> 4 = 0x0F.
        // E2 82 AC starts with 2, then grows to 0x82 and 0x20AC.
        char32_t codePoint = lead & (0xFFu >> (sequenceLength + 1));
        size_t next = i + 1;
        bool complete = true;
        for (size_t k = 1; k < sequenceLength; ++k) {
            if (next >= length) {
                complete = false;
                break;
            }
            const auto unit = static_cast<uint8_t>(utf8[next]);
            const uint8_t low = k == 1 ? secondLow : uint8_t { 0x80 };
            const uint8_t high = k == 1 ? secondHigh : uint8_t { 0xBF };
            // Leaves next on the offending byte, so E2 82 41 yields one U+FFFD and then 'A'.
            if (unit < low || unit > high) {
                complete = false;
                break;
            }
            codePoint = (codePoint << 6) | (unit & 0x3Fu);
            ++next;
        }
        // An incomplete sequence is replaced as a whole; the byte that broke it starts afresh.
        sink(complete ? codePoint : ReplacementCharacter);
        // next is at least i + 1 here, so the loop advances even when the second byte was
        // rejected.
        i = next;
    }
}

template<typename Sink>
void DecodeUtf16(const std::u16string& units, Sink sink)
{
    const size_t length = units.size();
    for (size_t i = 0; i < length; ++i) {
        const char16_t unit = units[i];
        // The i + 1 < length test comes before the look ahead; a high surrogate that ends the
        // string falls through to the replacement branch.
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < length && units[i + 1] >= 0xDC00
            && units[i + 1] <= 0xDFFF) {
            // Each half carries ten bits above 0x10000: D83D DE00 gives 0x10000 + (0x3D << 10) +
            // 0x200 = 0x1F600.
            sink(0x10000 + ((char32_t { unit } - 0xD800) << 10) + (char32_t { units[i + 1] } - 0xDC00));
            ++i;
        } else if (unit >= 0xD800 && unit <= 0xDFFF) {
            sink(ReplacementCharacter);
        } else {
            sink(char32_t { unit });
        }
    }
}

// Expects a code point up to U+10FFFF that is no surrogate, which the callers here ensure; nothing
// is checked. U+00E9 takes the two-byte branch and becomes C3 A9.
void AppendUtf8(std::string& out, char32_t codePoint)
{
    if (codePoint < 0x80) {
        out += static_cast<char>(codePoint);
    } else if (codePoint < 0x800) {
        out += static_cast<char>(0xC0 | (codePoint >> 6));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else if (codePoint < 0x10000) {
        out += static_cast<char>(0xE0 | (codePoint >> 12));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (codePoint >> 18));
        out += static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    }
}

void AppendUtf16(std::u16string& out, char32_t codePoint)
{
    if (codePoint < 0x10000) {
        out += static_cast<char16_t>(codePoint);
    } else {
        // Leaves a 20-bit value to split in two: 0x1F600 gives 0xF600, whose upper ten bits make
        // D83D and lower ten DE00.
        const char32_t offset = codePoint - 0x10000;
        out += static_cast<char16_t>(0xD800 + (offset >> 10));
        out += static_cast<char16_t>(0xDC00 + (offset & 0x3FF));
    }
}

char ToLatin1(char32_t codePoint)
{
    return codePoint <= 0xFF ? static_cast<char>(static_cast<uint8_t>(codePoint)) : '?';
}

} // namespace

std::u16string Utf8ToUtf16(const std::string& utf8)
{
    std::u16string out;
    // Enough for the whole result: no UTF-8 sequence, valid or replaced, yields more UTF-16 units
    // than it has bytes.
    out.reserve(utf8.size());
    DecodeUtf8(utf8, [&out](char32_t codePoint) { AppendUtf16(out, codePoint); });
    return out;
}

std::string Utf16ToUtf8(const std::u16string& units)
{
    std::string out;
    // Only a lower bound, since a unit from U+0080 up can need two or three bytes; the string
    // grows as required.
    out.reserve(units.size());
    DecodeUtf16(units, [&out](char32_t codePoint) { AppendUtf8(out, codePoint); });
    return out;
}

std::string Latin1ToUtf8(const std::string& latin1)
{
    std::string out;
    out.reserve(latin1.size());
    // The cast to uint8_t matters where char is signed: 0xE9 would otherwise be negative and widen
    // to a huge code point.
    for (const char byte : latin1)
        AppendUtf8(out, char32_t { static_cast<uint8_t>(byte) });
    return out;
}

std::string Utf8ToLatin1(const std::string& utf8)
{
    std::string out;
    out.reserve(utf8.size());
    DecodeUtf8(utf8, [&out](char32_t codePoint) { out += ToLatin1(codePoint); });
    return out;
}

std::u16string Latin1ToUtf16(const std::string& latin1)
{
    std::u16string out;
    out.reserve(latin1.size());
    for (const char byte : latin1)
        out += static_cast<char16_t>(static_cast<uint8_t>(byte));
    return out;
}

std::string Utf16ToLatin1(const std::u16string& units)
{
    std::string out;
    out.reserve(units.size());
    DecodeUtf16(units, [&out](char32_t codePoint) { out += ToLatin1(codePoint); });
    return out;
}

} // namespace Vorn::host
