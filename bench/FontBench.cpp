// Bitmap font drawing against the same glyph cells drawn as plain blits, against FreeType
// rendering the text afresh for every glyph (2,000 glyphs of 16 pixels a frame), and against
// pixman compositing the same glyphs from its cache of a8 masks, lines of game text scattered
// over a software screen and over the native screen image.
#include "VornAppFramework/base/DualString.h"
#include "VornAppFramework/display/NativeDisplay.h"
#include "VornAppFramework/graphics/Graphics.h"
#include "VornAppFramework/graphics/ImageFont.h"
#include "VornAppFramework/graphics/MemoryImage.h"

#include "bench/BenchSupport.h"
#include "tests/support/MemorySurfaceImage.h"

#include <benchmark/benchmark.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <pixman.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace Vorn;

constexpr int GlyphSize = 16;
constexpr int FirstCode = 32;
constexpr int CodeCount = 95;
constexpr int ScreenWidth = 800;
constexpr int ScreenHeight = 600;
constexpr int LineLength = 50;
constexpr int LineCount = 40;
constexpr int GlyphsPerFrame = LineLength * LineCount;
constexpr const char* DejaVuSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// The frame's text: 40 lines of 50 printable characters.
std::vector<std::string> FrameLines()
{
    const std::string sample = "The quick brown fox jumps over the lazy dog; PACK MY BOX WITH FIVE DOZEN LIQUOR JUGS! ";
    std::vector<std::string> lines;
    for (int line = 0; line < LineCount; ++line) {
        std::string text;
        for (int i = 0; i < LineLength; ++i)
            text += sample[static_cast<size_t>(line * 7 + i) % sample.size()];
        lines.push_back(text);
    }
    return lines;
}

// One row of 16 x 16 soft-edged cells, one per printable code.
MemoryImage* NewGlyphStrip(uint32_t tint)
{
    const std::vector<uint32_t> cell = bench::SoftSprite(GlyphSize, GlyphSize, tint);
    std::vector<uint32_t> pixels(static_cast<size_t>(GlyphSize) * CodeCount * GlyphSize);
    for (int code = 0; code < CodeCount; ++code)
        for (int y = 0; y < GlyphSize; ++y)
            for (int x = 0; x < GlyphSize; ++x)
                pixels[static_cast<size_t>(y * GlyphSize * CodeCount + code * GlyphSize + x)] =
                    cell[static_cast<size_t>(y * GlyphSize + x)];
    auto* image = new MemoryImage(nullptr);
    image->SetBits(std::move(pixels), GlyphSize * CodeCount, GlyphSize);
    return image;
}

void FillLayer(FontLayer& layer, int offset, int baseOrder)
{
    layer.ascent = 13;
    layer.defaultHeight = GlyphSize;
    layer.offsetX = offset;
    layer.offsetY = offset;
    layer.baseOrder = baseOrder;
    for (int code = 0; code < CodeCount; ++code) {
        CharData& record = layer.GetCharData(FirstCode + code);
        record.imageRect = Rect(code * GlyphSize, 0, GlyphSize, GlyphSize);
        record.width = GlyphSize;
    }
}

// A bitmap font of one layer (fill) or three (shadow, outline, fill).
std::unique_ptr<ImageFont> MakeFont(int layers)
{
    auto font = std::make_unique<ImageFont>(NewGlyphStrip(0x000040), true);
    FillLayer(*font->data->layers[0], 0, 0);
    font->data->layers[0]->name = "FILL";
    const int extra[][2] = {{2, -2}, {1, -1}};
    for (int i = 0; i < layers - 1; ++i) {
        auto layer = std::make_unique<FontLayer>(font->data);
        layer->name = i == 0 ? "SHADOW" : "OUTLINE";
        layer->image = NewGlyphStrip(0x402000);
        layer->image.ownsOwnImage = true;
        FillLayer(*layer, extra[i][0], extra[i][1]);
        font->data->layerTable[layer->name] = layer.get();
        font->data->layers.push_back(std::move(layer));
    }
    font->activeLayersReady = false;
    font->Prepare();
    return font;
}

std::unique_ptr<MemoryImage> NewScreen()
{
    auto screen = std::make_unique<MemoryImage>(nullptr);
    screen->SetBits(bench::NoisyBackground(static_cast<size_t>(ScreenWidth) * ScreenHeight), ScreenWidth,
                    ScreenHeight);
    return screen;
}

void BM_ImageFontDrawString(benchmark::State& state)
{
    auto font = MakeFont(static_cast<int>(state.range(0)));
    auto screen = NewScreen();
    Graphics g(screen.get());
    g.SetFont(font.get());
    g.SetColor(Color::White);
    std::vector<DualString> lines;
    for (const std::string& line : FrameLines())
        lines.emplace_back(line);
    for (auto _ : state) {
        for (int line = 0; line < LineCount; ++line)
            g.DrawString(lines[static_cast<size_t>(line)], 0, 13 + line * 15);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * GlyphsPerFrame);
}
BENCHMARK(BM_ImageFontDrawString)->ArgName("layers")->Arg(1)->Arg(3);

// The same cells as the one-layer font, drawn by the caller with one tinted Blt each.
void BM_PlainGlyphBlits(benchmark::State& state)
{
    std::unique_ptr<MemoryImage> strip(NewGlyphStrip(0x000040));
    auto screen = NewScreen();
    Graphics g(screen.get());
    g.SetColor(Color::White);
    g.SetColorizeImages(true);
    const std::vector<std::string> lines = FrameLines();
    for (auto _ : state) {
        for (int line = 0; line < LineCount; ++line) {
            const std::string& text = lines[static_cast<size_t>(line)];
            for (int i = 0; i < LineLength; ++i) {
                const int code = static_cast<unsigned char>(text[static_cast<size_t>(i)]) - FirstCode;
                g.DrawImage(strip.get(), i * GlyphSize, line * 15, Rect(code * GlyphSize, 0, GlyphSize, GlyphSize));
            }
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * GlyphsPerFrame);
}
BENCHMARK(BM_PlainGlyphBlits);

// FreeType renders every glyph of the frame afresh (no cache) at 16 pixels and the coverage is
// blended into the screen in white.
void BM_FreeTypeUncached(benchmark::State& state)
{
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    if (FT_Init_FreeType(&library) != 0 || FT_New_Face(library, DejaVuSans, 0, &face) != 0) {
        state.SkipWithError("FreeType could not open DejaVuSans.ttf");
        if (library != nullptr)
            FT_Done_FreeType(library);
        return;
    }
    FT_Set_Pixel_Sizes(face, 0, GlyphSize);
    auto screen = NewScreen();
    uint32_t* pixels = screen->GetBits();
    const std::vector<std::string> lines = FrameLines();
    for (auto _ : state) {
        for (int line = 0; line < LineCount; ++line) {
            const std::string& text = lines[static_cast<size_t>(line)];
            int penX = 0;
            const int baseline = 13 + line * 15;
            for (char ch : text) {
                if (FT_Load_Char(face, static_cast<unsigned char>(ch), FT_LOAD_RENDER) != 0)
                    continue;
                const FT_GlyphSlot slot = face->glyph;
                const FT_Bitmap& bitmap = slot->bitmap;
                for (unsigned row = 0; row < bitmap.rows; ++row) {
                    const int y = baseline - slot->bitmap_top + static_cast<int>(row);
                    if (y < 0 || y >= ScreenHeight)
                        continue;
                    for (unsigned column = 0; column < bitmap.width; ++column) {
                        const int x = penX + slot->bitmap_left + static_cast<int>(column);
                        if (x < 0 || x >= ScreenWidth)
                            continue;
                        const uint32_t coverage = bitmap.buffer[static_cast<size_t>(row) *
                                                                    static_cast<size_t>(bitmap.pitch) +
                                                                column];
                        uint32_t& pixel = pixels[static_cast<size_t>(y * ScreenWidth + x)];
                        const auto blend = [coverage](uint32_t channel) {
                            return (channel * (255 - coverage) + 255 * coverage) / 255;
                        };
                        pixel = 0xFF000000u | blend((pixel >> 16) & 0xFF) << 16 | blend((pixel >> 8) & 0xFF) << 8 |
                                blend(pixel & 0xFF);
                    }
                }
                penX += static_cast<int>(slot->advance.x >> 6);
            }
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * GlyphsPerFrame);
    FT_Done_Face(face);
    FT_Done_FreeType(library);
}
BENCHMARK(BM_FreeTypeUncached);

// One glyph as FreeType renders it: coverage rows, the bitmap's place relative to the pen on the
// baseline, the advance.
struct RenderedGlyph {
    std::vector<uint8_t> coverage;
    int width = 0;
    int height = 0;
    int left = 0;
    int top = 0;
    int advance = 0;
};

// DejaVu Sans at 16 pixels, the printable codes rendered once; empty when FreeType cannot open it.
const std::vector<RenderedGlyph>& RenderedGlyphs()
{
    static const std::vector<RenderedGlyph> glyphs = [] {
        std::vector<RenderedGlyph> made;
        FT_Library library = nullptr;
        FT_Face face = nullptr;
        if (FT_Init_FreeType(&library) != 0)
            return made;
        if (FT_New_Face(library, DejaVuSans, 0, &face) == 0) {
            FT_Set_Pixel_Sizes(face, 0, GlyphSize);
            for (int code = FirstCode; code < FirstCode + CodeCount; ++code) {
                RenderedGlyph glyph;
                if (FT_Load_Char(face, static_cast<FT_ULong>(code), FT_LOAD_RENDER) == 0) {
                    const FT_GlyphSlot slot = face->glyph;
                    glyph.width = static_cast<int>(slot->bitmap.width);
                    glyph.height = static_cast<int>(slot->bitmap.rows);
                    glyph.left = slot->bitmap_left;
                    glyph.top = slot->bitmap_top;
                    glyph.advance = static_cast<int>(slot->advance.x >> 6);
                    for (int row = 0; row < glyph.height; ++row) {
                        const uint8_t* from = slot->bitmap.buffer + static_cast<ptrdiff_t>(row) * slot->bitmap.pitch;
                        glyph.coverage.insert(glyph.coverage.end(), from, from + glyph.width);
                    }
                }
                made.push_back(std::move(glyph));
            }
            FT_Done_Face(face);
        }
        FT_Done_FreeType(library);
        return made;
    }();
    return glyphs;
}

// Game text: short lines as menus, dialogs and the board show them.
const char* const GameTexts[] = {
    "Level 3 complete!",
    "Customers served: 17 of 20",
    "Tips today: $142",
    "Expert goal reached",
    "Press any key to continue",
    "Toast, eggs and coffee",
    "Hurry up, the customer is leaving!",
    "Day 12 - Lunch rush",
    "Continue",
    "Options",
    "Music volume",
    "You earned a gold medal for perfect service",
};

// A line of text and the pen position of its baseline start.
struct PlacedLine {
    std::string text;
    int x = 0;
    int y = 0;
};

constexpr int PlacedLineCount = 48;

// Lines at scattered positions of every alignment, each wholly on the screen, the same in every
// run.
const std::vector<PlacedLine>& PlacedLines()
{
    static const std::vector<PlacedLine> lines = [] {
        std::vector<PlacedLine> made;
        bench::FixedSequence sequence(20261214);
        auto next = [&sequence](int range) { return sequence.Next(range); };
        const int textCount = static_cast<int>(sizeof(GameTexts) / sizeof(GameTexts[0]));
        for (int i = 0; i < PlacedLineCount; ++i) {
            PlacedLine line;
            line.text = GameTexts[next(textCount)];
            // At 16 pixels no glyph reaches more than 16 pixels past its pen, nor 16 above or below
            // the baseline, so every glyph stays on the screen.
            const int widest = static_cast<int>(line.text.size()) * GlyphSize;
            line.x = next(std::max(1, ScreenWidth - widest));
            line.y = GlyphSize + next(ScreenHeight - 2 * GlyphSize);
            made.push_back(line);
        }
        return made;
    }();
    return lines;
}

int64_t PlacedGlyphCount()
{
    int64_t count = 0;
    for (const PlacedLine& line : PlacedLines())
        count += static_cast<int64_t>(line.text.size());
    return count;
}

// The rendered glyphs as a one-layer bitmap font, the way a font description makes one: the
// glyphs white in their alpha, side by side in one strip, the strip in palette form.
std::unique_ptr<ImageFont> MakeRenderedFont(const std::vector<RenderedGlyph>& glyphs)
{
    int stripWidth = 0;
    int stripHeight = 1;
    for (const RenderedGlyph& glyph : glyphs) {
        stripWidth += glyph.width;
        stripHeight = std::max(stripHeight, glyph.height);
    }
    std::vector<uint32_t> pixels(static_cast<size_t>(stripWidth) * static_cast<size_t>(stripHeight), 0x00FFFFFF);
    int cellX = 0;
    for (const RenderedGlyph& glyph : glyphs) {
        for (int row = 0; row < glyph.height; ++row)
            for (int column = 0; column < glyph.width; ++column)
                pixels[static_cast<size_t>(row * stripWidth + cellX + column)] =
                    uint32_t {glyph.coverage[static_cast<size_t>(row * glyph.width + column)]} << 24 | 0x00FFFFFF;
        cellX += glyph.width;
    }
    auto* strip = new MemoryImage(nullptr);
    strip->SetBits(std::move(pixels), stripWidth, stripHeight);
    strip->Palletize();

    auto font = std::make_unique<ImageFont>(strip, true);
    FontLayer& layer = *font->data->layers[0];
    layer.ascent = GlyphSize;
    cellX = 0;
    for (size_t i = 0; i < glyphs.size(); ++i) {
        const RenderedGlyph& glyph = glyphs[i];
        CharData& record = layer.GetCharData(FirstCode + static_cast<int>(i));
        record.imageRect = Rect(cellX, 0, glyph.width, glyph.height);
        record.offsetX = glyph.left;
        record.offsetY = GlyphSize - glyph.top;
        record.width = static_cast<int16_t>(glyph.advance);
        cellX += glyph.width;
    }
    font->activeLayersReady = false;
    font->Prepare();
    return font;
}

struct PixmanImageDeleter {
    void operator()(pixman_image_t* image) const { pixman_image_unref(image); }
};
using PixmanImage = std::unique_ptr<pixman_image_t, PixmanImageDeleter>;

struct PixmanGlyphCacheDeleter {
    void operator()(pixman_glyph_cache_t* cache) const { pixman_glyph_cache_destroy(cache); }
};

// The rendered glyphs in a pixman glyph cache, one a8 mask each, keyed by character code.
class PixmanGlyphs {
public:
    explicit PixmanGlyphs(const std::vector<RenderedGlyph>& glyphs) : cache(pixman_glyph_cache_create())
    {
        pixman_glyph_cache_freeze(cache.get());
        for (size_t i = 0; i < glyphs.size(); ++i) {
            const RenderedGlyph& glyph = glyphs[i];
            if (glyph.width == 0 || glyph.height == 0)
                continue;
            // The cache copies the mask, so the one made here goes again at once.
            PixmanImage mask(pixman_image_create_bits(PIXMAN_a8, glyph.width, glyph.height, nullptr, 0));
            auto* rows = reinterpret_cast<uint8_t*>(pixman_image_get_data(mask.get()));
            const int stride = pixman_image_get_stride(mask.get());
            for (int row = 0; row < glyph.height; ++row)
                std::memcpy(rows + static_cast<ptrdiff_t>(row) * stride,
                            glyph.coverage.data() + static_cast<size_t>(row * glyph.width),
                            static_cast<size_t>(glyph.width));
            pixman_glyph_cache_insert(cache.get(), FontKey(), CodeKey(FirstCode + static_cast<int>(i)), -glyph.left,
                                      glyph.top, mask.get());
        }
        pixman_glyph_cache_thaw(cache.get());
    }

    // The glyphs of one line with their pens on the baseline, as the bitmap font lays them out.
    std::vector<pixman_glyph_t> Layout(const PlacedLine& line, const std::vector<RenderedGlyph>& glyphs) const
    {
        std::vector<pixman_glyph_t> laid;
        int penX = line.x;
        for (char ch : line.text) {
            const int code = static_cast<unsigned char>(ch);
            if (const void* glyph = pixman_glyph_cache_lookup(cache.get(), FontKey(), CodeKey(code)))
                laid.push_back({penX, line.y, glyph});
            penX += glyphs[static_cast<size_t>(code - FirstCode)].advance;
        }
        return laid;
    }

    pixman_glyph_cache_t* Cache() const { return cache.get(); }

private:
    // pixman keys glyphs by two pointers it never follows.
    static void* FontKey() { return reinterpret_cast<void*>(uintptr_t {1}); }
    static void* CodeKey(int code) { return reinterpret_cast<void*>(static_cast<uintptr_t>(code)); }

    std::unique_ptr<pixman_glyph_cache_t, PixmanGlyphCacheDeleter> cache;
};

// The scattered lines in the bitmap font beside pixman compositing the same glyphs in two ways:
// through an a8 mask per line (pixman_composite_glyphs) and straight onto the screen
// (pixman_composite_glyphs_no_mask), all three interleaved and each onto the same pixels, its own
// screen put back just before it draws.
// range(0): 0 white text, 1 coloured text (the tinted blend). range(1): 0 the font draws onto a
// software image, 1 onto a native image on a 32-bit display, as the game's 2D screen is; pixman
// draws into plain 32-bit pixels either way.
void BM_RatioImageFontVsPixmanGlyphs(benchmark::State& state)
{
    bench::SetGoal(state, "ours_per_pixman_masked", 1.0);
    // Coloured text is held to a margin over pixman's direct call.
    bench::SetGoal(state, "ours_per_pixman_direct", state.range(0) != 0 ? 1.1 : 1.0);
    const std::vector<RenderedGlyph>& glyphs = RenderedGlyphs();
    if (glyphs.empty()) {
        bench::SkipRow(state, "FreeType could not render DejaVuSans.ttf");
        return;
    }
    const Color color = state.range(0) == 0 ? Color::White : Color(255, 214, 64);
    auto font = MakeRenderedFont(glyphs);
    const std::vector<uint32_t> background = bench::NoisyBackground(static_cast<size_t>(ScreenWidth) * ScreenHeight);
    const size_t screenBytes = background.size() * sizeof(uint32_t);

    std::unique_ptr<NativeDisplay> display;
    std::unique_ptr<MemoryImage> screen;
    test::MemorySurfaceImage* nativeScreen = nullptr;
    if (state.range(1) != 0) {
        display = test::MakeDisplay32();
        // Rows packed end to end, as the screen's system-memory surface has them.
        auto made = std::make_unique<test::MemorySurfaceImage>(display.get(), 0);
        nativeScreen = made.get();
        screen = std::move(made);
    } else {
        screen = std::make_unique<MemoryImage>(nullptr);
    }
    screen->SetBits(background, ScreenWidth, ScreenHeight);
    screen->CommitBits();
    Graphics g(screen.get());
    g.SetFont(font.get());
    g.SetColor(color);
    std::vector<DualString> texts;
    for (const PlacedLine& line : PlacedLines())
        texts.emplace_back(line.text);
    const auto drawOurs = [&] {
        const std::vector<PlacedLine>& lines = PlacedLines();
        for (size_t i = 0; i < lines.size(); ++i)
            g.DrawString(texts[i], lines[i].x, lines[i].y);
    };
    // The first frame makes the native surface and the strip's cached forms.
    drawOurs();
    uint8_t* oursPixels = nativeScreen != nullptr ? nativeScreen->surface.data()
                                                  : reinterpret_cast<uint8_t*>(screen->GetBits());

    const PixmanGlyphs pixmanGlyphs(glyphs);
    std::vector<std::vector<pixman_glyph_t>> laidLines;
    std::vector<pixman_box32_t> extents;
    for (const PlacedLine& line : PlacedLines()) {
        laidLines.push_back(pixmanGlyphs.Layout(line, glyphs));
        pixman_box32_t box {};
        pixman_glyph_get_extents(pixmanGlyphs.Cache(), static_cast<int>(laidLines.back().size()),
                                 laidLines.back().data(), &box);
        extents.push_back(box);
    }
    std::vector<uint32_t> pixmanPixels = background;
    PixmanImage pixmanScreen(
        pixman_image_create_bits(PIXMAN_a8r8g8b8, ScreenWidth, ScreenHeight, pixmanPixels.data(), ScreenWidth * 4));
    // Opaque, so premultiplied is the same; pixman's colours are 16 bits a channel.
    const pixman_color_t solid {static_cast<uint16_t>(color.red * 257), static_cast<uint16_t>(color.green * 257),
                                static_cast<uint16_t>(color.blue * 257), 0xFFFF};
    PixmanImage pixmanSource(pixman_image_create_solid_fill(&solid));

    const auto masked = [&] {
        for (size_t i = 0; i < laidLines.size(); ++i) {
            const pixman_box32_t& box = extents[i];
            pixman_composite_glyphs(PIXMAN_OP_OVER, pixmanSource.get(), pixmanScreen.get(), PIXMAN_a8, 0, 0, box.x1,
                                    box.y1, box.x1, box.y1, box.x2 - box.x1, box.y2 - box.y1, pixmanGlyphs.Cache(),
                                    static_cast<int>(laidLines[i].size()), laidLines[i].data());
        }
    };
    const auto direct = [&] {
        for (const std::vector<pixman_glyph_t>& laid : laidLines)
            pixman_composite_glyphs_no_mask(PIXMAN_OP_OVER, pixmanSource.get(), pixmanScreen.get(), 0, 0, 0, 0,
                                            pixmanGlyphs.Cache(), static_cast<int>(laid.size()), laid.data());
    };
    // Each side puts back only the screen it draws onto, just before it draws.
    const auto restoreOurs = [&] { std::memcpy(oursPixels, background.data(), screenBytes); };
    const auto restorePixman = [&] { std::memcpy(pixmanPixels.data(), background.data(), screenBytes); };
    bench::RunInterleaved(state, drawOurs,
                          {{"ours_per_pixman_masked", masked, restorePixman},
                           {"ours_per_pixman_direct", direct, restorePixman}},
                          restoreOurs);
    state.SetItemsProcessed(state.iterations() * PlacedGlyphCount());
}
BENCHMARK(BM_RatioImageFontVsPixmanGlyphs)
    ->ArgNames({"coloured", "native"})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({0, 1})
    ->Args({1, 1})
    ->UseManualTime();

} // namespace
