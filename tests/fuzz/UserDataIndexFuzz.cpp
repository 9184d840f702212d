// The user-data store's index from any bytes. Reading must never crash, keep no name that would
// lead out of the user folders, and what it keeps must write back and read again to the same set.
#include "VornAppFramework/app/VornAppBase.h"
#include "VornAppFramework/base/KelException.h"
#include "VornAppFramework/resources/DataSync.h"
#include "VornAppFramework/userdata/UserDataMgr.h"
#include "tests/fuzz/FuzzSupport.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace {

class IndexApp : public Vorn::VornAppBase {
public:
    IndexApp() { registryKey = "Fuzz"; }
    void Shutdown() override { shutdown = true; }
};

IndexApp& TheIndexApp()
{
    static IndexApp app;
    return app;
}

bool LeadsOut(const std::string& name)
{
    if (name.empty() || name[0] == '/' || name[0] == '\\' || name.find('\0') != std::string::npos)
        return true;
    const std::string wrapped = "/" + name + "/";
    for (const char* climb : { "/../", "\\../", "/..\\", "\\..\\" }) {
        if (wrapped.find(climb) != std::string::npos)
            return true;
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Vorn::UserDataMgr read(&TheIndexApp());
    Vorn::DataSync reader;
    reader.InitReadBytes(data, static_cast<int>(size), false);
    try {
        read.SyncIndex(reader);
    } catch (const Vorn::KelException&) {
        Vorn::fuzz::Check(read.GetRecordedNames().empty());
        return 0;
    }
    for (const std::string& name : read.GetRecordedNames())
        Vorn::fuzz::Check(!LeadsOut(name));
    Vorn::DataSync writer;
    writer.InitWrite(1024);
    read.SyncIndex(writer);
    const std::vector<uint8_t> written(writer.GetDataPtr(), writer.GetDataPtr() + writer.GetDataLen());
    Vorn::UserDataMgr reread(&TheIndexApp());
    Vorn::DataSync again;
    again.InitReadVector(written);
    reread.SyncIndex(again);
    Vorn::fuzz::Check(reread.GetRecordedNames() == read.GetRecordedNames());
    return 0;
}
