#include "game/app/ProfileSync.h"

#include "VornAppFramework/base/Formatting.h"
#include "VornAppFramework/base/KelException.h"
#include "VornAppFramework/resources/DataSync.h"

#include <cstddef>
#include <limits>

namespace Vorn {

namespace {

// Writes the first maxCount entries of values through syncList, or reads them and refuses more.
template <typename T, typename SyncFn>
void SyncCapped(DataSync& sync, std::vector<T>& values, int32_t maxCount, const char* what, SyncFn syncList)
{
    const auto cap = static_cast<size_t>(maxCount);
    if (sync.IsWriting() && values.size() > cap) {
        std::vector<T> kept(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(cap));
        syncList(kept);
        return;
    }
    syncList(values);
    // The serialiser has already held the count to the bytes left, so the list read is small.
    if (sync.IsReading() && values.size() > cap)
        throw KelException(FormatString("%s: %zu entries, at most %d allowed", what, values.size(),
                                        static_cast<int>(maxCount)));
}

} // namespace

void SyncIntList(DataSync& sync, std::vector<int32_t>& values, int32_t maxCount, const char* what)
{
    SyncCapped(sync, values, maxCount, what, [&sync](std::vector<int32_t>& list) {
        sync.SyncVector(list, [](DataSync& inner, int32_t& value) { inner.SyncLong(value); }, 4);
    });
}

void SyncFloatList(DataSync& sync, std::vector<float>& values, int32_t maxCount, const char* what)
{
    SyncCapped(sync, values, maxCount, what, [&sync](std::vector<float>& list) {
        sync.SyncVector(list, [](DataSync& inner, float& value) { inner.SyncFloat(value); }, 4);
    });
}

void SyncByteList(DataSync& sync, std::vector<uint8_t>& values, int32_t maxCount, const char* what)
{
    SyncCapped(sync, values, maxCount, what, [&sync](std::vector<uint8_t>& list) {
        sync.SyncVector(list, [](DataSync& inner, uint8_t& value) { inner.SyncByte(value); }, 1);
    });
}

void SyncBitList(DataSync& sync, std::vector<bool>& values, int32_t maxCount, const char* what)
{
    SyncCapped(sync, values, maxCount, what, [&sync](std::vector<bool>& list) { sync.SyncBoolVector(list); });
}

int32_t SaturatingAdd(int32_t value, int64_t amount)
{
    constexpr int64_t Low = std::numeric_limits<int32_t>::min();
    constexpr int64_t High = std::numeric_limits<int32_t>::max();
    // Both operands fit in 33 bits when amount comes from int32 sums; clamp the amount first so
    // that no sum can leave int64 either.
    if (amount > High - Low)
        return static_cast<int32_t>(High);
    if (amount < Low - High)
        return static_cast<int32_t>(Low);
    const int64_t sum = int64_t{value} + amount;
    return static_cast<int32_t>(sum > High ? High : sum < Low ? Low : sum);
}

} // namespace Vorn
