#pragma once

#include "VornAppFramework/base/Rect.h"
#include "VornAppFramework/graphics/Color.h"
#include "VornAppFramework/graphics/GraphicsState.h"
#include "VornAppFramework/graphics/Matrix3.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace Vorn {

class DualString;
class Font;
class Image;
struct BlitPart;
class Transform;

// The drawing context on a destination image: translation, clip rectangle, colour with an alpha
// scale, font, draw mode, flags, a transform stack and a stack of saved states. Each drawing
// call becomes one primitive of the destination image; polygons are scan-converted here into
// spans first. A Graphics never owns its destination or its font, and it is cheap to copy:
// widgets draw their children through copies with a further translation and a narrower clip.
// Main thread only.
//
// Coordinates are in the caller's space: the translation is added, then the top of the
// transform stack applies when one is pushed. Conversions from float to int truncate toward
// zero. Image pointers passed to the drawing calls may be null (nothing is drawn).
class Graphics : public GraphicsState {
public:
    // Without a destination the Graphics draws into a shared empty image (every primitive a
    // no-op) with clip (0, 0, 0, 0), so it can still measure text.
    explicit Graphics(Image* destination = nullptr);
    // Copies the state and the render-to-texture flag; the copy starts with no saved states.
    Graphics(const Graphics& other);
    Graphics& operator=(const Graphics&) = delete;
    ~Graphics();

    // A heap copy of this Graphics, made as by the copy constructor.
    std::unique_ptr<Graphics> Create() const;

    // State.
    void SetFont(Font* newFont) { font = newFont; }
    Font* GetFont() const { return font; }
    // The working colour follows: its alpha is scaled while the alpha scale is below 1.
    void SetColor(const Color& newColor);
    // The colour as last set, without the alpha scale.
    const Color& GetColor() const { return unscaledColor; }
    void SetDrawMode(int32_t mode) { drawMode = mode; }
    int32_t GetDrawMode() const { return drawMode; }
    void SetColorizeImages(bool on) { colorizeImages = on; }
    bool GetColorizeImages() const { return colorizeImages; }
    void SetFastStretch(bool on) { fastStretch = on; }
    bool GetFastStretch() const { return fastStretch; }
    void SetLinearBlend(bool on) { linearBlend = on; }
    // Sets the alpha scale to scale, or multiplies it by scale, and reapplies the colour.
    void SetAlphaScale(float scale, bool multiply);
    void Translate(int32_t dx, int32_t dy);

    // Clipping. The clip is in destination pixels; the rectangles given here are in the
    // caller's space.
    // The destination's size, or its pixel buffer's own size when it has one.
    void ResetClipToDestination();
    // As ResetClipToDestination, or a practically unlimited rectangle on a 3D destination.
    void ClearClipRect();
    // Narrows the clip to the rectangle; the clip can only shrink.
    void ClipRect(int32_t x, int32_t y, int32_t w, int32_t h);
    void ClipRect(const Rect& rect);
    // Resets the clip to the destination, then narrows it to the rectangle.
    void SetClipRect(int32_t x, int32_t y, int32_t w, int32_t h);

    // Saved states. PopState with nothing saved does nothing.
    void PushState();
    void PopState();

    // Transform stack. The pushed matrix applies first, then the previous top.
    void PushTransform(const Matrix3& matrix);
    // Removes the top matrix; returns the depth before the call (0 when nothing was pushed).
    int PopTransform();
    // Pushes a scale about the point (cx, cy) of the caller's space.
    void PushScale(float sx, float sy, float cx, float cy);

    // Drawing into a hardware render target that stands for a MemoryImage. No display back end
    // of this program offers render targets, so Begin answers false and leaves everything as it
    // was, Resume answers false and End does nothing.
    bool BeginRenderToTexture(bool flag);
    bool ResumeRenderToTexture();
    void EndRenderToTexture();

    // Rectangles, polygons and lines, in the working colour and draw mode.
    // Nothing happens while the working alpha is 0.
    void FillRect(int32_t x, int32_t y, int32_t w, int32_t h);
    void FillRect(const Rect& rect);
    // Outlines w + 1 by h + 1 pixels: the right and bottom lines lie on x + w and y + h.
    void DrawRect(int32_t x, int32_t y, int32_t w, int32_t h);
    void DrawLine(double x1, double y1, double x2, double y2);
    // Fills the outline (closed from the last point back to the first) by the even-odd rule.
    // With tryImageFirst the destination may fill the polygon itself. At most 8192 runs are
    // filled; further runs are dropped.
    void PolyFill(const Point* points, int count, bool tryImageFirst = false);
    // The same with anti-aliased edges.
    void PolyFillAA(const Point* points, int count, bool tryImageFirst = false);
    // Clips the segment to the clip rect (destination pixels, in and out); false when nothing is
    // left. The endpoints may come back swapped.
    bool ClipLine(double& x1, double& y1, double& x2, double& y2) const;
    // The whole pixels inside the bounds of the rectangle's corners mapped through the top
    // matrix (the rectangle itself when no matrix is pushed).
    Rect TransformRectBounds(const Rect& rect) const;

    // Images. The tint is the working colour when colorize images is on, else opaque white.
    //
    // Every form that takes a source rectangle first cuts it to the image and draws nothing when
    // nothing is left; the part that remains lands where it would have landed uncut. The integer
    // DrawImage with a source rectangle and the unstretched, untransformed DrawImageMirror also
    // draw nothing when the rectangle reaches past the image's right or bottom edge.
    void DrawImage(Image* image, int32_t x, int32_t y);
    void DrawImage(Image* image, int32_t x, int32_t y, const Rect& srcRect);
    // DrawImage(image, x, y, srcRect) of every part in turn.
    void DrawImageParts(Image* image, const BlitPart* parts, size_t count);
    // Stretches srcRect onto destRect.
    void DrawImage(Image* image, const Rect& destRect, const Rect& srcRect);
    // Mirrored left to right when mirror is set; the part cut off on the left comes from the
    // right of the source.
    void DrawImageMirror(Image* image, int32_t x, int32_t y, const Rect& srcRect, bool mirror = true);
    void DrawImageMirror(Image* image, const Rect& destRect, const Rect& srcRect, bool mirror = true);
    // Cel index counts along the rows of the image's cel grid.
    void DrawImageCel(Image* image, int32_t x, int32_t y, int32_t index);
    // Nothing when the column or row lies outside the grid.
    void DrawImageCel(Image* image, int32_t x, int32_t y, int32_t column, int32_t row);
    void DrawImageF(Image* image, float x, float y);
    void DrawImageF(Image* image, float x, float y, const Rect& srcRect);
    // Turns the image by angle (radians, counter-clockwise on screen) about (cx, cy), measured
    // from the source rectangle's top-left; that point stays at (x + cx, y + cy). A null
    // srcRect means the whole image.
    void DrawImageRotatedF(Image* image, float x, float y, double angle, float cx, float cy,
                           const Rect* srcRect = nullptr);
    // About the source rectangle's centre (integer halves).
    void DrawImageRotated(Image* image, int32_t x, int32_t y, double angle, const Rect* srcRect = nullptr);
    void DrawImageRotated(Image* image, int32_t x, int32_t y, double angle, int32_t cx, int32_t cy,
                          const Rect* srcRect = nullptr);
    // A source pixel at (sx, sy) from srcRect's top-left lands at
    // (x, y) + matrix · (sx - w/2, sy - h/2): the matrix acts about the source rectangle's centre.
    void DrawImageMatrix(Image* image, const Matrix3& matrix, const Rect& srcRect, float x, float y);
    // Through a Transform; the drawing point is where the image's centre goes. The integer forms
    // place the image on whole pixels.
    void DrawImageTransform(Image* image, const Transform& transform, int32_t x, int32_t y);
    void DrawImageTransformF(Image* image, const Transform& transform, float x, float y);
    void DrawImageTransform(Image* image, const Transform& transform, const Rect& srcRect, int32_t x, int32_t y);
    void DrawImageTransformF(Image* image, const Transform& transform, const Rect& srcRect, float x, float y);
    // Nine-part boxes: the corners are drawn once, the edges and the centre tiled (not
    // stretched) to fill destRect. The corners are a third of the source, smaller when
    // destRect is too small for them.
    void DrawImageBox(const Rect& destRect, Image* image);
    void DrawImageBox(const Rect& srcRect, const Rect& destRect, Image* image);
    // With explicit split lines inside the source, measured from its top-left: columns
    // [0, left), [left, right), [right, w), rows likewise. A null srcRect means the whole image.
    void DrawImageBoxSplit(const Rect& destRect, Image* image, int32_t left, int32_t right, int32_t top,
                           int32_t bottom, const Rect* srcRect = nullptr);

    // Text, through the current font. Positions and lengths count characters. While the colour
    // codes flag is on, "^RRGGBB^" switches the red, green and blue of the colour (its alpha
    // stays), "^oldclr^" goes back to the starting colour and "^^" stands for one caret.

    // The font's own drawing with the working colour; y is the baseline. Nothing without a font.
    void DrawString(const DualString& text, int32_t x, int32_t y);
    // The font's width of the text, codes counted as characters; 0 without a font.
    int32_t StringWidth(const DualString& text);
    // Draws (or, with draw false, only measures) the characters [offset, offset + length) of the
    // text (a negative length or one past the end: up to the end), interpreting colour codes;
    // returns the width without the codes. Justification: 0 centred in width, 1 right-aligned,
    // anything else left-aligned. startColor (0xAARRGGBB, -1 for the working colour) gives the
    // red, green and blue "^oldclr^" restores. The colour of the last code stays set.
    int32_t WriteString(const DualString& text, int32_t x, int32_t y, int32_t width = -1,
                        int32_t justification = -1, bool draw = true, int32_t offset = 0, int32_t length = -1,
                        int32_t startColor = -1);
    // Word-wraps the text into rect.width (breaking at blanks, after hyphens and at newlines, and
    // inside a word too wide for a line), drawing line by line; returns the height used.
    // lineSpacing -1 means the font's. length limits the drawn characters (negative: all).
    // maxWidth, when given, receives the widest line. lastWidth, when given, holds on entry the
    // x offset of the first line and on exit the width of the last line. Lines wholly outside
    // the clip are measured but not drawn. The colour is the same before and after. Without a
    // font nothing is drawn and the result is 0.
    int32_t WriteWordWrapped(const Rect& rect, const DualString& text, int32_t lineSpacing = -1,
                             int32_t justification = -1, int32_t* maxWidth = nullptr, int32_t length = -1,
                             int32_t* lastWidth = nullptr);
    // The height WriteWordWrapped would return for (0, 0, width, 0), left-aligned; draws nothing.
    int32_t GetWordWrappedHeight(int32_t width, const DualString& text, int32_t lineSpacing = -1,
                                 int32_t* maxWidth = nullptr);

private:
    // Truncation toward zero, saturated to the int32 range (a plain cast of a value outside it
    // would be undefined).
    static int32_t TruncToInt(double value);
    bool HasTransform() const { return !transformStack.empty(); }
    const Color& ImageTint() const;
    // The part of srcRect that the untransformed DrawImage at (x, y) hands to the destination's
    // Blt, cut to the image and the clip; false when it draws nothing.
    bool ClipImagePart(const Image& image, int32_t x, int32_t y, const Rect& srcRect, BlitPart& part) const;
    // The fill behind PolyFill and PolyFillAA: maps the points through the top matrix when one
    // is pushed, then fills.
    void FillPolygon(const Point* points, int count, bool antiAlias, bool tryImageFirst);
    // Fills the points moved by (tx, ty); the transform stack is not looked at.
    void FillPolygonAt(const Point* points, int count, float tx, float ty, bool antiAlias, bool tryImageFirst);
    // Draws through the destination's matrix blit with the top matrix applied.
    void DrawImageTransformedMatrix(Image* image, const Matrix3& matrix, const Rect& srcRect);
    void DrawImageTransformImpl(Image* image, const Transform& transform, const Rect& srcRect, float x, float y,
                                bool floatPlacement);

    GraphicsStateStack savedStates;
    bool renderToTexture = false;
};

// Clips the segment to the pixels of rect: a coordinate below the rect's first column or row
// moves onto it, one at or past the end onto its last. False when nothing is left. The endpoints
// may come back swapped.
bool ClipLineToRect(const Rect& rect, double& x1, double& y1, double& x2, double& y2);

// Cuts the segment to the grid widened by two pixels on each side, keeping its direction; false
// when nothing of it is left. The walks then take at most a few steps more than the grid is
// wide or high, however far away an end lies. Within the margin a line is walked as given:
// truncation toward zero puts coordinates above -1 on the grid, and an anti-aliased step's
// partner pixel lies one beyond its own.
bool ClipLineToGridMargin(double& x1, double& y1, double& x2, double& y2, int64_t gridWidth, int64_t gridHeight);

} // namespace Vorn
