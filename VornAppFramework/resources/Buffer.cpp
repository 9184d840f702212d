#include "VornAppFramework/resources/Buffer.h"

#include "VornAppFramework/base/Formatting.h"
#include "VornAppFramework/base/KelException.h"

#include <algorithm>
#include <cstddef>

namespace Vorn {

namespace {

// The bit length is an int32; keeping it a multiple of 8 below INT32_MAX lets every cursor be
// rounded up to a whole byte without overflowing.
constexpr int64_t MaxBits = INT32_MAX & ~int64_t{7};

// Lengths are stored as signed 16-bit values, and a negative length reads back as empty.
constexpr int MaxStringLength = 32767;

void AppendUTF8(std::string& out, uint32_t ch)
{
    if (ch < 0x80) {
        out.push_back(static_cast<char>(ch));
    } else if (ch < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (ch >> 6)));
        out.push_back(static_cast<char>(0x80 | (ch & 0x3F)));
    } else {
        // Each 16-bit unit on its own: a surrogate becomes a three-byte sequence.
        out.push_back(static_cast<char>(0xE0 | (ch >> 12)));
        out.push_back(static_cast<char>(0x80 | ((ch >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (ch & 0x3F)));
    }
}

// Decodes up to maxChars characters (all when negative) from `available` bytes into out.
// Returns the bytes consumed; stops at the first invalid or truncated sequence. With dropBom, a
// U+FEFF at the very start is consumed but not stored.
int DecodeUTF8(const uint8_t* bytes, int available, int maxChars, bool dropBom, DualString& out)
{
    const uint8_t* cursor = bytes;
    int consumed = 0;
    int chars = 0;
    while (available > 0 && (maxChars < 0 || chars < maxChars)) {
        uint16_t unit = 0;
        int used = DecodeUTF8Char(cursor, available, unit);
        if (used <= 0)
            break;
        available -= used;
        consumed += used;
        if (dropBom && consumed == used && unit == 0xFEFF)
            continue;
        out.AppendChar(unit);
        ++chars;
    }
    return consumed;
}

} // namespace

Buffer::~Buffer() = default;

void Buffer::Clear()
{
    data.clear();
    bitLength = 0;
    readPosition = 0;
    writePosition = 0;
}

void Buffer::FromBytes(const uint8_t* bytes, int count)
{
    if (count < 0 || int64_t{count} * 8 > MaxBits)
        throw KelException(FormatString("Buffer: cannot hold a block of %d bytes", count));
    if (count == 0)
        data.clear();
    else
        data.assign(bytes, bytes + count);
    bitLength = count * 8;
}

bool Buffer::SeekTo(int bitPosition)
{
    if (bitPosition < 0 || bitPosition > bitLength)
        return false;
    readPosition = bitPosition;
    return true;
}

int Buffer::GetDataLen() const
{
    return (bitLength + 7) / 8;
}

const uint8_t* Buffer::GetDataPtr() const
{
    return data.empty() ? nullptr : data.data();
}

uint8_t* Buffer::GetDataPtr()
{
    return data.empty() ? nullptr : data.data();
}

void Buffer::ReserveBits(int64_t endBit)
{
    if (endBit > MaxBits)
        throw KelException("Buffer: data too large");
    auto neededBytes = static_cast<size_t>((endBit + 7) / 8);
    if (data.size() < neededBytes)
        data.resize(neededBytes, 0);
}

// Writes at the write position (growing the vector to reach it), so a write after FromBytes
// without Clear stays inside the vector.
void Buffer::WriteBitsAt(uint32_t value, int count)
{
    ReserveBits(int64_t{writePosition} + count);
    for (int i = 0; i < count; ++i) {
        auto position = static_cast<uint32_t>(writePosition);
        uint8_t& byte = data[position / 8];
        auto mask = static_cast<uint8_t>(1u << (position % 8));
        bool set = i < 32 && ((value >> i) & 1u) != 0;
        byte = static_cast<uint8_t>(set ? (byte | mask) : (byte & ~mask));
        ++writePosition;
    }
    bitLength = std::max(bitLength, writePosition);
}

void Buffer::AlignWritePosition()
{
    // The partly used last byte keeps its bits; its upper bits stay 0.
    writePosition = (writePosition + 7) & ~7;
}

void Buffer::WriteByte(uint8_t value)
{
    if (writePosition % 8 == 0 && static_cast<size_t>(writePosition / 8) == data.size()
        && writePosition <= MaxBits - 8) {
        data.push_back(value);
        writePosition += 8;
        bitLength = std::max(bitLength, writePosition);
        return;
    }
    WriteBitsAt(value, 8);
}

void Buffer::WriteNumBits(int value, int count)
{
    if (count <= 0)
        return;
    WriteBitsAt(static_cast<uint32_t>(value), count);
}

void Buffer::WriteBoolean(bool value)
{
    WriteByte(value ? 1 : 0);
}

void Buffer::WriteShort(int16_t value)
{
    auto bits = static_cast<uint16_t>(value);
    WriteByte(static_cast<uint8_t>(bits & 0xFF));
    WriteByte(static_cast<uint8_t>(bits >> 8));
}

void Buffer::WriteLong(int32_t value)
{
    auto bits = static_cast<uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8)
        WriteByte(static_cast<uint8_t>((bits >> shift) & 0xFF));
}

void Buffer::WriteBytes(const uint8_t* bytes, int count)
{
    for (int i = 0; i < count; ++i)
        WriteByte(bytes[i]);
}

void Buffer::WriteString(const std::string& text)
{
    if (text.size() > static_cast<size_t>(MaxStringLength))
        throw KelException(FormatString("Buffer: string of %zu bytes is too long to write", text.size()));
    WriteShort(static_cast<int16_t>(text.size()));
    WriteBytes(reinterpret_cast<const uint8_t*>(text.data()), static_cast<int>(text.size()));
}

void Buffer::WriteUTF8String(const DualString& text)
{
    int count = text.Length();
    if (count > MaxStringLength)
        throw KelException(FormatString("Buffer: string of %d characters is too long to write", count));

    std::string encoded;
    encoded.reserve(static_cast<size_t>(count));
    const std::string& bytes = text.Bytes();
    if (text.IsWide()) {
        for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
            uint32_t unit = static_cast<uint8_t>(bytes[i]) | (uint32_t{static_cast<uint8_t>(bytes[i + 1])} << 8);
            AppendUTF8(encoded, unit);
        }
    } else {
        for (char ch : bytes)
            AppendUTF8(encoded, static_cast<uint8_t>(ch));
    }

    AlignWritePosition();
    WriteShort(static_cast<int16_t>(count));
    WriteBytes(reinterpret_cast<const uint8_t*>(encoded.data()), static_cast<int>(encoded.size()));
}

uint8_t Buffer::ReadByte()
{
    auto byteCount = static_cast<int64_t>(data.size());
    if ((int64_t{readPosition} + 7) / 8 >= byteCount)
        return 0;
    auto index = static_cast<size_t>(readPosition / 8);
    int shift = readPosition % 8;
    readPosition += 8;
    if (shift == 0)
        return data[index];
    return static_cast<uint8_t>(((data[index] >> shift) | (data[index + 1] << (8 - shift))) & 0xFF);
}

int Buffer::ReadNumBits(int count, bool signExtend)
{
    uint32_t result = 0;
    bool lastBit = false;
    for (int i = 0; i < count; ++i) {
        auto index = static_cast<size_t>(readPosition / 8);
        if (index >= data.size())
            break;
        lastBit = ((data[index] >> (readPosition % 8)) & 1) != 0;
        ++readPosition;
        if (lastBit && i < 32)
            result |= 1u << i;
    }
    if (signExtend && lastBit && count > 0 && count < 32)
        result |= ~0u << count;
    return static_cast<int>(result);
}

bool Buffer::ReadBoolean()
{
    return ReadByte() != 0;
}

int16_t Buffer::ReadShort()
{
    uint32_t low = ReadByte();
    uint32_t high = ReadByte();
    return static_cast<int16_t>(static_cast<uint16_t>(low | (high << 8)));
}

int32_t Buffer::ReadLong()
{
    uint32_t bits = 0;
    for (int shift = 0; shift < 32; shift += 8)
        bits |= uint32_t{ReadByte()} << shift;
    return static_cast<int32_t>(bits);
}

void Buffer::ReadBytes(uint8_t* destination, int count)
{
    for (int i = 0; i < count; ++i)
        destination[i] = ReadByte();
}

std::string Buffer::ReadString()
{
    std::string text;
    int length = ReadShort();
    if (length <= 0)
        return text;
    text.reserve(static_cast<size_t>(length));
    for (int i = 0; i < length; ++i)
        text.push_back(static_cast<char>(ReadByte()));
    return text;
}

DualString Buffer::ReadUTF8String()
{
    // Cursors never pass MaxBits, so rounding up cannot overflow.
    readPosition = (readPosition + 7) & ~7;
    int count = ReadShort();
    DualString text;
    if (count <= 0)
        return text;
    // Bytes inside both the bit length and the vector (after FromBytes of a smaller block the
    // read position may lie past both).
    int64_t available = std::min<int64_t>(bitLength, static_cast<int64_t>(data.size()) * 8) - readPosition;
    if (available < 8)
        return text;
    int consumed = DecodeUTF8(data.data() + readPosition / 8, static_cast<int>(available / 8), count, false, text);
    readPosition += consumed * 8;
    return text;
}

DualString Buffer::ToUTF8String() const
{
    DualString text;
    int length = std::min(GetDataLen(), static_cast<int>(data.size()));
    if (length <= 0)
        return text;
    DecodeUTF8(data.data(), length, -1, true, text);
    return text;
}

} // namespace Vorn
