#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace Vorn::host {
class Window;
}

namespace Vorn {

class DDInterface;
class VornAppBase;
class D3DTestTexture;

// The read-back of the tests' render target, or a test picture: packed 0xAARRGGBB pixels.
class D3DTestImage {
public:
    virtual ~D3DTestImage() = default;
    // Frees the old pixels; allocates w x h when both are positive.
    void Create(int32_t w, int32_t h);
    // Draws the image tile by tile (64 x 64) through the texture wrapper at (x, y).
    void Draw(D3DTestTexture& texture, int32_t x, int32_t y, uint32_t vertexColor);
    void DrawTile(D3DTestTexture& texture, int32_t tileX, int32_t tileY, int32_t x, int32_t y, uint32_t vertexColor);
    // width x height pixels from a locked surface of 32 or 16 bits, channels placed by the masks.
    void FromSurface32(const uint8_t* bits, int32_t pitch, uint32_t redMask, uint32_t greenMask, uint32_t blueMask);
    void FromSurface16(const uint8_t* bits, int32_t pitch, uint32_t redMask, uint32_t greenMask, uint32_t blueMask);

    std::vector<uint32_t> pixels;
    int32_t width = 0;
    int32_t height = 0;
};

// The quad vertex of the tests: pre-transformed position, diffuse, specular, one coordinate pair.
struct D3DTestVertex {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float rhw = 1.0f;
    uint32_t diffuse = 0;
    uint32_t specular = 0;
    float u = 0.0f;
    float v = 0.0f;
};

// A wrapper of the tests' render target (primary) or of the 64 x 64 test texture.
class D3DTestTexture {
public:
    virtual ~D3DTestTexture() = default;
    virtual uint8_t* LockTexture(int32_t& pitch) = 0;
    virtual uint8_t* LockPrimary(int32_t& pitch) = 0;
    virtual void UnlockTexture() = 0;
    virtual void UnlockPrimary() = 0;
    virtual void DrawQuad(const D3DTestVertex* vertices) = 0;

    int32_t width = 0;
    int32_t height = 0;
    int32_t bitsPerPixel = 0;
    uint32_t redMask = 0xFF0000u;
    uint32_t greenMask = 0xFF00u;
    uint32_t blueMask = 0xFFu;
};

// The test texture holds A8R8G8B8 pixels; otherwise A4R4G4B4.
extern bool TestTexture32Bit;

// The 3D capability test: whether the video card draws what the hardware renderer needs (the
// blend modes and clipping of textured quads, enough video memory, a supported card). The
// result is cached in the settings per adapter and memory limits.
class D3DTester {
public:
    // Raised by a failed DirectX call inside a test run; the run turns it into failureReason.
    class TestException : public std::runtime_error {
    public:
        explicit TestException(const std::string& text) : std::runtime_error(text) {}
    };

    D3DTester() = default;
    virtual ~D3DTester();
    D3DTester(const D3DTester&) = delete;
    D3DTester& operator=(const D3DTester&) = delete;

    // Limits in megabytes.
    void SetMemoryLimits(int32_t minimum, int32_t recommended);
    // Runs the whole test on the display's window.
    virtual void Run(host::Window* window, DDInterface* display);
    // The cache held no matching earlier result: this run tested afresh.
    bool NewResult() const { return newResult; }

    // Device-specific steps.
    virtual void Release();
    virtual void Clear(uint32_t color) = 0;
    virtual void SetNormalBlend() = 0;
    virtual void SetAdditiveBlend() = 0;
    virtual void SetAlphaAddBlend() = 0;
    virtual void SetAlphaModulatedBlend() = 0;
    virtual void EndScene() = 0;
    virtual void ReadIdentifier() = 0;
    // Bytes; 0 when unknown.
    virtual uint32_t GetVideoMemory() = 0;
    virtual bool CreateDirect3D() = 0;
    virtual bool CreateTestSurfaces() = 0;

    // The common procedure.
    bool Test();
    bool ReadCachedResult();
    void WriteResult();
    // Whether the card is supported: refused when the refused list of the program's data names
    // it; else, when there is an accepted list, exactly when that list names it; else when the
    // driver is from 2002 or later or the description names a maker known to draw well.
    bool CheckCard(const std::string& cardDescription);
    void RunDeviceTests();
    bool TestAlphaBlend();
    bool TestAdditiveBlend();
    bool TestAlphaAddBlend();
    bool TestAlphaModulatedBlend();
    bool TestClipping();
    void ReadBackPrimary();

    std::unique_ptr<D3DTestTexture> primary;
    std::unique_ptr<D3DTestTexture> texture;
    // The settings the cache lives in; null for none (nothing read or written).
    VornAppBase* settings = nullptr;
    std::array<uint8_t, 16> displayGUID {};
    std::string driver;
    // Adapter description as the driver reports it.
    std::string description;
    std::string keyName = "Test3D";
    D3DTestImage result;
    // Empty when the card passed.
    std::string failureReason;
    // Empty when nothing odd was seen.
    std::string warning;
    int32_t minVidMemory = 0;
    int32_t recVidMemory = 0;
    bool writeResult = false;
    bool newResult = false;
    // The year of the adapter's driver as the adapter reports it; 0 when unknown.
    int32_t driverYear = 0;
    // The screen the memory estimate counts: the display's size and the desktop's depth, which
    // the screen keeps windowed and full screen alike.
    int32_t screenWidth = 0;
    int32_t screenHeight = 0;
    int32_t screenBitsPerPixel = 32;

private:
    // Draws and judges one blend test: the block's pixels against the expected colour.
    bool BlendTest(void (D3DTester::*blend)(), uint32_t first, uint32_t second, bool secondModulated,
                   uint32_t expected, const char* failure, const char* uniformWarning);
    bool TestCached(const std::string& valueName, std::string& text);
};

// The card lists of the program's data, each a plain text of name fragments, one a line.
inline constexpr const char* RefusedCardList = "vhwb.dat";
inline constexpr const char* AcceptedCardList = "vhw.dat";

// Sum of the squared red, green and blue differences.
int32_t ColorDistanceSq(uint32_t a, uint32_t b);
// Whether a line of the card list at path (read through the pak layer, the disk behind it) occurs
// in the description, ignoring case. A line is cut to its first 3999 characters and trimmed of
// white space at both ends; empty lines name nothing. Nothing when the list cannot be opened.
// The list is read a piece at a time, so its length costs no memory.
std::optional<bool> CardListNames(const std::string& path, const std::string& description);

} // namespace Vorn
