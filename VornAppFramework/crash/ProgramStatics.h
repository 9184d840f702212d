#pragma once

#include "VornAppFramework/base/DualString.h"

#include <cstdint>
#include <string>

namespace Vorn {

class CrashFilterInstaller;
class HTTPTransfer;

// The crash handler's and the social login's program-wide objects. They live from before the
// program's entry until exit; ProgramStatics.cpp constructs them in this order, with the crash
// handler's installation after the texts and the transfer it uses.
extern std::string CrashTitle;
extern std::string CrashReportText;
extern std::string CrashUserText;
extern std::string CrashDemoFile;
extern HTTPTransfer CrashUploadTransfer;
extern DualString CrashExplanationText;
// Host name or address, optionally ":port". Empty: the upload is not offered. Only a text of
// letters, digits, ".", "-", "_" and one ":port" is accepted as a server (CrashUploadOffered).
extern std::string CrashReportServer;
extern DualString CrashDetailsPromptText;
extern DualString CrashConnectFailedText;
extern CrashFilterInstaller CrashFilterInstance;
extern DualString SocialAppId;
extern DualString SocialToken;
extern DualString SocialFirstName;

// Plain values, set before any code runs.
extern bool CrashShowWindows;
extern bool CrashDemoAvailable;
extern bool CrashUploadEnabled;
extern int64_t SocialTokenExpiry;
extern int32_t SocialLoginCount;

// The order numbers (the rows of the program-wide object table) of the objects above, as their
// construction recorded them; a test reads it.
constexpr int32_t MaxStaticConstructionLog = 64;
struct StaticConstructionLog {
    int32_t count = 0;
    int32_t order[MaxStaticConstructionLog] = {};
};
const StaticConstructionLog& GetStaticConstructionLog();

} // namespace Vorn
