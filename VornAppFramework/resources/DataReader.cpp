/*
 * Reads little-endian numbers, single bits and strings from a memory block, which it may own.
 * Reads check the remaining length through Require before they move the byte position, and throw
 * KelException when it is too short. Bits come from a separately cached byte, so a byte read
 * between two bit reads takes the next whole byte and leaves the cached bits waiting.
 */
#include "VornAppFramework/resources/DataReader.h"

#include "VornAppFramework/base/KelException.h"

#include <cassert>
#include <cstring>

namespace Vorn {

DataReader::DataReader(const uint8_t* block, int blockSize, bool ownsBlock)
    : data(block)
    , size(blockSize)
    , ownsData(ownsBlock)
{
    assert(blockSize >= 0 && (block != nullptr || blockSize == 0));
}

DataReader::~DataReader()
{
    Reset();
}

void DataReader::Reset()
{
    if (ownsData)
        delete[] data;
    data = nullptr;
    ownsData = false;
    size = 0;
    position = 0;
    // 8 means no bits are cached, so the next ReadBool loads a byte.
    bitIndex = 8;
    bitByte = 0;
}

void DataReader::Require(int n) const
{
    // Written so that a huge or negative n cannot overflow the comparison.
    if (n < 0 || n > size - position)
        throw KelException("DataReader: attempt to read past end.");
}

void DataReader::ReadBytes(void* destination, int n)
{
    Require(n);
    // An empty reader's data may be null, which memcpy doesn't allow even for zero bytes.
    if (n == 0)
        return;
    std::memcpy(destination, data + position, static_cast<size_t>(n));
    position += n;
}

// The result points into the block itself, so it is valid no longer than the block, which an
// owning reader frees in Reset.
const uint8_t* DataReader::Skip(int n)
{
    Require(n);
    if (data == nullptr)
        return nullptr;
    const uint8_t* start = data + position;
    position += n;
    return start;
}

uint8_t DataReader::ReadByte()
{
    Require(1);
    return data[position++];
}

uint16_t DataReader::ReadShort()
{
    Require(2);
    const uint8_t* bytes = data + position;
    position += 2;
    return static_cast<uint16_t>(bytes[0] | (bytes[1] << 8));
}

int32_t DataReader::ReadLong()
{
    Require(4);
    const uint8_t* bytes = data + position;
    position += 4;
    // Widened first, because a byte of 0x80 or more shifted by 24 doesn't fit a signed int.
    uint32_t bits = uint32_t{bytes[0]} | (uint32_t{bytes[1]} << 8) | (uint32_t{bytes[2]} << 16)
        | (uint32_t{bytes[3]} << 24);
    return static_cast<int32_t>(bits);
}

float DataReader::ReadFloat()
{
    auto bits = static_cast<uint32_t>(ReadLong());
    float value = 0.0f;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

bool DataReader::ReadBool()
{
    // Bits come lowest first: a byte of 0x05 gives true, false, true, then false five times.
    if (bitIndex > 7) {
        bitByte = ReadByte();
        bitIndex = 0;
    }
    return ((bitByte >> bitIndex++) & 1) != 0;
}

int DataReader::ReadBits(int n)
{
    uint32_t value = 0;
    for (int i = 0; i < n; ++i) {
        if (ReadBool() && i < 32)
            value |= 1u << i;
    }
    return static_cast<int>(value);
}

// Doesn't check the range itself, so callers run Require first.
uint16_t DataReader::PeekShort(int offset) const
{
    const uint8_t* bytes = data + position + offset;
    return static_cast<uint16_t>(bytes[0] | (bytes[1] << 8));
}

std::string DataReader::ReadStdString()
{
    // Checked whole before anything is consumed, so a truncated string leaves the reader as it was.
    Require(2);
    int length = PeekShort(0);
    Require(2 + length);
    std::string text(reinterpret_cast<const char*>(data + position + 2), static_cast<size_t>(length));
    position += 2 + length;
    return text;
}

void DataReader::ReadString(DualString& out)
{
    Require(2);
    int header = 2;
    int length = PeekShort(0);
    // 0xFFFF marks a wide string, with a count of 16-bit units after it: FF FF 03 00 is followed
    // by 6 bytes, 10 in all.
    bool wide = length == 0xFFFF;
    if (wide) {
        Require(4);
        header = 4;
        length = PeekShort(2) * 2;
    }
    Require(header + length);
    std::string bytes(reinterpret_cast<const char*>(data + position + header), static_cast<size_t>(length));
    position += header + length;
    out = DualString(bytes, 0, -1, wide);
}

} // namespace Vorn
