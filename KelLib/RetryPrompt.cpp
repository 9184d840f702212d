/*
 * Holds one pointer that starts null; setting it replaces the old one without freeing it.
 */
#include "KelLib/RetryPrompt.h"

namespace Vorn {

namespace {

RetryPrompt* installedPrompt = nullptr;

} // namespace

RetryPrompt* InstalledRetryPrompt()
{
    return installedPrompt;
}

void SetRetryPrompt(RetryPrompt* prompt)
{
    installedPrompt = prompt;
}

} // namespace Vorn
