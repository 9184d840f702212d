#pragma once

#include "host/bass24/Bass24.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

// The bytes of a sound file, wherever they come from: memory, a file on disk, or a caller's file
// procedures. Used from one thread at a time.
namespace Vorn::host {

class ByteSource {
public:
    virtual ~ByteSource() = default;
    virtual uint64_t Size() const = 0;
    // Up to size bytes at offset; fewer only at the end or on a read error.
    virtual size_t ReadAt(uint64_t offset, void* dest, size_t size) = 0;
};

// The bytes stay the caller's and must outlive the source.
std::unique_ptr<ByteSource> MakeMemorySource(const uint8_t* data, uint64_t size);
// Reads through another source that the caller keeps.
std::unique_ptr<ByteSource> MakeBorrowedSource(ByteSource& source);
// length bytes of the file from offset on (0: the rest). BassErrorFileOpen when the file cannot be
// opened, BassErrorIllegalParameter when the part lies outside it.
int32_t OpenFileSource(const std::string& path, uint64_t offset, uint64_t length, std::unique_ptr<ByteSource>& source);
// Takes the file: the close procedure runs when the source is destroyed.
std::unique_ptr<ByteSource> MakeProcedureSource(const BassFileProcedures& procedures, void* user);

// Whether the first bytes mark a RIFF WAVE or an Ogg file.
bool StartsLikeWave(ByteSource& source);
bool StartsLikeOgg(ByteSource& source);

} // namespace Vorn::host
