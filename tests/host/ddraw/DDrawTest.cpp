/*
 * Drives the DirectDraw layer from its entry points down to the pixels that a window shows. Small
 * makers wrap what the interface hands out in Ref, which releases it when it leaves scope, and
 * ReadWords and WriteWords move whole surfaces in and out through Lock. Blits, fills and flips are
 * then judged by comparing pixel words, while the presentation tests also read back what the
 * window presented. Desktop mode, test hooks and module table are overridden through scope
 * objects, so a change lasts until its block ends and the order of declarations matters. Surface
 * loss is brought about on demand by TestLoseAllSurfaces.
 */
#include "host/ddraw/DDraw.h"

#include "host/modules/Modules.h"
#include "host/window/Window.h"

#include "tests/support/WordsTestSupport.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace Vorn::host;

// Lets unique_ptr hold a counted object: giving it up releases one reference instead of deleting
// the object, which other references may keep alive.
template <typename T>
struct Releaser {
    void operator()(T* object) const
    {
        if (object != nullptr)
            object->Release();
    }
};
// Owns exactly one reference. A pointer that a create call, QueryInterface or GetAttachedSurface
// returns already carries that reference, so it is wrapped without an AddRef.
template <typename T>
using Ref = std::unique_ptr<T, Releaser<T>>;

Ref<DirectDraw> MakeDirectDraw()
{
    DirectDraw* directDraw = nullptr;
    EXPECT_EQ(DirectDrawCreateEx(nullptr, &directDraw, IID_IDirectDraw7), DD_OK);
    return Ref<DirectDraw>(directDraw);
}

// The surface lies in system memory and starts black. A refusal is recorded as a failure and gives
// a null Ref.
Ref<DirectDrawSurface> MakeSurface(DirectDraw& directDraw, int32_t width, int32_t height, PixelLayout layout)
{
    DDSurfaceDesc2 desc;
    desc.flags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT;
    desc.caps.caps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY;
    desc.width = static_cast<uint32_t>(width);
    desc.height = static_cast<uint32_t>(height);
    desc.pixelFormat = PixelFormatOf(layout);
    DirectDrawSurface* surface = nullptr;
    EXPECT_EQ(directDraw.CreateSurface(&desc, &surface), DD_OK);
    return Ref<DirectDrawSurface>(surface);
}

// Passing another expected result turns this into a check of a refusal. A call whose result is
// ignored releases at once any surface it did obtain. Back buffers need the flip and complex caps
// as well as the count, and a count of 0 asks for a plain primary.
Ref<DirectDrawSurface> MakePrimary(DirectDraw& directDraw, uint32_t backBuffers = 0, HResult expected = DD_OK)
{
    DDSurfaceDesc2 desc;
    desc.flags = DDSD_CAPS;
    desc.caps.caps = DDSCAPS_PRIMARYSURFACE;
    if (backBuffers > 0) {
        desc.flags |= DDSD_BACKBUFFERCOUNT;
        desc.caps.caps |= DDSCAPS_FLIP | DDSCAPS_COMPLEX;
        desc.backBufferCount = backBuffers;
    }
    DirectDrawSurface* surface = nullptr;
    EXPECT_EQ(directDraw.CreateSurface(&desc, &surface), expected);
    return Ref<DirectDrawSurface>(surface);
}

// Words of a surface, row by row, read through Lock.
std::vector<uint32_t> ReadWords(DirectDrawSurface& surface)
{
    DDSurfaceDesc2 desc;
    std::vector<uint32_t> words;
    if (surface.Lock(nullptr, &desc, DDLOCK_WAIT | DDLOCK_READONLY) != DD_OK) {
        ADD_FAILURE() << "lock failed";
        return words;
    }
    const uint32_t bytes = desc.pixelFormat.rgbBitCount / 8;
    for (uint32_t y = 0; y < desc.height; ++y)
        for (uint32_t x = 0; x < desc.width; ++x) {
            // The pitch is widened to a signed 64-bit value before it meets the unsigned row
            // number, so the row offset is computed with its sign.
            const uint8_t* pixel = static_cast<const uint8_t*>(desc.surface) + int64_t { desc.pitch } * y + x * bytes;
            uint32_t word = 0;
            // The lowest byte comes first, for pixels of 2, 3 or 4 bytes alike: bytes 0x1F, 0xF8
            // give the word 0xF81F.
            for (uint32_t index = 0; index < bytes; ++index)
                word |= uint32_t { pixel[index] } << (8 * index);
            words.push_back(word);
        }
    EXPECT_EQ(surface.Unlock(nullptr), DD_OK);
    return words;
}

// The inverse of ReadWords, taking one word for each pixel in row order. It returns void because
// the ASSERT macros need that; a fatal failure leaves this function but not the test that called
// it.
void WriteWords(DirectDrawSurface& surface, const std::vector<uint32_t>& words)
{
    DDSurfaceDesc2 desc;
    ASSERT_EQ(surface.Lock(nullptr, &desc, DDLOCK_WAIT | DDLOCK_WRITEONLY), DD_OK);
    const uint32_t bytes = desc.pixelFormat.rgbBitCount / 8;
    ASSERT_EQ(words.size(), size_t { desc.width } * desc.height);
    for (uint32_t y = 0; y < desc.height; ++y)
        for (uint32_t x = 0; x < desc.width; ++x) {
            uint8_t* pixel = static_cast<uint8_t*>(desc.surface) + int64_t { desc.pitch } * y + x * bytes;
            for (uint32_t index = 0; index < bytes; ++index)
                pixel[index] = static_cast<uint8_t>(words[y * desc.width + x] >> (8 * index));
        }
    ASSERT_EQ(surface.Unlock(nullptr), DD_OK);
}

std::string FirstDifference(const std::vector<uint32_t>& actual, const std::vector<uint32_t>& expected)
{
    return Vorn::test::FirstDifference(actual, expected, "word");
}

// Each mask doubles as the pixel word of the pure colour at full strength, and the three together
// give white.
struct LayoutRow {
    const char* name;
    PixelLayout layout;
    uint32_t bits;
    uint32_t red, green, blue;
};

// B5G6R5 swaps the red and blue masks of R5G6B5, so code that assumes red in the high bits fails
// on that row.
const LayoutRow layoutRows[] = {
    { "X8R8G8B8", PixelLayout::X8R8G8B8, 32, 0xFF0000, 0xFF00, 0xFF },
    { "R5G6B5", PixelLayout::R5G6B5, 16, 0xF800, 0x07E0, 0x001F },
    { "X1R5G5B5", PixelLayout::X1R5G5B5, 16, 0x7C00, 0x03E0, 0x001F },
    { "B5G6R5", PixelLayout::B5G6R5, 16, 0x001F, 0x07E0, 0xF800 },
};

TEST(DDraw, CreatesThroughTheModuleTableAndAnswersItsIdentity)
{
    RegisterDDrawModule();
    ModuleHandle module = LoadModule(DDrawModuleName);
    ASSERT_NE(module, nullptr);
    auto createEx = GetModuleFunctionAs<DirectDrawCreateExFunction>(module, "DirectDrawCreateEx");
    auto create = GetModuleFunctionAs<DirectDrawCreateFunction>(module, "DirectDrawCreate");
    ASSERT_NE(createEx, nullptr);
    ASSERT_NE(create, nullptr);
    // The functions are called after the module is freed, so the pointers have to outlive the
    // handle.
    FreeModule(module);

    DirectDraw* raw = nullptr;
    // The call is asked for a surface interface, which it refuses, leaving the pointer null.
    EXPECT_EQ(createEx(nullptr, &raw, IID_IDirectDrawSurface), E_NOINTERFACE);
    EXPECT_EQ(raw, nullptr);
    ASSERT_EQ(createEx(nullptr, &raw, IID_IDirectDraw7), DD_OK);
    Ref<DirectDraw> directDraw7(raw);
    DirectDraw* first = nullptr;
    ASSERT_EQ(directDraw7->QueryInterface(IID_IDirectDraw, &first), DD_OK);
    Ref<DirectDraw> directDraw(first);
    // Three references: the created one, the one from QueryInterface and this AddRef. Both
    // interfaces therefore share one count.
    EXPECT_EQ(directDraw->AddRef(), 3u);
    EXPECT_EQ(directDraw->Release(), 2u);

    DDDeviceIdentifier2 identifier;
    ASSERT_EQ(directDraw7->GetDeviceIdentifier(&identifier, 0), DD_OK);
    EXPECT_STREQ(identifier.description.data(), DDrawDeviceDescription);
    EXPECT_STREQ(identifier.driver.data(), DDrawDriverName);
    // Starting at 1 shows that the zeros below were really written.
    uint32_t total = 1;
    uint32_t free = 1;
    DDSCaps2 caps;
    caps.caps = DDSCAPS_VIDEOMEMORY;
    EXPECT_EQ(directDraw7->GetAvailableVidMem(&caps, &total, &free), DD_OK);
    EXPECT_EQ(total, 0u);
    EXPECT_EQ(free, 0u);
    uint32_t line = 1;
    // No scan line is reported without a hook; TestHooksRefuseCreationCooperationModesAndSurfaces
    // supplies one.
    EXPECT_EQ(directDraw->GetScanLine(&line), DDERR_UNSUPPORTED);
    EXPECT_EQ(directDraw->WaitForVerticalBlank(DDWAITVB_BLOCKBEGIN), DD_OK);
    EXPECT_EQ(directDraw->TestVerticalBlankWaits(), 1u);

    // Only the old entry point: a version of the library without DirectDrawCreateEx.
    auto scope = OverrideModule(DDrawModuleName, ModuleExports { { "DirectDrawCreate", reinterpret_cast<ModuleFunction>(create) } });
    // The override replaces the export table while scope lives, so the function it does not list
    // is no longer found.
    module = LoadModule(DDrawModuleName);
    EXPECT_EQ(GetModuleFunction(module, "DirectDrawCreateEx"), nullptr);
    EXPECT_NE(GetModuleFunction(module, "DirectDrawCreate"), nullptr);
}

TEST(DDraw, MonitorFrequencyIsTheDesktopsOrUnsupported)
{
    Ref<DirectDraw> directDraw = MakeDirectDraw();
    uint32_t frequency = 1;
    {
        // The inner block ends this override before the next one is made.
        auto desktop = OverrideDesktopMode({ 1024, 768, PixelLayout::X8R8G8B8, 75 });
        EXPECT_EQ(directDraw->GetMonitorFrequency(&frequency), DD_OK);
        EXPECT_EQ(frequency, 75u);
    }
    auto desktop = OverrideDesktopMode({ 1024, 768, PixelLayout::X8R8G8B8, 0 });
    // A desktop that reports a frequency of 0 counts as unknown, and the output is set to 0 as
    // well.
    EXPECT_EQ(directDraw->GetMonitorFrequency(&frequency), DDERR_UNSUPPORTED);
    EXPECT_EQ(frequency, 0u);
}

TEST(DDraw, SurfacesOfEachLayoutLockWithAPaddedPitch)
{
    Ref<DirectDraw> directDraw = MakeDirectDraw();
    for (const LayoutRow& row : layoutRows) {
        SCOPED_TRACE(row.name);
        Ref<DirectDrawSurface> surface = MakeSurface(*directDraw, 3, 2, row.layout);
        ASSERT_NE(surface, nullptr);
        DDPixelFormat format;
        ASSERT_EQ(surface->GetPixelFormat(&format), DD_OK);
        EXPECT_EQ(format.flags, DDPF_RGB);
        EXPECT_EQ(format.rgbBitCount, row.bits);
        EXPECT_EQ(format.redMask, row.red);
        EXPECT_EQ(format.greenMask, row.green);
        EXPECT_EQ(format.blueMask, row.blue);
        // A new surface is black in every layout.
        EXPECT_EQ(ReadWords(*surface), std::vector<uint32_t>(6, 0u));

        DDSurfaceDesc whole; // the short description, as the display's images lock
        ASSERT_EQ(surface->Lock(nullptr, &whole, DDLOCK_WAIT), DD_OK);
        EXPECT_EQ(whole.width, 3u);
        EXPECT_EQ(whole.height, 2u);
        // Three pixels take 12 bytes at 32 bits and 6 at 16 bits, so a pitch that is a multiple of
        // 16 leaves unused bytes after them.
        EXPECT_GT(whole.pitch, int32_t(3 * row.bits / 8)); // rows are padded
        EXPECT_EQ(whole.pitch % 16, 0);
        EXPECT_NE(whole.surface, nullptr);
        DDSurfaceDesc2 again;
        // The refused second lock must not disturb the first: one Unlock succeeds and the next
        // finds nothing locked.
        EXPECT_EQ(surface->Lock(nullptr, &again, DDLOCK_WAIT), DDERR_SURFACEBUSY);
        EXPECT_EQ(surface->Unlock(nullptr), DD_OK);
        EXPECT_EQ(surface->Unlock(nullptr), DDERR_NOTLOCKED);

        // The rectangle starts one row and one pixel in, so its pointer lies the pitch plus 4
        // bytes, or plus 2 bytes in the 16-bit layouts, past the first.
        DDRect part { 1, 1, 3, 2 };
        ASSERT_EQ(surface->Lock(&part, &again, DDLOCK_WAIT), DD_OK);
        EXPECT_EQ(static_cast<uint8_t*>(again.surface) - static_cast<uint8_t*>(whole.surface),
                  whole.pitch + int32_t(row.bits / 8));
        EXPECT_EQ(surface->Unlock(nullptr), DD_OK);
        // Columns 2 and 3 are asked for, but the surface has columns 0 to 2.
        DDRect outside { 2, 0, 4, 1 };
        EXPECT_EQ(surface->Lock(&outside, &again, DDLOCK_WAIT), DDERR_INVALIDRECT);
    }
}

TEST(DDraw, RefusesSurfacesItCannotMake)
{
    Ref<DirectDraw> directDraw = MakeDirectDraw();
    DirectDrawSurface* surface = nullptr;
    // One description is corrected step by step, so each refusal has a single cause: missing
    // height, zero height, excessive height, then an alpha mask.
    DDSurfaceDesc2 desc;
    desc.flags = DDSD_CAPS | DDSD_WIDTH; // no height
    desc.caps.caps = DDSCAPS_OFFSCREENPLAIN;
    desc.width = 4;
    EXPECT_EQ(directDraw->CreateSurface(&desc, &surface), DDERR_INVALIDPARAMS);
    desc.flags |= DDSD_HEIGHT;
    desc.height = 0;
    EXPECT_EQ(directDraw->CreateSurface(&desc, &surface), DDERR_INVALIDPARAMS);
    desc.height = 100000;
    EXPECT_EQ(directDraw->CreateSurface(&desc, &surface), DDERR_INVALIDPARAMS);
    desc.height = 4;
    desc.flags |= DDSD_PIXELFORMAT;
    desc.pixelFormat = PixelFormatOf(PixelLayout::X8R8G8B8);
    desc.pixelFormat.alphaMask = 0xFF000000; // no surface has alpha here
    EXPECT_EQ(directDraw->CreateSurface(&desc, &surface), DDERR_INVALIDPIXELFORMAT);
    EXPECT_EQ(surface, nullptr);

    // Without a pixel format a surface takes the desktop's.
    auto desktop = OverrideDesktopMode({ 1024, 768, PixelLayout::X1R5G5B5, 60 });
    // The format with the alpha mask is still in desc, but without its flag it is ignored.
    desc.flags &= ~DDSD_PIXELFORMAT;
    ASSERT_EQ(directDraw->CreateSurface(&desc, &surface), DD_OK);
    Ref<DirectDrawSurface> made(surface);
    EXPECT_EQ(made->Layout(), PixelLayout::X1R5G5B5);
}

TEST(DDraw, BltCopiesStretchesKeysAndFills)
{
    Ref<DirectDraw> directDraw = MakeDirectDraw();
    for (const LayoutRow& row : layoutRows) {
        SCOPED_TRACE(row.name);
        const uint32_t R = row.red, G = row.green, B = row.blue, W = row.red | row.green | row.blue;
        Ref<DirectDrawSurface> source = MakeSurface(*directDraw, 2, 2, row.layout);
        Ref<DirectDrawSurface> target = MakeSurface(*directDraw, 4, 4, row.layout);
        ASSERT_TRUE(source && target);
        // Row by row this is R G over B W, four different words, so a swapped row or column shows.
        WriteWords(*source, { R, G, B, W });

        // Copy into the middle.
        DDRect middle { 1, 1, 3, 3 };
        ASSERT_EQ(target->Blt(&middle, source.get(), nullptr, DDBLT_WAIT, nullptr), DD_OK);
        EXPECT_EQ(FirstDifference(ReadWords(*target), { 0, 0, 0, 0, //
                                                         0, R, G, 0, //
                                                         0, B, W, 0, //
                                                         0, 0, 0, 0 }),
                  "");

        // Stretch to the whole surface by the nearest pixel, then shrink back.
        ASSERT_EQ(target->Blt(nullptr, source.get(), nullptr, DDBLT_WAIT, nullptr), DD_OK);
        EXPECT_EQ(FirstDifference(ReadWords(*target), { R, R, G, G, R, R, G, G, B, B, W, W, B, B, W, W }), "");
        WriteWords(*target, { R, G, B, W, G, B, W, R, B, W, R, G, W, R, G, B });
        ASSERT_EQ(source->Blt(nullptr, target.get(), nullptr, DDBLT_WAIT, nullptr), DD_OK);
        // Halving takes columns 0 and 2 of rows 0 and 2: R and B from the first row, B and R from
        // the third.
        EXPECT_EQ(FirstDifference(ReadWords(*source), { R, B, B, R }), "");

        // The source key leaves the destination's pixels where the source has the key colour;
        // without DDBLT_KEYSRC the key is not looked at.
        DDColorKey key { B, B };
        ASSERT_EQ(source->SetColorKey(DDCKEY_SRCBLT, &key), DD_OK);
        DDBltFX fx;
        fx.fillColor = G;
        ASSERT_EQ(target->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &fx), DD_OK);
        DDRect corner { 0, 0, 2, 2 };
        // The source now holds R B over B R. Its B pixels are skipped, so the green fill shows
        // through and the corner reads R G over G R.
        ASSERT_EQ(target->Blt(&corner, source.get(), nullptr, DDBLT_KEYSRC | DDBLT_WAIT, nullptr), DD_OK);
        DDRect below { 0, 2, 2, 4 };
        ASSERT_EQ(target->Blt(&below, source.get(), nullptr, DDBLT_WAIT, nullptr), DD_OK);
        EXPECT_EQ(FirstDifference(ReadWords(*target), { R, G, G, G, G, R, G, G, R, B, G, G, B, R, G, G }), "");

        // Colour fill of a rectangle.
        fx.fillColor = W;
        DDRect column { 3, 0, 4, 4 };
        ASSERT_EQ(target->Blt(&column, nullptr, nullptr, DDBLT_COLORFILL, &fx), DD_OK);
        // Words 3 and 15 are the top and bottom of column 3; word 14 is its neighbour, which the
        // fill must leave green.
        EXPECT_EQ(ReadWords(*target)[3], W);
        EXPECT_EQ(ReadWords(*target)[15], W);
        EXPECT_EQ(ReadWords(*target)[14], G);
    }
}

TEST(DDraw, StretchedBltTakesTheSourceColumnBelowEachPixel)
{
    // Destination column x of width d shows source column floor(x * s / d), whatever the ratio; a
    // blit into a windowed primary that the window's edge cuts keeps the columns of the whole.
    struct Row {
        const char* name;
        int32_t sourceWidth;
        int32_t destinationWidth;
        std::vector<uint32_t> expected;
    };
    // Traced for 3 to 7: floor(x * 3 / 7) runs 0, 0, 0, 1, 1, 2, 2, and since column n holds n + 1
    // the row reads 1, 1, 1, 2, 2, 3, 3. For 7 to 3 the columns are 0, 2 and 4.
    const Row rows[] = {
        { "3 to 7", 3, 7, { 1, 1, 1, 2, 2, 3, 3 } },
        { "7 to 3", 7, 3, { 1, 3, 5 } },
        { "7 to 5", 7, 5, { 1, 2, 3, 5, 6 } },
        { "5 to 5", 5, 5, { 1, 2, 3, 4, 5 } },
    };
    Ref<DirectDraw> directDraw = MakeDirectDraw();
    for (const PixelLayout layout : { PixelLayout::X8R8G8B8, PixelLayout::R5G6B5 }) {
        for (const Row& row : rows) {
            SCOPED_TRACE(row.name);
            Ref<DirectDrawSurface> source = MakeSurface(*directDraw, row.sourceWidth, 1, layout);
            Ref<DirectDrawSurface> target = MakeSurface(*directDraw, row.destinationWidth, 1, layout);
            std::vector<uint32_t> words;
            // Numbering from 1 keeps a copied column apart from the 0 of a pixel never written.
            for (int32_t x = 1; x <= row.sourceWidth; ++x)
                words.push_back(static_cast<uint32_t>(x));
            WriteWords(*source, words);
            ASSERT_EQ(target->Blt(nullptr, source.get(), nullptr, DDBLT_WAIT, nullptr), DD_OK);
            EXPECT_EQ(FirstDifference(ReadWords(*target), row.expected), "");
        }
    }

    auto desktop = OverrideDesktopMode({ 64, 48, PixelLayout::X8R8G8B8, 60 });
    std::unique_ptr<Window> window = Window::Create("clipped stretch", 8, 6);
    ASSERT_NE(window, nullptr);
    window->MoveClientTo(10, 5);
    window->Show();
    ASSERT_EQ(directDraw->SetCooperativeLevel(window.get(), DDSCL_NORMAL), DD_OK);
    // The windowed primary stands for the whole 64 x 48 desktop, so blits into it use desktop
    // coordinates.
    Ref<DirectDrawSurface> primary = MakePrimary(*directDraw);
    ASSERT_NE(primary, nullptr);
    DirectDrawClipper* rawClipper = nullptr;
    ASSERT_EQ(directDraw->CreateClipper(0, &rawClipper), DD_OK);
    Ref<DirectDrawClipper> clipper(rawClipper);
    // The clipper limits blits into the primary to the window's client area.
    ASSERT_EQ(clipper->SetHWnd(0, window.get()), DD_OK);
    ASSERT_EQ(primary->SetClipper(clipper.get()), DD_OK);
    Ref<DirectDrawSurface> source = MakeSurface(*directDraw, 3, 1, PixelLayout::X8R8G8B8);
    WriteWords(*source, { 1, 2, 3 });
    const WindowPoint origin = window->GetClientOrigin();
    // The destination begins two columns left of the client area, so a smaller origin would make
    // it start at a negative column.
    ASSERT_GE(origin.x, 2);
    // Seven columns, the first two left of the client area.
    const DDRect destination { origin.x - 2, origin.y, origin.x + 5, origin.y + 1 };
    ASSERT_EQ(primary->Blt(&destination, source.get(), nullptr, DDBLT_WAIT, nullptr), DD_OK)
        << window->LastPresentError();
    const std::vector<uint32_t> desktopWords = ReadWords(*primary);
    // A desktop row is 64 words, the width of the overridden mode.
    const size_t first = static_cast<size_t>(origin.y) * 64 + static_cast<size_t>(origin.x);
    const std::vector<uint32_t> shown(desktopWords.begin() + static_cast<std::ptrdiff_t>(first - 2),
                                      desktopWords.begin() + static_cast<std::ptrdiff_t>(first + 5));
    // The two columns outside the window stay 0 and the other five keep their place in the
    // sequence 1, 1, 1, 2, 2, 3, 3. Scaling the source to the visible five alone would give 1, 1,
    // 2, 2, 3.
    EXPECT_EQ(FirstDifference(shown, { 0, 0, 1, 2, 2, 3, 3 }), "");
}

TEST(DDraw, KeyIgnoresTheUnusedBitsAndBltWithinOneSurfaceOverlaps)
{
    Ref<DirectDraw> directDraw = MakeDirectDraw();
    Ref<DirectDrawSurface> source = MakeSurface(*directDraw, 2, 1, PixelLayout::X8R8G8B8);
    Ref<DirectDrawSurface> target = MakeSurface(*directDraw, 2, 1, PixelLayout::X8R8G8B8);
    WriteWords(*source, { 0xAA00FF00, 0x00123456 });
    // The key is compared without the top byte, which X8R8G8B8 does not use: 0xAA00FF00 matches
    // 0x0000FF00, so the first pixel stays black.
    DDColorKey key { 0x0000FF00, 0x0000FF00 };
    ASSERT_EQ(source->SetColorKey(DDCKEY_SRCBLT, &key), DD_OK);
    ASSERT_EQ(target->Blt(nullptr, source.get(), nullptr, DDBLT_KEYSRC, nullptr), DD_OK);
    EXPECT_EQ(FirstDifference(ReadWords(*target), { 0, 0x00123456 }), "");
    // Removing the key copies everything.
    ASSERT_EQ(source->SetColorKey(DDCKEY_SRCBLT, nullptr), DD_OK);
    ASSERT_EQ(target->Blt(nullptr, source.get(), nullptr, DDBLT_KEYSRC, nullptr), DD_OK);
    EXPECT_EQ(ReadWords(*target)[0], 0xAA00FF00u);

    Ref<DirectDrawSurface> strip = MakeSurface(*directDraw, 4, 1, PixelLayout::R5G6B5);
    WriteWords(*strip, { 1, 2, 3, 4 });
    DDRect from { 0, 0, 3, 1 };
    DDRect to { 1, 0, 4, 1 };
    // Copying column by column from the left would overwrite pixels before they are read and give
    // 1, 1, 1, 1.
    ASSERT_EQ(strip->Blt(&to, strip.get(), &from, DDBLT_WAIT, nullptr), DD_OK);
    EXPECT_EQ(FirstDifference(ReadWords(*strip), { 1, 1, 2, 3 }), "");
}

TEST(DDraw, BltRefusesWhatItCannotDo)
{
    Ref<DirectDraw> directDraw = MakeDirectDraw();
    Ref<DirectDrawSurface> wide = MakeSurface(*directDraw, 4, 4, PixelLayout::X8R8G8B8);
    Ref<DirectDrawSurface> narrow = MakeSurface(*directDraw, 4, 4, PixelLayout::R5G6B5);
    Ref<DirectDrawSurface> other = MakeSurface(*directDraw, 4, 4, PixelLayout::X8R8G8B8);
    // The surface starts with a known colour, and before is compared at the end, so a refused blit
    // that wrote anything is noticed.
    WriteWords(*wide, std::vector<uint32_t>(16, 0x123456));
    const std::vector<uint32_t> before = ReadWords(*wide);

    struct Case {
        const char* name;
        DDRect destination;
        DDRect source;
        HResult expected;
    };
    // Edges on the right and bottom are exclusive, so a destination from 2 to 2 has no columns and
    // counts as invalid, not as nothing to do.
    const Case cases[] = {
        { "destination past the right edge", { 2, 0, 5, 2 }, { 0, 0, 3, 2 }, DDERR_INVALIDRECT },
        { "destination above the top", { 0, -1, 2, 1 }, { 0, 0, 2, 2 }, DDERR_INVALIDRECT },
        { "empty destination", { 2, 2, 2, 3 }, { 0, 0, 1, 1 }, DDERR_INVALIDRECT },
        { "source past the bottom", { 0, 0, 2, 2 }, { 0, 3, 2, 5 }, DDERR_INVALIDRECT },
        { "inverted source", { 0, 0, 2, 2 }, { 2, 0, 0, 2 }, DDERR_INVALIDRECT },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(wide->Blt(&c.destination, other.get(), &c.source, DDBLT_WAIT, nullptr), c.expected);
    }
    // Surfaces of different layouts are refused, as Blt does not convert between them.
    EXPECT_EQ(wide->Blt(nullptr, narrow.get(), nullptr, DDBLT_WAIT, nullptr), DDERR_INVALIDPIXELFORMAT);
    // Without the fill flag a source is required, and a fill needs the DDBltFX that holds its
    // colour.
    EXPECT_EQ(wide->Blt(nullptr, nullptr, nullptr, DDBLT_WAIT, nullptr), DDERR_INVALIDPARAMS);
    EXPECT_EQ(wide->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL, nullptr), DDERR_INVALIDPARAMS);
    DDSurfaceDesc2 desc;
    ASSERT_EQ(other->Lock(nullptr, &desc, DDLOCK_WAIT), DD_OK);
    // A lock on the source alone is enough to refuse the blit.
    EXPECT_EQ(wide->Blt(nullptr, other.get(), nullptr, DDBLT_WAIT, nullptr), DDERR_SURFACEBUSY);
    EXPECT_EQ(other->Unlock(nullptr), DD_OK);
    EXPECT_EQ(FirstDifference(ReadWords(*wide), before), "");
}

TEST(DDraw, LostSurfacesRefuseUntilRestored)
{
    Ref<DirectDraw> directDraw = MakeDirectDraw();
    Ref<DirectDrawSurface> source = MakeSurface(*directDraw, 2, 2, PixelLayout::X8R8G8B8);
    Ref<DirectDrawSurface> target = MakeSurface(*directDraw, 2, 2, PixelLayout::X8R8G8B8);
    WriteWords(*source, { 1, 2, 3, 4 });
    // Both surfaces are lost at once; each needs its own Restore, since restoring the target alone
    // does not make the blit succeed.
    directDraw->TestLoseAllSurfaces();

    DDSurfaceDesc2 desc;
    EXPECT_EQ(source->IsLost(), DDERR_SURFACELOST);
    EXPECT_EQ(source->Lock(nullptr, &desc, DDLOCK_WAIT), DDERR_SURFACELOST);
    EXPECT_EQ(target->Blt(nullptr, source.get(), nullptr, DDBLT_WAIT, nullptr), DDERR_SURFACELOST);
    ASSERT_EQ(target->Restore(), DD_OK);
    EXPECT_EQ(target->Blt(nullptr, source.get(), nullptr, DDBLT_WAIT, nullptr), DDERR_SURFACELOST); // source still lost
    ASSERT_EQ(source->Restore(), DD_OK);
    EXPECT_EQ(source->IsLost(), DD_OK);
    ASSERT_EQ(target->Blt(nullptr, source.get(), nullptr, DDBLT_WAIT, nullptr), DD_OK);
    // The source was not written again after Restore, so its pixels have to survive the loss.
    EXPECT_EQ(FirstDifference(ReadWords(*target), { 1, 2, 3, 4 }), "");

    // A surface outlives its DirectDraw object (an image keeps its surface across a new display).
    directDraw.reset();
    EXPECT_EQ(FirstDifference(ReadWords(*source), { 1, 2, 3, 4 }), "");
}

TEST(DDraw, TestHooksRefuseCreationCooperationModesAndSurfaces)
{
    {
        DDrawTestHooks hooks;
        hooks.directDrawCreateResult = DDERR_GENERIC;
        // The hooks work while scope lives, and the closing brace of the block removes them before
        // the next case.
        auto scope = InstallDDrawTestHooks(hooks);
        // A pointer that is not null and is never dereferenced, so that the null below proves the
        // call cleared it.
        DirectDraw* raw = reinterpret_cast<DirectDraw*>(&hooks);
        EXPECT_EQ(DirectDrawCreate(nullptr, &raw), DDERR_GENERIC);
        EXPECT_EQ(raw, nullptr);
        EXPECT_EQ(DirectDrawCreateEx(nullptr, &raw, IID_IDirectDraw7), DDERR_GENERIC);
    }
    std::unique_ptr<Window> window = Window::Create("hooks", 64, 48);
    ASSERT_NE(window, nullptr);
    Ref<DirectDraw> directDraw = MakeDirectDraw();
    {
        DDrawTestHooks hooks;
        hooks.refuseExclusive = true;
        auto scope = InstallDDrawTestHooks(hooks);
        EXPECT_EQ(directDraw->SetCooperativeLevel(window.get(), DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN),
                  DDERR_EXCLUSIVEMODEALREADYSET);
        EXPECT_FALSE(window->IsFullScreenDesktop());
    }
    // The refused call above left no exclusive mode behind, and a mode change needs one.
    EXPECT_EQ(directDraw->SetDisplayMode(800, 600, 32), DDERR_NOEXCLUSIVEMODE);
    ASSERT_EQ(directDraw->SetCooperativeLevel(window.get(), DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN), DD_OK);
    EXPECT_TRUE(window->IsFullScreenDesktop());
    {
        // A card without 32-bit modes: the display retries at 16 bits, here 555.
        DDrawTestHooks hooks;
        hooks.refusedModeDepths = { 32 };
        hooks.mode16Layout = PixelLayout::X1R5G5B5;
        auto scope = InstallDDrawTestHooks(hooks);
        EXPECT_EQ(directDraw->SetDisplayMode(800, 600, 32), DDERR_UNSUPPORTEDMODE);
        EXPECT_EQ(directDraw->SetDisplayMode(800, 600, 16), DD_OK);
        DDSurfaceDesc mode;
        ASSERT_EQ(directDraw->GetDisplayMode(&mode), DD_OK);
        EXPECT_EQ(mode.width, 800u);
        // 0x7C00 is the red mask of X1R5G5B5, the layout chosen by mode16Layout; R5G6B5 would give
        // 0xF800.
        EXPECT_EQ(mode.pixelFormat.redMask, 0x7C00u);
    }
    {
        DDrawTestHooks hooks;
        hooks.refuseAllModes = true;
        auto scope = InstallDDrawTestHooks(hooks);
        EXPECT_EQ(directDraw->SetDisplayMode(640, 480, 16), DDERR_UNSUPPORTEDMODE);
    }
    // No hook is active here: 24 bits is refused as an invalid mode, a different error from the
    // one for a mode the card lacks.
    EXPECT_EQ(directDraw->SetDisplayMode(640, 480, 24), DDERR_INVALIDMODE);
    {
        DDrawTestHooks hooks;
        hooks.createSurfaceFailCaps = DDSCAPS_PRIMARYSURFACE;
        hooks.failCreateClipper = true;
        auto scope = InstallDDrawTestHooks(hooks);
        // Primary creation fails but an off-screen surface still succeeds, since the hook goes by
        // the caps requested.
        MakePrimary(*directDraw, 1, DDERR_OUTOFMEMORY);
        EXPECT_NE(MakeSurface(*directDraw, 2, 2, PixelLayout::X8R8G8B8), nullptr);
        DirectDrawClipper* clipper = nullptr;
        EXPECT_EQ(directDraw->CreateClipper(0, &clipper), DDERR_GENERIC);
        EXPECT_EQ(clipper, nullptr);
    }
    {
        DDrawTestHooks hooks;
        hooks.failGetAttachedSurface = true;
        // Declared before scope, as the hook keeps a reference to it and is removed first.
        uint32_t next = 100;
        hooks.scanLine = [&next](uint32_t& line) {
            line = next++;
            return line == 100 ? DD_OK : DDERR_VERTICALBLANKINPROGRESS;
        };
        auto scope = InstallDDrawTestHooks(hooks);
        // A back buffer is allowed because the exclusive level set earlier is still in force.
        Ref<DirectDrawSurface> primary = MakePrimary(*directDraw, 1);
        ASSERT_NE(primary, nullptr);
        DDSCaps caps { DDSCAPS_BACKBUFFER };
        DirectDrawSurface* back = nullptr;
        EXPECT_EQ(primary->GetAttachedSurface(&caps, &back), DDERR_NOTFOUND);
        uint32_t line = 0;
        EXPECT_EQ(directDraw->GetScanLine(&line), DD_OK);
        EXPECT_EQ(line, 100u);
        EXPECT_EQ(directDraw->GetScanLine(&line), DDERR_VERTICALBLANKINPROGRESS);
    }
    ASSERT_EQ(directDraw->SetCooperativeLevel(window.get(), DDSCL_NORMAL), DD_OK);
    EXPECT_FALSE(window->IsFullScreenDesktop());
}

TEST(DDraw, PrimaryRules)
{
    auto desktop = OverrideDesktopMode({ 1280, 1024, PixelLayout::R8G8B8, 60 });
    Ref<DirectDraw> directDraw = MakeDirectDraw();
    // Before any cooperative level is set a primary is refused; with the normal level a plain one
    // is allowed, but not one with back buffers.
    MakePrimary(*directDraw, 0, DDERR_NOCOOPERATIVELEVELSET);
    ASSERT_EQ(directDraw->SetCooperativeLevel(nullptr, DDSCL_NORMAL), DD_OK);
    MakePrimary(*directDraw, 1, DDERR_NOEXCLUSIVEMODE); // flipping needs full screen
    // A 24-bit desktop gives a 24-bit primary, which the display refuses.
    Ref<DirectDrawSurface> primary = MakePrimary(*directDraw);
    ASSERT_NE(primary, nullptr);
    DDSurfaceDesc2 desc;
    ASSERT_EQ(primary->GetSurfaceDesc(&desc), DD_OK);
    EXPECT_EQ(desc.width, 1280u);
    EXPECT_EQ(desc.height, 1024u);
    EXPECT_EQ(desc.pixelFormat.rgbBitCount, 24u);
    EXPECT_NE(desc.caps.caps & DDSCAPS_PRIMARYSURFACE, 0u);
    // One primary may exist at a time, and another can be made once the reference to the first is
    // dropped.
    MakePrimary(*directDraw, 0, DDERR_PRIMARYSURFACEALREADYEXISTS);
    primary.reset();
    EXPECT_NE(MakePrimary(*directDraw), nullptr);
    // Exclusive mode needs a window, while the normal level above accepted none.
    EXPECT_EQ(directDraw->SetCooperativeLevel(nullptr, DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN), DDERR_INVALIDPARAMS);
}

struct PresentCase {
    const char* name;
    PixelLayout layout;
    uint32_t red, green, blue;
};

const PresentCase presentCases[] = {
    { "X8R8G8B8", PixelLayout::X8R8G8B8, 0xFF0000, 0x00FF00, 0x0000FF },
    { "R5G6B5", PixelLayout::R5G6B5, 0xF800, 0x07E0, 0x001F },
    { "X1R5G5B5", PixelLayout::X1R5G5B5, 0x7C00, 0x03E0, 0x001F },
    { "B5G6R5", PixelLayout::B5G6R5, 0x001F, 0x07E0, 0xF800 },
};

// Windowed: a frame blitted into the primary at the window's client position shows in the window.
// The left column is red, the rest green, the bottom row blue.
void CheckWindowedPresentation()
{
    for (const PresentCase& row : presentCases) {
        SCOPED_TRACE(row.name);
        // The desktop takes the layout under test, so the primary has the same layout as the
        // frame; Blt refuses to mix them.
        auto desktop = OverrideDesktopMode({ 1024, 768, row.layout, 60 });
        std::unique_ptr<Window> window = Window::Create("present", 8, 6);
        ASSERT_NE(window, nullptr);
        window->MoveClientTo(100, 50);
        window->Show();
        Ref<DirectDraw> directDraw = MakeDirectDraw();
        ASSERT_EQ(directDraw->SetCooperativeLevel(window.get(), DDSCL_NORMAL), DD_OK);
        Ref<DirectDrawSurface> primary = MakePrimary(*directDraw);
        ASSERT_NE(primary, nullptr);
        DirectDrawClipper* rawClipper = nullptr;
        ASSERT_EQ(directDraw->CreateClipper(0, &rawClipper), DD_OK);
        Ref<DirectDrawClipper> clipper(rawClipper);
        ASSERT_EQ(clipper->SetHWnd(0, window.get()), DD_OK);
        ASSERT_EQ(primary->SetClipper(clipper.get()), DD_OK);

        Ref<DirectDrawSurface> frame = MakeSurface(*directDraw, 8, 6, row.layout);
        std::vector<uint32_t> words(48, row.green);
        for (int32_t y = 0; y < 6; ++y)
            words[size_t(y * 8)] = row.red;
        // The blue row is written last and so takes the corner at word 40 from the red column.
        for (int32_t x = 0; x < 8; ++x)
            words[size_t(40 + x)] = row.blue;
        WriteWords(*frame, words);
        WindowPoint origin = window->GetClientOrigin();
        // The destination is given in desktop coordinates, so the window's origin is added; it is
        // read from the window and not assumed to be 100, 50.
        DDRect destination { origin.x, origin.y, origin.x + 8, origin.y + 6 };
        ASSERT_EQ(primary->Blt(&destination, frame.get(), nullptr, DDBLT_WAIT, nullptr), DD_OK)
            << window->LastPresentError();

        std::vector<uint32_t> argb;
        int32_t width = 0;
        int32_t height = 0;
        ASSERT_TRUE(window->ReadPresentedPixels(argb, width, height));
        ASSERT_EQ(width, 8);
        ASSERT_EQ(height, 6);
        // The same picture in 32-bit ARGB, built in the same order so that the corner comes out
        // blue here too.
        std::vector<uint32_t> expected(48, 0xFF00FF00);
        for (int32_t y = 0; y < 6; ++y)
            expected[size_t(y * 8)] = 0xFFFF0000;
        for (int32_t x = 0; x < 8; ++x)
            expected[size_t(40 + x)] = 0xFF0000FF;
        // 5- and 6-bit channels widen SDL's way: compare the bits the layout carries.
        for (uint32_t& pixel : argb)
            pixel &= 0xFFF8F8F8;
        // The mask keeps the alpha and the top five bits of each channel, so 0xFF00FF00 becomes
        // 0xFF00F800 on both sides.
        for (uint32_t& pixel : expected)
            pixel &= 0xFFF8F8F8;
        EXPECT_EQ(FirstDifference(argb, expected), "");

        // A lost primary refuses the blit and presents nothing new.
        directDraw->TestLoseAllSurfaces();
        EXPECT_EQ(primary->Blt(&destination, frame.get(), nullptr, DDBLT_WAIT, nullptr), DDERR_SURFACELOST);
    }
}

TEST(DDraw, PresentsAWindowedFrameInEveryLayout)
{
    CheckWindowedPresentation();
}

TEST(DDraw, PresentsAWindowedFrameOnX11)
{
    if (std::getenv("DISPLAY") == nullptr)
        GTEST_SKIP() << "no X server";
    // Declared in the test body so that the scope lasts while the check runs.
    VideoScope video("x11");
    if (!video.Started())
        GTEST_SKIP() << video.Error();
    CheckWindowedPresentation();
}

TEST(DDraw, FullScreenFlipSwapsTheChainAndPresentsScaled)
{
    std::unique_ptr<Window> window = Window::Create("flip", 64, 48);
    ASSERT_NE(window, nullptr);
    window->Show();
    Ref<DirectDraw> directDraw = MakeDirectDraw();
    ASSERT_EQ(directDraw->SetCooperativeLevel(window.get(), DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN), DD_OK);
    ASSERT_EQ(directDraw->SetDisplayMode(40, 30, 16), DD_OK);
    Ref<DirectDrawSurface> primary = MakePrimary(*directDraw, 1);
    ASSERT_NE(primary, nullptr);
    // Without a hook a 16-bit mode is R5G6B5.
    EXPECT_EQ(primary->Layout(), PixelLayout::R5G6B5);
    DDSCaps2 caps;
    caps.caps = DDSCAPS_BACKBUFFER;
    DirectDrawSurface* rawBack = nullptr;
    ASSERT_EQ(primary->GetAttachedSurface(&caps, &rawBack), DD_OK);
    Ref<DirectDrawSurface> back(rawBack);
    DDSurfaceDesc2 desc;
    ASSERT_EQ(back->GetSurfaceDesc(&desc), DD_OK);
    EXPECT_EQ(desc.width, 40u);
    EXPECT_NE(desc.caps.caps & DDSCAPS_BACKBUFFER, 0u);

    DDBltFX fx;
    fx.fillColor = 0x001F; // blue
    ASSERT_EQ(primary->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &fx), DD_OK);
    fx.fillColor = 0xF800; // red
    ASSERT_EQ(back->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &fx), DD_OK);
    ASSERT_EQ(primary->Flip(nullptr, DDFLIP_WAIT), DD_OK) << window->LastPresentError();
    // The contents trade places while both pointers stay valid: primary now reads red and back
    // reads blue.
    EXPECT_EQ(ReadWords(*primary)[0], 0xF800u);
    EXPECT_EQ(ReadWords(*back)[0], 0x001Fu);
    // The flip belongs to the primary; asking the back buffer for it is refused.
    EXPECT_EQ(back->Flip(nullptr, DDFLIP_WAIT), DDERR_NOTFLIPPABLE);

    // The 40 x 30 mode fills the full-screen window at its aspect; its middle is the frame's.
    std::vector<uint32_t> argb;
    int32_t width = 0;
    int32_t height = 0;
    ASSERT_TRUE(window->ReadPresentedPixels(argb, width, height));
    ASSERT_GT(width, 0);
    // The middle is checked because a window of another shape may have borders around the scaled
    // frame. Red 0xF800 fills the top five bits of its channel, which the mask reduces to
    // 0xFFF80000.
    EXPECT_EQ(argb[size_t(height / 2) * size_t(width) + size_t(width / 2)] & 0xFFF8F8F8, 0xFFF80000u);

    directDraw->TestLoseAllSurfaces();
    EXPECT_EQ(primary->Flip(nullptr, DDFLIP_WAIT), DDERR_SURFACELOST);
    ASSERT_EQ(primary->Restore(), DD_OK);
    EXPECT_EQ(back->IsLost(), DD_OK); // restoring the primary restores its chain
    EXPECT_EQ(primary->Flip(nullptr, DDFLIP_WAIT), DD_OK);
    EXPECT_EQ(directDraw->FlipToGDISurface(), DD_OK);

    // Leaving exclusive mode gives the window back.
    ASSERT_EQ(directDraw->SetCooperativeLevel(window.get(), DDSCL_NORMAL), DD_OK);
    EXPECT_FALSE(window->IsFullScreenDesktop());
    EXPECT_EQ(window->GetClientRect().Width(), 64);
}

} // namespace
