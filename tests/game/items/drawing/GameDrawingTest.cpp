/*
 * Draws small pictures of known pixels through the drawing helpers and compares the resulting
 * pixels, sizes and return values with figures worked out by hand. The helpers find their pictures
 * and fonts through the global resource table, so the tests place local objects there and take
 * them out again before those objects die. The grey picture cache and the highlight settings are
 * global too, and a test that changes them puts them back or frees them. Calls that change a
 * Graphics are also checked for the colour, draw mode and colorize flag they leave behind.
 */
#include "game/items/drawing/GameDrawing.h"

#include "game/items/core/ItemTypes.h"
#include "game/items/drawing/GameState.h"
#include "game/resources/ResourceTable.h"
#include "tests/VornAppFramework/widgets/DialogTestSupport.h"
#include "tests/support/GraphicsTestSupport.h"

#include "VornAppFramework/graphics/Graphics.h"
#include "VornAppFramework/graphics/MemoryImage.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace Vorn {
namespace {

using test::Hex;
using test::NewFilled;
using test::NewImage;

// Shows a picture under a resource id for one scope.
class ResourceScope {
public:
    // The picture stays owned by the caller and must outlive the scope. Declare the scope after
    // the picture, so that it is destroyed first and the table never holds a dead pointer.
    ResourceScope(ResourceId resourceId, Image* picture) : id(resourceId) { SetResourceGlobal(id, picture); }
    // Clears the entry and does not bring back an earlier picture, so scopes for the same id must
    // not be nested.
    ~ResourceScope() { ClearResourceGlobal(id); }
    ResourceScope(const ResourceScope&) = delete;
    ResourceScope& operator=(const ResourceScope&) = delete;

private:
    ResourceId id;
};

uint32_t AlphaAt(MemoryImage& image, int32_t x, int32_t y)
{
    // The pixel is unsigned, so the shift brings in zeros and the result is 0 to 255.
    return GetImagePixel(image, x, y) >> 24;
}

// The alpha plane of an image as rows of text, '#' for 255, '.' for 0 and '?' for anything else:
// a failing glow shows its whole shape.
std::string AlphaMap(MemoryImage& image)
{
    std::string map;
    for (int32_t y = 0; y < image.GetHeight(); ++y) {
        for (int32_t x = 0; x < image.GetWidth(); ++x) {
            const uint32_t alpha = AlphaAt(image, x, y);
            map += alpha == 255 ? '#' : alpha == 0 ? '.' : '?';
        }
        map += '\n';
    }
    return map;
}

TEST(GameDrawing, GlowOfASquareGrowsOnePixelPerPassAndKeepsItsBorderEmpty)
{
    auto square = NewFilled(10, 10, 0xFF102030u);
    // Margin 4 makes the picture 10 + 2 * 4 = 18 wide. The first pixel of margin is only frame, so
    // three passes grow the square to 16 and leave an empty pixel on each side.
    auto glow = CreateGlowImage(square.get(), 4);
    ASSERT_EQ(glow->GetWidth(), 18);
    ASSERT_EQ(glow->GetHeight(), 18);
    std::string expected;
    for (int32_t y = 0; y < 18; ++y)
        expected += (y == 0 || y == 17) ? std::string(18, '.') + "\n" : "." + std::string(16, '#') + ".\n";
    EXPECT_EQ(AlphaMap(*glow), expected);
    // White, so that the tint of the draw gives the colour.
    EXPECT_EQ(GetImagePixel(*glow, 8, 8) & 0xFFFFFFu, 0xFFFFFFu);
}

TEST(GameDrawing, GlowSpreadsOnlyValuesOfSixtyFourAndUp)
{
    struct Row {
        const char* name;
        int32_t margin;
        std::vector<uint32_t> alphas; // a 3 x 2 source
        std::vector<uint32_t> expected;
    };
    // Margin 1: no pass, the plain alpha copy inside a one-pixel empty frame.
    // Margin 2: one pass writes into the empty second plane; a spot too faint to spread is lost
    // with it, since the pass leaves such pixels as the plane had them.
    static const Row rows[] = {
        {"margin 1 copies", 1, {10, 200, 0, 255, 63, 64},
         {0, 0, 0, 0, 0, /**/ 0, 10, 200, 0, 0, /**/ 0, 255, 63, 64, 0, /**/ 0, 0, 0, 0, 0}},
        {"margin 2 drops a faint spot", 2, {0, 0, 0, 0, 63, 0}, std::vector<uint32_t>(7 * 6, 0)},
        {"margin 2 spreads 64", 2, {0, 0, 0, 0, 64, 0},
         {0, 0, 0, 0, 0, 0, 0, /**/ 0, 0, 0, 0, 0, 0, 0, /**/ 0, 0, 64, 64, 64, 0, 0,
          /**/ 0, 0, 64, 64, 64, 0, 0, /**/ 0, 0, 64, 64, 64, 0, 0, /**/ 0, 0, 0, 0, 0, 0, 0}},
    };
    // In the last row the spot sits at (1, 1) of the source, which is (3, 3) in the 7 x 6 glow,
    // and it spreads to columns 2 to 4 of rows 2 to 4. The row before has 63 at the same spot and
    // ends up empty.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::vector<uint32_t> pixels;
        for (const uint32_t alpha : row.alphas)
            pixels.push_back(alpha << 24 | 0x00808080u);
        auto source = NewImage(3, 2, pixels);
        auto glow = CreateGlowImage(source.get(), row.margin);
        const int32_t width = 3 + 2 * row.margin;
        ASSERT_EQ(glow->GetWidth(), width);
        ASSERT_EQ(glow->GetHeight(), 2 + 2 * row.margin);
        for (size_t i = 0; i < row.expected.size(); ++i) {
            // The expected values are stored row by row: with width 7, index 16 is x 2, y 2, the
            // first 64 of the spread spot.
            const auto x = static_cast<int32_t>(i % static_cast<size_t>(width));
            const auto y = static_cast<int32_t>(i / static_cast<size_t>(width));
            EXPECT_EQ(AlphaAt(*glow, x, y), row.expected[i]) << "at (" << x << ", " << y << ")";
        }
    }
}

TEST(GameDrawing, GlowReadsPaletteAlphaSourceRectanglesAndLogicalSizes)
{
    MemoryImage indexed(nullptr);
    std::vector<uint32_t> palette(256, 0);
    palette[1] = 0xFFFFFFFFu;
    // Index 0 points to a clear palette entry and index 1 to an opaque one, so the picture is a
    // diagonal that the margin moves by one pixel.
    indexed.SetPaletteData({0, 1, 1, 0}, 2, 2, palette);
    auto fromPalette = CreateGlowImage(&indexed, 1);
    EXPECT_EQ(AlphaMap(*fromPalette), "....\n..#.\n.#..\n....\n");

    // The part of the rectangle outside the picture counts as transparent.
    auto opaque = NewFilled(2, 2, 0xFF000000u);
    // The rectangle starts at (1, 1) and is 2 x 2, so only its first pixel lies inside the 2 x 2
    // picture. That pixel lands at (1, 1) of the glow, behind the margin.
    const Rect overhanging(1, 1, 2, 2);
    auto partial = CreateGlowImage(opaque.get(), 1, &overhanging);
    EXPECT_EQ(AlphaMap(*partial), "....\n.#..\n....\n....\n");

    // A picture with a logical size of its own gives a glow of that size plus the margins.
    auto scaled = NewFilled(4, 4, 0xFF000000u);
    // The margin is added to both sizes: 8 + 2 * 2 = 12 for the logical size, 4 + 2 * 2 = 8 for
    // the stored pixels.
    scaled->SetLogicalSize(8, 8);
    auto glow = CreateGlowImage(scaled.get(), 2);
    EXPECT_EQ(glow->GetWidth(), 12);
    EXPECT_EQ(glow->GetHeight(), 12);
    EXPECT_EQ(glow->GetBitsWidth(), 8);
    auto thunk = CreateGlowImageThunk(opaque.get(), 0x00FF00, 1);
    EXPECT_EQ(AlphaMap(*thunk), "....\n.##.\n.##.\n....\n");
}

TEST(GameDrawing, GreyCopiesUseTheSinglePrecisionLuminance)
{
    struct Row {
        uint32_t colour;
        uint32_t grey;
    };
    // 0.29 red + 0.58 green + 0.13 blue with float factors, truncated: white falls short of 255.
    static const Row rows[] = {
        {0xFFFF0000u, 0xFF494949u}, // 73
        {0xFFFFFFFFu, 0xFFFEFEFEu}, // 254
        {0xFF00FF00u, 0xFF939393u}, // 147
        {0xFF0000FFu, 0xFF212121u}, // 33
        {0x800A141Eu, 0x80121212u}, // 2.9 + 11.6 + 3.9 just under 18.4: 18, alpha kept
        {0x00000000u, 0x00000000u},
    };
    std::vector<uint32_t> pixels;
    std::vector<uint32_t> expected;
    for (const Row& row : rows) {
        pixels.push_back(row.colour);
        expected.push_back(row.grey);
    }
    auto source = NewImage(static_cast<int>(pixels.size()), 1, pixels);
    // The six pixels are shown as 12 x 2. The grey copy has to take over this size, or it would be
    // drawn smaller than its source.
    source->SetLogicalSize(12, 2);
    auto grey = CreateGreyImage(source.get());
    EXPECT_TRUE(test::HasPixels(*grey, expected));
    EXPECT_EQ(grey->GetWidth(), 12);
    EXPECT_EQ(grey->GetHeight(), 2);

    MemoryImage indexed(nullptr);
    std::vector<uint32_t> palette(256, 0xFFFF0000u);
    // A palette picture stays one: its indices are kept and only the palette colours turn grey.
    indexed.SetPaletteData({3, 3}, 2, 1, palette);
    auto greyIndexed = CreateGreyImage(&indexed);
    // An assertion, because entry 3 of the palette is read below.
    ASSERT_FALSE(greyIndexed->palette.empty());
    EXPECT_EQ(greyIndexed->colorIndices, (std::vector<uint8_t> {3, 3}));
    EXPECT_EQ(Hex(greyIndexed->palette[3]), Hex(0xFF494949u));
}

TEST(GameDrawing, GreyPicturesAreMadeOnceAndOnlyForLoadedPictures)
{
    auto picture = NewFilled(2, 2, 0xFFFF0000u);
    const ResourceScope shown(IMAGE_HORZLINE_ID, picture.get());
    EXPECT_EQ(GetResourceImageOrGrey(IMAGE_HORZLINE_ID, false), picture.get());
    Image* grey = GetResourceImageOrGrey(IMAGE_HORZLINE_ID, true);
    ASSERT_NE(grey, nullptr);
    ASSERT_NE(grey, picture.get());
    // The same pointer again shows that the second request was answered without making another
    // copy.
    EXPECT_EQ(GetResourceImageOrGrey(IMAGE_HORZLINE_ID, true), grey);
    EXPECT_EQ(Hex(GetImagePixel(*static_cast<MemoryImage*>(grey), 1, 1)), Hex(0xFF494949u));

    // Ids that name no picture, or a picture not extracted, give none.
    for (const int32_t id : {-1, static_cast<int32_t>(RESOURCE_ID_COUNT), static_cast<int32_t>(SOUND_BUTTON_CLICK_ID),
                             static_cast<int32_t>(FONT_SMALL_ID), static_cast<int32_t>(IMAGE_SCREENFRAME_TOP_ID)}) {
        // The first two ids lie outside the table, the next two name a sound and a font, and the
        // last has no picture placed under it yet.
        EXPECT_EQ(GetResourceImageOrGrey(id, false), nullptr) << id;
        EXPECT_EQ(GetResourceImageOrGrey(id, true), nullptr) << id;
    }

    // A picture without pixels yet is its own grey form until it has some.
    MemoryImage empty(nullptr);
    const ResourceScope unloaded(IMAGE_SCREENFRAME_TOP_ID, &empty);
    EXPECT_EQ(GetResourceImageOrGrey(IMAGE_SCREENFRAME_TOP_ID, true), &empty);
    // The slot stays empty, so the coloured picture is not kept as the grey form and a real one
    // can still be made once there are pixels.
    EXPECT_EQ(GreyImageCache[static_cast<size_t>(IMAGE_SCREENFRAME_TOP_ID)], nullptr);

    // Cache slots belong to resource ids and last beyond the test, so they are emptied before
    // another picture is placed under the same id.
    FreeGreyImageCache();
    EXPECT_EQ(GreyImageCache[static_cast<size_t>(IMAGE_HORZLINE_ID)], nullptr);
}

TEST(GameDrawing, DarkDrinksTurnToALightenedGrey)
{
    auto cola = NewFilled(1, 1, 0xFF200000u);
    const ResourceScope shown(IMAGE_FOOD_SmallCola_ID, cola.get());
    // Item type 92 is drawn with the small cola picture placed above.
    auto* grey = static_cast<MemoryImage*>(GetItemTypeImageOrGrey(92, true));
    ASSERT_NE(grey, nullptr);
    const uint32_t pixel = GetImagePixel(*grey, 0, 0);
    const uint32_t red = (pixel >> 16) & 0xFF;
    EXPECT_EQ(red, (pixel >> 8) & 0xFF);
    EXPECT_EQ(red, pixel & 0xFF);
    // The luminance formula would give 9; the lightened form is brighter.
    EXPECT_GT(red, 9u);
    EXPECT_EQ(GetItemTypeImageOrGrey(92, false), cola.get());
    FreeGreyImageCache();
}

TEST(GameDrawing, BrighteningSavesAndRestoresTheDrawingState)
{
    auto canvas = NewFilled(2, 1, 0xFF646464u);
    Graphics g(canvas.get());
    // Each starting value differs from what brightening sets, so a value that is not put back
    // shows up. Four different colour parts also reveal swapped channels.
    g.SetColor(Color(1, 2, 3, 4));
    g.SetDrawMode(0);
    g.SetColorizeImages(false);
    // EndBrighten gets only the Graphics and takes the saved state from elsewhere, so the two
    // calls must be paired.
    BeginBrighten(g, 50);
    EXPECT_EQ(g.GetDrawMode(), 1);
    EXPECT_TRUE(g.GetColorizeImages());
    EXPECT_EQ(g.GetColor().ToInt(), Color(50, 50, 50, 255).ToInt());
    EndBrighten(g);
    EXPECT_EQ(g.GetColor().ToInt(), Color(1, 2, 3, 4).ToInt());
    EXPECT_EQ(g.GetDrawMode(), 0);
    EXPECT_FALSE(g.GetColorizeImages());

    // A grey of 50 added at full level raises each channel of 100 by 50; the state is put back.
    auto grey = NewFilled(1, 1, 0xFF323232u);
    DrawImageAdditive(g, grey.get(), 0, 0, 255);
    // A null picture draws nothing: the second pixel keeps its 0x64, while the first went from 100
    // to 150, which is 0x96.
    DrawImageBrightened(g, nullptr, 1, 0, 50, true);
    EXPECT_TRUE(test::HasPixels(*canvas, {0xFF969696u, 0xFF646464u}));
    // White at grey level 50 adds about 50.
    auto white = NewFilled(1, 1, 0xFFFFFFFFu);
    // White scaled by 50 of 255 adds 50 to the untouched 100; the tolerance of 1 allows for
    // rounding in the blend.
    DrawImageAdditive(g, white.get(), 1, 0, 50);
    EXPECT_NEAR(static_cast<double>(GetImagePixel(*canvas, 1, 0) & 0xFF), 150.0, 1.0);
    EXPECT_EQ(g.GetColor().ToInt(), Color(1, 2, 3, 4).ToInt());
    EXPECT_EQ(g.GetDrawMode(), 0);
    EXPECT_FALSE(g.GetColorizeImages());
}

TEST(GameDrawing, HighlightAlphaIsRaisedAndClamped)
{
    struct Row {
        const char* name;
        int32_t extraAlpha;
        bool enabled;
        uint32_t expected;
    };
    // A white picture tinted black over white: the tint's alpha is how dark the pixel gets.
    static const Row rows[] = {
        {"raised past 255 to opaque", 200, true, 0xFF000000u},
        {"lowered past 0 to clear", -300, true, 0xFFFFFFFFu},
        {"switched off", 200, false, 0xFFFFFFFFu},
    };
    // The highlight colour is a global, so it is kept here and put back at the end of the test.
    const Color savedColour = HighlightColor;
    HighlightColor = Color(0, 0, 0, 128);
    auto white = NewFilled(1, 1, 0xFFFFFFFFu);
    // The extra is added to the alpha of 128: 128 + 200 = 328 is held at 255 and the pixel turns
    // black, while 128 - 300 = -172 is held at 0 and leaves it white.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto canvas = NewFilled(1, 1, 0xFFFFFFFFu);
        Graphics g(canvas.get());
        HighlightEnabled = row.enabled;
        DrawHighlight(g, white.get(), 0, 0, row.extraAlpha);
        EXPECT_TRUE(test::HasPixels(*canvas, {row.expected}));
        EXPECT_FALSE(g.GetColorizeImages());
    }
    // The last row switched highlights off; they must be on for the unraised case below and for
    // later tests.
    HighlightEnabled = true;
    auto canvas = NewFilled(1, 1, 0xFFFFFFFFu);
    Graphics g(canvas.get());
    DrawHighlight(g, white.get(), 0, 0, 0);
    // Black at alpha 128 over white leaves 255 - 128 = 127.
    const uint32_t half = GetImagePixel(*canvas, 0, 0) & 0xFF;
    EXPECT_NEAR(static_cast<double>(half), 127.0, 1.0);
    HighlightColor = savedColour;
}

TEST(GameDrawing, GlowsAreTintedRedOrGreenOutsideTheMargin)
{
    auto glow = NewFilled(2, 2, 0xFFFFFFFFu);
    struct Row {
        bool red;
        uint32_t expected;
    };
    for (const Row& row : {Row {true, 0xFFFF0000u}, Row {false, 0xFF00FF00u}}) {
        auto canvas = NewFilled(4, 4, 0xFF000000u);
        Graphics g(canvas.get());
        // The position is that of the picture inside the glow, so with margin 2 the glow is drawn
        // from 3 - 2 = 1 and covers pixels 1 and 2. Pixel (3, 3) stays black.
        DrawGlow(g, glow.get(), 3, 3, 2, row.red, 255);
        // The tinted blit lands a step short of full.
        const uint32_t pixel = GetImagePixel(*canvas, 1, 1);
        // First the channels that the tint lacks must be exactly 0, then the tinted channel must
        // reach at least 0xF0.
        EXPECT_EQ(pixel & ~row.expected & 0xFFFFFFu, 0u) << Hex(pixel);
        EXPECT_GE(pixel & row.expected & 0xFFFFFFu, row.expected & 0xF0F0F0u) << Hex(pixel);
        EXPECT_EQ(Hex(GetImagePixel(*canvas, 3, 3)), Hex(0xFF000000u));
        EXPECT_FALSE(g.GetColorizeImages());
    }
}

TEST(GameDrawing, ScreenBorderPiecesSitInTheFrameOfTheScreen)
{
    auto left = NewFilled(5, 600, 0xFFFF0000u);
    auto top = NewFilled(20, 7, 0xFF00FF00u);
    auto right = NewFilled(6, 600, 0xFF0000FFu);
    auto bottom = NewFilled(30, 8, 0xFFFFFF00u);
    auto corner = NewFilled(9, 9, 0xFFFF00FFu);
    auto menuCorner = NewFilled(12, 12, 0xFF00FFFFu);
    const ResourceScope a(IMAGE_SCREENFRAME_LEFT_ID, left.get());
    const ResourceScope b(IMAGE_SCREENFRAME_TOP_ID, top.get());
    const ResourceScope c(IMAGE_SCREENFRAME_RIGHT_ID, right.get());
    const ResourceScope d(IMAGE_SCREENFRAME_BOTTOM_ID, bottom.get());
    const ResourceScope e(IMAGE_SCREENFRAME_CORNER_ID, corner.get());
    const ResourceScope f(IMAGE_SCREENFRAME_MENUCORNER_ID, menuCorner.get());
    // A point on the 800 x 600 screen with the colour expected for the plain and for the menu
    // corner. The points sit on the edges of the pieces: the right piece is 6 wide and starts at
    // 794, the bottom one is 8 high and starts at 592, just after the left piece at x 5. The 9 x 9
    // corner starts at (791, 591), the 12 x 12 menu corner at (788, 588), and both cover the
    // pieces below them.
    struct Probe {
        int32_t x;
        int32_t y;
        uint32_t plain;
        uint32_t menu;
    };
    constexpr uint32_t L = 0xFFFF0000u;
    constexpr uint32_t T = 0xFF00FF00u;
    constexpr uint32_t R = 0xFF0000FFu;
    constexpr uint32_t B = 0xFFFFFF00u;
    constexpr uint32_t C = 0xFFFF00FFu;
    constexpr uint32_t M = 0xFF00FFFFu;
    constexpr uint32_t K = 0xFF000000u;
    static const Probe probes[] = {
        {0, 0, L, L},     {4, 599, L, L},   {5, 0, T, T},     {24, 6, T, T},   {25, 0, K, K},
        {794, 0, R, R},   {793, 0, K, K},   {5, 592, B, B},   {34, 599, B, B}, {791, 591, C, M},
        {790, 591, K, M}, {788, 588, K, M}, {799, 599, C, M}, {400, 300, K, K},
    };
    for (const bool menu : {false, true}) {
        // Each variant gets a fresh black screen, so that no corner from the other one remains.
        MemoryImage screen(nullptr);
        screen.SetBits(std::vector<uint32_t>(800 * 600, 0xFF000000u), 800, 600);
        Graphics g(&screen);
        DrawScreenBorder(g, menu);
        for (const Probe& probe : probes)
            EXPECT_EQ(Hex(GetImagePixel(screen, probe.x, probe.y)), Hex(menu ? probe.menu : probe.plain))
                << (menu ? "menu " : "plain ") << probe.x << ", " << probe.y;
    }
}

TEST(GameDrawing, TextPanelsReportTheirHeightByKind)
{
    auto box = NewFilled(9, 9, 0xFF203040u);
    const ResourceScope shown(IMAGE_LS_CHARBOX_SMALL_ID, box.get());
    struct Row {
        int32_t kind;
        int32_t height;
        bool drawn;
    };
    // Without fonts no line is written: the height is the kind's extra plus 34.
    static const Row rows[] = {{0, 36, true}, {1, 34, true}, {2, 34, true}, {3, 34, true}, {4, 36, true},
                               {5, 10, false}, {-1, 10, false}};
    // Kinds 0 and 4 add 2 to the 34, kinds 1 to 3 add nothing. A kind outside 0 to 4 draws no
    // frame and reports 10, yet the text colour is still set.
    for (const Row& row : rows) {
        auto canvas = NewFilled(20, 20, 0xFF000000u);
        Graphics g(canvas.get());
        g.SetColor(Color(0xFFFFFF));
        EXPECT_EQ(DrawTextPanel(g, "Hello", 2, 2, 12, 12, -1, row.kind), row.height) << row.kind;
        EXPECT_EQ(g.GetColor().ToInt(), Color(0x202020).ToInt()) << row.kind;
        EXPECT_EQ(GetImagePixel(*canvas, 5, 5) == 0xFF203040u, row.drawn) << row.kind;
    }
}

TEST(GameDrawing, ATextPanelWritesInsideItsFrameInDarkGrey)
{
    auto box = NewFilled(9, 9, 0xFFF0E0C0u);
    test::BlockFont font; // 6 pixels a character, 5 x 8 blocks standing on the baseline, height 10
    // The frame stays for both panels, but the font is placed and cleared around each draw, as
    // later expectations do not need it.
    const ResourceScope shown(IMAGE_LS_CHARBOX_SMALL_ID, box.get());
    SetResourceGlobal(FONT_SMALL_ID, &font);
    auto canvas = NewFilled(120, 80, 0xFF000000u);
    Graphics g(canvas.get());
    // Kind 0: text inset 18 at the sides and 16 at the top; one line of height 10, plus 2 and 34.
    EXPECT_EQ(DrawTextPanel(g, "Hi there", 10, 10, 100, 60, -1, 0), 46);
    ClearResourceGlobal(FONT_SMALL_ID);
    // The text starts at 10 + 18 = 28 across and 10 + 16 = 26 down. The pixels to the left of it
    // and above it still show the frame, so the block begins exactly there.
    EXPECT_EQ(Hex(GetImagePixel(*canvas, 28, 26)), Hex(0xFF202020u)); // the first block's corner
    EXPECT_EQ(Hex(GetImagePixel(*canvas, 27, 26)), Hex(0xFFF0E0C0u));
    EXPECT_EQ(Hex(GetImagePixel(*canvas, 28, 25)), Hex(0xFFF0E0C0u));
    EXPECT_EQ(Hex(GetImagePixel(*canvas, 10, 10)), Hex(0xFFF0E0C0u)); // the frame fills the panel
    EXPECT_EQ(Hex(GetImagePixel(*canvas, 9, 10)), Hex(0xFF000000u));
    // Kind 4: the same font, inset 26 at the sides.
    SetResourceGlobal(FONT_SMALL_ID, &font);
    auto wide = NewFilled(120, 80, 0xFF000000u);
    Graphics wideSides(wide.get());
    // Eight characters of 6 pixels take 48, just what two insets of 26 leave of the width 100, so
    // the text still fits on one line and the height stays 46. It starts at 10 + 26 = 36.
    EXPECT_EQ(DrawTextPanel(wideSides, "Hi there", 10, 10, 100, 60, -1, 4), 46);
    ClearResourceGlobal(FONT_SMALL_ID);
    EXPECT_EQ(Hex(GetImagePixel(*wide, 36, 26)), Hex(0xFF202020u));
    EXPECT_EQ(Hex(GetImagePixel(*wide, 35, 26)), Hex(0xFFF0E0C0u));
}

TEST(GameDrawing, TextWithoutAFontHasNoWidth)
{
    MemoryImage canvas(nullptr);
    canvas.Create(4, 4);
    Graphics g(&canvas);
    // The result is the x where the text starts, the right edge less the text width; without a
    // font the width is 0.
    EXPECT_EQ(DrawStringRightAligned(g, "text", 40, 10), 40);
    DrawStringCentered(g, "text", 40, 10);
    EXPECT_EQ(GetScaledFont(nullptr, 1.6f, 0), nullptr);
}

TEST(GameDrawing, ResizedImagesGetFreshBitsOfTheSize)
{
    auto image = NewFilled(2, 2, 0xFFFFFFFFu);
    ResizeMemoryImage(*image, 3, 5);
    EXPECT_EQ(image->GetWidth(), 3);
    EXPECT_EQ(image->GetHeight(), 5);
    // 3 x 5 clear pixels: nothing of the old white is carried over.
    EXPECT_TRUE(test::HasPixels(*image, std::vector<uint32_t>(15, 0)));
}

} // namespace
} // namespace Vorn
