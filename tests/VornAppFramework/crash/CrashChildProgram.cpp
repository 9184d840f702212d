// A program on the framework that the crash test starts with "-record -crash": it records a demo
// and then faults in its first update. "-reportserver=host:port" sets the report server.
#include "VornAppFramework/app/VornAppBase.h"
#include "VornAppFramework/crash/ProgramStatics.h"

#include <memory>
#include <string>

namespace {

class CrashChildApp : public Vorn::VornAppBase {
public:
    CrashChildApp()
    {
        companyName = "QuorvaneTests";
        productName = "CrashChild";
        versionString = "9.8.7";
        width = 160;
        height = 120;
    }

    void HandleCommandOption(const std::string& key, const std::string& value) override
    {
        if (key == "-reportserver")
            Vorn::CrashReportServer = value;
        else
            VornAppBase::HandleCommandOption(key, value);
    }
};

} // namespace

int main()
{
    return Vorn::VornAppBase::RunProgram([]() -> std::unique_ptr<Vorn::VornAppBase> {
        return std::make_unique<CrashChildApp>();
    });
}
