/*
 * Decides whether a video card can draw what is needed, by drawing small pictures, reading the
 * target back and comparing colours. Run is the entry: Test creates the device, checks memory and
 * consults the cached result, and only if it returns true do the blend and clipping tests follow.
 * Each of these fills the one test texture, draws it as quads and reads the target into result.
 * The outcome gathers in failureReason, warning and newResult, which are stored in the settings
 * and synced with a demo. During demo playback no device is touched and the synced values stand in
 * for the tests.
 */
#include "VornAppFramework/display/D3DTester.h"

#include "VornAppFramework/app/VornAppBase.h"
#include "VornAppFramework/base/AsciiCase.h"
#include "VornAppFramework/base/Paths.h"
#include "VornAppFramework/display/DDInterface.h"
#include "VornAppFramework/resources/FileLayer.h"
#include "host/window/Window.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace Vorn {

bool TestTexture32Bit = true;

namespace {

constexpr uint32_t SettingBinary = 3;
// ReadCachedResult demands this exact number, so changing it makes stored results of other
// versions count as absent.
constexpr int32_t CacheVersion = 2;
// Must equal the side of the test texture, because DrawTile fills it and scales its coordinates by
// this size.
constexpr int32_t TileSize = 64;

// The last hit of the upward loop wins: 0xF800 gives 15, and an empty mask gives -1.
int32_t HighestBit(uint32_t mask)
{
    int32_t bit = -1;
    for (int32_t i = 0; i < 32; ++i) {
        if ((mask >> i & 1u) != 0)
            bit = i;
    }
    return bit;
}

// Moves a channel so that its highest bit lands on bit top. For red in 0xF800 with top 23 the
// shift is 8, so 0xF800 becomes 0xF80000. The low bits stay empty: 16-bit white reads back as
// F8FCF8, a squared distance of 107 from true white and well within the tests' tolerance.
uint32_t Place(uint32_t pixel, uint32_t mask, int32_t top)
{
    const int32_t highest = HighestBit(mask);
    if (highest < 0)
        return 0;
    const uint32_t value = pixel & mask;
    const int32_t shift = top - highest;
    return shift >= 0 ? value << shift : value >> -shift;
}

// An empty fragment would be found in any text, so callers must keep empty ones out.
bool ContainsNoCase(const std::string& text, const std::string& fragment)
{
    const auto lower = [](std::string value) {
        for (char& ch : value)
            ch = static_cast<char>(LowerAscii(static_cast<unsigned char>(ch)));
        return value;
    };
    return lower(text).find(lower(fragment)) != std::string::npos;
}

} // namespace

// The alpha byte is ignored. The result runs from 0 to 3 * 255 * 255 = 195075, which fits easily.
int32_t ColorDistanceSq(uint32_t a, uint32_t b)
{
    int32_t sum = 0;
    for (unsigned shift : { 0u, 8u, 16u }) {
        const int32_t difference = static_cast<int32_t>(a >> shift & 0xFFu) - static_cast<int32_t>(b >> shift & 0xFFu);
        sum += difference * difference;
    }
    return sum;
}

std::optional<bool> CardListNames(const std::string& path, const std::string& description)
{
    PFILE* file = PakOpen(path, "rb");
    if (file == nullptr)
        return std::nullopt;
    constexpr size_t LongestLine = 3999;
    const auto blank = [](char ch) { return ch == ' ' || ch == '\t' || ch == '\r' || ch == '\n' || ch == '\v' || ch == '\f'; };
    std::string line;
    bool named = false;
    // Trims and judges the collected line, then empties it for the next one. Trimming also removes
    // the carriage return of a CRLF ending.
    const auto endLine = [&]() {
        size_t first = 0;
        while (first < line.size() && blank(line[first]))
            ++first;
        size_t end = line.size();
        while (end > first && blank(line[end - 1]))
            --end;
        if (end > first && ContainsNoCase(description, line.substr(first, end - first)))
            named = true;
        line.clear();
    };
    std::array<char, 4096> piece {};
    int32_t count = 0;
    // A line may span two pieces, so line lives outside this loop. Reading stops at the first
    // match, at the end of the file or on a failed read.
    while (!named && (count = PakRead(piece.data(), 1, static_cast<int32_t>(piece.size()), file)) > 0) {
        for (int32_t i = 0; i < count && !named; ++i) {
            if (piece[static_cast<size_t>(i)] == '\n')
                endLine();
            else if (line.size() < LongestLine)
                line.push_back(piece[static_cast<size_t>(i)]);
        }
    }
    // The last line may lack a newline and is still waiting here; if there is none, line is empty
    // and names nothing.
    if (!named)
        endLine();
    PakClose(file);
    return named;
}

// A size that is not positive leaves an empty image of 0 x 0, so width * height always matches the
// pixel count. New pixels are transparent black.
void D3DTestImage::Create(int32_t w, int32_t h)
{
    pixels.clear();
    width = 0;
    height = 0;
    if (w > 0 && h > 0) {
        pixels.assign(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
        width = w;
        height = h;
    }
}

// A 100 x 70 image takes four tiles, at columns 0 and 64 of rows 0 and 64. Each one overwrites the
// same texture, so it must be drawn before the next is loaded.
void D3DTestImage::Draw(D3DTestTexture& texture, int32_t x, int32_t y, uint32_t vertexColor)
{
    for (int32_t tileY = 0; tileY < height; tileY += TileSize) {
        for (int32_t tileX = 0; tileX < width; tileX += TileSize)
            DrawTile(texture, tileX, tileY, x + tileX, y + tileY, vertexColor);
    }
}

void D3DTestImage::DrawTile(D3DTestTexture& texture, int32_t tileX, int32_t tileY, int32_t x, int32_t y,
                            uint32_t vertexColor)
{
    const int32_t w = std::min(TileSize, width - tileX);
    const int32_t h = std::min(TileSize, height - tileY);
    int32_t pitch = 0;
    uint8_t* bits = texture.LockTexture(pitch);
    if (bits == nullptr)
        return;
    // A partial tile does not overwrite every texel, so what the previous tile left is wiped
    // first, over whole rows of pitch bytes.
    if (w < TileSize || h < TileSize)
        std::memset(bits, 0, static_cast<size_t>(texture.height) * static_cast<size_t>(pitch));
    for (int32_t row = 0; row < h; ++row) {
        // The source advances by the image width and the destination by the surface pitch, which
        // may exceed the bytes of a row.
        const uint32_t* source = pixels.data() + static_cast<ptrdiff_t>(tileY + row) * width + tileX;
        uint8_t* destination = bits + static_cast<ptrdiff_t>(row) * pitch;
        for (int32_t column = 0; column < w; ++column) {
            const uint32_t pixel = source[column];
            if (TestTexture32Bit) {
                std::memcpy(destination + column * 4, &pixel, 4);
            } else {
                // Keeps the top four bits of each channel: 0x80FF0000 becomes 0x8F00.
                const auto texel = static_cast<uint16_t>((pixel >> 28) << 12 | (pixel >> 20 & 0xFu) << 8 |
                                                         (pixel >> 12 & 0xFu) << 4 | (pixel >> 4 & 0xFu));
                std::memcpy(destination + column * 2, &texel, 2);
            }
        }
    }
    // The texture has to be unlocked before the device may draw with it.
    texture.UnlockTexture();
    // Direct3D 9 puts pixel centres on whole coordinates but texel centres on halves. Moving the
    // quad back by half a pixel lays each texel on exactly one pixel; without it filtering could
    // mix neighbours and spoil the clipping test's stripes.
    const float left = static_cast<float>(x) - 0.5f;
    const float top = static_cast<float>(y) - 0.5f;
    const float u = static_cast<float>(w) / TileSize;
    const float v = static_cast<float>(h) / TileSize;
    D3DTestVertex quad[4];
    // Strip order: top left, bottom left, top right, bottom right. Depth, rhw and specular keep
    // the vertex defaults.
    const float xs[4] = { left, left, left + TileSize, left + TileSize };
    const float ys[4] = { top, top + TileSize, top, top + TileSize };
    const float us[4] = { 0, 0, u, u };
    const float vs[4] = { 0, v, 0, v };
    for (int i = 0; i < 4; ++i) {
        quad[i].x = xs[i];
        quad[i].y = ys[i];
        quad[i].diffuse = vertexColor;
        quad[i].u = us[i];
        quad[i].v = vs[i];
    }
    texture.DrawQuad(quad);
}

// The image must already have its size, no larger than the locked surface, since its own width and
// height bound the loops. Alpha is forced to 0xFF because the target's fourth byte may be unused.
void D3DTestImage::FromSurface32(const uint8_t* bits, int32_t pitch, uint32_t redMask, uint32_t greenMask,
                                 uint32_t blueMask)
{
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            uint32_t pixel = 0;
            std::memcpy(&pixel, bits + static_cast<ptrdiff_t>(y) * pitch + x * 4, 4);
            pixels[static_cast<size_t>(y * width + x)] = 0xFF000000u | (Place(pixel, redMask, 23) & 0xFF0000u) |
                                                         (Place(pixel, greenMask, 15) & 0xFF00u) |
                                                         (Place(pixel, blueMask, 7) & 0xFFu);
        }
    }
}

void D3DTestImage::FromSurface16(const uint8_t* bits, int32_t pitch, uint32_t redMask, uint32_t greenMask,
                                 uint32_t blueMask)
{
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            uint16_t word = 0;
            std::memcpy(&word, bits + static_cast<ptrdiff_t>(y) * pitch + x * 2, 2);
            // Widened to 32 bits so that Place can shift red up to bit 23 without losing it.
            const uint32_t pixel = word;
            pixels[static_cast<size_t>(y * width + x)] = 0xFF000000u | (Place(pixel, redMask, 23) & 0xFF0000u) |
                                                         (Place(pixel, greenMask, 15) & 0xFF00u) |
                                                         (Place(pixel, blueMask, 7) & 0xFFu);
        }
    }
}

D3DTester::~D3DTester() = default;

// The limits are part of the cache key, so set them before Run; changed limits make the stored
// result unusable.
void D3DTester::SetMemoryLimits(int32_t minimum, int32_t recommended)
{
    minVidMemory = minimum;
    recVidMemory = recommended;
}

// Only the wrappers go. The texts and flags survive, so Run can still sync them afterwards.
void D3DTester::Release()
{
    primary.reset();
    texture.reset();
}

void D3DTester::Run(host::Window*, DDInterface* display)
{
    // Without a display the settings of an earlier run serve, if there are any, and the screen
    // values stay as they were.
    VornAppBase* application = display != nullptr ? display->application : settings;
    if (display != nullptr) {
        screenWidth = display->displayWidth;
        screenHeight = display->displayHeight;
        screenBitsPerPixel = host::BitsPerPixel(host::GetDesktopMode().layout);
    }
    if (application == nullptr || !application->playingDemo) {
        // The tests' own registry reads and writes stay out of a recording: a replay runs no
        // tests and takes their outcome from the values synced below.
        const bool recording = application != nullptr && application->recordingDemo;
        if (recording)
            application->recordingDemo = false;
        settings = application;
        writeResult = false;
        if (Test())
            RunDeviceTests();
        else if (!writeResult) {
            // Test stopped before testing afresh: an early failure, or a cached pass. It counts as
            // new only if no failure text, not even an empty one, has been stored yet, so this
            // must be asked before WriteResult stores one.
            std::string stored;
            newResult = !TestCached("FailureReason", stored);
            writeResult = true;
        }
        if (writeResult)
            WriteResult();
        Release();
        // Recording resumes before the sync below, so the outcome itself does enter the demo.
        if (recording)
            application->recordingDemo = true;
    }
    if (application != nullptr) {
        // Recording and playback must sync the same values in the same order.
        application->DemoSyncString(failureReason);
        application->DemoSyncString(warning);
        application->DemoSyncBool(newResult);
    }
}

// Tells whether the value exists, which is not the same as being non-empty: a stored empty text
// still counts. Without settings nothing is ever found.
bool D3DTester::TestCached(const std::string& valueName, std::string& text)
{
    return settings != nullptr && settings->RegistryReadString(keyName + "\\" + valueName, text);
}

// True means the surfaces are ready and the device tests must still run. False means there is
// nothing left to draw: either failureReason says why, or it is empty and a cached pass was
// accepted.
bool D3DTester::Test()
{
    Release();
    driverYear = 0;
    try {
        if (!CreateDirect3D())
            return false;
        // Has to come before the cache lookup, which compares displayGUID, and before CheckCard,
        // which uses the description and driver year.
        ReadIdentifier();
        std::string memoryWarning;
        const uint32_t vram = GetVideoMemory();
        if (vram != 0) {
            // The device reports free memory, so the screen's own share is added back: 1024 x 768
            // at 32 bits is 3 MB, and with 61 MB free the total is 64. The 64-bit sum cannot
            // overflow, and the shift rounds down to whole megabytes.
            const int64_t screenBytes = static_cast<int64_t>(screenWidth) * screenHeight * (screenBitsPerPixel / 8);
            const int64_t megabytes = (screenBytes + vram) >> 20;
            // Checked ahead of the cache, so a stored pass cannot hide a shortage of memory.
            if (megabytes < minVidMemory) {
                failureReason = "Not enough video memory.";
                return false;
            }
            // Held in a local because ReadCachedResult may overwrite warning.
            if (megabytes < recVidMemory)
                memoryWarning = "Low video memory.";
        }
        if (ReadCachedResult())
            return false;
        writeResult = true;
        failureReason.clear();
        warning = memoryWarning;
        // An unlisted card only earns a warning, which replaces the one about memory; the drawing
        // tests still decide.
        if (!CheckCard(description))
            warning = "Unsupported video card: " + description;
        if (!CreateTestSurfaces())
            return false;
        // The read-back image takes the clipped target size, which keeps the FromSurface loops
        // inside the locked surface.
        result.Create(primary->width, primary->height);
        return true;
    } catch (const TestException& error) {
        failureReason = error.what();
        return false;
    }
}

// Returns true only for a matching record of a pass. A matching failure also clears newResult but
// returns false, so Test runs again and a card is not condemned for good by one bad run.
bool D3DTester::ReadCachedResult()
{
    newResult = true;
    if (settings == nullptr)
        return false;
    int32_t version = 0;
    int32_t minimum = 0;
    int32_t recommended = 0;
    if (!settings->RegistryReadInteger(keyName + "\\Version", version) || version != CacheVersion ||
        !settings->RegistryReadInteger(keyName + "\\MinVidMemory", minimum) || minimum != minVidMemory ||
        !settings->RegistryReadInteger(keyName + "\\RecVidMemory", recommended) || recommended != recVidMemory)
        return false;
    std::array<uint8_t, 16> guid {};
    uint32_t type = 0;
    // Goes in as the buffer's size and is compared afterwards, so a GUID of any other length is
    // rejected.
    uint32_t length = static_cast<uint32_t>(guid.size());
    if (!settings->RegistryRead(keyName + "\\DisplayGUID", type, guid.data(), length) || length != guid.size() ||
        guid != displayGUID)
        return false;
    std::string storedFailure;
    std::string storedWarning;
    if (!TestCached("FailureReason", storedFailure) || !TestCached("Warning", storedWarning))
        return false;
    // Caps texts from the registry at 4096 characters; the minimum keeps resize from lengthening a
    // shorter one.
    storedFailure.resize(std::min<size_t>(storedFailure.size(), 4096));
    storedWarning.resize(std::min<size_t>(storedWarning.size(), 4096));
    failureReason = storedFailure;
    warning = storedWarning;
    newResult = false;
    return failureReason.empty();
}

// Writes every value ReadCachedResult asks for; one left out would make the record never match. A
// pass is stored as an empty failure text.
void D3DTester::WriteResult()
{
    if (settings == nullptr)
        return;
    settings->RegistryWriteInteger(keyName + "\\Version", CacheVersion);
    settings->RegistryWriteInteger(keyName + "\\MinVidMemory", minVidMemory);
    settings->RegistryWriteInteger(keyName + "\\RecVidMemory", recVidMemory);
    settings->RegistryWrite(keyName + "\\DisplayGUID", SettingBinary, displayGUID.data(),
                            static_cast<uint32_t>(displayGUID.size()));
    settings->RegistryWriteString(keyName + "\\FailureReason", failureReason);
    settings->RegistryWriteString(keyName + "\\Warning", warning);
}

bool D3DTester::CheckCard(const std::string& cardDescription)
{
    // A refused list that cannot be opened refuses nothing.
    if (CardListNames(DataFolder + RefusedCardList, cardDescription).value_or(false))
        return false;
    if (const std::optional<bool> accepted = CardListNames(DataFolder + AcceptedCardList, cardDescription))
        return *accepted;
    // The space in "ati " keeps words such as "compatible" from matching. An unknown driver year
    // is 0 and fails the first condition.
    return driverYear >= 2002 || ContainsNoCase(cardDescription, "nvidia") ||
           ContainsNoCase(cardDescription, "radeon") || ContainsNoCase(cardDescription, "ati ");
}

// Expects the scene to be closed and result to have the target's size. Errors are thrown for the
// calling test to catch.
void D3DTester::ReadBackPrimary()
{
    int32_t pitch = 0;
    const uint8_t* bits = primary->LockPrimary(pitch);
    if (bits == nullptr)
        throw TestException("Primary lock failed");
    if (primary->bitsPerPixel == 32) {
        result.FromSurface32(bits, pitch, primary->redMask, primary->greenMask, primary->blueMask);
    } else if (primary->bitsPerPixel == 16) {
        result.FromSurface16(bits, pitch, primary->redMask, primary->greenMask, primary->blueMask);
    } else {
        // The lock is given back before throwing, so an unsupported depth does not leave the
        // target locked.
        primary->UnlockPrimary();
        throw TestException(primary->bitsPerPixel == 24 ? "Can't test 24-bit mode." : "Invalid Color Depth");
    }
    primary->UnlockPrimary();
}

void D3DTester::RunDeviceTests()
{
    // The first failure ends the chain, so failureReason names that test. The clipping result
    // needs no check, as TestClipping leaves its finding in failureReason or warning.
    if (TestAlphaBlend() && TestAdditiveBlend() && TestAlphaAddBlend() && TestAlphaModulatedBlend())
        TestClipping();
}

// Paints first over black and second over that, both with the same blend mode, then judges the top
// left corner. Returns false with failureReason set if a call throws or a pixel is too far off.
bool D3DTester::BlendTest(void (D3DTester::*blend)(), uint32_t first, uint32_t second, bool secondModulated,
                          uint32_t expected, const char* failure, const char* uniformWarning)
{
    try {
        Clear(0xFF000000u);
        (this->*blend)();
        D3DTestImage image;
        image.Create(64, 64);
        std::fill(image.pixels.begin(), image.pixels.end(), first);
        image.Draw(*texture, 0, 0, 0xFFFFFFFFu);
        std::fill(image.pixels.begin(), image.pixels.end(), second);
        // In the modulated case the half opacity comes from the vertex colour, not from the
        // texture.
        image.Draw(*texture, 0, 0, secondModulated ? 0x80FFFFFFu : 0xFFFFFFFFu);
        EndScene();
        ReadBackPrimary();
    } catch (const TestException& error) {
        EndScene();
        failureReason = error.what();
        return false;
    }
    const int32_t side = std::min({ 10, result.width, result.height });
    bool uniform = true;
    for (int32_t y = 0; y < side; ++y) {
        for (int32_t x = 0; x < side; ++x) {
            const uint32_t pixel = result.pixels[static_cast<size_t>(y * result.width + x)];
            // 768 is 3 * 16 * 16, a difference of 16 levels in each channel, which leaves room for
            // rounding and 16-bit targets.
            if (ColorDistanceSq(pixel, expected) > 768) {
                failureReason = failure;
                return false;
            }
            uniform = uniform && pixel == result.pixels[0];
        }
    }
    // Pixels within tolerance but not identical still pass; the warning replaces any earlier one.
    if (!uniform)
        warning = uniformWarning;
    return true;
}

bool D3DTester::TestAlphaBlend()
{
    // Alpha 0x80 keeps 128 of red and lets 127 of blue through, giving 0x80007F, a squared
    // distance of 1 from the expected colour.
    return BlendTest(&D3DTester::SetNormalBlend, 0xFF0000FFu, 0x80FF0000u, false, 0x7F007Fu,
                     "Alpha blend Not Supported", "Alpha blend test not uniform.");
}

bool D3DTester::TestAdditiveBlend()
{
    // 0x40 + 0x40 = 0x80 in each channel. Both pictures are opaque, so alpha scaling plays no
    // part.
    return BlendTest(&D3DTester::SetAdditiveBlend, 0xFF404040u, 0xFF404040u, false, 0x808080u,
                     "Additive blend not supported.", "Additive blend test not uniform.");
}

bool D3DTester::TestAlphaAddBlend()
{
    // 0x80 scaled by alpha 0x80 is about 0x40, and the 0x40 already there brings it to 0x80. A
    // card that ignored the alpha would give 0xC0 and fail.
    return BlendTest(&D3DTester::SetAlphaAddBlend, 0xFF404040u, 0x80808080u, false, 0x808080u,
                     "AlphaAdd blend not supported.", "AlphaAdd blend test not uniform.");
}

bool D3DTester::TestAlphaModulatedBlend()
{
    // The red texture is opaque, so only the vertex alpha of 0x80 can let blue through. Without
    // modulation the result is pure red, at a squared distance of 32513.
    return BlendTest(&D3DTester::SetAlphaModulatedBlend, 0xFF0000FFu, 0xFFFF0000u, true, 0x7F007Fu,
                     "AlphaModulated blend not supported.", "AlphaModulated blend test not uniform.");
}

// Draws a striped tile partly off the target to see whether the visible part stays in place. A
// wrong picture only sets a warning; false is returned just when a call throws.
bool D3DTester::TestClipping()
{
    try {
        Clear(0xFF000000u);
        SetNormalBlend();
        D3DTestImage image;
        image.Create(64, 64);
        for (int32_t y = 0; y < 64; ++y) {
            for (int32_t x = 0; x < 64; ++x)
                image.pixels[static_cast<size_t>(y * 64 + x)] = x % 2 == 0 ? 0xFF000000u : 0xFFFFFFFFu;
        }
        // An even offset keeps the stripes in phase: target column x shows image column x + 2, of
        // the same parity. A shift of one pixel would swap black and white.
        image.Draw(*texture, -2, -2, 0xFFFFFFFFu);
        EndScene();
        ReadBackPrimary();
    } catch (const TestException& error) {
        EndScene();
        failureReason = error.what();
        return false;
    }
    // Two of the 64 rows and columns lie outside the target, so 62 remain to compare, or fewer on
    // a smaller target.
    const int32_t w = std::min(62, result.width);
    const int32_t h = std::min(62, result.height);
    for (int32_t y = 0; y < h; ++y) {
        for (int32_t x = 0; x < w; ++x) {
            const uint32_t wanted = x % 2 == 0 ? 0x000000u : 0xFFFFFFu;
            if (ColorDistanceSq(result.pixels[static_cast<size_t>(y * result.width + x)], wanted) > 768) {
                warning = "Clip problem detected.";
                return true;
            }
        }
    }
    return true;
}

} // namespace Vorn
