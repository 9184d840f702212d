#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Vorn {

// The text type of the whole program: one byte string plus a flag. Narrow: one byte per
// character (0..255). Wide: two bytes per character, each a UTF-16 code unit stored low byte
// first (no surrogate handling: a code unit is a character). Every position and length counts
// characters, never bytes. Characters are passed as int.
class DualString {
public:
    DualString() = default;
    DualString(const DualString& other) = default;
    DualString(DualString&& other) noexcept = default;
    DualString(const char* text);                  // NOLINT: implicit on purpose, like std::string
    DualString(const std::string& text);           // NOLINT
    DualString(std::string&& text);                // NOLINT: takes over the bytes, narrow
    // Bytes from pos (byte offset), count of them (-1: to the end); a pos past the end gives an
    // empty string. A wide string drops an odd last byte, so it always holds whole units.
    DualString(const std::string& text, int pos, int count, bool wide);
    DualString(const void* data, int length, bool wide);
    DualString(int count, int ch);

    DualString& operator=(const DualString& other) = default;
    DualString& operator=(DualString&& other) noexcept = default;
    DualString& operator=(const char* text);
    DualString& operator=(const std::string& text);
    // Units up to the first 0; the result is wide only when some unit is 256 or more.
    void AssignWide(const uint16_t* units);

    int Length() const;
    bool IsWide() const { return wide; }
    bool Empty() const { return bytes.empty(); }
    // 0 for any index at or past the end (and below 0).
    int CharAt(int index) const;
    void SetCharAt(int index, int ch);
    int Find(const char* text, int start = 0) const;
    int FindChar(int ch, int start = 0) const;
    int RFindChar(int ch, int start = -1) const;

    int Compare(const DualString& other) const;
    int Compare(const char* text) const;
    int CompareNoCase(const DualString& other) const;
    int CompareRange(int start, int count, const char* text) const;
    bool operator==(const DualString& other) const { return Compare(other) == 0; }
    bool operator==(const char* text) const { return Compare(text) == 0; }
    bool operator!=(const DualString& other) const { return Compare(other) != 0; }
    bool operator!=(const char* text) const { return Compare(text) != 0; }
    bool operator<(const DualString& other) const { return Compare(other) < 0; }

    void Append(const DualString& other);
    void Append(const std::string& text);
    void Append(const char* text);
    void AppendChar(int ch);
    void Erase(int pos, int count = -1);
    void Clear();
    void Resize(int n);
    void Reserve(int n);
    void Reverse();
    void ToUpper();
    void Narrow();
    void Widen(int extra = 0);
    std::string& NarrowInPlace();

    DualString Substr(int start, int count = -1) const;
    std::string ToNarrowString() const;
    // Widens in place and guarantees a 0 unit after the last one. Valid until the next change.
    const uint16_t* WideCStr();
    DualString operator+(const DualString& other) const;
    DualString operator+(const char* text) const;

    // The stored bytes (one per character when narrow, two when wide).
    const std::string& Bytes() const { return bytes; }

private:
    std::string bytes;
    bool wide = false;
    // The units handed out by WideCStr: a copy of the wide bytes as real 16-bit values, so
    // callers never read the byte store through a pointer of another type.
    std::vector<uint16_t> wideUnits;
};

// An empty narrow string that lives for the whole run; returned by reference where there is no text.
extern const DualString EmptyDualString;

} // namespace Vorn
