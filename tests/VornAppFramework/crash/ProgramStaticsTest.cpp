/*
 * Checks the state that the crash and login globals have at start-up. The construction log is read
 * for the order in which the statics were built, and the globals themselves for their first
 * values. They are shared by the whole process, so a test that changes one and runs earlier would
 * make these checks fail.
 */
#include "VornAppFramework/crash/ProgramStatics.h"

#include "VornAppFramework/crash/HTTPTransfer.h"

#include <gtest/gtest.h>

#include <vector>

namespace Vorn {
namespace {

TEST(ProgramStatics, AreConstructedInTheirTableOrderBeforeTheProgramRuns)
{
    const StaticConstructionLog& log = GetStaticConstructionLog();
    // Only the first count entries of the log are filled; comparing whole vectors makes an extra,
    // missing or swapped static fail alike.
    const std::vector<int32_t> constructed(log.order, log.order + log.count);
    // The crash texts and the upload transfer, the crash handler's installation, the social login.
    const std::vector<int32_t> expected { 6, 7, 8, 9, 10, 11, 12, 13, 14, 26, 32, 33, 34 };
    EXPECT_EQ(constructed, expected);
}

TEST(ProgramStatics, HoldTheirInitialValues)
{
    EXPECT_TRUE(CrashTitle.empty());
    EXPECT_TRUE(CrashReportText.empty());
    EXPECT_TRUE(CrashUserText.empty());
    EXPECT_TRUE(CrashDemoFile.empty());
    EXPECT_TRUE(CrashReportServer.empty());
    // The first transfer of the process.
    EXPECT_EQ(CrashUploadTransfer.transferId, 1);
    EXPECT_EQ(CrashUploadTransfer.GetResult(), HTTPTransfer::Idle);
    EXPECT_TRUE(CrashExplanationText == "An unexpected error has occured!");
    EXPECT_TRUE(CrashDetailsPromptText ==
                "Please help out by providing as much information as you can about this crash.");
    EXPECT_TRUE(CrashConnectFailedText == "Failed to connect to server.");
    EXPECT_TRUE(CrashShowWindows);
    EXPECT_FALSE(CrashDemoAvailable);
    EXPECT_TRUE(CrashUploadEnabled);
    EXPECT_TRUE(SocialAppId.Empty());
    EXPECT_TRUE(SocialToken.Empty());
    EXPECT_TRUE(SocialFirstName.Empty());
    EXPECT_EQ(SocialTokenExpiry, 0);
    EXPECT_EQ(SocialLoginCount, 0);
}

} // namespace
} // namespace Vorn
