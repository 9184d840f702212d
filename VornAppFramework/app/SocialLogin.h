#pragma once

#include "VornAppFramework/base/DualString.h"

namespace Vorn {

// One post to the player's wall on the social service; what the texts mean to the service is the
// platform's business (the game fills texts 1, 4 and 5).
class SocialPost {
public:
    DualString text1;
    DualString text2;
    DualString text3;
    DualString text4;
    DualString text5;
};

// The application events the social requests raise (with an empty AppRequest).
constexpr int SocialEventNotAvailable = 8;
constexpr int SocialEventPostSucceeded = 9;
constexpr int SocialEventPostFailed = 10;

// The login state (SocialAppId, SocialToken, SocialTokenExpiry, SocialFirstName,
// SocialLoginCount; ProgramStatics.h) lives for one run only: an access token is a secret, so it
// is never written to the settings or read from them, and the settings values the service once
// used are left as they are. Load and save therefore change nothing.
void SocialLoadState();
void SocialSaveState();
// Forgets the token, its expiry and the first name.
void SocialClearState();
// Forgets the old login, then raises SocialEventNotAvailable at once when no service id is set;
// otherwise asks the platform to log in.
void SocialLogin();
// With no service id set the post fails at once (SocialPostResult(false)); otherwise the platform
// posts it.
void SocialPostToWall(const SocialPost& post);
// Raises SocialEventPostSucceeded or SocialEventPostFailed.
void SocialPostResult(bool success);

} // namespace Vorn
