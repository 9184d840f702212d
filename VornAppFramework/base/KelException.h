#pragma once

#include "VornAppFramework/base/DualString.h"

#include <exception>
#include <string>

namespace Vorn {

// The exception of the data layer: parsers, the binary serialiser and its reader and writer
// throw it for malformed, truncated or unwritable data. Catchers read `message`.
class KelException : public std::exception {
public:
    explicit KelException(const char* text);
    explicit KelException(const std::string& text);
    explicit KelException(const DualString& text);

    // The message as narrow text (characters of 256 and above become '?'), taken when the
    // exception was built.
    const char* what() const noexcept override;

    DualString message;

private:
    std::string narrowText;
};

} // namespace Vorn
