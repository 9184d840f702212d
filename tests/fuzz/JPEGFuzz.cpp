// Hostile bytes for the JPEG reader and its alpha trailer: the input is served from memory as
// "in.jpg" and loaded as the game loads it (header-only first; a picture of more than a million
// pixels is not decoded in full, it would only take the same paths for longer). The trailer
// reader also runs on its own over the input for a small fixed picture, so that trailers, their
// embedded PNG and their palette section are reached without a valid JPEG in front. A null or
// false result is the expected failure; a crash, a hang or a sanitizer report is a bug.

#include "VornAppFramework/resources/ImageLib.h"
#include "VornAppFramework/resources/MemFile.h"

#include "tests/fuzz/FuzzSupport.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace {

using Vorn::fuzz::Check;
using Vorn::ImageLib::Image;

// Reads every pixel, so one a reader wrote outside its buffer shows.
void Touch(Image& image)
{
    uint32_t sum = 0;
    const size_t count = static_cast<size_t>(image.width) * static_cast<size_t>(image.height);
    for (size_t i = 0; i < count; ++i)
        sum += image.indices != nullptr ? uint32_t{image.indices[i]} + image.palette[image.indices[i]] : image.bits[i];
    static_cast<void>(sum);
}

void LoadAsTheGameDoes()
{
    Vorn::ImageLoadRequest headerRequest("in.jpg", false);
    headerRequest.headerOnly = true;
    const std::unique_ptr<Image> header(Vorn::ImageLib::LoadJPEG("in.jpg", headerRequest));
    if (header == nullptr)
        return;
    Check(header->bits == nullptr && header->indices == nullptr);
    Check(Vorn::ImageLib::IsImageSizeAllowed(header->width, header->height));
    if (int64_t{header->width} * header->height > (1 << 20))
        return;

    Vorn::ImageLoadRequest request("in.jpg", false);
    const std::unique_ptr<Image> image(Vorn::ImageLib::LoadJPEG("in.jpg", request));
    if (image == nullptr)
        return;
    Check(image->width == header->width && image->height == header->height);
    Check(image->bits != nullptr || (image->indices != nullptr && image->palette != nullptr));
    Touch(*image);
}

void ReadTrailerAlone(const uint8_t* data, size_t size)
{
    Image image(4, 4, false);
    for (uint32_t i = 0; i < 16; ++i)
        image.bits[i] = 0xFF000000u | i * 0x0F0F0Fu;
    std::unique_ptr<Vorn::MemFile> file = Vorn::MemFile::Create(data, static_cast<int32_t>(size), "rb", false);
    Vorn::ImageLoadRequest request("in.jpg", false);
    const bool applied = Vorn::ImageLib::ReadJPEGTrailer(request, file.get(), image);
    Check(image.width == 4 && image.height == 4);
    Check(applied || image.indices == nullptr);
    Touch(image);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 24))
        return 0;
    Vorn::fuzz::MemoryPak& pak = Vorn::fuzz::InstalledPak();
    pak.files.clear();
    pak.files["in.jpg"] = std::string(reinterpret_cast<const char*>(data), size);
    LoadAsTheGameDoes();
    ReadTrailerAlone(data, size);
    return 0;
}
