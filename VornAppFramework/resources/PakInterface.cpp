/*
 * Holds the one installed archive and the default way to read a whole file, which opens it, asks
 * its size and reads it in one call.
 */
#include "VornAppFramework/resources/PakInterface.h"

#include "VornAppFramework/resources/PFILE.h"

namespace Vorn {

namespace {

std::unique_ptr<PakInterface> installedPak;

}  // namespace

int64_t PakInterface::ReadWhole(const std::string& fileName, void* dest, size_t capacity)
{
    const std::unique_ptr<PFILE> file = FOpen(fileName, "rb", false);
    return ReadWholeOpenFile(file.get(), dest, capacity);
}

int64_t ReadWholeOpenFile(PFILE* file, void* dest, size_t capacity)
{
    if (file == nullptr)
        return -1;
    const int32_t size = file->GetSize();
    if (size < 0)
        return -1;
    // An empty file returns 0 here without a read, so dest may be null when capacity is 0.
    if (static_cast<size_t>(size) > capacity || size == 0)
        return size;
    return file->Read(dest, 1, size) == size ? size : -1;
}

void SetPakInterface(std::unique_ptr<PakInterface> pak)
{
    installedPak = std::move(pak);
}

PakInterface* GetPakInterface()
{
    return installedPak.get();
}

}  // namespace Vorn
