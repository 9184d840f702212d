#pragma once

#include "tools/datagen/Paint.h"
#include "tools/datagen/Shapes.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Vorn::datagen {

// How text is set on a picture: a DejaVu face at an em size in pixels, filled, with an optional
// outline of the given width around the glyphs.
struct TextStyle {
    float pixelSize = 18.0f;
    bool bold = true;
    Paint fill = Palette::Cream;
    float outline = 0.0f;
    Paint outlineColor = Palette::Ink;
    // "DejaVu Sans" unless a data font names another of the shipped families.
    std::string face = "DejaVu Sans";
};

// A picture being drawn: premultiplied RGBA floats, composited "over". Drawing goes through a
// view (an origin and a clip) so that a cel of a strip is drawn in its own coordinates.
class Canvas {
public:
    Canvas(int32_t width, int32_t height);

    int32_t Width() const { return width; }
    int32_t Height() const { return height; }

    // Later drawing is shifted by (x, y) and clipped to w x h from there.
    void SetView(int32_t x, int32_t y, int32_t w, int32_t h);
    void ResetView();
    int32_t ViewWidth() const { return clipRight - clipLeft; }
    int32_t ViewHeight() const { return clipBottom - clipTop; }

    void Fill(const ShapeRef& shape, const Paint& paint);
    // Inside shape but outside shape moved by (dx, dy): a band along the opposite edge.
    void FillBand(const ShapeRef& shape, float dx, float dy, const Paint& paint);
    // Vertical blend from top to bottom colour over the shape's bounds.
    void FillGradient(const ShapeRef& shape, const Paint& top, const Paint& bottom);
    // The house style: an ink outline of the given width, the fill, then a highlight band along
    // the top-left edge and a shade band along the bottom-right, each about a fifth of the shape.
    void Styled(const ShapeRef& shape, const Paint& fill, float outline, bool bands = true);
    // Takes the shape out of what is drawn: alpha falls to 0 inside it.
    void Erase(const ShapeRef& shape);
    // The whole view in one colour (replacing, not blending).
    void Clear(const Paint& paint);

    // Text with its left at x and its baseline at y; returns the advance width.
    float Text(const std::string& utf8, float x, float y, const TextStyle& style);
    // Centred on cx, with the middle of its capital height at cy.
    void TextCentred(const std::string& utf8, float cx, float cy, const TextStyle& style);
    // The advance width of the text in this style.
    static float TextWidth(const std::string& utf8, const TextStyle& style);
    // The largest size up to style.pixelSize at which the text fits into maxWidth.
    static TextStyle FitText(const std::string& utf8, float maxWidth, TextStyle style);

    // Composites another canvas (its whole area) with its top-left at (x, y) of the view.
    void Draw(const Canvas& source, int32_t x, int32_t y, float alpha = 1.0f);
    // Box-filtered copy scaled into the w x h rectangle at (x, y).
    void DrawScaled(const Canvas& source, int32_t x, int32_t y, int32_t w, int32_t h);
    // Blends one pixel of the view (coverage 0..1).
    void Blend(int32_t x, int32_t y, const Paint& paint, float coverage);
    // Multiplies the alpha of every pixel in the view by the factor.
    void ScaleAlpha(float factor);

    // Straight ARGB, rounded; one value per pixel, rows top to bottom.
    std::vector<uint32_t> ToArgb() const;

private:
    void BlendRaw(int32_t index, const Paint& paint, float coverage);
    template <typename CoverageAt>
    void Cover(const Bounds& bounds, const Paint& paint, CoverageAt coverage);

    int32_t width = 0;
    int32_t height = 0;
    std::vector<float> pixels;
    int32_t originX = 0;
    int32_t originY = 0;
    int32_t clipLeft = 0;
    int32_t clipTop = 0;
    int32_t clipRight = 0;
    int32_t clipBottom = 0;
};

// A repeatable stream of numbers for one picture or sound (SplitMix64).
class Random {
public:
    explicit Random(uint64_t seed) : state(seed) {}
    // From the name, so that a resource's noise never depends on the order of generation.
    explicit Random(const std::string& name);

    uint64_t Next();
    // In [0, 1).
    float Unit();
    float Range(float low, float high);
    int32_t Int(int32_t low, int32_t highInclusive);

private:
    uint64_t state = 0;
};

} // namespace Vorn::datagen
