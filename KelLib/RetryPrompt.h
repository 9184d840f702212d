#pragma once

#include "VornAppFramework/base/Installed.h"

namespace Vorn {

class DualString;

// How a load with retry (KelParser::LoadFile) asks the player what to do and ends the program on
// Cancel. The application installs itself for its lifetime, so that its own box and exit path are
// used; with none installed, the host's message box and a plain exit stand in.
class RetryPrompt {
public:
    virtual int MsgBox(const DualString& text, const DualString& title, int flags) = 0;
    // Must not return.
    [[noreturn]] virtual void ExitProgram(int exitCode) = 0;

protected:
    ~RetryPrompt() = default;
};

// Null while none is installed.
inline RetryPrompt* InstalledRetryPrompt()
{
    return Installed<RetryPrompt>::Get();
}

// Not owned; null withdraws it.
inline void SetRetryPrompt(RetryPrompt* prompt)
{
    Installed<RetryPrompt>::Set(prompt);
}

} // namespace Vorn
