/*
 * Measures writing and reading 10,000 small records through DataSync, with a plain memory copy of
 * the same bytes as the baseline. One Sync method describes the record for both directions, and
 * whether the DataSync was set up for writing or reading decides which way the data goes. The
 * records and their serialised bytes are each made once and shared, and all three benchmarks
 * report bytes processed from the same serialised size, so their throughputs compare directly.
 */
#include "VornAppFramework/resources/DataSync.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

using Vorn::DataSync;

// A typical saved record: a few ints, a float, a run of booleans and a short name.
struct Entry {
    int32_t id = 0;
    int32_t score = 0;
    int32_t level = 0;
    float rating = 0.0f;
    bool flags[5] = {};
    std::string name;

    // The order of the calls is the byte layout, so a change here changes writing and reading
    // together. MinEntryBytes must follow any change to the fields.
    void Sync(DataSync& sync)
    {
        sync.SyncLong(id);
        sync.SyncLong(score);
        sync.SyncLong(level);
        sync.SyncFloat(rating);
        for (bool& flag : flags)
            sync.SyncBool(flag);
        // Ends the run of bits, so the five flags take one byte and the name starts on a new one.
        sync.FlushBits();
        sync.SyncStdString(name);
    }
};

constexpr int EntryCount = 10000;
// Four int32 fields, one bit byte and a string length.
constexpr int MinEntryBytes = 4 * 4 + 1 + 2;

// Plain function form of Entry::Sync, passed to SyncVector as the step for one element.
void SyncEntry(DataSync& sync, Entry& entry)
{
    entry.Sync(sync);
}

const std::vector<Entry>& Entries()
{
    static const std::vector<Entry> entries = [] {
        std::vector<Entry> list(EntryCount);
        for (int i = 0; i < EntryCount; ++i) {
            Entry& entry = list[static_cast<size_t>(i)];
            // Each value follows from the index alone. Entry 5 gets score 185, level 5, rating
            // 1.25, flags 0 and 2 set (5 is binary 101) and the name "Player 5".
            entry.id = i;
            entry.score = i * 37;
            entry.level = i % 60;
            entry.rating = static_cast<float>(i) * 0.25f;
            for (int f = 0; f < 5; ++f)
                entry.flags[f] = ((i >> f) & 1) != 0;
            entry.name = "Player " + std::to_string(i);
        }
        return list;
    }();
    return entries;
}

const std::vector<uint8_t>& EntryBytes()
{
    static const std::vector<uint8_t> bytes = [] {
        // A copy, because syncing takes the records by non-const reference even when writing, and
        // the shared list is const.
        std::vector<Entry> entries = Entries();
        DataSync sync;
        sync.InitWrite(1024);
        sync.SyncVector(entries, SyncEntry, MinEntryBytes);
        const uint8_t* data = sync.GetDataPtr();
        // The bytes are copied out here because the DataSync that supplied the pointer is local to
        // this lambda.
        return std::vector<uint8_t>(data, data + sync.GetDataLen());
    }();
    return bytes;
}

void BM_DataSyncWriteEntries(benchmark::State& state)
{
    std::vector<Entry> entries = Entries();
    DataSync sync;
    for (auto _ : state) {
        // Set up again in each iteration, so its cost is part of the measured write.
        sync.InitWrite(1024);
        sync.SyncVector(entries, SyncEntry, MinEntryBytes);
        benchmark::DoNotOptimize(sync.GetDataPtr());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(EntryBytes().size()));
}
BENCHMARK(BM_DataSyncWriteEntries);

void BM_DataSyncReadEntries(benchmark::State& state)
{
    const std::vector<uint8_t>& bytes = EntryBytes();
    std::vector<Entry> entries;
    DataSync sync;
    for (auto _ : state) {
        // Starts each iteration at the beginning of the bytes again. The target vector is declared
        // outside the loop, so from the second iteration on it goes in already filled.
        sync.InitReadVector(bytes);
        sync.SyncVector(entries, SyncEntry, MinEntryBytes);
        benchmark::DoNotOptimize(entries.data());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes.size()));
}
BENCHMARK(BM_DataSyncReadEntries);

// Baseline: copying the same serialised bytes with nothing else to do.
void BM_MemcpyEntryBytes(benchmark::State& state)
{
    const std::vector<uint8_t>& bytes = EntryBytes();
    std::vector<uint8_t> copy(bytes.size());
    for (auto _ : state) {
        std::memcpy(copy.data(), bytes.data(), bytes.size());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes.size()));
}
BENCHMARK(BM_MemcpyEntryBytes);

} // namespace
