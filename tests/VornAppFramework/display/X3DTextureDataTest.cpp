/*
 * Checks how an image becomes one or more device textures: the size of the pieces, the grid they
 * form, their format, the upload of texels and the way back from texture to image. The usual path
 * is to set up a software image, make a recording device, call CreateImageTexture and inspect the
 * pieces kept in the image's texture data. Calling it again is how a change of pixels or flags, or
 * an earlier failure, gets picked up. The settings that steer the choice are global, so tests that
 * touch them open a TextureGlobalsScope first.
 */
#include "VornAppFramework/display/X3DTextureData.h"

#include "VornAppFramework/display/X3DRecordingDevice.h"
#include "X3DTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace Vorn {
namespace {

X3DTextureData* DataOf(const MemoryImage& image)
{
    return static_cast<X3DTextureData*>(image.textureData);
}

RecordingTexturePiece* PieceOf(const MemoryImage& image, size_t index)
{
    // Pieces are stored row by row, so the index is row * columns + column. at() throws on an
    // index past the end, and the cast gives null if the piece is not a recording one.
    return dynamic_cast<RecordingTexturePiece*>(DataOf(image)->pieces.at(index).get());
}

TEST(X3DTextureData, PieceSizeForLengthKeepsTheWasteBelowSixtyFourTexels)
{
    struct Row {
        int32_t length;
        int32_t piece;
    };
    // The rows fit one rule: start at the next power of two and halve it until fewer than 64
    // texels are wasted, with the remainder rounded up to a power of two itself. 192 in 256 wastes
    // 64, so it takes 128 and 64; 193 wastes 63 and takes 256. 800 wastes 224 at both 1024 and 512
    // and settles on 256 with an exact remainder of 32.
    const Row rows[] = { { 1, 1 },     { 64, 64 },    { 65, 128 },   { 100, 128 },  { 300, 256 },
                         { 600, 512 }, { 800, 256 },  { 1000, 1024 }, { 191, 128 }, { 192, 128 }, { 193, 256 } };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.length);
        EXPECT_EQ(PieceSizeForLength(row.length), row.piece);
    }
    EXPECT_EQ(NextPowerOfTwo(0), 1);
    EXPECT_EQ(NextPowerOfTwo(1024), 1024);
    EXPECT_EQ(NextPowerOfTwo(1025), 2048);
}

TEST(X3DTextureData, ChoosePieceSizeHonoursTheAspectRatioAndFixedPieces)
{
    TextureGlobalsScope globals;
    MinTextureWidth = 1;
    MinTextureHeight = 1;
    MaxTextureWidth = 1024;
    MaxTextureHeight = 1024;
    MaxTextureAspectRatio = 2;
    int32_t w = 256;
    int32_t h = 32;
    // The short side grows and the long one stays: 256 to 32 breaks the limit of 2, so the height
    // goes up to 128. In the next case 100 rounds up to 128, and 16 then grows to 64.
    ChoosePieceSize(w, h, true, true, 0);
    EXPECT_EQ(w, 256);
    EXPECT_EQ(h, 128);
    w = 16;
    h = 100;
    ChoosePieceSize(w, h, true, true, 0);
    EXPECT_EQ(w, 64);
    EXPECT_EQ(h, 128);
    w = 1000;
    h = 3;
    // Fixed pieces override the requested size in both directions, 1000 down and 3 up to 64.
    ChoosePieceSize(w, h, false, true, TextureFlagPieces64);
    EXPECT_EQ(w, 64);
    EXPECT_EQ(h, 64);
    // The wide limit keeps the aspect rule out of this case: 3000 is capped at the maximum and 300
    // stays unrounded.
    MaxTextureAspectRatio = 1024;
    w = 3000;
    h = 300;
    ChoosePieceSize(w, h, false, false, 0);
    EXPECT_EQ(w, 1024);
    EXPECT_EQ(h, 300);

    MaxTextureWidth = 4096;
    MinTextureHeight = 0;
    ClampTextureLimits();
    EXPECT_EQ(MaxTextureWidth, 1024);
    EXPECT_EQ(MinTextureHeight, 1);
}

TEST(X3DTextureData, PieceGridsFollowTheDeviceRules)
{
    struct Row {
        const char* name;
        int32_t width;
        int32_t height;
        uint32_t flags;
        bool nonPow2Device;
        int32_t minSize;
        std::vector<int32_t> columnWidths;
        std::vector<int32_t> rowHeights;
    };
    // In the first row 800 gives three pieces of 256 and a remainder of 32, while 600 gives 512
    // and a remainder of 88, rounded up to 128. With exact powers of two, 300 becomes a single 512
    // instead of 256 and 64.
    const Row rows[] = {
        { "800 x 600", 800, 600, 0, false, 1, { 256, 256, 256, 32 }, { 512, 128 } },
        { "100 x 100", 100, 100, 0, false, 1, { 128 }, { 128 } },
        { "64 x 64 pieces", 100, 100, TextureFlagPieces64, false, 1, { 64, 64 }, { 64, 64 } },
        { "any size allowed", 300, 200, 0, true, 1, { 300 }, { 200 } },
        { "powers of two forced", 300, 200, TextureFlagForcePow2, true, 1, { 256, 64 }, { 256 } },
        { "exact powers of two", 300, 100, TextureFlagExactPow2, false, 1, { 512 }, { 128 } },
        { "minimum size", 10, 10, 0, false, 64, { 64 }, { 64 } },
        { "one texel", 1, 1, 0, false, 1, { 1 }, { 1 } },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Opened inside the loop so that one row's settings are undone before the next row starts.
        TextureGlobalsScope globals;
        auto image = MakeOpaqueImage(row.width, row.height);
        image->textureFlags = row.flags;
        X3DRecordingDevice::Limits limits;
        limits.pow2 = !row.nonPow2Device;
        limits.minWidth = row.minSize;
        limits.minHeight = row.minSize;
        auto device = MakeDevice(limits);
        AllowNonPow2 = row.nonPow2Device;
        ASSERT_TRUE(device->CreateImageTexture(image.get()));
        const X3DTextureData* data = DataOf(*image);
        // These two must stop the test on failure, because the loops below index the expected
        // lists with the actual grid size and a larger grid would read past their end.
        ASSERT_EQ(data->columns, static_cast<int32_t>(row.columnWidths.size()));
        ASSERT_EQ(data->rows, static_cast<int32_t>(row.rowHeights.size()));
        for (int32_t r = 0; r < data->rows; ++r) {
            for (int32_t c = 0; c < data->columns; ++c) {
                SCOPED_TRACE(testing::Message() << "piece " << c << "," << r);
                const auto* piece = PieceOf(*image, static_cast<size_t>(r * data->columns + c));
                EXPECT_EQ(piece->width, row.columnWidths[static_cast<size_t>(c)]);
                EXPECT_EQ(piece->height, row.rowHeights[static_cast<size_t>(r)]);
                // Positions step by the full piece size, which works because smaller pieces appear
                // in the last column or row only.
                EXPECT_EQ(piece->x, c * data->pieceWidth);
                EXPECT_EQ(piece->y, r * data->pieceHeight);
            }
        }
    }
}

TEST(X3DTextureData, AnImageWithoutPixelsHasNoPiecesAndDrawsNothing)
{
    TextureGlobalsScope globals;
    auto image = std::make_unique<MemoryImage>(nullptr);
    image->Create(0, 0);
    X3DRecordingDevice::Limits limits;
    limits.pow2 = false;
    auto device = MakeDevice(limits);
    AllowNonPow2 = true;
    // A device that reports no minimum must still get pieces of at least one texel.
    MinTextureWidth = 0;
    MinTextureHeight = 0;
    device->CreateImageTexture(image.get());
    // Texture data must exist even though it holds no pieces; the draw below goes through it and
    // records nothing.
    ASSERT_NE(DataOf(*image), nullptr);
    EXPECT_TRUE(DataOf(*image)->pieces.empty());
    device->Blt(image.get(), 0, 0, Rect(0, 0, 5, 5), Color(), 0, false);
    device->EndDrawing();
    EXPECT_TRUE(device->Draws().empty());
    int32_t w = 0;
    int32_t h = 7;
    ChoosePieceSize(w, h, false, false, 0);
    EXPECT_EQ(w, 1);
    EXPECT_EQ(h, 7);
}

TEST(X3DTextureData, TheFormatFollowsTheImageAndTheDevice)
{
    constexpr int32_t all = TextureFormatA8R8G8B8 | TextureFormatA4R4G4B4 | TextureFormatR5G6B5 |
                            TextureFormatPalette8;
    enum class Kind { Opaque, Alpha, Palette };
    struct Row {
        const char* name;
        Kind kind;
        uint32_t flags;
        // deviceFormats is what the device offers, while palettes decides whether it can really
        // make a palette texture; the last row has the first without the second.
        int32_t deviceFormats;
        bool palettes;
        int32_t format;
    };
    const Row rows[] = {
        { "opaque", Kind::Opaque, 0, all, false, TextureFormatR5G6B5 },
        { "opaque, never 565", Kind::Opaque, TextureFlagNo565, all, false, TextureFormatA8R8G8B8 },
        { "opaque without 565", Kind::Opaque, 0, TextureFormatA8R8G8B8, false, TextureFormatA8R8G8B8 },
        { "alpha", Kind::Alpha, 0, all, false, TextureFormatA8R8G8B8 },
        { "alpha, 4444 wanted", Kind::Alpha, TextureFlagPrefer4444, all, false, TextureFormatA4R4G4B4 },
        { "alpha, 4444 wanted but missing", Kind::Alpha, TextureFlagPrefer4444, TextureFormatA8R8G8B8, false,
          TextureFormatA8R8G8B8 },
        { "alpha without 8888", Kind::Alpha, 0, TextureFormatA4R4G4B4 | TextureFormatR5G6B5, false,
          TextureFormatA4R4G4B4 },
        { "palette", Kind::Palette, 0, all, true, TextureFormatPalette8 },
        { "palette the device cannot make", Kind::Palette, 0, all, false, TextureFormatA8R8G8B8 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TextureGlobalsScope globals;
        std::unique_ptr<MemoryImage> image;
        if (row.kind == Kind::Palette) {
            image = std::make_unique<MemoryImage>(nullptr);
            std::vector<uint32_t> palette(256, 0x80FFFFFF);
            image->SetPaletteData(std::vector<uint8_t>(16, 3), 4, 4, palette);
        } else {
            const uint32_t pixel = row.kind == Kind::Alpha ? 0x80FFFFFFu : 0xFFFFFFFFu;
            image = MakeImage(4, 4, [pixel](int32_t, int32_t) { return pixel; });
        }
        image->textureFlags = row.flags;
        X3DRecordingDevice::Limits limits;
        limits.formats = row.deviceFormats;
        auto device = MakeDevice(limits);
        device->palettes = row.palettes;
        ASSERT_TRUE(device->CreateImageTexture(image.get()));
        EXPECT_EQ(DataOf(*image)->pixelFormat, row.format);
        EXPECT_EQ(PieceOf(*image, 0)->format, row.format);
        // After a palette texture could not be made, the format is gone from the global list,
        // although the device's limits had offered it.
        if (row.kind == Kind::Palette && !row.palettes) {
            EXPECT_EQ(SupportedTextureFormats & TextureFormatPalette8, 0);
        }
    }
}

TEST(X3DTextureData, TextureMemoryCountsTheFormatsBytes)
{
    TextureGlobalsScope globals;
    auto opaque = MakeOpaqueImage(100, 100);
    auto wide = MakeOpaqueImage(100, 100);
    wide->textureFlags = TextureFlagNo565;
    auto device = MakeDevice();
    ASSERT_TRUE(device->CreateImageTexture(opaque.get()));
    ASSERT_TRUE(device->CreateImageTexture(wide.get()));
    // The piece is counted, not the image: 100 x 100 pixels sit in 128 x 128 texels, at 2 bytes
    // each in 565 and 4 in 8888.
    EXPECT_EQ(DataOf(*opaque)->memSize, 128 * 128 * 2);
    EXPECT_EQ(DataOf(*wide)->memSize, 128 * 128 * 4);
}

TEST(X3DTextureData, AddingAlphaRebuildsTheTextureInFullColour)
{
    TextureGlobalsScope globals;
    auto image = MakeOpaqueImage(4, 4);
    auto device = MakeDevice();
    ASSERT_TRUE(device->CreateImageTexture(image.get()));
    EXPECT_EQ(DataOf(*image)->pixelFormat, TextureFormatR5G6B5);
    const size_t piecesBefore = device->madePieces.size();
    // Index 5 of a 4-wide image is pixel (1, 1). One half-transparent pixel is enough to rule out
    // 565, so the old piece is replaced by one new one.
    image->GetBits()[5] = 0x80FFFFFF;
    image->BitsChanged();
    ASSERT_TRUE(device->CreateImageTexture(image.get()));
    EXPECT_EQ(DataOf(*image)->pixelFormat, TextureFormatA8R8G8B8);
    EXPECT_EQ(PieceOf(*image, 0)->format, TextureFormatA8R8G8B8);
    EXPECT_EQ(device->madePieces.size(), piecesBefore + 1);
    EXPECT_EQ(PieceOf(*image, 0)->Texel(1, 1), 0x80FFFFFFu);
}

TEST(X3DTextureData, APieceIsUploadedAgainOnlyWhenItsImageChanged)
{
    TextureGlobalsScope globals;
    auto image = MakeOpaqueImage(4, 4);
    auto device = MakeDevice();
    ASSERT_TRUE(device->CreateImageTexture(image.get()));
    ASSERT_TRUE(device->CreateImageTexture(image.get()));
    // locks counts the uploads, so a second call on unchanged pixels must leave it at 1.
    EXPECT_EQ(PieceOf(*image, 0)->locks, 1);
    image->GetBits()[0] = 0xFF000000;
    image->BitsChanged();
    ASSERT_TRUE(device->CreateImageTexture(image.get()));
    EXPECT_EQ(PieceOf(*image, 0)->locks, 2);
    // A flag above the low sixteen bits is recorded without an upload.
    image->textureFlags |= TextureFlagSnap;
    ASSERT_TRUE(device->CreateImageTexture(image.get()));
    EXPECT_EQ(PieceOf(*image, 0)->locks, 2);
    EXPECT_EQ(DataOf(*image)->flags, TextureFlagSnap);
}

TEST(X3DTextureData, EdgeTexelsAreRepeatedOnceBeyondTheImage)
{
    TextureGlobalsScope globals;
    auto image = MakeOpaqueImage(100, 100);
    image->textureFlags = TextureFlagNo565;
    auto device = MakeDevice();
    ASSERT_TRUE(device->CreateImageTexture(image.get()));
    const auto* piece = PieceOf(*image, 0);
    ASSERT_EQ(piece->width, 128);
    const auto pixel = [](uint32_t x, uint32_t y) { return 0xFF000000u | x << 16 | y << 8; };
    EXPECT_EQ(piece->Texel(0, 0), pixel(0, 0));
    EXPECT_EQ(piece->Texel(99, 42), pixel(99, 42));
    // Texel 100 lies just past the image. Linear filtering at the edge blends it with texel 99, so
    // it has to hold the same colour.
    EXPECT_EQ(piece->Texel(100, 42), pixel(99, 42));
    EXPECT_EQ(piece->Texel(42, 100), pixel(42, 99));
    EXPECT_EQ(piece->Texel(100, 100), pixel(99, 99));
    // Texture coordinates never reach further; those texels are left as the device had them.
    EXPECT_EQ(piece->Texel(101, 42), 0xCDCDCDCDu);
    EXPECT_EQ(piece->Texel(42, 101), 0xCDCDCDCDu);
}

TEST(X3DTextureData, TexelsAreConvertedToTheSixteenBitFormats)
{
    auto image = MakeImage(1, 1, [](int32_t, int32_t) { return 0x80FF8040u; });
    struct Row {
        int32_t format;
        uint16_t texel;
    };
    // 4444 keeps the top nibble of each channel; 565 the top 5, 6 and 5 bits of red, green, blue.
    const Row rows[] = { { TextureFormatA4R4G4B4, 0x8F84 }, { TextureFormatR5G6B5, 0xFC08 } };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.format);
        // A 16-bit texel takes two bytes, low byte first, which is how the value is put together
        // below. For 565, red 0xFF, green 0x80 and blue 0x40 become 31, 32 and 8, packed as
        // 0xFC08.
        uint8_t texels[2] = {};
        CopyImageToTexels(image.get(), 0, 0, 1, 1, row.format, texels, 2);
        EXPECT_EQ(texels[0] | texels[1] << 8, row.texel);
    }
}

TEST(X3DTextureData, APieceThatCouldNotBeLockedIsFilledOnTheNextDraw)
{
    TextureGlobalsScope globals;
    auto image = MakeOpaqueImage(4, 4);
    image->textureFlags = TextureFlagNo565;
    auto device = MakeDevice();
    // Set before the texture is made so that the new piece takes the failure over. A failed lock
    // does not fail CreateImageTexture: the piece exists with filled still false, and the next
    // call uploads it.
    device->piecesFailLock = true;
    ASSERT_TRUE(device->CreateImageTexture(image.get()));
    auto* piece = PieceOf(*image, 0);
    EXPECT_FALSE(piece->filled);
    EXPECT_EQ(piece->locks, 0);
    piece->failLock = false;
    ASSERT_TRUE(device->CreateImageTexture(image.get()));
    EXPECT_TRUE(piece->filled);
    EXPECT_EQ(piece->locks, 1);
    EXPECT_EQ(piece->Texel(3, 2), 0xFF030200u);
    ASSERT_TRUE(device->CreateImageTexture(image.get()));
    EXPECT_EQ(piece->locks, 1);
}

TEST(X3DTextureData, APieceThatCannotBeMadeSkipsTheDrawAndIsTriedAgain)
{
    TextureGlobalsScope globals;
    auto image = MakeOpaqueImage(4, 4);
    auto device = MakeDevice();
    device->failCreateAfter = 0;
    EXPECT_FALSE(device->CreateImageTexture(image.get()));
    // One attempt uses the failure up, so it is armed again for the attempt that Blt makes. That
    // draw is skipped, and a pixelFormat of 0 shows that there is no texture yet.
    device->failCreateAfter = 0;
    device->Blt(image.get(), 0, 0, Rect(0, 0, 4, 4), Color(), 0, false);
    device->EndDrawing();
    EXPECT_TRUE(device->Draws().empty());
    EXPECT_EQ(DataOf(*image)->pixelFormat, 0);

    EXPECT_TRUE(device->CreateImageTexture(image.get()));
    EXPECT_EQ(PieceOf(*image, 0)->locks, 1);
}

// An image that purges its pixels once textured keeps them while no texture could be made.
TEST(X3DTextureData, AFailedTextureKeepsThePixelsOfAnImageThatPurges)
{
    TextureGlobalsScope globals;
    auto image = MakeOpaqueImage(4, 4);
    image->purgeRequested = true;
    auto device = MakeDevice();
    device->failCreateAfter = 0;
    // The purge has to wait for a texture that exists; otherwise the pixels would be in neither
    // place.
    EXPECT_FALSE(device->CreateImageTexture(image.get()));
    EXPECT_FALSE(image->bits.empty());
}

TEST(X3DTextureData, GetPieceCutsTheRectangleToItsPiece)
{
    TextureGlobalsScope globals;
    auto image = MakeOpaqueImage(800, 600);
    auto device = MakeDevice();
    ASSERT_TRUE(device->CreateImageTexture(image.get()));
    X3DTextureData* data = DataOf(*image);
    int32_t w = 100;
    int32_t h = 100;
    float ua = 0;
    float va = 0;
    float ub = 0;
    float vb = 0;
    // Piece (3, 1) is the 32 x 128 corner: texel (780, 550) is its (12, 38).
    X3DTextureDataPiece* piece = data->GetPiece(780, 550, w, h, ua, va, ub, vb);
    // Index 7 is row 1 * 4 columns + column 3. The piece begins at (768, 512), so 32 - 12 = 20 and
    // 128 - 38 = 90 texels remain; the height runs to the piece's edge although the image has just
    // 50 rows left.
    EXPECT_EQ(piece, data->pieces[7].get());
    EXPECT_EQ(w, 20);
    EXPECT_EQ(h, 90);
    EXPECT_FLOAT_EQ(ua, 12.0f / 32);
    EXPECT_FLOAT_EQ(va, 38.0f / 128);
    EXPECT_FLOAT_EQ(ub, 1.0f);
    EXPECT_FLOAT_EQ(vb, 1.0f);
    // Four columns of 256 end at 1024, so this x falls outside the grid.
    EXPECT_EQ(data->GetPiece(1024, 0, w, h, ua, va, ub, vb), nullptr);

    // Grid units: column 3 covers u 3 to 3.125, row 1 covers v 1 to 1.171875.
    X3DVertex vertex;
    // 0.0625 of 256 is texel 16, the middle of the 32-wide piece, and 0.125 of 512 is texel 64,
    // the middle of its 128 rows. In a full-size piece the fraction passes through unchanged, as
    // the second vertex shows.
    vertex.u = 3.0625f;
    vertex.v = 1.125f;
    piece = data->GetCellPiece(3, 1, &vertex, 1, ua, va, ub, vb);
    EXPECT_EQ(piece, data->pieces[7].get());
    EXPECT_FLOAT_EQ(vertex.u, 0.5f);
    EXPECT_FLOAT_EQ(vertex.v, 0.5f);
    EXPECT_FLOAT_EQ(ub, 1.0f);
    vertex.u = 1.5f;
    vertex.v = 0.25f;
    data->GetCellPiece(1, 0, &vertex, 1, ua, va, ub, vb);
    EXPECT_FLOAT_EQ(vertex.u, 0.5f);
    EXPECT_FLOAT_EQ(vertex.v, 0.25f);
}

TEST(X3DTextureData, RecoverBitsReadsThePixelsBackFromTheTexture)
{
    TextureGlobalsScope globals;
    auto image = MakeImage(2, 1, [](int32_t x, int32_t) { return x == 0 ? 0xFF123456u : 0xFFABCDEFu; });
    auto device = MakeDevice();
    ASSERT_TRUE(device->CreateImageTexture(image.get()));
    ASSERT_EQ(DataOf(*image)->pixelFormat, TextureFormatR5G6B5);
    image->bits.clear();
    ASSERT_TRUE(device->RecoverBits(image.get()));
    // Each channel's kept bits moved to the top of its byte, alpha opaque.
    ASSERT_EQ(image->bits.size(), 3u);
    // 565 drops the low 3, 2 and 3 bits of red, green and blue: 0x12, 0x34, 0x56 come back as
    // 0x10, 0x34, 0x50. The third word is the guard behind the two pixels.
    EXPECT_EQ(image->bits[0], 0xFF103450u);
    EXPECT_EQ(image->bits[1], 0xFFA8CCE8u);
    EXPECT_EQ(image->bits[2], PixelGuardWord);

    // A differing change count means that the texture no longer matches the image, so reading it
    // back is refused.
    image->changeCount += 1;
    EXPECT_FALSE(device->RecoverBits(image.get()));
    image->changeCount -= 1;
    PieceOf(*image, 0)->readable = false;
    image->bits.clear();
    EXPECT_FALSE(device->RecoverBits(image.get()));
    EXPECT_TRUE(image->bits.empty());
}

TEST(X3DTextureData, RecoverBitsReadsAPaletteTextureThroughItsPalette)
{
    TextureGlobalsScope globals;
    auto image = std::make_unique<MemoryImage>(nullptr);
    std::vector<uint32_t> palette(256, 0);
    palette[7] = 0x11223344;
    palette[9] = 0xFFEEDDCC;
    // The indices run row by row. Their palette colours come back whole, alpha included, as no
    // 16-bit conversion takes place.
    image->SetPaletteData({ 7, 9, 9, 7 }, 2, 2, palette);
    X3DRecordingDevice::Limits limits;
    limits.formats |= TextureFormatPalette8;
    auto device = MakeDevice(limits);
    device->palettes = true;
    ASSERT_TRUE(device->CreateImageTexture(image.get()));
    ASSERT_EQ(DataOf(*image)->pixelFormat, TextureFormatPalette8);
    // One byte per texel plus 256 palette entries of 4 bytes.
    EXPECT_EQ(DataOf(*image)->memSize, 2 * 2 + 1024);
    ASSERT_TRUE(device->RecoverBits(image.get()));
    EXPECT_EQ(image->bits[0], 0x11223344u);
    EXPECT_EQ(image->bits[1], 0xFFEEDDCCu);
    EXPECT_EQ(image->bits[3], 0x11223344u);
}

} // namespace
} // namespace Vorn
