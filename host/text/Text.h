#pragma once

#include <string>

// Text conversions at the operating-system border. The framework's narrow text is one byte per
// character, the byte being the Latin-1 code point (0..255); its wide text is UTF-16 code units.
// The operating system speaks UTF-8.
namespace Vorn::host {

// Invalid UTF-8 (stray continuation bytes, overlong forms, surrogates, values above U+10FFFF,
// truncated sequences) becomes U+FFFD, one for each maximal invalid run as Unicode recommends.
std::u16string Utf8ToUtf16(const std::string& utf8);
// An unpaired surrogate becomes U+FFFD.
std::string Utf16ToUtf8(const std::u16string& units);

std::string Latin1ToUtf8(const std::string& latin1);
// Characters above 255 (U+FFFD for invalid input included) become '?'.
std::string Utf8ToLatin1(const std::string& utf8);

std::u16string Latin1ToUtf16(const std::string& latin1);
// Units above 255 become '?'; a surrogate pair is one character and so one '?'.
std::string Utf16ToLatin1(const std::u16string& units);

} // namespace Vorn::host
