#pragma once

#include <cstdint>
#include <string>

namespace Vorn {

class PFILE;

// How one picture is to be loaded: the file (with or without extension), a separate alpha image
// or the "_" alpha lookup, a grid of cels the alpha image is one of, and a header-only mode that
// reads just the size. Loading reports alpha problems in errorText.
class ImageLoadRequest {
public:
    ImageLoadRequest(const std::string& requestPath, bool lookForUnderscoreAlpha);
    ImageLoadRequest(const ImageLoadRequest& other);
    ImageLoadRequest& operator=(const ImageLoadRequest& other);
    virtual ~ImageLoadRequest();

    // Makes the request a header-only load of the alpha image (or of the path when no alpha
    // path is given).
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

// A decoded picture: 32-bit 0xAARRGGBB pixels (width x height plus one spare entry), or one
// byte per pixel indexing a 256-entry palette, or after a header-only load just a size.
class Image {
public:
    Image() = default;
    // Wraps an existing buffer (null for a size-only image).
    Image(uint32_t* pixels, int32_t imageWidth, int32_t imageHeight, bool ownsPixels);
    Image(int32_t imageWidth, int32_t imageHeight, bool indexed);
    virtual ~Image();
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;

    void Create(int32_t imageWidth, int32_t imageHeight, bool indexed);
    uint32_t* GetBits();
    void ConvertToARGB();
    void DetachBits();
    void DetachPalette();
    void SetPalette(uint32_t* entries, bool ownsEntries);
    void SetIndices(uint8_t* values, int32_t imageWidth, int32_t imageHeight, bool ownsValues);
    void FillPalette(uint32_t value);
    bool ApplyAlphaImage(Image& alpha);
    bool ApplyAlphaGrid(Image& alpha, int32_t columns, int32_t rows);
    bool MakeAlphaOnly(int32_t colour);

    uint32_t* bits = nullptr;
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

using LoaderFunction = Image* (*)(const std::string& fileName, ImageLoadRequest& request);

// The picture of the request, owned by the caller, or null.
Image* GetImage(ImageLoadRequest& request);
void InstallLoaders();
void SetUnderscoreNameRetry(bool retry);
void SetFileTableOnly(bool only);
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
