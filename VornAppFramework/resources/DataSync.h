#pragma once

#include "VornAppFramework/base/DualString.h"
#include "VornAppFramework/resources/DataReader.h"
#include "VornAppFramework/resources/DataWriter.h"
#include "VornAppFramework/resources/RefCount.h"

#include <cassert>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace Vorn {

class Buffer;

// Two-way binary serialiser: holds either a DataReader or a DataWriter, and each Sync call
// fills its variable from the stream (reading) or appends the variable's value (writing), so
// one routine per record both saves and loads it. Malformed or truncated input throws
// KelException; values read before the failure stay in the record.
//
// Stream conventions: little-endian integers; floats as their IEEE single bytes; booleans packed
// eight to a byte, first in bit 0, each run closed by FlushBits before any other field (the
// reader does not realign by itself); strings with a 16-bit length; vectors as an int32 count,
// the tag "TCEV" when the count exceeds 50, then the elements; shared objects written once and
// referred to by id afterwards.
class DataSync {
public:
    DataSync() = default;
    DataSync(const DataSync& other) = delete;
    DataSync& operator=(const DataSync& other) = delete;
    virtual ~DataSync();

    // Reads the block. When readerOwnsData is set the block must come from new uint8_t[] and is
    // freed with delete[]; otherwise it must outlive the reading.
    void InitReadBytes(const uint8_t* data, int size, bool readerOwnsData);
    // Reads the buffer's bytes in place: the buffer must outlive the reading.
    void InitRead(const Buffer& buffer);
    // Reads the vector's bytes in place: the vector must outlive the reading and stay unchanged.
    void InitReadVector(const std::vector<uint8_t>& bytes);
    // Writes into a growable block of that capacity (1 when zero or negative).
    void InitWrite(int initialCapacity);
    // Drops the reader or writer, the shared object tables, the context value and last version.
    void Clear();

    bool IsReading() const { return reader != nullptr; }
    bool IsWriting() const { return writer != nullptr; }
    // Null while not reading or writing respectively; owned by this object.
    DataReader* GetReader() const { return reader.get(); }
    DataWriter* GetWriter() const { return writer.get(); }
    // The bytes written so far, pending booleans flushed first (null and 0 when not writing).
    // Valid until the next write or Clear.
    const uint8_t* GetDataPtr();
    int GetDataLen();

    // Free for record routines: a routine sets it and nested routines read it.
    int GetContextValue() const { return contextValue; }
    void SetContextValue(int value) { contextValue = value; }
    // The version synced by the last SyncVersion, or set by the caller.
    int GetLastVersion() const { return lastVersion; }
    void SetLastVersion(int version) { lastVersion = version; }

    void SyncLong(int32_t& value);
    void SyncShort(short& value);                  // stored as int32; reading keeps 16 bits
    void SyncChar(char& value);                    // stored as int32; reading keeps 8 bits
    void SyncUShort(unsigned short& value);        // uint16
    void SyncUShortToInt(int& value);              // uint16; reading zero-extends
    void SyncShortToInt(int& value);               // int16; reading sign-extends
    void SyncByte(unsigned char& value);           // uint8
    void SyncByteToInt(int& value);                // uint8; reading zero-extends
    void SyncByteToUShort(unsigned short& value);  // uint8
    void SyncFloat(float& value);
    void SyncBytes(void* block, int length);
    void SyncBool(bool& value);                    // one packed bit
    void SyncBoolByte(unsigned char& value);       // one packed bit; reading stores 0 or 1
    void SyncBits(int& value, int bitCount);       // bitCount packed bits, bit 0 first
    void FlushBits();
    // uint16 length, then the bytes; writing throws KelException for 65,535 bytes or more.
    void SyncStdString(std::string& text);
    // Narrow: uint16 length (at most 65,534), bytes. Wide: 0xFFFF, uint16 unit count (at most
    // 65,535), units. Writing a longer string throws KelException.
    void SyncString(DualString& text);
    // int32 count, then each key and value in key order. Reading replaces the map.
    void SyncStringMap(std::map<std::string, std::string>& values);
    // Writing: always true. Reading: whether the tag read equals this one exactly. Tags are 1 to
    // 255 characters.
    [[nodiscard]] bool SyncTag(const char* tag);
    // Syncs the version (writing writes current) into the last version; true when it lies in
    // [minimum, maximum], where -1 stands for current.
    bool SyncVersion(int current, int minimum, int maximum);

    // Shared objects: an object's read id is its index in the read table. Throws KelException
    // "DataSync: GetRefCountForRead id not found - <id>" for an id outside the table.
    RefCount* GetObjectById(int id) const;
    // Appends a newly read object to the read table, taking a reference.
    void RegisterObjectForRead(RefCount* object);
    // The id of an object already written, or -1 after giving a new object the next id (its
    // record must then follow at once).
    int RegisterObjectForWrite(RefCount* object);
    void ResetObjectIds();

    // A vector: int32 count, "TCEV" when the count exceeds 50, then each element through
    // syncElement(DataSync&, T&). minElementBytes is the fewest bytes one element takes in the
    // stream: a count that cannot fit in the bytes left throws "DataSync: Invalid stl vector"
    // before anything is reserved. Reading replaces the vector's contents.
    template <typename T, typename ElementFn>
    void SyncVector(std::vector<T>& values, ElementFn syncElement, int minElementBytes);
    // A bool vector, its elements as packed bits (close the run with FlushBits).
    void SyncBoolVector(std::vector<bool>& values);

    // A shared reference-counted object: int32 -2 for null; -1 followed at once by the object's
    // record (syncRecord(DataSync&, T&)) when it is met first; else its id. Reading creates new
    // objects with create() (a T* with count 0) and registers them before their record is read,
    // so later references, their own included, find them. An id naming an object of another
    // type throws KelException.
    template <typename T, typename CreateFn, typename RecordFn>
    void SyncSharedObject(RefPtr<T>& object, CreateFn create, RecordFn syncRecord);

private:
    // Reads a vector's count and tag and checks that count elements of minElementBits bits each
    // can fit in what is left; writes count and tag. Returns the count.
    int SyncVectorHeader(size_t size, int64_t minElementBits);
    DataWriter& Writer();
    [[noreturn]] static void ThrowWrongObjectType(int id);

    std::unique_ptr<DataReader> reader;
    std::vector<RefPtr<RefCount>> readObjects;
    std::map<RefCount*, int32_t> writtenObjects;
    int32_t contextValue = 0;
    int32_t lastVersion = 0;
    std::unique_ptr<DataWriter> writer;
};

template <typename T, typename ElementFn>
void DataSync::SyncVector(std::vector<T>& values, ElementFn syncElement, int minElementBytes)
{
    static_assert(!std::is_same_v<T, bool>, "use SyncBoolVector");
    assert(minElementBytes > 0);
    if (reader != nullptr)
        values.clear();
    int count = SyncVectorHeader(values.size(), int64_t{minElementBytes} * 8);
    if (reader != nullptr) {
        values.reserve(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i) {
            values.emplace_back();
            syncElement(*this, values.back());
        }
    } else {
        for (T& value : values)
            syncElement(*this, value);
    }
}

template <typename T, typename CreateFn, typename RecordFn>
void DataSync::SyncSharedObject(RefPtr<T>& object, CreateFn create, RecordFn syncRecord)
{
    constexpr int32_t NullId = -2;
    constexpr int32_t NewId = -1;
    if (reader != nullptr) {
        int32_t id = reader->ReadLong();
        if (id == NullId) {
            object = nullptr;
        } else if (id == NewId) {
            RefPtr<T> created(create());
            RegisterObjectForRead(created.Get());
            object = created;
            syncRecord(*this, *created);
        } else {
            // The table holds every type the file shares, so check what the id names.
            T* found = dynamic_cast<T*>(GetObjectById(id));
            if (found == nullptr)
                ThrowWrongObjectType(id);
            object = found;
        }
        return;
    }
    T* target = object.Get();
    if (target == nullptr) {
        Writer().WriteLong(NullId);
        return;
    }
    int32_t id = RegisterObjectForWrite(target);
    Writer().WriteLong(id);
    if (id == NewId)
        syncRecord(*this, *target);
}

} // namespace Vorn
