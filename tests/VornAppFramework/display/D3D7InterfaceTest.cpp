/*
 * Draws through the Direct3D 7 renderer of a real windowed DirectDraw display and compares what
 * comes out with the software path, then probes texture limits, mip levels, palettes, lost
 * surfaces and refused device states. The fixture registers the host modules and opens the window;
 * a test then calls Start() to get a display whose renderer is ready. Hook scopes change how the
 * device answers, and the texture limits and LastRendererError are program-wide, so the order of
 * hook, Start() and check matters. The last two tests need neither window nor device.
 */
#include "VornAppFramework/display/D3D7Interface.h"

#include "VornAppFramework/app/VornAppBase.h"
#include "VornAppFramework/display/DDInterface.h"
#include "VornAppFramework/display/DirectXErrors.h"
#include "VornAppFramework/display/X3DImage.h"
#include "VornAppFramework/graphics/Matrix3.h"
#include "VornAppFramework/rasteriser/TriFillContext.h"
#include "DesktopModes.h"
#include "D3DSceneTable.h"
#include "X3DTestSupport.h"
#include "host/d3d7/D3D7.h"
#include "host/ddraw/DDraw.h"
#include "host/modules/Modules.h"
#include "host/settings/Settings.h"
#include "host/window/Window.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Vorn {
namespace {

namespace d3d = host::d3d7;

// A windowed DirectDraw display of FrameWidth x FrameHeight on the X server drawing through the
// Direct3D 7 renderer; skips without an X server.
class D3D7Fixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (std::getenv("DISPLAY") == nullptr)
            GTEST_SKIP() << "no X server";
        // Both modules are registered before the probe and before a display is created. A failed
        // probe stops here, so no test body runs against a missing renderer.
        host::RegisterDDrawModule();
        host::d3d7::RegisterD3D7Module();
        ASSERT_NE(ProbeD3D7(), nullptr) << "Direct3D 7 over OpenGL did not start";
        app.width = FrameWidth;
        app.height = FrameHeight;
        window = host::Window::Create("d3d7 test", FrameWidth, FrameHeight);
        ASSERT_NE(window, nullptr);
    }

    // GoogleTest calls this after a skipped or failed SetUp too; display is then null and the
    // reset does nothing.
    void TearDown() override { display.reset(); }

    // The display with a fresh renderer, initialised in 3D; the renderer, or null.
    D3D7Interface* Start()
    {
        // Assigning builds the new display before the old one is destroyed, so a test that calls
        // this in a loop resets display itself at the end of each pass.
        display = std::make_unique<DDInterface>(&app, 0);
        // renderer is a raw pointer: whatever the constructor left there is deleted before the
        // replacement is stored, or it would leak.
        delete display->renderer;
        auto* renderer = new D3D7Interface(display.get());
        display->renderer = renderer;
        // The renderer type and the 3D switch are set before Init(), which brings up the renderer
        // just installed.
        display->rendererType = 0;
        display->is3D = true;
        const int32_t result = display->Init(window.get(), true, 0);
        // EXPECT is used because the ASSERT macros can only return from void functions. The caller
        // gets null on failure and has to assert on it before using the renderer.
        EXPECT_EQ(result, DisplayResultOk) << display->errorText << " / " << LastRendererError;
        return result == DisplayResultOk ? renderer : nullptr;
    }

    // Members are destroyed in reverse order, so these scopes outlive the display, the window and
    // the application declared after them.
    TextureGlobalsScope globals;
    TriFillContextScope rasteriser;
    VornAppBase app;
    std::unique_ptr<host::Window> window;
    // Takes effect while the fixture is constructed, before SetUp() opens the window, so results
    // do not depend on the mode of the machine's own desktop.
    host::DesktopModeOverrideScope desktop = host::OverrideDesktopMode(Desktop(1024, 768));
    std::unique_ptr<DDInterface> display;
};

// Each scene drawn through Direct3D 7 and presented by the display matches the software path's
// frame within a small tolerance per channel, and the captured frame is opaque.
TEST_F(D3D7Fixture, ScenesMatchTheSoftwareFrame)
{
    auto sprite = MakeSprite();
    auto glyphs = MakeGlyphs();
    for (const Scene& scene : Scenes(FrameWidth, FrameHeight)) {
        SCOPED_TRACE(scene.name);
        // The reference starts as opaque black, so pixels a scene leaves untouched have a defined
        // value to be compared with.
        auto reference = MakeImage(FrameWidth, FrameHeight, [](int32_t, int32_t) { return 0xFF000000u; });
        scene.draw(*reference, *sprite, *glyphs);
        const uint32_t* expected = reference->GetBits();

        // Each scene gets a new display and renderer, so no texture or device state carries over
        // from the scene before.
        ASSERT_NE(Start(), nullptr);
        Image* screen = display->GetScreenImage();
        ASSERT_NE(screen, nullptr);
        scene.draw(*screen, *sprite, *glyphs);
        EXPECT_TRUE(display->Redraw(nullptr)) << display->errorText;
        EXPECT_TRUE(LastRendererError.empty()) << LastRendererError;
        // The caller owns the captured image. The cast to MemoryImage gives access to its pixels
        // in memory and fails the test if the capture is of another kind.
        std::unique_ptr<Image> captured(display->CaptureScreenImage());
        auto* frame = dynamic_cast<MemoryImage*>(captured.get());
        ASSERT_NE(frame, nullptr);
        ASSERT_EQ(frame->GetWidth(), FrameWidth);
        ASSERT_EQ(frame->GetHeight(), FrameHeight);
        const SceneDifference difference = CompareFrames(expected, frame->GetBits(), FrameWidth * FrameHeight);
        EXPECT_EQ(difference.translucent, 0);
        // A scene without an allowance must match fully, and the message turns the flat index of
        // the first bad pixel into coordinates: index FrameWidth + 3 is pixel (3, 1).
        if (scene.knownDifferences == 0) {
            EXPECT_EQ(difference.far, 0) << "first at pixel (" << difference.firstFar % FrameWidth << ", "
                                         << difference.firstFar / FrameWidth << ")";
        }
        std::printf("%s: worst channel difference %d, %d pixels beyond 6\n", scene.name, difference.worst,
                    difference.far);
        // This is an upper limit, so a scene that comes out closer than its allowance still
        // passes.
        EXPECT_LE(difference.far, scene.knownDifferences);
        // Destroys this display before the next Start() constructs another for the same window.
        display.reset();
    }
}

// The texture limits and formats follow the device description and the formats it lists.
TEST_F(D3D7Fixture, DeviceDescriptionSetsTheTextureLimits)
{
    // One device description and the globals expected from it; minimum and maximum each apply to
    // both width and height.
    struct Case {
        const char* name;
        d3d::DeviceDesc desc;
        int32_t minimum;
        int32_t maximum;
        int32_t aspect;
        int32_t formats;
    };
    // A zero in the description means no usable limit. A maximum width of 0 fixes both sides at 64
    // even though the maximum height is 2048, and an aspect ratio of 0 becomes 65536. The formats
    // are a bit set: 15 is 1 + 2 + 4 + 8, and without the alpha-palette capability the 8 drops
    // out, leaving 7.
    const std::vector<Case> cases = {
        { "no maximum width: 64 x 64 only", { d3d::D3DPTEXTURECAPS_ALPHAPALETTE, 1, 1, 0, 2048, 0 }, 64, 64, 1, 15 },
        { "no aspect limit", { d3d::D3DPTEXTURECAPS_ALPHAPALETTE, 1, 1, 256, 256, 0 }, 1, 256, 65536, 15 },
        { "no alpha palettes: no palette textures", { 0, 1, 1, 512, 512, 8 }, 1, 512, 8, 7 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        d3d::D3D7TestHooks hooks;
        hooks.deviceDesc = c.desc;
        // Installed before Start(), because the limits are set while the display initialises. The
        // scope ends with the loop pass, after the display has been reset.
        d3d::D3D7TestHooksScope scope(hooks);
        ASSERT_NE(Start(), nullptr);
        EXPECT_EQ(MinTextureWidth, c.minimum);
        EXPECT_EQ(MinTextureHeight, c.minimum);
        EXPECT_EQ(MaxTextureWidth, c.maximum);
        EXPECT_EQ(MaxTextureHeight, c.maximum);
        EXPECT_EQ(MaxTextureAspectRatio, c.aspect);
        EXPECT_EQ(SupportedTextureFormats, c.formats);
        EXPECT_FALSE(Pow2TexturesRequired);
        display.reset();
    }
}

// A mipmapped 64 x 64 A4R4G4B4 piece gets levels 32 down to 1 from the 16-bit box reduction.
TEST_F(D3D7Fixture, MipLevelsComeFromTheBoxReduction)
{
    D3D7Interface* renderer = Start();
    ASSERT_NE(renderer, nullptr);
    auto piece = std::dynamic_pointer_cast<D3DTextureDataPiece>(renderer->CreateTexturePiece());
    ASSERT_NE(piece, nullptr);
    ASSERT_TRUE(piece->Create(renderer, 64, 64, TextureFormatA4R4G4B4, nullptr, true));
    int32_t pitch = 0;
    uint8_t* texels = piece->Lock(renderer, pitch, Rect(0, 0, 64, 64), 2);
    ASSERT_NE(texels, nullptr);
    // 64 texels of 2 bytes each make 128 bytes a row.
    EXPECT_EQ(pitch, 128);
    // Columns alternate full blue and no blue: each 2 x 2 block sums blue to 30.
    for (int32_t y = 0; y < 64; ++y) {
        for (int32_t x = 0; x < 64; ++x) {
            const uint16_t texel = x % 2 == 0 ? 0xF00Fu : 0xF000u;
            std::memcpy(texels + y * pitch + x * 2, &texel, 2);
        }
    }
    piece->Unlock(renderer, Rect(0, 0, 64, 64), 2);
    piece->GenerateMipmaps(renderer, nullptr);
    EXPECT_TRUE(LastRendererError.empty()) << LastRendererError;

    const host::DDSCaps2 mipCaps { host::DDSCAPS_TEXTURE | d3d::DDSCAPS_MIPMAP, 0, 0, 0 };
    d3d::Surface* level = piece->surface;
    // The walk releases each level it leaves, so it takes a reference of its own on the first one;
    // without it the loop would release the reference the piece holds.
    level->AddRef();
    uint32_t expectedSide = 64;
    int32_t levels = 0;
    while (level != nullptr) {
        SCOPED_TRACE(expectedSide);
        host::DDSurfaceDesc2 locked;
        ASSERT_EQ(level->Lock(nullptr, &locked, host::DDLOCK_WAIT | host::DDLOCK_READONLY), d3d::D3D_OK);
        EXPECT_EQ(locked.width, expectedSide);
        EXPECT_EQ(locked.height, expectedSide);
        uint16_t first = 0;
        uint16_t last = 0;
        // The first and last texels stand for the level. With a pitch of 128 the last texel of the
        // 64 x 64 level is at 63 * 128 + 63 * 2 = 8190; at 1 x 1 both copies read the same texel.
        std::memcpy(&first, locked.surface, 2);
        std::memcpy(&last, static_cast<uint8_t*>(locked.surface) + (locked.height - 1) * static_cast<uint32_t>(locked.pitch) +
                               (locked.width - 1) * 2,
                    2);
        // The top level keeps the stripes as written: column 0 is even and has blue, column 63 is
        // odd and has none. In the reduced levels alpha stays at 15, since 4 * 15 / 4 loses
        // nothing.
        if (expectedSide == 64) {
            EXPECT_EQ(first, 0xF00Fu);
            EXPECT_EQ(last, 0xF000u);
        } else {
            // 30 / 4 truncates to 7; the uniform levels below keep it.
            EXPECT_EQ(first, 0xF007u);
            EXPECT_EQ(last, 0xF007u);
        }
        level->Unlock(nullptr);
        d3d::Surface* next = nullptr;
        // The attached surface comes with a reference, which the next pass releases. After the 1 x
        // 1 level nothing smaller is attached, so the call fails and the null pointer ends the
        // loop.
        if (host::Failed(level->GetAttachedSurface(&mipCaps, &next)))
            next = nullptr;
        level->Release();
        level = next;
        expectedSide /= 2;
        ++levels;
    }
    // The sides run 64, 32, 16, 8, 4, 2, 1. A shorter chain would pass every check inside the
    // loop, so the count is checked here.
    EXPECT_EQ(levels, 7);

    // The texels read back as they were written.
    const uint8_t* read = piece->LockForRead(renderer, pitch);
    ASSERT_NE(read, nullptr);
    uint16_t second = 0;
    // Two bytes in is the texel of column 1, an odd column without blue.
    std::memcpy(&second, read + 2, 2);
    EXPECT_EQ(second, 0xF000u);
    piece->UnlockAfterRead(renderer);
}

// A mipmapped palette texture gets no smaller levels: indices cannot be averaged, and a failed
// reduction would switch 3D off.
TEST_F(D3D7Fixture, PaletteTexturesHaveNoMipChain)
{
    D3D7Interface* renderer = Start();
    ASSERT_NE(renderer, nullptr);
    auto image = MakeImage(2, 2, [](int32_t, int32_t) { return 0xFF000000u; });
    image->palette.assign(256, 0xFF102030u);
    std::shared_ptr<X3DTexturePalette> palette = renderer->CreatePalette(image.get());
    ASSERT_NE(palette, nullptr);
    D3DTextureDataPiece piece;
    // Mipmaps are asked for with the last argument; Create() still succeeds but leaves the piece's
    // mipmaps flag off, and GenerateMipmaps() must then do nothing without recording an error.
    ASSERT_TRUE(piece.Create(renderer, 16, 16, TextureFormatPalette8, palette.get(), true));
    EXPECT_FALSE(piece.mipmaps);
    piece.GenerateMipmaps(renderer, image.get());
    EXPECT_TRUE(LastRendererError.empty()) << LastRendererError;
    const host::DDSCaps2 mipCaps { host::DDSCAPS_TEXTURE | d3d::DDSCAPS_MIPMAP, 0, 0, 0 };
    d3d::Surface* next = nullptr;
    EXPECT_EQ(piece.surface->GetAttachedSurface(&mipCaps, &next), host::DDERR_NOTFOUND);
    d3d::Palette* attached = nullptr;
    ASSERT_EQ(piece.surface->GetPalette(&attached), d3d::D3D_OK);
    // The surface must hold the very palette object made above, not a copy with equal entries.
    // GetPalette() adds a reference, which is released below.
    EXPECT_EQ(attached, dynamic_cast<D3DPalette*>(palette.get())->palette);
    attached->Release();
}

// A palette made from an image's palette reads back as the same ARGB values.
TEST_F(D3D7Fixture, PalettesReadBackAsTheImagesEntries)
{
    D3D7Interface* renderer = Start();
    ASSERT_NE(renderer, nullptr);
    auto image = MakeImage(2, 2, [](int32_t, int32_t) { return 0xFF000000u; });
    image->palette.assign(256, 0xFF000000u);
    // The entries cover a partial alpha and, at the last index, an alpha of zero with colour still
    // present, so a conversion that drops or forces alpha would show.
    image->palette[1] = 0x80FF2005u;
    image->palette[255] = 0x00123456u;
    std::shared_ptr<X3DTexturePalette> palette = renderer->CreatePalette(image.get());
    ASSERT_NE(palette, nullptr);
    auto* own = dynamic_cast<D3DPalette*>(palette.get());
    ASSERT_NE(own, nullptr);
    d3d::PaletteEntry entry;
    ASSERT_EQ(own->palette->GetEntries(0, 1, 1, &entry), d3d::D3D_OK);
    EXPECT_EQ(entry.red, 0xFFu);
    EXPECT_EQ(entry.green, 0x20u);
    EXPECT_EQ(entry.blue, 0x05u);
    // The flags byte of a palette entry carries the alpha: 0x80FF2005 splits into flags 0x80, red
    // 0xFF, green 0x20 and blue 0x05.
    EXPECT_EQ(entry.flags, 0x80u);
    // Reading a palette needs no created texture, so a bare piece serves; a null palette gives an
    // empty list.
    D3DTextureDataPiece piece;
    const std::vector<uint32_t> entries = piece.ReadPalette(palette.get());
    ASSERT_EQ(entries.size(), 256u);
    EXPECT_EQ(entries[0], 0xFF000000u);
    EXPECT_EQ(entries[1], 0x80FF2005u);
    EXPECT_EQ(entries[255], 0x00123456u);
    EXPECT_TRUE(piece.ReadPalette(nullptr).empty());
}

// A lost draw surface fails the render target at the scene start and sets the program-wide flag;
// restored, the next scene clears it.
TEST_F(D3D7Fixture, LostDrawSurfaceFailsTheRenderTarget)
{
    D3D7Interface* renderer = Start();
    ASSERT_NE(renderer, nullptr);
    // Cleared first, so that the flag seen after BeginScene() was set by that call.
    RenderTargetFailed = false;
    display->directDraw7->TestLoseAllSurfaces();
    EXPECT_FALSE(renderer->BeginScene());
    EXPECT_TRUE(RenderTargetFailed);
    ASSERT_EQ(display->drawSurface->Restore(), host::DD_OK);
    EXPECT_TRUE(renderer->BeginScene());
    EXPECT_FALSE(RenderTargetFailed);
    // Only the scene that did begin is ended.
    renderer->EndScene();
}

// The scene end locks the draw surface only to make the driver finish: with lag prevention or the
// display's scene-flush workaround.
TEST_F(D3D7Fixture, SceneEndLocksOnlyToFlush)
{
    D3D7Interface* renderer = Start();
    ASSERT_NE(renderer, nullptr);
    struct Case {
        const char* name;
        bool lagPrevent;
        bool flush;
        uint32_t locks;
    };
    for (const Case& c : { Case { "neither", false, false, 0 }, Case { "scene-flush workaround", false, true, 1 },
                           Case { "lag prevention", true, false, 1 } }) {
        SCOPED_TRACE(c.name);
        // The hook counts through this pointer, so the counter is declared before the scope and
        // outlives it. It starts at zero for each case and covers BeginScene() as well as
        // EndScene().
        uint32_t locks = 0;
        d3d::D3D7TestHooks hooks;
        hooks.targetLocks = &locks;
        d3d::D3D7TestHooksScope scope(hooks);
        // Both switches are changed on a running renderer, so they have to be read when a scene is
        // drawn and not only at initialisation.
        renderer->LagPrevent = c.lagPrevent;
        display->sceneFlushWorkaround = c.flush;
        ASSERT_TRUE(renderer->BeginScene());
        renderer->EndScene();
        EXPECT_EQ(locks, c.locks);
    }
}

// Each filter state is set and checked on its own: the one the device refuses is recorded, and
// the others are set all the same.
TEST_F(D3D7Fixture, ARefusedFilterStateLeavesTheOthersSet)
{
    host::MemorySettingsStore store;
    host::SettingsStoreScope settings = host::InstallSettingsStore(store);
    D3D7Interface* renderer = Start();
    ASSERT_NE(renderer, nullptr);
    d3d::D3D7TestHooks hooks;
    hooks.refusedStageState = d3d::D3DTSS_MINFILTER;
    // Installed after Start(), so the refusal meets only the SetTextureFilter() call below and not
    // the states set during initialisation.
    d3d::D3D7TestHooksScope refusing(hooks);
    LastRendererError.clear();
    renderer->SetTextureFilter(true);
    EXPECT_EQ(LastRendererError, "SetTextureStageState LINEAR: DDERR_INVALIDPARAMS");
    uint32_t magnification = 0;
    uint32_t mip = 0;
    ASSERT_EQ(renderer->device->GetTextureStageState(0, d3d::D3DTSS_MAGFILTER, &magnification), d3d::D3D_OK);
    ASSERT_EQ(renderer->device->GetTextureStageState(0, d3d::D3DTSS_MIPFILTER, &mip), d3d::D3D_OK);
    EXPECT_EQ(magnification, d3d::D3DTFG_LINEAR);
    // The mip filter is point sampling even with linear filtering switched on; only magnification
    // and minification ask for linear.
    EXPECT_EQ(mip, d3d::D3DTFP_POINT);
    // The error text is global, so the expected failure is cleared before anything else reads it.
    LastRendererError.clear();
}

// Without the Direct3D 7 module the device cannot start: the display reports the renderer's text.
TEST_F(D3D7Fixture, WithoutTheModuleInitialisationFails)
{
    host::ModuleOverrideScope missing = host::OverrideModule("d3dim700.dll", std::nullopt);
    // The display is set up by hand because Start() expects Init() to succeed and would fail the
    // test.
    display = std::make_unique<DDInterface>(&app, 0);
    delete display->renderer;
    display->renderer = new D3D7Interface(display.get());
    display->rendererType = 0;
    display->is3D = true;
    EXPECT_NE(display->Init(window.get(), true, 0), DisplayResultOk);
    EXPECT_EQ(LastRendererError, "QueryInterface IID_IDirect3D7: DSERR_NOINTERFACE");
}

// The matrices and addressing both renderers hand their devices.
TEST(D3DRendererServices, MatricesAndAddressing)
{
    float matrix[16];
    // Maps 800 x 600 pixels with y pointing down to the range -1 to 1. The scales are 2 / 800 =
    // 0.0025 and 2 / (0 - 600) = -1 / 300, with the translation in the last row, so pixel (800,
    // 600) lands at (800 * 0.0025 - 1, -600 / 300 + 1) = (1, -1). Depth -1 to 1 becomes 0 to 1.
    SetOrthoOffCenterMatrix4(matrix, 0.0f, 800.0f, 600.0f, 0.0f, -1.0f, 1.0f);
    const float ortho[16] = { 0.0025f, 0, 0, 0, 0, -1.0f / 300.0f, 0, 0, 0, 0, 0.5f, 0, -1.0f, 1.0f, 0.5f, 1.0f };
    for (int i = 0; i < 16; ++i)
        EXPECT_FLOAT_EQ(matrix[i], ortho[i]) << i;

    Matrix3 transform;
    transform.m[0][0] = 2.0f;
    transform.m[0][1] = 3.0f;
    transform.m[0][2] = 10.0f;
    transform.m[1][0] = 4.0f;
    transform.m[1][1] = 5.0f;
    transform.m[1][2] = 20.0f;
    SetWorldMatrix4(matrix, &transform);
    // Columns of the 2D matrix become rows; the translation lands in the last row.
    const float world[16] = { 2, 4, 0, 0, 3, 5, 0, 0, 0, 0, 1, 0, 10, 20, 0, 1 };
    for (int i = 0; i < 16; ++i)
        EXPECT_FLOAT_EQ(matrix[i], world[i]) << i;
    // A null transform gives the identity; the diagonal of a 4 x 4 array lies at indices 0, 5, 10
    // and 15, the multiples of 5.
    SetWorldMatrix4(matrix, nullptr);
    for (int i = 0; i < 16; ++i)
        EXPECT_FLOAT_EQ(matrix[i], i % 5 == 0 ? 1.0f : 0.0f) << i;

    // The mapping is no plain offset: 0 becomes 1 and 1 becomes 3, while 2 and 4 stay as they are.
    EXPECT_EQ(TextureAddressMode(0), 1u);
    EXPECT_EQ(TextureAddressMode(1), 3u);
    EXPECT_EQ(TextureAddressMode(2), 2u);
    EXPECT_EQ(TextureAddressMode(4), 4u);
}

// A renderer can be constructed without a display, but Init() then returns false. CanDraw() still
// answers true after that failure, so it does not tell whether a device exists.
TEST(D3D7Interface, NeedsADirectDrawDisplay)
{
    TextureGlobalsScope globals;
    D3D7Interface renderer(nullptr);
    EXPECT_EQ(renderer.name, "D3D7");
    EXPECT_FALSE(renderer.LagPrevent);
    EXPECT_FALSE(renderer.Init());
    EXPECT_TRUE(renderer.CanDraw());
}

} // namespace
} // namespace Vorn
