#include "tools/datagen/TextFitCheck.h"

#include "tools/datagen/Fonts.h"

#include "VornAppFramework/app/VornAppBase.h"
#include "VornAppFramework/base/Paths.h"
#include "VornAppFramework/graphics/ImageFont.h"
#include "host/font/Font.h"
#include "tests/support/SourceRoot.h"
#include "tests/support/TestFolders.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Vorn::datagen {
namespace {

// A small string table: ids to templates, "%s1" filled as the game fills it.
const std::map<int32_t, std::string> Strings = {
    {1, "Serve the customer"},
    {2, "Serve the customer right now"},
    {3, ""},
    {4, "Serve %s1"},
    {5, "Serve the customer\nSoon"},
    {6, "Serve the customer. Serve the customer."},
    {7, "Serve the customers-and-their-friends"},
    {8, "the cook"},
    {9, "the customer right now"},
};

DualString Text(int32_t id, const std::vector<DualString>& fills)
{
    const auto found = Strings.find(id);
    if (found == Strings.end())
        return DualString();
    std::string text = found->second;
    const size_t at = text.find("%s1");
    if (at != std::string::npos)
        text.replace(at, 3, fills.empty() ? std::string() : fills[0].ToNarrowString());
    return DualString(text);
}

// The game's small body font, as the generator writes it and the game loads it.
class TextFit : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(host::SetFontConfiguration(test::SourceRoot() + "/tools/data/fonts.conf", VORN_DEJAVU_DIR));
        FontRecipe recipe;
        ASSERT_TRUE(FindFontRecipe("FONT_SMALL", recipe));
        std::string error;
        ASSERT_TRUE(WriteImageFont(folder.path, "small", recipe, error)) << error;
        SetDataFolder(folder.path);
        font = std::make_unique<ImageFont>(&app, folder.path + "small.txt", false);
        ASSERT_TRUE(font->IsLoaded());
    }

    std::vector<std::string> Check(const TextBox& box)
    {
        return CheckTextFit({box}, Text, [this](ResourceId id) { return id == FONT_SMALL_ID ? font.get() : nullptr; });
    }

    TextBox Box(std::vector<int32_t> ids, int32_t width, int32_t lines)
    {
        TextBox box;
        box.where = "fixture";
        box.ids = std::move(ids);
        box.font = FONT_SMALL_ID;
        box.width = width;
        box.lines = lines;
        return box;
    }

    test::TempFolder folder {"datagen-textfit"};
    VornAppBase app;
    std::unique_ptr<ImageFont> font;
};

TEST_F(TextFit, OneLineBoxes)
{
    const int32_t fits = font->StringWidth(DualString("Serve the customer"));
    struct Row {
        const char* name;
        int32_t id;
        int32_t width;
        std::vector<std::string> fills;
        bool fitting;
    };
    const Row rows[] = {
        {"exactly as wide as the box", 1, fits, {}, true},
        {"one pixel too wide", 1, fits - 1, {}, false},
        {"made longer", 2, fits, {}, false},
        {"empty", 3, 1, {}, true},
        {"a short fill", 4, fits, {"the cook"}, true},
        {"a fill that runs over", 4, fits, {"the customer right now"}, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TextBox box = Box({row.id}, row.width, 0);
        box.fills = row.fills;
        const std::vector<std::string> faults = Check(box);
        EXPECT_EQ(faults.empty(), row.fitting);
        if (!faults.empty()) {
            EXPECT_NE(faults[0].find("fixture: string " + std::to_string(row.id)), std::string::npos) << faults[0];
            EXPECT_NE(faults[0].find("FONT_SMALL"), std::string::npos) << faults[0];
        }
    }
}

TEST_F(TextFit, WrappedBoxes)
{
    const int32_t line = font->StringWidth(DualString("Serve the customer."));
    struct Row {
        const char* name;
        int32_t id;
        int32_t width;
        int32_t lines;
        bool fitting;
    };
    const Row rows[] = {
        {"one line in one", 1, line, 1, true},
        {"two lines in one", 6, line, 1, false},
        {"two lines in two", 6, line, 2, true},
        {"a line break counts", 5, line, 1, false},
        {"a line break in two", 5, line, 2, true},
        // Cut after its hyphens, the long word still fits its lines.
        {"a hyphenated word", 7, font->StringWidth(DualString("customers-and-")), 4, true},
        // Wider than any line, the word would be cut inside.
        {"a word wider than the line", 7, font->StringWidth(DualString("customers-")) - 1, 9, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(Check(Box({row.id}, row.width, row.lines)).empty(), row.fitting);
    }
}

// Each string the screen fills in is tried, and each fault names the text as the player reads it.
TEST_F(TextFit, EveryFillIsTried)
{
    TextBox box = Box({4}, font->StringWidth(DualString("Serve the customer")), 0);
    box.fillIds = {8, 9};
    const std::vector<std::string> faults = Check(box);
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_NE(faults[0].find("\"Serve the customer right now\""), std::string::npos) << faults[0];
}

TEST_F(TextFit, MissingFontIsAFault)
{
    TextBox box = Box({1}, 500, 0);
    box.font = FONT_TINY_ID;
    const std::vector<std::string> faults = Check(box);
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_NE(faults[0].find("FONT_TINY"), std::string::npos) << faults[0];
}

} // namespace
} // namespace Vorn::datagen
