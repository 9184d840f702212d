/*
 * Waits for a usable social-network token and reports LoginEvent to the application when there is
 * one. Show tests the shared SocialToken and SocialTokenExpiry first and opens the dialog only if
 * they fail; Update then repeats the same test until it passes.
 */
#include "game/screens/FacebookWaitDialog.h"

#include "game/items/drawing/GameStrings.h"

#include "VornAppFramework/app/VornAppBase.h"
#include "VornAppFramework/crash/ProgramStatics.h"

#include <ctime>

namespace Vorn {

namespace {

constexpr int32_t OneFooterButton = 3;
constexpr int32_t DialogY = 100;
constexpr int32_t ScreenWidth = 800;

int64_t NowSeconds()
{
    return static_cast<int64_t>(std::time(nullptr));
}

void ReportLogin(VornAppBase& app)
{
    AppRequest none;
    static_cast<void>(app.AppEvent(FacebookWaitDialog::LoginEvent, none));
}

} // namespace

FacebookWaitDialog::FacebookWaitDialog()
    : SimpleDialog(DialogId, true, GetLocString(StringId::SocialWaitTitle), GetLocString(StringId::SocialWaitText),
                   GetLocString(StringId::ButtonCancel), OneFooterButton)
{
    const int32_t dialogWidth = width;
    Resize((ScreenWidth - dialogWidth) / 2, DialogY, dialogWidth, GetPreferredHeight(dialogWidth));
}

bool FacebookWaitDialog::HasValidLogin(int64_t nowSeconds)
{
    // The comparison is strict: with an expiry of 1000, second 999 still counts as signed in and
    // second 1000 does not.
    return !SocialToken.Empty() && SocialTokenExpiry > nowSeconds;
}

void FacebookWaitDialog::Show(VornAppBase& app)
{
    // A login that is already valid is reported before Show returns, so the caller must be ready
    // for the event at that point.
    if (HasValidLogin(NowSeconds())) {
        ReportLogin(app);
        return;
    }
    app.AddDialog(new FacebookWaitDialog());
}

void FacebookWaitDialog::Update()
{
    SimpleDialog::Update();
    if (gVornApp == nullptr || !HasValidLogin(NowSeconds()))
        return;
    VornAppBase& app = *gVornApp;
    // The dialog is gone after this; nothing of it is touched afterwards.
    app.KillDialog(this);
    ReportLogin(app);
}

} // namespace Vorn
