/*
 * Pins what SysFont measures and draws, pixel by pixel, and what the bitmap font cut from it
 * draws. Text goes through Graphics onto small filled images, whose pixels are then compared with
 * fixed values, with another font's drawing, or with the coverage that host::SystemFont gives for
 * the same text at the same place. The font configuration has to be set before the first font is
 * opened, which the suite's set-up does once. The expected sizes and bar columns belong to the
 * shipped face, so another font file would change them.
 */
#include "VornAppFramework/graphics/SysFont.h"

#include "VornAppFramework/graphics/Graphics.h"
#include "VornAppFramework/graphics/ImageFont.h"
#include "VornAppFramework/graphics/MemoryImage.h"
#include "host/font/Font.h"
#include "tests/support/GraphicsTestSupport.h"
#include "tests/support/SourceRoot.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <string>
#include <vector>

namespace Vorn {
namespace {

constexpr uint32_t OpaqueBlack = 0xFF000000;
constexpr uint32_t OpaqueWhite = 0xFFFFFFFF;

std::string ConfigFile()
{
    return test::SourceRoot() + "/tools/data/fonts.conf";
}

// 24 points at 96 dots per inch: 32 pixels, ascent 30, height 38 with the shipped DejaVu Sans.
constexpr int LargePoints = 24;
// Given as the baseline y, it puts the top of the text's cell on row 0, which is where the
// coverage maps start theirs.
constexpr int LargeAscent = 30;

class SysFontTest : public ::testing::Test {
protected:
    // Runs once, before the first test opens a font. The tests ask for Tahoma, and the
    // configuration with this folder answers with DejaVu Sans.
    static void SetUpTestSuite()
    {
        ASSERT_TRUE(host::SetFontConfiguration(ConfigFile(), "/usr/share/fonts/truetype/dejavu"));
    }

    static std::unique_ptr<MemoryImage> FilledImage(int width, int height, uint32_t pixel)
    {
        auto image = std::make_unique<MemoryImage>(nullptr);
        image->SetBits(std::vector<uint32_t>(static_cast<size_t>(width) * static_cast<size_t>(height), pixel), width,
                       height);
        return image;
    }

    // Rows follow each other without padding, so a pixel is at y * width + x. Nothing checks the
    // range: x and y must lie inside the image.
    static uint32_t Pixel(MemoryImage& image, int x, int y)
    {
        return image.GetBits()[static_cast<size_t>(y) * static_cast<size_t>(image.GetWidth()) + static_cast<size_t>(x)];
    }

    // What the renderer covers for the text with its cell's top-left at (x, y).
    static host::CoverageMap Coverage(int width, int height, int x, int y, const char* text)
    {
        host::FontRequest request;
        request.face = "Tahoma";
        // The pixel size of LargePoints at 96 dots per inch, 24 * 96 / 72, so the map can only be
        // compared with fonts of that size.
        request.pixelSize = 32;
        auto font = host::SystemFont::Open(request);
        host::CoverageMap map(width, height);
        // A font that does not open leaves the map undrawn; the failure then shows where the
        // caller compares the pixels.
        if (font)
            font->DrawText(map, x, y, host::NarrowToCodePoints(text));
        return map;
    }
};

// Shift 16 is red, 8 is green and 0 is blue. The result is signed so that it compares directly
// with coverage values and plain numbers.
int Channel(uint32_t pixel, int shift)
{
    return static_cast<int>((pixel >> shift) & 0xFF);
}

TEST_F(SysFontTest, PixelSizeIsARoundedMultiplyDivide)
{
    struct Row {
        int points;
        int pixels;
    };
    // Points * 96 / 72, rounded to the nearest: 8 gives 10.67 and so 11, 10 gives 13.33 and so 13.
    // Negative sizes mirror the positive ones, -8 giving -11, and a result too large for an int
    // stays at INT_MAX.
    static const Row rows[] = {
        {12, 16}, {8, 11}, {9, 12}, {10, 13}, {0, 0}, {-12, -16}, {-8, -11}, {INT_MAX, INT_MAX},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.points);
        EXPECT_EQ(SysFont::PixelSizeFor(row.points, 96), row.pixels);
    }
}

TEST_F(SysFontTest, MetricsOfTheShippedFace)
{
    struct Row {
        int points;
        bool bold;
        int ascent;
        int height;
    };
    // Bold changes neither ascent nor height at 8 points. The descent is what remains below the
    // baseline: 13 - 10 = 3 there, and 38 - 30 = 8 at the large size.
    static const Row rows[] = {
        {8, false, 10, 13},
        {8, true, 10, 13},
        {12, false, 15, 19},
        {LargePoints, false, LargeAscent, 38},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.points);
        SysFont font("Tahoma", row.points, row.bold);
        ASSERT_TRUE(font.Ok());
        EXPECT_EQ(font.GetAscent(), row.ascent);
        EXPECT_EQ(font.GetHeight(), row.height);
        EXPECT_EQ(font.GetDescent(), row.height - row.ascent);
        EXPECT_EQ(font.GetLineSpacing(), row.height);
        EXPECT_EQ(font.outlineWidth, 0);
        EXPECT_EQ(font.shadowOffsetX, 1);
        EXPECT_EQ(font.shadowOffsetY, 1);
        EXPECT_FALSE(font.shadowOn);
        EXPECT_FALSE(font.doubleDraw);
    }
}

TEST_F(SysFontTest, ShadowAddsToTheHeightButNotToTheLineSpacing)
{
    SysFont font("Tahoma", 12);
    font.shadowOn = true;
    font.shadowOffsetY = 2;
    // The plain height of 19 plus the offset of 2. The extra rows count as descent, 21 - 15 = 6,
    // while the line spacing stays at 19.
    EXPECT_EQ(font.GetHeight(), 21);
    EXPECT_EQ(font.GetDescent(), 6);
    EXPECT_EQ(font.GetLineSpacing(), 19);
    // The size of the offset counts, not its direction: a shadow 3 pixels up also needs 3 more
    // rows, 19 + 3 = 22.
    font.shadowOffsetY = -3;
    EXPECT_EQ(font.GetHeight(), 22);
    // The magnitude of INT_MIN does not fit an int, so the height has to stop at INT_MAX instead
    // of wrapping round.
    font.shadowOffsetY = INT_MIN;
    EXPECT_EQ(font.GetHeight(), INT_MAX);
    // The extreme offset is still set here; with the shadow off it no longer counts.
    font.shadowOn = false;
    EXPECT_EQ(font.GetHeight(), 19);
}

TEST_F(SysFontTest, SetLayerColorKnowsOutlineAndShadow)
{
    const Color red(255, 0, 0, 255);
    struct Row {
        const char* name;
        bool outline;
        bool shadow;
    };
    static const Row rows[] = {
        {"Outline", true, false}, {"OUTLINE", true, false}, {"shadow", false, true},
        {"Shadow", false, true},  {"Fill", false, false},   {"", false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A new font for each row, so a colour set by an earlier name cannot make a later one
        // pass. The false cases also rely on neither default colour being red.
        SysFont font("Tahoma", 8);
        font.SetLayerColor(row.name, red);
        EXPECT_EQ(font.outlineColor == red, row.outline);
        EXPECT_EQ(font.shadowColor == red, row.shadow);
    }
}

TEST_F(SysFontTest, StringWidthMeasuresNarrowAndWideText)
{
    SysFont font("Tahoma", 8);
    EXPECT_EQ(font.StringWidth("Hello, World"), 67);
    EXPECT_EQ(font.StringWidth(""), 0);
    // The same letters stored wide have to measure the same as the narrow ones.
    DualString wide("Hello, World");
    wide.Widen();
    EXPECT_EQ(font.StringWidth(wide), 67);
    // Narrow 0x80 is the euro sign of Windows-1252.
    DualString euro;
    // The euro sign has no place in a narrow string of codes up to 255, so appending it turns the
    // string wide.
    euro.AppendChar(0x20AC);
    EXPECT_TRUE(euro.IsWide());
    EXPECT_EQ(font.StringWidth(DualString("\x80")), font.StringWidth(euro));
    EXPECT_EQ(font.CharWidth('W'), 11);
    // The advance of W before A equals W's own width: this pair is not drawn closer together.
    EXPECT_EQ(font.CharAdvance('W', 'A'), 11);
    // Shadow, outline and fake bold are not counted.
    font.shadowOn = true;
    font.outlineWidth = 2;
    font.doubleDraw = true;
    EXPECT_EQ(font.StringWidth("Hello, World"), 67);
}

TEST_F(SysFontTest, DrawsWhiteTextWithItsBaselineAtY)
{
    SysFont font("Tahoma", LargePoints);
    auto image = FilledImage(40, 40, OpaqueBlack);
    Graphics graphics(image.get());
    // The translation of 1 and the x of 1 add up to 2, the x given to the coverage map below. A
    // draw that ignored the translation would be one column off.
    graphics.Translate(1, 0);
    font.DrawString(&graphics, 1, LargeAscent, "I", Color(255, 255, 255, 255), Rect(0, 0, 40, 40));
    // White on black turns coverage straight into brightness: each colour channel should equal the
    // map's value, give or take one step of rounding in the blend.
    const host::CoverageMap expected = Coverage(40, 40, 2, 0, "I");
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 40; ++x) {
            const uint32_t pixel = Pixel(*image, x, y);
            const int coverage = expected.At(x, y);
            ASSERT_EQ(pixel >> 24, 255u) << x << "," << y;
            for (int shift : {0, 8, 16})
                ASSERT_NEAR(Channel(pixel, shift), coverage, 1) << x << "," << y;
        }
    }
    EXPECT_EQ(Pixel(*image, 6, 15), OpaqueWhite);
    EXPECT_EQ(Pixel(*image, 4, 15), OpaqueBlack);
}

TEST_F(SysFontTest, WhiteTextOnWhiteLeavesNoFringe)
{
    SysFont font("Tahoma", LargePoints);
    auto image = FilledImage(60, 40, OpaqueWhite);
    Graphics graphics(image.get());
    // White on white makes the edges the interesting part: if the partly covered pixels carried
    // some black in their colour, they would show here as a grey rim round the letters.
    font.DrawString(&graphics, 2, LargeAscent, "Wo&g", Color(255, 255, 255, 255), Rect(0, 0, 60, 40));
    // The text's image is opaque white on the glyphs and transparent elsewhere, so nothing
    // darkens; the destination's blend may round a partly covered channel down by one.
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 60; ++x) {
            const uint32_t pixel = Pixel(*image, x, y);
            ASSERT_EQ(pixel >> 24, 255u) << x << "," << y;
            for (int shift : {0, 8, 16})
                ASSERT_GE(Channel(pixel, shift), 254) << x << "," << y;
        }
    }
}

TEST_F(SysFontTest, ColourIsClampedAndItsAlphaIgnored)
{
    SysFont font("Tahoma", LargePoints);
    auto image = FilledImage(40, 40, OpaqueBlack);
    Graphics graphics(image.get());
    // Red 300 is cut to 255, green -20 to 0 and blue 128 stays 0x80. The alpha of 0 would make the
    // text invisible if it were used, but the bar comes out opaque.
    font.DrawString(&graphics, 2, LargeAscent, "I", Color(300, -20, 128, 0), Rect(0, 0, 40, 40));
    EXPECT_EQ(Pixel(*image, 6, 15), 0xFFFF0080u);
}

TEST_F(SysFontTest, ShadowDrawsFirstAtItsOffset)
{
    SysFont font("Tahoma", LargePoints);
    font.shadowOn = true;
    // Two columns are just the width of the bar, so the shadow shows beside the text instead of
    // under it. With no vertical offset, all the pixels checked can lie on row 15.
    font.shadowOffsetX = 2;
    font.shadowOffsetY = 0;
    font.SetLayerColor("Shadow", Color(0, 0, 255, 255));
    auto image = FilledImage(40, 40, OpaqueWhite);
    Graphics graphics(image.get());
    font.DrawString(&graphics, 2, LargeAscent, "I", Color(255, 0, 0, 255), Rect(0, 0, 40, 40));
    // The bar covers x 6 and 7 fully; its shadow covers 8 and 9, and the text lies over it.
    EXPECT_EQ(Pixel(*image, 6, 15), 0xFFFF0000u);
    EXPECT_EQ(Pixel(*image, 7, 15), 0xFFFF0000u);
    EXPECT_EQ(Pixel(*image, 9, 15), 0xFF0000FFu);
    // Columns 4 and 12 lie outside both the bar and its shadow and keep the background.
    EXPECT_EQ(Pixel(*image, 4, 15), OpaqueWhite);
    EXPECT_EQ(Pixel(*image, 12, 15), OpaqueWhite);
}

TEST_F(SysFontTest, OutlineIsStrokedOverTheFill)
{
    SysFont font("Tahoma", LargePoints);
    font.outlineWidth = 1;
    font.SetLayerColor("Outline", Color(0, 255, 0, 255));
    auto image = FilledImage(40, 40, OpaqueBlack);
    Graphics graphics(image.get());
    font.DrawString(&graphics, 2, LargeAscent, "I", Color(255, 255, 255, 255), Rect(0, 0, 40, 40));
    // Just outside the left edge only the pen reaches: green. The edges turn green, while the
    // middle of the bar keeps most of the white fill.
    const uint32_t outside = Pixel(*image, 4, 15);
    // Red tells the two layers apart, since the fill has it and the pen does not. Here there is
    // green without red, so only the pen has reached this pixel.
    EXPECT_GT(Channel(outside, 8), 0);
    EXPECT_EQ(Channel(outside, 16), 0);
    const uint32_t middle = Pixel(*image, 6, 15);
    EXPECT_GT(Channel(middle, 16), 128);
    // Green is full in both the white fill and the green pen, so it stays at 255 however the two
    // mix.
    EXPECT_EQ(Channel(middle, 8), 255);
}

TEST_F(SysFontTest, DoubleDrawIsAFakeBoldOnePixelRight)
{
    SysFont plain("Tahoma", LargePoints);
    SysFont bold("Tahoma", LargePoints);
    // The second pass lies one pixel to the right, so the fully covered columns are 6 and 7 from
    // the first and 7 and 8 from the second.
    bold.doubleDraw = true;
    auto plainImage = FilledImage(40, 40, OpaqueBlack);
    auto boldImage = FilledImage(40, 40, OpaqueBlack);
    Graphics plainGraphics(plainImage.get());
    Graphics boldGraphics(boldImage.get());
    plain.DrawString(&plainGraphics, 2, LargeAscent, "I", Color(255, 255, 255, 255), Rect(0, 0, 40, 40));
    bold.DrawString(&boldGraphics, 2, LargeAscent, "I", Color(255, 255, 255, 255), Rect(0, 0, 40, 40));
    // The bar's full columns 6 and 7 widen to 6 to 8.
    EXPECT_EQ(Pixel(*plainImage, 8, 15) == OpaqueWhite, false);
    EXPECT_EQ(Pixel(*boldImage, 8, 15), OpaqueWhite);
    EXPECT_EQ(Pixel(*boldImage, 6, 15), OpaqueWhite);
    // Column 4 stays black: the widening goes to the right only.
    EXPECT_EQ(Pixel(*boldImage, 4, 15), OpaqueBlack);
}

TEST_F(SysFontTest, DuplicateDrawsWithoutTheFakeBold)
{
    SysFont original("Tahoma", LargePoints);
    original.doubleDraw = true;
    original.shadowOn = true;
    original.outlineWidth = 2;
    original.SetLayerColor("Shadow", Color(1, 2, 3, 255));
    // The copy takes over the shadow, the outline and their colours, but doubleDraw comes back off
    // even though the original has it on.
    std::unique_ptr<Font> copy = original.Duplicate();
    auto* sysCopy = dynamic_cast<SysFont*>(copy.get());
    ASSERT_NE(sysCopy, nullptr);
    EXPECT_TRUE(sysCopy->Ok());
    EXPECT_FALSE(sysCopy->doubleDraw);
    EXPECT_TRUE(sysCopy->shadowOn);
    EXPECT_EQ(sysCopy->outlineWidth, 2);
    EXPECT_EQ(sysCopy->shadowColor, Color(1, 2, 3, 255));
    EXPECT_EQ(sysCopy->GetAscent(), original.GetAscent());
    EXPECT_EQ(sysCopy->GetHeight(), original.GetHeight());

    // Turned off so that both fonts have the same settings; otherwise the fake bold alone would
    // make the pictures differ.
    original.doubleDraw = false;
    auto originalImage = FilledImage(60, 50, OpaqueWhite);
    auto copyImage = FilledImage(60, 50, OpaqueWhite);
    Graphics originalGraphics(originalImage.get());
    Graphics copyGraphics(copyImage.get());
    original.DrawString(&originalGraphics, 3, LargeAscent, "Ab", Color(200, 10, 10, 255), Rect(0, 0, 60, 50));
    copy->DrawString(&copyGraphics, 3, LargeAscent, "Ab", Color(200, 10, 10, 255), Rect(0, 0, 60, 50));
    // No tolerance here: with equal settings both fonts have to produce the very same pixels.
    for (int y = 0; y < 50; ++y) {
        for (int x = 0; x < 60; ++x)
            ASSERT_EQ(Pixel(*copyImage, x, y), Pixel(*originalImage, x, y)) << x << "," << y;
    }
}

TEST_F(SysFontTest, DrawingWithoutDestinationDoesNothing)
{
    SysFont font("Tahoma", 8);
    // A Graphics made without an image still has a destImage, of width 0, so there is an object to
    // draw to but no room in it.
    Graphics graphics;
    font.DrawString(&graphics, 0, 10, "Hello", Color(255, 255, 255, 255), Rect(0, 0, 0, 0));
    // A null Graphics is accepted as well and the call simply returns.
    font.DrawString(nullptr, 0, 10, "Hello", Color(255, 255, 255, 255), Rect(0, 0, 0, 0));
    EXPECT_EQ(graphics.destImage->GetWidth(), 0);
}

TEST_F(SysFontTest, FontWithoutFileMeasuresZeroAndMakesNoImageFont)
{
    // A point size of 0 gives no pixel size, so no font file is opened: every character has a
    // width of 0, and no bitmap font can be cut from it.
    SysFont font("Tahoma", 0);
    EXPECT_FALSE(font.Ok());
    EXPECT_EQ(font.GetHeight(), 0);
    EXPECT_EQ(font.StringWidth("Hello"), 0);
    EXPECT_EQ(font.CharWidth('W'), 0);
    EXPECT_EQ(font.CreateImageFont(), nullptr);
    auto image = FilledImage(10, 10, OpaqueBlack);
    Graphics graphics(image.get());
    // Drawing with a font that never opened has to leave the destination as it was.
    font.DrawString(&graphics, 0, 5, "Hello", Color(255, 255, 255, 255), Rect(0, 0, 10, 10));
    EXPECT_EQ(Pixel(*image, 5, 5), OpaqueBlack);
}

TEST_F(SysFontTest, CreateImageFontCutsCodes0To255)
{
    SysFont font("Tahoma", 8);
    std::unique_ptr<ImageFont> imageFont = font.CreateImageFont();
    ASSERT_NE(imageFont, nullptr);
    ASSERT_TRUE(imageFont->IsLoaded());
    // The cut font keeps its characters in layer 0, with the metrics of the system font it came
    // from: ascent 10 and height 13 at 8 points.
    FontLayer* layer = imageFont->data->GetLayer(0);
    ASSERT_NE(layer, nullptr);
    ASSERT_NE(layer->image.GetImage(), nullptr);
    MemoryImage* image = layer->image.GetImage();
    EXPECT_EQ(layer->ascent, 10);
    EXPECT_EQ(layer->height, 13);
    EXPECT_EQ(imageFont->GetAscent(), 10);
    EXPECT_EQ(imageFont->GetHeight(), 13);
    // 'W' is 11 wide: the glyphs were drawn in cells of 22 by twice the height of 13, 257 of
    // them in a row. The picture keeps only their covered parts: far less than that strip.
    EXPECT_LT(int64_t {image->GetWidth()} * image->GetHeight(), 5654 * 26 / 2);
    // Each character's rectangle must lie within the packed picture, or drawing that character
    // would read outside its pixels.
    EXPECT_TRUE(layer->CharRectsFitImage());
    // Plain letters, one with a descender, an accented letter above the ASCII range and the last
    // code of the table.
    for (int code : {int {'A'}, int {'W'}, int {'g'}, 0xE9, 255}) {
        SCOPED_TRACE(code);
        const CharData& character = layer->FindCharData(code);
        // The lookup returns a reference whatever it is asked for, so the code is compared to show
        // that the character itself was found.
        EXPECT_EQ(character.code, code);
        EXPECT_GT(character.imageRect.width, 0);
        // A glyph cannot be larger than the cell it was drawn in: 2 * 11 wide and 2 * 13 high.
        EXPECT_LE(character.imageRect.width, 22);
        EXPECT_LE(character.imageRect.height, 26);
        // The width moves the pen and is independent of imageRect, which holds only the covered
        // part. The space below shows the difference: nothing to draw, but still an advance.
        EXPECT_EQ(character.width, font.CharWidth(code));
    }
    // A space covers nothing, so it has nothing to draw.
    EXPECT_EQ(layer->FindCharData(' ').imageRect.width, 0);
    EXPECT_EQ(layer->FindCharData(' ').width, font.CharWidth(' '));
    // The pixels are white with the coverage as alpha.
    const uint32_t* bits = image->GetBits();
    // Without this flag a fully transparent picture would pass, since the loop's own check looks
    // at the colour bits alone.
    bool anyCovered = false;
    for (int i = 0; i < image->GetWidth() * image->GetHeight(); ++i) {
        ASSERT_EQ(bits[i] & 0x00FFFFFF, 0x00FFFFFFu);
        anyCovered = anyCovered || (bits[i] >> 24) != 0;
    }
    EXPECT_TRUE(anyCovered);
    // The text adds up to the same width in both fonts, so replacing one by the other does not
    // shift a layout.
    EXPECT_EQ(imageFont->StringWidth("Hello, World"), font.StringWidth("Hello, World"));
}

// Each character alone, so that one whose glyph was cut short or placed wrongly shows: the bitmap
// font draws what the renderer covers for the character with its pen at the same place, within a
// step of rounding. From the space on: the font draws code 1 as '-'.
TEST_F(SysFontTest, ImageFontDrawsEveryCharacterAsTheRendererCoversIt)
{
    // Italic glyphs lean beyond their advance width, which is where a cell cut too tightly would
    // lose part of them.
    for (bool italic : {false, true}) {
        SysFont font("Tahoma", 12, false, italic);
        std::unique_ptr<ImageFont> imageFont = font.CreateImageFont();
        ASSERT_NE(imageFont, nullptr);
        host::FontRequest request;
        request.face = "Tahoma";
        // The renderer is opened with the settings the font uses: 12 points are 16 pixels, and 400
        // is the regular weight.
        request.pixelSize = SysFont::PixelSizeFor(12, 96);
        request.weight = 400;
        request.italic = italic;
        auto renderer = host::SystemFont::Open(request);
        ASSERT_NE(renderer, nullptr);
        for (int code = 32; code < 256; ++code) {
            SCOPED_TRACE(testing::Message() << "italic " << italic << " code " << code);
            // Codes from 128 on become negative where char is signed. Both sides get this same
            // one-character narrow string, so they have to read the byte alike.
            const std::string text(1, static_cast<char>(code));
            host::CoverageMap covered(40, 30);
            // The renderer takes the top of the cell and DrawString the baseline. With an ascent
            // of 15, a top of 20 - 15 = 5 puts both on baseline 20, and the pen at x 8 leaves room
            // for glyphs that reach to its left.
            renderer->DrawText(covered, 8, 20 - font.GetAscent(), host::NarrowToCodePoints(text));
            auto cut = FilledImage(40, 30, OpaqueBlack);
            Graphics cutGraphics(cut.get());
            imageFont->DrawString(&cutGraphics, 8, 20, text, Color(255, 255, 255, 255), Rect(0, 0, 40, 30));
            // The whole image is compared, not just the glyph's box, so stray pixels show too. One
            // channel is enough, as white on black has the same value in all three.
            for (int y = 0; y < 30; ++y) {
                for (int x = 0; x < 40; ++x)
                    ASSERT_NEAR(Channel(Pixel(*cut, x, y), 8), covered.At(x, y), 1) << x << "," << y;
            }
        }
    }
}

TEST_F(SysFontTest, ImageFontDrawsLikeTheSystemFont)
{
    SysFont font("Tahoma", LargePoints);
    std::unique_ptr<ImageFont> imageFont = font.CreateImageFont();
    ASSERT_NE(imageFont, nullptr);
    auto direct = FilledImage(80, 40, OpaqueBlack);
    auto cut = FilledImage(80, 40, OpaqueBlack);
    Graphics directGraphics(direct.get());
    Graphics cutGraphics(cut.get());
    // Three letters in a row test the pen's advance as well as the shapes: a wrong width would
    // displace the letters that follow.
    font.DrawString(&directGraphics, 2, LargeAscent, "HiW", Color(255, 255, 255, 255), Rect(0, 0, 80, 40));
    imageFont->DrawString(&cutGraphics, 2, LargeAscent, "HiW", Color(255, 255, 255, 255), Rect(0, 0, 80, 40));
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 80; ++x) {
            for (int shift : {0, 8, 16})
                ASSERT_NEAR(Channel(Pixel(*cut, x, y), shift), Channel(Pixel(*direct, x, y), shift), 1)
                    << x << "," << y;
        }
    }
}

TEST_F(SysFontTest, DrawingAgainDrawsWhatAFreshFontDraws)
{
    struct Row {
        const char* name;
        const char* text;
        bool wide;
        int x;
    };
    // One font draws these in turn, so each text meets the buffers and glyphs the ones before
    // it left: longer, shorter, wide, clipped on either side, and longer than the buffers keep.
    const std::string longText(800, 'W');
    // Not static like the other tables, because one row points into longText, which is a local.
    // That row starts at -3000, so the image shows a stretch from inside the text and its
    // beginning is clipped away.
    const Row rows[] = {
        {"word", "Wig gaW", false, 3},
        {"short after long", "i", false, 3},
        {"wide", "Wig\xe9 W", true, 3},
        {"the word again", "Wig gaW", false, 3},
        {"clipped left", "gaWWi", false, -20},
        {"clipped right", "Wig gaW", false, 60},
        {"longer than kept", longText.c_str(), false, -3000},
        {"the word after the long one", "Wig gaW", false, 3},
    };
    struct Style {
        const char* name;
        bool bold;
        bool italic;
        bool underline;
        bool shadow;
        int outline;
        bool doubleDraw;
    };
    // Together the styles switch on each setting at least once, with outlines of 1 and 2 pixels
    // beside none at all. The middle one combines the slant, the underline, the shadow, the
    // outline and the fake bold.
    static const Style styles[] = {
        {"plain", false, false, false, false, 0, false},
        {"everything", false, true, true, true, 2, true},
        {"bold outlined", true, false, false, false, 1, false},
    };
    // Applied to the reused font and to each fresh one alike, so that any difference in the
    // pictures can only come from what earlier draws left behind.
    auto setUp = [](SysFont& font, const Style& style) {
        font.shadowOn = style.shadow;
        font.shadowOffsetX = 2;
        font.shadowOffsetY = 1;
        font.outlineWidth = style.outline;
        font.doubleDraw = style.doubleDraw;
        font.SetLayerColor("Shadow", Color(0, 0, 200, 255));
        font.SetLayerColor("Outline", Color(0, 150, 0, 255));
    };
    for (const Style& style : styles) {
        // Made once per style, outside the loop over the rows: it has to live through all of them
        // to collect leftovers. Its counterpart is made anew for each row.
        SysFont reused("Tahoma", LargePoints, style.bold, style.italic, style.underline);
        setUp(reused, style);
        for (const Row& row : rows) {
            SCOPED_TRACE(::testing::Message() << style.name << ": " << row.name);
            DualString text(row.text);
            // Widening goes through the wide path with the byte 0xE9 in the text, between two
            // draws of narrow text.
            if (row.wide)
                text.Widen();
            SysFont fresh("Tahoma", LargePoints, style.bold, style.italic, style.underline);
            setUp(fresh, style);
            // A middle grey, so that leftover pixels show whether they are lighter or darker than
            // the background.
            auto expected = FilledImage(100, 44, 0xFF808080);
            Graphics expectedGraphics(expected.get());
            fresh.DrawString(&expectedGraphics, row.x, LargeAscent, text, Color(250, 240, 10, 255), Rect(0, 0, 100, 44));
            auto actual = FilledImage(100, 44, 0xFF808080);
            Graphics actualGraphics(actual.get());
            reused.DrawString(&actualGraphics, row.x, LargeAscent, text, Color(250, 240, 10, 255), Rect(0, 0, 100, 44));
            // Compared exactly, without a step of tolerance: both pictures come from the same
            // drawing code with the same input.
            EXPECT_TRUE(test::SamePixels(*actual, *expected));
        }
    }
}

} // namespace
} // namespace Vorn
