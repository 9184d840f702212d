/*
 * Moves records to and from a byte stream through one set of calls: a Sync method reads into its
 * argument when a reader is held and otherwise appends the argument through Writer(). An Init call
 * must come first, and it clears the previous stream together with its shared object tables. Tags,
 * versions, vector headers and string maps are built from the same primitive reads and writes, so
 * loading must visit the fields in the order saving did. Shared objects depend on that order too,
 * since both tables number them as they are met.
 */
#include "VornAppFramework/resources/DataSync.h"

#include "VornAppFramework/base/Formatting.h"
#include "VornAppFramework/base/KelException.h"
#include "VornAppFramework/resources/Buffer.h"

#include <cstring>

namespace Vorn {

namespace {

// Counts above this carry the tag, so a reader can tell a vector from stray bytes.
constexpr uint32_t UntaggedVectorMax = 50;
// Four characters long, so SyncTag stores it with neither a length nor a closing 0 byte.
constexpr const char* VectorTag = "TCEV";
// A long tag stores its length in one byte. The constant is used in an assert alone, hence the
// attribute for builds without asserts.
[[maybe_unused]] constexpr int MaxTagLength = 255;

} // namespace

DataSync::~DataSync() = default;

void DataSync::InitReadBytes(const uint8_t* data, int size, bool readerOwnsData)
{
    // Hold an owned block at once, so it is freed even if Clear or the allocation throws.
    std::unique_ptr<const uint8_t[]> owned(readerOwnsData ? data : nullptr);
    // Clear frees the block of the previous reader or writer, so data must not be a pointer this
    // object handed out, such as the result of GetDataPtr.
    Clear();
    reader = std::make_unique<DataReader>(data, size, readerOwnsData);
    // From here the reader frees the block; letting go of it prevents a second delete[].
    owned.release();
}

void DataSync::InitRead(const Buffer& buffer)
{
    InitReadBytes(buffer.GetDataPtr(), buffer.GetDataLen(), false);
}

void DataSync::InitReadVector(const std::vector<uint8_t>& bytes)
{
    // data() of an empty vector need not be null, so null is passed explicitly with size 0.
    InitReadBytes(bytes.empty() ? nullptr : bytes.data(), static_cast<int>(bytes.size()), false);
}

void DataSync::InitWrite(int initialCapacity)
{
    Clear();
    writer = std::make_unique<DataWriter>(initialCapacity);
}

void DataSync::Clear()
{
    // Dropping both keeps at most one of the two alive, which lets the Sync methods choose their
    // direction by testing reader alone.
    reader.reset();
    writer.reset();
    contextValue = 0;
    lastVersion = 0;
    ResetObjectIds();
}

const uint8_t* DataSync::GetDataPtr()
{
    if (writer == nullptr)
        return nullptr;
    // A record that ends in booleans would otherwise lose them.
    writer->FlushBits();
    // Fetched after the flush, because writing the pending byte may grow the block and move it.
    return writer->GetData();
}

int DataSync::GetDataLen()
{
    if (writer == nullptr)
        return 0;
    // Flushes as GetDataPtr does, so the two may be called in either order: 10 bytes and 3 pending
    // booleans give 11.
    writer->FlushBits();
    return writer->GetSize();
}

DataWriter& DataSync::Writer()
{
    // The Sync methods test only reader, so a call made before any Init call ends up here.
    assert(writer != nullptr && "DataSync used before InitRead or InitWrite");
    return *writer;
}

void DataSync::ThrowWrongObjectType(int id)
{
    throw KelException(FormatString("DataSync: shared object %d has the wrong type", id));
}

void DataSync::SyncLong(int32_t& value)
{
    if (reader != nullptr)
        value = reader->ReadLong();
    else
        Writer().WriteLong(value);
}

void DataSync::SyncShort(short& value)
{
    // Reading keeps the low 16 bits, so a stored 65535 and a stored -1 both come back as -1.
    if (reader != nullptr)
        value = static_cast<short>(static_cast<uint16_t>(static_cast<uint32_t>(reader->ReadLong()) & 0xFFFF));
    else
        Writer().WriteLong(value);
}

void DataSync::SyncChar(char& value)
{
    // Writing goes through signed char so that the stored number does not depend on whether plain
    // char is signed: the byte 0xE9 is stored as -23.
    if (reader != nullptr)
        value = static_cast<char>(static_cast<uint8_t>(static_cast<uint32_t>(reader->ReadLong()) & 0xFF));
    else
        Writer().WriteLong(static_cast<signed char>(value));
}

void DataSync::SyncUShort(unsigned short& value)
{
    if (reader != nullptr)
        value = reader->ReadShort();
    else
        Writer().WriteShort(value);
}

void DataSync::SyncUShortToInt(int& value)
{
    // Values outside 0 to 65535 do not survive the round trip: 65537 is written as 1, and -1 comes
    // back as 65535.
    if (reader != nullptr)
        value = reader->ReadShort();
    else
        Writer().WriteShort(static_cast<uint16_t>(static_cast<uint32_t>(value) & 0xFFFF));
}

void DataSync::SyncShortToInt(int& value)
{
    // Writes the same two bytes as SyncUShortToInt and differs in the reading cast, so 40000 comes
    // back as -25536.
    if (reader != nullptr)
        value = static_cast<int16_t>(reader->ReadShort());
    else
        Writer().WriteShort(static_cast<uint16_t>(static_cast<uint32_t>(value) & 0xFFFF));
}

void DataSync::SyncByte(unsigned char& value)
{
    if (reader != nullptr)
        value = reader->ReadByte();
    else
        Writer().WriteByte(value);
}

void DataSync::SyncByteToInt(int& value)
{
    if (reader != nullptr)
        value = reader->ReadByte();
    else
        Writer().WriteByte(static_cast<uint8_t>(static_cast<uint32_t>(value) & 0xFF));
}

void DataSync::SyncByteToUShort(unsigned short& value)
{
    if (reader != nullptr)
        value = reader->ReadByte();
    else
        Writer().WriteByte(static_cast<uint8_t>(value & 0xFF));
}

void DataSync::SyncFloat(float& value)
{
    if (reader != nullptr)
        value = reader->ReadFloat();
    else
        Writer().WriteFloat(value);
}

void DataSync::SyncBytes(void* block, int length)
{
    // The length is not stored, so reading must pass the same length that writing did.
    if (reader != nullptr)
        reader->ReadBytes(block, length);
    else
        Writer().WriteBytes(block, length);
}

void DataSync::SyncBool(bool& value)
{
    if (reader != nullptr)
        value = reader->ReadBool();
    else
        Writer().WriteBool(value);
}

void DataSync::SyncBoolByte(unsigned char& value)
{
    if (reader != nullptr)
        value = reader->ReadBool() ? 1 : 0;
    else
        Writer().WriteBool(value != 0);
}

void DataSync::SyncBits(int& value, int bitCount)
{
    if (reader != nullptr)
        value = reader->ReadBits(bitCount);
    else
        Writer().WriteBits(value, bitCount);
}

void DataSync::FlushBits()
{
    // Needed at the same place in both directions. After three booleans and an int32, the writer
    // starts a new byte for the next boolean, while a reader that was not flushed would take it
    // from bit 3 of the old one.
    if (reader != nullptr)
        reader->FlushBits();
    else
        Writer().FlushBits();
}

void DataSync::SyncStdString(std::string& text)
{
    if (reader != nullptr)
        text = reader->ReadStdString();
    else
        Writer().WriteStdString(text);
}

void DataSync::SyncString(DualString& text)
{
    if (reader != nullptr)
        reader->ReadString(text);
    else
        Writer().WriteString(text);
}

void DataSync::SyncStringMap(std::map<std::string, std::string>& values)
{
    if (reader != nullptr) {
        values.clear();
        // A zero or negative count skips the loop and leaves the map empty.
        int32_t count = reader->ReadLong();
        // Each pair takes at least four bytes, so a hostile count ends in a read past the end.
        for (int32_t i = 0; i < count; ++i) {
            // Read in its own statement, so the key is taken from the stream before the value. A
            // repeated key keeps its last value.
            std::string key = reader->ReadStdString();
            values[key] = reader->ReadStdString();
        }
        return;
    }
    if (values.size() > static_cast<size_t>(INT32_MAX))
        throw KelException("DataSync: string map too large to write");
    Writer().WriteLong(static_cast<int32_t>(values.size()));
    for (const auto& [key, value] : values) {
        Writer().WriteStdString(key);
        Writer().WriteStdString(value);
    }
}

bool DataSync::SyncTag(const char* tag)
{
    size_t length = std::strlen(tag);
    assert(length > 0 && length <= static_cast<size_t>(MaxTagLength));
    if (reader == nullptr) {
        DataWriter& out = Writer();
        // A leading 0 marks a long tag, since a short one starts with a character: six characters
        // take 8 bytes. A short tag ends in 0 unless it fills all four places, so two characters
        // take 3 bytes.
        if (length > 4) {
            out.WriteByte(0);
            out.WriteByte(static_cast<uint8_t>(length));
            out.WriteBytes(tag, static_cast<int>(length));
        } else {
            out.WriteBytes(tag, static_cast<int>(length));
            if (length < 4)
                out.WriteByte(0);
        }
        return true;
    }

    std::string text;
    uint8_t first = reader->ReadByte();
    if (first != 0) {
        // A short tag: up to four characters, ended early by a 0 byte.
        text.push_back(static_cast<char>(first));
        while (text.size() < 4) {
            uint8_t next = reader->ReadByte();
            if (next == 0)
                break;
            text.push_back(static_cast<char>(next));
        }
    } else {
        int textLength = reader->ReadByte();
        text.resize(static_cast<size_t>(textLength));
        reader->ReadBytes(text.data(), textLength);
    }
    // The stored tag has been consumed whether or not it matches, so after a mismatch the stream
    // stands behind it.
    return text.size() == length && std::memcmp(text.data(), tag, length) == 0;
}

bool DataSync::SyncVersion(int current, int minimum, int maximum)
{
    int32_t version = current;
    SyncLong(version);
    // Stored before the range test, so the caller can still see a version that was refused.
    lastVersion = version;
    if (minimum == -1)
        minimum = current;
    if (maximum == -1)
        maximum = current;
    // With current 5, minimum 3 and maximum -1, versions 3 to 5 pass. Writing takes the same test
    // after the version has gone out.
    return minimum <= version && version <= maximum;
}

int DataSync::SyncVectorHeader(size_t size, int64_t minElementBits)
{
    if (reader == nullptr) {
        if (size > static_cast<size_t>(INT32_MAX))
            throw KelException("DataSync: stl vector too large to write");
        auto count = static_cast<int32_t>(size);
        Writer().WriteLong(count);
        if (static_cast<uint32_t>(count) > UntaggedVectorMax)
            (void)SyncTag(VectorTag);
        return count;
    }

    int32_t count = reader->ReadLong();
    // As unsigned, a negative count exceeds the untagged limit and enters the size test as a large
    // number: -1 becomes 4294967295.
    auto unsignedCount = static_cast<uint32_t>(count);
    if (unsignedCount > UntaggedVectorMax && !SyncTag(VectorTag))
        throw KelException("DataSync: Invalid stl vector");
    // Checked before anything is reserved: a count the bytes left cannot hold (a negative one
    // included) is not a vector.
    int64_t bitsLeft = int64_t{reader->GetBytesLeft()} * 8 + reader->GetPendingBits();
    // With 10 bytes left and 4-byte elements, a count of 2 passes (64 of 80 bits) and 3 fails
    // (96). Bits unread in the current byte count as well, because ReadBool hands those out first.
    if (int64_t{unsignedCount} * minElementBits > bitsLeft)
        throw KelException("DataSync: Invalid stl vector");
    return count;
}

void DataSync::SyncBoolVector(std::vector<bool>& values)
{
    if (reader != nullptr)
        values.clear();
    int count = SyncVectorHeader(values.size(), 1);
    if (reader != nullptr) {
        values.reserve(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i)
            values.push_back(reader->ReadBool());
        return;
    }
    // vector<bool> has no bool references to pass on, so the elements are copied out here instead
    // of going through SyncBool.
    for (bool value : values)
        Writer().WriteBool(value);
}

RefCount* DataSync::GetObjectById(int id) const
{
    // A negative id (other than the null and new markers, handled by the caller) is as wrong as
    // one past the end.
    if (id < 0 || static_cast<size_t>(id) >= readObjects.size())
        throw KelException(FormatString("DataSync: GetRefCountForRead id not found - %d", id));
    // The table keeps its own reference; a caller that needs the object after ResetObjectIds or
    // Clear must take one too.
    return readObjects[static_cast<size_t>(id)].Get();
}

void DataSync::RegisterObjectForRead(RefCount* object)
{
    assert(object != nullptr);
    // The index is the id. SyncSharedObject registers an object before reading its record, so
    // objects nested in it get higher ids, just as in writing.
    readObjects.emplace_back(object);
}

int DataSync::RegisterObjectForWrite(RefCount* object)
{
    // size() is evaluated before the insertion, so ids run 0, 1, 2. The keys are raw pointers that
    // hold no reference: a written object must stay alive until the reset, or a new one at the
    // same address would be taken for it.
    auto [it, inserted] = writtenObjects.emplace(object, static_cast<int32_t>(writtenObjects.size()));
    return inserted ? -1 : it->second;
}

void DataSync::ResetObjectIds()
{
    // Numbering starts again at 0, so saving and loading must reset at the same point of the
    // stream.
    readObjects.clear();
    writtenObjects.clear();
}

} // namespace Vorn
