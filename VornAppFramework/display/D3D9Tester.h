#pragma once

#include "VornAppFramework/display/D3DTester.h"
#include "host/d3d9/D3D9.h"

namespace Vorn {

class D3D9Tester;

// The tests' render target (the device's back buffer) and the 64 x 64 A8R8G8B8 test texture.
class D3D9TestTexture : public D3DTestTexture {
public:
    explicit D3D9TestTexture(D3D9Tester* owner) : tester(owner) {}
    ~D3D9TestTexture() override;
    // The back buffer as the render target, at most maxWidth x maxHeight of it.
    void UseBackBuffer(int32_t maxWidth, int32_t maxHeight);
    void CreateTexture(int32_t textureWidth, int32_t textureHeight);
    uint8_t* LockTexture(int32_t& pitch) override;
    uint8_t* LockPrimary(int32_t& pitch) override;
    void UnlockTexture() override;
    void UnlockPrimary() override;
    void DrawQuad(const D3DTestVertex* vertices) override;

    D3D9Tester* tester;
    host::d3d9::Surface* surface = nullptr;
    host::d3d9::Texture* texture = nullptr;
};

// The capability test through Direct3D 9.
class D3D9Tester : public D3DTester {
public:
    D3D9Tester();
    ~D3D9Tester() override;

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
    host::d3d9::Direct3D9* direct3D = nullptr;
    host::d3d9::Device* device = nullptr;

private:
    // Blending on with the two factors, culling off; each state checked with its text.
    void SetBlend(uint32_t source, const char* sourceText, uint32_t destination, const char* destinationText);
};

D3DTester* CreateD3D9Tester();

} // namespace Vorn
