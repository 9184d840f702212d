#pragma once

#include "VornAppFramework/resources/StdioFile.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Vorn {

// The window [start, start + size) of a stdio file, read as a file of its own: positions are
// relative to the start and nothing outside the window is read.
class StdioFilePiece : public StdioFile {
public:
    // Opens the path in binary ("rb") and seeks to the start; a StdioFilePiece for a binary mode,
    // else a StdioFilePieceAscii, owning the handle. Null when the path cannot be opened or is no
    // regular file, the start or size is negative, or the seek fails.
    static std::unique_ptr<PFILE> Open(const std::string& path, int32_t start, int32_t size, const char* mode);

    // The handle should already be at the start of the window.
    StdioFilePiece(std::FILE* file, bool ownsFile, int32_t start, int32_t size, bool textMode = false);

    // Targets are clamped to the window; an unknown origin gives -1 without moving.
    int32_t Seek(int32_t offset, int32_t origin) override;
    int32_t Tell() override;
    int32_t Read(void* dest, int32_t itemSize, int32_t count) override;
    int32_t GetC() override;
    char* GetS(char* dest, int32_t length) override;
    bool Eof() override;

protected:
    int32_t pieceSize = 0;
    int32_t pieceStart = 0;
};

// A file piece in text mode: GetC and GetS drop carriage returns inside the window.
class StdioFilePieceAscii : public StdioFilePiece {
public:
    StdioFilePieceAscii(std::FILE* file, bool ownsFile, int32_t start, int32_t size);
};

}  // namespace Vorn
