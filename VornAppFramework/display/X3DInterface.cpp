/*
 * Supplies the base behaviour of a renderer, the factory that picks a concrete one and the packing
 * of vertex colours. Most operations here draw nothing or report false or null, leaving the real
 * work to renderers such as those the factory creates. The transform stack is the working state
 * kept here: pushes and pops change its top entry, which holds the combined matrix.
 */
#include "VornAppFramework/display/X3DInterface.h"

#include "VornAppFramework/display/D3D7Interface.h"
#include "VornAppFramework/display/D3D9Interface.h"
#include "VornAppFramework/display/NativeDisplay.h"

#include <algorithm>

namespace Vorn {

float TexturePixelOffset = 0.5f;
bool ShareTexturesWanted = true;

// A null display is accepted and leaves the application null as well.
X3DInterface::X3DInterface(NativeDisplay* owner)
    : application(owner != nullptr ? owner->application : nullptr), display(owner)
{
}

X3DInterface::~X3DInterface() = default;

bool X3DInterface::Init()
{
    return false;
}

bool X3DInterface::CheckDevice()
{
    return false;
}

bool X3DInterface::IsDeviceLost()
{
    return false;
}

void X3DInterface::Cleanup() {}

void X3DInterface::PushTransform(const Matrix3& matrix, bool concatenate, bool postMultiply)
{
    // Each entry is a finished product, so popping restores the earlier transform without any
    // inverse. With A on top, pushing B gives A * B when postMultiply is set and B * A otherwise.
    // Without concatenate, or on an empty stack, the matrix is stored as it is and hides those
    // below.
    if (!transformStack.empty() && concatenate)
        transformStack.push_back(postMultiply ? transformStack.back() * matrix : matrix * transformStack.back());
    else
        transformStack.push_back(matrix);
}

void X3DInterface::PopTransform()
{
    // Taking an entry from an empty stack is undefined, so a surplus pop is ignored.
    if (!transformStack.empty())
        transformStack.pop_back();
}

void X3DInterface::ApplyTransform() {}

bool X3DInterface::CanDraw()
{
    return false;
}

void X3DInterface::EndDrawing() {}

bool X3DInterface::Present()
{
    // Presenting reports success even though nothing is shown, unlike Init and CanDraw, which
    // report false.
    return true;
}

void X3DInterface::Remove3DData(MemoryImage*) {}

void X3DInterface::UpdateViewport() {}

void X3DInterface::RendererNotify(int, int) {}

bool X3DInterface::ReservedQuery(bool)
{
    return false;
}

MemoryImage* X3DInterface::CaptureScreen()
{
    // Callers must be ready for null, which here means that no capture was made.
    return nullptr;
}

bool X3DInterface::RecoverBits(MemoryImage*)
{
    return false;
}

bool X3DInterface::CreateImageTexture(MemoryImage*)
{
    return false;
}

void X3DInterface::Blt(Image*, float, float, const Rect&, const Color&, int, bool) {}

void X3DInterface::BltClipF(Image*, float, float, const Rect&, const Rect*, const Color&, int) {}

void X3DInterface::BltMirror(Image*, float, float, const Rect&, const Color&, int, bool) {}

void X3DInterface::StretchBlt(Image*, const Rect&, const Rect&, const Rect*, const Color&, int, bool, bool) {}

void X3DInterface::BltRotated(Image*, float, float, const Rect*, const Color&, int, double, float, float,
                              const Rect&)
{
}

void X3DInterface::BltTransformed(Image*, const Rect*, const Color&, int, const Rect&, const Matrix3&, bool, float,
                                  float, bool)
{
}

void X3DInterface::DrawLine(double, double, double, double, const Color&, int) {}

void X3DInterface::DrawLineAA(double x1, double y1, double x2, double y2, const Color& color, int drawMode)
{
    // With no smoothing at this level, the line is drawn plain with the same ends, colour and
    // mode.
    DrawLine(x1, y1, x2, y2, color, drawMode);
}

void X3DInterface::FillRect(const Rect&, const Color&, int) {}

void X3DInterface::DrawTriangle(const TriFillVertex&, const TriFillVertex&, const TriFillVertex&, const Color&, int)
{
}

void X3DInterface::DrawTriangleTex(const TriFillVertex&, const TriFillVertex&, const TriFillVertex&, const Rect&,
                                   const Color&, int, Image*, bool)
{
}

void X3DInterface::DrawTrianglesTex(const TriFillVertex (*)[3], int, const Rect&, const Color&, int, Image*, float,
                                    float, bool)
{
}

void X3DInterface::DrawTrianglesTexStrip(const TriFillVertex*, int, const Rect&, const Color&, int, Image*, float,
                                         float, bool)
{
}

void X3DInterface::FillPoly(const Point*, int, const Rect*, const Color&, int, int, int) {}

X3DImage* X3DInterface::BeginRenderToTexture(MemoryImage*, int)
{
    return nullptr;
}

bool X3DInterface::ResumeRenderToTexture()
{
    return false;
}

void X3DInterface::EndRenderToTexture(int) {}

void X3DInterface::ReleaseDevice() {}

// Each renderer needs the module the platform found at start-up; without it there is no renderer
// and the display draws through DirectDraw.
X3DInterface* CreateX3DInterface(int32_t type, NativeDisplay* display)
{
    // A missing module for type 1 does not fall back to type 0: the result is null, as for any
    // other type. The object comes from new and is only constructed here, so Init is still to be
    // called.
    if (type == 1 && D3D9Module != nullptr)
        return new D3D9Interface(display);
    if (type == 0 && D3D7Module != nullptr)
        return new D3D7Interface(display);
    return nullptr;
}

uint32_t PackVertexColor(const Color& color)
{
    // Clamping comes before the cast because a value such as 300 or -5 would otherwise spill into
    // the neighbouring channels' bits.
    const auto channel = [](int32_t value) { return static_cast<uint32_t>(std::clamp(value, 0, 255)); };
    // Alpha takes the top byte, then red, green and blue. Alpha 255, red 300, green 128 and blue
    // -5 pack to 0xFFFF8000.
    return channel(color.alpha) << 24 | channel(color.red) << 16 | channel(color.green) << 8 | channel(color.blue);
}

} // namespace Vorn
