#include "VornAppFramework/graphics/ImageFont.h"

#include "VornAppFramework/base/DualString.h"
#include "VornAppFramework/graphics/CalcBoundsImage.h"
#include "VornAppFramework/graphics/Graphics.h"
#include "VornAppFramework/graphics/Image.h"
#include "VornAppFramework/graphics/ImageFontStateScope.h"
#include "VornAppFramework/graphics/Matrix3.h"
#include "VornAppFramework/graphics/MemoryImage.h"
#include "host/font/Font.h"
#include "tests/support/SourceRoot.h"
#include "tests/support/VornPrinters.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace Vorn {

namespace {

// One blit a destination received.
struct GlyphBlit {
    std::string kind;
    Image* image = nullptr;
    float x = 0.0f;
    float y = 0.0f;
    Rect src;
    Color color;
    int drawMode = -1;
    Matrix3 matrix;
};

// A wide destination that records the blits it receives.
class GlyphBlitRecorder : public Image {
public:
    GlyphBlitRecorder()
    {
        width = 100000;
        height = 1000;
    }

    void Blt(Image* image, int x, int y, const Rect& srcRect, const Color& color, int drawMode) override
    {
        blits.push_back({"Blt", image, static_cast<float>(x), static_cast<float>(y), srcRect, color, drawMode, {}});
    }
    void BltAtFloat(Image* image, float x, float y, const Rect& srcRect, const Rect&, const Color& color,
                    int drawMode) override
    {
        blits.push_back({"BltAtFloat", image, x, y, srcRect, color, drawMode, {}});
    }
    void BltMatrix(Image* image, float x, float y, const Matrix3& matrix, const Rect&, const Color& color,
                   int drawMode, const Rect& srcRect, bool) override
    {
        blits.push_back({"BltMatrix", image, x, y, srcRect, color, drawMode, matrix});
    }

    std::vector<GlyphBlit> blits;
};

MemoryImage* NewGlyphImage(int width, int height, uint32_t pixel)
{
    auto* image = new MemoryImage(nullptr);
    image->SetBits(std::vector<uint32_t>(static_cast<size_t>(width) * static_cast<size_t>(height), pixel), width,
                   height);
    return image;
}

void SetGlyph(FontLayer& layer, int code, Rect rect, int advance, int offsetX = 0, int offsetY = 0)
{
    CharData& record = layer.GetCharData(code);
    record.imageRect = rect;
    record.width = static_cast<int16_t>(advance);
    record.offsetX = offsetX;
    record.offsetY = offsetY;
}

// A font of one layer over a 40 x 10 white image: A is 10 wide, B 8, V 10, I 1; ascent 8.
std::unique_ptr<ImageFont> MakeFont()
{
    auto font = std::make_unique<ImageFont>(NewGlyphImage(40, 10, 0xFFFFFFFF), true);
    FontLayer& layer = *font->data->layers[0];
    layer.name = "FILL";
    layer.ascent = 8;
    SetGlyph(layer, 'A', Rect(0, 0, 10, 10), 10);
    SetGlyph(layer, 'B', Rect(10, 0, 8, 10), 8);
    SetGlyph(layer, 'V', Rect(18, 0, 10, 10), 10);
    SetGlyph(layer, 'I', Rect(28, 0, 1, 10), 1);
    return font;
}

// Appends a layer over its own image (owned by the layer) and makes the font rebuild.
FontLayer& AddLayer(ImageFont& font, const std::string& name, MemoryImage* image, int baseOrder)
{
    auto layer = std::make_unique<FontLayer>(font.data);
    layer->name = name;
    layer->image = image;
    layer->image.ownsOwnImage = true;
    layer->ascent = 8;
    layer->defaultHeight = image->height;
    layer->baseOrder = baseOrder;
    FontLayer& added = *layer;
    font.data->layerTable[name] = layer.get();
    font.data->layers.push_back(std::move(layer));
    font.activeLayersReady = false;
    return added;
}

TEST(ImageFontMeasure, WidthsWithKerningSpacingMapAndScale)
{
    auto font = MakeFont();
    font->data->layers[0]->SetKerning('A', 'V', -3);
    font->data->SetCharMap('a', 'A');
    font->activeLayersReady = false;

    EXPECT_EQ(font->StringWidth(""), 0);
    EXPECT_EQ(font->CharWidth('A'), 10);
    EXPECT_EQ(font->StringWidth("A"), font->CharWidth('A'));
    EXPECT_EQ(font->StringWidth("AB"), 18);
    // The pair's adjustment lives on the second character.
    EXPECT_EQ(font->StringWidth("AV"), 17);
    EXPECT_EQ(font->StringWidth("VA"), 20);
    EXPECT_EQ(font->CharAdvance('V', 'A'), 7);
    // A character no layer has advances by 0; the map is applied before lookup.
    EXPECT_EQ(font->StringWidth("AzB"), 18);
    EXPECT_EQ(font->StringWidth("a"), 10);

    // Spacing applies between characters, never before the first.
    font->SetSpacing(2);
    EXPECT_EQ(font->StringWidth("A"), 10);
    EXPECT_EQ(font->StringWidth("AB"), 20);
    EXPECT_EQ(font->StringWidth("AV"), 19);

    // Scale 2: round(2 * width) first, round((width + kern + spacing) * 2) after.
    auto scaled = MakeFont();
    scaled->SetScale(2.0f);
    EXPECT_EQ(scaled->StringWidth("A"), 20);
    EXPECT_EQ(scaled->StringWidth("AB"), 36);
    scaled->SetScale(1.25f);
    EXPECT_EQ(scaled->StringWidth("B"), 10);
    EXPECT_EQ(scaled->StringWidth("BI"), 10 + 1);
}

TEST(ImageFontMeasure, WidestLayerSetsTheAdvance)
{
    auto font = MakeFont();
    FontLayer& outline = AddLayer(*font, "OUTLINE", NewGlyphImage(40, 10, 0xFF000000), 0);
    SetGlyph(outline, 'A', Rect(0, 0, 12, 10), 12);
    EXPECT_EQ(font->CharWidth('A'), 12);
    EXPECT_EQ(font->StringWidth("AA"), 24);
    // B is only in the first layer.
    EXPECT_EQ(font->CharWidth('B'), 8);

    GlyphBlitRecorder recorder;
    Graphics g(&recorder);
    font->DrawString(&g, 0, 20, "AA", Color::White, g.clipRect);
    ASSERT_EQ(recorder.blits.size(), 4u);
    // Layer order inside one bucket: fill A, outline A, fill A, outline A; the pen moved by 12.
    EXPECT_EQ(recorder.blits[2].x, 12.0f);
    EXPECT_EQ(recorder.blits[3].x, 12.0f);
}

TEST(ImageFontMeasure, DrawableAndMissingCharacters)
{
    // A dense layer keeps a record for every code below 256 once it has grown, so only codes the
    // layer never stored (here above 255) count as missing.
    auto font = MakeFont();
    constexpr int Smiley = 0x263A;
    DualString text("AB");
    text.AppendChar(Smiley);
    text.AppendChar('V');
    EXPECT_TRUE(font->StringIsDrawable(""));
    EXPECT_TRUE(font->StringIsDrawable("ABV"));
    EXPECT_FALSE(font->StringIsDrawable(text));

    const DualString filtered = font->GetFilteredString(text, '?');
    EXPECT_EQ(filtered.CharAt(2), '?');
    EXPECT_EQ(filtered.CharAt(3), 'V');
    font->ReplaceMissingChars(text, '_');
    EXPECT_EQ(text.CharAt(2), '_');
    EXPECT_TRUE(font->StringIsDrawable(text));
}

TEST(ImageFontDraw, GlyphsLandAtPenOffsetsAndBaseline)
{
    auto font = MakeFont();
    FontLayer& layer = *font->data->layers[0];
    layer.offsetX = 1;
    layer.offsetY = 2;
    layer.GetCharData('B').offsetY = -3;
    font->SetSpacing(4);

    GlyphBlitRecorder recorder;
    Graphics g(&recorder);
    g.Translate(100, 50);
    font->DrawString(&g, 5, 20, "AzB", Color(10, 20, 30, 200), g.clipRect);
    ASSERT_EQ(recorder.blits.size(), 2u);
    // A: x = 5 + 1, y = 20 + 2 - 8; z has no glyph and advances by its spacing only; B: pen
    // 5 + 10 + 4 (z) + 4 (spacing before B).
    EXPECT_EQ(recorder.blits[0].kind, "Blt");
    EXPECT_EQ(recorder.blits[0].x, 106.0f);
    EXPECT_EQ(recorder.blits[0].y, 64.0f);
    EXPECT_EQ(recorder.blits[0].src, Rect(0, 0, 10, 10));
    EXPECT_EQ(recorder.blits[0].color, Color(10, 20, 30, 200));
    EXPECT_EQ(recorder.blits[1].x, 124.0f);
    EXPECT_EQ(recorder.blits[1].y, 61.0f);
    EXPECT_EQ(recorder.blits[1].src, Rect(10, 0, 8, 10));

    // An empty text draws nothing.
    recorder.blits.clear();
    font->DrawString(&g, 0, 0, "", Color::White, g.clipRect);
    EXPECT_TRUE(recorder.blits.empty());
}

TEST(ImageFontDraw, BucketsDrawLowerOrdersFirst)
{
    auto font = MakeFont();
    MemoryImage* shadowImage = NewGlyphImage(40, 10, 0xFF000000);
    FontLayer& shadow = AddLayer(*font, "SHADOW", shadowImage, -1);
    SetGlyph(shadow, 'A', Rect(0, 0, 10, 10), 10, 1, 1);
    SetGlyph(shadow, 'B', Rect(10, 0, 8, 10), 8, 1, 1);
    // A per-character order lifts B's fill above everything else.
    font->data->layers[0]->GetCharData('B').order = 3;
    font->activeLayersReady = false;

    GlyphBlitRecorder recorder;
    Graphics g(&recorder);
    font->DrawString(&g, 0, 10, "ABA", Color::White, g.clipRect);
    ASSERT_EQ(recorder.blits.size(), 6u);
    const MemoryImage* fill = font->data->layers[0]->image.GetImage();
    const std::vector<std::pair<const Image*, float>> expected = {
        {shadowImage, 1.0f}, {shadowImage, 11.0f}, {shadowImage, 19.0f}, // order -1
        {fill, 0.0f},        {fill, 18.0f},                              // order 0
        {fill, 10.0f},                                                   // order 3
    };
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(recorder.blits[i].image, expected[i].first);
        EXPECT_EQ(recorder.blits[i].x, expected[i].second);
    }
}

// A glyph whose order was changed after the layers were chosen lands in the nearest bucket the
// call walks: it draws every time, once, whatever was drawn before.
TEST(ImageFontDraw, AnOrderChangedAfterPreparingDrawsInTheNearestBucket)
{
    auto font = MakeFont();
    MemoryImage* shadowImage = NewGlyphImage(40, 10, 0xFF000000);
    SetGlyph(AddLayer(*font, "SHADOW", shadowImage, -1), 'A', Rect(0, 0, 10, 10), 10, 1, 1);
    font->Prepare();
    font->data->layers[0]->GetCharData('B').order = 40;

    GlyphBlitRecorder recorder;
    Graphics g(&recorder);
    const MemoryImage* fill = font->data->layers[0]->image.GetImage();
    for (const char* text : {"B", "AB", "B", "BA"}) {
        SCOPED_TRACE(text);
        recorder.blits.clear();
        font->DrawString(&g, 0, 10, text, Color::White, g.clipRect);
        const auto drawnB = std::count_if(recorder.blits.begin(), recorder.blits.end(), [fill](const GlyphBlit& blit) {
            return blit.image == fill && blit.src == Rect(10, 0, 8, 10);
        });
        EXPECT_EQ(drawnB, 1);
        // The highest bucket: after the shadow.
        const auto lastShadow = std::find_if(recorder.blits.rbegin(), recorder.blits.rend(),
                                             [shadowImage](const GlyphBlit& blit) { return blit.image == shadowImage; });
        const auto b = std::find_if(recorder.blits.rbegin(), recorder.blits.rend(),
                                    [](const GlyphBlit& blit) { return blit.src == Rect(10, 0, 8, 10); });
        EXPECT_LT(b - recorder.blits.rbegin(), lastShadow - recorder.blits.rbegin());
    }
}

TEST(ImageFontDraw, DrawColorIsClampedPerChannel)
{
    struct Row {
        const char* name;
        Color mult;
        Color add;
        Color caller;
        Color expected;
    };
    static const Row rows[] = {
        {"plain white layer passes the colour", {255, 255, 255, 255}, {0, 0, 0, 0}, {10, 20, 30, 40},
         {10, 20, 30, 40}},
        {"multiply truncates", {128, 255, 0, 255}, {0, 0, 0, 0}, {255, 100, 200, 255}, {128, 100, 0, 255}},
        {"add saturates at 255", {255, 255, 255, 255}, {200, 0, 0, 0}, {100, 0, 0, 255}, {255, 0, 0, 255}},
        // Channels outside 0..255 are clamped before the product and after the add.
        {"caller channel above 255", {128, 255, 255, 255}, {0, 0, 0, 0}, {300, 0, 0, 255}, {128, 0, 0, 255}},
        {"negative add stops at 0", {255, 255, 255, 255}, {-50, 0, 0, 0}, {20, 0, 0, 255}, {0, 0, 0, 255}},
        {"negative caller channel", {255, 255, 255, 255}, {5, 0, 0, 0}, {-40, 0, 0, 255}, {5, 0, 0, 255}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto font = MakeFont();
        font->data->layers[0]->colorMult = row.mult;
        font->data->layers[0]->colorAdd = row.add;
        GlyphBlitRecorder recorder;
        Graphics g(&recorder);
        font->DrawString(&g, 0, 10, "A", row.caller, g.clipRect);
        ASSERT_EQ(recorder.blits.size(), 1u);
        EXPECT_EQ(recorder.blits[0].color, row.expected);
    }
}

TEST(ImageFontDraw, OverridesAndTransparentLayers)
{
    auto font = MakeFont();
    GlyphBlitRecorder recorder;
    Graphics g(&recorder);
    // Caller alpha 0 and layer add alpha 0: nothing queued.
    font->DrawString(&g, 0, 10, "AB", Color(255, 255, 255, 0), g.clipRect);
    EXPECT_TRUE(recorder.blits.empty());

    // An add override with alpha makes the layer visible again; the multiply override applies.
    font->SetLayerColor("fill", Color(0, 0, 0, 100));
    font->SetLayerColor2("FILL", Color(255, 0, 255, 255));
    font->DrawString(&g, 0, 10, "A", Color(200, 200, 200, 0), g.clipRect);
    ASSERT_EQ(recorder.blits.size(), 1u);
    EXPECT_EQ(recorder.blits[0].color, Color(200, 0, 200, 100));
}

TEST(ImageFontDraw, DrawModeAndGraphicsStateAreRestored)
{
    auto font = MakeFont();
    font->data->layers[0]->drawMode = 1;
    MemoryImage* second = NewGlyphImage(40, 10, 0xFFFFFFFF);
    SetGlyph(AddLayer(*font, "PLAIN", second, 0), 'A', Rect(0, 0, 10, 10), 10);

    GlyphBlitRecorder recorder;
    Graphics g(&recorder);
    g.SetDrawMode(0);
    g.SetColor(Color(1, 2, 3, 4));
    g.SetColorizeImages(false);
    g.SetFastStretch(true);
    font->DrawString(&g, 0, 10, "A", Color::White, g.clipRect);
    ASSERT_EQ(recorder.blits.size(), 2u);
    EXPECT_EQ(recorder.blits[0].drawMode, 1);
    EXPECT_EQ(recorder.blits[1].drawMode, 0);
    EXPECT_EQ(g.GetDrawMode(), 0);
    EXPECT_EQ(g.GetColor(), Color(1, 2, 3, 4));
    EXPECT_FALSE(g.GetColorizeImages());
    EXPECT_TRUE(g.GetFastStretch());
    EXPECT_FALSE(g.linearBlend);
}

TEST(ImageFontDraw, PoolHoldsAtMost4096GlyphLayers)
{
    auto font = MakeFont();
    GlyphBlitRecorder recorder;
    Graphics g(&recorder);
    font->DrawString(&g, 0, 10, DualString(std::string(5000, 'I')), Color::White, g.clipRect);
    ASSERT_EQ(recorder.blits.size(), 4096u);
    EXPECT_EQ(recorder.blits.back().x, 4095.0f);

    // The pool is reused by the next call.
    recorder.blits.clear();
    font->DrawString(&g, 0, 10, "II", Color::White, g.clipRect);
    EXPECT_EQ(recorder.blits.size(), 2u);
}

TEST(ImageFontDraw, ScaledGlyphsComeFromThePrescaledImageOrAMatrix)
{
    auto font = MakeFont();
    font->SetScale(2.0f);
    GlyphBlitRecorder recorder;
    Graphics g(&recorder);
    font->DrawString(&g, 0, 20, "AB", Color::White, g.clipRect);
    ASSERT_EQ(recorder.blits.size(), 2u);
    // Pre-scaled: drawn unscaled from the active layer's own image, its rectangles laid side by
    // side (code 0 and every record before A take their place first).
    EXPECT_EQ(recorder.blits[0].kind, "Blt");
    EXPECT_NE(recorder.blits[0].image, font->data->layers[0]->image.GetImage());
    EXPECT_EQ(recorder.blits[0].src.width, 20);
    EXPECT_EQ(recorder.blits[0].src.height, 20);
    EXPECT_EQ(recorder.blits[0].y, 4.0f); // 20 - 8 * 2
    // B after A: advance end round(8 * 2 + 0.5) + 20 = 36, glyph x = -8 * 2 + 36.
    EXPECT_EQ(recorder.blits[1].x, 20.0f);
    EXPECT_EQ(recorder.blits[1].src.width, 16);

    auto matrixFont = MakeFont();
    matrixFont->scaledLayerImages = false;
    matrixFont->SetScale(2.0f);
    recorder.blits.clear();
    matrixFont->DrawString(&g, 0, 20, "A", Color::White, g.clipRect);
    ASSERT_EQ(recorder.blits.size(), 1u);
    const GlyphBlit& blit = recorder.blits[0];
    EXPECT_EQ(blit.kind, "BltMatrix");
    EXPECT_EQ(blit.src, Rect(0, 0, 10, 10));
    EXPECT_EQ(blit.matrix.m[0][0], 2.0f);
    EXPECT_EQ(blit.matrix.m[1][1], 2.0f);
    // Centred on the drawn box: (0 + 20 / 2, 4 + 20 / 2).
    EXPECT_EQ(blit.x, 10.0f);
    EXPECT_EQ(blit.y, 14.0f);
}

TEST(ImageFontDraw, FloatingPositionDrawsAtFloatOffsets)
{
    auto font = MakeFont();
    font->floatingPosition = true;
    font->floatOffsetX = 0.25f;
    font->floatOffsetY = -0.5f;
    GlyphBlitRecorder recorder;
    Graphics g(&recorder);
    font->DrawString(&g, 3, 10, "A", Color::White, g.clipRect);
    ASSERT_EQ(recorder.blits.size(), 1u);
    EXPECT_EQ(recorder.blits[0].kind, "BltAtFloat");
    EXPECT_EQ(recorder.blits[0].x, 3.25f);
    EXPECT_EQ(recorder.blits[0].y, 1.5f);
}

TEST(ImageFontDraw, LayersBlendIntoAMemoryImage)
{
    // Fill: 2 x 2 white glyph; shadow: 2 x 2 black glyph one pixel down and right, order -1.
    auto font = std::make_unique<ImageFont>(NewGlyphImage(2, 2, 0xFFFFFFFF), true);
    FontLayer& fill = *font->data->layers[0];
    fill.ascent = 2;
    SetGlyph(fill, 'A', Rect(0, 0, 2, 2), 2);
    fill.colorMult = Color(255, 0, 0, 255);
    FontLayer& shadow = AddLayer(*font, "SHADOW", NewGlyphImage(2, 2, 0xFF000000), -1);
    shadow.ascent = 2;
    SetGlyph(shadow, 'A', Rect(0, 0, 2, 2), 2, 1, 1);

    MemoryImage destination(nullptr);
    destination.SetBits(std::vector<uint32_t>(16, 0xFF0000FF), 4, 4);
    Graphics g(&destination);
    g.SetFont(font.get());
    g.SetColor(Color::White);
    g.DrawString("A", 0, 2);
    const uint32_t* pixels = destination.GetBits();
    // Row 0: red fill (the tinting blitter gives 253 for a full red); row 1: red over black where
    // both lie; row 2: the shadow alone.
    const std::vector<uint32_t> expected = {
        0xFFFD0000, 0xFFFD0000, 0xFF0000FF, 0xFF0000FF, //
        0xFFFD0000, 0xFFFD0000, 0xFF000000, 0xFF0000FF, //
        0xFF0000FF, 0xFF000000, 0xFF000000, 0xFF0000FF, //
        0xFF0000FF, 0xFF0000FF, 0xFF0000FF, 0xFF0000FF,
    };
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(pixels[i], expected[i]);
    }
}

TEST(ImageFontDraw, UnloadedFontDrawsAndMeasuresNothing)
{
    ImageFont font(nullptr, std::string("/nonexistent/font.txt"), false);
    EXPECT_FALSE(font.IsLoaded());
    EXPECT_EQ(font.StringWidth("ABC"), 0);
    GlyphBlitRecorder recorder;
    Graphics g(&recorder);
    font.DrawString(&g, 0, 0, "ABC", Color::White, g.clipRect);
    EXPECT_TRUE(recorder.blits.empty());
}

TEST(ImageFontDraw, BoundsOfAStringAreTheUnionOfItsGlyphs)
{
    auto font = MakeFont();
    font->data->layers[0]->GetCharData('B').offsetY = 3;
    CalcBoundsImageEx bounds;
    Graphics& g = bounds.GetGraphics();
    g.SetFont(font.get());
    g.SetColor(Color::White);
    g.DrawString("AB", 10, 20);
    // A from (10, 12) to (20, 22); B from (20, 15) to (28, 25).
    EXPECT_EQ(bounds.GetBoundsRect(), Rect(10, 12, 18, 13));
}

TEST(ImageFontStateScope, ChangesTheSpacingForTheScope)
{
    auto font = MakeFont();
    font->SetSpacing(1);
    {
        ImageFontStateScope scope(font.get(), 5);
        EXPECT_TRUE(scope.active);
        EXPECT_EQ(scope.savedSpacing, 1);
        EXPECT_EQ(font->GetSpacing(), 5);
        scope.Restore();
        EXPECT_EQ(font->GetSpacing(), 1);
        font->SetSpacing(3);
        // A second restore does nothing.
        scope.Restore();
        EXPECT_EQ(font->GetSpacing(), 3);
    }
    EXPECT_EQ(font->GetSpacing(), 3);

    {
        ImageFontStateScope scope(font.get(), 7);
        EXPECT_EQ(font->GetSpacing(), 7);
    }
    EXPECT_EQ(font->GetSpacing(), 3);

    {
        // Skipped at zero: nothing remembered, nothing restored.
        ImageFontStateScope scope(font.get(), 0, true);
        EXPECT_FALSE(scope.active);
        EXPECT_EQ(scope.savedSpacing, 0);
        font->SetSpacing(4);
        scope.Restore();
        EXPECT_EQ(font->GetSpacing(), 4);
    }
    EXPECT_EQ(font->GetSpacing(), 4);

    {
        // Without apply the spacing is only remembered.
        ImageFontStateScope scope(font.get(), 9, false, false);
        EXPECT_FALSE(scope.active);
        EXPECT_EQ(scope.savedSpacing, 4);
        EXPECT_EQ(font->GetSpacing(), 4);
    }
}

TEST(ImageFontStateScope, DebugFontIsMadeOnceFromTahoma)
{
    // Our font configuration maps "Tahoma" onto the DejaVu files.
    ASSERT_TRUE(host::SetFontConfiguration(test::SourceRoot() + "/tools/data/fonts.conf", "/usr/share/fonts/truetype/dejavu"));
    ImageFont* font = GetDebugFont();
    ASSERT_NE(font, nullptr) << "the 8-point Tahoma system font gave no bitmap font";
    EXPECT_EQ(GetDebugFont(), font);
    EXPECT_GT(font->GetHeight(), 0);
    EXPECT_GT(font->StringWidth("Debug"), 0);
    EXPECT_EQ(font->StringWidth("W"), font->CharWidth('W'));
}

} // namespace
} // namespace Vorn
