/*
 * Checks which of its buffers a MemoryImage holds after each operation, and that the pixels
 * survive moving between them. A picture can exist as 32-bit pixels, as palette and indices, as a
 * native copy in the display's layout, or as a size with a load request; run-length data and the
 * additive addend are derived from these. The tests set up one form, trigger a change, purge,
 * release or reload, and then look at the public fields. The order of the checks matters, because
 * reading the pixels can itself create, reload or expand a buffer, so field checks come before
 * pixel checks. The draw frame counter and the current application are shared beyond a single
 * test.
 */
#include "VornAppFramework/graphics/MemoryImage.h"

#include "VornAppFramework/app/VornAppBase.h"
#include "VornAppFramework/display/DDInterface.h"
#include "VornAppFramework/resources/ImageLib.h"

#include "tests/support/GraphicsTestSupport.h"
#include "tests/support/TestFolders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <vector>

namespace Vorn {
namespace {

using namespace test;

// Marks the pixels as loadable again; a reload would find no file.
std::shared_ptr<const ImageLoadRequest> StandInRequest()
{
    // FailedReloadLeavesTheImageAsItWas depends on this path not existing. The tests that only ask
    // CanReload need nothing more than a request being present.
    return std::make_shared<const ImageLoadRequest>("no/such/folder/picture", false);
}

// While one of these is alive, a MemoryImage built without arguments attaches itself to it. Tests
// that want an image with no application pass nullptr or make sure that none is alive.
class TestApp : public VornAppBase {};

// Create records the size but allocates nothing, so HasImageData is still false afterwards. The
// zero pixels are made when they are first read. Both alpha flags are already true before any scan
// has run.
TEST(MemoryImage, CreateGivesZeroPixelsFollowedByTheGuardWord)
{
    MemoryImage image(nullptr);
    image.Create(4, 3);
    EXPECT_FALSE(image.HasImageData());
    EXPECT_TRUE(image.hasTransparency);
    EXPECT_TRUE(image.hasAlpha);
    EXPECT_TRUE(HasPixels(image, std::vector<uint32_t>(12, 0)));
}

// Four indices describe a 2 x 2 picture. If they outlived the change to 3 x 3, expanding them
// would have to produce nine pixels from four entries.
TEST(MemoryImage, CreateDropsTheIndexFormOfTheOldSize)
{
    MemoryImage image(nullptr);
    image.SetPaletteData({ 1, 1, 1, 1 }, 2, 2, { 0xFF000000, 0xFFFFFFFF });
    image.Create(3, 3);
    EXPECT_TRUE(image.palette.empty());
    EXPECT_TRUE(image.colorIndices.empty());
    EXPECT_TRUE(HasPixels(image, std::vector<uint32_t>(9, 0)));
}

// 100000 x 100000 is 10,000,000,000 pixels, which does not fit in 32 bits: wrapped, it would be
// 1,410,065,408 and look like a plausible smaller size. Create accepts the numbers, since it
// allocates nothing; the exception comes from GetBits, and the buffer must still be empty after
// it.
TEST(MemoryImage, HugeSizeIsRefusedAsAnAllocationThatCannotBeMet)
{
    MemoryImage image(nullptr);
    image.Create(100000, 100000);
    EXPECT_THROW(image.GetBits(), std::bad_alloc);
    EXPECT_TRUE(image.bits.empty());
}

// bitsWidth and bitsHeight are 0 while the pixel grid is the same as the logical size. They hold
// the grid's size only once SetLogicalSize has made the two differ, and new pixels end that state.
TEST(MemoryImage, SetBitsSizesTheBufferToTheGridAndResetsAnOwnGridSize)
{
    MemoryImage image(nullptr);
    image.SetBits({ 1, 2, 3, 4 }, 2, 2);
    image.SetLogicalSize(1, 1);
    ASSERT_EQ(image.bitsWidth, 2);

    // Shorter than the new grid: padded with 0.
    image.SetBits({ 7, 8 }, 3, 1);
    EXPECT_EQ(image.bitsWidth, 0);
    EXPECT_EQ(image.bitsHeight, 0);
    EXPECT_EQ(image.GetWidth(), 3);
    EXPECT_EQ(image.GetHeight(), 1);
    EXPECT_TRUE(HasPixels(image, { 7, 8, 0 }));
}

TEST(MemoryImage, SetPaletteDataTakesTheIndexFormWithoutPixels)
{
    MemoryImage image = MakeImage(2, 1, { 5, 6 });
    image.SetPaletteData({ 0, 1 }, 2, 1, { 0xFF112233, 0x80445566 });
    // The state of the index form has to be checked before the pixels are read below, because
    // reading them expands the indices and empties the palette.
    EXPECT_TRUE(image.bits.empty());
    ASSERT_EQ(image.palette.size(), 256u);
    EXPECT_EQ(image.palette[2], 0u);
    // The commit looks at the palette entries and not at which of them are used: the two pixels
    // have alpha 0xFF and 0x80, yet hasTransparency comes out true. For a short palette the flag
    // therefore errs towards transparent.
    image.CommitBits();
    EXPECT_TRUE(image.hasAlpha);
    // The padded entries are transparent.
    EXPECT_TRUE(image.hasTransparency);

    // Expanding the indices gives the pixels and drops the index form.
    EXPECT_TRUE(HasPixels(image, { 0xFF112233, 0x80445566 }));
    EXPECT_TRUE(image.palette.empty());
    EXPECT_TRUE(image.colorIndices.empty());
}

TEST(MemoryImage, CopyBitsCopiesIntoTheGridOrTakesTheNewSize)
{
    MemoryImage image(nullptr);
    image.Create(2, 2);
    const uint32_t same[] = { 1, 2, 3, 4 };
    image.CopyBits(same, 2, 2, false);
    EXPECT_TRUE(HasPixels(image, { 1, 2, 3, 4 }));

    const uint32_t wider[] = { 0xFF000000, 0x00000000, 0x80000000 };
    // With true as the last argument the alpha flags are worked out during the copy, so
    // needsAlphaScan is already false without a CommitBits. Alpha 0x00 sets hasTransparency and
    // 0x80 sets hasAlpha.
    image.CopyBits(wider, 3, 1, true);
    EXPECT_EQ(image.GetWidth(), 3);
    EXPECT_EQ(image.GetHeight(), 1);
    EXPECT_TRUE(HasPixels(image, { 0xFF000000, 0x00000000, 0x80000000 }));
    EXPECT_FALSE(image.needsAlphaScan);
    EXPECT_TRUE(image.hasTransparency);
    EXPECT_TRUE(image.hasAlpha);

    // Its own buffer: nothing happens, not even a change.
    const int32_t changes = image.changeCount;
    image.CopyBits(image.GetBits(), 3, 1, false);
    EXPECT_EQ(image.changeCount, changes);
}

TEST(MemoryImage, CopyBitsIntoAnImageWithAnOwnGridSizeWritesOnlyTheGrid)
{
    // 4 x 4 pixels shown as 2 x 2: a copy of 2 x 2 pixels must not be written into a 4 x 4 grid
    // as if it were one, nor 16 pixels read from a 4-pixel source.
    MemoryImage image = MakeImage(4, 4, std::vector<uint32_t>(16, 9));
    // The logical size now equals the source's 2 x 2 while the buffer still has 16 pixels.
    // Comparing only the logical size would make the old buffer look like a match.
    image.SetLogicalSize(2, 2);
    const uint32_t pixels[] = { 1, 2, 3, 4 };
    image.CopyBits(pixels, 2, 2, false);
    EXPECT_EQ(image.bitsWidth, 0);
    EXPECT_TRUE(HasPixels(image, { 1, 2, 3, 4 }));
}

// Alpha 0 counts as transparency, 1 to 254 as alpha, and 255 as neither. The rows sit on the
// borders of these ranges, and the two flags are independent, so a picture can have both.
TEST(MemoryImage, CommitBitsScansTheAlphaClasses)
{
    struct Row {
        const char* name;
        std::vector<uint32_t> pixels;
        bool transparency;
        bool alpha;
    };
    static const Row rows[] = {
        { "opaque", { 0xFF000000, 0xFFFFFFFF }, false, false },
        { "one transparent", { 0xFF000000, 0x00FFFFFF }, true, false },
        { "alpha 1", { 0x01000000, 0xFFFFFFFF }, false, true },
        { "alpha 254", { 0xFE000000 }, false, true },
        { "both", { 0x00000000, 0x80FFFFFF }, true, true },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        MemoryImage image = MakeImage(static_cast<int>(row.pixels.size()), 1, row.pixels);
        image.CommitBits();
        EXPECT_EQ(image.hasTransparency, row.transparency);
        EXPECT_EQ(image.hasAlpha, row.alpha);
        EXPECT_FALSE(image.needsAlphaScan);
    }
}

TEST(MemoryImage, ForcedTransparencyFlagsSurviveCommitBits)
{
    MemoryImage image = MakeImage(2, 1, { 0x00000000, 0x80FFFFFF });
    image.SetTransparencyFlags(false, false);
    image.CommitBits();
    // Alpha 100 over a clear pixel leaves a translucent one, so the second commit has a changed
    // picture to judge. It must still keep the forced answers, although a scan would set hasAlpha.
    image.FillRect(Rect(0, 0, 1, 1), Color(0, 0, 0, 100), 0);
    image.CommitBits();
    EXPECT_FALSE(image.hasTransparency);
    EXPECT_FALSE(image.hasAlpha);
}

TEST(MemoryImage, BitsChangedDropsTheDerivedFormsAndTheLoadRequest)
{
    CurrentDrawFrame = 41;
    MemoryImage image = MakeImage(2, 1, { 0xFF000000, 0x80FFFFFF });
    image.GetNativeBits(DisplayPixelFormat {});
    image.GetRunLengthAlpha();
    image.GetRunLengthAdditive(DisplayPixelFormat {});
    image.loadRequest = StandInRequest();
    const int32_t changes = image.changeCount;
    // The image was built and its derived forms were made in frame 41. Moving the global counter
    // on to 42 shows that BitsChanged itself stamps lastDrawnFrame. The counter goes back to 0 at
    // the end because other tests share it.
    CurrentDrawFrame = 42;

    image.BitsChanged();
    EXPECT_EQ(image.changeCount, changes + 1);
    EXPECT_TRUE(image.needsAlphaScan);
    EXPECT_EQ(image.lastDrawnFrame, 42);
    EXPECT_TRUE(image.nativeBits.empty());
    EXPECT_TRUE(image.rlAlphaData.empty());
    EXPECT_TRUE(image.rlAdditiveData.empty());
    EXPECT_FALSE(image.CanReload());
    EXPECT_TRUE(HasPixels(image, { 0xFF000000, 0x80FFFFFF }));
    CurrentDrawFrame = 0;
}

// The additive blit's cached addend goes wherever the other derived forms go, and wherever the
// pixels it was made from go.
TEST(MemoryImage, AdditiveAddendIsDroppedWithThePixelsItWasMadeFrom)
{
    struct Row {
        const char* name;
        // A plain function pointer is enough because the lambdas capture nothing. Each row works
        // on a fresh image, so one way of dropping the addend cannot hide that another fails to.
        void (*drop)(MemoryImage& image);
    };
    static const Row rows[] = {
        { "BitsChanged", [](MemoryImage& image) { image.BitsChanged(); } },
        { "drawing", [](MemoryImage& image) { image.FillRect(Rect(0, 0, 1, 1), Color(1, 2, 3, 4), 0); } },
        { "SetBits", [](MemoryImage& image) { image.SetBits({ 1, 2 }, 2, 1); } },
        { "CopyBits", [](MemoryImage& image) { image.CopyBits(nullptr, 2, 1, false); } },
        { "Create", [](MemoryImage& image) { image.Create(2, 1); } },
        { "DeleteExtraBuffers", [](MemoryImage& image) { image.DeleteExtraBuffers(); } },
        { "DeleteSoftwareBuffers", [](MemoryImage& image) { image.DeleteSoftwareBuffers(); } },
        { "ReleaseMemory", [](MemoryImage& image) { image.ReleaseMemory(); } },
        { "PurgeBits", [](MemoryImage& image) { image.PurgeBits(); } },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        MemoryImage image = MakeImage(2, 1, { 0x80FF8040, 0x10FFFFFF });
        ASSERT_NE(image.GetAdditiveAddend(), nullptr);
        // Each colour channel is multiplied by alpha and shifted right by 8, and the top byte is
        // cleared. For 0x80FF8040 that is 255 x 128 >> 8 = 0x7F, 128 x 128 >> 8 = 0x40 and 64 x
        // 128 >> 8 = 0x20; for alpha 0x10, 255 x 16 >> 8 = 0x0F.
        EXPECT_EQ(image.additiveAddend, (std::vector<uint32_t> { 0x007F4020, 0x000F0F0F }));
        row.drop(image);
        EXPECT_TRUE(image.additiveAddend.empty());
    }

    MemoryImage empty(nullptr);
    EXPECT_EQ(empty.GetAdditiveAddend(), nullptr);
}

TEST(MemoryImage, SetLogicalSizeRemembersTheGridOnce)
{
    MemoryImage image = MakeImage(8, 4, std::vector<uint32_t>(32, 0));
    image.SetLogicalSize(8, 4);
    EXPECT_EQ(image.bitsWidth, 0);

    // The first differing size stores the 8 x 4 grid. The second call must leave that alone:
    // storing the 4 x 2 it replaces would describe 8 pixels where the buffer has 32. Pixel count
    // and texture width keep following the grid, not the logical size.
    image.SetLogicalSize(4, 2);
    image.SetLogicalSize(2, 1);
    EXPECT_EQ(image.bitsWidth, 8);
    EXPECT_EQ(image.bitsHeight, 4);
    EXPECT_EQ(image.GetWidth(), 2);
    EXPECT_EQ(image.GetHeight(), 1);
    EXPECT_EQ(image.PixelCount(), 32u);
    EXPECT_EQ(image.GetTextureWidth(), 8);
}

TEST(MemoryImage, SetLogicalSizeOfAnImageWithoutPixelsTakesTheSize)
{
    // A 0 x 0 grid cannot be remembered; the image must not end up with a 5 x 5 grid over a
    // buffer made for no pixels.
    MemoryImage image(nullptr);
    // Reading the pixels of a 0 x 0 image first puts it in the state where a buffer was already
    // made for no pixels, which the new size then has to replace.
    image.GetBits();
    image.SetLogicalSize(5, 5);
    EXPECT_EQ(image.bitsWidth, 0);
    EXPECT_TRUE(HasPixels(image, std::vector<uint32_t>(25, 0)));
}

TEST(MemoryImage, ScalingBetweenTheLogicalSizeAndTheGrid)
{
    MemoryImage image = MakeImage(10, 6, std::vector<uint32_t>(60, 0));
    EXPECT_EQ(image.ScalePointToBits(Point(3, 3)), Point(3, 3));
    EXPECT_EQ(image.ScaleRectToBits(Rect(1, 2, 3, 4)), Rect(1, 2, 3, 4));

    image.SetLogicalSize(4, 3);
    // x ratio 2.5, y ratio 2: (int)(2.5 * 3 + 0.5) = 8.
    EXPECT_EQ(image.ScalePointToBits(Point(3, 1)), Point(8, 2));
    // Edges 1 -> 3, 3 -> 8; 1 -> 2, 3 -> 6.
    EXPECT_EQ(image.ScaleRectToBits(Rect(1, 1, 2, 2)), Rect(3, 2, 5, 4));
    // The right and bottom edges stop at the grid.
    EXPECT_EQ(image.ScaleRectToBits(Rect(0, 0, 5, 5)), Rect(0, 0, 10, 6));
    // Back: 0.4 and 0.5; edges 3 -> 1, 8 -> 3 (3.7 truncated), 2 -> 1, 6 -> 3.
    EXPECT_EQ(image.ScaleRectFromBits(Rect(3, 2, 5, 4)), Rect(1, 1, 2, 2));
    // The far edges would land at 20 x 0.4 + 0.5 = 8 and 20 x 0.5 + 0.5 = 10 after truncation, and
    // are cut to the logical 4 x 3. Both directions clamp, each to the size it converts into.
    EXPECT_EQ(image.ScaleRectFromBits(Rect(0, 0, 20, 20)), Rect(0, 0, 4, 3));
}

TEST(MemoryImage, RegistersWithItsApplicationForItsLifetime)
{
    TestApp app;
    {
        // The inner scope destroys both images while app still exists, so that the last check can
        // see their removal from imageSet.
        MemoryImage image;
        EXPECT_EQ(image.app, &app);
        EXPECT_EQ(app.imageSet.count(&image), 1u);
        image.sharedTextureGroup = 2;
        image.SetBits({ 1, 2 }, 2, 1);

        // A copy registers itself as an image of its own. It does not join the source's shared
        // texture group and starts without a texture, so the two do not share texture state.
        MemoryImage copy(image);
        EXPECT_EQ(app.imageSet.count(&copy), 1u);
        EXPECT_EQ(copy.sharedTextureGroup, 0);
        EXPECT_EQ(copy.textureData, nullptr);
        EXPECT_TRUE(copy.registered);
        EXPECT_EQ(app.imageSet.size(), 2u);
    }
    EXPECT_TRUE(app.imageSet.empty());
}

TEST(MemoryImage, ImageWithoutApplicationBelongsToNone)
{
    // No application is alive in this test, so the default constructor finds none to attach to.
    // Creating and drawing must work without one.
    MemoryImage image;
    EXPECT_EQ(image.app, nullptr);
    image.Create(1, 1);
    image.FillRect(Rect(0, 0, 1, 1), Color(1, 2, 3), 0);
    EXPECT_TRUE(HasPixels(image, { 0xFF010203 }));
}

TEST(MemoryImage, CopyIsDeepAndKeepsTheCopiedFields)
{
    MemoryImage image = MakeImage(2, 1, { 0xFF000000, 0x80FFFFFF });
    image.SetLogicalSize(1, 1);
    image.textureFlags = 0x10;
    image.drawHint = 3;
    image.minAlpha16 = 20;
    image.purgeAllowed = false;
    image.SetTransparencyFlags(true, false);
    image.GetNativeBits(DisplayPixelFormat {});
    image.GetRunLengthAlpha();

    MemoryImage copy(image);
    EXPECT_EQ(copy.bitsWidth, 2);
    EXPECT_EQ(copy.GetWidth(), 1);
    EXPECT_EQ(copy.textureFlags, 0x10u);
    EXPECT_EQ(copy.drawHint, 3);
    EXPECT_EQ(copy.minAlpha16, 20);
    EXPECT_FALSE(copy.purgeAllowed);
    // The copy takes over the flag values but not the fact that they were forced. hasTransparency
    // can only be true here through the forced value, since the alphas 0xFF and 0x80 would scan as
    // no transparency. A later scan of the copy is therefore free to change the flags.
    EXPECT_FALSE(copy.transparencyForced);
    EXPECT_TRUE(copy.hasTransparency);
    EXPECT_EQ(copy.changeCount, image.changeCount);
    EXPECT_EQ(copy.nativeBits, image.nativeBits);
    EXPECT_EQ(copy.rlAlphaData, image.rlAlphaData);

    // Drawing on the copy drops the derived forms of the copy alone. If the two shared a buffer,
    // the source's pixels would change, or its native copy would disappear.
    copy.FillRect(Rect(0, 0, 2, 1), Color(1, 2, 3), 0);
    EXPECT_TRUE(HasPixels(image, { 0xFF000000, 0x80FFFFFF }));
    EXPECT_FALSE(image.nativeBits.empty());
}

TEST(MemoryImage, CopyOfAnImageHeldOnlyAsNativeCopyLeavesTheSourceAsItWas)
{
    // Both pixels are opaque because those come back from the native copy unchanged. A translucent
    // one would lose a little in premultiplying and blur what is being compared.
    MemoryImage image = MakeImage(2, 1, { 0xFF102030, 0xFF405060 });
    image.PurgeBits();
    ASSERT_TRUE(image.bits.empty());

    MemoryImage copy(image);
    EXPECT_TRUE(image.bits.empty());
    EXPECT_FALSE(image.nativeBits.empty());
    EXPECT_TRUE(HasPixels(copy, { 0xFF102030, 0xFF405060 }));
}

TEST(MemoryImage, CopyOfAPalettisedImageStaysPalettised)
{
    MemoryImage image(nullptr);
    image.SetPaletteData({ 0, 1, 1 }, 3, 1, { 0xFF000000, 0xFFFFFFFF });
    image.GetNativeBits(DisplayPixelFormat {});
    MemoryImage copy(image);
    EXPECT_TRUE(copy.bits.empty());
    EXPECT_EQ(copy.colorIndices, image.colorIndices);
    EXPECT_EQ(copy.palette, image.palette);
    // For a palettised image the native form is the converted palette, 256 entries, and not one
    // entry per pixel. The three indices are used with either palette.
    EXPECT_EQ(copy.nativeBits.size(), 256u);
}

TEST(MemoryImage, MemSizeCountsEachBuffer)
{
    MemoryImage image(nullptr);
    image.SetPaletteData(std::vector<uint8_t>(100, 0), 10, 10, { 0xFF000000 });
    image.GetNativeBits(DisplayPixelFormat {});
    // The parts are 256 palette entries of 4 bytes, 100 one-byte indices, and a native palette of
    // 256 x 4 bytes. The run-length alpha added next takes one byte per pixel.
    EXPECT_EQ(image.GetMemSize(), 1024 + 100 + 1024);

    image.GetRunLengthAlpha();
    EXPECT_EQ(image.GetMemSize(), 1024 + 100 + 1024 + 100);

    image.GetBits();
    // Expanding to 32-bit pixels replaces palette, indices and native palette with 10 x 10 x 4 =
    // 400 bytes. The 100 bytes of run-length alpha stay, because the picture itself has not
    // changed.
    EXPECT_EQ(image.GetMemSize(), 400 + 100);

    TextureData texture;
    texture.memSize = 5000;
    image.textureData = &texture;
    EXPECT_EQ(image.GetMemSize(), 400 + 100 + 5000);
    // texture is declared after image and so is destroyed before it. Clearing the pointer keeps
    // the image's destructor from meeting a texture that no longer exists.
    image.textureData = nullptr;

    image.GetAdditiveAddend();
    EXPECT_EQ(image.GetMemSize(), 400 + 100 + 400);
}

TEST(MemoryImage, ReleaseMemoryKeepsPixelsThatCannotBeReloaded)
{
    MemoryImage image = MakeImage(2, 1, { 1, 2 });
    image.loadRequest = StandInRequest();
    // Drawing drops the request, so these pixels exist nowhere else any more.
    image.FillRect(Rect(0, 0, 1, 1), Color(3, 4, 5), 0);
    image.GetNativeBits(DisplayPixelFormat {});
    image.GetRunLengthAlpha();
    const int32_t changes = image.changeCount;

    // Without a request the pixels are the last copy, so only the derived forms are freed. The
    // release still counts as a change and asks for a new alpha scan.
    image.ReleaseMemory();
    EXPECT_TRUE(image.nativeBits.empty());
    EXPECT_TRUE(image.rlAlphaData.empty());
    EXPECT_EQ(image.changeCount, changes + 1);
    EXPECT_TRUE(image.needsAlphaScan);
    EXPECT_TRUE(HasPixels(image, { 0xFF030405, 2 }));
}

TEST(MemoryImage, ReleaseMemoryFreesPixelsThatCanBeReloaded)
{
    MemoryImage image(nullptr);
    image.SetPaletteData({ 0, 1 }, 2, 1, { 0xFF000000, 0xFFFFFFFF });
    image.loadRequest = StandInRequest();
    image.GetNativeBits(DisplayPixelFormat {});

    // Here even the palette and indices go, since the request can bring them back. The request has
    // to outlive the release; dropping it, as BitsChanged does, would lose the picture.
    image.ReleaseMemory();
    EXPECT_FALSE(image.HasImageData());
    EXPECT_TRUE(image.CanReload());
}

// A decoded picture's pixels: taken over from its pixel store, copied from a buffer of its own.
TEST(MemoryImage, SetFromLibImageTakesThePixelStoreAndCopiesOtherPixels)
{
    const std::vector<uint32_t> pixels = { 0xFF102030, 0x80405060, 0x00708090, 0xFFA0B0C0, 0x11223344, 0xFFFFFFFF };
    struct Row {
        const char* name;
        bool store;
    };
    static const Row rows[] = { { "pixel store", true }, { "own buffer", false } };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ImageLib::Image picture;
        if (row.store) {
            picture.pixelStore = pixels;
            // The store holds one zero word beyond the 3 x 2 pixels, the place of the guard word,
            // so the whole vector can become the image's buffer without growing.
            picture.pixelStore.push_back(0);
            picture.bits = picture.pixelStore.data();
            picture.width = 3;
            picture.height = 2;
        } else {
            ASSERT_TRUE(picture.Create(3, 2, false));
            std::copy(pixels.begin(), pixels.end(), picture.bits);
        }
        // The address is noted before the call because a taken-over store leaves picture.bits
        // null. Finding the same address in the image afterwards proves that the buffer was moved
        // and not copied.
        const uint32_t* decoded = picture.bits;
        MemoryImage image(nullptr);
        image.SetFromLibImage(picture, nullptr);
        EXPECT_TRUE(HasPixels(image, pixels));
        EXPECT_EQ(image.bits.data() == decoded, row.store);
        EXPECT_EQ(picture.bits == nullptr, row.store);
    }
}

// What a deferred load leaves: the picture's size and the full request, no pixels.
void MakeDeferred(MemoryImage& image, const ImageLoadRequest& request, int width, int height)
{
    ImageLib::Image sizeOnly(nullptr, width, height, false);
    image.SetFromLibImage(sizeOnly, &request);
}

TEST(MemoryImage, ReloadBitsLoadsTheStoredRequestAgain)
{
    // The loaders have to be installed before the first ReloadBits, which decodes the PNG files
    // written below.
    ImageLib::InstallLoaders();
    test::TempFolder folder("vorn-reload");
    ImageLib::Image colours(3, 2, false);
    const std::vector<uint32_t> pixels = { 0xFF102030, 0x80405060, 0x00708090, 0xFFA0B0C0, 0x11223344, 0xFFFFFFFF };
    std::copy(pixels.begin(), pixels.end(), colours.bits);
    ASSERT_TRUE(ImageLib::WritePNG(folder.path + "colours.png", colours));
    ImageLib::Image indexed(3, 2, true);
    indexed.palette[0] = 0xFF0000FF;
    indexed.palette[1] = 0x80FF0000;
    const std::vector<uint8_t> indices = { 1, 0, 0, 1, 1, 0 };
    std::copy(indices.begin(), indices.end(), indexed.indices);
    ASSERT_TRUE(ImageLib::WritePNG(folder.path + "indexed.png", indexed));

    struct Row {
        const char* name;
        std::string file;
        std::vector<uint32_t> pixels;
        bool palettised;
    };
    const Row rows[] = {
        { "32-bit pixels", "colours", pixels, false },
        { "palette", "indexed", { 0x80FF0000, 0xFF0000FF, 0xFF0000FF, 0x80FF0000, 0x80FF0000, 0xFF0000FF }, true },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ImageLoadRequest request(folder.path + row.file, false);
        request.deferred = true;
        MemoryImage image(nullptr);
        MakeDeferred(image, request, 3, 2);
        EXPECT_FALSE(image.HasImageData());
        ASSERT_TRUE(image.CanReload());

        // The first use of the pixels loads them; they are the file's, so the request stays.
        EXPECT_TRUE(image.ReloadBits(false));
        // This must come before the pixels are read, which would expand the indices and empty the
        // palette in the palettised row too.
        EXPECT_EQ(!image.palette.empty(), row.palettised);
        // The request names the picture with its folder and without an extension. After loading,
        // filePath holds the bare file name with the extension that was found.
        EXPECT_EQ(image.filePath, row.file + ".png");
        EXPECT_TRUE(HasPixels(image, row.pixels));
        EXPECT_TRUE(image.CanReload());

        // Freed again, a commit brings them back and scans them.
        image.ReleaseMemory();
        EXPECT_FALSE(image.HasImageData());
        image.CommitBits();
        EXPECT_TRUE(image.HasImageData());
        EXPECT_TRUE(image.hasAlpha);
        // The indexed picture has no pixel of alpha 0; for it the flag comes from palette entries
        // that no pixel uses.
        EXPECT_TRUE(image.hasTransparency);
        EXPECT_TRUE(HasPixels(image, row.pixels));
    }
}

TEST(MemoryImage, FailedReloadLeavesTheImageAsItWas)
{
    ImageLib::InstallLoaders();
    MemoryImage image(nullptr);
    MakeDeferred(image, *StandInRequest(), 2, 2);
    // A failed load must change nothing: size and request stay, so a later attempt is still
    // possible. An image that has no request reports failure as well.
    EXPECT_FALSE(image.ReloadBits(true));
    EXPECT_FALSE(image.HasImageData());
    EXPECT_TRUE(image.CanReload());
    EXPECT_EQ(image.width, 2);
    EXPECT_EQ(image.height, 2);
    // Without a picture, the pixels are made zero-filled.
    EXPECT_TRUE(HasPixels(image, std::vector<uint32_t>(4, 0)));

    MemoryImage withoutRequest(nullptr);
    withoutRequest.Create(2, 2);
    EXPECT_FALSE(withoutRequest.ReloadBits(false));
}

TEST(MemoryImage, ReleaseMemoryOfAnEmptyImageDoesNothing)
{
    MemoryImage image(nullptr);
    // With nothing to free there is no change to report, so neither the change count nor the scan
    // flag may move.
    image.ReleaseMemory();
    EXPECT_EQ(image.changeCount, 0);
    EXPECT_FALSE(image.needsAlphaScan);
}

TEST(MemoryImage, PurgeBitsKeepsTheNativeCopyAndGetBitsUndoesIt)
{
    MemoryImage image = MakeImage(2, 1, { 0xFF102030, 0x80FF0000 });
    image.purgeAllowed = false;
    // While purging is not allowed the call is ignored altogether: it does not even leave
    // purgeRequested set for a later commit to act on.
    image.PurgeBits();
    EXPECT_FALSE(image.bits.empty());
    EXPECT_FALSE(image.purgeRequested);

    image.purgeAllowed = true;
    // For 0x80FF0000 the native copy holds 255 x 129 >> 8 = 128 as red. Read back, that is 128 x
    // 256 / 129 = 254, hence the 0xFE below; opaque pixels come back exactly.
    image.PurgeBits();
    EXPECT_TRUE(image.purgeRequested);
    EXPECT_TRUE(image.bits.empty());
    EXPECT_EQ(image.nativeBits.size(), 2u);
    // Premultiplying loses a little of a translucent pixel.
    EXPECT_TRUE(HasPixels(image, { 0xFF102030, 0x80FE0000 }));
}

// Purged, an image of the application keeps its copy in the layout of the application's
// display; until the display has read a layout, and without a display, in 32-bit ARGB.
TEST(MemoryImage, PurgeBitsKeepsTheCopyInTheDisplaysOwnLayout)
{
    TestApp app;
    DDInterface display(&app, -1);
    app.display = &display;
    struct Row {
        const char* name;
        int32_t bitsPerPixel;
        uint32_t redMask;
        uint32_t greenMask;
        uint32_t blueMask;
        // The native value keeps alpha in its top byte and the packed colour in the low 16 bits.
        // Reading it back shifts the fields up without filling the low bits: five bits of ones
        // give 0xF8, six give 0xFC.
        uint32_t nativeWhite;
        uint32_t whiteAgain;
    };
    const Row rows[] = {
        { "565 display", 16, 0xF800, 0x07E0, 0x001F, 0xFF00FFFF, 0xFFF8FCF8 },
        { "555 display", 16, 0x7C00, 0x03E0, 0x001F, 0xFF007FFF, 0xFFF8F8F8 },
        { "32-bit display", 32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0xFFFFFFFF, 0xFFFFFFFF },
        { "display that has read no layout", 0, 0, 0, 0, 0xFFFFFFFF, 0xFFFFFFFF },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        display.bitsPerPixel = row.bitsPerPixel;
        display.redMask = row.redMask;
        display.greenMask = row.greenMask;
        display.blueMask = row.blueMask;
        MemoryImage image(&app);
        image.SetBits({ 0xFFFFFFFF }, 1, 1);
        image.PurgeBits();
        ASSERT_TRUE(image.bits.empty());
        ASSERT_EQ(image.nativeBits.size(), 1u);
        EXPECT_EQ(Hex(image.nativeBits[0]), Hex(row.nativeWhite));
        EXPECT_TRUE(HasPixels(image, { row.whiteAgain }));
    }
    // display is destroyed before app, so app must not keep pointing at it.
    app.display = nullptr;
}

// A purged picture that is still its file's gets the file's pixels back, not the premultiplied
// copy's approximation, however it is used again: read, drawn, or turned into a grey or tinted
// form. Once the file is gone, the native copy is all there is.
TEST(MemoryImage, PurgedPictureGetsTheFilePixelsBack)
{
    ImageLib::InstallLoaders();
    test::TempFolder folder("vorn-purge");
    // Translucent and clear pixels with colours that premultiplying cannot keep.
    const std::vector<uint32_t> pixels = { 0xFF102030, 0x80FF0101, 0x00708090, 0x03FFFFFF, 0x11223344, 0xFEFDFCFB };
    ImageLib::Image picture(3, 2, false);
    std::copy(pixels.begin(), pixels.end(), picture.bits);
    ASSERT_TRUE(ImageLib::WritePNG(folder.path + "faint.png", picture));
    const ImageLoadRequest request(folder.path + "faint", false);

    // ASSERT_TRUE returns from the enclosing function, which must return void; here a failure
    // leaves just the lambda, not the test.
    const auto loaded = [&request](MemoryImage& image) {
        MakeDeferred(image, request, 3, 2);
        ASSERT_TRUE(image.ReloadBits(false));
    };
    const auto drawn = [](MemoryImage& source, const Color& color) {
        MemoryImage target = MakeImage(3, 2, std::vector<uint32_t>(6, 0xFF406080));
        target.Blt(&source, 0, 0, Rect(0, 0, 3, 2), color, 0);
        // The copy takes the six pixels and leaves out the guard word that follows them in the
        // buffer.
        return std::vector<uint32_t>(target.bits.begin(), target.bits.begin() + 6);
    };
    for (const Color& color : { Color::White, Color(255, 128, 0, 200) }) {
        SCOPED_TRACE(color.ToInt());
        // This picture is never purged, so its drawing is the yardstick. White and a translucent
        // tint are both tried because drawing with a colour may need the pixels in another form.
        MemoryImage kept(nullptr);
        loaded(kept);
        const std::vector<uint32_t> expected = drawn(kept, color);

        MemoryImage image(nullptr);
        loaded(image);
        image.PurgeBits();
        ASSERT_TRUE(image.bits.empty());
        EXPECT_EQ(drawn(image, color), expected);
        EXPECT_TRUE(HasPixels(image, pixels));
        // Still the file's pixels, so the next purge can free them again.
        EXPECT_TRUE(image.CanReload());
        // Reloading the exact pixels does not throw the native copy away; both are held until the
        // next purge.
        EXPECT_EQ(image.nativeBits.size(), 6u);
    }

    MemoryImage orphan(nullptr);
    loaded(orphan);
    // The purge has to come while the file still exists, and the removal before the first read.
    // For 0x03FFFFFF the fallback then gives 255 x 4 >> 8 = 3, and 3 x 256 / 4 = 192 = 0xC0.
    orphan.PurgeBits();
    std::filesystem::remove(folder.path + "faint.png");
    // Each channel premultiplied by alpha + 1 and cut, then multiplied by 256 / (alpha + 1) and cut.
    EXPECT_TRUE(HasPixels(orphan, { 0xFF102030, 0x80FE0000, 0x00000000, 0x03C0C0C0, 0x111C2A38, 0xFEFCFBFA }));
}

// A purged picture rescanned (after its memory was released and it was loaded again, say) keeps
// its translucency: drawn as opaque, its premultiplied copy would show dark.
TEST(MemoryImage, PurgedPictureKeepsItsAlphaFlagsWhenRescanned)
{
    MemoryImage image = MakeImage(3, 1, { 0xFF102030, 0x80FFFFFF, 0x00FFFFFF });
    image.PurgeBits();
    ASSERT_TRUE(image.bits.empty());
    // Set by hand to force a scan at a moment when only the native copy is there. The alpha values
    // must be found in that copy, without making the pixel buffer again, which the last check
    // confirms.
    image.needsAlphaScan = true;
    image.CommitBits();
    EXPECT_TRUE(image.hasAlpha);
    EXPECT_TRUE(image.hasTransparency);
    EXPECT_TRUE(image.bits.empty());
}

TEST(MemoryImage, ApplyCommitOptionsPalettisesAndPurgesAsRequested)
{
    MemoryImage empty(nullptr);
    EXPECT_FALSE(empty.ApplyCommitOptions());

    MemoryImage image = MakeImage(2, 1, { 0xFF000000, 0xFFFFFFFF });
    image.palettizeRequested = true;
    image.purgeRequested = true;
    EXPECT_TRUE(image.ApplyCommitOptions());
    EXPECT_EQ(image.palette.size(), 256u);
    EXPECT_TRUE(image.bits.empty());
    // 256 native entries for two pixels show the order of the two steps: the image is palettised
    // first, and the purge then keeps a native palette. The other way round there would be two
    // entries.
    EXPECT_EQ(image.nativeBits.size(), 256u);
    EXPECT_EQ(image.colorIndices, (std::vector<uint8_t> { 0, 1 }));
}

TEST(MemoryImage, DeleteBuffersKeepThePixels)
{
    MemoryImage image = MakeImage(2, 1, { 0xFF102030, 0xFF405060 });
    image.GetRunLengthAlpha();
    image.GetRunLengthAdditive(DisplayPixelFormat {});
    // The native copy and the additive run-length data depend on a display layout and go. The
    // run-length alpha is made without one and stays.
    image.DeleteSoftwareBuffers();
    EXPECT_TRUE(image.nativeBits.empty());
    EXPECT_TRUE(image.rlAdditiveData.empty());
    EXPECT_FALSE(image.rlAlphaData.empty());

    // Held only as the native copy: the pixels are made again before it goes.
    image.PurgeBits();
    image.DeleteExtraBuffers();
    EXPECT_TRUE(image.nativeBits.empty());
    EXPECT_TRUE(image.rlAlphaData.empty());
    EXPECT_TRUE(HasPixels(image, { 0xFF102030, 0xFF405060 }));

    MemoryImage empty(nullptr);
    empty.DeleteSoftwareBuffers();
    EXPECT_FALSE(empty.HasImageData());
}

// The width and height are outside the picture, and reads there give 0. Without a check on x, (3,
// 0) would be index 3 in the buffer and return 4, the first pixel of the second row.
TEST(MemoryImage, ImagePixelReadsTheLogicalGrid)
{
    MemoryImage image = MakeImage(3, 2, { 1, 2, 3, 4, 5, 6 });
    struct Row {
        const char* name;
        int x;
        int y;
        uint32_t expected;
    };
    static const Row rows[] = {
        { "first", 0, 0, 1 },     { "last", 2, 1, 6 },        { "second row", 0, 1, 4 },
        { "x = width", 3, 0, 0 }, { "y = height", 0, 2, 0 }, { "negative x", -1, 0, 0 },
        { "negative y", 0, -1, 0 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(GetImagePixel(image, row.x, row.y), row.expected);
    }
}

// Hit tests read single pixels of pictures held only as their native copy: no pixel buffer is
// made again for them.
TEST(MemoryImage, ImagePixelOfAPurgedImageReadsTheNativeCopy)
{
    MemoryImage image = MakeImage(3, 1, { 0xFF102030, 0x80FF0101, 0x00FFFFFF });
    image.PurgeBits();
    ASSERT_TRUE(image.bits.empty());
    EXPECT_EQ(GetImagePixel(image, 0, 0), 0xFF102030u);
    // This image has no request, so the approximation is what can be read: red 255 becomes 254,
    // and a channel of 1 is cut to 0 by 1 x 129 >> 8.
    EXPECT_EQ(GetImagePixel(image, 1, 0), 0x80FE0000u);
    EXPECT_EQ(GetImagePixel(image, 2, 0), 0u);
    EXPECT_EQ(GetImagePixel(image, 3, 0), 0u);
    EXPECT_TRUE(image.bits.empty());
}

TEST(MemoryImage, OpaqueBoundsHoldThePartsPixelsThatShowAtAll)
{
    // 5 x 4, clear but for (1, 1) barely showing, (3, 2) opaque and (4, 0) clear in alpha only.
    std::vector<uint32_t> pixels(20, 0x00000000u);
    pixels[1 * 5 + 1] = 0x01000000u;
    pixels[2 * 5 + 3] = 0xFF102030u;
    pixels[0 * 5 + 4] = 0x00FFFFFFu;
    MemoryImage image = MakeImage(5, 4, pixels);
    struct Row {
        const char* name;
        Rect part;
        Rect expected;
    };
    // Bounds are in picture coordinates, not relative to the part, as the one-pixel row shows. For
    // the whole picture, columns 1 to 3 and rows 1 to 2 give a size of 3 x 2; alpha 1 counts as
    // showing, whatever the colour.
    static const Row rows[] = {
        { "whole picture", Rect(0, 0, 5, 4), Rect(1, 1, 3, 2) },
        { "one pixel", Rect(3, 2, 1, 1), Rect(3, 2, 1, 1) },
        { "only clear pixels", Rect(2, 0, 3, 2), Rect(0, 0, 0, 0) },
        { "reaching past every edge", Rect(-3, -2, 20, 20), Rect(1, 1, 3, 2) },
        { "wholly outside", Rect(6, 0, 4, 4), Rect(0, 0, 0, 0) },
        { "empty part", Rect(1, 1, 0, 0), Rect(0, 0, 0, 0) },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::optional<Rect> bounds = GetOpaqueBounds(image, row.part);
        // A part with nothing to show still yields a value, a zero rectangle. An absent value is
        // kept for pictures whose pixels cannot be read this way, so callers must tell the two
        // apart.
        ASSERT_TRUE(bounds.has_value());
        EXPECT_EQ(bounds->x, row.expected.x);
        EXPECT_EQ(bounds->y, row.expected.y);
        EXPECT_EQ(bounds->width, row.expected.width);
        EXPECT_EQ(bounds->height, row.expected.height);
    }

    // Pixels on a grid of their own size are not the picture's: there is nothing to read.
    MemoryImage scaled = MakeImage(4, 4, std::vector<uint32_t>(16, 0xFF000000u));
    scaled.SetLogicalSize(2, 2);
    EXPECT_FALSE(GetOpaqueBounds(scaled, Rect(0, 0, 2, 2)).has_value());
}

TEST(MemoryImage, ImagePixelReadsThePaletteAndScalesToAnOwnGrid)
{
    MemoryImage palettised(nullptr);
    palettised.SetPaletteData({ 0, 1, 1, 0 }, 2, 2, { 0xFF0000FF, 0xFF00FF00 });
    EXPECT_EQ(GetImagePixel(palettised, 1, 0), 0xFF00FF00u);
    // Reading one pixel looks its index up in the palette and must not expand the whole image, so
    // the index form is still there.
    EXPECT_FALSE(palettised.palette.empty());

    std::vector<uint32_t> pixels(16);
    for (uint32_t i = 0; i < 16; ++i)
        pixels[i] = i;
    MemoryImage scaled = MakeImage(4, 4, pixels);
    scaled.SetLogicalSize(2, 2);
    // Logical (1, 1) is grid (2, 2); logical x = 2 is grid x = 4, past the grid.
    EXPECT_EQ(GetImagePixel(scaled, 1, 1), 10u);
    EXPECT_EQ(GetImagePixel(scaled, 2, 0), 0u);
}

TEST(MemoryImage, SharedTextureGroupChangesOnlyWhenDifferent)
{
    MemoryImage image(nullptr);
    image.SetSharedTextureGroup(3);
    EXPECT_EQ(image.sharedTextureGroup, 3);
    image.SetSharedTextureGroup(0);
    EXPECT_EQ(image.sharedTextureGroup, 0);
}

} // namespace
} // namespace Vorn

namespace Vorn {
namespace {

// The grid fields are written directly, past SetLogicalSize, so 16 pixels are claimed over a
// buffer of 4. The commit has to fill the buffer out before scanning it, and Clear must then cover
// the full grid.
TEST(MemoryImage, AGridSetLargerThanThePixelsIsFilledOutNotReadPast)
{
    MemoryImage image(nullptr);
    image.SetBits({ 0xFF000001, 0x80000002, 0xFF000003, 0xFF000004 }, 2, 2);
    image.bitsWidth = 4;
    image.bitsHeight = 4;
    image.CommitBits();
    EXPECT_TRUE(image.hasAlpha);
    // The old pixels keep their positions in the buffer, not in the picture: the former 2 x 2
    // block now fills the first row of four, and the other twelve pixels are 0.
    std::vector<uint32_t> expected(16, 0);
    expected[0] = 0xFF000001;
    expected[1] = 0x80000002;
    expected[2] = 0xFF000003;
    expected[3] = 0xFF000004;
    EXPECT_TRUE(test::HasPixels(image, expected));
    image.Clear();
    EXPECT_TRUE(test::HasPixels(image, std::vector<uint32_t>(16, 0)));
}

} // namespace
} // namespace Vorn
