#pragma once

#include "VornAppFramework/base/Rect.h"
#include "VornAppFramework/graphics/Color.h"
#include "VornAppFramework/graphics/Matrix3.h"
#include "VornAppFramework/rasteriser/TriFillVertex.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Vorn {

class Image;
class MemoryImage;
class NativeDisplay;
class VornAppBase;
class X3DImage;

// The triangle operations take the rasteriser's own vertex (TriFillVertex, 20 bytes), the one
// record the graphics layer builds for either path; no renderer would read a fifth float.

// One vertex as the device takes it (position, diffuse colour, one texture coordinate pair).
// z is always 0; diffuse is 0xAARRGGBB.
struct X3DVertex {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    uint32_t diffuse = 0;
    float u = 0.0f;
    float v = 0.0f;
};

inline X3DVertex MakeX3DVertex(float x, float y, uint32_t diffuse, float u = 0.0f, float v = 0.0f)
{
    X3DVertex vertex;
    vertex.x = x;
    vertex.y = y;
    vertex.diffuse = diffuse;
    vertex.u = u;
    vertex.v = v;
    return vertex;
}

// The device's primitive kinds, numbered as the device numbers them.
enum class PrimitiveType : int32_t {
    PointList = 1,
    LineList = 2,
    LineStrip = 3,
    TriangleList = 4,
    TriangleStrip = 5,
    TriangleFan = 6,
};

// Subtracted from the screen position of textured quads, rectangles and triangles so that texel
// centres land on pixel centres; 0.5 once a renderer has initialised.
extern float TexturePixelOffset;
// The wish to pack small images of one group into shared atlases; the game turns it off.
extern bool ShareTexturesWanted;

// The hardware renderer as the display and the screen image see it. The display owns it,
// initialises, checks and presents through it and forwards image removal and viewport changes to
// it; the screen image (X3DImage) forwards every drawing operation to it. The base answers as a
// renderer that cannot draw; X3DInterfaceImpl holds the shared drawing code and the device
// back ends derive from that.
class X3DInterface {
public:
    // The application is taken from the display; neither is owned. The display may be null.
    explicit X3DInterface(NativeDisplay* owner);
    virtual ~X3DInterface();
    X3DInterface(const X3DInterface&) = delete;
    X3DInterface& operator=(const X3DInterface&) = delete;

    // Prepares the device for the display's surfaces; false on failure, with initResult set when
    // the failure has a display result code of its own.
    virtual bool Init();
    // Recovers a lost device; false while it stays lost.
    virtual bool CheckDevice();
    virtual bool IsDeviceLost();
    virtual void Cleanup();
    // Concatenate puts the matrix together with the current top: top · m when postMultiply,
    // m · top otherwise. While the stack is not empty every drawing operation maps its
    // positions through the top.
    virtual void PushTransform(const Matrix3& matrix, bool concatenate, bool postMultiply);
    // Nothing on an empty stack.
    virtual void PopTransform();
    virtual void ApplyTransform();
    virtual bool CanDraw();
    // Ends the frame's drawing (the scene, batched primitives).
    virtual void EndDrawing();
    // Shows the frame where the renderer presents by itself; false on failure.
    virtual bool Present();
    // Drops the image's texture data.
    virtual void Remove3DData(MemoryImage* image);
    virtual void UpdateViewport();
    // Every renderer ignores these.
    virtual void RendererNotify(int first, int second);
    // Every renderer answers false.
    virtual bool ReservedQuery(bool popup);
    // The frame as a new image owned by the caller, or null.
    virtual MemoryImage* CaptureScreen();
    // Fills the image's 32-bit pixels from its texture; false when the texture cannot be read.
    virtual bool RecoverBits(MemoryImage* image);
    // Makes sure the image has up-to-date texture data; true when it has a usable texture.
    virtual bool CreateImageTexture(MemoryImage* image);

    // Drawing; positions are screen pixels, draw mode 0 blends over and 1 adds. Sources must be
    // MemoryImages; anything else draws nothing.
    virtual void Blt(Image* image, float x, float y, const Rect& srcRect, const Color& color, int drawMode,
                     bool linear);
    virtual void BltClipF(Image* image, float x, float y, const Rect& srcRect, const Rect* clipRect,
                          const Color& color, int drawMode);
    virtual void BltMirror(Image* image, float x, float y, const Rect& srcRect, const Color& color, int drawMode,
                           bool linear);
    virtual void StretchBlt(Image* image, const Rect& destRect, const Rect& srcRect, const Rect* clipRect,
                            const Color& color, int drawMode, bool fastStretch, bool mirror);
    virtual void BltRotated(Image* image, float x, float y, const Rect* clipRect, const Color& color, int drawMode,
                            double angle, float centerX, float centerY, const Rect& srcRect);
    virtual void BltTransformed(Image* image, const Rect* clipRect, const Color& color, int drawMode,
                                const Rect& srcRect, const Matrix3& matrix, bool linear, float x, float y,
                                bool center);
    virtual void DrawLine(double x1, double y1, double x2, double y2, const Color& color, int drawMode);
    virtual void DrawLineAA(double x1, double y1, double x2, double y2, const Color& color, int drawMode);
    virtual void FillRect(const Rect& rect, const Color& color, int drawMode);
    virtual void DrawTriangle(const TriFillVertex& v1, const TriFillVertex& v2, const TriFillVertex& v3,
                              const Color& color, int drawMode);
    virtual void DrawTriangleTex(const TriFillVertex& v1, const TriFillVertex& v2, const TriFillVertex& v3,
                                 const Rect& clipRect, const Color& color, int drawMode, Image* texture,
                                 bool smooth);
    // count triangles of three vertices each, moved by (tx, ty).
    virtual void DrawTrianglesTex(const TriFillVertex (*triangles)[3], int count, const Rect& clipRect,
                                  const Color& color, int drawMode, Image* texture, float tx, float ty,
                                  bool smooth);
    // Triangle i is made of vertices i, i + 1 and i + 2.
    virtual void DrawTrianglesTexStrip(const TriFillVertex* vertices, int triangleCount, const Rect& clipRect,
                                       const Color& color, int drawMode, Image* texture, float tx, float ty,
                                       bool smooth);
    virtual void FillPoly(const Point* points, int count, const Rect* clipRect, const Color& color, int drawMode,
                          int tx, int ty);
    // Rendering into textures is not offered by any renderer: null, false, nothing.
    virtual X3DImage* BeginRenderToTexture(MemoryImage* image, int flags);
    virtual bool ResumeRenderToTexture();
    virtual void EndRenderToTexture(int flags);
    virtual void ReleaseDevice();

    bool TransformsActive() const { return !transformStack.empty(); }
    const Matrix3& TopTransform() const { return transformStack.back(); }

    // Not owned.
    VornAppBase* application = nullptr;
    NativeDisplay* display = nullptr;
    std::vector<Matrix3> transformStack;
    // Used instead of the software stack only when the device does the transforms, which
    // nothing in the program asks for.
    std::vector<Matrix3> deviceTransformStack;
    bool transformedClip = false;
    // "D3D7" or "D3D9", set by the back end.
    std::string name;
    bool LagPrevent = true;
    // 0 point, 1 linear: the filter last sent to the device.
    uint8_t textureFilter = 0;
    bool deviceTransformsSupported = false;
    // The draw mode last sent to the device.
    int32_t blendMode = 0;
    // Primitives sent to the device since the scene opened.
    int32_t drawCalls = 0;
    // A display result code left by a failed Init; 0 for none.
    int32_t initResult = 0;
    // The viewport clip rectangles are compared with: the application's window size at Init.
    int32_t width = 0;
    int32_t height = 0;
};

// The renderer for a type (0 Direct3D 7, 1 Direct3D 9), owned by the caller; null while no
// hardware renderer exists.
X3DInterface* CreateX3DInterface(int32_t type, NativeDisplay* display);

// 0xAARRGGBB from the colour, each component held to 0..255.
uint32_t PackVertexColor(const Color& color);

} // namespace Vorn
