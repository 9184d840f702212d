#pragma once

#include "VornAppFramework/resources/FileLayer.h"
#include "VornAppFramework/resources/PFILE.h"

#include <cstdio>
#include <memory>
#include <string>

// File handling the image readers and writers share; internal to the image library.

namespace Vorn::ImageLib {

struct PakCloser {
    void operator()(PFILE* file) const { PakClose(file); }
};

using PakFile = std::unique_ptr<PFILE, PakCloser>;

// Creates the file at path and has encode(std::FILE*) write it. True when encode succeeded and the
// file closed cleanly; otherwise the file is removed, so that no half-written picture is left.
template <typename Encode>
bool WriteImageFile(const std::string& path, Encode&& encode)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return false;
    bool written = encode(file);
    // A write error may only surface when stdio flushes its buffer on close.
    written = std::fclose(file) == 0 && written;
    if (!written)
        std::remove(path.c_str());
    return written;
}

} // namespace Vorn::ImageLib
