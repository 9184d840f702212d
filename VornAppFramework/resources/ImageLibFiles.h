#pragma once

#include "VornAppFramework/resources/FileLayer.h"
#include "VornAppFramework/resources/PFILE.h"

#include <memory>

// File handling the image readers share; internal to the image library.

namespace Vorn::ImageLib {

struct PakCloser {
    void operator()(PFILE* file) const { PakClose(file); }
};

using PakFile = std::unique_ptr<PFILE, PakCloser>;

} // namespace Vorn::ImageLib
