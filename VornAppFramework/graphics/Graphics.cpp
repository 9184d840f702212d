/*
 * Maintains the state that drawing depends on. Colour changes go through SetColor, which derives
 * the working colour, and clip rectangles start from the destination's bounds before being
 * narrowed by intersection. The translation counts before the top matrix, so ClipRect and
 * PushScale both add it themselves.
 */
#include "VornAppFramework/graphics/Graphics.h"

#include "VornAppFramework/base/Numeric.h"
#include "VornAppFramework/graphics/Image.h"
#include "VornAppFramework/graphics/MemoryImage.h"

#include <cmath>

namespace Vorn {

namespace {

// The destination of a Graphics built without one: size 0 x 0, every primitive a no-op.
// Made on first use so that it never depends on the order of static construction.
Image& EmptyDestination()
{
    static Image emptyImage;
    return emptyImage;
}

} // namespace

int32_t Graphics::TruncToInt(double value)
{
    return TruncToInt32(value);
}

Graphics::Graphics(Image* destination)
{
    if (destination != nullptr) {
        // Set before the clip reset, which reads the size from destImage.
        destImage = destination;
        is3D = destination->Is3D();
        ResetClipToDestination();
    } else {
        destImage = &EmptyDestination();
        is3D = false;
        clipRect = Rect(0, 0, 0, 0);
    }
}

Graphics::Graphics(const Graphics& other) : GraphicsState(other), renderToTexture(other.renderToTexture) {}

Graphics::~Graphics() = default;

std::unique_ptr<Graphics> Graphics::Create() const
{
    return std::make_unique<Graphics>(*this);
}

void Graphics::SetColor(const Color& newColor)
{
    unscaledColor = newColor;
    color = newColor;
    // Truncates: a scale of 0.5 turns alpha 255 into 127.
    if (alphaScale < 1.0f)
        color.alpha = TruncToInt(alphaScale * static_cast<float>(newColor.alpha));
}

void Graphics::SetAlphaScale(float scale, bool multiply)
{
    alphaScale = multiply ? alphaScale * scale : scale;
    // Starts again from the unscaled colour, so repeated calls do not scale an already scaled
    // alpha.
    SetColor(unscaledColor);
}

void Graphics::Translate(int32_t dx, int32_t dy)
{
    transX += static_cast<float>(dx);
    transY += static_cast<float>(dy);
}

void Graphics::ResetClipToDestination()
{
    clipRect = Rect(0, 0, destImage->GetWidth(), destImage->GetHeight());
    // A buffer of its own size is the grid the destination draws in.
    if (auto* memoryImage = dynamic_cast<MemoryImage*>(destImage); memoryImage != nullptr && memoryImage->bitsWidth != 0)
        clipRect = Rect(0, 0, memoryImage->bitsWidth, memoryImage->bitsHeight);
}

void Graphics::ClearClipRect()
{
    if (is3D)
        clipRect = Rect(-100000, -100000, 200000, 200000);
    else
        ResetClipToDestination();
}

void Graphics::ClipRect(int32_t x, int32_t y, int32_t w, int32_t h)
{
    // Only the position is translated; the size changes only when a matrix is pushed.
    Rect rect(TruncToInt(transX + static_cast<double>(x)), TruncToInt(transY + static_cast<double>(y)), w, h);
    if (HasTransform())
        rect = TransformRectBounds(rect);
    clipRect = clipRect.Intersection(rect);
}

void Graphics::ClipRect(const Rect& rect)
{
    ClipRect(rect.x, rect.y, rect.width, rect.height);
}

void Graphics::SetClipRect(int32_t x, int32_t y, int32_t w, int32_t h)
{
    ResetClipToDestination();
    ClipRect(x, y, w, h);
}

void Graphics::PushState()
{
    savedStates.Push(*this);
}

void Graphics::PopState()
{
    if (savedStates.Empty())
        return;
    // Assigns the base part alone, leaving the stack of saved states itself untouched, and must
    // come before Pop discards the entry.
    static_cast<GraphicsState&>(*this) = savedStates.Top();
    savedStates.Pop();
}

void Graphics::PushTransform(const Matrix3& matrix)
{
    if (transformStack.empty())
        transformStack.push_back(matrix);
    else
        transformStack.push_back(transformStack.back() * matrix);
}

int Graphics::PopTransform()
{
    const int depth = static_cast<int>(transformStack.size());
    if (!transformStack.empty())
        transformStack.pop_back();
    return depth;
}

void Graphics::PushScale(float sx, float sy, float cx, float cy)
{
    Matrix3 matrix;
    // Moves the pivot to the origin, scales, then moves it back. With no translation, a pivot at
    // 10 and a scale of 2, x = 12 becomes 2, then 4, then 14, while 10 stays put.
    matrix.Translate(-(cx + transX), -(cy + transY));
    matrix.Scale(sx, sy);
    matrix.Translate(cx + transX, cy + transY);
    PushTransform(matrix);
}

bool Graphics::BeginRenderToTexture(bool)
{
    return false;
}

bool Graphics::ResumeRenderToTexture()
{
    return false;
}

void Graphics::EndRenderToTexture() {}

} // namespace Vorn
