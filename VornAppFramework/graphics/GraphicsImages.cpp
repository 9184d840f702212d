/*
 * Draws images onto destImage: plain, mirrored, stretched, rotated, by matrix, by cel and as tiled
 * boxes. Each draw adds the translation transX, transY and then takes one of two routes. While
 * HasTransform() holds, placement is folded into a matrix about the source's centre and
 * DrawImageTransformedMatrix combines it with the top of transformStack. Otherwise the source is
 * cut to the image, the position moves by what was cut, and clipRect is applied here or handed on
 * with the blit. The higher-level calls (cels, Transform draws, boxes) only work out rectangles
 * and positions, then go through these same basic draws.
 */
#include "VornAppFramework/graphics/Graphics.h"

#include "VornAppFramework/graphics/Image.h"
#include "VornAppFramework/graphics/Transform.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace Vorn {

namespace {

// Saturates instead of wrapping, so a 64-bit sum past either int32 end becomes that end.
int32_t ClampToInt(int64_t value)
{
    return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

Rect WholeImage(const Image& image)
{
    return Rect(0, 0, image.GetWidth(), image.GetHeight());
}

// A source rectangle cut to its image, with how much was cut off each side. The blits read the
// rectangle unchecked, so no source rectangle reaches them uncut.
struct SourceCut {
    // False when nothing of the rectangle lies inside the image (a negative size included).
    bool Apply(const Image& image, const Rect& source)
    {
        if (source.width < 1 || source.height < 1)
            return false;
        // For a source of (-3, 0, 10, 10) on an 8 x 8 image, rect becomes (0, 0, 7, 8), with left
        // 3, top 0, right 0 and bottom 2.
        rect = source.Intersection(WholeImage(image));
        if (rect.width < 1 || rect.height < 1)
            return false;
        left = int64_t{rect.x} - source.x;
        top = int64_t{rect.y} - source.y;
        // The far edges are summed in 64 bits, because x + width of two large int32 values would
        // overflow.
        right = (int64_t{source.x} + source.width) - (int64_t{rect.x} + rect.width);
        bottom = (int64_t{source.y} + source.height) - (int64_t{rect.y} + rect.height);
        return true;
    }

    bool IsCut() const { return left != 0 || top != 0 || right != 0 || bottom != 0; }

    // A matrix draw acts about the source rectangle's centre: keeps the remaining pixels where
    // they were by moving that centre to the cut rectangle's, before the matrix applies.
    Matrix3 Adjust(const Matrix3& matrix) const
    {
        if (!IsCut())
            return matrix;
        Matrix3 shift;
        // A source 10 wide that lost 3 columns on the left had its centre at 5; the remaining
        // columns 3 to 10 have theirs at 6.5. The shift is (3 - 0) * 0.5 = 1.5, exactly that
        // difference.
        shift.Translate(static_cast<float>(left - right) * 0.5f, static_cast<float>(top - bottom) * 0.5f);
        return matrix * shift;
    }

    // The part inside the image. It and the four counts below hold a result only after Apply has
    // returned true; a failed call leaves the counts at zero even though pixels were lost.
    Rect rect;
    int64_t left = 0;
    int64_t top = 0;
    int64_t right = 0;
    int64_t bottom = 0;
};

// An unscaled source of size source.width x source.height whose top-left lands at (x, y), cut to
// the clip: the destination position and the source part to blit. With mirror set, the source
// columns are taken from the other end. False when nothing is left.
bool ClipBlit(int64_t x, int64_t y, const Rect& source, const Rect& clip, bool mirror, int32_t& destX,
              int32_t& destY, Rect& part)
{
    // The overlap of the placed source and the clip, worked out in 64 bits so that positions near
    // the int32 ends cannot wrap.
    const int64_t left = std::max<int64_t>(x, clip.x);
    const int64_t top = std::max<int64_t>(y, clip.y);
    const int64_t right = std::min<int64_t>(x + source.width, int64_t{clip.x} + clip.width);
    const int64_t bottom = std::min<int64_t>(y + source.height, int64_t{clip.y} + clip.height);
    // This also refuses an empty clip or an empty source. The outputs are written only past this
    // point, so a caller's values stay untouched on false.
    if (right - left < 1 || bottom - top < 1)
        return false;
    // Inside the clip, so every value fits.
    destX = static_cast<int32_t>(left);
    destY = static_cast<int32_t>(top);
    const int32_t width = static_cast<int32_t>(right - left);
    const int32_t height = static_cast<int32_t>(bottom - top);
    const int32_t partY = static_cast<int32_t>(source.y + (top - y));
    // Take a source of 10 columns from 0, placed at x = -3 with the clip starting at 0: 7 columns
    // stay visible. Unmirrored, the part starts at 0 + (0 + 3) = 3. Mirrored, the hidden columns
    // are the source's last three, so the part starts at 0 + 10 - 3 - 0 - 7 = 0.
    if (mirror)
        part = Rect(static_cast<int32_t>(int64_t{source.x} + source.width + x - left - width), partY, width, height);
    else
        part = Rect(static_cast<int32_t>(source.x + (left - x)), partY, width, height);
    return true;
}

// The share of a stretched destination that a cut source still covers. With mirror set the
// source's left cut comes off the destination's right.
bool CutStretchDest(const Rect& dest, const Rect& source, const SourceCut& cut, bool mirror, Rect& out)
{
    if (!cut.IsCut()) {
        out = dest;
        return true;
    }
    // From here on the cuts are named by destination side rather than by source side.
    const int64_t cutLeft = mirror ? cut.right : cut.left;
    const int64_t cutRight = mirror ? cut.left : cut.right;
    // Multiplying before dividing keeps the ratio exact until the last step, and the product of
    // two int32-sized values fits in 64 bits. With dest.x 100, dest.width 30, a source 10 wide and
    // 3 columns cut on the left, left is 100 + 3 * 30 / 10 = 109. The divisor is at least 1
    // because SourceCut::Apply succeeded first.
    const int64_t left = dest.x + cutLeft * dest.width / source.width;
    const int64_t right = int64_t{dest.x} + dest.width - cutRight * dest.width / source.width;
    const int64_t top = dest.y + cut.top * dest.height / source.height;
    const int64_t bottom = int64_t{dest.y} + dest.height - cut.bottom * dest.height / source.height;
    if (right - left < 1 || bottom - top < 1)
        return false;
    out = Rect(ClampToInt(left), ClampToInt(top), ClampToInt(right - left), ClampToInt(bottom - top));
    return true;
}

// The integer DrawImage with a source rectangle draws nothing when the rectangle reaches past the
// image's right or bottom edge.
bool ReachesPastImage(const Image& image, const Rect& source)
{
    // A rectangle that ends exactly on the edge passes. A negative x or y is not tested here; that
    // overhang is left for SourceCut to remove.
    return int64_t{source.x} + source.width > image.GetWidth() ||
           int64_t{source.y} + source.height > image.GetHeight();
}

} // namespace

// The colour given to every blit here: the current colour while colorizeImages is set, otherwise
// white.
const Color& Graphics::ImageTint() const
{
    return colorizeImages ? color : Color::White;
}

void Graphics::DrawImage(Image* image, int32_t x, int32_t y)
{
    if (image == nullptr)
        return;
    // The overload with a source rectangle builds the matrix, so the transform case is handled in
    // one place.
    if (HasTransform()) {
        DrawImage(image, x, y, WholeImage(*image));
        return;
    }
    // The sum is made in double because a float cannot hold every int32: 16777217 would already
    // turn into 16777216 before the translation is added.
    const int64_t destX = TruncToInt(x + static_cast<double>(transX));
    const int64_t destY = TruncToInt(y + static_cast<double>(transY));
    int32_t bltX = 0;
    int32_t bltY = 0;
    Rect part;
    // No SourceCut is needed, since the whole image cannot reach outside itself; ClipBlit refuses
    // an image of no size.
    if (ClipBlit(destX, destY, WholeImage(*image), clipRect, false, bltX, bltY, part))
        destImage->Blt(image, bltX, bltY, part, ImageTint(), drawMode);
}

void Graphics::DrawImage(Image* image, int32_t x, int32_t y, const Rect& srcRect)
{
    // The null test has to come first, as ReachesPastImage reads the image's size.
    if (image == nullptr || ReachesPastImage(*image, srcRect))
        return;
    if (HasTransform()) {
        Matrix3 matrix;
        // The matrix places the source's centre, so half the size is added to the top-left
        // position. A 20 x 10 source at (5, 7) without translation gets its centre at (15, 12).
        matrix.Translate(static_cast<float>(srcRect.width) * 0.5f + static_cast<float>(x) + transX,
                         static_cast<float>(srcRect.height) * 0.5f + static_cast<float>(y) + transY);
        DrawImageTransformedMatrix(image, matrix, srcRect);
        return;
    }
    BlitPart part;
    if (ClipImagePart(*image, x, y, srcRect, part))
        destImage->Blt(image, part.x, part.y, part.srcRect, ImageTint(), drawMode);
}

// Cuts the source twice, first to the image and then to the clip, and fills part with what is left
// to blit. It takes account of the translation but not of a transform, so callers deal with
// HasTransform() first. On false there is nothing to draw and part is unchanged.
bool Graphics::ClipImagePart(const Image& image, int32_t x, int32_t y, const Rect& srcRect, BlitPart& part) const
{
    SourceCut cut;
    if (!cut.Apply(image, srcRect))
        return false;
    // The position belongs to the uncut source. If the source starts at column -4 and is placed at
    // 50, image column 0 has to land at 54.
    const int64_t destX = TruncToInt(x + static_cast<double>(transX)) + cut.left;
    const int64_t destY = TruncToInt(y + static_cast<double>(transY)) + cut.top;
    return ClipBlit(destX, destY, cut.rect, clipRect, false, part.x, part.y, part.srcRect);
}

// Draws the same as calling DrawImage for each part in order, but hands the surviving parts to the
// destination in groups. Under a transform it does make those single calls.
void Graphics::DrawImageParts(Image* image, const BlitPart* parts, size_t count)
{
    if (image == nullptr)
        return;
    if (HasTransform()) {
        for (size_t i = 0; i < count; ++i)
            DrawImage(image, parts[i].x, parts[i].y, parts[i].srcRect);
        return;
    }
    // TruncToInt(x + transX) of a whole translation is x plus it, for every position whose sum
    // stays in range; text is drawn so nearly always.
    const bool wholeTranslation = std::trunc(transX) == transX && std::trunc(transY) == transY &&
                                  std::abs(transX) <= 65536.0f && std::abs(transY) <= 65536.0f;
    // The size limit above also shuts out infinity, and NaN fails the comparison with its own
    // trunc, so this cast only sees values it can represent. A fractional translation gives 0
    // here, which is never used because the quick path below tests wholeTranslation first.
    const auto moveX = static_cast<int64_t>(wholeTranslation ? transX : 0.0f);
    const auto moveY = static_cast<int64_t>(wholeTranslation ? transY : 0.0f);
    // Sums at or beyond the int32 ends are left to ClipImagePart, so that TruncToInt decides their
    // result just as it does for a single draw.
    const auto inRange = [](int64_t value) { return value > INT32_MIN && value < INT32_MAX; };
    // Handed on in batches, so that a long string needs no buffer of its own size.
    constexpr size_t BatchSize = 64;
    // Left unmade: every part handed on is written whole first, and text makes a batch per line.
    union Batch {
        Batch() {}
        BlitPart parts[BatchSize];
    } unmade;
    BlitPart* batch = unmade.parts;
    size_t used = 0;
    for (size_t i = 0; i < count; ++i) {
        const BlitPart& part = parts[i];
        const Rect& source = part.srcRect;
        // Skips this part only, and the rest are still drawn. Passing the test also settles the
        // right and bottom edges for uncut below, which therefore checks only the left, the top
        // and the size.
        if (ReachesPastImage(*image, source))
            continue;
        // A source rectangle inside the image needs no cut: only the clip applies.
        const bool uncut = source.x >= 0 && source.y >= 0 && source.width >= 1 && source.height >= 1;
        const int64_t destX = int64_t {part.x} + moveX;
        const int64_t destY = int64_t {part.y} + moveY;
        if (wholeTranslation && uncut && inRange(destX) && inRange(destY)) {
            if (!ClipBlit(destX, destY, source, clipRect, false, batch[used].x, batch[used].y, batch[used].srcRect))
                continue;
        } else if (!ClipImagePart(*image, part.x, part.y, source, batch[used])) {
            continue;
        }
        // Only a part that survived clipping advances used; after a rejected one the next part
        // takes the same slot. With 130 visible parts the calls carry 64, 64 and 2.
        if (++used == BatchSize) {
            destImage->BltParts(image, batch, used, ImageTint(), drawMode);
            used = 0;
        }
    }
    // Sends the last, partly filled batch; without this, any count that is not a multiple of the
    // batch size would lose its tail.
    if (used > 0)
        destImage->BltParts(image, batch, used, ImageTint(), drawMode);
}

void Graphics::DrawImageMirror(Image* image, int32_t x, int32_t y, const Rect& srcRect, bool mirror)
{
    if (!mirror) {
        DrawImage(image, x, y, srcRect);
        return;
    }
    if (image == nullptr)
        return;
    if (HasTransform()) {
        Matrix3 matrix;
        // The flip must come before the translation. It turns the source about its own centre at
        // the origin; applied afterwards it would negate the position as well.
        matrix.Scale(-1.0f, 1.0f);
        matrix.Translate(static_cast<float>(srcRect.width) * 0.5f + static_cast<float>(x) + transX,
                         static_cast<float>(srcRect.height) * 0.5f + static_cast<float>(y) + transY);
        DrawImageTransformedMatrix(image, matrix, srcRect);
        return;
    }
    SourceCut cut;
    if (ReachesPastImage(*image, srcRect) || !cut.Apply(*image, srcRect))
        return;
    // Mirrored, the columns cut off the source's right would have landed on the left.
    const int64_t destX = TruncToInt(x + static_cast<double>(transX)) + cut.right;
    const int64_t destY = TruncToInt(y + static_cast<double>(transY)) + cut.top;
    int32_t bltX = 0;
    int32_t bltY = 0;
    Rect part;
    if (ClipBlit(destX, destY, cut.rect, clipRect, true, bltX, bltY, part))
        destImage->BltMirror(image, bltX, bltY, part, ImageTint(), drawMode);
}

// Cels are numbered row by row: with 4 columns, index 7 is column 3 of row 1. A negative index
// yields a negative column or row, which the overload below refuses.
void Graphics::DrawImageCel(Image* image, int32_t x, int32_t y, int32_t index)
{
    if (image == nullptr)
        return;
    const int32_t columns = image->GetColumns();
    DrawImageCel(image, x, y, index % columns, index / columns);
}

void Graphics::DrawImageCel(Image* image, int32_t x, int32_t y, int32_t column, int32_t row)
{
    if (image == nullptr || column < 0 || row < 0 || row >= image->GetRows() || column >= image->GetColumns())
        return;
    const int32_t celWidth = image->GetCelWidth();
    const int32_t celHeight = image->GetCelHeight();
    // Column 2, row 1 of 32 x 24 cels gives the source rectangle (64, 24, 32, 24).
    DrawImage(image, x, y, Rect(column * celWidth, row * celHeight, celWidth, celHeight));
}

// Keeps the fractional position instead of truncating it, and passes clipRect to BltAtFloat rather
// than clipping to whole pixels here.
void Graphics::DrawImageF(Image* image, float x, float y)
{
    if (image == nullptr)
        return;
    if (HasTransform()) {
        DrawImageF(image, x, y, WholeImage(*image));
        return;
    }
    // Nothing can be cut from the whole image; Apply serves here to refuse an image without size.
    SourceCut cut;
    if (cut.Apply(*image, WholeImage(*image)))
        destImage->BltAtFloat(image, x + transX, y + transY, cut.rect, clipRect, ImageTint(), drawMode);
}

void Graphics::DrawImageF(Image* image, float x, float y, const Rect& srcRect)
{
    if (image == nullptr)
        return;
    if (HasTransform()) {
        Matrix3 matrix;
        matrix.Translate(x + static_cast<float>(srcRect.width) * 0.5f + transX,
                         static_cast<float>(srcRect.height) * 0.5f + y + transY);
        DrawImageTransformedMatrix(image, matrix, srcRect);
        return;
    }
    // Unlike the integer draw, a source reaching past the right or bottom edge is cut and its
    // remainder drawn.
    SourceCut cut;
    if (!cut.Apply(*image, srcRect))
        return;
    destImage->BltAtFloat(image, x + static_cast<float>(cut.left) + transX, y + static_cast<float>(cut.top) + transY,
                          cut.rect, clipRect, ImageTint(), drawMode);
}

void Graphics::DrawImage(Image* image, const Rect& destRect, const Rect& srcRect)
{
    DrawImageMirror(image, destRect, srcRect, false);
}

// Stretches srcRect over destRect, flipped left to right when mirror is set. A source that hangs
// over the image on any side is cut, and the destination shrinks in the same proportion.
void Graphics::DrawImageMirror(Image* image, const Rect& destRect, const Rect& srcRect, bool mirror)
{
    SourceCut cut;
    // After this test both source sides are at least 1, so the divisions below and in
    // CutStretchDest have valid divisors.
    if (image == nullptr || destRect.width < 1 || destRect.height < 1 || !cut.Apply(*image, srcRect))
        return;
    if (HasTransform()) {
        // The scale comes from the full srcRect, not from cut.rect. DrawImageTransformedMatrix
        // does its own cut and keeps the remaining pixels in place; a ratio taken from the cut
        // size would enlarge them.
        const float scaleX = static_cast<float>(destRect.width) / static_cast<float>(srcRect.width);
        const float scaleY = static_cast<float>(destRect.height) / static_cast<float>(srcRect.height);
        Matrix3 matrix;
        matrix.Scale(mirror ? -scaleX : scaleX, scaleY);
        matrix.Translate(static_cast<float>(destRect.width) * 0.5f + static_cast<float>(destRect.x) + transX,
                         static_cast<float>(destRect.height) * 0.5f + static_cast<float>(destRect.y) + transY);
        DrawImageTransformedMatrix(image, matrix, srcRect);
        return;
    }
    // Only the position is translated and truncated; the size is carried over as it is, so a
    // fractional translation never changes how large the image appears.
    const Rect translated(TruncToInt(transX + static_cast<double>(destRect.x)),
                          TruncToInt(transY + static_cast<double>(destRect.y)), destRect.width, destRect.height);
    Rect dest;
    if (!CutStretchDest(translated, srcRect, cut, mirror, dest))
        return;
    if (mirror)
        destImage->StretchBltMirror(image, dest, cut.rect, clipRect, ImageTint(), drawMode, fastStretch);
    else
        destImage->StretchBlt(image, dest, cut.rect, clipRect, ImageTint(), drawMode, fastStretch);
}

// Rotates about (cx, cy), measured from the source's top-left, while (x, y) is where that top-left
// would lie without rotation. A null srcRect means the whole image.
void Graphics::DrawImageRotatedF(Image* image, float x, float y, double angle, float cx, float cy,
                                 const Rect* srcRect)
{
    if (image == nullptr)
        return;
    const Rect source = srcRect != nullptr ? *srcRect : WholeImage(*image);
    if (HasTransform()) {
        const float halfWidth = static_cast<float>(source.width) * 0.5f;
        const float halfHeight = static_cast<float>(source.height) * 0.5f;
        Matrix3 matrix;
        // The matrix acts about the source's centre, so the pivot is first brought to the origin.
        // For a 20 x 10 source with its pivot at (0, 0) the move is (10, 5), which puts the
        // top-left corner on the origin. The rotation then leaves the pivot fixed, and the last
        // translation carries it to its place.
        matrix.Translate(-(cx - halfWidth), -(cy - halfHeight));
        matrix.Rotate(static_cast<float>(angle));
        matrix.Translate(x + cx + transX, y + cy + transY);
        DrawImageTransformedMatrix(image, matrix, source);
        return;
    }
    SourceCut cut;
    if (!cut.Apply(*image, source))
        return;
    // The centre is measured from the source's top-left, so it moves with the cut; the point
    // it names stays where it was.
    const float cutLeft = static_cast<float>(cut.left);
    const float cutTop = static_cast<float>(cut.top);
    destImage->BltRotated(image, x + cutLeft + transX, y + cutTop + transY, cut.rect, clipRect, ImageTint(), drawMode,
                          angle, cx - cutLeft, cy - cutTop);
}

void Graphics::DrawImageRotated(Image* image, int32_t x, int32_t y, double angle, const Rect* srcRect)
{
    if (image == nullptr)
        return;
    // The default pivot is the centre in whole pixels, so a width of 5 gives 2 and not 2.5.
    const int32_t cx = srcRect != nullptr ? srcRect->width / 2 : image->GetWidth() / 2;
    const int32_t cy = srcRect != nullptr ? srcRect->height / 2 : image->GetHeight() / 2;
    DrawImageRotated(image, x, y, angle, cx, cy, srcRect);
}

void Graphics::DrawImageRotated(Image* image, int32_t x, int32_t y, double angle, int32_t cx, int32_t cy,
                                const Rect* srcRect)
{
    DrawImageRotatedF(image, static_cast<float>(x), static_cast<float>(y), angle, static_cast<float>(cx),
                      static_cast<float>(cy), srcRect);
}

// The matrix acts about the centre of srcRect, and (x, y) is where its origin lands, not the
// top-left corner.
void Graphics::DrawImageMatrix(Image* image, const Matrix3& matrix, const Rect& srcRect, float x, float y)
{
    if (image == nullptr)
        return;
    if (HasTransform()) {
        // Works on a copy, as the caller's matrix is const. The position goes in after the
        // caller's matrix, so that matrix does not scale or rotate it.
        Matrix3 placed = matrix;
        placed.Translate(x + transX, y + transY);
        DrawImageTransformedMatrix(image, placed, srcRect);
        return;
    }
    SourceCut cut;
    if (!cut.Apply(*image, srcRect))
        return;
    destImage->BltMatrix(image, x + transX, y + transY, cut.Adjust(matrix), clipRect, ImageTint(), drawMode, cut.rect,
                         linearBlend);
}

// The common end of the transform route. Callers have already tested image for null and found
// HasTransform() true; neither is tested again here.
void Graphics::DrawImageTransformedMatrix(Image* image, const Matrix3& matrix, const Rect& srcRect)
{
    SourceCut cut;
    if (!cut.Apply(*image, srcRect))
        return;
    // Read from right to left: the centre shift for the cut, the caller's matrix, then the top of
    // the stack. The blit position is zero because the translation is already inside the matrix,
    // where the stack's matrix acts on it too.
    destImage->BltMatrix(image, 0.0f, 0.0f, transformStack.back() * cut.Adjust(matrix), clipRect, ImageTint(),
                         drawMode, cut.rect, linearBlend);
}

// The integer versions ask for placement on whole pixels; the F versions keep fractions.
void Graphics::DrawImageTransform(Image* image, const Transform& transform, int32_t x, int32_t y)
{
    if (image != nullptr)
        DrawImageTransformImpl(image, transform, WholeImage(*image), static_cast<float>(x), static_cast<float>(y),
                               false);
}

void Graphics::DrawImageTransformF(Image* image, const Transform& transform, float x, float y)
{
    if (image != nullptr)
        DrawImageTransformImpl(image, transform, WholeImage(*image), x, y, true);
}

void Graphics::DrawImageTransform(Image* image, const Transform& transform, const Rect& srcRect, int32_t x, int32_t y)
{
    if (image != nullptr)
        DrawImageTransformImpl(image, transform, srcRect, static_cast<float>(x), static_cast<float>(y), false);
}

void Graphics::DrawImageTransformF(Image* image, const Transform& transform, const Rect& srcRect, float x, float y)
{
    if (image != nullptr)
        DrawImageTransformImpl(image, transform, srcRect, x, y, true);
}

// Picks the simplest draw that can show the transform, testing in order for a matrix, a rotation,
// no scale, a plain mirror and finally a stretch. The point (x, y) is where the source's centre
// goes, so the cases that need a top-left corner subtract half the size.
void Graphics::DrawImageTransformImpl(Image* image, const Transform& transform, const Rect& srcRect, float x,
                                      float y, bool floatPlacement)
{
    const float width = static_cast<float>(srcRect.width);
    const float height = static_cast<float>(srcRect.height);

    if (transform.matrixMode || (is3D && floatPlacement)) {
        // GetMatrix may rebuild the matrix; the caller's transform stays untouched.
        Transform copy = transform;
        DrawImageMatrix(image, copy.GetMatrix(), srcRect, x, y);
        return;
    }

    if (transform.hasRotation) {
        // The pivot in source pixels. Moving the image by transX before the rotation is the same
        // as moving the pivot the other way: a width of 20 with transX 4 gives cx = 10 - 4 = 6.
        const float cx = width * 0.5f - transform.transX;
        const float cy = height * 0.5f - transform.transY;
        // The added 0.5 makes the truncation below round to the nearest pixel for positions from
        // zero up: 12.7 becomes 13.2 and then 13. The float route gets the same half pixel.
        const float posX = x + transform.postTransX - cx + 0.5f;
        const float posY = y + transform.postTransY - cy + 0.5f;
        if (floatPlacement)
            DrawImageRotatedF(image, posX, posY, transform.rotation, cx, cy, &srcRect);
        else
            DrawImageRotated(image, TruncToInt(posX), TruncToInt(posY), transform.rotation, TruncToInt(cx),
                             TruncToInt(cy), &srcRect);
        return;
    }

    // From centre to top-left: x = 100 with a width of 20 and no translations gives 90.5, which
    // the integer route truncates to 90.
    const float posX = x + transform.transX + transform.postTransX - width * 0.5f + 0.5f;
    const float posY = y + transform.transY + transform.postTransY - height * 0.5f + 0.5f;
    if (!transform.hasScale) {
        if (floatPlacement)
            DrawImageF(image, posX, posY, srcRect);
        else
            DrawImage(image, TruncToInt(posX), TruncToInt(posY), srcRect);
        return;
    }

    // An exact horizontal flip keeps the size, so it needs no stretch.
    if (transform.scaleX == -1.0f && transform.scaleY == 1.0f) {
        DrawImageMirror(image, TruncToInt(posX), TruncToInt(posY), srcRect, true);
        return;
    }
    // The sign is dropped because a destination needs a positive size; the flip is passed
    // separately as the mirror flag.
    const float halfWidth = std::fabs(width * 0.5f * transform.scaleX);
    const float halfHeight = std::fabs(height * 0.5f * transform.scaleY);
    // A 20 pixel wide source at scale 1.5 has a half width of 15, so at x = 100 it covers 30
    // pixels from 85. A scale that leaves either side under one pixel draws nothing, as the
    // stretch refuses such a destination.
    const Rect dest(TruncToInt(x + transform.postTransX - halfWidth), TruncToInt(y + transform.postTransY - halfHeight),
                    TruncToInt(2.0f * halfWidth), TruncToInt(2.0f * halfHeight));
    DrawImageMirror(image, dest, srcRect, transform.scaleX == -1.0f);
}

void Graphics::DrawImageBox(const Rect& destRect, Image* image)
{
    if (image != nullptr)
        DrawImageBox(WholeImage(*image), destRect, image);
}

// Draws srcRect as a frame at any size: the corners keep their size, and the edges and centre are
// repeated to fill the rest.
void Graphics::DrawImageBox(const Rect& srcRect, const Rect& destRect, Image* image)
{
    if (image == nullptr || srcRect.width <= 0 || srcRect.height <= 0)
        return;
    // At equal size one plain draw gives the whole picture, with no need to split it.
    if (destRect.width == srcRect.width && destRect.height == srcRect.height) {
        DrawImage(image, destRect.x, destRect.y, srcRect);
        return;
    }
    // A corner is a third of the source, or half the destination if two corners would not fit. A
    // 30 wide source has corners of 10; on a destination 16 wide they shrink to 8 and meet in the
    // middle with no tiles between.
    int32_t cornerWidth = srcRect.width / 3;
    if (destRect.width < 2 * cornerWidth)
        cornerWidth = destRect.width / 2;
    int32_t cornerHeight = srcRect.height / 3;
    if (destRect.height < 2 * cornerHeight)
        cornerHeight = destRect.height / 2;
    // The box is the split box with the split lines a corner in from each edge.
    DrawImageBoxSplit(destRect, image, cornerWidth, srcRect.width - cornerWidth, cornerHeight,
                      srcRect.height - cornerHeight, &srcRect);
}

// The split lines are offsets from the source's top-left, not from the image's: left and top end
// the first strip, right and bottom begin the last one.
void Graphics::DrawImageBoxSplit(const Rect& destRect, Image* image, int32_t left, int32_t right, int32_t top,
                                 int32_t bottom, const Rect* srcRect)
{
    if (image == nullptr)
        return;
    const Rect source = srcRect != nullptr ? *srcRect : WholeImage(*image);
    if (source.width < 1 || source.height < 1)
        return;

    const int32_t leftWidth = left;
    const int32_t middleWidth = right - left;
    const int32_t rightWidth = source.width - right;
    const int32_t topHeight = top;
    const int32_t middleHeight = bottom - top;
    const int32_t bottomHeight = source.height - bottom;
    // The right and bottom strips are placed from the far edges of the destination, so they stay
    // flush with them whatever the tiling in between does.
    const int32_t rightX = destRect.x + destRect.width - rightWidth;
    const int32_t bottomY = destRect.y + destRect.height - bottomHeight;
    const int32_t sourceRightX = source.x + right;
    const int32_t sourceBottomY = source.y + bottom;

    // The corners are drawn unscaled. If the destination is narrower than both together, the right
    // ones go over the left ones and the loops below find no gap to fill.
    DrawImage(image, destRect.x, destRect.y, Rect(source.x, source.y, leftWidth, topHeight));
    DrawImage(image, rightX, destRect.y, Rect(sourceRightX, source.y, rightWidth, topHeight));
    DrawImage(image, destRect.x, bottomY, Rect(source.x, sourceBottomY, leftWidth, bottomHeight));
    DrawImage(image, rightX, bottomY, Rect(sourceRightX, sourceBottomY, rightWidth, bottomHeight));

    // The edges and the centre are tiled, the last piece cut to what is left; a middle of no
    // width or height draws no tiles in that direction.
    if (middleWidth > 0) {
        // The test above keeps the step positive, without which this loop would not end. A gap of
        // 30 with a middle of 12 is filled by pieces of 12, 12 and 6.
        for (int32_t x = destRect.x + leftWidth; x < rightX; x += middleWidth) {
            const int32_t pieceWidth = std::min(middleWidth, rightX - x);
            DrawImage(image, x, destRect.y, Rect(source.x + left, source.y, pieceWidth, topHeight));
            DrawImage(image, x, bottomY, Rect(source.x + left, sourceBottomY, pieceWidth, bottomHeight));
        }
    }
    if (middleHeight > 0) {
        // The left and right edges, tiled downwards by the same rule.
        for (int32_t y = destRect.y + topHeight; y < bottomY; y += middleHeight) {
            const int32_t pieceHeight = std::min(middleHeight, bottomY - y);
            DrawImage(image, destRect.x, y, Rect(source.x, source.y + top, leftWidth, pieceHeight));
            DrawImage(image, rightX, y, Rect(sourceRightX, source.y + top, rightWidth, pieceHeight));
        }
    }
    if (middleWidth > 0 && middleHeight > 0) {
        // The centre starts at the same corner and uses the same steps as the edges, so its tile
        // seams line up with theirs.
        for (int32_t y = destRect.y + topHeight; y < bottomY; y += middleHeight) {
            const int32_t pieceHeight = std::min(middleHeight, bottomY - y);
            for (int32_t x = destRect.x + leftWidth; x < rightX; x += middleWidth) {
                const int32_t pieceWidth = std::min(middleWidth, rightX - x);
                DrawImage(image, x, y, Rect(source.x + left, source.y + top, pieceWidth, pieceHeight));
            }
        }
    }
}

} // namespace Vorn
