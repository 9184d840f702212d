#pragma once

#include "VornAppFramework/display/D3DTester.h"
#include "host/d3d7/D3D7.h"

#include <string>

namespace Vorn {

class D3D7Tester;

// A DirectDraw surface of the Direct3D 7 test: the render target (primary) or the 64 x 64 texture.
class D3D7TestTexture : public D3DTestTexture {
public:
    explicit D3D7TestTexture(D3D7Tester* owner) : tester(owner) {}
    ~D3D7TestTexture() override;
    // Makes the surface through the tester's DirectDraw 7 object (checked with context) and takes
    // width and height from the description.
    void CreateSurface(const host::DDSurfaceDesc2& description, const std::string& context);
    uint8_t* LockTexture(int32_t& pitch) override;
    uint8_t* LockPrimary(int32_t& pitch) override;
    void UnlockTexture() override;
    void UnlockPrimary() override;
    void DrawQuad(const D3DTestVertex* vertices) override;

    D3D7Tester* tester;
    host::d3d7::Surface* surface = nullptr;
    bool primaryLocked = false;
};

// The capability test through DirectDraw 7 and Direct3D 7.
class D3D7Tester : public D3DTester {
public:
    D3D7Tester() = default;
    ~D3D7Tester() override;

    void Run(host::Window* window, DDInterface* display) override;
    void Release() override;
    void Clear(uint32_t color) override;
    void SetNormalBlend() override;
    void SetAdditiveBlend() override;
    void SetAlphaAddBlend() override;
    void SetAlphaModulatedBlend() override;
    void EndScene() override;
    void ReadIdentifier() override;
    uint32_t GetVideoMemory() override;
    bool CreateDirect3D() override;
    bool CreateTestSurfaces() override;

    host::Window* window = nullptr;
    // Borrowed from the display during a run; never released here.
    host::DirectDraw* directDraw = nullptr;
    host::d3d7::Direct3D7* direct3D = nullptr;
    host::d3d7::Device* device = nullptr;

private:
    // Blending on with the two factors, culling off; each state checked with its text.
    void SetBlend(uint32_t source, const char* sourceText, uint32_t destination, const char* destinationText);
};

D3DTester* CreateD3D7Tester();

// Adapter 0's identifier through "d3d8.dll": false (nothing written) when any step is missing.
bool GetD3D8AdapterIdentifier(std::array<uint8_t, 16>& guid, std::string& driver, std::string& description,
                              int32_t& driverYear);

} // namespace Vorn
