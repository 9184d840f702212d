#pragma once

#include "VornAppFramework/base/Rect.h"
#include "VornAppFramework/display/X3DInterface.h"
#include "VornAppFramework/graphics/MemoryImage.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Vorn {

class X3DInterfaceImpl;

// Texture format ids; SupportedTextureFormats is a bit set of them.
constexpr int32_t TextureFormatA8R8G8B8 = 1;
constexpr int32_t TextureFormatA4R4G4B4 = 2;
constexpr int32_t TextureFormatR5G6B5 = 4;
constexpr int32_t TextureFormatPalette8 = 8;

// Bits of MemoryImage::textureFlags that decide how an image becomes textures.
constexpr uint32_t TextureFlagExactPow2 = 0x1;
constexpr uint32_t TextureFlagPieces64 = 0x2;
constexpr uint32_t TextureFlagPrefer4444 = 0x4;
constexpr uint32_t TextureFlagNo565 = 0x8;
constexpr uint32_t TextureFlagMipmapped = 0x10;
constexpr uint32_t TextureFlagNoBits = 0x20;
constexpr uint32_t TextureFlagForcePow2 = 0x40;
constexpr uint32_t TextureFlagSnap = 0x20000;

// The device's texture limits, written by the device back end when it initialises (before that
// the sizes are 64 and the aspect ratio 1). Main thread only.
extern int32_t SupportedTextureFormats;
extern int32_t MinTextureWidth;
extern int32_t MinTextureHeight;
extern int32_t MaxTextureWidth;
extern int32_t MaxTextureHeight;
extern int32_t MaxTextureAspectRatio;
extern bool Pow2TexturesRequired;
// A developer switch: let non-power-of-two devices have pieces of any size.
extern bool AllowNonPow2;

// Maxima above 1024 become 1024, minima below 1 become 1.
void ClampTextureLimits();
// The smallest power of two at least n; 1 for n of 1 or less.
int32_t NextPowerOfTwo(int32_t n);
// A power of two for a length n: the next one up unless that wastes 64 texels or more, in which
// case smaller ones are tried while the remainder they leave still fits its own piece with less
// waste. Never below 64 through that rule.
int32_t PieceSizeForLength(int32_t n);
// The size of a piece for a width and height under the device limits; edge pieces of a
// power-of-two device get exact powers of two.
void ChoosePieceSize(int32_t& width, int32_t& height, bool edge, bool pow2, uint32_t flags);
// Bytes of one texel of a format.
int32_t TextureFormatBytes(int32_t format);

// A device palette for 8-bit textures; the back end derives from it.
class X3DTexturePalette {
public:
    virtual ~X3DTexturePalette() = default;
};

// One device texture of an image's texture data; the back end derives from it and adds the
// device texture.
class X3DTextureDataPiece {
public:
    X3DTextureDataPiece() = default;
    virtual ~X3DTextureDataPiece() = default;
    X3DTextureDataPiece(const X3DTextureDataPiece&) = delete;
    X3DTextureDataPiece& operator=(const X3DTextureDataPiece&) = delete;

    virtual bool Create(X3DInterfaceImpl* renderer, int32_t textureWidth, int32_t textureHeight, int32_t format,
                        X3DTexturePalette* palette, bool mipmapped) = 0;
    // Fills the piece from the image's pixels at (x, y): lock, copy, unlock, mipmaps. False when
    // the piece could not be locked, so nothing was written.
    virtual bool Upload(X3DInterfaceImpl* renderer, MemoryImage* image, int32_t x, int32_t y, int32_t pieceWidth,
                        int32_t pieceHeight, int32_t format);
    virtual void GenerateMipmaps(X3DInterfaceImpl* renderer, MemoryImage* image);
    // The whole texture for reading, or null when it cannot be read; pitch in bytes.
    virtual uint8_t* LockForRead(X3DInterfaceImpl* renderer, int32_t& pitch);
    virtual void UnlockAfterRead(X3DInterfaceImpl* renderer);
    // 256 ARGB entries of the palette, or empty when it cannot be read.
    virtual std::vector<uint32_t> ReadPalette(X3DTexturePalette* palette);
    // The rectangle's texels for writing, or null; pitch in bytes.
    virtual uint8_t* Lock(X3DInterfaceImpl* renderer, int32_t& pitch, const Rect& rect, int32_t flags) = 0;
    virtual void Unlock(X3DInterfaceImpl* renderer, const Rect& rect, int32_t flags) = 0;

    // The piece's top-left texel in the image.
    int32_t x = 0;
    int32_t y = 0;
    // The device texture's size.
    int32_t width = 0;
    int32_t height = 0;
    // False after an upload that could not write its texels: the next refresh tries again.
    bool filled = false;
};

// Copies the image's texels from (x, y) into a locked piece of the given size and format. A
// piece reaching past the image repeats the last column once to the right and the last row once
// below, so that filtering at the edge reads the edge.
void CopyImageToTexels(MemoryImage* image, int32_t x, int32_t y, int32_t pieceWidth, int32_t pieceHeight,
                       int32_t format, uint8_t* texels, int32_t pitch);

// An image's pixels as a grid of device textures ("pieces"), and how drawing walks it. Made by the
// renderer on the image's first textured draw and deleted with the image; memSize, changeCount
// and pixelFormat (0 for no usable texture) are the base's.
class X3DTextureData : public TextureData {
public:
    X3DTextureData() = default;
    ~X3DTextureData() override;

    // Brings the texture up to date with the image; uploads only when the image's pixels, size,
    // format choice or flags changed (or a piece is still unfilled).
    void Refresh(MemoryImage* image, X3DInterfaceImpl* renderer);
    void Update(MemoryImage* image, X3DInterfaceImpl* renderer);

    virtual void Release();
    virtual void CreatePieces(X3DInterfaceImpl* renderer, MemoryImage* image);
    virtual int32_t GetSupportedFormats() const;
    // The piece holding texel (x, y); w and h are cut to the part inside it, and (ua, va) to
    // (ub, vb) are that part's texture coordinates. Null outside the grid.
    virtual X3DTextureDataPiece* GetPiece(int32_t x, int32_t y, int32_t& w, int32_t& h, float& ua, float& va,
                                          float& ub, float& vb);
    // The piece of grid cell (column, row); the vertices' texture coordinates, given in grid
    // units, are made relative to it. (ua, va) to (ub, vb) is the piece's valid range. Null
    // outside the grid.
    virtual X3DTextureDataPiece* GetCellPiece(int32_t column, int32_t row, X3DVertex* vertices, int32_t count,
                                              float& ua, float& va, float& ub, float& vb);

    // Drawing walks (the renderer has bound nothing yet; each quad goes to its batch).
    void Blt(X3DInterfaceImpl* renderer, MemoryImage* image, float x, float y, const Rect& srcRect,
             const Color& color);
    // srcRect in texels.
    void StretchBltF(X3DInterfaceImpl* renderer, const FRect& destRect, const Rect& srcRect, const Color& color);
    void BltTransformed(X3DInterfaceImpl* renderer, const Matrix3& matrix, const Rect& srcRect, const Color& color,
                        const Rect* clipRect, float x, float y, bool center);
    void DrawTriangles(X3DInterfaceImpl* renderer, const TriFillVertex (*triangles)[3], int32_t count,
                       const Color& color, float tx, float ty, const Rect* clipRect);

    int32_t textureWidth = 0;
    int32_t textureHeight = 0;
    int32_t columns = 0;
    int32_t rows = 0;
    // The grid step.
    int32_t pieceWidth = 64;
    int32_t pieceHeight = 64;
    // Texels (CreatePieces), bytes once the format is known.
    int64_t memory = 0;
    float gridScaleU = 0.0f;
    float gridScaleV = 0.0f;
    uint32_t flags = 0;
    // Row by row.
    std::vector<std::shared_ptr<X3DTextureDataPiece>> pieces;
    std::shared_ptr<X3DTexturePalette> palette;
    // The texture's size differs from the reported one by these ratios.
    bool scaled = false;
    float scaleX = 1.0f;
    float scaleY = 1.0f;

protected:
    // The source as a texel rectangle of the whole texture, false when nothing is left.
    bool SourceToTexels(const Rect& srcRect, Rect& texels) const;
    // Walks the texel rectangle piece by piece; each part's screen quad is (x0, y0) plus its
    // texel offset times the scale.
    void EmitPieces(X3DInterfaceImpl* renderer, const Rect& texels, float x0, float y0, float stepX, float stepY,
                    uint32_t diffuse);
};

// ModulateColor(a, b): b when a is 0, a when b is opaque white, else each channel a · b / 256.
uint32_t ModulateColor(uint32_t a, uint32_t b);

} // namespace Vorn
