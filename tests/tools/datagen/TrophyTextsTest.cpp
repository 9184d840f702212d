// The trophy progress texts of the generated string table, read by the game's own reader: each is
// put in front of a description's final full stop, so it must keep the blank it starts with.
#include "tools/datagen/StringTable.h"

#include "game/items/drawing/GameStrings.h"
#include "tests/support/TestFolders.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace Vorn::datagen {
namespace {

TEST(TrophyTexts, ProgressTextsKeepTheirLeadingBlank)
{
    test::TempFolder folder("trophy-texts");
    ASSERT_TRUE(ReadLocStrings(folder.Write("strings.xml", StringTableText())));
    struct Row {
        const char* what;
        int32_t id;
    };
    const Row rows[] = {
        { "customers of a kind", 724 },
        { "items served", 726 },
        { "customers served", 729 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(FormatLocString(row.id, DualString("120")).ToNarrowString(), " (120 so far)");
    }
}

} // namespace
} // namespace Vorn::datagen
