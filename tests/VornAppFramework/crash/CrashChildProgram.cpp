// A program on the framework that the crash test starts with "-record -crash": it records a demo
// and then faults in its first update. "-reportserver=host:port" sets the report server.
// "-overflowworker" instead starts a thread through the framework whose recursion overflows its
// stack, and waits for it. "-quitthencrash" leaves a quit request (what SIGTERM makes) in the event
// queue and then faults in its first update: the crash windows take the request as their close
// button. The program stays in the folder it was started in, where the test puts the fonts.
#include "VornAppFramework/app/VornAppBase.h"
#include "VornAppFramework/crash/CrashHandler.h"
#include "VornAppFramework/crash/ProgramStatics.h"
#include "host/thread/Thread.h"
#include "tests/host/thread/RunawayRecursion.h"

#include <SDL.h>
#include <unistd.h>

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
        else if (key == "-quitthencrash")
            quitThenCrash = true;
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

    bool SkipChangeDir(const std::string& /*folder*/) override { return true; }

    void UpdateFrames() override
    {
        VornAppBase::UpdateFrames();
        if (!quitThenCrash)
            return;
        // Should the windows wait for a player after all, the test still ends.
        alarm(120);
        SDL_Event quit {};
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);
        Vorn::RaiseDeveloperCrash();
    }

private:
    bool overflowWorker = false;
    bool quitThenCrash = false;
};

} // namespace

int main()
{
    return Vorn::VornAppBase::RunProgram([]() -> std::unique_ptr<Vorn::VornAppBase> {
        return std::make_unique<CrashChildApp>();
    });
}
