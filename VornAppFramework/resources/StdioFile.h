#pragma once

#include "VornAppFramework/resources/PFILE.h"

#include <cstdio>
#include <memory>
#include <string>

namespace Vorn {

// A file over a stdio handle. In text mode GetC and GetS drop carriage returns, as the memory
// text files do; Read returns the bytes as stored.
class StdioFile : public PFILE {
public:
    // Opens the file with the stdio mode; null when it cannot be opened or is no regular file (a
    // folder, a FIFO, a device). The file owns the handle and is in text mode unless the mode
    // contains "b" or "B".
    static std::unique_ptr<StdioFile> Open(const std::string& fileName, const char* mode);

    // With ownsFile set, Close and the destructor close the handle; otherwise the caller keeps it.
    StdioFile(std::FILE* file, bool ownsFile, bool textMode);
    ~StdioFile() override;

    int32_t Seek(int32_t offset, int32_t origin) override;
    // -1 when the position does not fit into 31 bits.
    int32_t Tell() override;
    int32_t Read(void* dest, int32_t itemSize, int32_t count) override;
    int32_t GetC() override;
    int32_t UngetC(int32_t c) override;
    char* GetS(char* dest, int32_t length) override;
    bool Eof() override;
    // -1 when already closed; otherwise the handle's close result when owned, else 0.
    int32_t Close() override;

protected:
    // The stdio byte, skipping carriage returns in text mode; -1 at the end.
    int32_t NextStdioByte();

    struct FileCloser {
        void operator()(std::FILE* handle) const { std::fclose(handle); }
    };

    std::FILE* file = nullptr;
    std::unique_ptr<std::FILE, FileCloser> ownedFile;
    bool textMode = false;
};

}  // namespace Vorn
