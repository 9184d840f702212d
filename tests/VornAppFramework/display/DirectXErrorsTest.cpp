/*
 * Checks the naming of DirectX result codes, two checkers that use those names, the mipmap
 * reducers and the identity matrix. One checker records a failure in the global LastRendererError
 * and in the settings store, the other throws. RendererErrorTest puts an in-memory store in place
 * before a test body runs and clears the global afterwards, so no error carries over. The reducer
 * tests describe a pixel format with Channels, and Reduce adds buffers, pitches and sizes before
 * it calls the 16-bit or 32-bit reducer.
 */
#include "VornAppFramework/display/DirectXErrors.h"

#include "VornAppFramework/app/VornAppBase.h"
#include "VornAppFramework/display/D3DTester.h"
#include "host/d3d7/D3D7.h"
#include "host/ddraw/DDraw.h"
#include "host/settings/Settings.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace Vorn {
namespace {

// A code without a name comes back as bare hex digits: 0x88760092 is one past
// DDERR_INVALIDPIXELFORMAT and gives "88760092". Where several APIs share a value, one name has to
// win, as with 0x80004005, which gives DSERR_GENERIC and not DDERR_GENERIC.
TEST(DirectXErrors, Names)
{
    struct Row {
        // Unsigned because failure codes have the top bit set; as int32_t these literals would be
        // narrowing errors inside the braces.
        uint32_t code;
        const char* name;
    };
    static const Row rows[] = {
        { 0, "0" },
        { 1, "1" },
        { 0x88760091, "DDERR_INVALIDPIXELFORMAT" },
        { 0x887601C2, "DDERR_SURFACELOST" },
        { 0x88760219, "DDERR_VERTICALBLANKINPROGRESS" },
        { 0x8876021C, "DDERR_WASSTILLDRAWING" },
        { 0x887602BC, "D3DERR_BADMAJORVERSION" },
        { 0x88780096, "DSERR_BUFFERLOST" },
        { 0x80004001, "DDERR_UNSUPPORTED" },
        { 0x80004002, "DSERR_NOINTERFACE" },
        { 0x80004005, "DSERR_GENERIC" },
        { 0x80040110, "DSERR_NOAGGREGATION" },
        { 0x800401F0, "DDERR_NOTINITIALIZED" },
        { 0x8007000E, "E_OUTOFMEMORY" },
        { 0x80070057, "DDERR_INVALIDPARAMS" },
        { 0x12345678, "12345678" },
        { 0x88760092, "88760092" },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(GetDirectXErrorName(static_cast<int32_t>(row.code)), row.name);
    }
}

// Checks only the prefix, because shared values may carry another API's name: E_NOINTERFACE comes
// back as DSERR_NOINTERFACE. Hex digits contain no underscore, so an unnamed code cannot pass.
TEST(DirectXErrors, EveryDirectDrawFailureHasAName)
{
    static const host::HResult failures[] = {
        host::DDERR_UNSUPPORTED, host::E_NOINTERFACE, host::DDERR_GENERIC, host::DDERR_OUTOFMEMORY,
        host::DDERR_INVALIDPARAMS, host::DDERR_INVALIDMODE, host::DDERR_INVALIDOBJECT,
        host::DDERR_INVALIDPIXELFORMAT, host::DDERR_INVALIDRECT, host::DDERR_NOCOOPERATIVELEVELSET,
        host::DDERR_NOCOLORKEY, host::DDERR_NOEXCLUSIVEMODE, host::DDERR_NOTFOUND, host::DDERR_SURFACEBUSY,
        host::DDERR_SURFACELOST, host::DDERR_VERTICALBLANKINPROGRESS, host::DDERR_WASSTILLDRAWING,
        host::DDERR_NOHWND, host::DDERR_PRIMARYSURFACEALREADYEXISTS, host::DDERR_EXCLUSIVEMODEALREADYSET,
        host::DDERR_NOTFLIPPABLE, host::DDERR_NOTLOCKED, host::DDERR_UNSUPPORTEDMODE,
    };
    for (const host::HResult failure : failures) {
        const std::string name = GetDirectXErrorName(failure);
        EXPECT_TRUE(name.rfind("DDERR_", 0) == 0 || name.rfind("DSERR_", 0) == 0 || name.rfind("E_", 0) == 0)
            << std::hex << failure << " is " << name;
    }
}

TEST(DirectXErrors, TheDirect3D7SceneFailuresHaveTheirNames)
{
    EXPECT_EQ(GetDirectXErrorName(host::d3d7::D3DERR_SCENE_IN_SCENE), "D3DERR_SCENE_IN_SCENE");
    EXPECT_EQ(GetDirectXErrorName(host::d3d7::D3DERR_SCENE_NOT_IN_SCENE), "D3DERR_SCENE_NOT_IN_SCENE");
}

// Gives each test its own settings store and app, so a value stored by one test is absent in the
// next.
class RendererErrorTest : public ::testing::Test {
protected:
    RendererErrorTest() { app.registryKey = "Zumel\\Quorvane2"; }
    // The global outlives the fixture. Without this, the text from FailureIsRecordedAndStored
    // would break the empty check in SuccessRecordsNothing when both run in one process.
    ~RendererErrorTest() override { LastRendererError.clear(); }

    // Reads the text back through the app. The "(none)" marker keeps a value that was never
    // written apart from one stored as an empty string.
    std::string StoredRuntimeError()
    {
        std::string text;
        if (!app.RegistryReadString("Test3D\\RuntimeError", text))
            return "(none)";
        return text;
    }

    // Declaration order matters: the store must exist before the scope installs it, and members
    // are destroyed in reverse, so the app goes first and the store last.
    host::MemorySettingsStore store;
    host::SettingsStoreScope scope = host::InstallSettingsStore(store);
    VornAppBase app;
};

// True means failure here. The text joins the caller's label and the code's name, and must be the
// same in memory and in the store.
TEST_F(RendererErrorTest, FailureIsRecordedAndStored)
{
    EXPECT_TRUE(CheckD3D7Result(static_cast<int32_t>(0x887601C2u), "BeginScene"));
    EXPECT_EQ(LastRendererError, "BeginScene: DDERR_SURFACELOST");
    EXPECT_EQ(StoredRuntimeError(), "BeginScene: DDERR_SURFACELOST");
}

// Success is decided by sign and not by zero: 1 is a positive, successful HRESULT and must leave
// both places untouched.
TEST_F(RendererErrorTest, SuccessRecordsNothing)
{
    EXPECT_FALSE(CheckD3D7Result(0, "BeginScene"));
    EXPECT_FALSE(CheckD3D7Result(1, "BeginScene"));
    EXPECT_TRUE(LastRendererError.empty());
    EXPECT_EQ(StoredRuntimeError(), "(none)");
}

TEST(DirectXErrors, TestResultThrowsOnFailureOnly)
{
    EXPECT_NO_THROW(CheckTestResult(0, "SetRenderState"));
    // FAIL is reached only if nothing was thrown.
    try {
        CheckTestResult(static_cast<int32_t>(0x80004005u), "SetRenderState");
        FAIL() << "no exception";
    } catch (const D3DTester::TestException& error) {
        EXPECT_STREQ(error.what(), "DXError - SetRenderState: DSERR_GENERIC");
    }
}

// Halves an image of either pixel size. Sizes in the level are those of the destination, while
// pitches are in bytes: a 4 x 2 source of 32-bit pixels gives width 2, height 1, source pitch 16
// and destination pitch 8.
template <typename Pixel>
std::vector<Pixel> Reduce(const std::vector<Pixel>& source, int32_t sourceWidth, int32_t sourceHeight,
                          const MipmapLevel& channels)
{
    const int32_t width = sourceWidth / 2;
    const int32_t height = sourceHeight / 2;
    std::vector<Pixel> destination(static_cast<size_t>(width * height), 0);
    // Works on a copy, so the caller's channel description stays free of buffer pointers and can
    // be reused.
    MipmapLevel level = channels;
    level.source = reinterpret_cast<const uint8_t*>(source.data());
    level.sourcePitch = sourceWidth * static_cast<int32_t>(sizeof(Pixel));
    level.destination = reinterpret_cast<uint8_t*>(destination.data());
    level.destinationPitch = width * static_cast<int32_t>(sizeof(Pixel));
    level.width = width;
    level.height = height;
    if constexpr (sizeof(Pixel) == 4)
        MipmapReduce32(level);
    else
        MipmapReduce16(level);
    return destination;
}

// Takes a mask and shift per channel in the order alpha, red, green, blue. A format without alpha
// passes 0 for both.
MipmapLevel Channels(uint32_t a, int32_t as, uint32_t r, int32_t rs, uint32_t g, int32_t gs, uint32_t b, int32_t bs)
{
    MipmapLevel level;
    level.channels = { { { a, as }, { r, rs }, { g, gs }, { b, bs } } };
    return level;
}

// The first block has two opaque black and two white pixels: alpha is 4 * 255 / 4 = 255, each
// colour 2 * 255 / 4 = 127 (0x7F). Rounding to nearest would give 0x80 and fail.
TEST(DirectXErrors, MipmapReduce32TruncatesEachChannel)
{
    const MipmapLevel argb = Channels(0xFF000000, 24, 0xFF0000, 16, 0xFF00, 8, 0xFF, 0);
    // Two 2 x 2 blocks side by side: the second averages 1, 2, 3, 5 per channel to 2 (11 / 4).
    const std::vector<uint32_t> source = {
        0xFF000000, 0xFF000000, 0x01010101, 0x02020202,
        0xFFFFFFFF, 0xFFFFFFFF, 0x03030303, 0x05050505,
    };
    EXPECT_EQ(Reduce(source, 4, 2, argb), (std::vector<uint32_t>{ 0xFF7F7F7F, 0x02020202 }));
}

TEST(DirectXErrors, MipmapReduce16)
{
    // Alpha is 15 in all four pixels and stays 15; blue is 15 in one only, so 15 / 4 = 3, which
    // gives 0xF003.
    const MipmapLevel argb4444 = Channels(0xF000, 12, 0x0F00, 8, 0x00F0, 4, 0x000F, 0);
    const std::vector<uint16_t> source = { 0xF00F, 0xF000, 0xF000, 0xF000 };
    EXPECT_EQ(Reduce(source, 2, 2, argb4444), std::vector<uint16_t>{ 0xF003 });

    const MipmapLevel rgb565 = Channels(0, 0, 0xF800, 11, 0x07E0, 5, 0x001F, 0);
    const std::vector<uint16_t> white = { 0xFFFF, 0xFFFF, 0xFFFF, 0x0000 };
    // 31 * 3 / 4 = 23 and 63 * 3 / 4 = 47.
    EXPECT_EQ(Reduce(white, 2, 2, rgb565), std::vector<uint16_t>{ 23 << 11 | 47 << 5 | 23 });
}

// A height of zero or below must return before the first write. A loop that tests its count only
// at the end would overwrite the marker value.
TEST(DirectXErrors, MipmapReduceOfNoRowsWritesNothing)
{
    const std::vector<uint32_t> source = { 1, 2, 3, 4 };
    uint32_t destination = 0xDEADBEEF;
    MipmapLevel level = Channels(0xFF000000, 24, 0xFF0000, 16, 0xFF00, 8, 0xFF, 0);
    level.source = reinterpret_cast<const uint8_t*>(source.data());
    level.sourcePitch = 8;
    level.destination = reinterpret_cast<uint8_t*>(&destination);
    level.destinationPitch = 4;
    level.width = 1;
    level.height = 0;
    MipmapReduce32(level);
    level.height = -1;
    MipmapReduce32(level);
    EXPECT_EQ(destination, 0xDEADBEEFu);
}

TEST(DirectXErrors, IdentityMatrix)
{
    float matrix[16];
    // Bytes of 0xFF make every float a NaN, which equals nothing, so an element left unwritten
    // fails, including those that should be zero.
    std::memset(matrix, 0xFF, sizeof matrix);
    SetIdentityMatrix4(matrix);
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column)
            EXPECT_EQ(matrix[row * 4 + column], row == column ? 1.0f : 0.0f);
    }
}

} // namespace
} // namespace Vorn
