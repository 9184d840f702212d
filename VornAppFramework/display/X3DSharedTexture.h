#pragma once

#include "VornAppFramework/display/X3DTextureData.h"

#include <cstdint>
#include <deque>
#include <memory>

namespace Vorn {

class X3DSharedTexture;

// Atlas geometry: a 1024 x 1024 A8R8G8B8 texture of 32 x 32 cells, each holding 30 x 30 image
// pixels inside a one-pixel border that repeats the edge, so that filtering never reads a
// neighbour's pixels.
constexpr int32_t AtlasSize = 1024;
constexpr int32_t AtlasCellSize = 32;
constexpr int32_t AtlasCellsPerRow = AtlasSize / AtlasCellSize;
constexpr int32_t AtlasCellCount = AtlasCellsPerRow * AtlasCellsPerRow;
constexpr int32_t AtlasUsableCellSize = AtlasCellSize - 2;
// Images needing more cells than this get textures of their own.
constexpr int32_t AtlasMaxCellsPerImage = AtlasCellCount * 3 / 4;

// True when the device's textures are large enough for atlases.
bool SetupSharedTextureGeometry();
// Cells an image of the given reported size takes: its size in 30-pixel steps, rounded up.
int32_t SharedTextureCellCount(int32_t width, int32_t height, int32_t& columns, int32_t& rows);

// One cell of an atlas, as an image's piece. It has no device texture of its own: drawing binds
// the atlas's texture.
class X3DSharedTexturePiece : public X3DTextureDataPiece {
public:
    X3DSharedTexturePiece(X3DSharedTexture* owner, int32_t cellLeft, int32_t cellTop);

    bool Create(X3DInterfaceImpl* renderer, int32_t textureWidth, int32_t textureHeight, int32_t format,
                X3DTexturePalette* palette, bool mipmapped) override;
    // Writes the cell with its border into the atlas; false when the atlas could not be locked.
    bool Upload(X3DInterfaceImpl* renderer, MemoryImage* image, int32_t imageX, int32_t imageY, int32_t pieceWidth,
                int32_t pieceHeight, int32_t format) override;
    uint8_t* Lock(X3DInterfaceImpl* renderer, int32_t& pitch, const Rect& rect, int32_t flags) override;
    void Unlock(X3DInterfaceImpl* renderer, const Rect& rect, int32_t flags) override;

    // Not owned: the image's data keeps the atlas alive.
    X3DSharedTexture* atlas = nullptr;
    // The cell's pixel position in the atlas.
    int32_t cellX = 0;
    int32_t cellY = 0;
    // Texture coordinates of the cell's first usable texel.
    float cellU = 0.0f;
    float cellV = 0.0f;
};

// One atlas texture and its free cells.
class X3DSharedTexture {
public:
    // Makes the atlas texture and lists all its cells as free; false, with no cells, when the
    // texture cannot be made.
    bool Init(X3DInterfaceImpl* renderer);

    std::shared_ptr<X3DTextureDataPiece> texture;
    // Taken from the front, given back at the end.
    std::deque<std::shared_ptr<X3DSharedTexturePiece>> freeCells;
};

// Texture data of an image that lives in cells of its group's atlas; an image too large for an
// atlas, or one whose atlas could not be made, falls back to textures of its own.
class X3DSharedTextureData : public X3DTextureData {
public:
    ~X3DSharedTextureData() override;

    void Release() override;
    void CreatePieces(X3DInterfaceImpl* renderer, MemoryImage* image) override;
    int32_t GetSupportedFormats() const override;
    X3DTextureDataPiece* GetPiece(int32_t x, int32_t y, int32_t& w, int32_t& h, float& ua, float& va, float& ub,
                                  float& vb) override;
    X3DTextureDataPiece* GetCellPiece(int32_t column, int32_t row, X3DVertex* vertices, int32_t count, float& ua,
                                      float& va, float& ub, float& vb) override;

    // Null when the image has textures of its own.
    std::shared_ptr<X3DSharedTexture> atlas;

private:
    X3DSharedTexturePiece* Cell(int32_t column, int32_t row) const;
    void ReturnCells();
};

} // namespace Vorn
