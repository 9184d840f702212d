/*
 * Checks which events the social login code sends to the app and what it keeps of the login state.
 * The app class here records event codes, and the tests compare that list. The login state lives
 * in globals shared by the tests, so a test that fills them has to put back what the code under
 * test leaves set.
 */
#include "VornAppFramework/app/SocialLogin.h"

#include "VornAppFramework/app/VornAppBase.h"
#include "VornAppFramework/crash/ProgramStatics.h"
#include "host/settings/Settings.h"

#include <gtest/gtest.h>

#include <vector>

namespace Vorn {
namespace {

class EventApp : public VornAppBase {
public:
    EventApp() { registryKey = "Tests\\Social"; }
    int AppEvent(int code, AppRequest& request) override
    {
        // Checking the request here covers the events of all the tests that use this app: they
        // must carry no value, pointer or text.
        events.push_back(code);
        EXPECT_EQ(request.value, 0);
        EXPECT_EQ(request.ptr, nullptr);
        EXPECT_TRUE(request.text.Empty());
        return VornAppBase::AppEvent(code, request);
    }
    void Shutdown() override { shutdown = true; }
    std::vector<int> events;
};

void SetLoggedIn()
{
    SocialToken = "token-secret";
    SocialFirstName = "Ada";
    SocialTokenExpiry = 1234;
    SocialLoginCount = 3;
}

TEST(SocialLogin, WithoutAServiceIdLoginForgetsTheOldLoginAndIsNotAvailable)
{
    EventApp app;
    SetLoggedIn();
    SocialLogin();
    EXPECT_EQ(app.events, std::vector<int> { SocialEventNotAvailable });
    EXPECT_TRUE(SocialToken.Empty());
    EXPECT_TRUE(SocialFirstName.Empty());
    EXPECT_EQ(SocialTokenExpiry, 0);
    EXPECT_EQ(SocialLoginCount, 3);
    // The count outlives the failed login by design of the check above, so it is reset by hand for
    // the tests that follow.
    SocialLoginCount = 0;
}

TEST(SocialLogin, WithoutAServiceIdAPostFailsAtOnce)
{
    EventApp app;
    SocialPost post;
    post.text1 = "Trophy";
    SocialPostToWall(post);
    // The result call reports success by itself, even though the post before it has already
    // failed.
    SocialPostResult(true);
    EXPECT_EQ(app.events, (std::vector<int> { SocialEventPostFailed, SocialEventPostSucceeded }));
}

TEST(SocialLogin, TheLoginStateNeverReachesOrComesFromTheSettings)
{
    host::MemorySettingsStore store;
    auto scope = host::InstallSettingsStore(store);
    EventApp app;
    const uint8_t oldToken[] = { 'o', 'l', 'd' };
    ASSERT_TRUE(app.RegistryWrite("fb_authtoken", 3, oldToken, sizeof oldToken));
    // Even with a service id set, nothing is written or read.
    SocialAppId = "12345";
    SetLoggedIn();
    // Saving, clearing and then loading would bring the token back if either side touched the
    // settings. The old stored token would show up as well if loading read it.
    SocialSaveState();
    SocialClearState();
    SocialLoadState();
    SocialAppId.Clear();

    EXPECT_TRUE(SocialToken.Empty());
    EXPECT_TRUE(SocialFirstName.Empty());
    uint8_t value[16] = {};
    uint32_t type = 0;
    uint32_t length = sizeof value;
    ASSERT_TRUE(app.RegistryRead("fb_authtoken", type, value, length));
    EXPECT_EQ(length, 3u);
    EXPECT_EQ(value[0], 'o');
    for (const char* name : { "fb_authexp", "fb_firstname", "fb_logincount" }) {
        // The length goes in as the buffer size and comes out as the data size, so it is set again
        // before each read.
        length = sizeof value;
        EXPECT_FALSE(app.RegistryRead(name, type, value, length)) << name;
    }
    SocialLoginCount = 0;
}

} // namespace
} // namespace Vorn
