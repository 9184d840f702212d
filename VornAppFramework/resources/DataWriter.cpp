/*
 * Packs numbers, strings and booleans into a byte block. Byte data goes through Append, where
 * Prepare makes room and writes out a pending boolean byte before the copy. The string writers
 * reserve their whole field first, so a failure cannot leave a length without its text. A block
 * allocated here doubles as needed and is freed by Reset, while a caller's block is neither grown
 * nor freed.
 */
#include "VornAppFramework/resources/DataWriter.h"

#include "VornAppFramework/base/Formatting.h"
#include "VornAppFramework/base/KelException.h"

#include <cassert>
#include <cstring>
#include <memory>

namespace Vorn {

namespace {

// 0xFFFF marks a wide string, so a narrow one holds at most 65,534 bytes.
constexpr size_t MaxNarrowLength = 0xFFFE;
// The wide marker is stored apart from the count, so the count may use the full uint16 range.
constexpr size_t MaxWideUnits = 0xFFFF;

} // namespace

DataWriter::DataWriter(int initialCapacity)
    : capacity(initialCapacity > 0 ? initialCapacity : 1)
    , growable(true)
{
    data = new uint8_t[static_cast<size_t>(capacity)];
}

DataWriter::DataWriter(uint8_t* block, int blockCapacity)
    : capacity(blockCapacity)
    , data(block)
{
    // growable keeps its default of false, which makes Reserve throw instead of reallocating and
    // Reset leave the block alone.
    assert(blockCapacity >= 0 && (block != nullptr || blockCapacity == 0));
}

DataWriter::~DataWriter()
{
    Reset();
}

void DataWriter::Reset()
{
    if (growable)
        delete[] data;
    data = nullptr;
    growable = false;
    capacity = 0;
    size = 0;
    bitCount = 0;
    bitAccumulator = 0;
}

void DataWriter::Reserve(int n)
{
    assert(n >= 0);
    // Summed in 64 bits so it cannot overflow. The extra byte is for pending booleans: size 10, n
    // 4 and 3 pending bits need 15.
    int64_t needed = int64_t{size} + n + (bitCount > 0 ? 1 : 0);
    if (needed > capacity) {
        if (!growable)
            throw KelException("DataWriter: Write past end of memory.");
        int64_t newCapacity = capacity > 0 ? capacity : 1;
        // A capacity of 16 with 40 bytes needed grows to 64.
        while (newCapacity < needed)
            newCapacity *= 2;
        // Doubling past int32 would wrap the capacity; refuse instead.
        if (newCapacity > INT32_MAX)
            throw KelException(FormatString("DataWriter: cannot grow past %d bytes", capacity));
        // Left uninitialised: only the bytes written are ever read.
        std::unique_ptr<uint8_t[]> block(new uint8_t[static_cast<size_t>(newCapacity)]);
        if (size > 0)
            std::memcpy(block.get(), data, static_cast<size_t>(size));
        // Freed only after the new block is allocated and filled, so a failed allocation leaves
        // the writer intact.
        delete[] data;
        data = block.release();
        capacity = static_cast<int32_t>(newCapacity);
    }
}

void DataWriter::Prepare(int n)
{
    Reserve(n);
    if (bitCount > 0) {
        // Places not filled are 0, so three true booleans are written as 0x07.
        data[size++] = static_cast<uint8_t>(bitAccumulator & 0xFF);
        bitCount = 0;
        bitAccumulator = 0;
    }
}

void DataWriter::Append(const void* bytes, int n)
{
    Prepare(n);
    if (n > 0) {
        std::memcpy(data + size, bytes, static_cast<size_t>(n));
        size += n;
    }
}

void DataWriter::WriteBytes(const void* bytes, int n)
{
    assert(n >= 0);
    Append(bytes, n);
}

void DataWriter::WriteByte(uint8_t value)
{
    Append(&value, 1);
}

void DataWriter::WriteShort(uint16_t value)
{
    const uint8_t bytes[2] = {static_cast<uint8_t>(value & 0xFF), static_cast<uint8_t>(value >> 8)};
    Append(bytes, 2);
}

void DataWriter::WriteLong(int32_t value)
{
    auto bits = static_cast<uint32_t>(value);
    const uint8_t bytes[4] = {static_cast<uint8_t>(bits & 0xFF), static_cast<uint8_t>((bits >> 8) & 0xFF),
                              static_cast<uint8_t>((bits >> 16) & 0xFF), static_cast<uint8_t>(bits >> 24)};
    Append(bytes, 4);
}

void DataWriter::WriteFloat(float value)
{
    uint32_t bits = 0;
    // Copies the bit pattern without breaking aliasing rules; 1.0f becomes 00 00 80 3F in the
    // stream.
    std::memcpy(&bits, &value, sizeof bits);
    WriteLong(static_cast<int32_t>(bits));
}

void DataWriter::WriteBool(bool value)
{
    // The eighth boolean completes the byte, which is then written; make room for it first.
    if (bitCount == 7)
        Reserve(0);
    if (value)
        bitAccumulator |= 1 << bitCount;
    // This cannot throw: the Reserve made at seven bits already covered the byte.
    if (++bitCount == 8)
        Prepare(0);
}

void DataWriter::WriteBits(int value, int n)
{
    auto bits = static_cast<uint32_t>(value);
    // The test of i comes first because shifting a 32-bit value by 32 or more is undefined.
    for (int i = 0; i < n; ++i)
        WriteBool(i < 32 && ((bits >> i) & 1u) != 0);
}

void DataWriter::FlushBits()
{
    if (bitCount > 0)
        Prepare(0);
}

void DataWriter::WriteStdString(const std::string& text)
{
    if (text.size() > MaxNarrowLength)
        throw KelException(FormatString("DataWriter: string of %zu bytes is too long to write", text.size()));
    // Covers length and text together, 5 bytes for "abc", so neither write below can run out of
    // room.
    Prepare(static_cast<int>(2 + text.size()));
    WriteShort(static_cast<uint16_t>(text.size()));
    WriteBytes(text.data(), static_cast<int>(text.size()));
}

void DataWriter::WriteString(const DualString& text)
{
    const std::string& bytes = text.Bytes();
    if (!text.IsWide()) {
        WriteStdString(bytes);
        return;
    }
    size_t units = bytes.size() / 2;
    if (units > MaxWideUnits)
        throw KelException(FormatString("DataWriter: string of %zu characters is too long to write", units));
    // Marker, count and units: 5 units take 4 + 10 = 14 bytes.
    Prepare(static_cast<int>(4 + units * 2));
    WriteShort(0xFFFF);
    WriteShort(static_cast<uint16_t>(units));
    // A wide string already keeps its units low byte first, as the stream does.
    WriteBytes(bytes.data(), static_cast<int>(units * 2));
}

} // namespace Vorn
