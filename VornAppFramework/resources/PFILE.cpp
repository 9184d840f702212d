/*
 * Supplies the operations that a file type need not write itself, built from its own virtual ones:
 * the size from Seek and Tell, a line from GetC.
 */
#include "VornAppFramework/resources/PFILE.h"

#include <cstring>

namespace Vorn {

MemFile* PFILE::AsMemFile()
{
    return nullptr;
}

int32_t PFILE::GetSize()
{
    const int32_t position = Tell();
    if (position < 0)
        return -1;
    Seek(0, 2);
    const int32_t size = Tell();
    Seek(position, 0);
    return size;
}

char* PFILE::ReadLineByChars(char* dest, int32_t length)
{
    if (dest == nullptr || length <= 0)
        return nullptr;
    int32_t stored = 0;
    while (stored < length - 1) {
        const int32_t c = GetC();
        // The end after some characters still returns them as a last line without a line feed;
        // null means that nothing at all was left.
        if (c < 0) {
            if (stored == 0)
                return nullptr;
            break;
        }
        dest[stored++] = static_cast<char>(c);
        if (c == '\n')
            break;
    }
    dest[stored] = '\0';
    return dest;
}

bool IsBinaryMode(const char* mode)
{
    return mode != nullptr && (std::strchr(mode, 'b') != nullptr || std::strchr(mode, 'B') != nullptr);
}

}  // namespace Vorn
