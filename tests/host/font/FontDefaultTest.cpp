// A process of its own: the default configuration is loaded once, on the first use, so this test
// must be the first user of the font layer in its process.
#include "host/font/Font.h"

#include "tests/support/SourceRoot.h"
#include "tests/support/TestFolders.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace Vorn::host {
namespace {

namespace fs = std::filesystem;

TEST(FontDefaultConfiguration, NothingConfiguredLoadsTheDataFolderFonts)
{
    const test::TempFolder temp("vorn-font-default");
    const fs::path dataFolder = fs::path(temp.path).parent_path();
    // The layout of the program's data folder: fonts/fonts.conf beside the font files.
    fs::create_directory(dataFolder / "fonts");
    fs::copy_file(fs::path(Vorn::test::SourceRoot()) / "tools/data/fonts.conf", dataFolder / "fonts/fonts.conf");
    fs::copy_file("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", dataFolder / "fonts/DejaVuSans.ttf");

    FontRequest request;
    request.face = "Arial";
    request.pixelSize = 12;
    FontMatch match;
    {
        const test::WorkingFolderScope inData(dataFolder.string());
        ASSERT_TRUE(FindFont(request, match));
    }
    // Absolute, so the font still opens after the working folder has changed.
    EXPECT_EQ(match.file, (dataFolder / "fonts/DejaVuSans.ttf").string());
    EXPECT_EQ(match.family, "DejaVu Sans");
    const std::unique_ptr<SystemFont> font = SystemFont::Open(request);
    ASSERT_NE(font, nullptr);
    EXPECT_GT(font->TextWidth(NarrowToCodePoints("Quorvane")), 0);
}

} // namespace
} // namespace Vorn::host
