/*
 * Builds the data layer's exception from three text kinds, converting to narrow bytes up front so
 * that what() just returns a pointer into stored text.
 */
#include "VornAppFramework/base/KelException.h"

namespace Vorn {

KelException::KelException(const char* text)
    : message(text != nullptr ? text : "")
    , narrowText(message.ToNarrowString())
{
}

KelException::KelException(const std::string& text)
    : message(text)
    , narrowText(text)
{
}

KelException::KelException(const DualString& text)
    : message(text)
    , narrowText(text.ToNarrowString())
{
}

const char* KelException::what() const noexcept
{
    return narrowText.c_str();
}

} // namespace Vorn
