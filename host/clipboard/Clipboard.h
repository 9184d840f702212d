#pragma once

#include <string>

// Text on the desktop's clipboard. The framework's wide text is UTF-16; the clipboard holds UTF-8,
// converted on the way in and out. Main thread only; SDL video must be running (a window exists)
// unless a test double is installed.
namespace Vorn::host {

// Puts text on the clipboard; false when the system refused (nothing changes then). An unpaired
// surrogate goes as U+FFFD.
bool SetClipboardText(const std::u16string& text);
// The clipboard's text; empty when it holds none or cannot be read.
std::u16string GetClipboardText();

// The test double: an in-process clipboard.
class ClipboardDouble {
public:
    std::u16string text;
    // Whether the clipboard can be opened; false makes sets fail and reads empty.
    bool available = true;
};

class ClipboardDoubleScope;

// Lets clipboard stand in for the system's until the returned scope ends.
[[nodiscard]] ClipboardDoubleScope InstallClipboardDouble(ClipboardDouble& clipboard);

class ClipboardDoubleScope {
public:
    ~ClipboardDoubleScope();
    ClipboardDoubleScope(const ClipboardDoubleScope&) = delete;
    ClipboardDoubleScope& operator=(const ClipboardDoubleScope&) = delete;

private:
    friend ClipboardDoubleScope InstallClipboardDouble(ClipboardDouble& clipboard);
    explicit ClipboardDoubleScope(ClipboardDouble& clipboard);

    ClipboardDouble* previous = nullptr;
};

} // namespace Vorn::host
