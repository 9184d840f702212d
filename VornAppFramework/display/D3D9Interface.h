#pragma once

#include "VornAppFramework/display/X3DInterfaceImpl.h"
#include "VornAppFramework/display/X3DTextureData.h"
#include "host/d3d9/D3D9.h"
#include "host/modules/Modules.h"

#include <cstdint>
#include <memory>

namespace Vorn {

class D3DTester;
class DDInterface;

// The Direct3D 9 module found at start-up, kept loaded for the renderer and the tester; null
// when there is none.
extern host::ModuleHandle D3D9Module;

// Loads "d3d9.dll" and makes a Direct3D 9 object once to see that it works: the module (also
// kept in D3D9Module), or null.
host::ModuleHandle ProbeD3D9();

// TextureFormat id -> Direct3D 9 format; 0 for ids it has none for.
uint32_t D3D9TextureFormat(int32_t format);

// One Direct3D 9 texture of an image's texture data, in the managed pool.
class D3D9TextureDataPiece : public X3DTextureDataPiece {
public:
    ~D3D9TextureDataPiece() override;
    bool Create(X3DInterfaceImpl* renderer, int32_t textureWidth, int32_t textureHeight, int32_t format,
                X3DTexturePalette* palette, bool mipmapped) override;
    void GenerateMipmaps(X3DInterfaceImpl* renderer, MemoryImage* image) override;
    uint8_t* LockForRead(X3DInterfaceImpl* renderer, int32_t& pitch) override;
    void UnlockAfterRead(X3DInterfaceImpl* renderer) override;
    std::vector<uint32_t> ReadPalette(X3DTexturePalette* palette) override;
    uint8_t* Lock(X3DInterfaceImpl* renderer, int32_t& pitch, const Rect& rect, int32_t flags) override;
    void Unlock(X3DInterfaceImpl* renderer, const Rect& rect, int32_t flags) override;

    host::d3d9::Texture* texture = nullptr;

private:
    void ReleaseTexture();
};

// The hardware renderer on Direct3D 9: it owns its device and presents frames itself, recovers a
// lost device, and on a scaled display draws the frame into a render texture that is then drawn
// over the presentation rectangle.
class D3D9Interface : public X3DInterfaceImpl {
public:
    explicit D3D9Interface(NativeDisplay* owner);
    ~D3D9Interface() override;

    bool CheckDevice() override;
    bool IsDeviceLost() override;
    void ApplyTransform() override;
    bool CanDraw() override;
    bool Present() override;
    MemoryImage* CaptureScreen() override;
    void ReleaseDevice() override;
    void UpdateViewport() override;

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

    bool CreateResources();
    void ReleaseResources();

    // Taken from the display at InitDevice; a caller without a DirectDraw display sets it.
    host::Window* window = nullptr;
    bool canDraw = true;
    // Not owned; null when the display is not a DDInterface.
    DDInterface* ddDisplay = nullptr;
    host::d3d9::Direct3D9* direct3D = nullptr;
    host::d3d9::Device* device = nullptr;
    host::d3d9::PresentParameters presentParameters;
    host::d3d9::Surface* backBuffer = nullptr;
    host::d3d9::Surface* stretchSurface = nullptr;
    host::d3d9::Texture* stretchTexture = nullptr;
    float uScale = 1.0f;
    float vScale = 1.0f;
    host::d3d9::Surface* lagTargets[2] = { nullptr, nullptr };
    host::d3d9::Surface* lagMemory = nullptr;
    int32_t lagIndex = 0;
    bool deviceLost = false;
    // The projection CreateResources set, row by row.
    host::d3d9::Matrix projection;

private:
    // The window size the frame is drawn at.
    int32_t FrameWidth();
    int32_t FrameHeight();
};

// Answers of Direct3D 9's PrimitiveCount for a vertex count.
int32_t PrimitiveCount(PrimitiveType kind, int32_t count);

} // namespace Vorn
