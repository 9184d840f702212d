#pragma once

#include "VornAppFramework/graphics/MemoryImage.h"

#include <cstddef>
#include <cstdint>

namespace Vorn {

class NativeDisplay;

// Whether the screen's channel masks lie in red, green, blue order from the high bits down (blue
// below green below red). False at start; the DirectDraw display rewrites it whenever it creates a
// surface. The native blitters use their packed 565 and 555 arithmetic only while it is set.
extern bool RGBOrderedMasks;

// A MemoryImage that can also keep its pixels in a surface of the display's own pixel format
// (16 or 32 bits per pixel, laid out by the display's masks) and draws into that surface with
// blitters of its own. Only fully opaque images get a surface. Drawing into the surface makes it
// the only valid copy (the software copies are freed, and read back from the surface on demand);
// changing the 32-bit pixels makes them the only valid copy (the surface is dropped unread).
// The concrete image supplies the surface itself.
class NativeImage : public MemoryImage {
public:
    explicit NativeImage(NativeDisplay* nativeDisplay);
    ~NativeImage() override;
    NativeImage(const NativeImage&) = delete;
    NativeImage& operator=(const NativeImage&) = delete;

    // Drawing. Each draws natively when the image is native-drawable (no transparent or
    // translucent pixels, and a surface already there while the 3D renderer runs), else as a
    // MemoryImage.
    void FillRect(const Rect& rect, const Color& color, int drawMode) override;
    void DrawLine(double x1, double y1, double x2, double y2, const Color& color, int drawMode) override;
    void DrawLineAA(double x1, double y1, double x2, double y2, const Color& color, int drawMode) override;
    void FillScanLinesWithCoverage(const Span* spans, int count, const Color& color, int drawMode,
                                   const uint8_t* coverage, int mapX, int mapY, int mapWidth,
                                   int mapHeight) override;
    void Blt(Image* image, int x, int y, const Rect& srcRect, const Color& color, int drawMode) override;
    // Blt of every part in turn, with the checks and the lock common to the parts taken once:
    // how text reaches the screen. An image drawing onto itself goes part by part through Blt.
    void BltParts(Image* image, const BlitPart* parts, size_t partCount, const Color& color, int drawMode) override;
    void BltAtFloat(Image* image, float x, float y, const Rect& srcRect, const Rect& clipRect, const Color& color,
                    int drawMode) override;
    void BltRotated(Image* image, float x, float y, const Rect& srcRect, const Rect& clipRect, const Color& color,
                    int drawMode, double angle, float centerX, float centerY) override;
    void StretchBlt(Image* image, const Rect& destRect, const Rect& srcRect, const Rect& clipRect, const Color& color,
                    int drawMode, bool fastStretch) override;
    void BltMatrix(Image* image, float x, float y, const Matrix3& matrix, const Rect& clipRect, const Color& color,
                   int drawMode, const Rect& srcRect, bool linearBlend) override;
    void BltTrianglesTex(Image* texture, const TriFillVertex* vertices, int triangleCount, const Rect& clipRect,
                         const Color& color, int drawMode, float offsetX, float offsetY, bool smooth) override;
    void BltMirror(Image* image, int x, int y, const Rect& srcRect, const Color& color, int drawMode) override;
    void StretchBltMirror(Image* image, const Rect& destRect, const Rect& srcRect, const Rect& clipRect,
                          const Color& color, int drawMode, bool fastStretch) override;

    // Life cycle of the two pixel forms.
    void PurgeBits() override;
    void DeleteCachedData() override;
    bool ApplyCommitOptions() override;
    int64_t GetMemSize() override;
    void BitsChanged() override;
    void CommitBits() override;
    void DeleteSoftwareBuffers() override;
    void Create(int width, int height) override;
    uint32_t* GetBits() override;
    bool Palletize() override;

    // The surface, as the concrete image keeps it.
    virtual bool CreateSurface() = 0;
    // Stores lockedBits and pitch; false without a surface or when the lock fails.
    virtual bool LockSurface() = 0;
    virtual bool UnlockSurface() = 0;
    virtual bool HasSurface() = 0;
    // Frees the surface; its pixels are lost.
    virtual void ReleaseSurface() = 0;
    // Copies srcRect of the source's surface into destRect of ours (the sizes may differ), keyed
    // on the source's transparent colour when it has transparency.
    virtual void BltSurface(Image* source, const Rect& srcRect, const Rect& destRect) = 0;

    // Makes sure the surface holds the pixels; false when the image cannot have one.
    virtual bool GenerateSurface();
    virtual void SetVideoMemory(bool wanted);

    // The native routines behind the drawing operations; each draws into the locked surface.
    virtual void NormalFillRect(const Rect& rect, const Color& color);
    virtual void AdditiveFillRect(const Rect& rect, const Color& color);
    virtual void NormalBlt(Image* image, int x, int y, const Rect& srcRect, const Color& color);
    virtual void AdditiveBlt(Image* image, int x, int y, const Rect& srcRect, const Color& color);
    virtual void NormalDrawLine(double x1, double y1, double x2, double y2, const Color& color);
    virtual void AdditiveDrawLine(double x1, double y1, double x2, double y2, const Color& color);
    virtual void NormalDrawLineAA(double x1, double y1, double x2, double y2, const Color& color);
    virtual void AdditiveDrawLineAA(double x1, double y1, double x2, double y2, const Color& color);
    virtual void NormalBltMirror(Image* image, int x, int y, const Rect& srcRect, const Color& color);
    virtual void AdditiveBltMirror(Image* image, int x, int y, const Rect& srcRect, const Color& color);

    // Nested locks only count; the outermost pair locks and unlocks the surface.
    virtual bool Lock();
    virtual bool Unlock();

    // The rasteriser's code for the display format: 0x888, 0x565 or 0x555.
    int32_t GetFormatCode() const;
    // When a surface exists: reads it back first if it is the only copy, then releases it.
    void DeleteSurface();
    // Drawing of sources whose pixels do not map one to one, through the rasteriser into the
    // locked surface.
    void BltTri(Image* image, float x, float y, const Color& color, int drawMode, const Rect& srcRect,
                bool bilinear);
    void StretchBltTri(Image* image, const Color& color, int drawMode, const FRect& srcRect, const Rect& destRect,
                       bool bilinear);
    // Clips a mirrored stretch; false when nothing is left.
    static bool ClipStretchMirrorRects(const Rect& srcRect, const Rect& clipRect, const Rect& destRect,
                                       FRect& clippedSrc, Rect& clippedDest);

    // Not owned.
    NativeDisplay* display = nullptr;
    // The surface came from outside (the screen's): purging, cache deletion and DeleteSurface
    // leave it alone; only a change of the 32-bit pixels drops it.
    bool attachedSurface = false;
    bool videoMemoryWanted = false;
    // The image qualified for a surface; committing and purging make it again from now on.
    bool surfaceWanted = false;
    // Set by the resource loader for opaque "ddsurface" images: committing and purging then move
    // the pixels into the surface and free the 32-bit copy, as once the image has qualified.
    bool surfaceOnly = false;
    int32_t lockCount = 0;
    // Pixel (0, 0) of the surface and the bytes from one row to the next; valid while locked.
    uint8_t* lockedBits = nullptr;
    int32_t pitch = 0;

protected:
    // No transparent or translucent pixels, a display of 16 or 32 bits per pixel, and a surface
    // already there while the 3D renderer runs. Brings the transparency flags up to date first.
    bool IsNativeDrawable();
    // The application draws through the hardware renderer; false without an application.
    bool IsDisplay3D() const;
    // Bytes of one surface pixel: 2 or 4, or 0 when the display has no usable format.
    int32_t SurfaceBytesPerPixel() const;
    // The body of the four unstretched blits: the source's pixels one to one into the locked
    // surface, blended or added, mirrored right to left or not.
    void BltOneToOne(Image* image, int x, int y, const Rect& srcRect, const Color& color, bool additive, bool mirror);
};

} // namespace Vorn
