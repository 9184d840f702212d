#pragma once

#include "VornAppFramework/base/DualString.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Vorn {

// A growable byte container with bit-level read and write cursors. Stream bit k is bit (k mod 8)
// of byte k / 8, least significant bit first; multi-byte integers are little-endian and may start
// at any bit. Writes go at the write position, which is the end of the data for a buffer built by
// writes (after Clear). Reads past the end give 0 (or stop early) instead of failing.
// A value type: copies duplicate the bytes and all three cursors.
class Buffer {
public:
    Buffer() = default;
    Buffer(const Buffer& other) = default;
    Buffer(Buffer&& other) noexcept = default;
    Buffer& operator=(const Buffer& other) = default;
    Buffer& operator=(Buffer&& other) noexcept = default;
    virtual ~Buffer();

    void Clear();
    // Replaces the contents with a copy of the bytes; the cursors are left alone (call Clear
    // first). Throws KelException when the block is too large for a 32-bit bit length.
    void FromBytes(const uint8_t* bytes, int count);
    void SeekFront() { readPosition = 0; }
    // Moves the read position to a bit offset, such as one kept from GetReadPosition. False, with
    // the position unchanged, for an offset below 0 or past the end of the data.
    [[nodiscard]] bool SeekTo(int bitPosition);
    bool AtEnd() const { return readPosition >= bitLength; }
    int GetDataLen() const;
    // Null when the buffer is empty; valid until the next write or Clear.
    const uint8_t* GetDataPtr() const;
    uint8_t* GetDataPtr();

    void WriteByte(uint8_t value);
    // The low `count` bits of value (at most 32), lowest first.
    void WriteNumBits(int value, int count);
    void WriteBoolean(bool value);
    void WriteShort(int16_t value);
    void WriteLong(int32_t value);
    void WriteBytes(const uint8_t* bytes, int count);
    // 16-bit signed length, then the bytes. Throws KelException (writing nothing) for 32,768 bytes
    // or more, which could not be read back.
    void WriteString(const std::string& text);
    // Aligns to a byte, writes a 16-bit character count and each character as UTF-8 (a wide
    // string's units one by one). Throws KelException (writing nothing) for 32,768 characters
    // or more.
    void WriteUTF8String(const DualString& text);

    // 0 when fewer than 8 bits remain in whole bytes; the read position then stays.
    uint8_t ReadByte();
    // `count` bits, the first into bit 0; stops at the end of the bytes. Bits past 32 are
    // consumed but dropped. With signExtend, a last bit of 1 fills bits count..31.
    int ReadNumBits(int count, bool signExtend);
    bool ReadBoolean();
    int16_t ReadShort();
    int32_t ReadLong();
    void ReadBytes(uint8_t* destination, int count);
    // Empty for a length of zero or below.
    std::string ReadString();
    // Aligns to a byte, reads a 16-bit character count and up to that many UTF-8 characters,
    // stopping early at the end of the data or at an invalid sequence.
    DualString ReadUTF8String();
    // The whole contents decoded as UTF-8 up to the first invalid sequence; a leading U+FEFF
    // (byte order mark) is dropped.
    DualString ToUTF8String() const;

    int GetBitLength() const { return bitLength; }
    int GetReadPosition() const { return readPosition; }

private:
    void ReserveBits(int64_t bitCount);
    void WriteBitsAt(uint32_t value, int count);
    void AlignWritePosition();

    std::vector<uint8_t> data;
    int32_t bitLength = 0;
    int32_t readPosition = 0;
    int32_t writePosition = 0;
};

} // namespace Vorn
