// Measuring and drawing of ImageFont: advances with kerning, letter spacing and scale, and
// strings drawn as layered glyphs sorted into draw-order buckets.
#include "VornAppFramework/graphics/ImageFont.h"

#include "VornAppFramework/base/AsciiCase.h"
#include "VornAppFramework/base/LockSection.h"
#include "VornAppFramework/base/Numeric.h"
#include "VornAppFramework/graphics/Graphics.h"
#include "VornAppFramework/graphics/Matrix3.h"
#include "VornAppFramework/graphics/MemoryImage.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>

namespace Vorn {

namespace {

constexpr size_t CommandPoolSize = 4096;
constexpr int BucketCount = 256;
// Marks a command whose glyph is drawn at its own size.
constexpr float UnscaledWidth = -1000.0f;

// One glyph of one layer, queued in its draw-order bucket.
struct DrawCommand {
    MemoryImage* image = nullptr;
    float x = 0.0f;
    float y = 0.0f;
    float drawWidth = 0.0f;
    float drawHeight = 0.0f;
    Rect srcRect;
    int drawMode = 0;
    Color color;
    // The active layer it comes from, whose image, mode and colour stay the same through a call.
    const void* layer = nullptr;
    DrawCommand* next = nullptr;
};

// The pool and the buckets are shared by every font and reused by every call, so drawing
// allocates nothing; the lock keeps two threads from drawing text at once.
struct DrawQueue {
    LockSection lock;
    std::array<DrawCommand, CommandPoolSize> pool {};
    std::array<DrawCommand*, BucketCount> heads {};
    std::array<DrawCommand*, BucketCount> tails {};
    // Glyphs on their way to the destination together.
    std::array<BlitPart, CommandPoolSize> parts {};
};

// TruncToInt32 of a glyph position, without a call for the positions text has.
int32_t WholePixel(float value)
{
    if (value > -1.0e9f && value < 1.0e9f)
        return static_cast<int32_t>(value);
    return TruncToInt32(value);
}

// Draws the commands handed to it in their order. Glyphs in a row that draw unscaled at whole
// pixels from one image, in one colour and draw mode, reach the destination in one call.
class CommandDrawer {
public:
    CommandDrawer(Graphics& graphics, std::array<BlitPart, CommandPoolSize>& partBuffer, const ImageFont& font)
        : g(graphics), parts(partBuffer), floating(font.floatingPosition), offsetX(font.floatOffsetX),
          offsetY(font.floatOffsetY)
    {
    }

    // Inline, for the glyphs that join the batch; the rest go through DrawAlone.
    [[gnu::always_inline]] void Draw(const DrawCommand& command)
    {
        if (command.drawWidth == UnscaledWidth && !floating) {
            if (partCount > 0 && command.layer != batchLayer &&
                (command.image != batchImage || command.drawMode != batchDrawMode || command.color != batchColor))
                Flush();
            if (partCount == 0) {
                batchLayer = command.layer;
                batchImage = command.image;
                batchDrawMode = command.drawMode;
                batchColor = command.color;
                g.SetDrawMode(command.drawMode);
                g.SetColor(command.color);
            }
            parts[partCount++] = BlitPart {WholePixel(command.x), WholePixel(command.y), command.srcRect};
            return;
        }
        DrawAlone(command);
    }

    [[gnu::noinline]] void DrawAlone(const DrawCommand& command)
    {
        Flush();
        g.SetDrawMode(command.drawMode);
        g.SetColor(command.color);
        if (command.drawWidth == UnscaledWidth) {
            if (floating)
                g.DrawImageF(command.image, command.x + offsetX, command.y + offsetY, command.srcRect);
            else
                g.DrawImage(command.image, WholePixel(command.x), WholePixel(command.y), command.srcRect);
        } else {
            Matrix3 matrix;
            matrix.Scale(command.drawWidth / static_cast<float>(command.srcRect.width),
                         command.drawHeight / static_cast<float>(command.srcRect.height));
            g.DrawImageMatrix(command.image, matrix, command.srcRect, command.x + command.drawWidth / 2.0f,
                              command.y + command.drawHeight / 2.0f);
        }
    }

    void Flush()
    {
        if (partCount > 0)
            g.DrawImageParts(batchImage, parts.data(), partCount);
        partCount = 0;
    }

private:
    Graphics& g;
    // Holds every command a call can make, so it never fills.
    std::array<BlitPart, CommandPoolSize>& parts;
    size_t partCount = 0;
    const void* batchLayer = nullptr;
    MemoryImage* batchImage = nullptr;
    int batchDrawMode = 0;
    Color batchColor;
    bool floating = false;
    float offsetX = 0.0f;
    float offsetY = 0.0f;
};

DrawQueue& SharedDrawQueue()
{
    static DrawQueue queue;
    return queue;
}

int32_t SaturateToInt(int64_t value)
{
    return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

int BucketOf(int64_t order)
{
    return static_cast<int>(std::clamp<int64_t>(order + 128, 0, BucketCount - 1));
}

int ClampChannel(int64_t value)
{
    return static_cast<int>(std::clamp<int64_t>(value, 0, 255));
}

// The layer colour applied to the caller's colour: m * colour / 255 + a per channel. Every
// channel is clamped to 0..255, the inputs before the product and the result after the add, so
// an out-of-range caller colour or a negative colour add cannot reach the blender.
Color LayerDrawColor(const ActiveFontLayer& layer, const Color& color)
{
    const FontLayer& base = *layer.baseLayer;
    const Color& mult = layer.colorMultOverride.alpha >= 0 ? layer.colorMultOverride : base.colorMult;
    const Color& add = layer.colorAddOverride.alpha >= 0 ? layer.colorAddOverride : base.colorAdd;
    const auto channel = [](int m, int c, int a) {
        return ClampChannel(int64_t{ClampChannel(m)} * ClampChannel(c) / 255 + a);
    };
    return Color(channel(mult.red, color.red, add.red), channel(mult.green, color.green, add.green),
                 channel(mult.blue, color.blue, add.blue), channel(mult.alpha, color.alpha, add.alpha));
}

// The advance of one layer for ch (mapped) after previous (mapped, 0 for none).
int32_t LayerAdvance(const ActiveFontLayer& layer, int ch, int previous)
{
    const CharData& record = layer.baseLayer->FindCharData(ch);
    const float s = layer.scale;
    if (previous == 0) {
        if (s == 1.0f)
            return record.width;
        return TruncToInt32(static_cast<double>(s) * record.width + 0.5);
    }
    const int64_t step = int64_t{record.width} + record.GetKern(previous) + layer.spacing;
    if (s == 1.0f)
        return SaturateToInt(step);
    return TruncToInt32(static_cast<double>(step) * s + 0.5);
}

} // namespace

int ImageFont::StringWidth(const DualString& text)
{
    int64_t width = 0;
    int previous = 0;
    const int length = text.Length();
    for (int i = 0; i < length; ++i) {
        const int ch = text.CharAt(i);
        width += CharAdvance(ch, previous);
        previous = ch;
    }
    return SaturateToInt(width);
}

int ImageFont::CharWidth(int ch)
{
    return CharAdvance(ch, 0);
}

int ImageFont::CharAdvance(int ch, int previous)
{
    Prepare();
    const int mapped = data->MapChar(ch);
    const int mappedPrevious = previous == 0 ? 0 : data->MapChar(previous);
    int32_t advance = 0;
    for (const auto& layer : activeLayers)
        advance = std::max(advance, LayerAdvance(*layer, mapped, mappedPrevious));
    return advance;
}

bool ImageFont::StringIsDrawable(const DualString& text)
{
    Prepare();
    const int length = text.Length();
    for (int i = 0; i < length; ++i) {
        const int ch = text.CharAt(i);
        const bool found = std::any_of(activeLayers.begin(), activeLayers.end(), [ch](const auto& layer) {
            return layer->baseLayer->FindCharData(ch).code != 0;
        });
        if (!found)
            return false;
    }
    return true;
}

void ImageFont::ReplaceMissingChars(DualString& text, int replacement)
{
    Prepare();
    const int length = text.Length();
    for (int i = 0; i < length; ++i) {
        const int ch = text.CharAt(i);
        const bool found = std::any_of(activeLayers.begin(), activeLayers.end(), [ch](const auto& layer) {
            return layer->baseLayer->FindCharData(ch).code != 0;
        });
        if (!found)
            text.SetCharAt(i, replacement);
    }
}

void ImageFont::DrawString(Graphics* g, int x, int y, const DualString& text, const Color& color, const Rect&)
{
    DrawQueue& queue = SharedDrawQueue();
    LockScope scope(queue.lock);
    if (g == nullptr || !IsLoaded())
        return;
    Prepare();

    const int lo = BucketOf(minOrder);
    const int hi = BucketOf(maxOrder);
    for (int bucket = lo; bucket <= hi; ++bucket) {
        queue.heads[static_cast<size_t>(bucket)] = nullptr;
        queue.tails[static_cast<size_t>(bucket)] = nullptr;
    }

    const int savedDrawMode = g->GetDrawMode();
    const Color savedColor = g->GetColor();
    const bool savedColorize = g->GetColorizeImages();
    const bool savedFastStretch = g->GetFastStretch();
    const bool savedLinearBlend = g->linearBlend;
    g->SetColorizeImages(true);
    g->SetFastStretch(false);
    g->SetLinearBlend(true);

    for (auto& layer : activeLayers) {
        layer->drawColor = LayerDrawColor(*layer, color);
        layer->drawMode = layer->baseLayer->drawMode == -1 ? savedDrawMode : layer->baseLayer->drawMode;
    }

    CommandDrawer drawer(*g, queue.parts, *this);
    // With every order in one bucket, the buckets' order is the order the commands are made in:
    // each is drawn as soon as it is made, and no list is kept.
    const bool oneBucket = lo == hi;
    DrawCommand drawnAtOnce;
    size_t used = 0;
    int32_t penX = x;
    int previous = 0;
    // The units read from the bytes as CharAt reads them, without a call for every glyph.
    const char* units = text.Bytes().data();
    const bool wide = text.IsWide();
    const int length = text.Length();
    for (int i = 0; i < length; ++i) {
        const auto at = static_cast<size_t>(i);
        const int ch = data->MapChar(wide ? ByteAt(units, 2 * at) | ByteAt(units, 2 * at + 1) << 8 : ByteAt(units, at));
        int32_t nextPen = penX;
        for (auto& layer : activeLayers) {
            const FontLayer& base = *layer->baseLayer;
            const int index = base.FindCharDataIndex(ch);
            const CharData& record = base.characters[static_cast<size_t>(index)];
            const int kern = previous != 0 ? record.GetKern(previous) : 0;
            const float s = layer->scale;

            float glyphX = 0.0f;
            float glyphY = 0.0f;
            int32_t advanceEnd = 0;
            if (s == 1.0f) {
                const int64_t pen = int64_t{penX} + (previous != 0 ? int64_t{kern} + layer->spacing : 0);
                glyphX = static_cast<float>(int64_t{base.offsetX} + record.offsetX + pen);
                advanceEnd = SaturateToInt(pen + record.width);
                glyphY = static_cast<float>(int64_t{y} + base.offsetY - base.ascent + record.offsetY);
            } else {
                const float offsetX = static_cast<float>(int64_t{base.offsetX} + record.offsetX);
                if (previous == 0) {
                    glyphX = offsetX * s + static_cast<float>(penX);
                    advanceEnd = TruncToInt32(static_cast<double>(s) * record.width + 0.5 + penX);
                } else {
                    const int64_t step = int64_t{record.width} + kern + layer->spacing;
                    advanceEnd = TruncToInt32(static_cast<double>(step) * s + 0.5 + penX);
                    glyphX = (offsetX - static_cast<float>(record.width)) * s + static_cast<float>(advanceEnd);
                }
                glyphY = static_cast<float>(y) -
                         static_cast<float>(int64_t{base.ascent} - base.offsetY - record.offsetY) * s;
            }

            Rect srcRect = record.imageRect;
            const bool preScaled = s != 1.0f && scaledLayerImages;
            if (preScaled)
                srcRect = static_cast<size_t>(index) < layer->scaledRects.size()
                              ? layer->scaledRects[static_cast<size_t>(index)]
                              : Rect();

            // The pool's size bounds the glyphs of one call, whether or not they are queued; a
            // command drawn at once needs no place in it.
            if (srcRect.width > 0 && used < CommandPoolSize) {
                DrawCommand& command = oneBucket ? drawnAtOnce : queue.pool[used];
                ++used;
                command.image = layer->GetImage();
                command.x = glyphX;
                command.y = glyphY;
                if (s == 1.0f || preScaled) {
                    command.drawWidth = UnscaledWidth;
                    command.drawHeight = UnscaledWidth;
                } else {
                    command.drawWidth = static_cast<float>(srcRect.width) * s;
                    command.drawHeight = static_cast<float>(srcRect.height) * s;
                }
                command.srcRect = srcRect;
                command.drawMode = layer->drawMode;
                command.color = layer->drawColor;
                command.layer = layer.get();
                command.next = nullptr;
                if (command.color.alpha > 0) {
                    if (oneBucket) {
                        drawer.Draw(command);
                    } else {
                        // The orders were bounded when the layers were chosen; a record changed
                        // since then still lands in a bucket this call walks and has reset.
                        const auto bucket =
                            static_cast<size_t>(std::clamp(BucketOf(int64_t{base.baseOrder} + record.order), lo, hi));
                        if (queue.tails[bucket] != nullptr)
                            queue.tails[bucket]->next = &command;
                        else
                            queue.heads[bucket] = &command;
                        queue.tails[bucket] = &command;
                    }
                }
            }
            nextPen = std::max(nextPen, advanceEnd);
        }
        penX = nextPen;
        previous = ch;
    }

    if (!oneBucket) {
        for (int bucket = lo; bucket <= hi; ++bucket) {
            for (const DrawCommand* command = queue.heads[static_cast<size_t>(bucket)]; command != nullptr;
                 command = command->next)
                drawer.Draw(*command);
        }
    }
    drawer.Flush();

    g->SetDrawMode(savedDrawMode);
    g->SetColor(savedColor);
    g->SetColorizeImages(savedColorize);
    g->SetFastStretch(savedFastStretch);
    g->SetLinearBlend(savedLinearBlend);
}

} // namespace Vorn
