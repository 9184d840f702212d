#pragma once

#include <cstdint>
#include <vector>

namespace Vorn {

class DataSync;

// The list forms of the player file, each with the most entries it may hold. Reading a longer
// list throws KelException, so that a damaged or hostile file resets the player instead of growing
// a list the game indexes by a fixed range; writing writes the first maxCount entries, so that
// every file written can be read again.
void SyncIntList(DataSync& sync, std::vector<int32_t>& values, int32_t maxCount, const char* what);
void SyncFloatList(DataSync& sync, std::vector<float>& values, int32_t maxCount, const char* what);
// One byte per entry.
void SyncByteList(DataSync& sync, std::vector<uint8_t>& values, int32_t maxCount, const char* what);
// One packed bit per entry; the caller closes the bit run.
void SyncBitList(DataSync& sync, std::vector<bool>& values, int32_t maxCount, const char* what);

// value + amount, held at the int32 range: counters fed from a file must not wrap.
int32_t SaturatingAdd(int32_t value, int64_t amount);

} // namespace Vorn
