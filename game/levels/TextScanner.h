#pragma once

#include <cstdint>
#include <string>

namespace Vorn {

// A cursor over a zero-terminated narrow text for attribute values and lines that hold several
// numbers or names. It owns nothing (the text must outlive it) and never fails: a read that
// finds nothing leaves the cursor where it was and answers a default.
struct TextScanner {
    // Blank, tab, line feed, vertical tab, form feed and carriage return.
    void SkipWhitespace();
    // Advances over characters of the zero-terminated set; an empty set skips nothing.
    void SkipChars(const char* set);
    // An optional "-", then decimal digits or "0x" (lower-case x) and hexadecimal digits. The
    // digits wrap in 32 bits like the unsigned sum they are; a missing first digit gives
    // defaultValue with nothing consumed. What follows the number is not consumed.
    int32_t ReadInt(int32_t defaultValue);
    // Skips the delimiters (skipDelimiters) or white space, then collects up to the end of the
    // text or the next delimiter, which stays unread. Empty when nothing is left.
    std::string ReadToken(const char* delimiters, bool skipDelimiters);

    int32_t position = 0;
    const char* text = "";
};

} // namespace Vorn
