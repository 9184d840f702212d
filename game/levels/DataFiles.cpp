/*
 * Sends a data file read straight to ReadFileToBuffer and offers one shared plain reader, created
 * on its first use.
 */
#include "game/levels/DataFiles.h"

#include "VornAppFramework/resources/FileLayer.h"

namespace Vorn {

bool DataFiles::ReadDataFile(const std::string& path, Buffer& out)
{
    return ReadFileToBuffer(path, out);
}

namespace {

class PlainFiles final : public DataFiles {
public:
    virtual ~PlainFiles() = default;
};

} // namespace

DataFiles& PlainDataFiles()
{
    static PlainFiles plain;
    return plain;
}

} // namespace Vorn
