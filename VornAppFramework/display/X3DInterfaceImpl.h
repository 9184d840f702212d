#pragma once

#include "VornAppFramework/display/X3DInterface.h"
#include "VornAppFramework/graphics/MemoryImage.h"

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <vector>

namespace Vorn {

class FRect;
class X3DSharedTexture;
class X3DTextureData;
class X3DTextureDataPiece;
class X3DTexturePalette;

// Where nothing in the program sets it, drawing transforms stay in software; set, they go to the
// device's stack when the device supports that.
extern bool UseDeviceTransforms;
// Nothing in the program sets these two. While the first is set, textured drawing filters
// linearly whatever the draw asks for, except pictures that snap to window pixels
// (TextureFlagSnap), which keep the filter their draw asked for. While the second is set, a
// batch whose vertices differ in colour is marked (batchColorsMixed).
extern bool ForceLinearFilter;
extern bool MarkMixedColorBatches;

// The code the device back ends share: the frame's scene, a cache of the render states that change
// per primitive, one vertex batch that collects primitives of the same texture, blend mode and
// filter, the images that own textures, the shared atlases and the anti-aliased line texture. A
// back end implements the device hooks at the end. Main thread only, except Remove3DData and
// ReleaseImageTexture, which the image's destroying thread calls under the application lock.
class X3DInterfaceImpl : public X3DInterface, public TextureOwner {
public:
    explicit X3DInterfaceImpl(NativeDisplay* owner);
    // Frees what the renderer holds but calls no device hook: a back end runs Cleanup in its own
    // destructor while its hooks still exist.
    ~X3DInterfaceImpl() override;

    bool Init() override;
    void Cleanup() override;
    void PushTransform(const Matrix3& matrix, bool concatenate, bool postMultiply) override;
    void PopTransform() override;
    void EndDrawing() override;
    void Remove3DData(MemoryImage* image) override;
    // Remove3DData under the application's lock (when there is an application), for an image
    // that reaches the renderer directly rather than through the application.
    void ReleaseImageTexture(MemoryImage* image) override;
    bool RecoverBits(MemoryImage* image) override;
    bool CreateImageTexture(MemoryImage* image) override;

    void Blt(Image* image, float x, float y, const Rect& srcRect, const Color& color, int drawMode,
             bool linear) override;
    void BltClipF(Image* image, float x, float y, const Rect& srcRect, const Rect* clipRect, const Color& color,
                  int drawMode) override;
    void BltMirror(Image* image, float x, float y, const Rect& srcRect, const Color& color, int drawMode,
                   bool linear) override;
    void StretchBlt(Image* image, const Rect& destRect, const Rect& srcRect, const Rect* clipRect,
                    const Color& color, int drawMode, bool fastStretch, bool mirror) override;
    void BltRotated(Image* image, float x, float y, const Rect* clipRect, const Color& color, int drawMode,
                    double angle, float centerX, float centerY, const Rect& srcRect) override;
    void BltTransformed(Image* image, const Rect* clipRect, const Color& color, int drawMode, const Rect& srcRect,
                        const Matrix3& matrix, bool linear, float x, float y, bool center) override;
    void DrawLine(double x1, double y1, double x2, double y2, const Color& color, int drawMode) override;
    void DrawLineAA(double x1, double y1, double x2, double y2, const Color& color, int drawMode) override;
    void FillRect(const Rect& rect, const Color& color, int drawMode) override;
    void DrawTriangle(const TriFillVertex& v1, const TriFillVertex& v2, const TriFillVertex& v3, const Color& color,
                      int drawMode) override;
    void DrawTriangleTex(const TriFillVertex& v1, const TriFillVertex& v2, const TriFillVertex& v3,
                         const Rect& clipRect, const Color& color, int drawMode, Image* texture,
                         bool smooth) override;
    void DrawTrianglesTex(const TriFillVertex (*triangles)[3], int count, const Rect& clipRect, const Color& color,
                          int drawMode, Image* texture, float tx, float ty, bool smooth) override;
    void DrawTrianglesTexStrip(const TriFillVertex* vertices, int triangleCount, const Rect& clipRect,
                               const Color& color, int drawMode, Image* texture, float tx, float ty,
                               bool smooth) override;
    void FillPoly(const Point* points, int count, const Rect* clipRect, const Color& color, int drawMode, int tx,
                  int ty) override;

    // Device hooks, each back end's own.
    // A palette for the image's 8-bit texture, or null when the device has none.
    virtual std::shared_ptr<X3DTexturePalette> CreatePalette(MemoryImage* image);
    virtual void BeginTextureUpload(MemoryImage* image);
    virtual std::shared_ptr<X3DTextureDataPiece> CreateTexturePiece() = 0;
    virtual void EndTextureUpload(MemoryImage* image);
    // Creates the device, reads its limits into the texture limits; false with LastRendererError.
    virtual bool InitDevice() = 0;
    // Opens a scene with the fixed render states.
    virtual bool BeginScene() = 0;
    virtual void EndScene() = 0;
    virtual bool DrawPrimitive(PrimitiveType kind, const X3DVertex* vertices, int32_t count) = 0;
    virtual void SetBlendMode(int drawMode) = 0;
    virtual void SetTextureFilter(bool linear) = 0;
    // Null unbinds.
    virtual void SetTexture(X3DTextureDataPiece* piece) = 0;
    // 0 wrap, 1 clamp per axis.
    virtual void SetTextureWrap(int u, int v) = 0;
    // destRect in screen pixels, srcRect in the image's pixel grid.
    virtual void StretchBltF(Image* image, const FRect& destRect, const Rect& srcRect, const Color& color,
                             int drawMode, bool linear);

    // Opens the frame's scene when it is not open; false when nothing may be drawn.
    bool BeginDrawing();
    // Hands a primitive to the batch (or straight to the device while DrawPrimAccum is off).
    void AddPrimitive(PrimitiveType kind, X3DTextureDataPiece* texture, const X3DVertex* vertices, int32_t count);
    void FlushBatch();
    void UseBlendMode(int drawMode);
    // The filter a draw asks for; image is the picture drawn, when there is one.
    void UseTextureFilter(bool linear, const MemoryImage* image = nullptr);
    void UseTexture(X3DTextureDataPiece* piece);
    // Whether the rectangle cuts into the viewport: only its own position and size are compared.
    bool ClipNeeded(const Rect& rect) const;
    // The rectangle's corners through the top matrix of the transform stack in use: their
    // bounding box with the left and top edges raised to whole pixels and the right and bottom
    // lowered to them (empty when nothing whole is left). The rectangle itself without a
    // transform.
    Rect TransformClipRect(const Rect& rect) const;
    // The clip rectangle a draw uses: clip itself, or with transformedClip set its transformed
    // form, kept in storage. Null stays null.
    const Rect* ClipInEffect(const Rect* clip, Rect& storage) const;
    // Switches the shared atlases; every shared image's texture is made again on its next draw.
    void SetShareTextures(bool on);
    // Drops the texture data of every image of the group (-1: every group) and the group's atlases.
    void ReleaseSharedTextureGroup(int group);
    // Bytes held by the atlases.
    int64_t ComputeGlobalPixelBytes() const;
    // The 128 x 128 disc texture of the anti-aliased line; false when it is not one piece.
    bool PrepareLineTexture();
    // Frees the image's texture data and forgets the image (no device state is touched).
    void DeleteTextureData(MemoryImage* image);

    bool sceneOpen = false;
    // Bound to the device; not owned.
    X3DTextureDataPiece* currentTexture = nullptr;
    bool DrawPrimAccum = true;
    std::vector<X3DVertex> batch;
    std::vector<X3DVertex> scratch;
    PrimitiveType batchKind = PrimitiveType::PointList;
    // With MarkMixedColorBatches: the batch holds vertices of more than one colour.
    bool batchColorsMixed = false;
    // The filter the last draw asked for, which ForceLinearFilter may have kept from the device.
    bool requestedLinear = false;
    bool SharedTextures = false;
    // Every image that owns texture data of this renderer; not owned.
    std::set<MemoryImage*> texturedImages;
    // Atlases per shared-texture group, each group's in the order they were made.
    std::multimap<int32_t, std::shared_ptr<X3DSharedTexture>> sharedTextureRegistry;
    std::unique_ptr<MemoryImage> lineImage;

private:
    void ConvertBatchToList();
    void AppendAsList(PrimitiveType kind, const X3DVertex* vertices, int32_t count);
    // Opens the scene, readies the image's texture and sets the blend mode: the start of every
    // textured draw. The image's texture data, or null when nothing can be drawn.
    X3DTextureData* BeginTexturedDraw(Image* image, int drawMode);
};

} // namespace Vorn
