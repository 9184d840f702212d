#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// OpenGL 2.1 through SDL2, shaped for the Direct3D facades: one context on a hidden window of its
// own, textures of 0xAARRGGBB texels, render targets as framebuffer objects read back with
// glReadPixels, and fixed-function drawing of pre-lit vertices. Positions follow the Direct3D
// pixel grid (pixel centres on whole numbers, rows counted from the top); the half-pixel
// difference and the row order are corrected here. Main thread only.
namespace Vorn::host::gl {

struct Functions;
struct ContextState;

// One vertex as the facades hand it over; argb is the diffuse colour.
struct Vertex {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    uint32_t argb = 0;
    float u = 0.0f;
    float v = 0.0f;
};

enum class Primitive { Points, Lines, LineStrip, Triangles, TriangleStrip, TriangleFan };
enum class BlendFactor { Zero, One, SourceAlpha, InverseSourceAlpha };

class Context;

// A 2D texture with its mip levels; texels are uploaded as 0xAARRGGBB words, rows top first.
class Texture {
public:
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    // level 0 is width x height, each further level half of the one above (at least 1).
    bool Upload(int32_t level, const uint32_t* argb, int32_t pitchWords);
    int32_t Width() const { return width; }
    int32_t Height() const { return height; }
    int32_t Levels() const { return levels; }

private:
    friend class Context;
    Texture(Context* owner, uint32_t id, int32_t width, int32_t height, int32_t levels);
    Context* context;
    uint32_t id;
    int32_t width;
    int32_t height;
    int32_t levels;
    // A render target's colour texture holds its rows bottom first.
    bool upsideDown = false;
};

// A framebuffer object with a colour texture that can also be drawn from.
class RenderTarget {
public:
    ~RenderTarget();
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;

    int32_t Width() const { return width; }
    int32_t Height() const { return height; }
    // The rectangle's pixels as 0xAARRGGBB words, rows top first; false when it leaves the target.
    bool ReadPixels(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t* argb, int32_t pitchWords);
    // The colour texture, for drawing this target into another.
    Texture* ColorTexture() { return texture.get(); }

private:
    friend class Context;
    RenderTarget(Context* owner, uint32_t framebuffer, std::unique_ptr<Texture> texture, int32_t width,
                 int32_t height);
    Context* context;
    uint32_t framebuffer;
    std::unique_ptr<Texture> texture;
    int32_t width;
    int32_t height;
};

class Context {
public:
    // Starts video when needed and makes the context; null (reason in error) when OpenGL 2.1 with
    // framebuffer objects is not there, or when it draws in software and SoftwareGlAllowed is
    // false (host/window). A machine known to draw in software is refused before a GL driver loads.
    static std::unique_ptr<Context> Create(std::string* error = nullptr);
    ~Context();
    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;

    // Makes the context current again (a window's own presenter may have taken over).
    bool MakeCurrent();
    const std::string& Renderer() const { return renderer; }
    const std::string& Vendor() const { return vendor; }
    const std::string& Version() const { return version; }
    int32_t MaxTextureSize() const { return maxTextureSize; }
    bool NonPowerOfTwo() const { return nonPowerOfTwo; }

    // levels 0 asks for the whole chain. Null when the size is outside the limits.
    std::unique_ptr<Texture> CreateTexture(int32_t width, int32_t height, int32_t levels);
    std::unique_ptr<RenderTarget> CreateRenderTarget(int32_t width, int32_t height);

    // Later drawing goes to the target (null: nothing is drawn).
    void SetRenderTarget(RenderTarget* target);
    // Fills the whole target.
    void Clear(uint32_t argb);
    // A projection given as a Direct3D row-vector matrix (16 floats), with world and view.
    void SetTransforms(const float* world, const float* view, const float* projection);
    // Positions are already pixels of the target (pre-transformed vertices).
    void SetPixelTransforms(bool pixels);
    void SetBlend(bool enabled, BlendFactor source, BlendFactor destination);
    // Null draws untextured (the diffuse colour alone).
    void SetTexture(Texture* texture);
    void SetFilter(bool linearMin, bool linearMag, int32_t mipFilter);
    void SetWrap(bool wrapU, bool wrapV);
    // The texture's alpha alone (false) or times the diffuse alpha (true); colour always modulates.
    void SetAlphaModulate(bool modulate);
    void Draw(Primitive kind, const Vertex* vertices, int32_t count);
    // Waits until drawing has finished.
    void Finish();

private:
    Context();
    void ApplyTransforms();
    void ApplySampler();
    friend class Texture;
    friend class RenderTarget;

    std::unique_ptr<ContextState> state;
    std::string renderer;
    std::string vendor;
    std::string version;
    int32_t maxTextureSize = 0;
    bool nonPowerOfTwo = false;
};

// Texel conversions used by the facades' 16-bit formats.
uint32_t Argb4444ToArgb(uint16_t texel);
uint32_t Rgb565ToArgb(uint16_t texel);

} // namespace Vorn::host::gl
