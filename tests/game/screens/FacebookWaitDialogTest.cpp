// The social sign-in wait: open while no valid login exists, gone (and the application told) as
// soon as one does.
#include "game/screens/FacebookWaitDialog.h"

#include "VornAppFramework/crash/ProgramStatics.h"
#include "tests/VornAppFramework/widgets/DialogTestSupport.h"

#include <gtest/gtest.h>

#include <ctime>
#include <vector>

namespace Vorn {
namespace {

// Checks the login wait with three helpers: an application that notes each event code before
// handing it on, a guard that sets the global token and expiry, and a skin that gives dialogs a
// known width. The first test puts fixed times to the login rule. The second shows the dialog with
// and without a login and calls Update itself in place of a running application.
class EventApp : public VornAppBase {
public:
    int AppEvent(int code, AppRequest& request) override
    {
        events.push_back(code);
        return VornAppBase::AppEvent(code, request);
    }
    std::vector<int> events;
};

// The sign-in state for the test's scope.
struct LoginState {
    LoginState(const char* token, int64_t expiry)
    {
        SocialToken = DualString(token);
        SocialTokenExpiry = expiry;
    }
    // Clears the login instead of putting back an earlier one, so these scopes must not be nested.
    ~LoginState()
    {
        SocialToken = DualString();
        SocialTokenExpiry = 0;
    }
};

TEST(FacebookWaitDialog, ALoginIsValidWithATokenThatHasNotExpired)
{
    struct Row {
        const char* name;
        const char* token;
        int64_t expiry;
        bool valid;
    };
    // The expiry must lie strictly after the time given: at 1000 an expiry of 1000 is refused and
    // 1001 accepted.
    static const Row rows[] = {
        { "no token", "", 2000, false },
        { "expired", "abc", 999, false },
        { "expires now", "abc", 1000, false },
        { "valid", "abc", 1001, true },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const LoginState state(row.token, row.expiry);
        EXPECT_EQ(FacebookWaitDialog::HasValidLogin(1000), row.valid);
    }
}

// Dialogs 300 wide, as a skin that fits them to their header makes them.
class WideSkin final : public test::TestSkin {
public:
    void InitDialog(SimpleDialog* shown) override { shown->Resize(0, 0, 300, shown->height); }
};

TEST(FacebookWaitDialog, ShowReportsAValidLoginAtOnceAndOtherwiseWaitsForIt)
{
    const test::SkinScope skinScope(new WideSkin);
    // Show and Update are given no time, so the expiry lies an hour past the real clock.
    const int64_t later = static_cast<int64_t>(std::time(nullptr)) + 3600;
    {
        EventApp app;
        const LoginState state("abc", later);
        FacebookWaitDialog::Show(app);
        EXPECT_EQ(app.events, std::vector<int> { FacebookWaitDialog::LoginEvent });
        EXPECT_EQ(app.GetDialog(FacebookWaitDialog::DialogId), nullptr);
    }
    EventApp app;
    FacebookWaitDialog::Show(app);
    Dialog* dialog = app.GetDialog(FacebookWaitDialog::DialogId);
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->IsModal());
    EXPECT_EQ(dialog->y, 100);
    EXPECT_EQ(dialog->width, 300);
    // With a width of 300 this puts the middle of the dialog at 250 + 150 = 400.
    EXPECT_EQ(dialog->x, 250);
    EXPECT_GT(dialog->height, 0);
    dialog->Update();
    EXPECT_TRUE(app.events.empty());
    EXPECT_NE(app.GetDialog(FacebookWaitDialog::DialogId), nullptr);

    // Made only now, so that the first Update ran without a login and had to leave the dialog
    // open.
    const LoginState state("abc", later);
    dialog->Update();
    EXPECT_EQ(app.events, std::vector<int> { FacebookWaitDialog::LoginEvent });
    EXPECT_EQ(app.GetDialog(FacebookWaitDialog::DialogId), nullptr);
    app.ProcessDelayedDeletes();
}

} // namespace
} // namespace Vorn
