#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace Vorn {

// The published name of a DirectDraw, Direct3D 7 or DirectSound result code ("DDERR_SURFACELOST");
// a code without a name, success codes included, as lower-case hexadecimal without prefix.
std::string GetDirectXErrorName(int32_t result);

// The text of the last failed renderer call; empty while the renderer works. The display gives up
// 3D at the next presentation while it is not empty. Main thread only.
extern std::string LastRendererError;

// For a failed (negative) result of a Direct3D 7 renderer call: records context, ": " and the
// error name in LastRendererError and in the registry value "Test3D\RuntimeError", and answers
// true. A success records nothing and answers false.
bool CheckD3D7Result(int32_t result, const std::string& context);

// For a failed (negative) result of a 3D test call: throws D3DTester::TestException with
// "DXError - ", context, ": " and the error name. Nothing for a success.
void CheckTestResult(int32_t result, const std::string& context);

// One level of a mip-map chain made from the level above it by 2 x 2 box reduction. The source
// holds at least 2 * width x 2 * height pixels; pitches are in bytes.
struct MipmapLevel {
    struct Channel {
        uint32_t mask = 0;
        int32_t shift = 0;
    };
    // Any order; the alpha channel is one of them.
    std::array<Channel, 4> channels {};
    const uint8_t* source = nullptr;
    int32_t sourcePitch = 0;
    uint8_t* destination = nullptr;
    int32_t destinationPitch = 0;
    int32_t width = 0;
    int32_t height = 0;
};

// Each destination pixel: per channel the truncated mean of its four source pixels.
void MipmapReduce32(const MipmapLevel& level);
void MipmapReduce16(const MipmapLevel& level);

// 1 on the diagonal, 0 elsewhere.
void SetIdentityMatrix4(float* matrix);

} // namespace Vorn
