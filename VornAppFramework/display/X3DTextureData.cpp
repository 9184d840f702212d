/*
 * Splits an image into a grid of device textures and keeps them in step with its pixels. Refresh
 * leaves an unchanged image alone, apart from retrying unfilled pieces, and otherwise calls
 * Update, which picks a format, rebuilds the grid through the virtual CreatePieces if needed, and
 * uploads each piece. GetPiece and GetCellPiece then turn texel or grid positions into a piece and
 * its texture coordinates. The global limits shape formats and piece sizes, so they must be set
 * before the first Update.
 */
#include "VornAppFramework/display/X3DTextureData.h"

#include "VornAppFramework/display/X3DInterfaceImpl.h"

#include <algorithm>
#include <cstring>

namespace Vorn {

// Update writes this too: it removes the palette bit when a palette cannot be made, so later
// updates that read it stop asking for one.
int32_t SupportedTextureFormats = TextureFormatA8R8G8B8;
int32_t MinTextureWidth = 64;
int32_t MinTextureHeight = 64;
int32_t MaxTextureWidth = 64;
int32_t MaxTextureHeight = 64;
int32_t MaxTextureAspectRatio = 1;
bool Pow2TexturesRequired = true;
bool AllowNonPow2 = false;

void ClampTextureLimits()
{
    // The cap equals AtlasSize, so a device with larger textures still passes
    // SetupSharedTextureGeometry.
    MaxTextureWidth = std::min(MaxTextureWidth, 1024);
    MaxTextureHeight = std::min(MaxTextureHeight, 1024);
    MinTextureWidth = std::max(MinTextureWidth, 1);
    MinTextureHeight = std::max(MinTextureHeight, 1);
}

int32_t NextPowerOfTwo(int32_t n)
{
    int32_t p = 1;
    // The second test stops p at 2^30, since one more shift would leave the int32_t range; for a
    // larger n the result is therefore smaller than n.
    while (p < n && p < (1 << 30))
        p <<= 1;
    return p;
}

// For n = 400, 512 wastes 112. 256 leaves 144, which needs 256 and wastes 112 again; 128 leaves
// 16, which fits exactly, so the result is 128. A remainder of 0 also ends the search, as
// NextPowerOfTwo(0) is 1.
int32_t PieceSizeForLength(int32_t n)
{
    int32_t p = NextPowerOfTwo(n);
    if (p - n < 64)
        return p;
    while (p > 64) {
        p /= 2;
        const int32_t remainder = n % p;
        if (NextPowerOfTwo(remainder) - remainder < 64)
            break;
    }
    return p;
}

void ChoosePieceSize(int32_t& width, int32_t& height, bool edge, bool pow2, uint32_t flags)
{
    // This flag goes before everything else: neither the device limits nor the aspect ratio is
    // applied.
    if ((flags & TextureFlagPieces64) != 0) {
        width = 64;
        height = 64;
        return;
    }
    const auto side = [&](int32_t length, int32_t maximum) {
        if (!pow2)
            return std::min(length, maximum);
        if (length >= maximum)
            return maximum;
        // An edge piece rounds straight up, because it covers only what the full pieces left and
        // is not split again.
        return edge || (flags & TextureFlagExactPow2) != 0 ? NextPowerOfTwo(length) : PieceSizeForLength(length);
    };
    // A piece is never empty, whatever the device reported: an empty one would divide by zero
    // in the grid and never meet the aspect ratio.
    width = std::max({ side(width, MaxTextureWidth), MinTextureWidth, 1 });
    height = std::max({ side(height, MaxTextureHeight), MinTextureHeight, 1 });
    // A ratio below 1 would never be met; the device limits keep it at 1 or more.
    const int64_t ratio = std::max(MaxTextureAspectRatio, 1);
    // Doubling the shorter side keeps powers of two: 256 x 16 at a ratio of 8 becomes 256 x 32.
    // The 64-bit ratio keeps the product from overflowing.
    if (height < width) {
        while (ratio * height < width)
            height *= 2;
    } else if (width < height) {
        while (ratio * width < height)
            width *= 2;
    }
}

// These sizes must match what StoreTexel writes, since CopyImageToTexels steps by them.
int32_t TextureFormatBytes(int32_t format)
{
    switch (format) {
    case TextureFormatA4R4G4B4:
    case TextureFormatR5G6B5:
        return 2;
    case TextureFormatPalette8:
        return 1;
    default:
        return 4;
    }
}

// The image position passed in is ignored in favour of the members x and y, so Update must set
// those before the first upload.
bool X3DTextureDataPiece::Upload(X3DInterfaceImpl* renderer, MemoryImage* image, int32_t, int32_t,
                                 int32_t pieceWidth, int32_t pieceHeight, int32_t format)
{
    const Rect whole(0, 0, pieceWidth, pieceHeight);
    int32_t pitch = 0;
    uint8_t* texels = Lock(renderer, pitch, whole, 2);
    if (texels == nullptr)
        return false;
    CopyImageToTexels(image, x, y, pieceWidth, pieceHeight, format, texels, pitch);
    Unlock(renderer, whole, 2);
    // The smaller levels derive from the texels just written, so this waits until they are
    // unlocked.
    GenerateMipmaps(renderer, image);
    return true;
}

void X3DTextureDataPiece::GenerateMipmaps(X3DInterfaceImpl*, MemoryImage*) {}

uint8_t* X3DTextureDataPiece::LockForRead(X3DInterfaceImpl*, int32_t&)
{
    return nullptr;
}

void X3DTextureDataPiece::UnlockAfterRead(X3DInterfaceImpl*) {}

std::vector<uint32_t> X3DTextureDataPiece::ReadPalette(X3DTexturePalette*)
{
    return {};
}

namespace {

void StoreTexel(uint8_t* at, uint32_t argb, int32_t format)
{
    switch (format) {
    case TextureFormatA4R4G4B4: {
        // Keeps the top four bits of each channel: 0xFF804020 becomes 0xF842.
        const auto texel = static_cast<uint16_t>(((argb >> 16) & 0xF000) | ((argb >> 12) & 0x0F00) |
                                                 ((argb >> 8) & 0x00F0) | ((argb >> 4) & 0x000F));
        std::memcpy(at, &texel, sizeof texel);
        break;
    }
    case TextureFormatR5G6B5: {
        // Keeps 5, 6 and 5 bits and drops alpha: 0xFF804020 becomes 0x8204. Update therefore picks
        // this format only for images without alpha or transparency.
        const auto texel =
            static_cast<uint16_t>(((argb >> 8) & 0xF800) | ((argb >> 5) & 0x07E0) | ((argb >> 3) & 0x001F));
        std::memcpy(at, &texel, sizeof texel);
        break;
    }
    // Here the value is already a palette index, not a colour.
    case TextureFormatPalette8:
        *at = static_cast<uint8_t>(argb);
        break;
    default:
        std::memcpy(at, &argb, sizeof argb);
        break;
    }
}

} // namespace

void CopyImageToTexels(MemoryImage* image, int32_t x, int32_t y, int32_t pieceWidth, int32_t pieceHeight,
                       int32_t format, uint8_t* texels, int32_t pitch)
{
    const int32_t visibleWidth = std::min(image->GetTextureWidth() - x, pieceWidth);
    const int32_t visibleHeight = std::min(image->GetTextureHeight() - y, pieceHeight);
    // Returns with nothing written; Upload still reports success, so such a piece is not retried.
    if (visibleWidth <= 0 || visibleHeight <= 0 || x < 0 || y < 0)
        return;
    // At least 256 entries are required, so that any byte-sized index finds a colour.
    const bool indexed = !image->colorIndices.empty() && image->palette.size() >= 256;
    const uint32_t* bits = indexed ? nullptr : image->GetBits();
    const int32_t gridWidth = image->GetBitsWidth();
    const size_t available = indexed ? image->colorIndices.size() : image->PixelCount();
    const int32_t bytes = TextureFormatBytes(format);
    for (int32_t row = 0; row < visibleHeight; ++row) {
        uint8_t* out = texels + static_cast<ptrdiff_t>(row) * pitch;
        const size_t start = static_cast<size_t>(y + row) * static_cast<size_t>(gridWidth) + static_cast<size_t>(x);
        // Declared outside the column loop so that the last texel is still at hand for the repeat
        // to its right.
        uint32_t value = 0;
        for (int32_t column = 0; column < visibleWidth; ++column) {
            const size_t index = start + static_cast<size_t>(column);
            // A position past the stored pixels reads as 0 instead of running off the buffer.
            if (index >= available)
                value = 0;
            else if (!indexed)
                value = bits[index];
            else if (format == TextureFormatPalette8)
                value = image->colorIndices[index];
            else
                value = image->palette[image->colorIndices[index]];
            StoreTexel(out + column * bytes, value, format);
        }
        // With 100 visible columns in a 128-wide piece, texel 100 repeats column 99; those after
        // it are not written.
        if (visibleWidth < pieceWidth)
            StoreTexel(out + visibleWidth * bytes, value, format);
    }
    if (visibleHeight < pieceHeight) {
        // The extra column is included so that the corner below and to the right is filled too,
        // but never past the piece's width.
        const int32_t copied = std::min(visibleWidth + 1, pieceWidth) * bytes;
        uint8_t* last = texels + static_cast<ptrdiff_t>(visibleHeight - 1) * pitch;
        std::memcpy(last + pitch, last, static_cast<size_t>(copied));
    }
}

X3DTextureData::~X3DTextureData() = default;

// Leaving pieces empty makes the next Update build the grid again, whatever else matches.
void X3DTextureData::Release()
{
    pieces.clear();
    memory = 0;
    memSize = 0;
    palette.reset();
}

int32_t X3DTextureData::GetSupportedFormats() const
{
    return SupportedTextureFormats;
}

void X3DTextureData::CreatePieces(X3DInterfaceImpl* renderer, MemoryImage* image)
{
    const int32_t w = image->GetTextureWidth();
    const int32_t h = image->GetTextureHeight();
    const uint32_t imageFlags = image->textureFlags;
    // Pieces of any size need both a device without the power-of-two rule and the developer
    // switch, and the image can still refuse them.
    const bool pow2 = Pow2TexturesRequired || !AllowNonPow2 || (imageFlags & TextureFlagForcePow2) != 0;
    pieces.clear();
    memory = 0;
    columns = 0;
    rows = 0;
    // The grid stays at 0 x 0, so Update's loops have nothing to create or upload.
    if (w <= 0 || h <= 0)
        return;

    int32_t pw = w;
    int32_t ph = h;
    // With wide enough limits, a 300 x 200 image gets 256 x 256 as its full piece: 300 would waste
    // 212 in 512, while 200 wastes only 56 in 256.
    ChoosePieceSize(pw, ph, false, pow2, imageFlags);
    pieceWidth = pw;
    pieceHeight = ph;

    int32_t rw = pw;
    int32_t rh = ph;
    // In that example 300 % 256 = 44 remains, so the right column is 64 wide, or wider if the
    // aspect ratio demands it.
    if (w % pw > 0) {
        rw = w % pw;
        ChoosePieceSize(rw, rh, true, pow2, imageFlags);
    }
    int32_t bw = pw;
    int32_t bh = ph;
    if (h % ph > 0) {
        bh = h % ph;
        ChoosePieceSize(bw, bh, true, pow2, imageFlags);
    }
    // The corner joins the right column's width to the bottom row's height, a pairing that may
    // break the aspect ratio, so it is chosen again.
    int32_t cw = rw;
    int32_t ch = bh;
    ChoosePieceSize(cw, ch, true, pow2, imageFlags);

    columns = (w + pw - 1) / pw;
    rows = (h + ph - 1) / ph;
    pieces.clear();
    pieces.reserve(static_cast<size_t>(columns) * static_cast<size_t>(rows));
    for (int32_t i = 0; i < columns * rows; ++i) {
        auto piece = renderer->CreateTexturePiece();
        piece->width = pw;
        piece->height = ph;
        pieces.push_back(std::move(piece));
    }
    // The order matters: the right column and the bottom row both write the corner piece, so its
    // own size has to be set last.
    for (int32_t row = 0; row < rows; ++row) {
        X3DTextureDataPiece& piece = *pieces[static_cast<size_t>(row * columns + columns - 1)];
        piece.width = rw;
        piece.height = rh;
    }
    for (int32_t column = 0; column < columns; ++column) {
        X3DTextureDataPiece& piece = *pieces[static_cast<size_t>((rows - 1) * columns + column)];
        piece.width = bw;
        piece.height = bh;
    }
    if (!pieces.empty()) {
        pieces.back()->width = cw;
        pieces.back()->height = ch;
    }
    memory = 0;
    for (const auto& piece : pieces)
        memory += int64_t { piece->width } * piece->height;
    // Grid units count full pieces: 300 / 256 = 1.171875. GetCellPiece corrects for smaller edge
    // pieces.
    gridScaleU = static_cast<float>(w) / static_cast<float>(pw);
    gridScaleV = static_cast<float>(h) / static_cast<float>(ph);
}

void X3DTextureData::Refresh(MemoryImage* image, X3DInterfaceImpl* renderer)
{
    // A pixelFormat of 0 marks a failed Update, so the next Refresh runs it again even if the
    // image has not changed.
    const bool current = pixelFormat != 0 && textureWidth == image->GetTextureWidth() &&
                         textureHeight == image->GetTextureHeight() && changeCount == image->changeCount;
    // Only the low 16 flag bits force an update; a change to a higher one, such as
    // TextureFlagSnap, is just copied.
    if (current && (flags & 0xFFFF) == (image->textureFlags & 0xFFFF)) {
        flags = image->textureFlags;
        // A piece whose lock failed last time is filled now.
        if ((flags & TextureFlagNoBits) == 0) {
            for (const auto& piece : pieces) {
                if (!piece->filled)
                    piece->filled = piece->Upload(renderer, image, piece->x, piece->y, piece->width, piece->height,
                                                  pixelFormat);
            }
        }
        return;
    }
    Update(image, renderer);
}

void X3DTextureData::Update(MemoryImage* image, X3DInterfaceImpl* renderer)
{
    // Comes before any piece is released or rewritten, so that none of them is still the one in
    // use.
    renderer->UseTexture(nullptr);
    int32_t formats = GetSupportedFormats();
    int32_t format = TextureFormatA8R8G8B8;
    const uint32_t imageFlags = image->textureFlags;
    const bool keepsBits = (imageFlags & TextureFlagNoBits) == 0;
    if (keepsBits) {
        image->DeleteExtraBuffers();
        image->CommitBits();
        if (!image->hasAlpha && !image->hasTransparency && (formats & TextureFormatR5G6B5) != 0 &&
            (imageFlags & TextureFlagNo565) == 0)
            format = TextureFormatR5G6B5;
    }
    std::shared_ptr<X3DTexturePalette> newPalette;
    // A palette takes precedence over the 16-bit choice above, and costs one byte per texel.
    if (!image->colorIndices.empty() && !image->palette.empty() && (formats & TextureFormatPalette8) != 0) {
        newPalette = renderer->CreatePalette(image);
        if (newPalette)
            format = TextureFormatPalette8;
        else
            SupportedTextureFormats &= ~TextureFormatPalette8;
    }
    // A4R4G4B4 is used on request if supported, and also as the last resort when A8R8G8B8 is not.
    if (format == TextureFormatA8R8G8B8) {
        const bool argbSupported = (formats & TextureFormatA8R8G8B8) != 0;
        if ((imageFlags & TextureFlagPrefer4444) != 0) {
            if ((formats & TextureFormatA4R4G4B4) != 0 || !argbSupported)
                format = TextureFormatA4R4G4B4;
        } else if (!argbSupported) {
            format = TextureFormatA4R4G4B4;
        }
    }

    bool newPieces = false;
    // A change of pixels alone keeps the pieces and only uploads them again.
    if (textureWidth != image->GetTextureWidth() || textureHeight != image->GetTextureHeight() ||
        format != pixelFormat || (flags & 0xFFFF) != (imageFlags & 0xFFFF) || pieces.empty()) {
        Release();
        pixelFormat = format;
        flags = imageFlags;
        CreatePieces(renderer, image);
        // CreatePieces counted texels, and this makes them bytes. A palette adds 1024, four bytes
        // for each of 256 entries.
        memory *= TextureFormatBytes(format);
        if (newPalette)
            memory += 1024;
        memSize = memory;
        newPieces = true;
    } else {
        flags = imageFlags;
    }
    // Must follow the rebuild, because Release drops the palette member.
    palette = newPalette;

    renderer->BeginTextureUpload(image);
    for (int32_t row = 0; row < rows; ++row) {
        for (int32_t column = 0; column < columns; ++column) {
            X3DTextureDataPiece& piece = *pieces[static_cast<size_t>(row * columns + column)];
            const int32_t x = column * pieceWidth;
            const int32_t y = row * pieceHeight;
            if (newPieces) {
                piece.x = x;
                piece.y = y;
                if (!piece.Create(renderer, piece.width, piece.height, format, palette.get(),
                                  (imageFlags & TextureFlagMipmapped) != 0)) {
                    // Zero makes the next Refresh call Update, where the format no longer matches
                    // and the whole grid is rebuilt. The upload is still ended, to pair with its
                    // beginning.
                    pixelFormat = 0;
                    renderer->EndTextureUpload(image);
                    return;
                }
            }
            // An image without bits has nothing to copy, so its pieces count as filled.
            piece.filled = !keepsBits || piece.Upload(renderer, image, x, y, piece.width, piece.height, format);
        }
    }
    renderer->EndTextureUpload(image);
    // Recorded only after all pieces exist, so an update that stopped early is not taken for
    // current.
    textureWidth = image->GetTextureWidth();
    textureHeight = image->GetTextureHeight();
    changeCount = image->changeCount;
    pixelFormat = format;
    scaled = textureWidth != image->width || textureHeight != image->height;
    if (scaled && image->width > 0 && image->height > 0) {
        // A texture 100 wide for a reported width of 200 gives 0.5 texels per reported pixel.
        scaleX = static_cast<float>(textureWidth) / static_cast<float>(image->width);
        scaleY = static_cast<float>(textureHeight) / static_cast<float>(image->height);
    } else {
        scaled = false;
        scaleX = 1.0f;
        scaleY = 1.0f;
    }
}

X3DTextureDataPiece* X3DTextureData::GetPiece(int32_t x, int32_t y, int32_t& w, int32_t& h, float& ua, float& va,
                                              float& ub, float& vb)
{
    if (x < 0 || y < 0 || pieceWidth <= 0 || pieceHeight <= 0)
        return nullptr;
    const int32_t column = x / pieceWidth;
    const int32_t row = y / pieceHeight;
    if (column >= columns || row >= rows)
        return nullptr;
    X3DTextureDataPiece* piece = pieces[static_cast<size_t>(row * columns + column)].get();
    const int32_t lx = x % pieceWidth;
    const int32_t ly = y % pieceHeight;
    // In a 256-wide piece, x = 250 and w = 100 leave w = 6, with ua = 250 / 256 and ub = 1. The
    // caller must ask again from 256 for the rest.
    w = std::min(lx + w, piece->width) - lx;
    h = std::min(ly + h, piece->height) - ly;
    const auto pw = static_cast<float>(piece->width);
    const auto ph = static_cast<float>(piece->height);
    ua = static_cast<float>(lx) / pw;
    va = static_cast<float>(ly) / ph;
    ub = static_cast<float>(lx + w) / pw;
    vb = static_cast<float>(ly + h) / ph;
    return piece;
}

X3DTextureDataPiece* X3DTextureData::GetCellPiece(int32_t column, int32_t row, X3DVertex* vertices, int32_t count,
                                                  float& ua, float& va, float& ub, float& vb)
{
    if (column < 0 || row < 0 || column >= columns || row >= rows)
        return nullptr;
    X3DTextureDataPiece* piece = pieces[static_cast<size_t>(row * columns + column)].get();
    ua = 0.0f;
    va = 0.0f;
    ub = 1.0f;
    vb = 1.0f;
    const bool edge = piece->width != pieceWidth || piece->height != pieceHeight;
    // An edge piece smaller than the grid step needs its coordinates stretched. In the 300-wide
    // example the image ends at u = 1.171875; in column 1 that is 0.171875 * 256 / 64 = 0.6875,
    // which is 44 / 64.
    const float su = static_cast<float>(pieceWidth) / static_cast<float>(piece->width);
    const float sv = static_cast<float>(pieceHeight) / static_cast<float>(piece->height);
    for (int32_t i = 0; i < count; ++i) {
        vertices[i].u -= static_cast<float>(column);
        vertices[i].v -= static_cast<float>(row);
        if (edge) {
            vertices[i].u *= su;
            vertices[i].v *= sv;
        }
    }
    return piece;
}

} // namespace Vorn
