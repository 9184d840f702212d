#include "tools/datagen/StringTable.h"

#include "game/items/drawing/StringIds.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Vorn::datagen {
namespace {

// The names the build writes for the game: each stands for the entry whose key it is named after,
// whatever shape the key has.
TEST(StringIds, EachNameHoldsTheEntryOfItsKey)
{
    struct Row {
        int32_t id;
        const char* key;
    };
    static const Row rows[] = {
        {StringId::ButtonOk, "BUTTON_OK"},                        // the first entry
        {StringId::ThousandsSeparator, "THOUSANDS_SEPARATOR"},    // right after a spare entry
        {StringId::Customer0Name, "CUSTOMER_0_NAME"},             // a number inside the key
        {StringId::Menu208Desc, "MENU_208_DESC"},
        {StringId::Options3dWarningText, "OPTIONS_3D_WARNING_TEXT"},
        {StringId::DinerBreakfast1, "Diner Breakfast 1"},         // a level name, keyed by its level
        {StringId::ExpertDinerBreakfast1, "Expert Diner Breakfast 1"},
        {StringId::LessonGrillS29Alt1, "LESSON_GRILL_S29_alt1"},  // small letters in the key
        {StringId::Help1_1, "Help1_1"},                           // two numbers keep their separator
        {StringId::SocialWaitText, "SOCIAL_WAIT_TEXT"},           // the last named entry
    };
    const std::vector<StringEntry> entries = GameStringEntries();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.key);
        ASSERT_GE(row.id, 0);
        ASSERT_LT(static_cast<size_t>(row.id), entries.size());
        EXPECT_EQ(entries[static_cast<size_t>(row.id)].key, row.key);
    }
}

} // namespace
} // namespace Vorn::datagen
