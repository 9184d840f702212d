/*
 * Gives decoders one way to read a sound's bytes by offset, whichever of four kinds of storage
 * holds them. The factory functions at the end build the sources and hand them out as ByteSource.
 * The sources with a size of their own cut a read at the end and return 0 past it, so callers
 * detect trouble by comparing the count returned with the count asked for. The mark checks at the
 * bottom use this too: a source too short to hold a mark simply does not match.
 */
#include "host/bass24/ByteSource.h"

#include "host/fs/Fs.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace Vorn::host {

namespace {

class MemorySource final : public ByteSource {
public:
    MemorySource(const uint8_t* bytes, uint64_t count)
        : data(bytes)
        , size(count)
    {
    }
    uint64_t Size() const override { return size; }
    size_t ReadAt(uint64_t offset, void* dest, size_t count) override
    {
        // Tested first so that size - offset below cannot wrap. With size 100 and offset 90, a
        // request for 64 bytes then copies 10.
        if (offset >= size)
            return 0;
        const size_t taken = static_cast<size_t>(std::min<uint64_t>(count, size - offset));
        std::memcpy(dest, data + offset, taken);
        return taken;
    }

private:
    const uint8_t* data = nullptr;
    uint64_t size = 0;
};

// Lets an owner of a unique_ptr, such as a decoder, be destroyed without taking the caller's
// source with it.
class BorrowedSource final : public ByteSource {
public:
    explicit BorrowedSource(ByteSource& inner)
        : source(inner)
    {
    }
    uint64_t Size() const override { return source.Size(); }
    size_t ReadAt(uint64_t offset, void* dest, size_t count) override { return source.ReadAt(offset, dest, count); }

private:
    ByteSource& source;
};

class FileSource final : public ByteSource {
public:
    uint64_t Size() const override { return size; }
    size_t ReadAt(uint64_t offset, void* dest, size_t count) override
    {
        if (offset >= size)
            return 0;
        const size_t taken = static_cast<size_t>(std::min<uint64_t>(count, size - offset));
        // A failed file read counts as 0 bytes, not as a part read. Offsets are relative to start,
        // so a sound embedded in a larger file still begins at 0.
        return file.ReadAt(start + offset, dest, taken) ? taken : 0;
    }

    ReadOnlyFile file;
    uint64_t start = 0;
    uint64_t size = 0;
};

// The members are declared in the order the constructor needs them, since size is obtained by
// calling through procedures with user. Copying is deleted because each copy would run the close
// procedure again.
class ProcedureSource final : public ByteSource {
public:
    ProcedureSource(const BassFileProcedures& fileProcedures, void* fileUser)
        : procedures(fileProcedures)
        , user(fileUser)
        , size(procedures.length(user))
    {
    }
    ~ProcedureSource() override { procedures.close(user); }
    ProcedureSource(const ProcedureSource&) = delete;
    ProcedureSource& operator=(const ProcedureSource&) = delete;

    uint64_t Size() const override { return size; }
    size_t ReadAt(uint64_t offset, void* dest, size_t count) override
    {
        if (offset >= size)
            return 0;
        // Reads that follow one another need no seek. The position is updated only after the seek
        // succeeds.
        if (offset != position) {
            if (!procedures.seek(offset, user))
                return 0;
            position = offset;
        }
        size_t done = 0;
        count = static_cast<size_t>(std::min<uint64_t>(count, size - offset));
        while (done < count) {
            const auto want =
                static_cast<uint32_t>(std::min<size_t>(count - done, std::numeric_limits<uint32_t>::max()));
            // A procedure that claims more than it was asked for is taken at its word only so far.
            const uint32_t got = std::min(procedures.read(static_cast<uint8_t*>(dest) + done, want, user), want);
            position += got;
            done += got;
            if (got < want)
                break;
        }
        return done;
    }

private:
    BassFileProcedures procedures;
    void* user = nullptr;
    uint64_t size = 0;
    uint64_t position = 0;
};

bool StartsWith(ByteSource& source, uint64_t offset, const char* mark, size_t size)
{
    // A mark longer than these four bytes never matches, so the read cannot overrun the buffer.
    char bytes[4] = {};
    return size <= sizeof(bytes) && source.ReadAt(offset, bytes, size) == size && std::memcmp(bytes, mark, size) == 0;
}

} // namespace

std::unique_ptr<ByteSource> MakeMemorySource(const uint8_t* data, uint64_t size)
{
    return std::make_unique<MemorySource>(data, size);
}

std::unique_ptr<ByteSource> MakeBorrowedSource(ByteSource& source)
{
    return std::make_unique<BorrowedSource>(source);
}

int32_t OpenFileSource(const std::string& path, uint64_t offset, uint64_t length, std::unique_ptr<ByteSource>& source)
{
    FileStatus status;
    auto file = std::make_unique<FileSource>();
    if (!GetFileStatus(path, status) || status.isFolder || !file->file.Open(path))
        return BassErrorFileOpen;
    // Written as a subtraction because offset + length could overflow. For a file of 1000 bytes,
    // offset 900 with length 200 is refused as 200 > 100, while offset 1000 with length 0 gives an
    // empty source.
    if (offset > status.size || length > status.size - offset)
        return BassErrorIllegalParameter;
    file->start = offset;
    file->size = length == 0 ? status.size - offset : length;
    source = std::move(file);
    return BassOk;
}

std::unique_ptr<ByteSource> MakeProcedureSource(const BassFileProcedures& procedures, void* user)
{
    return std::make_unique<ProcedureSource>(procedures, user);
}

bool StartsLikeWave(ByteSource& source)
{
    // The four bytes between the two marks hold the RIFF size, which plays no part in this check.
    return StartsWith(source, 0, "RIFF", 4) && StartsWith(source, 8, "WAVE", 4);
}

bool StartsLikeOgg(ByteSource& source)
{
    return StartsWith(source, 0, "OggS", 4);
}

} // namespace Vorn::host
