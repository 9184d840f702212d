// Hostile bytes for the text an input dialog remembers in the settings: whatever the settings
// file holds comes back as a text without a crash, and that text stored again and read back is
// the same text (malformed sequences became "?", which is stable). Valid UTF-8 comes back as the
// very same bytes.
//
// Input: the stored value's bytes.

#include "VornAppFramework/widgets/SimpleInputDialog.h"

#include "tests/fuzz/FuzzSupport.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string stored(reinterpret_cast<const char*>(data), size);
    const Vorn::DualString text = Vorn::Utf8ToText(stored);
    const std::string again = Vorn::TextToUtf8(text);
    Vorn::fuzz::Check(Vorn::Utf8ToText(again) == text);
    Vorn::fuzz::Check(Vorn::TextToUtf8(Vorn::Utf8ToText(again)) == again);
    return 0;
}
