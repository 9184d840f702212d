#pragma once

// Reading the fault lists the data set's checks return.
#include <gtest/gtest.h>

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

// How a case's expected fault is compared: the whole message, or how it starts.
enum class FaultText { Whole, Start };

// A table case's faults: none where the case expects none, else exactly the one it names.
inline void ExpectCaseFault(const std::vector<std::string>& faults, const std::string& fault,
                            FaultText text = FaultText::Whole)
{
    if (fault.empty()) {
        EXPECT_TRUE(faults.empty()) << Joined(faults);
        return;
    }
    ASSERT_EQ(faults.size(), 1u) << Joined(faults);
    if (text == FaultText::Whole)
        EXPECT_EQ(faults[0], fault);
    else
        EXPECT_EQ(faults[0].rfind(fault, 0), 0u) << faults[0];
}

} // namespace Vorn::datagen
