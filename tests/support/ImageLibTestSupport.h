#pragma once

#include "VornAppFramework/resources/ImageLib.h"

#include "tests/support/TestFolders.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace Vorn::test {

using ImageWriter = bool (*)(const std::string& path, ImageLib::Image& image);

// A writer given an empty image, or a path in a folder that does not exist, fails and leaves no
// file behind. extension is the file ending with its dot.
inline void ExpectWriterRefusesWhatItCannotWrite(ImageWriter write, const std::string& extension)
{
    TempFolder folder(extension.substr(1) + "test");
    ImageLib::Image empty;
    EXPECT_FALSE(write(folder.path + "empty" + extension, empty));
    EXPECT_FALSE(std::filesystem::exists(folder.path + "empty" + extension));

    ImageLib::Image image(2, 2, false);
    EXPECT_FALSE(write(folder.path + "no/such/folder" + extension, image));
    EXPECT_FALSE(std::filesystem::exists(folder.path + "no"));
}

} // namespace Vorn::test
