/*
 * Draws 2D pictures into an in-memory grid of float RGBA pixels and turns the result into packed
 * ARGB. Colours are stored already multiplied by their alpha, and code that reads or writes pixels
 * directly has to keep to that. Shapes supply a signed distance that becomes edge coverage, text
 * arrives as glyph coverage maps, and both end in the same source-over blend. Drawing calls take
 * coordinates relative to the current view and are cut to its clip rectangle, so a view has to be
 * set before the drawing meant for it. A small generator seeded from a name supplies repeatable
 * random numbers.
 */
#include "tools/datagen/Canvas.h"

#include "host/font/Font.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <tuple>

namespace Vorn::datagen {

namespace {

// Turns a signed distance in pixels, negative inside the shape, into a one-pixel-wide soft edge. A
// distance of -0.5 or less gives 1, exactly on the edge gives 0.5, 0.2 gives 0.3, and 0.5 or more
// gives 0.
float Coverage(float distance)
{
    return std::clamp(0.5f - distance, 0.0f, 1.0f);
}

// Decodes leniently and never fails: a stray continuation byte passes through as its own value,
// and a sequence cut off by the end of the string yields the bits gathered so far. The bytes C3 A9
// give 0x03, then (0x03 << 6) | 0x29 = 0xE9.
std::u32string DecodeUtf8(const std::string& text)
{
    std::u32string out;
    for (size_t i = 0; i < text.size();) {
        const auto byte = static_cast<unsigned char>(text[i]);
        int extra = 0;
        char32_t code = byte;
        if (byte >= 0xF0) {
            extra = 3;
            code = byte & 0x07u;
        } else if (byte >= 0xE0) {
            extra = 2;
            code = byte & 0x0Fu;
        } else if (byte >= 0xC0) {
            extra = 1;
            code = byte & 0x1Fu;
        }
        ++i;
        for (int k = 0; k < extra && i < text.size(); ++k, ++i)
            code = (code << 6) | (static_cast<unsigned char>(text[i]) & 0x3Fu);
        out.push_back(code);
    }
    return out;
}

// Each thread opens its own fonts: an open font is not to be shared between threads.
host::SystemFont* OpenFont(const TextStyle& style)
{
    thread_local std::map<std::tuple<std::string, int32_t, bool>, std::unique_ptr<host::SystemFont>> fonts;
    // The key uses the rounded size, so 12.0 and 12.4 share one font; the floor of 1 keeps tiny
    // styles from asking for size 0.
    const int32_t size = std::max(1, static_cast<int32_t>(std::lround(style.pixelSize)));
    auto& slot = fonts[{style.face, size, style.bold}];
    // A failed open leaves the slot null, so the next call with the same key tries again. The map
    // keeps ownership: callers get a borrowed pointer, must check it for null and must not hand it
    // to another thread.
    if (!slot) {
        host::FontRequest request;
        request.face = style.face;
        request.pixelSize = size;
        request.weight = style.bold ? 700 : 400;
        slot = host::SystemFont::Open(request);
    }
    return slot.get();
}

} // namespace

// Sizes below 1 are raised to 1, so there is always at least one pixel. The buffer is sized from
// the clamped members, not the arguments, which requires width and height to be declared before
// pixels. It starts fully transparent.
Canvas::Canvas(int32_t w, int32_t h)
    : width(std::max(w, 1)), height(std::max(h, 1)),
      pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0.0f)
{
    ResetView();
}

// Takes canvas coordinates and replaces the former view; views do not nest. The origin stays
// unclamped while the clip is cut to the canvas: x = -10 with w = 50 on a canvas 100 wide gives a
// clip of 0 to 40, and local x = 10 lands on pixel 0. Later direct pixel writes rely on the clip
// staying within the buffer.
void Canvas::SetView(int32_t x, int32_t y, int32_t w, int32_t h)
{
    originX = x;
    originY = y;
    clipLeft = std::clamp(x, 0, width);
    clipTop = std::clamp(y, 0, height);
    clipRight = std::clamp(x + w, 0, width);
    clipBottom = std::clamp(y + h, 0, height);
}

void Canvas::ResetView()
{
    SetView(0, 0, width, height);
}

// Source-over on premultiplied values. The paint's colour is not premultiplied, so it is
// multiplied by the effective alpha here: alpha 0.5 at coverage 0.5 adds a quarter of the paint
// and keeps three quarters of the pixel. There is no bounds check; the caller must have clipped
// the index.
void Canvas::BlendRaw(int32_t index, const Paint& paint, float coverage)
{
    const float a = paint.a * coverage;
    if (a <= 0.0f)
        return;
    float* p = &pixels[static_cast<size_t>(index) * 4];
    const float keep = 1.0f - a;
    p[0] = paint.r * a + p[0] * keep;
    p[1] = paint.g * a + p[1] * keep;
    p[2] = paint.b * a + p[2] * keep;
    p[3] = a + p[3] * keep;
}

void Canvas::Blend(int32_t x, int32_t y, const Paint& paint, float coverage)
{
    const int32_t px = x + originX;
    const int32_t py = y + originY;
    if (px < clipLeft || px >= clipRight || py < clipTop || py >= clipBottom)
        return;
    BlendRaw(py * width + px, paint, coverage);
}

// Visits the clipped bounding box and asks the callback for coverage at each pixel centre, in view
// coordinates. The box is widened by a pixel on every side because the soft edge reaches half a
// pixel beyond the shape.
template <typename CoverageAt>
void Canvas::Cover(const Bounds& bounds, const Paint& paint, CoverageAt coverage)
{
    const int32_t left = std::max(clipLeft, static_cast<int32_t>(std::floor(bounds.left - 1.0f)) + originX);
    const int32_t top = std::max(clipTop, static_cast<int32_t>(std::floor(bounds.top - 1.0f)) + originY);
    const int32_t right = std::min(clipRight, static_cast<int32_t>(std::ceil(bounds.right + 1.0f)) + originX);
    const int32_t bottom = std::min(clipBottom, static_cast<int32_t>(std::ceil(bounds.bottom + 1.0f)) + originY);
    for (int32_t y = top; y < bottom; ++y) {
        const float sy = static_cast<float>(y - originY) + 0.5f;
        for (int32_t x = left; x < right; ++x) {
            const float c = coverage(static_cast<float>(x - originX) + 0.5f, sy);
            if (c > 0.0f)
                BlendRaw(y * width + x, paint, c);
        }
    }
}

void Canvas::Fill(const ShapeRef& shape, const Paint& paint)
{
    Cover(shape->GetBounds(), paint, [&](float x, float y) { return Coverage(shape->Distance(x, y)); });
}

// Paints the part of the shape that a copy of it moved by (dx, dy) leaves uncovered, so positive
// offsets mark the left and top edges. For a square from 0 to 20 moved by 4, the point (2, 10) is
// painted and (10, 10) is not.
void Canvas::FillBand(const ShapeRef& shape, float dx, float dy, const Paint& paint)
{
    Cover(shape->GetBounds(), paint, [&](float x, float y) {
        const float inside = Coverage(shape->Distance(x, y));
        if (inside <= 0.0f)
            return 0.0f;
        return inside * (1.0f - Coverage(shape->Distance(x - dx, y - dy)));
    });
}

void Canvas::FillGradient(const ShapeRef& shape, const Paint& top, const Paint& bottom)
{
    const Bounds b = shape->GetBounds();
    // At least 1, so a flat shape does not cause a division by zero below.
    const float span = std::max(b.bottom - b.top, 1.0f);
    const int32_t first = static_cast<int32_t>(std::floor(b.top));
    const int32_t last = static_cast<int32_t>(std::ceil(b.bottom));
    for (int32_t row = first; row < last; ++row) {
        // The mix is taken at the row's centre: with bounds from 10 to 20, row 10 uses 0.05 and
        // row 19 uses 0.95.
        const Paint paint = top.Mix(bottom, std::clamp((static_cast<float>(row) + 0.5f - b.top) / span, 0.0f, 1.0f));
        Cover({b.left, static_cast<float>(row), b.right, static_cast<float>(row + 1)}, paint, [&](float x, float y) {
            // Cover widens the one-row box to three rows, so the neighbours must be rejected here
            // or each row would be blended again with the wrong colour.
            return y >= static_cast<float>(row) && y < static_cast<float>(row + 1) ? Coverage(shape->Distance(x, y)) : 0.0f;
        });
    }
}

void Canvas::Styled(const ShapeRef& shape, const Paint& fill, float outline, bool bands)
{
    // The grown shape goes down first; the fill then covers its middle and leaves the rim showing.
    if (outline > 0.0f)
        Fill(Grow(shape, outline), Palette::Ink);
    Fill(shape, fill);
    if (!bands)
        return;
    const Bounds b = shape->GetBounds();
    const float size = std::min(b.right - b.left, b.bottom - b.top);
    // A fifth of the shorter side within fixed limits: a 40 by 30 shape gets 6, and anything from
    // 50 up gets 10.
    const float depth = std::clamp(size * 0.2f, 1.5f, 10.0f);
    FillBand(shape, depth, depth, fill.Lighter());
    // The negative offset puts this band on the right and bottom edges, slightly thinner than the
    // first. It is painted second, so it lies on top where the two meet.
    FillBand(shape, -depth * 0.8f, -depth * 0.8f, fill.Darker());
}

// Scales all four channels by the uncovered share, since fading alpha alone would break the
// premultiplied form. Soft edges erase partially.
void Canvas::Erase(const ShapeRef& shape)
{
    const Bounds b = shape->GetBounds();
    const int32_t left = std::max(clipLeft, static_cast<int32_t>(std::floor(b.left - 1.0f)) + originX);
    const int32_t top = std::max(clipTop, static_cast<int32_t>(std::floor(b.top - 1.0f)) + originY);
    const int32_t right = std::min(clipRight, static_cast<int32_t>(std::ceil(b.right + 1.0f)) + originX);
    const int32_t bottom = std::min(clipBottom, static_cast<int32_t>(std::ceil(b.bottom + 1.0f)) + originY);
    for (int32_t y = top; y < bottom; ++y) {
        for (int32_t x = left; x < right; ++x) {
            const float keep = 1.0f - Coverage(shape->Distance(static_cast<float>(x - originX) + 0.5f, static_cast<float>(y - originY) + 0.5f));
            float* p = &pixels[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
            for (int k = 0; k < 4; ++k)
                p[k] *= keep;
        }
    }
}

// Overwrites the pixels of the current view instead of blending, so a transparent paint empties
// them.
void Canvas::Clear(const Paint& paint)
{
    for (int32_t y = clipTop; y < clipBottom; ++y) {
        for (int32_t x = clipLeft; x < clipRight; ++x) {
            float* p = &pixels[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
            p[0] = paint.r * paint.a;
            p[1] = paint.g * paint.a;
            p[2] = paint.b * paint.a;
            p[3] = paint.a;
        }
    }
}

// The width leaves out any outline, and is 0 when the font cannot be opened.
float Canvas::TextWidth(const std::string& utf8, const TextStyle& style)
{
    host::SystemFont* font = OpenFont(style);
    return font != nullptr ? static_cast<float>(font->TextWidth(DecodeUtf8(utf8))) : 0.0f;
}

// Shrinks a copy of the style a pixel at a time until the text and its outline on both sides fit.
// It stops once the size is 6 or less, so the result can still be too wide. Each size tried stays
// in the thread's font cache.
TextStyle Canvas::FitText(const std::string& utf8, float maxWidth, TextStyle style)
{
    while (style.pixelSize > 6.0f && TextWidth(utf8, style) + 2.0f * style.outline > maxWidth)
        style.pixelSize -= 1.0f;
    return style;
}

// Here x is the left edge of the text and y its baseline. Returns the advance without the outline,
// or 0 with nothing drawn when there is no font.
float Canvas::Text(const std::string& utf8, float x, float y, const TextStyle& style)
{
    host::SystemFont* font = OpenFont(style);
    if (font == nullptr)
        return 0.0f;
    const std::u32string text = DecodeUtf8(utf8);
    // Room around the glyphs for the outline, an outline of 3 giving 5. The same margin is
    // subtracted from left and top, so it does not move the text.
    const int32_t margin = static_cast<int32_t>(std::ceil(style.outline)) + 2;
    const int32_t advance = font->TextWidth(text);
    const host::TextMetrics& metrics = font->GetMetrics();
    host::CoverageMap fill(advance + 2 * margin + 2, metrics.height + 2 * margin);
    font->DrawText(fill, margin, margin, text);
    const int32_t left = static_cast<int32_t>(std::lround(x)) - margin;
    const int32_t top = static_cast<int32_t>(std::lround(y)) - metrics.ascent - margin;
    if (style.outline > 0.0f) {
        host::CoverageMap stroke(fill.width, fill.height);
        font->DrawText(stroke, margin, margin, text, static_cast<int32_t>(std::lround(style.outline * 2.0f)));
        for (int32_t row = 0; row < fill.height; ++row) {
            for (int32_t col = 0; col < fill.width; ++col) {
                // Taking the larger coverage puts the outline colour under the glyph as well, so
                // the fill's soft edges blend with the outline and not with the background.
                const uint8_t c = std::max(fill.At(col, row), stroke.At(col, row));
                if (c > 0)
                    Blend(left + col, top + row, style.outlineColor, static_cast<float>(c) / 255.0f);
            }
        }
    }
    for (int32_t row = 0; row < fill.height; ++row) {
        for (int32_t col = 0; col < fill.width; ++col) {
            const uint8_t c = fill.At(col, row);
            if (c > 0)
                Blend(left + col, top + row, style.fill, static_cast<float>(c) / 255.0f);
        }
    }
    return static_cast<float>(advance);
}

// Centres on the height of the capitals, ignoring descenders. Since y grows downwards, the
// baseline goes half that height below cy: 7.3 pixels at size 20.
void Canvas::TextCentred(const std::string& utf8, float cx, float cy, const TextStyle& style)
{
    const float w = TextWidth(utf8, style);
    // DejaVu's capitals stand about 0.73 em tall.
    Text(utf8, cx - w / 2.0f, cy + style.pixelSize * 0.365f, style);
}

// Copies the whole source whatever its own view, placed relative to this canvas's view.
void Canvas::Draw(const Canvas& source, int32_t x, int32_t y, float alpha)
{
    for (int32_t row = 0; row < source.height; ++row) {
        for (int32_t col = 0; col < source.width; ++col) {
            const float* s = &source.pixels[(static_cast<size_t>(row) * static_cast<size_t>(source.width) +
                                             static_cast<size_t>(col)) * 4];
            const float a = s[3] * alpha;
            if (a <= 0.0f)
                continue;
            const int32_t px = x + col + originX;
            const int32_t py = y + row + originY;
            if (px < clipLeft || px >= clipRight || py < clipTop || py >= clipBottom)
                continue;
            float* d = &pixels[(static_cast<size_t>(py) * static_cast<size_t>(width) + static_cast<size_t>(px)) * 4];
            const float keep = 1.0f - a;
            // The source colour already contains its own alpha, so only the extra alpha is
            // applied. Going through BlendRaw would multiply by the pixel's alpha a second time.
            d[0] = s[0] * alpha + d[0] * keep;
            d[1] = s[1] * alpha + d[1] * keep;
            d[2] = s[2] * alpha + d[2] * keep;
            d[3] = a + d[3] * keep;
        }
    }
}

// Averages the block of source pixels behind each target pixel. Shrinking 10 columns to 4 gives a
// step of 2.5 and the blocks 0-2, 2-5, 5-7 and 7-10, end excluded. When enlarging, the minimum of
// one pixel per block repeats source pixels.
void Canvas::DrawScaled(const Canvas& source, int32_t x, int32_t y, int32_t w, int32_t h)
{
    if (w <= 0 || h <= 0)
        return;
    const float stepX = static_cast<float>(source.width) / static_cast<float>(w);
    const float stepY = static_cast<float>(source.height) / static_cast<float>(h);
    for (int32_t row = 0; row < h; ++row) {
        const int32_t y0 = static_cast<int32_t>(static_cast<float>(row) * stepY);
        const int32_t y1 = std::max(y0 + 1, std::min(source.height, static_cast<int32_t>(static_cast<float>(row + 1) * stepY)));
        for (int32_t col = 0; col < w; ++col) {
            const int32_t x0 = static_cast<int32_t>(static_cast<float>(col) * stepX);
            const int32_t x1 = std::max(x0 + 1, std::min(source.width, static_cast<int32_t>(static_cast<float>(col + 1) * stepX)));
            float sum[4] = {0.0f, 0.0f, 0.0f, 0.0f};
            for (int32_t sy = y0; sy < y1; ++sy) {
                for (int32_t sx = x0; sx < x1; ++sx) {
                    const float* s = &source.pixels[(static_cast<size_t>(sy) * static_cast<size_t>(source.width) +
                                                     static_cast<size_t>(sx)) * 4];
                    for (int k = 0; k < 4; ++k)
                        sum[k] += s[k];
                }
            }
            const float count = static_cast<float>((y1 - y0) * (x1 - x0));
            const float a = sum[3] / count;
            if (a <= 0.0f)
                continue;
            // The average is premultiplied, so it is divided by its alpha to recover the plain
            // colour; Blend multiplies that alpha back in as coverage. Averaging before dividing
            // keeps transparent pixels from tinting the result.
            Blend(x + col, y + row, {sum[0] / count / a, sum[1] / count / a, sum[2] / count / a, 1.0f}, a);
        }
    }
}

// Fades the current view only, scaling colour along with alpha to stay premultiplied.
void Canvas::ScaleAlpha(float factor)
{
    for (int32_t y = clipTop; y < clipBottom; ++y) {
        for (int32_t x = clipLeft; x < clipRight; ++x) {
            float* p = &pixels[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
            for (int k = 0; k < 4; ++k)
                p[k] *= factor;
        }
    }
}

// Exports the whole canvas row by row from the top, ignoring the view. Colours are divided by
// alpha first, and fully transparent pixels become 0 to avoid dividing by zero.
std::vector<uint32_t> Canvas::ToArgb() const
{
    std::vector<uint32_t> out(static_cast<size_t>(width) * static_cast<size_t>(height));
    for (size_t i = 0; i < out.size(); ++i) {
        const float* p = &pixels[i * 4];
        const float a = std::clamp(p[3], 0.0f, 1.0f);
        if (a <= 0.0f) {
            out[i] = 0;
            continue;
        }
        out[i] = Paint {p[0] / a, p[1] / a, p[2] / a, a}.ToArgb();
    }
    return out;
}

// The starting state depends only on the name's bytes, so equal names give equal sequences. The
// multiplication is meant to wrap at 64 bits.
Random::Random(const std::string& name)
{
    // FNV-1a of the name.
    uint64_t hash = 1469598103934665603ull;
    for (const char ch : name) {
        hash ^= static_cast<unsigned char>(ch);
        hash *= 1099511628211ull;
    }
    state = hash;
}

uint64_t Random::Next()
{
    // SplitMix64 (Steele, Lea and Flood).
    state += 0x9E3779B97F4A7C15ull;
    // Only a copy is scrambled; the stored state just moves on by a fixed step, so any starting
    // value works, zero included.
    uint64_t z = state;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

float Random::Unit()
{
    // Keeps the top 24 bits, which a float holds exactly, so the result can be 0 but stays below
    // 1.
    return static_cast<float>(Next() >> 40) / static_cast<float>(1ull << 24);
}

float Random::Range(float low, float high)
{
    return low + (high - low) * Unit();
}

// Both ends can occur: for 1 to 6 the span is 6 and the remainder runs from 0 to 5. The 64-bit
// arithmetic lets even the full int32_t range fit. The upper bound must not be less than the lower
// one.
int32_t Random::Int(int32_t low, int32_t highInclusive)
{
    const uint64_t span = static_cast<uint64_t>(int64_t {highInclusive} - low + 1);
    return static_cast<int32_t>(low + static_cast<int64_t>(Next() % span));
}

} // namespace Vorn::datagen
