#pragma once

// Reading the fault lists the data set's checks return.
#include <string>
#include <vector>

namespace Vorn::datagen {

// One fault a line, for a failure message.
inline std::string Joined(const std::vector<std::string>& faults)
{
    std::string text;
    for (const std::string& fault : faults)
        text += fault + "\n";
    return text;
}

inline bool Mentions(const std::vector<std::string>& faults, const std::string& part)
{
    for (const std::string& fault : faults) {
        if (fault.find(part) != std::string::npos)
            return true;
    }
    return false;
}

} // namespace Vorn::datagen
