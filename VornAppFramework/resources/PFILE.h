#pragma once

#include <cstdint>

namespace Vorn {

class MemFile;

// An open file with stdio-like operations, read from the disk, a window of a disk file or a
// memory block. Opened by a factory or a pak and released with PakClose (or by deleting it).
// Text mode (any mode without "b" or "B") drops carriage returns in GetC and GetS, never in Read.
// Every operation is safe on a closed file: it reads nothing and reports the end or an error.
class PFILE {
public:
    PFILE() = default;
    PFILE(const PFILE&) = delete;
    PFILE& operator=(const PFILE&) = delete;
    // Closes the file when it is still open.
    virtual ~PFILE() = default;

    // Origin 0 from the start, 1 from the current position, 2 from the end; 0 on success.
    virtual int32_t Seek(int32_t offset, int32_t origin) = 0;
    // The current position, -1 when it cannot be told.
    virtual int32_t Tell() = 0;
    // Reads whole items into dest; returns how many. An item size or count of 0 or less reads nothing.
    virtual int32_t Read(void* dest, int32_t itemSize, int32_t count) = 0;
    // The next byte 0..255, or -1 at the end.
    virtual int32_t GetC() = 0;
    // Steps back one byte; returns c.
    virtual int32_t UngetC(int32_t c) = 0;
    // One line, its line feed included, at most length - 1 characters, NUL-terminated; null at the
    // end, or when dest is null or length is 0 or less (dest is then not written). A length of 1
    // gives an empty string.
    virtual char* GetS(char* dest, int32_t length) = 0;
    // True at or past the end.
    virtual bool Eof() = 0;
    // 0 on success, -1 when already closed.
    virtual int32_t Close() = 0;
    // The object itself when it is a plain memory file, so that a reader can use its block directly.
    virtual MemFile* AsMemFile();
    // The size in bytes, found by seeking to the end and back.
    virtual int32_t GetSize();

protected:
    // GetS built on GetC, so that it drops whatever GetC drops and stops where GetC stops.
    char* ReadLineByChars(char* dest, int32_t length);
};

// True when the open mode asks for binary: it contains "b" or "B". A null mode is text.
bool IsBinaryMode(const char* mode);

}  // namespace Vorn
