#include "host/clipboard/Clipboard.h"

#include "host/text/Text.h"

#include <SDL.h>

#include <atomic>

namespace Vorn::host {

namespace {

std::atomic<ClipboardDouble*> installedDouble { nullptr };

} // namespace

bool SetClipboardText(const std::u16string& text)
{
    if (ClipboardDouble* clipboard = installedDouble.load()) {
        if (!clipboard->available)
            return false;
        // The system clipboard holds UTF-8: what does not survive the trip does not survive here.
        clipboard->text = Utf8ToUtf16(Utf16ToUtf8(text));
        return true;
    }
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0)
        return false;
    return SDL_SetClipboardText(Utf16ToUtf8(text).c_str()) == 0;
}

std::u16string GetClipboardText()
{
    if (ClipboardDouble* clipboard = installedDouble.load())
        return clipboard->available ? clipboard->text : std::u16string();
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0)
        return {};
    // SDL answers an empty string (never null) when the clipboard holds no text or cannot be read.
    char* utf8 = SDL_GetClipboardText();
    if (utf8 == nullptr)
        return {};
    std::u16string text = Utf8ToUtf16(utf8);
    SDL_free(utf8);
    return text;
}

ClipboardDoubleScope InstallClipboardDouble(ClipboardDouble& clipboard)
{
    return ClipboardDoubleScope(clipboard);
}

ClipboardDoubleScope::ClipboardDoubleScope(ClipboardDouble& clipboard)
    : previous(installedDouble.exchange(&clipboard))
{
}

ClipboardDoubleScope::~ClipboardDoubleScope()
{
    installedDouble.store(previous);
}

} // namespace Vorn::host
