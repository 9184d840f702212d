/*
 * Serves PFILE calls from a stdio handle, which itself carries the read position. The handle is
 * kept in two pointers: the methods test and use file, while ownedFile is set only when the handle
 * must be closed here. Close clears file, and from then on the other calls give their failure or
 * end answers.
 */
#include "VornAppFramework/resources/StdioFile.h"

#include "host/fs/Fs.h"

#include <cstdint>

namespace Vorn {

std::unique_ptr<StdioFile> StdioFile::Open(const std::string& fileName, const char* mode)
{
    if (mode == nullptr)
        return nullptr;
    std::FILE* handle = host::OpenFile(fileName, mode);
    if (handle == nullptr)
        return nullptr;
    return std::make_unique<StdioFile>(handle, true, !IsBinaryMode(mode));
}

StdioFile::StdioFile(std::FILE* handle, bool ownsFile, bool text)
    : file(handle)
    , ownedFile(ownsFile ? handle : nullptr)
    , textMode(text)
{
}

StdioFile::~StdioFile() = default;

int32_t StdioFile::Seek(int32_t offset, int32_t origin)
{
    if (file == nullptr)
        return -1;
    switch (origin) {
    case 0:
        return std::fseek(file, offset, SEEK_SET);
    case 1:
        return std::fseek(file, offset, SEEK_CUR);
    case 2:
        return std::fseek(file, offset, SEEK_END);
    default:
        return -1;
    }
}

int32_t StdioFile::Tell()
{
    if (file == nullptr)
        return -1;
    const long position = std::ftell(file);
    // Where long has 64 bits, a position of 2147483648 would turn negative in the cast below, so
    // it is refused here.
    if (position < 0 || position > INT32_MAX)
        return -1;
    return static_cast<int32_t>(position);
}

int32_t StdioFile::Read(void* dest, int32_t itemSize, int32_t count)
{
    if (file == nullptr || dest == nullptr || itemSize <= 0 || count <= 0)
        return 0;
    return static_cast<int32_t>(std::fread(dest, static_cast<size_t>(itemSize), static_cast<size_t>(count), file));
}

int32_t StdioFile::NextStdioByte()
{
    int c = std::fgetc(file);
    // Every carriage return is dropped, not just one before a line feed: "a\r\r\nb" reads as
    // "a\nb".
    while (textMode && c == '\r')
        c = std::fgetc(file);
    return c == EOF ? -1 : c;
}

int32_t StdioFile::GetC()
{
    if (file == nullptr)
        return -1;
    return NextStdioByte();
}

int32_t StdioFile::UngetC(int32_t c)
{
    if (file == nullptr)
        return -1;
    return std::ungetc(c, file);
}

char* StdioFile::GetS(char* dest, int32_t length)
{
    if (file == nullptr)
        return nullptr;
    // fgets would leave the carriage returns in the line, so it serves binary mode only.
    if (textMode)
        return ReadLineByChars(dest, length);
    if (dest == nullptr || length <= 0)
        return nullptr;
    return std::fgets(dest, length, file);
}

bool StdioFile::Eof()
{
    // feof turns true only after a read has run into the end; having read the last byte is not
    // enough.
    return file == nullptr || std::feof(file) != 0;
}

int32_t StdioFile::Close()
{
    if (file == nullptr)
        return -1;
    // Cleared even when the handle is not owned, so that a second Close answers -1. The release
    // below keeps the destructor from closing the handle again.
    file = nullptr;
    if (ownedFile == nullptr)
        return 0;
    return std::fclose(ownedFile.release());
}

}  // namespace Vorn
