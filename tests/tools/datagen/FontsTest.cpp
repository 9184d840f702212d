/*
 * Tests the font generator from its inputs to its output: the list of character codes, the lookup
 * of recipes by name, and a font written to disk and loaded again. The last test joins the other
 * two, as it writes a looked-up recipe and then expects every listed code in the loaded main
 * layer. It needs the font configuration and the data folder set before it writes.
 */
#include "tools/datagen/Fonts.h"

#include "VornAppFramework/app/VornAppBase.h"
#include "VornAppFramework/base/Paths.h"
#include "VornAppFramework/graphics/ImageFont.h"
#include "VornAppFramework/graphics/MemoryImage.h"
#include "VornAppFramework/resources/FileLayer.h"
#include "VornAppFramework/resources/ImageLib.h"
#include "host/font/Font.h"
#include "tests/support/BuildPaths.h"
#include "tests/support/SourceRoot.h"

#include "tests/support/TestFolders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Vorn::datagen {
namespace {

TEST(DataGenFonts, CharacterSet)
{
    const std::vector<int32_t>& codes = FontCharacterCodes();
    // The binary search needs the codes in ascending order; in an unsorted list it could miss a
    // code that is there.
    const auto has = [&codes](int32_t code) { return std::binary_search(codes.begin(), codes.end(), code); };
    struct Row {
        int32_t code;
        bool present;
        const char* why;
    };
    // Bytes 0x80 to 0x9F count as characters where they are defined, so the euro is listed twice:
    // at its byte 0x80 and at its Unicode code 0x20AC.
    static const Row rows[] = {
        {31, false, "control code"},        {32, true, "blank"},        {'A', true, "ASCII"},
        {127, false, "control code"},       {0x80, true, "euro at its byte"}, {0x81, false, "undefined byte"},
        {0x9F, true, "Y diaeresis at its byte"}, {160, false, "mapped to a blank"}, {0xE9, true, "Latin-1"},
        {0xFF, true, "last Latin-1"},       {0x20AC, true, "euro"},     {0x2122, true, "trade mark"},
        {0x3FF, false, "before Cyrillic"},  {0x400, true, "first Cyrillic"}, {0x45F, true, "last Cyrillic"},
        {0x460, false, "after Cyrillic"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(has(row.code), row.present) << row.why;
}

TEST(DataGenFonts, RecipesByName)
{
    FontRecipe recipe;
    // One recipe object serves every lookup, so a failed one ends the test before the checks read
    // values it did not supply.
    ASSERT_TRUE(FindFontRecipe("FONT_TITLE", recipe));
    EXPECT_EQ(recipe.pixelSize, 30);
    EXPECT_EQ(recipe.outline, 3);
    EXPECT_TRUE(recipe.shadow);
    ASSERT_TRUE(FindFontRecipe("FONT_SMALL", recipe));
    EXPECT_FALSE(recipe.bold);
    ASSERT_TRUE(FindFontRecipe("FONT_RU_ARIAL_LARGE", recipe));
    EXPECT_TRUE(recipe.system);
    EXPECT_EQ(recipe.pointSize, 20);
    EXPECT_FALSE(FindFontRecipe("FONT_NOTHING", recipe));
}

// A font is written and read back the way the game loads it: its binary form, whose layer
// pictures arrive already in index form.
TEST(DataGenFonts, WrittenFontLoadsWithItsLayers)
{
    ASSERT_TRUE(host::SetFontConfiguration(test::SourceRoot() + "/tools/data/fonts.conf", test::DejaVuFolder()));
    test::TempFolder folder {"datagen-font"};
    FontRecipe recipe;
    ASSERT_TRUE(FindFontRecipe("FONT_MAINMENU_BUTTON_SMALL", recipe));
    std::string error;
    SetDataFolder(folder.path);
    ASSERT_TRUE(WriteImageFont(folder.path, "button", recipe, error)) << error;

    // Declared before the font data, so it is destroyed after it.
    VornAppBase app;
    EXPECT_FALSE(FileExists(folder.path + "button.txt")) << "only the binary form is shipped";
    FontData data;
    ASSERT_TRUE(data.LoadCache(&app, folder.path + "button.bin", ""));
    EXPECT_TRUE(data.CharRectsFitImages());
    // Stops here on another count, because the lines below dereference layers 0 to 2.
    ASSERT_EQ(data.layers.size(), 3u);
    EXPECT_EQ(data.GetLayer(0)->name, "SHADOW") << "drawn first";
    EXPECT_EQ(data.GetLayer(1)->name, "OUTLINE");
    EXPECT_EQ(data.GetLayer(2)->name, "MAIN");
    EXPECT_EQ(data.GetLayer(1)->colorMult, Color(0, 0, 0, 0)) << "the outline takes its colour from the code";
    EXPECT_EQ(data.GetLayer(0)->offsetX, 1);
    EXPECT_EQ(data.GetLayer(0)->offsetY, 2);
    const FontLayer& main = *data.GetLayer(2);
    // Index 0 counts as not found, so a listed code that the layer lacks fails here with its
    // number.
    for (const int32_t code : FontCharacterCodes())
        EXPECT_NE(main.FindCharDataIndex(code), 0) << code;
    // Holds only for proportional widths; a fixed-pitch font would fail.
    EXPECT_GT(main.FindCharData('W').width, main.FindCharData('i').width);
    EXPECT_EQ(main.FindCharData(' ').imageRect.width, 0) << "a blank has no glyph";
    EXPECT_GT(main.FindCharData(0x416).imageRect.width, 0) << "Cyrillic Zhe is drawn";
    MemoryImage* image = main.image.GetImage();
    ASSERT_NE(image, nullptr);
    // Collects the distinct pixel values of the whole layer picture: more than 256 could not be
    // told apart by one-byte palette indices.
    std::set<uint32_t> colours(image->GetBits(), image->GetBits() + static_cast<size_t>(image->GetWidth()) * static_cast<size_t>(image->GetHeight()));
    EXPECT_LE(colours.size(), 256u);
    // Reads one layer's picture directly, without the font loader, to see the form in which the
    // decoder delivers it.
    ImageLoadRequest request(folder.path + "button_outline.png", false);
    const std::unique_ptr<ImageLib::Image> picture(ImageLib::LoadPNG(request.path, request));
    ASSERT_NE(picture, nullptr);
    EXPECT_NE(picture->indices, nullptr) << "the layer picture decodes straight into index form";
    SetDataFolder("");
}

} // namespace
} // namespace Vorn::datagen
