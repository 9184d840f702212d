/*
 * Read and GetC unscramble bytes on their way out and advance one shared position, so calls to
 * them can be mixed and the stored block stays scrambled.
 */
#include "VornAppFramework/resources/EncryptedMemFile.h"

#include <algorithm>

namespace Vorn {

EncryptedMemFile::EncryptedMemFile(const uint8_t* block, int32_t blockSize, bool binaryMode, uint8_t scramble)
    : MemFile(block, blockSize, false)
    , binary(binaryMode)
    , scrambleByte(scramble)
{
}

int32_t EncryptedMemFile::Read(void* dest, int32_t itemSize, int32_t count)
{
    if (dest == nullptr || data == nullptr || itemSize <= 0 || count <= 0)
        return 0;
    // The 64-bit product cannot overflow. With 10 bytes left, 3 items of 4 copy 10 bytes and
    // return 2.
    const int64_t bytes = std::min<int64_t>(int64_t{itemSize} * count, int64_t{size} - position);
    auto* out = static_cast<uint8_t*>(dest);
    for (int64_t i = 0; i < bytes; ++i)
        out[i] = static_cast<uint8_t>(data[position + i] ^ scrambleByte);
    position += static_cast<int32_t>(bytes);
    return static_cast<int32_t>(bytes / itemSize);
}

int32_t EncryptedMemFile::GetC()
{
    while (position < size) {
        const auto c = static_cast<uint8_t>(data[position++] ^ scrambleByte);
        // The test needs the unscrambled value; a dropped final carriage return gives -1.
        if (binary || c != '\r')
            return c;
    }
    return -1;
}

MemFile* EncryptedMemFile::AsMemFile()
{
    return nullptr;
}

}  // namespace Vorn
