#include "tools/datagen/TextFitCheck.h"

#include "tools/datagen/Fonts.h"

#include "VornAppFramework/app/VornAppBase.h"
#include "VornAppFramework/base/Paths.h"
#include "VornAppFramework/graphics/Graphics.h"
#include "VornAppFramework/graphics/ImageFont.h"
#include "host/font/Font.h"
#include "tests/support/BuildPaths.h"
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
        ASSERT_TRUE(host::SetFontConfiguration(test::SourceRoot() + "/tools/data/fonts.conf", test::DejaVuFolder()));
        FontRecipe recipe;
        ASSERT_TRUE(FindFontRecipe("FONT_SMALL", recipe));
        std::string error;
        // The font's layer pictures are found in the data folder.
        SetDataFolder(folder.path);
        ASSERT_TRUE(WriteImageFont(folder.path, "small", recipe, error)) << error;
        font = std::make_unique<ImageFont>(&app, folder.path + "small.bin", false);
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

// A box that grows with its text (a skin button, a self-sizing dialog, a bubble) fails only when
// the grown box leaves the room its screen gives it.
TEST_F(TextFit, GrowingBoxesStayInTheirRoom)
{
    const int32_t line = font->StringWidth(DualString("Serve the customer"));
    struct Row {
        const char* name;
        BoxGrowth growth;
        std::vector<int32_t> ids;
        std::vector<std::string> texts;
        int32_t width;
        int32_t frame;
        int32_t room;
        // The height the screen measures; -1: the font's word wrapping.
        int32_t measured;
        // The fault's start; empty when the text fits.
        const char* fault;
    };
    const Row rows[] = {
        {"a button exactly as wide as its room", BoxGrowth::Wide, {1}, {}, 0, 50, line + 50, -1, ""},
        {"a button one pixel over", BoxGrowth::Wide, {1}, {}, 0, 50, line + 49, -1, "fixture: string 1 \"Serve the customer\""},
        {"a button's own text over", BoxGrowth::Wide, {}, {"Serve the customer right now"}, 0, 50, line + 50, -1,
         "fixture: text \"Serve the customer right now\""},
        {"a bubble as tall as its room", BoxGrowth::Tall, {6}, {}, line, 11, 51, 40, ""},
        {"a bubble one pixel taller", BoxGrowth::Tall, {6}, {}, line, 11, 50, 40, "fixture: string 6"},
        {"a dialog body with no room", BoxGrowth::Tall, {1}, {}, line, 0, 0, -1, "fixture: string 1"},
        {"a dialog body with room to spare", BoxGrowth::Tall, {6}, {}, line, 0, 600, -1, ""},
        // Room enough, but the wrapping would cut the word.
        {"a word wider than the bubble", BoxGrowth::Tall, {7}, {}, font->StringWidth(DualString("customers-")) - 1, 0, 600, -1,
         "fixture: string 7"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TextBox box = Box(row.ids, row.width, 0);
        box.growth = row.growth;
        for (const std::string& text : row.texts)
            box.texts.emplace_back(text);
        box.frame = row.frame;
        box.room = row.room;
        if (row.measured >= 0) {
            const int32_t measured = row.measured;
            box.height = [measured](const DualString&, int32_t) { return measured; };
        }
        const std::vector<std::string> faults = Check(box);
        if (std::string(row.fault).empty()) {
            EXPECT_TRUE(faults.empty()) << faults.front();
            continue;
        }
        ASSERT_EQ(faults.size(), 1u);
        EXPECT_EQ(faults[0].rfind(row.fault, 0), 0u) << faults[0];
    }
}

// A framed panel's text keeps the least room to the panel's edge, measured as the screen draws it:
// the room at the least passes, one pixel less is a fault naming the room.
TEST_F(TextFit, APanelsTextKeepsItsRoomToTheEdge)
{
    struct Row {
        const char* name;
        int32_t room;
        const char* fault;
    };
    const Row rows[] = {
        {"the least room", 12, ""},
        {"one pixel less", 11, "fixture: string 6 \"Serve the customer. Serve the customer.\" in FONT_SMALL keeps 11 px from its box's edge; at least 12"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TextBox box = Box({6}, 300, 0);
        box.growth = BoxGrowth::Tall;
        box.room = 600;
        const int32_t room = row.room;
        box.edgeRoom = [room](const DualString&, int32_t) { return room; };
        box.leastEdgeRoom = 12;
        const std::vector<std::string> faults = Check(box);
        if (std::string(row.fault).empty()) {
            EXPECT_TRUE(faults.empty()) << faults.front();
            continue;
        }
        ASSERT_EQ(faults.size(), 1u);
        EXPECT_EQ(faults[0].rfind(row.fault, 0), 0u) << faults[0];
    }
}

// The statistics list's lines are measured as the page builds them, texts as they stand.
TEST_F(TextFit, TextsAsTheyStand)
{
    TextBox box = Box({}, font->StringWidth(DualString("Serve the customer")), 0);
    box.texts = {DualString("Serve the customer"), DualString("Serve the customer right now")};
    const std::vector<std::string> faults = Check(box);
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_EQ(faults[0].rfind("fixture: text \"Serve the customer right now\"", 0), 0u) << faults[0];
}

// A page of texts among pictures (a help page, a recipe page): each text stays in its column and
// in the page's room, clear of the pictures and the other texts; pictures may meet and reach out.
TEST(PageLayouts, TextsKeepToTheirRoomAndClearOfEverythingElse)
{
    const PageRect room {10, 40, 480, 230};
    const PagePart picture {"IMAGE_OVEN", {20, 60, 100, 80}, 0, false};
    struct Row {
        const char* name;
        std::vector<PagePart> parts;
        // The fault's words; empty when the page fits.
        const char* fault;
    };
    const Row rows[] = {
        {"a text beside a picture", {picture, {"Bake it.", {130, 60, 200, 30}, 200, true}}, ""},
        {"a text touching a picture's edge", {picture, {"Bake it.", {120, 60, 200, 30}, 200, true}}, ""},
        {"a text over a picture", {picture, {"Bake it.", {119, 60, 200, 30}, 200, true}},
         "page: \"Bake it.\" (200 x 30 at (119, 60)) runs into the picture IMAGE_OVEN"},
        {"a text below the room", {{"Bake it.", {130, 250, 200, 21}, 200, true}}, "runs 1 px out of the page's room"},
        {"a text left of the room", {{"+", {8, 100, 14, 20}, 0, true}}, "runs 2 px out of the page's room"},
        {"a line wider than its column", {{"Bake it.", {130, 60, 201, 30}, 200, true}}, "has a line 201 px wide in a column of 200 px"},
        {"two texts over each other", {{"Bake it.", {130, 60, 200, 30}, 200, true}, {"Serve it.", {130, 89, 200, 30}, 200, true}},
         "\"Bake it.\" (200 x 30 at (130, 60)) runs into the text \"Serve it.\""},
        {"pictures over each other and out of the room", {picture, {"IMAGE_POT", {0, 0, 100, 100}, 0, false}}, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::vector<std::string> faults = CheckPageLayouts({PageLayout {"page", room, row.parts}});
        if (std::string(row.fault).empty()) {
            EXPECT_TRUE(faults.empty()) << faults.front();
            continue;
        }
        // Two texts that meet make one fault, not one for each.
        ASSERT_EQ(faults.size(), 1u) << faults.front();
        EXPECT_NE(faults[0].find(row.fault), std::string::npos) << faults[0];
    }
}

// A chooser card's description takes the lines below the name down to the card's bottom, and a
// customer's closing line the room after its label: the description that runs one line past the
// card and the line that runs off the panel are faults, one line less and a shorter line fit.
TEST_F(TextFit, TheChooserCardAndTheIntroductionPanelHoldTheirTextsToTheirEdges)
{
    Graphics measure;
    measure.SetFont(font.get());
    const int32_t nameLine = measure.GetWordWrappedHeight(400, DualString("x"), -1);
    const TextBox card = ChooserDescriptionBox({}, *font);
    // As many lines as the card holds below the name, and one more.
    const int32_t room = card.room - card.frame;
    DualString lines("x");
    DualString tooMany("x\nx");
    while (measure.GetWordWrappedHeight(card.width, tooMany, -1) <= room) {
        lines = tooMany;
        tooMany.Append("\nx");
    }
    const int32_t label = font->StringWidth(DualString("Hint:"));
    const TextBox closing = IntroClosingLineBox({}, label);
    std::string longLine = "Give";
    while (font->StringWidth(DualString(longLine)) <= closing.width)
        longLine += " the dog";
    struct Row {
        const char* name;
        TextBox box;
        DualString text;
        bool fitting;
    };
    const Row rows[] = {
        { "a description as long as the card holds", card, lines, true },
        { "a description one line longer", card, tooMany, false },
        { "a closing line that fits", closing, DualString("Serve quickly."), true },
        { "a closing line that runs off the panel", closing, DualString(longLine), false },
    };
    EXPECT_EQ(card.frame, 12 + nameLine + 6) << "the description starts 6 px under a name that starts 12 px down";
    EXPECT_EQ(card.room, 108 - 4) << "and ends 4 px above the card's bottom";
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TextBox box = row.box;
        box.texts = { row.text };
        EXPECT_EQ(Check(box).empty(), row.fitting);
    }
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
