/*
 * Checks how images of one group share a 1024 x 1024 atlas cut into 32 x 32 cells, a cell holding
 * a 30 x 30 square of an image plus a one-texel border. The tests give an image a group number,
 * let the device create its texture, then read the cell lists, the registry of atlases and the
 * recorded draws. Further tests cover the fallback to textures of an image's own and the release
 * of cells and atlases.
 */
#include "VornAppFramework/display/X3DSharedTexture.h"

#include "VornAppFramework/display/X3DRecordingDevice.h"
#include "X3DTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace Vorn {
namespace {

// A pixel encodes its own position, x in red and y in green, over a constant blue, so a copied
// texel tells where it came from: (29, 14) is 0xFF1D0E5A.
std::unique_ptr<MemoryImage> MakeGroupImage(int32_t width, int32_t height, int32_t group)
{
    auto image = MakeImage(width, height, [](int32_t x, int32_t y) {
        return 0xFF000000u | static_cast<uint32_t>(x & 0xFF) << 16 | static_cast<uint32_t>(y & 0xFF) << 8 | 0x5Au;
    });
    image->sharedTextureGroup = group;
    return image;
}

X3DSharedTextureData* SharedDataOf(const MemoryImage& image)
{
    // The cast gives null both for an image without texture data and for one whose data is of the
    // unshared kind.
    return dynamic_cast<X3DSharedTextureData*>(image.textureData);
}

TEST(X3DSharedTexture, ImagesTakeOneCellPerThirtyPixelSquare)
{
    struct Row {
        int32_t width;
        int32_t height;
        int32_t cells;
    };
    // Columns times rows, both rounded up: 31 x 30 needs 2 x 1, 60 x 45 needs 2 x 2, and 960 x 720
    // needs 32 x 24 = 768.
    const Row rows[] = { { 30, 30, 1 }, { 31, 30, 2 }, { 60, 45, 4 }, { 960, 720, 768 }, { 900, 900, 900 } };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.width << "x" << row.height);
        int32_t cellColumns = 0;
        int32_t cellRows = 0;
        EXPECT_EQ(SharedTextureCellCount(row.width, row.height, cellColumns, cellRows), row.cells);
    }
}

TEST(X3DSharedTexture, SmallImagesOfAGroupLiveInItsAtlasAndLargeOnesDoNot)
{
    TextureGlobalsScope globals;
    auto small = MakeGroupImage(60, 45, 1);
    auto large = MakeGroupImage(900, 900, 1);
    auto device = MakeDevice({}, true);
    ASSERT_TRUE(device->SharedTextures);
    ASSERT_TRUE(device->CreateImageTexture(small.get()));
    ASSERT_TRUE(device->CreateImageTexture(large.get()));
    ASSERT_NE(SharedDataOf(*small), nullptr);
    EXPECT_NE(SharedDataOf(*small)->atlas, nullptr);
    EXPECT_EQ(SharedDataOf(*small)->pieces.size(), 4u);
    // An atlas has 32 x 32 = 1024 cells and the small image took 4. The image's own memSize stays
    // 0; the atlas is counted in the device total below.
    EXPECT_EQ(SharedDataOf(*small)->atlas->freeCells.size(), 1020u);
    EXPECT_EQ(SharedDataOf(*small)->pixelFormat, TextureFormatA8R8G8B8);
    EXPECT_EQ(SharedDataOf(*small)->memSize, 0);
    ASSERT_NE(SharedDataOf(*large), nullptr);
    EXPECT_EQ(SharedDataOf(*large)->atlas, nullptr);
    // 900 is cut into pieces of 128 (the waste rule), 8 of them a row.
    EXPECT_EQ(SharedDataOf(*large)->columns, 8);
    EXPECT_EQ(device->sharedTextureRegistry.size(), 1u);
    EXPECT_EQ(device->ComputeGlobalPixelBytes(), 1024 * 1024 * 4);
}

TEST(X3DSharedTexture, TwoImagesOfOneGroupReachTheDeviceInOneBatch)
{
    TextureGlobalsScope globals;
    auto first = MakeGroupImage(20, 20, 3);
    auto second = MakeGroupImage(40, 10, 3);
    auto device = MakeDevice({}, true);
    // Textures are made first: making one unbinds the device's texture.
    ASSERT_TRUE(device->CreateImageTexture(first.get()));
    ASSERT_TRUE(device->CreateImageTexture(second.get()));
    device->Blt(first.get(), 0, 0, Rect(0, 0, 20, 20), Color(), 0, false);
    device->Blt(second.get(), 50, 0, Rect(0, 0, 40, 10), Color(), 0, false);
    device->EndDrawing();
    const auto draws = device->Draws();
    // A single draw shows that both images went out with the same texture. A triangle list spends
    // 6 vertices on a quad, so three quads give 18.
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0]->value, static_cast<int32_t>(PrimitiveType::TriangleList));
    // One quad for the first image, two (one per cell) for the second.
    EXPECT_EQ(draws[0]->vertices.size(), 18u);
    EXPECT_EQ(draws[0]->texture, SharedDataOf(*first)->atlas->texture.get());
}

TEST(X3DSharedTexture, ACellRepeatsItsEdgePixelsAroundTheImage)
{
    TextureGlobalsScope globals;
    auto image = MakeGroupImage(30, 30, 1);
    auto device = MakeDevice({}, true);
    ASSERT_TRUE(device->CreateImageTexture(image.get()));
    const auto* data = SharedDataOf(*image);
    ASSERT_NE(data, nullptr);
    ASSERT_NE(data->atlas, nullptr);
    const auto* atlas = dynamic_cast<RecordingTexturePiece*>(data->atlas->texture.get());
    ASSERT_NE(atlas, nullptr);
    // Pixel (x, y) sits at texel (x + 1, y + 1) of the first cell, so pixels 0 to 29 fill texels 1
    // to 30. Texels 0 and 31 are the border and repeat the nearest pixel: atlas (31, 0) holds
    // pixel (29, 0).
    const auto pixel = [](uint32_t x, uint32_t y) { return 0xFF00005Au | x << 16 | y << 8; };
    struct Row {
        int32_t atlasX;
        int32_t atlasY;
        uint32_t expected;
    };
    const Row rows[] = {
        { 1, 1, pixel(0, 0) },    { 30, 30, pixel(29, 29) }, { 12, 7, pixel(11, 6) },
        { 0, 0, pixel(0, 0) },    { 31, 0, pixel(29, 0) },   { 0, 31, pixel(0, 29) },
        { 31, 31, pixel(29, 29) }, { 0, 15, pixel(0, 14) },  { 31, 15, pixel(29, 14) },
        { 15, 0, pixel(14, 0) },  { 15, 31, pixel(14, 29) },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.atlasX << "," << row.atlasY);
        EXPECT_EQ(atlas->Texel(row.atlasX, row.atlasY), row.expected);
    }
    // The next cell is nobody's yet.
    EXPECT_EQ(atlas->Texel(32, 5), 0xCDCDCDCDu);
}

TEST(X3DSharedTexture, PiecesAreFoundInTheirCells)
{
    TextureGlobalsScope globals;
    auto image = MakeGroupImage(60, 45, 1);
    auto device = MakeDevice({}, true);
    ASSERT_TRUE(device->CreateImageTexture(image.get()));
    auto* data = SharedDataOf(*image);
    int32_t w = 100;
    int32_t h = 100;
    float ua = 0;
    float va = 0;
    float ub = 0;
    float vb = 0;
    // Cells are taken row by row from the free list: the image's (1, 1) is the atlas cell at (96, 0).
    X3DTextureDataPiece* piece = data->GetPiece(35, 31, w, h, ua, va, ub, vb);
    EXPECT_EQ(piece, data->atlas->texture.get());
    // Pixel (35, 31) is 5 right and 1 down in its square, which leaves 25 x 29. The height is cut
    // by the cell and not by the image, which has 14 rows left. With the border, the corner is
    // texel (96 + 1 + 5, 0 + 1 + 1) = (102, 2).
    EXPECT_EQ(w, 25);
    EXPECT_EQ(h, 29);
    EXPECT_FLOAT_EQ(ua, 102.0f / 1024);
    EXPECT_FLOAT_EQ(va, 2.0f / 1024);
    EXPECT_FLOAT_EQ(ub, 127.0f / 1024);
    EXPECT_FLOAT_EQ(vb, 31.0f / 1024);

    X3DVertex vertex;
    vertex.u = 1.5f;
    vertex.v = 0.5f;
    // The vertex comes in with cell units and is rewritten in place. The pixels of cell (1, 0)
    // span x 33 to 63, so u 1.5 becomes 33 + 0.5 * 30 = 48, and v 0.5 becomes 1 + 15 = 16.
    piece = data->GetCellPiece(1, 0, &vertex, 1, ua, va, ub, vb);
    EXPECT_EQ(piece, data->atlas->texture.get());
    EXPECT_FLOAT_EQ(vertex.u, 48.0f / 1024);
    EXPECT_FLOAT_EQ(vertex.v, 16.0f / 1024);
    EXPECT_FLOAT_EQ(ua, 33.0f / 1024);
    EXPECT_FLOAT_EQ(ub, 63.0f / 1024);
}

TEST(X3DSharedTexture, AGroupWhoseAtlasIsTooFullGetsASecondOne)
{
    TextureGlobalsScope globals;
    auto big = MakeGroupImage(960, 720, 2);
    // 510 x 510 needs 17 x 17 = 289 cells, more than the 1024 - 768 = 256 that the first atlas has
    // left.
    auto more = MakeGroupImage(510, 510, 2);
    auto fits = MakeGroupImage(300, 300, 2);
    auto other = MakeGroupImage(30, 30, 5);
    auto device = MakeDevice({}, true);
    ASSERT_TRUE(device->CreateImageTexture(big.get()));
    ASSERT_TRUE(device->CreateImageTexture(more.get()));
    EXPECT_NE(SharedDataOf(*big)->atlas, SharedDataOf(*more)->atlas);
    // 256 cells are left in the first atlas: enough for 100.
    ASSERT_TRUE(device->CreateImageTexture(fits.get()));
    EXPECT_EQ(SharedDataOf(*fits)->atlas, SharedDataOf(*big)->atlas);
    ASSERT_TRUE(device->CreateImageTexture(other.get()));
    EXPECT_EQ(device->sharedTextureRegistry.count(2), 2u);
    EXPECT_EQ(device->sharedTextureRegistry.count(5), 1u);
    EXPECT_EQ(device->ComputeGlobalPixelBytes(), 3 * 1024 * 1024 * 4);

    // Cells go back when the image goes.
    const auto atlas = SharedDataOf(*big)->atlas;
    device->Remove3DData(big.get());
    // The 768 cells of the big image are free again; the 100 of the 300 x 300 image stay taken.
    EXPECT_EQ(atlas->freeCells.size(), 1024u - 100u);
    // Releasing a group drops its atlases together with the texture data of the images still in
    // them; group 5 keeps its atlas.
    device->ReleaseSharedTextureGroup(2);
    EXPECT_EQ(more->textureData, nullptr);
    EXPECT_EQ(fits->textureData, nullptr);
    EXPECT_NE(other->textureData, nullptr);
    EXPECT_EQ(device->sharedTextureRegistry.size(), 1u);
}

TEST(X3DSharedTexture, SwitchingSharingOffGivesEveryImageTexturesOfItsOwn)
{
    TextureGlobalsScope globals;
    auto image = MakeGroupImage(60, 45, 1);
    auto plain = MakeOpaqueImage(8, 8);
    auto device = MakeDevice({}, true);
    ASSERT_TRUE(device->CreateImageTexture(image.get()));
    ASSERT_TRUE(device->CreateImageTexture(plain.get()));
    // Switching off discards the grouped image's texture data at once, while the ungrouped image
    // keeps its own.
    device->SetShareTextures(false);
    EXPECT_FALSE(device->SharedTextures);
    EXPECT_FALSE(ShareTexturesWanted);
    EXPECT_EQ(image->textureData, nullptr);
    EXPECT_NE(plain->textureData, nullptr);
    EXPECT_TRUE(device->sharedTextureRegistry.empty());
    ASSERT_TRUE(device->CreateImageTexture(image.get()));
    EXPECT_EQ(SharedDataOf(*image), nullptr);
    EXPECT_NE(image->textureData, nullptr);

    device->SetShareTextures(true);
    EXPECT_TRUE(device->SharedTextures);
    ASSERT_TRUE(device->CreateImageTexture(image.get()));
    ASSERT_NE(SharedDataOf(*image), nullptr);
    EXPECT_NE(SharedDataOf(*image)->atlas, nullptr);
}

TEST(X3DSharedTexture, SharingNeedsTexturesOf1024)
{
    TextureGlobalsScope globals;
    X3DRecordingDevice::Limits limits;
    limits.maxWidth = 512;
    auto device = MakeDevice(limits, true);
    EXPECT_FALSE(device->SharedTextures);
    // The wish and the working state are separate: asking again sets ShareTexturesWanted, but
    // SharedTextures stays false while textures are limited to 512 wide.
    device->SetShareTextures(false);
    device->SetShareTextures(true);
    EXPECT_FALSE(device->SharedTextures);
    EXPECT_TRUE(ShareTexturesWanted);
}

TEST(X3DSharedTexture, AtlasCellsCannotBeReadBack)
{
    TextureGlobalsScope globals;
    auto image = MakeGroupImage(20, 20, 1);
    auto device = MakeDevice({}, true);
    ASSERT_TRUE(device->CreateImageTexture(image.get()));
    EXPECT_FALSE(device->RecoverBits(image.get()));
}

TEST(X3DSharedTexture, AnImageWhoseAtlasCannotBeMadeGetsTexturesOfItsOwn)
{
    TextureGlobalsScope globals;
    auto image = MakeGroupImage(60, 45, 1);
    auto device = MakeDevice({}, true);
    // The next texture creation fails and the one after it works, so the atlas is lost while the
    // image's own 64 x 64 piece can still be made.
    device->failCreateAfter = 0;
    ASSERT_TRUE(device->CreateImageTexture(image.get()));
    const auto* data = SharedDataOf(*image);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->atlas, nullptr);
    EXPECT_TRUE(device->sharedTextureRegistry.empty());
    ASSERT_EQ(data->pieces.size(), 1u);
    EXPECT_EQ(data->pieces[0]->width, 64);
    EXPECT_EQ(data->pieces[0]->height, 64);
    device->Blt(image.get(), 0, 0, Rect(0, 0, 60, 45), Color(), 0, false);
    device->EndDrawing();
    ASSERT_EQ(device->Draws().size(), 1u);
    EXPECT_EQ(device->Draws()[0]->texture, data->pieces[0].get());
}

TEST(X3DSharedTexture, CleanupReleasesEveryAtlas)
{
    TextureGlobalsScope globals;
    auto image = MakeGroupImage(20, 20, 1);
    auto device = MakeDevice({}, true);
    ASSERT_TRUE(device->CreateImageTexture(image.get()));
    device->Cleanup();
    EXPECT_TRUE(device->sharedTextureRegistry.empty());
    EXPECT_EQ(device->ComputeGlobalPixelBytes(), 0);
    // The image outlives the released textures, so its pointer has to be reset as well or it would
    // be left dangling.
    EXPECT_EQ(image->textureData, nullptr);
}

} // namespace
} // namespace Vorn
