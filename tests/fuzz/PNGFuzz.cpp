// Hostile bytes for the PNG reader: every chunk, colour type, bit depth and interlace path, read
// from a memory file. A null result is the expected failure; a crash, a hang or a sanitizer report
// is a bug. The header-only load runs first, and a picture of more than a million pixels is not
// decoded in full: it would only take the same paths for longer. The chunks' checksums are put
// right before reading, so that mutated chunks reach the decoder instead of failing their check.

#include "VornAppFramework/resources/ImageLib.h"
#include "VornAppFramework/resources/MemFile.h"

#include "tests/fuzz/FuzzSupport.h"

#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

std::unique_ptr<Vorn::ImageLib::Image> Read(const uint8_t* data, size_t size, bool headerOnly)
{
    std::unique_ptr<Vorn::MemFile> file = Vorn::MemFile::Create(data, static_cast<int32_t>(size), "rb", false);
    Vorn::ImageLoadRequest request("in.png", false);
    request.headerOnly = headerOnly;
    return std::unique_ptr<Vorn::ImageLib::Image>(Vorn::ImageLib::ReadPNG(file.get(), request));
}

// Recomputes the CRC of every whole chunk after the 8-byte signature.
void FixChecksums(std::vector<uint8_t>& bytes)
{
    size_t at = 8;
    while (at + 12 <= bytes.size()) {
        const uint32_t length = uint32_t{bytes[at]} << 24 | uint32_t{bytes[at + 1]} << 16 |
                                uint32_t{bytes[at + 2]} << 8 | bytes[at + 3];
        if (length > bytes.size() - at - 12)
            return;
        const uLong crc = crc32(0, bytes.data() + at + 4, static_cast<uInt>(length + 4));
        const size_t end = at + 8 + length;
        for (size_t i = 0; i < 4; ++i)
            bytes[end + i] = static_cast<uint8_t>(crc >> (24 - 8 * i));
        at = end + 4;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using Vorn::fuzz::Check;
    if (size > (1u << 24))
        return 0;
    std::vector<uint8_t> bytes(data, data + size);
    FixChecksums(bytes);
    data = bytes.data();
    const std::unique_ptr<Vorn::ImageLib::Image> header = Read(data, size, true);
    if (header == nullptr)
        return 0;
    Check(header->bits == nullptr && header->indices == nullptr && header->palette == nullptr);
    Check(Vorn::ImageLib::IsImageSizeAllowed(header->width, header->height));
    if (int64_t{header->width} * header->height > (1 << 20))
        return 0;

    const std::unique_ptr<Vorn::ImageLib::Image> image = Read(data, size, false);
    if (image == nullptr)
        return 0;
    Check(image->width == header->width && image->height == header->height);
    const bool indexed = (header->flags & 1) != 0;
    Check(indexed ? image->indices != nullptr && image->palette != nullptr && image->bits == nullptr
                  : image->bits != nullptr && image->indices == nullptr);
    // Every pixel is read, so one the reader wrote outside its buffer shows.
    uint32_t sum = 0;
    const size_t count = static_cast<size_t>(image->width) * static_cast<size_t>(image->height);
    for (size_t i = 0; i < count; ++i)
        sum += indexed ? image->indices[i] : image->bits[i];
    static_cast<void>(sum);
    return 0;
}
