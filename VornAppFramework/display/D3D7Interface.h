#pragma once

#include "VornAppFramework/display/X3DInterfaceImpl.h"
#include "VornAppFramework/display/X3DTextureData.h"
#include "host/d3d7/D3D7.h"
#include "host/modules/Modules.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Vorn {

class DDInterface;

// The Direct3D 7 module found at start-up ("d3dim700.dll"), kept loaded for the renderer and the
// tester; null when there is none.
extern host::ModuleHandle D3D7Module;

// Loads "d3dim700.dll" and makes a Direct3D 7 object once to see that it works: the module (also
// kept in D3D7Module), or null.
host::ModuleHandle ProbeD3D7();

// The DirectDraw 7 object's Direct3D 7 interface through D3D7Module; E_NOINTERFACE without it.
host::HResult QueryDirect3D7(host::DirectDraw* directDraw, host::d3d7::Direct3D7** out);

// TextureFormat id of a DirectDraw pixel format: 1, 2, 4 or 8 for the four texture formats (the
// flags must match exactly), 0 for anything else.
int32_t GetTexturePixelFormat(const host::DDPixelFormat& format);
// The DirectDraw pixel format of a TextureFormat id (all zero for ids it has none for).
host::DDPixelFormat TexturePixelFormatDesc(int32_t format);

// The DirectDraw palette of an image's 8-bit texture.
class D3DPalette : public X3DTexturePalette {
public:
    explicit D3DPalette(host::d3d7::Palette* held) : palette(held) {}
    ~D3DPalette() override;
    D3DPalette(const D3DPalette&) = delete;
    D3DPalette& operator=(const D3DPalette&) = delete;

    host::d3d7::Palette* palette = nullptr;
};

// One managed Direct3D 7 texture surface of an image's texture data.
class D3DTextureDataPiece : public X3DTextureDataPiece {
public:
    ~D3DTextureDataPiece() override;
    bool Create(X3DInterfaceImpl* renderer, int32_t textureWidth, int32_t textureHeight, int32_t format,
                X3DTexturePalette* palette, bool mipmapped) override;
    void GenerateMipmaps(X3DInterfaceImpl* renderer, MemoryImage* image) override;
    uint8_t* LockForRead(X3DInterfaceImpl* renderer, int32_t& pitch) override;
    void UnlockAfterRead(X3DInterfaceImpl* renderer) override;
    std::vector<uint32_t> ReadPalette(X3DTexturePalette* palette) override;
    uint8_t* Lock(X3DInterfaceImpl* renderer, int32_t& pitch, const Rect& rect, int32_t flags) override;
    void Unlock(X3DInterfaceImpl* renderer, const Rect& rect, int32_t flags) override;

    host::d3d7::Surface* surface = nullptr;
    // The TextureFormat id the surface was made in.
    int32_t format = 0;
    bool mipmaps = false;

private:
    void ReleaseSurface();
};

// The hardware renderer on DirectDraw 7 and Direct3D 7: it draws into the display's draw surface,
// which the display then presents like a 2D frame.
class D3D7Interface : public X3DInterfaceImpl {
public:
    explicit D3D7Interface(NativeDisplay* owner);
    ~D3D7Interface() override;

    void ApplyTransform() override;
    bool CanDraw() override;
    void UpdateViewport() override;
    void ReleaseDevice() override;

    std::shared_ptr<X3DTexturePalette> CreatePalette(MemoryImage* image) override;
    std::shared_ptr<X3DTextureDataPiece> CreateTexturePiece() override;
    bool InitDevice() override;
    bool BeginScene() override;
    void EndScene() override;
    bool DrawPrimitive(PrimitiveType kind, const X3DVertex* vertices, int32_t count) override;
    void SetBlendMode(int drawMode) override;
    void SetTextureFilter(bool linear) override;
    void SetTexture(X3DTextureDataPiece* piece) override;
    void SetTextureWrap(int u, int v) override;

    // Not owned; taken from the display at InitDevice.
    host::Window* window = nullptr;
    DDInterface* ddDisplay = nullptr;
    host::DirectDraw* directDraw = nullptr;
    host::d3d7::Surface* drawSurface = nullptr;
    host::d3d7::Direct3D7* direct3D = nullptr;
    host::d3d7::Device* device = nullptr;
    host::d3d7::Viewport viewport;
};

// Set when the Direct3D 7 renderer could not make the draw surface its render target; cleared when
// it could. The platform asks at exit whether hardware acceleration should stay on.
extern bool RenderTargetFailed;

} // namespace Vorn
