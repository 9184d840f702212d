/*
 * Carries login and wall-post requests to the platform and reports outcomes as application events
 * through gVornApp. Both requests need a service id, an application and its platform, and answer
 * at once when one is missing.
 */
#include "VornAppFramework/app/SocialLogin.h"

#include "VornAppFramework/app/Platform.h"
#include "VornAppFramework/app/VornAppBase.h"
#include "VornAppFramework/crash/ProgramStatics.h"

namespace Vorn {

namespace {

void RaiseSocialEvent(int code)
{
    // The failure paths also come here when there is no application; the event is then dropped.
    if (gVornApp == nullptr)
        return;
    AppRequest request;
    gVornApp->AppEvent(code, request);
}

} // namespace

void SocialLoadState() {}

void SocialSaveState() {}

void SocialClearState()
{
    SocialToken.Clear();
    SocialFirstName.Clear();
    SocialTokenExpiry = 0;
}

void SocialLogin()
{
    // Comes before the check, so an unavailable login also forgets the old token.
    SocialClearState();
    if (SocialAppId.Empty() || gVornApp == nullptr || !gVornApp->platform) {
        RaiseSocialEvent(SocialEventNotAvailable);
        return;
    }
    gVornApp->platform->SocialLogin();
}

void SocialPostToWall(const SocialPost& post)
{
    if (SocialAppId.Empty() || gVornApp == nullptr || !gVornApp->platform) {
        SocialPostResult(false);
        return;
    }
    gVornApp->platform->SocialPost(post);
}

void SocialPostResult(bool success)
{
    RaiseSocialEvent(success ? SocialEventPostSucceeded : SocialEventPostFailed);
}

} // namespace Vorn
