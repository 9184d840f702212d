#pragma once

#include "VornAppFramework/base/DualString.h"

#include <cstdarg>
#include <cstdint>
#include <string>

namespace Vorn {

// Inserted between groups of three digits by FormatThousands; 0 means none.
extern uint16_t ThousandsSeparator;

// printf-style formatting. The result is always narrow; %s takes narrow NUL-terminated texts.
// The value of a hexadecimal digit of either case; -1 for any other character.
int HexDigitValue(int ch);
DualString FormatStringArgs(const char* format, va_list args);
DualString FormatString(const char* format, ...) __attribute__((format(printf, 1, 2)));
DualString FormatIntString(int value);
std::string FormatStringArgsNarrow(const char* format, va_list args);
std::string FormatStringNarrow(const char* format, ...) __attribute__((format(printf, 1, 2)));

DualString FormatThousands(int value);
std::string FormatThousandsNarrow(int value);

DualString UpperCase(const DualString& text);
DualString Trim(const DualString& text);
std::string UpperCaseNarrow(const std::string& text);
std::string LowerCaseNarrow(const std::string& text);
std::string TrimNarrow(const std::string& text);

// Parsers: false and an output of 0 on failure.
[[nodiscard]] bool StringToInt(const DualString& text, int& out);
[[nodiscard]] bool StringToIntNarrow(const std::string& text, int& out);
[[nodiscard]] bool StringToDouble(const DualString& text, double& out);
[[nodiscard]] bool HexToUInt(const std::string& text, uint32_t& out);

int StrFindNoCase(const char* text, const char* pattern);
bool StrPrefixNoCase(const char* a, const char* b, int n);

// Decodes one UTF-8 sequence at cursor (at most available bytes). Returns the bytes consumed and
// advances cursor, or 0 with cursor and out unchanged on a malformed, overlong, truncated or
// excluded sequence.
int DecodeUTF8Char(const uint8_t*& cursor, int available, uint16_t& out);

// A line (line feed added when missing) to the debug output: standard error here.
void OutputDebug(const char* format, ...) __attribute__((format(printf, 1, 2)));

} // namespace Vorn
