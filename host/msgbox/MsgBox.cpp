/*
 * Shows a Windows-style message box and returns the id of the chosen button. ShowMessageBox tries
 * three ways in turn: an installed MessageBoxAnswerer, an SDL box, and a line on stderr with the
 * answer from SafeMessageBoxAnswer. The answerer is a process-wide pointer that
 * MessageBoxAnswererScope swaps in and later restores.
 */
#include "host/msgbox/MsgBox.h"

#include <SDL2/SDL_messagebox.h>

#include <atomic>
#include <cstdio>
#include <cstring>


namespace Vorn::host {

namespace {

// Only the pointer is atomic; the object belongs to the installer and must outlive its scope and
// any call still using it.
std::atomic<MessageBoxAnswerer*> installedAnswerer { nullptr };

struct ButtonSet {
    int count = 0;
    int32_t ids[3] = {};
    const char* texts[3] = {};
};

// The order matters: it is the order on screen, and the first button is the one Enter takes. Any
// other button value gives a lone OK.
ButtonSet ButtonsOf(int32_t flags)
{
    switch (flags & MB_BUTTONMASK) {
    case MB_OKCANCEL:
        return { 2, { IDOK, IDCANCEL }, { "OK", "Cancel" } };
    case MB_ABORTRETRYIGNORE:
        return { 3, { IDABORT, IDRETRY, IDIGNORE }, { "Abort", "Retry", "Ignore" } };
    case MB_YESNOCANCEL:
        return { 3, { IDYES, IDNO, IDCANCEL }, { "Yes", "No", "Cancel" } };
    case MB_YESNO:
        return { 2, { IDYES, IDNO }, { "Yes", "No" } };
    case MB_RETRYCANCEL:
        return { 2, { IDRETRY, IDCANCEL }, { "Retry", "Cancel" } };
    default:
        return { 1, { IDOK }, { "OK" } };
    }
}

uint32_t SdlIconOf(int32_t flags)
{
    switch (flags & MB_ICONMASK) {
    case MB_ICONERROR:
        return SDL_MESSAGEBOX_ERROR;
    case MB_ICONWARNING:
        return SDL_MESSAGEBOX_WARNING;
    default:
        return SDL_MESSAGEBOX_INFORMATION;
    }
}

// SDL's box, when SDL video runs in this process on a driver with a screen; a box must also work
// before any window exists. Answers 0 when no box could be shown.
int32_t ShowSdlMessageBox(const std::string& text, const std::string& caption, int32_t flags)
{
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr || std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)
        return 0;

    const ButtonSet set = ButtonsOf(flags);
    // This id must be one of the set's buttons, or none gets the Escape key. For MB_YESNO, Enter
    // answers Yes and Escape No; a lone OK gets both keys.
    const int32_t safe = SafeMessageBoxAnswer(flags);
    SDL_MessageBoxButtonData buttons[3] = {};
    for (int index = 0; index < set.count; ++index) {
        buttons[index].buttonid = set.ids[index];
        buttons[index].text = set.texts[index];
        // Enter takes the first button, as on Windows; Escape the safe answer.
        if (index == 0)
            buttons[index].flags |= SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
        if (set.ids[index] == safe)
            buttons[index].flags |= SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
    }
    SDL_MessageBoxData data {};
    // The left-to-right flag keeps the array's order on screen.
    data.flags = SdlIconOf(flags) | SDL_MESSAGEBOX_BUTTONS_LEFT_TO_RIGHT;
    data.title = caption.c_str();
    data.message = text.c_str();
    data.numbuttons = set.count;
    data.buttons = buttons;
    // SDL reports -1 when no button was chosen. Button ids must be above zero, as 0 tells
    // ShowMessageBox that no box appeared.
    int pressed = -1;
    if (SDL_ShowMessageBox(&data, &pressed) != 0)
        return 0;
    // Closed without a button: what a closed Windows box answers where it can be closed.
    return pressed > 0 ? pressed : safe;
}

} // namespace

// Keep this in step with ButtonsOf: a new button set needs a case here that returns one of its own
// ids.
int32_t SafeMessageBoxAnswer(int32_t flags)
{
    switch (flags & MB_BUTTONMASK) {
    case MB_RETRYCANCEL:
    case MB_YESNOCANCEL:
        return IDCANCEL;
    case MB_YESNO:
        return IDNO;
    case MB_ABORTRETRYIGNORE:
        return IDABORT;
    default:
        return IDOK;
    }
}

int32_t ShowMessageBox(const std::string& text, const std::string& caption, int32_t flags)
{
    // The pointer is loaded once, so a scope ending between the test and the call cannot turn it
    // null.
    if (MessageBoxAnswerer* answerer = installedAnswerer.load())
        return answerer->Answer(text, caption, flags);
    const int32_t answer = ShowSdlMessageBox(text, caption, flags);
    if (answer != 0)
        return answer;
    // One write for the whole line, so boxes from two threads do not interleave.
    const std::string line = caption + ": " + text + "\n";
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
    return SafeMessageBoxAnswer(flags);
}

int32_t MessageBoxAnswerer::Answer(const std::string& text, const std::string& caption, int32_t flags)
{
    std::lock_guard<std::mutex> hold(mutex);
    // The caption goes first here, the reverse of the parameters; both are strings, so a swap
    // would still compile.
    calls.push_back(MessageBoxCall { caption, text, flags });
    // The call is recorded even when no answer is queued. Queued answers are used oldest first and
    // returned unchecked, even if the box has no such button.
    if (answers.empty())
        return SafeMessageBoxAnswer(flags);
    const int32_t answer = answers.front();
    answers.pop_front();
    return answer;
}

// exchange installs the new answerer and fetches the old one in one step. Nested scopes must end
// in reverse order, since each puts back the pointer it found.
MessageBoxAnswererScope::MessageBoxAnswererScope(MessageBoxAnswerer& answerer)
    : previous(installedAnswerer.exchange(&answerer))
{
}

MessageBoxAnswererScope::~MessageBoxAnswererScope()
{
    installedAnswerer.store(previous);
}

MessageBoxAnswererScope InstallMessageBoxAnswerer(MessageBoxAnswerer& answerer)
{
    // The caller must keep the returned scope in a variable; a discarded one restores the previous
    // answerer at once.
    return MessageBoxAnswererScope(answerer);
}

} // namespace Vorn::host
