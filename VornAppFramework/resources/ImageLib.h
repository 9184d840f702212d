#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Vorn {

class PFILE;

// How one picture is to be loaded: the file (with or without extension), a separate alpha image
// or the "_" alpha lookup, a grid of cels the alpha image is one of, and a header-only mode that
// reads just the size. Loading reports alpha problems in errorText.
// A program hands it to VornAppBase::GetImage, which returns a picture the program owns.
class ImageLoadRequest {
public:
    ImageLoadRequest(const std::string& requestPath, bool lookForUnderscoreAlpha);
    ImageLoadRequest(const ImageLoadRequest& other);
    ImageLoadRequest& operator=(const ImageLoadRequest& other);
    virtual ~ImageLoadRequest();

    // Makes the request header-only; an empty path takes the alpha path, and the alpha path is
    // emptied, so that only the size of the main picture (or of the alpha image alone) is read.
    void TakeAlphaPath();

    // Colour of an image that consists of an alpha image only.
    int32_t colour = 0xFFFFFF;
    // Read by the application's image loading only.
    bool deferred = false;
    bool lookForUnderscoreAlpha = false;
    bool lookupFlag1 = true;
    bool lookupFlag2 = true;
    bool headerOnly = false;
    int32_t gridColumns = 1;
    int32_t gridRows = 1;
    std::string path;
    std::string alphaPath;
    std::string errorText;
    std::string foundPath;
};

namespace ImageLib {

// The largest picture any loader or the library itself allocates: each side at most
// MaxImageSide pixels and at most MaxImageBytes for its 32-bit pixels.
constexpr int32_t MaxImageSide = 16384;
constexpr uint64_t MaxImageBytes = 256u * 1024u * 1024u;

// True when width x height is at least 1 x 1 and within the limits above (worked out in 64 bits,
// so no product can overflow). Check a size read from a file before allocating for it.
[[nodiscard]] bool IsImageSizeAllowed(int64_t imageWidth, int64_t imageHeight);

// A decoded picture: 32-bit 0xAARRGGBB pixels (width x height plus one spare entry), or one
// byte per pixel indexing a 256-entry palette, or after a header-only load just a size.
// Buffers the image owns were allocated with new[] and are freed with delete[]; a buffer handed
// over with its owns flag set must come from new[] too.
class Image {
public:
    Image() = default;
    // Wraps an existing buffer (null for a size-only image).
    Image(uint32_t* pixels, int32_t imageWidth, int32_t imageHeight, bool ownsPixels);
    // Create; a refused size leaves an empty image (no buffers, size 0 x 0).
    Image(int32_t imageWidth, int32_t imageHeight, bool indexed);
    virtual ~Image();
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;

    // Frees what the image owns, then allocates zero-filled owned buffers: width x height indices
    // and 256 palette entries, or width x height + 1 pixels. False, leaving an empty image, when
    // the size is not allowed (IsImageSizeAllowed) or the memory cannot be had.
    [[nodiscard]] bool Create(int32_t imageWidth, int32_t imageHeight, bool indexed);
    // The pixels, made from the index form first when only that exists; null when there are none.
    uint32_t* GetBits();
    // Replaces the index form by owned pixels; does nothing without indices, palette and an
    // allowed size.
    void ConvertToARGB();
    // The pixel store, taken out, when bits live there; the image is left without pixels (its
    // size stays). Empty when the pixels are elsewhere.
    std::vector<uint32_t> TakePixelStore();
    void DetachBits();
    void DetachPalette();
    void SetPalette(uint32_t* entries, bool ownsEntries);
    void SetIndices(uint8_t* values, int32_t imageWidth, int32_t imageHeight, bool ownsValues);
    void FillPalette(uint32_t value);
    // The alpha byte of every pixel becomes the alpha image's blue byte at the same place; false,
    // with the image unchanged, when the sizes differ or either image has no pixels to offer.
    bool ApplyAlphaImage(Image& alpha);
    // The same for every cel of a columns x rows grid whose cel has the alpha image's size; false
    // when the grid does not divide the image into such cels (or has fewer than one column or row).
    bool ApplyAlphaGrid(Image& alpha, int32_t columns, int32_t rows);
    // Turns an alpha image into an index image of one colour (the top byte of colour is ignored)
    // whose alpha is the alpha image's blue byte; false when the image holds no pixels.
    bool MakeAlphaOnly(int32_t colour);

    uint32_t* bits = nullptr;
    // Pixels held in a vector rather than a new[] buffer (bits points into it and ownsBits is
    // clear), so that a MemoryImage can take them over without a copy.
    std::vector<uint32_t> pixelStore;
    uint32_t* palette = nullptr;
    uint8_t* indices = nullptr;
    int32_t height = 0;
    bool ownsBits = false;
    bool ownsIndices = false;
    bool ownsPalette = false;
    int32_t sourceHeight = 0;
    int32_t sourceWidth = 0;
    int32_t width = 0;
    std::string alphaFileName;
    std::string fileName;
    // Header-only loads: bit 0 the full load would give an index image, bit 1 a grey one.
    int32_t flags = 0;
};

// Reserves room for pixelCount words and the spare one in an empty store, filling nothing, so
// that a decoder can append rows; false when the memory cannot be had (or the count is too large).
[[nodiscard]] bool ReservePixelStore(std::vector<uint32_t>& store, uint64_t pixelCount) noexcept;

using LoaderFunction = Image* (*)(const std::string& fileName, ImageLoadRequest& request);

// The picture of the request, owned by the caller, or null. Loaders are tried in the table's
// order (".jpg", ".png", ".gif", then three empty slots). Alpha problems leave the picture without
// the alpha and set request.errorText; a file that exists but cannot be decoded gives null with
// request.errorText naming it (unless the loader set a text of its own).
Image* GetImage(ImageLoadRequest& request);
// Puts the three format readers into the first three slots.
void InstallLoaders();
// The table's own setter: slot 0..5 gets the extension (with its dot) and the loader, null for an
// empty slot. Call it before loading starts, like InstallLoaders; tests install stand-in readers.
void SetLoader(int32_t slot, const std::string& extension, LoaderFunction loader);
constexpr int32_t LoaderSlotCount = 6;
// When the "_"-suffixed alpha image is missing, also try "_" before the file name (on at start).
void SetUnderscoreNameRetry(bool retry);
// While a pak file table is open, names it lacks are not looked for on disk (on at start).
void SetFileTableOnly(bool only);
// Releases an optional codec module; this program loads none, so it does nothing.
void FreeExtraLibrary();

Image* LoadPNG(const std::string& fileName, ImageLoadRequest& request);
Image* ReadPNG(PFILE* file, ImageLoadRequest& request);
bool WritePNG(const std::string& path, Image& image);

Image* LoadJPEG(const std::string& fileName, ImageLoadRequest& request);
bool ReadJPEGTrailer(ImageLoadRequest& request, PFILE* file, Image& image);
bool WriteJPEG(const std::string& path, Image& image);

Image* LoadGIF(const std::string& fileName, ImageLoadRequest& request);

} // namespace ImageLib

} // namespace Vorn
