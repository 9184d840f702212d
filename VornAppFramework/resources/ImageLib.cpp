/*
 * Finds pictures through a table of format loaders and merges separate alpha images into them.
 * GetImage splits the request's path into base and extension, passes both through the slots of
 * gLoaders, then fetches an alpha image with a nested request and writes its blue bytes into the
 * main picture's alpha. Image carries the result as 32-bit pixels or as indices with a palette,
 * and ownership flags decide what it frees. The table and the two lookup switches are plain
 * globals shared by every load, so they must be set up beforehand.
 */
#include "VornAppFramework/resources/ImageLib.h"

#include "VornAppFramework/base/AsciiCase.h"
#include "VornAppFramework/resources/FileLayer.h"
#include "VornAppFramework/resources/VornFileTablePak.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <memory>
#include <new>
#include <utility>
#include <vector>

namespace Vorn {

ImageLoadRequest::ImageLoadRequest(const std::string& requestPath, bool lookForUnderscore)
    : lookForUnderscoreAlpha(lookForUnderscore), path(requestPath)
{
}

ImageLoadRequest::ImageLoadRequest(const ImageLoadRequest& other) = default;
ImageLoadRequest& ImageLoadRequest::operator=(const ImageLoadRequest& other) = default;
ImageLoadRequest::~ImageLoadRequest() = default;

// With path "" and alphaPath "mask.png" the request becomes a header-only load of "mask.png". With
// both set, path stays and the alpha path is dropped. The copy has to come before the clear, or
// the alpha name would be lost.
void ImageLoadRequest::TakeAlphaPath()
{
    headerOnly = true;
    if (path.empty())
        path = alphaPath;
    alphaPath.clear();
}

namespace ImageLib {

namespace {

struct LoaderSlot {
    std::string extension;
    LoaderFunction loader = nullptr;
};

// Set before loading starts and only read afterwards, so the loading thread needs no lock.
std::array<LoaderSlot, LoaderSlotCount> gLoaders {
    LoaderSlot { ".jpg", nullptr }, LoaderSlot { ".png", nullptr }, LoaderSlot { ".gif", nullptr },
    LoaderSlot { ".jp2", nullptr }, LoaderSlot { ".tga", nullptr }, LoaderSlot { ".bmp", nullptr },
};
bool gUnderscoreNameRetry = true;
bool gFileTableOnly = true;

template <typename T>
T* AllocateZeroed(uint64_t count)
{
    // The trailing () value-initialises the array, which gives the zero fill. With nothrow new,
    // failure shows as null, so callers test the pointer instead of catching an exception.
    return new (std::nothrow) T[static_cast<size_t>(count)]();
}

// Frees the index form where the image owns it and forgets it.
void ReleaseIndexForm(Image& image)
{
    if (image.ownsIndices)
        delete[] image.indices;
    if (image.ownsPalette)
        delete[] image.palette;
    image.indices = nullptr;
    image.palette = nullptr;
    image.ownsIndices = image.ownsPalette = false;
}

// Frees every buffer the image owns and forgets them all.
void ReleaseBits(Image& image)
{
    if (image.ownsBits)
        delete[] image.bits;
    image.bits = nullptr;
    image.ownsBits = false;
    // Swapping with a temporary gives the store's memory back; clear() would keep the capacity
    // allocated. Any bits pointer into the store is already null by now.
    std::vector<uint32_t>().swap(image.pixelStore);
}

void ReleaseBuffers(Image& image)
{
    ReleaseBits(image);
    ReleaseIndexForm(image);
}

uint64_t PixelCount(const Image& image)
{
    // Tested before the casts because a negative side would turn into a huge unsigned count.
    if (image.width <= 0 || image.height <= 0)
        return 0;
    return static_cast<uint64_t>(image.width) * static_cast<uint64_t>(image.height);
}

bool EqualsIgnoringCase(const std::string& left, const std::string& right)
{
    // The sizes are compared first because std::equal reads as many characters from right as left
    // has.
    return left.size() == right.size()
        && std::equal(left.begin(), left.end(), right.begin(), [](char a, char b) {
               return UpperAscii(static_cast<unsigned char>(a)) == UpperAscii(static_cast<unsigned char>(b));
           });
}

// The alpha byte of an alpha image's pixel: its blue byte, from the pixels or the palette entry.
uint32_t AlphaSample(const Image& alpha, uint64_t position)
{
    if (alpha.bits != nullptr)
        return alpha.bits[position] & 0xFF;
    // The caller must have checked HasAlphaSamples, since both pointers are used here untested.
    // Example: index 5 whose palette entry is 0xFF204080 gives 0x80.
    return alpha.palette[alpha.indices[position]] & 0xFF;
}

bool HasAlphaSamples(const Image& alpha)
{
    return alpha.bits != nullptr || (alpha.indices != nullptr && alpha.palette != nullptr);
}

// Where the extension starts: the last "." after the last "/" and "\"; npos when there is none.
size_t ExtensionStart(const std::string& path)
{
    // "art/hero.png" gives 8, while "art.v2/hero" gives npos because its only dot belongs to the
    // folder name.
    const size_t dot = path.rfind('.');
    if (dot == std::string::npos)
        return dot;
    const size_t slash = path.find_last_of("/\\");
    if (slash != std::string::npos && slash > dot)
        return std::string::npos;
    return dot;
}

// What one pass over the loader table found.
struct LoadState {
    std::unique_ptr<Image> image;
    // The first file that exists but that its loader could not decode.
    std::string undecodable;
    // What its loader said about it; empty when the loader said nothing.
    std::string failure;
};

// One slot of the table for base + the slot's extension.
void LoadImageFile(const LoaderSlot& slot, ImageLoadRequest& request, const std::string& base,
                   const std::string& extension, LoadState& state)
{
    if (state.image != nullptr || slot.loader == nullptr)
        return;
    // A path without an extension tries each filled slot, while one with an extension tries only
    // the slots that match it. A path such as "title.v2" therefore finds nothing unless a slot is
    // registered for ".v2".
    if (!extension.empty() && !EqualsIgnoringCase(extension, slot.extension))
        return;
    // The name takes the slot's spelling of the extension, so a request for "hero.PNG" looks for
    // "hero.png".
    const std::string name = base + slot.extension;

    const VornFileTable* table = VornFileTable::GetGlobal();
    const VornFileTableInfo* entry = table != nullptr ? table->Find(name) : nullptr;
    if (entry != nullptr && request.headerOnly) {
        // The table's sizes are checked like a header's: a later full load could not hold them.
        if (!IsImageSizeAllowed(entry->imageWidth, entry->imageHeight)) {
            if (state.undecodable.empty()) {
                state.undecodable = name;
                state.failure = "Image too large: " + name + " (" + std::to_string(entry->imageWidth) + " x " +
                                std::to_string(entry->imageHeight) + " pixels)";
            }
            return;
        }
        // The size alone answers a header-only request, so neither the file nor its loader is
        // touched. The image has null bits and owns nothing.
        state.image = std::make_unique<Image>(nullptr, entry->imageWidth, entry->imageHeight, false);
        state.image->fileName = name;
        return;
    }
    if (table != nullptr && entry == nullptr && gFileTableOnly)
        return;

    // Kept to tell a text the loader wrote from one the caller already had. A loader that succeeds
    // leaves its text in the request; one that fails has it moved into the state and the caller's
    // text put back.
    const std::string callerText = request.errorText;
    state.image.reset(slot.loader(name, request));
    if (state.image != nullptr) {
        state.image->fileName = name;
        return;
    }
    // A loader's text about its own failure is kept aside: a later slot may still find the picture.
    std::string loaderText;
    if (request.errorText != callerText) {
        loaderText = std::move(request.errorText);
        request.errorText = callerText;
    }
    // A listed or existing file that does not decode is a failure to report, not a missing file
    // and not an empty picture.
    if (state.undecodable.empty() && (entry != nullptr || FileExists(name))) {
        state.undecodable = name;
        state.failure = std::move(loaderText);
    }
}

// Why an existing file gave no picture when its loader did not say.
std::string UndecodableText(const std::string& name)
{
    // Cleared so that a value left by an earlier call is not reported as the reason for this open
    // failing.
    errno = 0;
    PFILE* file = PakOpen(name, "rb");
    if (file == nullptr)
        return "Image file refused: " + name + " (" + (errno != 0 ? std::strerror(errno) : "cannot be opened") + ")";
    PakClose(file);
    return "Failed to decode image: " + name + " (corrupt or not a picture)";
}

LoadState LoadFromTable(ImageLoadRequest& request, const std::string& base, const std::string& extension)
{
    LoadState state;
    // The loop needs no break: once state.image is set, LoadImageFile returns at once for the
    // remaining slots.
    for (const LoaderSlot& slot : gLoaders)
        LoadImageFile(slot, request, base, extension, state);
    return state;
}

// The library's own load of an alpha image: a request of its own for the path.
std::unique_ptr<Image> LoadAlphaImage(const std::string& path, bool headerOnly)
{
    // Passing false, together with the empty alphaPath of a new request, stops GetImage from
    // looking for an alpha of the alpha, so the nesting ends after one level. The nested request's
    // error text is lost with it; the caller words its own.
    ImageLoadRequest alphaRequest(path, false);
    alphaRequest.lookupFlag1 = false;
    alphaRequest.lookupFlag2 = false;
    alphaRequest.headerOnly = headerOnly;
    return std::unique_ptr<Image>(GetImage(alphaRequest));
}

} // namespace

bool ReservePixelStore(std::vector<uint32_t>& store, uint64_t pixelCount) noexcept
{
    // Keeps pixelCount + 1 from wrapping and stays far below the size at which reserve throws
    // std::length_error, which the handler below does not catch and noexcept would turn into
    // termination.
    if (pixelCount >= MaxImageBytes)
        return false;
    try {
        store.clear();
        store.reserve(static_cast<size_t>(pixelCount) + 1);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

bool IsImageSizeAllowed(int64_t imageWidth, int64_t imageHeight)
{
    if (imageWidth < 1 || imageHeight < 1 || imageWidth > MaxImageSide || imageHeight > MaxImageSide)
        return false;
    // The side limit alone is not enough: 16384 x 4096 needs exactly 268435456 bytes and passes,
    // while 16384 x 4097 is refused. Since both sides are checked first, the product cannot
    // overflow.
    return static_cast<uint64_t>(imageWidth) * static_cast<uint64_t>(imageHeight) * 4u <= MaxImageBytes;
}

Image::Image(uint32_t* pixels, int32_t imageWidth, int32_t imageHeight, bool ownsPixels)
    : bits(pixels), height(imageHeight), ownsBits(ownsPixels), width(imageWidth)
{
}

Image::Image(int32_t imageWidth, int32_t imageHeight, bool indexed)
{
    // The result is dropped, so whoever uses this constructor must look at the size or the buffers
    // to learn whether it worked.
    static_cast<void>(Create(imageWidth, imageHeight, indexed));
}

Image::~Image()
{
    ReleaseBuffers(*this);
}

bool Image::Create(int32_t imageWidth, int32_t imageHeight, bool indexed)
{
    ReleaseBuffers(*this);
    width = height = 0;
    if (!IsImageSizeAllowed(imageWidth, imageHeight))
        return false;

    const uint64_t count = static_cast<uint64_t>(imageWidth) * static_cast<uint64_t>(imageHeight);
    if (indexed) {
        // Both buffers stay in smart pointers until both exist, so if one allocation fails the
        // other is freed and the image remains empty.
        std::unique_ptr<uint8_t[]> newIndices(AllocateZeroed<uint8_t>(count));
        std::unique_ptr<uint32_t[]> newPalette(AllocateZeroed<uint32_t>(256));
        if (newIndices == nullptr || newPalette == nullptr)
            return false;
        indices = newIndices.release();
        palette = newPalette.release();
        ownsIndices = ownsPalette = true;
    } else {
        bits = AllocateZeroed<uint32_t>(count + 1);
        if (bits == nullptr)
            return false;
        ownsBits = true;
    }
    width = imageWidth;
    height = imageHeight;
    return true;
}

uint32_t* Image::GetBits()
{
    // A null result can also mean that the conversion ran out of memory; the index form is then
    // still intact.
    if (bits == nullptr && indices != nullptr && palette != nullptr)
        ConvertToARGB();
    return bits;
}

void Image::ConvertToARGB()
{
    if (indices == nullptr || palette == nullptr || !IsImageSizeAllowed(width, height))
        return;
    const uint64_t count = PixelCount(*this);
    // The new pixels are complete before anything old is released, because the loop reads the
    // indices and palette that ReleaseIndexForm may free.
    uint32_t* newBits = AllocateZeroed<uint32_t>(count + 1);
    if (newBits == nullptr)
        return;
    for (uint64_t i = 0; i < count; ++i)
        newBits[i] = palette[indices[i]];
    ReleaseBits(*this);
    bits = newBits;
    ownsBits = true;
    ReleaseIndexForm(*this);
}

std::vector<uint32_t> Image::TakePixelStore()
{
    // Comparing bits with the store's data catches an image whose bits were pointed elsewhere
    // while the vector still holds words.
    if (pixelStore.empty() || bits != pixelStore.data())
        return {};
    bits = nullptr;
    return std::move(pixelStore);
}

void Image::DetachBits()
{
    // Nothing is freed: an owned new[] buffer becomes the responsibility of whoever kept the
    // pointer. Pixels in pixelStore still die with the image, so take those with TakePixelStore.
    bits = nullptr;
    ownsBits = false;
}

void Image::DetachPalette()
{
    indices = nullptr;
    palette = nullptr;
    ownsIndices = ownsPalette = false;
}

void Image::SetPalette(uint32_t* entries, bool ownsEntries)
{
    // Passing the current palette again only changes the ownership flag; without the comparison it
    // would be freed and then kept. The array needs 256 entries, as FillPalette and MakeAlphaOnly
    // write that many.
    if (ownsPalette && palette != entries)
        delete[] palette;
    palette = entries;
    ownsPalette = ownsEntries;
}

void Image::SetIndices(uint8_t* values, int32_t imageWidth, int32_t imageHeight, bool ownsValues)
{
    // Old pixels must go, because GetBits prefers existing bits and would never convert the new
    // indices. The size is taken unchecked, so values must cover imageWidth x imageHeight bytes.
    ReleaseBits(*this);
    if (ownsIndices && indices != values)
        delete[] indices;
    indices = values;
    ownsIndices = ownsValues;
    width = imageWidth;
    height = imageHeight;
}

void Image::FillPalette(uint32_t value)
{
    if (palette != nullptr)
        std::fill(palette, palette + 256, value);
}

bool Image::ApplyAlphaImage(Image& alpha)
{
    if (width != alpha.width || height != alpha.height || !HasAlphaSamples(alpha))
        return false;
    // An index image is converted here, since pixels sharing a palette entry may need different
    // alpha values. The size check comes first so that a mismatch leaves the index form in place.
    uint32_t* pixels = GetBits();
    if (pixels == nullptr)
        return false;
    const uint64_t count = PixelCount(*this);
    for (uint64_t i = 0; i < count; ++i)
        pixels[i] = (pixels[i] & 0x00FFFFFFu) | (AlphaSample(alpha, i) << 24);
    alphaFileName = alpha.fileName;
    return true;
}

bool Image::ApplyAlphaGrid(Image& alpha, int32_t columns, int32_t rows)
{
    if (columns < 1 || rows < 1 || width % columns != 0 || height % rows != 0)
        return false;
    const int32_t celWidth = width / columns;
    const int32_t celHeight = height / rows;
    if (celWidth != alpha.width || celHeight != alpha.height || !HasAlphaSamples(alpha))
        return false;
    uint32_t* pixels = GetBits();
    if (pixels == nullptr)
        return false;
    const auto rowPitch = static_cast<uint64_t>(width);
    for (int32_t y = 0; y < height; ++y) {
        uint32_t* row = pixels + static_cast<uint64_t>(y) * rowPitch;
        // Row and column wrap at the cel size, repeating the alpha image over the grid. For a 64 x
        // 32 image in 4 x 2 cels of 16 x 16, pixel (20, 18) reads alpha pixel (4, 2), position 2 *
        // 16 + 4 = 36.
        const uint64_t alphaRow = static_cast<uint64_t>(y % celHeight) * static_cast<uint64_t>(celWidth);
        for (int32_t x = 0; x < width; ++x) {
            const uint32_t sample = AlphaSample(alpha, alphaRow + static_cast<uint64_t>(x % celWidth));
            row[x] = (row[x] & 0x00FFFFFFu) | (sample << 24);
        }
    }
    alphaFileName = alpha.fileName;
    return true;
}

bool Image::MakeAlphaOnly(int32_t colour)
{
    const uint32_t rgb = static_cast<uint32_t>(colour) & 0x00FFFFFFu;
    if (indices != nullptr && palette != nullptr) {
        // Only the palette changes, in place, and the indices stay valid. With colour 0xFFFFFF the
        // entry 0xFF204080 becomes 0x80FFFFFF.
        for (int i = 0; i < 256; ++i)
            palette[i] = ((palette[i] & 0xFF) << 24) | rgb;
        return true;
    }
    if (bits == nullptr || PixelCount(*this) == 0)
        return false;
    const uint64_t count = PixelCount(*this);
    std::unique_ptr<uint8_t[]> newIndices(AllocateZeroed<uint8_t>(count));
    std::unique_ptr<uint32_t[]> newPalette(AllocateZeroed<uint32_t>(256));
    if (newIndices == nullptr || newPalette == nullptr)
        return false;
    for (uint64_t i = 0; i < count; ++i)
        newIndices[i] = static_cast<uint8_t>(bits[i] & 0xFF);
    // Entry i is the colour with alpha i, so a pixel's blue byte serves directly as its index:
    // 0x80 selects 0x80FFFFFF.
    for (uint32_t i = 0; i < 256; ++i)
        newPalette[i] = (i << 24) | rgb;
    SetPalette(newPalette.release(), true);
    // Has to follow the loop over bits, because SetIndices releases the pixels.
    SetIndices(newIndices.release(), width, height, true);
    return true;
}

Image* GetImage(ImageLoadRequest& request)
{
    request.foundPath.clear();

    const size_t dot = ExtensionStart(request.path);
    const std::string base = dot == std::string::npos ? request.path : request.path.substr(0, dot);
    const std::string extension = dot == std::string::npos ? std::string() : request.path.substr(dot);

    LoadState main = LoadFromTable(request, base, extension);
    if (main.image == nullptr && !main.undecodable.empty()) {
        // The picture exists but is damaged: an alpha image alone must not stand in for it.
        if (request.errorText.empty())
            request.errorText = !main.failure.empty() ? main.failure : UndecodableText(main.undecodable);
        return nullptr;
    }
    // A header-only load needs just the size, so the alpha lookup is skipped once the main picture
    // is found.
    if (main.image != nullptr && request.headerOnly)
        return main.image.release();

    std::unique_ptr<Image> alpha;
    std::string alphaName = request.alphaPath;
    if (!request.alphaPath.empty()) {
        alpha = LoadAlphaImage(request.alphaPath, false);
        if (alpha == nullptr)
            request.errorText = "Alpha image not found: " + request.alphaPath;
    } else if (request.lookForUnderscoreAlpha) {
        alphaName = base + "_";
        alpha = LoadAlphaImage(alphaName, request.headerOnly);
        if (alpha == nullptr && gUnderscoreNameRetry) {
            const size_t slash = base.find_last_of("/\\");
            const size_t namePart = slash == std::string::npos ? 0 : slash + 1;
            // For the base "art/hero" the first try is "art/hero_" and this one is "art/_hero";
            // the mark goes after the folder part.
            alphaName = base.substr(0, namePart) + "_" + base.substr(namePart);
            alpha = LoadAlphaImage(alphaName, request.headerOnly);
        }
        if (alpha != nullptr && main.image == nullptr && request.headerOnly)
            return alpha.release();
    }
    if (alpha == nullptr) {
        // When the main picture exists it is returned even though its alpha is missing, with any
        // alpha message left in errorText. When both are missing, this text replaces the alpha
        // one.
        if (main.image == nullptr)
            request.errorText = "Image not found: " + request.path;
        return main.image.release();
    }

    if (main.image != nullptr) {
        if (request.gridColumns != 1 || request.gridRows != 1) {
            if (!main.image->ApplyAlphaGrid(*alpha, request.gridColumns, request.gridRows))
                request.errorText = "GridAlphaImage size mismatch between " + request.path + " and " + alphaName;
        } else if (!main.image->ApplyAlphaImage(*alpha)) {
            request.errorText = "AlphaImage size mismatch between " + request.path + " and " + alphaName;
        }
        return main.image.release();
    }
    if (request.headerOnly)
        return alpha.release();
    // No main picture was found, so the alpha image itself becomes the result, filled with the
    // request's colour.
    if (!alpha->MakeAlphaOnly(request.colour)) {
        request.errorText = "Failed to decode image: " + alphaName + " (an alpha image without pixels)";
        return nullptr;
    }
    return alpha.release();
}

void InstallLoaders()
{
    SetLoader(0, ".jpg", LoadJPEG);
    SetLoader(1, ".png", LoadPNG);
    SetLoader(2, ".gif", LoadGIF);
}

void SetLoader(int32_t slot, const std::string& extension, LoaderFunction loader)
{
    // A slot out of range is ignored without a report. A valid one is replaced whole, extension
    // and loader together.
    if (slot < 0 || slot >= LoaderSlotCount)
        return;
    gLoaders[static_cast<size_t>(slot)] = LoaderSlot { extension, loader };
}

void SetUnderscoreNameRetry(bool retry)
{
    gUnderscoreNameRetry = retry;
}

void SetFileTableOnly(bool only)
{
    gFileTableOnly = only;
}

void FreeExtraLibrary() {}

} // namespace ImageLib

} // namespace Vorn
