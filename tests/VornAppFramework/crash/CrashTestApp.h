#pragma once

#include "VornAppFramework/app/VornAppBase.h"

namespace Vorn::test {

// An application object without window or loop, for the crash windows and the upload: it names
// the product and version the upload sends.
class CrashTestApp : public VornAppBase {
public:
    CrashTestApp()
    {
        productName = "Quorvane 2";
        versionString = "2.0.1";
    }
    void Shutdown() override { shutdown = true; }
};

} // namespace Vorn::test
