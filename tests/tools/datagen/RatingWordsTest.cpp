// The string table names the stars the board shows for a waiting customer's patience: a text that
// counts hearts or ties them to waiting is caught.
#include "tools/datagen/RatingWordsCheck.h"
#include "tools/datagen/StringTable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Vorn::datagen {
namespace {

TEST(RatingWords, TextsCountStarsAndLeaveHeartsToTheirNames)
{
    struct Row {
        const char* text;
        bool fault;
    };
    const Row rows[] = {
        { "Serve %s1 regulars with five hearts.", true },
        { "Customers who wait less leave more hearts, and more hearts mean bigger tips.", true },
        { "Watch the heart above each customer and serve the one who has waited longest.", true },
        { "One heart", true },
        { "%s1 %s2 left with 5 heart so far", true },
        { "Serve %s1 regulars before they lose a star.", false },
        { "Heart Collector", false },
        { "Orders hearty food and waits like a gentleman.", false },
        { "A treat from the sample tray wins back a waiting customer's patience.", false },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(CheckRatingWords({ { "KEY", row.text, {} } }).size(), row.fault ? 1u : 0u);
    }
    const std::vector<std::string> faults = CheckRatingWords(GameStringEntries());
    EXPECT_TRUE(faults.empty()) << faults.front();
}

} // namespace
} // namespace Vorn::datagen
