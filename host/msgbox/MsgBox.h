#pragma once

#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

namespace Vorn::host {

// Button sets: the low four bits of the flags.
constexpr int32_t MB_OK = 0;
constexpr int32_t MB_OKCANCEL = 1;
constexpr int32_t MB_ABORTRETRYIGNORE = 2;
constexpr int32_t MB_YESNOCANCEL = 3;
constexpr int32_t MB_YESNO = 4;
constexpr int32_t MB_RETRYCANCEL = 5;
constexpr int32_t MB_BUTTONMASK = 0x0F;

// Icons: the next four bits.
constexpr int32_t MB_ICONERROR = 0x10;
constexpr int32_t MB_ICONQUESTION = 0x20;
constexpr int32_t MB_ICONWARNING = 0x30;
constexpr int32_t MB_ICONINFORMATION = 0x40;
constexpr int32_t MB_ICONMASK = 0xF0;

// Answers: the id of the button that closed the box.
constexpr int32_t IDOK = 1;
constexpr int32_t IDCANCEL = 2;
constexpr int32_t IDABORT = 3;
constexpr int32_t IDRETRY = 4;
constexpr int32_t IDIGNORE = 5;
constexpr int32_t IDYES = 6;
constexpr int32_t IDNO = 7;

// Shows a message box with the button set and icon of flags and returns the answer id. text and
// caption are UTF-8. An installed answerer answers first. Otherwise, while SDL video runs in the
// process on a driver with a screen, SDL's box is shown and waited for (Enter takes the first
// button, Escape or closing the box the safe default). Never blocks without a display: under the
// headless drivers, without video, or when the box cannot be shown, it is written as
// "caption: text" to standard error and answered with its safe default (SafeMessageBoxAnswer).
// May be called from any thread.
int32_t ShowMessageBox(const std::string& text, const std::string& caption, int32_t flags);

// The answer given when nobody can answer: Cancel where the box has a Cancel button and no OK
// (Retry/Cancel, Yes/No/Cancel), No for Yes/No, Abort for Abort/Retry/Ignore (the box has no OK),
// OK otherwise.
int32_t SafeMessageBoxAnswer(int32_t flags);

// One box as the answerer saw it.
struct MessageBoxCall {
    std::string caption;
    std::string text;
    int32_t flags = 0;
};

// The test double: answers boxes from a script and records every box it is asked. When the
// script is used up it gives the safe default. Boxes may come from several threads; read the
// record once they are done.
class MessageBoxAnswerer {
public:
    std::deque<int32_t> answers;       // given in order, each once
    std::vector<MessageBoxCall> calls; // in the order asked

    int32_t Answer(const std::string& text, const std::string& caption, int32_t flags);

private:
    std::mutex mutex;
};

class MessageBoxAnswererScope;

// Lets answerer answer every box until the returned scope ends.
[[nodiscard]] MessageBoxAnswererScope InstallMessageBoxAnswerer(MessageBoxAnswerer& answerer);

// Removes the answerer it installed (restoring the one before it) when destroyed.
class MessageBoxAnswererScope {
public:
    ~MessageBoxAnswererScope();
    MessageBoxAnswererScope(const MessageBoxAnswererScope&) = delete;
    MessageBoxAnswererScope& operator=(const MessageBoxAnswererScope&) = delete;

private:
    friend MessageBoxAnswererScope InstallMessageBoxAnswerer(MessageBoxAnswerer& answerer);
    explicit MessageBoxAnswererScope(MessageBoxAnswerer& answerer);

    MessageBoxAnswerer* previous = nullptr;
};

} // namespace Vorn::host
