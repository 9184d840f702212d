#pragma once

#include "VornAppFramework/base/DualString.h"

#include <cstdint>
#include <string>

namespace Vorn {

// Appends little-endian values and packed booleans to a byte block. Booleans collect in an
// accumulator, eight to a byte with the first in bit 0; any other write (or FlushBits) first
// closes a partly filled byte. Every write either completes or throws KelException and leaves
// the writer as it was.
class DataWriter {
public:
    DataWriter() = default;
    // A growable writer that owns its block (new uint8_t[], capacity 1 when zero or negative).
    explicit DataWriter(int initialCapacity);
    // A fixed writer over the caller's block, which must outlive it; writing past its end throws
    // "DataWriter: Write past end of memory.".
    DataWriter(uint8_t* block, int blockCapacity);
    DataWriter(const DataWriter& other) = delete;
    DataWriter& operator=(const DataWriter& other) = delete;
    virtual ~DataWriter();

    // Frees an owned block and leaves an empty, fixed writer of capacity 0.
    void Reset();

    void WriteBytes(const void* bytes, int n);
    void WriteByte(uint8_t value);
    void WriteShort(uint16_t value);
    void WriteLong(int32_t value);
    void WriteFloat(float value);
    void WriteBool(bool value);
    // The low n bits of value, bit 0 first (bits past 32 are written as 0).
    void WriteBits(int value, int n);
    // Writes a partly filled byte of booleans; nothing when none are pending.
    void FlushBits();
    // uint16 length, then the bytes. Throws for 65,535 bytes or more.
    void WriteStdString(const std::string& text);
    // Narrow: uint16 length (at most 65,534), bytes. Wide: 0xFFFF, uint16 unit count (at most
    // 65,535), units. A longer string throws and writes nothing.
    void WriteString(const DualString& text);

    // The bytes written so far (pending booleans not included until flushed). Valid until the
    // next write or Reset; owned by the writer.
    const uint8_t* GetData() const { return data; }
    int GetSize() const { return size; }
    int GetCapacity() const { return capacity; }

private:
    // Makes room for the pending boolean byte (if any) plus n more bytes; throws before
    // changing anything when the room cannot be had.
    void Reserve(int n);
    // Reserve, then write the pending boolean byte.
    void Prepare(int n);
    void Append(const void* bytes, int n);

    int32_t capacity = 0;
    int32_t bitCount = 0;
    int32_t bitAccumulator = 0;
    uint8_t* data = nullptr;
    bool growable = false;
    int32_t size = 0;
};

} // namespace Vorn
