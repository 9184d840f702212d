// A data folder whose fonts are missing or unusable: the first use of the font layer says what is
// missing and where it was looked for, on standard error, and finds no font. The default
// configuration is tried once per process, so every case runs in a child of its own and this
// process never uses the font layer itself.
#include "host/font/Font.h"

#include "tests/support/SourceRoot.h"
#include "tests/support/TestFolders.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace Vorn::host {
namespace {

namespace fs = std::filesystem;

// text as a regular expression that matches exactly it.
std::string Literal(const std::string& text)
{
    std::string pattern;
    for (const char ch : text) {
        if (std::string("\\^$.|?*+()[]{}").find(ch) != std::string::npos)
            pattern += '\\';
        pattern += ch;
    }
    return pattern;
}

struct MissingCase {
    const char* what;
    bool folder;
    bool configuration;
    bool fontFile;
    // What the message names as missing; {fonts} stands for the absolute fonts folder.
    const char* said;
};

std::string Filled(const std::string& text, const std::string& fontsFolder)
{
    std::string filled = text;
    const std::string mark = "{fonts}";
    if (const size_t at = filled.find(mark); at != std::string::npos)
        filled.replace(at, mark.size(), fontsFolder);
    return filled;
}

TEST(FontMissing, TheFirstUseSaysWhatIsMissingAndWhereItWasLookedFor)
{
    GTEST_FLAG_SET(death_test_style, "fast");
    const MissingCase cases[] = {
        { "no fonts folder", false, false, false, "the folder {fonts} is missing" },
        { "no configuration", true, false, true, "{fonts}fonts.conf is missing or cannot be read" },
        { "no font file", true, true, false, "{fonts} holds none of the font files" },
    };
    for (const MissingCase& missing : cases) {
        SCOPED_TRACE(missing.what);
        const test::TempFolder data("vorn-font-missing");
        const std::string fonts = data.path + "fonts/";
        if (missing.folder)
            fs::create_directory(fonts);
        if (missing.configuration)
            fs::copy_file(fs::path(test::SourceRoot()) / "tools/data/fonts.conf", fonts + "fonts.conf");
        if (missing.fontFile)
            fs::copy_file("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", fonts + "DejaVuSans.ttf");

        EXPECT_EXIT(
            {
                const test::WorkingFolderScope inData(data.path);
                FontRequest request;
                request.face = "Arial";
                request.pixelSize = 12;
                FontMatch match;
                std::exit(FindFont(request, match) || SystemFont::Open(request) != nullptr ? 2 : 0);
            },
            testing::ExitedWithCode(0),
            Literal("No fonts: " + Filled(missing.said, fonts) +
                    ". The fonts are read from the folder fonts/ of the data folder " + data.path));
    }
}

} // namespace
} // namespace Vorn::host
