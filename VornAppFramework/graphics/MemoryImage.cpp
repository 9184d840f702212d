#include "VornAppFramework/graphics/MemoryImage.h"

#include "VornAppFramework/base/Formatting.h"
#include "VornAppFramework/base/Numeric.h"
#include "VornAppFramework/base/Paths.h"
#include "VornAppFramework/graphics/ImageRegistry.h"
#include "VornAppFramework/resources/ImageLib.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>
#include <utility>

namespace Vorn {

namespace {

// Wraps instead of overflowing.
int32_t WrappingIncrement(int32_t value)
{
    return static_cast<int32_t>(static_cast<uint32_t>(value) + 1u);
}

int32_t NonNegative(int value)
{
    return std::max(value, 0);
}

// Rounds a scaled edge the way the pixel grid conversions do: + 0.5, then toward zero.
int32_t ScaleEdge(int64_t edge, float ratio)
{
    return TruncToInt32(static_cast<double>(static_cast<float>(edge) * ratio) + 0.5);
}

} // namespace

size_t CheckedPixelWords(size_t pixelCount)
{
    // The buffer's byte size must fit 32 bits, guard word included; anything larger is refused
    // like any other allocation that cannot be met.
    constexpr size_t MaxWords = std::numeric_limits<uint32_t>::max() / sizeof(uint32_t);
    if (pixelCount >= MaxWords)
        throw std::bad_alloc();
    return pixelCount + 1;
}

MemoryImage::MemoryImage() : MemoryImage(DefaultImageRegistry()) {}

MemoryImage::MemoryImage(ImageRegistry* owner) : app(owner)
{
    if (app != nullptr)
        app->AddMemoryImage(this);
}

MemoryImage::MemoryImage(MemoryImage& other)
    : Image(other),
      changeCount(other.changeCount),
      bitsWidth(other.bitsWidth),
      bitsHeight(other.bitsHeight),
      textureFlags(other.textureFlags),
      hasTransparency(other.hasTransparency),
      hasAlpha(other.hasAlpha),
      drawHint(other.drawHint),
      purgeRequested(other.purgeRequested),
      purgeAllowed(other.purgeAllowed),
      palettizeRequested(other.palettizeRequested),
      minAlpha16(other.minAlpha16),
      needsAlphaScan(other.needsAlphaScan),
      app(other.app)
{
    const bool madeForCopy = other.bits.empty() && other.palette.empty();
    if (madeForCopy)
        other.GetBits();

    bits = other.bits;
    palette = other.palette;
    colorIndices = other.colorIndices;
    nativeBits = other.nativeBits;
    nativeFormat = other.nativeFormat;
    rlAlphaData = other.rlAlphaData;
    rlAdditiveData = other.rlAdditiveData;
    loadRequest = other.loadRequest;

    if (madeForCopy)
        FreeBuffer(other.bits);

    registered = true;
    if (app != nullptr)
        app->AddMemoryImage(this);
}

MemoryImage::~MemoryImage()
{
    if (app != nullptr)
        app->RemoveMemoryImage(this);
    // The renderer keeps a pointer to every image it made a texture for; it must hear of this
    // one going even when no registry told it.
    ReturnTextureToOwner();
    registered = false;
}

void MemoryImage::Precache(bool prepareTexture)
{
    CommitBits();
    if (prepareTexture && app != nullptr)
        app->PrepareImageTexture(this);
}

void MemoryImage::ReleaseMemory()
{
    if (!CanReload() && bits.empty() && palette.empty())
        return;

    // A stand-in keeps the deletions below from rebuilding the pixels just to free the derived
    // forms; nothing reads it.
    std::vector<uint32_t> savedBits = std::move(bits);
    bits.assign(1, PixelGuardWord);
    if (sharedTextureGroup > 0 && textureData != nullptr && textureData->memSize == 0)
        DeleteExtraBuffers();
    else
        DeleteCachedData();
    bits = std::move(savedBits);

    if (CanReload()) {
        FreeBuffer(bits);
        DeletePalettizedData();
    }
    if (textureData == nullptr) {
        changeCount = WrappingIncrement(changeCount);
        needsAlphaScan = true;
    }
}

void MemoryImage::PurgeBits()
{
    if (!purgeAllowed)
        return;
    purgeRequested = true;
    if (app != nullptr && app->Is3DAccelerated()) {
        // In 3D the texture is the display form; without it the pixels must stay.
        if (textureData != nullptr) {
            FreeBuffer(bits);
            FreeBuffer(additiveAddend);
            DeletePalettizedData();
        }
        return;
    }
    if (bits.empty() && colorIndices.empty())
        return;
    GetNativeBits(ApplicationDisplayFormat());
    FreeBuffer(bits);
    // Pixels made again from the native copy need not equal the ones the addend was made from.
    FreeBuffer(additiveAddend);
}

void MemoryImage::DeleteExtraBuffers()
{
    if (bits.empty() && colorIndices.empty())
        GetBits();
    FreeBuffer(nativeBits);
    FreeBuffer(rlAdditiveData);
    FreeAlphaForms();
    FreeBuffer(additiveAddend);
}

void MemoryImage::Delete3DData()
{
    // The texture belongs to the renderer, which alone may free it; the registry's route holds
    // its lock.
    if (textureData != nullptr && app != nullptr)
        app->RemoveImageFromDisplay(this);
    ReturnTextureToOwner();
}

void MemoryImage::ReturnTextureToOwner()
{
    if (textureData != nullptr && textureData->owner != nullptr)
        textureData->owner->ReleaseImageTexture(this);
}

void MemoryImage::DeleteCachedData()
{
    DeleteExtraBuffers();
    Delete3DData();
}

bool MemoryImage::ApplyCommitOptions()
{
    if (!HasImageData())
        return false;
    bool result = true;
    if (palettizeRequested)
        result = Palletize();
    if (purgeRequested)
        PurgeBits();
    return result;
}

int64_t MemoryImage::GetMemSize()
{
    if (!registered)
        return 0;
    const auto pixels = static_cast<int64_t>(PixelCount());
    int64_t size = 0;
    if (!bits.empty())
        size += 4 * pixels;
    if (!palette.empty())
        size += 1024;
    if (!colorIndices.empty())
        size += pixels;
    if (!nativeBits.empty())
        size += palette.empty() ? 4 * pixels : 1024;
    if (!rlAlphaData.empty())
        size += pixels;
    size += static_cast<int64_t>(coverageData.size());
    if (!rlAdditiveData.empty())
        size += pixels;
    if (!additiveAddend.empty())
        size += 4 * pixels;
    if (textureData != nullptr)
        size += textureData->memSize;
    return size;
}

void MemoryImage::BitsChanged()
{
    changeCount = WrappingIncrement(changeCount);
    needsAlphaScan = true;
    lastDrawnFrame = CurrentDrawFrame;
    FreeBuffer(nativeBits);
    FreeAlphaForms();
    FreeBuffer(rlAdditiveData);
    FreeBuffer(additiveAddend);
    // Changed pixels can no longer be loaded again from the file.
    loadRequest.reset();
}

void MemoryImage::CommitBits()
{
    if (!needsAlphaScan)
        return;
    if (!HasImageData())
        ReloadBits(true);
    if (transparencyForced)
        return;

    hasAlpha = false;
    const auto scan = [this](const uint32_t* values, size_t count) {
        hasTransparency = false;
        for (size_t i = 0; i < count; ++i) {
            const uint32_t alpha = values[i] >> 24;
            if (alpha == 0)
                hasTransparency = true;
            else if (alpha != 255)
                hasAlpha = true;
        }
    };
    if (!bits.empty())
        scan(bits.data(), std::min(bits.size(), PixelCount()));
    else if (!palette.empty())
        scan(palette.data(), palette.size());
    else if (!nativeBits.empty())
        // A purged picture: the native copy keeps each pixel's alpha in its top byte.
        scan(nativeBits.data(), std::min(nativeBits.size(), PixelCount()));
    else
        hasTransparency = true;
    needsAlphaScan = false;
}

void MemoryImage::DeleteSoftwareCopies()
{
    FreeBuffer(bits);
    FreeBuffer(nativeBits);
    FreeAlphaForms();
    FreeBuffer(rlAdditiveData);
    FreeBuffer(additiveAddend);
    DeletePalettizedData();
}

void MemoryImage::DeleteSoftwareBuffers()
{
    if (!HasImageData())
        return;
    if (bits.empty() && colorIndices.empty())
        GetBits();
    FreeBuffer(nativeBits);
    FreeBuffer(rlAdditiveData);
    FreeBuffer(additiveAddend);
}

void MemoryImage::Clear()
{
    uint32_t* pixels = GetBits();
    std::fill(pixels, pixels + PixelCount(), 0u);
    BitsChanged();
}

void MemoryImage::SetBits(std::vector<uint32_t> pixels, int newWidth, int newHeight)
{
    DeletePalettizedData();
    SetGridSize(newWidth, newHeight);
    const size_t count = PixelCount();
    pixels.resize(CheckedPixelWords(count));
    pixels[count] = PixelGuardWord;
    bits = std::move(pixels);
    BitsChanged();
}

void MemoryImage::SetPaletteData(std::vector<uint8_t> indices, int newWidth, int newHeight,
                                 std::vector<uint32_t> newPalette)
{
    DeletePalettizedData();
    FreeBuffer(bits);
    SetGridSize(newWidth, newHeight);
    indices.resize(PixelCount(), 0);
    newPalette.resize(256, 0);
    colorIndices = std::move(indices);
    palette = std::move(newPalette);
    BitsChanged();
}

void MemoryImage::CopyBits(const uint32_t* pixels, int newWidth, int newHeight, bool commit)
{
    if (!bits.empty() && pixels == bits.data())
        return;
    DeletePalettizedData();
    newWidth = NonNegative(newWidth);
    newHeight = NonNegative(newHeight);
    // Compared with the pixel grid rather than the logical size: the buffer must hold exactly
    // the pixels copied in.
    if (newWidth != GetBitsWidth() || newHeight != GetBitsHeight() || bits.empty()) {
        SetGridSize(newWidth, newHeight);
        bits.assign(CheckedPixelWords(PixelCount()), 0);
    }
    const size_t count = PixelCount();
    if (pixels != nullptr)
        std::copy(pixels, pixels + count, bits.begin());
    bits[count] = PixelGuardWord;
    BitsChanged();
    if (commit)
        CommitBits();
}

void MemoryImage::Create(int newWidth, int newHeight)
{
    FreeBuffer(bits);
    // Indices made for the old size would otherwise become the new pixels on the next GetBits.
    DeletePalettizedData();
    SetGridSize(newWidth, newHeight);
    hasTransparency = true;
    hasAlpha = true;
    BitsChanged();
}

uint32_t* MemoryImage::GetBits()
{
    if (!bits.empty()) {
        // The grid's size is public and may have been set larger than the pixels: the callers
        // index the whole grid, so the missing pixels are made, transparent black.
        const size_t count = PixelCount();
        if (bits.size() <= count) {
            const size_t oldGuard = bits.size() - 1;
            bits.resize(CheckedPixelWords(count), 0);
            bits[oldGuard] = 0;
            bits[count] = PixelGuardWord;
        }
        return bits.data();
    }
    if (palette.empty() && nativeBits.empty() && textureData == nullptr) {
        ReloadBits(false);
        if (!bits.empty())
            return bits.data();
    }

    const size_t count = PixelCount();
    std::vector<uint32_t> made(CheckedPixelWords(count), 0);
    made[count] = PixelGuardWord;
    if (!palette.empty()) {
        const size_t indexed = std::min(count, colorIndices.size());
        for (size_t i = 0; i < indexed; ++i)
            made[i] = palette[colorIndices[i]];
        bits = std::move(made);
        DeletePalettizedData();
        FreeBuffer(nativeBits);
    } else if (!nativeBits.empty()) {
        // The native copy is premultiplied: its faint pixels have lost bits of their colour. While
        // the pixels are still the file's, the file gives them back exactly.
        if (!DecodeLoadedPixels(made)) {
            const size_t converted = std::min(count, nativeBits.size());
            for (size_t i = 0; i < converted; ++i)
                made[i] = nativeFormat.FromNative(nativeBits[i]);
        }
        bits = std::move(made);
    } else if (textureData == nullptr || app == nullptr || !app->RecoverImageBits(this) || bits.empty()) {
        // Nothing to make the pixels from: the image reads as transparent black.
        bits = std::move(made);
    }
    return bits.data();
}

void MemoryImage::SetTransparencyFlags(bool transparency, bool alpha)
{
    transparencyForced = true;
    hasTransparency = transparency;
    hasAlpha = alpha;
}

void MemoryImage::SetDrawHint(uint8_t value)
{
    drawHint = value;
}

bool MemoryImage::HasImageData() const
{
    return !bits.empty() || !palette.empty() || !nativeBits.empty() || textureData != nullptr;
}

void MemoryImage::DeletePalettizedData()
{
    FreeBuffer(colorIndices);
    FreeBuffer(palette);
    FreeBuffer(coverageData);
    coverageState = 0;
}

void MemoryImage::FreeAlphaForms()
{
    FreeBuffer(rlAlphaData);
    FreeBuffer(coverageData);
    coverageState = 0;
}

void MemoryImage::SetLogicalSize(int newWidth, int newHeight)
{
    newWidth = NonNegative(newWidth);
    newHeight = NonNegative(newHeight);
    if (bitsWidth == 0 && bitsHeight == 0) {
        if (newWidth == width && newHeight == height)
            return;
        if (width <= 0 || height <= 0) {
            // An empty grid cannot be remembered as a size of its own (0, 0 means "the logical
            // size"); it holds no pixels, so the image simply takes the new size.
            SetGridSize(newWidth, newHeight);
            FreeBuffer(bits);
            DeletePalettizedData();
            FreeBuffer(nativeBits);
            FreeAlphaForms();
            FreeBuffer(rlAdditiveData);
            FreeBuffer(additiveAddend);
            return;
        }
        bitsWidth = width;
        bitsHeight = height;
    }
    width = newWidth;
    height = newHeight;
}

Point MemoryImage::ScalePointToBits(const Point& point) const
{
    if (bitsWidth == 0 && bitsHeight == 0)
        return point;
    const float ratioX = static_cast<float>(bitsWidth) / static_cast<float>(width);
    const float ratioY = static_cast<float>(bitsHeight) / static_cast<float>(height);
    return Point(ScaleEdge(point.x, ratioX), ScaleEdge(point.y, ratioY));
}

Rect MemoryImage::ScaleRectToBits(const Rect& rect) const
{
    if (bitsWidth == 0 && bitsHeight == 0)
        return rect;
    return ScaleRect(rect, static_cast<float>(bitsWidth) / static_cast<float>(width),
                     static_cast<float>(bitsHeight) / static_cast<float>(height), bitsWidth, bitsHeight);
}

Rect MemoryImage::ScaleRectFromBits(const Rect& rect) const
{
    if (bitsWidth == 0 && bitsHeight == 0)
        return rect;
    return ScaleRect(rect, static_cast<float>(width) / static_cast<float>(bitsWidth),
                     static_cast<float>(height) / static_cast<float>(bitsHeight), width, height);
}

Rect MemoryImage::ScaleRect(const Rect& rect, float ratioX, float ratioY, int32_t limitX, int32_t limitY)
{
    const int32_t left = ScaleEdge(rect.x, ratioX);
    const int32_t top = ScaleEdge(rect.y, ratioY);
    const int32_t right = std::min(ScaleEdge(int64_t { rect.x } + rect.width, ratioX), limitX);
    const int32_t bottom = std::min(ScaleEdge(int64_t { rect.y } + rect.height, ratioY), limitY);
    return Rect(left, top, TruncToInt32(static_cast<double>(right) - left),
                TruncToInt32(static_cast<double>(bottom) - top));
}

void MemoryImage::SetSharedTextureGroup(int group)
{
    if (group == sharedTextureGroup)
        return;
    if (textureData != nullptr)
        Delete3DData();
    sharedTextureGroup = group;
}

void MemoryImage::SetFromLibImage(ImageLib::Image& libImage, const ImageLoadRequest* request)
{
    if (libImage.width <= 0 || libImage.height <= 0)
        return;
    const int pictureWidth = libImage.width;
    const int pictureHeight = libImage.height;
    const auto count = static_cast<size_t>(pictureWidth) * static_cast<size_t>(pictureHeight);
    if (libImage.indices != nullptr && libImage.palette != nullptr) {
        SetPaletteData(std::vector<uint8_t>(libImage.indices, libImage.indices + count), pictureWidth, pictureHeight,
                       std::vector<uint32_t>(libImage.palette, libImage.palette + 256));
    } else if (libImage.bits != nullptr && libImage.bits == libImage.pixelStore.data() &&
               libImage.pixelStore.size() > count) {
        // The decoder's own buffer, with room for the guard word: taken over, not copied.
        SetBits(libImage.TakePixelStore(), pictureWidth, pictureHeight);
    } else if (const uint32_t* pixels = libImage.GetBits(); pixels != nullptr) {
        // Room for the guard word from the start, so that SetBits does not copy the picture again.
        std::vector<uint32_t> copy;
        copy.reserve(CheckedPixelWords(count));
        copy.assign(pixels, pixels + count);
        SetBits(std::move(copy), pictureWidth, pictureHeight);
    } else {
        // Only the size was read: the pixels come from the load request when they are first needed.
        Create(pictureWidth, pictureHeight);
    }
    filePath = GetFileName(libImage.fileName);
    alphaFilePath = GetFileName(libImage.alphaFileName);
    // Stored after the pixels, whose arrival drops the old request.
    if (request != nullptr)
        loadRequest = std::make_shared<const ImageLoadRequest>(*request);
    else
        loadRequest.reset();
    if (libImage.sourceWidth != 0 && libImage.sourceHeight != 0)
        SetLogicalSize(libImage.sourceWidth, libImage.sourceHeight);
}

bool MemoryImage::ReloadBits(bool commit)
{
    if (HasImageData())
        return true;
    if (loadRequest == nullptr)
        return false;
    // The library notes alpha problems in the request it is given, and the stored request is
    // shared by copies of the image, so the load works on a copy. A deferred image was given
    // only its size; now the pixels are wanted.
    ImageLoadRequest request(*loadRequest);
    request.headerOnly = false;
    const std::unique_ptr<ImageLib::Image> picture(ImageLib::GetImage(request));
    if (picture == nullptr || picture->width <= 0 || picture->height <= 0) {
        OutputDebug("Failed to reload image %s: %s", request.path.c_str(),
                    request.errorText.empty() ? "not found or not decodable" : request.errorText.c_str());
        return false;
    }
    if (!request.errorText.empty())
        OutputDebug("Reloaded image %s: %s", request.path.c_str(), request.errorText.c_str());

    // The pixels are again those of the file, so the request stays for the next reload.
    std::shared_ptr<const ImageLoadRequest> stored = std::move(loadRequest);
    SetFromLibImage(*picture, nullptr);
    loadRequest = std::move(stored);
    if (commit)
        ApplyCommitOptions();
    if (app != nullptr)
        app->ImageReloaded();
    return HasImageData();
}

bool MemoryImage::DecodeLoadedPixels(std::vector<uint32_t>& pixels) const
{
    if (loadRequest == nullptr)
        return false;
    ImageLoadRequest request(*loadRequest);
    request.headerOnly = false;
    const std::unique_ptr<ImageLib::Image> picture(ImageLib::GetImage(request));
    if (picture == nullptr || picture->width != GetBitsWidth() || picture->height != GetBitsHeight())
        return false;
    const size_t count = PixelCount();
    if (pixels.size() != CheckedPixelWords(count))
        return false;
    if (picture->indices != nullptr && picture->palette != nullptr) {
        for (size_t i = 0; i < count; ++i)
            pixels[i] = picture->palette[picture->indices[i]];
    } else if (const uint32_t* decoded = picture->GetBits(); decoded != nullptr) {
        std::copy(decoded, decoded + count, pixels.begin());
    } else {
        return false;
    }
    pixels[count] = PixelGuardWord;
    return true;
}

size_t MemoryImage::PixelCount() const
{
    const int32_t gridWidth = GetBitsWidth();
    const int32_t gridHeight = GetBitsHeight();
    if (gridWidth <= 0 || gridHeight <= 0)
        return 0;
    return static_cast<size_t>(gridWidth) * static_cast<size_t>(gridHeight);
}

void MemoryImage::SetGridSize(int newWidth, int newHeight)
{
    bitsWidth = 0;
    bitsHeight = 0;
    width = NonNegative(newWidth);
    height = NonNegative(newHeight);
}

DisplayPixelFormat MemoryImage::ApplicationDisplayFormat() const
{
    // Without a display the software surface is the screen, and it is 32-bit ARGB.
    DisplayPixelFormat format;
    if (app == nullptr || !app->GetDisplayFormat(format))
        return DisplayPixelFormat {};
    return format;
}

uint32_t GetImagePixel(MemoryImage& image, int x, int y)
{
    Rect area(0, 0, image.width, image.height);
    Point point(x, y);
    const bool ownGrid = image.bitsWidth != 0 || image.bitsHeight != 0;
    if (ownGrid && (image.bitsWidth != image.width || image.bitsHeight != image.height)) {
        area = image.ScaleRectToBits(area);
        point = image.ScalePointToBits(point);
    }
    if (point.x < area.x || point.y < area.y || int64_t { point.x } >= int64_t { area.x } + area.width
        || int64_t { point.y } >= int64_t { area.y } + area.height)
        return 0;
    // Rounding can put the point on the grid's last row or column but never past the grid.
    const int32_t rowLength = image.GetBitsWidth();
    if (point.x >= rowLength || point.y >= image.GetBitsHeight())
        return 0;
    const size_t index = static_cast<size_t>(point.y) * static_cast<size_t>(rowLength) + static_cast<size_t>(point.x);
    if (!image.palette.empty() && index < image.colorIndices.size())
        return image.palette[image.colorIndices[index]];
    // A purged picture answers from its native copy rather than decoding all its pixels again
    // for one: the alpha is the one drawn, a translucent colour as near as premultiplying left it.
    if (image.bits.empty() && image.palette.empty() && image.nativeBits.size() >= image.PixelCount())
        return image.nativeFormat.FromNative(image.nativeBits[index]);
    return image.GetBits()[index];
}

std::optional<Rect> GetOpaqueBounds(MemoryImage& image, const Rect& part)
{
    const uint32_t* bits = image.GetBits();
    if (bits == nullptr || image.GetBitsWidth() != image.width || image.GetBitsHeight() != image.height)
        return std::nullopt;
    int32_t left = INT32_MAX;
    int32_t top = INT32_MAX;
    int32_t right = INT32_MIN;
    int32_t bottom = INT32_MIN;
    const auto stride = static_cast<size_t>(image.width);
    const int32_t lastRow = static_cast<int32_t>(std::min(int64_t { part.y } + part.height, int64_t { image.height }));
    const int32_t lastColumn = static_cast<int32_t>(std::min(int64_t { part.x } + part.width, int64_t { image.width }));
    for (int32_t y = std::max(part.y, 0); y < lastRow; ++y) {
        const uint32_t* row = bits + static_cast<size_t>(y) * stride;
        for (int32_t x = std::max(part.x, 0); x < lastColumn; ++x) {
            if ((row[x] >> 24) == 0)
                continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    if (right < left)
        return Rect(0, 0, 0, 0);
    return Rect(left, top, right - left + 1, bottom - top + 1);
}

} // namespace Vorn
