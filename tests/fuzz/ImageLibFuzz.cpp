// Hostile picture files loaded as a whole through the image library: the extension chain
// (".jpg", ".png", ".gif"), the "_" alpha image after and before the name, a named alpha image,
// grids of alpha cels, alpha-only pictures and header-only loads. A null result or an error text is
// the expected failure; a crash, a hang or a sanitizer report is a bug, and so is a picture file
// that is there but gives neither a picture nor an error.
//
// Input: parts divided by PartSeparator. The first holds the request: byte 0 the path form (bits
// 0-2), the alpha source (bits 3-4), header-only (bit 5), the "_"-before-the-name retry (bit 6)
// and an empty path (bit 7), which a header-only request with an alpha image takes that path for;
// byte 1 the grid's columns (low nibble) and rows (high nibble), 0 for one and n for n - 1; bytes 2
// to 5 the colour of an alpha-only picture. Each further part is a file: a name line, then its
// bytes, written into a folder of its own. Pictures of more than a million pixels are not loaded.

#include "VornAppFramework/resources/ImageLib.h"

#include "tests/fuzz/FuzzSupport.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

namespace {

using Vorn::fuzz::Check;
using Vorn::ImageLib::Image;

constexpr std::array<const char*, 8> RequestPaths = {
    "pic", "pic.png", "pic.jpg", "pic.gif", "pic.PNG", "pic.bmp", "pic.", "_pic",
};

// Names the folder can hold safely: letters, digits, "_", "-" and ".", not starting with a dot.
bool IsPlainName(const std::string& name)
{
    if (name.empty() || name.size() > 32 || name[0] == '.')
        return false;
    for (const char c : name) {
        const bool allowed = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                             c == '_' || c == '-' || c == '.';
        if (!allowed)
            return false;
    }
    return true;
}

uint8_t ControlByte(const std::string& control, size_t at)
{
    return at < control.size() ? static_cast<uint8_t>(control[at]) : 0;
}

int32_t GridCount(uint8_t nibble)
{
    return nibble == 0 ? 1 : nibble - 1;
}

// The files the request's own path names, as the loader table tries them.
bool MainFileExists(const std::string& requestPath)
{
    const size_t slash = requestPath.find_last_of('/');
    const size_t dot = requestPath.rfind('.');
    const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
    const std::string base = hasExtension ? requestPath.substr(0, dot) : requestPath;
    std::string extension = hasExtension ? requestPath.substr(dot) : std::string();
    for (char& c : extension)
        c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    for (const char* known : {".jpg", ".png", ".gif"}) {
        if ((extension.empty() || extension == known) && std::filesystem::exists(base + known))
            return true;
    }
    return false;
}

// Reads every pixel, so one a loader or the alpha merge wrote outside its buffer shows.
void Touch(const Image& image)
{
    uint32_t sum = 0;
    const size_t count = static_cast<size_t>(image.width) * static_cast<size_t>(image.height);
    for (size_t i = 0; i < count; ++i)
        sum += image.bits != nullptr ? image.bits[i] : image.palette[image.indices[i]];
    static_cast<void>(sum);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20))
        return 0;
    static const bool installed = [] {
        Vorn::ImageLib::InstallLoaders();
        return true;
    }();
    static_cast<void>(installed);

    const std::string& folder = Vorn::fuzz::ScratchFolder("imagelib");
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ignored))
        std::filesystem::remove(entry.path(), ignored);

    const std::vector<std::string> parts = Vorn::fuzz::SplitParts(data, size, 4);
    std::vector<std::string> written;
    for (size_t i = 1; i < parts.size(); ++i) {
        const Vorn::fuzz::NamedFile file = Vorn::fuzz::ToNamedFile(parts[i]);
        if (!IsPlainName(file.name))
            continue;
        const std::string path = folder + file.name;
        Check(Vorn::fuzz::WriteArchive(path, reinterpret_cast<const uint8_t*>(file.bytes.data()), file.bytes.size()));
        written.push_back(path);
    }
    for (const std::string& path : written) {
        if (!Vorn::fuzz::IsSmallPicture(path))
            return 0;
    }

    const std::string& control = parts[0];
    const uint8_t mode = ControlByte(control, 0);
    const uint8_t grid = ControlByte(control, 1);
    const int alphaSource = (mode >> 3) & 3;
    const bool headerOnly = (mode & 0x20) != 0;
    // Only a path of the folder's is ever looked up, so an empty one needs an alpha path to take.
    const bool emptyPath = (mode & 0x80) != 0 && headerOnly && alphaSource >= 2;
    Vorn::ImageLoadRequest request(emptyPath ? std::string() : folder + RequestPaths[mode & 7], alphaSource == 1);
    if (alphaSource == 2)
        request.alphaPath = folder + "mask";
    else if (alphaSource == 3)
        request.alphaPath = folder + "mask.gif";
    // Header-only requests are made as the application makes them.
    if (headerOnly)
        request.TakeAlphaPath();
    Vorn::ImageLib::SetUnderscoreNameRetry((mode & 0x40) != 0);
    request.gridColumns = GridCount(grid & 0x0F);
    request.gridRows = GridCount(static_cast<uint8_t>(grid >> 4));
    request.colour = static_cast<int32_t>(uint32_t{ControlByte(control, 2)} | uint32_t{ControlByte(control, 3)} << 8 |
                                          uint32_t{ControlByte(control, 4)} << 16 |
                                          uint32_t{ControlByte(control, 5)} << 24);

    const std::unique_ptr<Image> image(Vorn::ImageLib::GetImage(request));
    if (image == nullptr) {
        if (MainFileExists(request.path))
            Check(!request.errorText.empty());
        return 0;
    }
    if (request.headerOnly) {
        // A GIF's empty screen is passed on as a size of 0; anything else meets the limits.
        Check(image->width >= 0 && image->height >= 0);
        Check(Vorn::ImageLib::IsImageSizeAllowed(std::max(image->width, 1), std::max(image->height, 1)));
        Check(image->bits == nullptr && image->indices == nullptr);
        return 0;
    }
    Check(Vorn::ImageLib::IsImageSizeAllowed(image->width, image->height));
    Check(image->bits != nullptr || (image->indices != nullptr && image->palette != nullptr));
    Touch(*image);
    return 0;
}
