/*
 * Tests the pairing of an image's software pixels with a native display surface, on displays of 16
 * and 32 bits and in 2D and 3D. A typical test builds a small image, brings it into one state
 * (software pixels, surface beside them, surface as the only copy), performs one operation, then
 * checks which copies remain and what the pixels read back as. MemorySurfaceImage counts its
 * create, lock and unlock calls and can be told to fail locks, so the tests also see work that
 * leaves no trace in the pixels. The opaque colours used around 16-bit displays are mostly
 * multiples of 16 per channel, which 565 keeps exactly, so a changed value there points at the
 * code and not at rounding.
 */
#include "VornAppFramework/display/NativeImage.h"

#include "VornAppFramework/app/VornAppBase.h"
#include "VornAppFramework/display/DDInterface.h"

#include "tests/support/GraphicsTestSupport.h"
#include "tests/support/NativeImageTestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace Vorn {
namespace {

using namespace test;

// A 2 x 2 image of the given pixels on the display, not yet given a surface.
std::unique_ptr<MemorySurfaceImage> MakeImageWithoutSurface(NativeDisplay& display, const std::vector<uint32_t>& pixels,
                                              int width = 2, int height = 2)
{
    // The image is given the display's address, so the tests declare the display first and the
    // image is destroyed before it. The pixels run row by row and must number width * height.
    auto image = std::make_unique<MemorySurfaceImage>(&display);
    image->SetBits(pixels, width, height);
    return image;
}

// Draws a one-pixel opaque image into the corner: a native draw, after which the surface is the
// image's only copy.
void DrawNatively(NativeImage& image, NativeDisplay& display, uint32_t pixel)
{
    // The dot is opaque, so the target's own state decides the path: a target that cannot have a
    // surface, or has none in 3D, is drawn in its 32-bit pixels instead, and some tests use the
    // helper for just that.
    MemorySurfaceImage dot(&display);
    dot.SetBits({pixel}, 1, 1);
    image.Blt(&dot, 0, 0, Rect(0, 0, 1, 1), Color::White, 0);
}

struct FormatCase {
    const char* name;
    int32_t bitsPerPixel;
    uint32_t redMask;
    uint32_t greenMask;
    uint32_t blueMask;
    // The surface words of the four pixels of ConvertedPixels and what reading them back gives.
    uint32_t words[4];
    // Reading back sets alpha to 255 and leaves the bits a narrow channel lost at zero; they are
    // not filled by repeating the high bits, so white comes back from 565 as 0xFFF8FCF8.
    uint32_t readBack[4];
};

// The first pixel has low bits that 16-bit formats drop, white and black are the ends of the
// range, and the last has a different value in each channel, so swapped channels would show.
const std::vector<uint32_t> ConvertedPixels = {0xFF123456, 0xFFFFFFFF, 0xFF000000, 0xFFFF8001};

// Worked for 0xFF123456 in 565: red 0x12 >> 3 = 2, green 0x34 >> 2 = 13, blue 0x56 >> 3 = 10, so
// the word is 2 << 11 | 13 << 5 | 10 = 0x11AA. Back again: 2 << 3 = 0x10, 13 << 2 = 0x34, 10 << 3
// = 0x50. B5G6R5 puts the same three numbers in the opposite order, 0x51A2.
const FormatCase FormatCases[] = {
    {"32-bit", 32, 0xFF0000, 0x00FF00, 0x0000FF, {0x00123456, 0x00FFFFFF, 0x00000000, 0x00FF8001},
     {0xFF123456, 0xFFFFFFFF, 0xFF000000, 0xFFFF8001}},
    {"565", 16, 0xF800, 0x07E0, 0x001F, {0x11AA, 0xFFFF, 0x0000, 0xFC00},
     {0xFF103450, 0xFFF8FCF8, 0xFF000000, 0xFFF88000}},
    {"555", 16, 0x7C00, 0x03E0, 0x001F, {0x08CA, 0x7FFF, 0x0000, 0x7E00},
     {0xFF103050, 0xFFF8F8F8, 0xFF000000, 0xFFF88000}},
    {"B5G6R5", 16, 0x001F, 0x07E0, 0xF800, {0x51A2, 0xFFFF, 0x0000, 0x041F},
     {0xFF103450, 0xFFF8FCF8, 0xFF000000, 0xFFF88000}},
};

TEST(NativeImage, ConvertsPixelsToSurfaceWordsAndReadsThemBack)
{
    TriFillContextScope context;
    for (const FormatCase& row : FormatCases) {
        SCOPED_TRACE(row.name);
        auto display = MakeTestDisplay(row.bitsPerPixel, row.redMask, row.greenMask, row.blueMask);
        auto image = MakeImageWithoutSurface(*display, ConvertedPixels);
        ASSERT_TRUE(image->GenerateSurface());
        // A surface once made marks the image as wanting one; a later purge in 2D goes by this
        // mark.
        EXPECT_TRUE(image->surfaceWanted);
        for (int32_t i = 0; i < 4; ++i)
            EXPECT_EQ(Hex(image->SurfacePixel(i % 2, i / 2)), Hex(row.words[i])) << "pixel " << i;

        // Leave the surface as the only copy, then read it back.
        image->DeleteSoftwareCopies();
        EXPECT_TRUE(HasPixels(*image, {row.readBack[0], row.readBack[1], row.readBack[2], row.readBack[3]}));
        // Reading fills the software pixels but leaves the surface standing, and the lock taken
        // for the read is given back.
        EXPECT_TRUE(image->HasSurface());
        EXPECT_EQ(image->lockCount, 0);
    }
}

TEST(NativeImage, FormatCodeFollowsTheDisplayLayout)
{
    TriFillContextScope context;
    struct Row {
        const char* name;
        int32_t bitsPerPixel;
        uint32_t redMask;
        uint32_t greenMask;
        uint32_t blueMask;
        int32_t code;
    };
    // The code says nothing about channel order: swapping the red and blue masks leaves 0x888 and
    // 0x565 as they are. Code that needs the order has to look at the masks.
    static const Row rows[] = {
        {"32-bit", 32, 0xFF0000, 0x00FF00, 0x0000FF, 0x888},
        {"32-bit of other masks", 32, 0x0000FF, 0x00FF00, 0xFF0000, 0x888},
        {"565", 16, 0xF800, 0x07E0, 0x001F, 0x565},
        {"555", 16, 0x7C00, 0x03E0, 0x001F, 0x555},
        {"B5G6R5 draws as a 16-bit surface", 16, 0x001F, 0x07E0, 0xF800, 0x565},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto display = MakeTestDisplay(row.bitsPerPixel, row.redMask, row.greenMask, row.blueMask);
        MemorySurfaceImage image(display.get());
        EXPECT_EQ(image.GetFormatCode(), row.code);
    }
}

TEST(NativeImage, OpaqueImageDrawnNativelyKeepsOnlyItsSurface)
{
    TriFillContextScope context;
    auto display = MakeDisplay565();
    auto image = MakeImageWithoutSurface(*display, {0xFF102030, 0xFF405060, 0xFF708090, 0xFFA0B0C0});
    // The draw makes the surface from the pixels, draws into it and then drops both software
    // copies, since they no longer match it.
    DrawNatively(*image, *display, 0xFFFFFFFF);

    EXPECT_TRUE(image->HasSurface());
    EXPECT_TRUE(image->bits.empty());
    EXPECT_TRUE(image->nativeBits.empty());
    EXPECT_EQ(image->createCalls, 1);

    // Read back with alpha 255 and the low bits of each channel zero.
    EXPECT_TRUE(HasPixels(*image, {0xFFF8FCF8, 0xFF405060, 0xFF708090, 0xFFA0B0C0}));
    EXPECT_TRUE(image->HasSurface());

    // Committing again in 2D keeps the surface.
    image->CommitBits();
    EXPECT_TRUE(image->ApplyCommitOptions());
    EXPECT_TRUE(image->HasSurface());
    // Still one create call: the commit kept the existing surface and did not build an equal one
    // in its place.
    EXPECT_EQ(image->createCalls, 1);
}

TEST(NativeImage, ImageWithATransparentPixelNeverGetsASurface)
{
    TriFillContextScope context;
    auto display = MakeDisplay32();
    auto image = MakeImageWithoutSurface(*display, {0xFF102030, 0x00000000, 0xFF708090, 0xFFA0B0C0});
    // A surface word does not carry alpha, and reading back gives 255 for each pixel, so the
    // transparent pixel would turn opaque black. GenerateSurface therefore refuses the image.
    EXPECT_FALSE(image->GenerateSurface());
    DrawNatively(*image, *display, 0xFFFFFFFF);

    // Drawn by MemoryImage into the 32-bit pixels.
    EXPECT_FALSE(image->HasSurface());
    EXPECT_EQ(image->createCalls, 0);
    // A refusal must not leave the mark behind, or a later purge would count on a surface that
    // cannot be made.
    EXPECT_FALSE(image->surfaceWanted);
    auto reference = NewImage(2, 2, {0xFF102030, 0x00000000, 0xFF708090, 0xFFA0B0C0});
    auto dot = NewImage(1, 1, {0xFFFFFFFF});
    reference->CommitBits();
    reference->Blt(dot.get(), 0, 0, Rect(0, 0, 1, 1), Color::White, 0);
    EXPECT_TRUE(SamePixels(*image, *reference));
}

TEST(NativeImage, SurfaceOnlyImageWithTransparencyStaysASoftwareImage)
{
    TriFillContextScope context;
    auto display = MakeDisplay32();
    // No partial alpha, so the loader marks it, but one pixel is fully transparent.
    auto image = MakeImageWithoutSurface(*display, {0xFF102030, 0x00000000, 0xFF708090, 0xFFA0B0C0});
    image->CommitBits();
    image->surfaceOnly = true;
    image->purgeRequested = true;

    // Being refused a surface is not an error here: the commit still succeeds and the purge
    // request is met in software.
    EXPECT_TRUE(image->ApplyCommitOptions());

    EXPECT_FALSE(image->HasSurface());
    EXPECT_FALSE(image->surfaceWanted);
    // MemoryImage's purge: the native copy holds the pixels.
    EXPECT_TRUE(image->bits.empty());
    EXPECT_FALSE(image->nativeBits.empty());
}

TEST(NativeImage, BitsChangedDropsTheSurfaceUnread)
{
    TriFillContextScope context;
    auto display = MakeDisplay32();
    auto image = MakeImageWithoutSurface(*display, {0xFF102030, 0xFF405060, 0xFF708090, 0xFFA0B0C0});
    ASSERT_TRUE(image->GenerateSurface());
    // Makes the surface differ from the pixels. Had BitsChanged read it back, the first pixel
    // would end as white instead of 0xFF102030.
    image->SetSurfacePixel(0, 0, 0x00FFFFFF);
    const int locksBefore = image->lockCalls;

    image->BitsChanged();

    EXPECT_FALSE(image->HasSurface());
    // BitsChanged means the software pixels are the newer copy, so the surface goes without even a
    // lock.
    EXPECT_EQ(image->lockCalls, locksBefore);
    EXPECT_TRUE(HasPixels(*image, {0xFF102030, 0xFF405060, 0xFF708090, 0xFFA0B0C0}));
}

TEST(NativeImage, SwitchingVideoMemoryReadsTheOnlyCopyBackFirst)
{
    TriFillContextScope context;
    auto display = MakeDisplay32();
    auto image = MakeImageWithoutSurface(*display, {0xFF102030, 0xFF405060, 0xFF708090, 0xFFA0B0C0});
    DrawNatively(*image, *display, 0xFF123456);
    // Guards the setup: if software pixels were left, the test would pass without any reading
    // back.
    ASSERT_TRUE(image->bits.empty());

    // The surface has to be made anew for the other kind of memory. As it holds the only copy, its
    // pixels must be read before it is dropped.
    image->SetVideoMemory(true);

    EXPECT_TRUE(image->videoMemoryWanted);
    EXPECT_FALSE(image->HasSurface());
    EXPECT_TRUE(HasPixels(*image, {0xFF123456, 0xFF405060, 0xFF708090, 0xFFA0B0C0}));

    // The same wish again changes nothing; the next surface comes from the pixels read back.
    const int locksBefore = image->lockCalls;
    image->SetVideoMemory(true);
    EXPECT_EQ(image->lockCalls, locksBefore);
    ASSERT_TRUE(image->GenerateSurface());
    EXPECT_EQ(Hex(image->SurfacePixel(0, 0)), Hex(0x00123456));
}

TEST(NativeImage, NestedLocksLockTheSurfaceOnce)
{
    TriFillContextScope context;
    auto display = MakeDisplay32();
    auto image = MakeImageWithoutSurface(*display, {0xFF102030, 0xFF405060, 0xFF708090, 0xFFA0B0C0});
    ASSERT_TRUE(image->GenerateSurface());
    const int locksBefore = image->lockCalls;
    const int unlocksBefore = image->unlockCalls;

    ASSERT_TRUE(image->Lock());
    ASSERT_TRUE(image->Lock());
    EXPECT_EQ(image->lockCount, 2);
    EXPECT_TRUE(image->Unlock());
    // The first Unlock only takes the count from 2 to 1. The surface itself is unlocked when the
    // count reaches 0, so an inner user cannot end the lock of an outer one.
    EXPECT_EQ(image->unlockCalls, unlocksBefore);
    EXPECT_TRUE(image->Unlock());

    EXPECT_EQ(image->lockCount, 0);
    EXPECT_EQ(image->lockCalls, locksBefore + 1);
    EXPECT_EQ(image->unlockCalls, unlocksBefore + 1);

    // An unlock without its lock leaves the count at zero.
    EXPECT_TRUE(image->Unlock());
    EXPECT_EQ(image->lockCount, 0);
    EXPECT_EQ(image->unlockCalls, unlocksBefore + 1);
}

TEST(NativeImage, FailedLockLeavesTheCountAndDrawsNothing)
{
    TriFillContextScope context;
    auto display = MakeDisplay32();
    auto image = MakeImageWithoutSurface(*display, {0xFF102030, 0xFF405060, 0xFF708090, 0xFFA0B0C0});
    ASSERT_TRUE(image->GenerateSurface());
    image->failLocks = true;

    EXPECT_FALSE(image->Lock());
    // A failed Lock owes no Unlock. Had it raised the count, the next Lock would take the surface
    // for locked already.
    EXPECT_EQ(image->lockCount, 0);

    DrawNatively(*image, *display, 0xFFFFFFFF);
    // The draw is skipped without a report to the caller: the word is still the first pixel,
    // 0x102030, with a zero top byte.
    EXPECT_EQ(Hex(image->SurfacePixel(0, 0)), Hex(0x00102030));

    // With no lock the surface cannot be read: the pixels never come back as null, they are
    // made as MemoryImage makes missing pixels.
    image->failLocks = false;
    // Locks work while the software copies are dropped, so the failure falls on the read that
    // GetBits needs.
    image->DeleteSoftwareCopies();
    image->failLocks = true;
    EXPECT_NE(image->GetBits(), nullptr);
    EXPECT_TRUE(HasPixels(*image, {0, 0, 0, 0}));
}

TEST(NativeImage, FailedLockMakesNoSurface)
{
    TriFillContextScope context;
    auto display = MakeDisplay32();
    auto image = MakeImageWithoutSurface(*display, {0xFF102030, 0xFF405060, 0xFF708090, 0xFFA0B0C0});
    image->failLocks = true;
    // Filling a surface with the pixels needs a lock, so without one GenerateSurface reports
    // failure and the lock count stays at 0.
    EXPECT_FALSE(image->GenerateSurface());
    EXPECT_EQ(image->lockCount, 0);
}

TEST(NativeImage, AttachedSurfaceSurvivesPurgesAndDeletes)
{
    TriFillContextScope context;
    auto display = MakeDisplay32();
    MemorySurfaceImage image(display.get());
    // The size is set by hand because the image never gets pixels: CreateSurface is called
    // directly, and the surface is the only place the image's content lives.
    image.width = 2;
    image.height = 2;
    ASSERT_TRUE(image.CreateSurface());
    image.attachedSurface = true;
    image.SetSurfacePixel(1, 1, 0x00ABCDEF);

    image.PurgeBits();
    image.DeleteCachedData();
    image.DeleteSoftwareBuffers();
    image.SetVideoMemory(true);

    ASSERT_TRUE(image.HasSurface());
    EXPECT_EQ(Hex(image.SurfacePixel(1, 1)), Hex(0x00ABCDEF));
    EXPECT_EQ(image.createCalls, 1);
    // The purge leaves an attached surface alone before it even notes the request; on an ordinary
    // image PurgeBits sets this flag.
    EXPECT_FALSE(image.purgeRequested);
}

TEST(NativeImage, CacheDeletionsReadTheSurfaceBackAndDropIt)
{
    TriFillContextScope context;
    auto display = MakeDisplay565();
    struct Row {
        const char* name;
        // The lambdas below capture nothing, so they convert to plain function pointers.
        void (*operation)(NativeImage&);
    };
    static const Row rows[] = {
        {"DeleteCachedData", [](NativeImage& image) { image.DeleteCachedData(); }},
        {"DeleteSoftwareBuffers", [](NativeImage& image) { image.DeleteSoftwareBuffers(); }},
        {"DeleteSurface", [](NativeImage& image) { image.DeleteSurface(); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto image = MakeImageWithoutSurface(*display, {0xFF102030, 0xFF405060, 0xFF708090, 0xFFA0B0C0});
        DrawNatively(*image, *display, 0xFFFFFFFF);
        row.operation(*image);
        EXPECT_FALSE(image->HasSurface());
        ASSERT_FALSE(image->bits.empty());
        // The corner is 0xFFF8FCF8, white after 565, which shows that the pixels came from the
        // surface and are not the ones the image was made with.
        EXPECT_TRUE(HasPixels(*image, {0xFFF8FCF8, 0xFF405060, 0xFF708090, 0xFFA0B0C0}));
    }
}

TEST(NativeImage, PalletizeDropsTheSurfaceAfterReadingIt)
{
    TriFillContextScope context;
    auto display = MakeDisplay32();
    auto image = MakeImageWithoutSurface(*display, {0xFF102030, 0xFF405060, 0xFF102030, 0xFF405060});
    // Overwrites the first pixel on the surface only. A palette built from older pixels would
    // still give 0xFF102030 there.
    DrawNatively(*image, *display, 0xFF405060);

    EXPECT_TRUE(image->Palletize());

    EXPECT_FALSE(image->HasSurface());
    EXPECT_FALSE(image->palette.empty());
    EXPECT_TRUE(HasPixels(*image, {0xFF405060, 0xFF405060, 0xFF102030, 0xFF405060}));
}

TEST(NativeImage, SurfaceFromAPaletteHoldsItsColours)
{
    TriFillContextScope context;
    auto display = MakeDisplay32();
    auto image = MakeImageWithoutSurface(*display, {0xFF102030, 0xFF405060, 0xFF102030, 0xFF405060});
    ASSERT_TRUE(image->Palletize());
    ASSERT_TRUE(image->GenerateSurface());
    EXPECT_EQ(Hex(image->SurfacePixel(1, 1)), Hex(0x00405060));
    // Making the surface turns the image back to full colour, so the palette does not stay beside
    // it.
    EXPECT_TRUE(image->palette.empty());
}

TEST(NativeImage, CreateDropsPixelsAndSurfaceAndLeavesTheFlagsToTheNextCommit)
{
    TriFillContextScope context;
    auto display = MakeDisplay32();
    auto image = MakeImageWithoutSurface(*display, {0xFF102030, 0xFF405060, 0xFF708090, 0xFFA0B0C0});
    ASSERT_TRUE(image->GenerateSurface());

    image->Create(3, 1);

    EXPECT_FALSE(image->HasSurface());
    EXPECT_TRUE(image->bits.empty());
    EXPECT_EQ(image->width, 3);
    EXPECT_EQ(image->height, 1);
    // Create clears both flags at once although there are no pixels to judge by; until the next
    // commit they say nothing about the content.
    EXPECT_FALSE(image->hasTransparency);
    EXPECT_FALSE(image->hasAlpha);
    // No pixels yet: the next commit counts the image as transparent.
    image->CommitBits();
    EXPECT_TRUE(image->hasTransparency);
}

TEST(NativeImage, MemorySizeCountsTheSurface)
{
    TriFillContextScope context;
    auto display = MakeDisplay565();
    auto image = MakeImageWithoutSurface(*display, {0xFF102030, 0xFF405060, 0xFF708090, 0xFFA0B0C0});
    const int64_t withoutSurface = image->GetMemSize();
    ASSERT_TRUE(image->GenerateSurface());
    // Four pixels of two bytes each add 8. The sum also shows that GenerateSurface keeps the
    // software pixels, which are still counted.
    EXPECT_EQ(image->GetMemSize(), withoutSurface + 4 * 2);
}

TEST(NativeImage, PurgeIn2DKeepsTheSurfaceOnceItWasWanted)
{
    TriFillContextScope context;
    auto display = MakeDisplay32();

    // Never qualified: MemoryImage's purge keeps the native copy.
    auto plain = MakeImageWithoutSurface(*display, {0xFF102030, 0xFF405060, 0xFF708090, 0xFFA0B0C0});
    plain->PurgeBits();
    EXPECT_TRUE(plain->purgeRequested);
    EXPECT_FALSE(plain->HasSurface());
    EXPECT_TRUE(plain->bits.empty());
    EXPECT_FALSE(plain->nativeBits.empty());

    // Qualified once: the surface is made again and becomes the only copy.
    auto wanted = MakeImageWithoutSurface(*display, {0xFF102030, 0xFF405060, 0xFF708090, 0xFFA0B0C0});
    ASSERT_TRUE(wanted->GenerateSurface());
    // Drops the surface but not the mark that one was wanted, and that mark is what makes the
    // purge below build it again.
    wanted->BitsChanged();
    wanted->PurgeBits();
    EXPECT_TRUE(wanted->HasSurface());
    EXPECT_TRUE(wanted->bits.empty());
    EXPECT_TRUE(HasPixels(*wanted, {0xFF102030, 0xFF405060, 0xFF708090, 0xFFA0B0C0}));

    // The master switch keeps the pixels.
    auto kept = MakeImageWithoutSurface(*display, {0xFF102030, 0xFF405060, 0xFF708090, 0xFFA0B0C0});
    // The mark is set by hand, so purgeAllowed alone is what stops the purge from making a surface
    // and dropping the pixels.
    kept->surfaceWanted = true;
    kept->purgeAllowed = false;
    kept->PurgeBits();
    EXPECT_FALSE(kept->HasSurface());
    EXPECT_FALSE(kept->bits.empty());
}

TEST(NativeImage, SurfaceOnlyImageCommitsIntoItsSurface)
{
    TriFillContextScope context;
    auto display = MakeDisplay565();
    auto image = MakeImageWithoutSurface(*display, {0xFF102030, 0xFF405060, 0xFF708090, 0xFFA0B0C0});
    // What the resource loader does for an opaque "ddsurface" image.
    image->CommitBits();
    // The flags are set after CommitBits and before ApplyCommitOptions, which acts on them: it
    // makes the surface, and the purge then leaves it as the only copy.
    image->surfaceOnly = true;
    image->purgeRequested = true;

    EXPECT_TRUE(image->ApplyCommitOptions());

    EXPECT_TRUE(image->HasSurface());
    EXPECT_TRUE(image->bits.empty());
    EXPECT_TRUE(HasPixels(*image, {0xFF102030, 0xFF405060, 0xFF708090, 0xFFA0B0C0}));
}

// An application whose display draws through the 3D renderer.
struct App3D {
    App3D()
    {
        auto* dd = new DDInterface(&app, -1);
        app.display = dd;
        dd->is3D = true;
        dd->bitsPerPixel = 32;
        dd->redMask = 0xFF0000;
        dd->greenMask = 0x00FF00;
        dd->blueMask = 0x0000FF;
        // The shifts and bit counts are derived from the masks, so the masks come first, and
        // InitTables runs last, once the whole layout is set.
        NativeDisplay::MaskToShiftAndBits(dd->redMask, dd->redShift, dd->redBits);
        NativeDisplay::MaskToShiftAndBits(dd->greenMask, dd->greenShift, dd->greenBits);
        NativeDisplay::MaskToShiftAndBits(dd->blueMask, dd->blueShift, dd->blueBits);
        dd->InitTables();
    }

    // Declared before app, so it is set up first and outlasts app when the members are destroyed.
    TriFillContextScope context;
    VornAppBase app;
};

TEST(NativeImage, In3DOnlyAnImageWithASurfaceDrawsNatively)
{
    App3D world;
    MemorySurfaceImage image(world.app.display);
    image.SetBits({0xFF102030, 0xFF405060, 0xFF708090, 0xFFA0B0C0}, 2, 2);
    DrawNatively(image, *world.app.display, 0xFFFFFFFF);
    // In 3D a draw does not make a surface of its own accord: it goes into the 32-bit pixels, and
    // white keeps its full 0xFFFFFFFF.
    EXPECT_FALSE(image.HasSurface());
    EXPECT_TRUE(HasPixels(image, {0xFFFFFFFF, 0xFF405060, 0xFF708090, 0xFFA0B0C0}));

    // A surface wanted in 3D waits: committing succeeds without one.
    image.surfaceWanted = true;
    EXPECT_TRUE(image.ApplyCommitOptions());
    EXPECT_FALSE(image.HasSurface());

    // An explicit call still makes a surface in 3D. From then on draws go to it and the software
    // pixels are dropped, as in 2D.
    ASSERT_TRUE(image.GenerateSurface());
    DrawNatively(image, *world.app.display, 0xFF000000);
    EXPECT_TRUE(image.HasSurface());
    EXPECT_TRUE(image.bits.empty());
}

TEST(NativeImage, PurgeIn3DReadsTheSurfaceBackAndDropsIt)
{
    App3D world;
    MemorySurfaceImage image(world.app.display);
    image.SetBits({0xFF102030, 0xFF405060, 0xFF708090, 0xFFA0B0C0}, 2, 2);
    ASSERT_TRUE(image.GenerateSurface());
    DrawNatively(image, *world.app.display, 0xFF123456);
    ASSERT_TRUE(image.bits.empty());

    // Where a purge in 2D would keep the surface as the only copy, in 3D it gives the surface up,
    // so the drawn pixel has to be read back first.
    image.PurgeBits();

    EXPECT_FALSE(image.HasSurface());
    // No texture yet, so the 32-bit pixels stay.
    EXPECT_TRUE(HasPixels(image, {0xFF123456, 0xFF405060, 0xFF708090, 0xFFA0B0C0}));
}

} // namespace
} // namespace Vorn
