#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace Vorn {

class Matrix3;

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
// The reduction of a texture format (TextureFormat A8R8G8B8, A4R4G4B4 or R5G6B5) with its channel
// masks; false, writing nothing, for any other format.
bool MipmapReduceFormat(MipmapLevel& level, int32_t textureFormat);

// 1 on the diagonal, 0 elsewhere.
void SetIdentityMatrix4(float* matrix);

// The left-handed off-centre orthographic projection, row by row.
void SetOrthoOffCenterMatrix4(float* matrix, float left, float right, float bottom, float top, float nearZ,
                              float farZ);

// The world matrix of a 2D transform (null: identity): the matrix transposed into Direct3D's
// row-vector layout and widened with a third row and column of the identity.
void SetWorldMatrix4(float* matrix, const Matrix3* transform);

// Texture addressing of a renderer's wrap argument: 0 is wrap (1), 1 is clamp (3), any other
// value is passed on.
uint32_t TextureAddressMode(int value);

// The texture limits of a device's description (texture capabilities, minimum and maximum sizes,
// maximum aspect ratio): a maximum width of 0 leaves 64 x 64 as the only size, an aspect ratio
// of 0 means 65536, powers of two are required by the power-of-two bit without the conditional
// non-power-of-two bit; then ClampTextureLimits.
void SetDeviceTextureLimits(uint32_t textureCaps, uint32_t minWidth, uint32_t minHeight, uint32_t maxWidth,
                            uint32_t maxHeight, uint32_t maxAspectRatio);

} // namespace Vorn
