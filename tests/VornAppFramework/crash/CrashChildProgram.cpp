// A program on the framework that the crash test starts with "-record -crash": it records a demo
// and then faults in its first update. "-reportserver=host:port" sets the report server.
// "-overflowworker" instead starts a thread through the framework whose recursion overflows its
// stack, and waits for it.
#include "VornAppFramework/app/VornAppBase.h"
#include "VornAppFramework/crash/ProgramStatics.h"
#include "host/thread/Thread.h"

#include <cstdint>
#include <memory>
#include <string>

namespace {

// Never reached; a limit the compiler cannot see through keeps the recursion from being proven
// endless.
volatile uint64_t RecursionLimit = UINT64_MAX;

[[gnu::noinline]] uint64_t RecurseWithoutEnd(uint64_t depth)
{
    volatile char frame[512];
    frame[0] = static_cast<char>(depth);
    if (depth == RecursionLimit)
        return 0;
    return RecurseWithoutEnd(depth + 1) + static_cast<uint64_t>(frame[0]);
}

uint32_t OverflowStack(void*)
{
    return static_cast<uint32_t>(RecurseWithoutEnd(0));
}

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
        Vorn::host::ThreadHandle worker = CreateThread(&OverflowStack, nullptr);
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
