#pragma once

#include "VornAppFramework/resources/MemFile.h"

#include <cstdint>

namespace Vorn {

// A file over one entry of a scrambled archive: the stored bytes are combined with the
// archive's one-byte constant by exclusive or, and reading applies the same operation. The
// bytes belong to the archive's mapping, which must outlive the file.
class EncryptedMemFile : public MemFile {
public:
    // binary: the open mode asked for binary; in text mode GetC and GetS drop bytes that
    // unscramble to a carriage return.
    EncryptedMemFile(const uint8_t* data, int32_t size, bool binary, uint8_t scrambleByte);

    // Copies what is left, up to itemSize x count bytes, unscrambled, and advances by that many
    // bytes even when the last item is partial; returns the bytes copied / itemSize. Nothing is
    // dropped, even in text mode.
    int32_t Read(void* dest, int32_t itemSize, int32_t count) override;
    int32_t GetC() override;
    // Null, so that no reader takes the scrambled block for plain bytes.
    MemFile* AsMemFile() override;

private:
    bool binary = false;
    uint8_t scrambleByte = 0;
};

}  // namespace Vorn
