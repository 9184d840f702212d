/*
 * Places small images in cells of shared 1024 by 1024 textures instead of giving each one its own.
 * CreatePieces takes cells from the first atlas of the image's group that has enough free ones, or
 * registers a new atlas; X3DTextureData::Update then calls Upload on each cell, which writes into
 * the atlas's texture. The lookups return that texture with coordinates moved into the cell.
 * Release and the destructor give the cells back. While the atlas member is null, the lookups pass
 * on to the base class.
 */
#include "VornAppFramework/display/X3DSharedTexture.h"

#include "VornAppFramework/display/X3DInterfaceImpl.h"

#include <algorithm>
#include <cstring>

namespace Vorn {

namespace {

constexpr float AtlasUsableExtent = static_cast<float>(AtlasUsableCellSize) / static_cast<float>(AtlasSize);

} // namespace

bool SetupSharedTextureGeometry()
{
    // ClampTextureLimits caps both maxima at 1024, so raising AtlasSize alone would make this
    // false on every device whose limits were clamped.
    return MaxTextureWidth >= AtlasSize && MaxTextureHeight >= AtlasSize;
}

int32_t SharedTextureCellCount(int32_t width, int32_t height, int32_t& columns, int32_t& rows)
{
    // 30 pixels take one cell and 31 take two: (31 + 29) / 30 = 2. Zero gives 29 / 30 = 0, and
    // negative sizes are held at 0.
    columns = std::max(0, (width + AtlasUsableCellSize - 1) / AtlasUsableCellSize);
    rows = std::max(0, (height + AtlasUsableCellSize - 1) / AtlasUsableCellSize);
    return columns * rows;
}

X3DSharedTexturePiece::X3DSharedTexturePiece(X3DSharedTexture* owner, int32_t cellLeft, int32_t cellTop)
    : atlas(owner),
      cellX(cellLeft),
      cellY(cellTop),
      cellU(static_cast<float>(cellLeft + 1) / static_cast<float>(AtlasSize)),
      cellV(static_cast<float>(cellTop + 1) / static_cast<float>(AtlasSize))
{
    width = AtlasUsableCellSize;
    height = AtlasUsableCellSize;
}

// The atlas's texture exists since Init, so there is nothing to make; true lets Update go on to
// Upload.
bool X3DSharedTexturePiece::Create(X3DInterfaceImpl*, int32_t, int32_t, int32_t, X3DTexturePalette*, bool)
{
    return true;
}

bool X3DSharedTexturePiece::Upload(X3DInterfaceImpl* renderer, MemoryImage* image, int32_t imageX, int32_t imageY,
                                   int32_t, int32_t, int32_t)
{
    x = imageX;
    y = imageY;
    // The pixels come from the image's grid, which may be smaller than its reported size.
    const int32_t visibleWidth =
        std::min({ image->width - imageX, image->GetTextureWidth() - imageX, AtlasUsableCellSize });
    // In a 70-pixel-high image the third row of cells starts at 60, so min(10, 10, 30) = 10 rows
    // are copied if the grid is as high.
    const int32_t visibleHeight =
        std::min({ image->height - imageY, image->GetTextureHeight() - imageY, AtlasUsableCellSize });
    // Having nothing to write counts as done: true marks the piece filled, so Refresh does not try
    // it again.
    if (visibleWidth <= 0 || visibleHeight <= 0 || atlas == nullptr || !atlas->texture)
        return true;
    const Rect cell(cellX, cellY, AtlasCellSize, AtlasCellSize);
    int32_t pitch = 0;
    uint8_t* texels = atlas->texture->Lock(renderer, pitch, cell, 2);
    if (texels == nullptr)
        return false;
    const bool indexed = !image->colorIndices.empty() && image->palette.size() >= 256;
    const uint32_t* bits = indexed ? nullptr : image->GetBits();
    const size_t gridWidth = static_cast<size_t>(image->GetBitsWidth());
    const auto pixel = [&](int32_t column, int32_t row) {
        const size_t index = static_cast<size_t>(imageY + row) * gridWidth + static_cast<size_t>(imageX + column);
        if (indexed)
            return index < image->colorIndices.size() ? image->palette[image->colorIndices[index]] : 0u;
        return index < image->PixelCount() ? bits[index] : 0u;
    };
    const auto store = [](uint8_t* at, uint32_t value) { std::memcpy(at, &value, sizeof value); };
    for (int32_t row = 0; row < visibleHeight; ++row) {
        uint8_t* out = texels + static_cast<ptrdiff_t>(row + 1) * pitch;
        // The left border repeats column 0. The right one follows the last visible column: with 10
        // visible, texel 11 repeats pixel 9.
        store(out, pixel(0, row));
        for (int32_t column = 0; column < visibleWidth; ++column)
            store(out + (column + 1) * 4, pixel(column, row));
        store(out + (visibleWidth + 1) * 4, pixel(visibleWidth - 1, row));
    }
    // The top and bottom borders copy whole finished rows, so they must come after the loop; that
    // way the corners are filled too.
    std::memcpy(texels, texels + pitch, AtlasCellSize * 4);
    std::memcpy(texels + static_cast<ptrdiff_t>(visibleHeight + 1) * pitch,
                texels + static_cast<ptrdiff_t>(visibleHeight) * pitch, AtlasCellSize * 4);
    atlas->texture->Unlock(renderer, cell, 2);
    return true;
}

// Upload locks the atlas's texture itself, so a cell offers no texels of its own.
uint8_t* X3DSharedTexturePiece::Lock(X3DInterfaceImpl*, int32_t&, const Rect&, int32_t)
{
    return nullptr;
}

void X3DSharedTexturePiece::Unlock(X3DInterfaceImpl*, const Rect&, int32_t) {}

bool X3DSharedTexture::Init(X3DInterfaceImpl* renderer)
{
    freeCells.clear();
    auto made = renderer->CreateTexturePiece();
    if (!made->Create(renderer, AtlasSize, AtlasSize, TextureFormatA8R8G8B8, nullptr, false))
        return false;
    made->width = AtlasSize;
    made->height = AtlasSize;
    // Only the cells are uploaded, so the atlas's texture as a whole counts as filled from the
    // start.
    made->filled = true;
    texture = std::move(made);
    // Each cell keeps a plain pointer to this atlas, which therefore must not move; CreatePieces
    // makes it with make_shared, so its address stays fixed.
    for (int32_t cellY = 0; cellY < AtlasSize; cellY += AtlasCellSize) {
        for (int32_t cellX = 0; cellX < AtlasSize; cellX += AtlasCellSize)
            freeCells.push_back(std::make_shared<X3DSharedTexturePiece>(this, cellX, cellY));
    }
    return true;
}

X3DSharedTextureData::~X3DSharedTextureData()
{
    ReturnCells();
}

// The cast holds because a set atlas means that pieces contains only its cells. Resetting the
// atlas makes a second call do nothing, as when the destructor follows Release.
void X3DSharedTextureData::ReturnCells()
{
    if (!atlas)
        return;
    for (auto& piece : pieces)
        atlas->freeCells.push_back(std::static_pointer_cast<X3DSharedTexturePiece>(piece));
    pieces.clear();
    atlas.reset();
}

void X3DSharedTextureData::Release()
{
    // The cells must go back first: the base clears pieces, and the atlas would lose them.
    ReturnCells();
    X3DTextureData::Release();
}

void X3DSharedTextureData::CreatePieces(X3DInterfaceImpl* renderer, MemoryImage* image)
{
    const int32_t cells = SharedTextureCellCount(image->width, image->height, columns, rows);
    ReturnCells();
    pieces.clear();
    // The limit is 1024 * 3 / 4 = 768 cells. An 800 x 800 image needs 27 * 27 = 729 and fits; 1024
    // x 1024 needs 35 * 35 = 1225 and does not.
    if (cells > AtlasMaxCellsPerImage || cells <= 0) {
        X3DTextureData::CreatePieces(renderer, image);
        return;
    }
    const int32_t group = image->sharedTextureGroup;
    std::shared_ptr<X3DSharedTexture> chosen;
    const auto range = renderer->sharedTextureRegistry.equal_range(group);
    for (auto it = range.first; it != range.second; ++it) {
        // All cells must come from one atlas, because the lookups return a single texture for the
        // whole image.
        if (static_cast<int32_t>(it->second->freeCells.size()) >= cells) {
            chosen = it->second;
            break;
        }
    }
    if (!chosen) {
        auto made = std::make_shared<X3DSharedTexture>();
        // An atlas whose texture cannot be made serves nobody: the image gets textures of its
        // own and no empty atlas stays registered.
        if (!made->Init(renderer)) {
            X3DTextureData::CreatePieces(renderer, image);
            return;
        }
        renderer->sharedTextureRegistry.emplace(group, made);
        chosen = std::move(made);
    }
    atlas = chosen;
    pieceWidth = AtlasUsableCellSize;
    pieceHeight = AtlasUsableCellSize;
    // Grid units count cells of the reported size: 70 pixels give 70 / 30 = 2.33, a third of the
    // way into column 2.
    gridScaleU = static_cast<float>(image->width) / static_cast<float>(AtlasUsableCellSize);
    gridScaleV = static_cast<float>(image->height) / static_cast<float>(AtlasUsableCellSize);
    memory = 0;
    pieces.reserve(static_cast<size_t>(cells));
    // The cells need not be neighbours in the atlas; their order in pieces alone gives their place
    // in the image.
    for (int32_t i = 0; i < cells; ++i) {
        pieces.push_back(atlas->freeCells.front());
        atlas->freeCells.pop_front();
    }
}

int32_t X3DSharedTextureData::GetSupportedFormats() const
{
    // Upload writes four bytes per texel, so Update must not be offered another format.
    return TextureFormatA8R8G8B8;
}

X3DSharedTexturePiece* X3DSharedTextureData::Cell(int32_t column, int32_t row) const
{
    if (column < 0 || row < 0 || column >= columns || row >= rows)
        return nullptr;
    return static_cast<X3DSharedTexturePiece*>(pieces[static_cast<size_t>(row * columns + column)].get());
}

X3DTextureDataPiece* X3DSharedTextureData::GetPiece(int32_t x, int32_t y, int32_t& w, int32_t& h, float& ua,
                                                    float& va, float& ub, float& vb)
{
    if (!atlas)
        return X3DTextureData::GetPiece(x, y, w, h, ua, va, ub, vb);
    // Division rounds toward zero, so x = -5 would otherwise land in column 0.
    if (x < 0 || y < 0)
        return nullptr;
    const X3DSharedTexturePiece* cell = Cell(x / AtlasUsableCellSize, y / AtlasUsableCellSize);
    if (cell == nullptr)
        return nullptr;
    const int32_t lx = x % AtlasUsableCellSize;
    const int32_t ly = y % AtlasUsableCellSize;
    // For x = 65 and w = 40, column 2 is hit at lx = 5 and w becomes 30 - 5 = 25. The added 1
    // below skips the border.
    w = std::min(lx + w, AtlasUsableCellSize) - lx;
    h = std::min(ly + h, AtlasUsableCellSize) - ly;
    const auto size = static_cast<float>(AtlasSize);
    ua = static_cast<float>(cell->cellX + 1 + lx) / size;
    va = static_cast<float>(cell->cellY + 1 + ly) / size;
    ub = static_cast<float>(cell->cellX + 1 + lx + w) / size;
    vb = static_cast<float>(cell->cellY + 1 + ly + h) / size;
    return atlas->texture.get();
}

X3DTextureDataPiece* X3DSharedTextureData::GetCellPiece(int32_t column, int32_t row, X3DVertex* vertices,
                                                        int32_t count, float& ua, float& va, float& ub, float& vb)
{
    if (!atlas)
        return X3DTextureData::GetCellPiece(column, row, vertices, count, ua, va, ub, vb);
    const X3DSharedTexturePiece* cell = Cell(column, row);
    if (cell == nullptr)
        return nullptr;
    ua = cell->cellU;
    va = cell->cellV;
    ub = cell->cellU + AtlasUsableExtent;
    vb = cell->cellV + AtlasUsableExtent;
    for (int32_t i = 0; i < count; ++i) {
        // Takes the cell's column off and shrinks the rest to the usable part: u = 2.5 in column 2
        // becomes cellU + 0.5 * 30 / 1024.
        vertices[i].u = (vertices[i].u - static_cast<float>(column)) * AtlasUsableExtent + cell->cellU;
        vertices[i].v = (vertices[i].v - static_cast<float>(row)) * AtlasUsableExtent + cell->cellV;
    }
    return atlas->texture.get();
}

} // namespace Vorn
