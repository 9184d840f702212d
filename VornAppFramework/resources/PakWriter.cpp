/*
 * Collects files in a map ordered without case and turns them into either archive format in
 * memory. AddFolder walks the disk into a separate writer and takes over the result once the whole
 * walk has succeeded. Both builders write a directory first and the contents after it in the same
 * map order, which is what ties each record to its bytes. The writing methods finish the archive
 * in memory before they touch the target path.
 */
#include "VornAppFramework/resources/PakWriter.h"

#include "VornAppFramework/base/KelException.h"
#include "VornAppFramework/base/Paths.h"
#include "VornAppFramework/resources/DataSync.h"
#include "VornAppFramework/resources/WinPak.h"
#include "host/fs/Fs.h"

#include <zlib.h>

#include <algorithm>
#include <deque>
#include <limits>
#include <optional>

namespace Vorn {

namespace {

// A file of the archives is read with int32 sizes and offsets.
constexpr size_t MaxArchiveFileSize = static_cast<size_t>(INT32_MAX);

// Least significant byte first, whatever the machine's own order: 0x01020304 is stored as 04 03 02
// 01.
void AppendUInt32(std::vector<uint8_t>& out, uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<uint8_t>(value >> shift));
}

// No bounds check is made here, so the caller must know that at + 4 bytes exist.
uint32_t BigEndian32(const std::vector<uint8_t>& bytes, size_t at)
{
    return uint32_t{bytes[at]} << 24 | uint32_t{bytes[at + 1]} << 16 | uint32_t{bytes[at + 2]} << 8 | bytes[at + 3];
}

uint32_t BigEndian16(const std::vector<uint8_t>& bytes, size_t at)
{
    return uint32_t{bytes[at]} << 8 | bytes[at + 1];
}

// Expects the two-byte start marker to have been checked by the caller, and so begins at offset 2.
// The sizes are written only when a frame header is found.
bool ReadJpegSize(const std::vector<uint8_t>& bytes, int32_t& width, int32_t& height)
{
    // Walk the marker segments up to the first frame header (SOF0..SOF15 but DHT, JPG and DAC).
    size_t at = 2;
    // Four bytes are the marker and the length after it, the most that is read before the frame
    // check.
    while (at + 4 <= bytes.size()) {
        if (bytes[at] != 0xFF)
            return false;
        const uint8_t marker = bytes[at + 1];
        if (marker == 0xFF) {
            // A step of one byte makes the second 0xFF the lead byte of the next round, so a run
            // of any length is passed over.
            ++at; // fill byte
            continue;
        }
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
            at += 2; // no length follows these
            continue;
        }
        // The image has ended or its scan data begins, which is no longer a chain of segments, and
        // no frame header came before it.
        if (marker == 0xD9 || marker == 0xDA)
            return false;
        const uint32_t length = BigEndian16(bytes, at + 2);
        if (length < 2)
            return false;
        const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            // The length counts its own two bytes, so 7 covers them, one precision byte, the
            // height and the width. With the two marker bytes that makes the 9 bytes checked
            // against the end.
            if (length < 7 || at + 9 > bytes.size())
                return false;
            height = static_cast<int32_t>(BigEndian16(bytes, at + 5));
            width = static_cast<int32_t>(BigEndian16(bytes, at + 7));
            return true;
        }
        // The length leaves out the two marker bytes: a segment at 2 with length 16 puts the next
        // marker at 20.
        at += 2 + length;
    }
    return false;
}

// Ends a path with a separator so that names can be appended directly. An empty path stays empty,
// since "/" would turn it into the root.
std::string Folder(const std::string& path)
{
    return path.empty() || path.back() == '/' || path.back() == '\\' ? path : path + "/";
}

// What every level of one folder walk shares. leaveOut stays empty when there is no file to leave
// out.
struct FolderWalk {
    PakWriter& writer;
    std::vector<std::string> skippedLinks;
    std::optional<host::FileStatus> leaveOut;
};

// The device and file number together identify a file on disk, so two spellings of one path still
// match.
bool IsSameFile(const host::FileStatus& a, const host::FileStatus& b)
{
    return a.device == b.device && a.fileNumber == b.fileNumber;
}

// Goes depth first and builds archive names from prefix: the file "b.txt" in the folder "a" is
// stored as "a/b.txt". The first error stops the whole walk and leaves the writer partly filled,
// which is why AddFolder passes one it can discard.
bool AddFolderTree(FolderWalk& walk, const std::string& folder, const std::string& prefix, std::string& error)
{
    std::vector<host::FolderEntry> items;
    if (!host::ListFolder(folder, items)) {
        error = "cannot list the folder " + folder;
        return false;
    }
    for (const host::FolderEntry& item : items) {
        const std::string path = folder + item.name;
        const std::string name = prefix + item.name;
        // The disk layer turns "\" into "/", so such a name would be read from another path, even
        // one outside the folder ("..\..\x"); the archives could not tell it from a separator either.
        if (item.name.find('\\') != std::string::npos) {
            error = path + ": a name holding \"\\\" cannot be packed (archives use it as their separator)";
            return false;
        }
        // A link may lead anywhere, out of the folder or round in a loop: its target is never read.
        if (item.isLink) {
            walk.skippedLinks.push_back(name);
            continue;
        }
        if (item.isFolder) {
            if (!AddFolderTree(walk, path + "/", name + "/", error))
                return false;
            continue;
        }
        host::FileStatus status;
        if (!host::GetFileStatus(path, status)) {
            error = "cannot examine " + path;
            return false;
        }
        // Tested before the duplicate check and the read, so the left-out file can neither clash
        // with a name nor fail the walk by being unreadable.
        if (walk.leaveOut && IsSameFile(status, *walk.leaveOut))
            continue;
        // AddFile would quietly replace the earlier file, so a clash such as "A.txt" and "a.txt"
        // has to be caught here.
        if (walk.writer.GetEntries().count(name) != 0) {
            error = name + " is there twice (archive names compare without case)";
            return false;
        }
        std::string contents;
        if (host::ReadWholeFile(path, contents, MaxArchiveFileSize) != host::ReadStatus::Read) {
            error = "cannot read " + path + " (not a readable file, or 2 GiB or larger)";
            return false;
        }
        walk.writer.AddFile(name, std::vector<uint8_t>(contents.begin(), contents.end()), status.modifiedSeconds);
    }
    return true;
}

}  // namespace

bool ReadImageSize(const std::vector<uint8_t>& bytes, int32_t& width, int32_t& height)
{
    static const uint8_t PngSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // The first chunk's type stands at offset 12, after the 8 signature bytes and the 4 length
    // bytes; the width and height follow at 16 and 20, which is why 24 bytes are needed.
    if (bytes.size() >= 24 && std::equal(std::begin(PngSignature), std::end(PngSignature), bytes.begin())
        && bytes[12] == 'I' && bytes[13] == 'H' && bytes[14] == 'D' && bytes[15] == 'R') {
        const uint32_t w = BigEndian32(bytes, 16);
        const uint32_t h = BigEndian32(bytes, 20);
        if (w > static_cast<uint32_t>(INT32_MAX) || h > static_cast<uint32_t>(INT32_MAX))
            return false;
        width = static_cast<int32_t>(w);
        height = static_cast<int32_t>(h);
        return true;
    }
    if (bytes.size() >= 10 && bytes[0] == 'G' && bytes[1] == 'I' && bytes[2] == 'F' && bytes[3] == '8'
        && (bytes[4] == '7' || bytes[4] == '9') && bytes[5] == 'a') {
        // GIF stores the low byte first: the bytes 0x40 0x01 mean 320.
        width = bytes[6] | bytes[7] << 8;
        height = bytes[8] | bytes[9] << 8;
        return true;
    }
    if (bytes.size() >= 4 && bytes[0] == 0xFF && bytes[1] == 0xD8)
        return ReadJpegSize(bytes, width, height);
    return false;
}

bool PakWriter::AddFolder(const std::string& folder, std::string& error, const std::string& leaveOut)
{
    // Collected aside, so that a failure leaves the writer as it was.
    PakWriter collected;
    // Starting from the files already held makes a clash with one of them fail as well, where
    // AddFile would replace it.
    collected.entries = entries;
    FolderWalk walk {collected, {}, {}};
    host::FileStatus leaveOutStatus;
    // A file that does not exist yet cannot be found in the folder.
    if (!leaveOut.empty() && host::GetFileStatus(leaveOut, leaveOutStatus))
        walk.leaveOut = leaveOutStatus;
    if (!AddFolderTree(walk, Folder(folder), "", error))
        return false;
    entries = std::move(collected.entries);
    std::sort(walk.skippedLinks.begin(), walk.skippedLinks.end());
    // Replaced rather than extended, so the list describes this folder alone.
    skippedLinks = std::move(walk.skippedLinks);
    return true;
}

void PakWriter::AddFile(const std::string& name, std::vector<uint8_t> bytes, int64_t fileTime)
{
    // Erased first so that the new spelling of the name is the one stored.
    entries.erase(name);
    Entry& entry = entries[name];
    entry.bytes = std::move(bytes);
    entry.fileTime = fileTime;
}

// Each directory record holds a zero byte, the name's length, the name, the size and the file
// time. No offset is stored, so the contents must follow in exactly the directory's order. The
// archive argument is left untouched on failure.
bool PakWriter::BuildScrambledPak(uint8_t scrambleByte, std::vector<uint8_t>& archive, std::string& error) const
{
    std::vector<uint8_t> out;
    AppendUInt32(out, WinPak::Magic);
    AppendUInt32(out, WinPak::Version);
    for (const auto& [name, entry] : entries) {
        // The length is stored in a single byte, so a longer name would have its length cut.
        if (name.size() > 255) {
            error = "the name " + name + " is longer than 255 bytes";
            return false;
        }
        if (entry.bytes.size() > MaxArchiveFileSize) {
            error = name + " is 2 GiB or larger";
            return false;
        }
        out.push_back(0);
        out.push_back(static_cast<uint8_t>(name.size()));
        // Swapping one separator byte for another keeps the name's length equal to the count just
        // written.
        for (const char c : name)
            out.push_back(static_cast<uint8_t>(c == '/' ? '\\' : c));
        AppendUInt32(out, static_cast<uint32_t>(entry.bytes.size()));
        const uint64_t fileTime = UnixToFileTime(entry.fileTime);
        // The 64-bit time goes out as its low half and then its high half, eight bytes in all.
        AppendUInt32(out, static_cast<uint32_t>(fileTime));
        AppendUInt32(out, static_cast<uint32_t>(fileTime >> 32));
    }
    out.push_back(WinPak::EndOfDirectory);
    for (const auto& [name, entry] : entries)
        out.insert(out.end(), entry.bytes.begin(), entry.bytes.end());
    // Runs last so that it covers the directory and the contents alike. XOR with the same byte a
    // second time restores the original, and a scramble byte of 0 changes nothing.
    for (uint8_t& byte : out)
        byte ^= scrambleByte;
    archive = std::move(out);
    return true;
}

// Works in three steps: choose the stored form of each file and fill in its table record, write
// the table, then append the contents. The list of contents points into entries or
// compressedContents, so neither may move its blocks before the last step.
bool PakWriter::BuildFileTablePak(std::vector<uint8_t>& archive, std::string& error) const
{
    VornFileTable table;
    table.extended = true;
    // A deque keeps the addresses of the blocks already listed in contents.
    std::deque<std::vector<uint8_t>> compressedContents;
    std::vector<const std::vector<uint8_t>*> contents;
    int64_t offset = 0;
    for (const auto& [name, entry] : entries) {
        if (name.size() >= 65535) {
            error = "the path " + name.substr(0, 64) + "... is 65,535 bytes or longer";
            return false;
        }
        VornFileTableInfo info;
        info.inPak = true;
        // Times outside the int32 range cannot be stored; the nearest one is.
        info.fileTime = static_cast<int32_t>(
            std::clamp<int64_t>(entry.fileTime, std::numeric_limits<int32_t>::min(), INT32_MAX));
        int32_t width = 0;
        int32_t height = 0;
        // A size that does not fit the table's 16 bits is left out; the loader then decodes.
        if (ReadImageSize(entry.bytes, width, height) && width <= 0xFFFF && height <= 0xFFFF) {
            info.imageWidth = width;
            info.imageHeight = height;
        }

        // A file deflate hardly shrinks (music, sounds, pictures already packed) is stored as it is:
        // every later read of it then skips inflating for a saving of a few bytes.
        const std::vector<uint8_t>* stored = &entry.bytes;
        if (compression && !entry.bytes.empty() && entry.bytes.size() <= VornFileTable::MaxUncompressedSize) {
            // compressBound gives the largest size the result can need; compress2 then replaces
            // packedLength with the size really used.
            uLongf packedLength = compressBound(static_cast<uLong>(entry.bytes.size()));
            std::vector<uint8_t> packed(packedLength);
            // The packed form must save more than one part in 32: a file of 3200 bytes has to come
            // out below 3100. A failed compression also falls back to the plain bytes, with
            // uncompressedSize left at its default.
            if (compress2(packed.data(), &packedLength, entry.bytes.data(), static_cast<uLong>(entry.bytes.size()),
                          Z_BEST_COMPRESSION)
                    == Z_OK
                && packedLength < entry.bytes.size() - entry.bytes.size() / 32) {
                packed.resize(packedLength);
                info.uncompressedSize = static_cast<uint32_t>(entry.bytes.size());
                compressedContents.push_back(std::move(packed));
                stored = &compressedContents.back();
            }
        }
        // Offsets count from the first content byte, not from the start of the archive: stored
        // sizes of 100 and 50 give offsets 0 and 100. The limits keep the casts in range; a file
        // too large for them fails the check that follows.
        info.offset = static_cast<int32_t>(std::min<int64_t>(offset, INT32_MAX));
        info.storedSize = static_cast<int32_t>(std::min<size_t>(stored->size(), MaxArchiveFileSize));
        offset += static_cast<int64_t>(stored->size());
        if (offset > INT32_MAX) {
            error = "the archive's contents pass 2 GiB - 1 bytes at " + name;
            return false;
        }
        contents.push_back(stored);
        table.entries[name] = info;
    }

    std::vector<uint8_t> out;
    try {
        // The table holds its own size: sync once to learn it, then again with it.
        DataSync measure;
        measure.InitWrite(1024);
        table.Sync(measure);
        // The second pass needs the exact length from the first, so the value of tableSize must
        // not alter how many bytes the table takes.
        table.tableSize = measure.GetDataLen();
        DataSync sync;
        sync.InitWrite(table.tableSize);
        table.Sync(sync);
        out.assign(sync.GetDataPtr(), sync.GetDataPtr() + sync.GetDataLen());
    } catch (const KelException& exception) {
        error = std::string("cannot write the file table: ") + exception.what();
        return false;
    }
    // The contents alone were checked in the loop; the table in front of them can still push the
    // total over the limit.
    if (int64_t{table.tableSize} + offset > INT32_MAX) {
        error = "the archive passes 2 GiB - 1 bytes";
        return false;
    }
    for (const std::vector<uint8_t>* stored : contents)
        out.insert(out.end(), stored->begin(), stored->end());
    archive = std::move(out);
    return true;
}

bool PakWriter::WriteScrambledPak(const std::string& path, uint8_t scrambleByte, std::string& error) const
{
    std::vector<uint8_t> archive;
    // A failed build returns here, before the file at path is touched.
    if (!BuildScrambledPak(scrambleByte, archive, error))
        return false;
    if (!host::WriteFileAtomic(path, archive.data(), archive.size())) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

bool PakWriter::WriteFileTablePak(const std::string& path, std::string& error) const
{
    std::vector<uint8_t> archive;
    if (!BuildFileTablePak(archive, error))
        return false;
    if (!host::WriteFileAtomic(path, archive.data(), archive.size())) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

}  // namespace Vorn
