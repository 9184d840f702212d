/*
 * Checks how a DirectDraw image makes, adopts, locks and copies its surface, with an initialised
 * windowed display supplying DirectDraw and the screen format. Images start as pixel arrays or
 * blank grids, get a surface from CreateSurface, GetSurface or BltSurface, and the tests lock that
 * surface to compare its words with the pixels. The display has to be initialised before a surface
 * can be made, and an adopted surface remains the display's.
 */
#include "VornAppFramework/display/DDImage.h"

#include "VornAppFramework/app/VornAppBase.h"
#include "VornAppFramework/display/DDInterface.h"
#include "VornAppFramework/graphics/MemoryImage.h"
#include "VornAppFramework/rasteriser/TriFillContext.h"
#include "host/ddraw/DDraw.h"
#include "host/window/Window.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace Vorn {
namespace {

// An initialised windowed display of an 800 x 600 game on a 32-bit desktop.
class DDImageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Init finds DirectDraw through the registered module, so this comes first.
        host::RegisterDDrawModule();
        app.width = 800;
        app.height = 600;
        window = host::Window::Create("image test", 800, 600);
        ASSERT_NE(window, nullptr);
        display = std::make_unique<DDInterface>(&app, 0);
        ASSERT_EQ(display->Init(window.get(), true, 0), 0) << display->errorText;
    }
    // The images local to a test body are gone by now, so none of them outlives the display it
    // points to.
    void TearDown() override { display.reset(); }

    // Surface word at (x, y), read through a lock of its own.
    static uint32_t SurfaceWord(host::DirectDrawSurface* surface, int32_t x, int32_t y)
    {
        host::DDSurfaceDesc2 description;
        EXPECT_EQ(surface->Lock(nullptr, &description, host::DDLOCK_WAIT), host::DD_OK);
        uint32_t word = 0;
        // Rows are stepped by the pitch, which is in bytes and may be larger than the width times
        // 4. The factor of 4 holds because the fixture's desktop has 32 bits a pixel.
        std::memcpy(&word, static_cast<const uint8_t*>(description.surface) + y * description.pitch + x * 4,
                    sizeof word);
        surface->Unlock(nullptr);
        return word;
    }

    static host::DDSurfaceDesc2 Description(host::DirectDrawSurface* surface)
    {
        host::DDSurfaceDesc2 description;
        surface->GetSurfaceDesc(&description);
        return description;
    }

    TriFillContextScope rasteriser;
    // A member initialiser, so the override is in force before SetUp makes the window and reads
    // the desktop's format.
    host::DesktopModeOverrideScope desktop = host::OverrideDesktopMode({ 1680, 1050, host::PixelLayout::X8R8G8B8, 60 });
    VornAppBase app;
    std::unique_ptr<host::Window> window;
    std::unique_ptr<DDInterface> display;
};

TEST_F(DDImageTest, ScreenImageAdoptsTheDrawSurface)
{
    auto* screen = dynamic_cast<DDImage*>(display->GetScreenImage());
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->GetWidth(), 800);
    EXPECT_EQ(screen->GetHeight(), 600);
    EXPECT_EQ(screen->surface, display->drawSurface.get());
    EXPECT_TRUE(screen->attachedSurface);
    EXPECT_FALSE(screen->Is3D());
    // The flag is flipped by hand to show that the answer follows the display at the time of
    // asking, and that an image without the screen's surface stays 2D.
    display->is3D = true;
    EXPECT_TRUE(screen->Is3D());
    DDImage other(display.get());
    EXPECT_FALSE(other.Is3D());
    display->is3D = false;

    // An image that adopted the surface and goes away leaves it to the display.
    auto adopting = std::make_unique<DDImage>(display.get());
    ASSERT_EQ(adopting->SetSurface(display->drawSurface.get()), host::DD_OK);
    adopting.reset();
    host::DDSurfaceDesc2 description;
    // Had the destroyed image released the surface it adopted, this lock could not succeed.
    ASSERT_EQ(display->drawSurface->Lock(nullptr, &description, host::DDLOCK_WAIT), host::DD_OK);
    display->drawSurface->Unlock(nullptr);
}

TEST_F(DDImageTest, SurfaceHasTheSizeOfThePixelGrid)
{
    DDImage image(display.get());
    image.SetBits(std::vector<uint32_t>(12, 0xFF102030), 4, 3);
    // The logical size differs from the 4 x 3 grid, so the 4 and 3 expected below can come from
    // the grid alone.
    image.SetLogicalSize(2, 2);
    ASSERT_TRUE(image.CreateSurface());
    const host::DDSurfaceDesc2 description = Description(image.surface);
    EXPECT_EQ(description.width, 4u);
    EXPECT_EQ(description.height, 3u);
    EXPECT_TRUE(RGBOrderedMasks);
}

TEST_F(DDImageTest, LockAndUnlock)
{
    DDImage image(display.get());
    EXPECT_FALSE(image.HasSurface());
    EXPECT_FALSE(image.LockSurface());
    EXPECT_FALSE(image.UnlockSurface());

    image.Create(5, 4);
    ASSERT_TRUE(image.CreateSurface());
    EXPECT_TRUE(image.HasSurface());
    ASSERT_TRUE(image.LockSurface());
    EXPECT_NE(image.lockedBits, nullptr);
    // Five pixels of 4 bytes take 20 bytes; rows may be padded, so a larger pitch is accepted.
    EXPECT_GE(image.pitch, 20);
    // Locked already: the second lock is refused, not waited for.
    EXPECT_FALSE(image.LockSurface());
    EXPECT_TRUE(image.UnlockSurface());
    EXPECT_FALSE(image.UnlockSurface());

    image.ReleaseSurface();
    EXPECT_FALSE(image.HasSurface());
}

TEST_F(DDImageTest, SurfaceOfAnUninitialisedDisplayIsRefused)
{
    // Undoes the Init of SetUp: the image still has its display, but there is no DirectDraw left
    // to make a surface with.
    display->Cleanup();
    DDImage image(display.get());
    image.Create(2, 2);
    EXPECT_FALSE(image.CreateSurface());
    EXPECT_EQ(image.GetSurface(), nullptr);
}

TEST_F(DDImageTest, BltSurfaceStretchesBetweenImages)
{
    DDImage source(display.get());
    // The fifth word lies beyond the 2 x 2 grid and does not show in the result.
    source.SetBits({ 0xFF0000FF, 0xFF00FF00, 0xFFFF0000, 0xFFFFFFFF, 0 }, 2, 2);
    DDImage destination(display.get());
    destination.SetBits(std::vector<uint32_t>(16, 0xFF000000), 4, 4);

    // Neither image has a surface yet, so the call has to make both. Each source pixel becomes a 2
    // x 2 block: (3, 1) in the destination comes from (1, 0) in the source, which is green.
    destination.BltSurface(&source, Rect(0, 0, 2, 2), Rect(0, 0, 4, 4));
    ASSERT_NE(destination.surface, nullptr);
    ASSERT_NE(source.surface, nullptr);
    struct Row {
        int32_t x, y;
        uint32_t word;
    };
    static const Row rows[] = {
        { 0, 0, 0x0000FF }, { 1, 1, 0x0000FF }, { 2, 0, 0x00FF00 }, { 3, 1, 0x00FF00 },
        { 0, 2, 0xFF0000 }, { 1, 3, 0xFF0000 }, { 2, 2, 0xFFFFFF }, { 3, 3, 0xFFFFFF },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << row.x << ", " << row.y);
        // The mask drops the top byte, which carries no colour in X8R8G8B8.
        EXPECT_EQ(SurfaceWord(destination.surface, row.x, row.y) & 0xFFFFFF, row.word);
    }
}

TEST_F(DDImageTest, BltSurfaceFromAnotherKindOfImageDoesNothing)
{
    MemoryImage source;
    source.SetBits({ 0xFFFFFFFF, 0 }, 1, 1);
    DDImage destination(display.get());
    destination.SetBits({ 0xFF000000, 0 }, 1, 1);
    // A MemoryImage has no DirectDraw surface to copy from. The call gives up before it makes a
    // surface for the destination, whose pixels stay as they were.
    destination.BltSurface(&source, Rect(0, 0, 1, 1), Rect(0, 0, 1, 1));
    EXPECT_FALSE(destination.HasSurface());
    EXPECT_EQ(destination.GetBits()[0], 0xFF000000u);
}

TEST_F(DDImageTest, GetSurfaceMakesOneFromThePixels)
{
    DDImage image(display.get());
    image.SetBits({ 0xFF123456, 0 }, 1, 1);
    host::DirectDrawSurface* surface = image.GetSurface();
    ASSERT_NE(surface, nullptr);
    // A second call returns the surface already made instead of building another.
    EXPECT_EQ(image.GetSurface(), surface);
    EXPECT_EQ(SurfaceWord(surface, 0, 0) & 0xFFFFFF, 0x123456u);

    // A transparent image cannot have one.
    DDImage transparent(display.get());
    transparent.SetBits({ 0x00000000, 0 }, 1, 1);
    EXPECT_EQ(transparent.GetSurface(), nullptr);
}

} // namespace
} // namespace Vorn
