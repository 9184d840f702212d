#include "host/msgbox/MsgBox.h"

#include <atomic>
#include <cstdio>

namespace Vorn::host {

namespace {

std::atomic<MessageBoxAnswerer*> installedAnswerer { nullptr };

} // namespace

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
    if (MessageBoxAnswerer* answerer = installedAnswerer.load())
        return answerer->Answer(text, caption, flags);
    // One write for the whole line, so boxes from two threads do not interleave.
    const std::string line = caption + ": " + text + "\n";
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
    return SafeMessageBoxAnswer(flags);
}

int32_t MessageBoxAnswerer::Answer(const std::string& text, const std::string& caption, int32_t flags)
{
    std::lock_guard<std::mutex> hold(mutex);
    calls.push_back(MessageBoxCall { caption, text, flags });
    if (answers.empty())
        return SafeMessageBoxAnswer(flags);
    const int32_t answer = answers.front();
    answers.pop_front();
    return answer;
}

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
    return MessageBoxAnswererScope(answerer);
}

} // namespace Vorn::host
