/*
 * Draws a picture strip at a fixed point, choosing the cel from an index, a fraction or the
 * progress of a running process. Progress goes through ProgressCel, which only computes, and then
 * through DrawCel, where a null image or a cel outside the strip ends in drawing nothing. The
 * constructor leaves the loop either absent or at least one cel long, and the progress arithmetic
 * divides by that length.
 */
#include "game/items/drawing/ImageInfo.h"

#include "VornAppFramework/graphics/Graphics.h"
#include "VornAppFramework/graphics/Image.h"

#include <algorithm>
#include <cstdint>

namespace Vorn {

ImageInfo::ImageInfo(Image* stripImage, int32_t left, int32_t top, int32_t cels, int32_t firstLoopCel,
                     int32_t loopEndCel, bool countInBounds)
    : inBounds(countInBounds), image(stripImage), celCount(cels), x(left), y(top)
{
    // The row count is written into the image itself, so strips sharing one image share the last
    // value written.
    if (image != nullptr && celCount >= 1)
        image->rows = celCount;
    if (firstLoopCel != -1) {
        const int32_t end = loopEndCel == -1 ? celCount : loopEndCel;
        // Both loop fields stay -1 for an empty range, so ProgressCel can test loopStart alone.
        if (end > firstLoopCel) {
            loopStart = firstLoopCel;
            loopEnd = end;
        }
    }
}

ImageInfo::~ImageInfo() = default;

void ImageInfo::Draw(Graphics& g)
{
    if (celCount > 1)
        DrawCel(g, 0);
    else if (image != nullptr)
        g.DrawImage(image, x, y);
}

void ImageInfo::DrawCel(Graphics& g, int32_t cel)
{
    if (image == nullptr || cel < 0 || cel >= celCount)
        return;
    g.DrawImage(image, x, y, image->GetCelRect(cel));
}

void ImageInfo::DrawCelByFraction(Graphics& g, float t)
{
    // Clamped before the conversion, which would be undefined far outside the int range.
    const float scaled = std::clamp(static_cast<float>(celCount) * t, -1.0f, static_cast<float>(celCount));
    // With 10 cels, t = 1 gives 10 and is lowered to 9; t = -0.05 gives -0.5, which truncates to
    // cel 0; t = -1 gives -1 and draws nothing.
    const int32_t cel = std::min(static_cast<int32_t>(scaled), celCount - 1);
    DrawCel(g, cel);
}

void ImageInfo::DrawSrcRect(Graphics& g, const Rect& srcRect)
{
    if (image != nullptr)
        g.DrawImage(image, x, y, srcRect);
}

void ImageInfo::DrawProgress(Graphics& g, int32_t elapsed, int32_t total)
{
    const int32_t cel = ProgressCel(elapsed, total);
    if (cel >= 0)
        DrawCel(g, cel);
}

int32_t ImageInfo::ProgressCel(int32_t elapsed, int32_t total) const
{
    // 64-bit throughout: ticks times the speed percent may pass the int32 range.
    const int64_t n = celCount;
    const int64_t p = speedPercent;
    // The loop form needs at least one tick per cel and ignores tailGap and alignToEnd; a shorter
    // process falls through to the plain form.
    if (loopStart != -1 && total >= celCount) {
        const int64_t s = loopStart;
        const int64_t t = n - loopEnd;
        const int64_t f = int64_t {elapsed} * p / 100;
        const int64_t e = int64_t {total} * p / 100;
        if (f < s)
            return static_cast<int32_t>(f);
        // The outro counts back from the end; the clamp holds the last cel once f reaches e.
        if (e - f <= t)
            return static_cast<int32_t>(std::clamp<int64_t>(n - (e - f), 0, n - 1));
        // The loop is stretched so that a whole number of loops fits between intro and outro:
        // f - s runs over 0..d while k runs over 0..r (r is d rounded up to whole loops).
        const int64_t loopLength = loopEnd - s;
        // Above 0 here, because f >= s and e - f > t. With 10 cels, a loop from 2 to 6 and e = 20,
        // d is 14 and r is 16: f = 15 gives k = 14 and cel 4, and f = 16 starts the outro at cel
        // 6.
        const int64_t d = e - t - s;
        const int64_t r = (d + loopLength - 1) / loopLength * loopLength;
        const int64_t step = f - s;
        const int64_t k = step >= d ? r : r * step / d;
        return static_cast<int32_t>(s + k % loopLength);
    }
    int64_t period = total;
    if (tailGap > 0) {
        period -= tailGap;
        if (elapsed >= period)
            return -1;
    }
    if (period <= 0)
        return -1;
    int64_t cel = 0;
    // With 10 cels, a period of 100 and 60 percent, cel 0 first shows at tick 85; before that the
    // cel is negative and nothing is drawn.
    if (alignToEnd)
        cel = n - 1 - (period * p / 100 - int64_t {elapsed} * p / 100);
    else
        cel = n * elapsed / period;
    return cel >= 0 && cel < n ? static_cast<int32_t>(cel) : -1;
}

void ImageInfo::GetBounds(Rect& bounds) const
{
    const Rect cel = image != nullptr ? image->GetCelRect(0) : Rect();
    const Rect placed(x, y, cel.width, cel.height);
    // A negative width marks bounds that hold nothing yet, so a caller can start from such a
    // rectangle and pass it through several pictures.
    if (bounds.width < 0) {
        bounds = placed;
        return;
    }
    const int32_t left = std::min(bounds.x, placed.x);
    const int32_t top = std::min(bounds.y, placed.y);
    const int32_t right = std::max(bounds.x + bounds.width, placed.x + placed.width);
    const int32_t bottom = std::max(bounds.y + bounds.height, placed.y + placed.height);
    bounds = Rect(left, top, right - left, bottom - top);
}

} // namespace Vorn
