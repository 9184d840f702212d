// Bitmap font drawing against the same glyph cells drawn as plain blits and against FreeType
// rendering the text afresh for every glyph: 2,000 glyphs of 16 pixels a frame.
#include "VornAppFramework/base/DualString.h"
#include "VornAppFramework/graphics/Graphics.h"
#include "VornAppFramework/graphics/ImageFont.h"
#include "VornAppFramework/graphics/MemoryImage.h"

#include "bench/BenchSupport.h"

#include <benchmark/benchmark.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdint>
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

} // namespace
