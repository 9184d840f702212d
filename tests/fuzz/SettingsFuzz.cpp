#include "host/settings/Settings.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

// Any bytes as a settings file: reading must never crash, and what was read must write out as a
// file that reads back the same: the skipped lines it keeps (all but those that name a value it
// holds) are skipped again, none turning into a value, and it writes out the same again.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    Vorn::host::SettingsTree tree;
    const size_t skipped = tree.ParseText(text);
    const std::string written = tree.ToText();

    Vorn::host::SettingsTree reread;
    const size_t kept = skipped - tree.SupersededLines().size();
    if (reread.ParseText(written) != kept || !reread.SupersededLines().empty() || reread.ToText() != written)
        std::abort();

    uint32_t type = 0;
    uint32_t valueSize = 0;
    static_cast<void>(tree.ReadValue("K", "a", type, nullptr, valueSize));
    static_cast<void>(tree.EraseValue("K", "a"));
    return 0;
}
