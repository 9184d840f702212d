#pragma once

#include "VornAppFramework/resources/PFILE.h"

#include <cstdint>
#include <memory>

namespace Vorn {

// A file over a memory block, in binary mode. The block is either owned (allocated with
// new uint8_t[], freed by Close) or borrowed, in which case it must outlive the file.
class MemFile : public PFILE {
public:
    // A MemFile for a binary mode, else a MemFileAscii. With ownsData set the file takes the block
    // over at once (it must come from new uint8_t[]). A negative size or a null block gives an
    // empty file.
    static std::unique_ptr<MemFile> Create(const uint8_t* data, int32_t size, const char* mode, bool ownsData);

    MemFile(const uint8_t* data, int32_t size, bool ownsData);
    ~MemFile() override;

    // Seeks clamp the position to 0..size and always succeed.
    int32_t Seek(int32_t offset, int32_t origin) override;
    int32_t Tell() override;
    int32_t Read(void* dest, int32_t itemSize, int32_t count) override;
    int32_t GetC() override;
    // Never steps below 0; the block is not changed.
    int32_t UngetC(int32_t c) override;
    char* GetS(char* dest, int32_t length) override;
    bool Eof() override;
    // Frees the block when owned.
    int32_t Close() override;
    MemFile* AsMemFile() override;
    int32_t GetSize() override;

    bool OwnsData() const { return ownedData != nullptr; }
    // Hands an owned block over to the caller and leaves the file closed, so that it can never
    // read the block after its new owner frees it. A borrowed block gives null and the file stays open.
    std::unique_ptr<uint8_t[]> TakeOwnedData();

protected:
    // The next byte, skipping carriage returns when asked; -1 at the end.
    int32_t NextByte(bool skipCarriageReturns);

    const uint8_t* data = nullptr;
    std::unique_ptr<uint8_t[]> ownedData;
    int32_t position = 0;
    int32_t size = 0;
};

// A memory file in text mode: GetC and GetS drop carriage returns, Read keeps them.
class MemFileAscii : public MemFile {
public:
    using MemFile::MemFile;

    // GetS reads through GetC, so it drops carriage returns too (they do not count against the length).
    int32_t GetC() override;
};

}  // namespace Vorn
