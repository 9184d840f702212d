/*
 * Turns DirectX result codes into readable text, reduces texture levels for mip-maps, and supplies
 * the matrices, addressing modes and texture limits that hardware renderers need. Failures take
 * one of two paths built on the same text: CheckD3D7Result stores it and lets the caller carry on
 * with a flag, while CheckTestResult throws and ends the test step. The stored text is shared
 * state, which DDInterface::Redraw reads to decide whether to leave 3D. MipmapReduceFormat picks
 * masks and pixel size for a format and hands the work to one template. SetDeviceTextureLimits
 * also writes shared state, the texture limit globals.
 */
#include "VornAppFramework/display/DirectXErrors.h"

#include "VornAppFramework/app/VornAppBase.h"
#include "VornAppFramework/display/D3DTester.h"
#include "VornAppFramework/display/X3DTextureData.h"
#include "VornAppFramework/graphics/Matrix3.h"
#include "host/d3d7/D3D7.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstring>

namespace Vorn {

std::string LastRendererError;

namespace {

// DirectDraw and Direct3D 7 codes share facility 0x876, DirectSound has 0x878; the number is the
// code's offset within its facility.
constexpr uint32_t DirectDrawCode(uint32_t number)
{
    // The number is decimal and is added to the facility base: 450 is 0x1C2, so DDERR_SURFACELOST
    // becomes 0x887601C2. The top bit is set, which makes the code negative as an int32_t and
    // therefore a failure to the check functions.
    return 0x88760000u + number;
}

constexpr uint32_t DirectSoundCode(uint32_t number)
{
    return 0x88780000u + number;
}

struct ErrorName {
    uint32_t code = 0;
    const char* name = nullptr;
};

// The codes the display, the testers and the renderers can meet. A general code with several
// published names (E_FAIL is also DDERR_GENERIC and DSERR_GENERIC) is shown under one of them.
constexpr ErrorName ErrorNames[] = {
    { 0x80004001u, "DDERR_UNSUPPORTED" },
    { 0x80004002u, "DSERR_NOINTERFACE" },
    { 0x80004005u, "DSERR_GENERIC" },
    { 0x80040110u, "DSERR_NOAGGREGATION" },
    { 0x800401F0u, "DDERR_NOTINITIALIZED" },
    { 0x8007000Eu, "E_OUTOFMEMORY" },
    { 0x80070057u, "DDERR_INVALIDPARAMS" },
    { DirectDrawCode(5), "DDERR_ALREADYINITIALIZED" },
    { DirectDrawCode(10), "DDERR_CANNOTATTACHSURFACE" },
    { DirectDrawCode(20), "DDERR_CANNOTDETACHSURFACE" },
    { DirectDrawCode(40), "DDERR_CURRENTLYNOTAVAIL" },
    { DirectDrawCode(100), "DDERR_INVALIDCAPS" },
    { DirectDrawCode(120), "DDERR_INVALIDMODE" },
    { DirectDrawCode(130), "DDERR_INVALIDOBJECT" },
    { DirectDrawCode(145), "DDERR_INVALIDPIXELFORMAT" },
    { DirectDrawCode(150), "DDERR_INVALIDRECT" },
    { DirectDrawCode(160), "DDERR_LOCKEDSURFACES" },
    { DirectDrawCode(212), "DDERR_NOCOOPERATIVELEVELSET" },
    { DirectDrawCode(215), "DDERR_NOCOLORKEY" },
    { DirectDrawCode(225), "DDERR_NOEXCLUSIVEMODE" },
    { DirectDrawCode(230), "DDERR_NOFLIPHW" },
    { DirectDrawCode(255), "DDERR_NOTFOUND" },
    { DirectDrawCode(380), "DDERR_OUTOFVIDEOMEMORY" },
    { DirectDrawCode(400), "DDERR_COLORKEYNOTSET" },
    { DirectDrawCode(410), "DDERR_SURFACEALREADYATTACHED" },
    { DirectDrawCode(430), "DDERR_SURFACEBUSY" },
    { DirectDrawCode(450), "DDERR_SURFACELOST" },
    { DirectDrawCode(460), "DDERR_SURFACENOTATTACHED" },
    { DirectDrawCode(470), "DDERR_TOOBIGHEIGHT" },
    { DirectDrawCode(480), "DDERR_TOOBIGSIZE" },
    { DirectDrawCode(490), "DDERR_TOOBIGWIDTH" },
    { DirectDrawCode(510), "DDERR_UNSUPPORTEDFORMAT" },
    { DirectDrawCode(537), "DDERR_VERTICALBLANKINPROGRESS" },
    { DirectDrawCode(540), "DDERR_WASSTILLDRAWING" },
    { DirectDrawCode(562), "DDERR_DIRECTDRAWALREADYCREATED" },
    { DirectDrawCode(564), "DDERR_PRIMARYSURFACEALREADYEXISTS" },
    { DirectDrawCode(568), "DDERR_NOCLIPPERATTACHED" },
    { DirectDrawCode(569), "DDERR_NOHWND" },
    { DirectDrawCode(571), "DDERR_HWNDALREADYSET" },
    { DirectDrawCode(581), "DDERR_EXCLUSIVEMODEALREADYSET" },
    { DirectDrawCode(582), "DDERR_NOTFLIPPABLE" },
    { DirectDrawCode(584), "DDERR_NOTLOCKED" },
    { DirectDrawCode(587), "DDERR_WRONGMODE" },
    { DirectDrawCode(590), "DDERR_UNSUPPORTEDMODE" },
    { DirectDrawCode(700), "D3DERR_BADMAJORVERSION" },
    // The scene calls of the Direct3D 7 device, which its renderer checks every frame.
    { static_cast<uint32_t>(host::d3d7::D3DERR_SCENE_IN_SCENE), "D3DERR_SCENE_IN_SCENE" },
    { static_cast<uint32_t>(host::d3d7::D3DERR_SCENE_NOT_IN_SCENE), "D3DERR_SCENE_NOT_IN_SCENE" },
    { DirectSoundCode(150), "DSERR_BUFFERLOST" },
};

std::string ErrorText(const std::string& context, int32_t result)
{
    return context + ": " + GetDirectXErrorName(result);
}

// Copies the bytes instead of casting the pointer, so a row may start at any address without
// breaking alignment or aliasing rules.
template <typename Pixel>
Pixel ReadPixel(const uint8_t* at)
{
    Pixel value = 0;
    std::memcpy(&value, at, sizeof value);
    return value;
}

// Pixel is the unsigned integer that holds one whole pixel, and the channel masks must fit in it.
// A level with either buffer null is left alone; the pitches and the sizes are taken on trust, so
// the caller must make sure that both buffers are large enough.
template <typename Pixel>
void MipmapReduce(const MipmapLevel& level)
{
    if (level.source == nullptr || level.destination == nullptr)
        return;
    const uint8_t* sourceRow = level.source;
    uint8_t* destinationRow = level.destination;
    for (int32_t y = 0; y < level.height; ++y) {
        const uint8_t* below = sourceRow + level.sourcePitch;
        for (int32_t x = 0; x < level.width; ++x) {
            const size_t at = static_cast<size_t>(x) * 2 * sizeof(Pixel);
            // Pixels are widened to 32 bits, so the same mask and shift arithmetic serves both
            // pixel sizes.
            const uint32_t pixels[4] = {
                ReadPixel<Pixel>(sourceRow + at),
                ReadPixel<Pixel>(sourceRow + at + sizeof(Pixel)),
                ReadPixel<Pixel>(below + at),
                ReadPixel<Pixel>(below + at + sizeof(Pixel)),
            };
            uint32_t result = 0;
            for (const MipmapLevel::Channel& channel : level.channels) {
                // Shifting a 32-bit value by a negative count or by 32 and more is undefined, so
                // such a channel is skipped and its bits stay 0 in the result.
                if (channel.shift < 0 || channel.shift > 31)
                    continue;
                const auto shift = static_cast<uint32_t>(channel.shift);
                // Four fields of up to 32 bits: the sum needs 34.
                uint64_t sum = 0;
                for (const uint32_t pixel : pixels)
                    sum += (pixel & channel.mask) >> shift;
                // The division drops the remainder: red values 31, 31, 30 and 30 in R5G6B5 sum to
                // 122, give 30, and go back as 30 << 11 = 0xF000. The mask keeps a channel from
                // spilling into its neighbours.
                result |= static_cast<uint32_t>((sum / 4) << shift) & channel.mask;
            }
            const auto value = static_cast<Pixel>(result);
            std::memcpy(destinationRow + static_cast<size_t>(x) * sizeof(Pixel), &value, sizeof value);
        }
        // One destination row uses up two source rows. The pitch is widened before the product is
        // added to the pointer.
        sourceRow += 2 * static_cast<ptrdiff_t>(level.sourcePitch);
        destinationRow += level.destinationPitch;
    }
}

} // namespace

std::string GetDirectXErrorName(int32_t result)
{
    const auto code = static_cast<uint32_t>(result);
    // The first match wins, so a code listed twice would only ever show its earlier name.
    for (const ErrorName& entry : ErrorNames) {
        if (entry.code == code)
            return entry.name;
    }
    // Eight hexadecimal digits and the terminator are the longest possible text, so 16 bytes are
    // enough.
    char text[16];
    std::snprintf(text, sizeof text, "%x", code);
    return text;
}

bool CheckD3D7Result(int32_t result, const std::string& context)
{
    if (result >= 0)
        return false;
    // Set before the application is looked at, so the display still learns of the failure when
    // there is no application to write the registry value. A later failure replaces the text of an
    // earlier one.
    LastRendererError = ErrorText(context, result);
    // Kept beside the 3D test's result, so that the next start knows the card failed in play.
    if (gVornApp != nullptr)
        gVornApp->RegistryWriteString("Test3D\\RuntimeError", LastRendererError);
    return true;
}

void CheckTestResult(int32_t result, const std::string& context)
{
    if (result >= 0)
        return;
    throw D3DTester::TestException("DXError - " + ErrorText(context, result));
}

void MipmapReduce32(const MipmapLevel& level)
{
    MipmapReduce<uint32_t>(level);
}

void MipmapReduce16(const MipmapLevel& level)
{
    MipmapReduce<uint16_t>(level);
}

void SetIdentityMatrix4(float* matrix)
{
    // In a 4 x 4 matrix stored row by row the diagonal is at 0, 5, 10 and 15, the multiples of 5.
    for (int i = 0; i < 16; ++i)
        matrix[i] = i % 5 == 0 ? 1.0f : 0.0f;
}

// The caller fills in buffers, pitches and size; the channels are overwritten here and stay set
// afterwards. True means that the format is known, even if a null buffer kept the reduction from
// writing.
bool MipmapReduceFormat(MipmapLevel& level, int32_t textureFormat)
{
    switch (textureFormat) {
    case TextureFormatA8R8G8B8:
        level.channels = { { { 0xFF000000u, 24 }, { 0xFF0000u, 16 }, { 0xFF00u, 8 }, { 0xFFu, 0 } } };
        MipmapReduce32(level);
        return true;
    case TextureFormatA4R4G4B4:
        level.channels = { { { 0xF000u, 12 }, { 0x0F00u, 8 }, { 0x00F0u, 4 }, { 0x000Fu, 0 } } };
        MipmapReduce16(level);
        return true;
    case TextureFormatR5G6B5:
        // The format has no alpha, so the first channel has an empty mask: its shift of 0 passes
        // the range check and it adds nothing to the pixel.
        level.channels = { { { 0u, 0 }, { 0xF800u, 11 }, { 0x07E0u, 5 }, { 0x001Fu, 0 } } };
        MipmapReduce16(level);
        return true;
    default:
        return false;
    }
}

void SetOrthoOffCenterMatrix4(float* matrix, float left, float right, float bottom, float top, float nearZ,
                              float farZ)
{
    // Each pair of limits must differ, or the divisions below have a zero divisor. With left 0 and
    // right 800, element 0 is 0.0025 and element 12 is -1, so x = 0 maps to -1 and x = 800 to 1.
    // Depth runs from 0 at nearZ to 1 at farZ.
    std::fill_n(matrix, 16, 0.0f);
    matrix[0] = 2.0f / (right - left);
    matrix[5] = 2.0f / (top - bottom);
    matrix[10] = 1.0f / (farZ - nearZ);
    matrix[12] = (left + right) / (left - right);
    matrix[13] = (top + bottom) / (bottom - top);
    matrix[14] = nearZ / (nearZ - farZ);
    matrix[15] = 1.0f;
}

void SetWorldMatrix4(float* matrix, const Matrix3* transform)
{
    SetIdentityMatrix4(matrix);
    if (transform == nullptr)
        return;
    const auto& m = transform->m;
    // The translation m[0][2], m[1][2] lands in elements 12 and 13, the last row, where a row
    // vector picks it up. The third row and column pass z through unchanged.
    const float rows[16] = { m[0][0], m[1][0], 0, m[2][0], m[0][1], m[1][1], 0, m[2][1],
                             0,       0,       1, 0,       m[0][2], m[1][2], 0, m[2][2] };
    std::copy_n(rows, 16, matrix);
}

uint32_t TextureAddressMode(int value)
{
    if (value == 0)
        return 1;
    if (value == 1)
        return 3;
    return static_cast<uint32_t>(value);
}

void SetDeviceTextureLimits(uint32_t textureCaps, uint32_t minWidth, uint32_t minHeight, uint32_t maxWidth,
                            uint32_t maxHeight, uint32_t maxAspectRatio)
{
    Pow2TexturesRequired = (textureCaps & 0x2u) != 0 && (textureCaps & 0x100u) == 0;
    // Device values are unsigned but the limits are signed: without the cap 0xFFFFFFFF would turn
    // into -1, with it the limit is 1073741824.
    const auto limit = [](uint32_t value) { return static_cast<int32_t>(std::min<uint32_t>(value, 1u << 30)); };
    MinTextureWidth = limit(minWidth);
    MinTextureHeight = limit(minHeight);
    MaxTextureWidth = limit(maxWidth);
    MaxTextureHeight = limit(maxHeight);
    MaxTextureAspectRatio = limit(maxAspectRatio);
    // This replaces the minimums and the maximum height as well, whatever the device reported. The
    // aspect ratio becomes 1 here, so the zero check that follows does not widen it to 65536.
    if (MaxTextureWidth == 0) {
        MinTextureWidth = MinTextureHeight = MaxTextureWidth = MaxTextureHeight = 64;
        MaxTextureAspectRatio = 1;
    }
    if (MaxTextureAspectRatio == 0)
        MaxTextureAspectRatio = 65536;
    ClampTextureLimits();
}

} // namespace Vorn
