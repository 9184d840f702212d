// Hostile bytes for the GIF reader: header, extensions, colour tables, LZW data, interlace and
// the alpha trailer. A null result is the expected failure; a crash, a hang or a sanitizer report
// is a bug. The input is served from memory as "in.gif".

#include "VornAppFramework/resources/ImageLib.h"

#include "tests/fuzz/FuzzSupport.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using Vorn::fuzz::Check;
    Vorn::fuzz::MemoryPak& pak = Vorn::fuzz::InstalledPak();
    pak.files.clear();
    pak.files["in.gif"] = std::string(reinterpret_cast<const char*>(data), size);

    Vorn::ImageLoadRequest request("in.gif", false);
    std::unique_ptr<Vorn::ImageLib::Image> image(Vorn::ImageLib::LoadGIF("in.gif", request));
    if (image != nullptr) {
        Check(image->width > 0 && image->height > 0);
        Check(image->indices != nullptr && image->palette != nullptr && image->bits == nullptr);
        // The 32-bit form of a small picture, as the application asks for it; large ones would
        // only slow the run down.
        if (static_cast<int64_t>(image->width) * image->height <= (1 << 20))
            Check(image->GetBits() != nullptr);
    }

    Vorn::ImageLoadRequest headerRequest("in.gif", false);
    headerRequest.headerOnly = true;
    std::unique_ptr<Vorn::ImageLib::Image> header(Vorn::ImageLib::LoadGIF("in.gif", headerRequest));
    if (header != nullptr)
        Check(header->bits == nullptr && header->indices == nullptr && header->flags == 1);
    return 0;
}
