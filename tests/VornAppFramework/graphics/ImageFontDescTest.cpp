/*
 * Runs small font description texts through FontData and checks the layers, character records,
 * defines and error messages that come out. The fixture writes a glyph picture and the text into a
 * temporary data folder, and Parse loads the text with an application that collects pop-ups
 * instead of showing them. A test then reads the resulting FontData, or feeds it one more command
 * through ProcessCommand and compares the return value and the last pop-up. Shared images outlive
 * a single FontData, so the fixture's teardown has to release the font before it sweeps them.
 */
#include "VornAppFramework/graphics/ImageFont.h"

#include "VornAppFramework/app/VornAppBase.h"
#include "VornAppFramework/base/Paths.h"
#include "VornAppFramework/graphics/MemoryImage.h"
#include "VornAppFramework/resources/ImageLib.h"
#include "tests/support/TestFolders.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Vorn {
namespace {

// An application that keeps its pop-ups for the test to read.
class PopupApp : public VornAppBase {
public:
    // Errors in a description reach the test through this call, in the order they were reported.
    // None of them may be fatal, so a fatal one fails the test that caused it.
    void Popup(const DualString& text, bool fatal) override
    {
        popups.push_back(text.ToNarrowString());
        EXPECT_FALSE(fatal);
    }
    std::vector<std::string> popups;
};

// A data folder with a 40 x 20 layer picture "glyphs.png" and an application to load it.
class FontDescription : public ::testing::Test {
protected:
    // The loaders and the data folder are set up before any description is parsed, because the
    // texts name the picture only by the relative path glyphs.png.
    FontDescription()
    {
        ImageLib::InstallLoaders();
        SetDataFolder(temp.path);
        ImageLib::Image picture(40, 20, false);
        for (int i = 0; i < 40 * 20; ++i)
            picture.bits[i] = 0xFFFFFFFFu;
        EXPECT_TRUE(ImageLib::WritePNG(temp.path + "glyphs.png", picture));
    }
    // The members would be destroyed only after this body has run, so data is reset by hand: its
    // layers must let go of their images before CleanSharedImages looks for unused ones. The data
    // folder is global state and is cleared for the next test.
    ~FontDescription() override
    {
        data.reset();
        app.sharedImagesDirty = true;
        app.CleanSharedImages();
        SetDataFolder("");
    }

    // Parses the text as a description file in the data folder.
    FontData& Parse(const std::string& text)
    {
        const std::string path = temp.Write("font.txt", text);
        // A FontData accepts only one Load, so every call needs a new object. The previous one is
        // destroyed here, and references returned by earlier calls dangle.
        data = std::make_unique<FontData>();
        // Load returns true even when a command in the text fails; the loaded flag tells whether
        // the whole description went through. Tests therefore check loaded themselves.
        EXPECT_TRUE(data->Load(&app, path));
        return *data;
    }

    // Declared first and so destroyed last: the folder outlasts the application and the font data
    // that use it.
    test::TempFolder temp {"vorn-fontdesc"};
    PopupApp app;
    std::unique_ptr<FontData> data;
};

TEST_F(FontDescription, BuildsLayersTagsKerningAndDefines)
{
    // Rects starts from (0 0 0 10) and places the widths 8, 9 and 10 side by side, giving x = 0, 8
    // and 17. Chars and Rects are matched by position, so 'B' gets the second rectangle. Order
    // matters in this text: Shadow takes over what Main holds at the moment of CreateLayerFrom,
    // and the last command changes Main alone.
    FontData& font = Parse("# a two-layer font\n"
                           "SetDefaultPointSize 12;\n"
                           "Define Chars ('A' 'B' 'V');\n"
                           "CreateHorzSpanRectList Rects (0 0 0 10) (8 9 10);\n"
                           "CreateLayer Main;\n"
                           "LayerSetImage Main 'glyphs.png';\n"
                           "LayerSetImageMap Main Chars Rects;\n"
                           "LayerSetCharWidths Main Chars (8 9 10);\n"
                           "LayerSetCharOffsets Main ('B') ((1 -2));\n"
                           "LayerSetKerningPairs Main ('AV') (-3);\n"
                           "LayerSetKerningPairs2 Main ('VA\t2');\n"
                           "LayerSetAscent main 7; LayerSetAscentPadding Main 1; LayerSetLineSpacingOffset Main -1;\n"
                           "LayerSetColorMult Main (1 0.5 0 1);\n"
                           "LayerSetColorAdd Main 0xFF0000;\n"
                           "LayerSetDrawMode Main 1;\n"
                           "LayerSetCharOrders Main ('A') (300);\n"
                           "CreateLayerFrom Shadow Main;\n"
                           "LayerSetBaseOrder Shadow -1; LayerAddOffset Shadow (2 2); LayerAddOffset Shadow (1 0);\n"
                           "LayerRequireTags Shadow ('shadow'); LayerExcludeTags Shadow ('plain');\n"
                           "SetCharMap ('a') ('A'); SetCharMap2 ('bB');\n"
                           "layersetspacing main 2;\n");
    ASSERT_TRUE(font.loaded) << font.GetErrorText().ToNarrowString();
    EXPECT_TRUE(app.popups.empty());
    EXPECT_EQ(font.defaultPointSize, 12);
    EXPECT_EQ(font.MapChar('a'), 'A');
    EXPECT_EQ(font.MapChar('b'), 'B');
    // The text maps neither 160 nor 1, so these two results come from the mappings a FontData
    // starts with.
    EXPECT_EQ(font.MapChar(160), ' ');
    EXPECT_EQ(font.MapChar(1), '-');

    ASSERT_EQ(font.layers.size(), 2u);
    const FontLayer& main = *font.FindLayer("main");
    EXPECT_EQ(main.name, "MAIN");
    EXPECT_EQ(main.imagePath, "glyphs.png");
    ASSERT_NE(main.image.GetImage(), nullptr);
    EXPECT_EQ(main.FindCharData('B').imageRect, Rect(8, 0, 9, 10));
    EXPECT_EQ(main.FindCharData('V').imageRect, Rect(17, 0, 10, 10));
    EXPECT_EQ(main.FindCharData('V').width, 10);
    EXPECT_EQ(main.FindCharData('B').offsetX, 1);
    EXPECT_EQ(main.FindCharData('B').offsetY, -2);
    // 'A' and 'V' reach 0 + 10 = 10, while 'B' reaches only -2 + 10 = 8.
    EXPECT_EQ(main.defaultHeight, 10) << "largest offset y + height";
    EXPECT_EQ(main.FindCharData('V').GetKern('A'), -3) << "kept on the second character";
    // From the item 'VA\t2': two characters, then the adjustment as text, here with a tab in front
    // of the number.
    EXPECT_EQ(main.FindCharData('A').GetKern('V'), 2);
    EXPECT_EQ(main.FindCharData('A').order, 44) << "low 8 bits of 300";
    EXPECT_EQ(main.ascent, 7);
    EXPECT_EQ(main.ascentPadding, 1);
    EXPECT_EQ(main.lineSpacingOffset, -1);
    // List entries are fractions of 255 and the product is truncated: 0.5 * 255 = 127.5 becomes
    // 127.
    EXPECT_EQ(main.colorMult, Color(255, 127, 0, 255));
    // The number 0xFF0000 has no bits above the red byte, so alpha comes out as 0.
    EXPECT_EQ(main.colorAdd, Color(255, 0, 0, 0));
    EXPECT_EQ(main.drawMode, 1);
    EXPECT_EQ(main.spacing, 2);

    const FontLayer& shadow = *font.FindLayer("SHADOW");
    EXPECT_EQ(shadow.image.GetImage(), main.image.GetImage()) << "the image is shared";
    EXPECT_EQ(shadow.imagePath, main.imagePath) << "kept so that a cache can load it again";
    EXPECT_EQ(shadow.baseOrder, -1);
    // LayerAddOffset accumulates: (2 2) and then (1 0) give (3, 2).
    EXPECT_EQ(shadow.offsetX, 3);
    EXPECT_EQ(shadow.offsetY, 2);
    EXPECT_EQ(shadow.spacing, 0) << "copied before the spacing was set";
    // Tags are stored in upper case, as layer names are.
    EXPECT_EQ(shadow.requiredTags, std::vector<std::string> {"SHADOW"});
    EXPECT_EQ(shadow.excludedTags, std::vector<std::string> {"PLAIN"});
    EXPECT_EQ(shadow.FindCharData('V').GetKern('A'), -3);
}

// One command with its expected outcome. The result and the message are checked separately because
// a command can report an error and still succeed, as creating a layer that already exists does.
struct CommandCase {
    const char* name;
    const char* command;
    bool succeeds;
    // The last message reported; empty when none.
    const char* message;
};

// Each command runs on a data with an image layer MAIN (40 x 20) and a layer BARE without image.
TEST_F(FontDescription, CommandResultsAndErrorTexts)
{
    // The rectangle rows probe the edges of the 40 x 20 picture: x 35 + 6 = 41 and y 15 + 6 = 21
    // are each one pixel too far, while (0 0 40 20) touches both edges and is accepted.
    static const CommandCase cases[] = {
        {"case-insensitive word", "layersetheight Main 9", true, ""},
        {"unknown word", "LayerSetWidth Main 9", false, "Unknown Command"},
        {"too few", "LayerSetHeight Main", false, "Invalid Number of Parameters"},
        {"too many", "CreateLayer A B", false, "Invalid Number of Parameters"},
        {"undefined layer", "LayerSetHeight Nope 9", false, "Invalid Paramater Type"},
        {"int from a define", "LayerSetHeight Main W", false, "Invalid Paramater Type"},
        {"quoted int", "LayerSetHeight Main '9'", false, "Invalid Paramater Type"},
        {"hex int", "LayerSetHeight Main 0x10", true, ""},
        {"define like a number", "Define 9X 1", false, "Invalid Paramater Type"},
        {"draw mode 2", "LayerSetDrawMode Main 2", false, "Invalid Paramater Type"},
        {"char map lists differ", "SetCharMap ('a' 'b') ('x')", false, "List Size Mismatch"},
        {"char map item of two", "SetCharMap ('ab') ('x')", false, "Invalid Paramater Type"},
        {"char map 2 item of one", "SetCharMap2 ('ab' 'c')", false, "Invalid Paramater Type"},
        {"layer taken", "CreateLayer main", true, "Layer Already Exists"},
        {"layer from taken", "CreateLayerFrom Bare Main", true, "Layer Already Exists"},
        {"image map without image", "LayerSetImageMap Bare ('a') ((0 0 1 1))", false, "Layer image not set"},
        {"image map outside", "LayerSetImageMap Main ('a') ((35 0 6 1))", false, "Image rectangle out of bounds"},
        {"image map below", "LayerSetImageMap Main ('a') ((0 15 1 6))", false, "Image rectangle out of bounds"},
        {"image map negative size", "LayerSetImageMap Main ('a') ((5 5 -2 1))", false, "Image rectangle out of bounds"},
        {"image map exact fit", "LayerSetImageMap Main ('a') ((0 0 40 20))", true, ""},
        {"image map short rect", "LayerSetImageMap Main ('a' 'b') ((0 0 1 1) (0 0 1))", false, "Invalid Paramater Type"},
        {"image map sizes", "LayerSetImageMap Main ('a' 'b') ((0 0 1 1))", false, "List Size Mismatch"},
        {"offsets of one", "LayerSetCharOffsets Main ('a') ((1))", false, "Invalid Paramater Type"},
        {"kern item short", "LayerSetKerningPairs2 Main ('AV')", false, "Invalid Paramater Type"},
        {"kern not an int", "LayerSetKerningPairs2 Main ('AVx')", false, "InvalidKern: AVx"},
        {"kern pairs sizes", "LayerSetKerningPairs Main ('AV' 'To') (1)", false, "List Size Mismatch"},
        {"colour list of three", "LayerSetColorMult Main (1 1 1)", false, "Invalid Paramater Type"},
        {"colour not a number", "LayerSetColorAdd Main (1 x 1 1)", false, "Invalid Paramater Type"},
        {"missing image", "LayerSetImage Main 'none.png'", false, "Failed to Load Image"},
        {"image above the data folder", "LayerSetImage Main '../glyphs.png'", false, "Failed to Load Image"},
        {"absolute image", "LayerSetImage Main '/tmp/glyphs.png'", false, "Failed to Load Image"},
        {"point range", "LayerPointRange Main 8 x", false, "Invalid Paramater Type"},
        {"dereference", "Define L ('a' Missing)", false, "Unable to Dereference \"Missing\""},
        {"offset not two", "LayerSetOffset Main (1 2 3)", false, "Invalid Paramater Type"},
        {"widths of a char pair", "LayerSetCharWidths Main ('ab' 'c') (1 2)", false, "Invalid Paramater Type"},
    };
    for (const CommandCase& row : cases) {
        SCOPED_TRACE(row.name);
        // Parsed anew for each row, so a command that changes MAIN or adds a define cannot
        // influence the next one. W holds 5, yet the row that passes it as a height expects a
        // refusal: an int parameter must be written as a literal.
        Parse("CreateLayer Main; LayerSetImage Main glyphs.png; CreateLayer Bare; Define W 5;");
        ASSERT_TRUE(data->loaded);
        app.popups.clear();
        EXPECT_EQ(data->ProcessCommand(row.command), row.succeeds);
        // A failure may report two messages, the specific one and then the general one, and the
        // table lists the last.
        const std::string last = app.popups.empty() ? "" : app.popups.back();
        // These commands are run directly and not from a file, so the expected text has no line
        // number and no quoted command.
        const std::string expected = std::string("Font Descriptor Error in ") + temp.path + "font.txt\r\n" + row.message;
        if (row.message[0] == '\0')
            EXPECT_TRUE(app.popups.empty()) << last;
        else
            EXPECT_EQ(last, expected);
    }
}

TEST_F(FontDescription, UndefinedLayerReportsBothMessagesWithTheLine)
{
    Parse("CreateLayer Main;\n\n  LayerSetHeight\n  Other 5;\nCreateLayer After;");
    EXPECT_FALSE(data->loaded);
    const std::string prefix = "Font Descriptor Error in " + temp.path + "font.txt\r\n";
    // Blanks at a line start are not part of the command.
    const std::string where = " on Line 3:\r\n\r\nLayerSetHeight\nOther 5";
    ASSERT_EQ(app.popups.size(), 2u);
    EXPECT_EQ(app.popups[0], prefix + "Undefined Layer" + where);
    EXPECT_EQ(app.popups[1], prefix + "Invalid Paramater Type" + where);
    EXPECT_EQ(data->FindLayer("AFTER"), nullptr) << "the failed command stops the file";
}

TEST_F(FontDescription, DefinesAndSpanLists)
{
    // In S the widths 5 and 6 replace the 3 of R, and each rectangle starts where the one before
    // ended: x = 1, then 1 + 5 = 6. The y of 2 and the height of 4 are carried over. Y and Z refer
    // to X, and the value of X is put in their place.
    Parse("Define R (1 2 3 4); CreateHorzSpanRectList S R (5 6);"
          "CreateHorzSpanRectList Row (10 20 0 8) (3 4 5);"
          "Define X 'a b'; Define Y X; Define Z (X 7);");
    ASSERT_TRUE(data->loaded);
    struct Row {
        const char* name;
        const char* text;
    };
    static const Row rows[] = {
        {"S", "((1, 2, 5, 4), (6, 2, 6, 4))"},
        {"row", "((10, 20, 3, 8), (13, 20, 4, 8), (17, 20, 5, 8))"},
        {"x", "'a b'"},
        {"Y", "'a b'"},
        {"Z", "('a b', 7)"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Defines are found whatever the case: "row" and "x" were defined as Row and X.
        const DataElement* define = data->GetDefine(row.name);
        ASSERT_NE(define, nullptr);
        EXPECT_EQ(DescParser::ElementToText(*define).ToNarrowString(), row.text);
    }
}

TEST_F(FontDescription, SpacingMultAndAdd)
{
    // The two layers start with equal widths so that the rounding can be compared. Multiplying
    // rounds a half up: 5 * 1.5 = 7.5 gives 8 and 3 * 1.5 = 4.5 gives 5. Adding -1.5 ends below
    // the exact 3.5 and 1.5, at 3 and 1.
    Parse("CreateLayer L; LayerSetCharWidths L ('a' 'b' 'c') (5 3 0);"
          "CreateLayer M; LayerSetCharWidths M ('a' 'b' 'c') (5 3 0);"
          "LayerSetSpacingMult L 1.5; LayerSetSpacingAdd M -1.5;");
    ASSERT_TRUE(data->loaded);
    const FontLayer& mult = *data->FindLayer("L");
    EXPECT_EQ(mult.FindCharData('a').width, 8);
    EXPECT_EQ(mult.FindCharData('b').width, 5);
    const FontLayer& add = *data->FindLayer("M");
    EXPECT_EQ(add.FindCharData('a').width, 3);
    EXPECT_EQ(add.FindCharData('b').width, 1);
    EXPECT_EQ(add.FindCharData('c').width, 0) << "no width and no rectangle: left alone";
}

TEST_F(FontDescription, WithoutApplicationNoImageIsLoadedOrMapped)
{
    // LayerSetImageMap names an undefined layer and a malformed rectangle here. With an
    // application that would be an error; without one the command passes, which shows that its
    // arguments are not checked.
    const std::string path = temp.Write("font.txt", "CreateLayer Main; LayerSetImage Main glyphs.png;"
                                                    "LayerSetImageMap Nope ('a') (1);");
    FontData font;
    EXPECT_TRUE(font.Load(nullptr, path));
    EXPECT_TRUE(font.loaded);
    EXPECT_EQ(font.FindLayer("MAIN")->image.GetImage(), nullptr);
    // The path is recorded even though no picture was loaded.
    EXPECT_EQ(font.FindLayer("MAIN")->imagePath, "glyphs.png");
    EXPECT_FALSE(font.Load(nullptr, path)) << "loading twice is refused";
}

} // namespace
} // namespace Vorn
