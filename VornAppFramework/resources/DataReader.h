#pragma once

#include "VornAppFramework/base/DualString.h"

#include <cstdint>
#include <string>

namespace Vorn {

// Reads little-endian values and packed booleans from a byte block. Every read that needs more
// bytes than remain throws KelException "DataReader: attempt to read past end." and reads
// nothing.
class DataReader {
public:
    DataReader() = default;
    // An owned block must come from new uint8_t[] and is freed with delete[] by Reset or the
    // destructor; a block not owned must outlive the reader.
    DataReader(const uint8_t* block, int blockSize, bool ownsBlock);
    DataReader(const DataReader& other) = delete;
    DataReader& operator=(const DataReader& other) = delete;
    virtual ~DataReader();

    // Frees an owned block and leaves an empty reader.
    void Reset();

    // Throws unless n bytes remain (n >= 0).
    void Require(int n) const;
    void ReadBytes(void* destination, int n);
    // The next n bytes inside the block (valid while the block lives); advances past them.
    const uint8_t* Skip(int n);
    uint8_t ReadByte();
    uint16_t ReadShort();
    int32_t ReadLong();
    float ReadFloat();
    // One packed boolean: a new byte is read when the previous one is used up.
    bool ReadBool();
    // n packed booleans, the first into bit 0 (bits past 32 are consumed and dropped).
    int ReadBits(int n);
    // Drops the rest of the current byte of booleans, so the next one starts a new byte.
    void FlushBits() { bitIndex = 8; }
    // uint16 length, then the bytes.
    std::string ReadStdString();
    // A narrow string (uint16 length, bytes) or a wide one (0xFFFF, uint16 unit count, units).
    void ReadString(DualString& out);

    int GetSize() const { return size; }
    int GetPosition() const { return position; }
    int GetBytesLeft() const { return size - position; }
    // Booleans still unread in the current byte.
    int GetPendingBits() const { return 8 - bitIndex; }

private:
    // The uint16 at position + offset; the caller has checked that it is inside the block.
    uint16_t PeekShort(int offset) const;

    int32_t bitIndex = 8;
    int32_t bitByte = 0;
    const uint8_t* data = nullptr;
    int32_t size = 0;
    bool ownsData = false;
    int32_t position = 0;
};

} // namespace Vorn
