/*
 * Serves file reads out of a memory block, with one position that stays within 0..size. Single
 * bytes come from NextByte and lines from the base class's ReadLineByChars, which calls the
 * virtual GetC, so the text-mode class changes line reading by overriding GetC alone. Closing, or
 * handing over an owned block, sets the size to 0, and reads then find themselves at the end.
 */
#include "VornAppFramework/resources/MemFile.h"

#include <algorithm>
#include <cstring>

namespace Vorn {

std::unique_ptr<MemFile> MemFile::Create(const uint8_t* data, int32_t size, const char* mode, bool ownsData)
{
    if (IsBinaryMode(mode))
        return std::make_unique<MemFile>(data, size, ownsData);
    return std::make_unique<MemFileAscii>(data, size, ownsData);
}

MemFile::MemFile(const uint8_t* block, int32_t blockSize, bool ownsData)
    : data(block)
    , size(block != nullptr && blockSize > 0 ? blockSize : 0)
{
    // An owned block comes from new uint8_t[], so giving it back as writable memory is sound.
    if (ownsData && block != nullptr)
        ownedData.reset(const_cast<uint8_t*>(block));
}

MemFile::~MemFile() = default;

int32_t MemFile::Seek(int32_t offset, int32_t origin)
{
    int64_t target = position;
    switch (origin) {
    case 0:
        target = offset;
        break;
    case 1:
        target = int64_t{position} + offset;
        break;
    case 2:
        target = int64_t{size} + offset;
        break;
    default:
        break;
    }
    // The target is summed in 64 bits so that it cannot overflow before the clamp: with size 10
    // and position 8, an offset of 5 from origin 1 gives 13, which becomes 10. An unknown origin
    // leaves the position as it was.
    position = static_cast<int32_t>(std::clamp<int64_t>(target, 0, size));
    return 0;
}

int32_t MemFile::Tell()
{
    return position;
}

int32_t MemFile::Read(void* dest, int32_t itemSize, int32_t count)
{
    if (dest == nullptr || data == nullptr || itemSize <= 0 || count <= 0)
        return 0;
    const int64_t remaining = int64_t{size} - position;
    // A partial item is not copied: with 10 bytes left and items of 4 bytes, count drops to 2 and
    // the last 2 bytes stay unread.
    if (int64_t{itemSize} * count > remaining)
        count = static_cast<int32_t>(remaining / itemSize);
    const int64_t bytes = int64_t{itemSize} * count;
    if (bytes > 0)
        std::memcpy(dest, data + position, static_cast<size_t>(bytes));
    position += static_cast<int32_t>(bytes);
    return count;
}

int32_t MemFile::NextByte(bool skipCarriageReturns)
{
    while (position < size) {
        const uint8_t c = data[position++];
        if (!(skipCarriageReturns && c == '\r'))
            return c;
    }
    return -1;
}

int32_t MemFile::GetC()
{
    return NextByte(false);
}

int32_t MemFile::UngetC(int32_t c)
{
    if (position > 0)
        --position;
    return c;
}

char* MemFile::GetS(char* dest, int32_t length)
{
    return ReadLineByChars(dest, length);
}

bool MemFile::Eof()
{
    return position >= size;
}

int32_t MemFile::Close()
{
    if (data == nullptr)
        return -1;
    ownedData.reset();
    data = nullptr;
    position = 0;
    size = 0;
    return 0;
}

MemFile* MemFile::AsMemFile()
{
    return this;
}

int32_t MemFile::GetSize()
{
    return size;
}

std::unique_ptr<uint8_t[]> MemFile::TakeOwnedData()
{
    std::unique_ptr<uint8_t[]> block = std::move(ownedData);
    if (block != nullptr) {
        data = nullptr;
        position = 0;
        size = 0;
    }
    return block;
}

int32_t MemFileAscii::GetC()
{
    return NextByte(true);
}

}  // namespace Vorn
