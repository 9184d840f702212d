/*
 * Confines a stdio handle to a byte window of a larger file. The handle's own position is the only
 * one kept: Tell turns it into a window position, and Seek, Read, GetC and Eof work out their
 * limits from that or from pieceSize.
 */
#include "VornAppFramework/resources/StdioFilePiece.h"

#include "host/fs/Fs.h"

#include <algorithm>

namespace Vorn {

std::unique_ptr<PFILE> StdioFilePiece::Open(const std::string& path, int32_t start, int32_t size, const char* mode)
{
    if (start < 0 || size < 0)
        return nullptr;
    // The window is measured in stored bytes, so the caller's mode never reaches stdio; it only
    // picks the class below.
    std::FILE* handle = host::OpenFile(path, "rb");
    if (handle == nullptr)
        return nullptr;
    if (std::fseek(handle, start, SEEK_SET) != 0) {
        // Nothing owns the handle yet, so it must be closed by hand.
        std::fclose(handle);
        return nullptr;
    }
    if (IsBinaryMode(mode))
        return std::make_unique<StdioFilePiece>(handle, true, start, size);
    return std::make_unique<StdioFilePieceAscii>(handle, true, start, size);
}

// Negative bounds become 0, which keeps the clamp ranges in Seek and Tell valid.
StdioFilePiece::StdioFilePiece(std::FILE* handle, bool ownsFile, int32_t start, int32_t size, bool text)
    : StdioFile(handle, ownsFile, text)
    , pieceSize(std::max(size, 0))
    , pieceStart(std::max(start, 0))
{
}

int32_t StdioFilePiece::Seek(int32_t offset, int32_t origin)
{
    if (file == nullptr)
        return -1;
    int64_t target = 0;
    switch (origin) {
    case 0:
        target = offset;
        break;
    case 1: {
        const int32_t position = Tell();
        if (position < 0)
            return -1;
        target = int64_t{position} + offset;
        break;
    }
    case 2:
        target = int64_t{pieceSize} + offset;
        break;
    default:
        return -1;
    }
    // With start 100 and size 50, offset -10 from the end gives 40, file position 140; offset 10
    // gives 60, clamped to 50. The 64-bit sums above cannot overflow before the clamp.
    target = std::clamp<int64_t>(target, 0, pieceSize);
    return std::fseek(file, static_cast<long>(pieceStart + target), SEEK_SET);
}

int32_t StdioFilePiece::Tell()
{
    if (file == nullptr)
        return -1;
    const long position = std::ftell(file);
    if (position < 0)
        return -1;
    // UngetC at the start of the window steps the handle one byte before it; that still reads as 0.
    return static_cast<int32_t>(std::clamp<long>(position - pieceStart, 0, pieceSize));
}

int32_t StdioFilePiece::Read(void* dest, int32_t itemSize, int32_t count)
{
    if (file == nullptr || dest == nullptr || itemSize <= 0 || count <= 0)
        return 0;
    const int32_t position = Tell();
    if (position < 0)
        return 0;
    const int64_t remaining = int64_t{pieceSize} - position;
    if (int64_t{itemSize} * count > remaining) {
        // Only whole items are read: with 10 bytes left, 5 items of 4 bytes become 2, and the last
        // 2 bytes stay unread.
        count = static_cast<int32_t>(remaining / itemSize);
        if (count <= 0)
            return 0;
    }
    return StdioFile::Read(dest, itemSize, count);
}

int32_t StdioFilePiece::GetC()
{
    if (file == nullptr)
        return -1;
    // The position is checked again after each dropped carriage return, since that may have been
    // the window's last byte and the next fgetc would read past it.
    for (int32_t position = Tell(); position >= 0 && position < pieceSize; position = Tell()) {
        const int c = std::fgetc(file);
        if (c == EOF)
            return -1;
        if (!(textMode && c == '\r'))
            return c;
    }
    return -1;
}

char* StdioFilePiece::GetS(char* dest, int32_t length)
{
    if (file == nullptr)
        return nullptr;
    // Used in binary mode too, because fgets knows nothing of the window's end.
    return ReadLineByChars(dest, length);
}

bool StdioFilePiece::Eof()
{
    const int32_t position = Tell();
    // True as soon as the position reaches the end, without a failed read first; also for an empty
    // window or a closed file.
    return position < 0 || position >= pieceSize;
}

StdioFilePieceAscii::StdioFilePieceAscii(std::FILE* handle, bool ownsFile, int32_t start, int32_t size)
    : StdioFilePiece(handle, ownsFile, start, size, true)
{
}

}  // namespace Vorn
