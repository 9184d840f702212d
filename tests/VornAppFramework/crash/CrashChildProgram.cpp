// A program on the framework that the crash test starts with "-record -crash": it records a demo
// and then faults in its first update. "-reportserver=host:port" sets the report server.
// "-overflowworker" instead starts a thread through the framework whose recursion overflows its
// stack, and waits for it.
#include "VornAppFramework/app/VornAppBase.h"
#include "VornAppFramework/crash/ProgramStatics.h"
#include "host/thread/Thread.h"
#include "tests/host/thread/RunawayRecursion.h"

#include <cstdint>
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
        else if (key == "-overflowworker")
            overflowWorker = true;
        else
            VornAppBase::HandleCommandOption(key, value);
    }

    void Init() override
    {
        VornAppBase::Init();
        if (!overflowWorker)
            return;
        Vorn::host::ThreadHandle worker = CreateThread(&Vorn::test::OverflowStack, nullptr);
        Vorn::host::WaitAndCloseThread(worker);
    }

private:
    bool overflowWorker = false;
};

} // namespace

int main()
{
    return Vorn::VornAppBase::RunProgram([]() -> std::unique_ptr<Vorn::VornAppBase> {
        return std::make_unique<CrashChildApp>();
    });
}
