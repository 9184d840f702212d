/*
 * Exercises the Direct3D 7 layer from creating surfaces to reading drawn pixels back from memory.
 * The fixture opens a DirectDraw object and a Direct3D 7 object for each test; its helpers create
 * surfaces on the first, fill and read them through Lock, and draw one fixed quad. A device is
 * created on a render target, takes a texture, and its drawing is checked in the target's 16-bit
 * words after the scene ends or after a clear. Surfaces, devices and palettes are raw counted
 * references, so a test releases what it created before TearDown drops the fixture's two objects.
 */
#include "host/d3d7/D3D7.h"

#include "host/d3d9/D3D9.h"
#include "host/ddraw/DDraw.h"
#include "host/modules/Modules.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace Vorn::host::d3d7 {
namespace {

// The pre-transformed vertex the tests draw with: position, reciprocal w, diffuse, one pair.
struct ScreenVertex {
    // The members must stay in the order that ScreenFvf implies, since the vertices are passed as
    // raw memory: 16 bytes of position, 4 of colour and 8 of texture coordinates, 28 in all.
    float x, y, z, rhw;
    uint32_t diffuse;
    float u, v;
};
constexpr uint32_t ScreenFvf = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1;

// A DirectDraw object in normal cooperation and its Direct3D 7 object; skips without an X server.
class D3D7Host : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A skip here keeps the test body from running, but TearDown still runs, with both
        // pointers null.
        if (std::getenv("DISPLAY") == nullptr)
            GTEST_SKIP() << "no X server";
        ASSERT_EQ(DirectDrawCreateEx(nullptr, &directDraw, IID_IDirectDraw7), DD_OK);
        ASSERT_EQ(directDraw->SetCooperativeLevel(nullptr, DDSCL_NORMAL), DD_OK);
        ASSERT_EQ(Direct3DCreate7(directDraw, &direct3D), D3D_OK);
    }
    void TearDown() override
    {
        // Released in the reverse order of creation, as direct3D was made from directDraw.
        ReleaseAndClear(direct3D);
        ReleaseAndClear(directDraw);
    }

    // Returns a reference the caller must release, or null after recording a failure that does not
    // stop the test. The caps are added to DDSCAPS_TEXTURE, and a mipCount of 0 leaves
    // DDSD_MIPMAPCOUNT out, so the description asks for no particular count.
    Surface* MakeTexture(uint32_t width, uint32_t height, const DDPixelFormat& format, uint32_t caps = 0,
                         uint32_t mipCount = 0)
    {
        DDSurfaceDesc2 desc;
        desc.flags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT | (mipCount != 0 ? DDSD_MIPMAPCOUNT : 0);
        desc.width = width;
        desc.height = height;
        desc.mipMapCount = mipCount;
        desc.caps.caps = DDSCAPS_TEXTURE | caps;
        desc.pixelFormat = format;
        Surface* made = nullptr;
        EXPECT_EQ(CreateSurface(directDraw, &desc, &made), D3D_OK);
        return made;
    }

    // An off-screen render target of 8 x 4 R5G6B5 pixels, all of them the given word.
    Surface* MakeTarget(uint16_t fill)
    {
        DDSurfaceDesc2 desc;
        desc.flags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT;
        desc.width = 8;
        desc.height = 4;
        desc.caps.caps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_3DDEVICE;
        desc.pixelFormat = PixelFormatOf(PixelLayout::R5G6B5);
        Surface* made = nullptr;
        EXPECT_EQ(CreateSurface(directDraw, &desc, &made), D3D_OK);
        if (made == nullptr)
            return nullptr;
        DDSurfaceDesc2 locked;
        EXPECT_EQ(made->Lock(nullptr, &locked, DDLOCK_WAIT | DDLOCK_WRITEONLY), DD_OK);
        for (uint32_t y = 0; y < 4; ++y) {
            for (uint32_t x = 0; x < 8; ++x)
                std::memcpy(static_cast<uint8_t*>(locked.surface) + y * static_cast<uint32_t>(locked.pitch) + x * 2,
                            &fill, 2);
        }
        made->Unlock(nullptr);
        return made;
    }

    // The target's words, row by row.
    static std::vector<uint16_t> Words(Surface* target)
    {
        // The rows are packed without the pitch's padding, so the word of column x in row y is at
        // y * width + x. Two bytes a pixel are assumed.
        DDSurfaceDesc2 locked;
        EXPECT_EQ(target->Lock(nullptr, &locked, DDLOCK_WAIT | DDLOCK_READONLY), DD_OK);
        std::vector<uint16_t> words(locked.width * locked.height);
        for (uint32_t y = 0; y < locked.height; ++y)
            std::memcpy(words.data() + y * locked.width,
                        static_cast<const uint8_t*>(locked.surface) + y * static_cast<uint32_t>(locked.pitch),
                        locked.width * 2);
        target->Unlock(nullptr);
        return words;
    }

    // The left half of an 8 x 4 target, textured with (0, 0) to (1, 1).
    static HResult DrawLeftHalf(Device* device)
    {
        // Pixel centres lie on whole coordinates in Direct3D 7, so edges at -0.5 and 3.5 enclose
        // columns 0 to 3 and rows 0 to 3 exactly. The white diffuse colour leaves the texture's
        // colour as it is when the two are multiplied.
        const ScreenVertex quad[4] = {
            { -0.5f, -0.5f, 0, 1, 0xFFFFFFFFu, 0, 0 },
            { -0.5f, 3.5f, 0, 1, 0xFFFFFFFFu, 0, 1 },
            { 3.5f, -0.5f, 0, 1, 0xFFFFFFFFu, 1, 0 },
            { 3.5f, 3.5f, 0, 1, 0xFFFFFFFFu, 1, 1 },
        };
        return device->DrawPrimitive(D3DPT_TRIANGLESTRIP, ScreenFvf, quad, 4, D3DDP_WAIT);
    }

    DirectDraw* directDraw = nullptr;
    Direct3D7* direct3D = nullptr;
};

TEST_F(D3D7Host, TextureFormatsKeepTheirTexelSize)
{
    struct Case {
        const char* name;
        DDPixelFormat format;
        int32_t pitch;
    };
    // A width of 5 would reveal padding: the expected pitches are exactly 5 * 4, 5 * 2 and 5 * 1
    // bytes.
    for (const Case& c : { Case { "A8R8G8B8", PixelFormatA8R8G8B8(), 20 }, Case { "A4R4G4B4", PixelFormatA4R4G4B4(), 10 },
                           Case { "R5G6B5", PixelFormatR5G6B5(), 10 }, Case { "8-bit palette", PixelFormatPalette8(), 5 } }) {
        SCOPED_TRACE(c.name);
        Surface* texture = MakeTexture(5, 3, c.format);
        ASSERT_NE(texture, nullptr);
        DDSurfaceDesc2 locked;
        ASSERT_EQ(texture->Lock(nullptr, &locked, DDLOCK_WAIT | DDLOCK_WRITEONLY), D3D_OK);
        EXPECT_EQ(locked.pitch, c.pitch);
        EXPECT_EQ(locked.width, 5u);
        EXPECT_EQ(locked.height, 3u);
        EXPECT_EQ(locked.pixelFormat.flags, c.format.flags);
        EXPECT_EQ(locked.pixelFormat.rgbBitCount, c.format.rgbBitCount);
        EXPECT_EQ(texture->Unlock(nullptr), D3D_OK);
        texture->Release();
    }
}

TEST_F(D3D7Host, TexturesRefuseFormatsTheDeviceDoesNotList)
{
    DDSurfaceDesc2 desc;
    desc.flags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT;
    desc.width = 4;
    desc.height = 4;
    desc.caps.caps = DDSCAPS_TEXTURE;
    desc.pixelFormat = PixelFormatOf(PixelLayout::X1R5G5B5);
    Surface* made = nullptr;
    EXPECT_EQ(CreateSurface(directDraw, &desc, &made), DDERR_INVALIDPIXELFORMAT);
    EXPECT_EQ(made, nullptr);

    // The hook replaces the device's format list with A4R4G4B4 alone, so A8R8G8B8, which
    // TextureFormatsKeepTheirTexelSize creates without trouble, is now refused.
    D3D7TestHooks hooks;
    hooks.textureFormats = std::vector<DDPixelFormat> { PixelFormatA4R4G4B4() };
    D3D7TestHooksScope scope(hooks);
    desc.pixelFormat = PixelFormatA8R8G8B8();
    EXPECT_EQ(CreateSurface(directDraw, &desc, &made), DDERR_INVALIDPIXELFORMAT);
    desc.pixelFormat = PixelFormatA4R4G4B4();
    ASSERT_EQ(CreateSurface(directDraw, &desc, &made), D3D_OK);
    made->Release();
}

// A mipmapped texture has the whole chain down to 1 x 1, each level half the one above (at least
// 1); a mip count limits it.
TEST_F(D3D7Host, MipChainsHalveDownToOnePixel)
{
    const DDSCaps2 mipCaps { DDSCAPS_TEXTURE | DDSCAPS_MIPMAP, 0, 0, 0 };
    struct Case {
        const char* name;
        uint32_t mipCount;
        std::vector<std::pair<uint32_t, uint32_t>> sizes;
    };
    // In the whole chain the height reaches 1 at the fifth level, 4 x 1, and stays there while the
    // width goes on to 1.
    const std::vector<Case> cases = {
        { "whole chain", 0, { { 64, 16 }, { 32, 8 }, { 16, 4 }, { 8, 2 }, { 4, 1 }, { 2, 1 }, { 1, 1 } } },
        { "three levels", 3, { { 64, 16 }, { 32, 8 }, { 16, 4 } } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Surface* level = MakeTexture(64, 16, PixelFormatA4R4G4B4(), DDSCAPS_MIPMAP | DDSCAPS_COMPLEX, c.mipCount);
        ASSERT_NE(level, nullptr);
        for (size_t i = 0; i < c.sizes.size(); ++i) {
            DDSurfaceDesc2 desc;
            ASSERT_EQ(level->GetSurfaceDesc(&desc), D3D_OK);
            EXPECT_EQ(desc.width, c.sizes[i].first);
            EXPECT_EQ(desc.height, c.sizes[i].second);
            EXPECT_EQ(desc.pitch, static_cast<int32_t>(c.sizes[i].first * 2));
            Surface* next = nullptr;
            const HResult found = level->GetAttachedSurface(&mipCaps, &next);
            // The next level is fetched before this one is released, so a lower level has to stay
            // usable after the levels above it have been let go.
            level->Release();
            level = next;
            // Up to the last expected size another level must follow; after it the lookup must
            // fail, which catches a chain that is too long.
            if (i + 1 < c.sizes.size())
                ASSERT_EQ(found, D3D_OK);
            else
                EXPECT_EQ(found, DDERR_NOTFOUND);
        }
        ReleaseAndClear(level);
    }
    // Without the mipmap caps there is one level.
    Surface* single = MakeTexture(8, 8, PixelFormatA8R8G8B8());
    Surface* next = nullptr;
    EXPECT_EQ(single->GetAttachedSurface(&mipCaps, &next), DDERR_NOTFOUND);
    single->Release();
}

TEST_F(D3D7Host, LocksNeitherNestNorLeaveTheSurface)
{
    Surface* texture = MakeTexture(4, 4, PixelFormatA8R8G8B8());
    ASSERT_NE(texture, nullptr);
    DDSurfaceDesc2 locked;
    EXPECT_EQ(texture->Unlock(nullptr), DDERR_NOTLOCKED);
    // Right and bottom are exclusive: 5 goes past the width of 4, while the bottom of 4 in the
    // next rectangle is allowed.
    const DDRect outside { 2, 2, 5, 3 };
    EXPECT_EQ(texture->Lock(&outside, &locked, DDLOCK_WAIT), DDERR_INVALIDRECT);
    const DDRect inside { 1, 2, 3, 4 };
    ASSERT_EQ(texture->Lock(&inside, &locked, DDLOCK_WAIT), D3D_OK);
    DDSurfaceDesc2 again;
    EXPECT_EQ(texture->Lock(nullptr, &again, DDLOCK_WAIT), DDERR_SURFACEBUSY);
    EXPECT_EQ(texture->Unlock(nullptr), D3D_OK);
    // The first lock's pointer is compared after its unlock, which relies on the texture's memory
    // staying in place between locks. Two rows of 16 bytes and one texel of 4 give an offset of
    // 36.
    DDSurfaceDesc2 whole;
    ASSERT_EQ(texture->Lock(nullptr, &whole, DDLOCK_WAIT | DDLOCK_READONLY), D3D_OK);
    // The rectangle's first texel is row 2, column 1 of the whole.
    EXPECT_EQ(static_cast<uint8_t*>(locked.surface) - static_cast<uint8_t*>(whole.surface), 2 * 16 + 4);
    texture->Unlock(nullptr);
    texture->Release();
}

// The scene starts from the target's pixels, the drawing reaches the target's memory at the scene
// end, and a palette texture shows its entries, again after they change.
TEST_F(D3D7Host, DeviceDrawsIntoTheTargetsMemory)
{
    // Blue in R5G6B5; the right half must keep it, which shows that the scene began with the
    // target's own pixels.
    Surface* target = MakeTarget(0x001F);
    ASSERT_NE(target, nullptr);
    Device* device = nullptr;
    ASSERT_EQ(direct3D->CreateDevice(IID_IDirect3DHALDevice, target, &device), D3D_OK);
    Surface* texture = MakeTexture(1, 1, PixelFormatPalette8());
    ASSERT_NE(texture, nullptr);
    DDSurfaceDesc2 locked;
    ASSERT_EQ(texture->Lock(nullptr, &locked, DDLOCK_WAIT | DDLOCK_WRITEONLY), D3D_OK);
    *static_cast<uint8_t*>(locked.surface) = 7;
    texture->Unlock(nullptr);
    PaletteEntry entries[256] {};
    // The single texel holds index 7, so this is the one entry that can show. The fourth byte
    // serves as alpha because the palette is created with DDPCAPS_ALPHA.
    entries[7] = { 255, 0, 0, 255 };
    Palette* palette = nullptr;
    ASSERT_EQ(CreatePalette(directDraw, DDPCAPS_8BIT | DDPCAPS_ALLOW256 | DDPCAPS_ALPHA, entries, &palette), D3D_OK);
    ASSERT_EQ(texture->SetPalette(palette), D3D_OK);

    ASSERT_EQ(device->BeginScene(), D3D_OK);
    ASSERT_EQ(device->SetTexture(0, texture), D3D_OK);
    ASSERT_EQ(DrawLeftHalf(device), D3D_OK);
    ASSERT_EQ(device->EndScene(), D3D_OK);
    std::vector<uint16_t> words = Words(target);
    for (size_t i = 0; i < words.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(words[i], i % 8 < 4 ? 0xF800u : 0x001Fu);
    }

    const PaletteEntry green { 0, 255, 0, 255 };
    ASSERT_EQ(palette->SetEntries(0, 7, 1, &green), D3D_OK);
    // SetTexture is not called again, so the changed entry has to reach a texture that is already
    // bound.
    ASSERT_EQ(device->BeginScene(), D3D_OK);
    ASSERT_EQ(DrawLeftHalf(device), D3D_OK);
    ASSERT_EQ(device->EndScene(), D3D_OK);
    words = Words(target);
    EXPECT_EQ(words[0], 0x07E0u);
    EXPECT_EQ(words[31], 0x001Fu);

    device->Release();
    texture->Release();
    palette->Release();
    target->Release();
}

// Drawing outside the scene is refused; a clear outside it reaches the memory through a lock.
TEST_F(D3D7Host, SceneRules)
{
    Surface* target = MakeTarget(0);
    ASSERT_NE(target, nullptr);
    Device* device = nullptr;
    ASSERT_EQ(direct3D->CreateDevice(IID_IDirect3DHALDevice, target, &device), D3D_OK);
    EXPECT_EQ(device->EndScene(), D3DERR_SCENE_NOT_IN_SCENE);
    EXPECT_EQ(DrawLeftHalf(device), D3DERR_SCENE_NOT_IN_SCENE);
    ASSERT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF00FF00u, 1.0f, 0), D3D_OK);
    // No scene has been opened yet. Opaque green 0xFF00FF00 becomes 0x07E0 in R5G6B5.
    EXPECT_EQ(Words(target)[5], 0x07E0u);
    ASSERT_EQ(device->BeginScene(), D3D_OK);
    // The refused second begin must leave the first scene open, since the EndScene after it
    // succeeds.
    EXPECT_EQ(device->BeginScene(), D3DERR_SCENE_IN_SCENE);
    EXPECT_EQ(device->EndScene(), D3D_OK);
    device->Release();
    target->Release();
}

TEST_F(D3D7Host, DevicesNeedAHalDeviceOnARenderTarget)
{
    Surface* target = MakeTarget(0);
    Surface* texture = MakeTexture(4, 4, PixelFormatA8R8G8B8());
    Device* device = nullptr;
    EXPECT_EQ(direct3D->CreateDevice(IID_IDirect3DRGBDevice, target, &device), E_NOINTERFACE);
    EXPECT_EQ(direct3D->CreateDevice(IID_IDirect3DHALDevice, texture, &device), DDERR_INVALIDPARAMS);
    EXPECT_EQ(device, nullptr);
    // Neither surface has a palette format, so even a null palette is refused.
    EXPECT_EQ(target->SetPalette(nullptr), DDERR_INVALIDPIXELFORMAT);
    EXPECT_EQ(texture->SetPalette(nullptr), DDERR_INVALIDPIXELFORMAT);
    Palette* palette = nullptr;
    PaletteEntry entries[256] {};
    // DDPCAPS_8BIT alone is not enough; DeviceDrawsIntoTheTargetsMemory succeeds with
    // DDPCAPS_ALLOW256 and DDPCAPS_ALPHA added.
    EXPECT_EQ(CreatePalette(directDraw, DDPCAPS_8BIT, entries, &palette), DDERR_INVALIDPARAMS);
    texture->Release();
    target->Release();
}

TEST_F(D3D7Host, ModulesAndTheAdapterIdentifier)
{
    RegisterD3D7Module();
    ModuleHandle d3d8 = LoadModule("d3d8.dll");
    const auto create = GetModuleFunctionAs<Direct3DCreate8Function>(d3d8, "Direct3DCreate8");
    ASSERT_NE(create, nullptr);
    EXPECT_EQ(create(D3D8_SDK_VERSION + 1), nullptr);
    Direct3D8* object = create(D3D8_SDK_VERSION);
    ASSERT_NE(object, nullptr);
    AdapterIdentifier8 identifier;
    ASSERT_EQ(object->GetAdapterIdentifier(0, 0, &identifier), D3D_OK);
    EXPECT_EQ(object->GetAdapterIdentifier(1, 0, &identifier), DDERR_INVALIDPARAMS);
    object->Release();
    FreeModule(d3d8);

    d3d9::Direct3D9* nine = d3d9::CreateDirect3D9(d3d9::D3D_SDK_VERSION);
    ASSERT_NE(nine, nullptr);
    d3d9::AdapterIdentifier expected;
    ASSERT_EQ(nine->GetAdapterIdentifier(0, 0, &expected), D3D_OK);
    nine->Release();
    // Both interfaces have to describe the same adapter, so the Direct3D 9 answer serves as the
    // expected value.
    EXPECT_EQ(identifier.description, expected.description);
    EXPECT_EQ(identifier.deviceIdentifier, expected.deviceIdentifier);
    EXPECT_EQ(identifier.driverYear, 2006);

    ModuleHandle d3d7 = LoadModule("d3dim700.dll");
    EXPECT_NE(GetModuleFunction(d3d7, "Direct3DCreate7"), nullptr);
    FreeModule(d3d7);
}

} // namespace
} // namespace Vorn::host::d3d7
