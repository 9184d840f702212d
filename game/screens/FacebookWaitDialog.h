#pragma once

#include "VornAppFramework/widgets/SimpleDialog.h"

#include <cstdint>

namespace Vorn {

class VornAppBase;

// The wait for the social-network sign-in (dialog 22): "please wait" with one button, which
// closes itself and tells the application (event LoginEvent) as soon as a valid login exists.
class FacebookWaitDialog : public SimpleDialog {
public:
    static constexpr int DialogId = 22;
    static constexpr int LoginEvent = 10000;

    FacebookWaitDialog();

    void Update() override;

    // With a valid login the application hears of it at once; otherwise the wait dialog opens.
    static void Show(VornAppBase& app);
    // A sign-in token that has not expired (expiry in seconds since 1970).
    static bool HasValidLogin(int64_t nowSeconds);
};

} // namespace Vorn
