/*
 * Checks the layer that opens and reads files, from an installed pak if there is one and otherwise
 * from the disk. The tests write real files to a temporary folder and use a fake pak, whose table
 * maps names to functions that build a new file object for each open: memory files that own or
 * borrow their bytes, or files that misreport their size or read short. The installed pak is
 * global state, so a scope object installs it and takes it out again. Whole-file reads that fail
 * must leave their target as it was.
 */
#include "VornAppFramework/resources/FileLayer.h"

#include "VornAppFramework/base/Paths.h"
#include "VornAppFramework/resources/Buffer.h"
#include "VornAppFramework/resources/DataReader.h"
#include "VornAppFramework/resources/DataSync.h"
#include "VornAppFramework/resources/MemFile.h"
#include "VornAppFramework/resources/PFILE.h"
#include "VornAppFramework/resources/PakInterface.h"
#include "VornAppFramework/resources/StdioFile.h"
#include "VornAppFramework/resources/StdioFilePiece.h"
#include "tests/support/TestFolders.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Vorn {
namespace {

// A file whose size and reads can be made to fail; counts its destructions.
class FaultyFile : public PFILE {
public:
    FaultyFile(int32_t size, int32_t readable, int* destroyedCount)
        : reportedSize(size)
        , readableBytes(readable)
        , destroyed(destroyedCount)
    {
    }
    ~FaultyFile() override
    {
        if (destroyed != nullptr)
            ++*destroyed;
    }

    // A seek from the end followed by Tell gives the reported size, which may be -1. Other origins
    // are all treated as the start.
    int32_t Seek(int32_t offset, int32_t origin) override
    {
        position = origin == 2 ? reportedSize + offset : offset;
        return 0;
    }
    int32_t Tell() override { return position; }
    // Counts whole items as fread does: with 9 readable bytes, a request for 10 items of one byte
    // returns 9. Reading uses nothing up and does not move the position; itemSize must not be 0.
    int32_t Read(void* dest, int32_t itemSize, int32_t count) override
    {
        const int32_t items = std::min(count, readableBytes / itemSize);
        std::memset(dest, 'f', static_cast<size_t>(items * itemSize));
        return items;
    }
    int32_t GetC() override { return -1; }
    int32_t UngetC(int32_t c) override { return c; }
    char* GetS(char*, int32_t) override { return nullptr; }
    bool Eof() override { return true; }
    // Later calls return -1, so a test can see PakClose close a file that was closed before.
    int32_t Close() override
    {
        const int32_t result = open ? 0 : -1;
        open = false;
        return result;
    }

private:
    int32_t reportedSize = 0;
    int32_t readableBytes = 0;
    int* destroyed = nullptr;
    int32_t position = 0;
    bool open = true;
};

// Answers from a table of files; names it does not have fall back to the disk.
class TestPak : public PakInterface {
public:
    static constexpr int64_t FileSeconds = 1'600'000'000;

    // For a name not in the table, pakOnly chooses between null and a try on the disk. The time
    // queries below answer from the table alone, with 0 for unknown names.
    std::unique_ptr<PFILE> FOpen(const std::string& fileName, const char* mode, bool pakOnly) override
    {
        const auto found = files.find(fileName);
        if (found == files.end())
            return pakOnly ? nullptr : StdioFile::Open(fileName, mode);
        return found->second(mode);
    }
    int64_t GetFileTimeUnix(const std::string& fileName) override
    {
        return files.count(fileName) != 0 ? FileSeconds : 0;
    }
    uint64_t GetFileTime(const std::string& fileName) override
    {
        // 1,600,000,000 seconds make 16,000,000,000,000,000 units; with the offset that is
        // 132,444,736,000,000,000, the value the pak test expects.
        return files.count(fileName) != 0 ? 116'444'736'000'000'000ULL + FileSeconds * 10'000'000ULL : 0;
    }
    bool LocatePiece(const std::string&, std::string&, int32_t&, int32_t&) override { return false; }

    // A memory file that owns a fresh copy of the bytes; remembers the block it made.
    void AddOwned(const std::string& name, const std::string& bytes)
    {
        // The lambda holds its own copy of the bytes, and each open allocates a new block that the
        // MemFile then owns, as the last argument says. It captures this, so the pak must stay at
        // its address.
        files[name] = [this, bytes](const char* mode) {
            auto* block = new uint8_t[bytes.size()];
            std::memcpy(block, bytes.data(), bytes.size());
            lastBlock = block;
            return std::unique_ptr<PFILE>(MemFile::Create(block, static_cast<int32_t>(bytes.size()), mode, true));
        };
    }
    // A memory file over bytes the pak keeps.
    void AddBorrowed(const std::string& name, const std::string& bytes)
    {
        kept[name] = bytes;
        // Looks the bytes up at each open. The MemFile points straight into the stored string, so
        // the entry must stay unchanged while the file is open.
        files[name] = [this, name](const char* mode) {
            const std::string& stored = kept[name];
            return std::unique_ptr<PFILE>(MemFile::Create(reinterpret_cast<const uint8_t*>(stored.data()),
                                                          static_cast<int32_t>(stored.size()), mode, false));
        };
    }
    void AddFaulty(const std::string& name, int32_t reportedSize, int32_t readableBytes)
    {
        files[name] = [reportedSize, readableBytes](const char*) {
            return std::unique_ptr<PFILE>(std::make_unique<FaultyFile>(reportedSize, readableBytes, nullptr));
        };
    }

    // Meant for comparing addresses; the block belongs to the file made last or to whoever took it
    // over.
    const uint8_t* lastBlock = nullptr;

private:
    std::map<std::string, std::function<std::unique_ptr<PFILE>(const char*)>> files;
    std::map<std::string, std::string> kept;
};

// Installs a test pak for one scope.
class ScopedPak {
public:
    // The raw pointer is taken before ownership moves away. It stays valid as long as this pak is
    // the installed one.
    ScopedPak()
    {
        auto owned = std::make_unique<TestPak>();
        pak = owned.get();
        SetPakInterface(std::move(owned));
    }
    ~ScopedPak() { SetPakInterface(nullptr); }
    // A copy would take the pak out when it is destroyed, while the first object still points to
    // it.
    ScopedPak(const ScopedPak&) = delete;
    ScopedPak& operator=(const ScopedPak&) = delete;

    TestPak* operator->() const { return pak; }

private:
    TestPak* pak = nullptr;
};

class FileLayerTest : public ::testing::Test {
protected:
    test::TempFolder temp { "vorn-files" };
};

std::string Contents(const Buffer& buffer)
{
    const uint8_t* bytes = buffer.GetDataPtr();
    // Making a std::string from a null pointer is undefined, so a buffer without data is handled
    // first.
    return bytes == nullptr ? std::string() : std::string(reinterpret_cast<const char*>(bytes), static_cast<size_t>(buffer.GetDataLen()));
}

// Takes what the reader has left, not the whole block. The marker text turns a missing reader into
// a failed comparison instead of a crash.
std::string ReaderContents(DataSync& sync)
{
    DataReader* reader = sync.GetReader();
    if (reader == nullptr)
        return "(not reading)";
    std::string bytes(static_cast<size_t>(reader->GetBytesLeft()), '\0');
    reader->ReadBytes(bytes.data(), reader->GetBytesLeft());
    return bytes;
}

TEST_F(FileLayerTest, WithoutAPakFilesComeFromTheDisk)
{
    // A pak left behind by another test would answer in place of the disk.
    ASSERT_EQ(GetPakInterface(), nullptr);
    const std::string path = temp.Write("lines.txt", "ab\r\ncd");
    PFILE* text = PakOpen(path, "r");
    ASSERT_NE(text, nullptr);
    char line[8];
    ASSERT_NE(text->GetS(line, sizeof line), nullptr);
    EXPECT_STREQ(line, "ab\n");
    EXPECT_EQ(PakClose(text), 0);

    PFILE* binary = PakOpen(path, "rb");
    ASSERT_NE(binary, nullptr);
    EXPECT_EQ(binary->AsMemFile(), nullptr);
    EXPECT_EQ(PakSeek(binary, 2, 0), 0);
    char bytes[8] = {};
    // The file has 6 bytes and the seek skips 2, so of the 8 requested 4 arrive, with the line
    // ending untouched. The zeroed array ends the text for the comparison.
    EXPECT_EQ(PakRead(bytes, 1, 8, binary), 4);
    EXPECT_STREQ(bytes, "\r\ncd");
    EXPECT_EQ(PakTell(binary), 6);
    EXPECT_TRUE(PakEof(binary));
    EXPECT_EQ(PakClose(binary), 0);

    EXPECT_EQ(PakOpen(temp.path + "missing.txt", "rb"), nullptr);
    // On Linux, fopen in a read mode can succeed on a folder, so the layer has to refuse one
    // itself.
    EXPECT_EQ(PakOpen(temp.path, "rb"), nullptr);
    EXPECT_EQ(PakOpen(path, nullptr), nullptr);

    EXPECT_TRUE(FileExists(path));
    EXPECT_FALSE(FileExists(temp.path + "missing.txt"));
    EXPECT_EQ(GetFileDate(path), GetDiskFileDate(path));
    EXPECT_NE(GetFileTime64(path), 0U);
    EXPECT_EQ(GetFileTime64(path), GetFileWriteTime(path));
}

TEST_F(FileLayerTest, PakCloseDeletesEvenAClosedFile)
{
    int destroyed = 0;
    auto* file = new FaultyFile(0, 0, &destroyed);
    // Closing by hand makes the Close inside PakClose fail. PakClose passes on the -1 but still
    // deletes the object, so file must not be used after it.
    EXPECT_EQ(file->Close(), 0);
    EXPECT_EQ(PakClose(file), -1);
    EXPECT_EQ(destroyed, 1);

    EXPECT_EQ(PakClose(nullptr), -1);
    EXPECT_EQ(PakRead(nullptr, 1, 1, nullptr), 0);
    EXPECT_EQ(PakSeek(nullptr, 0, 0), -1);
    EXPECT_EQ(PakTell(nullptr), -1);
    EXPECT_TRUE(PakEof(nullptr));
}

TEST_F(FileLayerTest, AnInstalledPakIsAskedFirst)
{
    const std::string diskPath = temp.Write("disk.txt", "disk");
    ScopedPak pak;
    pak->AddOwned("data/only-in-pak.txt", "x\r\ny");

    EXPECT_TRUE(FileExists("data/only-in-pak.txt"));
    EXPECT_FALSE(FindFileExists("data/only-in-pak.txt"));
    EXPECT_EQ(GetFileDate("data/only-in-pak.txt"), TestPak::FileSeconds);
    EXPECT_EQ(GetFileTime64("data/only-in-pak.txt"), 132'444'736'000'000'000ULL);
    // The pak's answer stands, even for a file on the disk that the pak does not have.
    EXPECT_FALSE(FileExists(diskPath));

    PFILE* file = PakOpen("data/only-in-pak.txt", "r");
    ASSERT_NE(file, nullptr);
    EXPECT_NE(file->AsMemFile(), nullptr);
    char line[8];
    ASSERT_NE(file->GetS(line, sizeof line), nullptr);
    EXPECT_STREQ(line, "x\n");
    EXPECT_EQ(PakClose(file), 0);

    // Opening falls back to the disk although FileExists does not, so a file reported as missing
    // can still open.
    PFILE* fallback = PakOpen(diskPath, "rb");
    ASSERT_NE(fallback, nullptr);
    EXPECT_EQ(fallback->GetC(), 'd');
    EXPECT_EQ(PakClose(fallback), 0);
}

TEST_F(FileLayerTest, ReadFileToBufferReplacesTheContents)
{
    // The length is given because the text begins with a zero byte, which would otherwise end it
    // at once.
    const std::string path = temp.Write("data.bin", std::string("\0\1\2\xff", 4));
    Buffer buffer;
    buffer.WriteBytes(reinterpret_cast<const uint8_t*>("old"), 3);
    ASSERT_TRUE(ReadFileToBuffer(path, buffer));
    EXPECT_EQ(Contents(buffer), std::string("\0\1\2\xff", 4));
    EXPECT_EQ(buffer.ReadByte(), 0);

    // An empty file is a success that clears the old contents, unlike a failure, which keeps them.
    ASSERT_TRUE(ReadFileToBuffer(temp.Write("empty.bin", ""), buffer));
    EXPECT_EQ(buffer.GetDataLen(), 0);

    ScopedPak pak;
    pak->AddOwned("packed.bin", "packed");
    ASSERT_TRUE(ReadFileToBuffer("packed.bin", buffer));
    EXPECT_EQ(Contents(buffer), "packed");
}

TEST_F(FileLayerTest, FailedWholeFileReadsLeaveTheTargetUnchanged)
{
    ScopedPak pak;
    pak->AddFaulty("unknown-size", -1, 100);
    pak->AddFaulty("short-read", 10, 9);
    // One byte past what a 32-bit size holds, and a size whose low 32 bits look small. Sparse,
    // so they take no room.
    std::filesystem::resize_file(temp.Write("2GiB.bin", ""), uint64_t{1} << 31);
    // Cut to 32 bits this size would be 4, a believable value, so the limit must be tested on the
    // full size.
    std::filesystem::resize_file(temp.Write("4GiB+4.bin", ""), (uint64_t{1} << 32) + 4);
    std::filesystem::create_directory(temp.path + "folder-not-file");
    struct Row {
        const char* name;
        std::string path;
    };
    // The temporary paths are not in the pak's table and reach the disk through its fallback.
    const Row rows[] = {
        {"missing", temp.path + "missing.bin"},
        {"a folder", temp.path + "folder-not-file"},
        {"size cannot be learnt", "unknown-size"},
        {"short read", "short-read"},
        {"2 GiB", temp.path + "2GiB.bin"},
        {"4 GiB and 4 bytes", temp.path + "4GiB+4.bin"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Buffer buffer;
        buffer.WriteBytes(reinterpret_cast<const uint8_t*>("old"), 3);
        EXPECT_FALSE(ReadFileToBuffer(row.path, buffer));
        EXPECT_EQ(Contents(buffer), "old");

        DataSync sync;
        sync.InitReadBytes(reinterpret_cast<const uint8_t*>("old"), 3, false);
        EXPECT_FALSE(ReadFileToDataSync(row.path, sync));
        EXPECT_EQ(ReaderContents(sync), "old");
    }
}

// A FIFO or a device where a data file should be is no file: nothing opens it, so nothing waits
// for a writer or reads for ever. The FIFO is held open here, so that an open that would wait
// returns all the same.
TEST_F(FileLayerTest, AFifoOrADeviceIsNoFile)
{
    const std::string fifo = temp.path + "belt.path";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // On Linux, opening a FIFO for reading and writing does not wait for a partner, so the test
    // itself cannot hang here.
    const int held = open(fifo.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(held, 0);
    for (const std::string& path : { fifo, std::string("/dev/zero") }) {
        SCOPED_TRACE(path);
        for (const bool withPak : { false, true }) {
            SCOPED_TRACE(withPak ? "through a pak's fallback to the disk" : "from the disk");
            // Limits the pak to one round of the loop and builds it in place, since it cannot be
            // copied. Its table is empty, so each path goes on to the disk.
            std::optional<ScopedPak> pak;
            if (withPak)
                pak.emplace();
            for (const char* mode : { "rb", "r" }) {
                PFILE* file = PakOpen(path, mode);
                EXPECT_EQ(file, nullptr) << mode;
                PakClose(file);
            }
            Buffer buffer;
            buffer.WriteBytes(reinterpret_cast<const uint8_t*>("old"), 3);
            EXPECT_FALSE(ReadFileToBuffer(path, buffer));
            EXPECT_EQ(Contents(buffer), "old");
        }
        EXPECT_EQ(StdioFilePiece::Open(path, 0, 4, "rb"), nullptr);
    }
    // The loop uses EXPECT and not ASSERT, so a failed check does not return before this.
    close(held);
}

TEST_F(FileLayerTest, ReadFileToDataSyncTakesOverAnOwnedBlock)
{
    ScopedPak pak;
    pak->AddOwned("owned.bin", "owned bytes");
    DataSync sync;
    ASSERT_TRUE(ReadFileToDataSync("owned.bin", sync));
    ASSERT_NE(sync.GetReader(), nullptr);
    // Skip(0) gives the current address without moving. Equal addresses show that the block was
    // taken over and not copied; this must come before ReaderContents, which reads to the end.
    EXPECT_EQ(sync.GetReader()->Skip(0), pak->lastBlock);
    EXPECT_EQ(ReaderContents(sync), "owned bytes");

    // A borrowed block is the pak's: the reader gets a copy.
    pak->AddBorrowed("borrowed.bin", "borrowed");
    ASSERT_TRUE(ReadFileToDataSync("borrowed.bin", sync));
    EXPECT_EQ(ReaderContents(sync), "borrowed");

    const std::string path = temp.Write("disk.bin", "from disk");
    ASSERT_TRUE(ReadFileToDataSync(path, sync));
    EXPECT_EQ(ReaderContents(sync), "from disk");
}

TEST_F(FileLayerTest, ReadCallbackReadsWholeItems)
{
    auto file = MemFile::Create(reinterpret_cast<const uint8_t*>("0123456789"), 10, "rb", false);
    char dest[16] = {};
    // Ten bytes hold two whole items of 4, so 8 bytes are used and the last two stay for the next
    // call.
    EXPECT_EQ(PakReadCallback(dest, 4, 3, file.get()), 2U);
    EXPECT_STREQ(dest, "01234567");
    // A count too large for 32 bits has to be limited, not cut; the 2 bytes left arrive as 2
    // items.
    EXPECT_EQ(PakReadCallback(dest, 1, SIZE_MAX, file.get()), 2U);
    // The low 32 bits of this size are all zero, so cutting it would make an item size of 0.
    EXPECT_EQ(PakReadCallback(dest, size_t{1} << 40, 1, file.get()), 0U);
    EXPECT_EQ(PakReadCallback(dest, 1, 1, nullptr), 0U);
}

}  // namespace
}  // namespace Vorn
