/*
 * Checks that ExpectPins stays silent when pins hold and otherwise gathers the pins that differ
 * into one non-fatal failure. The test writes a tiny PNG to a temp folder, runs each case's pins
 * against it with gtest's failure reporting intercepted, then searches the captured message for
 * the expected lines.
 */
#include "tests/support/ShotPins.h"

#include "VornAppFramework/resources/ImageLib.h"
#include "tests/support/TestFolders.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace Vorn::test {
namespace {

// A two-pixel shot, and its hashes worked out by hand: FNV-1a over the bytes of the width, the
// height and each pixel's colour, each a little-endian 32-bit word.
constexpr uint64_t WholeHash = 0xbe39c95b0c9ed100ull;
// The area is hashed with its own size, so the words mixed in are 1, 1 and 0x405060.
constexpr uint64_t RightPixelHash = 0xa3599b1e9c5ff493ull;

// Returns void because ASSERT_TRUE leaves the function with a plain return; the caller needs
// ASSERT_NO_FATAL_FAILURE to stop as well.
void WriteTwoPixelShot(const std::string& path)
{
    uint32_t pixels[] = { 0xFF102030u, 0xFF405060u };
    ImageLib::Image picture(pixels, 2, 1, false);
    ASSERT_TRUE(ImageLib::WritePNG(path, picture)) << path;
}

TEST(ShotPins, EveryPinThatDiffersIsNamedInOneFailure)
{
    const TempFolder folder("vorn-shot-pins");
    ASSERT_NO_FATAL_FAILURE(WriteTwoPixelShot(folder.path + "flat.png"));
    const std::string flat = folder.path + "flat.png";
    const std::string gone = folder.path + "gone.png";
    struct Case {
        const char* name;
        std::vector<ShotPin> pins;
        // The lines of the one failure; none when the pins hold.
        std::vector<std::string> reported;
    };
    // In the last case Rect(1, 0, 2, 1) ends at column 1 + 2 = 3, past the width of 2, so its hash
    // is 0. The missing shot also gives 0, which fails even a pin of 0.
    const Case cases[] = {
        { "the whole shot and an area of it as pinned",
          { { "flat", WholeHash }, { "flat", Rect(1, 0, 1, 1), RightPixelHash } },
          {} },
        { "a shot only written, not pinned", { { "flat", 0 } }, {} },
        { "every moved or missing look, the held ones left out",
          { { "flat", 0x1 },
            { "flat", Rect(1, 0, 1, 1), RightPixelHash },
            { "gone", 0x2 },
            { "flat", Rect(1, 0, 2, 1), 0x3 },
            { "gone", 0 } },
          { "4 of 5 pinned looks differ:",
            "\n  flat: expected 0x0000000000000001, got 0xbe39c95b0c9ed100: " + flat,
            "\n  gone: expected 0x0000000000000002, got no picture of that size: " + gone,
            "\n  flat at (1, 0, 2, 1): expected 0x0000000000000003, got no picture of that size: " + flat,
            "\n  gone: written for people to look at, got no picture of that size: " + gone } },
    };
    for (const Case& pinCase : cases) {
        SCOPED_TRACE(pinCase.name);
        testing::TestPartResultArray failures;
        {
            // Real reporting resumes when this scope closes, so the checks below must stay outside
            // it.
            const testing::ScopedFakeTestPartResultReporter reporter(
                testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
            ExpectPins(folder.path, pinCase.pins);
        }
        if (pinCase.reported.empty()) {
            EXPECT_EQ(failures.size(), 0);
            continue;
        }
        // Fatal, because reading result 0 from an empty array would abort the program.
        ASSERT_EQ(failures.size(), 1);
        const std::string message = failures.GetTestPartResult(0).message();
        EXPECT_FALSE(failures.GetTestPartResult(0).fatally_failed()) << "the test goes on to its other checks";
        for (const std::string& line : pinCase.reported)
            EXPECT_NE(message.find(line), std::string::npos) << line << "\nin:\n" << message;
        // The right pixel's pin holds, so its area must not be named.
        EXPECT_EQ(message.find("(1, 0, 1, 1)"), std::string::npos) << message;
    }
}

} // namespace
} // namespace Vorn::test
