/*
 * Checks how pictures are prepared for contact sheets and what lands on disk. Small synthetic
 * pixel buffers go through the scale and ground decisions first, then through MakeSheetPicture,
 * whose results are compared pixel by pixel. The sheet test hands such pictures to
 * WritePictureSheets and reads the PNG files back to look at their width, page count and ground
 * colour. The two tests that draw whole sheets or the board set the font configuration before
 * drawing and stop if that fails.
 */
#include "tools/datagen/ContactSheet.h"

#include "host/font/Font.h"
#include "tests/support/BuildPaths.h"
#include "tests/support/SourceRoot.h"
#include "tests/support/TestFolders.h"
#include "tests/tools/datagen/SolidColours.h"

#include "VornAppFramework/resources/ImageLib.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace Vorn::datagen {
namespace {

// A dark, opaque ARGB colour. Two of these pixels beside one white pixel are enough to keep a
// picture off the dark ground.
constexpr uint32_t Ink = 0xFF2B2522u;
// The darker shade of the checked ground behind white pictures.
constexpr uint32_t DarkGround = 0xFF3C3C46u;

// Width and height are those of the whole strip, not of one cel: Recipe(8, 4, 1, 2, "ui")
// describes two cels of 4 x 4.
ImageRecipe Recipe(int32_t width, int32_t height, int32_t rows, int32_t cols, const std::string& folder)
{
    ImageRecipe recipe;
    recipe.width = width;
    recipe.height = height;
    recipe.rows = rows;
    recipe.cols = cols;
    recipe.folder = folder;
    return recipe;
}

bool AllEqual(const std::vector<uint32_t>& pixels, uint32_t value)
{
    // An empty buffer counts as unequal, since all_of alone would pass a cel that holds no pixels.
    return !pixels.empty() && std::all_of(pixels.begin(), pixels.end(), [value](uint32_t v) { return v == value; });
}

std::unique_ptr<ImageLib::Image> Load(const std::string& path)
{
    ImageLoadRequest request(path, false);
    // The caller owns the loaded image through the returned pointer and has to test it for null
    // before use.
    return std::unique_ptr<ImageLib::Image>(ImageLib::LoadPNG(path, request));
}

bool Holds(ImageLib::Image& image, uint32_t colour)
{
    // Looks for one exact 32-bit match, alpha included, so a blend that is merely close to the
    // colour does not count.
    const uint32_t* bits = image.GetBits();
    return std::find(bits, bits + static_cast<size_t>(image.width) * static_cast<size_t>(image.height), colour) !=
           bits + static_cast<size_t>(image.width) * static_cast<size_t>(image.height);
}

TEST(ContactSheet, SmallPicturesAreEnlargedAndLargeOnesAndLongStripsReduced)
{
    struct Row {
        const char* name;
        int32_t width;
        int32_t height;
        int32_t cels;
        float scale;
    };
    // The scale applies to both sides, so a pixel budget enters as a square root: sqrt(240 000 /
    // 768 000) = 0.5590170. The frame side has only 7 200 pixels and is still halved, so its
    // length is what reduces it, not its area. The 41 cels hold 39 360 pixels together, well
    // inside the budget, and keep their size.
    const Row rows[] = {
        {"a power-up icon", 16, 16, 4, 3.0f},
        {"a cursor", 32, 32, 1, 2.0f},
        {"a food at game size", 60, 40, 1, 1.0f},
        {"a stream of 41 cels", 16, 60, 41, 1.0f},
        {"a full screen", 800, 600, 1, 0.5f},
        {"a frame side", 12, 600, 1, 0.5f},
        // 24 cels of 200 x 160 hold 768 000 pixels; the sheet gives them 240 000.
        {"a customer's 24 poses", 200, 160, 24, 0.5590170f},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_NEAR(ShownScale(row.width, row.height, row.cels), row.scale, 1e-5f);
    }
}

TEST(ContactSheet, WhiteAndGreyPicturesAskForADarkGround)
{
    struct Row {
        const char* name;
        std::vector<uint32_t> pixels;
        bool dark;
    };
    // Brightness alone does not decide: the cheese has full red but little blue and stays on the
    // light ground, while the paler cream does not. The last row holds white at zero alpha, which
    // must not count as a white pixel.
    const Row rows[] = {
        {"a white shadow at 40 %", {0x66FFFFFFu, 0x66FFFFFFu, 0x00000000u}, true},
        {"a cream stream", {0xFFFFF1C9u, 0xFFFFF1C9u}, true},
        {"a light grey sparkle", {0xFFD0D0D0u, 0x80E0E0E0u}, true},
        {"a yellow cheese", {0xFFFFD23Fu}, false},
        {"white with its ink outline", {0xFFFFFFFFu, Ink, Ink}, false},
        {"nothing at all", {0x00000000u, 0x00FFFFFFu}, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(WantsDarkGround(row.pixels), row.dark);
    }
}

TEST(ContactSheet, StripsAreShownCelByCel)
{
    // Two 4 x 4 cels side by side, red then blue: each is enlarged three times on its own.
    std::vector<uint32_t> strip;
    for (int32_t y = 0; y < 4; ++y) {
        for (int32_t x = 0; x < 8; ++x)
            strip.push_back(x < 4 ? Red : Blue);
    }
    // Each 4 x 4 cel becomes 12 x 12. Scaling the strip in one piece could mix red and blue where
    // the cels meet, which the exact comparisons below would catch.
    const SheetPicture small = MakeSheetPicture(IMAGE_BLANKIMAGE_ID, Recipe(8, 4, 1, 2, "ui"), strip);
    ASSERT_EQ(small.cels.size(), 2u);
    EXPECT_EQ(small.shownWidth, 12);
    EXPECT_EQ(small.shownHeight, 12);
    EXPECT_TRUE(AllEqual(small.cels[0], Red));
    EXPECT_TRUE(AllEqual(small.cels[1], Blue));
    EXPECT_FALSE(small.darkGround);

    // A full screen of one-pixel black and white checks, halved: every 2 x 2 box averages to grey.
    std::vector<uint32_t> checks;
    for (int32_t y = 0; y < 600; ++y) {
        for (int32_t x = 0; x < 800; ++x)
            checks.push_back((x + y) % 2 == 0 ? 0xFFFFFFFFu : 0xFF000000u);
    }
    // Any 2 x 2 box of the checks holds two white and two black pixels, so a channel averages to 2
    // * 255 / 4 = 127.5, which is expected to round up to 128, or 0x80. Picking single pixels
    // instead of averaging would give pure black or white.
    const SheetPicture screen = MakeSheetPicture(IMAGE_BLANKIMAGE_ID, Recipe(800, 600, 1, 1, "screens"), checks);
    ASSERT_EQ(screen.cels.size(), 1u);
    EXPECT_EQ(screen.shownWidth, 400);
    EXPECT_EQ(screen.shownHeight, 300);
    EXPECT_TRUE(AllEqual(screen.cels[0], 0xFF808080u));
}

TEST(ContactSheet, OneSheetPerFolderInPagesWithWhitePicturesOnADarkGround)
{
    ASSERT_TRUE(host::SetFontConfiguration(test::SourceRoot() + "/tools/data/fonts.conf", test::DejaVuFolder()));
    test::TempFolder folder("sheets");
    // A white disc, transparent in its corners, and a red one.
    const auto disc = [](uint32_t colour) {
        // The squared radius of 300 reaches about 17 pixels from the centre (20, 20), so the
        // corners, at squared distances up to 800, stay fully transparent and let the sheet's
        // ground show through.
        std::vector<uint32_t> pixels;
        for (int32_t y = 0; y < 40; ++y) {
            for (int32_t x = 0; x < 40; ++x)
                pixels.push_back((x - 20) * (x - 20) + (y - 20) * (y - 20) < 300 ? colour : 0u);
        }
        return pixels;
    };
    std::vector<SheetPicture> pictures;
    pictures.push_back(MakeSheetPicture(IMAGE_SPARKLE_ID, Recipe(40, 40, 1, 1, "white"), disc(0xFFFFFFFFu)));
    pictures.push_back(MakeSheetPicture(IMAGE_FOOD_Cherry_ID, Recipe(40, 40, 1, 1, "red"), disc(Red)));
    // Four pictures of 800 x 1000 take a shelf each, more than one page holds.
    for (int32_t i = 0; i < 4; ++i) {
        // Filled in by hand because MakeSheetPicture would shrink it: even an 800 x 600 picture is
        // halved there. The cel buffer has to match the shown size, here 800 * 1000 pixels.
        SheetPicture tall;
        tall.id = IMAGE_BLANKIMAGE_ID;
        tall.folder = "tall";
        tall.width = 800;
        tall.height = 1000;
        tall.shownWidth = 800;
        tall.shownHeight = 1000;
        tall.cels.assign(1, std::vector<uint32_t>(800u * 1000u, Blue));
        pictures.push_back(std::move(tall));
    }
    std::string error;
    // The folder field of a picture names its file, so the three folders used here give three
    // groups of pages. The pictures are moved in and must not be used afterwards.
    ASSERT_TRUE(WritePictureSheets(folder.path, std::move(pictures), error)) << error;

    // The first page carries the plain folder name and numbering starts at 2 with the second. Four
    // tall pictures fill exactly two pages, hence no tall-3.png. The width is 1600 whatever a page
    // holds.
    for (const char* file : {"white.png", "red.png", "tall.png", "tall-2.png"}) {
        SCOPED_TRACE(file);
        const std::unique_ptr<ImageLib::Image> sheet = Load(folder.path + file);
        ASSERT_NE(sheet, nullptr);
        EXPECT_EQ(sheet->width, 1600);
    }
    EXPECT_FALSE(std::filesystem::exists(folder.path + "tall-3.png"));
    // The loop above has already loaded both files, and its ASSERT_NE leaves the test on a null
    // image, so the dereferences here come after a successful read.
    EXPECT_TRUE(Holds(*Load(folder.path + "white.png"), DarkGround));
    EXPECT_FALSE(Holds(*Load(folder.path + "red.png"), DarkGround));
}

TEST(ContactSheet, TheBoardMockUpIsAWholeOpaqueScreen)
{
    ASSERT_TRUE(host::SetFontConfiguration(test::SourceRoot() + "/tools/data/fonts.conf", test::DejaVuFolder()));
    const Canvas board = BoardMockUp();
    ASSERT_EQ(board.Width(), 800);
    ASSERT_EQ(board.Height(), 600);
    // The size is asserted first because all_of would also accept an empty buffer. Only alpha is
    // compared: a single pixel left unpainted or half transparent fails the test.
    const std::vector<uint32_t> pixels = board.ToArgb();
    EXPECT_TRUE(std::all_of(pixels.begin(), pixels.end(), [](uint32_t v) { return (v >> 24) == 0xFF; }));
}

} // namespace
} // namespace Vorn::datagen
