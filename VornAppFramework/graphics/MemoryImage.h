#pragma once

#include "VornAppFramework/base/Rect.h"
#include "VornAppFramework/graphics/Color.h"
#include "VornAppFramework/graphics/Image.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace Vorn {

class ImageLoadRequest;
class ImageRegistry;
class Matrix3;
class MemoryImage;

namespace ImageLib {
class Image;
}

// Written after the last pixel of every 32-bit pixel buffer; a changed value shows a write
// past the end.
constexpr uint32_t PixelGuardWord = 0x4BEEFADE;

// The display's pixel layout, as the native copy is built for it: bits per pixel (16 or 32),
// the channel masks, and each channel's bit count and shift (the lowest set bit of its mask).
struct DisplayPixelFormat {
    // Counts and shifts worked out from the masks; a channel is cut to its top 8 bits.
    static DisplayPixelFormat FromMasks(int32_t bitsPerPixel, uint32_t redMask, uint32_t greenMask,
                                        uint32_t blueMask);

    // An ARGB pixel premultiplied by its alpha and packed into the masks, alpha in the top byte.
    // With a cut-off above 0, alphas below it become 0 first.
    uint32_t ToNative(uint32_t pixel, int32_t alphaCutOff) const;
    // Undoes ToNative as far as the channel bits allow.
    uint32_t FromNative(uint32_t word) const;
    bool operator==(const DisplayPixelFormat& other) const;
    bool operator!=(const DisplayPixelFormat& other) const { return !(*this == other); }

    int32_t bitsPerPixel = 32;
    uint32_t redMask = 0x00FF0000;
    uint32_t greenMask = 0x0000FF00;
    uint32_t blueMask = 0x000000FF;
    int32_t redBits = 8;
    int32_t greenBits = 8;
    int32_t blueBits = 8;
    int32_t redShift = 16;
    int32_t greenShift = 8;
    int32_t blueShift = 0;
};

// The renderer that made an image's texture data, which alone may free it.
class TextureOwner {
public:
    // Frees the image's texture data and clears the image's pointer to it; the renderer keeps
    // nothing of the image afterwards.
    virtual void ReleaseImageTexture(MemoryImage* image) = 0;

protected:
    ~TextureOwner() = default;
};

// What the display back end keeps for an image's texture. The back end makes it, owns it and
// frees it; the image only points at it.
struct TextureData {
    TextureData() = default;
    TextureData(const TextureData&) = delete;
    TextureData& operator=(const TextureData&) = delete;
    virtual ~TextureData() = default;

    // The renderer that made it; told when the image frees its texture or goes, whatever
    // registry the image has. Not owned.
    TextureOwner* owner = nullptr;

    // Bytes of texture memory.
    int64_t memSize = 0;
    // The image's changeCount when the texture was made from its pixels.
    int32_t changeCount = 0;
    // 1 A8R8G8B8, 2 A4R4G4B4, 4 R5G6B5, 8 Palette8.
    int32_t pixelFormat = 0;
};

// The software image: 32-bit 0xAARRGGBB pixels (not premultiplied), or one 8-bit index per pixel
// with a 256-entry ARGB palette. Beside that master copy it keeps forms derived on demand (a
// premultiplied copy in the display's format, two run-length forms) which every change of the
// pixels drops. The pixel grid is bitsWidth x bitsHeight when those are set, else the image's
// width x height; drawing works in that grid and clamps to it.
//
// Every image registers itself with its registry, the application (when there is one), for as
// long as it lives. An image made while no registry exists belongs to none; it draws and converts
// like any other, it just is not counted in the application's image set.
class MemoryImage : public Image {
public:
    // Belongs to the default registry (DefaultImageRegistry).
    MemoryImage();
    // Belongs to the given registry, which may be null.
    explicit MemoryImage(ImageRegistry* owner);
    // Deep copy of the pixels, the palette form and the derived forms; the texture and the
    // shared texture group are not copied. When other holds its pixels only in a derived form,
    // they are made for the copy and freed from other again, so other is not const.
    MemoryImage(MemoryImage& other);
    MemoryImage& operator=(const MemoryImage&) = delete;
    ~MemoryImage() override;

    // Pixel primitives. They write the 32-bit pixels (made by GetBits when missing), touch only
    // pixels inside the pixel grid, and end with BitsChanged.

    // Alpha-over blend of the colour whatever the draw mode.
    void FillRect(const Rect& rect, const Color& color, int drawMode) override;
    // Sets the rectangle's pixels to 0x00000000.
    void ClearRect(const Rect& rect) override;
    // One-pixel line; draw mode 0 normal, 1 additive, others draw nothing. Horizontal and
    // vertical lines are FillRect in either mode.
    void DrawLine(double x1, double y1, double x2, double y2, const Color& color, int drawMode) override;
    // Anti-aliased line in draw mode 0; other modes draw nothing.
    void DrawLineAA(double x1, double y1, double x2, double y2, const Color& color, int drawMode) override;
    // Blends the colour into each span pixel weighted by its byte of the coverage map; pixels
    // that fall outside the map are left alone. The draw mode is not used.
    void FillScanLinesWithCoverage(const Span* spans, int count, const Color& color, int drawMode,
                                   const uint8_t* coverage, int mapX, int mapY, int mapWidth,
                                   int mapHeight) override;

    // Blitters and transformed blits.

    // Draws srcRect of the image with its top-left at (x, y): draw mode 0 blends over, 1 adds,
    // other modes draw nothing; a colour other than opaque white tints (channels outside 0..255
    // count as the nearer end). Only a MemoryImage source draws. The rectangle is clamped to both
    // pixel grids.
    void Blt(Image* image, int x, int y, const Rect& srcRect, const Color& color, int drawMode) override;
    // Blt of every part in turn. An image drawing onto itself, and a derived image (which may
    // blit in a way of its own), go part by part through Blt.
    void BltParts(Image* image, const BlitPart* parts, size_t partCount, const Color& color, int drawMode) override;
    // BltRotated by the angle 0 about (0, 0).
    void BltAtFloat(Image* image, float x, float y, const Rect& srcRect, const Rect& clipRect, const Color& color,
                    int drawMode) override;
    // Bilinear sampling in 16.16 fixed point, one clipped span per row; every 2 x 2 sample lies
    // inside the part of the source rectangle that is on the image, and only pixels inside both
    // clipRect and the pixel grid are written. Draw mode 0 blends over, any other mode adds.
    void BltRotated(Image* image, float x, float y, const Rect& srcRect, const Rect& clipRect, const Color& color,
                    int drawMode, double angle, float centerX, float centerY) override;
    // A tinted stretch goes through BltMatrix; an untinted one is drawn here, nearest pixel with
    // fastStretch, else filtered, and always blended over whatever the draw mode.
    void StretchBlt(Image* image, const Rect& destRect, const Rect& srcRect, const Rect& clipRect, const Color& color,
                    int drawMode, bool fastStretch) override;

    // The bounds of the rotated source rectangle, clipped to clipRect; false when they are empty.
    static bool BltRotatedHelper(float x, float y, const Rect& srcRect, const Rect& clipRect, double angle,
                                 float centerX, float centerY, FRect& bounds);
    // The matrix that draws srcRect at (x, y) turned by angle about its point (centerX, centerY):
    // how a rotated blit draws a source with a grid of its own.
    static Matrix3 RotationMatrix(float x, float y, const Rect& srcRect, double angle, float centerX, float centerY);
    // Clips destRect to clipRect and cuts srcRect in proportion; false when nothing is left.
    static bool ClipStretchRects(const Rect& srcRect, const Rect& clipRect, const Rect& destRect, FRect& clippedSrc,
                                 Rect& clippedDest);
    // Nearest-pixel stretch of srcRect of the source onto destRect; draws only with opaque white.
    void FastStretchBlt(MemoryImage& source, const Rect& destRect, const FRect& srcRect, const Color& color);
    // Filtered stretch of srcRect of the source onto destRect in two one-dimensional passes.
    void SlowStretchBlt(MemoryImage& source, const Rect& destRect, const FRect& srcRect, const Color& color);

    // Matrix and triangle blits, drawn by the triangle rasteriser into our bits. Only pixels
    // inside both clipRect and the pixel grid are written.
    void BltMatrix(Image* image, float x, float y, const Matrix3& matrix, const Rect& clipRect, const Color& color,
                   int drawMode, const Rect& srcRect, bool linearBlend) override;
    // A texture that is not a MemoryImage, or none, draws the triangles untextured; each
    // triangle is tinted by its vertex colours when any of the three is not 0.
    void BltTrianglesTex(Image* texture, const TriFillVertex* vertices, int triangleCount, const Rect& clipRect,
                         const Color& color, int drawMode, float offsetX, float offsetY, bool smooth) override;
    // srcRect of the image as a quad with its top-left at (x, y), without the half-pixel shift
    // of the matrix blit; how sources with a grid of their own are drawn.
    void BltTri(Image* image, float x, float y, const Color& color, int drawMode, const Rect& srcRect, bool smooth);
    // srcRect of the image as a quad on destRect.
    void StretchBltTri(Image* image, const Color& color, int drawMode, const FRect& srcRect, const Rect& destRect,
                       bool smooth);

    // The four blits above into any buffer of a rasteriser format (TriFill.h): bits is pixel
    // (0, 0), pitch its row length in bytes. The caller keeps clipRect inside the buffer; the
    // last two clip to destination's pixel grid. Sources that are not MemoryImages draw nothing.
    static void BltMatrixHelper(Image* image, float x, float y, const Matrix3& matrix, const Rect& clipRect,
                                const Color& color, int drawMode, const Rect& srcRect, void* bits, int32_t pitch,
                                int32_t formatCode, bool smooth);
    static void BltTrianglesTexHelper(Image* texture, const TriFillVertex* vertices, int triangleCount,
                                      const Rect& clipRect, const Color& color, int drawMode, void* bits,
                                      int32_t pitch, int32_t formatCode, float offsetX, float offsetY, bool smooth);
    static void BltTriHelper(MemoryImage& destination, Image* image, float x, float y, const Color& color,
                             int drawMode, const Rect& srcRect, bool smooth, void* bits, int32_t pitch,
                             int32_t formatCode);
    static void StretchBltTriHelper(MemoryImage& destination, Image* image, const Color& color, int drawMode,
                                    const FRect& srcRect, const Rect& destRect, bool smooth, void* bits,
                                    int32_t pitch, int32_t formatCode);
    // Which code the blitters run: the widest vector forms the processor has, at most the AVX2
    // forms, the SSE2 forms, or the plain per-pixel reference that defines the results (tests
    // compare them). Answers the previous setting.
    enum class BlitPath { Fastest, Avx2, Sse2, Reference };
    static BlitPath SetBlitPath(BlitPath path);
    static BlitPath GetBlitPath();
    // Pixels per vector step under the current path: 8 (AVX2), 4 (SSE2), or 0 for the per-pixel
    // reference. The blitters and the fills both ask it, so one switch governs both.
    static size_t BlitVectorWidth();

    // CommitBits; with prepareTexture, also asks the display for the texture.
    void Precache(bool prepareTexture) override;
    // Gives back what can be made again: the derived forms and the texture, and the pixels
    // themselves when they can be reloaded.
    void ReleaseMemory() override;

    // The premultiplied copy in the given display format: one word per pixel, or 256 words (a
    // native palette) for a palettised image. Cached until the pixels change; owned by the image.
    virtual uint32_t* GetNativeBits(const DisplayPixelFormat& format);
    // One byte per pixel in the pixel grid's layout: how many pixels from this one to the end of
    // its run share its alpha class (0, 255, other), up to 255. Owned by the image; valid until
    // the pixels change.
    virtual const uint8_t* GetRunLengthAlpha();
    // The same for the classes black and non-black of the native copy in the given format.
    virtual const uint8_t* GetRunLengthAdditive(const DisplayPixelFormat& format);
    // For a palettised image whose entries that are not fully transparent all share one colour
    // (a glyph strip), that colour and each pixel's alpha, one byte a pixel in the pixel grid's
    // layout with 8 bytes of padding after the last, so that a vector may read past it; null for
    // any other image. Owned by the image; valid until the pixels change or the alpha forms are
    // freed.
    const uint8_t* GetCoverage(uint32_t& colour);
    // What the untinted additive blit adds for each pixel of a source with partial alpha: every
    // colour channel times the pixel's own alpha, >> 8, with 0 in the alpha byte. Made from the
    // 32-bit pixels (GetBits) on first use; owned by the image and valid until the pixels change.
    // Null for an image without pixels.
    const uint32_t* GetAdditiveAddend();
    // Frees the 32-bit pixels once a display form exists (the native copy in 2D, the texture in
    // 3D), when purgeAllowed.
    virtual void PurgeBits();
    // Frees the native copy and both run-length forms; the pixels are made first if only those
    // forms hold them.
    virtual void DeleteExtraBuffers();
    // Hands the texture data back to the renderer that made it: through the registry when there
    // is one, and directly when that did not reach the renderer (or there is no registry).
    virtual void Delete3DData();
    virtual void DeleteCachedData();
    // Palettises and purges as requested; false when the image has no data or palettising failed.
    virtual bool ApplyCommitOptions();
    // Bytes held by the image's buffers and its texture; 0 once the image is being destroyed.
    virtual int64_t GetMemSize();
    // Records a change of the pixels: drops the derived forms and the load request.
    virtual void BitsChanged();
    // Rescans the alpha values into hasTransparency and hasAlpha when the pixels changed.
    virtual void CommitBits();
    // Frees the native copy and the additive run-length form (the alpha form stays).
    virtual void DeleteSoftwareBuffers();
    // Sets every pixel to 0x00000000.
    virtual void Clear();
    // Takes the buffer as the image's pixels at the given size, which becomes both the logical
    // size and the pixel grid. The buffer is resized to width x height + 1 words; the guard word
    // goes after the last pixel.
    virtual void SetBits(std::vector<uint32_t> pixels, int width, int height);
    // Takes the index form at the given size, which becomes both the logical size and the pixel
    // grid: width x height indices (a shorter vector is padded with index 0) and a palette of up
    // to 256 entries (padded with 0). The 32-bit pixels are freed.
    virtual void SetPaletteData(std::vector<uint8_t> indices, int width, int height, std::vector<uint32_t> palette);
    // Takes a decoded picture of at least 1 x 1 pixels (anything smaller changes nothing): its
    // index form or its 32-bit pixels (taken out of its pixel store when they are there, else
    // copied), or after a header-only load just its size; the
    // file-name parts of its file names; its logical size when it carries one. The stored load
    // request becomes a copy of request, or none when request is null.
    virtual void SetFromLibImage(ImageLib::Image& libImage, const ImageLoadRequest* request);
    // Copies width x height pixels in (zeros when pixels is null). When that is not the pixel
    // grid's size, the size becomes both the logical size and the grid. Nothing happens when
    // pixels is the image's own buffer.
    virtual void CopyBits(const uint32_t* pixels, int width, int height, bool commit);
    // Gives the image a size (the logical size and the grid) and no pixels; GetBits then makes
    // them zero-filled. Drops the index form, which was made for the old size.
    virtual void Create(int width, int height);
    // The 32-bit pixels of the pixel grid, followed by the guard word; made from the index form,
    // the native copy or the texture when missing, zero-filled when there is nothing to make them
    // from. Owned by the image; valid until the pixels are freed or replaced. Throws
    // std::bad_alloc when the buffer cannot be had.
    virtual uint32_t* GetBits();
    // Fixes both flags; CommitBits then leaves them alone.
    virtual void SetTransparencyFlags(bool transparency, bool alpha);
    virtual void SetDrawHint(uint8_t value);
    // Converts to the index form when the image has at most 256 distinct ARGB values; answers
    // whether the image is now palettised.
    virtual bool Palletize();

    // True when the pixels, a palette, the native copy or a texture exists.
    bool HasImageData() const;
    bool CanReload() const { return loadRequest != nullptr; }
    void DeletePalettizedData();
    // Frees the 32-bit pixels and every form made from them (the native copy, both run-length
    // forms, the index form): what the display back end calls once its surface is the only copy.
    void DeleteSoftwareCopies();
    // Changes the reported size without touching the pixels; the first change remembers the
    // pixel grid's size in bitsWidth, bitsHeight.
    void SetLogicalSize(int width, int height);
    // From logical coordinates to the pixel grid and back, rounding to the nearest pixel; unchanged
    // while the grid has the logical size.
    Point ScalePointToBits(const Point& point) const;
    Rect ScaleRectToBits(const Rect& rect) const;
    Rect ScaleRectFromBits(const Rect& rect) const;
    void SetSharedTextureGroup(int group);
    // Loads the pixels again through the image library from the load request when the image has
    // none (a deferred or purged image), keeping the request; with commit the commit options are
    // applied. True when the image has data afterwards; false when there is no request or the
    // file no longer loads, leaving the image as it was.
    bool ReloadBits(bool commit);

    // The pixel grid: the pitch of a pixel row and the number of rows.
    int32_t GetBitsWidth() const { return bitsWidth != 0 ? bitsWidth : width; }
    int32_t GetBitsHeight() const { return bitsWidth != 0 ? bitsHeight : height; }
    // Pixels in the grid; 0 when either side is not positive.
    size_t PixelCount() const;

    // Builds an exact palette of width x height pixels in order of first appearance: indices gets
    // one byte per pixel, palette 256 entries (those not used hold a copy of entry 0). False when
    // more than 256 distinct values occur; count (may be null) receives the number of entries.
    static bool BuildExactPalette(const uint32_t* pixels, int width, int height, uint8_t* indices,
                                  uint32_t* palette, int* count);

    // 0xAARRGGBB pixels of the grid plus the guard word; empty when the image holds none.
    std::vector<uint32_t> bits;
    int32_t changeCount = 0;
    // The pixel grid's size when it differs from the logical size; 0, 0 otherwise.
    int32_t bitsWidth = 0;
    int32_t bitsHeight = 0;
    // Owned by the display back end.
    TextureData* textureData = nullptr;
    // 0x1 "minsubdivide", 0x8 "a8r8g8b8", 0x10 "genmipmap", 0x20000 "screenalign".
    uint32_t textureFlags = 0;
    // Above 0: the shared texture atlas group that takes the texture.
    int32_t sharedTextureGroup = 0;
    // 256 ARGB entries, or empty when the image is not palettised.
    std::vector<uint32_t> palette;
    // One palette index per pixel of the grid, or empty.
    std::vector<uint8_t> colorIndices;
    // The two flags below were set by SetTransparencyFlags and are not rescanned.
    bool transparencyForced = false;
    // Some pixel (or palette entry) has alpha 0.
    bool hasTransparency = false;
    // Some pixel (or palette entry) has alpha strictly between 0 and 255.
    bool hasAlpha = false;
    // Read by the display back end's native blitters only.
    uint8_t drawHint = 0;
    bool purgeRequested = false;
    bool purgeAllowed = true;
    bool palettizeRequested = false;
    // On a 16-bit display, native alphas below this become 0.
    int32_t minAlpha16 = 0;
    // Premultiplied copy in nativeFormat: one word per pixel, or 256 for a palettised image.
    std::vector<uint32_t> nativeBits;
    DisplayPixelFormat nativeFormat;
    std::vector<uint8_t> rlAlphaData;
    std::vector<uint8_t> rlAdditiveData;
    // GetAdditiveAddend's words, one per pixel of the grid, or empty.
    std::vector<uint32_t> additiveAddend;
    bool needsAlphaScan = false;
    ImageRegistry* app = nullptr;
    // How the pixels were loaded; present only while the pixels equal the loaded file. Never
    // changed once stored, so copies of the image share it.
    std::shared_ptr<const ImageLoadRequest> loadRequest;
    // From construction until destruction.
    bool registered = true;

private:
    // Blt's work for each part, the checks common to all parts taken once.
    void BlendParts(Image* image, const BlitPart* parts, size_t partCount, const Color& color, int drawMode);
    // Frees the run lengths of the alpha classes and the coverage form, which follow the alphas.
    void FreeAlphaForms();

    // GetCoverage's form; coverageState 0 not yet looked at, 1 made, 2 not a single colour.
    std::vector<uint8_t> coverageData;
    uint32_t coverageColour = 0;
    uint8_t coverageState = 0;

    // Horizontal and vertical lines are FillRect one pixel thick; false for any other line.
    bool FillStraightLine(double x1, double y1, double x2, double y2, const Color& color, int drawMode);
    // The grid becomes the logical size (negative sides count as 0).
    void SetGridSize(int newWidth, int newHeight);
    // The loaded file's pixels decoded again into pixels, which holds the grid's pixels and the
    // guard word; false, with pixels untouched, when the image has no load request or the file no
    // longer decodes to the grid's size.
    bool DecodeLoadedPixels(std::vector<uint32_t>& pixels) const;
    // The format of the application's display, for the native copy made by PurgeBits.
    DisplayPixelFormat ApplicationDisplayFormat() const;
    // The texture data's renderer frees it, when there is texture data left.
    void ReturnTextureToOwner();
    static Rect ScaleRect(const Rect& rect, float ratioX, float ratioY, int32_t limitX, int32_t limitY);

protected:
    // The start of every blit: marks the image drawn in this frame and answers it as a software
    // image, or null (nothing to draw) when there is no image or it is not a MemoryImage.
    static MemoryImage* BlitSource(Image* image);

    // Frees the memory, not just the contents.
    template <typename T>
    static void FreeBuffer(std::vector<T>& buffer)
    {
        std::vector<T>().swap(buffer);
    }
};

// The rasteriser's strip drawer (TriFill.h) with a software image as the texture: the image's
// bits are committed first, then read from its index form where it has one, else from its 32-bit
// pixels, which are made only when a triangle is left to draw (and may throw std::bad_alloc).
// bits, pitch and formatCode describe the destination as TriFillTarget does.
void TriFillDrawStrip(const TriFillVertex* vertices, int32_t count, MemoryImage* texture, const Color& colour,
                      int32_t drawMode, const Rect& clip, void* bits, int32_t pitch, int32_t formatCode,
                      bool bilinear, bool perVertexColours);

// Words for a pixel buffer of pixelCount pixels and its guard word; throws std::bad_alloc when the
// buffer's byte size would not fit 32 bits.
size_t CheckedPixelWords(size_t pixelCount);

// Recoloured copy of the source with the offsets added to hue, saturation and lightness (0..255
// scales; a hue offset wraps around the colour circle). A palettised source gives a palettised
// copy.
std::unique_ptr<MemoryImage> CreateHSLShiftedImage(MemoryImage& source, int hueOffset, int saturationOffset,
                                                   int lightnessOffset);
// Converts count ARGB colours; the alpha byte passes through.
void ShiftHSL(const uint32_t* source, uint32_t* target, size_t count, int hueOffset, int saturationOffset,
              int lightnessOffset);

// The colour of logical pixel (x, y) of the image; 0 outside the image. An image held only as its
// native copy answers from it, without making its 32-bit pixels again.
uint32_t GetImagePixel(MemoryImage& image, int x, int y);

// The bounds of the pixels of the part (cut to the image) that are not wholly transparent, an
// empty rectangle when it shows none; nothing when the image holds no 32-bit pixels on its
// logical grid to read.
std::optional<Rect> GetOpaqueBounds(MemoryImage& image, const Rect& part);

} // namespace Vorn
