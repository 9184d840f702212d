/*
 * Serves files out of scrambled archives that stay mapped in memory, and turns to the disk for
 * what they do not hold. AddPakFile decodes an archive's directory through ScrambledCursor into
 * records keyed by upper-case name. FOpen and the two time queries then turn a request into the
 * same kind of key with NormaliseName and look it up. The contents stay scrambled in the mapping,
 * so a file is opened with the scramble byte as well as its place and size. Directory and contents
 * must therefore be scrambled with the byte this pak was constructed with.
 */
#include "VornAppFramework/resources/WinPak.h"

#include "VornAppFramework/base/AsciiCase.h"
#include "VornAppFramework/base/Paths.h"
#include "VornAppFramework/resources/EncryptedMemFile.h"
#include "VornAppFramework/resources/StdioFile.h"
#include "host/fs/Fs.h"
#include "host/settings/Settings.h"

#include <cstring>

namespace Vorn {

namespace {

constexpr uint8_t DefaultPakScrambleByte = 0xB3;

bool IsSeparator(char c)
{
    return c == '/' || c == '\\';
}

std::string UpperCased(const std::string& text)
{
    std::string upper = text;
    for (char& c : upper)
        c = static_cast<char>(UpperAscii(static_cast<unsigned char>(c)));
    return upper;
}

// True when text begins with prefix, letters compared without case and "/" equal to "\".
bool StartsWithFolder(const std::string& text, const std::string& prefix)
{
    // An empty prefix matches nothing, so an empty current folder leaves a request's path whole.
    if (prefix.empty() || text.size() < prefix.size())
        return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        const char a = text[i];
        const char b = prefix[i];
        if (IsSeparator(a) && IsSeparator(b))
            continue;
        if (UpperAscii(static_cast<unsigned char>(a)) != UpperAscii(static_cast<unsigned char>(b)))
            return false;
    }
    return true;
}

// Reads unscrambled little-endian fields out of a mapped archive; every read checks the bytes
// left first, so a truncated directory is seen instead of read past.
class ScrambledCursor {
public:
    ScrambledCursor(const uint8_t* bytes, size_t byteCount, uint8_t scramble)
        : data(bytes)
        , size(byteCount)
        , scrambleByte(scramble)
    {
    }

    bool ReadBytes(uint8_t* dest, size_t count)
    {
        // Position never exceeds size, so the subtraction cannot wrap, whereas position + count
        // could. A failed read moves nothing and leaves dest untouched.
        if (count > size - position)
            return false;
        for (size_t i = 0; i < count; ++i)
            dest[i] = static_cast<uint8_t>(data[position + i] ^ scrambleByte);
        position += count;
        return true;
    }

    bool ReadByte(uint8_t& value) { return ReadBytes(&value, 1); }

    bool ReadUInt32(uint32_t& value)
    {
        uint8_t bytes[4] {};
        if (!ReadBytes(bytes, sizeof bytes))
            return false;
        // Each byte is widened to unsigned before its shift, so a top byte of 0x80 or more does
        // not land in an int's sign bit. The bytes C0 4A C0 BA give 0xBAC04AC0.
        value = uint32_t{bytes[0]} | uint32_t{bytes[1]} << 8 | uint32_t{bytes[2]} << 16 | uint32_t{bytes[3]} << 24;
        return true;
    }

    bool ReadUInt64(uint64_t& value)
    {
        uint32_t low = 0;
        uint32_t high = 0;
        if (!ReadUInt32(low) || !ReadUInt32(high))
            return false;
        // The low half is stored first. The shift binds tighter than the "or": low 2 and high 1
        // give 0x100000002.
        value = uint64_t{high} << 32 | low;
        return true;
    }

    size_t Position() const { return position; }

private:
    const uint8_t* data = nullptr;
    size_t size = 0;
    size_t position = 0;
    uint8_t scrambleByte = 0;
};

bool IsArchiveMode(const char* mode)
{
    if (mode == nullptr)
        return false;
    const std::string lower = [mode] {
        std::string text = mode;
        for (char& c : text)
            c = static_cast<char>(LowerAscii(static_cast<unsigned char>(c)));
        return text;
    }();
    // The whole mode must match, so "RB" passes but "r+" does not, and a mode that could write
    // never reaches the read-only archives.
    return lower == "r" || lower == "rb" || lower == "rt";
}

}  // namespace

uint8_t GetPakScrambleByte()
{
    uint32_t type = 0;
    uint8_t buffer[4] {};
    uint32_t size = sizeof buffer;
    // The number is used only when it is present, has the number type and fills all four bytes;
    // anything else leaves the default in force.
    if (!host::ReadSetting(host::SettingsHive::CurrentUser, "SOFTWARE\\Vorn\\DataKeys", "PakScrambleByte", type,
                           buffer, size)
        || type != host::SettingTypeNumber || size != sizeof buffer)
        return DefaultPakScrambleByte;
    const uint32_t value = uint32_t{buffer[0]} | uint32_t{buffer[1]} << 8 | uint32_t{buffer[2]} << 16
                           | uint32_t{buffer[3]} << 24;
    // Only a byte can scramble bytes; any other number is a broken setting, not a key.
    return value <= 0xFF ? static_cast<uint8_t>(value) : DefaultPakScrambleByte;
}

WinPak::WinPak()
    : WinPak(GetPakScrambleByte())
{
}

WinPak::WinPak(uint8_t scramble)
    : scrambleByte(scramble)
{
}

// Defined here because the header only forward-declares MappedFile, and destroying the unique_ptrs
// needs the complete type.
WinPak::~WinPak() = default;

bool WinPak::AddPakFile(const std::string& archivePath)
{
    auto archive = std::make_unique<host::MappedFile>();
    if (!archive->Open(archivePath))
        return false;
    // The archive itself is served as one file, and a file's size is an int32.
    const size_t archiveSize = archive->Size();
    if (archiveSize > static_cast<size_t>(INT32_MAX))
        return false;

    ScrambledCursor cursor(archive->Data(), archiveSize, scrambleByte);
    uint32_t magic = 0;
    uint32_t version = 0;
    if (!cursor.ReadUInt32(magic) || !cursor.ReadUInt32(version) || magic != Magic || version != Version)
        return false;

    // Built aside and entered only when the whole directory is sound.
    std::map<std::string, Record> found;
    Record self;
    // The record's start stays 0, so it spans the archive from its header on.
    self.archive = archive.get();
    self.name = archivePath;
    self.size = static_cast<int32_t>(archiveSize);
    found[UpperCased(archivePath)] = self;

    std::vector<std::pair<std::string, Record>> directory;
    int64_t runningOffset = 0;
    for (;;) {
        uint8_t flags = 0;
        // The writer always closes the directory: one that runs into the end of the file was cut
        // short, and a file of only the header is damaged, not an empty archive.
        if (!cursor.ReadByte(flags))
            return false;
        if ((flags & EndOfDirectory) != 0)
            break;
        uint8_t nameLength = 0;
        // The length is a single byte, at most 255, so any name fits the buffer.
        char name[256] {};
        uint32_t size = 0;
        uint64_t fileTime = 0;
        if (!cursor.ReadByte(nameLength) || !cursor.ReadBytes(reinterpret_cast<uint8_t*>(name), nameLength)
            || !cursor.ReadUInt32(size) || !cursor.ReadUInt64(fileTime))
            return false;
        // Checked before the cast below, which would otherwise make the size negative and move the
        // running offset backwards.
        if (size > static_cast<uint32_t>(INT32_MAX))
            return false;
        Record record;
        record.archive = archive.get();
        record.name.assign(name, nameLength);
        record.fileTime = fileTime;
        // The directory stores no offsets: contents lie back to back in directory order. Until the
        // directory's length is known, starts count from the first content byte, so sizes 100 and
        // 50 give starts 0 and 100.
        record.start = runningOffset;
        record.size = static_cast<int32_t>(size);
        runningOffset += record.size;
        // The key is built before the record's name is moved away, since std::move is only a cast
        // and the move happens inside emplace_back. Keys are only upper-cased, so an entry is
        // found only if its stored name already has the form NormaliseName produces.
        directory.emplace_back(UpperCased(record.name), std::move(record));
    }

    // Contents start right after the byte that closed the directory.
    const auto contentsStart = static_cast<int64_t>(cursor.Position());
    for (auto& [key, record] : directory) {
        record.start += contentsStart;
        // With contents starting at 60, an entry with relative start 100 and size 50 ends at 210,
        // which may equal the archive's size but not exceed it. The sum is 64-bit, so it cannot
        // overflow an int32.
        if (record.start + record.size > static_cast<int64_t>(archiveSize))
            return false;
        found[key] = record;
    }

    // Moving the unique_ptr leaves the MappedFile where it is, so the raw pointers in the records
    // stay valid. They depend on archives keeping every mapping as long as the pak lives.
    archives.push_back(std::move(archive));
    for (auto& [key, record] : found)
        records[key] = std::move(record);
    return true;
}

std::string WinPak::NormaliseName(const std::string& fileName)
{
    std::string rest = fileName;
    // A request with its full path finds the entry stored under the name relative to the
    // current folder, where the archives' contents came from.
    if (host::IsAbsolutePath(rest)) {
        const std::string currentFolder = host::GetCurrentFolder();
        if (StartsWithFolder(rest, currentFolder))
            rest.erase(0, currentFolder.size());
    }

    std::string key;
    key.reserve(rest.size());
    size_t i = 0;
    while (i < rest.size()) {
        const char c = rest[i];
        if (IsSeparator(c)) {
            // A run of separators becomes one, so "a//b" and "a\b" share the key "A\B".
            if (key.empty() || key.back() != '\\')
                key.push_back('\\');
            ++i;
            continue;
        }
        // Two dots count as a step only when a separator or the end follows, so a name such as
        // "..a" is kept as text.
        const bool parentStep = c == '.' && i + 1 < rest.size() && rest[i + 1] == '.'
                                && (i + 2 == rest.size() || IsSeparator(rest[i + 2]));
        // With no component before it, a ".." is copied literally: "../x" becomes "..\X".
        if (parentStep && !key.empty() && key.back() == '\\') {
            // Drop the component before the separator together with it; a leading separator stays.
            const size_t separator = key.size() - 1;
            // For "a/b/../c" the key is "A\B\" here, with separator 3 and previous 1; it is cut to
            // "A\" and ends as "A\C". For "data/../x" there is no previous separator, so the key
            // is cleared and ends as "X".
            const size_t previous = separator == 0 ? std::string::npos : key.rfind('\\', separator - 1);
            if (separator == 0)
                key.resize(1);
            else if (previous == std::string::npos)
                key.clear();
            else
                key.resize(previous + 1);
            i += 2;
            // The separators after the step go too, since the key already ends in one or is empty;
            // otherwise "data/../x" would become "\X".
            while (i < rest.size() && IsSeparator(rest[i]))
                ++i;
            continue;
        }
        key.push_back(static_cast<char>(UpperAscii(static_cast<unsigned char>(c))));
        ++i;
    }
    return key;
}

const WinPak::Record* WinPak::FindRecord(const std::string& fileName) const
{
    const auto found = records.find(NormaliseName(fileName));
    return found == records.end() ? nullptr : &found->second;
}

std::unique_ptr<PFILE> WinPak::FOpen(const std::string& fileName, const char* mode, bool pakOnly)
{
    if (IsArchiveMode(mode)) {
        if (const Record* record = FindRecord(fileName)) {
            // The file reads straight from the mapping, so it must not outlive this pak.
            return std::make_unique<EncryptedMemFile>(record->archive->Data() + record->start, record->size,
                                                      IsBinaryMode(mode), scrambleByte);
        }
    }
    // Reached for a name the archives lack and for any mode that is not an archive mode, so a
    // pakOnly request to write gives null.
    if (pakOnly)
        return nullptr;
    return StdioFile::Open(fileName, mode);
}

int64_t WinPak::GetFileTimeUnix(const std::string& fileName)
{
    const Record* record = FindRecord(fileName);
    if (record == nullptr)
        return GetDiskFileDate(fileName);
    const int64_t seconds = FileTimeToUnix(record->fileTime);
    // 0 means "missing" to every caller.
    return seconds == 0 ? 1 : seconds;
}

uint64_t WinPak::GetFileTime(const std::string& fileName)
{
    const Record* record = FindRecord(fileName);
    return record == nullptr ? GetFileWriteTime(fileName) : record->fileTime;
}

bool WinPak::LocatePiece(const std::string&, std::string&, int32_t&, int32_t&)
{
    return false;
}

}  // namespace Vorn
