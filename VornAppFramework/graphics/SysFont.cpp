#include "VornAppFramework/graphics/SysFont.h"

#include "VornAppFramework/graphics/Graphics.h"
#include "VornAppFramework/graphics/ImageFont.h"
#include "VornAppFramework/graphics/ImageRegistry.h"
#include "VornAppFramework/graphics/MemoryImage.h"
#include "host/font/Font.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <vector>

namespace Vorn {

namespace {

// This system has no display resolution to ask: text is laid out at the Windows default.
constexpr int DefaultDotsPerInch = 96;
constexpr int32_t BoldWeight = 700;
constexpr int32_t NormalWeight = 400;
// The bitmap font's glyphs are drawn in a strip of 257 cells of twice the width of "W" by twice
// the line height; a strip above this many pixels is refused rather than allocated.
constexpr int64_t MaxImageFontPixels = int64_t {1} << 26;
// Drawing buffers up to this many pixels are kept for the next text; a rare larger one is
// freed once drawn rather than held for the font's lifetime.
constexpr size_t MaxKeptPixels = size_t {1} << 18;

// Wide text goes through units on its way (both buffers are reused).
void ToCodePoints(const DualString& text, host::CodePoints& codePoints, std::u16string& units)
{
    if (!text.IsWide()) {
        host::NarrowToCodePoints(text.Bytes(), codePoints);
        return;
    }
    units.clear();
    const int length = text.Length();
    units.reserve(static_cast<size_t>(std::max(length, 0)));
    for (int i = 0; i < length; ++i)
        units.push_back(static_cast<char16_t>(text.CharAt(i)));
    codePoints = host::WideToCodePoints(units);
}

template <typename T>
void ReleaseIfLarge(std::vector<T>& buffer)
{
    if (buffer.capacity() > MaxKeptPixels + 1)
        std::vector<T>().swap(buffer);
}

uint32_t ClampChannel(int32_t value)
{
    return static_cast<uint32_t>(std::clamp(value, 0, 255));
}

// Lays colour over the pixels (0xAARRGGBB, not premultiplied) with the coverage as its alpha:
// the "over" operator. Starting from transparent pixels this gives what rendering the same
// passes on white and on black and comparing the two yields.
void PaintCoverage(std::vector<uint32_t>& pixels, const host::CoverageMap& map, const Color& color)
{
    const uint32_t red = ClampChannel(color.red);
    const uint32_t green = ClampChannel(color.green);
    const uint32_t blue = ClampChannel(color.blue);
    const uint32_t rgb = (red << 16) | (green << 8) | blue;
    auto paint = [&](size_t i) {
        const uint32_t alpha = map.coverage[i];
        if (alpha == 0)
            return;
        const uint32_t dest = pixels[i];
        const uint32_t destAlpha = dest >> 24;
        // Nothing of the old pixel shows: the weights below reduce to the colour itself at the
        // coverage's alpha, exactly ((a · 255 + 127) / 255 = a, (c · w + w / 2) / w = c).
        if (destAlpha == 0 || alpha == 255) {
            pixels[i] = (alpha << 24) | rgb;
            return;
        }
        // Weights on a 255 · 255 scale: the new colour's, and what shows of the old one.
        const uint32_t newWeight = alpha * 255;
        const uint32_t oldWeight = destAlpha * (255 - alpha);
        const uint32_t totalWeight = newWeight + oldWeight;
        const uint32_t outAlpha = std::min<uint32_t>((totalWeight + 127) / 255, 255);
        auto channel = [&](uint32_t source, uint32_t shift) {
            const uint32_t old = (dest >> shift) & 0xFF;
            return (source * newWeight + old * oldWeight + totalWeight / 2) / totalWeight;
        };
        pixels[i] = (outAlpha << 24) | (channel(red, 16) << 16) | (channel(green, 8) << 8) | channel(blue, 0);
    };
    // Most of a text's cell is uncovered: eight untouched pixels are passed over at once.
    const size_t count = map.coverage.size();
    for (size_t block = 0; block < count; block += 8) {
        const size_t end = std::min(block + 8, count);
        if (end - block == 8) {
            uint64_t eight = 0;
            std::memcpy(&eight, map.coverage.data() + block, sizeof eight);
            if (eight == 0)
                continue;
        }
        for (size_t i = block; i < end; ++i)
            paint(i);
    }
}

// The covered part of one character's cell in the strip, widened by GlyphMargin on each side as
// far as the cell reaches; empty for a cell without a covered pixel.
struct GlyphBox {
    Rect cell;
};

// Clear pixels kept around each glyph: a filtered draw of the glyph's edge samples them.
constexpr int32_t GlyphMargin = 2;

std::vector<GlyphBox> FindGlyphBoxes(const host::CoverageMap& map, int32_t cellWidth, int32_t cells)
{
    std::vector<GlyphBox> boxes(static_cast<size_t>(cells));
    for (int32_t c = 0; c < cells; ++c) {
        const int32_t cellLeft = c * cellWidth;
        int32_t left = cellWidth;
        int32_t right = -1;
        int32_t top = map.height;
        int32_t bottom = -1;
        for (int32_t y = 0; y < map.height; ++y) {
            for (int32_t x = 0; x < cellWidth; ++x) {
                if (map.At(cellLeft + x, y) == 0)
                    continue;
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
        if (right < 0)
            continue;
        left = std::max(left - GlyphMargin, 0);
        right = std::min(right + GlyphMargin, cellWidth - 1);
        top = std::max(top - GlyphMargin, 0);
        bottom = std::min(bottom + GlyphMargin, map.height - 1);
        boxes[static_cast<size_t>(c)].cell = Rect(cellLeft + left, top, right - left + 1, bottom - top + 1);
    }
    return boxes;
}

// Where each box goes in the font's picture: rows of boxes side by side, a row no wider than
// PackedRowWidth (or the widest box), each row as high as its highest box.
struct PackedGlyphs {
    std::vector<Rect> places;
    int32_t width = 1;
    int32_t height = 1;
};

constexpr int32_t PackedRowWidth = 1024;

PackedGlyphs PackGlyphBoxes(const std::vector<GlyphBox>& boxes)
{
    PackedGlyphs packed;
    packed.places.resize(boxes.size());
    int32_t rowWidth = PackedRowWidth;
    for (const GlyphBox& box : boxes)
        rowWidth = std::max(rowWidth, box.cell.width);
    int32_t x = 0;
    int32_t y = 0;
    int32_t rowHeight = 0;
    for (size_t i = 0; i < boxes.size(); ++i) {
        const Rect& cell = boxes[i].cell;
        if (cell.width <= 0)
            continue;
        if (x + cell.width > rowWidth) {
            y += rowHeight;
            x = 0;
            rowHeight = 0;
        }
        packed.places[i] = Rect(x, y, cell.width, cell.height);
        x += cell.width;
        rowHeight = std::max(rowHeight, cell.height);
        packed.width = std::max(packed.width, x);
    }
    packed.height = std::max(y + rowHeight, 1);
    return packed;
}

} // namespace

struct SysFont::DrawBuffers {
    host::CodePoints text;
    std::u16string units;
    host::CoverageMap map;
    std::vector<uint32_t> pixels;
};

SysFont::SysFont(const DualString& face, int pointSize, bool bold, bool italic, bool underline) : app(DefaultImageRegistry())
{
    Init(face, pointSize, DefaultDotsPerInch, bold, italic, underline);
}

// The character set is not needed: text reaches the renderer as Unicode (narrow text as
// Windows-1252), whichever set a Windows font would have been made for.
SysFont::SysFont(ImageRegistry* application, const DualString& face, int pointSize, int, bool bold, bool italic,
                 bool underline)
    : app(application)
{
    Init(face, pointSize, DefaultDotsPerInch, bold, italic, underline);
}

SysFont::SysFont(const SysFont& other)
    : Font(other),
      outlineWidth(other.outlineWidth),
      outlineColor(other.outlineColor),
      shadowOffsetX(other.shadowOffsetX),
      shadowOffsetY(other.shadowOffsetY),
      shadowColor(other.shadowColor),
      app(other.app),
      shadowOn(other.shadowOn),
      doubleDraw(false)
{
    if (other.systemFont)
        systemFont = host::SystemFont::Open(other.systemFont->GetRequest());
}

SysFont::~SysFont() = default;

int SysFont::PixelSizeFor(int pointSize, int dotsPerInch)
{
    // A multiply-divide rounded half away from zero, in 64 bits so no size overflows.
    const int64_t product = static_cast<int64_t>(pointSize) * dotsPerInch;
    const int64_t rounded = product >= 0 ? (product + 36) / 72 : -((-product + 36) / 72);
    return static_cast<int>(std::clamp<int64_t>(rounded, std::numeric_limits<int>::min(),
                                                std::numeric_limits<int>::max()));
}

void SysFont::Init(const DualString& face, int pointSize, int dotsPerInch, bool bold, bool italic, bool underline)
{
    outlineWidth = 0;
    shadowOffsetX = 1;
    shadowOffsetY = 1;
    shadowColor = Color(0, 0, 0, 255);
    host::FontRequest request;
    request.face = face.ToNarrowString();
    request.pixelSize = PixelSizeFor(pointSize, dotsPerInch);
    request.weight = bold ? BoldWeight : NormalWeight;
    request.italic = italic;
    request.underline = underline;
    systemFont = host::SystemFont::Open(request);
    if (systemFont) {
        ascent = systemFont->GetMetrics().ascent;
        height = systemFont->GetMetrics().height;
    }
    shadowOn = false;
    doubleDraw = false;
}

int SysFont::GetAscent() const
{
    return ascent;
}

int SysFont::GetDescent() const
{
    return GetHeight() - ascent;
}

int SysFont::GetHeight() const
{
    if (!shadowOn)
        return height;
    const int64_t shadowExtra = std::abs(static_cast<int64_t>(shadowOffsetY));
    return static_cast<int>(std::min<int64_t>(height + shadowExtra, std::numeric_limits<int>::max()));
}

int SysFont::StringWidth(const DualString& string)
{
    if (!systemFont)
        return 0;
    DrawBuffers& buffers = Buffers();
    ToCodePoints(string, buffers.text, buffers.units);
    return systemFont->TextWidth(buffers.text);
}

SysFont::DrawBuffers& SysFont::Buffers()
{
    if (!drawBuffers)
        drawBuffers = std::make_unique<DrawBuffers>();
    return *drawBuffers;
}

void SysFont::DrawString(Graphics* graphics, int x, int y, const DualString& string, const Color& color,
                         const Rect&)
{
    // Every destination goes through the image path: a display image's surface is drawn by its
    // own blits, so the text lands on it the same way as on a memory image.
    if (graphics == nullptr || !systemFont || string.Empty())
        return;
    Image* destination = graphics->destImage;
    // The placeholder of a Graphics without destination: measuring only.
    if (destination == nullptr || destination->GetWidth() <= 0 || destination->GetHeight() <= 0)
        return;

    DrawBuffers& buffers = Buffers();
    ToCodePoints(string, buffers.text, buffers.units);
    const host::CodePoints& text = buffers.text;
    const int32_t textWidth = systemFont->TextWidth(text);
    const int32_t textHeight = height;
    if (textWidth <= 0 || textHeight <= 0)
        return;
    if (static_cast<int64_t>(textWidth) * textHeight > MaxImageFontPixels)
        return;

    const size_t pixelCount = static_cast<size_t>(textWidth) * static_cast<size_t>(textHeight);
    std::vector<uint32_t>& pixels = buffers.pixels;
    // SetBits appends a guard word; room for it now spares a reallocation there.
    pixels.reserve(pixelCount + 1);
    pixels.assign(pixelCount, 0);
    host::CoverageMap& map = buffers.map;
    map.width = textWidth;
    map.height = textHeight;
    auto pass = [&](int32_t ox, int32_t oy, const Color& passColor, int32_t penWidth) {
        map.coverage.assign(pixelCount, 0);
        systemFont->DrawText(map, ox, oy, text, penWidth);
        PaintCoverage(pixels, map, passColor);
    };
    if (shadowOn) {
        pass(shadowOffsetX, shadowOffsetY, shadowColor, 0);
        if (doubleDraw)
            pass(shadowOffsetX + 1, shadowOffsetY, shadowColor, 0);
    }
    // A stroked and filled path: the fill in the text colour, the pen (centred on the glyph
    // outlines) over it in the outline colour.
    pass(0, 0, color, 0);
    if (outlineWidth >= 1)
        pass(0, 0, outlineColor, outlineWidth);
    if (doubleDraw)
        pass(1, 0, color, 0);
    ReleaseIfLarge(map.coverage);

    MemoryImage image(app);
    image.SetBits(std::move(pixels), textWidth, textHeight);
    graphics->DrawImage(&image, x, y - ascent);
    // The image is done with its pixels: their buffer serves the next text.
    pixels = std::move(image.bits);
    ReleaseIfLarge(pixels);
}

void SysFont::SetLayerColor(const DualString& layerName, const Color& color)
{
    if (layerName.CompareNoCase(DualString("Outline")) == 0)
        outlineColor = color;
    else if (layerName.CompareNoCase(DualString("Shadow")) == 0)
        shadowColor = color;
}

std::unique_ptr<Font> SysFont::Duplicate() const
{
    return std::make_unique<SysFont>(*this);
}

std::unique_ptr<ImageFont> SysFont::CreateImageFont()
{
    if (!systemFont)
        return nullptr;
    const int charWidth = CharWidth('W');
    // A font without width or height has no cells to cut glyphs from.
    if (charWidth <= 0 || height <= 0)
        return nullptr;
    const int64_t cellWidth = 2 * static_cast<int64_t>(charWidth);
    const int64_t stripWidth = 514 * static_cast<int64_t>(charWidth);
    const int64_t cellHeight = 2 * static_cast<int64_t>(height);
    if (stripWidth * cellHeight > MaxImageFontPixels)
        return nullptr;
    const auto xOffset = static_cast<int32_t>(cellWidth / 4);
    const int32_t yOffset = height / 2;

    // Every character is drawn in its cell of one strip, as wide as twice "W" and twice the line
    // high, so that a glyph reaching past its cell leaves there what it did. Only the covered part
    // of each cell goes into the font's picture, with a clear margin that keeps a filtered draw
    // of the glyph's edge as it was: most of a cell is empty.
    host::CoverageMap map(static_cast<int32_t>(stripWidth), static_cast<int32_t>(cellHeight));
    for (int code = 0; code < 256; ++code) {
        const std::string character(1, static_cast<char>(code));
        systemFont->DrawText(map, xOffset + static_cast<int32_t>(code * cellWidth), yOffset,
                             host::NarrowToCodePoints(character));
    }
    const std::vector<GlyphBox> boxes = FindGlyphBoxes(map, static_cast<int32_t>(cellWidth), 256);
    const PackedGlyphs packed = PackGlyphBoxes(boxes);
    std::vector<uint32_t> pixels(static_cast<size_t>(packed.width) * static_cast<size_t>(packed.height), 0x00FFFFFFu);
    for (size_t code = 0; code < boxes.size(); ++code) {
        const GlyphBox& box = boxes[code];
        const Rect& to = packed.places[code];
        for (int32_t y = 0; y < box.cell.height; ++y) {
            for (int32_t x = 0; x < box.cell.width; ++x) {
                const uint32_t cover = map.At(box.cell.x + x, box.cell.y + y);
                pixels[static_cast<size_t>(to.y + y) * static_cast<size_t>(packed.width) + static_cast<size_t>(to.x + x)] =
                    (cover << 24) | 0x00FFFFFF;
            }
        }
    }
    // The strip is done with; it is many times the size of the picture.
    map = host::CoverageMap();

    auto image = std::make_unique<MemoryImage>(app);
    image->SetBits(std::move(pixels), packed.width, packed.height);
    auto font = std::make_unique<ImageFont>(image.release(), true);
    FontLayer* layer = font->data->GetLayer(0);
    if (layer == nullptr)
        return nullptr;
    layer->ascent = ascent;
    layer->height = height;
    for (int code = 0; code < 256; ++code) {
        const GlyphBox& box = boxes[static_cast<size_t>(code)];
        CharData& character = layer->GetCharData(code);
        // A character without a covered pixel draws nothing, as its empty cell did.
        character.imageRect = packed.places[static_cast<size_t>(code)];
        character.offsetX = -xOffset + (box.cell.x - static_cast<int32_t>(code * cellWidth));
        character.offsetY = -yOffset + box.cell.y;
        character.width = static_cast<int16_t>(std::clamp(CharWidth(code), 0, 0x7FFF));
    }
    font->RebuildActiveLayers();
    font->activeLayersReady = true;
    return font;
}

} // namespace Vorn
