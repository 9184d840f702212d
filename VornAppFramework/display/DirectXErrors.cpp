#include "VornAppFramework/display/DirectXErrors.h"

#include "VornAppFramework/app/VornAppBase.h"
#include "VornAppFramework/display/D3DTester.h"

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
    { DirectSoundCode(150), "DSERR_BUFFERLOST" },
};

std::string ErrorText(const std::string& context, int32_t result)
{
    return context + ": " + GetDirectXErrorName(result);
}

template <typename Pixel>
Pixel ReadPixel(const uint8_t* at)
{
    Pixel value = 0;
    std::memcpy(&value, at, sizeof value);
    return value;
}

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
            const uint32_t pixels[4] = {
                ReadPixel<Pixel>(sourceRow + at),
                ReadPixel<Pixel>(sourceRow + at + sizeof(Pixel)),
                ReadPixel<Pixel>(below + at),
                ReadPixel<Pixel>(below + at + sizeof(Pixel)),
            };
            uint32_t result = 0;
            for (const MipmapLevel::Channel& channel : level.channels) {
                if (channel.shift < 0 || channel.shift > 31)
                    continue;
                const auto shift = static_cast<uint32_t>(channel.shift);
                // Four fields of up to 32 bits: the sum needs 34.
                uint64_t sum = 0;
                for (const uint32_t pixel : pixels)
                    sum += (pixel & channel.mask) >> shift;
                result |= static_cast<uint32_t>((sum / 4) << shift) & channel.mask;
            }
            const auto value = static_cast<Pixel>(result);
            std::memcpy(destinationRow + static_cast<size_t>(x) * sizeof(Pixel), &value, sizeof value);
        }
        sourceRow += 2 * static_cast<ptrdiff_t>(level.sourcePitch);
        destinationRow += level.destinationPitch;
    }
}

} // namespace

std::string GetDirectXErrorName(int32_t result)
{
    const auto code = static_cast<uint32_t>(result);
    for (const ErrorName& entry : ErrorNames) {
        if (entry.code == code)
            return entry.name;
    }
    char text[16];
    std::snprintf(text, sizeof text, "%x", code);
    return text;
}

bool CheckD3D7Result(int32_t result, const std::string& context)
{
    if (result >= 0)
        return false;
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
    for (int i = 0; i < 16; ++i)
        matrix[i] = i % 5 == 0 ? 1.0f : 0.0f;
}

} // namespace Vorn
