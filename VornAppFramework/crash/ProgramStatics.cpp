#include "VornAppFramework/crash/ProgramStatics.h"

#include "VornAppFramework/crash/CrashHandler.h"
#include "VornAppFramework/crash/HTTPTransfer.h"

namespace Vorn {

namespace {

// Constant-initialised, so it is ready before the first object below records itself.
StaticConstructionLog ConstructionLog;

void LogConstruction(int32_t order)
{
    if (ConstructionLog.count < MaxStaticConstructionLog)
        ConstructionLog.order[ConstructionLog.count++] = order;
}

// Gives the object its initial value and records its row; the object keeps its own type.
template <class T, class... Args>
T Constructed(int32_t order, Args&&... args)
{
    LogConstruction(order);
    return T(static_cast<Args&&>(args)...);
}

} // namespace

bool CrashShowWindows = true;
bool CrashDemoAvailable = false;
bool CrashUploadEnabled = true;
int64_t SocialTokenExpiry = 0;
int32_t SocialLoginCount = 0;

// One translation unit keeps the order: C++ constructs the objects of a unit as they are defined.
// The rows of the other subsystems (colours, folders, the random generator, button texts, ...)
// are constant-initialised or depend on nothing here.
std::string CrashTitle = Constructed<std::string>(6);
std::string CrashReportText = Constructed<std::string>(7);
std::string CrashUserText = Constructed<std::string>(8);
std::string CrashDemoFile = Constructed<std::string>(9);
HTTPTransfer CrashUploadTransfer = Constructed<HTTPTransfer>(10);
DualString CrashExplanationText = Constructed<DualString>(11, "An unexpected error has occured!");
std::string CrashReportServer = Constructed<std::string>(12);
DualString CrashDetailsPromptText =
    Constructed<DualString>(13, "Please help out by providing as much information as you can about this crash.");
DualString CrashConnectFailedText = Constructed<DualString>(14, "Failed to connect to server.");
CrashFilterInstaller CrashFilterInstance = Constructed<CrashFilterInstaller>(26);
DualString SocialAppId = Constructed<DualString>(32);
DualString SocialToken = Constructed<DualString>(33);
DualString SocialFirstName = Constructed<DualString>(34);

const StaticConstructionLog& GetStaticConstructionLog()
{
    return ConstructionLog;
}

} // namespace Vorn
